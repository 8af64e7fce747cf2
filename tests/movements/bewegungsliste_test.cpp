// The movement list with its service and pregnancy-check entry forms, driven headless: the list is
// shown offscreen, an entry form is handed to a script instead of running modally, and every
// message and question goes through the scripted dialog service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <new>

#include "common/auswaehlen.h"
#include "common/bildschirm.h"
#include "core/globals.h"
#include "movements/bewegungseingabe.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/spaltenspeicher.h"
#include "platform/ton.h"

using namespace ebrix;

// Lets googletest print QString values in failure messages as quoted text.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Message for a missing or invalid date; DatumsregelSchreibtNichts expects it twice.
const QString datumfehlt = QStringLiteral("Das Datum muß eingegeben werden!");

// Fixture for the list window w: as the tests use it, oeffnen(art, row, marked) opens the list
// with a booking kind, a current animal row and marked rows, and formular<T>() hands the next
// entry form of type T to a script that runs when a button opens it.
class Bewegungsliste : public test::Bewegungslistentest {
 protected:
  QString text(const QString& sql, const QVariantList& p = {}) {
    const QVariant v = db().wert(sql, p);
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
  // Inserts a one-service booking row directly, bypassing the forms, with kind "K" and cost 0
  // unless told otherwise, and returns its id.
  qint64 belegung(qint64 sau, const QString& datum, const QString& eber = {}, const QString& art = "K") {
    return db().einfuegen("Belegung", {{"Datum", datum}, {"Ebernr", eber}, {"Deckanzahl", 1}, {"Belegungart", art},
                                       {"Kosten", 0}, {"Kennung", sau}});
  }
};

TEST_F(Bewegungsliste, NeueBelegungMitVorgabenFuerEineMarkierteSau) {
  const qint64 sau = tier("4711");
  Skriptdialoge s;
  oeffnen(0, 1, {1});
  // The title shows the current animal's number followed by " / "; the spacing is compared
  // exactly.
  EXPECT_EQ(w->windowTitle(), "Bewegungsdaten für das Schwein:  4711 / ");
  bool geschlossen = false;
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    EXPECT_EQ(f.windowTitle(), "Belegung (Besamung) eingeben");
    EXPECT_EQ(f.bezschwein[1]->text(), "4711");
    // The form opens dated 15.06.2024; the bare day typed in DatumsregelSchreibtNichts completes
    // into the same June 2024.
    EXPECT_EQ(f.tdat->text(), "15.06.2024");
    // The record-stepping button ok[1] is hidden in new mode; in change mode it is shown.
    EXPECT_FALSE(f.ok[1]->isVisibleTo(&f));
    QSignalSpy zu(&f, &QDialog::finished);
    // okKlick(0) saves and closes, so finished must fire exactly once.
    EXPECT_TRUE(f.okKlick(0));
    geschlossen = zu.count() == 1;
  });
  // neuKlick opens the form, runs the script above and returns only after it, so the checks below
  // see its result.
  w->neuKlick();
  EXPECT_TRUE(geschlossen);
  EXPECT_EQ(eingabemodus, "Neu");
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Belegung");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Datum"), "15.06.2024");
  EXPECT_EQ(a.zahl("Deckanzahl"), 1);
  EXPECT_EQ(a.text("Belegungart"), "K");
  EXPECT_EQ(a.dezimal("Kosten"), 0.0);
  EXPECT_EQ(a.text("Ebernr"), "");
  EXPECT_EQ(a.text("Bemerkung"), "");
  EXPECT_EQ(a.zahl("Kennung"), sau);
  EXPECT_FALSE(a.naechste());
  // One sound is played for the saved booking; KeinTonMitAbgeschaltetemTon covers the silent
  // setting.
  EXPECT_EQ(tonanzahl(), 1);
  EXPECT_EQ(w->li->zeilenanzahl(), 1);  // the list shows the booking once the form is closed
  EXPECT_EQ(w->li->aktuellezeile(), 1);
}

// bildschirmfehler lists layout problems of the window; an empty list means frame and buttons fit.
TEST_F(Bewegungsliste, PasstMitRahmenUndKnoepfenAufDenBildschirm) {
  tier("4711");
  oeffnen(0, 1, {});
  EXPECT_EQ(test::bildschirmfehler(*w), QStringList());
}

