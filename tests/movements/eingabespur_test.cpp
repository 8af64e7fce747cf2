// What the farmer typed stays: the farrowing and the treatment form typed with the keyboard, the
// arrows and the buttons clicked with the mouse, OK clicked, and the stored row read back. A rule
// that fills one box from another writes only boxes he has not typed, and a box he only passed
// with Tab moves nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/feldhandler.h"
#include "core/globals.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelung.h"
#include "platform/dialoge.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The farmer's steps, one per entry: "Tab", "ShiftTab", "Hoch1" / "Runter1"
// (a click on the up or down arrow of count box 1; "Hoch" / "Runter" for the one pair of arrows),
// "Klick:name" (a click into the box of that name), "Zurueck:name" (Shift+Tab until the focus is
// in that box); "OK", "Absetzungen" (a click on "Gleich Absetzungen eintragen") and "Alt+B" (its
// letter) go to the form's knopf; anything else is typed into the focused box.
void schritt(QWidget& f, const QString& s, const std::function<void(const QString&)>& knopf) {
  QWidget* fokus = QApplication::focusWidget();
  ASSERT_NE(fokus, nullptr) << s.toStdString();
  if (s == "Tab") {
    QTest::keyClick(fokus, Qt::Key_Tab);
  } else if (s == "ShiftTab") {
    QTest::keyClick(fokus, Qt::Key_Backtab, Qt::ShiftModifier);
  } else if (s.startsWith("Hoch") || s.startsWith("Runter")) {
    auto* pfeile = f.findChild<Zaehlerpfeile*>("UpDown" + (s.back().isDigit() ? QString(s.back()) : QString("0")));
    ASSERT_NE(pfeile, nullptr) << s.toStdString();
    QTest::mouseClick(s.startsWith("Hoch") ? pfeile->hoch() : pfeile->runter(), Qt::LeftButton);
  } else if (s.startsWith("Klick:")) {
    QWidget* feld = f.findChild<QWidget*>(s.mid(6));
    ASSERT_NE(feld, nullptr) << s.toStdString();
    if (auto* kom = qobject_cast<QComboBox*>(feld); kom && kom->lineEdit()) feld = kom->lineEdit();
    QTest::mouseClick(feld, Qt::LeftButton);
  } else if (s.startsWith("Zurueck:")) {
    for (int i = 0; i < 20 && test::fokusname() != s.mid(8); ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(test::fokusname(), s.mid(8));
  } else if (knopf && (s == "OK" || s == "Absetzungen" || s == "Alt+B")) {
    knopf(s);
  } else {
    QTest::keyClicks(fokus, s);
  }
}

class Eingabespur : public test::Bewegungslistentest {
 protected:
  Eingabespur() { alsfenster = true; }
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    einstellungszahl[43] = 0;  // no cycle-date hints
    einstellungszahl[44] = 0;
  }
};

// --- Farrowing: total, live-born, stillborn ------------------------------------------------------

struct Ferkelfall {
  const char* name;
  QStringList schritte;  // from the date box, which has the focus when the form opens
  QString gespeichert;   // total|live-born|stillborn
  QString vorgabe;       // the live-born count handed to the weaning form ("" when not opened)
};
void PrintTo(const Ferkelfall& f, std::ostream* os) { *os << f.name; }

class Ferkelungsspur : public Eingabespur, public ::testing::WithParamInterface<Ferkelfall> {};

