#pragma once
// The finding of a page check (platform/pruefung.h), on its own: the database layer returns it from
// seitenpruefen without bringing the check's machinery to its users.

#include <QString>

namespace ebrix {

// What the engine's page check (PRAGMA quick_check, integrity_check) found, by the rule of damage
// (schadenscode, platform/fehlercode.h). The engine answers a page it could not read with a finding ("Page
// 5: unable to get the page. error code=7"), not with a failure: when that code is no damage (memory ran
// out, the file was held) the file could not be checked, and nothing is known against it. Of several findings any damage counts;
// only when every finding is such a code was the file not checked.
struct Pruefbefund {
  enum class Art { Gesund, Beschaedigt, Ungeprueft };
  Art art = Art::Gesund;
  int sqlitecode = 0;  // Ungeprueft: the code that stopped the check
  QString text;        // Beschaedigt: the findings; Ungeprueft: the German reason
};

}  // namespace ebrix
