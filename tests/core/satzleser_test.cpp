// The separated-record reader: code pages, line ends, separators, quotes, control characters,
// sections with their German messages, and mutated files that must never crash it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "common/dateigrenze.h"
#include "core/satzleser.h"

namespace ebrix {
namespace {

QStringList felder(const Satzdatei& d, int i) { return d.saetze.value(i).felder; }

TEST(Satzleser, Windows1252UndUtf8MitBom) {
  // "Bär" and the euro sign in Windows-1252, then the same text as UTF-8 with a byte order mark.
  const Satzdatei a = satzelesen(QByteArray("B\xE4r\t\x80\r\n"));
  ASSERT_TRUE(a.ok());
  EXPECT_FALSE(a.utf8);
  EXPECT_EQ(felder(a, 0), (QStringList{QString::fromUtf8("Bär"), QString::fromUtf8("€")}));
  const Satzdatei b = satzelesen(QByteArray("\xEF\xBB\xBF" "B\xC3\xA4r\t\xE2\x82\xAC\r\n"));
  ASSERT_TRUE(b.ok());
  EXPECT_TRUE(b.utf8);
  EXPECT_EQ(felder(b, 0), felder(a, 0));
  // Without the mark, UTF-8 bytes are read as Windows-1252 (no guessing).
  const Satzdatei c = satzelesen(QByteArray("B\xC3\xA4r"));
  EXPECT_EQ(felder(c, 0).value(0), QString::fromUtf8("BÃ¤r"));
}

TEST(Satzleser, ZeilenendenUndZeilennummern) {
  const Satzdatei d = satzelesen(QByteArray("a\r\nb\nc\rd\r\n\r\ne"));
  ASSERT_TRUE(d.ok());
  ASSERT_EQ(d.saetze.size(), 6);
  const QStringList erwartet{"a", "b", "c", "d", "", "e"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(d.saetze[i].felder, QStringList{erwartet[i]}) << i;
    EXPECT_EQ(d.saetze[i].zeile, i + 1) << i;
  }
  // A line break at the very end adds no empty record; an empty file has none.
  EXPECT_EQ(satzelesen("x\r\n").saetze.size(), 1);
  EXPECT_EQ(satzelesen("").saetze.size(), 0);
}

TEST(Satzleser, TrennerUndLeereFelder) {
  const Satzdatei tab = satzelesen("1\t\t3\t\t\r\n");
  EXPECT_EQ(felder(tab, 0), (QStringList{"1", "", "3", "", ""}));
  const Satzdatei semi = satzelesen("Nummer;Art\r\n4711;Sau\tx\r\n", {u';', false});
  EXPECT_EQ(felder(semi, 0), (QStringList{"Nummer", "Art"}));
  // A TAB is a control character when it is not the separator: dropped.
  EXPECT_EQ(felder(semi, 1), (QStringList{"4711", "Saux"}));
}

TEST(Satzleser, SteuerzeichenFallenWeg) {
  static const char roh[] = "a\x01" "b\x7F\tc\x00" "d\x1B\r\n";
  const Satzdatei d = satzelesen(QByteArray(roh, sizeof roh - 1));  // the NUL inside counts, the last not
  EXPECT_EQ(felder(d, 0), (QStringList{"ab", "cd"}));
  // Bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D have no character in Windows-1252.
  EXPECT_EQ(felder(satzelesen(QByteArray("x\x81y\x9Dz")), 0), QStringList{"xyz"});
}

TEST(Satzleser, AnfuehrungszeichenNurWennVerlangt) {
  const QByteArray zeile("\"Meier; Hans\";\"sagt \"\"hallo\"\"\";\"zwei\r\nZeilen\";x\r\nnaechste");
  const Satzdatei mit = satzelesen(zeile, {u';', true});
  ASSERT_TRUE(mit.ok()) << mit.fehler.toStdString();
  ASSERT_EQ(mit.saetze.size(), 2);
  EXPECT_EQ(felder(mit, 0), (QStringList{"Meier; Hans", "sagt \"hallo\"", "zwei Zeilen", "x"}));
  EXPECT_EQ(mit.saetze[1].zeile, 3);  // the quoted line break counted
  const Satzdatei ohne = satzelesen("\"a;b\";c", {u';', false});
  EXPECT_EQ(felder(ohne, 0), (QStringList{"\"a", "b\"", "c"}));
  // A quote inside a field (not at its start) is an ordinary character.
  EXPECT_EQ(felder(satzelesen("5\" Rohr;x", {u';', true}), 0), (QStringList{"5\" Rohr", "x"}));
}

TEST(Satzleser, OffenesAnfuehrungszeichenNenntZeile) {
  const Satzdatei d = satzelesen("a;b\r\nc;\"offen\r\nweiter", {u';', true});
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.fehler, QString::fromUtf8("Zeile 2: Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen."));
  EXPECT_TRUE(d.saetze.isEmpty());
}

TEST(Satzleser, VieleZeilen) {
  QByteArray b;
  for (int i = 0; i < 200000; ++i) b += QByteArray::number(i) + "\tx\r\n";
  const Satzdatei d = satzelesen(b);
  ASSERT_EQ(d.saetze.size(), 200000);
  EXPECT_EQ(d.saetze.last().zeile, 200000);
  EXPECT_EQ(d.saetze.last().felder.value(0), "199999");
}

TEST(Satzleser, DateiLesenUndFehlendeDatei) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("x.txt");
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1;2\r\n");
  f.close();
  EXPECT_EQ(felder(satzdateilesen(pfad, {u';', false}), 0), (QStringList{"1", "2"}));
  const Satzdatei fehlt = satzdateilesen(dir.filePath("fehlt.txt"));
  EXPECT_FALSE(fehlt.ok());
  EXPECT_TRUE(fehlt.fehler.startsWith("Die Datei \"")) << fehlt.fehler.toStdString();
}

