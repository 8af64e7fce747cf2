#include "movements/verluste.h"

namespace ebrix {

QStringList verlustgruende() {
  return {QStringLiteral("Verhungert"), QStringLiteral("Totgelegen"), QStringLiteral("Grätscher"),
          QStringLiteral("Sonstiges")};
}

QString verlustgrundabfrage() {
  return QStringLiteral(
      "select DISTINCT Grund from Verluste where Grund <> 'Verhungert' and Grund <> 'Totgelegen' and "
      "Grund <> 'Sonstiges' and Grund <> 'Grätscher' order by Grund");
}

Felder verlustfelder(const Verlustdaten& d) {
  return {{QStringLiteral("Datum"), d.datum},         {QStringLiteral("Anzahl_Ferkel"), d.anzahl},
          {QStringLiteral("Grund"), d.grund},         {QStringLiteral("Kosten"), d.kosten},
          {QStringLiteral("Kommentar"), d.kommentar}, {QStringLiteral("Bemerkung"), d.bemerkung}};
}

Buchungsergebnis verlustbuchen(const Verlustdaten& d, bool neu, qint64 satzid, const QVector<Buchungssau>& sauen,
                               const QVector<qint64>& ferkel, Ferkelabgang abgang) {
  if (d.anzahl < 1 || sauen.isEmpty()) return {};
  return ferkelbuchungschreiben(QStringLiteral("Verluste"), verlustfelder(d), neu, satzid, sauen, ferkel, abgang,
                                Ferkelabgangswerte::verlust(d.datum, d.grund),
                                qMakePair(d.bemerkung, QStringLiteral("Stammdaten_Bemerkung")));
}

}  // namespace ebrix
