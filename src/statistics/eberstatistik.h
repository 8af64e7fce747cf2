#pragma once
// The boar statistics: the services per boar ("Je Eber") and per calendar year ("Je Jahr" of the
// boar tab). A service is judged by the served sow's earliest pregnancy check dated on or after
// it and before her next service: "J" is a success, any other result a failure, no such check no
// judgement. The fast form reads the services and the checks once, sorted by sow and date, and
// joins every service to its check in one pass; the per-boar form asks the database per service.

#include <array>

#include "platform/liste.h"
#include "core/bericht.h"
#include "statistics/sauenkennzahlen.h"

namespace ebrix {

class Datenbank;

using Eberauswahl = std::array<bool, kEberkennzahlen>;

// *erfasst: what each row has recorded, for the average row (a judged service: Pruefung).
Liste jeeber(Datenbank& db, const Eberauswahl& kennzahlen, const Fortschritt& fortschritt = {},
             Erfasst* erfasst = nullptr);
Liste jeeberEinzeln(Datenbank& db, const Eberauswahl& kennzahlen, const Fortschritt& fortschritt = {},
                    Erfasst* erfasst = nullptr);

// Years von..bis of the services that carry a boar number; "Erste_Bel" and "Letzte_Bel" get no
// column.
Liste eberjejahr(Datenbank& db, const Eberauswahl& kennzahlen, int von, int bis, const Fortschritt& fortschritt = {},
                 Erfasst* erfasst = nullptr);
Liste eberjejahrEinzeln(Datenbank& db, const Eberauswahl& kennzahlen, int von, int bis,
                        const Fortschritt& fortschritt = {}, Erfasst* erfasst = nullptr);

}  // namespace ebrix
