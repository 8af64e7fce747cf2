// The start-up's cleaning beside the farmer's own files: what killed runs of the backup, the
// restore, the compaction and a writer left goes, every file and folder of the farmer's stays as
// it was, however much its name resembles the program's.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "backup/datenordnerstart.h"
#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "common/dateigrenze.h"
#include "common/testdatenbank.h"
#include "platform/sperre.h"
#include "platform/textdatei.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {


// Runs code in a child process that is killed (ends at once, nothing cleaned) where code says.
void getoetet(const std::function<void()>& code) {
  const Kindergebnis e = mitDateigrenze(RLIM_INFINITY, [&](QString*) {
    code();
    return true;
  });
  ASSERT_FALSE(e.beendet) << "not killed: " << e.text.toStdString();
}

const char* const eigene[] = {
    "notizen.tmp", "Rechnung.TMP", "liste.teil", "liste.teil-journal", "Report.htm.tmp",
    "Sicherung-2023/hof_2023.zip", "ruecksicherung-alt/ebrix2.mdb",
    // the program's own shapes of name, but holding what the program never puts there
    "sicherung-2023ab/hof.zip", "sicherung-Archiv/archiv.zip", "ruecksicherung-Kopie1/ebrix2.mdb",
    "ebrix2-sicherung-Eigen1/archiv.zip", "ebrix2-sicherung-Eigen1/Notiz.rtf",
    "ebrix2-ruecksicherung-Eigen2/Jahr 2023/ebrix2.mdb", "Sicherheitskopien/eigene.mdb.teil",
    "Vor_Ruecksicherung_2019_01_01_080000/ebrix2.mdb", "vor_ruecksicherung_alt/ebrix2.mdb",
    "Ablage/archiv.zip",
    // the restore's kept-aside folders: three are kept
    "vor_ruecksicherung_2024_01_01_080000/ebrix2.mdb", "vor_ruecksicherung_2024_02_01_080000/ebrix2.mdb",
    "vor_ruecksicherung_2024_03_01_080000/ebrix2.mdb"};

TEST(Startreste, KilledRunsLeftoversGoAndTheFarmersLookAlikesStayByteForByte) {
  Testumgebung u;
  u.tier("4711");
  ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Einstellungen\r\n"));
  QString fehler;
  const QString archiv = u.ordner() + sicherungsname("15.06.2024");
  ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
  for (const char* n : eigene) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(u.datei(n)).absolutePath()));
    ASSERT_TRUE(dateischreiben(u.datei(n), QByteArray("vom Landwirt: ") + n)) << n;
  }
  // a link named like the backup's work folder, to a folder of the farmer's
  ASSERT_TRUE(QFile::link(u.datei("Ablage"), u.datei("ebrix2-sicherung-Lnk123")));
  Einzelinstanz sperre;
  ASSERT_EQ(sperre.sperren(u.ordner()), Sperrergebnis::Gesperrt);
  const QMap<QString, QByteArray> vorher = abbild(u.ordner());

  getoetet([&] {  // the backup, while it packs the archive
    archivstoerungSetzen([](const QString&) { _exit(9); });
    QString f;
    archiverstellen(u.db(), u.ordner(), u.ordner() + sicherungsname("16.06.2024"), &f);
  });
  getoetet([&] {  // the restore, with the archive unpacked and the swap not begun
    QTemporaryDir arbeit(u.ordner() + ruecksicherungsarbeitsvorlage);
    QString f;
    if (archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", {}, &f)) _exit(9);
  });
  getoetet([&] {  // the compaction, in the middle of its copy
    Datenbank eigene;
    eigene.oeffnen(u.datei("ebrix2.mdb"));
    static QString journal;
    journal = u.datei("ebrix2.$$$.teil-journal");
    sqlite3_progress_handler(
        eigene.handle(), 50, [](void*) -> int {
          if (QFile::exists(journal)) _exit(9);
          return 0;
        },
        nullptr);
    eigene.kompaktkopie(u.datei("ebrix2.$$$"));
  });
  getoetet([&] {  // a settings file half written
    dateiSchreibenAtomarStueckweise(u.datei("Einstellungen.kx2"), [](const std::function<bool(QByteArrayView)>& s) {
      s("Einst");
      _exit(9);
    });
  });
  QStringList reste;
  for (const QString& n : QDir(u.ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    if (!vorher.contains(n)) reste << n;
  // what each killed run left: its work folder or its temporary file
  const QStringList formen = {"^ebrix2-sicherung-\\w{6}$", "^ebrix2-ruecksicherung-\\w{6}$",
                              "^ebrix2\\.\\$\\$\\$\\.teil$", "^Einstellungen\\.kx2\\.~\\d+-0$"};
  for (const QString& f : formen) EXPECT_EQ(reste.filter(QRegularExpression(f)).size(), 1) << f.toStdString();

  ASSERT_TRUE(datenordnerbeimstart(u.ordner()));
  EXPECT_EQ(abbildunterschied(vorher, abbild(u.ordner())).toStdString(), "");
}

}  // namespace
