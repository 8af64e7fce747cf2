// The crosstab builder on its own, the group evaluations on a small herd, the crosstabs of both
// forms on generated herds, and the window driven headless.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/testdatenbank.h"
#include "core/zwischenliste.h"
#include "testhilfe/herdengenerator.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/liste.h"
#include "reports/eb_gruppierungen.h"
#include "reports/gruppierungen.h"
#include "reports/kreuztabelle.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// Gathers the column captions in order, for comparing whole headers at once.
QStringList titel(const Liste& l) {
  QStringList t;
  for (const Listenspalte& s : l.spalten) t << s.titel;
  return t;
}

// ------------------------------------------------------------------ the builder

TEST(Kreuztabelle, NullSpalteZuerstNullGruppeEigeneZeileWerteAufsteigend) {
  const QVariant null;
  // Each part holds the group, the pivot value, the cell count and the sums; for group B the parts
  // give Anzahl 2 + 3 + 1 = 6, Summe 20 + 5 + 1 = 26, and cells <> 3, 2 → 1, 10 → 2.
  const QVector<Kreuzteil> teile = {
      {"B", qlonglong(10), qlonglong(2), {qlonglong(2), qlonglong(20)}},
      {"A", qlonglong(2), qlonglong(1), {qlonglong(1), null}},
      {null, qlonglong(2), qlonglong(4), {qlonglong(4), qlonglong(7)}},
      {"B", null, qlonglong(3), {qlonglong(3), qlonglong(5)}},
      {"b", qlonglong(2), qlonglong(1), {qlonglong(1), qlonglong(1)}},  // the same group, case-blind
  };
  const Kreuztabelle k = kreuztabellebauen("Gruppe", {"Anzahl", "Summe"}, teile);
  EXPECT_EQ(k.hinweis, "");
  // The Null column "<>" comes first, then the values in numeric order, so 2 precedes 10.
  EXPECT_EQ(titel(k.liste), QStringList({"Gruppe", "Anzahl", "Summe", "<>", "2", "10"}));
  ASSERT_EQ(k.liste.zeilenanzahl(), 3);
  EXPECT_EQ(k.liste.zeilen[0], QStringList({"", "4", "7", "", "4", ""}));     // Null group first
  EXPECT_EQ(k.liste.zeilen[1], QStringList({"A", "1", "", "", "1", ""}));     // a sum over Nulls stays empty
  EXPECT_EQ(k.liste.zeilen[2], QStringList({"B", "6", "26", "3", "1", "2"}));
  // The pivot columns are right-aligned like the numbers they hold.
  EXPECT_EQ(k.liste.spalten[3].ausrichtung, Listenspalte::Rechts);
}

TEST(Kreuztabelle, ZuVieleWerteWerdenMitMeldungAbgeschnitten) {
  QVector<Kreuzteil> teile;
  for (int i = 0; i < 6; ++i) teile.push_back({"G", QString("W%1").arg(i), qlonglong(1), {}});
  teile.push_back({"G", QVariant(), qlonglong(1), {}});
  // Six text values plus the Null make 7 pivot columns; a limit of 3 keeps <>, W0 and W1 and
  // reports both counts.
  const Kreuztabelle k = kreuztabellebauen("Nummer", {}, teile, 3);
  EXPECT_EQ(titel(k.liste), QStringList({"Nummer", "<>", "W0", "W1"}));
  EXPECT_EQ(k.hinweis,
            "Die Auswertung ergibt 7 Spalten für die Werte, gezeigt werden nur die ersten 3. "
            "Bitte eine Auswertung mit weniger verschiedenen Werten wählen.");
  // At a limit equal to the column count nothing is cut, so no hint is given.
  EXPECT_EQ(kreuztabellebauen("Nummer", {}, teile, 7).hinweis, "");
}

