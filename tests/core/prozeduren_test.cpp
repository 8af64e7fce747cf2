// The shared date, number, text and folder procedures on their listed cases and their edges.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"
#include "common/deutschezahlen.h"

namespace ebrix {
namespace {

// Sets the global tagesdatum for one scope and restores the previous value in the destructor, so
// one case's "today" never leaks into the next.
struct TagesdatumSetzen {
  QString alt = tagesdatum;
  explicit TagesdatumSetzen(const QString& t) { tagesdatum = t; }
  ~TagesdatumSetzen() { tagesdatum = alt; }
};

// A test name out of a typed text: letters and digits kept, everything else spelled out.
std::string fallname(const QString& s, int nummer) {
  // gtest parameter names may hold only ASCII letters, digits and underscores. The leading "f" and
  // the case index keep names unique even for empty or alike inputs; "1,5" as case 0 gives
  // "f0_1K5".
  std::string n = "f" + std::to_string(nummer) + "_";
  for (QChar c : s) {
    // Non-ASCII letters such as "Ä" fail the < 128 test and become "X".
    if (c.isLetterOrNumber() && c.unicode() < 128) n.push_back(char(c.unicode()));
    else if (c == u'.') n += "P";
    else if (c == u',') n += "K";
    else if (c == u' ') n += "L";
    else if (c == u'-') n += "M";
    else n += "X";
  }
  return n;
}

// ---------- datumergaenzen ----------
struct Ergaenzung {
  // tages is the day taken as today, eingabe the typed text, and erwartet the completed date,
  // where an empty result means the input is rejected.
  QString tages, eingabe, erwartet;
};
// PrintTo lets gtest print a failing case readably instead of as raw bytes.
void PrintTo(const Ergaenzung& f, std::ostream* os) {
  *os << f.tages.toStdString() << " '" << f.eingabe.toStdString() << "' -> '" << f.erwartet.toStdString() << "'";
}
class DatumErgaenzen : public ::testing::TestWithParam<Ergaenzung> {};
TEST_P(DatumErgaenzen, ergaenztWieVorgesehen) {
  TagesdatumSetzen t(GetParam().tages);
  EXPECT_EQ(datumergaenzen(GetParam().eingabe), GetParam().erwartet);
}
const QString T = QStringLiteral("15.06.2005");
// With today 15.06.2005, "3" becomes day 3 of June 2005 and "45" is split into day 4, month 5.
// "31" fails because June has 30 days. Two-digit years: "01.02.29" becomes 2029 and "01.02.30"
// becomes 1930, but the six-digit "010205" takes the century of today, so 1905 when today is in
// 1999. The name lambda joins the year of today and the input, so case 1 is "f1_2005X3".
INSTANTIATE_TEST_SUITE_P(
    Faelle, DatumErgaenzen,
    ::testing::Values(
        // the listed cases
        Ergaenzung{T, "", ""}, Ergaenzung{T, "3", "03.06.2005"}, Ergaenzung{T, "12", "12.06.2005"},
        Ergaenzung{T, "31", ""}, Ergaenzung{T, "45", "04.05.2005"}, Ergaenzung{T, "99", "09.09.2005"},
        Ergaenzung{T, "00", ""}, Ergaenzung{T, "123", ""}, Ergaenzung{T, "0102", "01.02.2005"},
        Ergaenzung{T, "010205", "01.02.2005"}, Ergaenzung{T, "32.13", ""}, Ergaenzung{T, "abc", ""},
        // blanks, full dates, trailing point
        Ergaenzung{T, "   ", ""}, Ergaenzung{T, " 7 ", "07.06.2005"}, Ergaenzung{T, "15.06.2005", "15.06.2005"},
        Ergaenzung{T, "15.06.2005.", "15.06.2005"}, Ergaenzung{T, "1.2.2005", "01.02.2005"},
        Ergaenzung{T, "31.02.2005", ""}, Ergaenzung{T, "01022005", "01.02.2005"},
        Ergaenzung{T, "3.4", "03.04.2005"}, Ergaenzung{T, "3.4.", "03.04.2005"}, Ergaenzung{T, "3.", "03.06.2005"},
        Ergaenzung{T, "03.123", "03.12.2005"}, Ergaenzung{T, "12345", ""}, Ergaenzung{T, "1234567", ""},
        // two-digit years: completed forms take the century of the day, typed dates the window
        Ergaenzung{T, "1.2.05", "01.02.2005"}, Ergaenzung{T, "01.02.99", "01.02.1999"},
        Ergaenzung{T, "01.02.29", "01.02.2029"}, Ergaenzung{T, "01.02.30", "01.02.1930"},
        Ergaenzung{"15.06.1999", "010205", "01.02.1905"}, Ergaenzung{"15.06.1999", "0102", "01.02.1999"},
        // 29 February and leap years
        Ergaenzung{"01.01.2004", "2902", "29.02.2004"}, Ergaenzung{"01.01.2005", "2902", ""},
        Ergaenzung{T, "29022000", "29.02.2000"}, Ergaenzung{T, "29021900", ""},
        Ergaenzung{T, "290204", "29.02.2004"}, Ergaenzung{T, "290205", ""},
        Ergaenzung{"29.02.2004", "3", "03.02.2004"}, Ergaenzung{"29.02.2004", "30", ""},
        Ergaenzung{T, "29.2.04", "29.02.2004"}, Ergaenzung{T, "29.2.03", ""}),
    [](const auto& info) { return fallname(info.param.tages.right(4) + u'_' + info.param.eingabe, int(info.index)); });

// ---------- jahrvierstellig ----------
TEST(Jahrvierstellig, Faelle) {
  // Empty or blank input gives the current year. One or two digits below 50 go to 20xx, and 50 and
  // up to 19xx. Three digits are rejected, while four or more are kept after trimming.
  TagesdatumSetzen t(QStringLiteral("15.06.2005"));
  const std::pair<QString, QString> faelle[] = {
      {"", "2005"}, {"  ", "2005"}, {"7", "2007"}, {"49", "2049"}, {"50", "1950"}, {"00", "2000"},
      {"99", "1999"}, {"123", ""}, {"2006", "2006"}, {" 2006 ", "2006"}, {"12345", "12345"}};
  for (const auto& [ein, aus] : faelle) EXPECT_EQ(jahrvierstellig(ein), aus) << ein.toStdString();
}

// ---------- zahlwert ----------
struct Zahl {
  // The input text for zahlwert.
  QString ein;
  float wert;
  // What the text holds after the non-const overload has read it.
  QString danach;
};
void PrintTo(const Zahl& f, std::ostream* os) { *os << "'" << f.ein.toStdString() << "'"; }
// The leading number is read and the rest ignored. Only the first comma is swapped for a point
// ("1,5,3" becomes "1.5,3"). Unreadable text and the overflowing "1e999" give 0, and "2D2" reads
// as 2 times 10 squared.
const Zahl zahlfaelle[] = {Zahl{"1,5", 1.5f, "1.5"},   Zahl{"", 0.f, ""},         Zahl{"1 000", 1000.f, "1 000"},
                           Zahl{"1,5,3", 1.5f, "1.5,3"}, Zahl{"abc", 0.f, "abc"},    Zahl{"12abc", 12.f, "12abc"},
                           Zahl{"-3,25", -3.25f, "-3.25"}, Zahl{" +4", 4.f, " +4"},  Zahl{"\t1\n2", 12.f, "\t1\n2"},
                           Zahl{",5", 0.5f, ".5"},       Zahl{"1e3", 1000.f, "1e3"}, Zahl{"2D2", 200.f, "2D2"},
                           Zahl{"1.5.3", 1.5f, "1.5.3"}, Zahl{"1e", 1.f, "1e"},      Zahl{"-", 0.f, "-"},
                           Zahl{"1e999", 0.f, "1e999"},  Zahl{"0,1", 0.1f, "0.1"},   Zahl{"-,5e1", -5.f, "-.5e1"},
                           Zahl{"+2,5", 2.5f, "+2.5"}};
// Runs both overloads: the QString& one, which may rewrite its argument, and the const one, which
// must give the same value.
void zahlwertPruefen(const Zahl& fall) {
  QString text = fall.ein;
  EXPECT_FLOAT_EQ(zahlwert(text), fall.wert);
  EXPECT_EQ(text, fall.danach);
  EXPECT_FLOAT_EQ(zahlwert(fall.ein), fall.wert);  // the const form reads the same
}
class Zahlwert : public ::testing::TestWithParam<Zahl> {};
TEST_P(Zahlwert, liestDieFuehrendeZahlUndTauschtDasErsteKomma) { zahlwertPruefen(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Faelle, Zahlwert, ::testing::ValuesIn(zahlfaelle),
                         [](const auto& info) { return fallname(info.param.ein, int(info.index)); });
// The same on the farmer's desktop, where the C library reads "1.5" as 1.
class ZahlwertDeutsch : public test::MitDeutschenZahlen<::testing::TestWithParam<Zahl>> {};
TEST_P(ZahlwertDeutsch, liestDieFuehrendeZahlUndTauschtDasErsteKomma) { zahlwertPruefen(GetParam()); }
// The name lambda matches the one above, so each case carries the same name in both suites.
INSTANTIATE_TEST_SUITE_P(Faelle, ZahlwertDeutsch, ::testing::ValuesIn(zahlfaelle),
                         [](const auto& info) { return fallname(info.param.ein, int(info.index)); });

// ---------- zahlformat ----------
struct Format {
  QString ein;
  // The number of digits after the comma.
  int stellen;
  // aus is the formatted result and danach the input text after the call.
  QString aus, danach;
};
void PrintTo(const Format& f, std::ostream* os) { *os << "'" << f.ein.toStdString() << "' " << f.stellen; }
class Zahlformat : public ::testing::TestWithParam<Format> {};
TEST_P(Zahlformat, formatiertMitKommaUndRundetHalbWegVonNull) {
  QString wert = GetParam().ein;
  EXPECT_EQ(zahlformat(wert, GetParam().stellen), GetParam().aus);
  EXPECT_EQ(wert, GetParam().danach);
}
// Rounding is half away from zero on the decimal text: "1,005" gives "1,01", "0,5" with no digits
// gives "1" and "-0,5" gives "-1". "-0,001" rounds to "0,00" without a sign. Malformed numbers
// such as "1,2,3" format as zero and leave "0" in the text, and a point input such as "1.5" is
// rewritten as "1,5".
INSTANTIATE_TEST_SUITE_P(
    Faelle, Zahlformat,
    ::testing::Values(Format{"1.5", 2, "1,50", "1,5"}, Format{"", 2, "0,00", "0"}, Format{"abc", 0, "0", "0"},
                      Format{"1.234", 2, "1,23", "1,234"}, Format{"1,235", 2, "1,24", "1,235"},
                      Format{"1,005", 2, "1,01", "1,005"}, Format{"2,675", 2, "2,68", "2,675"},
                      Format{"-1,005", 2, "-1,01", "-1,005"}, Format{"0,5", 0, "1", "0,5"},
                      Format{"-0,5", 0, "-1", "-0,5"}, Format{"2,5", 0, "3", "2,5"}, Format{"-2,5", 0, "-3", "-2,5"},
                      Format{"9,995", 2, "10,00", "9,995"}, Format{"1234567", 2, "1234567,00", "1234567"},
                      Format{"-0,001", 2, "0,00", "-0,001"}, Format{"12", 0, "12", "12"},
                      Format{"1,2,3", 2, "0,00", "0"}, Format{"1.2.3", 2, "0,00", "0"}, Format{",5", 1, "0,5", ",5"},
                      Format{" 3,14159 ", 3, "3,142", " 3,14159 "}, Format{"7", 3, "7,000", "7"}),
    [](const auto& info) { return fallname(info.param.ein + QString::number(info.param.stellen), int(info.index)); });

TEST(Zahlformat, ZahlenRundenWieIhrTextUndLassenDenKonstantenTextStehen) {
  // 1.005 has no exact binary value and lies just below it, yet the double overload still rounds
  // it up like the text "1,005".
  EXPECT_EQ(zahlformat(1.005, 2), "1,01");
  EXPECT_EQ(zahlformat(-2.5, 0), "-3");
  EXPECT_EQ(zahlformat(0.0, 2), "0,00");
  EXPECT_EQ(zahlformat(1e15, 1), "1000000000000000,0");
  const QString fest = QStringLiteral("1.5");
  // The const overload formats the same but leaves its argument untouched.
  EXPECT_EQ(zahlformat(fest, 1), "1,5");
  EXPECT_EQ(fest, "1.5");
}

// ---------- zahlsql ----------
TEST(Zahlsql, PunktUndZweiStellen) {
  // SQL numbers use a point and exactly two digits, rounded half away from zero: 0.125 gives
  // "0.13" and -0.125 gives "-0.13".
  const std::pair<float, QString> faelle[] = {{12.5f, "12.50"}, {-0.3f, "-0.30"}, {0.f, "0.00"},  {1.005f, "1.01"},
                                              {0.125f, "0.13"}, {-0.125f, "-0.13"}, {1e6f, "1000000.00"}, {0.1f, "0.10"}};
  for (const auto& [ein, aus] : faelle) EXPECT_EQ(zahlsql(ein), aus) << ein;
}

// ---------- sqltext ----------
TEST(Sqltext, TrimmtUndErsetztApostrophe) {
  // Spaces at both ends are trimmed and each apostrophe becomes a backtick. Null and null-string
  // variants give "", numbers use a decimal comma, and dates come out as dd.MM.yyyy.
  EXPECT_EQ(sqltext(QStringLiteral("  O'Brien's Sau  ")), "O`Brien`s Sau");
  EXPECT_EQ(sqltext(QVariant()), "");
  EXPECT_EQ(sqltext(QVariant(QMetaType(QMetaType::QString))), "");
  EXPECT_EQ(sqltext(42), "42");
  EXPECT_EQ(sqltext(1.5), "1,5");
  EXPECT_EQ(sqltext(QStringLiteral("Ä-4711 ß")), "Ä-4711 ß");
  EXPECT_EQ(sqltext(QStringLiteral("\tTab ")), "\tTab");  // only blanks are trimmed
  EXPECT_EQ(sqltext(QDate(2006, 3, 5)), "05.03.2006");
}

// ---------- datumsortierbar, datumsql, datumkurz ----------
TEST(Datumsortierbar, SchluesselUndUmschreibenAchtstelliger) {
  // The key is yyyyMMdd. The non-const overload rewrites a two-digit year in place, with 06 giving
  // 2006 and 45 giving 1945.
  QString d = QStringLiteral("05.03.2006");
  EXPECT_EQ(datumsortierbar(d), "20060305");
  QString kurz = QStringLiteral("05.03.06");
  EXPECT_EQ(datumsortierbar(kurz), "20060305");
  EXPECT_EQ(kurz, "05.03.2006");
  QString alt = QStringLiteral("05.03.45");
  EXPECT_EQ(datumsortierbar(alt), "19450305");
  QString leer;
  EXPECT_EQ(datumsortierbar(leer), "");
  // An empty date gives the empty key, which sorts before every real date.
  EXPECT_LT(datumsortierbar(QString()), datumsortierbar(QStringLiteral("01.01.1900")));
  EXPECT_EQ(datumsortierbar(QStringLiteral("29.02.2004")), "20040229");
  // The const overload builds the same key without changing its argument.
  const QString fest = QStringLiteral("05.03.06");
  EXPECT_EQ(datumsortierbar(fest), "20060305");
  EXPECT_EQ(fest, "05.03.06");
  // sorting by the key sorts by date
  EXPECT_LT(datumsortierbar(QStringLiteral("31.12.2005")), datumsortierbar(QStringLiteral("01.01.2006")));
}

TEST(Datumsql, MonatVorTag) {
  QString d = QStringLiteral("05.03.2006");
  // The day and month swap places inside # marks, and a short date is rewritten in place first.
  EXPECT_EQ(datumsql(d), "#03/05/2006#");
  QString kurz = QStringLiteral("5.3.06");
  EXPECT_EQ(datumsql(kurz), "#03/05/2006#");
  EXPECT_EQ(kurz, "05.03.2006");
  EXPECT_EQ(datumsql(QStringLiteral("29.02.2004")), "#02/29/2004#");
  // An empty date keeps only the separators.
  EXPECT_EQ(datumsql(QString()), "#//#");
}

TEST(Datumkurz, AchtZeichen) {
  // The short form is always eight characters, and an invalid or empty date gives eight blanks so
  // that columns stay aligned.
  EXPECT_EQ(datumkurz(QStringLiteral("05.03.2006")), "05.03.06");
  EXPECT_EQ(datumkurz(QStringLiteral("29.02.2004")), "29.02.04");
  EXPECT_EQ(datumkurz(QStringLiteral("29.02.2005")), "        ");
  EXPECT_EQ(datumkurz(QString()), "        ");
}

TEST(Datumlesen, PlattformregelnMitJahrhundertfenster) {
  // Two-digit years up to 29 go to 20xx and from 30 to 19xx. ".", "/" and "-" are each accepted as
  // separators, but never mixed in one date. A three-digit year or a missing year is rejected, and
  // the leap rule makes 2100 a common year but 2400 a leap year.
  EXPECT_EQ(datumlesen("1.2.29"), QDate(2029, 2, 1));
  EXPECT_EQ(datumlesen("1.2.30"), QDate(1930, 2, 1));
  EXPECT_EQ(datumlesen("1/2/2005"), QDate(2005, 2, 1));
  EXPECT_EQ(datumlesen("1-2-5"), QDate(2005, 2, 1));
  EXPECT_FALSE(istdatum("1.2/2005"));
  EXPECT_FALSE(istdatum("1.2.123"));
  EXPECT_FALSE(istdatum("1.2"));
  EXPECT_FALSE(istdatum("29.02.2100"));
  EXPECT_TRUE(istdatum("29.02.2400"));
}

// ---------- text columns ----------
TEST(Textspalten, BreiteGenau) {
  // The result always has exactly the given width: the text is trimmed, padded on the side away
  // from its alignment and cut from the right, and a width of zero or less gives "".
  EXPECT_EQ(textrechtsbuendig(QStringLiteral("  abc  "), 5), "  abc");
  EXPECT_EQ(textlinksbuendig(QStringLiteral("abcdef"), 3), "abc");
  EXPECT_EQ(textlinksbuendig(QStringLiteral(" ab "), 4), "ab  ");
  EXPECT_EQ(textrechtsbuendig(QStringLiteral("abcdef"), 3), "abc");
  EXPECT_EQ(textrechtsbuendig(QString(), 3), "   ");
  // Width counts characters, so each umlaut counts once.
  EXPECT_EQ(textlinksbuendig(QStringLiteral("Äöü"), 5), "Äöü  ");
  EXPECT_EQ(textlinksbuendig(QStringLiteral("x"), 0), "");
  EXPECT_EQ(textrechtsbuendig(QStringLiteral("x"), -2), "");
}

// ---------- key filters ----------
TEST(Tastenfilter, GanzzahlUndDezimalzahl) {
  // A filter returns the code when it lets the key through and 0 when it drops it. Codes 44 to 46
  // pass only the decimal filter.
  for (int k : {8, 9, 10, 13, 42, 48, 53, 57}) {
    EXPECT_EQ(tasteganzzahl(k), k) << k;
    EXPECT_EQ(tastedezimalzahl(k), k) << k;
  }
  for (int k : {44, 45, 46}) {
    EXPECT_EQ(tasteganzzahl(k), 0) << k;
    EXPECT_EQ(tastedezimalzahl(k), k) << k;
  }
  for (int k : {0, 32, 43, 47, 58, 65, 97, 228}) {
    EXPECT_EQ(tasteganzzahl(k), 0) << k;
    EXPECT_EQ(tastedezimalzahl(k), 0) << k;
  }
}

// ---------- stepping the main list ----------
TEST(Listezeilewechseln, UmlaufInBeideRichtungen) {
  struct Fall {
    int aktuelle, anzahl, richtung, erwartet;
  };
  // Direction 1 steps forward and 0 steps back, both wrapping around (5 of 5 forward gives 1). Any
  // other direction keeps the row, an empty list gives 0, and row 0 goes to the first row forward
  // or the last row back.
  const Fall faelle[] = {{5, 5, 1, 1}, {1, 5, 0, 5}, {3, 5, 1, 4}, {3, 5, 0, 2}, {3, 5, 2, 3},
                         {1, 1, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 0}, {0, 4, 1, 1}, {0, 4, 0, 4}};
  for (const Fall& f : faelle)
    EXPECT_EQ(zeilewechseln(f.aktuelle, f.anzahl, f.richtung), f.erwartet)
        << f.aktuelle << "/" << f.anzahl << " r" << f.richtung;

  int zeile = 4;
  // The callbacks give the current row, the row count and a setter. Row 4 of 4 wraps forward to 1
  // and then back to 4.
  hauptlisteRegistrieren({[&] { return zeile; }, [] { return 4; }, [&](int z) { zeile = z; }});
  listezeilewechseln(1);
  EXPECT_EQ(zeile, 1);
  listezeilewechseln(0);
  EXPECT_EQ(zeile, 4);
  // An empty registration clears the callbacks, so later steps do nothing.
  hauptlisteRegistrieren({});
  listezeilewechseln(0);  // no list registered: nothing happens
  EXPECT_EQ(zeile, 4);
}

// ---------- delete confirmation ----------
TEST(Loeschenbestaetigen, FragtNurWennEingestellt) {
  // The setting at index 55 decides whether loeschenbestaetigen asks; its old value is put back at
  // the end.
  const int alt = einstellungszahl[55];
  {
    Skriptdialoge s;
    einstellungszahl[55] = 0;
    EXPECT_TRUE(loeschenbestaetigen());
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    einstellungszahl[55] = 1;
    const QString frage = QStringLiteral("Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?");
    // Two answers to the same question are queued, so the first call confirms and the second
    // refuses.
    s.frage(frage, true).frage(frage, false);
    EXPECT_TRUE(loeschenbestaetigen());
    EXPECT_FALSE(loeschenbestaetigen());
    EXPECT_EQ(s.bericht(), "");
  }
  einstellungszahl[55] = alt;
}

// ---------- folders ----------
TEST(Datenordner, WahlNachArgumentUmgebungUndHeim) {
  // A --datenordner argument wins in either its split or its = form; otherwise the second value is
  // used. A trailing slash is added once, a bare flag with an empty second value falls back to the
  // home folder, and a relative path becomes absolute.
  EXPECT_EQ(datenordnerbestimmen({"ebrix2", "--datenordner", "/tmp/a"}, "/tmp/b"), "/tmp/a/");
  EXPECT_EQ(datenordnerbestimmen({"ebrix2", "--datenordner=/tmp/a/"}, "/tmp/b"), "/tmp/a/");
  EXPECT_EQ(datenordnerbestimmen({"ebrix2"}, "/tmp/b"), "/tmp/b/");
  EXPECT_EQ(datenordnerbestimmen({"ebrix2", "--datenordner"}, ""), QDir::homePath() + "/Daten/Tesselhof_EBRIX2/");
  EXPECT_TRUE(datenordnerbestimmen({"x"}, "relativ").endsWith("/relativ/"));
  EXPECT_TRUE(QDir::isAbsolutePath(datenordnerbestimmen({"x"}, "relativ")));
}

TEST(Datenordner, ErsteAnlageKopiertNurDieDatendateien) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString prog = tmp.path() + "/prog/";
  QDir().mkpath(prog);
  auto schreiben = [](const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
  };
  // The program folder gets every delivered data file plus program and build files, and only the
  // data files may reach the new folder.
  const QStringList daten = ausgelieferteDatendateien();
  for (const QString& n : daten) schreiben(prog + n, "daten " + n.toUtf8());
  for (const char* n : {"ebrix2", "EBRIX2.EXE", "libebrix_core.a", "CMakeCache.txt", "test_core"})
    schreiben(prog + n, "programm");

  // These globals and the environment variable are changed below and restored at the end.
  const QString altProg = programmordner, altDaten = datenordner;
  const QByteArray altUmgebung = qgetenv("EBRIX2_DATENORDNER");
  programmordner = prog;
  const QString ziel = tmp.path() + "/home/Daten/Tesselhof_EBRIX2";
  qputenv("EBRIX2_DATENORDNER", ziel.toUtf8());

  EXPECT_TRUE(ordnervorhanden(prog));
  EXPECT_FALSE(ordnervorhanden(ziel));
  // The target named by the environment variable does not exist yet, so datenordnersetzen creates
  // it and copies the data files into it.
  EXPECT_TRUE(datenordnersetzen());
  EXPECT_EQ(datenordner, ziel + "/");
  EXPECT_TRUE(ordnervorhanden(ziel));
  QStringList da = QDir(ziel).entryList(QDir::Files | QDir::Hidden | QDir::System);
  da.sort();
  QStringList erwartet = daten;
  erwartet.sort();
  EXPECT_EQ(da, erwartet);
  // No sibling path ending in ".neu" is left after the setup.
  EXPECT_FALSE(QFileInfo::exists(ziel + ".neu"));

  // later runs copy nothing and keep what the user changed
  for (const QString& n : daten) schreiben(ziel + "/" + n, "geaendert");
  QFile::remove(ziel + "/weg.txt");
  // The folder now exists, so a second run copies nothing and the changed contents survive.
  EXPECT_TRUE(datenordnersetzen());
  for (const QString& n : daten) {
    QFile f(ziel + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "geaendert");
  }

  programmordner = altProg;
  datenordner = altDaten;
  if (altUmgebung.isNull()) qunsetenv("EBRIX2_DATENORDNER");
  else qputenv("EBRIX2_DATENORDNER", altUmgebung);
}

TEST(Datenordner, NichtAnlegbarMeldetFehler) {
  QTemporaryDir tmp;
  const QString datei = tmp.path() + "/datei";
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString altDaten = datenordner;
  const QByteArray altUmgebung = qgetenv("EBRIX2_DATENORDNER");
  qputenv("EBRIX2_DATENORDNER", (datei + "/unter").toUtf8());  // a file stands where a folder must be
  // The folder cannot be created below a file, so datenordnersetzen reports false.
  EXPECT_FALSE(datenordnersetzen());
  datenordner = altDaten;
  if (altUmgebung.isNull()) qunsetenv("EBRIX2_DATENORDNER");
  else qputenv("EBRIX2_DATENORDNER", altUmgebung);
}

}  // namespace
}  // namespace ebrix
