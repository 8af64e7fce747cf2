// The pick boxes of the entry forms store what the farmer typed or picked: a boar typed as the
// beginning of another's number is booked as typed, a wheel turned over a box without the focus
// changes nothing that OK stores, and every pick box of every entry form and of the list keeps
// a typed text and ignores the passing wheel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "common/auswahlpruefung.h"
#include "common/mausrad.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "platform/dialoge.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Auswahlfelder : public test::Bewegungslistentest {
 protected:
  Auswahlfelder() { alsfenster = true; }
  qint64 belegung(qint64 sau, const QString& eber, const QString& art = "K") {
    return db().einfuegen("Belegung", {{"Datum", "01.01.2024"},
                                       {"Ebernr", eber},
                                       {"Deckanzahl", 1},
                                       {"Belegungart", art},
                                       {"Kosten", 0},
                                       {"Kennung", sau}});
  }
  QString ebernr(qint64 id) { return db().wert("select Ebernr from Belegung where ID = ?", {id}).toString(); }
};

// Beside the boars E-17 and E-21 of earlier services, a new boar typed with the keyboard (the
// beginning of a listed number, or a listed number in other case) and left with Tab is booked
// exactly as typed.
TEST_F(Auswahlfelder, GetippterEberWirdWieGetipptGebucht) {
  const qint64 sau = tier("1");
  const qint64 andere = tier("2");
  belegung(andere, "E-17");
  belegung(andere, "E-21");
  for (const QString eber : {"E-2", "E-1", "e-21", "E"}) {
    SCOPED_TRACE(eber.toStdString());
    Skriptdialoge s;
    oeffnen(0, 1, {1});
    formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
      ASSERT_EQ(QApplication::focusWidget(), f.tdat);
      test::tastentippen("0103");
      ASSERT_EQ(test::fokusname(), "kom0");
      QTest::keyClicks(QApplication::focusWidget(), eber);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_EQ(test::fokusname(), "tz0");
      EXPECT_EQ(f.kom[0]->currentText(), eber);
      EXPECT_TRUE(f.okKlick(0));
    });
    w->neuKlick();
    EXPECT_EQ(s.bericht(), "");
    const qint64 id = db().wert("select max(ID) from Belegung where Kennung = ?", {sau}).toLongLong();
    EXPECT_EQ(ebernr(id), eber);
    db().ausfuehren("delete from Belegung where Kennung = ?", {sau});
  }
}

// A service changed while the wheel turns over the boar and the kind of service (the pointer passing
// over the form, the date box holding the focus): OK stores them as they were.
TEST_F(Auswahlfelder, RadUeberDerBoxAendertDenGespeichertenSatzNicht) {
  const qint64 sau = tier("1");
  const qint64 andere = tier("2");
  belegung(andere, "E10", "N");
  belegung(andere, "E11", "N");
  const qint64 b = belegung(sau, "KB-108", "K");
  Skriptdialoge s;
  oeffnen(0, 1, {1});
  formular<EE_Bewegungsdaten_Belegung>([&](EE_Bewegungsdaten_Belegung& f) {
    ASSERT_EQ(f.kom[0]->currentText(), "KB-108");
    ASSERT_EQ(f.kom[1]->currentText(), "K");
    ASSERT_EQ(QApplication::focusWidget(), f.tdat);
    for (QWidget* box : {f.kom[0], f.kom[1]})
      for (const int rasten : {-1, -1, 1, -1}) EXPECT_TRUE(test::mausradDrehen(box, rasten));
    EXPECT_EQ(QApplication::focusWidget(), f.tdat);
    EXPECT_TRUE(f.okKlick(0));
  });
  w->aendernKlick();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(ebernr(b), "KB-108");
  EXPECT_EQ(db().wert("select Belegungart from Belegung where ID = ?", {b}).toString(), "K");
}

// Every pick box of each of the eight entry forms and of the movement list itself.
TEST_F(Auswahlfelder, JedeBoxJedesFormularsHaeltWasGetipptIst) {
  tier("1", "Sau", {{"Stallnr", "A1"}});
  db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "A1"}});
  for (int art = 0; art <= 7; ++art) {
    SCOPED_TRACE(art);
    Skriptdialoge s;
    oeffnen(art, 1, {1});
    formular<QDialog>([](QDialog& f) {
      EXPECT_EQ(test::auswahlfehler(f), QStringList());
      f.reject();
    });
    w->neuKlick();
    EXPECT_EQ(skriptgelaufen, art + 1);
    EXPECT_EQ(s.bericht(), "");
  }
  Skriptdialoge s;
  test::alsfensterzeigen(*w);
  EXPECT_EQ(test::auswahlfehler(*w), QStringList());
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
