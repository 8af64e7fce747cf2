// The real boxes of the dialog service, built but not run, and what the scripted answerer sees.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>
#include <QScreen>

#include "common/layoutpruefung.h"
#include "platform/anwendung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/sanduhr.h"

using namespace ebrix;

// A three-sentence question must wrap instead of widening the input window: the window stays at
// most 640 pixels wide, reports no layout fault and keeps its button box inside its own rectangle.
TEST(Eingabefenster, LangeFrageBrichtUmUndDasFensterPasstAufDenSchirm) {
  const QString frage =
      "Bitte legen Sie fest, auf welche Länge (1 bis 15) die Saunummern geändert werden soll. Die Zahl sollte "
      "nicht höher sein als ihre längste Stallnummer (meisten 3 bis 4-stellig). Ist eine Saunummer länger, dann "
      "wird nichts verändert.";
  // The third argument presets the entry field, and textValue reads it back unchanged as "4".
  auto dlg = eingabefenster(frage, {}, "4");
  dlg->show();
  EXPECT_EQ(dlg->labelText(), frage);
  EXPECT_EQ(dlg->textValue(), "4");
  EXPECT_LE(dlg->width(), 640);
  EXPECT_EQ(test::layoutfehler(dlg.get()), QStringList());
  // both buttons lie inside the box
  auto* knoepfe = dlg->findChild<QDialogButtonBox*>();
  ASSERT_TRUE(knoepfe);
  // The box's top-left corner is mapped into the window's coordinates, so the rectangle compared
  // is the box's place inside the window.
  EXPECT_TRUE(dlg->rect().contains(QRect(knoepfe->mapTo(dlg.get(), QPoint(0, 0)), knoepfe->size())));

  // a short question keeps its one line
  auto kurz = eingabefenster("Welche Stallnr?", {}, {});
  kurz->show();
  EXPECT_EQ(test::layoutfehler(kurz.get()), QStringList());
}

TEST(Ausnahmeabfangen, EinDatenbankfehlerImHandlerWirdGemeldetStattDasProgrammZuBeenden) {
  Skriptdialoge s;
  // A handler that returns true passes its result straight through.
  EXPECT_TRUE(ausnahmeabfangen([] { return true; }));
  Sanduhr uhr;  // a caller's, further out
  // The scripted answerer is told the exact message to expect; an empty bericht afterwards means
  // the message shown matched it.
  s.meldung("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)");
  // The thrown DatenbankFehler does not escape: ausnahmeabfangen turns it into a false result, and
  // the override cursor is gone even though a Sanduhr is still alive in the enclosing scope.
  EXPECT_FALSE(ausnahmeabfangen([]() -> bool {
    throw DatenbankFehler("Die Datenbank ist gerade von einem anderen Programm gesperrt. (Fehlercode 5)", 5);
  }));
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(QApplication::overrideCursor());  // the hourglass of the failed action is gone
}

// Texts that look like markup, as a return file or a typed number may carry them.
const QStringList kMarkup = {"<img src=\"/usr/share/pixmaps/debian-logo.png\">", "<script>x</script>4711",
                             "<b>DE 0123</b>", "<a href=\"file:///etc/passwd\">Sau 7</a>"};

// Every kind of message box is tried with every markup-like sample, and the label Qt names
// qt_msgbox_label must hold plain text with the characters unchanged.
TEST(Klartext, MeldungenUndFragenZeigenDatenWortwoertlich) {
  for (const Dialogart art : {Dialogart::Meldung, Dialogart::Frage, Dialogart::FrageAbbrechen, Dialogart::Anfrage})
    for (const QString& text : kMarkup) {
      SCOPED_TRACE(text.toStdString());
      // Each sample really would be taken for rich text under automatic detection, so a PlainText
      // result shows that the box overrode the detection.
      ASSERT_TRUE(Qt::mightBeRichText(text));
      auto box = nachrichtenfenster(art, "Die Sau " + text + " anlegen?", {}, Symbol::Frage);
      auto* label = box->findChild<QLabel*>("qt_msgbox_label");
      ASSERT_TRUE(label);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_EQ(label->text(), "Die Sau " + text + " anlegen?");
    }
  // The prompt label of the input window keeps the same rule.
  auto dlg = eingabefenster("Nummer " + kMarkup[1], {}, {});
  EXPECT_EQ(dlg->findChild<QLabel*>()->textFormat(), Qt::PlainText);
}

TEST(Klartext, BeschriftungenZeigenDatenWortwoertlichAusserSieWollenMarkup) {
  for (const QString& text : kMarkup) {
    QLabel daten(text);
    // ensurePolished applies the application's polish without showing the label, which is enough
    // for the format rule to take effect.
    daten.ensurePolished();
    EXPECT_EQ(daten.textFormat(), Qt::PlainText) << text.toStdString();
  }
  QLabel gewollt;
  gewollt.setTextFormat(Qt::RichText);
  gewollt.setText("<b>Hinweis</b>");
  gewollt.ensurePolished();
  EXPECT_EQ(gewollt.textFormat(), Qt::RichText);
}

// Both defaults are run. The default button follows neinVorgabe, Escape always maps to No, and the
// scripted answerer records the default that the caller passed.
TEST(Fragen, DieVorgabeIstImFensterUndFuerDasSkriptSichtbar) {
  for (const bool neinVorgabe : {false, true}) {
    auto box = nachrichtenfenster(Dialogart::Frage, "Alles löschen?", {}, Symbol::Frage, neinVorgabe);
    EXPECT_EQ(box->defaultButton(), box->button(neinVorgabe ? QMessageBox::No : QMessageBox::Yes));
    EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
    Skriptdialoge s;
    s.frage("Alles löschen?", true);
    // dialoge() goes through the Skriptdialoge created just above, which answers true and keeps
    // what it saw.
    EXPECT_TRUE(dialoge().frage("Alles löschen?", {}, neinVorgabe));
    ASSERT_EQ(s.gesehen().size(), 1);
    EXPECT_EQ(s.gesehen()[0].vorgabe, neinVorgabe ? Antwort::Nein : Antwort::Ja);
  }
}
