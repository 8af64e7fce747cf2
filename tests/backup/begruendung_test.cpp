// The reasons in the backup's messages are German, whatever the system says in its own language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "backup/sicherung.h"
#include "common/dateigrenze.h"

using namespace ebrix;

namespace {

// Two copies of the database file that must fail, each checked through the finished flag, the
// success flag and the message of the result the test helper returns.
TEST(Begruendung, EineDateiKopieScheitertMitDeutschemGrund) {
  QTemporaryDir dir;
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)));
  const QString quelle = dir.filePath("ebrix2.mdb");
  {
    QFile f(quelle);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'x'));
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("nurlesen"));
  // Qt's flags 0x5555 give read and execute but no write to everyone, so a copy into this folder
  // fails on rights.
  ASSERT_TRUE(QFile::setPermissions(dir.filePath("nurlesen"), QFile::Permissions(0x5555)));
  const struct {
    const char* ziel;
    bool ohneRechte;
    const char* grund;
  } faelle[] = {
      {"fehlt/ebrix2.mdb", false, "Der Ordner ist nicht vorhanden."},
      {"nurlesen/ebrix2.mdb", true, "Der Ordner oder die Datei ist schreibgeschützt oder die Berechtigung fehlt."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ziel);
    const QString ziel = dir.filePath(f.ziel);
    const auto kopieren = [&](QString* fehler) { return dateikopieren(quelle, ziel, fehler); };
    // The missing-folder case runs without a file-size limit (RLIM_INFINITY), so only the absent
    // folder can make it fail.
    const test::Kindergebnis e = f.ohneRechte ? test::ohneRechte(kopieren) : test::mitDateigrenze(RLIM_INFINITY, kopieren);
    ASSERT_TRUE(e.beendet);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.text.toStdString(), (quelle + " kann nicht nach " + ziel + " kopiert werden: " + f.grund).toStdString());
  }
}

}  // namespace