TEST_P(Ferkelungsspur, SpeichertDieGetipptenZahlen) {
  const Ferkelfall fall = GetParam();
  tier("412");
  Skriptdialoge s;
  QString vorgabe;
  oeffnen(2, 1, {1});
  formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) {
    ASSERT_EQ(test::fokusname(), "tdat");
    f.formularzeigen = [&](QDialog&) { vorgabe = ferkelvorgabe; };
    for (const QString& s : fall.schritte)
      schritt(f, s, [&](const QString& k) {
        if (k == "Alt+B") {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
          // a button's letter clicks it once the event loop runs
          (void)QTest::qWaitFor([&] { return !vorgabe.isEmpty(); });
        } else {
          QTest::mouseClick(k == "OK" ? static_cast<QWidget*>(f.ok[0]) : f.roCommand1, Qt::LeftButton);
        }
      });
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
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
        Ferkelfall{"VonObenNachUnten", {"Tab", "14", "Tab", "13", "Tab", "1", "OK"}, "14|13|1", ""},
        Ferkelfall{"ElfNeunZwei", {"Tab", "11", "Tab", "9", "Tab", "2", "OK"}, "11|9|2", ""},
        Ferkelfall{"GesamtNurDurchgegangen", {"Tab", "Tab", "13", "Tab", "1", "OK"}, "14|13|1", ""},
        Ferkelfall{"LebendNurDurchgegangen", {"Tab", "14", "Tab", "Tab", "1", "OK"}, "14|13|1", ""},
        Ferkelfall{"ToteZuerstDannZurueckZuLebend", {"Tab", "Tab", "Tab", "1", "ShiftTab", "13", "OK"}, "14|13|1", ""},
        Ferkelfall{"PfeilAmLebendNachGesamtUndToten", {"Tab", "12", "Tab", "Tab", "3", "Tab", "Hoch1", "OK"},
                   "13|10|3", ""},
        Ferkelfall{"PfeilAmLebendGleichNachDenToten", {"Tab", "12", "Tab", "Tab", "3", "Hoch1", "OK"}, "13|10|3",
                   ""},
        Ferkelfall{"UebergabeMitDerMaus", {"Tab", "14", "Tab", "13", "Tab", "1", "Absetzungen", "OK"}, "14|13|1",
                   "13"},
        Ferkelfall{"UebergabeMitDerZugriffstaste", {"Tab", "14", "Tab", "Tab", "1", "Alt+B", "OK"}, "14|13|1", "13"}),
    [](const ::testing::TestParamInfo<Ferkelfall>& i) { return std::string(i.param.name); });

// --- Treatment: medicine, amount and cost, the withdrawal period ----------------------------------

struct Behandlungsfall {
  const char* name;
  bool aendern;           // the stored treatment below is opened for a change, else a new one
  QStringList schritte;   // from the date box
  QStringList meldungen;  // the messages expected on the way
  QString gespeichert;    // Datum|Medikament|Menge|Einheit|Tage|Wartezeit_Datum|Kosten
};
void PrintTo(const Behandlungsfall& f, std::ostream* os) { *os << f.name; }

const QString ohneArt = QStringLiteral(
    "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...die Behandlungsart eingetragen werden muß!\r\n");

class Behandlungsspur : public Eingabespur, public ::testing::WithParamInterface<Behandlungsfall> {};

