// The list window: the text export's layout in LISTE.TXT, the spreadsheet export read back from
// the .xlsx, the HTML pages with escaping, paging and footers, and the window's load and hand-off.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QProgressBar>
#include <QApplication>
#include <QXmlStreamReader>

#include "common/knopftasten.h"
#include "common/bildschirm.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {
namespace {

// Joins the lines with newlines so a failing comparison prints both layouts as readable blocks
// instead of comparing list elements one by one.
std::string text(const QStringList& z) { return z.join(QLatin1Char('\n')).toStdString(); }

// Builds list data from column descriptions and rows; each column brace holds a key, a caption and
// an alignment, optionally followed by a column type, as the calls below use them.
Listendaten liste(const QVector<Listenspalte>& spalten, const QVector<QStringList>& zeilen) {
  Listendaten d;
  d.spalten = spalten;
  d.zeilen = zeilen;
  return d;
}

// ------------------------------------------------------------------ text export

// A TAB or line break in a stored text becomes a blank in its cell: with TAB as the separator
// every line keeps its two columns, and no row is split into two lines.
TEST(Textauswertung, ZellenMitTabUndUmbruchBehaltenIhreSpalte) {
  const Listendaten d = liste({{"nr", "Nummer", 0}, {"bem", "Be\tmerkung", 0}},
                              {{"1\t2", "a\r\nb"}, {"3", "c\td"}, {"\n", "e\rf"}});
  // The caption and cells hold TAB, CR+LF, a lone LF and a lone CR, so each kind of break is
  // replaced once.
  const QStringList z = textauswertung(d, "\t", false, "", "");
  EXPECT_EQ(z, (QStringList{"Nummer\tBe merkung", "-----------------", "1 2   \ta  b      ", "3     \tc d       ",
                            "      \te f       "}));
  // Checked line by line: the dash line has no TAB, so only the other lines must hold exactly one.
  for (const QString& zeile : z) {
    EXPECT_FALSE(zeile.contains(u'\r') || zeile.contains(u'\n')) << zeile.toStdString();
    if (!zeile.startsWith(u'-')) EXPECT_EQ(zeile.count(u'\t'), 1) << zeile.toStdString();
  }
}

// Worked layout: the date line and an empty line come first; the dash line is 6 + 3 + 6 = 15 long
// for "Nummer", " | " and "Anzahl", and "3" is right-aligned in the six-wide column.
TEST(Textauswertung, BeispielMitDatumUndTrenner) {
  const Listendaten d = liste({{"nr", "Nummer", 0}, {"anz", "Anzahl", 1}}, {{"12", "3"}});
  EXPECT_EQ(text(textauswertung(d, " | ", true, "15.06.2024", "")),
            text({"Datum: 15.06.2024", "", "Nummer | Anzahl", "---------------", "12     |      3"}));
}

TEST(Textauswertung, UeberschriftBreitenUndAusrichtung) {
  // Widths come from the widest text, section rows included; alignment 2 counts as right.
  const Listendaten d = liste({{"a", "A", 0}, {"b", "Betrag", 1}, {"c", "Z", 2}},
                              {{"Sau 4711", "1,50", "x"}, {"7", "1.234,50", "yy"}});
  // Worked widths: column A is 8 from "Sau 4711", "Betrag" is 8 from "1.234,50", "Z" is 2 from
  // "yy"; the dash line is 8 + 1 + 8 + 1 + 2 = 20. The date argument is not empty, but with the
  // flag false only the heading is printed.
  EXPECT_EQ(text(textauswertung(d, ";", false, "15.06.2024", "Bestand Hof Müller")),
            text({"Bestand Hof Müller", "", "A       ;  Betrag; Z", "--------------------", "Sau 4711;    1,50; x",
                  "7       ;1.234,50;yy"}));
  // Neither date nor heading: no empty line on top.
  EXPECT_EQ(textauswertung(d, ";", false, "", "").first().toStdString(), "A       ;  Betrag; Z");
}

TEST(Textauswertung, Abschnittszeilen) {
  // Section rows count for the widths too ("weg" makes column N three wide).
  const Listendaten d = liste({{"a", "Gruppe", 0}, {"b", "N", 1}},
                              {{"Sauen", "1"}, {".", ""}, {"Eber", "2"}, {".", ""}, {".", "weg"}, {"Mast", "3"},
                               {".", ""}});
  // In this expectation the first "." row yields a dash line as long as the header's, the later
  // "." rows yield empty lines, and no "." row shows its other cells, though "weg" still widens
  // column N.
  EXPECT_EQ(text(textauswertung(d, " | ", false, "", "")),
            text({"Gruppe |   N", "------------", "Sauen  |   1", "------------", "Eber   |   2", "", "", "Mast   |   3",
                  "", ""}));
}

// Sixty columns go in, and the header and the first row end with column 52; the dash line in
// between is not checked.
TEST(Textauswertung, HoechstensZweiundfuenfzigSpalten) {
  Listendaten d;
  QStringList zeile;
  for (int i = 1; i <= 60; ++i) {
    d.spalten.append({QString::number(i), QStringLiteral("S%1").arg(i), 0});
    zeile << QString::number(i);
  }
  d.zeilen.append(zeile);
  const QStringList z = textauswertung(d, "|", false, "", "");
  EXPECT_TRUE(z[0].endsWith(QStringLiteral("|S52")));
  // "52" is left-aligned and padded to the width of "S52", hence the trailing blank.
  EXPECT_TRUE(z[2].endsWith(QStringLiteral("|52 ")));
}

// ------------------------------------------------------------------ spreadsheet: cell values

struct Wertfall {
  const char* name;
  const char* text;
  Zellart art;
  double zahl;
  QDate datum;
  // Cases that leave this out test the rules of a text column.
  int typ = Listenspalte::Text;  // the column's type
};
// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const Wertfall& f, std::ostream* os) { *os << f.name; }
class Zellwerte : public ::testing::TestWithParam<Wertfall> {};

TEST_P(Zellwerte, Art) {
  // Only the part matching the expected kind is compared; number cases compare the double exactly,
  // so "1234567,89" must parse to the same double as the literal 1234567.89.
  const Wertfall& f = GetParam();
  const Zellwert z = zellwert(QString::fromUtf8(f.text), f.typ);
  EXPECT_EQ(int(z.art), int(f.art));
  if (f.art == Zellart::Zahl) EXPECT_EQ(z.zahl, f.zahl);
  if (f.art == Zellart::Datum) EXPECT_EQ(z.datum, f.datum);
}

// Taken together, the expectations say: a plain comma number becomes a number in any column, a dot
// group only in a money column, a date only in a date column, and leading zeros, twelve or more
// digits, two commas or a lone sign stay text.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zellwerte,
    ::testing::Values(Wertfall{"Komma", "12,5", Zellart::Zahl, 12.5, {}},
                      Wertfall{"negativ", "-3", Zellart::Zahl, -3, {}},
                      Wertfall{"Null_Komma", "0,5", Zellart::Zahl, 0.5, {}},
                      Wertfall{"Millionen_mit_Cent_doppelt_genau", "1234567,89", Zellart::Zahl, 1234567.89, {}},
                      Wertfall{"Tausenderpunkt_bleibt_Text", "1.234,50", Zellart::Text, 0, {}},
                      Wertfall{"Punkt_allein", ".", Zellart::Text, 0, {}},
                      Wertfall{"Komma_allein", ",", Zellart::Text, 0, {}},
                      Wertfall{"Datum", "15.06.2024", Zellart::Datum, 0, QDate(2024, 6, 15), Listenspalte::Datum},
                      Wertfall{"Datum_kurz", "1.2.2024", Zellart::Datum, 0, QDate(2024, 2, 1), Listenspalte::Datum},
                      Wertfall{"Datum_zweistellig", "01.02.24", Zellart::Datum, 0, QDate(2024, 2, 1),
                               Listenspalte::Datum},
                      Wertfall{"kein_Datum", "31.02.2024", Zellart::Text, 0, {}, Listenspalte::Datum},
                      Wertfall{"Jahr_dreistellig", "01.02.024", Zellart::Text, 0, {}, Listenspalte::Datum},
                      Wertfall{"Punkt_am_Ende", "01.02.2024.", Zellart::Text, 0, {}, Listenspalte::Datum},
                      Wertfall{"Tag_dreistellig", "001.02.2024", Zellart::Text, 0, {}, Listenspalte::Datum},
                      Wertfall{"ohne_Jahr", "01.02.", Zellart::Text, 0, {}, Listenspalte::Datum},
                      Wertfall{"zwoelf_Ziffern_bleiben_Text", "123456789012", Zellart::Text, 0, {}},
                      Wertfall{"elf_Ziffern_sind_Zahl", "12345678901", Zellart::Zahl, 12345678901.0, {}},
                      Wertfall{"Komma_am_Ende", "12,", Zellart::Zahl, 12, {}},
                      Wertfall{"Komma_vorn", "-,5", Zellart::Zahl, -0.5, {}},
                      Wertfall{"Vorzeichen_allein", "+", Zellart::Text, 0, {}},
                      Wertfall{"Datumstext_in_Textspalte", "15.06.2024", Zellart::Text, 0, {}},
                      Wertfall{"Stallnummer_wie_Datum", "3.1.12", Zellart::Text, 0, {}},
                      Wertfall{"Stallnummer_in_Zahlspalte", "3.1.12", Zellart::Text, 0, {}, Listenspalte::Zahl},
                      Wertfall{"Zahl_in_Datumsspalte", "12,5", Zellart::Zahl, 12.5, {}, Listenspalte::Datum},
                      Wertfall{"fuehrende_Null_ist_Nummer", "0815", Zellart::Text, 0, {}},
                      Wertfall{"Ohrmarke_bleibt_Text", "276098765432101", Zellart::Text, 0, {}},
                      Wertfall{"Wort", "Sau", Zellart::Text, 0, {}},
                      Wertfall{"zwei_Kommas", "1,5,3", Zellart::Text, 0, {}},
                      Wertfall{"Geld_mit_Tausenderpunkt_und_Euro", "44.091,40 €", Zellart::Zahl, 44091.40, {},
                               Listenspalte::Geld},
                      Wertfall{"Geld_negativ", "-1.234.567,89 €", Zellart::Zahl, -1234567.89, {}, Listenspalte::Geld},
                      Wertfall{"Geld_null", "0,00 €", Zellart::Zahl, 0, {}, Listenspalte::Geld},
                      Wertfall{"Kosten_ohne_Euro", "0,50", Zellart::Zahl, 0.5, {}, Listenspalte::Geld},
                      Wertfall{"Geld_falsch_gruppiert_bleibt_Text", "44.09,40 €", Zellart::Text, 0, {},
                               Listenspalte::Geld},
                      Wertfall{"Geldtext_in_Textspalte_bleibt_Text", "44.091,40 €", Zellart::Text, 0, {}}),
    [](const ::testing::TestParamInfo<Wertfall>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ spreadsheet: the file

// One sheet cell as the file holds it.
struct Xlsxzelle {
  QString typ;    // "s" text, "n" number
  QString wert;   // the text, or the number as written
  QString format; // number format code ("General" when none)
  // Horizontal alignment of the cell's style; empty when the style names none.
  QString ausrichtung;
  bool fett = false;
};

// Runs "unzip -p", which writes the named member of the archive to standard output, and waits at
// most 20000 ms; if the tool or member is missing, the output is empty and the readers below find
// no elements.
QByteArray entpacken(const QString& datei, const char* teil) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), datei, QString::fromLatin1(teil)});
  p.waitForFinished(20000);
  return p.readAllStandardOutput();
}

