// The checks and writes of the master-data entry windows, without any window: uniqueness
// (case and umlauts), the range and pairing rules, the stored codes and the saved fields.
#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/geld.h"
#include "core/globals.h"
#include "masterdata/arbeitsplanoptionen.h"
#include "masterdata/bestandsoptionen.h"
#include "masterdata/medikamente.h"
#include "masterdata/stammrahmen.h"
#include "masterdata/termine.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

using test::Testdatenbank;

// ------------------------------------------------------------------ frame helpers

TEST(Stammrahmen, ReasonsBoxTextHasLeadSentenceEmptyLineAndOneLinePerReason) {
  // The reasons text is the fixed lead sentence, then an empty line (two CRLFs), then each reason
  // on its own line ending in CRLF, so the text ends in one CRLF after the last reason.
  EXPECT_EQ(eingabefehlertext({"...a.", "...b."}),
            "Die Eingabe kann nicht übernommen werden, weil...\r\n\r\n...a.\r\n...b.\r\n");
}

TEST(Stammrahmen, TicksReadOnlyOnesAndMissingCharactersStayUnticked) {
  // An empty string reads as seven unticked flags, so a missing character counts as unticked.
  EXPECT_EQ(haekchenlesen("", 7), QVector<bool>(7, false));
  // Only the character '1' ticks: "1x01" ticks positions 0 and 3, while 'x', '0' and positions 4
  // to 6 beyond the text stay false.
  EXPECT_EQ(haekchenlesen("1x01", 7), (QVector<bool>{true, false, false, true, false, false, false}));
  // Characters beyond the requested count are ignored: twelve ones read into three flags give
  // three true flags.
  EXPECT_EQ(haekchenlesen("111111111111", 3), QVector<bool>(3, true));
  // Reading "10" into seven flags and writing them back gives "1000000", one character per flag,
  // padded with zeros.
  EXPECT_EQ(haekchenschreiben(haekchenlesen("10", 7)), "1000000");
  QVector<bool> keine(9, false);
  haekchenergaenzen(keine);
  EXPECT_EQ(keine, QVector<bool>(9, true));
  QVector<bool> eine{false, true, false};
  haekchenergaenzen(eine);
  EXPECT_EQ(eine, (QVector<bool>{false, true, false}));
}

TEST(Stammrahmen, CountsAndAmountsAsTyped) {
  // Empty and non-numeric text both count as 0 rather than failing.
  EXPECT_EQ(zahlganz(""), 0);
  EXPECT_EQ(zahlganz("abc"), 0);
  EXPECT_EQ(zahlganz("12"), 12);
  // A leading blank and a trailing non-digit are skipped, so " 7*" reads 7; "1,9" stops at the
  // comma and gives 1.
  EXPECT_EQ(zahlganz(" 7*"), 7);
  EXPECT_EQ(zahlganz("1,9"), 1);
  // A count too large for int is held at 2147483647 instead of wrapping.
  EXPECT_EQ(zahlganz("99999999999"), 2147483647);
  // geldwert reads the German decimal comma into a double; 1234567,89 has more significant digits
  // than a float keeps.
  EXPECT_DOUBLE_EQ(geldwert("1234567,89"), 1234567.89);  // no single-precision loss
  EXPECT_DOUBLE_EQ(geldwert("0,05"), 0.05);
  EXPECT_DOUBLE_EQ(geldwert("-2,5"), -2.5);
  // Text after the number is ignored and empty text is 0, so a typed unit never causes a refusal
  // here.
  EXPECT_DOUBLE_EQ(geldwert("12 Euro"), 12.0);
  EXPECT_DOUBLE_EQ(geldwert(""), 0.0);
  // einfachwert brings 1.1f to 1.1 within double precision, which a plain widening of the float
  // would not do.
  EXPECT_DOUBLE_EQ(einfachwert(1.1f), 1.1);
}

TEST_F(Testdatenbank, SavingAChangedRowThatIsGoneIsReportedNotTakenAsSaved) {
  // Updating row 999, which is not there, and deleting from a table that is not there both throw
  // DatenbankFehler instead of returning as if done.
  EXPECT_THROW(datensatzspeichern("Termine", 999, {{"Terminart", "x"}}), DatenbankFehler);
  EXPECT_THROW(datensatzloeschen("GibtEsNicht", 1), DatenbankFehler);
}

