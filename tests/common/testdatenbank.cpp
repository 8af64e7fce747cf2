/*
 * Builds and tears down a test's program database on the globals the program reads. The
 * constructor points programmordner at the test binary's folder and datenordner at a fresh
 * temporary folder. It then sets tagesdatum, loads the setting defaults and opens ebrix2.mdb
 * there. The destructor closes the database and resets those globals. Zweitdatenbank opens a
 * second file, andere.mdb, after the base fixture and closes it before the base is torn down, so
 * zeilenimprogramm can show what reached db().
 */
#include "common/testdatenbank.h"

#include <QCoreApplication>

#include "core/datenbankschema.h"
#include "core/einstellungen.h"
#include "core/globals.h"

namespace ebrix::test {

Testumgebung::Testumgebung(const QString& tag) {
  // Throwing here leaves every global untouched, because the assignments below have not run yet.
  if (!dir_.isValid()) throw std::runtime_error("Kein temporärer Ordner für den Test.");
  programmordner = QCoreApplication::applicationDirPath() + "/";
  datenordner = dir_.path() + "/";
  tagesdatum = tag;
  einstellungenvorgaben();
  datenbankoeffnen(datenordner + "ebrix2.mdb");
}

Testumgebung::~Testumgebung() {
  // The destructor body runs before the member dir_ is destroyed, so the database is closed before
  // QTemporaryDir removes the folder that holds it.
  datenbank().schliessen();
  datenordner.clear();
  datenbankpfad.clear();
  tagesdatum.clear();
  eingabemodus.clear();
  bewegungsart = 0;
  hilfethema.clear();
  textdatei.clear();
  ferkelvorgabe.clear();
  excelfehler = 0;
  listeneuladen = 0;
  statusneuberechnen = 0;
  // As at program start: every setting 0 or "".
  einstellungszahl.fill(0);
  einstellungswert.fill(0.0f);
  einstellungstext.fill(QString());
}

Datenbank& Testumgebung::db() { return datenbank(); }
QString Testumgebung::ordner() const { return dir_.path() + "/"; }
QString Testumgebung::datei(const QString& name) const { return ordner() + name; }

qint64 Testumgebung::tier(const QString& nummer, const QString& art, const Felder& weitere) {
  // Art and Nummer come first and the fields of weitere are appended after them.
  Felder f{{"Art", art}, {"Nummer", nummer}};
  f += weitere;
  return datenbank().einfuegen("Sauen", f);
}

void Zweitdatenbank::SetUp() {
  Testdatenbank::SetUp();
  const QString pfad = ordner() + "andere.mdb";
  // The file is created with the program's schema before it is opened, so andere_ has the same
  // tables as db().
  datenbankdateianlegen(pfad);
  andere_.oeffnen(pfad);
}

void Zweitdatenbank::TearDown() {
  // Closed before Testdatenbank::TearDown destroys the Testumgebung and, with it, the folder that
  // holds andere.mdb.
  andere_.schliessen();
  Testdatenbank::TearDown();
}

qint64 Zweitdatenbank::anderestier(const QString& nummer, const QString& art, const Felder& weitere) {
  Felder f{{"Art", art}, {"Nummer", nummer}};
  f += weitere;
  return andere_.einfuegen("Sauen", f);
}

qint64 Zweitdatenbank::zeilenimprogramm() {
  qint64 n = 0;
  // Each name is quoted as an SQL identifier and read with fromUtf8, since names such as
  // Trächtigkeit are not ASCII.
  for (const char* tabelle : {"Sauen", "Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste",
                              "Verschiebung", "Behandlung", "Ferkelverkauf"})
    n += db().wert(QString("select count(*) from \"%1\"").arg(QString::fromUtf8(tabelle))).toLongLong();
  return n;
}

}  // namespace ebrix::test
