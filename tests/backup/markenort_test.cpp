// A restore interrupted in one place and found in another: the data folder reached by another
// path (another mount point, a copy, a new name) finishes the swap where it is now, never in the
// old place, and a marker written for another folder is not acted on.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "backup/ruecksicherung.h"
#include "backup/sicherung.h"
#include "common/testdatenbank.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {


bool kopieren(const QString& von, const QString& nach) {
  QDirIterator it(von, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QString ziel = nach + QDir(von).relativeFilePath(p);
    if (it.fileInfo().isDir() ? !QDir().mkpath(ziel) : !QFile::copy(p, ziel)) return false;
  }
  return true;
}

QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }

const QString beiseitename = QStringLiteral("vor_ruecksicherung_2024_06_15_180000/");

// The morning's archive restored in the evening and killed once the current files are aside.
struct Unterbrochen : ::testing::Test {
  Testumgebung u;
  QTemporaryDir anderswo;
  QString neu() const { return anderswo.path() + "/daten/"; }
  void SetUp() override {
    u.tier("4711");
    ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Morgen\r\n"));
    const QString archiv = u.ordner() + sicherungsname("15.06.2024");
    QString fehler;
    ASSERT_TRUE(archiverstellen(u.db(), u.ordner(), archiv, &fehler)) << fehler.toStdString();
    u.tier("NEU1");
    ASSERT_TRUE(dateischreiben(u.datei("Einstellungen.kx2"), "Abend\r\n"));
    const QString arbeit = u.ordner() + "ebrix2-ruecksicherung-Ab12Cd/";
    ASSERT_TRUE(QDir().mkpath(arbeit));
    ASSERT_TRUE(archivauspacken(archiv, arbeit, "ebrix2.mdb", {}, &fehler)) << fehler.toStdString();
    u.db().schliessen();
    einsetzunterbrechungSetzen([](int schritt) { return schritt < 3; });
    EXPECT_FALSE(ruecksicherungeinsetzen(arbeit, u.ordner(), u.ordner() + beiseitename, &fehler));
    einsetzunterbrechungSetzen({});
    ASSERT_TRUE(QFile::exists(u.datei(ruecksicherungsmarke)));
    ASSERT_TRUE(QDir().mkpath(neu()));
    ASSERT_TRUE(kopieren(u.ordner(), neu()));
  }
  void TearDown() override { einsetzunterbrechungSetzen({}); }
  // The swap was finished in the folder: the morning's data in use, the evening's kept aside.
  void fertigin(const QString& ordner, const Wiederaufnahme& w) {
    EXPECT_TRUE(w.gefunden);
    EXPECT_TRUE(w.ok) << w.meldung.toStdString();
    EXPECT_TRUE(w.meldung.contains(nativ(ordner + beiseitename))) << w.meldung.toStdString();
    EXPECT_EQ(dateiinhalt(ordner + "Einstellungen.kx2"), QByteArray("Morgen\r\n"));
    EXPECT_EQ(dateiinhalt(ordner + beiseitename + "Einstellungen.kx2"), QByteArray("Abend\r\n"));
    EXPECT_FALSE(QFile::exists(ordner + ruecksicherungsmarke));
    EXPECT_FALSE(QDir(ordner + "ebrix2-ruecksicherung-Ab12Cd").exists());
    ASSERT_TRUE(QFile::exists(ordner + "ebrix2.mdb"));
    Datenbank db;
    db.oeffnen(ordner + "ebrix2.mdb");
    EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 1);
  }
};

TEST_F(Unterbrochen, AFolderFoundUnderAnotherPathIsFinishedThereAndTheOldPlaceIsNotTouched) {
  const QMap<QString, QByteArray> alt = abbild(u.ordner());
  const Wiederaufnahme w = unterbrocheneruecksicherung(neu());
  fertigin(neu(), w);
  EXPECT_FALSE(w.meldung.contains(nativ(u.ordner()))) << w.meldung.toStdString();
  EXPECT_EQ(abbildunterschied(alt, abbild(u.ordner())).toStdString(), "");  // the copy left behind is still as the kill left it
}

TEST_F(Unterbrochen, AFolderWhoseOldPathIsGoneIsFinished) {
  ASSERT_TRUE(QDir(u.ordner()).removeRecursively());  // the stick's old mount point
  fertigin(neu(), unterbrocheneruecksicherung(neu()));
}

