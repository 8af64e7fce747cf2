// Farrowing: the count rule, the checks, the litter record and the renumbering of the litters.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/ferkelung.h"
#include "movements/regelwahl.h"

using namespace ebrix;

namespace {

// --- Count rule ------------------------------------------------------------------------------------

struct Zahlenfall {
  const char* name;
  // Counts in the order total, live, dead, as typed text.
  Ferkelzahlen vorher;
  int box;          // the box left (or stepped, with schritt)
  int schritt;      // 0: left, +1/-1: arrow
  Ferkelzahlen nachher;
  Ferkelgetippt getippt{};  // the boxes the farmer typed; none as the rule stands alone
};

void PrintTo(const Zahlenfall& f, std::ostream* os) { *os << f.name; }

// No database is needed here: the count rules work only on the three texts.
class Ferkelzahlregel : public ::testing::TestWithParam<Zahlenfall> {};

// Step 0 applies the rule for the box that was left; a step of ±1 applies the arrow on that box.
TEST_P(Ferkelzahlregel, HaeltZahlenStimmig) {
  Zahlenfall f = GetParam();
  Ferkelzahlen z = f.vorher;
  if (f.schritt == 0)
    ferkelzahlenabgleichen(z, f.box, f.getippt);
  else
    ferkelzahlverstellen(z, f.box, f.schritt, f.getippt);
  EXPECT_EQ(z.gesamt, f.nachher.gesamt);
  EXPECT_EQ(z.lebend, f.nachher.lebend);
  EXPECT_EQ(z.tot, f.nachher.tot);
}

// Worked cases: a total of 12 with 2 dead gives 10 live. A total of 0 or empty becomes 1, and then
// live becomes 1 - 0 = 1. 7 dead over a total of 5 gives 0 live rather than -2. Live never drops
// below 1 by arrow, and the total never rises above 99. An arrow up on the dead count takes the
// piglet from the live count (10 → 9) and leaves the total unchanged.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Ferkelzahlregel,
    ::testing::Values(
        Zahlenfall{"GesamtMitTotenGibtLebende", {"12", "1", "2"}, 0, 0, {"12", "10", "2"}},
        Zahlenfall{"MehrToteSenkenLebendeGesamtBleibt", {"12", "10", "3"}, 2, 0, {"12", "9", "3"}},
        Zahlenfall{"LebendePlusToteGibtGesamt", {"1", "8", "3"}, 1, 0, {"11", "8", "3"}},
        Zahlenfall{"GesamtNullWirdEins", {"0", "5", "0"}, 0, 0, {"1", "1", "0"}},
        Zahlenfall{"GesamtLeerWirdEins", {"", "5", "0"}, 0, 0, {"1", "1", "0"}},
        Zahlenfall{"ToteUeberGesamtGibtNullLebende", {"5", "5", "7"}, 2, 0, {"5", "0", "7"}},
        Zahlenfall{"PfeilRunterBeiEinemLebendenBleibtEins", {"4", "1", "3"}, 1, -1, {"4", "1", "3"}},
        Zahlenfall{"PfeilHochAmGesamtHebtLebende", {"10", "8", "2"}, 0, +1, {"11", "9", "2"}},
        Zahlenfall{"PfeilAmGesamtStopptBei99", {"99", "97", "2"}, 0, +1, {"99", "97", "2"}},
        Zahlenfall{"PfeilRunterBeiNullTotenBleibtNull", {"10", "10", "0"}, 2, -1, {"10", "10", "0"}},
        Zahlenfall{"PfeilHochBeiTotenSenktLebende", {"10", "10", "0"}, 2, +1, {"10", "9", "1"}},
        // A typed box stays while the third is not typed: the third follows instead.
        Zahlenfall{"GetippteLebendeGebenDieTotenAusDemGesamt", {"14", "13", "0"}, 1, 0, {"14", "13", "1"},
                   {true, true, false}},
        Zahlenfall{"GetippteToteGebenDasGesamtAusDenLebenden", {"13", "13", "1"}, 2, 0, {"14", "13", "1"},
                   {false, true, true}},
        Zahlenfall{"GetipptesGesamtGibtDieToten", {"14", "13", "0"}, 0, 0, {"14", "13", "1"}, {true, true, false}},
        Zahlenfall{"ZuVieleLebendeGebenNullTote", {"12", "13", "2"}, 1, 0, {"12", "13", "0"}, {true, true, false}},
        Zahlenfall{"NichtGetipptesZielFolgtWieBisher", {"14", "13", "0"}, 1, 0, {"13", "13", "0"},
                   {false, true, false}},
        // All three typed: no rule writes any of them, counts that disagree stay for the check at OK.
        Zahlenfall{"AlleGetipptLebendeBleiben", {"14", "12", "1"}, 1, 0, {"14", "12", "1"}, {true, true, true}},
        Zahlenfall{"AlleGetipptToteBleiben", {"14", "13", "3"}, 2, 0, {"14", "13", "3"}, {true, true, true}},
        Zahlenfall{"AlleGetipptGesamtKorrigiertBleibt", {"15", "13", "1"}, 0, 0, {"15", "13", "1"},
                   {true, true, true}},
        Zahlenfall{"AlleGetipptGesamtNullWirdDochEins", {"0", "13", "1"}, 0, 0, {"1", "13", "1"}, {true, true, true}},
        Zahlenfall{"PfeilAmLebendNachGetipptemGesamtUndToten", {"12", "9", "3"}, 1, +1, {"12", "10", "3"},
                   {true, true, true}}),
    [](const ::testing::TestParamInfo<Zahlenfall>& i) { return std::string(i.param.name); });

