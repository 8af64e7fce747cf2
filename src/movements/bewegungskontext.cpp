/*
 * Derives the marked-row count and the bookable rows from the pure virtual animal queries,
 * scanning rows 1 to tieranzahl.
 */
#include "movements/bewegungskontext.h"

namespace ebrix {

int Bewegungskontext::markiertanzahl() const {
  int n = 0;
  for (int z = 1; z <= tieranzahl(); ++z)
    if (tiermarkiert(z)) ++n;
  return n;
}

QVector<int> Bewegungskontext::buchbarezeilen() const {
  QVector<int> r;
  const int aktuell = aktuellestier();
  for (int z = 1; z <= tieranzahl(); ++z)
    if (tiermarkiert(z) || z == aktuell) r << z;
  return r;
}

}  // namespace ebrix
