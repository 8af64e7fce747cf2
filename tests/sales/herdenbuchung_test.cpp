// The herd piglet bookings without windows: the count/amount/weight rules (in fixed point),
// every check message, the mother sow and her balance, the piglet animals created by a purchase,
// the disposal of the sold or lost ones, the list's delete and copy, and the faults mended.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "sales/herdenbuchung.h"

// gtest prints QString values in failure messages through this overload, in quotes, rather than as
// raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// Every refusal of a herd booking begins with this text. The tests add each reason and its own
// "\r\n" after it, as in lead + reason + "\r\n".
const QString lead = "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n";

// Builds the question that is asked when a booking would bring a sow's piglet balance below 0. The
// balance is live births minus losses minus sales. b is the balance after the booking, for example
// -1. Each test scripts a yes or a no as the answer.
QString bilanzfrage(const QString& nummer, int b) {
  return "Lt. den aktuellen Dateneingaben ist die Summe der Ferkel (Lebendzugang - Verluste - Verkauf) bei der Sau " +
         nummer + " auf " + QString::number(b) + " (also unter 0).\r\n\r\nSoll die Buchung trotzdem gespeichert werden?";
}

// ---------------------------------------------------------------- count, amount and weight rules

struct Abgleichfall {
  // Names the case in gtest output and in the generated test name.
  const char* name;
  // The seven box texts before the rule runs. They are indexed tz0 purchase, tz1 sale, tz2 price,
  // tz3 takings, tz4 expenses, tz5 weight per piece and tz6 total weight.
  Verkaufsboxen vorher;
  // The index of the box the farmer has just left. The rules run from this box.
  int box;
  // The seven box texts expected afterwards, always with two decimals in the money and weight
  // boxes.
  Verkaufsboxen nachher;
  // One flag per box, in the same order as the boxes. Left all false, the case tests the rules
  // with no box protected.
  Verkaufsboxengetippt getippt{};  // the boxes the farmer typed
};
void PrintTo(const Abgleichfall& f, std::ostream* os) { *os << f.name; }

// Each Abgleichfall runs as one named test, with no database and no window.
class Abgleich : public ::testing::TestWithParam<Abgleichfall> {};

TEST_P(Abgleich, BoxesFollowTheRules) {
  // The rule edits the boxes in place, so it gets a copy and the parameter stays unchanged for the
  // comparison.
  Verkaufsboxen tz = GetParam().vorher;
  verkaufsboxenabgleichen(tz, GetParam().box, GetParam().getippt);
  // All seven boxes are compared one by one, so a failure names the box index instead of failing
  // on the whole array.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tz[size_t(i)], GetParam().nachher[size_t(i)]) << "tz(" << i << ")";
}

