// The farrowing, weaning, transfer and treatment forms opened from the movement list and driven
// headless: boxes are typed into and left as a user would, every message and question goes
// through the scripted dialog service, and the database shows what a save wrote.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "common/auswaehlen.h"
#include "common/speichergrenze.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelung.h"
#include "movements/verschiebung.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

using namespace ebrix;

// Drives the movement forms through the movement list and checks what they save. PrintTo lets
// googletest print a QString in a failed expectation as quoted text. Each test seeds animals and
// rows, then queues the messages and answers it expects on a Skriptdialoge, opens the list with
// oeffnen and hands formular a lambda that works the form once it is shown. Only after that does
// it trigger neuKlick or aendernKlick, and it finally checks the database and s.bericht().
// Behandlungsformular builds on Zyklusformular's setup and adds one stocked medicine.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Common head of every refused-input message; the tests append one "...reason\r\n" line per failed
// check, so several failures are expected in a single message rather than one message each.
const QString eingabefehler = QStringLiteral("Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n");

// Fixture for all cycle forms: it inherits the movement list setup and adds helpers that write
// rows straight into the database, so each test starts from a known stock of litters and
// movements.
class Zyklusformular : public test::Bewegungslistentest {
 protected:
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    einstellungszahl[43] = 0;  // no cycle-date hints unless a test asks for them
    // AbsetzungOhneFerkelungFragtNachDerBilanzUndNimmtKeineFerkel sets index 43 back to 1 after
    // this, and that is the test that gets the balance question.
    einstellungszahl[44] = 0;
  }
  // Reads the first value of a query as text; the tests use it with group_concat to compare a
  // whole ordered set of rows in one string.
  QString text(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toString(); }
  // Writes a litter whose total is always live plus dead, so a seeded litter of 11 is stored as 11
  // total, 11 live and 0 dead. The returned id is later used in "where ID = ?".
  qint64 ferkelung(qint64 sau, const QString& datum, int lebend, int tot = 0) {
    return db().einfuegen("Ferkelung", {{"Datum", datum}, {"Ferkel_Gesamt", lebend + tot}, {"Ferkel_Lebendig", lebend},
                                        {"Ferkel_Tot", tot}, {"Kennung", sau}});
  }
  // Seeds any table shaped as date, piglet count and sow id; the tests use it for Verluste,
  // Verschiebung and Absetzung rows.
  qint64 zeile(const QString& tabelle, qint64 sau, const QString& datum, int n) {
    return db().einfuegen(tabelle, {{"Datum", datum}, {"Anzahl_Ferkel", n}, {"Kennung", sau}});
  }
};

// --- Farrowing ----------------------------------------------------------------------------------

TEST_F(Zyklusformular, FerkelungNeuHaeltDieZahlenStimmigUndNummeriertDieWuerfe) {
  // One litter of 11 is already booked, so the new one entered here must take part in the litter
  // numbering.
  const qint64 sau = tier("412");
  ferkelung(sau, "01.05.2024", 11);
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    EXPECT_EQ(f.windowTitle(), "Ferkelung eingeben");
    EXPECT_EQ(f.titel->text(), "Dateneingabe Ferkelung");
    EXPECT_EQ(QStringList({f.tz[0]->text(), f.tz[1]->text(), f.tz[2]->text(), f.tz[3]->text(), f.tz[4]->text()}),
              QStringList({"1", "1", "0", "0,00", "0,00"}));
    // ok[1] is not visible when the form opens for a new entry; AbsetzungAendern… checks the
    // opposite in change mode.
    EXPECT_FALSE(f.ok[1]->isVisibleTo(&f));
    // The total follows the live-born and stillborn counts typed, and the live-born's arrow.
    tippen(f.tz[1], "9");
    EXPECT_EQ(f.tz[0]->text(), "9");
    tippen(f.tz[2], "3");
    EXPECT_EQ(f.tz[1]->text(), "9");
    EXPECT_EQ(f.tz[0]->text(), "12");
    // The total is 12 after the typed 9 and 3, and this click makes it 13. The saved row reads 13
    // total, 10 live and 3 dead, so the click raised the live-born count as well.
    f.UpDown[1]->upClick();  // live-born up moves the total
    EXPECT_EQ(f.tz[0]->text(), "13");
    tippen(f.tz[3], "1,4");
    // A typed "1,4" is shown with two decimals once the box is left.
    EXPECT_EQ(f.tz[3]->text(), "1,40");
    // Because this date lies before the existing litter, the new litter gets number 1 and the
    // stored one is renumbered to 2, as the group_concat below shows ordered by date.
    tippen(f.tdat, "10.01.2024");  // earlier than the litter already booked
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(text("select group_concat(LNr || '/' || Ferkel_Gesamt || '/' || Ferkel_Lebendig || '/' || Ferkel_Tot, ' ') "
                 "from (select * from Ferkelung where Kennung = ? order by Datum)",
                 {sau}),
            "1/13/10/3 2/11/11/0");
  // One tone is counted for the one booking; the refused save in the next test counts none.
  EXPECT_EQ(tonanzahl(), 1);
}

TEST_F(Zyklusformular, FerkelungVerweigertOhneDatumUndMitFalscherSumme) {
  // No litter is seeded, so nothing but the form's own checks can refuse the save.
  tier("412");
  Skriptdialoge s;
  s.meldung(eingabefehler + "...das Datum muß eingegeben werden!\r\n"
                            "...die Summe der lebendig und toten Ferkel gleich sein muß wie die Gesamtzahl.\r\n");
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    // The date is emptied and the three counts are typed in an order that leaves them
    // inconsistent, so both checks fail together and must come back in the one scripted message.
    tippen(f.tdat, "");
    tippen(f.tz[0], "5");
    tippen(f.tz[1], "5");
    tippen(f.tz[2], "7");
    QSignalSpy zu(&f, &QDialog::finished);
    EXPECT_FALSE(f.okKlick(0));
    EXPECT_EQ(zu.count(), 0);  // the form stays open
    // After the refusal the typed values are kept, which lets the user correct them instead of
    // typing them again.
    EXPECT_EQ(f.tz[2]->text(), "7");  // every value stays for correction
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Ferkelung"), 0);
  EXPECT_EQ(tonanzahl(), 0);
}

