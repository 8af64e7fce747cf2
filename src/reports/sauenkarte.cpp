/*
 * Builds the sow cards: a header per sow in stock, one history row per service with the farrowing,
 * piglet losses and weaning of its cycle, the card totals and the next expected dates.
 * sauenkartenkoepfe reads the headers. sauenkarten reads the service, farrowing, loss and weaning
 * tables in id chunks for all listed sows and assigns events to cycles in memory;
 * sauenkarteEinzeln does the same for one sow with queries per service. Both bound a cycle by its
 * service (exclusive) and the next later service (inclusive), and finish each row with
 * abschliessen and each card with termine.
 */
#include "reports/sauenkarte.h"

#include <QDate>
#include <QHash>
#include <QVariantList>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// Loss reasons with their own columns; any other non-null reason goes to sonstige.
const QString kVerhungert = QStringLiteral("Verhungert");
const QString kTotgelegen = QStringLiteral("Totgelegen");
const QString kGraetscher = QStringLiteral("Grätscher");

// A stored value as a whole number: its text read as a number, rounded.
int ganzzahl(const QVariant& v) { return qRound(zahlwert(sqltext(v))); }

// "dd.mm.yyyy" as the layer hands dates out; anything else is no date.
// Kept apart from the shared reader: other lengths go to datumlesen, which takes typed short forms too.
QDate tagvon(const QString& t) {
  // Only the exact shape "dd.mm.yyyy" is read digit by digit; any other text goes to datumlesen.
  if (t.size() != 10 || t[2] != u'.' || t[5] != u'.') return datumlesen(t);
  const int tag = ziffernwert(t, 0, 2), monat = ziffernwert(t, 3, 2), jahr = ziffernwert(t, 6, 4);
  // A negative part marks a non-digit and gives no date.
  if (tag < 0 || monat < 0 || jahr < 0) return {};
  // QDate is invalid for impossible values, so day 31 in month 02 also gives no date.
  return QDate(jahr, monat, tag);
}