// A reload that fails past the database (memory running out while the grid codes the bookings
// read) is said in German; every button, every kind and the animal list come back, and the next
// animal chosen has its bookings read.
TEST_F(Bewegungsliste, SpeichermangelBeimNeuladenGibtKnoepfeUndTierlisteZurueck) {
  // The first animal has one booking and the second two, so the row counts after the failure and
  // after the switch tell the two reads apart.
  const qint64 erste = tier("1");
  const qint64 zweite = tier("2");
  belegung(erste, "01.05.2024");
  belegung(zweite, "02.05.2024");
  belegung(zweite, "03.05.2024");
  oeffnen(0, 1, {});
  ASSERT_EQ(w->li->zeilenanzahl(), 1);

  Skriptdialoge s;
  s.meldung("Die Bewegungsdaten konnten nicht gelesen werden. Der Arbeitsspeicher reicht nicht aus.");
  // The probe runs while the grid codes the rows read and throws bad_alloc to simulate memory
  // running out.
  kodierprobeSetzen([] { throw std::bad_alloc(); });
  // as the program's handler around every event would take what comes past the window
  ausnahmeabfangen([&] {
    // An exception leaving bewegungeneinlesen reaches this wrapper; the scripted German message
    // must have been shown by then.
    w->bewegungeneinlesen();
    return true;
  });
  // Cleared again before the checks so the later animal switch reads normally.
  kodierprobeSetzen({});
  EXPECT_EQ(s.bericht(), "");
  // The grid is left empty rather than holding a partial read.
  EXPECT_EQ(w->li->zeilenanzahl(), 0);
  for (QPushButton* k : {w->neu, w->aendern, w->loeschen, w->kopieren, w->comhilfe, w->cmdschliessen})
    EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
  for (QRadioButton* o : w->opti) EXPECT_TRUE(o->isEnabled()) << o->objectName().toStdString();
  EXPECT_TRUE(w->schweinli->isEnabled());
  // No override cursor may remain, so a wait cursor set for the load was taken back on the failure
  // path.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Choosing the second animal reloads its two bookings and makes the last of them current.
  w->schweinli->aktuellezeile(2);
  EXPECT_EQ(w->li->zeilenanzahl(), 2);
  EXPECT_EQ(w->li->aktuellezeile(), 2);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Bewegungsliste, KeinTonMitAbgeschaltetemTon) {
  tier("1");
  // einstellungszahl[24] is set to 1 before opening; the booking is still written, only the sound
  // is left out.
  einstellungszahl[24] = 1;
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) { f.okKlick(0); });
  w->neuKlick();
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
  EXPECT_EQ(tonanzahl(), 0);
}

// Animal 2 is current but not marked and nothing else is marked; the booking goes to it alone.
TEST_F(Bewegungsliste, AktuellesTierZaehltAlsMarkiert) {
  tier("1");
  const qint64 zweite = tier("2");
  oeffnen(0, 2, {});
  ASSERT_FALSE(w->schweinli->zeilemarkiert(2));
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) { EXPECT_TRUE(f.okKlick(0)); });
  w->neuKlick();
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung = ?", {zweite}), 1);
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
  EXPECT_EQ(tonanzahl(), 1);
}

// Rows 1, 2 and 4 are marked with row 2 current; answering the batch question with yes books all
// three.
TEST_F(Bewegungsliste, SammelbuchungJaBuchtAlleInZeilenfolge) {
  const qint64 a = tier("1"), b = tier("2");
  tier("3");
  const qint64 d = tier("4");
  Skriptdialoge s;
  s.frage("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 3 Schweinen vorgenommen werden?", true);
  oeffnen(1, 2, {1, 2, 4});
  formular<EE_Bewegungsdaten_Traechtigkeit>([](EE_Bewegungsdaten_Traechtigkeit& f) {
    // The decimal comma in "1,5" is stored as the cost 1.5 on every row.
    tippen(f.tz[0], "1,5");
    EXPECT_TRUE(f.okKlick(0));
    // gebuchtezeilen reports the list rows booked, in row order.
    EXPECT_EQ(f.gebuchtezeilen(), (QVector<int>{1, 2, 4}));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  QVector<qint64> kennungen;
  Abfrage q = db().abfrage("select Kennung, Kosten, Trächtig from Trächtigkeit order by ID");
  while (q.naechste()) {
    kennungen << q.zahl("Kennung");
    EXPECT_EQ(q.dezimal("Kosten"), 1.5);
    EXPECT_EQ(q.text("Trächtig"), "J");
  }
  // Rows are inserted in list order, so ordering by ID gives a, b, d.
  EXPECT_EQ(kennungen, (QVector<qint64>{a, b, d}));
  // A batch of three bookings still plays a single sound.
  EXPECT_EQ(tonanzahl(), 1);
}

TEST_F(Bewegungsliste, SammelbuchungNeinUndUnmarkiertesAktuellesTier) {
  tier("1");
  tier("2");
  const qint64 c = tier("3");
  Skriptdialoge s;
  // The current animal is not marked but counts: three animals in the question.
  s.frage("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 3 Schweinen vorgenommen werden?", false);
  // Rows 1 and 2 are marked and row 3 is current; with the answer no only the current animal c is
  // booked.
  oeffnen(0, 3, {1, 2});
  // Unmarks row 3 explicitly, so the third animal in the question comes from being current, not
  // from a mark.
  w->schweinli->zeilemarkiert(3, false);
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) { EXPECT_TRUE(f.okKlick(0)); });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
  EXPECT_EQ(anzahl("select Kennung from Belegung"), c);
}

