/*
 * Tests the single-instance lock on a data folder. The first Einzelinstanz to lock a folder gets
 * Gesperrt, a second gets Belegt, and after freigeben the second can take it. A folder that cannot
 * be written gives NichtSchreibbar with its own German message, checked once for missing rights
 * and once for no room. Each of those two cases runs through a test helper and reports back one
 * string.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dateigrenze.h"
#include "platform/sperre.h"

using namespace ebrix;

namespace {
// Turns a lock result into a word, so the helper's closure can hand the outcome back as text.
QString text(Sperrergebnis e) {
  switch (e) {
    case Sperrergebnis::Gesperrt: return "gesperrt";
    case Sperrergebnis::Belegt: return "belegt";
    case Sperrergebnis::NichtSchreibbar: return "nicht schreibbar";
  }
  return {};
}
}  // namespace

TEST(Einzelinstanz, ASecondCopyFindsTheFolderTakenUntilItIsFreed) {
  QTemporaryDir dir;
  Einzelinstanz erste, zweite;
  QString fehler;
  EXPECT_EQ(erste.sperren(dir.path(), &fehler), Sperrergebnis::Gesperrt);
  EXPECT_EQ(zweite.sperren(dir.path(), &fehler), Sperrergebnis::Belegt);
  // Belegt is not an error, so the message stays empty.
  EXPECT_EQ(fehler, "");
  erste.freigeben();
  EXPECT_EQ(zweite.sperren(dir.path(), &fehler), Sperrergebnis::Gesperrt);
}

// A folder the program cannot write to is not "already running": it gets its own message,
// both when the rights are missing and when the disk is full.
TEST(Einzelinstanz, AFolderThatCannotBeWrittenIsToldApart) {
  QTemporaryDir dir;
  const QString ordner = dir.filePath("Daten");
  ASSERT_TRUE(QDir().mkpath(ordner));
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                        QFile::ExeOther);
  // Takes the write right from the data folder only; the parent stays writable for its owner.
  QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  // %2 stays open and is filled per case with the reason.
  const QString erwartet = QString("In den Datenordner \"%1\" kann nicht geschrieben werden: %2 Das Programm braucht "
                                   "Schreibrechte und freien Platz im Datenordner.")
                               .arg(QDir::toNativeSeparators(ordner));
  test::Kindergebnis e = test::ohneRechte([&](QString* f) {
    Einzelinstanz s;
    QString m;
    *f = text(s.sperren(ordner, &m)) + "|" + m;
    return true;
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_EQ(e.text.toStdString(),
            ("nicht schreibbar|" +
             erwartet.arg("Der Ordner oder die Datei ist schreibgeschützt oder die Berechtigung fehlt."))
                .toStdString());

  // Gives the write right back, so the second case fails only for lack of room under the zero size
  // limit.
  QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  e = test::mitDateigrenze(0, [&](QString* f) {
    Einzelinstanz s;
    QString m;
    *f = text(s.sperren(ordner, &m)) + "|" + m;
    return true;
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_EQ(e.text.toStdString(),
            ("nicht schreibbar|" +
             erwartet.arg("Die Datei ist zu groß für den Datenträger oder der Datenträger ist voll."))
                .toStdString());
  // nothing is left behind in the folder
  EXPECT_EQ(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList());
}
