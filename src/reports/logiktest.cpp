/*
 * Checks the cycle dates of every sow in stock that has farrowed. logiktest reads the sows and
 * each event table once into per-sow ascending day lists and finds the service, pregnancy check
 * and weaning of each farrowing by binary search. logiktestEinzeln instead runs one look-up query
 * per farrowing and check. Both complete the options, build the columns with spalten, and pass
 * each farrowing's pairs to zeileanhaengen, which appends cells in the order spalten adds columns.
 * A pair stays empty when its date fits, so only farrowings with at least one finding become rows.
 */
#include "reports/logiktest.h"

#include <QDate>
#include <QHash>
#include <QVector>
#include <algorithm>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"

namespace ebrix {

// Builds the notes from the day counts. The middle note turns service-to-check days into days
// before farrowing: 116 and 22 give "94 Tage vor den Ferkelungen (entspricht 22 Tage nach den
// Belegungen)".
std::array<QString, 3> logiktestbeschriftungen(int e0, int e39, int e34) {
  return {QString::number(e0) + " Tage vor den Ferkelungen.",
          QString::number(e0 - e39) + " Tage vor den Ferkelungen (entspricht " + QString::number(e39) +
              " Tage nach den Belegungen). Es werden nur erfolgreiche Trächtigkeitsprüfungen berücksichtigt.",
          QString::number(e34) + " Tage nach Ferkelung."};
}

namespace {

// With no check chosen, all three run, so the report never shows only the fixed columns.
Logiktestoptionen vervollstaendigt(Logiktestoptionen o) {
  if (!o.belegung && !o.traechtigkeit && !o.absetzung) o.belegung = o.traechtigkeit = o.absetzung = true;
  return o;
}

// Five fixed columns, then a date and a days column for each enabled check, in the order service,
// pregnancy check, weaning. zeileanhaengen appends cells in the same order, so the two must change
// together.
Liste spalten(const Logiktestoptionen& o) {
  using S = Listenspalte;
  Liste l;
  l.spaltehinzufuegen("Saunr", "Saunr");
  l.spaltehinzufuegen("Stallnr", "Stallnr");
  l.spaltehinzufuegen("Gruppe", "Gruppe");
  l.spaltehinzufuegen("fnr", "Ferk_Nr");
  l.spaltehinzufuegen("fdatum", "Ferkeldatum", S::Links, S::Datum);
  if (o.belegung) {
    l.spaltehinzufuegen("belegdatum", "Beleg_Datum", S::Links, S::Datum);
    l.spaltehinzufuegen("belegtage", "Beleg_Tage", S::Rechts, S::Zahl);
  }
  if (o.traechtigkeit) {
    l.spaltehinzufuegen("trächtdatum", "Trächt_Datum", S::Links, S::Datum);
    l.spaltehinzufuegen("trächttage", "Trächt_Tage", S::Rechts, S::Zahl);
  }
  if (o.absetzung) {
    l.spaltehinzufuegen("absetzdatum", "Absetz_Datum", S::Links, S::Datum);
    l.spaltehinzufuegen("absetztage", "Absetz_Tage", S::Rechts, S::Zahl);
  }
  return l;
}

// One finding: the date text and the day text ("" and "" when the check found nothing wrong).
struct Paar {
  QString datum;
  QString tage;
};

// Date text of a finding whose partner date was not found; its days text is then fraglich.
const QString fehlt = QStringLiteral("fehlt");
const QString fraglich = QStringLiteral("?");

// Inclusive window around soll: with soll 116 and tol 14, any value from 102 to 130 passes and 131
// fails.
bool passt(qint64 tage, int soll, int tol) { return soll - tol <= tage && tage <= soll + tol; }

// The row of one farrowing, or nothing when it has no finding.
bool zeileanhaengen(Liste& l, const Logiktestoptionen& o, bool ersteZeile, const QStringList& sau, int nr,
                    const QString& fdatum, const Paar& bel, const Paar& tr, const Paar& abs, qint64 id) {
  // A reported pair always has a non-empty days text (a number or "?"), and disabled checks leave
  // their pair empty, so this tests whether any enabled check found something.
  if (bel.tage.isEmpty() && tr.tage.isEmpty() && abs.tage.isEmpty()) return false;
  // Only the sow's first row carries her three cells; her later rows leave them blank.
  QStringList z = ersteZeile ? sau : QStringList{QString(), QString(), QString()};
  z << QString::number(nr) << fdatum;
  if (o.belegung) z << bel.datum << bel.tage;
  if (o.traechtigkeit) z << tr.datum << tr.tage;
  if (o.absetzung) z << abs.datum << abs.tage;
  l.zeilehinzufuegen(z, id);
  return true;
}

// ---------------------------------------------------------------- set-based

QString anzeige(qint64 tag) { return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy")); }

// One farrowing as read: its day number from tagesnummer, its display text, and whether it had
// live piglets.
struct Wurf {
  qint64 tag = 0;  // 0: no date
  QString datum;   // as shown
  bool lebend = false;
};

// All events of one sow. Each day list is appended in the query's date order, which the
// std::lower_bound searches in logiktest rely on.
struct Sau {
  qint64 id = 0;
  QStringList zellen;  // Nummer, Stallnr, Gruppe
  QVector<Wurf> wuerfe;
  QVector<qint64> belegungen, pruefungen, absetzungen;  // day numbers, ascending
};

// Reads (Kennung, Datum) of one table for the sows in the map, ascending by sow and date.
template <class Ziel>
void lesen(Datenbank& db, const QString& sql, QHash<qint64, int>& index, QVector<Sau>& sauen, Ziel ziel) {
  // Ziel is a pointer to one of the day-list members of Sau. Rows of sows outside index are
  // skipped, and a date that tagesnummer reads as 0 is dropped, so every stored day is non-zero.
  Abfrage q = db.abfrage(sql);
  while (q.naechste()) {
    const auto it = index.constFind(q.wert(0).toLongLong());
    if (it == index.cend()) continue;
    const qint64 tag = tagesnummer(q.text(1));
    if (tag) (sauen[*it].*ziel).append(tag);
  }
}

}  // namespace

// Reads the sows and event tables once, then walks the sows in Nummer order and each sow's
// farrowings in date order, filling one date/days pair per check.
Liste logiktest(Datenbank& db, const Logiktestoptionen& optionen, const Fortschritt& fortschritt) {
  const Logiktestoptionen o = vervollstaendigt(optionen);
  Liste l = spalten(o);
  // Day number of the report date, with 0 meaning no date. A 0 turns off the still-running weaning
  // exception and, when no later service exists, leaves no upper bound that any weaning could
  // meet.
  const qint64 heute = anzeigetag(o.tagesdatum);
  // Lower bound for the pregnancy check when no service precedes the farrowing; it matches the
  // "01.01.1900" of logiktestEinzeln.
  const qint64 anfang = QDate(1900, 1, 1).toJulianDay();

  QVector<Sau> sauen;
  QHash<qint64, int> index;
  // Subquery with the same filter as the sow query below, so the event reads return only rows of
  // listed sows.
  const QString sauenfilter =
      "(select ID from Sauen where Art = 'Sau' and ifnull(Abgangsdatum, '') = '' and Anz_Ferkelungen > 0)";
  {
    Abfrage q = db.abfrage(
        "select ID, Nummer, Stallnr, Gruppe from Sauen where Art = 'Sau' and ifnull(Abgangsdatum, '') = '' "
        "and Anz_Ferkelungen > 0 order by Nummer, ID");
    while (q.naechste()) {
      Sau s;
      s.id = q.wert(0).toLongLong();
      s.zellen = {sqltext(q.wert(1)), sqltext(q.wert(2)), sqltext(q.wert(3))};
      // Maps a sow's ID to her position in sauen for the event reads.
      index.insert(s.id, int(sauen.size()));
      sauen.append(s);
    }
  }
  // No matching sows: only the header columns are returned.
  if (sauen.isEmpty()) return l;
  {
    // Datum || '' hands the date over as text for tagesnummer. Ordering by Datum and then ID fixes
    // the farrowing numbers nr.
    Abfrage q = db.abfrage("select Kennung, Datum || '', ifnull(Ferkel_Lebendig, 0) from Ferkelung where Kennung in " +
                           sauenfilter + " order by Kennung, Datum, ID");
    while (q.naechste()) {
      const auto it = index.constFind(q.wert(0).toLongLong());
      if (it == index.cend()) continue;
      Wurf w;
      // An unreadable date gives day 0 and an empty display text. Such a farrowing is still
      // counted but finds no partner dates.
      w.tag = tagesnummer(q.text(1));
      w.datum = w.tag ? anzeige(w.tag) : QString();
      // A Null live count becomes 0 through ifnull, so such a farrowing is not checked.
      w.lebend = q.wert(2).toLongLong() != 0;
      sauen[*it].wuerfe.append(w);
    }
  }
  // Event query for one table: only rows with a date, plus an optional extra condition, limited to
  // listed sows and ordered by sow and date.
  auto sql = [&](const QString& tabelle, const QString& bedingung) {
    return "select Kennung, Datum || '' from " + tabelle + " where ifnull(Datum, '') <> ''" + bedingung +
           " and Kennung in " + sauenfilter + " order by Kennung, Datum";
  };
  // Services are needed by every check: as the checked date itself, as the lower bound for the
  // pregnancy check and as the upper bound for the weaning.
  if (o.belegung || o.traechtigkeit || o.absetzung) lesen(db, sql("Belegung", ""), index, sauen, &Sau::belegungen);
  if (o.traechtigkeit)
    lesen(db, sql("\"Trächtigkeit\"", " and \"Trächtig\" = 'J'"), index, sauen, &Sau::pruefungen);
  if (o.absetzung) lesen(db, sql("Absetzung", ""), index, sauen, &Sau::absetzungen);

  const int anzahl = int(sauen.size());
  bool vorigeMitZeile = false;
  for (int i = 0; i < anzahl; ++i) {
    const Sau& s = sauen[i];
    // One empty row follows each sow that produced rows; it is placed before the next sow and left
    // out in nurLetzte mode.
    if (vorigeMitZeile && !o.nurLetzte) l.zeilehinzufuegen({});
    bool mitZeile = false;
    Paar bel, tr, abs;
    int nr = 0;
    QString fdatum;
    // nr counts every farrowing, including those without live piglets, so it is the farrowing's
    // position. The pairs are reset each time, so after the loop they hold the last farrowing's
    // findings.
    for (const Wurf& w : s.wuerfe) {
      ++nr;
      bel = tr = abs = Paar();
      fdatum = w.datum;
      // Only farrowings with live piglets are checked; the rest keep empty pairs and give no row.
      if (w.lebend) {
        const qint64 f = w.tag;
        // the last service before the farrowing
        qint64 vorher = 0;
        if (f) {
          // lower_bound finds the first service on or after f, so the one before it is the last
          // service strictly before the farrowing. With services on days 100, 200 and 300 and f =
          // 300, vorher is 200.
          const auto b = std::lower_bound(s.belegungen.cbegin(), s.belegungen.cend(), f);
          if (b != s.belegungen.cbegin()) vorher = *(b - 1);
        }
        if (o.belegung) {
          // No earlier service is the finding "fehlt"/"?". A service outside the window shows its
          // date and the gap, for example a gap of 135 days against 116 ± 14.
          if (!vorher)
            bel = {fehlt, fraglich};
          else if (!passt(f - vorher, o.tageBisFerkelung, o.toleranz))
            bel = {anzeige(vorher), QString::number(f - vorher)};
        }
        if (o.traechtigkeit) {
          // The check must lie strictly after that service, or after 1.1.1900 when there is none.
          const qint64 untergrenze = vorher ? vorher : anfang;
          qint64 t = 0;
          if (f) {
            const auto p = std::lower_bound(s.pruefungen.cbegin(), s.pruefungen.cend(), f);
            // The last positive check strictly before the farrowing and after the bound. Its gap
            // is judged against service-to-farrowing minus service-to-check, which is 94 days with
            // the defaults.
            if (p != s.pruefungen.cbegin() && *(p - 1) > untergrenze) t = *(p - 1);
          }
          if (!t)
            tr = {fehlt, fraglich};
          else if (!passt(f - t, o.tageBisFerkelung - o.tageBisTraechtigkeit, o.toleranz))
            tr = {anzeige(t), QString::number(f - t)};
        }
        if (o.absetzung) {
          // The weaning must come by the next service on or after the farrowing day, or by the
          // report date when there is none.
          qint64 obergrenze = heute;
          bool spaeterBelegt = false;
          qint64 a = 0;
          if (f) {
            const auto b = std::lower_bound(s.belegungen.cbegin(), s.belegungen.cend(), f);
            if (b != s.belegungen.cend()) {
              obergrenze = *b;
              spaeterBelegt = true;
            }
            const auto w2 = std::lower_bound(s.absetzungen.cbegin(), s.absetzungen.cend(), f);
            // The first weaning on or after the farrowing day that is not after that bound.
            if (w2 != s.absetzungen.cend() && obergrenze && *w2 <= obergrenze) a = *w2;
          }
          if (a) {
            if (!passt(a - f, o.tageBisAbsetzung, o.toleranz)) abs = {anzeige(a), QString::number(a - f)};
          } else if (!(f && heute && !spaeterBelegt && heute - f <= o.tageBisAbsetzung + o.toleranz)) {
            abs = {fehlt, fraglich};
          }
        }
      }
      // !mitZeile makes only the sow's first row carry her cells.
      if (!o.nurLetzte && zeileanhaengen(l, o, !mitZeile, s.zellen, nr, fdatum, bel, tr, abs, s.id)) mitZeile = true;
    }
    // nurLetzte gives at most one row, from the last farrowing's pairs left by the loop, with nr
    // as the farrowing count.
    if (o.nurLetzte && !s.wuerfe.isEmpty() && zeileanhaengen(l, o, true, s.zellen, nr, fdatum, bel, tr, abs, s.id))
      mitZeile = true;
    vorigeMitZeile = mitZeile;
    // Progress counts the sows done, including those without rows.
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

// ---------------------------------------------------------------- farrowing by farrowing

Liste logiktestEinzeln(Datenbank& db, const Logiktestoptionen& optionen, const Fortschritt& fortschritt) {
  // The same report through single queries: for each farrowing, one query per check, with dates
  // compared in SQL through datumwert.
  const Logiktestoptionen o = vervollstaendigt(optionen);
  Liste l = spalten(o);
  const QDate heute = anzeigedatum(o.tagesdatum);
  auto tag = [](const QString& t) { return anzeigedatum(t); };
  // First column of the first row as text, or "" when the query returns no row; callers treat ""
  // as not found.
  auto erstes = [&db](const QString& sql, const QVariantList& p) {
    Abfrage q = db.abfrage(sql, p);
    return q.naechste() ? sqltext(q.wert(0)) : QString();
  };

  // Same sow filter and order as logiktest. IDs and cells are collected first, before the per-sow
  // queries run.
  Abfrage sauen = db.abfrage(
      "select * from Sauen where Art = 'Sau' and ifnull(Abgangsdatum, '') = '' and Anz_Ferkelungen > 0 order by Nummer, ID");
  QVector<qint64> ids;
  QVector<QStringList> zellen;
  while (sauen.naechste()) {
    ids << sauen.zahl("ID");
    zellen << QStringList{sqltext(sauen.wert("Nummer")), sqltext(sauen.wert("Stallnr")), sqltext(sauen.wert("Gruppe"))};
  }
  // Whether the previous sow produced a row, which decides the empty separator row.
  bool flag = false;
  for (int i = 0; i < ids.size(); ++i) {
    const qint64 id = ids[i];
    if (flag && !o.nurLetzte) l.zeilehinzufuegen({});
    flag = false;
    int zaehler = 0;
    Paar bel, tr, abs;
    QString f;
    Abfrage wuerfe = db.abfrage("select Datum, Ferkel_Lebendig from Ferkelung where Kennung = ? order by Datum, ID", {id});
    bool gelesen = false;
    while (wuerfe.naechste()) {
      gelesen = true;
      ++zaehler;
      bel = tr = abs = Paar();
      f = sqltext(wuerfe.wert("Datum"));
      const QString lebend = sqltext(wuerfe.wert("Ferkel_Lebendig"));
      // An empty or zero live count is not checked.
      if (!(lebend.isEmpty() || lebend.toLongLong() == 0)) {
        const QVariant fw = datumwert(f);
        const QDate fd = tag(f);
        if (o.belegung) {
          // The last service strictly before the farrowing date; a finding shows its stored text.
          const QString s = erstes(
              "select Datum from Belegung where Kennung = ? and Datum < ? order by Datum DESC limit 1", {id, fw});
          if (s.isEmpty()) {
            bel = {fehlt, fraglich};
          } else {
            const qint64 d = tag(s).daysTo(fd);
            if (!passt(d, o.tageBisFerkelung, o.toleranz)) bel = {s, QString::number(d)};
          }
        }
        if (o.traechtigkeit) {
          // Lower bound for the check when no earlier service exists.
          QString grenze = "01.01.1900";
          const QString s = erstes(
              "select Datum from Belegung where Kennung = ? and Datum < ? order by Datum DESC limit 1", {id, fw});
          if (!s.isEmpty()) grenze = s;
          const QString t = erstes(
              "select Datum from \"Trächtigkeit\" where Kennung = ? and Datum < ? and Datum > ? and \"Trächtig\" = 'J' "
              "order by Datum DESC limit 1",
              {id, fw, datumwert(grenze)});
          if (t.isEmpty()) {
            tr = {fehlt, fraglich};
          } else {
            const qint64 d = tag(t).daysTo(fd);
            if (!passt(d, o.tageBisFerkelung - o.tageBisTraechtigkeit, o.toleranz)) tr = {t, QString::number(d)};
          }
        }
        if (o.absetzung) {
          // Upper bound: the report date, replaced by the next service on or after the farrowing
          // day when there is one.
          QString grenze = o.tagesdatum;
          const QString naechste =
              erstes("select Datum from Belegung where Kennung = ? and Datum >= ? order by Datum limit 1", {id, fw});
          if (!naechste.isEmpty()) grenze = naechste;
          const QString w = erstes(
              "select Datum from Absetzung where Kennung = ? and Datum >= ? and Datum <= ? order by Datum limit 1",
              {id, fw, datumwert(grenze)});
          if (w.isEmpty()) {
            // a farrowing whose weaning is not yet due is still running, not missing its weaning
            const bool laufend = naechste.isEmpty() && fd.isValid() && heute.isValid() &&
                                 fd.daysTo(heute) <= o.tageBisAbsetzung + o.toleranz;
            if (!laufend) abs = {fehlt, fraglich};
          } else {
            // Days from farrowing to weaning, judged against tageBisAbsetzung.
            const qint64 d = fd.daysTo(tag(w));
            if (!passt(d, o.tageBisAbsetzung, o.toleranz)) abs = {w, QString::number(d)};
          }
        }
      }
      if (!o.nurLetzte && zeileanhaengen(l, o, !flag, zellen[i], zaehler, f, bel, tr, abs, id)) flag = true;
    }
    // gelesen keeps sows without any farrowing row out of nurLetzte mode; zaehler is then the last
    // farrowing's number.
    if (o.nurLetzte && gelesen && zeileanhaengen(l, o, true, zellen[i], zaehler, f, bel, tr, abs, id)) flag = true;
    if (fortschritt) fortschritt(i + 1, int(ids.size()));
  }
  return l;
}

}  // namespace ebrix
