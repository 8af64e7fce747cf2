// Damage of the program's file met while the program works, said one way (core/schadensmeldung).
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/datenbankschema.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"

using namespace ebrix;

// The farmer's having read that the file could not be checked belongs to one opening of it: a new
// opening has said nothing yet, and damage met then is said plainly, not as found after all.
TEST(Schadensmeldung, EinNeuesOeffnenHatNochNichtsGesagt) {
  test::Testumgebung u;
  ungeprueftGesagtSetzen(true);
  datenbankoeffnen(datenbankpfad);
  EXPECT_FALSE(ungeprueftGesagt());
}
