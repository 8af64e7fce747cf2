// The actions on marked animals, driven through a small stand-in of the main list and the scripted
// dialogs: marking and selecting, the pen number, piglets to fattening and fixed-length numbers.
#include <gtest/gtest.h>

#include <QHash>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "mainwindow/markierte.h"
#include "platform/dialoge.h"

namespace ebrix {
namespace {

const QString zb = zeilenumbruch;

// The main list as the actions see it: the animals of a query, marks and a current row.
class Testliste : public Listenzugriff {
 public:
  // The constructor loads at once, so neugeladen starts at 1: a test that still sees 1 after an
  // action knows the action never reloaded the list. bedingung_ goes between the table name and
  // "order by", so it must be empty or a whole clause such as "where ...".
  explicit Testliste(Datenbank& db, QString bedingung = {}) : db_(db), bedingung_(std::move(bedingung)) { neuladen(); }
  int zeilenanzahl() const override { return int(zeilen_.size()); }
  int aktuellezeile() const override { return aktuell_; }
  void aktuellezeilesetzen(int z) override { aktuell_ = z; }
  // Rows count from 1, so row z reads zeilen_[z - 1]. A column the query did not fetch gives an
  // empty string through QHash::value.
  QString zellentext(int z, const QString& s) const override { return zeilen_.at(z - 1).value(s); }
  bool zeilemarkiert(int z) const override { return marken_.at(z - 1); }
  void zeilemarkieren(int z, bool m) override { marken_[z - 1] = m; }
  // Each refill counts itself, rebuilds the rows from the database, drops every mark and sets the
  // global listeneuladen back to 0.
  void neuladen() override {
    ++neugeladen;
    zeilen_.clear();
    Abfrage a = db_.abfrage("select ID, Art, Nummer, Selektiert from Sauen " + bedingung_ + " order by ID");
    while (a.naechste()) {
      QHash<QString, QString> z;
      for (const char* f : {"ID", "Art", "Nummer", "Selektiert"}) z[f] = a.text(f);
      zeilen_ << z;
    }
    // Marks never survive a reload, so the tests call markieren again after neuladen.
    marken_ = QVector<bool>(zeilen_.size(), false);
    // An empty list has current row 0; otherwise the first row is current.
    aktuell_ = zeilen_.isEmpty() ? 0 : 1;
    listeneuladen = 0;
  }
  // Marks the rows of these numbers.
  void markieren(const QStringList& nummern) {
    // Marks are replaced, not added to: a row whose Nummer is not in nummern is unmarked. The
    // match is on the exact text.
    for (int z = 1; z <= zeilenanzahl(); ++z) marken_[z - 1] = nummern.contains(zellentext(z, "Nummer"));
  }
  // Returns the marked numbers in ID order, whatever order markieren was given.
  QStringList markiert() const {
    QStringList r;
    for (int z = 1; z <= zeilenanzahl(); ++z)
      if (marken_[z - 1]) r << zellentext(z, "Nummer");
    return r;
  }
  int neugeladen = 0;

