// The road of a booking from the movement list to the main list: a service and a pregnancy check
// booked through the real windows, the list closed, and the animals' counters, dates, change mark
// and status as the main list then shows them.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/statussetzen.h"
#include "movements/ee_bewegungsdaten.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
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
      f.tdat->setText("01.03.2024");
      f.kom[0]->setEditText("E1");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.neuKlick();
    w.schweinli->zeilemarkiert(2, true);
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Belegung&>(d);
      f.tdat->setText("04.03.2024");
      f.kom[0]->setEditText("E1");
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
      f.tdat->setText("20.03.2024");
      EXPECT_TRUE(f.okKlick(0));
    };
    w.neuKlick();
    w.formularzeigen = [](QDialog& d) {
      auto& f = dynamic_cast<EE_Bewegungsdaten_Traechtigkeit&>(d);
      EXPECT_EQ(f.tdat->text(), "20.03.2024");
      f.tdat->setText("27.03.2024");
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
