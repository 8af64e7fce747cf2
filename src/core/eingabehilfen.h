#pragma once
// Helpers every entry window shares, whatever its folder: how a box's text becomes a field's
// value, the reasons box, whole numbers as typed, the tab order, and saving or deleting one row
// by its key.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/datenbank.h"

class QWidget;

namespace ebrix {

// The one rule for a box's text on its way into a text field of width breite: cut to its first
// breite characters, then the blanks at both ends removed (as every entry form of the program
// has done it: a typed leading blank counts toward the width). Only blanks are removed; a box holds
// no tab or line break (einzeiligefelder, platform/anwendung.h). breite 0 or below gives "".
QString eingabekuerzen(const QString& text, int breite);
// The same for a value to store: apostrophes become backquotes (sqltext) before the cut.
QString feldtext(const QString& text, int breite);

// The value for the text field tabelle.feld, cut to the field's width by the schema. A name that
// is no text field of the table throws std::invalid_argument (a slip of the code, caught by the
// first test that saves).
QString feldtext(const QString& text, const QString& tabelle, const QString& feld);

// The width of a text field by the program's schema (feldbreite("Sauen", "Stallnr") is 10); 0 for
// a field that is no text field or no field of the table. Exact names, as the schema spells them.
int feldbreite(const QString& tabelle, const QString& feld);

// A findings box: the lead sentence, an empty line, then each finding on a line of its own.
QString befundtext(const QString& einleitung, const QStringList& befunde);
// befundtext with "Die Eingabe kann nicht übernommen werden, weil...".
QString eingabefehlertext(const QStringList& gruende);

// A count as typed: its leading whole number, 0 when the text starts with none; beyond the range
// of int the nearest end of it.
int zahlganz(const QString& text);

// Sets the tab order of the widgets in the order given.
void tabreihenfolge(const QList<QWidget*>& felder);

// Adds the row (id 0) or changes the row with this ID, through datenbank() or db; returns its ID.
// A row to change that is gone is reported (DatenbankFehler), never taken as saved.
qint64 datensatzspeichern(const QString& tabelle, qint64 id, const Felder& felder);
qint64 datensatzspeichern(Datenbank& db, const QString& tabelle, qint64 id, const Felder& felder);

// Deletes the row with this key (ID, or SQLite's rowid for the key-less pick lists) through
// datenbank(). tabelle must be one of the program's own tables; the key is bound.
void datensatzloeschen(const QString& tabelle, qint64 id);

}  // namespace ebrix
