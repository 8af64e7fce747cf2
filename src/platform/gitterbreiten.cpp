/*
 * Keeps the grid's column widths in an INI file through QSettings, one entry per application word,
 * section and key, inside a folder held in a function-local static. The caller sets the folder
 * once and passes it to each read and write. An empty folder turns reading into nothing and
 * writing into false.
 */
#include "platform/gitterbreiten.h"

#include <QDir>
#include <QSettings>
#include <algorithm>

#include "platform/liste.h"

namespace ebrix {

namespace {

const QString kBreitendatei = QStringLiteral("Spaltenbreiten.ini");

// The first part becomes the INI group and the rest the key inside it; "A", "B", "C" gives
// "A/B/C".
QString eintragsname(const QString& anwendung, const QString& abschnitt, const QString& schluessel) {
  return anwendung + QLatin1Char('/') + abschnitt + QLatin1Char('/') + schluessel;
}

QString& ordnerRef() {
  static QString ordner;
  return ordner;
}

}  // namespace

void spaltenbreitenordnerSetzen(const QString& ordner) { ordnerRef() = ordner; }

QString spaltenbreitenordner() { return ordnerRef(); }

std::optional<QHash<QString, int>> spaltenbreitenLesen(const QString& ordner, const QString& anwendung,
                                                        const QString& abschnitt, const QString& schluessel) {
  if (ordner.isEmpty()) return std::nullopt;
  QSettings s(QDir(ordner).filePath(kBreitendatei), QSettings::IniFormat);
  const QStringList liste = s.value(eintragsname(anwendung, abschnitt, schluessel)).toStringList();
  if (liste.isEmpty()) return std::nullopt;
  QHash<QString, int> breiten;
  for (const QString& eintrag : liste) {
    // The last '=' splits, so a key holding '=' keeps it: "a=b=120" gives key "a=b", width 120. p
    // <= 0 drops entries with no '=' or an empty key.
    const int p = int(eintrag.lastIndexOf(QLatin1Char('=')));
    if (p <= 0) continue;
    bool ok = false;
    const int b = eintrag.mid(p + 1).toInt(&ok);
    if (!ok || b <= 0) continue;
    breiten.insert(eintrag.left(p).toCaseFolded(), std::min(b, kHoechstbreite));  // a damaged store must not make a column endless
  }
  return breiten;
}

bool spaltenbreitenSchreiben(const QString& ordner, const QString& anwendung, const QString& abschnitt,
                             const QString& schluessel, const QStringList& eintraege) {
  if (ordner.isEmpty()) return false;
  QSettings s(QDir(ordner).filePath(kBreitendatei), QSettings::IniFormat);
  s.setValue(eintragsname(anwendung, abschnitt, schluessel), eintraege);
  // sync writes at once, so status() reports a failed write here.
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace ebrix
