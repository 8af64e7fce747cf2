// The work plan without its window: the window-meets-period rule at both ends, the active and
// done tests, the withdrawal row, the list's date sort, the day table's columns, marks and header
// rows, the handheld lines, and the set-based form against the animal-by-animal one.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/datenbank.h"
#include "reports/arbeitsplan.h"
#include "testhilfe/herdengenerator.h"

// Lets googletest print QString values in failure messages as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {

// Prints a row as its fields joined by '|', the animal id as a number; it sits in namespace ebrix
// so googletest finds it next to Terminzeile.
void PrintTo(const Terminzeile& z, std::ostream* os) {
  const QStringList teile{z.vom, z.bis, z.termin, QString::number(z.tier), z.nummer, z.art, z.stallnr, z.gruppe};
  *os << teile.join('|').toStdString();
}

namespace {

// Fixture on a test database whose plan definitions are removed before each test, so only those
// added through plan() are evaluated.
class Arbeitsplanrechnung : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // A new database brings definitions of its own (see DefinitionsOfANewDatabase); left in place
    // they would add rows to every test.
    db().ausfuehren("delete from Arbeitsplanoptionen");
  }
  // Adds one definition: the window runs from von to bis days after the date named by bezug; the
  // four further names pick the dates the active and done tests compare, empty when a test is not
  // used.
  void plan(const QString& name, int von, int bis, const QString& bezug, const QString& aktivGross = {},
            const QString& aktivKlein = {}, const QString& erledigtGross = {}, const QString& erledigtKlein = {}) {
    db().einfuegen("Arbeitsplanoptionen", {{"Arbeitsart", name},
                                           {"Tage_von", von},
                                           {"Tage_bis", bis},
                                           {"Bezugstermin", bezug},
                                           {"Aktiv_gross", aktivGross},
                                           {"Aktiv_klein", aktivKlein},
                                           {"Erledigt_gross", erledigtGross},
                                           {"Erledigt_klein", erledigtKlein}});
  }
  // Stores a treatment of the animal whose withdrawal period ends on bis.
  void sperre(qint64 tier, const QString& bis) {
    db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", bis}, {"Kennung", tier}});
  }
  // A request with just the period and the plan names; every other option keeps its default.
  static Arbeitsplanvorgabe vorgabe(const QString& start, const QString& ende, const QStringList& plaene) {
    Arbeitsplanvorgabe v;
    v.start = start;
    v.ende = ende;
    v.plaene = plaene;
    return v;
  }
  // Both forms, which must agree; the set-based one is returned.
  QVector<Terminzeile> zeilen(const Arbeitsplanvorgabe& v) {
    // Every test thus checks the animal-by-animal form against the set-based one on the same
    // request.
    const QVector<Terminzeile> schnell = arbeitsplanzeilen(db(), v);
    EXPECT_EQ(schnell, arbeitsplanzeilenEinzeln(db(), v));
    return schnell;
  }
  // The rows of one animal number as "task vom-bis", in list order, so the order of an animal's
  // rows is checked too.
  static QStringList termine(const QVector<Terminzeile>& z, const QString& nummer) {
    QStringList t;
    for (const Terminzeile& r : z)
      if (r.nummer == nummer) t << r.termin + " " + r.vom + "-" + r.bis;
    return t;
  }
};