// Worked cases. A price of 12,5 with a sale count of 3 gives takings of 37,50. Takings of 100 over
// 3 give a price of 33,33. In PurchaseClearsSale, leaving purchase 4 clears the sale count and its
// takings, then gives expenses of 4 x 2,00 = 8,00 and a total of 4 x 1,50 = 6,00. 0,04 / 8 = 0,005
// rounds to 0,01. 999 x 99999,99 = 99899990,01 keeps its cent, which checks the fixed point
// arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Herdenverkauf, Abgleich,
    ::testing::Values(
        Abgleichfall{"PriceGivesTakings",
                     {"0", "3", "12,5", "0,00", "0,00", "0,00", "0,00"}, 2,
                     {"0", "3", "12,50", "37,50", "0,00", "0,00", "0,00"}},
        Abgleichfall{"TakingsGivePriceAndStay",
                     {"0", "3", "0,00", "100", "0,00", "0,00", "0,00"}, 3,
                     {"0", "3", "33,33", "100,00", "0,00", "0,00", "0,00"}},
        Abgleichfall{"ExpensesGivePrice",
                     {"4", "0", "0,00", "0,00", "100", "0,00", "0,00"}, 4,
                     {"4", "0", "25,00", "0,00", "100,00", "0,00", "0,00"}},
        Abgleichfall{"ZeroTakingsLeavePrice",
                     {"0", "3", "7,00", "0", "0,00", "0,00", "0,00"}, 3,
                     {"0", "3", "7,00", "0,00", "0,00", "0,00", "0,00"}},
        Abgleichfall{"TotalWeightWithoutCountLeavesPiece",
                     {"0", "0", "0,00", "0,00", "0,00", "2,00", "30"}, 6,
                     {"0", "0", "0,00", "0,00", "0,00", "2,00", "30,00"}},
        Abgleichfall{"PieceWeightWithoutCountGivesZeroTotal",
                     {"0", "0", "0,00", "0,00", "0,00", "8", "5,00"}, 5,
                     {"0", "0", "0,00", "0,00", "0,00", "8,00", "0,00"}},
        Abgleichfall{"TotalWeightGivesPiece",
                     {"0", "4", "0,00", "0,00", "0,00", "0,00", "30"}, 6,
                     {"0", "4", "0,00", "0,00", "0,00", "7,50", "30,00"}},
        Abgleichfall{"PurchaseClearsSale",
                     {"4", "3", "2,00", "6,00", "0,00", "1,50", "4,50"}, 0,
                     {"4", "0", "2,00", "0,00", "8,00", "1,50", "6,00"}},
        Abgleichfall{"SaleClearsPurchase",
                     {"4", "2", "2,00", "0,00", "8,00", "1,00", "4,00"}, 1,
                     {"0", "2", "2,00", "4,00", "0,00", "1,00", "2,00"}},
        Abgleichfall{"QuotientRoundsHalfAwayFromZero",
                     {"0", "8", "0,00", "0,04", "0,00", "0,00", "0,00"}, 3,
                     {"0", "8", "0,01", "0,04", "0,00", "0,00", "0,00"}},
        Abgleichfall{"LargeAmountKeepsItsCents",
                     {"0", "999", "99999,99", "0,00", "0,00", "0,00", "0,00"}, 2,
                     {"0", "999", "99999,99", "99899990,01", "0,00", "0,00", "0,00"}},
        // A typed box stays: the rule writes the box of the relation the farmer left to it.
        Abgleichfall{"TypedTakingsStayAndGivePrice",
                     {"0", "4", "0,00", "100,00", "0,00", "0,00", "0,00"}, 1,
                     {"0", "4", "25,00", "100,00", "0,00", "0,00", "0,00"},
                     {false, true, false, true, false, false, false}},
        Abgleichfall{"TypedTotalWeightStaysAndGivesPiece",
                     {"0", "4", "0,00", "0,00", "0,00", "0,00", "30,00"}, 1,
                     {"0", "4", "0,00", "0,00", "0,00", "7,50", "30,00"},
                     {false, true, false, false, false, false, true}},
        Abgleichfall{"TypedPriceAndTakingsGiveSaleCount",
                     {"0", "0", "25,00", "100", "0,00", "0,00", "0,00"}, 3,
                     {"0", "4", "25,00", "100,00", "0,00", "0,00", "0,00"},
                     {false, false, true, true, false, false, false}},
        // A count changes: the amount typed for the count in use gives the price (0 too), and the
        // amount of the other kind follows its count, 0, even typed: a row is a purchase or a sale.
        Abgleichfall{"ExpensesOfASaleGiveNoPriceAndFollowTheirCount",
                     {"0", "8", "14,29", "100,00", "5,00", "0,00", "0,00"}, 1,
                     {"0", "8", "14,29", "114,32", "0,00", "0,00", "0,00"},
                     {false, true, false, false, true, false, false}},
        Abgleichfall{"ExpensesOfAPurchaseTypedAsZeroGiveThePrice",
                     {"1", "0", "14,29", "0,00", "0,00", "0,00", "0,00"}, 0,
                     {"1", "0", "0,00", "0,00", "0,00", "0,00", "0,00"},
                     {true, false, false, false, true, false, false}},
        Abgleichfall{"TakingsOfAPurchaseGiveNoPriceAndFollowTheirCount",
                     {"3", "0", "20,00", "45,00", "60,00", "0,00", "0,00"}, 0,
                     {"3", "0", "20,00", "0,00", "60,00", "0,00", "0,00"},
                     {true, false, false, true, false, false, false}},
        Abgleichfall{"ThePriceLeftClearsTheAmountOfTheOtherKind",
                     {"0", "2", "10", "0,00", "7,00", "0,00", "0,00"}, 2,
                     {"0", "2", "10,00", "20,00", "0,00", "0,00", "0,00"},
                     {false, true, true, false, true, false, false}},
        Abgleichfall{"PurchaseCountIsNeverComputed",
                     {"0", "0", "20,00", "0,00", "60", "0,00", "0,00"}, 4,
                     {"0", "0", "20,00", "0,00", "60,00", "0,00", "0,00"},
                     {false, false, true, false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- checks

Ferkelverkaufseingabe eingabe(const QString& einkauf, const QString& verkauf) {
  // Builds a herd sale entry that passes the checks except for what the caller sets. The date is
  // fixed and every money and weight box reads "0,00". The pen, customer, mother sow and other
  // fields keep their defaults.
  Ferkelverkaufseingabe e;
  e.datum = "15.06.2024";
  e.tz = {einkauf, verkauf, "0,00", "0,00", "0,00", "0,00", "0,00"};
  return e;
}

// ferkelverkaufpruefen returns every reason at once, in a fixed order. The invalid 31.02 comes
// before the missing count.
TEST(Herdenpruefung, ReasonsComeInTheirOrder) {
  Ferkelverkaufseingabe e = eingabe("0", "0");
  e.datum = "31.02.2024";
  EXPECT_EQ(ferkelverkaufpruefen(e), QStringList({"...das Buchungsdatum nicht korrekt ist.",
                                                  "...Anzahl (Einkauf oder Verkauf) fehlt."}));
  // A purchase of 4 with a sale of 2, takings together with expenses, and a purchase with a mother
  // sow: the three faults give three reasons, in this order.
  e = eingabe("4", "2");
  e.tz[3] = "1,00";
  e.tz[4] = "2,00";
  e.muttersau = "S1";
  EXPECT_EQ(ferkelverkaufpruefen(e), QStringList({"...nicht Einkauf und Verkauf zugleich gebucht werden können.",
                                                  "...nicht Einnahmen und Ausgaben gebucht werden können.",
                                                  "...ein Einkauf keiner Muttersau zugeordnet werden darf."}));
  // A plain sale of 2 with nothing else set gives an empty list. An empty list is what lets a save
  // go ahead.
  EXPECT_TRUE(ferkelverkaufpruefen(eingabe("0", "2")).isEmpty());
  // The fields are date, count, cost, reason, mother sow, one further text and the remark. The
  // short date 1.2.2024 is accepted, so only the zero count is reported.
  Ferkelverlusteingabe v{"1.2.2024", "0", "0,00", "", "", "", ""};
  EXPECT_EQ(ferkelverlustpruefen(v), QStringList({"...die Anzahl Verluste fehlt."}));
  // With both date and count wrong, the date reason comes first.
  v.datum = "xx";
  EXPECT_EQ(ferkelverlustpruefen(v).first(), "...das Buchungsdatum nicht korrekt ist.");
}

// ---------------------------------------------------------------- saving

class Herdenbuchung : public test::Testdatenbank {
 protected:
  // Creates a sow with a farrowing of lebend live piglets, and optionally one loss row and one
  // sale row. The ID of the sale row goes into verkaufszeile, so later tests can change that row
  // through v.id.
  qint64 sau(const QString& nummer, int lebend, int verluste = 0, int verkauft = 0) {
    const qint64 id = tier(nummer);
    db().einfuegen("Ferkelung", {{"Datum", "01.01.2024"}, {"Ferkel_Lebendig", lebend}, {"Kennung", id}});
    if (verluste) db().einfuegen("Verluste", {{"Datum", "02.01.2024"}, {"Anzahl_Ferkel", verluste}, {"Kennung", id}});
    if (verkauft)
      verkaufszeile = db().einfuegen(
          "Ferkelverkauf",
          {{"Datum", "03.01.2024"}, {"Anzahl_Verkauf", verkauft}, {"Muttersau", nummer}, {"Kennung", id}});
    return id;
  }
  // A piglet animal in pen F1, to be marked for disposal.
  qint64 ferkel(const QString& nummer) { return tier(nummer, "Ferkel", {{"Stallnr", "F1"}}); }
  // Reads the first column of the first row as an integer. It serves both counts and single IDs.
  qint64 anzahl(const QString& sql) { return db().wert(sql).toLongLong(); }
  qint64 verkaufszeile = 0;
};

TEST_F(Herdenbuchung, PurchaseIntoAPenRegistersEachPigletOnce) {
  // An existing animal A1-1 in the pen, so the new piglet numbers continue from A1-2 rather than
  // starting at A1-1.
  tier("A1-1", "Mast");
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("3", "0");
  v.eingabe.tz[5] = "7,25";
  v.eingabe.tz[4] = "150,00";
  v.eingabe.kunde = "Hof Meier";
  v.eingabe.stall = "A1";
  // listeneuladen counts the list reloads that a save triggers. It is reset here, so the check
  // after the save expects exactly one.
  listeneuladen = 0;
  Skriptdialoge s;
  const Speicherergebnis r = ferkelverkaufspeichern(db(), v);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_TRUE(r.gespeichert());
  // Three piglets for a purchase count of 3. Each is numbered pen, dash, next free number.
  EXPECT_EQ(r.neueferkel, QStringList({"A1-2", "A1-3", "A1-4"}));
  EXPECT_EQ(listeneuladen, 1);
  // The customer and the pen were not in the master data before, so the save adds both.
  EXPECT_TRUE(r.kundeneu);
  EXPECT_TRUE(r.stallneu);
  Abfrage a = db().abfrage("select * from Sauen where Art = 'Ferkel' order by ID");
  int n = 0;
  while (a.naechste()) {
    ++n;
    EXPECT_EQ(a.text("Stallnr"), "A1");
    EXPECT_EQ(a.text("BoxDatum"), "15.06.2024");
    EXPECT_EQ(a.text("Zugangsdatum"), "15.06.2024");
    EXPECT_EQ(a.text("Zugangsgrund"), "Zukauf");
    EXPECT_EQ(a.text("Lieferant"), "Hof Meier");
    // The entry weight of each piglet comes from the weight per piece box tz5. The purchase price
    // is 0 because the price box stayed at "0,00".
    EXPECT_DOUBLE_EQ(a.dezimal("Zugangsgewicht_kg"), 7.25);
    EXPECT_EQ(a.dezimal("Einkaufspreis"), 0.0);
    EXPECT_EQ(a.text("Mechanische_Amme"), "N");
    EXPECT_TRUE(a.wert("Geburtsdatum").isNull());
    EXPECT_TRUE(a.wert("Abgangsdatum").isNull());
  }
  EXPECT_EQ(n, 3);
  // A purchase with no mother sow stores 0 as its sow ID.
  EXPECT_EQ(anzahl("select Kennung from Ferkelverkauf"), 0);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Stallnummer where Inhalt = 'A1'"), 1);

  // Changing the purchase (as "Ändern" and stepping save it) creates no piglet again.
  v.id = r.id;
  v.eingabe.tz[4] = "160,00";
  ASSERT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 3);
  EXPECT_DOUBLE_EQ(db().wert("select Ausgaben from Ferkelverkauf").toDouble(), 160.0);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde where Inhalt = 'Hof Meier'"), 1);
}

// Piglets are created only for a purchase count together with a pen. A purchase without a pen
// creates none, and neither does a sale into pen B7. Both rows are still saved.
TEST_F(Herdenbuchung, NoPigletWithoutPenOrWithoutPurchaseCount) {
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("2", "0");
  ASSERT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  v.eingabe = eingabe("0", "2");
  v.eingabe.stall = "B7";
  ASSERT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  EXPECT_EQ(anzahl("select count(*) from Sauen"), 0);
}

TEST_F(Herdenbuchung, PenIsCutToItsWidthAndANumberThatDoesNotFitWritesNothing) {
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("1", "0");
  // Thirteen characters. The pen is cut to ten, and the piglet number is built from the cut pen.
  v.eingabe.stall = "Stall12345XYZ";
  ASSERT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  EXPECT_EQ(db().wert("select Nummer from Sauen").toString(), "Stall12345-1");
  EXPECT_EQ(db().wert("select Stallnr from Sauen").toString(), "Stall12345");

  // The pen ABCDEFGHIJ has piglets up to -9998: the third of three new ones would need 16 characters.
  {
    // All 9998 inserts are committed together by bestaetigen.
    Transaktion t(db());
    for (int i = 1; i <= 9998; ++i) db().einfuegen("Sauen", {{"Art", "Ferkel"}, {"Nummer", QString("ABCDEFGHIJ-%1").arg(i)}});
    t.bestaetigen();
  }
  const qint64 vorher = anzahl("select count(*) from Sauen");
  // The three new numbers would be -9999, -10000 and -10001. "ABCDEFGHIJ-10000" has 16 characters,
  // so the message names that one. The whole save is refused, not just the piglets that do not
  // fit.
  v.eingabe = eingabe("3", "0");
  v.eingabe.stall = "ABCDEFGHIJ";
  Skriptdialoge s;
  s.meldung("Die neue Tiernummer \"ABCDEFGHIJ-10000\" ist länger als 15 Zeichen und kann nicht vergeben werden. "
            "Bitte eine kürzere Stallnummer verwenden.");
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Fehler);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Sauen"), vorher);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Stallnummer where Inhalt = 'ABCDEFGHIJ'"), 0);
}

