// Piglet transfer: the checks, the partner found among the register's sows, the two rows of a new
// transfer in one transaction and the change of one row.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/verschiebung.h"

using namespace ebrix;

namespace {

class Verschiebungslogik : public test::Testdatenbank {
 protected:
  // Returns the query's value as a 64-bit integer, whether the query counts rows or selects one
  // field.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  // Fixes date, comment and remark, so each test only chooses the count and the partner number.
  Verschiebungseingabe eingabe(const QString& anzahl, const QString& partner) {
    Verschiebungseingabe e;
    e.datum = "05.03.2024";
    e.anzahl = anzahl;
    e.partner = partner;
    e.kommentar = "Amme";
    e.bemerkung = "zu viele";
    return e;
  }
};

// A new transfer writes the booked sow's row and the partner's counter row.
TEST_F(Verschiebungslogik, NeueVerschiebungSchreibtBeideZeilen) {
  const qint64 von = tier("4700"), zu = tier("4711");
  const Verschiebungseingabe e = eingabe("5", "4711");
  qint64 partner = 0;
  // No findings means the input passes, and the partner's ID is returned through the pointer.
  ASSERT_TRUE(verschiebungbefunde(db(), e, "4700", von, true, &partner).isEmpty());
  EXPECT_EQ(partner, zu);
  const Buchungsergebnis r = bewegungbuchen(db(), verschiebungbuchung(e, von, "4700", partner));
  // Only the booked sow's row ID is reported, although two rows are written.
  ASSERT_EQ(r.satzids.size(), 1);
  Abfrage a = db().abfrage("select * from Verschiebung order by ID");
  ASSERT_TRUE(a.naechste());
  // Ordered by ID, the booked sow comes first with +5 and the partner's number; the partner
  // follows with −5 and the booked sow's number.
  EXPECT_EQ(a.zahl("Kennung"), von);
  EXPECT_EQ(a.zahl("Anzahl_Ferkel"), 5);
  EXPECT_EQ(a.text("Zu_Saunr"), "4711");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.zahl("Kennung"), zu);
  EXPECT_EQ(a.zahl("Anzahl_Ferkel"), -5);
  EXPECT_EQ(a.text("Zu_Saunr"), "4700");
  EXPECT_EQ(a.text("Datum"), "05.03.2024");
  EXPECT_EQ(a.text("Kommentar"), "Amme");
  EXPECT_EQ(a.text("Bemerkung"), "zu viele");
  EXPECT_FALSE(a.naechste());
  // The list's delete and copy find the pair again.
  EXPECT_EQ(gegenbuchungfinden(db(), r.satzids[0]), anzahl("select ID from Verschiebung where Kennung = ?", {zu}));
  // The remark is also stored once in the remark register.
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'zu viele'"), 1);
}

TEST_F(Verschiebungslogik, PartnerAusDemRegisterAnwesendeZuerst) {
  const qint64 von = tier("4700");
  const qint64 weg = tier("4711", "Sau", {{"Abgangsdatum", "01.01.2023"}});
  tier("4712", "Eber");
  // Of the two sows numbered 4711, the departed one is the only match at this point.
  EXPECT_EQ(partnersuchen(db(), "4711", von), weg);  // a departed sow is still found
  const qint64 da = tier("4711");
  EXPECT_EQ(partnersuchen(db(), "4711", von), da);   // one in stock comes first
  // Spaces around the typed number are ignored.
  EXPECT_EQ(partnersuchen(db(), " 4711 ", von), da);
  EXPECT_EQ(partnersuchen(db(), "4712", von), 0);    // a boar is no partner
  EXPECT_EQ(partnersuchen(db(), "4700", von), 0);    // never the sow herself
  const qint64 gross = tier("AB-1");
  // The number is matched without regard to case.
  EXPECT_EQ(partnersuchen(db(), "ab-1", von), gross);
}

TEST_F(Verschiebungslogik, UnbekanntePartnerinVerweigertDieGanzeBuchung) {
  const qint64 von = tier("4700");
  qint64 partner = -1;
  EXPECT_EQ(verschiebungbefunde(db(), eingabe("5", "9999"), "4700", von, true, &partner),
            QStringList{"...keine Sau mit der Nummer 9999 gefunden wurde, bei der die Gegenbuchung vorgenommen "
                        "werden kann!"});
  // The partner is reset to 0 even though the test started it at −1.
  EXPECT_EQ(partner, 0);
  // Even a booking built past the check writes neither row.
  EXPECT_THROW(bewegungbuchen(db(), verschiebungbuchung(eingabe("5", "9999"), von, "4700", 0)), DatenbankFehler);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 0);
  // A change needs no partner.
  EXPECT_TRUE(verschiebungbefunde(db(), eingabe("5", "9999"), "4700", von, false).isEmpty());
}

