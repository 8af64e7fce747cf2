#include "reports/buchungslisten.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/prozeduren.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/nebenlesen.h"
#include "reports/buchungsteile.h"
#include "reports/buchungswerte.h"

namespace ebrix {

namespace {

using namespace buchungen;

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

// Cells beyond the named columns get columns of their own without a caption, so the list window
// shows every cell (the booking list has no named columns at all).
Liste spaltenergaenzen(Liste l) {
  int breiteste = 0;
  for (const QStringList& z : l.zeilen) breiteste = std::max(breiteste, int(z.size()));
  for (int n = l.spaltenanzahl(); n < breiteste; ++n) l.spaltehinzufuegen(QStringLiteral("spalte%1").arg(n + 1), QString());
  return l;
}

// Appends a row without a record key, its cells moved, not shared and let go again.
void zeileanhaengen(Liste& l, QStringList&& zellen) {
  if (l.schluessel.size() != l.zeilen.size()) l.schluessel.resize(l.zeilen.size());
  l.zeilen.append(std::move(zellen));
  l.schluessel.append(0);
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
  Betraege* betraege = nullptr;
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
    return betraege ? betraege->text(a.dezimal(i)) : zahlformat(a.dezimal(i), 2);
  }
  // The stored date yyyy-mm-dd as "dd.mm.yyyy", and the stored text itself as the sort key.
  QString datum(int k, QString* schluessel) const {
    const int i = ab + k;
    if (a.istnull(i)) return {};
    const QString iso = a.qtext(i);
    *schluessel = iso;
    return datumtext(iso);
  }
  static QString datumtext(const QString& iso) {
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
      return {v.betraege ? v.betraege->text(saldo) : zahlformat(saldo, 2), s(3) + QStringLiteral(" / ") + s(4), s(5)};
    }
  }
}

// One part of an event table's rows, before they are sorted among all tables.
struct Ereignisteil {
  int tabelle = 0;
  QVector<QStringList> zellen;
  QVector<int> tier;        // index into tierids
  QVector<qint64> id;       // the booking's own ID
  QVector<int> tag;         // index into tage
  QVector<qint64> tierids;  // the part's animals in the order they first come
  QVector<QString> tage;    // the distinct stored dates as read, the sort keys
};

// Makes the rows of event table i from a statement whose columns from ab on are the table's
// event fields: each cell as Ereignisspalten makes it, but each distinct value once, so that the
// rows share the texts.
class Ereignisformer {
 public:
  Ereignisformer(const Anweisung& q, int i, int ab, Ereignisteil& e)
      : q_(q), i_(i), ab_(ab), e_(e), v_{q, ab, &betraege_}, pool_(size_t(ereignisfelder()[i].size()) + 1) {}

  // The current row of the animal with the given cells.
  void zeile(const QStringList& tierzellen, qint64 tierid) {
    auto ti = tierindex_.constFind(tierid);
    if (ti == tierindex_.cend()) {
      e_.tierids.append(tierid);
      ti = tierindex_.insert(tierid, int(e_.tierids.size()) - 1);
    }
    const int d = tag();
    QStringList z;
    z.reserve(2 + tierzellen.size() + 4);
    z << tagtexte_[d] << buchungstabellen()[i_] << tierzellen;
    switch (i_) {
      case 0: z << betrag() << s(2) << s(3); break;
      case 1:
        z << betrag()
          << verbinden({2, 3, 4}, [&] { return s(2) + QStringLiteral(" / ") + s(3) + QStringLiteral(" / ") + s(4); });
        break;
      case 2: z << QString() << s(1); break;
      case 3: z << betrag() << s(2); break;
      case 4: z << betrag() << s(2) << s(3); break;
      case 5: z << QString() << s(1) << s(2); break;
      case 6: z << betrag() << s(2) << s(3) << verbinden({4, 5}, [&] { return s(4) + u' ' + s(5); }); break;
      default: z << ereigniszellen(i_, v_); break;  // few rows: made as the yardstick makes them
    }
    e_.zellen.append(std::move(z));
    e_.tier.append(*ti);
    e_.tag.append(d);
  }

 private:
  QString s(int k, int* index = nullptr) {
    return pool_[size_t(k)].text(q_, ab_ + k, [&](const Anweisung&, int) { return v_.text(k); }, index);
  }
  QString betrag() {
    return pool_.back().text(q_, ab_ + 1, [&](const Anweisung&, int) { return v_.betrag(1); });
  }
  // A cell joined from several fields, made once for each combination of their texts.
  QString verbinden(std::initializer_list<int> felder, const std::function<QString()>& machen) {
    quint64 schluessel = 0;
    int stelle = 0;
    for (int k : felder) {
      int index = -1;
      s(k, &index);
      if (index < 0 || index >= (1 << 20)) return machen();
      schluessel |= quint64(index) << stelle;
      stelle += 20;
    }
    auto it = verbunden_.constFind(schluessel);
    if (it == verbunden_.cend()) it = verbunden_.insert(schluessel, machen());
    return *it;
  }
  // The index of the row's date: its shown text and its stored text (the sort key).
  int tag() {
    if (q_.istnull(ab_)) {
      if (nulltag_ < 0) {
        nulltag_ = int(e_.tage.size());
        e_.tage.append(QString());
        tagtexte_.append(QString());
      }
      return nulltag_;
    }
    const std::string_view d = q_.text(ab_);
    const auto it = tagindex_.find(d);
    if (it != tagindex_.end()) return it->second;
    const QString iso = QString::fromUtf8(d.data(), qsizetype(d.size()));
    const int k = int(e_.tage.size());
    e_.tage.append(iso);
    tagtexte_.append(Ereignisspalten::datumtext(iso));
    tagindex_.emplace(std::string(d), k);
    return k;
  }

