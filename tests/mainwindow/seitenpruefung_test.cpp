// The whole page check at every start, on a connection of its own while the list is shown: damage
// that keeps the file's size and time (bad sectors, a copy that keeps times) is found after the
// opening, said in German, and every write refused from then on.
#include <gtest/gtest.h>

#include <new>
#include <system_error>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QThread>
#include <sqlite3.h>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "mainwindow/ea_ebrix.h"
#include "mainwindow/fenstertabelle.h"
#include "mainwindow/startpruefungen.h"
#include "common/speichergrenze.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/gitter.h"

using namespace ebrix;

namespace {

struct Seitenpruefungstart : ::testing::Test {
  QTemporaryDir ordner;
  QString daten;
  QString pfad;
  void SetUp() override {
    daten = ordner.path() + "/Daten";
    pfad = daten + "/ebrix2.mdb";
    ASSERT_TRUE(QDir().mkpath(daten));
    qputenv("EBRIX2_DATENORDNER", daten.toUtf8());
    datenbank().schliessen();
    datenbankdateianlegen(pfad);
    Datenbank d;
    d.oeffnen(pfad);
    d.einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "4711"}});
  }
  void TearDown() override {
    seitenpruefbremseSetzen({});
    datenbank().schliessen();
    qunsetenv("EBRIX2_DATENORDNER");
  }
  QByteArray inhalt() {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Overwrites the start of a table's root page, then gives the file its old time back.
  void beschaedigen(const QString& tabelle) {
    int seite = 0, groesse = 0;
    {
      Datenbank d;
      d.oeffnen(pfad);
      seite = d.wert("select rootpage from sqlite_master where name = ?", {tabelle}).toInt();
      groesse = d.wert("pragma page_size").toInt();
    }
    const QDateTime zeit = QFileInfo(pfad).lastModified();
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(seite - 1) * groesse));
    f.write(QByteArray(100, '\xEE'));
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    f.close();
  }
  // Memory is short for the opening's page check alone, from its start to its end: the reads of the
  // tables' fields after it find enough. Ended by oeffnungspruefprobeSetzen({}) and an empty trace.
  static void oeffnungspruefungOhneSpeicher() {
    oeffnungspruefprobeSetzen([] {
      sqlite3_trace_v2(
          datenbank().handle(), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE,
          [](unsigned art, void*, void* st, void*) {
            if (!QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).contains("quick_check")) return 0;
            if (art == SQLITE_TRACE_STMT)
              test::speichergrenzeSetzen(0);
            else
              test::Speichergrenze::aufheben();
            return 0;
          },
          nullptr);
    });
  }
  static void warten(const EA_Ebrix& w) {
    const QDeadlineTimer frist(30000);
    while (w.seitenpruefunglaeuft() && !frist.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    QCoreApplication::processEvents();
  }
};

TEST_F(Seitenpruefungstart, SchadenBeiGleicherGroesseUndZeitWirdGefundenUndSperrtJedesSchreiben) {
  pruefvermerksetzen(pfad);  // as the last orderly close left it
  const qint64 groesse = QFileInfo(pfad).size();
  beschaedigen("Belegung");
  ASSERT_EQ(QFileInfo(pfad).size(), groesse);
  ASSERT_TRUE(pruefvermerkgilt(pfad));  // size and time as noted: the opening does not see it

  Skriptdialoge s;
  s.meldung(beschaedigtmeldung(pfad));
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  warten(w);
  EXPECT_FALSE(w.seitenpruefunglaeuft());
  EXPECT_EQ(s.bericht(), "");

  const QByteArray vorher = inhalt();
  const struct {
    const char* name;
    std::function<void()> schreiben;
  } versuche[] = {
      {"einfuegen", [] { datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}); }},
      {"aendern", [] { datenbank().ausfuehren("update Sauen set Nummer = 'x'"); }},
      {"Transaktion", [] { Transaktion t(datenbank()); }},
  };
  for (const auto& v : versuche) {
    SCOPED_TRACE(v.name);
    try {
      v.schreiben();
      ADD_FAILURE() << "geschrieben";
    } catch (const DatenbankFehler& e) {
      EXPECT_EQ(e.meldung, beschaedigtmeldung(pfad));
    }
  }
  EXPECT_EQ(inhalt(), vorher);
  // Reading goes on: the farmer can still look up and print what is there.
  EXPECT_EQ(datenbank().wert("select Nummer from Sauen").toString(), "4711");

  w.beenden();
  EXPECT_FALSE(pruefvermerkgilt(pfad));  // the next start checks before anything reads the file
}

