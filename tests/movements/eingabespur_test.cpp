// What the farmer typed stays: the farrowing and the treatment form typed with the keyboard, the
// arrows and the buttons clicked with the mouse, OK clicked, and the stored row read back. A rule
// that fills one box from another writes only boxes he has not typed, and a box he only passed
// with Tab moves nothing.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/eingabeschritte.h"
#include "common/eintippen.h"
#include "core/globals.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelung.h"
#include "movements/verluste.h"
#include "platform/dialoge.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Eingabespur : public test::Bewegungslistentest {
 protected:
  Eingabespur() { alsfenster = true; }
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    einstellungszahl[43] = 0;  // no cycle-date hints
    einstellungszahl[44] = 0;
  }
  // Penicillin (2 ml for 1,50, 28 days; the one medicine of "Antibiose") and Amoxi.
  void medikamente() {
    db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "ml"},
                                   {"Kosten_je_Gabe", 1.5}, {"Wartezeit_Tage", 28}, {"Behandlungsart", "Antibiose"},
                                   {"Verabreichungsart", "i.m."}});
    db().einfuegen("Medikamente", {{"Medikament", "Amoxi"}, {"Menge", 1.0}, {"Einheit", "g"}, {"Kosten_je_Gabe", 0.8},
                                   {"Wartezeit_Tage", 14}, {"Behandlungsart", "Atemwege"},
                                   {"Verabreichungsart", "oral"}});
  }
  // A Penicillin treatment stored before the withdrawal date was kept: 28 days without their date.
  void gespeichertebehandlung(qint64 sau, const QString& datum) {
    db().einfuegen("Behandlung", {{"Datum", datum}, {"Behandlungsart", "Antibiose"}, {"Medikament", "Penicillin"},
                                  {"Menge", 2.0}, {"Einheit", "ml"}, {"Wartezeit_Tage", 28}, {"Kosten", 1.5},
                                  {"Kennung", sau}});
  }
  // The treatment form of the first animal, new or its first stored row changed, worked from the
  // date box (tests/common/eingabeschritte.h). The steps end with the form booked and closed.
  void behandeln(bool aendern, const QString& schritte) {
    oeffnen(7, 1, {1});
    w->li->aktuellezeile(1);
    formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
      ASSERT_EQ(test::fokusname(), "tdat");
      test::schritteMachen(f, schritte);
      EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
    });
    if (aendern) {
      eingabemodus = "Ändern";
      w->aendernKlick();
    } else {
      w->neuKlick();
    }
  }
};

// --- Farrowing: total, live-born, stillborn ------------------------------------------------------

const QString summeFalsch = QStringLiteral(
    "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...die Summe der lebendig und toten Ferkel gleich "
    "sein muß wie die Gesamtzahl.\r\n");

struct Ferkelfall {
  const char* name;
  const char* schritte;  // from the date box, which has the focus when the form opens
  QString gespeichert;   // total|live-born|stillborn; "" when OK refused the counts
  QString vorgabe;       // the live-born count handed to the weaning form ("" when not opened)
  QString gezeigt = {};  // after a refusal: the counts the form keeps for correction
};
void PrintTo(const Ferkelfall& f, std::ostream* os) { *os << f.name; }

class Ferkelungsspur : public Eingabespur, public ::testing::WithParamInterface<Ferkelfall> {};

