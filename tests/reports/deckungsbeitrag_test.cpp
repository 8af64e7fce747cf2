// The contribution margin: item sums of a small herd worked out by hand, the feed days, the animal
// sets, the year checks, the sum row, exact money, the fast form against the per-animal one on
// generated herds, and the window driven headless.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "testhilfe/herdengenerator.h"
#include "platform/dialoge.h"
#include "platform/liste.h"
#include "reports/deckungsbeitrag.h"
#include "reports/eb_deckungsbeitrag.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

QStringList zeile(const Liste& l, int r) { return l.zeilen.value(r); }

// Sow 1 bought on 01.07.2023, boar 2 born 2022 and sold 30.06.2024, a fattening pig without dates,
// a piglet; bookings in 2023 and 2024 (a leap year) and a herd piglet sale and purchase in 2024.
class Deckungsbeitrag : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    sau = tier("1", "Sau", {{"Geburtsdatum", "01.01.2022"}, {"Zugangsdatum", "01.07.2023"}, {"Einkaufspreis", 300.5}});
    eber = tier("2", "Eber", {{"Geburtsdatum", "15.03.2022"}, {"Einkaufspreis", 1000},
                              {"Abgangsdatum", "30.06.2024"}, {"Verkaufspreis", 800.25}});
    tier("3", "Mast");
    tier("4", "Ferkel", {{"Geburtsdatum", "01.02.2024"}});
    buchen("Belegung", "15.09.2023", "Kosten", 20, sau);
    buchen("Belegung", "10.01.2024", "Kosten", 25.10, sau);
    buchen("Ferkelung", "05.05.2024", "Kosten", 12.34, sau);
    buchen("Trächtigkeit", "05.02.2024", "Kosten", 5, sau);
    buchen("Verluste", "07.05.2024", "Kosten", 3.33, sau);
    buchen("Behandlung", "01.03.2024", "Kosten", 7.77, eber);
    buchen("Ferkelverkauf", "01.06.2024", "Einnahmen", 1000, sau);
    db().einfuegen("Ferkelverkauf", {{"Datum", "02.06.2024"}, {"Einnahmen", 500}, {"Ausgaben", 200}, {"Kennung", 0}});
    o.vonjahr = 2023;
    o.bisjahr = 2024;
    o.futtersatz = {365 * 10000LL, 366 * 10000LL, 0};
  }
  void buchen(const char* tabelle, const char* datum, const char* feld, double betrag, qint64 kennung) {
    db().einfuegen(tabelle, {{"Datum", datum}, {feld, betrag}, {"Kennung", kennung}});
  }
  // The list of both forms, which must agree.
  Liste beide() {
    const Liste schnell = deckungsbeitrag(db(), o);
    const Liste einzeln = deckungsbeitragEinzeln(db(), o);
    EXPECT_EQ(schnell.zeilen, einzeln.zeilen);
    return schnell;
  }
  qint64 sau = 0, eber = 0;
  Deckungsbeitragsoptionen o;
};

