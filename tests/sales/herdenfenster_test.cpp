// The herd list and entry windows driven headless: defaults, the selection by count and by mouse,
// typing and stepping the counts, the list's messages, delete and copy, the entry window opened
// from the list, stepping through the list, and the faults mended in the windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "sales/eb_verkauf_schweine.h"
#include "common/eintippen.h"
#include "common/knopftasten.h"
#include "common/deutschezahlen.h"
#include "common/testdatenbank.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "movements/ferkelbilanz.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"
#include "sales/herdeneingabe.h"
#include "sales/herdenlisten.h"

// gtest uses this PrintTo to show QString values in failed expectations as quoted UTF-8 text
// instead of raw object bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// Skriptdialoge is given this exact text as the question the delete step must ask, so the wording
// has to match the window's own.
const QString loeschfrage = "Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?";
// Exact prompt of the date input that copying opens; each scripted answer in the copy test is tied
// to it.
const QString datumsfrage = "Bitte geben Sie das Datum ein, unter dem die Kopie angelegt werden soll!";

class Herdenfenster : public test::Testdatenbank {
 protected:
  // Each test starts on the test database with the sound counter at zero, and the sound output
  // replaced by a lambda that does nothing, so tests can check tonanzahl() without playing
  // anything.
  void SetUp() override {
    Testdatenbank::SetUp();
    tonanzahlZuruecksetzen();
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    // Undone in reverse order of SetUp: the sound output is cleared before the database is torn
    // down.
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }
  // Five piglet animals, the oldest first: F-1 (born 1.1.) ... F-5 (born 5.1.).
  QVector<qint64> fuenfferkel() {
    QVector<qint64> ids;
    // Counting down and prepending leaves the ids in the order F-1 … F-5; for i = 3 the birth date
    // reads "03.01.2024", which holds only while i has one digit.
    for (int i = 5; i >= 1; --i)
      ids.prepend(tier(QString("F-%1").arg(i), "Ferkel", {{"Geburtsdatum", QString("0%1.01.2024").arg(i)}}));
    return ids;
  }
  qint64 verkauf(const QString& datum, int anzahl, const QString& kunde = {}) {
    // Only the date, the sale count and the customer are set, with Kennung 0; amounts and weights
    // are left to the table's defaults.
    return db().einfuegen("Ferkelverkauf",
                          {{"Datum", datum}, {"Anzahl_Verkauf", anzahl}, {"Kunde", kunde}, {"Kennung", 0}});
  }
  QVector<bool> marken(Ferkelauswahl* a) {
    QVector<bool> m;
    // Grid rows are numbered from 1, so entry 0 of the result is row 1; {true, false, …} means
    // only the top row is marked.
    for (int i = 1; i <= a->gridli()->zeilenanzahl(); ++i) m << a->gridli()->zeilemarkiert(i);
    return m;
  }
  // Reads the first value the query returns as an integer, which suits count(*) and single-column
  // selects.
  qint64 anzahl(const QString& sql) { return db().wert(sql).toLongLong(); }
};

// ---------------------------------------------------------------- sale and purchase entry

