// The start-up after a restore that did not end: the farmer's data are in use again (never an
// empty herd), and a message says which data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "core/datenbankschema.h"
#include "core/globals.h"
#include "mainwindow/ea_ebrix.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

struct StartNachRuecksicherung : ::testing::Test {
  QTemporaryDir ordner;
  QString daten;
  void SetUp() override {
    daten = ordner.path() + "/Daten/";
    ASSERT_TRUE(QDir().mkpath(daten));
    // Points the program's data folder at the temporary folder, so every database path the code
    // under test builds lies under daten.
    qputenv("EBRIX2_DATENORDNER", daten.toUtf8());
    datenbank().schliessen();
  }
  void TearDown() override {
    // Clears the interruption hook here too, because a failed assertion between setting and
    // clearing it returns early and would leave it active for later tests.
    einsetzunterbrechungSetzen({});
    datenbank().schliessen();
    qunsetenv("EBRIX2_DATENORDNER");
  }
  // A database with one sow, written to pfad.
  static void datenbankmiteinersau(const QString& pfad) {
    // Creates an empty database file first, so that oeffnen has a file to open.
    datenbankdateianlegen(pfad);
    Datenbank db;
    db.oeffnen(pfad);
    db.einfuegen("Sauen", {{"Nummer", "4711"}, {"Art", "Sau"}});
  }
};

TEST_F(StartNachRuecksicherung, ASwapKilledAfterTheOldFilesWentAsideIsFinished) {
  datenbankmiteinersau(daten + "ebrix2.mdb");
  QString fehler;
  Datenbank quelle;
  quelle.oeffnen(daten + "ebrix2.mdb");
  ASSERT_TRUE(archiverstellen(quelle, daten, daten + sicherungsname("15.06.2024"), &fehler)) << fehler.toStdString();
  const QString arbeit = daten + "ruecksicherung-abc123/";
  ASSERT_TRUE(QDir().mkpath(arbeit));
  ASSERT_TRUE(archivauspacken(daten + sicherungsname("15.06.2024"), arbeit, "ebrix2.mdb", {}, &fehler))
      << fehler.toStdString();
  quelle.schliessen();
  // killed when the current database was aside and the restored one not yet in place
  einsetzunterbrechungSetzen([](int schritt) { return schritt < 2; });
  ASSERT_FALSE(ruecksicherungeinsetzen(arbeit, daten, daten + "vor_ruecksicherung_2024_06_15_180000/", &fehler));
  einsetzunterbrechungSetzen({});
  // The interruption must leave no database at the usual place, which is the state the start has
  // to repair.
  ASSERT_FALSE(QFile::exists(daten + "ebrix2.mdb"));

  Skriptdialoge s;
  s.meldung("~In Gebrauch sind die Daten der Datensicherung.");
  EA_Ebrix w;
  ASSERT_TRUE(w.laden());
  EXPECT_TRUE(s.fertig()) << s.bericht().toStdString();
  // One sow means the data restored from the backup are in use, not a new empty database.
  EXPECT_EQ(datenbank().wert("select count(*) from Sauen").toInt(), 1);
  EXPECT_FALSE(QDir(arbeit).exists());
}

TEST_F(StartNachRuecksicherung, AMissingDatabaseIsNotReplacedByAnEmptyOneWhereDataWereKeptAside) {
  // Only the kept-aside folder holds a database; daten itself has no ebrix2.mdb.
  ASSERT_TRUE(QDir().mkpath(daten + "vor_ruecksicherung_2024_06_15_180000"));
  datenbankmiteinersau(daten + "vor_ruecksicherung_2024_06_15_180000/ebrix2.mdb");
  Skriptdialoge s;
  s.meldung("~" + QDir::toNativeSeparators(daten + "vor_ruecksicherung_2024_06_15_180000/ebrix2.mdb"));
  EA_Ebrix w;
  // Loading fails rather than creating an empty herd, and the message names the kept-aside file.
  EXPECT_FALSE(w.laden());
  EXPECT_TRUE(s.fertig()) << s.bericht().toStdString();
  EXPECT_FALSE(QFile::exists(daten + "ebrix2.mdb"));
}

}  // namespace