// Values equal but for case share a row or column, captioned by the spelling first in code
// order whichever came first: the same boar is not "e 4" under one grouping and "E 4" under another.
TEST(Kreuztabelle, SchreibweisenEinesWertesMitFesterBeschriftung) {
  const QVector<Kreuzteil> vorwaerts = {{QString("ab 1"), QString("e 4"), 1, {}},
                                        {QString("AB 1"), QString("E 4"), 2, {}},
                                        {QString("ab 1"), QString("KB-1"), 1, {}}};
  QVector<Kreuzteil> rueckwaerts = vorwaerts;
  std::reverse(rueckwaerts.begin(), rueckwaerts.end());
  for (const auto& teile : {vorwaerts, rueckwaerts}) {
    // Both input orders must give the same captions and one merged row: E 4 counts 1 + 2 = 3 and
    // KB-1 counts 1.
    const Kreuztabelle k = kreuztabellebauen("Nummer", {}, teile);
    EXPECT_EQ(titel(k.liste), QStringList({"Nummer", "E 4", "KB-1"}));
    EXPECT_EQ(k.liste.zeilen, QVector<QStringList>({{"AB 1", "3", "1"}}));
  }
}

TEST(Kreuztabelle, OrdnungUndZellentexte) {
  // Null sorts before any number, numbers compare by value and before texts, and texts compare
  // case-blind, so "apfel" precedes "Birne".
  EXPECT_TRUE(wertvor(QVariant(), qlonglong(-5)));
  EXPECT_TRUE(wertvor(qlonglong(9), qlonglong(10)));
  EXPECT_TRUE(wertvor(qlonglong(99), QString("1")));  // numbers before texts
  EXPECT_TRUE(wertvor(QString("apfel"), QString("Birne")));
  // A fraction is shown with a comma and two decimals, a whole double without decimals, and Null
  // as empty.
  EXPECT_EQ(zellenwert(QVariant(2.5)), "2,50");
  EXPECT_EQ(zellenwert(QVariant(3.0)), "3");
  EXPECT_EQ(zellenwert(QVariant()), "");
}

// ------------------------------------------------------------------ the evaluations

class Gruppierungen : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    a = tier("1", "Sau", {{"Gruppe", "A"}, {"Geburtsdatum", "31.12.2024"}});
    b = tier("2", "Sau", {{"Gruppe", "B"}, {"Geburtsdatum", "15.06.2020"}});
    // This sow has departed; the crosstab still counts her services, while the stock and cost
    // evaluations leave her out.
    weg = tier("3", "Sau", {{"Gruppe", "A"}, {"Abgangsdatum", "01.03.2024"}});
    tier("4", "Eber");
    tier("5", "Ferkel", {{"Stallnr", "S1"}, {"BoxDatum", "01.01.2025"}});
    tier("6", "Ferkel", {{"Stallnr", "S2"}, {"BoxDatum", "20.12.2024"}});
    tier("7", "Ferkel", {{"Stallnr", "S3"}});
    for (const auto& [id, eber] : {std::pair{a, "E2"}, {a, "E10"}, {b, "E1"}, {weg, "E1"}})
      db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Ebernr", eber}, {"Kosten", 10.01}, {"Kennung", id}});
    // A service without a boar, which lands in the Null column.
    db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kosten", 5}, {"Kennung", b}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.02.2024"}, {"Anzahl_Verkauf", 8}, {"Einnahmen", 400},
                                     {"Kunde", "K1"}, {"Kennung", a}});
    // Kennung 0 ties this sale to no animal, so no grouping counts it.
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.02.2024"}, {"Anzahl_Verkauf", 50}, {"Einnahmen", 2500},
                                     {"Kunde", "K1"}, {"Kennung", 0}});
  }
  qint64 a = 0, b = 0, weg = 0;
};

TEST_F(Gruppierungen, BelegungJeEberMitNullSpalteUndAbgegangenerSau) {
  const Gruppenergebnis e = kreuzauswertung(db(), 0, 1);  // grouped by Gruppe
  EXPECT_EQ(titel(e.liste), QStringList({"Gruppe", "Anzahl", "<>", "E1", "E10", "E2"}));
  ASSERT_EQ(e.liste.zeilenanzahl(), 2);
  // Group A counts a's two services plus the departed sow's one; E10 sorts before E2 as text.
  EXPECT_EQ(e.liste.zeilen[0], QStringList({"A", "3", "", "1", "1", "1"}));  // the departed sow counts
  EXPECT_EQ(e.liste.zeilen[1], QStringList({"B", "2", "1", "1", "", ""}));
}

