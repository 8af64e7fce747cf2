#include "backup/ruecksicherung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QVector>

#include "backup/sicherung.h"
#include "platform/datenbank.h"
#include "platform/ziparchiv.h"

namespace ebrix {

namespace {

bool setze(QString* fehler, const QString& text) {
  if (fehler) *fehler = text;
  return false;
}

void leeren(const QString& ordner) {
  QDir d(ordner);
  for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) d.remove(n);
}

}  // namespace

bool eintragsnamezulaessig(const QString& name) {
  if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\') ||
      name.contains(':') || name.contains(".."))
    return false;
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return indiesicherung(name);
}

bool archivauspacken(const QString& archiv, const QString& ordner, const QString& datenbankname,
                     const Ruecksicherungsgrenzen& grenzen, QString* fehler) {
  const QString ziel = ordnermitstrich(ordner);
  const QString kopf = "Die Datensicherung " + archiv + " kann nicht eingelesen werden: ";
  Ziplesen zip(archiv);
  QVector<Zipeintrag> eintraege;
  if (!zip.offen() || !zip.eintraege(&eintraege)) return setze(fehler, kopf + zip.fehler());
  if (eintraege.size() > grenzen.eintraege) return setze(fehler, kopf + "Sie enthält zu viele Dateien.");

  // Every entry is judged before anything is written.
  QSet<QString> gesehen;
  qint64 summe = 0;
  bool datenbankda = false;
  for (const Zipeintrag& e : eintraege) {
    if (e.verknuepfung) return setze(fehler, kopf + "Der Eintrag " + e.name + " ist eine Verknüpfung.");
    if (e.ordner) return setze(fehler, kopf + "Der Eintrag " + e.name + " ist ein Ordner.");
    if (!eintragsnamezulaessig(e.name))
      return setze(fehler, kopf + "Der Eintrag " + e.name + " ist kein zulässiger Dateiname einer Datensicherung.");
    if (e.verschluesselt) return setze(fehler, kopf + "Der Eintrag " + e.name + " ist verschlüsselt.");
    if (e.groesse < 0 || e.groesse > grenzen.dateigroesse)
      return setze(fehler, kopf + "Der Eintrag " + e.name + " ist zu groß.");
    summe += e.groesse;
    if (summe > grenzen.gesamtgroesse) return setze(fehler, kopf + "Die Dateien sind zusammen zu groß.");
    const QString schluessel = e.name.toLower();
    if (gesehen.contains(schluessel)) return setze(fehler, kopf + "Der Eintrag " + e.name + " kommt mehrfach vor.");
    gesehen.insert(schluessel);
    if (e.name.compare(datenbankname, Qt::CaseInsensitive) == 0) datenbankda = true;
  }
  if (!datenbankda) return setze(fehler, kopf + "Sie enthält keine Datenbank " + datenbankname + ".");
  if (!QDir(ziel).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
    return setze(fehler, kopf + "Der Arbeitsordner " + ziel + " ist nicht leer.");

  for (int i = 0; i < eintraege.size(); ++i) {
    if (!zip.auspacken(i, ziel + eintraege[i].name, grenzen.dateigroesse)) {
      leeren(ziel);
      return setze(fehler, kopf + zip.fehler());
    }
  }

  // The database must open and be sound before it may replace the current one.
  QString pfad;
  for (const Zipeintrag& e : eintraege)
    if (e.name.compare(datenbankname, Qt::CaseInsensitive) == 0) pfad = ziel + e.name;
  QString ergebnis;
  try {
    Datenbank probe;
    probe.oeffnen(pfad);
    ergebnis = probe.wert("PRAGMA integrity_check").toString();
    probe.schliessen();
  } catch (const DatenbankFehler& e) {
    ergebnis = e.meldung;
  }
  if (ergebnis != "ok") {
    leeren(ziel);
    return setze(fehler, kopf + "Die Datenbank darin ist fehlerhaft: " + ergebnis);
  }
  return true;
}

bool ruecksicherungeinsetzen(const QString& ausgepackt, const QString& datenordner, const QString& beiseite,
                             QString* fehler) {
  const QString von = ordnermitstrich(ausgepackt);
  const QString nach = ordnermitstrich(datenordner);
  const QString weg = ordnermitstrich(beiseite);
  const QStringList dateien = QDir(von).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  QStringList beiseitegelegt, eingesetzt;
  auto zurueck = [&](const QString& grund) {
    for (const QString& n : std::as_const(eingesetzt)) QFile::rename(nach + n, von + n);
    for (const QString& n : std::as_const(beiseitegelegt)) QFile::rename(weg + n, nach + n);
    return setze(fehler, grund);
  };
  if (!QDir().mkpath(weg)) return zurueck("Der Ordner " + weg + " kann nicht angelegt werden.");
  for (const QString& n : dateien) {
    if (!QFileInfo::exists(nach + n)) continue;
    QFile::remove(weg + n);
    if (!QFile::rename(nach + n, weg + n)) return zurueck(nach + n + " kann nicht beiseite gelegt werden.");
    beiseitegelegt << n;
  }
  for (const QString& n : dateien) {
    if (!QFile::rename(von + n, nach + n)) return zurueck(n + " kann nicht in den Datenordner gelegt werden.");
    eingesetzt << n;
  }
  return true;
}

}  // namespace ebrix
