// The list window's browser pages go when the program ends; a file of the user's whose name only
// resembles them stays.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "mainwindow/startpruefungen.h"

using namespace ebrix;

namespace {

TEST(Berichtseiten, OnlyTheListWindowsOwnPagesAreDeleted) {
  QTemporaryDir d;
  const QStringList eigene = {"report-2.htm", "report-17.htm"};
  const QStringList fremde = {"report.htm", "Report-2.htm", "REPORT-3.HTM", "report-alt.htm", "report-.htm",
                              "report-2.htm.bak", "Monatsreport-2.htm"};
  for (const QString& n : eigene + fremde) {
    QFile f(d.filePath(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(n.toUtf8());
  }
  EXPECT_EQ(berichtdateienloeschen(d.path()), 2);
  QStringList bleiben = fremde;
  bleiben.sort();
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files, QDir::Name).join(", ").toStdString(), bleiben.join(", ").toStdString());
}

}  // namespace
