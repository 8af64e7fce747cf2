// Weaning: the proposed count, the litter balance and its question, the loss row, the piglet
// animals with their numbers and fields, and the whole weaning as one transaction.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "movements/absetzung.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// Fixture for the weaning tests: each test gets its own database from test::Testdatenbank, and the
// helpers below fill in the rows that the weaning functions read.
class Absetzlogik : public test::Testdatenbank {
 protected:
  // Runs a one-value query and reads it as a 64-bit integer; the tests use it for count(*) checks
  // and for single columns.
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  // Books a litter where the total equals the live count and there are no dead piglets, so the
  // only number the litter balance takes from the farrowing is the live count.
  void ferkelung(qint64 sau, const QString& datum, int lebend) {
    db().einfuegen("Ferkelung", {{"Datum", datum}, {"Ferkel_Gesamt", lebend}, {"Ferkel_Lebendig", lebend},
                                 {"Ferkel_Tot", 0}, {"Kennung", sau}});
  }
  // Writes a dated row with a piglet count for a sow. The tests use it for the Verluste,
  // Verschiebung and Absetzung tables, which all accept these three columns.
  void zeile(const QString& tabelle, qint64 sau, const QString& datum, int n) {
    db().einfuegen(tabelle, {{"Datum", datum}, {"Anzahl_Ferkel", n}, {"Kennung", sau}});
  }
  // Builds a weaning entry with a fixed date of 20.04.2024 and a weight typed with a decimal
  // comma. Each test then sets the count and, where needed, the pen, group, loss and fattening
  // flag.
  Absetzeingabe eingabe(const QString& anzahl) {
    Absetzeingabe e;
    e.datum = "20.04.2024";
    e.anzahl = anzahl;
    e.gewicht = "7,50";
    e.kommentar = "gut";
    e.bemerkung = "Wiegen";
    return e;
  }
  QString nummern(const QString& stall) {
    QStringList l;
    Abfrage a = db().abfrage("select Nummer from Sauen where Stallnr = ? order by ID", {stall});
    while (a.naechste()) l << a.text(0);
    return l.join(" ");
  }
};

// --- Proposal and balance ----------------------------------------------------------------------

TEST_F(Absetzlogik, OhneFerkelungIstDerVorschlagEinsUndJedeAnzahlGibtMinus) {
  // With no farrowing, the proposal falls back to 1 while the balance starts from zero. So weaning
  // 1 piglet balances to -1 and weaning 0 balances to 0.
  const qint64 sau = tier("412");
  const Wurfstand w = wurfstand(db(), sau);
  EXPECT_FALSE(w.ferkelung);
  EXPECT_EQ(absetzvorschlag(w), 1);
  EXPECT_EQ(absetzbilanz(w, 1), -1);
  EXPECT_EQ(absetzbilanz(w, 0), 0);
}

// Only the latest litter counts. It has 12 live piglets on 01.03.2024; the losses dated on or
// after that day add up to 1 + 1 = 2, the 5 lost on 28.02 are left out, and 1 piglet moved away.
// The weaning of 15.01.2024 lies before the litter, so it is ignored. The proposal is 12 - 2 - 1 =
// 9.
TEST_F(Absetzlogik, VorschlagAusLebendenAbzueglichVerlustenUndVerschiebungen) {
  const qint64 sau = tier("412");
  ferkelung(sau, "01.10.2023", 9);  // an earlier litter does not count
  ferkelung(sau, "01.03.2024", 12);
  zeile("Verluste", sau, "01.03.2024", 1);      // on the farrowing day: counts
  zeile("Verluste", sau, "10.03.2024", 1);
  zeile("Verluste", sau, "28.02.2024", 5);      // before it: does not
  zeile("Verschiebung", sau, "05.03.2024", 1);
  zeile("Absetzung", sau, "15.01.2024", 8);     // weaning of the earlier litter
  const Wurfstand w = wurfstand(db(), sau);
  EXPECT_EQ(w.datum, "01.03.2024");
  EXPECT_EQ(w.lebend, 12);
  EXPECT_EQ(w.verluste, 2);
  EXPECT_EQ(w.verschiebungen, 1);
  // The overload that takes the database and the sow reads the litter state itself and gives the
  // same proposal as the one built from a Wurfstand.
  EXPECT_EQ(absetzvorschlag(db(), sau), 9);
  // The proposed count balances to 0, which is saved without a question; the loss box follows.
  EXPECT_EQ(absetzbilanz(w, 9), 0);
  EXPECT_EQ(verlustvorschlag(9, "9"), 0);
  // The loss suggestion is the proposed count minus the typed count: 9 - 7 = 2. A typed count
  // above the proposal gives 0, not -2.
  EXPECT_EQ(verlustvorschlag(9, "7"), 2);
  EXPECT_EQ(verlustvorschlag(9, "11"), 0);
}

