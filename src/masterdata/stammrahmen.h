#pragma once
// What the four master-data list windows and their entry windows share, without any widget:
// the reasons box text, the print-column ticks, number reading, deleting one row by its key.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/datenbank.h"

namespace ebrix {

// "Die Eingabe kann nicht übernommen werden, weil...", an empty line, then each reason on a line.
QString eingabefehlertext(const QStringList& gruende);

// Ticks of the print-column boxes from a settings text: box i is ticked when character i+1 is
// "1"; missing characters leave their box unticked.
QVector<bool> haekchenlesen(const QString& text, int anzahl);
// The boxes back as one character "0" or "1" each.
QString haekchenschreiben(const QVector<bool>& haken);
// When no box is ticked all become ticked (printing without a choice prints every column).
void haekchenergaenzen(QVector<bool>& haken);

// A count as typed: its leading whole number, 0 when the text starts with none.
int zahlganz(const QString& text);
// A single-precision value as the decimal it stands for (1.1f -> 1.1, not 1.10000002).
double einfachwert(float wert);

// Adds the row (id 0) or changes the row with this ID; returns its ID. A row to change that is
// gone is reported (DatenbankFehler), never taken as saved.
qint64 datensatzspeichern(const QString& tabelle, qint64 id, const Felder& felder);

// Deletes the row with this key (ID, or SQLite's rowid for the key-less pick lists).
// tabelle must be one of the program's own tables; the key is bound.
void datensatzloeschen(const QString& tabelle, qint64 id);

}  // namespace ebrix
