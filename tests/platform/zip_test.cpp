// The zip layer: an archive exists only when closed without error; reading checks every CRC.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <zip.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "common/dateihilfe.h"
#include "platform/faeden.h"
#include "platform/ziparchiv.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

TEST(Zip, AnArchiveNotClosedOrWithAFailedEntryLeavesNothing) {
  QTemporaryDir d;
  ASSERT_TRUE(dateischreiben(d.filePath("a.kx2"), "Inhalt A"));
  {
    Zipschreiber z(d.filePath("x.zip"));
    ASSERT_TRUE(z.dateihinzufuegen("a.kx2", d.filePath("a.kx2")));
  }  // ends without schliessen
  EXPECT_FALSE(QFile::exists(d.filePath("x.zip")));

  Zipschreiber z(d.filePath("y.zip"));
  ASSERT_TRUE(z.dateihinzufuegen("a.kx2", d.filePath("a.kx2")));
  QFile::remove(d.filePath("a.kx2"));  // the source is gone when the archive is written
  EXPECT_FALSE(z.schliessen());
  EXPECT_FALSE(z.fehler().isEmpty());
  EXPECT_FALSE(QFile::exists(d.filePath("y.zip")));
  EXPECT_EQ(dateienin(d.path()), QStringList());
}

TEST(Zip, RoundTripWithUmlautsAndCompression) {
  QTemporaryDir d;
  QByteArray gross(200000, 'a');
  ASSERT_TRUE(dateischreiben(d.filePath("Sauen_Übersicht.kx2"), gross));
  {
    Zipschreiber z(d.filePath("x.zip"));
    ASSERT_TRUE(z.dateihinzufuegen("Sauen_Übersicht.kx2", d.filePath("Sauen_Übersicht.kx2")));
    ASSERT_TRUE(z.schliessen()) << z.fehler().toStdString();
  }
  Ziplesen r(d.filePath("x.zip"));
  QVector<Zipeintrag> e;
  ASSERT_TRUE(r.eintraege(&e));
  ASSERT_EQ(e.size(), 1);
  EXPECT_EQ(e[0].name, "Sauen_Übersicht.kx2");
  EXPECT_EQ(e[0].groesse, gross.size());
  EXPECT_LT(e[0].gepackt, 10000);  // deflated
  EXPECT_EQ(e[0].crc, crc32(gross.constData(), gross.size()));
  EXPECT_TRUE(r.pruefen(0));
  EXPECT_FALSE(r.auspacken(0, d.filePath("klein"), 1000));  // over the limit: refused, nothing left
  EXPECT_FALSE(QFile::exists(d.filePath("klein")));
  ASSERT_TRUE(r.auspacken(0, d.filePath("aus"), 1 << 20));
  EXPECT_EQ(dateiinhalt(d.filePath("aus")), gross);
}

TEST(Zip, ADamagedEntryFailsItsCheckAndWritesNothing) {
  QTemporaryDir d;
  QByteArray inhalt;
  for (int i = 0; i < 5000; ++i) inhalt += QByteArray::number(i * 7919 % 10007) + ";";
  ASSERT_TRUE(rohesarchiv(d.filePath("x.zip"), {{"daten.kx2", inhalt}}));
  QByteArray roh = dateiinhalt(d.filePath("x.zip"));
  const int mitte = roh.indexOf("daten.kx2") + 9 + 200;  // inside the compressed data
  roh[mitte] = static_cast<char>(roh[mitte] ^ 0x5A);
  ASSERT_TRUE(dateischreiben(d.filePath("x.zip"), roh));
  Ziplesen r(d.filePath("x.zip"));
  ASSERT_TRUE(r.offen());
  EXPECT_FALSE(r.pruefen(0));
  EXPECT_FALSE(r.auspacken(0, d.filePath("aus"), 1 << 20));
  EXPECT_FALSE(QFile::exists(d.filePath("aus")));

  ASSERT_TRUE(dateischreiben(d.filePath("kein.zip"), "PK das ist kein Archiv"));
  Ziplesen k(d.filePath("kein.zip"));
  EXPECT_FALSE(k.offen());
  // The reason is German, never the zip library's English text.
  EXPECT_EQ(k.fehler().toStdString(),
            QString("Das Archiv %1 kann nicht gelesen werden: Die Datei ist kein ZIP-Archiv oder ihr Ende fehlt.").arg(d.filePath("kein.zip")).toStdString());
  Ziplesen fehlt(d.filePath("gibtsnicht.zip"));
  EXPECT_TRUE(fehlt.fehler().endsWith("Der Ordner ist nicht vorhanden.") ||
              fehlt.fehler().endsWith("Die Datei oder der Eintrag ist nicht vorhanden."))
      << fehlt.fehler().toStdString();
}

