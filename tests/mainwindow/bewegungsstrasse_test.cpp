// The road of a booking from the movement list to the main list: a service and a pregnancy check
// booked through the real windows, the list closed, and the animals' counters, dates, change mark
// and status as the main list then shows them.
#include <gtest/gtest.h>

#include "common/eingabeschritte.h"
#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/statussetzen.h"
#include "movements/ee_bewegungsdaten.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "reports/wartezeiten.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace ebrix;

namespace {

class Bewegungsstrasse : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    test::Testdatenbank::TearDown();
  }
  // The main list as the main window fills it, with its current row and marks.
  std::unique_ptr<Gitter> hauptliste(int aktuell, const QVector<int>& markiert) {
    auto g = std::make_unique<Gitter>();
    g->allowmultiselect(true);
    Abfrage a = db().abfrage("select * from Sauen order by ID");
    g->datensatzquelle(a);
    g->aktuellezeile(aktuell);
    for (int z = 1; z <= g->zeilenanzahl(); ++z) g->zeilemarkiert(z, markiert.contains(z));
    return g;
  }
  QString feld(qint64 id, const QString& name) {
    Abfrage a = db().abfrage(QString("select %1 from Sauen where ID = ?").arg(name), {id});
    return a.naechste() ? a.text(0) : QString("<fehlt>");
  }
};

TEST_F(Bewegungsstrasse, BelegungUndTraechtigkeitBisInDieHauptliste) {
  const qint64 s1 = tier("101"), s2 = tier("102"), eber = tier("E1", "Eber");
  db().ausfuehren("update Sauen set L_Belegung = '2023-11-01', Aenderung = null");  // an older service

  // First opening: a service on 01.03.2024 with boar E1 for sow 101 alone, then one for both sows.
  {
    auto datali = hauptliste(1, {1});
    bewegungsart = 0;
    EE_Bewegungsdaten w(datali.get());
    w.laden();
    w.show();
    Skriptdialoge s;
    s.frage(Bewegungseingabe::sammelfrage(2), true);
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Belegung&>(d);
      test::tippen(f.tdat, "01.03.2024");
      test::tippen(f.kom[0], "E1");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.neuKlick();
    w.schweinli->zeilemarkiert(2, true);
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Belegung&>(d);
      test::tippen(f.tdat, "04.03.2024");
      test::tippen(f.kom[0], "E1");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.neuKlick();
    EXPECT_EQ(w.li->zeilenanzahl(), 2);
    // Nothing derived changes before the list closes.
    EXPECT_EQ(feld(s1, "L_Belegung"), "01.11.2023");
    w.cmdschliessen->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
  statussetzen();
  EXPECT_EQ(feld(s1, "Anz_Belegungen"), "2");
  EXPECT_EQ(feld(s1, "L_Belegung"), "04.03.2024");
  EXPECT_EQ(feld(s1, "N_Ferkelung"), "28.06.2024");
  EXPECT_EQ(feld(s1, "Aenderung"), "X");  // the last service moved
  EXPECT_EQ(feld(s1, "Status"), "B");
  EXPECT_EQ(feld(s2, "Anz_Belegungen"), "1");
  EXPECT_EQ(feld(eber, "Anz_Belegungen"), "3");
  EXPECT_EQ(feld(eber, "Status"), "");

  // Second opening: a positive check for sow 101, booked and then changed to a later date.
  {
    auto datali = hauptliste(1, {1});
    bewegungsart = 1;
    EE_Bewegungsdaten w(datali.get());
    w.laden();
    w.show();
    EXPECT_EQ(w.schweinli->zellentext(1, "Anz_Belegungen"), "2");  // the recomputed values
    Skriptdialoge s;
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Traechtigkeit&>(d);
      test::tippen(f.tdat, "20.03.2024");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.neuKlick();
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Traechtigkeit&>(d);
      EXPECT_EQ(f.tdat->text(), "20.03.2024");
      test::tippen(f.tdat, "27.03.2024");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.aendernKlick();
    w.reject();  // closed by the title bar: recomputes all the same
    EXPECT_EQ(s.bericht(), "");
  }
  statussetzen();
  EXPECT_EQ(db().wert("select count(*) from Trächtigkeit").toInt(), 1);
  EXPECT_EQ(feld(s1, "L_Trächtigkeit"), "27.03.2024");
  EXPECT_EQ(feld(s1, "Status"), "B_T");
  EXPECT_EQ(feld(s2, "Status"), "B");
}

}  // namespace

// --- A treatment typed through the form, read back in the withdrawal list ------------------------

namespace {

class Wartezeitstrasse : public test::Bewegungslistentest {
 protected:
  Wartezeitstrasse() { alsfenster = true; }
  // A new treatment of the animal in row `zeile` of the main list, typed from the date box
  // (tests/common/eingabeschritte.h).
  void behandeln(int zeile, const QString& schritte) {
    oeffnen(7, zeile, {zeile});
    formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& f) {
      ASSERT_EQ(test::fokusname(), "tdat");
      test::schritteMachen(f, schritte);
      QTest::mouseClick(f.ok[0], Qt::LeftButton);
      EXPECT_FALSE(f.isVisible()) << "OK booked and closed the form";
    });
    w->neuKlick();
    w.reset();
  }
};

// The day of treatment is the farmer's, and no slip in the end of the withdrawal period shortens
// or removes it: the list blocks each sow for the period counted from the day she was treated.
TEST_F(Wartezeitstrasse, DieFristZaehltVomBehandlungstagUndBleibtNachEinemVertipper) {
  tagesdatum = "15.12.2026";
  einstellungszahl[43] = 0;  // no cycle-date hints
  einstellungszahl[44] = 0;
  tier("102");
  tier("103");
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "ml"},
                                 {"Kosten_je_Gabe", 1.5}, {"Wartezeit_Tage", 28}, {"Behandlungsart", "Antibiose"}});
  Skriptdialoge s;
  // Tab order: tdat, kind, medicine, amount, unit, route, days, end.
  // Sow 102, the date left as shown: the end typed, then the days typed.
  behandeln(1, "Tab Impfung Tab Tab Tab Tab Tab Tab 05.01.2027 S-Tab 30 Tab");
  // Sow 103, Penicillin (28 days), then an end typed with a slip of the year.
  behandeln(2, "Tab Impfung Tab Penicillin Tab Tab Tab Tab Tab 05.01.2026 Tab");
  EXPECT_EQ(s.bericht(), "");
  QStringList gespeichert;
  Abfrage a = db().abfrage("select Datum, Wartezeit_Tage, Wartezeit_Datum from Behandlung order by ID");
  while (a.naechste()) gespeichert << a.text(0) + "|" + a.text(1) + "|" + a.text(2);
  EXPECT_EQ(gespeichert, QStringList({"15.12.2026|30|14.01.2027", "15.12.2026|28|12.01.2027"}));
  QStringList liste;
  for (const QStringList& z : wartezeiten(db(), "15.12.2026").zeilen) liste << z.join('|');
  EXPECT_EQ(liste, QStringList({"102|Sau|||14.01.2027|30", "103|Sau|||12.01.2027|28"}));
}

}  // namespace
