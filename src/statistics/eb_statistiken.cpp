/*
 * Builds the statistics window and runs its seven reports. The constructor sets up two tabs, each
 * pairing a checkable figure list with a parallel list of short names. It adds the year and litter
 * boxes and the period box with its two date fields, then restores the kept ranges and ticks;
 * optionenspeichern writes them back. ok_Click validates the boxes and fills in default ticks. It
 * then hands off to jesauausfuehren or betriebsstatistikausfuehren, which take their optional
 * period from zeitraum, or computes the list itself inside berichtausfuehren and passes it to
 * listeUebergeben.
 */
#include "statistics/eb_statistiken.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"
#include "statistics/eberstatistik.h"
#include "statistics/jahreskennzahlen.h"
#include "statistics/wurfstatistik.h"

namespace ebrix {

namespace {

QListWidget* liste(QWidget* eltern, const QString& name) {
  auto* l = new QListWidget(eltern);
  l->setObjectName(name);
  return l;
}

template <size_t N>
void fuellen(QListWidget* anzeige, QListWidget* kurz, const std::array<Kennzahl, N>& katalog) {
  for (const Kennzahl& k : katalog) {
    auto* i = new QListWidgetItem(k.anzeige, anzeige);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
    new QListWidgetItem(k.kurz, kurz);
  }
}

QWidget* listenseite(QWidget* eltern, QListWidget* anzeige, QListWidget* kurz, const QString& namenszusatz,
                     const QList<QPushButton*>& knoepfe) {
  auto* seite = new QWidget(eltern);
  auto* g = new QGridLayout(seite);
  auto* l0 = new QLabel(QStringLiteral("Zu berechnende Daten"), seite);
  // namenszusatz holds two label suffixes separated by a comma; for example "0,2" names the labels
  // Label1_0 and Label1_2.
  l0->setObjectName("Label1_" + namenszusatz.section(',', 0, 0));
  auto* l1 = new QLabel(QStringLiteral("Feldname"), seite);
  l1->setObjectName("Label1_" + namenszusatz.section(',', 1, 1));
  g->addWidget(l0, 0, 0);
  g->addWidget(l1, 0, 1);
  g->addWidget(anzeige, 1, 0);
  g->addWidget(kurz, 1, 1);
  // The short names stay beside their display texts.
  QObject::connect(anzeige->verticalScrollBar(), &QScrollBar::valueChanged, kurz->verticalScrollBar(),
                   &QScrollBar::setValue);
  // The link runs both ways. QScrollBar::setValue emits valueChanged only when the value really
  // changes, so the pair does not loop.
  QObject::connect(kurz->verticalScrollBar(), &QScrollBar::valueChanged, anzeige->verticalScrollBar(),
                   &QScrollBar::setValue);
  g->setColumnStretch(0, 3);
  g->setColumnStretch(1, 2);
  auto* k = new QHBoxLayout;
  for (QPushButton* b : knoepfe) k->addWidget(b);
  k->addStretch();
  g->addLayout(k, 2, 0, 1, 2);
  return seite;
}

}  // namespace

EB_Statistiken::EB_Statistiken(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Statistiken"), QStringLiteral("Statistiken"), eltern) {
  // The position of each title is the index that its button passes to ok_Click: 0 to 2 sit on the
  // Sauen tab, 3 and 4 on the Eber tab, and 5 and 6 below the tabs.
  static const char* const titel[7] = {"Je Sa&u",
                                       "Je &Jahr",
                                       "Je &Wurf",
                                       "Je &Eber",
                                       "Je &Jahr",
                                       "&Betriebsstatistik für den obigen Zeitraum (selektierte Sauen)",
                                       "&Ferkelungsübersicht für obige Würfe (selektierte Sauen)"};
  for (int i = 0; i < 7; ++i) {
    ok[size_t(i)] = knopf(this, QString::fromUtf8(titel[i]), QStringLiteral("ok%1").arg(i));
    connect(ok[size_t(i)], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }

  sstab = new QTabWidget(this);
  sstab->setObjectName(QStringLiteral("sstab"));
  li1 = liste(sstab, QStringLiteral("li1"));
  li1x = liste(sstab, QStringLiteral("li1x"));
  li2 = liste(sstab, QStringLiteral("li2"));
  li2x = liste(sstab, QStringLiteral("li2x"));
  // The short-name lists only display; ticking happens in li1 and li2.
  li1x->setSelectionMode(QAbstractItemView::NoSelection);
  li2x->setSelectionMode(QAbstractItemView::NoSelection);
  fuellen(li1, li1x, sauenkennzahlen());
  fuellen(li2, li2x, eberkennzahlen());
  sstab->addTab(listenseite(sstab, li1, li1x, QStringLiteral("0,2"), {ok[0], ok[1], ok[2]}), QStringLiteral("Sauen"));
  sstab->addTab(listenseite(sstab, li2, li2x, QStringLiteral("1,3"), {ok[3], ok[4]}), QStringLiteral("Eber"));
  sstab->setCurrentIndex(0);

  alletier = {knopf(this, QStringLiteral("&Alle"), QStringLiteral("alletier0")),
              knopf(this, QStringLiteral("&Keine"), QStringLiteral("alletier1"))};
  for (int i = 0; i < 2; ++i) connect(alletier[size_t(i)], &QPushButton::clicked, this, [this, i] { alletier_Click(i); });

  static const char* const boxtitel[4] = {"Von Jahr...:", "Bis Jahr...:", "Von Wurf...:", "Bis Wurf...:"};
  for (int i = 0; i < 4; ++i) {
    t[size_t(i)] = new QLineEdit(this);
    t[size_t(i)]->setObjectName(QStringLiteral("t%1").arg(i));
    // A year box takes four characters and a litter box two.
    t[size_t(i)]->setMaxLength(i < 2 ? 4 : 2);
    QLineEdit* box = t[size_t(i)];
    // A year box always shows four digits once left; the litter boxes keep what was typed.
    zahlenfeld(box, 0, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze,
               i < 2 ? std::function<void()>([box] { regelschreiben(box, jahrvierstellig(box->text())); })
                     : std::function<void()>());
  }
  auto* jahre = new QGroupBox(QStringLiteral("Bei Auswertung je Jahr"), this);
  jahre->setObjectName(QStringLiteral("Frame2_0"));
  auto* wuerfe = new QGroupBox(QStringLiteral("Bei Auswertung je Wurf"), this);
  wuerfe->setObjectName(QStringLiteral("Frame2_1"));
  for (int r = 0; r < 2; ++r) {
    auto* g = new QGridLayout(r == 0 ? jahre : wuerfe);
    for (int k = 0; k < 2; ++k) {
      // Row r picks a box pair: r 0 gives t0 and t1 for years, r 1 gives t2 and t3 for litters,
      // each beside its title from boxtitel.
      g->addWidget(new QLabel(QString::fromUtf8(boxtitel[2 * r + k]), this), k, 0);
      g->addWidget(t[size_t(2 * r + k)], k, 1);
    }
  }

  auto* periode = new QGroupBox(QStringLiteral("Bei Auswertung je Sau"), this);
  periode->setObjectName(QStringLiteral("Frame2_3"));
  kon[0] = new QCheckBox(QStringLiteral("&Nur für folgenden Zeitraum"), periode);
  kon[0]->setObjectName(QStringLiteral("kon0"));
  auto* pl = new QGridLayout(periode);
  pl->addWidget(kon[0], 0, 0, 1, 3);
  static const char* const datumtitel[2] = {"Datum von:", "Datum bis:"};
  for (int i = 0; i < 2; ++i) {
    tdat[size_t(i)] = new QLineEdit(periode);
    tdat[size_t(i)]->setObjectName(QStringLiteral("tdat%1").arg(i));
    tdat[size_t(i)]->setMaxLength(10);
    calender[size_t(i)] = new QToolButton(periode);
    calender[size_t(i)]->setObjectName(QStringLiteral("calender%1").arg(i));
    calender[size_t(i)]->setText(QStringLiteral("..."));
    std::function<void()> verlassen;
    if (i == 1)
      // An end before the start empties the end; a period of one day (end = start) stays.
      verlassen = [this] {
        const QDate von = datumlesen(tdat[0]->text()), bis = datumlesen(tdat[1]->text());
        if (von.isValid() && bis.isValid() && bis < von) regelschreiben(tdat[1], QString());
      };
    datumsfeldanlegen(tdat[size_t(i)], calender[size_t(i)], verlassen);
    // Typing a date or clicking a calendar button ticks the period box, so a period entered this
    // way is used without a separate tick.
    connect(tdat[size_t(i)], &QLineEdit::textEdited, this, [this] { kon[0]->setChecked(true); });
    connect(calender[size_t(i)], &QToolButton::clicked, this, [this] { kon[0]->setChecked(true); });
    pl->addWidget(new QLabel(QString::fromUtf8(datumtitel[i]), periode), i + 1, 0);
    pl->addWidget(tdat[size_t(i)], i + 1, 1);
    pl->addWidget(calender[size_t(i)], i + 1, 2);
  }

  Label2_4 = new QLabel(
      QStringLiteral("Hinweis: Bei der Auswertung nach Jahr werden nicht alle Datenfelder aufgelistet. Bei der "
                     "Auswertung nach Wurf werden lediglich die wurfbezogenen Daten statistisch ausgewertet."),
      this);
  Label2_4->setObjectName(QStringLiteral("Label2_4"));
  Label2_4->setWordWrap(true);

  auto* rechts = new QVBoxLayout;
  auto* alle = new QHBoxLayout;
  alle->addWidget(alletier[0]);
  alle->addWidget(alletier[1]);
  alle->addStretch();
  rechts->addLayout(alle);
  rechts->addWidget(jahre);
  rechts->addWidget(wuerfe);
  rechts->addWidget(periode);
  rechts->addWidget(calend);
  rechts->addStretch();
  auto* oben = new QHBoxLayout;
  oben->addWidget(sstab, 1);
  oben->addLayout(rechts);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  // Buttons 5 and 6 sit below the tabs, outside the list pages.
  lage->addWidget(ok[5]);
  lage->addWidget(ok[6]);
  lage->addWidget(Label2_4);
  auto* fuss = new QHBoxLayout;
  fuss->addWidget(meter, 3);
  fuss->addStretch(1);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  lage->addLayout(fuss);
  resize(860, 680);

  // Load: the kept ranges and figure choices.
  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Statistiken);
  const ez::Index zahlen[4] = {ez::StatistikErstesJahr, ez::StatistikLetztesJahr, ez::StatistikErsteWurfnummer,
                               ez::StatistikLetzteWurfnummer};
  // The four kept numbers fill the boxes in the order of zahlen, which matches t0 to t3.
  for (int i = 0; i < 4; ++i) regelschreiben(t[size_t(i)], QString::number(o.zahl(zahlen[i])));
  listemarkieren(li1, o.text(et::StatistikSauenkennzahlen));
  listemarkieren(li2, o.text(et::StatistikEberkennzahlen));
  // The calendar is preset to tagesdatum only when that text parses as a date.
  if (const QDate d = datumlesen(tagesdatum); d.isValid()) calend->setSelectedDate(d);
}

void EB_Statistiken::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Statistiken);
  // Each box text is converted through boxzahl before it is stored under the same key that the
  // constructor reads.
  o.setzen(ez::StatistikErstesJahr, boxzahl(t[0]->text()));
  o.setzen(ez::StatistikLetztesJahr, boxzahl(t[1]->text()));
  o.setzen(ez::StatistikErsteWurfnummer, boxzahl(t[2]->text()));
  o.setzen(ez::StatistikLetzteWurfnummer, boxzahl(t[3]->text()));
  o.setzen(et::StatistikSauenkennzahlen, listemarkierttext(li1));
  o.setzen(et::StatistikEberkennzahlen, listemarkierttext(li2));
  optionenschreiben(o);
}

