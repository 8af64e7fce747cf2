#pragma once
// The way files reach the handheld and come back: through the exchange folder of the settings (a
// mounted device, a synchronised folder, a memory stick), or through a copy program named in the
// settings, run with an argument list (no shell) and judged by its exit code. And the record of
// the return files already imported, kept by their content's hash in the data folder.

#include <QByteArray>
#include <QString>

namespace ebrix {

// The file of the data folder that holds the hashes of imported return files.
inline const QString pocketimportprotokollname = QStringLiteral("EBRIX2_POCKETIMPORTE.KX2");

// Copies quelle to ziel. With a copy program: runs programm with the two arguments quelle and ziel
// and waits for it (at most wartezeitms); it must end with exit code 0. Without one: copies the
// bytes itself (temporary name, then renamed). False with a German reason in *fehler.
bool austauschkopieren(const QString& programm, const QString& quelle, const QString& ziel, QString* fehler,
                       int wartezeitms = 120000);

// Reads a whole file. False with a German sentence naming the file and the reason in *fehler.
bool austauschlesen(const QString& pfad, QByteArray* daten, QString* fehler);

// The hash under which a return file is remembered (SHA-256, hex).
QString pockethash(const QByteArray& daten);
// The day ("dd.mm.yyyy") the file with that hash was imported into the data folder's database,
// "" when never.
QString pocketimportdatum(const QString& datenordner, const QString& hash);
// Remembers the hash with the day. False with a German reason in *fehler.
bool pocketimportmerken(const QString& datenordner, const QString& hash, const QString& tag, QString* fehler);

}  // namespace ebrix
