// The restore as plain functions: hostile and damaged archives write nothing, a sound archive
// comes back as it was written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// One hostile entry added to an otherwise sound archive: name is the entry's path as stored in the
// archive, verknuepfung stores it as a link, and uebergroesse, when nonzero, makes its content
// that many zero bytes beyond the per-file limit instead of a short text.
struct Feindfall {
  const char* titel;
  QByteArray name;
  bool verknuepfung = false;
  int uebergroesse = 0;  // bytes beyond the per-file limit
};
// Lets gtest print a case by its title rather than by its raw fields.
void PrintTo(const Feindfall& f, std::ostream* os) { *os << f.titel; }

class Feindlich : public ::testing::TestWithParam<Feindfall> {
 protected:
  Testumgebung u;
};

// Every case builds an archive with a sound database and a settings file plus one hostile entry,
// so the refusal can only come from that entry; unpacking must fail with the common message prefix
// and leave the work folder, the data folder, the outside folder and the absolute path untouched.
TEST_P(Feindlich, NothingIsWrittenAnywhere) {
  const Feindfall f = GetParam();
  u.tier("4711");
  const QByteArray datenbank = dateiinhalt(u.datei("ebrix2.mdb"));
  ASSERT_FALSE(datenbank.isEmpty());
  // The limit is the database size plus 1000 so the sound database passes; with a 20480-byte
  // database the limit is 21480, and the Uebergross case (uebergroesse 1) adds an entry of 21481
  // bytes, exactly one over.
  Ruecksicherungsgrenzen g;
  g.dateigroesse = datenbank.size() + 1000;
  QVector<Roheintrag> eintraege = {{"ebrix2.mdb", datenbank}, {"Einstellungen.kx2", "1\r\n"}};
  eintraege.append({f.name, f.uebergroesse ? QByteArray(g.dateigroesse + f.uebergroesse, '\0') : QByteArray("boese"),
                    f.verknuepfung});
  QTemporaryDir aussen;
  const QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  ASSERT_TRUE(rohesarchiv(archiv, eintraege));

  // Taken after the archive is written outside the data folder, so any later difference comes from
  // unpacking alone.
  const QStringList vorher = dateienin(u.ordner());
  // The work folder lies inside the data folder, where the real restore puts it; QTemporaryDir
  // fills in the XXXXXX and removes the folder at the end of the test.
  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  QString fehler;
  EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", g, &fehler));
  EXPECT_TRUE(fehler.startsWith("Die Datensicherung " + archiv + " kann nicht eingelesen werden: ")) << fehler.toStdString();
  EXPECT_EQ(dateienin(arbeit.path()), QStringList());
  EXPECT_EQ(dateienin(u.ordner()), vorher);
  EXPECT_EQ(dateienin(aussen.path()), QStringList({"ebrix20_backup_2024_06_01.zip"}));
  EXPECT_FALSE(QFile::exists("/tmp/boese_absolut.kx2"));
}

// The names cover climbing out with "..", backslashes, drive letters with and without a slash, an
// absolute path, a subfolder, a folder entry, a link, an oversized file, and names of kinds the
// restore does not take (a text list, a program, a lock file, a journal).
INSTANTIATE_TEST_SUITE_P(
    Archive, Feindlich,
    ::testing::Values(Feindfall{"Pfadausbruch", "../boese.kx2"}, Feindfall{"TiefAusbruch", "a/../../boese.kx2"},
                      Feindfall{"Absolut", "/tmp/boese_absolut.kx2"}, Feindfall{"Rueckstrich", "..\\boese.kx2"},
                      Feindfall{"Laufwerk", "C:/boese.kx2"}, Feindfall{"LaufwerkOhneStrich", "C:boese.kx2"},
                      Feindfall{"Unterordner", "unter/boese.kx2"}, Feindfall{"Ordner", "unter/"},
                      Feindfall{"Verknuepfung", "verweis.kx2", true}, Feindfall{"Uebergross", "gross.kx2", false, 1},
                      Feindfall{"FremdeArt", "LISTE.TXT"}, Feindfall{"Programmdatei", "ebrix2.exe"},
                      Feindfall{"Sperrdatei", "ebrix2.lock"}, Feindfall{"Journal", "ebrix2.mdb-journal"}),
    [](const auto& info) { return std::string(info.param.titel); });

// One archive has no database entry at all; the other has one whose bytes 100 to 4099 are
// overwritten, so the file exists but is not a sound database; both must fail with a message and
// an empty work folder.
TEST(Ruecksicherung, AnArchiveWithoutASoundDatabaseIsRefused) {
  Testumgebung u;
  QTemporaryDir aussen;
  const QString ohne = aussen.filePath("ohne.zip"), kaputt = aussen.filePath("kaputt.zip");
  ASSERT_TRUE(rohesarchiv(ohne, {{"Einstellungen.kx2", "1\r\n"}}));
  QByteArray db = dateiinhalt(u.datei("ebrix2.mdb"));
  db.replace(100, 4000, QByteArray(4000, 'x'));  // pages overwritten
  ASSERT_TRUE(rohesarchiv(kaputt, {{"ebrix2.mdb", db}}));
  for (const QString& archiv : {ohne, kaputt}) {
    QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
    QString fehler;
    EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) << archiv.toStdString();
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(dateienin(arbeit.path()), QStringList());
  }
}

