// The table import of animals: the value rules, blank lines, the ear-tag test, the encodings and
// quoted fields, files beyond 32,767 lines, all or nothing, and the wizard driven headless.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "common/layoutpruefung.h"
#include "common/testdatenbank.h"
#include "core/hauptfenster.h"
#include "exchange/eo_update.h"
#include "core/globals.h"
#include "exchange/q_importtabelle.h"
#include "exchange/tabellenimport.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// Spreadsheet-like file: CR LF lines, Windows-1252 unless utf8 (then with a byte order mark).
QByteArray datei(const QStringList& zeilen, bool utf8 = false) {
  // Joining with CR LF and appending one more CR LF ends the last row with a line break too, as a
  // spreadsheet export would.
  const QString text = zeilen.join("\r\n") + "\r\n";
  // The UTF-8 variant gets the three byte order mark bytes in front; otherwise the text goes
  // through cp1252kodieren, so umlauts become single bytes.
  return utf8 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : cp1252kodieren(text);
}

// Assignment by column position: row -> file column.
Tabellenimportoptionen zuordnung(std::initializer_list<std::pair<int, int>> paare, bool pruefung = false) {
  Tabellenimportoptionen o;
  // Rows not named in paare keep whatever a fresh Tabellenimportoptionen holds for them.
  for (auto [zeile, spalte] : paare) o.spalte[zeile] = spalte;
  o.ohrmarkenpruefung = pruefung;
  return o;
}

// The first value of the first result row is read as an integer.
qint64 anzahl(Datenbank& db, const QString& sql, const QVariantList& p = {}) { return db.wert(sql, p).toLongLong(); }

class Tabellenimport : public Testdatenbank {
 protected:
  Tabellenimportergebnis importieren(const QByteArray& daten, const Tabellenimportoptionen& o) {
    // The whole byte array is parsed at once with the same read options the import uses.
    const Satzdatei d = satzelesen(daten, importleseoptionen);
    // EXPECT rather than ASSERT, so a parse error is reported but the import still runs on what
    // was read.
    EXPECT_TRUE(d.ok()) << d.fehler.toStdString();
    return tabelleimportieren(db(), d, o);
  }
  QString feld(const QString& nummer, const QString& f) {
    // A column name cannot be bound as a parameter, so it is placed in double quotes in the SQL;
    // the number is bound.
    return db().wert(QString("select \"%1\" from Sauen where Nummer = ?").arg(f), {nummer}).toString();
  }
};

TEST(Tabellenimportwerte, ArtTexteUndDaten) {
  // zeile picks the target row and breite its maximum width. Example: the 17 digits are cut to 15.
  // The cases show that the Art match is case sensitive, that "eber", unknown and empty all become
  // Sau, and that cells are trimmed. Dates become ISO, and an invalid date such as 31.02 gives no
  // value.
  const struct { int zeile; const char* zelle; int breite; QVariant soll; } faelle[] = {
      {importArt, "Eber", 6, "Eber"},        {importArt, " Mast ", 6, "Mast"},   {importArt, "Ferkel", 6, "Ferkel"},
      {importArt, "eber", 6, "Sau"},         {importArt, "Schwein", 6, "Sau"},   {importArt, "", 6, "Sau"},
      {importNummer, "12345678901234567", 15, "123456789012345"},               {importNummer, "  7 ", 15, "7"},
      {6, "18.04.2019", 0, "2019-04-18"},    {6, "1.4.2019", 0, "2019-04-01"},   {6, "unbekannt", 0, QVariant()},
      {8, "31.02.2019", 0, QVariant()},      {10, "", 0, QVariant()},            {3, "Abferkelstall 12", 10, "Abferkelst"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zelle);
    // Validity and text are checked separately, because an invalid QVariant and an empty string
    // both convert to "".
    const QVariant ist = importwert(f.zeile, QString::fromUtf8(f.zelle), f.breite);
    EXPECT_EQ(ist.isValid(), f.soll.isValid());
    EXPECT_EQ(ist.toString(), f.soll.toString());
  }
}

