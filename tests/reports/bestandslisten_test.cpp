// The stock lists: every category on a small herd, the rules of a stock group (kind, sex, age
// window across month ends, presence, farrowings, served), lists and overviews, the window's
// messages, and the one-pass overview against one query per group on generated herds.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "common/eintippen.h"
#include "common/nebenleseprobe.h"
#include "common/deutschezahlen.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/liste.h"
#include "reports/bestandslisten.h"
#include "reports/eb_bestand.h"
#include "testhilfe/herdengenerator.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

QByteArray dateibytes(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
}

QStringList erste(const Liste& l) {
  QStringList t;
  for (const QStringList& z : l.zeilen) t << z.value(0);
  return t;
}

class Bestandslisten : public test::Testdatenbank {
 protected:
  qint64 gruppe(const QString& name, const QString& art, int von, int bis, const QString& zeit,
                const QString& geschlecht = "E", int mindest = 0, const QString& belegt = "N", double wert = 0) {
    return db().einfuegen("Bestandsoptionen", {{"Tiergruppe", name}, {"Tierart", art}, {"Alter_von", von},
                                               {"Alter_bis", bis}, {"Zeit", zeit}, {"Geschlecht", geschlecht},
                                               {"Mindestferkelung", mindest}, {"Belegt", belegt}, {"Wert", wert}});
  }
  Bestandsgruppe finde(const QString& name) {
    for (const Bestandsgruppe& g : bestandsgruppen(db()))
      if (g.name == name) return g;
    ADD_FAILURE() << name.toStdString();
    return {};
  }
  Bestandslistenoptionen nurnummer(const QString& bezug = "15.06.2024") {
    Bestandslistenoptionen o;
    o.felder = {"Nummer"};
    o.bezugsdatum = bezug;
    o.tagesdatum = "15.06.2024";
    return o;
  }
  void leeren() {
    db().ausfuehren("delete from Bestandsoptionen");
  }
};

TEST_F(Bestandslisten, JedeKategorieAufEinerKleinenHerde) {
  tier("S1", "Sau", {{"L_Belegung", "01.05.2024"}});                                          // served
  tier("S2", "Sau", {{"L_Belegung", "01.01.2024"}, {"L_Trächtigkeit", "25.01.2024"}});         // pregnant
  tier("S3", "Sau", {{"L_Belegung", "01.01.2024"}, {"L_Ferkelung", "25.04.2024"}});            // suckling
  tier("S4", "Sau", {{"L_Ferkelung", "01.03.2024"}, {"L_Absetzung", "28.03.2024"}});           // weaned
  tier("S5", "Sau", {{"Mechanische_Amme", "J"}, {"L_Belegung", ""}, {"L_Ferkelung", ""}});      // empty texts
  tier("E1", "Eber");
  tier("M1", "Mast", {{"Abgangsdatum", "01.06.2024"}});
  // Worked out from each category's condition; an empty text counts as no date (S5 is in none
  // of the date categories).
  const QVector<QStringList> erwartet{
      {"E1", "M1", "S1", "S2", "S3", "S4", "S5"},  // 0 all
      {"S1", "S2", "S3", "S4", "S5"},              // 1 sows
      {"E1"},                                      // 2 boars
      {"M1"},                                      // 3 fattening
      {"S5"},                                      // 4 nurse sows
      {"S1", "S2"},  // 5 served: no farrowing (S1, S2) or served after it (S3 is not)
      {"S2"},        // 6 pregnant: a positive check and no farrowing after it
      {"S3"},        // 7 suckling: S3 never weaned; S4 weaned after its farrowing
      {"S3", "S4"},  // 8 at least one farrowing
      {"S1", "S3"},  // 9 check outstanding: served and never checked (S2 was checked after)
      {"S2"},        // 10 as 6
      {"S3"},        // 11 as 7
      {"S4"},        // 12 weaned, not served since
      {"S1", "S2"},  // 13 as 5
      {"S3", "S4"},  // 14 farrowed, not served since
  };
  ASSERT_EQ(erwartet.size(), kBestandskategorien);
  for (int k = 0; k < kBestandskategorien; ++k) {
    QStringList n = erste(kategorieliste(db(), k, nurnummer()));
    if (!n.isEmpty()) n.removeLast();  // "Anzahl Tiere:  n"
    EXPECT_EQ(n, erwartet[k]) << k << " " << bestandskategorien()[k].toStdString();
  }

  // Present at the reference date: M1 left on 01.06.; on that day it still counts.
  Bestandslistenoptionen o = nurnummer("01.06.2024");
  o.nurimbetrieb = true;
  EXPECT_EQ(erste(kategorieliste(db(), 3, o)), (QStringList{"M1", "Anzahl Tiere:  1"}));
  o.bezugsdatum = "02.06.2024";
  EXPECT_EQ(kategorieliste(db(), 3, o).zeilenanzahl(), 0);
  // The overview leaves out empty categories; the counts stand after one blank.
  const Liste u = kategorieuebersicht(db(), o);
  EXPECT_EQ(u.zelle(0, 0), "Alle Tiere");
  EXPECT_EQ(u.zelle(0, 1), " 6");
  EXPECT_EQ(u.spalten[0].breite, 6000);
  for (const QStringList& z : u.zeilen) EXPECT_NE(z.value(0), "Alle Masttiere");
}