// ------------------------------------------------------------------ medicines

Medikamenteingabe medikament(const QString& name, const QString& menge = "1,00") {
  // Builds an entry that passes every check, with zero waiting days and zero cost, so each test
  // varies only the fields it looks at.
  Medikamenteingabe e;
  e.medikament = name;
  e.menge = menge;
  e.wartezeit = "0";
  e.kosten = "0,00";
  return e;
}

TEST_F(Testdatenbank, MedicineNamesAreUniqueIgnoringCaseAndUmlauts) {
  // The second argument 0 saves a new row; the returned ID later serves as the row's own ID in the
  // uniqueness check.
  const qint64 oel = medikamentspeichern(medikament("Ölmittel"), 0);
  const qint64 anderes = medikamentspeichern(medikament("Penicillin"), 0);
  const QStringList existiert{"...das Medikament bereits existiert."};
  // The comparison ignores case, surrounding blanks and the case of umlauts: "ÖLMITTEL" and "
  // ölmittel " both clash with "Ölmittel", "Ölmittel 2" does not.
  EXPECT_EQ(medikamentpruefen(medikament("ÖLMITTEL"), 0), existiert);
  EXPECT_EQ(medikamentpruefen(medikament("  ölmittel "), 0), existiert);
  EXPECT_EQ(medikamentpruefen(medikament("Ölmittel 2"), 0), QStringList());
  // Changing a row and keeping its own name (in another case) is fine; taking another's is not.
  EXPECT_EQ(medikamentpruefen(medikament("ÖLMITTEL"), oel), QStringList());
  // Passing oel's ID leaves only that row out of the comparison, so Penicillin, which belongs to
  // the other row, is still refused; with anderes as the own row it passes.
  EXPECT_EQ(medikamentpruefen(medikament("penicillin"), oel), existiert);
  EXPECT_EQ(medikamentpruefen(medikament("penicillin"), anderes), QStringList());
}

TEST_F(Testdatenbank, MedicineApostropheIsStoredAndComparedAsBackquote) {
  // An apostrophe is stored as a backquote, and the check applies the same change, so both "dr'
  // wund" and "Dr` Wund" find the stored name.
  const qint64 id = medikamentspeichern(medikament("Dr' Wund"), 0);
  EXPECT_EQ(db().wert("select Medikament from Medikamente where ID = ?", {id}).toString(), "Dr` Wund");
  EXPECT_EQ(medikamentpruefen(medikament("dr' wund"), 0), QStringList{"...das Medikament bereits existiert."});
  EXPECT_EQ(medikamentpruefen(medikament("Dr` Wund"), 0), QStringList{"...das Medikament bereits existiert."});
}

TEST_F(Testdatenbank, MedicineNeedsNameAndAnAmountOtherThanZero) {
  // A blank name and an empty amount give both reasons, name first.
  EXPECT_EQ(medikamentpruefen(medikament("   ", ""), 0),
            (QStringList{"...das Medikament eingegeben werden muß.",
                         "...die Menge je Verabreichung eingegen werden muß."}));
  // Empty text, zero in either form, non-numeric text and ",0" all count as no amount.
  for (const QString menge : {"", "0", "0,00", "abc", ",0"})
    EXPECT_EQ(medikamentpruefen(medikament("A", menge), 0),
              QStringList{"...die Menge je Verabreichung eingegen werden muß."})
        << menge.toStdString();
  // Only zero is refused: a negative amount and the smallest cent amount both pass.
  EXPECT_EQ(medikamentpruefen(medikament("A", "-1,50"), 0), QStringList());
  EXPECT_EQ(medikamentpruefen(medikament("A", "0,01"), 0), QStringList());
}

