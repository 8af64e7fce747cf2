#pragma once
// The master-data windows on the list and entry frames of core/listenfenster.h: the list window
// adds the print-column boxes and Listen, the entry window the reasons box and saving.
// The checks and writes themselves are plain functions (medikamente.h and its neighbours).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/einstellungsnamen.h"
#include "core/listenfenster.h"
#include "platform/datenbank.h"

class QCheckBox;
class QGroupBox;

namespace ebrix {

class Gitter;

// Builds the print list in gridli: every column of li but the last (the key) whose box is ticked
// (spalten[c-1] for column c; with mitletzter the last column counts too), with its caption as key
// and caption, its alignment and type; every row as its cells each followed by a TAB.
void drucklisteerstellen(Gitter& li, Gitter& gridli, const QVector<bool>& spalten, bool mitletzter);

// What tells the four list windows apart.
struct Stammlistenart {
  QString fenstername;         // "EV_Medizin": help topic and object name
  QString titel;               // caption
  QString tabelle;             // "Medikamente"
  QString sortierung;          // "Medikament"
  QString abschnitt;           // section of the stored column widths, "ev_medizin"
  QString haekchenrahmen;      // "Medizinoptionen listen"; empty: no print boxes, no Listen
  QStringList haekchen;        // captions of the print boxes, one per field before ID
  Optionstabelle optionen;     // the settings text of the ticks; none without print boxes
  QString loeschenohnezeile;   // message of Löschen without a current row
  bool autosort = true;
};

class Stammlistenfenster : public Listenfenster {
  Q_OBJECT
 public:
  Stammlistenfenster(const Stammlistenart& art, QWidget* eltern);

  void listen_Click() override;
  // Keeps the ticks of the print boxes, then closes.
  void beenden_Click() override;

  Gitter* gridli = nullptr;  // hidden; builds the print list
  QVector<QCheckBox*> konlist;

  const Stammlistenart& art() const { return art_; }

 protected:
  void datensatzentfernen(qint64 id) override;

 private:
  Stammlistenart art_;
};

// The entry frame of the master-data lists: the reasons box and saving on the frame of
// Listeneingabefenster.
class Stammeingabefenster : public Listeneingabefenster {
  Q_OBJECT
 public:
  Stammeingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle, QWidget* eltern);

 protected:
  // Puts the buttons under the fields; call at the end of the window's constructor.
  void knoepfeanlegen(QWidget* erstesfeld);
  virtual QStringList pruefen(qint64 eigeneid) = 0;
  virtual qint64 speichern(qint64 id) = 0;
  virtual void nachspeichern() {}
  bool uebernehmen(qint64 id) override;
};

}  // namespace ebrix
