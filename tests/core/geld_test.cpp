// Money in fixed point: typed amounts read exactly, formatted and computed with one rounding, half
// away from zero, where single precision loses cents.
#include <gtest/gtest.h>

#include <limits>

#include "core/geld.h"

namespace ebrix {
namespace {

// Fields of one case: the typed text, the ten-thousandths it must read as, and its two-decimal
// form. For example, "12,5" reads as 125000 and formats as "12,50".
struct Betragsfall {
  const char* text;
  qint64 zehntausendstel;
  const char* format;
};
// Names a failing case by its typed text, so the report shows the input.
void PrintTo(const Betragsfall& f, std::ostream* os) { *os << f.text; }

class Betraege : public ::testing::TestWithParam<Betragsfall> {};

// Each text is checked four ways: reading, formatting what was read, formatting the text directly,
// and the double value. Reading is expected to keep only a leading number, so "12abc" gives 12. It
// also rounds at the fifth decimal, so "0,00004" gives 0 and "0,00005" gives 1.
TEST_P(Betraege, ReadExactlyAndFormatHalfAwayFromZero) {
  const auto& f = GetParam();
  EXPECT_EQ(zehntausendstel(f.text), f.zehntausendstel);
  EXPECT_EQ(zehntausendstelformat(zehntausendstel(f.text)), f.format);
  EXPECT_EQ(geldformat(f.text), f.format);
  EXPECT_EQ(geldwert(f.text), zehntausendstelwert(f.zehntausendstel));
}

// "0,005" is 50 ten-thousandths and becomes "0,01" because halves go away from zero; "-0,005"
// mirrors it to "-0,01". "99999999999" is held at 100000000000000, which is 10000000000,00.
INSTANTIATE_TEST_SUITE_P(Fixpunkt, Betraege,
                         ::testing::Values(Betragsfall{"12,5", 125000, "12,50"}, Betragsfall{"", 0, "0,00"},
                                           Betragsfall{"abc", 0, "0,00"}, Betragsfall{"0,005", 50, "0,01"},
                                           Betragsfall{"-0,005", -50, "-0,01"}, Betragsfall{"0,00004", 0, "0,00"},
                                           Betragsfall{"0,00005", 1, "0,00"}, Betragsfall{"1.5", 15000, "1,50"},
                                           Betragsfall{"12abc", 120000, "12,00"},
                                           Betragsfall{"123456,78", 1234567800, "123456,78"},
                                           Betragsfall{"16777217,01", 167772170100, "16777217,01"},
                                           Betragsfall{" -3,1 ", -31000, "-3,10"},
                                           Betragsfall{"99999999999", 100000000000000LL, "10000000000,00"}),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

// The second argument is the number of decimals. At 0 decimals, 15000 (1,5) becomes "2" and -15000
// becomes "-2", each half going away from zero.
TEST(Geld, FormatWithEveryNumberOfDecimals) {
  EXPECT_EQ(zehntausendstelformat(12345, 0), "1");
  EXPECT_EQ(zehntausendstelformat(15000, 0), "2");
  EXPECT_EQ(zehntausendstelformat(-15000, 0), "-2");
  EXPECT_EQ(zehntausendstelformat(12345, 1), "1,2");
  EXPECT_EQ(zehntausendstelformat(12345, 3), "1,235");
  EXPECT_EQ(zehntausendstelformat(12345, 4), "1,2345");
  EXPECT_EQ(zehntausendstelformat(-49, 2), "0,00");  // no "-0,00"
  // 1234567800 divided by 10000 gives 123456.78.
  EXPECT_EQ(zehntausendstelwert(1234567800), 123456.78);
}

// A case computes wert times mal divided by durch, rounded to stellen decimals. Every amount and
// the result are in ten-thousandths.
struct Anteilfall {
  const char* name;
  qint64 wert, mal, durch;
  int stellen;
  qint64 ergebnis;
};
void PrintTo(const Anteilfall& f, std::ostream* os) { *os << f.name; }
class Anteile : public ::testing::TestWithParam<Anteilfall> {};

// HalfCentUp traced: 11500 / 2 is 5750 (0,575), and at the cent the half goes up to 5800 (0,58). A
// divisor of zero is expected to give 0.
TEST_P(Anteile, RoundOnceHalfAwayFromZero) {
  const auto& f = GetParam();
  EXPECT_EQ(zehntausendstelanteil(f.wert, f.mal, f.durch, f.stellen), f.ergebnis);
}

INSTANTIATE_TEST_SUITE_P(
    Fixpunkt, Anteile,
    ::testing::Values(
        Anteilfall{"PriceTimesThree", zehntausendstel("123456,78"), 3, 1, 2, zehntausendstel("370370,34")},
        Anteilfall{"MillionTimesThree", zehntausendstel("1234567,89"), 3, 1, 2, zehntausendstel("3703703,67")},
        Anteilfall{"ThirdToTheCent", zehntausendstel("100"), 1, 3, 2, zehntausendstel("33,33")},
        Anteilfall{"TwoThirdsUp", zehntausendstel("200"), 1, 3, 2, zehntausendstel("66,67")},
        Anteilfall{"HalfCentUp", zehntausendstel("1,15"), 1, 2, 2, zehntausendstel("0,58")},
        Anteilfall{"HalfCentDownBelowZero", zehntausendstel("-1,15"), 1, 2, 2, zehntausendstel("-0,58")},
        Anteilfall{"NegativeDivisor", zehntausendstel("1,15"), 1, -2, 2, zehntausendstel("-0,58")},
        // One rounding only: 0,0049 / 1 is 0,00 at the cent, not 0,005 and then 0,01.
        Anteilfall{"NoDoubleRounding", 49, 1, 1, 2, 0},
        // A dose scaled by amounts in ten-thousandths: 1,50 for 2,00 ml gives 2,25 for 3,00 ml.
        Anteilfall{"DoseScaled", zehntausendstel("1,50"), zehntausendstel("3"), zehntausendstel("2"), 2,
                   zehntausendstel("2,25")},
        Anteilfall{"FourDecimals", zehntausendstel("1"), 1, 3, 4, 3333},
        Anteilfall{"DivideByZero", zehntausendstel("5"), 1, 0, 2, 0},
        // The product of two large amounts does not overflow; the result is held at the bound.
        Anteilfall{"LargeProduct", zehntausendstel("9999999999"), zehntausendstel("9999999999"),
                   zehntausendstel("9999999999"), 2, zehntausendstel("9999999999")},
        Anteilfall{"HeldAtBound", zehntausendstel("9999999999"), 1000, 1, 2, 100000000000000LL}),
    [](const ::testing::TestParamInfo<Anteilfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
