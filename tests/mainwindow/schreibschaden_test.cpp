// A write of the main window or of a window it opens whose read the disk refuses: the file is damaged,
// and the write says so as a read of the main list does, with the advice to restore the last backup,
// stores nothing and holds every write from then on; the same write once more says nothing and stores
// nothing either.
#include <gtest/gtest.h>

#include <functional>

#include "common/eintippen.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/markierte.h"
#include "mainwindow/selektieren.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// The confirmation the delete asks before it writes; the TierLoeschen case answers it with Yes.
const QString loeschfrage =
    "Das Löschen eines Schweines entfernt das markierte Schwein unwiederbringlich mit allen zu diesem Schwein "
    "gehörenden Buchungen aus der Datenbank." +
    zeilenumbruch + zeilenumbruch + "Soll das markierte Schwein wirklich gelöscht werden?";

// The main window's list, filled, with these rows marked (1 is the first).
void markiertelesen(EA_Ebrix& w, std::initializer_list<int> zeilen) {
  // Fills the list from the database, marks the given rows and makes row 1 current; with no rows
  // marked, only that current row is set.
  w.datenschweinelesen();
  for (int z : zeilen) w.datali->zeilemarkiert(z, true);
  w.datali->aktuellezeile(1);
}

struct Schreibschadensfall {
  // Serves as the test name and as PrintTo's output.
  const char* name;
  const char* anfang;                          // the statement whose reads the disk refuses
  std::function<void(Skriptdialoge&)> fragen;  // what the write asks before it writes, scripted for each run
  // The write under test, handed to the probe as its step.
  std::function<void()> schreiben;
};
// Prints only the case name in gtest's output instead of the callables.
void PrintTo(const Schreibschadensfall& f, std::ostream* os) { *os << f.name; }

class Schreibschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Schreibschadensfall> {};

TEST_P(Schreibschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Schreibschadensfall& f = GetParam();
  // Two piglets in stall A give the list two rows, which the cases marking rows 1 and 2 need.
  tier("1", "Ferkel", {{"Stallnr", "A"}});
  tier("2", "Ferkel", {{"Stallnr", "A"}});
  // A window whose opening only reads Sauen, for the FensterOeffnen case; the empty registration
  // at the end removes it again.
  fensterRegistrieren("EB_Schadensprobe", [](QWidget*) { datenbank().wert("select count(*) from Sauen"); });
  // The probe gets the statement start whose reads are refused, the step, a Sauen row with kind
  // Sau and number 3, and the dialogs to script.
  test::verweigertUndWiederholt(db(), {.anfang = f.anfang,
                                       .schritt = f.schreiben,
                                       .tabelle = "Sauen",
                                       .felder = {{"Art", "Sau"}, {"Nummer", "3"}},
                                       .fragen = [&f](Skriptdialoge& s, int) {
                                         // The run number passed in is not used, so each run is
                                         // scripted with the same questions; cases without
                                         // questions script none.
                                         if (f.fragen) f.fragen(s);
                                       }});
  fensterRegistrieren("EB_Schadensprobe", {});
}

// The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Platte, Schreibschaden,
    ::testing::Values(
        Schreibschadensfall{"NeuesTierSpeichern", "BEGIN", {},
                            [] {
                              EB_Neues_Schwein e("Neu", nullptr);
                              // Types number 4711 into the first field; the save must then report
                              // failure.
                              test::tippen(e.t[0], "4711");
                              EXPECT_FALSE(e.schweinspeichern());
                            }},
        Schreibschadensfall{"MarkierteSelektieren", "BEGIN", {},
                            [] {
                              EA_Ebrix w;
                              markiertelesen(w, {1});
                              // Gitterzugriff pairs the list with the function that rereads it.
                              Gitterzugriff l(w.datali, [&w] { w.datenschweinelesen(); });
                              markierteschweineselektieren(l);
                            }},
        Schreibschadensfall{"StallnummerZuordnen", "update Sauen set Stallnr",
                            [](Skriptdialoge& s) {
                              // The count 2 in the question matches the two marked rows, and "B"
                              // is given as the new stall number.
                              s.frage("Sollen bei den 2 Schweinen neue Stallnummern zugeordnet werden?", true)
                                  .eingabe("Welche Stallnr soll den markierten Sauen neu zugeordnet werden?", "B");
                            },
                            [] {
                              EA_Ebrix w;
                              markiertelesen(w, {1, 2});
                              Gitterzugriff l(w.datali, [&w] { w.datenschweinelesen(); });
                              stallnrneuzuordnen(l);
                            }},
        Schreibschadensfall{"FerkelInMast", "update Sauen set Art",
                            [](Skriptdialoge& s) {
                              s.frage("Sollen die 2 Ferkel neu als Masttiere verwaltet werden?", true);
                            },
                            [] {
                              EA_Ebrix w;
                              markiertelesen(w, {1, 2});
                              Gitterzugriff l(w.datali, [&w] { w.datenschweinelesen(); });
                              markierteferkelinmast(l);
                            }},
        Schreibschadensfall{"AlleSelektieren", "BEGIN", {},
                            [] {
                              EB_Selektieren e;
                              // Selects all animals through the selection window's button handler.
                              e.entselekt_Click(alleselektieren);
                            }},
        Schreibschadensfall{"TierLoeschen", "BEGIN",
                            [](Skriptdialoge& s) { s.frage(loeschfrage, true); },
                            [] {
                              EA_Ebrix w;
                              markiertelesen(w, {});
                              w.schweinloeschen();
                            }},
        Schreibschadensfall{"FensterOeffnen", "select count(*) from Sauen", {},
                            [] {
                              EA_Ebrix w;
                              // Here the refused statement is the probe window's own read of
                              // Sauen, not a write.
                              w.fensterzeigen("EB_Schadensprobe", false);
                            }}),
    [](const ::testing::TestParamInfo<Schreibschadensfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
