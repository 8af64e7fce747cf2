// The report windows are opened from the main window's report menu and toolbar once they are built
// into the program, and close again when opened modally through the main window's table.
#include <gtest/gtest.h>

#include <QAction>
#include <QTemporaryDir>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "platform/dialoge.h"
#include "reports/eb_arbeitsplan.h"
#include "reports/eb_sauenkarte.h"
#include "reports/statusfenster.h"

namespace ebrix {
namespace {

const QString kStatusplanZu = QStringLiteral(
    "Es wurden keine tragenden, säugenden oder güste Sauen gefunden. Das Modul wird deshalb wieder geschlossen!");
const QString kWartezeitenZu = QStringLiteral(
    "Es wurden keine Wartezeiten ab dem aktuellen Datum 15.06.2024 gefunden. Das Modul wird deshalb wieder "
    "geschlossen!");

class Statusfenstermodal : public test::Testdatenbank {};

// The program's windows registered for one test and unregistered at its end, so that tests later in
// this program see only the windows they register themselves.
class Fensteranmeldung {
 public:
  Fensteranmeldung() : vorher_(registriertefenster()) { fensteranmelden(); }
  ~Fensteranmeldung() {
    for (const QString& f : registriertefenster())
      if (!vorher_.contains(f)) fensterRegistrieren(f, {});
  }

 private:
  const QStringList vorher_;
};

TEST(Berichtsmenue, WorkPlanOpensFromMenuAndToolbar) {
  QTemporaryDir ordner;
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  datenbank().schliessen();
  const Fensteranmeldung anmeldung;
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
  datenbank().schliessen();
  qunsetenv("EBRIX2_DATENORDNER");
}

TEST(Sauenkartenmenue, OpensFromTheReportMenu) {
  QTemporaryDir ordner;
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  datenbank().schliessen();
  const Fensteranmeldung anmeldung;
  EXPECT_TRUE(fensterregistriert("EB_Sauenkarte"));
  QStringList geoeffnet;
  fensterRegistrieren("EB_Sauenkarte", [&](QWidget* eltern) {
    EB_Sauenkarte f(eltern);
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
    EXPECT_TRUE(w.menuepunkt("a_awsauenkarte")->isEnabled());
    w.menuepunktausfuehren("a_awsauenkarte");
    EXPECT_EQ(geoeffnet, QStringList({"Sauenkarten drucken"}));
    w.close();
  }
  datenbank().schliessen();
  qunsetenv("EBRIX2_DATENORDNER");
}

// From the main window: the menu items and the status-plan toolbar button open the windows.
TEST(Statusfensterhauptmenue, MenuepunkteUndKnopfOeffnenDieFenster) {
  QTemporaryDir ordner;
  qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
  datenbank().schliessen();
  const Fensteranmeldung anmeldung;
  {
    EA_Ebrix w;
    w.programmende = [] {};
    ASSERT_TRUE(w.laden());
    datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "1"}});  // no bookings: nothing to show
    w.datenschweinelesen();
    w.menuepunktefreigeben();
    for (const char* p : {"A_awstatusplan", "A_awwartezeiten", "A_awlogikpruefung"})
      EXPECT_TRUE(w.menuepunkt(QString::fromUtf8(p))->isEnabled()) << p;
    EXPECT_TRUE(w.knopf("btn_auswert_Statusplan")->isEnabled());
    EXPECT_EQ(w.menuepunkt("A_awlogikpruefung")->text(), "&Logik-Prüfung Sauen");
    Skriptdialoge s;
    s.meldung(kStatusplanZu);
    s.meldung(kStatusplanZu);
    s.meldung("Es wurden keine Wartezeiten ab dem aktuellen Datum " + tagesdatum +
              " gefunden. Das Modul wird deshalb wieder geschlossen!");
    w.knopf("btn_auswert_Statusplan")->trigger();
    w.menuepunktausfuehren("A_awstatusplan");
    w.menuepunktausfuehren("A_awwartezeiten");
    EXPECT_EQ(s.bericht(), "");
  }
  datenbank().schliessen();
  qunsetenv("EBRIX2_DATENORDNER");
}

TEST_F(Statusfenstermodal, LeereFensterSchliessenAuchModalGeoeffnet) {
  const Fensteranmeldung anmeldung;
  ASSERT_TRUE(fensterregistriert("EB_Statusplan"));
  ASSERT_TRUE(fensterregistriert("EB_Wartezeiten"));
  ASSERT_TRUE(fensterregistriert("EB_Logiktest"));
  Skriptdialoge s;
  s.meldung(kStatusplanZu);
  s.meldung(kWartezeitenZu);
  EXPECT_TRUE(fensteroeffnen("EB_Statusplan", nullptr));  // returns: the close is not lost
  EXPECT_TRUE(fensteroeffnen("EB_Wartezeiten", nullptr));
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
}  // namespace ebrix
