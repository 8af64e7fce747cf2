#include "core/feldhandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/zahlanzeige.h"

namespace ebrix {

namespace {

bool istEnter(const QKeyEvent* k) {
  return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

void tabSenden(QWidget* feld) {
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  QCoreApplication::sendEvent(feld, &tab);
}

// Lets the control handle the event first, so our rule sees its result.
void zuerstSelbst(QObject* feld, QEvent* ereignis) { feld->event(ereignis); }

// A focus change inside the window; not a popup opening or the window losing activation.
bool echterFokuswechsel(const QFocusEvent* f) {
  return f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason;
}

QString zahlOhneBlanks(double wert) { return QString::number(static_cast<qint64>(std::llround(wert))); }

const char* kalenderEigenschaft = "ebrix_kalender";

class Enterfilter : public QObject {
 public:
  explicit Enterfilter(QWidget* feld) : QObject(feld) { feld->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::KeyPress && istEnter(static_cast<QKeyEvent*>(ereignis))) {
      tabSenden(static_cast<QWidget*>(objekt));
      return true;
    }
    return false;
  }
};

}  // namespace

void enteralstab(QWidget* feld) {
  if (feld) new Enterfilter(feld);
}

// ---------------------------------------------------------------------------------------------
namespace {

// Every handler alive, so that a change still open is told when the texts past the door are asked.
QSet<Eingabehandler*>& allehandler() {
  static QSet<Eingabehandler*> alle;
  return alle;
}

// The texts that came past a door, oldest first; bounded, the program never reads them.
QStringList& vorbeigeschrieben() {
  static QStringList liste;
  return liste;
}

Verlassenbeobachter& verlassenbeobachter() {
  static Verlassenbeobachter beobachter;
  return beobachter;
}

}  // namespace

Eingabehandler::Eingabehandler(QWidget* feld) : QObject(feld), feld_(feld) {
  allehandler().insert(this);
  feld->installEventFilter(this);
  if (auto* kom = qobject_cast<QComboBox*>(feld)) {
    connect(kom, &QComboBox::activated, this, [this] {
      alsGetipptMerken();
      offen_ = false;  // the farmer's pick
    });
    // A pick box's text, typed or picked, is its current text (editable ones echo their line).
    connect(kom, &QComboBox::currentTextChanged, this, [this] { textGeaendert(); });
  }
  zeileBeobachten();
}

Eingabehandler::~Eingabehandler() {
  allehandler().remove(this);
  // A pick box whose form closes before anyone asked: its note is kept all the same.
  if (offen_) vorbeiMerken();
}

QLineEdit* Eingabehandler::zeile() const {
  if (auto* kom = qobject_cast<QComboBox*>(feld_)) return kom->lineEdit();
  return qobject_cast<QLineEdit*>(feld_);
}

// textEdited comes only from the farmer's typing, pasting and deleting, never from setText, and
// just before the change signal of the same edit. A combo box made editable later gets its line
// then, so this runs again when the box gets the focus.
void Eingabehandler::zeileBeobachten() {
  QLineEdit* z = zeile();
  if (!z || z == beobachtet_) return;
  beobachtet_ = z;
  // Typed, but changed only if the text differs on leaving: typed back to what it was is no change.
  connect(z, &QLineEdit::textEdited, this, [this] {
    getippt_ = true;
    ebenGetippt_ = true;
  });
  if (z == feld_) connect(z, &QLineEdit::textChanged, this, [this] { textGeaendert(); });
}

void Eingabehandler::textGeaendert() {
  if (offen_) vorbeiMerken();
  if (tor_ > 0) return;
  if (ebenGetippt_) {
    ebenGetippt_ = false;
    return;
  }
  // A pick box's own pick changes its text before it says so: open until its pick signal.
  if (qobject_cast<QComboBox*>(feld_)) {
    offenMerken();
    return;
  }
  vorbeiMerken();
  // Nothing but a rule of the window sets a text past the door: in the box he is in, it counts as one.
  regelEnde();
}

QString Eingabehandler::vermerk() const {
  const QWidget* fenster = feld_->window();
  return (fenster ? fenster->objectName() : QString()) + u'/' + feld_->objectName() + QStringLiteral(": \"") +
         feldtext() + u'"';
}

void Eingabehandler::offenMerken() {
  // Taken now: when it is told, the box may be changed again or its form gone.
  if (!offen_) offenerVermerk_ = vermerk();
  offen_ = true;
}

void Eingabehandler::vorbeiMerken() {
  QStringList& liste = vorbeigeschrieben();
  if (liste.size() >= 100) liste.removeFirst();
  liste.append(offen_ ? offenerVermerk_ : vermerk());
  offen_ = false;
}

QString Eingabehandler::feldtext() const {
  if (auto* kom = qobject_cast<QComboBox*>(feld_)) return kom->currentText();
  if (auto* z = qobject_cast<QLineEdit*>(feld_)) return z->text();
  return {};
}

void Eingabehandler::feldtextSetzen(const QString& text) {
  Torwache tor(*this);
  if (auto* kom = qobject_cast<QComboBox*>(feld_)) {
    if (kom->isEditable())
      kom->setEditText(text);
    else
      kom->setCurrentIndex(kom->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
  } else if (QLineEdit* z = zeile()) {
    if (qobject_cast<const Zahlenfeld*>(this))
      zahlanzeigen(z, text);  // a long computed value is shown whole, as the families show it
    else if (z->text() != text)
      z->setText(text);
  }
}

void Eingabehandler::regelnNachVerlassen(const std::optional<QString>& anfang) {
  const bool vorbei = nurNachAenderung && anfang && *anfang == feldtext();
  // Back where it began: a key that went in and out again, or one the box dropped, typed nothing.
  if (anfang_ && anfang_->text == feldtext()) getippt_ = anfang_->getippt;
  const bool vorher = imVerlassen_;
  imVerlassen_ = true;
  const auto ende = qScopeGuard([this, vorher] { imVerlassen_ = vorher; });
  {
    Torwache tor(*this);
    familieVerlassen();
  }
  if (!vorbei && beimVerlassen) {
    beimVerlassen();
    if (const Verlassenbeobachter& b = verlassenbeobachter()) b(*this);
  }
}

void Eingabehandler::vervollstaendigen() {
  Torwache tor(*this);
  familieVerlassen();
}

void Eingabehandler::neuBetreten() {
  if (beimBetreten) beimBetreten();
  textBeimBetreten_ = feldtext();
}

void Eingabehandler::betreten() {
  neuBetreten();
  anfang_ = Anfang{feldtext(), getippt_};
}

void Eingabehandler::regelEnde() {
  // Its own leaving rule completes the box it leaves; a box without the focus keeps its references.
  if (imVerlassen_ || !textBeimBetreten_) return;
  getippt_ = false;
  neuBetreten();
  anfang_ = Anfang{feldtext(), false};
  // As on entering: typing replaces the text the rule wrote under the cursor.
  if (fokusregel != Fokusregel::Keine)
    if (QLineEdit* z = zeile()) z->selectAll();
}

void Eingabehandler::abschliessen() {
  const QString vorher = feldtext();
  // Changed by keys since its last step, or by its own arrows since it was entered.
  const bool geaendert = textBeimBetreten_ && (*textBeimBetreten_ != vorher || (anfang_ && anfang_->text != vorher));
  regelnNachVerlassen(textBeimBetreten_);
  if (!textBeimBetreten_) return;
  neuBetreten();
  // Its rules acted on the farmer's change: the way back to the text he entered it with is gone,
  // and what it holds now is where it begins (a value typed next is his, even the old one).
  if (geaendert) anfang_ = Anfang{feldtext(), getippt_};
  // A text the rules changed under the cursor is selected whole, as on entering: typing replaces it.
  if (feldtext() != vorher && fokusregel != Fokusregel::Keine)
    if (QLineEdit* z = zeile()) z->selectAll();
}

void Eingabehandler::umstellen(const QString& text, Herkunft herkunft) {
  const QString vorher = feldtext();
  if (herkunft == Herkunft::Taste) {
    QLineEdit* z = zeile();
    if (!z || text == vorher) return;
    {
      Torwache tor(*this);
      z->setText(text);
    }
    z->selectAll();  // the typed key replaces what the step wrote
    getippt_ = true;
    return;
  }
  if (herkunft == Herkunft::Regel) {
    if (text == vorher) return;
    feldtextSetzen(text);
    // Its own leaving rule completes the text it leaves (a count raised to its least): still his.
    if (feldtext() == vorher || imVerlassen_) return;
    // What it holds now is the rule's, no longer what the farmer typed.
    getippt_ = false;
    regelEnde();
    return;
  }
  if (text != vorher) {
    feldtextSetzen(text);
    getippt_ = true;
  }
  // A box being typed in began with its text on entering; any other with the text it held before.
  regelnNachVerlassen(textBeimBetreten_ ? textBeimBetreten_ : std::optional<QString>(vorher));
  if (!textBeimBetreten_) return;
  neuBetreten();
  // As a spin box steps: the text he stepped to is selected whole, so his next key replaces it.
  if (fokusregel != Fokusregel::Keine)
    if (QLineEdit* z = zeile()) z->selectAll();
}

bool Eingabehandler::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt != feld_) return false;
  switch (ereignis->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(ereignis);
      if (istEnter(k)) {
        beiEnter();
        tabSenden(feld_);
        return true;
      }
      // Shortcuts (copy, paste, undo) are commands, not typed characters.
      if (k->text().isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
      const int code = k->text().at(0).unicode();
      // Delete ("\x7f"), Esc, Tab and the other control characters are command keys, not typing;
      // Backspace alone is filtered like a character, as the families expect. Delete changes the
      // text as Backspace does: the family's rule after a key runs, and the key goes through.
      if (code == 127) {
        nachTaste();
        return false;
      }
      if (code < 32 && code != 8) return false;
      const bool durch = taste(code) != 0;
      nachTaste();
      return !durch;
    }
    case QEvent::FocusIn: {
      zuerstSelbst(objekt, ereignis);
      zeileBeobachten();
      // The focus back after a message box or another window is no new entering: what was typed
      // since the box was entered still counts, and the window's entering rule does not run again.
      const bool zurueck = !echterFokuswechsel(static_cast<QFocusEvent*>(ereignis)) && textBeimBetreten_;
      if (QLineEdit* z = zeile()) {
        if (fokusregel == Fokusregel::TrimmenMarkieren) {
          const QString getrimmt = z->text().trimmed();
          if (getrimmt != z->text()) {
            Torwache tor(*this);
            z->setText(getrimmt);
          }
        }
        if (fokusregel != Fokusregel::Keine) z->selectAll();
      }
      if (!zurueck) betreten();
      return true;
    }
    case QEvent::FocusOut: {
      // A box losing the focus because it is being destroyed (its own class part is gone
      // already) belongs to a form that is going: no rule runs on it.
      if (objekt->metaObject() == &QWidget::staticMetaObject) return false;
      zuerstSelbst(objekt, ereignis);
      if (echterFokuswechsel(static_cast<QFocusEvent*>(ereignis))) {
        regelnNachVerlassen(textBeimBetreten_);
        textBeimBetreten_.reset();
        anfang_.reset();
      }
      return true;
    }
    default:
      return false;
  }
}

