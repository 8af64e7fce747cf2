// The spreadsheet writer as bytes: the parts of the workbook, the sheet's XML for every class of
// character, number and date forms, the limits of a sheet and failures on the way to the disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "common/dateigrenze.h"
#include "platform/tabellenschreiber.h"
#include "platform/ziparchiv.h"

namespace ebrix {
namespace {

// The entries of a written workbook by name, unpacked.
QMap<QString, QByteArray> teile(const QString& pfad) {
  QMap<QString, QByteArray> aus;
  Ziplesen z(pfad);
  QVector<Zipeintrag> liste;
  if (!z.offen() || !z.eintraege(&liste)) return aus;
  QTemporaryDir dir;
  for (int i = 0; i < liste.size(); ++i) {
    const QString ziel = dir.filePath(QString::number(i));
    if (!z.auspacken(i, ziel, qint64(1) << 30)) continue;
    QFile f(ziel);
    if (f.open(QIODevice::ReadOnly)) aus.insert(liste[i].name, f.readAll());
  }
  return aus;
}

// The sheet's rows (the XML between <sheetData> and </sheetData>).
QByteArray zeilenxml(const QString& pfad) {
  const QByteArray blatt = teile(pfad).value(QStringLiteral("xl/worksheets/sheet1.xml"));
  const qsizetype a = blatt.indexOf("<sheetData>"), b = blatt.indexOf("</sheetData>");
  return a < 0 || b < 0 ? QByteArray() : blatt.mid(a + 11, b - a - 11);
}

Liste einspaltig(const QStringList& zellen, int ausrichtung = Listenspalte::Links, int typ = Listenspalte::Text) {
  Liste d;
  d.spaltehinzufuegen(QStringLiteral("a"), QStringLiteral("A"), ausrichtung, typ);
  for (const QString& z : zellen) d.zeilehinzufuegen({z});
  return d;
}

// The XML of the one cell in row 2 of a one-column list holding text.
QByteArray zellxml(const Liste& d) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  QString fehler;
  if (!tabelleSchreiben(d, {}, pfad, &fehler)) return fehler.toUtf8();
  const QByteArray z = zeilenxml(pfad);
  const qsizetype a = z.indexOf("<row r=\"2\">");
  return a < 0 ? QByteArray() : z.mid(a + 11, z.indexOf("</row>", a) - a - 11);
}

TEST(Tabellenschreiber, MappeHatAlleTeile) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(einspaltig({QStringLiteral("x")}), {}, pfad));
  const QMap<QString, QByteArray> t = teile(pfad);
  EXPECT_EQ(t.keys(), (QStringList{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                   "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/workbook.xml",
                                   "xl/worksheets/sheet1.xml"}));
  EXPECT_TRUE(t.value("xl/workbook.xml").contains("<sheet name=\"Tabelle1\" sheetId=\"1\" r:id=\"rId1\"/>"));
  EXPECT_TRUE(t.value("xl/_rels/workbook.xml.rels").contains("Target=\"worksheets/sheet1.xml\""));
  EXPECT_TRUE(t.value("[Content_Types].xml").contains("/xl/worksheets/sheet1.xml"));
  EXPECT_EQ(zeilenxml(pfad), QByteArray("<row r=\"1\"><c r=\"A1\" s=\"2\" t=\"inlineStr\"><is><t>A</t></is></c></row>"
                                        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>x</t></is></c></row>"));
}

// The document properties name this program as the one that wrote the workbook and no other
// program, in any part of the workbook.
TEST(Tabellenschreiber, MappeNenntDiesesProgrammAlsSchreiber) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(einspaltig({QStringLiteral("x")}), {}, pfad));
  const QMap<QString, QByteArray> t = teile(pfad);
  EXPECT_TRUE(t.value("docProps/app.xml").contains("<Application>EBRIX2</Application>")) << t.value("docProps/app.xml").toStdString();
  for (auto i = t.cbegin(); i != t.cend(); ++i)
    for (const char* fremd : {"Microsoft", "Excel", "LibreOffice", "OpenOffice", "xlsxwriter", "openpyxl", "AppVersion"})
      EXPECT_FALSE(i.value().contains(fremd)) << i.key().toStdString() << " names " << fremd;
}