void EB_Statistiken::alletier_Click(int index) {
  // Tab index 1 is Eber, so the buttons act on li2 there and on li1 otherwise. Index 0 (Alle)
  // ticks every row and index 1 (Keine) clears every row.
  allemarkieren(sstab->currentIndex() == 1 ? li2 : li1, index == 0);
}

Sauenauswahl EB_Statistiken::sauenauswahl() const {
  Sauenauswahl a{};
  // The loop is bounded by both the figure count and the list rows, so a shorter list leaves the
  // remaining entries false.
  for (int i = 0; i < kSauenkennzahlen && i < li1->count(); ++i)
    a[size_t(i)] = li1->item(i)->checkState() == Qt::Checked;
  return a;
}

std::optional<Zeitraum> EB_Statistiken::zeitraum() {
  if (!kon[0]->isChecked()) return std::nullopt;
  const QDate von = datumlesen(tdat[0]->text()), bis = datumlesen(tdat[1]->text());
  // With the box ticked, both dates must parse. Otherwise the message appears, the box is cleared
  // and the report runs without a period rather than being cancelled.
  if (!von.isValid() || !bis.isValid()) {
    dialoge().meldung(kKeineZeitwerte, Symbol::Information);
    kon[0]->setChecked(false);
    return std::nullopt;
  }
  return Zeitraum{von, bis};
}

