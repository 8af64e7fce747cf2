#pragma once
// The two animal report windows: the animal field list (EB_Tierinformation_Schweine) and the
// booking lists with the event report (EB_Tierinformation_Buchungen). Both compute through
// reports/buchungslisten.h and hand their list to the list window.

#include <array>

#include "core/berichtsfenster.h"
#include "reports/buchungslisten.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ebrix {

class EB_Tierinformation_Schweine : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Tierinformation_Schweine(QWidget* eltern = nullptr);

  void ok_Click();
  void alletier_Click(int index);
  Tierfeldlistenoptionen eingaben() const;

  QPushButton* ok = nullptr;  // "&Listen"
  QListWidget* liste = nullptr;
  std::array<QPushButton*, 2> alletier{};
  QLineEdit* tdat = nullptr;
  QToolButton* calender = nullptr;
  std::array<QRadioButton*, 2> optibetrieb{};
  QComboBox* komsort = nullptr;

 protected:
  void optionenspeichern() override;
};

class EB_Tierinformation_Buchungen : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Tierinformation_Buchungen(QWidget* eltern = nullptr);

  void ok_Click();
  void alletier_Click(int index);
  // The inputs as the list takes them (the animal fields as ok has set them).
  Buchungslistenoptionen eingaben() const;

  QPushButton* ok = nullptr;  // "&Listen"
  std::array<QCheckBox*, 4> kontier{};
  std::array<QRadioButton*, 3> optibuch{};
  std::array<QLineEdit*, 2> tdat{};
  std::array<QToolButton*, 2> calender{};
  std::array<QListWidget*, kBuchungstabellen> li{};
  std::array<QPushButton*, 2> alletier{};
  QCheckBox* tierleer = nullptr;
  QCheckBox* konereignis = nullptr;
  QCheckBox* kontiergruppe = nullptr;

 protected:
  void optionenspeichern() override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
};

}  // namespace ebrix
