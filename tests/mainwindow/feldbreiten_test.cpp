// The entry boxes' widths are the widths of their fields in the schema.
#include <gtest/gtest.h>

#include "core/eingabehilfen.h"
#include "mainwindow/tiereingabe.h"

using namespace ebrix;

TEST(Feldbreiten, BoxesAsWideAsTheirFields) {
  // Each pair names a field of the "Sauen" table and the width constant for its entry box.
  // Zugangsgrund and Abgangsgrund share one constant, and so do Lieferant and Abnehmer, so each
  // such pair must have equal widths.
  const std::tuple<const char*, int> sauen[] = {{"Nummer", tierbreite::nummer},
                                                {"Gruppe", tierbreite::gruppe},
                                                {"Stallnr", tierbreite::stallnr},
                                                {"Ohrmarke", tierbreite::ohrmarke},
                                                {"Tätowierung", tierbreite::taetowierung},
                                                {"Rasse", tierbreite::rasse},
                                                {"Infos", tierbreite::infos},
                                                {"Zugangsgrund", tierbreite::grund},
                                                {"Abgangsgrund", tierbreite::grund},
                                                {"Lieferant", tierbreite::kunde},
                                                {"Abnehmer", tierbreite::kunde}};
  // The field name is streamed into the failure message, so a mismatch reports which field's width
  // differs, not just the two numbers.
  for (const auto& [feld, breite] : sauen) EXPECT_EQ(feldbreite("Sauen", feld), breite) << feld;
}