TEST_F(Testdatenbank, MedicineFieldsAreWrittenAsTheEntryWindowHoldsThem) {
  Medikamenteingabe e = medikament(" Amoxi ", "2,50");
  e.einheit = "ml";
  e.wartezeit = "14";
  e.kosten = "1234567,89";
  e.behandlungsart = " Spritze";
  e.verabreichungsart = "i.m. 'tief'";
  const qint64 id = medikamentspeichern(e, 0);
  Abfrage a = db().abfrage("select * from Medikamente where ID = ?", {id});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Medikament"), "Amoxi");
  EXPECT_DOUBLE_EQ(a.dezimal("Menge"), 2.5);
  EXPECT_EQ(a.text("Einheit"), "ml");
  EXPECT_EQ(a.zahl("Wartezeit_Tage"), 14);
  EXPECT_DOUBLE_EQ(a.dezimal("Kosten_je_Gabe"), 1234567.89);
  EXPECT_EQ(a.text("Behandlungsart"), "Spritze");
  EXPECT_EQ(a.text("Verabreichungsart"), "i.m. `tief`");

  e.einheit.clear();  // the empty entry writes an empty text
  e.menge = "1,1";
  // Passing the row's own ID updates it in place and returns that ID, so the table still holds one
  // row.
  EXPECT_EQ(medikamentspeichern(e, id), id);
  EXPECT_EQ(db().wert("select count(*) from Medikamente").toInt(), 1);
  EXPECT_EQ(db().wert("select Einheit from Medikamente").toString(), "");
  EXPECT_DOUBLE_EQ(db().wert("select Menge from Medikamente").toDouble(), 1.1);
}

TEST_F(Testdatenbank, MedicinePickListsOfferEveryStoredValueOnce) {
  // Three rows with two of them sharing "Spritze", to show that duplicates collapse in the pick
  // lists.
  for (const auto& [art, weg] : {std::pair{"Spritze", "i.m."}, {"Spritze", "s.c."}, {"Tablette", "oral"}}) {
    Medikamenteingabe e = medikament(QString("M%1%2").arg(art, weg));
    e.behandlungsart = art;
    e.verabreichungsart = weg;
    medikamentspeichern(e, 0);
  }
  // Each distinct stored value comes once; the test sorts because it does not rely on the order
  // returned.
  QStringList arten = medikamentauswahl("Behandlungsart");
  arten.sort();
  EXPECT_EQ(arten, (QStringList{"Spritze", "Tablette"}));
  EXPECT_EQ(medikamentauswahl("Verabreichungsart").size(), 3);
  // A column name that is not one of the table's columns throws DatenbankFehler.
  EXPECT_THROW(medikamentauswahl("Medikament; drop table Sauen"), DatenbankFehler);
  // The unit list starts with the empty entry; in the scenario test one Key_Down in the unit box
  // gives "kg", the next entry.
  EXPECT_EQ(medikamenteinheiten(), (QStringList{"", "kg", "g", "mg", "l", "dl", "ml", "St"}));
}

// ------------------------------------------------------------------ stock groups

struct Code {
  // An entry as chosen in the box and the code the table stores for it.
  QString eintrag, gespeichert;
};
// Prints the pair, so a failing instance shows which mapping broke.
void PrintTo(const Code& c, std::ostream* os) { *os << c.eintrag.toStdString() << " -> " << c.gespeichert.toStdString(); }

class Bestandcodes : public ::testing::TestWithParam<Code> {};

TEST_P(Bestandcodes, ChosenEntryIsStoredAsItsFirstLetterAndShownAgainFromIt) {
  const Code c = GetParam();
  EXPECT_EQ(bestandcode(c.eintrag), c.gespeichert);
  // The round trip goes through whichever list holds the entry, sexes or occupied: the index found
  // from the stored letter must give back the same entry.
  if (bestandgeschlechter().contains(c.eintrag))
    EXPECT_EQ(bestandgeschlechter().value(bestandgeschlechtindex(c.gespeichert)), c.eintrag);
  else
    EXPECT_EQ(bestandbelegt().value(bestandbelegtindex(c.gespeichert)), c.eintrag);
}

// Each instance is named by its stored code, so the names stay plain ASCII.
INSTANTIATE_TEST_SUITE_P(Alle, Bestandcodes,
                         ::testing::Values(Code{"Weiblich", "W"}, Code{"Männlich", "M"}, Code{"Egal", "E"},
                                           Code{"Ja", "J"}, Code{"Nein", "N"}),
                         [](const auto& info) { return info.param.gespeichert.toStdString(); });