TEST_F(Bestandslisten, GruppenregelnUndAltersfensterUeberMonatsenden) {
  leeren();
  gruppe("Ferkel 0-4 Wochen", "Alle", 0, 4, "Wochen");
  gruppe("Einmonatig", "Alle", 1, 1, "Monate");
  gruppe("Weiblich", "Alle", 0, 99, "Jahre", "W");
  gruppe("Zweimal geferkelt", "Sau", 0, 99, "Jahre", "E", 2);
  gruppe("Belegt", "Alle", 0, 99, "Jahre", "E", 0, "J");
  gruppe("Ohne Regel", "Alle", 0, 99, "Jahre", "E", 0, "");
  gruppe("O'Briens Sauen", "Sau", 0, 99, "Jahre", "E", 0, "N", 250);
  tier("P28", "Ferkel", {{"Geburtsdatum", "18.05.2024"}});  // exactly 28 days before 15.06.
  tier("P29", "Ferkel", {{"Geburtsdatum", "17.05.2024"}});
  tier("S1", "Sau", {{"Geburtsdatum", "31.01.2022"}, {"Anz_Ferkelungen", 2}, {"L_Belegung", "01.05.2024"}});
  tier("S2", "Sau", {{"Geburtsdatum", "01.01.2021"}, {"Anz_Ferkelungen", 1}});
  tier("S3", "Sau", {});  // no birth date: never counted
  tier("E1", "Eber", {{"Geburtsdatum", "01.01.2020"}});
  tier("M1", "Mast", {{"Geburtsdatum", "31.01.2024"}});
  auto liste = [&](const QString& g, const QString& bezug = "15.06.2024") {
    return erste(gruppenliste(db(), finde(g), nurnummer(bezug)));
  };
  EXPECT_EQ(liste("Ferkel 0-4 Wochen"), (QStringList{"Ferkel 0-4 Wochen", "Von 0 bis 4 Wochen", "P28", "Anzahl Tiere:  1", "Gesamtwert: 0,00"}));
  // Born 31 January: one month old on the last day of February (leap year: 29th).
  EXPECT_EQ(liste("Einmonatig", "29.02.2024").mid(2, 1), QStringList{"M1"});
  EXPECT_EQ(liste("Einmonatig", "28.02.2024").mid(2), QStringList{"Kein Bestand"});
  EXPECT_EQ(liste("Weiblich").mid(2), (QStringList{"S1", "S2", "Anzahl Tiere:  2", "Gesamtwert: 0,00"}));
  EXPECT_EQ(liste("Zweimal geferkelt").mid(2, 1), QStringList{"S1"});
  EXPECT_EQ(liste("Belegt").mid(2, 1), QStringList{"S1"});
  EXPECT_EQ(liste("Ohne Regel").mid(2), QStringList{"Kein Bestand"});
  // A name with an apostrophe is found by its row key; its value is the count times Wert.
  EXPECT_EQ(liste("O`Briens Sauen"), (QStringList{"O`Briens Sauen", "Von 0 bis 99 Jahre", "S1", "S2",
                                                   "Anzahl Tiere:  2", "Gesamtwert: 500,00"}));
  // Overview: a row for every group, also with 0, in name order.
  const Liste u = gruppenuebersicht(db(), bestandsgruppen(db()), nurnummer());
  EXPECT_EQ(u.zeilenanzahl(), 7);
  EXPECT_EQ(u.zeilen[0], (QStringList{"Belegt", " 1", "Von 0 bis 99 Jahre"}));
  EXPECT_EQ(u.zeilen[4], (QStringList{"Ohne Regel", " 0", "Von 0 bis 99 Jahre"}));
}

