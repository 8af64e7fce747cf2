/*
 * Builds the group evaluations window: four frames of evaluation buttons on the left and a
 * read-only grid on the right that shows the latest result. Each button is connected by its index
 * to a click handler. The handler reads the matching combo box at click time, wraps the evaluation
 * in a lambda and passes it, with the pressed button, to auswerten. auswerten runs the lambda
 * through berichtausfuehren, titles the grid after the button and replaces the grid's rows.
 * mitbuchstaben gives the generated captions their keyboard letters, and ok_Click hands whatever
 * the grid holds to the list window.
 */
#include "reports/eb_gruppierungen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHash>
#include <QSet>
#include <functional>

#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

namespace {

// Creates a non-editable combo box with the first entry selected, so currentIndex is 0 rather than
// -1 whenever the entry list is not empty; the click handlers pass that index straight to the
// evaluations.
QComboBox* auswahlliste(QWidget* eltern, const QStringList& eintraege, const QString& name) {
  auto* k = new QComboBox(eltern);
  k->setObjectName(name);
  k->setEditable(false);  // a drop-down list: only its items can be chosen
  k->addItems(eintraege);
  k->setCurrentIndex(0);
  return k;
}

// The letters of the window's own buttons (Listen, Hilfe, Schließen, the box assignment), which no
// frame may use.
const QString kFensterbuchstaben = QStringLiteral("lhsz");

// Underlines one letter in each caption of a frame, a different one wherever the captions' letters
// allow it (each caption in turn takes a free letter or one it can free), never a letter of the
// window's own buttons. The evaluation buttons outnumber the keys, so each frame has letters of its
// own; a caption left without one shares its first letter, and Alt+letter steps through the buttons.
QStringList mitbuchstaben(const QStringList& texte) {
  // Digits, spaces, punctuation and the window's own keys can never carry the ampersand.
  auto frei = [](QChar c) { return c.isLetter() && !kFensterbuchstaben.contains(c); };
  QHash<QChar, int> vergeben;  // letter -> caption
  // Augmenting-path search of a matching between captions and letters. Caption i tries each usable
  // letter it has not tried in this search: it takes a free letter, and a taken letter only if the
  // letter's owner can move to another one. Example with "Alter" then "Art": "Alter" takes a.
  // "Art" tries a, which sends "Alter" on past the excluded l to t, so "Art" gets a.
  std::function<bool(int, QSet<QChar>&)> suchen = [&](int i, QSet<QChar>& gesehen) {
    for (const QChar z : texte[i]) {
      const QChar c = z.toLower();
      // The shared gesehen set stops one search from trying a letter twice, which bounds the
      // recursion and keeps two captions from handing a letter back and forth.
      if (!frei(c) || gesehen.contains(c)) continue;
      gesehen.insert(c);
      if (!vergeben.contains(c) || suchen(vergeben.value(c), gesehen)) {
        vergeben[c] = i;
        return true;
      }
    }
    return false;
  };
  // Every caption gets one fresh search. A failed search changes nothing, because letters are only
  // assigned on the way back from a successful path.
  for (int i = 0; i < texte.size(); ++i) {
    QSet<QChar> gesehen;
    suchen(i, gesehen);
  }
  QStringList r;
  for (int i = 0; i < texte.size(); ++i) {
    // stelle first takes the caption's first usable letter as the fallback and moves to the first
    // occurrence of the letter won by this caption, if there is one.
    int stelle = -1;
    for (int k = 0; k < texte[i].size(); ++k) {
      const QChar c = texte[i][k].toLower();
      if (!frei(c)) continue;
      if (stelle < 0) stelle = k;
      if (vergeben.value(c, -1) == i) {
        stelle = k;
        break;
      }
    }
    // A caption with no usable letter at all is kept without an ampersand.
    r << (stelle < 0 ? texte[i] : texte[i].left(stelle) + QLatin1Char('&') + texte[i].mid(stelle));
  }
  return r;
}

}  // namespace

