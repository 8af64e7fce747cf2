#pragma once
// Medicines and withdrawal days: the list EV_Medizin and its entry window EV_Medizin_Eingabe.

#include <QComboBox>
#include <QLineEdit>
#include <array>

#include "masterdata/medikamente.h"
#include "masterdata/stammfenster.h"

namespace ebrix {

class Zaehlerpfeile;

class EV_Medizin : public Stammlistenfenster {
  Q_OBJECT
 public:
  explicit EV_Medizin(QWidget* eltern = nullptr);
  static Stammlistenart art();

 protected:
  void eingabezeigen() override;
};

class EV_Medizin_Eingabe : public Stammeingabefenster {
  Q_OBJECT
 public:
  explicit EV_Medizin_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  QLineEdit* t = nullptr;             // Medikament
  std::array<QLineEdit*, 3> tz{};     // Menge, Wartezeit_Tage, Kosten_je_Gabe
  std::array<QComboBox*, 3> kom{};    // Einheit, Behandlungsart, Verabreichungsart
  Zaehlerpfeile* UpDown = nullptr;    // steps tz(1)

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  QStringList pruefen(qint64 eigeneid) override;
  qint64 speichern(qint64 id) override;
  void nachspeichern() override;

 private:
  Medikamenteingabe eingabe() const;
};

}  // namespace ebrix
