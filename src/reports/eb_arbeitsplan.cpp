/*
 * A report window that gathers the settings for computing work plans and runs the computation. The
 * constructor builds the controls, fills the checkable plan list from the Arbeitsplanoptionen
 * table and loads the stored window options. The week buttons and the start box keep the end date
 * in enddatum up to date. vorgabe turns the controls into an Arbeitsplanvorgabe, which ok_Click
 * checks, corrects and passes to arbeitsplan; the result is written to the pocket text file and
 * handed on as a list. optionenspeichern writes the controls back to the stored options.
 */
#include "reports/eb_arbeitsplan.h"

#include <QCheckBox>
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
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// The number of days each week button adds to the start date. Both ends are counted, so the first
// button on a start on the 1st gives an end on the 7th, which is seven days.
constexpr std::array<int, 4> kWochentage = {6, 13, 20, 27};
// kon(0) to kon(3): Nummer, Art, Stallnr, Gruppe.
constexpr std::array<ez::Index, 4> kFelder = {ez::ArbeitsplanfeldNummer, ez::ArbeitsplanfeldArt,
                                              ez::ArbeitsplanfeldStallnr, ez::ArbeitsplanfeldGruppe};

// The period's length as stored: one of the lengths the buttons set, else a single day.
int zeitraum() {
  // Any stored value from 0 to 27 is kept, not only the four button values. A negative or larger
  // value gives 0, which makes the end equal to the start.
  const int tage = einstellungszahl[ez::ArbeitsplanZeitraum];
  return tage >= 0 && tage <= 27 ? tage : 0;
}

}  // namespace

