// The two animal report windows driven headless: inputs to list, hand-off, messages, kept options.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/liste.h"
#include "reports/eb_tierinformation.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Tierinformation : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // The shown list is parsed back from gridli.txt; a failed read aborts only this lambda, while
    // the ASSERT still fails the test.
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++angezeigt;
      ASSERT_TRUE(listeLesen(ordner() + "gridli.txt", &gezeigt));
    });
    // Sow 7 gets two services, with E1 in January and E2 in March; boar 8 has already left on
    // 01.02.2024.
    const qint64 a = tier("7", "Sau", {{"Zugangsdatum", "01.01.2024"}});
    tier("8", "Eber", {{"Abgangsdatum", "01.02.2024"}});
    db().einfuegen("Belegung", {{"Datum", "15.01.2024"}, {"Ebernr", "E1"}, {"Kennung", a}});
    db().einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Ebernr", "E2"}, {"Kennung", a}});
  }
  void TearDown() override {
    zwischenlisteAnzeigerSetzen({});
    Testdatenbank::TearDown();
  }
  // Collects column c of every shown row, header rows included, if the list has any.
  QStringList spalte(int c) const {
    QStringList t;
    for (int r = 0; r < gezeigt.zeilenanzahl(); ++r) t << gezeigt.zelle(r, c);
    return t;
  }
  int angezeigt = 0;
  Liste gezeigt;
};

TEST_F(Tierinformation, SchweineOhneMarkierungListetAlleFelderMitGesamtzeile) {
  EB_Tierinformation_Schweine f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Infobericht (Schweine)");
  EXPECT_EQ(f.tdat->text(), tagesdatum);
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  // With nothing ticked, every field is listed, and every box is ticked visibly so the user sees
  // what ran.
  EXPECT_EQ(Berichtsfenster::listemarkiert(f.liste).size(), f.liste->count());  // marked visibly
  EXPECT_EQ(gezeigt.spaltenanzahl(), f.liste->count());
  // The closing row counts only sow 7, because boar 8 departed before today's date.
  EXPECT_EQ(gezeigt.zelle(gezeigt.zeilenanzahl() - 1, 0), "Gesamt: 1 Tiere");  // the boar has gone
}

