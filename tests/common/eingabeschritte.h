#pragma once
// The farmer's steps on a form, in the one notation of every test that works a form as he does:
// the hand-written rows (tests/sales, tests/movements, tests/mainwindow) and the seeded sequences
// (tests/common/eingabefolgen.h), whose printed sequences paste into a row as they are. The form
// is shown and active. A row is steps separated by blanks:
//   "Tab", "S-Tab", "Enter"   the key (Shift+Tab), to the control that has the focus
//   "^A", "Bksp", "Entf"      Ctrl+A, Backspace, Delete, to the control that has the focus
//   "="                       the text the focused box shows, typed (after "^A": typed over itself)
//   "@name"                   a mouse click into the control of that name (a pick box: into its line)
//   "Hoch0", "Runter1"        a mouse click on the up or down arrow of UpDown0, UpDown1
//   "OK", "OK+N"              a mouse click on "&OK" (ok0), "OK + &Nächster" (ok2)
//   "Alt+O", "Alt+N", ...     the button with that access key, by the key; the click the button
//                             gives when its short press animation ends is let run at once
//   "Zurueck:name"            Shift+Tab until the control of that name has the focus
//   "#3,4"                    exactly rows 3 and 4 of the piglet grid (gridli) marked, then the
//                             grid's click as the mouse gives it
//   "#L"                      the piglet choice "löschen" set (optiverkauf1), without a click
//   anything else             typed into the control that has the focus (a text has no blank)
// A step with nothing to act on is not done: a key while no control of the form has the focus, a
// control, arrow or button missing, hidden or disabled, an access key no button answers.
//
//   test::schritteMachen(f, "Tab 7 Tab Alt+O");  // a step not done fails the test there

#include <QString>
#include <QStringList>

class QWidget;

namespace ebrix::test {

// What a step does.
enum class Schrittart {
  Weiter,         // Tab, S-Tab, Enter: the focus moves on
  Tippen,         // ^A, Bksp, Entf, "=" or a text: the focused box is edited
  Klick,          // @name
  Pfeil,          // Hoch0, Runter1
  Knopf,          // OK, OK+N
  Zugriffstaste,  // Alt+O
  Zurueck,        // Zurueck:name
  Ferkel          // #3,4, #L
};
Schrittart schrittart(const QString& schritt);

// The arrows an arrow step clicks ("UpDown1" for "Runter1"); "" for any other step.
QString pfeilname(const QString& schritt);

// The steps of a row, in order.
QStringList schritteLesen(const QString& zeile);

// Does one step on form fenster; false when it was not done (nothing to act on).
bool schrittAusfuehren(QWidget& fenster, const QString& schritt);

// Does the steps of a row on form fenster; the first step not done fails the test and ends the row.
void schritteMachen(QWidget& fenster, const QString& zeile);

}  // namespace ebrix::test