TEST_P(Ferkelungsspur, SpeichertDieGetipptenZahlen) {
  const Ferkelfall fall = GetParam();
  tier("412");
  Skriptdialoge s;
  if (!fall.gezeigt.isEmpty()) s.meldung(summeFalsch);
  QString vorgabe;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    ASSERT_EQ(test::fokusname(), "tdat");
    f.formularzeigen = [&](QDialog&) { vorgabe = ferkelvorgabe; };
    test::schritteMachen(f, fall.schritte);
    if (fall.gezeigt.isEmpty()) {
      EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
    } else {
      EXPECT_TRUE(f.isVisible()) << "OK refused and kept the form";
      EXPECT_EQ(QStringList({f.tz[0]->text(), f.tz[1]->text(), f.tz[2]->text()}).join('|'), fall.gezeigt);
      f.abbrechenKlick();
    }
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select group_concat(Ferkel_Gesamt || '|' || Ferkel_Lebendig || '|' || Ferkel_Tot) "
                      "from Ferkelung").toString(),
            fall.gespeichert);
  EXPECT_EQ(vorgabe, fall.vorgabe);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Ferkelungsspur,
    ::testing::Values(
        Ferkelfall{"VonObenNachUnten", "Tab 14 Tab 13 Tab 1 OK", "14|13|1", ""},
        Ferkelfall{"ElfNeunZwei", "Tab 11 Tab 9 Tab 2 OK", "11|9|2", ""},
        Ferkelfall{"GesamtNurDurchgegangen", "Tab Tab 13 Tab 1 OK", "14|13|1", ""},
        Ferkelfall{"LebendNurDurchgegangen", "Tab 14 Tab Tab 1 OK", "14|13|1", ""},
        Ferkelfall{"ToteZuerstDannZurueckZuLebend", "Tab Tab Tab 1 S-Tab 13 OK", "14|13|1", ""},
        Ferkelfall{"MitEnterVonObenNachUnten", "Enter 14 Enter 13 Enter 1 Enter OK", "14|13|1", ""},
        Ferkelfall{"UebergabeMitDerMaus", "Tab 14 Tab 13 Tab 1 @roCommand1 OK", "14|13|1", "13"},
        Ferkelfall{"UebergabeMitDerZugriffstaste", "Tab 14 Tab Tab 1 Alt+B OK", "14|13|1", "13"},
        // Three counts typed (an arrow step counts as typed) are never rewritten: OK refuses a sum
        // that disagrees and the form keeps what was typed.
        Ferkelfall{"DreiGetippteDieNichtStimmen", "Tab 14 Tab 13 Tab 3 OK", "", "", "14|13|3"},
        Ferkelfall{"GesamtNachDreiGetipptenKorrigiert", "Tab 14 Tab 12 Tab 1 Zurueck:tz0 15 Tab OK", "", "", "15|12|1"},
        // The stillborn count typed back to the 1 the rule gave it stays the rule's and follows.
        Ferkelfall{"GesamtNachZurueckGetipptenTotenKorrigiert",
                   "Tab 14 Tab 13 Tab 1 Zurueck:tz0 15 Tab OK", "15|13|2", ""},
        Ferkelfall{"PfeilAmLebendNachGesamtUndToten", "Tab 12 Tab Tab 3 Tab Hoch1 OK", "", "", "12|10|3"},
        Ferkelfall{"PfeilAmLebendGleichNachDenToten", "Tab 12 Tab Tab 3 Hoch1 OK", "", "", "12|10|3"},
        Ferkelfall{"DreiGetippteDieStimmen", "Tab 12 Tab Tab 3 Hoch1 Zurueck:tz0 13 OK", "13|10|3", ""},
        // A box typed back to the text it was entered with keeps the typed state it had then: the
        // live-born count the rule filled stays the rule's, and the stillborn count corrects it.
        Ferkelfall{"LebendZurueckGetippt", "Tab 14 Tab 14 Tab 1 OK", "14|13|1", ""},
        Ferkelfall{"LebendZurueckGetipptMitEnter", "Enter 14 Enter 14 Enter 1 Enter OK", "14|13|1", ""},
        Ferkelfall{"LebendGeloeschtUndWiederGetippt", "Tab 14 Tab Bksp 14 Tab 1 OK", "14|13|1", ""},
        // Stepped by its own arrows and back while the box is entered: each step runs the rules on its
        // new text, and back at its text the box is the rule's again, so it ends as a pass.
        Ferkelfall{"LebendGetipptUndMitSeinemPfeilZurueck", "Tab 14 Tab 15 Runter1 Tab 1 OK", "14|13|1", ""},
        Ferkelfall{"LebendMitSeinenPfeilenHochUndZurueck", "Tab 14 Tab Hoch1 Runter1 Tab 1 OK", "14|13|1", ""},
        // A live-born count the farmer did change stays his: three typed counts that disagree.
        Ferkelfall{"LebendGeaendertBleibtGetippt", "Tab 14 Tab 12 Tab 1 OK", "", "", "14|12|1"},
        // The stillborn's arrow writes the live-born count while that box has the focus: the 14
        // typed over the rule's 13 is the farmer's, and three typed counts that disagree are refused.
        Ferkelfall{"LebendUeberDieRegelGetipptBleibtSeins", "Tab 14 Tab Hoch2 14 Tab Hoch2 OK", "", "", "14|14|2"},
        // A total typed below 1 is raised to 1 by its own rule and stays the farmer's: the live-born
        // arrow moves no total then, and three counts that disagree are refused.
        Ferkelfall{"GesamtUnterEinsGetipptBleibtSeins", "@tz1 Hoch0 S-Tab 0 Hoch1 OK", "", "", "1|2|0"},
        // The stillborn stepped by its own arrow, closed by the live-born's arrow, then typed back to
        // the 0 it was entered with: the 0 is his, no rule writes it, three counts that disagree.
        Ferkelfall{"TotGestuftGeschlossenUndNullGetipptBleibtSeins",
                   "@tz2 Hoch2 Runter1 Bksp 0 Hoch0 OK", "", "", "2|1|0"},
        // The live-born count left as typed, then stepped by its arrows from the stillborn box: the
        // stillborn count follows each step, and a total typed after it as well.
        Ferkelfall{"LebendsPfeileAusDerTotenboxDannGesamt",
                   "Tab 14 Tab 12 Tab Hoch1 Hoch1 Zurueck:tz0 15 Tab OK", "15|14|1", ""},
        // The live-born count entered with 1 and left; the stillborn 7 makes it 0 when the
        // live-born's down arrow closes the stillborn box, then the arrow steps it to its least,
        // 1: the text it was entered with before, but now the farmer's, so with the stillborn
        // count typed on (373, of which the box keeps 73) the total follows: 1 + 73.
        Ferkelfall{"LebendsPfeilAufDenTextEinesFrueherenBetretensBleibtSeins", "@tz1 Tab 7 Runter1 373 Alt+O",
                   "74|1|73", ""},
        // The stillborn's arrow (0 to 1) makes the live-born 0, the live-born's arrow lifts it to 1 and
        // the total follows (2|1|1). OK + Nächster with the focus in the live-born count: the next
        // record starts from its counts as filled (1|1|0), so the stillborn's arrow makes the
        // live-born 0 again and the total's arrow at its least keeps 1 (1|0|1).
        Ferkelfall{"NaechsterSatzNachDemFokusImLebendZaehltVomNeuGefuellten",
                   "Hoch2 Runter1 @tz1 Alt+N Hoch2 Runter0 OK", "2|1|1,1|0|1", ""}),
    [](const ::testing::TestParamInfo<Ferkelfall>& i) { return std::string(i.param.name); });

