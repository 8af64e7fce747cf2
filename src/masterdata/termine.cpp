#include "masterdata/termine.h"

#include "core/prozeduren.h"
#include "masterdata/stammrahmen.h"

namespace ebrix {

const QStringList& terminwiederholungen() {
  static const QStringList l{"Einmalig",        "Jährlich",        "Halbjährlich", "Vierteljährlich",
                             "Monatlich",       "Zweiwöchentlich", "Wöchentlich"};
  return l;
}

int terminwiederholungsindex(const QString& zelle) {
  const int i = terminwiederholungen().indexOf(zelle);
  return i < 0 ? 0 : i;
}

QStringList terminpruefen(Datenbank& db, const Termineingabe& e, qint64 eigeneid) {
  QStringList gruende;
  const bool ohneart = e.terminart.trimmed().isEmpty();
  const bool ohnedatum = !istdatum(e.datum);
  if (ohneart) gruende << QStringLiteral("...der Termin eingegeben werden muß.");
  if (ohnedatum) gruende << QStringLiteral("...das Datum korrekt eingegeben werden muß.");
  if (!ohneart && !ohnedatum &&
      db.wert(QStringLiteral("select 1 from Termine where fold(Terminart) = fold(?) and Datum = ? "
                             "and Wiederholung = ? and ID <> ? limit 1"),
              {sqltext(e.terminart), datumwert(datumlesen(e.datum)), e.wiederholung, eigeneid})
          .isValid())
    gruende << QStringLiteral("...der Termin bereits existiert.");
  return gruende;
}

qint64 terminspeichern(Datenbank& db, const Termineingabe& e, qint64 id) {
  return datensatzspeichern(db, "Termine", id,
                            {{"Terminart", sqltext(e.terminart)},
                             {"Datum", datumlesen(e.datum)},
                             {"Wiederholung", e.wiederholung}});
}

}  // namespace ebrix
