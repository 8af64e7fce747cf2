/*
 * Runs the one notation of form steps used by the tests. A row is split on blanks, each step is
 * classified by its text, and schrittAusfuehren acts on the form with simulated keys, mouse
 * clicks, or by setting a grid or choice directly. Key steps go to the control of the form that
 * has the focus, looked up fresh for each step. schritteMachen stops at the first step with
 * nothing to act on and records a test failure.
 */
#include "common/eingabeschritte.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimerEvent>
#include <QToolButton>

#include "common/tastatur.h"
#include "common/zugriffstasten.h"
#include "core/feldhandler.h"
#include "platform/gitter.h"

namespace ebrix::test {

namespace {

// True only for wort followed by exactly one digit: "Hoch0" and "Runter1" match, "Hoch12" and
// "Hoch" do not.
bool ziffernschritt(const QString& s, const QString& wort) {
  return s.size() == wort.size() + 1 && s.startsWith(wort) && s.back().isDigit();
}

// The control of the form that has the focus, or nullptr.
QWidget* fokusImFenster(const QWidget& fenster) {
  QWidget* f = QApplication::focusWidget();
  // Focus in another top-level window gives nullptr, so key steps fail rather than type into that
  // window.
  return f && f->window() == fenster.window() ? f : nullptr;
}

// A visible and enabled child of that name, or nullptr.
template <class T>
T* bedienbar(const QWidget& fenster, const QString& name) {
  T* w = fenster.findChild<T*>(name);
  return w && w->isVisible() && w->isEnabled() ? w : nullptr;
}

// An access key pressed in the form: the click it gives comes when the button's short press
// animation ends (a timer of the button), which is let run at once instead of waited for.
bool zugriffstaste(QWidget& fenster, QChar buchstabe) {
  QAbstractButton* gefunden = nullptr;
  // When several visible buttons answer the same letter, the last one found wins.
  for (QAbstractButton* k : fenster.findChildren<QAbstractButton*>())
    if (k->isVisible() && zugriffsbuchstabe(k->text()) == QString(buchstabe)) gefunden = k;
  if (!gefunden) return false;
  // The click may close and delete the button, so it is held by QPointer and checked before each
  // timer is fired.
  QPointer<QAbstractButton> knopf = gefunden;
  bool geklickt = false;
  const auto verbindung = QObject::connect(knopf, &QAbstractButton::clicked, [&geklickt] { geklickt = true; });
  // Alt+letter goes to the focused control when the form has one, else to the form itself.
  QWidget* ziel = fokusImFenster(fenster) ? QApplication::focusWidget() : &fenster;
  // The key code is the letter's offset from 'a': 'o' gives Qt::Key_A + 14, which is Qt::Key_O;
  // the caller lowers the letter first.
  QTest::keyClick(ziel, Qt::Key(Qt::Key_A + (buchstabe.unicode() - u'a')), Qt::AltModifier);
  if (knopf)
    if (auto* verteiler = QAbstractEventDispatcher::instance(knopf->thread()))
      for (const auto& zeitgeber : verteiler->registeredTimers(knopf)) {
        QTimerEvent ablauf(zeitgeber.timerId);
        QCoreApplication::sendEvent(knopf, &ablauf);
        if (!knopf) break;
      }
  // The lambda refers to the local geklickt, so it is disconnected before returning.
  QObject::disconnect(verbindung);
  return geklickt;
}

}  // namespace

// Checks run top down: "OK" becomes Knopf before it could be typed, and a lone "@" or "#" falls
// through to Tippen.
Schrittart schrittart(const QString& s) {
  if (s == "Tab" || s == "S-Tab" || s == "Enter") return Schrittart::Weiter;
  if (s.size() > 1 && s.startsWith(u'@')) return Schrittart::Klick;
  if (!pfeilname(s).isEmpty()) return Schrittart::Pfeil;
  if (s == "OK" || s == "OK+N") return Schrittart::Knopf;
  if (s.size() == 5 && s.startsWith("Alt+") && s.back().isLetter()) return Schrittart::Zugriffstaste;
  if (s.size() > 8 && s.startsWith("Zurueck:")) return Schrittart::Zurueck;
  if (s.size() > 1 && s.startsWith(u'#')) return Schrittart::Ferkel;
  return Schrittart::Tippen;
}

QString pfeilname(const QString& s) {
  if (ziffernschritt(s, "Hoch") || ziffernschritt(s, "Runter")) return "UpDown" + s.right(1);
  return {};
}

QStringList schritteLesen(const QString& zeile) { return zeile.split(u' ', Qt::SkipEmptyParts); }

bool schrittAusfuehren(QWidget& fenster, const QString& s) {
  QWidget* fokus = fokusImFenster(fenster);
  switch (schrittart(s)) {
    case Schrittart::Weiter:
      if (!fokus) return false;
      if (s == "Tab")
        QTest::keyClick(fokus, Qt::Key_Tab);
      else if (s == "S-Tab")
        QTest::keyClick(fokus, Qt::Key_Backtab, Qt::ShiftModifier);
      else
        QTest::keyClick(fokus, Qt::Key_Return);
      return true;
    case Schrittart::Tippen:
      if (!fokus) return false;
      if (s == "^A") {
        QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
      } else if (s == "Bksp") {
        QTest::keyClick(fokus, Qt::Key_Backspace);
      } else if (s == "Entf") {
        QTest::keyClick(fokus, Qt::Key_Delete);
      } else if (s == "=") {
        // "=" retypes a line edit's own text; any other focused control fails the step.
        auto* zeile = qobject_cast<QLineEdit*>(fokus);
        if (!zeile) return false;
        QTest::keyClicks(fokus, zeile->text());
      } else {
        QTest::keyClicks(fokus, s);
      }
      return true;
    case Schrittart::Klick: {
      QWidget* ziel = bedienbar<QWidget>(fenster, s.mid(1));
      // For an editable combo box the click goes into its line edit; a non-editable one is clicked
      // itself.
      if (auto* kom = qobject_cast<QComboBox*>(ziel); kom && kom->lineEdit()) ziel = kom->lineEdit();
      if (!ziel) return false;
      QTest::mouseClick(ziel, Qt::LeftButton);
      return true;
    }
    case Schrittart::Pfeil: {
      auto* pfeile = fenster.findChild<Zaehlerpfeile*>(pfeilname(s));
      if (!pfeile || !pfeile->isVisible()) return false;
      QTest::mouseClick(s.startsWith("Hoch") ? pfeile->hoch() : pfeile->runter(), Qt::LeftButton);
      return true;
    }
    case Schrittart::Knopf: {
      auto* knopf = bedienbar<QAbstractButton>(fenster, s == "OK" ? "ok0" : "ok2");
      if (!knopf) return false;
      QTest::mouseClick(knopf, Qt::LeftButton);
      return true;
    }
    case Schrittart::Zugriffstaste:
      return zugriffstaste(fenster, s.back().toLower());
    case Schrittart::Zurueck:
      // At most 30 Shift+Tab presses, ending early when the focus leaves the form; the name
      // compared is the text after "Zurueck:" (8 characters).
      for (int i = 0; i < 30 && fokus && fokusname() != s.mid(8); ++i) {
        QTest::keyClick(fokus, Qt::Key_Backtab, Qt::ShiftModifier);
        fokus = fokusImFenster(fenster);
      }
      return fokusname() == s.mid(8);
    case Schrittart::Ferkel: {
      if (s == "#L") {
        auto* loeschen = fenster.findChild<QAbstractButton*>("optiverkauf1");
        if (!loeschen) return false;
        loeschen->setChecked(true);
        return true;
      }
      auto* gitter = fenster.findChild<Gitter*>("gridli");
      if (!gitter) return false;
      QList<int> zeilen;
      // "#3,4" gives zeilen {3,4}; "#3,x" fails here, before the grid is touched.
      for (const QString& z : s.mid(1).split(u',')) {
        bool ok = false;
        zeilen << z.toInt(&ok);
        if (!ok) return false;
      }
      // Rows run from 1 to zeilenanzahl and each is set, so rows not listed end up unmarked and
      // listed rows past the count are ignored.
      for (int z = 1; z <= gitter->zeilenanzahl(); ++z) gitter->zeilemarkiert(z, zeilen.contains(z));
      emit gitter->mausereignis(1);
      return true;
    }
  }
  return false;
}

void schritteMachen(QWidget& fenster, const QString& zeile) {
  for (const QString& s : schritteLesen(zeile))
    if (!schrittAusfuehren(fenster, s)) {
      // Names the step and its row; the steps after it are skipped.
      ADD_FAILURE() << "Schritt \"" << s.toStdString() << "\" nicht getan in \"" << zeile.toStdString() << "\"";
      return;
    }
}

}  // namespace ebrix::test