// On the farmer's desktop (the C library's locale German) a group's value keeps its cents.
class BestandslistenGerman : public test::MitDeutschenZahlen<Bestandslisten> {};
TEST_F(BestandslistenGerman, TotalValueKeepsTheCentsOfTheGroupsValue) {
  leeren();
  gruppe("Eber", "Eber", 0, 99, "Jahre", "M", 0, "N", 250.5);
  for (int i = 1; i <= 71; ++i) tier(QString("E%1").arg(i, 2, 10, QChar(u'0')), "Eber", {{"Geburtsdatum", "01.01.2020"}});
  const QStringList l = erste(gruppenliste(db(), finde("Eber"), nurnummer()));
  ASSERT_GE(l.size(), 2);
  EXPECT_EQ(l.mid(l.size() - 2), (QStringList{"Anzahl Tiere:  71", "Gesamtwert: 17785,50"}));  // 71 x 250,50
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure.
TEST_F(Bestandslisten, LeeresAbgangsdatumIstImBetrieb) {
  leeren();
  gruppe("Alle Schweine", "Alle", 0, 99, "Jahre");
  const qint64 d = tier("D", "Sau", {{"Geburtsdatum", "18.12.2021"}});
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {d});
  Bestandslistenoptionen o = nurnummer();
  o.nurimbetrieb = true;
  EXPECT_EQ(erste(gruppenliste(db(), finde("Alle Schweine"), o)).mid(2, 1), QStringList{"D"});
}

TEST_F(Bestandslisten, AnwesenheitAlterUndSpalten) {
  leeren();
  gruppe("Alle Schweine", "Alle", 0, 99, "Jahre");
  gruppe("Wochen", "Alle", 0, 999, "Wochen");
  tier("A", "Sau", {{"Geburtsdatum", "18.12.2021"}, {"Zugangsdatum", "16.06.2024"}, {"Zugangsgewicht_kg", 85.5}});
  tier("B", "Sau", {{"Geburtsdatum", "18.12.2021"}, {"Abgangsdatum", "14.06.2024"}});
  tier("C", "Sau", {{"Geburtsdatum", "18.12.2021"}, {"Abgangsdatum", "15.06.2024"}});
  Bestandslistenoptionen o = nurnummer();
  o.nurimbetrieb = true;
  EXPECT_EQ(erste(gruppenliste(db(), finde("Alle Schweine"), o)).mid(2, 1), QStringList{"C"});
  o.nurimbetrieb = false;
  o.alter = true;
  o.felder = {"Nummer", "Zugangsgewicht_kg"};
  const Liste l = gruppenliste(db(), finde("Wochen"), o);
  ASSERT_EQ(l.spaltenanzahl(), 3);
  int nummer = 0;
  while (db().spalten("Sauen")[nummer].name != "Nummer") ++nummer;
  EXPECT_EQ(l.spalten[0].schluessel, QString::number(nummer) + "x");
  EXPECT_EQ(l.spalten[1].ausrichtung, Listenspalte::Rechts);
  EXPECT_EQ(l.spalten[2].titel, "Alter");
  EXPECT_EQ(l.zeilen[2], (QStringList{"A", "85,50", "130,0 Wochen"}));  // 910 days
  EXPECT_EQ(l.zeilen[3], (QStringList{"B", "0,00", "130,0 Wochen"}));
  // Categories count the age in years at tagesdatum, without a unit; no birth date, no age cell.
  tier("D", "Eber");
  const Liste k = kategorieliste(db(), 0, o);
  EXPECT_EQ(k.spalten[2].titel, "Alter_Jahre");
  EXPECT_EQ(k.zeilen[0], (QStringList{"A", "85,50", "2,5"}));
  EXPECT_EQ(k.zeilen[3], (QStringList{"D", "0,00"}));
}

