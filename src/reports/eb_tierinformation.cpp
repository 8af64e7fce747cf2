/*
 * Holds two report windows built on Berichtsfenster. EB_Tierinformation_Schweine takes chosen
 * columns of the Sauen table, an animal choice, a key date with present or absent on that date,
 * and a sort field, and lists them through tierfeldliste. EB_Tierinformation_Buchungen takes
 * animal fields, a booking period and the fields of each booking table, and lists them through
 * buchungsliste. In both windows the constructor restores the saved options, optionenspeichern
 * writes the controls back under the same keys, and eingaben turns the controls into an options
 * struct. ok_Click first fills in missing choices, then builds that struct, runs the report and
 * hands the list on.
 */
#include "reports/eb_tierinformation.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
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
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// The OK, help and close buttons and the meter at the window's foot.
QHBoxLayout* fusszeile(QPushButton* ok, QPushButton* hilfe, QPushButton* beenden, QProgressBar* meter) {
  // The meter takes the spare width, and the buttons sit to its right in this order.
  auto* fuss = new QHBoxLayout;
  fuss->addWidget(meter, 1);
  fuss->addWidget(ok);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  return fuss;
}

}  // namespace

// ================================================================== animal field list

EB_Tierinformation_Schweine::EB_Tierinformation_Schweine(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Tierinformation_Schweine"), QStringLiteral("Infobericht (Schweine)"), eltern) {
  QStringList felder;
  // The columns are read once, when the window opens. The sort box gets the same list, so its
  // index is a position in this column order.
  for (const Spalte& s : formdatenbank.spalten(QStringLiteral("Sauen"))) felder << s.name;

  ok = knopf(this, QStringLiteral("&Listen"), QStringLiteral("ok"));
  auto* feldrahmen = new QGroupBox(QStringLiteral("Zu listende Datenfelder"), this);
  liste = markierliste(feldrahmen, felder, QStringLiteral("liste"));
  alletier = {knopf(feldrahmen, QStringLiteral("&Alle"), QStringLiteral("alletier0")),
              knopf(feldrahmen, QStringLiteral("&Keine"), QStringLiteral("alletier1"))};
  auto* fl = new QGridLayout(feldrahmen);
  fl->addWidget(liste, 0, 0, 1, 2);
  fl->addWidget(alletier[0], 1, 0);
  fl->addWidget(alletier[1], 1, 1);
  knoepfehinter(liste, {alletier[0], alletier[1]});

  tierauswahlanlegen(QStringLiteral("Alle Schweine"), false, QStringLiteral("Tierauswahl"));

  tdat = datumsbox(this, QStringLiteral("tdat"));
  calender = kalenderknopf(this, QStringLiteral("calender"));
  // The box always holds a date: left empty or invalid, it takes tagesdatum again.
  datumsfeldanlegen(tdat, calender, [this] {
    if (tdat->text().trimmed().isEmpty()) regelschreiben(tdat, tagesdatum);
  });
  // The two radio buttons share their parent, so exactly one of them ends up checked once the
  // saved choice is applied.
  optibetrieb = {new QRadioButton(QStringLiteral("im Betrieb waren"), this),
                 new QRadioButton(QStringLiteral("nicht im Betrieb waren"), this)};
  optibetrieb[0]->setObjectName(QStringLiteral("optibetrieb0"));
  optibetrieb[1]->setObjectName(QStringLiteral("optibetrieb1"));
  komsort = new QComboBox(this);
  komsort->setObjectName(QStringLiteral("komsort"));
  komsort->addItems(felder);

  auto* rechts = new QVBoxLayout;
  rechts->addWidget(tierauswahlrahmen);
  auto* datumszeile = new QHBoxLayout;
  datumszeile->addWidget(new QLabel(QStringLiteral("Nur Schweine listen, die am..."), this));
  datumszeile->addWidget(tdat);
  datumszeile->addWidget(calender);
  datumszeile->addStretch();
  rechts->addLayout(datumszeile);
  rechts->addWidget(optibetrieb[0]);
  rechts->addWidget(optibetrieb[1]);
  rechts->addWidget(calend);
  auto* sortzeile = new QHBoxLayout;
  sortzeile->addWidget(new QLabel(QStringLiteral("Sortiert nach:"), this));
  sortzeile->addWidget(komsort, 1);
  rechts->addLayout(sortzeile);
  rechts->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addWidget(feldrahmen, 1);
  oben->addLayout(rechts);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  lage->addLayout(fusszeile(ok, hilfe, beenden, meter));

  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  // The captured i selects Alle (0) or Keine (1).
  for (int i = 0; i < 2; ++i) connect(alletier[i], &QPushButton::clicked, this, [this, i] { alletier_Click(i); });

  // Load: the kept options, each index checked before it is used.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Tierinformation_Schweine);
  optibetrieb[einstellungsauswahl(o.zahl(ez::InfoberichtBetrieb), 2)]->setChecked(true);
  komsort->setCurrentIndex(einstellungsauswahl(o.zahl(ez::InfoberichtSortierung), komsort->count()));
  listemarkieren(liste, o.text(et::InfoberichtFelder));
  // The date box starts at tagesdatum each time the window opens, because optionenspeichern stores
  // no date for this window.
  regelschreiben(tdat, tagesdatum);
  if (const QDate d = datumlesen(tagesdatum); d.isValid()) calend->setSelectedDate(d);
}

