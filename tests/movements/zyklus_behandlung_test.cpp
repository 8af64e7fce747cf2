// Treatment: the medicine look-up, cost and withdrawal rules, the checks, the record and the offer
// to add an unknown medicine to the medicine list.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/geld.h"
#include "core/globals.h"
#include "movements/behandlung.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

// Fixture for the treatment tests, with one database per test.
class Behandlungslogik : public test::Testdatenbank {
 protected:
  qint64 anzahl(const QString& sql, const QVariantList& p = {}) { return db().wert(sql, p).toLongLong(); }
  // The QVariant parameters let a test store NULL for the amount, the cost per dose or the
  // withdrawal days.
  void medikament(const QString& name, const QVariant& menge, const QString& einheit, const QVariant& kosten,
                  const QVariant& tage, const QString& art = "Impfung", const QString& weg = "i.m.") {
    db().einfuegen("Medikamente", {{"Medikament", name}, {"Menge", menge}, {"Einheit", einheit},
                                   {"Kosten_je_Gabe", kosten}, {"Wartezeit_Tage", tage},
                                   {"Behandlungsart", art}, {"Verabreichungsart", weg}});
  }
};

// The look-up formats the amount and the cost with two decimals and a decimal comma. The
// withdrawal end is the treatment date plus the days: 01.03.2024 + 28 = 29.03.2024.
TEST_F(Behandlungslogik, NachschlagenFuelltMengeEinheitWegKostenUndWartezeit) {
  medikament("Penicillin", 2.0, "ml", 1.5, 28);
  const Medikamentvorgabe v = medikamentnachschlagen("Penicillin", "01.03.2024");
  ASSERT_TRUE(v.gefunden);
  EXPECT_EQ(v.menge, "2,00");
  EXPECT_EQ(v.einheit, "ml");
  EXPECT_EQ(v.verabreichungsart, "i.m.");
  EXPECT_EQ(v.kosten, "1,50");
  EXPECT_EQ(v.wartezeittage, "28");
  EXPECT_EQ(v.wartezeitdatum, "29.03.2024");
  // The cost follows the dose in proportion, and back.
  const auto z = [](const char* t) { return zehntausendstel(t); };
  EXPECT_EQ(kostennachmenge(v.kosten, z("3"), z("2")), "2,25");
  EXPECT_EQ(kostennachmenge("2,25", z("2"), z("3")), "1,50");
  EXPECT_EQ(kostennachmenge("2,25", z("3"), z("0")), "2,25");  // a dose box that held 0 leaves the cost alone
  // An unchanged dose leaves the cost as typed.
  EXPECT_EQ(kostennachmenge("2,25", z("3"), z("3")), "2,25");
  // The look-up reads the name as the farmer does: case-blind.
  EXPECT_TRUE(medikamentnachschlagen("penicillin", "01.03.2024").gefunden);
  EXPECT_FALSE(medikamentnachschlagen("Penicilin", "01.03.2024").gefunden);
  EXPECT_FALSE(medikamentnachschlagen("", "01.03.2024").gefunden);
}

// NULL columns count as zero. A missing amount becomes "0,00", a missing price "0,00", and missing
// days "0". Zero days give no end date.
TEST_F(Behandlungslogik, LeereWerteDerMedikamentenlisteZaehlenNull) {
  medikament("Ohne Menge", QVariant(), "St", 3.0, QVariant());
  medikament("Ohne Preis", 5.0, "dl", QVariant(), 7);
  const Medikamentvorgabe a = medikamentnachschlagen("Ohne Menge", "01.03.2024");
  EXPECT_EQ(a.menge, "0,00");
  EXPECT_EQ(a.kosten, "0,00");
  EXPECT_EQ(a.wartezeittage, "0");
  EXPECT_EQ(a.wartezeitdatum, "");
  const Medikamentvorgabe b = medikamentnachschlagen("Ohne Preis", "01.03.2024");
  EXPECT_EQ(b.menge, "5,00");
  EXPECT_EQ(b.kosten, "0,00");
  EXPECT_EQ(b.einheit, "dl");  // kept, though not one of the offered units
  // A medicine without an amount cannot be saved until one is typed.
  Behandlungseingabe e;
  e.datum = "01.03.2024";
  e.art = "Impfung";
  e.medikament = "Ohne Menge";
  e.menge = a.menge;
  EXPECT_EQ(behandlungbefunde(e),
            QStringList{"...wenn ein Medikament eingetragen ist, muß auch die Menge eingetragen werden."});
}

