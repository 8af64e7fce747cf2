// The work-plan window driven headless: options restored (clamped) and stored only by
// "&Schließen", the period buttons, the checks that stop a run and leave the handheld file alone,
// the empty result that empties it, the equal-marks message, and the golden files: a small herd
// with the expected hand-off (gridli.txt) and handheld file beside this test.
// (goldendatei.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "common/layoutpruefung.h"
#include "common/testhilfe.h"
#include "goldendatei.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/zwischenliste.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"
#include "reports/arbeitsplan.h"
#include "reports/eb_arbeitsplan.h"

// Lets gtest print QString values as quoted text in failure messages instead of as raw objects.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

const QString keineTiere = "Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!";
const QString keineDaten = "Keine zu listenden Daten gefunden";

// Returns the marker "<fehlt>" when the file cannot be opened, so a missing handheld file never
// compares equal to an emptied one, which reads back as "".
QByteArray dateiinhalt(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return "<fehlt>";
  return f.readAll();
}

class Arbeitsplanfenster : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // Replaces the list display: each hand-off is counted, and gridli.txt is captured at that
    // moment, so a later run cannot overwrite what an earlier one handed over.
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++angezeigt;
      gridli = dateiinhalt(ordner() + "gridli.txt");
    });
  }
  void TearDown() override {
    // Clears the display hook so a later test never calls into a lambda bound to this destroyed
    // fixture.
    zwischenlisteAnzeigerSetzen({});
    Testdatenbank::TearDown();
  }
  QString pocket() const { return ordner() + "EB_Arbeitsplan_Pocket.txt"; }
  // Seeds the handheld file with one old line; a run that stops early must leave it exactly so,
  // and an empty result must empty it.
  void altepocket() { ASSERT_TRUE(textdateiSchreiben(pocket(), {"alt\t"})); }

  // A small herd: due service, pregnancy check and weaning, a withdrawal period, a departed animal.
  void kleineherde() {
    tier("S'1", "Sau", {{"Stallnr", "A1"}, {"Gruppe", "G1"}, {"L_Absetzung", "10.06.2024"}});
    tier("S2", "Sau",
         {{"Stallnr", "B2"}, {"L_Belegung", "25.05.2024"}, {"L_Ferkelung", "01.01.2024"}, {"L_Absetzung", "01.02.2024"}});
    tier("S3", "Sau", {{"Stallnr", "A1"}, {"L_Ferkelung", "20.05.2024"}});
    // The returned id keys the treatment below, so the withdrawal period belongs to this boar.
    const qint64 eber = tier("E1", "Eber", {{"Stallnr", "C"}});
    db().einfuegen("Behandlung", {{"Datum", "10.06.2024"}, {"Wartezeit_Datum", "18.06.2024"}, {"Kennung", eber}});
    // Departed on 01.06.2024 yet weaned on 10.06.2024, so only the departure keeps it out of the
    // plans.
    tier("M1", "Mast", {{"Abgangsdatum", "01.06.2024"}, {"L_Absetzung", "10.06.2024"}});
  }
  int angezeigt = 0;
  QByteArray gridli;
};

