#pragma once
// What the four master-data list windows and their entry windows share, without any widget: the
// print-column ticks and exact single-precision values. The generic entry helpers are in
// core/eingabehilfen.h.

#include <QString>
#include <QStringList>
#include <QVector>

#include "core/eingabehilfen.h"  // the generic helpers that used to live here
#include "platform/datenbank.h"
#include "platform/zahltext.h"  // einfachwert

namespace ebrix {

// Ticks of the print-column boxes from a settings text: box i is ticked when character i+1 is
// "1"; missing characters leave their box unticked.
QVector<bool> haekchenlesen(const QString& text, int anzahl);
// The boxes back as one character "0" or "1" each.
QString haekchenschreiben(const QVector<bool>& haken);
// When no box is ticked all become ticked (printing without a choice prints every column).
void haekchenergaenzen(QVector<bool>& haken);

}  // namespace ebrix
