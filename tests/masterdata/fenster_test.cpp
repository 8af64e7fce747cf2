// The master-data windows driven headless: list frame (messages, last row current, delete with its
// confirmation, print boxes and the saved gridli.txt), entry frames (defaults, reasons box,
// stepping, stored codes) and the keyword lists edited in place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "common/auswaehlen.h"
#include "common/eintippen.h"
#include "common/knopftasten.h"
#include "common/speichergrenze.h"
#include "common/testdatenbank.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "masterdata/ev_termine.h"
#include "masterdata/medikamente.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// Every refusal message starts with this line. Each reason follows as its own line ending in \r\n,
// in a fixed order.
const QString lead = "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n";
const QString ohnezeileaendern = "Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.";
const QString ohnezeileloeschen =
    "Bitte wählen Sie erst den zu löschenden Datensatz aus. Mit der ENTF-Taste kann der ausgewählte Datensatz "
    "ebenfalls gelöscht werden!";
const QString loeschfrage = "Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?";

// The list window is replaced by a reader of the hand-off file it would show.
class Fenstertest : public test::Testdatenbank {
 protected:
  // The base SetUp runs first so that the data folder and the database exist. Sounds are counted
  // but never played. Showing a list only counts the call and loads the gridli.txt the window
  // wrote into gelesen.
  void SetUp() override {
    Testdatenbank::SetUp();
    tonanzahlZuruecksetzen();
    tonAusgabeSetzen([](int, int) {});
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++listenangezeigt;
      gelesen = std::make_unique<Gitter>();
      ASSERT_TRUE(gelesen->listeladen(ordner() + "gridli.txt"));
    });
  }
  // The hooks are cleared before the base teardown, because the viewer lambda captures this and
  // must not outlive the fixture.
  void TearDown() override {
    zwischenlisteAnzeigerSetzen({});
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }
  // Stores a medicine whose Wartezeit_Tage is 7 and whose other fields are fixed, so expected
  // cells can be written in advance.
  qint64 medizin(const QString& name, const QString& menge = "1,00", const QString& einheit = "ml") {
    Medikamenteingabe e{name, menge, einheit, "7", "2,50", "Spritze", "i.m."};
    return medikamentspeichern(e, 0);
  }
  // listenangezeigt counts the lists shown; gelesen holds the last one read back and is null until
  // a list is shown.
  int listenangezeigt = 0;
  std::unique_ptr<Gitter> gelesen;
};

// ---------------------------------------------------------------- list frame

TEST_F(Fenstertest, EmptyMedicineListRefusesChangeDeleteAndPrint) {
  // einstellungstext[2] holds the medicine list's seven print boxes as 1 and 0; here it starts
  // empty.
  einstellungstext[2] = "";
  EV_Medizin f;
  f.show();
  EXPECT_EQ(f.li->zeilenanzahl(), 0);
  EXPECT_EQ(f.li->aktuellezeile(), 0);
  for (QCheckBox* b : f.konlist) EXPECT_FALSE(b->isChecked());
  Skriptdialoge s;
  // The three messages are expected in the order of the three clicks below, and an empty bericht
  // afterwards means they came as scripted.
  s.meldung(ohnezeileaendern).meldung(ohnezeileloeschen).meldung("Keine zu listenden Daten gefunden");
  f.aendern_Click();
  f.loeschen_Click();
  f.listen_Click();
  EXPECT_EQ(s.bericht(), "");
  for (QCheckBox* b : f.konlist) EXPECT_TRUE(b->isChecked());  // none ticked: all become ticked
  // With no rows, no hand-off file is written.
  EXPECT_FALSE(QFile::exists(ordner() + "gridli.txt"));
  f.beenden_Click();
  // Closing writes the boxes back, all seven ticked.
  EXPECT_EQ(einstellungstext[2], "1111111");
}

TEST_F(Fenstertest, ListShowsTableSortedWithLastRowCurrentAndIsReadOnly) {
  medizin("Zinkoxid");
  medizin("Amoxi");
  medizin("Ölmittel");
  EV_Medizin f;
  f.show();
  ASSERT_EQ(f.li->zeilenanzahl(), 3);
  // The last of the three rows is current, and row 1 holds Amoxi, so the grid is sorted by
  // Medikament.
  EXPECT_EQ(f.li->aktuellezeile(), 3);
  EXPECT_EQ(f.li->zellentext(1, "Medikament"), "Amoxi");
  EXPECT_EQ(f.li->spaltenanzahl(), 8);
  // The eighth column is the row key ID. It has no print box, since only seven boxes exist.
  EXPECT_EQ(f.li->spaltenobjekt(8).titel(), "ID");
  EXPECT_FALSE(f.li->allowedit());
  EXPECT_FALSE(f.li->allowdelete());
  EXPECT_EQ(f.windowTitle(), "Medizinverwaltung und Wartezeiten");
}