TEST_F(Zyklusformular, FerkelungKopfdatumWirdUebernommen) {
  // The sow is created with an N_Ferkelung value, which is the only source the form can copy a
  // date from.
  tier("412", "Sau", {{"N_Ferkelung", "20.06.2024"}});
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    // Emitting geklickt on entry 11 copies the sow's N_Ferkelung into tdat. Emitting it on entry 0
    // afterwards leaves that date unchanged.
    emit f.bezschwein[11]->geklickt();
    EXPECT_EQ(f.tdat->text(), "20.06.2024");
    emit f.bezschwein[0]->geklickt();
    EXPECT_EQ(f.tdat->text(), "20.06.2024");
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
}

// The weaning opened from a farrowing being changed books a new weaning with the live-born count
// typed there; the farrowing keeps its values, its sow and its record, and is booked afterwards.
TEST_F(Zyklusformular, AbsetzungAusDerFerkelungImAendernBuchtNeu) {
  // Two sows, each with one litter, so a later look at the other sow has real data to show and a
  // wrong sow would show up in the counts.
  const qint64 sau = tier("412");
  const qint64 andere = tier("413");
  const qint64 wurf = ferkelung(sau, "01.03.2024", 11);
  ferkelung(andere, "02.03.2024", 9);
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  // Selects the first list row, the litter of sow 412, which aendernKlick then opens for change.
  w->li->aktuellezeile(1);
  bool gesehen = false;
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    EXPECT_EQ(f.tz[1]->text(), "11");
    tippen(f.tz[1], "10");
    EXPECT_EQ(f.tz[0]->text(), "10");
    // formularzeigen takes the place of showing the nested dialog, so this lambda runs the weaning
    // form synchronously inside roCommand1Klick.
    f.formularzeigen = [&](QDialog& d) {
      auto* a = qobject_cast<EE_Bewegungsdaten_Absetzung*>(&d);
      ASSERT_NE(a, nullptr);
      gesehen = true;
      // While the nested form is open the help topic is "x", and it is back to "" once
      // roCommand1Klick returns.
      EXPECT_EQ(hilfethema, "x");
      EXPECT_TRUE(a->neumodus());
      // The weaning form opens in new mode with 10, the live-born count just typed and not yet
      // saved, rather than the stored 11.
      EXPECT_EQ(a->tz[0]->text(), "10");
      EXPECT_TRUE(a->bestand->isVisibleTo(a));
      tippen(a->tdat, "29.03.2024");
      // okKlick(2) books and keeps the form open; the count box shows the handed 10 again for the
      // next booking.
      EXPECT_TRUE(a->okKlick(2));               // books and stays for the next
      EXPECT_EQ(a->tz[0]->text(), "10");        // the handed count again
      // Moving to sow 413 keeps the handed 10 too, and cancelling there books nothing, as the
      // single Absetzung row below confirms.
      a->nextschweinKlick(1);                   // a look at the other sow
      EXPECT_EQ(a->bezschwein[1]->text(), "413");
      EXPECT_EQ(a->tz[0]->text(), "10");
      a->abbrechenKlick();
    };
    f.roCommand1Klick();
    EXPECT_EQ(hilfethema, "");
    EXPECT_EQ(f.tz[1]->text(), "10");
    EXPECT_EQ(f.bezschwein[1]->text(), "412");
    // The farrowing is saved only after the nested weaning is done, with the 10 typed earlier.
    EXPECT_TRUE(f.okKlick(0));
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_TRUE(gesehen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Absetzung where Kennung = ? and Anzahl_Ferkel = 10", {sau}), 1);
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 1);
  // The litter row keeps its id and now holds 10 live-born, so the change updated it in place.
  EXPECT_EQ(anzahl("select Ferkel_Lebendig from Ferkelung where ID = ?", {wurf}), 10);
  EXPECT_EQ(anzahl("select count(*) from Ferkelung where Kennung = ?", {andere}), 1);
  EXPECT_EQ(anzahl("select Ferkel_Lebendig from Ferkelung where Kennung = ?", {andere}), 9);
  EXPECT_EQ(ferkelvorgabe, "");  // the list cleared it when it became active again
}

TEST_F(Zyklusformular, VerschiebungAusDerFerkelungImAendernBuchtNeuMitGegenbuchung) {
  // The foster sow 500 must exist as an animal for the counter-booking to find it.
  const qint64 sau = tier("412"), amme = tier("500");
  ferkelung(sau, "01.03.2024", 14);
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    f.formularzeigen = [&](QDialog& d) {
      auto* v = qobject_cast<EE_Bewegungsdaten_Verschiebung*>(&d);
      ASSERT_NE(v, nullptr);
      // The transfer form is handed the litter's 14 as its starting count.
      EXPECT_EQ(v->tz[0]->text(), "14");
      EXPECT_FALSE(v->ok[1]->isVisibleTo(v));
      tippen(v->tz[0], "3");
      tippen(v->kom[0], "500");
      EXPECT_TRUE(v->okKlick(0));
    };
    // The transfer is booked from inside the change form, and the farrowing itself is then
    // cancelled; the transfer rows below still exist, so they do not depend on saving the
    // farrowing.
    f.ok_VerschiebungKlick();
    f.abbrechenKlick();
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  // The sow's row holds +3 and the foster sow's row holds the mirrored -3.
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {sau}), 3);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {amme}), -3);
}