// --- Weaning: the loss follows the weaned count until the farmer types one -----------------------

TEST_F(Eingabespur, AbsetzungGetippterVerlustBleibtWennDieAnzahlDurchgegangenWird) {
  const qint64 sau = tier("412");
  db().einfuegen("Ferkelung", {{"Datum", "01.06.2024"}, {"Ferkel_Lebendig", 12}, {"Kennung", sau}});
  Skriptdialoge s;
  s.frage("Es ist ein Verlust von 3 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?", true);
  oeffnen(3, 1, {1});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    // Tab order: tdat, tz0 count, tz1 weight, kom0, kom1, kom2 pen, kom4 group, kon, tz2 loss, kom3.
    test::schritteMachen(f, "Tab 10 Tab");
    EXPECT_EQ(f.tz[2]->text(), "2");  // 12 live-born, 10 weaned
    test::schritteMachen(f, "Tab Tab Tab Tab Tab Tab 3 Zurueck:tz0 Tab Enter Enter");
    EXPECT_EQ(f.tz[2]->text(), "3");
    test::schritteMachen(f, "Alt+O");
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Absetzung"), 10);
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verluste"), 3);
}

// The count's arrow writes the loss into the loss box while it has the focus: what the farmer then
// types there (or clears) is his, and a later count moves it no more.
struct Absetzfall {
  const char* name;
  const char* schritte;  // after the count 12 typed (15 live-born: the loss box proposes 3)
  int verlust;           // the loss booked; 0: no loss question, no row
};
void PrintTo(const Absetzfall& f, std::ostream* os) { *os << f.name; }

