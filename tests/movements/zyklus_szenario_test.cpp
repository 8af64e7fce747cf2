// A sow's cycle typed with the keyboard alone, as a farmer does it: the entry forms are shown as
// windows, every box is typed into and left with Enter, and the last Enter presses the button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "movements/verschiebung.h"
#include "platform/dialoge.h"

using namespace ebrix;

// Gives googletest a readable form for QString values, so a failed comparison prints the text in
// quotes.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Runs each movement form as a real window on top of the movement-list fixture, so keys typed
// through the test helper reach the focused widget the way a user's keys would.
class Zyklusszenario : public test::Bewegungslistentest {
 protected:
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    einstellungszahl[43] = 0;  // no cycle-date hints
    einstellungszahl[44] = 0;
  }
  // Set in the constructor because googletest builds the fixture before it calls SetUp, so the
  // flag is already in place when the base fixture is set up.
  Zyklusszenario() { alsfenster = true; }
  // Each call types the text into the focused box and leaves it with Enter; an empty text just
  // presses Enter and accepts what the box already holds.
  static void tippen(const QString& text) { test::tastentippen(text); }
  static QString fokus() { return test::fokusname(); }
};

// Books a litter and then its weaning, with all fields typed in the order the focus moves through
// them.
TEST_F(Zyklusszenario, FerkelungUndAbsetzungMitFerkelnNurMitDerTastatur) {
  const qint64 sau = tier("412");
  // The group typed in the weaning form is put into the group register first, so it is a known
  // entry.
  db().einfuegen("Stammdaten_Gruppe", {{"Inhalt", "Aufzucht"}});
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    ASSERT_EQ(fokus(), "tdat");
    // Only day and month are typed, and the box is expected to show them completed with the year
    // 2024.
    tippen("0103");
    EXPECT_EQ(f.tdat->text(), "01.03.2024");
    tippen("14");  // total
    // Enter on the live-born box takes the proposed value, which is the total of 14.
    tippen("");    // live-born follows: 14
    // Entering 2 still-born changes live-born to 14 − 2 = 12.
    tippen("2");   // still-born: live-born 12
    EXPECT_EQ(f.tz[1]->text(), "12");
    tippen("1,4");
    tippen("25");
    tippen("Guter Wurf");
    tippen("");
    // After the last box the focus is on the form's button, so the next Enter presses it.
    EXPECT_EQ(fokus(), "ok_Verschiebung");
    QTest::keyClick(f.ok[0], Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  w->neuKlick();
  // Choice 3 opens the weaning form for the same sow.
  w->optiKlick(3);
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    ASSERT_EQ(fokus(), "tdat");
    tippen("2903");
    // The proposal comes from the litter booked above.
    EXPECT_EQ(f.tz[0]->text(), "12");  // the live-born of the litter
    tippen("11");                      // one lost: the loss box proposes it
    // 12 live-born minus 11 weaned gives the proposed loss of 1.
    EXPECT_EQ(f.tz[2]->text(), "1");
    tippen("7,5");
    tippen("");
    tippen("");
    tippen("7");  // pen
    tippen("Aufzucht");
    EXPECT_EQ(fokus(), "kon");
    tippen("");
    EXPECT_EQ(fokus(), "tz2");
    tippen("");
    tippen("Totgelegen");
    EXPECT_EQ(fokus(), "ok2");
    // The answer is scripted before the click, because pressing OK asks whether the proposed loss
    // should be booked.
    s.frage("Es ist ein Verlust von 1 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?", true);
    QTest::keyClick(f.ok[0], Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  // The litter row holds the typed values: 14 in total, 12 live-born and 2 still-born.
  EXPECT_EQ(anzahl("select count(*) from Ferkelung where Kennung = ? and Ferkel_Gesamt = 14 and Ferkel_Lebendig = 12 "
                   "and Ferkel_Tot = 2 and Kosten = 25 and Kommentar = 'Guter Wurf'",
                   {sau}),
            1);
  // The weaning date typed as 2903 is stored as 2024-03-29.
  EXPECT_EQ(anzahl("select count(*) from Absetzung where Kennung = ? and Anzahl_Ferkel = 11 and Datum = '2024-03-29'",
                   {sau}),
            1);
  EXPECT_EQ(anzahl("select count(*) from Verluste where Kennung = ? and Anzahl_Ferkel = 1 and Grund = 'Totgelegen'",
                   {sau}),
            1);
  // Each of the 11 weaned piglets becomes its own row with the pen, group and weight from the form
  // and the litter's date as birth date.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel' and Stallnr = '7' and Gruppe = 'Aufzucht' and "
                   "Geburtsdatum = '2024-03-01' and Zugangsgewicht_kg = 7.5"),
            11);
}