TEST_F(Bestandslisten, FensterMeldungenUndUebergabe) {
  int angezeigt = 0;
  Liste gezeigt;
  zwischenlisteAnzeigerSetzen([&](QWidget*) {
    ++angezeigt;
    ASSERT_TRUE(listeLesen(ordner() + "gridli.txt", &gezeigt));
  });
  leeren();
  {
    Skriptdialoge s;
    s.meldung("Hinweis!\r\n\r\nBitte legen Sie einige Bestandsoptionen an, bevor Sie Bestandsberichte erstellen können!");
    EB_Bestand f;
    EXPECT_EQ(s.bericht(), "");
  }
  gruppe("Alle Schweine", "Alle", 0, 99, "Jahre");
  einstellungszahl[30] = 42;  // no such category
  {
    EB_Bestand f;
    f.show();
    EXPECT_TRUE(f.optibest[0]->isChecked());
    f.optibest[2]->click();
    {
      Skriptdialoge s;
      s.meldung("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden!");
      f.ok[1]->click();
      EXPECT_EQ(s.bericht(), "");
    }
    EXPECT_EQ(Berichtsfenster::listemarkiert(f.litiere).size(), f.litiere->count());  // all chosen, visibly
    test::tippen(f.tdat, "");
    {
      Skriptdialoge s;
      s.meldung("Die Bestandsliste kann nicht erstellt werden. Bitte geben Sie ein korrektes Bezugsdatum ein.");
      f.ok[3]->click();
      EXPECT_EQ(s.bericht(), "");
    }
    test::tippen(f.tdat, "15.06.2024");
    tier("E1", "Eber");
    f.ok[3]->click();
    ASSERT_EQ(angezeigt, 1);
    EXPECT_EQ(gezeigt.zelle(0, 0), "Alle Tiere");
    EXPECT_TRUE(f.optibest[2]->isChecked());  // the chosen category again after the overview
    f.ok[2]->click();
    ASSERT_EQ(angezeigt, 2);
    EXPECT_EQ(gezeigt.zeilen.value(0), (QStringList{"Alle Schweine", " 0", "Von 0 bis 99 Jahre"}));
    // The category list reaches the list window with every column and cell of the list.
    f.ok[1]->click();
    ASSERT_EQ(angezeigt, 3);
    const Liste eber = kategorieliste(db(), 2, f.eingaben());
    EXPECT_EQ(gezeigt.zeilen, eber.zeilen);
    ASSERT_EQ(gezeigt.spaltenanzahl(), eber.spaltenanzahl());
    EXPECT_EQ(gezeigt.spalten.value(0).titel, eber.spalten.value(0).titel);
    EXPECT_EQ(gezeigt.zeilen.value(1), QStringList{"Anzahl Tiere:  1"});
    f.beenden->click();
  }
  zwischenlisteAnzeigerSetzen({});
  EXPECT_EQ(einstellungszahl[30], 2);
}