// Piglets received from another sow are stored as a negative move. Subtracting them raises the
// count: 10 - (-3) = 13. That proposal then balances to 0.
TEST_F(Absetzlogik, ErhalteneFerkelHebenVorschlagUndBilanz) {
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 10);
  zeile("Verschiebung", sau, "03.03.2024", -3);  // received from a nurse sow
  EXPECT_EQ(absetzvorschlag(db(), sau), 13);
  EXPECT_EQ(absetzbilanz(wurfstand(db(), sau), 13), 0);
}

// The proposal ignores earlier weanings (it stays 10), but the balance subtracts them: 10 - 6 - 4
// = 0 and 10 - 6 - 5 = -1. With the third argument the balance adds back the count of the row
// being changed: 10 - 6 + 6 - 6 = 4, and 10 - 6 + 6 - 10 = 0.
TEST_F(Absetzlogik, TeilabsetzungZaehltInDerBilanzNichtImVorschlag) {
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 10);
  zeile("Absetzung", sau, "01.04.2024", 6);
  const Wurfstand w = wurfstand(db(), sau);
  EXPECT_EQ(absetzvorschlag(w), 10);
  EXPECT_EQ(absetzbilanz(w, 4), 0);
  EXPECT_EQ(absetzbilanz(w, 5), -1);
  // A change gives back the count of the row it replaces.
  EXPECT_EQ(absetzbilanz(w, 6, 6), 4);
  EXPECT_EQ(absetzbilanz(w, 10, 6), 0);
  EXPECT_EQ(absetzbilanz(w, 11, 6), -1);
}

TEST_F(Absetzlogik, VorschlagNieUnterNull) {
  const qint64 sau = tier("412");
  ferkelung(sau, "01.03.2024", 3);
  zeile("Verluste", sau, "02.03.2024", 5);
  // 3 live piglets minus 5 losses would give -2; the proposal is clamped at 0.
  EXPECT_EQ(absetzvorschlag(db(), sau), 0);
}

// These texts are compared character for character, including the CRLF pairs. The second loss
// question only adds the sow number in front of the first one.
TEST(Absetztexte, FragenUndMeldungenWortgetreu) {
  EXPECT_EQ(absetzbilanzfrage("412", -2),
            "Lt. den aktuellen Dateneingaben ist die Summe der Ferkel seit der letzten Ferkelung (Lebendzugang - "
            "Verluste - Verschiebung - Absetzung) bei der Sau 412 auf -2 (also unter 0).\r\n\r\n"
            "Soll die Buchung trotzdem gespeichert werden?");
  EXPECT_EQ(verlustfrage("2"),
            "Es ist ein Verlust von 2 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?");
  EXPECT_EQ(verlustfrage("2", "412"),
            "Bei der Sau 412 ist ein Verlust von 2 Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt "
            "gebucht werden?");
  EXPECT_EQ(keineferkelungmeldung("412"),
            "Von der Sau 412 können die Ferkel nicht in den Bestand übernommen werden, weil keine Ferkelung "
            "gefunden wurde.");
}

