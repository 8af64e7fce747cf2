/*
 * Builds and runs the dialog for making and restoring backups, with two tab wizards under one
 * outer tab widget. The constructor creates every page, wires the handlers in verbinden and fills
 * the lists and last-backup dates from the saved state in laden; the wizards' later pages start
 * disabled, and seitenschritt opens one and closes another at each step. A backup runs
 * start_sicherung_Click, then weiter_laufwerkwahl_Click (which calls sicherungerstellen and then
 * sicherungkopieren), then weiter_cloud_Click, passing the archive's name and path, its error
 * flag, the due stick and the chosen drive through members. A restore lists the archives of the
 * chosen drive, the data folder and the cloud folder, unpacks the chosen one into a temporary
 * folder, puts it in place and ends the program.
 */
#include "backup/q_datensicherung_neu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <optional>

#include "backup/herstellerangaben.h"
#include "backup/sicherung.h"
#include "core/einstellungsnamen.h"
#include "core/formulartasten.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

#include <cerrno>

namespace ebrix {

namespace {

// The messages below build their line breaks from this one shared value.
const QString& lb() { return zeilenumbruch; }

// White on the dark signal colours reads at 5:1 and more; black on them would not reach 4.5:1.
// The padding keeps the letters off the bar's edges, so no descender is cut.
void grund(QLabel* l, const QString& farbe, const QString& text = {}) {
  // The text colour is added only when given. Example: grund(l, gruen, "white") sets
  // "background-color: rgb(0, 128, 0); padding: 3px 6px; color: white;". Each call replaces the
  // whole style sheet, which lets weiter_cloud_Click recolour the summary lines.
  l->setAutoFillBackground(true);
  l->setStyleSheet(QString("background-color: %1; padding: 3px 6px;%2")
                       .arg(farbe, text.isEmpty() ? QString() : " color: " + text + ";"));
}

// The three stick colours, used for the stick pictures, the date rows of Informationen and the
// summary lines.
const QString gruen = QStringLiteral("rgb(0, 128, 0)");
const QString blau = QStringLiteral("rgb(0, 0, 192)");
const QString rot = QStringLiteral("rgb(192, 0, 0)");

// Plain text keeps a "<" in a path or error message from being read as markup; word wrap lets long
// messages grow downward instead of widening the window.
QLabel* textlabel(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  l->setWordWrap(true);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// A push button never wraps its caption: a long one is broken at blanks so that the window fits a
// small screen.
QString umbrochen(const QString& text, int zeichen = 100) {
  // Words are joined with single blanks up to zeichen characters per line. Example with zeichen
  // 10: "aa bbb cccc dd" collects "aa bbb", then 6 + 1 + 4 = 11 > 10 breaks, giving "aa bbb\ncccc
  // dd". A word longer than the limit stays whole on a line of its own.
  QString aus, zeile;
  for (const QString& wort : text.split(QLatin1Char(' '))) {
    if (!zeile.isEmpty() && zeile.size() + 1 + wort.size() > zeichen) {
      aus += zeile + QLatin1Char('\n');
      zeile.clear();
    }
    zeile += (zeile.isEmpty() ? QString() : QStringLiteral(" ")) + wort;
  }
  return aus + zeile;
}

// The back/next pair at the foot of a page, pushed to the right.
void knopfzeile(QVBoxLayout* l, QPushButton* zurueck, QPushButton* weiter) {
  auto* k = new QHBoxLayout;
  k->addStretch(1);
  k->addWidget(zurueck);
  k->addWidget(weiter);
  l->addLayout(k);
}

QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern) {
  auto* k = new QPushButton(umbrochen(text), eltern);
  k->setObjectName(name);
  // In a QDialog a push button is auto-default, so focusing it would make it the default for
  // Enter; with this off, Enter is left to formulartasten.
  k->setAutoDefault(false);
  return k;
}

// Any value other than the red and blue sticks, an empty one included, is the weekly green stick;
// the same fallback is used where faellig_ picks a picture or a date label.
QString stickbezeichnung(const QString& stick) {
  if (stick == stickrot) return QStringLiteral("Jahresbackup (Rot)");
  if (stick == stickblau) return QStringLiteral("Monatsbackup (Blau)");
  return QStringLiteral("Wochenbackup (Grün)");
}

}  // namespace

Q_Datensicherung_neu::Q_Datensicherung_neu(QWidget* eltern) : QDialog(eltern) {
  setObjectName("Q_Datensicherung_neu");
  setWindowTitle(" ");
  auto* haupt = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  haupt->addWidget(SSTab1);

  // ---- "Datensicherung erstellen"
  auto* seiteA = new QWidget;
  auto* la = new QVBoxLayout(seiteA);
  Label1[0] = textlabel(
      "In diesem Register erstellen Sie regelmäßig eine Datensicherung. Mit dem Backup-Konzept wird die "
      "Datensicherung als Wochensicherung (alle 2 Wochen), Monatssicherung (alle 2 Monate) oder Jahressicherung "
      "(jedes 1/2 Jahr) auf getrennte USB-Sticks gespeichert.",
      seiteA);
  la->addWidget(Label1[0]);
  tabsicherung = new QTabWidget(seiteA);
  tabsicherung->setObjectName("tabsicherung");
  la->addWidget(tabsicherung, 1);
  SSTab1->addTab(seiteA, "Datensicherung erstellen");

  // The eight info labels exist before the pages because the builders move them onto their pages
  // with setParent: 0 drive choice, 1 backup report, 2 cloud page, 3 end page, 4 restore choice, 5
  // to 7 the captions of the three restore lists.
  for (int i = 0; i < 8; ++i) {
    infotext[i] = textlabel(QString(), this);
    infotext[i]->setObjectName(QString("infotext_%1").arg(i));
  }

  // The call order fixes the tab indices seitenschritt uses: Start 0, Laufwerk-Wahl 1, Backup
  // erstellen 2, Backup-Cloud 3, Ende Backup 4, Informationen 5.
  sicherungsstartanlegen();
  laufwerkwahlanlegen();
  backuperstellenanlegen();
  backupcloudanlegen();
  endebackupanlegen();
  informationenanlegen();

  // ---- "Datenrückgewinnung"
  auto* seiteB = new QWidget;
  auto* lb2 = new QVBoxLayout(seiteB);
  Label1[1] = textlabel(
      "In diesem Register starten Sie eine Datenrückgewinnung (Datenrettung). Diese Funktion sollten Sie nur nach "
      "einem Datenverlust oder nach einer Neuinstallation auf einem anderen Rechner starten.",
      seiteB);
  lb2->addWidget(Label1[1]);
  tabrettung = new QTabWidget(seiteB);
  tabrettung->setObjectName("tabrettung");
  lb2->addWidget(tabrettung, 1);
  SSTab1->addTab(seiteB, "Datenrückgewinnung");
  // Restore tabs: Start 0, Backup-Auswahl 1.
  rettungsstartanlegen();
  backupauswahlanlegen();

  abbv = knopf("abbv", "&Schließen", this);
  auto* unten = new QHBoxLayout;
  unten->addStretch(1);
  unten->addWidget(abbv);
  haupt->addLayout(unten);

  // Connected only now, when every widget the handlers name exists.
  verbinden();

  resize(760, 560);
  // laden fills the drive lists under signal blockers, so no list handler fires while the window
  // is still being set up.
  laden();
}

// The backup wizard's page "Start": the start button and the backup-concept switch.
void Q_Datensicherung_neu::sicherungsstartanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  start_sicherung = knopf("start_sicherung",
                          "&Klicken Sie hier, um die Datensicherung zu starten. Dies sollte mindestens alle 2 "
                          "Wochen gemacht werden.",
                          s);
  kon_backupkonzept = new QCheckBox(konzeptkastentext(), s);
  kon_backupkonzept->setObjectName("kon_backupkonzept");
  cominfo = knopf("cominfo", "&Infos zum Backup-Konzept", s);
  l->addWidget(start_sicherung);
  l->addWidget(kon_backupkonzept);
  l->addWidget(cominfo);
  l->addStretch(1);
  tabsicherung->addTab(s, "Start");
}