void EB_Statistiken::ok_Click(int index) {
  const std::array<QString, 4> texte = {t[0]->text(), t[1]->text(), t[2]->text(), t[3]->text()};
  // A true result from befundemelden ends the click before any figure is ticked or computed.
  if (befundemelden(kStatistikPruefkopf, statistikpruefen(index, texte), 2)) return;
  // No figure ticked: a boar statistic takes every boar figure, every other one every sow figure.
  if (index == KnopfJeEber || index == KnopfEberJeJahr) {
    if (listemarkiert(li2).isEmpty()) allemarkieren(li2, true);
  } else if (listemarkiert(li1).isEmpty()) {
    allemarkieren(li1, true);
  }
  if (index == KnopfBetriebsstatistik) {
    // The farm report always uses the period and every sow figure, whatever was ticked before.
    // zeitraum still requires both dates.
    kon[0]->setChecked(true);
    allemarkieren(li1, true);
  }
  if (index == KnopfJeSau) {
    jesauausfuehren(zeitraum());
    return;
  }
  if (index == KnopfBetriebsstatistik) {
    betriebsstatistikausfuehren(zeitraum());
    return;
  }
  // The list reports read the year and litter box texts only here; Je Sau and the farm report have
  // already returned.
  const int jahrvon = boxzahl(t[0]->text()), jahrbis = boxzahl(t[1]->text());
  const int wurfvon = boxzahl(t[2]->text()), wurfbis = boxzahl(t[3]->text());
  Eberauswahl eber{};
  // The boar selection is built from li2 in the same way that sauenauswahl builds the sow
  // selection.
  for (int i = 0; i < kEberkennzahlen && i < li2->count(); ++i)
    eber[size_t(i)] = li2->item(i)->checkState() == Qt::Checked;
  Liste l;
  Erfasst erfasst;
  // erfasst is passed only to the computations that take it, so after Je Wurf and the
  // Ferkelungsübersicht it stays empty.
  if (!berichtausfuehren([&](const Fortschritt& f) {
        switch (index) {
          case KnopfJeJahr: l = jejahr(formdatenbank, {sauenauswahl(), jahrvon, jahrbis}, f, &erfasst); break;
          case KnopfJeWurf: l = jewurf(formdatenbank, wurfvon, wurfbis, f); break;
          case KnopfJeEber: l = jeeber(formdatenbank, eber, f, &erfasst); break;
          case KnopfEberJeJahr: l = eberjejahr(formdatenbank, eber, jahrvon, jahrbis, f, &erfasst); break;
          case KnopfFerkelungsuebersicht: l = ferkelungsuebersicht(formdatenbank, wurfvon, wurfbis, f); break;
          default: return;
        }
        // "Je Wurf" closes with its own totals row.
        if (index != KnopfJeWurf) summenzeilenanhaengen(l, erfasst);
      }))
    return;
  // This line runs only when berichtausfuehren returns true; a false result hands nothing to the
  // list window.
  listeUebergeben(l);
}

