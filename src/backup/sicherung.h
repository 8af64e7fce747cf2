#pragma once
// The backup of the data folder as plain functions: which stick is due, which files go into the
// archive, the state file Q_Datensicherung.ZE8, writing and checking the day's archive, copying
// it, pruning old archives, and the restore page's preselection. No window, no question.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ebrix {

class Datenbank;

// The three sticks of the rotation.
inline const QString stickgruen = QStringLiteral("grün");
inline const QString stickblau = QStringLiteral("blau");
inline const QString stickrot = QStringLiteral("rot");

// The due stick for the dates of the last monthly and yearly backup ("dd.mm.yyyy", "" or other
// text) on the day heute: red when the yearly one is missing or more than 180 days old, else
// blue when the monthly one is missing or more than 60 days old, else green. A text that is no
// date leaves its level not due.
QString faelligerstick(const QString& letztmonat, const QString& letztjahr, const QString& heute);

// "ebrix20_backup_yyyy_mm_dd.zip" for a day "dd.mm.yyyy"; the pattern that finds all archives.
QString sicherungsname(const QString& tagesdatum);
inline const QString sicherungsmuster = QStringLiteral("ebrix20_backup_*.zip");

// Whether a file of the data folder goes into the archive: not when its last three characters
// are one of the ten excluded endings (DLL EXE HLP TXT OCX VBX INI DOC ZIP PDF, any case), nor
// the program's lock file or the database engine's side files (journal, WAL), which belong to
// the running program only. The restore accepts exactly the same names.
bool indiesicherung(const QString& dateiname);

// The program's own temporary files, safety copies and markers in the data folder (the compaction
// copy, half-written files of the writers, the restore's marker): never in a backup; the restore
// passes over such entries of older archives.
bool programmeigenedatei(const QString& dateiname);

// The state file datenordner + "Q_Datensicherung.ZE8": six lines.
struct Sicherungszustand {
  QString woche, monat, jahr, cloud;  // dates of the last green, blue, red and cloud backup
  bool konzept = false;               // the backup concept is used
  QString cloudordner;
};
inline const QString zustandsdateiname = QStringLiteral("Q_Datensicherung.ZE8");
// A missing file gives the empty state; missing lines stay empty, a fifth line that is no
// number counts as not ticked.
Sicherungszustand zustandlesen(const QString& pfad);
bool zustandschreiben(const QString& pfad, const Sicherungszustand& z, QString* fehler = nullptr);

// The archives (names) in a folder, in name order and so in date order, the newest last.
QStringList sicherungenim(const QString& ordner);
// The names to delete so that the newest `behalten` remain (the list in name order).
QStringList zuentfernendesicherungen(const QStringList& namen, int behalten = 3);

// The archive is made in a work folder of this name (a QTemporaryDir template) in the data folder.
inline const QString sicherungsarbeitsvorlage = QStringLiteral("ebrix2-sicherung-XXXXXX");

// Why no backup is made of db's file, "" when one may be: a file whose damage was told (every write
// held for it) goes into no archive, and the archives made before it stay as they are.
QString sicherungverweigert(const Datenbank& db);

// Writes the archive of the data folder to archivpfad. The open database goes in as a checked
// snapshot (never the file in use); the archive is written under a temporary name, every step of
// the zip library is checked, the finished archive is read back and each entry's CRC checked,
// put on the disk, and only then is it renamed to archivpfad (replacing a file there). False with
// a German reason in *fehler when anything failed; archivpfad is then as it was before.
// fortschritt(done, total) is called once per file of the folder.
// Damage of db's file is no failure of the backup: when the snapshot fails or its check finds it
// damaged, the file itself is asked by the one rule of damage (a failure with a code of damage, or
// its page check), and a damaged one throws DatenbankFehler(beschaedigtmeldung, SQLITE_CORRUPT) for
// the caller to say (core/schadensmeldung.h); nothing is made then, archivpfad as it was.
bool archiverstellen(Datenbank& db, const QString& datenordner, const QString& archivpfad, QString* fehler,
                     const std::function<void(int, int)>& fortschritt = {});
// For tests: called after the files were added and before the archive is closed, with the
// folder in which the archive is written (a test removes a source to make the close fail).
void archivstoerungSetzen(std::function<void(const QString& arbeitsordner)> stoerung);

// Copies a file to ziel through a temporary name beside it and a rename (replacing ziel), and
// checks the size of the copy; the copy is on the disk before it takes its name. False with a
// German reason on failure; ziel is then untouched.
bool dateikopieren(const QString& quelle, const QString& ziel, QString* fehler = nullptr);

// The restore page's preselection among the drive's archives and the data folder's (each in
// name order): the data folder's newest, or the drive's newest when that sorts after it;
// nothing when the data folder holds no archive. 0 = drive list, 1 = data folder list.
struct Vorauswahl {
  int liste = -1;
  int zeile = -1;
};
Vorauswahl vorauswahl(const QStringList& laufwerk, const QStringList& datenordner);

}  // namespace ebrix