// Page "Laufwerk-Wahl": the drive list and the three sticks.
void Q_Datensicherung_neu::laufwerkwahlanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  l->addWidget(textlabel("Laufwerk auswählen, wo sich der externe Datenträger (USB, externe Festplatte) befindet:", s));
  drive = new QComboBox(s);
  drive->setObjectName("drive");
  comlaufwerke = knopf("comlaufwerke", "&Laufwerke neu einlesen", s);
  auto* z = new QHBoxLayout;
  z->addWidget(drive, 1);
  z->addWidget(comlaufwerke);
  l->addLayout(z);
  infotext[0]->setParent(s);
  l->addWidget(infotext[0]);
  auto* bilder = new QHBoxLayout;
  bild_usb_gruen = new QLabel("USB-Stick KALTO_GRUEN", s);
  bild_usb_blau = new QLabel("USB-Stick KALTO_BLAU", s);
  bild_usb_rot = new QLabel("USB-Stick KALTO_ROT", s);
  grund(bild_usb_gruen, gruen, "white");
  grund(bild_usb_blau, blau, "white");
  grund(bild_usb_rot, rot, "white");
  // The pictures stay hidden until start_sicherung_Click shows the due stick's one, and only with
  // the backup concept switched on.
  for (QLabel* b : {bild_usb_gruen, bild_usb_blau, bild_usb_rot}) {
    b->hide();
    bilder->addWidget(b);
  }
  l->addLayout(bilder);
  l->addStretch(1);
  zurueck_laufwerkwahl = knopf("zurueck_laufwerkwahl", "&Zurück", s);
  weiter_laufwerkwahl = knopf("weiter_laufwerkwahl", "&Weiter", s);
  knopfzeile(l, zurueck_laufwerkwahl, weiter_laufwerkwahl);
  tabsicherung->addTab(s, "Laufwerk-Wahl");
}

// Page "Backup erstellen": the report of the packing and copying, the archives on the disk.
void Q_Datensicherung_neu::backuperstellenanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  l->addWidget(textlabel("Backup-Infos", s));
  infotext[1]->setParent(s);
  infotext[1]->setText("Bitte kurz warten!!!");
  // Selectable so the archive path given in the report can be copied.
  infotext[1]->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->addWidget(infotext[1]);
  meter = new QProgressBar(s);
  meter->setObjectName("meter");
  meter->hide();
  l->addWidget(meter);
  l->addWidget(textlabel("Backups auf der Festplatte", s));
  // The archives in the data folder, refilled in laden and after each archive made.
  datei2 = new QListWidget(s);
  datei2->setObjectName("datei2");
  l->addWidget(datei2, 1);
  zurueck_backuperstellen = knopf("zurueck_backuperstellen", "&Zurück", s);
  weiter_backuperstellen = knopf("weiter_backuperstellen", "&Weiter", s);
  knopfzeile(l, zurueck_backuperstellen, weiter_backuperstellen);
  tabsicherung->addTab(s, "Backup erstellen");
}

// Page "Backup-Cloud": the cloud folder, typed or chosen in the folder view.
void Q_Datensicherung_neu::backupcloudanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  infotext[2]->setParent(s);
  l->addWidget(infotext[2]);
  auto* z = new QHBoxLayout;
  z->addWidget(new QLabel("Cloud-Ordner", s));
  sev_cloud = new QLineEdit(s);
  sev_cloud->setObjectName("sev_cloud");
  z->addWidget(sev_cloud, 1);
  l->addLayout(z);
  lw = new QComboBox(s);
  lw->setObjectName("lw");
  l->addWidget(lw);
  verzeichnis = new QTreeView(s);
  verzeichnis->setObjectName("verzeichnis");
  // Owned by the dialog; only folders are listed, without . and .., since the page picks a folder.
  ordnermodell_ = new QFileSystemModel(this);
  ordnermodell_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  verzeichnis->setModel(ordnermodell_);
  // Every column but the name is hidden.
  for (int c = 1; c < ordnermodell_->columnCount(); ++c) verzeichnis->hideColumn(c);
  l->addWidget(verzeichnis, 1);
  comcloud = knopf("comcloud", "&Unteren Ordner übernehmen", s);
  l->addWidget(comcloud);
  zurueck_cloud = knopf("zurueck_cloud", "&Zurück", s);
  weiter_cloud = knopf("weiter_cloud", "&Weiter", s);
  knopfzeile(l, zurueck_cloud, weiter_cloud);
  tabsicherung->addTab(s, "Backup-Cloud");
}

