// An animal changed in EB_Neues_Schwein is stored, and the disk then refuses the reads of the next animal
// that OK Nächster shows, one statement after the commit after the other: the farm's file is damaged. Each
// time the damage is said once with the advice and every write is held, the animal is stored once, and the
// window never shows the animal just stored under the next one's number (a second OK would write it over
// the next animal): it shows the next animal whole, or it closes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "common/eintippen.h"
#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

namespace ebrix {
namespace {

class Nachbuchungsschaden : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    tonAusgabeSetzen([](int, int) {});
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    test::Testdatenbank::TearDown();
  }
  void listefuellen() {
    Abfrage a = db().abfrage("select Art, Nummer, Selektiert, ID from Sauen order by ID");
    gitter.datensatzquelle(a);
    if (gitter.zeilenanzahl() > 0) gitter.aktuellezeile(1);
  }
  Gitter gitter;
  Gitterzugriff liste{&gitter, [this] { listefuellen(); }};
};

TEST_F(Nachbuchungsschaden, DieTiereingabeZeigtNieDasGespeicherteTierUnterDerNummerDesNaechsten) {
  tier("12");
  tier("13");
  const QString schaden = test::schadenstext();
  const int schaeden = test::jedesLesenNachDerBuchung(
      db(),
      [&](Skriptdialoge& s, test::Nachlesefehler& fehler) {
        listefuellen();
        EB_Neues_Schwein f("Ändern", &liste);
        f.show();
        bool geschlossen = false;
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
