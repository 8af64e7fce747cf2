// Every window on a 1024 x 768 screen: it can be made as small as the screen's available area,
// then every button lies inside it and no control is squeezed below its least size or cut off.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "backup/kv_updatemanager.h"
#include "backup/q_datensicherung_neu.h"
#include "common/bildschirm.h"
#include "common/testdatenbank.h"
#include "core/einstellungsform.h"
#include "exchange/eo_update.h"
#include "exchange/pocketfenster.h"
#include "exchange/q_importtabelle.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "masterdata/ev_termine.h"
#include "platform/dialoge.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdenlisten.h"
#include "statistics/eb_statistiken.h"

namespace ebrix {
namespace {

struct Fall {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> oeffnen;
};

template <class F>
std::function<std::unique_ptr<QWidget>()> fenster() {
  return [] { return std::make_unique<F>(); };
}

using Bildschirm1024 = test::Testdatenbank;

TEST_F(Bildschirm1024, EveryWindowFitsWithEveryButtonAndNoSqueezedControl) {
  tier("1", "Sau", {{"Status", "B"}, {"L_Belegung", "05.06.2024"}});
  const Fall faelle[] = {
      {"EO_Einstellungen", fenster<EO_Einstellungen>()},
      {"EV_Bestandsdaten", fenster<EV_Bestandsdaten>()},
      {"EV_Arbeitsplandaten", fenster<EV_Arbeitsplandaten>()},
      {"EV_Medizin", fenster<EV_Medizin>()},
      {"EV_Stichworte", fenster<EV_Stichworte>()},
      {"EV_Termine", fenster<EV_Termine>()},
      {"EB_Verkauf_Ferkel", fenster<EB_Verkauf_Ferkel>()},
      {"EB_Verluste_Ferkel", fenster<EB_Verluste_Ferkel>()},
      {"EB_Verkauf_Schweine", fenster<EB_Verkauf_Schweine>()},
      {"Q_Datensicherung_neu", fenster<Q_Datensicherung_neu>()},
      {"KV_Updatemanager", fenster<KV_Updatemanager>()},
      {"EO_Pocketexport", fenster<EO_Pocketexport>()},
      {"EO_Pocketimport", fenster<EO_Pocketimport>()},
      {"EB_Statistiken", fenster<EB_Statistiken>()},
      {"Q_Importtabelle", fenster<Q_Importtabelle>()},
      {"EO_Update", fenster<EO_Update>()},
  };
  for (const Fall& f : faelle) {
    Skriptdialoge s;
    s.meldungenIgnorieren(true);  // the hints some windows give on opening
    s.alleFragen(false);
    std::unique_ptr<QWidget> w = f.oeffnen();
    EXPECT_EQ(test::fehler1024(*w), QStringList()) << f.name;
  }
}

}  // namespace
}  // namespace ebrix
