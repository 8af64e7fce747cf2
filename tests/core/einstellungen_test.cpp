#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/einstellungen.h"
#include "core/globals.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {

struct Einstellungen : ::testing::Test {
  QTemporaryDir dir;
  // Clearing every array means a test sees only what the code under test sets; the year 2031 tells
  // the date-derived default apart from the fixed 2005.
  void SetUp() override {
    datenordner = dir.path() + "/";
    tagesdatum = "03.04.2031";
    einstellungszahl.fill(0);
    einstellungswert.fill(0.0f);
    einstellungstext.fill(QString());
  }
  // The globals are reset because the temporary folder they point into is deleted along with dir.
  void TearDown() override {
    datenordner.clear();
    tagesdatum.clear();
  }
  // Returns an empty array when the file cannot be opened, so a missing file and an empty one
  // compare alike.
  QByteArray roh() {
    QFile f(einstellungsdatei());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void schreiben(const QByteArray& b) {
    QFile f(einstellungsdatei());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
  }
};

}  // namespace

TEST_F(Einstellungen, FirstStartWritesTheDefaults) {
  ASSERT_TRUE(einstellungenstart());
  const QByteArray b = roh();
  const QList<QByteArray> z = b.split('\n');
  // The last CR LF leaves an empty 174th piece after the split, which is checked as z[173].
  ASSERT_EQ(z.size(), 174);  // 173 lines each ended by CR LF
  EXPECT_EQ(b.count("\r\n"), 173);
  EXPECT_EQ(b.count('\n'), 173);
  EXPECT_EQ(z[0], " 116 \r");
  EXPECT_EQ(z[1], " 36 \r");
  EXPECT_EQ(z[2], " 0 \r");
  EXPECT_EQ(z[34], " 30 \r");
  EXPECT_EQ(z[35], " 2005 \r");
  EXPECT_EQ(z[36], " 2031 \r");  // the year of tagesdatum
  EXPECT_EQ(z[46], " 1 \r");
  EXPECT_EQ(z[49], " 60 \r");
  for (int i = 101; i < 112; ++i) EXPECT_EQ(z[i], "0.00\r") << i;
  for (int i = 112; i < 173; ++i) EXPECT_EQ(z[i], "\r") << i;
  EXPECT_EQ(z[173], "");
  // Lists every non-zero default; the count below fails if any other whole-number entry is also
  // non-zero.
  const std::pair<int, int> vorgaben[] = {{0, 116}, {1, 36}, {34, 30}, {35, 2005}, {36, 2031}, {37, 1}, {38, 10},
                                          {39, 22}, {40, 6},  {41, 365}, {42, 14},  {46, 1},    {49, 60}, {50, 14},
                                          {52, 1000}};
  int gesetzt = 0;
  for (auto [i, v] : vorgaben) {
    EXPECT_EQ(einstellungszahl[i], v) << i;
    ++gesetzt;
  }
  int nichtnull = 0;
  for (int v : einstellungszahl) nichtnull += v != 0;
  EXPECT_EQ(nichtnull, gesetzt);
}

TEST_F(Einstellungen, WrittenAndReadBackUnchanged) {
  einstellungenvorgaben();
  einstellungszahl[3] = -7;
  einstellungszahl[100] = 32767;
  einstellungszahl[99] = -32768;
  einstellungswert[0] = 1.5f;
  // Values keep two decimals on disk, so -2.344 reads back as -2.34 and 123456.789 as 123456.79.
  einstellungswert[1] = -2.344f;
  einstellungswert[10] = 123456.789f;
  einstellungstext[0] = "  zwei Blanks vorne";
  einstellungstext[4] = " | ";
  einstellungstext[33] = "Nummer";
  einstellungstext[60] = "Müller, Öl & Söhne €";
  ASSERT_TRUE(einstellungenspeichern());
  // Windows-1252 on disk.
  EXPECT_TRUE(roh().contains(QByteArray("M\xFCller, \xD6l & S\xF6hne \x80")));
  // A number is written with a blank on each side, but a minus sign takes the place of the leading
  // blank: -7 becomes "-7 ".
  EXPECT_TRUE(roh().startsWith(" 116 \r\n 36 \r\n 0 \r\n-7 \r\n"));

  const auto zahl = einstellungszahl;
  const auto text = einstellungstext;
  einstellungszahl.fill(0);
  einstellungswert.fill(0.0f);
  einstellungstext.fill(QString());
  ASSERT_TRUE(einstellungenlesen());
  EXPECT_EQ(einstellungszahl, zahl);
  EXPECT_EQ(einstellungstext, text);
  EXPECT_FLOAT_EQ(einstellungswert[0], 1.5f);
  EXPECT_FLOAT_EQ(einstellungswert[1], -2.34f);
  EXPECT_FLOAT_EQ(einstellungswert[10], 123456.79f);
}