// An empty date and an impossible one are both rejected with datumfehlt and keep the form open;
// neither writes a row.
TEST_F(Bewegungsliste, DatumsregelSchreibtNichts) {
  tier("1");
  Skriptdialoge s;
  s.meldung(datumfehlt).meldung(datumfehlt);
  oeffnen(1, 1, {1});
  formular<EE_Bewegungsdaten_Traechtigkeit>([](EE_Bewegungsdaten_Traechtigkeit& f) {
    QSignalSpy zu(&f, &QDialog::finished);
    tippen(f.tdat, "");
    // okKlick returns false when the date rule stops the save.
    EXPECT_FALSE(f.okKlick(2));
    tippen(f.tdat, "31");  // completed on leaving to 31.06.2024, which is no date
    f.tdat->setFocus();
    EXPECT_FALSE(f.okKlick(0));
    // The invalid completion is cleared from the field.
    EXPECT_EQ(f.tdat->text(), "");
    EXPECT_EQ(zu.count(), 0);
    tippen(f.tdat, "3");
    // okKlick(2) saves and keeps the form open; the only row written is the one dated 03.06.2024.
    EXPECT_TRUE(f.okKlick(2));  // a bare day completes to the current month
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Trächtigkeit"), 1);
  EXPECT_EQ(text("select Datum from Trächtigkeit"), "03.06.2024");
  EXPECT_EQ(tonanzahl(), 1);
}

// Saving with OK-next in new mode resets the fields for the next service but keeps the date.
TEST_F(Bewegungsliste, OkNaechsterImNeumodusBehaeltDasDatum) {
  tier("1");
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) {
    QSignalSpy zu(&f, &QDialog::finished);
    tippen(f.tdat, "01.06.2024");
    tippen(f.kom[0], "E7");
    tippen(f.tz[0], "2");
    // Picks the second entry of the kind list, which is stored as "N" below.
    test::auswaehlen(f.kom[1], 1);
    EXPECT_TRUE(f.okKlick(2));
    EXPECT_EQ(zu.count(), 0);  // still open for the next service
    EXPECT_EQ(f.tdat->text(), "01.06.2024");
    EXPECT_EQ(f.kom[0]->currentText(), "");
    // Defaults come back: Deckanzahl 1, kind K and cost 0,00 with a decimal comma.
    EXPECT_EQ(f.tz[0]->text(), "1");
    EXPECT_EQ(f.kom[1]->currentText(), "K");
    EXPECT_EQ(f.tz[1]->text(), "0,00");
    EXPECT_EQ(f.kom[0]->findText("E7"), 0);  // the new boar is offered from now on
  });
  w->neuKlick();
  // The values typed before the reset are the ones stored.
  EXPECT_EQ(text("select Ebernr from Belegung"), "E7");
  EXPECT_EQ(anzahl("select Deckanzahl from Belegung"), 2);
  EXPECT_EQ(text("select Belegungart from Belegung"), "N");
}

