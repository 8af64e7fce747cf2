#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dateigrenze.h"

#include "platform/dialoge.h"
#include "platform/textdatei.h"

using namespace ebrix;

TEST(Textdatei, WritesWindows1252WithCrLfAndReadsBack) {
  QTemporaryDir dir;
  const QString p = dir.filePath("a.txt");
  ASSERT_TRUE(textdateiSchreiben(p, {"Säue €", "ß"}));
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("S\xE4ue \x80\r\n\xDF\r\n"));
  QStringList z;
  ASSERT_TRUE(textdateiLesen(p, &z));
  EXPECT_EQ(z, QStringList({"Säue €", "ß"}));
}

TEST(Textdatei, UnwritableTargetReportsAndLeavesNothing) {
  QString fehler;
  EXPECT_FALSE(textdateiSchreiben("/nonexistent-dir/x.txt", {"a"}, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
}

// Every byte survives a read and a write, the five the code page leaves open included.
TEST(Textdatei, EveryByteSurvivesARoundTrip) {
  QByteArray alle;
  for (int b = 0; b < 256; ++b) alle.append(char(b));
  const QString text = cp1252dekodieren(alle);
  EXPECT_EQ(cp1252kodieren(text), alle);
  for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
    EXPECT_EQ(text.at(b).unicode(), b) << b;
    EXPECT_EQ(cp1252kodieren(QString(QChar(b))), QByteArray(1, char(b))) << b;
  }
  // characters the code page does not hold still become "?" (U+0080 is not the euro byte)
  EXPECT_EQ(cp1252kodieren(QString(QChar(0x80)) + QChar(0x9F) + QChar(0x4E00)), QByteArray("???"));
  QTemporaryDir dir;
  const QString p = dir.filePath("b.txt");
  ASSERT_TRUE(dateiSchreibenAtomar(p, alle));
  QString gelesen;
  ASSERT_TRUE(textdateiLesen(p, &gelesen));
  ASSERT_TRUE(textdateiSchreibenText(p, gelesen.remove('\r').remove('\n')));
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray ohneUmbruch = alle;
  ohneUmbruch.remove(13, 1).remove(10, 1);
  EXPECT_EQ(f.readAll(), ohneUmbruch);
}

// The check agrees with the encoder over the whole basic plane ("?" itself is kept, of course).
TEST(Textdatei, DarstellbarIstWasDerKodiererBehaelt) {
  for (int u = 0; u <= 0xFFFF; ++u) {
    const QChar z{char16_t(u)};
    EXPECT_EQ(cp1252darstellbar(z), u == '?' || cp1252kodieren(QString(z)) != "?") << u;
  }
}

// A write that fails part-way (full disk) keeps the old file as it was and says so in German,
// for short files (the failure shows only at the last flush) and long ones alike.
TEST(Textdatei, FailedWriteKeepsTheOldFileAndSaysWhy) {
  for (int laenge : {600, 100000}) {
    QTemporaryDir dir;
    const QString p = dir.filePath("Einstellungen.kx2");
    const QStringList alt = {"1", "2", "alt"};
    ASSERT_TRUE(textdateiSchreiben(p, alt));
    const QStringList neu(laenge / 10, QString(8, QChar(u'\u00e4')));
    const test::Kindergebnis e = test::mitDateigrenze(400, [&](QString* fehler) {
      return textdateiSchreiben(p, neu, fehler);
    });
    ASSERT_TRUE(e.beendet) << laenge;
    EXPECT_FALSE(e.ok) << laenge;
    EXPECT_EQ(e.text.toStdString(), QString("Die Datei \"%1\" kann nicht geschrieben werden: Die Datei ist zu groß für den "
                              "Datenträger oder der Datenträger ist voll.")
                          .arg(QDir::toNativeSeparators(p)).toStdString())
        << laenge;
    QStringList gelesen;
    ASSERT_TRUE(textdateiLesen(p, &gelesen));
    EXPECT_EQ(gelesen, alt) << laenge;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Einstellungen.kx2"})) << laenge;
  }
  // the same writer succeeds under the limit
  QTemporaryDir dir;
  const QString p = dir.filePath("k.txt");
  const test::Kindergebnis e =
      test::mitDateigrenze(400, [&](QString* fehler) { return textdateiSchreiben(p, {"kurz"}, fehler); });
  EXPECT_TRUE(e.ok) << e.text.toStdString();
  QStringList gelesen;
  ASSERT_TRUE(textdateiLesen(p, &gelesen));
  EXPECT_EQ(gelesen, QStringList({"kurz"}));
}

TEST(Textdatei, ReasonsAreGermanAndNameTheFile) {
  QTemporaryDir dir;
  QString fehler;
  const QString fehlt = dir.filePath("fehlt/x.txt");
  EXPECT_FALSE(textdateiSchreiben(fehlt, {"a"}, &fehler));
  EXPECT_EQ(fehler.toStdString(), QString("Die Datei \"%1\" kann nicht geschrieben werden: Der Ordner ist nicht vorhanden.")
                        .arg(QDir::toNativeSeparators(fehlt)).toStdString());
  // a folder the user may not write to (root takes the rights of nobody for it)
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadOther | QFile::ExeOther));
  ASSERT_TRUE(QDir().mkdir(dir.filePath("nur")));
  ASSERT_TRUE(QFile::setPermissions(dir.filePath("nur"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                             QFile::ExeOther));
  const QString p = dir.filePath("nur/y.txt");
  const test::Kindergebnis e = test::ohneRechte([&](QString* f) { return textdateiSchreiben(p, {"a"}, f); });
  ASSERT_TRUE(e.beendet);
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(e.text.toStdString(), QString("Die Datei \"%1\" kann nicht geschrieben werden: Der Ordner oder die Datei ist "
                            "schreibgeschützt oder die Berechtigung fehlt.")
                        .arg(QDir::toNativeSeparators(p)).toStdString());
}

