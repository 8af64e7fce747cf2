#include "platform/anwendung.h"

#include <QEvent>
#include <QLabel>
#include <exception>

#include "platform/datenbank.h"
#include "platform/dialoge.h"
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
    dialoge().meldung(QStringLiteral("Interner Fehler: ") + QString::fromLocal8Bit(e.what()), Symbol::Kritisch);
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

}  // namespace

void klartextlabels(QApplication& app) {
  if (app.findChild<Klartextfilter*>(QStringLiteral("klartextlabels"), Qt::FindDirectChildrenOnly)) return;
  app.installEventFilter(new Klartextfilter(&app));
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis) {
  return ausnahmeabfangen([&] { return QApplication::notify(empfaenger, ereignis); });
}

}  // namespace ebrix
