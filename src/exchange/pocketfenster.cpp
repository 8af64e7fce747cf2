/*
 * Two step windows for exchanging data with the handheld. Export builds the file in the data
 * folder, then copies it to the exchange folder; import copies the handheld's file into the data
 * folder, then books it. Both derive from Pocketschrittfenster, whose ok_Click sends button 0 to
 * schritt1 and button 1 to schritt2. The helpers in the anonymous namespace build the shared
 * exchange group, the keyboard order and the loading, saving and checking of the exchange options,
 * which each constructor loads and each done stores. Import step 2 keeps a fixed order: read, hash
 * check, plan, questions, booking, recording the hash, report, then the movement window.
 */
#include "exchange/pocketfenster.h"

#include <sys/stat.h>

#include <cerrno>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "exchange/austausch.h"
#include "exchange/pocketexport.h"
#include "exchange/pocketimport.h"
#include "movements/neuberechnung.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// A wrapped explanation label carrying the given object name, so it can be found by name like the
// other widgets.
QLabel* erklaerung(const QString& text, QWidget* eltern, const QString& name) {
  auto* l = new QLabel(text, eltern);
  l->setObjectName(name);
  l->setWordWrap(true);
  l->setMinimumWidth(420);  // wrapped text needs a width to reserve its height
  return l;
}

// The exchange folder and the copy program, with their choosers, as one group.
QGroupBox* austauschgruppe(Austauschfelder& a, QWidget* eltern) {
  // Fills the fields of a, so the caller's Austauschfelder points at these widgets afterwards;
  // every widget is a child of the returned group.
  auto* g = new QGroupBox(QStringLiteral("Austausch mit dem Pocket-PC"), eltern);
  g->setObjectName("austauschgruppe");
  auto* l = new QGridLayout(g);
  a.austauschordner = new QLineEdit(g);
  a.austauschordner->setObjectName("austauschordner");
  a.ordnerwahl = new QToolButton(g);
  a.ordnerwahl->setObjectName("ordnerwahl");
  a.ordnerwahl->setText("...");
  a.kopierprogramm = new QLineEdit(g);
  a.kopierprogramm->setObjectName("kopierprogramm");
  a.programmwahl = new QToolButton(g);
  a.programmwahl->setObjectName("programmwahl");
  a.programmwahl->setText("...");
  l->addWidget(new QLabel(QStringLiteral("Austauschordner (Gerät, synchronisierter Ordner, USB-Stick):"), g), 0, 0, 1, 2);
  l->addWidget(a.austauschordner, 1, 0);
  l->addWidget(a.ordnerwahl, 1, 1);
  l->addWidget(new QLabel(QStringLiteral("Kopierprogramm (freiwillig; erhält Quelldatei und Zieldatei):"), g), 2, 0, 1, 2);
  l->addWidget(a.kopierprogramm, 3, 0);
  l->addWidget(a.programmwahl, 3, 1);
  // The lambdas capture the two line edits, not a. Both edits are children of g, which is also the
  // connections' context, so a connection ends no later than the edit it touches.
  QLineEdit* ordner = a.austauschordner;
  QLineEdit* programm = a.kopierprogramm;
  QObject::connect(a.ordnerwahl, &QToolButton::clicked, g, [ordner] {
    // The chooser opens at the current text; an empty result (a cancelled chooser) leaves the
    // field as it was.
    const QString o = dialoge().ordnerWaehlen(QStringLiteral("Austauschordner wählen"), ordner->text());
    if (!o.isEmpty()) ordner->setText(o);
  });
  QObject::connect(a.programmwahl, &QToolButton::clicked, g, [programm] {
    const QString p = dialoge().dateiOeffnen(QStringLiteral("Kopierprogramm wählen"), programm->text(), QString());
    if (!p.isEmpty()) programm->setText(p);
  });
  return g;
}

