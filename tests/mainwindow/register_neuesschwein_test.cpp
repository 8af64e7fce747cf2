// The entry window EB_Neues_Schwein driven headless over a real grid as the main list: what is
// shown for each kind, box widths, OK / OK Nächster / OK Vorheriger, the beep, the defaults button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/auswaehlen.h"
#include "common/eintippen.h"
#include "common/fehlerplatte.h"
#include "common/knopftasten.h"
#include "common/layoutpruefung.h"
#include "common/schadensprobe.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

namespace ebrix {
namespace {

const QString zb = zeilenumbruch;

class NeuesSchwein : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    tonanzahlZuruecksetzen();
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    test::Testdatenbank::TearDown();
  }
  // The main list: every animal in the order of its ID.
  void listefuellen() {
    Abfrage a = db().abfrage("select Art, Nummer, Selektiert, ID from Sauen order by ID");
    gitter.datensatzquelle(a);
    if (gitter.zeilenanzahl() > 0) gitter.aktuellezeile(1);
    ++neugeladen;
  }
  Gitter gitter;
  int neugeladen = 0;
  Gitterzugriff liste{&gitter, [this] { listefuellen(); }};
};

TEST_F(NeuesSchwein, NeuesTierZeigtJeArtSeineFelderUndBegrenztJedeBox) {
  EB_Neues_Schwein f("Neu", &liste);
  f.show();
  EXPECT_EQ(f.windowTitle(), "Schweine (Sauen/Eber/Masttiere) eingeben / ändern");
  EXPECT_EQ(f.kom[0]->currentText(), "Sau");
  EXPECT_TRUE(f.oknaechster[1]->isHidden());
  EXPECT_FALSE(f.konamme->isHidden());
  EXPECT_TRUE(f.kom[4]->isHidden());
  EXPECT_FALSE(f.Rahmen1[0]->isHidden());
  EXPECT_EQ(f.tz[0]->text(), "0,00");
  EXPECT_EQ(f.kom[4]->currentText(), "N");

  test::auswaehlen(f.kom[0], "Eber");
  EXPECT_TRUE(f.konamme->isHidden());
  EXPECT_FALSE(f.kom[4]->isHidden());
  EXPECT_FALSE(f.bezhieb20->isHidden());
  EXPECT_TRUE(f.Rahmen1[0]->isHidden());
  for (const char* art : {"Mast", "Ferkel"}) {
    test::auswaehlen(f.kom[0], art);
    EXPECT_TRUE(f.konamme->isHidden() && f.kom[4]->isHidden() && f.Rahmen1[0]->isHidden()) << art;
    EXPECT_FALSE(f.konstatus->isHidden());
  }

  const std::pair<QLineEdit*, int> breiten[] = {{f.t[0], 15},    {f.t[1], 20},    {f.t[2], 20},
                                                {f.t[3], 100},   {f.tdat[0], 10}, {f.tdat[3], 10},
                                                {f.tz[0], 6},    {f.tz[3], 10}};
  for (auto [box, n] : breiten) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);  // typing replaces all it holds
    QTest::keyClicks(box, QString(130, u'1'));
    EXPECT_EQ(box->text().size(), n) << box->objectName().toStdString();
  }
  for (auto [i, n] : {std::pair{1, 20}, {2, 10}, {3, 20}, {5, 20}, {6, 20}, {7, 20}, {8, 20}}) {
    QTest::keyClick(f.kom[i]->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.kom[i]->lineEdit(), QString(30, u'x'));
    EXPECT_EQ(f.kom[i]->currentText().size(), n) << i;
  }
}

TEST_F(NeuesSchwein, JedeArtZeigtIhreFelderVollUndGleichmaessig) {
  EB_Neues_Schwein f("Neu", &liste);
  f.show();
  for (const QString& art : tierarten()) {
    test::auswaehlen(f.kom[0], art);
    EXPECT_EQ(test::layoutfehler(&f), QStringList()) << art.toStdString();
    // Room left by hidden boxes stays below the rows: the rows keep their even spacing.
    auto oben = [&](QWidget* w) { return w->mapTo(f.Rahmen1[2], QPoint(0, 0)).y(); };
    const int abstand = oben(f.tz[1]) - oben(f.tz[0]);
    EXPECT_NEAR(oben(f.tz[0]) - oben(f.tdat[1]), abstand, 4) << art.toStdString();
    EXPECT_NEAR(oben(f.kom[5]) - oben(f.tz[1]), abstand, 4) << art.toStdString();
  }
}

