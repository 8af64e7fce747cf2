// Entering and changing an animal without a window: next number, defaults file, the input check
// with its exact messages, and what the save writes (including renumbering and its atomicity).
#include <gtest/gtest.h>

#include <QFile>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {
namespace {

// The fixture adds nothing to test::Testdatenbank; the tests below use its db() and tier()
// helpers, and gtest builds a fresh fixture object for every test.
class Tiereingabe : public test::Testdatenbank {};

// Expected dialog texts are built with the program's own line break, so a message matches only if
// the code joins its lines the same way.
const QString zb = zeilenumbruch;

// Reads one column of one Sauen row as text. The column name goes into the SQL in double quotes,
// so names with umlauts such as Tätowierung work, and the id is bound as a parameter. A NULL comes
// back as an empty string, which is why istnull exists to tell the two apart.
QString feld(Datenbank& db, const QString& f, qint64 id) {
  return db.wert(QString("select \"%1\" from Sauen where ID = ?").arg(f), {id}).toString();
}
// Lets SQLite evaluate "is null", which yields 1 or 0, so the saving tests can tell an empty
// Status from a NULL BoxDatum.
bool istnull(Datenbank& db, const QString& f, qint64 id) {
  return db.wert(QString("select \"%1\" is null from Sauen where ID = ?").arg(f), {id}).toInt() == 1;
}

// ---------- next number ----------
struct Vorschlag {
  // The previous number text handed to nummervorschlag, given as UTF-8.
  const char* bisher;
  // Whether automatic numbering is on; when it is off, every case expects no suggestion.
  bool automatisch;
  // The expected suggestion; empty means none.
  const char* erwartet;
};
// Lets gtest print a failing parameter readably, for example "'0815' an -> '816'".
void PrintTo(const Vorschlag& v, std::ostream* os) {
  *os << "'" << v.bisher << "' " << (v.automatisch ? "an" : "aus") << " -> '" << v.erwartet << "'";
}
class Nummervorschlag : public ::testing::TestWithParam<Vorschlag> {};
// Only a number made solely of digits gets a successor. "0815" loses its leading zero and becomes
// 816, while "A12", "12 " with a trailing space and "-3" with a sign give nothing. Fifteen nines
// would need 16 digits, one more than the 15 characters a stored number keeps (see
// UeberlangeTexteErreichenDieDatenbankNie), and that case also expects nothing.
TEST_P(Nummervorschlag, zaehltNurReineZiffern) {
  EXPECT_EQ(nummervorschlag(QString::fromUtf8(GetParam().bisher), GetParam().automatisch),
            QString::fromUtf8(GetParam().erwartet));
}
// The name generator numbers the cases f0, f1 and so on, since the parameters themselves contain
// quotes and spaces.
INSTANTIATE_TEST_SUITE_P(Faelle, Nummervorschlag,
                         ::testing::Values(Vorschlag{"", true, "1"}, Vorschlag{"0815", true, "816"},
                                           Vorschlag{"A12", true, ""}, Vorschlag{"12 ", true, ""},
                                           Vorschlag{"-3", true, ""}, Vorschlag{"99", true, "100"},
                                           Vorschlag{"12", false, ""}, Vorschlag{"", false, ""},
                                           Vorschlag{"999999999999999", true, ""}),
                         [](const auto& info) { return "f" + std::to_string(info.index); });

// Each kind shows its own optional parts of the mask: a sow shows the nurse box and the
// information, a boar only the insemination kind, and fattening pigs and piglets none of the
// three.
TEST(Tiersicht, ZeigtJeArtIhreTeile) {
  EXPECT_TRUE(tiersicht("Sau").amme);
  EXPECT_TRUE(tiersicht("Sau").informationen);
  EXPECT_FALSE(tiersicht("Sau").besamungsart);
  EXPECT_TRUE(tiersicht("Eber").besamungsart);
  EXPECT_FALSE(tiersicht("Eber").amme);
  EXPECT_FALSE(tiersicht("Eber").informationen);
  for (const char* a : {"Mast", "Ferkel"}) {
    const Tiersicht s = tiersicht(a);
    // The streamed kind names the failing case.
    EXPECT_FALSE(s.amme || s.besamungsart || s.informationen) << a;
  }
}

// ---------- defaults file ----------
TEST_F(Tiereingabe, VorgabedateiMitElfZeilenFuelltNurDieErstenElfFelder) {
  // The file has only eleven lines, read as art through abnehmer in that order; the fields after
  // them come back empty or as "0,00" instead of keeping what d held before.
  ASSERT_TRUE(textdateiSchreiben(vorgabendatei(), {"Eber", "Zuchtsau", "S1", "DE123", "T9", "DL", "K", "Kauf",
                                                    "Müller", "Schlachtung", "Schlachthof"}));
  Tierdaten d;
  d.infos = "alt";
  d.zugangsdatum = "01.01.2024";
  neuestiervorbelegen(d);
  EXPECT_EQ(d.art, "Eber");
  EXPECT_EQ(d.gruppe, "Zuchtsau");
  EXPECT_EQ(d.stallnr, "S1");
  EXPECT_EQ(d.ohrmarke, "DE123");
  EXPECT_EQ(d.taetowierung, "T9");
  EXPECT_EQ(d.rasse, "DL");
  EXPECT_EQ(d.belegungsart, "K");
  EXPECT_EQ(d.zugangsgrund, "Kauf");
  EXPECT_EQ(d.lieferant, "Müller");
  EXPECT_EQ(d.abgangsgrund, "Schlachtung");
  EXPECT_EQ(d.abnehmer, "Schlachthof");
  // infos and zugangsdatum were preset on d above; their empty results show that pre-filling
  // resets the record rather than merging into it.
  EXPECT_EQ(d.infos, "");
  EXPECT_EQ(d.zugangsdatum, "");
  EXPECT_EQ(d.abgangsdatum, "");
  // Amounts and weights without a value are written with a decimal comma and two places.
  EXPECT_EQ(d.zugangsgewicht, "0,00");
  EXPECT_EQ(d.verkaufspreis, "0,00");
}

TEST_F(Tiereingabe, VorgabedateiWerteWerdenGeprueft) {
  const QString lang(40, u'x');
  Tierdaten d;
  d.art = "Mast";
  // The eighteen values come in the file's order: art, gruppe, stallnr, ohrmarke, taetowierung,
  // rasse, belegungsart, zugangsgrund, lieferant, abgangsgrund, abnehmer, infos, then
  // zugangsdatum, zugangsgewicht, einkaufspreis, abgangsdatum, abgangsgewicht, verkaufspreis. Each
  // value is checked or cut rather than taken as it stands.
  vorgabenanwenden({"Katze", lang, "Stall-123456789", lang, lang, lang, "k", lang, lang, lang, lang, QString(150, u'y'),
                    "3.7.24", "12.5", "abc", "31.02.2024", "1234567890123", "7,5"},
                   d);
  EXPECT_EQ(d.art, "Mast");  // no such kind: unchanged
  // Texts longer than their box are cut to its width, which is 20 characters for most texts here.
  EXPECT_EQ(d.gruppe.size(), 20);
  // The stall number keeps 10 characters, so "Stall-123456789" becomes "Stall-1234".
  EXPECT_EQ(d.stallnr, "Stall-1234");
  EXPECT_EQ(d.ohrmarke.size(), 20);
  EXPECT_EQ(d.taetowierung.size(), 20);
  EXPECT_EQ(d.belegungsart, "N");  // only "K" gives "K"
  for (const QString* t : {&d.rasse, &d.zugangsgrund, &d.lieferant, &d.abgangsgrund, &d.abnehmer})
    EXPECT_EQ(t->size(), 20);
  // The 150-character information is cut to 100.
  EXPECT_EQ(d.infos.size(), 100);
  // "3.7.24" gets a two-digit day and month, and its two-digit year becomes 2024.
  EXPECT_EQ(d.zugangsdatum, "03.07.2024");
  // "12.5" with a point is read as twelve and a half and shown with a comma and two places; "abc"
  // as the purchase price gives 0,00.
  EXPECT_EQ(d.zugangsgewicht, "12,50");
  EXPECT_EQ(d.einkaufspreis, "0,00");
  EXPECT_EQ(d.abgangsdatum, "");  // no date: empty, never an invalid text
  EXPECT_EQ(d.abgangsgewicht, "0,00");  // would not fit its box
  // "7,5" is taken with its comma and padded to "7,50", whereas thirteen digits of weight gave
  // 0,00.
  EXPECT_EQ(d.verkaufspreis, "7,50");
}

TEST_F(Tiereingabe, StandardmaskeSchreibtAchtzehnZeilenUndLiestSieWieder) {
  Tierdaten d;
  d.art = "Eber";
  d.nummer = "4711";
  d.geburtsdatum = "01.01.2023";
  d.boxdatum = "02.02.2024";
  d.amme = true;
  d.gruppe = "Zuchteber";
  d.belegungsart = "K";
  d.infos = "ruhig";
  d.zugangsdatum = "03.03.2024";
  d.zugangsgewicht = "95,50";
  ASSERT_TRUE(vorgabenschreiben(vorgabendatei(), d));
  QFile f(vorgabendatei());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray inhalt = f.readAll();
  // The file ends each of its 18 lines with CR LF, so counting that pair counts the lines.
  EXPECT_EQ(inhalt.count("\r\n"), 18);
  // The first two lines are kind and group, the same order the eleven-line file above is read in.
  EXPECT_TRUE(inhalt.startsWith("Eber\r\nZuchteber\r\n"));

  Tierdaten n;  // a new animal: number, birth and box date and the check boxes are not kept
  // Reading the written file into an empty record shows which fields the defaults carry over to a
  // new animal.
  neuestiervorbelegen(n);
  EXPECT_EQ(n.art, "Eber");
  EXPECT_EQ(n.nummer, "");
  EXPECT_EQ(n.geburtsdatum, "");
  EXPECT_EQ(n.boxdatum, "");
  EXPECT_FALSE(n.amme);
  EXPECT_EQ(n.gruppe, "Zuchteber");
  EXPECT_EQ(n.belegungsart, "K");
  EXPECT_EQ(n.infos, "ruhig");
  EXPECT_EQ(n.zugangsdatum, "03.03.2024");
  EXPECT_EQ(n.zugangsgewicht, "95,50");
}

TEST_F(Tiereingabe, NeuesTierErhaeltDieNaechsteNummerNurMitEinstellung) {
  Tierdaten d;
  // Setting 57 switches the next-number suggestion on; neuestiervorbelegen treats the number
  // already in d as the previous one.
  einstellungszahl[57] = 1;
  neuestiervorbelegen(d);
  // With no number yet the suggestion is 1, as for the empty case in the parameter table.
  EXPECT_EQ(d.nummer, "1");
  d.nummer = "0815";
  d.gruppe = "Läufer";
  neuestiervorbelegen(d);
  EXPECT_EQ(d.nummer, "816");
  // The group set before this call is not kept through pre-filling.
  EXPECT_EQ(d.gruppe, "");
  d.nummer = "A12";
  neuestiervorbelegen(d);
  // A number with a letter gives no suggestion, and the old number is cleared rather than kept.
  EXPECT_EQ(d.nummer, "");
  einstellungszahl[57] = 0;
  d.nummer = "5";
  neuestiervorbelegen(d);
  // With the setting back at 0, even a plain "5" leaves the number empty.
  EXPECT_EQ(d.nummer, "");
}

// ---------- input check ----------
TEST_F(Tiereingabe, BlockierendeBefundeInEinerMeldungInDerReihenfolge) {
  Tierdaten d;
  // A number made only of spaces counts as no number at all.
  d.nummer = "  ";
  // 31 February does not exist, so the birth date is refused even though its shape is right.
  d.geburtsdatum = "31.02.2024";
  d.boxdatum = "xx";
  Skriptdialoge s;
  // All blocking findings go into one message after the opening line and an empty line, in the
  // order number, birth date, box date, each on its own line starting with "...".
  s.meldung("Die Eingabe kann nicht übernommen werden, weil..." + zb + zb + "...die Sau-Nummer angegeben werden muß." +
            zb + "...das Geburtsdatum nicht korrekt ist." + zb + "...das Box-Datum nicht korrekt ist." + zb);
  // A return of 1 means the input is refused; the scripted message is expected to have been shown
  // by the time bericht() is read.
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 1);
  EXPECT_EQ(s.bericht(), "");

