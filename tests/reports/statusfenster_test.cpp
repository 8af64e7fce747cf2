// The status plan, plausibility test and withdrawal windows driven headless: their exact texts,
// what they show on opening, the hand-off of the visible list, both closing messages (also through
// the modal opening from the main window's table), and the checks and tolerance of the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/statusfenster.h"

// Lets GoogleTest print a QString in a failure message as quoted text instead of raw bytes, so a
// wrong window or label text can be read in the output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// Message expected when the tab or list to be printed has no rows while the window itself stays
// open.
const QString kLeer = QStringLiteral("Keine zu listenden Daten gefunden");
// Message expected on opening the status plan when all five tabs are empty, after which the window
// closes.
const QString kStatusplanZu = QStringLiteral(
    "Es wurden keine tragenden, säugenden oder güste Sauen gefunden. Das Modul wird deshalb wieder geschlossen!");
const QString kWartezeitenZu = QStringLiteral(
    "Es wurden keine Wartezeiten ab dem aktuellen Datum 15.06.2024 gefunden. Das Modul wird deshalb wieder "
    "geschlossen!");

// Each test gets a fresh test database, and the list window is replaced by a hook, so a test can
// count the hand-offs and read back exactly what was handed over.
class Statusfenster : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // Instead of showing a list window, the hook counts the call and reloads the list from
    // gridli.txt in the test folder. The ASSERT inside the lambda only leaves the lambda, so the
    // later checks on gelesen still guard against a failed load.
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++angezeigt;
      gelesen = std::make_unique<Gitter>();
      ASSERT_TRUE(gelesen->listeladen(ordner() + "gridli.txt"));
    });
  }
  void TearDown() override {
    // The hook captures this, so it is cleared before the fixture goes away and before the base
    // class tears down the folder that gridli.txt lives in.
    zwischenlisteAnzeigerSetzen({});
    gelesen.reset();
    Testdatenbank::TearDown();
  }
  // Lets the queued close of a window run.
  static void ereignisse() {
    // Two passes, so an event posted while the first pass runs, such as the close queued from the
    // opening handler, is also handled before the test looks at the window.
    QApplication::processEvents();
    QApplication::processEvents();
  }
  // Number of list windows handed a list since SetUp; it stays 0 when a click only shows a
  // message.
  int angezeigt = 0;
  std::unique_ptr<Gitter> gelesen;  // the list window's grid as loaded from gridli.txt
};

