// Day numbers of stored and shown dates, the one reader the reports and statistics count days with.
#include <gtest/gtest.h>

#include "core/tagesnummer.h"

namespace ebrix {
namespace {

// Expected day numbers come from QDate's Julian day, so each case gives only a calendar date and
// tagesnummer must count days exactly as QDate does.
qint64 tag(int j, int m, int t) { return QDate(j, m, t).toJulianDay(); }

// Any text whose parts make no real date reads as 0, and so do year 0, month 13, day 0, 29
// February 2023 and one-digit parts; a time after the date is ignored, 0099 stays year 99 and -001
// gives year -1.
TEST(Tagesnummer, StoredDateWithOrWithoutTimeAndEveryOddText) {
  const struct {
    const char* text;
    qint64 erwartet;
  } faelle[] = {
      {"", 0},
      {"2024-03-15", tag(2024, 3, 15)},
      {"2024-03-15 08:30:00", tag(2024, 3, 15)},
      {"2024-03-15T00:00:00.000", tag(2024, 3, 15)},
      {"2024-02-29", tag(2024, 2, 29)},
      {"2023-02-29", 0},
      {"2024-13-01", 0},
      {"2024-00-10", 0},
      {"2024-03-00", 0},
      {"0000-01-01", 0},
      {"0099-12-31", tag(99, 12, 31)},
      {"2024-3-15", 0},
      {"2024/03/15", 0},
      {"2024-03x15", 0},  // the second dash is checked as the first is
      {"2024-03115", 0},
      {"15.03.2024", 0},
      {"abcd-ef-gh", 0},
      {"2024-0x-15", 0},
      {"2024-+3-15", tag(2024, 3, 15)},  // a part with a sign reads as its number
      {"+999-01-02", tag(999, 1, 2)},
      {"-001-01-02", tag(-1, 1, 2)},
  };
  for (const auto& f : faelle) EXPECT_EQ(tagesnummer(QString::fromLatin1(f.text)), f.erwartet) << f.text;
}

// The expected value is QDate::fromString with dd.MM.yyyy itself, so for each odd text
// anzeigedatum must accept and reject just what Qt does, and anzeigetag must give that day's
// number or 0.
TEST(Tagesnummer, ShownDateReadsAsQDateReadsIt) {
  const char* faelle[] = {"",           "15.03.2024", "31.02.2024",       "29.02.2000",  "29.02.1900",
                          "00.01.2024", "15.00.2024", "15.03.0000",       "15.03.0050",  "1.3.2024",
                          "15.3.2024",  "15.03.24",   "15-03-2024",       " 15.03.2024", "15.03.2024 08:00",
                          "15.03.202x", "99.99.9999", "15.03.+024",       "2024-03-15",  "ab.cd.efgh",
                          "-1.03.2024", "15.03.-024", "15.03.2024\u00a0", "1.03.2024 "};
  for (const char* f : faelle) {
    const QString t = QString::fromUtf8(f);
    const QDate erwartet = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(anzeigedatum(t), erwartet) << f;
    EXPECT_EQ(anzeigetag(t), erwartet.isValid() ? erwartet.toJulianDay() : 0) << f;
  }
  EXPECT_EQ(anzeigetag(u"15.03.2024"), tag(2024, 3, 15));
  EXPECT_EQ(anzeigetag(u""), 0);
}

// ziffernwert reads n characters from position von, so "15.03" from 3 with 2 reads "03" and gives
// 3, and an empty range gives 0; a sign or the Arabic-Indic three is no ASCII digit and gives -1.
TEST(Tagesnummer, DigitValues) {
  const struct {
    const char16_t* text;
    int von, n, wert;
  } faelle[] = {{u"2024", 0, 4, 2024}, {u"20x4", 0, 4, -1}, {u"15.03", 3, 2, 3}, {u"-1", 0, 2, -1}, {u"", 0, 0, 0},
                {u"\u0663", 0, 1, -1}};
  for (const auto& f : faelle) EXPECT_EQ(ziffernwert(f.text, f.von, f.n), f.wert) << f.von;
}

}  // namespace
}  // namespace ebrix