  d.nummer = "1";
  // Empty birth and box dates are no finding; only dates that are given are checked.
  d.geburtsdatum = d.boxdatum = "";
  // Day 40 here and month 13 below are out of range, so both dates are named in the same message.
  d.zugangsdatum = "40.1.2024";
  d.abgangsdatum = "1.13.2024";
  s.meldung("Die Eingabe kann nicht übernommen werden, weil..." + zb + zb + "...das Zugangsdatum nicht korrekt ist." +
            zb + "...das Abgangsdatum nicht korrekt ist." + zb);
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 1);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Tiereingabe, DoppelteNummerSperrtOhneGrossKleinschreibung) {
  // Two sows exist, one of them with ear tag DE1; the duplicate checks compare against these rows.
  tier("A12", "Sau", {{"Ohrmarke", "DE1"}});
  tier("Äx", "Sau");
  Tierdaten d;
  d.ohrmarke = "de1";
  Skriptdialoge s;  // the number blocks; the duplicate ear tag is then not asked
  // The number matches regardless of case and surrounding spaces, umlauts included: "a12" and "
  // A12 " hit A12, and "äX" hits Äx.
  for (const char* nr : {"a12", " A12 ", "äX"}) {
    d.nummer = QString::fromUtf8(nr);
    // Each call shows the message once, so it is scripted again on every pass.
    s.meldung("Die Eingabe kann nicht übernommen werden, weil..." + zb + zb + "...die Saunummer bereits existiert." + zb);
    EXPECT_EQ(eingabenpruefen(db(), d, 0), 1) << nr;
  }
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Tiereingabe, WarnungenFragenUndNeinSperrt) {
  // a keeps the id of sow 1 for the change case further down.
  const qint64 a = tier("1", "Sau", {{"Ohrmarke", "DE1"}, {"Tätowierung", "T1"}});
  tier("2", "Sau", {{"Ohrmarke", "DE2"}, {"Tätowierung", "T2"}});
  Tierdaten d;
  d.nummer = "3";
  // Ear tag and tattoo are given in lower case; the question below shows both are still found as
  // duplicates.
  d.ohrmarke = "de1";
  d.taetowierung = "t1";
  // Duplicate ear tag and tattoo do not block outright. They are listed in one question, ear tag
  // first, asking whether to accept the data anyway.
  const QString frage = "Bitte beachten:" + zb + zb + "...die Ohrmarke bereits existiert." + zb +
                        "...die Tätowierungs-Nummer bereits existiert." + zb + zb +
                        "Sollen die Daten trotzdem akzeptiert werden?";
  Skriptdialoge s;
  // The scripted answers are used in order: No for the first call, which then returns 1, and Yes
  // for the second, which returns 0.
  s.frage(frage, false).frage(frage, true);
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 1);
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 0);
  EXPECT_EQ(s.bericht(), "");

  // Changing the animal itself: its own number, ear tag and tattoo are no duplicates.
  d.nummer = "1";
  // Passing the animal's own id leaves its own row out of the duplicate search, so no question is
  // asked.
  EXPECT_EQ(eingabenpruefen(db(), d, a), 0);
  EXPECT_EQ(s.bericht(), "");

  // Without the tattoo warning only the ear tag is named.
  einstellungszahl[67] = 1;
  // With setting 67 at 1 the tattoo is no longer compared, so only ear tag DE2 is named in the
  // question.
  d.nummer = "3";
  d.ohrmarke = "DE2";
  d.taetowierung = "T2";
  s.frage("Bitte beachten:" + zb + zb + "...die Ohrmarke bereits existiert." + zb + zb +
              "Sollen die Daten trotzdem akzeptiert werden?",
          true);
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 0);
  d.ohrmarke = "neu";
  // A new ear tag with the tattoo warning off raises no question, and none is scripted for this
  // call.
  EXPECT_EQ(eingabenpruefen(db(), d, 0), 0);
  EXPECT_EQ(s.bericht(), "");
}

