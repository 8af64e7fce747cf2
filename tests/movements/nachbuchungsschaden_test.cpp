// A booking is stored, and the disk then refuses the reads of what the form does after it (the cycle-date
// check, its hints, the piglet grid, the records and defaults read again), one statement after the commit
// after the other: the farm's file is damaged. Each time the damage is said once with the advice to
// restore the last backup and every write is held, the booking is stored exactly once, and the form ends
// as after every booking: OK closes it, OK + Nächster fills it anew, so a second OK books nothing.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <sqlite3.h>
#include <memory>

#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/bewegungsarten.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "movements/ee_bewegungsdaten_traechtigkeit.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "movements/verschiebung.h"
#include "platform/anweisung.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

struct Nachbuchungsfall {
  const char* name;
  int art;    // the event kind, its form and table
  int knopf;  // 0: OK, 2: OK + Nächster
};
void PrintTo(const Nachbuchungsfall& f, std::ostream* os) { *os << f.name; }

class Nachbuchungsschaden : public test::Bewegungslistentest,
                            public ::testing::WithParamInterface<Nachbuchungsfall> {
 protected:
  void SetUp() override {
    test::Bewegungslistentest::SetUp();
    // A sow with a litter and the sow the piglets move to, and a medicine the treatment finds in its list.
    const qint64 sau = tier("412");
    tier("500");
    db().einfuegen("Belegung", {{"Datum", "10.11.2023"}, {"Ebernr", "E1"}, {"Kennung", sau}});
    db().einfuegen("Ferkelung", {{"Datum", "01.03.2024"}, {"Ferkel_Gesamt", 11}, {"Ferkel_Lebendig", 11},
                                 {"Kennung", sau}});
    db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}, {"Menge", 2.0}, {"Einheit", "ml"},
                                   {"Kosten_je_Gabe", 1.5}, {"Wartezeit_Tage", 28}, {"Behandlungsart", "Antibiose"},
                                   {"Verabreichungsart", "i.m."}});
  }

  // The booking of the case typed into its form, a value of its own in a box a new form leaves empty or at
  // its default (true when the form shows it still).
  static void ausfuellen(int art, Bewegungseingabe& e) {
    switch (art) {
      case 0: tippen(qobject_cast<EE_Bewegungsdaten_Belegung*>(&e)->kom[0], "E7"); break;
      case 1: tippen(qobject_cast<EE_Bewegungsdaten_Traechtigkeit*>(&e)->kom[1], "Ultraschall"); break;
      case 2: tippen(qobject_cast<EE_Bewegungsdaten_Ferkelung*>(&e)->tz[1], "9"); break;
      case 3: tippen(qobject_cast<EE_Bewegungsdaten_Absetzung*>(&e)->kom[0], "Gruppe 7"); break;
      case 4: {
        auto* f = qobject_cast<EE_Bewegungsdaten_Verschiebung*>(&e);
        tippen(f->tz[0], "3");
        tippen(f->kom[0], "500");
        break;
      }
      case 5: tippen(qobject_cast<EE_Bewegungsdaten_Verluste*>(&e)->kom[0], "erdrückt"); break;
      case 6: tippen(qobject_cast<EE_Bewegungsdaten_Ferkelverkauf*>(&e)->kom[0], "Schulte"); break;
      case 7: {
        auto* f = qobject_cast<EE_Bewegungsdaten_Behandlung*>(&e);
        tippen(f->kom[6], "Antibiose");  // the one medicine of that kind
        break;
      }
    }
  }
  static bool zeigtGebuchtes(int art, Bewegungseingabe& e) {
    switch (art) {
      case 0: return qobject_cast<EE_Bewegungsdaten_Belegung*>(&e)->kom[0]->currentText() == "E7";
      case 1: return qobject_cast<EE_Bewegungsdaten_Traechtigkeit*>(&e)->kom[1]->currentText() == "Ultraschall";
      case 2: return qobject_cast<EE_Bewegungsdaten_Ferkelung*>(&e)->tz[1]->text() == "9";
      case 3: return qobject_cast<EE_Bewegungsdaten_Absetzung*>(&e)->kom[0]->currentText() == "Gruppe 7";
      case 4: return qobject_cast<EE_Bewegungsdaten_Verschiebung*>(&e)->kom[0]->currentText() == "500";
      case 5: return qobject_cast<EE_Bewegungsdaten_Verluste*>(&e)->kom[0]->currentText() == "erdrückt";
      case 6: return qobject_cast<EE_Bewegungsdaten_Ferkelverkauf*>(&e)->kom[0]->currentText() == "Schulte";
      case 7: return qobject_cast<EE_Bewegungsdaten_Behandlung*>(&e)->kom[6]->currentText() == "Antibiose";
    }
    return true;
  }

  qint64 buchungen(int art) { return anzahl("select count(*) from \"" + bewegungstabelle(art) + "\""); }
};