// The keyboard of a window with two steps and no single main action: no button is the default, so
// Enter in an input presses nothing (a focused button still answers Enter); Tab runs through the
// inputs top to bottom, then the buttons; the focus starts in the first input.
void tastaturfolge(QDialog* fenster, const QList<QWidget*>& eingaben, const QList<QPushButton*>& knoepfe) {
  // findChildren searches recursively, so this reaches every push button of the window, also those
  // not passed in knoepfe; the group's choosers are QToolButtons and are not affected.
  for (QPushButton* k : fenster->findChildren<QPushButton*>()) {
    k->setAutoDefault(false);
    k->setDefault(false);
  }
  QList<QWidget*> folge = eingaben;
  for (QPushButton* k : knoepfe) folge << k;
  // Links neighbours pairwise: for inputs A, B and buttons C, D this sets A→B, B→C and C→D.
  for (qsizetype i = 1; i < folge.size(); ++i) QWidget::setTabOrder(folge[i - 1], folge[i]);
  // With no inputs given, the focus is left where Qt puts it.
  if (!eingaben.isEmpty()) eingaben.first()->setFocus(Qt::OtherFocusReason);
}

// The same order as the group's grid: the folder, its chooser, the program, its chooser.
QList<QWidget*> austauscheingaben(const Austauschfelder& a) {
  return {a.austauschordner, a.ordnerwahl, a.kopierprogramm, a.programmwahl};
}

void austauschladen(Austauschfelder& a, const Fensteroptionen& o) {
  a.austauschordner->setText(o.text(et::Austauschordner));
  a.kopierprogramm->setText(o.text(et::Kopierprogramm));
}

// Stored trimmed, so a folder made only of blanks is saved as empty and counts as not given.
void austauschspeichern(const Austauschfelder& a, Fensteroptionen& o) {
  o.setzen(et::Austauschordner, a.austauschordner->text().trimmed());
  o.setzen(et::Kopierprogramm, a.kopierprogramm->text().trimmed());
}

// The folder is needed; without a copy program it must exist. The message when not, else "".
QString austauschordnerpruefen(const Austauschfelder& a) {
  // Trimmed as when saved, so leading or trailing blanks never make a folder unknown.
  const QString ordner = a.austauschordner->text().trimmed();
  if (ordner.isEmpty())
    return QStringLiteral("Bitte geben Sie zuerst den Austauschordner an, über den die Dateien mit dem Pocket-PC "
                          "ausgetauscht werden (das Laufwerk des Geräts, einen synchronisierten Ordner oder einen "
                          "USB-Stick).");
  // The folder's existence is checked only when no copy program is set; with a program set, any
  // folder text passes.
  if (a.kopierprogramm->text().trimmed().isEmpty() && !ordnervorhanden(ordner))
    return QString("Der Austauschordner \"%1\" ist nicht vorhanden. Bitte prüfen Sie, ob das Gerät angeschlossen "
                   "ist, oder wählen Sie einen anderen Ordner.")
        .arg(ordner);
  // An empty result means the check passed; callers only test isEmpty().
  return {};
}

}  // namespace

// ------------------------------------------------------------------------------------ export

