#pragma once
// Shared by the benchmark programs: wall time of a piece of work, and the headless set-up.
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <QLocale>
#include <QTemporaryDir>
#include <functional>

#include "core/datenbankschema.h"
#include "platform/datenbank.h"
#include "testhilfe/herdengenerator.h"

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

// A figure with its limit: "name: value unit" and "name_limit: limit unit". scripts/bench.sh pairs
// every "X_limit" line with the line "X" and shows the ratio value / limit; a ratio to a floor
// measured in the same run is a figure like any other ("X_ratio_to_floor"), with a limit of its own.
inline void grenzzeile(const QString& name, double wert, double grenze, const char* einheit, int stellen = 3) {
  zeile(name, wert, einheit, stellen);
  zeile(name + QStringLiteral("_limit"), grenze, einheit, stellen);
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

// A generated farm in a new database file of its own folder, gone when the object ends. name is
// the figure-line part "<sows>_sows_<years>_years".
struct Testbetrieb {
  explicit Testbetrieb(const Herdenvorgabe& v) {
    pfad = ordner.filePath(QStringLiteral("ebrix2.mdb"));
    datenbankdateianlegen(pfad);
    db.oeffnen(pfad);
    umfang = herdeerzeugen(db, v);
    name = QStringLiteral("%1_sows_%2_years").arg(v.sauen).arg(v.jahre);
    std::printf("herd_%s: %d animals, %d bookings\n", qPrintable(name), umfang.tiere, umfang.buchungen);
    std::fflush(stdout);
  }
  Testbetrieb(int sauen, int jahre) : Testbetrieb(vorgabe(sauen, jahre)) {}
  static Herdenvorgabe vorgabe(int sauen, int jahre) {
    Herdenvorgabe v;
    v.sauen = sauen;
    v.jahre = jahre;
    return v;
  }
  QTemporaryDir ordner;
  QString pfad;
  Datenbank db;
  Herdenumfang umfang;
  QString name;
};

// The body of a benchmark's main after the QApplication: every farm size of the arguments (else
// the defaults), a database failure printed and exit code 1.
inline int jebetrieb(const QStringList& argumente, const Betriebe& vorgabe,
                     const std::function<void(int sauen, int jahre)>& betrieb) {
  const Betriebe b = betriebsargumente(argumente, vorgabe);
  try {
    for (int sauen : b.sauen) betrieb(sauen, b.jahre);
  } catch (const DatenbankFehler& f) {
    std::printf("failed: %s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}

}  // namespace ebrix::bench
