// The backup window driven headless: a temporary folder with a label stands in for the stick, a
// second one for the cloud folder; the dialogs are scripted.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <new>
#include <optional>
#include <system_error>

#include "common/knopftasten.h"
#include "common/pruefdateien.h"
#include "common/schadensprobe.h"
#include "common/tastatur.h"
#include "common/verweisschaden.h"
#include "backup/q_datensicherung_neu.h"
#include "backup/sicherung.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/pruefung.h"
#include "platform/textdatei.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

const QString kStartanfrage = QStringLiteral("~Hinweis!!! Die Datensicherung sollte immer auf einen externen Datenträger");
const QString kRettungsanfrage = QStringLiteral("~Bitte stecken Sie den USB-Stick ein, auf den Sie die letzte");
const QString kArchiv = QStringLiteral("ebrix20_backup_2024_06_15.zip");

class Sicherungsfenster : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    einstellungstext[et::LetzteSicherung] = "01.05.2024";
    programmsofortbeendenRegistrieren([this] { ++beendet; });
  }
  void TearDown() override {
    programmsofortbeendenRegistrieren({});
    archivstoerungSetzen({});
    Testdatenbank::TearDown();
  }
  // The window as the main window opens it, activated with only the fixed disk listed; the stick
  // is plugged in afterwards.
  std::unique_ptr<Q_Datensicherung_neu> oeffnen(bool stickeinstecken = true) {
    laufwerke.liste.clear();
    laufwerke.hinzu(QDir::rootPath(), "System");
    auto w = std::make_unique<Q_Datensicherung_neu>();
    w->aktivieren();
    if (stickeinstecken) laufwerke.hinzu(stick.path(), stickname);
    return w;
  }
  // Start, drive choice (the stick) and the archive with its copy; scripted by the caller.
  void sichern(Q_Datensicherung_neu& w, bool konzept) {
    w.kon_backupkonzept->setChecked(konzept);
    w.start_sicherung_Click();
    w.weiter_laufwerkwahl_Click();
  }
  QString zustand(int zeile) {
    QStringList z;
    textdateiLesen(ordner() + zustandsdateiname, &z);
    return zeile < z.size() ? z[zeile] : QString("<fehlt>");
  }

  Testlaufwerke laufwerke;
  QTemporaryDir stick, wolke;
  QString stickname = "KALTO_ROT";
  int beendet = 0;
};

TEST_F(Sicherungsfenster, EnterPressesTheFocusedButton) {
  auto w = oeffnen();
  EXPECT_EQ(test::knoepfeohneenter(*w), QStringList());
}

