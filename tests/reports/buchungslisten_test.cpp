// The booking lists, the event report and the animal field list on small herds, and the fast
// forms against the animal-by-animal reading on a varied one.
#include "reports/buchungslisten.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "common/nebenleseprobe.h"
#include "common/testdatenbank.h"
#include "platform/anweisung.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

// gtest looks up PrintTo by argument-dependent lookup, so these overloads sit in Qt's namespace; a
// failed comparison then prints QString and QStringList values as readable text instead of raw
// bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Rows are joined with " ¶ " so the row boundaries of a failed list comparison stay visible, even
// around blank rows.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(QStringLiteral(" ¶ ")).toStdString() << '}'; }
QT_END_NAMESPACE

namespace {

// Flattens each row to its cells joined by '|', so a whole list can be compared as one
// QStringList; a blank row comes out as "".
QStringList zeilentexte(const Liste& l) {
  QStringList t;
  for (const QStringList& z : l.zeilen) t << z.join(u'|');
  return t;
}

// The fixture herd has sows 7 and 12, a departed sow also numbered 7, and boar E1. It has four
// services (one of them for the departed sow), one weaning and one piglet sale for sow 12, and one
// treatment for sow 7.
class Buchungslisten : public test::Testdatenbank {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    sau7 = tier("7", "Sau", {{"Gruppe", "A"}, {"Stallnr", "S1"}});
    sau12 = tier("12", "Sau", {{"Gruppe", "B"}, {"Stallnr", "S2"}});
    // A departed sow with the same number as a present one.
    alt7 = tier("7", "Sau", {{"Abgangsdatum", "01.01.2024"}});
    eber = tier("E1", "Eber");
    db().einfuegen("Belegung", {{"Datum", "15.01.2024"}, {"Ebernr", "E1"}, {"Kosten", 12.5}, {"Kennung", sau7}});
    // The apostrophe in "E'2" comes out as a backtick ("E`2") in every list below.
    db().einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Ebernr", "E'2"}, {"Kennung", sau7}});
    db().einfuegen("Belegung", {{"Datum", "10.02.2024"}, {"Ebernr", "E1"}, {"Kosten", 3}, {"Kennung", sau12}});
    // This is the departed sow's only booking, dated 2023. It appears only where the animal set
    // includes departed sows.
    db().einfuegen("Belegung", {{"Datum", "05.05.2023"}, {"Ebernr", "E9"}, {"Kennung", alt7}});
    db().einfuegen("Absetzung", {{"Datum", "20.02.2024"}, {"Anzahl_Ferkel", 11}, {"Kennung", sau12}});
    // In the event report this income shows as a negative cost (-300,00), with the piece count and
    // customer as notes.
    db().einfuegen("Ferkelverkauf", {{"Datum", "01.02.2024"}, {"Anzahl_Verkauf", 10}, {"Einnahmen", 300},
                                     {"Kunde", "Meyer"}, {"Kennung", sau12}});
    db().einfuegen("Behandlung", {{"Datum", "14.01.2024"}, {"Behandlungsart", "Impfung"}, {"Medikament", "Parvo"},
                                  {"Menge", 2}, {"Einheit", "ml"}, {"Kosten", 4.2}, {"Kennung", sau7}});
  }
  // These are the base options for most tests: all sows, the animal-field flags that leave only
  // NUMMER as an animal column, and Datum, Ebernr and Kosten from table 0 (Belegung).
  Buchungslistenoptionen belegungen() {
    Buchungslistenoptionen o;
    o.tierauswahl = AlleSauen;
    o.tierfelder = {false, true, false, false};
    o.felder[0] = QStringList{"Datum", "Ebernr", "Kosten"};
    return o;
  }
  // These are the Sauen IDs returned by tier() in SetUp, later used as Kennung of the bookings.
  qint64 sau7 = 0, sau12 = 0, alt7 = 0, eber = 0;
};

