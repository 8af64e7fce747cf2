/*
 * Computes the boar statistics per boar and per year. Each comes in a fast form that reads all
 * services once and a per-service form (the Einzeln functions) that queries per boar or per year.
 * Both forms fill an Ebersumme for each row. zellen then turns the ticked figures into cells that
 * match the columns built by spalten, and Erfasst gets one entry per row. A service is judged by
 * the first pregnancy check of the same sow on or after its day and before her next later service.
 * dienste finds it by merging two sorted reads, urteilEinzeln by queries per service.
 */
#include "statistics/eberstatistik.h"

#include <QHash>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"
#include "statistics/statistikhilfen.h"

namespace ebrix {

using namespace statistik;
namespace g = grundlage;

namespace {

// The order matches the boar figure catalogue, so a Position is also an index into Eberauswahl and
// eberkennzahlen().
enum Position { Belegungen, BelegMonat, ErsteBel, LetzteBel, ErfBeleg, NErfBeleg, NErfBelegProz };

// What one boar or one year gathers.
struct Ebersumme {
  qint64 anzahl = 0;
  qint64 erste = 0, letzte = 0;  // day numbers, 0 for none
  // j counts services judged successful and n those judged failed; a service without a check adds
  // to neither.
  qint64 j = 0, n = 0;
};

QString datumtext(qint64 tag) { return tag ? QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

QString monatsrate(const Ebersumme& s) {
  if (s.anzahl <= 0 || !s.erste || !s.letzte) return {};
  const QDate a = QDate::fromJulianDay(s.erste), b = QDate::fromJulianDay(s.letzte);
  // This counts the months between the calendar months of the first and last service. For example,
  // first in January and last in April of one year gives 3, so 6 services give 2.0 per month; both
  // in the same month gives 0 and an empty cell.
  const int m = (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
  return m ? eindezimal(double(s.anzahl) / double(m)) : QString();
}

// A row is marked as judged only when at least one of its services had a check.
quint32 erfasst(const Ebersumme& s) { return s.j + s.n ? g::Pruefung : 0u; }

QString fehlquote(const Ebersumme& s) {
  return s.j + s.n ? eindezimal(100.0 * double(s.n) / double(s.j + s.n)) : QString();
}

void zellen(QStringList& z, const Ebersumme& s, const Eberauswahl& k, bool jahr) {
  for (int i = 0; i < kEberkennzahlen; ++i) {
    if (!k[size_t(i)]) continue;
    switch (i) {
      case Belegungen: z << QString::number(s.anzahl); break;
      case BelegMonat:
        // A year row divides its count by 12; a boar row uses the span from monatsrate.
        z << (jahr ? (s.anzahl > 0 ? eindezimal(double(s.anzahl) / 12.0) : QString()) : monatsrate(s));
        break;
      case ErsteBel:
        // The first and last service dates appear only in boar rows, because spalten adds their
        // columns only then.
        if (!jahr) z << datumtext(s.erste);
        break;
      case LetzteBel:
        if (!jahr) z << datumtext(s.letzte);
        break;
      case ErfBeleg: z << QString::number(s.j); break;
      case NErfBeleg: z << QString::number(s.n); break;
      case NErfBelegProz: z << fehlquote(s); break;
    }
  }
}

Liste spalten(const QStringList& vorne, const Eberauswahl& k, bool jahr) {
  Liste l;
  for (const QString& v : vorne) l.spaltehinzufuegen(v, v);
  for (int i = 0; i < kEberkennzahlen; ++i) {
    if (!k[size_t(i)]) continue;
    const QString& kurz = eberkennzahlen()[size_t(i)].kurz;
    if (i == ErsteBel || i == LetzteBel) {
      if (!jahr) l.spaltehinzufuegen(kurz, kurz, Listenspalte::Links, Listenspalte::Datum);
    } else {
      l.spaltehinzufuegen(kurz, kurz, Listenspalte::Rechts, Listenspalte::Zahl);
    }
  }
  return l;
}

struct Eberzeile {
  qint64 id;
  QString nummer;      // as the query names it: trimmed, apostrophe as backquote
  QStringList zellen;  // Nummer, Stallnr, Gruppe
};

QVector<Eberzeile> eber(Datenbank& db) {
  QVector<Eberzeile> r;
  Abfrage q = db.abfrage("select ID, Nummer, Stallnr, Gruppe from Sauen where Art = 'Eber' order by Nummer, ID");
  while (q.naechste())
    r.append({q.wert(0).toLongLong(), sqltext(q.wert(1)), {sqltext(q.wert(1)), sqltext(q.wert(2)), sqltext(q.wert(3))}});
  return r;
}

// ---------------------------------------------------------------- fast form

struct Dienst {
  qint64 tag;
  QString ebernr;  // folded as the file compares it
  bool null;       // no Ebernr: equal to no boar's number
  int urteil = 0;  // 1 success, -1 failure, 0 not judged
};

// Every service with its judgement, read in two sorted passes.
QVector<Dienst> dienste(Datenbank& db) {
  QVector<Dienst> r;
  QVector<qint64> sau;  // Kennung per service, same order
  {
    Abfrage q = db.abfrage("select ifnull(Kennung, 0), Datum || '', Ebernr from Belegung "
                           "order by Kennung, Datum, ID");
    while (q.naechste()) {
      sau.append(q.wert(0).toLongLong());
      // Datum || '' returns the date as its stored text for tagesnummer. A Null Ebernr is
      // remembered so the service matches no boar.
      r.append({tagesnummer(q.text(1)), dateifalten(q.text(2)), q.wert(2).isNull()});
    }
  }
  Abfrage q = db.abfrage("select ifnull(Kennung, 0), Datum || '', \"Trächtig\" from \"Trächtigkeit\" "
                         "where ifnull(Datum, '') <> '' order by Kennung, Datum, ID");
  bool mehr = q.naechste();
  // ck, ct and cj hold the current check row; weiter advances it, and mehr turns false when the
  // rows run out.
  qint64 ck = mehr ? q.wert(0).toLongLong() : 0, ct = mehr ? tagesnummer(q.text(1)) : 0;
  QString cj = mehr ? q.text(2) : QString();
  auto weiter = [&] {
    mehr = q.naechste();
    if (mehr) {
      ck = q.wert(0).toLongLong();
      ct = tagesnummer(q.text(1));
      cj = q.text(2);
    }
  };
  // Services of one sow ascending; the checks of that sow ascending. A service takes the first
  // check on or after its day and before the sow's next later service.
  int i = 0;
  while (i < r.size()) {
    const qint64 k = sau[i];
    int ende = i;
    while (ende < r.size() && sau[ende] == k) ++ende;
    while (mehr && ck < k) weiter();
    QVector<std::pair<qint64, QString>> pruefungen;
    while (mehr && ck == k) {
      // A check whose date yields day 0 is dropped. pruefungen stays ordered by day because the
      // query is ordered that way.
      if (ct) pruefungen.append({ct, cj});
      weiter();
    }
    for (int s = i; s < ende; ++s) {
      const qint64 tag = r[s].tag;
      if (!tag) continue;
      qint64 naechste = 0;
      // The next later service is the first of the sow's following services with a strictly
      // greater day, so a service on the same day does not close the window.
      for (int t = s + 1; t < ende && !naechste; ++t)
        if (r[t].tag > tag) naechste = r[t].tag;
      const auto p = std::lower_bound(pruefungen.cbegin(), pruefungen.cend(), tag,
                                      [](const std::pair<qint64, QString>& a, qint64 b) { return a.first < b; });
      // For example, take services on days 100 and 130 with checks J on 110 and N on 140. The
      // first service takes 110, which lies before 130, and succeeds; the second takes 140 and
      // fails. Without a later service the window stays open.
      if (p != pruefungen.cend() && (!naechste || p->first < naechste))
        r[s].urteil = p->second.trimmed() == QLatin1String("J") ? 1 : -1;
    }
    i = ende;
  }
  return r;
}

void hinzu(Ebersumme& s, const Dienst& d) {
  ++s.anzahl;
  // A service without a day still counts, but it leaves first and last unchanged.
  if (d.tag) {
    if (!s.erste || d.tag < s.erste) s.erste = d.tag;
    if (d.tag > s.letzte) s.letzte = d.tag;
  }
  if (d.urteil > 0) ++s.j;
  if (d.urteil < 0) ++s.n;
}

// ---------------------------------------------------------------- per-service form

// The judgement of one service: the earliest check of the sow on or after it and before her next
// later service.
int urteilEinzeln(Datenbank& db, qint64 sau, const QVariant& datum) {
  const QDate d = anzeigedatum(datum.toString());
  if (!d.isValid()) return 0;
  const QVariant naechste =
      db.wert("select Datum from Belegung where Kennung = ? and Datum > ? order by Datum limit 1", {sau, d});
  const QDate n = anzeigedatum(naechste.toString());
  Abfrage q = db.abfrage("select \"Trächtig\" from \"Trächtigkeit\" where Kennung = ? and Datum >= ? and Datum < ? "
                         "order by Datum, ID limit 1",
                         {sau, d, n.isValid() ? QVariant(n) : QVariant(QDate(9999, 12, 31))});
  if (!q.naechste()) return 0;
  return sqltext(q.wert(0)) == QLatin1String("J") ? 1 : -1;
}

void urteileEinzeln(Datenbank& db, Abfrage& q, Ebersumme& s) {
  while (q.naechste()) {
    const int u = urteilEinzeln(db, q.wert(1).toLongLong(), q.wert(0));
    if (u > 0) ++s.j;
    if (u < 0) ++s.n;
  }
}

}  // namespace

Liste jeeber(Datenbank& db, const Eberauswahl& k, const Fortschritt& fortschritt, Erfasst* e) {
  Liste l = spalten({"Ebernr", "Stallnr", "Gruppe"}, k, false);
  if (e) e->clear();
  const QVector<Eberzeile> alle = eber(db);
  if (alle.isEmpty()) return l;
  // A service belongs to the boars whose number the file finds equal to its Ebernr (Null to none).
  QHash<QString, Ebersumme> je;
  // The sums are keyed by the folded number, so boars whose numbers fold to the same text show the
  // same sums.
  for (const Dienst& d : dienste(db))
    if (!d.null) hinzu(je[d.ebernr], d);
  for (int i = 0; i < alle.size(); ++i) {
    const Ebersumme s = je.value(dateifalten(alle[i].nummer));
    QStringList z = alle[i].zellen;
    zellen(z, s, k, false);
    l.zeilehinzufuegen(z, alle[i].id);
    if (e) e->append(erfasst(s));
    if (fortschritt) fortschritt(i + 1, int(alle.size()));
  }
  return l;
}

Liste jeeberEinzeln(Datenbank& db, const Eberauswahl& k, const Fortschritt& fortschritt, Erfasst* e) {
  Liste l = spalten({"Ebernr", "Stallnr", "Gruppe"}, k, false);
  if (e) e->clear();
  const QVector<Eberzeile> alle = eber(db);
  for (int i = 0; i < alle.size(); ++i) {
    const QVariantList nr{alle[i].nummer};
    Ebersumme s;
    {
      // The database computes count, min and max. The per-service judgement below runs only when a
      // success figure is ticked, because it costs up to two queries per service.
      Abfrage q = db.abfrage("select count(*), min(Datum), max(Datum) from Belegung where Ebernr = ?", nr);
      q.naechste();
      s.anzahl = q.wert(0).toLongLong();
      s.erste = tagesnummer(q.text(1));  // an aggregate comes back as the stored text
      s.letzte = tagesnummer(q.text(2));
    }
    if (k[ErfBeleg] || k[NErfBeleg] || k[NErfBelegProz]) {
      Abfrage q = db.abfrage("select Datum, Kennung from Belegung where Ebernr = ?", nr);
      urteileEinzeln(db, q, s);
    }
    QStringList z = alle[i].zellen;
    zellen(z, s, k, false);
    l.zeilehinzufuegen(z, alle[i].id);
    if (e) e->append(erfasst(s));
    if (fortschritt) fortschritt(i + 1, int(alle.size()));
  }
  return l;
}

Liste eberjejahr(Datenbank& db, const Eberauswahl& k, int von, int bis, const Fortschritt& fortschritt,
                 Erfasst* e) {
  Liste l = spalten({"Jahr"}, k, true);
  if (e) e->clear();
  const int anzahl = bis - von + 1;
  // A reversed range returns only the column headings.
  if (anzahl <= 0) return l;
  QVector<Ebersumme> je(anzahl);
  for (const Dienst& d : dienste(db)) {
    const int y = jahrvon(d.tag) - von;
    // Services without a day, with a Null or empty Ebernr, or outside von to bis are left out.
    // This matches the Ebernr <> '' condition and the date range of the per-service form.
    if (d.tag && !d.null && !d.ebernr.isEmpty() && y >= 0 && y < anzahl) hinzu(je[y], d);
  }
  for (int i = 0; i < anzahl; ++i) {
    QStringList z{QString::number(von + i)};
    zellen(z, je[i], k, true);
    l.zeilehinzufuegen(z);
    if (e) e->append(erfasst(je[i]));
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

Liste eberjejahrEinzeln(Datenbank& db, const Eberauswahl& k, int von, int bis, const Fortschritt& fortschritt,
                        Erfasst* e) {
  Liste l = spalten({"Jahr"}, k, true);
  if (e) e->clear();
  const int anzahl = bis - von + 1;
  for (int i = 0; i < anzahl; ++i) {
    const int y = von + i;
    // Each year covers 1 January to 31 December; a reversed range runs no year and returns only
    // the headings.
    const QVariantList bereich{QDate(y, 1, 1), QDate(y, 12, 31)};
    const QString bedingung = QStringLiteral(" from Belegung where Ebernr <> '' and Datum >= ? and Datum <= ?");
    Ebersumme s;
    s.anzahl = db.wert("select count(*)" + bedingung, bereich).toLongLong();
    if (k[ErfBeleg] || k[NErfBeleg] || k[NErfBelegProz]) {
      Abfrage q = db.abfrage("select Datum, Kennung" + bedingung, bereich);
      urteileEinzeln(db, q, s);
    }
    QStringList z{QString::number(y)};
    zellen(z, s, k, true);
    l.zeilehinzufuegen(z);
    if (e) e->append(erfasst(s));
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

}  // namespace ebrix
