// The zip layer: an archive exists only when closed without error; reading checks every CRC.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ziparchiv.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// Zipschreiber leaves a file only when schliessen succeeds, so a writer destroyed without it
// leaves no x.zip.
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
  // Adding succeeded, so the source is read only at schliessen, and its loss there makes
  // schliessen fail with a reason.
  QFile::remove(d.filePath("a.kx2"));  // the source is gone when the archive is written
  EXPECT_FALSE(z.schliessen());
  EXPECT_FALSE(z.fehler().isEmpty());
  EXPECT_FALSE(QFile::exists(d.filePath("y.zip")));
  // The folder holds no file at all, so no half-written archive or temporary file stays behind.
  EXPECT_EQ(dateienin(d.path()), QStringList());
}

TEST(Zip, RoundTripWithUmlautsAndCompression) {
  QTemporaryDir d;
  // 200000 equal bytes deflate to well under 10000, and the umlaut in the name must come back
  // unchanged.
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
  // The last argument limits the unpacked size: 1000 is below 200000, while 1 << 20 is 1048576 and
  // above it.
  EXPECT_FALSE(r.auspacken(0, d.filePath("klein"), 1000));  // over the limit: refused, nothing left
  EXPECT_FALSE(QFile::exists(d.filePath("klein")));
  ASSERT_TRUE(r.auspacken(0, d.filePath("aus"), 1 << 20));
  EXPECT_EQ(dateiinhalt(d.filePath("aus")), gross);
}

TEST(Zip, ADamagedEntryFailsItsCheckAndWritesNothing) {
  QTemporaryDir d;
  QByteArray inhalt;
  // Numbers like i*7919 mod 10007 give content that does not pack down to almost nothing, so 200
  // bytes in are still packed data.
  for (int i = 0; i < 5000; ++i) inhalt += QByteArray::number(i * 7919 % 10007) + ";";
  ASSERT_TRUE(rohesarchiv(d.filePath("x.zip"), {{"daten.kx2", inhalt}}));
  QByteArray roh = dateiinhalt(d.filePath("x.zip"));
  // The first occurrence of the name is in the local header and 9 is its length, so the byte lies
  // 200 past the end of the name.
  const int mitte = roh.indexOf("daten.kx2") + 9 + 200;  // inside the compressed data
  // XOR with 0x5A flips bits of that one byte while the central directory stays intact, so the
  // archive still opens.
  roh[mitte] = static_cast<char>(roh[mitte] ^ 0x5A);
  ASSERT_TRUE(dateischreiben(d.filePath("x.zip"), roh));
  Ziplesen r(d.filePath("x.zip"));
  ASSERT_TRUE(r.offen());
  EXPECT_FALSE(r.pruefen(0));
  EXPECT_FALSE(r.auspacken(0, d.filePath("aus"), 1 << 20));
  EXPECT_FALSE(QFile::exists(d.filePath("aus")));

  // Starting with "PK" is not enough to count as an archive.
  ASSERT_TRUE(dateischreiben(d.filePath("kein.zip"), "PK das ist kein Archiv"));
  Ziplesen k(d.filePath("kein.zip"));
  EXPECT_FALSE(k.offen());
  // The reason is German, never the zip library's English text.
  EXPECT_EQ(k.fehler().toStdString(),
            QString("Das Archiv %1 kann nicht gelesen werden: Die Datei ist kein ZIP-Archiv.").arg(d.filePath("kein.zip")).toStdString());
  Ziplesen fehlt(d.filePath("gibtsnicht.zip"));
  // A missing file may be reported either way, both in German.
  EXPECT_TRUE(fehlt.fehler().endsWith("Der Ordner ist nicht vorhanden.") ||
              fehlt.fehler().endsWith("Die Datei oder der Eintrag ist nicht vorhanden."))
      << fehlt.fehler().toStdString();
}

}  // namespace
