/*
 * Builds the herd's group evaluations as SQL over the Sauen table, alone or joined to one event
 * table, and turns the results into lists. Each public function looks its field or table up by
 * index in a fixed list, returns an empty result when the index is out of range, and then either
 * reads the query straight into a list or hands the rows to kreuztabelleabfragen for a crosstab.
 * Crosstabs are defined once in kreuzdefs. That table supplies both the SQL for each index and the
 * titles, so index and caption stay in step. Current stock always means rows whose Abgangsdatum is
 * Null.
 */
#include "reports/gruppierungen.h"

#include <vector>

#include "core/geld.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// Qualifies and quotes a field of Sauen, e.g. "Stallnr" gives Sauen."Stallnr". The name is pasted
// into SQL text, so it must come from one of the fixed lists.
QString feld(const QString& f) { return QStringLiteral("Sauen.\"%1\"").arg(f); }

// An out-of-range index yields an empty string, which every caller treats as "no result". The
// static keeps the returned reference valid.
const QString& auswahl(const QStringList& liste, int index) {
  static const QString leer;
  return index >= 0 && index < liste.size() ? liste[index] : leer;
}

// Only these three types right-align a column. Any other type, text included, leaves the column as
// added.
bool istzahlwert(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
}

// A query result as a list: one column per result field captioned with its name, one row per
// result row; a column whose values are numbers is right-aligned.
Liste abfrageliste(Abfrage& q) {
  Liste l;
  const int n = q.spaltenanzahl();
  for (int i = 0; i < n; ++i) l.spaltehinzufuegen(q.spaltenname(i), q.spaltenname(i));
  // Alignment is decided by the first non-Null value of each column, and later rows never change
  // it. A column that is Null in every row keeps the default alignment.
  std::vector<bool> gesehen(n, false);
  while (q.naechste()) {
    QStringList zellen;
    for (int i = 0; i < n; ++i) {
      const QVariant v = q.wert(i);
      if (!gesehen[i] && !v.isNull()) {
        gesehen[i] = true;
        if (istzahlwert(v)) l.spalten[i].ausrichtung = Listenspalte::Rechts;
      }
      zellen << zellenwert(v);
    }
    l.zeilehinzufuegen(zellen);
  }
  return l;
}

// The ISO text form that julianday in the box-days query reads.
QString iso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// One crosstab: the event table (empty: Sauen alone), the cell aggregate (empty: count, else the
// summed field), the further columns (alias and summed field, empty for count) and the pivot
// expression over the table aliased e (or Sauen).
struct Weiter {
  // Caption of the further column in the list.
  const char* alias;
  // Field summed for this column; empty means the column counts rows.
  const char* summe;
};
struct Kreuzdef {
  const char* titel;
  // Empty means no join, so the pivot and fields must name Sauen columns directly, as the last
  // entry does.
  const char* tabelle;
  // Empty counts the joined rows per cell, as with zelle in zeilenausdruck.
  const char* zelle;
  std::vector<Weiter> weitere;
  // SQL text pasted as is; the year pivots take the first four characters of the stored date text.
  const char* pivot;
};

