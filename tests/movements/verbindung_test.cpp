// The bookings of piglets, transfers and weanings read and write on the connection they are
// given: a second database holds the animals, the program's own connection stays untouched.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/absetzung.h"
#include "movements/bewegungsbuchung.h"
#include "movements/ferkelbilanz.h"
#include "movements/verschiebung.h"
#include "platform/dialoge.h"

using namespace ebrix;

// Lets gtest print a QString in quotes when a string assertion fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The animals of the second database: sows 412 (farrowed 10 live on 01.03.2024, 2 lost since)
// and 413, and two piglet animals in stock.
struct Tiere {
  // IDs in the second database, filled in by the test before the booking.
  qint64 sau = 0, partnerin = 0, ferkel1 = 0, ferkel2 = 0;
};

struct Verbindungsfall {
  const char* name;
  // The booking on db; returns the booked function's count.
  std::function<int(Datenbank& db, const Tiere& t)> buchen;
  // The value buchen must return.
  int ergebnis;
  // Counts in the second database after the booking.
  std::vector<std::pair<const char*, int>> zaehlungen;
};
void PrintTo(const Verbindungsfall& f, std::ostream* os) { *os << f.name; }

// A weaning of 3 piglets to pen 7 on 20.04.2024, with one piglet lost to Erdrückt. Absetzzusatz
// and Absetzbuchung share it, and both expect one Verluste row and 3 new piglet animals.
Absetzeingabe absetzeingabe() {
  Absetzeingabe e;
  e.datum = "20.04.2024";
  e.anzahl = "3";
  e.stallnr = "7";
  e.verlust = "1";
  e.grund = "Erdrückt";
  return e;
}

class Verbindungsnaht : public test::Zweitdatenbank, public ::testing::WithParamInterface<Verbindungsfall> {};

// Each case books on andere() and its counts are read there. zeilenimprogramm() at 0 shows the
// program's own database received nothing.
TEST_P(Verbindungsnaht, BuchtNurInDieGegebeneVerbindung) {
  Tiere t;
  t.sau = anderestier("412");
  t.partnerin = anderestier("413");
  t.ferkel1 = anderestier("A1-1", "Ferkel", {{"Stallnr", "A1"}});
  t.ferkel2 = anderestier("A1-2", "Ferkel", {{"Stallnr", "A1"}});
  andere().einfuegen("Ferkelung",
                     {{"Datum", "01.03.2024"}, {"Ferkel_Gesamt", 11}, {"Ferkel_Lebendig", 10}, {"Kennung", t.sau}});
  andere().einfuegen("Verluste", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", 2}, {"Kennung", t.sau}});
  // The report of these scripted dialogs must be empty at the end.
  Skriptdialoge s;

  EXPECT_EQ(GetParam().buchen(andere(), t), GetParam().ergebnis);
  for (const auto& [sql, erwartet] : GetParam().zaehlungen)
    EXPECT_EQ(andere().wert(QString::fromUtf8(sql)).toLongLong(), erwartet) << sql;
  EXPECT_EQ(zeilenimprogramm(), 0);
  EXPECT_EQ(s.bericht(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Familien, Verbindungsnaht,
    ::testing::Values(
        Verbindungsfall{"Ferkelabgang",
                        [](Datenbank& db, const Tiere& t) {
                          // Both piglets leave with the loss reason, so 2 piglets carry it
                          // afterwards.
                          return ferkelausbuchen(db, {t.ferkel1, t.ferkel2}, Ferkelabgang::Abgangsdatum,
                                                 Ferkelabgangswerte::verlust("05.03.2024", "Erdrückt"));
                        },
                        2,
                        {{"select count(*) from Sauen where Art = 'Ferkel' and Abgangsgrund = 'Erdrückt'", 2}}},
        // Deleting takes the piglet's bookings with it, on the same connection.
        Verbindungsfall{"Ferkelloeschung",
                        [](Datenbank& db, const Tiere& t) {
                          // The treatment is booked on db as well, so its removal shows the delete
                          // runs on that connection.
                          db.einfuegen("Behandlung", {{"Datum", "06.03.2024"}, {"Kennung", t.ferkel1}});
                          return ferkelausbuchen(db, {t.ferkel1}, Ferkelabgang::Loeschen, {});
                        },
                        1,
                        {{"select count(*) from Sauen where Art = 'Ferkel'", 1},
                         {"select count(*) from Behandlung", 0}}},
        Verbindungsfall{"Gegenbuchung",
                        [](Datenbank& db, const Tiere& t) {
                          // A transfer of 2 piglets from 412 to 413. satzids holds one entry, yet
                          // the counts find both the +2 row on 412 and the -2 counter-booking on
                          // 413.
                          Verschiebungseingabe e;
                          e.datum = "10.03.2024";
                          e.anzahl = "2";
                          e.partner = "413";
                          return int(bewegungbuchen(db, verschiebungbuchung(e, t.sau, "412", t.partnerin)).satzids.size());
                        },
                        1,
                        {{"select count(*) from Verschiebung v join Sauen s on s.ID = v.Kennung "
                          "where s.Nummer = '412' and v.Anzahl_Ferkel = 2 and v.Zu_Saunr = '413'",
                          1},
                         {"select count(*) from Verschiebung v join Sauen s on s.ID = v.Kennung "
                          "where s.Nummer = '413' and v.Anzahl_Ferkel = -2 and v.Zu_Saunr = '412'",
                          1}}},
        // 10 live less 2 lost.
        Verbindungsfall{"Wurfstand",
                        [](Datenbank& db, const Tiere& t) {
                          // The litter state dates from the one farrowing booked in the second
                          // database.
                          EXPECT_EQ(wurfstand(db, t.sau).datum, "01.03.2024");
                          return absetzvorschlag(db, t.sau);
                        },
                        8,
                        {}},
        // The farrowing date comes from the sow's last litter; loss and piglets are written.
        Verbindungsfall{"Absetzzusatz",
                        [](Datenbank& db, const Tiere& t) {
                          // Three piglet numbers for the 3 weaned piglets; their tattoos start
                          // with the sow's number 412.
                          return int(absetzzusatz(db, absetzeingabe(), {t.sau, "412", true, std::nullopt})
                                         .ferkelnummern.size());
                        },
                        3,
                        {{"select count(*) from Verluste where Anzahl_Ferkel = 1 and Grund = 'Erdrückt'", 1},
                         {"select count(*) from Sauen where Stallnr = '7' and Art = 'Ferkel' "
                          "and Tätowierung like '412-%' and Geburtsdatum is not null",
                          3}}},
        Verbindungsfall{"Absetzbuchung",
                        [](Datenbank& db, const Tiere& t) {
                          // The whole weaning through bewegungbuchen: one Absetzung row, the loss,
                          // the 3 piglets, and pen 7 entered once in Stammdaten_Stallnummer.
                          return int(bewegungbuchen(db, absetzbuchung(db, absetzeingabe(), {{t.sau, "412", true}}))
                                         .satzids.size());
                        },
                        1,
                        {{"select count(*) from Absetzung where Anzahl_Ferkel = 3", 1},
                         {"select count(*) from Verluste where Anzahl_Ferkel = 1 and Grund = 'Erdrückt'", 1},
                         {"select count(*) from Sauen where Stallnr = '7' and Art = 'Ferkel'", 3},
                         {"select count(*) from Stammdaten_Stallnummer where Inhalt = '7'", 1}}}),
    [](const ::testing::TestParamInfo<Verbindungsfall>& i) { return std::string(i.param.name); });

}  // namespace