// Every class of character as the sheet holds it: XML's own escapes, tab and line feed as they
// are, other control characters in the workbook's escape (and a text that reads like that escape
// with its underscore escaped), UTF-8 of one to four bytes, and the replacement character for what
// XML 1.0 cannot hold at all (a lone half of a pair, U+FFFE, U+FFFF).
TEST(Tabellenschreiber, JedeZeichenklasse) {
  struct Fall {
    const char* name;
    QString text;
    QByteArray xml;  // between <t> and </t>
  };
  const Fall faelle[] = {
      {"XML-Zeichen", QStringLiteral("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d\"e'f"},
      {"Tab und Zeilenwechsel", QStringLiteral("a\tb\nc"), "a\tb\nc"},
      {"Wagenruecklauf", QStringLiteral("a\rb"), "a_x000D_b"},
      {"Steuerzeichen", QString::fromUtf16(u"a\u0001b\u001Fc\u0000d", 7), "a_x0001_b_x001F_c_x0000_d"},
      {"Loeschzeichen", QString::fromUtf16(u"a\u007Fb"), "a\x7F" "b"},
      {"zwei Bytes", QString::fromUtf16(u"\u00E4\u00DF"), "\xC3\xA4\xC3\x9F"},
      {"drei Bytes", QString::fromUtf16(u"\u20AC\uFFFD"), "\xE2\x82\xAC\xEF\xBF\xBD"},
      {"Paar", QString::fromUtf16(u"\U0001F40E"), "\xF0\x9F\x90\x8E"},
      {"hohe Haelfte allein", QString::fromUtf16(u"a") + QChar(0xD800) + u'b', "a\xEF\xBF\xBD" "b"},
      {"niedrige Haelfte allein", QString::fromUtf16(u"a") + QChar(0xDC00), "a\xEF\xBF\xBD"},
      {"verkehrtes Paar", QString(QChar(0xDC00)) + QChar(0xD800), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"U+FFFE", QString::fromUtf16(u"a") + QChar(0xFFFE) + u'b', "a\xEF\xBF\xBD" "b"},
      {"U+FFFF", QString::fromUtf16(u"a") + QChar(0xFFFF), "a\xEF\xBF\xBD"},
      {"Text wie das Escape", QStringLiteral("_x0041_ _X0041_ _x00_ _x004g_ _x1aF0_"),
       "_x005F_x0041_ _X0041_ _x00_ _x004g_ _x005F_x1aF0_"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(zellxml(einspaltig({f.text})), "<c r=\"A2\" t=\"inlineStr\"><is><t>" + f.xml + "</t></is></c>") << f.name;
}

// Blanks at either end are kept only with xml:space="preserve"; a blank inside needs none.
TEST(Tabellenschreiber, RandleerzeichenBleiben) {
  struct Fall {
    QString text;
    bool bewahrt;
  };
  for (const Fall& f : {Fall{" x", true}, Fall{"x ", true}, Fall{"x\n", true}, Fall{"\tx", true}, Fall{"a b", false}}) {
    const QByteArray xml = zellxml(einspaltig({f.text}));
    EXPECT_EQ(xml.contains("<t xml:space=\"preserve\">"), f.bewahrt) << f.text.toStdString() << xml.toStdString();
  }
  EXPECT_EQ(zellxml(einspaltig({QStringLiteral("Sau ")})),
            QByteArray("<c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">Sau </t></is></c>"));
}

// Numbers, amounts and dates by the column's type, each with its style; a text column keeps
// what it shows. Styles: 1 date, 5 right amount, 6 amount, 7 right whole, 8 right decimal.
TEST(Tabellenschreiber, ZahlenUndDaten) {
  using S = Listenspalte;
  struct Fall {
    const char* name;
    QString text;
    int ausrichtung, typ;
    QByteArray xml;
  };
  const Fall faelle[] = {
      {"Anzahl", "12", S::Rechts, S::Zahl, "<c r=\"A2\" s=\"7\"><v>12</v></c>"},
      {"Gewicht", "12,5", S::Rechts, S::Zahl, "<c r=\"A2\" s=\"8\"><v>12.5</v></c>"},
      {"Betrag rechts", "1.234,50 \u20AC", S::Rechts, S::Geld, "<c r=\"A2\" s=\"5\"><v>1234.5</v></c>"},
      {"Betrag links", "-0,01", S::Links, S::Geld, "<c r=\"A2\" s=\"6\"><v>-0.01</v></c>"},
      // day numbers worked out by hand: 01.03.1900 is 61 (the calendar's 29.02.1900 is 60), 01.01.2024 is 45292
      {"erster zeigbarer Tag", "01.03.1900", S::Links, S::Datum, "<c r=\"A2\" s=\"1\"><v>61</v></c>"},
      {"Datum", "1.1.2024", S::Links, S::Datum, "<c r=\"A2\" s=\"1\"><v>45292</v></c>"},
      {"Tag davor als Text", "28.2.1900", S::Links, S::Datum,
       "<c r=\"A2\" s=\"1\" t=\"inlineStr\"><is><t>28.02.1900</t></is></c>"},
      {"fruehes Jahr als Text", "1.1.1899", S::Links, S::Datum,
       "<c r=\"A2\" s=\"1\" t=\"inlineStr\"><is><t>01.01.1899</t></is></c>"},
      {"Zahl in rechter Textspalte", "12,5", S::Rechts, S::Text, "<c r=\"A2\" s=\"8\"><v>12.5</v></c>"},
      {"Stallnummer bleibt Text", "12,50", S::Links, S::Text, "<c r=\"A2\" t=\"inlineStr\"><is><t>12,50</t></is></c>"},
      {"Plus bleibt Text", "+5", S::Links, S::Text, "<c r=\"A2\" t=\"inlineStr\"><is><t>+5</t></is></c>"},
      {"Minus null bleibt Text", "-0", S::Zentriert, S::Text, "<c r=\"A2\" t=\"inlineStr\"><is><t>-0</t></is></c>"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(zellxml(einspaltig({f.text}, f.ausrichtung, f.typ)), f.xml) << f.name;
}

// Every column has its format, also beyond the 52nd (a crosstab of weeks): counts whole, right-aligned.
TEST(Tabellenschreiber, JedeSpalteFormatiert) {
  Liste d;
  QStringList zeile;
  for (int c = 0; c < 60; ++c) {
    d.spaltehinzufuegen(QString::number(c), QString::number(c), Listenspalte::Rechts, Listenspalte::Zahl);
    zeile << QStringLiteral("7");
  }
  d.zeilehinzufuegen(zeile);
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad));
  const QByteArray z = zeilenxml(pfad);
  // column 60 is BH; style 7 whole numbers, style 3 a bold caption on the right
  EXPECT_TRUE(z.contains("<c r=\"BH1\" s=\"3\" t=\"inlineStr\"><is><t>59</t></is></c>")) << z.toStdString();
  EXPECT_TRUE(z.contains("<c r=\"BH2\" s=\"7\"><v>7</v></c>")) << z.toStdString();
  EXPECT_TRUE(teile(pfad).value("xl/worksheets/sheet1.xml").contains("<col min=\"60\" max=\"60\" width=\"6.7109375\" style=\"7\" customWidth=\"1\"/>"));
}

// Two-digit years: 00 to 29 are this century, 30 to 99 the last.
TEST(Tabellenschreiber, ZweistelligeJahre) {
  struct Fall {
    const char* text;
    QDate tag;
  };
  for (const Fall& f : {Fall{"1.1.00", QDate(2000, 1, 1)}, Fall{"31.12.29", QDate(2029, 12, 31)},
                        Fall{"1.1.30", QDate(1930, 1, 1)}, Fall{"31.12.99", QDate(1999, 12, 31)}})
    EXPECT_EQ(alsdatum(QString::fromLatin1(f.text)), f.tag) << f.text;
  // 01.01.30 is the day number 10959 (1930 counted from 1900 with its 8 leap days and the one that never was)
  EXPECT_EQ(zellxml(einspaltig({QStringLiteral("01.01.30")}, Listenspalte::Links, Listenspalte::Datum)),
            QByteArray("<c r=\"A2\" s=\"1\"><v>10959</v></c>"));
}

// A text longer than a cell holds is cut to 32,767 characters (a pair counting once, never split)
// and counted once; the note after the export says so.
TEST(Tabellenschreiber, UeberlangeTexteGekuerzt) {
  const QString pferd = QString::fromUtf16(u"\U0001F40E");
  Liste d = einspaltig({QString(32767, u'a'), QString(32768, u'b'), QString(32766, u'c') + pferd + u'x',
                        QString(32766, u'd') + pferd});
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  Tabellenbericht bericht;
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad, nullptr, {}, &bericht));
  const QByteArray z = zeilenxml(pfad);
  EXPECT_TRUE(z.contains("<t>" + QByteArray(32767, 'a') + "</t>"));
  EXPECT_TRUE(z.contains("<t>" + QByteArray(32767, 'b') + "</t>"));
  EXPECT_TRUE(z.contains("<t>" + QByteArray(32766, 'c') + "\xF0\x9F\x90\x8E</t>"));
  EXPECT_TRUE(z.contains("<t>" + QByteArray(32766, 'd') + "\xF0\x9F\x90\x8E</t>"));
  EXPECT_EQ(bericht.gekuerzteTexte, 2);
  EXPECT_EQ(bericht.weggelasseneZeilen, 0);
  EXPECT_EQ(tabellenhinweis(bericht).toStdString(),
            "2 Texte waren länger als die 32.767 Zeichen, die eine Zelle fasst, und wurden gekürzt.");
  EXPECT_EQ(tabellenhinweis({}), QString());
  EXPECT_EQ(tabellenhinweis({1, 0}).toStdString(),
            "Ein Text war länger als die 32.767 Zeichen, die eine Zelle fasst, und wurde gekürzt.");
}

// A sheet ends at row 1,048,576: with a heading and a date above the captions (rows 1 to 4)
// 1,048,572 rows of the list fit; the rest is left out and counted.
TEST(Tabellenschreiber, LetzteZeileDesBlatts) {
  const Tabellenkopf kopf{QStringLiteral("Hof"), true, QStringLiteral("15.06.2024")};
  EXPECT_EQ(tabellenzeilenplatz(kopf), 1048572);
  EXPECT_EQ(tabellenzeilenplatz({}), 1048575);
  Liste d;
  d.spaltehinzufuegen(QStringLiteral("a"), QStringLiteral("A"));
  const QStringList zelle{QStringLiteral("x")};
  d.zeilen.fill(zelle, 1048572 + 3);
  d.zeilen.last() = QStringList{QStringLiteral("letzte")};
  d.zeilen[1048571] = QStringList{QStringLiteral("passt")};
  d.schluessel.fill(0, d.zeilen.size());
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));
  Tabellenbericht bericht;
  QString fehler;
  ASSERT_TRUE(tabelleSchreiben(d, kopf, pfad, &fehler, {}, &bericht)) << fehler.toStdString();
  EXPECT_EQ(bericht.weggelasseneZeilen, 3);
  const QByteArray z = zeilenxml(pfad);
  EXPECT_TRUE(z.endsWith("<row r=\"1048576\"><c r=\"A1048576\" t=\"inlineStr\"><is><t>passt</t></is></c></row>"));
  EXPECT_FALSE(z.contains("letzte"));
  EXPECT_TRUE(teile(pfad).value("xl/worksheets/sheet1.xml").contains("<dimension ref=\"A1:A1048576\"/>"));
  EXPECT_EQ(tabellenhinweis(bericht).toStdString(),
            "Die letzten 3 Zeilen der Liste stehen nicht in der Tabelle: ein Tabellenprogramm zeigt nur die ersten "
            "1.048.576 Zeilen.");
}

Liste vieleZeilen(int anzahl) {
  Liste d;
  d.spaltehinzufuegen(QStringLiteral("a"), QStringLiteral("A"), Listenspalte::Rechts, Listenspalte::Zahl);
  for (int i = 0; i < anzahl; ++i) d.zeilehinzufuegen({QString::number(i)});
  return d;
}

// Failures on the way to the disk give the German reason and leave no file, not even a half one,
// and an older file of that name as it was.
TEST(Tabellenschreiber, FehlerBeimSchreiben) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("t.xlsx"));

  // a full disk
  const test::Kindergebnis voll = test::mitDateigrenze(4096, [&](QString* f) {
    return tabelleSchreiben(vieleZeilen(20000), {}, pfad, f);
  });
  EXPECT_TRUE(voll.beendet);
  EXPECT_FALSE(voll.ok);
  EXPECT_EQ(voll.text.toStdString(), QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden: Die Datei ist "
                                                    "zu groß für den Datenträger oder der Datenträger ist voll.")
                                         .arg(pfad)
                                         .toStdString());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

  // memory running out on a helper thread, the third block of five
  tabellenblockOhneSpeicher = 2;
  QString fehler;
  QVector<int> gemeldet;
  const bool ok = tabelleSchreiben(einspaltig(QStringList(5 * 4096, QStringLiteral("Sau"))), {}, pfad, &fehler,
                                   [&](int w, int) { gemeldet << w; });
  tabellenblockOhneSpeicher = -1;
  EXPECT_FALSE(ok);
  EXPECT_EQ(fehler.toStdString(),
            QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden: Der Arbeitsspeicher reicht nicht aus.")
                .arg(pfad)
                .toStdString());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  EXPECT_LE(gemeldet.value(gemeldet.size() - 1), 2 * 4096);

  // a write-protected file is refused as a text file is, and stays as it was
  QFile alt(pfad);
  ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
  alt.write("alt");
  alt.close();
  ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), 0444), 0);
  fehler.clear();
  EXPECT_FALSE(tabelleSchreiben(vieleZeilen(3), {}, pfad, &fehler));
  EXPECT_EQ(fehler.toStdString(), QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: Der Ordner oder "
                                                 "die Datei ist schreibgeschützt oder die Berechtigung fehlt.")
                                      .arg(pfad)
                                      .toStdString());
  ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
  EXPECT_EQ(alt.readAll(), QByteArray("alt"));
  alt.close();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("t.xlsx")});

  // once writable again it is replaced
  ASSERT_EQ(::chmod(QFile::encodeName(pfad).constData(), 0644), 0);
  EXPECT_TRUE(tabelleSchreiben(vieleZeilen(3), {}, pfad, &fehler)) << fehler.toStdString();
  EXPECT_EQ(zeilenxml(pfad).count("<row "), 4);
}

}  // namespace
}  // namespace ebrix
