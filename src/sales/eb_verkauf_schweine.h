#pragma once
// The window EB_Verkauf_Schweine: books several animals out as sold in one step. Its list li holds
// every animal in stock (read again whenever the window is shown and after each booking); the
// user selects the ones that left and fills in one set of departure data.

#include <QDialog>
#include <QVector>
#include <array>

class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace ebrix {

class EB_Verkauf_Schweine : public QDialog {
  Q_OBJECT
 public:
  explicit EB_Verkauf_Schweine(QWidget* eltern = nullptr);

  // Fills li with the animals in stock; no line is selected.
  void tiereeinlesen();
  void neu_Click();            // "Verkäufe &buchen"
  void cmdschliessen_Click();
  // The IDs of the selected lines, in list order.
  QVector<qint64> markierteTiere() const;

  QListWidget* li = nullptr;
  QLineEdit* tdat = nullptr;                // tdat(0)
  std::array<QLineEdit*, 2> tz{};           // weight, price
  std::array<QComboBox*, 2> kom{};          // reason, buyer
  QToolButton* calender = nullptr;
  QCalendarWidget* calend = nullptr;
  QPushButton* neu = nullptr;
  QPushButton* comhilfe = nullptr;
  QPushButton* cmdschliessen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace ebrix
