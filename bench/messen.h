#pragma once
// Shared by the benchmark programs: wall time of a piece of work, and the headless set-up.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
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

// One figure as a line "name: value unit".
inline void zeile(const QString& name, double wert, const char* einheit, int stellen = 3) {
  std::printf("%s: %.*f %s\n", qPrintable(name), stellen, wert, einheit);
  std::fflush(stdout);
}

// The farm sizes and years of the arguments "--sauen N[,N...]" and "--jahre J" (else the defaults).
struct Betriebe {
  QList<int> sauen;
  int jahre = 10;
};
inline Betriebe betriebsargumente(const QStringList& a, const Betriebe& vorgabe) {
  Betriebe b = vorgabe;
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == QLatin1String("--sauen")) {
      b.sauen.clear();
      for (const QString& s : a[++i].split(u',')) b.sauen << s.toInt();
    } else if (a[i] == QLatin1String("--jahre")) {
      b.jahre = a[++i].toInt();
    }
  }
  return b;
}

}  // namespace ebrix::bench