EB_Gruppierungen::EB_Gruppierungen(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Gruppierungen"), QStringLiteral("Gruppierungen"), eltern) {
  auto* rahmen0 = new QGroupBox(QStringLiteral("Tierbezogene Gruppierungen (aktueller Bestand)"), this);
  rahmen0->setObjectName(QStringLiteral("Frame20"));
  auto* l0 = new QGridLayout(rahmen0);
  const QStringList gruppentexte = mitbuchstaben(bestandsgruppenfelder());
  // Each generated caption list must have at least as many entries as its button array, since
  // captions are indexed by button. The captured i ties button i to evaluation i.
  for (int i = 0; i < int(gruppeok.size()); ++i) {
    gruppeok[i] = knopf(rahmen0, gruppentexte[i], QStringLiteral("gruppeok%1").arg(i));
    l0->addWidget(gruppeok[i], i / 5, i % 5);
    connect(gruppeok[i], &QPushButton::clicked, this, [this, i] { gruppeok_Click(i); });
  }

  auto* rahmen1 = new QGroupBox(QStringLiteral("Kosten je Kostenart und Tier (aktueller Bestand)"), this);
  rahmen1->setObjectName(QStringLiteral("Frame21"));
  auto* l1 = new QGridLayout(rahmen1);
  const QStringList kostentexte = mitbuchstaben(kostentabellen());
  kom[0] = auswahlliste(rahmen1, gruppierfelder(), QStringLiteral("kom0"));
  l1->addWidget(new QLabel(QStringLiteral("Gruppiert nach:"), rahmen1), 0, 0);
  l1->addWidget(kom[0], 0, 1, 1, 2);
  for (int i = 0; i < int(gruppekostenjetier.size()); ++i) {
    gruppekostenjetier[i] = knopf(rahmen1, kostentexte[i], QStringLiteral("gruppekostenjetier%1").arg(i));
    l1->addWidget(gruppekostenjetier[i], 1 + i / 3, i % 3);
    connect(gruppekostenjetier[i], &QPushButton::clicked, this, [this, i] { gruppekostenjetier_Click(i); });
  }

  auto* rahmen2 = new QGroupBox(QStringLiteral("Pivot Auswertungen"), this);
  rahmen2->setObjectName(QStringLiteral("Frame22"));
  auto* l2 = new QGridLayout(rahmen2);
  kom[1] = auswahlliste(rahmen2, altersfelder(), QStringLiteral("kom1"));
  l2->addWidget(new QLabel(QStringLiteral("Pivot nach:"), rahmen2), 0, 0);
  l2->addWidget(kom[1], 0, 1);
  // These three captions keep their own fixed letters and do not go through mitbuchstaben.
  const QStringList sonstige{"Bestandsalter nach &Jahren", "Bestandsalter nach &Monaten",
                             "Stall/Box-&Zuordnung der Ferkel in Tagen"};
  for (int i = 0; i < 3; ++i) {
    // All three are created with the window as parent. Only the first two are moved into the pivot
    // frame; the third stays outside the frames and sits below them in the left column.
    sonstigeok[i] = knopf(this, sonstige[i], QStringLiteral("sonstigeok%1").arg(i));
    connect(sonstigeok[i], &QPushButton::clicked, this, [this, i] { sonstigeok_Click(i); });
  }
  sonstigeok[0]->setParent(rahmen2);
  sonstigeok[1]->setParent(rahmen2);
  l2->addWidget(sonstigeok[0], 1, 0);
  l2->addWidget(sonstigeok[1], 1, 1);

  auto* rahmen3 = new QGroupBox(QStringLiteral("Sonstige Auswertungen"), this);
  rahmen3->setObjectName(QStringLiteral("Frame23"));
  auto* l3 = new QGridLayout(rahmen3);
  const QStringList kreuztexte = mitbuchstaben(kreuzauswertungstitel());
  kom[2] = auswahlliste(rahmen3, gruppierfelder(), QStringLiteral("kom2"));
  l3->addWidget(new QLabel(QStringLiteral("Gruppiert nach:"), rahmen3), 0, 0);
  l3->addWidget(kom[2], 0, 1, 1, 2);
  for (int i = 0; i < kKreuzauswertungen; ++i) {
    auswertungok[i] = knopf(rahmen3, kreuztexte[i], QStringLiteral("auswertungok%1").arg(i));
    l3->addWidget(auswertungok[i], 1 + i / 3, i % 3);
    connect(auswertungok[i], &QPushButton::clicked, this, [this, i] { auswertungok_Click(i); });
  }

  Label1 = new QLabel(QStringLiteral("Ergebnis"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  datali = new Gitter(this);
  datali->setObjectName(QStringLiteral("datali"));
  datali->allowmultiselect(true);
  datali->autosort(true);
  datali->showgrid(true);
  datali->allowedit(false);
  datali->allowdelete(false);
  datali->setMinimumWidth(420);  // the right half of the window
  ok = knopf(this, QStringLiteral("&Listen"), QStringLiteral("ok"));
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  // This window shows no progress bar: the meter is hidden and added to no layout.
  meter->hide();

  auto* links = new QVBoxLayout;
  links->addWidget(rahmen0);
  links->addWidget(rahmen1);
  links->addWidget(rahmen2);
  links->addWidget(rahmen3);
  links->addWidget(sonstigeok[2]);
  links->addStretch();
  auto* rechts = new QVBoxLayout;
  rechts->addWidget(Label1);
  rechts->addWidget(datali, 1);
  auto* oben = new QHBoxLayout;
  oben->addLayout(links);
  oben->addLayout(rechts, 1);
  auto* fuss = new QHBoxLayout;
  fuss->addStretch(1);
  fuss->addWidget(ok);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  auto* lage = new QVBoxLayout(this);
  lage->addLayout(oben, 1);
  lage->addLayout(fuss);
}

// e stays default-constructed unless the lambda runs. The progress argument is ignored, and the
// hinweis message appears only after the grid has been filled.
void EB_Gruppierungen::auswerten(QPushButton* knopf, const std::function<Gruppenergebnis()>& auswertung) {
  Gruppenergebnis e;
  const bool gut = berichtausfuehren([&](const Fortschritt&) { e = auswertung(); });
  // The ampersands are removed from a copy, so the button keeps its letter. For example,
  // "Bestandsalter nach &Jahren" gives the title "Ergebnis (Bestandsalter nach Jahren)".
  Label1->setText(QStringLiteral("Ergebnis (") + QString(knopf->text()).remove(QLatin1Char('&')) + QLatin1Char(')'));
  // A new evaluation replaces the last one, also when it failed.
  datali->liste(gut ? e.liste : Liste{});
  if (gut && !e.hinweis.isEmpty()) dialoge().meldung(e.hinweis);
}

void EB_Gruppierungen::gruppeok_Click(int index) {
  auswerten(gruppeok[index], [this, index] { return bestandsgruppe(formdatenbank, index); });
}

void EB_Gruppierungen::gruppekostenjetier_Click(int index) {
  // The grouping index is captured by value at click time, so the evaluation uses the combo box as
  // it stood when the button was pressed.
  const int g = kom[0]->currentIndex();
  auswerten(gruppekostenjetier[index], [this, index, g] { return kostenjetier(formdatenbank, index, g); });
}

void EB_Gruppierungen::sonstigeok_Click(int index) {
  const int p = kom[1]->currentIndex();
  auswerten(sonstigeok[index], [this, index, p] {
    // Index 2 counts box days and ignores the pivot choice. Indices 0 and 1 count the stock age,
    // with index == 1 selecting months.
    return index == 2 ? boxtage(formdatenbank, heute) : bestandsalter(formdatenbank, index == 1, p, heute);
  });
}

void EB_Gruppierungen::auswertungok_Click(int index) {
  const int g = kom[2]->currentIndex();
  auswerten(auswertungok[index], [this, index, g] { return kreuzauswertung(formdatenbank, index, g); });
}

// The grid's current rows are handed on: the last evaluation's rows, or none after a failed one.
void EB_Gruppierungen::ok_Click() { listeUebergeben(datali->liste()); }

}  // namespace ebrix
