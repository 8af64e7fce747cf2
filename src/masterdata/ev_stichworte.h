#pragma once
// The seven keyword pick lists, edited in place: EV_Stichworte. Every new or changed entry is
// checked (stichwortspeichern) before it reaches its table; the grid itself writes nothing.

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ebrix {

class Gitter;

class EV_Stichworte : public QDialog {
  Q_OBJECT
 public:
  explicit EV_Stichworte(QWidget* eltern = nullptr);

  void aktivieren();  // Form_Activate: reads the chosen list anew
  void opti_Click(int index);
  void neu_Click();
  void aendern_Click();
  void loeschen_Click();
  void comlisten_Click();
  void cmdschliessen_Click();

  // The table of the chosen option, "Stammdaten_Gruppe" ...
  QString tabelle() const;
  // The in-place editor while an entry is typed, else nullptr.
  QLineEdit* editor() const { return editor_; }
  // Enter or Tab in the editor: checks and writes the entry. On a refusal the reasons box is
  // shown and the editor stays open with the text; true when written.
  bool eintragabschliessen();
  // Esc: drops the typed text (and the empty row of a new entry).
  void eintragabbrechen();
  // rowid of a grid row's entry (0 for the empty row of a new entry).
  qint64 zeilenschluessel(int zeile) const;

  std::array<QRadioButton*, 7> opti{};
  Gitter* li = nullptr;
  Gitter* gridli = nullptr;
  QPushButton* neu = nullptr;
  QPushButton* aendern = nullptr;
  QPushButton* loeschen = nullptr;
  QPushButton* comlisten = nullptr;
  QPushButton* comhilfe = nullptr;
  QPushButton* cmdschliessen = nullptr;
  QLabel* Label1 = nullptr;
  QMenu* popupliste = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void stichworteeinlesen();
  void bearbeiten(int zeile, const QString& text, qint64 schluessel);
  void editorschliessen();
  void editorplatzieren();
  int gewaehlt_ = 0;
  bool gezeigt_ = false;
  QLineEdit* editor_ = nullptr;
  int editorzeile_ = 0;      // grid row being edited
  qint64 editorschluessel_ = 0;  // its rowid, 0 for a new entry
  bool pruefung_ = false;     // a reasons box is up: the editor keeps its text
};

}  // namespace ebrix
