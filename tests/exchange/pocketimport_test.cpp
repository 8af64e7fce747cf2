// The import of the handheld's return file: each section's conversions and defaults, the animal
// matching, the duplicate rule, the checks that refuse a malformed file whole, the weaning cap,
// the litter numbers, mutated files and a round trip export -> edit -> import.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "austauschhilfe.h"
#include "common/speichergrenze.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "exchange/pocketexport.h"
#include "exchange/pocketimport.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

enum { BEL, FERK, ABS, TRA, VERL, VERS, BEH, FVK };

class Pocketimporttest : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    sau47 = tier("47", "Sau", {{"Stallnr", "3"}});
    sau48 = tier("48");
    alt50 = tier("50", "Sau", {{"Abgangsdatum", "01.01.2024"}});
    sau50 = tier("50");
    ferkel50 = tier("50", "Ferkel");
    a60 = tier("60");
    b60 = tier("60");
    tier("12-1", "Ferkel");
    db().einfuegen("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 11},
                                 {"LNr", 1}, {"Kennung", sau47}});
    db().einfuegen("Medikamente", {{"Medikament", "Amoxi"}, {"Menge", 1.0}, {"Einheit", "g"}, {"Wartezeit_Tage", 7},
                                   {"Kosten_je_Gabe", 2.0}, {"Behandlungsart", "Antibiose"},
                                   {"Verabreichungsart", "oral"}});
  }

  Pocketimportplan lesen(const std::array<QStringList, 8>& a) { return pocketimportlesen(db(), rueckdatei(a)); }
  Pocketimportergebnis buchen(const std::array<QStringList, 8>& a, Pocketimportantworten antworten = {}) {
    const Pocketimportplan p = lesen(a);
    EXPECT_TRUE(p.fehler.isEmpty()) << p.fehler.toStdString();
    return pocketimportbuchen(db(), p, antworten);
  }
  qint64 zahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  QString text(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toString(); }
  // Every row of every table as one text, to show that nothing changed.
  QString alles() { return alles(db()); }
  QString alles(Datenbank& d) {
    QString s;
    for (const QString& t : {"Sauen", "Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                             "Behandlung", "Ferkelverkauf", "Medikamente", "Stammdaten_Stallnummer", "Stammdaten_Kunde"}) {
      Abfrage q = d.abfrage(QString("select * from \"%1\"").arg(t));
      while (q.naechste())
        for (int i = 0; i < q.spaltenanzahl(); ++i) s += q.text(i) + u'|';
      s += u'\n';
    }
    return s;
  }

  qint64 sau47 = 0, sau48 = 0, alt50 = 0, sau50 = 0, ferkel50 = 0, a60 = 0, b60 = 0;
};

