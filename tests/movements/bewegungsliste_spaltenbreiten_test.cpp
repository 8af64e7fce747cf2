// The record grid of the movement list: a column without a stored width is wide enough for its
// caption ("Belegungsstation", "Verabreichungsart"), for every kind of booking.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include "movements/bewegungsarten.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

using namespace ebrix;

namespace {

using Bewegungslistenbreiten = test::Bewegungslistentest;

}  // namespace

TEST_F(Bewegungslistenbreiten, JedeSpalteFasstIhrenTitel) {
  tier("4711");
  QStringList gesehen;
  for (int art = 0; art < bewegungsartenanzahl; ++art) {
    Skriptdialoge s;
    oeffnen(art, 1, {1});
    QHeaderView* h = w->li->ansicht()->horizontalHeader();
    const QFontMetrics fm(h->font());
    for (int c = 1; c <= w->li->spaltenanzahl(); ++c) {
      const QString titel = w->li->spaltenobjekt(c).titel();
      if (h->isSectionHidden(c - 1)) continue;
      gesehen << titel;
      EXPECT_GE(h->sectionSize(c - 1), fm.horizontalAdvance(titel)) << art << " " << titel.toStdString();
    }
    w->close();
  }
  EXPECT_TRUE(gesehen.contains("Belegungsstation"));
  EXPECT_TRUE(gesehen.contains("Verabreichungsart"));
}