  const Anweisung& q_;
  int i_, ab_;
  Ereignisteil& e_;
  Betraege betraege_;
  Ereignisspalten v_;
  std::vector<Zellpool> pool_;  // one per event field, the last one for field 1 as an amount
  QHash<quint64, QString> verbunden_;
  QHash<qint64, int> tierindex_;
  std::unordered_map<std::string, int, Texthash, std::equal_to<>> tagindex_;
  QVector<QString> tagtexte_;
  int nulltag_ = -1;
};

// The rows of event table i as the joined query gives them.
Ereignisteil ereignisteilverbunden(Datenbank& db, int i, const Buchungslistenoptionen& o, int ntier,
                                   const QVector<int>& tierquelle) {
  const int nfelder = int(ereignisfelder()[i].size());
  const Abfrageteil a = tabellenabfrage(buchungstabellen()[i], o.tierfelder, ereignisfelder()[i], o, 0);
  Anweisung q(db, a.sql);
  for (int k = 0; k < a.parameter.size(); ++k) q.binden(k + 1, a.parameter[k]);
  Ereignisteil e;
  e.tabelle = i;
  Ereignisformer former(q, i, ntier, e);
  const Ereignisspalten tier{q, 0};
  // An animal's cells are the same on every booking of it: read once, shared by its rows.
  QHash<qint64, QStringList> tierzellen;
  while (q.schritt()) {
    const qint64 tierid = q.zahl(ntier + nfelder);
    auto it = tierzellen.constFind(tierid);
    if (it == tierzellen.cend()) {
      QStringList zellen;
      for (int src : tierquelle) zellen << tier.text(src);
      it = tierzellen.insert(tierid, zellen);
    }
    former.zeile(*it, tierid);
    e.id.append(q.zahl(ntier + nfelder + 1));
  }
  return e;
}

// The chosen animals of the event report with the cells of the report's animal columns.
struct Ereignistiere {
  QHash<qint64, int> index;
  QVector<qint64> ids;
  QVector<QStringList> zellen;
};

Ereignistiere ereignistierelesen(Datenbank& db, const Buchungslistenoptionen& o, const QVector<int>& tierquelle) {
  QStringList spalten;
  for (int k = 0; k < 4; ++k)
    if (o.tierfelder[k]) spalten << QStringLiteral("Sauen.") + tierfeldnamen()[k];
  const int n = int(spalten.size());
  spalten << QStringLiteral("Sauen.ID");
  QVariantList p;
  const QString w = tierbedingung(o.tierauswahl, o.aktuellestier, p, false);
  Anweisung q(db, QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(" from Sauen") +
                      (w.isEmpty() ? QString() : QStringLiteral(" where ") + w));
  for (int k = 0; k < p.size(); ++k) q.binden(k + 1, p[k]);
  const Ereignisspalten tier{q, 0};
  Ereignistiere t;
  while (q.schritt()) {
    const qint64 id = q.zahl(n);
    QStringList zellen;
    for (int src : tierquelle) zellen << tier.text(src);
    t.index.insert(id, int(t.ids.size()));
    t.ids.append(id);
    t.zellen.append(zellen);
  }
  return t;
}

// The rows of event table i of the chosen animals, in storage order, without the join; with
// bereich only its rowids.
Ereignisteil ereignisteilspeicherfolge(Datenbank& db, int i, const Buchungslistenoptionen& o, const Ereignistiere& tiere,
                                       const std::optional<Rowidteil>& bereich) {
  const QString t = zitiert(buchungstabellen()[i]);
  const QStringList& felder = ereignisfelder()[i];
  const int nfelder = int(felder.size());
  QStringList spalten;
  for (const QString& f : felder) spalten << t + u'.' + zitiert(f);
  spalten << t + QStringLiteral(".Kennung") << t + QStringLiteral(".ID");
  const auto abfrage = buchungstabellenabfrage(db, t, spalten, o, bereich);
  Anweisung& q = *abfrage;
  Ereignisteil e;
  e.tabelle = i;
  Ereignisformer former(q, i, 0, e);
  while (q.schritt()) {
    const int tier = kennungstier(q, nfelder, tiere.index);
    if (tier < 0) continue;
    former.zeile(tiere.zellen[tier], tiere.ids[tier]);
    e.id.append(q.zahl(nfelder + 1));
  }
  return e;
}

