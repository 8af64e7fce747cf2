/*
 * Builds the stock-list window and runs its four reports. The constructor reads the stock groups
 * once into gruppen_ and fills the group list from them. It then lays out the category buttons,
 * the checkable field list from the columns of "Sauen", the sort choices and the reference-date
 * options, and restores the saved settings. ok_Click collects the inputs through eingaben(),
 * checks the reference date and runs one report inside berichtausfuehren. Category lists are
 * handed on through tierlisteUebergeben and all other results through zwischenlisteUebergeben.
 * optionenspeichern writes back the same settings the constructor loads, except the reference
 * date.
 */
#include "reports/eb_bestand.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/zwischenliste.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "platform/sanduhr.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Shown only for the two lists (ok index 0 and 1) when they found no rows; the count overviews
// never show it.
const QString kKeineTiere = QStringLiteral("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!");

// As zwischenlisteUebergeben, for the compact animal list: the hand-off file written from its rows
// directly (the same bytes), then the list window shown.
bool tierlisteUebergeben(const Tierliste& tiere, QWidget* eltern) {
  QString fehler;
  bool ok = false;
  {
    // The Sanduhr object exists only inside this block, so its scope ends once the file is written
    // and before any message or list window appears.
    Sanduhr uhr;
    ok = tierlisteSchreiben(tiere, datenordner + QStringLiteral("gridli.txt"), &fehler);
  }
  // A failed write shows the text tierlisteSchreiben put into fehler and skips the list window;
  // ok_Click then returns without calling aktivieren.
  if (!ok) {
    Sanduhr::allebeenden();
    dialoge().meldung(fehler, Symbol::Information);
    return false;
  }
  zwischenlisteAnzeigen(eltern);
  return true;
}

}  // namespace