// Three bookings in date order with the third current; in the form okKlick(2) saves and steps
// forward and okKlick(1) steps back, both wrapping round at the ends.
TEST_F(Bewegungsliste, AendernBlaettertUndZeigtDenGespeichertenStand) {
  const qint64 sau = tier("1");
  const qint64 b1 = belegung(sau, "01.01.2024", "E1");
  belegung(sau, "01.02.2024", "E2", "N");
  const qint64 b3 = belegung(sau, "01.03.2024", "E3");
  oeffnen(0, 1, {1});
  ASSERT_EQ(w->li->aktuellezeile(), 3);
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    EXPECT_TRUE(f.ok[1]->isVisibleTo(&f));
    EXPECT_EQ(f.kom[0]->currentText(), "E3");
    tippen(f.kom[0], "E9");
    EXPECT_TRUE(f.okKlick(2));  // saved, then from the last record to the first
    EXPECT_EQ(f.tdat->text(), "01.01.2024");
    EXPECT_EQ(f.kom[0]->currentText(), "E1");
    EXPECT_TRUE(f.okKlick(1));  // from the first back to the last: as saved a moment ago
    EXPECT_EQ(f.kom[0]->currentText(), "E9");
    EXPECT_TRUE(f.okKlick(1));
    EXPECT_EQ(f.kom[0]->currentText(), "E2");
    EXPECT_EQ(f.kom[1]->currentText(), "N");  // a stored "N" is shown and kept
    // Saves E2 unchanged and closes; the counts below show no record added or lost.
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  // eingabemodus records the mode the form was opened in.
  EXPECT_EQ(eingabemodus, "Ändern");
  EXPECT_EQ(text("select Ebernr from Belegung where ID = ?", {b3}), "E9");
  EXPECT_EQ(text("select Ebernr from Belegung where ID = ?", {b1}), "E1");
  EXPECT_EQ(anzahl("select count(*) from Belegung where Belegungart = 'N'"), 1);
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 3);
}

// The booking is deleted while its change form is open, so the save finds no row.
TEST_F(Bewegungsliste, AendernEinesVerschwundenenSatzes) {
  const qint64 sau = tier("1");
  const qint64 b = belegung(sau, "01.01.2024");
  Skriptdialoge s;
  s.meldung("Der Datensatz, der geändert werden sollte, ist nicht mehr vorhanden. Es wurde nichts gespeichert.");
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    QSignalSpy zu(&f, &QDialog::finished);
    db().ausfuehren("delete from Belegung where ID = ?", {b});
    // The save fails, the scripted message is shown and the form stays open.
    EXPECT_FALSE(f.okKlick(0));
    EXPECT_EQ(zu.count(), 0);
    EXPECT_FALSE(f.ok[0]->isEnabled());  // no record left to change
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 0);
  // No sound is played for a failed save.
  EXPECT_EQ(tonanzahl(), 0);
}

// Animal 3 is current with two bookings, animal 1 has one and animal 2 none.
TEST_F(Bewegungsliste, SchweinwechselImFormularUndInDerListe) {
  const qint64 a = tier("1"), b = tier("2"), c = tier("3");
  belegung(a, "01.01.2024");
  belegung(c, "05.05.2024");
  belegung(c, "06.05.2024");
  oeffnen(0, 3, {3});
  EXPECT_EQ(w->li->zeilenanzahl(), 2);
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    tippen(f.tdat, "10.06.2024");
    f.nextschweinKlick(1);  // from the last animal to the first
    EXPECT_EQ(f.bezschwein[1]->text(), "1");
    // The typed date survives the switch, and the list behind the form follows to animal 1's
    // single booking.
    EXPECT_EQ(f.tdat->text(), "10.06.2024");
    EXPECT_EQ(w->li->zeilenanzahl(), 1);
    f.nextschweinKlick(0);  // and back round to the last
    EXPECT_EQ(f.bezschwein[1]->text(), "3");
    // Stepping back once more lands on animal 2, which gets the booking.
    f.nextschweinKlick(0);
    EXPECT_EQ(f.bezschwein[1]->text(), "2");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung = ?", {b}), 1);
  // In the list window, stepping forward from animal 2 reaches 3 with its two bookings, then wraps
  // to 1, and the title follows.
  w->nextschwein1Klick(1);
  EXPECT_EQ(w->schweinli->aktuellezeile(), 3);
  EXPECT_EQ(w->li->zeilenanzahl(), 2);
  w->nextschwein1Klick(1);
  EXPECT_EQ(w->schweinli->aktuellezeile(), 1);
  EXPECT_EQ(w->windowTitle(), "Bewegungsdaten für das Schwein:  1 / ");
}

