#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QRandomGenerator>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "common/dateigrenze.h"
#include "platform/gitter.h"
#include "platform/datenbank.h"
#include "platform/liste.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {

Liste beispiel() {
  Liste l;
  l.spaltehinzufuegen("Nummer", "Sau-Nr.");
  l.spaltehinzufuegen("Datum", "Ferkelung am", Listenspalte::Zentriert, Listenspalte::Datum);
  l.spaltehinzufuegen("Preis", "Preis €", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spalten[2].breite = 1500;
  l.zeilehinzufuegen({"Ä-4711 ß", "01.02.2024", "12,50"}, 7);
  l.zeilehinzufuegen({"", ""});
  l.zeilehinzufuegen({"."});
  l.zeilehinzufuegen({"a\\b", "", "c", "d"});  // a backslash, a cell beyond the columns
  l.zeilehinzufuegen({});
  l.zeilehinzufuegen({"Zeile1\nZ2\tł→\r", "\x01"});
  return l;
}

void gleich(const Liste& a, const Liste& b) {
  ASSERT_EQ(a.spaltenanzahl(), b.spaltenanzahl());
  for (int c = 0; c < a.spaltenanzahl(); ++c) {
    EXPECT_EQ(a.spalten[c].schluessel, b.spalten[c].schluessel);
    EXPECT_EQ(a.spalten[c].titel, b.spalten[c].titel);
    EXPECT_EQ(a.spalten[c].ausrichtung, b.spalten[c].ausrichtung);
    EXPECT_EQ(a.spalten[c].typ, b.spalten[c].typ);
    EXPECT_EQ(a.spalten[c].breite, b.spalten[c].breite);
  }
  EXPECT_EQ(a.zeilen, b.zeilen);
}

QByteArray dateiinhalt(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// ------------------------------------------------------------------ hand-off file

// A TAB, CR or LF in a key, caption or cell is written escaped: every line of the hand-off file
// keeps its fields (a column line five, a row line "Z" and one per cell) and every text comes back.
TEST(Liste, HandOffFileKeepsItsColumnsWhateverATextHolds) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("gridli.txt");
  Liste l;
  l.spaltehinzufuegen("a\tb", "Titel\r\nzwei");
  l.spaltehinzufuegen("c", "d\te");
  l.zeilehinzufuegen({"1\t2", "x\ny"});
  l.zeilehinzufuegen({"\r", "\t\t"});
  ASSERT_TRUE(listeSchreiben(l, pfad));
  const QList<QByteArray> zeilen = dateiinhalt(pfad).split('\n');
  ASSERT_EQ(zeilen.size(), 8);  // 7 lines, each ended by CR LF
  EXPECT_EQ(zeilen[7], QByteArray());
  const int felder[] = {2, 2, 5, 5, 2, 3, 3};
  for (int i = 0; i < 7; ++i) {
    ASSERT_TRUE(zeilen[i].endsWith('\r')) << i;
    EXPECT_EQ(zeilen[i].chopped(1).count('\r'), 0) << i;
    EXPECT_EQ(zeilen[i].count('\t') + 1, felder[i]) << zeilen[i].toStdString();
  }
  Liste gelesen;
  ASSERT_TRUE(listeLesen(pfad, &gelesen));
  gleich(l, gelesen);
}

TEST(Liste, HandOffFileGivesBackEveryColumnAndCell) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("gridli.txt");
  const Liste l = beispiel();
  ASSERT_TRUE(listeSchreiben(l, pfad));
  const QByteArray roh = dateiinhalt(pfad);
  EXPECT_TRUE(roh.startsWith("EBRIX-GITTER\t1\r\nSPALTEN\t3\r\n"));
  EXPECT_TRUE(roh.contains("\xC4-4711 \xDF"));  // Windows-1252
  EXPECT_TRUE(roh.contains("Preis \x80\t1\t1\t1500\r\n"));
  Liste gelesen;
  ASSERT_TRUE(listeLesen(pfad, &gelesen));
  gleich(l, gelesen);
  EXPECT_EQ(gelesen.schluessel.size(), gelesen.zeilen.size());

  // The grid is a thin adapter: set from the value, it gives the same value back.
  Gitter g;
  g.liste(l);
  EXPECT_EQ(g.zeilenanzahl(), 6);
  EXPECT_EQ(g.zeilenschluessel(1), 7);
  EXPECT_EQ(g.zellentext(1, "Preis €"), "12,50");
  EXPECT_EQ(g.spaltenobjekt(2).ausrichtung(), Gitter::Zentriert);
  const Liste zurueck = g.liste();
  EXPECT_EQ(zurueck.zeilen, l.zeilen);
  EXPECT_EQ(zurueck.spalten[2].breite, 1500);
  EXPECT_EQ(zurueck.schluessel[0], 7);
  Gitter h;
  ASSERT_TRUE(g.listespeichern(pfad));
  ASSERT_TRUE(h.listeladen(pfad));
  EXPECT_EQ(h.liste().zeilen, l.zeilen);
}