TEST_P(Behandlungsspur, SpeichertDieGetipptenWerte) {
  const Behandlungsfall fall = GetParam();
  const qint64 sau = tier("412");
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "ml"},
                                 {"Kosten_je_Gabe", 1.5}, {"Wartezeit_Tage", 28}, {"Behandlungsart", "Antibiose"},
                                 {"Verabreichungsart", "i.m."}});
  db().einfuegen("Medikamente", {{"Medikament", "Amoxi"}, {"Menge", 1.0}, {"Einheit", "g"}, {"Kosten_je_Gabe", 0.8},
                                 {"Wartezeit_Tage", 14}, {"Behandlungsart", "Atemwege"}, {"Verabreichungsart", "oral"}});
  // Stored before the withdrawal date was kept: 28 days without their date.
  db().einfuegen("Behandlung", {{"Datum", "01.03.2024"}, {"Behandlungsart", "Antibiose"}, {"Medikament", "Penicillin"},
                                {"Menge", 2.0}, {"Einheit", "ml"}, {"Wartezeit_Tage", 28}, {"Kosten", 1.5},
                                {"Kennung", sau}});
  Skriptdialoge s;
  for (const QString& m : fall.meldungen) s.meldung(m);
  oeffnen(7, 1, {1});
  w->li->aktuellezeile(1);
  formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
    ASSERT_EQ(test::fokusname(), "tdat");
    for (const QString& s : fall.schritte)
      schritt(f, s, [&](const QString&) { QTest::mouseClick(f.ok[0], Qt::LeftButton); });
    EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
  });
  if (fall.aendern) {
    eingabemodus = "Ändern";
    w->aendernKlick();
  } else {
    w->neuKlick();
  }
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
                        {"Tab", "Tab", "Penicillin", "Tab", "5", "Tab", "Tab", "Tab", "30", "Tab", "Tab", "Tab", "Tab",
                         "4,00", "Tab", "OK", "Klick:kom6", "Antibiose", "OK"},
                        {ohneArt},
                        "15.06.2024|Penicillin|5.00|ml|30|15.07.2024|4.00"},
        Behandlungsfall{"GetippteKostenBleibenWennDieMengeKorrigiertWird",
                        false,
                        {"Tab", "Impfung", "Tab", "Tab", "4", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "3,50",
                         "Zurueck:tz0", "5", "Tab", "OK"},
                        {},
                        "15.06.2024||5.00||0||3.50"},
        Behandlungsfall{"GetipptesWartezeitdatumBleibtWennDasDatumKorrigiertWird",
                        false,
                        {"01.03.2026", "Tab", "Impfung", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "05.04.2026", "Tab",
                         "Zurueck:tdat", "27.02.2026", "Tab", "OK"},
                        {},
                        "27.02.2026||0.00||37|05.04.2026|0.00"},
        Behandlungsfall{"MedikamentFuelltJedeUngetippteBox",
                        false,
                        {"Tab", "Impfung", "Tab", "Penicillin", "Tab", "OK"},
                        {},
                        "15.06.2024|Penicillin|2.00|ml|28|13.07.2024|1.50"},
        Behandlungsfall{"KostenFolgenDerMengeNachDemMedikament",
                        false,
                        {"Tab", "Impfung", "Tab", "Penicillin", "Tab", "3", "Tab", "OK"},
                        {},
                        "15.06.2024|Penicillin|3.00|ml|28|13.07.2024|2.25"},
        Behandlungsfall{"MengeVorDemMedikamentBleibtUndDieKostenFolgenIhr",
                        false,
                        {"Tab", "Impfung", "Tab", "Tab", "3", "ShiftTab", "Penicillin", "Tab", "OK"},
                        {},
                        "15.06.2024|Penicillin|3.00|ml|28|13.07.2024|2.25"},
        Behandlungsfall{"ZweitesMedikamentFuelltWiederDieUngetipptenBoxen",
                        false,
                        {"Tab", "Impfung", "Tab", "Penicillin", "Tab", "ShiftTab", "Amoxi", "Tab", "OK"},
                        {},
                        "15.06.2024|Amoxi|1.00|g|14|29.06.2024|0.80"},
        Behandlungsfall{"ZweitesMedikamentLaesstDieGetipptenTage",
                        false,
                        {"Tab", "Impfung", "Tab", "Penicillin", "Tab", "Tab", "Tab", "Tab", "30", "Tab",
                         "Zurueck:kom0", "Amoxi", "Tab", "OK"},
                        {},
                        "15.06.2024|Amoxi|1.00|g|30|15.07.2024|0.80"},
        Behandlungsfall{"PfeilNachGetipptemWartezeitdatumVerschiebtDasBehandlungsdatum",
                        false,
                        {"Tab", "Impfung", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "25.06.2024", "Tab", "Hoch", "OK"},
                        {},
                        "14.06.2024||0.00||11|25.06.2024|0.00"},
        Behandlungsfall{"GespeicherteBehandlungNurDurchgegangenBleibtWieSieIst",
                        true,
                        {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "OK"},
                        {},
                        "01.03.2024|Penicillin|2.00|ml|28||1.50"}),
    [](const ::testing::TestParamInfo<Behandlungsfall>& i) { return std::string(i.param.name); });

}  // namespace
