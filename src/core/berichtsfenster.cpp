/*
 * Base dialog for report windows. Its constructor adds the help and close buttons and a hidden
 * meter. Subclasses add the animal choice group, marked lists, date boxes and their main button.
 * On the first show the tab order is set once, and on every show aktivieren updates the
 * current-animal option. A run goes through berichtausfuehren, which shows hourglass and meter and
 * reports database errors. The result then goes to listeUebergeben or textUebergeben, which call
 * aktivieren again. Closing saves the options and the chosen animal set into the settings.
 */
#include "core/berichtsfenster.h"

#include <algorithm>
#include <optional>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/einstellungen.h"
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
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

namespace {

// The label is put back whenever a choice other than the current animal is checked.
const QString kAktuellesSchwein = QStringLiteral("Aktuelles Schwein");

// Hourglass and meter while a report runs; both back as before on every way out.
class Berichtslauf {
 public:
  // A range of 0..0 shows the meter as busy until the first progress call.
  explicit Berichtslauf(QProgressBar* meter) : meter_(meter) {
    meter_->setRange(0, 0);
    meter_->setValue(0);
    meter_->show();
  }
  // Returns the meter to the idle state the window's constructor gives it.
  ~Berichtslauf() {
    meter_->setRange(0, 1);
    meter_->setValue(0);
    meter_->hide();
  }
  Berichtslauf(const Berichtslauf&) = delete;
  Berichtslauf& operator=(const Berichtslauf&) = delete;

 private:
  Sanduhr uhr_;
  QProgressBar* meter_;
};

}  // namespace

Berichtsfenster::Berichtsfenster(const QString& formname, const QString& titel, QWidget* eltern)
    : QDialog(eltern), formdatenbank(datenbank()) {
  setObjectName(formname);
  setWindowTitle(titel);
  hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  hilfe->setObjectName(QStringLiteral("hilfe"));
  hilfe->setAutoDefault(false);
  hilfeknopf(hilfe, formname);
  beenden = new QPushButton(QStringLiteral("&Schließen"), this);
  beenden->setObjectName(QStringLiteral("beenden"));
  beenden->setAutoDefault(false);
  connect(beenden, &QPushButton::clicked, this, [this] { beenden_Click(); });
  // The shared key setup uses beenden as the button Esc acts on.
  formulartasten(this, beenden);  // Enter presses a focused button, Esc closes as Schließen does
  meter = new QProgressBar(this);
  meter->setObjectName(QStringLiteral("meter"));
  meter->setRange(0, 1);
  meter->setValue(0);
  meter->setTextVisible(false);
  meter->hide();
}

Berichtsfenster::~Berichtsfenster() = default;

void Berichtsfenster::showEvent(QShowEvent* ereignis) {
  // The order is set on the first show only, after the subclass has added all its controls.
  // aktivieren still runs on every show.
  if (!geordnet_) {
    geordnet_ = true;
    tastaturordnen();
  }
  QDialog::showEvent(ereignis);
  aktivieren();
}

namespace {

// A control a person types or chooses in; buttons and the tab bar of a tab widget are none.
bool isteingabe(const QWidget* w) {
  return !qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolButton*>(w) &&
         !qobject_cast<const QTabBar*>(w) && !qobject_cast<const QTabWidget*>(w);
}

// Of a group of option buttons the focus goes to the chosen one, as Tab takes it there.
QWidget* gewaehlteoption(QWidget* w) {
  auto* option = qobject_cast<QRadioButton*>(w);
  // Only an unchecked option in an auto-exclusive group redirects. Its checked, visible, enabled
  // sibling under the same parent gets the focus instead.
  if (!option || option->isChecked() || !option->autoExclusive() || !option->parentWidget()) return w;
  for (QRadioButton* r : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
    if (r->isChecked() && r->autoExclusive() && r->isVisibleTo(w->window()) && r->isEnabled()) return r;
  return w;
}

}  // namespace

void Berichtsfenster::tastaturordnen() {
  QList<QWidget*> kette;
  // The chain is copied first, because setTabOrder below changes it.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) kette << w;
  QList<QPushButton*> knoepfe;
  for (QWidget* w : kette) {
    auto* k = qobject_cast<QPushButton*>(w);
    if (!k || k->window() != this) continue;
    // No button is drawn as, or acts as, the default: Enter in a box is the frame's business.
    k->setAutoDefault(false);
    k->setDefault(false);
    // Buttons registered through knoepfehinter keep their place after their input and are not
    // moved to the end.
    const bool beimFeld = std::any_of(hinterfeldern_.cbegin(), hinterfeldern_.cend(),
                                      [k](const auto& p) { return p.second.contains(k); });
    if (k != hilfe && k != beenden && !beimFeld) knoepfe << k;
  }
  // Help and Close always end the ring, in that order.
  knoepfe << hilfe << beenden;
  // The chain is a ring that starts after the window. The order is set only between widgets that
  // take the focus, so the window takes it for the moment: else the first button, already "after"
  // the last control round the ring, would stay first.
  const Qt::FocusPolicy eigene = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  // Buttons that work on an input (Alle, Keine beside a list) follow it, in reading order.
  for (const auto& [feld, folge] : hinterfeldern_) {
    // Field, then its buttons in list order, such as list → Alle → Keine.
    QWidget* vorher = feld;
    for (QPushButton* k : folge) {
      QWidget::setTabOrder(vorher, k);
      vorher = k;
    }
  }
  QWidget* letzter = previousInFocusChain();
  while (letzter != this && letzter->focusPolicy() == Qt::NoFocus) letzter = letzter->previousInFocusChain();
  for (QPushButton* k : knoepfe) {
    // A button that already is the last one would be set after itself.
    if (k == letzter) continue;
    QWidget::setTabOrder(letzter, k);
    letzter = k;
  }
  setFocusPolicy(eigene);
  // The first visible, enabled input that Tab reaches gets the focus. For an unchecked option, its
  // checked sibling gets it instead.
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(this) || !w->isEnabled() || !isteingabe(w)) continue;
    gewaehlteoption(w)->setFocus(Qt::TabFocusReason);
    break;
  }
}

