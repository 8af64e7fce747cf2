// The generic entry helpers: the one cut-and-trim rule, widths from the schema.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/eingabehilfen.h"

namespace ebrix {
namespace {

// Cut to the width first, then blanks trimmed at both ends: a leading blank counts toward the
// width, and no result ends or starts with a blank.
TEST(Eingabekuerzen, CutThenTrim) {
  struct Fall {
    const char* text;
    int breite;
    const char* ergebnis;
  } faelle[] = {
      {"Stall 7", 10, "Stall 7"},
      {"  Stall 7  ", 10, "Stall 7"},
      {"Abteil Nord 12", 10, "Abteil Nor"},
      {"Abteil  Nord", 7, "Abteil"},     // the cut leaves a blank at the end: trimmed
      {"   Abteil Nord", 10, "Abteil"},  // leading blanks count toward the width
      {"\tTab\t", 10, "\tTab\t"},        // only blanks are trimmed
      {"O'Brien", 10, "O'Brien"},        // apostrophes stay (feldtext changes them)
      {"irgendwas", 0, ""},
      {"", 5, ""},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(eingabekuerzen(QString::fromUtf8(f.text), f.breite).toStdString(), f.ergebnis) << f.text;
  EXPECT_EQ(feldtext(QStringLiteral(" O'Brien und noch viel mehr Text"), 20), QStringLiteral("O`Brien und noch vi"));
}

TEST(Feldbreite, FromTheSchema) {
  EXPECT_EQ(feldbreite("Sauen", "Stallnr"), 10);
  EXPECT_EQ(feldbreite("Sauen", "Nummer"), 15);
  EXPECT_EQ(feldbreite("Sauen", "Tätowierung"), 20);
  EXPECT_EQ(feldbreite("Behandlung", "Einheit"), 2);
  EXPECT_EQ(feldbreite("Verschiebung", "Zu_Saunr"), 15);
  EXPECT_EQ(feldbreite("Sauen", "Infos"), 100);
  EXPECT_EQ(feldbreite("Sauen", "Geburtsdatum"), 0);  // no text field
  EXPECT_EQ(feldbreite("Sauen", "GibtEsNicht"), 0);
  EXPECT_EQ(feldbreite("GibtEsNicht", "Nummer"), 0);

  EXPECT_EQ(feldtext(QStringLiteral("  Mittelgang 12 links"), "Sauen", "Stallnr"), QStringLiteral("Mittelga"));
  EXPECT_THROW(feldtext(QStringLiteral("x"), "Sauen", "Geburtsdatum"), std::invalid_argument);
  EXPECT_THROW(feldtext(QStringLiteral("x"), "Sauen", "Stallnummer"), std::invalid_argument);
}

}  // namespace
}  // namespace ebrix