TEST_F(NeuesSchwein, OkNaechsterBehaeltArtUndZaehltDieNummerWeiter) {
  einstellungszahl[57] = 1;
  listefuellen();
  EB_Neues_Schwein f("Neu", &liste);
  f.show();
  EXPECT_EQ(f.t[0]->text(), "1");
  test::auswaehlen(f.kom[0], "Eber");
  test::auswaehlen(f.kom[4], "K");
  test::tippen(f.t[0], "0815");
  test::tippen(f.kom[6], "Hof Meier");
  test::tippen(f.kom[1], "Zuchteber");
  f.oknaechster[0]->click();
  EXPECT_EQ(tonanzahl(), 1);
  EXPECT_EQ(neugeladen, 2);
  EXPECT_EQ(gitter.zeilenanzahl(), 1);
  EXPECT_EQ(f.t[0]->text(), "816");
  EXPECT_EQ(f.kom[0]->currentText(), "Eber");
  EXPECT_FALSE(f.kom[4]->isHidden());
  EXPECT_TRUE(f.Rahmen1[0]->isHidden());
  EXPECT_EQ(f.kom[4]->currentText(), "N");  // cleared for the next animal
  EXPECT_EQ(f.kom[1]->currentText(), "");
  // The new supplier is offered in both boxes of the customer list.
  EXPECT_GE(f.kom[6]->findText("Hof Meier"), 0);
  EXPECT_GE(f.kom[8]->findText("Hof Meier"), 0);
  EXPECT_EQ(db().wert("select Belegungsart from Sauen where Nummer = '0815'").toString(), "K");

  test::tippen(f.t[0], "A12");
  f.oknaechster[0]->click();
  EXPECT_EQ(f.t[0]->text(), "");
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 2);
}

TEST_F(NeuesSchwein, EnterAufOkNaechsterSpeichertEscSchliesstAusDemDatumsfeld) {
  einstellungszahl[57] = 1;
  listefuellen();
  {
    EB_Neues_Schwein f("Neu", &liste);
    test::alsfensterzeigen(f);
    ASSERT_EQ(QApplication::focusWidget(), f.t[0]);
    QTest::keyClick(f.t[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.t[0], "4711");
    f.oknaechster[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.oknaechster[0], Qt::Key_Return);
    EXPECT_EQ(db().wert("select count(*) from Sauen where Nummer = '4711'").toInt(), 1);
    EXPECT_EQ(f.t[0]->text(), "4712");
    EXPECT_TRUE(f.isVisible());
  }
  {
    EB_Neues_Schwein f("Neu", &liste);
    test::alsfensterzeigen(f);
    f.tdat[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.tdat[0], Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
  }
  EB_Neues_Schwein f("Neu", &liste);
  EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
}

TEST_F(NeuesSchwein, FehlerLassenDasFensterOffenOhneTon) {
  tier("5", "Sau");
  EB_Neues_Schwein f("Neu", &liste);
  f.show();
  test::tippen(f.t[0], "5");
  Skriptdialoge s;
  s.meldung("Die Eingabe kann nicht übernommen werden, weil..." + zb + zb + "...die Saunummer bereits existiert." + zb);
  f.ok->click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.eingabefehler, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.t[0]->text(), "5");
  EXPECT_EQ(tonanzahl(), 0);
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 1);

  // Accepted: saved, beeps (unless switched off), closes.
  test::tippen(f.t[0], "6");
  einstellungszahl[24] = 1;
  f.ok->click();
  EXPECT_EQ(tonanzahl(), 0);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 2);
}