void Berichtsfenster::knoepfehinter(QWidget* feld, const QList<QPushButton*>& knoepfe) {
  // The order is taken from this at the first show, so it must be registered before then.
  hinterfeldern_.append({feld, knoepfe});
}

void Berichtsfenster::keyPressEvent(QKeyEvent* ereignis) {
  const bool enter = ereignis->key() == Qt::Key_Return || ereignis->key() == Qt::Key_Enter;
  // Enter with any modifier but the keypad's, such as Shift+Enter, goes to QDialog unchanged.
  if (!enter || (ereignis->modifiers() & ~Qt::KeypadModifier)) {
    QDialog::keyPressEvent(ereignis);
    return;
  }
  // Here only from a box that left Enter alone; a focused button took it on the way.
  if (hauptknopf_ && hauptknopf_->isEnabled() && hauptknopf_->isVisible()) hauptknopf_->click();
  // The event is accepted even without a main button, so QDialog's own Enter handling never runs.
  ereignis->accept();
}

void Berichtsfenster::aktivieren() {
  Sanduhr::allebeenden();  // back from a window opened from here: whatever ran before it is over
  // Windows without the animal group stop here.
  if (!optitieraus[0]) return;
  Gitter* liste = datali();
  const int zeile = liste ? liste->aktuellezeile() : 0;
  if (zeile != 0) {
    optitieraus[AktuellesTier]->setEnabled(true);
  } else {
    // With no current row, a checked current-animal choice falls back to all animals before it is
    // disabled.
    if (optitieraus[AktuellesTier]->isChecked()) optitieraus[AlleTiere]->setChecked(true);
    optitieraus[AktuellesTier]->setEnabled(false);
  }
  tierauswahlzeigen();
}

void Berichtsfenster::beenden_Click() {
  optionenspeichern();
  const int auswahl = tierauswahl();
  // -1 means no option is checked, and the stored value is then kept.
  if (auswahl >= 0) einstellungszahl[ez::Tierauswahl] = auswahl;
  accept();
}

// ---------------------------------------------------------------- animal set

