// The help window and the help file shipped beside the program: the section rules, the message
// for a missing file, and a section for every window with a help button.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "common/knopftasten.h"
#include "common/testhilfe.h"
#include "core/globals.h"
#include "core/hilfe.h"
#include "platform/dialoge.h"

namespace ebrix {
namespace {

// One case for the section reader: name labels the test, datei holds the file's lines, thema is
// the key looked up, and titel and text are the expected result.
struct Abschnittfall {
  const char* name;
  QStringList datei;
  const char* thema;
  const char* titel;
  const char* text;
};
// GoogleTest prints a failing parameter through PrintTo, so only the case's name is shown and not
// the bytes of the struct.
void PrintTo(const Abschnittfall& f, std::ostream* os) { *os << f.name; }

class Hilfeabschnitt_ : public ::testing::TestWithParam<Abschnittfall> {};

TEST_P(Hilfeabschnitt_, TitelUndText) {
  const Abschnittfall& f = GetParam();
  const Hilfeabschnitt a = hilfeabschnitt(f.datei, QString::fromUtf8(f.thema));
  EXPECT_EQ(a.titel.toStdString(), f.titel);
  EXPECT_EQ(a.text.toStdString(), f.text);
}

// The cases pin down these rules. A key must match a whole line exactly, with case and trailing
// blanks counted. Blank lines before the title are skipped, but blank lines after it stay as text.
// Each text line ends in "\n", up to "#ende#" or the end of the file. For example, in "zweimal"
// the first EA_X gives "a\n" and the later EA_X section appends "b\n" without a new title, so the
// result is "a\nb\n".
INSTANTIATE_TEST_SUITE_P(
    Faelle, Hilfeabschnitt_,
    ::testing::Values(
        Abschnittfall{"einfach", {"vorher", "EA_X", "Titel", "a", "b", "#ende#", "danach"}, "EA_X", "Titel", "a\nb\n"},
        Abschnittfall{"Leerzeile_vor_Titel_uebersprungen_danach_Text",
                      {"EA_X", "", "Titel", "", "a", "#ende#"}, "EA_X", "Titel", "\na\n"},
        Abschnittfall{"Schluessel_mit_Leerzeichen_passt_nicht", {"EA_X ", "Titel", "a", "#ende#"}, "EA_X", "", ""},
        Abschnittfall{"Gross_und_Kleinschreibung_zaehlt", {"ea_x", "Titel", "a", "#ende#"}, "EA_X", "", ""},
        Abschnittfall{"zweimal_derselbe_Schluessel_wird_angehaengt",
                      {"EA_X", "Titel", "a", "#ende#", "EA_Y", "Y", "y", "#ende#", "EA_X", "b", "#ende#"}, "EA_X",
                      "Titel", "a\nb\n"},
        Abschnittfall{"ohne_ende_bis_Dateiende", {"EA_X", "Titel", "a", "b"}, "EA_X", "Titel", "a\nb\n"},
        Abschnittfall{"anderer_Schluessel_im_Abschnitt_ist_Text", {"EA_X", "Titel", "EA_Y", "#ende#"}, "EA_X", "Titel",
                      "EA_Y\n"},
        Abschnittfall{"unbekannter_Schluessel_leer", {"EA_X", "Titel", "a", "#ende#"}, "EA_Z", "", ""},
        Abschnittfall{"Menueschluessel_wie_Fenstername", {"Hilfe_Optionen", "Optionen", "o", "#ende#"},
                      "Hilfe_Optionen", "Optionen", "o\n"}),
    [](const ::testing::TestParamInfo<Abschnittfall>& i) { return std::string(i.param.name); });

// Each line is decoded on its own. The first line is not valid UTF-8 and the second line is, yet
// both come out as the same word. The third line's lead byte reads as the euro sign, and CR LF is
// stripped from every line.
TEST(Hilfedatei, LiestWindows1252UndUtf8Zeilen) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath(QStringLiteral("h.hlp"));
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Gr\xf6\xdf" "e\r\n");            // Windows-1252
  f.write("Gr\xc3\xb6\xc3\x9f" "e\r\n");    // UTF-8
  f.write("\x80 Preis\r\n");
  f.close();
  QStringList z;
  ASSERT_TRUE(hilfedateiLesen(pfad, &z));
  ASSERT_EQ(z.size(), 3);
  EXPECT_EQ(z[0].toStdString(), "Größe");
  EXPECT_EQ(z[1].toStdString(), "Größe");
  EXPECT_EQ(z[2].toStdString(), "€ Preis");
}

// Points programmordner at a temporary folder so that EH_Hilfe looks for HILFEEBRIX.HLP there.
// Both globals are restored after each test because other tests read them.
class Hilfefenster : public ::testing::Test {
 protected:
  void SetUp() override {
    altordner = programmordner;
    altthema = hilfethema;
    programmordner = dir.path() + QLatin1Char('/');
  }
  void TearDown() override {
    programmordner = altordner;
    hilfethema = altthema;
  }
  QTemporaryDir dir;
  QString altordner, altthema;
};

TEST_F(Hilfefenster, EnterDruecktDenSchliessenKnopf) {
  EH_Hilfe w;
  EXPECT_EQ(test::knoepfeohneenter(w), QStringList());
}

TEST_F(Hilfefenster, FehlendeDateiMeldetUndSchliesst) {
  Skriptdialoge s;
  // The expected text is built from programmordner, so it names the temporary folder, which holds
  // no help file.
  s.meldung(QStringLiteral("Die Hilfedatei ") + programmordner + QStringLiteral("HILFEEBRIX.HLP existiert nicht!"));
  hilfethema = QStringLiteral("EA_Zwischenliste");
  EH_Hilfe w;
  EXPECT_FALSE(w.aktivieren());
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Hilfefenster, ZeigtAbschnittMitTitelAlsUeberschriftUndIstNurLesbar) {
  QFile f(programmordner + QStringLiteral("HILFEEBRIX.HLP"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file has the key, a blank line, the title, a text line with a Windows-1252 byte, a blank
  // line kept as text, a second text line, and then "#ende#".
  f.write("EA_Textausgabe\r\n\r\nListen-Ausgabe\r\nZeile \xe4\r\n\r\nzwei\r\n#ende#\r\n");
  f.close();
  hilfethema = QStringLiteral("EA_Textausgabe");
  Skriptdialoge s;
  EH_Hilfe w;
  ASSERT_TRUE(w.aktivieren());
  EXPECT_EQ(w.windowTitle().toStdString(), "Listen-Ausgabe");
  EXPECT_EQ(w.t->toPlainText().toStdString(), "Zeile ä\n\nzwei\n");
  EXPECT_TRUE(w.t->isReadOnly());

  // A key the file lacks: an empty window, no message.
  hilfethema = QStringLiteral("EB_Gibtsnicht");
  // The same window reads the file again with the new hilfethema. A missing key still counts as
  // success.
  ASSERT_TRUE(w.aktivieren());
  EXPECT_TRUE(w.t->toPlainText().isEmpty());
  EXPECT_EQ(s.bericht(), "");
}

// ------------------------------------------------------------------ the shipped help file

// Every window with a help button, and the keys of the help menu.
const char* const kThemen[] = {
    "Hilfe_Startmenue", "Hilfe_Wiemacheich", "Hilfe_Wieanfangen", "Hilfe_Bestand", "Hilfe_Eingabe",
    "Hilfe_Auswertungen", "Hilfe_Verwaltung", "Hilfe_Optionen",
    "EA_Zwischenliste", "EA_Textausgabe", "EO_Einstellungen", "EB_Selektieren", "EB_Neues_Schwein",
    "EE_Bewegungsdaten",
    "EB_Verkauf_Ferkel", "EB_Verluste_Ferkel", "EB_Verkauf_Schweine", "EV_Medizin", "EV_Stichworte",
    "EV_Bestandsdaten", "EV_Arbeitsplandaten", "EV_Termine",
    "EB_Tierinformation_Schweine", "EB_Tierinformation_Buchungen", "EB_Arbeitsplan", "EB_Bestand",
    "EB_Bestandsregister", "EB_Deckungsbeitrag", "EB_Statusplan", "EB_Wartezeiten", "EB_Gruppierungen",
    "EB_Logiktest", "EB_Sauenkarte",
    "EB_Statistiken", "EO_Pocketexport", "EO_Pocketimport"};

// Checks the bytes of the shipped file. Every LF must follow a CR and every CR must precede an LF.
// No byte may be one that Windows-1252 leaves undefined, and no C3 may be followed by a
// continuation byte. zeile counts lines only for the failure messages.
TEST(MitgelieferteHilfedatei, IstWindows1252MitCrLf) {
  QFile f(test::quellordner() + QStringLiteral("/data/HILFEEBRIX.HLP"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  ASSERT_FALSE(b.isEmpty());
  ASSERT_TRUE(b.endsWith("\r\n"));
  int zeile = 1;
  for (qsizetype i = 0; i < b.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(b[i]);
    if (c == '\n') {
      ASSERT_TRUE(i > 0 && b[i - 1] == '\r') << "HILFEEBRIX.HLP: line " << zeile << " must end with CR LF";
      ++zeile;
    }
    if (c == '\r') ASSERT_TRUE(i + 1 < b.size() && b[i + 1] == '\n') << "lone CR in line " << zeile;
    // Bytes that Windows-1252 leaves undefined; a UTF-8 text would also show up as C3 xx pairs.
    ASSERT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
        << "HILFEEBRIX.HLP must be Windows-1252: line " << zeile;
    // A C3 followed by a byte in 0x80..0xBF forms a two-byte UTF-8 sequence.
    ASSERT_FALSE(c == 0xC3 && i + 1 < b.size() && static_cast<unsigned char>(b[i + 1]) >= 0x80 &&
                 static_cast<unsigned char>(b[i + 1]) < 0xC0)
        << "HILFEEBRIX.HLP looks like UTF-8 in line " << zeile << "; it must be Windows-1252";
  }
}

TEST(MitgelieferteHilfedatei, HatEinenAbschnittFuerJedesFensterMitHilfeknopf) {
  // The file lies beside the test program, as beside the program itself.
  const QString altordner = programmordner;
  // With programmordner empty, the test expects hilfedateipfad to give the file beside the test
  // binary. The global is restored at once, before any assertion can end the test.
  programmordner.clear();
  const QString pfad = hilfedateipfad();
  programmordner = altordner;
  EXPECT_EQ(pfad, QCoreApplication::applicationDirPath() + QStringLiteral("/HILFEEBRIX.HLP"));
  QStringList zeilen;
  ASSERT_TRUE(hilfedateiLesen(pfad, &zeilen));
  for (const char* thema : kThemen) {
    const QString key = QString::fromUtf8(thema);
    const Hilfeabschnitt a = hilfeabschnitt(zeilen, key);
    EXPECT_FALSE(a.titel.isEmpty()) << thema;
    // Two line breaks mean at least two lines of text under the title.
    EXPECT_GE(a.text.count(QLatin1Char('\n')), 2) << thema;
    // The key stands exactly once as a whole line, so the section is never extended by a repeated
    // key.
    EXPECT_EQ(zeilen.count(key), 1) << thema;
    // Each section is closed before the next one starts.
    const qsizetype start = zeilen.indexOf(key);
    // The search starts at the key. A missing "#ende#" gives -1 and fails the ASSERT_GT below, as
    // a missing key does.
    const qsizetype ende = zeilen.indexOf(QStringLiteral("#ende#"), start);
    ASSERT_GT(ende, start) << thema;
    // No other key may stand between this key and its "#ende#", because the reader would take it
    // as text of this section rather than as the start of its own.
    for (const char* anderes : kThemen)
      EXPECT_FALSE(zeilen.mid(start + 1, ende - start - 1).contains(QString::fromUtf8(anderes)))
          << thema << " runs into " << anderes;
  }
}

}  // namespace
}  // namespace ebrix
