/*
 * Helpers over the master lists and animal records. The overloads without a Datenbank use
 * datenbank(). Case-blind existence checks back up adding list entries and finding free animal
 * numbers of the form base-N. Litter numbers are recounted per animal and per year. Withdrawal
 * periods are checked against a sales date. Bookings of animals are deleted across their tables.
 * Lists of ids pass to SQL as one JSON parameter through idliste and json_each.
 */
#include "core/stammlisten.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// True when every UTF-16 unit is below 0x80; an empty string counts as ASCII.
bool nurascii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() >= 0x80) return false;
  return true;
}

}  // namespace

bool stammdatenvorhanden(const QString& tabelle, const QString& feld, const QString& text, qint64 ausserid,
                         const Felder& gleich) {
  return stammdatenvorhanden(datenbank(), tabelle, feld, text, ausserid, gleich);
}

bool stammdatenvorhanden(Datenbank& db, const QString& tabelle, const QString& feld, const QString& text,
                         qint64 ausserid, const Felder& gleich) {
  const QString t = db.bezeichner(tabelle);
  const QString f = db.bezeichner(tabelle, feld);
  // ASCII text compares case-blind through the column's own NOCASE (and its index); anything
  // with umlauts goes through the registered case fold.
  QString sql = nurascii(text) ? QString("select 1 from %1 where %2 = ? collate nocase").arg(t, f)
                               : QString("select 1 from %1 where fold(%2) = fold(?)").arg(t, f);
  QVariantList p{text};
  // Each entry of gleich narrows the match to rows whose column also equals that value, converted
  // to its stored form first.
  for (const auto& [name, wert] : gleich) {
    const QString g = db.bezeichner(tabelle, name);
    const QVariant v = db.speicherwert(tabelle, name, wert);
    // In SQL "= NULL" never matches, so a null value needs "is null" instead.
    if (v.isNull()) {
      sql += QString(" and %1 is null").arg(g);
    } else {
      sql += QString(" and %1 = ?").arg(g);
      p << v;
    }
  }
  // ausserid 0 means no row is left out; any other rowid, such as the record being edited, is
  // skipped so it does not count as its own duplicate.
  if (ausserid != 0) {
    sql += " and rowid <> ?";
    p << ausserid;
  }
  sql += " limit 1";
  return db.wert(sql, p).isValid();
}

int stammdatenergaenzen(const QString& wert, const QString& tabelle) {
  return stammdatenergaenzen(datenbank(), wert, tabelle);
}

int stammdatenergaenzen(Datenbank& db, const QString& wert, const QString& tabelle) {
  // An empty value or one already present, compared case-blind, leaves the table unchanged.
  if (wert.isEmpty()) return stammdatenunveraendert;
  if (stammdatenvorhanden(db, tabelle, "Inhalt", wert)) return stammdatenunveraendert;
  db.einfuegen(tabelle, {{"Inhalt", wert}});
  return stammdatenhinzugefuegt;
}

QString freienummer(const QString& basis) { return freienummern(basis, 1).value(0); }

QStringList freienummern(const QString& basis, int anzahl) { return freienummern(datenbank(), basis, anzahl); }

QStringList freienummern(Datenbank& db, const QString& basis, int anzahl) {
  // A count of 0 or less returns an empty list before the database is read.
  if (anzahl <= 0) return {};
  return freienummern(db, basis, anzahl, belegtenummern(db, basis));
}

QSet<QString> belegtenummern(const QString& basis) { return belegtenummern(datenbank(), basis); }

