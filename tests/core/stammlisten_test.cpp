/*
 * Tests the pick-list and animal-number helpers against a fresh test database from the
 * Testdatenbank fixture, reached both through the fixture's db() and through datenbank(). Each
 * test writes rows, calls one helper and reads the result back, either through the two helpers
 * below or through the fixture's own calls. Both case-blind comparison with umlauts and text that
 * looks like SQL or a wildcard are checked, along with length limits that throw DatenbankFehler
 * instead of cutting text.
 */
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/stammlisten.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

using Stammdaten = ebrix::test::Testdatenbank;

// Runs a one-value query on datenbank() and takes it as an int; parameters are bound in order to
// the "?" marks.
int anzahl(const QString& sql, const QVariantList& p = {}) { return datenbank().wert(sql, p).toInt(); }

// Joins the Inhalt column in rowid order with "|", so a test sees which entries exist and in which
// order they were added.
QString inhalt(const QString& tabelle) {
  QStringList r;
  Abfrage a = datenbank().abfrage(QString("select Inhalt from %1 order by rowid").arg(tabelle));
  while (a.naechste()) r << a.text(0);
  return r.join("|");
}

}  // namespace

TEST_F(Stammdaten, KeywordsAreAddedOnceComparedCaseBlindWithUmlauts) {
  EXPECT_EQ(stammdatenergaenzen("", "Stammdaten_Gruppe"), 7);
  EXPECT_EQ(stammdatenergaenzen("zuchtsau", "Stammdaten_Gruppe"), 7);
  EXPECT_EQ(stammdatenergaenzen("LÄUFER", "Stammdaten_Gruppe"), 7);
  EXPECT_EQ(stammdatenergaenzen("Jungsau", "Stammdaten_Gruppe"), 6);
  EXPECT_EQ(stammdatenergaenzen("JUNGSAU", "Stammdaten_Gruppe"), 7);
  EXPECT_EQ(stammdatenergaenzen("Öhrchen", "Stammdaten_Gruppe"), 6);
  EXPECT_EQ(stammdatenergaenzen("öHRCHEN", "Stammdaten_Gruppe"), 7);
  // The fixture's list holds four entries before the test, so only Jungsau and Öhrchen, each added
  // once, are appended; the calls that returned 7 added nothing.
  EXPECT_EQ(inhalt("Stammdaten_Gruppe"), "Zuchtsau|Läufer|Zuchteber|Mastschwein|Jungsau|Öhrchen");
  // ß is its own letter, not "ss".
  EXPECT_EQ(stammdatenergaenzen("Weiß", "Stammdaten_Bemerkung"), 6);
  // Weiss is added as a new entry beside Weiß, since ß is not folded to "ss".
  EXPECT_EQ(stammdatenergaenzen("Weiss", "Stammdaten_Bemerkung"), 6);
}

TEST_F(Stammdaten, AnyTextIsStoredAndFoundAsItIs) {
  EXPECT_EQ(stammdatenergaenzen("O'Brien", "Stammdaten_Kunde"), 6);
  EXPECT_EQ(stammdatenergaenzen("o'brien", "Stammdaten_Kunde"), 7);
  EXPECT_EQ(stammdatenergaenzen("';drop table Sauen--", "Stammdaten_Kunde"), 6);
  EXPECT_EQ(stammdatenergaenzen("100%", "Stammdaten_Kunde"), 6);
  // Added after "100%", which shows the comparison is exact and not a LIKE pattern.
  EXPECT_EQ(stammdatenergaenzen("1000", "Stammdaten_Kunde"), 6);  // "%" is no wildcard here
  EXPECT_EQ(stammdatenergaenzen(" Blank", "Stammdaten_Kunde"), 6);
  EXPECT_EQ(inhalt("Stammdaten_Kunde"), "O'Brien|';drop table Sauen--|100%|1000| Blank");
  // The text that looks like SQL was stored as a value, and the Sauen table is still there.
  EXPECT_TRUE(datenbank().tabellevorhanden("Sauen"));
}

TEST_F(Stammdaten, AnOverlongKeywordIsRefusedNotCut) {
  EXPECT_EQ(stammdatenergaenzen("1234567890", "Stammdaten_Stallnummer"), 6);
  EXPECT_THROW(stammdatenergaenzen("12345678901", "Stammdaten_Stallnummer"), DatenbankFehler);
  EXPECT_THROW(stammdatenergaenzen("x", "Stammdaten_Gibtsnicht"), DatenbankFehler);
  EXPECT_EQ(inhalt("Stammdaten_Stallnummer"), "1234567890");
}