TEST_F(Fenstertest, PrintListHoldsTheTickedColumnsButNeverTheKey) {
  medizin("Amoxi", "2,5");
  medizin("Penicillin");
  // Boxes 0 and 3 map to Medikament and Wartezeit_Tage. The amount 2,5 is not printed, because its
  // box is off.
  einstellungstext[2] = "1001";  // shorter than seven: the rest start unticked
  EV_Medizin f;
  f.show();
  EXPECT_TRUE(f.konlist[0]->isChecked());
  EXPECT_TRUE(f.konlist[3]->isChecked());
  EXPECT_FALSE(f.konlist[6]->isChecked());
  Skriptdialoge s;
  f.listen_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(listenangezeigt, 1);
  ASSERT_EQ(gelesen->spaltenanzahl(), 2);
  EXPECT_EQ(gelesen->spaltenobjekt(1).titel(), "Medikament");
  EXPECT_EQ(gelesen->spaltenobjekt(2).titel(), "Wartezeit_Tage");
  ASSERT_EQ(gelesen->zeilenanzahl(), 2);
  EXPECT_EQ(gelesen->zeilenzellen(1), (QStringList{"Amoxi", "7"}));
  EXPECT_EQ(gelesen->zeilenzellen(2), (QStringList{"Penicillin", "7"}));
  f.konlist[6]->setChecked(true);
  f.beenden_Click();
  // Box 6 ticked by hand is saved on closing, and the short "1001" comes back padded as "1001001".
  EXPECT_EQ(einstellungstext[2], "1001001");
}

// A stored medicine text with a TAB or a line break keeps its cell in the print list: the row
// has the ticked columns, the break a blank.
TEST_F(Fenstertest, PrintListKeepsItsColumnsWhateverAStoredTextHolds) {
  medizin("Penicillin");
  medizin("Zinkoxid");
  // A line feed goes into the name and a TAB into the unit.
  db().ausfuehren("update Medikamente set Medikament = 'Peni' || char(10) || 'cillin', Einheit = char(9) || 'l' "
                  "where Medikament = 'Penicillin'");
  db().ausfuehren("update Medikamente set Medikament = 'Zink' || char(13, 10) || 'oxid' where Medikament = 'Zinkoxid'");
  einstellungstext[2] = "1010000";
  EV_Medizin f;
  f.show();
  Skriptdialoge s;
  f.listen_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(listenangezeigt, 1);
  ASSERT_EQ(gelesen->spaltenanzahl(), 2);
  ASSERT_EQ(gelesen->zeilenanzahl(), 2);
  EXPECT_EQ(gelesen->spaltenobjekt(2).titel(), "Einheit");
  // Each control character becomes one blank: the LF gives "Peni cillin", the TAB gives " l", and
  // CR LF gives the two blanks of "Zink  oxid".
  EXPECT_EQ(gelesen->zeilenzellen(1), (QStringList{"Peni cillin", " l"}));
  EXPECT_EQ(gelesen->zeilenzellen(2), (QStringList{"Zink  oxid", "ml"}));
}