TEST_F(Deckungsbeitrag, NachJahrenSummenVonHandGerechnet) {
  const Liste l = beide();
  QStringList titel;
  for (const Listenspalte& s : l.spalten) titel << s.titel;
  EXPECT_EQ(titel, QStringList({"Jahr", "E_Tierverkauf", "E_Ferkelverkauf", "A_Tiereinkauf", "A_Belegung",
                                "A_Ferkelung", "A_Trächtigkeit", "A_Verluste", "A_Behandlung", "A_Ferkeleinkauf",
                                "A_Futterkosten", "Summe"}));
  EXPECT_EQ(l.spalten[1].ausrichtung, Listenspalte::Rechts);
  // Every amount column, the sum included, is money: the spreadsheet gets numbers in euros.
  EXPECT_EQ(l.spalten[0].typ, Listenspalte::Text);
  for (int c = 1; c < l.spaltenanzahl(); ++c) EXPECT_EQ(l.spalten[c].typ, Listenspalte::Geld) << c;
  ASSERT_EQ(l.zeilenanzahl(), 3);
  // 2023: the sow's purchase, a service, feed 184 days (sow) + 365 days (boar at 366 a year).
  EXPECT_EQ(zeile(l, 0), QStringList({"2023", "0,00 €", "0,00 €", "300,50 €", "20,00 €", "0,00 €", "0,00 €", "0,00 €",
                                      "0,00 €", "0,00 €", "550,00 €", "-870,50 €"}));
  // 2024: sow 366 days, boar 182 days (366 x 182 / 365 = 182,4986 -> 182,50); herd sale and purchase.
  EXPECT_EQ(zeile(l, 1), QStringList({"2024", "800,25 €", "1.500,00 €", "0,00 €", "25,10 €", "12,34 €", "5,00 €",
                                      "3,33 €", "7,77 €", "200,00 €", "548,50 €", "1.498,21 €"}));
  EXPECT_EQ(zeile(l, 2), QStringList({"SUMME", "800,25 €", "1.500,00 €", "300,50 €", "45,10 €", "12,34 €", "5,00 €",
                                      "3,33 €", "7,77 €", "200,00 €", "1.098,50 €", "627,71 €"}));
}

TEST_F(Deckungsbeitrag, NachTierenSummenVonHandGerechnet) {
  o.nachtier = true;
  o.tierfelder = {true, true, false, false};
  const Liste l = beide();
  ASSERT_EQ(l.zeilenanzahl(), 5);
  EXPECT_EQ(l.spalten[0].titel, "Art");
  EXPECT_EQ(l.spalten[1].titel, "Nummer");
  // Herd piglet sales and purchases enter no animal; the boar's purchase lies before the span.
  EXPECT_EQ(zeile(l, 0), QStringList({"Sau", "1", "0,00 €", "1.000,00 €", "300,50 €", "45,10 €", "12,34 €", "5,00 €",
                                      "3,33 €", "0,00 €", "0,00 €", "550,00 €", "83,73 €"}));
  EXPECT_EQ(zeile(l, 1), QStringList({"Eber", "2", "800,25 €", "0,00 €", "0,00 €", "0,00 €", "0,00 €", "0,00 €",
                                      "0,00 €", "7,77 €", "0,00 €", "548,50 €", "243,98 €"}));
  EXPECT_EQ(zeile(l, 2).mid(2), QStringList(11, "0,00 €"));
  EXPECT_EQ(zeile(l, 4), QStringList({"SUMME", "", "800,25 €", "1.000,00 €", "300,50 €", "45,10 €", "12,34 €",
                                      "5,00 €", "3,33 €", "7,77 €", "0,00 €", "1.098,50 €", "327,71 €"}));
}

// A kind in other letter case gets its feed rate in both forms, as the file's "case Art when 'Sau'".
TEST_F(Deckungsbeitrag, FutterkostenAuchFuerArtInAndererSchreibweise) {
  o.nachtier = true;
  o.tierfelder = {true, true, false, false};
  ASSERT_EQ(zeile(beide(), 0).value(11), "550,00 €");
  db().ausfuehren("update Sauen set Art = 'sau' where ID = ?", {sau});
  const Liste l = beide();
  EXPECT_EQ(zeile(l, 0).value(0), "sau");
  EXPECT_EQ(zeile(l, 0).value(11), "550,00 €");
  o.nachtier = false;
  beide();
}

