// The settings form: loading the arrays, the rules of OK (minimum lines per page, sort fields,
// the cycle-day warning, the list refill), the defaults button and the derived box.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/knopftasten.h"
#include "common/layoutpruefung.h"
#include "common/deutschezahlen.h"
#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/einstellungen.h"
#include "core/einstellungsform.h"
#include "core/globals.h"
#include "platform/dialoge.h"

namespace ebrix {
namespace {

// The line separator the form's warning text uses between its lines.
const QString zb = zeilenumbruch;

class Einstellungsform : public test::Testdatenbank {};

// Boxes 7, 8 and 9 feed entries 49, 50 and 52. For the lines-per-page box, 12 is raised to the
// minimum of 30. An empty box and text that is not a number both give 0, and an empty return means
// no warning.
TEST_F(Einstellungsform, ZeilenJeSeiteMindestensDreissigLeereBoxNull) {
  Einstellungsformwerte w = einstellungsformlesen();
  w.tzahl[7] = "12";
  w.tzahl[8] = "";
  w.tzahl[9] = "abc";
  EXPECT_EQ(einstellungsformuebernehmen(w), "");
  EXPECT_EQ(einstellungszahl[49], 30);
  EXPECT_EQ(einstellungszahl[50], 0);
  EXPECT_EQ(einstellungszahl[52], 0);
  w.tzahl[7] = "45";
  einstellungsformuebernehmen(w);
  EXPECT_EQ(einstellungszahl[49], 45);
}

// The boxes hold whole numbers: on the farmer's desktop a number with a decimal comma and an
// exponent still reads as its whole value, not as the digits before the comma.
class EinstellungsformDeutsch : public test::MitDeutschenZahlen<test::Testdatenbank> {};
// Under German number format, "4,5e1" gives 45 and "29,9" gives 29, which is cut, not rounded.
// abstandferkelungbelegung adds the whole parts: 25 + 6 = 31.
TEST_F(EinstellungsformDeutsch, ZahlenMitKommaUndExponentGeltenGanz) {
  Einstellungsformwerte w = einstellungsformlesen();
  w.tzahl[7] = "4,5e1";
  w.tzahl[0] = "29,9";
  EXPECT_EQ(einstellungsformuebernehmen(w), "");
  EXPECT_EQ(einstellungszahl[49], 45);
  EXPECT_EQ(einstellungszahl[34], 29);
  EXPECT_EQ(abstandferkelungbelegung("2,5e1", "6,9"), "31");
}

// Box 0 feeds entry 34 and box 4 feeds entry 39. The warning lists its lines in box order
// (farrowing-weaning, weaning-service, service-farrowing, service-check), and the values are
// stored anyway.
TEST_F(Einstellungsform, UnplausibleZyklustageWarnenInIhrerReihenfolgeUndBleiben) {
  Einstellungsformwerte w = einstellungsformlesen();
  w.tzahl[0] = "45";  // farrowing to weaning
  w.tzahl[4] = "40";  // service to check
  EXPECT_EQ(einstellungsformuebernehmen(w),
            "Bitte beachten Sie folgende durchschnittliche Abstände:" + zb + zb +
                "...der Abstand Ferkelung-Absetzung = 30 Tage" + zb +
                "...der Abstand Belegung-Trächtigkeitskontrolle = 22 Tage" + zb + zb +
                "Sie haben (zum Teil) diese Abstände wesentlich überschritten. Dies ist unlogisch und sollte "
                "korrigiert werden. Trotzdem wird Ihre Eingabe jetzt akzeptiert.");
  EXPECT_EQ(einstellungszahl[34], 45);
  EXPECT_EQ(einstellungszahl[39], 40);
  // Every range at its edges.
  w.tzahl[0] = "20";
  w.tzahl[1] = "14";
  w.tzahl[2] = "102";
  w.tzahl[4] = "34";
  EXPECT_EQ(einstellungsformuebernehmen(w), "");
  w.tzahl[1] = "2";
  w.tzahl[2] = "131";
  EXPECT_EQ(einstellungsformuebernehmen(w),
            "Bitte beachten Sie folgende durchschnittliche Abstände:" + zb + zb +
                "...der Abstand Absetzung-Belegung = 6 Tage" + zb + "...der Abstand Belegung-Ferkelung = 116 Tage" +
                zb + zb +
                "Sie haben (zum Teil) diese Abstände wesentlich überschritten. Dies ist unlogisch und sollte "
                "korrigiert werden. Trotzdem wird Ihre Eingabe jetzt akzeptiert.");
}

// An empty first sort field lets the second move up into text 33, and a second field equal to the
// first is dropped.
TEST_F(Einstellungsform, SortierfelderRueckenAufUndDoppelteEntfallen) {
  Einstellungsformwerte w = einstellungsformlesen();
  w.sortierung1 = "";
  w.sortierung2 = "Gruppe";
  einstellungsformuebernehmen(w);
  EXPECT_EQ(einstellungstext[33], "Gruppe");
  EXPECT_EQ(einstellungstext[34], "");
  w.sortierung1 = w.sortierung2 = "Nummer";
  einstellungsformuebernehmen(w);
  EXPECT_EQ(einstellungstext[33], "Nummer");
  EXPECT_EQ(einstellungstext[34], "");
  // The choice list starts with the empty entry and has 38 entries, with "ID" last.
  const QStringList felder = sortierfelder(db());
  ASSERT_EQ(felder.size(), 38);
  EXPECT_EQ(felder[0], "");
  EXPECT_EQ(felder[1], "Art");
  EXPECT_EQ(felder[37], "ID");
}

TEST_F(Einstellungsform, OkSpeichertDateiUndLaedtListeNurBeiZeilennummern) {
  Einstellungsformwerte w = einstellungsformlesen();
  w.kon[10] = true;
  listeneuladen = 0;
  // With entry 51 passed as the second argument, the list reload flag stays 0.
  EXPECT_TRUE(einstellungenbestaetigen(w, einstellungszahl[51]));
  EXPECT_EQ(listeneuladen, 0);
  // Zeroing entry 24 and reading the file back shows that OK saved kon[10] to the file.
  einstellungszahl[24] = 0;
  ASSERT_TRUE(einstellungenlesen());
  EXPECT_EQ(einstellungszahl[24], 1);

  w.kon[5] = true;  // row numbers in the main list
  // With kon[5] ticked and 0 passed, the reload flag becomes 1.
  EXPECT_TRUE(einstellungenbestaetigen(w, 0));
  EXPECT_EQ(listeneuladen, 1);
}

TEST_F(Einstellungsform, EnterDruecktJedenKnopf) {
  EO_Einstellungen f;
  // knoepfeohneenter names each button that does not react to Enter; an empty list means all of
  // them do.
  EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
}

TEST_F(Einstellungsform, FensterZeigtEinstellungenUndStandardAendertNurDieMaske) {
  einstellungszahl[45] = 2;
  einstellungszahl[67] = 1;
  einstellungszahl[24] = 1;
  einstellungstext[25] = "Hof Sonnenschein";
  einstellungstext[34] = "Nummer";
  EO_Einstellungen f;
  EXPECT_EQ(f.windowTitle(), "Einstellungen");
  EXPECT_EQ(f.sstab->currentIndex(), 0);
  EXPECT_TRUE(f.opti[2]->isChecked());
  EXPECT_TRUE(f.kon[2]->isChecked());  // date in header, 1 after the first start
  EXPECT_EQ(f.tzahl[2]->text(), "116");
  EXPECT_EQ(f.tzahl[3]->text(), "36");
  EXPECT_EQ(f.tzahl[2]->maxLength(), 3);
  EXPECT_EQ(f.tzahl[8]->maxLength(), 2);
  EXPECT_EQ(f.tsonst->maxLength(), 100);
  EXPECT_EQ(f.kom[0]->currentText(), "");
  EXPECT_EQ(f.kom[1]->currentText(), "Nummer");

  // Typing 25 and 7 refills box 3 with their sum, 32; the defaults 30 and 6 give its 36 the same
  // way.
  test::tippen(f.tzahl[0], "25");
  test::tippen(f.tzahl[1], "7");
  EXPECT_EQ(f.tzahl[3]->text(), "32");

  Skriptdialoge s;
  s.frage("Sollen die aktuellen Werte wirklich mit den Standard-Werten überschrieben werden?", false)
      .frage("Sollen die aktuellen Werte wirklich mit den Standard-Werten überschrieben werden?", true);
  // The first question is answered no, so the mask is unchanged; the second, answered yes, resets
  // the boxes and checks but keeps the farm name and the sort fields.
  f.standard->click();
  EXPECT_TRUE(f.kon[2]->isChecked());
  f.standard->click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(f.opti[0]->isChecked());
  EXPECT_FALSE(f.kon[2]->isChecked());
  EXPECT_TRUE(f.kon[9]->isChecked());
  EXPECT_TRUE(f.kon[10]->isChecked());
  EXPECT_EQ(f.tsonst->text(), "Hof Sonnenschein");
  EXPECT_EQ(f.kom[1]->currentText(), "Nummer");
  const char* standard[10] = {"30", "6", "116", "36", "22", "365", "14", "60", "14", "1000"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(f.tzahl[i]->text(), standard[i]) << i;
  // Closing discards the mask, so entries 45 and 46 keep the values they had before the form
  // opened.
  f.close();  // the title bar discards
  EXPECT_EQ(einstellungszahl[46], 1);
  EXPECT_EQ(einstellungszahl[45], 2);
}

TEST_F(Einstellungsform, JedeSeiteZeigtAlleFelderUngequetscht) {
  einstellungstext[25] = "Hof Sonnenschein";
  EO_Einstellungen f;
  f.show();
  // layoutfehlerAllerSeiten returns one text for each field on any tab page that is hidden or
  // squeezed; an empty list is a pass.
  EXPECT_EQ(test::layoutfehlerAllerSeiten(&f, f.sstab), QStringList());
}

TEST_F(Einstellungsform, OkUebernimmtDieMaske) {
  EO_Einstellungen f;
  f.opti[1]->setChecked(true);
  f.kon[0]->setChecked(true);
  f.kon[8]->setChecked(true);
  test::tippen(f.tzahl[6], "10");
  f.kom[0]->setCurrentText("Stallnr");
  // OK writes the mask into the arrays: opti[1] gives entry 45 the value 1, kon[0] feeds entry 43,
  // kon[8] entry 57, box 6 entry 42 and kom[0] text 33.
  f.ok->click();
  EXPECT_EQ(einstellungszahl[45], 1);
  EXPECT_EQ(einstellungszahl[43], 1);
  EXPECT_EQ(einstellungszahl[57], 1);
  EXPECT_EQ(einstellungszahl[42], 10);
  EXPECT_EQ(einstellungstext[33], "Stallnr");
}

}  // namespace
}  // namespace ebrix
