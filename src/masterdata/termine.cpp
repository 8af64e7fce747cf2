/*
 * Supplies the fixed list of appointment repeat intervals and maps a stored interval text back to
 * its position in that list. It also checks an appointment entry for a missing kind, an invalid
 * date or an existing twin, and writes one row of the Termine table.
 */
#include "masterdata/termine.h"

#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "masterdata/stammrahmen.h"

namespace ebrix {

const QStringList& terminwiederholungen() {
  static const QStringList l{"Einmalig",        "Jährlich",        "Halbjährlich", "Vierteljährlich",
                             "Monatlich",       "Zweiwöchentlich", "Wöchentlich"};
  return l;
}

int terminwiederholungsindex(const QString& zelle) {
  const int i = terminwiederholungen().indexOf(zelle);
  // Any text not in the list, an empty cell included, gives 0, the one-time interval.
  return i < 0 ? 0 : i;
}

QStringList terminpruefen(const Termineingabe& e, qint64 eigeneid) {
  QStringList gruende;
  const bool ohneart = e.terminart.trimmed().isEmpty();
  const bool ohnedatum = !istdatum(e.datum);
  if (ohneart) gruende << QStringLiteral("...der Termin eingegeben werden muß.");
  if (ohnedatum) gruende << QStringLiteral("...das Datum korrekt eingegeben werden muß.");
  // The duplicate query runs only when kind and date are both usable, so an entry lacking either
  // gets only its own reasons; eigeneid is passed on with kind, date and interval as the compared
  // values.
  if (!ohneart && !ohnedatum &&
      stammdatenvorhanden("Termine", "Terminart", sqltext(e.terminart), eigeneid,
                          {{"Datum", datumlesen(e.datum)}, {"Wiederholung", e.wiederholung}}))
    gruende << QStringLiteral("...der Termin bereits existiert.");
  return gruende;
}

qint64 terminspeichern(const Termineingabe& e, qint64 id) {
  // id goes straight to datensatzspeichern, and its returned row id is handed back unchanged.
  return datensatzspeichern("Termine", id,
                            {{"Terminart", sqltext(e.terminart)},
                             {"Datum", datumlesen(e.datum)},
                             {"Wiederholung", e.wiederholung}});
}

}  // namespace ebrix