// The rows of the event report's tables: with speicherfolge each table in storage order matched to
// the animals read once, a big table in parts; without it the joined query of each table. The
// jobs run at once on connections of their own where the database allows it, all in one state of
// the file.
std::vector<Ereignisteil> ereignisteilelesen(Datenbank& db, const Buchungslistenoptionen& o, int ntier,
                                             const QVector<int>& tierquelle, const std::function<void(int)>& schritt,
                                             bool speicherfolge) {
  std::array<bool, kBuchungstabellen> alle;
  alle.fill(true);
  const std::vector<Auftrag> auftraege = buchungen::auftraege(db, alle, speicherfolge);
  // The animals are read in the same state of the file as the tables' parts.
  Nebenleser leser(db, int(auftraege.size()));
  std::optional<Ereignistiere> tiere;
  if (speicherfolge) tiere = ereignistierelesen(db, o, tierquelle);
  std::vector<Ereignisteil> teile(auftraege.size());
  leser.lesen(
      [&](Datenbank& d, int k) {
        const Auftrag& a = auftraege[size_t(k)];
        teile[size_t(k)] = speicherfolge ? ereignisteilspeicherfolge(d, a.tabelle, o, *tiere, a.bereich)
                                         : ereignisteilverbunden(d, a.tabelle, o, ntier, tierquelle);
      },
      [&](int k) {
        if (letzterderTabelle(auftraege, size_t(k))) schritt(auftraege[size_t(k)].tabelle);
      });
  return teile;
}

