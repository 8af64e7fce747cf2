// The reasons the restore gives for an archive it refuses say what is wrong with the archive:
// a name twice, a name too long for a file; never a system number or a file "already there".
#include <gtest/gtest.h>

#include <zip.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <functional>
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

// A damaged archive is refused with what is wrong with it, never with a number of the zip library.
struct Schadenfall {
  const char* titel;
  std::function<void(QByteArray&)> schaden;
  const char* eintrag;  // the entry that cannot be read; none when the archive cannot be opened
  const char* grund;
};
void PrintTo(const Schadenfall& f, std::ostream* os) { *os << f.titel; }

class Beschaedigt : public Archivgruende, public ::testing::WithParamInterface<Schadenfall> {};

// The archive the cases damage: the database deflated, the settings stored as they are.
bool schadensarchiv(const QString& pfad, const QByteArray& db) {
  static const QByteArray einstellungen = "Sauen=120\r\nEber=4\r\n";
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) return false;
  const zip_int64_t a = zip_file_add(z, "ebrix2.mdb", zip_source_buffer(z, db.constData(), db.size(), 0), 0);
  const zip_int64_t b = zip_file_add(
      z, "Einstellungen.kx2", zip_source_buffer(z, einstellungen.constData(), einstellungen.size(), 0), 0);
  if (a < 0 || b < 0 || zip_set_file_compression(z, zip_uint64_t(b), ZIP_CM_STORE, 0) != 0) {
    zip_discard(z);
    return false;
  }
  return zip_close(z) == 0;
}

TEST_P(Beschaedigt, IsRefusedWithWhatIsWrong) {
  const Schadenfall& f = GetParam();
  u.tier("4711");
  ASSERT_TRUE(schadensarchiv(archiv, dateiinhalt(u.datei("ebrix2.mdb"))));
  QByteArray roh = dateiinhalt(archiv);
  f.schaden(roh);
  ASSERT_TRUE(dateischreiben(archiv, roh));
  const QString fehler = auspacken();
  const QString erwartet =
      f.eintrag ? kopf() + "Der Eintrag " + f.eintrag + " des Archivs ist beschädigt: " + QString::fromUtf8(f.grund)
                : kopf() + "Das Archiv " + archiv + " kann nicht gelesen werden: " + QString::fromUtf8(f.grund);
  EXPECT_EQ(fehler.toStdString(), erwartet.toStdString());
  EXPECT_FALSE(fehler.contains("ZIP-Bibliothek"));
}

qsizetype ende(const QByteArray& r) { return r.lastIndexOf(QByteArray("PK\x05\x06", 4)); }

INSTANTIATE_TEST_SUITE_P(
    Archive, Beschaedigt,
    ::testing::Values(
        // the end record names a second disk
        Schadenfall{"MehrereDatentraeger", [](QByteArray& r) { r[ende(r) + 4] = 1; }, nullptr,
                    "Das Archiv gibt an, auf mehrere Datenträger verteilt zu sein: es ist beschädigt oder nur ein "
                    "Teil eines Archivs."},
        Schadenfall{"Abgeschnitten", [](QByteArray& r) { r.truncate(r.size() / 2); }, nullptr,
                    "Die Datei ist kein ZIP-Archiv oder ihr Ende fehlt."},
        // the directory's records taken out, the end record left: it counts two entries where none are
        Schadenfall{"OhneVerzeichnis",
                    [](QByteArray& r) {
                      const qsizetype cd = r.indexOf(QByteArray("PK\x01\x02", 4));
                      r = r.left(cd) + r.mid(ende(r));
                    },
                    nullptr, "Das Archiv ist beschädigt: sein Verzeichnis passt nicht zu den Einträgen."},
        // one byte of the stored settings changed: its CRC no longer fits
        Schadenfall{"Pruefsumme", [](QByteArray& r) { r[r.indexOf("Sauen=120")] = 's'; }, "Einstellungen.kx2",
                    "Die Prüfsumme eines Eintrags stimmt nicht: das Archiv ist beschädigt."},
        // bytes in the middle of the deflated database that no deflate stream holds (zlib's data error)
        Schadenfall{"GepackteDaten",
                    [](QByteArray& r) {
                      const qsizetype p = r.indexOf("ebrix2.mdb") + 10 + 200;
                      for (qsizetype k = 0; k < 40; ++k) r[p + k] = char(0xFF);
                    },
                    "ebrix2.mdb", "Die gepackten Daten eines Eintrags sind beschädigt."},
        Schadenfall{"KeinArchiv", [](QByteArray& r) { r = "PK das ist kein Archiv"; }, nullptr,
                    "Die Datei ist kein ZIP-Archiv oder ihr Ende fehlt."}),
    [](const auto& info) { return std::string(info.param.titel); });

}  // namespace
