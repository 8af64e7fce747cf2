#pragma once
// The stock-list window: the animals of a stock group or category at a reference date, and the
// count overviews over all groups and all categories.

#include <array>

#include "core/berichtsfenster.h"
#include "reports/bestandslisten.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ebrix {

class EB_Bestand : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Bestand(QWidget* eltern = nullptr);

  // 0 list of the chosen group, 1 list of the chosen category, 2 overview of the groups,
  // 3 overview of the categories.
  void ok_Click(int index);
  void alletiere_Click(int index);
  void bestandsoptionen_Click();
  Bestandslistenoptionen eingaben() const;

  QListWidget* libestand = nullptr;
  std::array<QRadioButton*, kBestandskategorien> optibest{};
  std::array<QPushButton*, 4> ok{};
  QListWidget* litiere = nullptr;
  std::array<QPushButton*, 2> alletiere{};
  std::array<QRadioButton*, 5> optisort{};
  QCheckBox* konbestand = nullptr;
  QCheckBox* konalter = nullptr;
  QLineEdit* tdat = nullptr;
  QToolButton* calender = nullptr;
  QPushButton* bestandsoptionen = nullptr;

 protected:
  void optionenspeichern() override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  QVector<Bestandsgruppe> gruppen_;  // read when the window opens, each with its row key
  int kategorie() const;
};

}  // namespace ebrix
