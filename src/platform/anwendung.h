#pragma once
// The program's QApplication. A failure that a window's handler did not catch itself (a database
// error while a button runs, say) is told to the user in German instead of ending the program:
// nothing the user typed elsewhere is lost, and the window stays usable.

#include <QApplication>
#include <functional>

namespace ebrix {

// Runs one event's handling; a DatenbankFehler or other exception escaping it is shown as a
// message (dialoge()) and the event counts as not handled. Returns the handler's result.
bool ausnahmeabfangen(const std::function<bool()>& behandlung);

class Anwendung : public QApplication {
 public:
  Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* empfaenger, QEvent* ereignis) override;
};

}  // namespace ebrix
