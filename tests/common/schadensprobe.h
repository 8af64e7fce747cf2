#pragma once
// A step of a window run on the failing disk (common/fehlerplatte.h) while the disk refuses the reads of
// one statement: the file is damaged, and the step must say so with the advice to restore the last
// backup, store nothing and hold every write from then on; run again, it says nothing and stores nothing.
//
//   db().einfuegen("Sauen", {{"Nummer", "1"}});  // on the sound disk
//   test::verweigertUndWiederholt(db(), {.anfang = "BEGIN", .schritt = [] { ... }, .tabelle = "Sauen",
//                                        .felder = {{"Nummer", "3"}}});

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QString>
#include <functional>
#include <source_location>

#include "common/fehlerplatte.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"

namespace ebrix::test {

// The damage message for the program's file (datenbankpfad), written out as the farmer reads it.
inline QString schadenstext() {
  return QString("Die Datenbank \"%1\" ist beschädigt. Damit nichts weiter verloren geht, wird ab "
                 "jetzt nichts mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die "
                 "letzte Datensicherung zurück.")
      .arg(QDir::toNativeSeparators(datenbankpfad));
}

// The bytes of the program's file as they stand on the disk ("" when it cannot be read).
inline QByteArray datei() {
  QFile f(datenbankpfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every write on db held for the damage: the connection names schaden as its reason, and a row of felder
// inserted into tabelle is refused with it.
inline void schreibenGesperrt(Datenbank& db, const QString& tabelle, const Felder& felder,
                              const QString& schaden = schadenstext(),
                              std::source_location wo = std::source_location::current()) {
  const ::testing::ScopedTrace spur(wo.file_name(), int(wo.line()), "die Sperre nach dem Schaden");
  EXPECT_EQ(db.schreibsperrgrund().toStdString(), schaden.toStdString());
  try {
    db.einfuegen(tabelle, felder);
    ADD_FAILURE() << "geschrieben in " << tabelle.toStdString();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung.toStdString(), schaden.toStdString());
  }
}

// Runs schritt once while the disk answers with code every read of the first statement on db that begins
// with anfang: the dialogs fragen scripts, then the message meldung, and nothing else. Checks that such a
// statement ran and that every dialog went as scripted.
inline void einmalVerweigert(Datenbank& db, const QByteArray& anfang, const std::function<void()>& schritt,
                             const std::function<void(Skriptdialoge&)>& fragen, const QString& meldung,
                             int code = SQLITE_IOERR_READ, std::source_location wo = std::source_location::current()) {
  const ::testing::ScopedTrace spur(wo.file_name(), int(wo.line()), "der Schritt, dessen Lesen verweigert wird");
  Skriptdialoge s;
  if (fragen) fragen(s);
  s.meldung(meldung);
  Anweisungslesefehler fehler{anfang, code};
  fehler.an(db.handle());
  schritt();
  Anweisungslesefehler::aus(db.handle());
  EXPECT_TRUE(fehler.getroffen) << "keine Anweisung begann mit \"" << anfang.toStdString() << "\"";
  EXPECT_EQ(s.bericht().toStdString(), "");
}

// A step that meets the damage, for verweigertUndWiederholt.
struct Schadensschritt {
  QByteArray anfang;              // the statement whose reads the disk refuses in the first run
  std::function<void()> schritt;  // the step, run twice
  QString tabelle;                // a row of felder inserted into tabelle after both runs must be refused
  Felder felder;
  std::function<void(Skriptdialoge&, int lauf)> fragen = {};  // what the step asks before run 1 or 2, scripted
};

// db, the program's file, opened again on the failing disk (for as long as this runs), the farmer not told
// that it could not be checked. The step run once while the disk refuses the reads of its statement: it
// says the damage (schadenstext), stores nothing and holds every write. Then the same step again, the disk
// reading as before: it says nothing and stores nothing. Last, the row of the step is refused with the
// damage message.
inline void verweigertUndWiederholt(Datenbank& db, const Schadensschritt& p,
                                    std::source_location wo = std::source_location::current()) {
  const ::testing::ScopedTrace spur(wo.file_name(), int(wo.line()), "der Schritt auf der Fehlerplatte");
  Fehlerplattenwaechter platte;
  db.oeffnen(datenbankpfad);
  ungeprueftGesagtSetzen(false);
  const QString schaden = schadenstext();
  const QByteArray vorher = datei();
  einmalVerweigert(
      db, p.anfang, p.schritt,
      [&p](Skriptdialoge& s) {
        if (p.fragen) p.fragen(s, 1);
      },
      schaden);
  EXPECT_EQ(datei(), vorher) << "im ersten Lauf gespeichert";
  EXPECT_EQ(db.schreibsperrgrund().toStdString(), schaden.toStdString());
  {
    // the same step again, the disk reading as before: a write held without a word
    SCOPED_TRACE("der zweite Lauf");
    Skriptdialoge s;
    if (p.fragen) p.fragen(s, 2);
    p.schritt();
    EXPECT_EQ(s.bericht().toStdString(), "");
  }
  EXPECT_EQ(datei(), vorher) << "im zweiten Lauf gespeichert";
  schreibenGesperrt(db, p.tabelle, p.felder, schaden);
}

// What a booking saw on the failing disk that refused the n-th read after its commit.
struct Nachbuchungslauf {
  int n = 0;
  bool getroffen = false;  // the n-th read after the commit came, and the disk refused it
  QStringList meldungen;   // what the dialogs said by then, messages and questions
};

// Right after the OK of a booking on the failing disk: the fault off, and what the run saw.
inline Nachbuchungslauf nachDemOk(Datenbank& db, const Nachlesefehler& fehler, const Skriptdialoge& s) {
  Nachlesefehler::aus(db.handle());
  Nachbuchungslauf lauf;
  lauf.getroffen = fehler.getroffen();
  for (const Skriptdialoge::Gesehen& g : s.gesehen()) lauf.meldungen << g.text;
  return lauf;
}

// For n = 1, 2, ... until a booking reads fewer than n times after its commit: the program's file as it was
// when this was called is written back and opened again as db on the failing disk (the farmer not told that
// it could not be checked), and buchen runs with the dialogs recorded (a message is no fault; what buchen
// scripts is checked) and the fault for n, which it switches on right before its OK (fehler.an) and off when
// the OK has ended with nachDemOk, which gives what the run saw. Then pruefen looks at that. Returns the
// number of runs in which a read was refused.
inline int jedesLesenNachDerBuchung(Datenbank& db,
                                     const std::function<Nachbuchungslauf(Skriptdialoge&, Nachlesefehler&)>& buchen,
                                     const std::function<void(const Nachbuchungslauf&)>& pruefen,
                                     std::source_location wo = std::source_location::current()) {
  const ::testing::ScopedTrace spur(wo.file_name(), int(wo.line()), "jedes Lesen nach der Buchung");
  db.schliessen();
  const QByteArray vorher = datei();
  for (int n = 1; n < 1000; ++n) {
    SCOPED_TRACE(QString("das %1. Lesen nach dem Bestätigen").arg(n).toStdString());
    db.schliessen();
    {
      QFile f(datenbankpfad);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(vorher) == vorher.size());
    }
    Fehlerplattenwaechter platte;
    db.oeffnen(datenbankpfad);
    ungeprueftGesagtSetzen(false);
    Skriptdialoge s;
    s.meldungenIgnorieren(true);
    Nachlesefehler fehler{n};
    Nachbuchungslauf lauf = buchen(s, fehler);
    Nachlesefehler::aus(db.handle());
    if (!lauf.getroffen) return n - 1;
    lauf.n = n;
    EXPECT_EQ(s.bericht().toStdString(), "");
    pruefen(lauf);
  }
  ADD_FAILURE() << "kein Ende der Lesen nach der Buchung";
  return 0;
}

}  // namespace ebrix::test
