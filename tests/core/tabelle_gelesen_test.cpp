// The spreadsheet export as a spreadsheet reader sees it: a list with every kind of column is
// written and read back with openpyxl into a plain dump (sheet, cells with type, value, number
// format, bold and alignment, column widths) that must not change; the archive must test clean.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "core/listenexport.h"

namespace ebrix {
namespace {

// Every cell in row order, then the widths of the columns, one line each.
const char* const kLeser = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print("sheets", wb.sheetnames)
ws = wb.active
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        v = c.value
        if hasattr(v, "isoformat"):
            v = v.isoformat()
        print(c.coordinate, c.data_type, repr(v), repr(c.number_format), "b" if c.font.b else "-",
              c.alignment.horizontal or "-")
for k in sorted(ws.column_dimensions, key=lambda k: (len(k), k)):
    d = ws.column_dimensions[k]
    print("col", k, d.min, d.max, d.width, repr(d.number_format), d.alignment.horizontal or "-")
)PY";

bool openpyxlDa() {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString gelesen(const QString& datei) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kLeser), datei});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

bool zipGeprueft(const QString& datei, QString* ausgabe) {
  QProcess p;
  p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), datei});
  p.waitForFinished(20000);
  *ausgabe = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Liste alleSpaltenarten() {
  Liste d;
  d.spaltehinzufuegen("nr", "Nummer");
  d.spaltehinzufuegen("text", "Bemerkung");
  d.spaltehinzufuegen("geb", "Geburt", Listenspalte::Links, Listenspalte::Datum);
  d.spaltehinzufuegen("abg", "Abgang", Listenspalte::Rechts, Listenspalte::Datum);
  d.spaltehinzufuegen("preis", "Preis", Listenspalte::Rechts, Listenspalte::Geld);
  d.spaltehinzufuegen("kosten", "Kosten", Listenspalte::Links, Listenspalte::Geld);
  d.spaltehinzufuegen("anz", "Anzahl", Listenspalte::Rechts, Listenspalte::Zahl);
  d.spaltehinzufuegen("gew", "Gewicht", Listenspalte::Rechts, Listenspalte::Zahl);
  d.spaltehinzufuegen("wert", "Wert", Listenspalte::Rechts);
  d.spaltehinzufuegen("zahl", "Zahl links", Listenspalte::Links, Listenspalte::Zahl);
  d.spaltehinzufuegen("mitte", "", Listenspalte::Zentriert);
  d.spaltehinzufuegen("stall", "Stallnr");  // a text column: what looks like a number stays as shown
  const QString lang = QStringLiteral("Sau mit langer Geschichte; ").repeated(6);
  d.zeilehinzufuegen({"0815", "Müller & Söhne <Hof> \"Eber\" 'x'", "15.06.2024", "01.01.2023", "1.234,50 €", "0,50",
                      "4446", "12,5", "1234567,89", "12,5", "m", "12,50"});
  d.zeilehinzufuegen({"4711", "=SUMME(A1:A2)", "", "", "-870,50 €", "", "3", "7", "-3", "-3", "ä", "+5"});
  d.zeilehinzufuegen({"123456789012", QStringLiteral("Tab\there, Zeile\nzwei,\r Steuer\x01zeichen\x1f"), "3.1.12",
                      "kein Datum", "12", "44.091,40", "0", "0,25", "0,", "+5", "", "-0"});
  d.zeilehinzufuegen({"", lang, "29.02.2024", "31.12.1999", "1.250", "x", "", "", "", "", "", "1,"});
  d.zeilehinzufuegen({"  Leerzeichen ", "ÄÖÜäöüß €", "1.1.1900", "", "0,00 €", "-0,01", "-12", "99999999999",
                      "1.250,00", "00", "z", ",5"});
  d.zeilehinzufuegen({"-,5", "", "", "", "1,5 €", "", "", "", ",5", ",5", "", "3.1.12"});
  d.zeilehinzufuegen({"kurz"});  // a row shorter than the columns
  return d;
}

