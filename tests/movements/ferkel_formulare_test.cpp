// The piglet sale and piglet loss forms of a sow, opened from the movement list and driven
// headless: the count and the piglet marks, the questions, the batch rules, and what a save does
// to the piglet animals, also on the next save of the same opening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "core/feldhandler.h"
#include "core/globals.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Ferkelformular : public test::Bewegungslistentest {
 protected:
  // Opens the movement list of kind art on the main list's sows (current row and marks).
  void oeffnen(int art, int aktuell, const QVector<int>& markiert) {
    test::Bewegungslistentest::oeffnen(art, aktuell, markiert, "Art = 'Sau'");
  }
  // A sow with a litter of lebend live-born on 01.02.2024.
  qint64 sauMitWurf(const QString& nummer, int lebend) {
    const qint64 sau = tier(nummer);
    db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", lebend}, {"Kennung", sau}});
    return sau;
  }
  qint64 ferkel(const QString& nummer, const QString& geboren, const QString& stall = "A1") {
    return tier(nummer, "Ferkel", {{"Stallnr", stall}, {"Geburtsdatum", geboren}});
  }
  QString feld(const QString& tabelle, qint64 id, const QString& name) {
    return db().wert("select " + name + " from " + tabelle + " where ID = ?", {id}).toString();
  }
  static QVector<bool> marken(Gitter* g) {
    QVector<bool> m;
    for (int z = 1; z <= g->zeilenanzahl(); ++z) m << g->zeilemarkiert(z);
    return m;
  }
};

// --- Piglet sale -----------------------------------------------------------------------------------

TEST_F(Ferkelformular, VerkaufNeuMarkiertAeltestesUndFragtVorDemBehalten) {
  const qint64 sau = tier("4711");
  const qint64 alt = ferkel("A1-1", "01.02.2024");
  const qint64 jung = ferkel("A1-2", "01.03.2024");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    EXPECT_EQ(f.windowTitle(), "Ferkelverkauf eingeben");
    EXPECT_EQ(f.tz[0]->text(), "1");
    for (int k = 1; k < 5; ++k) EXPECT_EQ(f.tz[size_t(k)]->text(), "0,00");
    EXPECT_EQ(f.gridli()->zellentext(1, "Nummer"), "A1-1");
    EXPECT_EQ(marken(f.gridli()), (QVector<bool>{true, false}));
    EXPECT_EQ(f.ferkel->abgang(), Ferkelabgang::Belassen);
    // The keep warning; No writes nothing.
    s.frage(ferkelbehaltenfrage(), false);
    EXPECT_FALSE(f.okKlick(0));
    EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
    // Option 1: the balance question of a sow without litters, then the sale with the piglet gone.
    f.ferkel->abgangsetzen(Ferkelabgang::Loeschen);
    s.frage(ferkelbilanzfrage("4711", -1), true);
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf where Kennung = ? and Muttersau = '4711'", {sau}), 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {alt}), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {jung}), 1);
}

TEST_F(Ferkelformular, VerkaufNaechsterBuchtAusgebuchteFerkelNichtNochmalAus) {
  tier("4711");
  db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 12}, {"Kennung", 1}});
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  const qint64 f2 = ferkel("A1-2", "01.03.2024");
  const qint64 f3 = ferkel("A1-3", "01.04.2024");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    f.ferkel->abgangsetzen(Ferkelabgang::Abgangsdatum);
    tippen(f.tdat, "03.04.2024");
    tippen(f.tz[0], "2");  // the two oldest
    tippen(f.tz[1], "45,50");
    tippen(f.tz[3], "8,25");
    tippen(f.kom[0], "Schulte");
    EXPECT_TRUE(f.okKlick(2));
    // The grid is read again: only the piglet left, marked by the fresh count of 1.
    ASSERT_EQ(f.gridli()->zeilenanzahl(), 1);
    EXPECT_EQ(f.gridli()->zellentext(1, "Nummer"), "A1-3");
    EXPECT_EQ(f.tz[0]->text(), "1");
    EXPECT_EQ(marken(f.gridli()), QVector<bool>{true});
    tippen(f.kom[0], "Meier");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 2);
  for (qint64 f : {f1, f2}) {
    EXPECT_EQ(feld("Sauen", f, "Abnehmer"), "Schulte");
    EXPECT_EQ(feld("Sauen", f, "Abgangsdatum"), "03.04.2024");
    EXPECT_DOUBLE_EQ(feld("Sauen", f, "Verkaufspreis").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(feld("Sauen", f, "Abgangsgewicht_kg").toDouble(), 8.25);
    EXPECT_EQ(feld("Sauen", f, "Abgangsgrund"), "");
  }
  EXPECT_EQ(feld("Sauen", f3, "Abnehmer"), "Meier");
  EXPECT_EQ(listeneuladen, 1);
}

