/*
 * Writes movement records through the Datenbank connection: bewegungbuchen inserts one row per
 * animal or changes one record, bewegungloeschen deletes one, and bewegungkopieren duplicates one
 * under a new date. Each opens a Transaktion before its first read and calls bestaetigen only as
 * its last step, so an early return or a thrown error never reaches bestaetigen. Transfers (kind
 * 4) come in pairs of rows, and gegenbuchungfinden locates the partner so that deleting and
 * copying treat both sides together. Deleting and copying end by renumbering the litters of the
 * given animal with wurfnummernneu.
 */
#include "movements/bewegungsbuchung.h"

#include <QDate>

#include "core/globals.h"
#include "core/stammlisten.h"
#include "movements/bewegungsarten.h"

namespace ebrix {

namespace {

// Table names are the program's own, never typed; checked against the database all the same.
QString tabellepruefen(Datenbank& db, const QString& tabelle) { return db.bezeichner(tabelle); }

bool istverschiebung(int art) { return art == 4; }

}  // namespace

Buchungsergebnis bewegungbuchen(Datenbank& db, const Bewegungsbuchung& b) {
  Buchungsergebnis r;
  Transaktion t(db);
  if (b.neu) {
    // Each animal gets its own copy of felder with its Kennung appended, and zusatz runs right
    // after that insert with the new row's id.
    for (const qint64 kennung : b.kennungen) {
      Felder f = b.felder;
      f.append({QStringLiteral("Kennung"), kennung});
      const qint64 id = db.einfuegen(b.tabelle, f);
      r.satzids << id;
      if (b.zusatz) b.zusatz(db, kennung, id);
    }
  } else {
    // The record being changed may have gone meanwhile; then nothing else may change either.
    const bool vorhanden =
        db.wert(QString("select count(*) from %1 where ID = ?").arg(tabellepruefen(db, b.tabelle)), {b.satzid}).toLongLong() > 0;
    // Returns before any write, leaving satzids empty so geschrieben() is false; a change with no
    // animal is treated the same way.
    if (!vorhanden || b.kennungen.isEmpty()) return r;
    Felder f = b.felder;
    f.append({QStringLiteral("Kennung"), b.kennungen.first()});
    db.aendern(b.tabelle, b.satzid, f);
    r.satzids << b.satzid;
    if (b.zusatz) b.zusatz(db, b.kennungen.first(), b.satzid);
  }
  if (b.abschluss) b.abschluss(db, b.neu ? b.kennungen : QVector<qint64>{b.kennungen.first()});
  // stammdatenneu gets one flag per stammdaten entry, in the same order.
  for (const auto& [text, tabelle] : b.stammdaten)
    r.stammdatenneu << (stammdatenergaenzen(db, text, tabelle) == stammdatenhinzugefuegt);
  t.bestaetigen();
  return r;
}

qint64 gegenbuchungfinden(Datenbank& db, qint64 id) {
  Abfrage v = db.abfrage(
      "select v.Datum as Datum, v.Anzahl_Ferkel as Anzahl, v.Zu_Saunr as Zu, s.Nummer as Nummer "
      "from Verschiebung v left join Sauen s on s.ID = v.Kennung where v.ID = ?",
      {id});
  if (!v.naechste()) return 0;
  const QVariant datum = datumwert(v.wert("Datum"));
  const QVariant anzahl = v.wert("Anzahl");
  const QVariant zu = v.wert("Zu");
  const QVariant nummer = v.wert("Nummer");
  // With any of the four values null the partner cannot be matched, so the result is 0, as for a
  // missing row.
  if (datum.isNull() || anzahl.isNull() || zu.isNull() || nummer.isNull()) return 0;
  // The partner mirrors the row: from the sow with Nummer N to Zu_Saunr Z with Anzahl 3, it is a
  // row of a sow numbered Z, with Zu_Saunr N and Anzahl -3 on the same date; ties go to the ID
  // nearest to id.
  return db.wert("select ID from Verschiebung where ID <> ? and Datum = ? and Anzahl_Ferkel = ? and Zu_Saunr = ? "
                 "and Kennung in (select ID from Sauen where Nummer = ?) order by abs(ID - ?) limit 1",
                 {id, datum, -anzahl.toLongLong(), nummer, zu, id})
      .toLongLong();
}

Loeschergebnis bewegungloeschen(Datenbank& db, int art, qint64 id, qint64 kennung) {
  const QString tabelle = bewegungstabelle(art);
  Loeschergebnis r;
  Transaktion t(db);
  // The counter row is looked up before the delete, while the row's date, count and sow can still
  // be read.
  if (istverschiebung(art)) r.gegenbuchung = gegenbuchungfinden(db, id);
  r.geloescht = db.ausfuehren(QString("delete from %1 where ID = ?").arg(tabellepruefen(db, tabelle)), {id});
  if (r.gegenbuchung != 0)
    r.geloescht += db.ausfuehren("delete from Verschiebung where ID = ?", {r.gegenbuchung});
  wurfnummernneu(db, {kennung});
  t.bestaetigen();
  return r;
}

namespace {

// The record id of tabelle as fields for a new row (ID left out), or empty when it is gone.
Felder satzlesen(Datenbank& db, const QString& tabelle, qint64 id) {
  Felder f;
  Abfrage a = db.abfrage(QString("select * from %1 where ID = ?").arg(tabellepruefen(db, tabelle)), {id});
  if (!a.naechste()) return f;
  // The ID column is skipped, compared case-blind, so the insert assigns a new one.
  for (int i = 0; i < a.spaltenanzahl(); ++i)
    if (a.spaltenname(i).compare("ID", Qt::CaseInsensitive) != 0) f.append({a.spaltenname(i), a.wert(i)});
  return f;
}

// Returns a reference to the named field, appending an empty one when the name is absent, so an
// assignment always lands in f.
QVariant& feld(Felder& f, const QString& name) {
  for (auto& [n, w] : f)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return w;
  f.append({name, QVariant()});
  return f.last().second;
}

}  // namespace

Kopierergebnis bewegungkopieren(Datenbank& db, int art, qint64 id, const QString& datum, qint64 kennung) {
  const QString tabelle = bewegungstabelle(art);
  Kopierergebnis r;
  const QDate tag = QDate::fromString(datum, QStringLiteral("dd.MM.yyyy"));
  if (!tag.isValid()) {
    r.status = Kopierstatus::DatumUngueltig;
    return r;
  }
  Transaktion t(db);
  Felder f = satzlesen(db, tabelle, id);
  if (f.isEmpty()) {
    r.status = Kopierstatus::NichtGefunden;
    return r;
  }
  feld(f, "Datum") = datum;
  if (tabelle == QLatin1String("Behandlung")) {
    // The withdrawal period runs from the new treatment day, or the animal could be sold too early.
    const qint64 tage = feld(f, "Wartezeit_Tage").toLongLong();
    // With 0 or no withdrawal days the end is stored empty rather than as the new date itself.
    feld(f, "Wartezeit_Datum") = tage > 0 ? QVariant(tag.addDays(tage).toString("dd.MM.yyyy")) : QVariant();
  }
  qint64 gegen = 0;
  // Checked before any insert, so a transfer without its partner returns without writing either
  // side.
  if (istverschiebung(art)) {
    gegen = gegenbuchungfinden(db, id);
    if (gegen == 0) {
      r.status = Kopierstatus::GegenbuchungFehlt;
      return r;
    }
  }
  r.neueid = db.einfuegen(tabelle, f);
  if (gegen != 0) {
    Felder g = satzlesen(db, tabelle, gegen);
    // The counter row takes only the new date; its other fields stay as they are.
    feld(g, "Datum") = datum;
    r.neuegegenbuchung = db.einfuegen(tabelle, g);
  }
  wurfnummernneu(db, {kennung});
  t.bestaetigen();
  r.status = Kopierstatus::Kopiert;
  return r;
}

QString gegenbuchungfehltmeldung() {
  return QStringLiteral(
      "Die Gegenbuchung dieser Verschiebung bei der anderen Sau wurde nicht gefunden. Damit nicht nur eine "
      "Seite der Verschiebung entsteht, wurde die markierte Buchung nicht kopiert.");
}

}  // namespace ebrix