 private:
  Datenbank& db_;
  QString bedingung_;
  QVector<QHash<QString, QString>> zeilen_;
  QVector<bool> marken_;
  int aktuell_ = 0;
};

class Markierte : public test::Testdatenbank {
 protected:
  // Returns the first column of each result row as text, in query order.
  QStringList werte(const QString& sql) {
    QStringList r;
    Abfrage a = db().abfrage(sql);
    while (a.naechste()) r << a.text(0);
    return r;
  }
};

TEST_F(Markierte, SelektierteTiereMarkierenErsetztDieMarken) {
  tier("1", "Sau");
  tier("2", "Sau", {{"Selektiert", "X"}});
  tier("3", "Sau");
  tier("4", "Sau", {{"Selektiert", "X"}});
  Testliste l(db());
  l.markieren({"1", "3"});
  Skriptdialoge s;
  s.frage("Es sind 2 Schweine selektiert. Sollen diese auch gleich markiert werden?", true)
      .meldung("Sie können die Schweine auch mit gedrückter STRG-Taste und der Maus markieren.");
  // The marks 1 and 3 give way to the selected animals 2 and 4.
  selektiertemarkierenanbieten(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(l.markiert(), QStringList({"2", "4"}));
  // The current row moves to 2, the row of the first selected animal.
  EXPECT_EQ(l.aktuellezeile(), 2);

  // Nothing selected: every mark goes, the current row stays, and no offer is made.
  db().ausfuehren("update Sauen set Selektiert = ''");
  l.neuladen();
  l.markieren({"1"});
  l.aktuellezeilesetzen(3);
  // With no animal selected the offer asks nothing and changes nothing, so the old mark on 1
  // stays.
  selektiertemarkierenanbieten(l);
  EXPECT_EQ(l.markiert(), QStringList({"1"}));
  s.meldung("Sie können die Schweine auch mit gedrückter STRG-Taste und der Maus markieren.");
  // The direct action still clears every mark and shows the hint, but leaves the current row at 3.
  selektiertetieremarkieren(l);
  EXPECT_EQ(l.markiert(), QStringList());
  EXPECT_EQ(l.aktuellezeile(), 3);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Markierte, MarkierteSelektierenGiltAuchFuerVerborgeneTiere) {
  tier("1", "Sau", {{"Selektiert", "X"}});
  tier("2", "Sau");
  tier("3", "Sau", {{"Selektiert", "X"}, {"Abgangsdatum", "01.01.2024"}});
  // Animal 3 has departed and is left out of the list, yet it still carries a selection.
  Testliste l(db(), "where Abgangsdatum is null");
  l.markieren({"2"});
  markierteschweineselektieren(l);
  // Marking writes to every animal in the table: the hidden animal 3 loses its X because it cannot
  // be marked.
  EXPECT_EQ(werte("select Nummer from Sauen where Selektiert = 'X'"), QStringList({"2"}));
  // 2 = the load in the constructor plus one reload by the action.
  EXPECT_EQ(l.neugeladen, 2);
  // No row marked: every animal loses its selection.
  markierteschweineselektieren(l);
  EXPECT_EQ(werte("select Nummer from Sauen where Selektiert = 'X'"), QStringList());
}

struct Stallfall {
  const char* eingabe;  // nullptr: cancelled
  // An empty gespeichert means the action refuses and every pen number stays "alt".
  const char* gespeichert;
};
void PrintTo(const Stallfall& f, std::ostream* os) { *os << (f.eingabe ? f.eingabe : "(Abbruch)"); }
class Stallnummer : public Markierte, public ::testing::WithParamInterface<Stallfall> {};
TEST_P(Stallnummer, WirdGekuerztUndGetrimmtGespeichert) {
  tier("1", "Sau", {{"Stallnr", "alt"}});
  tier("2", "Eber", {{"Stallnr", "alt"}});
  tier("3", "Sau", {{"Stallnr", "alt"}});
  Testliste l(db());
  l.markieren({"1", "2"});
  Skriptdialoge s;
  s.frage("Sollen bei den 2 Schweinen neue Stallnummern zugeordnet werden?", true)
      .eingabe("Welche Stallnr soll den markierten Sauen neu zugeordnet werden?",
               GetParam().eingabe ? QString::fromUtf8(GetParam().eingabe) : QString());
  const QString neu = QString::fromUtf8(GetParam().gespeichert);
  // Both the all-blank input and the cancelled input end with this message instead of a write.
  if (neu.isEmpty()) s.meldung("Es wurde keine Stall-Nr eingegeben. Die Aktion wird nicht ausgeführt.");
  stallnrneuzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  const QString erwartet = neu.isEmpty() ? QString("alt") : neu;
  // Only the two marked animals change, the boar among them. The unmarked animal 3 keeps "alt".
  EXPECT_EQ(werte("select Stallnr from Sauen order by ID"), QStringList({erwartet, erwartet, "alt"}));
  // A new pen number is not added to the pen number master data.
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Stallnummer").toInt(), 0);
}
// Traced cases: " 12 " is trimmed to "12". The 13 characters of "Stall Nord 14" are cut to the 10
// of "Stall Nord". The apostrophe in "Box'3" becomes a backtick. Three blanks trim to nothing, and
// a cancelled input (nullptr) gives nothing too, so both expect the refusal. Each test is named f
// plus its index.
INSTANTIATE_TEST_SUITE_P(Eingaben, Stallnummer,
                         ::testing::Values(Stallfall{" 12 ", "12"}, Stallfall{"Stall Nord 14", "Stall Nord"},
                                           Stallfall{"Box'3", "Box`3"}, Stallfall{"   ", ""},
                                           Stallfall{nullptr, ""}),
                         [](const auto& info) { return "f" + std::to_string(info.index); });

TEST_F(Markierte, StallnummerBrauchtMarkenUndZustimmung) {
  tier("1", "Sau", {{"Stallnr", "alt"}});
  Testliste l(db());
  Skriptdialoge s;
  // Without marks only the message comes; the question is not asked.
  s.meldung("Es sind keine Schweine markiert!");
  stallnrneuzuordnen(l);
  l.markieren({"1"});
  s.frage("Sollen bei den 1 Schweinen neue Stallnummern zugeordnet werden?", false);
  stallnrneuzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(werte("select Stallnr from Sauen"), QStringList({"alt"}));
  // Neither refusal reloads the list.
  EXPECT_EQ(l.neugeladen, 1);
}

TEST_F(Markierte, MarkierteFerkelWerdenMasttiereMitVerkaufsbuchung) {
  tier("S", "Sau");
  tier("F1", "Ferkel");
  tier("F2", "Ferkel");
  tier("F3", "Ferkel");
  Testliste l(db());
  l.markieren({"S", "F1", "F2"});
  const QString buchungsfrage =
      "Soll jetzt eine automatische Verkaufsbuchung mit dem Kunden 'Eigenbetrieb' und Kommentar 'In Mast umgebucht' "
      "angelegt werden?" +
      zb + zb + "Durch diese Buchung sind die Ferkel künftig auch im Bestandsregister nach VVVO richtig geführt.";
  Skriptdialoge s;
  // The question counts the marked rows, sow S included, so it says 3 although only 2 piglets are
  // marked.
  s.frage("Sollen die 3 Ferkel neu als Masttiere verwaltet werden?", true).frage(buchungsfrage, true);
  // Reset so the check below shows that the action raised it exactly once.
  statusneuberechnen = 0;
  markierteferkelinmast(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(statusneuberechnen, 1);
  // Only the marked piglets become Mast: the sow S stays a Sau, and the unmarked F3 stays a
  // Ferkel.
  EXPECT_EQ(werte("select Art from Sauen order by ID"), QStringList({"Sau", "Mast", "Mast", "Ferkel"}));
  EXPECT_EQ(l.neugeladen, 2);
  Abfrage a = db().abfrage("select * from Ferkelverkauf");
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Datum"), tagesdatum);
  // The booking counts the 2 piglets that were converted, not the 3 marked rows.
  EXPECT_EQ(a.zahl("Anzahl_Verkauf"), 2);
  EXPECT_EQ(a.zahl("Anzahl_Einkauf"), 0);
  EXPECT_EQ(a.dezimal("Einnahmen"), 0.0);
  EXPECT_EQ(a.text("Kunde"), "Eigenbetrieb");
  EXPECT_EQ(a.text("Kommentar"), "In Mast umgebucht");
  EXPECT_EQ(a.text("Muttersau"), "");
  EXPECT_EQ(a.zahl("Kennung"), 0);
  EXPECT_FALSE(a.naechste());
  // The customer Eigenbetrieb is written into the booking only, not into the customer master data.
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Kunde").toInt(), 0);

  // No piglet among the marked rows: nothing changes, the list is refilled, no booking offered.
  l.markieren({"S", "F1"});
  // F1 is already Mast, so no marked row is a piglet. The question still counts the 2 marked rows.
  s.frage("Sollen die 2 Ferkel neu als Masttiere verwaltet werden?", true);
  markierteferkelinmast(l);
  EXPECT_EQ(s.bericht(), "");
  // The list is reloaded even when nothing was converted.
  EXPECT_EQ(l.neugeladen, 3);
  EXPECT_EQ(db().wert("select count(*) from Ferkelverkauf").toInt(), 1);

  // Declined booking, declined change, nothing marked.
  l.markieren({"F3"});
  // When the booking is declined, no second Ferkelverkauf row appears.
  s.frage("Sollen die 1 Ferkel neu als Masttiere verwaltet werden?", true).frage(buchungsfrage, false);
  markierteferkelinmast(l);
  EXPECT_EQ(db().wert("select count(*) from Ferkelverkauf").toInt(), 1);
  l.markieren({"S"});
  // A no to the first question stops before the booking question.
  s.frage("Sollen die 1 Ferkel neu als Masttiere verwaltet werden?", false);
  markierteferkelinmast(l);
  l.markieren({});
  s.meldung("Es sind keine Schweine markiert!");
  markierteferkelinmast(l);
  EXPECT_EQ(s.bericht(), "");
}

// The question is compared character for character with the text the action shows, so it is kept
// exactly as the action words it.
const QString laengenfrage =
    "Durch diese Aktion wird die Saunummer auf eine feste Länge geändert. Dadurch lassen sich die Sauen nach der "
    "laufenden Nummer sortieren. Wenn die Saunummer auf eine Länge von 4 Zeichen eingestellt wird, dann würde z.B. "
    "die Saunummer 4 auf 0004 geändert. Aus 22 würde 0022 und aus 134 würde 0134. Möchen Sie jetzt die Länge der "
    "Saunummern anpassen?";
const QString laengeneingabe =
    "Bitte legen Sie fest, auf welche Länge (1 bis 15) die Saunummern geändert werden soll. Die Zahl sollte nicht "
    "höher sein als ihre längste Stallnummer (meisten 3 bis 4-stellig). Ist eine Saunummer länger, dann wird nichts "
    "verändert.";

TEST_F(Markierte, FesteLaengeFuelltNummernUndBuchungenFolgen) {
  // Padding to 4 traced: "7" becomes "0007". "12345" is already longer and stays. The departed
  // "A1" becomes "00A1" as well, and "E9" becomes "00E9".
  const qint64 sau = tier("7", "Sau");
  tier("12345", "Sau");
  tier("A1", "Mast", {{"Abgangsdatum", "01.01.2020"}});
  const qint64 eber = tier("E9", "Eber");
  db().einfuegen("Ferkelverkauf", {{"Muttersau", "7"}, {"Kennung", sau}});
  db().einfuegen("Verluste", {{"Muttersau", "7"}, {"Kennung", sau}});
  // Kennung 5 belongs to no animal, yet Zu_Saunr "7" is padded too, so moves follow by number
  // alone.
  db().einfuegen("Verschiebung", {{"Zu_Saunr", "7"}, {"Kennung", 5}});
  db().einfuegen("Belegung", {{"Ebernr", "7"}, {"Kennung", 5}});   // an outside boar "7"
  db().einfuegen("Belegung", {{"Ebernr", "e9"}, {"Kennung", sau}});  // the herd's boar
  Testliste l(db());
  Skriptdialoge s;
  s.frage(laengenfrage, true).eingabe(laengeneingabe, "4");
  festesaunummerzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(werte("select Nummer from Sauen order by ID"), QStringList({"0007", "12345", "00A1", "00E9"}));
  EXPECT_EQ(werte("select Muttersau from Ferkelverkauf"), QStringList({"0007"}));
  EXPECT_EQ(werte("select Muttersau from Verluste"), QStringList({"0007"}));
  EXPECT_EQ(werte("select Zu_Saunr from Verschiebung"), QStringList({"0007"}));
  // The outside boar "7" stays as it is. The lowercase "e9" is matched to the herd's boar E9 and
  // rewritten as its new number "00E9".
  EXPECT_EQ(werte("select Ebernr from Belegung order by ID"), QStringList({"7", "00E9"}));
  // One reload after the renumbering, on top of the one in the constructor.
  EXPECT_EQ(l.neugeladen, 2);
  Q_UNUSED(eber);
}

TEST_F(Markierte, FesteLaengeVerweigertGleicheNummernUndNenntSie) {
  tier("7", "Sau");
  // "7", "07" and "0007" would all become "0007". "12" and "012" below would both become "0012".
  tier("07", "Sau");
  tier("0007", "Eber");
  tier("a5", "Sau");
  tier("A5", "Sau");  // already the same number before: no new collision
  tier("12", "Sau");
  tier("012", "Sau");
  db().einfuegen("Ferkelverkauf", {{"Muttersau", "7"}, {"Kennung", 1}});
  Testliste l(db());
  Skriptdialoge s;
  s.frage(laengenfrage, true)
      .eingabe(laengeneingabe, "4")
      .meldung("Die Saunummern werden nicht auf die Länge 4 angepasst, weil danach verschiedene Tiere dieselbe "
               "Nummer hätten:" +
               zb + zb + "7, 07 und 0007 ergeben alle 0007" + zb + "12 und 012 ergeben beide 0012" + zb + zb +
               "Es wurde nichts verändert.");
  festesaunummerzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  // The refusal leaves every number unchanged, the already padded "0007" too, and does not reload
  // the list.
  EXPECT_EQ(werte("select Nummer from Sauen order by ID"), QStringList({"7", "07", "0007", "a5", "A5", "12", "012"}));
  EXPECT_EQ(werte("select Muttersau from Ferkelverkauf"), QStringList({"7"}));
  EXPECT_EQ(l.neugeladen, 1);
}

struct Laengenfall {
  const char* antwort;  // nullptr: cancelled
};
void PrintTo(const Laengenfall& f, std::ostream* os) { *os << (f.antwort ? f.antwort : "(Abbruch)"); }
class FalscheLaenge : public Markierte, public ::testing::WithParamInterface<Laengenfall> {};
TEST_P(FalscheLaenge, AendertNichts) {
  tier("7", "Sau");
  Testliste l(db());
  Skriptdialoge s;
  s.frage(laengenfrage, true)
      .eingabe(laengeneingabe, GetParam().antwort ? QString::fromUtf8(GetParam().antwort) : QString())
      .meldung("Falsche Eingabe!");
  festesaunummerzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(werte("select Nummer from Sauen"), QStringList({"7"}));
  EXPECT_EQ(l.neugeladen, 1);
}
// Each answer outside the whole numbers 1 to 15 gets "Falsche Eingabe!" and no change: a word, 0,
// 16, a negative number, an empty input and a cancelled input.
INSTANTIATE_TEST_SUITE_P(Antworten, FalscheLaenge,
                         ::testing::Values(Laengenfall{"abc"}, Laengenfall{"0"}, Laengenfall{"16"}, Laengenfall{"-3"},
                                           Laengenfall{""}, Laengenfall{nullptr}),
                         [](const auto& info) { return "f" + std::to_string(info.index); });

TEST_F(Markierte, FesteLaengeNurNachJa) {
  tier("7", "Sau");
  Testliste l(db());
  Skriptdialoge s;
  // After a no, the length is never asked for.
  s.frage(laengenfrage, false);
  festesaunummerzuordnen(l);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(werte("select Nummer from Sauen"), QStringList({"7"}));
}

}  // namespace
}  // namespace ebrix