// The type yields a medicine only when exactly one medicine has that type, matched without regard
// to case. "Impfung" has two medicines, so it yields nothing; unknown and empty types also yield
// nothing.
TEST_F(Behandlungslogik, ArtMitGenauEinemMedikamentWaehltEs) {
  medikament("Eisen", 1.0, "ml", 0.5, 0, "Eisengabe");
  medikament("Impfstoff A", 2.0, "ml", 3.0, 0, "Impfung");
  medikament("Impfstoff B", 2.0, "ml", 3.0, 0, "Impfung");
  EXPECT_EQ(medikamentderart("Eisengabe"), "Eisen");
  EXPECT_EQ(medikamentderart("eisengabe"), "Eisen");
  EXPECT_EQ(medikamentderart("Impfung"), "");
  EXPECT_EQ(medikamentderart("Kastration"), "");
  EXPECT_EQ(medikamentderart(""), "");
}

// Types from the treatments and from the medicines are merged. "Impfung" and "impfung" stay as two
// entries, while "Entwurmung", which appears in both tables, stays as one. The expected order puts
// "Ätzen" before "Entwurmung", so the list is not in raw code-point order.
TEST_F(Behandlungslogik, ArtenlisteJedeArtEinmalGrossUndKleinGetrennt) {
  const qint64 sau = tier("412");
  db().einfuegen("Behandlung", {{"Behandlungsart", "Impfung"}, {"Kennung", sau}});
  db().einfuegen("Behandlung", {{"Behandlungsart", "Entwurmung"}, {"Kennung", sau}});
  medikament("A", 1.0, "ml", 1.0, 0, "impfung");
  medikament("B", 1.0, "ml", 1.0, 0, "Entwurmung");
  medikament("C", 1.0, "ml", 1.0, 0, "Ätzen");
  EXPECT_EQ(behandlungsarten(), (QStringList{"Ätzen", "Entwurmung", "Impfung", "impfung"}));
  // "Ätzen" and "ätzen" of the treatments (the database folds only ASCII letters) and "Ätzen" of a
  // medicine: the same spelling stands once however the two tables interleave.
  db().einfuegen("Behandlung", {{"Behandlungsart", "Ätzen"}, {"Kennung", sau}});
  db().einfuegen("Behandlung", {{"Behandlungsart", "ätzen"}, {"Kennung", sau}});
  const QStringList arten = behandlungsarten();
  // On failure, the whole list is printed so the duplicate can be seen.
  EXPECT_EQ(arten.count("Ätzen"), 1) << arten.join(',').toStdString();
  EXPECT_EQ(arten.count("ätzen"), 1) << arten.join(',').toStdString();
}

// One case for the withdrawal days/end pair: the input values, the direction of the update, and
// the expected days and end.
struct Wartezeitfall {
  const char* name;
  QString datum, tage, bis;          // before
  int richtung;                      // 0 days to date, 1 date to days, +/-2 arrow up/down
  QString tagedanach, bisdanach;     // after
};
// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const Wartezeitfall& f, std::ostream* os) { *os << f.name; }

class Wartezeit : public test::Testdatenbank, public ::testing::WithParamInterface<Wartezeitfall> {};

// Direction 0 computes the end from the days, and direction 1 computes the days from the end in
// place. A direction of ±2 steps the days by ±1 (richtung / 2) and then recomputes the end.
TEST_P(Wartezeit, TageUndDatumFolgenEinander) {
  Wartezeitfall f = GetParam();
  QString tage = f.tage, bis = f.bis;
  if (f.richtung == 0) {
    bis = wartezeitbis(f.datum, tage);
  } else if (f.richtung == 1) {
    wartezeitausdatum(f.datum, tage, bis);
  } else {
    tage = wartezeitverstellen(tage, f.richtung / 2);
    bis = wartezeitbis(f.datum, tage);
  }
  EXPECT_EQ(tage, f.tagedanach);
  EXPECT_EQ(bis, f.bisdanach);
}