// The four fixed reasons come first, in their fixed order. After them come the reasons used in
// Verluste that are not among the fixed ones, sorted alphabetically. "Totgelegen" is both fixed
// and used, yet it appears only once.
TEST_F(Absetzlogik, VerlustgruendeFestZuerstDannDieBenutztenSortiert) {
  const qint64 sau = tier("412");
  db().einfuegen("Verluste", {{"Grund", "Zertreten"}, {"Kennung", sau}});
  db().einfuegen("Verluste", {{"Grund", "Totgelegen"}, {"Kennung", sau}});
  db().einfuegen("Verluste", {{"Grund", "Durchfall"}, {"Kennung", sau}});
  EXPECT_EQ(absetzverlustgruende(),
            (QStringList{"Verhungert", "Totgelegen", "Grätscher", "Sonstiges", "Durchfall", "Zertreten"}));
}

// --- Booking ---------------------------------------------------------------------------------------

TEST_F(Absetzlogik, LetzteFerkelungAllerSauenInEinemZugWieEinzeln) {
  // Sow a shows that the latest litter is picked by date, not by text: "01.09.2023" would sort
  // after "01.03.2024" as a string. Sow c has no litter, so it is missing from the map, which
  // leaves two entries. Each entry matches what wurfstand finds for that sow alone.
  const qint64 a = tier("412"), b = tier("413"), c = tier("414");
  ferkelung(a, "01.03.2024", 10);
  ferkelung(a, "01.09.2023", 10);
  ferkelung(b, "02.03.2024", 9);
  ferkelung(b, "02.03.2024", 8);  // same day: the one booked last counts
  const QHash<qint64, QString> l = letzteferkelungen(db(), {a, b, c});
  EXPECT_EQ(l.size(), 2);
  for (const qint64 id : {a, b}) EXPECT_EQ(l.value(id), wurfstand(db(), id).datum);
  // wurfdatenlesen sets the litter date for every animal passed in. A sow without a farrowing gets
  // an empty string rather than staying unset.
  QVector<Absetztier> tiere{{a, "412", false}, {c, "414", false}};
  wurfdatenlesen(db(), tiere);
  EXPECT_EQ(tiere[0].wurfdatum, std::optional<QString>("01.03.2024"));
  EXPECT_EQ(tiere[1].wurfdatum, std::optional<QString>(""));
}

// Piglet numbers are the pen plus a running index. Free numbers are filled first (7-2), then the
// next ones after the taken 7-3 (7-4, 7-5). The second sow continues from there with 7-6 to 7-8.
// The count of 6 covers only the six piglets this booking created in pen 7.
TEST_F(Absetzlogik, FerkelNehmenDieFreienNummernIhrerBuchtReihum) {
  const qint64 a = tier("412"), b = tier("413");
  ferkelung(a, "01.03.2024", 10);
  ferkelung(b, "02.03.2024", 10);
  tier("7-1", "Ferkel");
  tier("7-3", "Ferkel");  // 7-2 is free
  Absetzeingabe e = eingabe("3");
  e.stallnr = "7";
  e.gruppe = "Aufzucht";
  QVector<Absetzfolge> folgen;
  const Buchungsergebnis r =
      bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", false}, {b, "413", false}}, 0, &folgen));
  // The booking writes one weaning row per sow and returns one follow-up entry per sow, both in
  // the order the sows were passed.
  ASSERT_EQ(r.satzids.size(), 2);
  ASSERT_EQ(folgen.size(), 2);
  EXPECT_EQ(folgen[0].ferkelnummern, (QStringList{"7-2", "7-4", "7-5"}));
  EXPECT_EQ(folgen[1].ferkelnummern, (QStringList{"7-6", "7-7", "7-8"}));
  EXPECT_EQ(anzahl("select count(*) from Sauen where Stallnr = '7'"), 6);
  EXPECT_EQ(r.stammdatenneu, (QVector<bool>{true, true}));  // remark and pen joined their lists

  // Each piglet carries its own sow's litter.
  Abfrage f = db().abfrage("select * from Sauen where Nummer = '7-8'");
  ASSERT_TRUE(f.naechste());
  EXPECT_EQ(f.text("Art"), "Ferkel");
  EXPECT_EQ(f.text("Tätowierung"), "413-3");
  EXPECT_EQ(f.text("Geburtsdatum"), "02.03.2024");
  EXPECT_EQ(f.text("Gruppe"), "Aufzucht");
  EXPECT_EQ(f.text("BoxDatum"), "20.04.2024");
  EXPECT_EQ(f.text("Zugangsdatum"), "20.04.2024");
  EXPECT_NEAR(f.dezimal("Zugangsgewicht_kg"), 7.5, 1e-6);
  EXPECT_EQ(f.text("Zugangsgrund"), "Eigene Zucht");
  EXPECT_EQ(f.text("Mechanische_Amme"), "N");
  EXPECT_EQ(f.zahl("Anz_Ferkelungen"), 0);
  EXPECT_EQ(f.text("Ohrmarke"), "");
  // The exit date and the last-farrowing date stay NULL (an invalid QVariant), not empty text.
  EXPECT_FALSE(f.wert("Abgangsdatum").isValid());
  EXPECT_FALSE(f.wert("L_Ferkelung").isValid());

  // The weaning rows themselves.
  Abfrage w = db().abfrage("select * from Absetzung where ID = ?", {r.satzids[1]});
  ASSERT_TRUE(w.naechste());
  EXPECT_EQ(w.text("Datum"), "20.04.2024");
  EXPECT_EQ(w.zahl("Anzahl_Ferkel"), 3);
  EXPECT_NEAR(w.dezimal("Stück_Gewicht_kg"), 7.5, 1e-6);
  EXPECT_EQ(w.text("Kommentar"), "gut");
  EXPECT_EQ(w.zahl("Kennung"), b);
}