// Page "Ende Backup": the summary lines.
void Q_Datensicherung_neu::endebackupanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  infotext[3]->setParent(s);
  infotext[3]->setText(
      "Das Backup wurde fertig gestellt. Anbei nochmals die wichtigsten Informationen zum Backup.");
  l->addWidget(infotext[3]);
  // Six summary lines, each written by one step: 0 start with or without the concept, 1 external
  // drive, 2 concept stick, 3 archive made, 4 copy to the drive, 5 copy to the cloud. They start
  // green; weiter_cloud_Click recolours them.
  for (int i = 0; i < 6; ++i) {
    binfos[i] = textlabel(QString(), s);
    binfos[i]->setObjectName(QString("binfos_%1").arg(i));
    grund(binfos[i], gruen, "white");
    l->addWidget(binfos[i]);
  }
  l->addStretch(1);
  zurueck_endebackup = knopf("zurueck_endebackup", "&Zurück", s);
  weiter_endebackup = knopf("weiter_endebackup", "&Fertigstellen", s);
  knopfzeile(l, zurueck_endebackup, weiter_endebackup);
  tabsicherung->addTab(s, "Ende Backup");
}

// Page "Informationen": the dates of the last backups.
void Q_Datensicherung_neu::informationenanlegen() {
  auto* s = new QWidget;
  auto* g = new QGridLayout(s);
  // Each row holds the address of the member that gets its date label, so one loop creates all
  // four and stores them where laden and zustandspeichern use them.
  const struct {
    const char* text;
    QLabel** datum;
    QString farbe;
  } zeilen[] = {{"Letzte Wochensicherung", &letztwochenbackup, gruen},
                {"Letzte Monatssicherung", &letztmonatsbackup, blau},
                {"Letzte Jahressicherung", &letztjahresbackup, rot},
                {"Letzte Sicherung in Cloud", &letztcloudbackup, QStringLiteral("black")}};
  int r = 0;
  for (const auto& z : zeilen) {
    auto* t = new QLabel(QString::fromUtf8(z.text), s);
    *z.datum = new QLabel(s);
    grund(t, z.farbe, "white");
    grund(*z.datum, z.farbe, "white");
    g->addWidget(t, r, 0);
    g->addWidget(*z.datum, r, 1);
    ++r;
  }
  letztwochenbackup->setObjectName("letztwochenbackup");
  letztmonatsbackup->setObjectName("letztmonatsbackup");
  letztjahresbackup->setObjectName("letztjahresbackup");
  letztcloudbackup->setObjectName("letztcloudbackup");
  // An empty stretching row under the four keeps them at the top.
  g->setRowStretch(r, 1);
  tabsicherung->addTab(s, "Informationen");
}

// The restore's page "Start".
void Q_Datensicherung_neu::rettungsstartanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  start_rettung = knopf("start_rettung",
                        "&Klicken Sie hier, um eine Datensicherung einzulesen (Datenrettung). Dies sollten Sie nur "
                        "dann machen, wenn Ihnen Daten verloren gegangen sind und Sie auf eine vorherige "
                        "Datensicherung zurückgreifen möchten.",
                        s);
  l->addWidget(start_rettung);
  l->addStretch(1);
  tabrettung->addTab(s, "Start");
}

// The restore's page "Backup-Auswahl": the drive list and the three archive lists.
void Q_Datensicherung_neu::backupauswahlanlegen() {
  auto* s = new QWidget;
  auto* l = new QVBoxLayout(s);
  infotext[4]->setParent(s);
  l->addWidget(infotext[4]);
  drive2 = new QComboBox(s);
  drive2->setObjectName("drive2");
  comlaufwerke2 = knopf("comlaufwerke2", "&USB-Laufwerk neu einlesen", s);
  auto* z = new QHBoxLayout;
  z->addWidget(drive2, 1);
  z->addWidget(comlaufwerke2);
  l->addLayout(z);
  // "Laufwert" and "Datenorder": spelled as the farmers know it; kept on purpose
  infotext[5]->setText("Backups auf dem unten ausgewählten Laufwert oder USB-Stick");
  infotext[6]->setText("Backups im Datenorder");
  infotext[7]->setText("Backups im Cloud-Ordner (ggf. muss vorher ein Backup erstellt werden)");
  auto* listen = new QHBoxLayout;
  // List i shows the archives of backupsordner_[i]: 0 the chosen drive, 1 the data folder, 2 the
  // cloud folder. The click passes its index so backups_Click can clear the other two.
  for (int i = 0; i < 3; ++i) {
    auto* spalte = new QVBoxLayout;
    infotext[5 + i]->setParent(s);
    spalte->addWidget(infotext[5 + i]);
    backups[i] = new QListWidget(s);
    backups[i]->setObjectName(QString("backups_%1").arg(i));
    spalte->addWidget(backups[i], 1);
    listen->addLayout(spalte);
    connect(backups[i], &QListWidget::itemClicked, this, [this, i] { backups_Click(i); });
  }
  l->addLayout(listen, 1);
  zurueck_backuprettung = knopf("zurueck_backuprettung", "&Zurück", s);
  weiter_backuprettung = knopf("weiter_backuprettung", "&Ausgewähltes Backup einlesen", s);
  knopfzeile(l, zurueck_backuprettung, weiter_backuprettung);
  tabrettung->addTab(s, "Backup-Auswahl");
}