// The position in this vector is the crosstab index. It holds 21 entries to match
// kKreuzauswertungen, which kreuz checks instead of the vector size, so the two must change
// together.
const std::vector<Kreuzdef>& kreuzdefs() {
  static const std::vector<Kreuzdef> d = {
      {"Belegung/Ebernr", "Belegung", "", {{"Anzahl", ""}}, "e.Ebernr"},
      {"Belegung/Art", "Belegung", "", {{"Anzahl", ""}}, "e.Belegungart"},
      {"Belegung/Station", "Belegung", "", {{"Anzahl", ""}}, "e.Belegungsstation"},
      {"Ferkelung/Gesamt", "Ferkelung", "", {{"Ferkelungen", ""}, {"Anzahl", "Ferkel_Gesamt"}}, "e.Ferkel_Gesamt"},
      {"Ferkelung/Lebend", "Ferkelung", "", {{"Ferkelungen", ""}, {"Anzahl", "Ferkel_Lebendig"}}, "e.Ferkel_Lebendig"},
      {"Ferkelung/Tot", "Ferkelung", "", {{"Ferkelungen", ""}, {"Anzahl", "Ferkel_Tot"}}, "e.Ferkel_Tot"},
      {"Absetzung/Anzahl", "Absetzung", "", {{"Absetzungen", ""}, {"Anzahl", "Anzahl_Ferkel"}}, "e.Anzahl_Ferkel"},
      {"Trächtig (J/N)", "Trächtigkeit", "", {{"Anzahl", ""}}, "e.\"Trächtig\""},
      {"Verschiebung/Anz", "Verschiebung", "", {{"Verschiebungen", ""}, {"Anzahl", "Anzahl_Ferkel"}}, "e.Anzahl_Ferkel"},
      {"Verluste/Anz", "Verluste", "", {{"Buchungen", ""}, {"Anzahl", "Anzahl_Ferkel"}}, "e.Anzahl_Ferkel"},
      {"Verluste/Grund", "Verluste", "", {{"Buchungen", ""}}, "e.Grund"},
      {"Behandl./Art", "Behandlung", "", {{"Buchungen", ""}}, "e.Behandlungsart"},
      {"Behandl./Medik.", "Behandlung", "", {{"Buchungen", ""}}, "e.Medikament"},
      {"Behandl./Tierarzt", "Behandlung", "", {{"Buchungen", ""}}, "e.Tierarzt"},
      {"Verkauf/Anzahl", "Ferkelverkauf", "", {{"Buchungen", ""}, {"Anz_Verkauf", "Anzahl_Verkauf"}}, "e.Anzahl_Verkauf"},
      {"Verkauf/Kunde", "Ferkelverkauf", "Anzahl_Verkauf", {{"Buchungen", ""}, {"Anz_Verkauf", "Anzahl_Verkauf"}}, "e.Kunde"},
      {"Ferkel/Jahr", "Ferkelung", "Ferkel_Gesamt", {}, "cast(substr(e.Datum, 1, 4) as integer)"},
      {"Ferkel Leb./Jahr", "Ferkelung", "Ferkel_Lebendig", {}, "cast(substr(e.Datum, 1, 4) as integer)"},
      {"Ferkelungen/Nr", "Ferkelung", "", {{"Ferkelungen", ""}}, "e.LNr"},
      {"Ferkelungen/NrJ.", "Ferkelung", "", {{"Ferkelungen", ""}}, "e.LNrJahr"},
      {"Abgang/Jahr", "", "", {}, "cast(substr(Sauen.Abgangsdatum, 1, 4) as integer)"},
  };
  return d;
}

// The join is inner, so animals without any row in the event table appear in no crosstab built on
// that table.
QString tabellenteil(const Kreuzdef& d) {
  const QString t = QString::fromUtf8(d.tabelle);
  return t.isEmpty() ? QStringLiteral(" from Sauen")
                     : QStringLiteral(" from Sauen join \"%1\" e on e.Kennung = Sauen.ID").arg(t);
}

// The value of a field of the joined row: count counts 1, a sum its field.
QString zeilenausdruck(const char* summe, bool gruppiert) {
  const QString f = QString::fromUtf8(summe);
  // Ungrouped, each joined row contributes 1 or its own field value, and kreuztabellebauen adds
  // them up. Three Belegung rows of one group and pivot give count(*) = 3 grouped, or 1+1+1 = 3
  // ungrouped, so both paths yield the same totals.
  if (f.isEmpty()) return gruppiert ? QStringLiteral("count(*)") : QStringLiteral("1");
  return gruppiert ? QStringLiteral("sum(e.\"%1\")").arg(f) : QStringLiteral("e.\"%1\"").arg(f);
}

