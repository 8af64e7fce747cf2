#pragma once
// Entry of a service (mating or insemination) for the current or every marked animal.

#include <array>

#include "movements/bewegungseingabe.h"

class QComboBox;
class QLineEdit;

namespace ebrix {

class Zaehlerpfeile;

class EE_Bewegungsdaten_Belegung : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Belegung(Bewegungskontext& kontext, QWidget* eltern = nullptr);

  // kom(0) Ebernr, kom(1) Belegungsart "K"/"N", kom(2) Besamungsstation, kom(3) Kommentar,
  // kom(4) Bemerkung; tz(0) Deckanzahl, tz(1) Kosten.
  std::array<QComboBox*, 5> kom{};
  std::array<QLineEdit*, 2> tz{};
  Zaehlerpfeile* UpDown = nullptr;

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  Felder satzfelder() const override;
  QString zyklusart() const override { return QStringLiteral("Belegung"); }
  void kopfwertgeklickt(int index) override;
};

}  // namespace ebrix
