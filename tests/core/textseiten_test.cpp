// The page builder: columns with width and alignment, a wide value never cut but overflowing and
// caught up, the header on every page, "#" between pages at exactly N lines and never at the end.
#include <gtest/gtest.h>

#include "core/textseiten.h"

namespace ebrix {
namespace {

std::string text(const QStringList& z) { return z.join(QLatin1Char('\n')).toStdString(); }

// Two header lines that carry the page number.
Textseiten::Kopf kopf() {
  return [](int seite) { return QStringList{QStringLiteral("Register   Seite %1").arg(seite), QStringLiteral("--")}; };
}

QStringList koerper(int n) {
  QStringList l;
  for (int i = 1; i <= n; ++i) l << QString::number(i);
  return l;
}

TEST(Zeilenformat, ColumnsPadAndAlign) {
  const Zeilenformat f{spaltelinks(6), spalterechts(4), spaltelinks(5, QStringLiteral(" | ")), spaltefrei(" ")};
  struct Fall {
    QStringList werte;
    const char* zeile;
  } faelle[] = {
      {{"ab", "7", "xy", "Rest "}, "ab       7 | xy    Rest "},
      {{"  ab  ", " 7 ", "  ", "  frei"}, "ab       7 |         frei"},  // fixed cells trimmed, free kept
      {{"abcdef", "1234", "vwxyz", ""}, "abcdef1234 | vwxyz "},          // exactly the width: they touch
      {{"a"}, "a          |       "},                                    // missing values are empty
      {{"\ttab", "", "", ""}, "\ttab       |       "},                   // only blanks are trimmed
  };
  for (const Fall& f2 : faelle) EXPECT_EQ(f.zeile(f2.werte).toStdString(), f2.zeile) << f2.zeile;
}

// A value wider than its column is written whole; the line moves right by as little as keeps one
// blank after it and returns to its columns where later blanks allow.
TEST(Zeilenformat, AWideValueIsNeverCut) {
  // The register's first columns: date 11 left, in 3 right, out 4 right, two blanks, kind 8 left,
  // number 16 left, then the remark.
  const Zeilenformat f{spaltelinks(11), spalterechts(3), spalterechts(4), spaltelinks(8, QStringLiteral("  ")),
                       spaltelinks(16), spaltefrei()};
  struct Fall {
    QStringList werte;
    const char* zeile;
  } faelle[] = {
      // As the columns are: the reference.
      {{"01.02.2024", "12", "", "Sau", "4711", "Kauf"}, "01.02.2024  12      Sau     4711            Kauf"},
      // 1000 in a column of 3: one to the right, taken back at once by the blanks before "out".
      {{"01.02.2024", "1000", "1", "Sau", "4711", "Kauf"}, "01.02.2024 1000  1  Sau     4711            Kauf"},
      // 12345 in 3: the empty "out" column takes the two back.
      {{"01.02.2024", "12345", "", "Sau", "4711", ""}, "01.02.2024 12345    Sau     4711            "},
      // A kind of 11 in 8 touching the number: one blank kept after it, caught up by the number's
      // trailing blanks; a line ending there keeps its last column's width.
      {{"01.02.2024", "1", "", "Mastschwein", "4711", "Rest"}, "01.02.2024   1      Mastschwein 4711        Rest"},
      // No room to catch up: the rest of the line stays moved.
      {{"01.02.2024", "1", "", "Mastschwein", "DE0123456789ABCD", "Rest"},
       "01.02.2024   1      Mastschwein DE0123456789ABCDRest"},
  };
  for (const Fall& fall : faelle) EXPECT_EQ(f.zeile(fall.werte).toStdString(), fall.zeile) << fall.zeile;
  // Whatever the overflow, every value stands whole in the line.
  for (const Fall& fall : faelle)
    for (const QString& w : fall.werte) EXPECT_TRUE(f.zeile(fall.werte).contains(w)) << w.toStdString();
}

TEST(Zeilenformat, OnlyAColumnMarkedSoCutsAWideValue) {
  const Zeilenformat f{spalterechts(3).abgeschnitten(), spaltelinks(4, QStringLiteral(" ")).abgeschnitten(),
                       spaltefrei(QStringLiteral("|"))};
  EXPECT_EQ(f.zeile({"12345", "Mastschwein", "x"}).toStdString(), "123 Mast|x");
  EXPECT_EQ(f.zeile({"1", "Sau", "x"}).toStdString(), "  1 Sau |x");
}

TEST(Textseiten, PagesOfExactlyNLinesAndTheHeaderOnEach) {
  struct Fall {
    int zeilen;
    const char* erwartet;
  } faelle[] = {
      {0, "Register   Seite 1\n--"},
      {3, "Register   Seite 1\n--\n1\n2\n3"},
      {4, "Register   Seite 1\n--\n1\n2\n3\n#\nRegister   Seite 2\n--\n4"},
      {6, "Register   Seite 1\n--\n1\n2\n3\n#\nRegister   Seite 2\n--\n4\n5\n6"},
      {7, "Register   Seite 1\n--\n1\n2\n3\n#\nRegister   Seite 2\n--\n4\n5\n6\n#\nRegister   Seite 3\n--\n7"},
  };
  for (const Fall& f : faelle) {
    Textseiten s(3, kopf());
    s.zeilen(koerper(f.zeilen));
    EXPECT_EQ(text(s.zeilen()), f.erwartet) << f.zeilen << " lines";
  }
}

TEST(Textseiten, WithoutALimitOnePageAndWithoutAHeaderNone) {
  Textseiten s;
  s.zeilen(koerper(500));
  EXPECT_EQ(s.zeilen(), koerper(500));
  EXPECT_EQ(s.seite(), 1);
}

// One card per page: a break before each further card, none after the last.
TEST(Textseiten, ABreakOnlyBeforeALineThatComes) {
  Textseiten s(0, [](int seite) { return QStringList{QStringLiteral("Karte %1").arg(seite)}; });
  for (int karte = 1; karte <= 3; ++karte) {
    s.zeile(QStringLiteral("Sau %1").arg(karte));
    s.seitenumbruch();
  }
  EXPECT_EQ(text(s.zeilen()), "Karte 1\nSau 1\n#\nKarte 2\nSau 2\n#\nKarte 3\nSau 3");
  EXPECT_EQ(s.seite(), 3);

  // A forced break on a full page makes one break, not two.
  Textseiten t(2, kopf());
  t.zeilen(koerper(2));
  t.seitenumbruch();
  t.zeile(QStringLiteral("3"));
  EXPECT_EQ(text(t.zeilen()), "Register   Seite 1\n--\n1\n2\n#\nRegister   Seite 2\n--\n3");
}

}  // namespace
}  // namespace ebrix