// The dump of the export as openpyxl reads it. Checked by hand: texts of text columns as shown
// (A6 "4711", A10 "-,5", the Stallnr column L), a day before 01.03.1900 as its text (C9), numbers
// of number columns as numbers, left ones in the general format (J).
const char* const kErwartet = R"(sheets ['Tabelle1']
A1 d '2024-06-15T00:00:00' 'dd.mm.yyyy' - left
A2 s 'Hof Müller & Co' 'General' b -
A4 s 'Nummer' 'General' b -
B4 s 'Bemerkung' 'General' b -
C4 s 'Geburt' 'General' b -
D4 s 'Abgang' 'General' b right
E4 s 'Preis' 'General' b right
F4 s 'Kosten' 'General' b -
G4 s 'Anzahl' 'General' b right
H4 s 'Gewicht' 'General' b right
I4 s 'Wert' 'General' b right
J4 s 'Zahl links' 'General' b -
K4 n None 'General' b -
L4 s 'Stallnr' 'General' b -
A5 s '0815' 'General' - -
B5 s 'Müller & Söhne <Hof> "Eber" \'x\'' 'General' - -
C5 d '2024-06-15T00:00:00' 'dd.mm.yyyy' - left
D5 d '2023-01-01T00:00:00' 'dd.mm.yyyy' - right
E5 n 1234.5 '#,##0.00 "€"' - right
F5 n 0.5 '#,##0.00 "€"' - -
G5 n 4446 '#,##0' - right
H5 n 12.5 '#,##0.00' - right
I5 n 1234567.89 '#,##0.00' - right
J5 n 12.5 'General' - -
K5 s 'm' 'General' - -
L5 s '12,50' 'General' - -
A6 s '4711' 'General' - -
B6 s '=SUMME(A1:A2)' 'General' - -
E6 n -870.5 '#,##0.00 "€"' - right
G6 n 3 '#,##0' - right
H6 n 7 '#,##0.00' - right
I6 n -3 '#,##0.00' - right
J6 n -3 'General' - -
K6 s 'ä' 'General' - -
L6 s '+5' 'General' - -
A7 s '123456789012' 'General' - -
B7 s 'Tab\there, Zeile\nzwei,_x000D_ Steuer_x0001_zeichen_x001F_' 'General' - -
C7 d '2012-01-03T00:00:00' 'dd.mm.yyyy' - left
D7 s 'kein Datum' '#,##0.00' - right
E7 n 12 '#,##0.00 "€"' - right
F7 n 44091.4 '#,##0.00 "€"' - -
G7 n 0 '#,##0' - right
H7 n 0.25 '#,##0.00' - right
I7 n 0 '#,##0.00' - right
J7 n 5 'General' - -
L7 s '-0' 'General' - -
B8 s 'Sau mit langer Geschichte; Sau mit langer Geschichte; Sau mit langer Geschichte; Sau mit langer Geschichte; Sau mit langer Geschichte; Sau mit langer Geschichte; ' 'General' - -
C8 d '2024-02-29T00:00:00' 'dd.mm.yyyy' - left
D8 d '1999-12-31T00:00:00' 'dd.mm.yyyy' - right
E8 n 1250 '#,##0.00 "€"' - right
F8 s 'x' 'General' - -
L8 s '1,' 'General' - -
A9 s '  Leerzeichen ' 'General' - -
B9 s 'ÄÖÜäöüß €' 'General' - -
C9 s '01.01.1900' 'dd.mm.yyyy' - left
E9 n 0 '#,##0.00 "€"' - right
F9 n -0.01 '#,##0.00 "€"' - -
G9 n -12 '#,##0' - right
H9 n 99999999999 '#,##0.00' - right
I9 s '1.250,00' '#,##0.00' - right
J9 s '00' 'General' - -
K9 s 'z' 'General' - -
L9 s ',5' 'General' - -
A10 s '-,5' 'General' - -
E10 n 1.5 '#,##0.00 "€"' - right
I10 n 0.5 '#,##0.00' - right
J10 n 0.5 'General' - -
L10 s '3.1.12' 'General' - -
A11 s 'kurz' 'General' - -
col A 1 1 16.7109375 'General' -
col B 2 2 82.7109375 'General' -
col C 3 3 12.7109375 'General' -
col D 4 4 12.7109375 '#,##0.00' right
col E 5 5 12.7109375 '#,##0.00 "€"' right
col F 6 6 13.7109375 'General' -
col G 7 7 8.7109375 '#,##0' right
col H 8 8 19.7109375 '#,##0.00' right
col I 9 9 14.7109375 '#,##0.00' right
col J 10 10 12.7109375 'General' -
col K 11 11 6.7109375 'General' -
col L 12 12 9.7109375 'General' -
)";

