#pragma once
// Safety copies the program makes of its data (before a takeover replaces them) lie in a
// subfolder of the data folder: the backup takes only the files directly in the data folder,
// so they never swell an archive, and the start-up's clean-up leaves them alone.

#include <QString>

namespace ebrix {

inline const QString sicherheitskopienname = QStringLiteral("Sicherheitskopien");

// datenordner + "Sicherheitskopien/", created when missing; "" when it cannot be created.
QString sicherheitskopienordner(const QString& datenordner);

}  // namespace ebrix
