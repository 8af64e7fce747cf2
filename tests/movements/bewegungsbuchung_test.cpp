// Booking, changing, deleting and copying movement records without a window.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/bewegungsbuchung.h"

using namespace ebrix;

namespace {

// Fixture over a test database: db() is the connection the booking functions receive, and tier()
// creates an animal whose returned id serves as the Kennung of the movement rows below.
class Bewegungsbuchungen : public test::Testdatenbank {
 protected:
  // Returns the first column of the first result row as an integer, so it serves both for count(*)
  // and for reading a single id or number back.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  // Reads one value as text but maps SQL NULL to the marker "<Null>", so an assertion can tell a
  // column never written from one holding an empty string.
  QString text(const QString& sql, const QVariantList& p = {}) {
    const QVariant v = db().wert(sql, p);
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
  // A transfer as the transfer form books it: the sow's row and the partner's counter row.
  QPair<qint64, qint64> verschiebung(qint64 von, const QString& vonnummer, qint64 zu, const QString& zunummer,
                                     const QString& datum, int n) {
    // The sender's row carries +n piglets and names the receiver in Zu_Saunr; the receiver's row
    // carries -n and names the sender. For verschiebung(a, "4700", b, "4711", ..., 5) that gives
    // a: +5 to 4711 and b: -5 to 4700, the mirror pair that gegenbuchungfinden links.
    const qint64 a = db().einfuegen("Verschiebung", {{"Datum", datum}, {"Anzahl_Ferkel", n}, {"Zu_Saunr", zunummer},
                                                     {"Kommentar", "Amme"}, {"Kennung", von}});
    const qint64 b = db().einfuegen("Verschiebung", {{"Datum", datum}, {"Anzahl_Ferkel", -n}, {"Zu_Saunr", vonnummer},
                                                     {"Kommentar", "Amme"}, {"Kennung", zu}});
    return {a, b};
  }
};

// One booking with three Kennungen writes one row per animal with the same fields; satzids follows
// the order of kennungen, so satzids[2] belongs to c. The date given as 01.03.2024 matches the ISO
// form '2024-03-01' in the query.
TEST_F(Bewegungsbuchungen, NeuFuerMehrereTiereMitStichwort) {
  const qint64 a = tier("1"), b = tier("2"), c = tier("3");
  Bewegungsbuchung bu;
  bu.tabelle = "Belegung";
  bu.felder = {{"Datum", "01.03.2024"}, {"Ebernr", "E7"}, {"Deckanzahl", 2}, {"Bemerkung", "umrauschen"}};
  bu.kennungen = {a, b, c};
  bu.stammdaten = {{"umrauschen", "Stammdaten_Bemerkung"}};
  const Buchungsergebnis r = bewegungbuchen(db(), bu);
  ASSERT_EQ(r.satzids.size(), 3);
  // stammdatenneu holds one flag per stammdaten entry, true here because "umrauschen" was not yet
  // a master entry.
  EXPECT_EQ(r.stammdatenneu, QVector<bool>{true});
  EXPECT_EQ(anzahl("select count(*) from Belegung where Ebernr = 'E7' and Deckanzahl = 2 and Datum = '2024-03-01'"), 3);
  EXPECT_EQ(anzahl("select Kennung from Belegung where ID = ?", {r.satzids[2]}), c);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'umrauschen'"), 1);
  // Booking again finds the keyword already stored, so its flag is false and the master table
  // keeps a single row.
  EXPECT_EQ(bewegungbuchen(db(), bu).stammdatenneu, QVector<bool>{false});
}

TEST_F(Bewegungsbuchungen, SammelbuchungAllesOderNichts) {
  const qint64 a = tier("1"), b = tier("2"), c = tier("3");
  Bewegungsbuchung bu;
  bu.tabelle = "Trächtigkeit";
  bu.felder = {{"Datum", "01.03.2024"}, {"Trächtig", "J"}};
  bu.kennungen = {a, b, c};
  bu.stammdaten = {{"neu", "Stammdaten_Bemerkung"}};
  // The hook runs once per animal inside the booking; throwing at the third animal must undo the
  // rows of the first two as well as the new master entry.
  bu.zusatz = [&](Datenbank&, qint64 kennung, qint64) {
    if (kennung == c) throw DatenbankFehler("Störung beim dritten Tier");
  };
  EXPECT_THROW(bewegungbuchen(db(), bu), DatenbankFehler);
  EXPECT_EQ(anzahl("select count(*) from Trächtigkeit"), 0);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung"), 0);
  // A depth of zero shows the failed batch closed its transaction rather than leaving it open for
  // the next caller.
  EXPECT_EQ(db().transaktionstiefe(), 0);
}

TEST_F(Bewegungsbuchungen, AendernSchreibtNurDenEinenSatz) {
  const qint64 sau = tier("1");
  const qint64 x = db().einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Kennung", sau}});
  const qint64 y = db().einfuegen("Belegung", {{"Datum", "02.03.2024"}, {"Kennung", sau}});
  Bewegungsbuchung bu;
  bu.tabelle = "Belegung";
  // With neu false the booking updates the row given by satzid instead of inserting.
  bu.neu = false;
  bu.satzid = x;
  bu.felder = {{"Datum", "05.03.2024"}, {"Ebernr", "E1"}};
  bu.kennungen = {sau};
  // Only x is returned and rewritten; y, the other booking of the same sow, keeps its date.
  EXPECT_EQ(bewegungbuchen(db(), bu).satzids, QVector<qint64>{x});
  EXPECT_EQ(text("select Datum from Belegung where ID = ?", {x}), "05.03.2024");
  EXPECT_EQ(text("select Datum from Belegung where ID = ?", {y}), "02.03.2024");

  // Once the target row is gone, the same update writes nothing: geschrieben() is false, no row
  // takes its place and y's Ebernr stays NULL.
  db().ausfuehren("delete from Belegung where ID = ?", {x});
  EXPECT_FALSE(bewegungbuchen(db(), bu).geschrieben());
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
  EXPECT_EQ(text("select Ebernr from Belegung where ID = ?", {y}), "<Null>");
}

TEST_F(Bewegungsbuchungen, LoeschenEinerVerschiebungNimmtDieGegenbuchungMit) {
  const qint64 a = tier("4700"), b = tier("4711"), c = tier("4800");
  // Both transfers share date, count and receiver b; only Zu_Saunr on b's counter rows (4700
  // versus 4800) tells them apart, so each lookup must find its own mirror, in both directions.
  const auto [hin, gegen] = verschiebung(a, "4700", b, "4711", "10.04.2024", 5);
  const auto [andere, anderegegen] = verschiebung(c, "4800", b, "4711", "10.04.2024", 5);
  EXPECT_EQ(gegenbuchungfinden(db(), hin), gegen);
  EXPECT_EQ(gegenbuchungfinden(db(), gegen), hin);
  EXPECT_EQ(gegenbuchungfinden(db(), andere), anderegegen);

  // Deleting b's counter row also removes a's row: geloescht counts both and gegenbuchung names
  // the partner removed.
  const Loeschergebnis r = bewegungloeschen(db(), 4, gegen, b);  // deleted from the partner's side
  EXPECT_EQ(r.geloescht, 2);
  EXPECT_EQ(r.gegenbuchung, hin);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 2);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where ID in (?, ?)", {andere, anderegegen}), 2);

