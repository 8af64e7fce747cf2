// The plausibility test: every fits / does-not-fit boundary of the tolerance, the missing-date
// texts, the layout of rows and separators, "last farrowing only", the farrowing still suckling,
// and the set-based reading against the single look-ups on generated herds.
#include <gtest/gtest.h>

#include <QDate>

#include "common/testdatenbank.h"
#include "reports/logiktest.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

const QDate F(2024, 1, 1);  // the farrowing of the hand-built sows; tagesdatum is 15.06.2024

QString tag(int abstand) { return F.addDays(abstand).toString("dd.MM.yyyy"); }

class Logiktesttest : public test::Testdatenbank {
 protected:
  qint64 sau(const QString& nummer, const Felder& weitere = {}) {
    Felder f{{"Anz_Ferkelungen", 1}};
    f += weitere;
    return tier(nummer, "Sau", f);
  }
  void wurf(qint64 s, const QString& datum, int lebend = 10) {
    db().einfuegen("Ferkelung", {{"Datum", datum}, {"Ferkel_Lebendig", lebend}, {"Kennung", s}});
  }
  void belegung(qint64 s, const QString& datum) { db().einfuegen("Belegung", {{"Datum", datum}, {"Kennung", s}}); }
  void pruefung(qint64 s, const QString& datum, const QString& traechtig = "J") {
    db().einfuegen("Trächtigkeit", {{"Datum", datum}, {"Trächtig", traechtig}, {"Kennung", s}});
  }
  void absetzung(qint64 s, const QString& datum) { db().einfuegen("Absetzung", {{"Datum", datum}, {"Kennung", s}}); }
  // A farrowing on F with its service, positive check and weaning all on time, but the events
  // named in the arguments moved (a value of 0 leaves the event out).
  qint64 zyklus(const QString& nummer, int belegt = -116, int geprueft = -94, int abgesetzt = 30) {
    const qint64 s = sau(nummer);
    wurf(s, tag(0));
    if (belegt) belegung(s, tag(belegt));
    if (geprueft) pruefung(s, tag(geprueft));
    if (abgesetzt) absetzung(s, tag(abgesetzt));
    return s;
  }
  static Logiktestoptionen alle(int tol = 14) {
    Logiktestoptionen o;
    o.belegung = o.traechtigkeit = o.absetzung = true;
    o.toleranz = tol;
    o.tagesdatum = "15.06.2024";
    return o;
  }
  // Both readings must give the same list; returns it.
  Liste beide(const Logiktestoptionen& o) {
    const Liste a = logiktest(db(), o);
    const Liste b = logiktestEinzeln(db(), o);
    EXPECT_EQ(a.zeilen, b.zeilen);
    EXPECT_EQ(a.schluessel, b.schluessel);
    return a;
  }
  static QStringList zeilentexte(const Liste& l) {
    QStringList r;
    for (const QStringList& z : l.zeilen) r << z.join('|');
    return r;
  }
  // The row of a sow, "" when she has none.
  static QString zeilevon(const Liste& l, const QString& nummer) {
    for (const QStringList& z : l.zeilen)
      if (!z.isEmpty() && z[0] == nummer) return z.join('|');
    return {};
  }
};

TEST_F(Logiktesttest, GrenzenDerToleranz) {
  struct Fall {
    const char* nummer;
    int belegt, geprueft, abgesetzt, tol;
    QString befund;  // the sow's row, "" for none
  };
  const QString f = tag(0);
  const QVector<Fall> faelle = {
      // service to farrowing: 116 +- tolerance
      {"b101", -101, -94, 30, 14, "b101|||1|" + f + "|" + tag(-101) + "|101||||"},
      {"b102", -102, -94, 30, 14, ""},
      {"b130", -130, -94, 30, 14, ""},
      {"b131", -131, -94, 30, 14, "b131|||1|" + f + "|" + tag(-131) + "|131||||"},
      {"b108t7", -108, -94, 30, 7, "b108t7|||1|" + f + "|" + tag(-108) + "|108||||"},
      {"b109t7", -109, -94, 30, 7, ""},
      {"b123t7", -123, -94, 30, 7, ""},
      {"b124t7", -124, -94, 30, 7, "b124t7|||1|" + f + "|" + tag(-124) + "|124||||"},
      {"b88t28", -88, -80, 30, 28, ""},
      {"b87t28", -87, -80, 30, 28, "b87t28|||1|" + f + "|" + tag(-87) + "|87||||"},
      // positive check to farrowing: 116 - 22 = 94 +- tolerance
      {"t79", -116, -79, 30, 14, "t79|||1|" + f + "|||" + tag(-79) + "|79||"},
      {"t80", -116, -80, 30, 14, ""},
      {"t108", -116, -108, 30, 14, ""},
      {"t109", -116, -109, 30, 14, "t109|||1|" + f + "|||" + tag(-109) + "|109||"},
      // farrowing to weaning: 30 +- tolerance
      {"w15", -116, -94, 15, 14, "w15|||1|" + f + "|||||" + tag(15) + "|15"},
      {"w16", -116, -94, 16, 14, ""},
      {"w44", -116, -94, 44, 14, ""},
      {"w45", -116, -94, 45, 14, "w45|||1|" + f + "|||||" + tag(45) + "|45"},
      {"w9t21", -116, -94, 9, 21, ""},
      {"w8t21", -116, -94, 8, 21, "w8t21|||1|" + f + "|||||" + tag(8) + "|8"},
  };
  for (const Fall& c : faelle) zyklus(c.nummer, c.belegt, c.geprueft, c.abgesetzt);
  for (const Fall& c : faelle) {
    const Liste l = beide(alle(c.tol));
    EXPECT_EQ(zeilevon(l, c.nummer), c.befund) << c.nummer;
  }
}

