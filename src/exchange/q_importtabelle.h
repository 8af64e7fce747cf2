#pragma once
// The window Q_Importtabelle: the four-page wizard of the table import (instructions, file and
// preview, assignment of file columns to the animal fields, start). The import itself is
// tabelleimportieren; the window asks, reports and, when done, has the main list reloaded.

#include <QDialog>
#include <QString>
#include <array>

#include "exchange/tabellenimport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ebrix {

class Q_Importtabelle : public QDialog {
  Q_OBJECT
 public:
  explicit Q_Importtabelle(QWidget* eltern = nullptr);

  void comoeffnen_Click();
  void ok_Click();
  void abbv_Click();
  // The assignment the combos show now (file column of each row, -1 unassigned).
  std::array<int, importfeldanzahl> zuordnung() const;

  QString importdatei;
  QTabWidget* SSTab1 = nullptr;
  QPlainTextEdit* t = nullptr;
  QPushButton* comoeffnen = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QLineEdit*, importfeldanzahl> Text2{};
  std::array<QComboBox*, importfeldanzahl> kom{};
  std::array<QPushButton*, 3> comnaechster2{};
  std::array<QPushButton*, 3> comvorheriger2{};
  QPushButton* ok = nullptr;
  QLabel* bez = nullptr;
  QPushButton* abbv = nullptr;

 private:
  void seitegewechselt();
  QStringList kopf_;
};

}  // namespace ebrix