TEST(TabelleGelesen, AlleSpaltenartenWieGelesen) {
  if (!openpyxlDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("liste.xlsx"));
  QString fehler;
  ASSERT_TRUE(tabelleSchreiben(alleSpaltenarten(), {QStringLiteral("Hof Müller & Co"), true, "15.06.2024"}, pfad, &fehler))
      << fehler.toStdString();
  QString zip;
  EXPECT_TRUE(zipGeprueft(pfad, &zip)) << zip.toStdString();
  EXPECT_EQ(gelesen(pfad).toStdString(), kErwartet);
}

// A file that cannot be written gives the German reason and leaves neither the file nor a half one.
TEST(TabelleGelesen, SchreibfehlerOhneHalbeDatei) {
  QTemporaryDir dir;
  struct Fall {
    const char* name;
    QString pfad;
  };
  QDir(dir.path()).mkdir(QStringLiteral("ordner.xlsx"));  // a folder where the file should go
  for (const Fall& f : {Fall{"fehlender Ordner", dir.filePath(QStringLiteral("fehlt/liste.xlsx"))},
                        Fall{"Ordner statt Datei", dir.filePath(QStringLiteral("ordner.xlsx"))}}) {
    QString fehler;
    EXPECT_FALSE(tabelleSchreiben(alleSpaltenarten(), {}, f.pfad, &fehler)) << f.name;
    EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Tabelle \"%1\" kann nicht ").arg(f.pfad))) << fehler.toStdString();
    EXPECT_FALSE(QFileInfo(f.pfad).isFile()) << f.name;
    EXPECT_FALSE(QFile::exists(f.pfad + QStringLiteral(".tmp"))) << f.name;
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// A text longer than a cell holds (32,767 characters) is cut to it; one that fits goes in whole, a
// character outside the 16-bit range counting once.
TEST(TabelleGelesen, UeberlangeTexteGekuerzt) {
  if (!openpyxlDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  const QString pferd = QString::fromUtf8("\xF0\x9F\x90\x8E");  // one character, two UTF-16 units
  Liste d;
  d.spaltehinzufuegen("text", "Text");
  d.zeilehinzufuegen({QString(32767, QLatin1Char('a'))});
  d.zeilehinzufuegen({QString(32768, QLatin1Char('b'))});
  d.zeilehinzufuegen({QString(32766, QLatin1Char('c')) + pferd});
  d.zeilehinzufuegen({"ende"});
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("lang.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad));
  QStringList zellen;
  for (const QString& z : gelesen(pfad).split(QLatin1Char('\n')))
    if (!z.startsWith(QLatin1String("col")) && !z.startsWith(QLatin1String("sheets")) && !z.isEmpty())
      zellen << z.left(12) + QStringLiteral(" ") + QString::number(z.size());
  EXPECT_EQ(zellen.join(QLatin1Char('|')).toStdString(),
            "A1 s 'Text'  25|A2 s 'aaaaaa 32788|A3 s 'bbbbbb 32788|A4 s 'cccccc 32789|A5 s 'ende'  25");
}

// Characters XML 1.0 forbids (U+FFFE, U+FFFF, a lone half of a pair) are read as U+FFFD, and the
// cells after them are all there.
TEST(TabelleGelesen, VerboteneZeichenErsetzt) {
  if (!openpyxlDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  Liste d;
  d.spaltehinzufuegen("text", "Text");
  d.spaltehinzufuegen("mehr", "Mehr");
  d.zeilehinzufuegen({QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b"), QStringLiteral("daneben")});
  d.zeilehinzufuegen({QStringLiteral("c") + QChar(0xFFFF), QString(QChar(0xD83D))});
  d.zeilehinzufuegen({QStringLiteral("danach"), QString(QChar(0xDC0E)) + QStringLiteral("x")});
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("zeichen.xlsx"));
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad));
  EXPECT_EQ(gelesen(pfad).toStdString(), "sheets ['Tabelle1']\n"
                                         "A1 s 'Text' 'General' b -\nB1 s 'Mehr' 'General' b -\n"
                                         "A2 s 'a\uFFFDb' 'General' - -\nB2 s 'daneben' 'General' - -\n"
                                         "A3 s 'c\uFFFD' 'General' - -\nB3 s '\uFFFD' 'General' - -\n"
                                         "A4 s 'danach' 'General' - -\nB4 s '\uFFFDx' 'General' - -\n"
                                         "col A 1 1 8.7109375 'General' -\ncol B 2 2 9.7109375 'General' -\n");
}

// A number cell holds the double the text reading of Qt gives for the same text, to the last bit,
// for every length of digits before and after the comma.
TEST(TabelleGelesen, ZahlenWieQtSieLiest) {
  quint32 zufall = 12345;
  auto ziffer = [&] {
    zufall = zufall * 1103515245u + 12345u;
    return QChar(u'0' + char16_t((zufall >> 16) % 10));
  };
  int geprueft = 0;
  for (int vorne = 0; vorne <= 11; ++vorne)
    for (int hinten = 0; hinten <= 40; ++hinten)
      for (const char* vorzeichen : {"", "-", "+"})
        for (int wdh = 0; wdh < 8; ++wdh) {
          QString t = QString::fromLatin1(vorzeichen);
          for (int k = 0; k < vorne; ++k) t += k == 0 && vorne > 1 ? QChar(u'1' + char16_t(wdh % 9)) : ziffer();
          if (hinten > 0 || wdh % 2) t += QLatin1Char(',');
          for (int k = 0; k < hinten; ++k) t += ziffer();
          QString punkt = t;
          punkt.replace(QLatin1Char(','), QLatin1Char('.'));
          if (punkt.endsWith(QLatin1Char('.'))) punkt.chop(1);
          bool ok = false;
          const double erwartet = punkt.toDouble(&ok);
          const Zellwert z = zellwert(t, Listenspalte::Zahl);
          if (!ok) continue;
          ASSERT_EQ(int(z.art), int(Zellart::Zahl)) << t.toStdString();
          ASSERT_EQ(std::memcmp(&z.zahl, &erwartet, sizeof erwartet), 0) << t.toStdString();
          ++geprueft;
        }
  EXPECT_GT(geprueft, 10000);
}

// Rows written in several blocks come out whole and in order, in one entry that tests clean.
TEST(TabelleGelesen, VieleZeilenInBloecken) {
  if (!openpyxlDa()) GTEST_SKIP() << "/usr/bin/python3 ohne openpyxl (Paket python3-openpyxl)";
  Liste d;
  d.spaltehinzufuegen("nr", "Nummer");
  d.spaltehinzufuegen("anz", "Anzahl", Listenspalte::Rechts, Listenspalte::Zahl);
  const int zeilen = 5000;
  for (int i = 1; i <= zeilen; ++i) d.zeilehinzufuegen({QStringLiteral("Sau %1").arg(i), QString::number(i)});
  d.zeilen[4500][1] = QStringLiteral("4500,5");  // one fraction far down makes the whole column decimal
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("viele.xlsx"));
  QVector<int> gemeldet;
  ASSERT_TRUE(tabelleSchreiben(d, {}, pfad, nullptr, [&](int wert, int) { gemeldet << wert; }));
  QString zip;
  EXPECT_TRUE(zipGeprueft(pfad, &zip)) << zip.toStdString();
  const QStringList gelesenZeilen = gelesen(pfad).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QStringList erwartet{"sheets ['Tabelle1']", "A1 s 'Nummer' 'General' b -", "B1 s 'Anzahl' 'General' b right"};
  for (int i = 1; i <= zeilen; ++i) {
    erwartet << QStringLiteral("A%1 s 'Sau %2' 'General' - -").arg(i + 1).arg(i);
    erwartet << QStringLiteral("B%1 n %2 '#,##0.00' - right").arg(i + 1).arg(i == 4501 ? QStringLiteral("4500.5") : QString::number(i));
  }
  erwartet << "col A 1 1 10.7109375 'General' -" << "col B 2 2 10.7109375 '#,##0.00' right";
  EXPECT_EQ(gelesenZeilen.join(QLatin1Char('\n')).toStdString(), erwartet.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(gemeldet.value(0), 0);
  EXPECT_EQ(gemeldet.value(gemeldet.size() - 1), zeilen);
  EXPECT_TRUE(std::is_sorted(gemeldet.begin(), gemeldet.end()));
}

// An amount cell is read as the amount pattern reads it ("-1.234,50 €"), to the last bit; what the
// pattern refuses is read as any other cell.
TEST(TabelleGelesen, BetraegeWieDasMuster) {
  auto nachMuster = [](const QString& text) {
    static const QRegularExpression geld(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?( ?€)?$|^-?\\d+(,\\d+)?( ?€)?$"));
    if (!geld.match(text).hasMatch()) return zellwert(text, Listenspalte::Text);
    QString t = text;
    t.remove(QChar(u'€')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    Zellwert z;
    z.zahl = t.trimmed().toDouble(&ok);
    if (!ok) return zellwert(text, Listenspalte::Text);
    z.art = Zellart::Zahl;
    return z;
  };
  const QStringList faelle{
      "1.234,50 €", "1.234,50€", "-870,50 €", "44.091,40", "0,50", "12", "-0,00 €", "12.345.678,9", "1.234", "999.999.999,99 €",
      "1.2345", "1234.567", "12.34", ".234", "1.", "1.23", "12 ", " 12", "12  €", "€", "-", "-€", "0,", ",5", "--1",
      "12\n", "1,5 €\n", "1,5 € ", "12,5\n", "\u0661\u0662", "\uFF11\uFF12", "1,5 \u20AC", "+5", "0815", "123456789012",
      "123456789012,5 €", "1,000000000000000000000000000001", "0,1", "0,2", "0,3", "9007199254740993", "1e5", "nan", "",
      "1.234.567.890.123.456.789,12 €", "1,23€€", "1 €", "1€ ", "-,5"};
  for (const QString& t : faelle) {
    const Zellwert soll = nachMuster(t);
    const Zellwert ist = zellwert(t, Listenspalte::Geld);
    EXPECT_EQ(int(ist.art), int(soll.art)) << t.toStdString();
    if (soll.art == Zellart::Zahl) EXPECT_EQ(std::memcmp(&ist.zahl, &soll.zahl, sizeof soll.zahl), 0) << t.toStdString();
  }
}

// A new export replaces the file of an earlier one in one step: the same name holds the new
// workbook, nothing is left beside it.
TEST(TabelleGelesen, NeueTabelleErsetztDieAlte) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("liste.xlsx"));
  Liste klein;
  klein.spaltehinzufuegen(QStringLiteral("a"), QStringLiteral("A"));
  klein.zeilehinzufuegen({QStringLiteral("x")});
  ASSERT_TRUE(tabelleSchreiben(klein, {}, pfad));
  const qint64 vorher = QFileInfo(pfad).size();
  QString fehler;
  ASSERT_TRUE(tabelleSchreiben(alleSpaltenarten(), {}, pfad, &fehler)) << fehler.toStdString();
  EXPECT_NE(QFileInfo(pfad).size(), vorher);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("liste.xlsx")});
}

}  // namespace
}  // namespace ebrix
