// Start of the program: German locale and buttons, the window table, then the main window, which
// does the start-up steps (data folder, single copy, database, settings) and ends the program.
// The data folder: --datenordner DIR, else EBRIX2_DATENORDNER, else ~/Daten/Tesselhof_EBRIX2/.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "platform/anwendung.h"

int main(int argc, char** argv) {
  ebrix::Anwendung app(argc, argv);
  ebrix::klartextlabels(app);
  // German numbers, dates and standard buttons whatever the system is set to.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtbase;
  if (qtbase.load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtbase);

  ebrix::fensteranmelden();
  ebrix::EA_Ebrix hauptfenster;
  if (!hauptfenster.laden()) return 1;
  hauptfenster.show();
  return app.exec();
}
