#pragma once
// The herd entry windows opened by the two herd lists: EB_Verkauf_Ferkel_Eingabe (one purchase or
// sale of piglets) and EB_Verluste_Ferkel_Eingabe (one loss). They gather the input and call the
// saves of herdenbuchung.h; in "Ändern" the row to change is the current row of the list's grid li,
// read anew from the table at every activation.

#include <QDialog>
#include <array>

#include "core/listenfenster.h"
#include "sales/herdenbuchung.h"

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ebrix {

class Gitter;
class Ferkelauswahl;
class Zaehlerpfeile;

// What both herd entry windows share beyond the entry frame: the date with its calendar and the
// piglet grid with its three choices.
class Herdeneingabefenster : public Listeneingabefenster {
  Q_OBJECT
 public:
  QLineEdit* tdat = nullptr;
  QToolButton* calender = nullptr;
  QCalendarWidget* calend = nullptr;
  Ferkelauswahl* ferkelauswahl = nullptr;

 protected:
  Herdeneingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle, QWidget* eltern);
  // Builds the date row, the piglet part and the buttons around the window's own fields.
  void rahmenanlegen(QWidget* buchungsdaten, const QString& ueberschrift, Ferkelordnung ordnung);
  virtual Speicherergebnis speichern(qint64 id) = 0;
  virtual void nachspeichern(const Speicherergebnis&) {}
  bool uebernehmen(qint64 id) override;
  void nachuebernehmen() override;
  // The buttons in tab order, after the piglet part: as they stand, left to right.
  QList<QWidget*> knoepfe() const;
};

class EB_Verkauf_Ferkel_Eingabe : public Herdeneingabefenster {
  Q_OBJECT
 public:
  EB_Verkauf_Ferkel_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  // tz(0) purchase count, tz(1) sale count, tz(2) price, tz(3) takings, tz(4) expenses,
  // tz(5) weight per piece, tz(6) total weight.
  std::array<QLineEdit*, 7> tz{};
  std::array<Zaehlerpfeile*, 2> UpDown{};
  // kom(0) customer, kom(1) mother sow, kom(2) comment, kom(3) pen of the bought piglets.
  std::array<QComboBox*, 4> kom{};

  // The count, amount and weight rules after box i (tz_LostFocus).
  void regeln(int i);

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  Speicherergebnis speichern(qint64 id) override;
  void nachspeichern(const Speicherergebnis& r) override;

 private:
  void verkaufsanzahlgeaendert();
};

class EB_Verluste_Ferkel_Eingabe : public Herdeneingabefenster {
  Q_OBJECT
 public:
  EB_Verluste_Ferkel_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  // tz(0) loss count, tz(1) costs.
  std::array<QLineEdit*, 2> tz{};
  Zaehlerpfeile* UpDown = nullptr;
  // kom(0) reason, kom(1) mother sow, kom(2) comment, kom(3) remark.
  std::array<QComboBox*, 4> kom{};

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  Speicherergebnis speichern(qint64 id) override;
  void nachspeichern(const Speicherergebnis& r) override;
};

}  // namespace ebrix
