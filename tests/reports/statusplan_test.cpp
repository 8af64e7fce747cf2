// The status plan: routing of the cycle codes to the five tabs, the cells and due dates of each
// tab, and the set-based reading against the sow-by-sow one on generated herds.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "movements/statussetzen.h"
#include "reports/statusplan.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

class Statusplantest : public test::Testdatenbank {
 protected:
  Statusplanoptionen optionen() const { return {QStringLiteral("15.06.2024"), 116, 30, 36}; }
  // A sow in stock with the given status and derived fields.
  qint64 sau(const QString& nummer, const QString& status, const Felder& weitere = {}) {
    Felder f{{"Status", status}};
    f += weitere;
    return tier(nummer, "Sau", f);
  }
  void belegung(qint64 sau, const QString& datum, const QString& eber) {
    db().einfuegen("Belegung", {{"Datum", datum}, {"Ebernr", eber}, {"Kennung", sau}});
  }
  // The numbers listed on each of the five tabs, joined by ",".
  static std::array<QString, 5> nummern(const Statusplan& p) {
    std::array<QString, 5> r;
    for (int i = 0; i < 5; ++i) {
      QStringList n;
      for (int z = 0; z < p.listen[size_t(i)].zeilenanzahl(); ++z) n << p.listen[size_t(i)].zelle(z, "nummer");
      r[size_t(i)] = n.join(',');
    }
    return r;
  }
};

TEST_F(Statusplantest, JederCodeLandetAufSeinenReitern) {
  const Felder daten{{"L_Belegung", "01.06.2024"}, {"L_Ferkelung", "01.05.2024"}, {"L_Absetzung", "28.05.2024"}};
  sau("1", "B", daten);
  sau("2", "B_T", daten);
  sau("3", "B_NTG", daten);
  sau("4", "S", daten);
  sau("5", "G", daten);
  sau("6", "", daten);
  sau("7", "X", daten);
  sau("8", "B", daten + Felder{{"Abgangsdatum", "10.06.2024"}});  // departed
  tier("9", "Eber", {{"Status", "B"}});
  tier("10", "Mast", {{"Status", "G"}});
  for (const Statusplan& p : {statusplan(db(), optionen()), statusplanEinzeln(db(), optionen())}) {
    const auto n = nummern(p);
    EXPECT_EQ(n[Statusplan::Belegt], "1,2,3");
    EXPECT_EQ(n[Statusplan::Tragend], "2");
    EXPECT_EQ(n[Statusplan::NichtTragend], "3");
    EXPECT_EQ(n[Statusplan::Saeugend], "4");
    EXPECT_EQ(n[Statusplan::Guest], "3,5");
    // the same row on every tab of the sow
    EXPECT_EQ(p.listen[Statusplan::Belegt].zeilen[1], p.listen[Statusplan::Tragend].zeilen[0]);
    EXPECT_EQ(p.listen[Statusplan::Belegt].zeilen[2], p.listen[Statusplan::NichtTragend].zeilen[0]);
    EXPECT_FALSE(p.leer());
  }
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure.
TEST_F(Statusplantest, LeeresAbgangsdatumIstImBestand) {
  const qint64 s = sau("1", "B", {{"L_Belegung", "01.06.2024"}});
  belegung(s, "01.06.2024", "E7");
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {s});
  for (const Statusplan& p : {statusplan(db(), optionen()), statusplanEinzeln(db(), optionen())})
    EXPECT_EQ(nummern(p)[Statusplan::Belegt], "1");
}

// "Trächtig" is "J" only for a positive check later than the last service: a check on the
// service day belongs to the service before, and a sow served again after a check is not yet
// known pregnant.
TEST_F(Statusplantest, TraechtigNurNachEinerSpaeterenKontrolle) {
  struct Fall {
    const char* nummer;
    QVariant kontrolle;
    const char* traechtig;
  };
  const Fall faelle[] = {{"1", "01.06.2024", "N"},  // on the service day
                         {"2", "02.06.2024", "J"},  // a day later
                         {"3", "31.05.2024", "N"},  // before the service
                         {"4", QVariant(), "N"}};   // never checked
  for (const Fall& f : faelle) {
    Felder d{{"L_Belegung", "01.06.2024"}};
    if (f.kontrolle.isValid()) d += Felder{{"L_Trächtigkeit", f.kontrolle}};
    belegung(sau(f.nummer, "B_T", d), "01.06.2024", "E1");
  }
  for (const Statusplan& p : {statusplan(db(), optionen()), statusplanEinzeln(db(), optionen())}) {
    const Liste& l = p.listen[Statusplan::Tragend];
    ASSERT_EQ(l.zeilenanzahl(), 4);
    for (int z = 0; z < 4; ++z) EXPECT_EQ(l.zelle(z, "trächtig"), faelle[z].traechtig) << faelle[z].nummer;
  }
}

