// What the farmer typed stays in the piglet sale forms (of a sow, and of the herd) and the piglet
// loss forms: typed with the keyboard into the real form, OK, and the stored row read back. A rule
// writes no box he typed, a box only passed changes nothing, and the count and the marks of the
// piglet grid never undo each other.
#include <gtest/gtest.h>

#include "common/eingabeschritte.h"
#include "common/tastatur.h"
#include "core/globals.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "sales/herdeneingabe.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

enum class Form { SauVerkauf, SauVerkaufAendern, SauVerlust, Herdenverkauf, HerdenverkaufAendern, Herdenverlust };

class Eingabespur : public test::Bewegungslistentest {
 protected:
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    sau = tier("4711");
    db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 12}, {"Kennung", sau}});
  }
  // Five piglet animals Q-1 (the oldest) to Q-5 in one pen: both grid orders list them so.
  void fuenfferkel() {
    for (int i = 1; i <= 5; ++i)
      tier(QString("Q-%1").arg(i), "Ferkel", {{"Stallnr", "A1"}, {"Geburtsdatum", QString("0%1.01.2024").arg(i)}});
  }
  // A stored sale of 7 piglets for 100,00 and 50 kg, as the forms computed it.
  qint64 gespeicherterverkauf(qint64 kennung) {
    return db().einfuegen("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 7},
                                            {"Preis_je_Stück", 14.29}, {"Einnahmen", 100.0}, {"Ausgaben", 0.0},
                                            {"Stück_Gewicht_kg", 7.14}, {"Gesamtgewicht_kg", 50.0},
                                            {"Muttersau", kennung ? "4711" : ""}, {"Kennung", kennung}});
  }
  // A second stored sale after the first: 3 piglets for 100,00 and 50 kg.
  void zweiterverkauf(qint64 kennung) {
    db().einfuegen("Ferkelverkauf", {{"Datum", "02.06.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 3},
                                     {"Preis_je_Stück", 33.33}, {"Einnahmen", 100.0}, {"Ausgaben", 0.0},
                                     {"Stück_Gewicht_kg", 16.67}, {"Gesamtgewicht_kg", 50.0},
                                     {"Muttersau", kennung ? "4711" : ""}, {"Kennung", kennung}});
  }
  // Opens the form (a stored sale: the first of them current), works the steps
  // (tests/common/eingabeschritte.h), presses OK unless the steps closed the form.
  void eingeben(Form form, const QString& schritte, bool zweiVerkaeufe = false) {
    const auto sauform = [&](auto* typ, bool neu) {
      using F = std::remove_pointer_t<decltype(typ)>;
      alsfenster = true;
      test::Bewegungslistentest::oeffnen(form == Form::SauVerlust ? 5 : 6, 1, {1}, "Art = 'Sau'");
      if (!neu) w->li->aktuellezeile(1);
      formular<F>([&](F& f) {
        test::schritteMachen(f, schritte);
        if (f.isVisible()) f.okKlick(0);
      });
      if (neu)
        w->neuKlick();
      else
        w->aendernKlick();
      EXPECT_EQ(skriptgelaufen, 1);
    };
    const auto herdenform = [&](auto& f) {
      test::alsfensterzeigen(f);
      test::schritteMachen(f, schritte);
      if (f.isVisible()) f.ok_Click(0);
    };
    switch (form) {
      case Form::SauVerkauf:
        return sauform(static_cast<EE_Bewegungsdaten_Ferkelverkauf*>(nullptr), true);
      case Form::SauVerkaufAendern:
        gespeicherterverkauf(sau);
        if (zweiVerkaeufe) zweiterverkauf(sau);
        return sauform(static_cast<EE_Bewegungsdaten_Ferkelverkauf*>(nullptr), false);
      case Form::SauVerlust:
        return sauform(static_cast<EE_Bewegungsdaten_Verluste*>(nullptr), true);
      case Form::Herdenverkauf: {
        eingabemodus = "Neu";
        EB_Verkauf_Ferkel_Eingabe f(nullptr);
        return herdenform(f);
      }
      case Form::HerdenverkaufAendern: {
        gespeicherterverkauf(0);
        if (zweiVerkaeufe) zweiterverkauf(0);
        Gitter li;
        Abfrage a = db().abfrage("select * from Ferkelverkauf");
        li.datensatzquelle(a);
        li.aktuellezeile(1);
        eingabemodus = "Ändern";
        EB_Verkauf_Ferkel_Eingabe f(&li);
        return herdenform(f);
      }
      case Form::Herdenverlust: {
        eingabemodus = "Neu";
        EB_Verluste_Ferkel_Eingabe f(nullptr);
        return herdenform(f);
      }
    }
  }
  qint64 sau = 0;
};