void EB_Statistiken::jesauausfuehren(std::optional<Zeitraum> z) {
  Jesauoptionen o;
  o.kennzahlen = sauenauswahl();
  o.zeitraum = z;
  // Two values from einstellungszahl go to the computation together with the figure ticks and the
  // optional period.
  o.tageFerkelungBelegung = einstellungszahl[ez::TageFerkelungBelegung];
  o.geburtsgewichtGramm = einstellungszahl[ez::GeburtsgewichtGramm];
  Liste l;
  if (!berichtausfuehren([&](const Fortschritt& f) {
        Erfasst erfasst;
        l = jesau(formdatenbank, o, f, &erfasst);
        summenzeilenanhaengen(l, erfasst);
      }))
    return;
  listeUebergeben(l);
}

void EB_Statistiken::betriebsstatistikausfuehren(std::optional<Zeitraum> z) {
  Betriebsoptionen o;
  o.zeitraum = z;
  // The trimmed date texts are passed as well as the parsed period, which is empty when the box
  // was clear or got cleared.
  o.datumVon = tdat[0]->text().trimmed();
  o.datumBis = tdat[1]->text().trimmed();
  o.tageFerkelungBelegung = einstellungszahl[ez::TageFerkelungBelegung];
  o.geburtsgewichtGramm = einstellungszahl[ez::GeburtsgewichtGramm];
  QStringList zeilen;
  if (!berichtausfuehren([&](const Fortschritt& f) { zeilen = betriebsstatistik(formdatenbank, o, f); })) return;
  // An empty result shows a message instead of opening an empty text window.
  if (zeilen.isEmpty()) {
    dialoge().meldung(QStringLiteral("Keine zu listenden Daten gefunden"), Symbol::Information);
    return;
  }
  textUebergeben(zeilen);
}

}  // namespace ebrix