TEST_F(Herdenfenster, EnterPressesEveryButtonOfEachHerdWindow) {
  // Each window lives in its own block, so it is destroyed before the next one is built; an empty
  // list means no button of that window is left out.
  fuenfferkel();
  eingabemodus = "Neu";
  {
    EB_Verkauf_Ferkel_Eingabe f(nullptr);
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  {
    EB_Verluste_Ferkel_Eingabe f(nullptr);
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  {
    EB_Verkauf_Ferkel f;
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  {
    EB_Verluste_Ferkel f;
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  EB_Verkauf_Schweine f;
  EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
}

TEST_F(Herdenfenster, NewSaleOpensWithDefaultsAndAReadOnlyPigletGrid) {
  fuenfferkel();
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  // The window must be shown, or isVisible() below would be false for every button whatever the
  // mode does.
  f.show();
  EXPECT_EQ(f.windowTitle(), "Ferkeleinkäufe und Ferkelverkäufe eingeben/ändern");
  EXPECT_EQ(f.tdat->text(), test::testtagesdatum);
  EXPECT_EQ(f.tz[0]->text(), "0");
  EXPECT_EQ(f.tz[1]->text(), "0");
  // Boxes 0 and 1 are counts and show plain "0"; boxes 2 to 6 show amounts with two decimals.
  for (int i = 2; i < 7; ++i) EXPECT_EQ(f.tz[size_t(i)]->text(), "0,00");
  EXPECT_TRUE(f.kom[0]->currentText().isEmpty());
  // The previous button is hidden for a new entry; in "Ändern" it is shown, as the stepping test
  // checks.
  EXPECT_FALSE(f.ok[1]->isVisible());
  EXPECT_TRUE(f.ok[2]->isVisible());
  EXPECT_TRUE(f.ferkelauswahl->optiverkauf(0)->isChecked());
  EXPECT_EQ(f.ferkelauswahl->gridli()->zeilenanzahl(), 5);
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 0);
  EXPECT_FALSE(f.ferkelauswahl->gridli()->allowedit());
  EXPECT_FALSE(f.ferkelauswahl->gridli()->allowdelete());
  EXPECT_EQ(f.kom[3]->lineEdit()->maxLength(), 10);  // the width of Stallnr
  // The Del key in the piglet grid deletes nothing: piglets leave only with a booking.
  f.ferkelauswahl->gridli()->aktuellezeile(1);
  QKeyEvent entf(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  // The key goes straight to the grid's view, and both the grid and the Sauen table still hold
  // five rows afterwards.
  QApplication::sendEvent(f.ferkelauswahl->gridli()->ansicht(), &entf);
  EXPECT_EQ(f.ferkelauswahl->gridli()->zeilenanzahl(), 5);
  EXPECT_EQ(anzahl("select count(*) from Sauen"), 5);
}

TEST_F(Herdenfenster, SaleCountMarksTheOldestPigletsAndAPurchaseUnmarksThem) {
  fuenfferkel();
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  f.show();
  // F-1 was made with the oldest birth date and shows in row 1, so a count of 3 marks rows 1 to 3.
  test::tippen(f.tz[1], "3");
  EXPECT_EQ(marken(f.ferkelauswahl), QVector<bool>({true, true, true, false, false}));
  EXPECT_EQ(f.ferkelauswahl->gridli()->zellentext(1, "Nummer"), "F-1");
  test::tippen(f.tz[1], "1");
  EXPECT_EQ(marken(f.ferkelauswahl), QVector<bool>({true, false, false, false, false}));
  // A count of 9 with only five rows marks all five, not more.
  test::tippen(f.tz[1], "9");
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 5);
  test::tippen(f.tz[1], "3");
  test::tippen(f.tz[0], "4");
  // regeln(0) is called by hand to run the rules that leaving the purchase box would run; a
  // purchase of 4 sets the sale count to 0 and drops every mark.
  f.regeln(0);  // leaving the purchase count
  EXPECT_EQ(f.tz[1]->text(), "0");
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 0);

  // Marking by mouse: the count follows the marks, the choice becomes "löschen", marks stay.
  f.ferkelauswahl->gridli()->zeilemarkiert(2, true);
  f.ferkelauswahl->gridli()->zeilemarkiert(4, true);
  // zeilemarkiert sets the marks directly; gitterklick then runs what a mouse click on the grid
  // runs.
  f.ferkelauswahl->gitterklick();
  EXPECT_EQ(f.tz[1]->text(), "2");
  EXPECT_EQ(f.tz[0]->text(), "4");  // the count rules do not run on a click
  EXPECT_TRUE(f.ferkelauswahl->optiverkauf(1)->isChecked());
  EXPECT_EQ(marken(f.ferkelauswahl), QVector<bool>({false, true, false, true, false}));
}

TEST_F(Herdenfenster, CountBoxesTakeTypedDigitsAndStayWithinTheirBounds) {
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  f.show();
  f.tz[1]->setFocus();
  f.tz[1]->selectAll();
  // Select-all first so the real keystrokes replace the "0" instead of being added to it.
  QTest::keyClicks(f.tz[1], "12");
  EXPECT_EQ(f.tz[1]->text(), "12");
  test::tippen(f.tz[2], "2,5");
  // abschliessen finishes the price box as leaving it would: "2,5" becomes "2,50", and 12 × 2,50
  // gives 30,00 in box 3.
  feldhandler<Zahlenfeld>(f.tz[2])->abschliessen();
  EXPECT_EQ(f.tz[2]->text(), "2,50");
  EXPECT_EQ(f.tz[3]->text(), "30,00");
  QTest::keyClick(f.tz[1], Qt::Key_A);  // dropped, but the count rules still ran on "12"
  EXPECT_EQ(f.tz[1]->text(), "12");
  test::tippen(f.tz[1], "999");
  // 999 is the top of the sale count, so stepping up leaves it there.
  emit f.UpDown[1]->upClick();
  EXPECT_EQ(f.tz[1]->text(), "999");
  test::tippen(f.tz[0], "0");
  // Stepping down from 0 stays at 0.
  emit f.UpDown[0]->downClick();
  EXPECT_EQ(f.tz[0]->text(), "0");
  // One piglet bought clears the sale side: the sale count and box 3 drop to zero, while box 4
  // shows 1 × 2,50 = 2,50.
  emit f.UpDown[0]->upClick();
  EXPECT_EQ(f.tz[0]->text(), "1");
  EXPECT_EQ(f.tz[1]->text(), "0");  // a purchase clears the sale
  EXPECT_EQ(f.tz[3]->text(), "0,00");
  EXPECT_EQ(f.tz[4]->text(), "2,50");
}

TEST_F(Herdenfenster, NewSaleNextSavesAndShowsTheDefaultsAgain) {
  const QVector<qint64> ferkel = fuenfferkel();
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  f.show();
  test::tippen(f.tdat, "10.06.2024");
  test::tippen(f.tz[1], "2");
  f.ferkelauswahl->abgangsetzen(Ferkelabgang::Abgangsdatum);
  test::tippen(f.kom[0], "Hof Lange");
  test::tippen(f.kom[3], "B2");
  // No dialog is scripted yet, so the report is expected to stay empty after saving.
  Skriptdialoge s;
  // Button 2 saves the entry and starts the next one; the save gives exactly one beep.
  f.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(tonanzahl(), 1);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  // The two oldest piglets are booked out with the typed date and customer.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsdatum = '2024-06-10' and Abnehmer = 'Hof Lange'"), 2);
  // The two booked out are gone from the grid; the defaults are back, pen and choice stay.
  EXPECT_EQ(f.ferkelauswahl->gridli()->zeilenanzahl(), 3);
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 0);
  EXPECT_EQ(f.tdat->text(), test::testtagesdatum);
  EXPECT_EQ(f.tz[1]->text(), "0");
  EXPECT_TRUE(f.kom[0]->currentText().isEmpty());
  EXPECT_EQ(f.kom[3]->currentText(), "B2");
  EXPECT_TRUE(f.ferkelauswahl->optiverkauf(2)->isChecked());
  EXPECT_NE(f.kom[0]->findText("Hof Lange"), -1);
  EXPECT_NE(f.kom[3]->findText("B2"), -1);

  // The reasons box: nothing written, no beep.
  einstellungszahl[24] = 1;
  s.meldung("Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...Anzahl (Einkauf oder Verkauf) fehlt.\r\n");
  f.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  test::tippen(f.tz[0], "2");
  // A purchase of 2 saved with button 0; that save makes no sound, so the count stays at 1.
  f.ok_Click(0);
  EXPECT_EQ(tonanzahl(), 1);  // switched off
  einstellungszahl[24] = 0;
  // 5 piglets + 2 bought = 7: the two sold ones keep their rows, only marked with a disposal date.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 7);  // B2-1, B2-2
  // Button 0 closes the window as accepted after saving.
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(Herdenfenster, OldSaleInChangeMarksNoPigletsAndStepsRound) {
  fuenfferkel();
  verkauf("01.06.2024", 3, "Erster");
  verkauf("02.06.2024", 1, "Zweiter");
  Gitter li;
  // Two sales sorted by date; row 2 is "Zweiter" with 1 piglet, and the entry window reads the
  // list's current row when it opens.
  Abfrage a = db().abfrage("select * from Ferkelverkauf order by Datum");
  li.datensatzquelle(a);
  li.aktuellezeile(2);
  eingabemodus = "Ändern";
  EB_Verkauf_Ferkel_Eingabe f(&li);
  f.show();
  EXPECT_EQ(f.tz[1]->text(), "1");
  EXPECT_EQ(f.kom[0]->currentText(), "Zweiter");
  EXPECT_TRUE(f.ok[1]->isVisible());
  // Stepping past the last row wraps round to row 1.
  f.ok_Click(2);  // next after the last row: row 1
  EXPECT_EQ(li.aktuellezeile(), 1);
  EXPECT_EQ(f.tz[1]->text(), "3");
  EXPECT_EQ(f.kom[0]->currentText(), "Erster");
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 0);  // no selection by count in "Ändern"
  // In "Ändern" the count changes without marking any piglet.
  test::tippen(f.tz[1], "4");
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 0);
  test::tippen(f.tz[2], "10");
  // Going back saves row 1 first, so the stored count becomes 4, and from row 1 it wraps to row 2.
  f.ok_Click(1);  // previous before row 1: the last row
  EXPECT_EQ(li.aktuellezeile(), 2);
  EXPECT_EQ(anzahl("select Anzahl_Verkauf from Ferkelverkauf where Kunde = 'Erster'"), 4);
  // Changing a sale books no piglet out: all five keep an empty disposal date.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsdatum is null"), 5);
  // Stepping back to row 1 shows what was saved, not the list's old reading.
  f.ok_Click(1);
  EXPECT_EQ(f.tz[1]->text(), "4");
  EXPECT_EQ(f.tz[2]->text(), "10,00");
}