TEST_F(Fenstertest, DeleteGoesThroughTheConfirmationAlsoFromTheDelKey) {
  medizin("Amoxi");
  medizin("Penicillin");
  // einstellungszahl[55] = 1 makes every delete ask first.
  einstellungszahl[55] = 1;
  EV_Medizin f;
  f.show();
  ASSERT_EQ(f.li->aktuellezeile(), 2);
  {
    Skriptdialoge s;
    s.frage(loeschfrage, false);
    // The Del key on the grid's view goes through the same question; answered no, both rows stay.
    QTest::keyClick(f.li->ansicht(), Qt::Key_Delete);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(datenbank().wert("select count(*) from Medikamente").toInt(), 2);
  EXPECT_EQ(f.li->zeilenanzahl(), 2);
  {
    Skriptdialoge s;
    s.frage(loeschfrage, true);
    // Answered yes, the current row 2, Penicillin, is deleted.
    f.loeschen_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(datenbank().wert("select Medikament from Medikamente").toString(), "Amoxi");
  EXPECT_EQ(f.li->zeilenanzahl(), 1);
  // Without the setting nothing is asked.
  einstellungszahl[55] = 0;
  // Row 1 is chosen by hand before the delete runs.
  f.li->aktuellezeile(1);
  Skriptdialoge s;
  f.loeschen_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().wert("select count(*) from Medikamente").toInt(), 0);
}

TEST_F(Fenstertest, StockGroupListHasItsOwnDeleteMessageAndNineBoxes) {
  EV_Bestandsdaten f;
  f.show();
  EXPECT_EQ(f.konlist.size(), 9);
  EXPECT_EQ(f.li->zeilenanzahl(), 4);  // the default groups
  EXPECT_FALSE(f.li->autosort());
  // Row 0 means that no row is chosen, and this window gives its own wording of the refusal.
  f.li->aktuellezeile(0);
  Skriptdialoge s;
  s.meldung("Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten.");
  f.loeschen_Click();
  EXPECT_EQ(s.bericht(), "");
  // The grid and the print list show the stored codes.
  f.listen_Click();
  ASSERT_EQ(listenangezeigt, 1);
  // The print list has all nine columns and shows Belegt and Geschlecht as the stored codes J and
  // W.
  EXPECT_EQ(gelesen->spaltenanzahl(), 9);
  const int belegte = 4;  // after Alle Eber, Alle Sauen, Alle Schweine
  EXPECT_EQ(gelesen->zellentext(belegte, "Tiergruppe"), "Belegte Sauen");
  EXPECT_EQ(gelesen->zellentext(belegte, "Belegt"), "J");
  EXPECT_EQ(gelesen->zellentext(belegte, "Geschlecht"), "W");
}

TEST_F(Fenstertest, AppointmentChangeShowsTheStoredRowAndSavesItUnchanged) {
  db().einfuegen("Termine", {{"Terminart", "Klauenpflege"}, {"Datum", "01.07.2024"}, {"Wiederholung", "Jährlich"}});
  EV_Termine f;
  f.show();
  ASSERT_EQ(f.li->aktuellezeile(), 1);
  eingabemodus = "Ändern";
  EV_Termine_Eingabe e(f.li, &f);
  e.show();
  EXPECT_EQ(e.t->text(), "Klauenpflege");
  EXPECT_EQ(e.tdat->text(), "01.07.2024");
  EXPECT_EQ(e.kom->currentText(), "Jährlich");
  Skriptdialoge s;
  // ok_Click(0) saves and closes, ok_Click(1) steps back and ok_Click(2) saves and steps on, as
  // the medicine tests below show.
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  // The date, shown as 01.07.2024, reads back as 2024-07-01 after the unchanged save. The count
  // shows that the change wrote over its row and added none.
  EXPECT_EQ(datenbank().wert("select Terminart || ' ' || Wiederholung || ' ' || Datum from Termine").toString(),
            "Klauenpflege Jährlich 2024-07-01");
  EXPECT_EQ(datenbank().wert("select count(*) from Termine").toInt(), 1);
}

TEST_F(Fenstertest, AppointmentListHasNoPrinting) {
  EV_Termine f;
  f.show();
  // The appointment list has no print button and no boxes.
  EXPECT_EQ(f.listen, nullptr);
  EXPECT_TRUE(f.konlist.isEmpty());
  EXPECT_EQ(f.windowTitle(), "Termine (für tierunabhängige Termine)");
}

// Answers the next modal window of type T (never hangs: a stray modal is closed after 3 s).
template <class T>
void beimNaechstenModalen(std::function<void(T*)> aktion, bool* gesehen) {
  // The timer is parented to qApp, so it survives this call and keeps running while the caller
  // waits inside the modal window.
  auto* t = new QTimer(qApp);
  auto* uhr = new QElapsedTimer;
  uhr->start();
  t->setInterval(10);
  // The timer checks every 10 ms. Once the active modal widget is a visible T, the timer stops and
  // is freed later, gesehen is set and aktion runs. After 3 s without a match, the modal window
  // that is up, if any, is closed.
  QObject::connect(t, &QTimer::timeout, [=] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* m = qobject_cast<T*>(w); m && m->isVisible()) {
      t->stop();
      t->deleteLater();
      delete uhr;
      *gesehen = true;
      aktion(m);
    } else if (uhr->elapsed() > 3000) {
      t->stop();
      t->deleteLater();
      delete uhr;
      if (w) w->close();
    }
  });
  t->start();
}

TEST_F(Fenstertest, NewFromTheListOpensTheEntryWindowAndTheListReloads) {
  medizin("Penicillin");
  EV_Medizin f;
  f.show();
  bool gesehen = false;
  // The watcher is armed before the click, because the click returns only after the modal entry
  // window has closed.
  beimNaechstenModalen<EV_Medizin_Eingabe>(
      [](EV_Medizin_Eingabe* e) {
        test::tippen(e->t, "Amoxi");
        test::tippen(e->tz[0], "3,00");
        e->ok[0]->click();
      },
      &gesehen);
  f.neu->click();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(eingabemodus, "Neu");
  // When the entry window closes, the list reloads with the new row.
  ASSERT_EQ(f.li->zeilenanzahl(), 2);
  EXPECT_EQ(f.li->aktuellezeile(), 2);  // the last row, not the one just saved
  EXPECT_EQ(f.li->zellentext(1, "Medikament"), "Amoxi");
}

// ---------------------------------------------------------------- medicine entry

