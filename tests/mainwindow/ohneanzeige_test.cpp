// The built program started without a desktop session (no display, the platform left to Qt): it
// says so in German on stderr, as there is no window to show it in, and ends with exit code 1
// before the toolkit would abort in English. Nothing is begun in the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

TEST(Programmstart, OhneAnzeigeSagtEsDeutschUndEndetMitFehlercode) {
  QTemporaryDir daten;
  ASSERT_TRUE(daten.isValid());
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  umgebung.remove("DISPLAY");
  umgebung.remove("WAYLAND_DISPLAY");
  umgebung.insert("QT_QPA_PLATFORM", "");  // as the test programs set it for themselves
  QProcess p;
  p.setProcessEnvironment(umgebung);
  p.start(QStringLiteral(EBRIX_PROGRAMM), {"--datenordner", daten.path()});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
            "EBRIX2 kann nicht starten: Es ist keine Bildschirmanzeige eingestellt (weder DISPLAY noch "
            "WAYLAND_DISPLAY). Das Programm braucht eine Desktop-Sitzung; bitte starten Sie es dort, etwa aus einem "
            "Terminalfenster des Desktops.\n");
  EXPECT_TRUE(QDir(daten.path()).isEmpty());
}

}  // namespace
