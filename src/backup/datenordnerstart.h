#pragma once
// What the start-up does in the data folder before the database is opened, while this process
// holds the folder's lock: an interrupted restore is finished or undone, the stale leftovers of
// killed runs are removed, and a missing database is never replaced by an empty one where
// data evidently existed.

#include <QString>
#include <QStringList>

namespace ebrix {

// Removes what killed runs left in the data folder, recognised by the exact shapes the program
// gives them: the backup's and the restore's work folders (by their generated names, and only
// while they hold nothing but the files the program writes into them), the compaction copy, a
// half-made new database, the writers' process-stamped temporary files, the temporary files
// beside the program's own named files (its safety copies' included). Whatever else lies there is
// the user's and stays. Only when the folder's lock names this process (no other running copy
// can own them), and never the work folder of a restore whose marker is still there. Returns the
// names removed.
QStringList startresteentfernen(const QString& datenordner);

// When the database datenbankname is missing from the data folder but a restore, a kept-aside
// folder or a safety copy shows that data existed: the German message that says where they lie
// (and that no empty database is made); "" otherwise.
QString fehlendedatenbank(const QString& datenordner, const QString& datenbankname);

// The whole step, messages through dialoge(): false when the start must end here.
bool datenordnerbeimstart(const QString& datenordner, const QString& datenbankname = QStringLiteral("ebrix2.mdb"));

}  // namespace ebrix
