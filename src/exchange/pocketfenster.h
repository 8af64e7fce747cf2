#pragma once
// The two windows of the handheld exchange. EO_Pocketexport writes the file for the device
// (step 1) and puts it into the exchange folder (step 2); EO_Pocketimport fetches the return
// file from the exchange folder (step 1) and books it (step 2). The exchange folder and the
// optional copy program are kept in the settings and can be set in either window.

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ebrix {

// The two settings fields both windows show.
struct Austauschfelder {
  QLineEdit* austauschordner = nullptr;
  QToolButton* ordnerwahl = nullptr;
  QLineEdit* kopierprogramm = nullptr;
  QToolButton* programmwahl = nullptr;
};

// What both windows share: two numbered steps behind the buttons `ok`, each with its label,
// and the exchange folder fields.
class Pocketschrittfenster : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;

  // Index 0 runs the first step, index 1 the second.
  void ok_Click(int index);

  std::array<QPushButton*, 2> ok{};
  std::array<QLabel*, 2> Label3{};
  Austauschfelder austausch;

 protected:
  void showEvent(QShowEvent* e) override;
  virtual void schritt1() = 0;
  virtual void schritt2() = 0;
};

class EO_Pocketexport : public Pocketschrittfenster {
  Q_OBJECT
 public:
  explicit EO_Pocketexport(QWidget* eltern = nullptr);

  // ok_Click(0) writes the export file; ok_Click(1) copies it into the exchange folder.
  void beenden_Click();

  QLabel* Label1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 3> optisort{};
  QCheckBox* konnursauen = nullptr;
  QLineEdit* tdat = nullptr;
  QPushButton* hilfe = nullptr;
  QPushButton* beenden = nullptr;

 protected:
  void done(int r) override;
  void schritt1() override;
  void schritt2() override;
};

class EO_Pocketimport : public Pocketschrittfenster {
  Q_OBJECT
 public:
  explicit EO_Pocketimport(QWidget* eltern = nullptr);

  // ok_Click(0) fetches the return file from the exchange folder; ok_Click(1) books it.
  void cmdschliessen_Click();

  QCheckBox* koneindatum = nullptr;  // ticked when the window opens
  QPushButton* cmdschliessen = nullptr;
  QPushButton* hilfe = nullptr;

 protected:
  void done(int r) override;
  void schritt1() override;
  void schritt2() override;
};

}  // namespace ebrix