// ---------- reading an animal ----------
TEST_F(Tiereingabe, TierLesenZeigtWerteWieDieMaske) {
  // Values are stored in their database types, numbers as doubles and the count as an integer, to
  // show how tierlesen turns them into the mask's text.
  const qint64 id = tier("12", "Sau",
                         {{"Zugangsgewicht_kg", 12.5}, {"Einkaufspreis", 250.0}, {"Geburtsdatum", "05.03.2022"},
                          {"L_Belegung", "01.02.2024"}, {"Anz_Belegungen", 3}, {"Statusabfrage", "N"},
                          {"Mechanische_Amme", "J"}, {"Gruppe", "Zuchtsau"}});
  Tierdaten d;
  // The kind preset on d shows that tierlesen replaces it with the stored one.
  d.art = "Eber";
  ASSERT_TRUE(tierlesen(db(), id, &d));
  EXPECT_EQ(d.art, "Sau");
  EXPECT_EQ(d.nummer, "12");
  // Stored doubles come back with a decimal comma and two places; a NULL weight gives "0,00" and a
  // NULL date an empty text.
  EXPECT_EQ(d.zugangsgewicht, "12,50");
  EXPECT_EQ(d.einkaufspreis, "250,00");
  EXPECT_EQ(d.abgangsgewicht, "0,00");
  EXPECT_EQ(d.geburtsdatum, "05.03.2022");
  EXPECT_EQ(d.abgangsdatum, "");
  // hinweise[0] carries the number of services and hinweise[4] the date of the last one;
  // hinweise[1], for which nothing was stored, is empty.
  EXPECT_EQ(d.hinweise[0], "3");
  EXPECT_EQ(d.hinweise[1], "");
  EXPECT_EQ(d.hinweise[4], "01.02.2024");
  // Statusabfrage "N" reads as statusignorieren set, and Mechanische_Amme "J" as amme set.
  EXPECT_TRUE(d.statusignorieren);
  EXPECT_TRUE(d.amme);
  EXPECT_EQ(d.belegungsart, "K");  // Null shows "K"
  EXPECT_EQ(d.gruppe, "Zuchtsau");
  // An id with no row gives false.
  EXPECT_FALSE(tierlesen(db(), id + 100, &d));
}