TEST_F(Herdenbuchung, PurchaseAndSaleInOneRowAreRefused) {
  Ferkelverkaufsvorgang v;
  // A purchase of 2 and a sale of 3 in one row. The save stops at the check, shows the reason with
  // lead and writes no row.
  v.eingabe = eingabe("2", "3");
  Skriptdialoge s;
  s.meldung(lead + "...nicht Einkauf und Verkauf zugleich gebucht werden können.\r\n");
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Fehler);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
}

TEST_F(Herdenbuchung, SaleDisposesOfTheMarkedPigletsByTheChosenWay) {
  const qint64 f1 = ferkel("F1-1"), f2 = ferkel("F1-2"), f3 = ferkel("F1-3");
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("0", "2");
  v.eingabe.tz[2] = "45,50";
  v.eingabe.tz[5] = "28,00";
  v.eingabe.kunde = "Händler";
  v.ferkel = {f1, f2};
  // Abgangsdatum keeps the marked piglets and fills in their exit data from the sale. The date,
  // weight per piece tz5, price tz2 and customer become the exit date, exit weight, sale price and
  // buyer. The exit reason stays empty.
  v.abgang = Ferkelabgang::Abgangsdatum;
  listeneuladen = 0;
  Skriptdialoge s;
  Speicherergebnis r = ferkelverkaufspeichern(db(), v);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(r.ausgebucht, 2);
  EXPECT_EQ(listeneuladen, 1);
  Abfrage a = db().abfrage("select * from Sauen where ID = ?", {f2});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Abgangsdatum"), "15.06.2024");
  EXPECT_DOUBLE_EQ(a.dezimal("Abgangsgewicht_kg"), 28.0);
  EXPECT_DOUBLE_EQ(a.dezimal("Verkaufspreis"), 45.5);
  EXPECT_EQ(a.text("Abnehmer"), "Händler");
  EXPECT_TRUE(a.text("Abgangsgrund").isEmpty());

  // v.id is still unset, so this saves a second sale row. Loeschen deletes f3 only and ausgebucht
  // counts 1.
  v.ferkel = {f1, f3};  // f1 left already: its exit data stay
  v.abgang = Ferkelabgang::Loeschen;
  v.eingabe.datum = "20.06.2024";
  r = ferkelverkaufspeichern(db(), v);
  EXPECT_EQ(r.ausgebucht, 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = " + QString::number(f3)), 0);
  EXPECT_EQ(db().wert("select Abgangsdatum from Sauen where ID = ?", {f1}).toString(), "15.06.2024");

  // A purchase disposes of nothing, whatever is marked.
  const qint64 f4 = ferkel("F1-4");
  // Reset to a fresh entry, so nothing of the sale carries over.
  v = Ferkelverkaufsvorgang{};
  v.eingabe = eingabe("1", "0");
  v.ferkel = {f4};
  v.abgang = Ferkelabgang::Loeschen;
  // For a purchase, even Loeschen with a marked piglet disposes of nothing.
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).ausgebucht, 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = " + QString::number(f4)), 1);
}