// The event report over many animals. Read in storage order the rows come in another order than
// the join, which only matters when two different animal numbers are alike to the collator (their
// order is the order they first come in): then false, and nothing is added to the list.
bool ereignisberichtbauen(Datenbank& db, const Buchungslistenoptionen& o, int ntier, const QVector<int>& tierquelle,
                          const std::function<void(int)>& schritt, Liste& l, bool speicherfolge) {
  std::vector<Ereignisteil> teile = ereignisteilelesen(db, o, ntier, tierquelle, schritt, speicherfolge);

  // The animals in the order they first come over all tables, their numbers ranked in German
  // order, case-blind; numbers alike to the collator keep the order they first came in.
  QHash<qint64, int> tierindex;
  QVector<qint64> tierids;
  QVector<QString> tiernummer;
  std::vector<std::vector<int>> tierglobal(teile.size());
  for (size_t p = 0; p < teile.size(); ++p) {
    const Ereignisteil& e = teile[p];
    std::vector<int> erste(size_t(e.tierids.size()), -1);  // the first row of each of the part's animals
    for (int r = 0; r < e.tier.size(); ++r)
      if (erste[size_t(e.tier[r])] < 0) erste[size_t(e.tier[r])] = r;
    for (int k = 0; k < e.tierids.size(); ++k) {
      auto it = tierindex.constFind(e.tierids[k]);
      if (it == tierindex.cend()) {
        it = tierindex.insert(e.tierids[k], int(tierids.size()));
        tierids.append(e.tierids[k]);
        tiernummer.append(e.zellen[erste[size_t(k)]].value(2));
      }
      tierglobal[p].push_back(*it);
    }
  }
  bool gleiche = false;
  const QHash<QString, int> nummerrang = nummernraenge(tiernummer, speicherfolge ? &gleiche : nullptr);
  if (gleiche) return false;
  // Each animal's place by number, then ID.
  QVector<int> tierrang(tierids.size());
  {
    QVector<int> folge(tierids.size());
    std::iota(folge.begin(), folge.end(), 0);
    QVector<int> nr(tierids.size());
    for (int k = 0; k < tierids.size(); ++k) nr[k] = nummerrang.value(tiernummer[k]);
    std::sort(folge.begin(), folge.end(),
              [&](int a, int b) { return std::tie(nr[a], tierids[a]) < std::tie(nr[b], tierids[b]); });
    for (int k = 0; k < folge.size(); ++k) tierrang[folge[k]] = k;
  }
  // The distinct stored dates ranked in text order.
  std::vector<std::vector<int>> tagglobal(teile.size());
  int ntage = 0;
  {
    QVector<QString> tage;
    for (const Ereignisteil& e : teile) tage += e.tage;
    const QHash<QString, int> rang = datumsraenge(tage);
    ntage = int(rang.size());
    for (size_t p = 0; p < teile.size(); ++p)
      for (const QString& d : teile[p].tage) tagglobal[p].push_back(rang.value(d));
  }

  // Date, number, animal, table, booking. The rows by table and booking ID (the parts in table
  // order, each table mostly in ID order already) give each row its place among its ties; with the
  // ranks of date and animal before it, a row's whole key is one number.
  struct Ort {
    int teil, zeile;
  };
  int gesamt = 0;
  for (const Ereignisteil& e : teile) gesamt += int(e.zellen.size());
  std::vector<Ort> orte;
  orte.reserve(size_t(gesamt));
  for (size_t p = 0; p < teile.size(); ++p)
    for (int r = 0; r < teile[p].zellen.size(); ++r) orte.push_back({int(p), r});
  auto idvor = [&](const Ort& x, const Ort& y) {
    return teile[size_t(x.teil)].id[x.zeile] < teile[size_t(y.teil)].id[y.zeile];
  };
  for (size_t von = 0; von < orte.size();) {
    const int tabelle = teile[size_t(orte[von].teil)].tabelle;
    size_t bis = von;
    while (bis < orte.size() && teile[size_t(orte[bis].teil)].tabelle == tabelle) ++bis;
    if (!std::is_sorted(orte.begin() + qsizetype(von), orte.begin() + qsizetype(bis), idvor))
      std::stable_sort(orte.begin() + qsizetype(von), orte.begin() + qsizetype(bis), idvor);
    von = bis;
  }
  auto tierdes = [&](const Ort& x) { return tierglobal[size_t(x.teil)][size_t(teile[size_t(x.teil)].tier[x.zeile])]; };
  auto stellen = [](quint64 n) {  // bits for the values 0 .. n-1
    int b = 1;
    while (b < 64 && (quint64(1) << b) < n) ++b;
    return b;
  };
  const int bplatz = stellen(quint64(gesamt)), btag = stellen(quint64(ntage)), btier = stellen(quint64(tierids.size()));
  const int bmitte = o.nachtiergruppieren ? btag : btier;
  std::vector<quint64> vorn(orte.size());  // date and animal, or animal and date
  for (size_t k = 0; k < orte.size(); ++k) {
    const Ort& x = orte[k];
    const quint64 tag = quint64(tagglobal[size_t(x.teil)][size_t(teile[size_t(x.teil)].tag[x.zeile])]);
    const quint64 rang = quint64(tierrang[tierdes(x)]);
    vorn[k] = o.nachtiergruppieren ? rang << bmitte | tag : tag << bmitte | rang;
  }
  std::vector<int> folge(orte.size());
  if (bplatz + btag + btier <= 64) {
    std::vector<quint64> schluessel(orte.size());
    for (size_t k = 0; k < orte.size(); ++k) schluessel[k] = vorn[k] << bplatz | quint64(k);
    std::sort(schluessel.begin(), schluessel.end());
    const quint64 maske = bplatz >= 64 ? ~quint64(0) : (quint64(1) << bplatz) - 1;
    for (size_t k = 0; k < schluessel.size(); ++k) folge[k] = int(schluessel[k] & maske);
  } else {
    std::iota(folge.begin(), folge.end(), 0);
    std::sort(folge.begin(), folge.end(),
              [&](int x, int y) { return std::tie(vorn[size_t(x)], x) < std::tie(vorn[size_t(y)], y); });
  }
  l.zeilen.reserve(gesamt + (o.nachtiergruppieren ? int(tierids.size()) : 0));
  l.schluessel.reserve(l.zeilen.capacity());
  for (size_t r = 0; r < folge.size(); ++r) {
    const Ort& x = orte[size_t(folge[r])];
    // Animals apart by their ID: two animals may share a number (a departed and a present one).
    if (o.nachtiergruppieren && r > 0 && tierdes(x) != tierdes(orte[size_t(folge[r - 1])])) l.zeilehinzufuegen({});
    zeileanhaengen(l, std::move(teile[size_t(x.teil)].zellen[x.zeile]));
  }
  return true;
}

// One table's rows for either output; nurtier limits the query to one animal (the yardstick).
// Each row comes as its raw cells, the animal's ID last.
void tabellelesen(Datenbank& db, int i, const Buchungslistenoptionen& o, qint64 nurtier, const QStringList& felder,
                  const std::function<void(const QVector<Rohzelle>&, qint64)>& zeile, QVector<Feldtyp>* typen) {
  const QString t = buchungstabellen()[i];
  const Abfrageteil a = tabellenabfrage(t, o.tierfelder, felder, o, nurtier);
  if (typen) {
    // The column types as the layer reads them from the declarations; the rows are read below.
    const Abfrage beschreibung = db.abfrage(a.sql, a.parameter);
    typen->clear();
    for (int k = 0; k < beschreibung.spaltenanzahl(); ++k) typen->append(beschreibung.feldtyp(k));
  }
  if (!zeile) return;
  Anweisung q(db, a.sql);
  for (int k = 0; k < a.parameter.size(); ++k) q.binden(k + 1, a.parameter[k]);
  const int n = q.spaltenanzahl() - 2;  // without Sauen.ID and the booking's ID
  QVector<Rohzelle> roh(n);
  while (q.schritt()) {
    for (int k = 0; k < n; ++k) {
      Rohzelle& z = roh[k];
      if (q.istnull(k)) {
        z.art = Rohzelle::Null;
      } else if (q.istganzzahl(k)) {
        z.art = Rohzelle::Ganz;
        z.ganz = q.zahl(k);
      } else if (q.istdezimal(k)) {
        z.art = Rohzelle::Dezimal;
        z.dezimal = q.dezimal(k);
      } else {
        z.art = Rohzelle::Text;
        const std::string_view v = q.text(k);
        z.text = QByteArray(v.data(), qsizetype(v.size()));
      }
    }
    zeile(roh, q.zahl(n));
  }
}

