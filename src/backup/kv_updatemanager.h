#pragma once
// The window KV_Updatemanager: asks whether to check, fetches the server's version file, shows
// the newest version and the changes, and offers the download page of a newer version in the
// browser. The program itself neither saves nor starts anything it fetched.

#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ebrix {

class KV_Updatemanager : public QDialog {
  Q_OBJECT
 public:
  explicit KV_Updatemanager(QWidget* eltern = nullptr);

  // Activate: the question whether to check; No closes the window, Yes checks.
  void aktivieren();
  void updatepruefen();
  void cmdschliessen_Click();
  bool updategeprueft() const { return updategeprueft_; }

  std::array<QLabel*, 4> Label1{};
  std::array<QLabel*, 2> labelakt{};
  QPlainTextEdit* Text1 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QPushButton* cmdschliessen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int r) override;

 private:
  void fehlermelden();
  bool updategeprueft_ = false;
};

}  // namespace ebrix