// Stored texts with a TAB or a line break keep their cells in the animal list: the row has its
// sixteen cells, each text with a blank for the TAB or break.
TEST_F(Bewegungsliste, TabsUndUmbruecheImTextVerschiebenKeineSpalte) {
  // The number holds a TAB, Gruppe a CR LF pair and Stallnr a bare LF.
  tier("47\t11", "Sau", {{"Gruppe", "A\r\nB"}, {"Stallnr", "3\n4"}, {"Anz_Belegungen", 2}});
  oeffnen(0, 1, {1});
  ASSERT_EQ(w->schweinli->zeilenanzahl(), 1);
  ASSERT_EQ(w->schweinli->spaltenanzahl(), 16);
  QStringList zellen;
  for (const char* s : {"nummer", "gruppe", "stallnr", "Anz_Belegungen"}) zellen << w->schweinli->zellentext(1, s);
  // Each control character becomes one blank, so the CR LF pair gives two: "A  B".
  EXPECT_EQ(zellen, (QStringList{"47 11", "A  B", "3 4", "2"}));
}

TEST_F(Bewegungsliste, ZyklusdatenpruefungGegenDieAktuellenDaten) {
  // einstellungszahl[43] is set to 1 before opening; the scripted message below is expected from
  // the check.
  einstellungszahl[43] = 1;
  const qint64 sau = tier("4711");
  Skriptdialoge s;
  // The gap is 19 days: farrowing on 01.03.2006, service typed as 20.03.2006.
  s.meldung("~...Differenz Ferkelung - Belegung 19 Tage?");
  oeffnen(2, 1, {1});
  // A farrowing booked after the list was opened: the list's animal columns still show none.
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2006"}, {"Kennung", sau}});
  // The stale empty cell shows the check must read the farrowing from the database to find the 19
  // days.
  ASSERT_EQ(w->schweinli->zellentext(1, "L_Ferkelung"), "");
  // Switching the kind from 2 to 0 also sets the global bewegungsart.
  w->optiKlick(0);
  EXPECT_EQ(bewegungsart, 0);
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) {
    tippen(f.tdat, "20.03.2006");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
}

// Three batch cases: a sow with a boar is refused, a group without a sow only gets a hint, and
// kind 7 gives none.
TEST_F(Bewegungsliste, ArtgruppenBeiSammelbuchungen) {
  tier("S1", "Sau");
  tier("E1", "Eber");
  tier("M1", "Mast");
  tier("F1", "Ferkel");
  const QString gruppen = QStringLiteral(
      "Sie haben für Sammelbuchungen mehrere Schweine markiert. Für Sammelbuchungen dürfen nur Tiere einer Art (nur "
      "Sauen, nur Eber oder nur Masttiere) ausgewählt werden!. Bitte ändern Sie deshalb Ihre Auswahl entsprechend ab!");
  const QString keinesau = QStringLiteral(
      "Sie haben zur Zeit kein Schwein der Art 'Sau' ausgewählt. Die gewünschte Aktion macht eigentlich nur bei Sauen "
      "Sinn. Das Modul für die Eingabe wird jetzt trotzdem geöffnet!");
  {
    Skriptdialoge s;
    s.meldung(gruppen);
    // Sow and boar marked together: the kind-group message and no form.
    oeffnen(0, 1, {1, 2});
    int geoeffnet = 0;
    // Replaces showing the form, so opening is only counted.
    w->formularzeigen = [&](QDialog&) { ++geoeffnet; };
    w->neuKlick();
    EXPECT_EQ(geoeffnet, 0);
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    s.meldung(keinesau);
    // Animals 3 and 4 are marked with 3 current, none of them a sow; after the hint the form opens
    // once.
    oeffnen(0, 3, {3, 4});
    int geoeffnet = 0;
    w->formularzeigen = [&](QDialog&) { ++geoeffnet; };
    w->neuKlick();
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;  // treatments give no hint
    oeffnen(7, 2, {2});
    // The factory for kind 7 is swapped for a counting one and put back afterwards, so later tests
    // get the real form.
    EE_Bewegungsdaten::Eingabefabrik vorher = EE_Bewegungsdaten::eingabeformular(7);
    int geoeffnet = 0;
    EE_Bewegungsdaten::eingabeformularsetzen(7, [&](Bewegungskontext&, QWidget*) {
      ++geoeffnet;
      return std::unique_ptr<QDialog>(new QDialog);
    });
    w->formularzeigen = [](QDialog&) {};
    w->neuKlick();
    EE_Bewegungsdaten::eingabeformularsetzen(7, vorher);
    EXPECT_EQ(geoeffnet, 1);
    EXPECT_EQ(s.bericht(), "");
  }
}

