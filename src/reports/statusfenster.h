#pragma once
// The three cycle-control windows on the report frame: the status plan EB_Statusplan (five tabs,
// filled when it opens), the plausibility test EB_Logiktest (check boxes, tolerance, progress) and
// the withdrawal list EB_Wartezeiten (filled when it opens). They keep no options. The two that fill
// on opening close themselves, after saying so, when they found nothing.

#include <array>

#include "core/berichtsfenster.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace ebrix {

class Gitter;

class EB_Statusplan : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Statusplan(QWidget* eltern = nullptr);

  // Mouse pointer normal; closes the window, after its message, when all five tabs are empty.
  void aktivieren() override;
  // Hands the grid of the visible tab, as it is now (edited, sorted), to the list window.
  void ok_Click();

  QTabWidget* sstab = nullptr;
  QPushButton* ok = nullptr;  // "&Listen"
  // libelegt, litragend, linichttragend, lisäugend, ligüst in tab order.
  std::array<Gitter*, 5> grids{};
  std::array<QLabel*, 5> Label1{};

 private:
  bool schliesst_ = false;
};

class EB_Logiktest : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Logiktest(QWidget* eltern = nullptr);

  // Runs the test; with none of the three checks ticked it ticks all three first.
  void ok_Click();
  int toleranz() const;  // 7, 14, 21 or 28 by optiwoche

  std::array<QCheckBox*, 4> kon{};
  std::array<QLabel*, 4> Label2{};
  std::array<QRadioButton*, 4> optiwoche{};
  QPushButton* ok = nullptr;  // "&Logikprüfung starten"
};

class EB_Wartezeiten : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Wartezeiten(QWidget* eltern = nullptr);

  // Mouse pointer normal; closes the window, after its message, when the list is empty.
  void aktivieren() override;
  void ok_Click();

  QLabel* Label1 = nullptr;
  Gitter* gridli = nullptr;  // visible: the list of the window
  QPushButton* ok = nullptr;  // "&Listen"

 private:
  bool schliesst_ = false;
};

}  // namespace ebrix