TEST_F(Seitenpruefungstart, EinGesunderBestandBleibtBeschreibbar) {
  pruefvermerksetzen(pfad);
  Skriptdialoge s;
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  warten(w);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_GT(datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}), 0);
  EXPECT_EQ(seitenpruefung(pfad), "");
}

// What a check reports: how often, and the last finding.
std::function<void(const QString&)> melden(int& gemeldet, QString& befund) {
  return [&gemeldet, &befund](const QString& b) {
    ++gemeldet;
    befund = b;
  };
}

// The check itself, as the start runs it on its own thread: damage found, a sound file passes, and
// a check broken off (the program ends) reports nothing.
TEST_F(Seitenpruefungstart, DiePruefungAllein) {
  EXPECT_EQ(seitenpruefung(pfad), "");
  beschaedigen("Belegung");
  EXPECT_EQ(seitenpruefung(pfad), beschaedigtmeldung(pfad));
  const std::atomic<bool> abbruch{true};
  EXPECT_EQ(seitenpruefung(pfad, &abbruch), "");
  int gemeldet = 0;
  QString befund;
  {
    Seitenpruefung p;
    p.starten(pfad, melden(gemeldet, befund));
  }  // destroyed at once: waits for the thread, reports nothing afterwards
  QCoreApplication::processEvents();
  EXPECT_EQ(gemeldet, 0);
  // Left to run, the same check reports the damage once, on this thread.
  {
    Seitenpruefung p;
    p.starten(pfad, melden(gemeldet, befund));
    const QDeadlineTimer frist(30000);
    while (p.laeuft() && !frist.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(gemeldet, 1);
  EXPECT_EQ(befund, beschaedigtmeldung(pfad));
}

// With no thread to be had the check runs on the caller: the damage is still found and reported once.
TEST_F(Seitenpruefungstart, OhneFadenPrueftDerAufruferSelbst) {
  beschaedigen("Belegung");
  for (const bool speicher : {false, true}) {
    SCOPED_TRACE(speicher);
    fadenstartprobeSetzen([speicher] {
      if (speicher) throw std::bad_alloc();
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    int gemeldet = 0;
    QString befund;
    {
      Seitenpruefung p;
      p.starten(pfad, melden(gemeldet, befund));
      fadenstartprobeSetzen({});
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(gemeldet, 1);
    EXPECT_EQ(befund, beschaedigtmeldung(pfad));
  }
}

// A booking made right after the start, before the check has spoken: on a damaged file it is
// refused with the damage message and the file stays as it was; on a sound one it is stored as
// soon as the check has ended. Every way a window writes is held.
TEST_F(Seitenpruefungstart, EineBuchungGleichNachDemStartWartetAufDieSeitenpruefung) {
  const qint64 sau = 1;  // the one sow of the fixture
  const struct {
    const char* name;
    std::function<void()> schreiben;
  } versuche[] = {
      {"einfuegen", [] { datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}); }},
      {"Transaktion",
       [sau] {
         Transaktion t(datenbank());
         datenbank().ausfuehren("update Sauen set Nummer = 'neu' where ID = ?", {sau});
         t.bestaetigen();
       }},
      {"Anweisung",
       [] {
         Anweisung a(datenbank(), std::string_view("delete from Sauen"));
         a.ausfuehren();
       }},
  };
  const QByteArray gesund = inhalt();
  beschaedigen("Belegung");
  const QByteArray beschaedigt = inhalt();
  for (const bool schaden : {true, false}) {
    for (const auto& v : versuche) {
      SCOPED_TRACE(std::string(v.name) + (schaden ? " beschädigt" : " gesund"));
      datenbank().schliessen();
      {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(schaden ? beschaedigt : gesund);
      }
      pruefvermerksetzen(pfad);  // as the last orderly close left it: the opening reads no page
      Skriptdialoge s;
      if (schaden) s.meldung(beschaedigtmeldung(pfad));
      EA_Ebrix w;
      w.programmende = [] {};
      ASSERT_TRUE(w.laden());
      if (schaden) {
        try {
          v.schreiben();
          ADD_FAILURE() << "in die beschädigte Datei geschrieben";
        } catch (const DatenbankFehler& e) {
          EXPECT_EQ(e.meldung, beschaedigtmeldung(pfad));
        }
        EXPECT_EQ(inhalt(), beschaedigt);
      } else {
        EXPECT_NO_THROW(v.schreiben());
        EXPECT_NE(inhalt(), gesund);
        EXPECT_EQ(datenbank().schreibsperrgrund(), "");
      }
      EXPECT_FALSE(w.seitenpruefunglaeuft());
      warten(w);  // the check's own report comes to nothing more
      EXPECT_EQ(s.bericht(), "");
      EXPECT_EQ(s.gesehen().size(), schaden ? 1 : 0);
    }
  }
}

// The list cannot be read at the first showing (its table's root page is damaged): that is the
// check's finding at once, before the check itself has ended: the damage message, every write
// refused, and no first-start hint over an empty list.
TEST_F(Seitenpruefungstart, EinLesefehlerDerListeIstGleichDerBefund) {
  pruefvermerksetzen(pfad);
  beschaedigen("Sauen");
  ASSERT_TRUE(pruefvermerkgilt(pfad));
  const QByteArray vorher = inhalt();
  Skriptdialoge s;
  s.meldung(beschaedigtmeldung(pfad));
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  w.aktivieren();  // the first showing, before any event delivers the check's report
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(s.gesehen().size(), 1);
  EXPECT_EQ(s.gesehen()[0].art, Dialogart::Meldung);
  EXPECT_EQ(datenbank().schreibsperrgrund(), beschaedigtmeldung(pfad));
  try {
    datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}});
    ADD_FAILURE() << "geschrieben";
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, beschaedigtmeldung(pfad));
  }
  warten(w);
  EXPECT_EQ(s.gesehen().size(), 1);  // the check's own finding is not said twice
  EXPECT_EQ(inhalt(), vorher);
}