void feldhandlerloesen(QWidget* fenster) {
  if (!fenster) return;
  for (Eingabehandler* h : fenster->findChildren<Eingabehandler*>()) {
    if (h->feld()) h->feld()->removeEventFilter(h);
    h->beimBetreten = nullptr;
    h->beimVerlassen = nullptr;
  }
}

void eingabevergessen(QWidget* formular) {
  if (!formular) return;
  for (Eingabehandler* h : formular->findChildren<Eingabehandler*>()) {
    h->getippt_ = false;
    // Nothing of the record before: what the window remembers on entering is the box as filled, and
    // the box with the focus counts as entered with it.
    if (h->textBeimBetreten_)
      h->betreten();
    else if (h->beimBetreten)
      h->beimBetreten();
  }
}

void regelgeschrieben(QWidget* feld) {
  if (auto* h = feldhandler<Eingabehandler>(feld)) h->getippt_ = false;
}

namespace {

// Through the box's handler; a box of no family gets the text directly.
void zeileschreiben(QLineEdit* feld, const QString& text, Eingabehandler::Herkunft herkunft) {
  if (!feld) return;
  if (auto* h = feldhandler<Eingabehandler>(feld))
    h->umstellen(text, herkunft);
  else if (feld->text() != text)
    feld->setText(text);
}

}  // namespace

