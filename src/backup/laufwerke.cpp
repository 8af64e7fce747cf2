#include "backup/laufwerke.h"

#include <QDir>
#include <QStorageInfo>

#include "backup/sicherung.h"

namespace ebrix {

namespace {

QString mitstrich(QString p) {
  if (!p.endsWith('/')) p += '/';
  return p;
}

class Systemlaufwerke : public Laufwerksquelle {
 public:
  QVector<Laufwerk> laufwerke() override {
    QVector<Laufwerk> l;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
      if (!s.isValid() || !s.isReady()) continue;
      const QString wurzel = mitstrich(s.rootPath());
      // the kernel's own file systems hold no user data
      bool system = false;
      for (const char* p : {"/proc/", "/sys/", "/dev/", "/run/user/", "/snap/", "/boot/"})
        if (wurzel.startsWith(QLatin1String(p))) system = true;
      if (wurzel.startsWith("/run/") && !wurzel.startsWith("/run/media/")) system = true;
      if (system) continue;
      l.append({wurzel, s.name()});
    }
    return l;
  }
  QString volumename(const QString& wurzel) override {
    const QStorageInfo s(wurzel);
    return s.isValid() ? s.name() : QString();
  }
};

Laufwerksquelle*& gesetzt() {
  static Laufwerksquelle* q = nullptr;
  return q;
}

}  // namespace

QString Laufwerk::eintrag() const { return name.isEmpty() ? wurzel : wurzel + " [" + name + "]"; }

Laufwerksquelle& laufwerksquelle() {
  static Systemlaufwerke system;
  return gesetzt() ? *gesetzt() : system;
}

void laufwerksquelleSetzen(Laufwerksquelle* quelle) { gesetzt() = quelle; }

QString laufwerkvon(const QVector<Laufwerk>& laufwerke, const QString& pfad) {
  const QString p = mitstrich(QDir::cleanPath(QDir(pfad).absolutePath()));
  QString best;
  for (const Laufwerk& l : laufwerke)
    if (p.startsWith(l.wurzel) && l.wurzel.size() > best.size()) best = l.wurzel;
  return best;
}

QString stickname(const QString& stick) {
  if (stick == stickgruen) return QStringLiteral("KALTO_GRUEN");
  if (stick == stickblau) return QStringLiteral("KALTO_BLAU");
  if (stick == stickrot) return QStringLiteral("KALTO_ROT");
  return {};
}

bool stickpasst(const QString& stick, const QString& volumename) {
  const QString soll = stickname(stick);
  return !soll.isEmpty() && volumename.toUpper() == soll;
}

}  // namespace ebrix