// Reads the first sheet into a map from cell reference such as "C2" to type, value, number format,
// alignment and boldness, resolving each cell's style index through the styles part and each
// shared text index through the shared strings part.
QMap<QString, Xlsxzelle> xlsxlesen(const QString& datei) {
  QStringList texte;  // a workbook that writes its texts in their cells has no shared table
  {
    // Each "t" element in document order becomes the next index, matching how a cell of type "s"
    // refers to it.
    QXmlStreamReader x(entpacken(datei, "xl/sharedStrings.xml"));
    while (!x.atEnd())
      if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("t")) texte << x.readElementText();
  }
  // Built-in format ids are seeded because a file uses them without a numFmt element; custom
  // numFmt entries read below are added or replace these.
  QMap<int, QString> formate{{0, "General"}, {4, "#,##0.00"}, {14, "m/d/yyyy"}};
  // One entry per font in document order, so a style's fontId indexes it directly.
  QVector<bool> fettschrift;
  struct Xf {
    int num = 0, font = 0;
    QString aus;
  };
  // Styles in cellXfs order, so a cell's "s" attribute indexes this vector.
  QVector<Xf> xfs;
  {
    QXmlStreamReader x(entpacken(datei, "xl/styles.xml"));
    // The flags keep "xf" and "alignment" elements outside cellXfs, and "b" outside fonts, from
    // being counted.
    bool inXfs = false, inFonts = false;
    while (!x.atEnd()) {
      const auto t = x.readNext();
      if (t == QXmlStreamReader::StartElement) {
        const auto n = x.name();
        if (n == QLatin1String("numFmt"))
          formate[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
        else if (n == QLatin1String("fonts"))
          inFonts = true;
        else if (n == QLatin1String("font") && inFonts)
          fettschrift << false;
        else if (n == QLatin1String("b") && inFonts)
          fettschrift.last() = true;
        else if (n == QLatin1String("cellXfs"))
          inXfs = true;
        else if (n == QLatin1String("xf") && inXfs)
          xfs.append({x.attributes().value("numFmtId").toInt(), x.attributes().value("fontId").toInt(), {}});
        else if (n == QLatin1String("alignment") && inXfs)
          xfs.last().aus = x.attributes().value("horizontal").toString();
      } else if (t == QXmlStreamReader::EndElement) {
        if (x.name() == QLatin1String("cellXfs")) inXfs = false;
        if (x.name() == QLatin1String("fonts")) inFonts = false;
      }
    }
  }
  QMap<QString, Xlsxzelle> zellen;
  QXmlStreamReader x(entpacken(datei, "xl/worksheets/sheet1.xml"));
  QString ref;
  Xlsxzelle z;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("c")) {
      ref = x.attributes().value("r").toString();
      z = Xlsxzelle();
      // A cell without a "t" attribute is a number, so it is recorded as "n".
      z.typ = x.attributes().hasAttribute("t") ? x.attributes().value("t").toString() : QStringLiteral("n");
      // A cell without "s" reads index 0; an index beyond the vector gives a default Xf, so format
      // id 0 ("General"), no alignment and font 0.
      const Xf xf = xfs.value(x.attributes().value("s").toInt());
      z.format = formate.value(xf.num);
      z.ausrichtung = xf.aus;
      z.fett = fettschrift.value(xf.font);
    } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("v")) {
      const QString v = x.readElementText();
      // For a shared-text cell the value is an index into the shared texts; a bad index yields an
      // empty string.
      z.wert = z.typ == QLatin1String("s") ? texte.value(v.toInt()) : v;
      // A cell enters the map only when it has a value, so empty cells are absent and contains()
      // tells them apart.
      zellen[ref] = z;
    } else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("t") &&
               z.typ == QLatin1String("inlineStr")) {
      // A text written in its cell reads as the same text cell as one from the shared table.
      z.typ = QStringLiteral("s");
      z.wert = x.readElementText();
      zellen[ref] = z;
    }
  }
  return zellen;
}

