// Damage of the program's file met while the program works, said one way (core/schadensmeldung).
#include <gtest/gtest.h>

#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/datenbankschema.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

using namespace ebrix;

// The farmer's having read that the file could not be checked belongs to one opening of it: a new
// opening has said nothing yet, and damage met then is said plainly, not as found after all.
TEST(Schadensmeldung, EinNeuesOeffnenHatNochNichtsGesagt) {
  test::Testumgebung u;
  ungeprueftGesagtSetzen(true);
  datenbankoeffnen(datenbankpfad);
  EXPECT_FALSE(ungeprueftGesagt());
}

// A grid bound to a table writes a cell or deletes a row itself: a read the disk refuses there is damage of
// the program's file, said with the advice and every write held, as any other write of the file; the same
// failure on another file is said in its own words and holds nothing.
TEST(Schadensmeldung, EinGebundenesGitterSagtEinenSchadenNachDerRegel) {
  test::Testumgebung u;
  for (const char* n : {"Alt", "Jung"}) u.db().einfuegen("Stammdaten_Gruppe", {{"Inhalt", n}});
  Datenbank andere;
  andere.oeffnen(u.datei("Fremd.mdb"));
  andere.ausfuehren("create table Gruppen(Inhalt TEXT)");
  andere.ausfuehren("insert into Gruppen values ('Alt')");
  test::Fehlerplattenwaechter platte;
  u.db().oeffnen(datenbankpfad);  // now on the failing disk
  andere.oeffnen(u.datei("Fremd.mdb"));
  const QString schaden = test::schadenstext();
  {
    // another file: its own words, nothing held
    Gitter g;
    g.datensatzquelle(andere, "Gruppen", "select * from Gruppen");
    test::einmalVerweigert(andere, "DELETE", [&g] { EXPECT_FALSE(g.zeileloeschen(1)); }, {}, "~Fehlercode 10");
    EXPECT_EQ(u.db().schreibsperrgrund(), "");
  }
  Gitter g;
  g.datensatzquelle(u.db(), "Stammdaten_Gruppe", "select * from Stammdaten_Gruppe order by Inhalt");
  const int zeilen = g.zeilenanzahl();
  test::einmalVerweigert(u.db(), "DELETE", [&g] { EXPECT_FALSE(g.zeileloeschen(1)); }, {}, schaden);
  EXPECT_EQ(g.zeilenanzahl(), zeilen);
  test::schreibenGesperrt(u.db(), "Stammdaten_Gruppe", {{"Inhalt", "Neu"}});
}