// The stored options are read first, so keys this window does not write survive; then its own
// three keys are overwritten.
void EB_Tierinformation_Schweine::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Tierinformation_Schweine);
  // Stored as 1 for "nicht im Betrieb waren" and 0 otherwise, which is the radio index the
  // constructor restores.
  o.setzen(ez::InfoberichtBetrieb, optibetrieb[1]->isChecked() ? 1 : 0);
  o.setzen(ez::InfoberichtSortierung, komsort->currentIndex());
  o.setzen(et::InfoberichtFelder, listemarkierttext(liste));
  optionenschreiben(o);
}

void EB_Tierinformation_Schweine::alletier_Click(int index) { allemarkieren(liste, index == 0); }

Tierfeldlistenoptionen EB_Tierinformation_Schweine::eingaben() const {
  Tierfeldlistenoptionen o;
  // A negative choice from tierauswahl becomes 0.
  o.tierauswahl = qMax(0, tierauswahl());
  // The current animal is looked up only for that choice, and 0 is passed when there is none.
  if (o.tierauswahl == AktuellesTier) o.aktuellestier = aktuellestier().value_or(0);
  o.felder = listemarkiert(liste);
  o.nichtimbetrieb = optibetrieb[1]->isChecked();
  // An empty result from datumergaenzen falls back to tagesdatum, so the report always gets a
  // date.
  const QString d = datumergaenzen(tdat->text());
  o.datum = d.isEmpty() ? tagesdatum : d;
  // The sort field is passed by name, not by index.
  o.sortfeld = komsort->currentText();
  return o;
}

void EB_Tierinformation_Schweine::ok_Click() {
  // With no field marked, all fields are marked first, and those marks stay visible in the list.
  if (listemarkiert(liste).isEmpty()) allemarkieren(liste, true);
  const Tierfeldlistenoptionen o = eingaben();
  Liste l;
  // A failed run returns before anything is handed to the list window.
  if (!berichtausfuehren([&](const Fortschritt&) { l = tierfeldliste(formdatenbank, o); })) return;
  listeUebergeben(l, QStringLiteral("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!"));
}

// ================================================================== booking lists

