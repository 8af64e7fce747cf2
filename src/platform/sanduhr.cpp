#include "platform/sanduhr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEvent>
#include <QWidget>

namespace ebrix {

namespace {

// Watches for the first window that shows, other than the one given.
class Fensterwaechter : public QObject {
 public:
  Fensterwaechter(QWidget* ausser, Sanduhr* uhr) : ausser_(ausser), uhr_(uhr) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~Fensterwaechter() override {
    if (QCoreApplication* a = QCoreApplication::instance()) a->removeEventFilter(this);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType() && o != ausser_ && static_cast<QWidget*>(o)->isWindow())
      uhr_->beenden();
    return false;
  }

 private:
  QWidget* ausser_;
  Sanduhr* uhr_;
};

}  // namespace

Sanduhr::Sanduhr() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  aktiv_ = true;
  aktive().push_back(this);
}

Sanduhr::~Sanduhr() { beenden(); }

void Sanduhr::beenden() {
  if (!aktiv_) return;
  aktiv_ = false;
  std::erase(aktive(), this);
  QGuiApplication::restoreOverrideCursor();
  // The watcher may be the caller: it stops watching now and is deleted with the hourglass.
  if (waechter_) QCoreApplication::instance()->removeEventFilter(waechter_.get());
}

std::vector<Sanduhr*>& Sanduhr::aktive() {
  static std::vector<Sanduhr*> liste;
  return liste;
}

void Sanduhr::allebeenden() {
  // Newest first, as they were shown; each one taken out of the list as it ends.
  while (!aktive().empty()) aktive().back()->beenden();
}

void Sanduhr::bisfensterzeigt(QWidget* ausser) {
  if (aktiv_ && !waechter_ && QCoreApplication::instance()) waechter_ = std::make_unique<Fensterwaechter>(ausser, this);
}

}  // namespace ebrix