EO_Pocketexport::EO_Pocketexport(QWidget* eltern) : Pocketschrittfenster(eltern) {
  // The export window: sort order, sows only and start date for step 1, the exchange group for
  // step 2.
  setObjectName("EO_Pocketexport");
  setWindowTitle(QStringLiteral("Daten an einen Windows-Pocket-PC exportieren"));
  auto* v = new QVBoxLayout(this);
  v->setSizeConstraint(QLayout::SetMinimumSize);  // never squeezed below what the texts need
  Label1 = erklaerung(QStringLiteral("Bevor Daten exportiert werden, muss das Programm für den Pocket-PC auf dem "
                                     "Gerät installiert sein."),
                      this, "Label1");
  v->addWidget(Label1);
  Frame1 = new QGroupBox(QStringLiteral("Export der Buchungen sortiert nach..."), this);
  Frame1->setObjectName("Frame1");
  auto* f = new QVBoxLayout(Frame1);
  // A text's index is the value stored as sortierung, 0 to 2, in the same order as
  // Pocketexportoptionen.
  const char* sort[] = {"Saunummer, Datum", "Datum, Saunummer", "Stallnummer, Saunummer, Datum"};
  for (int i = 0; i < 3; ++i) {
    optisort[i] = new QRadioButton(QString::fromUtf8(sort[i]), Frame1);
    optisort[i]->setObjectName(QString("optisort_%1").arg(i));
    f->addWidget(optisort[i]);
  }
  v->addWidget(Frame1);
  konnursauen = new QCheckBox(QStringLiteral("&Nur Sauen exportieren"), this);
  konnursauen->setObjectName("konnursauen");
  v->addWidget(konnursauen);
  auto* d = new QHBoxLayout;
  tdat = new QLineEdit(this);
  tdat->setObjectName("tdat");
  // Ten characters hold exactly a "dd.mm.yyyy" date.
  tdat->setMaxLength(10);
  d->addWidget(new QLabel(QStringLiteral("Daten übertragen ab dem..."), this));
  d->addWidget(tdat);
  v->addLayout(d);
  datumsfeld(tdat);
  const char* knoepfe[] = {"Export Schritt &1", "Export Schritt &2"};
  const QString erklaerungen[] = {
      "Erstellt die Exportdatei " + pocketexportdateiname +
          " im Datenordner. Wurden auf dem Pocket-PC schon Daten geändert, sollte zuerst ein Import ausgeführt und "
          "danach der gesamte Datenbestand exportiert werden.",
      "Kopiert die Exportdatei in den Austauschordner (oder mit dem eingestellten Kopierprogramm auf das Gerät). "
      "Die Datei " +
          pocketexportdateiname + " kann auch mit dem Dateimanager in das Hauptverzeichnis des Pocket-PC kopiert werden."};
  // One row per step: its button and its explanation. Each lambda captures its own i, so both
  // buttons share ok_Click.
  for (int i = 0; i < 2; ++i) {
    ok[i] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
    ok[i]->setObjectName(QString("ok_%1").arg(i));
    ok[i]->setAutoDefault(false);
    Label3[i] = erklaerung(erklaerungen[i], this, QString("Label3_%1").arg(i));
    auto* z = new QHBoxLayout;
    z->addWidget(ok[i]);
    z->addWidget(Label3[i], 1);
    v->addLayout(z);
    connect(ok[i], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }
  // Fills the member austausch, which step 2 and done read later.
  v->addWidget(austauschgruppe(austausch, this));
  auto* unten = new QHBoxLayout;
  hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  hilfe->setObjectName("hilfe");
  beenden = new QPushButton(QStringLiteral("&Schließen"), this);
  beenden->setObjectName("beenden");
  unten->addWidget(hilfe);
  unten->addStretch();
  unten->addWidget(beenden);
  v->addLayout(unten);
  hilfeknopf(hilfe, "EO_Pocketexport");
  connect(beenden, &QPushButton::clicked, this, &EO_Pocketexport::beenden_Click);
  // Enter presses a focused button, Esc closes as Schließen does
  formulartasten(this, beenden);

  // Load: the stored options and the date 365 days before the program's day.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EO_Pocketexport);
  // A stored value outside 0 to 2 (say 3) checks the first button instead, so exactly one button
  // is checked.
  const int s = o.zahl(ez::PocketexportSortierung);
  optisort[s >= 0 && s <= 2 ? s : 0]->setChecked(true);
  konnursauen->setChecked(o.zahl(ez::PocketexportNurSauen) == 1);
  // The program's day when it is a valid date, otherwise the system date. The default start is
  // always exactly 365 days earlier and is not stored.
  const QDate heute = datumlesen(tagesdatum).isValid() ? datumlesen(tagesdatum) : QDate::currentDate();
  regelschreiben(tdat, heute.addDays(-365).toString("dd.MM.yyyy"));
  austauschladen(austausch, o);
  // Only the checked radio button stands for the group in the tab chain, so the chain starts
  // there.
  QRadioButton* sortierung = optisort[0];
  for (QRadioButton* r : optisort)
    if (r->isChecked()) sortierung = r;
  QList<QWidget*> eingaben{sortierung, konnursauen, tdat};
  // Inputs first (sorting, sows only, date, exchange fields), then the step buttons, Help and
  // Close.
  tastaturfolge(this, eingaben + austauscheingaben(austausch), {ok[0], ok[1], hilfe, beenden});
}

// Shared by both windows.
void Pocketschrittfenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Sanduhr::allebeenden();  // the opener's hourglass ends with the window on screen
}

// 0 runs step 1; any other index runs step 2.
void Pocketschrittfenster::ok_Click(int index) {
  if (index == 0)
    schritt1();
  else
    schritt2();
}