TEST_F(Einstellungen, ALineBreakInATextIsWrittenAsABlank) {
  einstellungenvorgaben();
  // CR LF, LF and CR each become one blank, so the file stays at 173 lines and the entry after
  // this one is not shifted.
  einstellungstext[25] = "Hof Meyer\r\nTesselhof\nNord\rSüd";
  einstellungstext[26] = "01.02.2024";
  ASSERT_TRUE(einstellungenspeichern());
  QStringList z;
  ASSERT_TRUE(textdateiLesen(einstellungsdatei(), &z));
  EXPECT_EQ(z.size(), 173);
  einstellungstext.fill(QString());
  einstellungenlesen();
  EXPECT_EQ(einstellungstext[25], "Hof Meyer Tesselhof Nord Süd");
  EXPECT_EQ(einstellungstext[26], "01.02.2024");
}

TEST_F(Einstellungen, ATruncatedFileKeepsTheDefaultsForWhatItLacks) {
  QByteArray b;
  for (int i = 0; i < 10; ++i) b += " " + QByteArray::number(100 + i) + " \r\n";
  schreiben(b);
  // The defaults are in place before the file is read, so entries past its ten lines keep them
  // (entry 34 stays 30, entry 10 stays 0).
  ASSERT_TRUE(einstellungenstart());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(einstellungszahl[i], 100 + i);
  EXPECT_EQ(einstellungszahl[34], 30);
  EXPECT_EQ(einstellungszahl[40], 6);
  EXPECT_EQ(einstellungszahl[42], 14);
  EXPECT_EQ(einstellungszahl[46], 1);
  EXPECT_EQ(einstellungszahl[49], 60);
  EXPECT_EQ(einstellungszahl[10], 0);
  EXPECT_EQ(roh(), b);  // reading never repairs or rewrites the file
}

TEST_F(Einstellungen, MalformedLinesKeepTheirEntryAndDoNotShiftTheRest) {
  einstellungenvorgaben();
  QStringList z = einstellungszeilentext();
  z[0] = "abc";          // no number: the default stays
  // 99999 does not fit the entry, and the value set by einstellungenvorgaben (36) stays.
  z[1] = " 99999 ";      // too large for its entry
  z[2] = "  12,5 ";      // the field ends at the comma
  z[3] = "-4";           // no blanks at all
  z[4] = "";             // empty line
  z[5] = "\t7\t";
  z[101] = "1,50";       // a comma ends the number
  z[102] = "x";
  z[103] = " 2.25 ";
  z[112] = "erster Text";
  QByteArray b;
  for (const QString& s : z) b += s.toLatin1() + "\n";  // a file with LF only
  schreiben(b);
  // Set beforehand to show that a value line without a number ("x") leaves its entry as it was
  // instead of zeroing it.
  einstellungswert[102 - 101] = 9.0f;
  ASSERT_TRUE(einstellungenlesen());
  EXPECT_EQ(einstellungszahl[0], 116);
  EXPECT_EQ(einstellungszahl[1], 36);
  EXPECT_EQ(einstellungszahl[2], 12);
  EXPECT_EQ(einstellungszahl[3], -4);
  EXPECT_EQ(einstellungszahl[4], 0);
  EXPECT_EQ(einstellungszahl[5], 7);
  EXPECT_EQ(einstellungszahl[34], 30);
  EXPECT_FLOAT_EQ(einstellungswert[0], 1.0f);
  EXPECT_FLOAT_EQ(einstellungswert[1], 9.0f);
  EXPECT_FLOAT_EQ(einstellungswert[2], 2.25f);
  EXPECT_EQ(einstellungstext[0], "erster Text");
  EXPECT_EQ(einstellungstext[60], "");
}

TEST_F(Einstellungen, AnExistingFileIsReadNotRewritten) {
  schreiben("");
  ASSERT_TRUE(einstellungenstart());
  EXPECT_EQ(einstellungszahl[0], 116);
  EXPECT_EQ(roh(), QByteArray());
}

TEST_F(Einstellungen, AFolderThatCannotBeWrittenIsReported) {
  datenordner = dir.filePath("gibtsnicht/");
  QString fehler;
  // Start fails with a message, yet the defaults are loaded, so the program can run on.
  EXPECT_FALSE(einstellungenstart(&fehler));
  EXPECT_TRUE(fehler.contains("kann nicht geschrieben werden")) << fehler.toStdString();
  EXPECT_EQ(einstellungszahl[0], 116);  // the run goes on with the defaults
  EXPECT_FALSE(einstellungenlesen());
}

// Results are right-aligned in the width with two decimals and a point. Halves round away from
// zero (0.125 gives 0.13 and -0.125 gives -0.13), and -0.001 shows as 0.00 without a sign. A wider
// result is cut to the width: 123.456 at width 4 gives "123.". Width 0 gives an empty text.
TEST(Zahlrechtsbuendig, FormatsWithTwoDecimalsAndAPoint) {
  struct Fall {
    int breite;
    float wert;
    const char* text;
  };
  const Fall faelle[] = {
      {10, 0.0f, "      0.00"}, {10, 2.5f, "      2.50"},  {10, -1.234f, "     -1.23"},
      {10, 0.125f, "      0.13"}, {10, -0.125f, "     -0.13"}, {10, 1.005f, "      1.01"},
      {4, 123.456f, "123."},      {6, 1000.0f, "1000.0"},     {10, -0.001f, "      0.00"},
      {0, 5.0f, ""},
  };
  for (const Fall& f : faelle) EXPECT_EQ(zahlrechtsbuendig(f.breite, f.wert), f.text) << f.wert;
}
