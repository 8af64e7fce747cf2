// Test entry point: a QApplication on the offscreen platform, German locale, plain-text labels,
// one-line boxes that hold what they show, pick boxes that change only by hand, the damage rule for a
// database failure past every window, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "core/feldhandler.h"
#include "core/schadensmeldung.h"
#include "platform/anwendung.h"

namespace {

// Every text a box of a family gets other than by the keys typed into it goes through its
// handler: a test whose window (or whose own code) set one past it fails with the boxes named.
class Handlertore : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ebrix::amHandlerVorbei(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    const QStringList vorbei = ebrix::amHandlerVorbei();
    if (!vorbei.isEmpty())
      ADD_FAILURE() << "Am Handler vorbei geschrieben:\n  " << vorbei.join(QStringLiteral("\n  ")).toStdString();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);
  // Labels show data as the program does: as plain text.
  ebrix::klartextlabels(app);
  // One-line boxes hold what they show, as in the program.
  ebrix::einzeiligefelder(app);
  // Pick boxes change only by the user's hand, as in the program.
  ebrix::auswahlNurVonHand(app);
  // A failure of the program's file past every window is judged by the damage rule, as in the program.
  ebrix::schadensregelEinsetzen();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new Handlertore);
  return RUN_ALL_TESTS();
}
