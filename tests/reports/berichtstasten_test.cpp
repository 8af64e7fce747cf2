// The report windows worked with the keyboard from the moment they open: the focus starts in the
// first input, Tab runs through the inputs top to bottom and then the buttons, and Enter in an
// input runs the window's main button (or nothing), never the help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "common/fenstertasten.h"
#include "common/bildschirm.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/berichtsfenster.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/eb_arbeitsplan.h"
#include "reports/eb_bestand.h"
#include "reports/eb_bestandsregister.h"
#include "reports/eb_deckungsbeitrag.h"
#include "reports/eb_gruppierungen.h"
#include "reports/eb_sauenkarte.h"
#include "reports/eb_tierinformation.h"
#include "reports/statusfenster.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

struct Fensterfall {
  const char* name;
  std::function<std::unique_ptr<Berichtsfenster>()> oeffnen;
  const char* erstesfeld;  // where the focus starts
  const char* hauptknopf;  // what Enter in an input presses, "" for nothing
  QStringList beiFeldern = {};  // buttons that follow the input they work on
};

template <class F>
std::function<std::unique_ptr<Berichtsfenster>()> fenster() {
  return [] { return std::make_unique<F>(); };
}

const Fensterfall kFenster[] = {
    {"Infobericht", fenster<EB_Tierinformation_Schweine>(), "liste", "ok", {"alletier0", "alletier1"}},
    {"Buchungen", fenster<EB_Tierinformation_Buchungen>(), "optitieraus0", "ok"},
    {"Arbeitsplan", fenster<EB_Arbeitsplan>(), "liarplan", "",
     {"allearplan0", "allearplan1", "comarbplanoptionen", "woche0", "woche1", "woche2", "woche3"}},
    {"Bestand", fenster<EB_Bestand>(), "libestand", ""},
    {"Bestandsregister", fenster<EB_Bestandsregister>(), "tdat0", "ok"},
    {"Deckungsbeitrag", fenster<EB_Deckungsbeitrag>(), "optitieraus0", "ok"},
    {"Gruppierungen", fenster<EB_Gruppierungen>(), "kom0", ""},
    {"Sauenkarte", fenster<EB_Sauenkarte>(), "datali", "ok", {"alletier0", "alletier1", "alletier2", "alletier3"}},
    {"Statusplan", fenster<EB_Statusplan>(), "libelegt", "ok"},
    {"Logiktest", fenster<EB_Logiktest>(), "kon0", "ok"},
    {"Wartezeiten", fenster<EB_Wartezeiten>(), "gridli", "ok"},
};

class Berichtstasten : public test::Testdatenbank, public ::testing::WithParamInterface<Fensterfall> {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    tier("1", "Sau", {{"Status", "B"}, {"L_Belegung", "05.06.2024"}});
    skript = std::make_unique<Skriptdialoge>();
    skript->meldungenIgnorieren(true);  // the hints some windows give on opening
    skript->alleFragen(false);
  }
  void TearDown() override {
    skript.reset();
    Testdatenbank::TearDown();
  }
  std::unique_ptr<Skriptdialoge> skript;
};

using Berichtstastenfolge = Berichtstasten;

// The window fits the available area of a 1024 x 768 screen: it can be made that small, then every
// button lies inside it and no control is squeezed below its least size or cut off.
TEST_P(Berichtstasten, FitsTheAvailableAreaOfA1024x768Screen) {
  auto f = GetParam().oeffnen();
  EXPECT_EQ(test::fehler1024(*f), QStringList());
}

TEST_P(Berichtstasten, FocusStartsInTheFirstInputAndTabEndsWithHelpAndClose) {
  auto f = GetParam().oeffnen();
  test::alsfensterzeigen(*f);
  EXPECT_EQ(test::fokusname(), GetParam().erstesfeld);
  EXPECT_FALSE(f->hilfe->isDefault());
  EXPECT_EQ(test::tabfolgefehler(*f, GetParam().beiFeldern), QStringList());
}

TEST_P(Berichtstasten, EnterInAnInputRunsTheMainButtonOrNothingNeverTheHelp) {
  auto f = GetParam().oeffnen();
  test::alsfensterzeigen(*f);
  for (QPushButton* k : f->findChildren<QPushButton*>())
    EXPECT_FALSE(k->isDefault()) << k->objectName().toStdString();
  EXPECT_EQ(test::enterfehler(*f, GetParam().hauptknopf), QStringList());
}

// Tab pressed as a desktop sends it: from a list on to the next control, never from cell to cell;
// buttons that work on an input right after it, in reading order; the window's buttons last.
TEST_F(Berichtstastenfolge, TabRunsInReadingOrderAndLeavesEveryList) {
  struct Fall {
    const char* name;
    std::function<std::unique_ptr<Berichtsfenster>()> oeffnen;
    const char* von;
    QStringList weiter;
  };
  const Fall faelle[] = {
      {"Infobericht", fenster<EB_Tierinformation_Schweine>(), "liste", {"alletier0", "alletier1", "optitieraus0"}},
      {"Arbeitsplan", fenster<EB_Arbeitsplan>(), "liarplan", {"allearplan0", "allearplan1", "comarbplanoptionen", "tdat0"}},
      {"Arbeitsplan", fenster<EB_Arbeitsplan>(), "tdat0", {"calender", "woche0", "woche1", "woche2", "woche3", "kon0"}},
      {"Sauenkarte", fenster<EB_Sauenkarte>(), "datali", {"alletier0", "alletier1", "alletier2", "alletier3", "komdrucker", "ok"}},
      {"Statusplan", fenster<EB_Statusplan>(), "libelegt", {"ok", "hilfe", "beenden"}},
      {"Wartezeiten", fenster<EB_Wartezeiten>(), "gridli", {"ok", "hilfe", "beenden"}},
  };
  for (const Fall& fall : faelle) {
    auto f = fall.oeffnen();
    test::alsfensterzeigen(*f);
    QWidget* start = f->findChild<QWidget*>(fall.von);
    ASSERT_NE(start, nullptr) << fall.name;
    if (auto* g = qobject_cast<Gitter*>(start)) start = g->ansicht();
    start->setFocus(Qt::TabFocusReason);
    QStringList weg;
    for (qsizetype i = 0; i < fall.weiter.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      weg << test::fokusname();
    }
    EXPECT_EQ(weg, fall.weiter) << fall.name << " von " << fall.von;
  }
}

INSTANTIATE_TEST_SUITE_P(Fenster, Berichtstasten, ::testing::ValuesIn(kFenster),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ebrix