// An invalid date becomes "" on the card.
QString datumtext(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// The intervals of a history row from its dates, and its share of the totals.
void abschliessen(Kartenzeile& z, const QDate& b, const QDate& n, const QDate& f, const QDate& w,
                  Kartensummen& s) {
  // Each interval is set only when both of its ends exist: service to farrowing, farrowing to
  // weaning, and weaning to next service.
  if (b.isValid() && f.isValid()) z.tragetage = int(b.daysTo(f));
  if (f.isValid() && w.isValid()) z.saeugetage = int(f.daysTo(w));
  if (w.isValid() && n.isValid()) z.absetzbelegungstage = int(w.daysTo(n));
  // Return to heat: service to next service, only for a cycle without a farrowing. A next service
  // 21 days later gives 21.
  if (b.isValid() && n.isValid() && !f.isValid()) z.umrauschtage = int(b.daysTo(n));
  // Each finished row adds its counts to the card totals. Rows of an earlier service on the same
  // day are never finished and add nothing.
  s.lebendig += z.lebendigZahl;
  s.tot += z.totZahl;
  s.verluste += z.verluste;
  s.verhungert += z.verhungert;
  s.totgelegen += z.totgelegen;
  s.graetscher += z.graetscher;
  s.sonstige += z.sonstige;
  s.abgesetzt += z.abgesetztZahl;
  s.verloren += z.verloren;
  s.zugesetzt += z.zugesetzt;
}

// Needs lebendigZahl from ferkelungsetzen first. With 12 born alive, 10 weaned gives verloren 2,
// and 13 weaned gives zugesetzt 1.
void absetzungsetzen(Kartenzeile& z, const QString& datum, const QVariant& anzahl) {
  z.mitAbsetzung = true;
  z.absetzung = datum;
  z.abgesetzt = sqltext(anzahl);
  z.abgesetztZahl = ganzzahl(anzahl);
  z.verloren = z.abgesetztZahl < z.lebendigZahl ? z.lebendigZahl - z.abgesetztZahl : 0;
  z.zugesetzt = z.abgesetztZahl > z.lebendigZahl ? z.abgesetztZahl - z.lebendigZahl : 0;
}

// Keeps the stored texts for display and their rounded numbers for the totals.
void ferkelungsetzen(Kartenzeile& z, const QString& datum, const QVariant& lnr, const QVariant& lebendig,
                     const QVariant& tot) {
  z.mitFerkelung = true;
  z.ferkelung = datum;
  z.wurfnummer = sqltext(lnr);
  z.lebendig = sqltext(lebendig);
  z.tot = sqltext(tot);
  z.lebendigZahl = ganzzahl(lebendig);
  z.totZahl = ganzzahl(tot);
}

std::optional<Kartentermine> termine(const Kartenkopf& k, const QVector<Kartenzeile>& zeilen,
                                     const Kartenoptionen& o) {
  // No expected dates at all when the header's last service is unreadable.
  const QDate lb = tagvon(k.letzteBelegung);
  if (!lb.isValid()) return std::nullopt;
  // Farrowing and weaning of the card's last row; invalid when there are no rows or the row lacks
  // them.
  const QDate f = zeilen.isEmpty() ? QDate() : tagvon(zeilen.last().ferkelung);
  const QDate w = zeilen.isEmpty() ? QDate() : tagvon(zeilen.last().absetzung);
  Kartentermine t;
  t.ferkelung = datumtext(lb.addDays(o.tageBisFerkelung));
  // Weaning is the last farrowing plus tageBisAbsetzung, or else estimated from the service: 116 +
  // 30 = 146 days with those values.
  t.absetzung = datumtext(f.isValid() ? f.addDays(o.tageBisAbsetzung)
                                      : lb.addDays(o.tageBisFerkelung + o.tageBisAbsetzung));
  // The next service counts from the last weaning only if that weaning is later than the last
  // service; otherwise it counts from the service over all three intervals.
  t.belegung = datumtext(w.isValid() && w > lb ? w.addDays(o.tageBisBelegung)
                                               : lb.addDays(o.tageBisFerkelung + o.tageBisAbsetzung +
                                                            o.tageBisBelegung));
  // Flags that the last row still lacks its farrowing or its weaning.
  t.ferkelblock = !f.isValid();
  t.absetzblock = !w.isValid();
  return t;
}

// ------------------------------------------------------------------ rows read in groups

struct Dienst {  // a service row
  // Stored text for display; tag is the parsed date used for comparing.
  QString datum;
  QDate tag;
  QVariant eber;
};
struct Wurf {
  QDate tag;
  QString datum;
  QVariant lnr, lebendig, tot;
};
struct Verlust {
  QDate tag;
  // Kept as a double and rounded only after a cycle is summed.
  double anzahl = 0;
  QVariant grund;
};
struct Absetzen {
  QDate tag;
  QString datum;
  QVariant anzahl;
};

// Runs sql (with "%1" for the list of ids) over the ids in chunks, calling zeile for each row.
template <class F>
void jegruppe(Datenbank& db, const QVector<qint64>& ids, const QString& sql, F zeile) {
  // Ids per query. Each id gets its own "?" placeholder, so 1200 ids run three queries of 500, 500
  // and 200.
  constexpr int kStueck = 500;
  for (int von = 0; von < ids.size(); von += kStueck) {
    const int n = std::min<int>(kStueck, int(ids.size()) - von);
    QVariantList werte;
    QStringList platz;
    for (int i = 0; i < n; ++i) {
      werte << ids[von + i];
      platz << QStringLiteral("?");
    }
    // %1 takes the comma-joined placeholders. Each id sits in only one chunk, so all of a sow's
    // rows come from one query in its order.
    Abfrage q = db.abfrage(sql.arg(platz.join(u',')), werte);
    while (q.naechste()) zeile(q);
  }
}

}  // namespace