// The widths of the sheet's columns as the file sets them, from column 1.
QMap<int, double> spaltenbreiten(const QString& datei) {
  // Each col element covers columns min through max, so a range is expanded to one entry per
  // column.
  QMap<int, double> breiten;
  QXmlStreamReader x(entpacken(datei, "xl/worksheets/sheet1.xml"));
  while (!x.atEnd())
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("col"))
      for (int c = x.attributes().value("min").toInt(); c <= x.attributes().value("max").toInt(); ++c)
        breiten[c] = x.attributes().value("width").toDouble();
  return breiten;
}

// The temporary directory is removed with the fixture, so each test starts with no workbook.
class Tabelle : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString pfad() const { return dir.filePath(QStringLiteral("liste.xlsx")); }
};

TEST_F(Tabelle, ZahlenDatumTextUndFormate) {
  const Listendaten d = liste({{"nr", "Nummer", 0}, {"geb", "Geburt", 0, Listenspalte::Datum}, {"preis", "Preis", 1},
                               {"anz", "Anzahl", 0, Listenspalte::Zahl}},
                              {{"0815", "15.06.2024", "1234567,89", "12,5"},
                               {"Sau Ä", "", "1.250,00", "-3"},
                               {"4711", "01.01.2023", "250,5", "x"}});
  QString fehler;
  // An empty header puts the captions in row 1; the error text is printed only if the write fails.
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad(), &fehler)) << fehler.toStdString();
  // The write must leave no file with a ".tmp" suffix beside the workbook.
  EXPECT_FALSE(QFile::exists(pfad() + QStringLiteral(".tmp")));
  const auto z = xlsxlesen(pfad());
  // Captions in row 1, bold.
  EXPECT_EQ(z["A1"].wert.toStdString(), "Nummer");
  EXPECT_TRUE(z["A1"].fett);
  EXPECT_EQ(z["C1"].wert.toStdString(), "Preis");
  EXPECT_TRUE(z["C1"].fett);
  EXPECT_EQ(z["C1"].ausrichtung.toStdString(), "right");
  // Numbers in double precision; a right-aligned column gets "#,##0.00".
  EXPECT_EQ(z["C2"].typ.toStdString(), "n");
  EXPECT_EQ(z["C2"].wert.toStdString(), "1234567.89");
  EXPECT_EQ(z["C2"].format.toStdString(), "#,##0.00");
  EXPECT_EQ(z["C2"].ausrichtung.toStdString(), "right");
  EXPECT_EQ(z["C4"].wert.toStdString(), "250.5");
  // "1.250,00" stays text, right-aligned like its column.
  EXPECT_EQ(z["C3"].typ.toStdString(), "s");
  EXPECT_EQ(z["C3"].wert.toStdString(), "1.250,00");
  EXPECT_EQ(z["C3"].ausrichtung.toStdString(), "right");
  // Numbers of a left column keep the general format.
  EXPECT_EQ(z["D2"].wert.toStdString(), "12.5");
  EXPECT_EQ(z["D2"].format.toStdString(), "General");
  EXPECT_EQ(z["D3"].wert.toStdString(), "-3");
  EXPECT_EQ(z["D4"].typ.toStdString(), "s");
  // Dates are dates: the day's serial number with the format dd.mm.yyyy.
  EXPECT_EQ(z["B2"].typ.toStdString(), "n");
  // Date cells hold a day count, computed here with daysTo from the start date the test uses, so
  // the comparison follows the calendar rather than a fixed number.
  EXPECT_EQ(z["B2"].wert.toInt(), QDate(1899, 12, 30).daysTo(QDate(2024, 6, 15)));
  EXPECT_EQ(z["B2"].format.toStdString(), "dd.mm.yyyy");
  // The empty date of the second row is written as no cell at all.
  EXPECT_FALSE(z.contains("B3"));
  // Identifiers stay as typed.
  EXPECT_EQ(z["A2"].typ.toStdString(), "s");
  EXPECT_EQ(z["A2"].wert.toStdString(), "0815");
  EXPECT_EQ(z["A3"].wert.toStdString(), "Sau Ä");
  EXPECT_EQ(z["A4"].wert.toStdString(), "4711");
}

