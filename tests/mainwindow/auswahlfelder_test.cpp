// Every pick box of the program's forms changes only by the farmer's hand: a typed beginning of a
// list entry or an entry in other case stays as typed, and a wheel turned over a box without the
// focus leaves it (animal entry, selection, sale, master data, medicine, grouping, animal
// information, sow card). The movement forms are checked in tests/movements, the herd forms in
// tests/sales.
#include <gtest/gtest.h>

#include <functional>

#include "common/auswahlpruefung.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/selektieren.h"
#include "mainwindow/tiereingabe.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_termine.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/eb_gruppierungen.h"
#include "reports/eb_sauenkarte.h"
#include "reports/eb_tierinformation.h"
#include "sales/eb_verkauf_schweine.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Auswahlfelder : public test::Testdatenbank {};

QStringList pruefen(QWidget& f) {
  test::alsfensterzeigen(f);
  return test::auswahlfehler(f);
}

// Each list window with the entry window it opens.
template <class Liste, class Eingabe>
QStringList eingabePruefen() {
  Liste l;
  l.show();
  Eingabe e(l.li, &l);
  return pruefen(e);
}

TEST_F(Auswahlfelder, JedeBoxHaeltWasGetipptIstUndBleibtUnterDemRad) {
  tier("S1", "Sau", {{"Gruppe", "Zuchtsau"}, {"Rasse", "DL"}, {"Stallnr", "A1"}});
  // Filled lists: a window's refill on loading goes through the boxes' handlers.
  for (const char* tabelle : {"Stammdaten_Gruppe", "Stammdaten_Rasse", "Stammdaten_Stallnummer", "Stammdaten_Zugangsgrund",
                              "Stammdaten_Abgangsgrund", "Stammdaten_Kunde"})
    db().einfuegen(tabelle, {{"Inhalt", "Hofstation"}});
  Gitter gitter;
  Gitterzugriff liste{&gitter, [] {}};
  const std::pair<const char*, std::function<QStringList()>> formulare[] = {
      {"EB_Neues_Schwein Neu",
       [&] {
         EB_Neues_Schwein f("Neu", &liste);
         return pruefen(f);
       }},
      {"EB_Selektieren",
       [] {
         EB_Selektieren f;
         return pruefen(f);
       }},
      {"EB_Verkauf_Schweine",
       [] {
         EB_Verkauf_Schweine f;
         return pruefen(f);
       }},
      {"EV_Medizin_Eingabe", eingabePruefen<EV_Medizin, EV_Medizin_Eingabe>},
      {"EV_Bestandsdaten_Eingabe", eingabePruefen<EV_Bestandsdaten, EV_Bestandsdaten_Eingabe>},
      {"EV_Termine_Eingabe", eingabePruefen<EV_Termine, EV_Termine_Eingabe>},
      {"EV_Arbeitsplandaten_Eingabe", eingabePruefen<EV_Arbeitsplandaten, EV_Arbeitsplandaten_Eingabe>},
      {"EB_Gruppierungen",
       [] {
         EB_Gruppierungen f;
         return pruefen(f);
       }},
      {"EB_Tierinformation_Schweine",
       [] {
         EB_Tierinformation_Schweine f;
         return pruefen(f);
       }},
      {"EB_Sauenkarte",
       [] {
         EB_Sauenkarte f;
         return pruefen(f);
       }},
  };
  for (const auto& [name, formular] : formulare) {
    SCOPED_TRACE(name);
    eingabemodus = "Neu";
    Skriptdialoge s;
    EXPECT_EQ(formular(), QStringList());
    EXPECT_EQ(s.bericht(), "");
  }
}

}  // namespace
}  // namespace ebrix