TEST_F(Sicherungsfenster, BackupToTheDueStickAndTheCloudThenTheNextStickIsDue) {
  tier("4711");
  auto w = oeffnen();
  EXPECT_EQ(w->windowTitle(), " ");
  EXPECT_FALSE(w->tabsicherung->isTabEnabled(1));
  Skriptdialoge s;
  s.anfrage("~Bitte stecken Sie den USB-Stick für das Jahresbackup (Rot) ein.", true);
  sichern(*w, true);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w->faelligerStick(), "rot");  // first use: no monthly and no yearly backup yet
  EXPECT_EQ(w->drive->currentData().toString(), stick.path() + "/");  // the stick that appeared is selected
  EXPECT_EQ(w->tabsicherung->currentIndex(), 2);
  EXPECT_TRUE(QFile::exists(ordner() + kArchiv));
  EXPECT_TRUE(QFile::exists(stick.filePath(kArchiv)));
  EXPECT_EQ(w->letztjahresbackup->text(), "15.06.2024");
  EXPECT_EQ(w->letztmonatsbackup->text(), "");
  EXPECT_EQ(einstellungstext[et::LetzteSicherung], "15.06.2024");
  // the stick's date is on disk before the cloud step
  EXPECT_EQ(zustand(2), "15.06.2024");
  EXPECT_EQ(w->binfos[0]->text(), "Das Backup wurde mit dem Backup-Konzept für hohe Datensicherheit gestartet.");
  EXPECT_EQ(w->binfos[1]->text(), "Für das Backup wurde ein externer Datenträger / USB-Stick ausgewählt.");
  EXPECT_EQ(w->binfos[2]->text(), "Es wurde der USB-Stick vom KALTO-Backup-Konzept verwendet.");
  EXPECT_EQ(w->binfos[3]->text(), "Das Backup " + kArchiv + " wurde erstellt.");
  EXPECT_EQ(w->binfos[4]->text(), "Die Backupdatei wurde kopiert nach " + stick.path() + "/" + kArchiv);

  w->weiter_backuperstellen->click();
  w->sev_cloud->setText("  " + wolke.path() + "  ");
  w->weiter_cloud_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(QFile::exists(wolke.filePath(kArchiv)));
  EXPECT_EQ(w->binfos[5]->text(), "Die Backupdatei wurde in den Cloudordner übertragen.");
  EXPECT_EQ(w->tabsicherung->currentIndex(), 4);
  EXPECT_EQ(zustand(3), "15.06.2024");
  EXPECT_EQ(zustand(4), " 1 ");
  EXPECT_EQ(zustand(5), wolke.path());
  // the archive on the stick is the data folder's, byte for byte
  EXPECT_EQ(dateiinhalt(stick.filePath(kArchiv)), dateiinhalt(ordner() + kArchiv));

  // Next time the monthly stick is due; a stick with the wrong label is questioned.
  w.reset();
  stickname = "USB_STICK";
  auto w2 = oeffnen();
  EXPECT_EQ(w2->sev_cloud->text(), wolke.path());
  EXPECT_TRUE(w2->kon_backupkonzept->isChecked());
  Skriptdialoge s2;
  s2.anfrage("~Bitte stecken Sie den USB-Stick für das Monatsbackup (Blau) ein.", true)
      .frage("~Der aktuell ausgewählte Datenstick hat nicht den zum Backup-Konzept passenden Volume-Name.", true)
      .frage("Für den heutigen Tag existiert bereits eine Datensicherung. Soll diese überschrieben werden?", false)
      .frage("Auf dem externen Datenträger befindet sich bereits eine Datensicherung mit dem Namen " + stick.path() +
                 "/" + kArchiv + ". Soll die Datensicherung dennoch kopiert werden?",
             true);
  sichern(*w2, true);
  EXPECT_EQ(s2.bericht(), "");
  EXPECT_EQ(w2->faelligerStick(), "blau");
  EXPECT_EQ(w2->binfos[2]->text(), "Es wurde NICHT der USB-Stick vom KALTO-Backup-Konzept verwendet.");
  EXPECT_EQ(w2->binfos[3]->text(),
            "Das Backup wurde NICHT erstellt, weil bereits ein Backup vom heutigen Tag existiert hatte.");
  EXPECT_EQ(w2->letztmonatsbackup->text(), "15.06.2024");  // the morning's archive copied, blue renewed
}

TEST_F(Sicherungsfenster, AFailedPackingRenewsNothingAndCopiesNothing) {
  tier("4711");
  auto w = oeffnen();
  archivstoerungSetzen([](const QString& arbeit) { QDir(arbeit).removeRecursively(); });
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true).meldung("~Beim Erstellen der Datensicherung " + ordner() + kArchiv +
                                         " ist ein Fehler aufgetreten:");
  sichern(*w, false);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(einstellungstext[et::LetzteSicherung], "01.05.2024");
  EXPECT_FALSE(QFile::exists(ordner() + kArchiv));
  EXPECT_EQ(dateienin(stick.path()), QStringList());
  EXPECT_EQ(w->letztjahresbackup->text(), "");
  EXPECT_FALSE(QFile::exists(ordner() + zustandsdateiname));
  EXPECT_EQ(w->binfos[3]->text(), "Das Backup wurde NICHT erstellt wegen einer Fehlermeldung.");
  EXPECT_EQ(w->binfos[4]->text(), "Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert.");
  EXPECT_EQ(w->binfos[0]->text(), "Das Backup wurde NICHT mit dem Backup-Konzept für hohe Datensicherheit gestartet.");
  EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// The system denying memory or threads while the archive is made ends in the window's own report