// Three refusals in turn, each with its message and none opening a form.
TEST_F(Bewegungsliste, AendernNurMitEinemTierUndEinemSatz) {
  const qint64 sau = tier("1");
  tier("2");
  Skriptdialoge s;
  s.meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.")
      .meldung("Bei Änderungen darf nur ein Schwein markiert sein!")
      .meldung("Bei Verschiebungen darf nur ein Schwein markiert sein!");
  oeffnen(0, 1, {1});
  int geoeffnet = 0;
  w->formularzeigen = [&](QDialog&) { ++geoeffnet; };
  // No booking exists yet, so there is no record to change.
  w->aendernKlick();
  belegung(sau, "01.01.2024");
  // aktivieren reloads so the new booking is listed; then a second animal is marked.
  w->aktivieren();
  w->schweinli->zeilemarkiert(2, true);
  w->aendernKlick();
  // With kind 4, two marked animals are refused even for a new booking.
  bewegungsart = 4;
  w->neuKlick();
  EXPECT_EQ(geoeffnet, 0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Bewegungsliste, KopierenUndLoeschenAusDerListe) {
  const qint64 sau = tier("1");
  belegung(sau, "01.01.2024", "E1");
  Skriptdialoge s;
  const QString frage = QStringLiteral(
                            "Bitte geben Sie an, zu welchem neuen Datum der markierte Datensatz kopiert und eingetragen "
                            "werden soll! Wenn Sie nichts eintragen, wird der Datensatz nicht kopiert.") +
                        zeilenumbruch + zeilenumbruch +
                        QStringLiteral("Tipp: Das Datum kann in Kurzschreibweise (2, 4 oder 6-stellig) eingegeben werden.");
  // Answers in order: "3" completes to 03.06.2024 and is copied; an empty answer cancels without a
  // message; "99.99" is no date and is refused; then the delete question is declined once and
  // accepted once.
  s.eingabe(frage, "3")
      .meldung("Die markierte Buchung wurde auf das Datum 03.06.2024 kopiert.")
      .eingabe(frage, "")
      .eingabe(frage, "99.99")
      .meldung("Die markierte Buchung wurde nicht kopiert.")
      .frage("Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?", false)
      .frage("Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?", true);
  oeffnen(0, 1, {1});
  w->kopierenKlick();
  EXPECT_EQ(w->li->zeilenanzahl(), 2);
  EXPECT_EQ(w->li->zellentext(2, "Datum"), "03.06.2024");
  EXPECT_EQ(w->li->zellentext(2, "Ebernr"), "E1");
  w->kopierenKlick();  // empty answer: nothing, silently
  w->kopierenKlick();  // no date: refused
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 2);
  // einstellungszahl[55] is set to 1 before deleting; the scripted questions expect each delete to
  // be asked.
  einstellungszahl[55] = 1;
  // Row 1 is the original 01.01.2024 booking, so the copy is what remains.
  w->li->aktuellezeile(1);
  w->loeschenKlick();  // declined
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 2);
  w->loeschenKlick();
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 1);
  EXPECT_EQ(text("select Datum from Belegung"), "03.06.2024");
  EXPECT_EQ(w->li->zeilenanzahl(), 1);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Bewegungsliste, VerschiebungBeidseitigLoeschenUndKopieren) {
  const qint64 a = tier("4700"), b = tier("4711");
  // The pair is inserted by hand: a's +5 row to 4711 and b's -5 counter row.
  db().einfuegen("Verschiebung", {{"Datum", "10.04.2024"}, {"Anzahl_Ferkel", 5}, {"Zu_Saunr", "4711"}, {"Kennung", a}});
  const qint64 gegen = db().einfuegen(
      "Verschiebung", {{"Datum", "10.04.2024"}, {"Anzahl_Ferkel", -5}, {"Zu_Saunr", "4700"}, {"Kennung", b}});
  Skriptdialoge s;
  s.eingabe("~Bitte geben Sie an", "12.04.2024")
      .meldung("Die markierte Buchung wurde auf das Datum 12.04.2024 kopiert.")
      .eingabe("~Bitte geben Sie an", "13.04.2024")
      .meldung(gegenbuchungfehltmeldung());
  oeffnen(4, 1, {1});
  // Copying from a's side writes both sides on 12.04.2024, so b now has two -5 rows.
  w->kopierenKlick();
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where Datum = '2024-04-12'"), 2);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where Kennung = ? and Anzahl_Ferkel = -5", {b}), 2);
  w->li->aktuellezeile(1);
  // Deleting the original from a's side removes b's counter row gegen too, leaving the copied
  // pair.
  w->loeschenKlick();
  EXPECT_EQ(anzahl("select count(*) from Verschiebung where ID = ?", {gegen}), 0);
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 2);
  // All of b's rows are removed, and aktivieren reloads the list before the next copy.
  db().ausfuehren("delete from Verschiebung where Kennung = ?", {b});
  w->aktivieren();
  w->kopierenKlick();  // the other side is gone: no one-sided copy
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 1);
  EXPECT_EQ(s.bericht(), "");
}

