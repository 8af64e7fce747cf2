// Entry forms destroyed while a number box has the focus (the list closes them, the program
// ends): no leaving rule may run on the half-destroyed form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "core/feldhandler.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"

using namespace ebrix;

namespace {

class Formularende : public test::Bewegungslistentest {
 protected:
  // Opens the form of kind art as the active window, puts the focus into box and lets the list
  // destroy the form while the box has it. Returns the leaving rules that ran after the form's
  // first box was gone.
  template <class F>
  int spaeteRegeln(int art, int box, bool listeweg = false) {
    tier("412");
    alsfenster = true;
    // shared, not on this stack: the form may go after the lambda that set the watch has returned
    auto abbau = std::make_shared<bool>(false);
    auto spaet = std::make_shared<int>(0);
    oeffnen(art, 1, {1});
    formular<F>([&](F& f) {
      QLineEdit* feld = f.tz[size_t(box)];
      auto* h = feldhandler<Eingabehandler>(feld);
      QObject::connect(f.tdat, &QObject::destroyed, [abbau] { *abbau = true; });
      // the form's rule runs unless its form is going (then it is only counted)
      h->beimVerlassen = [regel = h->beimVerlassen, abbau, spaet] {
        if (*abbau) {
          ++*spaet;
          return;
        }
        if (regel) regel();
      };
      feld->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), feld);
      if (listeweg) w->hide();  // the list goes away with the form still showing
    });
    w->neuKlick();
    return *spaet;
  }
};

}  // namespace

TEST_F(Formularende, FerkelungOhneRegelNachDemEnde) {
  EXPECT_EQ(spaeteRegeln<EE_Bewegungsdaten_Ferkelung>(2, 2), 0);
  EXPECT_EQ(spaeteRegeln<EE_Bewegungsdaten_Ferkelung>(2, 1, true), 0);
}
TEST_F(Formularende, BehandlungOhneRegelNachDemEnde) { EXPECT_EQ(spaeteRegeln<EE_Bewegungsdaten_Behandlung>(7, 1), 0); }
TEST_F(Formularende, FerkelverkaufOhneRegelNachDemEnde) {
  EXPECT_EQ(spaeteRegeln<EE_Bewegungsdaten_Ferkelverkauf>(6, 2), 0);
}