// A seek or read the zip library fails with the system's EINVAL or EOVERFLOW (or no number) is a
// place the archive names beyond its end, and so is a seek it refuses with EFBIG: the archive is
// damaged, not the disk. Any other number keeps the disk's own reason.
TEST(Zip, APlaceBeyondTheEndIsToldAsDamageNotAsADiskFault) {
  const QString ende = QStringLiteral(
      "Eine Angabe im Archiv verweist über das Ende der Datei hinaus: das Archiv ist abgeschnitten oder beschädigt.");
  const QString voll = QStringLiteral("Die Datei ist zu groß für den Datenträger oder der Datenträger ist voll.");
  struct Fall {
    int code, system;
    QString grund;
  };
  for (const Fall& f : {Fall{ZIP_ER_SEEK, EINVAL, ende}, Fall{ZIP_ER_SEEK, EOVERFLOW, ende},
                        Fall{ZIP_ER_READ, EINVAL, ende}, Fall{ZIP_ER_READ, EOVERFLOW, ende},
                        Fall{ZIP_ER_TELL, EOVERFLOW, ende}, Fall{ZIP_ER_SEEK, 0, ende}, Fall{ZIP_ER_SEEK, EFBIG, ende},
                        Fall{ZIP_ER_READ, EIO, "Der Datenträger hat einen Fehler gemeldet."},
                        Fall{ZIP_ER_WRITE, EFBIG, voll}, Fall{ZIP_ER_WRITE, EINVAL, "Fehlernummer 22 des Systems."},
                        Fall{ZIP_ER_ZLIB, Z_MEM_ERROR, "Der Arbeitsspeicher reicht nicht aus."},
                        Fall{ZIP_ER_ZLIB, Z_DATA_ERROR, "Die gepackten Daten eines Eintrags sind beschädigt."}})
    EXPECT_EQ(zipfehlergrund(f.code, f.system).toStdString(), f.grund.toStdString()) << f.code << " " << f.system;

  // An archive whose one entry lies, by its zip64 field, 2^63 + 16 bytes in: the zip library refuses
  // the seek there with EFBIG while it opens the archive.
  QTemporaryDir d;
  const auto le = [](QByteArray& b, quint64 wert, int bytes) {
    for (int k = 0; k < bytes; ++k) b += char((wert >> (8 * k)) & 0xFF);
  };
  const QByteArray name = "a.kx2", daten = "Sauen=1";
  const quint32 crc = crc32(daten.constData(), daten.size());
  QByteArray roh;
  le(roh, 0x04034b50, 4);
  for (const int v : {20, 0, 0, 0, 0}) le(roh, quint64(v), 2);
  for (const quint64 v : {quint64(crc), quint64(daten.size()), quint64(daten.size())}) le(roh, v, 4);
  le(roh, quint64(name.size()), 2);
  le(roh, 0, 2);
  roh += name + daten;
  const qsizetype verzeichnis = roh.size();
  le(roh, 0x02014b50, 4);
  for (const int v : {45, 45, 0, 0, 0, 0}) le(roh, quint64(v), 2);
  for (const quint64 v : {quint64(crc), quint64(daten.size()), quint64(daten.size())}) le(roh, v, 4);
  for (const int v : {int(name.size()), 12, 0, 0, 0}) le(roh, quint64(v), 2);
  le(roh, 0, 4);           // external attributes
  le(roh, 0xFFFFFFFF, 4);  // the offset is in the zip64 field
  roh += name;
  le(roh, 1, 2);
  le(roh, 8, 2);
  le(roh, 0x8000000000000010ull, 8);
  const qsizetype verzeichnisgroesse = roh.size() - verzeichnis;
  le(roh, 0x06054b50, 4);
  for (const int v : {0, 0, 1, 1}) le(roh, quint64(v), 2);
  le(roh, quint64(verzeichnisgroesse), 4);
  le(roh, quint64(verzeichnis), 4);
  le(roh, 0, 2);
  ASSERT_TRUE(dateischreiben(d.filePath("x.zip"), roh));
  Ziplesen r(d.filePath("x.zip"));
  EXPECT_FALSE(r.offen());
  EXPECT_EQ(r.fehler().toStdString(),
            QString("Das Archiv %1 kann nicht gelesen werden: %2").arg(d.filePath("x.zip"), ende).toStdString());

  // the same bytes with the entry at 0 are an archive
  roh.replace(verzeichnis + verzeichnisgroesse - 8, 8, QByteArray(8, 0));
  ASSERT_TRUE(dateischreiben(d.filePath("y.zip"), roh));
  Ziplesen g(d.filePath("y.zip"));
  ASSERT_TRUE(g.offen()) << g.fehler().toStdString();
  EXPECT_TRUE(g.pruefen(0)) << g.fehler().toStdString();
}