TEST_F(Ferkelformular, VerkaufAendernMarkiertKeineFerkelNachAnzahl) {
  const qint64 sau = tier("4711");
  db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 3}, {"Kennung", sau}});
  const qint64 satz = db().einfuegen("Ferkelverkauf", {{"Datum", "01.04.2024"}, {"Anzahl_Verkauf", 3},
                                                        {"Anzahl_Einkauf", 2}, {"Ausgaben", 12.0},
                                                        {"Muttersau", "alt"}, {"Preis_je_Stück", 40.0},
                                                        {"Kennung", sau}});
  for (int i = 1; i <= 4; ++i) ferkel(QString("A1-%1").arg(i), QString("0%1.03.2024").arg(i));
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    EXPECT_EQ(f.tz[0]->text(), "3");
    EXPECT_EQ(f.tz[1]->text(), "40,00");
    EXPECT_EQ(f.ferkel->markiertanzahl(), 0);
    tippen(f.tz[0], "2");  // a changed count selects nothing either
    EXPECT_EQ(f.ferkel->markiertanzahl(), 0);
    tippen(f.tz[0], "3");
    tippen(f.tz[1], "41,00");
    f.ferkel->abgangsetzen(Ferkelabgang::Loeschen);
    // Balance 3 - 3 - 3 + 3 = 0: no question; no piglet marked, so none disposed of.
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 4);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  EXPECT_EQ(feld("Ferkelverkauf", satz, "Anzahl_Verkauf"), "3");
  EXPECT_EQ(feld("Ferkelverkauf", satz, "Preis_je_Stück"), "41");
  EXPECT_EQ(feld("Ferkelverkauf", satz, "Anzahl_Einkauf"), "2");
  EXPECT_EQ(feld("Ferkelverkauf", satz, "Ausgaben"), "12");
  EXPECT_EQ(feld("Ferkelverkauf", satz, "Muttersau"), "alt");
}

TEST_F(Ferkelformular, VerkaufGitterklickOhneMarkeGibtNullUndWirdAbgewiesen) {
  tier("4711");
  ferkel("A1-1", "01.02.2024");
  ferkel("A1-2", "01.03.2024");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    tippen(f.tz[1], "10,00");
    f.gridli()->zeilemarkiert(1, false);
    f.gridli()->zeilemarkiert(2, true);
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "1");
    EXPECT_EQ(marken(f.gridli()), (QVector<bool>{false, true}));  // the count does not re-mark
    EXPECT_EQ(f.ferkel->abgang(), Ferkelabgang::Loeschen);
    f.gridli()->zeilemarkiert(2, false);
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "0");
    s.meldung(ferkelanzahlmeldung());
    EXPECT_FALSE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
}