// Memory running out while the check after the start reads is no damage: the farmer reads why the
// file could not be checked, nothing is held or refused, and the orderly close leaves no note, so the
// next start checks the file again. The memory runs short once the window is loaded and the check
// has read some pages.
TEST_F(Seitenpruefungstart, OhneSpeicherBleibtDieDateiUngeprueftAberBeschreibbarUndOhneVermerk) {
  {
    Datenbank d;
    d.oeffnen(pfad);
    d.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                 "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
  }
  pruefvermerksetzen(pfad);  // the opening reads no page: the check after the start is the one
  test::Speichergrenze grenze;
  std::atomic<bool> geladen{false};
  int gelesen = 0;
  const QDeadlineTimer frist(10000);
  seitenpruefbremseSetzen([&] {
    while (!geladen && !frist.hasExpired()) QThread::msleep(1);
    if (++gelesen == 20) test::speichergrenzeSetzen(256 << 10);
  });
  Skriptdialoge s;
  s.meldung(ungeprueftmeldung(pfad, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)"));
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  geladen = true;
  warten(w);
  grenze.aufheben();
  seitenpruefbremseSetzen({});
  EXPECT_GE(gelesen, 20);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().schreibsperrgrund(), "");
  EXPECT_FALSE(datenbank().schreibenangehalten());
  EXPECT_GT(datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}), 0);
  w.beenden();
  EXPECT_FALSE(pruefvermerkgilt(pfad));
}

// The same when memory runs out in the check at opening (no note after a crash): the file opens,
// the farmer reads why it was not checked, nothing is held, and the close leaves no note.
TEST_F(Seitenpruefungstart, OhneSpeicherBeimOeffnenOeffnetSieUngeprueftUndOhneVermerk) {
  {
    Datenbank d;
    d.oeffnen(pfad);
    d.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                 "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
  }
  ASSERT_FALSE(pruefvermerkgilt(pfad));
  // the memory comes back once the farmer has been told
  struct Aufhebend : Skriptdialoge {
    using Skriptdialoge::meldung;
    void meldung(const QString& text, Symbol symbol, const QString& titel) override {
      test::Speichergrenze::aufheben();
      Skriptdialoge::meldung(text, symbol, titel);
    }
  } s;
  s.meldung(ungeprueftmeldung(pfad, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)"));
  test::Speichergrenze grenze;
  oeffnungspruefprobeSetzen([] { test::speichergrenzeSetzen(256 << 10); });
  EA_Ebrix w;
  w.programmende = [] {};
  const bool geladen = w.laden();
  oeffnungspruefprobeSetzen({});
  grenze.aufheben();
  ASSERT_TRUE(geladen) << s.bericht().toStdString();
  warten(w);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().schreibsperrgrund(), "");
  EXPECT_GT(datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}), 0);
  w.beenden();
  EXPECT_FALSE(pruefvermerkgilt(pfad));
}