EB_Arbeitsplan::EB_Arbeitsplan(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Arbeitsplan"), QStringLiteral("Arbeitspläne berechnen"), eltern) {
  auto* raster = new QGridLayout(this);

  // Plans
  auto* planrahmen = new QGroupBox(QStringLiteral("Arbeitspläne"), this);
  auto* planlage = new QVBoxLayout(planrahmen);
  liarplan = new QListWidget(planrahmen);
  liarplan->setObjectName(QStringLiteral("liarplan"));
  planlage->addWidget(liarplan);
  auto* planknoepfe = new QHBoxLayout;
  const QStringList alle = {QStringLiteral("&Alle"), QStringLiteral("&Keine")};
  for (int i = 0; i < 2; ++i) {
    allearplan[size_t(i)] = new QPushButton(alle[i], planrahmen);
    allearplan[size_t(i)]->setAutoDefault(false);
    planknoepfe->addWidget(allearplan[size_t(i)]);
    // i is captured by value: 0 is "&Alle", which ticks every plan, and 1 is "&Keine", which
    // clears them.
    connect(allearplan[size_t(i)], &QPushButton::clicked, this, [this, i] { allearplan_Click(i); });
  }
  planlage->addLayout(planknoepfe);
  comarbplanoptionen = new QPushButton(QStringLiteral("Arbeitsplan-&Optionen"), planrahmen);
  comarbplanoptionen->setAutoDefault(false);
  connect(comarbplanoptionen, &QPushButton::clicked, this, [this] { comarbplanoptionen_Click(); });
  planlage->addWidget(comarbplanoptionen);
  for (int i = 0; i < 2; ++i) allearplan[size_t(i)]->setObjectName(QStringLiteral("allearplan%1").arg(i));
  comarbplanoptionen->setObjectName(QStringLiteral("comarbplanoptionen"));
  knoepfehinter(liarplan, {allearplan[0], allearplan[1], comarbplanoptionen});
  raster->addWidget(planrahmen, 0, 0, 3, 1);

  // Period
  auto* zeitrahmen = new QGroupBox(QStringLiteral("Berechnungszeitraum ab..."), this);
  auto* zeitlage = new QGridLayout(zeitrahmen);
  tdat = new QLineEdit(zeitrahmen);
  tdat->setObjectName(QStringLiteral("tdat0"));
  calender = new QToolButton(zeitrahmen);
  calender->setText(QStringLiteral("..."));
  zeitlage->addWidget(tdat, 0, 0);
  zeitlage->addWidget(calender, 0, 1);
  Bezeichnung1 = new QLabel(zeitrahmen);
  zeitlage->addWidget(Bezeichnung1, 0, 2, 1, 2);
  const QStringList wochen = {QStringLiteral("&1 Woche"), QStringLiteral("&2 Wochen"), QStringLiteral("&3 Wochen"),
                              QStringLiteral("&4 Wochen")};
  for (int i = 0; i < 4; ++i) {
    woche[size_t(i)] = new QPushButton(wochen[i], zeitrahmen);
    woche[size_t(i)]->setAutoDefault(false);
    zeitlage->addWidget(woche[size_t(i)], 1, i);
    connect(woche[size_t(i)], &QPushButton::clicked, this, [this, i] { woche_Click(i); });
  }
  raster->addWidget(zeitrahmen, 0, 1, 1, 2);
  for (int i = 0; i < 4; ++i) woche[size_t(i)]->setObjectName(QStringLiteral("woche%1").arg(i));
  calender->setObjectName(QStringLiteral("calender"));
  knoepfehinter(calender, {woche[0], woche[1], woche[2], woche[3]});
  // The callback recomputes the end date only when the box holds a valid date.
  datumsfeldanlegen(tdat, calender, [this] { tdat_LostFocus(); });

  // Fields and sort
  auto* feldrahmen = new QGroupBox(QStringLiteral("Zu Listende Datenfelder"), this);
  auto* feldlage = new QVBoxLayout(feldrahmen);
  const QStringList felder = {QStringLiteral("Nummer"), QStringLiteral("Art"), QStringLiteral("Stallnr"),
                              QStringLiteral("Gruppe")};
  for (int i = 0; i < 4; ++i) {
    kon[size_t(i)] = new QCheckBox(felder[i], feldrahmen);
    kon[size_t(i)]->setObjectName(QStringLiteral("kon%1").arg(i));
    feldlage->addWidget(kon[size_t(i)]);
  }
  raster->addWidget(feldrahmen, 1, 1);
  auto* sortrahmen = new QGroupBox(QStringLiteral("Sortierung nach..."), this);
  auto* sortlage = new QVBoxLayout(sortrahmen);
  const QStringList sortierungen = {QStringLiteral("Nummer"), QStringLiteral("Art und Nummer"),
                                    QStringLiteral("Stallnr und Nummer"), QStringLiteral("Gruppe und Nummer")};
  for (int i = 0; i < 4; ++i) {
    optisort[size_t(i)] = new QRadioButton(sortierungen[i], sortrahmen);
    optisort[size_t(i)]->setObjectName(QStringLiteral("optisort%1").arg(i));
    sortlage->addWidget(optisort[size_t(i)]);
  }
  raster->addWidget(sortrahmen, 1, 2);

  // Switches and marks
  auto* weitere = new QVBoxLayout;
  konnurweiblich = new QCheckBox(QStringLiteral("&Nur Sauen berücksichtigen"), this);
  wartezeit = new QCheckBox(QStringLiteral("&Wartezeit (Fleischverkauf) listen"), this);
  weitere->addWidget(konnurweiblich);
  weitere->addWidget(wartezeit);
  const QStringList markentexte = {QStringLiteral("= Anzeige bei vorhandenem Termin (nur tabellarische Liste)"),
                                   QStringLiteral("= Anzeige bei freiem Termin (nur tabellarische Liste)")};
  for (int i = 0; i < 2; ++i) {
    auto* zeile = new QHBoxLayout;
    t[size_t(i)] = new QLineEdit(this);
    t[size_t(i)]->setObjectName(QStringLiteral("t%1").arg(i));
    t[size_t(i)]->setFixedWidth(60);
    enteralstab(t[size_t(i)]);
    zeile->addWidget(t[size_t(i)]);
    zeile->addWidget(new QLabel(markentexte[i], this), 1);
    weitere->addLayout(zeile);
  }
  raster->addLayout(weitere, 2, 1, 1, 2);

  // Compute
  auto* rechnen = new QGroupBox(QStringLiteral("Termine berechnen"), this);
  auto* rechenlage = new QHBoxLayout(rechnen);
  const QStringList oks = {QStringLiteral("Termin-&Liste"), QStringLiteral("&Tabellarische Liste")};
  for (int i = 0; i < 2; ++i) {
    ok[size_t(i)] = new QPushButton(oks[i], rechnen);
    ok[size_t(i)]->setObjectName(QStringLiteral("ok%1").arg(i));
    ok[size_t(i)]->setAutoDefault(false);
    rechenlage->addWidget(ok[size_t(i)]);
    connect(ok[size_t(i)], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }
  raster->addWidget(rechnen, 3, 0, 1, 3);
  raster->addWidget(meter, 4, 0, 1, 3);
  auto* unten = new QHBoxLayout;
  unten->addStretch(1);
  unten->addWidget(hilfe);
  unten->addWidget(beenden);
  raster->addLayout(unten, 5, 0, 1, 3);

  // Load: options (each index checked before it is used), period, plans
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Arbeitsplan);
  // The stored sort index is passed through einstellungsauswahl with 4 and 0 before it picks a
  // radio button.
  optisort[size_t(einstellungsauswahl(o.zahl(ez::ArbeitsplanSortierung), 4, 0))]->setChecked(true);
  for (int i = 0; i < 4; ++i) {
    const int wert = o.zahl(kFelder[size_t(i)]);
    // Only a stored 0 or 1 changes the box; any other value leaves its initial state.
    if (wert == 0 || wert == 1) kon[size_t(i)]->setChecked(wert == 1);
  }
  konnurweiblich->setChecked(o.zahl(ez::ArbeitsplanNurWeiblich) == 1);
  wartezeit->setChecked(o.zahl(ez::ArbeitsplanWartezeit) == 1);
  // The mark for an existing date falls back to "X" when nothing is stored. The mark for a free
  // date may stay empty.
  t[0]->setText(QStringLiteral("X"));
  if (!o.text(et::ArbeitsplanMarkeTermin).isEmpty()) t[0]->setText(o.text(et::ArbeitsplanMarkeTermin));
  t[1]->setText(o.text(et::ArbeitsplanMarkeFrei));
  // The end label starts from today's date, so it is correct before the user types a start.
  regelschreiben(tdat, tagesdatum);
  endesetzen(tagesdatum);

  // The plans are listed in ID order, each unchecked. They must exist before listemarkieren ticks
  // the stored ones.
  Abfrage q = formdatenbank.abfrage(QStringLiteral("select Arbeitsart from Arbeitsplanoptionen order by ID"));
  while (q.naechste()) {
    auto* eintrag = new QListWidgetItem(q.text(0), liarplan);
    eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
    eintrag->setCheckState(Qt::Unchecked);
  }
  listemarkieren(liarplan, o.text(et::ArbeitsplanPlaene));
  // An empty plan list only produces a hint; the window stays open.
  if (liarplan->count() == 0)
    dialoge().meldung(QStringLiteral("Hinweis:") + zeilenumbruch + zeilenumbruch +
                          QStringLiteral("Legen Sie in den Optionen die Arbeitspläne fest (sonst können keine "
                                         "Arbeitspläne erstellt werden)!"),
                      Symbol::Information);
}

