// Key figures per sow: every figure of a hand-built sow with and without a period, the gestation
// not reaching across an earlier farrowing, the empty / 0 / 0,0 cells of a sow without
// events, the range checks, the summary rows, the farm report, and the fast reading against the
// per-sow reading on generated herds.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "statistics/jahreskennzahlen.h"
#include "statistics/sauenkennzahlen.h"
#include "testhilfe/herdengenerator.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace ebrix;

namespace {

class Sauenkennzahlen : public test::Testdatenbank {
 protected:
  void ereignis(const QString& tabelle, qint64 sau, const QString& datum, const Felder& weitere = {}) {
    Felder f{{"Datum", datum}, {"Kennung", sau}};
    f += weitere;
    db().einfuegen(tabelle, f);
  }
  // The sow of the worked example: two litters, the first weaned in two parts, a weaning of an
  // earlier litter, a repeat service after a negative check, losses and transfers both ways.
  qint64 beispielsau() {
    const qint64 s = tier("101", "Sau", {{"Stallnr", "St1"}, {"Gruppe", "G1"}, {"Anz_Belegungen", 1},
                                         {"Anz_Ferkelungen", 2}, {"Anz_Ferkel_Gesamt", 26}});
    ereignis("Belegung", s, "02.01.2023");
    ereignis("Belegung", s, "23.01.2023");
    ereignis("Belegung", s, "20.06.2023");
    ereignis("Trächtigkeit", s, "20.01.2023", {{"Trächtig", "N"}});
    ereignis("Trächtigkeit", s, "15.02.2023", {{"Trächtig", "J"}});
    ereignis("Trächtigkeit", s, "15.07.2023", {{"Trächtig", "J"}});
    ereignis("Ferkelung", s, "17.05.2023", {{"Ferkel_Gesamt", 14}, {"Ferkel_Lebendig", 12}, {"Ferkel_Tot", 2}});
    ereignis("Ferkelung", s, "13.10.2023", {{"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 11}, {"Ferkel_Tot", 1}});
    ereignis("Verluste", s, "20.05.2023", {{"Anzahl_Ferkel", 2}});
    ereignis("Verluste", s, "15.10.2023", {{"Anzahl_Ferkel", 1}});
    ereignis("Verschiebung", s, "18.05.2023", {{"Anzahl_Ferkel", 3}});
    ereignis("Verschiebung", s, "14.10.2023", {{"Anzahl_Ferkel", -2}});
    ereignis("Absetzung", s, "28.12.2022", {{"Anzahl_Ferkel", 9}, {"Stück_Gewicht_kg", 8.0}});
    ereignis("Absetzung", s, "07.06.2023", {{"Anzahl_Ferkel", 5}, {"Stück_Gewicht_kg", 6.5}});
    ereignis("Absetzung", s, "14.06.2023", {{"Anzahl_Ferkel", 4}, {"Stück_Gewicht_kg", 7.5}});
    ereignis("Absetzung", s, "10.11.2023", {{"Anzahl_Ferkel", 10}, {"Stück_Gewicht_kg", 7.0}});
    return s;
  }
  static Jesauoptionen alle(std::optional<Zeitraum> z = {}) {
    Jesauoptionen o;
    o.kennzahlen = alleSauenkennzahlen();
    o.zeitraum = z;
    return o;
  }
  // Both readings must agree; returns the fast one.
  Liste beide(const Jesauoptionen& o) {
    const Liste a = jesau(db(), o);
    const Liste b = jesauEinzeln(db(), o);
    EXPECT_EQ(a.zeilen, b.zeilen);
    EXPECT_EQ(a.schluessel, b.schluessel);
    return a;
  }
  // The cells of one row by short name.
  static QMap<QString, QString> zellen(const Liste& l, int zeile) {
    QMap<QString, QString> m;
    for (int c = 0; c < l.spaltenanzahl(); ++c) m[l.spalten[c].schluessel] = l.zelle(zeile, c);
    return m;
  }
  static void vergleichen(const QMap<QString, QString>& ist, const QMap<QString, QString>& soll) {
    for (auto it = soll.cbegin(); it != soll.cend(); ++it) EXPECT_EQ(ist.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(ist.size(), kSauenkennzahlen + 3);
  }
};

TEST_F(Sauenkennzahlen, AlleKennzahlenOhneZeitraum) {
  beispielsau();
  const Liste l = beide(alle());
  ASSERT_EQ(l.zeilenanzahl(), 1);
  vergleichen(zellen(l, 0),
              {{"Saunr", "101"}, {"Stallnr", "St1"}, {"Gruppe", "G1"},
               {"Tragedauer", "114,5"},   // 114 (from the repeat service) and 115
               {"Säugedauer", "25,7"},    // 21, 28 and 28: both halves of the part weaning pair
               {"Güstdauer", "12,3"},     // 5, 26 and 6: the repeat service pairs with the weaning before it
               {"ProdTage", "140,0"},     // 135, 142 and 143
               {"Belegungen", "3"}, {"L_Beleg", "1"}, {"Würfe", "2"},
               {"Würfe/J", "2,3"},        // 2 * 365 / (284 + 36)
               {"Ferkel/J", "29,7"},      // 26 * 365 / 320
               {"G_Ferkel", "26"}, {"D_Ferkel", "13,0"}, {"Ferkel_Leb", "23"}, {"D_Ferkel_Leb", "11,5"},
               {"Ferkel_Leb%", "88,5"}, {"Ferkel_Tot", "3"}, {"D_Ferkel_Tot", "1,5"}, {"Ferkel_Tot%", "11,5"},
               {"Säugeverl", "3"}, {"D_Säugeverl", "1,5"}, {"Säugeverl%", "13,0"},
               {"Absetz", "28"}, {"D_Absetz", "7,0"}, {"D_Absetzgew", "7,3"},
               {"Gewichtzu/T_g", "228"},  // (132,5 kg * 1000 - 1000 * 19) / (5*21 + 4*28 + 10*28)
               {"Trächtig_J", "2"}, {"Trächtig_N", "1"}, {"Trächtig_J%", "33,3"},
               {"Versch_zu", "3"}, {"Versch_von", "2"}});
}

TEST_F(Sauenkennzahlen, AlleKennzahlenImZeitraum) {
  beispielsau();
  const Liste l = beide(alle(Zeitraum{QDate(2023, 1, 1), QDate(2023, 6, 30)}));
  ASSERT_EQ(l.zeilenanzahl(), 1);
  vergleichen(zellen(l, 0),
              {{"Tragedauer", "114,0"}, {"Säugedauer", "24,5"},
               {"Güstdauer", "12,3"},  // the weaning of 28.12.2022 before the period still pairs
               {"ProdTage", "138,5"}, {"Belegungen", "3"}, {"L_Beleg", "1"}, {"Würfe", "1"},
               {"Würfe/J", "2,1"},    // the one litter of the period: 365 / (135 + 36)
               {"Ferkel/J", "29,9"},  // 14 * 365 / 171
               {"G_Ferkel", "14"}, {"D_Ferkel", "14,0"}, {"Ferkel_Leb", "12"}, {"D_Ferkel_Leb", "12,0"},
               {"Ferkel_Leb%", "85,7"}, {"Ferkel_Tot", "2"}, {"D_Ferkel_Tot", "2,0"}, {"Ferkel_Tot%", "14,3"},
               {"Säugeverl", "2"}, {"D_Säugeverl", "2,0"}, {"Säugeverl%", "16,7"},
               {"Absetz", "9"}, {"D_Absetz", "4,5"}, {"D_Absetzgew", "6,9"},
               {"Gewichtzu/T_g", "247"},  // 53500 / (5*21 + 4*28)
               {"Trächtig_J", "1"}, {"Trächtig_N", "1"}, {"Trächtig_J%", "50,0"},
               {"Versch_zu", "3"}, {"Versch_von", "0"}});
}

TEST_F(Sauenkennzahlen, PartnerNichtUeberEinFruehereresEreignisDerGezaehltenArt) {
  const qint64 s = tier("7");
  ereignis("Belegung", s, "01.01.2023");
  ereignis("Ferkelung", s, "26.04.2023");
  ereignis("Ferkelung", s, "20.09.2023");  // its service is missing: no gestation of 262 days
  Jesauoptionen o;
  o.kennzahlen[0] = true;
  EXPECT_EQ(beide(o).zelle(0, 3), "115,0");
  o.zeitraum = Zeitraum{QDate(2023, 9, 1), QDate(2023, 9, 30)};
  EXPECT_EQ(beide(o).zelle(0, 3), "0,0");  // counted, but without partner
}

TEST_F(Sauenkennzahlen, SauOhneEreignisseUndGleicheTage) {
  tier("leer'x", "Sau", {{"Stallnr", "S"}});  // shown with a backquote
  tier("E1", "Eber");
  const qint64 g = tier("gilt");
  ereignis("Ferkelung", g, "01.03.2024", {{"Ferkel_Gesamt", 10}, {"Ferkel_Lebendig", 10}});
  ereignis("Absetzung", g, "01.03.2024", {{"Anzahl_Ferkel", 10}, {"Stück_Gewicht_kg", 1.5}});
  const Liste l = beide(alle());
  ASSERT_EQ(l.zeilenanzahl(), 2);  // no boar; "gilt" sorts before "leer"
  const auto gilt = zellen(l, 0);
  EXPECT_EQ(gilt.value("Tragedauer"), "0,0");   // farrowing without a recorded service
  EXPECT_EQ(gilt.value("Säugedauer"), "0,0");   // the weaning on the farrowing day does not pair
  EXPECT_EQ(gilt.value("Gewichtzu/T_g"), "");
  EXPECT_EQ(gilt.value("Würfe/J"), "");         // no service
  vergleichen(zellen(l, 1),
              {{"Saunr", "leer`x"}, {"Stallnr", "S"}, {"Gruppe", ""}, {"Tragedauer", ""}, {"Säugedauer", ""},
               {"Güstdauer", ""}, {"ProdTage", ""}, {"Belegungen", ""}, {"L_Beleg", ""}, {"Würfe", ""},
               {"Würfe/J", ""}, {"Ferkel/J", ""}, {"G_Ferkel", "0"}, {"D_Ferkel", ""}, {"Ferkel_Leb", "0"},
               {"D_Ferkel_Leb", "0,0"}, {"Ferkel_Leb%", "0,0"}, {"Ferkel_Tot", "0"}, {"D_Ferkel_Tot", "0,0"},
               {"Ferkel_Tot%", "0,0"}, {"Säugeverl", "0"}, {"D_Säugeverl", ""}, {"Säugeverl%", ""},
               {"Absetz", "0"}, {"D_Absetz", ""}, {"D_Absetzgew", ""}, {"Gewichtzu/T_g", ""},
               {"Trächtig_J", "0"}, {"Trächtig_N", "0"}, {"Trächtig_J%", ""}, {"Versch_zu", "0"},
               {"Versch_von", "0"}});
}

TEST_F(Sauenkennzahlen, ZeitraumEinTagUndVerkehrt) {
  const qint64 s = beispielsau();
  Q_UNUSED(s);
  // A single day holds the farrowing of that day.
  Liste l = beide(alle(Zeitraum{QDate(2023, 5, 17), QDate(2023, 5, 17)}));
  EXPECT_EQ(zellen(l, 0).value("Würfe"), "1");
  EXPECT_EQ(zellen(l, 0).value("Tragedauer"), "114,0");
  // Start after end: no event qualifies; the stored counter stays.
  l = beide(alle(Zeitraum{QDate(2023, 12, 31), QDate(2023, 1, 1)}));
  const auto z = zellen(l, 0);
  EXPECT_EQ(z.value("Würfe"), "");
  EXPECT_EQ(z.value("G_Ferkel"), "0");
  EXPECT_EQ(z.value("L_Beleg"), "1");
}

TEST_F(Sauenkennzahlen, NurAngehakteKennzahlenInListenfolge) {
  beispielsau();
  Jesauoptionen o;
  o.kennzahlen[26] = o.kennzahlen[4] = o.kennzahlen[23] = true;
  const Liste l = beide(o);
  QStringList titel;
  for (const Listenspalte& s : l.spalten) titel << s.titel;
  EXPECT_EQ(titel, (QStringList{"Saunr", "Stallnr", "Gruppe", "Belegungen", "Gewichtzu/T_g", "Trächtig_J%"}));
  EXPECT_EQ(l.zeilen[0], (QStringList{"101", "St1", "G1", "3", "228", "33,3"}));
  EXPECT_EQ(l.spalten[3].ausrichtung, Listenspalte::Rechts);
  EXPECT_EQ(l.spalten[0].ausrichtung, Listenspalte::Links);
}

TEST_F(Sauenkennzahlen, Pruefungen) {
  struct Fall {
    int knopf;
    std::array<QString, 4> t;
    QStringList gruende;
  };
  const QString r1 = "...das Jahr von... nicht höher sein darf als das Jahr bis...!";
  const QString r2 = "...der Unterschied Jahr von... zu Jahr bis... max. 20 Jahre sein darf.";
  const QString r3 = "...der Wurf von... nicht höher sein darf als der Wurf bis...!";
  const QString r4 = "...der Unterschied Wurf von... zu Wurf bis... max. 20 Würfe sein darf.";
  const QString r5 = "...der Wurf bis... nicht über 20 sein darf.";
  const QVector<Fall> faelle = {
      {KnopfJeJahr, {"2010", "2005", "1", "10"}, {r1}},
      {KnopfJeJahr, {"1990", "2015", "1", "10"}, {r2}},
      {KnopfJeJahr, {"2000", "2020", "1", "10"}, {}},
      {KnopfEberJeJahr, {"2010", "2005", "5", "1"}, {r1}},
      {KnopfJeWurf, {"2005", "2024", "1", "25"}, {r4, r5}},
      {KnopfJeWurf, {"2005", "2024", "5", "2"}, {r3}},
      {KnopfFerkelungsuebersicht, {"", "", "", ""}, {}},
      {KnopfBetriebsstatistik, {"2005", "2024", "3", "x"}, {r3}},
      {KnopfJeSau, {"2010", "2005", "1", "21"}, {r5}},
      {KnopfJeEber, {"2010", "2005", "1", "10"}, {}},
  };
  for (const Fall& f : faelle) EXPECT_EQ(statistikpruefen(f.knopf, f.t), f.gruende) << f.knopf << f.t[0].toStdString();
}

// Columns that are no figure: every number counts in the mean, an empty cell does not.
TEST_F(Sauenkennzahlen, SummenzeilenLassenLeereZellenImSchnittAus) {
  Liste l;
  l.spaltehinzufuegen("Saunr", "Saunr");
  l.spaltehinzufuegen("a", "a", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("b", "b", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("c", "c");
  l.spaltehinzufuegen("d", "d", Listenspalte::Rechts, Listenspalte::Zahl);
  l.zeilehinzufuegen({"1", "10", "", "x", "2,5"});
  l.zeilehinzufuegen({"2", "0", "0", "y", "-1,5"});
  l.zeilehinzufuegen({"3", "20", "", "z", "0,0"});
  summenzeilenanhaengen(l);
  ASSERT_EQ(l.zeilenanzahl(), 5);
  EXPECT_EQ(l.zeilen[3], (QStringList{"SCHNITT", "10,0", "0,0", "", "0,3"}));
  EXPECT_EQ(l.zeilen[4], (QStringList{"SUMME", "30,0", "0,0", "", "1,0"}));
  Liste leer = jesauspalten(alleSauenkennzahlen());
  summenzeilenanhaengen(leer);
  EXPECT_EQ(leer.zeilenanzahl(), 0);
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure.
TEST_F(Sauenkennzahlen, LeeresAbgangsdatumIstImBestand) {
  const qint64 a = tier("A", "Sau", {{"Zugangsdatum", "01.06.2020"}});
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {a});
  const Remontierung m = remontierung(db(), QDate(2024, 1, 1), QDate(2024, 6, 30));
  EXPECT_EQ(m.anfang, 1);
  EXPECT_EQ(m.abgaenge, 0);
}

TEST_F(Sauenkennzahlen, BetriebsstatistikMitRemontierung) {
  // 40 animals (no piglets) present on 01.01.2024, 10 of them leave in the period, 4 arrive.
  Transaktion anlegen(db());
  for (int i = 0; i < 40; ++i) {
    Felder f{{"Zugangsdatum", "01.06.2020"}};
    if (i < 10) f += {{"Abgangsdatum", QString("%1.03.2024").arg(10 + i)}};
    tier(QString("A%1").arg(i, 2, 10, QChar('0')), i % 3 == 0 ? "Mast" : (i % 3 == 1 ? "Eber" : "Sau"), f);
  }
  for (int i = 0; i < 4; ++i) tier(QString("Z%1").arg(i), "Sau", {{"Zugangsdatum", "01.05.2024"}});
  for (int i = 0; i < 5; ++i) tier(QString("F%1").arg(i), "Ferkel", {{"Zugangsdatum", "01.01.2023"}});
  const qint64 s = beispielsau();
  db().aendern("Sauen", s, {{"Selektiert", "X"}, {"Zugangsdatum", "01.01.2021"}});
  const qint64 s2 = tier("102", "Sau", {{"Selektiert", "X"}, {"Zugangsdatum", "01.01.2021"}});
  ereignis("Belegung", s2, "10.01.2023");
  anlegen.bestaetigen();

  Betriebsoptionen o;
  o.zeitraum = Zeitraum{QDate(2023, 1, 1), QDate(2023, 12, 31)};
  o.datumVon = "01.01.2023";
  o.datumBis = "31.12.2023";
  const QStringList z = betriebsstatistik(db(), o);
  EXPECT_EQ(z, betriebsstatistik(db(), o, {}, true));
  ASSERT_GE(z.size(), 6);
  EXPECT_EQ(z[0], "Betriebsstatistik");
  EXPECT_EQ(z[1], "Zeitraum: 01.01.2023 - 31.12.2023");
  EXPECT_EQ(z[2], "Anzahl Sauen: 2");
  EXPECT_EQ(z[3], "");
  EXPECT_EQ(z[4], "Statistikart" + QString(33, ' ') + "|" + QString(6, ' ') + "Wert");
  EXPECT_EQ(z[5], QString(56, '='));
  // 29 figure lines, 6 separators, the rate block's separator and the closing rule.
  EXPECT_EQ(z.size(), 6 + 29 + 6 + 1 + 1);  // no animal arrived or left in 2023: no rate line
  auto zeile = [](const QString& text, const QString& wert) {
    return text.leftJustified(45) + "|" + wert.rightJustified(10);
  };
  EXPECT_EQ(z[6], zeile("Durchschn. Tragedauer", "114,5"));  // average over the sows with a value
  EXPECT_EQ(z[10], QString(56, '-'));
  EXPECT_EQ(z[11], zeile("Anzahl Belegungen", "4,0"));        // a sum: 3 + 1
  EXPECT_EQ(z.last(), QString(56, '='));
  for (const QString& l : z) EXPECT_LE(l.size(), 56);

  o.zeitraum = Zeitraum{QDate(2024, 1, 1), QDate(2024, 6, 30)};
  o.datumVon = "01.01.2024";
  o.datumBis = "30.06.2024";
  const QStringList r = betriebsstatistik(db(), o);
  ASSERT_GE(r.size(), 4);
  EXPECT_EQ(r[r.size() - 4], QString(56, '-'));
  EXPECT_EQ(r[r.size() - 3], zeile("Remontierungsrate nach Aufstockung", "23,8"));  // 10 of 42 (the two sows too)
  EXPECT_EQ(r[r.size() - 2], zeile("Remontierungsrate nach Abstockung", "11,1"));   // 4 of 36
  const Remontierung m = remontierung(db(), QDate(2024, 1, 1), QDate(2024, 6, 30));
  EXPECT_EQ(m.anfang, 42);
  EXPECT_EQ(m.abgaenge, 10);
  EXPECT_EQ(m.ende, 36);
  EXPECT_EQ(m.zugaenge, 4);

  // Without a period: no rate block; nothing selected: no report.
  o.zeitraum.reset();
  o.datumBis = "";
  const QStringList u = betriebsstatistik(db(), o);
  EXPECT_EQ(u[1], "Zeitraum: 01.01.2024 - ");
  EXPECT_EQ(u.size(), 6 + 29 + 6 + 1);
  db().ausfuehren("update Sauen set Selektiert = null");
  EXPECT_TRUE(betriebsstatistik(db(), o).isEmpty());
}

// Checks stored as "j" and "n" (taken over from elsewhere) count as the file's query
// "Trächtig = 'J'" counts them: per sow, in the farm report and per year. "Ŋ" and "Ŏ" (U+014A,
// U+014E: their low bytes are "J" and "N") are neither, as in the file.
TEST_F(Sauenkennzahlen, KleineBuchstabenDerPruefungZaehlenWieInDerDatei) {
  const qint64 s = tier("103", "Sau", {{"Selektiert", "X"}});
  ereignis("Trächtigkeit", s, "20.02.2024", {{"Trächtig", "j"}});
  ereignis("Trächtigkeit", s, "20.05.2024", {{"Trächtig", "n"}});
  ereignis("Trächtigkeit", s, "20.06.2024", {{"Trächtig", "x"}});  // neither
  ereignis("Trächtigkeit", s, "20.07.2024", {{"Trächtig", "Ŋ"}});
  ereignis("Trächtigkeit", s, "20.08.2024", {{"Trächtig", "Ŏ"}});
  ASSERT_EQ(db().wert("select count(*) from \"Trächtigkeit\" where \"Trächtig\" = 'J'").toInt(), 1);
  ASSERT_EQ(db().wert("select count(*) from \"Trächtigkeit\" where \"Trächtig\" = 'N'").toInt(), 1);

  const Liste l = beide(alle());
  ASSERT_EQ(l.zeilenanzahl(), 1);
  const QMap<QString, QString> z = zellen(l, 0);
  EXPECT_EQ(z.value("Trächtig_J"), "1");
  EXPECT_EQ(z.value("Trächtig_N"), "1");
  EXPECT_EQ(z.value("Trächtig_J%"), "50,0");

  Betriebsoptionen b;
  const QStringList bericht = betriebsstatistik(db(), b);
  EXPECT_EQ(bericht, betriebsstatistik(db(), b, {}, true));
  auto zeile = [](const QString& text, const QString& wert) { return text.leftJustified(45) + "|" + wert.rightJustified(10); };
  EXPECT_TRUE(bericht.contains(zeile("Erfolgreiche Trächtigkeit", "1,0")));
  EXPECT_TRUE(bericht.contains(zeile("Nicht erfolgr. Trächtigkeit", "1,0")));
  EXPECT_TRUE(bericht.contains(zeile("Nicht erfolgr. Trächtigkeit %", "50,0")));

  Sauenauswahl pruefung{};
  pruefung[24] = pruefung[25] = pruefung[26] = true;
  const Jahresoptionen jo{pruefung, 2024, 2024};
  const QStringList jahr{"2024|1|1|50,0"};
  for (const Liste& j : {jejahr(db(), jo), jejahrEinzeln(db(), jo)}) {
    QStringList t;
    for (const QStringList& r : j.zeilen) t << r.join('|');
    EXPECT_EQ(t, jahr);
  }
}

TEST_F(Sauenkennzahlen, SchnelleUndEinzelneFormStimmenAufErzeugtenHerdenUeberein) {
  for (const auto& [seed, rau] : {std::pair{3u, false}, {11u, false}, {3u, true}, {19u, true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << (rau ? " rough" : ""));
    db().ausfuehren("delete from Sauen");
    for (const char* t : {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from \"%1\"").arg(QString::fromUtf8(t)));
    Herdenvorgabe v;
    v.sauen = 25;
    v.jahre = 3;
    v.seed = seed;
    v.rau = rau;
    herdeerzeugen(db(), v);
    db().ausfuehren("update Sauen set Selektiert = 'X' where ID % 3 = 0");
    const Liste ohne = beide(alle());
    EXPECT_GT(ohne.zeilenanzahl(), 25);
    Jesauoptionen o = alle(Zeitraum{v.ende.addYears(-2), v.ende.addMonths(-9)});
    beide(o);
    o.nurSelektierte = true;
    o.geburtsgewichtGramm = 1400;
    o.tageFerkelungBelegung = 30;
    EXPECT_GT(beide(o).zeilenanzahl(), 0);
  }
}

}  // namespace
