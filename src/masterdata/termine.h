#pragma once
// The appointments of Termine: repeat intervals, checks and saving of one row.

#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

namespace ebrix {

// The seven repeat intervals in list order, "Einmalig" first.
const QStringList& terminwiederholungen();
// The entry to select for a stored cell: equal text, else the first entry.
int terminwiederholungsindex(const QString& zelle);

struct Termineingabe {
  QString terminart;     // t
  QString datum;         // tdat, "dd.mm.yyyy"
  QString wiederholung;  // kom(0)
};

// An appointment is the same as another when kind (ignoring case), date and interval agree.
QStringList terminpruefen(const Termineingabe& e, qint64 eigeneid);
qint64 terminspeichern(const Termineingabe& e, qint64 id);

}  // namespace ebrix