TEST_F(Stammdaten, DuplicateCheckLeavesOutTheRowBeingEdited) {
  const qint64 a = db().einfuegen("Medikamente", {{"Medikament", "Öl-Präparat"}, {"Menge", 1}});
  const qint64 b = db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 1}});
  EXPECT_TRUE(stammdatenvorhanden("Medikamente", "Medikament", "öl-prÄparat"));
  // The last argument is the id of the row being edited; with a left out, no other row has this
  // name.
  EXPECT_FALSE(stammdatenvorhanden("Medikamente", "Medikament", "öl-prÄparat", a));
  EXPECT_TRUE(stammdatenvorhanden("Medikamente", "Medikament", "öl-prÄparat", b));
  EXPECT_TRUE(stammdatenvorhanden("Medikamente", "Medikament", "PENICILLIN", a));
  EXPECT_FALSE(stammdatenvorhanden("Medikamente", "Medikament", "Penicillin", b));
  EXPECT_FALSE(stammdatenvorhanden("Medikamente", "Medikament", "Peni%"));
  // A column or table name that is not a plain name throws instead of being put into the query.
  EXPECT_THROW(stammdatenvorhanden("Medikamente", "Medikament\" or 1=1 --", "x"), DatenbankFehler);
  EXPECT_THROW(stammdatenvorhanden("Medikamente; drop table Sauen", "Medikament", "x"), DatenbankFehler);
}

// The result is the prefix, a dash and the smallest number from 1 up that no row in Sauen has,
// with gone animals counted. Trace: -1 and -2 taken gives -3; deleting -2 opens it again.
TEST_F(Stammdaten, FreeNumbersFillTheFirstGap) {
  EXPECT_EQ(freienummer("4711"), "4711-1");
  tier("4711-1");
  tier("4711-2");
  EXPECT_EQ(freienummer("4711"), "4711-3");
  tier("4711-3", "Ferkel", {{"Abgangsdatum", "01.01.2020"}});  // gone animals keep their number
  db().ausfuehren("delete from Sauen where Nummer = '4711-2'");
  EXPECT_EQ(freienummer("4711"), "4711-2");
  // Blanks around the prefix are dropped.
  EXPECT_EQ(freienummer(" 4711 "), "4711-2");
  for (int i = 2; i <= 10; ++i) tier(QString("47-%1").arg(i));
  tier("47-1x");
  tier("47-01");
  // 47-1x and 47-01 do not hold number 1, so 1 is still free; once 1 to 10 are taken the next is
  // 11.
  EXPECT_EQ(freienummer("47"), "47-1");
  tier("47-1");
  EXPECT_EQ(freienummer("47"), "47-11");
  // Compared as the farmer reads them: case-blind, umlauts included.
  tier("a-1");
  EXPECT_EQ(freienummer("A"), "A-2");
  tier("Ä-1");
  EXPECT_EQ(freienummer("ä"), "ä-2");
  // Look-alikes around the prefix do not count.
  tier("B.-1");
  tier("B-");
  tier("B");
  // B.-1, "B-" and "B" do not take a number of prefix B.
  EXPECT_EQ(freienummer("B"), "B-1");
}

TEST_F(Stammdaten, SeveralFreeNumbersAreTheOnesTakenInTurn) {
  tier("4711-2");
  tier("4711-4", "Ferkel", {{"Abgangsdatum", "01.01.2020"}});
  // -2 is taken and -4 belongs to a gone animal, so the first four free numbers are 1, 3, 5 and 6;
  // a count of 0 gives an empty list.
  EXPECT_EQ(freienummern("4711", 4), QStringList({"4711-1", "4711-3", "4711-5", "4711-6"}));
  EXPECT_EQ(freienummern("4711", 0), QStringList());
  // The same numbers as one at a time, each saved before the next is sought.
  QStringList einzeln;
  for (int i = 0; i < 4; ++i) {
    einzeln << freienummer("4711");
    tier(einzeln.last());
  }
  EXPECT_EQ(einzeln, QStringList({"4711-1", "4711-3", "4711-5", "4711-6"}));
  // One too long among them refuses them all.
  for (int i = 1; i <= 8; ++i) tier(QString("1234567890123-%1").arg(i));
  // 1234567890123-9 has 15 characters; asking for two would also need -10 with 16, so the whole
  // call throws.
  EXPECT_EQ(freienummern("1234567890123", 1), QStringList({"1234567890123-9"}));
  EXPECT_THROW(freienummern("1234567890123", 2), DatenbankFehler);
}