TEST_F(Verschiebungslogik, BefundeInIhrerReihenfolge) {
  const qint64 von = tier("4700");
  // Count "0", an impossible date and no partner give three findings, and they come in exactly
  // this order.
  Verschiebungseingabe e = eingabe("0", "");
  e.datum = "32.13.2024";
  EXPECT_EQ(verschiebungbefunde(db(), e, "4700", von, true),
            (QStringList{"...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!",
                         "...das Datum muß eingegeben werden!",
                         "...die Sau, zu der die Ferkel verschoben wurden, angegeben werden muß!"}));
  // An empty count counts as 0, and "4700 " with its trailing space is still taken as the sow
  // herself.
  EXPECT_EQ(verschiebungbefunde(db(), eingabe("", "4700 "), "4700", von, true),
            (QStringList{"...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!",
                         "...eine Verschiebung muß immer zu einer anderen Sau erfolgen!"}));
}

TEST_F(Verschiebungslogik, PartnernummerWirdAufFuenfzehnZeichenGekuerzt) {
  EXPECT_EQ(partnernummer("123456789012345678"), "123456789012345");
  // The first 15 characters are "12345678901234 ", and the trailing space is dropped, which leaves
  // 14 characters.
  EXPECT_EQ(partnernummer("12345678901234 678"), "12345678901234");
  const qint64 von = tier("4700"), zu = tier("123456789012345");
  qint64 partner = 0;
  EXPECT_TRUE(verschiebungbefunde(db(), eingabe("2", "123456789012345678"), "4700", von, true, &partner).isEmpty());
  EXPECT_EQ(partner, zu);
}

TEST_F(Verschiebungslogik, PfeileVonMinusBisPlus99OhneNullZuUeberspringen) {
  // The arrow steps pass through 0 and stop at −99 and +99, and an empty box counts as 0.
  EXPECT_EQ(verschiebungverstellen("1", -1), "0");
  EXPECT_EQ(verschiebungverstellen("0", -1), "-1");
  EXPECT_EQ(verschiebungverstellen("-99", -1), "-99");
  EXPECT_EQ(verschiebungverstellen("99", +1), "99");
  EXPECT_EQ(verschiebungverstellen("", +1), "1");
  // A received piglet: -1 on the booked sow, +1 on the partner.
  const qint64 von = tier("4700"), zu = tier("4711");
  bewegungbuchen(db(), verschiebungbuchung(eingabe("-1", "4711"), von, "4700", zu));
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {von}), -1);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {zu}), 1);
}

TEST_F(Verschiebungslogik, AenderungAendertNurDieEigeneZeile) {
  const qint64 von = tier("4700"), zu = tier("4711");
  const qint64 id = bewegungbuchen(db(), verschiebungbuchung(eingabe("5", "4711"), von, "4700", zu)).satzids[0];
  // Passing the row ID changes only that row; with partner 0 the counter row keeps −5.
  bewegungbuchen(db(), verschiebungbuchung(eingabe("3", "4711"), von, "4700", 0, id));
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where ID = ?", {id}), 3);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {zu}), -5);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 2);
  EXPECT_EQ(verschiebunghinweis(),
            "Hinweis:\r\n\r\nDie Gegenbuchung bei der Sau, zu/von der die Ferkel verschoben wurden, wird nur bei "
            "neuen Buchungen vorgenommen. Bitte nehmen Sie die Korrektur also ggf. auch bei der beteiligten Sau "
            "manuell vor!");
}

TEST_F(Verschiebungslogik, StoerungBeiDerGegenbuchungNimmtBeideZurueck) {
  const qint64 von = tier("4700"), zu = tier("4711");
  // The trigger fails the insert of any negative row, which is the partner's counter row.
  db().ausfuehren(
      "create trigger stoerung before insert on Verschiebung when new.Anzahl_Ferkel < 0 "
      "begin select raise(abort, 'Störung'); end");
  EXPECT_THROW(bewegungbuchen(db(), verschiebungbuchung(eingabe("5", "4711"), von, "4700", zu)), DatenbankFehler);
  // The booked sow's row was inserted before the failure, and it is gone as well, so both inserts
  // run in one transaction.
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 0);
}

}  // namespace