QSet<QString> belegtenummern(Datenbank& db, const QString& basis) {
  // Example: basis " 4711 " gives the prefix "4711-".
  const QString vorsatz = basis.trimmed() + "-";
  // Every number that starts with the prefix, in one read; the free ones are then found here.
  QSet<QString> belegt;
  // ASCII prefix: a range on the case-blind index ("4711-" <= Nummer < "4711.").
  QString bis = vorsatz;
  // '-' + 1 is '.', so "4711-" becomes "4711.", the first string after every string starting with
  // "4711-".
  bis[bis.size() - 1] = QChar('-' + 1);
  Abfrage a = nurascii(vorsatz)
                  ? db.abfrage("select Nummer from Sauen where Nummer >= ? and Nummer < ?", {vorsatz, bis})
                  : db.abfrage("select Nummer from Sauen where substr(fold(Nummer), 1, ?) = fold(?)",
                               {int(textfalten(vorsatz).size()), vorsatz});
  while (a.naechste()) belegt.insert(textfalten(a.text(0)));
  return belegt;
}

QStringList freienummern(const QString& basis, int anzahl, const QSet<QString>& belegt) {
  return freienummern(datenbank(), basis, anzahl, belegt);
}

// Counts n upward from 1 and skips every folded candidate in belegt. Example: belegt {"4711-1",
// "4711-3"} and anzahl 2 give "4711-2" and "4711-4".
QStringList freienummern(Datenbank& db, const QString& basis, int anzahl, const QSet<QString>& belegt) {
  QStringList r;
  if (anzahl <= 0) return r;
  const QString vorsatz = basis.trimmed() + "-";
  // Without a known column the width is 15; a width of 0 or less disables the length check.
  const int breite = db.spalte("Sauen", "Nummer") ? db.spalte("Sauen", "Nummer")->breite : 15;
  for (qint64 n = 1; r.size() < anzahl; ++n) {
    const QString kandidat = vorsatz + QString::number(n);
    if (belegt.contains(textfalten(kandidat))) continue;
    // Candidates only grow longer as n rises, so the first one that is too long ends the search
    // with an exception.
    if (breite > 0 && kandidat.size() > breite)
      throw DatenbankFehler(QString("Die neue Tiernummer \"%1\" ist länger als %2 Zeichen und kann nicht vergeben "
                                    "werden. Bitte eine kürzere Stallnummer verwenden.")
                                .arg(kandidat)
                                .arg(breite));
    r << kandidat;
  }
  return r;
}

void wurfnummernneu(qint64 id) { wurfnummernneu(QVector<qint64>{id}); }

void wurfnummernneu(const QVector<qint64>& ids) { wurfnummernneu(datenbank(), ids); }

void wurfnummernneu(Datenbank& db, const QVector<qint64>& ids) {
  if (ids.isEmpty()) return;
  struct Wurf {
    qint64 kennung;
    qint64 id;
    QVariant lnr, lnrjahr;
    int jahr;
  };
  QVector<Wurf> wuerfe;
  {
    Abfrage a = db.abfrage(
        "select Kennung, ID, Datum, LNr, LNrJahr from Ferkelung where Kennung in (select value from json_each(?)) "
        "order by Kennung, Datum, ID",
        {idliste(ids)});
    while (a.naechste()) {
      // A date that does not parse gives year 0, and such litters are counted together as one
      // year.
      const QDate d = QDate::fromString(a.text("Datum"), "dd.MM.yyyy");
      wuerfe.push_back(
          {a.zahl("Kennung"), a.zahl("ID"), a.wert("LNr"), a.wert("LNrJahr"), d.isValid() ? d.year() : 0});
    }
  }
  if (wuerfe.isEmpty()) return;
  Transaktion t(db);
  // Example: one animal's litters in 2014, 2015 and 2015 get LNr 1, 2, 3 and LNrJahr 1, 1, 2.
  int wurf = 1, imjahr = 1;
  int vorjahr = -1;
  for (int i = 0; i < wuerfe.size(); ++i) {
    const Wurf& w = wuerfe[i];
    if (i == 0 || w.kennung != wuerfe[i - 1].kennung) {  // the next animal counts from 1
      wurf = 1;
      vorjahr = -1;
    }
    // The whole year counts: a litter of 2015 after one of 2005 starts the count again.
    if (w.jahr != vorjahr) imjahr = 1;
    vorjahr = w.jahr;
    // A row is written only when either number is null or differs from the count.
    const bool gleich = w.lnr.isValid() && w.lnrjahr.isValid() && w.lnr.toInt() == wurf &&
                        w.lnrjahr.toInt() == imjahr;
    if (!gleich) db.ausfuehren("update Ferkelung set LNr = ?, LNrJahr = ? where ID = ?", {wurf, imjahr, w.id});
    ++wurf;
    ++imjahr;
  }
  t.bestaetigen();
}