struct Kaputt {
  const char* name;
  QStringList zeilen;
};

// Damaged files read as no list, whatever their counts and numbers claim.
// The file is written from the rows straight into bytes; it must be exactly the lines' file.
TEST(Liste, HandOffFileHasExactlyTheBytesOfItsLines) {
  Liste l;
  l.spaltehinzufuegen("a", "Ä-Spalte", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("b\tx", "Bemerkung \\ €");
  l.zeilehinzufuegen({"12,50", "Öl & Wasser"});
  l.zeilehinzufuegen({"", "Tab\there", "mehr als Spalten"});
  l.zeilehinzufuegen({"\u4e2d", QString(QChar(0x7F)) + "\x81\r\n"});
  l.zeilehinzufuegen({});
  l.zeilehinzufuegen({"€ 5"});
  QTemporaryDir dir;
  ASSERT_TRUE(listeSchreiben(l, dir.filePath("direkt.txt")));
  ASSERT_TRUE(textdateiSchreiben(dir.filePath("zeilen.txt"), listenzeilen(l)));
  QFile a(dir.filePath("direkt.txt")), b(dir.filePath("zeilen.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
  Liste zurueck;
  ASSERT_TRUE(listeLesen(dir.filePath("direkt.txt"), &zurueck));
  EXPECT_EQ(zurueck.zeilen, l.zeilen);
}

// Many rows, plain ones and ones to escape in turn, so the file's buffer grows between them.
TEST(Liste, ManyMixedRowsHaveExactlyTheBytesOfTheirLines) {
  Liste l;
  l.spaltehinzufuegen("a", "A");
  l.spaltehinzufuegen("b", "B");
  for (int i = 0; i < 3000; ++i) {
    if (i % 7 == 3)
      l.zeilehinzufuegen({QString("Zeile %1 \\ €").arg(i), "x\ty"});
    else
      l.zeilehinzufuegen({QString::number(i), QString(i % 50, QChar(u'ä'))});
  }
  QTemporaryDir dir;
  ASSERT_TRUE(listeSchreiben(l, dir.filePath("direkt.txt")));
  ASSERT_TRUE(textdateiSchreiben(dir.filePath("zeilen.txt"), listenzeilen(l)));
  QFile a(dir.filePath("direkt.txt")), b(dir.filePath("zeilen.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), b.readAll());
}

// Cells of every length up to a few dozen characters, each with one character of a kind put at
// every place in turn (plain ones, ones to escape, Windows-1252's own, ones outside it), rows
// enough for a file of megabytes and rows longer than any buffer: the list's writer and
// the grid's give exactly the bytes of the lines.
TEST(Liste, EveryCellLengthAndPlaceOfACharacterHasTheBytesOfItsLines) {
  struct Zeichen {
    const char* name;
    char16_t zeichen;
  };
  const Zeichen zeichen[] = {{"Buchstabe", u'k'},       {"Leerzeichen", u' '},   {"Rückstrich", u'\\'},
                             {"Tabulator", u'\t'},      {"Zeilenende", u'\n'},   {"Steuerzeichen", 0x1F},
                             {"Entf", 0x7F},            {"offenes Byte", 0x81},  {"C1 ohne Zeichen", 0x9F},
                             {"geschütztes Leerzeichen", 0xA0}, {"ÿ", 0xFF},     {"Euro", 0x20AC},
                             {"chinesisch", 0x4E2D},    {"Ersatz", 0xFFFD},      {"Null", 0}};
  Liste l;
  l.spaltehinzufuegen("a", "A");
  l.spaltehinzufuegen("b", "B");
  l.spalten[0].breite = l.spalten[1].breite = 1500;  // the grid writes its widths
  for (const Zeichen& z : zeichen)
    for (int laenge = 1; laenge <= 40; ++laenge)
      for (int stelle = 0; stelle < laenge; ++stelle) {
        QString zelle;
        for (int i = 0; i < laenge; ++i) zelle += QChar(u'a' + (i % 26));
        zelle[stelle] = QChar(z.zeichen);
        // The cell alone, then between plain cells of other lengths, then with an empty cell.
        l.zeilehinzufuegen({zelle});
        l.zeilehinzufuegen({QString(laenge % 9, u'x'), zelle, QString(stelle % 5, u'y')});
        l.zeilehinzufuegen({"", zelle, ""});
      }
  for (int i = 0; i < 60000; ++i) l.zeilehinzufuegen({QString::number(i), QString("Gruppe %1 Ärger").arg(i % 17)});
  l.zeilehinzufuegen({QString(700000, u'ö')});
  l.zeilehinzufuegen({QString(300000, u'a') + "\\" + QString(300000, u'b'), "kurz"});
  l.zeilehinzufuegen({});
  QTemporaryDir dir;
  ASSERT_TRUE(textdateiSchreiben(dir.filePath("zeilen.txt"), listenzeilen(l)));
  const QByteArray erwartet = dateiinhalt(dir.filePath("zeilen.txt"));
  ASSERT_GT(erwartet.size(), 2 * 1024 * 1024);
  ASSERT_TRUE(listeSchreiben(l, dir.filePath("liste.txt")));
  const QByteArray liste = dateiinhalt(dir.filePath("liste.txt"));
  Gitter g;
  g.liste(l);
  ASSERT_TRUE(g.listespeichern(dir.filePath("gitter.txt")));
  const QByteArray gitter = dateiinhalt(dir.filePath("gitter.txt"));
  ASSERT_EQ(liste.size(), erwartet.size());
  ASSERT_EQ(gitter.size(), erwartet.size());
  // Compared line by line, so a failure names the row.
  const QList<QByteArray> e = erwartet.split('\n'), a = liste.split('\n'), b = gitter.split('\n');
  for (qsizetype i = 0; i < e.size(); ++i) {
    ASSERT_EQ(a[i], e[i]) << "Liste, Zeile " << i;
    ASSERT_EQ(b[i], e[i]) << "Gitter, Zeile " << i;
  }
}

// A disk that fills up while a list of many megabytes is written: the call fails with the German
// reason, the old file stays as it was and no temporary file is left.
TEST(Liste, HandOffFileThatCannotBeWrittenWholeLeavesTheOldOne) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("gridli.txt");
  Liste alt;
  alt.spaltehinzufuegen("A", "A");
  alt.zeilehinzufuegen({"alt"});
  ASSERT_TRUE(listeSchreiben(alt, pfad));
  const QByteArray vorher = dateiinhalt(pfad);
  Liste gross;
  gross.spaltehinzufuegen("A", "A");
  for (int i = 0; i < 200000; ++i) gross.zeilehinzufuegen({QString("Zeile %1 mit etwas Text").arg(i)});
  for (const rlim_t grenze : {rlim_t(100), rlim_t(1024 * 1024)}) {
    int gemeldet = 0;
    const test::Kindergebnis e = test::mitDateigrenze(grenze, [&](QString* fehler) {
      return listeSchreiben(gross, pfad, fehler, [&](int, int) { ++gemeldet; });
    });
    ASSERT_TRUE(e.beendet) << grenze;
    EXPECT_FALSE(e.ok) << grenze;
    EXPECT_EQ(e.text.toStdString(),
              QString("Die Datei \"%1\" kann nicht geschrieben werden: Die Datei ist zu groß für den Datenträger "
                      "oder der Datenträger ist voll.")
                  .arg(QDir::toNativeSeparators(pfad))
                  .toStdString())
        << grenze;
    EXPECT_EQ(dateiinhalt(pfad), vorher) << grenze;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"gridli.txt"})) << grenze;
  }
}

// The file is read from its bytes straight into cells; whatever the bytes, damaged or not, the
// result is that of the lines as the text file reader gives them.
TEST(Liste, ReadingTheFileGivesWhatItsLinesGive) {
  Liste l = beispiel();
  l.zeilehinzufuegen({"Tab\there", "\u4e2d \\ € \x81", ""});
  l.zeilehinzufuegen({});
  const QByteArray vorlage = cp1252kodieren(listenzeilen(l).join("\r\n") + "\r\n");
  const QList<QByteArray> einsetzen = {"\t", "\r\n", "\r", "\n", "\\", "\\u", "\\uZZZZ", "Z\t", "Z", "9",
                                       "\x80", "\x81", "\xFF", "SPALTEN\t", "ZEILEN\t"};
  QRandomGenerator zufall(815);
  QTemporaryDir dir;
  const QString pfad = dir.filePath("g.txt");
  int angenommen = 0;
  for (int runde = 0; runde < 2000; ++runde) {
    QByteArray b = vorlage;
    const int schritte = int(zufall.bounded(4));
    for (int s = 0; s < schritte; ++s) {
      const int pos = int(zufall.bounded(b.size() + 1));
      if (zufall.bounded(2))
        b.insert(pos, einsetzen[int(zufall.bounded(einsetzen.size()))]);
      else
        b.remove(pos, int(zufall.bounded(6)));
    }
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    QStringList zeilen;
    ASSERT_TRUE(textdateiLesen(pfad, &zeilen));
    Liste ausZeilen, gelesen;
    const bool a = listeAusZeilen(zeilen, &ausZeilen);
    ASSERT_EQ(listeLesen(pfad, &gelesen), a) << runde;
    if (!a) continue;
    ++angenommen;
    ASSERT_EQ(gelesen.spalten.size(), ausZeilen.spalten.size()) << runde;
    for (int c = 0; c < gelesen.spalten.size(); ++c) {
      EXPECT_EQ(gelesen.spalten[c].schluessel, ausZeilen.spalten[c].schluessel) << runde;
      EXPECT_EQ(gelesen.spalten[c].titel, ausZeilen.spalten[c].titel) << runde;
      EXPECT_EQ(gelesen.spalten[c].typ, ausZeilen.spalten[c].typ) << runde;
      EXPECT_EQ(gelesen.spalten[c].breite, ausZeilen.spalten[c].breite) << runde;
      EXPECT_EQ(gelesen.spalten[c].ausrichtung, ausZeilen.spalten[c].ausrichtung) << runde;
    }
    EXPECT_EQ(gelesen.zeilen, ausZeilen.zeilen) << runde;
    EXPECT_EQ(gelesen.schluessel, ausZeilen.schluessel) << runde;
  }
  EXPECT_GT(angenommen, 100);
}

// The grid writes its file from its own rows and reads it straight into them; whatever the
// cells, it writes the bytes of its list value and loads what the list reader gives.
TEST(Liste, GridWritesAndLoadsItsFileAsItsListValueDoes) {
  Gitter g;
  const Liste l = beispiel();
  g.liste(l);
  g.zeilehinzufuegen("Tab\\tnicht\t\u4e2d \\ € \x81\t\t");
  g.zeilehinzufuegen("");
  for (int i = 0; i < 500; ++i)
    g.zeilehinzufuegen(i % 5 == 2 ? QString("Ärger %1\t\\\t€").arg(i) : QString("%1\t\t%2,5\tmehr").arg(i).arg(i % 7));
  QTemporaryDir dir;
  ASSERT_TRUE(g.listespeichern(dir.filePath("gitter.txt")));
  ASSERT_TRUE(listeSchreiben(g.liste(), dir.filePath("wert.txt")));
  EXPECT_EQ(dateiinhalt(dir.filePath("gitter.txt")), dateiinhalt(dir.filePath("wert.txt")));

  const QByteArray vorlage = dateiinhalt(dir.filePath("wert.txt"));
  const QList<QByteArray> einsetzen = {"\t", "\r\n", "\r", "\n", "\\", "\\u", "\\u00e4", "\\uZZZZ", "Z\t", "Z",
                                       "\x80", "\x81", "\xFF", "ZEILEN\t"};
  QRandomGenerator zufall(4711);
  const QString pfad = dir.filePath("g.txt");
  Gitter h;
  int angenommen = 0;
  for (int runde = 0; runde < 300; ++runde) {
    QByteArray b = vorlage;
    const int schritte = int(zufall.bounded(3));
    for (int s = 0; s < schritte; ++s) {
      const int pos = int(zufall.bounded(b.size() + 1));
      if (zufall.bounded(2))
        b.insert(pos, einsetzen[int(zufall.bounded(einsetzen.size()))]);
      else
        b.remove(pos, int(zufall.bounded(6)));
    }
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
    f.close();
    Liste gelesen;
    const bool a = listeLesen(pfad, &gelesen);
    h.zeilehinzufuegen("alt");
    ASSERT_EQ(h.listeladen(pfad), a) << runde;
    if (!a) {
      EXPECT_EQ(h.zeilenanzahl(), 0) << runde;
      continue;
    }
    ++angenommen;
    const Liste geladen = h.liste();
    ASSERT_EQ(geladen.spalten.size(), gelesen.spalten.size()) << runde;
    for (int c = 0; c < gelesen.spalten.size(); ++c) {
      EXPECT_EQ(geladen.spalten[c].schluessel, gelesen.spalten[c].schluessel) << runde;
      EXPECT_EQ(geladen.spalten[c].titel, gelesen.spalten[c].titel) << runde;
    }
    ASSERT_EQ(geladen.zeilen, gelesen.zeilen) << runde;
  }
  EXPECT_GT(angenommen, 30);
}

// The grid reads its file a piece at a time: files of megabytes with every kind of line end, one
// falling right at a piece's end, lines longer than a piece, and such files damaged after the
// first piece load as the list reader reads them, whole or not at all.
TEST(Liste, GridLoadsBigFilesInPiecesAsTheListReaderReadsThemWhole) {
  Liste l;
  l.spaltehinzufuegen("a", "A");
  l.spaltehinzufuegen("b", "B");
  for (int i = 0; i < 40000; ++i)
    l.zeilehinzufuegen({QString("Zeile %1").arg(i), i % 11 == 5 ? QString("Ärger \\ %1 €").arg(i) : QString("Text")});
  l.zeilehinzufuegen({QString(1500000, u'x'), "nach der langen Zeile"});
  l.zeilehinzufuegen({});
  l.zeilehinzufuegen({"letzte"});
  QTemporaryDir dir;
  ASSERT_TRUE(listeSchreiben(l, dir.filePath("vorlage.txt")));
  const QByteArray crlf = dateiinhalt(dir.filePath("vorlage.txt"));
  ASSERT_GT(crlf.size(), 2 * 1024 * 1024);
  // The same file with its first row lengthened so that a CR is the last byte of the first megabyte.
  QByteArray crAmEnde = crlf;
  {
    const qsizetype grenze = qsizetype(1) << 20;
    qsizetype cr = crAmEnde.lastIndexOf('\r', grenze - 1);
    const qsizetype ersteZeile = crAmEnde.indexOf("\r\nZ\t") + 2;
    crAmEnde.insert(ersteZeile + 2, QByteArray(grenze - 1 - cr, 'y'));
    cr = grenze - 1;
    ASSERT_EQ(crAmEnde[cr], '\r');
    ASSERT_EQ(crAmEnde[cr + 1], '\n');
  }
  QByteArray nurLf = crlf, nurCr = crlf;
  nurLf.replace("\r\n", "\n");
  nurCr.replace("\r\n", "\r");
  QByteArray gemischt = crlf;
  for (qsizetype i = gemischt.indexOf("\r\n", 1200000); i >= 0 && i < gemischt.size(); i = gemischt.indexOf("\r\n", i + 1000))
    gemischt.remove(i, 1);
  const qsizetype spaet = crlf.indexOf("\r\nZ\t", 1800000) + 2;
  struct Fall {
    const char* name;
    QByteArray bytes;
  };
  const Fall faelle[] = {
      {"CR LF", crlf},
      {"CR am Ende eines Stücks", crAmEnde},
      {"nur LF", nurLf},
      {"nur CR", nurCr},
      {"gemischt", gemischt},
      {"ohne letzten Zeilenumbruch", crlf.chopped(2)},
      {"eine Zeile mehr", crlf + "Z\tmehr\r\n"},
      {"eine Zeile weniger", crlf.left(crlf.lastIndexOf("Z\t"))},
      {"leere Zeile am Ende", crlf + "\r\n"},
      {"kaputte Zeile spät", QByteArray(crlf).replace(spaet, 1, "Y")},
      {"kaputte Maske spät", QByteArray(crlf).insert(spaet + 2, "\\q")},
  };
  const QString pfad = dir.filePath("g.txt");
  for (const Fall& f : faelle) {
    QFile d(pfad);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
    d.write(f.bytes);
    d.close();
    Liste gelesen;
    const bool a = listeLesen(pfad, &gelesen);
    Gitter g;
    g.zeilehinzufuegen("alt");
    ASSERT_EQ(g.listeladen(pfad), a) << f.name;
    if (!a) {
      EXPECT_EQ(g.zeilenanzahl(), 0) << f.name;
      continue;
    }
    EXPECT_EQ(gelesen.zeilen.size(), l.zeilen.size()) << f.name;
    EXPECT_TRUE(g.liste().zeilen == gelesen.zeilen) << f.name;
  }
}

TEST(Liste, DamagedFilesReadAsNoListAndLeaveTheGridEmpty) {
  const QString k = "EBRIX-GITTER\t1";
  const QList<Kaputt> faelle = {
      {"no header", {"SPALTEN\t0", "ZEILEN\t0", "x"}},
      {"huge column count", {k, "SPALTEN\t2147483647", "A\tA\t0\t0\t0", "ZEILEN\t0"}},
      {"column count beyond int", {k, "SPALTEN\t99999999999", "ZEILEN\t0"}},
      {"negative column count", {k, "SPALTEN\t-1", "ZEILEN\t0"}},
      {"huge row count", {k, "SPALTEN\t0", "ZEILEN\t2147483647", "Z\tx"}},
      {"missing row", {k, "SPALTEN\t1", "A\tA\t0\t0\t0", "ZEILEN\t2", "Z\tx"}},
      {"extra row", {k, "SPALTEN\t0", "ZEILEN\t0", "Z"}},
      {"short column line", {k, "SPALTEN\t1", "A\tA\t0\t0", "ZEILEN\t0"}},
      {"bad alignment", {k, "SPALTEN\t1", "A\tA\tx\t0\t0", "ZEILEN\t0"}},
      {"bad escape", {k, "SPALTEN\t0", "ZEILEN\t1", "Z\tab\\q"}},
      {"cut \\u escape", {k, "SPALTEN\t0", "ZEILEN\t1", "Z\t\\u00"}},
      {"row without Z", {k, "SPALTEN\t0", "ZEILEN\t1", "Y\tx"}},
  };
  QTemporaryDir dir;
  for (const Kaputt& f : faelle) {
    Liste l;
    l.spaltehinzufuegen("vorher", "vorher");
    EXPECT_FALSE(listeAusZeilen(f.zeilen, &l)) << f.name;
    EXPECT_EQ(l.spaltenanzahl(), 1) << f.name;  // untouched
    const QString pfad = dir.filePath("kaputt.txt");
    ASSERT_TRUE(textdateiSchreiben(pfad, f.zeilen));
    Gitter g;
    g.spaltehinzufuegen("A", "A");
    g.zeilehinzufuegen("x");
    EXPECT_FALSE(g.listeladen(pfad)) << f.name;
    EXPECT_EQ(g.zeilenanzahl(), 0) << f.name;
    EXPECT_EQ(g.spaltenanzahl(), 0) << f.name;
  }
}

TEST(Liste, HugeWidthsFromFilesAreHeldToSaneBounds) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("gridli.txt");
  ASSERT_TRUE(textdateiSchreiben(pfad, {"EBRIX-GITTER\t1", "SPALTEN\t2", "A\tA\t0\t0\t999999999",
                                        "B\tB\t0\t0\t2000", "ZEILEN\t1", "Z\tx\ty"}));
  Gitter g;
  ASSERT_TRUE(g.listeladen(pfad));
  EXPECT_LE(g.spaltenobjekt(1).breite(), kHoechstbreite);
  EXPECT_GT(g.spaltenobjekt(1).breite(), 0);
  EXPECT_EQ(g.spaltenobjekt(2).breite(), 2000);

  // The widths store, edited by hand or damaged.
  Gitter::speicherordnerSetzen(dir.path());
  {
    QSettings s(dir.filePath("Spaltenbreiten.ini"), QSettings::IniFormat);
    s.setValue("EBRIX/test/ColWidths", QStringList({"A=2147483647", "B=1200"}));
  }
  Gitter w;
  w.spaltehinzufuegen("A", "A");
  w.spaltehinzufuegen("B", "B");
  ASSERT_TRUE(w.spaltenbreitenladen("EBRIX", "test"));
  EXPECT_LE(w.spaltenobjekt(1).breite(), kHoechstbreite);
  EXPECT_GT(w.spaltenobjekt(1).breite(), 0);
  EXPECT_EQ(w.spaltenobjekt(2).breite(), 1200);
  w.spaltenobjekt(2).breite(2147483647);
  EXPECT_LE(w.spaltenobjekt(2).breite(), kHoechstbreite);
  Gitter::speicherordnerSetzen({});
}