TEST_F(Pocketimporttest, JederAbschnittMitUmwandlungenUndVorgaben) {
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"47", "3.6.2024", "E1", "2", "k", "Stat", "12,5", "kom", "bem"}),
            neuezeile({"48", "03.06.2024", "E2", "1", "n", "", "", "", ""}),
            neuezeile({"50", "04.06.2024", "E3", "x", "z", "", "", "", ""}),
            "47\t01.06.2024\tE1\t1\tK\t\t\t\t\t\t",              // from the export: no flag
            "47\t02.06.2024\tE1\t1\tK\t\t\t\t\tn\t"};            // flag in lower case
  a[FERK] = {neuezeile({"48", "05.06.2024", "12", "11", "1", "1,4", "0", "", "Bem"})};
  a[ABS] = {neuezeile({"47", "06.06.2024", "3", "6,5", "", "", "12"}),
            neuezeile({"48", "06.06.2024", "2", "5", "", "", ""})};
  a[TRA] = {neuezeile({"47", "07.06.2024", "ja", "", "", ""}), neuezeile({"48", "07.06.2024", "NEIN", "", "", ""}),
            neuezeile({"50", "07.06.2024", "n", "", "", ""}), neuezeile({"47", "08.06.2024", "vielleicht", "", "", ""})};
  a[VERL] = {neuezeile({"47", "09.06.2024", "2", "erdrückt", "3,5", "", ""}),
             neuezeile({"", "09.06.2024", "1", "krank", "", "", ""})};
  a[VERS] = {neuezeile({"47", "10.06.2024", "5", "48 ", "", ""})};
  a[BEH] = {neuezeile({"47", "11.06.2024", "Impfung", "Pen'stat", "2", "ml", "i.m.", "0", "14.06.2024", "Dr. X", "B1",
                       "4,5", "", ""}),
            neuezeile({"48", "11.06.2024", "", "PEN'STAT", "0", "", "", "0", "", "", "", "0", "", ""}),
            neuezeile({"50", "11.06.2024", "", "Amoxi", "0", "", "", "0", "", "", "", "0", "", ""}),
            neuezeile({"47", "12.06.2024", "", "amoxi", "1", "", "", "0", "01.06.2024", "", "", "0", "", ""})};
  a[FVK] = {neuezeile({"", "12.06.2024", "45", "0", "0", "10", "450", "8", "80", "Müller", "kom"}),
            neuezeile({"47", "12.06.2024", "", "2", "90", "0", "0", "", "", "", ""})};
  const Pocketimportplan plan = lesen(a);
  ASSERT_TRUE(plan.fehler.isEmpty()) << plan.fehler.toStdString();
  EXPECT_TRUE(plan.neu.isEmpty());
  EXPECT_TRUE(plan.mehrdeutig.isEmpty());
  EXPECT_EQ(plan.hinweise, QStringList{QString::fromUtf8("Zeile 16 (Abschnitt 4): Das Trächtigkeitsergebnis "
                                                         "\"vielleicht\" ist weder J, JA, N noch NEIN; die Zeile wurde "
                                                         "nicht importiert.")});
  EXPECT_TRUE(absetzfragen(db(), plan, {}).isEmpty());
  const Pocketimportergebnis e = pocketimportbuchen(db(), plan, {});
  EXPECT_EQ(e.gebucht, 18);

  // Service: kind upper-cased, anything else "K"; cost with a decimal comma; the present sow 50.
  Abfrage b = db().abfrage("select Kennung, Datum, Ebernr, Deckanzahl, Belegungart, Belegungsstation, Kosten, "
                           "Kommentar from Belegung order by ID");
  ASSERT_TRUE(b.naechste());
  EXPECT_EQ(b.wert(0).toLongLong(), sau47);
  EXPECT_EQ(b.text(1), "03.06.2024");
  EXPECT_EQ(b.text(4), "K");
  EXPECT_DOUBLE_EQ(b.dezimal("Kosten"), 12.5);
  ASSERT_TRUE(b.naechste());
  EXPECT_EQ(b.text(4), "N");
  ASSERT_TRUE(b.naechste());
  EXPECT_EQ(b.wert(0).toLongLong(), sau50);
  EXPECT_EQ(b.text(4), "K");
  EXPECT_EQ(b.wert(3).toLongLong(), 0);
  EXPECT_FALSE(b.naechste());
  // Farrowing with its litter number.
  EXPECT_EQ(zahl("select LNr from Ferkelung where Kennung = ?", {sau48}), 1);
  EXPECT_DOUBLE_EQ(db().wert("select \"Stück_Gewicht_kg\" from Ferkelung where Kennung = ?", {sau48}).toDouble(), 1.4);
  // Weaning: three piglets on the free numbers of pen 12, tattooed after the sow; none without a pen.
  EXPECT_EQ(zahl("select count(*) from Absetzung"), 2);
  Abfrage f = db().abfrage("select Nummer, \"Tätowierung\", Stallnr, Zugangsgewicht_kg, Zugangsgrund, Art, BoxDatum "
                           "from Sauen where Art = 'Ferkel' and Nummer like '12-%' order by ID");
  QStringList ferkel;
  while (f.naechste())
    ferkel << f.text(0) + "/" + f.text(1) + "/" + f.text(2) + "/" + sqltext(f.wert(3)) + "/" + f.text(4) + "/" + f.text(6);
  EXPECT_EQ(ferkel, (QStringList{"12-1/////", "12-2/47-1/12/6,5/Eigene Zucht/06.06.2024",
                                 "12-3/47-2/12/6,5/Eigene Zucht/06.06.2024", "12-4/47-3/12/6,5/Eigene Zucht/06.06.2024"}));
  EXPECT_EQ(zahl("select count(*) from Stammdaten_Stallnummer where Inhalt = '12'"), 1);
  // Pregnancy checks: ja -> J, NEIN -> N, n -> N; "vielleicht" not booked.
  EXPECT_EQ(text("select group_concat(\"Trächtig\", '') from (select \"Trächtig\" from \"Trächtigkeit\" order by ID)"),
            "JNN");
  // Losses: the sow's number kept, a herd row with Kennung 0.
  EXPECT_EQ(text("select Muttersau from Verluste where Kennung = ?", {sau47}), "47");
  EXPECT_EQ(zahl("select count(*) from Verluste where Kennung = 0 and Muttersau = ''"), 1);
  // Transfer with the partner's number trimmed, and the counter row on the partner.
  EXPECT_EQ(zahl("select Anzahl_Ferkel from Verschiebung where Kennung = ? and Zu_Saunr = '48'", {sau47}), 5);
  EXPECT_EQ(zahl("select Anzahl_Ferkel from Verschiebung where Kennung = ? and Zu_Saunr = '47'", {sau48}), -5);
  EXPECT_EQ(zahl("select count(*) from Sauen where Nummer = '48'"), 1);
  // Treatments: the new medicine added once; days from the end date; the medicine's values fill
  // what the line leaves open; days 0 without an end date take the medicine's period.
  EXPECT_EQ(zahl("select count(*) from Medikamente"), 2);
  EXPECT_EQ(zahl("select Wartezeit_Tage from Medikamente where Medikament = 'Pen`stat'"), 3);
  Abfrage t = db().abfrage("select Kennung, Behandlungsart, Medikament, Menge, Einheit, Verabreichungsart, "
                           "Wartezeit_Tage, Wartezeit_Datum, Kosten from Behandlung order by ID");
  QStringList behandlungen;
  while (t.naechste()) {
    QStringList z;
    for (int i = 1; i < 9; ++i) z << sqltext(t.wert(i));
    behandlungen << z.join('/');
  }
  EXPECT_EQ(behandlungen, (QStringList{"Impfung/Pen`stat/2/ml/i.m./3/14.06.2024/4,5",
                                       "Impfung/PEN`STAT/2/ml/i.m./3/14.06.2024/4,5",
                                       "Antibiose/Amoxi/1/g/oral/7/18.06.2024/2",
                                       "Antibiose/amoxi/1/g/oral/7/19.06.2024/2"}));
  // Piglet sales: herd row and the sow's purchase; the customer in its pick list.
  EXPECT_EQ(zahl("select Anzahl_Verkauf from Ferkelverkauf where Kennung = 0"), 10);
  EXPECT_EQ(zahl("select Anzahl_Einkauf from Ferkelverkauf where Kennung = ?", {sau47}), 2);
  EXPECT_DOUBLE_EQ(db().wert("select Ausgaben from Ferkelverkauf where Kennung = ?", {sau47}).toDouble(), 90.0);
  EXPECT_EQ(zahl("select count(*) from Stammdaten_Kunde where Inhalt = ?", {QString::fromUtf8("Müller")}), 1);

  // The report: six header lines, one line per booking with the converted columns, then the
  // lines left out.
  ASSERT_GE(e.bericht.size(), 6 + 18);
  EXPECT_EQ(e.bericht.mid(0, 6), (QStringList{"Inforamtionen zum Datenimport vom Pocket-PC", "",
                                              "Folgende Daten wurden importiert", "",
                                              "Saunummer       Importart  Dateninhalte", QString(39, u'=')}));
  EXPECT_EQ(e.bericht[6], "47              Belegung   03.06.2024 E1         2          K          Stat       12,5       kom        bem");
  EXPECT_TRUE(e.bericht.contains("47              Absetzung  06.06.2024 3          6,5                              12"));
  EXPECT_TRUE(e.bericht.contains(QString::fromUtf8("47              Trächtigk. 07.06.2024 J")));
  EXPECT_TRUE(e.bericht.contains(QString::fromUtf8("                Ferkelverk 12.06.2024 45         0          0          10         450")));
  EXPECT_TRUE(e.bericht.contains("48              Behandlung 11.06.2024            PEN`STAT   0                                0                                           0"));
  EXPECT_TRUE(e.bericht.contains("47              Behandlung 12.06.2024            amoxi      1                                0          01.06.2024                       0"));
  EXPECT_EQ(e.bericht.mid(6 + 18), (QStringList{"", "Folgende Zeilen wurden nicht importiert", ""} + plan.hinweise));
}