TEST_F(NeuesSchwein, AendernSchreitetDurchDieListeUndNummerFolgtInDieBuchungen) {
  const qint64 a = tier("12", "Sau", {{"Zugangsgewicht_kg", 12.5}, {"Anz_Belegungen", 4}});
  tier("13", "Sau");
  tier("14", "Sau");
  db().einfuegen("Ferkelverkauf", {{"Datum", "01.03.2024"}, {"Muttersau", "12"}, {"Kennung", a}});
  db().einfuegen("Verluste", {{"Datum", "01.03.2024"}, {"Muttersau", "12"}, {"Kennung", a}});
  listefuellen();
  EB_Neues_Schwein f("Ändern", &liste);
  f.show();
  EXPECT_FALSE(f.oknaechster[1]->isHidden());
  EXPECT_EQ(f.tierid(), a);
  EXPECT_EQ(f.t[0]->text(), "12");
  EXPECT_EQ(f.tz[0]->text(), "12,50");
  EXPECT_EQ(f.bezhinweis[0]->text(), "4");
  test::tippen(f.t[0], "112");
  f.oknaechster[1]->click();  // the first row steps back to the last
  EXPECT_EQ(gitter.aktuellezeile(), 3);
  EXPECT_EQ(f.t[0]->text(), "14");
  EXPECT_EQ(db().wert("select Muttersau from Ferkelverkauf").toString(), "112");
  EXPECT_EQ(db().wert("select Muttersau from Verluste").toString(), "112");
  f.oknaechster[0]->click();  // the last row steps on to the first
  EXPECT_EQ(gitter.aktuellezeile(), 1);
  EXPECT_EQ(f.tierid(), a);
  EXPECT_EQ(f.t[0]->text(), "112");
  EXPECT_EQ(tonanzahl(), 2);
  EXPECT_EQ(neugeladen, 1);  // changing never refills the list itself
}

TEST_F(NeuesSchwein, StandardmaskeWirdGesichert) {
  EB_Neues_Schwein f("Neu", &liste);
  test::tippen(f.kom[1], "Läufer");
  test::tippen(f.tz[1], "12,00");
  Skriptdialoge s;
  s.meldung(
      "Die Standardwerte wurden gesichert und werden ab sofort bei jeder Schwein-Neueingabe als Standardwerte "
      "vorgegeben.");
  f.standard->click();
  EXPECT_EQ(s.bericht(), "");
  EB_Neues_Schwein g("Neu", &liste);
  EXPECT_EQ(g.kom[1]->currentText(), "Läufer");
  EXPECT_EQ(g.tz[1]->text(), "12,00");
}

// The animal changed is stored, and the disk then refuses the reads of the next animal that OK Nächster
// shows, one read after the commit after the other: the farm's file is damaged. Each time the damage is
// said once with the advice and every write is held, the animal is stored once, and the window never shows
// the animal just stored under the next one's number (a second OK would write it over the next animal): it
// shows the next animal whole, or it closes.
TEST_F(NeuesSchwein, NachDerBuchungZeigtEsNieDasGespeicherteTierUnterDerNummerDesNaechsten) {
  tier("12");
  tier("13");
  const QString schaden = test::schadenstext();
  const int schaeden = test::jedesLesenNachDerBuchung(
      db(),
      [&](Skriptdialoge& s, test::Nachlesefehler& fehler) {
        listefuellen();
        bool geschlossen = false;  // before the form, which may still say it finished as it goes
        EB_Neues_Schwein f("Ändern", &liste);
        f.show();
        QObject::connect(&f, &QDialog::finished, [&geschlossen] { geschlossen = true; });
        test::tippen(f.t[0], "112");
        fehler.an(db().handle());
        f.oknaechster[0]->click();
        const test::Nachbuchungslauf lauf = test::nachDemOk(db(), fehler, s);
        // Open, it shows one animal whole: the number shown is the stored number of the animal it would change.
        if (!geschlossen)
          EXPECT_EQ(f.t[0]->text(), db().wert("select Nummer from Sauen where ID = ?", {f.tierid()}).toString());
        // A second OK stores nothing: the writes are held.
        if (lauf.getroffen && !geschlossen) f.ok->click();
        return lauf;
      },
      [&](const test::Nachbuchungslauf& lauf) {
        EXPECT_EQ(db().wert("select group_concat(Nummer, ',') from (select Nummer from Sauen order by ID)").toString(),
                  "112,13");
        EXPECT_EQ(lauf.meldungen, QStringList(schaden));
      });
  EXPECT_GT(schaeden, 0);
}

}  // namespace
}  // namespace ebrix
