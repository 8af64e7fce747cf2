#pragma once
// The restore of an archive as plain functions: unpacking into an empty work folder with every
// entry checked, then putting the files in place with the current ones kept aside.
//
//   QTemporaryDir arbeit(datenordner + "ruecksicherung-XXXXXX");
//   if (!archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) ...   // nothing changed
//   datenbank().schliessen();
//   if (!ruecksicherungeinsetzen(arbeit.path(), datenordner, beiseite, &fehler)) ... // all back

#include <QString>

namespace ebrix {

struct Ruecksicherungsgrenzen {
  qint64 dateigroesse = qint64(4) << 30;  // per entry, unpacked
  qint64 gesamtgroesse = qint64(8) << 30;  // all entries together
  int eintraege = 1000;
};

// A bare file name of a kind the backup writes: no "/", "\", "..", drive, root or control
// character, and accepted by indiesicherung.
bool eintragsnamezulaessig(const QString& name);

// Checks every entry first (name, no link or folder, not encrypted, sizes within the limits, no
// name twice), then unpacks all of them into ordner (which must be empty) with their CRCs
// checked, and checks that the database datenbankname is among them, opens and passes the
// integrity check. False with a German reason in *fehler; ordner is then emptied again.
bool archivauspacken(const QString& archiv, const QString& ordner, const QString& datenbankname,
                     const Ruecksicherungsgrenzen& grenzen, QString* fehler);

// Moves every file of ausgepackt into datenordner; a file of the same name there is moved into
// the folder beiseite first (created when needed) and stays there. All or nothing: on a failure
// every file moved so far goes back and false comes with a German reason.
bool ruecksicherungeinsetzen(const QString& ausgepackt, const QString& datenordner, const QString& beiseite,
                             QString* fehler);

}  // namespace ebrix
