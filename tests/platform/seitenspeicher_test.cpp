// The engine's page cache as the program runs with it: set up before the engine starts, when the
// program (or this test program, started the same way) loads, never by a test.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include "common/pruefdateien.h"
#include "common/speichergrenze.h"
#include "platform/datenbank.h"
#include "platform/pruefung.h"

using namespace ebrix;

namespace {

struct Seitenspeicher : ::testing::TestWithParam<test::Pruefdatei> {
  QTemporaryDir dir;
};

}  // namespace

// Short of memory, a check meets a page outside the tables' trees that the engine cannot get and
// words without a code ("Main freelist: failed to get page 33"): the page cache is the one that
// tells the check memory ran out there, so every such check's trace says it did. No test here sets
// the cache up: it is the one the process started with.
TEST_P(Seitenspeicher, ThePageCacheTheProgramStartsWithNotesAPageItHadNoRoomFor) {
  const QString pfad = dir.filePath("t.mdb");
  GetParam().anlegen(pfad, {});
  int ohneCode = 0;
  for (const sqlite3_int64 frei : test::feineSpeichergrenzen()) {
    SCOPED_TRACE(frei);
    Datenbank d;  // a connection of its own, as each of the program's checks has, its schema read
    d.oeffnen(pfad);
    Pruefergebnis e;
    {
      test::Speichergrenze grenze;
      test::speichergrenzeSetzen(frei);
      e = pruefungLaufen(d.handle(), "PRAGMA quick_check(1)");
    }
    if (!e.zeilen.join(u'\n').contains(QLatin1String("failed to get page"))) continue;
    ++ohneCode;
    EXPECT_TRUE(e.spur.speichermangel) << e.zeilen.join(u'\n').toStdString();
    EXPECT_FALSE(e.spur.lesefehler);
  }
  EXPECT_GT(ohneCode, 0);  // the file meets such rows under some of the limits
}

INSTANTIATE_TEST_SUITE_P(Pruefung, Seitenspeicher, ::testing::ValuesIn(test::pruefdateien()), test::pruefdateiname);