// The buttons' and lists' handlers.
void Q_Datensicherung_neu::verbinden() {
  connect(start_sicherung, &QPushButton::clicked, this, &Q_Datensicherung_neu::start_sicherung_Click);
  connect(cominfo, &QPushButton::clicked, this, &Q_Datensicherung_neu::cominfo_Click);
  connect(comlaufwerke, &QPushButton::clicked, this, &Q_Datensicherung_neu::comlaufwerke_Click);
  connect(weiter_laufwerkwahl, &QPushButton::clicked, this, &Q_Datensicherung_neu::weiter_laufwerkwahl_Click);
  connect(weiter_cloud, &QPushButton::clicked, this, &Q_Datensicherung_neu::weiter_cloud_Click);
  connect(comcloud, &QPushButton::clicked, this, &Q_Datensicherung_neu::comcloud_Click);
  connect(abbv, &QPushButton::clicked, this, &Q_Datensicherung_neu::abbv_Click);
  formulartasten(this, abbv);  // Enter presses a focused button, Esc closes as Schließen does
  connect(start_rettung, &QPushButton::clicked, this, &Q_Datensicherung_neu::start_rettung_Click);
  connect(comlaufwerke2, &QPushButton::clicked, this, &Q_Datensicherung_neu::comlaufwerke2_Click);
  connect(weiter_backuprettung, &QPushButton::clicked, this, &Q_Datensicherung_neu::weiter_backuprettung_Click);
  // Steps that need no work switch pages by fixed indices; the forward steps of the drive and
  // cloud pages go through their handlers because they check, make or copy something first. Next
  // on Ende Backup goes to Informationen (5).
  connect(zurueck_laufwerkwahl, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 1, 0); });
  connect(zurueck_backuperstellen, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 2, 1); });
  connect(weiter_backuperstellen, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 2, 3); });
  connect(zurueck_cloud, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 3, 2); });
  connect(zurueck_endebackup, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 4, 3); });
  connect(weiter_endebackup, &QPushButton::clicked, this, [this] { seitenschritt(tabsicherung, 4, 5); });
  connect(zurueck_backuprettung, &QPushButton::clicked, this, [this] { seitenschritt(tabrettung, 1, 0); });
  connect(lw, &QComboBox::currentIndexChanged, this, &Q_Datensicherung_neu::lw_Change);
  // The user's choice stays: a change of the list reads that drive, it does not look for new ones.
  connect(drive2, &QComboBox::currentIndexChanged, this, [this] { rettungslistenfuellen(); });
  // Opening the restore tab rereads the saved cloud folder and all three lists, so an archive just
  // made shows up.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this](int seite) {
    if (seite == 1) {
      cloudordnerlesen();
      archivlisteneinlesen();
    }
  });
}

// ------------------------------------------------------------------ Load and Activate

void Q_Datensicherung_neu::laden() {
  // drive and drive2 pick their drives without raising currentIndexChanged; lw is filled the same
  // way and lw_Change is then called once by hand, so the folder view opens on its drive.
  laufwerkefuellen(drive);
  laufwerkefuellen(drive2);
  {
    const QSignalBlocker b(lw);
    laufwerkefuellen(lw);
  }
  lw_Change(lw->currentIndex());

  // The saved dates go into the labels, and from then on the labels are the record:
  // zustandspeichern reads them back, and sicherungkopieren and weiter_cloud_Click change them.
  const Sicherungszustand z = zustandlesen(datenordner + zustandsdateiname);
  letztwochenbackup->setText(z.woche);
  letztmonatsbackup->setText(z.monat);
  letztjahresbackup->setText(z.jahr);
  letztcloudbackup->setText(z.cloud);
  kon_backupkonzept->setChecked(z.konzept);
  sev_cloud->setText(z.cloudordner);

  datei2->clear();
  datei2->addItems(sicherungenim(datenordner));
  // Folders behind the restore lists: 0 the drive chosen in drive2, 1 the data folder; 2 is set by
  // cloudordnerlesen only when the saved cloud folder exists.
  backupsordner_[0] = laufwerkwurzel(drive2);
  backupsordner_[1] = datenordner;
  cloudordnerlesen();
  archivlisteneinlesen();

  // Only Start and Informationen stay open on the backup tab and Start on the restore tab; the
  // other pages open one at a time through seitenschritt.
  for (int i = 1; i <= 4; ++i) tabsicherung->setTabEnabled(i, false);
  tabrettung->setTabEnabled(1, false);

  infotext[2]->setText(
      "Sie können die Datensicherung zusätzlich in eine Cloud speichern. EBRIX legt die Datei dabei in dem Ordner "
      "der Cloud ab, der regelmäßig ins Internet hochgeladen wird. Wenn Sie diese zusätzliche Sicherheit wünschen, "
      "dann wählen Sie den Ordner aus, der durch Ihr Cloud-Programm gesichert wird." +
      lb() + lb() + "Hier ein Beispiel für OneDrive (bzw. SkyDrive) in Windows 8:" + lb() +
      "Wenn Sie als Benutzer 'Max' in Windows 8 angemeldet sind und OneDrive aktiviert haben, dann wird der Ordner "
      "c:\\Users\\Max\\OneDrive angelegt. Wählen Sie diesen Ordner aus oder tragen Sie den Ordner in das Textfeld "
      "ein. Dann wird das Backup zusätzlich in diesem Ordner abgelegt und somit in die Cloud gespeichert." +
      lb() + lb());

  SSTab1->setCurrentIndex(0);
  tabsicherung->setCurrentIndex(0);
  tabrettung->setCurrentIndex(0);
}

void Q_Datensicherung_neu::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The flag limits aktivieren to the first showing of this window.
  if (erstesanzeigen_) {
    erstesanzeigen_ = false;
    aktivieren();
  }
}

void Q_Datensicherung_neu::aktivieren() {
  Sanduhr::allebeenden();  // the opener's hourglass ends with the wizard on screen
  meter->setValue(0);
  auto alle = [](const QComboBox* c) {
    QStringList s;
    for (int i = 0; i < c->count(); ++i) s << c->itemText(i);
    return s;
  };
  // The entries listed when the window appears are the baseline for neueinlesen: a stick plugged
  // in after this counts as new and is chosen on the next reread.
  gemerktdrive_ = alle(drive);
  gemerktdrive2_ = alle(drive2);
}

// ------------------------------------------------------------------ drives

void Q_Datensicherung_neu::laufwerkefuellen(QComboBox* liste) {
  const QSignalBlocker b(liste);
  // The previous choice is kept by its root folder, the item data, so a changed label does not
  // lose it.
  const QString vorher = liste->currentData().toString();
  liste->clear();
  int erstes = -1;
  for (const Laufwerk& l : laufwerksquelle().laufwerke()) {
    // A backup on the system disk dies with it: the user may choose it, it is never preselected.
    if (erstes < 0 && !l.system && l.wurzel != QDir::rootPath()) erstes = liste->count();
    liste->addItem(l.eintrag(), l.wurzel);
  }
  // The cloud page's folder view may start anywhere.
  if (erstes < 0 && liste == lw && liste->count() > 0) erstes = 0;
  // The previous root wins when still listed, else the first drive that is neither the system
  // entry nor the root folder. Example: drives / and /media/u/STICK/ with no previous choice give
  // /media/u/STICK/; with only / listed the index is -1 and nothing is chosen, except in lw.
  const int i = liste->findData(vorher);
  liste->setCurrentIndex(i >= 0 ? i : erstes);
}

