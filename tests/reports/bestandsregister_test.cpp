// The stock register: stock on the boundary days, the piglet balance, summed departures, the
// paging at 50 and 51 lines, the date check, a four-digit count, and the window's hand-off.
#include "reports/bestandsregister.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"
#include "reports/eb_bestandsregister.h"
#include "testhilfe/herdengenerator.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

class Register : public test::Testdatenbank {
 protected:
  Bestandsregisteroptionen optionen(const QString& von, const QString& bis, bool ferkel = false, bool summiert = false) {
    Bestandsregisteroptionen o;
    o.von = von;
    o.bis = bis;
    o.ferkel = ferkel;
    o.summiert = summiert;
    o.betrieb = {"Hof Meyer", "Dorfstr. 1", "12345 Feld", "", "DE-123"};
    return o;
  }
  Bestandsregister beide(const Bestandsregisteroptionen& o) {
    const Bestandsregister a = bestandsregister(db(), o);
    const Bestandsregister b = bestandsregisterEinzeln(db(), o);
    EXPECT_EQ(a.anfang, b.anfang);
    EXPECT_EQ(a.ende, b.ende);
    EXPECT_EQ(a.zeilen, b.zeilen);
    return a;
  }
};

TEST_F(Register, BestandAnDenGrenztagenUndZeilen) {
  tier("1", "Sau", {{"Zugangsdatum", "01.03.2024"}, {"Lieferant", "O'Neill"}, {"Ohrmarke", "DE 1"}});  // arrives on the start day
  tier("2", "Sau", {{"Abgangsdatum", "31.03.2024"}, {"Abnehmer", "Schlachthof"}});  // leaves on the end day
  tier("3", "Sau", {});                                                                 // never listed
  tier("4", "Eber", {{"Zugangsdatum", "02.03.2024"}});
  tier("5", "Mast", {{"Abgangsdatum", "29.02.2024"}});                                  // gone before
  tier("6", "Ferkel", {{"Zugangsdatum", "05.03.2024"}});                                // never counted
  tier("7", "", {{"Zugangsdatum", "05.03.2024"}});                                      // no kind: neither
  db().einfuegen("Absetzung", {{"Datum", "10.03.2024"}, {"Anzahl_Ferkel", 9}});        // changes nothing
  const Bestandsregister r = beide(optionen("01.03.2024", "31.03.2024"));
  EXPECT_EQ(r.anfang, (Bestandszahlen{3, 0, 0, 0}));
  EXPECT_EQ(r.ende, (Bestandszahlen{3, 1, 0, 0}));
  ASSERT_EQ(r.zeilen.size(), 3);
  EXPECT_EQ(r.zeilen[0], (Registerzeile{"01.03.2024", "1", "", "Sau", "1", "DE 1", "O`Neill", ""}));
  EXPECT_EQ(r.zeilen[1].saunr, "4");
  EXPECT_EQ(r.zeilen[2], (Registerzeile{"31.03.2024", "", "1", "Sau", "2", "", "Schlachthof", ""}));
}

// Rough data as other tools leave it: empty-text dates, kinds in other letter case or unknown, a
// date with a time behind it, a departure before the arrival, both on one day, the boundary days.
TEST_F(Register, RaueDatenZaehlenUndListenWieVonHandGerechnet) {
  auto roh = [&](const QString& nummer, const QString& art, const QString& zugang, const QString& abgang) {
    const qint64 id = tier(nummer, "Sau");
    db().ausfuehren("update Sauen set Art = ?, Zugangsdatum = ?, Abgangsdatum = ? where ID = ?",
                    {art, zugang.isNull() ? QVariant() : QVariant(zugang),
                     abgang.isNull() ? QVariant() : QVariant(abgang), id});
  };
  roh("A", "Sau", "", "");                             // empty texts: there on both days
  roh("B", "sau", "2024-03-31", QString());            // arrives on the last day
  roh("C", "MAST", "2024-01-01", "");                  // there on both days
  roh("D", "Mast", "2024-03-10", "2024-02-15");        // leaves before it arrives: listed, never counted
  roh("E", "Exot", "2024-03-05", QString());           // listed, counted in no column
  roh("F", "Eber", QString(), "2024-03-01");           // leaves on the first day: there at the start
  roh("G", "Sau", "2024-03-05 08:00", QString());      // a time behind the date
  roh("H", "Mast", "2024-03-20", "2024-03-20");        // in and out on one day
  roh("I", "Ferkel", "2024-03-06", QString());         // piglets are never listed here
  const Bestandsregister r = beide(optionen("01.03.2024", "31.03.2024"));
  EXPECT_EQ(r.anfang, (Bestandszahlen{1, 1, 1, 0}));
  EXPECT_EQ(r.ende, (Bestandszahlen{3, 0, 1, 0}));
  QStringList folge;
  for (const Registerzeile& z : r.zeilen) folge << z.saunr + (z.dazu.isEmpty() ? "-" : "+") + z.datum;
  EXPECT_EQ(folge, QStringList({"F-01.03.2024", "E+05.03.2024", "G+05.03.2024", "D+10.03.2024", "H+20.03.2024",
                                "H-20.03.2024", "B+31.03.2024"}));
  const Bestandsregister s = bestandsregister(db(), optionen("01.03.2024", "31.03.2024", false, true));
  EXPECT_EQ(s.anfang, r.anfang);
  EXPECT_EQ(s.ende, r.ende);
}

