#include "movements/verschiebung.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "movements/ferkelbilanz.h"
#include "movements/ferkelung.h"

namespace ebrix {

QString partnernummer(const QString& text) { return text.left(20).trimmed().left(15).trimmed(); }

qint64 partnersuchen(const QString& nummer, qint64 ausser) {
  const QString n = partnernummer(nummer);
  if (n.isEmpty()) return 0;
  return datenbank()
      .wert("select ID from Sauen where Art = 'Sau' and fold(Nummer) = fold(?) and ID <> ? "
            "order by (Abgangsdatum is not null), ID limit 1",
            {sqltext(n), ausser})
      .toLongLong();
}

QString partnerfehltbefund(const QString& nummer) {
  return "...keine Sau mit der Nummer " + nummer +
         " gefunden wurde, bei der die Gegenbuchung vorgenommen werden kann!";
}

QStringList verschiebungbefunde(const Verschiebungseingabe& e, const QString& eigenenummer, qint64 sauid, bool neu,
                                qint64* partnerid) {
  QStringList b;
  if (partnerid) *partnerid = 0;
  const QString partner = partnernummer(e.partner);
  if (ferkelanzahl(e.anzahl) == 0) b << QStringLiteral("...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!");
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  if (partner.isEmpty())
    b << QStringLiteral("...die Sau, zu der die Ferkel verschoben wurden, angegeben werden muß!");
  else if (partner == eigenenummer)
    b << QStringLiteral("...eine Verschiebung muß immer zu einer anderen Sau erfolgen!");
  else if (neu) {
    // Both sides or neither: the counter row needs its sow before anything is written.
    const qint64 id = partnersuchen(partner, sauid);
    if (id == 0) b << partnerfehltbefund(partner);
    if (partnerid) *partnerid = id;
  }
  return b;
}

QString verschiebunghinweis() {
  return "Hinweis:" + zeilenumbruch + zeilenumbruch +
         "Die Gegenbuchung bei der Sau, zu/von der die Ferkel verschoben wurden, wird nur bei neuen Buchungen "
         "vorgenommen. Bitte nehmen Sie die Korrektur also ggf. auch bei der beteiligten Sau manuell vor!";
}

QString verschiebungverstellen(const QString& anzahl, int schritt) {
  const long n = std::lround(double(zahlwert(anzahl))) + schritt;
  return QString::number(std::clamp<long>(n, -99, 99));
}

Felder verschiebungfelder(const Verschiebungseingabe& e) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", ferkelanzahl(e.anzahl)},
          {"Zu_Saunr", feldtext(partnernummer(e.partner), 15)},
          {"Kommentar", feldtext(e.kommentar, 20)},
          {"Bemerkung", feldtext(e.bemerkung, 20)}};
}

Felder gegenbuchungfelder(const Verschiebungseingabe& e, const QString& eigenenummer, qint64 partnerid) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", -ferkelanzahl(e.anzahl)},
          {"Zu_Saunr", feldtext(eigenenummer, 15)},
          {"Kommentar", feldtext(e.kommentar, 20)},
          {"Bemerkung", feldtext(e.bemerkung, 20)},
          {"Kennung", partnerid}};
}

Bewegungsbuchung verschiebungbuchung(const Verschiebungseingabe& e, qint64 sauid, const QString& eigenenummer,
                                     qint64 partnerid, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Verschiebung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = verschiebungfelder(e);
  b.kennungen = {sauid};
  if (b.neu) {
    const Felder gegen = gegenbuchungfelder(e, eigenenummer, partnerid);
    b.zusatz = [gegen, partnerid](qint64, qint64) {
      if (partnerid == 0)
        throw DatenbankFehler(QStringLiteral("Die Sau, zu/von der die Ferkel verschoben wurden, fehlt."));
      datenbank().einfuegen("Verschiebung", gegen);
    };
  }
  b.stammdaten = {{feldtext(e.bemerkung, 20), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

}  // namespace ebrix
