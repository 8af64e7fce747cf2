// The herd windows typed with the keyboard alone, as a farmer does it: a purchase into a pen, a
// sale of some of those piglets naming a sow, a loss; Enter moves from box to box, and Enter on a
// focused button presses it (it did nothing in these windows).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdeneingabe.h"
#include "sales/herdenlisten.h"

// Lets gtest show a failing QString comparison as quoted text; it sits in the global namespace,
// beside QString, so gtest's lookup of PrintTo for QString finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Herdenszenario : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // Sound output becomes a lambda that does nothing, so beeps in the windows stay silent during
    // the test; TearDown sets it back to nullptr before the database is torn down.
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }
  static void tippen(const QString& text) { test::tastentippen(text); }
  static QString fokus() { return test::fokusname(); }
  // Reads the single value of a count query as a number, so each check below compares one count.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
};

TEST_F(Herdenszenario, EinkaufVerkaufUndVerlustNurMitDerTastatur) {
  const qint64 sau = tier("412");
  // Sow 412 farrowed 10 live piglets; the sale below names her, and 10 - 2 sold leaves 8, which is
  // why no question comes.
  db().einfuegen("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Lebendig", 10}, {"Kennung", sau}});
  // No question or message is scripted, so the empty reports checked later show that no dialog
  // came up.
  Skriptdialoge s;
  EB_Verkauf_Ferkel liste;
  liste.show();
  // The window hands its entry dialog to this hook instead of running it, and the lambda types
  // into it as a farmer would.
  liste.eingabeanzeigen = [&](QDialog& d) {
    auto& e = dynamic_cast<EB_Verkauf_Ferkel_Eingabe&>(d);
    test::alsfensterzeigen(e);
    ASSERT_EQ(fokus(), "tdat");
    tippen("0106");
    // 4 piglets bought at 30 give the expenses 4 × 30 = 120,00 below.
    tippen("4");  // purchase
    EXPECT_EQ(fokus(), "kom3");
    tippen("B2");  // into pen B2
    tippen("");    // no sale
    tippen("30");
    EXPECT_EQ(e.tz[4]->text(), "120,00");  // expenses
    tippen("");
    tippen("");
    // 8 per piglet times 4 piglets gives the 32,00 checked next.
    tippen("8");
    EXPECT_EQ(e.tz[6]->text(), "32,00");
    tippen("");
    tippen("Hof Lange");
    tippen("");
    tippen("");
    EXPECT_EQ(fokus(), "optiverkauf0");
    // Enter on the focused OK button must press it and close the dialog.
    QTest::keyClick(e.ok[0], Qt::Key_Return);
    EXPECT_FALSE(e.isVisible());
  };
  liste.neu_Click();
  ASSERT_EQ(liste.li->zeilenanzahl(), 1);
  // All 4 bought piglets are stored as purchased animals in pen B2, with the supplier and the
  // weight of 8 typed above.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel' and Stallnr = 'B2' and Lieferant = 'Hof Lange' "
                   "and Zugangsgrund = 'Zukauf' and Zugangsgewicht_kg = 8"),
            4);

  liste.eingabeanzeigen = [&](QDialog& d) {
    auto& e = dynamic_cast<EB_Verkauf_Ferkel_Eingabe&>(d);
    test::alsfensterzeigen(e);
    tippen("1006");
    tippen("");
    tippen("");
    tippen("2");  // sale of 2: the two oldest piglets marked
    EXPECT_EQ(e.ferkelauswahl->markiertanzahl(), 2);
    tippen("55");
    // 2 sold at 55 give the income 2 × 55 = 110,00.
    EXPECT_EQ(e.tz[3]->text(), "110,00");
    for (int i = 0; i < 4; ++i) tippen("");
    tippen("Schulte");
    tippen("412");  // the mother sow: 10 - 2 = 8, no question
    tippen("");
    EXPECT_EQ(fokus(), "optiverkauf0");
    // Two Down presses move the choice from the first radio button to the third, as the check of
    // optiverkauf(2) shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // "...löschen"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // "...Abgangsdatum eintr."
    EXPECT_TRUE(e.ferkelauswahl->optiverkauf(2)->isChecked());
    QTest::keyClick(e.ok[0], Qt::Key_Return);
    EXPECT_FALSE(e.isVisible());
  };
  liste.neu_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(liste.li->zeilenanzahl(), 2);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf where Anzahl_Verkauf = 2 and Einnahmen = 110 and Kennung = ? "
                   "and Muttersau = '412' and Kunde = 'Schulte'",
                   {sau}),
            1);
  // The date typed as "1006" is stored as 2024-06-10 on both marked piglets.
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel' and Abgangsdatum = '2024-06-10' and "
                   "Abnehmer = 'Schulte' and Verkaufspreis = 55"),
            2);

  EB_Verluste_Ferkel verluste;
  verluste.show();
  verluste.eingabeanzeigen = [&](QDialog& d) {
    auto& e = dynamic_cast<EB_Verluste_Ferkel_Eingabe&>(d);
    test::alsfensterzeigen(e);
    tippen("1206");
    tippen("1");
    tippen("12,5");
    tippen("Erdrueckt");
    tippen("412");
    tippen("");
    tippen("");
    EXPECT_EQ(fokus(), "optiverkauf0");
    QTest::keyClick(e.ok[0], Qt::Key_Return);
    EXPECT_FALSE(e.isVisible());
  };
  // Enter on the focused "Neu" button must open the entry dialog just as a click does.
  QTest::keyClick(verluste.neu, Qt::Key_Return);  // Enter on the focused "Neu"
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Verluste where Anzahl_Ferkel = 1 and Kosten = 12.5 and Kennung = ? and "
                   "Grund = 'Erdrueckt'",
                   {sau}),
            1);
}

TEST_F(Herdenszenario, VerkaufMehrererTiereMitEnterGebucht) {
  const qint64 sau = tier("412");
  EB_Verkauf_Schweine f;
  f.show();
  f.li->item(0)->setSelected(true);
  Skriptdialoge s;
  // The confirmation for one marked animal is scripted and answered yes, so the sale goes through.
  s.frage("Sollen die 1 markierten Tiere wirklich als 'verkauft' gebucht werden?", true);
  QTest::keyClick(f.neu, Qt::Key_Return);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(db().wert("select Abgangsdatum from Sauen where ID = ?", {sau}).isNull());
}

}  // namespace
}  // namespace ebrix
