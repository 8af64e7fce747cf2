#pragma once
// The medicines of Medikamente: checks and saving of one row as the entry window types it.

#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

namespace ebrix {

// The values of the entry window, as the boxes hold them.
struct Medikamenteingabe {
  QString medikament;         // t
  QString menge;              // tz(0), "0,00"
  QString einheit;            // the chosen unit ("" for the empty entry)
  QString wartezeit;          // tz(1), whole days
  QString kosten;             // tz(2), "0,00"
  QString behandlungsart;     // kom(1)
  QString verabreichungsart;  // kom(2)
};

// The fixed unit list of the entry window, the empty entry first.
const QStringList& medikamenteinheiten();

// Lowest and highest withdrawal days the entry window offers.
inline constexpr int wartezeitmin = 0;
inline constexpr int wartezeitmax = 99;

// Every stored value of a field (Behandlungsart, Verabreichungsart) once, as its pick list.
QStringList medikamentauswahl(const QString& feld);

// The reasons against saving, in the order of the entry window (empty: may be saved).
// eigeneid: the ID of the row being changed, 0 for a new medicine.
QStringList medikamentpruefen(const Medikamenteingabe& e, qint64 eigeneid);

// Writes the row (id 0: a new one) and returns its ID. Throws DatenbankFehler, also when the
// row to change is gone.
qint64 medikamentspeichern(const Medikamenteingabe& e, qint64 id);

}  // namespace ebrix
