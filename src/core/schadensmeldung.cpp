#include "core/schadensmeldung.h"

#include <QDir>

#include "core/globals.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"

namespace ebrix {

namespace {
bool& hinweisGelesen() {
  static bool gelesen = false;
  return gelesen;
}
}  // namespace

QString beschaedigtmeldung(const QString& pfad) {
  return QString("Die Datenbank \"%1\" ist beschädigt. Damit nichts weiter verloren geht, wird ab jetzt nichts "
                 "mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die letzte Datensicherung zurück.")
      .arg(QDir::toNativeSeparators(pfad));
}

QString schadenDochGefunden(const QString& befund) { return "Es wurde doch ein Schaden gefunden. " + befund; }

void schadenmelden(Datenbank& db, const QString& befund) {
  if (!db.offen() || db.schreibsperrgrund() == befund) return;
  db.schreibsperre(befund);
  // the farmer was told he could work on: he reads plainly that damage was found after all
  dialoge().meldung(hinweisGelesen() ? schadenDochGefunden(befund) : befund, Symbol::Kritisch);
}

bool schadenGesagt(const Datenbank& db) {
  return !db.schreibsperrgrund().isEmpty() && db.schreibsperrgrund() == beschaedigtmeldung(db.pfad());
}

bool dateiBeschaedigt(Datenbank& db) {
  return seitenpruefen(db, QStringLiteral("PRAGMA quick_check(1)")).art == Pruefbefund::Art::Beschaedigt;
}

bool lesefehlermelden(Datenbank& db, const DatenbankFehler& e) {
  if (!db.offen()) return false;
  // A write refused for the damage already reported: said once, as it was found.
  if (!db.schreibsperrgrund().isEmpty() && e.meldung == db.schreibsperrgrund()) return true;
  // A page that cannot be read is the check's finding, before the check itself has got there.
  if (!schadenscode(e.sqlitecode)) return false;
  schadenmelden(db, beschaedigtmeldung(db.pfad()));
  return true;
}

void datenbankfehlermelden(Datenbank& db, const DatenbankFehler& e, Symbol symbol, const QString& text) {
  if (!lesefehlermelden(db, e)) dialoge().meldung(text.isEmpty() ? e.meldung : text, symbol);
}

bool nachDerBuchung(Datenbank& db, const std::function<void()>& schritt) {
  try {
    schritt();
    return true;
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(db, e, Symbol::Kritisch);
  } catch (const std::exception& e) {
    dialoge().meldung(systemfehlermeldung(e), Symbol::Kritisch);
  }
  return false;
}

bool unbehandelterDatenbankfehler(const DatenbankFehler& e) {
  Datenbank& db = datenbank();
  return db.offen() && gleicheDatei(e.datei, db.pfad()) && lesefehlermelden(db, e);
}

void schadensregelEinsetzen() { datenbankfehlerregelSetzen(unbehandelterDatenbankfehler); }

void ungeprueftGesagtSetzen(bool gesagt) { hinweisGelesen() = gesagt; }
bool ungeprueftGesagt() { return hinweisGelesen(); }

}  // namespace ebrix