// ---------- saving ----------
TEST_F(Tiereingabe, NeuesTierSchreibtAlleFelder) {
  Tierdaten d;
  d.art = "Sau";
  // Spaces around the number are trimmed on saving.
  d.nummer = " 4711 ";
  d.gruppe = "Zuchtsau";
  d.stallnr = "A1";
  d.ohrmarke = "DE 01 234";
  // The apostrophe in the tattoo is stored as a backtick.
  d.taetowierung = "T'7";
  d.geburtsdatum = "1.2.23";
  d.boxdatum = "";
  d.rasse = "Neue Rasse";
  d.infos = "frisst gut";
  d.belegungsart = "K";  // hidden for a sow: not stored
  d.statusignorieren = true;
  d.amme = true;
  d.zugangsdatum = "10.02.2023";
  d.zugangsgewicht = "95,5";
  d.einkaufspreis = "310,456";
  d.lieferant = "Hof Meier";
  d.abnehmer = "Schlachthof Süd";
  // Reset first, so the 1 checked after the save can only come from this save.
  listeneuladen = 0;
  const Tierspeicherergebnis e = schweinspeichern(db(), d, 0);
  ASSERT_GT(e.id, 0);
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(feld(db(), "Nummer", e.id), "4711");
  // A new animal starts unselected and with an empty Status, not a NULL one; the istnull check
  // tells the two apart.
  EXPECT_EQ(feld(db(), "Selektiert", e.id), "");
  EXPECT_EQ(feld(db(), "Status", e.id), "");
  EXPECT_FALSE(istnull(db(), "Status", e.id));
  EXPECT_EQ(feld(db(), "Tätowierung", e.id), "T`7");
  // "1.2.23" is normalised to "01.02.2023" before storing, while the empty box date and the
  // missing departure date are stored as NULL.
  EXPECT_EQ(feld(db(), "Geburtsdatum", e.id), "01.02.2023");
  EXPECT_TRUE(istnull(db(), "BoxDatum", e.id));
  EXPECT_TRUE(istnull(db(), "Abgangsdatum", e.id));
  // The insemination kind is stored only for a boar, so this sow's "K" becomes NULL.
  EXPECT_TRUE(istnull(db(), "Belegungsart", e.id));
  // statusignorieren is stored as "N" and amme as "J".
  EXPECT_EQ(feld(db(), "Statusabfrage", e.id), "N");
  EXPECT_EQ(feld(db(), "Mechanische_Amme", e.id), "J");
  EXPECT_DOUBLE_EQ(db().wert("select Zugangsgewicht_kg from Sauen where ID = ?", {e.id}).toDouble(), 95.5);
  // The purchase price keeps its third decimal, so the save does not round the amount to cents.
  EXPECT_NEAR(db().wert("select Einkaufspreis from Sauen where ID = ?", {e.id}).toDouble(), 310.456, 1e-4);
  // All four counters of a new animal start at 0.
  for (const char* f : {"Anz_Belegungen", "Anz_Ferkelungen", "Anz_Ferkel_Gesamt", "Anz_Ferkel_Lebend"})
    EXPECT_EQ(feld(db(), f, e.id), "0") << f;
  EXPECT_EQ(feld(db(), "Abnehmer", e.id), "Schlachthof Süd");

  // New keywords: breed and supplier; the buyer is no keyword, the known group is none either.
  ASSERT_EQ(e.stichworte.size(), 3);
  // The new keywords come back in the order stall number, breed, supplier, and the supplier is
  // entered in Stammdaten_Kunde.
  EXPECT_EQ(e.stichworte[0].tabelle, "Stammdaten_Stallnummer");
  EXPECT_EQ(e.stichworte[1].tabelle, "Stammdaten_Rasse");
  EXPECT_EQ(e.stichworte[2].tabelle, "Stammdaten_Kunde");
  EXPECT_EQ(e.stichworte[2].text, "Hof Meier");
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Kunde").toInt(), 1);
  // Zuchtsau already has its entry, and the save does not add a second one.
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'Zuchtsau'").toInt(), 1);
}