// Rough animals: empty-text and odd dates, kinds in other letter case, births on a leap day and
// on the reference day; the one-pass overviews still count as one query per group or category.
TEST_F(Bestandslisten, UebersichtenUeberRaueDatenWieJeGruppe) {
  struct Roh {
    const char *nummer, *art, *geburt, *zugang, *abgang, *belegung;
  };
  const Roh tiere[] = {
      {"1", "sau", "2024-02-29", "", "", "2025-01-10"},  {"2", "SAU", "2023-06-30", "2023-07-01", "", ""},
      {"3", "Eber", "", "", "", ""},                      {"4", "eber", "2024-06-30 12:00", "", "2025-06-30", ""},
      {"5", "Mast", "2025-06-30", "2025-06-30", "", ""},   {"6", "Ferkel", "2025-05-31", "", "", ""},
      {"7", "Exot", "2020-01-01", "", "", "2025-02-01"},  {"8", "Sau", "30.06.2024", "", "", ""},
      {"9", "Sau", "2022-02-28", "", "2025-07-01", "x"},
  };
  for (const Roh& t : tiere) {
    const qint64 id = tier(t.nummer, "Sau");
    db().ausfuehren("update Sauen set Art = ?, Geburtsdatum = ?, Zugangsdatum = ?, Abgangsdatum = ?, L_Belegung = ?, "
                    "Anz_Ferkelungen = 3 where ID = ?",
                    {t.art, t.geburt, t.zugang, t.abgang, t.belegung, id});
  }
  gruppe("Jungsauen", "Sau", 0, 16, "Monate", "W");
  gruppe("Eber", "Eber", 0, 1, "Jahre", "M");
  gruppe("Altsauen", "Sau", 1, 15, "Jahre", "E", 3, "J");
  gruppe("Neugeborene", "Alle", 0, 0, "Tage");
  gruppe("Wochen", "Alle", 0, 5, "Wochen");
  for (const QString& bezug : {"30.06.2025", "28.02.2025", "01.03.2025"}) {
    for (bool anwesend : {false, true}) {
      Bestandslistenoptionen o = nurnummer(bezug);
      o.nurimbetrieb = anwesend;
      const auto g = bestandsgruppen(db());
      EXPECT_EQ(gruppenuebersicht(db(), g, o).zeilen, gruppenuebersichtEinzeln(db(), g, o).zeilen) << bezug.toStdString();
      EXPECT_EQ(kategorieuebersicht(db(), o).zeilen, kategorieuebersichtEinzeln(db(), o).zeilen) << bezug.toStdString();
    }
  }
}

TEST_F(Bestandslisten, UebersichtInEinemDurchlaufWieEineAbfrageJeGruppe) {
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf", "Bestandsoptionen"})
      db().ausfuehren(QString("delete from %1").arg(t));
    herdeerzeugen(db(), 30, 2, 5, rau);
    gruppe("Jungsauen", "Sau", 0, 12, "Monate", "W");
    gruppe("Eber", "Eber", 0, 10, "Jahre", "M");
    gruppe("Altsauen", "Sau", 2, 15, "Jahre", "E", 3);
    gruppe("Belegte", "Alle", 0, 99, "Jahre", "E", 0, "J");
    gruppe("Saugferkel", "Ferkel", 0, 30, "Tage");
    for (const QString& bezug : {"30.06.2025", "01.01.2025", "15.03.2024"}) {
      for (bool anwesend : {false, true}) {
        Bestandslistenoptionen o = nurnummer(bezug);
        o.nurimbetrieb = anwesend;
        const auto g = bestandsgruppen(db());
        EXPECT_EQ(gruppenuebersicht(db(), g, o).zeilen, gruppenuebersichtEinzeln(db(), g, o).zeilen)
            << bezug.toStdString();
        EXPECT_EQ(kategorieuebersicht(db(), o).zeilen, kategorieuebersichtEinzeln(db(), o).zeilen);
      }
    }
  }
}

