/*
 * Checks statussetzen, which gives each animal in Sauen its Status code and returns how many rows
 * it changed. The code comes from the animal's latest service, farrowing and weaning dates, its
 * pregnancy checks in Trächtigkeit, its Art, its departure date and its Statusabfrage field. A
 * table-driven suite inserts one animal per Statusfall, books its checks, runs the pass and
 * compares the code. Further tests cover the changed-row count, an empty departure text, a table
 * larger than one statement binds, and a refused write that must leave every code as it was.
 */
#include <gtest/gtest.h>

#include "movements/statussetzen.h"
#include "common/testdatenbank.h"

using namespace ebrix;

namespace {

// One animal and the code it must end with. An empty string leaves its field empty, and abgang and
// statusabfrage default to empty so that most rows need not name them.
struct Statusfall {
  const char* name;
  const char* art;
  const char* belegung;
  const char* ferkelung;
  const char* absetzung;
  std::vector<std::pair<const char*, const char*>> pruefungen;  // date, "J"/"N", in booking order
  const char* erwartet;
  const char* abgang = "";
  const char* statusabfrage = "";
};

// gtest prints a failing parameter through this overload, so a failure shows the case's name
// instead of the struct's bytes.
void PrintTo(const Statusfall& f, std::ostream* os) { *os << f.name; }

// The rows pin the rules. A check counts only when it is dated after the service, so
// PruefungAmBelegtag stays B. The newest check date wins whatever the booking order, on one day
// the last booked check wins, and an empty result counts as pregnant. A farrowing after the
// service gives S until a weaning after the service gives G, and a later service starts again at
// B. Only Art exactly "Sau", in stock and not marked N gets a code at all.
const Statusfall statusfaelle[] = {
    {"NurBelegt", "Sau", "10.03.2024", "", "", {}, "B"},
    {"Tragend", "Sau", "10.03.2024", "", "", {{"01.04.2024", "J"}}, "B_T"},
    {"NichtTragend", "Sau", "10.03.2024", "", "", {{"01.04.2024", "N"}}, "B_NTG"},
    {"PruefungAmBelegtag", "Sau", "10.03.2024", "", "", {{"10.03.2024", "N"}}, "B"},
    {"PruefungVorDerBelegung", "Sau", "10.03.2024", "", "", {{"01.02.2024", "J"}}, "B"},
    {"NeuestePruefungZaehlt", "Sau", "10.03.2024", "", "", {{"01.04.2024", "N"}, {"20.04.2024", "J"}}, "B_T"},
    {"NeuestePruefungAuchWennZuerstGebucht", "Sau", "10.03.2024", "", "", {{"20.04.2024", "N"}, {"01.04.2024", "J"}}, "B_NTG"},
    {"LeeresPruefergebnisGiltAlsTragend", "Sau", "10.03.2024", "", "", {{"01.04.2024", ""}}, "B_T"},
    {"GleicherPruefTagZuletztGebuchtZaehlt", "Sau", "10.03.2024", "", "", {{"01.04.2024", "J"}, {"01.04.2024", "N"}}, "B_NTG"},
    {"Guest", "Sau", "20.01.2024", "01.05.2024", "29.05.2024", {}, "G"},
    {"AbgesetztOhneBelegung", "Sau", "", "01.05.2024", "29.05.2024", {}, ""},
    {"Saeugend", "Sau", "10.01.2024", "01.05.2024", "", {}, "S"},
    {"WiederBelegtNachAbsetzung", "Sau", "20.06.2024", "01.05.2024", "29.05.2024", {}, "B"},
    {"WiederBelegtUndGeprueft", "Sau", "20.06.2024", "01.05.2024", "29.05.2024", {{"15.07.2024", "J"}}, "B_T"},
    {"AlteNegativePruefungZaehltNicht", "Sau", "20.06.2024", "01.05.2024", "29.05.2024", {{"01.02.2024", "N"}}, "B"},
    {"WidersinnigeDatenGuestStattBelegt", "Sau", "01.02.2024", "01.01.2024", "10.02.2024", {}, "G"},
    {"BelegungAmFerkeltag", "Sau", "01.05.2024", "01.05.2024", "", {}, ""},
    {"KeineDaten", "Sau", "", "", "", {}, ""},
    {"Eber", "Eber", "10.03.2024", "", "", {{"01.04.2024", "J"}}, ""},
    {"Masttier", "Mast", "10.01.2024", "01.05.2024", "", {}, ""},
    {"Ferkel", "Ferkel", "", "", "", {}, ""},
    {"KleingeschriebeneSau", "sau", "10.03.2024", "", "", {}, ""},
    {"AbgegangeneSau", "Sau", "10.01.2024", "01.05.2024", "", {}, "", "01.06.2024"},
    {"SauOhneStatusabfrage", "Sau", "10.03.2024", "", "", {{"01.04.2024", "J"}}, "", "", "N"},
};

// Animals given by their fields alone.
struct Statusdatenbank : test::Testdatenbank {
  qint64 tier(const Felder& felder) { return db().einfuegen("Sauen", felder); }
};

struct Statusregel : Statusdatenbank, ::testing::WithParamInterface<Statusfall> {};

TEST_P(Statusregel, CodeAusDenLetztenDaten) {
  const Statusfall& f = GetParam();
  // Status starts as "XX", which no case expects, so every expected value, the empty one included,
  // must really have been written by the pass.
  const qint64 id = tier({{"Art", f.art},
                          {"Nummer", "1"},
                          {"L_Belegung", f.belegung},
                          {"L_Ferkelung", f.ferkelung},
                          {"L_Absetzung", f.absetzung},
                          {"Abgangsdatum", f.abgang},
                          {"Statusabfrage", f.statusabfrage},
                          {"Status", "XX"}});
  // Checks are booked in the listed order; the same-day case and the booking-order case depend on
  // it.
  for (const auto& [datum, ergebnis] : f.pruefungen) pruefung(id, datum, ergebnis);
  // a check of another sow never counts
  pruefung(id + 1, "05.05.2024", "N");
  // No animal is inserted with id + 1. Its N check on 05.05.2024 lies after the 10.03.2024
  // service, so if it counted, NurBelegt would turn from B into B_NTG.
  statussetzen(db());
  EXPECT_EQ(status(id), QString(f.erwartet));
}

// Names each instance after Statusfall::name. The names must stay unique and use only letters,
// digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Faelle, Statusregel, ::testing::ValuesIn(statusfaelle),
                         [](const ::testing::TestParamInfo<Statusfall>& i) { return std::string(i.param.name); });