Gruppenergebnis kreuz(Datenbank& db, int index, int gruppe, bool gruppiert, int hoechstspalten) {
  if (index < 0 || index >= kKreuzauswertungen) return {};
  const QString g = auswahl(gruppierfelder(), gruppe);
  // An out-of-range group index gives an empty result, as does the index check above.
  if (g.isEmpty()) return {};
  const Kreuzdef& d = kreuzdefs()[index];
  // Grouped, each group shows the first of its spellings in code order, as the layout keeps it.
  const QString gf = feld(g), pf = QString::fromUtf8(d.pivot);
  // Grouped, min under binary collation picks the spelling that is smallest by code, the same one
  // the frueher rule in kreuztabellebauen keeps when it merges rows itself.
  QString sql = gruppiert ? QStringLiteral("select min(%1 collate binary) as g, min(%2 collate binary) as p, %3")
                                .arg(gf, pf, zeilenausdruck(d.zelle, gruppiert))
                          : QStringLiteral("select %1 as g, %2 as p, %3").arg(gf, pf, zeilenausdruck(d.zelle, gruppiert));
  // Result columns come as group, pivot, cell, then one per further column, in the order
  // kreuztabelleabfragen reads them. The aliases collected here become the titles of those columns
  // in the same order.
  QStringList weitere;
  for (const Weiter& w : d.weitere) {
    sql += QStringLiteral(", ") + zeilenausdruck(w.summe, gruppiert);
    weitere << QString::fromUtf8(w.alias);
  }
  sql += tabellenteil(d);
  if (gruppiert) sql += QStringLiteral(" group by %1, %2").arg(gf, pf);
  // No bound values, because every name in the text comes from the fixed tables.
  return kreuztabelleabfragen(db, sql, {}, g, weitere, hoechstspalten);
}

}  // namespace

const QStringList& bestandsgruppenfelder() {
  static const QStringList f{"Art",   "Gruppe",       "Stallnr",   "Anz_Belegungen", "Anz_Ferkelungen",
                             "Rasse", "Zugangsgrund", "Lieferant", "Abgangsgrund",   "Abnehmer"};
  return f;
}
const QStringList& kostentabellen() {
  static const QStringList t{"Belegung", "Ferkelung", "Trächtigkeit", "Verluste", "Behandlung", "Ferkelverkauf"};
  return t;
}
const QStringList& gruppierfelder() {
  static const QStringList f{"Nummer", "Gruppe", "Stallnr", "Rasse"};
  return f;
}
const QStringList& altersfelder() {
  static const QStringList f{"Art", "Gruppe", "Stallnr", "Rasse"};
  return f;
}
const QStringList& kreuzauswertungstitel() {
  // Built once from kreuzdefs, so the caption at index i belongs to crosstab i.
  static const QStringList t = [] {
    QStringList l;
    for (const Kreuzdef& d : kreuzdefs()) l << QString::fromUtf8(d.titel);
    return l;
  }();
  return t;
}

Gruppenergebnis bestandsgruppe(Datenbank& db, int index) {
  const QString f = auswahl(bestandsgruppenfelder(), index);
  if (f.isEmpty()) return {};
  // A Null field value forms its own group, and one row comes per distinct value.
  Abfrage q = db.abfrage(QStringLiteral("select %1 as \"%2\", count(*) as Anzahl from Sauen where Abgangsdatum IS NULL "
                                        "group by %1 order by %1")
                             .arg(feld(f), f));
  return {abfrageliste(q), {}};
}

Gruppenergebnis kostenjetier(Datenbank& db, int index, int gruppe) {
  // Either index out of range leaves the result empty.
  const QString t = auswahl(kostentabellen(), index), g = auswahl(gruppierfelder(), gruppe);
  if (t.isEmpty() || g.isEmpty()) return {};
  // Sales carry income and a sold count; the other tables carry costs and have no count, so %4
  // becomes a constant 0 that is never read.
  const bool verkauf = t == QLatin1String("Ferkelverkauf");
  const QString geld = verkauf ? QStringLiteral("Einnahmen") : QStringLiteral("Kosten");
  const QString stueck = verkauf ? QStringLiteral("sum(e.Anzahl_Verkauf)") : QStringLiteral("0");
  // Money is summed as whole ten-thousandths so that no rounding builds up, e.g. 12.345 becomes
  // 123450. The last column counts only non-Null money values.
  Abfrage q = db.abfrage(QStringLiteral("select %1, count(*), %4, sum(cast(round(e.%2 * 10000) as integer)), "
                                        "count(e.%2) from Sauen join \"%3\" e on e.Kennung = Sauen.ID "
                                        "where Sauen.Abgangsdatum IS NULL group by %1 order by %1")
                             .arg(feld(g), geld, t, stueck));
  Liste l;
  l.spaltehinzufuegen(g, g);
  l.spaltehinzufuegen(QStringLiteral("Buchungen"), QStringLiteral("Buchungen"), Listenspalte::Rechts, Listenspalte::Zahl);
  if (verkauf) {
    l.spaltehinzufuegen(QStringLiteral("Anz_Verkauf"), QStringLiteral("Anz_Verkauf"), Listenspalte::Rechts,
                        Listenspalte::Zahl);
    l.spaltehinzufuegen(QStringLiteral("Einnahme"), QStringLiteral("Einnahme"), Listenspalte::Rechts, Listenspalte::Zahl);
  } else {
    l.spaltehinzufuegen(QStringLiteral("Kosten_") + t, QStringLiteral("Kosten_") + t, Listenspalte::Rechts,
                        Listenspalte::Zahl);
  }
  l.spaltehinzufuegen(QStringLiteral("Durchschnitt"), QStringLiteral("Durchschnitt"), Listenspalte::Rechts,
                      Listenspalte::Zahl);
  while (q.naechste()) {
    QStringList zellen{zellenwert(q.wert(0)), zellenwert(q.wert(1))};
    if (verkauf) zellen << zellenwert(q.wert(2));
    // The mean divides by the money values present, not by the bookings. Three bookings with 4.00,
    // 6.00 and one without a value give 5.00, not 3.33.
    const qint64 anzahl = q.wert(4).toLongLong();
    // With no money value in the group, both money cells stay empty instead of showing zero.
    if (anzahl == 0) {
      zellen << QString() << QString();
    } else {
      const qint64 summe = q.wert(3).toLongLong();
      zellen << zehntausendstelformat(summe, 2) << zehntausendstelformat(zehntausendstelanteil(summe, 1, anzahl, 2), 2);
    }
    l.zeilehinzufuegen(zellen);
  }
  return {l, {}};
}

