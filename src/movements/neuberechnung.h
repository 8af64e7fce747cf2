#pragma once
// The derived fields of every animal in Sauen (counters, last and next cycle dates, the change
// mark Aenderung), recomputed from the event tables when the movement list closes.

#include "platform/datenbank.h"

namespace ebrix {

// Recomputes Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, L_Belegung,
// L_Ferkelung, L_Trächtigkeit, L_Absetzung, N_Belegung, N_Ferkelung and Aenderung of every
// animal: one read of each event table in storage order, sums in memory, in one transaction
// (all or nothing), writing only the rows whose values change. Sets statusneuberechnen and
// listeneuladen first.
// Returns the number of animal rows written. Throws DatenbankFehler (nothing is then written).
int sauendatenberechnen(Datenbank& db);
int sauendatenberechnen();  // on datenbank()

// The same rules read the plain way, six queries per animal, as the yardstick of the tests and
// the benchmark. With schritt > 1 only every schritt-th animal (in ID order) is recomputed.
// One transaction; returns the number of animal rows it visited.
int sauendatenberechnenEinzeln(Datenbank& db, int schritt = 1);

}  // namespace ebrix