// The box a rule of a relation writes: its own target unless typed, then the next one left to the
// rules; none when the farmer typed them all.
TEST(Regelwahl, SchreibtNieEineGetippteBox) {
  // Each case lists which of the three boxes are typed and the box the rule may write.
  struct Fall {
    std::array<bool, 3> getippt;  // ziel 0, then the others 1 and 2 in the rule's order
    int ergebnis;
  };
  const Fall faelle[] = {{{false, false, false}, 0}, {{false, true, true}, 0}, {{true, false, false}, 1},
                         {{true, false, true}, 1},   {{true, true, false}, 2}, {{true, true, true}, keinebox}};
  // regelbox returns the target box when it is free, otherwise the first free box among the others
  // in their given order, otherwise keinebox. For example, with the target and box 1 typed, it
  // returns 2.
  for (const Fall& f : faelle)
    EXPECT_EQ(regelbox(0, {1, 2}, [&f](int i) { return !f.getippt[size_t(i)]; }), f.ergebnis)
        << f.getippt[0] << f.getippt[1] << f.getippt[2];
  // With no other boxes and a target that is not free, there is nowhere to write.
  EXPECT_EQ(regelbox(0, {}, [](int) { return false; }), keinebox);
}

// The date finding comes before the sum finding (5 + 7 ≠ 5). 31.02.2024 is not a real date, so it
// counts as a missing date.
TEST(Ferkelungspruefung, DatumUndSummeInEinerMeldungDatumZuerst) {
  Ferkelungseingabe e;
  e.datum = "";
  e.zahlen = {"5", "5", "7"};
  EXPECT_EQ(ferkelungbefunde(e),
            (QStringList{"...das Datum muß eingegeben werden!",
                         "...die Summe der lebendig und toten Ferkel gleich sein muß wie die Gesamtzahl."}));
  e.datum = "01.03.2024";
  e.zahlen = {"12", "10", "2"};
  EXPECT_TRUE(ferkelungbefunde(e).isEmpty());
  e.datum = "31.02.2024";
  EXPECT_EQ(ferkelungbefunde(e), QStringList{"...das Datum muß eingegeben werden!"});
}

TEST(Feldtext, KuerztVorDemTrimmen) {
  // The text is cut to 20 characters before it is trimmed. " O'Brien und noch vi" keeps its
  // leading space through the cut, so 19 characters remain after trimming. The apostrophe becomes
  // a backtick.
  EXPECT_EQ(feldtext(" O'Brien und noch viel mehr Text", 20), "O`Brien und noch vi");
}

// --- Booking ---------------------------------------------------------------------------------------