// The archive comes from a real backup; two bytes are inverted 300 bytes past the end of the first
// place the entry name appears (10 is the length of "ebrix2.mdb"), then the archive is cut to half
// its size.
TEST(Ruecksicherung, ADamagedArchiveIsRefusedAndTheDataStay) {
  Testumgebung u;
  u.tier("4711");
  const QString archiv = u.ordner() + "ebrix20_backup_2024_06_15.zip";
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  QByteArray roh = dateiinhalt(archiv);
  const int i = roh.indexOf("ebrix2.mdb") + 10 + 300;
  roh[i] = static_cast<char>(roh[i] ^ 0xFF);
  roh[i + 1] = static_cast<char>(roh[i + 1] ^ 0xFF);
  ASSERT_TRUE(dateischreiben(archiv, roh));
  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  // The second attempt reuses the same work folder, so the first refusal must already have left it
  // empty for the later check to mean anything.
  EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler));
  EXPECT_EQ(dateienin(arbeit.path()), QStringList());
  ASSERT_TRUE(dateischreiben(archiv, roh.left(roh.size() / 2)));  // cut off
  EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler));
  EXPECT_EQ(dateienin(arbeit.path()), QStringList());
}

// The tables and the settings file are snapshotted before the archive is made; after the day's
// changes the unpacked archive is swapped in and must reproduce that snapshot exactly.
TEST(Ruecksicherung, RoundTripGivesBackTheDatabaseAndFilesAsTheyWere) {
  Testumgebung u;
  const qint64 sau = u.tier("4711", "Sau", {{"Gruppe", "Gruppe Ä"}, {"Geburtsdatum", "01.02.2022"}});
  u.tier("E1", "Eber");
  u.db().einfuegen("Belegung", {{"Kennung", sau}, {"Datum", "03.05.2024"}});
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Stand am Morgen\r\n"));
  const QStringList vorher = tabellenabzug(u.db());
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();

  // the day goes on: changes that the restore takes back
  u.db().ausfuehren("delete from Belegung");
  u.tier("NEU1");
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Stand am Abend\r\n"));
  ASSERT_TRUE(dateischreiben(u.datei("nurheute.kx1"), "bleibt"));
  ASSERT_NE(tabellenabzug(u.db()), vorher);

  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  ASSERT_TRUE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
  // The open database is closed before the swap replaces its file, and opened again from
  // datenbankpfad afterwards to read the restored tables.
  u.db().schliessen();
  const QString beiseite = u.ordner() + "vor_ruecksicherung/";
  ASSERT_TRUE(ruecksicherungeinsetzen(arbeit.path(), u.ordner(), beiseite, &fehler)) << fehler.toStdString();
  u.db().oeffnen(datenbankpfad);
  EXPECT_EQ(tabellenabzug(u.db()), vorher);
  EXPECT_EQ(dateiinhalt(u.datei("Einstellungen.kx2")), QByteArray("Stand am Morgen\r\n"));
  // Files absent from the archive are neither removed nor moved aside, while files the archive
  // does hold have their current versions kept under beiseite.
  EXPECT_EQ(dateiinhalt(u.datei("nurheute.kx1")), QByteArray("bleibt"));  // not in the archive: stays
  EXPECT_EQ(dateiinhalt(beiseite + "Einstellungen.kx2"), QByteArray("Stand am Abend\r\n"));  // kept aside
  EXPECT_TRUE(QFile::exists(beiseite + "ebrix2.mdb"));
  // The swap moves every unpacked file out of the work folder, leaving it empty.
  EXPECT_EQ(dateienin(arbeit.path()), QStringList());
}

}  // namespace

