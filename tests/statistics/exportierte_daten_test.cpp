// Every statistics list with dates, exported by the list window to a spreadsheet and read back:
// each date is a date cell with the date format, an empty cell stays empty (a boar without
// services, the sum rows, a sow's sum row).
#include <gtest/gtest.h>

#include <functional>

#include "common/listentabelle.h"
#include "common/testdatenbank.h"
#include "statistics/eberstatistik.h"
#include "statistics/sauenkennzahlen.h"
#include "statistics/wurfstatistik.h"

using namespace ebrix;

namespace {

class Statistiktabelle : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    for (const char* eber : {"E1", "E2", "E3"}) tier(eber, "Eber");
    const qint64 s = tier("S", "Sau", {{"Selektiert", "X"}});
    for (const auto& [datum, eber] : {std::pair{"10.01.2024", "E1"}, {"01.07.2024", "E1"}, {"25.04.2024", "E2"}})
      db().einfuegen("Belegung", {{"Datum", datum}, {"Ebernr", eber}, {"Kennung", s}});
    db().einfuegen("Ferkelung", {{"Datum", "05.05.2024"}, {"LNr", 1}, {"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 11},
                                 {"Ferkel_Tot", 1}, {"Kennung", s}});
    db().einfuegen("Ferkelung", {{"Datum", "20.11.2024"}, {"LNr", 2}, {"Ferkel_Gesamt", 10}, {"Ferkel_Lebendig", 10},
                                 {"Kennung", s}});
  }
  // "Je Eber" as the statistics window hands it over: with its rows of sums and averages.
  Liste jeEber() {
    Eberauswahl alle;
    alle.fill(true);
    Erfasst erfasst;
    Liste l = jeeber(db(), alle, {}, &erfasst);
    summenzeilenanhaengen(l, erfasst);
    return l;
  }
};

TEST_F(Statistiktabelle, JedeDatumsspalteAlsDatumszellen) {
  if (!test::tabellenleserDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  struct Fall {
    const char* liste;
    std::function<Liste()> machen;
    const char* spalte;
    const char* zellen;
  };
  const Fall faelle[] = {
      {"Je Eber", [&] { return jeEber(); }, "Erste_Bel", "d 2024-01-10 dd.mm.yyyy | d 2024-04-25 dd.mm.yyyy | - | - | -"},
      {"Je Eber", [&] { return jeEber(); }, "Letzte_Bel", "d 2024-07-01 dd.mm.yyyy | d 2024-04-25 dd.mm.yyyy | - | - | -"},
      // both litters, the sow's sum row, the closing row "."
      {"Ferkelungsübersicht", [&] { return ferkelungsuebersicht(db(), 1, 20); }, "Datum",
       "d 2024-05-05 dd.mm.yyyy | d 2024-11-20 dd.mm.yyyy | - | -"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(test::exportierteSpalte(f.machen(), QString::fromUtf8(f.spalte)).toStdString(), f.zellen)
        << f.liste << " " << f.spalte;
}

}  // namespace
