// Sow cards whose read the disk refuses, or whose marks cannot be cleared for it after the print: the file is
// damaged, and the window says so as a read of the main list does, with the advice to restore the last
// backup, clears no mark and holds every write from then on; printed once more, it says nothing more.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/eb_sauenkarte.h"
#include "reports/sauenkartendruck.h"

namespace ebrix {
namespace {

struct Kartenschadensfall {
  const char* name;
  const char* anfang;  // the statement whose reads the disk refuses
  int seiten;          // pages printed before the damage
};
void PrintTo(const Kartenschadensfall& f, std::ostream* os) { *os << f.name; }

class Sauenkartenschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Kartenschadensfall> {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    EB_Sauenkarte::druckzielwahlSetzen([this](const QString&) {
      aufzeichnung = std::make_shared<Druckaufzeichnung>();
      return aufzeichnung;
    });
  }
  void TearDown() override {
    EB_Sauenkarte::druckzielwahlSetzen({});
    Testdatenbank::TearDown();
  }
  std::shared_ptr<Druckaufzeichnung> aufzeichnung;
};

TEST_P(Sauenkartenschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Kartenschadensfall& f = GetParam();
  const qint64 sau = tier("1", "Sau", {{"Aenderung", "X"}});
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  const QString frage =
      "ACHTUNG\r\n\r\nDie Sauenkarte beinhaltet eine Übersicht von den Sauen mit den Belegungen, Ferkeldungen und "
      "Absetzungen für jede Sau. In diesem Modul ist keine Druckvorschau möglich. D.h. wenn Sie jetzt mit [Ja] "
      "bestätigen, wird für jede der 1 markierten Sauen eine Sauenkarte auf einer DIN-A-4-Seite ausgedruckt. Soll "
      "der Ausdruck gemacht werden?";
  std::vector<int> seiten;  // the pages each print gave, -1 where it chose no printer
  test::verweigertUndWiederholt(db(), {.anfang = f.anfang,
                                       .schritt =
                                           [&] {
                                             aufzeichnung.reset();
                                             EB_Sauenkarte w;
                                             w.datali->zeilemarkiert(1, true);
                                             w.ok_Click();
                                             seiten.push_back(aufzeichnung ? int(aufzeichnung->seiten.size()) : -1);
                                           },
                                       .tabelle = "Belegung",
                                       .felder = {{"Datum", "01.03.2024"}, {"Kennung", sau}},
                                       .fragen = [&](Skriptdialoge& s, int) { s.frage(frage, true); }});
  ASSERT_FALSE(seiten.empty());
  EXPECT_EQ(seiten.front(), f.seiten);
  EXPECT_EQ(db().wert("select Aenderung from Sauen where ID = ?", {sau}).toString(), "X");
}

INSTANTIATE_TEST_SUITE_P(Platte, Sauenkartenschaden,
                         ::testing::Values(Kartenschadensfall{"KartenLesen", "select Kennung, Datum, Ebernr", 0},
                                           Kartenschadensfall{"MarkenLoeschen", "BEGIN", 1}),
                         [](const ::testing::TestParamInfo<Kartenschadensfall>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace ebrix