TEST_F(Ferkelformular, VerkaufTippenUndPfeile) {
  tier("4711");
  for (int i = 1; i <= 4; ++i) ferkel(QString("A1-%1").arg(i), QString("0%1.03.2024").arg(i));
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    tippen(f.tz[1], "12,5");
    EXPECT_EQ(f.tz[1]->text(), "12,50");
    EXPECT_EQ(f.tz[2]->text(), "12,50");
    // A key typed over the selected count replaces it; the count selects the oldest piglets.
    f.tz[0]->selectAll();
    QTest::keyClick(f.tz[0], Qt::Key_3);
    EXPECT_EQ(f.tz[0]->text(), "3");
    EXPECT_EQ(marken(f.gridli()), (QVector<bool>{true, true, true, false}));
    QTest::keyClick(f.tz[0], Qt::Key_A);  // dropped
    EXPECT_EQ(f.tz[0]->text(), "3");
    // The amount follows the count's final text once the box is left, not each key.
    EXPECT_EQ(f.tz[2]->text(), "12,50");
    feldhandler<Zahlenfeld>(f.tz[0])->abschliessen();
    EXPECT_EQ(f.tz[2]->text(), "37,50");
    f.UpDown->hoch()->click();
    EXPECT_EQ(f.tz[0]->text(), "4");
    EXPECT_EQ(f.tz[2]->text(), "50,00");
    tippen(f.tz[0], "999");
    f.UpDown->hoch()->click();
    EXPECT_EQ(f.tz[0]->text(), "999");
    tippen(f.tz[0], "1");
    f.UpDown->runter()->click();
    EXPECT_EQ(f.tz[0]->text(), "1");
    // Emptied and left: amount and total weight follow the empty count, then it becomes 1.
    tippen(f.tz[0], "");
    EXPECT_EQ(f.tz[2]->text(), "0,00");
    EXPECT_EQ(f.tz[0]->text(), "1");
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
}

TEST_F(Ferkelformular, VerkaufSammelbuchungOhneBehaltenwarnungUndBilanz) {
  const qint64 s1 = tier("4711");
  const qint64 s2 = tier("4712");
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  Skriptdialoge s;
  oeffnen(6, 2, {1, 2});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    EXPECT_EQ(f.ferkel->markiertanzahl(), 1);  // kept, with no keep warning in a batch
    tippen(f.tz[0], "2");
    tippen(f.tz[1], "45,50");
    tippen(f.tz[2], "91,00");
    tippen(f.kom[0], "Schulte");
    s.frage(ferkelverkaufsammelfrage(2), true);
    EXPECT_TRUE(f.okKlick(2));
    tippen(f.tz[0], "2");
    tippen(f.tz[2], "91,00");
    tippen(f.kom[0], "Schulte");
    s.frage(ferkelverkaufsammelfrage(2), false);  // No: the current sow only, still unchecked
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Ferkelverkauf order by ID");
  const QVector<QPair<qint64, QString>> sauen{{s1, "4711"}, {s2, "4712"}, {s2, "4712"}};
  for (const auto& [kennung, nummer] : sauen) {
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.zahl("Kennung"), kennung);
    EXPECT_EQ(a.text("Muttersau"), nummer);
    EXPECT_EQ(a.zahl("Anzahl_Einkauf"), 0);
    EXPECT_EQ(a.dezimal("Ausgaben"), 0.0);
    EXPECT_EQ(a.zahl("Anzahl_Verkauf"), 2);
    EXPECT_EQ(a.dezimal("Einnahmen"), 91.0);
    EXPECT_EQ(a.text("Kunde"), "Schulte");
  }
  EXPECT_FALSE(a.naechste());
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde where Inhalt = 'Schulte'"), 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ? and Abgangsdatum is null", {f1}), 1);
}

// --- Piglet losses --------------------------------------------------------------------------------

// The count that marks clicked by hand give is the farmer's to change: a count typed or stepped
// afterwards keeps his marks (they say which registered piglets are among the count).
TEST_F(Ferkelformular, VerlustMarkenSetzenAnzahlUndAnzahlLaesstHandmarken) {
  tier("4711");
  ferkel("B1-1", "01.02.2024", "B1");
  ferkel("A1-1", "01.03.2024", "A1");
  ferkel("A1-2", "01.04.2024", "A1");
  oeffnen(5, 1, {1});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    EXPECT_EQ(f.windowTitle(), "Verluste (Ferkel) eingeben");
    EXPECT_EQ(f.tz[0]->text(), "1");
    EXPECT_EQ(f.tz[1]->text(), "0,00");
    EXPECT_EQ(f.kom[0]->itemText(0), "Verhungert");
    EXPECT_EQ(f.kom[0]->itemText(3), "Sonstiges");
    EXPECT_EQ(f.gridli()->zellentext(1, "Nummer"), "A1-1");  // by pen and number
    EXPECT_EQ(f.ferkel->markiertanzahl(), 0);
    f.gridli()->zeilemarkiert(1, true);
    f.gridli()->zeilemarkiert(3, true);
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "2");
    EXPECT_EQ(f.ferkel->abgang(), Ferkelabgang::Loeschen);
    f.UpDown->hoch()->click();
    EXPECT_EQ(f.tz[0]->text(), "3");
    EXPECT_EQ(marken(f.gridli()), (QVector<bool>{true, false, true}));
    f.gridli()->zeilemarkiert(2, true);
    QTest::keyClick(f.tz[0], Qt::Key_End);
    QTest::keyClick(f.tz[0], Qt::Key_5);
    EXPECT_EQ(f.tz[0]->text(), "35");
    EXPECT_EQ(f.ferkel->markiertanzahl(), 3);
    tippen(f.tz[0], "99");
    f.UpDown->hoch()->click();
    EXPECT_EQ(f.tz[0]->text(), "99");
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
}