TEST_F(Fenstertest, NewMedicineDefaultsChecksAndNextKeepsTheUnit) {
  EV_Medizin f;
  f.show();
  eingabemodus = "Neu";
  EV_Medizin_Eingabe e(f.li, &f);
  e.show();
  // A new medicine starts with an empty name and zeros in the number fields. The back button ok[1]
  // is hidden for new entries.
  EXPECT_EQ(e.t->text(), "");
  EXPECT_EQ(e.tz[0]->text(), "0,00");
  EXPECT_EQ(e.kom[0]->currentText(), "");
  EXPECT_EQ(e.tz[1]->text(), "0");
  EXPECT_EQ(e.tz[2]->text(), "0,00");
  EXPECT_FALSE(e.ok[1]->isVisible());
  {
    Skriptdialoge s;
    // Name and amount are both empty, so both reasons come in one message. The form stays open,
    // and a refusal plays no sound.
    s.meldung(lead + "...das Medikament eingegeben werden muß.\r\n...die Menge je Verabreichung eingegen werden muß.\r\n");
    e.ok_Click(0);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(tonanzahl(), 0);
  test::tippen(e.t, "Amoxi");
  test::tippen(e.tz[0], "1,50");
  test::auswaehlen(e.kom[0], "mg");
  test::tippen(e.tz[1], "21");
  test::tippen(e.kom[1], "Impfung");
  Skriptdialoge s;
  // ok_Click(2) saves the entry, plays one sound and clears the form for the next one.
  e.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(e.isVisible());
  EXPECT_EQ(tonanzahl(), 1);
  EXPECT_EQ(datenbank().wert("select Einheit || '/' || Wartezeit_Tage || '/' || Behandlungsart from Medikamente")
                .toString(),
            "mg/21/Impfung");
  EXPECT_EQ(e.t->text(), "");
  EXPECT_EQ(e.tz[1]->text(), "0");
  EXPECT_EQ(e.kom[0]->currentText(), "mg");               // the unit stays
  EXPECT_GE(e.kom[1]->findText("Impfung"), 0);             // a new kind is offered at once
  // AMOXI is refused as a duplicate of Amoxi, so the name check ignores case.
  test::tippen(e.t, "AMOXI");
  test::tippen(e.tz[0], "1,00");
  s.meldung(lead + "...das Medikament bereits existiert.\r\n");
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Fenstertest, ChangeStepsRoundTheListAndShowsRowsAsStoredNow) {
  medizin("A-Mittel");
  medizin("B-Mittel");
  medizin("C-Mittel");
  einstellungszahl[24] = 1;  // no beep
  EV_Medizin f;
  f.show();
  ASSERT_EQ(f.li->aktuellezeile(), 3);
  eingabemodus = "Ändern";
  EV_Medizin_Eingabe e(f.li, &f);
  e.show();
  EXPECT_TRUE(e.ok[1]->isVisible());
  EXPECT_EQ(e.t->text(), "C-Mittel");
  EXPECT_EQ(e.tz[0]->text(), "1,00");
  EXPECT_EQ(e.tz[2]->text(), "2,50");
  EXPECT_EQ(e.kom[0]->currentText(), "ml");
  Skriptdialoge s;
  // The changed withdrawal time of 9 is saved when ok_Click(2) steps on from C-Mittel.
  test::tippen(e.tz[1], "9");
  e.ok_Click(2);  // last row -> first row
  EXPECT_EQ(f.li->aktuellezeile(), 1);
  EXPECT_EQ(e.t->text(), "A-Mittel");
  e.ok_Click(1);  // first row -> last row
  EXPECT_EQ(f.li->aktuellezeile(), 3);
  // The grid still holds the old value, the window shows the saved one and keeps it.
  EXPECT_EQ(f.li->zellentext(3, "Wartezeit_Tage"), "7");
  EXPECT_EQ(e.tz[1]->text(), "9");
  // Saving closes the form. No sound plays, because einstellungszahl[24] is set, and there are
  // still three rows, since a change writes over its row.
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(e.isVisible());
  EXPECT_EQ(tonanzahl(), 0);
  EXPECT_EQ(datenbank().wert("select Wartezeit_Tage from Medikamente where Medikament = 'C-Mittel'").toInt(), 9);
  EXPECT_EQ(datenbank().wert("select count(*) from Medikamente").toInt(), 3);
}

TEST_F(Fenstertest, WithdrawalArrowsStopAtZeroAndNinetyNine) {
  EV_Medizin f;
  f.show();
  eingabemodus = "Neu";
  EV_Medizin_Eingabe e(f.li, &f);
  e.show();
  // Down at 0 stays 0, and up from 98 twice stops at 99. Two characters are the field's limit.
  emit e.UpDown->downClick();
  EXPECT_EQ(e.tz[1]->text(), "0");
  test::tippen(e.tz[1], "98");
  emit e.UpDown->upClick();
  emit e.UpDown->upClick();
  EXPECT_EQ(e.tz[1]->text(), "99");
  EXPECT_EQ(e.tz[1]->maxLength(), 2);
}

// ---------------------------------------------------------------- stock-group entry

TEST_F(Fenstertest, StockGroupEntryDefaultsCodesAndUnmatchedCells) {
  EV_Bestandsdaten f;
  f.show();
  eingabemodus = "Neu";
  {
    EV_Bestandsdaten_Eingabe e(f.li, &f);
    e.show();
    // A new stock group starts with Tage, Weiblich, Nein and Alle, 1 in the first number field and
    // 0,00 in the second.
    EXPECT_EQ(e.kom[0]->currentText(), "Tage");
    EXPECT_EQ(e.kom[1]->currentText(), "Weiblich");
    EXPECT_EQ(e.kom[2]->currentText(), "Nein");
    EXPECT_EQ(e.kom[3]->currentText(), "Alle");
    EXPECT_EQ(e.tz[1]->text(), "1");
    EXPECT_EQ(e.tz[2]->text(), "0,00");
    EXPECT_FALSE(e.ok[1]->isVisible());
    test::tippen(e.t, "Eber jung");
    // Index 1 of sex, index 1 of served and index 2 of kind store M, J and Eber, read back as
    // MJEber.
    test::auswaehlen(e.kom[1], 1);
    test::auswaehlen(e.kom[2], 1);
    test::auswaehlen(e.kom[3], 2);
    Skriptdialoge s;
    e.ok_Click(0);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(datenbank()
                .wert("select Geschlecht || Belegt || Tierart from Bestandsoptionen where Tiergruppe = 'Eber jung'")
                .toString(),
            "MJEber");
  // A row written elsewhere with codes that match no entry.
  datenbank().ausfuehren("update Bestandsoptionen set Geschlecht = 'X', Zeit = 'jahre' where Tiergruppe = 'Alle Eber'");
  // aktivieren runs again before the row is searched, so the form below opens on the codes X and
  // jahre.
  f.aktivieren();
  ASSERT_TRUE(f.li->zeilesuchen("Tiergruppe", "Alle Eber"));
  eingabemodus = "Ändern";
  EV_Bestandsdaten_Eingabe e(f.li, &f);
  e.show();
  // Codes that match no entry leave their combo with no selection, index -1. Saving then reports
  // both the time unit and the sex as absent.
  EXPECT_EQ(e.kom[1]->currentIndex(), -1);
  EXPECT_EQ(e.kom[0]->currentIndex(), -1);
  EXPECT_EQ(e.kom[2]->currentText(), "Nein");
  Skriptdialoge s;
  s.meldung(lead + "...die Zeiteinheit fehlt.\r\n...das Geschlecht fehlt.\r\n");
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Fenstertest, StockGroupServedSowsKeepTheirCodeWhenSavedUnchanged) {
  EV_Bestandsdaten f;
  f.show();
  ASSERT_TRUE(f.li->zeilesuchen("Tiergruppe", "Belegte Sauen"));
  eingabemodus = "Ändern";
  EV_Bestandsdaten_Eingabe e(f.li, &f);
  e.show();
  // The stored J and W show as Ja and Weiblich.
  EXPECT_EQ(e.kom[2]->currentText(), "Ja");
  EXPECT_EQ(e.kom[1]->currentText(), "Weiblich");
  EXPECT_EQ(e.tz[2]->text(), "250,00");
  // The field refuses 0 and shows 1, its lowest value; 99 is accepted.
  test::tippen(e.tz[1], "0");
  EXPECT_EQ(e.tz[1]->text(), "1");
  test::tippen(e.tz[1], "99");
  Skriptdialoge s;
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().wert("select Belegt || Geschlecht from Bestandsoptionen where Tiergruppe = 'Belegte Sauen'").toString(),
            "JW");
}

// ---------------------------------------------------------------- work-plan entry

TEST_F(Fenstertest, WorkPlanCellMatchingNoEntrySelectsTheEmptyOneWhenStepping) {
  // Absetzung gets date names in its Aktiv cells. Belegung gets L_Belegung, which is no date name,
  // and an empty text in its Erledigt cells.
  datenbank().ausfuehren("update Arbeitsplanoptionen set Aktiv_gross = 'Letzte Belegung', Aktiv_klein = 'Zugangsdatum' "
                         "where Arbeitsart = 'Absetzung'");
  datenbank().ausfuehren("update Arbeitsplanoptionen set Erledigt_gross = 'L_Belegung', Erledigt_klein = '' "
                         "where Arbeitsart = 'Belegung'");
  EV_Arbeitsplandaten f;
  f.show();
  ASSERT_EQ(f.li->zellentext(1, "Arbeitsart"), "Absetzung");
  ASSERT_EQ(f.li->zellentext(2, "Arbeitsart"), "Belegung");
  f.li->aktuellezeile(1);
  eingabemodus = "Ändern";
  EV_Arbeitsplandaten_Eingabe e(f.li, &f);
  e.show();
  EXPECT_EQ(e.kom[1]->currentText(), "Letzte Belegung");
  test::auswaehlen(e.kom[3], "Letzte Absetzung");
  Skriptdialoge s;
  // ok_Click(2) saves Absetzung and steps on to Belegung.
  e.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(e.t->text(), "Belegung");
  EXPECT_EQ(e.kom[1]->currentIndex(), 0);  // not the previous row's choice
  EXPECT_EQ(e.kom[2]->currentIndex(), 0);
  EXPECT_EQ(e.kom[3]->currentIndex(), 0);  // "L_Belegung" is no date name
  EXPECT_EQ(e.kom[0]->currentText(), "Letzte Absetzung");
  // Saving Belegung writes its unmatched cells back as empty texts. Both Erledigt fields of a pair
  // are then empty, so the both-or-none rule holds and no reason is given.
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().wert("select Aktiv_gross || '|' || Erledigt_gross from Arbeitsplanoptionen where "
                             "Arbeitsart = 'Belegung'").toString(),
            "|");
}

