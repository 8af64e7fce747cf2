// A power cut must never leave a finished archive's name over a file only partly on the disk:
// the archive written into the data folder and its copy on the stick are put on the disk under
// their temporary names, before the rename, and their folders after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "backup/sicherung.h"
#include "common/testdatenbank.h"
#include "platform/textdatei.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

struct Synchron : ::testing::Test {
  Testumgebung u;
  QStringList folge;  // each sync: the path, and whether the final name was there at that moment
  void beobachten(const QString& ordner, const QString& ziel) {
    synchronisierbeobachterSetzen([this, ordner, ziel](const QString& pfad) {
      folge << QDir(ordner).relativeFilePath(pfad) + (QFileInfo::exists(ziel) ? " nach" : " vor");
    });
  }
  void TearDown() override { synchronisierbeobachterSetzen({}); }
};

TEST_F(Synchron, TheArchiveInTheDataFolderIsOnTheDiskBeforeItTakesItsName) {
  u.tier("4711");
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  beobachten(u.ordner(), archiv);
  QString fehler;
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  ASSERT_EQ(folge.size(), 2) << folge.join(", ").toStdString();
  EXPECT_TRUE(QRegularExpression("^ebrix2-sicherung-\\w{6}/archiv\\.zip vor$").match(folge[0]).hasMatch())
      << folge[0].toStdString();
  EXPECT_EQ(folge[1], ". nach");
}

TEST_F(Synchron, TheCopyOnTheStickIsOnTheDiskBeforeItTakesItsName) {
  QTemporaryDir stick;
  ASSERT_TRUE(dateischreiben(u.datei("quelle.zip"), QByteArray(100000, 'z')));
  const QString ziel = stick.filePath(sicherungsname("15.06.2024"));
  beobachten(stick.path(), ziel);
  QString fehler;
  ASSERT_TRUE(dateikopieren(u.datei("quelle.zip"), ziel, &fehler)) << fehler.toStdString();
  EXPECT_EQ(folge, QStringList({sicherungsname("15.06.2024") + ".teil vor", ". nach"}));
  EXPECT_EQ(dateiinhalt(ziel), QByteArray(100000, 'z'));
}

}  // namespace