// ---------------------------------------------------------------- count, price, amount, weights

struct Zahlenfall {
  const char* name;
  Form form;
  const char* schritte;
  int einkauf, verkauf;
  double preis, einnahmen, ausgaben, stueckgewicht, gesamtgewicht;
  const char* kunde = "";
};
void PrintTo(const Zahlenfall& f, std::ostream* os) { *os << f.name; }

class Verkaufszahlen : public Eingabespur, public ::testing::WithParamInterface<Zahlenfall> {};

TEST_P(Verkaufszahlen, StoredAsTyped) {
  const Zahlenfall& fall = GetParam();
  Skriptdialoge s;
  eingeben(fall.form, fall.schritte);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  Abfrage a = db().abfrage("select * from Ferkelverkauf");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.zahl("Anzahl_Einkauf"), fall.einkauf);
  EXPECT_EQ(a.zahl("Anzahl_Verkauf"), fall.verkauf);
  EXPECT_DOUBLE_EQ(a.dezimal("Preis_je_Stück"), fall.preis);
  EXPECT_DOUBLE_EQ(a.dezimal("Einnahmen"), fall.einnahmen);
  EXPECT_DOUBLE_EQ(a.dezimal("Ausgaben"), fall.ausgaben);
  EXPECT_DOUBLE_EQ(a.dezimal("Stück_Gewicht_kg"), fall.stueckgewicht);
  EXPECT_DOUBLE_EQ(a.dezimal("Gesamtgewicht_kg"), fall.gesamtgewicht);
  EXPECT_EQ(a.text("Kunde"), fall.kunde);
}