TEST_F(Stammdaten, AFreeNumberLongerThanTheFieldIsRefused) {
  EXPECT_EQ(freienummer("1234567890123"), "1234567890123-1");  // 15 characters fit
  for (int i = 1; i <= 9; ++i) tier(QString("1234567890123-%1").arg(i));
  try {
    freienummer("1234567890123");
    FAIL();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Die neue Tiernummer \"1234567890123-10\" ist länger als 15 Zeichen und kann nicht "
                         "vergeben werden. Bitte eine kürzere Stallnummer verwenden.");
  }
}

namespace {
// Lists a sow's litters by date as "Datum:LNr/LNrJahr".
QString wuerfe(qint64 id) {
  QStringList r;
  Abfrage a = datenbank().abfrage("select Datum, LNr, LNrJahr from Ferkelung where Kennung = ? order by Datum", {id});
  while (a.naechste()) r << QString("%1:%2/%3").arg(a.text(0), a.text(1), a.text(2));
  return r.join(" ");
}
}  // namespace

TEST_F(Stammdaten, LitterNumbersFollowTheDatesAndRestartEachYear) {
  const qint64 sau = tier("S1");
  const qint64 andere = tier("S2");
  for (const char* d : {"02.04.2006", "10.01.2005", "15.11.2005", "20.06.2005"})
    db().einfuegen("Ferkelung", {{"Datum", d}, {"Kennung", sau}});
  db().einfuegen("Ferkelung", {{"Datum", "01.01.2005"}, {"Kennung", andere}, {"LNr", 9}, {"LNrJahr", 9}});
  // LNr counts all litters in date order, and LNrJahr starts again at 1 in each calendar year.
  // Trace: 10.01, 20.06 and 15.11.2005 give 1/1, 2/2, 3/3; 02.04.2006 gives 4/1. The other sow's
  // 9/9 stays as it is.
  wurfnummernneu(sau);
  EXPECT_EQ(wuerfe(sau), "10.01.2005:1/1 20.06.2005:2/2 15.11.2005:3/3 02.04.2006:4/1");
  EXPECT_EQ(wuerfe(andere), "01.01.2005:9/9");
  // datumwert turns the shown date into the stored form so that the parameter matches.
  db().ausfuehren("delete from Ferkelung where Datum = ?", {datumwert("20.06.2005")});
  wurfnummernneu(sau);
  EXPECT_EQ(wuerfe(sau), "10.01.2005:1/1 15.11.2005:2/2 02.04.2006:3/1");
  // The whole year counts: 2015 after 2005 starts again at 1.
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2015"}, {"Kennung", sau}});
  db().einfuegen("Ferkelung", {{"Datum", "01.09.2015"}, {"Kennung", sau}});
  wurfnummernneu(sau);
  EXPECT_EQ(wuerfe(sau), "10.01.2005:1/1 15.11.2005:2/2 02.04.2006:3/1 01.03.2015:4/1 01.09.2015:5/2");
  wurfnummernneu(tier("ohne Würfe"));  // nothing to do, nothing fails
}

TEST_F(Stammdaten, LitterNumbersOfSeveralSowsEachCountFromOne) {
  const qint64 a = tier("S1"), b = tier("S2"), c = tier("S3");
  for (const char* d : {"15.11.2005", "10.01.2005"}) db().einfuegen("Ferkelung", {{"Datum", d}, {"Kennung", a}});
  for (const char* d : {"20.06.2005", "02.04.2006", "01.02.2006"})
    db().einfuegen("Ferkelung", {{"Datum", d}, {"Kennung", b}});
  db().einfuegen("Ferkelung", {{"Datum", "01.01.2005"}, {"Kennung", c}, {"LNr", 9}, {"LNrJahr", 9}});
  // The sows are renumbered one by one: the order b, a does not matter, and id 9999 has no litters
  // and causes no error.
  wurfnummernneu(QVector<qint64>{b, a, 9999});
  EXPECT_EQ(wuerfe(a), "10.01.2005:1/1 15.11.2005:2/2");
  // Sorted by date b's litters are 20.06.2005, 01.02.2006 and 02.04.2006, so they get 1/1, 2/1 and
  // 3/2.
  EXPECT_EQ(wuerfe(b), "20.06.2005:1/1 01.02.2006:2/1 02.04.2006:3/2");
  EXPECT_EQ(wuerfe(c), "01.01.2005:9/9");
}