// Memory short at the opening's check and still short when the check after the start runs (with no
// thread to be had it runs while the window loads): the farmer reads once that the file could not be
// checked, after the list, and the close leaves no note.
TEST_F(Seitenpruefungstart, OhneSpeicherBeimOeffnenUndDanachWirdEsEinmalGesagt) {
  {
    Datenbank d;
    d.oeffnen(pfad);
    d.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                 "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
  }
  ASSERT_FALSE(pruefvermerkgilt(pfad));
  Skriptdialoge s;
  s.meldung(ungeprueftmeldung(pfad, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)"));
  EA_Ebrix w;
  w.programmende = [] {};
  bool geladen = false;
  {
    test::Speichergrenze grenze;
    oeffnungspruefprobeSetzen([] { test::speichergrenzeSetzen(256 << 10); });
    fadenstartprobeSetzen([] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); });
    geladen = w.laden();
    fadenstartprobeSetzen({});
    oeffnungspruefprobeSetzen({});
  }
  ASSERT_TRUE(geladen) << s.bericht().toStdString();
  const QDeadlineTimer frist(30000);
  while ((w.erstaktivierung == 0 || w.seitenpruefunglaeuft()) && !frist.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(s.gesehen().size(), 1);
  EXPECT_EQ(datenbank().schreibsperrgrund(), "");
  w.beenden();
  EXPECT_FALSE(pruefvermerkgilt(pfad));
  w.hide();
}

// A damaged file whose check at opening could not run for lack of memory: the list's read meets the
// damage before the farmer has been told anything, and he reads the damage alone, not first that he
// can work on.
TEST_F(Seitenpruefungstart, EinSchadenDenDieListeFindetWirdAlleinGesagt) {
  beschaedigen("Sauen");
  ASSERT_FALSE(pruefvermerkgilt(pfad));
  oeffnungspruefungOhneSpeicher();
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  EA_Ebrix w;
  w.programmende = [] {};
  bool geladen = false;
  {
    test::Speichergrenze grenze;
    geladen = w.laden();
    oeffnungspruefprobeSetzen({});
  }
  if (datenbank().offen()) sqlite3_trace_v2(datenbank().handle(), 0, nullptr, nullptr);
  ASSERT_TRUE(geladen) << (s.gesehen().isEmpty() ? std::string() : s.gesehen().first().text.toStdString());
  const QDeadlineTimer frist(30000);
  while ((w.erstaktivierung == 0 || w.seitenpruefunglaeuft()) && !frist.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  QStringList gesagt;
  for (const auto& g : s.gesehen()) gesagt << g.text;
  EXPECT_EQ(gesagt.join(" | ").toStdString(), beschaedigtmeldung(pfad).toStdString());
  EXPECT_EQ(datenbank().schreibsperrgrund(), beschaedigtmeldung(pfad));
  w.hide();
}

// Damage known before the farmer would read that the file could not be checked is said alone, and
// "not checked" not at all. Two orders, each fixed: the check after the start runs short of memory and
// reports before the first activation, whose reads of the sows meet the damage; or the opening's check
// runs short, and the check after the start (run while the window loads, no thread to be had) has found
// damage where the list does not read when the first activation comes, before its report.
TEST_F(Seitenpruefungstart, EinSchadenVorDemHinweisWirdAlleinGesagt) {
  const struct {
    const char* name;
    const char* tabelle;  // whose root page is damaged
    bool oeffnungOhneSpeicher;  // else the check after the start runs short
  } faelle[] = {
      {"die Prüfung danach ohne Speicher, die Liste trifft den Schaden", "Sauen", false},
      {"die Prüfung beim Öffnen ohne Speicher, die danach fand den Schaden", "Belegung", true},
  };
  {
    Datenbank d;
    d.oeffnen(pfad);
    d.ausfuehren("update Sauen set Status = ''");  // the status run writes nothing, nothing waits for the check
  }
  const QByteArray heil = inhalt();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    datenbank().schliessen();
    {
      QFile d(pfad);
      ASSERT_TRUE(d.open(QIODevice::WriteOnly));
      d.write(heil);
    }
    if (!f.oeffnungOhneSpeicher) pruefvermerksetzen(pfad);  // the opening reads no page
    beschaedigen(f.tabelle);
    Skriptdialoge s;
    s.meldung(beschaedigtmeldung(pfad));
    EA_Ebrix w;
    w.programmende = [] {};
    bool geladen = false;
    {
      test::Speichergrenze grenze;
      if (f.oeffnungOhneSpeicher)
        oeffnungspruefungOhneSpeicher();
      else
        seitenpruefbremseSetzen([] { test::speichergrenzeSetzen(0); });
      fadenstartprobeSetzen([] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); });
      geladen = w.laden();
      fadenstartprobeSetzen({});
      seitenpruefbremseSetzen({});
      oeffnungspruefprobeSetzen({});
    }
    if (datenbank().offen()) sqlite3_trace_v2(datenbank().handle(), 0, nullptr, nullptr);
    ASSERT_TRUE(geladen) << s.bericht().toStdString();
    if (f.oeffnungOhneSpeicher) {
      // the first activation before the check's report is delivered: hidden, the window does not put
      // itself on screen first, which lets the report in
      w.hide();
      w.aktivieren();
    } else {
      w.show();  // the first activation comes after the check's report
      const QDeadlineTimer frist(30000);
      while (w.erstaktivierung == 0 && !frist.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(s.gesehen().size(), 1);
    EXPECT_EQ(datenbank().schreibsperrgrund(), beschaedigtmeldung(pfad));
    w.hide();
  }
}