// The animal list sorted in memory against the engine's own "order by", cell for cell: generated
// herds plus hand-made rows the engine orders by its own rules (Null and '' numbers, numbers that
// differ only in letter case or only beyond ASCII, digits as text, birth dates stored as numbers or
// as letters (compared by their bytes), long ear tags alike in their first sixteen letters, texts
// with blanks and apostrophes, amounts stored as text).
TEST_F(Bestandslisten, TierlisteWieDieSortierteAbfrage) {
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf", "Bestandsoptionen"})
      db().ausfuehren(QString("delete from %1").arg(t));
    herdeerzeugen(db(), 12, 2, 7, rau);
    struct Roh {
      QVariant art, nummer, stallnr, ohrmarke, geburt, abgang, preis, gewicht, infos;
    };
    const QVariant null;
    const Roh roh[] = {
        {"Sau", null, "10", "DE 1", "2023-01-05", null, 12.5, 80.25, "a'b"},
        {"Sau", "", "9", "de 1", "2023-01-05", "", "abc", "", " vorn"},
        {"sau", "ab 7", null, "", 20230105, "2024-06-01", -3, 0, "hinten "},
        {"SAU", "AB 7", "", "Ä1", 20230105.5, null, "1.005", 1e300, null},
        {"Eber", "Ä1", "9", "ä1", "", "2025-06-30", null, null, "x"},
        {"eber", "ä1", "09", "a1", "05.01.2023", null, 0.1, 2.675, ""},
        {"Mast", "a1", "10 ", "A1", "2023-1-5", null, "", "7", "''"},
        {"Ferkel", "9", "z", null, "2024-02-29", null, 1e-7, -0.005, "ü"},
        {"Ferkel", "10", "Z", "z", null, null, 1234567.891, 99.994, null},
        {null, " 10", "z", "Z", "2024-02-29 12:00", null, 5, 5, "5"},
        {"Sau", "b2", "Z", "z", "Z 2023", null, 5, 5, null},
        {"Sau", "a2", "z", "Z", "a 2023", null, 5, 5, null},
        {"Sau", "c3", "9", "z", 20230104, null, 5, 5, null},
        {"Sau", "a9", "9", "DE 0123456789 012", "", null, 5, 5, null},
        {"Sau", "b9", "9", "de 0123456789 011", "", null, 5, 5, null},
    };
    for (const Roh& r : roh)
      db().ausfuehren("insert into Sauen (Art, Nummer, Stallnr, Ohrmarke, Geburtsdatum, Abgangsdatum, Einkaufspreis, "
                      "Zugangsgewicht_kg, Infos) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {r.art, r.nummer, r.stallnr, r.ohrmarke, r.geburt, r.abgang, r.preis, r.gewicht, r.infos});
    Bestandslistenoptionen o;
    o.bezugsdatum = "30.06.2024";
    o.tagesdatum = "30.06.2025";
    for (int sortierung = 0; sortierung < 5; ++sortierung) {
      SCOPED_TRACE(sortierung);
      o.sortierung = sortierung;
      for (const bool alter : {false, true}) {
        o.alter = alter;
        o.nurimbetrieb = alter;
        o.felder = {};
        for (const int k : {0, 1, 3}) {
          const Liste schnell = kategorieliste(db(), k, o), einzeln = kategorielisteEinzeln(db(), k, o);
          EXPECT_EQ(schnell.zeilen, einzeln.zeilen) << k;
          // The window's hand-off file from the compact rows, byte for byte.
          ASSERT_TRUE(listeSchreiben(einzeln, ordner() + "liste.txt"));
          ASSERT_TRUE(tierlisteSchreiben(kategorietierliste(db(), k, o), ordner() + "tierliste.txt"));
          EXPECT_EQ(dateibytes(ordner() + "tierliste.txt"), dateibytes(ordner() + "liste.txt")) << k;
          ASSERT_EQ(schnell.spaltenanzahl(), einzeln.spaltenanzahl());
          for (int c = 0; c < schnell.spaltenanzahl(); ++c) {
            EXPECT_EQ(schnell.spalten[c].schluessel, einzeln.spalten[c].schluessel);
            EXPECT_EQ(schnell.spalten[c].titel, einzeln.spalten[c].titel);
            EXPECT_EQ(schnell.spalten[c].typ, einzeln.spalten[c].typ);
            EXPECT_EQ(schnell.spalten[c].ausrichtung, einzeln.spalten[c].ausrichtung);
          }
        }
      }
    }
    // Every category, with a few chosen fields (the sort fields not among them).
    o.sortierung = 4;
    o.felder = {"Infos", "Einkaufspreis", "Tätowierung"};
    for (const bool anwesend : {false, true}) {
      o.nurimbetrieb = anwesend;
      for (int k = 0; k < kBestandskategorien; ++k) {
        const Liste einzeln = kategorielisteEinzeln(db(), k, o);
        EXPECT_EQ(kategorieliste(db(), k, o).zeilen, einzeln.zeilen) << k;
        const Tierliste t = kategorietierliste(db(), k, o);
        EXPECT_EQ(t.zeilenanzahl(), einzeln.zeilenanzahl()) << k;
        if (einzeln.zeilenanzahl() == 0) continue;
        ASSERT_TRUE(listeSchreiben(einzeln, ordner() + "liste.txt"));
        ASSERT_TRUE(tierlisteSchreiben(t, ordner() + "tierliste.txt"));
        EXPECT_EQ(dateibytes(ordner() + "tierliste.txt"), dateibytes(ordner() + "liste.txt")) << k;
      }
    }
  }
}

