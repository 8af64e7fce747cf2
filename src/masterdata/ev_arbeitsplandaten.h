/*
 * Declares the work-plan list window and its entry window, whose public widgets hold the edited
 * values.
 */
#pragma once
// Work-plan definitions: the list EV_Arbeitsplandaten and its entry window.

#include <QComboBox>
#include <QLineEdit>
#include <array>

#include "masterdata/arbeitsplanoptionen.h"
#include "masterdata/stammfenster.h"

namespace ebrix {

class Zaehlerpfeile;

// Shows the Arbeitsplanoptionen rows and opens the entry window through eingabezeigen.
class EV_Arbeitsplandaten : public Stammlistenfenster {
  Q_OBJECT
 public:
  explicit EV_Arbeitsplandaten(QWidget* eltern = nullptr);
  static Stammlistenart art();

 protected:
  void eingabezeigen() override;
};

// Entry window for one work-plan row; the base class drives the display, check and save overrides.
class EV_Arbeitsplandaten_Eingabe : public Stammeingabefenster {
  Q_OBJECT
 public:
  explicit EV_Arbeitsplandaten_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  QLineEdit* t = nullptr;                  // Arbeitsart
  std::array<QLineEdit*, 2> tz{};          // Tage_von, Tage_bis
  // Arrow steppers, one for each day box, bounded to 1..999 in the constructor.
  std::array<Zaehlerpfeile*, 2> UpDown{};
  // Bezugstermin, Aktiv_gross, Aktiv_klein, Erledigt_gross, Erledigt_klein
  std::array<QComboBox*, 5> kom{};

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  QStringList pruefen(qint64 eigeneid) override;
  qint64 speichern(qint64 id) override;

 private:
  // Gathers the current widget texts in the field order of Arbeitsplaneingabe.
  Arbeitsplaneingabe eingabe() const;
};

}  // namespace ebrix