// Closing through the window's close box recalculates once and reloads the main list once.
TEST_F(Bewegungsliste, JedesSchliessenRechnetNeu) {
  const qint64 sau = tier("1");
  belegung(sau, "01.02.2024");
  oeffnen(0, 1, {1});
  statusneuberechnen = 0;
  listeneuladen = 0;
  w->close();  // the title bar's close box
  EXPECT_TRUE(w->neuberechnet());
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(text("select L_Belegung from Sauen where ID = ?", {sau}), "01.02.2024");
  // N_Ferkelung lies 116 days after the last service on 01.02.2024.
  EXPECT_EQ(text("select N_Ferkelung from Sauen where ID = ?", {sau}), "27.05.2024");
}

// With no animals the module shows the message and closes, yet still recalculates and clears
// ferkelvorgabe.
TEST_F(Bewegungsliste, OhneTiereMeldungUndNeuberechnung) {
  Skriptdialoge s;
  s.meldung(
      "Es sind noch keine Tiere eingegeben. Bevor Sie Bewegungsdaten verwalten können, müssen Tiere eingegeben "
      "werden. Das Modul wird deshalb wieder geschlossen.");
  hauptliste(0, {});
  bewegungsart = 0;
  ferkelvorgabe = "11";
  // Built over the empty main list datali; ausfuehren shows the message and returns.
  EE_Bewegungsdaten leer(datali.get());
  leer.ausfuehren();
  EXPECT_TRUE(leer.neuberechnet());
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(ferkelvorgabe, "");
  EXPECT_EQ(s.bericht(), "");
}

// Stall choice marks animals by Stallnr; the pick list shows A1 first although B2 was inserted
// first.
TEST_F(Bewegungsliste, StallAuswahlMarkiertDieTiereEinesStalls) {
  tier("1", "Sau", {{"Stallnr", "A1"}});
  tier("2", "Sau", {{"Stallnr", "B2"}});
  tier("3", "Sau", {{"Stallnr", "A1"}});
  db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "B2"}});
  db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "A1"}});
  db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "C3"}});
  Skriptdialoge s;
  s.frage(QStringLiteral("ACHTUNG!!!") + zeilenumbruch + zeilenumbruch +
              "Es wurden keine Tiere im ausgewählten Stall gefunden. Deshalb wird das erste Tier markiert.",
          false);
  oeffnen(0, 2, {2});
  EXPECT_EQ(w->kom->itemText(0), "A1");
  EXPECT_EQ(w->kom->count(), 3);
  // A1 marks animals 1 and 3 and drops the earlier mark on 2.
  w->komKlick("A1");
  EXPECT_EQ(w->schweinli->markiertanzahl(), 2);
  EXPECT_FALSE(w->schweinli->zeilemarkiert(2));
  // With konalt checked the old marks stay, so B2 adds animal 2 for three.
  w->konalt->setChecked(true);
  w->komKlick("B2");
  EXPECT_EQ(w->schweinli->markiertanzahl(), 3);
  w->konalt->setChecked(false);
  // C3 has no animals: the scripted question is answered no, and row 1 is current afterwards.
  w->komKlick("C3");
  EXPECT_EQ(w->schweinli->aktuellezeile(), 1);
  EXPECT_EQ(s.bericht(), "");
}

// Kind 5 without an entry-form factory: neuKlick shows the not-yet-available message naming the
// kind.
TEST_F(Bewegungsliste, NichtVorhandenesEingabeformular) {
  tier("1");
  Skriptdialoge s;
  s.meldung("Die Eingabe von \"Verluste\" ist in dieser Programmversion noch nicht möglich.");
  const EE_Bewegungsdaten::Eingabefabrik vorher = EE_Bewegungsdaten::eingabeformular(5);
  EE_Bewegungsdaten::eingabeformularsetzen(5, {});
  oeffnen(5, 1, {1});
  w->neuKlick();
  // Restores the factory so later tests are not affected.
  EE_Bewegungsdaten::eingabeformularsetzen(5, vorher);
  EXPECT_EQ(s.bericht(), "");
}

// ---------------------------------------------------------------- the pick lists of the forms