// that the backup was NOT made, with the reason in German; nothing is left waiting.
TEST_F(Sicherungsfenster, AnArchiveTheSystemLacksTheMeansForEndsInTheWindowsOwnReport) {
  tier("4711");
  const struct {
    const char* name;
    std::function<void()> werfen;
    QString grund;
  } faelle[] = {
      {"keine Mittel", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
       "Das System stellt im Moment nicht genug Mittel bereit (zu wenig Arbeitsspeicher oder zu viele laufende "
       "Programme)."},
      {"kein Speicher", [] { throw std::bad_alloc(); }, "Der Arbeitsspeicher reicht nicht aus."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto w = oeffnen();
    ASSERT_EQ(w->infotext[1]->text(), "Bitte kurz warten!!!");
    archivstoerungSetzen([&f](const QString&) { f.werfen(); });
    const QString& grund = f.grund;
    Skriptdialoge s;
    s.anfrage(kStartanfrage, true).meldung("Beim Erstellen der Datensicherung " + ordner() + kArchiv +
                                           " ist ein Fehler aufgetreten:" + zeilenumbruch + zeilenumbruch + grund);
    EXPECT_NO_THROW(sichern(*w, false));
    archivstoerungSetzen({});
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(w->infotext[1]->text().toStdString(),
              ("Die Datensicherung wurde NICHT erstellt." + zeilenumbruch + grund + zeilenumbruch).toStdString());
    EXPECT_EQ(w->binfos[3]->text(), "Das Backup wurde NICHT erstellt wegen einer Fehlermeldung.");
    EXPECT_FALSE(QFile::exists(ordner() + kArchiv));
    EXPECT_EQ(einstellungstext[et::LetzteSicherung], "01.05.2024");
    EXPECT_EQ(QDir(ordner()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
  }
}

TEST_F(Sicherungsfenster, TheDataFoldersOwnDriveIsWarnedAboutAndNotCopiedTo) {
  auto w = oeffnen(false);
  laufwerke.hinzu(ordner(), "DATEN");  // the drive that holds the data folder, appearing now
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true).frage("~Sie haben das selbe Laufwerk ausgewählt", false);
  sichern(*w, false);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w->tabsicherung->currentIndex(), 1);  // No: the page stays
  Skriptdialoge s2;
  s2.frage("~Sie haben das selbe Laufwerk ausgewählt", true);
  w->weiter_laufwerkwahl_Click();
  EXPECT_EQ(s2.bericht(), "");
  EXPECT_EQ(w->binfos[1]->text(), "Für das Backup wurde NICHT ein externer Datenträger / USB-Stick ausgewählt.");
  EXPECT_EQ(w->binfos[4]->text(), "Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert.");
  EXPECT_TRUE(QFile::exists(ordner() + kArchiv));
  EXPECT_EQ(w->letztjahresbackup->text(), "");
}

TEST_F(Sicherungsfenster, RestoreTakesTheArchiveFromTheListedCloudFolderAndEndsTheProgram) {
  tier("4711");
  tier("4712");
  const QStringList vorher = tabellenabzug(db());
  {
    auto w = oeffnen();
    Skriptdialoge s;
    s.anfrage(kStartanfrage, true);
    sichern(*w, false);
    w->sev_cloud->setText(wolke.path());
    w->weiter_cloud_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  QFile::remove(ordner() + kArchiv);
  QFile::remove(stick.filePath(kArchiv));
  db().ausfuehren("delete from Sauen");
  tier("SPAETER");

  auto w = oeffnen();
  EXPECT_EQ(w->backupsordner(2), wolke.path() + "/");
  w->sev_cloud->setText("/gibt/es/nicht");  // what the box holds now does not count
  Skriptdialoge s;
  s.anfrage(kRettungsanfrage, true);
  w->start_rettung_Click();
  EXPECT_EQ(w->tabrettung->currentIndex(), 1);
  EXPECT_TRUE(w->backups[1]->selectedItems().isEmpty());  // nothing in the data folder: nothing preselected
  ASSERT_EQ(w->backups[2]->count(), 1);
  w->backups[2]->setCurrentRow(0);
  w->backups_Click(2);
  s.frage("Soll die Datensicherung wirklich eingelesen werden. Alle Daten, die seit der ausgewählten "
          "Datensicherung eingegeben wurden, gehen dabei verloren!",
          true)
      .meldung("Die Daten wurden eingelesen. Das Programm wird nun beendet. Bei einem erneuten Programmstart "
               "werden die Daten endgültig übernommen!");
  w->weiter_backuprettung_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(beendet, 1);
  EXPECT_FALSE(db().offen());
  db().oeffnen(datenbankpfad);
  EXPECT_EQ(tabellenabzug(db()), vorher);
}

TEST_F(Sicherungsfenster, ABrokenArchiveOnTheStickIsRefusedAndTheDataStay) {
  tier("4711");
  ASSERT_TRUE(dateischreiben(stick.filePath("ebrix20_backup_2024_06_01.zip"), "PK kaputt"));
  ASSERT_TRUE(rohesarchiv(ordner() + "ebrix20_backup_2024_05_01.zip", {{"Einstellungen.kx2", "x"}}));
  const QStringList vorher = tabellenabzug(db());
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage(kRettungsanfrage, true);
  w->start_rettung_Click();
  // the stick's archive sorts after the data folder's: it is preselected
  ASSERT_EQ(w->backups[0]->selectedItems().size(), 1);
  EXPECT_TRUE(w->backups[1]->selectedItems().isEmpty());
  s.frage("~Soll die Datensicherung wirklich eingelesen werden.", true)
      .meldung("~Die Datensicherung " + stick.path() + "/ebrix20_backup_2024_06_01.zip kann nicht eingelesen werden:");
  w->weiter_backuprettung_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(beendet, 0);
  ASSERT_TRUE(db().offen());
  EXPECT_EQ(tabellenabzug(db()), vorher);

  // nothing selected: the hint
  w->backups[0]->clearSelection();
  s.meldung("Sie haben kein Backup ausgewählt. Bitte markieren Sie zuerst das Backup, welches eingelesen werden soll.");
  w->weiter_backuprettung_Click();
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Sicherungsfenster, TheRestoreQuestionDefaultsToNoAndNoKeepsTheData) {
  tier("4711");
  ASSERT_TRUE(rohesarchiv(stick.filePath(kArchiv), {{"Einstellungen.kx2", "x"}}));
  const QStringList vorher = tabellenabzug(db());
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage(kRettungsanfrage, true);
  w->start_rettung_Click();
  ASSERT_EQ(w->backups[0]->count(), 1);
  w->backups[0]->setCurrentRow(0);
  w->backups_Click(0);
  s.frage("~Alle Daten, die seit der ausgewählten Datensicherung eingegeben wurden, gehen dabei verloren!", false);
  w->weiter_backuprettung_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_FALSE(s.gesehen().isEmpty());
  EXPECT_EQ(s.gesehen().last().art, Dialogart::Frage);
  EXPECT_EQ(s.gesehen().last().vorgabe, Antwort::Nein);
  EXPECT_EQ(beendet, 0);
  EXPECT_EQ(tabellenabzug(db()), vorher);
}

TEST_F(Sicherungsfenster, TheUsersDriveChoiceOnTheRestorePageStaysOverANewlyAppearedDrive) {
  QTemporaryDir zweiter;
  ASSERT_TRUE(rohesarchiv(zweiter.filePath("ebrix20_backup_2024_06_01.zip"), {{"Einstellungen.kx2", "x"}}));
  laufwerke.liste.clear();
  laufwerke.hinzu(QDir::rootPath(), "System");
  laufwerke.hinzu(zweiter.path(), "ZWEITER");
  auto w = std::make_unique<Q_Datensicherung_neu>();
  w->aktivieren();
  laufwerke.hinzu(stick.path(), stickname);  // plugged in after the window opened
  Skriptdialoge s;
  s.anfrage(kRettungsanfrage, true);
  w->start_rettung_Click();
  EXPECT_EQ(w->backupsordner(0), stick.path() + "/");  // the new one is offered first
  const int zweite = w->drive2->findData(zweiter.path() + "/");
  ASSERT_GE(zweite, 0);
  w->drive2->setCurrentIndex(zweite);  // the farmer picks the other stick
  EXPECT_EQ(w->drive2->currentIndex(), zweite);
  EXPECT_EQ(w->backupsordner(0), zweiter.path() + "/");
  EXPECT_EQ(w->backups[0]->count(), 1);
  w->comlaufwerke2_Click();  // a new look finds nothing new: the choice stays
  EXPECT_EQ(w->drive2->currentIndex(), zweite);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Sicherungsfenster, ABackupToANewlyTypedCloudFolderIsListedOnTheRestorePageInTheSameSession) {
  auto w = oeffnen();
  QWidget* auswahl = w->tabrettung->widget(1);
  EXPECT_FALSE(w->backups[2]->isEnabledTo(auswahl));  // no cloud folder known at opening
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true);
  sichern(*w, false);
  w->sev_cloud->setText(wolke.path());
  w->weiter_cloud_Click();
  w->SSTab1->setCurrentIndex(1);  // the restore page is shown
  EXPECT_EQ(w->backupsordner(2), wolke.path() + "/");
  EXPECT_TRUE(w->backups[2]->isEnabledTo(auswahl));
  EXPECT_EQ(w->backups[2]->count(), 1);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Sicherungsfenster, TheSystemDiskIsNeverPreselected) {
  laufwerke.liste.clear();
  laufwerke.hinzu(QDir::rootPath(), "System");
  laufwerke.liste.append({ordner(), "DATEN", true});
  laufwerke.hinzu(stick.path(), stickname);
  Q_Datensicherung_neu w;
  EXPECT_EQ(w.drive->currentData().toString(), stick.path() + "/");
  EXPECT_EQ(w.drive2->currentData().toString(), stick.path() + "/");
  laufwerke.liste.removeLast();  // no stick: nothing is chosen for the user
  Q_Datensicherung_neu ohne;
  EXPECT_EQ(ohne.drive->count(), 2);
  EXPECT_EQ(ohne.drive->currentIndex(), -1);
  EXPECT_EQ(ohne.drive2->currentIndex(), -1);
  EXPECT_EQ(ohne.backupsordner(0), "");
}

TEST_F(Sicherungsfenster, ClosingPrunesTheDataFolderToTheNewestThree) {
  for (const char* tag : {"2024_01_01", "2024_02_01", "2024_03_01", "2024_04_01", "2024_05_01"})
    ASSERT_TRUE(dateischreiben(ordner() + "ebrix20_backup_" + tag + ".zip", "x"));
  ASSERT_TRUE(dateischreiben(stick.filePath("ebrix20_backup_2023_01_01.zip"), "x"));
  auto w = oeffnen();
  Skriptdialoge s;
  s.frage("Es sind zur Zeit mehr als 3 Datensicherungen auf Ihrem Rechner vorhanden.\r\n\r\nSollen die ältesden "
          "Datensicherungen (bis auf die jünsten 3) gelöscht werden?",
          true);
  w->abbv_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(sicherungenim(ordner()), QStringList({"ebrix20_backup_2024_03_01.zip", "ebrix20_backup_2024_04_01.zip",
                                                 "ebrix20_backup_2024_05_01.zip"}));
  EXPECT_EQ(dateienin(stick.path()), QStringList({"ebrix20_backup_2023_01_01.zip"}));  // never on drives
  auto w2 = oeffnen();
  Skriptdialoge s2;  // three left: no question
  w2->abbv_Click();
  EXPECT_EQ(s2.bericht(), "");
}

// ------------------------------------------------------------------ damage of the farm's file

// How the farm's file comes to be found damaged by the backup, after the day's first archive was made.
enum class Schadensweg {
  Blatt,   // a leaf's row points far past the file's end: the copy fails as on a full disk (code 13)
  Innen,   // an interior page points there: the copy fails on a bad page (code 11)
  Platte,  // the disk refuses the copy's reads (code 10) and every read after them
  Kopie,   // the free list is damaged, which the copy never reads; the disk refuses a read of the copy's check
};
struct Schadensfall {
  const char* name;
  Schadensweg weg;
};
void PrintTo(const Schadensfall& f, std::ostream* os) { *os << f.name; }

// A sector gone bad under the farm's file: from the first statement that begins with anfang (the copy) on,
// the disk refuses every read of a database file.
struct Kopierlesefehler {
  QByteArray anfang;
  bool getroffen = false;
  static int ereignis(unsigned, void* c, void* p, void*) {
    auto* f = static_cast<Kopierlesefehler*>(c);
    f->getroffen = f->getroffen || QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).trimmed().startsWith(f->anfang);
    if (f->getroffen) lesecode = SQLITE_IOERR_READ;
    return 0;
  }
};

