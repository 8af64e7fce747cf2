#pragma once
// The sow figures per calendar year ("Je Jahr" of the sow tab): one row per year of the range over
// the events of every sow. The fast form reads each event table once and sorts every event into its
// year in one pass; the per-figure form asks the database for each figure and year.

#include "platform/liste.h"
#include "core/bericht.h"
#include "statistics/sauenkennzahlen.h"

namespace ebrix {

class Datenbank;

struct Jahresoptionen {
  Sauenauswahl kennzahlen{};
  int vonJahr = 0, bisJahr = -1;  // both included
};

// Columns "Jahr" and one right-aligned column per ticked figure.
Liste jejahrspalten(const Sauenauswahl& kennzahlen);
// *erfasst: what each year has recorded, for the average row.
Liste jejahr(Datenbank& db, const Jahresoptionen& o, const Fortschritt& fortschritt = {}, Erfasst* erfasst = nullptr);
Liste jejahrEinzeln(Datenbank& db, const Jahresoptionen& o, const Fortschritt& fortschritt = {},
                    Erfasst* erfasst = nullptr);

}  // namespace ebrix
