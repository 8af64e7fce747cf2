// Start of the program: German locale and buttons, the window table, then the main window, which
// does the start-up steps (data folder, single copy, database, settings) and ends the program.
// The data folder: --datenordner DIR, else EBRIX2_DATENORDNER, else ~/Daten/Tesselhof_EBRIX2/.
// Without a display (no desktop session), or with one named that cannot be reached, it says so in
// German and ends with exit code 1.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "platform/anwendung.h"
#include "platform/anwendungsstart.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A big list is read on several threads; without a cap each keeps a heap of its own that is
  // held after the list is built (almost twice the memory at 5,000 sows).
  mallopt(M_ARENA_MAX, 2);
#endif
  QStringList argumente;
  for (int i = 0; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
  const QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  if (ebrix::ohneAnzeige(argumente, umgebung)) {
    // Before the toolkit, which would abort in English: said in German where the user looks.
    std::fputs((ebrix::ohneAnzeigeMeldung() + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    return 1;
  }
  // A display named but out of reach is found by the toolkit alone (X authority, a display over the
  // network, its own choice between Wayland and X): the watch tells its failure in German.
  ebrix::Anzeigewache wache(ebrix::anzeigeNichtErreichbarMeldung(argumente, umgebung));
  ebrix::Anwendung app(argc, argv);
  wache.freigeben();
  ebrix::klartextlabels(app);
  ebrix::einzeiligefelder(app);
  ebrix::auswahlNurVonHand(app);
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