Gruppenergebnis bestandsalter(Datenbank& db, bool monate, int pivot, const QDate& heute) {
  const QString p = auswahl(altersfelder(), pivot);
  if (p.isEmpty()) return {};
  // Age is the difference of calendar years taken from the birth-date text, not the exact age. An
  // animal born in the last month of the previous year already counts 1.
  const QString jahre = QStringLiteral("(%1 - cast(substr(Sauen.Geburtsdatum, 1, 4) as integer))").arg(heute.year());
  const QString alter =
      monate ? QStringLiteral("(%1 * 12 + %2 - cast(substr(Sauen.Geburtsdatum, 6, 2) as integer))").arg(jahre).arg(heute.month())
             : jahre;
  return kreuztabelleabfragen(db,
                              QStringLiteral("select %1 as g, %2 as p, count(*) from Sauen where Sauen.Abgangsdatum IS "
                                             "NULL group by g, p")
                                  .arg(alter, feld(p)),
                              {}, monate ? QStringLiteral("Alter_Monate") : QStringLiteral("Alter_Jahre"), {});
}

Gruppenergebnis boxtage(Datenbank& db, const QDate& heute) {
  // Today is bound as a parameter, and the day difference is cut to whole days. ID breaks ties, so
  // animals with equal days keep a fixed order.
  Abfrage q = db.abfrage(QStringLiteral("select Nummer, Stallnr, Ohrmarke, \"Tätowierung\", BoxDatum as Boxdatum, "
                                        "cast(julianday(?) - julianday(BoxDatum) as integer) as Tage from Sauen "
                                        "where Abgangsdatum IS NULL and BoxDatum IS NOT NULL and Art = 'Ferkel' "
                                        "order by Tage desc, ID"),
                         {iso(heute)});
  Liste l = abfrageliste(q);
  // The box date comes as the stored text; shown as every date is, and a date column.
  const int b = l.spaltenindex(QStringLiteral("Boxdatum"));
  if (b >= 0) l.spalten[b].typ = Listenspalte::Datum;
  for (QStringList& z : l.zeilen)
    if (b >= 0 && b < z.size()) z[b] = datumausiso(z[b]);
  return {l, {}};
}

// Grouped in the database, with the column cap the caller chooses.
Gruppenergebnis kreuzauswertung(Datenbank& db, int index, int gruppe, int hoechstspalten) {
  return kreuz(db, index, gruppe, true, hoechstspalten);
}

Gruppenergebnis kreuzauswertungEinzeln(Datenbank& db, int index, int gruppe) {
  // Ungrouped, every joined row reaches kreuztabellebauen, and the cap is always the default.
  return kreuz(db, index, gruppe, false, kHoechstePivotspalten);
}

}  // namespace ebrix