TEST_F(Arbeitsplanfenster, LoadRestoresOptionsAndOnlySchliessenStoresThem) {
  // Starts from today's date of 15.06.2024 shown below; a stored length of 13 days gives the end
  // 15 + 13 = 28.06.2024.
  einstellungszahl[14] = 1;
  einstellungszahl[15] = 7;  // not 0 or 1: the box stays as it is
  einstellungszahl[16] = 1;
  einstellungszahl[21] = 9;  // no such button: "Nummer"
  einstellungszahl[27] = 13;
  einstellungszahl[56] = 1;
  einstellungstext[15] = "";
  einstellungstext[16] = "-";
  einstellungstext[17] = ";Absetzung;Belegung;";
  {
    EB_Arbeitsplan f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Arbeitspläne berechnen");
    EXPECT_TRUE(f.kon[0]->isChecked());
    EXPECT_FALSE(f.kon[1]->isChecked());
    EXPECT_TRUE(f.kon[2]->isChecked());
    EXPECT_TRUE(f.optisort[0]->isChecked());
    EXPECT_TRUE(f.wartezeit->isChecked());
    EXPECT_FALSE(f.konnurweiblich->isChecked());
    EXPECT_EQ(f.t[0]->text(), "X");
    EXPECT_EQ(f.t[1]->text(), "-");
    EXPECT_EQ(f.tdat->text(), "15.06.2024");
    EXPECT_EQ(f.Bezeichnung1->text(), "bis 28.06.2024");
    ASSERT_EQ(f.liarplan->count(), 4);
    // The ticks come back in list order (Belegung before Absetzung), whatever order the stored
    // text had.
    EXPECT_EQ(Berichtsfenster::listemarkiert(f.liarplan), (QStringList{"Belegung", "Absetzung"}));
    f.optisort[3]->setChecked(true);
    f.konnurweiblich->setChecked(true);
    f.t[0]->setText("*");
    // This button clears every plan tick; ticking only item 3 later stores
    // ";Trächtigkeitskontr.;".
    f.allearplan[1]->click();
    f.close();  // the title bar keeps what was stored
  }
  // Closing by the title bar stored nothing: the out-of-range 9 and the old plan text survive
  // unchanged.
  EXPECT_EQ(einstellungszahl[21], 9);
  EXPECT_EQ(einstellungszahl[60], 0);
  EXPECT_EQ(einstellungstext[17], ";Absetzung;Belegung;");
  {
    EB_Arbeitsplan f;
    f.show();
    f.optisort[3]->setChecked(true);
    f.konnurweiblich->setChecked(true);
    f.t[0]->setText("*");
    f.allearplan[1]->click();
    f.liarplan->item(3)->setCheckState(Qt::Checked);
    f.beenden->click();
  }
  // "&Schließen" stores the chosen sort button as 3, the female-only box as 1, the untouched box
  // at index 15 as 0 instead of the 7 it was loaded with, and the mark typed into t[0].
  EXPECT_EQ(einstellungszahl[21], 3);
  EXPECT_EQ(einstellungszahl[60], 1);
  EXPECT_EQ(einstellungszahl[14], 1);
  EXPECT_EQ(einstellungszahl[15], 0);
  EXPECT_EQ(einstellungszahl[56], 1);
  EXPECT_EQ(einstellungstext[15], "*");
  EXPECT_EQ(einstellungstext[16], "-");
  EXPECT_EQ(einstellungstext[17], ";Trächtigkeitskontr.;");
  // A new window, even unshown, loads the options just stored.
  EB_Arbeitsplan wieder;
  EXPECT_TRUE(wieder.optisort[3]->isChecked());
  EXPECT_EQ(wieder.t[0]->text(), "*");
}

TEST_F(Arbeitsplanfenster, LayoutShowsEveryControlWhole) {
  EB_Arbeitsplan f;
  f.show();
  // An empty list means no control is clipped or hidden by the layout.
  EXPECT_EQ(test::layoutfehler(&f), QStringList());
}

TEST_F(Arbeitsplanfenster, WeekButtonsSetTheEndAndStoreTheLengthAtOnce) {
  einstellungszahl[27] = 500;  // no such length: one day
  EB_Arbeitsplan f;
  // The unknown length 500 falls back to zero, so the period is the single day 15.06.2024.
  EXPECT_EQ(f.Bezeichnung1->text(), "bis 15.06.2024");
  f.woche[3]->click();
  // The button stores its length at once, without "&Schließen": 15.06 + 27 days = 12.07.2024.
  EXPECT_EQ(einstellungszahl[27], 27);
  EXPECT_EQ(f.Bezeichnung1->text(), "bis 12.07.2024");
  test::tippen(f.tdat, "");
  f.woche[0]->click();  // no start date: the label stays, the length is stored
  EXPECT_EQ(einstellungszahl[27], 6);
  EXPECT_EQ(f.Bezeichnung1->text(), "bis 12.07.2024");
  // The short date is completed to 01.07.2024, and the stored length of 6 gives the end 01.07 + 6
  // = 07.07.2024, both in the label and in enddatum.
  test::tippen(f.tdat, "1.7.24");
  EXPECT_EQ(f.tdat->text(), "01.07.2024");
  EXPECT_EQ(f.Bezeichnung1->text(), "bis 07.07.2024");
  EXPECT_EQ(f.enddatum, "07.07.2024");
}

TEST_F(Arbeitsplanfenster, NoPlanDefinedShowsTheHintOnLoad) {
  // With no plan defined, the hint comes during construction, before show, and the plan list stays
  // empty.
  db().ausfuehren("delete from Arbeitsplanoptionen");
  Skriptdialoge s;
  s.meldung("Hinweis:\r\n\r\nLegen Sie in den Optionen die Arbeitspläne fest (sonst können keine Arbeitspläne "
            "erstellt werden)!");
  EB_Arbeitsplan f;
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.liarplan->count(), 0);
}

