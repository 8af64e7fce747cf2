// The pick boxes of the herd entry forms change only by the farmer's hand: a typed beginning of a
// list entry or an entry in other case stays as typed, and a wheel turned over a box without the
// focus leaves it.
#include <gtest/gtest.h>

#include <functional>

#include "common/auswahlpruefung.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "sales/herdeneingabe.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class PickBoxes : public test::Testdatenbank {};

QStringList pruefen(QWidget& f) {
  test::alsfensterzeigen(f);
  return test::auswahlfehler(f);
}

TEST_F(PickBoxes, EveryBoxOfTheHerdFormsKeepsWhatIsTypedAndIgnoresThePassingWheel) {
  tier("F-1", "Ferkel", {{"Geburtsdatum", "01.01.2024"}, {"Stallnr", "A1"}});
  db().einfuegen("Stammdaten_Kunde", {{"Inhalt", "Hofstation"}});
  const std::pair<const char*, std::function<QStringList()>> formulare[] = {
      {"EB_Verkauf_Ferkel_Eingabe",
       [] {
         EB_Verkauf_Ferkel_Eingabe f(nullptr);
         return pruefen(f);
       }},
      {"EB_Verluste_Ferkel_Eingabe",
       [] {
         EB_Verluste_Ferkel_Eingabe f(nullptr);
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
