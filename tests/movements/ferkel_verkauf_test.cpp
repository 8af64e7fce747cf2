// Piglet sale of a sow: the five numbers kept consistent, the questions before a sale (keep
// warning and balance only for one marked sow), and the booking with the disposal of the piglet
// animals sold in one transaction.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/ferkelverkauf.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// --- The numbers -----------------------------------------------------------------------------------

struct Zahlenfall {
  const char* name;
  Verkaufsfelder vorher;
  int k;
  Verkaufsfelder nachher;
};
void PrintTo(const Zahlenfall& f, std::ostream* os) { *os << f.name; }
class Verkaufszahlen : public ::testing::TestWithParam<Zahlenfall> {};

TEST_P(Verkaufszahlen, Verlassen) {
  Verkaufsfelder tz = GetParam().vorher;
  verkaufsfeldverlassen(tz, GetParam().k);
  for (size_t i = 0; i < tz.size(); ++i) EXPECT_EQ(tz[i], GetParam().nachher[i]) << "tz(" << i << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Regeln, Verkaufszahlen,
    ::testing::Values(
        Zahlenfall{"PreisGibtBetragUndGesamtgewicht", {"4", "12,5", "0,00", "2", "0,00"}, 1,
                   {"4", "12,50", "50,00", "2", "8,00"}},
        Zahlenfall{"BetragGibtPreis", {"4", "3,00", "100", "0,00", "0,00"}, 2, {"4", "25,00", "100,00", "0,00", "0,00"}},
        Zahlenfall{"BetragNullLaesstPreis", {"4", "3,00", "0", "0,00", "0,00"}, 2, {"4", "3,00", "0,00", "0,00", "0,00"}},
        Zahlenfall{"GesamtgewichtGibtStueckgewicht", {"4", "0,00", "0,00", "0,00", "30"}, 4,
                   {"4", "0,00", "0,00", "7,50", "30,00"}},
        Zahlenfall{"StueckgewichtGibtGesamtgewicht", {"4", "0,00", "0,00", "8", "0,00"}, 3,
                   {"4", "0,00", "0,00", "8,00", "32,00"}},
        Zahlenfall{"DrittelGerundet", {"3", "0,00", "100", "0,00", "0,00"}, 2, {"3", "33,33", "100,00", "0,00", "0,00"}},
        // Amount and total weight follow the empty count before it is raised to 1.
        Zahlenfall{"LeereAnzahl", {"", "5,00", "20,00", "2,00", "8,00"}, 0, {"1", "5,00", "0,00", "2,00", "0,00"}},
        Zahlenfall{"AnzahlNullLaesstStueckgewicht", {"0", "0,00", "0,00", "3,00", "30"}, 4,
                   {"0", "0,00", "0,00", "3,00", "30,00"}},
        Zahlenfall{"AnzahlNullLaesstPreis", {"0", "3,00", "100", "0,00", "0,00"}, 2,
                   {"0", "3,00", "100,00", "0,00", "0,00"}}),
    [](const ::testing::TestParamInfo<Zahlenfall>& i) { return std::string(i.param.name); });

// --- Questions and booking -------------------------------------------------------------------------

class Ferkelverkauf : public test::Testdatenbank {
 protected:
  qint64 ferkel(const QString& nummer, const QString& geboren = "01.03.2024") {
    return tier(nummer, "Ferkel", {{"Stallnr", "A1"}, {"Geburtsdatum", geboren}});
  }
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  QString feld(const QString& tabelle, qint64 id, const QString& name) {
    return db().wert("select " + name + " from " + tabelle + " where ID = ?", {id}).toString();
  }
  Ferkelverkaufsdaten verkauf(int n = 2) {
    Ferkelverkaufsdaten d;
    d.datum = "03.04.2024";
    d.anzahl = n;
    d.preis = 45.5;
    d.einnahmen = 91;
    d.gewicht = 8.25;
    d.gesamtgewicht = 16.5;
    d.kunde = "Schulte";
    d.kommentar = "Läufer";
    return d;
  }
};

TEST_F(Ferkelverkauf, SammelfrageMitZweitemAbsatz) {
  EXPECT_EQ(ferkelverkaufsammelfrage(3),
            "Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen 3 Schweinen vorgenommen werden?\r\n\r\n"
            "Bei Sammelbuchungen wird nicht geprüft, ob die ausgewählten Schwein auch so viele Ferkel säugen, wie zum "
            "Verkauf angeboten wurden!");
}