TEST_F(Gruppierungen, HerdenverkaufZaehltNirgendsUndAbgangJahrMitNullSpalte) {
  Gruppenergebnis e = kreuzauswertung(db(), 15, 0);  // Verkauf/Kunde by Nummer
  EXPECT_EQ(titel(e.liste), QStringList({"Nummer", "Buchungen", "Anz_Verkauf", "K1"}));
  ASSERT_EQ(e.liste.zeilenanzahl(), 1);
  EXPECT_EQ(e.liste.zeilen[0], QStringList({"1", "1", "8", "8"}));
  e = kreuzauswertung(db(), 20, 1);  // Abgang/Jahr by Gruppe
  EXPECT_EQ(titel(e.liste), QStringList({"Gruppe", "<>", "2024"}));
  // The boar and the three piglets have neither a group nor a departure, so all four fall in the
  // Null row and column.
  EXPECT_EQ(e.liste.zeilen[0], QStringList({"", "4", ""}));  // boar and piglets without a group
  EXPECT_EQ(e.liste.zeilen[1], QStringList({"A", "1", "1"}));
}

TEST_F(Gruppierungen, BestandUndKostenNurAktuellerBestand) {
  Gruppenergebnis e = bestandsgruppe(db(), 0);  // Art
  EXPECT_EQ(titel(e.liste), QStringList({"Art", "Anzahl"}));
  EXPECT_EQ(e.liste.zeilen, QVector<QStringList>({{"Eber", "1"}, {"Ferkel", "3"}, {"Sau", "2"}}));
  e = kostenjetier(db(), 0, 1);  // Belegung by Gruppe
  EXPECT_EQ(titel(e.liste), QStringList({"Gruppe", "Buchungen", "Kosten_Belegung", "Durchschnitt"}));
  // Only the current stock counts: A has a's 10.01 + 10.01 = 20.02, averaging 10.01; B has 10.01 +
  // 5 = 15.01, averaging 7.505, shown as 7,51.
  EXPECT_EQ(e.liste.zeilen, QVector<QStringList>({{"A", "2", "20,02", "10,01"}, {"B", "2", "15,01", "7,51"}}));
  e = kostenjetier(db(), 5, 0);  // Ferkelverkauf by Nummer: the herd sale does not count
  EXPECT_EQ(titel(e.liste), QStringList({"Nummer", "Buchungen", "Anz_Verkauf", "Einnahme", "Durchschnitt"}));
  EXPECT_EQ(e.liste.zeilen, QVector<QStringList>({{"1", "1", "8", "400,00", "400,00"}}));
}

TEST_F(Gruppierungen, BestandsalterUndBoxtage) {
  const QDate heute(2025, 1, 1);
  Gruppenergebnis e = bestandsalter(db(), false, 0, heute);  // years, pivot Art
  EXPECT_EQ(titel(e.liste), QStringList({"Alter_Jahre", "Eber", "Ferkel", "Sau"}));
  ASSERT_EQ(e.liste.zeilenanzahl(), 3);
  // Animals without a birth date form the Null row, sorted first.
  EXPECT_EQ(e.liste.zeilen[0], QStringList({"", "1", "3", ""}));  // no birth date
  EXPECT_EQ(e.liste.zeilen[1], QStringList({"1", "", "", "1"}));  // born 31.12. of last year
  EXPECT_EQ(e.liste.zeilen[2], QStringList({"5", "", "", "1"}));
  e = bestandsalter(db(), true, 0, heute);
  EXPECT_EQ(e.liste.zeilen[1], QStringList({"1", "", "", "1"}));
  // Months count calendar months: from 06.2020 to 01.2025 is 5 × 12 − 5 = 55.
  EXPECT_EQ(e.liste.zeilen[2], QStringList({"55", "", "", "1"}));
  e = boxtage(db(), heute);
  EXPECT_EQ(titel(e.liste), QStringList({"Nummer", "Stallnr", "Ohrmarke", "Tätowierung", "Boxdatum", "Tage"}));
  ASSERT_EQ(e.liste.zeilenanzahl(), 2);
  EXPECT_EQ(e.liste.zelle(0, "Boxdatum"), "20.12.2024");
  // 20.12.2024 to 01.01.2025 is 12 days; piglet 7 has no box date and is not listed.
  EXPECT_EQ(e.liste.zelle(0, "Tage"), "12");
  EXPECT_EQ(e.liste.zelle(1, "Tage"), "0");  // boxed today: last
}