// Worked cases: 01.03.2024 + 999 days is 25.11.2026, and an arrow up at 999 keeps 999. An end
// before the treatment date gives 0 days and clears the end. Without a valid treatment date,
// direction 1 changes nothing, while direction 0 counts 10 days to 25.06.2024 from the start day
// in effect under the fixture.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Wartezeit,
    ::testing::Values(
        Wartezeitfall{"TageGebenDatum", "01.03.2024", "28", "", 0, "28", "29.03.2024"},
        Wartezeitfall{"NeuesBehandlungsdatumVerschiebtDasEnde", "05.03.2024", "28", "29.03.2024", 0, "28",
                      "02.04.2024"},
        Wartezeitfall{"NullTageLeerenDasDatum", "01.03.2024", "0", "29.03.2024", 0, "0", ""},
        Wartezeitfall{"OhneBehandlungsdatumZaehltDerStarttag", "", "10", "", 0, "10", "25.06.2024"},
        Wartezeitfall{"DatumGibtTage", "01.03.2024", "0", "11.03.2024", 1, "10", "11.03.2024"},
        Wartezeitfall{"DatumDavorGibtNullUndLeert", "01.03.2024", "5", "28.02.2024", 1, "0", ""},
        Wartezeitfall{"OhneGueltigesBehandlungsdatumBleibtAlles", "", "5", "28.02.2024", 1, "5", "28.02.2024"},
        Wartezeitfall{"PfeilRunterBleibtBeiNull", "01.03.2024", "0", "", -2, "0", ""},
        Wartezeitfall{"PfeilHochBleibtBei999", "01.03.2024", "999", "", +2, "999", "25.11.2026"},
        Wartezeitfall{"PfeilHochRechnetDasDatumNeu", "01.03.2024", "28", "", +2, "29", "30.03.2024"}),
    [](const ::testing::TestParamInfo<Wartezeitfall>& i) { return std::string(i.param.name); });

// The three withdrawal boxes when box 0 (treatment date), 1 (days) or 2 (withdrawal date) was left.
struct Wartezeitregelfall {
  const char* name;
  Wartezeitfelder vorher;
  int box;
  // Which boxes the farmer typed, in the order treatment date, days, end.
  Wartezeitgetippt getippt;
  Wartezeitfelder nachher;
};
// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const Wartezeitregelfall& f, std::ostream* os) { *os << f.name; }

class Wartezeitregel : public test::Testdatenbank, public ::testing::WithParamInterface<Wartezeitregelfall> {};

// All three boxes are compared as one list, so a changed treatment date fails just like wrong days
// or a wrong end.
TEST_P(Wartezeitregel, SchreibtNieDasBehandlungsdatumUndNimmtKeineFrist) {
  const Wartezeitregelfall f = GetParam();
  Wartezeitfelder w = f.vorher;
  wartezeitabgleichen(w, f.box, f.getippt);
  EXPECT_EQ(QStringList({w.datum, w.tage, w.bis}), QStringList({f.nachher.datum, f.nachher.tage, f.nachher.bis}));
}

