/*
 * Supplies the date names for the work-plan pick lists, maps a stored cell back to a list
 * position, and checks and saves one Arbeitsplanoptionen row from the entry window's texts.
 * arbeitsplanpruefen gathers every failing rule as a message instead of stopping at the first one.
 * arbeitsplanspeichern checks nothing itself; it only writes.
 */
#include "masterdata/arbeitsplanoptionen.h"

#include "core/prozeduren.h"
#include "masterdata/stammrahmen.h"
#include "core/stammlisten.h"

namespace ebrix {

const QStringList& arbeitsplandatumsnamen() {
  // Built once on first call; index 0 is the empty text, so position 0 always means no date.
  static const QStringList l{QString(),          "Geburtsdatum",     "Letzte Belegung", "Letzte Trächtigkeit",
                             "Letzte Ferkelung", "Letzte Absetzung", "Zugangsdatum"};
  return l;
}

int arbeitsplandatumsindex(const QString& zelle) {
  const int i = arbeitsplandatumsnamen().indexOf(zelle);
  // indexOf gives -1 for an unknown text, which is clamped to 0: "Letzte Ferkelung" gives 4, while
  // a stray "xyz" gives 0 (the empty entry).
  return i < 0 ? 0 : i;
}

QString tageverlassen(const QString& text) {
  // A text whose zahlwert is below 1.0 becomes "1"; any other text is kept exactly as typed, not
  // reformatted.
  return zahlwert(text) < 1.0f ? QStringLiteral("1") : text;
}

QStringList arbeitsplanpruefen(const Arbeitsplaneingabe& e, qint64 eigeneid) {
  QStringList gruende;
  // The duplicate lookup only runs when a name is given, so at most one of these two messages
  // appears; eigeneid is passed along with the lookup.
  if (e.arbeitsart.trimmed().isEmpty())
    gruende << QStringLiteral("...der Arbeitsplan eingegeben werden muß.");
  else if (stammdatenvorhanden("Arbeitsplanoptionen", "Arbeitsart", sqltext(e.arbeitsart), eigeneid))
    gruende << QStringLiteral("...Der Arbeitsplan bereits existiert.");
  // Both sides are compared as integers and equal values pass: von 5 with bis 3 fails, von 3 with
  // bis 3 passes.
  if (zahlganz(e.tagebis) < zahlganz(e.tagevon))
    gruende << QStringLiteral("...die 'Tage von' nicht höher sein dürfen als die 'Tage bis'.");
  if (e.bezugstermin.isEmpty()) gruende << QStringLiteral("...der Bezugstermin eingegeben werden muß.");
  // Comparing the two emptiness flags flags a group where exactly one box is chosen: gross
  // "Geburtsdatum" with klein empty gives true, while both empty or both set give false.
  const bool aktivhalb = e.aktivgross.isEmpty() != e.aktivklein.isEmpty();
  const bool erledigthalb = e.erledigtgross.isEmpty() != e.erledigtklein.isEmpty();
  // One shared message covers both groups, so it appears once even when both are half filled.
  if (aktivhalb || erledigthalb)
    gruende << QStringLiteral(
        "...in den Erledigungs-Gruppen (Rahmenfelder) entweder in beiden Auswahlfelder ein Termin "
        "ausgewählt werden muß oder in keinem.");
  return gruende;
}

qint64 arbeitsplanspeichern(const Arbeitsplaneingabe& e, qint64 id) {
  // The name goes through sqltext, the day boxes are stored as integers, and the five dates are
  // stored as their shown names. The result is whatever datensatzspeichern returns for this id.
  return datensatzspeichern("Arbeitsplanoptionen", id,
                            {{"Arbeitsart", sqltext(e.arbeitsart)},
                             {"Tage_von", zahlganz(e.tagevon)},
                             {"Tage_bis", zahlganz(e.tagebis)},
                             {"Bezugstermin", e.bezugstermin},
                             {"Aktiv_gross", e.aktivgross},
                             {"Aktiv_klein", e.aktivklein},
                             {"Erledigt_gross", e.erledigtgross},
                             {"Erledigt_klein", e.erledigtklein}});
}

}  // namespace ebrix