// A herd read in rowid ranges on several connections gives the list of a single pass, byte for
// byte; inside an open transaction the list is read on the program's own connection and shows
// the rows not yet committed.
TEST_F(Bestandslisten, InTeilenGelesenWieInEinemZug) {
  struct Zurueck {
    qint64 vorher = kategorieteilung.jeteil;
    ~Zurueck() { kategorieteilung.jeteil = vorher; }
  } zurueck;
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                          "Behandlung", "Ferkelverkauf", "Bestandsoptionen"})
      db().ausfuehren(QString("delete from %1").arg(t));
    // Ear tags alike in their first sixteen bytes (sorted by their full values) in the first and
    // in the last rows, so that they fall into different parts.
    auto lange = [&](const QVariant& nummer, const QString& ohrmarke) {
      db().ausfuehren("insert into Sauen (Art, Nummer, Ohrmarke) values ('Sau', ?, ?)", {nummer, ohrmarke});
    };
    lange("L1", "DE 0123456789 0129");
    lange("L2", "DE 0123456789 0121");
    lange("L3", "DE 0123456789 0125");
    herdeerzeugen(db(), 12, 2, 11, rau);
    lange("L4", "DE 0123456789 0120");
    lange("L5", "DE 0123456789 0128");
    lange("L6", "DE 0123456789 0122");
    Bestandslistenoptionen o;
    o.bezugsdatum = "30.06.2024";
    o.tagesdatum = "30.06.2025";
    o.alter = true;
    struct Fall {
      qint64 jeteil;
      int kategorie, sortierung;
      bool teile;  // read in more than one part
    };
    for (const Fall f : {Fall{1 << 30, 0, 3, false}, Fall{1, 0, 0, true}, Fall{1, 1, 3, true}, Fall{7, 0, 1, true},
                         Fall{7, 3, 4, true}}) {
      SCOPED_TRACE(testing::Message() << f.jeteil << " " << f.kategorie << " " << f.sortierung);
      kategorieteilung.jeteil = f.jeteil;
      o.sortierung = f.sortierung;
      const Liste einzeln = kategorielisteEinzeln(db(), f.kategorie, o);
      ASSERT_GT(einzeln.zeilenanzahl(), 8);
      EXPECT_EQ(kategorieliste(db(), f.kategorie, o).zeilen, einzeln.zeilen);
      EXPECT_EQ(kategorieteilung.zuletzt > 1, f.teile);
      ASSERT_TRUE(listeSchreiben(einzeln, ordner() + "liste.txt"));
      ASSERT_TRUE(tierlisteSchreiben(kategorietierliste(db(), f.kategorie, o), ordner() + "tierliste.txt"));
      EXPECT_EQ(kategorieteilung.zuletzt > 1, f.teile);
      EXPECT_EQ(dateibytes(ordner() + "tierliste.txt"), dateibytes(ordner() + "liste.txt"));
    }
  }
  kategorieteilung.jeteil = 1;
  {
    Transaktion t(db());
    tier("T_offen", "Sau");
    Bestandslistenoptionen o;
    o.felder = {"Nummer"};
    const Liste l = kategorieliste(db(), 0, o);
    EXPECT_EQ(kategorieteilung.zuletzt, 1);
    EXPECT_TRUE(std::any_of(l.zeilen.begin(), l.zeilen.end(), [](const QStringList& z) { return z.value(0) == "T_offen"; }));
    const Tierliste tl = kategorietierliste(db(), 0, o);
    EXPECT_EQ(tl.zeilenanzahl(), l.zeilenanzahl());
  }
}