void EB_Arbeitsplan::endesetzen(const QString& start) {
  // enddatum feeds Arbeitsplanvorgabe::ende. For a 13-day period and a start on the 1st, it
  // becomes the 14th in dd.MM.yyyy form.
  enddatum = datumlesen(start).addDays(zeitraum()).toString(QStringLiteral("dd.MM.yyyy"));
  Bezeichnung1->setText(QStringLiteral("bis ") + enddatum);
}

void EB_Arbeitsplan::woche_Click(int index) {
  // The index is clamped to 0..3 so a stray value cannot read past the array.
  const int tage = kWochentage[size_t(std::clamp(index, 0, 3))];
  einstellungszahl[ez::ArbeitsplanZeitraum] = tage;  // at once, not only by "&Schließen"
  // With an invalid start, the label keeps its old end until a valid date is entered. The stored
  // period is used then.
  if (istdatum(tdat->text())) endesetzen(tdat->text());
}

void EB_Arbeitsplan::tdat_LostFocus() {
  if (istdatum(tdat->text())) endesetzen(tdat->text());
}

void EB_Arbeitsplan::allearplan_Click(int index) { allemarkieren(liarplan, index == 0); }

void EB_Arbeitsplan::comarbplanoptionen_Click() {
  bool gezeigt = false;
  {
    // The hourglass lives only in this block, so it is gone before the message below appears.
    Sanduhr uhr;
    uhr.bisfensterzeigt(this);
    gezeigt = fensteroeffnen(QStringLiteral("EV_Arbeitsplandaten"), this);
  }
  // The plan list is filled only in the constructor, so changes made in the options window show up
  // only after reopening this window.
  if (gezeigt)
    dialoge().meldung(QStringLiteral("Falls Sie Änderungen in den Arbeitsplanoptionen vorgenommen haben, dann "
                                     "schließen Sie bitte dieses Modul und öffnen Sie es wieder, damit der "
                                     "Datenbestand wieder geladen wird!"),
                      Symbol::Information);
}

