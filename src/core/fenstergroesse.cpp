/*
 * Fits a window's geometry into the available area of its screen, less the window's frame.
 * fensteranpassen clamps a requested rectangle through passend and attaches one Bildschirmrahmen
 * per window, which fits the window again once it is shown and the desktop reports the real frame.
 * bildschirmfuellen and entwurfsgroesse both build their rectangle from bildschirmflaeche and pass
 * it to fensteranpassen.
 */
#include "core/fenstergroesse.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ebrix {

namespace {

// Null margins from the window handle are treated as unknown and replaced by the estimate below.
// For example, with a title-bar metric of 20 the estimate is {4, 28, 4, 4}, because the title
// height is raised to 24.
QMargins fensterrahmen(const QWidget* fenster) {
  if (fenster->isVisible() && fenster->windowHandle()) {
    const QMargins m = fenster->windowHandle()->frameMargins();
    if (!m.isNull()) return m;
  }
  // Not shown yet: the desktop has not told its frame. A title bar and thin borders.
  const int rand = 4;
  const int titel = qMax(24, fenster->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, fenster));
  return {rand, titel + rand, rand, rand};
}

QRect verfuegbar(const QWidget* fenster) {
  const QScreen* s = fenster->screen();
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

QRect passend(const QWidget* fenster, const QRect& gewuenscht) {
  const QRect frei = verfuegbar(fenster);
  if (frei.isEmpty()) return gewuenscht;
  const QRect innen = frei.marginsRemoved(fensterrahmen(fenster));
  QRect r = gewuenscht;
  r.setWidth(qMin(r.width(), innen.width()));
  r.setHeight(qMin(r.height(), innen.height()));
  // The width was already capped to innen, so the upper bound is never below the lower one.
  // QRect's right() is left + width - 1, hence the + 1. For example, with innen spanning 0..999
  // and r 300 wide at left 900, r moves to left 700.
  r.moveLeft(qBound(innen.left(), r.left(), innen.right() - r.width() + 1));
  r.moveTop(qBound(innen.top(), r.top(), innen.bottom() - r.height() + 1));
  return r;
}

// Once shown, the real frame is known: fit the window again when it sticks out.
class Bildschirmrahmen : public QObject {
 public:
  explicit Bildschirmrahmen(QWidget* fenster) : QObject(fenster), fenster_(fenster) {
    setObjectName(QStringLiteral("bildschirmrahmen"));
    fenster->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (objekt == fenster_ && ereignis->type() == QEvent::Show)
      QTimer::singleShot(0, this, [this] { nachpruefen(); });
    return false;
  }

 private:
  void nachpruefen() {
    const QRect frei = verfuegbar(fenster_);
    // The check uses the frame geometry, but setGeometry below uses the client geometry; passend
    // removes the frame margins to account for that.
    if (frei.isEmpty() || frei.contains(fenster_->frameGeometry())) return;
    fenster_->setGeometry(passend(fenster_, fenster_->geometry()));
  }
  QWidget* fenster_;
};

}  // namespace

QRect bildschirmflaeche(const QWidget* fenster) {
  return verfuegbar(fenster).marginsRemoved(fensterrahmen(fenster));
}

void fensteranpassen(QWidget* fenster, const QRect& gewuenscht) {
  // The object name lets a repeated call find the existing filter, so a window gets only one.
  if (!fenster->findChild<Bildschirmrahmen*>(QStringLiteral("bildschirmrahmen"), Qt::FindDirectChildrenOnly))
    new Bildschirmrahmen(fenster);
  fenster->setGeometry(passend(fenster, gewuenscht));
}

void bildschirmfuellen(QWidget* fenster) { fensteranpassen(fenster, bildschirmflaeche(fenster)); }

void entwurfsgroesse(QWidget* fenster, const QSize& entwurf) {
  const QRect platz = bildschirmflaeche(fenster);
  // Each dimension is capped on its own. The rectangle is centred on the free area, and passend
  // clamps it once more.
  const QSize groesse = entwurf.boundedTo(platz.size());
  fensteranpassen(fenster, QRect(platz.center() - QPoint(groesse.width() / 2, groesse.height() / 2), groesse));
}

}  // namespace ebrix
