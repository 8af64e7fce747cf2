// A list window or a report whose read the disk refuses: the file is damaged, and the window says so as a
// read of the main list does, with the advice to restore the last backup, stores nothing and holds every
// write from then on; the same step once more says nothing and stores nothing either.
#include <gtest/gtest.h>

#include <functional>

#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/berichtsfenster.h"
#include "core/eingabehilfen.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/listenfenster.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// A list window over the medicines that deletes as the master-data lists do.
class Medikamentliste : public Listenfenster {
 public:
  Medikamentliste()
      : Listenfenster({.fenstername = "Medikamentliste", .titel = "Medikamente", .tabelle = "Medikamente",
                       .sortierung = "ID", .abschnitt = "medikamentliste", .loeschenohnezeile = "Keine Zeile."},
                      nullptr) {
    knoepfeanlegen();
  }

 protected:
  void eingabezeigen() override {}
  void datensatzentfernen(qint64 id) override { datensatzloeschen("Medikamente", id); }
};

class Probebericht : public Berichtsfenster {
 public:
  Probebericht() : Berichtsfenster("EB_Probe", "Probe") {}
};

struct Fensterschadensfall {
  const char* name;
  const char* anfang;  // the statement whose reads the disk refuses
  std::function<void()> tun;
};
void PrintTo(const Fensterschadensfall& f, std::ostream* os) { *os << f.name; }

class Fensterschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Fensterschadensfall> {};

TEST_P(Fensterschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Fensterschadensfall& f = GetParam();
  einstellungszahl[ez::LoeschenBestaetigen] = 0;
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}});
  test::verweigertUndWiederholt(db(), {.anfang = f.anfang,
                                       .schritt = f.tun,
                                       .tabelle = "Medikamente",
                                       .felder = {{"Medikament", "Amoxicillin"}}});
  EXPECT_EQ(db().wert("select count(*) from Medikamente").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Platte, Fensterschaden,
    ::testing::Values(Fensterschadensfall{"ListeLoeschen", "delete from",
                                          [] {
                                            Medikamentliste w;
                                            w.show();
                                            w.li->aktuellezeile(1);
                                            w.loeschen_Click();
                                          }},
                      Fensterschadensfall{"ListeLesen", "select * from",
                                          [] {
                                            Medikamentliste w;
                                            w.show();
                                          }},
                      Fensterschadensfall{"BerichtLesen", "select count(*) from Medikamente",
                                          [] {
                                            Probebericht w;
                                            w.berichtausfuehren([](const Fortschritt&) {
                                              datenbank().wert("select count(*) from Medikamente");
                                            });
                                          }}),
    [](const ::testing::TestParamInfo<Fensterschadensfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