EB_Tierinformation_Buchungen::EB_Tierinformation_Buchungen(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Tierinformation_Buchungen"),
                      QStringLiteral("Bewegungsdaten (Buchungen) listen"), eltern) {
  ok = knopf(this, QStringLiteral("&Listen"), QStringLiteral("ok"));
  tierauswahlanlegen(QStringLiteral("Alle Schweine (aktueller Bestand)"), true, QStringLiteral("Tierauswahl"));

  QGroupBox* tierrahmen = tierfelderanlegen(kontier);

  auto* buchrahmen = new QGroupBox(QStringLiteral("Buchungsauswahl der Bewegungsdaten"), this);
  auto* bl = new QGridLayout(buchrahmen);
  const QStringList buchtitel{"Alle Buchungen", "Datum von", "Nur die letzte (aktuellste) Buchung je Schwein"};
  // The date boxes are created inside the loop at k == 1, so their creation order, and with it the
  // default Tab order, puts them between the second and the third option.
  for (int k = 0; k < 3; ++k) {
    optibuch[k] = new QRadioButton(buchtitel[k], buchrahmen);
    optibuch[k]->setObjectName(QStringLiteral("optibuch%1").arg(k));
    if (k != 1) continue;
    // The period beside "Datum von" comes next in the Tab order, before the last option.
    for (int d = 0; d < 2; ++d) {
      tdat[d] = datumsbox(buchrahmen, QStringLiteral("tdat%1").arg(d));
      calender[d] = kalenderknopf(buchrahmen, QStringLiteral("calender%1").arg(d));
      datumsfeldanlegen(tdat[d], calender[d]);
      // The window filters the date boxes' events, so eventFilter sees every key typed into them.
      tdat[d]->installEventFilter(this);
    }
  }
  // Row 1 holds the option, from-date, calendar, "bis", to-date and calendar in columns 0 to 5;
  // rows 0 and 2 span the width.
  bl->addWidget(optibuch[0], 0, 0, 1, 5);
  bl->addWidget(optibuch[1], 1, 0);
  bl->addWidget(tdat[0], 1, 1);
  bl->addWidget(calender[0], 1, 2);
  bl->addWidget(new QLabel(QStringLiteral("bis"), buchrahmen), 1, 3);
  bl->addWidget(tdat[1], 1, 4);
  bl->addWidget(calender[1], 1, 5);
  bl->addWidget(optibuch[2], 2, 0, 1, 6);

  auto* feldrahmen = new QGroupBox(QStringLiteral("Zu listende Datenfelder (Buchungen)"), this);
  auto* fl = new QGridLayout(feldrahmen);
  // List i goes to row (i/2)*2+1, column i%2, with its title in the row above. For example, i = 5
  // has its title in row 4 and its list in row 5, column 1.
  for (int i = 0; i < kBuchungstabellen; ++i) {
    li[i] = markierliste(feldrahmen, buchungsfelder(formdatenbank, i), QStringLiteral("li%1").arg(i));
    li[i]->setMinimumHeight(90);
    auto* titel = new QLabel(buchungstabellentitel()[i], feldrahmen);
    titel->setObjectName(QStringLiteral("Bezeichnung1%1").arg(i + 1));
    // Two lists side by side, not four: four made the window wider than a 1024-pixel screen.
    fl->addWidget(titel, (i / 2) * 2, i % 2);
    fl->addWidget(li[i], (i / 2) * 2 + 1, i % 2);
  }
  alletier = {knopf(feldrahmen, QStringLiteral("&Alle"), QStringLiteral("alletier0")),
              knopf(feldrahmen, QStringLiteral("&Keine"), QStringLiteral("alletier1"))};
  // With eight tables the lists fill rows 0 to 7, so row 8 is just below them.
  fl->addWidget(alletier[0], 8, 0);
  fl->addWidget(alletier[1], 8, 1);

  tierleer = new QCheckBox(QStringLiteral("&Zwischen den Tieren eine Leerzeile einfügen"), this);
  tierleer->setObjectName(QStringLiteral("tierleer"));
  konereignis = new QCheckBox(
      QStringLiteral("Die Auswertung in Form eines Ereignisberichts darstellen (es werden nur bestimmte Datenfelder "
                     "je Tier gelistet und für jedes Tier, sortiert nach dem Datum, aufbereitet). Die Liste ist "
                     "unabgängig von der Auswahl auf der rechten Seite!!!"),
      this);
  konereignis->setObjectName(QStringLiteral("konereignis"));
  // "Ereingisbericht": spelled as the farmers know it; kept on purpose
  kontiergruppe = new QCheckBox(QStringLiteral("Die Daten beim Ereingisbericht nach Tieren gruppieren"), this);
  kontiergruppe->setObjectName(QStringLiteral("kontiergruppe"));
  // The long caption wraps instead of widening the window past the screen.
  auto* ereignistext = new QLabel(konereignis->text(), this);
  ereignistext->setWordWrap(true);
  // The window's least height counts the wrapped lines at the least width, so nothing above is squeezed.
  ereignistext->setMinimumWidth(260);
  ereignistext->setMinimumHeight(ereignistext->heightForWidth(260));
  ereignistext->setBuddy(konereignis);
  // The caption is emptied only after the label has copied it. The accessible name keeps the full
  // text on the now captionless checkbox.
  konereignis->setText(QString());
  konereignis->setAccessibleName(ereignistext->text());
  auto* ereigniszeile = new QHBoxLayout;
  // AlignTop keeps the checkbox beside the first line of the wrapped text.
  ereigniszeile->addWidget(konereignis, 0, Qt::AlignTop);
  ereigniszeile->addWidget(ereignistext, 1);

  auto* links = new QVBoxLayout;
  links->addWidget(tierauswahlrahmen);
  links->addWidget(tierrahmen);
  links->addWidget(buchrahmen);
  links->addWidget(calend);
  links->addWidget(tierleer);
  links->addLayout(ereigniszeile);
  links->addWidget(kontiergruppe);
  links->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addLayout(links, 2);
  oben->addWidget(feldrahmen, 3);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  lage->addLayout(fusszeile(ok, hilfe, beenden, meter));

  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  for (int i = 0; i < 2; ++i) connect(alletier[i], &QPushButton::clicked, this, [this, i] { alletier_Click(i); });

  // Load: the kept options, indices clamped, the dates checked.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Tierinformation_Buchungen);
  optibuch[einstellungsauswahl(o.zahl(ez::BuchungenAuswahl), 3)]->setChecked(true);
  // Each flag is set only when its stored value is exactly 1; any other stored value leaves it
  // off.
  tierleer->setChecked(o.zahl(ez::BuchungenLeerzeile) == 1);
  kontiergruppe->setChecked(o.zahl(ez::BuchungenTiergruppe) == 1);
  konereignis->setChecked(o.zahl(ez::BuchungenEreignisbericht) == 1);
  // The order Art, Nummer, Gruppe, Stallnr must match kontier and the same array in
  // optionenspeichern. Index 1 is Nummer, which ok_Click always ticks.
  const ez::Index tierfelder[4] = {ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr};
  for (int k = 0; k < 4; ++k) kontier[k]->setChecked(o.zahl(tierfelder[k]) == 1);
  const et::Index listen[kBuchungstabellen] = {
      et::BuchungenFelderBelegung, et::BuchungenFelderFerkelung,     et::BuchungenFelderAbsetzung,
      et::BuchungenFelderTraechtigkeit, et::BuchungenFelderVerluste, et::BuchungenFelderVerschiebung,
      et::BuchungenFelderBehandlung, et::BuchungenFelderFerkelverkauf};
  // List i is restored from key i, so this array must keep the order of li and of the array in
  // optionenspeichern.
  for (int i = 0; i < kBuchungstabellen; ++i) listemarkieren(li[i], o.text(listen[i]));
  // Stored dates go through datumergaenzen before they are shown.
  regelschreiben(tdat[0], datumergaenzen(o.text(et::BuchungenDatumVon)));
  regelschreiben(tdat[1], datumergaenzen(o.text(et::BuchungenDatumBis)));
  if (const QDate d = datumlesen(tagesdatum); d.isValid()) calend->setSelectedDate(d);
}

