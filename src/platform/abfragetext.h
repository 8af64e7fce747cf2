#pragma once
// The text of a query read by hand, for the list that binds to a table (platform/gitter.h).

#include <QString>

namespace ebrix {

// Where the field list of a plain "select" (no "distinct") begins, -1 for any other query. Read by
// hand: a pattern engine that finds no memory answers "no match", and the list would call a sound
// query one it cannot bind.
qsizetype feldlisteAnfang(const QString& sql);

}  // namespace ebrix