class Absetzspur : public Eingabespur, public ::testing::WithParamInterface<Absetzfall> {};

TEST_P(Absetzspur, DerGetippteVerlustBleibt) {
  const Absetzfall& fall = GetParam();
  const qint64 sau = tier("412");
  db().einfuegen("Ferkelung", {{"Datum", "01.06.2024"}, {"Ferkel_Lebendig", 15}, {"Kennung", sau}});
  Skriptdialoge s;
  if (fall.verlust > 0)
    s.frage(QString("Es ist ein Verlust von %1 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht "
                    "werden?")
                .arg(fall.verlust),
            true);
  oeffnen(3, 1, {1});
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    test::schritteMachen(f, "Tab 12 Tab");
    EXPECT_EQ(f.tz[2]->text(), "3");
    test::schritteMachen(f, fall.schritte);
    test::schritteMachen(f, "Alt+O");
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Absetzung"), 10);
  EXPECT_EQ(anzahl("select coalesce(sum(Anzahl_Ferkel), 0) from Verluste"), fall.verlust);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Absetzspur,
    ::testing::Values(
        Absetzfall{"UeberDieRegelGetippt", "@tz2 Runter0 3 Zurueck:tz0 10 Tab", 3},
        Absetzfall{"UeberDieRegelGeleert", "@tz2 Runter0 Bksp Zurueck:tz0 10 Tab", 0},
        // Left to the rule, the loss follows the count.
        Absetzfall{"DerRegelUeberlassen", "@tz2 Runter0 Zurueck:tz0 10 Tab", 5}),
    [](const ::testing::TestParamInfo<Absetzfall>& i) { return std::string(i.param.name); });

// --- A count stepped by its own arrows while the farmer is in it -----------------------------------
// The step selects the count whole, as a spin box does: the digit he types next replaces it.

