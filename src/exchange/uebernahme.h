#pragma once
// Takeover of the previous major version's data: its animals with their event rows, the herd
// sales, the stock groups and the master tables replace the whole content of the current
// database. The old file is opened, read and checked first, a copy of the current database is
// saved, and only then are the twenty tables replaced, in one transaction: any failure leaves
// the current data as they were.

#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

namespace ebrix {

// The old version's program and database files in a folder.
inline const QString altprogramm = QStringLiteral("ebrix.exe");
inline const QString altdatenbankname = QStringLiteral("ebrix.mdb");

// True when the folder holds both files of an installation of the old version.
bool altversionvorhanden(const QString& ordner);

struct Uebernahmeoptionen {
  // Where a compact copy of the current database is saved before anything changes; "" saves none.
  QString sicherungsdatei;
};

struct Uebernahmeergebnis {
  bool ok = false;
  QString fehler;               // German; set when nothing was changed
  QStringList protokoll;        // the log lines in order
  QStringList zurueckgelassen;  // "Tabelle.Feld": old columns the current tables do not have
  int tiere = 0;                // animals taken over
  QHash<QString, int> zeilen;   // rows written per table
  int ohnetier = 0;             // event rows of no old animal, not taken over
};

// Replaces the content of db with the data of altordner + "ebrix.mdb". Afterwards the litters are
// renumbered and the derived fields of every animal recomputed; statusneuberechnen and
// listeneuladen are set, so the main window computes the status and reloads its list when it is
// active again. Never throws: a failure is returned in fehler, with db unchanged.
Uebernahmeergebnis datenuebernehmen(Datenbank& db, const QString& altordner, const Uebernahmeoptionen& optionen = {});

}  // namespace ebrix