void EO_Pocketexport::schritt1() {
  // An entry that is not a date, such as a half-typed one, is cleared, so abdatum is "" and every
  // event is exported.
  if (!istdatum(tdat->text())) regelschreiben(tdat, QString());
  Pocketexportoptionen o;
  for (int i = 0; i < 3; ++i)
    if (optisort[i]->isChecked()) o.sortierung = i;
  o.nursauen = konnursauen->isChecked();
  o.abdatum = tdat->text();
  bool keinetiere = false;
  QString fehler;
  bool geschrieben = false;
  // The Sanduhr lives only inside this block, so it is gone before any message below, also when an
  // exception leaves the block.
  try {
    Sanduhr uhr;
    geschrieben = pocketexportschreiben(datenbank(), o, datenordner, &keinetiere, &fehler);
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    return;
  }
  // pocketexportschreiben returns false both when there are no animals and when it fails, so
  // keinetiere is tested first.
  if (keinetiere)
    dialoge().meldung(QStringLiteral("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden! Der Datenexport "
                                     "wird abgebrochen."));
  else if (!geschrieben)
    dialoge().meldung(fehler, Symbol::Kritisch);
  else
    dialoge().meldung("Die Exportdatei wurde im Ordner " + datenordner +
                      " abgelegt. Mit dem Schritt 2 können diese direkt auf den Pocket-PC kopiert werden. Die Datei "
                      "kann auch mit dem Windows-Explorer in das Hauptverzeichnis des Pocket-PC's kopiert werden.");
}

void EO_Pocketexport::schritt2() {
  // The folder is checked before the source, so a missing folder is reported even when step 1 has
  // not run yet.
  const QString befund = austauschordnerpruefen(austausch);
  if (!befund.isEmpty()) {
    dialoge().meldung(befund);
    return;
  }
  const QString quelle = datenordner + pocketexportdateiname;
  // Step 2 only copies what step 1 wrote; it never builds the file itself.
  if (!QFile::exists(quelle)) {
    dialoge().meldung(QStringLiteral("Es ist noch keine Exportdatei vorhanden. Bitte führen Sie zuerst den Schritt 1 "
                                     "aus."));
    return;
  }
  // The target is the trimmed folder, passed through ordnermitstrich, plus the export file's name.
  const QString ordner = ordnermitstrich(austausch.austauschordner->text().trimmed());
  QString fehler;
  bool kopiert = false;
  {
    Sanduhr uhr;
    // The copy program's text goes in untrimmed; on failure fehler holds the reason, shown as
    // critical.
    kopiert = austauschkopieren(austausch.kopierprogramm->text(), quelle, ordner + pocketexportdateiname, &fehler);
  }
  if (!kopiert) {
    dialoge().meldung(fehler, Symbol::Kritisch);
    return;
  }
  dialoge().meldung("Die Datei " + pocketexportdateiname + " wurde nach " + ordner +
                    " übertragen. Der Pocket-PC kann sie jetzt einlesen.");
}

// accept() ends in done, which stores the options.
void EO_Pocketexport::beenden_Click() { accept(); }

// Every way of closing passes through done, so the options are stored whatever button or key
// closed the window. The stored options are read first so other keys stay; the date is not stored.
void EO_Pocketexport::done(int r) {
  Fensteroptionen o = optionenlesen(fensteroptionen::EO_Pocketexport);
  // If no button is checked, the stored sort order is left as it was.
  for (int i = 0; i < 3; ++i)
    if (optisort[i]->isChecked()) o.setzen(ez::PocketexportSortierung, i);
  o.setzen(ez::PocketexportNurSauen, konnursauen->isChecked() ? 1 : 0);
  austauschspeichern(austausch, o);
  optionenschreiben(o);
  QDialog::done(r);
}

// ------------------------------------------------------------------------------------ import