// The chosen animals of the booking list, read once for every table; none gives one mark.
void buchungstierelesen(Datenbank& db, const Buchungslistenoptionen& o, QVector<Buchungstier>& tiere) {
  QStringList spalten;
  for (int k = 0; k < 4; ++k)
    if (o.tierfelder[k]) spalten << QStringLiteral("Sauen.") + tierfeldnamen()[k];
  spalten << QStringLiteral("Sauen.Nummer") << QStringLiteral("Sauen.ID");
  QVariantList p;
  const QString w = tierbedingung(o.tierauswahl, o.aktuellestier, p, false);
  Anweisung q(db, QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(" from Sauen") +
                      (w.isEmpty() ? QString() : QStringLiteral(" where ") + w));
  for (int k = 0; k < p.size(); ++k) q.binden(k + 1, p[k]);
  const int n = int(spalten.size()) - 2;
  while (q.schritt()) {
    Buchungstier b;
    b.id = q.zahl(n + 1);
    b.zellen.resize(n);
    for (int k = 0; k < n; ++k) rohlesen(q, k, b.zellen[k]);
    b.nummerleer = q.istnull(n);
    const std::string_view v = q.text(n);
    b.nummer = QByteArray(v.data(), qsizetype(v.size()));
    for (char& c : b.nummer)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    tiere.append(std::move(b));
  }
  if (tiere.isEmpty()) tiere.append({-1, {}, true, {}});  // marks the animals as read: none
}

// The place of each animal in "order by Sauen.Nummer, Sauen.ID", the same for every table.
QVector<int> tierrangfolge(const QVector<Buchungstier>& tiere) {
  QVector<int> t(tiere.size());
  std::iota(t.begin(), t.end(), 0);
  std::sort(t.begin(), t.end(), [&](int a, int b) {
    const Buchungstier& ta = tiere[a];
    const Buchungstier& tb = tiere[b];
    if (ta.nummerleer != tb.nummerleer) return ta.nummerleer;
    if (const int c = ta.nummer.compare(tb.nummer); c != 0) return c < 0;
    return ta.id < tb.id;
  });
  QVector<int> rang(tiere.size());
  for (int r = 0; r < t.size(); ++r) rang[t[r]] = r;
  return rang;
}

QStringList vorhandenefelder(Datenbank& db, int i, const QStringList& felder) {
  QStringList ok;
  const QString t = buchungstabellen()[i];
  for (const QString& f : felder)
    if (f != QLatin1String("Kennung") && f != QLatin1String("ID") && db.spaltevorhanden(t, f)) ok << f;
  return ok;
}

// The options as every output reads them: at least the animal number among the animal fields, no
// blank rows between animals for their last bookings.
Buchungslistenoptionen optionenordnen(Buchungslistenoptionen o) {
  if (std::none_of(o.tierfelder.begin(), o.tierfelder.end(), [](bool b) { return b; })) o.tierfelder.fill(true);
  o.tierfelder[1] = true;  // the number is always listed
  if (o.zeitraum == Buchungslistenoptionen::LetzteJeTier) o.tierleer = false;
  return o;
}

// The event report's columns; returns the query column of each report animal column. Query
// columns: the ticked animal fields in Art, Nummer, Gruppe, Stallnr order, the event fields, the
// animal's ID. Report columns put the number first.
QVector<int> ereigniskopf(Liste& l, const Buchungslistenoptionen& o) {
  l.spaltehinzufuegen(QStringLiteral("datum"), QStringLiteral("Datum"), Listenspalte::Links, Listenspalte::Datum);
  l.spaltehinzufuegen(QStringLiteral("buchung"), QStringLiteral("Buchung"));
  static const int reihenfolge[4] = {1, 0, 2, 3};  // Nummer, Art, Gruppe, Stallnr
  for (int k : reihenfolge)
    if (o.tierfelder[k]) l.spaltehinzufuegen(tierfeldnamen()[k].toLower(), tierfeldnamen()[k]);
  l.spaltehinzufuegen(QStringLiteral("kosten"), QStringLiteral("Kosten"), Listenspalte::Links, Listenspalte::Geld);
  l.spaltehinzufuegen(QStringLiteral("hinweise"), QStringLiteral("Hinweise"));
  QVector<int> tierquelle;
  QVector<int> pos(4, -1);
  int p = 0;
  for (int k = 0; k < 4; ++k)
    if (o.tierfelder[k]) pos[k] = p++;
  for (int k : reihenfolge)
    if (o.tierfelder[k]) tierquelle << pos[k];
  return tierquelle;
}