// Tab order of the sow's sale: date, count tz0, price tz1, amount tz2, weight per piglet tz3,
// total weight tz4, customer. Of the herd's: date, purchase tz0, pen, sale tz1, price tz2,
// takings tz3, expenses tz4, weight per piece tz5, total weight tz6, customer.
INSTANTIATE_TEST_SUITE_P(
    Verkaufsformen, Verkaufszahlen,
    ::testing::Values(
        // The amount (or total weight) typed while the count stands at 1, then the count corrected.
        Zahlenfall{"SowAmountThenCountByShiftTab", Form::SauVerkauf, "Tab Tab Tab 100 S-Tab S-Tab 4 Tab",
                   0, 4, 25, 100, 0, 0, 0},
        Zahlenfall{"SowAmountThenCountByClick", Form::SauVerkauf, "@tz2 ^A 100 @tz0 ^A 4 Tab", 0, 4, 25, 100, 0, 0,
                   0},
        Zahlenfall{"SowTotalWeightThenCountByClick", Form::SauVerkauf, "@tz4 ^A 30 @tz0 ^A 4 Tab", 0, 4, 0, 0, 0, 7.5,
                   30},
        Zahlenfall{"SowTotalWeightThenCountByShiftTab", Form::SauVerkauf,
                   "Tab Tab Tab Tab Tab 30 S-Tab S-Tab S-Tab S-Tab 4 Tab", 0, 4, 0, 0, 0, 7.5, 30},
        // Price and amount typed, the count left to the rules: the count is their quotient.
        Zahlenfall{"SowPriceThenAmountGiveTheCount", Form::SauVerkauf, "@tz1 ^A 25 Tab 100 Tab", 0, 4, 25, 100, 0, 0,
                   0},
        // Top down, as today.
        Zahlenfall{"SowTopDownCountPriceWeight", Form::SauVerkauf, "Tab 4 Tab 25 Tab Tab 7,5 Tab Tab",
                   0, 4, 25, 100, 0, 7.5, 30},
        Zahlenfall{"SowTopDownCountAmountTotal", Form::SauVerkauf, "Tab 4 Tab Tab 100 Tab Tab 30 Tab",
                   0, 4, 25, 100, 0, 7.5, 30},
        Zahlenfall{"SowTopDownEveryBox", Form::SauVerkauf, "Tab 4 Tab 25 Tab 100 Tab 7,5 Tab 30 Tab",
                   0, 4, 25, 100, 0, 7.5, 30},
        Zahlenfall{"SowTopDownThirdsRoundedOnce", Form::SauVerkauf, "Tab 3 Tab Tab 100 Tab Tab 50 Tab",
                   0, 3, 33.33, 100, 0, 16.67, 50},
        // A stored sale opened to add a customer: the boxes passed change nothing.
        Zahlenfall{"SowChangePassingTheBoxes", Form::SauVerkaufAendern, "Tab Tab Tab Tab Tab Tab Meier",
                   0, 7, 14.29, 100, 0, 7.14, 50, "Meier"},
        Zahlenfall{"SowChangeOkInAPassedBox", Form::SauVerkaufAendern, "Tab Tab", 0, 7, 14.29, 100, 0, 7.14, 50},
        // A count box that ends as it began, whatever keys: passed with Enter, typed back, edited
        // back, then OK by click or by its key.
        Zahlenfall{"SowChangeDateAndCountPassedWithEnter", Form::SauVerkaufAendern, "Enter Enter", 0, 7, 14.29, 100,
                   0, 7.14, 50},
        Zahlenfall{"SowChangeCountTypedBack", Form::SauVerkaufAendern, "Tab 7 Tab", 0, 7, 14.29, 100, 0, 7.14, 50},
        Zahlenfall{"SowChangeCountEditedBack", Form::SauVerkaufAendern, "Tab 78 Bksp Tab", 0, 7, 14.29, 100, 0,
                   7.14, 50},
        Zahlenfall{"SowChangeCountEditedBackOkByKey", Form::SauVerkaufAendern, "Tab 78 Bksp Enter Alt+O", 0, 7,
                   14.29, 100, 0, 7.14, 50},
        Zahlenfall{"SowChangeCountRetypedOkByKey", Form::SauVerkaufAendern, "Tab 78 Bksp Bksp 8 Alt+O", 0,
                   8, 14.29, 114.32, 0, 7.14, 57.12},
        // A count typed over and stepped back to its value by its own arrow, then left or OK by its
        // key: nothing moves. Stepped on to 9, the amounts follow the 9.
        Zahlenfall{"SowChangeCountSteppedBackByItsArrow", Form::SauVerkaufAendern, "@tz0 ^A 8 Runter0 Tab", 0, 7, 14.29,
                   100, 0, 7.14, 50},
        Zahlenfall{"SowChangeCountSteppedBackByItsArrowOkByKey", Form::SauVerkaufAendern, "@tz0 ^A 8 Runter0 Alt+O",
                   0, 7, 14.29, 100, 0, 7.14, 50},
        Zahlenfall{"SowChangeCountSteppedOnByItsArrow", Form::SauVerkaufAendern, "@tz0 ^A 8 Hoch0 Tab", 0, 9, 14.29,
                   128.61, 0, 7.14, 64.26},
        // Up and then down are two changes: each step runs the rules on its new count, so the amount
        // is computed anew from the rounded price (7 x 14,29).
        Zahlenfall{"SowChangeCountUpAndDownByItsArrows", Form::SauVerkaufAendern, "@tz0 ^A Hoch0 Runter0 Tab", 0, 7,
                   14.29, 100.03, 0, 7.14, 49.98},
        // A count typed in a stored sale: the amounts follow it, as the rule states.
        Zahlenfall{"SowChangeCountTyped", Form::SauVerkaufAendern, "Tab 8 Tab", 0, 8, 14.29, 114.32, 0, 7.14, 57.12},
        // The count of a new sale typed back to its 1 (by a step before a key too) stays the rule's:
        // price and amount give it.
        Zahlenfall{"SowCountTypedBackThenPriceAndAmount", Form::SauVerkauf, "Tab 1 Tab 25 Tab 100 Tab", 0, 4, 25, 100,
                   0, 0, 0},
        Zahlenfall{"SowCountClearedAndTypedBackThenPriceAndAmount", Form::SauVerkauf,
                   "Tab Bksp 1 Tab 25 Tab 100 Tab", 0, 4, 25, 100, 0, 0, 0},
        Zahlenfall{"SowCountClearedThenAKeyDroppedThenPriceAndAmount", Form::SauVerkauf,
                   "Tab Bksp x Tab 25 Tab 100 Tab", 0, 4, 25, 100, 0, 0, 0},

        // Herd: takings (or total weight) typed before the sale count, which opens at 0.
        Zahlenfall{"HerdTakingsThenSaleCountByClick", Form::Herdenverkauf, "@tz3 ^A 100 @tz1 ^A 4 Tab",
                   0, 4, 25, 100, 0, 0, 0},
        Zahlenfall{"HerdTakingsThenSaleCountByShiftTab", Form::Herdenverkauf, "@tz3 ^A 100 S-Tab S-Tab 4 Tab",
                   0, 4, 25, 100, 0, 0, 0},
        Zahlenfall{"HerdTotalWeightThenSaleCount", Form::Herdenverkauf, "@tz6 ^A 30 @tz1 ^A 4 Tab", 0, 4, 0, 0, 0,
                   7.5, 30},
        Zahlenfall{"HerdExpensesThenPurchaseCount", Form::Herdenverkauf, "@tz4 ^A 60 @tz0 ^A 3 Tab", 3, 0, 20, 0, 60,
                   0, 0},
        Zahlenfall{"HerdPriceThenTakingsGiveTheSaleCount", Form::Herdenverkauf, "@tz2 ^A 25 Tab 100 Tab",
                   0, 4, 25, 100, 0, 0, 0},
        // Top down, as today.
        Zahlenfall{"HerdTopDownSale", Form::Herdenverkauf, "Tab Tab Tab 4 Tab 25 Tab Tab Tab 7,5 Tab Tab",
                   0, 4, 25, 100, 0, 7.5, 30},
        Zahlenfall{"HerdTopDownSaleEveryBox", Form::Herdenverkauf,
                   "Tab Tab Tab 4 Tab 25 Tab 100 Tab Tab 7,5 Tab 30 Tab", 0, 4, 25, 100, 0, 7.5, 30},
        Zahlenfall{"HerdTopDownSaleTakingsAndTotal", Form::Herdenverkauf,
                   "Tab Tab Tab 3 Tab Tab 100 Tab Tab Tab 50 Tab", 0, 3, 33.33, 100, 0, 16.67, 50},
        Zahlenfall{"HerdTopDownPurchase", Form::Herdenverkauf, "Tab 3 Tab Tab Tab 20 Tab Tab 60 Tab 5 Tab Tab",
                   3, 0, 20, 0, 60, 5, 15},
        // A stored sale opened to add a customer.
        Zahlenfall{"HerdChangePassingTheBoxes", Form::HerdenverkaufAendern,
                   "Tab Tab Tab Tab Tab Tab Tab Tab Tab Meier", 0, 7, 14.29, 100, 0, 7.14, 50, "Meier"},
        Zahlenfall{"HerdChangeOkInAPassedBox", Form::HerdenverkaufAendern, "Tab Tab Tab Tab",
                   0, 7, 14.29, 100, 0, 7.14, 50},
        Zahlenfall{"HerdChangeDateAndCountsPassedWithEnter", Form::HerdenverkaufAendern, "Enter Enter Enter Enter",
                   0, 7, 14.29, 100, 0, 7.14, 50},
        Zahlenfall{"HerdChangeCountTypedBack", Form::HerdenverkaufAendern, "Tab Tab Tab 7 Tab", 0, 7, 14.29, 100, 0,
                   7.14, 50},
        Zahlenfall{"HerdChangeCountEditedBack", Form::HerdenverkaufAendern, "Tab Tab Tab 78 Bksp Tab Alt+O", 0, 7,
                   14.29, 100, 0, 7.14, 50},
        Zahlenfall{"HerdChangeCountTyped", Form::HerdenverkaufAendern, "Tab Tab Tab 8 Tab", 0, 8, 14.29, 114.32, 0,
                   7.14, 57.12},
        Zahlenfall{"HerdChangeCountSteppedBackByItsArrow", Form::HerdenverkaufAendern, "@tz1 ^A 8 Runter1 Tab", 0, 7,
                   14.29, 100, 0, 7.14, 50},
        Zahlenfall{"HerdChangeCountSteppedBackByItsArrowOkByKey", Form::HerdenverkaufAendern, "@tz1 ^A 8 Runter1 Alt+O",
                   0, 7, 14.29, 100, 0, 7.14, 50},
        Zahlenfall{"HerdChangeCountSteppedOnByItsArrow", Form::HerdenverkaufAendern, "@tz1 ^A 8 Hoch1 Tab", 0, 9, 14.29,
                   128.61, 0, 7.14, 64.26},
        // The count's arrow writes the amount while its box has the focus: the 100,00 typed over
        // the rule's 114,32 is the farmer's. Left, it gives the price; the next step keeps it.
        Zahlenfall{"SowAmountTypedOverTheRuleThenTheCountAgain", Form::SauVerkaufAendern,
                   "@tz2 ^A Hoch0 @tz2 ^A 100,00 Tab Hoch0 Tab", 0, 9, 11.11, 100, 0, 7.14, 64.26},
        Zahlenfall{"SowAmountTypedOverTheRule", Form::SauVerkaufAendern, "@tz2 ^A Hoch0 @tz2 ^A 100,00 Tab Tab", 0, 8,
                   12.5, 100, 0, 7.14, 57.12},
        Zahlenfall{"HerdTakingsTypedOverTheRuleThenTheCountAgain", Form::HerdenverkaufAendern,
                   "@tz3 ^A Hoch1 @tz3 ^A 100,00 Tab Hoch1 Tab", 0, 9, 11.11, 100, 0, 7.14, 64.26},
        Zahlenfall{"HerdTakingsTypedOverTheRule", Form::HerdenverkaufAendern, "@tz3 ^A Hoch1 @tz3 ^A 100,00 Tab Tab",
                   0, 8, 12.5, 100, 0, 7.14, 57.12},
        // Expenses of 0 typed in a stored sale, then its count stepped: the price stays, the takings
        // follow the count.
        Zahlenfall{"HerdExpensesTypedThenTheSaleCountStepped", Form::HerdenverkaufAendern, "@tz4 ^A 0 Hoch1 Alt+O", 0,
                   8, 14.29, 114.32, 0, 7.14, 57.12},
        // A total weight typed, acted on by the count's arrow, then typed back to what it showed
        // before: the 50 kg are the farmer's and stay when the count moves again.
        Zahlenfall{"SowTotalWeightTypedBackAfterTheCountActedOnIt", Form::SauVerkaufAendern,
                   "@tz4 ^A 100 Hoch0 @tz4 ^A 50,00 Hoch0 Tab", 0, 9, 14.29, 128.61, 0, 5.56, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// OK + Nächster by its key with the focus in the count: the next stored sale is shown and saved as
// it is stored, the one before is not carried into it. Both rows read back.
TEST_F(Eingabespur, OkUndNaechsterPerTasteLaesstDenNaechstenVerkaufWieErIst) {
  for (const auto& [form, schritte] : {std::pair{Form::SauVerkaufAendern, "Tab Alt+N"},
                                       std::pair{Form::HerdenverkaufAendern, "Tab Tab Tab Alt+N"}}) {
    db().ausfuehren("delete from Ferkelverkauf");
    Skriptdialoge s;
    eingeben(form, schritte, true);
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(db().wert("select group_concat(Anzahl_Verkauf || '|' || Preis_je_Stück || '|' || Einnahmen || '|' || "
                        "Stück_Gewicht_kg || '|' || Gesamtgewicht_kg, '; ') from (select * from Ferkelverkauf order "
                        "by ID)")
                  .toString(),
              "7|14.29|100|7.14|50; 3|33.33|100|16.67|50")
        << schritte;
  }
}

// ---------------------------------------------------------------- the count and the piglet marks

struct Markenfall {
  const char* name;
  Form form;
  const char* schritte;
  int anzahl;             // stored count; -1: nothing stored
  const char* bestand;    // the piglet animals still in stock afterwards
  const char* meldung = "";
};
void PrintTo(const Markenfall& f, std::ostream* os) { *os << f.name; }

class Ferkelmarken : public Eingabespur, public ::testing::WithParamInterface<Markenfall> {};

TEST_P(Ferkelmarken, CountAndMarksKeepEachOther) {
  const Markenfall& fall = GetParam();
  fuenfferkel();
  Skriptdialoge s;
  if (*fall.meldung) s.meldung(fall.meldung);
  eingeben(fall.form, fall.schritte);
  EXPECT_EQ(s.bericht(), "");
  const bool verlust = fall.form == Form::SauVerlust || fall.form == Form::Herdenverlust;
  const QString sql = verlust ? "select Anzahl_Ferkel from Verluste" : "select Anzahl_Verkauf from Ferkelverkauf";
  if (fall.anzahl < 0)
    EXPECT_EQ(anzahl("select count(*) from " + QString(verlust ? "Verluste" : "Ferkelverkauf")), 0);
  else
    EXPECT_EQ(anzahl(sql), fall.anzahl);
  EXPECT_EQ(db().wert("select group_concat(Nummer, ' ') from (select Nummer from Sauen where Art = 'Ferkel' and "
                      "Abgangsdatum is null order by Nummer)")
                .toString(),
            fall.bestand);
}

const char* const zuwenig = "Die Anzahl der Ferkel ist kleiner als die Zahl der markierten Ferkel!";
const char* const zuwenigherde =
    "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...die Anzahl kleiner ist als die Zahl der "
    "markierten Ferkel.\r\n";

INSTANTIATE_TEST_SUITE_P(
    Ferkelformen, Ferkelmarken,
    ::testing::Values(
        // A typed count, then the registered piglets among them marked: both stay.
        Markenfall{"SowLossCountThenMarks", Form::SauVerlust, "@tz0 ^A 5 Tab #1,2", 5, "Q-3 Q-4 Q-5"},
        Markenfall{"SowLossMarksThenCount", Form::SauVerlust, "#1,2 @tz0 ^A 5 Tab", 5, "Q-3 Q-4 Q-5"},
        Markenfall{"SowLossMarksThenUpArrow", Form::SauVerlust, "#1,2 Hoch0", 3, "Q-3 Q-4 Q-5"},
        Markenfall{"HerdLossMarksThenUpArrow", Form::Herdenverlust, "#1,2 Hoch0", 3, "Q-3 Q-4 Q-5"},
        Markenfall{"HerdLossCountThenMarks", Form::Herdenverlust, "@tz0 ^A 5 Tab #1,2", 5, "Q-3 Q-4 Q-5"},
        Markenfall{"HerdLossMarksThenCount", Form::Herdenverlust, "#1,2 @tz0 ^A 5 Tab", 5, "Q-3 Q-4 Q-5"},
        Markenfall{"HerdSaleMarksThenCount", Form::Herdenverkauf, "#3,4 @tz1 ^A 5 Tab", 5, "Q-1 Q-2 Q-5"},
        Markenfall{"HerdSaleCountThenMarks", Form::Herdenverkauf, "@tz1 ^A 5 Tab #3,4", 5, "Q-1 Q-2 Q-5"},
        Markenfall{"SowSaleMarksThenCount", Form::SauVerkauf, "#3,4 @tz0 ^A 5 Tab", 5, "Q-1 Q-2 Q-5"},
        Markenfall{"SowSaleCountThenMarks", Form::SauVerkauf, "@tz0 ^A 5 Tab #3,4", 5, "Q-1 Q-2 Q-5"},
        // Nothing marked by hand, or no count typed: the count and the marks follow each other.
        Markenfall{"SowLossMarksGiveTheCount", Form::SauVerlust, "#1,2", 2, "Q-3 Q-4 Q-5"},
        Markenfall{"HerdLossMarksGiveTheCount", Form::Herdenverlust, "#2,5", 2, "Q-1 Q-3 Q-4"},
        Markenfall{"HerdSaleMarksGiveTheCount", Form::Herdenverkauf, "#3,4", 2, "Q-1 Q-2 Q-5"},
        Markenfall{"HerdSaleCountMarksTheOldest", Form::Herdenverkauf, "@tz1 ^A 3 Tab #L", 3, "Q-4 Q-5"},
        Markenfall{"SowSaleCountMarksTheOldest", Form::SauVerkauf, "@tz0 ^A 2 Tab #L", 2, "Q-3 Q-4 Q-5"},
        // Fewer piglets than marked: refused, nothing written.
        Markenfall{"SowLossCountBelowMarksRefused", Form::SauVerlust, "#1,2,3 @tz0 ^A 2 Tab", -1,
                   "Q-1 Q-2 Q-3 Q-4 Q-5", zuwenig},
        Markenfall{"SowSaleCountBelowMarksRefused", Form::SauVerkauf, "#1,2,3 @tz0 ^A 2 Tab", -1,
                   "Q-1 Q-2 Q-3 Q-4 Q-5", zuwenig},
        Markenfall{"HerdLossCountBelowMarksRefused", Form::Herdenverlust, "#1,2,3 @tz0 ^A 2 Tab", -1,
                   "Q-1 Q-2 Q-3 Q-4 Q-5", zuwenigherde},
        Markenfall{"HerdSaleCountBelowMarksRefused", Form::Herdenverkauf, "#1,2,3 @tz1 ^A 2 Tab", -1,
                   "Q-1 Q-2 Q-3 Q-4 Q-5", zuwenigherde}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ebrix