// --- Weaning ----------------------------------------------------------------------------------------

TEST_F(Zyklusformular, AbsetzungVorschlagVerlustUndFerkelMitNummern) {
  // Litter 12, loss 2 and transfer 1 give the proposed weaning count 12 - 2 - 1 = 9, which is
  // checked in tz[0] and restferkel.
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 12);
  zeile("Verluste", sau, "05.03.2024", 2);
  zeile("Verschiebung", sau, "06.03.2024", 1);
  // An animal numbered 7-1 already exists, so the new piglets in stall 7 must start at 7-2.
  tier("7-1", "Ferkel", {{"Stallnr", "7"}});
  // A group Aufzucht exists in the master data, so the group typed below is a known entry.
  db().einfuegen("Stammdaten_Gruppe", {{"Inhalt", "Aufzucht"}});
  Skriptdialoge s;
  // The question names the 2 piglets that 9 proposed minus 7 weaned leaves; answering yes books
  // the loss with the reason chosen in kom[3].
  s.frage("Es ist ein Verlust von 2 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?", true);
  oeffnen(3, 1, {1});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    EXPECT_EQ(f.windowTitle(), "Absetzung eingeben");
    EXPECT_EQ(f.tz[0]->text(), "9");
    EXPECT_EQ(f.restferkel(), 9);
    EXPECT_EQ(f.tz[1]->text(), "0,00");
    EXPECT_TRUE(f.verlust->isVisibleTo(&f));
    EXPECT_EQ(f.kom[3]->itemText(2), "Grätscher");
    tippen(f.tz[0], "9");
    // With the full proposal typed, tz[2] is 0; weaning 7 of 9 makes it 2.
    EXPECT_EQ(f.tz[2]->text(), "0");
    tippen(f.tz[0], "7");
    EXPECT_EQ(f.tz[2]->text(), "2");
    tippen(f.kom[3], "Totgelegen");
    tippen(f.kom[2], "7");
    tippen(f.kom[4], "Aufzucht");
    tippen(f.tz[1], "6,5");
    tippen(f.tdat, "29.03.2024");
    EXPECT_TRUE(f.okKlick(0));
  });
  // listeneuladen is reset so the check below counts only the reloads caused by this booking,
  // which is exactly one.
  listeneuladen = 0;
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Absetzung where Kennung = ?", {sau}), 7);
  // The loss row carries the weaning date, stored in the database's year-first form, and the
  // reason typed.
  EXPECT_EQ(text("select Grund from Verluste where Datum = '2024-03-29'"), "Totgelegen");
  // Seven weaned piglets become seven animals: numbers continue after the existing 7-1, and
  // tattoos count from 412-1 under the sow's number.
  EXPECT_EQ(text("select group_concat(Nummer || ':' || Tätowierung, ' ') from (select * from Sauen where "
                 "Art = 'Ferkel' and Nummer <> '7-1' order by ID)"),
            "7-2:412-1 7-3:412-2 7-4:412-3 7-5:412-4 7-6:412-5 7-7:412-6 7-8:412-7");
  // Stall 7 is added to the stall master data once.
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Stallnummer where Inhalt = '7'"), 1);
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(tonanzahl(), 1);
}

TEST_F(Zyklusformular, AbsetzungOhneFerkelungFragtNachDerBilanzUndNimmtKeineFerkel) {
  // The sow has no litter, so the balance since the last farrowing starts at 0.
  tier("412");
  einstellungszahl[43] = 1;
  Skriptdialoge s;
  s.frage("Lt. den aktuellen Dateneingaben ist die Summe der Ferkel seit der letzten Ferkelung (Lebendzugang - "
          "Verluste - Verschiebung - Absetzung) bei der Sau 412 auf -1 (also unter 0).\r\n\r\n"
          "Soll die Buchung trotzdem gespeichert werden?",
          false)
      .frage("~bei der Sau 412 auf -1 (also unter 0).", true)
      .meldung("~...Absetzung ohne vorherige Ferkelung eingetragen.")
      .meldung("Von der Sau 412 können die Ferkel nicht in den Bestand übernommen werden, weil keine Ferkelung "
               "gefunden wurde.");
  oeffnen(3, 1, {1});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    // With no litter the form proposes 1, and weaning 1 from a balance of 0 gives the -1 that both
    // balance questions name.
    EXPECT_EQ(f.tz[0]->text(), "1");
    tippen(f.kom[2], "7");
    // The first question is answered No; the save is refused and the count query inside the lambda
    // proves nothing was written yet.
    EXPECT_FALSE(f.okKlick(0));  // No: nothing saved, the form stays
    EXPECT_EQ(anzahl("select count(*) from Absetzung"), 0);
    // The second try is answered Yes and saves. The two messages that follow report that there was
    // no litter and that no piglets can be taken into stock, which the zero Ferkel count below
    // confirms.
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 0);
}