// ---------------------------------------------------------------- loss entry

// Marks clicked by hand stay when the count is typed or stepped afterwards: the count says how
// many piglets were lost, the marks which registered piglets are among them.
TEST_F(Herdenfenster, LossMarksByMouseAndACountChangeKeepsThem) {
  fuenfferkel();
  eingabemodus = "Neu";
  EB_Verluste_Ferkel_Eingabe f(nullptr);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Verluste von Ferkel eingeben/ändern");
  EXPECT_EQ(f.tz[0]->text(), "0");
  EXPECT_EQ(f.tz[1]->text(), "0,00");
  EXPECT_EQ(f.ferkelauswahl->ueberschrift()->text(), "Aufgrund des Ferkelverlustes...");
  // Marks set by hand; gitterklick then sets the loss count to 3 and switches the choice to option
  // 1.
  for (int i : {1, 2, 3}) f.ferkelauswahl->gridli()->zeilemarkiert(i, true);
  f.ferkelauswahl->gitterklick();
  EXPECT_EQ(f.tz[0]->text(), "3");
  EXPECT_TRUE(f.ferkelauswahl->optiverkauf(1)->isChecked());
  // A typed digit changes only the count, not the three marks.
  QTest::keyClick(f.tz[0], Qt::Key_4);
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 3);
  // Stepping the count up leaves the marks alone as well.
  emit f.UpDown->upClick();
  EXPECT_EQ(f.ferkelauswahl->markiertanzahl(), 3);
  test::tippen(f.tz[0], "0");
  // As in the sale window, stepping down from 0 stays at 0.
  emit f.UpDown->downClick();
  EXPECT_EQ(f.tz[0]->text(), "0");

  // Two marked piglets booked out with the loss reason; the typed count stays as typed.
  f.ferkelauswahl->gridli()->zeilemarkiert(3, false);
  // With row 3 unmarked, two marks remain; the click leaves the typed count at "0" this time.
  f.ferkelauswahl->gitterklick();
  EXPECT_EQ(f.tz[0]->text(), "0");
  f.tz[0]->selectAll();
  QTest::keyClick(f.tz[0], Qt::Key_2);
  f.ferkelauswahl->abgangsetzen(Ferkelabgang::Abgangsdatum);
  test::tippen(f.kom[0], "erdrückt");
  Skriptdialoge s;
  f.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  // Only the two marked piglets get the loss reason; the third stays in the grid, leaving three
  // rows.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsgrund = 'erdrückt'"), 2);
  EXPECT_EQ(f.ferkelauswahl->gridli()->zeilenanzahl(), 3);
  EXPECT_NE(f.kom[0]->findText("erdrückt"), -1);  // offered for the next loss
  // The loss row stores the typed count of 2.
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verluste"), 2);
}