TEST(Bestandsoptionen, StoredCellsThatMatchNoEntryLeaveTheBoxWithoutChoice) {
  EXPECT_EQ(bestandgeschlechtindex("w"), -1);  // exact, case-sensitive
  EXPECT_EQ(bestandgeschlechtindex(""), -1);
  // The time-unit lookup is exact as well: "Jahre" is index 3, "jahre" matches nothing.
  EXPECT_EQ(bestandzeitindex("jahre"), -1);
  EXPECT_EQ(bestandzeitindex("Jahre"), 3);
  // "Ferkel" is index 4; "Sauen" is not one of the entries.
  EXPECT_EQ(bestandtierartindex("Ferkel"), 4);
  EXPECT_EQ(bestandtierartindex("Sauen"), -1);
  EXPECT_EQ(bestandbelegtindex("j"), 0);  // anything but "J" shows "Nein"
  EXPECT_EQ(bestandbelegtindex("X"), 0);
}

Bestandeingabe bestand(const QString& name, const QString& von = "0", const QString& bis = "1") {
  // Passing defaults: ages 0 to 1 in days, female, zero value, not occupied, all kinds.
  return {name, von, bis, "Tage", "Weiblich", "0,00", "0", "Nein", "Alle"};
}

TEST_F(Testdatenbank, StockGroupChecksInOrder) {
  // Equal ages pass; only a 'von' above 'bis' is refused.
  EXPECT_EQ(bestandpruefen(bestand("Jungsauen", "5", "5"), 0), QStringList());
  EXPECT_EQ(bestandpruefen(bestand("Jungsauen", "6", "5"), 0),
            QStringList{"...das 'Alter von' nicht höher sein darf als das 'Alter bis'."});
  // A default group named in another case (and the umlaut rule of the shared check).
  EXPECT_EQ(bestandpruefen(bestand("BELEGTE SAUEN"), 0), QStringList{"...die Tiergruppe bereits existiert."});
  // "Belegte Sauen" is a row already in the test database; giving its own ID lets the same name
  // pass.
  const qint64 belegte = db().wert("select ID from Bestandsoptionen where Tiergruppe = 'Belegte Sauen'").toLongLong();
  EXPECT_EQ(bestandpruefen(bestand("Belegte Sauen"), belegte), QStringList());
  // The reasons come in a fixed order (name, ages, time unit, sex, kind); "abc" as the value adds
  // no reason.
  Bestandeingabe leer{" ", "9", "2", "", "", "abc", "", "", ""};
  EXPECT_EQ(bestandpruefen(leer, 0),
            (QStringList{"...die Tiergruppe eingegeben werden muß.",
                         "...das 'Alter von' nicht höher sein darf als das 'Alter bis'.",
                         "...die Zeiteinheit fehlt.", "...das Geschlecht fehlt.", "...die Tierart fehlt."}));
  // On leaving the 'bis' box, empty text or 0 becomes 1 and any other value stays.
  EXPECT_EQ(alterbisverlassen(""), "1");
  EXPECT_EQ(alterbisverlassen("0"), "1");
  EXPECT_EQ(alterbisverlassen("7"), "7");
}