TEST_F(Zyklusformular, AbsetzungSammelbuchungNenntJedeSauUndPrueftKeineBilanz) {
  // Two sows with 5 live-born each, selected together, make this a batch booking.
  const qint64 a = tier("412"), b = tier("413");
  ferkelung(a, "01.03.2024", 5);
  ferkelung(b, "02.03.2024", 5);
  Skriptdialoge s;
  s.frage("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 2 Schweinen vorgenommen werden?\r\n\r\n"
          "Bei mehreren Schweinen findet keine Prüfung bezüglich der vorhandenen Ferkel statt.",
          true)
      .frage("Bei der Sau 412 ist ein Verlust von 3 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht "
             "werden?",
             true)
      .frage("Bei der Sau 413 ist ein Verlust von 3 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht "
             "werden?",
             false);
  oeffnen(3, 1, {1, 2});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    // tz[2] is typed by hand here, and its 3 is the loss each per-sow question names.
    tippen(f.tz[0], "8");  // more than either sow has: no balance question in a batch
    tippen(f.tz[2], "3");
    tippen(f.kom[2], "A");
    // With kon checked, the created animals are counted below under Art 'Mast', not 'Ferkel' as in
    // the single-sow test.
    f.kon->setChecked(true);
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 2);
  // Only sow 412 answered yes to booking its loss, so one loss row exists, and it carries 412 as
  // Muttersau.
  EXPECT_EQ(anzahl("select count(*) from Verluste where Kennung = ? and Muttersau = '412'", {a}), 1);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 1);
  // Sow 413 still gets all 8 typed piglets even though her loss was declined.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Mast' and Tätowierung like '413-%'"), 8);
  // Stall A numbers run on across both sows: 412 takes A-1 to A-8 and 413 takes A-9 to A-16, so
  // A-16 carries 413's farrowing date as its birth date.
  EXPECT_EQ(text("select Geburtsdatum from Sauen where Nummer = 'A-16'"), "02.03.2024");
}

TEST_F(Zyklusformular, AbsetzungAendernGibtDieAlteAnzahlZurueckUndVerbirgtBestandUndVerlust) {
  // A litter of 10 and a weaning of 10 already booked, so the weaning opened for change balances
  // to exactly 0.
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 10);
  const qint64 id = zeile("Absetzung", sau, "29.03.2024", 10);
  Skriptdialoge s;
  oeffnen(3, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    // The form opens in change mode, and the bestand and verlust boxes are hidden, because stock
    // and losses come only with a new booking.
    EXPECT_FALSE(f.neumodus());
    EXPECT_EQ(f.tz[0]->text(), "10");
    EXPECT_FALSE(f.bestand->isVisibleTo(&f));
    EXPECT_FALSE(f.verlust->isVisibleTo(&f));
    EXPECT_TRUE(f.ok[1]->isVisibleTo(&f));
    // The comment is cut when stored: "Kommentar, der viel" is its first 19 characters.
    tippen(f.kom[0], "Kommentar, der viel zu lang ist");
    // The old count of 10 is given back before the new 10 is taken: 10 - 10 + 10 = 0, so no
    // balance question is scripted.
    EXPECT_TRUE(f.okKlick(0));  // unchanged count: balance 0, no question
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(text("select Kommentar from Absetzung where ID = ?", {id}), "Kommentar, der viel");
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 1);
}

TEST_F(Zyklusformular, AbsetzungLangeGruppeUndGrundPassenInIhreFelder) {
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 10);
  Skriptdialoge s;
  // Every question is answered yes here, since only the field lengths are under test.
  s.alleFragen(true);
  oeffnen(3, 1, {1});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    tippen(f.tz[0], "9");
    tippen(f.kom[2], "Nordstall 12");
    tippen(f.kom[4], "Aufzuchtgruppe Nordstall");
    tippen(f.kom[3], "Erdrückt beim Umstallen");
    // "Nordstall 12" is cut to "Nordstall", so the stall box keeps fewer characters than the group
    // and reason boxes, which keep the first 20.
    EXPECT_EQ(f.kom[2]->currentText(), "Nordstall");
    EXPECT_EQ(f.kom[4]->currentText(), "Aufzuchtgruppe Nords");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  // The nine animals created carry the group name as cut in its box.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Gruppe = 'Aufzuchtgruppe Nords'"), 9);
  // Weaning 9 of 10 books a loss of 1 with the reason cut to 20 characters.
  EXPECT_EQ(text("select Grund from Verluste"), "Erdrückt beim Umstal");
}

// --- Transfer --------------------------------------------------------------------------------------

TEST_F(Zyklusformular, VerschiebungFindetDiePartnerinAuchAusserhalbDerHauptliste) {
  // The partner 4711 has an Abgangsdatum, so the list filter given to oeffnen hides her.
  const qint64 sau = tier("4700");
  const qint64 weg = tier("4711", "Sau", {{"Abgangsdatum", "01.06.2024"}});
  Skriptdialoge s;
  oeffnen(4, 1, {1}, "Abgangsdatum is null");  // the main list shows animals in stock only
  formular<EE_Bewegungsdaten_Verschiebung>([&](EE_Bewegungsdaten_Verschiebung& f) {
    EXPECT_EQ(f.windowTitle(), "Verschiebung eingeben");
    EXPECT_EQ(f.tz[0]->text(), "1");
    // 4711 is still offered as partner, so the partner choices are not limited to what the main
    // list shows.
    EXPECT_NE(f.kom[0]->findText("4711"), -1);
    f.UpDown->downClick();
    EXPECT_EQ(f.tz[0]->text(), "0");
    // The arrow goes below 0, since a transfer may be negative: 1, then 0, then -1.
    f.UpDown->downClick();
    EXPECT_EQ(f.tz[0]->text(), "-1");
    tippen(f.kom[0], "4711");
    tippen(f.kom[1], "Amme");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  // The sow's row holds -1 toward 4711, and the partner's row holds the mirrored +1 toward 4700.
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ? and Zu_Saunr = '4711'", {sau}), -1);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ? and Zu_Saunr = '4700'", {weg}), 1);
}