QString Q_Datensicherung_neu::laufwerkwurzel(const QComboBox* liste) const {
  // Empty when nothing is chosen; archivlisteneinlesen then leaves restore list 0 empty.
  return liste->currentIndex() < 0 ? QString() : liste->currentData().toString();
}

void Q_Datensicherung_neu::neueinlesen(QComboBox* liste, QStringList& gemerkt) {
  laufwerkefuellen(liste);
  const QSignalBlocker b(liste);
  // Only a drive that appeared since the last look is chosen; after that the choice is the user's.
  QStringList jetzt;
  for (int i = 0; i < liste->count(); ++i) {
    jetzt << liste->itemText(i);
    // Entries are compared by text, root plus label. Example: remembered [/, /media/u/A/], now [/,
    // /media/u/A/, /media/u/B/]: B is chosen. When several are new the last one listed wins, since
    // the loop goes on.
    if (!gemerkt.contains(liste->itemText(i))) liste->setCurrentIndex(i);
  }
  // The list now seen becomes the baseline, so a second click with no new drive leaves the user's
  // choice as it is.
  gemerkt = jetzt;
}

void Q_Datensicherung_neu::comlaufwerke_Click() { neueinlesen(drive, gemerktdrive_); }

// ------------------------------------------------------------------ backup

void Q_Datensicherung_neu::seitenschritt(QTabWidget* tab, int von, int nach) {
  // The target is opened before it is shown and the page left is closed after, so besides
  // Informationen only the current page is reachable from the tab bar.
  tab->setTabEnabled(nach, true);
  tab->setCurrentIndex(nach);
  tab->setTabEnabled(von, false);
}

void Q_Datensicherung_neu::start_sicherung_Click() {
  // A damaged file goes into no archive: said before the farmer plugs in a stick.
  if (const QString nein = sicherungverweigert(datenbank()); !nein.isEmpty()) {
    dialoge().meldung(nein, Symbol::Warnung);
    return;
  }
  // The due stick follows from the last monthly and yearly dates on screen and today; it is set
  // even with the concept off and later decides which date label a copy to the drive updates.
  faellig_ = faelligerstick(letztmonatsbackup->text(), letztjahresbackup->text(), tagesdatum);
  QString text;
  if (kon_backupkonzept->isChecked()) {
    for (QLabel* b : {bild_usb_gruen, bild_usb_blau, bild_usb_rot}) b->hide();
    text = "Bitte stecken Sie den USB-Stick für das " + stickbezeichnung(faellig_) +
           " ein. Warten Sie, bis dieser erkannt wird und bestätigen Sie dann mit [OK]." + lb() + lb();
    (faellig_ == stickrot ? bild_usb_rot : faellig_ == stickblau ? bild_usb_blau : bild_usb_gruen)->show();
  }
  text += "Hinweis!!! Die Datensicherung sollte immer auf einen externen Datenträger (USB, externe Festplatte) "
          "gemacht werden. Bitte gehen Sie wie folgt vor:" +
          lb() + lb() + "Bei Datensicherung auf USB-Stick:" + lb() +
          "Stecken Sie diesen ein, warten Sie ein paar Sekunden, bis der USB-Stick angemeldet ist und klicken Sie "
          "dann [OK]." +
          lb() + lb() + "Bei Datensicherung auf Festplatte (oder bereits eingesteckten USB):" + lb() +
          "Klicken Sie auf [OK]." + lb() + lb() + "Datensicherung vorzeitig beenden:" + lb() +
          "Klicken Sie auf [Abbrechen].";
  if (!dialoge().anfrage(text)) {
    // Cancel closes the whole dialog through abbv_Click, which may first offer to delete old
    // archives.
    abbv_Click();
    return;
  }
  // Rereading against the entries remembered in aktivieren selects a stick plugged in while the
  // question was open.
  comlaufwerke_Click();
  infotext[0]->setText("Bitte wählen Sie aus, auf welches Laufwerk die Datensicherung übertragen werden soll." +
                       lb() + lb() +
                       "Falls der USB-Stick nach der Aufforderung eingesteckt wurde, müsste das richtige Laufwerk "
                       "bereits ausgewählt sein." +
                       lb() + lb() + "Nach der Laufwerksauswahl klicken Sie auf [Weiter].");
  seitenschritt(tabsicherung, 0, 1);
  binfos[0]->setText("Das Backup wurde " + QString(kon_backupkonzept->isChecked() ? "" : "NICHT ") +
                     "mit dem Backup-Konzept für hohe Datensicherheit gestartet.");
}

void Q_Datensicherung_neu::cominfo_Click() { dialoge().meldung(konzeptinfotext(lb()), Symbol::Information); }

void Q_Datensicherung_neu::weiter_laufwerkwahl_Click() {
  // With nothing chosen the button does nothing and the page stays.
  if (drive->currentIndex() < 0) return;
  const QString wurzel = laufwerkwurzel(drive);
  const QString eintrag = drive->currentText();
  // The data folder's own drive: the listed drive whose root holds the data folder.
  const bool gleich = laufwerkvon(laufwerksquelle().laufwerke(), datenordner) == wurzel;
  QString marker;
  if (gleich) {
    if (!dialoge().frage("Sie haben das selbe Laufwerk ausgewählt, in dem sich auch die Original-Daten befinden. "
                         "Dieses Backup hat deshalb keine hohe Datensicherheit. Bei einem Festplattendefekt wäre auch "
                         "diese Datensicherung nicht brauchbar." +
                         lb() + lb() + "Möchten Sie trotzdem fortfahren?"))
      return;
    marker = "NICHT ";
  }
  binfos[1]->setText("Für das Backup wurde " + marker + "ein externer Datenträger / USB-Stick ausgewählt.");
  marker = "NICHT ";
  // The label check runs only with the concept on and a separate drive; binfos[2] says NICHT when
  // the concept is off, the data folder's drive was chosen, or a wrong label was accepted.
  if (kon_backupkonzept->isChecked() && !gleich) {
    marker.clear();
    // An empty label never fits, so an unlabelled drive always leads to the question.
    if (!stickpasst(faellig_, laufwerksquelle().volumename(wurzel))) {
      if (!dialoge().frage("Sie haben ausgewählt, dass Sie das Backup-Konzept von Kalto nutzen. Der aktuell "
                           "ausgewählte Datenstick hat nicht den zum Backup-Konzept passenden Volume-Name. Soll das "
                           "Backup trotzdem auf diesen Datenträger kopiert werden?"))
        return;
      marker = "NICHT ";
    }
  }
  binfos[2]->setText("Es wurde " + marker + "der USB-Stick vom KALTO-Backup-Konzept verwendet.");
  seitenschritt(tabsicherung, 1, 2);
  // Kept in members because sicherungkopieren reads them after sicherungerstellen, and the copy
  // also checks archivfehler_ set by the first.
  gleicheslaufwerk_ = gleich;
  laufwerkseintrag_ = eintrag;
  laufwerksziel_ = wurzel;
  sicherungerstellen();
  sicherungkopieren();
}