TEST_F(Statusplantest, SpaltenDerReiter) {
  const Statusplan p = statusplan(db(), optionen());
  EXPECT_TRUE(p.leer());
  auto titel = [&](int r) {
    QStringList t;
    for (const Listenspalte& s : p.listen[size_t(r)].spalten)
      t << s.titel + "/" + QString::number(s.ausrichtung) + QString::number(s.typ);
    return t.join(' ');
  };
  const QString belegt =
      "Nummer/00 Gruppe/00 Stallnr/00 Wurfnr/11 Trächtig/20 L_Belegung/02 Ebernr/00 Anz_Bel/11 TragTag/11 "
      "Ferkel_Termin/02 Ferkel_Tage/11";
  EXPECT_EQ(titel(Statusplan::Belegt), belegt);
  EXPECT_EQ(titel(Statusplan::Tragend), belegt);
  EXPECT_EQ(titel(Statusplan::NichtTragend), belegt);
  EXPECT_EQ(titel(Statusplan::Saeugend),
            "Nummer/00 Gruppe/00 Stallnr/00 Wurfnr/11 L_Ferkelung/02 SäugeTag/11 Absetz_Termin/02 Absetz_Tage/11");
  EXPECT_EQ(titel(Statusplan::Guest),
            "Nummer/00 Gruppe/00 Stallnr/00 Wurfnr/11 L_Absetzung/02 GüstTag/11 Belege_Termin/02 Belege_Tage/11");
  EXPECT_EQ(p.listen[Statusplan::Belegt].spalten[4].schluessel, "trächtig");
  EXPECT_EQ(p.listen[Statusplan::Saeugend].spalten[5].schluessel, "säugetag");
  EXPECT_EQ(p.listen[Statusplan::Guest].spalten[5].schluessel, "güsttag");
}

TEST_F(Statusplantest, ZeilenUndTermineDerBelegtenSauen) {
  // a gilt served once, never farrowed, checked positive after the service
  const qint64 jung = sau("J1", "B_T",
                          {{"Gruppe", "Jungsauen"}, {"Stallnr", "A1"}, {"L_Belegung", "01.06.2024"},
                           {"L_Trächtigkeit", "10.06.2024"}, {"Anz_Belegungen", 1}, {"Anz_Ferkelungen", 0}});
  belegung(jung, "01.06.2024", "Eber7");
  // served again after a positive check: not pregnant by the check; two services on the last day
  const qint64 alt = sau("S2", "B",
                         {{"L_Belegung", "18.02.2024"}, {"L_Trächtigkeit", "01.02.2024"}, {"Anz_Belegungen", 2},
                          {"Anz_Ferkelungen", 3}});
  belegung(alt, "01.01.2024", "Früh");
  belegung(alt, "18.02.2024", "Erster");
  belegung(alt, "18.02.2024", "Zweiter");
  belegung(alt, "17.02.2024", "Vorher");
  // due tomorrow
  sau("S3", "B", {{"L_Belegung", "21.02.2024"}});
  // without any field of Anz_Ferkelungen
  sau("S4", "B", {{"L_Belegung", "15.06.2024"}});
  for (const Statusplan& p : {statusplan(db(), optionen()), statusplanEinzeln(db(), optionen())}) {
    const Liste& l = p.listen[Statusplan::Belegt];
    ASSERT_EQ(l.zeilenanzahl(), 4);
    EXPECT_EQ(l.zeilen[0].join('|'), "J1|Jungsauen|A1|1|J|01.06.2024|Eber7|1|14|25.09.2024|102");
    EXPECT_EQ(l.schluessel[0], jung);
    EXPECT_EQ(l.zeilen[1].join('|'), "S2|||4|N|18.02.2024|Zweiter|2|118|13.06.2024|-2");
    EXPECT_EQ(l.zeilen[2].join('|'), "S3|||1|N|21.02.2024|||115|16.06.2024|1");
    EXPECT_EQ(l.zeilen[3].join('|'), "S4|||1|N|15.06.2024|||0|09.10.2024|116");
  }
}

TEST_F(Statusplantest, FaelligkeitGrenzenUndEinstellungen) {
  // farrowing due exactly today: 0; one day over: -1
  sau("A", "B", {{"L_Belegung", "20.02.2024"}});
  sau("B", "B", {{"L_Belegung", "19.02.2024"}});
  Statusplan p = statusplan(db(), optionen());
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "ferkel_termin"), "15.06.2024");
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "ferkel_tage"), "0");
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(1, "ferkel_tage"), "-1");
  // other cycle days from the settings
  Statusplanoptionen o = optionen();
  o.tageBisFerkelung = 115;
  p = statusplan(db(), o);
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "ferkel_termin"), "14.06.2024");
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "ferkel_tage"), "-1");
  // counted against the given day, not the clock
  o = optionen();
  o.tagesdatum = "20.02.2024";
  p = statusplan(db(), o);
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "tragtag"), "0");
  EXPECT_EQ(p.listen[Statusplan::Belegt].zelle(0, "ferkel_tage"), "116");
}

