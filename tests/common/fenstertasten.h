#pragma once
// A window worked with the keyboard from the moment it opens: where the focus starts, the way Tab
// runs (the inputs top to bottom, then the buttons, help and close last) and what Enter does in
// each input (the window's main button, or nothing; never another button).
//
//   test::alsfensterzeigen(f);
//   EXPECT_EQ(test::fokusname(), "tdat");
//   EXPECT_EQ(test::tabfolgefehler(f), QStringList());
//   EXPECT_EQ(test::enterfehler(f, "ok"), QStringList());   // "" where no main button

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace ebrix::test {

// The controls Tab visits, in order (visible, enabled, taking the focus by Tab).
inline QList<QWidget*> tabsteuerelemente(QWidget& fenster) {
  QList<QWidget*> r;
  QWidget* w = fenster.nextInFocusChain();
  for (int i = 0; w && w != &fenster && i < 2000; ++i, w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&fenster) && w->isEnabled()) r << w;
  return r;
}

// A control's name: its own, else its parent's (the line edit of a combo box, the view of a grid).
inline QString steuername(const QWidget* w) {
  for (int i = 0; w && i < 3; ++i, w = w->parentWidget())
    if (!w->objectName().isEmpty()) return w->objectName();
  return QStringLiteral("?");
}

inline bool istdruckknopf(const QWidget* w) { return qobject_cast<const QPushButton*>(w) != nullptr; }
inline bool isteingabefeld(const QWidget* w) {
  return !istdruckknopf(w) && !qobject_cast<const QToolButton*>(w) && !qobject_cast<const QTabBar*>(w) &&
         !qobject_cast<const QTabWidget*>(w);
}

// Counts the Enter keys that reach the window itself: no control on the way used them.
class Enterzaehler : public QObject {
 public:
  explicit Enterzaehler(QWidget& fenster) { fenster.installEventFilter(this); }
  int anzahl = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Return || k == Qt::Key_Enter) ++anzahl;
    }
    return false;
  }
};

// Faults of the Tab order: a button before an input, an input above the one before it in the same
// column, "hilfe" and "beenden" not the last two. Buttons named in beiFeldern work on the input
// before them (Alle, Keine under a list) and count as inputs.
inline QStringList tabfolgefehler(QWidget& fenster, const QStringList& beiFeldern = {}) {
  QStringList fehler;
  const QList<QWidget*> kette = tabsteuerelemente(fenster);
  const QWidget* knopf = nullptr;
  const QWidget* vorher = nullptr;
  for (const QWidget* w : kette) {
    if (istdruckknopf(w) && !beiFeldern.contains(steuername(w))) {
      if (!knopf) knopf = w;
      continue;
    }
    if (knopf) fehler << QStringLiteral("%1 vor %2").arg(steuername(knopf), steuername(w));
    const QRect r(w->mapTo(&fenster, QPoint(0, 0)), w->size());
    if (vorher) {
      const QRect v(vorher->mapTo(&fenster, QPoint(0, 0)), vorher->size());
      // Down the column, along a row, or on to the top of the next column to the right.
      if (r.top() < v.top() - 2 && r.left() < v.right() - 2)
        fehler << QStringLiteral("%1 über %2").arg(steuername(w), steuername(vorher));
    }
    vorher = w;
  }
  QStringList ende;
  for (int i = qMax(0, int(kette.size()) - 2); i < kette.size(); ++i) ende << steuername(kette[i]);
  if (ende != QStringList({"hilfe", "beenden"})) fehler << QStringLiteral("am Ende: ") + ende.join(',');
  return fehler;
}

// Return and the keypad's Enter, each in every input of the shown window: when the input leaves
// the key alone (it reaches the window) the main button (hauptknopf, "" for none) is pressed once;
// an input may use Enter itself (move on, open its row). No other button is ever pressed.
// Every push button's own handlers are cut off first (the window is spent afterwards).
inline QStringList enterfehler(QWidget& fenster, const QString& hauptknopf) {
  fenster.show();
  QApplication::setActiveWindow(&fenster);
  QMap<QString, int> gedrueckt;
  for (QPushButton* k : fenster.findChildren<QPushButton*>()) {
    QObject::disconnect(k, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(k, &QAbstractButton::clicked, [&gedrueckt, k] { ++gedrueckt[steuername(k)]; });
  }
  // A key that opens a modal window must not hang the test: the window is closed.
  QTimer wache;
  wache.setInterval(2000);
  QObject::connect(&wache, &QTimer::timeout, [&fenster] {
    if (QWidget* m = QApplication::activeModalWidget(); m && m != &fenster) m->close();
  });
  wache.start();
  QStringList fehler;
  for (QWidget* w : tabsteuerelemente(fenster)) {
    if (!isteingabefeld(w)) continue;
    for (const auto& [taste, zusatz] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
      if (!w->isVisible() || !w->isEnabled()) break;
      w->setFocus(Qt::TabFocusReason);
      gedrueckt.clear();
      Enterzaehler angekommen(fenster);
      QTest::keyClick(w, taste, zusatz);
      QStringList andere;
      for (auto it = gedrueckt.cbegin(); it != gedrueckt.cend(); ++it)
        if (it.key() != hauptknopf || it.value() != 1) andere << it.key();
      const bool haupt = !hauptknopf.isEmpty() && gedrueckt.value(hauptknopf) == 1;
      if (!andere.isEmpty())
        fehler << QStringLiteral("Enter in %1 drückt %2").arg(steuername(w), andere.join(','));
      else if (!hauptknopf.isEmpty() && !haupt && angekommen.anzahl > 0)
        fehler << QStringLiteral("Enter in %1 drückt nicht %2").arg(steuername(w), hauptknopf);
    }
  }
  wache.stop();
  return fehler;
}

}  // namespace ebrix::test
