#pragma once
// The restore of an archive as plain functions: unpacking into an empty work folder with every
// entry checked, then putting the files in place with the current ones kept aside.
//
//   QTemporaryDir arbeit(datenordner + ruecksicherungsarbeitsvorlage);
//   if (!archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) ...   // nothing changed
//   datenbank().schliessen();
//   if (!ruecksicherungeinsetzen(arbeit.path(), datenordner, beiseite, &fehler)) ... // all back
//
// The swap of the files is recoverable: while it runs, the marker file ruecksicherungsmarke in
// the data folder names every file and both folders (relative to the data folder, so they are
// found wherever the folder is next reached), and the next start finishes or undoes it
// (unterbrocheneruecksicherung).

#include <QString>
#include <QStringList>
#include <functional>

namespace ebrix {

struct Ruecksicherungsgrenzen {
  qint64 dateigroesse = qint64(4) << 30;  // per entry, unpacked
  qint64 gesamtgroesse = qint64(8) << 30;  // all entries together
  int eintraege = 1000;
};

inline const QString ruecksicherungsmarke = QStringLiteral("ruecksicherung.laeuft");
inline const QString beiseitemuster = QStringLiteral("vor_ruecksicherung_*");
// The work folder the archive is unpacked into (a QTemporaryDir template in the data folder), and
// the pattern that finds it and those of earlier versions, which lacked the "ebrix2-".
inline const QString ruecksicherungsarbeitsvorlage = QStringLiteral("ebrix2-ruecksicherung-XXXXXX");
inline const QString ruecksicherungsarbeitsmuster = QStringLiteral("*ruecksicherung-*");

// A bare file name of a kind the backup writes: no "/", "\", "..", drive, root or control
// character, no blank at either end nor a dot at the end, at most 255 bytes, and accepted by
// indiesicherung.
bool eintragsnamezulaessig(const QString& name);
// Longer than a file name may be (255 bytes).
bool zulangername(const QString& name);

// The name under which the program uses a restored entry: its own files (the database
// datenbankname, the settings, the backup state, ...) by their own spelling whatever the letter
// case in the archive; any other entry by its name.
QString programmname(const QString& eintrag, const QString& datenbankname);

// Checks every entry first (name, no link or folder, not encrypted, sizes within the limits, no
// name twice in any letter case), then unpacks all of them into ordner (which must be empty)
// under their programmname with their CRCs checked, and checks the database datenbankname as
// the start-up does (pages, this program's tables and fields). The program's own temporary files
// and safety copies that older archives carry are passed over. The unpacked files are on disk
// (synced) when it returns true. False with a German reason in *fehler; ordner is then emptied.
bool archivauspacken(const QString& archiv, const QString& ordner, const QString& datenbankname,
                     const Ruecksicherungsgrenzen& grenzen, QString* fehler);

// Moves every file of ausgepackt into datenordner; a file of the same name there (in any letter
// case) is moved into the folder beiseite first (created when needed) and stays there. The files
// and folders are synced before the first rename and the marker is kept while the swap runs.
// All or nothing: on a failure every file moved so far goes back and false comes with a German
// reason. On success only the three newest kept-aside folders of earlier restores remain.
bool ruecksicherungeinsetzen(const QString& ausgepackt, const QString& datenordner, const QString& beiseite,
                             QString* fehler);

// For tests: called after each step of the swap (1 = marker written, then one per rename);
// returning false ends the swap there as a killed program would, leaving everything as it is.
void einsetzunterbrechungSetzen(std::function<bool(int schritt)> weiter);

// The start-up's repair of a swap that did not end: none (gefunden false), finished (the
// archive's data are in use), undone (the previous data are in use), or neither possible (ok
// false; nothing was touched). meldung says in German which data are in use and where the others lie.
// A marker an earlier version wrote for another folder (it named its folders in full) is not acted
// on: ok false, and meldung names both folders.
struct Wiederaufnahme {
  bool gefunden = false;
  bool ok = true;
  QString meldung;
};
Wiederaufnahme unterbrocheneruecksicherung(const QString& datenordner);

// Removes all but the newest `behalten` kept-aside folders of restores (by name, which sorts by time).
void beiseitelegungenbegrenzen(const QString& datenordner, int behalten = 3);

}  // namespace ebrix