QString sauenkartenabfrage() {
  // Sows still in stock, ordered by Nummer; the headers, and so the cards, follow this order.
  return QStringLiteral("select * from Sauen where Art = 'Sau'  and ifnull(Abgangsdatum, '') = '' order by Nummer");
}

QVector<Kartenkopf> sauenkartenkoepfe(Datenbank& db) {
  QVector<Kartenkopf> koepfe;
  Abfrage q = db.abfrage(sauenkartenabfrage());
  while (q.naechste()) {
    Kartenkopf k;
    k.id = q.zahl(QStringLiteral("ID"));
    k.nummer = sqltext(q.wert(QStringLiteral("Nummer")));
    k.stallnr = sqltext(q.wert(QStringLiteral("Stallnr")));
    k.gruppe = sqltext(q.wert(QStringLiteral("Gruppe")));
    k.geburtsdatum = sqltext(q.wert(QStringLiteral("Geburtsdatum")));
    k.ohrmarke = sqltext(q.wert(QStringLiteral("Ohrmarke")));
    k.taetowierung = sqltext(q.wert(QStringLiteral("Tätowierung")));
    k.rasse = sqltext(q.wert(QStringLiteral("Rasse")));
    k.letzteBelegung = sqltext(q.wert(QStringLiteral("L_Belegung")));
    koepfe << k;
  }
  return koepfe;
}

