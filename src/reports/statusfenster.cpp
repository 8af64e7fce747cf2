/*
 * Builds three report windows on Berichtsfenster: a status plan of five grids of sows, a logic
 * check with its options, and a list of animals under a meat-sale block after medication. The
 * status plan and the block list fill their grids once in the constructor through
 * berichtausfuehren. Their aktivieren shows a message and queues a close when every grid is empty,
 * and schliesst_ keeps this from happening twice. Each ok_Click hands a list to listeUebergeben:
 * the current grid as the user left it, or, for the check, the list that logiktest returns.
 */
#include "reports/statusfenster.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/logiktest.h"
#include "reports/statusplan.h"
#include "reports/wartezeiten.h"

namespace ebrix {

namespace {

// The shared bottom row: the main button on the left, the progress meter stretching across the
// spare width, then help and close on the right.
QHBoxLayout* knopfzeile(QPushButton* ok, Berichtsfenster* f) {
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(ok);
  zeile->addWidget(f->meter, 1);
  zeile->addStretch();
  zeile->addWidget(f->hilfe);
  zeile->addWidget(f->beenden);
  return zeile;
}

// A window that found nothing closes after its message. The close is queued: Activate also runs
// while the window is being shown, before its modal loop runs, and a close there would be lost.
void schliessenvormerken(Berichtsfenster* f) {
  // Posted through the window's event queue, so beenden_Click runs only once control is back in an
  // event loop.
  QMetaObject::invokeMethod(f, [f] { f->beenden_Click(); }, Qt::QueuedConnection);
}

}  // namespace

// ================================================================ EB_Statusplan

EB_Statusplan::EB_Statusplan(QWidget* eltern) : Berichtsfenster("EB_Statusplan", "Statusplan (Sauen)", eltern) {
  // Object names and explanations by tab index; the loop reads entry i of both for each of the
  // Statusplan::anzahl tabs.
  static const char* const namen[] = {"libelegt", "litragend", "linichttragend", "lisäugend", "ligüst"};
  static const char* const erklaerungen[] = {
      "Alle Sauen mit erstmaliger Belegung oder bei denen die letzte Belegung aktueller ist als die letzte "
      "Ferkelung (unabhängig der Trächtigkeitskontrolle)",
      "Alle belegten Sauen mit erfolgreicher Trächtigkeitsuntersuchung",
      "Alle belegten Sauen mit NICHT erfolgreicher Trächtigkeitsuntersuchung",
      "Alle Sauen bei denen die letzte Ferkelung neuer ist als die letzte Belegung und die letzte Absetzung",
      "Alle Sauen bei denen die letzte Absetzung aktueller ist als die letzte Belegung sowie Sauen mit negativer "
      "Trächtigkeitskontrolle"};
  sstab = new QTabWidget(this);
  sstab->setObjectName("sstab");
  for (int i = 0; i < Statusplan::anzahl; ++i) {
    auto* seite = new QWidget(sstab);
    auto* lage = new QVBoxLayout(seite);
    Label1[size_t(i)] = new QLabel(QString::fromUtf8(erklaerungen[i]), seite);
    Label1[size_t(i)]->setObjectName(QString("Label1_%1").arg(i));
    Label1[size_t(i)]->setWordWrap(true);
    Gitter* g = new Gitter(seite);
    g->setObjectName(QString::fromUtf8(namen[i]));
    // Each grid can be edited, have rows deleted, and have several rows selected, and it sorts
    // itself; ok_Click passes on the result of these edits.
    g->allowedit(true);
    g->allowdelete(true);
    g->allowmultiselect(true);
    g->autosort(true);
    grids[size_t(i)] = g;
    lage->addWidget(Label1[size_t(i)]);
    lage->addWidget(g, 1);
    sstab->addTab(seite, statusplanreiter[size_t(i)]);
  }
  ok = knopf(this, "&Listen", "ok");
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  auto* lage = new QVBoxLayout(this);
  lage->addWidget(sstab, 1);
  lage->addLayout(knopfzeile(ok, this));
  resize(900, 560);

  // Load: the five grids once, from the status codes and the cycle days of the settings.
  const Statusplanoptionen o{tagesdatum, einstellungszahl[ez::TageBelegungFerkelung],
                             einstellungszahl[ez::TageFerkelungAbsetzung], einstellungszahl[ez::TageFerkelungBelegung]};
  Statusplan plan;
  // The return of berichtausfuehren is not checked here. The grids get whatever plan holds
  // afterwards, and aktivieren closes the window when they are all empty.
  berichtausfuehren([&](const Fortschritt&) { plan = statusplan(formdatenbank, o); });
  for (int i = 0; i < Statusplan::anzahl; ++i) grids[size_t(i)]->liste(plan.listen[size_t(i)]);
  sstab->setCurrentIndex(0);
}

void EB_Statusplan::aktivieren() {
  Berichtsfenster::aktivieren();
  // schliesst_ makes the message and the close happen once, even though activation can run again.
  if (schliesst_) return;
  for (const Gitter* g : grids)
    if (g->zeilenanzahl() > 0) return;
  schliesst_ = true;
  dialoge().meldung(
      "Es wurden keine tragenden, säugenden oder güste Sauen gefunden. Das Modul wird deshalb wieder geschlossen!",
      Symbol::Information);
  schliessenvormerken(this);
}

void EB_Statusplan::ok_Click() {
  const int tab = sstab->currentIndex();
  // A tab index outside the plan's lists, such as -1 for no tab, passes nothing.
  if (tab < 0 || tab >= Statusplan::anzahl) return;
  listeUebergeben(grids[size_t(tab)]->liste());  // as the user left it: edited, sorted
}

// ================================================================ EB_Logiktest

EB_Logiktest::EB_Logiktest(QWidget* eltern)
    : Berichtsfenster("EB_Logiktest", "Logikprüfung der Eingaben bei den Sauen", eltern) {
  auto* umfang = new QGroupBox("Umfang für die Logikprüfung", this);
  umfang->setObjectName("Frame2_0");
  auto* ul = new QVBoxLayout(umfang);
  const QStringList titel = {"Belegung", "Trächtigkeitsprüfung", "Absetzung",
                             "Nur die Termine bezogen auf die letzte Ferkelung prüfen"};
  // Checks 0–2 choose the parts to test, and check 3 limits the test to the last farrowing. Label
  // 0 holds the general note; labels 1–3 hold the notes from the settings.
  for (int i = 0; i < 4; ++i) {
    kon[size_t(i)] = new QCheckBox(titel[i], this);
    kon[size_t(i)]->setObjectName(QString("kon%1").arg(i));
    Label2[size_t(i)] = new QLabel(this);
    Label2[size_t(i)]->setObjectName(QString("Label2_%1").arg(i));
    Label2[size_t(i)]->setWordWrap(true);
  }
  // Load: the notes under the checks from the cycle days of the settings.
  const auto notizen = logiktestbeschriftungen(einstellungszahl[ez::TageBelegungFerkelung],
                                                einstellungszahl[ez::TageBelegungTraechtigkeit],
                                                einstellungszahl[ez::TageFerkelungAbsetzung]);
  // Note i goes under check i, one label index higher, because label 0 is the general note placed
  // outside the group box.
  for (int i = 0; i < 3; ++i) {
    Label2[size_t(i + 1)]->setText(notizen[size_t(i)]);
    ul->addWidget(kon[size_t(i)]);
    ul->addWidget(Label2[size_t(i + 1)]);
  }
  Label2[0]->setText(
      "Hinweis: Die Ferkelungen werden nicht geprüft, weil alle anderen Bewegungen ab den Ferkelungsterminen "
      "geprüft werden. Alle Termine werden nur für abgeschlossene Ferkelungen geprüft. Ferkelungen, bei denen alle "
      "Ferkel tot geboren wurden, werden auch nicht berücksichtigt, weil hier von einer Fehlgeburt ausgeht, was die "
      "gesamte Zyklusreihe durcheinander bringt. ");
  // By default service and weaning are tested, but not the pregnancy check.
  kon[0]->setChecked(true);
  kon[2]->setChecked(true);

  auto* tol = new QGroupBox("Toleranzzeit + - bezogen auf die Terminvorgabe", this);
  tol->setObjectName("Frame2_1");
  auto* tl = new QHBoxLayout(tol);
  for (int i = 0; i < 4; ++i) {
    // Tolerances of 7, 14, 21 and 28 days; the second, 14 days, starts checked.
    optiwoche[size_t(i)] = new QRadioButton(QString("%1 Tage").arg(7 * (i + 1)), tol);
    optiwoche[size_t(i)]->setObjectName(QString("optiwoche%1").arg(i));
    tl->addWidget(optiwoche[size_t(i)]);
  }
  optiwoche[1]->setChecked(true);

  ok = knopf(this, "&Logikprüfung starten", "ok");
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  auto* lage = new QVBoxLayout(this);
  lage->addWidget(umfang);
  lage->addWidget(Label2[0]);
  lage->addWidget(kon[3]);
  lage->addWidget(tol);
  lage->addLayout(knopfzeile(ok, this));
}

int EB_Logiktest::toleranz() const {
  for (int i = 0; i < 4; ++i)
    if (optiwoche[size_t(i)]->isChecked()) return 7 * (i + 1);
  // With no button checked, the 14 days of the preselected button apply.
  return 14;
}

void EB_Logiktest::ok_Click() {
  // Choosing none of the three means all three: the checks are ticked, visibly, before the options
  // are read from them.
  if (!kon[0]->isChecked() && !kon[1]->isChecked() && !kon[2]->isChecked())
    for (int i = 0; i < 3; ++i) kon[size_t(i)]->setChecked(true);
  Logiktestoptionen o;
  o.belegung = kon[0]->isChecked();
  o.traechtigkeit = kon[1]->isChecked();
  o.absetzung = kon[2]->isChecked();
  o.nurLetzte = kon[3]->isChecked();
  o.toleranz = toleranz();
  o.tagesdatum = tagesdatum;
  o.tageBisFerkelung = einstellungszahl[ez::TageBelegungFerkelung];
  o.tageBisTraechtigkeit = einstellungszahl[ez::TageBelegungTraechtigkeit];
  o.tageBisAbsetzung = einstellungszahl[ez::TageFerkelungAbsetzung];
  Liste ergebnis;
  // The list is passed on only when berichtausfuehren reports success.
  if (berichtausfuehren([&](const Fortschritt& f) { ergebnis = logiktest(formdatenbank, o, f); }))
    listeUebergeben(ergebnis);
}

// ================================================================ EB_Wartezeiten

EB_Wartezeiten::EB_Wartezeiten(QWidget* eltern)
    : Berichtsfenster("EB_Wartezeiten", "Wartezeiten (Fleischverkaufssperre) aufgrund von Medizingaben", eltern) {
  Label1 = new QLabel(
      "Alle Tiere, die aufgrund von Medizingaben/Behandlungen eine Schlachtsperre bzw. Fleischverkaufssperre haben",
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  gridli = new Gitter(this);
  gridli->setObjectName("gridli");
  ok = knopf(this, "&Listen", "ok");
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);
  auto* lage = new QVBoxLayout(this);
  lage->addWidget(Label1);
  lage->addWidget(gridli, 1);
  lage->addLayout(knopfzeile(ok, this));
  resize(700, 480);

  // Load: the list, from the day the program started.
  Liste liste;
  // Computed once for tagesdatum; ok_Click later passes the grid's rows without running a new
  // query.
  berichtausfuehren([&](const Fortschritt&) { liste = wartezeiten(formdatenbank, tagesdatum); });
  gridli->liste(liste);
}

void EB_Wartezeiten::aktivieren() {
  Berichtsfenster::aktivieren();
  // The empty-list message is built for the same day the list was read with.
  if (schliesst_ || gridli->zeilenanzahl() > 0) return;
  schliesst_ = true;
  dialoge().meldung(wartezeitenleertext(tagesdatum), Symbol::Information);
  schliessenvormerken(this);
}

void EB_Wartezeiten::ok_Click() { listeUebergeben(gridli->liste()); }

}  // namespace ebrix
