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
  const QStringList eigene = {"report-2.htm", "report-9.htm", "report-10.htm", "report-17.htm"};
  // page 1 is report.htm and the page numbers have no leading zero: these the window never writes
  const QStringList fremde = {"report.htm",    "Report-2.htm",       "REPORT-3.HTM", "report-alt.htm",
                              "report-.htm",   "report-2.htm.bak",   "Monatsreport-2.htm", "report-1.htm",
                              "report-0.htm",  "report-007.htm",     "report-02.htm", "report-+3.htm"};
  for (const QString& n : eigene + fremde) {
    QFile f(d.filePath(n));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(n.toUtf8());
  }
  EXPECT_EQ(berichtdateienloeschen(d.path()), 4);
  QStringList bleiben = fremde;
  bleiben.sort();
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Files, QDir::Name).join(", ").toStdString(), bleiben.join(", ").toStdString());
}

}  // namespace
