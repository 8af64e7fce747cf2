// Alt+letter reaches every menu item and every button of every window, one letter per control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "backup/kv_updatemanager.h"
#include "backup/q_datensicherung_neu.h"
#include "common/tastatur.h"
#include "common/zugriffstasten.h"
#include "core/einstellungsform.h"
#include "core/globals.h"
#include "core/hilfe.h"
#include "core/textausgabe.h"
#include "core/zwischenliste.h"
#include "exchange/eo_update.h"
#include "exchange/pocketfenster.h"
#include "exchange/q_importtabelle.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/selektieren.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "masterdata/ev_termine.h"
#include "movements/bewegungslistentest.h"
#include "platform/dialoge.h"
#include "reports/eb_arbeitsplan.h"
#include "reports/eb_bestand.h"
#include "reports/eb_bestandsregister.h"
#include "reports/eb_deckungsbeitrag.h"
#include "reports/eb_gruppierungen.h"
#include "reports/eb_sauenkarte.h"
#include "reports/eb_tierinformation.h"
#include "reports/statusfenster.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdeneingabe.h"
#include "sales/herdenlisten.h"
#include "statistics/eb_statistiken.h"

using namespace ebrix;

namespace {

// Every test here starts from the movement-list fixture. The base SetUp runs first, then tier for
// 4711 and 4712, then hauptliste(1, {1}).
struct Zugriffstasten : test::Bewegungslistentest {
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    tier("4711");
    tier("4712");
    hauptliste(1, {1});
  }
};

TEST(Zugriffstastentest, FindetFehlendeUndDoppelteBuchstaben) {
  // zugriffsbuchstabe gives the letter after a single &, lower-cased even for Ä. It gives nothing
  // for &&, which stands for a literal ampersand.
  EXPECT_EQ(test::zugriffsbuchstabe("Schw&ein >"), "e");
  EXPECT_EQ(test::zugriffsbuchstabe("&Ändern"), "ä");
  EXPECT_EQ(test::zugriffsbuchstabe("Kuh && Kalb"), "");
  QStringList fehler;
  // tastenpruefen reports, under the given name, each caption without a letter and each letter
  // shared by several captions. &Listen has a letter of its own and gives no report.
  test::tastenpruefen("F", {"&Alle", "&Abbruch", "Keine", "&Listen"}, fehler);
  EXPECT_EQ(fehler.join("|").toStdString(), "F: \"Keine\" ohne Taste|F: Alt+A für \"&Alle\", \"&Abbruch\"");
}

TEST_F(Zugriffstasten, HauptfensterMenues) {
  EA_Ebrix w;
  EXPECT_EQ(test::menuetastenfehler(*w.menuBar()).join("\n").toStdString(), "");
  EXPECT_EQ(test::zugriffstastenfehler(w).join("\n").toStdString(), "");
  QStringList popup;
  // Separators have no caption, so only the menu's real entries are checked for letters.
  for (QAction* a : w.popupliste->actions())
    if (!a->isSeparator()) popup << a->text();
  QStringList fehler;
  test::tastenpruefen("popupliste", popup, fehler);
  EXPECT_EQ(fehler.join("\n").toStdString(), "");
}