// ---------------------------------------------------------------- list windows

TEST_F(Herdenfenster, EmptyListRefusesChangeDeleteAndCopy) {
  EB_Verkauf_Ferkel f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Einkauf und Verkauf von Ferkel");
  EXPECT_EQ(f.li->zeilenanzahl(), 0);
  Skriptdialoge s;
  // Three notices, scripted in the order of the three clicks below, one for each refused action on
  // the empty list.
  s.meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.")
      .meldung("Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten.")
      .meldung("Bitte markieren Sie zuerst einen Datensatz, der kopiert werden soll!");
  f.aendern_Click();
  f.loeschen_Click();
  f.kopieren_Click();
  EXPECT_EQ(s.bericht(), "");
}

// Amounts show as money everywhere: two decimals with a decimal comma, whatever the stored double
// (3 x 32,45 is 97.35000000000001) and whatever the C library's locale; weights as typed.
class HerdenfensterGerman : public test::MitDeutschenZahlen<Herdenfenster> {};
TEST_F(HerdenfensterGerman, ListShowsAmountsWithTwoDecimalsAndWeightsAsTyped) {
  // 8.2f widened to double is not exactly 8.2, yet the list shows "8,2".
  db().einfuegen("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Verkauf", 2}, {"Preis_je_Stück", 35.3},
                                   {"Einnahmen", 70.6}, {"Ausgaben", 0}, {"Stück_Gewicht_kg", double(8.2f)},
                                   {"Gesamtgewicht_kg", double(16.4f)}, {"Kennung", 0}});
  db().einfuegen("Ferkelverkauf", {{"Datum", "02.06.2024"}, {"Anzahl_Verkauf", 3}, {"Preis_je_Stück", 32.45},
                                   {"Einnahmen", 3 * 32.45}, {"Ausgaben", 0}, {"Kennung", 0}});
  // Both amounts show rounded to two decimals, as the expected texts "111,00" and "1126,00" below
  // give.
  db().einfuegen("Ferkelverkauf", {{"Datum", "03.06.2024"}, {"Anzahl_Einkauf", 1}, {"Preis_je_Stück", 111.00009999},
                                   {"Einnahmen", 0}, {"Ausgaben", 1125.995}, {"Kennung", 0}});
  EB_Verkauf_Ferkel f;
  f.show();
  ASSERT_EQ(f.li->zeilenanzahl(), 3);
  const struct {
    int zeile;
    const char* spalte;
    const char* text;
  } faelle[] = {{1, "Preis_je_Stück", "35,30"}, {1, "Einnahmen", "70,60"},         {1, "Ausgaben", "0,00"},
                {1, "Stück_Gewicht_kg", "8,2"}, {1, "Gesamtgewicht_kg", "16,4"},  {2, "Preis_je_Stück", "32,45"},
                {2, "Einnahmen", "97,35"},      {3, "Preis_je_Stück", "111,00"},  {3, "Ausgaben", "1126,00"}};
  for (const auto& fall : faelle)
    EXPECT_EQ(f.li->zellentext(fall.zeile, fall.spalte), fall.text) << fall.zeile << " " << fall.spalte;
}

