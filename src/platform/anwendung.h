#pragma once
// The program's QApplication. A failure that a window's handler did not catch itself (a database
// error while a button runs, say) is told to the user in German instead of ending the program:
// nothing the user typed elsewhere is lost, and the window stays usable.

#include <QApplication>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

namespace ebrix {

class DatenbankFehler;

// Runs one event's handling; a DatenbankFehler or other exception escaping it is shown as a
// message (dialoge()) and the event counts as not handled. Returns the handler's result. A
// DatenbankFehler goes first to the program's rule for its database (datenbankfehlerregelSetzen).
bool ausnahmeabfangen(const std::function<bool()>& behandlung);
// The program's rule for a database failure that reached ausnahmeabfangen past every window: true
// when the rule told it (the damage of the program's own file, said with its advice and every write
// held); false leaves it to be told in its own words. This floor knows neither the file nor the advice.
void datenbankfehlerregelSetzen(std::function<bool(const DatenbankFehler&)> regel);
// A database failure met by a control of this floor (a grid's cell saved, its row deleted), told: by the
// program's rule, else in its own words as a warning.
void datenbankfehlerSagen(const DatenbankFehler& f);

// From here on every label of the application that was not set to a text format of its own shows
// its text as plain text: data in a label (an ear tag, a file name, a return file's number) never
// turns into a picture or vanishes as markup. Labels that want markup set Qt::RichText themselves.
void klartextlabels(QApplication& app);

// The text a one-line box shows for text: every control character below U+0020, the line and
// paragraph separators and the object replacement character become one blank each, as Qt's line
// edit draws them; a TAB, which it draws as a blank gap, becomes one blank too.
QString einzeilig(const QString& text);

// From here on every one-line box of the application (a line edit, the edit line of a combo box,
// a grid's cell editor) holds what it shows: a pasted or set text passes through einzeilig, so a
// line break or a TAB never reaches a stored value. Boxes with a validator of their own (the
// number boxes of spin boxes) keep it; they take no such characters anyway.
void einzeiligefelder(QApplication& app);

// From here on every pick box of the application (a combo box, a spin box) changes only when the
// user types into it or picks an entry: an editable box completes nothing from its list and keeps
// the letters' case as typed (it has no completer), and the mouse wheel over a box without the
// focus neither gives it the focus nor steps it; the turn goes on to the form (which may scroll).
// The drop-down list still picks, and the wheel still steps the box that has the focus.
void auswahlNurVonHand(QApplication& app);

// Whether the program is started without a display to show its windows on: the platform is left
// to Qt (no QT_QPA_PLATFORM, no -platform among the arguments) and the environment names neither an
// X display (DISPLAY) nor a Wayland one (WAYLAND_DISPLAY). Qt would then end the program with an
// English abort; a platform the user chose (offscreen, xcb, wayland) is his to keep.
bool ohneAnzeige(const QStringList& argumente, const QProcessEnvironment& umgebung);
// What the program says then, on stderr: there is no window to show it in.
QString ohneAnzeigeMeldung();

class Anwendung : public QApplication {
 public:
  Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* empfaenger, QEvent* ereignis) override;
};

}  // namespace ebrix