TEST_F(Herdenbuchung, KeepWarningNoWritesNothing) {
  const qint64 f1 = ferkel("F1-1");
  Ferkelverkaufsvorgang v;
  // With piglets marked, the save asks ferkelbehaltenfrage. Answering no ends it as Abgebrochen
  // with no row written.
  v.eingabe = eingabe("1", "0");  // also for a purchase while piglets are marked
  v.ferkel = {f1};
  Skriptdialoge s;
  s.frage(ferkelbehaltenfrage(), false);
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Abgebrochen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
}

TEST_F(Herdenbuchung, SaleOfAKnownSowChecksHerBalance) {
  // S7 starts with 10 live, 2 lost and 5 sold, which leaves 3. A sale of 4 would bring the balance
  // to -1.
  const qint64 id = sau("S7", 10, 2, 5);
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("0", "4");
  v.eingabe.muttersau = "S7";
  {
    Skriptdialoge s;
    s.frage(bilanzfrage("S7", -1), false);
    EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Abgebrochen);
    EXPECT_EQ(s.bericht(), "");
    // After the no, only the sale row made by sau() exists.
    EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  }
  {
    Skriptdialoge s;
    s.frage(bilanzfrage("S7", -1), true);
    const Speicherergebnis r = ferkelverkaufspeichern(db(), v);
    EXPECT_EQ(s.bericht(), "");
    ASSERT_TRUE(r.gespeichert());
    // A sale with a known sow number stores that sow's ID as Kennung.
    EXPECT_EQ(r.kennung, id);
    EXPECT_EQ(anzahl("select Kennung from Ferkelverkauf where ID = " + QString::number(r.id)), id);
  }
  // Without the sale of 4, changing the earlier sale of 5 to 6 adds its own 5 back:
  // 10 - 2 - 5 - 6 + 5 = 2, no question.
  db().ausfuehren("delete from Ferkelverkauf where Anzahl_Verkauf = 4");
  // Targets the earlier sale of 5, so the balance adds that row's own count back before
  // subtracting the new 6.
  v.id = verkaufszeile;
  v.eingabe.tz[1] = "6";
  Skriptdialoge s;
  EXPECT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Herdenbuchung, ChangedRowOfAnotherSowAddsNothingBack) {
  sau("A", 4);
  // The row's old count is added back only to the sow the row belonged to. After it moves to A,
  // A's balance does not get B's 5.
  sau("B", 10, 0, 5);  // the row to change: 5 sold from B
  Ferkelverkaufsvorgang v;
  v.id = verkaufszeile;
  v.eingabe = eingabe("0", "5");
  v.eingabe.muttersau = "A";  // moved to sow A: 4 - 5 = -1
  Skriptdialoge s;
  s.frage(bilanzfrage("A", -1), false);
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Abgebrochen);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Herdenbuchung, MotherSowIsLookedUpAmongSowsOnly) {
  const qint64 eber = tier("X1", "Eber");
  // Only animals of type sow count. A boar number and an empty number both give 0.
  EXPECT_EQ(muttersausuchen(db(), "X1"), 0);
  EXPECT_EQ(muttersausuchen(db(), ""), 0);
  const qint64 s = tier("x2");
  EXPECT_EQ(muttersausuchen(db(), "X2"), s);  // numbers compare case-blind
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("0", "3");
  v.eingabe.muttersau = "X1";
  // Kennung 0 means no balance question is asked. The typed number is still stored as text in
  // Muttersau.
  Skriptdialoge d;  // no balance question for a boar or an unknown number
  const Speicherergebnis r = ferkelverkaufspeichern(db(), v);
  EXPECT_EQ(d.bericht(), "");
  EXPECT_EQ(r.kennung, 0);
  EXPECT_EQ(db().wert("select Muttersau from Ferkelverkauf").toString(), "X1");
  (void)eber;
}