TEST_F(Zyklusformular, VerschiebungOhnePartnerinSchreibtNichts) {
  tier("4700");
  // 4712 exists only as an Eber, so looking for a sow with that number finds none.
  tier("4712", "Eber");
  Skriptdialoge s;
  s.meldung("Die Buchung kann nicht vorgenommen werden, weil...\r\n\r\n"
            "...keine Sau mit der Nummer 4712 gefunden wurde, bei der die Gegenbuchung vorgenommen werden kann!\r\n")
      .meldung("Die Buchung kann nicht vorgenommen werden, weil...\r\n\r\n"
               "...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!\r\n"
               "...das Datum muß eingegeben werden!\r\n"
               "...die Sau, zu der die Ferkel verschoben wurden, angegeben werden muß!\r\n");
  oeffnen(4, 1, {1});
  formular<EE_Bewegungsdaten_Verschiebung>([&](EE_Bewegungsdaten_Verschiebung& f) {
    tippen(f.kom[0], "4712");
    // The first refusal names only the missing partner sow, because every other field is valid at
    // that point.
    EXPECT_FALSE(f.okKlick(0));
    tippen(f.kom[0], "");
    tippen(f.tz[0], "0");
    // "3102" is not a date; it is emptied when the box is left, so the date check fails along with
    // count 0 and the emptied partner.
    tippen(f.tdat, "3102");  // no date: emptied on leaving
    EXPECT_FALSE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Verschiebung"), 0);
}

TEST_F(Zyklusformular, VerschiebungAendernAendertNurDieEigeneZeileMitHinweis) {
  // The pair of rows below mirrors itself (+5 and -5), as a transfer booked through the form
  // would.
  const qint64 sau = tier("4700"), zu = tier("4711");
  const qint64 id = db().einfuegen("Verschiebung", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", 5}, {"Zu_Saunr", "4711"},
                                                    {"Kennung", sau}});
  db().einfuegen("Verschiebung", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", -5}, {"Zu_Saunr", "4700"}, {"Kennung", zu}});
  Skriptdialoge s;
  // Changing a transfer shows verschiebunghinweis once and then saves.
  s.meldung(verschiebunghinweis());
  oeffnen(4, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Verschiebung>([&](EE_Bewegungsdaten_Verschiebung& f) {
    EXPECT_EQ(f.tz[0]->text(), "5");
    EXPECT_EQ(f.kom[0]->currentText(), "4711");
    // Only this sow's row changes to 3; the partner's -5 is left as it was, which the last check
    // confirms.
    tippen(f.tz[0], "3");
    EXPECT_TRUE(f.okKlick(0));
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where ID = ?", {id}), 3);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verschiebung where Kennung = ?", {zu}), -5);
}

// --- Treatment -------------------------------------------------------------------------------------

class Behandlungsformular : public Zyklusformular {
 protected:
  // The one medicine of kind Antibiose: 2 ml per dose at 1,50 with a 28-day withdrawal, which the
  // treatment tests fill from.
  void SetUp() override {
    Zyklusformular::SetUp();
    db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "ml"},
                                   {"Kosten_je_Gabe", 1.5}, {"Wartezeit_Tage", 28}, {"Behandlungsart", "Antibiose"},
                                   {"Verabreichungsart", "i.m."}});
  }
};

TEST_F(Behandlungsformular, MedikamentAusDerListeMitKostenUndWartezeit) {
  // Three animals selected, so one batch question is asked and three rows are booked.
  const qint64 a = tier("1"), b = tier("2"), c = tier("3");
  Skriptdialoge s;
  s.frage("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 3 Schweinen vorgenommen werden?", true);
  oeffnen(7, 1, {1, 2, 3});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    EXPECT_EQ(f.windowTitle(), "Behandlung eingeben");
    // kom[1] holds 7 entries; a unit that is not among them adds an eighth, as the change test
    // shows.
    EXPECT_EQ(f.kom[1]->count(), 7);
    EXPECT_EQ(f.kom[6]->findText("Antibiose"), 0);
    tippen(f.tdat, "01.03.2024");
    // Antibiose has exactly one medicine, so choosing the kind fills every field from it,
    // including a withdrawal end 28 days after the treatment date.
    tippen(f.kom[6], "Antibiose");  // the one medicine of that kind
    EXPECT_EQ(f.kom[0]->currentText(), "Penicillin");
    EXPECT_EQ(f.tz[0]->text(), "2,00");
    EXPECT_EQ(f.kom[1]->currentText(), "ml");
    EXPECT_EQ(f.kom[2]->currentText(), "i.m.");
    EXPECT_EQ(f.tz[2]->text(), "1,50");
    EXPECT_EQ(f.tz[1]->text(), "28");
    EXPECT_EQ(f.tdat1->text(), "29.03.2024");
    tippen(f.tz[0], "3");
    // The cost scales with the amount: 1,50 for 2 ml is 0,75 per ml, and 3 ml costs 2,25.
    EXPECT_EQ(f.tz[2]->text(), "2,25");
    tippen(f.tz[2], "2,4");  // typed over: leaving only formats it
    // A cost typed over by hand is only formatted and not recomputed, so the stored cost is 2.4.
    EXPECT_EQ(f.tz[2]->text(), "2,40");
    tippen(f.kom[0], "Penicillin");  // unchanged: nothing looked up again
    EXPECT_EQ(f.tz[0]->text(), "3,00");
    // Moving the treatment date later moves the withdrawal end by the same days, keeping 28.
    tippen(f.tdat, "05.03.2024");
    EXPECT_EQ(f.tdat1->text(), "02.04.2024");
    tippen(f.tdat1, "15.03.2024");
    // Typing an end date 10 days after the treatment gives 10 days; the arrow adds one day to the
    // end date, so the rows store 11.
    EXPECT_EQ(f.tz[1]->text(), "10");
    f.UpDown->upClick();
    EXPECT_EQ(f.tdat1->text(), "16.03.2024");
    EXPECT_TRUE(f.okKlick(2));
    // Ready for the next treatment: the date stays, everything else is empty again.
    EXPECT_EQ(f.tdat->text(), "05.03.2024");
    // These values are expected blank again while the date stays, so the next animal's treatment
    // starts from an empty form.
    EXPECT_EQ(QStringList({f.tz[0]->text(), f.tz[1]->text(), f.tz[2]->text(), f.kom[0]->currentText(),
                           f.kom[1]->currentText(), f.tdat1->text()}),
              QStringList({"0,00", "0", "0,00", "", "", ""}));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Medikament = 'Penicillin' and Menge = 3 and Kosten = 2.4 "
                   "and Wartezeit_Tage = 11 and Wartezeit_Datum = '2024-03-16' and Einheit = 'ml'"),
            3);
  // The three rows are booked in selection order a, b, c.
  EXPECT_EQ(text("select group_concat(Kennung, ',') from (select Kennung from Behandlung order by ID)"),
            QString("%1,%2,%3").arg(a).arg(b).arg(c));
}

