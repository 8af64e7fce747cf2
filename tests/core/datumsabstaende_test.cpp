/*
 * Checks how datumsabstaendemeldung and datumsabstaendepruefen judge the gaps between a sow's
 * dates against tolerances. A case table drives one parameterized test: each case sets settings 43
 * and 44, passes sow number 17 and five date texts, and expects either an empty string or the
 * fixed header followed by its lines, each ended by CR LF. Other tests show that dd.mm.yy dates
 * are widened in the caller's variables. They also show that the database overloads read the
 * current dates through zyklusdatenlesen, take sows in the order given and raise the scripted
 * message box.
 */
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/datumsabstaende.h"
#include "core/einstellungen.h"
#include "core/globals.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// Every non-empty message starts with this header, which carries the sow number passed to the
// check ("17" here) and ends in an empty line, so the expected lines follow after two CR LF.
const QString kopf = "HINWEIS: Folgende Datumangaben liegen gegenseitig außerhalb der Toleranzen\r\nSaunummer: 17\r\n\r\n";

// One table row: the five date texts are handed in this order as the date arguments of
// datumsabstaendemeldung, and empty texts stand for dates not entered.
struct Fall {
  const char* name;
  const char* art;
  const char* b;
  const char* t;
  const char* f;
  const char* a;
  const char* g;
  // Copied into einstellungszahl[43] and [44] before the call; case BeideSchalterAus shows that
  // with both at 0 even a 19-day gap gives no message.
  int pruefen43;
  int pruefen44;
  QStringList zeilen;  // expected lines; none means no message
};

// Lets gtest print a failing parameter as its case name instead of a byte dump of the struct.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class Zyklus : public ::testing::TestWithParam<Fall> {
 protected:
  // The day is fixed before the defaults are loaded, so every case starts from the same settings;
  // the test body then overrides only entries 43 and 44.
  void SetUp() override {
    tagesdatum = "15.06.2024";
    einstellungenvorgaben();
  }
};

}  // namespace