TEST(Tabellenimportwerte, KopfzeileWaehltPassendeSpalten) {
  // "Saunummer" appears twice, and the list is padded with empty labels to 13 columns.
  const QStringList kopf = {"Art", "Saunummer", "Ohrmarke", "Saunummer", "Gruppe", "", "", "", "", "", "", "", ""};
  const auto z = importzuordnungvorschlagen(kopf);
  EXPECT_EQ(z[importArt], -1);       // "Art" is not the label "Art (Sau, Eber, Mast, Ferkel)"
  EXPECT_EQ(z[importNummer], 3);     // the last of two wins
  EXPECT_EQ(z[importOhrmarke], 2);
  // Row 2 takes the "Gruppe" column at position 4.
  EXPECT_EQ(z[2], 4);
  EXPECT_EQ(z[3], -1);
  // A two-column file must still give a header list of importfeldanzahl entries, with the missing
  // labels left empty.
  const Satzdatei d = satzelesen(datei({"A;B"}), importleseoptionen);
  const QStringList k = importkopf(d);
  EXPECT_EQ(k.size(), importfeldanzahl);
  EXPECT_EQ(k[1], "B");
  EXPECT_EQ(k[12], "");
}

TEST(Tabellenimportwerte, VorschauEndetMitDerZeileUeber32000Zeichen) {
  QStringList zeilen;
  // Each line is "Sau;" plus a five-digit zero-padded number, a separator and 40 x's, about 50
  // characters. The 1000 lines are far beyond 32000 characters.
  for (int i = 0; i < 1000; ++i) zeilen << QString("Sau;%1;%2").arg(i, 5, 10, QChar('0')).arg(QString(40, 'x'));
  const QString v = importvorschau(datei(zeilen));
  // The preview stops at the end of the line that crosses 32000 characters, so it is at least
  // 32000 long and shorter than 32000 plus one line.
  EXPECT_GE(v.size(), 32000);
  EXPECT_LT(v.size(), 32000 + 60);
  EXPECT_TRUE(v.endsWith("\n"));
  EXPECT_EQ(importvorschau(QByteArray()), "");
  // The control character 0x01 is dropped, the Windows-1252 ä is decoded, and the CR LF ends up as
  // a single "\n".
  EXPECT_EQ(importvorschau(datei({QString("A\x01") + "B;\u00e4"})), "AB;\u00e4\n");
}

TEST_F(Tabellenimport, SpreadsheetDateiMitUmlautenAnfuehrungszeichenUndLeerzeilen) {
  // Art column unassigned; a quoted cell with a separator and a doubled quote; a control
  // character; blank lines, also one of separators only; the same ear tag twice (no animals yet).
  const QByteArray daten = datei({"Saunummer;Stall;Ohrmarke;Geburt;Rasse",
                                  "1001;Abf. 1;DE01;18.04.2019;Schwäbisch-Hällisch",
                                  "",
                                  "\"10;02\";\"Stall \"\"Süd\"\"\";DE01;unbekannt;Pi\x07" "etrain",
                                  ";;;;",
                                  "   ",
                                  "1003;Deckstall;;01.02.2020;DL"});
  // Mapping: number from column 0, row 3 (Stallnr) from 1, ear tag from 2, row 6 (birth date) from
  // 3, row 7 (breed) from 4. Art is unmapped, so every animal is a Sau.
  const auto e = importieren(daten, zuordnung({{importNummer, 0}, {3, 1}, {importOhrmarke, 2}, {6, 3}, {7, 4}}));
  // There are six data rows: three animals, and three blank rows (empty, separators only, spaces
  // only).
  EXPECT_EQ(e.importiert, 3);
  EXPECT_EQ(e.leerzeilen, 3);
  EXPECT_EQ(e.uebersprungen, 0);
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 3);
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Art = 'Sau'"), 3);
  EXPECT_EQ(feld("1001", "Rasse"), "Schwäbisch-Hällisch");
  EXPECT_EQ(feld("1001", "Geburtsdatum"), "18.04.2019");
  // "Stall "Süd"" has 11 characters after the doubled quote is undone, so the closing quote is the
  // one cut off.
  EXPECT_EQ(feld("10;02", "Stallnr"), "Stall \"Süd");  // cut to the 10 characters of Stallnr
  // The BEL character inside "Pietrain" is removed.
  EXPECT_EQ(feld("10;02", "Rasse"), "Pietrain");
  EXPECT_EQ(feld("10;02", "Geburtsdatum"), "");
  // The tag DE01 is stored twice, because the ear-tag check is off.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Ohrmarke = 'DE01'"), 2);
  // The defaults of a new animal: status query empty, so the status computation includes it.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Statusabfrage = '' and Mechanische_Amme = 'N' and "
                         "Anz_Ferkelungen = 0 and Einkaufspreis = 0 and Infos = '' and Gruppe = '' and "
                         "L_Belegung is null and Zugangsdatum is null"),
            3);
}

