#pragma once
// Numbers the program writes into a number box, the formatting on leaving it included. A box's
// maximum length limits what is typed; a computed, formatted or stored value is never cut by it
// (QLineEdit would cut "299999,97" to "299999,9" and the next save would store that): the box
// widens to hold the value and narrows back for shorter ones when it is entered again.

#include <QString>

class QLineEdit;
class QWidget;

namespace ebrix {

// Shows text in feld (only when it differs), whatever the length typing is limited to.
void zahlanzeigen(QLineEdit* feld, const QString& text);

// The width a box needs to show `zeichen` digits whole, in its own font: counts 4 ("-99", "999"),
// amounts 12 (999 piglets at 99999,99 are 99899990,01), dates 11.
int zeichenbreite(const QWidget* feld, int zeichen);

}  // namespace ebrix
