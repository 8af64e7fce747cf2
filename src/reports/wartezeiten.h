#pragma once
// The withdrawal-period list: every animal, in stock or gone, whose latest withdrawal date
// (Behandlung.Wartezeit_Datum) is the given day or later, with that date and the days left.

#include <QString>

#include "platform/liste.h"

namespace ebrix {

class Datenbank;

// Columns Nummer, Art, Gruppe, Stallnr, Sperre_bis, Tage; animals in the text order of their
// numbers, each row keyed by the animal's ID. tagesdatum "dd.mm.yyyy".
// Set-based: one grouped query over the treatments joined to the animals.
Liste wartezeiten(Datenbank& db, const QString& tagesdatum);
// The plain reading, one look-up per animal: the yardstick.
Liste wartezeitenEinzeln(Datenbank& db, const QString& tagesdatum);

// The message of the window when the list is empty.
QString wartezeitenleertext(const QString& tagesdatum);

}  // namespace ebrix