// The report shows a cost sent with a point with the decimal comma, and each column after the label
// takes 11 characters at least, so a date is followed by a blank before the next column.
TEST_F(Pocketimporttest, BerichtMitDezimalkommaUndSpaltenBreitGenugFuerEinDatum) {
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"47", "01.06.2024", "E25", "1", "K", "", "5.5", "", ""})};
  a[BEH] = {neuezeile({"48", "02.06.2024", "", "Amoxi", "", "", "", "0", "09.06.2024", "E25", "", "0,75", "", ""})};
  const Pocketimportergebnis e = buchen(a);
  ASSERT_EQ(e.bericht.size(), 8);
  //                          16 characters   11 characters then 11 per column
  EXPECT_EQ(e.bericht[6], "47              Belegung   01.06.2024 E25        1          K                     5,5");
  EXPECT_EQ(e.bericht[7], "48              Behandlung 02.06.2024            Amoxi                                       7          "
                          "09.06.2024 E25                   0,75");
  EXPECT_DOUBLE_EQ(db().wert("select Kosten from Belegung").toDouble(), 5.5);
  EXPECT_DOUBLE_EQ(db().wert("select Kosten from Behandlung").toDouble(), 0.75);
}

TEST_F(Pocketimporttest, TierzuordnungNeueUndMehrdeutigeNummern) {
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"60", "03.06.2024", "", "", "", "", "", "", ""}),
            neuezeile({"77", "03.06.2024", "", "", "", "", "", "", ""}),
            neuezeile({"77", "04.06.2024", "", "", "", "", "", "", ""}),
            neuezeile({"a1", "03.06.2024", "", "", "", "", "", "", ""})};
  a[VERL] = {neuezeile({"78", "09.06.2024", "1", "", "", "", ""})};
  tier("A1");
  const Pocketimportplan p = lesen(a);
  EXPECT_EQ(p.neu, (QStringList{"77", "a1", "78"}));  // exact numbers only: "a1" is not "A1"
  ASSERT_EQ(p.mehrdeutig.size(), 1);
  EXPECT_EQ(p.mehrdeutig[0].first, "60");
  EXPECT_EQ(p.mehrdeutig[0].second.size(), 2);
  EXPECT_EQ(p.tiere.value("50", -1), -1);  // not in the file
  EXPECT_EQ(mehrdeutigantwort("2", p.mehrdeutig[0].second), b60);
  EXPECT_EQ(mehrdeutigantwort("3", p.mehrdeutig[0].second), 0);
  EXPECT_EQ(mehrdeutigantwort("x", p.mehrdeutig[0].second), 0);

  Pocketimportantworten an;
  an.anlegen = {"77"};
  an.gewaehlt = {{"60", b60}};
  const Pocketimportergebnis e = pocketimportbuchen(db(), p, an);
  EXPECT_EQ(e.gebucht, 4);
  EXPECT_EQ(zahl("select count(*) from Belegung where Kennung = ?", {b60}), 1);
  // 77 created once, as a sow with the defaults, and found by its second line.
  ASSERT_EQ(e.neuesauen.size(), 1);
  const qint64 neu = e.neuesauen[0];
  EXPECT_EQ(zahl("select count(*) from Belegung where Kennung = ?", {neu}), 2);
  Abfrage s = db().abfrage("select Art, Nummer, Belegungsart, Mechanische_Amme, Anz_Belegungen, Gruppe, "
                           "Geburtsdatum from Sauen where ID = ?",
                           {neu});
  ASSERT_TRUE(s.naechste());
  EXPECT_EQ(s.text(0), "Sau");
  EXPECT_EQ(s.text(1), "77");
  EXPECT_EQ(s.text(2), "N");
  EXPECT_EQ(s.text(3), "N");
  EXPECT_EQ(s.wert(4).toLongLong(), 0);
  EXPECT_FALSE(s.wert(6).isValid());
  // a1 declined: its service is not booked; 78 declined: the loss is a herd row with its number.
  EXPECT_EQ(zahl("select count(*) from Sauen where Nummer = 'a1'"), 1);  // only the existing "A1" (case-blind)
  EXPECT_EQ(zahl("select count(*) from Verluste where Kennung = 0 and Muttersau = '78'"), 1);
  EXPECT_TRUE(e.hinweise.contains("Zeile 5 (Abschnitt 1): Die Sau a1 ist nicht eingetragen; die Zeile wurde nicht "
                                  "importiert."));
}