TEST_F(Tiereingabe, BetraegeUndGewichteBleibenAufDenCentGenau) {
  Tierdaten d;
  // Seven-digit amounts with cents check that the decimal text survives the trip to the stored
  // number and back without drift.
  d.nummer = "7";
  d.einkaufspreis = "1234567,89";
  d.verkaufspreis = "987654,31";
  d.zugangsgewicht = "123,45";
  d.abgangsgewicht = "0,1";
  const qint64 id = schweinspeichern(db(), d, 0).id;
  auto wert = [&](const char* f) {
    return db().wert(QString("select \"%1\" from Sauen where ID = ?").arg(QString::fromUtf8(f)), {id}).toDouble();
  };
  EXPECT_DOUBLE_EQ(wert("Einkaufspreis"), 1234567.89);
  EXPECT_DOUBLE_EQ(wert("Verkaufspreis"), 987654.31);
  EXPECT_NEAR(wert("Zugangsgewicht_kg"), 123.45, 1e-4);
  // Opened again and saved unchanged, the amounts stay what they were.
  Tierdaten wieder;
  ASSERT_TRUE(tierlesen(db(), id, &wieder));
  // Read back, the price shows as "1234567,89", without an exponent and with no extra places;
  // toStdString lets gtest print the text on failure.
  EXPECT_EQ(wieder.einkaufspreis.toStdString(), "1234567,89");
  // Saving the reread record under its id updates the same row, and the amounts are unchanged
  // afterwards.
  schweinspeichern(db(), wieder, id);
  EXPECT_DOUBLE_EQ(wert("Einkaufspreis"), 1234567.89);
  EXPECT_DOUBLE_EQ(wert("Verkaufspreis"), 987654.31);
}