TEST_F(Herdenbuchung, AmountsAreStoredToTheCent) {
  Ferkelverkaufsvorgang v;
  v.eingabe = eingabe("0", "3");
  // Price 123456,78 with a sale count of 3 gives 370370,34 takings.
  v.eingabe.tz[2] = "123456,78";
  // Called with only two arguments, no box is marked as typed.
  verkaufsboxenabgleichen(v.eingabe.tz, 2);
  EXPECT_EQ(v.eingabe.tz[3], "370370,34");
  ASSERT_TRUE(ferkelverkaufspeichern(db(), v).gespeichert());
  Abfrage a = db().abfrage("select Preis_je_Stück, Einnahmen from Ferkelverkauf");
  ASSERT_TRUE(a.naechste());
  // Exact equality rather than a tolerance: the cents must survive the round trip to the database.
  EXPECT_EQ(a.dezimal("Preis_je_Stück"), 123456.78);
  EXPECT_EQ(a.dezimal("Einnahmen"), 370370.34);
}

TEST_F(Herdenbuchung, ChangeOfAVanishedRowWritesNothing) {
  const qint64 f1 = ferkel("F1-1");
  // A row created and deleted at once stands for a row that disappears while its form is open.
  const qint64 id = db().einfuegen("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Verkauf", 1}});
  db().ausfuehren("delete from Ferkelverkauf where ID = ?", {id});
  Ferkelverkaufsvorgang v;
  v.id = id;
  v.eingabe = eingabe("0", "1");
  v.ferkel = {f1};
  v.abgang = Ferkelabgang::Loeschen;
  Skriptdialoge s;
  s.meldung("Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde.");
  // The change is refused with the message, and the marked piglet is not deleted. Sauen still
  // counts one animal.
  EXPECT_EQ(ferkelverkaufspeichern(db(), v).status, Speicherstatus::Fehler);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen"), 1);

  Ferkelverlustvorgang l;
  l.id = id;
  l.eingabe = {"01.06.2024", "1", "0,00", "", "", "", ""};
  // Each expected message is scripted again before the next save that shows it.
  s.meldung("Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde.");
  EXPECT_EQ(ferkelverlustspeichern(db(), l).status, Speicherstatus::Fehler);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 0);
}