TEST_F(Pocketimporttest, DoppelregelVergleichtTierTagUndHerdennummer) {
  db().einfuegen("Belegung", {{"Datum", "03.06.2024"}, {"Kennung", sau47}});
  db().einfuegen("Verluste", {{"Datum", "09.06.2024"}, {"Anzahl_Ferkel", 1}, {"Muttersau", ""}, {"Kennung", 0}});
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"47", "03.06.2024", "", "", "", "", "", "", ""}),   // in the database already
            neuezeile({"48", "03.06.2024", "A", "", "", "", "", "", ""}),  // first of two
            neuezeile({"48", "03.06.2024", "B", "", "", "", "", "", ""})};
  a[VERL] = {neuezeile({"", "09.06.2024", "1", "", "", "", ""}),     // herd row of that day exists
             neuezeile({"48", "09.06.2024", "1", "", "", "", ""}),   // a sow's loss is no herd duplicate
             neuezeile({"79", "09.06.2024", "1", "", "", "", ""}),   // nor a row of another number
             neuezeile({"48", "9.6.24", "1", "", "", "", ""})};      // refused for its date
  Pocketimportantworten an;
  Pocketimportergebnis e = buchen(a, an);
  EXPECT_EQ(e.gebucht, 3);
  EXPECT_EQ(text("select Ebernr from Belegung where Kennung = ?", {sau48}), "A");
  EXPECT_EQ(zahl("select count(*) from Verluste"), 3);
  EXPECT_EQ(zahl("select count(*) from Verluste where Muttersau = '79'"), 1);
  // The report lists the three bookings and the faulty line; the skipped duplicates leave no trace.
  const QString datumfehler = QString::fromUtf8("Zeile 12 (Abschnitt 5): Das Datum \"9.6.24\" hat nicht die Form "
                                                "T.M.JJJJ; die Zeile wurde nicht importiert.");
  EXPECT_EQ(e.hinweise, QStringList{datumfehler});
  EXPECT_EQ(e.bericht.mid(6), (QStringList{"48              Belegung   03.06.2024 A                     K",
                                          "48              Verluste   09.06.2024 1",
                                          "79              Verluste   09.06.2024 1", "",
                                          "Folgende Zeilen wurden nicht importiert", "", datumfehler}));
  // Without the rule every line is booked.
  an.einebuchung = false;
  e = buchen(a, an);
  EXPECT_EQ(e.gebucht, 6);
}