// The event report of the yardstick: each table read animal by animal through the joined query.
void ereignisberichteinzeln(Datenbank& db, const Buchungslistenoptionen& o, int ntier, const QVector<int>& tierquelle,
                            const QVector<qint64>& tiere, const std::function<void(int)>& schritt, Liste& l) {
  QVector<Ereigniszeile> zeilen;
  Betraege betraege;
  QHash<qint64, QStringList> tierzellen;
  for (int i = 0; i < kBuchungstabellen; ++i) {
    const QStringList felder = ereignisfelder()[i];
    const QString t = buchungstabellen()[i];
    // Hundreds of thousands of rows: read through the prepared statement, no value wrapper per cell.
    for (qint64 nurtier : tiere) {
      const Abfrageteil a = tabellenabfrage(t, o.tierfelder, felder, o, nurtier);
      Anweisung q(db, a.sql);
      for (int k = 0; k < a.parameter.size(); ++k) q.binden(k + 1, a.parameter[k]);
      const Ereignisspalten tier{q, 0};
      const Ereignisspalten v{q, ntier, &betraege};
      while (q.schritt()) {
        Ereigniszeile z;
        z.tier = q.zahl(ntier + felder.size());
        z.id = q.zahl(ntier + felder.size() + 1);
        z.tabelle = i;
        z.zellen.reserve(ntier + 8);
        z.zellen << v.datum(0, &z.datum) << t;
        // An animal's cells are the same on every booking of it: read once, shared by its rows.
        auto it = tierzellen.constFind(z.tier);
        if (it == tierzellen.cend()) {
          QStringList zellen;
          for (int src : tierquelle) zellen << tier.text(src);
          it = tierzellen.insert(z.tier, zellen);
        }
        z.zellen << *it;
        z.zellen << ereigniszellen(i, v);
        zeilen.append(std::move(z));
      }
    }
    schritt(i);
  }
  QStringList nummern;
  QVector<QString> tage;
  for (const Ereigniszeile& z : zeilen) {
    nummern << z.zellen.value(2);
    tage << z.datum;
  }
  const QHash<QString, int> rang = nummernraenge(nummern);
  for (auto& z : zeilen) z.nummer = rang.value(z.zellen.value(2));
  // The rows are sorted as small keys (the dates ranked once) and moved into the list once.
  const QHash<QString, int> tag = datumsraenge(tage);
  struct Schluessel {
    int datum, nummer;
    qint64 tier;
    int tabelle;
    qint64 id;
    int zeile;
  };
  QVector<Schluessel> folge;
  folge.reserve(zeilen.size());
  for (int r = 0; r < zeilen.size(); ++r) {
    const Ereigniszeile& z = zeilen[r];
    folge.append({tag.value(z.datum), z.nummer, z.tier, z.tabelle, z.id, r});
  }
  if (o.nachtiergruppieren) {
    std::sort(folge.begin(), folge.end(), [](const Schluessel& a, const Schluessel& b) {
      return std::tie(a.nummer, a.tier, a.datum, a.tabelle, a.id, a.zeile) <
             std::tie(b.nummer, b.tier, b.datum, b.tabelle, b.id, b.zeile);
    });
  } else {
    std::sort(folge.begin(), folge.end(), [](const Schluessel& a, const Schluessel& b) {
      return std::tie(a.datum, a.nummer, a.tier, a.tabelle, a.id, a.zeile) <
             std::tie(b.datum, b.nummer, b.tier, b.tabelle, b.id, b.zeile);
    });
  }
  l.zeilen.reserve(zeilen.size() * 2);
  for (int r = 0; r < folge.size(); ++r) {
    // Animals apart by their ID: two animals may share a number (a departed and a present one).
    if (o.nachtiergruppieren && r > 0 && folge[r].tier != folge[r - 1].tier) l.zeilehinzufuegen({});
    l.zeilehinzufuegen(std::move(zeilen[folge[r].zeile].zellen));
  }
}

// Each table's block of the booking list: its fields and header, its rows below.
struct Tabellenblock {
  QStringList felder;
  QVector<bool> betrag;
  QStringList kopf;
  QVector<QStringList> block;
  QVector<qint64> blocktier;
};

std::array<Tabellenblock, kBuchungstabellen> bloeckevorbereiten(Datenbank& db, const Buchungslistenoptionen& o) {
  std::array<Tabellenblock, kBuchungstabellen> bloecke;
  for (int i = 0; i < kBuchungstabellen; ++i) {
    Tabellenblock& b = bloecke[size_t(i)];
    b.felder = vorhandenefelder(db, i, o.felder[i]);
    const QString t = buchungstabellen()[i];
    for (int k = 0; k < 4; ++k)
      if (o.tierfelder[k]) { b.betrag << false; b.kopf << tierfeldnamen()[k].toUpper(); }
    for (const QString& f : b.felder) { b.betrag << istbetrag(db.spalte(t, f)); b.kopf << f.toUpper(); }
  }
  return bloecke;
}

