#pragma once
// Making the application object when a display is named but out of reach (DISPLAY naming no X
// server, WAYLAND_DISPLAY a missing socket, QT_QPA_PLATFORM=xcb without any display): Qt would end
// the program with an English abort and a core dump; the user is told in German and the program
// ends with exit code 1, as without any display (ohneAnzeige in platform/anwendung.h).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace ebrix {

// What the program says on stderr when no display can be reached: the displays the environment
// names (DISPLAY, WAYLAND_DISPLAY) and the platform chosen (-platform among the arguments, else
// QT_QPA_PLATFORM). With neither a display nor a platform named it is ohneAnzeigeMeldung().
QString anzeigeNichtErreichbarMeldung(const QStringList& argumente, const QProcessEnvironment& umgebung);

// Watches the making of the application object, from its own construction until freigeben(): the
// toolkit's messages are held back meanwhile. The fatal one, with which Qt gives up when no
// platform reaches a display, is replaced by `meldung` on stderr and the process ends with exit
// code 1 at once (nothing of the program has begun yet). freigeben(), else the destructor, puts
// back the message handler that was installed before and hands it the held messages in order.
// One watch at a time.
class Anzeigewache {
 public:
  explicit Anzeigewache(const QString& meldung);
  ~Anzeigewache();
  Anzeigewache(const Anzeigewache&) = delete;
  Anzeigewache& operator=(const Anzeigewache&) = delete;

  void freigeben();

 private:
  bool aktiv_ = true;
};

}  // namespace ebrix