// Mutated hand-off files: the reader never crashes or hangs, and what it accepts is a list that
// is written and read back unchanged.
TEST(Liste, FuzzedHandOffFilesAreReadSafely) {
  const QByteArray vorlage = cp1252kodieren(listenzeilen(beispiel()).join("\r\n") + "\r\n");
  const QList<QByteArray> einsetzen = {"\t", "\r\n", "\\", "\\u", "\\uZZZZ", "2147483647", "99999999999",
                                       "-1", "SPALTEN\t", "ZEILEN\t", "Z\t", "0", "\x80", "\x81", "\xFF"};
  QRandomGenerator zufall(4711);
  int angenommen = 0;
  for (int runde = 0; runde < 3000; ++runde) {
    QByteArray b = vorlage;
    const int schritte = 1 + int(zufall.bounded(4));
    for (int s = 0; s < schritte; ++s) {
      const int pos = int(zufall.bounded(b.size() + 1));
      switch (zufall.bounded(5)) {
        case 0:
          if (pos < b.size()) b[pos] = char(zufall.bounded(256));
          break;
        case 1:
          b.insert(pos, einsetzen[int(zufall.bounded(einsetzen.size()))]);
          break;
        case 2:
          b.remove(pos, int(zufall.bounded(12)));
          break;
        case 3: {  // a line twice
          const int anfang = int(b.lastIndexOf('\n', pos)) + 1;
          const int ende = int(b.indexOf('\n', pos));
          if (ende > anfang) b.insert(anfang, b.mid(anfang, ende - anfang + 1));
          break;
        }
        default:  // a number replaced
          for (int i = pos; i < b.size(); ++i)
            if (b[i] >= '0' && b[i] <= '9') {
              b.replace(i, 1, zufall.bounded(2) ? "2147483647" : "4294967296");
              break;
            }
      }
    }
    QStringList zeilen = cp1252dekodieren(b).split("\r\n");
    if (!zeilen.isEmpty() && zeilen.last().isEmpty()) zeilen.removeLast();
    Liste l;
    if (!listeAusZeilen(zeilen, &l)) continue;
    ++angenommen;
    EXPECT_EQ(l.schluessel.size(), l.zeilen.size());
    for (const Listenspalte& s : l.spalten) {
      EXPECT_GE(s.breite, 0);
      EXPECT_LE(s.breite, kHoechstbreite);
      EXPECT_GE(s.typ, 0);
      EXPECT_LE(s.typ, Listenspalte::Geld);
    }
    Liste wieder;
    ASSERT_TRUE(listeAusZeilen(listenzeilen(l), &wieder)) << runde;
    EXPECT_EQ(wieder.zeilen, l.zeilen) << runde;
    ASSERT_EQ(wieder.spaltenanzahl(), l.spaltenanzahl());
    for (int c = 0; c < l.spaltenanzahl(); ++c) EXPECT_EQ(wieder.spalten[c].titel, l.spalten[c].titel);
  }
  EXPECT_GT(angenommen, 50);  // the mutations also leave readable files
}

