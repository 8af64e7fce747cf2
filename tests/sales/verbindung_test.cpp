// The herd sale, purchase and loss and the sale of several animals read and write on the
// connection they are given: a second database holds the animals, the program's own stays untouched.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "sales/herdenbuchung.h"
#include "sales/verkaufschweine.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// The animals of the second database: sow 412 (farrowed 10 live) and two piglet animals in stock.
struct Tiere {
  qint64 sau = 0, ferkel1 = 0, ferkel2 = 0;
};

struct Verbindungsfall {
  const char* name;
  // The booking on db; returns the booked function's count.
  std::function<int(Datenbank& db, const Tiere& t)> buchen;
  int ergebnis;
  // Counts in the second database after the booking.
  std::vector<std::pair<const char*, int>> zaehlungen;
};
void PrintTo(const Verbindungsfall& f, std::ostream* os) { *os << f.name; }

Ferkelverkaufsvorgang herdenverkauf(const QString& einkauf, const QString& verkauf) {
  Ferkelverkaufsvorgang v;
  v.eingabe.datum = "10.03.2024";
  v.eingabe.tz = {einkauf, verkauf, "30,00", "0,00", "0,00", "8,00", "0,00"};
  v.eingabe.kunde = "Müller";
  return v;
}

class Verbindungsnaht : public test::Zweitdatenbank, public ::testing::WithParamInterface<Verbindungsfall> {};

TEST_P(Verbindungsnaht, BooksIntoTheConnectionItIsGivenOnly) {
  Tiere t;
  t.sau = anderestier("412");
  t.ferkel1 = anderestier("A1-1", "Ferkel", {{"Stallnr", "A1"}});
  t.ferkel2 = anderestier("A1-2", "Ferkel", {{"Stallnr", "A1"}});
  andere().einfuegen("Ferkelung",
                     {{"Datum", "01.03.2024"}, {"Ferkel_Gesamt", 11}, {"Ferkel_Lebendig", 10}, {"Kennung", t.sau}});
  Skriptdialoge s;

  EXPECT_EQ(GetParam().buchen(andere(), t), GetParam().ergebnis);
  for (const auto& [sql, erwartet] : GetParam().zaehlungen)
    EXPECT_EQ(andere().wert(QString::fromUtf8(sql)).toLongLong(), erwartet) << sql;
  EXPECT_EQ(zeilenimprogramm(), 0);
  EXPECT_EQ(s.bericht(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Families, Verbindungsnaht,
    ::testing::Values(
        // The mother sow is found and her balance read (10 live, 2 sold) where the sale is booked.
        Verbindungsfall{"HerdSale",
                        [](Datenbank& db, const Tiere& t) {
                          Ferkelverkaufsvorgang v = herdenverkauf("0", "2");
                          v.eingabe.muttersau = "412";
                          v.ferkel = {t.ferkel1, t.ferkel2};
                          v.abgang = Ferkelabgang::Abgangsdatum;
                          return ferkelverkaufspeichern(db, v).ausgebucht;
                        },
                        2,
                        {{"select count(*) from Ferkelverkauf f join Sauen s on s.ID = f.Kennung "
                          "where s.Nummer = '412' and f.Anzahl_Verkauf = 2",
                          1},
                         {"select count(*) from Sauen where Art = 'Ferkel' and Abnehmer = 'Müller'", 2},
                         {"select count(*) from Stammdaten_Kunde where Inhalt = 'Müller'", 1}}},
        // The free numbers are sought among the animals of the same database: P1-2 is taken there
        // (not in the program's), so the three bought piglets are P1-1, P1-3 and P1-4.
        Verbindungsfall{"HerdPurchase",
                        [](Datenbank& db, const Tiere&) {
                          db.einfuegen("Sauen", {{"Art", "Ferkel"}, {"Nummer", "P1-2"}, {"Stallnr", "P1"}});
                          Ferkelverkaufsvorgang v = herdenverkauf("3", "0");
                          v.eingabe.stall = "P1";
                          return int(ferkelverkaufspeichern(db, v).neueferkel.size());
                        },
                        3,
                        {{"select count(*) from Ferkelverkauf where Anzahl_Einkauf = 3", 1},
                         {"select count(*) from Sauen where Zugangsgrund = 'Zukauf' and Nummer in ('P1-1', 'P1-3', 'P1-4')",
                          3},
                         {"select count(*) from Sauen where Nummer = 'P1-2'", 1},
                         {"select count(*) from Stammdaten_Stallnummer where Inhalt = 'P1'", 1}}},
        Verbindungsfall{"HerdLoss",
                        [](Datenbank& db, const Tiere& t) {
                          Ferkelverlustvorgang v;
                          v.eingabe.datum = "10.03.2024";
                          v.eingabe.anzahl = "1";
                          v.eingabe.grund = "Erdrückt";
                          v.eingabe.muttersau = "412";
                          v.ferkel = {t.ferkel1};
                          v.abgang = Ferkelabgang::Loeschen;
                          return ferkelverlustspeichern(db, v).ausgebucht;
                        },
                        1,
                        {{"select count(*) from Verluste v join Sauen s on s.ID = v.Kennung "
                          "where s.Nummer = '412' and v.Anzahl_Ferkel = 1",
                          1},
                         {"select count(*) from Sauen where Art = 'Ferkel'", 1}}},
        // The sow and one piglet leave; the sow's withdrawal period in the same database warns once.
        Verbindungsfall{"SaleOfSeveralAnimals",
                        [](Datenbank& db, const Tiere& t) {
                          db.einfuegen("Behandlung",
                                       {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "20.06.2024"}, {"Kennung", t.sau}});
                          Skriptdialoge w;
                          w.meldung("ACHTUNG!!!\r\n\r\nSie haben beim Tier 412 das Verkaufsdatum 15.06.2024 eingetragen. "
                                    "Laut den Medizingaben liegt für das Tier eine Schlacht-/Verkaufssperre bis zum "
                                    "20.06.2024 vor.");
                          const Verkaufsergebnis r =
                              verkaufbuchen(db, {t.sau, t.ferkel1}, {"15.06.2024", "95,5", "180,25", "Schlachtung", "Metzger"});
                          EXPECT_EQ(w.bericht(), "");  // the warning came, exactly once
                          return int(r.gebucht.size());
                        },
                        2,
                        {{"select count(*) from Sauen where Abnehmer = 'Metzger' and ifnull(Abgangsdatum, '') <> ''", 2},
                         {"select count(*) from Stammdaten_Kunde where Inhalt = 'Metzger'", 1}}}),
    [](const ::testing::TestParamInfo<Verbindungsfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
