/*
 * Builds the contribution-margin window and runs its report. Inputs are the animal selection, the
 * animal fields, grouping by year or by animal, a range of years, the income and cost items, and
 * three feed-cost rates. The constructor ticks every item, then restores the saved years, items,
 * fields, grouping and rates. ok_Click fills in empty choices and years, checks the year texts
 * with deckungsbeitragpruefen, builds the inputs with eingaben(), runs deckungsbeitrag inside
 * berichtausfuehren and hands the list on.
 */
#include "reports/eb_deckungsbeitrag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"

namespace ebrix {

namespace {

// Takes the four characters after the first six of tagesdatum, so it assumes a day and a month of
// two digits each, each followed by a separator, before a four-digit year.
QString tagesjahr() { return tagesdatum.mid(6, 4); }

}  // namespace

EB_Deckungsbeitrag::EB_Deckungsbeitrag(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Deckungsbeitrag"), QStringLiteral("Deckungsbeitrag"), eltern) {
  ok = knopf(this, QStringLiteral("&Listen"), QStringLiteral("ok"));
  tierauswahlanlegen(QStringLiteral("Alle Schweine (aktueller Bestand)"), false, QStringLiteral("Tierauswahl"));

  QGroupBox* tierrahmen = tierfelderanlegen(kontier);

  auto* auswertrahmen = new QGroupBox(QStringLiteral("Buchungen auswerten (gruppieren) nach"), this);
  auto* al = new QVBoxLayout(auswertrahmen);
  const QStringList auswerttitel{"Wirtschaftsjahren", "Schweinen (zu listende Datenfelder siehe oben)"};
  for (int k = 0; k < 2; ++k) {
    optiauswertung[k] = new QRadioButton(auswerttitel[k], auswertrahmen);
    optiauswertung[k]->setObjectName(QStringLiteral("optiauswertung%1").arg(k));
    al->addWidget(optiauswertung[k]);
  }

  auto* jahrrahmen = new QGroupBox(QStringLiteral("Berechnungszeitraum in Wirtschaftsjahren"), this);
  auto* jl = new QHBoxLayout(jahrrahmen);
  for (int k = 0; k < 2; ++k) {
    t[k] = new QLineEdit(jahrrahmen);
    t[k]->setObjectName(QStringLiteral("t%1").arg(k));
    t[k]->setMaxLength(4);
    QLineEdit* box = t[k];
    // Whole-number keys; on leaving a short year is completed to four digits.
    zahlenfeld(box, 0, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze,
               [box] { regelschreiben(box, jahrvierstellig(box->text())); });
  }
  jl->addWidget(new QLabel(QStringLiteral("Wirtschaftsjahr von"), jahrrahmen));
  jl->addWidget(t[0]);
  jl->addWidget(new QLabel(QStringLiteral("bis"), jahrrahmen));
  jl->addWidget(t[1]);
  jl->addStretch();

  const QStringList kosttitel{"Verkauf von Sauen / Eber / Mastschweine",
                              "Ferkelverkäufe",
                              "Einkauf von Sauen / Eber / Mastschweine",
                              "Belegungskosten (Besamungskosten)",
                              "Kosten durch Ferkelungen",
                              "Trächtigkeitsfeststellungskosten",
                              "Ferkelverluste",
                              "Behandlungskosten",
                              "Ferkeleinkäufe",
                              "Futterkostenpauschale je Jahr in Höhe von..."};
  auto* einrahmen = new QGroupBox(QStringLiteral("Zu berücksichtigende Einnahmen"), this);
  auto* el = new QVBoxLayout(einrahmen);
  auto* ausrahmen = new QGroupBox(QStringLiteral("Zu berücksichtigende Ausgaben"), this);
  auto* aul = new QGridLayout(ausrahmen);
  // The first two items are income and go into einrahmen; the rest go into the expense grid at row
  // i - 2, above the rates and buttons that start at row 8.
  for (int i = 0; i < kPosten; ++i) {
    konkost[i] = new QCheckBox(kosttitel[i], i < 2 ? static_cast<QWidget*>(einrahmen) : ausrahmen);
    konkost[i]->setObjectName(QStringLiteral("konkost%1").arg(i));
    konkost[i]->setChecked(true);  // before any stored state: every item
    if (i < 2)
      el->addWidget(konkost[i]);
    else
      aul->addWidget(konkost[i], i - 2, 0, 1, 2);
  }
  const QStringList satztitel{"Sau / Jahr", "Eber / Jahr", "Mastschwein / Jahr"};
  // The three rates (sow, boar, fattening pig) take numbers with two decimals and become
  // futtersatz[0..2] in eingaben.
  for (int k = 0; k < 3; ++k) {
    tzahl[k] = new QLineEdit(ausrahmen);
    tzahl[k]->setObjectName(QStringLiteral("tzahl%1").arg(k));
    tzahl[k]->setMaxLength(8);
    tzahl[k]->setAlignment(Qt::AlignRight);
    zahlenfeld(tzahl[k], 2);
    aul->addWidget(tzahl[k], 8 + k, 0);
    aul->addWidget(new QLabel(satztitel[k], ausrahmen), 8 + k, 1);
  }
  alletier = {knopf(ausrahmen, QStringLiteral("&Alle"), QStringLiteral("alletier0")),
              knopf(ausrahmen, QStringLiteral("&Keine"), QStringLiteral("alletier1"))};
  aul->addWidget(alletier[0], 11, 0);
  aul->addWidget(alletier[1], 11, 1);

  auto* links = new QVBoxLayout;
  links->addWidget(tierauswahlrahmen);
  links->addWidget(tierrahmen);
  links->addWidget(auswertrahmen);
  links->addStretch();
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(jahrrahmen);
  rechts->addWidget(einrahmen);
  rechts->addWidget(ausrahmen);
  rechts->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addLayout(links);
  oben->addLayout(rechts);
  auto* fuss = new QHBoxLayout;
  fuss->addWidget(meter, 1);
  fuss->addWidget(ok);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  lage->addLayout(fuss);

  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  for (int i = 0; i < 2; ++i) connect(alletier[i], &QPushButton::clicked, this, [this, i] { alletier_Click(i); });

  // Load: the years, the item boxes, the animal fields, the grouping and the rates.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Deckungsbeitrag);
  // A stored 0 means unset: the first year falls back to the current year and the last year to the
  // first, so with nothing saved both fields show the current year.
  int von = o.zahl(ez::DeckungsbeitragErstesJahr);
  if (von == 0) von = tagesjahr().toInt();
  int bis = o.zahl(ez::DeckungsbeitragLetztesJahr);
  if (bis == 0) bis = von;
  regelschreiben(t[0], QString::number(von));
  regelschreiben(t[1], QString::number(bis));
  const QString kosten = o.text(et::DeckungsbeitragKosten);
  // One character per item, in order: a digit other than '0' ticks the box, while '0' or a
  // non-digit unticks it. Items beyond the end of the string keep the tick set above. For example,
  // "1101" unticks only item 2 and leaves items 4 onward ticked.
  for (int i = 0; i < kPosten && i < kosten.size(); ++i) konkost[i]->setChecked(kosten[i].isDigit() && kosten[i] != u'0');
  // Same four keys, in the same order as kontier, as in optionenspeichern.
  const ez::Index tierfelder[4] = {ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr};
  for (int k = 0; k < 4; ++k) kontier[k]->setChecked(o.zahl(tierfelder[k]) == 1);
  optiauswertung[einstellungsauswahl(o.zahl(ez::DeckungsbeitragAuswertung), 2)]->setChecked(true);
  regelschreiben(tzahl[0], o.text(et::FutterkostenSau));
  regelschreiben(tzahl[1], o.text(et::FutterkostenEber));
  regelschreiben(tzahl[2], o.text(et::FutterkostenMast));
}

void EB_Deckungsbeitrag::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Deckungsbeitrag);
  // A year text that is no year is stored as 0 (the default again next time).
  o.setzen(ez::DeckungsbeitragErstesJahr, wirtschaftsjahr(t[0]->text()).value_or(0));
  o.setzen(ez::DeckungsbeitragLetztesJahr, wirtschaftsjahr(t[1]->text()).value_or(0));
  for (int k = 0; k < 2; ++k)
    if (optiauswertung[k]->isChecked()) o.setzen(ez::DeckungsbeitragAuswertung, k);
  const ez::Index tierfelder[4] = {ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr};
  for (int k = 0; k < 4; ++k) o.setzen(tierfelder[k], kontier[k]->isChecked() ? 1 : 0);
  QString kosten;
  // Writes '1' or '0' per box, in the order the constructor reads them back.
  for (QCheckBox* k : konkost) kosten += k->isChecked() ? u'1' : u'0';
  o.setzen(et::DeckungsbeitragKosten, kosten);
  o.setzen(et::FutterkostenSau, tzahl[0]->text());
  o.setzen(et::FutterkostenEber, tzahl[1]->text());
  o.setzen(et::FutterkostenMast, tzahl[2]->text());
  optionenschreiben(o);
}

