/*
 * Moves exchange files and keeps the record of imported return files. austauschlesen reads a file
 * with POSIX calls so that every failure carries its errno, which schreibfehlergrund turns into
 * German. austauschkopieren either runs the configured copy program through QProcess and judges
 * its start, run time, crash and exit code, or, with no program, reads the source through
 * austauschlesen and writes it with dateiSchreibenAtomar. The record is a text file of hash, tab
 * and day lines in the data folder, searched by pocketimportdatum and appended to by
 * pocketimportmerken.
 */
#include "exchange/austausch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>

#include "platform/textdatei.h"

namespace ebrix {

namespace {

// Why a copy program could not be started, in German: the system's own text is English.
QString startfehlergrund(const QString& programm) {
  // A name with a slash is checked as a path, a bare name through the PATH search of
  // findExecutable; a program that exists and passes the checks below is reported as lacking
  // permission.
  const QFileInfo info(programm);
  const bool mitpfad = programm.contains(u'/');
  if (mitpfad ? !info.exists() : QStandardPaths::findExecutable(programm).isEmpty())
    return QStringLiteral("Das Programm ist nicht vorhanden.");
  if (info.isDir()) return schreibfehlergrund(EISDIR);
  if (mitpfad && !info.isExecutable())
    return QStringLiteral("Die Datei ist kein ausführbares Programm oder die Berechtigung fehlt.");
  return schreibfehlergrund(EACCES);
}

}  // namespace

bool austauschlesen(const QString& pfad, QByteArray* daten, QString* fehler) {
  // melden returns false so that every failure path can return its result directly.
  const auto melden = [&](int nummer) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(pfad, schreibfehlergrund(nummer));
    return false;
  };
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return melden(errno);
  // Used for every failure after open succeeded, so the descriptor is closed before reporting.
  const auto abbrechen = [&](int nummer) {
    ::close(fd);
    return melden(nummer);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return abbrechen(errno);
  if (S_ISDIR(info.st_mode)) return abbrechen(EISDIR);
  QByteArray b;
  char puffer[65536];
  for (;;) {
    // Reads 64 KiB at a time until read returns 0; EINTR repeats the same call.
    const ssize_t n = ::read(fd, puffer, sizeof puffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return abbrechen(errno);
    if (n == 0) break;
    b.append(puffer, n);
  }
  ::close(fd);
  *daten = b;
  return true;
}

bool austauschkopieren(const QString& programm, const QString& quelle, const QString& ziel, QString* fehler,
                       int wartezeitms) {
  auto melden = [&](const QString& t) { return fehlersetzen(fehler, t); };
  const QString kopierer = programm.trimmed();
  // A blank or whitespace-only setting selects the internal copy.
  if (!kopierer.isEmpty()) {
    QProcess p;
    p.setProgram(kopierer);
    p.setArguments({quelle, ziel});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // Starting gets a fixed 10 seconds; only the run itself is limited by wartezeitms.
    if (!p.waitForStarted(10000))
      return melden(QString("Das Kopierprogramm \"%1\" konnte nicht gestartet werden: %2")
                        .arg(kopierer, startfehlergrund(kopierer)));
    // On timeout the program is killed and given 5 seconds to end before QProcess is destroyed.
    // The message gives whole seconds: the default 120000 ms reads "120 Sekunden", 90500 ms reads
    // "90".
    if (!p.waitForFinished(wartezeitms)) {
      p.kill();
      p.waitForFinished(5000);
      return melden(QString("Das Kopierprogramm \"%1\" ist nach %2 Sekunden nicht fertig geworden und wurde "
                            "abgebrochen. Die Datei wurde nicht kopiert.")
                        .arg(kopierer)
                        .arg(wartezeitms / 1000));
    }
    // The crash check comes first because the exit code means nothing after a crash.
    if (p.exitStatus() != QProcess::NormalExit)
      return melden(QString("Das Kopierprogramm \"%1\" ist abgestürzt. Die Datei wurde nicht kopiert.")
                        .arg(kopierer));
    if (p.exitCode() != 0)
      return melden(QString("Das Kopierprogramm \"%1\" hat mit dem Fehlercode %2 geendet. Die Datei wurde nicht "
                            "kopiert.")
                        .arg(kopierer)
                        .arg(p.exitCode()));
    return true;
  }
  QByteArray daten;
  if (!austauschlesen(quelle, &daten, fehler)) return false;
  return dateiSchreibenAtomar(ziel, daten, fehler);
}

QString pockethash(const QByteArray& daten) {
  return QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex());
}

// The first line whose first tab field equals hash gives its second field; a missing or unreadable
// record file gives "", the same as never imported.
QString pocketimportdatum(const QString& datenordner, const QString& hash) {
  QStringList zeilen;
  if (!textdateiLesen(datenordner + pocketimportprotokollname, &zeilen)) return {};
  for (const QString& z : zeilen) {
    const QStringList teile = z.split(u'\t');
    if (teile.value(0) == hash) return teile.value(1);
  }
  return {};
}

bool pocketimportmerken(const QString& datenordner, const QString& hash, const QString& tag, QString* fehler) {
  const QString pfad = datenordner + pocketimportprotokollname;
  QStringList zeilen;
  // A missing record starts empty; an existing one that cannot be read stops here, so its earlier
  // entries are not overwritten by a file holding only the new line.
  if (QFile::exists(pfad) && !textdateiLesen(pfad, &zeilen)) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(pfad);
    return false;
  }
  // The line is appended even when the hash is already there, and the whole file is written again.
  zeilen << hash + u'\t' + tag;
  return textdateiSchreiben(pfad, zeilen, fehler);
}

}  // namespace ebrix