TEST_F(Pocketimporttest, FehlerhafteDateiAendertNichts) {
  struct Fall {
    QByteArray datei;
    QString meldung;
  };
  const QString gut = neuezeile({"47", "03.06.2024", "", "", "", "", "", "", ""});
  const std::array<QStringList, 8> kurz{QStringList{gut, "47\t03.06.2024\tE1"}};
  const Fall faelle[] = {
      {rueckdatei(kurz), "Zeile 3 (Abschnitt 1): Die Zeile hat 3 Spalten, der Abschnitt Belegung braucht mindestens 10."},
      {cp1252kodieren(" 1 \r\n" + gut + "\r\nzwei\r\n"),
       "Zeile 3 (Abschnitt 2): Die Anzahlzeile \"zwei\" ist keine ganze Zahl."},
      {cp1252kodieren(" 1 \r\n" + gut + "\r\n0\r\n 4 \r\n"),
       QString::fromUtf8("Zeile 4 (Abschnitt 3): Der Abschnitt kündigt 4 Zeilen an, die Datei hat danach aber nur noch 0.")},
      {cp1252kodieren(" 1 \r\n" + gut + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"),
       "Zeile 7 (Abschnitt 7): Die Datei endet vor der Anzahlzeile dieses Abschnitts."},
      // A count that announces more lines than follow is named, not the line where reading breaks.
      {cp1252kodieren(" 2 \r\n" + gut + "\r\n 1 \r\n" + gut + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"),
       QString::fromUtf8("Zeile 1 (Abschnitt 1): Der Abschnitt kündigt 2 Zeilen an, es folgen aber nur 1 (Zeile 3 "
                         "ist schon die Anzahlzeile des nächsten Abschnitts).")},
      {cp1252kodieren("0\r\n0\r\n 3 \r\n" + gut + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"),
       QString::fromUtf8("Zeile 3 (Abschnitt 3): Der Abschnitt kündigt 3 Zeilen an, es folgen aber nur 1 (Zeile 5 "
                         "ist schon die Anzahlzeile des nächsten Abschnitts).")},
  };
  const QString vorher = alles();
  for (const Fall& f : faelle) {
    const Pocketimportplan p = pocketimportlesen(db(), f.datei);
    EXPECT_EQ(p.fehler, f.meldung);
    EXPECT_TRUE(p.zeilen.isEmpty());
    const Pocketimportergebnis e = pocketimportbuchen(db(), p, {});
    EXPECT_EQ(e.gebucht, 0);
  }
  EXPECT_EQ(alles(), vorher);
}

TEST_F(Pocketimporttest, NurZeilenMitGenauNImKennzeichen) {
  std::array<QStringList, 8> a;
  EXPECT_EQ(buchen(a).bericht.size(), 6);  // eight empty sections: the header alone
  a[BEL] = {"47\t03.06.2024\t\t\t\t\t\t\t\tJ\t", "47\t04.06.2024\t\t\t\t\t\t\t\t\tN",
            "47\t05.06.2024\t\t\t\t\t\t\t\t N\t", "47\t06.06.2024\t\t\t\t\t\t\t\tN\t"};
  a[ABS] = {"47\t07.06.2024\t1\t\t\t\tN\t", "47\t08.06.2024\t1\t\t\t\t\tN"};  // the weaning's flag is column 7
  const Pocketimportergebnis e = buchen(a);
  EXPECT_EQ(e.gebucht, 2);
  EXPECT_EQ(text("select group_concat(Datum) from Belegung"), "2024-06-06");
  EXPECT_EQ(text("select group_concat(Datum) from Absetzung"), "2024-06-08");
}

TEST_F(Pocketimporttest, DatumNurAlsTagMonatJahr) {
  EXPECT_EQ(pocketdatum("3.6.2024"), "03.06.2024");
  EXPECT_EQ(pocketdatum(" 03.06.2024 "), "03.06.2024");
  for (const char* falsch : {"3.6.24", "2024-06-03", "31.02.2024", "3/6/2024", "03.06.2024x", "", "heute"})
    EXPECT_EQ(pocketdatum(falsch), "") << falsch;
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"47", "3.6.24", "", "", "", "", "", "", ""})};
  const Pocketimportplan p = lesen(a);
  EXPECT_TRUE(p.zeilen.isEmpty());
  EXPECT_EQ(p.hinweise, QStringList{"Zeile 2 (Abschnitt 1): Das Datum \"3.6.24\" hat nicht die Form T.M.JJJJ; die "
                                    "Zeile wurde nicht importiert."});
}

TEST_F(Pocketimporttest, TexteWerdenAufIhreFeldbreiteGekuerzt) {
  const QString lang = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  const QString nummer = QStringLiteral("1234567890123456789");
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({nummer, "03.06.2024", lang, "1", "K", lang, "", lang, lang})};
  a[VERL] = {neuezeile({"8888888888888888", "09.06.2024", "1", lang, "", lang, lang})};
  a[BEH] = {neuezeile({"47", "11.06.2024", lang, lang, "1", "mlx", lang, "3", "", lang, lang, "1", lang, lang})};
  a[FVK] = {neuezeile({"", "12.06.2024", "", "", "", "1", "", "", "", lang, lang})};
  Pocketimportantworten an;
  an.anlegen = {nummer};
  const Pocketimportergebnis e = buchen(a, an);
  EXPECT_EQ(e.gebucht, 4);
  EXPECT_EQ(text("select Nummer from Sauen where ID = ?", {e.neuesauen.value(0)}), nummer.left(15));
  Abfrage b = db().abfrage("select Ebernr, Belegungsstation, Kommentar, Bemerkung from Belegung");
  ASSERT_TRUE(b.naechste());
  EXPECT_EQ(b.text(0), lang.left(15));
  for (int i = 1; i < 4; ++i) EXPECT_EQ(b.text(i), lang.left(20));
  EXPECT_EQ(text("select Muttersau from Verluste"), "888888888888888");
  EXPECT_EQ(text("select Grund from Verluste"), lang.left(20));
  Abfrage t = db().abfrage("select Behandlungsart, Medikament, Einheit, Verabreichungsart, Tierarzt, Beleg_Nr, "
                           "Kommentar, Bemerkung from Behandlung");
  ASSERT_TRUE(t.naechste());
  EXPECT_EQ(t.text(2), "ml");
  for (int i : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(t.text(i), lang.left(20)) << i;
  EXPECT_EQ(text("select Medikament from Medikamente where Einheit = 'ml'"), lang.left(20));
  EXPECT_EQ(text("select Kunde from Ferkelverkauf"), lang.left(20));
  EXPECT_EQ(text("select Inhalt from Stammdaten_Kunde where Inhalt like 'ABC%'"), lang.left(20));
}

