/*
 * Reads one event table's bookings without joining the animals. auftraege turns the marked tables
 * into jobs, and the query builders select the fields followed by Datum, Kennung and ID.
 * buchungsteillesen turns the rows into Buchungszeile entries with shared dates, and
 * buchungsteileordnen merges the parts and sorts them by animal rank, date rank and ID. Datum,
 * Kennung and ID always follow the selected fields, so the readers find them at n, n+1 and n+2.
 * tabellelesenspeicherfolge chains reading and sorting and, when only the last booking per animal
 * is wanted, adds a second pass that formats the rows.
 */
#include "reports/buchungsteile.h"

#include <QtGlobal>
#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/bericht.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix::buchungen {

// The parts of one table are pushed one after another, as letzterderTabelle needs; a table without
// bounds, or with fewer than two parts, becomes one whole job.
std::vector<Auftrag> auftraege(Datenbank& db, const std::array<bool, kBuchungstabellen>& tabellen, bool teilen) {
  std::vector<Auftrag> a;
  for (int i = 0; i < kBuchungstabellen; ++i) {
    if (!tabellen[size_t(i)]) continue;
    const auto g = teilen ? db.rowidgrenzen(buchungstabellen()[i]) : std::nullopt;
    // The span counts rowids, not rows: bounds 1 and 100000 give 100000 even after deletions.
    const int teile = g ? nebenteile(db, g->second - g->first + 1, 40000) : 1;
    if (teile < 2) {
      a.push_back({i, std::nullopt});
      continue;
    }
    for (const Rowidteil& r : rowidteile(g->first, g->second, teile)) a.push_back({i, r});
  }
  return a;
}

bool letzterderTabelle(const std::vector<Auftrag>& a, size_t k) {
  return k + 1 == a.size() || a[k + 1].tabelle != a[k].tabelle;
}

std::unique_ptr<Anweisung> buchungstabellenabfrage(Datenbank& db, const QString& t, const QStringList& spalten,
                                                   const Buchungslistenoptionen& o,
                                                   const std::optional<Rowidteil>& bereich) {
  // Conditions and values are appended in step, so bind k+1 meets condition k: a date range plus a
  // rowid part gives four placeholders, dates first.
  QStringList wo;
  QVariantList p;
  if (o.zeitraum == Buchungslistenoptionen::DatumVonBis) {
    wo << t + QStringLiteral(".Datum >= ?") << t + QStringLiteral(".Datum <= ?");
    p << datumwert(o.datumvon) << datumwert(o.datumbis);
  }
  if (bereich) {
    wo << QStringLiteral("rowid >= ?") << QStringLiteral("rowid <= ?");
    p << bereich->von << bereich->bis;
  }
  auto q = std::make_unique<Anweisung>(db, QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) +
                                               QStringLiteral(" from ") + t +
                                               (wo.isEmpty() ? QString() : QStringLiteral(" where ") +
                                                                                wo.join(QStringLiteral(" and "))));
  for (int k = 0; k < p.size(); ++k) q->binden(k + 1, p[k]);
  return q;
}

std::unique_ptr<Anweisung> buchungsabfrage(Datenbank& db, int i, const Buchungslistenoptionen& o,
                                           const QStringList& felder, bool mitfeldern,
                                           const std::optional<Rowidteil>& bereich) {
  // Datum, Kennung and ID always come last, at columns n, n+1 and n+2 for n fields, or at 0, 1 and
  // 2 without fields.
  const QString t = zitiert(buchungstabellen()[i]);
  QStringList spalten;
  if (mitfeldern)
    for (const QString& f : felder) spalten << t + u'.' + zitiert(f);
  spalten << t + QStringLiteral(".Datum") << t + QStringLiteral(".Kennung") << t + QStringLiteral(".ID");
  return buchungstabellenabfrage(db, t, spalten, o, bereich);
}

Buchungsteil buchungsteillesen(Datenbank& db, int i, const Buchungslistenoptionen& o, const QStringList& felder,
                               const QHash<qint64, int>& tierindex, bool nurletzte,
                               const std::optional<Rowidteil>& bereich, const Zeigen& zeigen) {
  Buchungsteil b;
  // Text dates share one entry in b.tage per distinct text, looked up by view; any other date gets
  // an entry of its own, and z.tag indexes b.tage.
  std::unordered_map<std::string, int, Texthash, std::equal_to<>> texttag;
  const auto q = buchungsabfrage(db, i, o, felder, !nurletzte, bereich);
  const int ab = nurletzte ? 0 : int(felder.size());
  while (q->schritt()) {
    const int tier = kennungstier(*q, ab + 1, tierindex);
    // Bookings of animals outside tierindex are dropped here in place of a join.
    if (tier < 0) continue;
    Buchungszeile z;
    z.tier = tier;
    z.id = q->zahl(ab + 2);
    if (q->speicherart(ab) == Anweisung::Speicherart::Text) {
      const std::string_view d = q->text(ab);
      const auto it = texttag.find(d);
      if (it != texttag.end()) {
        z.tag = it->second;
      } else {
        z.tag = int(b.tage.size());
        b.tage.emplace_back();
        rohlesen(*q, ab, b.tage.back());
        // The map keeps its own copy of the key, since d is only a view into the statement.
        texttag.emplace(std::string(d), z.tag);
      }
    } else {
      z.tag = int(b.tage.size());
      b.tage.emplace_back();
      rohlesen(*q, ab, b.tage.back());
    }
    // Cells are formatted while the statement stands on this row; with nurletzte a later pass does
    // it.
    if (!nurletzte) z.zellen = zeigen(*q, tier);
    b.zeilen.push_back(std::move(z));
  }
  return b;
}