// art is the button index: 0 for the date list and 1 for the tabular list. Each call reads the
// widgets afresh.
Arbeitsplanvorgabe EB_Arbeitsplan::vorgabe(int art) const {
  Arbeitsplanvorgabe v;
  v.art = art;
  v.start = tdat->text();
  v.ende = enddatum;
  v.plaene = listemarkiert(liarplan);
  v.nurSauen = konnurweiblich->isChecked();
  v.wartezeit = wartezeit->isChecked();
  for (int i = 0; i < 4; ++i) v.felder[size_t(i)] = kon[size_t(i)]->isChecked();
  // If no radio button is checked, v.sortierung keeps its default value.
  for (int i = 0; i < 4; ++i)
    if (optisort[size_t(i)]->isChecked()) v.sortierung = i;
  v.marke = t[0]->text();
  v.frei = t[1]->text();
  return v;
}

void EB_Arbeitsplan::ok_Click(int index) {
  // Only the tabular list uses the marks. arbeitsplanmarken may change both texts, and the changed
  // texts are written back to the boxes whether or not the message is shown.
  if (index == 1) {
    QString marke = t[0]->text(), frei = t[1]->text();
    if (arbeitsplanmarken(&marke, &frei)) dialoge().meldung(arbeitsplangleichemarken, Symbol::Information);
    t[0]->setText(marke);
    t[1]->setText(frei);
  }
  Arbeitsplanvorgabe v = vorgabe(index);
  // A non-empty list of findings ends the click here, before the fields are corrected or anything
  // is computed.
  if (befundemelden(arbeitsplanlead, arbeitsplanpruefen(v), 2)) return;
  const Arbeitsplanfelder felder = arbeitsplanfelder(v.felder, v.sortierung, false);
  // The boxes show the field set that arbeitsplanfelder chose for the given ticks and sort.
  for (int i = 0; i < 4; ++i) kon[size_t(i)]->setChecked(felder[size_t(i)]);
  // When no plan is ticked, every plan is ticked and computed.
  if (listemarkiert(liarplan).isEmpty()) allemarkieren(liarplan, true);
  // Built again so the request carries the corrected fields and plan ticks. The first build came
  // before those corrections.
  v = vorgabe(index);

  Arbeitsplanergebnis e;
  // e is filled inside the callback. A false return leaves e unused and stops here.
  if (!berichtausfuehren([&](const Fortschritt& f) { e = arbeitsplan(formdatenbank, v, f); })) return;
  if (e.keineTiere) {
    dialoge().meldung(QStringLiteral("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!"),
                      Symbol::Information);
    return;
  }
  // The boxes show the fields the result was actually computed with.
  for (int i = 0; i < 4; ++i) kon[size_t(i)]->setChecked(e.felder[size_t(i)]);
  QString fehler;
  // A failed write of the pocket file is only reported; the list is still handed on.
  if (!textdateiSchreiben(arbeitsplanpocketpfad(), e.pocket, &fehler)) dialoge().meldung(fehler, Symbol::Information);
  listeUebergeben(e.liste);
}

void EB_Arbeitsplan::optionenspeichern() {
  // The stored options are read first, so keys this window does not set keep their values.
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Arbeitsplan);
  for (int i = 0; i < 4; ++i) o.setzen(kFelder[size_t(i)], kon[size_t(i)]->isChecked() ? 1 : 0);
  // The sort index is stored only when a radio button is checked; otherwise the old value stays.
  for (int i = 0; i < 4; ++i)
    if (optisort[size_t(i)]->isChecked()) o.setzen(ez::ArbeitsplanSortierung, i);
  o.setzen(ez::ArbeitsplanWartezeit, wartezeit->isChecked() ? 1 : 0);
  o.setzen(ez::ArbeitsplanNurWeiblich, konnurweiblich->isChecked() ? 1 : 0);
  o.setzen(et::ArbeitsplanMarkeTermin, t[0]->text());
  o.setzen(et::ArbeitsplanMarkeFrei, t[1]->text());
  o.setzen(et::ArbeitsplanPlaene, listemarkierttext(liarplan));
  optionenschreiben(o);
}

}  // namespace ebrix