TEST_F(Herdenfenster, ListShowsEveryRowByDateWithTheLastCurrentAndIsReadOnly) {
  verkauf("03.06.2024", 1);
  verkauf("01.06.2024", 2);
  // This row is tied to the animal S1 instead of Kennung 0.
  db().einfuegen("Ferkelverkauf", {{"Datum", "02.06.2024"}, {"Anzahl_Verkauf", 5}, {"Kennung", tier("S1")}});
  EB_Verkauf_Ferkel f;
  f.show();
  ASSERT_EQ(f.li->zeilenanzahl(), 3);
  // Rows are sorted by date, so the last-inserted 03.06. row ends up as row 3, and that last row
  // is current.
  EXPECT_EQ(f.li->aktuellezeile(), 3);
  EXPECT_EQ(f.li->zellentext(3, "Datum"), "03.06.2024");
  EXPECT_EQ(f.li->spaltenanzahl(), 13);
  EXPECT_EQ(f.li->spaltenobjekt(12).titel(), "Kennung");
  EXPECT_FALSE(f.li->allowedit());
  EXPECT_FALSE(f.li->allowdelete());

  // The Del key takes the window's way, with its question.
  einstellungszahl[55] = 1;
  Skriptdialoge s;
  s.frage(loeschfrage, false);
  QKeyEvent entf(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(f.li->ansicht(), &entf);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 3);
  // listeneuladen is reset so the count afterwards shows exactly one reload caused by the delete.
  listeneuladen = 0;
  s.frage(loeschfrage, true);
  f.loeschen_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(f.li->zeilenanzahl(), 2);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf where Datum = '2024-06-03'"), 0);
  einstellungszahl[55] = 0;
  f.li->aktuellezeile(1);
  // With setting 55 off, row 1 is deleted at once, leaving one row.
  f.loeschen_Click();  // no question without the setting
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
}

