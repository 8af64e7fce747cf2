// Piglet losses of a sow: the booking of one row per sow with the disposal of the lost piglet
// animals in one transaction, no balance question, and the reasons offered.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/verluste.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// Fixture for the loss tests: each helper works on the test database the base class provides.
class Ferkelverluste : public test::Testdatenbank {
 protected:
  qint64 ferkel(const QString& nummer) {
    return tier(nummer, "Ferkel", {{"Stallnr", "A1"}, {"Geburtsdatum", "01.03.2024"}});
  }
  // Runs a query that yields one value and returns it as a whole number, used for count(*) checks.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  // Reads one column of the row with the given ID as text, so stored dates, numbers and names are
  // compared as strings.
  QString feld(const QString& tabelle, qint64 id, const QString& name) {
    return db().wert("select " + name + " from " + tabelle + " where ID = ?", {id}).toString();
  }
  // Loss data with a count of 2, reason Totgelegen, cost 1,5 and the remark "Stall 3", whose
  // storage in the remark list is checked below.
  Verlustdaten verlust(int n = 2, const QString& grund = "Totgelegen") {
    Verlustdaten d;
    d.datum = "03.04.2024";
    d.anzahl = n;
    d.grund = grund;
    d.kosten = 1.5;
    d.kommentar = "Nacht";
    d.bemerkung = "Stall 3";
    return d;
  }
};

// One call books a row for each of three sows, with each sow's own number and the same count,
// reason and cost. The two piglets named are deleted with their bookings, and the third piglet is
// untouched.
TEST_F(Ferkelverluste, DreiSauenLoeschenZweiFerkelMitIhrenBuchungen) {
  const qint64 s1 = tier("4711"), s2 = tier("4712"), s3 = tier("4713");
  const qint64 f1 = ferkel("A1-1"), f2 = ferkel("A1-2"), f3 = ferkel("A1-3");
  // A treatment of the second piglet, so that the later count of Behandlung shows the piglet's
  // bookings went with it.
  db().einfuegen("Behandlung", {{"Datum", "05.03.2024"}, {"Kennung", f2}});
  Skriptdialoge s;  // a loss never asks, whatever the balance
  // true with 0 books new rows; then come the sows as ID and number, the lost piglet IDs and what
  // happens to those piglets.
  const Buchungsergebnis r = verlustbuchen(verlust(20), true, 0, {{s1, "4711"}, {s2, "4712"}, {s3, "4713"}},
                                           {f1, f2}, Ferkelabgang::Loeschen);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(r.satzids.size(), 3);
  const QStringList nummern{"4711", "4712", "4713"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(feld("Verluste", r.satzids[i], "Muttersau"), nummern[i]);
    EXPECT_EQ(feld("Verluste", r.satzids[i], "Anzahl_Ferkel"), "20");
    EXPECT_EQ(feld("Verluste", r.satzids[i], "Grund"), "Totgelegen");
    EXPECT_DOUBLE_EQ(feld("Verluste", r.satzids[i], "Kosten").toDouble(), 1.5);
  }
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f1, f2}), 0);
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {f3}), 1);
  // The remark is stored once, although three rows were booked.
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'Stall 3'"), 1);
}

TEST_F(Ferkelverluste, AbgangsdatumMitGrundDesVerlustes) {
  const qint64 sau = tier("4711");
  const qint64 f1 = ferkel("A1-1"), f2 = ferkel("A1-2");
  // Abgangsdatum keeps the piglets but gives them the loss date and reason as disposal, with no
  // buyer.
  verlustbuchen(verlust(), true, 0, {{sau, "4711"}}, {f1, f2}, Ferkelabgang::Abgangsdatum);
  for (qint64 f : {f1, f2}) {
    EXPECT_EQ(feld("Sauen", f, "Abgangsdatum"), "03.04.2024");
    EXPECT_EQ(feld("Sauen", f, "Abgangsgrund"), "Totgelegen");
    EXPECT_EQ(feld("Sauen", f, "Abnehmer"), "");
  }
  EXPECT_EQ(listeneuladen, 1);
}

// false with a stored row ID changes that row: Muttersau keeps its old value while date, count and
// reason follow the new data.
TEST_F(Ferkelverluste, AendernBehaeltMuttersauUndBelassenRuehrtKeinFerkelAn) {
  const qint64 sau = tier("4711");
  const qint64 alt = db().einfuegen(
      "Verluste", {{"Datum", "01.04.2024"}, {"Anzahl_Ferkel", 1}, {"Muttersau", "alt"}, {"Kennung", sau}});
  const qint64 f1 = ferkel("A1-1");
  verlustbuchen(verlust(3, "Grätscher"), false, alt, {{sau, "4711"}}, {f1}, Ferkelabgang::Belassen);
  EXPECT_EQ(feld("Verluste", alt, "Muttersau"), "alt");
  EXPECT_EQ(feld("Verluste", alt, "Anzahl_Ferkel"), "3");
  EXPECT_EQ(feld("Verluste", alt, "Grund"), "Grätscher");
  EXPECT_EQ(feld("Verluste", alt, "Datum"), "03.04.2024");
  EXPECT_EQ(feld("Sauen", f1, "Abgangsdatum"), "");
  // With Belassen no piglet changes, and the list reload count stays 0.
  EXPECT_EQ(listeneuladen, 0);
}

// A count of 0 writes nothing, not even the remark.
TEST_F(Ferkelverluste, AnzahlUnterEinsWirdNichtGebucht) {
  const qint64 sau = tier("4711");
  EXPECT_FALSE(verlustbuchen(verlust(0), true, 0, {{sau, "4711"}}, {}, Ferkelabgang::Belassen).geschrieben());
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 0);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'Stall 3'"), 0);
}

// The four fixed reasons come first. The query then gives the other used reasons once each in
// sorted order, so "Krank" twice appears once and fixed ones are left out.
TEST_F(Ferkelverluste, GruendeFestVorDenBenutzten) {
  EXPECT_EQ(verlustgruende(), (QStringList{"Verhungert", "Totgelegen", "Grätscher", "Sonstiges"}));
  const qint64 sau = tier("4711");
  for (const char* g : {"Verhungert", "Krank", "Grätscher", "Erdrückt", "Krank"})
    db().einfuegen("Verluste", {{"Datum", "01.04.2024"}, {"Grund", g}, {"Kennung", sau}});
  QStringList weitere;
  Abfrage a = db().abfrage(verlustgrundabfrage());
  while (a.naechste()) weitere << a.text(0);
  EXPECT_EQ(weitere, (QStringList{"Erdrückt", "Krank"}));
}

}  // namespace
