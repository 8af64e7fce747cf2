#include "reports/buchungslisten.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

#include "core/prozeduren.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

const std::array<QString, 4>& tierfeldnamen() {
  static const std::array<QString, 4> n{QStringLiteral("Art"), QStringLiteral("Nummer"), QStringLiteral("Gruppe"),
                                        QStringLiteral("Stallnr")};
  return n;
}

// Where-condition of an animal set on the table Sauen (bound value for set 5).
QString tierbedingung(int auswahl, qint64 id, QVariantList& parameter, bool alleohnebedingung) {
  const Bedingung b = tierauswahlbedingung(auswahl, id, QStringLiteral("Sauen"));
  // An empty text counts as no departure, as files edited elsewhere hold them.
  if (b.sql.isEmpty())
    return alleohnebedingung ? QString() : QStringLiteral("(Sauen.Abgangsdatum IS NULL OR Sauen.Abgangsdatum = '')");
  parameter << b.werte;
  return b.sql;
}

bool istbetrag(const Spalte* s) { return s && (s->typ == Feldtyp::Single || s->typ == Feldtyp::Currency); }

QString betragtext(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QStringLiteral("0,00");
  bool zahl = false;
  const double d = v.toDouble(&zahl);
  return zahl ? zahlformat(d, 2) : zahlformat(sqltext(v), 2);
}

// Cells beyond the named columns get columns of their own without a caption, so the list window
// shows every cell (the booking list has no named columns at all).
Liste spaltenergaenzen(Liste l) {
  int breiteste = 0;
  for (const QStringList& z : l.zeilen) breiteste = std::max(breiteste, int(z.size()));
  for (int n = l.spaltenanzahl(); n < breiteste; ++n) l.spaltehinzufuegen(QStringLiteral("spalte%1").arg(n + 1), QString());
  return l;
}

// Rows of the event report with what they are sorted by.
struct Ereigniszeile {
  QStringList zellen;
  QString datum;   // yyyy-mm-dd as stored, so it sorts by calendar
  qint64 tier = 0;
  int nummer = 0;  // rank of the animal number in German order
  int tabelle = 0;
  qint64 id = 0;   // the booking's own ID: rows alike in all else keep their booking order
};

