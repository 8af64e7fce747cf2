/*
 * Checks the Zwischenliste window against a Liste built by a report: a value handed over through
 * zwischenlisteUebergeben reaches the window through the display hook, and the browser export
 * reports a page it cannot write. The fixture records each path the file opener is asked for
 * instead of opening it, and resets both hooks before the test database is torn down.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QTableView>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/liste.h"

using namespace ebrix;

namespace {

class Listenuebergabe : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    dateioeffnerSetzen([this](const QString& p) {
      geoeffnet << p;
      return true;
    });
  }
  void TearDown() override {
    dateioeffnerSetzen({});
    zwischenlisteAnzeigerSetzen({});
    test::Testdatenbank::TearDown();
  }
  QStringList geoeffnet;
};

}  // namespace

// A report hands its value over; the window shows exactly it, and columns without a width of
// their own are wide enough for their captions.
TEST_F(Listenuebergabe, EinWertKommtOhneGitterInsFensterUndSpaltenFassenIhreTitel) {
  Liste l;
  l.spaltehinzufuegen("Station", "Belegungsstation");
  l.spaltehinzufuegen("Art", "Verabreichungsart");
  l.spaltehinzufuegen("Betrag", "Betrag", Listenspalte::Rechts, Listenspalte::Zahl);
  l.zeilehinzufuegen({"Stall 1", "oral", "12,50"});
  l.zeilehinzufuegen({"Stall 2", "", "1"});
  int gezeigt = 0;
  // The hook stands in for showing the window: it loads a fresh EA_Zwischenliste and checks the
  // rows, that column 3 is right-aligned as Betrag was declared, and that the first two header
  // sections are at least as wide as their captions in the header font.
  zwischenlisteAnzeigerSetzen([&](QWidget*) {
    ++gezeigt;
    EA_Zwischenliste w;
    w.laden();
    EXPECT_EQ(w.gridli->liste().zeilen, l.zeilen);
    EXPECT_EQ(w.gridli->spaltenobjekt(3).ausrichtung(), Gitter::Rechts);
    QHeaderView* h = w.gridli->ansicht()->horizontalHeader();
    const QFontMetrics fm(h->font());
    for (int c = 0; c < 2; ++c)
      EXPECT_GE(h->sectionSize(c), fm.horizontalAdvance(l.spalten[c].titel)) << c;
  });
  Skriptdialoge s;
  ASSERT_TRUE(zwischenlisteUebergeben(l));
  EXPECT_EQ(gezeigt, 1);
  EXPECT_EQ(s.bericht(), "");
}

// The browser export that cannot write its page says so and opens nothing.
TEST_F(Listenuebergabe, BrowserausgabeMeldetEineSeiteDieNichtGeschriebenWerdenKann) {
  Liste l;
  l.spaltehinzufuegen("A", "A");
  l.zeilehinzufuegen({"1"});
  ASSERT_TRUE(listeSchreiben(l, ordner() + "gridli.txt"));
  ASSERT_TRUE(QDir().mkpath(ordner() + "report.htm"));  // in the way, cannot be replaced
  const QString pfad = QDir::toNativeSeparators(ordner() + "report.htm");
  Skriptdialoge s;
  s.meldung("Die Datei \"" + pfad + "\" kann nicht ersetzt werden. Ist sie schreibgeschützt oder geöffnet?");
  EA_Zwischenliste w;
  w.laden();
  // Index 0 of roexplorer is the browser export: the scripted message must be the only dialog, no
  // path reaches the opener, and no .tmp file is left beside the folder.
  w.roexplorer_Click(0);
  EXPECT_TRUE(s.fertig());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(geoeffnet.isEmpty());
  EXPECT_FALSE(QFile::exists(ordner() + "report.htm.tmp"));
}