TEST_F(Bewegungsliste, NeueStichworteInDieListen) {
  // Boar numbers in the pick list come from stored bookings, and remarks come from
  // Stammdaten_Bemerkung.
  const qint64 sau = tier("1");
  belegung(sau, "01.01.2024", "Zeus");
  belegung(sau, "02.01.2024", "ab");
  db().einfuegen("Stammdaten_Bemerkung", {{"Inhalt", "umrauschen"}});
  tier("2");
  Skriptdialoge s;
  s.frage("~Es sind mehere Schweine", true).frage("~Es sind mehere Schweine", true);
  oeffnen(0, 1, {1, 2});
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) {
    // "ab" sorts before "Zeus", so the list is not in plain character-code order, where capitals
    // come first.
    EXPECT_EQ(f.kom[0]->itemText(0), "ab");
    EXPECT_EQ(f.kom[0]->itemText(1), "Zeus");
    tippen(f.kom[0], "AB");  // differs in case only: a new entry
    tippen(f.kom[4], "Bein");
    // Saving for two animals with OK-next asks the batch question, answered yes.
    EXPECT_TRUE(f.okKlick(2));
    QStringList eber, bemerkungen;
    for (int i = 0; i < f.kom[0]->count(); ++i) eber << f.kom[0]->itemText(i);
    for (int i = 0; i < f.kom[4]->count(); ++i) bemerkungen << f.kom[4]->itemText(i);
    // "AB" joins as its own entry beside "ab", and "Bein" is added to the remarks.
    EXPECT_EQ(eber, (QStringList{"ab", "AB", "Zeus"}));
    EXPECT_EQ(bemerkungen, (QStringList{"Bein", "umrauschen"}));
    tippen(f.kom[0], "AB");
    tippen(f.kom[4], "Bein");
    // The same texts saved again add no duplicates to either list.
    EXPECT_TRUE(f.okKlick(0));
    EXPECT_EQ(f.kom[0]->count(), 3);
    EXPECT_EQ(f.kom[4]->count(), 2);
  });
  w->neuKlick();
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'Bein'"), 1);
  // Two saves for two animals give four rows, while the master entry is stored once.
  EXPECT_EQ(anzahl("select count(*) from Belegung where Bemerkung = 'Bein'"), 4);
  EXPECT_EQ(s.bericht(), "");
}

// bezschwein[10] shows the animal's N_Belegung; clicking it copies that date into the date field.
TEST_F(Bewegungsliste, KopfwertAlsBelegungsdatum) {
  tier("1", "Sau", {{"N_Belegung", "20.06.2024"}});
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) {
    EXPECT_EQ(f.bezschwein[10]->text(), "20.06.2024");
    // Clicking bezschwein[0] leaves the default date as it was.
    f.bezschwein[0]->geklickt();
    EXPECT_EQ(f.tdat->text(), "15.06.2024");
    emit f.bezschwein[10]->geklickt();
    EXPECT_EQ(f.tdat->text(), "20.06.2024");
    // Cancel writes nothing.
    f.abbrechenKlick();
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
  EXPECT_EQ(anzahl("select count(*) from Belegung"), 0);
}

// A stored pregnancy check with "N", cost 2.5 and a comment is shown as stored, the cost with a
// decimal comma.
TEST_F(Bewegungsliste, TraechtigkeitAendernZeigtNein) {
  const qint64 sau = tier("1");
  db().einfuegen("Trächtigkeit", {{"Datum", "01.04.2024"}, {"Trächtig", "N"}, {"Kosten", 2.5}, {"Kommentar", "spät"},
                                  {"Kennung", sau}});
  oeffnen(1, 1, {1});
  formular<EE_Bewegungsdaten_Traechtigkeit>([](EE_Bewegungsdaten_Traechtigkeit& f) {
    EXPECT_EQ(f.windowTitle(), "Trächtigkeitsfeststellung eingeben");
    EXPECT_EQ(f.kom[0]->currentText(), "N");
    EXPECT_EQ(f.tz[0]->text(), "2,50");
    EXPECT_EQ(f.kom[1]->currentText(), "spät");
    // The new comment is saved but, unlike a service remark, is not added to Stammdaten_Bemerkung.
    tippen(f.kom[1], "neu");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  EXPECT_EQ(text("select Trächtig from Trächtigkeit"), "N");
  EXPECT_EQ(text("select Kommentar from Trächtigkeit"), "neu");
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung"), 0);
}

}  // namespace
