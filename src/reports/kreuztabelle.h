#pragma once
// The crosstab builder of the group evaluations: rows grouped by one value, one column per value
// of a pivot value. Built from rows already summed per (group, pivot) pair, so the database does
// the heavy counting and this only lays the table out.
//
// Shape: the group column, then the further columns (their per-group totals), then one column per
// pivot value in ascending order, a Null pivot value as the first of them captioned "<>". One row
// per group value in ascending order, a Null group as a row of its own (first). A cell without
// joined rows stays empty.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/liste.h"

namespace ebrix {

class Datenbank;

// At most this many pivot columns; the rest are cut off with a message.
inline constexpr int kHoechstePivotspalten = 250;

// One (group, pivot) pair with its cell value and its share of each further column. Count and
// sum are the only aggregates used, so the further columns of a group are the sums of its parts.
struct Kreuzteil {
  QVariant gruppe;
  QVariant pivot;
  QVariant zelle;             // Null: no value (an empty cell unless another part fills it)
  QVector<QVariant> weitere;  // one per further column
};

struct Kreuztabelle {
  Liste liste;
  QString hinweis;  // a German message when pivot columns were cut off, else ""
};

// Lays the parts out. gruppentitel: the caption of the group column; weiteretitel: the captions
// of the further columns; hoechstspalten: the most pivot columns shown.
Kreuztabelle kreuztabellebauen(const QString& gruppentitel, const QStringList& weiteretitel,
                               const QVector<Kreuzteil>& teile, int hoechstspalten = kHoechstePivotspalten);

// Runs sql (bound werte) whose result columns are group, pivot, cell value and then one column per
// further caption, already grouped by group and pivot, and lays it out.
Kreuztabelle kreuztabelleabfragen(Datenbank& db, const QString& sql, const QVariantList& werte,
                                  const QString& gruppentitel, const QStringList& weiteretitel,
                                  int hoechstspalten = kHoechstePivotspalten);

// Ascending order of database values: Null first, then numbers by value, then texts case-blind.
bool wertvor(const QVariant& a, const QVariant& b);
// A database value as a cell text: "" for Null, whole numbers as digits, other numbers with a
// decimal comma.
QString zellenwert(const QVariant& v);

}  // namespace ebrix
