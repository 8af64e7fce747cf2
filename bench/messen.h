#pragma once
// Shared by the benchmark programs: wall time of a piece of work, and the headless set-up.
#include <QElapsedTimer>
#include <QLocale>
#include <functional>

namespace ebrix::bench {

inline double sekunden(const std::function<void()>& f) {
  QElapsedTimer uhr;
  uhr.start();
  f();
  return double(uhr.nsecsElapsed()) / 1e9;
}

// Before the QApplication: windows offscreen unless a display is chosen; German formats.
inline void headlessvorbereiten() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

}  // namespace ebrix::bench
