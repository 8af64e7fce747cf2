// The herd windows as a user sees them: every box shows its whole text and has room for what can
// be typed, nothing is cut off or overlaps, on a small screen and with long entries in the lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/eintippen.h"
#include "common/feldbreite.h"
#include "common/layoutpruefung.h"
#include "common/tabfolge.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdeneingabe.h"
#include "sales/herdenlisten.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Herdenlayout : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    // Long entries widen the pick lists, which must not squeeze the boxes beside them.
    db().einfuegen("Stammdaten_Stallnummer", {{"Inhalt", "Stall-Nord"}});
    db().einfuegen("Stammdaten_Kunde", {{"Inhalt", "Viehhandel Meier Gmb"}});
    tier("Sau-12345678901", "Sau");
    tier("Stall-Nord-12", "Ferkel", {{"Stallnr", "Stall-Nord"}, {"Geburtsdatum", "24.11.2024"}});
  }
};

TEST_F(Herdenlayout, SaleAndPurchaseEntryShowsEveryBoxWhole) {
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe f(nullptr);
  f.show();
  test::tippen(f.tdat, "14.12.2026");
  test::tippen(f.kom[3], "Stall-Nord");
  test::tippen(f.tz[3], "99999,99");
  for (int i = 0; i < 3; ++i) test::tippen(f.kom[size_t(i)], "Zuchtbetrieb Huber 2");
  EXPECT_EQ(test::zuschmalefelder(&f), QStringList());
  EXPECT_EQ(test::layoutfehler(&f), QStringList());
}

TEST_F(Herdenlayout, LossEntryShowsEveryBoxWhole) {
  eingabemodus = "Neu";
  EB_Verluste_Ferkel_Eingabe f(nullptr);
  f.show();
  test::tippen(f.tdat, "14.12.2026");
  test::tippen(f.tz[1], "99999,99");
  for (QComboBox* k : f.kom) test::tippen(k, "Zuchtbetrieb Huber 2");  // 20 characters, as the fields hold
  EXPECT_EQ(test::zuschmalefelder(&f), QStringList());
  EXPECT_EQ(test::layoutfehler(&f), QStringList());
}

TEST_F(Herdenlayout, SaleOfAnimalsShowsEveryBoxWhole) {
  EB_Verkauf_Schweine f;
  f.show();
  EXPECT_EQ(test::zuschmalefelder(&f), QStringList());
  EXPECT_EQ(test::layoutfehler(&f), QStringList());
}

TEST_F(Herdenlayout, ListsShowTheirButtonsWhole) {
  EB_Verkauf_Ferkel a;
  a.show();
  EXPECT_EQ(test::layoutfehler(&a), QStringList());
  EB_Verluste_Ferkel b;
  b.show();
  EXPECT_EQ(test::layoutfehler(&b), QStringList());
}

}  // namespace
}  // namespace ebrix

namespace ebrix {
namespace {

// Tab runs through the booking data, then the disposal choice and the piglet grid, then the buttons.
TEST_F(Herdenlayout, TabRunsThroughDataChoiceGridAndButtons) {
  eingabemodus = "Neu";
  EB_Verkauf_Ferkel_Eingabe v(nullptr);
  v.show();
  const QStringList teil{"optiverkauf0", "optiverkauf1", "optiverkauf2", "gridli", "ok0", "ok2", "abbrechen"};
  EXPECT_EQ(test::tabkette(&v),
            QStringList({"tdat", "tz0", "kom3", "tz1", "tz2", "tz3", "tz4", "tz5", "tz6", "kom0", "kom1", "kom2"}) + teil);
  EB_Verluste_Ferkel_Eingabe l(nullptr);
  l.show();
  EXPECT_EQ(test::tabkette(&l), QStringList({"tdat", "tz0", "tz1", "kom0", "kom1", "kom2", "kom3"}) + teil);
}

}  // namespace
}  // namespace ebrix

namespace ebrix {
namespace {

TEST_F(Herdenlayout, SaleOfAnimalsTabsThroughItsFiveFieldsInOrder) {
  EB_Verkauf_Schweine f;
  f.show();
  const QStringList kette = test::tabkette(&f);
  const QStringList felder{"tdat0", "tz0", "tz1", "kom0", "kom1"};
  const qsizetype anfang = kette.indexOf("tdat0");
  ASSERT_GE(anfang, 0) << kette.join(' ').toStdString();
  EXPECT_EQ(kette.mid(anfang, 5), felder) << kette.join(' ').toStdString();
}

}  // namespace
}  // namespace ebrix
