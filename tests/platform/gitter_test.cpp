/*
 * Exercises the Gitter grid widget. It covers filling rows from TAB-separated text, finding cells
 * by key, caption or number, and the 1-based current row with its marks. It also covers stable
 * multi-key sorting, literal search, binding to a database query with deletes and edits written
 * back, the hand-off list file, paged HTML export, stored column widths and the sizing of row
 * headers. Unbound grids are filled through spaltehinzufuegen and zeilehinzufuegen. Bound grids
 * get their rows through datensatzquelle from the GebundenesGitter fixture's fresh in-memory
 * Datenbank, or from an Abfrage. Rows and columns count from 1 throughout, while the view's model
 * counts from 0.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPointer>

#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/zahltext.h"
#include "platform/textdatei.h"
#include "common/deutschezahlen.h"
#include "common/speichergrenze.h"

using namespace ebrix;

namespace {

// The open in-place editor of a grid (closed editors are deleted first).
QLineEdit* editor(Gitter& g) {
  // A committed editor is only scheduled for deletion, so deferred deletes are flushed first;
  // findChild then returns the editor that is open now, or null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The in-place editor is a QLineEdit child of the view's viewport, so the search starts there.
  return g.ansicht()->viewport()->findChild<QLineEdit*>();
}

// Column texts of one column, top to bottom.
QStringList spalte(const Gitter& g, const QString& schluessel) {
  QStringList l;
  // Walks rows 1 to zeilenanzahl; a key that names no column yields empty strings from zellentext.
  for (int r = 1; r <= g.zeilenanzahl(); ++r) l << g.zellentext(r, schluessel);
  return l;
}

QString dateitext(const QString& pfad) {
  QFile f(pfad);
  // A file that cannot be opened reads as empty text, so any contains check on it fails.
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Pages are decoded as UTF-8, so the ä in the footer text must come back intact for the checks
  // on it to pass.
  return QString::fromUtf8(f.readAll());
}

}  // namespace

// ------------------------------------------------------------------ columns and rows

TEST(Gitter, RowsComeFromTabTextAndCellsAreFoundByKeyCaptionOrNumber) {
  Gitter g;
  // spaltehinzufuegen returns the new column's 1-based number.
  EXPECT_EQ(g.spaltehinzufuegen("Nummer", "Sau-Nr."), 1);
  EXPECT_EQ(g.spaltehinzufuegen("Datum", "Datum", Gitter::Links, Gitter::Datum), 2);
  g.zeilehinzufuegen("12\t01.02.2024\t");          // a TAB after the last cell adds no cell
  g.zeilehinzufuegen("13\t\tüber\tfünf");            // cells beyond the columns are kept
  g.zeilehinzufuegen("erste", 1);                   // inserted as row 1
  // An empty text still adds a row, one that holds no cells.
  g.zeilehinzufuegen("");
  ASSERT_EQ(g.zeilenanzahl(), 4);
  // Key lookup is case-blind, so "nummer" finds the column keyed "Nummer"; the empty row yields an
  // empty cell.
  EXPECT_EQ(spalte(g, "nummer"), QStringList({"erste", "12", "13", ""}));
  EXPECT_EQ(g.zellentext(2, "SAU-NR."), "12");  // caption, case-blind
  EXPECT_EQ(g.zellentext(2, 2), "01.02.2024");
  // zeilenzellen returns only the cells the row holds. The trailing TAB in "12\t01.02.2024\t" adds
  // none, so the row has two cells.
  EXPECT_EQ(g.zeilenzellen(2), QStringList({"12", "01.02.2024"}));
  EXPECT_EQ(g.zeilenzellen(3), QStringList({"13", "", "über", "fünf"}));
  EXPECT_EQ(g.zellentext(3, 4), "fünf");
  EXPECT_EQ(g.zellentext(3, "gibtsnicht"), "");
  // Row 0 and a row past the end both give empty text instead of failing.
  EXPECT_EQ(g.zellentext(0, 1), "");
  EXPECT_EQ(g.zellentext(5, 1), "");
  EXPECT_TRUE(g.spaltenobjekt(2).datum());
  // There is no column 3, yet spaltenobjekt still returns an object, and that object reports
  // itself invalid.
  EXPECT_FALSE(g.spaltenobjekt(3).gueltig());

  // With true, gitterleeren removes the columns as well as the rows; the false form used elsewhere
  // keeps the columns.
  g.gitterleeren(true);
  EXPECT_EQ(g.zeilenanzahl(), 0);
  EXPECT_EQ(g.spaltenanzahl(), 0);
  g.zeilehinzufuegen("a\tb");  // rows without columns keep their cells
  EXPECT_EQ(g.zellentext(1, 2), "b");
}

// Rows added while drawing is held count in zeilenanzahl at once. After the hold ends, the view's
// model has all 50, and grid row 50 sits at model index 49.
TEST(Gitter, RowsAddedUnderTheDrawingHoldAppearWhenItEnds) {
  Gitter g;
  g.spaltehinzufuegen("A", "A");
  g.zeichnensperren(true);
  for (int i = 0; i < 50; ++i) g.zeilehinzufuegen(QString::number(i));
  EXPECT_EQ(g.zeilenanzahl(), 50);
  g.zeichnensperren(false);
  EXPECT_EQ(g.ansicht()->model()->rowCount(), 50);
  EXPECT_EQ(g.ansicht()->model()->data(g.ansicht()->model()->index(49, 0)).toString(), "49");
}

// ------------------------------------------------------------------ current row and marks

TEST(Gitter, CurrentRowCountsFromOneAndReportsEachChange) {
  Gitter g;
  g.spaltehinzufuegen("A", "A");
  for (int i = 1; i <= 5; ++i) g.zeilehinzufuegen(QString::number(i));
  // The spy records each zeilegewechselt with the new row as its first argument.
  QSignalSpy spy(&g, &Gitter::zeilegewechselt);
  EXPECT_EQ(g.aktuellezeile(), 0);  // a fill sets none
  g.aktuellezeile(3);
  EXPECT_EQ(g.aktuellezeile(), 3);
  g.aktuellezeile(3);  // no change, no event
  // A negative row clears the current row, which then reads as 0.
  g.aktuellezeile(-1);
  EXPECT_EQ(g.aktuellezeile(), 0);
  g.aktuellezeile(9);  // beyond the rows: none
  EXPECT_EQ(g.aktuellezeile(), 0);
  // Only two changes reach the signal, to 3 and to 0. Setting 3 again emits nothing, and neither
  // does the out-of-range 9, which leaves the row at 0.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy[0][0].toInt(), 3);
  EXPECT_EQ(spy[1][0].toInt(), 0);
}

TEST(Gitter, TheMarkFollowsTheCurrentRowUntilSeveralRowsAreMarked) {
  Gitter g;
  g.allowmultiselect(true);
  g.spaltehinzufuegen("A", "A");
  for (int i = 1; i <= 6; ++i) g.zeilehinzufuegen(QString::number(i));
  g.aktuellezeile(2);
  EXPECT_EQ(g.markiertanzahl(), 1);
  EXPECT_TRUE(g.zeilemarkiert(2));
  g.aktuellezeile(3);  // stepping with one mark: the shown row is the marked one
  EXPECT_FALSE(g.zeilemarkiert(2));
  EXPECT_TRUE(g.zeilemarkiert(3));

  g.zeilemarkiert(5, true);
  g.zeilemarkiert(1, true);
  EXPECT_EQ(g.markiertanzahl(), 3);
  g.aktuellezeile(4);  // several marks: stepping leaves them
  EXPECT_EQ(g.markiertanzahl(), 3);
  EXPECT_FALSE(g.zeilemarkiert(4));
  // markiertezeile counts its index from 0, in row order.
  EXPECT_EQ(g.markiertezeile(0), 1);
  EXPECT_EQ(g.markiertezeile(1), 3);
  EXPECT_EQ(g.markiertezeile(2), 5);
  // An index past the last mark gives row 0.
  EXPECT_EQ(g.markiertezeile(3), 0);
  // Unmarking row 3 shifts the later marks down by one index, so row 5 moves from index 2 to index
  // 1.
  g.zeilemarkiert(3, false);
  EXPECT_EQ(g.markiertezeile(1), 5);
  EXPECT_EQ(g.markiertanzahl(), 2);

  g.gitterleeren(false);  // a refill starts without marks
  EXPECT_EQ(g.markiertanzahl(), 0);
  EXPECT_EQ(g.spaltenanzahl(), 1);
}

TEST(Gitter, MouseAndKeyboardMarkRowsAndRaiseTheirEvents) {
  Gitter g;
  g.allowmultiselect(true);
  g.resize(400, 300);
  g.show();
  g.spaltehinzufuegen("A", "A");
  for (int i = 1; i <= 6; ++i) g.zeilehinzufuegen(QString::number(i));
  QTableView* v = g.ansicht();
  // Grid rows are 1-based and model rows 0-based, hence zeile - 1. Each click lands on the centre
  // of that row's first cell.
  auto mitte = [&](int zeile) { return v->visualRect(v->model()->index(zeile - 1, 0)).center(); };
  QSignalSpy maus(&g, &Gitter::mausereignis);
  QSignalSpy doppel(&g, &Gitter::doppelklick);

  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, mitte(2));
  // Ctrl adds row 4 to the mark on row 2 and makes row 4 current.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, mitte(4));
  EXPECT_EQ(g.aktuellezeile(), 4);
  EXPECT_EQ(g.markiertanzahl(), 2);
  // Shift extends from the current row 4 to row 6 and replaces the earlier selection, so row 2
  // loses its mark and the count is 3.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, mitte(6));
  EXPECT_EQ(g.markiertanzahl(), 3);  // 4 to 6
  EXPECT_TRUE(g.zeilemarkiert(5));
  QTest::mouseClick(v->viewport(), Qt::RightButton, {}, mitte(5));  // on a marked row: marks stay
  EXPECT_EQ(g.markiertanzahl(), 3);
  // Each of the four clicks fired mausereignis once. The fourth, the right click, carries 2, which
  // is the value of Qt::RightButton.
  ASSERT_EQ(maus.count(), 4);
  EXPECT_EQ(maus[3][0].toInt(), 2);

  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, mitte(1));
  EXPECT_EQ(g.markiertanzahl(), 1);
  // Down from row 1 moves the current row and its single mark together.
  QTest::keyClick(v, Qt::Key_Down);
  EXPECT_EQ(g.aktuellezeile(), 2);
  EXPECT_TRUE(g.zeilemarkiert(2));
  EXPECT_FALSE(g.zeilemarkiert(1));

  QSignalSpy kontext(&g, &Gitter::kontextereignis);
  // The context event goes straight to the viewport at the centre of row 2, and kontextereignis
  // reports that row.
  QContextMenuEvent menue(QContextMenuEvent::Mouse, mitte(2), v->viewport()->mapToGlobal(mitte(2)));
  QCoreApplication::sendEvent(v->viewport(), &menue);
  ASSERT_EQ(kontext.count(), 1);
  EXPECT_EQ(kontext[0][0].toInt(), 2);

  QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, mitte(3));
  // Return on the current row also counts as a double click, so there are two in all; the first
  // came from the mouse on row 3.
  QTest::keyClick(v, Qt::Key_Return);
  ASSERT_EQ(doppel.count(), 2);
  EXPECT_EQ(doppel[0][0].toInt(), 3);
}

// A window with a grid between two buttons, shown and active as on a desktop: the focus reaches
// the list by Tab, and nothing is marked until the user moves; Tab leaves the list again.
TEST(Gitter, FirstFocusMarksNothingAndTabLeavesTheList) {
  QWidget fenster;
  auto* vorher = new QPushButton("vorher", &fenster);
  auto* g = new Gitter(&fenster);
  auto* nachher = new QPushButton("nachher", &fenster);
  auto* lage = new QVBoxLayout(&fenster);
  lage->addWidget(vorher);
  lage->addWidget(g);
  lage->addWidget(nachher);
  g->allowmultiselect(true);
  g->allowedit(true);  // typing edits a cell; Tab still leaves
  g->spaltehinzufuegen("A", "A");
  g->spaltehinzufuegen("B", "B");
  for (int i = 1; i <= 4; ++i) g->zeilehinzufuegen(QString("%1\tx").arg(i));
  fenster.resize(400, 300);
  fenster.show();
  // Key clicks only move the focus within the active window, so the window is made active first.
  QApplication::setActiveWindow(&fenster);
  vorher->setFocus(Qt::OtherFocusReason);
  QSignalSpy gewechselt(g, &Gitter::zeilegewechselt);
  QSignalSpy marken(g, &Gitter::markierunggeaendert);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), g->ansicht());
  // Focus that arrives by Tab neither marks a row nor sets a current one, and it emits neither
  // signal.
  EXPECT_EQ(g->markiertanzahl(), 0);
  EXPECT_EQ(g->aktuellezeile(), 0);
  EXPECT_EQ(gewechselt.count(), 0);
  EXPECT_EQ(marken.count(), 0);

  QTest::keyClick(g->ansicht(), Qt::Key_Tab);  // not into the next cell: out of the list
  EXPECT_EQ(QApplication::focusWidget(), nachher);
  // Shift+Backtab from the next button comes back into the view, still with nothing marked.
  QTest::keyClick(nachher, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), g->ansicht());
  EXPECT_EQ(g->markiertanzahl(), 0);

  // The user's own moves mark: the first arrow takes the first row, Shift extends, Ctrl+Space toggles.
  QTest::keyClick(g->ansicht(), Qt::Key_Down);
  EXPECT_EQ(g->aktuellezeile(), 1);
  EXPECT_TRUE(g->zeilemarkiert(1));
  QTest::keyClick(g->ansicht(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g->markiertanzahl(), 2);
  // Ctrl+Down moves the current row to 3 without marking it. Ctrl+Space then toggles row 3 into
  // the marks, giving rows 1, 2 and 3.
  QTest::keyClick(g->ansicht(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(g->ansicht(), Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(g->aktuellezeile(), 3);
  EXPECT_EQ(g->markiertanzahl(), 3);
  QTest::keyClick(g->ansicht(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), nachher);
  QTest::keyClick(nachher, Qt::Key_Backtab, Qt::ShiftModifier);  // coming back keeps row and marks
  EXPECT_EQ(g->aktuellezeile(), 3);
  EXPECT_EQ(g->markiertanzahl(), 3);

  // A refill leaves no row current: the next focus again marks nothing.
  g->gitterleeren(false);
  for (int i = 1; i <= 4; ++i) g->zeilehinzufuegen(QString("%1\tx").arg(i));
  // The focus is put on the next button so that Backtab enters the refilled grid afresh.
  nachher->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(nachher, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), g->ansicht());
  EXPECT_EQ(g->markiertanzahl(), 0);
  EXPECT_EQ(g->aktuellezeile(), 0);

  // A click still marks the row under the mouse alone.
  QTableView* v = g->ansicht();
  // Model row 2 is grid row 3.
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(2, 0)).center());
  EXPECT_EQ(g->aktuellezeile(), 3);
  EXPECT_EQ(g->markiertanzahl(), 1);
}

// ------------------------------------------------------------------ sorting

TEST(Gitter, SortsDatesByDateAndNumbersByValue) {
  Gitter g;
  g.spaltehinzufuegen("Datum", "Datum", Gitter::Links, Gitter::Datum);
  g.spaltehinzufuegen("Betrag", "Betrag", Gitter::Rechts, Gitter::Zahl);
  g.spaltehinzufuegen("Name", "Name");
  g.zeilehinzufuegen("05.01.2024\t1.250,00\tanton");
  g.zeilehinzufuegen("31.12.2023\t250,5\tÄrger");
  g.zeilehinzufuegen("\t-3\tZeus");
  g.zeilehinzufuegen("01.02.2023\t\tapfel");
  g.zeilehinzufuegen("1.2.2024\t12\tOma");

  // The second argument is the sort state as sortierzustand reports it: 1 ascending, 2 descending.
  // The return value says whether the column exists.
  ASSERT_TRUE(g.spaltesortieren(1, 1));
  // The empty date comes first when ascending. "1.2.2024" is read as a date after 05.01.2024, so
  // the order goes by date value and not by text.
  EXPECT_EQ(spalte(g, "Datum"), QStringList({"", "01.02.2023", "31.12.2023", "05.01.2024", "1.2.2024"}));
  EXPECT_EQ(g.sortierzustand(1), 1);
  ASSERT_TRUE(g.spaltesortieren(2, 2));
  // Descending by value: "1.250,00" reads as 1250 with a thousands dot and a decimal comma, so it
  // ranks above 250,5. The empty cell ranks lowest and ends up last.
  EXPECT_EQ(spalte(g, "Betrag"), QStringList({"1.250,00", "250,5", "12", "-3", ""}));
  // Sorting another column resets the earlier column's state to 0.
  EXPECT_EQ(g.sortierzustand(1), 0);
  EXPECT_EQ(g.sortierzustand(2), 2);
  ASSERT_TRUE(g.spaltesortieren(3, 1));  // case-blind, umlauts beside their letter
  EXPECT_EQ(spalte(g, "Name"), QStringList({"anton", "apfel", "Ärger", "Oma", "Zeus"}));
  // State 0 is accepted and clears the column's sort state.
  EXPECT_TRUE(g.spaltesortieren(3, 0));
  EXPECT_EQ(g.sortierzustand(3), 0);
  // There is no column 4, so the call returns false.
  EXPECT_FALSE(g.spaltesortieren(4, 1));
}

TEST(Gitter, SortIsStableOverSeveralKeysAndKeepsCurrentRowAndMarks) {
  Gitter g;
  g.allowmultiselect(true);
  g.spaltehinzufuegen("Datum", "Datum", Gitter::Links, Gitter::Datum);
  g.spaltehinzufuegen("Nummer", "Nummer");
  g.spaltehinzufuegen("Folge", "Folge");
  g.zeilehinzufuegen("02.01.2024\tB\t1");
  g.zeilehinzufuegen("01.01.2024\tB\t2");
  g.zeilehinzufuegen("02.01.2024\tA\t3");
  g.zeilehinzufuegen("01.01.2024\tB\t4");
  g.zeilehinzufuegen("02.01.2024\tA\t5");
  g.aktuellezeile(4);        // row "4"
  g.zeilemarkiert(1, true);  // row "1"

  // The keys are separated by commas and matched case-blind. Sorting by date, then Nummer, gives
  // 01.01 B (Folge 2, 4), then 02.01 A (3, 5), then 02.01 B (1); ties keep their order of
  // insertion.
  ASSERT_TRUE(g.spaltesortieren("datum, nummer"));
  EXPECT_EQ(spalte(g, "Folge"), QStringList({"2", "4", "3", "5", "1"}));
  // The current row follows its row "4", which is now at position 2.
  EXPECT_EQ(g.zellentext(g.aktuellezeile(), "Folge"), "4");
  EXPECT_EQ(g.markiertanzahl(), 2);
  // Both marks moved with their rows, the current row's own and row "1". markiertezeile lists them
  // by position, so "4" (position 2) comes before "1" (position 5).
  EXPECT_EQ(g.zellentext(g.markiertezeile(0), "Folge"), "4");
  EXPECT_EQ(g.zellentext(g.markiertezeile(1), "Folge"), "1");

  // Descending keeps equal rows in their present order too.
  ASSERT_TRUE(g.spaltesortieren(1, 2));
  // Descending by date alone keeps the 02.01 rows in their present order 3, 5, 1, followed by the
  // 01.01 rows 2, 4.
  EXPECT_EQ(spalte(g, "Folge"), QStringList({"3", "5", "1", "2", "4"}));
}

// ------------------------------------------------------------------ search

struct Suchfall {
  const char* name;
  const char* spalte;
  const char* wert;
  Gitter::Suchart art;
  int zeile;  // expected current row, 0 = not found
};

// gtest prints a case by its name in failure messages.
void PrintTo(const Suchfall& f, std::ostream* os) { *os << f.name; }

class GitterSuche : public ::testing::TestWithParam<Suchfall> {};

TEST_P(GitterSuche, MatchesTypedTextLiterally) {
  const Suchfall& f = GetParam();
  Gitter g;
  g.spaltehinzufuegen("Nummer", "Nummer");
  g.spaltehinzufuegen("ID", "ID", Gitter::Rechts, Gitter::Zahl);
  // The values contain *, %, _ and ?, so each can be checked as a literal character and not as a
  // wildcard; ID 17 sits in row 7.
  for (const char* z : {"123\t1", "12*\t2", "1%5\t3", "1_5\t4", "Ärger\t5", "a?b\t6", "105\t17"})
    g.zeilehinzufuegen(QString::fromUtf8(z));
  // The search starts from row 7, so a failed search can be seen to leave the current row where it
  // was.
  g.aktuellezeile(7);
  const bool gefunden = g.zeilesuchen(f.spalte, QString::fromUtf8(f.wert), f.art);
  EXPECT_EQ(gefunden, f.zeile != 0);
  EXPECT_EQ(g.aktuellezeile(), f.zeile ? f.zeile : 7);  // not found: the row stays
}

// Each case is named after its name field. In the ID cases, "17,0" finds the 17 because a Zahl
// column compares by value.
INSTANTIATE_TEST_SUITE_P(
    Faelle, GitterSuche,
    ::testing::Values(Suchfall{"Prefix", "Nummer", "12", Gitter::Beginnt, 1},
                      Suchfall{"StarIsNoWildcard", "Nummer", "12*", Gitter::Gleich, 2},
                      Suchfall{"StarPrefixIsLiteral", "Nummer", "1*", Gitter::Beginnt, 0},
                      Suchfall{"PercentIsLiteral", "Nummer", "1%", Gitter::Beginnt, 3},
                      Suchfall{"PercentMatchesNothingElse", "Nummer", "%", Gitter::Beginnt, 0},
                      Suchfall{"UnderscoreIsLiteral", "Nummer", "1_5", Gitter::Gleich, 4},
                      Suchfall{"UnderscoreNotAnyChar", "Nummer", "1_3", Gitter::Gleich, 0},
                      Suchfall{"QuestionMarkIsLiteral", "Nummer", "a?", Gitter::Beginnt, 6},
                      Suchfall{"EqualIsNotPrefix", "Nummer", "12", Gitter::Gleich, 0},
                      Suchfall{"CaseBlindWithUmlauts", "nummer", "äRGER", Gitter::Gleich, 5},
                      Suchfall{"NumberByValue", "ID", "17,0", Gitter::Gleich, 7},
                      Suchfall{"NumberKey", "ID", "4", Gitter::Gleich, 4},
                      Suchfall{"UnknownColumn", "Gibtsnicht", "1", Gitter::Gleich, 0}),
    [](const ::testing::TestParamInfo<Suchfall>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ binding to a table

namespace {
struct GebundenesGitter : ::testing::Test {
  Datenbank db;
  void SetUp() override {
    // ":memory:" opens a fresh database for each test, so every test starts with the same three
    // medication rows and three groups.
    db.oeffnen(":memory:");
    // jetddl takes these column types: TEXT with a width, SINGLE, DATETIME and COUNTER. The
    // COUNTER field gives each record the key that zeilenschluessel reports.
    db.jetddl("create table Medikamente(Medikament TEXT (20), Menge SINGLE, Datum DATETIME, ID COUNTER)");
    db.jetddl("create table Stammdaten_Gruppe(Inhalt TEXT (5))");
    db.einfuegen("Medikamente", {{"Medikament", "Baytril"}, {"Menge", 2.5}, {"Datum", "03.04.2024"}});
    db.einfuegen("Medikamente", {{"Medikament", "Amoxi"}, {"Menge", 10}, {"Datum", "01.04.2024"}});
    // The third record has no date, so its Datum cell shows empty.
    db.einfuegen("Medikamente", {{"Medikament", "Cobactan"}, {"Menge", 1.25}});
    for (const char* g : {"Jung", "Alt", "Mitte"}) db.ausfuehren("insert into Stammdaten_Gruppe values (?)", {g});
  }
  // The table name is pasted into the SQL text; it is only ever given a literal name here.
  int anzahl(const QString& tabelle) { return db.wert("select count(*) from " + tabelle).toInt(); }
};
}  // namespace

// A file written by another tool holds a single 14.37 as 14.369999885559082 and an amount as
// 111.1499999: a list shows the shortest decimal its field holds (a single to 7 significant
// digits, a currency to 4 decimals), with no trailing zeros; other numbers as before.
TEST_F(GebundenesGitter, StoredSinglesAndCurrenciesShowWithoutFloatingPointNoise) {
  // SINGLE and CURRENCY set the display precision of Gewicht and Preis, while the LONG field
  // Anzahl shows as it is.
  db.jetddl("create table Waren(Gewicht SINGLE, Preis CURRENCY, Anzahl LONG, ID COUNTER)");
  db.ausfuehren("insert into Waren (Gewicht, Preis, Anzahl) values (14.369999885559082, 111.1499999, 3)");
  db.ausfuehren("insert into Waren (Gewicht, Preis, Anzahl) values (1.4600000381469727, 14.370000000000001, 4)");
  db.ausfuehren("insert into Waren (Gewicht, Preis, Anzahl) values (12.0, 0.12345, 5)");
  db.ausfuehren("insert into Waren (Gewicht, Preis, Anzahl) values (28471.5, -2.5, 6)");
  // Money with two decimals, as the program shows it everywhere.
  const QStringList gewicht{"14,37", "1,46", "12", "28471,5"}, preis{"111,15", "14,37", "0,12", "-2,50"};
  Gitter gebunden;
  // Bound to a table, the grid takes its field types from that table.
  gebunden.datensatzquelle(db, "Waren", "select Gewicht, Preis, Anzahl from Waren order by ID");
  EXPECT_EQ(spalte(gebunden, "Gewicht"), gewicht);
  EXPECT_EQ(spalte(gebunden, "Preis"), preis);
  Gitter abfrage;
  // The same values read through an Abfrage still carry the field types of the plain columns, but
  // the computed Rechnung column has none.
  Abfrage a = db.abfrage("select Gewicht, Preis, Anzahl, Preis * 1 as Rechnung from Waren order by ID");
  abfrage.datensatzquelle(a);
  EXPECT_EQ(spalte(abfrage, "Gewicht"), gewicht);
  EXPECT_EQ(spalte(abfrage, "Preis"), preis);
  EXPECT_EQ(spalte(abfrage, "Anzahl"), QStringList({"3", "4", "5", "6"}));
  EXPECT_EQ(abfrage.zellentext(1, "Rechnung"), "111,1499999");  // a computed number is no field
}

// One table of value, field type and expected text, so that the same check can run under both C
// library locales.
void feldzahltextePruefen() {
  const struct {
    double wert;
    Feldtyp typ;
    const char* text;
  } faelle[] = {{14.369999885559082, Feldtyp::Single, "14,37"},
                {1234567.89, Feldtyp::Single, "1234568"},
                {0.000123456789, Feldtyp::Single, "0,0001234568"},
                {-0.5, Feldtyp::Single, "-0,5"},
                {112.5, Feldtyp::Single, "112,5"},
                {1e20, Feldtyp::Single, "100000000000000000000"},
                {111.1499999, Feldtyp::Currency, "111,15"},
                {0.00004, Feldtyp::Currency, "0,00"},
                {-0.00004, Feldtyp::Currency, "0,00"},
                {99899990.01, Feldtyp::Currency, "99899990,01"},
                {3 * 32.45, Feldtyp::Currency, "97,35"},  // 97.35000000000001
                {111.00009999, Feldtyp::Currency, "111,00"},
                {35.3, Feldtyp::Currency, "35,30"},
                {1125.995, Feldtyp::Currency, "1126,00"},
                {-2.005, Feldtyp::Currency, "-2,01"},
                {0.1 + 0.2, Feldtyp::Long, "0,30000000000000004"}};
  // A Single keeps 7 significant digits, so 1234567.89 gives 1234568. A Currency 1125.995, stored
  // just below that value, still gives 1126,00, -2.005 gives -2,01, and -0.00004 gives 0,00
  // without a minus sign. A Long keeps the full shortest text 0,30000000000000004.
  for (const auto& f : faelle) EXPECT_EQ(feldzahltext(f.wert, f.typ), QString::fromLatin1(f.text)) << f.text;
}

TEST(Feldzahltext, ShortestDecimalOfTheFieldsPrecision) { feldzahltextePruefen(); }

// On the farmer's desktop, where the C library writes and reads a decimal comma, the same texts.
class FeldzahltextGerman : public test::MitDeutschenZahlen<> {};
// The fixture runs the same table while the C library writes a decimal comma; getting equal texts
// shows that feldzahltext does not depend on the locale.
TEST_F(FeldzahltextGerman, SameTextsWhateverTheCLibrarysLocale) { feldzahltextePruefen(); }

TEST_F(GebundenesGitter, ShowsFieldsAsTypedColumnsAndKeepsEachRowsKey) {
  Gitter g;
  // The ? placeholder takes the 1 from the list, so Menge > 1 keeps all three records (2.5, 10 and
  // 1.25).
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente where Menge > ? order by Medikament", {1});
  // select * yields four columns, ID among them.
  ASSERT_EQ(g.spaltenanzahl(), 4);
  EXPECT_EQ(g.spaltenobjekt(1).schluessel(), "Medikament");
  // typ returns an int, so the enum value is cast before comparing.
  EXPECT_EQ(g.spaltenobjekt(2).typ(), int(Gitter::Zahl));
  EXPECT_EQ(g.spaltenobjekt(3).typ(), int(Gitter::Datum));
  EXPECT_EQ(spalte(g, "Medikament"), QStringList({"Amoxi", "Baytril", "Cobactan"}));
  // Numbers show with a decimal comma and without trailing zeros.
  EXPECT_EQ(spalte(g, "Menge"), QStringList({"10", "2,5", "1,25"}));
  EXPECT_EQ(spalte(g, "Datum"), QStringList({"01.04.2024", "03.04.2024", ""}));
  g.spaltesortieren(2, 1);
  EXPECT_EQ(g.zellentext(1, "Medikament"), "Cobactan");
  // After the ascending sort by Menge, the record with 1.25, inserted third, is row 1 and still
  // carries its key 3.
  EXPECT_EQ(g.zeilenschluessel(1), 3);  // the key goes with its row
}

TEST_F(GebundenesGitter, DeletingARowDeletesItsRecordEvenWithoutAnIdColumn) {
  Gitter g;
  // The query selects no ID column, yet the deletion still has to find the row's record.
  g.datensatzquelle(db, "Medikamente", "select Medikament, Menge from Medikamente order by Medikament");
  g.aktuellezeile(2);  // Baytril
  ASSERT_TRUE(g.zeileloeschen(2));
  EXPECT_EQ(anzahl("Medikamente"), 2);
  EXPECT_EQ(db.wert("select count(*) from Medikamente where Medikament = 'Baytril'").toInt(), 0);
  EXPECT_EQ(spalte(g, "Medikament"), QStringList({"Amoxi", "Cobactan"}));
  EXPECT_EQ(g.aktuellezeile(), 2);  // the row after it is current now
  // The row that became current is also marked.
  EXPECT_TRUE(g.zeilemarkiert(2));

  Gitter h;  // a table with no key of its own
  h.datensatzquelle(db, "Stammdaten_Gruppe", "select * from Stammdaten_Gruppe order by Inhalt");
  ASSERT_TRUE(h.zeileloeschen(1));  // Alt
  // Only the row ordered first by Inhalt was deleted; the other two records remain.
  EXPECT_EQ(db.wert("select group_concat(Inhalt) from (select Inhalt from Stammdaten_Gruppe order by Inhalt)")
                .toString(),
            "Jung,Mitte");

  Gitter u;  // an unbound grid deletes only its row
  u.spaltehinzufuegen("ID", "ID");
  u.zeilehinzufuegen("1");
  ASSERT_TRUE(u.zeileloeschen(1));
  EXPECT_EQ(anzahl("Medikamente"), 2);
  EXPECT_EQ(u.zeilenanzahl(), 0);
  // With no row left, the current row is 0.
  EXPECT_EQ(u.aktuellezeile(), 0);
}

TEST_F(GebundenesGitter, AReadOnlyListChangesNoRecordAndTakesRowsOutOnlyFromTheView) {
  Gitter g;  // as the main list: bound, neither Del nor typing allowed
  g.show();
  g.allowdelete(false);
  g.allowedit(false);
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente order by Medikament");
  g.aktuellezeile(2);  // Baytril
  // With deleting and editing off, neither Delete, a typed X nor F2 changes a record or opens an
  // editor.
  QTest::keyClick(g.ansicht(), Qt::Key_Delete);
  QTest::keyClick(g.ansicht(), Qt::Key_X);
  QTest::keyClick(g.ansicht(), Qt::Key_F2);
  EXPECT_EQ(editor(g), nullptr);
  EXPECT_EQ(g.zeilenanzahl(), 3);
  EXPECT_EQ(db.wert("select group_concat(Medikament) from (select Medikament from Medikamente order by Medikament)")
                .toString(),
            "Amoxi,Baytril,Cobactan");

  // The window deleted the record its own way: the grid only takes the row away.
  g.zeileentfernen(2);
  EXPECT_EQ(anzahl("Medikamente"), 3);
  EXPECT_EQ(spalte(g, "Medikament"), QStringList({"Amoxi", "Cobactan"}));
  EXPECT_EQ(g.aktuellezeile(), 2);  // the row after it is current now, as after zeileloeschen
  EXPECT_TRUE(g.zeilemarkiert(2));
}

TEST_F(GebundenesGitter, RefusesAQueryItCannotBindAndKeepsRowsAfterTheQueryEnds) {
  Gitter g;
  // Both a distinct select and a table that does not exist throw DatenbankFehler.
  EXPECT_THROW(g.datensatzquelle(db, "Medikamente", "select distinct Medikament from Medikamente"), DatenbankFehler);
  EXPECT_THROW(g.datensatzquelle(db, "Gibtsnicht", "select * from Gibtsnicht"), DatenbankFehler);
  {
    // The grouped query is handed over as an Abfrage, and the Abfrage's lifetime ends with this
    // block.
    Abfrage a = db.abfrage("select Medikament, sum(Menge) as Summe from Medikamente group by Medikament");
    g.datensatzquelle(a);
  }
  // A grid filled from an Abfrage is not bound. Its rows outlive the query, and the summed column
  // is typed as a number.
  EXPECT_FALSE(g.gebunden());
  EXPECT_EQ(g.zeilenanzahl(), 3);
  EXPECT_EQ(g.spaltenobjekt(2).typ(), int(Gitter::Zahl));
  // Row 0 is refused.
  EXPECT_FALSE(g.zeileloeschen(0));
}

// The query a list is bound to, read by hand: a plain select in any spelling binds, anything else is
// refused (a programmer's fault). Under memory shortage a pattern engine said "no match" for a sound
// query, and the farmer read this programmer's text over an empty list.
TEST_F(GebundenesGitter, APlainSelectBindsInAnySpellingAndNothingElse) {
  db.jetddl("create table Waren(distinctiv TEXT (5), Anzahl LONG, ID COUNTER)");
  db.einfuegen("Waren", {{"distinctiv", "ja"}, {"Anzahl", 3}});
  const struct {
    const char* name;
    QString sql;
    bool bindet;
  } faelle[] = {
      {"klein", "select Anzahl from Waren", true},
      {"gross", "SELECT Anzahl FROM Waren", true},
      {"Leerraum davor und Tab", " \n\tSelect\tAnzahl from Waren", true},
      {"Feld, das mit distinct beginnt", "select distinctiv from Waren", true},
      {"distinct", "select distinct Anzahl from Waren", false},
      {"DISTINCT vor Zeilenende", "select DISTINCT\nAnzahl from Waren", false},
      {"ohne Leerraum", "select*from Waren", false},
      {"nur select", "select", false},
      {"anderes", "with w as (select 1) select Anzahl from Waren", false},
      {"leer", "", false},
  };
  // "distinctiv" binds because it is only a field name that begins with distinct. "select*from"
  // fails because select must be followed by white space, and the with-query and the empty text
  // fail too.
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Gitter g;
    QString meldung;
    try {
      // A refusal leaves its message in meldung; a binding that works leaves meldung empty.
      g.datensatzquelle(db, "Waren", f.sql);
    } catch (const DatenbankFehler& e) {
      meldung = e.meldung;
    }
    if (f.bindet) {
      EXPECT_EQ(meldung, "");
      EXPECT_EQ(g.zeilenanzahl(), 1);
    } else {
      // The refusal message ends with the query text exactly as it was given.
      EXPECT_EQ(meldung, "Die Liste kann nur an eine einfache Abfrage gebunden werden: " + f.sql);
    }
  }
}

// The table's fields cannot be read for lack of memory: the list says that memory ran out, never that
// its table does not exist.
TEST_F(GebundenesGitter, ShortOfMemoryTheTableIsNeverCalledMissing) {
  Gitter g;
  QString meldung;
  int code = 0;
  {
    test::Speichergrenze grenze;
    // The memory limit of 0 applies only inside this block, for as long as grenze lives.
    test::speichergrenzeSetzen(0);
    try {
      g.datensatzquelle(db, "Stammdaten_Gruppe", "select * from Stammdaten_Gruppe order by Inhalt");
    } catch (const DatenbankFehler& e) {
      meldung = e.meldung;
      code = e.sqlitecode;
    }
  }
  // Code 7 is SQLite's SQLITE_NOMEM. Extended result codes keep the primary code in the low 8
  // bits, hence the mask on sqlitecode below.
  EXPECT_EQ(meldung.toStdString(), "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  EXPECT_EQ(code & 0xff, SQLITE_NOMEM);
  // Outside the block, the same call binds as normal.
  g.datensatzquelle(db, "Stammdaten_Gruppe", "select * from Stammdaten_Gruppe order by Inhalt");
  EXPECT_EQ(g.zeilenanzahl(), 3);
}

TEST_F(GebundenesGitter, DelKeyDeletesAfterTheCheckAgrees) {
  Gitter g;
  g.show();
  g.allowdelete(true);
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente order by ID");
  bool antwort = false;
  // The callback decides each Delete, and while it answers false the record stays.
  g.loeschbestaetigungSetzen([&] { return antwort; });
  g.aktuellezeile(1);
  QTest::keyClick(g.ansicht(), Qt::Key_Delete);
  EXPECT_EQ(anzahl("Medikamente"), 3);
  antwort = true;
  QTest::keyClick(g.ansicht(), Qt::Key_Delete);
  EXPECT_EQ(anzahl("Medikamente"), 2);
  // Row 1 in ID order is gone, so the record inserted second now fills row 1.
  EXPECT_EQ(g.zellentext(1, "Medikament"), "Amoxi");
}

TEST_F(GebundenesGitter, InPlaceEditAndNewRowReachTheTable) {
  Gitter g;
  g.resize(300, 200);
  g.show();
  g.datensatzquelle(db, "Stammdaten_Gruppe", "select * from Stammdaten_Gruppe order by Inhalt");

  // zeileneuanlegen adds a new row and opens an editor on it at once.
  g.zeileneuanlegen();
  ASSERT_NE(editor(g), nullptr);
  // The field is declared TEXT (5), so the editor takes at most 5 characters.
  EXPECT_EQ(editor(g)->maxLength(), 5);  // cut to the field's width
  editor(g)->setText("Sauen");
  // Return commits the edit: the record is inserted, and the new row gets a nonzero key.
  QTest::keyClick(editor(g), Qt::Key_Return);
  EXPECT_EQ(db.wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'Sauen'").toInt(), 1);
  EXPECT_EQ(g.zeilenanzahl(), 4);
  EXPECT_NE(g.zeilenschluessel(4), 0);

  g.zeileneuanlegen();  // left empty: neither a row nor a record
  ASSERT_NE(editor(g), nullptr);
  // Tab out of a new row that was left empty discards it.
  QTest::keyClick(editor(g), Qt::Key_Tab);
  EXPECT_EQ(g.zeilenanzahl(), 4);
  EXPECT_EQ(anzahl("Stammdaten_Gruppe"), 4);

  g.zellebearbeiten(1, 1);  // Alt
  ASSERT_NE(editor(g), nullptr);
  editor(g)->setText("Greis");
  // Tab also commits the edit, and the commit updates the existing record.
  QTest::keyClick(editor(g), Qt::Key_Tab);
  EXPECT_EQ(g.zellentext(1, 1), "Greis");
  EXPECT_EQ(db.wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'Alt'").toInt(), 0);
  EXPECT_EQ(db.wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'Greis'").toInt(), 1);
}

TEST_F(GebundenesGitter, AnEditTheTableRefusesIsShownAndNotKept) {
  Skriptdialoge s;
  // The scripted answerer expects exactly this message when "viel" is refused.
  s.meldung("\"viel\" ist keine Zahl für das Feld \"Menge\".");
  Gitter g;
  g.show();
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente order by ID");
  g.zellebearbeiten(1, 2);
  auto* e = editor(g);
  ASSERT_NE(e, nullptr);
  e->setText("viel");
  QTest::keyClick(e, Qt::Key_Return);
  // After the refusal, both the cell and the record still hold 2.5.
  EXPECT_EQ(g.zellentext(1, "Menge"), "2,5");
  EXPECT_DOUBLE_EQ(db.wert("select Menge from Medikamente where ID = 1").toDouble(), 2.5);
  g.zellebearbeiten(1, 2);
  e = editor(g);
  ASSERT_NE(e, nullptr);
  // The text "7,75" with a decimal comma is stored as 7.75.
  e->setText("7,75");
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(db.wert("select Menge from Medikamente where ID = 1").toDouble(), 7.75);
  // An empty bericht means the scripted message matched what was shown, with no other dialog.
  EXPECT_EQ(s.bericht(), "");
}

// ------------------------------------------------------------------ hand-off file

TEST(Gitter, SavedListLoadsBackWithColumnsAndEveryCell) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("gridli.txt");
  Gitter g;
  g.spaltehinzufuegen("Nummer", "Sau-Nr.");
  g.spaltehinzufuegen("Datum", "Ferkelung am", Gitter::Zentriert, Gitter::Datum);
  g.spaltehinzufuegen("Preis", "Preis €", Gitter::Rechts, Gitter::Zahl);
  // Widths are in twips; the resize check further down reports 50 pixels as 750.
  g.spaltenobjekt(3).breite(1500);
  g.zeilehinzufuegen("Ä-4711 ß\t01.02.2024\t12,50");
  g.zeilehinzufuegen("\t\t");          // two empty cells (the last TAB ends the row)
  g.zeilehinzufuegen(".");             // a section row
  g.zeilehinzufuegen("a\\b\t\tc\td");  // backslash, a cell beyond the columns
  g.zeilehinzufuegen("");              // a row without cells
  ASSERT_TRUE(g.listespeichern(pfad));

  // Windows-1252 with CR LF.
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray roh = f.readAll();
  // In Windows-1252, Ä, ß and € are one byte each. The absence of \xC3, the first UTF-8 byte of
  // both Ä and ß, shows that no UTF-8 got in.
  EXPECT_TRUE(roh.contains("\xC4-4711 \xDF"));
  EXPECT_TRUE(roh.contains("Preis \x80"));
  EXPECT_TRUE(roh.contains("\r\n"));
  EXPECT_FALSE(roh.contains("\xC3"));

  Gitter h;
  // The row already in h is replaced by the load.
  h.zeilehinzufuegen("alt");
  ASSERT_TRUE(h.listeladen(pfad));
  ASSERT_EQ(h.spaltenanzahl(), 3);
  ASSERT_EQ(h.zeilenanzahl(), 5);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(h.spaltenobjekt(c).schluessel(), g.spaltenobjekt(c).schluessel());
    EXPECT_EQ(h.spaltenobjekt(c).titel(), g.spaltenobjekt(c).titel());
    EXPECT_EQ(h.spaltenobjekt(c).ausrichtung(), g.spaltenobjekt(c).ausrichtung());
    EXPECT_EQ(h.spaltenobjekt(c).typ(), g.spaltenobjekt(c).typ());
  }
  // The width set on column 3 survives the round trip.
  EXPECT_EQ(h.spaltenobjekt(3).breite(), 1500);
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(h.zeilenzellen(r), g.zeilenzellen(r)) << r;
  // The "\t\t" row comes back as two empty cells, and the empty row comes back with none.
  EXPECT_EQ(h.zeilenzellen(2), QStringList({"", ""}));
  EXPECT_TRUE(h.zeilenzellen(5).isEmpty());
}

TEST_F(GebundenesGitter, DatabaseTextsWithTabsLineBreaksAndForeignLettersSurviveTheHandOff) {
  // The text holds a newline, a TAB and characters outside Windows-1252, none of which
  // TAB-separated lines in that code page could carry raw.
  db.einfuegen("Medikamente", {{"Medikament", "Zeile1\nZ2\tł→"}});
  Gitter g;
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente order by ID");
  QTemporaryDir dir;
  ASSERT_TRUE(g.listespeichern(dir.filePath("gridli.txt")));
  Gitter h;
  ASSERT_TRUE(h.listeladen(dir.filePath("gridli.txt")));
  // The text comes back intact as row 4, after the fixture's three records.
  EXPECT_EQ(h.zellentext(4, "Medikament"), "Zeile1\nZ2\tł→");
  EXPECT_EQ(h.zellentext(1, "Datum"), "03.04.2024");
  EXPECT_FALSE(h.gebunden());
}

// Rows of a query's store and rows of their own go into the file as the grid's list value would.
TEST_F(GebundenesGitter, HandOffFileOfStoredAndOwnRowsHasTheBytesOfTheListValue) {
  db.einfuegen("Medikamente", {{"Medikament", "Zeile1\nZ2\tł→ \\"}});
  Gitter g;
  g.datensatzquelle(db, "Medikamente", "select * from Medikamente order by ID");
  g.zeilehinzufuegen("eigene\tZeile\t€");
  g.zeilehinzufuegen("");
  QTemporaryDir dir;
  ASSERT_TRUE(g.listespeichern(dir.filePath("gitter.txt")));
  // listeSchreiben writes the list value directly, so equal bytes show that both paths produce one
  // format.
  ASSERT_TRUE(listeSchreiben(g.liste(), dir.filePath("wert.txt")));
  QFile a(dir.filePath("gitter.txt")), b(dir.filePath("wert.txt"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  const QByteArray bytes = a.readAll();
  EXPECT_EQ(bytes, b.readAll());
  EXPECT_TRUE(bytes.contains("Zeile1\\nZ2\\t\\u0142\\u2192 \\\\"));
  Gitter h;
  ASSERT_TRUE(h.listeladen(dir.filePath("gitter.txt")));
  EXPECT_EQ(h.liste().zeilen, g.liste().zeilen);
}

TEST(Gitter, AFileThatIsNoSavedListLeavesAnEmptyGrid) {
  QTemporaryDir dir;
  Gitter g;
  g.spaltehinzufuegen("A", "A");
  g.zeilehinzufuegen("x");
  // Loading a missing file returns false and still clears the old rows.
  EXPECT_FALSE(g.listeladen(dir.filePath("fehlt.txt")));
  EXPECT_EQ(g.zeilenanzahl(), 0);
  // The header announces 2 rows but the file gives only one, so the load fails and leaves neither
  // columns nor rows.
  ASSERT_TRUE(textdateiSchreiben(dir.filePath("kaputt.txt"), {"EBRIX-GITTER\t1", "SPALTEN\t1", "A\tA\t0\t0\t0",
                                                             "ZEILEN\t2", "Z\tx"}));
  g.zeilehinzufuegen("x");
  EXPECT_FALSE(g.listeladen(dir.filePath("kaputt.txt")));
  EXPECT_EQ(g.zeilenanzahl(), 0);
  EXPECT_EQ(g.spaltenanzahl(), 0);
}

// ------------------------------------------------------------------ HTML

TEST(Gitter, HtmlEscapesEveryTextAndPagesWithFooters) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("report.htm");
  // A page 4 left over from an earlier export, which the next save must remove.
  ASSERT_TRUE(textdateiSchreiben(dir.filePath("report-4.htm"), {"alt"}));
  Gitter g;
  g.spaltehinzufuegen("N", "<b>Nr</b>");
  g.spaltehinzufuegen("W", "Wert", Gitter::Rechts, Gitter::Zahl);
  for (int i = 1; i <= 5; ++i) g.zeilehinzufuegen(QString("<script>%1&\"'\t%1").arg(i));
  g.drucktitel("Bericht <Stall & Co>");
  // At 2 rows per page, the 5 rows fill report.htm, report-2.htm and report-3.htm.
  g.zeilenjeseite(2);
  g.seitenzahlen(true);
  // The handler writes a footer only on the last page, and that text gets escaped as well.
  QObject::connect(&g, &Gitter::fusszeileanzahl, [](int seite, int seiten, int anzahl, QString* text) {
    if (seite == seiten) *text = QString("Anzahl Datensätze:  %1 <&>").arg(anzahl);
  });
  ASSERT_TRUE(g.htmlspeichern(pfad));

  const QString s1 = dateitext(pfad);
  const QString s2 = dateitext(dir.filePath("report-2.htm"));
  const QString s3 = dateitext(dir.filePath("report-3.htm"));
  EXPECT_FALSE(QFile::exists(dir.filePath("report-4.htm")));  // a stale page goes
  EXPECT_TRUE(s1.contains("<title>Bericht &lt;Stall &amp; Co&gt;</title>"));
  EXPECT_TRUE(s1.contains("&lt;b&gt;Nr&lt;/b&gt;"));
  // The TAB splits each row into two cells. The first cell is escaped, quotes included, and the
  // Zahl column is right-aligned through class r.
  EXPECT_TRUE(s1.contains("<td>&lt;script&gt;1&amp;&quot;&#39;</td>"));
  EXPECT_TRUE(s1.contains("<td class=\"r\">1</td>"));
  EXPECT_FALSE(s1.contains("<script>"));
  EXPECT_TRUE(s1.contains("&lt;script&gt;2"));
  EXPECT_FALSE(s1.contains("&lt;script&gt;3"));
  EXPECT_TRUE(s2.contains("&lt;script&gt;4"));
  EXPECT_TRUE(s3.contains("&lt;script&gt;5"));
  EXPECT_TRUE(s1.contains("Seite 1 von 3"));
  EXPECT_TRUE(s3.contains("Seite 3 von 3"));
  EXPECT_FALSE(s1.contains("Anzahl Datensätze"));
  EXPECT_TRUE(s3.contains("Anzahl Datensätze:  5 &lt;&amp;&gt;"));
  // Page 2 links on to page 3 and back to page 1, which is named report.htm.
  EXPECT_TRUE(s2.contains("href=\"report-3.htm\""));
  EXPECT_TRUE(s2.contains("href=\"report.htm\""));

  // One page: no page footer unless a handler gives one.
  g.zeilenjeseite(0);
  ASSERT_TRUE(g.htmlspeichern(pfad));
  EXPECT_FALSE(dateitext(pfad).contains("Seite 1"));
  EXPECT_FALSE(QFile::exists(dir.filePath("report-2.htm")));
  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(g.htmlspeichern(dir.filePath("fehlt/report.htm")));
}

// ------------------------------------------------------------------ width store

TEST(Gitter, ColumnWidthsComeBackPerApplicationWordAndSection) {
  QTemporaryDir dir;
  // Widths go to Spaltenbreiten.ini in this folder; the folder is reset at the end so that other
  // tests do not share it.
  Gitter::speicherordnerSetzen(dir.path());
  auto neu = [](Gitter& g) {
    g.spaltehinzufuegen("Art", "Art");
    g.spaltehinzufuegen("Nummer", "Nummer");
  };
  Gitter g;
  neu(g);
  g.spaltenobjekt(1).breite(1200);
  g.spaltenobjekt(2).breite(3000);
  ASSERT_TRUE(g.spaltenbreitenspeichern("EBRIX", "datali", "ColWidths"));
  g.spaltenobjekt(2).breite(600);
  // Without a section argument, the entry is found under ColWidths when it is loaded below, and
  // "Ebrix" is kept apart from "EBRIX" even though only the case differs.
  ASSERT_TRUE(g.spaltenbreitenspeichern("Ebrix", "datali"));

  Gitter h;
  neu(h);
  ASSERT_TRUE(h.spaltenbreitenladen("EBRIX", "datali", "ColWidths"));
  EXPECT_EQ(h.spaltenobjekt(1).breite(), 1200);
  EXPECT_EQ(h.spaltenobjekt(2).breite(), 3000);
  ASSERT_TRUE(h.spaltenbreitenladen("Ebrix", "datali", "ColWidths"));
  EXPECT_EQ(h.spaltenobjekt(2).breite(), 600);
  // An unknown word finds no widths and returns false.
  EXPECT_FALSE(h.spaltenbreitenladen("EBRIX", "bewegungsdaten7", "ColWidths"));
  EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath("Spaltenbreiten.ini")));

  // A user's resize is reported in twips and kept across a refill.
  QSignalSpy spy(&h, &Gitter::spaltenbreitegeaendert);
  // 50 pixels are reported for column 1 as 750 twips, which is 15 twips per pixel.
  h.ansicht()->horizontalHeader()->resizeSection(0, 50);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 1);
  EXPECT_EQ(spy[0][1].toInt(), 750);
  h.gitterleeren(false);
  // The width from the resize is kept after a refill.
  EXPECT_EQ(h.spaltenobjekt(1).breite(), 750);
  Gitter::speicherordnerSetzen({});
}

TEST(Gitter, HeaderClickSortsOnlyWithAutosortAndRowHeadersAskTheWindow) {
  Gitter g;
  g.resize(400, 300);
  g.show();
  g.spaltehinzufuegen("N", "N", Gitter::Rechts, Gitter::Zahl);
  for (const char* z : {"10", "9", "100"}) g.zeilehinzufuegen(z);
  QSignalSpy sortiert(&g, &Gitter::sortiert);
  QHeaderView* h = g.ansicht()->horizontalHeader();
  const QPoint kopf(h->sectionViewportPosition(0) + 5, h->height() / 2);
  // Without autosort, a header click neither sorts nor emits sortiert.
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
  EXPECT_EQ(sortiert.count(), 0);
  EXPECT_EQ(g.zellentext(1, 1), "10");
  g.autosort(true);
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
  EXPECT_EQ(sortiert.count(), 1);
  EXPECT_EQ(g.sortierzustand(1), 1);
  // The Zahl column sorts by value, giving 9, 10, 100 and not the text order.
  EXPECT_EQ(spalte(g, "N"), QStringList({"9", "10", "100"}));
  QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, kopf);
  EXPECT_EQ(g.sortierzustand(1), 2);
  EXPECT_EQ(spalte(g, "N"), QStringList({"100", "10", "9"}));

  QAbstractItemModel* m = g.ansicht()->model();
  // By default, a row header shows the 1-based row number, so model row 1 shows "2".
  EXPECT_EQ(m->headerData(1, Qt::Vertical).toString(), "2");
  QObject::connect(&g, &Gitter::zeilenkopftext, [&g](int zeile, QString* text) { *text = g.zellentext(zeile, 1); });
  // Once a handler is connected, its text wins; after the descending sort, row 2 holds "10".
  EXPECT_EQ(m->headerData(1, Qt::Vertical).toString(), "10");
}

TEST(Gitter, ARefillReportsThatNoRowIsCurrent) {
  Gitter g;
  g.spaltehinzufuegen("A", "A");
  g.zeilehinzufuegen("x");
  g.aktuellezeile(1);
  QSignalSpy spy(&g, &Gitter::zeilegewechselt);
  g.gitterleeren(false);
  g.zeilehinzufuegen("y");
  // Exactly one signal, carrying 0, comes from the refill; adding row y sets no current row.
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy[0][0].toInt(), 0);
  EXPECT_EQ(g.aktuellezeile(), 0);
}


// ------------------------------------------------------------------ row headers

namespace {
// Room a row-header text needs (headers size their texts in bold).
int kopfbreite(const Gitter& g, const QString& text) {
  QFont f = g.ansicht()->verticalHeader()->font();
  // Row headers draw their texts in bold, so the width is measured in a bold font.
  f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(text);
}
}  // namespace

TEST_F(GebundenesGitter, RowHeadersHoldTheWidestTextOfEveryRowAfterEachFillSortAndNewRow) {
  db.jetddl("create table Tiere(Nummer TEXT (20), ID COUNTER)");
  // The 500 numbers are i % 97, so the widest text is two digits long, such as "96".
  for (int i = 1; i <= 500; ++i) db.einfuegen("Tiere", {{"Nummer", QString::number(i % 97)}});
  Gitter g;
  g.resize(600, 400);
  g.show();
  QObject::connect(&g, &Gitter::zeilenkopftext, [&g](int zeile, QString* text) { *text = g.zellentext(zeile, 1); });
  QHeaderView* koepfe = g.ansicht()->verticalHeader();
  auto fuellen = [&] {
    g.zeichnensperren(true);
    g.datensatzquelle(db, "Tiere", "select Nummer from Tiere order by ID");
    g.zeichnensperren(false);
    // processEvents lets the header resize before its width is read.
    QApplication::processEvents();
  };
  fuellen();
  const int kurz = koepfe->width();
  EXPECT_GE(kurz, kopfbreite(g, "96"));

  // A renumbered animal in the middle of a list as long as before (neither among the first nor
  // the last hundred rows): the next fill shows its number whole.
  const QString lang = "000000012345";
  // Record 250 sits in the middle of the 500 rows.
  db.ausfuehren("update Tiere set Nummer = ? where ID = 250", {lang});
  fuellen();
  EXPECT_GE(koepfe->width(), kopfbreite(g, lang));
  // The descending sort moves the long number, but the header still fits it.
  g.spaltesortieren(1, 2);
  QApplication::processEvents();
  EXPECT_GE(koepfe->width(), kopfbreite(g, lang));

  // Back to short numbers: the headers narrow again.
  db.ausfuehren("update Tiere set Nummer = '5' where ID = 250");
  fuellen();
  // The same width as after the first fill shows that the header also shrinks.
  EXPECT_EQ(koepfe->width(), kurz);

  // A row added afterwards with a longer text widens them.
  g.zeilehinzufuegen("EBER-123456789", 1);
  QApplication::processEvents();
  EXPECT_GE(koepfe->width(), kopfbreite(g, "EBER-123456789"));
}

TEST(Gitter, PlainRowNumbersGetRoomForTheLastRowsNumber) {
  Gitter g;
  g.resize(400, 300);
  g.show();
  g.spaltehinzufuegen("N", "N");
  for (int i = 0; i < 5; ++i) g.zeilehinzufuegen("x");
  QApplication::processEvents();
  QHeaderView* koepfe = g.ansicht()->verticalHeader();
  const int einstellig = koepfe->width();
  // With 100000 rows, the last row's number has six digits.
  for (int i = 0; i < 99995; ++i) g.zeilehinzufuegen("x");
  QApplication::processEvents();
  EXPECT_GE(koepfe->width(), kopfbreite(g, "100000"));
  g.gitterleeren(false);
  g.zeilehinzufuegen("x");
  QApplication::processEvents();
  // After a refill with one row, the header goes back to its original width.
  EXPECT_EQ(koepfe->width(), einstellig);
}

// ------------------------------------------------------------------ view, store and row headers

TEST(Gitter, AColumnsDefaultWidthFitsItsCaption) {
  Gitter g;
  g.resize(1200, 400);
  const QStringList titel = {"Belegungsstation", "Verabreichungsart", "Anz_Ferkel_Gesamt_und_lebend", "A"};
  for (const QString& t : titel) g.spaltehinzufuegen(t, t);
  QHeaderView* h = g.ansicht()->horizontalHeader();
  const QFontMetrics fm(h->font());
  for (int c = 0; c < titel.size(); ++c) {
    // Each column is at least as wide as its caption text and its own size hint.
    EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(titel[c])) << titel[c].toStdString();
    EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << titel[c].toStdString();
  }
  EXPECT_EQ(h->sectionSize(3), h->defaultSectionSize());  // a short caption keeps the default
  // Also after a fill from a value and from the hand-off file.
  Liste l;
  for (const QString& t : titel) l.spaltehinzufuegen(t, t);
  Gitter k;
  k.liste(l);
  for (int c = 0; c < titel.size(); ++c)
    EXPECT_GE(k.ansicht()->horizontalHeader()->sectionSize(c), fm.horizontalAdvance(titel[c]));
}

// The grid's filters and connections are taken off before its view is taken apart (with the
// sanitizers, events into the half-destroyed view were reported as undefined behaviour).
TEST(Gitter, DestroyingAFocusedGridWithMarksAndAnEditor) {
  struct Fall {
    const char* titel;
    bool editor;
    bool alleine;  // deleted on its own, not with its window
  };
  for (const Fall& f : {Fall{"with its window", false, false}, Fall{"editing, with its window", true, false},
                        Fall{"editing, on its own", true, true}}) {
    SCOPED_TRACE(f.titel);
    auto* fenster = new QWidget;
    auto* g = new Gitter(fenster);
    g->allowedit(true);
    g->allowmultiselect(true);
    g->spaltehinzufuegen("A", "A");
    g->zeilehinzufuegen("x");
    g->zeilehinzufuegen("y");
    fenster->show();
    // Waiting for the window to be active lets setFocus take effect.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fenster));
    g->ansicht()->setFocus();
    g->aktuellezeile(2);
    g->zeilemarkiert(1, true);
    if (f.editor) g->zellebearbeiten(1, 1);
    // the state the name promises, before anything is taken apart
    ASSERT_EQ(g->markiertanzahl(), 2);
    // the focus in the grid: on its view, or on the open editor inside it
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_TRUE(fokus == g->ansicht() || g->ansicht()->isAncestorOf(fokus))
        << (fokus ? fokus->metaObject()->className() : "none");
    EXPECT_EQ(fokus != g->ansicht(), f.editor);
    QPointer<QWidget> ansicht = g->ansicht();
    // A QPointer becomes null once its widget is deleted, which is what the checks below read.
    QPointer<QWidget> editor = f.editor ? fokus : nullptr;
    if (f.alleine) {
      delete g;
      // A grid deleted on its own leaves its window without any item view.
      EXPECT_TRUE(fenster->findChildren<QAbstractItemView*>().isEmpty());
    } else {
      delete fenster;
      // fenster is set to null so that the delete after the checks does nothing.
      fenster = nullptr;
    }
    // events after the fall reach no part of the grid: the view and its editor are gone
    QCoreApplication::processEvents();
    EXPECT_TRUE(ansicht.isNull());
    EXPECT_TRUE(editor.isNull());
    delete fenster;
  }
}

// A column with more distinct values than codes keeps its texts as they are; mixed value types,
// Null and empty texts, dates and numbers come out as the plain reading gives them.
TEST(Gitter, ABoundGridHoldsEveryKindOfValueAndManyDistinctOnes) {
  QTemporaryDir dir;
  Datenbank db;
  // A file database in the temporary folder.
  db.oeffnen(dir.filePath("k.mdb"));
  db.jetddl("create table T(N TEXT (20), Z LONG, F SINGLE, D DATETIME, M TEXT (10), ID COUNTER)");
  {
    // One transaction covers all 70000 inserts.
    Transaktion t(db);
    for (int i = 0; i < 70000; ++i)
      db.ausfuehren("insert into T(N, Z, F, D, M) values (?, ?, ?, ?, ?)",
                    {QString("N%1").arg(i), i % 5 == 0 ? QVariant() : QVariant(i % 300), QVariant(i * 0.5 + 0.1),
                     i % 3 == 0 ? QVariant() : QVariant(QString("2024-%1-15").arg(1 + i % 12, 2, 10, QChar('0'))),
                     i % 4 == 0 ? QVariant(i) : i % 4 == 1 ? QVariant(QString()) : QVariant(QString("t%1").arg(i % 9))});
    t.bestaetigen();
  }
  Gitter g;
  g.datensatzquelle(db, "T", "select * from T order by ID");
  ASSERT_EQ(g.zeilenanzahl(), 70000);
  Abfrage q = db.abfrage("select * from T order by ID");
  for (int r = 1; q.naechste(); ++r) {
    for (int c = 0; c < 6; ++c) {
      const QVariant v = q.wert(c);
      QString erwartet = v.isNull() ? QString() : v.toString();
      // Doubles are expected in their shortest text with a comma in place of the point.
      if (v.typeId() == QMetaType::Double) erwartet = QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest).replace('.', ',');
      ASSERT_EQ(g.zellentext(r, c + 1), erwartet) << r << " " << c;
    }
  }
  // Row 3 has i = 2; 2 % 3 is not 0, so it has a date in month 1 + 2 = 3, shown as 15.03.2024.
  EXPECT_EQ(g.zellentext(3, "D"), "15.03.2024");
  int t1 = 0;
  // M holds "t" plus i % 9 only when i % 4 is 2 or 3, so "t1" counts the i with i % 4 >= 2 and i %
  // 9 == 1.
  for (int i = 0; i < 70000; ++i) t1 += i % 4 >= 2 && i % 9 == 1;
  EXPECT_EQ(g.haeufigkeiten(5).value("t1"), t1);
  // Z is Null for every fifth row, which gives 14000 empty cells.
  EXPECT_EQ(g.haeufigkeiten(2).value(""), 70000 / 5);
  // An edit gives the row cells of its own; the others stay.
  g.zellebearbeiten(2, 1);
  // Search still finds "N69999" in the last row, 70000.
  EXPECT_TRUE(g.zeilesuchen("N", "N69999"));
  EXPECT_EQ(g.aktuellezeile(), 70000);
  g.spaltesortieren(1, 2);
  // Descending by text puts "N9999" first: "N9" sorts after "N6", and no longer number starts with
  // 9.
  EXPECT_EQ(g.zellentext(1, 1), "N9999");
  // A sort of a big list keeps rows with equal keys in their order (here: N descending).
  const QStringList vorher = [&] {
    QStringList l;
    for (int r = 1; r <= g.zeilenanzahl(); ++r) l << g.zellentext(r, 2) + "|" + g.zellentext(r, 1);
    return l;
  }();
  QStringList erwartet = vorher;
  std::stable_sort(erwartet.begin(), erwartet.end(), [](const QString& a, const QString& b) {
    const QString x = a.section('|', 0, 0), y = b.section('|', 0, 0);
    // Empty (Null) cells rank lowest, so they come first when ascending.
    if (x.isEmpty() || y.isEmpty()) return x.isEmpty() && !y.isEmpty();  // empty (Null) first
    return x.toInt() < y.toInt();
  });
  // An ascending sort by Z must equal the stable reference order computed above.
  g.spaltesortieren(2, 1);
  QStringList nachher;
  for (int r = 1; r <= g.zeilenanzahl(); ++r) nachher << g.zellentext(r, 2) + "|" + g.zellentext(r, 1);
  EXPECT_EQ(nachher, erwartet);
}

// Row headers that show a column: each row's cell, the header as wide as the widest of them.
TEST(Gitter, RowHeadersShowAColumnAndFitItsWidestCell) {
  Gitter g;
  g.resize(600, 400);
  g.spaltehinzufuegen("Art", "Art");
  g.spaltehinzufuegen("Nummer", "Nummer");
  Liste l;
  l.spaltehinzufuegen("Art", "Art");
  l.spaltehinzufuegen("Nummer", "Nummer");
  for (int i = 0; i < 3000; ++i) l.zeilehinzufuegen({"Sau", QString::number(i)});
  // Liste rows count from 0, so index 1234 is grid row 1235 and model row 1234.
  l.zeilen[1234][1] = "Sehr-lange-Nummer-4711";
  g.liste(l);
  // Column 2 supplies the row-header texts.
  g.zeilenkopfspalte(2);
  g.show();
  QCoreApplication::processEvents();
  QHeaderView* h = g.ansicht()->verticalHeader();
  EXPECT_EQ(g.ansicht()->model()->headerData(1234, Qt::Vertical).toString(), "Sehr-lange-Nummer-4711");
  // Model row 7 holds Nummer "7", so its header shows "7".
  EXPECT_EQ(g.ansicht()->model()->headerData(7, Qt::Vertical).toString(), "7");
  QFont f = h->font();
  f.setBold(true);
  EXPECT_GE(h->width(), QFontMetrics(f).horizontalAdvance("Sehr-lange-Nummer-4711"));
  // A handler still has the last word.
  QObject::connect(&g, &Gitter::zeilenkopftext, [](int zeile, QString* text) { *text += QString("/%1").arg(zeile); });
  // The handler appends the 1-based row, here 8, to the column's text.
  EXPECT_EQ(g.ansicht()->model()->headerData(7, Qt::Vertical).toString(), "7/8");
  g.zeilenkopfspalte(0);
  // With column 0 the header falls back to the row number 8, and the handler still appends to it.
  EXPECT_EQ(g.ansicht()->model()->headerData(7, Qt::Vertical).toString(), "8/8");
}