QGroupBox* Berichtsfenster::tierauswahlanlegen(const QString& alleText, bool saechlich, const QString& rahmentitel) {
  tierauswahlrahmen = new QGroupBox(rahmentitel, this);
  tierauswahlrahmen->setObjectName(QStringLiteral("tierauswahl"));
  auto* lage = new QVBoxLayout(tierauswahlrahmen);
  const QStringList titel = {alleText,
                             QStringLiteral("Selektierte Schweine"),
                             QStringLiteral("Alle Sauen"),
                             QStringLiteral("Alle Eber"),
                             QStringLiteral("Alle Masttiere"),
                             kAktuellesSchwein};
  for (int i = 0; i < tierauswahlanzahl; ++i) {
    // The index is the Tierauswahl value, so the order of titel must match the enum.
    optitieraus[size_t(i)] = new QRadioButton(titel[i], tierauswahlrahmen);
    optitieraus[size_t(i)]->setObjectName(QStringLiteral("optitieraus%1").arg(i));
    lage->addWidget(optitieraus[size_t(i)]);
    connect(optitieraus[size_t(i)], &QRadioButton::clicked, this, [this, i] { optitieraus_Click(i); });
  }
  auto* schritte = new QHBoxLayout;
  const QStringList knoepfe = saechlich ? QStringList{QStringLiteral("&Vorheriges"), QStringLiteral("&Nächstes")}
                                        : QStringList{QStringLiteral("&Vorheriger"), QStringLiteral("&Nächster")};
  for (int i = 0; i < 2; ++i) {
    naechster[size_t(i)] = new QPushButton(knoepfe[i], tierauswahlrahmen);
    naechster[size_t(i)]->setObjectName(QStringLiteral("naechster%1").arg(i));
    naechster[size_t(i)]->setAutoDefault(false);
    // Hidden until the current-animal choice is checked (tierauswahlzeigen).
    naechster[size_t(i)]->hide();
    schritte->addWidget(naechster[size_t(i)]);
    connect(naechster[size_t(i)], &QPushButton::clicked, this, [this, i] { naechster_Click(i); });
  }
  lage->addLayout(schritte);
  // A stored value outside 0..5 falls back to AlleTiere.
  const int gespeichert = einstellungsauswahl(einstellungszahl[ez::Tierauswahl], tierauswahlanzahl, AlleTiere);
  optitieraus[size_t(gespeichert)]->setChecked(true);
  return tierauswahlrahmen;
}

int Berichtsfenster::tierauswahl() const {
  for (int i = 0; i < tierauswahlanzahl; ++i)
    if (optitieraus[size_t(i)] && optitieraus[size_t(i)]->isChecked()) return i;
  // -1 when the group was never built or nothing is checked.
  return -1;
}

void Berichtsfenster::optitieraus_Click(int) { tierauswahlzeigen(); }

void Berichtsfenster::tierauswahlzeigen() {
  if (!optitieraus[0]) return;
  QRadioButton* aktuelles = optitieraus[AktuellesTier];
  if (aktuelles->isChecked()) {
    Gitter* liste = datali();
    const int z = liste ? liste->aktuellezeile() : 0;
    // With a current row, the label shows its Art, Nummer and Stallnr, such as "Sau, 123, 4".
    // Without one, it keeps its last text.
    if (liste && z > 0)
      aktuelles->setText(QStringList{liste->zellentext(z, QStringLiteral("Art")),
                                     liste->zellentext(z, QStringLiteral("Nummer")),
                                     liste->zellentext(z, QStringLiteral("Stallnr"))}
                             .join(QStringLiteral(", ")));
    for (QPushButton* k : naechster)
      if (k->isHidden()) k->show();
  } else {
    aktuelles->setText(kAktuellesSchwein);
    for (QPushButton* k : naechster)
      if (!k->isHidden()) k->hide();
  }
}

void Berichtsfenster::naechster_Click(int index) {
  Gitter* liste = datali();
  if (liste && liste->zeilenanzahl() > 0) listezeilewechseln(index);
  // Refreshes the enabling and the label for the row now current.
  aktivieren();
}

std::optional<qint64> Berichtsfenster::aktuellestier() {
  Gitter* liste = datali();
  const int z = liste ? liste->aktuellezeile() : 0;
  // No list or no current row gives none, and an unusable ID cell gives none through tierid.
  if (z <= 0) return std::nullopt;
  return tierid(liste->zellentext(z, QStringLiteral("ID")));
}

// ---------------------------------------------------------------- marked lists

QStringList Berichtsfenster::listemarkiert(const QListWidget* liste) {
  QStringList markiert;
  for (int i = 0; i < liste->count(); ++i)
    if (liste->item(i)->checkState() == Qt::Checked) markiert << liste->item(i)->text();
  return markiert;
}

QString Berichtsfenster::listemarkierttext(const QListWidget* liste) { return markiertetext(listemarkiert(liste)); }

