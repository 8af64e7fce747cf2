#pragma once
// The movement list opened over a main list as the main window holds it, for tests that drive it
// and its entry forms headless: the list is shown offscreen, the next entry form it opens is handed
// to a script instead of running modally, and the beep is counted, never sounded.
//
//   TEST_F(Bewegungslistentest, X) {
//     tier("4711");
//     oeffnen(2, 1, {1});  // kind 2 (farrowing), current row 1, row 1 marked
//     formular<EE_Bewegungsdaten_Ferkelung>([&](EE_Bewegungsdaten_Ferkelung& f) { ...; f.okKlick(0); });
//     w->neuKlick();
//   }

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "common/eintippen.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "movements/ee_bewegungsdaten.h"
#include "platform/gitter.h"
#include "platform/ton.h"

namespace ebrix::test {

class Bewegungslistentest : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    tonAusgabeSetzen([](int, int) {});
    tonanzahlZuruecksetzen();
  }
  void TearDown() override {
    w.reset();
    datali.reset();
    tonAusgabeSetzen(nullptr);
    Testdatenbank::TearDown();
  }

  // The main list: every field of Sauen for the animals the filter lets through (as the main
  // window's filters leave some out), one row per animal in the order of their IDs; the current
  // row and the marked rows counted from 1.
  void hauptliste(int aktuell, const QVector<int>& markiert, const QString& filter = QStringLiteral("1 = 1")) {
    datali = std::make_unique<Gitter>();
    datali->allowmultiselect(true);
    Abfrage a = db().abfrage("select * from Sauen where " + filter + " order by ID");
    datali->datensatzquelle(a);
    datali->aktuellezeile(aktuell);
    for (int z = 1; z <= datali->zeilenanzahl(); ++z) datali->zeilemarkiert(z, markiert.contains(z));
  }
  // The movement list of kind art (bewegungsart) over that main list, loaded and shown.
  void oeffnen(int art, int aktuell, const QVector<int>& markiert, const QString& filter = QStringLiteral("1 = 1")) {
    hauptliste(aktuell, markiert, filter);
    bewegungsart = art;
    w = std::make_unique<EE_Bewegungsdaten>(datali.get());
    w->laden();
    w->show();
  }
  // The next entry form the list opens is handed to skript instead of running modally; with
  // alsfenster set it is first shown as the active window, for scripts that work its keys.
  // skriptgelaufen counts the scripts that ran, so a test also sees the form open.
  template <class F>
  void formular(std::function<void(F&)> skript) {
    w->formularzeigen = [this, skript, fenster = alsfenster](QDialog& d) {
      auto* f = qobject_cast<F*>(&d);
      ASSERT_NE(f, nullptr);
      ++skriptgelaufen;
      if (fenster) alsfensterzeigen(*f);
      skript(*f);
    };
  }
  bool alsfenster = false;
  int skriptgelaufen = 0;

  // A box entered, typed into key by key and left, as the farmer does it (common/eintippen.h).
  static void betreten(QWidget* feld) { test::betreten(feld); }
  static void verlassen(QWidget* feld) { test::verlassen(feld); }
  static void tippen(QWidget* feld, const QString& text) { test::tippen(feld, text); }

  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }

  std::unique_ptr<Gitter> datali;
  std::unique_ptr<EE_Bewegungsdaten> w;
};

}  // namespace ebrix::test