TEST_P(Nachbuchungsschaden, JedesVerweigerteLesenNachDerBuchungIstEinSchadenUndNichtsWirdZweimalGebucht) {
  const Nachbuchungsfall& fall = GetParam();
  const QString schaden = test::schadenstext();
  const qint64 vorher = buchungen(fall.art);
  const int schaeden = test::jedesLesenNachDerBuchung(
      db(),
      [&](Skriptdialoge& s, test::Nachlesefehler& fehler) {
        w.reset();
        oeffnen(fall.art, 1, {1});
        formular<Bewegungseingabe>([&](Bewegungseingabe& e) {
          // shared, not on this frame: the form outlives it
          const auto zu = std::make_shared<bool>(false);
          QObject::connect(&e, &QDialog::finished, [zu] { *zu = true; });
          const bool& geschlossen = *zu;
          ausfuellen(fall.art, e);
          ASSERT_TRUE(s.gesehen().isEmpty()) << s.gesehen().first().text.toStdString();
          fehler.an(db().handle());
          EXPECT_TRUE(e.okKlick(fall.knopf));
          // The form ends as after every booking: closed, or filled anew.
          if (fall.knopf == 0) EXPECT_TRUE(geschlossen);
          if (!geschlossen) EXPECT_FALSE(zeigtGebuchtes(fall.art, e));
          // A second OK books nothing, whatever it is asked on the way: the writes are held.
          if (fehler.getroffen()) {
            s.alleFragen(true);
            e.okKlick(fall.knopf);
          }
        });
        // the list the form was opened from reads on after it, with the disk as it is
        w->neuKlick();
        return test::nachDemOk(db(), fehler, s);
      },
      [&](const test::Nachbuchungslauf& lauf) {
        // a move books its counter-booking with it
        EXPECT_EQ(buchungen(fall.art), vorher + (fall.art == 4 ? 2 : 1));
        // said once, also when a second OK asked a question on its way
        ASSERT_FALSE(lauf.meldungen.isEmpty());
        EXPECT_EQ(lauf.meldungen.first(), schaden);
        EXPECT_EQ(lauf.meldungen.count(schaden), 1);
        EXPECT_LE(lauf.meldungen.size(), 2);
        test::schreibenGesperrt(db(), "Belegung", {{"Datum", "01.03.2024"}, {"Kennung", 1}});
      });
  // The OK reads on after its commit.
  EXPECT_GT(schaeden, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formulare, Nachbuchungsschaden,
    ::testing::Values(Nachbuchungsfall{"Belegung", 0, 0}, Nachbuchungsfall{"BelegungNaechster", 0, 2},
                      Nachbuchungsfall{"Traechtigkeit", 1, 0}, Nachbuchungsfall{"Ferkelung", 2, 0},
                      Nachbuchungsfall{"FerkelungNaechster", 2, 2}, Nachbuchungsfall{"Absetzung", 3, 0},
                      Nachbuchungsfall{"AbsetzungNaechster", 3, 2}, Nachbuchungsfall{"Verschiebung", 4, 0},
                      Nachbuchungsfall{"Verluste", 5, 0}, Nachbuchungsfall{"VerlusteNaechster", 5, 2},
                      Nachbuchungsfall{"Ferkelverkauf", 6, 0}, Nachbuchungsfall{"FerkelverkaufNaechster", 6, 2},
                      Nachbuchungsfall{"Behandlung", 7, 0}, Nachbuchungsfall{"BehandlungNaechster", 7, 2}),
    [](const ::testing::TestParamInfo<Nachbuchungsfall>& i) { return std::string(i.param.name); });

// A failure of the farm's file that reaches the program's last handler past every window is judged by the
// damage rule: damage with the advice and the hold. A failure of another file (an import source, a
// restore's archive) holds nothing and is told in its own words, as any failure that is no damage.
TEST_F(Nachbuchungsschaden, AmLetztenHandlerGiltDieSchadensregelNurFuerDieEigeneDatei) {
  const QString schaden = test::schadenstext();
  const auto werfen = [](const DatenbankFehler& f) {
    return ausnahmeabfangen([&f]() -> bool { throw f; });
  };
  {
    Skriptdialoge s;
    s.meldung("Fremde Datei beschädigt. (Fehlercode 11)");
    s.meldung("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    EXPECT_FALSE(werfen(DatenbankFehler("Fremde Datei beschädigt. (Fehlercode 11)", SQLITE_CORRUPT,
                                        ordner() + "Import.mdb")));
    EXPECT_FALSE(werfen(DatenbankFehler("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)", SQLITE_NOMEM,
                                        datenbankpfad)));
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(db().schreibsperrgrund(), "");
  }
  {
    Skriptdialoge s;
    s.meldung(schaden);
    EXPECT_FALSE(werfen(DatenbankFehler("Die Datenbank ist beschädigt. (Fehlercode 11)", SQLITE_CORRUPT, datenbankpfad)));
    // the write the hold refuses says nothing more
    EXPECT_FALSE(werfen(DatenbankFehler(schaden, SQLITE_READONLY, datenbankpfad)));
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(db().schreibsperrgrund(), schaden);
  }
}

// The failure names the file it came from: the farm's, or the other file a connection works on.
TEST_F(Nachbuchungsschaden, DerFehlerNenntSeineDatei) {
  Datenbank andere;
  andere.oeffnen(ordner() + "Fremd.mdb");
  for (Datenbank* d : {&db(), &andere}) {
    try {
      d->ausfuehren("select * from GibtEsNicht");
      ADD_FAILURE();
    } catch (const DatenbankFehler& e) {
      EXPECT_TRUE(gleicheDatei(e.datei, d->pfad())) << e.datei.toStdString();
    }
    try {
      Anweisung a(*d, "select * from GibtEsNicht");
      ADD_FAILURE();
    } catch (const DatenbankFehler& e) {
      EXPECT_TRUE(gleicheDatei(e.datei, d->pfad())) << e.datei.toStdString();
    }
  }
  EXPECT_FALSE(gleicheDatei(andere.pfad(), db().pfad()));
  EXPECT_TRUE(gleicheDatei(datenbankpfad, ordner() + "./" + QFileInfo(datenbankpfad).fileName()));
}

}  // namespace
