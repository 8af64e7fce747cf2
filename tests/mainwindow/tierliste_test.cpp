/*
 * Checks the animal list's helpers. tierlistenabfrage builds the SELECT behind the list from a
 * Listenfilter and two sort fields; tierstatistik and statistiktext sum the shown rows;
 * filterkorrigieren and filterbegrenzen relax or clamp the filter; sortierungbegrenzen repairs a
 * stored sort column. tierloeschen removes an animal together with its bookings, and
 * datenbankkomprimieren replaces the file with a compacted copy. A Listenfilter is written
 * {anzeige, verkauft, sauen}: anzeige 0 is all, 1 sows, 2 boars, 3 fattening pigs, 4 piglets;
 * verkauft 0 is in stock, 1 departed, 2 both; sauen 0 is any status, 1 to 5 a status filter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "movements/statussetzen.h"
#include "mainwindow/tierliste.h"
#include "common/testdatenbank.h"
#include "core/globals.h"

using namespace ebrix;

namespace {

// Fixture over the shared test database. herde fills it with a herd, and nummern reads a filtered
// list back as its Nummer values.
struct Tierliste : test::Testdatenbank {
  Datenbank& db = datenbank();  // the connection the list reads, by its short name
  qint64 tier(const Felder& felder) { return db.einfuegen("Sauen", felder); }
  // A small herd: every status code once, a boar, a fattening pig, a piglet and a departed sow.
  void herde() {
    tier({{"Art", "Sau"}, {"Nummer", "S-B"}, {"L_Belegung", "10.03.2024"}});
    const qint64 t = tier({{"Art", "Sau"}, {"Nummer", "S-BT"}, {"L_Belegung", "10.03.2024"}});
    pruefung(t, "01.04.2024", "J");
    const qint64 n = tier({{"Art", "Sau"}, {"Nummer", "S-BNTG"}, {"L_Belegung", "10.03.2024"}});
    pruefung(n, "01.04.2024", "N");
    tier({{"Art", "Sau"}, {"Nummer", "S-S"}, {"L_Belegung", "10.01.2024"}, {"L_Ferkelung", "01.05.2024"}});
    tier({{"Art", "Sau"},
          {"Nummer", "S-G"},
          {"L_Belegung", "20.01.2024"},
          {"L_Ferkelung", "01.05.2024"},
          {"L_Absetzung", "29.05.2024"}});
    tier({{"Art", "Sau"}, {"Nummer", "S-ohne"}});
    tier({{"Art", "Sau"}, {"Nummer", "S-weg"}, {"L_Belegung", "10.03.2024"}, {"Abgangsdatum", "01.06.2024"}});
    tier({{"Art", "Eber"}, {"Nummer", "E1"}});
    tier({{"Art", "Mast"}, {"Nummer", "M1"}});
    tier({{"Art", "Ferkel"}, {"Nummer", "F1"}});
    tier({{"Art", "Eber"}, {"Nummer", "E-weg"}, {"Abgangsdatum", "01.02.2024"}});
    // This pass gives the sows their codes: S-B gets B, S-BT B_T, S-BNTG B_NTG, S-S S and S-G G,
    // while S-ohne and the departed S-weg get none. The status filters below select on these
    // codes.
    statussetzen(db);
  }
  // The list is sorted by Nummer with no second field, so every expected list below is in text
  // order, e.g. S-BNTG before S-BT.
  QStringList nummern(const Listenfilter& f) {
    QStringList r;
    // The query is built for the same connection it runs on.
    Abfrage a = db.abfrage(tierlistenabfrage(db, f, "Nummer", ""));
    while (a.naechste()) r << a.text("Nummer");
    return r;
  }
};

TEST_F(Tierliste, StatusfilterNachIhrenMustern) {
  herde();
  // "Belegt" matches every code beginning with B, "Nicht tragend" only B_NTG, "Güst" every code ending
  // in G: the empty sows after weaning and the served ones found not pregnant
  EXPECT_EQ(nummern({1, 0, 1}), QStringList({"S-B", "S-BNTG", "S-BT"}));
  EXPECT_EQ(nummern({1, 0, 2}), QStringList({"S-BT"}));
  EXPECT_EQ(nummern({1, 0, 3}), QStringList({"S-S"}));
  EXPECT_EQ(nummern({1, 0, 4}), QStringList({"S-BNTG", "S-G"}));
  EXPECT_EQ(nummern({1, 0, 5}), QStringList({"S-BNTG"}));
  // With no status filter all six sows in stock appear. S-weg is left out because verkauft 0 keeps
  // only rows without a departure date. In the next check, two of the eleven animals have
  // departed, so nine are in stock.
  EXPECT_EQ(nummern({1, 0, 0}), QStringList({"S-B", "S-BNTG", "S-BT", "S-G", "S-ohne", "S-S"}));
  // the status filter only counts while "Sauen" is chosen
  EXPECT_EQ(nummern({0, 0, 2}).size(), 9);
}

TEST_F(Tierliste, UnterstrichImMusterIstKeinPlatzhalter) {
  // The codes are stored directly here, and no statussetzen run replaces them.
  tier({{"Art", "Sau"}, {"Nummer", "X1"}, {"Status", "BXNTG"}});
  tier({{"Art", "Sau"}, {"Nummer", "X2"}, {"Status", "B_NTG"}});
  // As an SQL LIKE pattern B_NTG would also match BXNTG, because _ stands for any one character
  // there. Only X2 may be listed.
  EXPECT_EQ(nummern({1, 0, 5}), QStringList({"X2"}));
}

TEST_F(Tierliste, ArtUndBestandsfilter) {
  herde();
  EXPECT_EQ(nummern({2, 0, 0}), QStringList({"E1"}));
  // verkauft 1 keeps only departed animals, so the departed boar E-weg is listed and E1 is not.
  EXPECT_EQ(nummern({2, 1, 0}), QStringList({"E-weg"}));
  EXPECT_EQ(nummern({2, 2, 0}), QStringList({"E-weg", "E1"}));
  EXPECT_EQ(nummern({3, 0, 0}), QStringList({"M1"}));
  EXPECT_EQ(nummern({4, 0, 0}), QStringList({"F1"}));
  // Departed animals of any kind: the boar and the sow that have a departure date.
  EXPECT_EQ(nummern({0, 1, 0}), QStringList({"E-weg", "S-weg"}));
  // verkauft 2 lists all eleven animals, departed or not.
  EXPECT_EQ(nummern({0, 2, 0}).size(), 11);
}

TEST_F(Tierliste, LeeresAbgangsdatumIstImBestand) {
  tier({{"Art", "Sau"}, {"Nummer", "S-leer"}});
  tier({{"Art", "Sau"}, {"Nummer", "S-weg"}, {"Abgangsdatum", "01.06.2024"}});
  // The SQL writes '' rather than NULL. The list must still count the row as in stock, as the
  // ifnull(Abgangsdatum, '') = '' clause in AbfrageText shows.
  db.ausfuehren("update Sauen set Abgangsdatum = '' where Nummer = 'S-leer'");
  EXPECT_EQ(nummern({1, 0, 0}), QStringList({"S-leer"}));
  EXPECT_EQ(nummern({1, 1, 0}), QStringList({"S-weg"}));
}

TEST_F(Tierliste, AbfrageText) {
  const QString felder = "select " + tierlistenfelder().join(", ") + " from Sauen";
  // The list reads 37 columns with ID last; sortierungbegrenzen below takes the same 37 as its
  // bound.
  EXPECT_EQ(tierlistenfelder().size(), 37);
  EXPECT_EQ(tierlistenfelder().last(), "ID");
  bool sortiert = true;
  // Without a sort field no order by is added and sortiert becomes false. verkauft 2 adds no stock
  // clause, so only the kind remains.
  EXPECT_EQ(tierlistenabfrage(db, {2, 2, 0}, "", "", &sortiert), felder + " where Art = 'Eber'");
  EXPECT_FALSE(sortiert);
  // Status filter 2 becomes an equality test on B_T, and the sort field is double-quoted as an
  // identifier.
  EXPECT_EQ(tierlistenabfrage(db, {1, 0, 2}, "Nummer", "", &sortiert),
            felder + " where ifnull(Abgangsdatum, '') = '' and Art = 'Sau' and Status = 'B_T' order by \"Nummer\"");
  EXPECT_TRUE(sortiert);
  // The lower-case "gruppe" comes out as the column Gruppe and the second field follows it.
  // verkauft 1 turns the stock test into <> ''.
  EXPECT_EQ(tierlistenabfrage(db, {0, 1, 0}, "gruppe", "Nummer"),
            felder + " where ifnull(Abgangsdatum, '') <> '' order by \"Gruppe\" ,\"Nummer\"");
}

TEST_F(Tierliste, SortierfeldAusDerEinstellungsdateiNurWennEsEineSpalteIst) {
  const QString felder = "select " + tierlistenfelder().join(", ") + " from Sauen";
  bool sortiert = true;
  // A sort field that is no column name, here one with a statement appended, is dropped whole, so
  // text from the settings file does not reach the SQL.
  EXPECT_EQ(tierlistenabfrage(db, {0, 2, 0}, "Nummer; drop table Sauen", "", &sortiert), felder);
  EXPECT_FALSE(sortiert);
  // "ID desc" is no column name, so only the first field is used and sortiert stays true.
  EXPECT_EQ(tierlistenabfrage(db, {0, 2, 0}, "Nummer", "ID desc", &sortiert), felder + " order by \"Nummer\"");
  EXPECT_TRUE(sortiert);
  // a bad first field takes the second with it: the list then sorts by its stored column
  EXPECT_EQ(tierlistenabfrage(db, {0, 2, 0}, "Gibtsnicht", "Nummer", &sortiert), felder);
  EXPECT_FALSE(sortiert);
}

TEST(Tierstatistik, ZeileMitSummenUndLeerenZellen) {
  struct Zeile {
    QString art, bel, ferk, ges, leb, sel;
  };
  const QVector<Zeile> zeilen = {{"Sau", "2", "1", "10", "", "X"},
                                 {"Sau", "1", "3", "30", "28", ""},
                                 {"Eber", "", "", "", "", "X"},
                                 {"Mast", "", "", "", "", ""},
                                 {"Ferkel", "", "", "", "", ""}};
  const Tierstatistik s = tierstatistik(zeilen.size(), [&](int z, const QString& spalte) {
    // The callback gets rows counted from 1, hence zeilen[z - 1]. Columns it does not know return
    // an empty text, which counts as 0.
    const Zeile& r = zeilen[z - 1];
    if (spalte == "Art") return r.art;
    if (spalte == "Anz_Belegungen") return r.bel;
    if (spalte == "Anz_Ferkelungen") return r.ferk;
    if (spalte == "Anz_Ferkel_Gesamt") return r.ges;
    if (spalte == "Anz_Ferkel_Lebend") return r.leb;
    if (spalte == "Selektiert") return r.sel;
    return QString();
  });
  // Worked sums: two Sau rows, one Eber and one Mast; the Ferkel row is counted under no kind.
  // Belegungen 2 + 1 = 3, Ferkelungen 1 + 3 = 4, Gesamt 10 + 30 = 40, Lebend 0 + 28 = 28 with the
  // empty cell as 0, and Tot 40 - 28 = 12. Selektiert counts the two X cells.
  EXPECT_EQ(statistiktext(s),
            "Statistik:   Sauen=2   Eber=1   Mast=1   Belegungen=3   Ferkelungen=4   Ferkel-Gesamt=40   "
            "Ferkel-Lebend=28   Ferkel-Tot=12   Selektiert=2");
  // Zero rows with an empty callback give all zeros, so the callback must not be called then.
  EXPECT_EQ(statistiktext(tierstatistik(0, {})),
            "Statistik:   Sauen=0   Eber=0   Mast=0   Belegungen=0   Ferkelungen=0   Ferkel-Gesamt=0   "
            "Ferkel-Lebend=0   Ferkel-Tot=0   Selektiert=0");
}

TEST(Filterkorrektur, EinFilterJeSchrittBisEtwasZuSehenIst) {
  Listenfilter f{1, 1, 2};  // Sauen, Abgang, Tragend
  // With 3 rows shown nothing is corrected and false is returned.
  EXPECT_FALSE(filterkorrigieren(3, f));
  // With an empty list each call relaxes one filter, the stock filter first: verkauft goes to 0
  // while sauen keeps 2.
  EXPECT_TRUE(filterkorrigieren(0, f));
  EXPECT_EQ(f.verkauft, 0);
  EXPECT_EQ(f.sauen, 2);
  // The status filter is cleared next, while the kind stays on sows.
  EXPECT_TRUE(filterkorrigieren(0, f));
  EXPECT_EQ(f.sauen, 0);
  EXPECT_EQ(f.anzeige, 1);
  // The kind goes back to all animals last. A further call finds nothing left to relax and returns
  // false.
  EXPECT_TRUE(filterkorrigieren(0, f));
  EXPECT_EQ(f.anzeige, 0);
  EXPECT_FALSE(filterkorrigieren(0, f));
  // all animals present, empty herd: nothing to correct whatever the status option says
  Listenfilter g{0, 0, 3};
  // With anzeige 0 the status option does not count, so it is left at 3 and false is returned.
  EXPECT_FALSE(filterkorrigieren(0, g));
  EXPECT_EQ(g.sauen, 3);
}

TEST(Filterkorrektur, BeschaedigteIndizesWerdenZurErstenOption) {
  // Out-of-range indices fall back to 0. The values 4, 2 and 5 are the highest valid anzeige,
  // verkauft and sauen and are kept.
  const Listenfilter f = filterbegrenzen({7, -1, 6});
  EXPECT_EQ(f.anzeige, 0);
  EXPECT_EQ(f.verkauft, 0);
  EXPECT_EQ(f.sauen, 0);
  const Listenfilter g = filterbegrenzen({4, 2, 5});
  EXPECT_EQ(g.anzeige, 4);
  EXPECT_EQ(g.verkauft, 2);
  EXPECT_EQ(g.sauen, 5);
}

TEST(Sortierung, GespeicherteSpalteWirdRepariert) {
  int spalte = 40, zustand = 3;
  // Column 40 lies above the 37 columns, so it becomes 1, and state 3 becomes 0. Column 37 with
  // state 2 is valid and kept, and column 0 becomes 1, so columns count from 1.
  sortierungbegrenzen(spalte, zustand, 37);
  EXPECT_EQ(spalte, 1);
  EXPECT_EQ(zustand, 0);
  spalte = 37;
  zustand = 2;
  sortierungbegrenzen(spalte, zustand, 37);
  EXPECT_EQ(spalte, 37);
  EXPECT_EQ(zustand, 2);
  spalte = 0;
  sortierungbegrenzen(spalte, zustand, 37);
  EXPECT_EQ(spalte, 1);
}

TEST_F(Tierliste, LoeschenNimmtAlleBuchungenMitInEinemSchritt) {
  const qint64 sau = tier({{"Art", "Sau"}, {"Nummer", "7"}});
  const qint64 andere = tier({{"Art", "Sau"}, {"Nummer", "8"}});
  const char* const tabellen[] = {"Belegung",     "Ferkelung",  "Absetzung",    "Trächtigkeit",
                                  "Verluste",     "Verschiebung", "Behandlung", "Ferkelverkauf"};
  for (const char* t : tabellen) {
    // Each of the eight booking tables gets one row for the sow and one for the other animal.
    db.einfuegen(t, {{"Datum", "01.02.2024"}, {"Kennung", sau}});
    db.einfuegen(t, {{"Datum", "01.02.2024"}, {"Kennung", andere}});
  }
  // Kennung 0 belongs to no animal, and the row must survive the delete.
  db.einfuegen("Ferkelverkauf", {{"Datum", "01.03.2024"}, {"Kennung", 0}});
  // This move belongs to the other animal but names the deleted sow's Nummer in Zu_Saunr. Deletion
  // goes by Kennung, so the row stays and Verschiebung keeps two rows for andere.
  db.einfuegen("Verschiebung", {{"Datum", "01.03.2024"}, {"Zu_Saunr", "7"}, {"Kennung", andere}});

  tierloeschen(db, sau);
  EXPECT_EQ(db.wert("select count(*) from Sauen where ID = ?", {sau}).toInt(), 0);
  for (const char* t : tabellen) {
    EXPECT_EQ(db.wert(QString("select count(*) from \"%1\" where Kennung = ?").arg(t), {sau}).toInt(), 0) << t;
    EXPECT_EQ(db.wert(QString("select count(*) from \"%1\" where Kennung = ?").arg(t), {andere}).toInt(), t == QString("Verschiebung") ? 2 : 1) << t;
  }
  EXPECT_EQ(db.wert("select count(*) from Ferkelverkauf where Kennung = 0").toInt(), 1);
}

TEST_F(Tierliste, LoeschenGanzOderGarNicht) {
  const qint64 sau = tier({{"Art", "Sau"}, {"Nummer", "7"}});
  db.einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  db.einfuegen("Behandlung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  // The trigger aborts any delete from Sauen. The bookings still counted afterwards and no open
  // transaction show that the call undid whatever it had already deleted.
  db.ausfuehren("create temp trigger sperre before delete on Sauen begin select raise(abort, 'gesperrt'); end");
  EXPECT_THROW(tierloeschen(db, sau), DatenbankFehler);
  EXPECT_EQ(db.wert("select count(*) from Belegung where Kennung = ?", {sau}).toInt(), 1);
  EXPECT_EQ(db.wert("select count(*) from Behandlung where Kennung = ?", {sau}).toInt(), 1);
  EXPECT_EQ(db.transaktionstiefe(), 0);
}

TEST_F(Tierliste, KomprimierenErsetztDieDateiDurchDieGepruefteKopie) {
  // The copy's name is the file's name with $$$ in place of mdb.
  EXPECT_EQ(komprimierungsdateiname("/x/ebrix2.mdb"), "/x/ebrix2.$$$");
  Transaktion t(db);
  // 300 rows with 90-character Infos, all but ten of them deleted, leave space for the compaction
  // to reclaim.
  for (int i = 0; i < 300; ++i) tier({{"Art", "Sau"}, {"Nummer", QString::number(i)}, {"Infos", QString(90, 'x')}});
  db.ausfuehren("delete from Sauen where ID > 10");
  t.bestaetigen();
  const qint64 vorher = QFileInfo(datenbankpfad).size();
  QString fehler;
  ASSERT_TRUE(datenbankkomprimieren(db, datenbankpfad, &fehler)) << fehler.toStdString();
  // A successful compaction leaves the connection closed, so it is reopened before reading.
  EXPECT_FALSE(db.offen());
  EXPECT_FALSE(QFile::exists(komprimierungsdateiname(datenbankpfad)));
  EXPECT_LT(QFileInfo(datenbankpfad).size(), vorher);
  db.oeffnen(datenbankpfad);
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 10);
  // IDs start at 1 while Nummer counts from 0, so ID 3 holds Nummer 2; the rows keep their IDs
  // through the copy.
  EXPECT_EQ(db.wert("select Nummer from Sauen where ID = 3").toString(), "2");
}

TEST_F(Tierliste, MisslungeneKomprimierungLaesstDieDatenbankUnberuehrt) {
  tier({{"Art", "Sau"}, {"Nummer", "1"}});
  // the copy's name is taken by a folder: the copy cannot be written
  ASSERT_TRUE(QDir().mkpath(komprimierungsdateiname(datenbankpfad)));
  QString fehler;
  EXPECT_FALSE(datenbankkomprimieren(db, datenbankpfad, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  // When the copy fails, the connection stays open with its data, an error text is given, and the
  // blocking folder is left in place.
  ASSERT_TRUE(db.offen());
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 1);
  EXPECT_TRUE(QFileInfo(komprimierungsdateiname(datenbankpfad)).isDir());
}

}  // namespace
