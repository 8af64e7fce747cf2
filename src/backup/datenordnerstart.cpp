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

enum class Arbeitsordner { Keiner, Sicherung, AlteSicherung, Ruecksicherung };

// The work folders the backup and the restore make, by their names: a fixed prefix and the six
// generated characters. The backup's folders of earlier versions lacked the "ebrix2-".
Arbeitsordner arbeitsordnerart(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^(ebrix2-)?(ruecksicherung|sicherung)-[A-Za-z0-9]{6}$"));
  const auto t = form.match(name);
  if (!t.hasMatch()) return Arbeitsordner::Keiner;
  if (t.captured(2) == QLatin1String("sicherung"))
    return t.captured(1).isEmpty() ? Arbeitsordner::AlteSicherung : Arbeitsordner::Sicherung;
  return t.captured(1).isEmpty() ? Arbeitsordner::Keiner : Arbeitsordner::Ruecksicherung;
}

// The files the backup writes into its work folder: the database's snapshot (with the engine's
// journal), the archive and the zip library's temporary file of it.
bool sicherungsarbeitsdatei(const QString& name) {
  static const QRegularExpression form(
      QStringLiteral("^(datenbank\\.kopie(-journal)?|archiv\\.zip(\\.[A-Za-z0-9]{6})?)$"));
  return form.match(name).hasMatch();
}

// What the restore unpacks: names an archive may carry, and the journal of the database it checks.
bool ruecksicherungsarbeitsdatei(const QString& name) {
  return eintragsnamezulaessig(name) ||
         (name.endsWith(QLatin1String("-journal")) && eintragsnamezulaessig(name.chopped(8)));
}

// Whether a work folder holds nothing but what the program put there: plain files of the names
// it writes (a folder with anything else is someone's own and stays). An earlier version's
// backup folder counts only with its database snapshot in it, the one name no one else gives.
bool arbeitsordnerrest(Arbeitsordner art, const QString& pfad) {
  const QFileInfoList inhalt =
      QDir(pfad).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  bool kopieda = false;
  for (const QFileInfo& f : inhalt) {
    if (f.isSymLink() || !f.isFile()) return false;
    const QString n = f.fileName();
    const bool eigene =
        art == Arbeitsordner::Ruecksicherung ? ruecksicherungsarbeitsdatei(n) : sicherungsarbeitsdatei(n);
    if (!eigene) return false;
    kopieda = kopieda || n == QLatin1String("datenbank.kopie");
  }
  return art != Arbeitsordner::AlteSicherung || kopieda;
}

}  // namespace

QStringList startresteentfernen(const QString& datenordner) {
  QStringList weg;
  if (!eigenesperre(datenordner)) return weg;
  QDir d(datenordner);
  const bool markeda = QFileInfo::exists(d.filePath(ruecksicherungsmarke));
  for (const QString& n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
    const Arbeitsordner art = arbeitsordnerart(n);
    if (art == Arbeitsordner::Keiner || (art == Arbeitsordner::Ruecksicherung && markeda)) continue;
    if (arbeitsordnerrest(art, d.filePath(n)) && QDir(d.filePath(n)).removeRecursively()) weg << n;
  }

  // The program's temporary files by the shapes it gives them: beside its own named files, or
  // stamped with the number of the process that wrote them (stale once that process is gone).
  static const QRegularExpression fest(QStringLiteral(
      "^(ebrix2\\.\\$\\$\\$(\\.teil)?|ebrix2\\.mdb\\.neu)(-journal)?$|^report(-\\d+)?\\.htm\\.tmp$|"
      "^ebrix20_backup_\\d{4}_\\d{2}_\\d{2}\\.zip\\.teil$"));
  static const QRegularExpression mitnummer(QStringLiteral("(^.+\\.~(\\d+)-\\d+|^ebrix2\\.probe~(\\d+))$"));
  for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    bool stale = fest.match(n).hasMatch();
    if (!stale) {
      const auto t = mitnummer.match(n);
      stale = t.hasMatch() && prozessweg(t.captured(2).isEmpty() ? t.captured(3) : t.captured(2));
    }
    if (stale && QFile::remove(d.filePath(n))) weg << n;
  }
  // A safety copy killed while it was written: the copy under its temporary name and its journal.
  static const QRegularExpression halbekopie(QStringLiteral("^ebrix2_vor_Datenuebernahme_.*\\.mdb\\.teil(-journal)?$"));
  const QDir kopien(d.filePath(sicherheitskopienname));
  for (const QString& n : kopien.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (halbekopie.match(n).hasMatch() && QFile::remove(kopien.filePath(n))) weg << sicherheitskopienname + u'/' + n;
  // A spreadsheet export killed while it was written: the workbook under its temporary name, and the
  // zip writer's own temporary file beside it.
  static const QRegularExpression halbetabelle(
      QStringLiteral("^Liste_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}(_\\d+)?\\.xlsx\\.tmp(\\.[A-Za-z0-9]{6})?$"));
  const QDir tabellen(d.filePath(QStringLiteral("Excel")));
  for (const QString& n : tabellen.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (halbetabelle.match(n).hasMatch() && QFile::remove(tabellen.filePath(n))) weg << QStringLiteral("Excel/") + n;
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