// ---------------------------------------------------------------- losses

TEST_F(Herdenbuchung, LossChecksTheBalanceOfItsSow) {
  // S3 has 10 live, 4 lost and 3 sold. With the extra loss of 2 stored next, 1 piglet is left.
  const qint64 id = sau("S3", 10, 4, 3);
  const qint64 alt = db().einfuegen("Verluste", {{"Datum", "05.01.2024"}, {"Anzahl_Ferkel", 2}, {"Kennung", id}});
  // 10 - 6 - 3 = 1 left.
  Ferkelverlustvorgang v;
  // A loss of 2 would leave -1, so the question comes. Answered no, nothing is saved.
  v.eingabe = {"15.06.2024", "2", "12,5", "erdrückt", "S3", "", ""};
  {
    Skriptdialoge s;
    s.frage(bilanzfrage("S3", -1), false);
    EXPECT_EQ(ferkelverlustspeichern(db(), v).status, Speicherstatus::Abgebrochen);
    EXPECT_EQ(s.bericht(), "");
  }
  // The balance is asked about only below 0. A result of exactly 0 saves without a question.
  v.eingabe.anzahl = "1";  // exactly 0: no question
  {
    Skriptdialoge s;
    const Speicherergebnis r = ferkelverlustspeichern(db(), v);
    EXPECT_EQ(s.bericht(), "");
    ASSERT_TRUE(r.gespeichert());
    EXPECT_EQ(r.kennung, id);
    Abfrage a = db().abfrage("select * from Verluste where ID = ?", {r.id});
    ASSERT_TRUE(a.naechste());
    // A cost typed as 12,5 is stored as 12.5. The reason and the mother sow are stored as typed.
    EXPECT_DOUBLE_EQ(a.dezimal("Kosten"), 12.5);
    EXPECT_EQ(a.text("Grund"), "erdrückt");
    EXPECT_EQ(a.text("Muttersau"), "S3");
  }
  // Changing the stored loss of 2 to 3: 10 - 7 - 3 - 3 + 2 = -1.
  v.id = alt;
  v.eingabe.anzahl = "3";
  Skriptdialoge s;
  s.frage(bilanzfrage("S3", -1), true);
  EXPECT_TRUE(ferkelverlustspeichern(db(), v).gespeichert());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verluste where ID = " + QString::number(alt)), 3);
}