bool EB_Tierinformation_Buchungen::eventFilter(QObject* objekt, QEvent* ereignis) {
  // Any key typed into a date box chooses "Datum von", also one the box itself drops.
  if (ereignis->type() == QEvent::KeyPress && (objekt == tdat[0] || objekt == tdat[1]))
    optibuch[1]->setChecked(true);
  // The event always goes on to Berichtsfenster::eventFilter; this filter only changes the radio
  // choice.
  return Berichtsfenster::eventFilter(objekt, ereignis);
}

void EB_Tierinformation_Buchungen::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Tierinformation_Buchungen);
  // Only the checked option is written, so with none checked the choice read from storage stays.
  for (int k = 0; k < 3; ++k)
    if (optibuch[k]->isChecked()) o.setzen(ez::BuchungenAuswahl, k);
  o.setzen(ez::BuchungenLeerzeile, tierleer->isChecked() ? 1 : 0);
  o.setzen(ez::BuchungenTiergruppe, kontiergruppe->isChecked() ? 1 : 0);
  o.setzen(ez::BuchungenEreignisbericht, konereignis->isChecked() ? 1 : 0);
  const ez::Index tierfelder[4] = {ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr};
  for (int k = 0; k < 4; ++k) o.setzen(tierfelder[k], kontier[k]->isChecked() ? 1 : 0);
  const et::Index listen[kBuchungstabellen] = {
      et::BuchungenFelderBelegung, et::BuchungenFelderFerkelung,     et::BuchungenFelderAbsetzung,
      et::BuchungenFelderTraechtigkeit, et::BuchungenFelderVerluste, et::BuchungenFelderVerschiebung,
      et::BuchungenFelderBehandlung, et::BuchungenFelderFerkelverkauf};
  for (int i = 0; i < kBuchungstabellen; ++i) o.setzen(listen[i], listemarkierttext(li[i]));
  // The dates are stored as typed and are completed by the constructor when loading.
  o.setzen(et::BuchungenDatumVon, tdat[0]->text());
  o.setzen(et::BuchungenDatumBis, tdat[1]->text());
  optionenschreiben(o);
}