// An earlier version's marker names its folders in full: in its own folder it is finished as
// before; found in another folder it belongs to that one, and nothing is done here or there.
TEST_F(Unterbrochen, AMarkerWithFullPathsCountsOnlyInItsOwnFolder) {
  const auto altemarke = [](const QString& ordner) {
    return ("arbeit=" + ordner + "ebrix2-ruecksicherung-Ab12Cd/\ndaten=" + ordner + "\nbeiseite=" + ordner +
            beiseitename + "\nweg=Einstellungen.kx2\nweg=ebrix2.mdb\nneu=Einstellungen.kx2\nneu=ebrix2.mdb\n")
        .toUtf8();
  };
  ASSERT_TRUE(dateischreiben(u.datei(ruecksicherungsmarke), altemarke(u.ordner())));
  ASSERT_TRUE(dateischreiben(neu() + ruecksicherungsmarke, altemarke(u.ordner())));
  const QMap<QString, QByteArray> alt = abbild(u.ordner()), hier = abbild(neu());

  const Wiederaufnahme fremd = unterbrocheneruecksicherung(neu());
  EXPECT_TRUE(fremd.gefunden);
  EXPECT_FALSE(fremd.ok);
  EXPECT_EQ(fremd.meldung.toStdString(),
            ("Im Datenordner " + nativ(neu()) + " liegt die Markierungsdatei ruecksicherung.laeuft einer "
             "unterbrochenen Rücksicherung, die zum Datenordner " + nativ(u.ordner()) +
             " gehört. Sie wurde hier nicht ausgeführt; es wurde nichts verändert. Bitte prüfen Sie Ihre Daten und "
             "löschen Sie danach die Datei " + nativ(neu() + ruecksicherungsmarke) + ".")
                .toStdString());
  EXPECT_EQ(abbildunterschied(alt, abbild(u.ordner())).toStdString(), "");
  EXPECT_EQ(abbildunterschied(hier, abbild(neu())).toStdString(), "");

  fertigin(u.ordner(), unterbrocheneruecksicherung(u.ordner()));
}

// The marker names no folder outside the data folder, whatever it says.
TEST_F(Unterbrochen, AMarkerPointingOutOfTheFolderIsNotActedOn) {
  ASSERT_TRUE(dateischreiben(neu() + ruecksicherungsmarke,
                             "arbeit=../../" + QDir(u.ordner()).dirName().toUtf8() +
                                 "/ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=" + beiseitename.toUtf8() +
                                 "\nneu=ebrix2.mdb\n"));
  const QMap<QString, QByteArray> alt = abbild(u.ordner()), hier = abbild(neu());
  const Wiederaufnahme w = unterbrocheneruecksicherung(neu());
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(abbildunterschied(alt, abbild(u.ordner())).toStdString(), "");
  EXPECT_EQ(abbildunterschied(hier, abbild(neu())).toStdString(), "");
}

// A hand-made marker whose folder leads out of the data folder through a link, to the data folder
// itself or is the data folder, that names a folder by its full path, or that names a file by more
// than a bare name: nothing is done, inside the data folder or outside it, the database stays, and
// the message says why, naming the folder as the marker writes it.
struct Handmarke {
  const char* name;
  const char* marke;   // {wurzel}: the common root of the data folder and the one outside it
  const char* ordner;  // the folder named, for the message; nullptr: the marker is unreadable
  const char* ziel;    // where its link leads, below the common root
  const char* was = nullptr;  // the message's words on the marker instead ({daten}, {wurzel} as above)
};

void PrintTo(const Handmarke& h, std::ostream* os) { *os << h.name; }

struct Handgemacht : ::testing::TestWithParam<Handmarke> {};

