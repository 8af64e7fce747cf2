#include "movements/absetzung.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "movements/ferkelbilanz.h"
#include "movements/ferkelung.h"
#include "movements/verluste.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

int summeseit(Datenbank& db, const char* tabelle, qint64 sauid, const QVariant& seit) {
  const QVariant s = db.wert(
      QString("select sum(Anzahl_Ferkel) from %1 where Kennung = ? and Datum >= ?").arg(QString::fromUtf8(tabelle)),
      {sauid, seit});
  return ferkelanzahl(sqltext(s));
}

}  // namespace

Wurfstand wurfstand(qint64 sauid) {
  Datenbank& db = datenbank();
  Wurfstand w;
  Abfrage a = db.abfrage(
      "select Datum, Ferkel_Lebendig from Ferkelung where Kennung = ? and Datum is not null "
      "order by Datum desc, ID desc limit 1",
      {sauid});
  if (!a.naechste()) return w;
  w.datum = a.text("Datum");
  w.lebend = int(std::lround(double(zahlwert(sqltext(a.wert("Ferkel_Lebendig"))))));
  const QVariant seit = datumwert(w.datum);
  if (seit.isNull()) return w;
  w.ferkelung = true;
  w.verluste = summeseit(db, "Verluste", sauid, seit);
  w.verschiebungen = summeseit(db, "Verschiebung", sauid, seit);
  w.absetzungen = summeseit(db, "Absetzung", sauid, seit);
  return w;
}

int absetzvorschlag(const Wurfstand& w) {
  if (!w.ferkelung) return 1;
  return std::max(0, w.lebend - w.verluste - w.verschiebungen);
}

int absetzvorschlag(qint64 sauid) { return absetzvorschlag(wurfstand(sauid)); }

int absetzbilanz(const Wurfstand& w, int anzahl, int zurueck) {
  int bilanz = w.lebend;
  if (w.ferkelung) bilanz -= w.verluste + w.verschiebungen + w.absetzungen;
  return bilanz + zurueck - anzahl;
}

QString absetzbilanzfrage(const QString& nummer, int bilanz) {
  return "Lt. den aktuellen Dateneingaben ist die Summe der Ferkel seit der letzten Ferkelung (Lebendzugang - "
         "Verluste - Verschiebung - Absetzung) bei der Sau " +
         nummer + " auf " + QString::number(bilanz) + " (also unter 0)." + zeilenumbruch + zeilenumbruch +
         "Soll die Buchung trotzdem gespeichert werden?";
}

int verlustvorschlag(int restferkel, const QString& anzahl) { return std::max(0, restferkel - ferkelanzahl(anzahl)); }

QString verlustfrage(const QString& verlust, const QString& nummer) {
  // With several sows in one save the farmer must know which one each question is about.
  const QString anfang = nummer.isEmpty() ? QStringLiteral("Es ist") : "Bei der Sau " + nummer + " ist";
  return anfang + " ein Verlust von " + verlust +
         " Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?";
}

QString keineferkelungmeldung(const QString& nummer) {
  return "Von der Sau " + nummer +
         " können die Ferkel nicht in den Bestand übernommen werden, weil keine Ferkelung gefunden wurde.";
}

QStringList absetzverlustgruende() {
  QStringList l = verlustgruende();
  Abfrage a = datenbank().abfrage(verlustgrundabfrage());
  while (a.naechste()) l << sqltext(a.wert(0));
  return l;
}

Felder absetzfelder(const Absetzeingabe& e) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", ferkelanzahl(e.anzahl)},
          {"Stück_Gewicht_kg", double(zahlwert(e.gewicht))},
          {"Kommentar", feldtext(e.kommentar, 20)},
          {"Bemerkung", feldtext(e.bemerkung, 20)}};
}

Felder absetzverlustfelder(const Absetzeingabe& e, const Absetztier& t) {
  Verlustdaten d;
  d.datum = datumergaenzen(e.datum);
  d.anzahl = ferkelanzahl(e.verlust);
  d.grund = feldtext(e.grund, 20);
  Felder f = verlustfelder(d);
  f << qMakePair(QStringLiteral("Kennung"), QVariant(t.id)) << qMakePair(QStringLiteral("Muttersau"), QVariant(feldtext(t.nummer, 15)));
  return f;
}