TEST_F(Statusplantest, SaeugendeUndGuesteSauen) {
  sau("S1", "S", {{"L_Ferkelung", "20.05.2024"}, {"Anz_Ferkelungen", 2}, {"Stallnr", "Abf 3"}});
  sau("S2", "S", {{"L_Ferkelung", "10.05.2024"}, {"Anz_Ferkelungen", 1}});
  sau("G1", "G", {{"L_Absetzung", "09.06.2024"}, {"Anz_Ferkelungen", 4}, {"L_Belegung", "01.01.2024"}});
  sau("G2", "G", {{"L_Absetzung", "01.06.2024"}, {"Anz_Ferkelungen", 4}});
  sau("N1", "B_NTG", {{"L_Belegung", "01.05.2024"}, {"Anz_Ferkelungen", 0}});  // never weaned
  for (const Statusplan& p : {statusplan(db(), optionen()), statusplanEinzeln(db(), optionen())}) {
    const Liste& s = p.listen[Statusplan::Saeugend];
    ASSERT_EQ(s.zeilenanzahl(), 2);
    EXPECT_EQ(s.zeilen[0].join('|'), "S1||Abf 3|2|20.05.2024|26|19.06.2024|4");
    EXPECT_EQ(s.zeilen[1].join('|'), "S2|||1|10.05.2024|36|09.06.2024|-6");
    const Liste& g = p.listen[Statusplan::Guest];
    ASSERT_EQ(g.zeilenanzahl(), 3);
    EXPECT_EQ(g.zeilen[0].join('|'), "G1|||4|09.06.2024|6|15.06.2024|0");
    EXPECT_EQ(g.zeilen[1].join('|'), "G2|||4|01.06.2024|14|07.06.2024|-8");
    EXPECT_EQ(g.zeilen[2].join('|'), "N1|||0||||");
  }
  // weaning to service = farrowing to service - farrowing to weaning
  Statusplanoptionen o = optionen();
  o.tageBisBelegung = 40;
  o.tageBisAbsetzung = 28;
  const Statusplan p = statusplan(db(), o);
  EXPECT_EQ(p.listen[Statusplan::Guest].zelle(0, "belege_termin"), "21.06.2024");
  EXPECT_EQ(p.listen[Statusplan::Saeugend].zelle(0, "absetz_termin"), "17.06.2024");
}

TEST_F(Statusplantest, MengenbasiertGleichEinzelnAufErzeugtenHerden) {
  struct Fall {
    int sauen, jahre;
    quint32 seed;
    QString tag;
    bool rau = false;
  };
  std::array<int, Statusplan::anzahl> jeReiter{};
  for (const Fall& f : {Fall{30, 2, 3, "15.07.2025"}, Fall{60, 1, 11, "30.06.2025"}, Fall{45, 3, 29, "01.01.2026"},
                        Fall{30, 2, 3, "15.07.2025", true}, Fall{60, 2, 31, "30.06.2025", true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << f.seed << (f.rau ? " rough" : ""));
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verschiebung",
                          "Verluste", "Ferkelverkauf", "Behandlung"})
      db().ausfuehren(QString("delete from %1").arg(t));
    herdeerzeugen(db(), f.sauen, f.jahre, f.seed, f.rau);
    statussetzen(db());
    Statusplanoptionen o{f.tag, 116, 30, 36};
    const Statusplan a = statusplan(db(), o);
    const Statusplan b = statusplanEinzeln(db(), o);
    int zeilen = 0;
    for (int r = 0; r < Statusplan::anzahl; ++r) {
      const Liste& x = a.listen[size_t(r)];
      const Liste& y = b.listen[size_t(r)];
      ASSERT_EQ(x.zeilenanzahl(), y.zeilenanzahl()) << f.seed << " tab " << r;
      for (int z = 0; z < x.zeilenanzahl(); ++z) {
        EXPECT_EQ(x.zeilen[z], y.zeilen[z]) << f.seed << " tab " << r << " row " << z;
        EXPECT_EQ(x.schluessel[z], y.schluessel[z]);
      }
      zeilen += x.zeilenanzahl();
      jeReiter[size_t(r)] += x.zeilenanzahl();
    }
    EXPECT_GT(zeilen, f.sauen / 2);
  }
  // the herds reach every tab but the rare negative check
  for (int r = 0; r < Statusplan::anzahl; ++r)
    if (r != Statusplan::NichtTragend) EXPECT_GT(jeReiter[size_t(r)], 0) << "tab " << r;
}

}  // namespace