TEST_F(Eingabespur, VerlustanzahlNachDenPfeilenUeberschrieben) {
  tier("412");
  Skriptdialoge s;
  oeffnen(5, 1, {1});
  formular<EE_Bewegungsdaten_Verluste>([&](EE_Bewegungsdaten_Verluste& f) {
    test::schritteMachen(f, "Tab");
    ASSERT_EQ(test::fokusname(), "tz0");
    EXPECT_EQ(f.tz[0]->text(), "1");
    test::schritteMachen(f, "Hoch0 Hoch0");
    EXPECT_EQ(f.tz[0]->text(), "3");
    test::zeichentippen(f.tz[0], "5");
    test::schritteMachen(f, "OK");
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Verluste"), 5);
}

TEST_F(Eingabespur, AbsetzanzahlImAendernNachDemPfeilUeberschrieben) {
  const qint64 sau = tier("412");
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", sau}});
  const qint64 satz = db().einfuegen("Absetzung", {{"Datum", "29.03.2024"}, {"Anzahl_Ferkel", 10}, {"Kennung", sau}});
  Skriptdialoge s;
  oeffnen(3, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Absetzung>([&](EE_Bewegungsdaten_Absetzung& f) {
    EXPECT_FALSE(f.neumodus());
    test::schritteMachen(f, "Tab");
    ASSERT_EQ(test::fokusname(), "tz0");
    test::schritteMachen(f, "Runter0");
    EXPECT_EQ(f.tz[0]->text(), "9");
    test::zeichentippen(f.tz[0], "8");
    test::schritteMachen(f, "OK");
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
  });
  eingabemodus = "Ändern";
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Absetzung where ID = ?", {satz}), 8);
}

// --- Treatment: medicine, amount and cost, the withdrawal period ----------------------------------

struct Behandlungsfall {
  const char* name;
  bool aendern;           // the stored treatment below is opened for a change, else a new one
  const char* schritte;   // from the date box
  QStringList meldungen;  // the messages expected on the way
  QString gespeichert;    // Datum|Medikament|Menge|Einheit|Tage|Wartezeit_Datum|Kosten
};
void PrintTo(const Behandlungsfall& f, std::ostream* os) { *os << f.name; }

const QString ohneArt = QStringLiteral(
    "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...die Behandlungsart eingetragen werden muß!\r\n");

class Behandlungsspur : public Eingabespur, public ::testing::WithParamInterface<Behandlungsfall> {};

TEST_P(Behandlungsspur, SpeichertDieGetipptenWerte) {
  const Behandlungsfall fall = GetParam();
  medikamente();
  gespeichertebehandlung(tier("412"), "01.03.2024");
  Skriptdialoge s;
  for (const QString& m : fall.meldungen) s.meldung(m);
  behandeln(fall.aendern, fall.schritte);
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Behandlung order by ID desc");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(QStringList({a.text("Datum"), a.text("Medikament"), QString::number(a.dezimal("Menge"), 'f', 2),
                         a.text("Einheit"), a.text("Wartezeit_Tage"), a.text("Wartezeit_Datum"),
                         QString::number(a.dezimal("Kosten"), 'f', 2)})
                .join('|'),
            fall.gespeichert);
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), fall.aendern ? 1 : 2);
}

