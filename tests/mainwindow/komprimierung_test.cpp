#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include "common/dateigrenze.h"
#include "mainwindow/tierliste.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"

using namespace ebrix;

namespace {

struct Komprimierung : test::Testdatenbank {
  Datenbank& db = datenbank();
  qint64 tier(const Felder& felder) { return db.einfuegen("Sauen", felder); }
  void herde() {
    Transaktion t(db);
    for (int i = 0; i < 3000; ++i) tier({{"Art", "Sau"}, {"Nummer", QString::number(i)}, {"Infos", QString(90, 'x')}});
    db.ausfuehren("delete from Sauen where ID > 100");
    t.bestaetigen();
  }
  QString kopie() const { return komprimierungsdateiname(datenbankpfad); }
  static void reste(const QString& pfad) {
    for (const QString& p : {pfad, pfad + "-journal"}) {
      QFile f(p);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray(50000, 'r'));
    }
  }
  static QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

// A copy left by a killed compaction (database-sized, with its journal) and whatever a failure
// leaves are removed before compacting and after a failure; the new copy is sound.
TEST_F(Komprimierung, LeftoversOfEarlierRunsAndOfAFailureAreRemoved) {
  herde();
  // killed in the middle of the copy: the process ends at once, nothing is cleaned up, and
  // nothing is named as the copy (only its temporary file and journal are left)
  const QString teil = kopie() + ".teil";
  const QString journal = teil + "-journal";
  const test::Kindergebnis getoetet = test::mitDateigrenze(RLIM_INFINITY, [&](QString*) {
    Datenbank eigene;
    eigene.oeffnen(datenbankpfad);
    static QString beobachtet;
    beobachtet = journal;
    sqlite3_progress_handler(
        eigene.handle(), 50, [](void*) -> int {
          if (QFile::exists(beobachtet)) _exit(9);
          return 0;
        },
        nullptr);
    QString f;
    datenbankkomprimieren(eigene, datenbankpfad, &f);
    return false;
  });
  ASSERT_FALSE(getoetet.beendet);
  EXPECT_FALSE(QFileInfo::exists(kopie()));
  ASSERT_TRUE(QFileInfo::exists(teil));
  ASSERT_TRUE(QFileInfo::exists(journal));
  QString fehler;
  ASSERT_TRUE(datenbankkomprimieren(db, datenbankpfad, &fehler)) << fehler.toStdString();
  EXPECT_FALSE(QFileInfo::exists(kopie()));
  EXPECT_FALSE(QFileInfo::exists(teil));
  EXPECT_FALSE(QFileInfo::exists(journal));
  db.oeffnen(datenbankpfad);
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 100);
  EXPECT_EQ(db.wert("pragma integrity_check").toString(), "ok");

  // a full disk part-way through the copy
  reste(kopie());
  const QByteArray vorher = inhalt(datenbankpfad);
  const test::Kindergebnis e = test::mitDateigrenze(vorher.size() / 4, [&](QString* f) {
    return datenbankkomprimieren(db, datenbankpfad, f);
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_FALSE(e.ok);
  EXPECT_FALSE(e.text.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(kopie()));
  EXPECT_FALSE(QFileInfo::exists(kopie() + "-journal"));
  EXPECT_FALSE(QFileInfo::exists(teil));
  EXPECT_FALSE(QFileInfo::exists(journal));
  EXPECT_EQ(inhalt(datenbankpfad), vorher);
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 100);
}

// A database file the user may not write (write-protected, or another user's) is not replaced
// behind its back: compaction is refused with the message a refused booking gives.
TEST_F(Komprimierung, AWriteProtectedFileIsRefusedAsABookingIs) {
  herde();
  db.schliessen();
  // the folder is open to everyone, the file belongs to another user (root) and is read-only to us
  QFile::setPermissions(ordner(), QFileDevice::Permissions(0x7777));
  QFile::setPermissions(datenbankpfad, QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
  const QByteArray vorher = inhalt(datenbankpfad);
  const test::Kindergebnis e = test::ohneRechte([&](QString* f) {
    Datenbank eigene;
    eigene.oeffnen(datenbankpfad);
    QString buchung;
    try {
      eigene.einfuegen("Sauen", {{"Nummer", "neu"}});
    } catch (const DatenbankFehler& fehler) {
      buchung = fehler.meldung;
    }
    QString meldung;
    const bool ok = datenbankkomprimieren(eigene, datenbankpfad, &meldung);
    *f = buchung + "|" + meldung + "|" + komprimierungverweigert(eigene, datenbankpfad);
    return ok;
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_FALSE(e.ok);
  const QString m = "Die Datenbank ist schreibgeschützt, es kann nichts gespeichert werden. (Fehlercode 8)";
  EXPECT_EQ(e.text.toStdString(), (m + "|" + m + "|" + m).toStdString());
  EXPECT_EQ(inhalt(datenbankpfad), vorher);
  EXPECT_EQ(QFileInfo(datenbankpfad).ownerId(), ::geteuid());
  EXPECT_FALSE(QFileInfo::exists(kopie()));
  QFile::setPermissions(datenbankpfad, QFile::ReadOwner | QFile::WriteOwner);
  db.oeffnen(datenbankpfad);
  EXPECT_EQ(komprimierungverweigert(db, datenbankpfad), "");
}

// A file whose writes are held is not compacted, and the refusal says why before anything is copied: after
// its damage was told, that the damaged file is not compacted, with the advice to restore the last backup;
// for any other hold, its reason. The file stays as it was, the connection open.
TEST_F(Komprimierung, EineGesperrteDateiWirdNichtKomprimiertUndDieAbsageSagtWarum) {
  herde();
  const QString schaden = "Die Datenbank \"" + QDir::toNativeSeparators(datenbankpfad) +
                          "\" wird nicht komprimiert, weil sie beschädigt ist. Damit nichts weiter verloren geht, "
                          "wird nichts mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die letzte "
                          "Datensicherung zurück.";
  const struct {
    const char* name;
    QString grund;
    QString absage;
  } faelle[] = {{"Schaden", beschaedigtmeldung(datenbankpfad), schaden},
                {"anderer Grund", "Die Datenbank wird gerade geprüft.", "Die Datenbank wird gerade geprüft."}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    db.oeffnen(datenbankpfad);  // the hold of the case before ends with its connection
    db.schreibsperre(f.grund);
    const QByteArray vorher = inhalt(datenbankpfad);
    EXPECT_EQ(komprimierungverweigert(db, datenbankpfad).toStdString(), f.absage.toStdString());
    QString fehler;
    EXPECT_FALSE(datenbankkomprimieren(db, datenbankpfad, &fehler));
    EXPECT_EQ(fehler.toStdString(), f.absage.toStdString());
    EXPECT_TRUE(db.offen());
    EXPECT_TRUE(inhalt(datenbankpfad) == vorher);
    EXPECT_FALSE(QFileInfo::exists(kopie()));
    EXPECT_FALSE(QFileInfo::exists(kopie() + ".teil"));
  }
}
