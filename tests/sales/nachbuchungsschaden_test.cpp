// A herd booking or a sale of several animals is stored, and the disk then refuses the reads of what the
// window does after it (the piglet grid, the next row, the withdrawal periods), one statement after the
// commit after the other: the farm's file is damaged. Each time the damage is said once with the advice to
// restore the last backup and every write is held, the booking is stored exactly once, and the window ends
// as after every save: OK closes it, OK + Nächster fills it anew (or closes it when it cannot), and the
// piglets booked out are never offered again.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/eintippen.h"
#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/ferkelbilanz.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"
#include "sales/herdeneingabe.h"
#include "sales/verkaufschweine.h"

namespace ebrix {
namespace {

enum class Herdenform { Verkauf, Verlust, VerkaufAendern };

struct Herdennachbuchung {
  const char* name;
  Herdenform form;
  int knopf;  // 0: OK, 1: OK + Vorheriger, 2: OK + Nächster
};
void PrintTo(const Herdennachbuchung& f, std::ostream* os) { *os << f.name; }

class Nachbuchungsschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Herdennachbuchung> {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    tonAusgabeSetzen([](int, int) {});
    // Five piglet animals and two stored sales.
    for (int i = 1; i <= 5; ++i)
      tier(QString("F-%1").arg(i), "Ferkel", {{"Geburtsdatum", QString("0%1.01.2024").arg(i)}});
    for (const char* kunde : {"Erster", "Zweiter"})
      db().einfuegen("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Verkauf", 1}, {"Kunde", kunde}, {"Kennung", 0}});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }
  qint64 anzahl(const QString& sql) { return db().wert(sql).toLongLong(); }
};

TEST_P(Nachbuchungsschaden, EveryReadRefusedAfterTheSaveIsDamageAndNothingIsStoredTwice) {
  const Herdennachbuchung& fall = GetParam();
  const QString schaden = test::schadenstext();
  const QString tabelle = fall.form == Herdenform::Verlust ? "Verluste" : "Ferkelverkauf";
  const qint64 vorher = anzahl("select count(*) from " + tabelle);
  const int schaeden = test::jedesLesenNachDerBuchung(
      db(),
      [&](Skriptdialoge& s, test::Nachlesefehler& fehler) {
        Gitter li;
        Abfrage a = db().abfrage("select * from Ferkelverkauf order by ID");
        li.datensatzquelle(a);
        li.aktuellezeile(1);
        eingabemodus = fall.form == Herdenform::VerkaufAendern ? "Ändern" : "Neu";
        bool geschlossen = false;  // before the form, which may still say it finished as it goes
        std::unique_ptr<Herdeneingabefenster> f;
        if (fall.form == Herdenform::Verlust) {
          auto* v = new EB_Verluste_Ferkel_Eingabe(&li);
          f.reset(v);
          v->show();
          // the two oldest piglets marked in the grid, which gives the count
          Gitter* g = v->ferkelauswahl->gridli();
          for (int z = 1; z <= g->zeilenanzahl(); ++z) g->zeilemarkiert(z, z <= 2);
          v->ferkelauswahl->gitterklick();
          EXPECT_EQ(v->tz[0]->text(), "2");
          v->ferkelauswahl->abgangsetzen(Ferkelabgang::Abgangsdatum);
        } else {
          auto* k = new EB_Verkauf_Ferkel_Eingabe(&li);
          f.reset(k);
          k->show();
          test::tippen(k->tz[1], "2");
          if (fall.form == Herdenform::Verkauf) k->ferkelauswahl->abgangsetzen(Ferkelabgang::Abgangsdatum);
          test::tippen(k->kom[0], "Hof Lange");
        }
        QObject::connect(f.get(), &QDialog::finished, [&geschlossen] { geschlossen = true; });
        fehler.an(db().handle());
        f->ok_Click(fall.knopf);
        test::Nachbuchungslauf lauf = test::nachDemOk(db(), fehler, s);
        if (fall.knopf == 0) EXPECT_TRUE(geschlossen);
        if (!geschlossen && fall.form != Herdenform::VerkaufAendern) {
          // filled anew: the count back to its default, and no piglet booked out is offered again
          EXPECT_EQ(f->findChild<QLineEdit*>(fall.form == Herdenform::Verlust ? "tz0" : "tz1")->text(), "0");
          EXPECT_EQ(f->ferkelauswahl->gridli()->zeilenanzahl(), 3);
        }
        if (!geschlossen && fall.form == Herdenform::VerkaufAendern)
          EXPECT_EQ(f->findChild<QComboBox*>("kom0")->currentText(), "Zweiter");  // the next row as stored
        // A second OK stores nothing: the writes are held.
        if (lauf.getroffen) f->ok_Click(fall.knopf);
        return lauf;
      },
      [&](const test::Nachbuchungslauf& lauf) {
        EXPECT_EQ(anzahl("select count(*) from " + tabelle), vorher + (fall.form == Herdenform::VerkaufAendern ? 0 : 1));
        if (fall.form == Herdenform::VerkaufAendern)
          EXPECT_EQ(anzahl("select Anzahl_Verkauf from Ferkelverkauf where Kunde = 'Hof Lange'"), 2);
        else
          EXPECT_EQ(anzahl("select count(*) from Sauen where Abgangsdatum is not null"), 2);
        EXPECT_EQ(lauf.meldungen, QStringList{schaden});
        test::schreibenGesperrt(db(), tabelle, {{"Datum", "03.06.2024"}});
      });
  EXPECT_GT(schaeden, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Herdenfenster, Nachbuchungsschaden,
    ::testing::Values(Herdennachbuchung{"Sale", Herdenform::Verkauf, 0},
                      Herdennachbuchung{"SaleNext", Herdenform::Verkauf, 2},
                      Herdennachbuchung{"Loss", Herdenform::Verlust, 0},
                      Herdennachbuchung{"LossNext", Herdenform::Verlust, 2},
                      Herdennachbuchung{"StoredSaleNext", Herdenform::VerkaufAendern, 2}),
    [](const ::testing::TestParamInfo<Herdennachbuchung>& i) { return std::string(i.param.name); });

// The sale of several animals is stored before the withdrawal periods of the animals are read for the
// warning: a read refused there is damage, said the one way, and the sale stands as booked.
TEST_F(Nachbuchungsschaden, TheSaleOfSeveralAnimalsStandsWhenItsWarningCannotBeRead) {
  const qint64 sau = tier("S1");
  const QString schaden = test::schadenstext();
  const int schaeden = test::jedesLesenNachDerBuchung(
      db(),
      [&](Skriptdialoge& s, test::Nachlesefehler& fehler) {
        s.frage(verkaufsfrage(1), true);
        fehler.an(db().handle());
        const Verkaufsablauf v = verkaeufebuchen(db(), {sau}, {"15.06.2024", "0,00", "0,00", "", ""});
        EXPECT_EQ(v.status, Verkaufsstatus::Gebucht);
        return test::nachDemOk(db(), fehler, s);
      },
      [&](const test::Nachbuchungslauf& lauf) {
        EXPECT_EQ(anzahl(QString("select count(*) from Sauen where Abgangsdatum = '2024-06-15' and ID = %1").arg(sau)), 1);
        EXPECT_EQ(lauf.meldungen, (QStringList{verkaufsfrage(1), schaden}));
      });
  EXPECT_GT(schaeden, 0);
}

}  // namespace
}  // namespace ebrix