QVector<Kartendaten> sauenkarten(Datenbank& db, const QVector<Kartenkopf>& koepfe, const Kartenoptionen& o) {
  QVector<qint64> ids;
  ids.reserve(koepfe.size());
  // Each id is kept once, so a sow listed twice does not have her events read into the lists
  // twice.
  for (const Kartenkopf& k : koepfe)
    if (!ids.contains(k.id)) ids << k.id;

  QHash<qint64, QVector<Dienst>> dienste;
  QHash<qint64, QVector<Wurf>> wuerfe;
  QHash<qint64, QVector<Verlust>> verluste;
  QHash<qint64, QVector<Absetzen>> absetzungen;
  jegruppe(db, ids,
           QStringLiteral("select Kennung, Datum, Ebernr from Belegung where Kennung in (%1) "
                          "order by Kennung, Datum, ID"),
           [&](const Abfrage& q) {
             const QString d = q.text(1);
             // Services come in date and then ID order, so services on the same day stay adjacent.
             dienste[q.wert(0).toLongLong()].append({d, tagvon(d), q.wert(2)});
           });
  jegruppe(db, ids,
           QStringLiteral("select Kennung, Datum, LNr, Ferkel_Lebendig, Ferkel_Tot from Ferkelung "
                          "where Kennung in (%1) and ifnull(Datum, '') <> '' order by Kennung, Datum, ID"),
           [&](const Abfrage& q) {
             const QString d = q.text(1);
             wuerfe[q.wert(0).toLongLong()].append({tagvon(d), d, q.wert(2), q.wert(3), q.wert(4)});
           });
  jegruppe(db, ids,
           QStringLiteral("select Kennung, Datum, Anzahl_Ferkel, Grund from Verluste "
                          "where Kennung in (%1) and ifnull(Datum, '') <> '' order by Kennung, Datum"),
           [&](const Abfrage& q) {
             verluste[q.wert(0).toLongLong()].append({tagvon(q.text(1)), q.wert(2).toDouble(), q.wert(3)});
           });
  jegruppe(db, ids,
           QStringLiteral("select Kennung, Datum, Anzahl_Ferkel from Absetzung "
                          "where Kennung in (%1) and ifnull(Datum, '') <> '' order by Kennung, Datum, ID"),
           [&](const Abfrage& q) {
             const QString d = q.text(1);
             absetzungen[q.wert(0).toLongLong()].append({tagvon(d), d, q.wert(2)});
           });

  QVector<Kartendaten> karten;
  karten.reserve(koepfe.size());
  for (const Kartenkopf& k : koepfe) {
    Kartendaten karte;
    karte.kopf = k;
    // value gives an empty list for a sow without events.
    const QVector<Dienst> ds = dienste.value(k.id);
    const QVector<Wurf> ws = wuerfe.value(k.id);
    const QVector<Verlust> vs = verluste.value(k.id);
    const QVector<Absetzen> as = absetzungen.value(k.id);
    for (int i = 0; i < ds.size(); ++i) {
      const Dienst& d = ds[i];
      if (!d.tag.isValid()) continue;  // its number is used up all the same
      Kartenzeile z;
      z.nummer = i + 1;
      z.belegung = d.datum;
      z.eber = sqltext(d.eber);
      // the next service: the first one at a later date (rows are in date order)
      QDate n;
      // With services on days 10, 10 and 40, both day-10 rows get 40 as their next service.
      for (int j = i + 1; j < ds.size(); ++j)
        if (ds[j].tag.isValid() && ds[j].tag > d.tag) {
          n = ds[j].tag;
          z.naechste = ds[j].datum;
          break;
        }
      // Only the last service of a date gets the cycle's events. An earlier service on the same
      // date stays a row with its number, date, boar and next service.
      const bool letzteDesTages = i + 1 >= ds.size() || ds[i + 1].tag != d.tag;
      QDate f, w;
      if (letzteDesTages) {
        // A cycle event lies strictly after its start and on or before the next service; with no
        // next service the cycle is open-ended.
        auto imzyklus = [&](const QDate& t, const QDate& nach) { return t > nach && (!n.isValid() || t <= n); };
        for (const Wurf& x : ws)
          if (imzyklus(x.tag, d.tag)) {
            f = x.tag;
            ferkelungsetzen(z, x.datum, x.lnr, x.lebendig, x.tot);
            break;
          }
        double su = 0, vh = 0, tg = 0, gr = 0, so = 0;
        // Losses are summed per cycle from the service, whether or not a farrowing exists. A Null
        // reason counts only in the total.
        for (const Verlust& x : vs) {
          if (!imzyklus(x.tag, d.tag)) continue;
          su += x.anzahl;
          if (x.grund.isNull()) continue;
          const QString g = x.grund.toString();
          if (dateigleich(g, kVerhungert)) vh += x.anzahl;
          else if (dateigleich(g, kTotgelegen)) tg += x.anzahl;
          else if (dateigleich(g, kGraetscher)) gr += x.anzahl;
          else so += x.anzahl;
        }
        z.verluste = qRound(su);
        z.verhungert = qRound(vh);
        z.totgelegen = qRound(tg);
        z.graetscher = qRound(gr);
        z.sonstige = qRound(so);
        // The weaning is looked for only after the farrowing, still up to the next service.
        if (f.isValid())
          for (const Absetzen& x : as)
            if (imzyklus(x.tag, f)) {
              w = x.tag;
              absetzungsetzen(z, x.datum, x.anzahl);
              break;
            }
        abschliessen(z, d.tag, n, f, w, karte.summen);
      }
      karte.zeilen << z;
    }
    karte.termine = termine(k, karte.zeilen, o);
    karten << karte;
  }
  return karten;
}

// ------------------------------------------------------------------ the plain form