void Q_Datensicherung_neu::sicherungerstellen() {
  // The name comes from today's date, so a second backup on the same day meets the same archive
  // path.
  archivname_ = sicherungsname(tagesdatum);
  archivpfad_ = datenordner + archivname_;
  archivfehler_ = false;
  // damage told since the start: nothing asked, nothing made
  if (const QString nein = sicherungverweigert(datenbank()); !nein.isEmpty()) {
    nichterstellt(nein, ", weil die Datenbank beschädigt ist");
    dialoge().meldung(nein, Symbol::Warnung);
    return;
  }
  if (QFileInfo::exists(archivpfad_)) {
    // Yes replaces the day's earlier archive: Enter without a thought must keep it.
    if (!dialoge().frage("Für den heutigen Tag existiert bereits eine Datensicherung. Soll diese überschrieben "
                         "werden?",
                         {}, true)) {
      // Declining leaves archivfehler_ false, so sicherungkopieren still copies the day's earlier
      // archive to the drive.
      infotext[1]->setText("Es wurde keine neue Datensicherung erstellt, weil bereits eine existiert hatte.");
      binfos[3]->setText(
          "Das Backup wurde NICHT erstellt, weil bereits ein Backup vom heutigen Tag existiert hatte.");
      return;
    }
    // The morning's archive is replaced only by a finished, checked new one.
  }
  // A first maximum from the folder's file count, at least 1 so the bar shows a fill rather than a
  // busy indicator; the callback then sets the real totals.
  const int anzahl = static_cast<int>(QDir(datenordner).entryList(QDir::Files).size());
  meter->setMaximum(std::max(anzahl, 1));
  meter->setValue(0);
  meter->show();
  Sanduhr uhr;
  QString fehler;
  bool ok = false;
  // A damage error is held so the hourglass is ended and the bar hidden before any message
  // appears.
  std::optional<DatenbankFehler> schaden;
  try {
    ok = archiverstellen(datenbank(), datenordner, archivpfad_, &fehler, [this](int fertig, int gesamt) {
      meter->setMaximum(std::max(gesamt, 1));
      meter->setValue(fertig);
    });
  } catch (const DatenbankFehler& e) {
    schaden = e;
  }
  uhr.beenden();
  meter->hide();
  if (schaden) {
    // the farm's file is damaged: said by the one rule, with the advice and every write held
    nichterstellt(schaden->meldung, ", weil die Datenbank beschädigt ist");
    datenbankfehlermelden(datenbank(), *schaden, Symbol::Warnung);
    return;
  }
  if (!ok) {
    nichterstellt(fehler, " wegen einer Fehlermeldung");
    dialoge().meldung("Beim Erstellen der Datensicherung " + archivpfad_ + " ist ein Fehler aufgetreten:" + lb() +
                          lb() + fehler,
                      Symbol::Warnung);
    return;
  }
  infotext[1]->setText("Die Datensicherung wurde erstellt und ist in der ZIP-Datei " + archivpfad_ +
                       " gespeichert." + lb());
  binfos[3]->setText("Das Backup " + archivname_ + " wurde erstellt.");
  // The setting records the date only after an archive was made.
  einstellungstext[et::LetzteSicherung] = tagesdatum;
  datei2->clear();
  datei2->addItems(sicherungenim(datenordner));
}

void Q_Datensicherung_neu::nichterstellt(const QString& grund, const QString& warum) {
  // The flag makes sicherungkopieren skip the copy and the cloud step report a failure.
  archivfehler_ = true;
  infotext[1]->setText("Die Datensicherung wurde NICHT erstellt." + lb() + grund + lb());
  binfos[3]->setText("Das Backup wurde NICHT erstellt" + warum + ".");
}

void Q_Datensicherung_neu::berichtanhaengen(const QString& text) {
  // Each note is added below the report already shown, with line breaks around it.
  infotext[1]->setText(infotext[1]->text() + lb() + text + lb());
}

void Q_Datensicherung_neu::sicherungkopieren() {
  const QString nicht = QStringLiteral("Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert.");
  if (archivfehler_) {
    binfos[4]->setText(nicht);
    return;
  }
  // The copy keeps the archive's name, at the drive's root folder.
  const QString ziel = ordnermitstrich(laufwerksziel_) + archivname_;
  // With the data folder's own drive nothing is copied and no date label changes.
  if (gleicheslaufwerk_) {
    berichtanhaengen("Die Datensicherung wurde nicht auf einen externen Datenträger kopiert, weil kein externer "
                     "Datenträger ausgewählt wurde. Die Datensicherung befindet sich auf Ihrer Festplatte unter " +
                     archivpfad_);
    binfos[4]->setText(nicht);
    return;
  }
  if (QFileInfo::exists(ziel)) {
    // Yes replaces the archive on the stick: Enter without a thought must keep it.
    if (!dialoge().frage("Auf dem externen Datenträger befindet sich bereits eine Datensicherung mit dem Namen " +
                             ziel + ". Soll die Datensicherung dennoch kopiert werden?",
                         {}, true)) {
      berichtanhaengen("Die Datensicherung wurde nicht kopiert.");
      binfos[4]->setText(nicht);
      return;
    }
  }
  QString fehler;
  bool ok = false;
  {
    Sanduhr uhr;
    // The hourglass lives only around the copy, so it is gone before either message.
    ok = dateikopieren(archivpfad_, ziel, &fehler);
  }
  if (!ok) {
    berichtanhaengen("Beim kopieren der Datensicherung " + archivpfad_ +
                     " auf einen externen Datenträger ist ein Fehler aufgetreten.");
    dialoge().meldung("Beim Kopieren der Datensicherung " + archivpfad_ + " auf das Laufwerk " + laufwerkseintrag_ +
                          " ist ein Fehler aufgetreten. Das kann folgende Ursachen haben:" + lb() + lb() +
                          "Der Datenträger ist Schreibgeschützt: Bitte Schreibschutz aufheben" + lb() + lb() +
                          "Der Datenträger ist voll: Bitte alte Backups löschen" + lb() + lb() +
                          "Der Datenträger ist nicht beschreibbar: Auf anderes Laufwerk kopieren" + lb() + lb() +
                          "Der Datenträger ist defekt: Anderen Datenträger benutzen",
                      Symbol::Information);
    binfos[4]->setText("Die Backupdatei wurde NICHT auf einen externen Datenträger kopiert wegen einer Fehlermeldung.");
    return;
  }
  berichtanhaengen("Die Datensicherung wurde kopiert und ist abgelegt unter " + ziel);
  // Only a finished copy to the drive sets a stick date: red stick to the yearly label, blue to
  // the monthly, any other to the weekly, whether or not the concept is on.
  binfos[4]->setText("Die Backupdatei wurde kopiert nach " + ziel);
  (faellig_ == stickrot ? letztjahresbackup : faellig_ == stickblau ? letztmonatsbackup : letztwochenbackup)
      ->setText(tagesdatum);
  // Kept at once: closing the window before the cloud step must not lose the stick's date.
  zustandspeichern();
}