// Worked cases: from 27.02.2026 to a typed end of 05.04.2026 is 2 + 35 = 37 days, because February
// 2026 has 28 days. From 01.03.2026 to 31.12.2027 is 365 + 305 = 670 days. A date of 10.04.2026,
// which lies past the typed end, keeps the 35 days and moves the end to 15.05.2026.
INSTANTIATE_TEST_SUITE_P(
    Faelle, Wartezeitregel,
    ::testing::Values(
        // Nothing typed: the rules as they stand.
        Wartezeitregelfall{"DatumVerschiebtDasEnde", {"05.03.2024", "28", "29.03.2024"}, 0, {}, {"05.03.2024", "28", "02.04.2024"}},
        Wartezeitregelfall{"TageGebenDasEnde", {"01.03.2024", "10", ""}, 1, {}, {"01.03.2024", "10", "11.03.2024"}},
        Wartezeitregelfall{"EndeGibtDieTage", {"01.03.2024", "0", "11.03.2024"}, 2, {}, {"01.03.2024", "10", "11.03.2024"}},
        // A typed end stays when the treatment date moves: the days follow the dates.
        Wartezeitregelfall{"GetipptesEndeBleibtDieTageFolgen", {"27.02.2026", "35", "05.04.2026"}, 0,
                           {true, false, true}, {"27.02.2026", "37", "05.04.2026"}},
        // No rule writes the treatment date: days and end are two ways of one period, the box left
        // last decides.
        Wartezeitregelfall{"TageNachGetipptemEndeGebenDasEnde", {"01.03.2026", "30", "05.04.2026"}, 1,
                           {false, true, true}, {"01.03.2026", "30", "31.03.2026"}},
        Wartezeitregelfall{"EndeNachGetipptenTagenGibtDieTage", {"01.03.2026", "30", "05.04.2026"}, 2,
                           {false, true, true}, {"01.03.2026", "35", "05.04.2026"}},
        Wartezeitregelfall{"FernesEndeNachGetipptenTagen", {"01.03.2026", "10", "31.12.2027"}, 2, {false, true, true},
                           {"01.03.2026", "670", "31.12.2027"}},
        Wartezeitregelfall{"PfeilAnDenTagenNachGetipptemEnde", {"01.03.2026", "36", "05.04.2026"}, 1,
                           {false, true, true}, {"01.03.2026", "36", "06.04.2026"}},
        Wartezeitregelfall{"AuchDasGetippteDatumBleibt", {"15.12.2026", "30", "05.01.2027"}, 1, {true, true, true},
                           {"15.12.2026", "30", "14.01.2027"}},
        // An end on or before the treatment date takes no period away: the end follows the days.
        Wartezeitregelfall{"EndeVorDemDatumLaesstDieGetipptenTage", {"01.03.2026", "30", "05.01.2026"}, 2,
                           {false, true, true}, {"01.03.2026", "30", "31.03.2026"}},
        Wartezeitregelfall{"EndeAmDatumLaesstDieTageDesMedikaments", {"01.03.2026", "28", "01.03.2026"}, 2, {},
                           {"01.03.2026", "28", "29.03.2026"}},
        Wartezeitregelfall{"DatumHinterDemGetipptenEndeLaesstDieTage", {"10.04.2026", "35", "05.04.2026"}, 0,
                           {true, false, true}, {"10.04.2026", "35", "15.05.2026"}},
        Wartezeitregelfall{"EndeVorDemDatumOhneTageLeertSich", {"01.03.2026", "0", "28.02.2026"}, 2, {false, false, true},
                           {"01.03.2026", "0", ""}},
        // All three typed: the rules as they stand.
        Wartezeitregelfall{"AlleGetipptDatumVerschiebtDasEnde", {"05.03.2024", "28", "29.03.2024"}, 0,
                           {true, true, true}, {"05.03.2024", "28", "02.04.2024"}},
        Wartezeitregelfall{"AlleGetipptEndeGibtDieTage", {"01.03.2024", "30", "11.03.2024"}, 2, {true, true, true},
                           {"01.03.2024", "10", "11.03.2024"}},
        // Null days are no period and an empty end no date: the rule fills them as it stands.
        Wartezeitregelfall{"NullTageLeerenAuchEinGetipptesEnde", {"15.06.2024", "0", "25.06.2024"}, 1,
                           {false, true, true}, {"15.06.2024", "0", ""}},
        Wartezeitregelfall{"GeleertesEndeFolgtDenTagen", {"15.06.2024", "10", ""}, 0, {true, false, true},
                           {"15.06.2024", "10", "25.06.2024"}},
        // Typed days of 0 are no period to keep: a typed end stays and the days follow it.
        Wartezeitregelfall{"GetippteNullTageLassenDasGetippteEnde", {"27.02.2026", "0", "05.04.2026"}, 0,
                           {true, true, true}, {"27.02.2026", "37", "05.04.2026"}},
        // An end typed empty over typed days leaves the treatment date where it is.
        Wartezeitregelfall{"GeleertesEndeLaesstDasDatum", {"15.06.2024", "30", ""}, 2, {false, true, true},
                           {"15.06.2024", "30", ""}}),
    [](const ::testing::TestParamInfo<Wartezeitregelfall>& i) { return std::string(i.param.name); });

// Findings come in a fixed order: date, then type, then amount. A type made only of spaces counts
// as missing. A type without a medicine and with amount 0 raises no finding.
TEST(Behandlungspruefung, BefundeInIhrerReihenfolge) {
  Behandlungseingabe e;
  EXPECT_EQ(behandlungbefunde(e), (QStringList{"...das Datum muß eingegeben werden!",
                                               "...die Behandlungsart eingetragen werden muß!"}));
  e.datum = "01.03.2024";
  e.art = "Kastration";  // without medicine and with amount 0: fine
  EXPECT_TRUE(behandlungbefunde(e).isEmpty());
  e.art = "   ";
  e.medikament = "Eisen";
  EXPECT_EQ(behandlungbefunde(e),
            (QStringList{"...die Behandlungsart eingetragen werden muß!",
                         "...wenn ein Medikament eingetragen ist, muß auch die Menge eingetragen werden."}));
}