// Each table with chosen fields gets its own block: an upper-case title row, an upper-case header
// row, the data rows and two blank rows.
TEST_F(Buchungslisten, BlockJeTabelleMitKopfBetraegenUndZweiLeerzeilen) {
  Buchungslistenoptionen o = belegungen();
  // The weaning in SetUp has no Stück_Gewicht_kg, so that cell is listed as "0,00".
  o.felder[2] = QStringList{"Anzahl_Ferkel", "Stück_Gewicht_kg"};
  const Liste l = buchungsliste(db(), o);
  // No named columns: one column without a caption for each cell of the widest row.
  ASSERT_EQ(l.spaltenanzahl(), 4);
  EXPECT_EQ(l.spalten[3].titel, "");
  // Numbers in text order, as the register sorts them.
  EXPECT_EQ(zeilentexte(l), (QStringList{"BELEGUNG", "NUMMER|DATUM|EBERNR|KOSTEN", "12|10.02.2024|E1|3,00",
                                          "7|15.01.2024|E1|12,50", "7|01.03.2024|E`2|0,00",
                                          "7|05.05.2023|E9|0,00", "", "",
                                          "ABSETZUNG", "NUMMER|ANZAHL_FERKEL|STÜCK_GEWICHT_KG", "12|11|0,00", "", ""}));
}

// Each case runs the base options with one period mode and dates; only the data rows are compared.
TEST_F(Buchungslisten, ZeitraumAlleVonBisUndLetzteJeTier) {
  struct Fall {
    const char* name;
    int zeitraum;
    QString von, bis;
    bool tierleer;
    QStringList zeilen;
  };
  // DatumVonBis keeps both end dates: 15.01.2024 and 10.02.2024 stay, while 01.03.2024 and the
  // 2023 booking drop out.
  const QVector<Fall> faelle{
      {"Beide Enden eingeschlossen", Buchungslistenoptionen::DatumVonBis, "15.01.2024", "10.02.2024", false,
       {"12|10.02.2024|E1|3,00", "7|15.01.2024|E1|12,50"}},
      {"Ein einziger Tag", Buchungslistenoptionen::DatumVonBis, "01.03.2024", "01.03.2024", false,
       {"7|01.03.2024|E`2|0,00"}},
      // Two sows numbered 7 stay two animals; no blank rows although tierleer was ticked.
      {"Letzte je Tier", Buchungslistenoptionen::LetzteJeTier, "", "", true,
       {"12|10.02.2024|E1|3,00", "7|01.03.2024|E`2|0,00", "7|05.05.2023|E9|0,00"}},
      {"Leerzeile zwischen Tieren", Buchungslistenoptionen::AlleBuchungen, "", "", true,
       {"12|10.02.2024|E1|3,00", "", "7|15.01.2024|E1|12,50", "7|01.03.2024|E`2|0,00", "", "7|05.05.2023|E9|0,00"}},
  };
  for (const Fall& f : faelle) {
    Buchungslistenoptionen o = belegungen();
    o.zeitraum = f.zeitraum;
    o.datumvon = f.von;
    o.datumbis = f.bis;
    o.tierleer = f.tierleer;
    QStringList z = zeilentexte(buchungsliste(db(), o));
    // Drops the title and header rows and the trailing blank rows. There are two trailing blanks,
    // or three when tierleer adds a blank after the last animal; LetzteJeTier adds none. For
    // example, "Leerzeile zwischen Tieren" gives 11 rows, and mid(2, 11-2-3) keeps the 6 data
    // rows.
    z = z.mid(2, z.size() - 2 - (f.tierleer && f.zeitraum != Buchungslistenoptionen::LetzteJeTier ? 3 : 2));
    EXPECT_EQ(z, f.zeilen) << f.name;
  }
}

// The first animal flag set alone yields ART plus the always-present NUMMER; with no flag set, all
// four animal columns appear before the booking fields.
TEST_F(Buchungslisten, NummerWirdImmerGelistetUndOhneTierfeldAlleVier) {
  Buchungslistenoptionen o = belegungen();
  o.tierfelder = {true, false, false, false};
  EXPECT_EQ(buchungsliste(db(), o).zeilen[1], (QStringList{"ART", "NUMMER", "DATUM", "EBERNR", "KOSTEN"}));
  o.tierfelder = {false, false, false, false};
  EXPECT_EQ(buchungsliste(db(), o).zeilen[1],
            (QStringList{"ART", "NUMMER", "GRUPPE", "STALLNR", "DATUM", "EBERNR", "KOSTEN"}));
}

