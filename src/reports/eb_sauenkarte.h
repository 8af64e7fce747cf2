#pragma once
// The sow-card window EB_Sauenkarte ("Sauenkarten drucken"): the present sows, four marking
// buttons, the printer and "&Listen", which prints one card per marked sow (reports/sauenkarte.h
// for the content, reports/sauenkartendruck.h for the pages) and then clears the change mark
// Aenderung of the printed sows, in one transaction and only when the job went through.

#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "core/berichtsfenster.h"
#include "reports/sauenkarte.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace ebrix {

class Druckziel;
class Gitter;

class EB_Sauenkarte : public Berichtsfenster {
  Q_OBJECT
 public:
  explicit EB_Sauenkarte(QWidget* eltern = nullptr);

  // Tests print into a sink of their own: given the chosen printer text, the sink (nullptr: no
  // run). An empty function restores the Qt printer.
  using Druckzielwahl = std::function<std::shared_ptr<Druckziel>(const QString& drucker)>;
  static void druckzielwahlSetzen(Druckzielwahl wahl);

  // The entry of komdrucker that prints into a PDF file (asked for when printing).
  static QString pdfeintrag();

  // 0 marks every row, 1 none, 2 those whose Aenderung is "X", 3 those whose Selektiert is "X".
  void alletier_Click(int index);
  // The printing run of the marked rows.
  void ok_Click();

  // The card head of a list row, from its cells.
  Kartenkopf kartenkopf(int zeile) const;

  Gitter* datali = nullptr;
  std::array<QPushButton*, 4> alletier{};
  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Bezeichnung1 = nullptr;
  QComboBox* komdrucker = nullptr;
  QPushButton* ok = nullptr;  // "&Listen"

 private:
  std::shared_ptr<Druckziel> druckzielerstellen();
};

}  // namespace ebrix
