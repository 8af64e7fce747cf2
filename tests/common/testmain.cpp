// Test entry point: a QApplication on the offscreen platform, German locale, plain-text labels,
// one-line boxes that hold what they show, pick boxes that change only by hand, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "platform/anwendung.h"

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
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