TEST_F(Logiktesttest, FehlendeDaten) {
  const QString f = tag(0);
  zyklus("ohneBelegung", 0, -94, 30);          // the check window then starts in 1900: the check is found
  zyklus("ohnePruefung", -116, 0, 30);
  const qint64 nachher = zyklus("pruefNachWurf", -116, 0, 30);
  pruefung(nachher, tag(3));
  const qint64 negativ = zyklus("nurNegativ", -116, 0, 30);
  pruefung(negativ, tag(-94), "N");
  zyklus("pruefVorBeleg", -116, -120, 30);
  zyklus("ohneAbsetzung", -116, -94, 0);
  const qint64 spaet = zyklus("absNachBeleg", -116, -94, 0);
  belegung(spaet, tag(40));
  absetzung(spaet, tag(50));
  const qint64 gleich = zyklus("absAmWurftag", -116, -94, 30);
  absetzung(gleich, tag(0));
  const Liste l = beide(alle());
  EXPECT_EQ(zeilevon(l, "ohneBelegung"), "ohneBelegung|||1|" + f + "|fehlt|?||||");
  EXPECT_EQ(zeilevon(l, "ohnePruefung"), "ohnePruefung|||1|" + f + "|||fehlt|?||");
  EXPECT_EQ(zeilevon(l, "pruefNachWurf"), "pruefNachWurf|||1|" + f + "|||fehlt|?||");
  EXPECT_EQ(zeilevon(l, "nurNegativ"), "nurNegativ|||1|" + f + "|||fehlt|?||");
  EXPECT_EQ(zeilevon(l, "pruefVorBeleg"), "pruefVorBeleg|||1|" + f + "|||fehlt|?||");
  EXPECT_EQ(zeilevon(l, "ohneAbsetzung"), "ohneAbsetzung|||1|" + f + "|||||fehlt|?");
  EXPECT_EQ(zeilevon(l, "absNachBeleg"), "absNachBeleg|||1|" + f + "|||||fehlt|?");
  EXPECT_EQ(zeilevon(l, "absAmWurftag"), "absAmWurftag|||1|" + f + "|||||" + f + "|0");
  // without the pregnancy check its columns are gone and the check-only findings with them
  Logiktestoptionen o = alle();
  o.traechtigkeit = false;
  const Liste ohne = beide(o);
  EXPECT_EQ(ohne.spaltenanzahl(), 9);
  EXPECT_EQ(zeilevon(ohne, "ohnePruefung"), "");
  EXPECT_EQ(zeilevon(ohne, "ohneBelegung"), "ohneBelegung|||1|" + f + "|fehlt|?||");
}

// An empty text in Abgangsdatum is no departure; an event row with an empty date has no date.
TEST_F(Logiktesttest, LeereDatumstexteSindKeineDaten) {
  const qint64 s = zyklus("leer", -116, -94, 0);
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {s});
  absetzung(s, tag(30));
  db().ausfuehren("update Absetzung set Datum = '' where Kennung = ?", {s});
  const Liste l = beide(alle());
  EXPECT_EQ(zeilevon(l, "leer"), "leer|||1|" + tag(0) + "|||||fehlt|?");
}

