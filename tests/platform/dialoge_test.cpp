// The real input box of the dialog service, built but not run.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>

#include "common/layoutpruefung.h"
#include "platform/anwendung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

using namespace ebrix;

TEST(Eingabefenster, LangeFrageBrichtUmUndDasFensterPasstAufDenSchirm) {
  const QString frage =
      "Bitte legen Sie fest, auf welche Länge (1 bis 15) die Saunummern geändert werden soll. Die Zahl sollte "
      "nicht höher sein als ihre längste Stallnummer (meisten 3 bis 4-stellig). Ist eine Saunummer länger, dann "
      "wird nichts verändert.";
  auto dlg = eingabefenster(frage, {}, "4");
  dlg->show();
  EXPECT_EQ(dlg->labelText(), frage);
  EXPECT_EQ(dlg->textValue(), "4");
  EXPECT_LE(dlg->width(), 640);
  EXPECT_EQ(test::layoutfehler(dlg.get()), QStringList());
  // both buttons lie inside the box
  auto* knoepfe = dlg->findChild<QDialogButtonBox*>();
  ASSERT_TRUE(knoepfe);
  EXPECT_TRUE(dlg->rect().contains(QRect(knoepfe->mapTo(dlg.get(), QPoint(0, 0)), knoepfe->size())));

  // a short question keeps its one line
  auto kurz = eingabefenster("Welche Stallnr?", {}, {});
  kurz->show();
  EXPECT_EQ(test::layoutfehler(kurz.get()), QStringList());
}

TEST(Ausnahmeabfangen, EinDatenbankfehlerImHandlerWirdGemeldetStattDasProgrammZuBeenden) {
  Skriptdialoge s;
  EXPECT_TRUE(ausnahmeabfangen([] { return true; }));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  s.meldung("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)");
  EXPECT_FALSE(ausnahmeabfangen([]() -> bool {
    throw DatenbankFehler("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)", 5);
  }));
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(QApplication::overrideCursor());  // the hourglass of the failed action is gone
}
