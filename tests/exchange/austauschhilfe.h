#pragma once
// Shared by the exchange tests: a return file written the way the handheld writes it (eight
// sections of count line and TAB-separated lines, Windows-1252, CR LF), and reading a file back
// into its sections with the program's own reader.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <ostream>

#include "core/satzleser.h"
#include "platform/textdatei.h"

// Readable texts in the failures of the tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix::test {

// One line of a section as the device writes a new booking: the columns, then "N" in the flag
// column (for the weaning the pen number goes before it).
inline QString neuezeile(const QStringList& spalten) { return (spalten + QStringList{"N", ""}).join(u'\t'); }

// The return file: the lines of each of the eight sections (missing ones empty).
inline QByteArray rueckdatei(const std::array<QStringList, 8>& abschnitte) {
  QStringList z;
  for (const QStringList& a : abschnitte) {
    z << (a.isEmpty() ? QStringLiteral("0") : QString(" %1 ").arg(a.size()));
    z += a;
  }
  return cp1252kodieren(z.join("\r\n") + "\r\n");
}

}  // namespace ebrix::test