TEST_F(Herdenbuchung, LossWithoutSowAndItsDisposal) {
  const qint64 f1 = ferkel("F1-1"), f2 = ferkel("F1-2");
  tier("E9", "Eber");
  Ferkelverlustvorgang v;
  // E9 is a boar, so the loss gets sow ID 0. The last field is stored as the remark.
  v.eingabe = {"15.06.2024", "2", "0,00", "", "E9", "", "hinten"};
  v.ferkel = {f1, f2};
  v.abgang = Ferkelabgang::Abgangsdatum;
  Skriptdialoge s;
  const Speicherergebnis r = ferkelverlustspeichern(db(), v);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(r.kennung, 0);
  EXPECT_EQ(r.ausgebucht, 2);
  // Each of the two disposed piglets gets exit date '2024-06-15', as this query compares it, and
  // an empty exit reason rather than null.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsdatum = '2024-06-15' and Abgangsgrund = ''"), 2);
  EXPECT_EQ(db().wert("select Bemerkung from Verluste").toString(), "hinten");
}

// ---------------------------------------------------------------- list rows

TEST_F(Herdenbuchung, CopyKeepsEverythingButTheDateAndTouchesNoPiglet) {
  const qint64 sauid = sau("S1", 12, 0, 4);
  ferkel("F1-1");
  qint64 neu = 0;
  // A blank date or an impossible one such as 31.02 is refused as DatumUngueltig, and no copy is
  // made.
  EXPECT_EQ(herdenbuchungkopieren(db(), "Ferkelverkauf", verkaufszeile, "  ", &neu), Herdenkopie::DatumUngueltig);
  EXPECT_EQ(herdenbuchungkopieren(db(), "Ferkelverkauf", verkaufszeile, "31.02.2024", &neu), Herdenkopie::DatumUngueltig);
  // The short date 1.7. is completed to 01.07.2024. The copy keeps the sow ID, the mother sow text
  // and the count.
  ASSERT_EQ(herdenbuchungkopieren(db(), "Ferkelverkauf", verkaufszeile, "1.7.", &neu), Herdenkopie::Kopiert);
  Abfrage a = db().abfrage("select * from Ferkelverkauf where ID = ?", {neu});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Datum"), "01.07.2024");
  EXPECT_EQ(a.zahl("Kennung"), sauid);
  EXPECT_EQ(a.text("Muttersau"), "S1");
  EXPECT_EQ(a.zahl("Anzahl_Verkauf"), 4);
  // Copying leaves the piglet animal untouched.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel' and Abgangsdatum is null"), 1);
  // An ID with no row gives NichtGefunden. The new ID pointer may be left out.
  EXPECT_EQ(herdenbuchungkopieren(db(), "Ferkelverkauf", 9999, "01.07.2024"), Herdenkopie::NichtGefunden);

  // Deleting returns true when a row went away and false when the ID no longer exists.
  EXPECT_TRUE(herdenbuchungloeschen(db(), "Ferkelverkauf", neu));
  EXPECT_FALSE(herdenbuchungloeschen(db(), "Ferkelverkauf", neu));
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  // Given the table Sauen instead of a herd booking table, the delete throws DatenbankFehler.
  EXPECT_THROW(herdenbuchungloeschen(db(), "Sauen", sauid), DatenbankFehler);
}

}  // namespace
}  // namespace ebrix
