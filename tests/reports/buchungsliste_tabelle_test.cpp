// The booking list in the spreadsheet: every section of the real list is found with every column
// typed, and the list window's export, read back by a spreadsheet reader, keeps dates, amounts,
// counts and texts by the section's columns with its headings in bold.
#include <gtest/gtest.h>

#include <QProcess>

#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/listenabschnitte.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "reports/buchungslisten.h"

using namespace ebrix;

namespace {

// Each test starts from one sow "0815" with one mating and one farrowing tied to it through
// Kennung, so both export sections have exactly one data row.
class BuchungslisteTabelle : public test::Testdatenbank {
 protected:
  void SetUp() override {
    // The base setup has to run first, since it prepares the database behind db() and tier().
    test::Testdatenbank::SetUp();
    // The stall number "12,50" looks like a decimal, and the export must still keep it as text in
    // B4 and B9.
    const qint64 sau = tier("0815", "Sau", {{"Gruppe", "A"}, {"Stallnr", "12,50"}});
    // The Kommentar holds a date-shaped text, which the export has to leave as a string in F4
    // because KOMMENTAR is a text column.
    db().einfuegen("Belegung", {{"Datum", "15.01.2024"}, {"Ebernr", "E1"}, {"Deckanzahl", 2}, {"Kosten", 13.5},
                                {"Kommentar", "01.02.2024"}, {"Kennung", sau}});
    // LNr 3 and a weight of 1.5 show the two number formats: whole counts get '0' and the weight
    // gets '0.00'.
    db().einfuegen("Ferkelung", {{"Datum", "10.05.2024"}, {"LNr", 3}, {"Stück_Gewicht_kg", 1.5}, {"Kennung", sau}});
  }
};

// Every field of every table: eight sections, each caption matched to its field's type.
TEST_F(BuchungslisteTabelle, JedeTabelleEinAbschnittJedeSpalteGetypt) {
  // One booking per table, each on a new animal numbered from 100, so every table yields a section
  // of its own.
  for (int i = 0; i < kBuchungstabellen; ++i)
    db().einfuegen(buchungstabellen()[i], {{"Datum", "01.03.2024"}, {"Kennung", tier(QString::number(100 + i))}});
  Buchungslistenoptionen o;
  o.tierauswahl = AlleSauen;
  o.tierfelder = {true, true, true, true};
  // Selecting every field of every table makes every column appear and get a type.
  for (int i = 0; i < kBuchungstabellen; ++i) o.felder[i] = buchungsfelder(db(), i);
  const Liste l = buchungsliste(db(), o);
  const QVector<Tabellenabschnitt> a = listenabschnitte(l);
  ASSERT_EQ(a.size(), kBuchungstabellen);
  // The type times ten plus one for a whole number packs both into one int, so Zahl with ganz
  // gives Zahl*10+1. A caption that appears in several tables keeps the last value written.
  QMap<QString, int> typen;  // caption -> type, one per name across the tables
  for (int k = 0; k < a.size(); ++k) {
    // A section's row holds only the table name in upper case, and the row after it is the column
    // heading.
    EXPECT_EQ(l.zeilen[a[k].zeile], QStringList{buchungstabellen()[k].toUpper()});
    const QStringList& kopf = l.zeilen[a[k].zeile + 1];
    ASSERT_EQ(a[k].spalten.size(), kopf.size()) << kopf.join(u' ').toStdString();
    for (int c = 0; c < kopf.size(); ++c)
      typen[kopf[c]] = a[k].spalten[c].typ * 10 + (a[k].spalten[c].ganz ? 1 : 0);
  }
  EXPECT_EQ(typen["NUMMER"], Listenspalte::Text * 10);
  EXPECT_EQ(typen["STALLNR"], Listenspalte::Text * 10);
  EXPECT_EQ(typen["DATUM"], Listenspalte::Datum * 10);
  EXPECT_EQ(typen["WARTEZEIT_DATUM"], Listenspalte::Datum * 10);
  EXPECT_EQ(typen["KOSTEN"], Listenspalte::Geld * 10);
  // ANZAHL_FERKEL counts whole piglets, while STÜCK_GEWICHT_KG below is a number with a fraction.
  EXPECT_EQ(typen["ANZAHL_FERKEL"], Listenspalte::Zahl * 10 + 1);
  EXPECT_EQ(typen["STÜCK_GEWICHT_KG"], Listenspalte::Zahl * 10);
  EXPECT_EQ(typen["KOMMENTAR"], Listenspalte::Text * 10);
}

// Type, value, number format and bold of every cell as a spreadsheet reader sees it.
QString gelesen(const QString& datei) {
  // The script prints every non-empty cell as coordinate, data type, value (dates in ISO form),
  // number format and b for bold.
  static const char* const leser = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        v = c.value.isoformat() if hasattr(c.value, "isoformat") else c.value
        print(c.coordinate, c.data_type, repr(v), repr(c.number_format), "b" if c.font.b else "-")
)PY";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(leser), datei});
  // Stderr is appended to the output, so a failing script shows up in the compared text.
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The list window exports what the booking window handed over, worked out by hand.
TEST_F(BuchungslisteTabelle, ListenfensterSchreibtAbschnitteNachIhrenSpalten) {
  QProcess pruef;
  pruef.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
  // The test is skipped rather than failed where python3 or openpyxl is absent.
  if (!pruef.waitForFinished(20000) || pruef.exitCode() != 0)
    GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  Buchungslistenoptionen o;
  o.tierauswahl = AlleSauen;
  // In the expected cells these two choices show up as the NUMMER and STALLNR columns.
  o.tierfelder = {false, true, false, true};
  o.felder[0] = QStringList{"Datum", "Deckanzahl", "Kosten", "Kommentar"};
  o.felder[1] = QStringList{"Datum", "LNr", "Stück_Gewicht_kg"};
  // The list goes into the intermediate store, which the window's laden() reads back.
  ASSERT_TRUE(zwischenlisteSchreiben(buchungsliste(db(), o)));
  einstellungstext[et::Berichtskopftext] = QString();
  einstellungszahl[ez::BerichtskopfDatum] = 0;
  einstellungszahl[ez::Listenausgabe] = 0;
  QStringList geoeffnet;
  // The opener only records the exported path and reports success, so no program is started.
  dateioeffnerSetzen([&](const QString& p) {
    geoeffnet << p;
    return true;
  });
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  w.comexcel_Click();
  // The hook is reset before any assertion can leave the test early.
  dateioeffnerSetzen({});
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(geoeffnet.size(), 1);
  // Blank rows separate the sections. Dates get 'dd.mm.yyyy', money gets a euro format, and only
  // heading cells are bold.
  EXPECT_EQ(gelesen(geoeffnet[0]).toStdString(),
            "A2 s 'BELEGUNG' 'General' b\n"
            "A3 s 'NUMMER' 'General' b\n"
            "B3 s 'STALLNR' 'General' b\n"
            "C3 s 'DATUM' 'General' b\n"
            "D3 s 'DECKANZAHL' 'General' b\n"
            "E3 s 'KOSTEN' 'General' b\n"
            "F3 s 'KOMMENTAR' 'General' b\n"
            "A4 s '0815' 'General' -\n"
            "B4 s '12,50' 'General' -\n"
            "C4 d '2024-01-15T00:00:00' 'dd.mm.yyyy' -\n"
            "D4 n 2 '0' -\n"
            "E4 n 13.5 '#,##0.00 \"€\"' -\n"
            "F4 s '01.02.2024' 'General' -\n"
            "A7 s 'FERKELUNG' 'General' b\n"
            "A8 s 'NUMMER' 'General' b\n"
            "B8 s 'STALLNR' 'General' b\n"
            "C8 s 'DATUM' 'General' b\n"
            "D8 s 'LNR' 'General' b\n"
            "E8 s 'STÜCK_GEWICHT_KG' 'General' b\n"
            "A9 s '0815' 'General' -\n"
            "B9 s '12,50' 'General' -\n"
            "C9 d '2024-05-10T00:00:00' 'dd.mm.yyyy' -\n"
            "D9 n 3 '0' -\n"
            "E9 n 1.5 '0.00' -\n");
}

}  // namespace