TEST_F(Statusfenster, StatusplanZeigtFuenfReiterUndListetDenSichtbaren) {
  // Sow 1 is served and checked positive after the service, so it sits on BELEGT and TRAGEND. Sow
  // 2 is suckling, so it sits on SÄUGEND. Sow 3 is only served, so it sits on BELEGT alone.
  tier("1", "Sau", {{"Status", "B_T"}, {"L_Belegung", "01.06.2024"}, {"L_Trächtigkeit", "10.06.2024"}});
  tier("2", "Sau", {{"Status", "S"}, {"L_Ferkelung", "20.05.2024"}, {"Anz_Ferkelungen", 2}});
  tier("3", "Sau", {{"Status", "B"}, {"L_Belegung", "05.06.2024"}});
  EB_Statusplan f;
  EXPECT_EQ(f.windowTitle(), "Statusplan (Sauen)");
  EXPECT_EQ(f.ok->text(), "&Listen");
  EXPECT_EQ(f.beenden->text(), "&Schließen");
  EXPECT_EQ(f.hilfe->text(), "&Hilfe");
  QStringList reiter;
  for (int i = 0; i < f.sstab->count(); ++i) reiter << f.sstab->tabText(i);
  EXPECT_EQ(reiter, QStringList({"BELEGT", "TRAGEND", "NICHT TRAGEND", "SÄUGEND", "GÜST"}));
  EXPECT_EQ(f.Label1[0]->text(),
            "Alle Sauen mit erstmaliger Belegung oder bei denen die letzte Belegung aktueller ist als die letzte "
            "Ferkelung (unabhängig der Trächtigkeitskontrolle)");
  EXPECT_EQ(f.Label1[4]->text(),
            "Alle Sauen bei denen die letzte Absetzung aktueller ist als die letzte Belegung sowie Sauen mit "
            "negativer Trächtigkeitskontrolle");
  EXPECT_EQ(f.grids[0]->objectName(), "libelegt");
  EXPECT_EQ(f.grids[3]->objectName(), "lisäugend");
  EXPECT_TRUE(f.grids[0]->allowedit());
  EXPECT_TRUE(f.grids[0]->allowdelete());
  EXPECT_TRUE(f.grids[0]->autosort());
  EXPECT_EQ(f.grids[0]->zeilenanzahl(), 2);
  EXPECT_EQ(f.grids[1]->zeilenanzahl(), 1);
  // The last farrowing was on 20.05.2024, and the plan's day is 15.06.2024, which is 11 + 15 = 26
  // suckling days.
  EXPECT_EQ(f.grids[3]->zellentext(1, "säugetag"), "26");
  {
    Skriptdialoge s;  // rows on some tabs: no closing message
    f.show();
    ereignisse();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.sstab->currentIndex(), 0);

  // the visible tab as the user left it: a row deleted in the grid is not listed
  ASSERT_TRUE(f.grids[0]->zeileloeschen(2));
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 3);  // the grid is no view of the table
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  ASSERT_EQ(gelesen->zeilenanzahl(), 1);
  EXPECT_EQ(gelesen->zellentext(1, "nummer"), "1");
  // 01.06.2024 plus 116 days: 29 days left in June, then 31 in July, 31 in August and 25 in
  // September, which gives 25.09.2024.
  EXPECT_EQ(gelesen->zellentext(1, "ferkel_termin"), "25.09.2024");
  // Grid column numbers count from 1 in the tab's column order, so 6 is L_Belegung, 5 is Trächtig
  // and 9 is TragTag.
  EXPECT_EQ(gelesen->spaltenobjekt(6).typ(), 2);         // L_Belegung travels as a date column
  EXPECT_EQ(gelesen->spaltenobjekt(5).ausrichtung(), 2);  // Trächtig centred
  EXPECT_EQ(gelesen->spaltenobjekt(9).ausrichtung(), 1);  // TragTag right

  // an empty tab while others have rows: the message, no list window
  f.sstab->setCurrentIndex(2);
  {
    Skriptdialoge s;
    // The scripted message has to appear for bericht to stay empty, and any unscripted dialog
    // would show up there.
    s.meldung(kLeer);
    f.ok->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(angezeigt, 1);
  f.sstab->setCurrentIndex(3);
  f.ok->click();
  ASSERT_EQ(angezeigt, 2);
  // 20.05.2024 plus 30 days: 11 days to the end of May, then 19 in June, which gives 19.06.2024.
  EXPECT_EQ(gelesen->zellentext(1, "absetz_termin"), "19.06.2024");
  // after the list window the window stays open: Activate finds rows
  EXPECT_TRUE(f.isVisible());
}

TEST_F(Statusfenster, StatusplanSchliesstNurWennAlleFuenfReiterLeerSind) {
  struct Fall {
    const char* status;
    bool schliesst;
  };
  // only served sows waiting for their check, or only negative checks: the window stays open
  for (const Fall& c : {Fall{"", true}, Fall{"B", false}, Fall{"B_NTG", false}, Fall{"G", false}, Fall{"X", true}}) {
    db().ausfuehren("delete from Sauen");
    tier("1", "Sau", {{"Status", c.status}, {"L_Belegung", "01.06.2024"}});
    tier("2", "Sau", {{"Status", "S"}, {"L_Ferkelung", "01.06.2024"}, {"Abgangsdatum", "02.06.2024"}});
    EB_Statusplan f;
    Skriptdialoge s;
    // The closing message is scripted only for the closing cases. In the other cases any message
    // would be unexpected and would end up in bericht.
    if (c.schliesst) s.meldung(kStatusplanZu);
    f.show();
    ereignisse();
    EXPECT_EQ(s.bericht(), "") << c.status;
    EXPECT_EQ(f.isVisible(), !c.schliesst) << c.status;
  }
}

