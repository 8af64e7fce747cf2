// The backup and the restore when the system runs short: memory running out while a database is
// checked is no damage, and a thread the system does not give is no reason to make no archive.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <new>
#include <system_error>
#include <thread>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "common/speichergrenze.h"
#include "common/testdatenbank.h"
#include "core/datenbankschema.h"
#include "platform/faeden.h"
#include "platform/ziparchiv.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// A herd of some megabytes, more than a check's cache holds.
void herdefuellen(Datenbank& db) {
  db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
}

class Speichermangel : public Testdatenbank {
 protected:
  void TearDown() override {
    oeffnungspruefprobeSetzen({});
    fadenstartprobeSetzen({});
    Speichergrenze::aufheben();
    Testdatenbank::TearDown();
  }
  QString archiv() const { return ordner() + "ebrix20_backup_2024_06_15.zip"; }
};

// The snapshot of a sound herd, checked while memory runs out: the backup is not made, for want of
// memory, never because the copy were faulty.
TEST_F(Speichermangel, TheBackupNeverCallsASoundSnapshotFaulty) {
  herdefuellen(db());
  for (const sqlite3_int64 frei : kSpeichergrenzen) {
    SCOPED_TRACE(frei);
    Speichergrenze grenze;
    oeffnungspruefprobeSetzen([frei] { speichergrenzeSetzen(frei); });
    QString fehler;
    const bool gemacht = archiverstellen(db(), ordner(), archiv(), &fehler);
    oeffnungspruefprobeSetzen({});
    grenze.aufheben();
    EXPECT_FALSE(fehler.contains("fehlerhaft")) << fehler.toStdString();
    EXPECT_FALSE(fehler.contains("beschädigt")) << fehler.toStdString();
    if (!gemacht) {
      EXPECT_EQ(fehler.toStdString(), "Die Kopie der Datenbank für die Datensicherung kann nicht geprüft werden. Der "
                                      "Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
      EXPECT_FALSE(QFileInfo::exists(archiv()));
    }
    QFile::remove(archiv());
  }
}

// The restore's check of the archive's database the same: refused for want of memory, naming the
// archive the farmer chose, not the work copy that is gone by the time he reads it.
TEST_F(Speichermangel, TheRestoreNeverCallsASoundArchiveDamagedAndNamesTheArchive) {
  herdefuellen(db());
  QString fehler;
  ASSERT_TRUE(archiverstellen(db(), ordner(), archiv(), &fehler)) << fehler.toStdString();
  const QString kopf = "Die Datensicherung " + archiv() + " kann nicht eingelesen werden: ";
  for (const sqlite3_int64 frei : kSpeichergrenzen) {
    SCOPED_TRACE(frei);
    QTemporaryDir arbeit(ordner() + "ebrix2-ruecksicherung-XXXXXX");
    Speichergrenze grenze;
    oeffnungspruefprobeSetzen([frei] { speichergrenzeSetzen(frei); });
    fehler.clear();
    const bool ausgepackt = archivauspacken(archiv(), arbeit.path(), "ebrix2.mdb", {}, &fehler);
    oeffnungspruefprobeSetzen({});
    grenze.aufheben();
    EXPECT_FALSE(fehler.contains("beschädigt")) << fehler.toStdString();
    EXPECT_FALSE(fehler.contains(arbeit.path())) << fehler.toStdString();
    if (!ausgepackt) {
      EXPECT_EQ(fehler.toStdString(), (kopf + "Die Datenbank darin kann nicht geprüft werden. Der Arbeitsspeicher "
                                              "reicht nicht aus. (Fehlercode 7)")
                                          .toStdString());
      EXPECT_EQ(dateienin(arbeit.path()), QStringList());
    }
  }
}

// A damaged database in an archive is still refused as damaged, named by the archive.
TEST_F(Speichermangel, ADamagedDatabaseInAnArchiveIsNamedByTheArchive) {
  herdefuellen(db());
  QTemporaryDir aussen;
  const QString kaputt = aussen.filePath("kaputt.zip");
  QByteArray inhalt = dateiinhalt(ordner() + "ebrix2.mdb");
  inhalt.replace(4096, 4000, QByteArray(4000, '\xEE'));  // the second page overwritten
  ASSERT_TRUE(rohesarchiv(kaputt, {{"ebrix2.mdb", inhalt}}));
  QTemporaryDir arbeit(ordner() + "ebrix2-ruecksicherung-XXXXXX");
  QString fehler;
  EXPECT_FALSE(archivauspacken(kaputt, arbeit.path(), "ebrix2.mdb", {}, &fehler));
  EXPECT_TRUE(fehler.contains("beschädigt")) << fehler.toStdString();
  EXPECT_FALSE(fehler.contains(arbeit.path())) << fehler.toStdString();
  EXPECT_TRUE(fehler.contains("\"" + kaputt + "\"")) << fehler.toStdString();
}

// With every thread start refused the snapshot is checked on the caller, and the archive is made
// whole: its database comes back sound with every animal.
TEST_F(Speichermangel, WithNoThreadToBeHadTheBackupChecksOnTheCallerAndMakesTheArchive) {
  herdefuellen(db());
  const std::thread::id aufrufer = std::this_thread::get_id();
  for (const bool speicher : {false, true}) {
    SCOPED_TRACE(speicher);
    int verweigert = 0;
    fadenstartprobeSetzen([&verweigert, speicher] {
      ++verweigert;
      if (speicher) throw std::bad_alloc();
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    std::thread::id geprueft;
    oeffnungspruefprobeSetzen([&geprueft] { geprueft = std::this_thread::get_id(); });
    QString fehler;
    ASSERT_TRUE(archiverstellen(db(), ordner(), archiv(), &fehler)) << fehler.toStdString();
    fadenstartprobeSetzen({});
    oeffnungspruefprobeSetzen({});
    EXPECT_GT(verweigert, 0);
    EXPECT_EQ(geprueft, aufrufer);

    Ziplesen z(archiv());
    QVector<Zipeintrag> e;
    ASSERT_TRUE(z.eintraege(&e));
    int datenbank = -1;
    for (int i = 0; i < e.size(); ++i) {
      EXPECT_TRUE(z.pruefen(i)) << e[i].name.toStdString();
      if (e[i].name == "ebrix2.mdb") datenbank = i;
    }
    ASSERT_GE(datenbank, 0);
    QTemporaryDir aus;
    ASSERT_TRUE(z.auspacken(datenbank, aus.filePath("ebrix2.mdb"), 1 << 30));
    Datenbank probe;
    probe.oeffnen(aus.filePath("ebrix2.mdb"));
    EXPECT_EQ(probe.wert("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(probe.wert("select count(*) from Sauen").toInt(), 20000);
    probe.schliessen();
    QFile::remove(archiv());
  }
}

}  // namespace