// ------------------------------------------------------------------ HTML pages

TEST(Liste, HtmlPagesAreUtf8IncludingTheLinkTexts) {
  Liste l;
  l.spaltehinzufuegen("N", "Größe");
  for (int i = 0; i < 5; ++i) l.zeilehinzufuegen({QString("Sau %1 ä").arg(i)});
  Htmlvorgaben v;
  v.titel = "Übersicht";
  v.zeilenjeseite = 2;
  v.seitenzahlen = true;
  QTemporaryDir dir;
  ASSERT_TRUE(htmlSchreiben(l, v, dir.filePath("report.htm")));
  const QByteArray s2 = dateiinhalt(dir.filePath("report-2.htm"));
  EXPECT_TRUE(s2.contains("<meta charset=\"utf-8\">"));
  EXPECT_TRUE(s2.contains("\">&lt; zur\xC3\xBC" "ck</a>")) << s2.constData();
  EXPECT_TRUE(s2.contains("\">weiter &gt;</a>"));
  EXPECT_TRUE(s2.contains("Gr\xC3\xB6\xC3\x9F" "e"));
  EXPECT_TRUE(s2.contains("\xC3\x9C" "bersicht"));
  EXPECT_TRUE(s2.contains("Sau 2 \xC3\xA4"));
  // No text went through a one-byte code page on its way (that gives "Ã¼").
  for (const char* datei : {"report.htm", "report-2.htm", "report-3.htm"}) {
    const QByteArray b = dateiinhalt(dir.filePath(datei));
    EXPECT_FALSE(b.contains("\xC3\x83")) << datei;
    EXPECT_EQ(QString::fromUtf8(b).toUtf8(), b) << datei;  // valid UTF-8
  }
  const QStringList seiten = htmlseiten(l, v, "report.htm");
  ASSERT_EQ(seiten.size(), 3);
  EXPECT_TRUE(seiten[1].contains(QString::fromUtf8("&lt; zurück")));
  EXPECT_TRUE(seiten[2].contains("href=\"report-2.htm\""));
}

