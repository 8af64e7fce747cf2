// The hourglass: for the span of a piece of work, nested, ended all at once by a window that
// resets the pointer or by a failure the application catches.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <stdexcept>

#include "platform/anwendung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/sanduhr.h"

namespace ebrix {
namespace {

bool sanduhrzeigt() {
  return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

TEST(Sanduhr, ForTheSpanAndBackHoweverItEnds) {
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  {
    Sanduhr aussen;
    EXPECT_TRUE(sanduhrzeigt());
    {
      Sanduhr innen;
      innen.beenden();
      innen.beenden();  // once only
      EXPECT_TRUE(sanduhrzeigt());
    }
    EXPECT_TRUE(sanduhrzeigt());
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  try {
    Sanduhr uhr;
    throw std::runtime_error("Abbruch");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window that resets the pointer ends every hourglass; one of them taken back later by its own
// scope leaves an hourglass shown after the reset alone.
TEST(Sanduhr, AllebeendenEndsEveryOneAndLeavesALaterOne) {
  auto alt = std::make_unique<Sanduhr>();
  {
    Sanduhr innen;
    Sanduhr::allebeenden();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  Sanduhr neu;
  alt.reset();
  EXPECT_TRUE(sanduhrzeigt());
  neu.beenden();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A menu item's hourglass: it stays while the main window shows itself again and ends when the
// opened window appears.
TEST(Sanduhr, UntilAnotherWindowShows) {
  QWidget haupt;
  Sanduhr uhr;
  uhr.bisfensterzeigt(&haupt);
  haupt.show();
  EXPECT_TRUE(sanduhrzeigt());
  bool sahsanduhr = true;
  QDialog fenster;
  QTimer::singleShot(0, &fenster, [&] {
    sahsanduhr = sanduhrzeigt();
    fenster.accept();
  });
  fenster.exec();
  EXPECT_FALSE(sahsanduhr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // A window shown later finds nothing more to end.
  QDialog zweites;
  zweites.show();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A failure caught by the application ends the hourglass of a caller further out as allebeenden
// does: that hourglass taken back later by its own scope leaves one shown after the failure alone.
TEST(Sanduhr, AFailureCaughtByTheApplicationEndsTheCallersOne) {
  Skriptdialoge s;
  auto aussen = std::make_unique<Sanduhr>();
  s.meldung("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)");
  EXPECT_FALSE(ausnahmeabfangen([]() -> bool {
    Sanduhr innen;
    throw DatenbankFehler("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)", 5);
  }));
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Sanduhr neu;
  aussen.reset();
  EXPECT_TRUE(sanduhrzeigt());
  neu.beenden();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace ebrix