TEST_F(Logiktesttest, ZeilenTrennzeilenUndNurLetzteFerkelung) {
  const QString f = tag(0);
  // A: findings on two of three farrowings; the first has no live piglets and is skipped
  const qint64 a = sau("A", {{"Stallnr", "St1"}, {"Gruppe", "G1"}});
  wurf(a, tag(-300), 0);
  wurf(a, tag(-150));
  wurf(a, f);
  belegung(a, tag(-266));  // 116 before the second farrowing
  absetzung(a, tag(-100));  // 50 after it
  belegung(a, tag(-60));   // 60 before the last farrowing
  absetzung(a, tag(30));
  zyklus("B");  // no finding
  const qint64 c = zyklus("C", -116, -94, 0);  // weaning missing
  // D: an earlier finding, but the last litter born dead
  const qint64 d = sau("D");
  wurf(d, tag(-150));
  wurf(d, f, 0);
  const Liste l = beide(alle());
  EXPECT_EQ(zeilentexte(l), QStringList({"A|St1|G1|2|" + tag(-150) + "|||fehlt|?|" + tag(-100) + "|50",
                                         "|||3|" + f + "|" + tag(-60) + "|60|fehlt|?||",
                                         "",
                                         "C|||1|" + f + "|||||fehlt|?",
                                         "",
                                         "D|||1|" + tag(-150) + "|fehlt|?|fehlt|?|fehlt|?"}));
  EXPECT_EQ(l.schluessel[0], a);
  EXPECT_EQ(l.schluessel[3], c);
  // a sow without findings after the last block still gets its separator
  zyklus("E");
  const Liste mitE = beide(alle());
  ASSERT_EQ(mitE.zeilenanzahl(), 7);
  EXPECT_TRUE(mitE.zeilen[6].isEmpty());
  // only the latest farrowing: one row per sow, no separators, D's dead litter gives none
  Logiktestoptionen o = alle();
  o.nurLetzte = true;
  EXPECT_EQ(zeilentexte(beide(o)), QStringList({"A|St1|G1|3|" + f + "|" + tag(-60) + "|60|fehlt|?||",
                                                "C|||1|" + f + "|||||fehlt|?"}));
}

TEST_F(Logiktesttest, SaeugendeFerkelungIstKeinFehlenderAbsetztermin) {
  // tagesdatum 15.06.2024; weaning 30 days, tolerance 14: not yet due up to 44 days after farrowing
  const QDate heute(2024, 6, 15);
  auto sauMitWurf = [&](const QString& nummer, int tageher) {
    const qint64 s = sau(nummer);
    wurf(s, heute.addDays(-tageher).toString("dd.MM.yyyy"));
    belegung(s, heute.addDays(-tageher - 116).toString("dd.MM.yyyy"));
    return s;
  };
  sauMitWurf("heute", 0);
  sauMitWurf("s20", 20);
  sauMitWurf("s44", 44);
  sauMitWurf("s45", 45);
  const qint64 neu = sauMitWurf("s20belegt", 20);
  belegung(neu, heute.addDays(-5).toString("dd.MM.yyyy"));  // served again: this litter is over
  Logiktestoptionen o = alle();
  o.traechtigkeit = false;
  Liste l = beide(o);
  EXPECT_EQ(zeilevon(l, "heute"), "");
  EXPECT_EQ(zeilevon(l, "s20"), "");
  EXPECT_EQ(zeilevon(l, "s44"), "");
  EXPECT_EQ(zeilevon(l, "s45"), "s45|||1|01.05.2024|||fehlt|?");
  EXPECT_EQ(zeilevon(l, "s20belegt"), "s20belegt|||1|26.05.2024|||fehlt|?");
  // a smaller tolerance shortens the grace
  o.toleranz = 7;
  l = beide(o);
  EXPECT_EQ(zeilevon(l, "s20"), "");
  EXPECT_EQ(zeilevon(l, "s44"), "s44|||1|02.05.2024|||fehlt|?");
  // a weaning already booked is judged as ever
  absetzung(neu, heute.addDays(-18).toString("dd.MM.yyyy"));
  EXPECT_EQ(zeilevon(beide(o), "s20belegt"), "s20belegt|||1|26.05.2024|||28.05.2024|2");
}

TEST_F(Logiktesttest, SpaltenJeNachGewaehltenPruefungen) {
  auto schluessel = [](const Liste& l) {
    QStringList k;
    for (const Listenspalte& s : l.spalten) k << s.schluessel + ":" + s.titel;
    return k.join(' ');
  };
  Logiktestoptionen keine;
  keine.belegung = keine.traechtigkeit = keine.absetzung = false;
  const Liste alleSpalten = logiktest(db(), keine);
  EXPECT_EQ(schluessel(alleSpalten),
            "Saunr:Saunr Stallnr:Stallnr Gruppe:Gruppe fnr:Ferk_Nr fdatum:Ferkeldatum belegdatum:Beleg_Datum "
            "belegtage:Beleg_Tage trächtdatum:Trächt_Datum trächttage:Trächt_Tage absetzdatum:Absetz_Datum "
            "absetztage:Absetz_Tage");
  for (int i = 0; i < alleSpalten.spaltenanzahl(); ++i) {
    const bool tage = alleSpalten.spalten[i].schluessel.endsWith("tage");
    const bool datum = alleSpalten.spalten[i].schluessel.endsWith("datum");  // a date column, also in a spreadsheet
    EXPECT_EQ(alleSpalten.spalten[i].ausrichtung, tage ? Listenspalte::Rechts : Listenspalte::Links);
    EXPECT_EQ(alleSpalten.spalten[i].typ, tage ? Listenspalte::Zahl : datum ? Listenspalte::Datum : Listenspalte::Text);
  }
  Logiktestoptionen nurAbsetzung;
  nurAbsetzung.belegung = false;
  EXPECT_EQ(schluessel(logiktest(db(), nurAbsetzung)),
            "Saunr:Saunr Stallnr:Stallnr Gruppe:Gruppe fnr:Ferk_Nr fdatum:Ferkeldatum absetzdatum:Absetz_Datum "
            "absetztage:Absetz_Tage");
  EXPECT_EQ(logiktest(db(), Logiktestoptionen()).spaltenanzahl(), 9);  // the preset: service and weaning
}