TEST_F(Pocketimporttest, AbsetzanzahlWirdMitFrageGekappt) {
  std::array<QStringList, 8> a;
  a[FERK] = {neuezeile({"48", "01.06.2024", "9", "8", "1", "", "", "", ""})};
  a[ABS] = {neuezeile({"47", "06.06.2024", "15", "", "", "", "5"}), neuezeile({"48", "20.06.2024", "9", "", "", "", ""}),
            neuezeile({"50", "20.06.2024", "9", "", "", "", ""})};  // no litter: nothing to compare
  const Pocketimportplan p = lesen(a);
  const QVector<Absetzfrage> fragen = absetzfragen(db(), p, {});
  ASSERT_EQ(fragen.size(), 2);
  EXPECT_EQ(fragen[0].index, 1);
  EXPECT_EQ(fragen[0].lebend, 11);
  EXPECT_EQ(fragen[0].wurfdatum, "01.05.2024");
  EXPECT_EQ(fragen[1].lebend, 8);  // the litter of the same file
  EXPECT_EQ(absetzfragetext(fragen[0]),
            "Bei der Sau 47 sollen 15 Ferkel abgesetzt werden, im Wurf vom 01.05.2024 wurden aber nur 11 Ferkel lebend "
            "geboren.\r\n\r\nSollen nur 11 Ferkel als abgesetzt gebucht werden? (Nein: die 15 Ferkel werden gebucht.)");
  Pocketimportantworten an;
  an.kappen.insert(fragen[0].index, fragen[0].lebend);
  const Pocketimportergebnis e = pocketimportbuchen(db(), p, an);
  EXPECT_EQ(zahl("select Anzahl_Ferkel from Absetzung where Kennung = ?", {sau47}), 11);
  EXPECT_EQ(zahl("select count(*) from Sauen where Stallnr = '5' and Art = 'Ferkel'"), 11);
  EXPECT_EQ(zahl("select Anzahl_Ferkel from Absetzung where Kennung = ?", {sau48}), 9);
  EXPECT_TRUE(e.bericht.contains("47              Absetzung  06.06.2024 11                                          5"));
}

TEST_F(Pocketimporttest, ZuLangeFerkelnummerLehntNurDieseZeileAb) {
  {
    Transaktion t(db());
    for (int i = 1; i <= 9999; ++i) db().einfuegen("Sauen", {{"Art", "Ferkel"}, {"Nummer", QString("ABCDEFGHIJ-%1").arg(i)}});
    t.bestaetigen();
  }
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"48", "03.06.2024", "", "", "", "", "", "", ""})};
  a[ABS] = {neuezeile({"47", "06.06.2024", "1", "", "", "", "ABCDEFGHIJ"})};
  const Pocketimportergebnis e = buchen(a);
  EXPECT_EQ(e.gebucht, 1);
  EXPECT_EQ(zahl("select count(*) from Absetzung"), 0);
  EXPECT_EQ(zahl("select count(*) from Belegung"), 1);
  ASSERT_EQ(e.hinweise.size(), 1);
  EXPECT_TRUE(e.hinweise[0].startsWith("Zeile 5 (Abschnitt 3): Die neue Tiernummer \"ABCDEFGHIJ-10000\" ist länger als "
                                       "15 Zeichen"))
      << e.hinweise[0].toStdString();
}