// "Not checked" said, then damage found: the farmer, told he could work on, reads plainly that damage
// was found after all. The opening's check runs short of memory; the check after the start waits at
// its first page until "not checked" has been said after the list, and then finds the damage.
TEST_F(Seitenpruefungstart, EinSchadenNachDemHinweisSagtDassDochEinerGefundenWurde) {
  {
    Datenbank d;
    d.oeffnen(pfad);
    d.ausfuehren("update Sauen set Status = ''");  // the status run writes nothing, nothing waits for the check
  }
  beschaedigen("Belegung");
  const QString ungeprueft = ungeprueftmeldung(pfad, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  std::atomic<bool> gesagt{false};
  struct Mitlesend : Skriptdialoge {
    using Skriptdialoge::meldung;
    std::function<void(const QString&)> bei;
    void meldung(const QString& text, Symbol symbol, const QString& titel) override {
      Skriptdialoge::meldung(text, symbol, titel);
      bei(text);
    }
  } s;
  s.bei = [&](const QString& text) { gesagt = gesagt || text == ungeprueft; };
  s.meldung(ungeprueft).meldung(schadenDochGefunden(beschaedigtmeldung(pfad)));
  const QDeadlineTimer frist(30000);
  seitenpruefbremseSetzen([&] {
    while (!gesagt && !frist.hasExpired()) QThread::msleep(1);
  });
  EA_Ebrix w;
  w.programmende = [] {};
  bool geladen = false;
  {
    test::Speichergrenze grenze;
    oeffnungspruefungOhneSpeicher();
    geladen = w.laden();
    oeffnungspruefprobeSetzen({});
  }
  if (datenbank().offen()) sqlite3_trace_v2(datenbank().handle(), 0, nullptr, nullptr);
  ASSERT_TRUE(geladen) << s.bericht().toStdString();
  while ((w.erstaktivierung == 0 || w.seitenpruefunglaeuft()) && !frist.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::processEvents();
  seitenpruefbremseSetzen({});
  EXPECT_TRUE(gesagt);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(datenbank().schreibsperrgrund(), beschaedigtmeldung(pfad));
  w.hide();
}

// A booking right after the start waits for the page check; on a slow disk, once the wait is longer
// than a moment, it says why with the check's progress, and the note goes when the write goes on.
TEST_F(Seitenpruefungstart, EinWartendesSchreibenZeigtDenFortschrittDerPruefung) {
  pruefvermerksetzen(pfad);
  std::atomic<bool> gesagt{false};
  // The disk stands still until the waiting write has said why (at most 10 s in all).
  const QDeadlineTimer frist(10000);
  seitenpruefbremseSetzen([&gesagt, &frist] {
    while (!gesagt && !frist.hasExpired()) QThread::msleep(1);
  });
  Skriptdialoge s;
  s.beiHinweis([&gesagt](const QString& text) { gesagt = gesagt || !text.isEmpty(); });
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  EXPECT_GT(datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "neu"}}), 0);
  seitenpruefbremseSetzen({});
  EXPECT_FALSE(w.seitenpruefunglaeuft());
  EXPECT_EQ(s.bericht(), "");
  const QStringList h = s.hinweise();
  ASSERT_GE(h.size(), 2) << h.join(" | ").toStdString();
  EXPECT_EQ(h.first(), "Die Datenbankdatei wird geprüft … 0 %");
  static const QRegularExpression form(QStringLiteral("^Die Datenbankdatei wird geprüft … \\d{1,2} %$"));
  for (qsizetype i = 1; i + 1 < h.size(); ++i) EXPECT_TRUE(form.match(h[i]).hasMatch()) << h[i].toStdString();
  EXPECT_EQ(h.last(), "");  // taken away before the write went on
}

