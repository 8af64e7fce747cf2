// The entry forms of the movement list, one line per event kind. A form is added here once it
// exists (the registry lives in EE_Bewegungsdaten; a line here keeps the form linked into the
// program, which a self-registering object in a static library would not be).
#include <memory>

#include "movements/ee_bewegungsdaten.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "movements/verschiebung.h"

namespace ebrix {

namespace {

template <class Formular>
EE_Bewegungsdaten::Eingabefabrik fabrik() {
  return [](Bewegungskontext& kontext, QWidget* eltern) -> std::unique_ptr<QDialog> {
    return std::make_unique<Formular>(kontext, eltern);
  };
}

}  // namespace

void eingabeformulareanmelden() {
  EE_Bewegungsdaten::eingabeformularsetzen(0, fabrik<EE_Bewegungsdaten_Belegung>());
  EE_Bewegungsdaten::eingabeformularsetzen(1, fabrik<EE_Bewegungsdaten_Traechtigkeit>());
  EE_Bewegungsdaten::eingabeformularsetzen(2, fabrik<EE_Bewegungsdaten_Ferkelung>());
  EE_Bewegungsdaten::eingabeformularsetzen(3, fabrik<EE_Bewegungsdaten_Absetzung>());
  EE_Bewegungsdaten::eingabeformularsetzen(4, fabrik<EE_Bewegungsdaten_Verschiebung>());
  EE_Bewegungsdaten::eingabeformularsetzen(5, fabrik<EE_Bewegungsdaten_Verluste>());
  EE_Bewegungsdaten::eingabeformularsetzen(6, fabrik<EE_Bewegungsdaten_Ferkelverkauf>());
  EE_Bewegungsdaten::eingabeformularsetzen(7, fabrik<EE_Bewegungsdaten_Behandlung>());
}

}  // namespace ebrix