// One header arrangement for the parameterised header test.
struct Kopffall {
  const char* name;
  const char* ueberschrift;
  bool datum;
  // Worked layouts from the cases: nothing gives row 1; a heading or a date alone takes row 1,
  // leaves row 2 empty and puts captions in row 3; both take rows 1 and 2, leave row 3 empty and
  // put captions in row 4.
  int kopfzeile;  // row of the captions, from 1
};
void PrintTo(const Kopffall& f, std::ostream* os) { *os << f.name; }
class Tabellenkoepfe : public ::testing::TestWithParam<Kopffall> {
 protected:
  QTemporaryDir dir;
};

TEST_P(Tabellenkoepfe, Anordnung) {
  const Kopffall& f = GetParam();
  Tabellenkopf kopf{QString::fromUtf8(f.ueberschrift), f.datum, QStringLiteral("15.06.2024")};
  // tabellenkopfzeilen counts the rows above the captions, so it is one less than the caption row.
  EXPECT_EQ(tabellenkopfzeilen(kopf) + 1, f.kopfzeile);
  const QString p = dir.filePath(QStringLiteral("k.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(liste({{"a", "Titel", 0}}, {{"Wert"}}), kopf, p));
  const auto z = xlsxlesen(p);
  EXPECT_EQ(z[QStringLiteral("A%1").arg(f.kopfzeile)].wert.toStdString(), "Titel");
  EXPECT_EQ(z[QStringLiteral("A%1").arg(f.kopfzeile + 1)].wert.toStdString(), "Wert");
  if (f.datum) {
    EXPECT_EQ(z["A1"].format.toStdString(), "dd.mm.yyyy");
    EXPECT_EQ(z["A1"].wert.toInt(), QDate(1899, 12, 30).daysTo(QDate(2024, 6, 15)));
  }
  // The heading sits in A2 below the date when both are set, otherwise in A1.
  if (*f.ueberschrift) EXPECT_EQ(z[f.datum ? "A2" : "A1"].wert.toStdString(), f.ueberschrift);
  // The date in A1 is shown whole ("15.06.2024" needs ten characters), not as "###".
  if (f.datum) EXPECT_GE(spaltenbreiten(p).value(1), 11.0);
  // The count covers caption, value, date and heading only, so the empty row between header and
  // captions holds no cells.
  EXPECT_EQ(z.size(), 2 + (f.datum ? 1 : 0) + (*f.ueberschrift ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Faelle, Tabellenkoepfe,
                         ::testing::Values(Kopffall{"ohne", "", false, 1}, Kopffall{"Ueberschrift", "Hof Müller", false, 3},
                                           Kopffall{"Datum", "", true, 3}, Kopffall{"beides", "Hof Müller", true, 4}),
                         [](const ::testing::TestParamInfo<Kopffall>& i) { return std::string(i.param.name); });

// Only a column of type date holds date cells: a pen number that looks like a date stays text.
TEST_F(Tabelle, NurDatumsspaltenWerdenDatumszellen) {
  // "3.1.12" and "12.1.24" look like dates, and the Bemerkung cell holds a full date, but neither
  // column is of type date.
  const Listendaten d = liste({{"stall", "Stallnr", 0}, {"geb", "Geburt", 0, Listenspalte::Datum},
                               {"bem", "Bemerkung", 0}},
                              {{"3.1.12", "01.02.2024", "01.02.2024"}, {"12.1.24", "", "geimpft"}});
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad()));
  const auto z = xlsxlesen(pfad());
  for (const char* zelle : {"A2", "A3", "C2"}) EXPECT_EQ(z[zelle].typ.toStdString(), "s") << zelle;
  EXPECT_EQ(z["A2"].wert.toStdString(), "3.1.12");
  EXPECT_EQ(z["A3"].wert.toStdString(), "12.1.24");
  EXPECT_EQ(z["C2"].wert.toStdString(), "01.02.2024");
  EXPECT_EQ(z["B2"].typ.toStdString(), "n");
  EXPECT_EQ(z["B2"].format.toStdString(), "dd.mm.yyyy");
}

// Sixty right-aligned columns, unlike the text export's limit of 52, all reach the sheet: column
// 52 is AZ, 53 is BA and 60 is BH, and each "i,5" becomes the number i.5.
TEST_F(Tabelle, SechzigSpaltenAlleFormatiert) {
  Listendaten d;
  QStringList zeile;
  for (int i = 1; i <= 60; ++i) {
    d.spalten.append({QString::number(i), QStringLiteral("S%1").arg(i), 1});
    zeile << QStringLiteral("%1,5").arg(i);
  }
  d.zeilen.append(zeile);
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad()));
  const auto z = xlsxlesen(pfad());
  EXPECT_EQ(z["AZ2"].format.toStdString(), "#,##0.00");
  EXPECT_EQ(z["AZ2"].wert.toStdString(), "52.5");
  EXPECT_EQ(z["BA2"].format.toStdString(), "#,##0.00");
  EXPECT_EQ(z["BH2"].wert.toStdString(), "60.5");
  EXPECT_EQ(z["BH1"].wert.toStdString(), "S60");
}

// Amounts go out as numbers in euros, counts as whole numbers: a spreadsheet sums them as they are shown.
TEST_F(Tabelle, GeldInEuroUndZaehlspaltenGanz) {
  // Sum is a right-aligned money column, Anzahl and Mittel are right-aligned number columns, and
  // Kosten is a left-aligned money column.
  const Listendaten d = liste({{"jahr", "Jahr", 0}, {"summe", "Summe", 1, Listenspalte::Geld},
                               {"anz", "Anzahl", 1, Listenspalte::Zahl}, {"mittel", "Mittel", 1, Listenspalte::Zahl},
                               {"kosten", "Kosten", 0, Listenspalte::Geld}},
                              {{"2023", "44.091,40 €", "4446", "12,5", "0,50"},
                               {"2024", "-870,50 €", "3", "7", ""},
                               {"SUMME", "43.220,90 €", "4449", "19,5", "12,00"}});
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad()));
  const auto z = xlsxlesen(pfad());
  // The euro format code as the file writes it, with the sign in quotes.
  const std::string euro = "#,##0.00 \"€\"";
  struct Erwartet {
    const char* zelle;
    const char* wert;
    std::string format;
    const char* ausrichtung;
  };
  // Anzahl, all whole, gets "#,##0", while Mittel, which holds 12,5, gets "#,##0.00" for its 7
  // too; Kosten keeps the euro format though it has no horizontal alignment, and its empty cell E3
  // is not checked.
  for (const Erwartet& e : {Erwartet{"B2", "44091.4", euro, "right"}, Erwartet{"B3", "-870.5", euro, "right"},
                            Erwartet{"B4", "43220.9", euro, "right"}, Erwartet{"C2", "4446", "#,##0", "right"},
                            Erwartet{"C4", "4449", "#,##0", "right"}, Erwartet{"D2", "12.5", "#,##0.00", "right"},
                            Erwartet{"D3", "7", "#,##0.00", "right"}, Erwartet{"E2", "0.5", euro, ""},
                            Erwartet{"E4", "12", euro, ""}}) {
    EXPECT_EQ(z[e.zelle].typ.toStdString(), "n") << e.zelle;
    EXPECT_EQ(z[e.zelle].wert.toStdString(), e.wert) << e.zelle;
    EXPECT_EQ(z[e.zelle].format.toStdString(), e.format) << e.zelle;
    EXPECT_EQ(z[e.zelle].ausrichtung.toStdString(), e.ausrichtung) << e.zelle;
  }
}