TEST_F(Stammdaten, WithdrawalWarningNamesTheLatestEndOnOrAfterTheSale) {
  const qint64 sau = tier("W1");
  const qint64 andere = tier("W2");
  db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Wartezeit_Datum", "10.03.2024"}, {"Kennung", sau}});
  db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Wartezeit_Datum", "20.03.2024"}, {"Kennung", sau}});
  db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Wartezeit_Datum", "30.03.2024"}, {"Kennung", andere}});
  const QString text = "ACHTUNG!!!\r\n\r\nSie haben beim Tier W1 das Verkaufsdatum %1 eingetragen. Laut den "
                       "Medizingaben liegt für das Tier eine Schlacht-/Verkaufssperre bis zum %2 vor.";
  // The scripted dialogs expect these two messages in turn; an empty report and two seen messages
  // show that both came, in this order and no others.
  Skriptdialoge s;
  s.meldung(text.arg("05.03.2024", "20.03.2024")).meldung(text.arg("20.03.2024", "20.03.2024"));
  QString datum = "5.3.24";
  // The latest wait end of this animal, 20.03, is named and not 10.03; the other animal's 30.03
  // does not count. The short date is written back in full through the reference.
  EXPECT_TRUE(wartezeitpruefen(sau, "W1", datum));
  EXPECT_EQ(datum, "05.03.2024");
  EXPECT_TRUE(wartezeitpruefen(sau, "W1", QString("20.03.2024")));   // ends on the sale day
  // No message when the wait ended before the sale day.
  EXPECT_FALSE(wartezeitpruefen(sau, "W1", QString("21.03.2024")));  // ended the day before
  EXPECT_FALSE(wartezeitpruefen(tier("W3"), "W3", QString("01.03.2024")));
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(s.gesehen().size(), 2);
}

TEST_F(Stammdaten, DeletingBookingsTakesAllEightTablesOfThatAnimalOnly) {
  const qint64 sau = tier("D1");
  const qint64 andere = tier("D2");
  const QStringList tabellen = {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit",
                                "Verluste", "Verschiebung", "Behandlung", "Ferkelverkauf"};
  // Each table gets two rows for sau and one for andere, so the sums are 16 and 8.
  for (const QString& t : tabellen)
    for (qint64 k : {sau, sau, andere}) db().einfuegen(t, {{"Datum", "01.01.2024"}, {"Kennung", k}});
  auto summe = [&](qint64 k) {
    int n = 0;
    for (const QString& t : tabellen) n += anzahl(QString("select count(*) from \"%1\" where Kennung = ?").arg(t), {k});
    return n;
  };
  {
    // Inside the caller's transaction it is all or nothing.
    Transaktion t(db());
    buchungenloeschen(sau);
    EXPECT_EQ(summe(sau), 0);
  }
  EXPECT_EQ(summe(sau), 16);
  buchungenloeschen(sau);
  EXPECT_EQ(summe(sau), 0);
  EXPECT_EQ(summe(andere), 8);
  // Only bookings are deleted; both animals stay in Sauen.
  EXPECT_EQ(anzahl("select count(*) from Sauen"), 2);
}

TEST_F(Stammdaten, DuplicateCheckOnAPickListLeavesOutTheEditedRowByRowid) {
  // This overload takes the database and excludes the edited row by its rowid.
  const qint64 laeufer = db().wert("select rowid from Stammdaten_Gruppe where Inhalt = 'Läufer'").toLongLong();
  EXPECT_TRUE(stammdatenvorhanden(db(), "Stammdaten_Gruppe", "Inhalt", "LÄUFER"));
  EXPECT_FALSE(stammdatenvorhanden(db(), "Stammdaten_Gruppe", "Inhalt", "LÄUFER", laeufer));
  // Table and column names are also matched regardless of case.
  EXPECT_TRUE(stammdatenvorhanden(db(), "stammdaten_gruppe", "inhalt", "zuchtsau", laeufer));
}
