// The previous and next animal buttons on a small animal list under offscreen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QString>

#include "core/schweinwechsel.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// Four animals, several may be marked.
struct Liste {
  QDialog fenster;
  Gitter* li = new Gitter(&fenster);
  Liste() {
    li->allowmultiselect(true);
    li->spaltehinzufuegen(QStringLiteral("Nummer"), QStringLiteral("Nummer"));
    for (const char* z : {"11", "7", "3", "12"}) li->zeilehinzufuegen(QString::fromUtf8(z));
    fenster.resize(500, 300);
    li->resize(480, 280);
    fenster.show();
  }
};

TEST(Schweinwechsel, SchrittMitUmlaufUndMarkenBleiben) {
  Liste l;
  QPushButton zurueck, vor;
  int geladen = 0;
  schweinwechsel(&zurueck, &vor, l.li, [&] { ++geladen; });
  l.li->aktuellezeile(4);
  vor.click();
  EXPECT_EQ(l.li->aktuellezeile(), 1);
  zurueck.click();
  EXPECT_EQ(l.li->aktuellezeile(), 4);
  // with one mark, stepping does not move it
  l.li->zeilemarkiert(4, false);
  l.li->zeilemarkiert(2, true);
  l.li->aktuellezeile(2);
  l.li->zeilemarkiert(2, true);
  const int marken = l.li->markiertanzahl();
  vor.click();
  EXPECT_EQ(l.li->aktuellezeile(), 3);
  EXPECT_EQ(l.li->markiertanzahl(), marken);
  EXPECT_TRUE(l.li->zeilemarkiert(2));
  EXPECT_FALSE(l.li->zeilemarkiert(3));
  EXPECT_EQ(geladen, 3);
  Gitter leer;
  schweinwechseln(&leer, 1, [&] { ++geladen; });
  EXPECT_EQ(geladen, 3);
}

}  // namespace
}  // namespace ebrix