namespace {

// A copy of the test's database file changed by one statement (run on the copy).
QByteArray veraendertedatenbank(Testumgebung& u, const char* sql) {
  // Copies the test database into a temporary folder, runs the statement on the copy only, and
  // returns the copy's bytes; an empty statement gives an unchanged copy, and a failed copy
  // returns an empty array, which the caller's ASSERT_FALSE(isEmpty) stops on.
  QTemporaryDir d;
  const QString kopie = d.filePath("kopie.mdb");
  if (!QFile::copy(u.datei("ebrix2.mdb"), kopie)) return {};
  Datenbank k;
  k.oeffnen(kopie);
  if (*sql) k.ausfuehren(QString::fromUtf8(sql));
  k.schliessen();
  return dateiinhalt(kopie);
}

struct Fremdfall {
  const char* titel;
  const char* sql;  // applied to a copy of a program database
  bool fremd;       // instead: a database of another program
};
void PrintTo(const Fremdfall& f, std::ostream* os) { *os << f.titel; }

class FremdeDatenbank : public ::testing::TestWithParam<Fremdfall> {};

// A database from another program, or this program's database with a table or a column dropped,
// must be refused while unpacking, before the swap step, so the data folder's listing and its
// database file stay byte for byte as they were.
TEST_P(FremdeDatenbank, IsRefusedBeforeAnythingIsReplaced) {
  const Fremdfall f = GetParam();
  Testumgebung u;
  u.tier("4711");
  QByteArray inhalt;
  if (f.fremd) {
    QTemporaryDir d;
    Datenbank fremd;
    fremd.oeffnen(d.filePath("fremd.db"));
    fremd.ausfuehren("create table Kunden (Name text)");
    fremd.schliessen();
    inhalt = dateiinhalt(d.filePath("fremd.db"));
  } else {
    inhalt = veraendertedatenbank(u, f.sql);
  }
  ASSERT_FALSE(inhalt.isEmpty());
  QTemporaryDir aussen;
  const QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.mdb", inhalt}, {"Einstellungen.kx2", "fremd\r\n"}}));
  const QStringList vorher = dateienin(u.ordner());
  const QByteArray dbvorher = dateiinhalt(u.datei("ebrix2.mdb"));

  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  QString fehler;
  EXPECT_FALSE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler));
  EXPECT_TRUE(fehler.startsWith("Die Datensicherung " + archiv + " kann nicht eingelesen werden: "))
      << fehler.toStdString();
  EXPECT_EQ(dateienin(arbeit.path()), QStringList());
  EXPECT_EQ(dateienin(u.ordner()), vorher);
  EXPECT_EQ(dateiinhalt(u.datei("ebrix2.mdb")), dbvorher);
}

INSTANTIATE_TEST_SUITE_P(
    Archive, FremdeDatenbank,
    ::testing::Values(Fremdfall{"AndereAnwendung", "", true},
                      Fremdfall{"OhneTabelle", "drop table Verluste", false},
                      Fremdfall{"OhneFeld", "alter table Belegung drop column Deckanzahl", false}),
    [](const auto& info) { return std::string(info.param.titel); });

// The archive's names differ from the data folder's only in letter case; after the swap the
// listing shows one file per name in the case the program uses (einstellungen.KX2 becomes
// Einstellungen.kx2, q_datensicherung.ze8 becomes Q_Datensicherung.ZE8), and the replaced
// Eigene.kx1 is kept aside with its current content.
TEST(Ruecksicherung, EntriesInOtherLetterCaseReplaceTheFilesTheProgramUses) {
  Testumgebung u;
  u.tier("4711");
  const QByteArray gesichert = dateiinhalt(u.datei("ebrix2.mdb"));
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "heute\r\n"));
  ASSERT_TRUE(dateischreiben(u.datei("Eigene.kx1"), "heute"));
  u.tier("NEU1");  // the day goes on
  QTemporaryDir aussen;
  const QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  ASSERT_TRUE(rohesarchiv(archiv, {{"EBRIX2.MDB", gesichert},
                                   {"einstellungen.KX2", "gesichert\r\n"},
                                   {"EIGENE.KX1", "gesichert"},
                                   {"q_datensicherung.ze8", "\r\n"}}));
  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  QString fehler;
  ASSERT_TRUE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
  u.db().schliessen();
  ASSERT_TRUE(ruecksicherungeinsetzen(arbeit.path(), u.ordner(), u.ordner() + "vor_ruecksicherung/", &fehler))
      << fehler.toStdString();
  EXPECT_EQ(dateienin(u.ordner()),
            QStringList({"Eigene.kx1", "Einstellungen.kx2", "Q_Datensicherung.ZE8", "ebrix2.mdb"}));
  EXPECT_EQ(dateiinhalt(u.datei("ebrix2.mdb")), gesichert);
  EXPECT_EQ(dateiinhalt(u.datei("Einstellungen.kx2")), QByteArray("gesichert\r\n"));
  EXPECT_EQ(dateiinhalt(u.datei("Eigene.kx1")), QByteArray("gesichert"));
  EXPECT_EQ(dateiinhalt(u.ordner() + "vor_ruecksicherung/Eigene.kx1"), QByteArray("heute"));
}

// The archive holds the database three times, under the temporary name ebrix2.$$$, the proper
// name, and a safety-copy name; only the proper name and the settings file are unpacked.
TEST(Ruecksicherung, AnOlderArchivesTemporaryFilesAndSafetyCopiesAreNotRestored) {
  Testumgebung u;
  const QByteArray datenbank = dateiinhalt(u.datei("ebrix2.mdb"));
  QTemporaryDir aussen;
  const QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.$$$", datenbank},
                                   {"ebrix2.mdb", datenbank},
                                   {"ebrix2_vor_Datenuebernahme_20240101_120000.mdb", datenbank},
                                   {"Einstellungen.kx2", "1\r\n"}}));
  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  QString fehler;
  ASSERT_TRUE(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
  EXPECT_EQ(dateienin(arbeit.path()), QStringList({"Einstellungen.kx2", "ebrix2.mdb"}));
}

}  // namespace
