// The statistics per year, per litter number, the farrowing overview and the boar statistics:
// a small hand-built herd over two years, litter positions against stored litter numbers that
// disagree, the windows of the overview, the judgement of a service across cycles, and each fast
// form against its per-figure form on generated herds.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "movements/neuberechnung.h"
#include "statistics/eberstatistik.h"
#include "statistics/jahreskennzahlen.h"
#include "statistics/wurfstatistik.h"
#include "testhilfe/herdengenerator.h"

// Lets gtest print a QString that fails an expectation as its text in quotes, not as raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace ebrix;

namespace {

// Fixture that builds small herds in the test database; the helpers below only insert rows, so
// every test first creates its animals with tier() and then adds their events.
class Weiterestatistiken : public test::Testdatenbank {
 protected:
  // Inserts one event row: Datum in dd.MM.yyyy text and Kennung set to the animal's ID, then any
  // further fields from weitere.
  void ereignis(const QString& tabelle, qint64 sau, const QString& datum, const Felder& weitere = {}) {
    Felder f{{"Datum", datum}, {"Kennung", sau}};
    f += weitere;
    db().einfuegen(tabelle, f);
  }
  // A farrowing with total, live and dead piglets; lnr is the stored litter number, an empty
  // QVariant unless given, so tests can store numbers that disagree with the date order.
  void wurf(qint64 s, const QString& datum, int g, int l, int t, QVariant lnr = {}) {
    ereignis("Ferkelung", s, datum, {{"Ferkel_Gesamt", g}, {"Ferkel_Lebendig", l}, {"Ferkel_Tot", t}, {"LNr", lnr}});
  }
  // A service; the boar number stays an empty string when no boar is given.
  void belegung(qint64 s, const QString& datum, const QString& eber = {}) {
    ereignis("Belegung", s, datum, {{"Ebernr", eber}});
  }
  void pruefung(qint64 s, const QString& datum, const QString& ergebnis) {
    ereignis("Trächtigkeit", s, datum, {{"Trächtig", ergebnis}});
  }
  // Joins each row's cells with '|' so whole rows compare as one string; an empty cell shows as
  // two bars side by side.
  static QStringList texte(const Liste& l) {
    QStringList r;
    for (const QStringList& z : l.zeilen) r << z.join('|');
    return r;
  }
  // Column titles in list order, to check which figures were ticked and their order.
  static QStringList titel(const Liste& l) {
    QStringList r;
    for (const Listenspalte& s : l.spalten) r << s.titel;
    return r;
  }
  // Clears the animal table and each event table before a generated herd. The names are converted
  // from UTF-8 and quoted because of the umlaut in "Trächtigkeit".
  void leeren() {
    for (const char* t : {"Sauen", "Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from \"%1\"").arg(QString::fromUtf8(t)));
  }
};

// Worked numbers for 2023: gestations 20.12.2022 to 14.04.2023 and 05.06 to 28.09 are 115 days
// each; suckling 26 and 28 give 27,0; open days 5, 26 and 5 give 12,0; D_Absetzgew is (10*7 + 9*8)
// / 19 = 7,5. Both 2024 gestations are also 115 days, the second counting 29 days of February.
TEST_F(Weiterestatistiken, JeJahrUeberZweiJahre) {
  const qint64 a = tier("A");
  belegung(a, "20.12.2022");
  wurf(a, "14.04.2023", 12, 11, 1);
  ereignis("Absetzung", a, "10.05.2023", {{"Anzahl_Ferkel", 10}, {"Stück_Gewicht_kg", 7.0}});
  belegung(a, "15.05.2023");
  belegung(a, "05.06.2023");  // a repeat service: pairs with the weaning before it as well
  wurf(a, "28.09.2023", 10, 9, 1);
  ereignis("Absetzung", a, "26.10.2023", {{"Anzahl_Ferkel", 9}, {"Stück_Gewicht_kg", 8.0}});
  belegung(a, "31.10.2023");
  wurf(a, "23.02.2024", 14, 13, 1);
  pruefung(a, "10.01.2023", "J");
  pruefung(a, "01.06.2023", "N");
  pruefung(a, "28.06.2023", "J");
  pruefung(a, "25.11.2023", "J");
  ereignis("Verluste", a, "20.04.2023", {{"Anzahl_Ferkel", 1}});
  ereignis("Verluste", a, "25.02.2024", {{"Anzahl_Ferkel", 2}});
  ereignis("Verschiebung", a, "16.04.2023", {{"Anzahl_Ferkel", 2}});
  ereignis("Verschiebung", a, "24.02.2024", {{"Anzahl_Ferkel", -1}});
  const qint64 b = tier("B", "Sau", {{"Abgangsdatum", "01.06.2024"}});
  belegung(b, "01.01.2024");
  wurf(b, "25.04.2024", 8, 8, 0);
  const qint64 m = tier("M", "Mast");
  ereignis("Verluste", m, "01.07.2023", {{"Anzahl_Ferkel", 5}});  // no sow: counts nowhere

  // Columns follow the list order of all figures; L_Beleg, Würfe/J, Ferkel/J and Gewichtzu/T_g
  // show "-" per year. In 2024 no weaning follows the litters, so Säugedauer is 0,0, not empty.
  const Jahresoptionen o{alleSauenkennzahlen(), 2022, 2024};
  const Liste l = jejahr(db(), o);
  EXPECT_EQ(texte(l), texte(jejahrEinzeln(db(), o)));
  ASSERT_EQ(l.zeilenanzahl(), 3);
  EXPECT_EQ(l.zeilen[0].join('|'),
            "2022|0,0|0,0|0,0|0,0|1|-|0|-|-|||||||||0|||0|||-|0|0||0|0");
  EXPECT_EQ(l.zeilen[1].join('|'),
            "2023|115,0|27,0|12,0|142,0|3|-|2|-|-|22|11,0|20|10,0|90,9|2|1,0|9,1|1|0,5|5,0|19|9,5|7,5|-|3|1|25,0|2|0");
  EXPECT_EQ(l.zeilen[2].join('|'),
            "2024|115,0|0,0|0,0|0,0|1|-|2|-|-|22|11,0|21|10,5|95,5|1|0,5|4,5|2|1,0|9,5|0|0,0||-|0|0||0|1");

  // Ticks figures 0, 5 and 24 out of order; the columns still come out in list order.
  Sauenauswahl einige{};
  einige[5] = einige[0] = einige[24] = true;
  const Liste e = jejahr(db(), {einige, 2023, 2023});
  EXPECT_EQ(titel(e), (QStringList{"Jahr", "Tragedauer", "L_Beleg", "Trächtig_J"}));
  EXPECT_EQ(texte(e), QStringList{"2023|115,0|-|3"});
}

// X's litters by date are 01.01.2022 (stored 3), 01.06.2022 (stored 1) and 01.01.2023 (stored 2),
// so position 1 holds X's 10 and Y's 10 piglets: 20 total, 17 live, 85,0 %.
TEST_F(Weiterestatistiken, JeWurfNachLagePerDatumNichtNachGespeicherterNummer) {
  const qint64 x = tier("X");
  wurf(x, "01.01.2023", 8, 6, 2, 2);  // booked first, third by date
  wurf(x, "01.01.2022", 10, 9, 1, 3);
  wurf(x, "01.06.2022", 12, 12, 0, 1);
  const qint64 y = tier("Y");
  wurf(y, "01.03.2022", 10, 8, 2, 7);
  tier("E", "Eber");
  struct Fall {
    int von, bis;
    QStringList zeilen;
  };
  // Range 4 to 5 has no litters but still lists zero rows; range 0 to 1 gives no row for 0.
  const QVector<Fall> faelle = {
      {1, 2, {"1|20|17|85,0|3|15,0", "2|12|12|100,0|0|0,0", "GESAMT|32|29|90,6|3|9,4"}},
      {3, 3, {"3|8|6|75,0|2|25,0", "GESAMT|8|6|75,0|2|25,0"}},
      {4, 5, {"4|0|0|0,0|0|0,0", "5|0|0|0,0|0|0,0", "GESAMT|0|0|0,0|0|0,0"}},
      {0, 1, {"1|20|17|85,0|3|15,0", "GESAMT|20|17|85,0|3|15,0"}},
  };
  for (const Fall& f : faelle) {
    const Liste l = jewurf(db(), f.von, f.bis);
    EXPECT_EQ(texte(l), f.zeilen) << f.von << "-" << f.bis;
    EXPECT_EQ(texte(jewurfEinzeln(db(), f.von, f.bis)), f.zeilen);
  }
  // The titles come from the call with range 1 to 1; the table above checks rows for each range.
  EXPECT_EQ(titel(jewurf(db(), 1, 1)),
            (QStringList{"Wurf", "Ferkel_Ges", "Ferkel_Leb", "Ferkel_Leb%", "Ferkel_Tot", "Ferkel_Tot%"}));
}

// R is not selected and never appears. Q's only litter is listed under 3, its stored number, not
// its position by date. In this overview a negative shift lands in Zugesetzt and a positive one in
// Versetzt, and a shift of 0 adds nothing.
TEST_F(Weiterestatistiken, FerkelungsuebersichtFensterEndenBeimNaechstenWurf) {
  const qint64 p = tier("P1", "Sau", {{"Stallnr", "S"}, {"Gruppe", "G"}, {"Selektiert", "X"}});
  wurf(p, "10.01.2023", 10, 9, 1, 1);
  wurf(p, "10.06.2023", 12, 11, 1, 2);
  wurf(p, "10.12.2023", 11, 11, 0, 3);
  ereignis("Verluste", p, "05.01.2023", {{"Anzahl_Ferkel", 5}});   // before the first litter: nowhere
  ereignis("Verluste", p, "12.01.2023", {{"Anzahl_Ferkel", 1}});
  ereignis("Verluste", p, "10.06.2023", {{"Anzahl_Ferkel", 2}});   // on the next farrowing's day: that litter
  ereignis("Verluste", p, "15.12.2023", {{"Anzahl_Ferkel", 3}});
  ereignis("Verschiebung", p, "11.01.2023", {{"Anzahl_Ferkel", -2}});
  ereignis("Verschiebung", p, "13.01.2023", {{"Anzahl_Ferkel", 0}});
  ereignis("Verschiebung", p, "12.06.2023", {{"Anzahl_Ferkel", 3}});
  ereignis("Verschiebung", p, "11.12.2023", {{"Anzahl_Ferkel", 4}});
  const qint64 q = tier("Q", "Sau", {{"Selektiert", "X"}});
  wurf(q, "01.02.2023", 9, 9, 0, 3);
  const qint64 r = tier("R");  // not selected
  wurf(r, "01.02.2023", 9, 9, 0, 1);

  // Litters 1 and 2: the window of the second ends at the (unlisted) third litter.
  Liste l = ferkelungsuebersicht(db(), 1, 2);
  EXPECT_EQ(texte(l), texte(ferkelungsuebersichtEinzeln(db(), 1, 2)));
  EXPECT_EQ(texte(l), (QStringList{"P1|S|G|1|10.01.2023|10|9|1|1|2|0", "|||2|10.06.2023|12|11|1|2|0|3",
                                   "Summe|||2||22|20|2|3|2|3", "."}));
  EXPECT_EQ(titel(l), (QStringList{"Saunr", "Stallnr", "Gruppe", "Wurf", "Datum", "Ferkel", "Ferkel_Leb", "Ferkel_Tot",
                                   "Verluste", "Zugesetzt", "Versetzt"}));
  // Litter 3 alone: one row and the separator, no "Summe"; its window stays open.
  l = ferkelungsuebersicht(db(), 3, 3);
  EXPECT_EQ(texte(l), texte(ferkelungsuebersichtEinzeln(db(), 3, 3)));
  EXPECT_EQ(texte(l), (QStringList{"P1|S|G|3|10.12.2023|11|11|0|3|0|4", ".", "Q|||3|01.02.2023|9|9|0|0|0|0", "."}));
  EXPECT_EQ(ferkelungsuebersicht(db(), 5, 9).zeilenanzahl(), 0);
}

// E1's three services give one success (check J on 25.02), one failure (check N) and one failure
// from the lower-case "j" checked on the service day, so 2 of 3 is 66,7. E2's 25.04 service is not
// judged, but U's 01.01.2024 service is a success.
TEST_F(Weiterestatistiken, EberErfolgNachDerErstenPruefungImSelbenZyklus) {
  tier("E1", "Eber");
  tier("E2", "Eber", {{"Abgangsdatum", "01.12.2024"}});
  tier("10", "Eber");
  tier("9", "Eber");
  const qint64 s = tier("S");
  belegung(s, "10.01.2024", "E1");
  pruefung(s, "30.01.2024", "N");
  belegung(s, "05.02.2024", "E1");
  pruefung(s, "25.02.2024", "J");
  belegung(s, "25.04.2024", "E2");  // no check before the next service: not judged
  belegung(s, "01.07.2024", "E1");
  pruefung(s, "01.07.2024", "j");  // on the service day, lower case: not successful
  const qint64 t = tier("T");
  belegung(t, "31.01.2023", "10");  // the check after the next service does not judge it
  belegung(t, "01.02.2023", "10");
  pruefung(t, "20.02.2023", "J");
  const qint64 u = tier("U");
  belegung(u, "31.12.2023", "");
  belegung(u, "01.01.2024", "E2");
  pruefung(u, "20.01.2024", "J");

  Eberauswahl alle;
  alle.fill(true);
  const Liste l = jeeber(db(), alle);
  EXPECT_EQ(texte(l), texte(jeeberEinzeln(db(), alle)));
  EXPECT_EQ(titel(l), (QStringList{"Ebernr", "Stallnr", "Gruppe", "Belegungen", "Beleg/Monat", "Erste_Bel", "Letzte_Bel",
                                   "Erf_Beleg", "N_Erf_Beleg", "N_Erf_Beleg%"}));
  // Boars sort as text, so "10" precedes "9"; boar 9 has no services and its rates stay empty.
  // E2's Abgangsdatum does not drop him from the list.
  EXPECT_EQ(texte(l), (QStringList{"10|||2|2,0|31.01.2023|01.02.2023|1|0|0,0",  // "10" before "9"
                                   "9|||0||||0|0|",
                                   "E1|||3|0,5|10.01.2024|01.07.2024|1|2|66,7",
                                   "E2|||2|0,7|01.01.2024|25.04.2024|1|0|0,0"}));

  // Beleg/Monat per year is services / 12: 2024 has 5 services (4 of S, 1 of U), giving 0,4; U's
  // service of 31.12.2023 without a boar is not among 2023's 2.
  const Liste j = eberjejahr(db(), alle, 2022, 2024);
  EXPECT_EQ(texte(j), texte(eberjejahrEinzeln(db(), alle, 2022, 2024)));
  EXPECT_EQ(titel(j), (QStringList{"Jahr", "Belegungen", "Beleg/Monat", "Erf_Beleg", "N_Erf_Beleg", "N_Erf_Beleg%"}));
  EXPECT_EQ(texte(j), (QStringList{"2022|0||0|0|", "2023|2|0,2|1|0|0,0", "2024|5|0,4|2|2|50,0"}));

  // With nothing ticked, each boar row keeps only number, Stallnr and Gruppe.
  Eberauswahl keine{};
  EXPECT_EQ(texte(jeeber(db(), keine))[0], "10||");
  // With no boars left, the boar list has no rows at all.
  db().ausfuehren("delete from Sauen where Art = 'Eber'");
  EXPECT_EQ(jeeber(db(), alle).zeilenanzahl(), 0);
}

// A boar's services are those whose Ebernr the file finds equal to his number: "e1" is E1's, as
// "select count(*) from Belegung where Ebernr = 'E1'" counts it; a blank after the number is not.
TEST_F(Weiterestatistiken, EberZaehltBelegungenWieDieDateiEbernummernVergleicht) {
  // E1 gets "E1" (check N) and "e1" (check J): 2 services, 1 success, 1 failure. "kb-7" goes to
  // KB-7; its check "j" counts as a failure, giving 100,0.
  const qint64 eber = tier("E1", "Eber");
  tier("KB-7", "Eber");
  const qint64 s = tier("101");
  belegung(s, "01.02.2024", "E1");
  pruefung(s, "25.02.2024", "N");
  belegung(s, "01.03.2024", "e1");
  pruefung(s, "25.03.2024", "J");
  const qint64 t = tier("102");
  belegung(t, "10.02.2024", "E1 ");  // not equal in the file: counts for no boar
  belegung(t, "11.03.2024", "kb-7");
  pruefung(t, "01.04.2024", "j");  // the success rule stays exact: not successful
  ASSERT_EQ(db().wert("select count(*) from Belegung where Ebernr = 'E1'").toInt(), 2);

  Eberauswahl alle;
  alle.fill(true);
  const QStringList erwartet{"E1|||2|2,0|01.02.2024|01.03.2024|1|1|50,0", "KB-7|||1||11.03.2024|11.03.2024|0|1|100,0"};
  EXPECT_EQ(texte(jeeber(db(), alle)), erwartet);
  EXPECT_EQ(texte(jeeberEinzeln(db(), alle)), erwartet);
  // The recalculated stored counter must match the list: 2 services for E1.
  sauendatenberechnen(db());
  EXPECT_EQ(db().wert("select Anz_Belegungen from Sauen where ID = ?", {eber}).toInt(), 2);

  // The year counts every service with a boar number, whatever its case or blanks.
  const QStringList jahr{"2024|4|0,3|1|2|66,7"};
  EXPECT_EQ(texte(eberjejahr(db(), alle, 2024, 2024)), jahr);
  EXPECT_EQ(texte(eberjejahrEinzeln(db(), alle, 2024, 2024)), jahr);
}

// Each seed runs twice, plain and rough; every even ID is selected so the overview and its
// selected rows are both exercised.
TEST_F(Weiterestatistiken, SchnelleUndEinzelneFormenStimmenAufErzeugtenHerdenUeberein) {
  for (const auto& [seed, rau] : {std::pair{5u, false}, {17u, false}, {5u, true}, {23u, true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << (rau ? " rough" : ""));
    leeren();
    Herdenvorgabe v;
    v.sauen = 20;
    v.jahre = 3;
    v.seed = seed;
    v.rau = rau;
    herdeerzeugen(db(), v);
    db().ausfuehren("update Sauen set Selektiert = 'X' where ID % 2 = 0");
    // The year range starts three years before the end year, so it covers four calendar years.
    const int bis = v.ende.year(), von = bis - 3;
    const Jahresoptionen jo{alleSauenkennzahlen(), von, bis};
    EXPECT_EQ(texte(jejahr(db(), jo)), texte(jejahrEinzeln(db(), jo)));
    EXPECT_EQ(texte(jewurf(db(), 1, 20)), texte(jewurfEinzeln(db(), 1, 20)));
    EXPECT_EQ(texte(jewurf(db(), 2, 4)), texte(jewurfEinzeln(db(), 2, 4)));
    const Liste f = ferkelungsuebersicht(db(), 1, 20);
    EXPECT_GT(f.zeilenanzahl(), 0);
    EXPECT_EQ(texte(f), texte(ferkelungsuebersichtEinzeln(db(), 1, 20)));
    EXPECT_EQ(texte(ferkelungsuebersicht(db(), 2, 3)), texte(ferkelungsuebersichtEinzeln(db(), 2, 3)));
    Eberauswahl alle;
    alle.fill(true);
    const Liste e = jeeber(db(), alle);
    EXPECT_GT(e.zeilenanzahl(), 0);
    EXPECT_EQ(texte(e), texte(jeeberEinzeln(db(), alle)));
    EXPECT_EQ(texte(eberjejahr(db(), alle, von, bis)), texte(eberjejahrEinzeln(db(), alle, von, bis)));
  }
}

}  // namespace