// ------------------------------------------------------------------ HTML footers

TEST(Htmlfuss, TexteNachEinstellung) {
  // The date and heading are joined by three blanks when the flag is set; with it unset the title
  // is empty whatever the date.
  EXPECT_EQ(htmltitel(true, "15.06.2024", "Hof").toStdString(), "15.06.2024   Hof");
  EXPECT_EQ(htmltitel(false, "15.06.2024", "").toStdString(), "");
  QString t = "angeboten";
  // Page 2 of 3 is not the last page, so the text passed in is left as it was.
  fusszeileanzahlText(true, 2, 3, 120, &t);
  EXPECT_EQ(t.toStdString(), "angeboten");
  // On the last page the count replaces the text, two blanks after the colon.
  fusszeileanzahlText(true, 3, 3, 120, &t);
  EXPECT_EQ(t.toStdString(), "Anzahl Datensätze:  120");
  t = "x";
  // With the flag unset the text stays, even on the only page.
  fusszeileanzahlText(false, 1, 1, 5, &t);
  EXPECT_EQ(t.toStdString(), "x");
  t.clear();
  // A single page gets no page number.
  fusszeileseiteText(true, 1, 1, &t);
  EXPECT_EQ(t.toStdString(), "");
  fusszeileseiteText(true, 2, 5, &t);
  EXPECT_EQ(t.toStdString(), "Seite 2 von 5");
}

// ------------------------------------------------------------------ the window

class Listenfenster : public test::Testdatenbank {
 protected:
  // The file opener and text viewer hooks record their calls instead of acting; the opener returns
  // oeffnenGelingt, so a test can make opening fail.
  void SetUp() override {
    test::Testdatenbank::SetUp();
    dateioeffnerSetzen([this](const QString& p) {
      geoeffnet << p;
      return oeffnenGelingt;
    });
    textausgabeAnzeigerSetzen([this](QWidget*) { ++textfenster; });
  }
  // The hooks capture this, so they are cleared before the fixture goes away and later code cannot
  // call into it.
  void TearDown() override {
    dateioeffnerSetzen({});
    textausgabeAnzeigerSetzen({});
    test::Testdatenbank::TearDown();
  }
  // Hands a list over as a report does.
  void uebergeben(const QStringList& zeilen, bool mitSpalten = true) {
    Gitter g;
    if (mitSpalten) {
      g.spaltehinzufuegen("nummer", "Nummer");
      g.spaltehinzufuegen("datum", "Datum", Gitter::Links, Gitter::Datum);
      g.spaltehinzufuegen("preis", "Preis", Gitter::Rechts);
    }
    for (const QString& z : zeilen) g.zeilehinzufuegen(z);
    ASSERT_TRUE(g.listespeichern(ordner() + "gridli.txt"));
  }
  // A list two rows longer than a sheet holds under its header, with no title or date above it.
  void zuLangeListe() {
    Liste l;
    l.spaltehinzufuegen("nummer", "Nummer");
    // One caption row plus 1048575 data rows fill the 1048576 rows of a sheet; two more rows make
    // the 1048577 named in the question, and two are left out.
    l.zeilen.fill(QStringList{QStringLiteral("Sau")}, 1048575 + 2);
    // One key per row, all zero, so the keys match the rows in count.
    l.schluessel.fill(0, l.zeilen.size());
    ASSERT_TRUE(listeSchreiben(l, ordner() + "gridli.txt"));
    // Date and heading are cleared so the captions take row 1 and the row arithmetic above holds.
    einstellungszahl[ez::BerichtskopfDatum] = 0;
    einstellungstext[et::Berichtskopftext] = QString();
  }
  // Every path handed to the file opener, in call order.
  QStringList geoeffnet;
  bool oeffnenGelingt = true;
  // How often the text viewer was shown.
  int textfenster = 0;
};

// Rows hold number, date and price separated by TAB; the third row has an empty date.
TEST_F(Listenfenster, LaedtUndErkenntDatumsspalten) {
  uebergeben({"4711\t01.02.2024\t10,00", "12\t15.01.2024\t2,50", "0815\t\t7,00"});
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  EXPECT_EQ(w.windowTitle().toStdString(), "Daten listen");
  ASSERT_EQ(w.gridli->zeilenanzahl(), 3);
  EXPECT_TRUE(w.gridli->spaltenobjekt(2).datum());
  EXPECT_FALSE(w.gridli->spaltenobjekt(1).datum());
  // Sorting the date column goes by date, not by text.
  w.gridli->spaltesortieren(2, 1);
  EXPECT_EQ(w.gridli->zellentext(2, 1).toStdString(), "12");
  EXPECT_EQ(w.gridli->zellentext(3, 1).toStdString(), "4711");
  EXPECT_TRUE(geoeffnet.isEmpty());
  EXPECT_EQ(textfenster, 0);
  // The tests queue the messages they expect with meldung or frage and check that bericht() stays
  // empty; here no message is queued.
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Listenfenster, PasstMitKnoepfenAufDenBildschirm) {
  uebergeben({"4711\t01.02.2024\t10,00"});
  EA_Zwischenliste w;
  w.laden();
  // No screen faults are reported, and the window is at least three quarters of the available
  // height, measured on its frame.
  EXPECT_EQ(test::bildschirmfehler(w), QStringList());
  const QRect frei = w.screen()->availableGeometry();
  EXPECT_GE(w.frameGeometry().height(), frei.height() * 3 / 4);
}

TEST_F(Listenfenster, EnterDruecktJedenKnopf) {
  uebergeben({"4711\t01.02.2024\t10,00"});
  EA_Zwischenliste w;
  w.laden();
  // The helper must return an empty list for this window.
  EXPECT_EQ(test::knoepfeohneenter(w), QStringList());
}

