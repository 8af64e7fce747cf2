#pragma once
// The keys and the close button of a whole form. The help button (hilfeknopf) is in core/hilfe.h:
// the help window uses the form keys.

#include <functional>

class QAbstractButton;
class QDialog;
class QWidget;

namespace ebrix {

// Close button: runs vorher (storing the window's options), then closes the window (a dialog
// is rejected). Nothing is written to the database. In a dialog it is also the form's Esc
// (formulartasten).
void schliessenknopf(QAbstractButton* knopf, QWidget* fenster, std::function<void()> vorher = {});

// The keys of a whole form: Enter on a focused push or tool button presses it, as the space bar
// does (also for buttons added later); Esc from any control closes the form as abbrechen does
// (a click on it), or rejects the dialog when there is none. Calling it again changes abbrechen.
void formulartasten(QDialog* fenster, QAbstractButton* abbrechen = nullptr);

}  // namespace ebrix