Kartendaten sauenkarteEinzeln(Datenbank& db, const Kartenkopf& kopf, const Kartenoptionen& o) {
  // One sow's card built from per-service queries, with the same cycle bounds as sauenkarten.
  Kartendaten karte;
  karte.kopf = kopf;
  const QVariant id = kopf.id;
  Abfrage dienste =
      db.abfrage(QStringLiteral("select * from Belegung where Kennung = ? order by Datum, ID"), {id});
  // Reads one row ahead, so the next row's date is known when gleicherTag is decided.
  bool weiter = dienste.naechste();
  int nummer = 0;
  while (weiter) {
    ++nummer;
    const QString b = sqltext(dienste.wert(QStringLiteral("Datum")));
    const QString eber = sqltext(dienste.wert(QStringLiteral("Ebernr")));
    weiter = dienste.naechste();
    const QDate bt = datumlesen(b);
    // An unreadable date skips the row but still uses up its number.
    if (!bt.isValid()) continue;
    Kartenzeile z;
    z.nummer = nummer;
    z.belegung = b;
    z.eber = eber;
    const QVariant bsql = datumwert(b);
    // Next service: the first strictly later date. When there is none, no upper bound is added to
    // the queries below.
    z.naechste = sqltext(db.wert(
        QStringLiteral("select Datum from Belegung where Kennung = ? and Datum > ? order by Datum limit 1"),
        {id, bsql}));
    const QDate nt = datumlesen(z.naechste);
    // a second service on the same date follows: the litter belongs to that one
    const bool gleicherTag = weiter && sqltext(dienste.wert(QStringLiteral("Datum"))) == b;
    // A bare row, as in sauenkarten, with nothing added to the totals.
    if (gleicherTag) {
      karte.zeilen << z;
      continue;
    }
    QString grenze;
    QVariantList grenzwert;
    if (nt.isValid()) {
      grenze = QStringLiteral(" and Datum <= ?");
      grenzwert << datumwert(z.naechste);
    }
    QDate ft, wt;
    {
      // The first farrowing after the service and, when the next service is known, up to it.
      Abfrage f = db.abfrage(QStringLiteral("select * from Ferkelung where Kennung = ? and Datum > ?") + grenze +
                                 QStringLiteral(" order by Datum, ID limit 1"),
                             QVariantList{id, bsql} + grenzwert);
      if (f.naechste()) {
        ferkelungsetzen(z, sqltext(f.wert(QStringLiteral("Datum"))), f.wert(QStringLiteral("Lnr")),
                        f.wert(QStringLiteral("Ferkel_Lebendig")), f.wert(QStringLiteral("Ferkel_Tot")));
        ft = datumlesen(z.ferkelung);
      }
    }
    const QString basis =
        QStringLiteral("select sum(Anzahl_Ferkel) as xsumme from Verluste where Kennung = ? and Datum > ?") + grenze;
    // Each loss column is a sum over the same cycle bounds with one extra reason filter.
    auto summe = [&](const QString& zusatz) { return ganzzahl(db.wert(basis + zusatz, QVariantList{id, bsql} + grenzwert)); };
    z.verluste = summe({});
    z.verhungert = summe(QStringLiteral(" and Grund = 'Verhungert'"));
    z.totgelegen = summe(QStringLiteral(" and Grund = 'Totgelegen'"));
    z.graetscher = summe(QStringLiteral(" and Grund = 'Grätscher'"));
    // Under SQL rules a Null Grund fails these <> tests, so Null reasons count only in verluste.
    z.sonstige = summe(
        QStringLiteral(" and Grund <> 'Verhungert' and Grund <> 'Totgelegen' and Grund <> 'Grätscher'"));
    // The weaning is searched after the farrowing date, within the cycle.
    if (ft.isValid()) {
      Abfrage w = db.abfrage(QStringLiteral("select * from Absetzung where Kennung = ? and Datum > ?") + grenze +
                                 QStringLiteral(" order by Datum, ID limit 1"),
                             QVariantList{id, datumwert(z.ferkelung)} + grenzwert);
      if (w.naechste()) {
        absetzungsetzen(z, sqltext(w.wert(QStringLiteral("Datum"))), w.wert(QStringLiteral("Anzahl_Ferkel")));
        wt = datumlesen(z.absetzung);
      }
    }
    abschliessen(z, bt, nt, ft, wt, karte.summen);
    karte.zeilen << z;
  }
  karte.termine = termine(kopf, karte.zeilen, o);
  return karte;
}

}  // namespace ebrix
