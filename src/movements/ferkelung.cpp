#include "movements/ferkelung.h"

#include <algorithm>
#include <cmath>

#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "movements/ferkelbilanz.h"

namespace ebrix {

QString feldtext(const QString& text, int breite) { return sqltext(text.left(breite)); }

void ferkelzahlenabgleichen(Ferkelzahlen& z, int box) {
  const int t = ferkelanzahl(z.tot);
  switch (box) {
    case 0: {
      int g = ferkelanzahl(z.gesamt);
      if (g < 1) {
        z.gesamt = QStringLiteral("1");
        g = 1;
      }
      z.lebend = QString::number(std::max(0, g - t));
      break;
    }
    case 1:
      z.gesamt = QString::number(ferkelanzahl(z.lebend) + t);
      break;
    case 2:
      z.lebend = QString::number(std::max(0, ferkelanzahl(z.gesamt) - t));
      break;
    default:
      break;
  }
}

void ferkelzahlverstellen(Ferkelzahlen& z, int box, int schritt) {
  QString* feld = box == 0 ? &z.gesamt : box == 1 ? &z.lebend : &z.tot;
  const int min = box == 2 ? 0 : 1;
  const long n = std::lround(double(zahlwert(*feld))) + schritt;
  *feld = QString::number(std::clamp<long>(n, min, 99));
  ferkelzahlenabgleichen(z, box);
}

QStringList ferkelungbefunde(const Ferkelungseingabe& e) {
  QStringList b;
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  if (ferkelanzahl(e.zahlen.gesamt) != ferkelanzahl(e.zahlen.lebend) + ferkelanzahl(e.zahlen.tot))
    b << QStringLiteral("...die Summe der lebendig und toten Ferkel gleich sein muß wie die Gesamtzahl.");
  return b;
}

Felder ferkelungfelder(const Ferkelungseingabe& e) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Ferkel_Gesamt", ferkelanzahl(e.zahlen.gesamt)},
          {"Ferkel_Lebendig", ferkelanzahl(e.zahlen.lebend)},
          {"Ferkel_Tot", ferkelanzahl(e.zahlen.tot)},
          {"Stück_Gewicht_kg", double(zahlwert(e.gewicht))},
          {"Kosten", double(zahlwert(e.kosten))},
          {"Kommentar", feldtext(e.kommentar, 20)},
          {"Bemerkung", feldtext(e.bemerkung, 20)}};
}

void ferkelungzusatz(qint64 kennung) { wurfnummernneu(kennung); }

Bewegungsbuchung ferkelungbuchung(const Ferkelungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Ferkelung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = ferkelungfelder(e);
  b.kennungen = kennungen;
  b.zusatz = [](qint64 kennung, qint64) { ferkelungzusatz(kennung); };
  b.stammdaten = {{feldtext(e.bemerkung, 20), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

}  // namespace ebrix