// The yardstick's block of table i: the table read animal by animal through the joined query.
void blockeinzeln(Datenbank& db, int i, const Buchungslistenoptionen& o, const QVector<qint64>& tiere, bool letzte,
                  Tabellenblock& b) {
  QVector<Feldtyp> typen;
  std::optional<Zellentexte> texte;
  auto zeigen = [&](const QVector<Rohzelle>& roh) {
    QStringList z;
    z.reserve(b.betrag.size());
    for (int k = 0; k < b.betrag.size(); ++k) z << texte->text(k, roh[k]);
    return z;
  };
  QVector<Rohzelle> vorige;
  qint64 voriges = 0;
  auto zeile = [&](const QVector<Rohzelle>& roh, qint64 tier) {
    if (!texte) texte.emplace(typen, b.betrag);
    if (!letzte) {
      b.block.append(zeigen(roh));
      b.blocktier.append(tier);
      return;
    }
    if (!vorige.isEmpty() && tier != voriges) {
      b.block.append(zeigen(vorige));
      b.blocktier.append(voriges);
    }
    vorige = roh;
    voriges = tier;
  };
  for (qint64 id : tiere) {
    tabellelesen(db, i, o, id, b.felder, zeile, texte ? nullptr : &typen);
    if (letzte && !vorige.isEmpty()) {
      b.block.append(zeigen(vorige));
      b.blocktier.append(voriges);
      vorige.clear();
    }
  }
}

// The chosen animals of the fast booking list, read once for every table, with their order.
struct Buchungstiere {
  QVector<Buchungstier> tiere;
  QVector<int> rang;
  QHash<qint64, int> index;
};

// One job of the fast booking list on connection d: the table (a part of it) in storage order,
// each distinct value shown once; the last bookings of each animal need the whole table at once
// and go to *letzteergebnis.
Buchungsteil buchungsteilschnell(Datenbank& d, const Auftrag& a, const Tabellenblock& b, const Buchungslistenoptionen& o,
                                 const Buchungstiere& bt, bool letzte, std::vector<Buchungszeile>* letzteergebnis) {
  const int i = a.tabelle;
  const QStringList& felder = b.felder;
  QVector<Feldtyp> typen;
  tabellelesen(d, i, o, -1, felder, {}, &typen);  // the column types only
  Zellentexte texte(typen, b.betrag);
  const int ntierfelder = int(b.betrag.size() - felder.size());
  // The animal's cells are shown once per animal and shared by its rows.
  QHash<int, QStringList> tierzellen;
  // Each distinct stored value of a field is shown once and its text shared by the rows.
  std::vector<Zellpool> pool(size_t(felder.size()));
  auto eigene = [&](const Anweisung& q, int tier) {
    auto it = tierzellen.constFind(tier);
    if (it == tierzellen.cend()) {
      QStringList t;
      const Buchungstier& tr = bt.tiere[tier];  // read by several threads
      for (int k = 0; k < tr.zellen.size(); ++k) t << texte.text(k, tr.zellen[k]);
      it = tierzellen.insert(tier, t);
    }
    QStringList z;
    z.reserve(it->size() + felder.size());
    z << *it;
    for (int k = 0; k < felder.size(); ++k)
      z << pool[size_t(k)].text(q, k, [&](const Anweisung& q2, int spalte) {
        Rohzelle r;
        rohlesen(q2, spalte, r);
        return texte.text(ntierfelder + k, r);
      });
    return z;
  };
  if (letzte) {
    *letzteergebnis = tabellelesenspeicherfolge(d, i, o, felder, bt.index, bt.rang, true, eigene);
    return {};
  }
  return buchungsteillesen(d, i, o, felder, bt.index, false, a.bereich, eigene);
}

// Appends table i's block with its title and header to the list, when it has rows.
void blockausgeben(Liste& l, int i, Tabellenblock& b, const Buchungslistenoptionen& o, bool letzte) {
  QVector<QStringList>& block = b.block;
  const QVector<qint64>& blocktier = b.blocktier;
  if (block.isEmpty()) return;
  l.zeilehinzufuegen({buchungstabellen()[i].toUpper()});
  l.zeilehinzufuegen(b.kopf);
  for (int r = 0; r < block.size(); ++r) {
    const bool neuestier = r > 0 && blocktier[r] != blocktier[r - 1];
    if (letzte) {
      if (r + 1 == block.size() || blocktier[r + 1] != blocktier[r]) zeileanhaengen(l, std::move(block[r]));
      continue;
    }
    if (o.tierleer && neuestier) l.zeilehinzufuegen({});
    zeileanhaengen(l, std::move(block[r]));
  }
  l.zeilehinzufuegen({});
  l.zeilehinzufuegen({});
  if (o.tierleer) l.zeilehinzufuegen({});
  QVector<QStringList>().swap(block);
}