void regelschreiben(QLineEdit* feld, const QString& text) { zeileschreiben(feld, text, Eingabehandler::Herkunft::Regel); }

void regelschreiben(QComboBox* feld, const QString& text) {
  if (!feld) return;
  if (auto* h = feldhandler<Eingabehandler>(feld))
    h->umstellen(text, Eingabehandler::Herkunft::Regel);
  else if (feld->isEditable())
    feld->setEditText(text);
  else
    feld->setCurrentIndex(feld->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void handschreiben(QLineEdit* feld, const QString& text) { zeileschreiben(feld, text, Eingabehandler::Herkunft::Hand); }

void regelwaehlen(QComboBox* feld, int index) {
  if (!feld) return;
  Listenumbau umbau(feld);
  feld->setCurrentIndex(index);
}

Listenumbau::Listenumbau(QComboBox* kom) : handler_(feldhandler<Eingabehandler>(kom)) {
  if (!handler_) return;
  ++handler_->tor_;
  vorher_ = handler_->feldtext();
}

Listenumbau::~Listenumbau() {
  if (!handler_) return;
  --handler_->tor_;
  if (handler_->feldtext() == vorher_) return;
  handler_->getippt_ = false;
  handler_->regelEnde();
}

QStringList amHandlerVorbei() {
  for (Eingabehandler* h : allehandler())
    if (h->offen_) h->vorbeiMerken();
  QStringList liste;
  liste.swap(vorbeigeschrieben());
  return liste;
}

Verlassenbeobachter verlassenbeobachten(Verlassenbeobachter beobachter) {
  return std::exchange(verlassenbeobachter(), std::move(beobachter));
}

Eingabehandler* eingabehandlerVon(QWidget* feld) {
  if (!feld) return nullptr;
  if (auto* h = feldhandler<Eingabehandler>(feld)) return h;
  return feld->parentWidget() ? feldhandler<Eingabehandler>(feld->parentWidget()) : nullptr;
}

bool getippt(const QWidget* feld) {
  const auto* h = feldhandler<Eingabehandler>(feld);
  return h && h->getippt();
}

void alsGetipptMerken(QWidget* feld) {
  if (auto* h = feldhandler<Eingabehandler>(feld)) h->alsGetipptMerken();
}

// ---------------------------------------------------------------------------------------------
Datumsfeld::Datumsfeld(QLineEdit* tdat) : Eingabehandler(tdat), tdat_(tdat) { tdat->setMaxLength(10); }

int Datumsfeld::taste(int code) const { return tastedezimalzahl(code); }

void Datumsfeld::nachTaste() {
  if (auto* kalender = qobject_cast<QWidget*>(tdat_->property(kalenderEigenschaft).value<QObject*>()))
    kalender->hide();
}

void Datumsfeld::familieVerlassen() {
  const QString neu = datumergaenzen(tdat_->text().trimmed());
  if (neu != tdat_->text()) tdat_->setText(neu);
}

Datumsfeld* datumsfeld(QLineEdit* tdat, std::function<void()> beimVerlassen) {
  auto* h = new Datumsfeld(tdat);
  h->beimVerlassen = std::move(beimVerlassen);
  return h;
}

// ---------------------------------------------------------------------------------------------
Zahlenfeld::Zahlenfeld(QLineEdit* tz, int stellen_, double min_, double max_)
    : Eingabehandler(tz), stellen(stellen_), min(min_), max(max_), tz_(tz) {}

int Zahlenfeld::taste(int code) const { return stellen == 0 ? tasteganzzahl(code) : tastedezimalzahl(code); }

void Zahlenfeld::familieVerlassen() {
  QString text = tz_->text();
  const double wert = zahlwert(text);
  const bool gebunden = std::isfinite(min) || std::isfinite(max);
  if (stellen == 0) {
    if (std::isfinite(min) && wert < min)
      text = zahlOhneBlanks(min);
    else if (std::isfinite(max) && wert > max)
      text = zahlOhneBlanks(max);
    else
      return;
  } else {
    double neu = wert;
    if (std::isfinite(min) && wert < min) neu = min;
    else if (std::isfinite(max) && wert > max) neu = max;
    if (stellen > 0)
      text = neu != wert ? zahlformat(neu, stellen) : zahlformat(tz_->text(), stellen);
    else if (gebunden && neu != wert)
      text = QString::number(neu, 'g', 15).replace(u'.', u',');
    else
      return;
  }
  zahlanzeigen(tz_, text);  // "123456,00" in a box typed to 6 characters is shown whole
}

Zahlenfeld* zahlenfeld(QLineEdit* tz, int stellen, double min, double max, std::function<void()> beimVerlassen) {
  auto* h = new Zahlenfeld(tz, stellen, min, max);
  h->beimVerlassen = std::move(beimVerlassen);
  return h;
}

// ---------------------------------------------------------------------------------------------
Textfeld::Textfeld(QLineEdit* t) : Eingabehandler(t), t_(t) {}

void Textfeld::familieVerlassen() {
  const QString getrimmt = t_->text().trimmed();
  if (getrimmt != t_->text()) t_->setText(getrimmt);
}

Textfeld* textfeld(QLineEdit* t, std::function<void()> beimVerlassen) {
  auto* h = new Textfeld(t);
  h->beimVerlassen = std::move(beimVerlassen);
  return h;
}

// ---------------------------------------------------------------------------------------------
Auswahlfeld::Auswahlfeld(QComboBox* kom, int breite_) : Eingabehandler(kom), breite(breite_), kom_(kom) {
  fokusregel = Fokusregel::Keine;
  kom->setInsertPolicy(QComboBox::NoInsert);
  if (breite > 0 && kom->lineEdit()) kom->lineEdit()->setMaxLength(breite);
}

void Auswahlfeld::familieVerlassen() {
  if (breite <= 0 || !kom_->isEditable()) return;
  const QString neu = kom_->currentText().left(breite).trimmed();
  if (neu != kom_->currentText()) kom_->setEditText(neu);
}

Auswahlfeld* auswahlfeld(QComboBox* kom, int breite, std::function<void()> beimVerlassen) {
  auto* h = new Auswahlfeld(kom, breite);
  h->beimVerlassen = std::move(beimVerlassen);
  return h;
}

void auswahlergaenzen(QComboBox* kom, const QString& text) {
  for (int i = 0; i < kom->count(); ++i)
    if (kom->itemText(i) == text) return;
  Listenumbau umbau(kom);
  const QString getippt = kom->currentText();
  const bool editierbar = kom->isEditable();
  kom->addItem(text);
  if (editierbar && kom->currentText() != getippt) kom->setEditText(getippt);
}

// ---------------------------------------------------------------------------------------------
Kalenderwahl::Kalenderwahl(QCalendarWidget* calend) : QObject(calend), calend_(calend) {
  calend->hide();
  const QDate heute = datumlesen(tagesdatum);
  if (heute.isValid()) calend->setSelectedDate(heute);
  connect(calend, &QCalendarWidget::clicked, this, &Kalenderwahl::datumgewaehlt);
  connect(calend, &QCalendarWidget::activated, this, &Kalenderwahl::datumgewaehlt);
}

int Kalenderwahl::knopf(QAbstractButton* calender, QLineEdit* tdat, QPoint position) {
  const int index = int(eintraege_.size());
  eintraege_.append({calender, tdat, position});
  tdat->setProperty(kalenderEigenschaft, QVariant::fromValue<QObject*>(calend_));
  if (calender) connect(calender, &QAbstractButton::clicked, this, [this, index] { umschalten(index); });
  return index;
}

void Kalenderwahl::umschalten(int index) {
  if (calend_->isVisible()) {
    calend_->hide();
    return;
  }
  if (index < 0 || index >= eintraege_.size()) return;
  const Eintrag& e = eintraege_[index];
  // The month view floats outside every layout: it needs its full size of its own.
  calend_->resize(calend_->size().expandedTo(calend_->sizeHint()));
  QWidget* eltern = calend_->parentWidget();
  QPoint ort = e.position;
  if (ort.isNull() && e.tdat) {
    const QPoint unten = e.tdat->mapToGlobal(e.tdat->rect().bottomLeft() + QPoint(0, 2));
    ort = eltern ? eltern->mapFromGlobal(unten) : unten;
    // A box near the bottom of the window gets the month view above it.
    if (eltern && ort.y() + calend_->height() > eltern->height()) {
      const QPoint oben = e.tdat->mapToGlobal(e.tdat->rect().topLeft() - QPoint(0, 2 + calend_->height()));
      ort = eltern->mapFromGlobal(oben);
    }
  }
  // Wholly inside the window, so that no part of it is cut off.
  if (eltern) {
    ort.setX(qBound(0, ort.x(), qMax(0, eltern->width() - calend_->width())));
    ort.setY(qBound(0, ort.y(), qMax(0, eltern->height() - calend_->height())));
  }
  calend_->move(ort);
  index_ = index;
  calend_->raise();
  calend_->show();
}

void Kalenderwahl::datumgewaehlt(const QDate& d) {
  QLineEdit* tdat = (index_ >= 0 && index_ < eintraege_.size()) ? eintraege_[index_].tdat : nullptr;
  if (tdat && d.isValid()) handschreiben(tdat, datumergaenzen(d.toString(QStringLiteral("dd.MM.yyyy"))));
  calend_->hide();
  if (tdat) tdat->setFocus(Qt::OtherFocusReason);
}

Kalenderwahl* kalenderwahl(QCalendarWidget* calend) {
  if (auto* k = calend->findChild<Kalenderwahl*>(QString(), Qt::FindDirectChildrenOnly)) return k;
  return new Kalenderwahl(calend);
}

Kalenderwahl* kalenderwahl(QCalendarWidget* calend, QAbstractButton* calender, QLineEdit* tdat, QPoint position) {
  Kalenderwahl* k = kalenderwahl(calend);
  k->knopf(calender, tdat, position);
  return k;
}

// ---------------------------------------------------------------------------------------------
Zaehlerpfeile::Zaehlerpfeile(QWidget* eltern) : QWidget(eltern) {
  auto* lage = new QVBoxLayout(this);
  lage->setContentsMargins(0, 0, 0, 0);
  lage->setSpacing(0);
  hoch_ = new QToolButton(this);
  runter_ = new QToolButton(this);
  hoch_->setArrowType(Qt::UpArrow);
  runter_->setArrowType(Qt::DownArrow);
  for (QToolButton* k : {hoch_, runter_}) {
    k->setFocusPolicy(Qt::NoFocus);
    k->setAutoRepeat(true);
    k->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    lage->addWidget(k);
  }
  setFocusPolicy(Qt::NoFocus);
  connect(hoch_, &QToolButton::clicked, this, &Zaehlerpfeile::upClick);
  connect(runter_, &QToolButton::clicked, this, &Zaehlerpfeile::downClick);
}

QString zahlgestellt(const QString& text, int schritt, int min, int max) {
  double n = std::round(static_cast<double>(zahlwert(text)));  // half away from zero
  n += schritt;
  if (n < min) n = min;
  if (n > max) n = max;
  return zahlOhneBlanks(n);
}

void zahlverstellen(QLineEdit* tz, int schritt, int min, int max) {
  handschreiben(tz, zahlgestellt(tz->text(), schritt, min, max));
}

void zaehlerpfeile(Zaehlerpfeile* UpDown, QLineEdit* tz, int min, int max) {
  zaehlerpfeile(UpDown, tz, [tz, min, max](int schritt) { zahlverstellen(tz, schritt, min, max); });
}

void zaehlerpfeile(Zaehlerpfeile* UpDown, QLineEdit* tz, std::function<void(int)> verstellen) {
  // The arrows never take the focus: another box being typed in whose rule writes other boxes is
  // finished first, as if the click had taken the focus, so its rule runs before the step's. The
  // arrows' own box is not: its step, as every step, is judged at once against the text it last
  // counted as entered with (its entering, its last step, a rule's write), and a change runs its
  // rules on the new text.
  QPointer<QLineEdit> eigene(tz);
  auto schritt = [UpDown, eigene, verstellen](int s) {
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && fokus != eigene && fokus->window() == UpDown->window())
      if (Eingabehandler* h = eingabehandlerVon(fokus); h && h->beimVerlassen) h->abschliessen();
    verstellen(s);
  };
  QObject::connect(UpDown, &Zaehlerpfeile::upClick, UpDown, [schritt] { schritt(+1); });
  QObject::connect(UpDown, &Zaehlerpfeile::downClick, UpDown, [schritt] { schritt(-1); });
}

}  // namespace ebrix