TEST_F(Testdatenbank, StockGroupIsStoredWithItsCodes) {
  Bestandeingabe e{"Eber' alt", "2", "8", "Jahre", "Männlich", "310,5", "3", "Ja", "Eber"};
  const qint64 id = bestandspeichern(e, 0);
  Abfrage a = db().abfrage("select * from Bestandsoptionen where ID = ?", {id});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Tiergruppe"), "Eber` alt");
  EXPECT_EQ(a.zahl("Alter_von"), 2);
  EXPECT_EQ(a.zahl("Alter_bis"), 8);
  EXPECT_EQ(a.text("Zeit"), "Jahre");
  EXPECT_EQ(a.text("Geschlecht"), "M");
  EXPECT_DOUBLE_EQ(a.dezimal("Wert"), 310.5);
  EXPECT_EQ(a.zahl("Mindestferkelung"), 3);
  EXPECT_EQ(a.text("Belegt"), "J");
  EXPECT_EQ(a.text("Tierart"), "Eber");
  // Switching to Egal and Nein updates the same row to the codes E and N, read together as "EN".
  e.geschlecht = "Egal";
  e.belegt = "Nein";
  bestandspeichern(e, id);
  EXPECT_EQ(db().wert("select Geschlecht || Belegt from Bestandsoptionen where ID = ?", {id}).toString(), "EN");
}

// ------------------------------------------------------------------ work-plan definitions

Arbeitsplaneingabe arbeitsplan(const QString& name, const QString& bezug = "Letzte Belegung") {
  // A passing work plan: one day from and to, a reference date, and none of the date pairs chosen.
  Arbeitsplaneingabe e;
  e.arbeitsart = name;
  e.tagevon = "1";
  e.tagebis = "1";
  e.bezugstermin = bezug;
  return e;
}

TEST_F(Testdatenbank, WorkPlanNameAndReferenceDateOnlyIsSavedWithOneDayAndNoPairs) {
  const Arbeitsplaneingabe e = arbeitsplan("Impfen");
  ASSERT_EQ(arbeitsplanpruefen(e, 0), QStringList());
  const qint64 id = arbeitsplanspeichern(e, 0);
  Abfrage a = db().abfrage("select * from Arbeitsplanoptionen where ID = ?", {id});
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.zahl("Tage_von"), 1);
  EXPECT_EQ(a.zahl("Tage_bis"), 1);
  EXPECT_EQ(a.text("Bezugstermin"), "Letzte Belegung");
  // The four unchosen pair fields read back as empty text.
  for (const char* f : {"Aktiv_gross", "Aktiv_klein", "Erledigt_gross", "Erledigt_klein"}) EXPECT_EQ(a.text(f), "");
}

TEST_F(Testdatenbank, WorkPlanNamesAreUniqueIgnoringCase) {
  const QStringList existiert{"...Der Arbeitsplan bereits existiert."};
  // A name already in the test database clashes before anything is saved, matched without case and
  // with the umlaut folded.
  EXPECT_EQ(arbeitsplanpruefen(arbeitsplan("TRÄCHTIGKEITSKONTR."), 0), existiert);
  const qint64 id = arbeitsplanspeichern(arbeitsplan("Nachkontrolle Ä"), 0);
  EXPECT_EQ(arbeitsplanpruefen(arbeitsplan("nachkontrolle ä"), 0), existiert);
  EXPECT_EQ(arbeitsplanpruefen(arbeitsplan("nachkontrolle ä"), id), QStringList());
  arbeitsplanspeichern(arbeitsplan("O'Neill"), 0);
  EXPECT_EQ(db().wert("select count(*) from Arbeitsplanoptionen where Arbeitsart = 'O`Neill'").toInt(), 1);
  EXPECT_EQ(arbeitsplanpruefen(arbeitsplan("o'neill"), 0), existiert);
}