  // A row whose other side is gone is removed alone.
  db().ausfuehren("delete from Verschiebung where ID = ?", {anderegegen});
  // With anderegegen already deleted no partner is found, and only the one row goes.
  EXPECT_EQ(bewegungloeschen(db(), 4, andere, c).geloescht, 1);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 0);
}

// LNr numbers a sow's litters by date; deleting w2 moves w3 from the third place to the second.
TEST_F(Bewegungsbuchungen, LoeschenUndKopierenNummerierenDieWuerfe) {
  const qint64 sau = tier("1");
  const qint64 w1 = db().einfuegen("Ferkelung", {{"Datum", "10.01.2005"}, {"Ferkel_Gesamt", 12}, {"Kennung", sau}});
  const qint64 w2 = db().einfuegen("Ferkelung", {{"Datum", "20.06.2005"}, {"Kennung", sau}});
  const qint64 w3 = db().einfuegen("Ferkelung", {{"Datum", "15.11.2005"}, {"Kennung", sau}});
  EXPECT_EQ(bewegungloeschen(db(), 2, w2, sau).geloescht, 1);
  EXPECT_EQ(anzahl("select LNr from Ferkelung where ID = ?", {w3}), 2);

  // A copy dated 02.04.2004, before every existing litter, takes LNr 1 and pushes w1 to 2 and w3
  // to 3, while keeping w1's Ferkel_Gesamt of 12.
  const Kopierergebnis k = bewegungkopieren(db(), 2, w1, "02.04.2004", sau);
  ASSERT_EQ(k.status, Kopierstatus::Kopiert);
  EXPECT_EQ(anzahl("select Ferkel_Gesamt from Ferkelung where ID = ?", {k.neueid}), 12);
  EXPECT_EQ(anzahl("select LNr from Ferkelung where ID = ?", {k.neueid}), 1);
  EXPECT_EQ(anzahl("select LNr from Ferkelung where ID = ?", {w1}), 2);
  EXPECT_EQ(anzahl("select LNr from Ferkelung where ID = ?", {w3}), 3);
}