TEST_F(Deckungsbeitrag, HerdenbuchungenNurFuerAlleTiereUndAlleSauen) {
  // A sale booked for no animal at all (no Kennung) is neither the herd's nor an animal's.
  db().einfuegen("Ferkelverkauf", {{"Datum", "03.06.2024"}, {"Einnahmen", 77}, {"Ausgaben", 11}});
  o.vonjahr = o.bisjahr = 2024;
  o.posten = {};
  o.posten[Ferkelverkauf] = o.posten[Ferkeleinkauf] = true;
  struct Fall {
    int auswahl;
    QString verkauf, einkauf;
  };
  const Fall faelle[] = {{AlleTiere, "1.500,00 €", "200,00 €"}, {AlleSauen, "1.500,00 €", "200,00 €"},
                         {AlleEber, "0,00 €", "0,00 €"},         {AktuellesTier, "1.000,00 €", "0,00 €"},
                         {AlleMasttiere, "0,00 €", "0,00 €"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.auswahl);
    o.tierauswahl = f.auswahl;
    o.aktuellestier = sau;
    const Liste l = beide();
    ASSERT_GE(l.zeilenanzahl(), 1);
    EXPECT_EQ(l.zelle(0, "E_Ferkelverkauf"), f.verkauf);
    EXPECT_EQ(l.zelle(0, "A_Ferkeleinkauf"), f.einkauf);
  }
}

TEST(Deckungsbeitragsregeln, FuttertageZaehlenBeideEndenUndNieUnterNull) {
  struct Fall {
    QDate zugang, geburt, abgang;
    int von, bis;
    qint64 tage;
  };
  const Fall faelle[] = {
      {{}, QDate(2020, 5, 1), {}, 2023, 2023, 365},                 // whole year
      {{}, QDate(2020, 5, 1), {}, 2024, 2024, 366},                 // whole leap year
      {QDate(2023, 7, 1), QDate(2020, 5, 1), {}, 2023, 2023, 184},  // arrival counts, both ends
      {{}, {}, {}, 2023, 2023, 365},                                // no dates: the whole year
      {QDate(2024, 1, 5), {}, {}, 2023, 2023, 0},                   // arrives later
      {{}, QDate(2020, 1, 1), QDate(2022, 12, 31), 2023, 2023, 0},  // gone before
      {QDate(2023, 6, 1), {}, QDate(2023, 5, 1), 2023, 2023, 0},    // departure before arrival: never below 0
      {QDate(2023, 6, 1), {}, QDate(2023, 6, 1), 2023, 2023, 1},    // one day
      {{}, QDate(2020, 1, 1), {}, 2023, 2024, 731},                 // a span of two years
  };
  for (const Fall& f : faelle) EXPECT_EQ(futtertage(f.zugang, f.geburt, f.abgang, f.von, f.bis), f.tage);
}