TEST_F(Statusfenster, WartezeitenZeigtDieListeUndListetSie) {
  // The withdrawal for the sow ends on 20.06.2024, which is 5 days after 15.06.2024.
  const qint64 sau = tier("12", "Sau", {{"Gruppe", "Deckstall"}});
  db().einfuegen("Behandlung", {{"Datum", "10.06.2024"}, {"Wartezeit_Datum", "20.06.2024"}, {"Kennung", sau}});
  // This animal departed on 12.06.2024 but is still listed, because its withdrawal ends on the day
  // itself and so has 0 days left.
  const qint64 weg = tier("3", "Mast", {{"Abgangsdatum", "12.06.2024"}});
  db().einfuegen("Behandlung", {{"Datum", "10.06.2024"}, {"Wartezeit_Datum", "15.06.2024"}, {"Kennung", weg}});
  EB_Wartezeiten f;
  EXPECT_EQ(f.windowTitle(), "Wartezeiten (Fleischverkaufssperre) aufgrund von Medizingaben");
  EXPECT_EQ(f.Label1->text(),
            "Alle Tiere, die aufgrund von Medizingaben/Behandlungen eine Schlachtsperre bzw. Fleischverkaufssperre "
            "haben");
  EXPECT_EQ(f.ok->text(), "&Listen");
  {
    Skriptdialoge s;
    f.show();
    ereignisse();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(f.isVisible());
  EXPECT_FALSE(f.gridli->isHidden());
  ASSERT_EQ(f.gridli->zeilenanzahl(), 2);
  // "12" comes before "3" because the numbers are ordered as text, not as values.
  EXPECT_EQ(f.gridli->zeilenzellen(1), QStringList({"12", "Sau", "Deckstall", "", "20.06.2024", "5"}));
  EXPECT_EQ(f.gridli->zeilenzellen(2), QStringList({"3", "Mast", "", "", "15.06.2024", "0"}));
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  EXPECT_EQ(gelesen->zeilenanzahl(), 2);
  EXPECT_EQ(gelesen->spaltenobjekt(6).ausrichtung(), 1);
  EXPECT_EQ(gelesen->zellentext(2, "Tage"), "0");
  EXPECT_TRUE(f.isVisible());
}

TEST_F(Statusfenster, WartezeitenOhneSperreSagtEsUndSchliesst) {
  const qint64 sau = tier("12");
  // The withdrawal ended the day before, so no animal is listed. That gives the closing message, a
  // closed window and no list window.
  db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "14.06.2024"}, {"Kennung", sau}});
  EB_Wartezeiten f;
  Skriptdialoge s;
  s.meldung(kWartezeitenZu);
  f.show();
  ereignisse();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(angezeigt, 0);
}

