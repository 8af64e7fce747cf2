#pragma once
// The frames of the master-data windows: the list window (a read-only grid of the whole table,
// Neu / Ändern / Löschen / Listen / Hilfe / Schließen, print-column boxes) and the entry window
// (reasons box, saving, OK + Vorheriger / Nächster stepping through the list, beep).
// The checks and writes themselves are plain functions (medikamente.h and its neighbours).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "platform/datenbank.h"

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;

namespace ebrix {

class Gitter;

// Builds the print list in gridli: every column of li but the last (the key) whose box is ticked
// (spalten[c-1] for column c; with mitletzter the last column counts too), with its caption as key
// and caption, its alignment and type; every row as its cells each followed by a TAB.
void drucklisteerstellen(Gitter& li, Gitter& gridli, const QVector<bool>& spalten, bool mitletzter);

// A push button of the master-data windows (never the default button, so Enter in a box only
// moves on; Enter on the button itself presses it), added to the layout.
QPushButton* knopfhinzufuegen(QWidget* fenster, QBoxLayout* layout, const char* name, const QString& text);

// Enter on the focused button presses it, as Space does: a keyboard user who reaches the button
// with Enter from the last box presses it with the next Enter.
void enterdrueckt(QAbstractButton* knopf);

// Sets the tab order of the widgets in the order given.
void tabreihenfolge(const QList<QWidget*>& felder);

// What tells the four list windows apart.
struct Stammlistenart {
  QString fenstername;         // "EV_Medizin": help topic and object name
  QString titel;               // caption
  QString tabelle;             // "Medikamente"
  QString sortierung;          // "Medikament"
  QString abschnitt;           // section of the stored column widths, "ev_medizin"
  QString haekchenrahmen;      // "Medizinoptionen listen"; empty: no print boxes, no Listen
  QStringList haekchen;        // captions of the print boxes, one per field before ID
  int einstellung = -1;        // index in einstellungstext of the ticks
  QString loeschenohnezeile;   // message of Löschen without a current row
  bool autosort = true;
};

class Stammlistenfenster : public QDialog {
  Q_OBJECT
 public:
  Stammlistenfenster(const Stammlistenart& art, QWidget* eltern);

  // Form_Activate: reads the table into li and makes the last row current.
  void aktivieren();

  void neu_Click();
  void aendern_Click();
  void loeschen_Click();
  void listen_Click();
  void beenden_Click();

  Gitter* li = nullptr;
  Gitter* gridli = nullptr;  // hidden; builds the print list
  QVector<QCheckBox*> konlist;
  QPushButton* neu = nullptr;
  QPushButton* aendern = nullptr;
  QPushButton* loeschen = nullptr;
  QPushButton* listen = nullptr;  // nullptr without print boxes
  QPushButton* hilfe = nullptr;
  QPushButton* beenden = nullptr;
  QMenu* popupliste = nullptr;

  const Stammlistenart& art() const { return art_; }

 protected:
  // Shows the entry window modally (eingabemodus is set).
  virtual void eingabezeigen() = 0;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void knoepfefreigeben(bool an);
  Stammlistenart art_;
  bool gezeigt_ = false;
};

// The entry frame. The mode (eingabemodus) is taken when the window is made and holds while it
// is open; in Ändern the row to change is the current row of the list window's grid li.
class Stammeingabefenster : public QDialog {
  Q_OBJECT
 public:
  Stammeingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle, QWidget* eltern);

  // Form_Activate: the defaults of a new row, or the list's current row as it is stored now.
  void aktivieren();
  // ok(0) "&OK", ok(1) "OK + &Vorheriger", ok(2) "OK + &Nächster".
  void ok_Click(int index);
  void abbrechen_Click();

  bool neumodus() const { return neu_; }
  std::array<QPushButton*, 3> ok{};
  QPushButton* abbrechen = nullptr;

 protected:
  // Puts the buttons under the fields; call at the end of the window's constructor.
  void knoepfeanlegen(QWidget* erstesfeld);
  // The fields of a new row (Neu). 
  virtual void neuanzeigen() = 0;
  // The fields of a stored row; feld(name) gives the field's value as text.
  virtual void datensatzanzeigen(const std::function<QString(const QString&)>& feld) = 0;
  virtual QStringList pruefen(qint64 eigeneid) = 0;
  virtual qint64 speichern(qint64 id) = 0;
  virtual void nachspeichern() {}
  void showEvent(QShowEvent* e) override;

  Gitter* li_;
  QString tabelle_;

 private:
  qint64 listenid() const;
  bool neu_;
  bool gezeigt_ = false;
  QWidget* erstesfeld_ = nullptr;
};

}  // namespace ebrix
