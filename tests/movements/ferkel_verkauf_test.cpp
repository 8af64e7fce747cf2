// Piglet sale of a sow: the five numbers kept consistent, the questions before a sale (keep
// warning and balance only for one marked sow) and the fields of a new and a changed row.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/ferkelverkauf.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// --- The numbers -----------------------------------------------------------------------------------

struct Zahlenfall {
  const char* name;
  Verkaufsfelder vorher;
  int k;
  Verkaufsfelder nachher;
  Verkaufsgetippt getippt{};  // the boxes the farmer typed
};
void PrintTo(const Zahlenfall& f, std::ostream* os) { *os << f.name; }
class Verkaufszahlen : public ::testing::TestWithParam<Zahlenfall> {};

TEST_P(Verkaufszahlen, Verlassen) {
  Verkaufsfelder tz = GetParam().vorher;
  verkaufsfeldverlassen(tz, GetParam().k, GetParam().getippt);
  for (size_t i = 0; i < tz.size(); ++i) EXPECT_EQ(tz[i], GetParam().nachher[i]) << "tz(" << i << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Regeln, Verkaufszahlen,
    ::testing::Values(
        Zahlenfall{"PreisGibtBetragUndGesamtgewicht", {"4", "12,5", "0,00", "2", "0,00"}, 1,
                   {"4", "12,50", "50,00", "2", "8,00"}},
        Zahlenfall{"BetragGibtPreis", {"4", "3,00", "100", "0,00", "0,00"}, 2, {"4", "25,00", "100,00", "0,00", "0,00"}},
        Zahlenfall{"BetragNullLaesstPreis", {"4", "3,00", "0", "0,00", "0,00"}, 2, {"4", "3,00", "0,00", "0,00", "0,00"}},
        Zahlenfall{"GesamtgewichtGibtStueckgewicht", {"4", "0,00", "0,00", "0,00", "30"}, 4,
                   {"4", "0,00", "0,00", "7,50", "30,00"}},
        Zahlenfall{"StueckgewichtGibtGesamtgewicht", {"4", "0,00", "0,00", "8", "0,00"}, 3,
                   {"4", "0,00", "0,00", "8,00", "32,00"}},
        Zahlenfall{"DrittelGerundet", {"3", "0,00", "100", "0,00", "0,00"}, 2, {"3", "33,33", "100,00", "0,00", "0,00"}},
        // Amount and total weight follow the empty count before it is raised to 1.
        Zahlenfall{"LeereAnzahl", {"", "5,00", "20,00", "2,00", "8,00"}, 0, {"1", "5,00", "0,00", "2,00", "0,00"}},
        Zahlenfall{"AnzahlNullLaesstStueckgewicht", {"0", "0,00", "0,00", "3,00", "30"}, 4,
                   {"0", "0,00", "0,00", "3,00", "30,00"}},
        Zahlenfall{"AnzahlNullLaesstPreis", {"0", "3,00", "100", "0,00", "0,00"}, 2,
                   {"0", "3,00", "100,00", "0,00", "0,00"}},
        // Money is exact however large: single precision would lose the cents here.
        Zahlenfall{"GrosserPreisMalDrei", {"3", "123456,78", "0,00", "0,00", "0,00"}, 1,
                   {"3", "123456,78", "370370,34", "0,00", "0,00"}},
        Zahlenfall{"MillionMalDrei", {"3", "1234567,89", "0,00", "0,00", "0,00"}, 1,
                   {"3", "1234567,89", "3703703,67", "0,00", "0,00"}},
        Zahlenfall{"GrosserBetragGeteilt", {"7", "0,00", "16777217,01", "0,00", "0,00"}, 2,
                   {"7", "2396745,29", "16777217,01", "0,00", "0,00"}},
        Zahlenfall{"GrosseGewichte", {"3", "0,00", "0,00", "0,00", "9999999,99"}, 4,
                   {"3", "0,00", "0,00", "3333333,33", "9999999,99"}},
        // Half a cent is rounded away from zero (1,15 / 2 = 0,575), also below zero.
        Zahlenfall{"HalbVonNullWeg", {"2", "0,00", "1,15", "0,00", "0,00"}, 2, {"2", "0,58", "1,15", "0,00", "0,00"}},
        Zahlenfall{"HalbVonNullWegNegativ", {"2", "0,00", "-1,15", "0,00", "0,00"}, 2,
                   {"2", "-0,58", "-1,15", "0,00", "0,00"}},
        Zahlenfall{"DreiNachkommastellenGerundet", {"2", "0,125", "0,00", "0,00", "0,00"}, 1,
                   {"2", "0,13", "0,26", "0,00", "0,00"}},
        // A typed box stays: the rule writes the box of the relation the farmer left to it.
        Zahlenfall{"GetippterBetragBleibtPreisFolgtAnzahl", {"4", "100,00", "100,00", "0,00", "0,00"}, 0,
                   {"4", "25,00", "100,00", "0,00", "0,00"}, {true, false, true, false, false}},
        Zahlenfall{"GetipptesGesamtgewichtBleibt", {"4", "0,00", "0,00", "30,00", "30,00"}, 0,
                   {"4", "0,00", "0,00", "7,50", "30,00"}, {true, false, false, false, true}},
        Zahlenfall{"PreisUndBetragGetipptGebenAnzahl", {"1", "25", "100,00", "2,00", "2,00"}, 1,
                   {"4", "25,00", "100,00", "2,00", "8,00"}, {false, true, true, false, false}},
        Zahlenfall{"KeineGanzeAnzahlLaesstAlles", {"1", "30", "100,00", "0,00", "0,00"}, 1,
                   {"1", "30,00", "100,00", "0,00", "0,00"}, {false, true, true, false, false}},
        // A count written from the money only within the box's 1 to 999.
        Zahlenfall{"AnzahlAusDemBetragBis999", {"1", "0,01", "9,99", "0,00", "0,00"}, 2,
                   {"999", "0,01", "9,99", "0,00", "0,00"}, {false, true, true, false, false}},
        Zahlenfall{"AnzahlUeber999WirdNichtGeschrieben", {"1", "0,01", "1000", "0,00", "0,00"}, 2,
                   {"1", "0,01", "1000,00", "0,00", "0,00"}, {false, true, true, false, false}},
        Zahlenfall{"AllesGetipptRegelWieImmer", {"4", "30,00", "100", "0,00", "0,00"}, 2,
                   {"4", "25,00", "100,00", "0,00", "0,00"}, {true, true, true, false, false}}),
    [](const ::testing::TestParamInfo<Zahlenfall>& i) { return std::string(i.param.name); });