TEST_F(Testdatenbank, WorkPlanDayRangeAndPairingRules) {
  const QString tage = "...die 'Tage von' nicht höher sein dürfen als die 'Tage bis'.";
  const QString paar =
      "...in den Erledigungs-Gruppen (Rahmenfelder) entweder in beiden Auswahlfelder ein Termin ausgewählt "
      "werden muß oder in keinem.";
  Arbeitsplaneingabe e = arbeitsplan("X");
  e.tagevon = "10";
  e.tagebis = "10";
  // Equal day counts pass; raising 'von' to 11 brings the day reason.
  EXPECT_EQ(arbeitsplanpruefen(e, 0), QStringList());
  e.tagevon = "11";
  EXPECT_EQ(arbeitsplanpruefen(e, 0), QStringList{tage});
  e = arbeitsplan("X");
  // One half of a pair chosen alone gives the pairing reason.
  e.aktivgross = "Geburtsdatum";
  EXPECT_EQ(arbeitsplanpruefen(e, 0), QStringList{paar});
  e.erledigtklein = "Zugangsdatum";  // both pairs half filled: the line comes once
  EXPECT_EQ(arbeitsplanpruefen(e, 0), QStringList{paar});
  // Once both pairs are complete, the check passes.
  e.aktivklein = "Zugangsdatum";
  e.erledigtgross = "Letzte Ferkelung";
  EXPECT_EQ(arbeitsplanpruefen(e, 0), QStringList());
  // The reasons keep a fixed order: name, days, reference date, pairs.
  Arbeitsplaneingabe alles{" ", "5", "3", "", "", "Geburtsdatum", "", ""};
  EXPECT_EQ(arbeitsplanpruefen(alles, 0),
            (QStringList{"...der Arbeitsplan eingegeben werden muß.", tage,
                         "...der Bezugstermin eingegeben werden muß.", paar}));
  // Leaving a day box turns empty text or 0 into 1, as alterbisverlassen does for ages.
  EXPECT_EQ(tageverlassen(""), "1");
  EXPECT_EQ(tageverlassen("0"), "1");
  EXPECT_EQ(tageverlassen("999"), "999");
}

TEST(Arbeitsplanoptionen, ACellMatchingNoDateNameSelectsTheEmptyEntry) {
  // Seven names, with index 0 taken by unknown and empty text, so a cell matching no name selects
  // that entry.
  EXPECT_EQ(arbeitsplandatumsnamen().size(), 7);
  // Only an exact, case-sensitive match selects a name; unlike the stock-group lookups, no match
  // gives 0, not -1.
  EXPECT_EQ(arbeitsplandatumsindex("Letzte Absetzung"), 5);
  EXPECT_EQ(arbeitsplandatumsindex("L_Absetzung"), 0);
  EXPECT_EQ(arbeitsplandatumsindex("letzte absetzung"), 0);  // the report compares exactly
  EXPECT_EQ(arbeitsplandatumsindex(""), 0);
}

// ------------------------------------------------------------------ appointments

TEST_F(Testdatenbank, AppointmentChecks) {
  // An empty kind and an empty date give two reasons; "Einmalig" as repetition adds none.
  EXPECT_EQ(terminpruefen({"", "", "Einmalig"}, 0),
            (QStringList{"...der Termin eingegeben werden muß.", "...das Datum korrekt eingegeben werden muß."}));
  // 31.02.2024 is not a real date and is refused like an empty one.
  EXPECT_EQ(terminpruefen({"Tierarzt", "31.02.2024", "Einmalig"}, 0),
            QStringList{"...das Datum korrekt eingegeben werden muß."});
  // The kind is stored with a backquote for the apostrophe, the date as typed.
  const qint64 id = terminspeichern({"Tierarzt' Müller", "01.03.2024", "Monatlich"}, 0);
  EXPECT_EQ(db().wert("select Terminart from Termine where ID = ?", {id}).toString(), "Tierarzt` Müller");
  EXPECT_EQ(db().wert("select Datum from Termine where ID = ?", {id}).toString(), "01.03.2024");
  const QStringList existiert{"...der Termin bereits existiert."};
  // A clash needs the same kind, ignoring case, with the same date and repetition; changing the
  // repetition or the date makes the entry distinct.
  EXPECT_EQ(terminpruefen({"TIERARZT' MÜLLER", "01.03.2024", "Monatlich"}, 0), existiert);
  EXPECT_EQ(terminpruefen({"Tierarzt' Müller", "01.03.2024", "Monatlich"}, id), QStringList());
  EXPECT_EQ(terminpruefen({"Tierarzt' Müller", "01.03.2024", "Jährlich"}, 0), QStringList());
  EXPECT_EQ(terminpruefen({"Tierarzt' Müller", "02.03.2024", "Monatlich"}, 0), QStringList());
  EXPECT_EQ(terminwiederholungen().size(), 7);
  // "Vierteljährlich" is index 3; "Täglich" is not in the list and gives 0.
  EXPECT_EQ(terminwiederholungsindex("Vierteljährlich"), 3);
  EXPECT_EQ(terminwiederholungsindex("Täglich"), 0);
}

}  // namespace
}  // namespace ebrix