// With weaning on 01.06.2024 a window of von..bis days spans 01.06 plus von to 01.06 plus bis:
// EndsOnStart 10..14 gives 11.06-15.06 and touches the first day, EndsDayBeforeStart 9..13 ends on
// 14.06 and misses; BeginsOnEnd 20..25 starts on 21.06 and meets the last day, while 21..25 starts
// a day too late.
TEST_F(Arbeitsplanrechnung, WindowMeetsPeriodAtBothEnds) {
  // Reference 01.06.2024; period 15.06. to 21.06.2024.
  struct Fall {
    const char* name;
    int von, bis;
    bool zeile;
  };
  const Fall faelle[] = {
      {"EndsOnStart", 10, 14, true},        {"BeginsOnEnd", 20, 25, true},  {"EndsDayBeforeStart", 9, 13, false},
      {"BeginsDayAfterEnd", 21, 25, false}, {"CoversPeriod", 5, 30, true},  {"Inside", 15, 16, true},
      {"StartAndAfter", 14, 30, true}, {"BeforeAndEnd", 10, 20, true},
      {"FarBefore", -40, -30, false},
  };
  // All cases hang on the same weaning date, so each plan gives at most one row for S1.
  for (const Fall& f : faelle) plan(f.name, f.von, f.bis, "Letzte Absetzung");
  tier("S1", "Sau", {{"L_Absetzung", "01.06.2024"}});
  QStringList alle;
  for (const Fall& f : faelle) alle << f.name;
  const QVector<Terminzeile> z = zeilen(vorgabe("15.06.2024", "21.06.2024", alle));
  QStringList erwartet;
  for (const Fall& f : faelle)
    if (f.zeile) erwartet << f.name;
  QStringList bekommen;
  for (const Terminzeile& r : z) bekommen << r.termin;
  EXPECT_EQ(bekommen, erwartet);  // and in the order of the plan list
  EXPECT_EQ(termine(z, "S1").first(), "EndsOnStart 11.06.2024-15.06.2024");

  // A period of one day (no length stored): the start day alone.
  const QVector<Terminzeile> eintag = zeilen(vorgabe("15.06.2024", "15.06.2024", alle));
  QStringList einzeln;
  for (const Terminzeile& r : eintag) einzeln << r.termin;
  // On 15.06 alone only windows holding that day remain: Inside 15..16 becomes 16.06-17.06 and
  // drops out, while CoversPeriod runs 06.06-01.07 and stays.
  EXPECT_EQ(einzeln, (QStringList{"EndsOnStart", "CoversPeriod", "StartAndAfter", "BeforeAndEnd"}));
}

TEST_F(Arbeitsplanrechnung, ActiveAndDoneTests) {
  // Both tasks fall on 15.06.2024; "Aktiv" applies unless L_Ferkelung > L_Belegung, "Erledigt"
  // is done when L_Ferkelung < L_Belegung.
  plan("Aktiv", 14, 14, "Letzte Absetzung", "Letzte Belegung", "Letzte Ferkelung");
  // Erledigt compares the same two dates for its done test; a task found done gives no row.
  plan("Erledigt", 14, 14, "Letzte Absetzung", {}, {}, "Letzte Belegung", "Letzte Ferkelung");
  struct Fall {
    const char* nummer;
    const char* belegung;
    const char* ferkelung;
    bool aktiv, erledigtzeile;
  };
  // LargeMissing: with no service date the farrowing on 01.05 counts as later, so Aktiv does not
  // apply, and 01.05 is not below an empty date, so Erledigt is not done and keeps its row.
  const Fall faelle[] = {
      {"SameDay", "01.05.2024", "01.05.2024", true, true},  // equal: applies, and is not done
      {"SmallMissing", "01.05.2024", "", true, false},       // active; done (empty key lowest)
      {"LargeMissing", "", "01.05.2024", false, true},       // not active; never done
      {"SmallLater", "01.05.2024", "02.05.2024", false, true},
      {"SmallEarlier", "02.05.2024", "01.05.2024", true, false},
      {"BothMissing", "", "", true, true},
  };
  for (const Fall& f : faelle) {
    Felder felder{{"L_Absetzung", "01.06.2024"}};
    // A missing date is left out of the fields rather than written as an empty text.
    if (*f.belegung) felder.append(qMakePair(QString("L_Belegung"), QVariant(f.belegung)));
    if (*f.ferkelung) felder.append(qMakePair(QString("L_Ferkelung"), QVariant(f.ferkelung)));
    tier(f.nummer, "Sau", felder);
  }
  const QVector<Terminzeile> z = zeilen(vorgabe("15.06.2024", "21.06.2024", {"Aktiv", "Erledigt"}));
  for (const Fall& f : faelle) {
    QStringList erwartet;
    if (f.aktiv) erwartet << "Aktiv 15.06.2024-15.06.2024";
    if (f.erledigtzeile) erwartet << "Erledigt 15.06.2024-15.06.2024";
    EXPECT_EQ(termine(z, f.nummer), erwartet) << f.nummer;
  }
}

