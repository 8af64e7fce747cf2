// Piglet balance of a sow over her whole life, the keep warning, the piglet grid with its
// selection by count and grid click, and the disposal of the marked piglet animals.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSignalSpy>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/ferkelbilanz.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

using namespace ebrix;

namespace {

// Fixture that builds the movement rows a sow's piglet balance is read from, plus piglet animals,
// and reads single values back; every row goes into the database that db() returns.
class Ferkelbilanz : public test::Testdatenbank {
 protected:
  void ferkelung(qint64 sau, int lebend, const QString& datum = "01.03.2024") {
    // Ferkel_Gesamt is set one above the live count so a balance that used the total would be off.
    // For example, ZweiWuerfe expects 22 - 3 - 9 = 10, where the totals would give 24 - 12 = 12.
    db().einfuegen("Ferkelung", {{"Datum", datum}, {"Ferkel_Gesamt", lebend + 1}, {"Ferkel_Lebendig", lebend},
                                 {"Kennung", sau}});
  }
  void verlust(qint64 sau, int anzahl) {
    db().einfuegen("Verluste", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", anzahl}, {"Kennung", sau}});
  }
  qint64 verkauf(qint64 sau, int anzahl, int einkauf = 0) {
    // Returns the ID of the new sale row. The purchase count defaults to 0 so only the sold count
    // varies, except where a purchase row is wanted on purpose.
    return db().einfuegen("Ferkelverkauf", {{"Datum", "20.03.2024"}, {"Anzahl_Verkauf", anzahl},
                                            {"Anzahl_Einkauf", einkauf}, {"Kennung", sau}});
  }
  qint64 ferkel(const QString& nummer, const QString& stall, const QString& geboren) {
    // Piglets carry a pen and a birth date, the two keys the grid orders by.
    return tier(nummer, "Ferkel", {{"Stallnr", stall}, {"Geburtsdatum", geboren}});
  }
  // The column name is pasted into the SQL, so only literal column names may be passed. The value
  // is read as text, which is how an unset reason or buyer compares equal to "".
  QString feld(qint64 id, const QString& name) { return db().wert("select " + name + " from Sauen where ID = ?", {id}).toString(); }
  // Reads the first column of the first row as a number; it is meant for count(*) queries.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
};

// --- Balance --------------------------------------------------------------------------------------

struct Bilanzfall {
  // Used as the test name suffix and, through PrintTo, as the case label in failure output.
  const char* name;
  std::vector<int> lebend, verluste, verkauft;
  // anzahl is the count of the booking being entered and zurueck the count of the stored row being
  // changed (0 for a new booking). erwartet is the balance: live-born - losses - sales - anzahl +
  // zurueck.
  int anzahl, zurueck, erwartet;
};
void PrintTo(const Bilanzfall& f, std::ostream* os) { *os << f.name; }

class Bilanzfaelle : public Ferkelbilanz, public ::testing::WithParamInterface<Bilanzfall> {};

// Traced for GenauNull: 10 live - 2 lost - 5 sold - 3 new = 0. For OhneWurf the sow has no rows,
// so 0 - 1 = -1.
TEST_P(Bilanzfaelle, LebendMinusVerlusteMinusVerkauf) {
  const Bilanzfall& f = GetParam();
  const qint64 sau = tier("4711");
  const qint64 andere = tier("4712");
  for (int n : f.lebend) ferkelung(sau, n);
  for (int n : f.verluste) verlust(sau, n);
  for (int n : f.verkauft) verkauf(sau, n);
  // What never enters the balance: another sow's rows, purchases, transfers and weanings.
  ferkelung(andere, 30);
  verlust(andere, 1);
  verkauf(andere, 2);
  verkauf(sau, 0, 7);
  db().einfuegen("Verschiebung", {{"Datum", "02.03.2024"}, {"Anzahl_Ferkel", -3}, {"Kennung", sau}});
  db().einfuegen("Absetzung", {{"Datum", "10.04.2024"}, {"Anzahl_Ferkel", 9}, {"Kennung", sau}});
  EXPECT_EQ(ebrix::ferkelbilanz(db(), sau, f.anzahl, f.zurueck), f.erwartet);
}

// NeuerVerkaufUnterNull gives 10 - 2 - 5 - 4 = -1. The two change cases give 10 - 2 - 5 - 5 + 5 =
// 3 and 10 - 2 - 5 - 6 + 5 = 2.
INSTANTIATE_TEST_SUITE_P(
    Bilanz, Bilanzfaelle,
    ::testing::Values(Bilanzfall{"OhneWurf", {}, {}, {}, 1, 0, -1},
                      Bilanzfall{"ZweiWuerfe", {10, 12}, {3}, {5, 4}, 0, 0, 10},
                      Bilanzfall{"GenauNull", {10}, {2}, {5}, 3, 0, 0},
                      Bilanzfall{"NeuerVerkaufUnterNull", {10}, {2}, {5}, 4, 0, -1},
                      // "Ändern": the changed row's own count is already in the sums and comes back.
                      Bilanzfall{"AendernOhneAnzahlwechsel", {10}, {2}, {5}, 5, 5, 3},
                      Bilanzfall{"AendernAufSechs", {10}, {2}, {5}, 6, 5, 2}),
    [](const ::testing::TestParamInfo<Bilanzfall>& i) { return std::string(i.param.name); });

TEST_F(Ferkelbilanz, FrageNenntSauUndVorzeichen) {
  // The question carries the sow's number and the signed balance; its paragraphs are separated by
  // \r\n pairs.
  EXPECT_EQ(ferkelbilanzfrage("A-17", -2),
            "Lt. den aktuellen Dateneingaben ist die Summe der Ferkel (Lebendzugang - Verluste - Verkauf) bei der "
            "Sau A-17 auf -2 (also unter 0).\r\n\r\nSoll die Buchung trotzdem gespeichert werden?");
}

TEST_F(Ferkelbilanz, PruefenFragtNurUnterNull) {
  // The stored rows give a balance of 10 - 2 - 5 = 3 before any new booking.
  const qint64 sau = tier("4711");
  ferkelung(sau, 10);
  verlust(sau, 2);
  verkauf(sau, 5);
  {
    Skriptdialoge s;  // balance exactly 0: no question
    EXPECT_TRUE(ferkelbilanzpruefen(db(), sau, "4711", 3));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    // The two scripted answers are used in order, so the same call with a count of 4 (balance -1)
    // returns true on Yes, then false on No.
    s.frage(ferkelbilanzfrage("4711", -1), true).frage(ferkelbilanzfrage("4711", -1), false);
    EXPECT_TRUE(ferkelbilanzpruefen(db(), sau, "4711", 4));
    EXPECT_FALSE(ferkelbilanzpruefen(db(), sau, "4711", 4));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;  // changing the stored sale of 5 into 6: 10 - 2 - 5 - 6 + 5 = 2
    EXPECT_TRUE(ferkelbilanzpruefen(db(), sau, "4711", 6, 5));
    EXPECT_EQ(s.bericht(), "");
  }
}

TEST_F(Ferkelbilanz, BehaltenwarnungNurBeiMarkiertenUndBelassen) {
  // The warning is only asked when at least one piglet is marked and the choice keeps the piglets
  // in stock.
  EXPECT_EQ(ferkelbehaltenfrage(),
            "HINWEIS!!!\r\n\r\nIn der aktuellen Einstellung werden die ausgewählten Ferkel trotz des Verkaufs weiter "
            "in Ihrem Bestand geführt. In der Auswahl 'Aufgund des Ferkelverkaufs...' können Sie einstellen, ob bzw. "
            "wie die Ferkel aus dem Bestand ausgebucht werden. Soll die Buchung jetzt trotzdem ausgeführt werden?");
  Skriptdialoge s;
  // None of these three calls has a question scripted, so each must decide without asking.
  EXPECT_TRUE(ferkelbehaltenpruefen(0, Ferkelabgang::Belassen));
  EXPECT_TRUE(ferkelbehaltenpruefen(2, Ferkelabgang::Loeschen));
  EXPECT_TRUE(ferkelbehaltenpruefen(2, Ferkelabgang::Abgangsdatum));
  // The answers No and then Yes are consumed by the next two calls, in that order.
  s.frage(ferkelbehaltenfrage(), false).frage(ferkelbehaltenfrage(), true);
  EXPECT_FALSE(ferkelbehaltenpruefen(1, Ferkelabgang::Belassen));
  EXPECT_TRUE(ferkelbehaltenpruefen(1, Ferkelabgang::Belassen));
  EXPECT_EQ(s.bericht(), "");
}

// --- Disposal -------------------------------------------------------------------------------------

TEST_F(Ferkelbilanz, LoeschenNimmtDieBuchungenDerFerkelMit) {
  // Loeschen deletes the marked piglets and their treatment rows. The unmarked piglet f3 and the
  // sow keep theirs, and the call returns the number disposed of.
  const qint64 sau = tier("4711");
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  const qint64 f2 = ferkel("A1-2", "A1", "01.03.2024");
  const qint64 f3 = ferkel("A1-3", "A1", "01.03.2024");
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Medikament", "Eisen"}, {"Kennung", f1}});
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Medikament", "Eisen"}, {"Kennung", f3}});
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Medikament", "Eisen"}, {"Kennung", sau}});
  EXPECT_EQ(ferkelausbuchen(db(), {f1, f2}, Ferkelabgang::Loeschen, {}), 2);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f1, f2}), 0);
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Kennung = ?", {f1}), 0);
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Kennung in (?, ?)", {f3, sau}), 2);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f3, sau}), 2);
  // Deleting leaves the list-reload counter at 0, whereas writing a departure date raises it to 1
  // (see the next test).
  EXPECT_EQ(listeneuladen, 0);
}