// A disk that fills up while the pages are written: the call fails with a German reason, and the
// old pages stay whole (no half-written report.htm).
TEST(Liste, HtmlWriteThatFailsLeavesTheOldPagesWhole) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("report.htm");
  Liste alt;
  alt.spaltehinzufuegen("A", "A");
  alt.zeilehinzufuegen({"alt"});
  ASSERT_TRUE(htmlSchreiben(alt, {}, pfad));
  const QByteArray vorher = dateiinhalt(pfad);

  Liste gross;
  gross.spaltehinzufuegen("A", "A");
  for (int i = 0; i < 20000; ++i) gross.zeilehinzufuegen({QString("Zeile %1 mit etwas Text").arg(i)});
  const pid_t kind = fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit grenze{64 * 1024, 64 * 1024};  // files beyond 64 KB cannot be written
    setrlimit(RLIMIT_FSIZE, &grenze);
    QString fehler;
    const bool ok = htmlSchreiben(gross, {}, pfad, &fehler);
    const bool deutsch = fehler.contains("report.htm") && fehler.contains("kann nicht vollständig geschrieben werden");
    _exit(ok ? 1 : deutsch ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: success reported, 2: no German reason";
  EXPECT_EQ(dateiinhalt(pfad), vorher);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"report.htm"}));  // no temporary left

  // A folder that cannot be written.
  QString fehler;
  EXPECT_FALSE(htmlSchreiben(alt, {}, dir.filePath("fehlt/report.htm"), &fehler));
  EXPECT_TRUE(fehler.contains("kann nicht angelegt werden")) << fehler.toStdString();
}