// Uses a fresh environment instead of the fixture so the definitions a new database brings stay in
// place.
TEST(Arbeitsplanneu, DefinitionsOfANewDatabase) {
  test::Testumgebung frisch;  // the four definitions a new database brings
  Datenbank& d = frisch.db();
  const qint64 abgesetzt = frisch.tier("Abgesetzt", "Sau", {{"L_Absetzung", "10.06.2024"}});
  frisch.tier("Belegt", "Sau", {{"L_Absetzung", "10.06.2024"}, {"L_Belegung", "12.06.2024"}});
  frisch.tier("Nie", "Sau", {{"L_Belegung", "20.02.2024"}});
  Arbeitsplanvorgabe v;
  v.start = "15.06.2024";
  v.ende = "21.06.2024";
  v.plaene = {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeitskontr."};
  const QVector<Terminzeile> z = arbeitsplanzeilen(d, v);
  ASSERT_EQ(z, arbeitsplanzeilenEinzeln(d, v));
  ASSERT_EQ(z.size(), 2);
  EXPECT_EQ(z[0].tier, abgesetzt);
  EXPECT_EQ(z[0].termin, "Belegung");  // 4 to 8 days after the weaning; not done
  EXPECT_EQ(z[0].vom, "14.06.2024");
  EXPECT_EQ(z[0].bis, "18.06.2024");
  // Service on 20.02.2024 plus 113 and 119 days (February has 29 days in 2024) gives 12.06-18.06,
  // which meets the period; Belegt's service on 12.06 puts its farrowing in October.
  EXPECT_EQ(z[1].nummer, "Nie");  // never weaned: no service row; farrowing 113..119 days after
  EXPECT_EQ(z[1].termin, "Ferkelung");
}

// Withdrawal rows come from the treatments' Wartezeit_Datum: an animal in stock whose withdrawal
// ends on or after the period start gets one row from the start to its latest end date; one ending
// the day before gets none.
TEST_F(Arbeitsplanrechnung, WithdrawalRow) {
  plan("Belegung", 4, 8, "Letzte Absetzung");
  const qint64 amStart = tier("AmStart");
  const qint64 davor = tier("Davor");
  const qint64 spaet = tier("Spaet", "Sau", {{"L_Absetzung", "10.06.2024"}});
  const qint64 zwei = tier("Zwei");
  const qint64 eber = tier("Eber1", "Eber");
  const qint64 weg = tier("Weg", "Sau", {{"Abgangsdatum", "01.06.2024"}});
  sperre(amStart, "15.06.2024");
  sperre(davor, "14.06.2024");
  sperre(spaet, "31.12.2025");
  sperre(zwei, "14.06.2024");
  // Of two withdrawals the later end, 20.06, sets the row's last day.
  sperre(zwei, "20.06.2024");
  sperre(eber, "18.06.2024");
  sperre(weg, "18.06.2024");
  // A treatment without a withdrawal date adds nothing, so Davor still gets no row.
  db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Kennung", davor}});  // no withdrawal period

  Arbeitsplanvorgabe v = vorgabe("15.06.2024", "21.06.2024", {"Belegung"});
  EXPECT_TRUE(termine(zeilen(v), "AmStart").isEmpty());  // not ticked: no withdrawal rows
  v.wartezeit = true;
  QVector<Terminzeile> z = zeilen(v);
  EXPECT_EQ(termine(z, "AmStart"), QStringList{"Fleischverkaufssperre 15.06.2024-15.06.2024"});
  EXPECT_EQ(termine(z, "Davor"), QStringList{});
  // its plan rows first, then the withdrawal row, reaching beyond the period
  EXPECT_EQ(termine(z, "Spaet"),
            (QStringList{"Belegung 14.06.2024-18.06.2024", "Fleischverkaufssperre 15.06.2024-31.12.2025"}));
  EXPECT_EQ(termine(z, "Zwei"), QStringList{"Fleischverkaufssperre 15.06.2024-20.06.2024"});
  EXPECT_EQ(termine(z, "Eber1"), QStringList{"Fleischverkaufssperre 15.06.2024-18.06.2024"});
  EXPECT_EQ(termine(z, "Weg"), QStringList{});  // departed: not in stock

  v.nurSauen = true;  // boars give no rows, not even withdrawal rows
  z = zeilen(v);
  EXPECT_EQ(termine(z, "Eber1"), QStringList{});
  EXPECT_EQ(termine(z, "AmStart").size(), 1);
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure.
TEST_F(Arbeitsplanrechnung, EmptyDepartureTextIsInStock) {
  const qint64 leer = tier("Leer");
  sperre(leer, "18.06.2024");
  // Written by SQL so the column holds an empty text; the animal still counts as in stock and gets
  // its withdrawal row.
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {leer});
  Arbeitsplanvorgabe v = vorgabe("15.06.2024", "21.06.2024", {});
  v.wartezeit = true;
  EXPECT_EQ(termine(zeilen(v), "Leer"), QStringList{"Fleischverkaufssperre 15.06.2024-18.06.2024"});
}

TEST_F(Arbeitsplanrechnung, TwoTasksUnknownPlansNullReferenceAndApostrophe) {
  plan("X", 0, 3, "Letzte Absetzung");
  plan("Y", 1, 2, "Letzte Absetzung");
  plan("Z", 0, 3, "Letzte Ferkelung");
  plan("Ohne", 0, 3, "Irgendwas");  // no known reference date: no row
  tier("A'1", "Sau", {{"L_Absetzung", "14.06.2024"}, {"Stallnr", "St'2"}, {"Gruppe", " G1 "}});
  // Weaning on 14.06: X 0..3 gives 14.06-17.06 and Y 1..2 gives 15.06-16.06, both meet the period;
  // Z has no farrowing date, Ohne no known reference and Gibtsnicht no definition, so none of them
  // gives a row.
  const QVector<Terminzeile> z = zeilen(vorgabe("15.06.2024", "21.06.2024", {"Y", "Gibtsnicht", "X", "Z", "Ohne"}));
  ASSERT_EQ(z.size(), 2);
  EXPECT_EQ(z[0].termin, "Y");  // plan-list order
  EXPECT_EQ(z[1].termin, "X");
  // An apostrophe in a stored number or pen comes out as a backtick, and the group loses its outer
  // spaces.
  EXPECT_EQ(z[0].nummer, "A`1");
  EXPECT_EQ(z[0].stallnr, "St`2");
  EXPECT_EQ(z[0].gruppe, "G1");
  EXPECT_EQ(z[0].art, "Sau");
}

TEST_F(Arbeitsplanrechnung, WindowsBeyondTheLimitsAreCut) {
  // 30000 days after 01.06.2024 is in July 2106, far after the period; Alt spans from 1887 to 2106
  // and covers it, its dates shown as they are.
  plan("Fern", 30000, 30001, "Letzte Absetzung");
  plan("Alt", -50000, 30000, "Letzte Absetzung");
  tier("S1", "Sau", {{"L_Absetzung", "01.06.2024"}});
  const QVector<Terminzeile> z = zeilen(vorgabe("15.06.2024", "21.06.2024", {"Fern", "Alt"}));
  ASSERT_EQ(z.size(), 1);  // "Fern" misses the period
  EXPECT_EQ(z[0].vom, "10.07.1887");
  EXPECT_EQ(z[0].bis, "22.07.2106");
  const QVector<Terminzeile> lang = zeilen(vorgabe("15.06.2024", "15.06.2110", {"Fern"}));
  ASSERT_EQ(lang.size(), 1);
  EXPECT_EQ(lang[0].vom, "31.12.2099");  // a first day after 2099 is shown as the last day of 2099
}

// ---------------------------------------------------------------- output

Terminzeile zeile(const QString& vom, const QString& bis, const QString& termin, const QString& nummer,
                  const QString& stallnr = {}) {
  // Builds a row for the output tests, always of art Sau; vom and bis are text in the form the
  // list shows.
  Terminzeile z;
  z.vom = vom;
  z.bis = bis;
  z.termin = termin;
  z.nummer = nummer;
  z.art = "Sau";
  z.stallnr = stallnr;
  return z;
}

// Sorting reads vom and bis as dates: 28.06 comes before 01.07 though its text sorts later, and
// for equal vom the earlier bis 03.07 comes before 05.07; equal dates fall back to the number.
TEST(Arbeitsplanausgabe, ListSortsByDatesAsDatesThenNumber) {
  Arbeitsplanvorgabe v;
  v.start = "15.06.2024";
  v.ende = "12.07.2024";
  v.felder = {true, false, true, false};
  const Liste l = arbeitsplanliste({zeile("05.07.2024", "09.07.2024", "B", "10"),
                                    zeile("28.06.2024", "02.07.2024", "A", "9"),
                                    zeile("01.07.2024", "05.07.2024", "C", "b2"),
                                    zeile("01.07.2024", "05.07.2024", "C", "B1"),
                                    zeile("01.07.2024", "03.07.2024", "D", "7", "S1")},
                                   v);
  ASSERT_EQ(l.spaltenanzahl(), 5);
  QStringList schluessel;
  for (const Listenspalte& s : l.spalten) schluessel << s.schluessel + ":" + s.titel;
  EXPECT_EQ(schluessel, (QStringList{"vom:Vom", "bis:Bis", "termin:Termin", "nummer:Nummer", "stallnr:Stallnr"}));
  EXPECT_EQ(l.spalten[0].typ, Listenspalte::Datum);
  EXPECT_EQ(l.spalten[1].typ, Listenspalte::Datum);
  QStringList reihenfolge;
  for (const QStringList& z : l.zeilen) reihenfolge << z.join(',');
  EXPECT_EQ(reihenfolge, (QStringList{"28.06.2024,02.07.2024,A,9,", "01.07.2024,03.07.2024,D,7,S1",
                                      "01.07.2024,05.07.2024,C,B1,", "01.07.2024,05.07.2024,C,b2,",
                                      "05.07.2024,09.07.2024,B,10,"}));
  // Each pocket line has five cells, each ended by a TAB, so an empty Stallnr ends the line in two
  // TABs.
  EXPECT_EQ(arbeitsplanpocket(l)[0], "28.06.2024\t02.07.2024\tA\t9\t\t");
  EXPECT_EQ(arbeitsplanpocket(l)[1], "01.07.2024\t03.07.2024\tD\t7\tS1\t");
  v.felder = {true, true, false, true};  // Stallnr unticked: an empty fifth field
  EXPECT_EQ(arbeitsplanpocket(arbeitsplanliste({zeile("01.07.2024", "03.07.2024", "D", "7", "S1")}, v)),
            QStringList{"01.07.2024\t03.07.2024\tD\t7\t\t"});
}

// A stored number, pen or task with a TAB or a line break keeps its cell in the handheld's file:
// each line holds the five cells, each ended by one TAB, and no line break.
TEST(Arbeitsplanausgabe, PocketLinesKeepTheirCellsWhateverAStoredTextHolds) {
  // TAB, CR and LF inside a cell each become one space: "7\r\n8" turns into "7  8" with two
  // spaces, and a lone TAB into a single space.
  Liste l;
  for (const char* s : {"vom", "bis", "termin", "nummer", "stallnr"}) l.spaltehinzufuegen(s, s);
  l.zeilehinzufuegen({"01.07.2024", "03.07.2024", "Imp\tfen", "7\r\n8", "S\t1"});
  l.zeilehinzufuegen({"02.07.2024", "04.07.2024", "D\n", "\t", "\r"});
  EXPECT_EQ(arbeitsplanpocket(l), (QStringList{"01.07.2024\t03.07.2024\tImp fen\t7  8\tS 1\t",
                                               "02.07.2024\t04.07.2024\tD \t \t \t"}));
}

// Art 1 gives the day table: number and pen, one column per day of the period keyed 1 to 7 and
// titled WT, then task, vom and bis.
TEST(Arbeitsplanausgabe, DayTableColumnsMarksAndHeaderRows) {
  Arbeitsplanvorgabe v;
  v.art = 1;
  v.start = "15.06.2024";  // a Saturday
  v.ende = "21.06.2024";   // "&1 Woche"
  v.felder = {true, false, true, false};
  v.sortierung = 2;
  v.marke = "##";
  v.frei = ".";
  // Marked days: Belegung to 16.06 covers Sa and So, the withdrawal to 2025 all seven days,
  // Absetzung 20.06-21.06 only Do and Fr.
  const Liste l = arbeitsplanliste({zeile("20.06.2024", "21.06.2024", "Absetzung", "2", "B"),
                                    zeile("15.06.2024", "31.12.2025", "Fleischverkaufssperre", "1", "B"),
                                    zeile("01.06.2024", "16.06.2024", "Belegung", "3", "A")},
                                   v);
  ASSERT_EQ(l.spaltenanzahl(), 12);
  QStringList schluessel, titel, ausrichtung;
  for (const Listenspalte& s : l.spalten) {
    schluessel << s.schluessel;
    titel << s.titel;
    ausrichtung << QString::number(s.ausrichtung);
  }
  EXPECT_EQ(schluessel, (QStringList{"nummer", "stallnr", "1", "2", "3", "4", "5", "6", "7", "termin", "vom", "bis"}));
  EXPECT_EQ(titel.mid(2, 7), QStringList(7, "WT"));
  EXPECT_EQ(ausrichtung.join(""), "002222222220");  // day columns, Termin and Vom centred
  EXPECT_EQ(l.spalten[10].typ, Listenspalte::Datum);
  EXPECT_EQ(l.spalten[11].typ, Listenspalte::Datum);

  ASSERT_EQ(l.zeilenanzahl(), 8);
  // Four header rows give weekday, day, month and two-digit year of each day column, followed by
  // one empty row before the animals.
  EXPECT_EQ(l.zeilen[0], (QStringList{"", "", "Sa", "So", "Mo", "Di", "Mi", "Do", "Fr"}));
  EXPECT_EQ(l.zeilen[1], (QStringList{"", "", "15", "16", "17", "18", "19", "20", "21"}));
  EXPECT_EQ(l.zeilen[2], (QStringList{"", "", "06", "06", "06", "06", "06", "06", "06"}));
  EXPECT_EQ(l.zeilen[3], (QStringList{"", "", "24", "24", "24", "24", "24", "24", "24"}));
  EXPECT_EQ(l.zeilen[4], QStringList{});
  // sorted by Stallnr, then Nummer
  EXPECT_EQ(l.zeilen[5], (QStringList{"3", "A", "##", "##", ".", ".", ".", ".", ".", "Belegung", "01.06.2024",
                                      "16.06.2024"}));
  EXPECT_EQ(l.zeilen[6], (QStringList{"1", "B", "##", "##", "##", "##", "##", "##", "##", "Fleischverkaufssperre",
                                      "15.06.2024", "31.12.2025"}));
  EXPECT_EQ(l.zeilen[7], (QStringList{"2", "B", ".", ".", ".", ".", ".", "##", "##", "Absetzung", "20.06.2024",
                                      "21.06.2024"}));

  const QStringList pocket = arbeitsplanpocket(l);
  ASSERT_EQ(pocket.size(), 8);
  // The four header rows and the empty row give lines of five empty cells each.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(pocket[i], "\t\t\t\t\t");
  EXPECT_EQ(pocket[6], "15.06.2024\t31.12.2025\tFleischverkaufssperre\t1\tB\t");
}

TEST(Arbeitsplanausgabe, DayTableAcrossNewYearAndSingleDay) {
  Arbeitsplanvorgabe v;
  v.art = 1;
  v.start = "29.12.2024";
  v.ende = "04.01.2025";
  const Liste l = arbeitsplanliste({zeile("01.01.2025", "01.01.2025", "T", "1")}, v);
  // Year and month change in the fourth day column, where 01.01.2025 is marked; with no marks set
  // a covered day shows X and the others a space.
  EXPECT_EQ(l.zeilen[3], (QStringList{"", "24", "24", "24", "25", "25", "25", "25"}));
  EXPECT_EQ(l.zeilen[2], (QStringList{"", "12", "12", "12", "01", "01", "01", "01"}));
  EXPECT_EQ(l.zeilen[5].mid(1, 7), (QStringList{" ", " ", " ", "X", " ", " ", " "}));

  v.ende = "28.12.2024";  // end before the start: still one day column
  const Liste ein = arbeitsplanliste({zeile("01.01.2025", "01.01.2025", "T", "1")}, v);
  EXPECT_EQ(ein.spaltenanzahl(), 5);
  EXPECT_EQ(ein.spalten[1].schluessel, "1");
}

TEST(Arbeitsplanausgabe, MarksAndFields) {
  struct Fall {
    const char *marke, *frei, *marke2, *frei2;
    bool gleich;
  };
  const Fall faelle[] = {{"", "", "X", " ", false},        {"  ", "-", "X", "-", false},
                         {"O", "O", "X", " ", true},       {" ", " ", "X", " ", false},
                         {"ab ", "ab ", "X", " ", true},   {"X", "x", "X", "x", false}};
  for (const Fall& f : faelle) {
    QString m = f.marke, fr = f.frei;
    // A blank mark becomes X and an empty free sign a space; if mark and free sign are then equal,
    // both return to X and space and the call returns true, so "O","O" gives true while " "," "
    // gives false.
    EXPECT_EQ(arbeitsplanmarken(&m, &fr), f.gleich) << f.marke << "|" << f.frei;
    EXPECT_EQ(m, f.marke2);
    EXPECT_EQ(fr, f.frei2);
  }
  // No field ticked gives all four; with 3 and false the flags stay as given, with 3 and true the
  // first and fourth are added.
  EXPECT_EQ(arbeitsplanfelder({false, false, false, false}, 0, false), (Arbeitsplanfelder{true, true, true, true}));
  EXPECT_EQ(arbeitsplanfelder({false, true, false, false}, 3, false), (Arbeitsplanfelder{false, true, false, false}));
  EXPECT_EQ(arbeitsplanfelder({false, true, false, false}, 3, true), (Arbeitsplanfelder{true, true, false, true}));
  // The reference name maps to its field by putting "L_" for "Letzte "; the match is
  // case-sensitive, so lower case gives no field.
  EXPECT_EQ(arbeitsplanfeldname("Letzte Trächtigkeit"), "L_Trächtigkeit");
  EXPECT_EQ(arbeitsplanfeldname("letzte belegung"), "");
  EXPECT_EQ(arbeitsplanfeldname(""), "");
}

// ---------------------------------------------------------------- the two forms on generated herds

TEST(Arbeitsplanherde, SetBasedAndAnimalByAnimalAgreeOnGeneratedHerds) {
  // Five generated herds, two of them rough, each with an extra plan Umstallen that uses the
  // active test; both forms must agree for three 28-day periods, with and without boars.
  for (const auto& [seed, rau] : {std::pair{1u, false}, {7u, false}, {23u, false}, {7u, true}, {29u, true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << (rau ? " rough" : ""));
    test::Testumgebung u;
    Herdenvorgabe h;
    h.rau = rau;
    h.sauen = 25;
    h.jahre = 2;
    h.seed = seed;
    herdeerzeugen(u.db(), h);
    u.db().einfuegen("Arbeitsplanoptionen", {{"Arbeitsart", "Umstallen"}, {"Tage_von", 100}, {"Tage_bis", 110},
                                             {"Bezugstermin", "Letzte Belegung"}, {"Aktiv_gross", "Letzte Belegung"},
                                             {"Aktiv_klein", "Letzte Ferkelung"}});
    for (const char* start : {"20.06.2025", "01.07.2025", "01.03.2025"}) {
      Arbeitsplanvorgabe v;
      v.start = start;
      v.ende = datumlesen(start).addDays(27).toString("dd.MM.yyyy");
      v.plaene = {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeitskontr.", "Umstallen"};
      v.wartezeit = true;
      for (bool nurSauen : {false, true}) {
        v.nurSauen = nurSauen;
        const QVector<Terminzeile> schnell = arbeitsplanzeilen(u.db(), v);
        EXPECT_EQ(schnell, arbeitsplanzeilenEinzeln(u.db(), v)) << seed << " " << start << " " << nurSauen;
        // The first period must give some rows, so the agreement is not only two empty lists.
        if (QString(start) == "20.06.2025") EXPECT_GT(schnell.size(), 5) << seed;
      }
    }
  }
}

}  // namespace
}  // namespace ebrix
