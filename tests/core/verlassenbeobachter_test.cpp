// The watcher of the leaving rules (verlassenbeobachten): what a test sees of a form without
// replacing any of its rules.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "common/tastatur.h"
#include "core/feldhandler.h"

namespace ebrix {
namespace {

// Called right after the window's leaving rule of a box ran, with its handler: it sees what the
// rule wrote. Not for a box only passed (its rule does not run), nor for a box without a rule of
// the window; none by default, and setting one returns the one it replaces.
TEST(Verlassenbeobachter, SiehtDieBoxenGleichNachDerRegelDesFensters) {
  QDialog fenster;
  auto* lage = new QVBoxLayout(&fenster);
  auto* anzahl = new QLineEdit(&fenster);
  auto* betrag = new QLineEdit(&fenster);
  auto* ohneRegel = new QLineEdit(&fenster);
  for (QWidget* w : {static_cast<QWidget*>(anzahl), static_cast<QWidget*>(betrag), static_cast<QWidget*>(ohneRegel)})
    lage->addWidget(w);
  Zahlenfeld* h = zahlenfeld(anzahl, 0, 1, 99, [&] { regelschreiben(betrag, anzahl->text() + ",50"); });
  h->nurNachAenderung = true;
  zahlenfeld(betrag, 2);
  zahlenfeld(ohneRegel, 0);
  test::alsfensterzeigen(fenster);

  QStringList gesehen;
  const Verlassenbeobachter vorher = verlassenbeobachten([&](Eingabehandler& e) {
    gesehen << (e.feld() == anzahl ? QStringLiteral("anzahl ") : QStringLiteral("? ")) + betrag->text();
  });
  EXPECT_FALSE(vorher) << "none by default";
  anzahl->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(anzahl, QStringLiteral("5"));
  ohneRegel->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(gesehen, QStringList({"anzahl 5,50"}));
  // Passed: no rule ran, nothing seen; a box without a rule of the window is not seen either.
  anzahl->setFocus(Qt::TabFocusReason);
  ohneRegel->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(ohneRegel, QStringLiteral("7"));
  anzahl->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(gesehen, QStringList({"anzahl 5,50"}));
  // His arrow step runs the rule at once: seen then.
  zahlverstellen(anzahl, +1, 1, 99);
  EXPECT_EQ(gesehen, QStringList({"anzahl 5,50", "anzahl 6,50"}));

  EXPECT_TRUE(verlassenbeobachten(vorher)) << "the one set is returned";
  QTest::keyClick(anzahl, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(anzahl, QStringLiteral("8"));
  ohneRegel->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(betrag->text(), "8,50") << "the rule runs as ever";
  EXPECT_EQ(gesehen.size(), 2) << "none watches any more";
  EXPECT_EQ(amHandlerVorbei(), QStringList());
}

}  // namespace
}  // namespace ebrix