class Schadensfenster : public Sicherungsfenster {
 protected:
  void TearDown() override {
    pruefbeginnSetzen({});
    plattelesbar();
    einmalEndung.clear();
    platte.reset();
    Sicherungsfenster::TearDown();
  }
  // The disk reads the farm's file again.
  void plattelesbar() {
    if (db().offen()) sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    lesecode = 0;
  }
  // The day's first archive, of the sound file, on the disk and on the stick, and three older ones beside
  // it; the setting of the last backup put back, to see whether it is written again.
  void ersteSicherung() {
    tier("4711");
    for (const char* tag : {"2024_03_01", "2024_04_01", "2024_05_01"})
      ASSERT_TRUE(dateischreiben(ordner() + "ebrix20_backup_" + tag + ".zip", "x"));
    auto w = oeffnen();
    Skriptdialoge s;
    s.anfrage(kStartanfrage, true);
    sichern(*w, false);
    ASSERT_EQ(s.bericht(), "");
    ASSERT_TRUE(QFile::exists(ordner() + kArchiv));
    ASSERT_TRUE(QFile::exists(stick.filePath(kArchiv)));
    einstellungstext[et::LetzteSicherung] = "01.05.2024";
  }
  // The farm's file damaged by way of the case, the farmer not told of it yet.
  void beschaedigen(Schadensweg weg) {
    ungeprueftGesagtSetzen(false);
    switch (weg) {
      case Schadensweg::Blatt: notizenVerbiegen(db(), 1, 6000); break;
      case Schadensweg::Innen: notizenVerbiegen(db(), 400, 20); break;
      case Schadensweg::Platte:
        platte.emplace();
        db().oeffnen(datenbankpfad);
        sqlite3_trace_v2(db().handle(), SQLITE_TRACE_STMT, &Kopierlesefehler::ereignis, &kopierlesefehler);
        break;
      case Schadensweg::Kopie:
        db().schliessen();
        langeFreilisteAnlegen(datenbankpfad);
        ASSERT_TRUE(freilisteBeschaedigen(datenbankpfad));
        db().oeffnen(datenbankpfad);
        kopiepruefungVerweigern();
        break;
    }
  }
  // The failing disk refuses once the read of the last page of the backup's copy, when its check begins.
  void kopiepruefungVerweigern() {
    platte.emplace();
    einmalEndung = "datenbank.kopie";
    pruefbeginnSetzen([this] {
      if (kopiegeprueft++ > 0) return;
      const QStringList kopien = QDir(ordner()).entryList({"ebrix2-sicherung-*"}, QDir::Dirs);
      if (kopien.size() != 1) return;
      QFile f(ordner() + kopien.first() + "/datenbank.kopie");
      const QByteArray kopf = f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
      if (kopf.size() < 100) return;
      const qint64 seite = quint8(kopf[16]) << 8 | quint8(kopf[17]);
      einmalVersatz = f.size() - seite;
    });
  }