// Data that compresses like a database: repeated records with changing numbers.
QByteArray datensaetze(qint64 groesse) {
  QByteArray d;
  d.reserve(groesse + 64);
  for (qint64 i = 0; d.size() < groesse; ++i)
    d += "Sau;" + QByteArray::number(i * 7919 % 100003) + ";Gruppe " + QByteArray::number(i % 17) + ";2024-06-" +
         QByteArray::number(10 + i % 20) + "\n";
  d.resize(groesse);
  return d;
}

QByteArray rohentpacken(const QByteArray& gepackt, qint64 groesse) {
  QByteArray aus(groesse, Qt::Uninitialized);
  z_stream s{};
  if (inflateInit2(&s, -15) != Z_OK) return {};
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gepackt.constData()));
  s.avail_in = static_cast<uInt>(gepackt.size());
  s.next_out = reinterpret_cast<Bytef*>(aus.data());
  s.avail_out = static_cast<uInt>(aus.size());
  const int rc = inflate(&s, Z_FINISH);
  const bool ok = rc == Z_STREAM_END && s.total_out == static_cast<uLong>(groesse) && s.avail_in == 0;
  inflateEnd(&s);
  return ok ? aus : QByteArray("kaputt");
}

struct Blockfall {
  qint64 groesse;
  qint64 block;
};
void PrintTo(const Blockfall& f, std::ostream* os) { *os << f.groesse << " in " << f.block; }

class Bloecke : public ::testing::TestWithParam<Blockfall> {};

TEST_P(Bloecke, MakeOneStreamThatInflatesBackAndIsAsSmallAsOneThreads) {
  const Blockfall f = GetParam();
  const QByteArray d = datensaetze(f.groesse);
  QByteArray gepackt, einzeln;
  quint32 crc = 0, crceinzeln = 0;
  ASSERT_TRUE(deflateinbloecken(d.constData(), d.size(), 6, &gepackt, &crc, f.block, 4));
  ASSERT_TRUE(deflateinbloecken(d.constData(), d.size(), 6, &einzeln, &crceinzeln, qint64(1) << 40, 1));
  EXPECT_EQ(rohentpacken(gepackt, d.size()), d);
  EXPECT_EQ(crc, crc32(d.constData(), d.size()));
  EXPECT_EQ(crceinzeln, crc);
  // each block ends in a sync mark and brings its own code tables: a few bytes a block
  const qint64 bloecke = (d.size() + f.block - 1) / f.block;
  EXPECT_LE(gepackt.size(), einzeln.size() * 1.01 + 32 * bloecke + 64);
}