std::vector<Buchungszeile> buchungsteileordnen(std::vector<Buchungsteil>& teile, const QVector<int>& tierrang,
                                               bool nurletzte) {
  std::vector<Buchungszeile> zeilen;
  std::vector<Rohzelle> tage;
  {
    size_t n = 0;
    for (const Buchungsteil& t : teile) n += t.zeilen.size();
    zeilen.reserve(n);
  }
  for (Buchungsteil& t : teile) {
    // Each part's tags index its own dates, so they shift by the dates gathered before: after a
    // part with 3 dates, the next part's tag 0 becomes 3. A date found in two parts is stored
    // twice but gets one rank.
    const int versatz = int(tage.size());
    for (Buchungszeile& z : t.zeilen) {
      z.tag += versatz;
      zeilen.push_back(std::move(z));
    }
    for (Rohzelle& d : t.tage) tage.push_back(std::move(d));
    t = Buchungsteil();
  }
  // The distinct dates ranked once in the engine's order, so each row sorts by numbers.
  const std::vector<int> tagrang =
      raenge(tage, [](const Rohzelle& a, const Rohzelle& b) { return wertvergleich(a, b) < 0; });
  // Animal and date as one number, the booking's ID on ties.
  std::vector<int> folge(zeilen.size());
  auto stellen = [](quint64 n) {  // bits for the values 0 .. n-1
    int b = 1;
    while (b < 64 && (quint64(1) << b) < n) ++b;
    return b;
  };
  const int bplatz = stellen(zeilen.size()), btag = stellen(tage.size()), btier = stellen(quint64(tierrang.size()));
  bool idfolge = true;  // storage order is ID order: a row's place then stands for its ID
  for (size_t r = 1; r < zeilen.size() && idfolge; ++r) idfolge = zeilen[r - 1].id < zeilen[r].id;
  // Rising IDs let the row index break ties as the ID would, so animal rank, date rank and index
  // pack into one integer: 1000 rows, 300 dates and 500 animals need 10+9+9 = 28 bits. Otherwise a
  // three-field key compares the IDs directly.
  if (idfolge && bplatz + btag + btier <= 64) {
    std::vector<quint64> schluessel(zeilen.size());
    for (size_t r = 0; r < zeilen.size(); ++r)
      schluessel[r] = (quint64(tierrang[zeilen[r].tier]) << btag | quint64(tagrang[size_t(zeilen[r].tag)])) << bplatz |
                      quint64(r);
    std::sort(schluessel.begin(), schluessel.end());
    const quint64 maske = bplatz >= 64 ? ~quint64(0) : (quint64(1) << bplatz) - 1;
    for (size_t r = 0; r < schluessel.size(); ++r) folge[r] = int(schluessel[r] & maske);
  } else {
    struct Schluessel {
      quint64 vorn;
      qint64 id;
      int zeile;
    };
    std::vector<Schluessel> schluessel(zeilen.size());
    for (size_t r = 0; r < zeilen.size(); ++r)
      schluessel[r] = {quint64(tierrang[zeilen[r].tier]) << 32 | quint64(tagrang[size_t(zeilen[r].tag)]), zeilen[r].id,
                       int(r)};
    std::sort(schluessel.begin(), schluessel.end(), [](const Schluessel& a, const Schluessel& b) {
      return std::tie(a.vorn, a.id) < std::tie(b.vorn, b.id);
    });
    for (size_t r = 0; r < schluessel.size(); ++r) folge[r] = schluessel[r].zeile;
  }
  std::vector<Buchungszeile> sortiert;
  sortiert.reserve(zeilen.size());
  // Within an animal the rows run by date, then ID, so the kept row has the animal's latest date
  // and, among equal dates, the highest ID.
  for (size_t r = 0; r < folge.size(); ++r) {
    // the last booking of each animal ends its run in the order
    if (nurletzte && r + 1 < folge.size() && zeilen[size_t(folge[r + 1])].tier == zeilen[size_t(folge[r])].tier)
      continue;
    sortiert.push_back(std::move(zeilen[size_t(folge[r])]));
  }
  return sortiert;
}

std::vector<Buchungszeile> tabellelesenspeicherfolge(
    Datenbank& db, int i, const Buchungslistenoptionen& o, const QStringList& felder, const QHash<qint64, int>& tierindex,
    const QVector<int>& tierrang, bool nurletzte, const Zeigen& zeigen) {
  std::vector<Buchungsteil> teile;
  teile.push_back(buchungsteillesen(db, i, o, felder, tierindex, nurletzte, std::nullopt, zeigen));
  std::vector<Buchungszeile> sortiert = buchungsteileordnen(teile, tierrang, nurletzte);
  // The first pass read only Datum, Kennung and ID; this pass rereads the fields and formats just
  // the kept bookings, found by ID.
  if (nurletzte) {
    const int n = int(felder.size());
    QHash<qint64, int> gewaehlt;  // booking ID -> row
    for (int r = 0; r < int(sortiert.size()); ++r) gewaehlt.insert(sortiert[size_t(r)].id, r);
    const auto q = buchungsabfrage(db, i, o, felder, true);
    while (q->schritt()) {
      const auto it = gewaehlt.constFind(q->zahl(n + 2));
      // A row is formatted only when both its ID and its animal agree with a kept booking.
      if (it == gewaehlt.cend() || kennungstier(*q, n + 1, tierindex) != sortiert[size_t(*it)].tier) continue;
      sortiert[size_t(*it)].zellen = zeigen(*q, sortiert[size_t(*it)].tier);
    }
  }
  return sortiert;
}

}  // namespace ebrix::buchungen
