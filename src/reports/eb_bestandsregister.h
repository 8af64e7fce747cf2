#pragma once
// The window of the statutory stock register: period, farm data, piglets and summing; the
// register goes to the text window (LISTE.TXT).

#include <array>

#include "core/berichtsfenster.h"
#include "reports/bestandsregister.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ebrix {

class EB_Bestandsregister : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Bestandsregister(QWidget* eltern = nullptr);

  void ok_Click();
  Bestandsregisteroptionen eingaben() const;

  QPushButton* ok = nullptr;  // "Listen"
  std::array<QLineEdit*, 2> tdat{};
  std::array<QToolButton*, 2> calender{};
  std::array<QLineEdit*, 5> t{};
  QCheckBox* kon = nullptr;
  QCheckBox* konadd = nullptr;

 protected:
  void optionenspeichern() override;
};

}  // namespace ebrix
