/*
 * Handles the Enter and Esc presses that reach a dialog itself, through one event filter per
 * dialog, and wires close buttons to run a callback and then reject or close their window.
 * formulartasten finds that filter by its object name among the dialog's direct children, so a
 * repeated call reuses it and only changes the Esc button. schliessenknopf registers its button
 * that way when the window is a dialog.
 */
#include "core/formulartasten.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace ebrix {

namespace {

// The form's keys that reach the window: no control of the form used them.
class Formulartasten : public QObject {
 public:
  // Parented to the dialog, so the filter goes with it; the object name is what formulartasten
  // looks it up by.
  explicit Formulartasten(QDialog* fenster) : QObject(fenster), fenster_(fenster) {
    setObjectName(QStringLiteral("formulartasten"));
    fenster->installEventFilter(this);
  }
  // A QPointer, so a deleted button reads as null and Esc then falls through to QDialog.
  QPointer<QAbstractButton> abbrechen;

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    // The filter sits on the dialog, so it sees only key presses delivered to the dialog itself,
    // not those a child control took.
    if (objekt != fenster_ || ereignis->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(ereignis);
    // Shift, Ctrl or Alt leave the key to normal handling; the keypad flag alone still counts, so
    // keypad Enter works.
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      QWidget* fokus = QApplication::focusWidget();
      auto* knopf = qobject_cast<QAbstractButton*>(fokus);
      const bool druckknopf = qobject_cast<QPushButton*>(fokus) || qobject_cast<QToolButton*>(fokus);
      // A check box, a button of another window or no focused button leaves Enter to QDialog's own
      // handling.
      if (!knopf || !druckknopf || knopf->window() != fenster_) return false;
      if (knopf->isEnabled() && knopf->isVisible()) knopf->click();
      // Consumed even for a disabled or hidden button, so Enter then does nothing at all.
      return true;
    }
    if (k->key() == Qt::Key_Escape && abbrechen) {
      // As the button: while it is disabled (an entry being edited) Esc closes nothing either.
      if (abbrechen->isEnabled()) abbrechen->click();
      return true;
    }
    // Without abbrechen, Esc reaches QDialog, which rejects.
    return false;
  }

 private:
  QDialog* fenster_;
};

}  // namespace

void formulartasten(QDialog* fenster, QAbstractButton* abbrechen) {
  auto* t = fenster->findChild<Formulartasten*>(QStringLiteral("formulartasten"), Qt::FindDirectChildrenOnly);
  if (!t) t = new Formulartasten(fenster);
  // A null abbrechen keeps the button an earlier call set.
  if (abbrechen) t->abbrechen = abbrechen;
}

void schliessenknopf(QAbstractButton* knopf, QWidget* fenster, std::function<void()> vorher) {
  if (auto* d = qobject_cast<QDialog*>(fenster)) formulartasten(d, knopf);
  // The window is the context object, so the connection ends when the window is destroyed.
  QObject::connect(knopf, &QAbstractButton::clicked, fenster, [fenster, vorher] {
    if (vorher) vorher();
    if (auto* d = qobject_cast<QDialog*>(fenster))
      d->reject();
    else
      fenster->close();
  });
}

}  // namespace ebrix