// The fast booking list: thousands of animals, so each table in storage order and the animals once,
// not the join; the jobs of all tables at once where the database allows it, the blocks into the
// list in table order as their tables end.
void buchungslisteschnell(Datenbank& db, const Buchungslistenoptionen& o, bool letzte,
                          std::array<Tabellenblock, kBuchungstabellen>& bloecke,
                          const std::function<void(int)>& schritt, Liste& l) {
  std::array<bool, kBuchungstabellen> mit;
  for (int i = 0; i < kBuchungstabellen; ++i) mit[size_t(i)] = !bloecke[size_t(i)].felder.isEmpty();
  const std::vector<Auftrag> auftraege = buchungen::auftraege(db, mit, !letzte);
  // The animals are read in the same state of the file as the tables' parts.
  Nebenleser leser(db, int(auftraege.size()));
  Buchungstiere bt;
  buchungstierelesen(db, o, bt.tiere);
  bt.rang = tierrangfolge(bt.tiere);
  for (int k = 0; k < bt.tiere.size(); ++k)
    if (bt.tiere[k].id >= 0) bt.index.insert(bt.tiere[k].id, k);

  std::vector<Buchungsteil> ergebnis(auftraege.size());
  std::array<std::vector<Buchungszeile>, kBuchungstabellen> letzteergebnis;
  int naechste = 0;  // the first table not yet in the list
  auto ohnefelderbis = [&](int bis) {
    for (; naechste < bis; ++naechste) schritt(naechste);  // tables without fields: nothing to list
  };
  size_t erster = 0;  // the first job of the table now ending
  leser.lesen(
      [&](Datenbank& d, int k) {
        const Auftrag& a = auftraege[size_t(k)];
        ergebnis[size_t(k)] = buchungsteilschnell(d, a, bloecke[size_t(a.tabelle)], o, bt, letzte,
                                                  &letzteergebnis[size_t(a.tabelle)]);
      },
      [&](int k) {
        if (!letzterderTabelle(auftraege, size_t(k))) return;
        const int i = auftraege[size_t(k)].tabelle;
        ohnefelderbis(i);
        std::vector<Buchungsteil> teile;
        for (; erster <= size_t(k); ++erster) teile.push_back(std::move(ergebnis[erster]));
        std::vector<Buchungszeile> zeilen =
            letzte ? std::move(letzteergebnis[size_t(i)]) : buchungsteileordnen(teile, bt.rang, false);
        Tabellenblock& b = bloecke[size_t(i)];
        b.block.reserve(qsizetype(zeilen.size()));
        b.blocktier.reserve(qsizetype(zeilen.size()));
        for (Buchungszeile& z : zeilen) {
          b.block.append(std::move(z.zellen));
          b.blocktier.append(bt.tiere[z.tier].id);
        }
        schritt(i);
        ++naechste;
        blockausgeben(l, i, b, o, letzte);
      });
  ohnefelderbis(kBuchungstabellen);
}

// Every output is built from the rows of the tables in order; the animal list of the yardstick
// reads each animal apart, the fast form reads each table at once.
Liste bauen(Datenbank& db, Buchungslistenoptionen o, const QVector<qint64>* tiere, const Fortschritt& fortschritt) {
  o = optionenordnen(std::move(o));
  const int ntier = int(std::count(o.tierfelder.begin(), o.tierfelder.end(), true));
  Liste l;
  auto schritt = [&](int i) {
    if (fortschritt) fortschritt(i + 1, kBuchungstabellen);
  };
  if (o.ereignisbericht) {
    const QVector<int> tierquelle = ereigniskopf(l, o);
    if (tiere) {
      ereignisberichteinzeln(db, o, ntier, tierquelle, *tiere, schritt, l);
    } else if (!ereignisberichtbauen(db, o, ntier, tierquelle, schritt, l, true)) {
      ereignisberichtbauen(db, o, ntier, tierquelle, [](int) {}, l, false);
    }
    return spaltenergaenzen(std::move(l));
  }
  std::array<Tabellenblock, kBuchungstabellen> bloecke = bloeckevorbereiten(db, o);
  // Only the last booking of each animal is shown when that is asked: the others are not formatted.
  const bool letzte = o.zeitraum == Buchungslistenoptionen::LetzteJeTier;
  if (!tiere) {
    buchungslisteschnell(db, o, letzte, bloecke, schritt, l);
    return spaltenergaenzen(std::move(l));
  }
  for (int i = 0; i < kBuchungstabellen; ++i) {
    Tabellenblock& b = bloecke[size_t(i)];
    if (!b.felder.isEmpty()) blockeinzeln(db, i, o, *tiere, letzte, b);
    schritt(i);
    blockausgeben(l, i, b, o, letzte);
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
    // prices go to the spreadsheet as amounts in euros
    const int typ = s.typ == Feldtyp::Currency ? Listenspalte::Geld
                    : zahl                     ? Listenspalte::Zahl
                    : s.typ == Feldtyp::Datum  ? Listenspalte::Datum
                                               : Listenspalte::Text;
    l.spaltehinzufuegen(s.name, s.name, zahl ? Listenspalte::Rechts : Listenspalte::Links, typ);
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
