/*
 * Gives the safety-copy subfolder of a data folder, created if needed, with a trailing slash.
 */
#include "core/sicherheitskopien.h"

#include <QDir>

namespace ebrix {

QString sicherheitskopienordner(const QString& datenordner) {
  QString ordner = QDir(datenordner).filePath(sicherheitskopienname);
  if (!QDir().mkpath(ordner)) return {};
  return ordner + u'/';
}

}  // namespace ebrix