// A file that cannot be read is told in German, never in the system's English words.
TEST(Satzleser, UnlesbareDateiWirdAufDeutschBegruendet) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
  {
    QFile f(dir.filePath("gesperrt.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a;b\r\n");
  }
  ASSERT_TRUE(QFile::setPermissions(dir.filePath("gesperrt.csv"), QFile::WriteOwner));
  ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.csv"));
  const struct {
    const char* name;
    bool ohneRechte;
    const char* grund;
  } faelle[] = {
      {"fehlt.csv", false, "Die Datei ist nicht vorhanden."},
      {"ordner.csv", false, "Unter diesem Namen besteht ein Ordner."},
      {"gesperrt.csv", true, "Die Berechtigung zum Lesen der Datei fehlt."},
  };
  for (const auto& f : faelle) {
    const QString pfad = dir.filePath(f.name);
    const auto lesen = [&](QString* text) {
      *text = satzdateilesen(pfad, {u';', true}).fehler;
      return true;
    };
    const test::Kindergebnis e = f.ohneRechte ? test::ohneRechte(lesen) : test::mitDateigrenze(RLIM_INFINITY, lesen);
    EXPECT_EQ(e.text.toStdString(),
              QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(pfad, f.grund).toStdString());
  }
}

TEST(Abschnitte, AnzahlzeilenMitLeerzeichen) {
  const Abschnittsdatei a = abschnittelesen(satzelesen(" 2 \r\na\t1\r\nb\t2\r\n0\r\n 1\r\nc\r\nRest\r\n"), 3);
  ASSERT_TRUE(a.ok()) << a.fehler.toStdString();
  ASSERT_EQ(a.abschnitte.size(), 3);
  EXPECT_EQ(a.abschnitte[0].saetze.size(), 2);
  EXPECT_EQ(a.abschnitte[0].saetze[1].felder, (QStringList{"b", "2"}));
  EXPECT_EQ(a.abschnitte[1].saetze.size(), 0);
  EXPECT_EQ(a.abschnitte[1].zeile, 4);
  EXPECT_EQ(a.abschnitte[2].nummer, 3);
  EXPECT_EQ(a.abschnitte[2].saetze[0].zeile, 6);
}

