// The built program started without a desktop session (no display, the platform left to Qt), or
// with a display named that cannot be reached: it says so in German on stderr, as there is no
// window to show it in, and ends with exit code 1 where the toolkit would abort in English. Nothing
// is begun in the data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace {

// The test's environment without any display or platform named (the test programs set one for
// themselves), the Wayland sockets looked for in an empty folder of the test.
QProcessEnvironment ohneAnzeigen(const QTemporaryDir& laufzeit) {
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  for (const char* n : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) umgebung.remove(n);
  umgebung.insert("XDG_RUNTIME_DIR", laufzeit.path());
  return umgebung;
}

void startetNichtUndSagt(const QProcessEnvironment& umgebung, const QString& meldung) {
  QTemporaryDir daten;
  ASSERT_TRUE(daten.isValid());
  QProcess p;
  p.setProcessEnvironment(umgebung);
  p.start(QStringLiteral(EBRIX_PROGRAMM), {"--datenordner", daten.path()});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_EQ(p.readAllStandardError().toStdString(), meldung.toUtf8().toStdString());
  EXPECT_TRUE(QDir(daten.path()).isEmpty());
}

TEST(Programmstart, OhneAnzeigeSagtEsDeutschUndEndetMitFehlercode) {
  QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
  umgebung.remove("DISPLAY");
  umgebung.remove("WAYLAND_DISPLAY");
  umgebung.insert("QT_QPA_PLATFORM", "");  // as the test programs set it for themselves
  startetNichtUndSagt(umgebung,
                      "EBRIX2 kann nicht starten: Es ist keine Bildschirmanzeige eingestellt (weder DISPLAY noch "
                      "WAYLAND_DISPLAY). Das Programm braucht eine Desktop-Sitzung; bitte starten Sie es dort, etwa "
                      "aus einem Terminalfenster des Desktops.\n");
}

// The display named is not there: no X server on :97, no Wayland socket in the runtime folder.
// With XDG_SESSION_TYPE=wayland Qt tries Wayland first and X after it; Debian's Qt may not have the
// Wayland platform at all, then X alone is tried.
TEST(Programmstart, EineNichtErreichbareAnzeigeSagtEsDeutschUndEndetMitFehlercode) {
  const QString schluss =
      " Das Programm braucht eine Desktop-Sitzung; bitte starten Sie es dort, etwa aus einem Terminalfenster des "
      "Desktops.\n";
  const std::vector<std::pair<std::vector<std::pair<QString, QString>>, QString>> faelle = {
      {{{"DISPLAY", ":97"}},
       "EBRIX2 kann nicht starten: Die Bildschirmanzeige \":97\" aus DISPLAY ist nicht erreichbar."},
      {{{"WAYLAND_DISPLAY", "wayland-0"}},
       "EBRIX2 kann nicht starten: Die Bildschirmanzeige \"wayland-0\" aus WAYLAND_DISPLAY ist nicht erreichbar."},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":97"}, {"XDG_SESSION_TYPE", "wayland"}},
       "EBRIX2 kann nicht starten: Weder die Bildschirmanzeige \":97\" aus DISPLAY noch \"wayland-0\" aus "
       "WAYLAND_DISPLAY ist erreichbar."},
      {{{"QT_QPA_PLATFORM", "xcb"}},
       "EBRIX2 kann nicht starten: Die in QT_QPA_PLATFORM eingestellte Plattform \"xcb\" erreicht keine "
       "Bildschirmanzeige (weder DISPLAY noch WAYLAND_DISPLAY ist eingestellt)."},
  };
  for (const auto& [variablen, meldung] : faelle) {
    QTemporaryDir laufzeit;
    ASSERT_TRUE(laufzeit.isValid());
    QProcessEnvironment umgebung = ohneAnzeigen(laufzeit);
    QString name;
    for (const auto& [variable, wert] : variablen) {
      umgebung.insert(variable, wert);
      name += variable + '=' + wert + ' ';
    }
    SCOPED_TRACE(name.toStdString());
    startetNichtUndSagt(umgebung, meldung + schluss);
  }
}

}  // namespace
