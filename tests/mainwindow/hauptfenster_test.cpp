// The main window driven headless: start-up, activation, exit, the list and the menu actions.
#include <gtest/gtest.h>

#include "common/dateigrenze.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <thread>

#include "common/bildschirm.h"
#include "common/dateigrenze.h"
#include "common/layoutpruefung.h"
#include "common/speichergrenze.h"
#include "common/tastatur.h"
#include "common/verweisschaden.h"
#include "core/einstellungen.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "mainwindow/startpruefungen.h"
#include "mainwindow/tierliste.h"
#include "platform/anwendung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/gitter.h"
#include "platform/spaltenspeicher.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {

const QStringList kFremdfenster = {"EB_Neues_Schwein", "EE_Bewegungsdaten", "EB_Verkauf_Schweine", "EB_Verkauf_Ferkel",
                                   "KV_Updatemanager", "Q_Datensicherung_neu", "EA_Textausgabe",    "EO_Pocketimport",
                                   "EH_Hilfe",         "EB_Statistiken"};

struct Hauptfenster : ::testing::Test {
  QTemporaryDir ordner;
  QString daten;
  std::unique_ptr<EA_Ebrix> w;
  QStringList geoeffnet;  // form name and the hand-over globals it saw
  bool sofortbeendet = false;

  void SetUp() override {
    daten = ordner.path() + "/Daten";
    qputenv("EBRIX2_DATENORDNER", daten.toUtf8());
    datenbank().schliessen();
    statusneuberechnen = listeneuladen = 0;
    bewegungsart = 0;
    eingabemodus.clear();
    for (const QString& f : kFremdfenster) fensterRegistrieren(f, {});
  }
  void TearDown() override {
    w.reset();
    datenbank().schliessen();
    for (const QString& f : kFremdfenster) fensterRegistrieren(f, {});
    qunsetenv("EBRIX2_DATENORDNER");
  }

  // Loads the window (no dialog expected unless scripted by the caller).
  void starten() {
    w = std::make_unique<EA_Ebrix>();
    w->programmende = [this] { sofortbeendet = true; };
    ASSERT_TRUE(w->laden());
  }
  // A stand-in for a window of another library: notes its name and the globals it was given.
  void fenster(const QString& name, std::function<void()> inhalt = {}) {
    fensterRegistrieren(name, [this, name, inhalt](QWidget*) {
      geoeffnet << QString("%1 %2 %3").arg(name, eingabemodus).arg(bewegungsart);
      if (inhalt) inhalt();
    });
  }
  qint64 tier(const Felder& f) { return datenbank().einfuegen("Sauen", f); }
  QStringList listennummern() {
    QStringList r;
    for (int z = 1; z <= w->datali->zeilenanzahl(); ++z) r << w->datali->zellentext(z, "Nummer");
    return r;
  }
};

TEST_F(Hauptfenster, ErsterStartLegtDatenbankUndEinstellungenAnUndZeigtDenHinweis) {
  Skriptdialoge s;
  starten();
  EXPECT_TRUE(QFile::exists(daten + "/ebrix2.mdb"));
  EXPECT_TRUE(QFile::exists(daten + "/Einstellungen.kx2"));
  EXPECT_EQ(datenordner, daten + "/");
  EXPECT_EQ(datenbankpfad, daten + "/ebrix2.mdb");
  EXPECT_EQ(tagesdatum, QDate::currentDate().toString("dd.MM.yyyy"));
  EXPECT_EQ(w->windowTitle(), "EBRIX 2.0.59 - Der Tesselhof");
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(w->erstaktivierung, 0);

  s.meldung(ersthinweis());
  w->aktivieren();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(statusneuberechnen, 0);
  EXPECT_EQ(listeneuladen, 0);
  EXPECT_EQ(w->erstaktivierung, 1);
  EXPECT_EQ(w->datali->zeilenanzahl(), 0);
  EXPECT_EQ(w->datali->spaltenanzahl(), 37);
  EXPECT_EQ(einstellungszahl[68], 1);
  // a second activation neither hints nor counts
  w->aktivieren();
  EXPECT_EQ(einstellungszahl[68], 1);

  // closing: no backup date yet, so today's date is stored and nothing is asked
  w->close();
  EXPECT_TRUE(w->beendet());
  EXPECT_EQ(s.bericht(), "");
  QStringList zeilen;
  ASSERT_TRUE(textdateiLesen(daten + "/Einstellungen.kx2", &zeilen));
  EXPECT_EQ(zeilen.value(68).trimmed(), "1");
  EXPECT_EQ(zeilen.value(112 + 26), tagesdatum);
  EXPECT_FALSE(datenbank().offen());
}

TEST_F(Hauptfenster, ZweiteKopieEndetMitHinweis) {
  Skriptdialoge s;
  starten();
  EA_Ebrix zweite;
  s.meldung(kZweiteInstanz);
  EXPECT_FALSE(zweite.laden());
  EXPECT_EQ(s.bericht(), "");
}

