#pragma once
// The data sheet of one animal: its register fields, then every event it has in seven event tables,
// as fixed-column plain text for a fixed-pitch font. The main window shows it beside its list and
// prints it through the text output window.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/datenbank.h"

namespace ebrix {

class Gitter;

// The text of the list row's cell with this column key (the main list's field names).
using Zellenleser = std::function<QString(const QString& spalte)>;

// The lines of the sheet (without line ends): the register block from the row's cells, the event
// sections read from db for the animal whose key is the cell "ID", newest first.
QStringList tierdatenzeilen(Datenbank& db, const Zellenleser& zelle);

// The sheet as one text, every line ended by CR LF.
QString tierdatentext(const QStringList& zeilen);

// The sheet of the animal in the list row, through the program's database. aktuellezeile is the
// list's current row (from 1, 0 for none): without one the user is told to pick an animal and the
// result is a null QString (the panel keeps what it shows).
QString tierdatenliste(int aktuellezeile, const Zellenleser& zelle);
// The same for the current row of the main list datali (cells by its column keys).
QString tierdatenliste(const Gitter& datali);

}  // namespace ebrix