EB_Bestand::EB_Bestand(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Bestand"), QStringLiteral("Bestandsdaten listen"), eltern) {
  // Read only here: row k of libestand is gruppen_[k], which ok_Click relies on when it indexes
  // gruppen_ with currentRow. Groups changed later through bestandsoptionen_Click are not seen
  // until the window is opened again.
  gruppen_ = bestandsgruppen(formdatenbank);

  auto* gruppenrahmen = new QGroupBox(QStringLiteral("Zu listende Tierbestände lt. Optionen"), this);
  libestand = new QListWidget(gruppenrahmen);
  libestand->setObjectName(QStringLiteral("libestand"));
  for (const Bestandsgruppe& g : gruppen_) libestand->addItem(g.name);
  // The buttons are stored at their ok_Click index: 0 and 2 act on the groups in this frame, 1 and
  // 3 on the categories below.
  ok[0] = knopf(gruppenrahmen, QStringLiteral("&Listen"), QStringLiteral("ok0"));
  ok[2] = knopf(gruppenrahmen, QStringLiteral("&Gesamtübersicht Stückzahlen"), QStringLiteral("ok2"));
  bestandsoptionen = knopf(gruppenrahmen, QStringLiteral("Bestands-&Optionen bearbeiten"), QStringLiteral("bestandsoptionen"));
  auto* gl = new QGridLayout(gruppenrahmen);
  gl->addWidget(libestand, 0, 0, 1, 3);
  gl->addWidget(ok[0], 1, 0);
  gl->addWidget(ok[2], 1, 1);
  gl->addWidget(bestandsoptionen, 1, 2);

  auto* kategorierahmen = new QGroupBox(QStringLiteral("Zu listende Tierbestände (Spezielle Berichte)"), this);
  auto* kl = new QVBoxLayout(kategorierahmen);
  for (int k = 0; k < kBestandskategorien; ++k) {
    optibest[k] = new QRadioButton(bestandskategorien()[k], kategorierahmen);
    optibest[k]->setObjectName(QStringLiteral("optibest%1").arg(k));
    // Lets eventFilter see double clicks on the category buttons, which list that category at
    // once.
    optibest[k]->installEventFilter(this);
    kl->addWidget(optibest[k]);
  }
  ok[1] = knopf(kategorierahmen, QStringLiteral("L&isten"), QStringLiteral("ok1"));
  ok[3] = knopf(kategorierahmen, QStringLiteral("Gesamtübersicht Stück&zahlen"), QStringLiteral("ok3"));
  auto* kk = new QHBoxLayout;
  kk->addWidget(ok[1]);
  kk->addWidget(ok[3]);
  kl->addLayout(kk);

  auto* feldrahmen = new QGroupBox(QStringLiteral("Zu listende Datenfelder"), this);
  litiere = new QListWidget(feldrahmen);
  litiere->setObjectName(QStringLiteral("litiere"));
  // Every column of the "Sauen" table becomes an unticked, checkable field; the saved choice is
  // ticked later by listemarkieren.
  for (const Spalte& s : formdatenbank.spalten(QStringLiteral("Sauen"))) {
    auto* e = new QListWidgetItem(s.name, litiere);
    e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
    e->setCheckState(Qt::Unchecked);
  }
  alletiere = {knopf(feldrahmen, QStringLiteral("&Alle"), QStringLiteral("alletiere0")),
               knopf(feldrahmen, QStringLiteral("&Keine"), QStringLiteral("alletiere1"))};
  auto* fl = new QGridLayout(feldrahmen);
  fl->addWidget(litiere, 0, 0, 1, 2);
  fl->addWidget(alletiere[0], 1, 0);
  fl->addWidget(alletiere[1], 1, 1);

  auto* sortrahmen = new QGroupBox(QStringLiteral("Sortierung nach..."), this);
  auto* sl = new QVBoxLayout(sortrahmen);
  const QStringList sorttitel{"Nummer", "Art und Nummer", "Stallnr und Nummer", "Ohrmarke und Nummer", "Alter"};
  // The index k of the checked button is what optionenspeichern stores and eingaben passes on as
  // the sort order.
  for (int k = 0; k < 5; ++k) {
    optisort[k] = new QRadioButton(sorttitel[k], sortrahmen);
    optisort[k]->setObjectName(QStringLiteral("optisort%1").arg(k));
    sl->addWidget(optisort[k]);
  }

  auto* sonstiges = new QGroupBox(QStringLiteral("Sonstige Auswahloptionen"), this);
  konbestand = new QCheckBox(QStringLiteral("&Nur Bestände listen, die am Bezugsdatum im Betrieb waren."), sonstiges);
  konbestand->setObjectName(QStringLiteral("konbestand"));
  konalter = new QCheckBox(QStringLiteral("Das Alter der Tiere mit in die Liste aufnehmen (in &Jahren)"), sonstiges);
  konalter->setObjectName(QStringLiteral("konalter"));
  tdat = datumsbox(sonstiges, QStringLiteral("tdat"));
  calender = kalenderknopf(sonstiges, QStringLiteral("calender"));
  datumsfeldanlegen(tdat, calender);
  auto* so = new QGridLayout(sonstiges);
  so->addWidget(konbestand, 0, 0, 1, 3);
  so->addWidget(konalter, 1, 0, 1, 3);
  so->addWidget(new QLabel(QStringLiteral("Bezugsdatum der Bestandsliste:"), sonstiges), 2, 0);
  so->addWidget(tdat, 2, 1);
  so->addWidget(calender, 2, 2);
  so->addWidget(calend, 3, 0, 1, 3);
  auto* hinweis = new QLabel(QStringLiteral("Bei den speziellen Berichten wird, falls sich der Bestand auf einen "
                                            "bestimmten Termin bezieht, nur das Abgangsdatum (nicht das Geburtsdatum) "
                                            "ausgewertet."),
                             this);
  hinweis->setObjectName(QStringLiteral("Label1"));
  hinweis->setWordWrap(true);

  auto* links = new QVBoxLayout;
  links->addWidget(gruppenrahmen);
  links->addWidget(kategorierahmen);
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(feldrahmen, 1);
  rechts->addWidget(sortrahmen);
  rechts->addWidget(sonstiges);
  rechts->addWidget(hinweis);
  auto* oben = new QHBoxLayout;
  oben->addLayout(links, 1);
  oben->addLayout(rechts, 1);
  auto* fuss = new QHBoxLayout;
  fuss->addWidget(meter, 1);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  lage->addLayout(fuss);

  // Each button passes its own array index, so ok[i] runs ok_Click(i); a double click on a group
  // row runs list 0 for that row.
  for (int i = 0; i < 4; ++i) connect(ok[i], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  for (int i = 0; i < 2; ++i) connect(alletiere[i], &QPushButton::clicked, this, [this, i] { alletiere_Click(i); });
  connect(bestandsoptionen, &QPushButton::clicked, this, [this] { bestandsoptionen_Click(); });
  connect(libestand, &QListWidget::itemDoubleClicked, this, [this] { ok_Click(0); });

  // Load: the kept options, each index checked before it is used.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Bestand);
  // Only a stored value of exactly 1 ticks a box, matching the 1/0 that optionenspeichern writes.
  konbestand->setChecked(o.zahl(ez::BestandNurImBetrieb) == 1);
  konalter->setChecked(o.zahl(ez::BestandMitAlter) == 1);
  // Because each index is kept in range, one sort button and one category button always start
  // checked, which kategorie() and eingaben() depend on.
  optisort[einstellungsauswahl(o.zahl(ez::BestandSortierung), 5)]->setChecked(true);
  optibest[einstellungsauswahl(o.zahl(ez::BestandBericht), kBestandskategorien)]->setChecked(true);
  listemarkieren(litiere, o.text(et::BestandFelder));
  // The reference date always starts at today's date; it is not among the saved options.
  regelschreiben(tdat, tagesdatum);
  // The calendar is preset only when tagesdatum parses as a valid date.
  if (const QDate d = datumlesen(tagesdatum); d.isValid()) calend->setSelectedDate(d);
  // With no stock groups the window still opens; this warning is all the user gets, since ok_Click
  // later returns silently for indexes 0 and 2.
  if (gruppen_.isEmpty())
    dialoge().meldung(QStringLiteral("Hinweis!") + zeilenumbruch + zeilenumbruch +
                          QStringLiteral("Bitte legen Sie einige Bestandsoptionen an, bevor Sie Bestandsberichte "
                                         "erstellen können!"),
                      Symbol::Information);
}

// Returning true consumes the double click so the button does not handle it again; every other
// event and object goes to the base filter.
bool EB_Bestand::eventFilter(QObject* objekt, QEvent* ereignis) {
  // A double click on a category lists it.
  if (ereignis->type() == QEvent::MouseButtonDblClick)
    for (QRadioButton* b : optibest)
      if (objekt == b) {
        b->setChecked(true);
        ok_Click(1);
        return true;
      }
  return Berichtsfenster::eventFilter(objekt, ereignis);
}

// Returns the index of the first checked category button, or 0 if none is checked.
int EB_Bestand::kategorie() const {
  for (int k = 0; k < kBestandskategorien; ++k)
    if (optibest[k]->isChecked()) return k;
  return 0;
}

void EB_Bestand::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Bestand);
  o.setzen(ez::BestandNurImBetrieb, konbestand->isChecked() ? 1 : 0);
  o.setzen(ez::BestandMitAlter, konalter->isChecked() ? 1 : 0);
  // If no sort button is checked, the stored sort order keeps its earlier value, since o was read
  // fresh from the store.
  for (int k = 0; k < 5; ++k)
    if (optisort[k]->isChecked()) o.setzen(ez::BestandSortierung, k);
  o.setzen(ez::BestandBericht, kategorie());
  // The ticked fields are kept as text in the form that listemarkieren reads in the constructor.
  o.setzen(et::BestandFelder, listemarkierttext(litiere));
  optionenschreiben(o);
}

