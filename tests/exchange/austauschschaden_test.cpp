// An import or export whose read of the program's file the disk refuses: the file is damaged, and the window
// says so as a read of the main list does, with the advice to restore the last backup, stores nothing and
// holds every write from then on; the same step once more says nothing of it and stores nothing either.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "austauschhilfe.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "exchange/pocketfenster.h"
#include "exchange/pocketimport.h"
#include "exchange/q_importtabelle.h"
#include "platform/dialoge.h"

namespace ebrix {
namespace {

QString tabellenpfad() { return datenordner + "tiere.csv"; }

struct Austauschschadensfall {
  const char* name;
  const char* anfang;                                     // the statement whose reads the disk refuses
  std::function<void(Skriptdialoge&, int lauf)> fragen;  // what the step asks and says before, in run 1 or 2
  std::function<void()> tun;
};
void PrintTo(const Austauschschadensfall& f, std::ostream* os) { *os << f.name; }

class Austauschschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Austauschschadensfall> {
 protected:
  // a booked import shows its report in a window of its own, not shown here
  void SetUp() override {
    Testdatenbank::SetUp();
    textausgabeAnzeigerSetzen([](QWidget*) {});
  }
  void TearDown() override {
    textausgabeAnzeigerSetzen({});
    Testdatenbank::TearDown();
  }
  QTemporaryDir geraet;  // the exchange folder
};

TEST_P(Austauschschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Austauschschadensfall& f = GetParam();
  tier("47");
  {
    QFile t(tabellenpfad());
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(cp1252kodieren("Saunummer;Ohrmarke\r\nS2;DE1\r\n"));
    std::array<QStringList, 8> a;
    a[0] = {test::neuezeile({"47", "03.06.2024", "E1", "1", "K", "", "", "", ""})};
    QFile r(geraet.filePath(pocketimportdateiname));
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(test::rueckdatei(a));
  }
  einstellungstext[et::Austauschordner] = geraet.path();
  test::verweigertUndWiederholt(db(), {.anfang = f.anfang,
                                       .schritt = f.tun,
                                       .tabelle = "Sauen",
                                       .felder = {{"Art", "Sau"}, {"Nummer", "48"}},
                                       .fragen = f.fragen});
}

void tabelleWaehlen(Skriptdialoge& s) {
  s.datei(Dialogart::DateiOeffnen, tabellenpfad()).meldung("~Es werden jetzt einige Zeilen (max 32 kB) aus der CSV");
}

void tabelleImportieren() {
  Q_Importtabelle w;
  w.comoeffnen_Click();
  w.ok_Click();
}

void pocketdateiHolen(Skriptdialoge& s) { s.meldung("~wurde in den Datenordner übertragen."); }

INSTANTIATE_TEST_SUITE_P(
    Platte, Austauschschaden,
    ::testing::Values(Austauschschadensfall{"TabellenimportZaehltDieTiere", "select count(*) from Sauen",
                                            [](Skriptdialoge& s, int lauf) {
                                              tabelleWaehlen(s);
                                              if (lauf == 2) s.frage("~ACHTUNG!!!", false);
                                            },
                                            tabelleImportieren},
                      Austauschschadensfall{"TabellenimportBucht", "BEGIN",
                                            [](Skriptdialoge& s, int) {
                                              tabelleWaehlen(s);
                                              s.frage("~ACHTUNG!!!", true)
                                                  .frage("Sollen die Daten auf der Import-Datei " + tabellenpfad() +
                                                             " wirklich eingelesen werden?",
                                                         true);
                                            },
                                            tabelleImportieren},
                      Austauschschadensfall{"PocketexportLiestDieTiere", "select s.Art, s.Nummer",
                                            [](Skriptdialoge& s, int lauf) {
                                              if (lauf == 2) s.meldung("~Die Exportdatei wurde im Ordner");
                                            },
                                            [] {
                                              EO_Pocketexport w;
                                              w.ok_Click(0);
                                            }},
                      Austauschschadensfall{"PocketimportBucht", "BEGIN",
                                            [](Skriptdialoge& s, int) { pocketdateiHolen(s); },
                                            [] {
                                              EO_Pocketimport w;
                                              w.ok_Click(0);
                                              w.ok_Click(1);
                                            }}),
    [](const ::testing::TestParamInfo<Austauschschadensfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
