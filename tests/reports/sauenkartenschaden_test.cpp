// Sow cards whose read the disk refuses, or whose marks cannot be cleared for it after the print: the file is
// damaged, and the window says so as a read of the main list does, with the advice to restore the last
// backup, clears no mark and holds every write from then on; printed once more, it says nothing more.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include <sqlite3.h>

#include "common/fehlerplatte.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/eb_sauenkarte.h"
#include "reports/sauenkartendruck.h"

namespace ebrix {
namespace {

struct Kartenschadensfall {
  const char* name;
  const char* anfang;  // the statement whose reads the disk refuses
  int seiten;          // pages printed before the damage
};
void PrintTo(const Kartenschadensfall& f, std::ostream* os) { *os << f.name; }

class Sauenkartenschaden : public test::Testdatenbank, public ::testing::WithParamInterface<Kartenschadensfall> {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    EB_Sauenkarte::druckzielwahlSetzen([this](const QString&) {
      aufzeichnung = std::make_shared<Druckaufzeichnung>();
      return aufzeichnung;
    });
  }
  void TearDown() override {
    EB_Sauenkarte::druckzielwahlSetzen({});
    Testdatenbank::TearDown();
  }
  QByteArray datei() {
    QFile f(datenbankpfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::shared_ptr<Druckaufzeichnung> aufzeichnung;
};

TEST_P(Sauenkartenschaden, EinVerweigertesLesenIstEinSchadenMitRatUndSperre) {
  const Kartenschadensfall& f = GetParam();
  const qint64 sau = tier("1", "Sau", {{"Aenderung", "X"}});
  db().einfuegen("Belegung", {{"Datum", "01.02.2024"}, {"Kennung", sau}});
  test::Fehlerplattenwaechter platte;
  db().oeffnen(datenbankpfad);  // now on the failing disk
  ungeprueftGesagtSetzen(false);
  const QString schaden = QString("Die Datenbank \"%1\" ist beschädigt. Damit nichts weiter verloren geht, wird ab "
                                  "jetzt nichts mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die "
                                  "letzte Datensicherung zurück.")
                              .arg(QDir::toNativeSeparators(datenbankpfad));
  const QString frage =
      "ACHTUNG\r\n\r\nDie Sauenkarte beinhaltet eine Übersicht von den Sauen mit den Belegungen, Ferkeldungen und "
      "Absetzungen für jede Sau. In diesem Modul ist keine Druckvorschau möglich. D.h. wenn Sie jetzt mit [Ja] "
      "bestätigen, wird für jede der 1 markierten Sauen eine Sauenkarte auf einer DIN-A-4-Seite ausgedruckt. Soll "
      "der Ausdruck gemacht werden?";
  const QByteArray vorher = datei();
  const auto drucken = [] {
    EB_Sauenkarte w;
    w.datali->zeilemarkiert(1, true);
    w.ok_Click();
  };
  {
    Skriptdialoge s;
    s.frage(frage, true).meldung(schaden);
    test::Anweisungslesefehler fehler{f.anfang};
    fehler.an(db().handle());
    drucken();
    test::Anweisungslesefehler::aus(db().handle());
    EXPECT_TRUE(fehler.getroffen);
    EXPECT_EQ(s.bericht().toStdString(), "");
  }
  EXPECT_EQ(aufzeichnung ? int(aufzeichnung->seiten.size()) : -1, f.seiten);
  EXPECT_EQ(datei(), vorher);
  EXPECT_EQ(db().schreibsperrgrund().toStdString(), schaden.toStdString());
  {
    // printed again, the disk reading as before: the marks held without a word
    Skriptdialoge s;
    s.frage(frage, true);
    drucken();
    EXPECT_EQ(s.bericht().toStdString(), "");
  }
  EXPECT_EQ(datei(), vorher);
  EXPECT_EQ(db().wert("select Aenderung from Sauen where ID = ?", {sau}).toString(), "X");
}

INSTANTIATE_TEST_SUITE_P(Platte, Sauenkartenschaden,
                         ::testing::Values(Kartenschadensfall{"KartenLesen", "select Kennung, Datum, Ebernr", 0},
                                           Kartenschadensfall{"MarkenLoeschen", "BEGIN", 1}),
                         [](const ::testing::TestParamInfo<Kartenschadensfall>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace ebrix