TEST_F(Tabellenimport, Utf8MitByteOrderMarkUndWindows1252) {
  const QStringList zeilen = {"Art (Sau, Eber, Mast, Ferkel);Saunummer;Lieferant", "Eber;Ä-1;Höfer ßüd"};
  // Row 9 is the supplier.
  importieren(datei(zeilen, true), zuordnung({{importArt, 0}, {importNummer, 1}, {9, 2}}));
  EXPECT_EQ(feld("Ä-1", "Lieferant"), "Höfer ßüd");
  EXPECT_EQ(feld("Ä-1", "Art"), "Eber");
  // The table is emptied so that feld finds only the row from the Windows-1252 run.
  db().ausfuehren("delete from Sauen");
  importieren(datei(zeilen, false), zuordnung({{importArt, 0}, {importNummer, 1}, {9, 2}}));
  EXPECT_EQ(feld("Ä-1", "Lieferant"), "Höfer ßüd");
}

TEST_F(Tabellenimport, OhrmarkenpruefungUeberspringtVorhandeneUndDoppelte) {
  tier("1", "Sau", {{"Ohrmarke", "DE1"}});
  tier("2", "Sau", {{"Ohrmarke", "Mutter's"}});
  const QString lang = "DE12345678901234567890";  // 22 characters, stored as 20
  const QByteArray daten = datei({"Nr;Marke", "10;DE1", "11;", "12;DE2", "13; DE2 ", "14;" + lang, "15;" + lang,
                                  "16;Mutter`s", "17;Mutter's", "18;de1"});
  // The last argument turns the ear-tag check on. Row 13's " DE2 " is trimmed and so meets 12's
  // DE2, which means the check also covers tags imported earlier from the same file.
  const auto e = importieren(daten, zuordnung({{importNummer, 0}, {importOhrmarke, 1}}, true));
  EXPECT_EQ(e.uebersprungen, 5);  // DE1, empty, the second DE2, both spellings of Mutter's
  EXPECT_EQ(e.importiert, 4);     // 12, 14, 15 (the cut tag is not found again) and de1 (case counts)
  QStringList nummern;
  // ID > 2 leaves out the two animals created before; ordering by ID gives the insert order.
  Abfrage a = db().abfrage("select Nummer from Sauen where ID > 2 order by ID");
  while (a.naechste()) nummern << a.text(0);
  EXPECT_EQ(nummern, QStringList({"12", "14", "15", "18"}));
  // The stored tag is the first 20 of the 22 characters.
  EXPECT_EQ(feld("14", "Ohrmarke"), lang.left(20));
}

TEST_F(Tabellenimport, MehrAls32767Zeilen) {
  QStringList zeilen{"Saunummer"};
  // There are 40000 rows, more than the 32767 a signed 16-bit counter could hold.
  for (int i = 1; i <= 40000; ++i) zeilen << QString::number(i);
  const auto e = importieren(datei(zeilen), zuordnung({{importNummer, 0}}));
  EXPECT_EQ(e.importiert, 40000);
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 40000);
  // The last row arrives intact, so no row count wrapped around.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Nummer = '40000'"), 1);
}