TEST(Abschnitte, FehlerNennenZeileUndAbschnitt) {
  struct Fall {
    const char* datei;
    int abschnitte;
    const char* meldung;
  };
  const Fall faelle[] = {
      {" 1 \r\na\r\nzwei\r\n", 2, "Zeile 3 (Abschnitt 2): Die Anzahlzeile \"zwei\" ist keine ganze Zahl."},
      {" 1 \r\na\r\n-1\r\n", 2, "Zeile 3 (Abschnitt 2): Die Anzahlzeile \"-1\" ist keine ganze Zahl."},
      {"\r\n", 1, "Zeile 1 (Abschnitt 1): Die Anzahlzeile \"\" ist keine ganze Zahl."},
      {" 5 \r\na\r\nb\r\n", 1,
       "Zeile 1 (Abschnitt 1): Der Abschnitt kündigt 5 Zeilen an, die Datei hat danach aber nur noch 2."},
      {"0\r\n0\r\n", 3, "Zeile 2 (Abschnitt 3): Die Datei endet vor der Anzahlzeile dieses Abschnitts."},
      {"99999999999999999999\r\n", 1,
       "Zeile 1 (Abschnitt 1): Die Anzahlzeile \"99999999999999999999\" ist keine ganze Zahl."},
      {"3\tx\r\n", 1, "Zeile 1 (Abschnitt 1): Die Anzahlzeile \"3 x\" ist keine ganze Zahl."},
  };
  for (const Fall& f : faelle) {
    const Abschnittsdatei a = abschnittelesen(satzelesen(f.datei), f.abschnitte);
    EXPECT_FALSE(a.ok()) << f.datei;
    EXPECT_EQ(a.fehler, QString::fromUtf8(f.meldung)) << f.datei;
    EXPECT_TRUE(a.abschnitte.isEmpty());
  }
  // Stray separators after a count are allowed.
  EXPECT_TRUE(abschnittelesen(satzelesen("1\t\r\nx\r\n"), 1).ok());
}

// Mutated files: bytes replaced, inserted, removed, lines doubled or cut off. The reader must
// always end with either records (and sections) or a German message, never crash or hang; no
// control character but a quoted separator reaches a field.
TEST(Satzleser, FuzzMitVeraendertenDateien) {
  QByteArray vorlage;
  vorlage += " 3 \r\n";
  vorlage += "47\t01.02.2024\tEber 1\t2\tK\t\t12,5\tkommentar\t\"x\"\t\tN\r\n";
  vorlage += "48\t02.02.2024\t\t1\tN\tStation\t0\t\t\t\t\r\n";
  vorlage += "49\t\xE4\xF6\xFC\t\t1\t\t\t\t\t\t\t\r\n";
  vorlage += "0\r\n";
  vorlage += " 1 \r\n\"a;b\";c\r\n";
  QRandomGenerator zufall(4711);
  const QByteArray besondere("\t\r\n\";\x00\x80\xEF\xBB\xBF 0123456789-", 22);
  int mitfehler = 0;
  for (int runde = 0; runde < 3000; ++runde) {
    QByteArray b = vorlage;
    const int schritte = 1 + int(zufall.bounded(6));
    for (int s = 0; s < schritte; ++s) {
      const int pos = b.isEmpty() ? 0 : int(zufall.bounded(b.size()));
      const char zeichen = zufall.bounded(2) ? besondere[int(zufall.bounded(besondere.size()))]
                                             : char(zufall.bounded(256));
      switch (zufall.bounded(5)) {
        case 0:
          if (!b.isEmpty()) b[pos] = zeichen;
          break;
        case 1:
          b.insert(pos, zeichen);
          break;
        case 2:
          b.remove(pos, 1 + int(zufall.bounded(8)));
          break;
        case 3:
          b.insert(pos, b.mid(pos, int(zufall.bounded(40))));
          break;
        default:
          b.truncate(pos);
      }
    }
    const Satzleseroptionen o{zufall.bounded(2) ? u'\t' : u';', bool(zufall.bounded(2))};
    const Satzdatei d = satzelesen(b, o);
    const Abschnittsdatei a = abschnittelesen(d, 3);
    if (!a.ok()) {
      ++mitfehler;
      EXPECT_TRUE(a.fehler.startsWith("Zeile ")) << a.fehler.toStdString();
      EXPECT_TRUE(a.abschnitte.isEmpty());
    } else {
      ASSERT_EQ(a.abschnitte.size(), 3);
      for (const Abschnitt& ab : a.abschnitte)
        for (const Satz& s : ab.saetze) {
          EXPECT_GE(s.felder.size(), 1);
          for (const QString& f : s.felder)
            for (QChar c : f) EXPECT_FALSE(c.unicode() < 0x20 && c != o.trenner) << runde;
        }
    }
  }
  // The mutations reach both outcomes.
  EXPECT_GT(mitfehler, 100);
  EXPECT_LT(mitfehler, 2900);
}