// What is on screen is what is written: dates from the labels, the concept switch and the trimmed
// cloud folder; a write error is shown and the window carries on.
void Q_Datensicherung_neu::zustandspeichern() {
  Sicherungszustand z;
  z.woche = letztwochenbackup->text();
  z.monat = letztmonatsbackup->text();
  z.jahr = letztjahresbackup->text();
  z.cloud = letztcloudbackup->text();
  z.konzept = kon_backupkonzept->isChecked();
  z.cloudordner = sev_cloud->text().trimmed();
  QString fehler;
  if (!zustandschreiben(datenordner + zustandsdateiname, z, &fehler)) dialoge().meldung(fehler, Symbol::Warnung);
}

void Q_Datensicherung_neu::weiter_cloud_Click() {
  QString marker;
  const QString ordner = sev_cloud->text().trimmed();
  sev_cloud->setText(ordner);
  // Three outcomes, each ending on the summary page with the state saved: no folder typed, a
  // folder that exists and gets a copy, a folder that does not exist.
  if (ordner.isEmpty()) {
    marker = "NICHT ";
  } else if (ordnervorhanden(ordner)) {
    QString fehler;
    // A copy needs this run's archive, made or kept without error and still present; otherwise the
    // step reports a failure.
    const bool archivda = !archivpfad_.isEmpty() && !archivfehler_ && QFileInfo::exists(archivpfad_);
    if (archivda && dateikopieren(archivpfad_, ordnermitstrich(ordner) + archivname_, &fehler)) {
      letztcloudbackup->setText(tagesdatum);
    } else {
      dialoge().meldung("Beim Kopieren der Datensicherung " + archivpfad_ +
                            " in das Cloud-Verzeichnis ist ein Fehler aufgetreten. Bitte kopieren Sie bei Bedarf die "
                            "Datensicherung mit dem Explorer in die Cloud.",
                        Symbol::Information);
      marker = "NICHT ";
    }
  } else {
    dialoge().meldung("Die Datei konnte nicht in die Cloud gespeichert werden, weil der Ordner " + ordner +
                          " nicht existiert.",
                      Symbol::Information);
    marker = "NICHT ";
  }
  // Saved on every outcome, so a typed cloud folder is kept even when nothing was copied.
  zustandspeichern();
  seitenschritt(tabsicherung, 3, 4);
  binfos[5]->setText("Die Backupdatei wurde " + marker + "in den Cloudordner übertragen.");
  // Any summary line containing NICHT turns red, the rest green. Example: "Es wurde NICHT der
  // USB-Stick vom KALTO-Backup-Konzept verwendet." is shown red.
  for (QLabel* l : binfos) grund(l, l->text().contains("NICHT") ? rot : gruen, "white");
}

void Q_Datensicherung_neu::lw_Change(int index) {
  // Index -1 comes from an empty list; it is accepted and leaves the folder view where it was.
  const QString wurzel = index >= 0 ? lw->itemData(index).toString() : QString();
  if (index >= 0 && !QDir(wurzel).isReadable()) {
    dialoge().meldung("Das Laufwerk ist nicht ansprechbar! Bitte wählen Sie ein korrektes Laufwerk aus!",
                      Symbol::Information);
    const QSignalBlocker b(lw);
    // The list returns to the last readable drive without raising the signal again, so this
    // handler does not run twice.
    lw->setCurrentIndex(lwvorher_);
    return;
  }
  lwvorher_ = index;
  if (wurzel.isEmpty()) return;
  verzeichnis->setRootIndex(ordnermodell_->setRootPath(wurzel));
}

void Q_Datensicherung_neu::comcloud_Click() {
  const QModelIndex i = verzeichnis->currentIndex();
  // With no folder selected in the view the box keeps its text.
  if (i.isValid()) sev_cloud->setText(ordnermodell_->filePath(i));
}

void Q_Datensicherung_neu::abbv_Click() {
  // The archives in the data folder; with four or more the user may trim them, and
  // zuentfernendesicherungen decides which names go.
  QStringList namen = sicherungenim(datenordner);
  // a damaged file is restored from an archive: none is deleted while its damage holds the writes
  if (namen.size() >= 4 && !schadenGesagt(datenbank()) &&
      dialoge().frage("Es sind zur Zeit mehr als 3 Datensicherungen auf Ihrem Rechner vorhanden." + lb() + lb() +
                      "Sollen die ältesden Datensicherungen (bis auf die jünsten 3) gelöscht werden?")) {
    for (const QString& n : zuentfernendesicherungen(namen)) QFile::remove(datenordner + n);
  }
  // Closes the dialog in every case, also when reached from the cancel answer of a start question.
  reject();
}

// ------------------------------------------------------------------ restore

void Q_Datensicherung_neu::archivlisteneinlesen() {
  for (int i = 0; i < 3; ++i) {
    backups[i]->clear();
    // A folder left empty, such as a missing cloud folder, leaves its list empty.
    if (!backupsordner_[i].isEmpty()) backups[i]->addItems(sicherungenim(backupsordner_[i]));
  }
}

