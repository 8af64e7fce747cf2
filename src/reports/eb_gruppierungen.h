#pragma once
// The group evaluations window (EB_Gruppierungen): one button per evaluation, its result in the
// window's own grid, "&Listen" hands the grid's rows (in their shown order) to the list window.
// It keeps no options. The evaluations are in reports/gruppierungen.h.

#include <QDate>
#include <array>
#include <functional>

#include "core/berichtsfenster.h"
#include "reports/gruppierungen.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ebrix {

class Gitter;

class EB_Gruppierungen : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Gruppierungen(QWidget* eltern = nullptr);

  void gruppeok_Click(int index);
  void gruppekostenjetier_Click(int index);
  void sonstigeok_Click(int index);
  void auswertungok_Click(int index);
  void ok_Click();

  // The day the ages and box days are counted to (the clock's date; tests set it).
  QDate heute = QDate::currentDate();

  std::array<QPushButton*, 10> gruppeok{};
  std::array<QPushButton*, 6> gruppekostenjetier{};
  std::array<QPushButton*, 3> sonstigeok{};
  std::array<QPushButton*, kKreuzauswertungen> auswertungok{};
  std::array<QComboBox*, 3> kom{};
  QLabel* Label1 = nullptr;
  Gitter* datali = nullptr;
  QPushButton* ok = nullptr;  // "&Listen"

 private:
  // Runs one evaluation into the grid under the pressed button's caption.
  void auswerten(QPushButton* knopf, const std::function<Gruppenergebnis()>& auswertung);
};

}  // namespace ebrix