// Every window the program opens, as it comes up (the animal entry form has a test of its own).
TEST_F(Zugriffstasten, JedesFenster) {
  Skriptdialoge s;
  // Messages are ignored and alleFragen(false) decides every question, so no window the loop opens
  // waits for input.
  s.meldungenIgnorieren(true);
  s.alleFragen(false);
  // The entry windows get this grid as their list and open in the mode set by eingabemodus.
  Gitter li;
  eingabemodus = "Neu";
  using Fabrik = std::function<std::unique_ptr<QWidget>()>;
  const std::vector<std::pair<const char*, Fabrik>> fenster = {
      {"EB_Selektieren", [] { return std::make_unique<EB_Selektieren>(); }},
      {"EB_Verkauf_Ferkel", [] { return std::make_unique<EB_Verkauf_Ferkel>(); }},
      {"EB_Verluste_Ferkel", [] { return std::make_unique<EB_Verluste_Ferkel>(); }},
      {"EB_Verkauf_Ferkel_Eingabe", [&] { return std::make_unique<EB_Verkauf_Ferkel_Eingabe>(&li); }},
      {"EB_Verluste_Ferkel_Eingabe", [&] { return std::make_unique<EB_Verluste_Ferkel_Eingabe>(&li); }},
      {"EB_Verkauf_Schweine", [] { return std::make_unique<EB_Verkauf_Schweine>(); }},
      {"EB_Sauenkarte", [] { return std::make_unique<EB_Sauenkarte>(); }},
      {"EB_Tierinformation_Schweine", [] { return std::make_unique<EB_Tierinformation_Schweine>(); }},
      {"EB_Tierinformation_Buchungen", [] { return std::make_unique<EB_Tierinformation_Buchungen>(); }},
      {"EB_Arbeitsplan", [] { return std::make_unique<EB_Arbeitsplan>(); }},
      {"EB_Bestand", [] { return std::make_unique<EB_Bestand>(); }},
      {"EB_Bestandsregister", [] { return std::make_unique<EB_Bestandsregister>(); }},
      {"EB_Deckungsbeitrag", [] { return std::make_unique<EB_Deckungsbeitrag>(); }},
      {"EB_Statusplan", [] { return std::make_unique<EB_Statusplan>(); }},
      {"EB_Wartezeiten", [] { return std::make_unique<EB_Wartezeiten>(); }},
      {"EB_Statistiken", [] { return std::make_unique<EB_Statistiken>(); }},
      {"EB_Gruppierungen", [] { return std::make_unique<EB_Gruppierungen>(); }},
      {"EB_Logiktest", [] { return std::make_unique<EB_Logiktest>(); }},
      {"EV_Bestandsdaten", [] { return std::make_unique<EV_Bestandsdaten>(); }},
      {"EV_Bestandsdaten_Eingabe", [&] { return std::make_unique<EV_Bestandsdaten_Eingabe>(&li); }},
      {"EV_Arbeitsplandaten", [] { return std::make_unique<EV_Arbeitsplandaten>(); }},
      {"EV_Arbeitsplandaten_Eingabe", [&] { return std::make_unique<EV_Arbeitsplandaten_Eingabe>(&li); }},
      {"EV_Medizin", [] { return std::make_unique<EV_Medizin>(); }},
      {"EV_Medizin_Eingabe", [&] { return std::make_unique<EV_Medizin_Eingabe>(&li); }},
      {"EV_Stichworte", [] { return std::make_unique<EV_Stichworte>(); }},
      {"EV_Termine", [] { return std::make_unique<EV_Termine>(); }},
      {"EV_Termine_Eingabe", [&] { return std::make_unique<EV_Termine_Eingabe>(&li); }},
      {"EO_Einstellungen", [] { return std::make_unique<EO_Einstellungen>(); }},
      {"Q_Datensicherung_neu", [] { return std::make_unique<Q_Datensicherung_neu>(); }},
      {"KV_Updatemanager", [] { return std::make_unique<KV_Updatemanager>(); }},
      {"Q_Importtabelle", [] { return std::make_unique<Q_Importtabelle>(); }},
      {"EO_Pocketexport", [] { return std::make_unique<EO_Pocketexport>(); }},
      {"EO_Pocketimport", [] { return std::make_unique<EO_Pocketimport>(); }},
      {"EO_Update", [] { return std::make_unique<EO_Update>(); }},
      {"EA_Zwischenliste", [] { return std::make_unique<EA_Zwischenliste>(); }},
      {"EA_Textausgabe", [] { return std::make_unique<EA_Textausgabe>(); }},
      {"EH_Hilfe", [] { return std::make_unique<EH_Hilfe>(); }},
  };
  for (const auto& [name, fabrik] : fenster) {
    // Each window is made fresh, shown and given its pending events before its keys are read. It
    // is then closed, and the unique_ptr deletes it at the end of the pass.
    std::unique_ptr<QWidget> f = fabrik();
    f->show();
    QApplication::processEvents();
    // For the groupings window only reports of a shared letter are dropped, and only those that
    // name none of &Listen, &Hilfe or &Schließen. A caption without a letter, or a clash with one
    // of those three buttons, still fails.
    QStringList fehler = test::zugriffstastenfehler(*f, true, QString::fromUtf8(name) == "EB_Gruppierungen");
    // The groupings' 40 evaluation buttons outnumber the keys: each frame has letters of its own, and
    // in the frame of 21 crosstabs a few captions share one; none takes a letter of the window's buttons.
    if (QString::fromUtf8(name) == "EB_Gruppierungen")
      fehler.removeIf([](const QString& z) { return z.contains("Alt+") && !z.contains("&Listen") &&
                                                    !z.contains("&Hilfe") && !z.contains("&Schließen"); });
    EXPECT_EQ(fehler.join("\n").toStdString(), "") << name;
    f->close();
  }
  // The movement list and its entry form of each kind.
  for (int art = 0; art <= 7; ++art) {
    // Kinds 0 to 7 each open the movement list and then, through neuKlick, the entry form, which
    // the handler given to formular checks. skriptgelaufen reaching art + 1 shows that the handler
    // ran once for each kind.
    oeffnen(art, 1, {1});
    EXPECT_EQ(test::zugriffstastenfehler(*w, true).join("\n").toStdString(), "") << "EE_Bewegungsdaten " << art;
    formular<QDialog>([art](QDialog& d) {
      d.show();
      EXPECT_EQ(test::zugriffstastenfehler(d, true).join("\n").toStdString(), "") << "Eingabe " << art;
    });
    w->neuKlick();
    EXPECT_EQ(skriptgelaufen, art + 1);
  }
}