TEST_F(Arbeitsplanfenster, ChecksThatStopTheRunLeaveTheHandheldFileAlone) {
  altepocket();
  EB_Arbeitsplan f;
  f.show();
  {
    Skriptdialoge s;
    // The scripted dialog expects exactly this message; the empty report below confirms it was the
    // one shown.
    s.meldung("Die Arbeitspläne können nicht berechnet werden, weil...\r\n\r\n"
              "...die Berechnungszeiträume falsche Datumangaben enthalten.\r\n");
    test::tippen(f.tdat, "");
    f.ok[0]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  // The old line is still there with its CRLF ending, so the date check stopped the run before the
  // file was touched.
  EXPECT_EQ(dateiinhalt(pocket()), "alt\t\r\n");
  // The date check returns before an empty plan selection is filled in; contrast the last line of
  // this test.
  EXPECT_EQ(Berichtsfenster::listemarkiert(f.liarplan), QStringList{});  // nothing ticked by a stopped run
  {
    Skriptdialoge s;
    s.meldung(keineTiere);
    test::tippen(f.tdat, "15.06.2024");
    f.ok[1]->click();  // the herd is empty
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(dateiinhalt(pocket()), "alt\t\r\n");
  // A boar has no place in a sows-only selection, so the run finds no animals even though a
  // weaning lies in the period.
  tier("E1", "Eber", {{"L_Absetzung", "10.06.2024"}});
  f.konnurweiblich->setChecked(true);
  {
    Skriptdialoge s;
    s.meldung(keineTiere);  // a boar only, and sows only asked for
    f.ok[0]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(dateiinhalt(pocket()), "alt\t\r\n");
  EXPECT_EQ(angezeigt, 0);
  // These runs got past the date check, where an empty plan selection is replaced by every plan.
  EXPECT_EQ(Berichtsfenster::listemarkiert(f.liarplan).size(), 4);  // no plan ticked: all ticked
}

TEST_F(Arbeitsplanfenster, NoRowsEmptiesTheHandheldFileAndShowsNoList) {
  altepocket();
  // A weaning on 01.01.2024 falls far before the period from 15.06.2024, so no plan row results.
  tier("S1", "Sau", {{"L_Absetzung", "01.01.2024"}});
  EB_Arbeitsplan f;
  f.show();
  Skriptdialoge s;
  s.meldung(keineDaten);
  f.ok[1]->click();
  EXPECT_EQ(s.bericht(), "");
  // Unlike the stopped runs, a run that finds nothing truncates the handheld file to empty; no
  // list is shown and the progress bar is hidden again.
  EXPECT_EQ(dateiinhalt(pocket()), "");
  EXPECT_EQ(angezeigt, 0);
  EXPECT_TRUE(f.meter->isHidden());
}

TEST_F(Arbeitsplanfenster, EqualMarksAreReplacedAfterTheMessage) {
  tier("S1", "Sau", {{"L_Absetzung", "10.06.2024"}});
  einstellungszahl[27] = 6;
  EB_Arbeitsplan f;
  f.show();
  // Two equal marks would make the plan cells indistinguishable, so after the message both are
  // reset to "X" and " ".
  f.t[0]->setText("O");
  f.t[1]->setText("O");
  Skriptdialoge s;
  s.meldung(arbeitsplangleichemarken);
  f.ok[1]->click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.t[0]->text(), "X");
  EXPECT_EQ(f.t[1]->text(), " ");
  ASSERT_EQ(angezeigt, 1);
  Gitter gelesen;
  ASSERT_TRUE(gelesen.listeladen(ordner() + "gridli.txt"));
  ASSERT_EQ(gelesen.zeilenanzahl(), 6);
  EXPECT_EQ(gelesen.zellentext(6, "1"), "X");  // the service window 14.06. to 18.06.
  EXPECT_EQ(gelesen.zellentext(6, "5"), " ");
  // Row 1 holds the weekday of the first day, and 15.06.2024 is a Saturday.
  EXPECT_EQ(gelesen.zellentext(1, "1"), "Sa");
}

TEST_F(Arbeitsplanfenster, FieldsNoneTickedAllTickedAndTheSortFieldIsTicked) {
  tier("S1", "Sau", {{"L_Absetzung", "10.06.2024"}});
  EB_Arbeitsplan f;
  f.show();
  // With no field ticked, the run ticks all four instead of listing nothing.
  for (QCheckBox* k : f.kon) k->setChecked(false);
  f.ok[0]->click();
  for (QCheckBox* k : f.kon) EXPECT_TRUE(k->isChecked());
  f.kon[0]->setChecked(false);
  f.kon[3]->setChecked(false);
  // Sorting by group and number needs both fields, so the run ticks kon[0] and kon[3] again.
  f.optisort[3]->setChecked(true);  // "Gruppe und Nummer" with Gruppe unticked
  f.ok[0]->click();
  EXPECT_TRUE(f.kon[0]->isChecked());
  EXPECT_TRUE(f.kon[3]->isChecked());
  EXPECT_EQ(angezeigt, 2);
}

TEST_F(Arbeitsplanfenster, DatabaseErrorKeepsTheWindowOpenAndTheFile) {
  altepocket();
  tier("S1", "Sau", {{"L_Absetzung", "10.06.2024"}});
  // Dropping the table makes the withdrawal query fail once wartezeit is ticked.
  db().ausfuehren("drop table Behandlung");
  EB_Arbeitsplan f;
  f.show();
  f.wartezeit->setChecked(true);
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  f.ok[0]->click();
  ASSERT_EQ(s.gesehen().size(), 1);
  EXPECT_TRUE(f.isVisible());
  // After the error, the busy cursor is gone, the progress bar is hidden, the window stays open,
  // and the old handheld file is kept.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(f.meter->isHidden());
  EXPECT_EQ(dateiinhalt(pocket()), "alt\t\r\n");
  EXPECT_EQ(angezeigt, 0);
}

TEST_F(Arbeitsplanfenster, PlanOptionsButtonOpensTheDefinitionsAndAsksToReopen) {
  QStringList geoeffnet;
  fensterRegistrieren("EV_Arbeitsplandaten", [&](QWidget*) { geoeffnet << "EV_Arbeitsplandaten"; });
  EB_Arbeitsplan f;
  f.show();
  Skriptdialoge s;
  s.meldung("Falls Sie Änderungen in den Arbeitsplanoptionen vorgenommen haben, dann schließen Sie bitte dieses "
            "Modul und öffnen Sie es wieder, damit der Datenbestand wieder geladen wird!");
  f.comarbplanoptionen->click();
  // Unregistered at once, because the lambda captures the local list, which dies with this test.
  fensterRegistrieren("EV_Arbeitsplandaten", {});
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet, QStringList{"EV_Arbeitsplandaten"});
}

// ---------------------------------------------------------------- golden files

TEST_F(Arbeitsplanfenster, GoldenFilesOfASmallHerd) {
  struct Fall {
    const char* name;
    int knopf;                   // ok(0) list, ok(1) day table
    std::array<bool, 4> felder;  // Nummer, Art, Stallnr, Gruppe
    int sortierung;
  };
  const Fall faelle[] = {
      {"liste", 0, {true, false, true, false}, 0},
      {"tabelle", 1, {true, true, false, false}, 2},  // sorted by Stallnr, which the run ticks
  };
  kleineherde();
  einstellungszahl[27] = 6;
  einstellungszahl[56] = 1;
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Indices 14 to 17 receive the four field ticks in the order given by felder.
    for (int i = 0; i < 4; ++i) einstellungszahl[size_t(14 + i)] = fall.felder[size_t(i)] ? 1 : 0;
    einstellungszahl[21] = fall.sortierung;
    // An empty plan text means every plan is computed.
    einstellungstext[17] = "";
    EB_Arbeitsplan f;
    f.show();
    // Reset for each case, because the fixture counter carries over from the previous loop pass.
    angezeigt = 0;
    Skriptdialoge s;
    f.ok[size_t(fall.knopf)]->click();
    EXPECT_EQ(s.bericht(), "");
    ASSERT_EQ(angezeigt, 1);
    // golden returns "" on a byte-for-byte match, otherwise a description of the difference.
    EXPECT_EQ(test::golden(QString("arbeitsplan_%1.gridli.txt").arg(fall.name), gridli), "");
    EXPECT_EQ(test::golden(QString("arbeitsplan_%1.pocket.txt").arg(fall.name), dateiinhalt(pocket())), "");
    // the same button again gives the same list, not one with its columns doubled
    const QByteArray erstes = gridli;
    f.ok[size_t(fall.knopf)]->click();
    EXPECT_EQ(angezeigt, 2);
    // The second run must rebuild the list from scratch; a leftover column set would change the
    // captured bytes.
    EXPECT_EQ(gridli, erstes);
  }
}

}  // namespace
}  // namespace ebrix
