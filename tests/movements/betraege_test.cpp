// The movement list shows the amounts of the bookings as money: two decimals and the decimal comma,
// while counts and weights stay as they are.
#include <gtest/gtest.h>

#include "movements/bewegungslistentest.h"
#include "platform/gitter.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Bewegungsbetraege : public test::Bewegungslistentest {
 protected:
  // The cells of a column of the booking list, top to bottom.
  QStringList spalte(const QString& name) {
    QStringList z;
    for (int i = 1; i <= w->li->zeilenanzahl(); ++i) z << w->li->zellentext(i, name);
    return z;
  }
};

TEST_F(Bewegungsbetraege, BetraegeMitZweiNachkommastellen) {
  const qint64 sau = tier("4711");
  for (const auto& [datum, kosten] : {std::pair{"01.03.2024", 13.9}, {"02.03.2024", 19.0}, {"03.03.2024", 0.0},
                                       {"04.03.2024", 1234.005}})
    db().einfuegen("Belegung", {{"Datum", datum}, {"Deckanzahl", 2}, {"Kosten", kosten}, {"Kennung", sau}});
  db().einfuegen("Belegung", {{"Datum", "05.03.2024"}, {"Deckanzahl", 1}, {"Kennung", sau}});  // no amount
  db().einfuegen("Ferkelverkauf", {{"Datum", "06.03.2024"}, {"Anzahl_Verkauf", 10}, {"Preis_je_Stück", 45.5},
                                   {"Einnahmen", 455}, {"Ausgaben", 0.1}, {"Stück_Gewicht_kg", 8.5}, {"Kennung", sau}});
  oeffnen(0, 1, {1});
  EXPECT_EQ(spalte("Kosten"), (QStringList{"13,90", "19,00", "0,00", "1234,01", ""}));
  EXPECT_EQ(spalte("Deckanzahl"), (QStringList{"2", "2", "2", "2", "1"}));
  w.reset();
  oeffnen(6, 1, {1});
  EXPECT_EQ(spalte("Preis_je_Stück"), QStringList{"45,50"});
  EXPECT_EQ(spalte("Einnahmen"), QStringList{"455,00"});
  EXPECT_EQ(spalte("Ausgaben"), QStringList{"0,10"});
  EXPECT_EQ(spalte("Stück_Gewicht_kg"), QStringList{"8,5"});  // a weight, no money
  EXPECT_EQ(spalte("Anzahl_Verkauf"), QStringList{"10"});
}

}  // namespace
