/*
 * Provides the two herd list windows, over Ferkelverkauf and over Verluste. A shared base built
 * from a Herdenlistenart handles opening the entry window, deleting a row and copying a row to a
 * new date. The subclasses only choose their table and their entry window type. Each of these
 * actions sets listeneuladen to 1 before it touches the table.
 */
#include "sales/herdenlisten.h"

#include <QPushButton>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "sales/herdenbuchung.h"
#include "sales/herdeneingabe.h"

namespace ebrix {

namespace {

// Every herd list is sorted by Datum, has the copy button and is 900 wide; the rest comes from
// art.
Listenrahmen rahmen(const Herdenlistenart& art) {
  return {.fenstername = art.fenstername, .titel = art.titel, .tabelle = art.tabelle, .sortierung = "Datum",
          .abschnitt = art.abschnitt,
          .loeschenohnezeile = "Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten.",
          .kopieren = true, .hilfename = "comhilfe", .beendenname = "cmdschliessen", .breite = 900};
}

}  // namespace

Herdenlistenfenster::Herdenlistenfenster(const Herdenlistenart& art, QWidget* eltern)
    : Listenfenster(rahmen(art), eltern), art_(art) {
  knoepfeanlegen();
}

void Herdenlistenfenster::eingabezeigen() {
  listeneuladen = 1;
  // The entry window comes from the subclass; when it returns none, nothing is shown.
  if (std::unique_ptr<QDialog> f = eingabefenster()) eingabeanzeigen(*f);
}

void Herdenlistenfenster::datensatzentfernen(qint64 id) {
  listeneuladen = 1;
  // The result is ignored, so a row that was already deleted gives no message.
  herdenbuchungloeschen(datenbank(), art_.tabelle, id);
}

void Herdenlistenfenster::kopieren_Click() {
  const int zeile = li->aktuellezeile();
  // Row 0 means that no row is marked.
  if (zeile == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst einen Datensatz, der kopiert werden soll!");
    return;
  }
  // The ID is read before the date prompt so that the same row can be selected again afterwards.
  const QString schluessel = li->zellentext(zeile, "ID");
  const std::optional<QString> antwort =
      dialoge().eingabe("Bitte geben Sie das Datum ein, unter dem die Kopie angelegt werden soll!", "Datum-Eingabe");
  if (!antwort || antwort->trimmed().isEmpty()) return;
  // The date is completed and checked here, so herdenbuchungkopieren is not expected to return
  // DatumUngueltig.
  const QString datum = datumergaenzen(antwort->trimmed());
  if (!istdatum(datum)) {
    dialoge().meldung("Es wird keine Kopie erstellt, weil das Datum nicht korrekt ist!");
    return;
  }
  listeneuladen = 1;
  try {
    if (herdenbuchungkopieren(datenbank(), art_.tabelle, schluessel.toLongLong(), datum) == Herdenkopie::NichtGefunden)
      dialoge().meldung("Es wird keine Kopie erstellt, weil der Datensatz inzwischen gelöscht wurde!");
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  }
  // After the list is reactivated, the original row is selected again, not the copy.
  aktivieren();
  li->zeilesuchen("ID", schluessel);
}

// ---------------------------------------------------------------------------------------------
EB_Verkauf_Ferkel::EB_Verkauf_Ferkel(QWidget* eltern)
    : Herdenlistenfenster({"EB_Verkauf_Ferkel", "Einkauf und Verkauf von Ferkel", "Ferkelverkauf", "eb_verkauf_ferkel"},
                          eltern) {}

std::unique_ptr<QDialog> EB_Verkauf_Ferkel::eingabefenster() {
  // The grid li is passed so that the entry window can read the current row when it changes one.
  return std::make_unique<EB_Verkauf_Ferkel_Eingabe>(li, this);
}

EB_Verluste_Ferkel::EB_Verluste_Ferkel(QWidget* eltern)
    : Herdenlistenfenster({"EB_Verluste_Ferkel", "Verluste Ferkel", "Verluste", "eb_verluste_ferkel"}, eltern) {}

std::unique_ptr<QDialog> EB_Verluste_Ferkel::eingabefenster() {
  return std::make_unique<EB_Verluste_Ferkel_Eingabe>(li, this);
}

}  // namespace ebrix