TEST_F(Tierinformation, SchweineKeinTierUndDatumsboxNieLeer) {
  EB_Tierinformation_Schweine f;
  f.show();
  f.optitieraus[AlleMasttiere]->click();
  {
    Skriptdialoge s;
    s.meldung("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!");
    f.ok->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(angezeigt, 0);
  // The window must be active for the focus changes below to deliver focus events.
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.tdat->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.tdat, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(f.tdat, Qt::Key_Backspace);
  f.komsort->setFocus(Qt::TabFocusReason);
  // Clearing the date box and leaving it puts today's date back; the box never stays empty.
  EXPECT_EQ(f.tdat->text(), tagesdatum);
}

TEST_F(Tierinformation, SchweineOptionenNurMitSchliessenUndGeklemmt) {
  // Out-of-range stored values fall back to the first choice and the first sort field on load.
  einstellungszahl[3] = 7;    // no such choice
  einstellungszahl[4] = 999;  // no such field
  einstellungstext[3] = ";Nummer;Art;";
  {
    EB_Tierinformation_Schweine f;
    EXPECT_TRUE(f.optibetrieb[0]->isChecked());
    EXPECT_EQ(f.komsort->currentIndex(), 0);
    EXPECT_EQ(Berichtsfenster::listemarkiert(f.liste), (QStringList{"Art", "Nummer"}));
    f.show();
    f.optibetrieb[1]->click();
    f.komsort->setCurrentIndex(2);
    f.beenden->click();
  }
  // "&Schließen" writes the clamped and changed values back, and the field text in list order.
  EXPECT_EQ(einstellungszahl[3], 1);
  EXPECT_EQ(einstellungszahl[4], 2);
  EXPECT_EQ(einstellungstext[3], ";Art;Nummer;");
}

TEST_F(Tierinformation, BuchungenPruefmeldungMitAllenGruenden) {
  EB_Tierinformation_Buchungen f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Bewegungsdaten (Buchungen) listen");
  f.optibuch[1]->click();
  // An empty 'bis' date together with no ticked field yields three reasons, each on its own line
  // of one message.
  test::tippen(f.tdat[0], "10.05.2006");
  test::tippen(f.tdat[1], "");
  Skriptdialoge s;
  s.meldung(
      "Die Daten können nicht gelistet werden, weil...\r\n\r\n"
      "...keine zu listenden Datenfelder (Buchungen) ausgewählt sind.\r\n"
      "...das 'Datum von' größer ist als das 'Datum bis'.\r\n"
      "...das Datum von...bis eingegeben werden muß.\r\n");
  f.ok->click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(angezeigt, 0);
}

// A date still being typed when Listen is pressed (by its access key, the box keeps the focus) is
// completed before the period is read.
TEST_F(Tierinformation, BuchungenErgaenztDasDatumInDerBoxMitDemFokus) {
  EB_Tierinformation_Buchungen f;
  f.show();
  f.kontier[0]->setChecked(true);
  f.li[0]->item(0)->setCheckState(Qt::Checked);  // Datum
  test::tippen(f.tdat[0], "1.1.24");
  EXPECT_EQ(f.tdat[0]->text(), "01.01.2024");
  // The second date is typed character by character without leaving the box, so no focus-out
  // completes it before the click.
  test::betreten(f.tdat[1]);
  QTest::keyClick(f.tdat[1], Qt::Key_A, Qt::ControlModifier);
  test::zeichentippen(f.tdat[1], "31.1.24");
  EXPECT_TRUE(f.optibuch[1]->isChecked());  // typing in a date box chose the period
  Skriptdialoge keine;
  f.ok->click();
  EXPECT_EQ(keine.bericht(), "");
  // The click completed "31.1.24" first; the period 01.01 to 31.01.2024 then takes the January
  // service and excludes the March one.
  EXPECT_EQ(f.tdat[1]->text(), "31.01.2024");
  ASSERT_EQ(angezeigt, 1);
  EXPECT_EQ(gezeigt.zeilen.value(1), (QStringList{"ART", "NUMMER", "DATUM"}));
  EXPECT_EQ(gezeigt.zeilen.value(2), (QStringList{"Sau", "7", "15.01.2024"}));  // not the service of March
}

TEST_F(Tierinformation, BuchungenTasteImDatumWaehltDatumVonUndNummerWirdAngehakt) {
  EB_Tierinformation_Buchungen f;
  f.show();
  f.optibuch[0]->click();
  // Even a key the box rejects switches the choice to the date period.
  QTest::keyClick(f.tdat[1], Qt::Key_X);  // a key the box drops still chooses the date window
  EXPECT_TRUE(f.optibuch[1]->isChecked());
  f.optibuch[2]->click();
  f.tierleer->setChecked(true);
  f.kontier[0]->setChecked(true);
  f.li[0]->item(0)->setCheckState(Qt::Checked);  // Datum
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  // The run ticks Nummer itself and unticks tierleer.
  EXPECT_TRUE(f.kontier[1]->isChecked());
  EXPECT_FALSE(f.tierleer->isChecked());
  EXPECT_EQ(gezeigt.zeilen.value(1), (QStringList{"ART", "NUMMER", "DATUM"}));
  EXPECT_EQ(gezeigt.zeilen.value(2), (QStringList{"Sau", "7", "01.03.2024"}));
}

TEST_F(Tierinformation, BuchungenEreignisberichtUndKeineDaten) {
  EB_Tierinformation_Buchungen f;
  f.show();
  f.konereignis->setChecked(true);
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  EXPECT_EQ(spalte(0), (QStringList{"15.01.2024", "01.03.2024"}));
  // The event report types its first column as dates, listing both service dates in order.
  EXPECT_EQ(gezeigt.spalten[0].typ, Listenspalte::Datum);
  // The only boar has no bookings, so the second run finds no data.
  f.optitieraus[AlleEber]->click();
  Skriptdialoge s;
  s.meldung("Es wurden lt. den aktuellen Einstellungen keine Daten gefunden!");
  f.ok->click();
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Tierinformation, BuchungenOptionenUndUngueltigeDatenAusDerDatei) {
  einstellungszahl[5] = -3;
  // An invalid stored date leaves its box empty, while the valid 'bis' date is restored.
  einstellungstext[13] = "99.99.9999";
  einstellungstext[14] = "01.02.2024";
  einstellungstext[5] = ";Datum;Ebernr;";
  {
    EB_Tierinformation_Buchungen f;
    EXPECT_TRUE(f.optibuch[0]->isChecked());
    EXPECT_EQ(f.tdat[0]->text(), "");
    EXPECT_EQ(f.tdat[1]->text(), "01.02.2024");
    EXPECT_EQ(Berichtsfenster::listemarkiert(f.li[0]), (QStringList{"Datum", "Ebernr"}));
    f.show();
    f.optibuch[2]->click();
    f.kontiergruppe->setChecked(true);
    f.li[6]->item(1)->setCheckState(Qt::Checked);
    f.close();  // the title bar keeps what was stored
  }
  // Closing by the title bar stores nothing: the unusable -3 stays as it was.
  EXPECT_EQ(einstellungszahl[5], -3);
  {
    EB_Tierinformation_Buchungen f;
    f.show();
    f.optibuch[2]->click();
    f.kontiergruppe->setChecked(true);
    f.li[6]->item(1)->setCheckState(Qt::Checked);
    f.beenden->click();
  }
  EXPECT_EQ(einstellungszahl[5], 2);
  EXPECT_EQ(einstellungszahl[7], 1);
  // The stored field text is taken from the list's own item 1 of field group 6, framed by
  // semicolons.
  EXPECT_EQ(einstellungstext[11], ";" + buchungsfelder(db(), 6).value(1) + ";");
}

}  // namespace
}  // namespace ebrix