// --- Questions and booking -------------------------------------------------------------------------

class Ferkelverkauf : public test::Testdatenbank {
 protected:
  Ferkelverkaufsdaten verkauf(int n = 2) {
    Ferkelverkaufsdaten d;
    d.datum = "03.04.2024";
    d.anzahl = n;
    d.preis = 45.5;
    d.einnahmen = 91;
    d.gewicht = 8.25;
    d.gesamtgewicht = 16.5;
    d.kunde = "Schulte";
    d.kommentar = "Läufer";
    return d;
  }
};

TEST_F(Ferkelverkauf, SammelfrageMitZweitemAbsatz) {
  EXPECT_EQ(ferkelverkaufsammelfrage(3),
            "Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 3 Schweinen vorgenommen werden?\r\n\r\n"
            "Bei Sammelbuchungen wird nicht geprüft, ob die ausgewählten Schwein auch so viele Ferkel säugen, wie zum "
            "Verkauf angeboten wurden!");
}

TEST_F(Ferkelverkauf, FragenNurBeiEinerMarkiertenSau) {
  const qint64 sau = tier("4711");  // no litter: any sale drives the balance below 0
  {
    Skriptdialoge s;  // a batch over two sows asks neither question
    EXPECT_TRUE(ferkelverkaufvorbuchen(db(), 2, 3, Ferkelabgang::Belassen, sau, "4711", 5, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;  // No at the keep warning: the balance is not asked
    s.frage(ferkelbehaltenfrage(), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(db(), 1, 1, Ferkelabgang::Belassen, sau, "4711", 1, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    s.frage(ferkelbehaltenfrage(), true).frage(ferkelbilanzfrage("4711", -1), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(db(), 1, 1, Ferkelabgang::Belassen, sau, "4711", 1, 0));
    s.frage(ferkelbilanzfrage("4711", -2), true);
    EXPECT_TRUE(ferkelverkaufvorbuchen(db(), 1, 2, Ferkelabgang::Loeschen, sau, "4711", 2, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    // "Ändern" of a stored sale of 3 without changing the count: the balance stays as it was.
    db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Lebendig", 3}, {"Kennung", sau}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.04.2024"}, {"Anzahl_Verkauf", 3}, {"Kennung", sau}});
    Skriptdialoge s;
    EXPECT_TRUE(ferkelverkaufvorbuchen(db(), 1, 0, Ferkelabgang::Belassen, sau, "4711", 3, 3));
    s.frage(ferkelbilanzfrage("4711", -1), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(db(), 1, 0, Ferkelabgang::Belassen, sau, "4711", 4, 3));
    EXPECT_EQ(s.bericht(), "");
  }
}

TEST_F(Ferkelverkauf, NeueZeileMitEinkaufUndAusgabenNullGeaenderteBehaeltSie) {
  const Felder neu = ferkelverkaufsfelder(verkauf(), true);
  const Felder geaendert = ferkelverkaufsfelder(verkauf(), false);
  auto hat = [](const Felder& f, const QString& name) {
    return std::any_of(f.begin(), f.end(), [&](const auto& p) { return p.first == name; });
  };
  for (const char* feld : {"Anzahl_Einkauf", "Ausgaben"}) {
    EXPECT_TRUE(hat(neu, feld)) << feld;
    EXPECT_FALSE(hat(geaendert, feld)) << feld;
  }
  for (const Felder& f : {neu, geaendert}) {
    EXPECT_FALSE(hat(f, "Muttersau"));  // written per sow with the record, never changed
    EXPECT_FALSE(hat(f, "Kennung"));
    EXPECT_TRUE(hat(f, "Anzahl_Verkauf"));
  }
}

}  // namespace