TEST_F(Behandlungsformular, NeuesMedikamentWirdEinmalAngeboten) {
  tier("1");
  tier("2");
  Skriptdialoge s;
  // The batch question and the add-medicine question are each scripted once, so Ferrodex is
  // offered for the list once for two animals.
  s.frage(Bewegungseingabe::sammelfrage(2), true)
      .frage("Das Medikament Ferrodex ist noch nicht in der Medikamentenliste eingetragen. Soll dieses auch in die "
             "Medikamentenliste aufgenommen werden?",
             true);
  oeffnen(7, 1, {1, 2});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[6], "Eisengabe");
    tippen(f.kom[0], "Ferrodex");
    EXPECT_EQ(f.tz[0]->text(), "0,00");  // unknown: nothing filled
    tippen(f.tz[0], "2");
    // Index 2 of kom[1] is stored as 'ml', as the Medikamente check below shows.
    test::auswaehlen(f.kom[1], 2);
    tippen(f.tz[2], "0,8");
    EXPECT_TRUE(f.okKlick(2));
    // After the booking, kom[0] lists Ferrodex, so the new medicine is offered without reopening
    // the form.
    EXPECT_NE(f.kom[0]->findText("Ferrodex"), -1);
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), 2);
  EXPECT_EQ(anzahl("select count(*) from Medikamente where Medikament = 'Ferrodex' and Kosten_je_Gabe = 0.8 and "
                   "Einheit = 'ml' and Menge = 2 and Behandlungsart = 'Eisengabe'"),
            1);
}

// The treatment is booked, and memory runs short as the form looks whether its new medicine is in the
// medicine list (the list's fields read anew after a table change): the failure is said, as the form says
// a failed save, and the form is ready for the next treatment as after every booking; nothing booked
// stays in its boxes for a second OK to book again.
TEST_F(Behandlungsformular, EinLesefehlerNachDerBuchungLaesstDasFormularBereitWieJedeBuchung) {
  // No question about adding Ferrodex is scripted: the failing read comes before it can be asked.
  tier("1");
  Skriptdialoge s;
  s.meldung("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[6], "Eisengabe");
    tippen(f.kom[0], "Ferrodex");
    tippen(f.tz[0], "2");
    // Creating an index changes the Medikamente table, which makes the form read the list's fields
    // again during the save.
    db().jetddl("create index Probe on Medikamente(Einheit)");
    test::Speichergrenze frei;
    test::Anweisungsgrenze grenze{1, "pragma_table_info('Medikamente')", 0, true};
    grenze.an(db().handle());
    // okKlick still returns true because the treatment was already booked; ausnahmeabfangen would
    // catch anything thrown.
    EXPECT_TRUE(ausnahmeabfangen([&] { return f.okKlick(2); }));
    test::Anweisungsgrenze::aus(db().handle());
    // gezaehlt 1 shows the limited statement was reached exactly once.
    EXPECT_EQ(grenze.gezaehlt, 1);
    EXPECT_EQ(QStringList({f.kom[0]->currentText(), f.tz[0]->text()}), QStringList({"", "0,00"}));
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Medikament = 'Ferrodex'"), 1);
  // The booked row exists, but the failure stops Ferrodex from being added to the medicine list.
  EXPECT_EQ(anzahl("select count(*) from Medikamente where Medikament = 'Ferrodex'"), 0);
}

TEST_F(Behandlungsformular, FremdeEinheitBleibtBeimAendernErhalten) {
  const qint64 sau = tier("1");
  // The stored unit dl is not among kom[1]'s 7 entries.
  const qint64 id = db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Behandlungsart", "Impfung"},
                                                  {"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "dl"},
                                                  {"Kosten", 1.5}, {"Kennung", sau}});
  Skriptdialoge s;
  oeffnen(7, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    EXPECT_EQ(f.kom[1]->currentText(), "dl");
    // Showing dl adds it as an eighth entry instead of losing it.
    EXPECT_EQ(f.kom[1]->count(), 8);
    tippen(f.kom[4], "geändert");
    EXPECT_TRUE(f.okKlick(0));
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  // Saving a change to the comment only keeps dl as stored.
  EXPECT_EQ(text("select Einheit from Behandlung where ID = ?", {id}), "dl");
  EXPECT_EQ(text("select Kommentar from Behandlung where ID = ?", {id}), "geändert");
}

TEST_F(Behandlungsformular, FremdeEinheitDesMedikamentsWirdAngezeigt) {
  tier("1");
  // Salbe is stored with unit dl and has no kind, so it is reached by typing its name.
  db().einfuegen("Medikamente", {{"Medikament", "Salbe"}, {"Menge", 1.0}, {"Einheit", "dl"}});
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[0], "Salbe");
    EXPECT_EQ(f.kom[1]->currentText(), "dl");
    tippen(f.kom[0], "Penicillin");
    EXPECT_EQ(f.kom[1]->currentText(), "ml");
    // Switching to Penicillin drops dl again, back to 7 entries.
    EXPECT_EQ(f.kom[1]->count(), 7);  // the extra entry went with its medicine
  });
  w->neuKlick();
  EXPECT_EQ(skriptgelaufen, 1);  // the form opened and its script ran
}