TEST_F(Statusfenster, LogiktestVorgabenUndBeschriftungen) {
  // The label texts below are built from these three settings: 115 in the service line, 115 − 25 =
  // 90 in the check line and 28 in the weaning line.
  einstellungszahl[0] = 115;
  einstellungszahl[39] = 25;
  einstellungszahl[34] = 28;
  EB_Logiktest f;
  EXPECT_EQ(f.windowTitle(), "Logikprüfung der Eingaben bei den Sauen");
  EXPECT_EQ(f.ok->text(), "&Logikprüfung starten");
  const QStringList kon = {"Belegung", "Trächtigkeitsprüfung", "Absetzung",
                           "Nur die Termine bezogen auf die letzte Ferkelung prüfen"};
  const QVector<bool> an = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.kon[size_t(i)]->text(), kon[i]);
    EXPECT_EQ(f.kon[size_t(i)]->isChecked(), an[i]) << i;
  }
  // The four tolerance options are 7, 14, 21 and 28 days, and the second one, 14 days, is the
  // preset.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.optiwoche[size_t(i)]->text(), QString("%1 Tage").arg(7 * (i + 1)));
  EXPECT_TRUE(f.optiwoche[1]->isChecked());
  EXPECT_EQ(f.toleranz(), 14);
  EXPECT_EQ(f.Label2[1]->text(), "115 Tage vor den Ferkelungen.");
  EXPECT_EQ(f.Label2[2]->text(),
            "90 Tage vor den Ferkelungen (entspricht 25 Tage nach den Belegungen). Es werden nur erfolgreiche "
            "Trächtigkeitsprüfungen berücksichtigt.");
  EXPECT_EQ(f.Label2[3]->text(), "28 Tage nach Ferkelung.");
  EXPECT_TRUE(f.Label2[0]->text().startsWith("Hinweis: Die Ferkelungen werden nicht geprüft, weil"));
  EXPECT_TRUE(f.Label2[0]->text().endsWith("was die gesamte Zyklusreihe durcheinander bringt. "));
  // The progress bar is hidden at rest; the test after this one also checks that it is hidden
  // again after a run.
  EXPECT_TRUE(f.meter->isHidden());
}

TEST_F(Statusfenster, LogiktestPrueftMitDerGewaehltenToleranz) {
  // service 125 days before the farrowing: fits with 14 days tolerance, not with 7
  const qint64 sau = tier("7", "Sau", {{"Anz_Ferkelungen", 1}, {"Stallnr", "F1"}});
  // From 28.08.2023 to 31.12.2023 is 3 + 30 + 31 + 30 + 31 = 125 days, the value expected in the
  // row's seventh cell.
  db().einfuegen("Belegung", {{"Datum", "28.08.2023"}, {"Kennung", sau}});
  db().einfuegen("Ferkelung", {{"Datum", "31.12.2023"}, {"Ferkel_Lebendig", 11}, {"Kennung", sau}});
  db().einfuegen("Absetzung", {{"Datum", "30.01.2024"}, {"Kennung", sau}});
  EB_Logiktest f;
  f.show();
  {
    Skriptdialoge s;
    s.meldung(kLeer);
    // With the preset 14 days nothing is reported, so the empty message appears and no list window
    // is shown.
    f.ok->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(angezeigt, 0);
  f.optiwoche[0]->click();
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  ASSERT_EQ(gelesen->zeilenanzahl(), 1);
  EXPECT_EQ(gelesen->zeilenzellen(1).mid(0, 7), QStringList({"7", "F1", "", "1", "31.12.2023", "28.08.2023", "125"}));
  EXPECT_EQ(gelesen->zellentext(1, "absetzdatum"), "");
  EXPECT_EQ(gelesen->spaltenanzahl(), 9);
  EXPECT_EQ(gelesen->spaltenobjekt(7).typ(), 1);  // day columns travel as numbers
  EXPECT_TRUE(f.meter->isHidden());
  // The wait cursor set for the run is taken back once the list has been handed over.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // none of the three ticked: all three are ticked and listed
  for (int i = 0; i < 3; ++i) f.kon[size_t(i)]->setChecked(false);
  // With no check ticked, the click ticks all three before it checks, which widens the list to 11
  // columns.
  f.ok->click();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.kon[size_t(i)]->isChecked());
  ASSERT_EQ(angezeigt, 2);
  EXPECT_EQ(gelesen->spaltenanzahl(), 11);
  // No pregnancy check is stored for this sow, so its date reads "fehlt" and its day count reads
  // "?".
  EXPECT_EQ(gelesen->zellentext(1, "trächtdatum"), "fehlt");
  EXPECT_EQ(gelesen->zellentext(1, "trächttage"), "?");
  EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace ebrix
