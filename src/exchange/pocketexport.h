#pragma once
// The file for the handheld, EBRIX2_DATEN_ZU_POCKET.KX2: 37 sections, each a count line and that
// many TAB-separated lines (the present animals, the work plan's lines, the recent events of the
// eight event tables, 27 pick lists). Built by a plain function over the database; the window
// only gathers the options and writes the file.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/datenbank.h"

namespace ebrix {

inline const QString pocketexportdateiname = QStringLiteral("EBRIX2_DATEN_ZU_POCKET.KX2");
inline const QString arbeitsplanpocketdateiname = QStringLiteral("EB_Arbeitsplan_Pocket.txt");

struct Pocketexportoptionen {
  int sortierung = 0;   // 0 "Saunummer, Datum", 1 "Datum, Saunummer", 2 "Stallnummer, Saunummer, Datum"
  bool nursauen = false;
  QString abdatum;      // "dd.mm.yyyy": events from that day on; "" (or no date) for all
};

struct Pocketexport {
  bool keinetiere = false;  // no animal for the options: nothing to write
  QStringList zeilen;       // the file's lines (each to be ended by CR LF)
};

// A value as an animal or event line carries it: Null empty, text trimmed with apostrophes as
// backquotes, dates "dd.mm.yyyy", numbers in their shortest German form. A TAB, CR or LF inside a
// text becomes a blank, so no text can shift a later column or section.
QString pocketwert(const QVariant& wert);
// A pick-list value: as stored (not trimmed), "Null" for Null; TAB, CR and LF become blanks.
QString pocketlistenwert(const QVariant& wert);
// The count line: " 12 " (one blank either side); 0 as " 0 " or, for an empty event section, "0".
QString pocketanzahl(int anzahl, bool ereignisabschnitt);

// The whole file's lines. arbeitsplan: the lines of EB_Arbeitsplan_Pocket.txt (none when it is
// missing), copied unchanged.
Pocketexport pocketexportzeilen(Datenbank& db, const Pocketexportoptionen& optionen, const QStringList& arbeitsplan);

// Reads the work plan's file of the data folder, builds the lines and writes
// ordner + EBRIX2_DATEN_ZU_POCKET.KX2 (Windows-1252, CR LF, a temporary name renamed at the end,
// so an earlier file stays whole when anything fails). False with a German reason in *fehler; an
// export without animals writes nothing and sets *keinetiere. A failed read of db throws, for the
// window to judge it as damage of the file or not.
bool pocketexportschreiben(Datenbank& db, const Pocketexportoptionen& optionen, const QString& ordner,
                           bool* keinetiere, QString* fehler);

}  // namespace ebrix