TEST(Deckungsbeitragsregeln, JahresPruefungen) {
  const QString umgedreht = "...das 'Wirtschaftsjahr von' größer ist als das 'Wirtschaftsjahr bis'.";
  const QString dreissig = "...die Auswertung max. über 30 Jahre erlaubt ist.";
  const QString vierstellig = "...das Wirtschaftsjahr immer 4-stellig angegeben werden muß.";
  const QString bereich = "...das Wirtschaftsjahr zwischen 1900 und 2199 liegen muß.";
  struct Fall {
    QString von, bis;
    QStringList befunde;
  };
  const Fall faelle[] = {
      {"2005", "2004", {umgedreht}}, {"2000", "2030", {}},          {"2000", "2031", {dreissig}},
      {"2005", "201", {vierstellig}}, {"*", "2005", {vierstellig}}, {"20*5", "2005", {vierstellig}},
      {"2005", "'; x", {vierstellig}}, {"0999", "2005", {bereich}}, {"2005", "2005", {}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(deckungsbeitragpruefen(f.von, f.bis), f.befunde) << f.von.toStdString() << " " << f.bis.toStdString();
  EXPECT_EQ(wirtschaftsjahr(" 2024 "), 2024);
  EXPECT_FALSE(wirtschaftsjahr("2024x").has_value());
}

TEST_F(Deckungsbeitrag, SummenzeileSobaldEineSpaltensummeNichtNullIst) {
  o.futtersatz = {};
  // Nothing in these years: rows of zeros, no sum row.
  o.vonjahr = 2010;
  o.bisjahr = 2012;
  Liste l = beide();
  ASSERT_EQ(l.zeilenanzahl(), 3);
  EXPECT_EQ(l.zelle(2, 0), "2012");
  // Income equal to costs: margin 0, but the column totals are shown.
  o.vonjahr = o.bisjahr = 2025;
  buchen("Ferkelverkauf", "01.03.2025", "Einnahmen", 50, sau);
  buchen("Belegung", "01.03.2025", "Kosten", 50, sau);
  l = beide();
  ASSERT_EQ(l.zeilenanzahl(), 2);
  EXPECT_EQ(l.zelle(1, 0), "SUMME");
  EXPECT_EQ(l.zelle(1, "E_Ferkelverkauf"), "50,00 €");
  EXPECT_EQ(l.zelle(1, "Summe"), "0,00 €");
}

TEST_F(Deckungsbeitrag, GeldWirdGenauSummiert) {
  o.vonjahr = o.bisjahr = 2026;
  o.posten = {};
  o.posten[Belegungskosten] = true;
  buchen("Belegung", "01.01.2026", "Kosten", 123456.78, sau);
  for (int i = 0; i < 7; ++i) buchen("Belegung", "02.01.2026", "Kosten", 0.01, sau);
  const Liste l = beide();
  EXPECT_EQ(l.zelle(0, "A_Belegung"), "123.456,85 €");
  EXPECT_EQ(l.zelle(0, "Summe"), "-123.456,85 €");
  EXPECT_EQ(waehrungsformat(12345678901234LL), "1.234.567.890,12 €");
  EXPECT_EQ(waehrungsformat(-5000), "-0,50 €");
  EXPECT_EQ(waehrungsformat(-49), "0,00 €");
}

// The feed charge is rounded to the cent per animal before the year sums it: sow 1 the whole
// year 250,00 €; each of three sows arriving on the year's last day one day, 250 / 365 =
// 0,6849 -> 0,68 €; 252,04 € in all (not 252,05 € from 0,6849 three times).
TEST_F(Deckungsbeitrag, FutterkostenJeTierAufDenCentGerundet) {
  o.vonjahr = o.bisjahr = 2026;
  o.posten = {};
  o.posten[Futterkosten] = true;
  o.futtersatz = {250 * 10000LL, 0, 0};
  for (const char* n : {"11", "12", "13"}) tier(n, "Sau", {{"Zugangsdatum", "31.12.2026"}});
  EXPECT_EQ(beide().zelle(0, "A_Futterkosten"), "252,04 €");
  o.nachtier = true;
  const Liste l = beide();
  ASSERT_EQ(l.zeilenanzahl(), 8);
  EXPECT_EQ(l.zelle(4, "A_Futterkosten"), "0,68 €");
  EXPECT_EQ(l.zelle(7, "A_Futterkosten"), "252,04 €");
}

TEST(Deckungsbeitragsherde, SchnellUndEinzelnStimmenAufErzeugtenHerdenUeberein) {
  for (const auto& [seed, rau] : {std::pair{3u, false}, {11u, false}, {3u, true}, {13u, true}}) {
    test::Testumgebung u;
    herdeerzeugen(u.db(), 20, 3, seed, rau);
    u.db().ausfuehren("update Sauen set Selektiert = 'X' where ID % 3 = 0");
    const qint64 einid = u.db().wert("select min(ID) from Sauen where Art = 'Sau'").toLongLong();
    Deckungsbeitragsoptionen o;
    o.vonjahr = 2022;
    o.bisjahr = 2025;
    o.futtersatz = {250 * 10000LL, 300 * 10000LL + 5000, 80 * 10000LL};
    for (bool nachtier : {false, true})
      for (int auswahl = 0; auswahl < tierauswahlanzahl; ++auswahl) {
        SCOPED_TRACE(QString("seed %1%4, by animal %2, set %3")
                         .arg(seed)
                         .arg(nachtier)
                         .arg(auswahl)
                         .arg(rau ? " rough" : "")
                         .toStdString());
        o.nachtier = nachtier;
        o.tierauswahl = auswahl;
        o.aktuellestier = einid;
        const Liste schnell = deckungsbeitrag(u.db(), o);
        const Liste einzeln = deckungsbeitragEinzeln(u.db(), o);
        EXPECT_EQ(schnell.zeilen, einzeln.zeilen);
        EXPECT_GT(schnell.zeilenanzahl(), 0);
      }
  }
}

// ------------------------------------------------------------------ the window

class Deckungsbeitragsfenster : public Deckungsbeitrag {
 protected:
  void SetUp() override {
    Deckungsbeitrag::SetUp();
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++angezeigt;
      ASSERT_TRUE(listeLesen(ordner() + "gridli.txt", &gezeigt));
    });
  }
  void TearDown() override {
    zwischenlisteAnzeigerSetzen({});
    Deckungsbeitrag::TearDown();
  }
  int angezeigt = 0;
  Liste gezeigt;
};