// With AlleTiere the list has 2 header rows, 3 bookings of the present sows and 2 blank rows, so 7
// rows. AlleEber gives a list with no rows at all, not even a title, because boar E1 has no
// bookings.
TEST_F(Buchungslisten, TierauswahlenUndAktuellesTier) {
  Buchungslistenoptionen o = belegungen();
  o.tierauswahl = AlleTiere;  // the departed 7 is left out
  EXPECT_EQ(buchungsliste(db(), o).zeilenanzahl(), 2 + 3 + 2);
  o.tierauswahl = AktuellesTier;
  o.aktuellestier = sau12;
  EXPECT_EQ(zeilentexte(buchungsliste(db(), o)).value(2), "12|10.02.2024|E1|3,00");
  o.tierauswahl = AlleEber;
  EXPECT_EQ(buchungsliste(db(), o).zeilenanzahl(), 0);
}

// Among the configured names, only Datum comes out. The name that is not a column is dropped, and
// so are ID and Kennung. Afterwards the Sauen table must still exist.
TEST_F(Buchungslisten, FelderAusDenEinstellungenNurWennSieInDerTabelleStehen) {
  Buchungslistenoptionen o = belegungen();
  o.felder[0] = QStringList{"Datum", "Datum) from Sauen; drop table Sauen; --", "ID", "Kennung"};
  const Liste l = buchungsliste(db(), o);
  EXPECT_EQ(l.zeilen[1], (QStringList{"NUMMER", "DATUM"}));
  EXPECT_TRUE(db().tabellevorhanden("Sauen"));
}

// The event report merges all tables into one calendar-ordered list. Its fixed columns are date,
// table name, number, kind and cost; the remaining cells are per-table notes. The departed sow's
// 2023 service is absent under AlleTiere.
TEST_F(Buchungslisten, Ereignisbericht) {
  Buchungslistenoptionen o;
  o.tierauswahl = AlleTiere;
  o.ereignisbericht = true;
  o.tierfelder = {true, true, false, false};
  const Liste l = buchungsliste(db(), o);
  // The column count follows the widest row: the treatment row's 8 cells.
  ASSERT_EQ(l.spaltenanzahl(), 8);  // the treatment's second and third note need two more
  EXPECT_EQ(l.spalten[6].titel, "");
  EXPECT_EQ(l.spalten[0].schluessel, "datum");
  EXPECT_EQ(l.spalten[0].typ, Listenspalte::Datum);
  EXPECT_EQ(l.spalten[2].schluessel, "nummer");
  EXPECT_EQ(l.spalten[3].schluessel, "art");
  EXPECT_EQ(l.spalten[4].schluessel, "kosten");
  EXPECT_EQ(l.spalten[4].typ, Listenspalte::Geld);
  // Calendar order, not text order (01.03. after 15.01.).
  EXPECT_EQ(zeilentexte(l), (QStringList{
                                "14.01.2024|Behandlung|7|Sau|4,20|Impfung|Parvo|2 ml",
                                "15.01.2024|Belegung|7|Sau|12,50|E1|",
                                "01.02.2024|Ferkelverkauf|12|Sau|-300,00| / 10|Meyer",
                                "10.02.2024|Belegung|12|Sau|3,00|E1|",
                                "20.02.2024|Absetzung|12|Sau||11",
                                "01.03.2024|Belegung|7|Sau|0,00|E`2|",
                            }));
}