// Ranks the distinct animal numbers in German order, case-blind, once.
QHash<QString, int> nummernrang(const QVector<Ereigniszeile>& zeilen, int nummerspalte) {
  QStringList nummern;
  QHash<QString, int> rang;
  for (const auto& z : zeilen) {
    const QString n = z.zellen.value(nummerspalte);
    if (!rang.contains(n)) { rang.insert(n, 0); nummern << n; }
  }
  QCollator c(QLocale(QLocale::German, QLocale::Germany));
  c.setCaseSensitivity(Qt::CaseInsensitive);
  c.setNumericMode(false);
  std::stable_sort(nummern.begin(), nummern.end(), [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
  for (int i = 0; i < nummern.size(); ++i) rang[nummern[i]] = i;
  return rang;
}

struct Abfrageteil {
  QString sql;
  QVariantList parameter;
};

// The query of one table: animal fields, the event fields, the animal's ID last.
Abfrageteil tabellenabfrage(const QString& t, const std::array<bool, 4>& tierfelder, const QStringList& felder,
                            const Buchungslistenoptionen& o, qint64 nurtier) {
  QStringList spalten;
  for (int k = 0; k < 4; ++k)
    if (tierfelder[k]) spalten << QStringLiteral("Sauen.") + tierfeldnamen()[k];
  for (const QString& f : felder) spalten << zitiert(t) + u'.' + zitiert(f);
  spalten << QStringLiteral("Sauen.ID") << zitiert(t) + QStringLiteral(".ID");
  Abfrageteil a;
  QStringList wo;
  const QString w = tierbedingung(o.tierauswahl, o.aktuellestier, a.parameter, false);
  if (!w.isEmpty()) wo << w;
  if (nurtier) { wo << QStringLiteral("Sauen.ID = ?"); a.parameter << nurtier; }
  if (o.zeitraum == Buchungslistenoptionen::DatumVonBis) {
    wo << zitiert(t) + QStringLiteral(".Datum >= ?") << zitiert(t) + QStringLiteral(".Datum <= ?");
    a.parameter << datumwert(o.datumvon) << datumwert(o.datumbis);
  }
  a.sql = QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(" from Sauen join ") + zitiert(t) +
          QStringLiteral(" on Sauen.ID = ") + zitiert(t) + QStringLiteral(".Kennung");
  if (!wo.isEmpty()) a.sql += QStringLiteral(" where ") + wo.join(QStringLiteral(" and "));
  // The event report sorts its rows itself, so only the booking list needs the engine's order.
  if (!o.ereignisbericht)
    a.sql += QStringLiteral(" order by Sauen.Nummer, Sauen.ID, ") + zitiert(t) + QStringLiteral(".Datum, ") + zitiert(t) +
             QStringLiteral(".ID");
  return a;
}

// The fields of the event report's cost and note cells of each table.
const std::array<QStringList, kBuchungstabellen>& ereignisfelder() {
  static const std::array<QStringList, kBuchungstabellen> f{
      QStringList{"Datum", "Kosten", "Ebernr", "Belegungart"},
      QStringList{"Datum", "Kosten", "Ferkel_Gesamt", "Ferkel_Lebendig", "Ferkel_Tot"},
      QStringList{"Datum", "Anzahl_Ferkel"},
      QStringList{"Datum", "Kosten", "Trächtig"},
      QStringList{"Datum", "Kosten", "Anzahl_Ferkel", "Grund"},
      QStringList{"Datum", "Anzahl_Ferkel", "Zu_Saunr"},
      QStringList{"Datum", "Kosten", "Behandlungsart", "Medikament", "Menge", "Einheit"},
      QStringList{"Datum", "Ausgaben", "Einnahmen", "Anzahl_Einkauf", "Anzahl_Verkauf", "Kunde"}};
  return f;
}

// Reads the cells of one event row straight from the statement, as sqltext would show them.
struct Ereignisspalten {
  const Anweisung& a;
  int ab;  // first event field
  QString text(int k) const {
    const int i = ab + k;
    if (a.istnull(i)) return {};
    if (a.istganzzahl(i)) return QString::number(a.zahl(i));
    if (a.istdezimal(i)) return sqltext(QVariant(a.dezimal(i)));
    QString t = leerzeichenweg(a.qtext(i));
    t.replace(u'\'', u'`');
    return t;
  }
  double zahl(int k) const { return a.istnull(ab + k) ? 0.0 : a.dezimal(ab + k); }
  QString betrag(int k) const {
    const int i = ab + k;
    if (a.istnull(i)) return QStringLiteral("0,00");
    if (a.isttext(i)) return zahlformat(text(k), 2);
    return zahlformat(a.dezimal(i), 2);
  }
  // The stored date yyyy-mm-dd as "dd.mm.yyyy", and the stored text itself as the sort key.
  QString datum(int k, QString* schluessel) const {
    const int i = ab + k;
    if (a.istnull(i)) return {};
    const QString iso = a.qtext(i);
    *schluessel = iso;
    if (iso.size() == 10 && iso[4] == u'-' && iso[7] == u'-')
      return iso.mid(8, 2) + u'.' + iso.mid(5, 2) + u'.' + iso.left(4);
    return datumausiso(iso);
  }
};

// Cost and note cells of one event row of table i (fields of ereignisfelder()[i], Datum at 0).
QStringList ereigniszellen(int i, const Ereignisspalten& v) {
  auto s = [&](int k) { return v.text(k); };
  switch (i) {
    case 0: return {v.betrag(1), s(2), s(3)};
    case 1: return {v.betrag(1), s(2) + QStringLiteral(" / ") + s(3) + QStringLiteral(" / ") + s(4)};
    case 2: return {QString(), s(1)};
    case 3: return {v.betrag(1), s(2)};
    case 4: return {v.betrag(1), s(2), s(3)};
    case 5: return {QString(), s(1), s(2)};
    case 6: return {v.betrag(1), s(2), s(3), s(4) + u' ' + s(5)};
    default: {
      // Expenses minus income: an income of 300 without expenses gives -300,00.
      const double saldo = v.zahl(1) - v.zahl(2);
      return {zahlformat(saldo, 2), s(3) + QStringLiteral(" / ") + s(4), s(5)};
    }
  }
}

// One table's rows for either output; nurtier limits the query to one animal (the yardstick).
void tabellelesen(Datenbank& db, int i, const Buchungslistenoptionen& o, qint64 nurtier, const QStringList& felder,
                  const std::function<void(Abfrage&, int)>& zeile) {
  const QString t = buchungstabellen()[i];
  const Abfrageteil a = tabellenabfrage(t, o.tierfelder, felder, o, nurtier);
  Abfrage q = db.abfrage(a.sql, a.parameter);
  int anzahl = 0;
  while (q.naechste()) zeile(q, anzahl++);
}

QStringList vorhandenefelder(Datenbank& db, int i, const QStringList& felder) {
  QStringList ok;
  const QString t = buchungstabellen()[i];
  for (const QString& f : felder)
    if (f != QLatin1String("Kennung") && f != QLatin1String("ID") && db.spaltevorhanden(t, f)) ok << f;
  return ok;
}

// Every output is built from the rows of the tables in order; the animal list of the yardstick
// reads each animal apart, the fast form reads each table at once.
Liste bauen(Datenbank& db, Buchungslistenoptionen o, const QVector<qint64>* tiere, const Fortschritt& fortschritt) {
  if (std::none_of(o.tierfelder.begin(), o.tierfelder.end(), [](bool b) { return b; })) o.tierfelder.fill(true);
  o.tierfelder[1] = true;  // the number is always listed
  if (o.zeitraum == Buchungslistenoptionen::LetzteJeTier) o.tierleer = false;
  const int ntier = int(std::count(o.tierfelder.begin(), o.tierfelder.end(), true));

  Liste l;
  auto schritt = [&](int i) {
    if (fortschritt) fortschritt(i + 1, kBuchungstabellen);
  };
  if (o.ereignisbericht) {
    l.spaltehinzufuegen(QStringLiteral("datum"), QStringLiteral("Datum"), Listenspalte::Links, Listenspalte::Datum);
    l.spaltehinzufuegen(QStringLiteral("buchung"), QStringLiteral("Buchung"));
    static const int reihenfolge[4] = {1, 0, 2, 3};  // Nummer, Art, Gruppe, Stallnr
    for (int k : reihenfolge)
      if (o.tierfelder[k]) l.spaltehinzufuegen(tierfeldnamen()[k].toLower(), tierfeldnamen()[k]);
    l.spaltehinzufuegen(QStringLiteral("kosten"), QStringLiteral("Kosten"), Listenspalte::Links, Listenspalte::Geld);
    l.spaltehinzufuegen(QStringLiteral("hinweise"), QStringLiteral("Hinweise"));

    // Query columns: the ticked animal fields in Art, Nummer, Gruppe, Stallnr order, the event
    // fields, the animal's ID. Report columns put the number first.
    QVector<int> tierquelle;  // query column of each report animal column
    {
      QVector<int> pos(4, -1);
      int p = 0;
      for (int k = 0; k < 4; ++k)
        if (o.tierfelder[k]) pos[k] = p++;
      for (int k : reihenfolge)
        if (o.tierfelder[k]) tierquelle << pos[k];
    }
    QVector<Ereigniszeile> zeilen;
    for (int i = 0; i < kBuchungstabellen; ++i) {
      const QStringList felder = ereignisfelder()[i];
      const QString t = buchungstabellen()[i];
      // Hundreds of thousands of rows: read through the prepared statement, no value wrapper per cell.
      auto lesen = [&](qint64 nurtier) {
        const Abfrageteil a = tabellenabfrage(t, o.tierfelder, felder, o, nurtier);
        Anweisung q(db, a.sql);
        for (int k = 0; k < a.parameter.size(); ++k) q.binden(k + 1, a.parameter[k]);
        const Ereignisspalten tier{q, 0};
        const Ereignisspalten v{q, ntier};
        while (q.schritt()) {
          Ereigniszeile z;
          z.zellen.reserve(ntier + 8);
          z.zellen << v.datum(0, &z.datum) << t;
          for (int src : tierquelle) z.zellen << tier.text(src);
          z.zellen << ereigniszellen(i, v);
          z.tier = q.zahl(ntier + felder.size());
          z.id = q.zahl(ntier + felder.size() + 1);
          z.tabelle = i;
          zeilen.append(std::move(z));
        }
      };
      if (tiere) {
        for (qint64 id : *tiere) lesen(id);
      } else {
        lesen(0);
      }
      schritt(i);
    }
    const QHash<QString, int> rang = nummernrang(zeilen, 2);
    for (auto& z : zeilen) z.nummer = rang.value(z.zellen.value(2));
    if (o.nachtiergruppieren) {
      std::sort(zeilen.begin(), zeilen.end(), [](const Ereigniszeile& a, const Ereigniszeile& b) {
        return std::tie(a.nummer, a.tier, a.datum, a.tabelle, a.id) < std::tie(b.nummer, b.tier, b.datum, b.tabelle, b.id);
      });
    } else {
      std::sort(zeilen.begin(), zeilen.end(), [](const Ereigniszeile& a, const Ereigniszeile& b) {
        return std::tie(a.datum, a.nummer, a.tier, a.tabelle, a.id) < std::tie(b.datum, b.nummer, b.tier, b.tabelle, b.id);
      });
    }
    l.zeilen.reserve(zeilen.size() * 2);
    for (int r = 0; r < zeilen.size(); ++r) {
      // Animals apart by their ID: two animals may share a number (a departed and a present one).
      if (o.nachtiergruppieren && r > 0 && zeilen[r].tier != zeilen[r - 1].tier) l.zeilehinzufuegen({});
      l.zeilehinzufuegen(zeilen[r].zellen);
    }
    return spaltenergaenzen(std::move(l));
  }

  for (int i = 0; i < kBuchungstabellen; ++i) {
    const QStringList felder = vorhandenefelder(db, i, o.felder[i]);
    if (felder.isEmpty()) {
      schritt(i);
      continue;
    }
    const QString t = buchungstabellen()[i];
    QVector<bool> betrag;
    QStringList kopf;
    for (int k = 0; k < 4; ++k)
      if (o.tierfelder[k]) { betrag << false; kopf << tierfeldnamen()[k].toUpper(); }
    for (const QString& f : felder) { betrag << istbetrag(db.spalte(t, f)); kopf << f.toUpper(); }

    QVector<QStringList> block;
    QVector<qint64> blocktier;
    auto zeile = [&](Abfrage& q, int) {
      QStringList z;
      z.reserve(betrag.size());
      for (int k = 0; k < betrag.size(); ++k) z << (betrag[k] ? betragtext(q.wert(k)) : sqltext(q.wert(k)));
      block.append(z);
      blocktier.append(q.wert(betrag.size()).toLongLong());
    };
    if (tiere) {
      for (qint64 id : *tiere) tabellelesen(db, i, o, id, felder, zeile);
    } else {
      tabellelesen(db, i, o, 0, felder, zeile);
    }
    schritt(i);
    if (block.isEmpty()) continue;

    l.zeilehinzufuegen({t.toUpper()});
    l.zeilehinzufuegen(kopf);
    for (int r = 0; r < block.size(); ++r) {
      const bool neuestier = r > 0 && blocktier[r] != blocktier[r - 1];
      if (o.zeitraum == Buchungslistenoptionen::LetzteJeTier) {
        if (r + 1 == block.size() || blocktier[r + 1] != blocktier[r]) l.zeilehinzufuegen(block[r]);
        continue;
      }
      if (o.tierleer && neuestier) l.zeilehinzufuegen({});
      l.zeilehinzufuegen(block[r]);
    }
    l.zeilehinzufuegen({});
    l.zeilehinzufuegen({});
    if (o.tierleer) l.zeilehinzufuegen({});
  }
  return spaltenergaenzen(std::move(l));
}

QVector<qint64> tierliste(Datenbank& db, const Buchungslistenoptionen& o) {
  QVariantList p;
  const QString w = tierbedingung(o.tierauswahl, o.aktuellestier, p, false);
  QString sql = QStringLiteral("select ID from Sauen");
  if (!w.isEmpty()) sql += QStringLiteral(" where ") + w;
  sql += QStringLiteral(" order by Nummer, ID");
  QVector<qint64> ids;
  Abfrage q = db.abfrage(sql, p);
  while (q.naechste()) ids << q.wert(0).toLongLong();
  return ids;
}

}  // namespace

const std::array<QString, kBuchungstabellen>& buchungstabellen() {
  static const std::array<QString, kBuchungstabellen> t{
      QStringLiteral("Belegung"), QStringLiteral("Ferkelung"), QStringLiteral("Absetzung"),
      QStringLiteral("Trächtigkeit"), QStringLiteral("Verluste"), QStringLiteral("Verschiebung"),
      QStringLiteral("Behandlung"), QStringLiteral("Ferkelverkauf")};
  return t;
}

const std::array<QString, kBuchungstabellen>& buchungstabellentitel() {
  static const std::array<QString, kBuchungstabellen> t{
      QStringLiteral("Belegungen"), QStringLiteral("Ferkelungen"), QStringLiteral("Absetzungen"),
      QStringLiteral("Trächtigkeiten"), QStringLiteral("Verluste"), QStringLiteral("Verschiebungen"),
      QStringLiteral("Behandlungen"), QStringLiteral("Ferkelverkäufe")};
  return t;
}

QStringList buchungsfelder(Datenbank& db, int tabelle) {
  QStringList f;
  if (tabelle < 0 || tabelle >= kBuchungstabellen) return f;
  for (const Spalte& s : db.spalten(buchungstabellen()[tabelle]))
    if (s.name != QLatin1String("Kennung") && s.name != QLatin1String("ID")) f << s.name;
  return f;
}

QStringList buchungslistenpruefen(const Buchungslistenoptionen& o) {
  QStringList grund;
  if (!o.ereignisbericht && std::all_of(o.felder.begin(), o.felder.end(), [](const QStringList& f) { return f.isEmpty(); }))
    grund << QStringLiteral("...keine zu listenden Datenfelder (Buchungen) ausgewählt sind.");
  if (o.zeitraum == Buchungslistenoptionen::DatumVonBis) {
    if (datumsortierbar(o.datumvon) > datumsortierbar(o.datumbis))
      grund << QStringLiteral("...das 'Datum von' größer ist als das 'Datum bis'.");
    if (o.datumvon.trimmed().isEmpty() || o.datumbis.trimmed().isEmpty())
      grund << QStringLiteral("...das Datum von...bis eingegeben werden muß.");
  }
  return grund;
}

Liste buchungsliste(Datenbank& db, Buchungslistenoptionen o, const Fortschritt& fortschritt) {
  return bauen(db, std::move(o), nullptr, fortschritt);
}

Liste buchungslisteEinzeln(Datenbank& db, Buchungslistenoptionen o) {
  const QVector<qint64> tiere = tierliste(db, o);
  return bauen(db, std::move(o), &tiere, {});
}

// ------------------------------------------------------------------ animal field list

namespace {

bool istzahl(Feldtyp t) {
  return t == Feldtyp::Long || t == Feldtyp::Integer || t == Feldtyp::Short || t == Feldtyp::Single ||
         t == Feldtyp::Currency || t == Feldtyp::Counter;
}

struct Tierfeldplan {
  QVector<Spalte> felder;
  QString sortfeld;
};

Tierfeldplan tierfeldplan(Datenbank& db, const Tierfeldlistenoptionen& o) {
  Tierfeldplan p;
  const QVector<Spalte>& alle = db.spalten(QStringLiteral("Sauen"));
  for (const Spalte& s : alle)
    if (o.felder.isEmpty() || o.felder.contains(s.name)) p.felder << s;
  if (p.felder.isEmpty()) p.felder = alle;
  p.sortfeld = db.spaltevorhanden(QStringLiteral("Sauen"), o.sortfeld) ? o.sortfeld : alle.value(0).name;
  return p;
}

// The date rule: present = arrived on or before the date (or no arrival) and not gone by it;
// not present = arrived after the date or gone on or before it, so the two lists are complements.
QString datumsbedingung(bool nichtimbetrieb) {
  const QString zugang = QStringLiteral("(Zugangsdatum IS NULL OR Zugangsdatum = '' OR Zugangsdatum <= ?)");
  const QString bleibt = QStringLiteral("(Abgangsdatum IS NULL OR Abgangsdatum = '' OR Abgangsdatum > ?)");
  if (!nichtimbetrieb) return u'(' + zugang + QStringLiteral(" and ") + bleibt + u')';
  return QStringLiteral("(not ") + zugang + QStringLiteral(" or not ") + bleibt + u')';
}

Liste tierfeldlisteBauen(Datenbank& db, const Tierfeldlistenoptionen& o, bool einzeln) {
  const Tierfeldplan p = tierfeldplan(db, o);
  Liste l;
  QStringList spalten;
  for (const Spalte& s : p.felder) {
    const bool zahl = istzahl(s.typ);
    l.spaltehinzufuegen(s.name, s.name, zahl ? Listenspalte::Rechts : Listenspalte::Links,
                        zahl ? Listenspalte::Zahl : (s.typ == Feldtyp::Datum ? Listenspalte::Datum : Listenspalte::Text));
    spalten << zitiert(s.name);
  }
  QVariantList par;
  QStringList wo;
  const QString w = tierbedingung(o.tierauswahl, o.aktuellestier, par, true);
  if (!w.isEmpty()) wo << w;
  const QVariant d = datumwert(o.datum);
  wo << datumsbedingung(o.nichtimbetrieb);
  par << d << d;
  auto zeileaus = [&](Abfrage& q) {
    QStringList z;
    z.reserve(p.felder.size());
    for (int k = 0; k < p.felder.size(); ++k)
      z << (p.felder[k].typ == Feldtyp::Single ? betragtext(q.wert(k)) : sqltext(q.wert(k)));
    l.zeilehinzufuegen(z, q.wert(p.felder.size()).toLongLong());
  };
  const QString auswahl = QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(", ID from Sauen");
  if (!einzeln) {
    Abfrage q = db.abfrage(auswahl + QStringLiteral(" where ") + wo.join(QStringLiteral(" and ")) +
                               QStringLiteral(" order by ") + db.bezeichner(QStringLiteral("Sauen"), p.sortfeld) + QStringLiteral(", ID"),
                           par);
    while (q.naechste()) zeileaus(q);
  } else {
    // Every animal on its own, in sort order, tested one by one.
    Abfrage ids = db.abfrage(QStringLiteral("select ID from Sauen order by ") + db.bezeichner(QStringLiteral("Sauen"), p.sortfeld) + QStringLiteral(", ID"));
    while (ids.naechste()) {
      QVariantList einpar = par;
      einpar << ids.wert(0);
      Abfrage q = db.abfrage(auswahl + QStringLiteral(" where ") + wo.join(QStringLiteral(" and ")) +
                                 QStringLiteral(" and ID = ?"),
                             einpar);
      if (q.naechste()) zeileaus(q);
    }
  }
  if (l.zeilenanzahl() == 0) return l;
  l.zeilehinzufuegen({QStringLiteral("Gesamt: %1 Tiere").arg(l.zeilenanzahl())});
  return l;
}

}  // namespace

Liste tierfeldliste(Datenbank& db, const Tierfeldlistenoptionen& o) { return tierfeldlisteBauen(db, o, false); }
Liste tierfeldlisteEinzeln(Datenbank& db, const Tierfeldlistenoptionen& o) { return tierfeldlisteBauen(db, o, true); }

}  // namespace ebrix
