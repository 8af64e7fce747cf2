#pragma once
// The window EO_Update: the takeover of the previous major version's data. The user points it at
// the old installation folder; the work is datenuebernehmen, the window asks and shows its log.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ebrix {

class EO_Update : public QDialog {
  Q_OBJECT
 public:
  explicit EO_Update(QWidget* eltern = nullptr);

  // Folder chooser and folder check (the folder typed or chosen).
  void ordnerwahl_Click();
  void verzeichnis_Change();
  void start_Click();
  void beenden_Click();

  QString altordner;
  std::array<QLabel*, 3> Label1{};
  QLineEdit* verzeichnis = nullptr;
  QPushButton* ordnerwahl = nullptr;
  QPlainTextEdit* t = nullptr;
  QPushButton* start = nullptr;
  QPushButton* beenden = nullptr;

 private:
  void log(const QString& zeile);
};

}  // namespace ebrix
