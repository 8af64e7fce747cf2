#pragma once
// Entry of a pregnancy check for the current or every marked animal.

#include <array>

#include "movements/bewegungseingabe.h"

class QComboBox;
class QLineEdit;

namespace ebrix {

class EE_Bewegungsdaten_Traechtigkeit : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Traechtigkeit(Bewegungskontext& kontext, QWidget* eltern = nullptr);

  // kom(0) Trächtig "J"/"N", kom(1) Kommentar, kom(2) Bemerkung; tz(0) Kosten.
  std::array<QComboBox*, 3> kom{};
  std::array<QLineEdit*, 1> tz{};

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  Felder satzfelder() const override;
  QString zyklusart() const override { return QStringLiteral("Trächtigkeit"); }
};

}  // namespace ebrix
