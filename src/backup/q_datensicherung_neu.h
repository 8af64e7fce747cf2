#pragma once
// The window Q_Datensicherung_neu: the backup wizard (archive of the data folder, copy to a drive
// following the three-stick rotation and into a cloud folder) and the restore page. The work is
// done by the functions of sicherung.h and ruecksicherung.h; the window asks and reports.

#include <QDialog>
#include <QString>
#include <QVector>
#include <array>

#include "backup/laufwerke.h"
#include "backup/ruecksicherung.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace ebrix {

class Q_Datensicherung_neu : public QDialog {
  Q_OBJECT
 public:
  explicit Q_Datensicherung_neu(QWidget* eltern = nullptr);

  // Activate: remembers the drives listed now; the rescans select what appears after it.
  void aktivieren();

  // Backup wizard.
  void start_sicherung_Click();
  void cominfo_Click();
  void comlaufwerke_Click();
  void weiter_laufwerkwahl_Click();
  void weiter_cloud_Click();
  void lw_Change(int index);
  void comcloud_Click();
  void abbv_Click();
  // Restore page.
  void start_rettung_Click();
  void comlaufwerke2_Click();
  void backups_Click(int liste);
  void weiter_backuprettung_Click();

  // The due stick worked out at the last start of a backup ("grün", "blau", "rot").
  QString faelligerStick() const { return faellig_; }
  // The folder each archive list shows ("" when off).
  QString backupsordner(int liste) const { return backupsordner_[liste]; }

  QTabWidget* SSTab1 = nullptr;
  QTabWidget* tabsicherung = nullptr;
  QTabWidget* tabrettung = nullptr;
  std::array<QLabel*, 2> Label1{};
  QPushButton* abbv = nullptr;
  // page 0
  QPushButton* start_sicherung = nullptr;
  QCheckBox* kon_backupkonzept = nullptr;
  QPushButton* cominfo = nullptr;
  // page 1
  QComboBox* drive = nullptr;
  QPushButton* comlaufwerke = nullptr;
  QLabel* bild_usb_gruen = nullptr;
  QLabel* bild_usb_blau = nullptr;
  QLabel* bild_usb_rot = nullptr;
  QPushButton* zurueck_laufwerkwahl = nullptr;
  QPushButton* weiter_laufwerkwahl = nullptr;
  // page 2
  QProgressBar* meter = nullptr;
  QListWidget* datei2 = nullptr;
  QPushButton* zurueck_backuperstellen = nullptr;
  QPushButton* weiter_backuperstellen = nullptr;
  // page 3
  QLineEdit* sev_cloud = nullptr;
  QComboBox* lw = nullptr;
  QTreeView* verzeichnis = nullptr;
  QPushButton* comcloud = nullptr;
  QPushButton* zurueck_cloud = nullptr;
  QPushButton* weiter_cloud = nullptr;
  // page 4
  std::array<QLabel*, 6> binfos{};
  QPushButton* zurueck_endebackup = nullptr;
  QPushButton* weiter_endebackup = nullptr;
  // page 5
  QLabel* letztwochenbackup = nullptr;
  QLabel* letztmonatsbackup = nullptr;
  QLabel* letztjahresbackup = nullptr;
  QLabel* letztcloudbackup = nullptr;
  // infotext(0) .. infotext(7)
  std::array<QLabel*, 8> infotext{};
  // restore page
  QPushButton* start_rettung = nullptr;
  QComboBox* drive2 = nullptr;
  QPushButton* comlaufwerke2 = nullptr;
  std::array<QListWidget*, 3> backups{};
  QPushButton* zurueck_backuprettung = nullptr;
  QPushButton* weiter_backuprettung = nullptr;

  // Limits of an archive to restore (tests lower them).
  Ruecksicherungsgrenzen grenzen;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The pages, each built in its own function in the order of its tab.
  void sicherungsstartanlegen();
  void laufwerkwahlanlegen();
  void backuperstellenanlegen();
  void backupcloudanlegen();
  void endebackupanlegen();
  void informationenanlegen();
  void rettungsstartanlegen();
  void backupauswahlanlegen();
  void verbinden();
  void laden();
  void seitenschritt(QTabWidget* tab, int von, int nach);
  void laufwerkefuellen(QComboBox* liste);
  void neueinlesen(QComboBox* liste, QStringList& gemerkt);
  // The restore page's archive lists for the drive chosen now, with the newest preselected.
  void rettungslistenfuellen();
  // The cloud folder of the last kept state (a backup may have gone to a newly typed one).
  void cloudordnerlesen();
  void sicherungerstellen();
  // The day's archive was not made: the report with grund, the summary line with warum (", weil …"), no copy.
  void nichterstellt(const QString& grund, const QString& warum);
  void sicherungkopieren();
  void berichtanhaengen(const QString& text);
  void zustandspeichern();
  void archivlisteneinlesen();
  QString laufwerkwurzel(const QComboBox* liste) const;

  QString faellig_;
  QString archivname_, archivpfad_;
  bool archivfehler_ = false;
  bool gleicheslaufwerk_ = false;
  QString laufwerkseintrag_, laufwerksziel_;
  QStringList gemerktdrive_, gemerktdrive2_;  // the entries of the last look at the drives
  int lwvorher_ = 0;
  std::array<QString, 3> backupsordner_{};
  QFileSystemModel* ordnermodell_ = nullptr;
  bool erstesanzeigen_ = true;
};

}  // namespace ebrix
