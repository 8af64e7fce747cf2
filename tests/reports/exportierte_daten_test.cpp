// Every report list with dates, exported by the list window to a spreadsheet and read back: each
// date is a date cell with the date format, an empty cell stays empty and a text in a date column
// ("fehlt", the closing row) stays text.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "common/listentabelle.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "reports/buchungslisten.h"
#include "reports/gruppierungen.h"
#include "reports/logiktest.h"
#include "reports/wartezeiten.h"

using namespace ebrix;

namespace {

class ExportedDates : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    // farrowed 01.01.2024: served 140 days before (too early), weaned 60 days after (too late)
    const qint64 a = tier("A", "Sau", {{"Anz_Ferkelungen", 1}, {"Geburtsdatum", "03.02.2022"}});
    db().einfuegen("Ferkelung", {{"Datum", "01.01.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", a}});
    db().einfuegen("Belegung", {{"Datum", "14.08.2023"}, {"Kennung", a}});
    db().einfuegen("Absetzung", {{"Datum", "01.03.2024"}, {"Kennung", a}});
    // farrowed 01.01.2024 without a service, weaned on time
    const qint64 b = tier("B", "Sau", {{"Anz_Ferkelungen", 1}});
    db().einfuegen("Ferkelung", {{"Datum", "01.01.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", b}});
    db().einfuegen("Absetzung", {{"Datum", "31.01.2024"}, {"Kennung", b}});
    db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "30.06.2024"}, {"Kennung", a}});
    tier("F1", "Ferkel", {{"BoxDatum", "20.12.2024"}});
  }
};

TEST_F(ExportedDates, EveryDateColumnHoldsDateCells) {
  if (!test::tabellenleserDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  Logiktestoptionen pruefung;
  pruefung.belegung = pruefung.absetzung = true;
  pruefung.traechtigkeit = false;
  pruefung.tagesdatum = "15.06.2024";
  Tierfeldlistenoptionen tiere;
  tiere.felder = QStringList{"Nummer", "Geburtsdatum"};
  tiere.tierauswahl = AlleSauen;
  tiere.datum = "15.06.2024";
  tiere.sortfeld = "Nummer";
  struct Fall {
    const char* liste;
    std::function<Liste()> machen;
    const char* spalte;
    const char* zellen;
  };
  const Fall faelle[] = {
      // A, the empty row between the sows, B
      {"Logiktest", [&] { return logiktest(db(), pruefung); }, "Ferkeldatum",
       "d 2024-01-01 dd.mm.yyyy | - | d 2024-01-01 dd.mm.yyyy"},
      {"Logiktest", [&] { return logiktest(db(), pruefung); }, "Beleg_Datum",
       "d 2023-08-14 dd.mm.yyyy | - | s 'fehlt' General"},
      {"Logiktest", [&] { return logiktest(db(), pruefung); }, "Absetz_Datum", "d 2024-03-01 dd.mm.yyyy | - | -"},
      {"Boxtage", [&] { return boxtage(db(), QDate(2025, 1, 1)).liste; }, "Boxdatum", "d 2024-12-20 dd.mm.yyyy"},
      {"Wartezeiten", [&] { return wartezeiten(db(), "15.06.2024"); }, "Sperre_bis", "d 2024-06-30 dd.mm.yyyy"},
      {"Tierinformation", [&] { return tierfeldliste(db(), tiere); }, "Geburtsdatum",
       "d 2022-02-03 dd.mm.yyyy | - | -"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(test::exportierteSpalte(f.machen(), QString::fromUtf8(f.spalte)).toStdString(), f.zellen)
        << f.liste << " " << f.spalte;
}

// The export writes without the farmer's report heading and list output; afterwards they are his
// again, for whatever the test does next.
TEST_F(ExportedDates, DerExportGibtDieBerichtseinstellungenZurueck) {
  einstellungstext[et::Berichtskopftext] = "Hof Sonnenschein";
  einstellungszahl[ez::BerichtskopfDatum] = 1;
  einstellungszahl[ez::Listenausgabe] = 2;
  test::exportierteSpalte(wartezeiten(db(), "15.06.2024"), "Sperre_bis");
  EXPECT_EQ(einstellungstext[et::Berichtskopftext], "Hof Sonnenschein");
  EXPECT_EQ(einstellungszahl[ez::BerichtskopfDatum], 1);
  EXPECT_EQ(einstellungszahl[ez::Listenausgabe], 2);
}

}  // namespace