// The first showing: the window's frame and the hourglass are on screen before the status run and
// the list read the file (seconds on a big farm), not a black window with an arrow.
TEST_F(Seitenpruefungstart, DasFensterStehtMitSanduhrVorDemErstenLesen) {
  struct Maler : QObject {
    int bilder = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++bilder;
      return false;
    }
  } maler;
  struct Zustand {
    EA_Ebrix* w = nullptr;
    Maler* maler = nullptr;
    bool gelesen = false, sichtbar = false, sanduhr = false;
    int bilder = 0;
  } z;
  Skriptdialoge s;
  EA_Ebrix w;
  w.programmende = [] {};
  ASSERT_TRUE(w.laden());
  z.w = &w;
  z.maler = &maler;
  w.installEventFilter(&maler);
  // The window as it is when the first statement after the showing reads the file.
  sqlite3_trace_v2(
      datenbank().handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* c, void*, void*) {
        auto* z = static_cast<Zustand*>(c);
        if (z->gelesen) return 0;
        z->gelesen = true;
        z->sichtbar = z->w->isVisible();
        z->bilder = z->maler->bilder;
        const QCursor* zeiger = QGuiApplication::overrideCursor();
        z->sanduhr = zeiger && zeiger->shape() == Qt::WaitCursor;
        return 0;
      },
      &z);
  w.show();
  const QDeadlineTimer frist(30000);
  while (w.erstaktivierung == 0 && !frist.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  sqlite3_trace_v2(datenbank().handle(), 0, nullptr, nullptr);
  warten(w);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_TRUE(z.gelesen);
  EXPECT_TRUE(z.sichtbar);
  EXPECT_GT(z.bilder, 0);
  EXPECT_TRUE(z.sanduhr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // and gone once the list is there
  EXPECT_GT(w.datali->zeilenanzahl(), 0);
  w.hide();
}

// A file not known sound (no note of an orderly close: after a crash or a power cut; a new file) is
// read page by page before anything else: the window's frame and the hourglass are on screen, the
// controls locked, when that check begins, and the first activation comes only once laden is done.
// A file with its note is not read then, and laden shows nothing.
TEST_F(Seitenpruefungstart, OhneVermerkStehtDasFensterMitSanduhrVorDerPruefungBeimOeffnen) {
  struct Maler : QObject {
    int bilder = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++bilder;
      return false;
    }
  };
  const struct {
    const char* name;
    bool vermerk;  // the note of an orderly close holds
    bool neu;      // no file yet
  } faelle[] = {{"NachEinemAbsturz", false, false}, {"NachGeordnetemSchliessen", true, false}, {"NeueDatei", false, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    datenbank().schliessen();
    QFile::remove(pfad + ".geprueft");
    if (f.neu) ASSERT_TRUE(QFile::remove(pfad));
    if (f.vermerk) pruefvermerksetzen(pfad);
    Skriptdialoge s;
    if (f.neu) s.meldung(ersthinweis());
    Maler maler;
    EA_Ebrix w;
    w.programmende = [] {};
    w.installEventFilter(&maler);
    struct {
      bool geprueft = false, sichtbar = false, sanduhr = false, gesperrt = false;
      int bilder = 0;
    } z;
    oeffnungspruefprobeSetzen([&] {
      z.geprueft = true;
      z.sichtbar = w.isVisible();
      z.bilder = maler.bilder;
      const QCursor* zeiger = QGuiApplication::overrideCursor();
      z.sanduhr = zeiger && zeiger->shape() == Qt::WaitCursor;
      z.gesperrt = !w.datali->isEnabled();
    });
    const bool geladen = w.laden();
    oeffnungspruefprobeSetzen({});
    ASSERT_TRUE(geladen);
    EXPECT_EQ(z.geprueft, !f.vermerk);
    if (!f.vermerk) {
      EXPECT_TRUE(z.sichtbar);
      EXPECT_GT(z.bilder, 0);
      EXPECT_TRUE(z.sanduhr);
      EXPECT_TRUE(z.gesperrt);
    }
    EXPECT_EQ(w.isVisible(), !f.vermerk);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the check's hourglass ends with it
    EXPECT_TRUE(w.datali->isEnabled());
    EXPECT_EQ(w.erstaktivierung, 0);  // nothing of the list read before laden has ended
    w.show();
    const QDeadlineTimer frist(30000);
    while (w.erstaktivierung == 0 && !frist.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    warten(w);
    EXPECT_EQ(w.erstaktivierung, 1);
    EXPECT_EQ(w.datali->zeilenanzahl(), f.neu ? 0 : 1);
    EXPECT_EQ(s.bericht(), "");
    w.hide();
  }
}

// A damaged copy started as the program starts (laden, show, the first activation with its status
// run and list): the damage is said once, whichever step meets it first, never again as a warning.
struct Schadensort {
  const char* name;
  const char* tabelle;  // whose root page is damaged
  bool vermerk;         // the copy came with the note of an orderly close: the opening reads no page
};

void PrintTo(const Schadensort& o, std::ostream* os) { *os << o.name; }

struct Beschaedigtestart : Seitenpruefungstart, ::testing::WithParamInterface<Schadensort> {};

TEST_P(Beschaedigtestart, DerSchadenWirdGenauEinmalGesagt) {
  const Schadensort& o = GetParam();
  if (o.vermerk) pruefvermerksetzen(pfad);
  beschaedigen(o.tabelle);
  if (o.vermerk) ASSERT_TRUE(pruefvermerkgilt(pfad));
  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  EA_Ebrix w;
  w.programmende = [] {};
  const bool gestartet = w.laden();
  if (gestartet) {
    w.show();
    const QDeadlineTimer frist(30000);
    while ((w.erstaktivierung == 0 || w.seitenpruefunglaeuft()) && !frist.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(gestartet, o.vermerk);
  if (!gestartet) {
    EXPECT_FALSE(w.isVisible());  // the frame shown for the check goes with the program
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  const QString meldung =
      o.vermerk ? beschaedigtmeldung(pfad)
                : QString("Die Datenbank \"%1\" ist beschädigt und wird nicht geöffnet, damit nichts weiter verloren "
                          "geht. Bitte spielen Sie die letzte Datensicherung zurück.")
                      .arg(QDir::toNativeSeparators(pfad));
  QStringList gesagt;
  for (const auto& g : s.gesehen()) gesagt << g.text;
  EXPECT_EQ(gesagt.join(" | ").toStdString(), meldung.toStdString());
  if (gestartet) {
    EXPECT_EQ(datenbank().schreibsperrgrund(), meldung);
    w.hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Seitenpruefungstart, Beschaedigtestart,
                         ::testing::Values(Schadensort{"BelegungMitVermerk", "Belegung", true},
                                           Schadensort{"SauenMitVermerk", "Sauen", true},
                                           Schadensort{"BelegungOhneVermerk", "Belegung", false}),
                         [](const ::testing::TestParamInfo<Schadensort>& i) { return std::string(i.param.name); });

}  // namespace