TEST_F(Behandlungsformular, PruefungenInEinerMeldung) {
  tier("1");
  Skriptdialoge s;
  // The first try fails on the emptied date and the missing kind together. The second has both but
  // names an unknown medicine without an amount.
  s.meldung(eingabefehler + "...das Datum muß eingegeben werden!\r\n...die Behandlungsart eingetragen werden muß!\r\n")
      .meldung(eingabefehler +
               "...wenn ein Medikament eingetragen ist, muß auch die Menge eingetragen werden.\r\n");
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.tdat, "");
    EXPECT_FALSE(f.okKlick(0));
    tippen(f.tdat, "01.03.2024");
    tippen(f.kom[6], "Impfung");
    tippen(f.kom[0], "Unbekannt");
    EXPECT_FALSE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), 0);
}

}  // namespace

// --- Money ------------------------------------------------------------------------------------------

// Costs are stored to the cent as typed and computed (single precision stored 99999,99 as
// 99999,9922), and the cost follows the dose exactly.
TEST_F(Behandlungsformular, KostenWerdenGenauGerechnetUndGespeichert) {
  // Teuer costs 33333,33 for 3 ml and is the one medicine of kind Spezial, so choosing the kind
  // fills its cost.
  const qint64 sau = tier("1");
  db().einfuegen("Medikamente", {{"Medikament", "Teuer"}, {"Menge", 3.0}, {"Einheit", "ml"},
                                 {"Kosten_je_Gabe", 33333.33}, {"Behandlungsart", "Spezial"}});
  Skriptdialoge s;
  s.frage("Das Medikament Neu ist noch nicht in der Medikamentenliste eingetragen. Soll dieses auch in die "
          "Medikamentenliste aufgenommen werden?",
          true);
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[6], "Spezial");
    EXPECT_EQ(f.tz[2]->text(), "33333,33");
    tippen(f.tz[0], "1");
    // 33333,33 / 3 × 1 = 11111,11 and × 2 = 22222,22, with no rounding drift in the shown cent.
    EXPECT_EQ(f.tz[2]->text(), "11111,11");
    tippen(f.tz[0], "2");
    EXPECT_EQ(f.tz[2]->text(), "22222,22");
    // okKlick(2) books and clears, so the second treatment below starts from an empty form for the
    // same animal.
    EXPECT_TRUE(f.okKlick(2));
    tippen(f.kom[6], "Impfung");
    tippen(f.kom[0], "Neu");
    tippen(f.tz[0], "1");
    // The typed maximum cost is kept exactly both in the treatment and in the medicine list entry
    // created after the yes answer.
    tippen(f.tz[2], "99999,99");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Kosten from Behandlung where Medikament = 'Teuer'").toDouble(), 22222.22);
  EXPECT_EQ(db().wert("select Kosten from Behandlung where Medikament = 'Neu'").toDouble(), 99999.99);
  EXPECT_EQ(db().wert("select Kosten_je_Gabe from Medikamente where Medikament = 'Neu'").toDouble(), 99999.99);
  EXPECT_EQ(anzahl("select count(*) from Behandlung where Kennung = ?", {sau}), 2);
}

TEST_F(Zyklusformular, FerkelungSpeichertKostenGenau) {
  const qint64 sau = tier("412");
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    // tdat is left as the form fills it; the refusal test had to empty it to fail. The total 10
    // alone makes the litter valid.
    tippen(f.tz[0], "10");
    tippen(f.tz[4], "99999,99");
    EXPECT_EQ(f.tz[4]->text(), "99999,99");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Kosten from Ferkelung where Kennung = ?", {sau}).toDouble(), 99999.99);
}

// A text pasted into a one-line box with line breaks or TABs is stored as the box shows it: each
// such character as one blank, then trimmed as every box is on leaving. The service form's
// Kommentar and Bemerkung, pasted with Ctrl+V into the shown form.
TEST_F(Zyklusformular, EingefuegterTextWirdGespeichertWieDasFeldIhnZeigt) {
  // Each case pairs the pasted text with what the box shows and stores.
  struct Fall {
    QString eingefuegt, gespeichert;
  };
  const QVector<Fall> faelle = {
      {"Amme\nnötig", "Amme nötig"},
      {"Amme\r\nnötig", "Amme  nötig"},
      {"Tab\tgetrennt", "Tab getrennt"},
      {QString::fromUtf8("Zeile\u2028Absatz\u2029Ende"), "Zeile Absatz Ende"},
      {"\nvorn\x01hinten\t", "vorn hinten"},
      {"ohne Umbruch", "ohne Umbruch"},
  };
  // One animal per case (100, 101, …), so each case's Belegung row is found by that animal's
  // number.
  for (int i = 0; i < faelle.size(); ++i) tier(QString::number(100 + i));
  Skriptdialoge s;
  alsfenster = true;
  for (int i = 0; i < faelle.size(); ++i) {
    const Fall& f = faelle[i];
    // Each case opens the list on its own animal, i+1.
    oeffnen(0, i + 1, {i + 1});
    QStringList gezeigt;
    formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& b) {
      tippen(b.tdat, "01.03.2024");
      for (QComboBox* k : {b.kom[3], b.kom[4]}) {
        // The box is entered and left around the paste, as a user would, so the leaving trim runs
        // before the shown text is read.
        betreten(k);
        k->lineEdit()->setFocus();
        QGuiApplication::clipboard()->setText(f.eingefuegt);
        QTest::keyClick(k->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        verlassen(k);
        gezeigt << k->lineEdit()->displayText();
      }
      EXPECT_TRUE(b.okKlick(0));
    });
    w->neuKlick();
    // The message names the failing case's index.
    EXPECT_EQ(gezeigt, QStringList({f.gespeichert, f.gespeichert})) << i;
    EXPECT_EQ(text("select Kommentar || '|' || Bemerkung from Belegung where Kennung = (select ID from Sauen "
                   "where Nummer = ?)",
                   {QString::number(100 + i)}),
              f.gespeichert + "|" + f.gespeichert)
        << i;
  }
  EXPECT_EQ(s.bericht(), "");
  // Only the first case produces "Amme nötig" with one blank; the remark master data holds it
  // once.
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'Amme nötig'"), 1);
}

