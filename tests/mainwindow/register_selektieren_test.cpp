// Selecting animals by criterion: each button on a small herd, adding versus replacing, departed
// animals, the combo lists and the remembered check box of the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "common/tastatur.h"
#include "common/knopftasten.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/selektieren.h"

namespace ebrix {
namespace {

class Selektion : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    // The herd is laid out so that each criterion has a different answer. S2 and S4 use other
    // spellings of the same group and nurse values. S4 has departed. S1 and S2 were mated after
    // their last farrowing (S2 never farrowed), while S3 farrowed after its last mating.
    tier("S1", "Sau", {{"Gruppe", "Zuchtsau"}, {"Rasse", "DL"}, {"Stallnr", "A1"}, {"Anz_Belegungen", 2},
                       {"Anz_Ferkelungen", 1}, {"Mechanische_Amme", "J"}, {"L_Belegung", "10.05.2006"},
                       {"L_Ferkelung", "01.04.2006"}});
    tier("S2", "Sau", {{"Gruppe", "zuchtsau"}, {"Rasse", "Pietrain"}, {"Stallnr", "A2"}, {"L_Belegung", "01.03.2006"},
                       {"Mechanische_Amme", "j"}});
    tier("S3", "Sau", {{"Gruppe", ""}, {"Anz_Belegungen", 5}, {"Anz_Ferkelungen", 3}, {"L_Belegung", "01.01.2006"},
                       {"L_Ferkelung", "01.05.2006"}, {"Mechanische_Amme", "N"}});
    tier("S4", "Sau", {{"Gruppe", "Zuchtsau"}, {"Abgangsdatum", "01.02.2024"}, {"Anz_Belegungen", 9},
                       {"Mechanische_Amme", "J"}, {"L_Ferkelung", "01.01.2024"}, {"Stallnr", "A1"}});
    tier("E1", "Eber", {{"Rasse", "DL"}, {"Stallnr", "A1"}});
    tier("M1", "Mast", {{"Gruppe", "Mastschwein"}});
    tier("F1", "Ferkel");
  }
  // Returns the numbers of the animals marked 'X', in ID order.
  QStringList selektiert() {
    QStringList r;
    Abfrage a = db().abfrage("select Nummer from Sauen where Selektiert = 'X' order by ID");
    while (a.naechste()) r << a.text(0);
    return r;
  }
};

struct Kriterium {
  // art is the button number of the criterion, and auswahl is the text of its combo box.
  int art;
  const char* auswahl;
  QStringList erwartet;
};
void PrintTo(const Kriterium& k, std::ostream* os) {
  *os << k.art << " '" << k.auswahl << "' -> " << k.erwartet.join(',').toStdString();
}
class SelektionJeKriterium : public Selektion, public ::testing::WithParamInterface<Kriterium> {};

TEST_P(SelektionJeKriterium, MarkiertGenauDieTreffendenTiereImBestand) {
  db().ausfuehren("update Sauen set Selektiert = 'X'");  // ticked box: the old selection goes first
  // The last argument true stands for the ticked box, so the old selection is replaced.
  selektieren(db(), GetParam().art, QString::fromUtf8(GetParam().auswahl), true);
  EXPECT_EQ(selektiert(), GetParam().erwartet);
}

// The whole herd except the departed S4, which selecting never newly marks.
const QStringList bestand{"S1", "S2", "S3", "E1", "M1", "F1"};
// Case matters: "sau" and "a1" hit nothing, and only S1 counts as Zuchtsau or nurse, since S2 has
// "zuchtsau" and "j". An empty group selects nothing. The matings criterion means at least that
// many: 2 gives S1 (2) and S3 (5), 6 gives nothing because S4's 9 belongs to a departed animal,
// and 0 or "abc" give the whole herd.
INSTANTIATE_TEST_SUITE_P(
    Knoepfe, SelektionJeKriterium,
    ::testing::Values(Kriterium{alleentselektieren, "", {}}, Kriterium{alleselektieren, "", bestand},
                      Kriterium{selektionart, "Sau", {"S1", "S2", "S3"}}, Kriterium{selektionart, "sau", {}},
                      Kriterium{selektionart, "Eber", {"E1"}}, Kriterium{selektiongruppe, "Zuchtsau", {"S1"}},
                      Kriterium{selektiongruppe, "", {}}, Kriterium{selektionrasse, "DL", {"S1", "E1"}},
                      Kriterium{selektionbelegungen, "2", {"S1", "S3"}}, Kriterium{selektionbelegungen, "0", bestand},
                      Kriterium{selektionbelegungen, "abc", bestand}, Kriterium{selektionbelegungen, "6", {}},
                      Kriterium{selektionferkelungen, "1", {"S1", "S3"}}, Kriterium{selektionammen, "", {"S1"}},
                      Kriterium{selektionbelegtohneferkelung, "", {"S1", "S2"}},
                      Kriterium{selektionferkelungohnebelegung, "", {"S3"}},
                      Kriterium{selektionstallnr, "A1", {"S1", "E1"}}, Kriterium{selektionstallnr, "a1", {}}),
    [](const auto& info) { return "k" + std::to_string(info.param.art) + "_" + std::to_string(info.index); });

