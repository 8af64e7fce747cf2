// The data folder at start-up: stale leftovers of killed runs go, the program's safety copies and
// a running copy's files stay, and a missing database is not replaced where data existed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "backup/datenordnerstart.h"
#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "core/sicherheitskopien.h"
#include "platform/sperre.h"
#include "platform/ziparchiv.h"
#include "common/testdatenbank.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

const QString totepid = QStringLiteral("2147483000");  // above every process number of the system

struct Datenordner : ::testing::Test {
  QTemporaryDir d;
  QString ordner() const { return d.path() + "/"; }
  void datei(const QString& name, const QByteArray& inhalt = "x") {
    QDir().mkpath(QFileInfo(ordner() + name).absolutePath());
    ASSERT_TRUE(dateischreiben(ordner() + name, inhalt)) << name.toStdString();
  }
};

TEST_F(Datenordner, StaleLeftoversGoOnlyWhenThisProcessHoldsTheLock) {
  const QStringList reste = {"ebrix2.$$$", "ebrix2.$$$-journal", "ebrix2.mdb.neu", "Einstellungen.kx2.~" + totepid + "-0",
                             "ebrix2.probe~" + totepid, "report-1.htm.tmp", "ebrix20_backup_2024_06_15.zip.teil",
                             "ebrix2-sicherung-AbC123/archiv.zip", "ebrix2-ruecksicherung-XyZ789/ebrix2.mdb",
                             // an earlier version's backup folder, known by its database snapshot
                             "sicherung-AbC123/datenbank.kopie", "sicherung-AbC123/archiv.zip.x7Kq2P",
                             // the compaction's copy killed midway, with the journal the engine left beside it
                             "ebrix2.$$$.teil", "ebrix2.$$$.teil-journal",
                             "Sicherheitskopien/ebrix2_vor_Datenuebernahme_2.mdb.teil",
                             "Sicherheitskopien/ebrix2_vor_Datenuebernahme_2.mdb.teil-journal"};
  const QStringList bleiben = {"ebrix2.mdb", "ebrix2.mdb-journal", "Einstellungen.kx2",
                               "Einstellungen.kx2.~" + QString::number(QCoreApplication::applicationPid()) + "-0",
                               "ebrix20_backup_2024_06_15.zip", "Sicherheitskopien/ebrix2_vor_Datenuebernahme_1.mdb",
                               "vor_ruecksicherung_2024_06_01_080000/ebrix2.mdb",
                               // an earlier version's restore folder looks like anyone's copy of the data
                               "ruecksicherung-XyZ789/ebrix2.mdb"};
  for (const QString& n : reste + bleiben) datei(n);
  const QStringList vorher = QDir(ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);

  EXPECT_EQ(startresteentfernen(ordner()), QStringList());  // no lock of this process: nothing goes
  EXPECT_EQ(QDir(ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), vorher);

  Einzelinstanz sperre;
  ASSERT_EQ(sperre.sperren(ordner()), Sperrergebnis::Gesperrt);
  startresteentfernen(ordner());
  for (const QString& n : reste) EXPECT_FALSE(QFile::exists(ordner() + n)) << n.toStdString();
  for (const QString& n : bleiben) EXPECT_TRUE(QFile::exists(ordner() + n)) << n.toStdString();
  EXPECT_FALSE(QDir(ordner() + "sicherung-AbC123").exists());
  EXPECT_FALSE(QDir(ordner() + "ebrix2-sicherung-AbC123").exists());
  EXPECT_FALSE(QDir(ordner() + "ebrix2-ruecksicherung-XyZ789").exists());
}

// The list window writes Excel/Liste_<date>_<time>[_n].xlsx under ".tmp" first, and the zip writer
// its own ".tmp.XXXXXX" beside that; only those shapes go, the farmer's files in Excel/ stay.
TEST_F(Datenordner, AKilledSpreadsheetExportLeavesNothingBehind) {
  const QStringList reste = {"Excel/Liste_2026-12-15_10-00-00.xlsx.tmp",
                             "Excel/Liste_2026-12-15_10-00-00_2.xlsx.tmp", "Excel/Liste_2026-12-15_10-00-00.xlsx.tmp.a1B2c3"};
  const QStringList bleiben = {"Excel/Liste_2026-12-15_10-00-00.xlsx", "Excel/notizen.tmp", "Excel/Liste.xlsx.tmp",
                               "Excel/liste_2026-12-15_10-00-00.xlsx.tmp", "Excel/Liste_2026-12-15_10-00-00.xlsx.tmp.alt",
                               "Excel/Liste_2026-12-15_10-00.xlsx.tmp", "Liste_2026-12-15_10-00-00.xlsx.tmp"};
  for (const QString& n : reste + bleiben) datei(n);
  Einzelinstanz sperre;
  ASSERT_EQ(sperre.sperren(ordner()), Sperrergebnis::Gesperrt);
  QStringList weg = startresteentfernen(ordner());
  weg.sort();
  QStringList erwartet = reste;
  erwartet.sort();
  EXPECT_EQ(weg, erwartet);
  for (const QString& n : bleiben) EXPECT_TRUE(QFile::exists(ordner() + n)) << n.toStdString();
}

TEST_F(Datenordner, TheWorkFolderOfAnUnfinishedRestoreStays) {
  datei("ebrix2.mdb");
  datei("ebrix2-ruecksicherung-XyZ789/ebrix2.mdb");
  datei(ruecksicherungsmarke);
  Einzelinstanz sperre;
  ASSERT_EQ(sperre.sperren(ordner()), Sperrergebnis::Gesperrt);
  startresteentfernen(ordner());
  EXPECT_TRUE(QFile::exists(ordner() + "ebrix2-ruecksicherung-XyZ789/ebrix2.mdb"));
}

