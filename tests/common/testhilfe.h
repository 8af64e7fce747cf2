#pragma once
// Shared test fixtures: a temporary data folder with a fresh program database.
#include <QString>
#include <QTemporaryDir>

namespace ebrix::test {

// Folder of the source tree (for shared fixtures beside the project).
inline QString quellordner() { return QStringLiteral(EBRIX_QUELLORDNER); }

}  // namespace ebrix::test