TEST_F(Register, FerkelbilanzUndFerkelzeilen) {
  db().einfuegen("Ferkelverkauf", {{"Datum", "31.12.2023"}, {"Anzahl_Einkauf", 200}, {"Anzahl_Verkauf", 0}});
  db().einfuegen("Ferkelung", {{"Datum", "05.01.2024"}, {"Ferkel_Gesamt", 14}, {"Ferkel_Lebendig", 12}, {"Ferkel_Tot", 2}});
  db().einfuegen("Verluste", {{"Datum", "06.01.2024"}, {"Anzahl_Ferkel", 3}});
  db().einfuegen("Ferkelverkauf", {{"Datum", "20.01.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 250}, {"Kunde", "Mast GmbH"}});
  const Bestandsregister r = beide(optionen("01.01.2024", "31.01.2024", true));
  EXPECT_EQ(r.anfang.ferkel, 200);
  EXPECT_EQ(r.ende.ferkel, 200 + 12 - 3 - 250);  // may go below zero
  ASSERT_EQ(r.zeilen.size(), 3);
  EXPECT_EQ(r.zeilen[0], (Registerzeile{"05.01.2024", "14", "2", "Ferkel", "", "", "", "Ferkelung"}));
  EXPECT_EQ(r.zeilen[1], (Registerzeile{"06.01.2024", "", "3", "Ferkel", "", "", "", "Verluste"}));
  EXPECT_EQ(r.zeilen[2], (Registerzeile{"20.01.2024", "0", "250", "Ferkel", "", "", "Mast GmbH", "Ein- und Verkauf"}));
  EXPECT_TRUE(beide(optionen("01.01.2024", "31.01.2024", false)).zeilen.isEmpty());
}

// Events on the first and the last day of the period count in the stock of that day, worked
// out by hand: on 01.03. the 12 born that day; on 31.03. also the 10 born, less the 2 lost and
// the 5 sold that day. A farrowing without a date counts on no day.
TEST_F(Register, FerkelbilanzMitBuchungenAufDenGrenztagen) {
  db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Lebendig", 12}, {"Ferkel_Gesamt", 12}});
  db().einfuegen("Ferkelung", {{"Datum", "31.03.2024"}, {"Ferkel_Lebendig", 10}, {"Ferkel_Gesamt", 11}});
  db().einfuegen("Ferkelung", {{"Datum", "01.04.2024"}, {"Ferkel_Lebendig", 9}, {"Ferkel_Gesamt", 9}});
  db().einfuegen("Verluste", {{"Datum", "31.03.2024"}, {"Anzahl_Ferkel", 2}});
  db().einfuegen("Ferkelverkauf", {{"Datum", "31.03.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 5}});
  db().ausfuehren("insert into Ferkelverkauf (Datum, Anzahl_Einkauf, Anzahl_Verkauf) values ('', 7, 0)");
  db().ausfuehren("insert into Ferkelung (Datum, Ferkel_Lebendig) values ('', 8)");
  const Bestandsregister r = beide(optionen("01.03.2024", "31.03.2024", true));
  EXPECT_EQ(r.anfang.ferkel, 12);
  EXPECT_EQ(r.ende.ferkel, 12 + 10 - 2 - 5);
  ASSERT_EQ(r.zeilen.size(), 4);
  EXPECT_EQ(r.zeilen[1], (Registerzeile{"31.03.2024", "11", "", "Ferkel", "", "", "", "Ferkelung"}));
}

// Both forms agree on generated herds, normal and rough, over periods that start and end on
// days with events, with and without piglets and summed lines.
TEST_F(Register, SchnellWieEinzelnAufErzeugtenHerden) {
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from %1").arg(t));
    herdeerzeugen(db(), 25, 2, 9, rau);
    for (const auto& [von, bis] :
         {std::pair{"01.01.2024", "31.12.2024"}, {"30.06.2023", "30.06.2025"}, {"01.03.2025", "31.03.2025"}})
      for (const bool ferkel : {false, true})
        for (const bool summiert : {false, true}) {
          const Bestandsregister r = beide(optionen(von, bis, ferkel, summiert));
          EXPECT_FALSE(r.zeilen.isEmpty()) << von;
        }
  }
}

TEST_F(Register, SummierteAbgaengeJeTagArtUndAbnehmer) {
  for (const char* n : {"1", "2", "3"}) tier(n, "Sau", {{"Abgangsdatum", "10.05.2024"}, {"Abnehmer", "Hof A"}});
  tier("4", "Sau", {{"Abgangsdatum", "10.05.2024"}});
  tier("5", "Eber", {{"Abgangsdatum", "10.05.2024"}, {"Abnehmer", "Hof A"}});
  const Bestandsregister r = beide(optionen("01.05.2024", "31.05.2024", false, true));
  ASSERT_EQ(r.zeilen.size(), 3);
  EXPECT_EQ(r.zeilen[0], (Registerzeile{"10.05.2024", "", "1", "Eber", "", "", "Hof A", ""}));
  EXPECT_EQ(r.zeilen[1], (Registerzeile{"10.05.2024", "", "1", "Sau", "", "", "", ""}));
  EXPECT_EQ(r.zeilen[2], (Registerzeile{"10.05.2024", "", "3", "Sau", "", "", "Hof A", ""}));
}

// Summed lines group partners as the file does: A to Z fold, umlauts do not ("MÄSTER" is another).
TEST_F(Register, SummierteZeilenGruppierenWieDieDatei) {
  tier("1", "Sau", {{"Abgangsdatum", "10.05.2024"}, {"Abnehmer", "Mäster"}});
  tier("2", "Sau", {{"Abgangsdatum", "10.05.2024"}, {"Abnehmer", "MÄSTER"}});
  const Bestandsregister r = beide(optionen("01.05.2024", "31.05.2024", false, true));
  ASSERT_EQ(r.zeilen.size(), 2);
  EXPECT_EQ(r.zeilen[0], (Registerzeile{"10.05.2024", "", "1", "Sau", "", "", "MÄSTER", ""}));
  EXPECT_EQ(r.zeilen[1], (Registerzeile{"10.05.2024", "", "1", "Sau", "", "", "Mäster", ""}));
}

TEST_F(Register, DatumspruefungUndGleicheDaten) {
  EXPECT_EQ(bestandsregisterpruefen(optionen("", "31.05.2024")), QStringList{"...der Zeitbereich nicht korrekt ist."});
  EXPECT_EQ(bestandsregisterpruefen(optionen("31.02.2024", "31.05.2024")), QStringList{"...der Zeitbereich nicht korrekt ist."});
  EXPECT_EQ(bestandsregisterpruefen(optionen("01.06.2024", "31.05.2024")),
            QStringList{"...das Datum von kleiner sein muß als das Datum bis."});
  EXPECT_TRUE(bestandsregisterpruefen(optionen("31.05.2024", "31.05.2024")).isEmpty());
}

Bestandsregister zeilen(int n, const QString& dazu = "1") {
  Bestandsregister r;
  r.anfang = {12, 1, 3, 0};
  r.ende = {1234567, 2, 4, 0};
  for (int i = 0; i < n; ++i) r.zeilen << Registerzeile{"01.02.2024", dazu, "", "Sau", QString::number(i), "", "", ""};
  return r;
}

TEST_F(Register, TextKopfSpaltenUndSeiten) {
  Bestandsregisteroptionen o = optionen("01.02.2024", "29.02.2024");
  QStringList t = bestandsregistertext(zeilen(0), o);
  EXPECT_EQ(t, (QStringList{
                   "", "", "Bestandsregister nach § 24 c VVVO für Schweine          Seite 1", "",
                   "Anschrift:      Hof Meyer", "                Dorfstr. 1", "                12345 Feld",
                   "Betriebsnummer: DE-123", "",
                   "Gesamtbestand am 01.02.2024:   12 Sauen,    1 Eber,    3 Mastsauen",
                   // never cut: the figure takes its whole width
                   "Gesamtbestand am 29.02.2024:1234567 Sauen,    2 Eber,    4 Mastsauen", "",
                   "DATUM       ZU  AB  ART     SAUNUMMER       OHRMARKE             LIEFERANT/ABNEHMER   BEMERKUNG",
                   QString(95, u'-')}));
  o.betrieb[3] = "Weide 2";
  o.ferkel = true;
  t = bestandsregistertext(zeilen(50), o);
  EXPECT_EQ(t.size(), 15 + 50);
  EXPECT_FALSE(t.contains("#"));
  EXPECT_EQ(t[7], "Betriebssitz:   Weide 2");
  EXPECT_TRUE(t[10].endsWith("Mastsauen,      0 Ferkel"));
  // A line without a remark ends with the blanks of the partner column (86 characters).
  EXPECT_EQ(t[15], "01.02.2024   1      Sau     0" + QString(57, u' '));
  t = bestandsregistertext(zeilen(51), o);
  ASSERT_EQ(t.size(), 15 + 50 + 1 + 15 + 1);
  EXPECT_EQ(t[65], "#");
  EXPECT_EQ(t[68], "Bestandsregister nach § 24 c VVVO für Schweine          Seite 2");
  EXPECT_TRUE(t.last().startsWith("01.02.2024   1      Sau     50 "));
}

TEST_F(Register, VierstelligeZahlWirdNieAbgeschnitten) {
  Bestandsregister r = zeilen(2);
  r.zeilen[1].dazu = "1200";
  r.zeilen[1].weg = "10000";
  const QStringList t = bestandsregistertext(r, optionen("01.02.2024", "29.02.2024"));
  // Both count columns widen on every line and in the heading, so the columns stay aligned.
  EXPECT_EQ(t[12], "DATUM        ZU    AB  ART     SAUNUMMER       OHRMARKE             LIEFERANT/ABNEHMER   BEMERKUNG");
  EXPECT_EQ(t[14].left(32), "01.02.2024    1        Sau     0");
  EXPECT_EQ(t[15].left(32), "01.02.2024 1200 10000  Sau     1");
  EXPECT_EQ(t[13].size(), t[12].size());
}

TEST_F(Register, FensterPrueftMeldetFerkelhinweisUndSchreibtListeTxt) {
  tier("1", "Sau", {{"Zugangsdatum", "02.01.2024"}});
  QStringList gezeigt;
  textausgabeAnzeigerSetzen([&](QWidget*) {
    ASSERT_TRUE(textdateiLesen(datenordner + "LISTE.TXT", &gezeigt));
  });
  einstellungstext[27] = "01.01.2024";
  einstellungstext[28] = "Hof Meyer";
  {
    EB_Bestandsregister w;
    w.show();
    EXPECT_EQ(w.tdat[0]->text(), "01.01.2024");
    EXPECT_EQ(w.tdat[1]->text(), tagesdatum);
    EXPECT_EQ(w.t[0]->text(), "Hof Meyer");
    test::tippen(w.tdat[1], "31.12.2023");
    {
      Skriptdialoge s;
      s.meldung("Die Auswertung kann nicht erstellt werden, weil...\r\n\r\n"
                "...das Datum von kleiner sein muß als das Datum bis.\r\n");
      w.ok->click();
      EXPECT_EQ(s.bericht(), "");
    }
    EXPECT_TRUE(gezeigt.isEmpty());
    test::tippen(w.tdat[1], "31.01.2024");
    w.kon->setChecked(true);
    {
      Skriptdialoge s;
      s.meldung("HINWEIS\r\n\r\nDie Anzahl Ferkel wird setzt sich nicht aus dem im Hauptmodul angezeigten Ferkel "
                "zusammen, sondern...\r\n+ Ferkelungen lebend\r\n+ Einkäufe\r\n- Verluste\r\n- Verkäufe\r\n"
                "innerhalb der angegebenen Zeiträume.");
      w.ok->click();
      EXPECT_EQ(s.bericht(), "");
    }
    ASSERT_FALSE(gezeigt.isEmpty());
    EXPECT_EQ(gezeigt.value(14).left(20), "02.01.2024   1      ");  // the header without a seat: 14 lines
    test::tippen(w.t[4], "DE-9");
    w.beenden->click();
  }
  textausgabeAnzeigerSetzen({});
  EXPECT_EQ(einstellungstext[32], "DE-9");
  EXPECT_EQ(einstellungszahl[61], 1);
}

}  // namespace
}  // namespace ebrix
