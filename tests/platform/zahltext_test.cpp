// The shortest decimal of a number, which list cells, rounding and stored singles are all built on.
#include <gtest/gtest.h>

#include <limits>

#include "platform/zahltext.h"

namespace ebrix {
namespace {

// Text without exponent even for 1e20 and 1e-7, and negative zero keeps its sign.
TEST(Kuerzestertext, DoublesAndSinglesWithoutExponent) {
  const struct {
    double d;
    const char* text;
  } doppelt[] = {{0.0, "0"},        {-0.0, "-0"},   {1.5, "1.5"},          {1.005, "1.005"},     {-12.345, "-12.345"},
                 {0.0012, "0.0012"}, {1e20, "100000000000000000000"}, {1e-7, "0.0000001"}, {0.1 + 0.2, "0.30000000000000004"}};
  for (const auto& f : doppelt) EXPECT_EQ(kuerzestertext(f.d), QString::fromLatin1(f.text)) << f.text;
  const struct {
    float f;
    const char* text;
  } einfach[] = {{1.31f, "1.31"}, {1.1f, "1.1"}, {-0.5f, "-0.5"}, {16777217.0f, "16777216"}, {1.147e9f, "1147000064"}};
  // A single gets its own shortest text: 16777217 has no float and comes back as 16777216.
  for (const auto& f : einfach) EXPECT_EQ(kuerzestertext(f.f), QString::fromLatin1(f.text)) << f.text;
}

TEST(Einfachwert, SingleAsTheDecimalItStandsFor) {
  const struct {
    float f;
    double d;
  } faelle[] = {{1.1f, 1.1}, {1.31f, 1.31}, {0.0f, 0.0}, {-2.75f, -2.75}, {1.147e9f, 1.147e9}, {1e-20f, 1e-20},
                {std::numeric_limits<float>::infinity(), 0.0}, {std::numeric_limits<float>::quiet_NaN(), 0.0}};
  // A single is read as its shortest decimal, so 1.1f gives exactly the double 1.1; infinity and
  // NaN give 0.
  for (const auto& f : faelle) EXPECT_EQ(einfachwert(f.f), f.d) << f.d;
}

// Rounding on the digits of the shortest decimal, half away from zero, with either separator.
TEST(Dezimaltext, RoundsTheShortestDecimalHalfAwayFromZero) {
  const struct {
    double wert;
    int stellen;
    char trenner;
    const char* text;
  } faelle[] = {{1.005, 2, ',', "1,01"},     {-1.005, 2, ',', "-1,01"}, {2.5, 0, ',', "3"},       {-0.001, 2, ',', "0,00"},
                {9.995, 2, '.', "10.00"},    {12.5, 2, '.', "12.50"},   {0.0, 2, ',', "0,00"},     {-0.0, 1, ',', "0,0"},
                {3 * 32.45, 2, ',', "97,35"}, {1e15, 1, ',', "1000000000000000,0"},
                {std::numeric_limits<double>::quiet_NaN(), 2, ',', "0,00"}};
  // 1.005 is stored a little below itself in binary, but its shortest text rounds up to 1,01; a
  // result that rounds to zero drops its minus sign.
  for (const auto& f : faelle) EXPECT_EQ(dezimaltext(f.wert, f.stellen, f.trenner), QString::fromLatin1(f.text)) << f.text;
  // The text form accepts a plus sign, no digit before the separator and leading zeros, and a
  // carry runs through every nine.
  EXPECT_EQ(dezimalrunden("+.5", 0, ','), "1");
  EXPECT_EQ(dezimalrunden("0099.9951", 2, ','), "100,00");
}

}  // namespace
}  // namespace ebrix
