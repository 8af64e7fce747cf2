// The withdrawal list: the latest withdrawal date of each animal against the given day, departed
// animals included, the text order of the numbers, and the grouped query against the per-animal one.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "reports/wartezeiten.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

// Compares the grouped query with the per-animal one on the same rows, keys and columns.
class Wartezeitentest : public test::Testdatenbank {
 protected:
  // Treatments differ only in the withdrawal end date; a null QVariant stores a treatment without
  // one.
  void behandlung(qint64 tier, const QVariant& bis) {
    db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Medikament", "Mittel"}, {"Wartezeit_Datum", bis},
                                  {"Kennung", tier}});
  }
  static QStringList zeilen(const Liste& l) {
    QStringList r;
    for (const QStringList& z : l.zeilen) r << z.join('|');
    return r;
  }
};

TEST_F(Wartezeitentest, LetzteSperreAbHeute) {
  // tagesdatum 15.06.2024
  const qint64 heute = tier("9", "Sau", {{"Gruppe", "Wartestall"}, {"Stallnr", "W2"}});
  behandlung(heute, "15.06.2024");
  const qint64 gestern = tier("8", "Sau");
  behandlung(gestern, "14.06.2024");
  const qint64 mehrere = tier("10", "Mast");
  // Of this animal's withdrawal dates, only the latest one, 30.06.2024, counts: 15 days after
  // 15.06.2024.
  behandlung(mehrere, "01.05.2024");  // already over
  behandlung(mehrere, "30.06.2024");
  behandlung(mehrere, "20.06.2024");
  behandlung(mehrere, QVariant());   // a treatment without withdrawal period
  // This boar departed but is still listed, with 01.07.2024 giving 16 days left.
  const qint64 weg = tier("100", "Eber", {{"Abgangsdatum", "10.06.2024"}, {"Abgangsgrund", "Verkauf"}});
  behandlung(weg, "01.07.2024");
  const qint64 ohne = tier("7", "Sau");
  // A treatment without a date gives no row, and neither does an animal with no treatment.
  behandlung(ohne, QVariant());
  tier("6", "Ferkel");
  // A treatment whose Kennung matches no animal must not produce a row.
  db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "01.08.2024"}, {"Kennung", 9999}});
  for (const Liste& l : {wartezeiten(db(), "15.06.2024"), wartezeitenEinzeln(db(), "15.06.2024")}) {
    // "10", "100", "9" is text order. The period ending on the day itself shows 0 days and is
    // still listed.
    EXPECT_EQ(zeilen(l), QStringList({"10|Mast|||30.06.2024|15", "100|Eber|||01.07.2024|16",
                                      "9|Sau|Wartestall|W2|15.06.2024|0"}));
    EXPECT_EQ(l.schluessel, QVector<qint64>({mehrere, weg, heute}));
    QStringList spalten;
    for (const Listenspalte& s : l.spalten) spalten << s.schluessel + ":" + s.titel + ":" + QString::number(s.ausrichtung);
    EXPECT_EQ(spalten.join(' '),
              "nummer:Nummer:0 art:Art:0 gruppe:Gruppe:0 stallnr:Stallnr:0 sperre_bis:Sperre_bis:0 tage:Tage:1");
  }
  // a day later the period ending on the 15th is over
  EXPECT_EQ(wartezeiten(db(), "16.06.2024").zeilenanzahl(), 2);
  // After 01.07.2024, the latest date of any animal, nothing is left.
  EXPECT_EQ(wartezeiten(db(), "02.07.2024").zeilenanzahl(), 0);
  EXPECT_EQ(wartezeitenEinzeln(db(), "02.07.2024").zeilenanzahl(), 0);
  EXPECT_EQ(wartezeitenleertext("15.06.2024"),
            "Es wurden keine Wartezeiten ab dem aktuellen Datum 15.06.2024 gefunden. Das Modul wird deshalb wieder "
            "geschlossen!");
}

TEST_F(Wartezeitentest, GruppiertGleichEinzelnAufErzeugterHerde) {
  int gesamt = 0;
  for (const bool rau : {false, true}) {
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from %1").arg(t));
    // The same seed gives the same herd, built once plainly and once with rough data. The four
    // days, one of them before the herd's period, are compared in both.
    herdeerzeugen(db(), 40, 2, 9, rau);
    for (const char* tag : {"01.06.2025", "20.06.2025", "30.06.2025", "01.01.2024"}) {
      const Liste a = wartezeiten(db(), tag);
      const Liste b = wartezeitenEinzeln(db(), tag);
      EXPECT_EQ(a.zeilen, b.zeilen) << tag;
      EXPECT_EQ(a.schluessel, b.schluessel) << tag;
      gesamt += a.zeilenanzahl();
    }
  }
  // Makes sure the comparison met rows at least once and did not only match empty lists.
  EXPECT_GT(gesamt, 0);
}

}  // namespace
