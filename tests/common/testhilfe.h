#pragma once
// Where the tests find the files of the source tree (the database fixture is testdatenbank.h).
#include <QString>
#include <QTemporaryDir>

namespace ebrix::test {

// Folder of the source tree (for shared fixtures beside the project).
inline QString quellordner() { return QStringLiteral(EBRIX_QUELLORDNER); }

}  // namespace ebrix::test