INSTANTIATE_TEST_SUITE_P(Groessen, Bloecke,
                         ::testing::Values(Blockfall{0, 1 << 20}, Blockfall{1000, 1 << 20}, Blockfall{1 << 20, 1 << 20},
                                           Blockfall{(5 << 20) + 333, 1 << 20}, Blockfall{300000, 4096}),
                         [](const auto& info) { return "Fall" + std::to_string(info.index); });

TEST(Zip, AFileOfManyBlocksIsAnOrdinaryEntry) {
  QTemporaryDir d;
  const QByteArray gross = datensaetze((3 << 20) + 17);
  ASSERT_TRUE(dateischreiben(d.filePath("ebrix2.mdb"), gross));
  {
    Zipschreiber z(d.filePath("x.zip"));
    ASSERT_TRUE(z.dateihinzufuegen("ebrix2.mdb", d.filePath("ebrix2.mdb")));
    ASSERT_TRUE(z.schliessen()) << z.fehler().toStdString();
  }
  Ziplesen r(d.filePath("x.zip"));
  QVector<Zipeintrag> e;
  ASSERT_TRUE(r.eintraege(&e));
  ASSERT_EQ(e.size(), 1);
  EXPECT_EQ(e[0].groesse, gross.size());
  EXPECT_EQ(e[0].crc, crc32(gross.constData(), gross.size()));
  EXPECT_TRUE(r.pruefen(0)) << r.fehler().toStdString();
  ASSERT_TRUE(r.auspacken(0, d.filePath("aus"), 1 << 30));
  EXPECT_EQ(dateiinhalt(d.filePath("aus")), gross);
}

// Memory running out on a thread that packs a block of a big entry: the writer tells it in German,
// the program goes on, and the archive that was at the path stays as it was.
TEST(Zip, MemoryRunningOutOnAPackingThreadIsToldAndLeavesTheOldArchive) {
  QTemporaryDir d;
  const QString pfad = d.filePath("x.zip");
  ASSERT_TRUE(rohesarchiv(pfad, {{"alt.kx2", "das alte Archiv"}}));
  const QByteArray alt = dateiinhalt(pfad);
  std::atomic<int> geworfen{0};
  aufgabenprobeSetzen([&](int, bool aufHelfer) {
    if (!aufHelfer) return;
    ++geworfen;
    throw std::bad_alloc();
  });
  bool ok = true;
  QString fehler;
  {
    Zipschreiber z(pfad);
    ASSERT_TRUE(z.datenhinzufuegen("ebrix2.mdb", datensaetze(qint64(6) << 20)));
    ok = z.schliessen();
    fehler = z.fehler();
  }
  aufgabenprobeSetzen({});
  EXPECT_GT(geworfen.load(), 0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(fehler.toStdString(),
            "ebrix2.mdb kann nicht in das Archiv aufgenommen werden: Der Arbeitsspeicher reicht nicht aus.");
  EXPECT_EQ(dateienin(d.path()), QStringList({"x.zip"}));
  EXPECT_EQ(dateiinhalt(pfad), alt);

  // the next archive is written as ever
  Zipschreiber z(pfad);
  ASSERT_TRUE(z.datenhinzufuegen("ebrix2.mdb", datensaetze(qint64(3) << 20)));
  EXPECT_TRUE(z.schliessen()) << z.fehler().toStdString();
  Ziplesen r(pfad);
  EXPECT_TRUE(r.pruefen(0)) << r.fehler().toStdString();
}

}  // namespace