TEST_F(Ferkelverkauf, FragenNurBeiEinerMarkiertenSau) {
  const qint64 sau = tier("4711");  // no litter: any sale drives the balance below 0
  {
    Skriptdialoge s;  // a batch over two sows asks neither question
    EXPECT_TRUE(ferkelverkaufvorbuchen(2, 3, Ferkelabgang::Belassen, sau, "4711", 5, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;  // No at the keep warning: the balance is not asked
    s.frage(ferkelbehaltenfrage(), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(1, 1, Ferkelabgang::Belassen, sau, "4711", 1, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    s.frage(ferkelbehaltenfrage(), true).frage(ferkelbilanzfrage("4711", -1), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(1, 1, Ferkelabgang::Belassen, sau, "4711", 1, 0));
    s.frage(ferkelbilanzfrage("4711", -2), true);
    EXPECT_TRUE(ferkelverkaufvorbuchen(1, 2, Ferkelabgang::Loeschen, sau, "4711", 2, 0));
    EXPECT_EQ(s.bericht(), "");
  }
  {
    // "Ändern" of a stored sale of 3 without changing the count: the balance stays as it was.
    db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Lebendig", 3}, {"Kennung", sau}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.04.2024"}, {"Anzahl_Verkauf", 3}, {"Kennung", sau}});
    Skriptdialoge s;
    EXPECT_TRUE(ferkelverkaufvorbuchen(1, 0, Ferkelabgang::Belassen, sau, "4711", 3, 3));
    s.frage(ferkelbilanzfrage("4711", -1), false);
    EXPECT_FALSE(ferkelverkaufvorbuchen(1, 0, Ferkelabgang::Belassen, sau, "4711", 4, 3));
    EXPECT_EQ(s.bericht(), "");
  }
}

TEST_F(Ferkelverkauf, SammelbuchungJeSauEineZeileUndFerkelEinmalAusgebucht) {
  const qint64 s1 = tier("4711");
  const qint64 s2 = tier("4712");
  const qint64 f1 = ferkel("A1-1");
  const qint64 f2 = ferkel("A1-2");
  const qint64 f3 = ferkel("A1-3");
  const Buchungsergebnis r =
      ferkelverkaufbuchen(verkauf(), true, 0, {{s1, "4711"}, {s2, "4712"}}, {f1, f2}, Ferkelabgang::Abgangsdatum);
  ASSERT_EQ(r.satzids.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const qint64 id = r.satzids[i];
    EXPECT_EQ(feld("Ferkelverkauf", id, "Kennung").toLongLong(), i == 0 ? s1 : s2);
    EXPECT_EQ(feld("Ferkelverkauf", id, "Muttersau"), i == 0 ? "4711" : "4712");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Anzahl_Verkauf"), "2");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Anzahl_Einkauf"), "0");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Ausgaben"), "0");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Einnahmen"), "91");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Datum"), "03.04.2024");
    EXPECT_EQ(feld("Ferkelverkauf", id, "Kunde"), "Schulte");
  }
  for (qint64 f : {f1, f2}) {
    EXPECT_EQ(feld("Sauen", f, "Abgangsdatum"), "03.04.2024");
    EXPECT_EQ(feld("Sauen", f, "Abnehmer"), "Schulte");
    EXPECT_DOUBLE_EQ(feld("Sauen", f, "Verkaufspreis").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(feld("Sauen", f, "Abgangsgewicht_kg").toDouble(), 8.25);
  }
  EXPECT_EQ(feld("Sauen", f3, "Abgangsdatum"), "");
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde where Inhalt = 'Schulte'"), 1);
  ferkelverkaufbuchen(verkauf(), true, 0, {{s1, "4711"}}, {}, Ferkelabgang::Belassen);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde where Inhalt = 'Schulte'"), 1);
}

TEST_F(Ferkelverkauf, AendernBehaeltEinkaufAusgabenUndMuttersau) {
  const qint64 sau = tier("4711");
  const qint64 alt = db().einfuegen("Ferkelverkauf", {{"Datum", "01.04.2024"}, {"Anzahl_Verkauf", 3},
                                                       {"Anzahl_Einkauf", 2}, {"Ausgaben", 12.0},
                                                       {"Muttersau", "alt"}, {"Kennung", sau}});
  const qint64 f1 = ferkel("A1-1");
  const Buchungsergebnis r = ferkelverkaufbuchen(verkauf(5), false, alt, {{sau, "4711"}}, {f1}, Ferkelabgang::Loeschen);
  ASSERT_EQ(r.satzids, QVector<qint64>{alt});
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 1);
  EXPECT_EQ(feld("Ferkelverkauf", alt, "Anzahl_Verkauf"), "5");
  EXPECT_EQ(feld("Ferkelverkauf", alt, "Anzahl_Einkauf"), "2");
  EXPECT_EQ(feld("Ferkelverkauf", alt, "Ausgaben"), "12");
  EXPECT_EQ(feld("Ferkelverkauf", alt, "Muttersau"), "alt");
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {f1}), 0);  // disposal in both modes
}

TEST_F(Ferkelverkauf, AnzahlUnterEinsWirdNichtGebucht) {
  const qint64 sau = tier("4711");
  const qint64 f1 = ferkel("A1-1");
  EXPECT_FALSE(ferkelverkaufbuchen(verkauf(0), true, 0, {{sau, "4711"}}, {f1}, Ferkelabgang::Loeschen).geschrieben());
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID = ?", {f1}), 1);
  EXPECT_EQ(ferkelanzahl(""), 0);
  EXPECT_EQ(ferkelanzahl("12"), 12);
}

TEST_F(Ferkelverkauf, ScheitertDieAusbuchungBleibtAuchDerVerkaufUngeschrieben) {
  const qint64 sau = tier("4711");
  const qint64 f1 = ferkel("A1-1");
  const qint64 f2 = ferkel("A1-2");
  db().ausfuehren("create temp trigger sperre before delete on Sauen when old.ID = " + QString::number(f2) +
                  " begin select raise(abort, 'gesperrt'); end");
  EXPECT_THROW(ferkelverkaufbuchen(verkauf(), true, 0, {{sau, "4711"}}, {f1, f2}, Ferkelabgang::Loeschen),
               DatenbankFehler);
  EXPECT_EQ(anzahl("select count(*) from Ferkelverkauf"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where ID in (?, ?)", {f1, f2}), 2);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Kunde where Inhalt = 'Schulte'"), 0);
}

}  // namespace
