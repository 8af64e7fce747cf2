#pragma once
// The statistics window EB_Statistiken on the report frame: the sow and boar figure lists, the
// year, litter and period boxes with their checks, and the seven statistics buttons. Each button
// computes through statistics/*.h and hands its list (with the average and sum rows) to the list
// window; the farm report goes to the text window.

#include <array>
#include <optional>

#include "core/berichtsfenster.h"
#include "statistics/sauenkennzahlen.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace ebrix {

class EB_Statistiken : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Statistiken(QWidget* eltern = nullptr);

  void ok_Click(int index);
  void alletier_Click(int index);

  QTabWidget* sstab = nullptr;                 // "Sauen", "Eber"
  QListWidget* li1 = nullptr;                  // sow figures (display texts, ticked)
  QListWidget* li1x = nullptr;                 // their short names
  QListWidget* li2 = nullptr;                  // boar figures
  QListWidget* li2x = nullptr;
  std::array<QPushButton*, 2> alletier{};      // "Alle", "Keine"
  std::array<QLineEdit*, 4> t{};               // year from/to, litter from/to
  std::array<QCheckBox*, 1> kon{};             // "Nur für folgenden Zeitraum"
  std::array<QLineEdit*, 2> tdat{};            // "Datum von:", "Datum bis:"
  std::array<QToolButton*, 2> calender{};
  std::array<QPushButton*, 7> ok{};
  QLabel* Label2_4 = nullptr;

 protected:
  void optionenspeichern() override;

 private:
  Sauenauswahl sauenauswahl() const;
  // The period of "Je Sau" and the farm report: none when the box is clear; with a date box empty
  // (or holding no date) the message, the box cleared and no period.
  std::optional<Zeitraum> zeitraum();
  void jesauausfuehren(std::optional<Zeitraum> z);
  void betriebsstatistikausfuehren(std::optional<Zeitraum> z);
};

}  // namespace ebrix