TEST_F(Listenfenster, LeereListeMeldetBeiExcelUndText) {
  // An empty hand-off still writes the three columns, so the window loads them without rows.
  uebergeben({});
  Skriptdialoge s;
  // Each export shows the same message once, in this order.
  s.meldung("Es sind keine Daten in der Liste.").meldung("Es sind keine Daten in der Liste.");
  EA_Zwischenliste w;
  w.laden();
  EXPECT_EQ(w.gridli->spaltenanzahl(), 3);
  w.comexcel_Click();
  w.comtext_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(geoeffnet.isEmpty());
  EXPECT_EQ(textfenster, 0);
  // The text export stops before writing LISTE.TXT.
  EXPECT_FALSE(QFile::exists(ordner() + "LISTE.TXT"));
}

TEST_F(Listenfenster, FehlendeUebergabedateiGibtLeereListe) {
  // No hand-off file is written here, so loading finds none.
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  EXPECT_EQ(w.gridli->zeilenanzahl(), 0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Listenfenster, TextauswertungSchreibtListeTxtUndZeigtSie) {
  // "Sau Ä" fills only the first column, and "\t." puts "." in the second column, not the first,
  // so it prints as a plain cell; "1.234,50" sets the price column to 8 wide.
  uebergeben({"Sau Ä", "\t.", "4711\t01.02.2024\t1.234,50"});
  einstellungstext[4].clear();
  // This number and text setting shape the file's top lines as the expected bytes show.
  einstellungszahl[46] = 1;
  einstellungstext[25] = "Hof Müller";
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  w.comtext_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(textfenster, 1);
  // The shown file is LISTE.TXT in the test folder, reported through textdatei.
  EXPECT_EQ(textdatei.toStdString(), (ordner() + "LISTE.TXT").toStdString());
  EXPECT_EQ(einstellungstext[4].toStdString(), " | ");  // the separator is kept in the settings
  QFile f(textdatei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file is one byte per character (Ä and ü as single bytes) with CR+LF line ends; widths are
  // 6, 10 and 8, and the dash line is 6 + 3 + 10 + 3 + 8 = 30 long.
  const QByteArray erwartet =
      "Datum: 15.06.2024\r\n"
      "Hof M\xfcller\r\n"
      "\r\n"
      "Nummer | Datum      |    Preis\r\n"
      "------------------------------\r\n"
      "Sau \xc4  |            |         \r\n"
      "       | .          |         \r\n"
      "4711   | 01.02.2024 | 1.234,50\r\n";
  EXPECT_EQ(f.readAll().toStdString(), erwartet.toStdString());
}

TEST_F(Listenfenster, ExcelAuswertungSchreibtTabelleUndOeffnetSie) {
  // The price is written as a number without grouping and the date column as a date cell.
  uebergeben({"4711\t01.02.2024\t1234567,89"});
  einstellungszahl[46] = 0;
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(geoeffnet.size(), 1);
  // The opened file is the one the window reports as its last workbook.
  EXPECT_EQ(geoeffnet[0], w.letztetabelle());
  EXPECT_TRUE(geoeffnet[0].endsWith(".xlsx"));
  // excelfehler stays 0 while the opener succeeds.
  EXPECT_EQ(excelfehler, 0);
  const auto z = xlsxlesen(geoeffnet[0]);
  EXPECT_EQ(z["C2"].wert.toStdString(), "1234567.89");
  EXPECT_EQ(z["B2"].format.toStdString(), "dd.mm.yyyy");

  // A second export is a new workbook; when nothing can open it, the user is told where it is.
  dateioeffnerSetzen([&](const QString& p) {
    geoeffnet << p;
    s.meldung("Excel konnte nicht geöffnet werden!\r\n\r\nDie Tabelle wurde gespeichert unter:\r\n" +
              QDir::toNativeSeparators(p));
    return false;
  });
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(geoeffnet.size(), 2);
  EXPECT_EQ(geoeffnet[1], w.letztetabelle());
  EXPECT_TRUE(QFile::exists(geoeffnet[1]));
  // Each export writes a new workbook, so the second path differs from the first.
  EXPECT_NE(geoeffnet[0], geoeffnet[1]);
  // A failed open sets excelfehler to 1, and the next successful export below sets it back to 0.
  EXPECT_EQ(excelfehler, 1);
  // The next export tries again.
  dateioeffnerSetzen([this](const QString& p) {
    geoeffnet << p;
    return true;
  });
  w.comexcel_Click();
  EXPECT_EQ(excelfehler, 0);
}

// A long export shows a sign of life: the hourglass and a meter of the rows written, up to all rows.
TEST_F(Listenfenster, ExcelAuswertungZeigtSanduhrUndZeilenfortschritt) {
  QStringList zeilen;
  // 9000 rows make the write long enough to update the meter several times.
  for (int i = 1; i <= 9000; ++i) zeilen << QStringLiteral("%1\t01.02.2024\t%1,5").arg(i);
  uebergeben(zeilen);
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  // The meter is found by its object name.
  auto* meter = w.findChild<QProgressBar*>(QStringLiteral("meter"));
  ASSERT_NE(meter, nullptr);
  QVector<int> werte;
  bool immerSanduhr = true, immerSichtbar = true;
  // Each change of the meter records its value and checks that the wait cursor is on top, the
  // meter is visible and its maximum equals the row count.
  QObject::connect(meter, &QProgressBar::valueChanged, [&](int wert) {
    werte << wert;
    immerSanduhr = immerSanduhr && QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    immerSichtbar = immerSichtbar && !meter->isHidden();
    EXPECT_EQ(meter->maximum(), 9000);
  });
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  // At least three updates, strictly rising, ending at the row count.
  ASSERT_GE(werte.size(), 3);
  EXPECT_EQ(werte.last(), 9000);
  for (int i = 1; i < werte.size(); ++i) EXPECT_GT(werte[i], werte[i - 1]);
  EXPECT_TRUE(immerSanduhr);
  EXPECT_TRUE(immerSichtbar);
  // After the export the meter is hidden and no override cursor is left.
  EXPECT_TRUE(meter->isHidden());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A text too long for a cell is cut, and the farmer is told so once after the export.
TEST_F(Listenfenster, ExcelAuswertungSagtGekuerzteTexte) {
  // 40000 characters exceed the 32767 a cell holds, so the first cell is cut.
  uebergeben({QString(40000, u'x') + "\t01.02.2024\t1,00"});
  Skriptdialoge s;
  // The note comes once, and the workbook is still opened.
  s.meldung("Ein Text war länger als die 32.767 Zeichen, die eine Zelle fasst, und wurde gekürzt.");
  EA_Zwischenliste w;
  w.laden();
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 1);
}

// A list longer than a sheet: the farmer is asked first; "Nein" writes nothing, "Ja" writes the
// rows that fit, with the hourglass as every long write, and says how many were left out.
TEST_F(Listenfenster, ExcelAuswertungFragtVorZuLangerListe) {
  zuLangeListe();
  // The counts are printed with dots as thousands separators.
  const QString frage = "Die Liste hat 1.048.577 Zeilen, ein Tabellenprogramm zeigt aber nur die ersten 1.048.576 "
                        "Zeilen eines Blattes. Sollen die Zeilen geschrieben werden, die darin Platz haben?";
  Skriptdialoge s;
  // The first answer is Nein: nothing is opened and the Excel folder holds no file.
  s.frage(frage, false);
  EA_Zwischenliste w;
  w.laden();
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(geoeffnet.isEmpty());
  EXPECT_TRUE(QDir(ordner() + "Excel").entryList(QDir::Files).isEmpty());

  // The second export gets Ja and then the note that 2 rows were left out.
  s.frage(frage, true);
  s.meldung("Die letzten 2 Zeilen der Liste stehen nicht in der Tabelle: ein Tabellenprogramm zeigt nur die ersten "
            "1.048.576 Zeilen.");
  int schritte = 0;
  bool immerSanduhr = true;
  // The meter's updates prove rows were written under the wait cursor.
  QObject::connect(w.meter, &QProgressBar::valueChanged, &w, [&] {
    ++schritte;
    immerSanduhr = immerSanduhr && QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  w.comexcel_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 1);
  EXPECT_GT(schritte, 0);
  EXPECT_TRUE(immerSanduhr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The answered question leaves the screen before the long write starts: the box is gone and the
// window under it drawn again, not left standing over a window that cannot draw itself for seconds.
TEST_F(Listenfenster, ExcelAuswertungSchliesstDieFrageVorDemSchreiben) {
  zuLangeListe();
  EA_Zwischenliste w;
  w.laden();
  w.show();
  QCoreApplication::processEvents();
  // The filter records "gemalt" for each paint of a window and "zu" when a message box hides; it
  // never consumes events.
  struct Protokoll : QObject {
    QStringList folge;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
        folge << QStringLiteral("gemalt");
      if (e->type() == QEvent::Hide && qobject_cast<QMessageBox*>(o)) folge << QStringLiteral("zu");
      return false;
    }
  } p;
  // On the window it sees the window's paints; each box gets it below to report its own hiding.
  w.installEventFilter(&p);
  bool offenbeimschreiben = true;
  // Only the first meter update records "schreiben", noting whether any modal widget or visible
  // message box is still up when writing starts.
  QObject::connect(w.meter, &QProgressBar::valueChanged, &w, [&] {
    if (p.folge.contains("schreiben")) return;
    p.folge << QStringLiteral("schreiben");
    offenbeimschreiben = QApplication::activeModalWidget() != nullptr;
    for (QWidget* f : QApplication::topLevelWidgets())
      offenbeimschreiben = offenbeimschreiben || (qobject_cast<QMessageBox*>(f) && f->isVisible());
  });
  // The real boxes: the question answered with Ja, then the note of the rows left out.
  int beantwortet = 0;
  QTimer uhr;
  // Every 10 ms the active modal box is answered once: the property keeps a box from being clicked
  // twice, the first box gets Yes and the second Ok.
  QObject::connect(&uhr, &QTimer::timeout, &w, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("beantwortet").toBool()) return;
    box->setProperty("beantwortet", true);
    box->installEventFilter(&p);
    box->button(++beantwortet == 1 ? QMessageBox::Yes : QMessageBox::Ok)->click();
  });
  // The timer runs inside comexcel_Click's modal loops, since the boxes block until clicked.
  uhr.start(10);
  w.comexcel_Click();
  uhr.stop();
  EXPECT_EQ(beantwortet, 2);
  EXPECT_EQ(geoeffnet.size(), 1);
  EXPECT_FALSE(offenbeimschreiben);
  const QString folge = p.folge.join(' ');
  // The box must hide, then the window repaint, both before the first written row.
  EXPECT_TRUE(folge.contains(QStringLiteral("zu gemalt")) && folge.indexOf("zu") < folge.indexOf("schreiben") &&
              folge.indexOf("gemalt", folge.indexOf("zu")) < folge.indexOf("schreiben"))
      << folge.toStdString();
}

TEST_F(Listenfenster, HtmlSeitenMaskiertUndMitFusszeilen) {
  QStringList zeilen;
  // Each row holds markup, a date and an ampersand so the pages must escape all three.
  for (int i = 1; i <= 5; ++i) zeilen << QStringLiteral("<b>%1</b>\t01.0%1.2024\t%1 & mehr").arg(i);
  uebergeben(zeilen);
  einstellungszahl[46] = 1;
  // The heading holds <, >, & and quotes, which must appear as entities in the title.
  einstellungstext[25] = "Sauen <Stall> & \"Hof\"";
  einstellungszahl[47] = 1;
  einstellungszahl[48] = 1;
  // Five rows come out on three pages, row 3 on the second and row 5 on the third.
  einstellungszahl[49] = 2;
  Skriptdialoge s;
  EA_Zwischenliste w;
  w.laden();
  w.roexplorer_Click(0);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(geoeffnet.size(), 1);
  EXPECT_EQ(geoeffnet[0].toStdString(), (ordner() + "report.htm").toStdString());
  auto lesen = [&](const char* name) {
    QFile f(ordner() + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
  };
  // The first page is report.htm and later pages carry -2 and -3 suffixes; no fourth page exists.
  const QString s1 = lesen("report.htm"), s2 = lesen("report-2.htm"), s3 = lesen("report-3.htm");
  EXPECT_FALSE(QFile::exists(ordner() + "report-4.htm"));
  EXPECT_TRUE(s1.contains("15.06.2024   Sauen &lt;Stall&gt; &amp; &quot;Hof&quot;")) << s1.toStdString();
  EXPECT_TRUE(s1.contains("&lt;b&gt;1&lt;/b&gt;"));
  EXPECT_TRUE(s1.contains("1 &amp; mehr"));
  EXPECT_FALSE(s1.contains("<b>"));
  EXPECT_FALSE(s1.contains("Stall>"));
  EXPECT_TRUE(s1.contains("Seite 1 von 3"));
  // The record count appears only on the last page.
  EXPECT_FALSE(s1.contains("Anzahl Datensätze"));
  EXPECT_TRUE(s2.contains("&lt;b&gt;3&lt;/b&gt;"));
  EXPECT_TRUE(s3.contains("Seite 3 von 3"));
  EXPECT_TRUE(s3.contains("Anzahl Datensätze:  5"));
  EXPECT_TRUE(s3.contains("&lt;b&gt;5&lt;/b&gt;"));
}

TEST_F(Listenfenster, HtmlOhneBrowserNenntDieDatei) {
  uebergeben({"4711\t\t1,00"});
  // The opener fails, so the message must name the saved page with native separators.
  oeffnenGelingt = false;
  Skriptdialoge s;
  s.meldung("Der Browser konnte nicht geöffnet werden!\r\n\r\nDie Liste wurde gespeichert unter:\r\n" +
            QDir::toNativeSeparators(ordner() + "report.htm"));
  EA_Zwischenliste w;
  w.laden();
  w.roexplorer_Click(0);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 1);
  EXPECT_TRUE(QFile::exists(ordner() + "report.htm"));
}

// The list window sorts a column as dates when its first cell reads as one, but the spreadsheet
// takes the type the list was handed over with: pen numbers stay text.
TEST_F(Listenfenster, ExcelNimmtDenUebergebenenSpaltentyp) {
  // Both first-column cells look like dates but the column is handed over as plain text.
  uebergeben({"3.1.12\t01.02.2024\t1,00", "10.2.24\t02.02.2024\t2,00"});
  einstellungszahl[46] = 0;
  EA_Zwischenliste w;
  w.laden();
  // The window's own sorting treats column 1 as dates.
  EXPECT_TRUE(w.gridli->spaltenobjekt(1).datum());  // sorting by it goes by date, as before
  w.comexcel_Click();
  ASSERT_EQ(geoeffnet.size(), 1);
  const auto z = xlsxlesen(geoeffnet[0]);
  EXPECT_EQ(z["A2"].typ.toStdString(), "s");
  EXPECT_EQ(z["A2"].wert.toStdString(), "3.1.12");
  EXPECT_EQ(z["A3"].wert.toStdString(), "10.2.24");
  // The handed-over date column still becomes date cells.
  EXPECT_EQ(z["B2"].format.toStdString(), "dd.mm.yyyy");
}

TEST_F(Listenfenster, EineHtmlSeiteOhneSeitenzahlAberMitAnzahl) {
  uebergeben({"1\t\t", "2\t\t"});
  einstellungszahl[47] = 1;
  einstellungszahl[48] = 1;
  // With these settings two rows fit one page, so the page has no page number but shows the count.
  einstellungszahl[49] = 60;
  EA_Zwischenliste w;
  w.laden();
  w.roexplorer_Click(1);
  QFile f(ordner() + "report.htm");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString h = QString::fromUtf8(f.readAll());
  EXPECT_FALSE(h.contains("Seite 1 von"));
  EXPECT_TRUE(h.contains("Anzahl Datensätze:  2"));
}

TEST_F(Listenfenster, AutomatischeAusgabeBeimLaden) {
  uebergeben({"4711\t\t1,00"});
  einstellungszahl[45] = 2;  // text editor: the text window opens within Load
  {
    EA_Zwischenliste w;
    w.laden();
    EXPECT_EQ(textfenster, 1);
    EXPECT_EQ(w.gridli->zeilenanzahl(), 1);
  }
  einstellungszahl[45] = 1;  // default browser
  {
    EA_Zwischenliste w;
    w.laden();
    ASSERT_EQ(geoeffnet.size(), 1);
    // Loading with the browser setting opens the first page.
    EXPECT_TRUE(geoeffnet[0].endsWith("report.htm"));
  }
  einstellungszahl[45] = 7;  // anything else: the list only
  {
    EA_Zwischenliste w;
    w.laden();
    EXPECT_EQ(geoeffnet.size(), 1);
    // Nothing new is opened or shown, so both counters keep their earlier values.
    EXPECT_EQ(textfenster, 1);
  }
}

TEST_F(Listenfenster, SpaltenbreitenMindestens400Twips) {
  uebergeben({"1\t\t"});
  einstellungszahl[54] = 1;
  EA_Zwischenliste w;
  w.laden();
  // Every column is at least 400 twips wide even with empty cells.
  for (int c = 1; c <= 3; ++c) EXPECT_GE(w.gridli->spaltenobjekt(c).breite(), 400) << c;
}

TEST_F(Listenfenster, PopupMenuePunkte) {
  uebergeben({"4711\t\t1,00"});
  EA_Zwischenliste w;
  w.laden();
  // Item 0 shows the text, item 2 opens the HTML page and item 1 the workbook, as the order of the
  // opened paths shows.
  w.popzeile_Click(0);
  EXPECT_EQ(textfenster, 1);
  w.popzeile_Click(2);
  w.popzeile_Click(1);
  ASSERT_EQ(geoeffnet.size(), 2);
  EXPECT_TRUE(geoeffnet[0].endsWith("report.htm"));
  EXPECT_TRUE(geoeffnet[1].endsWith(".xlsx"));
  const QList<QAction*> punkte = w.popupliste->actions();
  // Six entries, with a separator before the last one, which closes the window.
  ASSERT_EQ(punkte.size(), 6);
  EXPECT_EQ(punkte[0]->text().toStdString(), "Übergabe an &Texteditor");
  EXPECT_TRUE(punkte[4]->isSeparator());
  EXPECT_EQ(punkte[5]->text().toStdString(), "&Schließen");
}

TEST_F(Listenfenster, UebergabeSpeichertUndZeigt) {
  int gezeigt = 0;
  // The viewer hook loads a fresh window from the file just written, so the check runs inside the
  // hand-off; an ASSERT here leaves only the lambda.
  zwischenlisteAnzeigerSetzen([&](QWidget*) {
    ++gezeigt;
    EA_Zwischenliste w;
    w.laden();
    ASSERT_EQ(w.gridli->zeilenanzahl(), 2);
    // Cells are found by column key as well as by caption; the expectations put the y row first
    // and the x row second.
    EXPECT_EQ(w.gridli->zellentext(1, "nummer").toStdString(), "y");
    EXPECT_EQ(w.gridli->zellentext(2, "Preis").toStdString(), "1");
    // The right-aligned Preis column comes back with alignment 1.
    EXPECT_EQ(w.gridli->spaltenobjekt(2).ausrichtung(), 1);
  });
  Gitter g;
  g.spaltehinzufuegen("nummer", "Nummer");
  g.spaltehinzufuegen("preis", "Preis", Gitter::Rechts);
  g.zeilehinzufuegen("x\t1");
  // The second argument is the only difference between the two rows.
  g.zeilehinzufuegen("y\t2", 1);
  EXPECT_TRUE(zwischenlisteUebergeben(g, nullptr));
  // The hook is cleared because it captures locals of this test.
  zwischenlisteAnzeigerSetzen({});
  EXPECT_EQ(gezeigt, 1);
}

}  // namespace
}  // namespace ebrix
