// A form destroyed while one of its boxes has the focus: no leaving rule may run on the
// half-destroyed form (its own members are gone by then).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/tastatur.h"
#include "core/feldhandler.h"

using namespace ebrix;

namespace {

int spaeteRegeln = 0;  // leaving rules that ran after the form began to go

class Formular : public QDialog {
 public:
  Formular() {
    setModal(true);
    auto* l = new QVBoxLayout(this);
    for (auto*& z : tz) {
      z = new QLineEdit(this);
      l->addWidget(z);
    }
    for (int i = 0; i < 3; ++i) zahlenfeld(tz[i], 0, 0, 99, [this, i] { regel(i); });
    datumsfeld(tz[3], [this] { regel(3); });
  }
  ~Formular() override { imAbbau = true; }
  void regel(int i) {
    // the form is going, or the box itself is (its own class part is gone already)
    if (imAbbau || !qobject_cast<QLineEdit*>(tz[size_t(i)])) ++spaeteRegeln;
    protokoll << i;  // touches a member that is gone once the form's own part is destroyed
  }
  std::array<QLineEdit*, 4> tz{};
  QList<int> protokoll;
  bool imAbbau = false;
};

}  // namespace

TEST(Formularende, NoLeavingRuleRunsWhileTheFormIsDestroyed) {
  for (int feld = 0; feld < 4; ++feld) {
    spaeteRegeln = 0;
    auto* f = new Formular;
    test::alsfensterzeigen(*f);
    f->tz[feld]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->tz[feld]);
    delete f;
    EXPECT_EQ(spaeteRegeln, 0) << feld;
  }
  // a box destroyed while it has the focus, its form staying: its rule does not run on it
  for (int feld = 0; feld < 4; ++feld) {
    spaeteRegeln = 0;
    Formular f;
    test::alsfensterzeigen(f);
    f.tz[feld]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.tz[feld]);
    delete f.tz[feld];
    EXPECT_EQ(spaeteRegeln, 0) << feld;
  }
  // a form whose boxes were detached runs none of their rules, even on a real change of focus
  {
    Formular f;
    test::alsfensterzeigen(f);
    f.tz[0]->setFocus(Qt::TabFocusReason);
    feldhandlerloesen(&f);
    f.tz[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.protokoll, QList<int>());
  }
  // the rules still run on a real change of focus
  Formular f;
  test::alsfensterzeigen(f);
  f.tz[0]->setFocus(Qt::TabFocusReason);
  f.tz[1]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.protokoll, QList<int>({0}));
}
