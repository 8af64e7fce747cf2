// Where the field list of a query a list is bound to begins, read by hand.
#include <gtest/gtest.h>

#include <QString>

#include "platform/abfragetext.h"

namespace ebrix {
namespace {

// A plain select in any spelling gives the position of its first field (counted by hand), anything
// else -1; "distinct" counts only as a word of its own, not as the start of a field name.
TEST(Abfragetext, TheFieldListOfAPlainSelectAndNothingElse) {
  const struct {
    const char* sql;
    qsizetype anfang;
  } faelle[] = {
      {"select Anzahl from Waren", 7},
      {"SELECT Anzahl FROM Waren", 7},
      {" \n\tSelect\tAnzahl from Waren", 10},
      {"select   * from Waren", 9},
      {"select distinctiv from Waren", 7},
      {"select distinct_nr from Waren", 7},
      {"select Distinct2 from Waren", 7},
      {"select distinct Anzahl from Waren", -1},
      {"select DISTINCT\nAnzahl from Waren", -1},
      {"select distinct", -1},
      {"select*from Waren", -1},
      {"selected from Waren", -1},
      {"select", -1},
      {"sel", -1},
      {"with w as (select 1) select Anzahl from Waren", -1},
      {"  ", -1},
      {"", -1},
  };
  for (const auto& f : faelle) EXPECT_EQ(feldlisteAnfang(QString::fromLatin1(f.sql)), f.anfang) << f.sql;
}

}  // namespace
}  // namespace ebrix
