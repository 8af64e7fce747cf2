#pragma once
// The frame of the list windows: a read-only grid of a whole table, the button row
// Neu / Ändern / Löschen [/ Kopieren] [/ Listen] / Hilfe / Schließen, the list's popup menu,
// the Del key taking the window's own delete way, and the reload at every activation.
// A window says what tells it apart (Listenrahmen) and fills in the hooks.

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace ebrix {

class Gitter;

// A push button of the list and entry windows (never the default button, so Enter in a box only
// moves on; Enter on the button itself presses it), added to the layout.
QPushButton* knopfhinzufuegen(QWidget* fenster, QBoxLayout* layout, const char* name, const QString& text);

// Enter on the focused button presses it, as Space does: a keyboard user who reaches the button
// with Enter from the last box presses it with the next Enter.
void enterdrueckt(QAbstractButton* knopf);

// Pressed by its shortcut a button leaves the focus in its box: that box's leaving rule runs first.
void fokusfeldverlassen(QWidget* fenster);

// What tells the list windows apart.
struct Listenrahmen {
  QString fenstername;         // object name and help topic
  QString titel;               // caption
  QString tabelle;             // the listed table
  QString sortierung;          // order of the rows
  QString abschnitt;           // section of the stored column widths
  QString loeschenohnezeile;   // message of Löschen without a current row
  bool autosort = true;
  bool mehrfachauswahl = false;
  bool kopieren = false;       // a Kopieren button and menu item
  bool listen = false;         // a Listen button
  const char* hilfename = "hilfe";
  const char* beendenname = "beenden";
  int breite = 760;
};

class Listenfenster : public QDialog {
  Q_OBJECT
 public:
  // Form_Activate: reads the table into li and makes the last row current.
  void aktivieren();

  void neu_Click();
  void aendern_Click();
  void loeschen_Click();
  virtual void kopieren_Click() {}
  virtual void listen_Click() {}
  virtual void beenden_Click() { accept(); }

  Gitter* li = nullptr;
  QPushButton* neu = nullptr;
  QPushButton* aendern = nullptr;
  QPushButton* loeschen = nullptr;
  QPushButton* kopieren = nullptr;  // nullptr without Kopieren
  QPushButton* listen = nullptr;    // nullptr without Listen
  QPushButton* hilfe = nullptr;
  QPushButton* beenden = nullptr;
  QMenu* popupliste = nullptr;

 protected:
  // Makes the window and its grid li; the window may add its own parts under the grid, then
  // calls knoepfeanlegen.
  Listenfenster(const Listenrahmen& rahmen, QWidget* eltern);
  // The button row, its connections, the popup menu and the window size.
  void knoepfeanlegen();
  QVBoxLayout* haupt() const { return haupt_; }

  // Shows the entry window modally (eingabemodus is set).
  virtual void eingabezeigen() = 0;
  // Deletes the stored row with this ID (DatenbankFehler when it cannot).
  virtual void datensatzentfernen(qint64 id) = 0;

  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void knoepfefreigeben(bool an);
  Listenrahmen rahmen_;
  QVBoxLayout* haupt_ = nullptr;
  bool gezeigt_ = false;
};

// The frame of the entry windows opened by a list window. The mode (eingabemodus) is taken when
// the window is made and holds while it is open; in Ändern the row to change is the current row of
// the list's grid li, read anew from the table at every activation.
class Listeneingabefenster : public QDialog {
  Q_OBJECT
 public:
  // Form_Activate: the defaults of a new row, or the list's current row as it is stored now.
  void aktivieren();
  // ok(0) "&OK", ok(1) "OK + &Vorheriger", ok(2) "OK + &Nächster".
  void ok_Click(int index);
  void abbrechen_Click();

  bool neumodus() const { return neu_; }
  std::array<QPushButton*, 3> ok{};
  QPushButton* abbrechen = nullptr;

 protected:
  Listeneingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle, QWidget* eltern);
  // The row of the OK buttons and Abbrechen, for the window to put under its fields.
  QHBoxLayout* knoepfezeile();
  // The fields of a new row (Neu).
  virtual void neuanzeigen() = 0;
  // The fields of a stored row; feld(name) gives the field's value as text.
  virtual void datensatzanzeigen(const std::function<QString(const QString&)>& feld) = 0;
  // Checks and saves the input (id 0: a new row), saying itself why not; true when saved.
  virtual bool uebernehmen(qint64 id) = 0;
  // After a save, before the window is filled anew: what the window reads again (a failure is told, and
  // the window then closes).
  virtual void nachuebernehmen() {}
  void showEvent(QShowEvent* e) override;

  Gitter* li_;
  QString tabelle_;
  QWidget* erstesfeld_ = nullptr;  // takes the focus at every activation

 private:
  qint64 listenid() const;
  // aktivieren's filling; gespeichert: a stored row is read from its table (DatenbankFehler when it
  // cannot be), else the list's row is shown.
  void fuellen(bool gespeichert);
  bool neu_;
  bool gezeigt_ = false;
};

}  // namespace ebrix
