#pragma once
// Temporary: the shared name check of the core lands soon; until then this stands in for it.
#include "platform/datenbank.h"

namespace ebrix {

// Whether a row other than `ausser` (its rowid, 0 for none) holds wert in feld, case-blind.
inline bool stammwertvorhanden(Datenbank& db, const QString& tabelle, const QString& feld,
                               const QString& wert, qint64 ausser = 0) {
  return db.wert(QStringLiteral("select 1 from \"%1\" where fold(\"%2\") = fold(?) and rowid <> ? limit 1")
                     .arg(tabelle, feld),
                 {wert, ausser})
      .isValid();
}

}  // namespace ebrix