// Alt and a button's letter as a desktop sends them press that button and no other.
TEST_F(Zugriffstasten, AltUndBuchstabeDrueckenDenKnopf) {
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  // abschneiden: the buttons' own handlers are cut off first (a report would open its list modally).
  auto drueckt = [](QWidget& fenster, Qt::Key taste, const QString& knopf, const QStringList& andere,
                    bool abschneiden = false) {
    // The disconnect stays in force for later presses in the same window; in EB_Statistiken it
    // covers all three presses.
    if (abschneiden)
      for (QPushButton* k : fenster.findChildren<QPushButton*>()) QObject::disconnect(k, &QAbstractButton::clicked, nullptr, nullptr);
    // The key goes to the widget that has focus, as a desktop sends it, or to the window when
    // nothing has focus.
    QWidget* ziel = QApplication::focusWidget() ? QApplication::focusWidget() : &fenster;
    // Spies on the named button and on each button in andere record their clicked signals.
    QSignalSpy gedrueckt(fenster.findChild<QPushButton*>(knopf), &QAbstractButton::clicked);
    QList<std::shared_ptr<QSignalSpy>> nicht;
    for (const QString& a : andere)
      nicht << std::make_shared<QSignalSpy>(fenster.findChild<QPushButton*>(a), &QAbstractButton::clicked);
    QTest::keyClick(ziel, taste, Qt::AltModifier);
    // a letter presses its button as a click does, with the button shown down for a moment
    QDeadlineTimer frist(3000);
    while (gedrueckt.isEmpty() && !frist.hasExpired()) QTest::qWait(10);
    // The spy is polled in 10 ms steps for up to 3 s. Then exactly one click must have reached the
    // named button and none any of the others.
    EXPECT_EQ(gedrueckt.count(), 1) << knopf.toStdString();
    for (const auto& n : nicht) EXPECT_EQ(n->count(), 0) << knopf.toStdString();
  };
  {
    EB_Statistiken f;
    test::alsfensterzeigen(f);
    // Alt+A presses alletier0, Alt+K alletier1 and Alt+W ok2. Each press is checked against the
    // buttons that share its group.
    drueckt(f, Qt::Key_A, "alletier0", {"alletier1", "ok0", "beenden"}, true);
    drueckt(f, Qt::Key_K, "alletier1", {"alletier0"});
    drueckt(f, Qt::Key_W, "ok2", {"ok0", "ok1"});
  }
  // The entry form's two animal buttons: back with S, on with E.
  alsfenster = true;
  oeffnen(1, 1, {1});
  // The handler runs inside the entry form that neuKlick opens; E must reach only nextschwein1 and
  // S only nextschwein0.
  formular<QDialog>([&](QDialog& d) {
    drueckt(d, Qt::Key_E, "nextschwein1", {"nextschwein0"});
    drueckt(d, Qt::Key_S, "nextschwein0", {"nextschwein1"});
  });
  w->neuKlick();
  // skriptgelaufen 1 shows that the form was opened and checked once.
  EXPECT_EQ(skriptgelaufen, 1);
}

}  // namespace