TEST(Gruppierungsherde, KreuztabellenStimmenMitDenEinzelzeilenUeberein) {
  // Every crosstab by every grouping field must match its row-by-row version, on a normal and on a
  // rough generated herd.
  for (const bool rau : {false, true}) {
    test::Testumgebung u;
    herdeerzeugen(u.db(), 15, 2, 5, rau);
    for (int i = 0; i < kKreuzauswertungen; ++i)
      for (int g = 0; g < int(gruppierfelder().size()); ++g) {
        SCOPED_TRACE(QString("%1 by %2").arg(kreuzauswertungstitel()[i], gruppierfelder()[g]).toStdString());
        const Gruppenergebnis schnell = kreuzauswertung(u.db(), i, g);
        const Gruppenergebnis einzeln = kreuzauswertungEinzeln(u.db(), i, g);
        EXPECT_EQ(titel(schnell.liste), titel(einzeln.liste));
        EXPECT_EQ(schnell.liste.zeilen, einzeln.liste.zeilen) << (rau ? "rough" : "normal");
      }
  }
}

// ------------------------------------------------------------------ the window

class Gruppierungsfenster : public Gruppierungen {
 protected:
  void SetUp() override {
    Gruppierungen::SetUp();
    // Same capture as the other window tests: count each hand-off and parse the handed list.
    zwischenlisteAnzeigerSetzen([this](QWidget*) {
      ++angezeigt;
      ASSERT_TRUE(listeLesen(ordner() + "gridli.txt", &gezeigt));
    });
  }
  void TearDown() override {
    zwischenlisteAnzeigerSetzen({});
    Gruppierungen::TearDown();
  }
  int angezeigt = 0;
  Liste gezeigt;
};

TEST_F(Gruppierungsfenster, ListenLeerDannAuswertungSortiertUebergeben) {
  EB_Gruppierungen f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Gruppierungen");
  EXPECT_EQ(f.kom[2]->currentText(), "Nummer");
  {
    Skriptdialoge s;
    // Before any evaluation there is nothing to hand over.
    s.meldung("Keine zu listenden Daten gefunden");
    f.ok->click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(angezeigt, 0);
  f.kom[2]->setCurrentIndex(1);
  f.auswertungok[0]->click();
  EXPECT_EQ(f.Label1->text(), "Ergebnis (Belegung/Ebernr)");
  // Grouping by Gruppe gives the six columns Gruppe, Anzahl, <>, E1, E10 and E2.
  EXPECT_EQ(f.datali->spaltenanzahl(), 6);
  f.datali->spaltesortieren(1, 2);  // Gruppe descending, as a header click
  f.ok->click();
  ASSERT_EQ(angezeigt, 1);
  ASSERT_EQ(gezeigt.zeilenanzahl(), 2);
  // The hand-off keeps the order sorted on screen, so group B leads.
  EXPECT_EQ(gezeigt.zelle(0, "Gruppe"), "B");
  // A second evaluation replaces the first completely.
  f.gruppeok[0]->click();
  EXPECT_EQ(f.Label1->text(), "Ergebnis (Art)");
  EXPECT_EQ(f.datali->spaltenanzahl(), 2);
}

TEST_F(Gruppierungsfenster, ZuVieleSpaltenMitMeldung) {
  // The inserts run in one transaction; the three-digit zero padding keeps the text order of the
  // medicaments equal to their numeric order.
  Transaktion t(db());
  for (int i = 0; i < kHoechstePivotspalten + 5; ++i)
    db().einfuegen("Behandlung", {{"Datum", "01.02.2024"}, {"Medikament", QString("M%1").arg(i, 3, 10, QChar('0'))},
                                  {"Kennung", a}});
  t.bestaetigen();
  EB_Gruppierungen f;
  f.show();
  {
    Skriptdialoge s;
    s.meldung(QString("Die Auswertung ergibt %1 Spalten für die Werte, gezeigt werden nur die ersten %2. "
                      "Bitte eine Auswertung mit weniger verschiedenen Werten wählen.")
                  .arg(kHoechstePivotspalten + 5)
                  .arg(kHoechstePivotspalten));
    f.auswertungok[12]->click();  // Behandl./Medik.
    EXPECT_EQ(s.bericht(), "");
  }
  // Two leading columns remain, plus only the capped number of pivot columns.
  EXPECT_EQ(f.datali->spaltenanzahl(), 2 + kHoechstePivotspalten);
}

}  // namespace
}  // namespace ebrix
