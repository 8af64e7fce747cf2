/*
 * Builds the withdrawal-period list, six columns with one row per animal keyed by its ID, in two
 * ways. wartezeiten groups the treatments in one query. wartezeitenEinzeln asks each animal's
 * latest Wartezeit_Datum in turn. Neither filters on Art or Abgangsdatum, so animals that have
 * left are listed too. Tage counts from tagesdatum to the date: a date five days ahead gives 5,
 * and today itself gives 0.
 */
#include "reports/wartezeiten.h"

#include <QDate>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// Each row's six values must follow this column order.
Liste spalten() {
  Liste l;
  l.spaltehinzufuegen("nummer", "Nummer");
  l.spaltehinzufuegen("art", "Art");
  l.spaltehinzufuegen("gruppe", "Gruppe");
  l.spaltehinzufuegen("stallnr", "Stallnr");
  l.spaltehinzufuegen("sperre_bis", "Sperre_bis", Listenspalte::Links, Listenspalte::Datum);
  l.spaltehinzufuegen("tage", "Tage", Listenspalte::Rechts, Listenspalte::Zahl);
  return l;
}

}  // namespace

// tagesdatum is inserted exactly as passed in.
QString wartezeitenleertext(const QString& tagesdatum) {
  return "Es wurden keine Wartezeiten ab dem aktuellen Datum " + tagesdatum +
         " gefunden. Das Modul wird deshalb wieder geschlossen!";
}

Liste wartezeiten(Datenbank& db, const QString& tagesdatum) {
  Liste l = spalten();
  const QDate heute = anzeigedatum(tagesdatum);
  // An unreadable day returns the empty list with its columns and runs no query.
  if (!heute.isValid()) return l;
  Abfrage q = db.abfrage(
      // an animal's latest date is today or later exactly when one of its dates is: only those are grouped
      "select s.Nummer, s.Art, s.Gruppe, s.Stallnr, s.ID, w.xdatum from (select Kennung, max(Wartezeit_Datum) "
      "as xdatum from Behandlung where Wartezeit_Datum >= ? group by Kennung) w join Sauen s on s.ID = w.Kennung "
      "order by s.Nummer, s.ID",
      {datumwert(heute)});
  while (q.naechste()) {
    // Kept apart from the shared reader: a stored value with a time behind it is skipped here.
    const QDate bis = QDate::fromString(q.text(5), QStringLiteral("yyyy-MM-dd"));
    if (!bis.isValid()) continue;
    l.zeilehinzufuegen({sqltext(q.wert(0)), sqltext(q.wert(1)), sqltext(q.wert(2)), sqltext(q.wert(3)),
                        bis.toString(QStringLiteral("dd.MM.yyyy")), QString::number(heute.daysTo(bis))},
                       q.wert(4).toLongLong());
  }
  return l;
}

Liste wartezeitenEinzeln(Datenbank& db, const QString& tagesdatum) {
  Liste l = spalten();
  const QDate heute = anzeigedatum(tagesdatum);
  // Every animal is read, in Nummer, ID order; each one costs a further query.
  Abfrage tiere = db.abfrage("select Art, Nummer, Gruppe, Stallnr, ID from Sauen order by Nummer, ID");
  while (tiere.naechste()) {
    Abfrage w = db.abfrage("select max(Wartezeit_Datum) as xdatum from Behandlung where Kennung = ?",
                           {tiere.wert("ID")});
    if (!w.naechste()) continue;
    // Rows whose latest date does not read as a valid day are skipped at the next check.
    const QString xdatum = datumausiso(w.wert("xdatum"));
    const QDate bis = anzeigedatum(xdatum);
    if (!bis.isValid()) continue;
    // The comparison uses the sortable form of both texts. A date equal to tagesdatum is kept;
    // only earlier dates are dropped.
    if (datumsortierbar(xdatum) >= datumsortierbar(tagesdatum))
      l.zeilehinzufuegen({sqltext(tiere.wert("Nummer")), sqltext(tiere.wert("Art")), sqltext(tiere.wert("Gruppe")),
                          sqltext(tiere.wert("Stallnr")), xdatum, QString::number(heute.daysTo(bis))},
                         tiere.zahl("ID"));
  }
  return l;
}

}  // namespace ebrix
