// The statistics window driven headless: first use, the check messages, the period rules of the
// date boxes, "Je Sau" with its summary rows in the list window, the farm report in the text
// window, the empty-result message and the kept choices.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "common/eintippen.h"
#include "common/fenstertasten.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/liste.h"
#include "platform/textdatei.h"
#include "statistics/eb_statistiken.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Statistikfenster : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++listen;
      ASSERT_TRUE(listeLesen(ordner() + "gridli.txt", &gezeigt));
    });
    textausgabeAnzeigerSetzen([this](QWidget*) {
      ++texte;
      zeilen.clear();
      ASSERT_TRUE(textdateiLesen(ordner() + "LISTE.TXT", &zeilen));
    });
    const qint64 a = tier("1", "Sau", {{"Stallnr", "S1"}, {"Selektiert", "X"}});
    const qint64 b = tier("2", "Sau");
    db().einfuegen("Belegung", {{"Datum", "10.01.2024"}, {"Kennung", a}});
    db().einfuegen("Belegung", {{"Datum", "05.02.2024"}, {"Kennung", b}});
    db().einfuegen("Ferkelung", {{"Datum", "03.05.2024"}, {"Ferkel_Gesamt", 12}, {"Kennung", a}});
  }
  void TearDown() override {
    zwischenlisteAnzeigerSetzen({});
    textausgabeAnzeigerSetzen({});
    Testdatenbank::TearDown();
  }
  int listen = 0, texte = 0;
  Liste gezeigt;
  QStringList zeilen;
};

QStringList markiert(const QListWidget* l) { return Berichtsfenster::listemarkiert(l); }

// Typed over the whole text of the box that has the focus (Backspace for none), as the farmer does.
void ueberschreiben(QLineEdit* box, const QString& text) {
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Backspace);
  else
    test::zeichentippen(box, text);
}

TEST_F(Statistikfenster, ErsteNutzungUndJeSauMitSummenzeilen) {
  EB_Statistiken f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Statistiken");
  EXPECT_EQ(f.sstab->currentIndex(), 0);
  EXPECT_EQ(f.sstab->tabText(0), "Sauen");
  EXPECT_EQ(f.sstab->tabText(1), "Eber");
  EXPECT_EQ(f.li1->count(), 29);
  EXPECT_EQ(f.li2->count(), 7);
  EXPECT_EQ(f.li1x->item(26)->text(), "Trächtig_J%");
  EXPECT_EQ(f.li2x->item(6)->text(), "N_Erf_Beleg%");
  EXPECT_EQ(f.t[0]->text(), "2005");
  EXPECT_EQ(f.t[1]->text(), "2024");
  EXPECT_EQ(f.t[2]->text(), "1");
  EXPECT_EQ(f.t[3]->text(), "10");
  EXPECT_TRUE(markiert(f.li1).isEmpty());
  EXPECT_FALSE(f.kon[0]->isChecked());

  f.ok[0]->click();
  ASSERT_EQ(listen, 1);
  EXPECT_EQ(markiert(f.li1).size(), 29);  // none ticked: all of them
  EXPECT_EQ(gezeigt.spaltenanzahl(), 3 + 29);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 4);
  EXPECT_EQ(gezeigt.zelle(0, 0), "1");
  EXPECT_EQ(gezeigt.zelle(2, 0), "SCHNITT");
  EXPECT_EQ(gezeigt.zelle(3, 0), "SUMME");
  EXPECT_EQ(gezeigt.zelle(2, "Stallnr"), "");
  EXPECT_EQ(gezeigt.zelle(3, "Belegungen"), "2,0");
  EXPECT_EQ(gezeigt.zelle(2, "G_Ferkel"), "6,0");  // a count: the sow without litters counts with her 0
  EXPECT_EQ(gezeigt.zelle(3, "G_Ferkel"), "12,0");
}