TEST_F(Fenstertest, WorkPlanNewDefaultsAndAllFourReasons) {
  EV_Arbeitsplandaten f;
  f.show();
  eingabemodus = "Neu";
  EV_Arbeitsplandaten_Eingabe e(f.li, &f);
  e.show();
  // A new work plan starts with 1 in both day fields and the first entry in every combo.
  EXPECT_EQ(e.tz[0]->text(), "1");
  EXPECT_EQ(e.tz[1]->text(), "1");
  for (QComboBox* k : e.kom) EXPECT_EQ(k->currentIndex(), 0);
  test::tippen(e.tz[0], "5");
  test::tippen(e.tz[1], "3");
  test::auswaehlen(e.kom[4], 2);
  Skriptdialoge s;
  // Four reasons come at once: no name, 5 days from above 3 days to, no reference date, and only
  // kom[4] of its Erledigt pair chosen.
  s.meldung(lead +
            "...der Arbeitsplan eingegeben werden muß.\r\n...die 'Tage von' nicht höher sein dürfen als die 'Tage "
            "bis'.\r\n...der Bezugstermin eingegeben werden muß.\r\n...in den Erledigungs-Gruppen (Rahmenfelder) "
            "entweder in beiden Auswahlfelder ein Termin ausgewählt werden muß oder in keinem.\r\n");
  e.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  // An emptied day field falls back to 1, and 998 stepped up twice stops at 999.
  test::tippen(e.tz[1], "");
  EXPECT_EQ(e.tz[1]->text(), "1");
  test::tippen(e.tz[0], "998");
  emit e.UpDown[0]->upClick();
  emit e.UpDown[0]->upClick();
  EXPECT_EQ(e.tz[0]->text(), "999");
}

