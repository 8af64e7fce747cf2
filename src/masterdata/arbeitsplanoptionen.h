#pragma once
// The work-plan definitions of Arbeitsplanoptionen: date names, checks and saving of one row.

#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

namespace ebrix {

// The seven date names of the five pick lists, the empty text (no date) first.
const QStringList& arbeitsplandatumsnamen();
// The entry to select for a stored cell: the one with exactly this text, else the empty entry
// (0), so a stray value is never replaced by the previous row's choice.
int arbeitsplandatumsindex(const QString& zelle);

// Bounds of the two day boxes.
inline constexpr int tagemin = 1;
inline constexpr int tagemax = 999;

// Leaving rule of the day boxes: a value below 1 becomes "1".
QString tageverlassen(const QString& text);

// The values of the entry window; the pick lists as their shown text.
struct Arbeitsplaneingabe {
  QString arbeitsart;     // t
  QString tagevon;        // tz(0)
  QString tagebis;        // tz(1)
  QString bezugstermin;   // kom(0)
  QString aktivgross;     // kom(1)
  QString aktivklein;     // kom(2)
  QString erledigtgross;  // kom(3)
  QString erledigtklein;  // kom(4)
};

QStringList arbeitsplanpruefen(const Arbeitsplaneingabe& e, qint64 eigeneid);
qint64 arbeitsplanspeichern(const Arbeitsplaneingabe& e, qint64 id);

}  // namespace ebrix
