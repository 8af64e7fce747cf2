// The start without a display: only where the platform is left to Qt and the environment names no
// display does the program refuse to start; a platform the user chose stays his.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QStringList>

#include "platform/anwendung.h"

namespace ebrix {
namespace {

TEST(OhneAnzeige, RefusesOnlyWhenThePlatformIsLeftToQtAndNoDisplayIsNamed) {
  const struct {
    const char* name;
    QStringList umgebung;  // NAME=value
    QStringList argumente;
    bool ohne;
  } faelle[] = {
      {"no display at all", {}, {}, true},
      {"platform variable set but empty", {"QT_QPA_PLATFORM="}, {}, true},
      {"empty display variables", {"DISPLAY=", "WAYLAND_DISPLAY="}, {}, true},
      {"X display", {"DISPLAY=:0"}, {}, false},
      {"Wayland display", {"WAYLAND_DISPLAY=wayland-0"}, {}, false},
      {"offscreen chosen", {"QT_QPA_PLATFORM=offscreen"}, {}, false},
      {"xcb chosen", {"QT_QPA_PLATFORM=xcb"}, {}, false},
      {"wayland chosen", {"QT_QPA_PLATFORM=wayland"}, {}, false},
      {"platform argument", {}, {"-platform", "offscreen"}, false},
      {"platform argument with two dashes", {}, {"--platform", "xcb"}, false},
      {"platform argument without a name", {}, {"--datenordner", "/tmp/x", "-platform"}, true},
      {"data folder only", {}, {"--datenordner", "/tmp/x"}, true},
  };
  for (const auto& f : faelle) {
    QProcessEnvironment umgebung;
    for (const QString& z : f.umgebung) umgebung.insert(z.section('=', 0, 0), z.section('=', 1));
    EXPECT_EQ(ohneAnzeige(QStringList{"ebrix2"} + f.argumente, umgebung), f.ohne) << f.name;
  }
}

}  // namespace
}  // namespace ebrix