TEST_F(Statistikfenster, PruefmeldungSammeltDieGruende) {
  EB_Statistiken f;
  f.show();
  test::tippen(f.t[2], "1");
  test::tippen(f.t[3], "25");
  {
    Skriptdialoge s;
    s.meldung(
        "Die Statisktik kann nicht erstellt werden, weil...\r\n\r\n"
        "...der Unterschied Wurf von... zu Wurf bis... max. 20 Würfe sein darf.\r\n"
        "...der Wurf bis... nicht über 20 sein darf.\r\n");
    f.ok[2]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    s.meldung("Die Statisktik kann nicht erstellt werden, weil...\r\n\r\n...der Wurf bis... nicht über 20 sein darf.\r\n");
    f.ok[0]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  test::tippen(f.t[3], "10");
  test::tippen(f.t[0], "2010");
  test::tippen(f.t[1], "2005");
  {
    Skriptdialoge s;
    s.meldung(
        "Die Statisktik kann nicht erstellt werden, weil...\r\n\r\n"
        "...das Jahr von... nicht höher sein darf als das Jahr bis...!\r\n");
    f.ok[1]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(listen, 0);
  EXPECT_TRUE(markiert(f.li1).isEmpty());  // a refused run changes nothing
}

TEST_F(Statistikfenster, ZeitraumboxenUndMeldungOhneZeitwerte) {
  EB_Statistiken f;
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // Typing ticks the period box.
  f.tdat[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tdat[0], "10.1.24");
  EXPECT_TRUE(f.kon[0]->isChecked());
  f.tdat[1]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tdat[0]->text(), "10.01.2024");
  // An end before the start empties the end; a period of one day stays.
  ueberschreiben(f.tdat[1], "31.12.2023");
  f.t[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tdat[1]->text(), "");
  f.tdat[1]->setFocus(Qt::TabFocusReason);
  ueberschreiben(f.tdat[1], "10.01.2024");
  f.t[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tdat[1]->text(), "10.01.2024");

  // One day: the first sow's service lies in it, the second sow's does not.
  f.ok[0]->click();
  ASSERT_EQ(listen, 1);
  EXPECT_EQ(gezeigt.zelle(0, "Belegungen"), "1");
  EXPECT_EQ(gezeigt.zelle(1, "Belegungen"), "");

  // One date missing: the message, the box cleared, all events.
  f.tdat[1]->setFocus(Qt::TabFocusReason);
  ueberschreiben(f.tdat[1], "");
  f.t[0]->setFocus(Qt::TabFocusReason);
  {
    Skriptdialoge s;
    s.meldung(
        "Es sind keine Zeitwerte für die Auswertung angegeben. Die Statistik wird deshalb zeitlich unbegrenzt "
        "berechnet.");
    f.ok[0]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_FALSE(f.kon[0]->isChecked());
  ASSERT_EQ(listen, 2);
  EXPECT_EQ(gezeigt.zelle(1, "Belegungen"), "1");
  // The calendar button ticks the box as well.
  f.calender[0]->click();
  EXPECT_TRUE(f.kon[0]->isChecked());
}

TEST_F(Statistikfenster, BetriebsstatistikVomEberReiterUndLeeresErgebnis) {
  EB_Statistiken f;
  f.show();
  f.sstab->setCurrentIndex(1);
  test::tippen(f.tdat[0], "01.01.2024");
  test::tippen(f.tdat[1], "31.12.2024");
  f.ok[5]->click();
  ASSERT_EQ(texte, 1);
  EXPECT_EQ(markiert(f.li1).size(), 29);
  EXPECT_TRUE(f.kon[0]->isChecked());
  const QStringList z = zeilen;
  ASSERT_GT(z.size(), 3);
  EXPECT_EQ(z[0], "Betriebsstatistik");
  EXPECT_EQ(z[1], "Zeitraum: 01.01.2024 - 31.12.2024");
  EXPECT_EQ(z[2], "Anzahl Sauen: 1");  // the selected sow only
  EXPECT_EQ(z.filter("Remontierungsrate").size(), 0);  // nobody arrived or left
  EXPECT_EQ(z.last(), QString(56, '='));

  // One date box empty: the message, then the report over all events, without rates.
  test::tippen(f.tdat[1], "");
  {
    Skriptdialoge s;
    s.meldung(
        "Es sind keine Zeitwerte für die Auswertung angegeben. Die Statistik wird deshalb zeitlich unbegrenzt "
        "berechnet.");
    f.ok[5]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  ASSERT_EQ(texte, 2);
  EXPECT_EQ(zeilen[1], "Zeitraum: 01.01.2024 - ");
  EXPECT_EQ(zeilen.size(), 6 + 29 + 6 + 1);
  EXPECT_FALSE(f.kon[0]->isChecked());  // ticked by the report, cleared by the period rule

  db().ausfuehren("update Sauen set Selektiert = null");
  {
    Skriptdialoge s;
    s.meldung("Es sind keine Zeitwerte für die Auswertung angegeben. Die Statistik wird deshalb zeitlich "
              "unbegrenzt berechnet.");
    s.meldung("Keine zu listenden Daten gefunden");
    f.ok[5]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(texte, 2);

  db().ausfuehren("delete from Sauen");
  {
    Skriptdialoge s;
    s.meldung("Keine zu listenden Daten gefunden");
    f.ok[0]->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(listen, 0);
}

TEST_F(Statistikfenster, WurfUebersichtUndEberMitIhrenSummenzeilen) {
  Skriptdialoge keine;  // no message expected
  db().ausfuehren("update Ferkelung set LNr = 1");
  EB_Statistiken f;
  f.show();
  f.ok[2]->click();  // "Je Wurf": its own totals row, no SCHNITT / SUMME
  ASSERT_EQ(listen, 1);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 11);
  EXPECT_EQ(gezeigt.zeilen[0].join('|'), "1|12|0|0,0|0|0,0");
  EXPECT_EQ(gezeigt.zelle(10, 0), "GESAMT");

  f.ok[6]->click();  // the overview of the selected sow: summary rows with their labels only
  ASSERT_EQ(listen, 2);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 4);
  EXPECT_EQ(gezeigt.zelle(1, 0), ".");
  EXPECT_EQ(gezeigt.zeilen[2].join('|'), "SCHNITT||||||||||");
  EXPECT_EQ(gezeigt.zeilen[3].join('|'), "SUMME||||||||||");

  tier("E9", "Eber");
  db().ausfuehren("update Belegung set Ebernr = 'E9'");
  EXPECT_EQ(markiert(f.li1).size(), 29);  // "Je Wurf" ticked them all
  f.alletier[1]->click();
  f.li1->item(0)->setCheckState(Qt::Checked);
  f.sstab->setCurrentIndex(1);
  f.ok[3]->click();  // no boar figure ticked: all of them, whatever the sow list holds
  ASSERT_EQ(listen, 3);
  EXPECT_EQ(markiert(f.li2).size(), 7);
  EXPECT_EQ(markiert(f.li1).size(), 1);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 3);
  EXPECT_EQ(gezeigt.zeilen[0].join('|'), "E9|||2|2,0|10.01.2024|05.02.2024|0|0|");
  EXPECT_EQ(gezeigt.zeilen[1].join('|'), "SCHNITT|||2,0|2,0|||0,0|0,0|0,0");
  EXPECT_EQ(gezeigt.zeilen[2].join('|'), "SUMME|||2,0|2,0|||0,0|0,0|0,0");

  test::tippen(f.t[0], "2023");
  f.ok[4]->click();
  ASSERT_EQ(listen, 4);
  EXPECT_EQ(gezeigt.spaltenanzahl(), 6);  // no first and last service per year
  EXPECT_EQ(gezeigt.zeilen[1].join('|'), "2024|2|0,2|0|0|");
  f.sstab->setCurrentIndex(0);
  f.ok[1]->click();
  ASSERT_EQ(listen, 5);
  EXPECT_EQ(gezeigt.spaltenanzahl(), 2);  // the one ticked sow figure
  EXPECT_EQ(gezeigt.zeilen[1].join('|'), "2024|114,0");
  EXPECT_EQ(keine.bericht(), "");
}

// The window's average rows take a real 0 (a sow, a year, a boar with checks, none of them failed)
// and leave out a row without checks.
TEST_F(Statistikfenster, SchnittzeilenZaehlenEchteNullen) {
  Skriptdialoge keine;  // no message expected
  tier("E7", "Eber");
  tier("E8", "Eber");
  db().ausfuehren("update Belegung set Ebernr = 'E7' where Datum = '2024-01-10'");
  db().ausfuehren("update Belegung set Ebernr = 'E8' where Datum = '2024-02-05'");
  const qint64 a = db().wert("select ID from Sauen where Nummer = '1'").toLongLong();
  const qint64 b = db().wert("select ID from Sauen where Nummer = '2'").toLongLong();
  pruefung(a, "01.06.2023", "J");
  pruefung(a, "30.01.2024", "J");
  pruefung(b, "25.02.2024", "N");
  tier("3", "Sau");  // no check: stays out
  EB_Statistiken f;
  f.show();
  f.li1->item(26)->setCheckState(Qt::Checked);  // "Nicht erfolgr. Trächtigkeit %"
  test::tippen(f.t[0], "2023");
  f.ok[0]->click();
  ASSERT_EQ(listen, 1);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 5);
  EXPECT_EQ(gezeigt.zeilen[3].join('|'), "SCHNITT|||50,0");  // 0,0 and 100,0
  f.ok[1]->click();
  ASSERT_EQ(listen, 2);
  EXPECT_EQ(gezeigt.zeilen[0].join('|'), "2023|0,0");
  EXPECT_EQ(gezeigt.zeilen[2].join('|'), "SCHNITT|25,0");  // 0,0 and 50,0
  f.sstab->setCurrentIndex(1);
  f.li2->item(6)->setCheckState(Qt::Checked);  // "Nicht erfolgr. Belegung %"
  f.ok[3]->click();
  ASSERT_EQ(listen, 3);
  EXPECT_EQ(gezeigt.zeilen[0].join('|'), "E7|||0,0");
  EXPECT_EQ(gezeigt.zeilen[2].join('|'), "SCHNITT|||50,0");
  EXPECT_EQ(keine.bericht(), "");
}

TEST_F(Statistikfenster, AuswahlNurMitSchliessenGespeichert) {
  {
    EB_Statistiken f;
    f.show();
    f.li1->item(4)->setCheckState(Qt::Checked);
    f.li1->item(6)->setCheckState(Qt::Checked);
    f.sstab->setCurrentIndex(1);
    f.alletier[0]->click();  // all boar figures
    EXPECT_EQ(markiert(f.li2).size(), 7);
    f.alletier[1]->click();
    EXPECT_TRUE(markiert(f.li2).isEmpty());
    f.li2->item(2)->setCheckState(Qt::Checked);
    test::tippen(f.t[0], "2010");
    test::tippen(f.t[3], "12");
    f.reject();  // the title bar keeps nothing
  }
  EXPECT_EQ(einstellungstext[et::StatistikSauenkennzahlen], "");
  EXPECT_EQ(einstellungszahl[ez::StatistikErstesJahr], 2005);
  {
    EB_Statistiken f;
    f.show();
    f.li1->item(4)->setCheckState(Qt::Checked);
    f.li1->item(6)->setCheckState(Qt::Checked);
    f.li2->item(2)->setCheckState(Qt::Checked);
    test::tippen(f.t[0], "2010");
    test::tippen(f.t[3], "12");
    f.beenden->click();
  }
  EXPECT_EQ(einstellungstext[et::StatistikSauenkennzahlen], ";Anzahl Belegungen;Anzahl Ferkelungen;");
  EXPECT_EQ(einstellungstext[et::StatistikEberkennzahlen], ";Erste Belegung;");
  EXPECT_EQ(einstellungszahl[ez::StatistikErstesJahr], 2010);
  EXPECT_EQ(einstellungszahl[ez::StatistikLetzteWurfnummer], 12);
  EB_Statistiken g;
  EXPECT_EQ(markiert(g.li1), (QStringList{"Anzahl Belegungen", "Anzahl Ferkelungen"}));
  EXPECT_EQ(g.t[0]->text(), "2010");
}

TEST_F(Statistikfenster, JahresboxWirdVierstellig) {
  EB_Statistiken f;
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.t[1]->setFocus(Qt::TabFocusReason);
  ueberschreiben(f.t[1], "15");
  f.t[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.t[1]->text(), "2015");
  ueberschreiben(f.t[0], "");
  f.t[2]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.t[0]->text(), "2024");
  ueberschreiben(f.t[2], "");
  f.t[3]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.t[2]->text(), "");
}

// Seven evaluations and no single main one: Enter in an input does nothing, and never the help.
TEST_F(Statistikfenster, KeyboardFromOpeningFocusInTheFirstListTabToTheButtonsEnterRunsNothing) {
  EB_Statistiken f;
  test::alsfensterzeigen(f);
  EXPECT_EQ(test::fokusname(), "li1");
  EXPECT_EQ(test::tabfolgefehler(f), QStringList());
  EXPECT_EQ(test::enterfehler(f, QString()), QStringList());
}

}  // namespace
}  // namespace ebrix