class Ferkelungsbuchung : public test::Testdatenbank {
 protected:
  // Lists each litter of the sow as "date number/number-in-year", joined into one string for
  // comparison.
  QString wuerfe(qint64 sau) {
    QStringList l;
    Abfrage a = db().abfrage("select Datum, LNr, LNrJahr from Ferkelung where Kennung = ? order by Datum", {sau});
    while (a.naechste()) l << a.text("Datum") + " " + a.text("LNr") + "/" + a.text("LNrJahr");
    return l.join(", ");
  }
  // A litter whose counts agree (12 = 10 + 2), with a weight and a cost typed with a decimal
  // comma.
  Ferkelungseingabe wurf(const QString& datum) {
    Ferkelungseingabe e;
    e.datum = datum;
    e.zahlen = {"12", "10", "2"};
    e.gewicht = "1,45";
    e.kosten = "12,50";
    e.kommentar = "leicht";
    e.bemerkung = "Amme nötig";
    return e;
  }
};

// The second number counts litters within the calendar year: 2023 has its first and second litter
// here. Once a litter dated 20.12.2022 is added, the running numbers become 1, 2, 3 by date, while
// the 2023 litters keep 1 and 2 within their year.
TEST_F(Ferkelungsbuchung, SchreibtDenWurfUndNummeriertDieWuerfeNeu) {
  const qint64 sau = tier("412");
  bewegungbuchen(db(), ferkelungbuchung(wurf("10.05.2023"), {sau}));
  bewegungbuchen(db(), ferkelungbuchung(wurf("01.11.2023"), {sau}));
  EXPECT_EQ(wuerfe(sau), "10.05.2023 1/1, 01.11.2023 2/2");
  // A litter entered later with an earlier date takes the first number; the others move up.
  const Buchungsergebnis r = bewegungbuchen(db(), ferkelungbuchung(wurf("20.12.2022"), {sau}));
  ASSERT_EQ(r.satzids.size(), 1);
  EXPECT_EQ(wuerfe(sau), "20.12.2022 1/1, 10.05.2023 2/1, 01.11.2023 3/2");

  Abfrage a = db().abfrage("select * from Ferkelung where ID = ?", {r.satzids[0]});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.zahl("Ferkel_Gesamt"), 12);
  EXPECT_EQ(a.zahl("Ferkel_Lebendig"), 10);
  EXPECT_EQ(a.zahl("Ferkel_Tot"), 2);
  EXPECT_NEAR(a.dezimal("Stück_Gewicht_kg"), 1.45, 1e-6);
  EXPECT_DOUBLE_EQ(a.dezimal("Kosten"), 12.5);
  EXPECT_EQ(a.text("Kommentar"), "leicht");
  EXPECT_EQ(a.zahl("Kennung"), sau);
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Bemerkung where Inhalt = 'Amme nötig'").toInt(), 1);
}

// Moving the first litter to 01.02.2024 puts it after the 01.11.2023 litter. Both litters are
// renumbered, and each is the first of its year.
TEST_F(Ferkelungsbuchung, AenderungDesDatumsNummeriertUm) {
  const qint64 sau = tier("412");
  const qint64 erster = bewegungbuchen(db(), ferkelungbuchung(wurf("10.05.2023"), {sau})).satzids[0];
  bewegungbuchen(db(), ferkelungbuchung(wurf("01.11.2023"), {sau}));
  bewegungbuchen(db(), ferkelungbuchung(wurf("01.02.2024"), {sau}, erster));
  EXPECT_EQ(wuerfe(sau), "01.11.2023 1/1, 01.02.2024 2/1");
}

// Booking one litter for two sows gives each sow its own numbering. Sow a's earlier-dated new
// litter takes number 1 before the March litter.
TEST_F(Ferkelungsbuchung, MehrereSauenJedeMitEigenerNummerierung) {
  const qint64 a = tier("1"), b = tier("2");
  bewegungbuchen(db(), ferkelungbuchung(wurf("01.03.2024"), {a}));
  bewegungbuchen(db(), ferkelungbuchung(wurf("01.01.2024"), {a, b}));
  EXPECT_EQ(wuerfe(a), "01.01.2024 1/1, 01.03.2024 2/2");
  EXPECT_EQ(wuerfe(b), "01.01.2024 1/1");
}

}  // namespace