  std::optional<Fehlerplattenwaechter> platte;
  Kopierlesefehler kopierlesefehler{"VACUUM"};
  int kopiegeprueft = 0;
};

class Sicherungsschaden : public Schadensfenster, public ::testing::WithParamInterface<Schadensfall> {};

// The backup of a file found damaged on the way says the damage as everything that meets it does: the
// damage message with the advice to restore the last backup, every write held from then on. No archive is
// made, and nothing that was there is touched: the farm's file, the day's earlier archive on the disk and
// on the stick, the older archives (closing the window offers no pruning), the state file and the date of
// the last backup. The window's own texts say that the backup was NOT made.
TEST_P(Sicherungsschaden, ADamagedFileIsToldAsDamagedAndNothingIsMadeOrTouched) {
  ersteSicherung();
  beschaedigen(GetParam().weg);
  const auto daten = abbild(ordner());
  const auto stickvorher = abbild(stick.path());
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true)
      .frage("Für den heutigen Tag existiert bereits eine Datensicherung. Soll diese überschrieben werden?", true)
      .meldung(schadenstext());
  sichern(*w, false);
  EXPECT_EQ(s.bericht(), "");
  if (GetParam().weg == Schadensweg::Platte) EXPECT_TRUE(kopierlesefehler.getroffen);
  if (GetParam().weg == Schadensweg::Kopie) EXPECT_EQ(einmalVersatz.load(), -1);  // the check met the refused read
  EXPECT_EQ(abbildunterschied(daten, abbild(ordner())), "");
  EXPECT_EQ(abbildunterschied(stickvorher, abbild(stick.path())), "");
  EXPECT_EQ(einstellungstext[et::LetzteSicherung], "01.05.2024");
  EXPECT_EQ(w->infotext[1]->text().toStdString(),
            ("Die Datensicherung wurde NICHT erstellt." + zeilenumbruch + schadenstext() + zeilenumbruch).toStdString());
  EXPECT_EQ(w->binfos[3]->text(), "Das Backup wurde NICHT erstellt, weil die Datenbank beschädigt ist.");
  EXPECT_EQ(w->binfos[4]->text(), "Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert.");
  Skriptdialoge zu;  // four archives, but none is offered for deletion
  w->abbv_Click();
  EXPECT_EQ(zu.bericht(), "");
  EXPECT_EQ(abbildunterschied(daten, abbild(ordner())), "");
  plattelesbar();  // the row below meets the hold, not the disk
  schreibenGesperrt(db(), "Sauen", {{"Nummer", "4712"}});
}