// Grouping puts a blank row between animals, so the two sows numbered 7 form separate groups. The
// date span keeps only sow 7's January bookings and the departed sow's 2023 service; all of sow
// 12's bookings fall after 31.01.2024.
TEST_F(Buchungslisten, EreignisberichtNachTierenGruppiertTrenntGleicheNummern) {
  Buchungslistenoptionen o;
  o.tierauswahl = AlleSauen;
  o.ereignisbericht = true;
  o.nachtiergruppieren = true;
  o.tierfelder = {false, true, false, false};
  o.zeitraum = Buchungslistenoptionen::DatumVonBis;
  o.datumvon = "01.01.2023";
  o.datumbis = "31.01.2024";
  EXPECT_EQ(zeilentexte(buchungsliste(db(), o)),
            (QStringList{"14.01.2024|Behandlung|7|4,20|Impfung|Parvo|2 ml", "15.01.2024|Belegung|7|12,50|E1|", "",
                         "05.05.2023|Belegung|7|0,00|E9|"}));
}

// Two numbers alike but for case rank in the order their animals first come in the tables; the
// bookings here are stored the other way round, which must not turn the order.
TEST_F(Buchungslisten, EreignisberichtNummernNurImGrossKleinUnterschieden) {
  const qint64 klein = tier("x1", "Sau");
  const qint64 gross = tier("X1", "Sau");
  db().einfuegen("Belegung", {{"Datum", "01.06.2024"}, {"Ebernr", "E2"}, {"Kennung", gross}});
  db().einfuegen("Belegung", {{"Datum", "01.06.2024"}, {"Ebernr", "E1"}, {"Kennung", klein}});
  struct Fall {
    bool gruppiert;
    QStringList zeilen;
  };
  const Fall faelle[] = {
      {false, {"01.06.2024|Belegung|x1|0,00|E1|", "01.06.2024|Belegung|X1|0,00|E2|"}},
      {true, {"01.06.2024|Belegung|x1|0,00|E1|", "", "01.06.2024|Belegung|X1|0,00|E2|"}},
  };
  for (const Fall& f : faelle) {
    Buchungslistenoptionen o;
    o.tierauswahl = AlleSauen;
    o.ereignisbericht = true;
    o.nachtiergruppieren = f.gruppiert;
    o.tierfelder = {false, true, false, false};
    const QStringList alle = zeilentexte(buchungsliste(db(), o));
    // The fast form and the animal-by-animal form must give identical rows, grouped or not.
    EXPECT_EQ(alle, zeilentexte(buchungslisteEinzeln(db(), o))) << f.gruppiert;
    // Only these two bookings carry this date, so finding the first one and comparing the slice
    // that starts there checks their order without depending on the fixture's rows.
    EXPECT_EQ(alle.filter(QStringLiteral("01.06.2024")).size(), 2) << f.gruppiert;
    const qsizetype erste = alle.indexOf(f.zeilen.first());
    ASSERT_GE(erste, 0) << f.gruppiert;
    EXPECT_EQ(alle.mid(erste, f.zeilen.size()), f.zeilen) << f.gruppiert;
  }
}

// The default options choose no fields and no event report, which gives the single "no fields"
// finding. The event report needs no fields, so it passes.
TEST_F(Buchungslisten, Pruefungen) {
  Buchungslistenoptionen o;
  EXPECT_EQ(buchungslistenpruefen(o), QStringList{"...keine zu listenden Datenfelder (Buchungen) ausgewählt sind."});
  o.ereignisbericht = true;
  EXPECT_TRUE(buchungslistenpruefen(o).isEmpty());
  o.zeitraum = Buchungslistenoptionen::DatumVonBis;
  o.datumvon = "10.05.2006";
  o.datumbis = "01.05.2006";
  EXPECT_EQ(buchungslistenpruefen(o), QStringList{"...das 'Datum von' größer ist als das 'Datum bis'."});
  o.datumbis = "";
  EXPECT_EQ(buchungslistenpruefen(o), (QStringList{"...das 'Datum von' größer ist als das 'Datum bis'.",
                                                   "...das Datum von...bis eingegeben werden muß."}));
  o.datumbis = o.datumvon;
  EXPECT_TRUE(buchungslistenpruefen(o).isEmpty());
}

// ------------------------------------------------------------------ animal field list

class Tierfeldliste : public test::Testdatenbank {};