void Berichtsfenster::listemarkieren(QListWidget* liste, const QString& text) {
  // Reads back what listemarkierttext wrote; items not in the text are unchecked.
  for (int i = 0; i < liste->count(); ++i)
    liste->item(i)->setCheckState(istmarkiert(text, liste->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

void Berichtsfenster::allemarkieren(QListWidget* liste, bool an) {
  for (int i = 0; i < liste->count(); ++i) liste->item(i)->setCheckState(an ? Qt::Checked : Qt::Unchecked);
}

// ---------------------------------------------------------------- date boxes

Datumsfeld* Berichtsfenster::datumsfeldanlegen(QLineEdit* tdat, QAbstractButton* calender,
                                                std::function<void()> beimVerlassen) {
  // One calendar is shared by all date boxes of the window and is created on the first call.
  if (!calend) {
    calend = new QCalendarWidget(this);
    calend->setObjectName(QStringLiteral("calend"));
    calend->hide();
  }
  Datumsfeld* feld = datumsfeld(tdat, std::move(beimVerlassen));
  // Without a calendar button, the box gets no calendar.
  if (calender) kalenderwahl(calend, calender, tdat);
  return feld;
}

// ---------------------------------------------------------------- checks, run, hand-off

bool Berichtsfenster::befundemelden(const QString& lead, const QStringList& befunde, int umbrueche) {
  // No findings returns false and shows nothing; true tells the caller to stop.
  if (befunde.isEmpty()) return false;
  dialoge().meldung(befundetext(lead, befunde, umbrueche), Symbol::Information);
  return true;
}

bool Berichtsfenster::berichtausfuehren(const std::function<void(const Fortschritt&)>& arbeit) {
  // The error is reported only after lauf is gone, so hourglass and meter are restored before the
  // message. Other exceptions pass through, and lauf still restores both on the way out.
  std::optional<DatenbankFehler> fehler;
  {
    Berichtslauf lauf(meter);
    const Fortschritt fortschritt = [this](int wert, int maximum) {
      // The range is reset only when the maximum changes.
      if (meter->maximum() != maximum) meter->setRange(0, maximum);
      meter->setValue(wert);
    };
    try {
      arbeit(fortschritt);
      return true;
    } catch (const DatenbankFehler& e) {
      fehler = e;
    }
  }
  datenbankfehlermelden(formdatenbank, *fehler, Symbol::Information);
  return false;
}

bool Berichtsfenster::listeUebergeben(const Liste& liste, const QString& leertext) {
  if (liste.zeilenanzahl() == 0) {
    Sanduhr::allebeenden();  // the caller's hourglass, before the message
    dialoge().meldung(leertext, Symbol::Information);
    return false;
  }
  // A long list takes a while to write: the meter counts its rows.
  meter->setRange(0, 0);
  meter->show();
  const bool ok = zwischenlisteSchreiben(liste, [this](int zeile, int zeilen) {
    if (meter->maximum() != zeilen) meter->setRange(0, zeilen);
    meter->setValue(zeile);
  });
  // The meter is reset whether or not writing worked, and the list is shown only when it did.
  meter->hide();
  meter->setRange(0, 1);
  if (ok) zwischenlisteAnzeigen(this);
  aktivieren();
  return ok;
}

bool Berichtsfenster::textUebergeben(const QStringList& zeilen) {
  const bool ok = textausgabeUebergeben(zeilen, this);
  aktivieren();
  return ok;
}

// ---------------------------------------------------------------- shared builders

QPushButton* Berichtsfenster::knopf(QWidget* eltern, const QString& text, const QString& name) {
  auto* k = new QPushButton(text, eltern);
  k->setObjectName(name);
  k->setAutoDefault(false);
  return k;
}

QLineEdit* Berichtsfenster::datumsbox(QWidget* eltern, const QString& name) {
  auto* t = new QLineEdit(eltern);
  t->setObjectName(name);
  t->setMaxLength(10);
  // Width measured on an eleven-character sample plus 12 px, for at most 10 characters.
  t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
  return t;
}

QToolButton* Berichtsfenster::kalenderknopf(QWidget* eltern, const QString& name) {
  auto* k = new QToolButton(eltern);
  k->setObjectName(name);
  k->setText(QStringLiteral("..."));
  return k;
}

QListWidget* Berichtsfenster::markierliste(QWidget* eltern, const QStringList& eintraege, const QString& name) {
  auto* l = new QListWidget(eltern);
  l->setObjectName(name);
  for (const QString& e : eintraege) {
    auto* i = new QListWidgetItem(e, l);
    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
    i->setCheckState(Qt::Unchecked);
  }
  // Wide enough for the longest entry with its check box, so no name is cut.
  l->setMinimumWidth(l->sizeHintForColumn(0) + 2 * l->frameWidth() + l->verticalScrollBar()->sizeHint().width() + 4);
  return l;
}

QGroupBox* Berichtsfenster::tierfelderanlegen(std::array<QCheckBox*, 4>& kontier) {
  auto* rahmen = new QGroupBox(QStringLiteral("Zu listende Datenfelder (Schweine)"), this);
  auto* lage = new QVBoxLayout(rahmen);
  const QStringList titel{"Art", "Nummer", "Gruppe", "Stallnummer"};
  for (int k = 0; k < 4; ++k) {
    // Indexes 0 to 3 are Art, Nummer, Gruppe and Stallnummer, in that order.
    kontier[k] = new QCheckBox(titel[k], rahmen);
    kontier[k]->setObjectName(QStringLiteral("kontier%1").arg(k));
    lage->addWidget(kontier[k]);
  }
  return rahmen;
}

}  // namespace ebrix
