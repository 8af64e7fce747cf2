// A restore killed at any step of its swap: the next start finishes or undoes it, so that either
// the archive's data or the previous data are in use, and its message says which.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

struct Abbruchfall {
  int schritt;               // the swap ends after this step (1 marker, 2-3 aside, 4-5 in)
  bool arbeitsordnerweg;     // and the work folder is lost before the next start
  bool gesicherteinGebrauch; // expected: the archive's data (else the previous data) are in use
};
void PrintTo(const Abbruchfall& f, std::ostream* os) {
  *os << "Schritt " << f.schritt << (f.arbeitsordnerweg ? " ohne Arbeitsordner" : "");
}

class Abbruch : public ::testing::TestWithParam<Abbruchfall> {
 protected:
  void TearDown() override { einsetzunterbrechungSetzen({}); }
};

// The archive holds the morning's herd and settings, then an animal and new settings make the
// evening's state; the archive is unpacked into a work folder and the database closed before the
// swap, which is interrupted at f.schritt, so the next start must settle on one of the two states.
TEST_P(Abbruch, TheNextStartLeavesOneWholeStateInUseAndSaysWhich) {
  const Abbruchfall f = GetParam();
  Testumgebung u;
  u.tier("4711");
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Morgen\r\n"));
  const QStringList morgen = tabellenabzug(u.db());
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  u.tier("NEU1");
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Abend\r\n"));
  const QStringList abend = tabellenabzug(u.db());

  const QString arbeit = u.ordner() + "ruecksicherung-abbruch/";
  ASSERT_TRUE(QDir().mkpath(arbeit));
  ASSERT_TRUE(archivauspacken(archiv, arbeit, "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
  u.db().schliessen();
  // For f.schritt 3 the hook answers true for steps 1 and 2 and false from step 3 on, so the swap
  // stops there and reports failure.
  einsetzunterbrechungSetzen([&](int schritt) { return schritt < f.schritt; });
  const QString beiseite = u.ordner() + "vor_ruecksicherung_2024_06_15_180000/";
  EXPECT_FALSE(ruecksicherungeinsetzen(arbeit, u.ordner(), beiseite, &fehler));
  einsetzunterbrechungSetzen({});
  // The marker is what the next start looks for; without it nothing would be resumed.
  ASSERT_TRUE(QFile::exists(u.datei(ruecksicherungsmarke)));
  // Once step 5 is done the archive's data are fully in place, so losing the work folder still
  // leaves them in use; after steps 1, 3 or 4 without the work folder the swap can only be undone.
  if (f.arbeitsordnerweg) QDir(arbeit).removeRecursively();

  const Wiederaufnahme w = unterbrocheneruecksicherung(u.ordner());
  EXPECT_TRUE(w.gefunden);
  EXPECT_TRUE(w.ok) << w.meldung.toStdString();
  EXPECT_FALSE(QFile::exists(u.datei(ruecksicherungsmarke)));
  ASSERT_TRUE(QFile::exists(u.datei("ebrix2.mdb")));
  u.db().oeffnen(u.datei("ebrix2.mdb"));
  // The evening's settings must survive in the kept-aside folder, and the message names that
  // folder with the platform's separators.
  if (f.gesicherteinGebrauch) {
    EXPECT_TRUE(w.meldung.contains("In Gebrauch sind die Daten der Datensicherung")) << w.meldung.toStdString();
    EXPECT_TRUE(w.meldung.contains(QDir::toNativeSeparators(beiseite))) << w.meldung.toStdString();
    EXPECT_EQ(tabellenabzug(u.db()), morgen);
    EXPECT_EQ(dateiinhalt(u.datei("Einstellungen.kx2")), QByteArray("Morgen\r\n"));
    EXPECT_EQ(dateiinhalt(beiseite + "Einstellungen.kx2"), QByteArray("Abend\r\n"));
    EXPECT_FALSE(QDir(arbeit).exists());
  } else {
    EXPECT_TRUE(w.meldung.contains("In Gebrauch sind die bisherigen Daten")) << w.meldung.toStdString();
    EXPECT_EQ(tabellenabzug(u.db()), abend);
    EXPECT_EQ(dateiinhalt(u.datei("Einstellungen.kx2")), QByteArray("Abend\r\n"));
  }
  // The first call removed the marker, so a second start finds nothing to resume.
  EXPECT_FALSE(unterbrocheneruecksicherung(u.ordner()).gefunden);  // nothing left to do
}

// Nine cases: every step with the work folder kept ends in the archive's data; without it only
// step 5 does.
INSTANTIATE_TEST_SUITE_P(
    Schritte, Abbruch,
    ::testing::Values(Abbruchfall{1, false, true}, Abbruchfall{2, false, true}, Abbruchfall{3, false, true},
                      Abbruchfall{4, false, true}, Abbruchfall{5, false, true}, Abbruchfall{1, true, false},
                      Abbruchfall{3, true, false}, Abbruchfall{4, true, false}, Abbruchfall{5, true, true}),
    [](const auto& info) {
      return "Schritt" + std::to_string(info.param.schritt) + (info.param.arbeitsordnerweg ? "OhneArbeit" : "");
    });

// Four kept-aside folders exist before the restore adds a fifth; their year_month_day names sort
// by date, so the two oldest (2023_12_24 and 2024_01_01) go and 2024_02_01, 2024_03_01 and
// 2024_06_15 remain.
TEST(Ruecksicherung, OnlyTheThreeNewestKeptAsideFoldersRemain) {
  Testumgebung u;
  for (const char* n : {"vor_ruecksicherung_2024_01_01_080000", "vor_ruecksicherung_2024_03_01_080000",
                        "vor_ruecksicherung_2024_02_01_080000", "vor_ruecksicherung_2023_12_24_080000"})
    ASSERT_TRUE(QDir(u.ordner()).mkdir(n));
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  const QString arbeit = u.ordner() + "ruecksicherung-x/";
  ASSERT_TRUE(QDir().mkpath(arbeit));
  ASSERT_TRUE(archivauspacken(archiv, arbeit, "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
  u.db().schliessen();
  ASSERT_TRUE(ruecksicherungeinsetzen(arbeit, u.ordner(), u.ordner() + "vor_ruecksicherung_2024_06_15_180000",
                                      &fehler));
  EXPECT_EQ(QDir(u.ordner()).entryList({beiseitemuster}, QDir::Dirs, QDir::Name),
            QStringList({"vor_ruecksicherung_2024_02_01_080000", "vor_ruecksicherung_2024_03_01_080000",
                         "vor_ruecksicherung_2024_06_15_180000"}));
  EXPECT_FALSE(QFile::exists(u.datei(ruecksicherungsmarke)));
}

}  // namespace
