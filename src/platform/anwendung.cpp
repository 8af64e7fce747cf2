#include "platform/anwendung.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QStringList>
#include <QValidator>
#include <exception>

#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/sanduhr.h"

namespace ebrix {

namespace {
std::function<bool(const DatenbankFehler&)>& datenbankfehlerregel() {
  static std::function<bool(const DatenbankFehler&)> regel;
  return regel;
}
}  // namespace

void datenbankfehlerregelSetzen(std::function<bool(const DatenbankFehler&)> regel) {
  datenbankfehlerregel() = std::move(regel);
}

namespace {

// Whether the program's rule told f.
bool nachRegelGesagt(const DatenbankFehler& f) {
  try {
    // a copy: the rule may be set anew while it runs
    const std::function<bool(const DatenbankFehler&)> regel = datenbankfehlerregel();
    return regel && regel(f);
  } catch (...) {
    return false;  // the rule failed itself: the failure is told in its own words all the same
  }
}

}  // namespace

void datenbankfehlerSagen(const DatenbankFehler& f) {
  if (!nachRegelGesagt(f)) dialoge().meldung(f.meldung, Symbol::Warnung);
}

bool ausnahmeabfangen(const std::function<bool()>& behandlung) {
  try {
    return behandlung();
  } catch (const DatenbankFehler& f) {
    // The handler's own hourglasses ended with its scope; this ends those still held by a caller
    // further out, so the message never shows under an hourglass.
    Sanduhr::allebeenden();
    if (!nachRegelGesagt(f)) dialoge().meldung(f.meldung, Symbol::Kritisch);
  } catch (const std::exception& e) {
    Sanduhr::allebeenden();  // as above
    dialoge().meldung(systemfehlermeldung(e), Symbol::Kritisch);
  }
  return false;
}

namespace {

class Klartextfilter : public QObject {
 public:
  explicit Klartextfilter(QObject* eltern) : QObject(eltern) { setObjectName(QStringLiteral("klartextlabels")); }

 protected:
  // Polish comes before a label is first laid out or painted, whenever its text was set.
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::Polish)
      if (auto* l = qobject_cast<QLabel*>(objekt); l && l->textFormat() == Qt::AutoText) l->setTextFormat(Qt::PlainText);
    return false;
  }
};

// Keeps a box's text to what it shows, the cursor where it was (one character stays one).
class Einzeilpruefer : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& text, int&) const override {
    text = einzeilig(text);
    return Acceptable;
  }
};

class Einzeilfilter : public QObject {
 public:
  explicit Einzeilfilter(QObject* eltern) : QObject(eltern), pruefer_(new Einzeilpruefer(this)) {
    setObjectName(QStringLiteral("einzeiligefelder"));
  }

 protected:
  // Polish comes before a box is first shown; a text set before that is brought in line then.
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::Polish)
      if (auto* e = qobject_cast<QLineEdit*>(objekt); e && !e->validator()) {
        e->setValidator(pruefer_);
        if (const QString t = einzeilig(e->text()); t != e->text()) e->setText(t);
      }
    return false;
  }

 private:
  Einzeilpruefer* pruefer_;
};

// A box that the mouse wheel steps: the combo and spin boxes.
bool radbox(QObject* objekt) { return qobject_cast<QComboBox*>(objekt) || qobject_cast<QAbstractSpinBox*>(objekt); }

class Auswahlfilter : public QObject {
 public:
  explicit Auswahlfilter(QObject* eltern) : QObject(eltern) { setObjectName(QStringLiteral("auswahlNurVonHand")); }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (ereignis->type() == QEvent::Polish) {
      auto* w = qobject_cast<QWidget*>(objekt);
      if (!w) return false;
      // Qt's wheel focus would hand the box the focus first, and then the turn would step it.
      if (radbox(w) && w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
      // An editable box gets a case-blind inline completer with each new edit line; its line is
      // polished when first shown, also when the box becomes editable later.
      auto* k = qobject_cast<QComboBox*>(w);
      if (!k && qobject_cast<QLineEdit*>(w)) k = qobject_cast<QComboBox*>(w->parentWidget());
      if (k && k->lineEdit() && k->completer()) k->setCompleter(nullptr);
    } else if (ereignis->type() == QEvent::Wheel && radbox(objekt)) {
      auto* w = static_cast<QWidget*>(objekt);
      const QWidget* fokus = QApplication::focusWidget();
      if (fokus && (fokus == w || w->isAncestorOf(fokus))) return false;
      ereignis->ignore();  // on to the parents: the form under the pointer scrolls
      return true;
    }
    return false;
  }
};

}  // namespace

QString einzeilig(const QString& text) {
  QString t = text;
  for (QChar& c : t)
    if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
        c == QChar::ObjectReplacementCharacter)
      c = u' ';
  return t;
}

void einzeiligefelder(QApplication& app) {
  if (app.findChild<Einzeilfilter*>(QStringLiteral("einzeiligefelder"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new Einzeilfilter(&app));
}

void auswahlNurVonHand(QApplication& app) {
  if (app.findChild<Auswahlfilter*>(QStringLiteral("auswahlNurVonHand"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new Auswahlfilter(&app));
}

void klartextlabels(QApplication& app) {
  if (app.findChild<Klartextfilter*>(QStringLiteral("klartextlabels"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new Klartextfilter(&app));
}

bool ohneAnzeige(const QStringList& argumente, const QProcessEnvironment& umgebung) {
  if (!umgebung.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return false;
  // Qt takes "-platform NAME" and "--platform NAME" from the command line.
  for (qsizetype i = 1; i + 1 < argumente.size(); ++i)
    if (argumente[i] == QLatin1String("-platform") || argumente[i] == QLatin1String("--platform")) return false;
  return umgebung.value(QStringLiteral("DISPLAY")).isEmpty() &&
         umgebung.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

QString ohneAnzeigeMeldung() {
  return QStringLiteral(
      "EBRIX2 kann nicht starten: Es ist keine Bildschirmanzeige eingestellt (weder DISPLAY noch WAYLAND_DISPLAY). "
      "Das Programm braucht eine Desktop-Sitzung; bitte starten Sie es dort, etwa aus einem Terminalfenster des "
      "Desktops.");
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis) {
  return ausnahmeabfangen([&] { return QApplication::notify(empfaenger, ereignis); });
}

}  // namespace ebrix