// ---------------------------------------------------------------- appointment entry

TEST_F(Fenstertest, AppointmentNewEntryNextTwiceFindsItself) {
  EV_Termine f;
  f.show();
  eingabemodus = "Neu";
  EV_Termine_Eingabe e(f.li, &f);
  e.show();
  EXPECT_EQ(e.t->text(), "");
  EXPECT_EQ(e.tdat->text(), "");
  EXPECT_EQ(e.kom->currentText(), "Einmalig");
  EXPECT_FALSE(e.calend->isVisible());
  // The calendar button shows and hides the calendar, which opens on 15.06.2024.
  e.calender->click();
  EXPECT_TRUE(e.calend->isVisible());
  EXPECT_EQ(e.calend->selectedDate(), QDate(2024, 6, 15));
  e.calender->click();
  EXPECT_FALSE(e.calend->isVisible());
  Skriptdialoge s;
  // An empty form gives both reasons.
  s.meldung(lead + "...der Termin eingegeben werden muß.\r\n...das Datum korrekt eingegeben werden muß.\r\n");
  e.ok_Click(0);
  test::tippen(e.t, "Klauenpflege");
  // The short date 1.7. is completed to 01.07.2024.
  test::tippen(e.tdat, "1.7.");
  EXPECT_EQ(e.tdat->text(), "01.07.2024");
  test::auswaehlen(e.kom, "Vierteljährlich");
  e.ok_Click(2);
  EXPECT_EQ(e.t->text(), "Klauenpflege");  // kind, date and interval stay for the next one
  s.meldung(lead + "...der Termin bereits existiert.\r\n");
  // The second save meets the row the first one stored and is refused as existing, so one row is
  // written and one sound plays.
  e.ok_Click(2);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().wert("select Wiederholung || ' ' || Datum from Termine").toString(),
            "Vierteljährlich 2024-07-01");
  EXPECT_EQ(tonanzahl(), 1);
}

// ---------------------------------------------------------------- keyword lists

QStringList gitterzeilen(Gitter* g) {
  // Collects the first column of rows 1 to zeilenanzahl.
  QStringList r;
  for (int z = 1; z <= g->zeilenanzahl(); ++z) r << g->zellentext(z, 1);
  return r;
}