// One row is written per animal, in the order given, so satzids[1] belongs to b. The apostrophe in
// the medicine name is stored as a backtick. The amount "2,00" and the cost "1,50" are read with a
// decimal comma. The remark is added once to the remark master data.
TEST_F(Behandlungslogik, DieBehandlungWieEingetragen) {
  const qint64 a = tier("412"), b = tier("413");
  Behandlungseingabe e;
  e.datum = "01.03.2024";
  e.art = "Impfung";
  e.medikament = "Parvo'Ruvax";
  e.menge = "2,00";
  e.einheit = "dl";
  e.verabreichungsart = "i.m.";
  e.wartezeittage = "28";
  e.wartezeitdatum = "29.03.2024";
  e.tierarzt = "Dr. Huber";
  e.belegnummer = "R-2024-17";
  e.kosten = "1,50";
  e.kommentar = "Bestand";
  e.bemerkung = "nachimpfen";
  const Buchungsergebnis r = bewegungbuchen(db(), behandlungbuchung(e, {a, b}));
  ASSERT_EQ(r.satzids.size(), 2);
  Abfrage x = db().abfrage("select * from Behandlung where ID = ?", {r.satzids[1]});
  ASSERT_TRUE(x.naechste());
  EXPECT_EQ(x.text("Datum"), "01.03.2024");
  EXPECT_EQ(x.text("Medikament"), "Parvo`Ruvax");
  EXPECT_DOUBLE_EQ(x.dezimal("Menge"), 2.0);
  EXPECT_EQ(x.text("Einheit"), "dl");
  EXPECT_EQ(x.zahl("Wartezeit_Tage"), 28);
  EXPECT_EQ(x.text("Wartezeit_Datum"), "29.03.2024");
  EXPECT_EQ(x.text("Tierarzt"), "Dr. Huber");
  EXPECT_EQ(x.text("Beleg_Nr"), "R-2024-17");
  EXPECT_DOUBLE_EQ(x.dezimal("Kosten"), 1.5);
  EXPECT_EQ(x.zahl("Kennung"), b);
  EXPECT_EQ(anzahl("select count(*) from Stammdaten_Bemerkung where Inhalt = 'nachimpfen'"), 1);

  // Rebooking with the row id updates that row, so the count stays 2. With 0 days and an empty
  // end, the end date is stored as NULL.
  e.wartezeittage = "0";
  e.wartezeitdatum = "";
  bewegungbuchen(db(), behandlungbuchung(e, {a}, r.satzids[0]));
  EXPECT_FALSE(db().wert("select Wartezeit_Datum from Behandlung where ID = ?", {r.satzids[0]}).isValid());
  EXPECT_EQ(anzahl("select count(*) from Behandlung"), 2);
}

// The question is scripted with its answer. A "no" returns false and writes nothing; a "yes"
// returns true and inserts the medicine from the entry's values. The literal question text here is
// the same text that medikamentfrage builds for the second block.
TEST_F(Behandlungslogik, UnbekanntesMedikamentWirdAngebotenUndAufgenommen) {
  Behandlungseingabe e;
  e.datum = "01.03.2024";
  e.art = "Impfung";
  e.medikament = "Ferrodex";
  e.menge = "2,00";
  e.einheit = "ml";
  e.verabreichungsart = "s.c.";
  e.wartezeittage = "14";
  e.kosten = "3,20";
  {
    Skriptdialoge s;
    s.frage(
        "Das Medikament Ferrodex ist noch nicht in der Medikamentenliste eingetragen. Soll dieses auch in die "
        "Medikamentenliste aufgenommen werden?",
        false);
    EXPECT_FALSE(medikamentanbieten(db(), e));
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(anzahl("select count(*) from Medikamente"), 0);
  }
  {
    Skriptdialoge s;
    s.frage(medikamentfrage("Ferrodex"), true);
    EXPECT_TRUE(medikamentanbieten(db(), e));
    EXPECT_EQ(s.bericht(), "");
  }
  // The new medicine row copies the entry's values: the unit, the days, the amount 2,00, the cost
  // "3,20" as 3.2, and the treatment and administration types.
  Abfrage m = db().abfrage("select * from Medikamente");
  ASSERT_TRUE(m.naechste());
  EXPECT_EQ(m.text("Medikament"), "Ferrodex");
  EXPECT_EQ(m.text("Einheit"), "ml");
  EXPECT_EQ(m.zahl("Wartezeit_Tage"), 14);
  EXPECT_DOUBLE_EQ(m.dezimal("Menge"), 2.0);
  EXPECT_DOUBLE_EQ(m.dezimal("Kosten_je_Gabe"), 3.2);
  EXPECT_EQ(m.text("Behandlungsart"), "Impfung");
  EXPECT_EQ(m.text("Verabreichungsart"), "s.c.");
  {
    // Known now, in any spelling of case and umlauts: no second question.
    Skriptdialoge s;
    e.medikament = "FERRODEX";
    EXPECT_FALSE(medikamentanbieten(db(), e));
    medikament("Ätherspray", 1.0, "ml", 1.0, 0);
    e.medikament = "ätherspray";
    EXPECT_FALSE(medikamentanbieten(db(), e));
    e.medikament = "";
    // An empty medicine name asks no question and returns false.
    EXPECT_FALSE(medikamentanbieten(db(), e));
    EXPECT_EQ(s.bericht(), "");
  }
}

}  // namespace
