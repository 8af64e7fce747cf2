// A farmer's road through the movement list, driven through the real widgets: keys typed into the
// boxes, buttons clicked, the grid marked by pen; the entry form is shown (not run modally) and
// every message goes through the scripted dialog service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "core/globals.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

using namespace ebrix;

namespace {

class Bewegungsszenario : public test::Bewegungslistentest {
 protected:
  // The next entry form is shown as a window and handed to skript, which works its keys.
  Bewegungsszenario() { alsfenster = true; }
};

// Picking a pen marks its animals; the animal shown (and booked with them) is one of them, not
// the animal that happened to be current before.
TEST_F(Bewegungsszenario, StallwahlMachtEinTierDesStallsZumAktuellen) {
  const qint64 a = tier("1", "Sau", {{"Stallnr", "A1"}});
  const qint64 b = tier("2", "Sau", {{"Stallnr", "B2"}});
  const qint64 c = tier("3", "Sau", {{"Stallnr", "B2"}});
  db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "B2"}});
  Skriptdialoge s;
  s.frage(Bewegungseingabe::sammelfrage(2), true);
  oeffnen(0, 1, {1});
  w->komKlick("B2");
  ASSERT_EQ(w->schweinli->markiertanzahl(), 2);
  EXPECT_EQ(w->schweinli->aktuellezeile(), 2);
  EXPECT_EQ(w->windowTitle(), "Bewegungsdaten für das Schwein:  2 / B2");
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) { EXPECT_TRUE(f.okKlick(0)); });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung = ?", {a}), 0);
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung in (?, ?)", {b, c}), 2);
}

// Marking with the mouse: an animal unmarked again with Ctrl is not booked with the others.
TEST_F(Bewegungsszenario, MitStrgAbgewaehltesTierWirdNichtMitgebucht) {
  const qint64 a = tier("1"), b = tier("2"), c = tier("3");
  Skriptdialoge s;
  s.frage(Bewegungseingabe::sammelfrage(2), true);
  oeffnen(0, 1, {1});
  QTableView* v = w->schweinli->ansicht();
  auto klick = [v](int zeile) {
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      v->visualRect(v->model()->index(zeile - 1, 1)).center());
  };
  klick(2);
  klick(3);
  EXPECT_EQ(w->windowTitle(), "Bewegungsdaten für das Schwein:  3 / ");
  klick(3);  // unmarked again
  ASSERT_EQ(w->schweinli->markiertanzahl(), 2);
  EXPECT_TRUE(w->schweinli->zeilemarkiert(w->schweinli->aktuellezeile()));
  EXPECT_EQ(w->windowTitle(), "Bewegungsdaten für das Schwein:  1 / ");
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) { EXPECT_TRUE(f.okKlick(0)); });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung in (?, ?)", {a, b}), 2);
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung = ?", {c}), 0);
}

// On a screen 1024 pixels wide the list takes the screen's width less a margin; every control fits.
TEST_F(Bewegungsszenario, ListePasstAufEinenKleinenBildschirm) {
  tier("1");
  oeffnen(0, 1, {1});
  w->resize(1020, 690);
  EXPECT_LE(w->width(), 1020);
  EXPECT_LE(w->minimumSizeHint().width(), 1020);
  for (QWidget* k : {static_cast<QWidget*>(w->cmdschliessen), static_cast<QWidget*>(w->opti[7])})
    EXPECT_LE(k->mapTo(w.get(), QPoint(k->width(), 0)).x(), w->width());
}

// A service typed with the keyboard alone: Enter moves from box to box, from the last box to
// "OK + Nächster", and Enter there books and leaves the form open for the next service.
TEST_F(Bewegungsszenario, BelegungNurMitDerTastatur) {
  const qint64 sau = tier("1");
  Skriptdialoge s;
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([](EE_Bewegungsdaten_Belegung& f) {
    auto tippen = [](const QString& text) {
      if (!text.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), text);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    ASSERT_EQ(QApplication::focusWidget(), f.tdat);
    tippen("0103");  // date
    tippen("E1");    // boar
    tippen("2");     // matings
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // kind N
    tippen("");
    tippen("Station");
    tippen("12,5");  // cost
    tippen("");      // comment
    tippen("");      // remark: on to "OK + Nächster"
    ASSERT_EQ(QApplication::focusWidget(), f.ok[2]);
    tippen("");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.tdat->text(), "01.03.2024");  // kept for the next service
    EXPECT_EQ(f.kom[0]->findText("E1"), 0);   // the new boar is offered
    QTest::keyClick(f.abbrechen, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  w->neuKlick();
  EXPECT_EQ(s.bericht(), "");
  Abfrage a = db().abfrage("select * from Belegung");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Datum"), "01.03.2024");
  EXPECT_EQ(a.text("Ebernr"), "E1");
  EXPECT_EQ(a.zahl("Deckanzahl"), 2);
  EXPECT_EQ(a.text("Belegungart"), "N");
  EXPECT_EQ(a.text("Belegungsstation"), "Station");
  EXPECT_EQ(a.dezimal("Kosten"), 12.5);
  EXPECT_EQ(a.zahl("Kennung"), sau);
  EXPECT_FALSE(a.naechste());
}

}  // namespace