TEST_F(Tiereingabe, EberSpeichertBesamungsartMastMitVerdeckterAmme) {
  Tierdaten eber;
  eber.art = "Eber";
  eber.nummer = "E1";
  eber.belegungsart = "K";
  const qint64 e = schweinspeichern(db(), eber, 0).id;
  // For a boar the insemination kind is stored as entered.
  EXPECT_EQ(feld(db(), "Belegungsart", e), "K");
  Tierdaten mast;
  mast.art = "Mast";
  mast.nummer = "M1";
  mast.amme = true;  // carried over from a sow, box hidden
  const qint64 m = schweinspeichern(db(), mast, 0).id;
  // amme is stored whatever the kind, even where the mask hides the box.
  EXPECT_EQ(feld(db(), "Mechanische_Amme", m), "J");
  // The insemination kind is stored for boars only, so it is NULL for a fattening pig.
  EXPECT_TRUE(istnull(db(), "Belegungsart", m));
}

TEST_F(Tiereingabe, GeaendertesTierBehaeltSelektionUndErhaeltNullzaehler) {
  // Selection, status and both dates are stored beforehand through tier().
  const qint64 id = tier("12", "Sau", {{"Selektiert", "X"}, {"Status", "S"}, {"Abgangsdatum", "01.05.2024"},
                                       {"BoxDatum", "01.01.2024"}});
  Tierdaten d;
  ASSERT_TRUE(tierlesen(db(), id, &d));
  d.abgangsdatum = "";
  d.boxdatum = "";
  schweinspeichern(db(), d, id);
  // The update leaves the stored selection and status as they were.
  EXPECT_EQ(feld(db(), "Selektiert", id), "X");
  EXPECT_EQ(feld(db(), "Status", id), "S");
  // Cleared dates become NULL rather than empty text.
  EXPECT_TRUE(istnull(db(), "Abgangsdatum", id));
  EXPECT_TRUE(istnull(db(), "BoxDatum", id));
  // Piglet counters that tier() did not set come out as 0 after the update.
  EXPECT_EQ(feld(db(), "Anz_Ferkel_Gesamt", id), "0");
  EXPECT_EQ(feld(db(), "Anz_Ferkel_Lebend", id), "0");
}