TEST_F(Ferkelbilanz, LoeschenImRahmenDerBuchungWirdMitIhrZurueckgenommen) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Kennung", f1}});
  {
    // The scope ends without a commit. The checks after it find the piglet, its treatment and no
    // loss row, so the disposal joins the caller's open transaction and is undone with it.
    Transaktion t(db());
    db().einfuegen("Verluste", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", 1}, {"Kennung", 1}});
    EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Loeschen, {}), 1);
    // not committed: the booking fails after the disposal
  }
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {f1}), 1);
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Kennung = ?", {f1}), 1);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 0);
}

TEST_F(Ferkelbilanz, AbgangsdatumSchreibtNurDieWerteDerBuchung) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  const qint64 f2 = ferkel("A1-2", "A1", "01.03.2024");
  // A sale price already stored on f2 shows whether a later loss write overwrites it.
  db().aendern("Sauen", f2, {{"Verkaufspreis", 3.0}});
  // A sale writes the date, weight, price and buyer and leaves the reason empty.
  EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Abgangsdatum,
                            Ferkelabgangswerte::verkauf("03.04.2024", 8.5, 42.25, "Müller")),
            1);
  EXPECT_EQ(feld(f1, "Abgangsdatum"), "03.04.2024");
  EXPECT_DOUBLE_EQ(db().wert("select Abgangsgewicht_kg from Sauen where ID = ?", {f1}).toDouble(), 8.5);
  EXPECT_DOUBLE_EQ(db().wert("select Verkaufspreis from Sauen where ID = ?", {f1}).toDouble(), 42.25);
  EXPECT_EQ(feld(f1, "Abnehmer"), "Müller");
  EXPECT_EQ(feld(f1, "Abgangsgrund"), "");
  EXPECT_EQ(listeneuladen, 1);

  // The counter is reset so the second write is measured on its own.
  listeneuladen = 0;
  // A loss writes the date and reason only: the price of 3.0 survives and the buyer stays empty.
  EXPECT_EQ(ferkelausbuchen(db(), {f2}, Ferkelabgang::Abgangsdatum, Ferkelabgangswerte::verlust("04.04.2024", "Totgelegen")),
            1);
  EXPECT_EQ(feld(f2, "Abgangsdatum"), "04.04.2024");
  EXPECT_EQ(feld(f2, "Abgangsgrund"), "Totgelegen");
  EXPECT_DOUBLE_EQ(db().wert("select Verkaufspreis from Sauen where ID = ?", {f2}).toDouble(), 3.0);
  EXPECT_EQ(feld(f2, "Abnehmer"), "");
  EXPECT_EQ(listeneuladen, 1);
}