// Leaving the count box by Tab keeps the marks (as the herd loss form does): OK books out the
// piglets the grid shows marked, with the count and choice the form shows.
TEST_F(Ferkelformular, VerlustTabAusDerAnzahlBehaeltDieMarken) {
  tier("4711");
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  const qint64 f2 = ferkel("A1-2", "01.02.2024");
  ferkel("A1-3", "01.02.2024");
  Skriptdialoge s;
  oeffnen(5, 1, {1});
  alsfenster = true;
  bool gelaufen = false;
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    gelaufen = true;
    tippen(f.tdat, "03.04.2024");
    f.gridli()->zeilemarkiert(1, true);
    f.gridli()->zeilemarkiert(2, true);
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "2");
    f.tz[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.tz[0], Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f.tz[0]);
    EXPECT_EQ(f.tz[0]->text(), "2");
    EXPECT_EQ(marken(f.gridli()), (QVector<bool>{true, true, false}));
    f.tz[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.tz[0], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(f.ferkel->markiertanzahl(), 2);
    // Delete changes the count as Backspace does; the marks clicked by hand stay, as with every
    // typed change, and the emptied count takes the number of marks at the next click
    f.tz[0]->setCursorPosition(0);
    QKeyEvent entf(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(f.tz[0], &entf);
    EXPECT_EQ(f.tz[0]->text(), "");
    EXPECT_EQ(f.ferkel->markiertanzahl(), 2);
    f.gridli()->zeilemarkiert(1, true);
    f.gridli()->zeilemarkiert(2, true);
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "2");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_TRUE(gelaufen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (" + QString::number(f1) + "," + QString::number(f2) + ")"), 0);
}

TEST_F(Ferkelformular, VerlustOhneBilanzfrageUndNaechsterMitFrischemGitter) {
  const qint64 sau = tier("4711");
  db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", sau}});
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  const qint64 f2 = ferkel("A1-2", "01.02.2024");
  Skriptdialoge s;
  oeffnen(5, 1, {1});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    f.gridli()->zeilemarkiert(1, true);
    f.gridli()->zeilemarkiert(2, true);
    f.ferkel->gitterklick();
    f.ferkel->abgangsetzen(Ferkelabgang::Abgangsdatum);
    tippen(f.tdat, "03.04.2024");
    tippen(f.kom[0], "Totgelegen");
    EXPECT_TRUE(f.okKlick(2));
    EXPECT_EQ(f.gridli()->zeilenanzahl(), 0);  // both booked out, none offered again
    EXPECT_EQ(f.tdat->text(), "03.04.2024");
    tippen(f.tz[0], "20");  // far beyond the 10 live-born: no question
    tippen(f.kom[0], "Sonstiges");
    tippen(f.tdat, "05.04.2024");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Verluste where Muttersau = '4711'"), 2);
  for (qint64 f : {f1, f2}) {
    EXPECT_EQ(feld("Sauen", f, "Abgangsdatum"), "03.04.2024");
    EXPECT_EQ(feld("Sauen", f, "Abgangsgrund"), "Totgelegen");
  }
  EXPECT_EQ(listeneuladen, 1);
}

TEST_F(Ferkelformular, VerlustSammelbuchungLoeschtFerkelMitBuchungen) {
  tier("4711");
  tier("4712");
  tier("4713");
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  const qint64 f2 = ferkel("A1-2", "01.02.2024");
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Kennung", f1}});
  Skriptdialoge s;
  oeffnen(5, 1, {1, 2, 3});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    f.gridli()->zeilemarkiert(1, true);
    f.gridli()->zeilemarkiert(2, true);
    f.ferkel->gitterklick();
    s.frage(Bewegungseingabe::sammelfrage(3), true);
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(distinct Muttersau) from Verluste where Anzahl_Ferkel = 2"), 3);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f1, f2}), 0);
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), 0);
}

