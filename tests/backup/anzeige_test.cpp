// The backup window as the farmer reads it: the questions that replace an archive default to "Nein",
// and the coloured bars of its pages are legible (contrast by the WCAG formula, letters whole).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "backup/q_datensicherung_neu.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString kArchiv = QStringLiteral("ebrix20_backup_2024_06_15.zip");

// Relative luminance and contrast ratio as WCAG 2 defines them.
double leuchtdichte(QRgb f) {
  auto kanal = [](int c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * kanal(qRed(f)) + 0.7152 * kanal(qGreen(f)) + 0.0722 * kanal(qBlue(f));
}
double kontrast(QRgb a, QRgb b) {
  const double la = leuchtdichte(a), lb = leuchtdichte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The label as drawn and how often each colour stands in it; its most frequent colour is the ground.
struct Gezeigt {
  QImage bild;
  QHash<QRgb, int> anzahl;
  QRgb grund = 0;
};

Gezeigt gezeigt(QLabel* l) {
  Gezeigt g;
  g.bild = l->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < g.bild.height(); ++y)
    for (int x = 0; x < g.bild.width(); ++x) ++g.anzahl[g.bild.pixel(x, y) & 0xffffff];
  int meist = 0;
  for (auto it = g.anzahl.cbegin(); it != g.anzahl.cend(); ++it)
    if (it.value() > meist) meist = it.value(), g.grund = it.key();
  return g;
}

// The rows of the label's image where ink stands: first and last (-1, -1 for none).
std::pair<int, int> tintenzeilen(QLabel* l) {
  const Gezeigt g = gezeigt(l);
  int erste = -1, letzte = -1;
  for (int y = 0; y < g.bild.height(); ++y)
    for (int x = 0; x < g.bild.width(); ++x)
      if ((g.bild.pixel(x, y) & 0xffffff) != g.grund) {
        if (erste < 0) erste = y;
        letzte = y;
        break;
      }
  return {erste, letzte};
}

// The contrast between the ground and the colour furthest from it (the ink), 0 for a label with no ink.
double gezeigterkontrast(QLabel* l) {
  const Gezeigt g = gezeigt(l);
  double best = 0;
  for (auto it = g.anzahl.cbegin(); it != g.anzahl.cend(); ++it) best = std::max(best, kontrast(g.grund, it.key()));
  return best;
}

class Sicherungsanzeige : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    einstellungstext[et::LetzteSicherung] = "01.05.2024";
  }
  std::unique_ptr<Q_Datensicherung_neu> oeffnen() {
    laufwerke.liste.clear();
    laufwerke.hinzu(QDir::rootPath(), "System");
    auto w = std::make_unique<Q_Datensicherung_neu>();
    w->aktivieren();
    laufwerke.hinzu(stick.path(), "KALTO_ROT");
    return w;
  }
  Testlaufwerke laufwerke;
  QTemporaryDir stick;
};

// A second backup on the same day meets both questions; Enter on either keeps the archive there.
TEST_F(Sicherungsanzeige, BothReplaceQuestionsDefaultToNo) {
  tier("4711");
  {
    auto w = oeffnen();
    Skriptdialoge s;
    s.alleFragen(true);
    s.meldungenIgnorieren(true);
    s.anfrage("~Hinweis!!! Die Datensicherung sollte immer", true);
    w->start_sicherung_Click();
    w->weiter_laufwerkwahl_Click();
    ASSERT_TRUE(QFile::exists(stick.filePath(kArchiv)));
  }
  auto w = oeffnen();
  Skriptdialoge s;
  s.anfrage("~Hinweis!!! Die Datensicherung sollte immer", true)
      .frage("Für den heutigen Tag existiert bereits eine Datensicherung. Soll diese überschrieben werden?", false)
      .frage("Auf dem externen Datenträger befindet sich bereits eine Datensicherung mit dem Namen " + stick.path() +
                 "/" + kArchiv + ". Soll die Datensicherung dennoch kopiert werden?",
             false);
  w->start_sicherung_Click();
  w->weiter_laufwerkwahl_Click();
  EXPECT_EQ(s.bericht(), "");
  QStringList fragen;
  for (const auto& g : s.gesehen())
    if (g.art == Dialogart::Frage) fragen << g.text.left(30) + (g.vorgabe == Antwort::Nein ? " Nein" : " Ja");
  EXPECT_EQ(fragen, (QStringList{"Für den heutigen Tag existiert Nein", "Auf dem externen Datenträger b Nein"}));
}

// Every coloured label of every page, with the summary lines in both their colours (done and NOT
// done), at the window's smallest size: contrast at least 4.5:1, the height of its lines whole and
// a row of ground above and below the letters.
TEST_F(Sicherungsanzeige, ColouredBarsAreLegibleAndWhole) {
  auto w = oeffnen();
  w->show();
  w->resize(w->minimumSizeHint());  // as small as the window goes
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  QStringList fehler;
  for (const QString& text : {QStringLiteral("Das Backup wurde mit dem Backup-Konzept gestartet (gjpqy)."),
                              QStringLiteral("Das Backup wurde NICHT erstellt (gjpqy).")}) {
    for (QLabel* b : w->binfos) b->setText(text);
    w->weiter_cloud_Click();  // the summary page colours each line by its text
    for (QLabel* b : w->binfos) b->setText(text);
    for (QLabel* l : w->findChildren<QLabel*>()) {
      if (!l->styleSheet().contains("background-color")) continue;
      // its page brought to the front, on every level of tabs
      for (QTabWidget* tab : w->findChildren<QTabWidget*>())
        for (int i = 0; i < tab->count(); ++i)
          if (tab->widget(i)->isAncestorOf(l)) {
            tab->setTabEnabled(i, true);
            tab->setCurrentIndex(i);
          }
      if (l->text().isEmpty()) l->setText("15.06.2024");  // the dates of the last backups
      l->show();
      QApplication::processEvents();
      const QString name = l->objectName().isEmpty() ? l->text() : l->objectName();
      const double k = gezeigterkontrast(l);
      if (k < 4.5) fehler << QString("%1: Kontrast %2:1").arg(name).arg(k, 0, 'f', 2);
      const QFontMetrics fm(l->font());
      const int noetig = l->hasHeightForWidth() ? l->heightForWidth(l->width()) : l->sizeHint().height();
      if (l->height() < std::max(noetig, fm.height()))
        fehler << QString("%1: %2 Pixel hoch, die Zeilen brauchen %3").arg(name).arg(l->height()).arg(noetig);
      // ground above and below the letters: none is cut at the bar's edge
      const auto [erste, letzte] = tintenzeilen(l);
      if (erste <= 0 || letzte >= l->height() - 1)
        fehler << QString("%1: Schrift von Zeile %2 bis %3 bei %4 Pixel Höhe").arg(name).arg(erste).arg(letzte).arg(l->height());
    }
  }
  fehler.removeDuplicates();
  EXPECT_EQ(fehler, QStringList());
}

}  // namespace