// Affects only the income and cost items; the animal fields are not touched.
void EB_Deckungsbeitrag::alletier_Click(int index) {
  for (QCheckBox* k : konkost) k->setChecked(index == 0);
}

Deckungsbeitragsoptionen EB_Deckungsbeitrag::eingaben() const {
  Deckungsbeitragsoptionen o;
  // A negative selection from tierauswahl() becomes 0; the current animal is filled in only for
  // the AktuellesTier selection.
  o.tierauswahl = qMax(0, tierauswahl());
  if (o.tierauswahl == AktuellesTier) o.aktuellestier = aktuellestier();
  o.nachtier = optiauswertung[1]->isChecked();
  for (int k = 0; k < 4; ++k) o.tierfelder[k] = kontier[k]->isChecked();
  o.vonjahr = wirtschaftsjahr(t[0]->text()).value_or(0);
  o.bisjahr = wirtschaftsjahr(t[1]->text()).value_or(0);
  for (int i = 0; i < kPosten; ++i) o.posten[i] = konkost[i]->isChecked();
  for (int k = 0; k < 3; ++k) o.futtersatz[k] = zehntausendstel(tzahl[k]->text());
  return o;
}

void EB_Deckungsbeitrag::ok_Click() {
  // No item (no animal field) ticked ticks all of them; the ticks stay visible.
  if (std::none_of(konkost.begin(), konkost.end(), [](QCheckBox* k) { return k->isChecked(); }))
    for (QCheckBox* k : konkost) k->setChecked(true);
  if (std::none_of(kontier.begin(), kontier.end(), [](QCheckBox* k) { return k->isChecked(); }))
    for (QCheckBox* k : kontier) k->setChecked(true);
  // An empty year field gets the current year before the check, so two empty fields mean a single
  // year.
  for (QLineEdit* box : t)
    if (box->text().trimmed().isEmpty()) regelschreiben(box, tagesjahr());
  // The raw year texts are checked here, before eingaben converts them, and any finding ends the
  // click before the report runs.
  if (befundemelden(QStringLiteral("Die Daten können nicht gelistet werden, weil..."),
                    deckungsbeitragpruefen(t[0]->text(), t[1]->text()), 2))
    return;
  const Deckungsbeitragsoptionen o = eingaben();
  Liste l;
  // The list is handed on only when berichtausfuehren reports that the report ran.
  if (!berichtausfuehren([&](const Fortschritt& f) { l = deckungsbeitrag(formdatenbank, o, f); })) return;
  listeUebergeben(l);
}

}  // namespace ebrix