// With the fattening flag set, the new animals are created with Art 'Mast' instead of 'Ferkel'.
TEST_F(Absetzlogik, MastAnkreuzenGibtMasttiere) {
  const qint64 a = tier("412");
  ferkelung(a, "01.03.2024", 10);
  Absetzeingabe e = eingabe("2");
  e.stallnr = "M1";
  e.mast = true;
  bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", false}}));
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Mast' and Stallnr = 'M1'"), 2);
}

// A loss row is written only for the sow whose third field is true. So two sows give one row,
// carrying that sow's number in Muttersau, a cost of 0 and an empty comment. Sow a has no
// farrowing here, yet the loss is still booked.
TEST_F(Absetzlogik, VerlustzeileNurWennGewuenscht) {
  const qint64 a = tier("412"), b = tier("413");
  Absetzeingabe e = eingabe("8");
  e.verlust = "2";
  e.grund = "Totgelegen";
  bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", true}, {b, "413", false}}));
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 1);
  Abfrage v = db().abfrage("select * from Verluste");
  ASSERT_TRUE(v.naechste());
  EXPECT_EQ(v.text("Datum"), "20.04.2024");
  EXPECT_EQ(v.zahl("Anzahl_Ferkel"), 2);
  EXPECT_EQ(v.text("Grund"), "Totgelegen");
  EXPECT_EQ(v.text("Muttersau"), "412");
  EXPECT_EQ(v.zahl("Kennung"), a);
  EXPECT_DOUBLE_EQ(v.dezimal("Kosten"), 0);
  EXPECT_EQ(v.text("Kommentar"), "");
}

// Without a farrowing, the weaning row and the loss row are still written, but no piglet animals
// are created in the pen. The no-farrowing message is scripted in advance; the test expects an
// empty report once the follow-ups have been reported, and no list reload.
TEST_F(Absetzlogik, OhneFerkelungKeineTiereAberAbsetzungUndVerlustBleiben) {
  const qint64 a = tier("412");
  Absetzeingabe e = eingabe("1");
  e.stallnr = "7";
  e.verlust = "1";
  QVector<Absetzfolge> folgen;
  bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", true}}, 0, &folgen));
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 1);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 1);
  EXPECT_EQ(anzahl("select count(*) from Sauen where Stallnr = '7'"), 0);
  Skriptdialoge s;
  s.meldung(keineferkelungmeldung("412"));
  listeneuladen = 0;
  absetzfolgenmelden(folgen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listeneuladen, 0);
}

