// The report windows are opened from the main window's report menu and toolbar once they are built
// into the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "core/globals.h"
#include "core/hauptfenster.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "platform/dialoge.h"
#include "reports/eb_arbeitsplan.h"

namespace ebrix {
namespace {

TEST(Berichtsmenue, WorkPlanOpensFromMenuAndToolbar) {
  QTemporaryDir ordner;
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  datenbank().schliessen();
  const QStringList vorher = registriertefenster();
  fensteranmelden();
  EXPECT_TRUE(fensterregistriert("EB_Arbeitsplan"));
  // the real opener shows the window modally; here it is built and noted instead
  QStringList geoeffnet;
  fensterRegistrieren("EB_Arbeitsplan", [&](QWidget* eltern) {
    EB_Arbeitsplan f(eltern);
    geoeffnet << f.windowTitle();
  });
  {
    Skriptdialoge s;
    s.meldungenIgnorieren(true);
    EA_Ebrix w;
    w.programmende = [] {};
    ASSERT_TRUE(w.laden());
    datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "1"}});
    w.datenschweinelesen();
    w.menuepunktefreigeben();
    EXPECT_TRUE(w.menuepunkt("A_awarbeitspläne")->isEnabled());
    EXPECT_TRUE(w.knopf("btn_auswert_arbeitspläne")->isEnabled());
    w.menuepunktausfuehren("A_awarbeitspläne");
    w.knopf("btn_auswert_arbeitspläne")->trigger();
    EXPECT_EQ(geoeffnet, QStringList({"Arbeitspläne berechnen", "Arbeitspläne berechnen"}));
    w.close();
  }
  for (const QString& f : registriertefenster())
    if (!vorher.contains(f)) fensterRegistrieren(f, {});
  datenbank().schliessen();
  qunsetenv("EBRIX2_DATENORDNER");
}

}  // namespace
}  // namespace ebrix