// The copy keeps the 28 days between treatment and waiting-period end: 01.03.2024 to 29.03.2024 in
// the source becomes 15.04.2024 to 13.05.2024.
TEST_F(Bewegungsbuchungen, KopierteBehandlungVerschiebtDieWartezeit) {
  const qint64 sau = tier("1");
  const qint64 mit = db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Medikament", "Pen"}, {"Wartezeit_Tage", 28},
                                                   {"Wartezeit_Datum", "29.03.2024"}, {"Kosten", 1.5}, {"Kennung", sau}});
  // A treatment with zero waiting days and no end date yields a copy whose Wartezeit_Datum stays
  // NULL.
  const qint64 ohne = db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Wartezeit_Tage", 0}, {"Kennung", sau}});
  const Kopierergebnis k = bewegungkopieren(db(), 7, mit, "15.04.2024", sau);
  ASSERT_EQ(k.status, Kopierstatus::Kopiert);
  EXPECT_EQ(text("select Datum from Behandlung where ID = ?", {k.neueid}), "15.04.2024");
  EXPECT_EQ(text("select Wartezeit_Datum from Behandlung where ID = ?", {k.neueid}), "13.05.2024");
  EXPECT_EQ(text("select Medikament from Behandlung where ID = ?", {k.neueid}), "Pen");
  EXPECT_EQ(db().wert("select Kosten from Behandlung where ID = ?", {k.neueid}).toDouble(), 1.5);
  EXPECT_EQ(anzahl("select Kennung from Behandlung where ID = ?", {k.neueid}), sau);
  const Kopierergebnis k2 = bewegungkopieren(db(), 7, ohne, "15.04.2024", sau);
  EXPECT_EQ(text("select Wartezeit_Datum from Behandlung where ID = ?", {k2.neueid}), "<Null>");
}

TEST_F(Bewegungsbuchungen, KopierteVerschiebungMitBeidenSeiten) {
  const qint64 a = tier("4700"), b = tier("4711");
  const auto [hin, gegen] = verschiebung(a, "4700", b, "4711", "10.04.2024", 5);
  // Copying from the sender's side writes both sides on the new date, a +5 row and b's -5 counter
  // row, which pair up again.
  const Kopierergebnis k = bewegungkopieren(db(), 4, hin, "12.04.2024", a);
  ASSERT_EQ(k.status, Kopierstatus::Kopiert);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where Datum = '2024-04-12'"), 2);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where ID = ?", {k.neuegegenbuchung}), -5);
  EXPECT_EQ(anzahl("select Kennung from Verschiebung where ID = ?", {k.neuegegenbuchung}), b);
  EXPECT_EQ(gegenbuchungfinden(db(), k.neueid), k.neuegegenbuchung);

  // Without the original counter row the copy is refused with GegenbuchungFehlt and no one-sided
  // row is written.
  db().ausfuehren("delete from Verschiebung where ID = ?", {gegen});
  EXPECT_EQ(bewegungkopieren(db(), 4, hin, "20.04.2024", a).status, Kopierstatus::GegenbuchungFehlt);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where Datum = '2024-04-20'"), 0);
}

TEST_F(Bewegungsbuchungen, KopierenOhneDatumOderSatz) {
  const qint64 sau = tier("1");
  const qint64 x = db().einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Kennung", sau}});
  // An empty date and 31.02.2024, a day that does not exist, both give DatumUngueltig.
  EXPECT_EQ(bewegungkopieren(db(), 0, x, "", sau).status, Kopierstatus::DatumUngueltig);
  EXPECT_EQ(bewegungkopieren(db(), 0, x, "31.02.2024", sau).status, Kopierstatus::DatumUngueltig);
  // A valid date with an id that has no row gives NichtGefunden; none of the three calls writes,
  // so the count stays 1.
  EXPECT_EQ(bewegungkopieren(db(), 0, x + 100, "01.04.2024", sau).status, Kopierstatus::NichtGefunden);
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
}

}  // namespace
