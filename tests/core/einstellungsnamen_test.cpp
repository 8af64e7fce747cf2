/*
 * Tests that each window's option table maps onto the shared global arrays einstellungszahl and
 * einstellungstext. Each table lists indices into those arrays. The first test checks that every
 * index is in range, that no window lists one twice, and that only fixed groups of windows share
 * an index. The second reads one table with optionenlesen, changes entries and writes them back
 * with optionenschreiben; it checks that nothing else moved and that foreign indices throw
 * std::out_of_range. The third checks that named indices land on fixed lines of
 * einstellungszeilentext.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "core/einstellungen.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"

using namespace ebrix;

namespace {

// Pairs a window's name with its table; the name only labels failures and fills the sharing sets.
struct Fenster {
  const char* name;
  const Optionstabelle* tabelle;
};

// The sharing test walks only these windows, so a table left out here escapes its checks.
const Fenster alleFenster[] = {
    {"EA_Ebrix", &fensteroptionen::EA_Ebrix},
    {"EO_Einstellungen", &fensteroptionen::EO_Einstellungen},
    {"EA_Textausgabe", &fensteroptionen::EA_Textausgabe},
    {"EB_Selektieren", &fensteroptionen::EB_Selektieren},
    {"EV_Bestandsdaten", &fensteroptionen::EV_Bestandsdaten},
    {"EV_Arbeitsplandaten", &fensteroptionen::EV_Arbeitsplandaten},
    {"EV_Medizin", &fensteroptionen::EV_Medizin},
    {"EB_Tierinformation_Schweine", &fensteroptionen::EB_Tierinformation_Schweine},
    {"EB_Tierinformation_Buchungen", &fensteroptionen::EB_Tierinformation_Buchungen},
    {"EB_Deckungsbeitrag", &fensteroptionen::EB_Deckungsbeitrag},
    {"EB_Arbeitsplan", &fensteroptionen::EB_Arbeitsplan},
    {"EB_Bestandsregister", &fensteroptionen::EB_Bestandsregister},
    {"EB_Bestand", &fensteroptionen::EB_Bestand},
    {"EB_Statistiken", &fensteroptionen::EB_Statistiken},
    {"EO_Pocketexport", &fensteroptionen::EO_Pocketexport},
    {"EO_Pocketimport", &fensteroptionen::EO_Pocketimport},
    {"Q_Datensicherung_neu", &fensteroptionen::Q_Datensicherung_neu},
};

struct Optionsnamen : ::testing::Test {
  void SetUp() override {
    einstellungszahl.fill(0);
    einstellungstext.fill(QString());
  }
  // Clears the globals after each test as well, so no values leak into later tests that read them.
  void TearDown() override { SetUp(); }
};

}  // namespace

// Windows share a setting only where one value serves several of them: the animal set, the four
// animal fields of the booking lists and the margin, and the date of the last backup.
TEST_F(Optionsnamen, NoTwoWindowsKeepTheSameEntryButTheSharedOnes) {
  // Maps each index to the set of windows that list it, with numbers and texts kept apart.
  std::map<int, std::set<std::string>> zahlen, texte;
  for (const Fenster& f : alleFenster) {
    // Catches an index listed twice by one window; it is cleared between the loops because number
    // and text indices overlap as integers.
    std::set<int> eigene;
    for (ez::Index i : f.tabelle->zahlen) {
      ASSERT_GE(int(i), 0);
      ASSERT_LT(int(i), einstellungszahlanzahl);
      EXPECT_TRUE(eigene.insert(i).second) << f.name << " lists " << int(i) << " twice";
      zahlen[i].insert(f.name);
    }
    eigene.clear();
    for (et::Index i : f.tabelle->texte) {
      ASSERT_GE(int(i), 0);
      ASSERT_LT(int(i), einstellungstextanzahl);
      EXPECT_TRUE(eigene.insert(i).second) << f.name << " lists text " << int(i) << " twice";
      texte[i].insert(f.name);
    }
  }
  const std::set<std::string> drei{"EB_Tierinformation_Schweine", "EB_Tierinformation_Buchungen", "EB_Deckungsbeitrag"};
  const std::set<std::string> zwei{"EB_Tierinformation_Buchungen", "EB_Deckungsbeitrag"};
  const std::map<int, std::set<std::string>> geteiltzahl{{ez::Tierauswahl, drei},
                                                         {ez::TierfeldArt, zwei},
                                                         {ez::TierfeldNummer, zwei},
                                                         {ez::TierfeldGruppe, zwei},
                                                         {ez::TierfeldStallnr, zwei}};
  // A shared index must be kept by exactly the listed windows, no more and no fewer, and any other
  // index by one window only; an index no window lists never enters the map, so it is not checked.
  for (const auto& [i, fenster] : zahlen) {
    const auto g = geteiltzahl.find(i);
    if (g != geteiltzahl.end())
      EXPECT_EQ(fenster, g->second) << "einstellungszahl " << i;
    else
      EXPECT_EQ(fenster.size(), 1u) << "einstellungszahl " << i << " kept by " << *fenster.begin() << " and more";
  }
  for (const auto& [i, fenster] : texte) {
    if (i == et::LetzteSicherung)
      EXPECT_EQ(fenster, (std::set<std::string>{"EA_Ebrix", "Q_Datensicherung_neu"}));
    else if (i == et::Austauschordner || i == et::Kopierprogramm)
      EXPECT_EQ(fenster, (std::set<std::string>{"EO_Pocketexport", "EO_Pocketimport"}));
    else
      EXPECT_EQ(fenster.size(), 1u) << "einstellungstext " << i << " kept by " << *fenster.begin() << " and more";
  }
}

TEST_F(Optionsnamen, AWindowReadsAndWritesOnlyItsOwnEntries) {
  // Every entry starts as 7 or "fremd", so any write beyond this window's own entries shows up as
  // a changed value in the sweeps below.
  einstellungszahl.fill(7);
  einstellungstext.fill(QStringLiteral("fremd"));
  einstellungszahl[ez::BestandsregisterFerkel] = 1;
  einstellungstext[et::BestandsregisterAb] = QStringLiteral("01.01.2020");

  // Ferkel reads 1 as set above, while Tageweise reads the filler 7.
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Bestandsregister);
  EXPECT_EQ(o.zahl(ez::BestandsregisterFerkel), 1);
  EXPECT_EQ(o.zahl(ez::BestandsregisterTageweise), 7);
  EXPECT_EQ(o.text(et::BestandsregisterAb), "01.01.2020");

  o.setzen(ez::BestandsregisterTageweise, 0);
  o.setzen(et::BestandsregisterRegistriernummer, QStringLiteral("DE 09 123 456 7890"));
  optionenschreiben(o);

  // After the write only Tageweise changed, to 0; Ferkel keeps 1 and every other number is still
  // 7.
  for (int i = 0; i < einstellungszahlanzahl; ++i) {
    const int erwartet = i == ez::BestandsregisterFerkel ? 1 : i == ez::BestandsregisterTageweise ? 0 : 7;
    EXPECT_EQ(einstellungszahl[i], erwartet) << i;
  }
  for (int i = 0; i < einstellungstextanzahl; ++i) {
    const QString erwartet = i == et::BestandsregisterAb                 ? QStringLiteral("01.01.2020")
                             : i == et::BestandsregisterRegistriernummer ? QStringLiteral("DE 09 123 456 7890")
                                                                         : QStringLiteral("fremd");
    EXPECT_EQ(einstellungstext[i], erwartet) << i;
  }

  // An entry of another window is refused, for reading and for writing.
  EXPECT_THROW(o.zahl(ez::Tierauswahl), std::out_of_range);
  // LetzteSicherung belongs to EA_Ebrix and Q_Datensicherung_neu, not to this table.
  EXPECT_THROW(o.setzen(et::LetzteSicherung, QString()), std::out_of_range);
}

// The names are the lines of Einstellungen.kx2: a value set by name lands on its line of the file.
TEST_F(Optionsnamen, ANamedEntryIsWrittenOnItsLineOfTheFile) {
  // Index paired with its 1-based line in einstellungszeilentext.
  const std::pair<ez::Index, int> zahlzeilen[] = {{ez::TageBelegungFerkelung, 1}, {ez::Tierauswahl, 3},
                                                  {ez::ArbeitsplanZeitraum, 28},  {ez::ToleranzTage, 43},
                                                  {ez::BestandSortierung, 60},    {ez::BestandsregisterTageweise, 71}};
  const std::pair<et::Index, int> textzeilen[] = {{et::SpaltenBestandsdaten, 113},
                                                  {et::BuchungenFelderFerkelverkauf, 125},
                                                  {et::LetzteSicherung, 139},
                                                  {et::HauptlisteSortierung2, 147}};
  // Distinct values expose a value on the wrong line: the six numbers get 101 to 106, the texts
  // 107 to 110, so LetzteSicherung holds 109 and must appear at z[138].
  int wert = 100;
  for (auto [i, zeile] : zahlzeilen) einstellungszahl[i] = ++wert;
  for (auto [i, zeile] : textzeilen) einstellungstext[i] = QString::number(++wert);
  const QStringList z = einstellungszeilentext();
  // Reset so the checks replay the same sequence in the same order as the writes.
  wert = 100;
  // Number lines are compared after trimming, text lines exactly as they are.
  for (auto [i, zeile] : zahlzeilen) EXPECT_EQ(z[zeile - 1].trimmed(), QString::number(++wert)) << zeile;
  for (auto [i, zeile] : textzeilen) EXPECT_EQ(z[zeile - 1], QString::number(++wert)) << zeile;
}
