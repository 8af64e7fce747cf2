#pragma once
// Stock groups of the stock report: the list EV_Bestandsdaten and its entry window.

#include <QComboBox>
#include <QLineEdit>
#include <array>

#include "masterdata/bestandsoptionen.h"
#include "masterdata/stammfenster.h"

namespace ebrix {

class Zaehlerpfeile;

class EV_Bestandsdaten : public Stammlistenfenster {
  Q_OBJECT
 public:
  explicit EV_Bestandsdaten(QWidget* eltern = nullptr);
  static Stammlistenart art();

 protected:
  void eingabezeigen() override;
};

class EV_Bestandsdaten_Eingabe : public Stammeingabefenster {
  Q_OBJECT
 public:
  explicit EV_Bestandsdaten_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  QLineEdit* t = nullptr;                      // Tiergruppe
  std::array<QLineEdit*, 4> tz{};              // Alter_von, Alter_bis, Wert, Mindestferkelung
  std::array<QComboBox*, 4> kom{};             // Zeit, Geschlecht, Belegt, Tierart
  std::array<Zaehlerpfeile*, 3> UpDown{};      // step tz(0), tz(1), tz(3)

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  QStringList pruefen(qint64 eigeneid) override;
  qint64 speichern(qint64 id) override;

 private:
  Bestandeingabe eingabe() const;
};

}  // namespace ebrix