TEST_F(Selektion, OhneHakenKommtDieAuswahlHinzuAbgaengeBehaltenIhreMarke) {
  db().ausfuehren("update Sauen set Selektiert = 'X' where Nummer = 'S4'");
  // With the box unticked each criterion adds to the marks. The departed S4 keeps the mark it had.
  selektieren(db(), selektionart, "Eber", false);
  selektieren(db(), selektionammen, "", false);
  EXPECT_EQ(selektiert(), QStringList({"S1", "S4", "E1"}));
  listeneuladen = 0;
  selektieren(db(), alleselektieren, "", false);
  // Each call sets listeneuladen to 1.
  EXPECT_EQ(listeneuladen, 1);
  // S4 shows up only because it kept its old mark.
  EXPECT_EQ(selektiert(), QStringList({"S1", "S2", "S3", "S4", "E1", "M1", "F1"}));
  // Button 0 clears every animal, departed ones too, whatever the check box says.
  selektieren(db(), alleentselektieren, "", false);
  EXPECT_EQ(selektiert(), QStringList());
  // A departed animal is never newly marked.
  selektieren(db(), selektiongruppe, "Zuchtsau", false);
  EXPECT_EQ(selektiert(), QStringList({"S1"}));
}

TEST_F(Selektion, ListenEnthaltenVerschiedeneNichtLeereWerte) {
  const Selektionslisten l = selektionslistenlesen(db());
  // An empty group is not listed.
  EXPECT_EQ(l.gruppen.size(), 2);  // Zuchtsau (either spelling) and Mastschwein
  EXPECT_TRUE(l.gruppen.contains("Mastschwein"));
  EXPECT_EQ(l.rassen, QStringList({"DL", "Pietrain"}));
  EXPECT_EQ(l.stallnummern, QStringList({"A1", "A2"}));
}

TEST_F(Selektion, EnterDruecktJedenKnopfEscSchliesstWieAbbrechen) {
  {
    EB_Selektieren f;
    EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
  }
  // Starts at 0 so the check below proves that Escape stored the tick.
  einstellungszahl[53] = 0;
  EB_Selektieren f;
  test::alsfensterzeigen(f);
  f.kon->setChecked(true);
  f.kom[0]->setFocus(Qt::TabFocusReason);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(einstellungszahl[53], 1);  // the tick is stored as Abbrechen stores it
}

TEST_F(Selektion, FensterMerktSichDenHakenUndLaedtNachJedemKlick) {
  int neugeladen = 0;
  {
    EB_Selektieren f([&] { ++neugeladen; });
    EXPECT_EQ(f.windowTitle(), "Schweine selektieren");
    EXPECT_FALSE(f.kon->isChecked());
    EXPECT_EQ(f.kom[0]->count(), 3);
    // kom[3] offers 30 entries and starts at "1".
    EXPECT_EQ(f.kom[3]->count(), 30);
    EXPECT_EQ(f.kom[3]->currentText(), "1");
    EXPECT_EQ(f.kom[5]->currentText(), "");
    f.kom[0]->setCurrentText("Mast");
    // entselekt[2] selects by kind, here Mast, and adds to the marks because the box is unticked.
    f.entselekt[2]->click();
    EXPECT_EQ(neugeladen, 1);
    EXPECT_EQ(selektiert(), QStringList({"M1"}));
    f.kon->setChecked(true);
    f.kom[5]->setCurrentText("A2");
    // With the box ticked, selecting by pen A2 replaces M1 with S2.
    f.entselekt[10]->click();
    EXPECT_EQ(selektiert(), QStringList({"S2"}));
    // Abbrechen stores the tick, and the next window opens with it set.
    f.abbv->click();
  }
  EXPECT_EQ(einstellungszahl[53], 1);
  EB_Selektieren wieder;
  EXPECT_TRUE(wieder.kon->isChecked());
  wieder.kon->setChecked(false);
  wieder.close();  // through the title bar: not stored
  EXPECT_EQ(einstellungszahl[53], 1);
}

}  // namespace
}  // namespace ebrix
