// A master-data save or delete whose read the disk refuses: the file is damaged, and the window says so as
// a read of the main list does, with the advice to restore the last backup, stores nothing and holds every
// write from then on; the same step once more says nothing and stores nothing either.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>

#include "common/eintippen.h"
#include "common/schadensprobe.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// One case of the suite: name labels the generated test, anfang is the start of the SQL statement
// whose reads are refused, and tun is the user's step, driven through the real windows.
struct Stammschadensfall {
  const char* name;
  const char* anfang;  // the statement whose reads the disk refuses
  std::function<void()> tun;
};
// Lets gtest print a failing case by its name instead of dumping the bytes of the std::function.
void PrintTo(const Stammschadensfall& f, std::ostream* os) { *os << f.name; }

// Each case gets its own Testdatenbank setup before the step runs, plus the parameter chosen by
// the suite below.
class Stammschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Stammschadensfall> {};

TEST_P(Stammschaden, AReadTheDiskRefusesIsDamageSaidWithTheAdviceAndHoldsEveryWrite) {
  const Stammschadensfall& f = GetParam();
  // einstellungszahl is global state, so it is set here for every case before the step runs,
  // whatever an earlier test left in it.
  einstellungszahl[ez::LoeschenBestaetigen] = 0;
  // Gives the medicine list a row 1, which the change and delete cases make current or edit; the
  // keyword cases use the rows the fixture already holds.
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 1.0}, {"Einheit", "ml"}});
  // The statement prefix and the step go to the helper together; every case, keyword cases
  // included, names the Medikamente row Medikament = Amoxicillin as the row a write would leave.
  test::verweigertUndWiederholt(db(), {.anfang = f.anfang,
                                       .schritt = f.tun,
                                       .tabelle = "Medikamente",
                                       .felder = {{"Medikament", "Amoxicillin"}}});
}

// The last lambda names each test after param.name, so the names must stay valid identifiers with
// no spaces or umlauts.
INSTANTIATE_TEST_SUITE_P(
    Disk, Stammschaden,
    ::testing::Values(Stammschadensfall{"SavingANewMedicine", "INSERT INTO",
                                        [] {
                                          // The list window is built and shown first because the
                                          // entry form is handed its grid l.li and the list itself
                                          // as parent.
                                          EV_Medizin l;
                                          l.show();
                                          // eingabemodus is global and is set before the entry
                                          // form is constructed.
                                          eingabemodus = "Neu";
                                          EV_Medizin_Eingabe e(l.li, &l);
                                          e.show();
                                          test::tippen(e.t, "Amoxi");
                                          // The amount is typed with the decimal comma, as the
                                          // farmer types it.
                                          test::tippen(e.tz[0], "1,50");
                                          // Only this OK reaches the INSERT; the steps before it
                                          // only read.
                                          e.ok_Click(0);
                                        }},
                      Stammschadensfall{"ChangingAMedicine", "UPDATE",
                                        [] {
                                          EV_Medizin l;
                                          l.show();
                                          // Here the form edits instead of adding, so the OK
                                          // issues an UPDATE.
                                          eingabemodus = "Ändern";
                                          EV_Medizin_Eingabe e(l.li, &l);
                                          e.show();
                                          test::tippen(e.tz[0], "2,50");
                                          e.ok_Click(0);
                                        }},
                      Stammschadensfall{"FillingTheMedicineEntrysKinds", "select DISTINCT Behandlungsart",
                                        [] {
                                          // No OK click: building and showing the entry form alone
                                          // issues the refused select DISTINCT.
                                          EV_Medizin l;
                                          l.show();
                                          eingabemodus = "Neu";
                                          EV_Medizin_Eingabe e(l.li, &l);
                                          e.show();
                                        }},
                      Stammschadensfall{"DeletingAMedicine", "delete from",
                                        [] {
                                          EV_Medizin l;
                                          l.show();
                                          // Grid rows count from 1; row 1 is the medicine inserted
                                          // in the test body.
                                          l.li->aktuellezeile(1);
                                          l.loeschen_Click();
                                        }},
                      Stammschadensfall{"ReadingAKeywordList", "select rowid, Inhalt from",
                                        [] {
                                          // Showing the keyword list is enough to issue its
                                          // refused read.
                                          EV_Stichworte l;
                                          l.show();
                                        }},
                      Stammschadensfall{"OpeningAKeywordEntry", "select name, type, pk from pragma_table_info",
                                        [] {
                                          EV_Stichworte l;
                                          l.show();
                                          l.neu_Click();
                                        }},
                      Stammschadensfall{"SavingANewKeyword", "INSERT INTO",
                                        [] {
                                          EV_Stichworte l;
                                          l.show();
                                          l.neu_Click();
                                          // An ASSERT inside the lambda returns only from the
                                          // lambda; the failure is still recorded for the test.
                                          ASSERT_NE(l.editor(), nullptr);
                                          l.editor()->setText("Jungsau");
                                          // Return commits the editor's text, which issues the
                                          // INSERT.
                                          QTest::keyClick(l.editor(), Qt::Key_Return);
                                        }},
                      Stammschadensfall{"ChangingAKeyword", "update",
                                        [] {
                                          EV_Stichworte l;
                                          l.show();
                                          // Row 1 is made current so that aendern_Click has a row
                                          // to change.
                                          l.li->aktuellezeile(1);
                                          l.aendern_Click();
                                          ASSERT_NE(l.editor(), nullptr);
                                          l.editor()->setText("Jungsau");
                                          QTest::keyClick(l.editor(), Qt::Key_Return);
                                        }},
                      Stammschadensfall{"DeletingAKeyword", "delete from",
                                        [] {
                                          EV_Stichworte l;
                                          l.show();
                                          l.li->aktuellezeile(1);
                                          l.loeschen_Click();
                                        }}),
    [](const ::testing::TestParamInfo<Stammschadensfall>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace ebrix
