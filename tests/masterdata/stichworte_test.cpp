// The keyword lists: every edit trimmed and checked (empty, too long, duplicate ignoring case and
// umlauts), rows of the key-less tables addressed by rowid.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "masterdata/stichworte.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

using test::Testdatenbank;

// Keeps only the text of each keyword, in the order stichwortelesen returns them; the expected
// lists below are ascending.
QStringList inhalte(const QString& tabelle) {
  QStringList r;
  for (const Stichwort& s : stichwortelesen(tabelle)) r << s.inhalt;
  return r;
}

// A table outside the seven is refused: reading Sauen throws DatenbankFehler.
TEST_F(Testdatenbank, KeywordListsAreTheSevenTablesInOptionOrder) {
  QStringList tabellen;
  for (const Stichwortliste& l : stichwortlisten()) {
    tabellen << l.tabelle;
    EXPECT_TRUE(db().tabellevorhanden(l.tabelle)) << l.tabelle.toStdString();
  }
  EXPECT_EQ(tabellen, (QStringList{"Stammdaten_Gruppe", "Stammdaten_Rasse", "Stammdaten_Stallnummer",
                                   "Stammdaten_Zugangsgrund", "Stammdaten_Abgangsgrund", "Stammdaten_Kunde",
                                   "Stammdaten_Bemerkung"}));
  EXPECT_EQ(stichwortlisten().front().beschriftung, "Gruppen");
  // These widths are the limits quoted in the length messages further down.
  EXPECT_EQ(stichwortbreite("Stammdaten_Stallnummer"), 10);
  EXPECT_EQ(stichwortbreite("Stammdaten_Kunde"), 20);
  EXPECT_THROW(stichwortelesen("Sauen"), DatenbankFehler);
  EXPECT_EQ(inhalte("Stammdaten_Gruppe"), (QStringList{"Läufer", "Mastschwein", "Zuchteber", "Zuchtsau"}));
}

// A zeile of 0 asks for a new row; on success it holds the new rowid.
TEST_F(Testdatenbank, NewKeywordIsTrimmedAndStored) {
  qint64 zeile = 0;
  EXPECT_EQ(stichwortspeichern("Stammdaten_Kunde", zeile, "  Schlachthof Nord "), QStringList());
  EXPECT_GT(zeile, 0);
  EXPECT_EQ(inhalte("Stammdaten_Kunde"), QStringList{"Schlachthof Nord"});
  qint64 z2 = 0;
  EXPECT_EQ(stichwortspeichern("Stammdaten_Kunde", z2, "Meier's Hof"), QStringList());
  // The apostrophe comes back as a backtick.
  EXPECT_EQ(inhalte("Stammdaten_Kunde"), (QStringList{"Meier`s Hof", "Schlachthof Nord"}));
}

struct Verweigert {
  QString tabelle, text, grund;
};
void PrintTo(const Verweigert& v, std::ostream* os) {
  *os << v.tabelle.toStdString() << " '" << v.text.toStdString() << "'";
}

class Stichwortverweigert : public Testdatenbank, public ::testing::WithParamInterface<Verweigert> {};

// A refusal returns exactly one reason, leaves zeile at 0 and writes no row.
TEST_P(Stichwortverweigert, NothingIsWrittenAndTheReasonIsGiven) {
  const Verweigert v = GetParam();
  const QStringList vorher = inhalte(v.tabelle);
  qint64 zeile = 0;
  EXPECT_EQ(stichwortspeichern(v.tabelle, zeile, v.text), QStringList{v.grund});
  EXPECT_EQ(zeile, 0);
  EXPECT_EQ(inhalte(v.tabelle), vorher);
}

const QString leer = "...das Stichwort eingegeben werden muß.";
const QString doppelt = "...das Stichwort bereits existiert.";

// Cases: empty and blank text; duplicates differing in case, in umlaut case or in padding; texts
// one character over the limits of 20 and 10. The cases are named f0 to f6 because their texts
// cannot be test names.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Stichwortverweigert,
    ::testing::Values(Verweigert{"Stammdaten_Gruppe", "", leer}, Verweigert{"Stammdaten_Gruppe", "   ", leer},
                      Verweigert{"Stammdaten_Gruppe", "zuchtsau", doppelt},
                      Verweigert{"Stammdaten_Gruppe", " LÄUFER ", doppelt},
                      Verweigert{"Stammdaten_Rasse", "dl", doppelt},
                      Verweigert{"Stammdaten_Gruppe", QString(21, u'x'),
                                 "...das Stichwort höchstens 20 Zeichen lang sein darf."},
                      Verweigert{"Stammdaten_Stallnummer", "Stall 12345",
                                 "...das Stichwort höchstens 10 Zeichen lang sein darf."}),
    [](const auto& info) { return "f" + std::to_string(info.index); });

TEST_F(Testdatenbank, KeywordLengthLimitCountsTheTrimmedText) {
  qint64 zeile = 0;
  // Trimmed, the text is exactly 10 characters, the Stallnummer limit, so it is accepted.
  EXPECT_EQ(stichwortspeichern("Stammdaten_Stallnummer", zeile, "  Stall 1234  "), QStringList());
  // Reset, because the first call left its new rowid in zeile.
  zeile = 0;
  // Twenty umlauts are 20 characters, though 40 bytes in UTF-8, and pass the limit of 20.
  EXPECT_EQ(stichwortspeichern("Stammdaten_Bemerkung", zeile, QString(20, u'ä')), QStringList());
}

TEST_F(Testdatenbank, ChangingAKeywordAddressesItsRowOnly) {
  const QVector<Stichwort> vorher = stichwortelesen("Stammdaten_Gruppe");
  qint64 laeufer = 0, zuchtsau = 0;
  for (const Stichwort& s : vorher) {
    if (s.inhalt == "Läufer") laeufer = s.zeile;
    if (s.inhalt == "Zuchtsau") zuchtsau = s.zeile;
  }
  ASSERT_GT(laeufer, 0);
  // Its own text in another case is no duplicate; another row's text is.
  EXPECT_EQ(stichwortspeichern("Stammdaten_Gruppe", laeufer, "LÄUFER"), QStringList());
  EXPECT_EQ(stichwortspeichern("Stammdaten_Gruppe", laeufer, "ZUCHTSAU"), QStringList{doppelt});
  EXPECT_EQ(stichwortspeichern("Stammdaten_Gruppe", laeufer, ""), QStringList{leer});
  // The trimmed Jungsau replaces Läufer in that row and sorts first.
  EXPECT_EQ(stichwortspeichern("Stammdaten_Gruppe", laeufer, " Jungsau "), QStringList());
  EXPECT_EQ(inhalte("Stammdaten_Gruppe"), (QStringList{"Jungsau", "Mastschwein", "Zuchteber", "Zuchtsau"}));
  stichwortloeschen("Stammdaten_Gruppe", zuchtsau);
  EXPECT_EQ(inhalte("Stammdaten_Gruppe"), (QStringList{"Jungsau", "Mastschwein", "Zuchteber"}));
  // A row deleted meanwhile is reported, not silently recreated.
  EXPECT_THROW(stichwortspeichern("Stammdaten_Gruppe", zuchtsau, "Neu"), DatenbankFehler);
  // The failed save created no row.
  EXPECT_EQ(inhalte("Stammdaten_Gruppe").size(), 3);
}

}  // namespace
}  // namespace ebrix