// Tab order: tdat, kom6 kind, kom0 medicine, tz0 amount, kom1 unit, kom2 route, tz1 days, tdat1
// withdrawal date, kom3 vet, t voucher, tz2 cost, kom4, kom5.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Behandlungsspur,
    ::testing::Values(
        Behandlungsfall{"ArtNachDemAbgewiesenenOkLaesstMengeTageUndKosten",
                        false,
                        "Tab Tab Penicillin Tab 5 Tab Tab Tab 30 Tab Tab Tab Tab 4,00 Tab OK @kom6 Antibiose OK",
                        {ohneArt},
                        "15.06.2024|Penicillin|5.00|ml|30|15.07.2024|4.00"},
        Behandlungsfall{"GetippteKostenBleibenWennDieMengeKorrigiertWird",
                        false,
                        "Tab Impfung Tab Tab 4 Tab Tab Tab Tab Tab Tab Tab 3,50 Zurueck:tz0 5 Tab OK",
                        {},
                        "15.06.2024||5.00||0||3.50"},
        Behandlungsfall{"GetipptesWartezeitdatumBleibtWennDasDatumKorrigiertWird",
                        false,
                        "01.03.2026 Tab Impfung Tab Tab Tab Tab Tab Tab 05.04.2026 Tab Zurueck:tdat 27.02.2026 Tab OK",
                        {},
                        "27.02.2026||0.00||37|05.04.2026|0.00"},
        Behandlungsfall{"MedikamentFuelltJedeUngetippteBox",
                        false,
                        "Tab Impfung Tab Penicillin Tab OK",
                        {},
                        "15.06.2024|Penicillin|2.00|ml|28|13.07.2024|1.50"},
        Behandlungsfall{"KostenFolgenDerMengeNachDemMedikament",
                        false,
                        "Tab Impfung Tab Penicillin Tab 3 Tab OK",
                        {},
                        "15.06.2024|Penicillin|3.00|ml|28|13.07.2024|2.25"},
        Behandlungsfall{"MengeVorDemMedikamentBleibtUndDieKostenFolgenIhr",
                        false,
                        "Tab Impfung Tab Tab 3 S-Tab Penicillin Tab OK",
                        {},
                        "15.06.2024|Penicillin|3.00|ml|28|13.07.2024|2.25"},
        Behandlungsfall{"ZweitesMedikamentFuelltWiederDieUngetipptenBoxen",
                        false,
                        "Tab Impfung Tab Penicillin Tab S-Tab Amoxi Tab OK",
                        {},
                        "15.06.2024|Amoxi|1.00|g|14|29.06.2024|0.80"},
        Behandlungsfall{"ZweitesMedikamentLaesstDieGetipptenTage",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab 30 Tab Zurueck:kom0 Amoxi Tab OK",
                        {},
                        "15.06.2024|Amoxi|1.00|g|30|15.07.2024|0.80"},
        // No rule writes the treatment date (15.06.2024 as shown): days and end are two ways of one
        // period, and the box left last decides; an end before the date takes no period away.
        Behandlungsfall{"PfeilNachGetipptemWartezeitdatumVerschiebtDasEnde",
                        false,
                        "Tab Impfung Tab Tab Tab Tab Tab Tab 25.06.2024 Tab Hoch0 OK",
                        {},
                        "15.06.2024||0.00||11|26.06.2024|0.00"},
        Behandlungsfall{"TageNachGetipptemEndeGebenDasEnde",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab Tab 20.07.2024 S-Tab 30 Tab OK",
                        {},
                        "15.06.2024|Penicillin|2.00|ml|30|15.07.2024|1.50"},
        Behandlungsfall{"EndeNachGetipptenTagenGibtDieTage",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab 30 Tab 20.07.2024 Tab OK",
                        {},
                        "15.06.2024|Penicillin|2.00|ml|35|20.07.2024|1.50"},
        Behandlungsfall{"FernesEndeNachGetipptenTagen",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab 10 Tab 31.12.2025 Tab OK",
                        {},
                        "15.06.2024|Penicillin|2.00|ml|564|31.12.2025|1.50"},
        Behandlungsfall{"EndeVorDemDatumLaesstDieTage",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab 30 Tab 05.01.2024 Tab OK",
                        {},
                        "15.06.2024|Penicillin|2.00|ml|30|15.07.2024|1.50"},
        Behandlungsfall{"DatumHinterDasGetippteEndeLaesstDieTage",
                        false,
                        "Tab Impfung Tab Penicillin Tab Tab Tab Tab Tab 20.07.2024 Tab Zurueck:tdat 25.07.2024 Tab OK",
                        {},
                        "25.07.2024|Penicillin|2.00|ml|35|29.08.2024|1.50"},
        Behandlungsfall{"GespeicherteBehandlungTageNachKorrigiertemEnde",
                        true,
                        "Tab Tab Tab Tab Tab Tab Tab 05.04.2024 S-Tab 30 Tab OK",
                        {},
                        "01.03.2024|Penicillin|2.00|ml|30|31.03.2024|1.50"},
        Behandlungsfall{"GespeicherteBehandlungNurDurchgegangenBleibtWieSieIst",
                        true,
                        "Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab OK",
                        {},
                        "01.03.2024|Penicillin|2.00|ml|28||1.50"}),
    [](const ::testing::TestParamInfo<Behandlungsfall>& i) { return std::string(i.param.name); });

// --- One record after another ------------------------------------------------------------------
// A form filled anew (OK + Nächster, the next animal) keeps nothing of the record before: no box
// counts as typed, and what the window remembers on entering is taken from the boxes as filled.
// Every row of the table is read back, in the order of its IDs.

