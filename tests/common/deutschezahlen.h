#pragma once
// The farmer's desktop for one test: the C library's locale is German (decimal comma) while the
// test runs, whatever locale the test program started in, and the old one comes back after it. A
// reading or writing of a number that follows the C library's locale fails such a test in any run.
//
// The locale de_DE.UTF-8 must be installed (scripts/install-deps.sh generates it); where it is
// missing the test fails, unless EBRIX_OHNE_DEUTSCHE_SPRACHUMGEBUNG is set: then it is skipped.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <clocale>
#include <string>

namespace ebrix::test {

template <class Basis = ::testing::Test>
class MitDeutschenZahlen : public Basis {
 protected:
  void SetUp() override {
    Basis::SetUp();
    const char* alt = std::setlocale(LC_ALL, nullptr);
    alt_ = alt ? alt : "C";
    gesetzt_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!gesetzt_) {
      if (qEnvironmentVariableIsSet("EBRIX_OHNE_DEUTSCHE_SPRACHUMGEBUNG"))
        GTEST_SKIP() << "de_DE.UTF-8 fehlt; übersprungen, weil EBRIX_OHNE_DEUTSCHE_SPRACHUMGEBUNG gesetzt ist";
      FAIL() << "Die Sprachumgebung de_DE.UTF-8 fehlt (scripts/install-deps.sh erzeugt sie); "
                "EBRIX_OHNE_DEUTSCHE_SPRACHUMGEBUNG=1 überspringt diese Tests.";
    }
    // The point of the test: the C library now writes and reads a decimal comma.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override {
    if (gesetzt_) std::setlocale(LC_ALL, alt_.c_str());
    Basis::TearDown();
  }

 private:
  std::string alt_;
  bool gesetzt_ = false;
};

}  // namespace ebrix::test