TEST_F(Ferkelformular, VerlustAendernBehaeltMuttersauUndWeistNullAb) {
  const qint64 sau = tier("4711");
  const qint64 satz = db().einfuegen("Verluste", {{"Datum", "01.04.2024"}, {"Anzahl_Ferkel", 2}, {"Grund", "Krank"},
                                                   {"Muttersau", "alt"}, {"Kosten", 3.5}, {"Kennung", sau}});
  Skriptdialoge s;
  oeffnen(5, 1, {1});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    EXPECT_EQ(f.tz[0]->text(), "2");
    EXPECT_EQ(f.kom[0]->currentText(), "Krank");
    EXPECT_EQ(f.tz[1]->text(), "3,50");
    // A click into the grid with no piglet marked writes a count of 0 (a typed 0 is raised to 1).
    f.ferkel->gitterklick();
    EXPECT_EQ(f.tz[0]->text(), "0");
    s.meldung(ferkelanzahlmeldung());
    EXPECT_FALSE(f.okKlick(0));
    tippen(f.tz[0], "4");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(feld("Verluste", satz, "Anzahl_Ferkel"), "4");
  EXPECT_EQ(feld("Verluste", satz, "Muttersau"), "alt");
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 1);
}

TEST_F(Ferkelformular, VerkaufUndAusbuchungSindEineTransaktion) {
  tier("4711");
  db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 12}, {"Kennung", 1}});
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  const qint64 f2 = ferkel("A1-2", "01.03.2024");
  // The second piglet cannot be deleted: the whole save must come to nothing.
  db().ausfuehren("create temp trigger sperre before delete on Sauen when old.ID = " + QString::number(f2) +
                  " begin select raise(abort, 'gesperrt'); end");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    tippen(f.tz[0], "2");
    tippen(f.kom[0], "Schulte");
    f.ferkel->abgangsetzen(Ferkelabgang::Loeschen);
    s.meldung("~Es wurde nichts gespeichert.");
    EXPECT_FALSE(f.okKlick(0));
    EXPECT_EQ(f.ferkel->markiertanzahl(), 2);  // the input stays for another try
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f1, f2}), 2);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde"), 0);
}

TEST_F(Ferkelformular, VerlustgruendeFestVorDenBenutztenUndNeuerGrundDanach) {
  const qint64 sau = tier("4711");
  for (const char* g : {"Verhungert", "Krank", "Grätscher", "Erdrückt", "Krank"})
    db().einfuegen("Verluste", {{"Datum", "01.04.2024"}, {"Grund", g}, {"Anzahl_Ferkel", 1}, {"Kennung", sau}});
  oeffnen(5, 1, {1});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    QStringList liste;
    for (int i = 0; i < f.kom[0]->count(); ++i) liste << f.kom[0]->itemText(i);
    EXPECT_EQ(liste, (QStringList{"Verhungert", "Totgelegen", "Grätscher", "Sonstiges", "Erdrückt", "Krank"}));
    tippen(f.kom[0], "Zu schwach");
    EXPECT_TRUE(f.okKlick(2));
    EXPECT_GE(f.kom[0]->findText("Zu schwach"), 0);
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
}

}  // namespace

// --- Money ------------------------------------------------------------------------------------------