TEST_P(Handgemacht, NothingOutsideTheDataFolderChangesAndTheDatabaseStays) {
  const Handmarke& h = GetParam();
  QTemporaryDir wurzel;
  const QString daten = wurzel.path() + "/daten/", draussen = wurzel.path() + "/draussen/";
  ASSERT_TRUE(QDir().mkpath(daten + "ebrix2-ruecksicherung-Ab12Cd") && QDir().mkpath(draussen));
  ASSERT_TRUE(dateischreiben(daten + "ebrix2.mdb", "aktuell"));
  ASSERT_TRUE(dateischreiben(daten + "ebrix2-ruecksicherung-Ab12Cd/ebrix2.mdb", "gesichert"));
  ASSERT_TRUE(dateischreiben(draussen + "ebrix2.mdb", "fremd"));
  ASSERT_TRUE(dateischreiben(draussen + "wichtig.txt", "Wichtig"));
  for (const char* link : {"ebrix2-ruecksicherung-Zz99Zz", "vor_ruecksicherung_2024_06_15_190000", "verweis"})
    ASSERT_TRUE(QFile::link("../draussen", daten + link));
  ASSERT_TRUE(QFile::link("../daten", daten + "selbst"));
  ASSERT_TRUE(dateischreiben(daten + ruecksicherungsmarke,
                             QString::fromUtf8(h.marke).replace("{wurzel}", wurzel.path()).toUtf8()));
  const QMap<QString, QByteArray> vorher = abbild(wurzel.path());

  const Wiederaufnahme w = unterbrocheneruecksicherung(daten);

  EXPECT_TRUE(w.gefunden);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(abbildunterschied(vorher, abbild(wurzel.path())).toStdString(), "");
  EXPECT_EQ(dateiinhalt(daten + "ebrix2.mdb"), QByteArray("aktuell"));
  const QString was =
      h.was      ? QString::fromUtf8(h.was).replace("{daten}", nativ(daten)).replace("{wurzel}", nativ(wurzel.path()))
      : h.ordner ? " nennt den Ordner " + nativ(daten + h.ordner) + ", der über eine Verknüpfung nach " +
                       nativ(QFileInfo(wurzel.path()).canonicalFilePath() + "/" + h.ziel) +
                       " aus dem Datenordner hinaus führt."
                 : QStringLiteral(" ist unlesbar.");
  EXPECT_EQ(w.meldung.toStdString(),
            ("Eine Rücksicherung der Daten wurde unterbrochen; ihre Markierungsdatei " +
             nativ(daten + ruecksicherungsmarke) + was +
             " Es wurde nichts verändert. Bitte prüfen Sie die Ordner vor_ruecksicherung_… und "
             "ebrix2-ruecksicherung-… im Datenordner " + nativ(daten) + ".")
                .toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Markenort, Handgemacht,
    ::testing::Values(
        Handmarke{"ArbeitIstVerknuepfung",
                  "arbeit=ebrix2-ruecksicherung-Zz99Zz/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  "ebrix2-ruecksicherung-Zz99Zz/", "draussen"},
        Handmarke{"BeiseiteIstVerknuepfung",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=vor_ruecksicherung_2024_06_15_190000/\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  "vor_ruecksicherung_2024_06_15_190000/", "draussen"},
        Handmarke{"BeiseiteUnterVerknuepfung",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=verweis/vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  "verweis/vor_ruecksicherung_2024_06_15_180000/", "draussen/vor_ruecksicherung_2024_06_15_180000"},
        Handmarke{"BeiseiteFuehrtZumDatenordnerSelbst",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=selbst/\nweg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr,
                  " nennt den Ordner {daten}selbst/, der über eine Verknüpfung zum Datenordner selbst führt."},
        Handmarke{"ArbeitMitVollemPfadDraussen",
                  "arbeit={wurzel}/draussen/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr, " nennt den Ordner {wurzel}/draussen/, der nicht im Datenordner liegt."},
        Handmarke{"ArbeitIstDerDatenordner",
                  "arbeit=.\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\nweg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr, " nennt den Ordner {daten}, also den Datenordner selbst."},
        Handmarke{"BeiseiteFuehrtUeberEinenUnterordnerZumDatenordner",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=ebrix2-ruecksicherung-Ab12Cd/../\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr, " nennt den Ordner {daten}, also den Datenordner selbst."},
        Handmarke{"ArbeitMitVollemPfadZumDatenordner",
                  "arbeit={wurzel}/daten/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\nweg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr, " nennt den Ordner {wurzel}/daten/, also den Datenordner selbst."},
        Handmarke{"ArbeitMitVollemPfadImDatenordner",
                  "arbeit={wurzel}/daten/ebrix2-ruecksicherung-Ab12Cd\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr,
                  " nennt den Ordner {wurzel}/daten/ebrix2-ruecksicherung-Ab12Cd mit vollem Pfad statt vom Datenordner "
                  "aus."},
        Handmarke{"NameMitStrich",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=../draussen/ebrix2.mdb\nneu=ebrix2.mdb\n",
                  nullptr, nullptr},
        Handmarke{"NameInEinemUnterordner",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=verweis/ebrix2.mdb\n",
                  nullptr, nullptr},
        Handmarke{"NamePunktPunkt",
                  "arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                  "weg=ebrix2.mdb\nneu=..\n",
                  nullptr, nullptr}),
    [](const ::testing::TestParamInfo<Handmarke>& i) { return std::string(i.param.name); });

// A folder whose link leads to a sibling that begins with the data folder's name ("daten-kopie"
// beside "daten") lies outside it: a marker naming it is not acted on, and a restore is not set in
// there.
TEST(Markenort, ALinkToASiblingNamedLikeTheDataFolderLeadsOut) {
  QTemporaryDir wurzel;
  const QString daten = wurzel.path() + "/daten/", kopie = wurzel.path() + "/daten-kopie/";
  const QString echt = QFileInfo(wurzel.path()).canonicalFilePath() + "/daten-kopie";
  ASSERT_TRUE(QDir().mkpath(daten + "ebrix2-ruecksicherung-Ab12Cd") && QDir().mkpath(kopie));
  ASSERT_TRUE(dateischreiben(daten + "ebrix2.mdb", "aktuell"));
  ASSERT_TRUE(dateischreiben(daten + "ebrix2-ruecksicherung-Ab12Cd/ebrix2.mdb", "gesichert"));
  ASSERT_TRUE(dateischreiben(kopie + "ebrix2.mdb", "kopie"));
  ASSERT_TRUE(QFile::link("../daten-kopie", daten + "ebrix2-ruecksicherung-Zz99Zz"));
  ASSERT_TRUE(QFile::link("../daten-kopie", daten + "vor_ruecksicherung_2024_06_15_190000"));
  struct Fall {
    const char* marke;
    QString ordner;
  };
  for (const Fall& f : {Fall{"arbeit=ebrix2-ruecksicherung-Zz99Zz/\nbeiseite=vor_ruecksicherung_2024_06_15_180000/\n"
                             "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                             "ebrix2-ruecksicherung-Zz99Zz/"},
                        Fall{"arbeit=ebrix2-ruecksicherung-Ab12Cd/\nbeiseite=vor_ruecksicherung_2024_06_15_190000/\n"
                             "weg=ebrix2.mdb\nneu=ebrix2.mdb\n",
                             "vor_ruecksicherung_2024_06_15_190000/"}}) {
    SCOPED_TRACE(f.ordner.toStdString());
    ASSERT_TRUE(dateischreiben(daten + ruecksicherungsmarke, f.marke));
    const QMap<QString, QByteArray> vorher = abbild(wurzel.path());
    const Wiederaufnahme w = unterbrocheneruecksicherung(daten);
    EXPECT_TRUE(w.gefunden);
    EXPECT_FALSE(w.ok);
    EXPECT_EQ(abbildunterschied(vorher, abbild(wurzel.path())).toStdString(), "");
    EXPECT_EQ(w.meldung.toStdString(),
              ("Eine Rücksicherung der Daten wurde unterbrochen; ihre Markierungsdatei " +
               nativ(daten + ruecksicherungsmarke) + " nennt den Ordner " + nativ(daten + f.ordner) +
               ", der über eine Verknüpfung nach " + nativ(echt) +
               " aus dem Datenordner hinaus führt. Es wurde nichts verändert. Bitte prüfen Sie die Ordner "
               "vor_ruecksicherung_… und ebrix2-ruecksicherung-… im Datenordner " + nativ(daten) + ".")
                  .toStdString());
  }
  ASSERT_TRUE(QFile::remove(daten + ruecksicherungsmarke));

  // the restored files taken from the sibling, or the current ones put aside there
  const QMap<QString, QByteArray> vorher = abbild(wurzel.path());
  for (const auto& [arbeit, beiseite] :
       {std::pair{QString("ebrix2-ruecksicherung-Zz99Zz"), QString("vor_ruecksicherung_2024_06_15_180000")},
        std::pair{QString("ebrix2-ruecksicherung-Ab12Cd"), QString("vor_ruecksicherung_2024_06_15_190000")}}) {
    QString fehler;
    EXPECT_FALSE(ruecksicherungeinsetzen(daten + arbeit, daten, daten + beiseite, &fehler));
    EXPECT_EQ(fehler.toStdString(), ("Der Arbeitsordner " + nativ(daten + arbeit + "/") + " und der Ordner " +
                                     nativ(daten + beiseite + "/") + " müssen im Datenordner " + nativ(daten) +
                                     " liegen.")
                                        .toStdString());
  }
  EXPECT_EQ(abbildunterschied(vorher, abbild(wurzel.path())).toStdString(), "");
}

}  // namespace
