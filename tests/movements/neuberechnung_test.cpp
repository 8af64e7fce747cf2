// The recompute of the animals' derived fields: the cases the farmer relies on, run on the
// set-based recompute and on the plain per-animal reading alike, and the two compared on a
// varied herd.
#include "movements/neuberechnung.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <functional>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

using Rechnung = std::function<int(Datenbank&)>;
struct Verfahren {
  const char* name;
  Rechnung rechnen;
};
// The set-based run. Its return is the number of Sauen rows it wrote; SchreibtNurGeaenderteZeilen
// expects 2, then 0, then 1.
const Verfahren mengenbasiert{"Mengenbasiert", [](Datenbank& db) { return sauendatenberechnen(db); }};
// The per-animal run. GleichesErgebnis compares the set-based run against it, row by row and field
// by field.
const Verfahren einzeln{"Einzeln", [](Datenbank& db) { return sauendatenberechnenEinzeln(db); }};

// Lets gtest show the run's name instead of the struct's bytes when a case fails.
void PrintTo(const Verfahren& v, std::ostream* os) { *os << v.name; }

class Neuberechnung : public test::Testdatenbank, public ::testing::WithParamInterface<Verfahren> {
 protected:
  // Runs the current parameter's recompute on the fixture's database and discards the count it
  // returns. The cases read the Sauen fields only after this call.
  void rechnen() { GetParam().rechnen(db()); }
  // Books a service on sau. The eber value goes into Ebernr, which a boar's Anz_Belegungen is
  // matched against exactly, so EB1 does not count EB10.
  void belegung(qint64 sau, const QString& datum, const QString& eber = {}) {
    db().einfuegen("Belegung", {{"Datum", datum}, {"Ebernr", eber}, {"Kennung", sau}});
  }
  // Returns the new row's ID so that GeloeschteEinzigeFerkelung can delete it again. The defaults
  // 12 and 11 fill Ferkel_Gesamt and Ferkel_Lebendig.
  qint64 ferkelung(qint64 sau, const QString& datum, int gesamt = 12, int lebend = 11) {
    return db().einfuegen("Ferkelung",
                          {{"Datum", datum}, {"Ferkel_Gesamt", gesamt}, {"Ferkel_Lebendig", lebend}, {"Kennung", sau}});
  }
  // Only the result "J" sets L_Trächtigkeit, so a later "N" leaves the earlier positive date in
  // place.
  void traechtigkeit(qint64 sau, const QString& datum, const QString& ergebnis) {
    db().einfuegen("Trächtigkeit", {{"Datum", datum}, {"Trächtig", ergebnis}, {"Kennung", sau}});
  }
  void absetzung(qint64 sau, const QString& datum) {
    db().einfuegen("Absetzung", {{"Datum", datum}, {"Anzahl_Ferkel", 10}, {"Kennung", sau}});
  }
  // The field as the program reads it: "" for Null, dates as dd.mm.yyyy.
  QString feld(qint64 id, const QString& name) {
    // Null reads as the text "<Null>", so a Null field and an empty string stay apart in the
    // comparisons, as they must for Aenderung.
    const QVariant v = db().wert("select " + name + " from Sauen where ID = ?", {id});
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
};

// Worked case. The litter totals add both farrowings, 12+14=26 and 11+12=23. Only the services
// after the last farrowing of 20.07.2005 count, which are 25.08 and 05.09, not 10.02. Because a
// service lies after that farrowing, N_Ferkelung is the last service plus 116 days (05.09.2005 to
// 30.12.2005), and N_Belegung stays Null.
TEST_P(Neuberechnung, SauMitZweiWuerfenUndNeuerBelegung) {
  const qint64 sau = tier("4711");
  ferkelung(sau, "01.03.2005", 12, 11);
  ferkelung(sau, "20.07.2005", 14, 12);
  belegung(sau, "10.02.2005");
  belegung(sau, "25.08.2005");
  belegung(sau, "05.09.2005");
  rechnen();
  EXPECT_EQ(feld(sau, "Anz_Ferkelungen"), "2");
  EXPECT_EQ(feld(sau, "Anz_Ferkel_Gesamt"), "26");
  EXPECT_EQ(feld(sau, "Anz_Ferkel_Lebend"), "23");
  EXPECT_EQ(feld(sau, "L_Ferkelung"), "20.07.2005");
  EXPECT_EQ(feld(sau, "Anz_Belegungen"), "2");
  EXPECT_EQ(feld(sau, "L_Belegung"), "05.09.2005");
  EXPECT_EQ(feld(sau, "N_Ferkelung"), "30.12.2005");
  EXPECT_EQ(feld(sau, "N_Belegung"), "<Null>");
  // A run that changed rows is expected to leave both globals at 1.
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
}

// A service on the farrowing day still counts in Anz_Belegungen but yields no N_Ferkelung. Both
// sows therefore get N_Belegung from the farrowing: 30.06.2006 plus 36 days is 05.08.2006.
TEST_P(Neuberechnung, LetzteBelegungVorOderAmTagDerFerkelung) {
  const qint64 vorher = tier("1");
  belegung(vorher, "06.03.2006");
  ferkelung(vorher, "30.06.2006");
  const qint64 gleichertag = tier("2");
  belegung(gleichertag, "30.06.2006");
  belegung(gleichertag, "01.01.2006");
  ferkelung(gleichertag, "30.06.2006");
  rechnen();
  EXPECT_EQ(feld(vorher, "N_Belegung"), "05.08.2006");
  EXPECT_EQ(feld(vorher, "N_Ferkelung"), "<Null>");
  EXPECT_EQ(feld(vorher, "Anz_Belegungen"), "0");
  EXPECT_EQ(feld(gleichertag, "N_Belegung"), "05.08.2006");
  EXPECT_EQ(feld(gleichertag, "N_Ferkelung"), "<Null>");
  EXPECT_EQ(feld(gleichertag, "Anz_Belegungen"), "1");  // the service on the farrowing day counts
}

// A gilt with services only gets N_Ferkelung from her last service: 22.02.2024 plus 116 days,
// across the leap day, is 17.06.2024. Her litter totals stay Null, not 0. An animal with no
// bookings gets 0 for both counts and Null for every other derived field.
TEST_P(Neuberechnung, BelegungenOhneFerkelungUndTierOhneBuchung) {
  const qint64 jungsau = tier("J1");
  belegung(jungsau, "01.02.2024");
  belegung(jungsau, "22.02.2024");
  const qint64 leer = tier("L1", "Mast");
  rechnen();
  EXPECT_EQ(feld(jungsau, "Anz_Belegungen"), "2");
  EXPECT_EQ(feld(jungsau, "Anz_Ferkelungen"), "0");
  EXPECT_EQ(feld(jungsau, "Anz_Ferkel_Gesamt"), "<Null>");
  EXPECT_EQ(feld(jungsau, "Anz_Ferkel_Lebend"), "<Null>");
  EXPECT_EQ(feld(jungsau, "N_Ferkelung"), "17.06.2024");
  EXPECT_EQ(feld(jungsau, "N_Belegung"), "<Null>");
  for (const char* f : {"Anz_Belegungen", "Anz_Ferkelungen"}) EXPECT_EQ(feld(leer, f), "0") << f;
  for (const char* f : {"Anz_Ferkel_Gesamt", "Anz_Ferkel_Lebend", "L_Belegung", "L_Ferkelung", "L_Trächtigkeit",
                        "L_Absetzung", "N_Belegung", "N_Ferkelung"})
    EXPECT_EQ(feld(leer, f), "<Null>") << f;
}

// A boar's Anz_Belegungen counts services on any sow whose Ebernr equals his number exactly. EB1
// has two; EB10 has the one on 101 and the one booked on EB1. EB1's L_Belegung still comes from
// the service booked on him.
TEST_P(Neuberechnung, EberZaehltDieBelegungenMitSeinerNummer) {
  const qint64 eber = tier("EB1", "Eber");
  const qint64 anderer = tier("EB10", "Eber");
  const qint64 sau = tier("100");
  const qint64 sau2 = tier("101");
  belegung(sau, "01.02.2024", "EB1");
  belegung(sau2, "02.02.2024", "EB1");
  belegung(sau2, "03.02.2024", "EB10");
  belegung(eber, "04.02.2024", "EB10");  // booked on the boar himself: not his count
  rechnen();
  EXPECT_EQ(feld(eber, "Anz_Belegungen"), "2");
  EXPECT_EQ(feld(anderer, "Anz_Belegungen"), "2");
  EXPECT_EQ(feld(eber, "L_Belegung"), "04.02.2024");
}

TEST_P(Neuberechnung, NurPositiveTraechtigkeitUndDieLetzteAbsetzung) {
  const qint64 sau = tier("1");
  traechtigkeit(sau, "01.03.2024", "J");
  traechtigkeit(sau, "20.03.2024", "N");
  absetzung(sau, "01.01.2024");
  // The later weaning wins, as for the other last-event dates.
  absetzung(sau, "05.05.2024");
  rechnen();
  EXPECT_EQ(feld(sau, "L_Trächtigkeit"), "01.03.2024");
  EXPECT_EQ(feld(sau, "L_Absetzung"), "05.05.2024");
}

// Aenderung becomes X only when a stored date moves to another date, as from 01.01 to 03.01.2024.
// A date first set from Null or cleared to Null leaves the mark as it was, and an existing X
// stays.
TEST_P(Neuberechnung, AenderungsmarkeNurBeiVerschobenemDatum) {
  const qint64 erste = tier("1", "Sau", {{"Aenderung", ""}});
  belegung(erste, "01.02.2024");
  const qint64 verschoben = tier("2", "Sau", {{"L_Absetzung", "01.01.2024"}, {"Aenderung", ""}});
  absetzung(verschoben, "03.01.2024");
  const qint64 schongesetzt = tier("3", "Sau", {{"Aenderung", "X"}});
  const qint64 entfernt = tier("4", "Sau", {{"L_Ferkelung", "01.01.2024"}, {"Aenderung", ""}});
  rechnen();
  EXPECT_EQ(feld(erste, "Aenderung"), "");
  EXPECT_EQ(feld(verschoben, "Aenderung"), "X");
  EXPECT_EQ(feld(schongesetzt, "Aenderung"), "X");
  EXPECT_EQ(feld(entfernt, "Aenderung"), "");
  EXPECT_EQ(feld(entfernt, "L_Ferkelung"), "<Null>");
}

// Deleting the one litter clears what it set. N_Belegung was 01.05.2024 plus 36 days, 06.06.2024,
// and becomes Null along with the litter total. The farrowing count drops to 0, not Null.
TEST_P(Neuberechnung, GeloeschteEinzigeFerkelung) {
  const qint64 sau = tier("1");
  const qint64 wurf = ferkelung(sau, "01.05.2024");
  rechnen();
  EXPECT_EQ(feld(sau, "N_Belegung"), "06.06.2024");
  db().ausfuehren("delete from Ferkelung where ID = ?", {wurf});
  rechnen();
  EXPECT_EQ(feld(sau, "L_Ferkelung"), "<Null>");
  EXPECT_EQ(feld(sau, "N_Belegung"), "<Null>");
  EXPECT_EQ(feld(sau, "Anz_Ferkel_Gesamt"), "<Null>");
  EXPECT_EQ(feld(sau, "Anz_Ferkelungen"), "0");
}

// Setting 0 drives the expected farrowing: 01.01.2024 plus 114 is 24.04.2024. Setting 1 drives the
// next service: 01.01.2024 plus 30 is 31.01.2024.
TEST_P(Neuberechnung, ZyklustageAusDenEinstellungen) {
  einstellungszahl[0] = 114;
  einstellungszahl[1] = 30;
  const qint64 sau = tier("1");
  belegung(sau, "01.01.2024");
  const qint64 sau2 = tier("2");
  ferkelung(sau2, "01.01.2024");
  rechnen();
  EXPECT_EQ(feld(sau, "N_Ferkelung"), "24.04.2024");
  EXPECT_EQ(feld(sau2, "N_Belegung"), "31.01.2024");
}

// After the first run both animals hold 0 counts rather than Null. The second run must still count
// the new service, both for the sow and, through Ebernr E7, for the boar; 01.02.2024 plus 116 is
// 27.05.2024.
TEST_P(Neuberechnung, ErsteBuchungEinesSchonBerechnetenTiers) {
  const qint64 sau = tier("1");
  const qint64 eber = tier("E7", "Eber");
  rechnen();  // both now hold the fields of an animal without events
  EXPECT_EQ(feld(sau, "Anz_Belegungen"), "0");
  belegung(sau, "01.02.2024", "E7");
  rechnen();
  EXPECT_EQ(feld(sau, "Anz_Belegungen"), "1");
  EXPECT_EQ(feld(sau, "L_Belegung"), "01.02.2024");
  EXPECT_EQ(feld(sau, "N_Ferkelung"), "27.05.2024");
  EXPECT_EQ(feld(eber, "Anz_Belegungen"), "1");
}

// Names each instance by its run, so every case shows up once as Mengenbasiert and once as
// Einzeln.
INSTANTIATE_TEST_SUITE_P(BeideVerfahren, Neuberechnung, ::testing::Values(mengenbasiert, einzeln),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- set-based only

using NeuberechnungMengen = test::Testdatenbank;

// The returned count is the number of rows written: both new animals the first time, none when
// nothing changed, and only the sow with the new service after that.
TEST_F(NeuberechnungMengen, SchreibtNurGeaenderteZeilen) {
  const qint64 sau = tier("1");
  tier("2");
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  EXPECT_EQ(sauendatenberechnen(db()), 2);  // new animals: counters were Null
  EXPECT_EQ(sauendatenberechnen(db()), 0);
  db().einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Kennung", sau}});
  EXPECT_EQ(sauendatenberechnen(db()), 1);
}

// The trigger aborts the update of the second sow. The first sow's row must come back unwritten
// and no transaction may remain open, so a failure leaves the whole run without effect.
TEST_F(NeuberechnungMengen, AllesOderNichts) {
  const qint64 erste = tier("1");
  const qint64 zweite = tier("2");
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", erste}});
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", zweite}});
  db().ausfuehren(QString("create trigger stoerung before update on Sauen when new.ID = %1 "
                          "begin select raise(abort, 'Störung'); end")
                      .arg(zweite));
  EXPECT_THROW(sauendatenberechnen(db()), DatenbankFehler);
  EXPECT_TRUE(db().wert("select L_Belegung from Sauen where ID = ?", {erste}).isNull());
  EXPECT_EQ(db().transaktionstiefe(), 0);
}

// The trigger's abort reaches the caller as a DatenbankFehler with a German text. Masking with
// 0xff reduces SQLite's extended result code to its primary code, 19.
TEST_F(NeuberechnungMengen, EinFehlerDerDatenbankWirdAufDeutschGemeldet) {
  const qint64 sau = tier("1");
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  db().ausfuehren("create trigger stoerung before update on Sauen begin select raise(abort, 'Störung'); end");
  try {
    sauendatenberechnen(db());
    ADD_FAILURE() << "kein Fehler gemeldet";
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung.toStdString(), "Der Eintrag verstößt gegen eine Regel der Datenbank. (Fehlercode 19)");
    EXPECT_EQ(e.sqlitecode & 0xff, 19);
  }
}

// ---------------------------------------------------------------- both on a varied herd

// A herd built to hit the corners: every kind of animal, missing and equal dates, numbers that
// differ only in case or carry an apostrophe, stale and marked derived fields.
void bunteherde(Datenbank& db, quint32 saat) {
  // A fixed seed builds the same herd on every run, so a failing seed can be run again.
  QRandomGenerator z(saat);
  // Lower-case kinds are included. The boar check is case-insensitive, so "eber" animals also get
  // a boar number.
  const QStringList arten{"Sau", "Sau", "Sau", "Eber", "Mast", "Ferkel", "sau", "eber"};
  // These boar numbers differ only in case, carry an apostrophe or a trailing space, are empty, or
  // start with an umlaut.
  const QStringList ebernummern{"E1", "e1", "E2", "O'Neil", "E3 ", "", "E10", "Ä1", "ä1"};
  // One date in twelve is a null QString. The others fall within the 900 days from 1 January of
  // jahr0.
  auto datum = [&](int jahr0 = 2018) {
    return z.bounded(12) == 0 ? QString() : QDate(jahr0, 1, 1).addDays(z.bounded(900)).toString("dd.MM.yyyy");
  };
  Transaktion t(db);
  QVector<qint64> ids;
  // 400 animals. About a third start with stale derived fields, and about a quarter with an
  // Aenderung of X or empty.
  for (int i = 0; i < 400; ++i) {
    QString nummer = QString::number(1000 + i);
    const QString art = arten[z.bounded(arten.size())];
    if (art.compare("Eber", Qt::CaseInsensitive) == 0) nummer = ebernummern[z.bounded(ebernummern.size())];
    Felder f{{"Art", art}, {"Nummer", nummer}};
    if (z.bounded(3) == 0) f += {{"L_Belegung", datum()}, {"L_Ferkelung", datum()}, {"L_Absetzung", datum()},
                                 {"Anz_Belegungen", z.bounded(5)}, {"N_Belegung", datum()}};
    if (z.bounded(4) == 0) f += {{"Aenderung", z.bounded(2) ? "X" : ""}};
    ids << db.einfuegen("Sauen", f);
  }
  // About one booking in forty has a Null Kennung and belongs to no animal.
  auto irgendein = [&]() -> QVariant { return z.bounded(40) == 0 ? QVariant() : QVariant(ids[z.bounded(ids.size())]); };
  for (int i = 0; i < 900; ++i)
    db.einfuegen("Belegung", {{"Datum", datum()},
                              {"Ebernr", z.bounded(10) == 0 ? QVariant() : QVariant(ebernummern[z.bounded(ebernummern.size())])},
                              {"Kennung", irgendein()}});
  // Either litter count is Null about one time in eight.
  for (int i = 0; i < 500; ++i)
    db.einfuegen("Ferkelung", {{"Datum", datum()},
                               {"Ferkel_Gesamt", z.bounded(8) == 0 ? QVariant() : QVariant(z.bounded(18))},
                               {"Ferkel_Lebendig", z.bounded(8) == 0 ? QVariant() : QVariant(z.bounded(16))},
                               {"Kennung", irgendein()}});
  // A lower-case "j" and an empty result test how a positive result is matched.
  const QStringList ergebnisse{"J", "N", "j", ""};
  for (int i = 0; i < 400; ++i)
    db.einfuegen("Trächtigkeit", {{"Datum", datum()}, {"Trächtig", ergebnisse[z.bounded(4)]}, {"Kennung", irgendein()}});
  for (int i = 0; i < 400; ++i) db.einfuegen("Absetzung", {{"Datum", datum()}, {"Kennung", irgendein()}});
  // All rows go in within one transaction, committed here.
  t.bestaetigen();
}

// Returns each Sauen row in ID order as one line of name=value pairs, with Null as "<Null>". Two
// databases can then be compared line by line, and a difference shows its column.
QStringList sauenzeilen(Datenbank& db) {
  QStringList r;
  Abfrage a = db.abfrage("select * from Sauen order by ID");
  while (a.naechste()) {
    QStringList z;
    for (int i = 0; i < a.spaltenanzahl(); ++i) {
      const QVariant v = a.wert(i);
      z << a.spaltenname(i) + "=" + (v.isNull() ? QStringLiteral("<Null>") : v.toString());
    }
    r << z.join(" ");
  }
  return r;
}

// A herd by its seed: the varied herd above, or a rough generated herd (same-day events,
// boundary days, empty-text dates, numbers in other case).
struct Herdenart {
  quint32 saat;
  // Chooses herdeerzeugen over bunteherde for the seed.
  bool erzeugt;
};
void PrintTo(const Herdenart& h, std::ostream* os) { *os << (h.erzeugt ? "rough " : "varied ") << h.saat; }

class GleichesErgebnis : public test::Testdatenbank, public ::testing::WithParamInterface<Herdenart> {};

TEST_P(GleichesErgebnis, MengenbasiertWieEinzeln) {
  // Both runs read these settings, and both work under the same values.
  einstellungszahl[0] = 115;
  einstellungszahl[1] = 33;
  if (GetParam().erzeugt)
    herdeerzeugen(db(), 20, 2, GetParam().saat, true);
  else
    bunteherde(db(), GetParam().saat);
  // A compact copy gives the per-animal run the same herd in a second file, so each run writes
  // only its own database.
  const QString kopie = umgebung().datei("kopie.mdb");
  db().kompaktkopie(kopie);
  Datenbank zweite;
  zweite.oeffnen(kopie);

  sauendatenberechnen(db());
  sauendatenberechnenEinzeln(zweite);
  const QStringList a = sauenzeilen(db());
  const QStringList b = sauenzeilen(zweite);
  ASSERT_EQ(a.size(), b.size());
  // Stops at the first differing row and reports its index.
  for (int i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "Zeile " << i;

  // A second run over changed bookings keeps them equal.
  db().ausfuehren("delete from Ferkelung where ID % 7 = 0");
  // Both sides delete the same litters, every ID divisible by 7, so the next runs start from the
  // same bookings.
  zweite.ausfuehren("delete from Ferkelung where ID % 7 = 0");
  sauendatenberechnen(db());
  sauendatenberechnenEinzeln(zweite);
  EXPECT_EQ(sauenzeilen(db()), sauenzeilen(zweite));

  // First events of animals that had none (their fields now hold the state of no events).
  for (Datenbank* d : {&db(), &zweite}) {
    // The "is not null" filter matters here. A Null Kennung in the subquery would make "not in"
    // match no row, and no first events would be booked.
    d->ausfuehren("insert into Belegung (Datum, Kennung) select '2020-01-01', ID from Sauen where ID % 3 = 0 "
                  "and ID not in (select Kennung from Belegung where Kennung is not null)");
    d->ausfuehren("insert into Absetzung (Datum, Kennung) select '2020-02-02', ID from Sauen where ID % 5 = 0 "
                  "and ID not in (select Kennung from Absetzung where Kennung is not null)");
  }
  sauendatenberechnen(db());
  sauendatenberechnenEinzeln(zweite);
  EXPECT_EQ(sauenzeilen(db()), sauenzeilen(zweite));
}

// Three varied herds and two generated ones, each fixed by its seed.
INSTANTIATE_TEST_SUITE_P(Herden, GleichesErgebnis,
                         ::testing::Values(Herdenart{1, false}, Herdenart{2, false}, Herdenart{3, false},
                                           Herdenart{4, true}, Herdenart{5, true}));

}  // namespace
