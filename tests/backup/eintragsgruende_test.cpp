// The reasons the restore gives for an archive it refuses say what is wrong with the archive:
// a name twice, a name too long for a file; never a system number or a file "already there".
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <new>
#include <thread>

#include "backup/ruecksicherung.h"
#include "common/testdatenbank.h"
#include "platform/textdatei.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

struct Archivgruende : ::testing::Test {
  Testumgebung u;
  QTemporaryDir aussen;
  QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  QString kopf() const { return "Die Datensicherung " + archiv + " kann nicht eingelesen werden: "; }
  // The restore's answer; nothing may be unpacked when it refuses.
  QString auspacken() {
    QTemporaryDir arbeit(u.ordner() + ruecksicherungsarbeitsvorlage);
    QString fehler;
    EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler));
    EXPECT_EQ(dateienin(arbeit.path()), QStringList());
    return fehler;
  }
};

TEST_F(Archivgruende, ANameTwiceIsToldAsSuch) {
  u.tier("4711");
  const QByteArray db = dateiinhalt(u.datei("ebrix2.mdb"));
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.mdb", db}, {"ebrix2.mdX", "zweite"}}));
  // the zip library writes no name twice: the second is renamed in the finished archive's bytes
  QByteArray roh = dateiinhalt(archiv);
  roh.replace("ebrix2.mdX", "ebrix2.mdb");
  ASSERT_TRUE(dateischreiben(archiv, roh));
  EXPECT_EQ(auspacken().toStdString(),
            (kopf() + "Das Archiv " + archiv + " kann nicht gelesen werden: Ein Name kommt im Archiv mehrfach vor.")
                .toStdString());
}

TEST_F(Archivgruende, ANameTooLongForAFileIsToldAsSuch) {
  u.tier("4711");
  const QByteArray lang = QByteArray(296, 'a') + ".kx2";
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.mdb", dateiinhalt(u.datei("ebrix2.mdb"))}, {lang, "1\r\n"}}));
  EXPECT_EQ(auspacken().toStdString(), (kopf() + "Der Name des Eintrags " + QString(40, 'a') +
                                         "… ist mit 300 Zeichen zu lang für einen Dateinamen.")
                                            .toStdString());
  EXPECT_FALSE(eintragsnamezulaessig(QString::fromLatin1(lang)));
  EXPECT_TRUE(eintragsnamezulaessig(QString(251, 'a') + ".kx2"));  // 255: the longest a file may have
}

TEST(Systemgruende, NamesAndLinksAreToldInGerman) {
  for (const int nummer : {ENAMETOOLONG, ELOOP}) {
    EXPECT_FALSE(schreibfehlergrund(nummer).startsWith("Fehlernummer")) << nummer;
    EXPECT_FALSE(lesefehlergrund(nummer).startsWith("Fehlernummer")) << nummer;
  }
  EXPECT_EQ(schreibfehlergrund(ENAMETOOLONG).toStdString(), "Der Name der Datei ist zu lang.");
}

// Memory running out on the thread that puts the unpacked files on the disk: the restore refuses
// the archive in German, the program goes on, nothing unpacked is left, the database in use is as
// it was.
TEST_F(Archivgruende, MemoryRunningOutWhileTheFilesGoToTheDiskIsToldAndLeavesNothing) {
  u.tier("4711");
  const QByteArray db = dateiinhalt(u.datei("ebrix2.mdb"));
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.mdb", db}, {"Einstellungen.kx2", "1\r\n"}}));
  const std::thread::id haupt = std::this_thread::get_id();
  std::atomic<bool> nebenher{false};
  struct Zuruecksetzen {
    ~Zuruecksetzen() { synchronisierbeobachterSetzen({}); }
  } zuruecksetzen;
  synchronisierbeobachterSetzen([&](const QString&) {
    if (std::this_thread::get_id() != haupt) nebenher = true;
    throw std::bad_alloc();
  });
  EXPECT_EQ(auspacken().toStdString(), (kopf() + "Der Arbeitsspeicher reicht nicht aus.").toStdString());
  EXPECT_TRUE(nebenher);
  EXPECT_EQ(dateiinhalt(u.datei("ebrix2.mdb")), db);
}

}  // namespace