INSTANTIATE_TEST_SUITE_P(Wege, Sicherungsschaden,
                         ::testing::Values(Schadensfall{"Blatt", Schadensweg::Blatt},
                                           Schadensfall{"Innen", Schadensweg::Innen},
                                           Schadensfall{"Platte", Schadensweg::Platte},
                                           Schadensfall{"Kopie", Schadensweg::Kopie}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy that went wrong on its own (the disk refused a read of its check) of a file that is sound: no
// damage of the farm's file, so the failure is told in its own words, as any failure of the backup, and
// nothing is held.
TEST_F(Schadensfenster, ACopyGoneWrongOfASoundFileIsToldInItsOwnWordsAndHoldsNothing) {
  ersteSicherung();
  kopiepruefungVerweigern();
  const auto daten = abbild(ordner());
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true)
      .frage("Für den heutigen Tag existiert bereits eine Datensicherung. Soll diese überschrieben werden?", true)
      .meldung("Beim Erstellen der Datensicherung " + ordner() + kArchiv + " ist ein Fehler aufgetreten:" +
               zeilenumbruch + zeilenumbruch +
               "Die Kopie der Datenbank für die Datensicherung ist fehlerhaft; an der Datenbank selbst wurde kein "
               "Schaden gefunden. Bitte erstellen Sie die Datensicherung noch einmal.");
  sichern(*w, false);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(einmalVersatz.load(), -1);  // the check met the refused read
  EXPECT_EQ(abbildunterschied(daten, abbild(ordner())), "");
  EXPECT_EQ(w->binfos[3]->text(), "Das Backup wurde NICHT erstellt wegen einer Fehlermeldung.");
  EXPECT_EQ(db().schreibsperrgrund(), "");
  EXPECT_NO_THROW(tier("4712"));
}

// After the damage was told no backup is begun: the farmer reads why before he plugs in a stick, and when
// the damage is told while he chooses the drive, he reads it after his choice. Nothing is made, copied or
// written, and the window's texts say that the backup was NOT made.
TEST_F(Sicherungsfenster, AFileWhoseDamageWasToldIsNotBackedUpAndTheFarmerReadsWhy) {
  tier("4711");
  const QString absage = "Die Datensicherung wird nicht erstellt, weil die Datenbank \"" +
                         QDir::toNativeSeparators(datenbankpfad) +
                         "\" beschädigt ist. Die vorhandenen Datensicherungen bleiben unverändert. Bitte beenden Sie "
                         "das Programm und spielen Sie die letzte Datensicherung zurück.";
  const auto daten = abbild(ordner());
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage(kStartanfrage, true);
  w->start_sicherung_Click();
  s.meldung(schadenstext()).meldung(absage);
  schadenmelden(db(), schadenstext());  // the check beside the program finds the damage meanwhile
  w->weiter_laufwerkwahl_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(abbildunterschied(daten, abbild(ordner())), "");
  EXPECT_EQ(dateienin(stick.path()), QStringList());
  EXPECT_EQ(einstellungstext[et::LetzteSicherung], "01.05.2024");
  EXPECT_EQ(w->infotext[1]->text().toStdString(),
            ("Die Datensicherung wurde NICHT erstellt." + zeilenumbruch + absage + zeilenumbruch).toStdString());
  EXPECT_EQ(w->binfos[3]->text(), "Das Backup wurde NICHT erstellt, weil die Datenbank beschädigt ist.");
  EXPECT_EQ(w->binfos[4]->text(), "Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert.");

  w.reset();
  auto w2 = oeffnen();
  Skriptdialoge s2;
  s2.meldung(absage);
  w2->start_sicherung_Click();
  EXPECT_EQ(s2.bericht(), "");
  EXPECT_EQ(w2->tabsicherung->currentIndex(), 0);
  EXPECT_FALSE(w2->tabsicherung->isTabEnabled(1));
  EXPECT_EQ(abbildunterschied(daten, abbild(ordner())), "");
  EXPECT_EQ(dateienin(stick.path()), QStringList());
}

// The window must fit a 1280x900 screen: no caption or button may lie beyond its right edge.
TEST_F(Sicherungsfenster, TheWindowFitsASmallScreen) {
  auto w = oeffnen();
  w->show();
  EXPECT_LE(w->minimumSizeHint().width(), 1280);
  EXPECT_LE(w->minimumSizeHint().height(), 900);
  EXPECT_LE(w->width(), 1280);
  EXPECT_LE(w->height(), 900);
}

}  // namespace