Felder ferkelfelder(const Absetzeingabe& e, const Absetztier& t, const QString& nummer, int lfd,
                    const QString& geburtsdatum) {
  const QString datum = datumergaenzen(e.datum);
  const QString leer;
  return {{"Art", e.mast ? QStringLiteral("Mast") : QStringLiteral("Ferkel")},
          {"Nummer", nummer},
          {"Gruppe", feldtext(e.gruppe, 20)},
          {"Stallnr", feldtext(e.stallnr, 10)},
          {"BoxDatum", datum},
          {"Ohrmarke", leer},
          {"Tätowierung", (sqltext(t.nummer) + "-" + QString::number(lfd)).left(20)},
          {"Geburtsdatum", geburtsdatum},
          {"Anz_Belegungen", 0},
          {"Anz_Ferkelungen", 0},
          {"Anz_Ferkel_Gesamt", 0},
          {"Anz_Ferkel_Lebend", 0},
          {"Rasse", leer},
          {"Belegungsart", leer},
          {"Status", leer},
          {"Statusabfrage", leer},
          {"Infos", leer},
          {"Selektiert", leer},
          {"Mechanische_Amme", QStringLiteral("N")},
          {"Zugangsdatum", datum},
          {"Zugangsgewicht_kg", double(zahlwert(e.gewicht))},
          {"Einkaufspreis", 0},
          {"Zugangsgrund", QStringLiteral("Eigene Zucht")},
          {"Lieferant", leer},
          {"Abgangsgewicht_kg", 0},
          {"Verkaufspreis", 0},
          {"Abgangsgrund", leer},
          {"Abnehmer", leer}};
}

Absetzfolge absetzzusatz(const Absetzeingabe& e, const Absetztier& t) {
  Datenbank& db = datenbank();
  Absetzfolge f;
  f.id = t.id;
  f.nummer = t.nummer;
  if (t.verlustbuchen && zahlwert(e.verlust) > 0) {
    db.einfuegen("Verluste", absetzverlustfelder(e, t));
    f.verlust = true;
  }
  const QString stall = feldtext(e.stallnr, 10);
  if (stall.isEmpty()) return f;
  const Wurfstand w = wurfstand(t.id);
  if (!w.ferkelung) {
    f.ohneferkelung = true;
    return f;
  }
  f.ferkelangelegt = true;
  const int anzahl = ferkelanzahl(e.anzahl);
  for (int i = 1; i <= anzahl; ++i) {
    // Each piglet is saved before the next number is sought, so they take the free numbers in turn.
    const QString nummer = freienummer(stall);
    db.einfuegen("Sauen", ferkelfelder(e, t, nummer, i, w.datum));
    f.ferkelnummern << nummer;
  }
  return f;
}

Bewegungsbuchung absetzbuchung(const Absetzeingabe& e, const QVector<Absetztier>& tiere, qint64 satzid,
                               QVector<Absetzfolge>* folgen) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Absetzung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = absetzfelder(e);
  QHash<qint64, Absetztier> nachid;
  for (const Absetztier& t : tiere) {
    b.kennungen << t.id;
    nachid.insert(t.id, t);
  }
  if (folgen) folgen->clear();
  if (b.neu)
    b.zusatz = [e, nachid, folgen](qint64 kennung, qint64) {
      const Absetzfolge f = absetzzusatz(e, nachid.value(kennung, Absetztier{kennung, {}, false}));
      if (folgen) folgen->append(f);
    };
  b.stammdaten = {{feldtext(e.bemerkung, 20), QStringLiteral("Stammdaten_Bemerkung")},
                  {feldtext(e.stallnr, 10), QStringLiteral("Stammdaten_Stallnummer")}};
  return b;
}

void absetzfolgenmelden(const QVector<Absetzfolge>& folgen) {
  bool neutiere = false;
  for (const Absetzfolge& f : folgen) {
    if (f.ohneferkelung) dialoge().meldung(keineferkelungmeldung(f.nummer), Symbol::Information);
    neutiere = neutiere || f.ferkelangelegt;
  }
  if (neutiere) listeneuladen = 1;
}

}  // namespace ebrix