// ------------------------------------------------------------------ the grid over the value

// A bound grid sorts its coded texts by rank; rows with cells of their own (added, edited) fall
// between them: the order is the one of a grid holding the same texts as its own.
TEST(Liste, ACodedColumnSortsAsTheSameTextsHeldByTheGrid) {
  QTemporaryDir dir;
  Datenbank db;
  db.oeffnen(dir.filePath("s.mdb"));
  db.jetddl("create table T(A TEXT (20), B LONG, ID COUNTER)");
  const QStringList texte = {"Äpfel", "apfel", "Apfel", "Zebra", "äpfel", "", "Birne", "b", "Ölkanne", "zz"};
  Transaktion t(db);
  for (int i = 0; i < 200; ++i)
    db.ausfuehren("insert into T(A, B) values (?, ?)",
                  {i % 13 == 0 ? QVariant() : QVariant(texte[(i * 7) % texte.size()]), i % 5});
  t.bestaetigen();
  Gitter g;
  g.datensatzquelle(db, "T", "select A, B from T order by ID");
  g.zeilehinzufuegen("Bohne\t9");
  g.zeilehinzufuegen("apfel\t8", 3);
  g.zeilehinzufuegen("\t7");
  g.zeilehinzufuegen("0000\t6");
  for (int richtung : {1, 2}) {
    Gitter eigen;
    eigen.liste(g.liste());
    g.spaltesortieren(1, richtung);
    eigen.spaltesortieren(1, richtung);
    EXPECT_EQ(g.liste().zeilen, eigen.liste().zeilen) << richtung;
    g.spaltesortieren(QString("B,A"), richtung);
    eigen.spaltesortieren(QString("B,A"), richtung);
    EXPECT_EQ(g.liste().zeilen, eigen.liste().zeilen) << richtung;
  }
}
