/*
 * Names the eight event tables and their plural labels in two function-local static arrays built
 * on first use; index i means the same table in both, and it is the table number that the queries
 * and jobs use.
 */
#include "reports/buchungstabellen.h"

namespace ebrix {

const std::array<QString, kBuchungstabellen>& buchungstabellen() {
  static const std::array<QString, kBuchungstabellen> t{
      QStringLiteral("Belegung"), QStringLiteral("Ferkelung"), QStringLiteral("Absetzung"),
      QStringLiteral("Trächtigkeit"), QStringLiteral("Verluste"), QStringLiteral("Verschiebung"),
      QStringLiteral("Behandlung"), QStringLiteral("Ferkelverkauf")};
  return t;
}

const std::array<QString, kBuchungstabellen>& buchungstabellentitel() {
  static const std::array<QString, kBuchungstabellen> t{
      QStringLiteral("Belegungen"), QStringLiteral("Ferkelungen"), QStringLiteral("Absetzungen"),
      QStringLiteral("Trächtigkeiten"), QStringLiteral("Verluste"), QStringLiteral("Verschiebungen"),
      QStringLiteral("Behandlungen"), QStringLiteral("Ferkelverkäufe")};
  return t;
}

}  // namespace ebrix