// On the reference date, an animal arriving that day counts as present and one leaving that day as
// gone. An empty departure text counts as no departure. The default selection spans all kinds,
// here Sau, Eber and Mast.
TEST_F(Tierfeldliste, DatumsbedingungAnDenGrenzenUndAlsErgaenzung) {
  tier("1", "Sau", {{"Zugangsdatum", "10.03.2024"}});                                  // arrives on the day
  tier("2", "Sau", {{"Zugangsdatum", "01.01.2024"}, {"Abgangsdatum", "10.03.2024"}});  // leaves on the day
  tier("3", "Sau", {{"Zugangsdatum", "11.03.2024"}});                                  // arrives the day after
  tier("4", "Eber", {{"Abgangsdatum", "11.03.2024"}});                                 // leaves the day after
  tier("5", "Mast", {{"Abgangsdatum", ""}});                                           // empty text: no departure
  Tierfeldlistenoptionen o;
  o.felder = {"Nummer"};
  o.sortfeld = "Nummer";
  o.datum = "10.03.2024";
  EXPECT_EQ(zeilentexte(tierfeldliste(db(), o)), (QStringList{"1", "4", "5", "Gesamt: 3 Tiere"}));
  // nichtimbetrieb lists exactly the animals the plain run left out. The total row counts those as
  // well.
  o.nichtimbetrieb = true;
  EXPECT_EQ(zeilentexte(tierfeldliste(db(), o)), (QStringList{"2", "3", "Gesamt: 2 Tiere"}));
  o.tierauswahl = AlleEber;
  // Boar 4 is still present on the day, so no absent boar is left and the list has no rows, not
  // even the total.
  EXPECT_EQ(tierfeldliste(db(), o).zeilenanzahl(), 0);
}

// The fields are listed out of order on purpose: the columns follow the table, so Nummer comes
// first.
TEST_F(Tierfeldliste, SpaltenFormateUndSortierung) {
  tier("9", "Sau", {{"Zugangsgewicht_kg", 85.5}, {"Einkaufspreis", 12.5}, {"Infos", "Omas 'Beste'"}});
  tier("10", "Sau", {{"Zugangsgewicht_kg", QVariant()}, {"Einkaufspreis", 300}});
  Tierfeldlistenoptionen o;
  o.felder = {"Infos", "Nummer", "Zugangsgewicht_kg", "Einkaufspreis"};
  o.sortfeld = "Einkaufspreis";
  o.datum = "15.06.2024";
  const Liste l = tierfeldliste(db(), o);
  // Columns in the table's order, numbers right-aligned.
  ASSERT_EQ(l.spaltenanzahl(), 4);
  EXPECT_EQ(l.spalten[0].schluessel, "Nummer");
  EXPECT_EQ(l.spalten[0].ausrichtung, Listenspalte::Links);
  EXPECT_EQ(l.spalten[1].ausrichtung, Listenspalte::Rechts);
  // the spreadsheet takes them by type: a weight as a number, a price as an amount, a text as written
  EXPECT_EQ((QVector<int>{l.spalten[1].typ, l.spalten[2].typ, l.spalten[3].typ}),
            (QVector<int>{Listenspalte::Zahl, Listenspalte::Geld, Listenspalte::Text}));
  // The weight gets two decimals and a null weight becomes "0,00". The price stays as stored
  // ("12,5", "300"), and the quote in the text becomes a backtick.
  EXPECT_EQ(zeilentexte(l), (QStringList{"9|85,50|12,5|Omas `Beste`", "10|0,00|300|", "Gesamt: 2 Tiere"}));
  // A sort field that names no column falls back to the first field. With no fields chosen, every
  // column of Sauen is listed: 2 animals plus the total row makes 3 rows.
  o.sortfeld = "Nummer; drop table Sauen";  // not a field: the first field sorts
  o.felder.clear();                         // none marked: every field
  const Liste alle = tierfeldliste(db(), o);
  EXPECT_EQ(alle.spaltenanzahl(), int(db().spalten("Sauen").size()));
  EXPECT_EQ(alle.zeilenanzahl(), 3);
}

// ------------------------------------------------------------------ fast and plain forms agree