void EB_Bestand::alletiere_Click(int index) { allemarkieren(litiere, index == 0); }

// gruppen_ is not reloaded after the options window, which is why the user is told to reopen this
// window.
void EB_Bestand::bestandsoptionen_Click() {
  fensteroeffnen(QStringLiteral("EV_Bestandsdaten"), this);
  dialoge().meldung(QStringLiteral("Falls Sie Änderungen in den Bestandsoptionen vorgenommen haben, dann schließen Sie "
                                   "bitte dieses Modul und öffnen Sie es wieder, damit der Datenbestand wieder geladen "
                                   "wird!"),
                    Symbol::Information);
}

// If no sort button is checked, sortierung keeps the default that Bestandslistenoptionen gives it.
Bestandslistenoptionen EB_Bestand::eingaben() const {
  Bestandslistenoptionen o;
  o.felder = listemarkiert(litiere);
  for (int k = 0; k < 5; ++k)
    if (optisort[k]->isChecked()) o.sortierung = k;
  o.nurimbetrieb = konbestand->isChecked();
  o.alter = konalter->isChecked();
  o.bezugsdatum = tdat->text().trimmed();
  o.tagesdatum = tagesdatum;
  return o;
}

void EB_Bestand::ok_Click(int index) {
  // With no field ticked, every field is ticked (visibly) before the inputs are read, so o.felder
  // is not empty whenever the list has fields.
  if (listemarkiert(litiere).isEmpty()) allemarkieren(litiere, true);
  const Bestandslistenoptionen o = eingaben();
  // Checked for all four reports, before the group check and before anything runs.
  if (!istdatum(o.bezugsdatum)) {
    dialoge().meldung(QStringLiteral("Die Bestandsliste kann nicht erstellt werden. Bitte geben Sie ein korrektes "
                                     "Bezugsdatum ein."),
                      Symbol::Information);
    return;
  }
  // Without any stock group there is nothing to list or count; the window warned at opening.
  if ((index == 0 || index == 2) && gruppen_.isEmpty()) return;
  if (index == 0 && !libestand->currentItem()) libestand->setCurrentRow(0);
  Liste l;
  Tierliste tiere;  // the category list, in the form the hand-off file is written from
  // Only the two overviews receive the progress object f; if berichtausfuehren reports that the
  // report did not run, nothing is handed on.
  const bool gelaufen = berichtausfuehren([&](const Fortschritt& f) {
    switch (index) {
      case 0: l = gruppenliste(formdatenbank, gruppen_[libestand->currentRow()], o); break;
      case 1: tiere = kategorietierliste(formdatenbank, kategorie(), o); break;
      case 2: l = gruppenuebersicht(formdatenbank, gruppen_, o, f); break;
      default: l = kategorieuebersicht(formdatenbank, o, f); break;
    }
  });
  if (!gelaufen) return;
  if (index == 2) libestand->setCurrentRow(int(gruppen_.size()) - 1);
  // The lists say when no animal was found; the overviews hand on whatever they counted.
  if ((index == 0 && l.zeilenanzahl() == 0) || (index == 1 && tiere.zeilenanzahl() == 0)) {
    dialoge().meldung(kKeineTiere, Symbol::Information);
    return;
  }
  // The category list is written from the Tierliste, every other report from the Liste; aktivieren
  // runs only after a successful hand-off.
  if (!(index == 1 ? tierlisteUebergeben(tiere, this) : zwischenlisteUebergeben(l, this))) return;
  aktivieren();
}

}  // namespace ebrix