// The file read a piece at a time gives the records and messages of the whole text, wherever the
// pieces split it: inside CR LF, inside "" and a quoted line break, inside a UTF-8 character.
TEST(Satzstrom, StueckweiseWieImGanzen) {
  const struct {
    const char* name;
    QByteArray daten;
    Satzleseroptionen o;
  } faelle[] = {
      {"CR LF und leere Zeilen", "Nr;Art\r\n1;Sau\r\n\r\n2;Eber\r\n", {u';', true}},
      {"nur CR und LF gemischt", "a\rb\nc\r\n\rd", {u';', false}},
      {"Anfuehrungszeichen", "\"a;\"\"b\"\"\";c\r\n\"zwei\r\nZeilen\";x\r\n\"\"\r\n", {u';', true}},
      {"Zitat am Ende", "a;\"b\"", {u';', true}},
      {"offenes Zitat", "a;b\r\nc;\"offen\r\nweiter", {u';', true}},
      {"UTF-8 mit BOM", QByteArray("\xEF\xBB\xBF") + QString("B\u00e4r;\u20ac;\u00df\r\n\u00d6l").toUtf8(), {u';', true}},
      {"Windows-1252 und Steuerzeichen", "B\xE4r\t\x80\x01x\r\n", {u'\t', false}},
      {"leer", "", {u';', true}},
  };
  QTemporaryDir dir;
  for (const auto& f : faelle) {
    const QString pfad = dir.filePath("f.csv");
    {
      QFile d(pfad);
      ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
      d.write(f.daten);
    }
    const Satzdatei ganz = satzelesen(f.daten, f.o);
    for (const qint64 stueck : {3, 4, 5, 7, 1 << 20}) {
      SCOPED_TRACE(std::string(f.name) + ", Stueck " + std::to_string(stueck));
      Satzstrom strom(pfad, f.o, stueck);
      QVector<Satz> gelesen;
      for (Satz s; strom.naechster(&s);) gelesen << s;
      EXPECT_EQ(strom.fehler(), ganz.fehler);
      EXPECT_EQ(strom.utf8(), ganz.utf8);
      if (ganz.ok()) {
        ASSERT_EQ(gelesen.size(), ganz.saetze.size());
        for (int i = 0; i < gelesen.size(); ++i) {
          EXPECT_EQ(gelesen[i].zeile, ganz.saetze[i].zeile) << i;
          EXPECT_EQ(gelesen[i].felder, ganz.saetze[i].felder) << i;
        }
      }
    }
  }
  Satzstrom fehlt(dir.filePath("fehlt.csv"));
  Satz s;
  EXPECT_FALSE(fehlt.naechster(&s));
  EXPECT_EQ(fehlt.fehler(), QString("Die Datei \"%1\" kann nicht gelesen werden: Die Datei ist nicht vorhanden.")
                                .arg(dir.filePath("fehlt.csv")));
}

}  // namespace
}  // namespace ebrix
