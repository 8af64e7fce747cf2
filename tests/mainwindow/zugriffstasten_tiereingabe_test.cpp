// Alt+letter in the animal entry form, new and changed: one letter per control.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "common/zugriffstasten.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

using namespace ebrix;

namespace {

struct Tiereingabetasten : test::Testdatenbank {};

// The grid holds all Sauen rows with row 1, the only animal, current, so the Ändern form has a row
// to show. Both modes must pass the same check of one letter per control.
TEST_F(Tiereingabetasten, NeuUndAendern) {
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  tier("4711");
  Gitter datali;
  Abfrage a = db().abfrage("select * from Sauen order by ID");
  datali.datensatzquelle(a);
  datali.aktuellezeile(1);
  Gitterzugriff liste(&datali, {});
  for (const char* modus : {"Neu", "Ändern"}) {
    EB_Neues_Schwein f(QString::fromUtf8(modus), &liste);
    f.show();
    EXPECT_EQ(test::zugriffstastenfehler(f, true).join("\n").toStdString(), "") << modus;
  }
}

}  // namespace
