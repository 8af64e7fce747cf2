#pragma once
// The hourglass for the span of a piece of work: shown when made, back to the previous pointer
// when it ends, however it ends (an exception included). Hourglasses nest. Without a GUI
// application (command-line tools) it does nothing. The program sets the wait pointer only
// through it, and ends the hourglasses of others only through allebeenden().
//
//   { Sanduhr s; fuellen(); }          // the span of a fill
//   Sanduhr s; s.bisfensterzeigt(this); fenster.exec();  // a menu item's hourglass, ended by the
//                                                         // opened window's appearance

#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace ebrix {

class Sanduhr {
 public:
  Sanduhr();
  ~Sanduhr();
  Sanduhr(const Sanduhr&) = delete;
  Sanduhr& operator=(const Sanduhr&) = delete;

  // Ends the hourglass now (before a message box, say); later calls and the end do nothing.
  void beenden();
  // Ends it as soon as a window other than ausser shows itself.
  void bisfensterzeigt(QWidget* ausser);
  // Ends every hourglass still shown, wherever it was made: a window that comes up or is activated
  // over work its opener started (the opener's hourglass ends when that window is ready) resets
  // the pointer, as the program's windows always have.
  static void allebeenden();

 private:
  bool aktiv_ = false;
  std::unique_ptr<QObject> waechter_;
  static std::vector<Sanduhr*>& aktive();
};

}  // namespace ebrix
