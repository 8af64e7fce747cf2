#pragma once
// Shared by the benchmark programs: wall time of a piece of work (once, the median of several runs,
// or beside its floor in turns), and the headless set-up.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <QLocale>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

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

// The middle value (of an even count the mean of the two middle ones).
inline double median(std::vector<double> werte) {
  const auto mitte = werte.begin() + std::ptrdiff_t(werte.size() / 2);
  std::nth_element(werte.begin(), mitte, werte.end());
  if (werte.size() % 2 == 1) return *mitte;
  return (*mitte + *std::max_element(werte.begin(), mitte)) / 2;
}

// For a short figure whose ratio to its floor has a limit, and for that floor: taken once, a tenth of
// a second swings by half on a quiet machine, so the median of an odd number of runs is taken.
// vorher runs before each run, off the clock (frees the previous result, as the window does).
constexpr int kMedianlaeufe = 5;
inline double medianSekunden(const std::function<void()>& f, const std::function<void()>& vorher = {}) {
  std::vector<double> zeiten;
  for (int i = 0; i < kMedianlaeufe; ++i) {
    if (vorher) vorher();
    zeiten.push_back(sekunden(f));
  }
  return median(std::move(zeiten));
}

// A piece of work and its floor timed in turns, pair by pair (a b, b a, a b, ...): a load on the
// machine that changes while they run falls on both alike, and neither always runs after the
// other. Each timed part starts the same way: its own preparation (vorher, off the clock), then
// everything written so far put on the disk, so that no part waits for the writes of the one
// before. The ratio is the median of the pairs' ratios a / b; a and b are the medians of their own
// runs. (Five runs of one, then five of the other, put the load of two moments into one ratio.)
constexpr int kPaare = 15;
struct Paarzeiten {
  double a = 0;
  double b = 0;
  double verhaeltnis = 0;
};
inline Paarzeiten paarweiseSekunden(const std::function<void()>& a, const std::function<void()>& b,
                                    const std::function<void()>& vorherA = {},
                                    const std::function<void()>& vorherB = {}) {
  const auto lauf = [](const std::function<void()>& f, const std::function<void()>& vorher) {
    if (vorher) vorher();
    ::sync();
    return sekunden(f);
  };
  std::vector<double> zeitenA, zeitenB, verhaeltnisse;
  for (int i = 0; i < kPaare; ++i) {
    double ta = 0, tb = 0;
    if (i % 2 == 0) {
      ta = lauf(a, vorherA);
      tb = lauf(b, vorherB);
    } else {
      tb = lauf(b, vorherB);
      ta = lauf(a, vorherA);
    }
    zeitenA.push_back(ta);
    zeitenB.push_back(tb);
    verhaeltnisse.push_back(ta / tb);
  }
  return {median(std::move(zeitenA)), median(std::move(zeitenB)), median(std::move(verhaeltnisse))};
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

// Generated farms are kept between runs in the folder EBRIX_BENCH_HERDEN (scripts/bench.sh sets
// build/bench-herden), one file per farm size; without it every run generates its farm anew.
inline QString herdenlager() { return qEnvironmentVariable("EBRIX_BENCH_HERDEN"); }
inline QString herdendateiname(int sauen, int jahre) {
  return QStringLiteral("herde_%1_%2_f%3.mdb").arg(sauen).arg(jahre).arg(kHerdenfassung);
}

// The size of the farm in a database file (for a farm copied from the keep folder).
inline Herdenumfang herdenumfang(Datenbank& db) {
  Herdenumfang u;
  u.tiere = db.wert("select count(*) from Sauen").toInt();
  u.sauen = db.wert("select count(*) from Sauen where Art = 'Sau'").toInt();
  u.eber = db.wert("select count(*) from Sauen where Art = 'Eber'").toInt();
  u.ferkel = u.tiere - u.sauen - u.eber;
  u.vorhanden = db.wert("select count(*) from Sauen where ifnull(Abgangsdatum, '') = ''").toInt();
  for (const char* t : {"Belegung", "Trächtigkeit", "Ferkelung", "Absetzung", "Verschiebung", "Verluste",
                        "Ferkelverkauf", "Behandlung"})
    if (db.tabellevorhanden(QString::fromUtf8(t)))
      u.buchungen += db.wert(QStringLiteral("select count(*) from \"%1\"").arg(QString::fromUtf8(t))).toInt();
  return u;
}

// Writes the farm of v into the new database file ziel: a copy of the kept file when the keep
// folder holds one of that size (only farms of the standard settings are kept), else generated
// and then kept. *erzeugt tells which.
inline Herdenumfang herdedatei(const Herdenvorgabe& v, const QString& ziel, bool* erzeugt = nullptr) {
  Herdenvorgabe standard;
  standard.sauen = v.sauen;
  standard.jahre = v.jahre;
  const bool teilbar = v.seed == standard.seed && v.ende == standard.ende && v.rau == standard.rau &&
                       v.tageBisFerkelung == standard.tageBisFerkelung && v.tageBisBelegung == standard.tageBisBelegung;
  const QString lager = teilbar ? herdenlager() : QString();
  const QString gelagert = lager.isEmpty() ? QString() : QDir(lager).filePath(herdendateiname(v.sauen, v.jahre));
  if (erzeugt) *erzeugt = false;
  if (!gelagert.isEmpty() && QFileInfo::exists(gelagert) && QFile::copy(gelagert, ziel)) {
    Datenbank db;
    db.oeffnen(ziel);
    return herdenumfang(db);
  }
  Herdenumfang u;
  {
    datenbankdateianlegen(ziel);
    Datenbank db;
    db.oeffnen(ziel);
    u = herdeerzeugen(db, v);
  }
  if (erzeugt) *erzeugt = true;
  if (!gelagert.isEmpty()) {
    // Copied under a name of its own and renamed: a parallel run never finds half a file.
    QDir().mkpath(lager);
    const QString teil = gelagert + QStringLiteral(".%1.teil").arg(QCoreApplication::applicationPid());
    if (QFile::copy(ziel, teil) && !QFile::rename(teil, gelagert)) QFile::remove(teil);
  }
  return u;
}

// A generated farm in a new database file of its own folder, gone when the object ends. name is
// the figure-line part "<sows>_sows_<years>_years".
struct Testbetrieb {
  explicit Testbetrieb(const Herdenvorgabe& v) {
    pfad = ordner.filePath(QStringLiteral("ebrix2.mdb"));
    umfang = herdedatei(v, pfad);
    db.oeffnen(pfad);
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
