#include "platform/anwendungsstart.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/anwendung.h"

namespace ebrix {

QString anzeigeNichtErreichbarMeldung(const QStringList& argumente, const QProcessEnvironment& umgebung) {
  const QString x = umgebung.value(QStringLiteral("DISPLAY"));
  const QString wayland = umgebung.value(QStringLiteral("WAYLAND_DISPLAY"));
  // Qt takes the platform from QT_QPA_PLATFORM, and a "-platform NAME" on the command line over it.
  QString plattform = umgebung.value(QStringLiteral("QT_QPA_PLATFORM"));
  QString woher = QStringLiteral("in QT_QPA_PLATFORM eingestellte");
  for (qsizetype i = 1; i + 1 < argumente.size(); ++i)
    if (argumente[i] == QLatin1String("-platform") || argumente[i] == QLatin1String("--platform")) {
      plattform = argumente[i + 1];
      woher = QStringLiteral("beim Aufruf mit -platform gewählte");
    }

  QString was;
  if (!plattform.isEmpty()) {
    QString anzeigen;
    if (x.isEmpty() && wayland.isEmpty())
      anzeigen = QStringLiteral("weder DISPLAY noch WAYLAND_DISPLAY ist eingestellt");
    else if (wayland.isEmpty())
      anzeigen = QStringLiteral("DISPLAY ist \"%1\"").arg(x);
    else if (x.isEmpty())
      anzeigen = QStringLiteral("WAYLAND_DISPLAY ist \"%1\"").arg(wayland);
    else
      anzeigen = QStringLiteral("DISPLAY ist \"%1\", WAYLAND_DISPLAY \"%2\"").arg(x, wayland);
    was = QStringLiteral("Die %1 Plattform \"%2\" erreicht keine Bildschirmanzeige (%3).").arg(woher, plattform, anzeigen);
  } else if (x.isEmpty() && wayland.isEmpty()) {
    return ohneAnzeigeMeldung();
  } else if (wayland.isEmpty()) {
    was = QStringLiteral("Die Bildschirmanzeige \"%1\" aus DISPLAY ist nicht erreichbar.").arg(x);
  } else if (x.isEmpty()) {
    was = QStringLiteral("Die Bildschirmanzeige \"%1\" aus WAYLAND_DISPLAY ist nicht erreichbar.").arg(wayland);
  } else {
    was = QStringLiteral("Weder die Bildschirmanzeige \"%1\" aus DISPLAY noch \"%2\" aus WAYLAND_DISPLAY ist erreichbar.")
              .arg(x, wayland);
  }
  return QStringLiteral("EBRIX2 kann nicht starten: ") + was +
         QStringLiteral(
             " Das Programm braucht eine Desktop-Sitzung; bitte starten Sie es dort, etwa aus einem Terminalfenster des "
             "Desktops.");
}

namespace {

// A message held back, with copies of its context's texts: the toolkit's may not outlive the call.
struct Gehalten {
  QtMsgType typ;
  QByteArray datei;
  int zeile;
  QByteArray funktion;
  QByteArray kategorie;
  QString text;
};

struct Wachstand {
  std::mutex sperre;  // the toolkit may start threads of its own while the object is made
  QtMessageHandler vorher = nullptr;
  QByteArray meldung;  // ready before the handler is installed: nothing is built in the fatal handler
  std::vector<Gehalten> gehalten;
};

Wachstand& wachstand() {
  static Wachstand s;
  return s;
}

const char* oderNull(const QByteArray& b) { return b.isNull() ? nullptr : b.constData(); }

void festhalten(QtMsgType typ, const QMessageLogContext& kontext, const QString& text) {
  Wachstand& s = wachstand();
  if (typ == QtFatalMsg) {
    // Qt gives up the platform and would abort with a core dump; the messages held are its English
    // reasons, the German sentence replaces them.
    std::fputs(s.meldung.constData(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  const std::lock_guard<std::mutex> l(s.sperre);
  s.gehalten.push_back({typ, QByteArray(kontext.file), kontext.line, QByteArray(kontext.function),
                        QByteArray(kontext.category), text});
}

}  // namespace

Anzeigewache::Anzeigewache(const QString& meldung) {
  Wachstand& s = wachstand();
  s.meldung = (meldung + QLatin1Char('\n')).toLocal8Bit();
  s.gehalten.clear();
  s.vorher = qInstallMessageHandler(festhalten);
}

Anzeigewache::~Anzeigewache() { freigeben(); }

void Anzeigewache::freigeben() {
  if (!aktiv_) return;
  aktiv_ = false;
  Wachstand& s = wachstand();
  qInstallMessageHandler(s.vorher);
  std::vector<Gehalten> gehalten;
  {
    const std::lock_guard<std::mutex> l(s.sperre);
    gehalten = std::exchange(s.gehalten, {});
  }
  for (const Gehalten& g : gehalten) {
    const QMessageLogContext kontext(oderNull(g.datei), g.zeile, oderNull(g.funktion), oderNull(g.kategorie));
    s.vorher(g.typ, kontext, g.text);
  }
}

}  // namespace ebrix
