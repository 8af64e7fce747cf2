// The master-data windows used as a farmer uses them: keys typed into the boxes, Enter and Tab,
// the buttons pressed from the keyboard; every message through the scripted dialog service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/deutschezahlen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_termine.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Stammszenario : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }
  // Shows a window as the active one, so the keys reach its focus.
  static void zeigen(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    w.activateWindow();
  }
  // Types text into the focused box and presses Enter.
  static void tippen(const QString& text) {
    if (!text.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }
};

// A medicine typed with the keyboard alone: Enter moves from box to box; the buttons answer Enter.
TEST_F(Stammszenario, MedikamentNurMitDerTastatur) {
  EV_Medizin liste;
  liste.show();
  eingabemodus = "Neu";
  EV_Medizin_Eingabe f(liste.li, &liste);
  zeigen(f);
  Skriptdialoge s;
  ASSERT_EQ(QApplication::focusWidget(), f.t);
  tippen("Amoxi");
  tippen("2,5");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // unit "kg"
  tippen("");
  tippen("7");
  tippen("1,25");
  tippen("Spritze");
  tippen("i.m.");
  ASSERT_EQ(QApplication::focusWidget(), f.ok[0]);
  tippen("");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Medikamente");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Medikament"), "Amoxi");
  EXPECT_EQ(a.text("Einheit"), "kg");
  EXPECT_EQ(a.zahl("Wartezeit_Tage"), 7);
  EXPECT_EQ(a.dezimal("Kosten_je_Gabe"), 1.25);
  EXPECT_EQ(a.text("Behandlungsart"), "Spritze");
  EXPECT_EQ(a.text("Verabreichungsart"), "i.m.");
}

// On the farmer's desktop (the C library's locale German) a typed amount keeps its decimals: it
// shows with two, is stored and listed as typed, and half a dose is an amount, not none.
class StammszenarioGerman : public test::MitDeutschenZahlen<Stammszenario> {};
TEST_F(StammszenarioGerman, MedicineAmountKeepsItsDecimals) {
  EV_Medizin liste;
  liste.show();
  const struct {
    const char* name;
    const char* getippt;
    const char* gezeigt;
    double gespeichert;
    const char* gelistet;
  } faelle[] = {{"Amoxi", "2,5", "2,50", 2.5, "2,5"}, {"Baytril", "0,5", "0,50", 0.5, "0,5"}};
  for (const auto& fall : faelle) {
    eingabemodus = "Neu";
    EV_Medizin_Eingabe f(liste.li, &liste);
    zeigen(f);
    Skriptdialoge s;
    ASSERT_EQ(QApplication::focusWidget(), f.t);
    tippen(fall.name);
    tippen(fall.getippt);
    EXPECT_EQ(f.tz[0]->text(), fall.gezeigt) << fall.name;
    f.ok_Click(0);
    EXPECT_EQ(s.bericht(), "") << fall.name;  // no "...die Menge je Verabreichung ..." refusal
    EXPECT_FALSE(f.isVisible()) << fall.name;
    EXPECT_EQ(db().wert("select Menge from Medikamente where Medikament = ?", {fall.name}).toDouble(),
              fall.gespeichert);
  }
  liste.aktivieren();
  ASSERT_EQ(liste.li->zeilenanzahl(), 2);
  EXPECT_EQ(liste.li->zellentext(1, "Menge"), "2,5");
  EXPECT_EQ(liste.li->zellentext(2, "Menge"), "0,5");
}

// An appointment: kind typed, date picked from the calendar beside the date box, saved with Enter.
TEST_F(Stammszenario, TerminMitDemKalender) {
  EV_Termine liste;
  liste.show();
  eingabemodus = "Neu";
  EV_Termine_Eingabe f(liste.li, &liste);
  zeigen(f);
  Skriptdialoge s;
  tippen("Tierarzt");
  EXPECT_EQ(f.calender->text(), "...");  // the button says what it is for
  f.calender->click();
  ASSERT_TRUE(f.calend->isVisible());
  f.calend->setSelectedDate(QDate(2024, 7, 3));
  emit f.calend->clicked(QDate(2024, 7, 3));
  EXPECT_FALSE(f.calend->isVisible());
  EXPECT_EQ(f.tdat->text(), "03.07.2024");
  f.tdat->setFocus();
  tippen("");
  tippen("");  // Wiederholung: "Einmalig"
  ASSERT_EQ(QApplication::focusWidget(), f.ok[0]);
  tippen("");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(f.isVisible());
  Abfrage a = db().abfrage("select * from Termine");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Terminart"), "Tierarzt");
  EXPECT_EQ(a.text("Datum"), "03.07.2024");
  EXPECT_EQ(a.text("Wiederholung"), "Einmalig");
}

}  // namespace
}  // namespace ebrix
