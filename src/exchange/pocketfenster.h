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

class EO_Pocketexport : public QDialog {
  Q_OBJECT
 public:
  explicit EO_Pocketexport(QWidget* eltern = nullptr);

  // Index 0: write the export file; index 1: copy it into the exchange folder.
  void ok_Click(int index);
  void beenden_Click();

  QLabel* Label1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 3> optisort{};
  QCheckBox* konnursauen = nullptr;
  QLineEdit* tdat = nullptr;
  std::array<QPushButton*, 2> ok{};
  std::array<QLabel*, 2> Label3{};
  QPushButton* hilfe = nullptr;
  QPushButton* beenden = nullptr;
  Austauschfelder austausch;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void schritt1();
  void schritt2();
};

class EO_Pocketimport : public QDialog {
  Q_OBJECT
 public:
  explicit EO_Pocketimport(QWidget* eltern = nullptr);

  // Index 0: fetch the return file from the exchange folder; index 1: book it.
  void ok_Click(int index);
  void cmdschliessen_Click();

  std::array<QPushButton*, 2> ok{};
  QCheckBox* koneindatum = nullptr;  // ticked when the window opens
  QPushButton* cmdschliessen = nullptr;
  QPushButton* hilfe = nullptr;
  std::array<QLabel*, 2> Label3{};
  Austauschfelder austausch;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void schritt1();
  void schritt2();
};

}  // namespace ebrix
