// The rules behind the figures, each worked out by hand on a small herd and checked in the fast and
// the per-sow (per-figure) form alike: which event pairs with which for the four durations, also
// when events fall on the same day; the litters per year over a period; the daily gain with a
// farrowing before the period; and which zeros take part in the average rows of "Je Sau",
// "Je Jahr", "Je Eber" and the farm report.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "statistics/eberstatistik.h"
#include "statistics/jahreskennzahlen.h"
#include "statistics/sauenkennzahlen.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace ebrix;

namespace {

// One event of a hand-built sow: the table's initial (B service, F farrowing, A weaning,
// T pregnancy check "N") and the day.
struct Ereignis {
  char art;
  const char* datum;
};

class Kennzahlregeln : public test::Testdatenbank {
 protected:
  void ereignis(const QString& tabelle, qint64 sau, const QString& datum, const Felder& weitere = {}) {
    Felder f{{"Datum", datum}, {"Kennung", sau}};
    f += weitere;
    db().einfuegen(tabelle, f);
  }
  void ereignisse(qint64 sau, const QVector<Ereignis>& v) {
    for (const Ereignis& e : v) {
      const QString d = QString::fromLatin1(e.datum);
      switch (e.art) {
        case 'B': ereignis("Belegung", sau, d); break;
        case 'F':
          ereignis("Ferkelung", sau, d, {{"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 11}, {"Ferkel_Tot", 1}});
          break;
        case 'A': ereignis("Absetzung", sau, d, {{"Anzahl_Ferkel", 10}, {"Stück_Gewicht_kg", 7.0}}); break;
        case 'T': ereignis("Trächtigkeit", sau, d, {{"Trächtig", "N"}}); break;
        default: ADD_FAILURE() << e.art;
      }
    }
  }
  void leeren() {
    for (const char* t : {"Sauen", "Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung"})
      db().ausfuehren(QString("delete from \"%1\"").arg(QString::fromUtf8(t)));
  }
  static Sauenauswahl nur(std::initializer_list<int> positionen) {
    Sauenauswahl k{};
    for (int p : positionen) k[size_t(p)] = true;
    return k;
  }
  // "Je Sau" with its summary rows in both forms; they must agree. Returns the fast one.
  Liste jesauBeide(const Jesauoptionen& o) {
    Erfasst ea, eb;
    Liste a = jesau(db(), o, {}, &ea);
    Liste b = jesauEinzeln(db(), o, {}, &eb);
    summenzeilenanhaengen(a, ea);
    summenzeilenanhaengen(b, eb);
    EXPECT_EQ(a.zeilen, b.zeilen);
    return a;
  }
  Liste jejahrBeide(const Jahresoptionen& o) {
    Erfasst ea, eb;
    Liste a = jejahr(db(), o, {}, &ea);
    Liste b = jejahrEinzeln(db(), o, {}, &eb);
    summenzeilenanhaengen(a, ea);
    summenzeilenanhaengen(b, eb);
    EXPECT_EQ(a.zeilen, b.zeilen);
    return a;
  }
  // The farm report of the selected sows in both forms; they must agree.
  QStringList betriebBeide(const std::optional<Zeitraum>& z) {
    Betriebsoptionen o;
    o.zeitraum = z;
    if (z) {
      o.datumVon = z->von.toString("dd.MM.yyyy");
      o.datumBis = z->bis.toString("dd.MM.yyyy");
    }
    const QStringList a = betriebsstatistik(db(), o);
    EXPECT_EQ(a, betriebsstatistik(db(), o, {}, true));
    return a;
  }
  // The value of the report line with that label, "?" when there is none.
  static QString wert(const QStringList& bericht, const QString& text) {
    for (const QString& z : bericht)
      if (z.startsWith(text.leftJustified(45) + "|")) return z.mid(46).trimmed();
    return QStringLiteral("?");
  }
};

const Zeitraum jahr2024{QDate(2024, 1, 1), QDate(2024, 12, 31)};

// Each event pairs with the latest partner strictly before it, repeat services and both halves of
// a part weaning included; only a farrowing does not reach back across an earlier farrowing to a
// service before it. Events on one day do not pair with each other, except that a service on the
// day of the previous farrowing does not lie before that farrowing.
TEST_F(Kennzahlregeln, DauernPaarenMitDemLetztenPartnerDavorAuchAnGleichenTagen) {
  struct Fall {
    const char* name;
    QVector<Ereignis> ereignisse;  // all in 2023
    QStringList jeSau;             // Tragedauer, Säugedauer, Güstdauer, ProdTage
  };
  const QVector<Fall> faelle = {
      {"repeat service after a negative check: (7 + 29) / 2",
       {{'A', "03.06.2023"}, {'B', "10.06.2023"}, {'T', "01.07.2023"}, {'B', "02.07.2023"}},
       {"", "0,0", "18,0", "0,0"}},
      {"service on a weaning day pairs with the weaning before",
       {{'A', "01.03.2023"}, {'A', "20.05.2023"}, {'B', "20.05.2023"}},
       {"", "0,0", "80,0", "0,0"}},
      {"weaning on a service day pairs with the service before",
       {{'B', "01.01.2023"}, {'B', "20.05.2023"}, {'A', "20.05.2023"}},
       {"", "0,0", "0,0", "139,0"}},
      {"weaning on a farrowing day pairs with the farrowing before",
       {{'F', "01.02.2023"}, {'F', "20.05.2023"}, {'A', "20.05.2023"}},
       {"0,0", "108,0", "", "0,0"}},
      {"farrowing on a service day pairs with the service before",
       {{'B', "01.01.2023"}, {'B', "25.04.2023"}, {'F', "25.04.2023"}},
       {"114,0", "", "0,0", ""}},
      {"service on the previous farrowing's day: 114 and 115",
       {{'B', "01.01.2023"}, {'F', "25.04.2023"}, {'B', "25.04.2023"}, {'F', "18.08.2023"}},
       {"114,5", "", "0,0", ""}},
      {"farrowing without its service does not reach across the farrowing before",
       {{'B', "01.01.2023"}, {'F', "25.04.2023"}, {'F', "20.09.2023"}},
       {"114,0", "", "0,0", ""}},
      {"part weaning: 21 and 28 days suckling, 135 and 142 production days",
       {{'B', "23.01.2023"}, {'F', "17.05.2023"}, {'A', "07.06.2023"}, {'A', "14.06.2023"}},
       {"114,0", "24,5", "0,0", "138,5"}},
  };
  Jesauoptionen o;
  o.kennzahlen = nur({0, 1, 2, 3});
  for (const Fall& f : faelle) {
    leeren();
    ereignisse(tier("1"), f.ereignisse);
    const Liste s = jesauBeide(o);
    EXPECT_EQ(s.zeilen[0].mid(3), f.jeSau) << f.name;
    // Per year the same days; a year without a pair shows 0,0.
    QStringList jahr{"2023"};
    for (const QString& z : f.jeSau) jahr << (z.isEmpty() ? QStringLiteral("0,0") : z);
    EXPECT_EQ(jejahrBeide({o.kennzahlen, 2023, 2023}).zeilen[0], jahr) << f.name;
  }
}

// Two events on one day make no pair in "Je Jahr" either: a year whose only sow has both on one day
// shows 0,0 and has recorded nothing for the duration, so the average row is the other year's.
TEST_F(Kennzahlregeln, JeJahrOhnePaarAusEinemTag) {
  struct Fall {
    const char* name;
    int spalte;  // Tragedauer, Säugedauer, Güstdauer, ProdTage
    QVector<Ereignis> paar2022, gleichertag2023;
    const char* dauer2022;
  };
  const QVector<Fall> faelle = {
      {"gestation", 0, {{'B', "01.01.2022"}, {'F', "25.04.2022"}}, {{'B', "10.05.2023"}, {'F', "10.05.2023"}}, "114,0"},
      {"suckling", 1, {{'F', "01.03.2022"}, {'A', "29.03.2022"}}, {{'F', "10.05.2023"}, {'A', "10.05.2023"}}, "28,0"},
      {"empty days", 2, {{'A', "03.06.2022"}, {'B', "10.06.2022"}}, {{'A', "10.05.2023"}, {'B', "10.05.2023"}}, "7,0"},
      {"production days", 3, {{'B', "01.01.2022"}, {'A', "20.05.2022"}}, {{'B', "10.05.2023"}, {'A', "10.05.2023"}},
       "139,0"},
  };
  for (const Fall& f : faelle) {
    leeren();
    ereignisse(tier("1"), f.paar2022);
    ereignisse(tier("2"), f.gleichertag2023);
    const Liste j = jejahrBeide({nur({f.spalte}), 2022, 2023});
    ASSERT_EQ(j.zeilenanzahl(), 4) << f.name;
    EXPECT_EQ(j.zeilen[0], (QStringList{"2022", f.dauer2022})) << f.name;
    EXPECT_EQ(j.zeilen[1], (QStringList{"2023", "0,0"})) << f.name;
    EXPECT_EQ(j.zeilen[2], (QStringList{"SCHNITT", f.dauer2022})) << f.name;
  }
}

// With a period, "Würfe/J" and "Ferkel/J" count the litters of the span they divide by: after the
// first service of the period (a litter on that day is not), up to the last farrowing of it.
TEST_F(Kennzahlregeln, WuerfeJeJahrZaehlenNurDieWuerfeDerSpanne) {
  struct Fall {
    const char* name;
    QVector<Ereignis> belegungen;
    std::optional<Zeitraum> zeitraum;
    QString wuerfe, ferkel;
  };
  const QVector<Fall> faelle = {
      // 1 x 365 / (117 + 36) and 14 x 365 / 153: the April litter lies before the span
      {"period", {{'B', "25.12.2023"}, {'B', "21.05.2024"}}, jahr2024, "2,4", "33,4"},
      // without a period both litters over 265 + 36 days, as before
      {"no period", {{'B', "25.12.2023"}, {'B', "21.05.2024"}}, std::nullopt, "2,4", "31,5"},
      // first service on the April farrowing's day: 1 x 365 / (150 + 36), 14 x 365 / 186
      {"same day", {{'B', "25.12.2023"}, {'B', "18.04.2024"}}, jahr2024, "2,0", "27,5"},
  };
  Jesauoptionen o;
  o.kennzahlen = nur({7, 8});
  for (const Fall& f : faelle) {
    leeren();
    const qint64 s = tier("1", "Sau", {{"Anz_Ferkelungen", 2}, {"Anz_Ferkel_Gesamt", 26}});
    ereignisse(s, f.belegungen);
    ereignis("Ferkelung", s, "18.04.2024", {{"Ferkel_Gesamt", 12}});
    ereignis("Ferkelung", s, "15.09.2024", {{"Ferkel_Gesamt", 14}});
    o.zeitraum = f.zeitraum;
    EXPECT_EQ(jesauBeide(o).zeilen[0].mid(3), (QStringList{f.wuerfe, f.ferkel})) << f.name;
  }
}

// Without a period "Würfe/J" and "Ferkel/J" need days from the first service to the last
// farrowing: none when the farrowing lies on the service's day or before it.
TEST_F(Kennzahlregeln, WuerfeJeJahrOhneZeitraumBrauchenTageBisZumWurf) {
  struct Fall {
    const char* name;
    const char* belegung;
    QString wuerfe, ferkel;
  };
  const QVector<Fall> faelle = {
      // 1 x 365 / (1 + 36) and 12 x 365 / 37
      {"one day", "09.05.2024", "9,9", "118,4"},
      {"last farrowing on the first service day", "10.05.2024", "", ""},
      {"last farrowing before the first service", "11.05.2024", "", ""},
  };
  Jesauoptionen o;
  o.kennzahlen = nur({7, 8});
  for (const Fall& f : faelle) {
    leeren();
    const qint64 s = tier("1", "Sau", {{"Anz_Ferkelungen", 1}, {"Anz_Ferkel_Gesamt", 12}});
    ereignis("Belegung", s, QString::fromLatin1(f.belegung));
    ereignis("Ferkelung", s, "10.05.2024", {{"Ferkel_Gesamt", 12}});
    EXPECT_EQ(jesauBeide(o).zeilen[0].mid(3), (QStringList{f.wuerfe, f.ferkel})) << f.name;
  }
}

// The daily gain with a period takes only weanings whose farrowing lies in the period before
// them: a weaning of a litter born before the period is left out of the weight and the days,
// while the mean weaning weight keeps it.
TEST_F(Kennzahlregeln, GewichtszunahmeNurMitWurfImZeitraum) {
  struct Fall {
    const char* name;
    QVector<std::pair<QString, QString>> ereignisse;  // table, day
    QString absetzgewicht, zunahme;
  };
  // The weaning of 29.03.2024: 12 piglets of 7 kg after 28 days, (84000 - 12 x 1000) / (12 x 28).
  const QVector<Fall> faelle = {
      {"litter before the period",
       {{"Ferkelung", "20.12.2023"},
        {"Absetzung", "15.01.2024"},
        {"Ferkelung", "01.03.2024"},
        {"Absetzung", "29.03.2024"}},
       "7,5",  // (10 x 8 + 12 x 7) / 22
       "214"},
      {"weaning on a farrowing day pairs with the farrowing before",
       {{"Ferkelung", "01.03.2024"}, {"Ferkelung", "29.03.2024"}, {"Absetzung", "29.03.2024"}}, "7,0", "214"},
  };
  Jesauoptionen o;
  o.kennzahlen = nur({22, 23});
  o.zeitraum = jahr2024;
  for (const Fall& f : faelle) {
    leeren();
    const qint64 s = tier("1");
    for (const auto& [tabelle, tag] : f.ereignisse) {
      if (tabelle == "Ferkelung") ereignis(tabelle, s, tag, {{"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 12}});
      else if (tag == "15.01.2024") ereignis(tabelle, s, tag, {{"Anzahl_Ferkel", 10}, {"Stück_Gewicht_kg", 8.0}});
      else ereignis(tabelle, s, tag, {{"Anzahl_Ferkel", 12}, {"Stück_Gewicht_kg", 7.0}});
    }
    EXPECT_EQ(jesauBeide(o).zeilen[0].mid(3), (QStringList{f.absetzgewicht, f.zunahme})) << f.name;
  }
}

// The average row takes a 0 when the row has recorded what the figure is computed from; an empty
// cell, a "-" and a "nothing recorded" 0 stay out. The sum row adds every cell.
TEST_F(Kennzahlregeln, SchnittZaehltNullenMitGrundlage) {
  // "Je Sau", suckling losses per litter: 10,0 / empty (no litter) / 0,0 (a litter, no loss) / 20,0.
  const qint64 a = tier("A"), c = tier("C"), d = tier("D");
  tier("B");
  for (const qint64 s : {a, c, d})
    ereignis("Ferkelung", s, "01.03.2024", {{"Ferkel_Gesamt", 24}, {"Ferkel_Lebendig", 22}});
  ereignis("Verluste", a, "05.03.2024", {{"Anzahl_Ferkel", 10}});
  ereignis("Verluste", d, "05.03.2024", {{"Anzahl_Ferkel", 20}});
  Jesauoptionen o;
  o.kennzahlen = nur({1, 12, 17, 18});  // Säugedauer, D_Ferkel_Leb, Säugeverl, D_Säugeverl
  const Liste s = jesauBeide(o);
  ASSERT_EQ(s.zeilenanzahl(), 6);
  EXPECT_EQ(s.zeilen[1].mid(3), (QStringList{"", "0,0", "0", ""}));
  EXPECT_EQ(s.zeilen[4], (QStringList{"SCHNITT", "", "", "0,0", "22,0", "7,5", "10,0"}));
  EXPECT_EQ(s.zeilen[5], (QStringList{"SUMME", "", "", "0,0", "66,0", "30,0", "30,0"}));

  // "Je Jahr": a year without services counts with its 0 services; its durations without a pair
  // stay out.
  leeren();
  ereignisse(tier("1"), {{'A', "03.06.2023"}, {'B', "10.06.2023"}, {'T', "01.07.2023"}, {'B', "02.07.2023"}});
  const Liste j = jejahrBeide({nur({2, 4}), 2022, 2023});
  EXPECT_EQ(j.zeilen[0], (QStringList{"2022", "0,0", "0"}));
  EXPECT_EQ(j.zeilen[2], (QStringList{"SCHNITT", "18,0", "1,0"}));
  EXPECT_EQ(j.zeilen[3], (QStringList{"SUMME", "18,0", "2,0"}));

  // "Je Eber": E7 with 2 services of which 1 not successful, E8 with 1 successful service.
  leeren();
  tier("E7", "Eber");
  tier("E8", "Eber");
  const qint64 s1 = tier("S1"), s2 = tier("S2");
  ereignis("Belegung", s1, "10.01.2024", {{"Ebernr", "E7"}});
  pruefung(s1, "30.01.2024", "N");
  ereignis("Belegung", s1, "05.02.2024", {{"Ebernr", "E7"}});
  pruefung(s1, "25.02.2024", "J");
  ereignis("Belegung", s2, "01.03.2024", {{"Ebernr", "E8"}});
  pruefung(s2, "21.03.2024", "J");
  Eberauswahl k{};
  k[5] = k[6] = true;  // N_Erf_Beleg, N_Erf_Beleg%
  Erfasst ea, eb;
  Liste e = jeeber(db(), k, {}, &ea);
  Liste f = jeeberEinzeln(db(), k, {}, &eb);
  summenzeilenanhaengen(e, ea);
  summenzeilenanhaengen(f, eb);
  EXPECT_EQ(e.zeilen, f.zeilen);
  ASSERT_EQ(e.zeilenanzahl(), 4);
  EXPECT_EQ(e.zeilen[1], (QStringList{"E8", "", "", "0", "0,0"}));
  EXPECT_EQ(e.zeilen[2], (QStringList{"SCHNITT", "", "", "0,5", "25,0"}));
  EXPECT_EQ(e.zeilen[3], (QStringList{"SUMME", "", "", "1,0", "50,0"}));
}

// Without the bases the rows say nothing: a list of plain columns keeps its zeros in the mean, the
// figure columns leave them out, and the bases given per row let them in again.
TEST_F(Kennzahlregeln, SummenzeilenNachGrundlageDerSpalte) {
  Liste l;
  l.spaltehinzufuegen("Saunr", "Saunr");
  l.spaltehinzufuegen("x", "x", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("Tragedauer", "Tragedauer", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("Trächtig_J%", "Trächtig_J%", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("Gruppe", "Gruppe");
  l.zeilehinzufuegen({"1", "10", "114,0", "50,0", "g"});
  l.zeilehinzufuegen({"2", "0", "0,0", "0,0", "h"});
  l.zeilehinzufuegen({"3", "20", "", "-", "i"});
  struct Fall {
    Erfasst erfasst;
    QStringList schnitt;
  };
  const QVector<Fall> faelle = {
      {{}, {"SCHNITT", "10,0", "114,0", "50,0", ""}},
      {{grundlage::Pruefung, grundlage::Pruefung | grundlage::Wurf}, {"SCHNITT", "10,0", "114,0", "25,0", ""}},
      {{0, grundlage::PartnerTragedauer}, {"SCHNITT", "10,0", "57,0", "50,0", ""}},
      // the third row has both bases: its empty cell and its "-" still stay out, 114 / 2 and 50 / 1
      {{0, grundlage::PartnerTragedauer, grundlage::PartnerTragedauer | grundlage::Pruefung},
       {"SCHNITT", "10,0", "57,0", "50,0", ""}},
  };
  for (const Fall& f : faelle) {
    Liste m = l;
    summenzeilenanhaengen(m, f.erfasst);
    ASSERT_EQ(m.zeilenanzahl(), 5);
    EXPECT_EQ(m.zeilen[3], f.schnitt);
    EXPECT_EQ(m.zeilen[4], (QStringList{"SUMME", "30,0", "114,0", "50,0", ""}));
  }
}

// The farm report takes its averages from the average row: a sow whose 0 is real counts, a sow
// without anything recorded does not.
TEST_F(Kennzahlregeln, BetriebsstatistikMittelUeberDieSauenMitGrundlage) {
  const QString proz = "Nicht erfolgr. Trächtigkeit %", tot = "Ferkel tot %", leb = "Durchschn. Ferkel lebend";
  {
    // 32 sows with 72 successful and 6 unsuccessful checks: four sows 1 J + 1 N (50 %), one 3 J +
    // 1 N (25 %), one 4 J + 1 N (20 %), nine with 3 J and seventeen with 2 J (0 %):
    // 245 / 32 = 7,66.
    const QVector<std::pair<int, int>> pruefungen = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {3, 1}, {4, 1}};
    for (int i = 0; i < 32; ++i) {
      const qint64 s = tier(QString("P%1").arg(i, 2, 10, QChar('0')), "Sau", {{"Selektiert", "X"}});
      const auto [j, n] = i < 6 ? pruefungen[i] : std::pair<int, int>{i < 15 ? 3 : 2, 0};
      for (int k = 0; k < j; ++k) pruefung(s, QString("%1.02.2024").arg(k + 1, 2, 10, QChar('0')), "J");
      for (int k = 0; k < n; ++k) pruefung(s, QString("%1.03.2024").arg(k + 1, 2, 10, QChar('0')), "N");
    }
    const QStringList r = betriebBeide(jahr2024);
    EXPECT_EQ(wert(r, "Erfolgreiche Trächtigkeit"), "72,0");
    EXPECT_EQ(wert(r, "Nicht erfolgr. Trächtigkeit"), "6,0");
    EXPECT_EQ(wert(r, proz), "7,7");
  }
  leeren();
  {
    // 10 sows with a litter each, one with 4 of 12 born dead: 33,3 / 10.
    for (int i = 0; i < 10; ++i) {
      const qint64 s = tier(QString("W%1").arg(i), "Sau", {{"Selektiert", "X"}});
      ereignis("Ferkelung", s, "01.03.2024",
               {{"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", i ? 12 : 8}, {"Ferkel_Tot", i ? 0 : 4}});
    }
    const QStringList r = betriebBeide(jahr2024);
    EXPECT_EQ(wert(r, tot), "3,3");
    EXPECT_EQ(wert(r, "Durchschn. Ferkel tot"), "0,4");
    EXPECT_EQ(wert(r, leb), "11,6");
    // A sow without any event changes the number of sows, not the means per litter.
    tier("X", "Sau", {{"Selektiert", "X"}});
    const QStringList mit = betriebBeide(jahr2024);
    EXPECT_EQ(mit[2], "Anzahl Sauen: 11");
    EXPECT_EQ(wert(mit, leb), "11,6");
    EXPECT_EQ(wert(mit, tot), "3,3");
  }
  leeren();
  {
    // The durations and litters per year of the examples above.
    const qint64 s = tier("1", "Sau", {{"Selektiert", "X"}, {"Anz_Ferkelungen", 2}, {"Anz_Ferkel_Gesamt", 26}});
    ereignisse(s, {{'A', "03.06.2023"}, {'B', "10.06.2023"}, {'T', "01.07.2023"}, {'B', "02.07.2023"}});
    EXPECT_EQ(wert(betriebBeide(std::nullopt), "Durchschn. Güstdauer"), "18,0");
    leeren();
    const qint64 t = tier("1", "Sau", {{"Selektiert", "X"}, {"Anz_Ferkelungen", 2}, {"Anz_Ferkel_Gesamt", 26}});
    ereignisse(t, {{'B', "25.12.2023"}, {'B', "21.05.2024"}});
    ereignis("Ferkelung", t, "18.04.2024", {{"Ferkel_Gesamt", 12}});
    ereignis("Ferkelung", t, "15.09.2024", {{"Ferkel_Gesamt", 14}});
    const QStringList r = betriebBeide(jahr2024);
    EXPECT_EQ(wert(r, "Anzahl Ferkelungen je Jahr"), "2,4");
    EXPECT_EQ(wert(r, "Anzahl Ferkel je Jahr"), "33,4");
  }
}

}  // namespace