TEST_F(Fenstertest, EnterPressesEveryButtonOfTheListAndEntryWindows) {
  {
    EV_Stichworte f;
    // knoepfeohneenter names every button that Enter does not press, and each window must give an
    // empty list. The entry window is destroyed in its own scope before the list window is
    // checked.
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  EV_Medizin f;
  f.show();
  eingabemodus = "Neu";
  {
    EV_Medizin_Eingabe e(f.li, &f);
    EXPECT_EQ(test::knoepfeohneenter(e), QStringList());
  }
  EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
}

TEST_F(Fenstertest, KeywordWindowOpensOnGroupsAndSwitchesLists) {
  EV_Stichworte f;
  f.show();
  EXPECT_TRUE(f.opti[0]->isChecked());
  EXPECT_EQ(f.windowTitle(), "Stichwörter");
  // The groups list opens sorted, in one column 6000 wide.
  EXPECT_EQ(gitterzeilen(f.li), (QStringList{"Läufer", "Mastschwein", "Zuchteber", "Zuchtsau"}));
  EXPECT_EQ(f.li->spaltenanzahl(), 1);
  EXPECT_EQ(f.li->spaltenobjekt(1).breite(), 6000);
  // opti_Click(2) switches to Stammdaten_Stallnummer, which starts empty, and leaves every option
  // enabled.
  f.opti_Click(2);
  EXPECT_EQ(f.tabelle(), "Stammdaten_Stallnummer");
  EXPECT_EQ(f.li->zeilenanzahl(), 0);
  for (QRadioButton* o : f.opti) EXPECT_TRUE(o->isEnabled());
  Skriptdialoge s;
  // With no rows, change, delete and print are each refused with their own message, and no list is
  // shown.
  s.meldung("Bitte markieren Sie zuerst den zu ändernden Datensatz!")
      .meldung(ohnezeileloeschen)
      .meldung("Keine zu listenden Daten gefunden");
  f.aendern_Click();
  f.loeschen_Click();
  f.comlisten_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listenangezeigt, 0);
}

// A stored keyword with a TAB or a line break shows on its one row with a blank for each, its row
// key kept behind it.
TEST_F(Fenstertest, KeywordsWithTabsOrLineBreaksKeepTheirRow) {
  db().ausfuehren("insert into Stammdaten_Stallnummer(Inhalt) values ('3' || char(9) || '4'), "
                  "('5' || char(13, 10) || '6')");
  EV_Stichworte f;
  f.show();
  f.opti_Click(2);
  // Each control character becomes one blank, so the list keeps its single column.
  EXPECT_EQ(gitterzeilen(f.li), (QStringList{"3 4", "5  6"}));
  EXPECT_EQ(f.li->spaltenanzahl(), 1);
}

TEST_F(Fenstertest, KeywordsAreTypedInPlaceAndCheckedBeforeTheyAreWritten) {
  EV_Stichworte f;
  f.show();
  // neu_Click opens an editor on a new fifth row of the grid.
  f.neu_Click();
  ASSERT_NE(f.editor(), nullptr);
  EXPECT_EQ(f.li->zeilenanzahl(), 5);
  QTest::keyClicks(f.editor(), "  ZUCHTSAU ");
  Skriptdialoge s;
  s.meldung(lead + "...das Stichwort bereits existiert.\r\n");
  // The text is compared trimmed and without case, so it clashes with Zuchtsau. The refused text
  // stays in the editor as typed.
  QTest::keyClick(f.editor(), Qt::Key_Return);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_NE(f.editor(), nullptr);  // the entry stays for correction
  EXPECT_EQ(f.editor()->text(), "  ZUCHTSAU ");
  f.editor()->setText("  Jungsau ");
  // Tab also commits the entry. The text is stored trimmed, sorts first and becomes the current
  // row.
  QTest::keyClick(f.editor(), Qt::Key_Tab);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.editor(), nullptr);
  EXPECT_EQ(gitterzeilen(f.li), (QStringList{"Jungsau", "Läufer", "Mastschwein", "Zuchteber", "Zuchtsau"}));
  EXPECT_EQ(f.li->zellentext(f.li->aktuellezeile(), 1), "Jungsau");
  // An empty new entry dropped with Esc leaves no row behind.
  f.neu_Click();
  QTest::keyClick(f.editor(), Qt::Key_Escape);
  EXPECT_EQ(f.editor(), nullptr);
  EXPECT_EQ(f.li->zeilenanzahl(), 5);
  // Stammdaten_Gruppe holds the four groups and Jungsau.
  EXPECT_EQ(datenbank().wert("select count(*) from Stammdaten_Gruppe").toInt(), 5);
}