TEST_F(Herdenfenster, CopyAsksForADateAndKeepsTheSourceRowCurrent) {
  const qint64 sau = tier("S1");
  const qint64 quelle = db().einfuegen(
      "Verluste", {{"Datum", "02.06.2024"}, {"Anzahl_Ferkel", 2}, {"Muttersau", "S1"}, {"Kennung", sau}});
  db().einfuegen("Verluste", {{"Datum", "05.06.2024"}, {"Anzahl_Ferkel", 1}});
  EB_Verluste_Ferkel f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Verluste Ferkel");
  f.li->aktuellezeile(1);
  Skriptdialoge s;
  // A blank answer, a cancelled input and an impossible date; only the impossible date gives a
  // notice, and none of the three makes a copy.
  s.eingabe(datumsfrage, "   ").eingabe(datumsfrage, QString()).eingabe(datumsfrage, "30.02.2024");
  s.meldung("Es wird keine Kopie erstellt, weil das Datum nicht korrekt ist!");
  listeneuladen = 0;
  f.kopieren_Click();
  f.kopieren_Click();
  f.kopieren_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listeneuladen, 0);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 2);
  // The short form "0107" is taken as a date: the copy is stored with 01.07.2024.
  s.eingabe(datumsfrage, "0107");
  f.kopieren_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listeneuladen, 1);
  ASSERT_EQ(f.li->zeilenanzahl(), 3);
  // After the reload the current row is still the copied one, found by its ID.
  EXPECT_EQ(f.li->zellentext(f.li->aktuellezeile(), "ID").toLongLong(), quelle);
  EXPECT_EQ(f.li->zellentext(3, "Datum"), "01.07.2024");
  // The copy keeps the animal link and the mother sow of the source.
  EXPECT_EQ(f.li->zellentext(3, "Kennung").toLongLong(), sau);
  EXPECT_EQ(f.li->zellentext(3, "Muttersau"), "S1");
}

TEST_F(Herdenfenster, NewAndChangeGoThroughTheEntryWindowAndReloadTheList) {
  const qint64 sau = tier("S5");
  db().einfuegen("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", sau}});
  EB_Verluste_Ferkel f;
  int geoeffnet = 0;
  // The hook takes the place of opening the entry window itself: it fills in the fields, or checks
  // them when changing, then confirms with button 0.
  f.eingabeanzeigen = [&](QDialog& d) {
    ++geoeffnet;
    auto& e = dynamic_cast<EB_Verluste_Ferkel_Eingabe&>(d);
    e.show();
    if (e.neumodus()) {
      test::tippen(e.tz[0], "2");
      test::tippen(e.kom[1], "S5");
    } else {
      EXPECT_EQ(e.tz[0]->text(), "2");
      EXPECT_EQ(e.kom[1]->currentText(), "S5");
      test::tippen(e.tz[0], "10");  // 10 - 2 - 10 + 2 = 0: no question, the own count goes back
    }
    e.ok_Click(0);
  };
  f.show();
  listeneuladen = 0;
  Skriptdialoge s;
  // Neu opens the entry window in new mode; after saving, the list is reloaded once and holds the
  // new row.
  f.neu_Click();
  EXPECT_EQ(listeneuladen, 1);
  ASSERT_EQ(f.li->zeilenanzahl(), 1);
  EXPECT_EQ(f.li->zellentext(1, "Kennung").toLongLong(), sau);
  // Change opens the same window on row 1 in "Ändern", which stays the global mode afterwards.
  f.aendern_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet, 2);
  EXPECT_EQ(f.li->zellentext(1, "Anzahl_Ferkel"), "10");
  EXPECT_EQ(eingabemodus, "Ändern");
}

}  // namespace
}  // namespace ebrix

namespace ebrix {
namespace {

// Takings of 999 piglets at 99999,99 each are shown and saved whole, not cut to the box's
// typing width of 8 characters.
TEST_F(Herdenfenster, LongAmountsAreShownAndSavedWhole) {
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  f.show();
  test::tippen(f.tdat, "10.06.2024");
  test::tippen(f.tz[1], "999");
  // Finishing both boxes works out the takings: 999 × 99999,99 = 99899990,01, eleven characters,
  // wider than the eight the box takes while typing.
  feldhandler<Zahlenfeld>(f.tz[1])->abschliessen();
  test::tippen(f.tz[2], "99999,99");
  feldhandler<Zahlenfeld>(f.tz[2])->abschliessen();
  EXPECT_EQ(f.tz[3]->text(), "99899990,01");
  Skriptdialoge s;
  f.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  // The stored double equals the full amount, so nothing was cut on the way to the table.
  EXPECT_EQ(db().wert("select Einnahmen from Ferkelverkauf").toDouble(), 99899990.01);
}

}  // namespace
}  // namespace ebrix
