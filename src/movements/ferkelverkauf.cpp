#include "movements/ferkelverkauf.h"

#include <utility>

#include "core/globals.h"
#include "core/prozeduren.h"

namespace ebrix {

void verkaufsfeldverlassen(Verkaufsfelder& tz, int k) {
  if (k < 0 || k > 4) return;
  // The texts are read, never rewritten by the reading (zahlwert on a variable works in place).
  const auto wert = [&tz](int i) { return zahlwert(std::as_const(tz[size_t(i)])); };
  if (k >= 1) tz[size_t(k)] = zahlformat(std::as_const(tz[size_t(k)]), 2);
  const int n = ferkelanzahl(tz[0]);
  if (k == 4 && n != 0) tz[3] = zahlformat(double(wert(4) / float(n)), 2);
  if (k == 3) tz[4] = zahlformat(double(float(n) * wert(3)), 2);
  if (k == 2 && wert(2) != 0.0f && n != 0) tz[1] = zahlformat(double(wert(2) / float(n)), 2);
  if (k <= 1) {
    tz[2] = zahlformat(double(wert(1) * float(n)), 2);
    tz[4] = zahlformat(double(float(n) * wert(3)), 2);
  }
  if (k == 0 && n < 1) tz[0] = QStringLiteral("1");
}

QString ferkelverkaufsammelfrage(int anzahl) {
  return QStringLiteral("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen ") + QString::number(anzahl) +
         QStringLiteral(" Schweinen vorgenommen werden?") + zeilenumbruch + zeilenumbruch +
         QStringLiteral("Bei Sammelbuchungen wird nicht geprüft, ob die ausgewählten Schwein auch so viele Ferkel "
                        "säugen, wie zum Verkauf angeboten wurden!");
}

bool ferkelverkaufvorbuchen(int tieremarkiert, int ferkelmarkiert, Ferkelabgang abgang, qint64 sauid,
                            const QString& nummer, int anzahl, int zurueck) {
  if (tieremarkiert != 1) return true;
  if (!ferkelbehaltenpruefen(ferkelmarkiert, abgang)) return false;
  return ferkelbilanzpruefen(sauid, nummer, anzahl, zurueck);
}

Felder ferkelverkaufsfelder(const Ferkelverkaufsdaten& d, bool neu) {
  Felder f{{QStringLiteral("Datum"), d.datum}};
  if (neu) {
    f.append({QStringLiteral("Anzahl_Einkauf"), 0});
    f.append({QStringLiteral("Ausgaben"), 0.0});
  }
  f.append({QStringLiteral("Anzahl_Verkauf"), d.anzahl});
  f.append({QStringLiteral("Preis_je_Stück"), d.preis});
  f.append({QStringLiteral("Einnahmen"), d.einnahmen});
  f.append({QStringLiteral("Stück_Gewicht_kg"), d.gewicht});
  f.append({QStringLiteral("Gesamtgewicht_kg"), d.gesamtgewicht});
  f.append({QStringLiteral("Kommentar"), d.kommentar});
  f.append({QStringLiteral("Kunde"), d.kunde});
  return f;
}

Buchungsergebnis ferkelverkaufbuchen(const Ferkelverkaufsdaten& d, bool neu, qint64 satzid,
                                     const QVector<Buchungssau>& sauen, const QVector<qint64>& ferkel,
                                     Ferkelabgang abgang) {
  if (d.anzahl < 1 || sauen.isEmpty()) return {};
  return ferkelbuchungschreiben(QStringLiteral("Ferkelverkauf"), ferkelverkaufsfelder(d, neu), neu, satzid, sauen,
                                ferkel, abgang,
                                Ferkelabgangswerte::verkauf(d.datum, d.gewicht, d.preis, d.kunde),
                                qMakePair(d.kunde, QStringLiteral("Stammdaten_Kunde")));
}

}  // namespace ebrix