bool wartezeitpruefen(qint64 id, const QString& nummer, QString& verkaufsdatum) {
  // The normalised date is also the one shown in the message.
  datumsql(verkaufsdatum);  // normalises the caller's text to dd.mm.yyyy
  const QString ende = wartezeitenbis({id}, verkaufsdatum).value(id);
  // An empty end means the animal has no withdrawal period lasting to the sales date.
  if (ende.isEmpty()) return false;
  wartezeitmelden(nummer, verkaufsdatum, ende);
  return true;
}

QHash<qint64, QString> wartezeitenbis(const QVector<qint64>& ids, const QString& verkaufsdatum) {
  return wartezeitenbis(datenbank(), ids, verkaufsdatum);
}

QHash<qint64, QString> wartezeitenbis(Datenbank& db, const QVector<qint64>& ids, const QString& verkaufsdatum) {
  QHash<qint64, QString> r;
  const QVariant tag = datumwert(verkaufsdatum);
  // An unreadable sales date or an empty id list gives an empty map without a query.
  if (tag.isNull() || ids.isEmpty()) return r;
  // Per animal, the latest withdrawal end on or after the sales date; animals with none are
  // missing from the map.
  Abfrage a = db.abfrage(
      "select Kennung, max(Wartezeit_Datum) from Behandlung "
      "where Kennung in (select value from json_each(?)) and Wartezeit_Datum >= ? group by Kennung",
      {idliste(ids), tag});
  while (a.naechste()) r.insert(a.wert(0).toLongLong(), datumausiso(a.wert(1)));
  return r;
}

void wartezeitmelden(const QString& nummer, const QString& verkaufsdatum, const QString& ende) {
  dialoge().meldung("ACHTUNG!!!" + zeilenumbruch + zeilenumbruch + "Sie haben beim Tier " + nummer +
                        " das Verkaufsdatum " + verkaufsdatum +
                        " eingetragen. Laut den Medizingaben liegt für das Tier eine Schlacht-/Verkaufssperre bis "
                        "zum " +
                        ende + " vor.",
                    Symbol::Information);
}

bool wartezeitpruefen(qint64 id, const QString& nummer, const QString& verkaufsdatum) {
  // Works on a copy, so the caller's text keeps its original form.
  QString kopie = verkaufsdatum;
  return wartezeitpruefen(id, nummer, kopie);
}

void buchungenloeschen(qint64 id) { buchungenloeschen(QVector<qint64>{id}); }

void buchungenloeschen(const QVector<qint64>& ids) { buchungenloeschen(datenbank(), ids); }

void buchungenloeschen(Datenbank& db, const QVector<qint64>& ids) {
  if (ids.isEmpty()) return;
  const QString liste = idliste(ids);
  Transaktion t(db);
  // Deletes every booking row of the animals from these eight tables in one transaction, so they
  // are committed together at bestaetigen.
  for (const char* tabelle : {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                              "Behandlung", "Ferkelverkauf"})
    db.ausfuehren(QString("delete from \"%1\" where Kennung in (select value from json_each(?))")
                      .arg(QString::fromUtf8(tabelle)),
                  {liste});
  t.bestaetigen();
}

QString idliste(const QVector<qint64>& ids) {
  QJsonArray a;
  // Example: ids 3 and 17 give "[3,17]", which json_each(?) unpacks, so any number of ids binds as
  // one parameter.
  for (qint64 id : ids) a.append(double(id));
  return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

}  // namespace ebrix