// The herd read in parts while another program adds sows and removes one: the list shows all of
// the change or none of it, and a part that cannot be read fails the list, in parts or in one.
TEST_F(Bestandslisten, InTeilenEinStandUndKeinVerlorenerFehler) {
  struct Zurueck {
    qint64 vorher = kategorieteilung.jeteil;
    ~Zurueck() { kategorieteilung.jeteil = vorher; }
  } zurueck;
  herdeerzeugen(db(), 12, 2, 11, false);
  Bestandslistenoptionen o = nurnummer();
  o.felder = {"Nummer", "Art", "Stallnr"};
  kategorieteilung.jeteil = 3;
  test::Fremdschreiber s(db().pfad(), [](Datenbank& d) {
    d.ausfuehren("insert into Sauen (Art, Nummer) values ('Sau', 'N1'), ('Sau', 'N2')");
    d.ausfuehren("delete from Sauen where ID = (select min(ID) from Sauen)");
  });
  const QVector<QStringList> vorher = kategorieliste(db(), 0, o).zeilen;
  ASSERT_GT(kategorieteilung.zuletzt, 1);
  s.lauern();
  const QVector<QStringList> waehrend = kategorieliste(db(), 0, o).zeilen;
  s.aufhoeren();
  EXPECT_EQ(s.durch(), 0);
  EXPECT_EQ(waehrend, vorher);
  ASSERT_TRUE(s.festschreiben());
  const QVector<QStringList> danach = kategorieliste(db(), 0, o).zeilen;
  EXPECT_NE(danach, vorher);
  EXPECT_EQ(danach, kategorielisteEinzeln(db(), 0, o).zeilen);

  // A commit after the rowid bounds were looked up but before the parts hold their reads: the
  // sows it appends past the last bound are listed as well.
  test::Fremdschreiber nachgrenzen(db().pfad(), [](Datenbank& d) {
    d.ausfuehren("insert into Sauen (Art, Nummer) values ('Sau', 'S1'), ('Sau', 'S2')");
  });
  nebenleseprobe.vorher = [&] { nachgrenzen.festschreiben(); };
  const QVector<QStringList> spaet = kategorieliste(db(), 0, o).zeilen;
  nebenleseprobe = {};
  EXPECT_EQ(nachgrenzen.durch(), 1);
  EXPECT_EQ(spaet.size(), danach.size() + 2);
  EXPECT_EQ(spaet, kategorielisteEinzeln(db(), 0, o).zeilen);

  for (const qint64 jeteil : {qint64(1) << 30, qint64(3)}) {
    kategorieteilung.jeteil = jeteil;
    for (const int teil : {0, 1}) {
      if (jeteil > 3 && teil > 0) continue;  // one part only
      SCOPED_TRACE(testing::Message() << jeteil << " " << teil);
      test::Teilfehler fehler(teil);
      EXPECT_THROW(kategorieliste(db(), 0, o), DatenbankFehler);
      EXPECT_THROW(kategorietierliste(db(), 0, o), DatenbankFehler);
    }
  }
}

}  // namespace
}  // namespace ebrix