TEST_F(Ferkelbilanz, AusgebuchteFerkelWerdenNichtNochmalAusgebucht) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  const qint64 sau = tier("4711");
  ASSERT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Abgangsdatum, Ferkelabgangswerte::verlust("03.04.2024", "Totgelegen")),
            1);
  // A stale mark books nothing out again: neither overwritten nor deleted.
  listeneuladen = 0;
  // Both calls return 0 and leave the first departure date and reason in place, so piglets already
  // booked out are skipped under either choice.
  EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Abgangsdatum, Ferkelabgangswerte::verlust("09.04.2024", "Sonstiges")),
            0);
  EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Loeschen, {}), 0);
  EXPECT_EQ(feld(f1, "Abgangsdatum"), "03.04.2024");
  EXPECT_EQ(feld(f1, "Abgangsgrund"), "Totgelegen");
  EXPECT_EQ(listeneuladen, 0);
  // An ID that is no piglet (here a sow) or that is gone is passed over.
  EXPECT_EQ(ferkelausbuchen(db(), {sau, 9999}, Ferkelabgang::Loeschen, {}), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {sau}), 1);
  // Belassen disposes of nothing, even for a marked ID.
  EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Belassen, {}), 0);
}

// A piglet whose departure date is an empty text is in stock: listed, and booked out.
TEST_F(Ferkelbilanz, LeeresAbgangsdatumIstImBestand) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {f1});
  // Counts through the grid's own query by swapping its select list for count(*). If that list
  // changes, the replace matches nothing and the number read is the first column instead.
  EXPECT_EQ(anzahl(ferkelabfrage(Ferkelordnung::Stall).replace("select Nummer, Stallnr, Tätowierung, Geburtsdatum, ID",
                                                                "select count(*)")),
            1);
  EXPECT_EQ(ferkelausbuchen(db(), {f1}, Ferkelabgang::Abgangsdatum, Ferkelabgangswerte::verlust("03.04.2024", "Totgelegen")),
            1);
  EXPECT_EQ(feld(f1, "Abgangsdatum"), "03.04.2024");
}