// Price, amount and the piglets' sale price are stored to the cent as typed and computed; single
// precision stored 12345,67 as 12345,6699.
TEST_F(Ferkelformular, VerkaufUndVerlustSpeichernGeldGenau) {
  const qint64 sau = sauMitWurf("4711", 12);
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    f.ferkel->abgangsetzen(Ferkelabgang::Abgangsdatum);
    tippen(f.tz[0], "3");
    tippen(f.tz[1], "12345,67");
    EXPECT_EQ(f.tz[2]->text(), "37037,01");
    tippen(f.tz[3], "8,3");
    EXPECT_EQ(f.tz[4]->text(), "24,90");
    f.gridli()->zeilemarkiert(1, true);
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    tippen(f.tz[1], "99999,99");
    tippen(f.kom[0], "Totgelegen");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->optiKlick(5);
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Preis_je_Stück from Ferkelverkauf").toDouble(), 12345.67);
  EXPECT_EQ(db().wert("select Einnahmen from Ferkelverkauf").toDouble(), 37037.01);
  EXPECT_EQ(db().wert("select Stück_Gewicht_kg from Ferkelverkauf").toDouble(), 8.3);
  EXPECT_EQ(db().wert("select Gesamtgewicht_kg from Ferkelverkauf").toDouble(), 24.9);
  EXPECT_EQ(db().wert("select Verkaufspreis from Sauen where ID = ?", {f1}).toDouble(), 12345.67);
  EXPECT_EQ(db().wert("select Kosten from Verluste").toDouble(), 99999.99);
}

// A computed or stored amount longer than the box's typing width is shown whole and saved whole
// (the box cut "299999,97" to "299999,9", and that was stored).
TEST_F(Ferkelformular, LangeBetraegeWerdenNichtAbgeschnitten) {
  const qint64 sau = sauMitWurf("4711", 12);
  const qint64 verlust = db().einfuegen("Verluste", {{"Datum", "01.03.2024"}, {"Anzahl_Ferkel", 1},
                                                     {"Kosten", 1234567.89}, {"Kennung", sau}});
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    tippen(f.tz[0], "3");
    tippen(f.tz[1], "99999,99");
    EXPECT_EQ(f.tz[2]->text(), "299999,97");
    tippen(f.tz[4], "99999,99");
    EXPECT_EQ(f.tz[3]->text(), "33333,33");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  w->optiKlick(5);
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    EXPECT_EQ(f.tz[1]->text(), "1234567,89");
    EXPECT_TRUE(f.okKlick(0));
    // Typing is still held to the box's width once a shorter value is shown again.
    tippen(f.tz[1], "0,00");
    betreten(f.tz[1]);
    f.tz[1]->selectAll();
    QTest::keyClicks(f.tz[1], "1234567890");
    EXPECT_EQ(f.tz[1]->text(), "12345678");
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Einnahmen from Ferkelverkauf").toDouble(), 299999.97);
  EXPECT_EQ(db().wert("select Verluste.Kosten from Verluste where ID = ?", {verlust}).toDouble(), 1234567.89);
}

// Texts are written as the herd windows and every other booking write them: trimmed, an
// apostrophe as a backquote, so one customer or reason has one spelling in the table and its lists.
TEST_F(Ferkelformular, TexteWieInDerHerdenbuchung) {
  const qint64 sau = sauMitWurf("4711", 12);
  const qint64 f1 = ferkel("A1-1", "01.02.2024");
  Skriptdialoge s;
  oeffnen(6, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelverkauf>([&](EE_Bewegungsdaten_Ferkelverkauf& f) {
    f.ferkel->abgangsetzen(Ferkelabgang::Abgangsdatum);
    tippen(f.kom[0], "Hof O'Neill ");
    tippen(f.kom[1], " Läufer's");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  w->optiKlick(5);
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    tippen(f.kom[0], "Bein's ");
    tippen(f.kom[1], "a'b");
    tippen(f.kom[2], " c'd ");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(feld("Ferkelverkauf", 1, "Kunde"), "Hof O`Neill");
  EXPECT_EQ(feld("Ferkelverkauf", 1, "Kommentar"), "Läufer`s");
  EXPECT_EQ(feld("Sauen", f1, "Abnehmer"), "Hof O`Neill");
  EXPECT_EQ(feld("Verluste", 1, "Grund"), "Bein`s");
  EXPECT_EQ(feld("Verluste", 1, "Kommentar"), "a`b");
  EXPECT_EQ(feld("Verluste", 1, "Bemerkung"), "c`d");
}
