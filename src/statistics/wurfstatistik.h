#pragma once
// The litter statistics of the statistics window: the litter results summed per litter number
// ("Je Wurf") and the farrowing overview of the selected sows. Each has a fast form (one ordered
// read per table, one pass per sow) and a per-sow form that asks the database litter by litter.

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

// "Je Wurf": one row per litter number from max(1, von) to bis and a row "GESAMT"; a litter's
// number is its position among the sow's farrowings by date (the stored LNr is not read).
Liste jewurf(Datenbank& db, int von, int bis, const Fortschritt& fortschritt = {});
Liste jewurfEinzeln(Datenbank& db, int von, int bis, const Fortschritt& fortschritt = {});

// The farrowing overview: every litter of the selected sows whose stored LNr lies in von..bis, with
// the losses and transfers from its day up to the sow's next farrowing, a "Summe" row for a sow
// with two or more such litters and a separator row "." after each sow that has one.
Liste ferkelungsuebersicht(Datenbank& db, int von, int bis, const Fortschritt& fortschritt = {});
Liste ferkelungsuebersichtEinzeln(Datenbank& db, int von, int bis, const Fortschritt& fortschritt = {});

}  // namespace ebrix