TEST_F(Tiereingabe, UeberlangeTexteErreichenDieDatenbankNie) {
  Tierdaten d;
  // Each of these texts is longer than its column allows.
  d.nummer = QString(20, u'9');
  d.gruppe = QString(30, u'g');
  d.stallnr = QString(12, u's');
  d.infos = QString(120, u'i');
  const qint64 id = schweinspeichern(db(), d, 0).id;
  // The save cuts the number to 15 characters, the group to 20, the stall number to 10 and the
  // information to 100.
  EXPECT_EQ(feld(db(), "Nummer", id).size(), 15);
  EXPECT_EQ(feld(db(), "Gruppe", id).size(), 20);
  EXPECT_EQ(feld(db(), "Stallnr", id).size(), 10);
  EXPECT_EQ(feld(db(), "Infos", id).size(), 100);
  // The stall number also becomes a keyword, and it is the cut value that is entered there.
  EXPECT_EQ(db().wert("select Inhalt from Stammdaten_Stallnummer").toString().size(), 10);
}

// Bookings that name the animal by number: a sale and a loss (Muttersau), a transfer partner
// (Zu_Saunr) and a service by this number as the boar (Ebernr).
struct Verweise {
  // Row ids of the four bookings.
  qint64 verkauf, verlust, verschiebung, belegung;
};
// Sale and loss carry the animal's id in Kennung as well as its number. The transfer and the
// service carry unrelated Kennung values, 999 and 998, so only their number text links them to the
// animal.
Verweise verweiseanlegen(Datenbank& db, const QString& nr, qint64 kennung) {
  return {db.einfuegen("Ferkelverkauf", {{"Datum", "01.03.2024"}, {"Muttersau", nr}, {"Kennung", kennung}}),
          db.einfuegen("Verluste", {{"Datum", "01.03.2024"}, {"Muttersau", nr}, {"Kennung", kennung}}),
          db.einfuegen("Verschiebung", {{"Datum", "01.03.2024"}, {"Zu_Saunr", nr}, {"Kennung", 999}}),
          db.einfuegen("Belegung", {{"Datum", "01.03.2024"}, {"Ebernr", nr}, {"Kennung", 998}})};
}
// Reads back each booking's number text in the order of Verweise.
QStringList verweistexte(Datenbank& db, const Verweise& v) {
  return {db.wert("select Muttersau from Ferkelverkauf where ID = ?", {v.verkauf}).toString(),
          db.wert("select Muttersau from Verluste where ID = ?", {v.verlust}).toString(),
          db.wert("select Zu_Saunr from Verschiebung where ID = ?", {v.verschiebung}).toString(),
          db.wert("select Ebernr from Belegung where ID = ?", {v.belegung}).toString()};
}