TEST_F(Zyklusformular, BelegungUndTraechtigkeitSpeichernKostenGenau) {
  const qint64 sau = tier("412");
  Skriptdialoge s;
  // A service entry with its cost, then the list is switched with optiKlick(1) to book a pregnancy
  // check for the same sow.
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    tippen(f.tdat, "01.03.2024");
    tippen(f.tz[1], "12345,67");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  // The second formular is registered before the second neuKlick, like the first.
  w->optiKlick(1);
  formular<EE_Bewegungsdaten_Traechtigkeit>([&](EE_Bewegungsdaten_Traechtigkeit& f) {
    tippen(f.tdat, "25.03.2024");
    tippen(f.tz[0], "99999,99");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Kosten from Belegung where Kennung = ?", {sau}).toDouble(), 12345.67);
  EXPECT_EQ(db().wert("select Kosten from Trächtigkeit where Kennung = ?", {sau}).toDouble(), 99999.99);
}

// Stored and computed amounts longer than a box's typing width are shown and saved whole.
TEST_F(Behandlungsformular, LangeBetraegeWerdenNichtAbgeschnitten) {
  const qint64 sau = tier("1");
  // The litter is written straight into the database with a cost wider than the box can be typed
  // to.
  const qint64 ferk = db().einfuegen("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Gesamt", 10},
                                                   {"Ferkel_Lebendig", 10}, {"Kosten", 123456.78}, {"Kennung", sau}});
  // The one medicine of its kind: its cost fills the box, which then follows the amount.
  db().einfuegen("Medikamente", {{"Medikament", "Gold"}, {"Menge", 1.0}, {"Einheit", "ml"},
                                 {"Kosten_je_Gabe", 99999.99}, {"Wartezeit_Tage", 0}, {"Behandlungsart", "Impfung"}});
  Skriptdialoge s;
  oeffnen(7, 1, {1});
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[6], "Impfung");
    EXPECT_EQ(f.tz[2]->text(), "99999,99");
    tippen(f.tz[0], "3");
    // 3 × 99999,99 = 299999,97, shown whole in the box.
    EXPECT_EQ(f.tz[2]->text(), "299999,97");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  // The list switches to farrowings and opens that litter for change, where the stored cost must
  // appear uncut.
  w->optiKlick(2);
  w->li->aktuellezeile(1);
  eingabemodus = "Ändern";
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    EXPECT_EQ(f.tz[4]->text(), "123456,78");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Kosten from Behandlung").toDouble(), 299999.97);
  // Saving without a change keeps the long cost exactly.
  EXPECT_EQ(db().wert("select Kosten from Ferkelung where ID = ?", {ferk}).toDouble(), 123456.78);
}

// Weights and doses are stored as typed: 1,46 as 1.46, not the single-precision 1.46000003814697
// that the movement list then showed.
TEST_F(Zyklusformular, GewichteUndMengenWerdenWieGetipptGespeichert) {
  // One litter of 12, then a weaning of all 12, then a treatment, each through its form, so each
  // stored weight or dose comes from a typed value.
  const qint64 sau = tier("412");
  Skriptdialoge s;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    tippen(f.tdat, "01.03.2024");
    tippen(f.tz[0], "12");
    tippen(f.tz[3], "1,46");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  // Weaning comes right after the farrowing so the 12 weaned balance the 12 born; only kom[2] is
  // typed to place the new animals in stall 7.
  w->optiKlick(3);
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    tippen(f.tdat, "29.03.2024");
    tippen(f.tz[0], "12");
    tippen(f.tz[1], "7,3");
    tippen(f.kom[2], "7");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  w->optiKlick(7);
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    tippen(f.kom[6], "Impfung");
    tippen(f.tz[0], "1,1");
    EXPECT_TRUE(f.okKlick(0));
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select Stück_Gewicht_kg from Ferkelung where Kennung = ?", {sau}).toDouble(), 1.46);
  EXPECT_EQ(db().wert("select Stück_Gewicht_kg from Absetzung where Kennung = ?", {sau}).toDouble(), 7.3);
  // All piglets created by the weaning take the typed 7,3 as their entry weight, as the equal min
  // and max show.
  EXPECT_EQ(db().wert("select min(Zugangsgewicht_kg) from Sauen where Art = 'Ferkel'").toDouble(), 7.3);
  EXPECT_EQ(db().wert("select max(Zugangsgewicht_kg) from Sauen where Art = 'Ferkel'").toDouble(), 7.3);
  EXPECT_EQ(db().wert("select Menge from Behandlung where Kennung = ?", {sau}).toDouble(), 1.1);
  // The movement list shows them as stored.
  w->optiKlick(2);
  // The list cell reads the stored value with a decimal comma and two places.
  EXPECT_EQ(w->li->zellentext(1, "Stück_Gewicht_kg"), "1,46");
}