TEST_F(Logiktesttest, NurSauenImBestandMitFerkelungen) {
  const qint64 weg = zyklus("weg", 0);
  db().aendern("Sauen", weg, {{"Abgangsdatum", "01.03.2024"}});
  const qint64 ohne = zyklus("ohneZaehler", 0);
  db().aendern("Sauen", ohne, {{"Anz_Ferkelungen", 0}});
  const qint64 eber = zyklus("eber", 0);
  db().aendern("Sauen", eber, {{"Art", "Eber"}});
  int schritte = 0, hoechst = -1;
  const Liste l = logiktest(db(), alle(), [&](int wert, int maximum) {
    schritte = wert;
    hoechst = maximum;
  });
  EXPECT_EQ(l.zeilenanzahl(), 0);
  EXPECT_EQ(hoechst, -1);  // no sow: no progress
  zyklus("da", 0);
  EXPECT_EQ(logiktest(db(), alle(), [&](int wert, int maximum) {
              schritte = wert;
              hoechst = maximum;
            }).zeilenanzahl(),
            1);
  EXPECT_EQ(schritte, 1);
  EXPECT_EQ(hoechst, 1);
}

TEST_F(Logiktesttest, Beschriftungen) {
  const auto b = logiktestbeschriftungen(116, 22, 30);
  EXPECT_EQ(b[0], "116 Tage vor den Ferkelungen.");
  EXPECT_EQ(b[1],
            "94 Tage vor den Ferkelungen (entspricht 22 Tage nach den Belegungen). Es werden nur erfolgreiche "
            "Trächtigkeitsprüfungen berücksichtigt.");
  EXPECT_EQ(b[2], "30 Tage nach Ferkelung.");
  EXPECT_EQ(logiktestbeschriftungen(20, 25, 0)[1].left(4), "-5 T");
}

TEST_F(Logiktesttest, MengenbasiertGleichEinzelnAufErzeugtenHerden) {
  struct Fall {
    int sauen, jahre;
    quint32 seed;
    bool rau = false;
  };
  QVector<Logiktestoptionen> varianten;
  for (int tol : {7, 14, 28})
    for (int auswahl = 0; auswahl < 4; ++auswahl) {
      Logiktestoptionen o = alle(tol);
      o.tagesdatum = "10.07.2025";
      o.traechtigkeit = auswahl != 1;
      o.belegung = auswahl != 2;
      o.nurLetzte = auswahl == 3;
      varianten << o;
    }
  int befunde = 0;
  for (const Fall& f : {Fall{25, 2, 5}, Fall{40, 3, 17}, Fall{25, 2, 5, true}, Fall{40, 3, 37, true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << f.seed << (f.rau ? " rough" : ""));
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verschiebung",
                          "Verluste", "Ferkelverkauf", "Behandlung"})
      db().ausfuehren(QString("delete from %1").arg(t));
    herdeerzeugen(db(), f.sauen, f.jahre, f.seed, f.rau);
    // a few hand-made slips among the generated dates
    db().ausfuehren("delete from Absetzung where ID % 17 = 0");
    db().ausfuehren("delete from Belegung where ID % 23 = 0");
    db().ausfuehren("update \"Trächtigkeit\" set Datum = date(Datum, '-30 days') where ID % 7 = 0");
    for (const Logiktestoptionen& o : varianten) {
      const Liste a = logiktest(db(), o);
      const Liste b = logiktestEinzeln(db(), o);
      ASSERT_EQ(a.zeilenanzahl(), b.zeilenanzahl()) << f.seed << " tol " << o.toleranz;
      for (int z = 0; z < a.zeilenanzahl(); ++z) EXPECT_EQ(a.zeilen[z], b.zeilen[z]) << f.seed << " row " << z;
      EXPECT_EQ(a.schluessel, b.schluessel);
      befunde += a.zeilenanzahl();
    }
  }
  EXPECT_GT(befunde, 50);
}

}  // namespace
