#include "backup/datenordnerstart.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <cerrno>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "core/globals.h"
#include "core/sicherheitskopien.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

bool eigenesperre(const QString& ordner) {
  QLockFile sperre(QDir(ordner).filePath(QStringLiteral("ebrix2.lock")));
  qint64 pid = 0;
  QString rechner, anwendung;
  return sperre.getLockInfo(&pid, &rechner, &anwendung) && pid == QCoreApplication::applicationPid();
}

// A temporary file named after the process that writes it: stale once that process is gone.
bool prozessweg(const QString& nummer) {
  bool ok = false;
  const qint64 pid = nummer.toLongLong(&ok);
  if (!ok || pid <= 0 || pid > 0x7fffffff) return true;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

QString nativ(const QString& pfad) { return QDir::toNativeSeparators(pfad); }

}  // namespace

QStringList startresteentfernen(const QString& datenordner) {
  QStringList weg;
  if (!eigenesperre(datenordner)) return weg;
  QDir d(datenordner);
  const bool markeda = QFileInfo::exists(d.filePath(ruecksicherungsmarke));
  QStringList ordnermuster = {QStringLiteral("sicherung-*")};
  if (!markeda) ordnermuster << ruecksicherungsarbeitsmuster;
  for (const QString& n : d.entryList(ordnermuster, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
    if (QDir(d.filePath(n)).removeRecursively()) weg << n;

  static const QRegularExpression fest(QStringLiteral("^(ebrix2\\.\\$\\$\\$|ebrix2\\.mdb\\.neu)(-journal)?$|"
                                                      "\\.tmp$|\\.teil(-journal)?$"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression mitnummer(QStringLiteral("(\\.~(\\d+)-\\d+|^ebrix2\\.probe~(\\d+))$"));
  for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    bool stale = fest.match(n).hasMatch();
    if (!stale) {
      const auto t = mitnummer.match(n);
      stale = t.hasMatch() && prozessweg(t.captured(2).isEmpty() ? t.captured(3) : t.captured(2));
    }
    if (stale && QFile::remove(d.filePath(n))) weg << n;
  }
  // A safety copy killed while it was written: the copy under its temporary name and its journal.
  const QDir kopien(d.filePath(sicherheitskopienname));
  for (const QString& n : kopien.entryList({"*.teil", "*.teil-journal"}, QDir::Files | QDir::Hidden | QDir::System))
    if (QFile::remove(kopien.filePath(n))) weg << sicherheitskopienname + u'/' + n;
  return weg;
}

QString fehlendedatenbank(const QString& datenordner, const QString& datenbankname) {
  QDir d(datenordner);
  if (QFileInfo::exists(d.filePath(datenbankname))) return {};
  QStringList orte;
  for (const QString& muster : {beiseitemuster, ruecksicherungsarbeitsmuster})
    for (const QString& n : d.entryList({muster}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
      if (QFileInfo::exists(d.filePath(n + "/" + datenbankname))) orte << nativ(d.filePath(n + "/" + datenbankname));
  const QDir kopien(d.filePath(sicherheitskopienname));
  for (const QString& n : kopien.entryList({"*.mdb"}, QDir::Files, QDir::Name | QDir::Reversed))
    orte << nativ(kopien.filePath(n));
  if (QFileInfo::exists(d.filePath(ruecksicherungsmarke))) orte << nativ(d.filePath(ruecksicherungsmarke));
  if (orte.isEmpty()) return {};
  return "Die Datenbank " + nativ(d.filePath(datenbankname)) +
         " fehlt. Es wird keine neue, leere Datenbank angelegt, denn es gibt Daten dieses Programms:" +
         zeilenumbruch + zeilenumbruch + orte.join(zeilenumbruch) + zeilenumbruch + zeilenumbruch + "Bitte legen Sie die gewünschte Datenbank unter dem Namen " + datenbankname + " in den Datenordner " +
         nativ(d.absolutePath()) + " und starten Sie das Programm erneut.";
}

bool datenordnerbeimstart(const QString& datenordner, const QString& datenbankname) {
  const Wiederaufnahme w = unterbrocheneruecksicherung(datenordner);
  if (w.gefunden) dialoge().meldung(w.meldung, w.ok ? Symbol::Information : Symbol::Kritisch);
  if (const QString m = fehlendedatenbank(datenordner, datenbankname); !m.isEmpty()) {
    dialoge().meldung(m, Symbol::Kritisch);
    return false;
  }
  startresteentfernen(datenordner);
  beiseitelegungenbegrenzen(datenordner);
  return true;
}

}  // namespace ebrix