TEST_P(Zyklus, ListsEveryGapOutOfTolerance) {
  const Fall& f = GetParam();
  einstellungszahl[43] = f.pruefen43;
  einstellungszahl[44] = f.pruefen44;
  // datumsabstaendemeldung takes the dates as non-const QString references and may rewrite them
  // (see EightCharacterDatesAreWidenedInPlace), so each case gets its own copies.
  QString b = f.b, t = f.t, fe = f.f, a = f.a, g = f.g;
  const QString m = datumsabstaendemeldung(f.art, "17", b, t, fe, a, g);
  // An empty line list means the function must return an empty string, not a header without lines.
  if (f.zeilen.isEmpty()) {
    EXPECT_EQ(m, "");
  } else {
    EXPECT_EQ(m, kopf + f.zeilen.join("\r\n") + "\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Zyklus,
    ::testing::Values(
        Fall{"BelegungZuFruehNachFerkelung", "Belegung", "20.03.2006", "", "01.03.2006", "", "", 1, 0,
             {"...Differenz Ferkelung - Belegung 19 Tage?"}},
        Fall{"BelegungImSoll", "Belegung", "06.04.2006", "", "01.03.2006", "", "", 1, 0, {}},
        Fall{"FerkelungNach116Tagen", "Ferkelung", "06.03.2006", "", "30.06.2006", "", "", 1, 0, {}},
        Fall{"FerkelungNach90Tagen", "Ferkelung", "06.03.2006", "", "04.06.2006", "", "", 1, 0,
             {"...Differenz Belegung - Ferkelung 90 Tage?"}},
        Fall{"KontrolleNach22Tagen", "Trächtigkeit", "06.03.2006", "28.03.2006", "", "", "", 1, 0, {}},
        Fall{"KontrolleNach45Tagen", "Trächtigkeit", "06.03.2006", "20.04.2006", "", "", "", 1, 0,
             {"...Differenz Belegung - Trächtigkeitsfeststellung 45 Tage?"}},
        Fall{"KontrolleGenau8", "Trächtigkeit", "01.01.2006", "09.01.2006", "", "", "", 1, 0, {}},
        Fall{"KontrolleGenau36", "Trächtigkeit", "01.01.2006", "06.02.2006", "", "", "", 1, 0, {}},
        Fall{"Kontrolle7", "Trächtigkeit", "01.01.2006", "08.01.2006", "", "", "", 1, 0,
             {"...Differenz Belegung - Trächtigkeitsfeststellung 7 Tage?"}},
        Fall{"Kontrolle37", "Trächtigkeit", "01.01.2006", "07.02.2006", "", "", "", 1, 0,
             {"...Differenz Belegung - Trächtigkeitsfeststellung 37 Tage?"}},
        Fall{"KontrolleVorDerBelegungZaehltNicht", "Trächtigkeit", "01.03.2006", "01.01.2006", "", "", "", 1, 0, {}},
        Fall{"KontrolleOhneBelegung", "Trächtigkeit", "", "28.03.2006", "", "", "", 1, 0,
             {"...Trächtigkeitsfeststellung ohne vorherige Belegung eingetragen."}},
        Fall{"FerkelungOhneBelegung", "Ferkelung", "", "", "30.06.2006", "", "", 1, 0,
             {"...Ferkelung ohne vorherige Belegung eingetragen."}},
        Fall{"AbsetzungOhneFerkelung", "Absetzung", "", "", "", "01.05.2006", "", 1, 0,
             {"...Absetzung ohne vorherige Ferkelung eingetragen."}},
        Fall{"AbsetzungZweiZeilen", "Absetzung", "25.04.2006", "", "01.03.2006", "31.03.2006", "", 1, 0,
             {"...Differenz Absetzung - Belegung 25 Tage?"}},
        Fall{"AbsetzungSpaetUndBelegungSpaet", "Absetzung", "15.05.2006", "", "01.03.2006", "20.04.2006", "", 1, 0,
             {"...Differenz Ferkelung - Absetzung 50 Tage?", "...Differenz Absetzung - Belegung 25 Tage?"}},
        Fall{"ZweistelligeJahre", "Belegung", "20.03.06", "", "01.03.06", "", "", 1, 0,
             {"...Differenz Ferkelung - Belegung 19 Tage?"}},
        Fall{"PruefungAus", "Trächtigkeit", "", "28.03.2006", "", "", "", 0, 0, {}},
        Fall{"GeburtZuErstbelegung", "Belegung", "01.06.2005", "", "", "", "01.01.2005", 0, 1,
             {"...Differenz Geburtsdatum - ERST-Belegung 151 Tage?"}},
        Fall{"GeburtImSoll", "Belegung", "10.01.2006", "", "", "", "01.01.2005", 1, 1, {}},
        Fall{"GeburtNachBelegung", "Belegung", "01.01.2005", "", "", "", "01.06.2005", 0, 1,
             {"...Differenz Geburtsdatum - ERST-Belegung -151 Tage?"}},
        Fall{"GeburtNichtNachDerErstenFerkelung", "Belegung", "06.04.2006", "", "01.03.2006", "", "01.01.2003", 1, 1,
             {}},
        Fall{"GeburtNachSollUndFerkelungsabstand", "Belegung", "20.03.2006", "", "", "", "01.01.2005", 1, 1,
             {"...Differenz Geburtsdatum - ERST-Belegung 443 Tage?"}},
        Fall{"BeideSchalterAus", "Belegung", "20.03.2006", "", "01.03.2006", "", "01.03.2006", 0, 0, {}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

TEST(ZyklusArgumente, EightCharacterDatesAreWidenedInPlace) {
  tagesdatum = "15.06.2024";
  einstellungenvorgaben();
  // Dates of eight characters get the century added: "20.03.06" becomes "20.03.2006" and
  // "01.01.05" becomes "01.01.2005", the birth date included.
  QString b = "20.03.06", t = "", f = "01.03.06", a = "", g = "01.01.05";
  datumsabstaendemeldung("Belegung", "1", b, t, f, a, g);
  EXPECT_EQ(b, "20.03.2006");
  EXPECT_EQ(f, "01.03.2006");
  EXPECT_EQ(g, "01.01.2005");
}

// The check against the sow's current dates, read from the event tables.
using ZyklusDatenbank = ebrix::test::Testdatenbank;

// Only event rows are booked here, so the dates must come from the event tables rather than from
// the sow's L_ fields.
TEST_F(ZyklusDatenbank, ChecksAgainstWhatIsBookedNowNotTheStaleSowFields) {
  einstellungszahl[43] = 1;
  const qint64 sau = tier("17", "Sau", {{"Geburtsdatum", "01.01.2005"}});
  // A farrowing booked a minute ago: the sow's L_Ferkelung is still empty until the recompute.
  db().einfuegen("Belegung", {{"Datum", "06.11.2005"}, {"Kennung", sau}});
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2006"}, {"Kennung", sau}});
  db().einfuegen("Trächtigkeit", {{"Datum", "28.11.2005"}, {"Trächtig", "J"}, {"Kennung", sau}});
  // The newer check marked "N" is not taken: the expected pregnancy date stays the "J" row of
  // 28.11.2005.
  db().einfuegen("Trächtigkeit", {{"Datum", "20.12.2005"}, {"Trächtig", "N"}, {"Kennung", sau}});
  const Zyklusdaten z = zyklusdatenlesen(sau);
  EXPECT_TRUE(z.gefunden);
  EXPECT_EQ(z.nummer, "17");
  EXPECT_EQ(z.belegung, "06.11.2005");
  EXPECT_EQ(z.traechtigkeit, "28.11.2005");
  EXPECT_EQ(z.ferkelung, "01.03.2006");
  EXPECT_EQ(z.absetzung, "");
  EXPECT_EQ(z.geburtsdatum, "01.01.2005");

  // Scripts the one message box that the calls below are expected to raise; the final bericht()
  // check expects nothing left over and nothing extra.
  Skriptdialoge s;
  s.meldung(kopf + "...Differenz Ferkelung - Belegung 19 Tage?\r\n");
  // Weaning on 31.03.2006 is 30 days after the farrowing of 01.03.2006 and within tolerance, so
  // the call returns empty and shows no box.
  EXPECT_EQ(datumsabstaendepruefen("Absetzung", sau, "31.03.2006"), "");  // the farrowing is there
  db().einfuegen("Belegung", {{"Datum", "20.03.2006"}, {"Kennung", sau}});
  // The new service on 20.03.2006 is 19 days after the farrowing, which gives the one scripted
  // message.
  EXPECT_NE(datumsabstaendepruefen("Belegung", sau, "20.03.2006"), "");
  // An id with no animal behind it returns empty without a box.
  EXPECT_EQ(datumsabstaendepruefen("Belegung", 9999, "20.03.2006"), "");  // no such animal
  EXPECT_EQ(s.bericht(), "");
}

// A sow taken over, imported or typed into the register has her last dates in Sauen without event
// rows; per date the later of the stored one and the newest event row counts.
TEST_F(ZyklusDatenbank, PerDateTheLaterOfTheStoredDateAndTheNewestEventRow) {
  einstellungszahl[43] = 1;
  const qint64 sau = tier("17", "Sau", {{"L_Belegung", "06.11.2005"}, {"L_Ferkelung", "01.03.2006"},
                                        {"L_Trächtigkeit", "28.11.2005"}, {"L_Absetzung", "01.01.2005"}});
  // The weaning row of 01.02.2005 is later than the stored 01.01.2005 and wins.
  db().einfuegen("Absetzung", {{"Datum", "01.02.2005"}, {"Kennung", sau}});  // newer than the stored one
  // The service row of 01.10.2005 is earlier than the stored 06.11.2005, so the stored date is
  // kept.
  db().einfuegen("Belegung", {{"Datum", "01.10.2005"}, {"Kennung", sau}});   // older than the stored one
  // The stored pregnancy date and the only row's date are both set to empty text, and the result
  // must then be empty too.
  db().ausfuehren("update Sauen set L_Trächtigkeit = '' where ID = ?", {sau});
  db().einfuegen("Trächtigkeit", {{"Datum", "", }, {"Trächtig", "J"}, {"Kennung", sau}});
  db().ausfuehren("update Trächtigkeit set Datum = '' where Kennung = ?", {sau});
  const Zyklusdaten z = zyklusdatenlesen(sau);
  EXPECT_EQ(z.belegung, "06.11.2005");
  EXPECT_EQ(z.ferkelung, "01.03.2006");
  EXPECT_EQ(z.absetzung, "01.02.2005");
  EXPECT_EQ(z.traechtigkeit, "");  // empty texts are no dates

  // A service 19 days after the stored farrowing is out of tolerance.
  Skriptdialoge s;
  s.meldung(kopf + "...Differenz Ferkelung - Belegung 19 Tage?\r\n");
  EXPECT_NE(datumsabstaendepruefen("Belegung", sau, "20.03.2006"), "");
  EXPECT_EQ(s.bericht(), "");
}

// The ids are passed as c, 9999, b, a, and the returned messages and the scripted boxes follow
// that order: sow 19 first, then 17.
TEST_F(ZyklusDatenbank, BookingOfSeveralSowsChecksEachInTheOrderBooked) {
  einstellungszahl[43] = 1;
  const qint64 a = tier("17", "Sau"), b = tier("18", "Sau"), c = tier("19", "Sau");
  for (const qint64 id : {a, c}) db().einfuegen("Ferkelung", {{"Datum", "01.03.2006"}, {"Kennung", id}});
  db().einfuegen("Belegung", {{"Datum", "06.11.2005"}, {"Kennung", a}});
  db().einfuegen("Belegung", {{"Datum", "06.11.2005"}, {"Kennung", c}});
  const QString meldung = "...Differenz Ferkelung - Belegung 19 Tage?\r\n";
  QString kopf19 = kopf;
  kopf19.replace("Saunummer: 17", "Saunummer: 19");
  Skriptdialoge s;
  s.meldung(kopf19 + meldung).meldung(kopf + meldung);
  // b has no farrowing, 9999 no animal: neither says anything.
  EXPECT_EQ(datumsabstaendepruefen("Belegung", QVector<qint64>{c, 9999, b, a}, "20.03.2006"),
            QStringList({kopf19 + meldung, kopf + meldung}));
  EXPECT_EQ(s.bericht(), "");
  // Only the two ids that belong to an animal get a key; b counts even though it has no event
  // rows.
  EXPECT_EQ(zyklusdatenlesen(QVector<qint64>{a, b, 9999}).keys().size(), 2);
}

TEST_F(ZyklusDatenbank, TheBoxShowsTheMessageAndNothingElse) {
  einstellungszahl[43] = 1;
  Skriptdialoge s;
  s.meldung(kopf + "...Absetzung ohne vorherige Ferkelung eingetragen.\r\n");
  // The overload taking a sow number and five date texts shows the box as well; the second call
  // (01.04 to 01.05.2006, 30 days) shows none.
  datumsabstaendepruefen("Absetzung", "17", "", "", "", "01.05.2006", "");
  datumsabstaendepruefen("Absetzung", "17", "", "", "01.04.2006", "01.05.2006", "");  // 30 days: no box
  EXPECT_EQ(s.bericht(), "");
}
