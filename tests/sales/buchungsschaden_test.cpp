// A herd booking whose read the disk refuses: the file is damaged, and the booking says so as a read of
// the main list does, with the advice to restore the last backup, and holds every write from then on. So
// do the reads of the pick lists and of the stock that the herd and sale windows show.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdenbuchung.h"
#include "sales/herdeneingabe.h"
#include "sales/herdenlisten.h"
#include "sales/verkaufschweine.h"

namespace ebrix {
namespace {

struct Herdenschadensfall {
  const char* name;
  const char* frage;  // what it asks before it writes ("" nothing), answered with yes or a date
  const char* antwort;
  std::function<void(Datenbank& db)> buchen;  // on the test's connection
  const char* anfang = "BEGIN";                // the statement whose reads the disk refuses
};
void PrintTo(const Herdenschadensfall& f, std::ostream* os) { *os << f.name; }

class Herdenschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Herdenschadensfall> {};

TEST_P(Herdenschaden, AReadTheDiskRefusesIsDamageSaidWithTheAdviceAndHoldsEveryWrite) {
  const qint64 sau = tier("S1");
  db().einfuegen("Ferkelung", {{"Datum", "01.01.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", sau}});
  db().einfuegen("Verluste", {{"Datum", "02.06.2024"}, {"Anzahl_Ferkel", 1}, {"Muttersau", "S1"}, {"Kennung", sau}});
  const qint64 vorher = db().wert("select count(*) from Verluste").toLongLong();
  test::Fehlerplattenwaechter platte;
  db().oeffnen(datenbankpfad);  // now on the failing disk
  const Herdenschadensfall& f = GetParam();
  test::einmalVerweigert(
      db(), f.anfang, [&f, this] { f.buchen(db()); },
      [&f](Skriptdialoge& s) {
        if (*f.frage && *f.antwort) s.eingabe(f.frage, f.antwort);
        if (*f.frage && !*f.antwort) s.frage(f.frage, true);
      },
      test::schadenstext());
  EXPECT_EQ(db().wert("select count(*) from Verluste").toLongLong(), vorher);
  EXPECT_EQ(db().wert("select count(*) from Sauen where Abgangsdatum is not null").toLongLong(), 0);
  test::schreibenGesperrt(db(), "Verluste", {{"Datum", "03.06.2024"}, {"Anzahl_Ferkel", 1}});
}

INSTANTIATE_TEST_SUITE_P(
    Platte, Herdenschaden,
    ::testing::Values(
        Herdenschadensfall{"Ferkelverkauf", "", "",
                           [](Datenbank& db) {
                             Ferkelverkaufsvorgang v;
                             v.eingabe.datum = "15.06.2024";
                             v.eingabe.tz = {"0", "2", "0,00", "0,00", "0,00", "0,00", "0,00"};
                             EXPECT_FALSE(ferkelverkaufspeichern(db, v).gespeichert());
                           }},
        Herdenschadensfall{"Ferkelverlust", "", "",
                           [](Datenbank& db) {
                             Ferkelverlustvorgang v;
                             v.eingabe = {"15.06.2024", "1", "0,00", "", "", "", ""};
                             EXPECT_FALSE(ferkelverlustspeichern(db, v).gespeichert());
                           }},
        Herdenschadensfall{"VerkaufMehrererTiere", "~wirklich als 'verkauft' gebucht werden?", "",
                           [](Datenbank& db) {
                             const qint64 id = db.wert("select ID from Sauen").toLongLong();
                             EXPECT_NE(verkaeufebuchen(db, {id}, {"15.06.2024", "0,00", "0,00", "", ""}).status,
                                       Verkaufsstatus::Gebucht);
                           }},
        Herdenschadensfall{"KopieInDerHerdenliste",
                           "Bitte geben Sie das Datum ein, unter dem die Kopie angelegt werden soll!", "0107",
                           [](Datenbank&) {
                             EB_Verluste_Ferkel f;  // the program's connection, which the test's is
                             f.show();
                             f.li->aktuellezeile(1);
                             f.kopieren_Click();
                           }},
        Herdenschadensfall{"APickListOfTheHerdEntry", "", "",
                           [](Datenbank&) {
                             eingabemodus = "Neu";
                             EB_Verluste_Ferkel_Eingabe f(nullptr);
                           },
                           "select DISTINCT Grund from Verluste"},
        Herdenschadensfall{"TheStoredRowOfTheHerdEntry", "", "",
                           [](Datenbank& db) {
                             Gitter li;
                             Abfrage a = db.abfrage("select * from Verluste order by ID");
                             li.datensatzquelle(a);
                             li.aktuellezeile(1);
                             eingabemodus = "Ändern";
                             EB_Verluste_Ferkel_Eingabe f(&li);
                             f.show();
                             EXPECT_EQ(f.tz[0]->text(), "1");  // the list's row, shown all the same
                           },
                           "select * from Verluste where ID"},
        Herdenschadensfall{"APickListOfTheSaleOfAnimals", "", "", [](Datenbank&) { EB_Verkauf_Schweine f; },
                           "select * from Stammdaten_Kunde"},
        Herdenschadensfall{"TheStockOfTheSaleOfAnimals", "", "",
                           [](Datenbank&) {
                             EB_Verkauf_Schweine f;
                             f.show();
                           },
                           "select Art, Nummer, Stallnr, ID from Sauen"}),
    [](const ::testing::TestParamInfo<Herdenschadensfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