void EB_Tierinformation_Buchungen::alletier_Click(int index) {
  // Alle and Keine act on every booking list at once.
  for (QListWidget* l : li) allemarkieren(l, index == 0);
}

Buchungslistenoptionen EB_Tierinformation_Buchungen::eingaben() const {
  Buchungslistenoptionen o;
  o.tierauswahl = qMax(0, tierauswahl());
  if (o.tierauswahl == AktuellesTier) o.aktuellestier = aktuellestier().value_or(0);
  for (int k = 0; k < 4; ++k) o.tierfelder[k] = kontier[k]->isChecked();
  // zeitraum becomes the index of the checked option; with none checked it keeps the struct's
  // default.
  for (int k = 0; k < 3; ++k)
    if (optibuch[k]->isChecked()) o.zeitraum = k;
  // The completed dates may be empty; buchungslistenpruefen judges them in ok_Click.
  o.datumvon = datumergaenzen(tdat[0]->text());
  o.datumbis = datumergaenzen(tdat[1]->text());
  for (int i = 0; i < kBuchungstabellen; ++i) o.felder[i] = listemarkiert(li[i]);
  o.tierleer = tierleer->isChecked();
  o.ereignisbericht = konereignis->isChecked();
  o.nachtiergruppieren = kontiergruppe->isChecked();
  return o;
}

void EB_Tierinformation_Buchungen::ok_Click() {
  // No animal field ticked ticks all four; the number is always listed. The ticks stay visible.
  if (std::none_of(kontier.begin(), kontier.end(), [](QCheckBox* k) { return k->isChecked(); }))
    for (QCheckBox* k : kontier) k->setChecked(true);
  kontier[1]->setChecked(true);
  // Dates are checked as typed: an invalid one counts as not entered.
  for (QLineEdit* t : tdat) regelschreiben(t, datumergaenzen(t->text()));
  const Buchungslistenoptionen o = eingaben();
  // A true result from befundemelden stops the run before any list is built.
  if (befundemelden(QStringLiteral("Die Daten können nicht gelistet werden, weil..."), buchungslistenpruefen(o), 2))
    return;
  if (o.zeitraum == Buchungslistenoptionen::LetzteJeTier) tierleer->setChecked(false);
  Liste l;
  // This report, unlike the pig list, passes the progress object on to buchungsliste. A failed run
  // hands nothing to the list window.
  if (!berichtausfuehren([&](const Fortschritt& f) { l = buchungsliste(formdatenbank, o, f); })) return;
  listeUebergeben(l, QStringLiteral("Es wurden lt. den aktuellen Einstellungen keine Daten gefunden!"));
}

}  // namespace ebrix