// The width of the keyword field cannot be read for a new or a changed entry (memory runs short as its
// table's fields are read, after a table change emptied what the connection knew of them): the failure
// is said, as the program's handler says what comes past a window, no entry opens and a new one leaves
// no empty row. Read again, the entry opens with the field's width.
TEST_F(Fenstertest, AKeywordEntryWhoseWidthCannotBeReadOpensNotAndLeavesNoRow) {
  EV_Stichworte f;
  f.show();
  const struct {
    const char* name;
    std::function<void()> klick;
  } faelle[] = {{"Neu", [&] { f.neu_Click(); }},
                {"Ändern", [&] {
                   f.li->aktuellezeile(2);
                   f.aendern_Click();
                 }}};
  int aenderung = 0;
  for (const auto& fall : faelle) {
    SCOPED_TRACE(fall.name);
    // Each pass creates an index with a new name, so the schema changes again before its click.
    db().jetddl(QString("create index I%1 on Stammdaten_Gruppe(Inhalt)").arg(++aenderung));
    Skriptdialoge s;
    s.meldung("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    {
      test::Speichergrenze frei;
      test::Anweisungsgrenze grenze{1, "pragma_table_info('Stammdaten_Gruppe')", 0, true};
      grenze.an(db().handle());
      // ausnahmeabfangen runs the click the way the program's handler does, which shows the memory
      // message scripted above.
      ausnahmeabfangen([&] {
        fall.klick();
        return true;
      });
      test::Anweisungsgrenze::aus(db().handle());
      EXPECT_EQ(grenze.gezaehlt, 1);
    }
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(f.editor(), nullptr);
    EXPECT_EQ(gitterzeilen(f.li), (QStringList{"Läufer", "Mastschwein", "Zuchteber", "Zuchtsau"}));
    // Once the limit is lifted, the same click opens the editor with maxLength 20. Esc closes it,
    // so the next pass starts with no editor.
    fall.klick();
    ASSERT_NE(f.editor(), nullptr);
    EXPECT_EQ(f.editor()->maxLength(), 20);
    QTest::keyClick(f.editor(), Qt::Key_Escape);
  }
}

TEST_F(Fenstertest, KeywordChangeAndDeleteAddressTheirRow) {
  EV_Stichworte f;
  f.show();
  ASSERT_TRUE(f.li->zeilesuchen("Inhalt", "Läufer"));
  // Change opens the editor on the current row, filled with its text.
  f.aendern_Click();
  ASSERT_NE(f.editor(), nullptr);
  EXPECT_EQ(f.editor()->text(), "Läufer");
  Skriptdialoge s;
  s.meldung(lead + "...das Stichwort eingegeben werden muß.\r\n");
  // Blanks alone count as an empty keyword and are refused.
  f.editor()->setText("   ");
  QTest::keyClick(f.editor(), Qt::Key_Return);
  f.editor()->setText("LÄUFER");  // its own text in another case
  QTest::keyClick(f.editor(), Qt::Key_Return);
  EXPECT_EQ(s.bericht(), "");
  // A case change of a row's own text is no duplicate: it is stored, and no row is added.
  EXPECT_EQ(datenbank().wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'LÄUFER'").toInt(), 1);
  EXPECT_EQ(datenbank().wert("select count(*) from Stammdaten_Gruppe").toInt(), 4);

  f.opti_Click(2);
  f.neu_Click();
  f.editor()->setText("Abteil 12345");
  // The length refusal is scripted first. maxLength is then raised so the 12 characters can be
  // entered and refused, while 9 are accepted.
  s.meldung(lead + "...das Stichwort höchstens 10 Zeichen lang sein darf.\r\n");
  // Typing stops at the pen's ten characters; a longer text that gets in is refused.
  EXPECT_EQ(f.editor()->maxLength(), 10);
  f.editor()->setMaxLength(32767);
  f.editor()->setText("Abteil 12345");
  QTest::keyClick(f.editor(), Qt::Key_Return);
  f.editor()->setText("Abteil 12");
  QTest::keyClick(f.editor(), Qt::Key_Return);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(gitterzeilen(f.li), QStringList{"Abteil 12"});

  einstellungszahl[55] = 1;
  f.li->aktuellezeile(1);
  // As in the medicine list, the Del key answered no keeps the row, and the button answered yes
  // deletes it.
  s.frage(loeschfrage, false);
  QTest::keyClick(f.li->ansicht(), Qt::Key_Delete);
  EXPECT_EQ(f.li->zeilenanzahl(), 1);
  s.frage(loeschfrage, true);
  f.loeschen_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.li->zeilenanzahl(), 0);
  EXPECT_EQ(datenbank().wert("select count(*) from Stammdaten_Stallnummer").toInt(), 0);
}

TEST_F(Fenstertest, KeywordListPrintsItsOneColumn) {
  EV_Stichworte f;
  f.show();
  // opti_Click(1) shows the second list, with its two keywords.
  f.opti_Click(1);
  Skriptdialoge s;
  f.comlisten_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(listenangezeigt, 1);
  ASSERT_EQ(gelesen->spaltenanzahl(), 1);
  EXPECT_EQ(gelesen->spaltenobjekt(1).titel(), "Inhalt");
  EXPECT_EQ(gitterzeilen(gelesen.get()), (QStringList{"DL", "Pietrain"}));
  EXPECT_EQ(gelesen->zeilenzellen(1), QStringList{"DL"});  // the row key is not printed
}

}  // namespace
}  // namespace ebrix