void zufallsherde(Datenbank& db, quint32 seed) {
  // A fixed seed makes the herd the same on every run, so a failure can be repeated.
  QRandomGenerator r(seed);
  // Sau appears three times, so about half of the drawn kinds are sows.
  const QStringList arten{"Sau", "Sau", "Sau", "Eber", "Mast", "Ferkel"};
  QVector<qint64> ids;
  for (int i = 0; i < 60; ++i) {
    // There are 60 animals but only 40 possible numbers, so duplicate numbers are certain, as is a
    // mix of groups A–C and of selected animals.
    Felder f{{"Nummer", QString::number(r.bounded(40))}, {"Art", arten[r.bounded(arten.size())]},
             {"Gruppe", QString(QChar(u'A' + r.bounded(3)))}, {"Selektiert", r.bounded(2) ? "X" : ""}};
    // About a quarter of the animals get a departure date from 2023-01-01 to 2024-11-30 (0–699
    // days later).
    if (r.bounded(4) == 0) f << qMakePair(QString("Abgangsdatum"), QVariant(QDate(2023, 1, 1).addDays(r.bounded(700))));
    if (r.bounded(3) == 0) f << qMakePair(QString("Zugangsdatum"), QVariant(QDate(2022, 1, 1).addDays(r.bounded(900))));
    // Half of the animals get a weight from 0.0 to 199.9 kg; the rest get null.
    f << qMakePair(QString("Zugangsgewicht_kg"), QVariant(r.bounded(2) ? QVariant(r.bounded(2000) / 10.0) : QVariant()));
    ids << db.einfuegen("Sauen", f);
  }
  // Dates run 0–899 days from 2022-06-01, and the animal is drawn at random. A booking can
  // therefore fall before an animal's arrival or after its departure.
  for (int i = 0; i < 600; ++i) {
    const QDate d = QDate(2022, 6, 1).addDays(r.bounded(900));
    const qint64 k = ids[r.bounded(ids.size())];
    // Draws 0–6 each pick one table; 7 falls to the default, piglet sales.
    switch (r.bounded(8)) {
      case 0: db.einfuegen("Belegung", {{"Datum", d}, {"Ebernr", "E" + QString::number(r.bounded(5))}, {"Kosten", r.bounded(100) / 4.0}, {"Kennung", k}}); break;
      case 1: db.einfuegen("Ferkelung", {{"Datum", d}, {"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", r.bounded(13)}, {"Kennung", k}}); break;
      case 2: db.einfuegen("Absetzung", {{"Datum", d}, {"Anzahl_Ferkel", r.bounded(13)}, {"Kennung", k}}); break;
      case 3: db.einfuegen("Trächtigkeit", {{"Datum", d}, {"Trächtig", r.bounded(2) ? "J" : "N"}, {"Kennung", k}}); break;
      case 4: db.einfuegen("Verluste", {{"Datum", d}, {"Anzahl_Ferkel", 1}, {"Grund", "erdrückt"}, {"Kennung", k}}); break;
      case 5: db.einfuegen("Verschiebung", {{"Datum", d}, {"Anzahl_Ferkel", 2}, {"Zu_Saunr", "3"}, {"Kennung", k}}); break;
      case 6: db.einfuegen("Behandlung", {{"Datum", d}, {"Medikament", "M"}, {"Menge", 1.5}, {"Kosten", 2.25}, {"Kennung", k}}); break;
      default: db.einfuegen("Ferkelverkauf", {{"Datum", d}, {"Anzahl_Verkauf", 5}, {"Einnahmen", 250.5}, {"Ausgaben", 0.1}, {"Kennung", k}}); break;
    }
  }
}