TEST_F(Ferkelbilanz, FehlerBeimAusbuchenSchreibtNichts) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  const qint64 f2 = ferkel("A1-2", "A1", "01.03.2024");
  // A 21-character buyer makes the write throw. No piglet gets a date afterward, so the updates
  // for f1 and f2 succeed or fail together.
  EXPECT_THROW(ferkelausbuchen(db(), {f1, f2}, Ferkelabgang::Abgangsdatum,
                               Ferkelabgangswerte::verkauf("03.04.2024", 1, 1, QString(21, 'x'))),
               DatenbankFehler);
  EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsdatum is not null"), 0);
  // An empty date is rejected as well.
  EXPECT_THROW(ferkelausbuchen(db(), {f1}, Ferkelabgang::Abgangsdatum, Ferkelabgangswerte::verlust("", "x")),
               DatenbankFehler);
  EXPECT_EQ(listeneuladen, 0);
}

// --- Piglet grid ----------------------------------------------------------------------------------

TEST_F(Ferkelbilanz, GitterZeigtFerkelImBestandInDerOrdnungDerForm) {
  // Expected grid: A0-1 has left and 4711 is a sow, so only three rows remain. Birth-date order
  // gives Feb, Mar, Apr (B2-1, A1-2, A1-1). Pen order gives A1-1, A1-2, B2-1.
  ferkel("B2-1", "B2", "01.02.2024");
  ferkel("A1-2", "A1", "01.03.2024");
  ferkel("A1-1", "A1", "01.04.2024");
  const qint64 weg = ferkel("A0-1", "A0", "01.01.2024");
  db().aendern("Sauen", weg, {{"Abgangsdatum", "02.04.2024"}});
  tier("4711", "Sau", {{"Stallnr", "A0"}});
  Gitter g;
  ferkeleinlesen(g, Ferkelordnung::Geburtsdatum);
  ASSERT_EQ(g.zeilenanzahl(), 3);
  EXPECT_EQ(g.zellentext(1, "Nummer"), "B2-1");
  EXPECT_EQ(g.zellentext(2, "Nummer"), "A1-2");
  EXPECT_EQ(g.zellentext(3, "Nummer"), "A1-1");
  EXPECT_EQ(g.zellentext(1, "Geburtsdatum"), "01.02.2024");
  // Five columns, matching the select list replaced in the test above; rows are numbered from 1,
  // and 0 means no current row.
  EXPECT_EQ(g.spaltenanzahl(), 5);
  EXPECT_EQ(g.aktuellezeile(), 0);
  EXPECT_EQ(g.markiertanzahl(), 0);
  ferkeleinlesen(g, Ferkelordnung::Stall);
  ASSERT_EQ(g.zeilenanzahl(), 3);
  EXPECT_EQ(g.zellentext(1, "Nummer"), "A1-1");
  EXPECT_EQ(g.zellentext(2, "Nummer"), "A1-2");
  EXPECT_EQ(g.zellentext(3, "Nummer"), "B2-1");
}

