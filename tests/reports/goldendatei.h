#pragma once
// Golden files of the report tests: the expected hand-off or text file of a report on a small herd
// lies beside the tests in tests/reports/golden/<name>. A test compares what the report wrote
// with it, byte for byte:
//
//   EXPECT_EQ(test::golden("arbeitsplan_liste.gridli.txt", geschrieben), "");
//
// EBRIX_GOLDEN_SCHREIBEN=1 writes the files from the current output instead (then read them
// and commit them only when they are right).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "common/testhilfe.h"
#include "platform/textdatei.h"

namespace ebrix::test {

inline QString goldenordner() { return quellordner() + QStringLiteral("/tests/reports/golden/"); }

// "" when inhalt equals the golden file, else a short German-free description for the failure.
inline QString golden(const QString& name, const QByteArray& inhalt) {
  const QString pfad = goldenordner() + name;
  if (qEnvironmentVariableIntValue("EBRIX_GOLDEN_SCHREIBEN") == 1) {
    QDir().mkpath(goldenordner());
    if (!dateiSchreibenAtomar(pfad, inhalt)) return QStringLiteral("cannot write ") + pfad;
  }
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing golden file ") + pfad;
  const QByteArray erwartet = f.readAll();
  if (erwartet == inhalt) return {};
  return QStringLiteral("differs from %1:\n--- expected\n%2\n--- written\n%3")
      .arg(pfad, QString::fromLatin1(erwartet), QString::fromLatin1(inhalt));
}

}  // namespace ebrix::test