TEST_F(Buchungslisten, SchnelleUndEinzelneFormStimmenUeberein) {
  // Both herds are checked, the random one from zufallsherde and the generated one, with h.rau set
  // on the second.
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough generated herd" : "random herd");
    // The fixture's rows and the previous pass's herd are deleted first; Trächtigkeit is quoted
    // because of its umlaut.
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from %1").arg(t));
    if (rau) {
      Herdenvorgabe h;
      h.sauen = 15;
      h.jahre = 3;
      h.seed = 7;
      h.ende = QDate(2023, 12, 31);
      h.rau = true;
      herdeerzeugen(db(), h);
    } else {
      zufallsherde(db(), 7);
    }
    // This runs 5 animal sets × 3 period modes × 3 list kinds (0 booking list, 1 event report, 2
    // event report grouped by animal). Blank rows per animal are switched on for the odd animal
    // sets.
    for (int auswahl = 0; auswahl <= 4; ++auswahl) {
      for (int zeitraum = 0; zeitraum <= 2; ++zeitraum) {
        for (int art = 0; art < 3; ++art) {
          Buchungslistenoptionen o;
          o.tierauswahl = auswahl;
          o.zeitraum = zeitraum;
          o.datumvon = "01.01.2023";
          o.datumbis = "30.06.2023";
          o.ereignisbericht = art > 0;
          o.nachtiergruppieren = art == 2;
          o.tierleer = auswahl % 2 == 1;
          // Every field of every booking table is chosen, so each table contributes a block.
          for (int i = 0; i < kBuchungstabellen; ++i) o.felder[i] = buchungsfelder(db(), i);
          EXPECT_EQ(zeilentexte(buchungsliste(db(), o)), zeilentexte(buchungslisteEinzeln(db(), o)))
              << auswahl << " " << zeitraum << " " << art;
        }
      }
    }
    // The animal field list is compared in both its present and its absent reading, sorted by a
    // field with many equal values.
    for (int auswahl = 0; auswahl <= 4; ++auswahl) {
      for (bool nicht : {false, true}) {
        Tierfeldlistenoptionen o;
        o.tierauswahl = auswahl;
        o.nichtimbetrieb = nicht;
        o.datum = "01.03.2023";
        o.sortfeld = "Gruppe";
        EXPECT_EQ(zeilentexte(tierfeldliste(db(), o)), zeilentexte(tierfeldlisteEinzeln(db(), o))) << auswahl << nicht;
      }
    }
  }
}

// A table big enough to be read in several parts at once: the parts together give the same list
// as the animal-by-animal reading.
TEST_F(Buchungslisten, GrosseTabelleInTeilenWieTierFuerTier) {
  // 30 animals get numbers 100–119, so numbers repeat, and every fifth animal is a boar.
  QRandomGenerator r(11);
  QVector<qint64> ids;
  for (int i = 0; i < 30; ++i) ids << tier(QString::number(100 + r.bounded(20)), i % 5 == 0 ? "Eber" : "Sau");
  {
    // All 90000 inserts run through one prepared statement and are committed together by
    // bestaetigen.
    Transaktion t(db());
    Anweisung a(db(), "insert into Absetzung (Datum, Anzahl_Ferkel, \"Stück_Gewicht_kg\", Kennung) values (?, ?, ?, ?)");
    for (int k = 0; k < 90000; ++k) {
      a.binden(1, QDate(2021, 1, 1).addDays(r.bounded(1100)).toString(Qt::ISODate));
      a.binden(2, qint64(r.bounded(14)));
      // About a third of the rows get a null weight.
      if (r.bounded(3) == 0) a.bindennull(3); else a.binden(3, r.bounded(400) / 8.0);
      // About 1 in 40 rows uses the fixed Kennung 999999 instead of an ID from ids.
      a.binden(4, r.bounded(40) == 0 ? qint64(999999) : ids[r.bounded(ids.size())]);
      a.ausfuehren();
    }
    t.bestaetigen();
  }
  for (int art = 0; art < 3; ++art) {
    for (int zeitraum : {0, 2}) {
      Buchungslistenoptionen o;
      o.tierauswahl = AlleSauen;
      o.zeitraum = zeitraum;
      o.ereignisbericht = art > 0;
      o.nachtiergruppieren = art == 2;
      o.tierleer = true;
      o.felder[2] = buchungsfelder(db(), 2);
      const QStringList schnell = zeilentexte(buchungsliste(db(), o));
      // The lower bounds make sure the compared lists are large: more than 1000 rows with period
      // mode 0, more than 20 with mode 2.
      EXPECT_GT(schnell.size(), zeitraum == 2 ? 20 : 1000) << art << " " << zeitraum;
      EXPECT_EQ(schnell, zeilentexte(buchungslisteEinzeln(db(), o))) << art << " " << zeitraum;
    }
  }
}