TEST_F(Deckungsbeitragsfenster, PruefungenListeUndGemerkteOptionen) {
  {
    EB_Deckungsbeitrag f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Deckungsbeitrag");
    EXPECT_EQ(f.t[0]->text(), "2024");  // the year of tagesdatum
    EXPECT_EQ(f.t[1]->text(), "2024");
    test::tippen(f.t[0], "2024");
    test::tippen(f.t[1], "2023");
    {
      Skriptdialoge s;
      s.meldung(befundetext("Die Daten können nicht gelistet werden, weil...",
                            {"...das 'Wirtschaftsjahr von' größer ist als das 'Wirtschaftsjahr bis'."}, 2));
      f.ok->click();
      EXPECT_EQ(s.bericht(), "");
    }
    EXPECT_EQ(angezeigt, 0);
    test::tippen(f.t[0], "2023");
    test::tippen(f.t[1], "2024");
    f.alletier[1]->click();  // no item ticked: all ten are
    test::tippen(f.tzahl[0], "365,00");
    test::tippen(f.tzahl[1], "366,00");
    f.optiauswertung[0]->setChecked(true);
    f.ok->click();
    ASSERT_EQ(angezeigt, 1);
    EXPECT_TRUE(f.konkost[9]->isChecked());
    ASSERT_EQ(gezeigt.zeilenanzahl(), 3);
    EXPECT_EQ(gezeigt.zelle(2, "Summe"), "627,71 €");
    f.optiauswertung[1]->setChecked(true);
    f.konkost[0]->setChecked(false);
    f.beenden->click();
  }
  EB_Deckungsbeitrag f;
  EXPECT_EQ(f.t[0]->text(), "2023");
  EXPECT_TRUE(f.optiauswertung[1]->isChecked());
  EXPECT_FALSE(f.konkost[0]->isChecked());
  EXPECT_TRUE(f.konkost[1]->isChecked());
  EXPECT_EQ(f.tzahl[1]->text(), "366,00");
}

// A short year is completed on leaving its box; a year box still empty when Listen is pressed (by
// its access key, so the box keeps the focus) takes the current year.
TEST_F(Deckungsbeitragsfenster, KurzesJahrWirdVierstelligLeeresWirdDasLaufende) {
  EB_Deckungsbeitrag f;
  f.show();
  test::tippen(f.t[0], "23");
  EXPECT_EQ(f.t[0]->text(), "2023");
  test::betreten(f.t[1]);
  QTest::keyClick(f.t[1], Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(f.t[1], Qt::Key_Backspace);
  EXPECT_EQ(f.t[1]->text(), "");
  Skriptdialoge keine;
  f.ok->click();
  EXPECT_EQ(keine.bericht(), "");
  EXPECT_EQ(f.t[1]->text(), "2024");
  EXPECT_EQ(angezeigt, 1);
}

}  // namespace
}  // namespace ebrix
