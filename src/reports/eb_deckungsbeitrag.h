#pragma once
// The contribution margin window (EB_Deckungsbeitrag): animal set, animal fields, grouping by
// year or by animal, the span of business years, the ten items and the feed rates. It computes
// through reports/deckungsbeitrag.h and hands the list to the list window.

#include <array>

#include "core/berichtsfenster.h"
#include "reports/deckungsbeitrag.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ebrix {

class EB_Deckungsbeitrag : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Deckungsbeitrag(QWidget* eltern = nullptr);

  void ok_Click();
  void alletier_Click(int index);
  // The inputs as the report takes them; the years must have passed the checks.
  Deckungsbeitragsoptionen eingaben() const;

  QPushButton* ok = nullptr;  // "&Listen"
  std::array<QCheckBox*, 4> kontier{};
  std::array<QRadioButton*, 2> optiauswertung{};
  std::array<QLineEdit*, 2> t{};
  std::array<QCheckBox*, kPosten> konkost{};
  std::array<QLineEdit*, 3> tzahl{};
  std::array<QPushButton*, 2> alletier{};

 protected:
  void optionenspeichern() override;
};

}  // namespace ebrix