TEST_F(Tabellenimport, AllesOderNichts) {
  tier("alt", "Sau", {{"Ohrmarke", "A0"}});
  db().ausfuehren(
      "create trigger sperre before insert on Sauen when new.Nummer = 'X' begin select raise(abort, 'nein'); end");
  const QByteArray daten = datei({"Nr;Marke", "1;A1", "2;A2", "X;A3", "4;A4"});
  EXPECT_THROW(importieren(daten, zuordnung({{importNummer, 0}, {importOhrmarke, 1}}, true)), DatenbankFehler);
  // Only "alt" remains, so rows 1 and 2 were rolled back together with the failure.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 1);
}

// The file read a piece at a time imports what the whole text does; a quote never closed near the
// end (found only after the first animals were added) leaves nothing written.
TEST_F(Tabellenimport, StueckweiseGelesenAllesOderNichts) {
  const QString pfad = ordner() + "tiere.csv";
  const auto schreiben = [&](const QByteArray& daten) {
    QFile f(pfad);
    // ASSERT_TRUE inside the lambda returns only from the lambda, not from the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(daten);
  };
  QStringList zeilen{"Saunummer;Ohrmarke"};
  for (int i = 1; i <= 3000; ++i) zeilen << QString("%1;\"DE %1\"").arg(i);
  schreiben(datei(zeilen));
  {
    // The file is read in 4096-byte pieces, so many rows and quoted tags straddle piece
    // boundaries.
    Satzstrom strom(pfad, importleseoptionen, 4096);
    const auto e = tabelleimportieren(db(), strom, zuordnung({{importNummer, 0}, {importOhrmarke, 1}}));
    EXPECT_EQ(e.lesefehler, "");
    EXPECT_EQ(e.importiert, 3000);
    EXPECT_EQ(feld("2999", "Ohrmarke"), "DE 2999");
  }
  zeilen << "3001;\"offen";
  schreiben(datei(zeilen));
  Satzstrom strom(pfad, importleseoptionen, 4096);
  const auto e = tabelleimportieren(db(), strom, zuordnung({{importNummer, 0}, {importOhrmarke, 1}}));
  EXPECT_EQ(e.lesefehler, "Zeile 3002: Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen.");
  EXPECT_EQ(e.importiert, 0);
  // The count is still 3000 from the first run, although this run had no ear-tag check and would
  // otherwise have added rows, so everything it inserted was undone.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 3000);
}

TEST_F(Tabellenimport, NurKopfzeileFuegtNichtsHinzu) {
  const auto e = importieren(datei({"Saunummer"}), zuordnung({{importNummer, 0}}));
  EXPECT_EQ(e.importiert, 0);
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 0);
}

