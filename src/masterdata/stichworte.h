#pragma once
// The seven keyword pick lists (Stammdaten_*): one text field Inhalt and no key, so a row is
// addressed by SQLite's rowid. Every change is checked here before it is written.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/datenbank.h"

namespace ebrix {

struct Stichwortliste {
  QString beschriftung;  // caption of the option button, "Gruppen"
  QString tabelle;       // "Stammdaten_Gruppe"
};
// The seven lists in the order of the option buttons.
const QVector<Stichwortliste>& stichwortlisten();
bool iststichworttabelle(const QString& tabelle);

// Characters an entry of the table may have (20; 10 for the pens).
int stichwortbreite(const QString& tabelle);

struct Stichwort {
  qint64 zeile = 0;  // rowid
  QString inhalt;
};
// The entries of a list, sorted by Inhalt.
QVector<Stichwort> stichwortelesen(const QString& tabelle);

// Checks and writes one entry: a new one when zeile is 0 (zeile then gets the new rowid),
// else the change of that row. The text is stored as sqltext gives it (trimmed, apostrophes as
// backquotes). Returns the reasons against it, each a line of the reasons box; nothing is
// written when there is one: an empty entry, one longer than the field, or one that another row
// already holds, compared without regard to case (umlauts included).
QStringList stichwortspeichern(const QString& tabelle, qint64& zeile, const QString& text);

// Removes one entry by its rowid.
void stichwortloeschen(const QString& tabelle, qint64 zeile);

}  // namespace ebrix
