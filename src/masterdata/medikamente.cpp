/*
 * Checks and stores one medicine row from the entry window's box texts, and feeds its two pick
 * lists. medikamentpruefen gathers the refusal reasons. medikamentspeichern converts each text to
 * its column value and writes the row through datensatzspeichern.
 */
#include "masterdata/medikamente.h"

#include "core/globals.h"
#include "core/geld.h"
#include "core/prozeduren.h"
#include "masterdata/stammrahmen.h"
#include "core/stammlisten.h"

namespace ebrix {

const QStringList& medikamenteinheiten() {
  // Position 0 is the empty entry, so the unit box can stand for no unit.
  static const QStringList liste{QString(), "kg", "g", "mg", "l", "dl", "ml", "St"};
  return liste;
}

QStringList medikamentauswahl(const QString& feld) {
  // feld is pasted into the SQL text unbound, so only these two column names pass; any other
  // throws before a query is built.
  if (feld != QLatin1String("Behandlungsart") && feld != QLatin1String("Verabreichungsart"))
    throw DatenbankFehler(QStringLiteral("Keine Auswahlliste für \"%1\".").arg(feld));
  QStringList liste;
  Abfrage a = datenbank().abfrage(QStringLiteral("select DISTINCT %1 from Medikamente").arg(feld));
  while (a.naechste()) liste << sqltext(a.wert(0));
  return liste;
}

QStringList medikamentpruefen(const Medikamenteingabe& e, qint64 eigeneid) {
  QStringList gruende;
  // The duplicate check runs only for a non-empty name and skips the row eigeneid, so changing a
  // medicine without renaming it is not refused.
  if (e.medikament.trimmed().isEmpty())
    gruende << QStringLiteral("...das Medikament eingegeben werden muß.");
  else if (stammdatenvorhanden("Medikamente", "Medikament", sqltext(e.medikament), eigeneid))
    gruende << QStringLiteral("...das Medikament bereits existiert.");
  // The quantity check is independent of the name checks, so up to two reasons return, the name
  // first. Only a value of exactly zero is refused.
  if (zahlwert(e.menge) == 0.0f)
    // "eingegen": spelled as the farmers know it; kept on purpose
    gruende << QStringLiteral("...die Menge je Verabreichung eingegen werden muß.");
  return gruende;
}

qint64 medikamentspeichern(const Medikamenteingabe& e, qint64 id) {
  // The unit text is stored as chosen; the other numbers pass through zahlwert, zahlganz and
  // geldwert before writing.
  return datensatzspeichern("Medikamente", id,
                            {{"Medikament", sqltext(e.medikament)},
                             {"Menge", einfachwert(zahlwert(e.menge))},
                             {"Einheit", e.einheit},
                             {"Wartezeit_Tage", zahlganz(e.wartezeit)},
                             {"Kosten_je_Gabe", geldwert(e.kosten)},
                             {"Behandlungsart", sqltext(e.behandlungsart)},
                             {"Verabreichungsart", sqltext(e.verabreichungsart)}});
}

}  // namespace ebrix