EO_Pocketimport::EO_Pocketimport(QWidget* eltern) : Pocketschrittfenster(eltern) {
  // The import window: step 1 copies the handheld's file in, step 2 books it, with the one-booking
  // box beside step 2.
  setObjectName("EO_Pocketimport");
  setWindowTitle(QStringLiteral("Datenimport vom Pocket-PC"));
  auto* v = new QVBoxLayout(this);
  v->setSizeConstraint(QLayout::SetMinimumSize);
  const char* knoepfe[] = {"Import Schritt &1", "Import Schritt &2"};
  const QString erklaerungen[] = {
      "Holt die Importdaten auf den Computer: kopiert die Datei " + pocketimportdateiname +
          " aus dem Austauschordner (oder mit dem eingestellten Kopierprogramm vom Gerät) in den Datenordner. Die "
          "Datei kann auch mit dem Dateimanager aus dem Hauptverzeichnis des Pocket-PC in den Datenordner kopiert "
          "werden.",
      QStringLiteral("Importieren der eingelesenen Dateien in die Datenbasis von EBRIX 2.0 - WICHTIG: Sie sollten rechts "
                     "das Feld 'Je Maßnahme, Tag nur Tier nur eine Buchung zulassen' aktivieren, um versehentliche "
                     "Doppelimporte zu vermeiden. Der Nachteil ist, daß wenn Sie bei einem Tier an einem Tag und einer "
                     "Maßnahme zwei oder mehr Buchungen vorgenommen haben (kann eigentlich nur bei den Behandlunen der "
                     "Fall sein), dann wird nur eine Buchung akzeptiert.")};
  for (int i = 0; i < 2; ++i) {
    ok[i] = new QPushButton(QString::fromUtf8(knoepfe[i]), this);
    ok[i]->setObjectName(QString("ok_%1").arg(i));
    ok[i]->setAutoDefault(false);
    Label3[i] = erklaerung(erklaerungen[i], this, QString("Label3_%1").arg(i));
    auto* z = new QHBoxLayout;
    z->addWidget(ok[i]);
    z->addWidget(Label3[i], 1);
    // The one-booking box sits only in step 2's row, the step that reads it.
    if (i == 1) {
      koneindatum = new QCheckBox(QStringLiteral("&Je Maßnahme, Tag und Tier nur eine Buchung zulassen"), this);
      koneindatum->setObjectName("koneindatum");
      // Ticked from the start: a second import of the same bookings is the costlier mistake.
      koneindatum->setChecked(true);
      z->addWidget(koneindatum);
    }
    v->addLayout(z);
    connect(ok[i], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }
  v->addWidget(austauschgruppe(austausch, this));
  auto* unten = new QHBoxLayout;
  hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  hilfe->setObjectName("hilfe");
  cmdschliessen = new QPushButton(QStringLiteral("&Schließen"), this);
  cmdschliessen->setObjectName("cmdschliessen");
  unten->addWidget(hilfe);
  unten->addStretch();
  unten->addWidget(cmdschliessen);
  v->addLayout(unten);
  hilfeknopf(hilfe, "EO_Pocketimport");
  connect(cmdschliessen, &QPushButton::clicked, this, &EO_Pocketimport::cmdschliessen_Click);
  // Enter presses a focused button, Esc closes as Schließen does
  formulartasten(this, cmdschliessen);
  // Only the exchange fields are loaded, so the one-booking box starts ticked each time.
  austauschladen(austausch, optionenlesen(fensteroptionen::EO_Pocketimport));
  // The box comes first in the tab chain, before the exchange fields.
  tastaturfolge(this, QList<QWidget*>{koneindatum} + austauscheingaben(austausch), {ok[0], ok[1], hilfe, cmdschliessen});
}

void EO_Pocketimport::schritt1() {
  const QString befund = austauschordnerpruefen(austausch);
  if (!befund.isEmpty()) {
    dialoge().meldung(befund);
    return;
  }
  const QString ordner = ordnermitstrich(austausch.austauschordner->text().trimmed());
  const QString quelle = ordner + pocketimportdateiname;
  // Without a copy program the file must already be in the exchange folder; with a program the
  // copy's own result decides.
  const bool programm = !austausch.kopierprogramm->text().trimmed().isEmpty();
  if (!programm && !QFile::exists(quelle)) {
    dialoge().meldung("Im Austauschordner " + ordner + " liegt keine Datei " + pocketimportdateiname +
                      ". Bitte übertragen Sie die Daten zuerst vom Pocket-PC.");
    return;
  }
  QString fehler;
  bool kopiert = false;
  {
    Sanduhr uhr;
    // The file lands in the data folder under its fixed name, where step 2 looks for it.
    kopiert = austauschkopieren(austausch.kopierprogramm->text(), quelle, datenordner + pocketimportdateiname, &fehler);
  }
  if (!kopiert) {
    dialoge().meldung(fehler, Symbol::Kritisch);
    return;
  }
  dialoge().meldung("Die Datei " + pocketimportdateiname +
                    " wurde in den Datenordner übertragen. Sie kann jetzt mit dem Import-Schritt 2 gebucht werden.");
}

void EO_Pocketimport::schritt2() {
  const QString pfad = datenordner + pocketimportdateiname;
  // Only a name that is not there at all is "no file yet"; one that is there but cannot be
  // reached (a link to nowhere, no right to the folder) is told with its reason.
  struct stat info {};
  // stat separates "no such name" (ENOENT) from other failures. errno is copied at once because
  // later calls may change it.
  if (::stat(QFile::encodeName(pfad).constData(), &info) != 0) {
    const int nummer = errno;
    // A link to a missing target also gives ENOENT, but QFileInfo still sees the link, so it is
    // reported with its reason instead of as "no file yet".
    if (nummer != ENOENT || QFileInfo(pfad).isSymLink()) {
      dialoge().meldung(dateilesefehler(pfad, nummer), Symbol::Kritisch);
      return;
    }
    dialoge().meldung("Es ist noch keine Datei zum Importieren vorhanden. Bitte kopieren Sie zuerst die Datei " +
                      pocketimportdateiname + " vom Pocket-PC in den Datenordner (Import Schritt 1).");
    return;
  }
  QByteArray daten;
  QString lesefehler;
  // The whole file is read once into daten; the hash and the plan both use these bytes.
  if (!austauschlesen(pfad, &daten, &lesefehler)) {
    dialoge().meldung(lesefehler, Symbol::Kritisch);
    return;
  }
  // The hash is of the content, so a renamed copy of an imported file is still caught. A non-empty
  // date stops before any question or booking.
  const QString hash = pockethash(daten);
  const QString frueher = pocketimportdatum(datenordner, hash);
  if (!frueher.isEmpty()) {
    dialoge().meldung("Diese Datei wurde bereits am " + frueher +
                      " importiert. Ein zweiter Import würde ihre Buchungen noch einmal eintragen und wird deshalb "
                      "nicht ausgeführt. Bitte exportieren Sie die Daten neu auf den Pocket-PC, bevor dort weitere "
                      "Buchungen erfasst werden.");
    return;
  }
  // With the box unticked the user must confirm; No leaves everything unchanged.
  if (!koneindatum->isChecked() &&
      !dialoge().frage("Sie haben ausgewählt, daß je Tag, Maßnahme und Tier mehrere Buchungen möglich sind. Dies hat "
                       "den Nachteil, daß bei einem versehentlichen doppelten Datenimport die Buchungen auch doppelt in "
                       "der Datenbasis eingetragen werden." +
                       zeilenumbruch + zeilenumbruch + "Möchten Sie mit dem Import wirklich fortfahren?"))
    return;

  Datenbank& db = datenbank();
  Pocketimportplan plan;
  {
    Sanduhr uhr;
    // Only a reading plan; a non-empty plan.fehler means nothing has been booked yet.
    plan = pocketimportlesen(db, daten);
  }
  if (!plan.fehler.isEmpty()) {
    dialoge().meldung("Die Datei " + pocketimportdateiname + " kann nicht importiert werden:" + zeilenumbruch +
                          zeilenumbruch + plan.fehler + zeilenumbruch + zeilenumbruch + "Es wurde nichts gebucht.",
                      Symbol::Kritisch);
    return;
  }
  Pocketimportantworten a;
  a.einebuchung = koneindatum->isChecked();
  // One yes/no per new number; each yes adds that number to the sows to create.
  for (const QString& n : plan.neu)
    if (dialoge().frage(neusaufrage(n))) a.anlegen.insert(n);
  for (const auto& [n, tiere] : plan.mehrdeutig) {
    const auto antwort = dialoge().eingabe(mehrdeutigfrage(n, tiere));
    // A cancelled input stores 0 for that number; otherwise mehrdeutigantwort matches the answer
    // against the offered animals.
    a.gewaehlt.insert(n, antwort ? mehrdeutigantwort(*antwort, tiere) : 0);
  }
  // Computed from the answers gathered so far, so it must follow the two loops above.
  for (const Absetzfrage& f : absetzfragen(db, plan, a))
    if (dialoge().frage(absetzfragetext(f))) a.kappen.insert(f.index, f.lebend);

  // Set before booking, so it stays set also when the booking throws and the step returns early.
  listeneuladen = 1;
  Pocketimportergebnis e;
  try {
    Sanduhr uhr;
    // On a database error the message says nothing was booked and adds the error text.
    e = pocketimportbuchen(db, plan, a);
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(db, f, Symbol::Kritisch,
                          "Der Import wurde abgebrochen, es wurde nichts gebucht:" + zeilenumbruch + f.meldung);
    return;
  }
  QString fehler;
  // The hash is recorded only after booking. A failure here only warns, because the bookings
  // already stand, and the user is told not to import the file again.
  if (!pocketimportmerken(datenordner, hash, tagesdatum, &fehler))
    dialoge().meldung("Der Import wurde gebucht, aber nicht als erledigt vermerkt: " + fehler +
                          " Bitte importieren Sie diese Datei nicht noch einmal.",
                      Symbol::Warnung);
  // The report lines go to LISTE.TXT in the data folder, the global textdatei is pointed at it,
  // and a failed write only warns.
  textdatei = datenordner + QStringLiteral("LISTE.TXT");
  if (!textdateiSchreiben(textdatei, e.bericht, &fehler)) dialoge().meldung(fehler, Symbol::Warnung);

  // Every line was there already (or refused): nothing to look at in the movement list.
  if (e.gebucht == 0 && e.neuesauen.isEmpty()) {
    // No notes means every line was already booked; otherwise the refused lines are shown.
    if (e.hinweise.isEmpty()) {
      dialoge().meldung(QStringLiteral("Es wurde nichts importiert: Alle Buchungen der Datei sind bereits in der "
                                       "Datenbank eingetragen."));
    } else {
      dialoge().meldung(QStringLiteral("Es wurde nichts importiert. Im Anschluss öffnet sich ein Fenster, in dem die "
                                       "Zeilen angezeigt werden, die nicht importiert werden konnten."));
      textausgabeAnzeigen(this);
    }
    // Closing here also stores the options through done.
    cmdschliessen_Click();
    return;
  }
  dialoge().meldung(QStringLiteral("Der Import wurde abgeschlossen. Im Anschluss öffnet sich ein Fenster, in dem alle "
                                   "importierten Buchungen angezeigt werden."));
  textausgabeAnzeigen(this);
  dialoge().meldung("ACHTUNG!!!" + zeilenumbruch + zeilenumbruch +
                    "Bevor Sie den nächsten Datenimport starten, müssen Sie unbedingt vorher einen Datenexport "
                    "ausführen, weil sonst die diesesmal eingelesenen Buchungen sonst nochmals eingelesen werden "
                    "könnten!");
  dialoge().meldung("ACHTUNG!!!" + zeilenumbruch + zeilenumbruch +
                    "Es wird jetzt das Modul für die Bewegungsdaten geöffnet. Bitte schließen Sie dieses Modul gleich "
                    "wieder. Damit werden die Datenimport mit den Sauen im Hauptmodul abgeglichen!");
  bewegungsart = 0;
  // The movement list copies the main list's animals: the sows just created must be in it first.
  if (!e.neuesauen.isEmpty()) hauptlisteneuladen();
  // The movement list recomputes every animal when it closes; without it (headless), the same here.
  if (!fensteroeffnen(QStringLiteral("EE_Bewegungsdaten"), this)) sauendatenberechnen(db);
  // Both flags are set only after the movement window or the recomputation has run.
  statusneuberechnen = 1;
  listeneuladen = 1;
  cmdschliessen_Click();
}

void EO_Pocketimport::cmdschliessen_Click() { accept(); }

// Only the exchange fields are stored; the one-booking box is not.
void EO_Pocketimport::done(int r) {
  Fensteroptionen o = optionenlesen(fensteroptionen::EO_Pocketimport);
  austauschspeichern(austausch, o);
  optionenschreiben(o);
  QDialog::done(r);
}

}  // namespace ebrix
