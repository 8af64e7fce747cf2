#pragma once
// The work-plan window EB_Arbeitsplan ("Arbeitspläne berechnen"): plans, period, fields, sort and
// marks; its computation is arbeitsplan() of reports/arbeitsplan.h.

#include <QString>
#include <array>

#include "reports/arbeitsplan.h"
#include "core/berichtsfenster.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ebrix {

class EB_Arbeitsplan : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Arbeitsplan(QWidget* eltern = nullptr);

  QListWidget* liarplan = nullptr;
  std::array<QPushButton*, 2> allearplan{};
  QLineEdit* tdat = nullptr;  // tdat(0)
  QToolButton* calender = nullptr;
  std::array<QPushButton*, 4> woche{};
  QLabel* Bezeichnung1 = nullptr;
  QCheckBox* konnurweiblich = nullptr;
  QCheckBox* wartezeit = nullptr;
  std::array<QCheckBox*, 4> kon{};
  std::array<QRadioButton*, 4> optisort{};
  std::array<QLineEdit*, 2> t{};
  std::array<QPushButton*, 2> ok{};
  QPushButton* comarbplanoptionen = nullptr;

  QString enddatum;

  void ok_Click(int index);
  void woche_Click(int index);
  void allearplan_Click(int index);
  void comarbplanoptionen_Click();
  void tdat_LostFocus();

  // The inputs as the computation takes them.
  Arbeitsplanvorgabe vorgabe(int art) const;

 protected:
  void optionenspeichern() override;

 private:
  void endesetzen(const QString& start);
};

}  // namespace ebrix
