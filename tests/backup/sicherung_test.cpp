// The backup as plain functions: the due stick, the file filter, the state file, the archive
// (snapshot, checked, renamed only when sound), copying, pruning and the restore preselection.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <new>

#include "backup/sicherung.h"
#include "common/dateigrenze.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "platform/faeden.h"
#include "platform/textdatei.h"
#include "platform/ziparchiv.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

struct Stickfall {
  const char* monat;
  const char* jahr;
  const char* erwartet;
};
void PrintTo(const Stickfall& f, std::ostream* os) { *os << f.monat << " / " << f.jahr; }

class Faelligkeit : public ::testing::TestWithParam<Stickfall> {};

TEST_P(Faelligkeit, DueStickAtItsBoundaries) {
  const Stickfall f = GetParam();
  EXPECT_EQ(faelligerstick(QString::fromUtf8(f.monat), QString::fromUtf8(f.jahr), "15.06.2024"),
            QString::fromUtf8(f.erwartet));
}

// 15.06.2024 minus 60 days is 16.04.2024, minus 61 is 15.04.2024; minus 180 is 18.12.2023, minus 181 is 17.12.2023.
INSTANTIATE_TEST_SUITE_P(
    Stichtage, Faelligkeit,
    ::testing::Values(Stickfall{"", "", "rot"},                       // first use: red
                      Stickfall{"16.04.2024", "18.12.2023", "grün"},  // 60 and 180 days: nothing due
                      Stickfall{"15.04.2024", "18.12.2023", "blau"},  // 61 days: blue
                      Stickfall{"16.04.2024", "17.12.2023", "rot"},   // 181 days: red
                      Stickfall{"15.04.2024", "17.12.2023", "rot"},   // both due: red goes first
                      Stickfall{"", "01.06.2024", "blau"},            // no monthly backup yet
                      Stickfall{"kein Datum", "01.06.2024", "grün"},  // a text that is no date: not due
                      Stickfall{"01.06.2024", "irgendwas", "grün"}, Stickfall{"15.06.2024", "15.06.2024", "grün"}),
    [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST(Sicherungsdateien, TheFilterKeepsReportsArchivesAndTheRunningProgramsFilesOut) {
  for (const char* drin : {"ebrix2.mdb", "Einstellungen.kx2", "Q_Datensicherung.ZE8", "EB_Neues_Schwein.KX1",
                           "report.htm", "xy", "a.txtx"})
    EXPECT_TRUE(indiesicherung(QString::fromUtf8(drin))) << drin;
  for (const char* draussen : {"LISTE.TXT", "gridli.txt", "bericht.PdF", "bericht.pDf", "notiztxt",
                               "alt.zip", "Spaltenbreiten.ini", "HILFEEBRIX.HLP", "x.dll", "a.EXE", "b.ocx", "c.vbx",
                               "d.doc", "ebrix2.lock", "ebrix2.mdb-journal", "ebrix2.mdb-wal", "ebrix2.mdb-shm"})
    EXPECT_FALSE(indiesicherung(QString::fromUtf8(draussen))) << draussen;
  EXPECT_FALSE(indiesicherung("bericht.pdf"));
  EXPECT_EQ(sicherungsname("05.03.2024"), "ebrix20_backup_2024_03_05.zip");
}

TEST(Sicherungszustand, StateFileRoundTripAndLenientReading) {
  QTemporaryDir d;
  const QString pfad = d.filePath("Q_Datensicherung.ZE8");
  EXPECT_FALSE(zustandlesen(pfad).konzept);  // missing file: empty state
  Sicherungszustand z{"01.06.2024", "", "03.01.2024", "01.06.2024", true, "  /wolke/Ordner  "};
  ASSERT_TRUE(zustandschreiben(pfad, z));
  EXPECT_EQ(dateiinhalt(pfad), QByteArray("01.06.2024\r\n\r\n03.01.2024\r\n01.06.2024\r\n 1 \r\n/wolke/Ordner\r\n"));
  const Sicherungszustand g = zustandlesen(pfad);
  EXPECT_EQ(g.woche, "01.06.2024");
  EXPECT_EQ(g.monat, "");
  EXPECT_EQ(g.jahr, "03.01.2024");
  EXPECT_TRUE(g.konzept);
  EXPECT_EQ(g.cloudordner, "/wolke/Ordner");
  ASSERT_TRUE(dateischreiben(pfad, "01.01.2024\r\n\r\n\r\n\r\nx\r\n"));  // short, fifth line no number
  const Sicherungszustand k = zustandlesen(pfad);
  EXPECT_EQ(k.woche, "01.01.2024");
  EXPECT_FALSE(k.konzept);
  EXPECT_EQ(k.cloudordner, "");
}

TEST(Sicherungsliste, PruningKeepsTheNewestThreeAndPreselectionFollowsTheNames) {
  const QStringList fuenf = {"ebrix20_backup_2024_05_01.zip", "ebrix20_backup_2023_12_01.zip",
                             "ebrix20_backup_2024_06_01.zip", "ebrix20_backup_2024_01_01.zip",
                             "ebrix20_backup_2024_02_01.zip"};
  EXPECT_EQ(zuentfernendesicherungen(fuenf), QStringList({"ebrix20_backup_2023_12_01.zip", "ebrix20_backup_2024_01_01.zip"}));
  EXPECT_TRUE(zuentfernendesicherungen(fuenf.mid(0, 3)).isEmpty());

  const QStringList daten = {"ebrix20_backup_2024_02_01.zip", "ebrix20_backup_2024_03_01.zip"};
  const QStringList stick = {"ebrix20_backup_2024_05_02.zip"};
  auto v = vorauswahl(stick, daten);
  EXPECT_EQ(v.liste, 0);  // the stick's newer one
  EXPECT_EQ(v.zeile, 0);
  v = vorauswahl({"ebrix20_backup_2024_03_01.zip"}, daten);  // same name: the data folder's stays
  EXPECT_EQ(v.liste, 1);
  EXPECT_EQ(v.zeile, 1);
  EXPECT_EQ(vorauswahl(stick, {}).liste, -1);  // nothing in the data folder: nothing preselected
}

class Archiv : public Testdatenbank {
 protected:
  void TearDown() override {
    archivstoerungSetzen({});
    Testdatenbank::TearDown();
  }
};

TEST_F(Archiv, HoldsTheFilteredFilesAndASoundSnapshotOfTheOpenDatabase) {
  tier("4711");
  tier("E1", "Eber");
  ASSERT_TRUE(dateischreiben(ordner() + "Einstellungen.kx2", "1\r\n2\r\n"));
  ASSERT_TRUE(dateischreiben(ordner() + "LISTE.TXT", "Bericht"));
  ASSERT_TRUE(dateischreiben(ordner() + "alt.zip", "PK"));
  ASSERT_TRUE(QDir(ordner()).mkdir("Unterordner"));
  ASSERT_TRUE(dateischreiben(ordner() + "Unterordner/tief.kx2", "x"));

  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  QString fehler;
  int schritte = 0;
  ASSERT_TRUE(archiverstellen(db(), ordner(), archiv, &fehler, [&](int, int) { ++schritte; })) << fehler.toStdString();
  EXPECT_EQ(schritte, dateienin(ordner()).size() - 1);  // every file listed before, the archive came after

  Ziplesen z(archiv);
  QVector<Zipeintrag> e;
  ASSERT_TRUE(z.eintraege(&e));
  QStringList namen;
  for (const auto& x : e) namen << x.name;
  EXPECT_EQ(namen, QStringList({"Einstellungen.kx2", "ebrix2.mdb"}));
  QTemporaryDir aus;
  ASSERT_TRUE(z.auspacken(1, aus.filePath("ebrix2.mdb"), 1 << 30));
  Datenbank probe;
  probe.oeffnen(aus.filePath("ebrix2.mdb"));
  EXPECT_EQ(probe.wert("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(probe.wert("select count(*) from Sauen").toInt(), 2);
  // no work folder or temporary file is left behind
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Unterordner"}));
}

TEST_F(Archiv, AFailedPackingLeavesTheEarlierArchiveAndReportsTheFailure) {
  tier("4711");
  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  ASSERT_TRUE(dateischreiben(archiv, "das alte Archiv vom Morgen"));
  // the folder the archive is written in vanishes before the close: libzip's close fails
  archivstoerungSetzen([](const QString& arbeit) { QDir(arbeit).removeRecursively(); });
  QString fehler;
  EXPECT_FALSE(archiverstellen(db(), ordner(), archiv, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  EXPECT_EQ(dateiinhalt(archiv), QByteArray("das alte Archiv vom Morgen"));
}

// Memory running out on a thread that packs the database: the backup says so in German, the
// program goes on, the earlier archive of the day stays and no work folder is left.
TEST_F(Archiv, MemoryRunningOutOnAPackingThreadLeavesTheEarlierArchive) {
  tier("4711");
  // a database of several blocks, so it is packed on helpers
  ASSERT_TRUE(dateischreiben(ordner() + "Einstellungen.kx2", QByteArray(3 << 20, 'x')));
  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  ASSERT_TRUE(dateischreiben(archiv, "das alte Archiv vom Morgen"));
  std::atomic<int> geworfen{0};
  struct Zuruecksetzen {
    ~Zuruecksetzen() { aufgabenprobeSetzen({}); }
  } zuruecksetzen;
  aufgabenprobeSetzen([&](int, bool aufHelfer) {
    if (!aufHelfer) return;
    ++geworfen;
    throw std::bad_alloc();
  });
  QString fehler;
  EXPECT_FALSE(archiverstellen(db(), ordner(), archiv, &fehler));
  EXPECT_GT(geworfen.load(), 0);
  EXPECT_EQ(fehler.toStdString(), (ordner() + "Einstellungen.kx2 kann nicht in das Archiv aufgenommen werden: Der "
                                               "Arbeitsspeicher reicht nicht aus.")
                                      .toStdString());
  EXPECT_EQ(dateiinhalt(archiv), QByteArray("das alte Archiv vom Morgen"));
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// The database goes in as a snapshot in the work folder; a failure while packing it names the
// database the person knows, not the snapshot.
TEST_F(Archiv, MemoryRunningOutWhilePackingTheDatabaseNamesTheDatabase) {
  tier("4711");
  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  std::atomic<int> geworfen{0};
  struct Zuruecksetzen {
    ~Zuruecksetzen() { aufgabenprobeSetzen({}); }
  } zuruecksetzen;
  aufgabenprobeSetzen([&](int, bool) {
    ++geworfen;
    throw std::bad_alloc();
  });
  QString fehler;
  EXPECT_FALSE(archiverstellen(db(), ordner(), archiv, &fehler));
  EXPECT_GT(geworfen.load(), 0);
  EXPECT_EQ(fehler.toStdString(), (ordner() + "ebrix2.mdb kann nicht in das Archiv aufgenommen werden: Der "
                                               "Arbeitsspeicher reicht nicht aus.")
                                      .toStdString());
  EXPECT_FALSE(QFileInfo::exists(archiv));
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Archiv, LeavesOutTheProgramsOwnTemporaryFilesAndSafetyCopies) {
  tier("4711");
  const QStringList eigene = {"ebrix2.$$$", "ebrix2.$$$-journal", "ebrix2_vor_Datenuebernahme_20240101_120000.mdb",
                              "Einstellungen.kx2.~4711-0", "report-1.htm.tmp", "ebrix20_backup_2024_06_01.zip.teil",
                              "ebrix2.mdb.neu", "ebrix2.probe~4711", "ruecksicherung.laeuft"};
  for (const QString& n : eigene) {
    EXPECT_FALSE(indiesicherung(n)) << n.toStdString();
    ASSERT_TRUE(dateischreiben(ordner() + n, QByteArray(100000, 'x')));
  }
  ASSERT_TRUE(dateischreiben(ordner() + "Einstellungen.kx2", "1\r\n"));
  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  QString fehler;
  ASSERT_TRUE(archiverstellen(db(), ordner(), archiv, &fehler)) << fehler.toStdString();
  Ziplesen z(archiv);
  QVector<Zipeintrag> e;
  ASSERT_TRUE(z.eintraege(&e));
  QStringList namen;
  for (const auto& x : e) namen << x.name;
  EXPECT_EQ(namen, QStringList({"Einstellungen.kx2", "ebrix2.mdb"}));
}

// A write of the database's copy that the disk refuses (past a limit of the file's size it answers with an
// input/output error, as a bad page of the file would) is no damage of the sound file: the failure keeps
// its own words, nothing is held and no archive is made.
TEST_F(Archiv, ARefusedWriteOfTheCopyOfASoundFileKeepsItsOwnWordsAndHoldsNothing) {
  db().ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                  "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
  const QString archiv = ordner() + "ebrix20_backup_2024_06_15.zip";
  const Kindergebnis e = mitDateigrenze(QFileInfo(ordner() + "ebrix2.mdb").size() / 2, [&](QString* text) {
    QString fehler;
    bool ok = false;
    try {
      ok = archiverstellen(db(), ordner(), archiv, &fehler);
    } catch (const DatenbankFehler& x) {
      fehler = "geworfen: " + x.meldung;
    }
    *text = fehler + "|" + db().schreibsperrgrund();
    return ok;
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(e.text.toStdString(), "Die Datenbank kann nicht für die Datensicherung kopiert werden: Beim Lesen oder "
                                  "Schreiben der Datenbank hat der Datenträger einen Fehler gemeldet. (Fehlercode 10)|");
  EXPECT_FALSE(QFileInfo::exists(archiv));
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST(Kopie, CopiesThroughATemporaryNameAndLeavesTheTargetOnFailure) {
  QTemporaryDir d;
  ASSERT_TRUE(dateischreiben(d.filePath("a.zip"), "Inhalt"));
  ASSERT_TRUE(dateischreiben(d.filePath("b.zip"), "alt"));
  EXPECT_TRUE(dateikopieren(d.filePath("a.zip"), d.filePath("b.zip")));
  EXPECT_EQ(dateiinhalt(d.filePath("b.zip")), QByteArray("Inhalt"));
  QString fehler;
  EXPECT_FALSE(dateikopieren(d.filePath("a.zip"), d.filePath("fehlt/c.zip"), &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  EXPECT_EQ(dateienin(d.path()), QStringList({"a.zip", "b.zip"}));
}

}  // namespace