// The fast lists read their tables on connections of their own: another program that adds a sow
// with bookings and removes a booking meanwhile is seen by all of the list or by none of it.
TEST_F(Buchungslisten, EinSchreiberNebenbeiWirdGanzOderGarNichtGesehen) {
  struct Fall {
    int zeitraum;
    bool ereignisbericht, gruppiert;
  };
  // The cases cover the booking list in two period modes, the event report, and the event report
  // grouped by animal.
  for (const Fall f : {Fall{0, false, false}, Fall{2, false, false}, Fall{0, true, false}, Fall{0, true, true}}) {
    SCOPED_TRACE(testing::Message() << f.zeitraum << " " << f.ereignisbericht << " " << f.gruppiert);
    Buchungslistenoptionen o;
    o.tierauswahl = AlleTiere;
    o.zeitraum = f.zeitraum;
    o.ereignisbericht = f.ereignisbericht;
    o.nachtiergruppieren = f.gruppiert;
    for (int i = 0; i < kBuchungstabellen; ++i) o.felder[i] = buchungsfelder(db(), i);
    // The writer opens the same database file on its own connection. It adds sow 8 with two
    // bookings and deletes every weaning.
    test::Fremdschreiber s(db().pfad(), [](Datenbank& d) {
      const qint64 neu = d.einfuegen("Sauen", {{"Nummer", "8"}, {"Art", "Sau"}});
      d.einfuegen("Belegung", {{"Datum", "16.01.2024"}, {"Ebernr", "E1"}, {"Kennung", neu}});
      d.einfuegen("Behandlung", {{"Datum", "17.01.2024"}, {"Medikament", "Parvo"}, {"Kennung", neu}});
      d.ausfuehren("delete from Absetzung");
    });
    const QStringList vorher = zeilentexte(buchungsliste(db(), o));
    s.lauern();
    const QStringList waehrend = zeilentexte(buchungsliste(db(), o));
    s.aufhoeren();
    EXPECT_EQ(s.durch(), 0);
    EXPECT_EQ(waehrend, vorher);
    ASSERT_TRUE(s.festschreiben());
    const QStringList danach = zeilentexte(buchungsliste(db(), o));
    EXPECT_NE(danach, vorher);
    EXPECT_EQ(danach, zeilentexte(buchungslisteEinzeln(db(), o)));
  }
}

// A part of the fast lists that cannot be read fails the whole list, whichever part it is.
TEST_F(Buchungslisten, EinTeilDerNichtGelesenWerdenKannScheitertDieListe) {
  struct Fall {
    int zeitraum;
    bool ereignisbericht;
    int teil;
  };
  // Each case marks one part number to fail, spread over both list kinds and the period modes.
  // Every case must raise DatenbankFehler rather than return a partial list.
  for (const Fall f : {Fall{0, false, 0}, Fall{0, false, 1}, Fall{2, false, 1}, Fall{0, true, 0}, Fall{0, true, 7},
                       Fall{1, true, 4}}) {
    SCOPED_TRACE(testing::Message() << f.zeitraum << " " << f.ereignisbericht << " " << f.teil);
    Buchungslistenoptionen o;
    o.zeitraum = f.zeitraum;
    o.datumvon = "01.01.2020";
    o.datumbis = "31.12.2024";
    o.ereignisbericht = f.ereignisbericht;
    // Only tables 0 and 7 have fields chosen for the booking list cases.
    o.felder[0] = buchungsfelder(db(), 0);
    o.felder[7] = buchungsfelder(db(), 7);
    test::Teilfehler fehler(f.teil);
    EXPECT_THROW(buchungsliste(db(), o), DatenbankFehler);
  }
}

}  // namespace
