// The pen box of the herd bookings is as wide as the pen field.
#include <gtest/gtest.h>

#include "core/eingabehilfen.h"
#include "sales/herdenbuchung.h"

using namespace ebrix;

TEST(Feldbreiten, PenBoxAsWideAsThePenField) { EXPECT_EQ(feldbreite("Sauen", "Stallnr"), stallbreite); }
