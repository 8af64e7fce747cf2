/*
 * Turns rows of group, pivot, cell and further values into a crosstab list. kreuztabelleabfragen
 * reads query rows into Kreuzteil parts. kreuztabellebauen merges parts whose values share a key
 * from wertschluessel, adding cells and further values with addieren. It then orders rows and
 * columns with wertvor, cuts the columns beyond the cap with a German notice, and writes each cell
 * through zellenwert.
 */
#include "reports/kreuztabelle.h"

#include <QHash>
#include <algorithm>

#include "platform/datenbank.h"

namespace ebrix {

namespace {

bool istzahl(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// Integer types only; a double holding 3.0 is not whole here.
bool istganz(const QVariant& v) { return istzahl(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

// The identity of a value for grouping: Null, a number or a text compared case-blind (as the
// grouping of the original engine did).
QString wertschluessel(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QStringLiteral("N");
  // Integer 3 and double 3.0 give the different keys I3 and D3, so they land in separate rows or
  // columns.
  if (istganz(v)) return QStringLiteral("I") + QString::number(v.toLongLong());
  if (istzahl(v)) return QStringLiteral("D") + QString::number(v.toDouble(), 'g', 17);
  return QStringLiteral("T") + textfalten(v.toString());
}

// Sum of two partial aggregates; Null stands for none.
QVariant addieren(const QVariant& a, const QVariant& b) {
  // Null plus x is x, so a cell that first appears takes its value unchanged.
  if (a.isNull() || !a.isValid()) return b;
  if (b.isNull() || !b.isValid()) return a;
  // Two integers stay integer; any double makes the sum a double, e.g. 2 + 1.5 gives 3.5.
  if (istganz(a) && istganz(b)) return QVariant(a.toLongLong() + b.toLongLong());
  return QVariant(a.toDouble() + b.toDouble());
}

}  // namespace

// A total order: Null first, then numbers by value, then texts by folded form. The raw text breaks
// ties between spellings, so sorting never depends on input order.
bool wertvor(const QVariant& a, const QVariant& b) {
  const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
  if (an || bn) return an && !bn;
  const bool az = istzahl(a), bz = istzahl(b);
  if (az != bz) return az;
  if (az) {
    if (istganz(a) && istganz(b)) return a.toLongLong() < b.toLongLong();
    return a.toDouble() < b.toDouble();
  }
  const QString fa = textfalten(a.toString()), fb = textfalten(b.toString());
  if (fa != fb) return fa < fb;
  return a.toString() < b.toString();
}

QString zellenwert(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (istganz(v)) return QString::number(v.toLongLong());
  if (istzahl(v)) {
    // Two decimals with a trailing ,00 dropped and a decimal comma: 2.5 shows 2,50 and 3.0 shows
    // 3.
    QString t = QString::number(v.toDouble(), 'f', 2);
    if (t.endsWith(QLatin1String(".00"))) t.chop(3);
    return t.replace(u'.', u',');
  }
  return v.toString();
}

Kreuztabelle kreuztabellebauen(const QString& gruppentitel, const QStringList& weiteretitel,
                               const QVector<Kreuzteil>& teile, int hoechstspalten) {
  struct Zeile {
    QVariant gruppe;
    QVector<QVariant> weitere;
    QHash<QString, QVariant> zellen;  // pivot key -> cell
  };
  // The group key maps to the row's index in zeilen, so rows keep the order in which they first
  // appeared until the sort below.
  QHash<QString, int> zeilennr;
  QVector<Zeile> zeilen;
  // Values equal but for letter case share a row or column; it shows the spelling first in code
  // order, so the caption does not hang on the order the rows came in.
  auto frueher = [](const QVariant& neu, const QVariant& alt) {
    // Only texts ever replace the kept spelling; numbers and Nulls never replace it or get
    // replaced.
    return !neu.isNull() && !alt.isNull() && !istzahl(neu) && neu.toString() < alt.toString();
  };
  QHash<QString, QVariant> pivots;  // key -> its spelling
  const int nweitere = int(weiteretitel.size());
  for (const Kreuzteil& t : teile) {
    const QString gk = wertschluessel(t.gruppe);
    auto it = zeilennr.find(gk);
    if (it == zeilennr.end()) {
      it = zeilennr.insert(gk, int(zeilen.size()));
      // A new row starts with Null further values, which addieren then replaces with the first
      // real ones.
      zeilen.push_back({t.gruppe, QVector<QVariant>(nweitere), {}});
    }
    Zeile& z = zeilen[*it];
    if (frueher(t.gruppe, z.gruppe)) z.gruppe = t.gruppe;
    // Only as many further values as both the titles and the part have are added; extra values are
    // ignored.
    for (int i = 0; i < nweitere && i < t.weitere.size(); ++i) z.weitere[i] = addieren(z.weitere[i], t.weitere[i]);
    const QString pk = wertschluessel(t.pivot);
    if (!pivots.contains(pk) || frueher(t.pivot, pivots.value(pk))) pivots.insert(pk, t.pivot);
    z.zellen[pk] = addieren(z.zellen.value(pk), t.zelle);
  }

  QVector<QPair<QString, QVariant>> spalten;
  for (auto it = pivots.cbegin(); it != pivots.cend(); ++it) spalten.push_back({it.key(), it.value()});
  // Columns are sorted by the spelling each key kept, not by the key text.
  std::sort(spalten.begin(), spalten.end(), [](const auto& a, const auto& b) { return wertvor(a.second, b.second); });
  Kreuztabelle k;
  // With 30 pivot values and a cap of 25, the notice names 30 and 25 and only the first 25 columns
  // in order survive. Cells of the dropped columns are never written, because rows read only the
  // remaining columns.
  if (spalten.size() > hoechstspalten) {
    k.hinweis = QStringLiteral(
                    "Die Auswertung ergibt %1 Spalten für die Werte, gezeigt werden nur die ersten %2. "
                    "Bitte eine Auswertung mit weniger verschiedenen Werten wählen.")
                    .arg(spalten.size())
                    .arg(hoechstspalten);
    spalten.resize(qMax(0, hoechstspalten));
  }
  std::sort(zeilen.begin(), zeilen.end(), [](const Zeile& a, const Zeile& b) { return wertvor(a.gruppe, b.gruppe); });

  Liste& l = k.liste;
  l.spaltehinzufuegen(gruppentitel, gruppentitel);
  for (const QString& w : weiteretitel) l.spaltehinzufuegen(w, w, Listenspalte::Rechts, Listenspalte::Zahl);
  for (const auto& s : spalten) {
    // A Null pivot value gets the caption <> instead of an empty title.
    const QString titel = s.second.isNull() || !s.second.isValid() ? QStringLiteral("<>") : zellenwert(s.second);
    l.spaltehinzufuegen(titel, titel, Listenspalte::Rechts, Listenspalte::Zahl);
  }
  for (const Zeile& z : zeilen) {
    QStringList zellen{zellenwert(z.gruppe)};
    for (const QVariant& w : z.weitere) zellen << zellenwert(w);
    // A row without a value for a column gets an invalid QVariant, which zellenwert shows as an
    // empty cell.
    for (const auto& s : spalten) zellen << zellenwert(z.zellen.value(s.first));
    l.zeilehinzufuegen(zellen);
  }
  return k;
}

Kreuztabelle kreuztabelleabfragen(Datenbank& db, const QString& sql, const QVariantList& werte,
                                  const QString& gruppentitel, const QStringList& weiteretitel, int hoechstspalten) {
  QVector<Kreuzteil> teile;
  Abfrage q = db.abfrage(sql, werte);
  const int n = int(weiteretitel.size());
  while (q.naechste()) {
    // The query must return group, pivot and cell as its first three columns, followed by one
    // column per further title.
    Kreuzteil t{q.wert(0), q.wert(1), q.wert(2), {}};
    t.weitere.reserve(n);
    for (int i = 0; i < n; ++i) t.weitere << q.wert(3 + i);
    teile.push_back(std::move(t));
  }
  return kreuztabellebauen(gruppentitel, weiteretitel, teile, hoechstspalten);
}

}  // namespace ebrix