// The wizard: file choice and preview, the checks in their order, the report, no program end.
TEST_F(Tabellenimport, AssistentFuehrtDurchDenImport) {
  const QString pfad = ordner() + "tiere.csv";
  {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The trailing empty string adds a blank line at the end of the file.
    f.write(datei({"Art;Saunummer;Ohrmarke;Stallnummer", "Eber;E1;DE9;Eberbucht", "Sau;S2;DE1;Abf. 1", ""}));
  }
  // This existing animal carries DE1, so S2 will be skipped by the ear-tag check.
  tier("1", "Sau", {{"Ohrmarke", "DE1"}});
  int beendet = 0;
  // Requests to end the program at once are counted instead of ending the test process.
  programmsofortbeendenRegistrieren([&] { ++beendet; });
  Q_Importtabelle w;
  EXPECT_EQ(w.windowTitle(), "Datenimport aus Datenbanken und Tabellenkalkulationen");
  EXPECT_EQ(w.SSTab1->count(), 4);
  EXPECT_TRUE(w.t->toPlainText().startsWith("Folgende Vorbereitungen sind notwendig"));
  {
    // Each Skriptdialoge lists the dialogs expected in order; an empty bericht means they all came
    // as scripted. Without a file, OK only warns and switches to page 2.
    Skriptdialoge s;
    s.meldung("Die Saunummer muss zugeordnet sein. Sonst ist ein Import nicht möglich.");
    w.ok_Click();
    EXPECT_EQ(w.SSTab1->currentIndex(), 2);
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    s.datei(Dialogart::DateiOeffnen, pfad);
    s.meldung("~Es werden jetzt einige Zeilen (max 32 kB) aus der CSV eingelesen");
    w.comoeffnen_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(w.Label1->text(), pfad);
  EXPECT_TRUE(w.Text1->toPlainText().startsWith("Art;Saunummer;Ohrmarke;Stallnummer\n"));
  EXPECT_EQ(w.kom[importNummer]->currentText(), "Saunummer");
  EXPECT_EQ(w.kom[importOhrmarke]->currentText(), "Ohrmarke");
  EXPECT_EQ(w.kom[3]->currentText(), "Stallnummer");
  EXPECT_EQ(w.kom[importArt]->currentText(), "");
  // 14 entries: an empty one at index 0, then the 13 padded header labels, so index 1 is "Art" and
  // index 3 is "Ohrmarke".
  EXPECT_EQ(w.kom[0]->count(), 14);
  w.kom[importArt]->setCurrentIndex(1);  // "Art"
  {
    Skriptdialoge s;
    // Answering no to the warning stops the import before anything is written.
    s.frage("~ACHTUNG!!!", false);
    w.ok_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  w.kom[importOhrmarke]->setCurrentIndex(0);
  {
    Skriptdialoge s;
    // Animals already exist, so an additional import is asked about. It is refused because the ear
    // tag is unassigned.
    s.frage("~Es sind bereits Sauen eingetragen.", true);
    s.meldung("Die Ohrtmarke wurde nicht als einzulesendes Datenfeld ausgewählt. Dies ist bei einem zusätzlichen "
              "Import zwingend vorgeschrieben. Der Import wird deshalb nicht ausgeführt.");
    w.ok_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  w.kom[importOhrmarke]->setCurrentIndex(3);
  {
    Skriptdialoge s;
    s.frage("~ACHTUNG!!!", true);
    s.frage("Sollen die Daten auf der Import-Datei " + pfad + " wirklich eingelesen werden?", true);
    // One animal, E1, is imported; S2 is skipped because DE1 is already in the stock.
    s.meldung("Die Daten wurden in der Datenbasis gespeichert.\r\n\r\nInsgesmat wurden 1 Tiere importiert\r\n"
              "Es konnten 1 Tiere nicht importiert werden, weil die Tiere zu einem bereits vorhandenen Bestand dazu "
              "importiert wurden und von den Tieren keine Ohrmarke gefunden wurde oder diese bereits im Bestand "
              "vorhanden war.\r\n");
    w.ok_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(feld("E1", "Art"), "Eber");
  EXPECT_EQ(feld("E1", "Stallnr"), "Eberbucht");
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 2);
  // The list reload and the status computation are each triggered exactly once.
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(beendet, 0);  // the program goes on; the main list reloads instead
  // The callback is removed so that it no longer refers to beendet after the test ends.
  programmsofortbeendenRegistrieren({});
}

}  // namespace

namespace {

TEST_F(Tabellenimport, FensterSindAufKleinemBildschirmLesbar) {
  Q_Importtabelle w;
  w.show();
  // All four tab pages are shown in turn, because layoutfehler checks the page that is visible.
  for (int seite = 0; seite < 4; ++seite) {
    w.SSTab1->setCurrentIndex(seite);
    EXPECT_EQ(layoutfehler(&w), QStringList()) << "Seite " << seite;
  }
  // The EO_Update window goes through the same layout check.
  EO_Update u;
  u.show();
  EXPECT_EQ(layoutfehler(&u), QStringList());
}

}  // namespace
