#pragma once
// The stock groups of Bestandsoptionen: the fixed choices with their stored codes, the checks
// and saving of one row as the entry window types it.

#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

namespace ebrix {

// The fixed entries of the four pick lists, in list order.
const QStringList& bestandzeiteinheiten();  // "Tage", "Wochen", "Monate", "Jahre"   -> stored as is
const QStringList& bestandgeschlechter();   // "Weiblich", "Männlich", "Egal"        -> "W", "M", "E"
const QStringList& bestandbelegt();         // "Nein", "Ja"                          -> "N", "J"
const QStringList& bestandtierarten();      // "Alle", "Sau", "Eber", "Mast", "Ferkel" -> stored as is

// Stored code of a chosen entry: its first letter ("" for no choice).
QString bestandcode(const QString& eintrag);
// The entry to show for a stored cell, as the entry window picks it; -1 when none matches.
int bestandzeitindex(const QString& zelle);        // equal text
int bestandgeschlechtindex(const QString& zelle);  // equal first letter
int bestandtierartindex(const QString& zelle);     // equal text
int bestandbelegtindex(const QString& zelle);      // "Ja" for "J", else "Nein"

// Bounds of the age and farrowing boxes.
inline constexpr int altermin = 0;
inline constexpr int alterbismin = 1;
inline constexpr int altermax = 99;

// The values of the entry window; the pick lists as their chosen text ("" for no choice).
struct Bestandeingabe {
  QString tiergruppe;        // t
  QString altervon;          // tz(0)
  QString alterbis;          // tz(1)
  QString zeit;              // kom(0)
  QString geschlecht;        // kom(1)
  QString wert;              // tz(2)
  QString mindestferkelung;  // tz(3)
  QString belegt;            // kom(2)
  QString tierart;           // kom(3)
};

// Leaving rule of "Alter bis": a value below 1 becomes "1".
QString alterbisverlassen(const QString& text);

QStringList bestandpruefen(const Bestandeingabe& e, qint64 eigeneid);
qint64 bestandspeichern(const Bestandeingabe& e, qint64 id);

}  // namespace ebrix