void Q_Datensicherung_neu::start_rettung_Click() {
  if (!dialoge().anfrage(
          "Bitte stecken Sie den USB-Stick ein, auf den Sie die letzte Datensicherung gemacht haben. Nachdem der "
          "Stick erkannt wurde, bestätigen Sie diesen Hinweis mit [OK]." +
          lb() + lb() +
          "Hinweis!!! Falls Sie nicht mehr wissen, auf welchem USB-Stick die letzte Datensicherung war, können Sie "
          "die USB-Sticks im nächsten Schritt noch nach und nach einsehen. Wenn Sie keine Datensicherung auf einen "
          "Stick gemacht haben, bestätigen Sie diesen Hinweis ebenfalls mit [OK].")) {
    // Cancel closes the dialog as the backup start does.
    abbv_Click();
    return;
  }
  cloudordnerlesen();
  // Rereading drive2 chooses a stick plugged in during the question, then fills the three lists
  // and preselects one archive.
  comlaufwerke2_Click();
  infotext[4]->setText(
      "Bitte wählen Sie aus, welches Backup Sie nutzen möchten. Sie erkennen am Dateinamen, welches Backup das "
      "aktuellste ist ...JJJJ_MM_TT.ZIP. Sollten Sie noch weitere Backups irgendwo anders gespeichert haben, dann "
      "kopieren Sie diese ebenfalls auf einen USB-Stick um diese auswählen zu können. Danach klicken Sie auf "
      "[Weiter].");
  seitenschritt(tabrettung, 0, 1);
}

void Q_Datensicherung_neu::cloudordnerlesen() {
  // Read from the saved state, not the text box, so a cloud folder typed in the backup wizard
  // counts only once saved.
  const QString cloud = zustandlesen(datenordner + zustandsdateiname).cloudordner.trimmed();
  backupsordner_[2] = !cloud.isEmpty() && ordnervorhanden(cloud) ? ordnermitstrich(cloud) : QString();
  // A disabled list is skipped when weiter_backuprettung_Click looks for the selection.
  backups[2]->setEnabled(!backupsordner_[2].isEmpty());
}

void Q_Datensicherung_neu::comlaufwerke2_Click() {
  neueinlesen(drive2, gemerktdrive2_);
  rettungslistenfuellen();
}

void Q_Datensicherung_neu::rettungslistenfuellen() {
  // List 0 follows the drive chosen now; vorauswahl picks a list and row from the drive's and data
  // folder's names, or none when its liste is negative.
  backupsordner_[0] = laufwerkwurzel(drive2);
  archivlisteneinlesen();
  QStringList l0, l1;
  for (int i = 0; i < backups[0]->count(); ++i) l0 << backups[0]->item(i)->text();
  for (int i = 0; i < backups[1]->count(); ++i) l1 << backups[1]->item(i)->text();
  const Vorauswahl v = vorauswahl(l0, l1);
  if (v.liste >= 0) backups[v.liste]->setCurrentRow(v.zeile);
}

void Q_Datensicherung_neu::backups_Click(int liste) {
  // One archive selected across the three lists: the clicked list keeps its selection, the others
  // lose theirs and their current row.
  for (int i = 0; i < 3; ++i)
    if (i != liste) {
      backups[i]->clearSelection();
      backups[i]->setCurrentRow(-1);
    }
}

void Q_Datensicherung_neu::weiter_backuprettung_Click() {
  // The drive list wins over the data folder, the data folder over the cloud.
  int liste = -1;
  // Later matches overwrite earlier ones, so the order 2, 1, 0 lets the lowest index win. Example:
  // selections in lists 0 and 2 pick list 0.
  for (int i : {2, 1, 0})
    if (backups[i]->isEnabled() && !backups[i]->selectedItems().isEmpty() && !backupsordner_[i].isEmpty()) liste = i;
  if (liste < 0) {
    dialoge().meldung("Sie haben kein Backup ausgewählt. Bitte markieren Sie zuerst das Backup, welches eingelesen "
                      "werden soll.",
                      Symbol::Information);
    return;
  }
  // Data are lost on Yes: Enter without a thought must keep them.
  if (!dialoge().frage("Soll die Datensicherung wirklich eingelesen werden. Alle Daten, die seit der ausgewählten "
                       "Datensicherung eingegeben wurden, gehen dabei verloren!",
                       {}, true))
    return;
  // The archive from the folder the list shows, never from what a box holds now.
  const QString archiv = ordnermitstrich(backupsordner_[liste]) + backups[liste]->selectedItems().first()->text();

  Sanduhr uhr;
  QString fehler;
  // The work folder is made inside the data folder from the template and removed with its content
  // when arbeit leaves scope, on failure too.
  QTemporaryDir arbeit(datenordner + ruecksicherungsarbeitsvorlage);
  // errno is read at once, before another call can overwrite it, to explain a failed creation.
  const int arbeitsgrund = errno;
  bool ok = arbeit.isValid();
  if (!ok) fehler = "Im Datenordner kann kein Arbeitsordner angelegt werden: " + schreibfehlergrund(arbeitsgrund);
  // Unpacked only into the work folder; the live data are not touched until this succeeds.
  if (ok) ok = archivauspacken(archiv, arbeit.path(), QFileInfo(datenbankpfad).fileName(), grenzen, &fehler);
  if (ok) {
    // The database is closed before its files are replaced.
    datenbank().schliessen();
    // Named with date and time to the second, so two restores get different folders.
    const QString beiseite =
        datenordner + "vor_ruecksicherung_" + QDateTime::currentDateTime().toString("yyyy_MM_dd_HHmmss") + "/";
    ok = ruecksicherungeinsetzen(arbeit.path(), datenordner, beiseite, &fehler);
    if (!ok) {
      // When putting the restore in place fails the database is reopened from its path; an error
      // while reopening is added to the message.
      try {
        datenbank().oeffnen(datenbankpfad);
      } catch (const DatenbankFehler& e) {
        fehler += lb() + e.meldung;
      }
    }
  }
  uhr.beenden();
  if (!ok) {
    dialoge().meldung(fehler + lb() + lb() + "Ihre bisherigen Daten bleiben unverändert.", Symbol::Warnung);
    return;
  }
  dialoge().meldung("Die Daten wurden eingelesen. Das Programm wird nun beendet. Bei einem erneuten Programmstart "
                    "werden die Daten endgültig übernommen!",
                    Symbol::Information);
  // accept closes the dialog before the program ends.
  accept();
  // Ended without the main window's exit: the restored settings file stays as it is.
  programmsofortbeenden();
}

}  // namespace ebrix