using Statuslauf = Statusdatenbank;

// With no rows nothing can change, so the count is 0.
TEST_F(Statuslauf, LeereTabelleSchreibtNichts) { EXPECT_EQ(statussetzen(db()), 0); }

TEST_F(Statuslauf, SchreibtNurGeaenderteZeilen) {
  const qint64 belegt = tier({{"Art", "Sau"}, {"L_Belegung", "10.03.2024"}, {"Status", "B"}});
  const qint64 saeugend = tier({{"Art", "Sau"}, {"L_Belegung", "10.01.2024"}, {"L_Ferkelung", "01.05.2024"}, {"Status", "B"}});
  const qint64 eberAlt = tier({{"Art", "Eber"}, {"Status", "S"}});
  const qint64 ferkelNull = tier({{"Art", "Ferkel"}});
  const qint64 ferkel = tier({{"Art", "Ferkel"}, {"Status", ""}});
  const qint64 ohneArt = tier({{"Status", "G"}});
  const qint64 klein = tier({{"Art", "sau"}, {"L_Belegung", "10.03.2024"}, {"Status", "B"}});
  // Five rows change: saeugend B to S, eberAlt S to empty, ferkelNull NULL to empty, ohneArt G to
  // empty and klein B to empty. belegt already holds B and ferkel already holds the empty text, so
  // they are not counted. A NULL Status therefore counts as different from an empty one, and an
  // equal code is not rewritten.
  EXPECT_EQ(statussetzen(db()), 5);  // saeugend, eberAlt, ferkelNull, ohneArt, klein
  EXPECT_EQ(status(belegt), "B");
  EXPECT_EQ(status(saeugend), "S");
  EXPECT_EQ(status(eberAlt), "");
  EXPECT_EQ(status(ferkelNull), "");
  EXPECT_EQ(status(ferkel), "");
  EXPECT_EQ(status(ohneArt), "");
  EXPECT_EQ(status(klein), "");
  // A second pass over unchanged data writes nothing.
  EXPECT_EQ(statussetzen(db()), 0);
  // a new farrowing date changes one row
  db().aendern("Sauen", belegt, {{"L_Ferkelung", "01.07.2024"}});
  // The farrowing on 01.07.2024 lies after the 10.03.2024 service, so belegt turns from B into S;
  // it is the only change of this pass.
  EXPECT_EQ(statussetzen(db()), 1);
  EXPECT_EQ(status(belegt), "S");
}

// An imported or elsewhere edited file holds an empty text where no departure date is: such a sow
// is in stock, and her pregnancy checks count.
TEST_F(Statuslauf, LeeresAbgangsdatumIstKeinAbgang) {
  const qint64 id = tier({{"Art", "Sau"}, {"L_Belegung", "10.03.2024"}});
  pruefung(id, "01.04.2024", "J");
  // The empty text is set by SQL rather than through einfuegen. The assert below makes sure the
  // column holds '' and not NULL, which is the case under test.
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {id});
  ASSERT_EQ(db().wert("select count(*) from Sauen where Abgangsdatum = ''").toInt(), 1);
  statussetzen(db());
  EXPECT_EQ(status(id), "B_T");
}

TEST_F(Statuslauf, VieleZeilenInBloecken) {
  // more rows of one code than one statement binds
  Transaktion t(db());
  // All inserts run inside one Transaktion, which bestaetigen commits before the pass.
  for (int i = 0; i < 1000; ++i) tier({{"Art", "Sau"}, {"L_Belegung", "10.03.2024"}});
  t.bestaetigen();
  // All 1000 served sows get B. The count of rows holding B proves that every one was written,
  // although the rows go through more than one statement.
  EXPECT_EQ(statussetzen(db()), 1000);
  EXPECT_EQ(db().wert("select count(*) from Sauen where Status = 'B'").toInt(), 1000);
}

TEST_F(Statuslauf, FehlerLaesstAlleCodesUnveraendert) {
  const qint64 a = tier({{"Art", "Sau"}, {"L_Belegung", "10.03.2024"}, {"Status", ""}});
  // b has a farrowing but no service, so its code is S. The trigger aborts exactly that write, so
  // a B already written for a must be undone as well.
  const qint64 b = tier({{"Art", "Sau"}, {"L_Ferkelung", "10.03.2024"}, {"Status", ""}});
  // a trigger refuses the second write: nothing of the run may stay
  db().ausfuehren("create temp trigger sperre before update of Status on Sauen when new.Status = 'S' "
                "begin select raise(abort, 'gesperrt'); end");
  EXPECT_THROW(statussetzen(db()), DatenbankFehler);
  EXPECT_EQ(status(a), "");
  EXPECT_EQ(status(b), "");
  // Depth 0 shows that the pass closed its own transaction when the error was thrown.
  EXPECT_EQ(db().transaktionstiefe(), 0);
}

}  // namespace
