// Start of the program: German locale, folders, database and settings.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

#include "core/datenbankschema.h"
#include "core/einstellungen.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

int abbrechen(const QString& text) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  dialoge().meldung(text, Symbol::Kritisch);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // German numbers, dates and standard buttons whatever the system is set to.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtbase;
  if (qtbase.load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtbase);
  anwendungstitelSetzen("EBRIX 2.0.59 - Der Tesselhof");

  programmordner = QCoreApplication::applicationDirPath();
  if (!programmordner.endsWith('/')) programmordner += '/';
  statusneuberechnen = 1;
  if (!datenordnersetzen())
    return abbrechen(QString("Der Datenordner \"%1\" kann nicht angelegt werden.")
                         .arg(QDir::toNativeSeparators(datenordner)));
  listeneuladen = 1;

  try {
    datenbankoeffnen(datenordner + "ebrix2.mdb");
  } catch (const DatenbankFehler& e) {
    return abbrechen(e.meldung);
  }

  tagesdatum = QDate::currentDate().toString("dd.MM.yyyy");
  QString fehler;
  if (!einstellungenstart(&fehler)) dialoge().meldung(fehler, Symbol::Warnung);

  // The main window takes over from here once it exists.
  datenbank().schliessen();
  return 0;
}
