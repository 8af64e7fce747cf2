// The entry forms of farrowing, weaning, transfer, losses, piglet sale and treatment as a user sees
// them: every box shows its whole text and has room for what may be typed, nothing is cut off or
// overlaps, on a small screen with long entries in the pick lists and long stored values.
#include <gtest/gtest.h>

#include <QDialog>

#include "common/feldbreite.h"
#include "common/knopftasten.h"
#include "common/tastatur.h"
#include "common/layoutpruefung.h"
#include "common/tabfolge.h"
#include "movements/bewegungslistentest.h"

using namespace ebrix;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Formlayout : public test::Bewegungslistentest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    sau = tier("Sau-12345678901", "Sau", {{"Stallnr", "Stall-Nord"}, {"Gruppe", "Zuchtsauen Gruppe 1"}});
    tier("Stall-Nord-12", "Ferkel", {{"Stallnr", "Stall-Nord"}, {"Geburtsdatum", "24.11.2024"}});
    db().einfuegen("Stammdaten_Kunde", {{"Inhalt", "Viehhandel Meier Gmb"}});
    db().einfuegen("Stammdaten_Bemerkung", {{"Inhalt", "Bemerkung sehr lang!"}});
    db().einfuegen("Ferkelung", {{"Datum", "24.11.2024"}, {"Ferkel_Gesamt", 14}, {"Ferkel_Lebendig", 12},
                                 {"Stück_Gewicht_kg", 1.46}, {"Kosten", 123456.78}, {"Kennung", sau}});
    db().einfuegen("Absetzung", {{"Datum", "20.12.2024"}, {"Anzahl_Ferkel", 12}, {"Stück_Gewicht_kg", 7.5},
                                 {"Kennung", sau}});
    db().einfuegen("Verschiebung", {{"Datum", "01.12.2024"}, {"Anzahl_Ferkel", -12}, {"Zu_Saunr", "Sau-12345678902"},
                                    {"Kennung", sau}});
    db().einfuegen("Verluste", {{"Datum", "01.12.2024"}, {"Anzahl_Ferkel", 12}, {"Grund", "Verhungert"},
                                {"Kosten", 12345.67}, {"Kennung", sau}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.12.2024"}, {"Anzahl_Verkauf", 999}, {"Preis_je_Stück", 99999.99},
                                     {"Einnahmen", 99899990.01}, {"Stück_Gewicht_kg", 28.5},
                                     {"Gesamtgewicht_kg", 28471.5}, {"Kennung", sau}});
    db().einfuegen("Behandlung", {{"Datum", "01.12.2024"}, {"Behandlungsart", "Impfung gegen Rotlau"},
                                  {"Medikament", "Ferrodex 100 forte"}, {"Menge", 12.5}, {"Einheit", "ml"},
                                  {"Wartezeit_Tage", 999}, {"Wartezeit_Datum", "27.08.2027"}, {"Kosten", 12345.67},
                                  {"Kennung", sau}});
  }
  qint64 sau = 0;
};

TEST_P(Formlayout, NeuUndAendernZeigenJedesFeldGanz) {
  const int art = GetParam();
  for (const char* modus : {"Neu", "Ändern"}) {
    oeffnen(art, 1, {1});
    w->li->aktuellezeile(1);
    bool gesehen = false;
    w->formularzeigen = [&](QDialog& f) {
      gesehen = true;
      f.show();
      if (qEnvironmentVariableIsSet("FORMBILD")) f.grab().save(QString("/tmp/qa3/form%1_%2.png").arg(art).arg(modus));
      EXPECT_EQ(test::zuschmalefelder(&f), QStringList()) << modus;
      EXPECT_EQ(test::layoutfehler(&f), QStringList()) << modus;
    };
    if (QString(modus) == "Neu") w->neuKlick();
    else w->aendernKlick();
    EXPECT_TRUE(gesehen) << modus;
  }
}

std::string formularname(const ::testing::TestParamInfo<int>& info) {
  static const char* const namen[] = {"", "", "Ferkelung", "Absetzung", "Verschiebung", "Verluste", "Ferkelverkauf",
                                      "Behandlung"};
  return namen[info.param];
}

INSTANTIATE_TEST_SUITE_P(Formulare, Formlayout, ::testing::Values(2, 3, 4, 5, 6, 7), formularname);

}  // namespace

// Each of the eight entry forms: Enter on a focused button presses it; Esc in the date box, where
// every form opens with the cursor, closes the form as Abbrechen does.
TEST_F(Formlayout, EnterDruecktJedenKnopfEscSchliesstAusDemDatumsfeld) {
  for (int art = 0; art <= 7; ++art) {
    oeffnen(art, 1, {1});
    int gesehen = 0;
    w->formularzeigen = [&](QDialog& f) {
      ++gesehen;
      test::alsfensterzeigen(f);
      auto* tdat = f.findChild<QLineEdit*>(QStringLiteral("tdat"));
      ASSERT_NE(tdat, nullptr);
      tdat->setFocus(Qt::TabFocusReason);
      QTest::keyClick(tdat, Qt::Key_Escape);
      EXPECT_FALSE(f.isVisible()) << art;
      EXPECT_EQ(f.result(), QDialog::Rejected) << art;
    };
    w->neuKlick();
    w->formularzeigen = [&](QDialog& f) {
      ++gesehen;
      EXPECT_EQ(test::knoepfeohneenter(f), QStringList()) << art;
    };
    w->neuKlick();
    EXPECT_EQ(gesehen, 2) << art;
    EXPECT_EQ(test::knoepfeohneenter(*w), QStringList()) << art;
  }
}

// A keyboard user reaches the disposal choice and the piglet grid right after the boxes, before
// the buttons (they came only after "Schwein", behind every button).
TEST_F(Formlayout, TabFuehrtVorDenKnoepfenDurchAbgangUndFerkelliste) {
  for (int art : {5, 6}) {
    oeffnen(art, 1, {1});
    QStringList kette;
    w->formularzeigen = [&](QDialog& f) {
      f.show();
      kette = test::tabkette(&f);
    };
    w->neuKlick();
    const QStringList felder = art == 6 ? QStringList{"tdat", "tz0", "tz1", "tz2", "tz3", "tz4", "kom0", "kom1"}
                                        : QStringList{"tdat", "tz0", "kom0", "tz1", "kom1", "kom2"};
    const QStringList rest{"optiverkauf0", "optiverkauf1", "optiverkauf2", "gridli", "ok2", "ok0",
                           "abbrechen", "nextschwein0", "nextschwein1"};
    EXPECT_EQ(kette, felder + rest) << art;
  }
}
