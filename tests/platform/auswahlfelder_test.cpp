// Pick boxes change only by the user's hand: a typed text stays as typed (nothing completed from
// the list, no entry's case taken over on leaving), the mouse wheel over a box without the focus
// leaves it and scrolls the form, and the drop-down list still picks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "common/mausrad.h"
#include "common/tastatur.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Getippt {
  QStringList liste;
  QString text;
};

// Beginnings of an entry, an entry in other case and a whole entry, left with Tab or with Enter,
// in a box that adds typed texts to its list on Enter (Qt's default) and in one that does not,
// editable from the start or made editable once shown (Qt gives each new edit line a completer).
TEST(Auswahlfelder, WhatIsTypedStaysAsTyped) {
  const QList<Getippt> faelle = {{{"E-17", "E-21"}, "E-2"}, {{"E-17", "E-21"}, "E-1"}, {{"A1", "B2"}, "A"},
                                 {{"Hofstation"}, "Hof"},   {{"e1", "E10"}, "E1"},     {{"DL", "DE"}, "D"},
                                 {{"E-21"}, "e-21"},        {{"E-17", "E-21"}, "E-21"}};
  for (const auto& fall : faelle)
    for (const QComboBox::InsertPolicy regel : {QComboBox::InsertAtBottom, QComboBox::NoInsert})
      for (const Qt::Key taste : {Qt::Key_Tab, Qt::Key_Return})
        for (const bool spaeter : {false, true}) {
          SCOPED_TRACE(QStringLiteral("%1 in %2, Regel %3, Taste %4, später editierbar %5")
                           .arg(fall.text, fall.liste.join(u','))
                           .arg(int(regel))
                           .arg(taste)
                           .arg(spaeter)
                           .toStdString());
          QWidget fenster;
          auto* kom = new QComboBox(&fenster);
          kom->setEditable(!spaeter);
          kom->setInsertPolicy(regel);
          kom->addItems(fall.liste);
          kom->setEditText(QString());
          auto* danach = new QLineEdit(&fenster);
          auto* l = new QVBoxLayout(&fenster);
          l->addWidget(kom);
          l->addWidget(danach);
          test::alsfensterzeigen(fenster);
          if (spaeter) {
            kom->setEditable(true);
            kom->setInsertPolicy(regel);
            kom->setEditText(QString());
          }
          kom->setFocus();
          ASSERT_TRUE(kom->hasFocus());
          QTest::keyClicks(QApplication::focusWidget(), fall.text);
          EXPECT_EQ(kom->currentText(), fall.text);
          QTest::keyClick(QApplication::focusWidget(), taste);
          if (taste == Qt::Key_Return) danach->setFocus();
          EXPECT_TRUE(danach->hasFocus());
          EXPECT_EQ(kom->currentText(), fall.text);
        }
}

// The wheel over a box without the focus leaves the box and the focus where they were and
// scrolls the form; the box with the focus still steps, and the drop-down list still picks.
TEST(Auswahlfelder, AWheelWithoutFocusLeavesTheBox) {
  QScrollArea flaeche;
  auto* inhalt = new QWidget;
  auto* fokus = new QLineEdit(inhalt);
  auto* frei = new QComboBox(inhalt);
  frei->setEditable(true);
  frei->addItems({"E10", "E11"});
  frei->setEditText("KB-108");
  auto* liste = new QComboBox(inhalt);
  liste->addItems({"", "Zuchteber", "Mastsau"});
  auto* zahl = new QSpinBox(inhalt);
  zahl->setValue(5);
  auto* l = new QVBoxLayout(inhalt);
  for (QWidget* w : {static_cast<QWidget*>(fokus), static_cast<QWidget*>(frei), static_cast<QWidget*>(liste),
                     static_cast<QWidget*>(zahl)})
    l->addWidget(w);
  l->addSpacing(3000);
  flaeche.setWidget(inhalt);
  flaeche.resize(300, 300);
  test::alsfensterzeigen(flaeche);
  fokus->setFocus();
  auto texte = [&] { return QStringList{frei->currentText(), liste->currentText(), zahl->text()}; };
  const QStringList vorher{"KB-108", "", "5"};
  ASSERT_EQ(texte(), vorher);
  for (QWidget* box : {static_cast<QWidget*>(frei), static_cast<QWidget*>(liste), static_cast<QWidget*>(zahl)})
    for (const int rasten : {-1, 1}) {
      SCOPED_TRACE(box->metaObject()->className());
      flaeche.verticalScrollBar()->setValue(0);
      EXPECT_TRUE(test::mausradDrehen(box, rasten));
      EXPECT_EQ(texte(), vorher);
      EXPECT_TRUE(fokus->hasFocus());
      if (rasten < 0) EXPECT_GT(flaeche.verticalScrollBar()->value(), 0);
    }

  flaeche.verticalScrollBar()->setValue(0);
  liste->setFocus();
  EXPECT_TRUE(test::mausradDrehen(liste));
  EXPECT_EQ(liste->currentText(), "Zuchteber");

  frei->setFocus();
  frei->showPopup();
  QTest::keyClick(frei->view(), Qt::Key_Down);
  QTest::keyClick(frei->view(), Qt::Key_Return);
  EXPECT_EQ(frei->currentText(), "E11");
}

}  // namespace