// A count of 0 creates no animals. The follow-up still asks for one list reload because a pen was
// given. listeneuladen is reset first so that exactly this one reload is counted.
TEST_F(Absetzlogik, AnzahlNullMitBuchtLaedtDieListeNeu) {
  const qint64 a = tier("412");
  ferkelung(a, "01.03.2024", 10);
  Absetzeingabe e = eingabe("0");
  e.stallnr = "7";
  QVector<Absetzfolge> folgen;
  bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", false}}, 0, &folgen));
  EXPECT_EQ(anzahl("select count(*) from Sauen where Stallnr = '7'"), 0);
  listeneuladen = 0;
  absetzfolgenmelden(folgen);
  EXPECT_EQ(listeneuladen, 1);
}

// Texts too long for their columns are cut, not rejected. "Erdrückt beim Umstallen" becomes its
// first 20 characters, "Erdrückt beim Umstal", and the group becomes "Aufzuchtgruppe Nords". The
// pen is cut to its 10 characters, "Stall 12 h", before "-1" is appended to form the piglet
// number.
TEST_F(Absetzlogik, LangeGruppeUndGrundWerdenGekuerztStattDieBuchungAbzubrechen) {
  const qint64 a = tier("412");
  ferkelung(a, "01.03.2024", 10);
  Absetzeingabe e = eingabe("1");
  e.stallnr = "Stall 12 hinten";  // the pen box holds 10
  e.gruppe = "Aufzuchtgruppe Nordstall";
  e.verlust = "1";
  e.grund = "Erdrückt beim Umstallen";
  bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", true}}));
  EXPECT_EQ(db().wert("select Grund from Verluste").toString(), "Erdrückt beim Umstal");
  EXPECT_EQ(db().wert("select Gruppe from Sauen where Art = 'Ferkel'").toString(), "Aufzuchtgruppe Nords");
  EXPECT_EQ(db().wert("select Nummer from Sauen where Art = 'Ferkel'").toString(), "Stall 12 h-1");
}

// Each sow weans 2 piglets into the empty pen 9: sow a gets 9-1 and 9-2, sow b gets 9-3 and 9-4.
// The trigger therefore aborts on the last piglet insert. Everything written before it is rolled
// back together: weanings, losses, piglets and the pen's master-data row. The transaction depth
// then returns to 0.
TEST_F(Absetzlogik, EineStoerungNimmtAbsetzungVerlustUndFerkelZurueck) {
  const qint64 a = tier("412"), b = tier("413");
  ferkelung(a, "01.03.2024", 10);
  ferkelung(b, "01.03.2024", 10);
  db().ausfuehren(
      "create trigger stoerung before insert on Sauen when new.Nummer = '9-4' "
      "begin select raise(abort, 'Störung'); end");
  Absetzeingabe e = eingabe("2");
  e.stallnr = "9";
  e.verlust = "1";
  EXPECT_THROW(bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", true}, {b, "413", true}})), DatenbankFehler);
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 0);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where Stallnr = '9'"), 0);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Stallnummer"), 0);
  EXPECT_EQ(db().transaktionstiefe(), 0);
}

// Passing an existing row id changes only that weaning row, from 9 to 8. No loss row and no
// piglets are written, even though the loss is wanted, a pen is set and the sow has a litter.
TEST_F(Absetzlogik, AenderungSchreibtNurDieAbsetzung) {
  const qint64 a = tier("412");
  ferkelung(a, "01.03.2024", 10);
  const qint64 id = db().einfuegen("Absetzung", {{"Datum", "10.04.2024"}, {"Anzahl_Ferkel", 9}, {"Kennung", a}});
  Absetzeingabe e = eingabe("8");
  e.stallnr = "7";
  e.verlust = "2";
  const Buchungsergebnis r = bewegungbuchen(db(), absetzbuchung(db(), e, {{a, "412", true}}, id));
  EXPECT_EQ(r.satzids, QVector<qint64>{id});
  EXPECT_EQ(anzahl("select Anzahl_Ferkel from Absetzung where ID = ?", {id}), 8);
  EXPECT_EQ(anzahl("select count(*) from Absetzung"), 1);
  EXPECT_EQ(anzahl("select count(*) from Verluste"), 0);
  EXPECT_EQ(anzahl("select count(*) from Sauen where Art = 'Ferkel'"), 0);
}

}  // namespace