TEST_F(Tiereingabe, UmnummerierteSauNimmtIhreBuchungenMit) {
  const qint64 sau = tier("12", "Sau");
  const Verweise v = verweiseanlegen(db(), "12", sau);
  // Bookings for another number, "13", must stay untouched.
  const Verweise fremd = verweiseanlegen(db(), "13", 0);
  Tierdaten d;
  ASSERT_TRUE(tierlesen(db(), sau, &d));
  d.nummer = "112";
  schweinspeichern(db(), d, sau);
  // A sow's number is no boar number: a service by an outside boar "12" keeps it.
  EXPECT_EQ(verweistexte(db(), v), QStringList({"112", "112", "112", "12"}));
  EXPECT_EQ(verweistexte(db(), fremd), QStringList({"13", "13", "13", "13"}));

  // Only the case changed: the bookings follow as well.
  d.nummer = "A7";
  schweinspeichern(db(), d, sau);
  // Only the case changes, from "A7" to "a7", and the bookings still follow.
  d.nummer = "a7";
  schweinspeichern(db(), d, sau);
  // The outside boar's service keeps "12" through every renumbering of the sow.
  EXPECT_EQ(verweistexte(db(), v), QStringList({"a7", "a7", "a7", "12"}));
}

TEST_F(Tiereingabe, UmnummerierterEberBehaeltSeineBelegungen) {
  const qint64 eber = tier("E5", "Eber");
  // The service names the boar in lower case; the renumbering still reaches it, so this match
  // ignores case.
  const Verweise v = verweiseanlegen(db(), "e5", 0);
  Tierdaten d;
  ASSERT_TRUE(tierlesen(db(), eber, &d));
  d.nummer = "E50";
  schweinspeichern(db(), d, eber);
  // For a boar only the service follows the new number, so only index 3 is checked.
  EXPECT_EQ(verweistexte(db(), v)[3], "E50");
  // Exactly one service carries the new number.
  EXPECT_EQ(db().wert("select count(*) from Belegung where Ebernr = 'E50'").toInt(), 1);
}

TEST_F(Tiereingabe, SpeichernIstGanzOderGarNicht) {
  const qint64 sau = tier("12", "Sau");
  const Verweise v = verweiseanlegen(db(), "12", sau);
  // Without this table the save cannot enter the departure reason it is given, so it fails with
  // DatenbankFehler.
  db().ausfuehren("drop table Stammdaten_Abgangsgrund");
  Tierdaten d;
  ASSERT_TRUE(tierlesen(db(), sau, &d));
  d.nummer = "112";
  d.gruppe = "Neue Gruppe";
  d.abgangsgrund = "Verkauf";
  EXPECT_THROW(schweinspeichern(db(), d, sau), DatenbankFehler);
  // Number, bookings and the new group are all as before, so the renumbering and the keywords are
  // undone together with the failed step.
  EXPECT_EQ(feld(db(), "Nummer", sau), "12");
  EXPECT_EQ(verweistexte(db(), v), QStringList({"12", "12", "12", "12"}));
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Gruppe where Inhalt = 'Neue Gruppe'").toInt(), 0);

  // The same holds for a new animal: no row is inserted, and the sow created above stays the only
  // one.
  Tierdaten neu;
  neu.nummer = "99";
  neu.abgangsgrund = "Verkauf";
  EXPECT_THROW(schweinspeichern(db(), neu, 0), DatenbankFehler);
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 1);
}

TEST_F(Tiereingabe, AbgangImWartezeitraumWarntUndSpeichert) {
  const qint64 sau = tier("77", "Sau");
  // A treatment of this sow, linked by Kennung, whose waiting period ends on 20.06.2024.
  db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "20.06.2024"}, {"Kennung", sau}});
  Tierdaten d;
  ASSERT_TRUE(tierlesen(db(), sau, &d));
  // A departure on the last day of the waiting period still falls within it.
  d.abgangsdatum = "20.06.2024";
  Skriptdialoge s;
  // The warning names the animal's number, the departure date and the end of the period.
  s.meldung("ACHTUNG!!!" + zb + zb +
            "Sie haben beim Tier 77 das Verkaufsdatum 20.06.2024 eingetragen. Laut den Medizingaben liegt für das "
            "Tier eine Schlacht-/Verkaufssperre bis zum 20.06.2024 vor.");
  schweinspeichern(db(), d, sau);
  EXPECT_EQ(s.bericht(), "");
  // The warning does not stop the save, and the date is stored.
  EXPECT_EQ(feld(db(), "Abgangsdatum", sau), "20.06.2024");

  d.abgangsdatum = "21.06.2024";  // after the period: no warning
  schweinspeichern(db(), d, sau);
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
}  // namespace ebrix