// Books a treatment with a drug the register does not know yet.
TEST_F(Zyklusszenario, BehandlungMitUnbekanntemMedikamentNurMitDerTastatur) {
  const qint64 sau = tier("412");
  Skriptdialoge s;
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    ASSERT_EQ(fokus(), "tdat");
    tippen("0503");
    tippen("Eisengabe");
    tippen("Ferrodex");
    tippen("2");
    EXPECT_EQ(fokus(), "kom1");
    // The unit is a pick box, so it is moved with the arrow keys instead of being typed into.
    QTest::keyClick(f.kom[1], Qt::Key_Down);
    QTest::keyClick(f.kom[1], Qt::Key_Down);  // ml
    tippen("");
    tippen("i.m.");
    // The waiting time of 14 days from 05.03.2024 sets the end date to 19.03.2024.
    tippen("14");
    EXPECT_EQ(f.tdat1->text(), "19.03.2024");
    tippen("");
    tippen("Dr. Meyer");
    tippen("R-1");
    tippen("3,2");
    tippen("");
    tippen("");
    EXPECT_EQ(fokus(), "ok2");
    // Answering yes to the question about the unknown drug adds it to the register with the cost
    // per dose from the form.
    s.frage(medikamentfrage("Ferrodex"), true);
    QTest::keyClick(f.ok[0], Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Behandlung where Kennung = ?", {sau});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Datum"), "05.03.2024");
  EXPECT_EQ(a.text("Behandlungsart"), "Eisengabe");
  EXPECT_EQ(a.text("Medikament"), "Ferrodex");
  EXPECT_EQ(a.dezimal("Menge"), 2.0);
  EXPECT_EQ(a.text("Einheit"), "ml");
  EXPECT_EQ(a.zahl("Wartezeit_Tage"), 14);
  EXPECT_EQ(a.text("Wartezeit_Datum"), "19.03.2024");
  EXPECT_EQ(a.text("Tierarzt"), "Dr. Meyer");
  EXPECT_EQ(a.dezimal("Kosten"), 3.2);
  // The new register entry takes its cost per dose from the 3,2 typed as cost.
  EXPECT_EQ(anzahl("select count(*) from Medikamente where Medikament = 'Ferrodex' and Kosten_je_Gabe = 3.2"), 1);
}

// Books a transfer, a loss and a sale one after the other for a sow that already has a litter of
// 12.
TEST_F(Zyklusszenario, VerschiebungVerlustUndVerkaufNurMitDerTastatur) {
  const qint64 sau = tier("412"), amme = tier("500");
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Lebendig", 12}, {"Kennung", sau}});
  Skriptdialoge s;
  oeffnen(4, 1, {1});
  formular<EE_Bewegungsdaten_Verschiebung>([&](EE_Bewegungsdaten_Verschiebung& f) {
    tippen("0303");
    tippen("3");
    // The partner is found by the number of the second sow created above.
    tippen("500");
    tippen("");
    tippen("");
    EXPECT_EQ(fokus(), "ok2");
    QTest::keyClick(f.ok[0], Qt::Key_Return);
  });
  w->neuKlick();
  w->optiKlick(5);
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    tippen("0403");
    tippen("2");
    tippen("Verhungert");
    tippen("10");
    tippen("");
    tippen("");
    EXPECT_EQ(fokus(), "optiverkauf0");  // the disposal choice next, then the grid
    QTest::keyClick(f.ok[0], Qt::Key_Return);
  });
  w->neuKlick();
  w->optiKlick(6);
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    tippen("0503");
    tippen("4");
    tippen("45,5");
    // Revenue is computed as count times price per piglet: 4 × 45,5 = 182,00.
    EXPECT_EQ(f.tz[2]->text(), "182,00");
    tippen("");
    tippen("28");
    // The total weight is computed the same way from the weight per piglet: 4 × 28 = 112,00.
    EXPECT_EQ(f.tz[4]->text(), "112,00");
    tippen("");
    tippen("Schulte");
    tippen("");
    EXPECT_EQ(fokus(), "optiverkauf0");
    QTest::keyClick(f.ok[0], Qt::Key_Return);
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {sau}), 3);
  // The transfer gives 3 to the booked sow and writes the counter row of −3 on the partner.
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {amme}), -3);
  EXPECT_EQ(anzahl("select count(*) from Verluste where Kennung = ? and Anzahl_Ferkel = 2 and Kosten = 10", {sau}), 1);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf where Kennung = ? and Anzahl_Verkauf = 4 and Einnahmen = 182 and "
                   "Gesamtgewicht_kg = 112 and Kunde = 'Schulte'",
                   {sau}),
            1);
}

}  // namespace