// A symbolic link in a work folder is nothing the program puts there: the folder stays with the
// link, whatever its name, and what it points to (a file, a folder) stays as it was.
TEST_F(Datenordner, ALinkInAWorkFolderKeepsTheFolderAndItsTarget) {
  struct Fall {
    const char* link;  // in the data folder
    bool ordnerziel;   // points to a folder, else to a file
    const char* daneben;  // a file of the program's beside it ("" for none)
  };
  const Fall faelle[] = {
      {"ebrix2-sicherung-Lnk001/datenbank.kopie", false, ""},
      {"ebrix2-sicherung-Lnk002/archiv.zip", false, "ebrix2-sicherung-Lnk002/datenbank.kopie"},
      {"ebrix2-sicherung-Lnk003/archiv.zip", true, ""},
      {"ebrix2-sicherung-Lnk004/datenbank.kopie-journal", true, "ebrix2-sicherung-Lnk004/archiv.zip"},
      {"sicherung-Lnk005/datenbank.kopie", false, ""},
      {"ebrix2-ruecksicherung-Lnk006/ebrix2.mdb", false, ""},
      {"ebrix2-ruecksicherung-Lnk007/Einstellungen.kx2", true, "ebrix2-ruecksicherung-Lnk007/ebrix2.mdb"},
  };
  QTemporaryDir fremd;  // outside the data folder
  ASSERT_TRUE(fremd.isValid());
  const QString zieldatei = fremd.filePath("daten.db"), zielordner = fremd.filePath("Ablage");
  ASSERT_TRUE(dateischreiben(zieldatei, "vom Landwirt"));
  ASSERT_TRUE(QDir().mkpath(zielordner));
  ASSERT_TRUE(dateischreiben(zielordner + "/archiv.zip", "vom Landwirt"));
  for (const Fall& f : faelle) {
    const QString link = ordner() + f.link;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QFile::link(f.ordnerziel ? zielordner : zieldatei, link)) << f.link;
    if (*f.daneben) datei(f.daneben);
  }
  Einzelinstanz sperre;
  ASSERT_EQ(sperre.sperren(ordner()), Sperrergebnis::Gesperrt);
  EXPECT_EQ(startresteentfernen(ordner()), QStringList());
  for (const Fall& f : faelle) {
    const QFileInfo link(ordner() + f.link);
    EXPECT_TRUE(link.isSymLink()) << f.link;
    EXPECT_EQ(link.symLinkTarget().toStdString(), (f.ordnerziel ? zielordner : zieldatei).toStdString()) << f.link;
    if (*f.daneben) EXPECT_TRUE(QFile::exists(ordner() + f.daneben)) << f.daneben;
  }
  EXPECT_EQ(dateiinhalt(zieldatei), QByteArray("vom Landwirt"));
  EXPECT_EQ(QDir(zielordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"archiv.zip"});
  EXPECT_EQ(dateiinhalt(zielordner + "/archiv.zip"), QByteArray("vom Landwirt"));
}

struct Fehlfall {
  const char* titel;
  const char* beleg;  // a file showing that data existed ("" for none)
};
void PrintTo(const Fehlfall& f, std::ostream* os) { *os << f.titel; }

class FehlendeDatenbank : public Datenordner, public ::testing::WithParamInterface<Fehlfall> {};

TEST_P(FehlendeDatenbank, IsNotReplacedByAnEmptyOneWhereDataExisted) {
  const Fehlfall f = GetParam();
  if (*f.beleg) datei(QString::fromUtf8(f.beleg));
  const QString m = fehlendedatenbank(ordner(), "ebrix2.mdb");
  if (!*f.beleg) {
    EXPECT_EQ(m, QString());  // a first start: the empty database is made
    return;
  }
  EXPECT_TRUE(m.contains("Es wird keine neue, leere Datenbank angelegt")) << m.toStdString();
  EXPECT_TRUE(m.contains(QDir::toNativeSeparators(ordner() + QString::fromUtf8(f.beleg)))) << m.toStdString();
  datei("ebrix2.mdb");
  EXPECT_EQ(fehlendedatenbank(ordner(), "ebrix2.mdb"), QString());  // the database is there: nothing to say
}

INSTANTIATE_TEST_SUITE_P(
    Belege, FehlendeDatenbank,
    ::testing::Values(Fehlfall{"Erststart", ""},
                      Fehlfall{"Beiseitegelegt", "vor_ruecksicherung_2024_06_01_080000/ebrix2.mdb"},
                      Fehlfall{"Ausgepackt", "ruecksicherung-AbC123/ebrix2.mdb"},
                      Fehlfall{"Sicherheitskopie", "Sicherheitskopien/ebrix2_vor_Datenuebernahme_20240601_080000.mdb"},
                      Fehlfall{"Marke", "ruecksicherung.laeuft"}),
    [](const auto& info) { return std::string(info.param.titel); });

TEST(Sicherheitskopien, LieInASubfolderThatNoBackupTakes) {
  Testumgebung u;
  u.tier("4711");
  const QString kopien = sicherheitskopienordner(u.ordner());
  ASSERT_EQ(kopien, u.ordner() + "Sicherheitskopien/");
  u.db().kompaktkopie(kopien + "ebrix2_vor_Datenuebernahme_20240615_080000.mdb");
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  Ziplesen z(archiv);
  QVector<Zipeintrag> e;
  ASSERT_TRUE(z.eintraege(&e));
  QStringList namen;
  for (const auto& x : e) namen << x.name;
  EXPECT_EQ(namen, QStringList({"ebrix2.mdb"}));
}

}  // namespace