struct Folgefall {
  const char* name;
  bool aendern;           // the first stored row opened for a change, else new rows
  const char* schritte;   // from the date box
  QStringList meldungen;  // the messages expected on the way
  QString gespeichert;    // every row, "; " between them
};
void PrintTo(const Folgefall& f, std::ostream* os) { *os << f.name; }

class Behandlungsfolge : public Eingabespur, public ::testing::WithParamInterface<Folgefall> {};

TEST_P(Behandlungsfolge, SpeichertJedenSatzAusSeinenBoxen) {
  const Folgefall fall = GetParam();
  const qint64 sau = tier("412");
  tier("413");
  medikamente();
  for (const char* datum : {"01.03.2024", "05.03.2024"}) gespeichertebehandlung(sau, datum);
  Skriptdialoge s;
  for (const QString& m : fall.meldungen) s.meldung(m);
  behandeln(fall.aendern, fall.schritte);
  EXPECT_EQ(s.bericht(), "");
  QStringList zeilen;
  Abfrage a = db().abfrage("select B.*, S.Nummer from Behandlung B join Sauen S on S.ID = B.Kennung order by B.ID");
  while (a.naechste())
    zeilen << QStringList({a.text("Nummer") + ":" + a.text("Datum"), a.text("Medikament"),
                           QString::number(a.dezimal("Menge"), 'f', 2), a.text("Wartezeit_Tage"),
                           a.text("Wartezeit_Datum"), QString::number(a.dezimal("Kosten"), 'f', 2)})
                  .join('|');
  EXPECT_EQ(zeilen.join("; "), fall.gespeichert);
}

const QString zweiGespeicherte =
    QStringLiteral("412:01.03.2024|Penicillin|2.00|28||1.50; 412:05.03.2024|Penicillin|2.00|28||1.50");

// Tab order as above; "Alt+N" is OK + Nächster, "Alt+O" OK, "Alt+E" the next animal (Schwein >).
INSTANTIATE_TEST_SUITE_P(
    Faelle, Behandlungsfolge,
    ::testing::Values(
        Folgefall{"OkUndNaechsterPerTasteLaesstDenNaechstenSatzWieErIst", true, "Alt+N Alt+O", {}, zweiGespeicherte},
        Folgefall{"NaechsterSatzMitDerArtBekommtDasGanzeMedikament",
                  false,
                  "Tab Antibiose Tab Tab Tab Tab Tab Tab Tab Tab Tab 5,00 Alt+N Tab Antibiose Tab Alt+O",
                  {},
                  zweiGespeicherte + "; 412:15.06.2024|Penicillin|2.00|28|13.07.2024|5.00"
                                     "; 412:15.06.2024|Penicillin|2.00|28|13.07.2024|1.50"},
        Folgefall{"NaechstesSchweinMitDerArtBekommtDasGanzeMedikament",
                  false,
                  "Tab Antibiose Tab Tab Alt+E Tab Antibiose Tab Alt+O",
                  {},
                  zweiGespeicherte + "; 413:15.06.2024|Penicillin|2.00|28|13.07.2024|1.50"},
        // OK refused while the amount is typed: the amount's next change counts from what it held
        // then (3 x 1,50 / 2 = 2,25; then 4: 2,25 x 4 / 3 = 3,00).
        Folgefall{"MengeNachAbgewiesenemOkZaehltVonDort",
                  false,
                  "Tab Tab Penicillin Tab 3 Alt+O 4 Tab @kom6 Antibiose Alt+O",
                  {ohneArt},
                  zweiGespeicherte + "; 412:15.06.2024|Penicillin|4.00|28|13.07.2024|3.00"}),
    [](const ::testing::TestParamInfo<Folgefall>& i) { return std::string(i.param.name); });

}  // namespace
