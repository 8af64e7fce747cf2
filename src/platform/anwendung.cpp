#include "platform/anwendung.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <exception>

#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/sanduhr.h"

namespace ebrix {

bool ausnahmeabfangen(const std::function<bool()>& behandlung) {
  try {
    return behandlung();
  } catch (const DatenbankFehler& f) {
    // The handler's own hourglasses ended with its scope; this ends those still held by a caller
    // further out, so the message never shows under an hourglass.
    Sanduhr::allebeenden();
    dialoge().meldung(f.meldung, Symbol::Kritisch);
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

void klartextlabels(QApplication& app) {
  if (app.findChild<Klartextfilter*>(QStringLiteral("klartextlabels"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new Klartextfilter(&app));
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis) {
  return ausnahmeabfangen([&] { return QApplication::notify(empfaenger, ereignis); });
}

}  // namespace ebrix