// A full disk is not a second copy: the start ends with its own message, not "already started".
TEST_F(Hauptfenster, VollerDatentraegerIstKeineZweiteKopie) {
  {
    Skriptdialoge s;
    starten();
    w->close();
    w.reset();
  }
  const test::Kindergebnis e = test::mitDateigrenze(0, [](QString* bericht) {
    Skriptdialoge s;
    s.meldung(QString("In den Datenordner \"%1\" kann nicht geschrieben werden: Die Datei ist zu groß für den "
                      "Datenträger oder der Datenträger ist voll. Das Programm braucht Schreibrechte und freien "
                      "Platz im Datenordner.")
                  .arg(QDir::toNativeSeparators(datenordner)));
    EA_Ebrix zweite;
    const bool geladen = zweite.laden();
    *bericht = s.bericht();
    return !geladen && s.fertig();
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_TRUE(e.ok) << e.text.toStdString();
}

TEST_F(Hauptfenster, GespeicherteFilterKommenWiederUndBeschaedigteStoerenNicht) {
  {
    Skriptdialoge s;
    s.meldungenIgnorieren(true);
    starten();
    w->aktivieren();
    w->filtersetzen({1, 0, 5});
    w->close();
  }
  w.reset();
  {
    Skriptdialoge s;
    starten();
    EXPECT_TRUE(w->optianzeige[1]->isChecked());
    EXPECT_TRUE(w->optisauen[5]->isChecked());
    EXPECT_FALSE(w->Frame1_2->isHidden());
    EXPECT_EQ(s.bericht(), "");
  }
  w.reset();
  datenbank().schliessen();
  // a damaged settings file with an index out of its group
  QStringList zeilen;
  ASSERT_TRUE(textdateiLesen(daten + "/Einstellungen.kx2", &zeilen));
  zeilen[62] = " 9 ";
  ASSERT_TRUE(textdateiSchreiben(daten + "/Einstellungen.kx2", zeilen));
  Skriptdialoge s;
  starten();
  EXPECT_TRUE(w->optianzeige[0]->isChecked());
  EXPECT_TRUE(w->Frame1_2->isHidden());
}

TEST_F(Hauptfenster, UpdatehinweisJedenZwanzigstenStart) {
  Skriptdialoge s;
  starten();
  fenster("KV_Updatemanager");
  tier({{"Art", "Sau"}, {"Nummer", "1"}});
  einstellungszahl[68] = 19;
  s.meldung(kUpdatehinweis);
  w->aktivieren();
  EXPECT_EQ(einstellungszahl[68], 20);
  EXPECT_EQ(geoeffnet, QStringList({"KV_Updatemanager  0"}));
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(QApplication::overrideCursor());  // the update window opens without the hourglass

  int zaehler = 30001;
  EXPECT_FALSE(startzaehlen(zaehler));
  EXPECT_EQ(zaehler, 2);
  zaehler = 39;
  EXPECT_TRUE(startzaehlen(zaehler));
}

TEST_F(Hauptfenster, PasstMitRahmenAufDenBildschirm) {
  Skriptdialoge s;
  starten();
  EXPECT_EQ(test::bildschirmfehler(*w), QStringList());
}

// The statistics line of a big farm (five- and six-digit counts) must not widen the window past
// a 1024x768 screen: it wraps instead, every figure still shown.
TEST_F(Hauptfenster, StatistikzeileEinesGrossenBetriebsPasstAuf1024) {
  Skriptdialoge s;
  starten();
  Tierstatistik gross;
  gross.sauen = 20000;
  gross.eber = 160;
  gross.mast = 31980;
  gross.belegungen = 365000;
  gross.ferkelungen = 534000;
  gross.ferkelgesamt = 7020000;
  gross.ferkellebend = 6436000;
  gross.selektiert = 20000;
  auto* zeile = w->findChild<QLabel*>("bezstati");
  ASSERT_NE(zeile, nullptr);
  w->show();  // showing computes the line of this (empty) herd first
  QApplication::processEvents();
  zeile->setText(statistiktext(gross));
  EXPECT_EQ(test::fehler1024(*w), QStringList());
  EXPECT_EQ(zeile->text(), statistiktext(gross));
  EXPECT_GE(zeile->height(), zeile->heightForWidth(zeile->width()));  // no line of it is cut off
}

TEST_F(Hauptfenster, AktivierungRechnetStatusUndLaedtDieListeUndBehaeltDieZeile) {
  Skriptdialoge s;
  starten();
  for (int i = 1; i <= 12; ++i) tier({{"Art", "Sau"}, {"Nummer", QString("%1").arg(i, 2, 10, QChar('0'))}, {"L_Belegung", "10.03.2024"}});
  w->aktivieren();
  ASSERT_EQ(w->datali->zeilenanzahl(), 12);
  EXPECT_EQ(datenbank().wert("select count(*) from Sauen where Status = 'B'").toInt(), 12);
  EXPECT_EQ(w->datali->zellentext(1, "Status"), "B");

  // an entry window changed a sow and asks for both
  w->datali->aktuellezeile(5);
  datenbank().ausfuehren("update Sauen set L_Ferkelung = '2024-07-01' where Nummer = '05'");
  statusneuberechnen = 1;
  w->aktivieren();
  EXPECT_EQ(statusneuberechnen, 0);
  EXPECT_EQ(listeneuladen, 0);
  EXPECT_EQ(w->datali->aktuellezeile(), 5);
  EXPECT_EQ(w->datali->zellentext(5, "Status"), "S");

  // the current row was 12 and the refilled list has 10 rows: row 1 becomes current
  w->datali->aktuellezeile(12);
  datenbank().ausfuehren("update Sauen set Abgangsdatum = '2024-08-01' where Nummer in ('01', '02')");
  listeneuladen = 1;
  w->aktivieren();
  EXPECT_EQ(w->datali->zeilenanzahl(), 10);
  EXPECT_EQ(w->datali->aktuellezeile(), 1);
  EXPECT_EQ(s.bericht(), "");
}

// The first list of a big herd at start when the system has no thread to give (no thread left, no
// memory for one): the list is read in full on the main thread alone. What still fails while the
// list is read (memory running out) is said in German over the empty list, with no first-start hint.
TEST_F(Hauptfenster, OhneFadenLiestDerStartDieListeAllein) {
  const std::system_error keinFaden(std::make_error_code(std::errc::resource_unavailable_try_again));
  const QString ungelesen = "Die Tierliste konnte nicht gelesen werden. ";
  const struct {
    const char* name;
    std::function<void()> start;    // at each thread's start
    std::function<void()> kodieren;  // as each run of rows read is coded
    QString meldung;                 // "" for none: the whole list is shown
  } faelle[] = {
      {"KeinFaden", [&] { throw keinFaden; }, {}, {}},
      {"KeinSpeicherFuerEinenFaden", [] { throw std::bad_alloc(); }, {}, {}},
      {"SpeicherReichtBeimLesenNicht", {}, [] { throw std::bad_alloc(); },
       ungelesen + "Der Arbeitsspeicher reicht nicht aus."},
      {"KeinFadenBeimLesen", {}, [&] { throw keinFaden; },
       ungelesen + "Das System stellt im Moment nicht genug Mittel bereit (zu wenig Arbeitsspeicher oder zu viele "
                   "laufende Programme)."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Skriptdialoge s;
    starten();
    // more animals than one run of rows that is coded beside the read
    datenbank().ausfuehren(
        "insert into Sauen(Art, Nummer) select 'Sau', printf('%05d', i) from (with recursive z(i) as (select 1 "
        "union all select i + 1 from z where i < 9000) select i from z)");
    if (!f.meldung.isEmpty()) s.meldung(f.meldung);
    std::mutex m;
    std::set<std::thread::id> faeden;
    fadenstartprobeSetzen(f.start);
    kodierprobeSetzen([&] {
      {
        std::lock_guard<std::mutex> l(m);
        faeden.insert(std::this_thread::get_id());
      }
      if (f.kodieren) f.kodieren();
    });
    EXPECT_NO_THROW(w->aktivieren());
    fadenstartprobeSetzen({});
    kodierprobeSetzen({});
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(w->datali->zeilenanzahl(), f.meldung.isEmpty() ? 9000 : 0);
    if (f.start) EXPECT_EQ(faeden, std::set<std::thread::id>{std::this_thread::get_id()});  // no helper
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w.reset();
    datenbank().schliessen();
    QFile::remove(daten + "/ebrix2.mdb");
  }
}

TEST_F(Hauptfenster, BeendenLoeschtBerichtseitenUndErinnertAnDieSicherung) {
  Skriptdialoge s;
  starten();
  s.meldung(ersthinweis());
  w->aktivieren();
  for (const char* n : {"report-2.htm", "report-3.htm", "report-17.htm", "report.htm", "xreport-2.htm"}) {
    QFile f(daten + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  bool gesichert = false;
  fenster("Q_Datensicherung_neu", [&] {
    gesichert = true;
    einstellungstext[26] = tagesdatum;  // the backup writes its date
  });
  einstellungszahl[50] = 14;
  einstellungstext[26] = QDate::currentDate().addDays(-14).toString("dd.MM.yyyy");
  s.frage("Sie haben seit dem " + einstellungstext[26] + " keine Datensicherung mehr gemacht." + zeilenumbruch +
              zeilenumbruch + "Soll jetzt eine Datensicherung gemacht werden?",
          true);
  w->filtersetzen({3, 2, 0});
  w->close();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(gesichert);
  EXPECT_EQ(QDir(daten).entryList({"*.htm"}, QDir::Files), QStringList({"report.htm", "xreport-2.htm"}));
  QStringList zeilen;
  ASSERT_TRUE(textdateiLesen(daten + "/Einstellungen.kx2", &zeilen));
  EXPECT_EQ(zeilen.value(62).trimmed(), "3");
  EXPECT_EQ(zeilen.value(63).trimmed(), "2");
  EXPECT_EQ(zeilen.value(112 + 26), tagesdatum);  // the backup made from the reminder is recorded
}

TEST_F(Hauptfenster, EineRuecksicherungAusDerErinnerungBeendetOhneDieEinstellungenZuSchreiben) {
  Skriptdialoge s;
  starten();
  s.meldung(ersthinweis());
  w->aktivieren();
  fenster("Q_Datensicherung_neu", [&] {
    // the restore has put the archive's settings file in place and ends the program
    ASSERT_TRUE(textdateiSchreiben(daten + "/Einstellungen.kx2", {"aus der Sicherung"}));
    programmsofortbeenden();
  });
  einstellungszahl[50] = 14;
  einstellungstext[26] = QDate::currentDate().addDays(-20).toString("dd.MM.yyyy");
  s.frage("Sie haben seit dem " + einstellungstext[26] + " keine Datensicherung mehr gemacht." + zeilenumbruch +
              zeilenumbruch + "Soll jetzt eine Datensicherung gemacht werden?",
          true);
  w->close();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(sofortbeendet);
  QStringList zeilen;
  ASSERT_TRUE(textdateiLesen(daten + "/Einstellungen.kx2", &zeilen));
  EXPECT_EQ(zeilen, QStringList({"aus der Sicherung"}));
}

TEST(Sicherungserinnerung, TageUndUngueltigeDaten) {
  const QDate heute(2024, 6, 20);
  QString letzte = "06.06.2024";
  EXPECT_FALSE(sicherungsfrage(letzte, 14, heute, "20.06.2024").isEmpty());
  letzte = "07.06.2024";
  EXPECT_TRUE(sicherungsfrage(letzte, 14, heute, "20.06.2024").isEmpty());
  letzte = "20.06.2024";  // every exit reminds when the interval is 0
  EXPECT_FALSE(sicherungsfrage(letzte, 0, heute, "20.06.2024").isEmpty());
  letzte = "21.06.2024";  // a date in the future never reminds
  EXPECT_TRUE(sicherungsfrage(letzte, 0, heute, "20.06.2024").isEmpty());
  letzte = "kein Datum";
  EXPECT_TRUE(sicherungsfrage(letzte, 0, heute, "20.06.2024").isEmpty());
  EXPECT_EQ(letzte, "20.06.2024");
}

TEST(Regionalpruefung, DeutscheFormateBestehenAndereBeendenOderWarnen) {
  const Regionalformate gut = regionalformate();
  EXPECT_EQ(zahlendatumpruefung(gut), "");
  EXPECT_EQ(waehrungspruefung(gut), "");
  EXPECT_EQ(datumslaengenpruefung(gut), "");
  Regionalformate englisch = gut;
  englisch.eins = "1.000";
  const QString m = zahlendatumpruefung(englisch);
  EXPECT_TRUE(m.startsWith("WICHTIG!!! Die Datumsberechnung"));
  EXPECT_EQ(m.split(zeilenumbruch).size(), 21);
  EXPECT_TRUE(m.endsWith("wird ZEB jetzt beendet!"));
  Regionalformate alt = gut;
  alt.waehrung = "0,00 DM";
  alt.jetzt = "20.06.24 10:00:00";
  EXPECT_TRUE(waehrungspruefung(alt).startsWith("Ihr Rechner ist noch auf die Währung DM eingestellt."));
  EXPECT_TRUE(datumslaengenpruefung(alt).startsWith("Achtung!" + zeilenumbruch + zeilenumbruch));
}

// ------------------------------------------------------------------ the list

struct Hauptliste : Hauptfenster {
  void SetUp() override {
    Hauptfenster::SetUp();
    Skriptdialoge s;
    s.meldungenIgnorieren(true);
    starten();
    tier({{"Art", "Sau"}, {"Nummer", "120"}, {"L_Belegung", "10.03.2024"}, {"Anz_Belegungen", 2}, {"Anz_Ferkelungen", 1},
          {"Anz_Ferkel_Gesamt", 10}, {"Selektiert", "X"}});
    tier({{"Art", "Sau"}, {"Nummer", "12"}, {"L_Belegung", "10.01.2024"}, {"L_Ferkelung", "01.05.2024"},
          {"Anz_Ferkel_Gesamt", 12}, {"Anz_Ferkel_Lebend", 11}});
    tier({{"Art", "Sau"}, {"Nummer", "7'1"}});
    tier({{"Art", "Eber"}, {"Nummer", "E5"}, {"Anz_Belegungen", 4}});
    tier({{"Art", "Mast"}, {"Nummer", "1%2"}});
    tier({{"Art", "Ferkel"}, {"Nummer", "FA-1"}, {"Abgangsdatum", "01.06.2024"}});
    w->aktivieren();
  }
};

TEST_F(Hauptliste, FensterZeigtAlleFelderVoll) {
  w->show();
  for (int anzeige : {0, 1}) {
    w->optianzeige[anzeige]->click();
    EXPECT_EQ(test::layoutfehler(w.get()), QStringList()) << anzeige;
  }
  // the search box holds a whole animal number even when the screen is narrow
  EXPECT_GE(w->t->width(), w->t->fontMetrics().horizontalAdvance(QString(15, u'8')) * 2 / 3);
}

TEST_F(Hauptliste, ZeilenkoepfeFassenDieLaengsteNummerNachJederFuellung) {
  w->show();
  QHeaderView* koepfe = w->datali->ansicht()->verticalHeader();
  QApplication::processEvents();
  // fixed-length numbers (or a renumbered animal): the next fill shows every number whole
  datenbank().ausfuehren("update Sauen set Nummer = '0000000' || Nummer where Art = 'Sau'");
  w->datenschweinelesen();
  QApplication::processEvents();
  int breiteste = 0;
  for (const QString& n : listennummern()) breiteste = std::max(breiteste, koepfe->fontMetrics().horizontalAdvance(n));
  EXPECT_GE(koepfe->width(), breiteste);
}

TEST_F(Hauptliste, StatistikzeileUeberDieGezeigtenTiere) {
  EXPECT_EQ(listennummern(), QStringList({"120", "12", "7'1", "E5", "1%2"}));
  EXPECT_EQ(w->bezstati->text(),
            "Statistik:   Sauen=3   Eber=1   Mast=1   Belegungen=6   Ferkelungen=1   Ferkel-Gesamt=22   "
            "Ferkel-Lebend=11   Ferkel-Tot=11   Selektiert=1");
}

TEST_F(Hauptliste, FilterFuellenDieListeNeu) {
  Skriptdialoge s;
  w->optianzeige[1]->click();
  EXPECT_EQ(listennummern(), QStringList({"120", "12", "7'1"}));
  EXPECT_FALSE(w->Label2->isHidden());
  w->optisauen[3]->click();  // Säugend
  EXPECT_EQ(listennummern(), QStringList({"12"}));
  w->optisauen[1]->click();  // Belegt
  EXPECT_EQ(listennummern(), QStringList({"120"}));
  w->optianzeige[0]->click();
  EXPECT_TRUE(w->Label2->isHidden());
  w->optiverkauft[1]->click();
  EXPECT_EQ(listennummern(), QStringList({"FA-1"}));
  w->optianzeige[4]->click();
  EXPECT_EQ(listennummern(), QStringList({"FA-1"}));
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Hauptliste, LeereListeKorrigiertEinenFilterJeMeldung) {
  Skriptdialoge s;
  w->optianzeige[1]->click();
  // Sauen + Tragend: nobody is pregnant; one message, the status goes back to "Alle"
  s.meldung(korrekturmeldung());
  w->optisauen[2]->click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(w->optisauen[0]->isChecked());
  EXPECT_EQ(listennummern(), QStringList({"120", "12", "7'1"}));

  // no sows at all, gone ones shown: present first, then the kind
  datenbank().ausfuehren("delete from Sauen where Art = 'Sau'");
  w->filtersetzen({1, 1, 0});
  s.meldung(korrekturmeldung()).meldung(korrekturmeldung());
  w->datenschweinelesen();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(w->optiverkauft[0]->isChecked());
  EXPECT_TRUE(w->optianzeige[0]->isChecked());
  EXPECT_EQ(listennummern(), QStringList({"E5", "1%2"}));
}

TEST_F(Hauptliste, LeereHerdeOhneKorrektur) {
  Skriptdialoge s;
  datenbank().ausfuehren("delete from Sauen");
  w->datenschweinelesen();
  EXPECT_EQ(w->datali->zeilenanzahl(), 0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Hauptliste, SortierungAusDenEinstellungen) {
  einstellungstext[33] = "Art";
  einstellungstext[34] = "Nummer";
  w->datenschweinelesen();
  EXPECT_EQ(listennummern(), QStringList({"E5", "1%2", "12", "120", "7'1"}));
  // no sort field: the stored column and state; out of range becomes column 1
  einstellungstext[33].clear();
  einstellungszahl[25] = 2;
  einstellungszahl[26] = 2;
  w->datenschweinelesen();
  EXPECT_EQ(listennummern(), QStringList({"E5", "7'1", "120", "12", "1%2"}));
  einstellungszahl[25] = 40;
  w->datenschweinelesen();
  EXPECT_EQ(einstellungszahl[25], 1);
  // the user's sort by a header is remembered
  w->datali->spaltesortieren(2, 1);
  emit w->datali->sortiert();
  EXPECT_EQ(einstellungszahl[25], 2);
  EXPECT_EQ(einstellungszahl[26], 1);
}

// The list read again while memory is short for one read on the way: the sort field checked against the
// fields of Sauen (a table change has emptied what the connection knew of them, as the start's upgrade
// does), or the data sheet that follows the list. The failure is said in German, as the program's
// handler around every event says what comes past a window, and OK, the tool bar, the six menus and
// the list are usable again; the next fill reads the list whole. The empty list of a read that failed is
// no reason to correct the farmer's filter: it stays as he chose it, with no word of "no animals".
TEST_F(Hauptliste, EinLesefehlerBeimNeuladenGibtDieBedienelementeZurueck) {
  const struct {
    const char* name;
    QString sortierung;  // the first sort field
    QString anweisung;   // the read that finds no memory
    int zeilen;          // rows of the list after the failure
    Listenfilter filter = {};
  } faelle[] = {
      {"Sortierfeld", "Nummer", "pragma_table_info('Sauen')", 0},
      {"Datenblatt", "", "order by Datum desc, ID", 5},
      {"SortierfeldBeiAlles", "Nummer", "pragma_table_info('Sauen')", 0, {0, 2, 0}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Skriptdialoge s;
    w->filtersetzen(f.filter);
    einstellungstext[et::HauptlisteSortierung1] = f.sortierung;
    datenbank().jetddl(QString("create index %1 on Sauen(Rasse)").arg(f.name));
    w->datali->aktuellezeile(1);
    if (f.sortierung.isEmpty()) w->cmdok_Click();  // the sheet shown: it follows every fill
    s.meldung("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    {
      test::Speichergrenze frei;
      test::Anweisungsgrenze grenze{1, f.anweisung, 0, true};
      grenze.an(datenbank().handle());
      ausnahmeabfangen([&] {
        w->datenschweinelesen();
        return true;
      });
      test::Anweisungsgrenze::aus(datenbank().handle());
      EXPECT_EQ(grenze.gezaehlt, 1);
    }
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(w->datali->zeilenanzahl(), f.zeilen);
    EXPECT_EQ(w->filter().verkauft, f.filter.verkauft);
    EXPECT_TRUE(w->cmdok->isEnabled());
    EXPECT_TRUE(w->mleiste->isEnabled());
    for (const char* m : {"XB_Bestand", "XE_Eingabe", "A_Auswertungen", "V_Verwaltung", "O_Optionen", "H_Hilfe"})
      EXPECT_TRUE(w->menue(m)->menuAction()->isEnabled()) << m;
    EXPECT_TRUE(w->datali->isEnabled());
    EXPECT_TRUE(w->datali->ansicht()->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    w->filtersetzen({});
    w->datenschweinelesen();
    EXPECT_EQ(w->datali->zeilenanzahl(), 5);
    EXPECT_EQ(s.bericht(), "");
  }
  einstellungstext[et::HauptlisteSortierung1].clear();
}

TEST_F(Hauptliste, SucheNachDemAnfangDerNummerWoertlich) {
  einstellungszahl[25] = 2;
  einstellungszahl[26] = 1;
  w->datenschweinelesen();
  ASSERT_EQ(listennummern(), QStringList({"1%2", "12", "120", "7'1", "E5"}));
  w->t->setText("12");
  EXPECT_EQ(w->datali->aktuellezeile(), 2);
  w->t->setText("1%");
  EXPECT_EQ(w->datali->aktuellezeile(), 1);
  w->datali->aktuellezeile(5);
  w->t->setText("%");  // no wildcard: no number begins with "%", the current row stays
  EXPECT_EQ(w->datali->aktuellezeile(), 5);
  w->t->setText("1_");
  EXPECT_EQ(w->datali->aktuellezeile(), 5);
  w->t->setText("  ");
  EXPECT_EQ(w->datali->aktuellezeile(), 5);
  // an apostrophe is searched as the program stores it, with a backquote
  tier({{"Art", "Sau"}, {"Nummer", "7`9"}});
  w->datenschweinelesen();
  w->t->setText("7'");
  EXPECT_EQ(w->datali->zellentext(w->datali->aktuellezeile(), "Nummer"), "7`9");
}

TEST_F(Hauptliste, FreigabenFolgenDerAktuellenZeile) {
  for (const char* f : {"EB_Neues_Schwein", "EE_Bewegungsdaten", "EB_Statistiken", "Q_Datensicherung_neu",
                        "EB_Verkauf_Schweine"})
    fenster(f);
  w->menuepunktefreigeben();
  auto an = [&](const QString& n) { return w->menuepunkt(n)->isEnabled(); };
  EXPECT_TRUE(an("XB_schweinändern"));
  EXPECT_TRUE(w->knopf("btn_beweg_belegung")->isEnabled());
  w->datali->aktuellezeile(0);
  EXPECT_FALSE(an("XB_schweinändern"));
  EXPECT_FALSE(an("XB_schweinlöschen"));
  EXPECT_FALSE(w->knopf("btn_beweg_belegung")->isEnabled());
  EXPECT_TRUE(w->knopf("btn_beweg_ferkelverkauf")->isEnabled());  // rule 2 holds while rows exist
  EXPECT_TRUE(an("XE_Eingabe"));
  EXPECT_TRUE(w->knopf("btn_auswert_statistiken")->isEnabled());

  Skriptdialoge s;
  datenbank().ausfuehren("delete from Sauen");
  w->datenschweinelesen();
  EXPECT_FALSE(an("XB_verkaufschweine"));
  EXPECT_FALSE(w->knopf("btn_auswert_statistiken")->isEnabled());
  EXPECT_FALSE(w->knopf("btn_beweg_ferkelverkauf")->isEnabled());
  EXPECT_TRUE(w->knopf("btn_neuesschwein")->isEnabled());
  EXPECT_TRUE(w->knopf("btn_datensicherung")->isEnabled());
  // the top menus are enabled as a block at the end of every fill
  EXPECT_TRUE(an("XE_Eingabe"));
  EXPECT_TRUE(an("A_Auswertungen"));
}

TEST_F(Hauptliste, ZeilenschritteLaufenRundUndZeigenDasDatenblatt) {
  w->datali->aktuellezeile(5);
  w->abwaerts_Click(0);
  EXPECT_EQ(w->datali->aktuellezeile(), 1);
  EXPECT_TRUE(w->Text1->toPlainText().startsWith("TIERDATEN\nArt:                 Sau\nNummer:              120"));
  w->abwaerts_Click(1);
  EXPECT_EQ(w->datali->aktuellezeile(), 5);
  listezeilewechseln(1);
  EXPECT_EQ(w->datali->aktuellezeile(), 1);
  EXPECT_EQ(datali(), w->datali);
}

// Once shown, the data sheet beside the list follows the current row: a click or key, the search,
// a refill after a booking, a deletion (whose question names no animal).
TEST_F(Hauptliste, DatenblattFolgtDerAktuellenZeile) {
  auto nummer = [&] {
    const QStringList z = w->Text1->toPlainText().split('\n');
    return z.size() > 2 ? z[2].mid(21).trimmed() : QStringLiteral("<leer>");
  };
  w->datali->aktuellezeile(1);
  w->cmdok_Click();
  EXPECT_EQ(nummer(), "120");
  w->datali->aktuellezeile(3);  // a click or an arrow key
  EXPECT_EQ(nummer(), "7'1");
  w->t->setText("E");  // the search
  w->t_Change();
  EXPECT_EQ(w->datali->zellentext(w->datali->aktuellezeile(), "Nummer"), "E5");
  EXPECT_EQ(nummer(), "E5");
  // a booking renumbered the animal; the refill keeps the row, the sheet shows what is stored now
  datenbank().ausfuehren("update Sauen set Nummer = 'E6' where Nummer = 'E5'");
  listeneuladen = 1;
  w->aktivieren();
  EXPECT_EQ(w->datali->zellentext(w->datali->aktuellezeile(), "Nummer"), "E6");
  EXPECT_EQ(nummer(), "E6");
  // a deletion: the sheet names the animal that is current now, or nothing
  Skriptdialoge s;
  s.alleFragen(true);
  w->menuepunktausfuehren("XB_schweinlöschen");
  const int zeile = w->datali->aktuellezeile();
  if (zeile > 0)
    EXPECT_EQ(nummer(), w->datali->zellentext(zeile, "Nummer"));
  else
    EXPECT_EQ(w->Text1->toPlainText(), "");
  w->datali->aktuellezeile(0);
  EXPECT_EQ(w->Text1->toPlainText(), "");
}

TEST_F(Hauptliste, LoeschenMitBuchungenNurNachJa) {
  Skriptdialoge s;
  const QString frage =
      "Das Löschen eines Schweines entfernt das markierte Schwein unwiederbringlich mit allen zu diesem Schwein "
      "gehörenden Buchungen aus der Datenbank." +
      zeilenumbruch + zeilenumbruch + "Soll das markierte Schwein wirklich gelöscht werden?";
  w->datali->aktuellezeile(2);
  const qint64 id = w->datali->zellentext(2, "ID").toLongLong();
  for (const char* t : {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung", "Behandlung",
                        "Ferkelverkauf"})
    datenbank().einfuegen(t, {{"Datum", "01.02.2024"}, {"Kennung", id}});
  s.frage(frage, false);
  w->menuepunktausfuehren("XB_schweinlöschen");
  EXPECT_EQ(w->datali->zeilenanzahl(), 5);

  const QString statistik = w->bezstati->text();
  s.frage(frage, true);
  w->menuepunktausfuehren("XB_schweinlöschen");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listennummern(), QStringList({"120", "7'1", "E5", "1%2"}));
  EXPECT_EQ(datenbank().wert("select count(*) from Sauen where ID = ?", {id}).toInt(), 0);
  EXPECT_EQ(datenbank().wert("select count(*) from Behandlung").toInt(), 0);
  EXPECT_EQ(w->bezstati->text(), statistik);  // the line keeps its numbers until the next fill
}

namespace {
// From the first commit on, the database refuses every delete from Sauen (as when another
// program takes the file right after the delete).
struct SauenNachCommitGesperrt {
  sqlite3* db;
  bool committed = false;
  explicit SauenNachCommitGesperrt(sqlite3* h) : db(h) {
    sqlite3_commit_hook(db, [](void* p) { static_cast<SauenNachCommitGesperrt*>(p)->committed = true; return 0; }, this);
    sqlite3_set_authorizer(
        db,
        [](void* p, int aktion, const char* tabelle, const char*, const char*, const char*) {
          const bool sperren = static_cast<SauenNachCommitGesperrt*>(p)->committed && aktion == SQLITE_DELETE &&
                               tabelle && QString::fromUtf8(tabelle).compare("Sauen", Qt::CaseInsensitive) == 0;
          return sperren ? SQLITE_DENY : SQLITE_OK;
        },
        this);
  }
  ~SauenNachCommitGesperrt() {
    sqlite3_set_authorizer(db, nullptr, nullptr);
    sqlite3_commit_hook(db, nullptr, nullptr);
  }
};
}  // namespace

TEST_F(Hauptliste, NachDemLoeschenNimmtDieListeNurDieZeileWeg) {
  // The window deletes the animal its own way; the list's row goes without a second delete of
  // its own, which could fail and leave the deleted animal in the list with a stray warning.
  Skriptdialoge s;
  s.frage("Das Löschen eines Schweines entfernt das markierte Schwein unwiederbringlich mit allen zu diesem Schwein "
          "gehörenden Buchungen aus der Datenbank." +
              zeilenumbruch + zeilenumbruch + "Soll das markierte Schwein wirklich gelöscht werden?",
          true);
  w->datali->aktuellezeile(2);
  const qint64 id = w->datali->zellentext(2, "ID").toLongLong();
  {
    SauenNachCommitGesperrt sperre(datenbank().handle());
    w->menuepunktausfuehren("XB_schweinlöschen");
  }
  EXPECT_EQ(s.bericht().toStdString(), "");
  EXPECT_EQ(listennummern(), QStringList({"120", "7'1", "E5", "1%2"}));
  EXPECT_EQ(datenbank().wert("select count(*) from Sauen where ID = ?", {id}).toInt(), 0);
}

// A database file this user may not write: compaction is refused as a booking would be, and the
// program goes on (run as a user without special rights in a child process).
TEST_F(Hauptliste, SchreibgeschuetzteDatenbankWirdNichtKomprimiert) {
  const QByteArray vorher = [&] {
    QFile f(datenbankpfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  // write-protected; a root run takes the rights of another user for it
  QFile::setPermissions(datenbankpfad, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const test::Kindergebnis e = test::ohneRechte([&](QString* bericht) {
    Skriptdialoge s;
    s.frage("~Soll die Datenbasis wirklich komprimiert werden?", true)
        .meldung("Die Datenbank ist schreibgeschützt, es kann nichts gespeichert werden. (Fehlercode 8)");
    w->menuepunktausfuehren("O_Datenbankkomprimieren");
    *bericht = s.bericht();
    return s.fertig() && !sofortbeendet;
  });
  QFile::setPermissions(datenbankpfad, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(e.beendet);
  EXPECT_TRUE(e.ok) << e.text.toStdString();
  QFile f(datenbankpfad);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vorher);
  EXPECT_FALSE(QFile::exists(daten + "/ebrix2.$$$"));
}

TEST_F(Hauptliste, KomprimierenBeendetDasProgrammOhneEinstellungen) {
  Skriptdialoge s;
  const QString frage =
      "Soll die Datenbasis wirklich komprimiert werden?" + zeilenumbruch + zeilenumbruch +
      "Durch das komprimieren werden alle als gelöscht markierten Datensätze endgültig aus der Datenbank entfernt. "
      "Eine Komprimierung ist nur erforderlich, wenn Sie einige (oder eher viele) Daten gelöscht haben!";
  s.frage(frage, false);
  w->menuepunktausfuehren("O_Datenbankkomprimieren");
  EXPECT_FALSE(sofortbeendet);

  const QByteArray einstellungenVorher = [&] {
    QFile f(daten + "/Einstellungen.kx2");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  einstellungszahl[62] = 4;
  w->filtersetzen({2, 0, 0});
  s.frage(frage, true)
      .meldung("Die Komprimierung wurde erfolgreich abgeschlossen." + zeilenumbruch + zeilenumbruch +
               "EBRIX 2.0 wird nun beendet. Bitte starten Sie EBRIX neu, damit die Datenbasis geladen wird!");
  w->menuepunktausfuehren("O_Datenbankkomprimieren");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(sofortbeendet);
  EXPECT_FALSE(QFile::exists(daten + "/ebrix2.$$$"));
  w->close();  // the exit routine does not run any more
  QFile f(daten + "/Einstellungen.kx2");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), einstellungenVorher);
  Datenbank db;
  db.oeffnen(daten + "/ebrix2.mdb");
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 6);
}

TEST_F(Hauptliste, MisslungeneKomprimierungMeldetUndArbeitetWeiter) {
  Skriptdialoge s;
  QDir().mkpath(daten + "/ebrix2.$$$");
  s.frage("~Soll die Datenbasis wirklich komprimiert werden?", true)
      .meldung("Bei der Komprimierung ist ein Fehler aufgetreten! Bitte beachten Sie, daß Sie nur Access-Dateien "
               "packen können und diese Dateien von keinem Nutzer geöffnet sein darf (auch nicht von Ihnen selbst)!");
  w->menuepunktausfuehren("O_Datenbankkomprimieren");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(sofortbeendet);
  EXPECT_EQ(datenbank().wert("select count(*) from Sauen").toInt(), 6);
}

// A file whose row points to a page far past its end (a sector gone bad, a copy cut short): the copy
// that compacts it fails, as if the disk were full or on the bad page. It is no failure of the
// compaction but damage of the file: said as the list says it (with the advice to restore the last
// backup), every write held from then on, and the file stays as it was, byte for byte.
TEST_F(Hauptliste, EineBeschaedigteDateiWirdNichtKomprimiertSondernAlsBeschaedigtGemeldet) {
  const struct {
    const char* name;
    int zeilen;  // one row longer than a page, or rows for more than a page
    int laenge;
    int kopie;  // what the copy alone meets: a full disk, or a bad page
  } faelle[] = {{"Blatt", 1, 6000, SQLITE_FULL}, {"Innen", 400, 20, SQLITE_CORRUPT}};
  datenbank().schliessen();
  QFile datei(datenbankpfad);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QByteArray gesund = datei.readAll();
  datei.close();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    datenbank().schliessen();  // the hold of the case before ends with its connection
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    ASSERT_EQ(datei.write(gesund), gesund.size());
    datei.close();
    datenbank().oeffnen(datenbankpfad);
    test::notizenVerbiegen(datenbank(), f.zeilen, f.laenge);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QByteArray vorher = datei.readAll();
    datei.close();
    try {
      datenbank().kompaktkopie(ordner.filePath("kopie.mdb"));
      ADD_FAILURE() << "kopiert";
    } catch (const DatenbankFehler& e) {
      EXPECT_EQ(e.sqlitecode & 0xff, f.kopie) << e.meldung.toStdString();
    }

    Skriptdialoge s;
    s.frage("~Soll die Datenbasis wirklich komprimiert werden?", true).meldung(beschaedigtmeldung(datenbankpfad));
    w->menuepunktausfuehren("O_Datenbankkomprimieren");
    EXPECT_EQ(s.bericht(), "");
    EXPECT_FALSE(sofortbeendet);
    EXPECT_EQ(datenbank().schreibsperrgrund().toStdString(), beschaedigtmeldung(datenbankpfad).toStdString());
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_TRUE(datei.readAll() == vorher);
    datei.close();
    EXPECT_FALSE(QFileInfo::exists(komprimierungsdateiname(datenbankpfad)));
    EXPECT_FALSE(QFileInfo::exists(komprimierungsdateiname(datenbankpfad) + ".teil"));
  }
}

// After the damage was told, every write is held and a refused write says nothing more: compaction, which
// would write the whole file anew, says itself that it does not compact the damaged file, with the advice
// to restore the last backup, and leaves the file as it was.
TEST_F(Hauptliste, NachDemGesagtenSchadenSagtDasKomprimierenWarumEsNichtKomprimiert) {
  {
    Skriptdialoge s;
    s.meldung(beschaedigtmeldung(datenbankpfad));
    schadenmelden(datenbank(), beschaedigtmeldung(datenbankpfad));
    EXPECT_EQ(s.bericht(), "");
  }
  QFile datei(datenbankpfad);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QByteArray vorher = datei.readAll();
  datei.close();
  Skriptdialoge s;
  s.frage("~Soll die Datenbasis wirklich komprimiert werden?", true)
      .meldung("Die Datenbank \"" + QDir::toNativeSeparators(datenbankpfad) +
               "\" wird nicht komprimiert, weil sie beschädigt ist. Damit nichts weiter verloren geht, wird nichts "
               "mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die letzte Datensicherung zurück.");
  w->menuepunktausfuehren("O_Datenbankkomprimieren");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(sofortbeendet);
  EXPECT_TRUE(datenbank().offen());
  EXPECT_EQ(datenbank().schreibsperrgrund().toStdString(), beschaedigtmeldung(datenbankpfad).toStdString());
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  EXPECT_TRUE(datei.readAll() == vorher);
  datei.close();
  EXPECT_FALSE(QFileInfo::exists(komprimierungsdateiname(datenbankpfad)));
  EXPECT_FALSE(QFileInfo::exists(komprimierungsdateiname(datenbankpfad) + ".teil"));
}

TEST_F(Hauptliste, DatenblattDruckenSchreibtListeTxt) {
  Skriptdialoge s;
  fenster("EA_Textausgabe");
  w->datali->aktuellezeile(2);
  w->comdrucken_Click();
  EXPECT_EQ(geoeffnet, QStringList({"EA_Textausgabe  0"}));
  EXPECT_EQ(textdatei, daten + "/LISTE.TXT");
  QString inhalt;
  ASSERT_TRUE(textdateiLesen(textdatei, &inhalt));
  EXPECT_TRUE(inhalt.startsWith("TIERDATEN\r\nArt:                 Sau\r\nNummer:              12\r\n"));
  EXPECT_TRUE(inhalt.endsWith("\r\n\r\n"));

  w->datali->aktuellezeile(0);
  s.meldung("Sie müssen zuerst ein Tier auswählen, bevor Sie die Daten listen/drucken können.");
  w->comdrucken_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 1);
}

// ------------------------------------------------------------------ menus

TEST_F(Hauptliste, MenuesUndWerkzeugleisteMitIhrenTexten) {
  EXPECT_EQ(w->menuepunkt("XB_neueschweine")->text(), "Neue Schweine &eingeben (Sauen, Eber, Masttiere)");
  EXPECT_EQ(w->menuepunkt("XB_beenden")->text(), " &Beenden");
  EXPECT_EQ(w->menuepunkt("A_awbestandsregister")->text(), "Bestands&register nach § 24 c VVVO");
  EXPECT_EQ(w->menuepunkt("V_Terminverwaltung")->text(), "&Terminverwaltung (zyklusunabhängige Termine)");
  EXPECT_EQ(w->menue("XE_Eingabe")->title(), "&Eingabe");
  EXPECT_EQ(w->menuepunktnamen().size(), 54);
  EXPECT_EQ(w->knopfschluessel().size(), 18);
  EXPECT_EQ(w->knopf("btn_beweg_trächtig")->toolTip(), "Trächtigkeitsfeststellung eingeben");
  EXPECT_EQ(w->knopf("btn_auswert_Statusplan")->toolTip(), "Auswertung Statuspläne");
  EXPECT_EQ(w->popupliste->actions().size(), 12);
  EXPECT_EQ(w->popupliste->actions()[1]->text(), "&Ändern");
  EXPECT_TRUE(w->popupliste->actions()[3]->isSeparator());
}

// Alt and the underlined letter as a desktop sends them: the top menu opens, its item's letter runs it.
TEST_F(Hauptliste, AltUndBuchstabeOeffnenMenuepunkte) {
  fenster("EO_Einstellungen");
  fenster("EB_Statistiken");
  w->menuepunktefreigeben();
  test::alsfensterzeigen(*w);
  const std::tuple<Qt::Key, Qt::Key, const char*> wege[] = {{Qt::Key_O, Qt::Key_E, "EO_Einstellungen"},
                                                            {Qt::Key_A, Qt::Key_T, "EB_Statistiken"}};
  for (const auto& [menue, punkt, form] : wege) {
    geoeffnet.clear();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), menue, Qt::AltModifier);
    auto* offen = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(offen, nullptr) << form;
    QTest::keyClick(offen, punkt);
    EXPECT_EQ(geoeffnet, QStringList({QString("%1  0").arg(form)}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(Hauptliste, MenuepunkteOeffnenIhreFensterMitDenUebergaben) {
  Skriptdialoge s;
  fenster("EE_Bewegungsdaten");
  fenster("EB_Neues_Schwein");
  fenster("EB_Verkauf_Schweine");
  w->menuepunktausfuehren("XE_absetzung");
  w->mleiste_ButtonClick("btn_beweg_behandlung");
  w->menuepunktausfuehren("XB_schweinändern");
  EXPECT_EQ(statusneuberechnen, 0);  // consumed by the activation after the window closed
  w->menuepunktausfuehren("XB_verkaufschweine");
  EXPECT_EQ(geoeffnet, QStringList({"EE_Bewegungsdaten  3", "EE_Bewegungsdaten  7", "EB_Neues_Schwein Ändern 7",
                                    "EB_Verkauf_Schweine Ändern 7"}));
  // a window that is not in the program yet: its item does nothing, and no flag
  w->menuepunktausfuehren("A_awstatistiken");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 4);
}

TEST_F(Hauptliste, PunkteUndKnoepfeOhneIhrFensterSindGesperrt) {
  // Only what the program has: no item opens a note instead of its window.
  w->menuepunktefreigeben();
  for (const char* n : {"A_awstatistiken", "a_awsauenkarte", "O_Datensicherung", "O_Updatemanager", "XE_belegung",
                        "XB_neueschweine", "XB_verkaufschweine", "hilfebestand"})
    EXPECT_FALSE(w->menuepunkt(QString::fromUtf8(n))->isEnabled()) << n;
  for (const char* k : {"btn_auswert_statistiken", "btn_datensicherung", "btn_beweg_belegung", "btn_neuesschwein"})
    EXPECT_FALSE(w->knopf(QString::fromUtf8(k))->isEnabled()) << k;
  EXPECT_FALSE(w->popupliste->actions()[0]->isEnabled());
  EXPECT_FALSE(w->popupliste->actions()[4]->isEnabled());
  // always there: deleting, the actions on marked animals, compaction, the selection window
  for (const char* n : {"XB_schweinlöschen", "XB_Stallnrneuzuordnen", "O_Datenbankkomprimieren",
                        "XB_schweineselektieren", "XB_beenden"})
    EXPECT_TRUE(w->menuepunkt(QString::fromUtf8(n))->isEnabled()) << n;
  EXPECT_TRUE(w->popupliste->actions()[2]->isEnabled());

  // once a window is there, its items and buttons follow the list's rules again
  fenster("EB_Statistiken");
  fenster("EH_Hilfe");
  fenster("EB_Neues_Schwein");
  w->menuepunktefreigeben();
  EXPECT_TRUE(w->menuepunkt("A_awstatistiken")->isEnabled());
  EXPECT_TRUE(w->knopf("btn_auswert_statistiken")->isEnabled());
  EXPECT_TRUE(w->menuepunkt("hilfebestand")->isEnabled());
  EXPECT_TRUE(w->popupliste->actions()[1]->isEnabled());
  w->datali->aktuellezeile(0);
  EXPECT_FALSE(w->menuepunkt("XB_schweinändern")->isEnabled());
  EXPECT_TRUE(w->menuepunkt("XB_neueschweine")->isEnabled());

  // the update prompt and the backup question lead into windows: without them, neither is shown
  Skriptdialoge s;
  einstellungszahl[68] = 19;
  w->erstaktivierung = 0;
  w->aktivieren();
  EXPECT_EQ(einstellungszahl[68], 20);
  einstellungszahl[50] = 0;
  einstellungstext[26] = "01.01.2024";
  w->close();
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Hauptliste, DatenbankfehlerEinesFenstersWirdGemeldet) {
  Skriptdialoge s;
  fenster("EB_Statistiken", [] { throw DatenbankFehler("Die Tabelle fehlt."); });
  s.meldung("Die Tabelle fehlt.");
  w->menuepunktausfuehren("A_awstatistiken");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(Hauptliste, FensterAendertDatenUndDieListeHoltAuf) {
  Skriptdialoge s;
  fenster("EB_Neues_Schwein", [] { datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "99"}, {"L_Belegung", "01.06.2024"}}); });
  w->menuepunktausfuehren("XB_neueschweine");
  EXPECT_TRUE(listennummern().contains("99"));
  EXPECT_EQ(datenbank().wert("select Status from Sauen where Nummer = '99'").toString(), "B");
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Hauptliste, JedesFensterHoltNachDemSchliessenDieListeNach) {
  // A piglet purchase registers animals and asks for the refill; the settings ask for it too.
  fenster("EB_Verkauf_Ferkel", [] {
    datenbank().einfuegen("Sauen", {{"Art", "Ferkel"}, {"Nummer", "F9"}});
    listeneuladen = 1;
  });
  fenster("EO_Einstellungen", [] {
    datenbank().einfuegen("Sauen", {{"Art", "Mast"}, {"Nummer", "M9"}});
    listeneuladen = 1;
  });
  fenster("KV_Updatemanager", [] {
    datenbank().einfuegen("Sauen", {{"Art", "Mast"}, {"Nummer", "M10"}});
    listeneuladen = 1;
  });
  w->menuepunktausfuehren("XB_ferkeleinverkauf");
  EXPECT_TRUE(listennummern().contains("F9"));
  w->mleiste_ButtonClick("btn_einstellungen");
  EXPECT_TRUE(listennummern().contains("M9"));
  w->menuepunktausfuehren("O_Updatemanager");
  EXPECT_TRUE(listennummern().contains("M10"));
  EXPECT_EQ(listeneuladen, 0);
}

TEST_F(Hauptliste, AktionenAufMarkiertenTierenArbeitenAufDerListe) {
  Skriptdialoge s;
  s.meldung("Sie können die Schweine auch mit gedrückter STRG-Taste und der Maus markieren.");
  w->menuepunktausfuehren("XB_selektiertetieremarkieren");
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w->datali->markiertanzahl(), 1);
  EXPECT_TRUE(w->datali->zeilemarkiert(1));
  // the marked animals become the selected ones, and the list shows it after its refill
  w->datali->zeilemarkiert(1, false);
  w->datali->zeilemarkiert(4, true);
  w->menuepunktausfuehren("XB_markierteschweineselektieren");
  EXPECT_EQ(datenbank().wert("select group_concat(Nummer) from Sauen where Selektiert = 'X'").toString(), "E5");
  EXPECT_TRUE(w->bezstati->text().endsWith("Selektiert=1"));
  EXPECT_EQ(w->datali->zellentext(4, "Selektiert"), "X");
}

TEST_F(Hauptliste, HilfeMenueSetztDasThema) {
  Skriptdialoge s;
  QString thema;
  fensterRegistrieren("EH_Hilfe", [&](QWidget*) { thema = hilfethema; });
  w->menuepunktausfuehren("hilfewieanfangen");
  EXPECT_EQ(thema, "Hilfe_Wieanfangen");
  w->menuepunktausfuehren("H_Hilfeoptionen");
  EXPECT_EQ(thema, "Hilfe_Optionen");
}

TEST_F(Hauptliste, PopupBrauchtEinAktuellesTierAusserFuerNeu) {
  Skriptdialoge s;
  fenster("EB_Neues_Schwein");
  fenster("EE_Bewegungsdaten");
  w->datali->aktuellezeile(0);
  s.meldung("Bitte markieren Sie zuerst das Schwein, das Sie ändern oder löschen möchten oder bei dem Sie Buchungen "
            "eintragen möchten!");
  w->popzeile_Click(4);
  w->popzeile_Click(0);
  EXPECT_EQ(geoeffnet, QStringList({"EB_Neues_Schwein Neu 0"}));
  w->datali->aktuellezeile(1);
  w->popzeile_Click(5);
  EXPECT_EQ(geoeffnet.last(), "EE_Bewegungsdaten Neu 1");
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace

namespace {

TEST(Fenstertabelle, VorhandeneFensterSindAngemeldet) {
  const QStringList vorher = registriertefenster();
  fensteranmelden();
  for (const char* f : {"EA_Textausgabe", "EH_Hilfe", "EB_Neues_Schwein", "EE_Bewegungsdaten", "EO_Einstellungen",
                        "EV_Bestandsdaten", "EV_Arbeitsplandaten", "EV_Medizin", "EV_Stichworte", "EV_Termine"})
    EXPECT_TRUE(fensterregistriert(f)) << f;
  EXPECT_FALSE(fensteroeffnen("EB_Gibtsnicht", nullptr));
  for (const QString& f : registriertefenster())
    if (!vorher.contains(f)) fensterRegistrieren(f, {});
}

}  // namespace
