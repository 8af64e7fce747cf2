// A booking whose read the disk refuses, or gives back as a damaged page: the file is damaged, and the
// booking says so as a read of the main list does, with the advice to restore the last backup, and
// holds every write from then on. So do the delete and the copy of a booking in the movement list, its
// read of the bookings, its recount of the animals when it closes and the medicine a treatment adds.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "common/fehlerplatte.h"
#include "common/schadensprobe.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "movements/behandlung.h"
#include "movements/bewegungslistentest.h"
#include "movements/ee_bewegungsdaten_belegung.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

enum class Aktion { Buchen, Loeschen, Kopieren, Lesen, Schliessen, Medikament };

struct Schadensfall {
  const char* name;
  Aktion aktion;
  int code;              // what the disk answers to the read at the start of its transaction
  bool hinweis = false;  // the farmer has read that the file could not be checked and that he may work on
};
void PrintTo(const Schadensfall& f, std::ostream* os) { *os << f.name; }

class Buchungsschaden : public test::Bewegungslistentest, public ::testing::WithParamInterface<Schadensfall> {};

TEST_P(Buchungsschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Schadensfall& f = GetParam();
  einstellungszahl[ez::LoeschenBestaetigen] = 0;
  const qint64 sau = tier("4711");
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  test::Fehlerplattenwaechter platte;
  db().oeffnen(datenbankpfad);  // now on the failing disk
  ungeprueftGesagtSetzen(f.hinweis);
  const QString schaden = test::schadenstext();
  Skriptdialoge s;
  oeffnen(f.aktion == Aktion::Medikament ? 7 : 0, 1, {1});
  test::Anweisungslesefehler fehler{f.aktion == Aktion::Lesen        ? "select * from \"Belegung\""
                                    : f.aktion == Aktion::Medikament ? "INSERT INTO \"Medikamente\""
                                                                     : "BEGIN",
                                    f.code};
  const auto mitFehler = [&](const std::function<void()>& tun) {
    fehler.an(db().handle());
    tun();
    test::Anweisungslesefehler::aus(db().handle());
  };
  const QString meldung = f.hinweis ? "Es wurde doch ein Schaden gefunden. " + schaden : schaden;
  switch (f.aktion) {
    case Aktion::Buchen:
      s.meldung(meldung);
      formular<EE_Bewegungsdaten_Belegung>(
          [&](EE_Bewegungsdaten_Belegung& e) { mitFehler([&] { EXPECT_FALSE(e.okKlick(0)); }); });
      w->neuKlick();
      break;
    case Aktion::Loeschen:
      w->li->aktuellezeile(1);
      s.meldung(meldung);
      mitFehler([&] { w->loeschenKlick(); });
      break;
    case Aktion::Kopieren:
      w->li->aktuellezeile(1);
      s.eingabe("~zu welchem neuen Datum der markierte Datensatz kopiert", "0103").meldung(meldung);
      mitFehler([&] { w->kopierenKlick(); });
      break;
    case Aktion::Lesen:
      s.meldung(meldung);
      mitFehler([&] { w->aktivieren(); });
      break;
    case Aktion::Schliessen:
      s.meldung(meldung);
      mitFehler([&] { w->reject(); });
      break;
    case Aktion::Medikament:
      s.frage(medikamentfrage("Ferrodex"), true).meldung(meldung);
      formular<EE_Bewegungsdaten_Behandlung>([&](EE_Bewegungsdaten_Behandlung& e) {
        tippen(e.tdat, "01.03.2024");
        tippen(e.kom[6], "Impfung");
        tippen(e.kom[0], "Ferrodex");
        tippen(e.tz[0], "2");
        mitFehler([&] { e.okKlick(0); });
      });
      w->neuKlick();
      EXPECT_EQ(anzahl("select count(*) from Behandlung where Kennung = ?", {sau}), 1);  // booked before
      break;
  }
  EXPECT_TRUE(fehler.getroffen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(anzahl("select count(*) from Belegung where Kennung = ?", {sau}), 1);
  EXPECT_EQ(anzahl("select count(*) from Medikamente"), 0);
  test::schreibenGesperrt(db(), "Belegung", {{"Datum", "01.03.2024"}, {"Kennung", sau}});
}

INSTANTIATE_TEST_SUITE_P(
    Platte, Buchungsschaden,
    ::testing::Values(Schadensfall{"BuchenVerweigert", Aktion::Buchen, SQLITE_IOERR_READ},
                      Schadensfall{"BuchenBeschaedigt", Aktion::Buchen, SQLITE_CORRUPT},
                      Schadensfall{"BuchenNachDemHinweis", Aktion::Buchen, SQLITE_IOERR_READ, true},
                      Schadensfall{"LoeschenVerweigert", Aktion::Loeschen, SQLITE_IOERR_READ},
                      Schadensfall{"KopierenVerweigert", Aktion::Kopieren, SQLITE_IOERR_READ},
                      Schadensfall{"LesenVerweigert", Aktion::Lesen, SQLITE_IOERR_READ},
                      Schadensfall{"SchliessenVerweigert", Aktion::Schliessen, SQLITE_IOERR_READ},
                      Schadensfall{"MedikamentVerweigert", Aktion::Medikament, SQLITE_IOERR_READ}),
    [](const ::testing::TestParamInfo<Schadensfall>& i) { return std::string(i.param.name); });

}  // namespace