struct Anzahlfall {
  int anzahl;
  std::vector<bool> markiert;
};
void PrintTo(const Anzahlfall& f, std::ostream* os) { *os << f.anzahl; }
class Anzahlauswahl : public Ferkelbilanz, public ::testing::WithParamInterface<Anzahlfall> {};

TEST_P(Anzahlauswahl, MarkiertDieErstenNZeilen) {
  // Birth dates 01.03 to 03.03 make birth order equal number order, so row i is piglet A1-i.
  for (int i = 1; i <= 3; ++i) ferkel(QString("A1-%1").arg(i), "A1", QString("0%1.03.2024").arg(i));
  Gitter g;
  g.allowmultiselect(true);
  ferkeleinlesen(g, Ferkelordnung::Geburtsdatum);
  // With a count of 1 only row 1 ends up marked, which shows the count clears this hand mark
  // rather than adding to it.
  g.zeilemarkiert(3, true);  // a hand mark that the count overrides
  ferkelnachanzahlmarkieren(g, GetParam().anzahl);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.zeilemarkiert(i), GetParam().markiert[size_t(i - 1)]) << "Zeile " << i;
}

INSTANTIATE_TEST_SUITE_P(Ferkelgitter, Anzahlauswahl,
                         ::testing::Values(Anzahlfall{0, {false, false, false}}, Anzahlfall{1, {true, false, false}},
                                           Anzahlfall{2, {true, true, false}}, Anzahlfall{9, {true, true, true}}),
                         [](const ::testing::TestParamInfo<Anzahlfall>& i) {
                           return "Anzahl" + std::to_string(i.param.anzahl);
                         });

TEST_F(Ferkelbilanz, GitterklickSchreibtAnzahlUndWaehltLoeschen) {
  const qint64 f1 = ferkel("A1-1", "A1", "01.03.2024");
  ferkel("A1-2", "A1", "02.03.2024");
  const qint64 f3 = ferkel("A1-3", "A1", "03.03.2024");
  Ferkelauswahl a(Ferkelordnung::Geburtsdatum);
  a.ferkeleinlesen();
  EXPECT_EQ(a.abgang(), Ferkelabgang::Belassen);
  EXPECT_EQ(a.optiverkauf(2)->text(), "...bei folgenden Ferkel im Hauptm. Abgangsdatum eintr.");
  // The sale forms write the count into their count field, whose change selects by count.
  int geschrieben = -1;
  // Stands in for a sale form: the count the click emits goes straight back into marking by count,
  // as a count field's change would.
  QObject::connect(&a, &Ferkelauswahl::anzahlgeklickt, [&](int n) {
    geschrieben = n;
    a.nachanzahlmarkieren(n);
  });
  a.gridli()->zeilemarkiert(1, true);
  a.gridli()->zeilemarkiert(3, true);
  // The click emits the 2 marked rows and switches the choice from Belassen to Loeschen. The
  // marking by count it triggers leaves the clicked marks (rows 1 and 3) unchanged, and klickaktiv
  // is false again once it returns.
  a.gitterklick();
  EXPECT_EQ(geschrieben, 2);
  EXPECT_EQ(a.abgang(), Ferkelabgang::Loeschen);
  EXPECT_TRUE(a.gridli()->zeilemarkiert(3));  // the marks stay as clicked
  EXPECT_FALSE(a.gridli()->zeilemarkiert(2));
  EXPECT_FALSE(a.klickaktiv());
  EXPECT_EQ(a.markierte(), (QVector<qint64>{f1, f3}));

  // After the disposal the grid is read again: the piglets gone are no longer offered.
  EXPECT_EQ(a.ausbuchen(db(), {}), 2);
  // After reading the grid again, only A1-2 is left, with no marks. The disposal choice is not
  // reset by the reload.
  a.ferkeleinlesen();
  EXPECT_EQ(a.gridli()->zeilenanzahl(), 1);
  EXPECT_EQ(a.markiertanzahl(), 0);
  EXPECT_EQ(a.abgang(), Ferkelabgang::Loeschen);  // the choice stays while the form is open
}

}  // namespace