// Memory runs short as a weaning's piglets get their free numbers (their width read from the fields of
// Sauen, which a table change has dropped from what the connection knew): no refusal of that line, the
// whole import ends in those words with nothing booked, and the file can be imported once memory is there.
TEST_F(Pocketimporttest, EinLesefehlerBeiDenFerkelnummernBrichtDenImportAb) {
  std::array<QStringList, 8> a;
  a[ABS] = {neuezeile({"47", "06.06.2024", "2", "", "", "", "5"})};
  const Pocketimportplan p = lesen(a);
  ASSERT_TRUE(p.fehler.isEmpty()) << p.fehler.toStdString();
  const QString vorher = alles();
  db().jetddl("create index Probe on Sauen(Rasse)");
  QString meldung;
  int code = 0;
  {
    Speichergrenze frei;
    Anweisungsgrenze grenze{1, "pragma_table_info('Sauen')", 0, true};
    grenze.an(db().handle());
    try {
      pocketimportbuchen(db(), p, {});
    } catch (const DatenbankFehler& f) {
      meldung = f.meldung;
      code = f.sqlitecode;
    }
    Anweisungsgrenze::aus(db().handle());
    EXPECT_EQ(grenze.gezaehlt, 1);
  }
  EXPECT_EQ(meldung.toStdString(), "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  EXPECT_EQ(code & 0xff, SQLITE_NOMEM);
  EXPECT_EQ(alles(), vorher);
  const Pocketimportergebnis e = pocketimportbuchen(db(), p, {});
  EXPECT_EQ(e.gebucht, 1);
  EXPECT_EQ(zahl("select count(*) from Sauen where Stallnr = '5' and Art = 'Ferkel'"), 2);
}

// Piglet numbers of one pen go on across the weanings of one file: the pen written in another
// case shares them, and a sow created by the file with a pen's number takes that number.
TEST_F(Pocketimporttest, FerkelnummernLaufenUeberAlleAbsetzungenDerDateiWeiter) {
  std::array<QStringList, 8> a;
  a[ABS] = {neuezeile({"47", "06.06.2024", "2", "", "", "", "P5"}), neuezeile({"48", "06.06.2024", "1", "", "", "", "P5"}),
            neuezeile({"48", "07.06.2024", "1", "", "", "", "p5"}), neuezeile({"P5-5", "07.06.2024", "1", "", "", "", "P5"}),
            neuezeile({"47", "08.06.2024", "1", "", "", "", "p5"})};
  Pocketimportantworten an;
  an.anlegen = {"P5-5"};
  const Pocketimportergebnis e = buchen(a, an);
  EXPECT_EQ(e.gebucht, 5);
  QStringList nummern;
  Abfrage q = db().abfrage("select Nummer from Sauen where Art = 'Ferkel' and Stallnr in ('P5', 'p5') order by ID");
  while (q.naechste()) nummern << q.text(0);
  EXPECT_EQ(nummern, (QStringList{"P5-1", "P5-2", "P5-3", "p5-4", "P5-6", "p5-7"}));
}

TEST_F(Pocketimporttest, ImportierteWuerfeBekommenWurfnummern) {
  std::array<QStringList, 8> a;
  a[FERK] = {neuezeile({"47", "01.01.2024", "10", "10", "0", "", "", "", ""})};
  const Pocketimportergebnis e = buchen(a);
  EXPECT_EQ(e.ferkelungssauen, QVector<qint64>{sau47});
  EXPECT_EQ(zahl("select LNr from Ferkelung where Kennung = ? and Datum = '2024-01-01'", {sau47}), 1);
  EXPECT_EQ(zahl("select LNr from Ferkelung where Kennung = ? and Datum = '2024-05-01'", {sau47}), 2);
}

// The import books on the connection it is given, a second one here (a copy of the farm that differs
// from the program's): the created sow, the litter numbers, the free piglet numbers and the new
// customer are read and written there, and the program's database stays as it was.
TEST_F(Pocketimporttest, ImportAufEinerZweitenVerbindung) {
  const QString pfad = ordner() + "zweite.mdb";
  db().kompaktkopie(pfad);
  Datenbank zweite;
  zweite.oeffnen(pfad);
  zweite.einfuegen("Sauen", {{"Art", "Ferkel"}, {"Nummer", "12-2"}});
  const QString vorher = alles();
  std::array<QStringList, 8> a;
  a[FERK] = {neuezeile({"47", "01.01.2024", "10", "10", "0", "", "", "", ""})};
  a[ABS] = {neuezeile({"48", "06.06.2024", "2", "", "", "", "12"})};
  a[TRA] = {neuezeile({"99", "07.06.2024", "J", "", "", ""})};
  a[FVK] = {neuezeile({"", "12.06.2024", "45", "0", "0", "10", "450", "8", "80", "Neukunde", ""})};
  const Pocketimportplan plan = pocketimportlesen(zweite, rueckdatei(a));
  ASSERT_TRUE(plan.fehler.isEmpty()) << plan.fehler.toStdString();
  Pocketimportantworten an;
  an.anlegen = {"99"};
  const Pocketimportergebnis e = pocketimportbuchen(zweite, plan, an);
  EXPECT_EQ(e.gebucht, 4);
  EXPECT_EQ(alles(), vorher);
  auto zahl2 = [&](const QString& sql) { return zweite.wert(sql).toLongLong(); };
  // the imported litter comes first, the one of May becomes the second
  EXPECT_EQ(zahl2("select LNr from Ferkelung where Datum = '2024-01-01'"), 1);
  EXPECT_EQ(zahl2("select LNr from Ferkelung where Datum = '2024-05-01'"), 2);
  // 12-1 and 12-2 are taken on this connection
  QStringList ferkel;
  Abfrage q = zweite.abfrage("select Nummer from Sauen where Art = 'Ferkel' and Stallnr = '12' order by ID");
  while (q.naechste()) ferkel << q.text(0);
  EXPECT_EQ(ferkel, (QStringList{"12-3", "12-4"}));
  EXPECT_EQ(zahl2("select count(*) from Sauen where Nummer = '99' and Art = 'Sau'"), 1);
  EXPECT_EQ(zahl2("select count(*) from Stammdaten_Kunde where Inhalt = 'Neukunde'"), 1);
  EXPECT_EQ(zahl2("select count(*) from Stammdaten_Stallnummer where Inhalt = '12'"), 1);
}

TEST_F(Pocketimporttest, RundreiseExportBearbeitenImport) {
  bool keine = false;
  QString fehler;
  ASSERT_TRUE(pocketexportschreiben(db(), {0, false, ""}, ordner(), &keine, &fehler));
  // The device keeps the event sections 3 to 10 of the export and adds its new lines.
  const Abschnittsdatei ex = abschnittelesen(satzdateilesen(ordner() + pocketexportdateiname), 37);
  ASSERT_TRUE(ex.ok());
  std::array<QStringList, 8> rueck;
  for (int s = 0; s < 8; ++s)
    for (const Satz& z : ex.abschnitte[s + 2].saetze) rueck[s] << z.felder.join(u'\t');
  ASSERT_EQ(rueck[FERK].size(), 1);  // the farrowing of 47, unflagged
  rueck[BEL] << neuezeile({"47", "15.06.2024", "E7", "1", "K", "", "", "", ""});
  rueck[TRA] << neuezeile({"48", "15.06.2024", "J", "", "", ""});
  const Pocketimportergebnis e = buchen(rueck);
  EXPECT_EQ(e.gebucht, 2);
  EXPECT_EQ(zahl("select count(*) from Ferkelung"), 1);
  EXPECT_EQ(text("select Ebernr from Belegung where Kennung = ?", {sau47}), "E7");
  // The next export carries the new rows as plain rows, which a second import leaves alone.
  ASSERT_TRUE(pocketexportschreiben(db(), {0, false, ""}, ordner(), &keine, &fehler));
  const Abschnittsdatei ex2 = abschnittelesen(satzdateilesen(ordner() + pocketexportdateiname), 37);
  std::array<QStringList, 8> zweite;
  for (int s = 0; s < 8; ++s)
    for (const Satz& z : ex2.abschnitte[s + 2].saetze) zweite[s] << z.felder.join(u'\t');
  EXPECT_EQ(zweite[BEL], QStringList{"47\t15.06.2024\tE7\t1\tK\t\t0\t\t\t\t"});
  EXPECT_EQ(buchen(zweite).gebucht, 0);
}

// Mutated return files: the import ends with either a refusal (and nothing booked) or a booking.
TEST_F(Pocketimporttest, FuzzMitVeraendertenRueckdateien) {
  std::array<QStringList, 8> a;
  a[BEL] = {neuezeile({"47", "03.06.2024", "E1", "2", "k", "", "1,5", "", ""})};
  a[ABS] = {neuezeile({"47", "06.06.2024", "3", "6,5", "", "", "12"})};
  a[VERS] = {neuezeile({"47", "10.06.2024", "5", "48", "", ""})};
  a[BEH] = {neuezeile({"47", "11.06.2024", "", "Amoxi", "0", "", "", "0", "", "", "", "0", "", ""})};
  a[FVK] = {neuezeile({"", "12.06.2024", "45", "0", "0", "10", "450", "8", "80", "Müller", "kom"})};
  const QByteArray vorlage = rueckdatei(a);
  QRandomGenerator zufall(26);
  const QByteArray besondere("\tN\r\n0123456789.,-' \xFC", 20);
  int abgelehnt = 0, gebucht = 0;
  for (int runde = 0; runde < 400; ++runde) {
    QByteArray b = vorlage;
    for (int s = 0, n = 1 + int(zufall.bounded(4)); s < n; ++s) {
      const int pos = b.isEmpty() ? 0 : int(zufall.bounded(b.size()));
      const char c = zufall.bounded(3) ? besondere[int(zufall.bounded(besondere.size()))] : char(zufall.bounded(256));
      switch (zufall.bounded(4)) {
        case 0:
          if (!b.isEmpty()) b[pos] = c;
          break;
        case 1:
          b.insert(pos, c);
          break;
        case 2:
          b.remove(pos, 1 + int(zufall.bounded(6)));
          break;
        default:
          b.insert(pos, b.mid(pos, int(zufall.bounded(30))));
      }
    }
    const QString vorher = alles();
    const Pocketimportplan p = pocketimportlesen(db(), b);
    Pocketimportantworten an;
    for (const QString& n : p.neu) an.anlegen.insert(n);
    for (const Absetzfrage& f : absetzfragen(db(), p, an)) an.kappen.insert(f.index, f.lebend);
    try {
      const Pocketimportergebnis e = pocketimportbuchen(db(), p, an);
      if (!p.fehler.isEmpty()) {
        ++abgelehnt;
        EXPECT_TRUE(p.fehler.startsWith("Zeile ")) << p.fehler.toStdString();
        EXPECT_EQ(alles(), vorher);
      } else {
        gebucht += e.gebucht;
      }
    } catch (const DatenbankFehler& f) {
      // A value the database refuses takes back the whole import.
      EXPECT_FALSE(f.meldung.isEmpty());
      EXPECT_EQ(alles(), vorher);
    }
    EXPECT_EQ(db().transaktionstiefe(), 0);
  }
  EXPECT_GT(abgelehnt, 20);
  EXPECT_GT(gebucht, 10);
}

}  // namespace