// A file marked read-only, or kept by another user, is refused in German and stays as it was,
// though the folder would let it be replaced; root is held to the bits as any user is.
TEST(Textdatei, AWriteProtectedFileIsRefusedNotReplaced) {
  struct Fall {
    const char* name;
    QFile::Permissions rechte;
    bool gehoertNobody;  // else root's
    bool alsNobody;      // else written as root
  };
  const QFile::Permissions lesen = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
  const Fall faelle[] = {
      {"nur lesbar, als root", lesen, false, false},
      {"nur lesbar, eigene Datei", lesen, true, true},
      {"Datei eines anderen", lesen | QFile::WriteOwner | QFile::WriteUser, false, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::Permissions(0x7777)));
    const QString p = dir.filePath("Einstellungen.kx2");
    ASSERT_TRUE(textdateiSchreiben(p, {"alt"}));
    if (f.gehoertNobody) ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::setPermissions(p, f.rechte));
    const auto schreiben = [&](QString* fehler) { return textdateiSchreiben(p, {"neu"}, fehler); };
    const test::Kindergebnis e = f.alsNobody ? test::ohneRechte(schreiben) : test::mitDateigrenze(RLIM_INFINITY, schreiben);
    ASSERT_TRUE(e.beendet);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.text.toStdString(), QString("Die Datei \"%1\" kann nicht geschrieben werden: Der Ordner oder die Datei "
                                            "ist schreibgeschützt oder die Berechtigung fehlt.")
                                        .arg(QDir::toNativeSeparators(p))
                                        .toStdString());
    QStringList gelesen;
    ASSERT_TRUE(textdateiLesen(p, &gelesen));
    EXPECT_EQ(gelesen, QStringList{"alt"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Einstellungen.kx2"});
  }
}

// Every folder joined with a file name gets exactly one separator, whichever one it ends in.
TEST(Ordnerpfad, GetsOneClosingSeparator) {
  const struct {
    const char* ordner;
    const char* erwartet;
  } faelle[] = {{"", ""}, {"/daten", "/daten/"}, {"/daten/", "/daten/"}, {"c:\\ebrix1\\", "c:\\ebrix1\\"}, {"/", "/"}};
  for (const auto& f : faelle) EXPECT_EQ(ordnermitstrich(f.ordner), f.erwartet) << f.ordner;
}

TEST(Ordnerpfad, FehlersetzenFuelltNurEinenGegebenenPlatz) {
  QString fehler;
  EXPECT_FALSE(fehlersetzen(&fehler, "Die Datei fehlt."));
  EXPECT_EQ(fehler, "Die Datei fehlt.");
  EXPECT_FALSE(fehlersetzen(nullptr, "Die Datei fehlt."));
}

TEST(Skriptdialoge, ChecksExactTextsAndAnswers) {
  Skriptdialoge s;
  s.frage("Wirklich?", true).meldung("Fertig.");
  EXPECT_TRUE(dialoge().frage("Wirklich?"));
  dialoge().meldung("Fertig.");
  EXPECT_TRUE(s.fertig());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(dialoge().frage("Unerwartet?"));
  EXPECT_NE(s.bericht(), "");
}
