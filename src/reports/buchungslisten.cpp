#include "reports/buchungslisten.h"

#include <QCollator>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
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

// The distinct stored dates ranked in text order, once, so rows sort by a number.
QHash<QString, int> datumsrang(const QVector<Ereigniszeile>& zeilen) {
  QHash<QString, int> rang;
  for (const auto& z : zeilen) rang.insert(z.datum, 0);
  QStringList tage = rang.keys();
  std::sort(tage.begin(), tage.end());
  for (int i = 0; i < tage.size(); ++i) rang[tage[i]] = i;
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

// Amounts repeat (the same cost on thousands of bookings): each distinct value is formatted once.
class Betraege {
 public:
  const QString& text(double d) {
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    auto it = texte_.constFind(bits);
    if (it == texte_.cend()) it = texte_.insert(bits, zahlformat(d, 2));
    return *it;
  }

 private:
  QHash<quint64, QString> texte_;
};

// Looks up stored texts by view, without a copy.
struct Texthash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The shown texts of one column's stored values, each distinct value converted once: dates,
// numbers and pick-list texts repeat thousands of times, and equal cells then share one text.
// A column of mostly unique texts stops growing the pool and converts each cell anew.
class Zellpool {
 public:
  // The text of cell i of the current row; umwandeln(q, i) makes it when the value is new.
  // *index (when asked) names the text within the pool, -1 when it was made afresh.
  template <class F>
  QString text(const Anweisung& q, int i, F&& umwandeln, int* index = nullptr) {
    int k = -1;
    switch (q.speicherart(i)) {
      case Anweisung::Speicherart::Null:
        if (null_ < 0) null_ = neu(umwandeln(q, i));
        k = null_;
        break;
      case Anweisung::Speicherart::Ganzzahl: {
        const qint64 n = q.zahl(i);
        const auto it = ganz_.find(n);
        if (it != ganz_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          ganz_.emplace(n, k);
        }
        break;
      }
      case Anweisung::Speicherart::Dezimal: {
        const double d = q.dezimal(i);
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        const auto it = dezimal_.find(bits);
        if (it != dezimal_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          dezimal_.emplace(bits, k);
        }
        break;
      }
      case Anweisung::Speicherart::Text: {
        const std::string_view v = q.text(i);
        const auto it = texte_.find(v);
        if (it != texte_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          texte_.emplace(std::string(v), k);
        }
        break;
      }
      case Anweisung::Speicherart::Binaer: break;
    }
    if (index) *index = k;
    return k >= 0 ? werte_[size_t(k)] : umwandeln(q, i);
  }

 private:
  bool voll() const { return werte_.size() >= 65536; }
  int neu(QString t) {
    werte_.push_back(std::move(t));
    return int(werte_.size()) - 1;
  }
  std::vector<QString> werte_;
  int null_ = -1;
  std::unordered_map<qint64, int> ganz_;
  std::unordered_map<quint64, int> dezimal_;
  std::unordered_map<std::string, int, Texthash, std::equal_to<>> texte_;
};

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

// The animal of a booking by its Kennung as "Sauen.ID = Kennung" matches two integer columns: a
// whole number, or a decimal equal to one; -1 for none of the animals.
int kennungstier(const Anweisung& q, int k, const QHash<qint64, int>& index) {
  qint64 kennung = 0;
  if (q.istganzzahl(k)) {
    kennung = q.zahl(k);
  } else if (q.istdezimal(k)) {
    const double d = q.dezimal(k);
    if (!(d >= -9.2e18 && d <= 9.2e18) || double(qint64(d)) != d) return -1;
    kennung = qint64(d);
  } else {
    return -1;
  }
  return index.value(kennung, -1);
}

// The rows of event table i of the chosen animals, in storage order, without the join; with
// bereich only the rowids from von up to bis.
Ereignisteil ereignisteilspeicherfolge(Datenbank& db, int i, const Buchungslistenoptionen& o, const Ereignistiere& tiere,
                                       bool bereich, qint64 von, qint64 bis) {
  const QString t = zitiert(buchungstabellen()[i]);
  const QStringList& felder = ereignisfelder()[i];
  const int nfelder = int(felder.size());
  QStringList spalten;
  for (const QString& f : felder) spalten << t + u'.' + zitiert(f);
  spalten << t + QStringLiteral(".Kennung") << t + QStringLiteral(".ID");
  QStringList wo;
  QVariantList p;
  if (o.zeitraum == Buchungslistenoptionen::DatumVonBis) {
    wo << t + QStringLiteral(".Datum >= ?") << t + QStringLiteral(".Datum <= ?");
    p << datumwert(o.datumvon) << datumwert(o.datumbis);
  }
  if (bereich) {
    wo << QStringLiteral("rowid >= ?") << QStringLiteral("rowid < ?");
    p << von << bis;
  }
  Anweisung q(db, QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) + QStringLiteral(" from ") + t +
                      (wo.isEmpty() ? QString() : QStringLiteral(" where ") + wo.join(QStringLiteral(" and "))));
  for (int k = 0; k < p.size(); ++k) q.binden(k + 1, p[k]);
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

// The rowids of booking table i for reading in parts: from erste, spanne of them, in teile parts of
// at least 40,000 rowids each (at most 8).
struct Rowidteile {
  qint64 erste = 0, spanne = 0;
  int teile = 1;
};

Rowidteile rowidteile(Datenbank& db, int i) {
  Rowidteile r;
  if (const auto g = db.rowidgrenzen(buchungstabellen()[i])) {
    r.erste = g->first;
    r.spanne = g->second - r.erste + 1;
    r.teile = int(std::clamp<qint64>(r.spanne / 40000, 1, 8));
  }
  return r;
}

// The event report over many animals. With speicherfolge each table is read in storage order and
// matched to the animals read once, in parts on connections of their own where the database
// allows it (a file, no open transaction). That gives the rows in another order than the join,
// which only matters when two different animal numbers are alike to the collator (their order is
// the order they first come in): then false, and nothing is added to the list. Without
// speicherfolge the joined query of each table, the tables at once where allowed.
bool ereignisberichtbauen(Datenbank& db, const Buchungslistenoptionen& o, int ntier, const QVector<int>& tierquelle,
                          const std::function<void(int)>& schritt, Liste& l, bool speicherfolge) {
  const QString pfad = db.pfad();
  const bool parallel = db.nebenleserdarf() && QThread::idealThreadCount() > 1;
  std::optional<Ereignistiere> tiere;
  if (speicherfolge) tiere = ereignistierelesen(db, o, tierquelle);
  struct Auftrag {
    int tabelle;
    bool bereich;
    qint64 von, bis;
  };
  std::vector<Auftrag> auftraege;
  for (int i = 0; i < kBuchungstabellen; ++i) {
    const Rowidteile r = speicherfolge && parallel ? rowidteile(db, i) : Rowidteile();
    for (int t = 0; t < r.teile; ++t)
      auftraege.push_back({i, r.teile > 1, r.erste + r.spanne * t / r.teile, r.erste + r.spanne * (t + 1) / r.teile});
  }
  auto lesen = [&](Datenbank& d, const Auftrag& a) {
    return speicherfolge ? ereignisteilspeicherfolge(d, a.tabelle, o, *tiere, a.bereich, a.von, a.bis)
                         : ereignisteilverbunden(d, a.tabelle, o, ntier, tierquelle);
  };
  std::vector<Ereignisteil> teile(auftraege.size());
  auto fertig = [&](size_t k) {
    if (k + 1 == auftraege.size() || auftraege[k + 1].tabelle != auftraege[k].tabelle) schritt(auftraege[k].tabelle);
  };
  if (parallel) {
    nebenlesen(
        pfad, int(auftraege.size()),
        [&](Datenbank& leser, int k) { teile[size_t(k)] = lesen(leser, auftraege[size_t(k)]); },
        [&](int k) { fertig(size_t(k)); });
  } else {
    for (size_t k = 0; k < auftraege.size(); ++k) {
      teile[k] = lesen(db, auftraege[k]);
      fertig(k);
    }
  }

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
  QHash<QString, int> nummerrang;
  {
    QStringList nummern;
    for (const QString& n : tiernummer)
      if (!nummerrang.contains(n)) {
        nummerrang.insert(n, 0);
        nummern << n;
      }
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    std::stable_sort(nummern.begin(), nummern.end(),
                     [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    if (speicherfolge)
      for (int k = 1; k < nummern.size(); ++k)
        if (c.compare(nummern[k - 1], nummern[k]) == 0) return false;
    for (int k = 0; k < nummern.size(); ++k) nummerrang[nummern[k]] = k;
  }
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
    QHash<QString, int> rang;
    for (const Ereignisteil& e : teile)
      for (const QString& d : e.tage) rang.insert(d, 0);
    QStringList tage = rang.keys();
    std::sort(tage.begin(), tage.end());
    for (int k = 0; k < tage.size(); ++k) rang[tage[k]] = k;
    ntage = int(tage.size());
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

// One stored cell copied out of the statement, so that a row can be shown after the next is read.
struct Rohzelle {
  enum { Null, Ganz, Dezimal, Text } art = Null;
  qint64 ganz = 0;
  double dezimal = 0;
  QByteArray text;
};

// The cells of a booking-list row as sqltext (or, for amounts, betragtext) shows Abfrage::wert.
class Zellentexte {
 public:
  Zellentexte(QVector<Feldtyp> typen, QVector<bool> betrag) : typen_(std::move(typen)), betrag_(std::move(betrag)) {}
  QString text(int k, const Rohzelle& z) {
    switch (z.art) {
      case Rohzelle::Null: return betrag_[k] ? QStringLiteral("0,00") : QString();
      case Rohzelle::Ganz: return betrag_[k] ? betraege_.text(double(z.ganz)) : QString::number(z.ganz);
      case Rohzelle::Dezimal: return betrag_[k] ? betraege_.text(z.dezimal) : sqltext(QVariant(z.dezimal));
      case Rohzelle::Text: break;
    }
    const QString s = QString::fromUtf8(z.text);
    QVariant v;
    if (typen_[k] == Feldtyp::Datum) {
      if (!s.isEmpty()) v = datumausiso(s);
    } else if (!betrag_[k]) {
      // sqltext of a text: without the outer blanks, apostrophes as backquotes
      QString t = leerzeichenweg(s);
      t.replace(u'\'', u'`');
      return t;
    } else {
      v = s;
    }
    return betrag_[k] ? betragtext(v) : sqltext(v);
  }

 private:
  QVector<Feldtyp> typen_;
  QVector<bool> betrag_;
  Betraege betraege_;
};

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

// The order of stored values as the engine sorts them: Null, numbers, then text byte by byte.
int wertvergleich(const Rohzelle& a, const Rohzelle& b) {
  auto klasse = [](const Rohzelle& z) { return z.art == Rohzelle::Null ? 0 : z.art == Rohzelle::Text ? 2 : 1; };
  const int ka = klasse(a), kb = klasse(b);
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka == 0) return 0;
  if (ka == 2) return a.text.compare(b.text);
  if (a.art == Rohzelle::Ganz && b.art == Rohzelle::Ganz) return a.ganz < b.ganz ? -1 : a.ganz > b.ganz ? 1 : 0;
  const long double x = a.art == Rohzelle::Ganz ? (long double)a.ganz : (long double)a.dezimal;
  const long double y = b.art == Rohzelle::Ganz ? (long double)b.ganz : (long double)b.dezimal;
  return x < y ? -1 : x > y ? 1 : 0;
}

void rohlesen(const Anweisung& q, int k, Rohzelle& z) {
  const Anweisung::Speicherart art = q.speicherart(k);
  if (art == Anweisung::Speicherart::Null) {
    z.art = Rohzelle::Null;
  } else if (art == Anweisung::Speicherart::Ganzzahl) {
    z.art = Rohzelle::Ganz;
    z.ganz = q.zahl(k);
  } else if (art == Anweisung::Speicherart::Dezimal) {
    z.art = Rohzelle::Dezimal;
    z.dezimal = q.dezimal(k);
  } else {
    z.art = Rohzelle::Text;
    const std::string_view v = q.text(k);
    z.text.resize(qsizetype(v.size()));  // the cell's buffer is reused row after row
    if (!v.empty()) std::memcpy(z.text.data(), v.data(), v.size());
  }
}

// One booking of the storage-order reading: its animal, its cells, what it is sorted by.
struct Buchungszeile {
  int tier;  // index into the animals read
  qint64 id;
  int tag;   // index into the table's distinct dates
  QStringList zellen;  // the shown row: the animal's cells, then the booking's own
};

struct Buchungstier {
  qint64 id;
  QByteArray nummer;  // folded as the animal number's collation folds it (ASCII letters only)
  bool nummerleer;
  QVector<Rohzelle> zellen;
};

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

// The query of a table's bookings in storage order: the fields (mitfeldern), Datum, Kennung, ID;
// with bereich only the rowids from von up to bis.
std::unique_ptr<Anweisung> buchungsabfrage(Datenbank& db, int i, const Buchungslistenoptionen& o,
                                           const QStringList& felder, bool mitfeldern, bool bereich = false,
                                           qint64 von = 0, qint64 bis = 0) {
  const QString t = zitiert(buchungstabellen()[i]);
  QStringList spalten;
  if (mitfeldern)
    for (const QString& f : felder) spalten << t + u'.' + zitiert(f);
  spalten << t + QStringLiteral(".Datum") << t + QStringLiteral(".Kennung") << t + QStringLiteral(".ID");
  QStringList wo;
  QVariantList p;
  if (o.zeitraum == Buchungslistenoptionen::DatumVonBis) {
    wo << t + QStringLiteral(".Datum >= ?") << t + QStringLiteral(".Datum <= ?");
    p << datumwert(o.datumvon) << datumwert(o.datumbis);
  }
  if (bereich) {
    wo << QStringLiteral("rowid >= ?") << QStringLiteral("rowid < ?");
    p << von << bis;
  }
  auto q = std::make_unique<Anweisung>(db, QStringLiteral("select ") + spalten.join(QStringLiteral(", ")) +
                                               QStringLiteral(" from ") + t +
                                               (wo.isEmpty() ? QString() : QStringLiteral(" where ") +
                                                                                wo.join(QStringLiteral(" and "))));
  for (int k = 0; k < p.size(); ++k) q->binden(k + 1, p[k]);
  return q;
}

// Part of a table's bookings of the chosen animals in storage order, each row with its stored date.
struct Buchungsteil {
  std::vector<Buchungszeile> zeilen;
  std::vector<Rohzelle> tage;  // each distinct text once; any other value kept apart
};

// Reads a table's bookings (or the rowids from von up to bis) without the join: Kennung matched to
// the animals read once. Without nurletzte each row is shown at once by zeigen, which makes the
// shown row of animal tier (an index into the animals) from the booking's fields in the
// statement's first columns.
Buchungsteil buchungsteillesen(Datenbank& db, int i, const Buchungslistenoptionen& o, const QStringList& felder,
                               const QHash<qint64, int>& tierindex, bool nurletzte, bool bereich, qint64 von,
                               qint64 bis, const std::function<QStringList(const Anweisung&, int tier)>& zeigen) {
  Buchungsteil b;
  std::unordered_map<std::string, int, Texthash, std::equal_to<>> texttag;
  const auto q = buchungsabfrage(db, i, o, felder, !nurletzte, bereich, von, bis);
  const int ab = nurletzte ? 0 : int(felder.size());
  while (q->schritt()) {
    const int tier = kennungstier(*q, ab + 1, tierindex);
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
        texttag.emplace(std::string(d), z.tag);
      }
    } else {
      z.tag = int(b.tage.size());
      b.tage.emplace_back();
      rohlesen(*q, ab, b.tage.back());
    }
    if (!nurletzte) z.zellen = zeigen(*q, tier);
    b.zeilen.push_back(std::move(z));
  }
  return b;
}

// The parts of a table, in storage order, sorted as "order by Sauen.Nummer, Sauen.ID,
// <table>.Datum, <table>.ID"; with nurletzte only each animal's last booking.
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
    const int versatz = int(tage.size());
    for (Buchungszeile& z : t.zeilen) {
      z.tag += versatz;
      zeilen.push_back(std::move(z));
    }
    for (Rohzelle& d : t.tage) tage.push_back(std::move(d));
    t = Buchungsteil();
  }
  // The distinct dates ranked once in the engine's order, so each row sorts by numbers.
  std::vector<int> tagrang(tage.size());
  {
    std::vector<int> folge(tage.size());
    std::iota(folge.begin(), folge.end(), 0);
    std::sort(folge.begin(), folge.end(), [&](int a, int b) { return wertvergleich(tage[size_t(a)], tage[size_t(b)]) < 0; });
    for (size_t k = 0, stufe = 0; k < folge.size(); ++k) {
      if (k > 0 && wertvergleich(tage[size_t(folge[k - 1])], tage[size_t(folge[k])]) != 0) ++stufe;
      tagrang[size_t(folge[k])] = int(stufe);
    }
  }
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
  for (size_t r = 0; r < folge.size(); ++r) {
    // the last booking of each animal ends its run in the order
    if (nurletzte && r + 1 < folge.size() && zeilen[size_t(folge[r + 1])].tier == zeilen[size_t(folge[r])].tier)
      continue;
    sortiert.push_back(std::move(zeilen[size_t(folge[r])]));
  }
  return sortiert;
}

// A table's bookings of the chosen animals as the joined query with its "order by" gives them, read
// without the join: the animals once, the table in storage order, sorted here. The where-conditions
// stay the engine's own; only the matching of Kennung to the animal's ID and the order are done here.
// With nurletzte only each animal's last booking is kept, and only those are formatted (a second pass).
std::vector<Buchungszeile> tabellelesenspeicherfolge(
    Datenbank& db, int i, const Buchungslistenoptionen& o, const QStringList& felder, const QHash<qint64, int>& tierindex,
    const QVector<int>& tierrang, bool nurletzte, const std::function<QStringList(const Anweisung&, int tier)>& zeigen) {
  std::vector<Buchungsteil> teile;
  teile.push_back(buchungsteillesen(db, i, o, felder, tierindex, nurletzte, false, 0, 0, zeigen));
  std::vector<Buchungszeile> sortiert = buchungsteileordnen(teile, tierrang, nurletzte);
  if (nurletzte) {
    const int n = int(felder.size());
    QHash<qint64, int> gewaehlt;  // booking ID -> row
    for (int r = 0; r < int(sortiert.size()); ++r) gewaehlt.insert(sortiert[size_t(r)].id, r);
    const auto q = buchungsabfrage(db, i, o, felder, true);
    while (q->schritt()) {
      const auto it = gewaehlt.constFind(q->zahl(n + 2));
      if (it == gewaehlt.cend() || kennungstier(*q, n + 1, tierindex) != sortiert[size_t(*it)].tier) continue;
      sortiert[size_t(*it)].zellen = zeigen(*q, sortiert[size_t(*it)].tier);
    }
  }
  return sortiert;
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
    if (!tiere) {
      if (!ereignisberichtbauen(db, o, ntier, tierquelle, schritt, l, true))
        ereignisberichtbauen(db, o, ntier, tierquelle, [](int) {}, l, false);
      return spaltenergaenzen(std::move(l));
    }
    QVector<Ereigniszeile> zeilen;
    Betraege betraege;
    QHash<qint64, QStringList> tierzellen;
    for (int i = 0; i < kBuchungstabellen; ++i) {
      const QStringList felder = ereignisfelder()[i];
      const QString t = buchungstabellen()[i];
      // Hundreds of thousands of rows: read through the prepared statement, no value wrapper per cell.
      auto lesen = [&](qint64 nurtier) {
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
    // The rows are sorted as small keys (the dates ranked once) and moved into the list once.
    const QHash<QString, int> tag = datumsrang(zeilen);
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
    return spaltenergaenzen(std::move(l));
  }

  // Each table's block: its fields and header on this connection, its rows below.
  struct Tabellenblock {
    QStringList felder;
    QVector<bool> betrag;
    QStringList kopf;
    QVector<QStringList> block;
    QVector<qint64> blocktier;
  };
  std::array<Tabellenblock, kBuchungstabellen> bloecke;
  for (int i = 0; i < kBuchungstabellen; ++i) {
    Tabellenblock& b = bloecke[size_t(i)];
    b.felder = vorhandenefelder(db, i, o.felder[i]);
    const QString t = buchungstabellen()[i];
    for (int k = 0; k < 4; ++k)
      if (o.tierfelder[k]) { b.betrag << false; b.kopf << tierfeldnamen()[k].toUpper(); }
    for (const QString& f : b.felder) { b.betrag << istbetrag(db.spalte(t, f)); b.kopf << f.toUpper(); }
  }
  // Only the last booking of each animal is shown when that is asked: the others are not formatted.
  const bool letzte = o.zeitraum == Buchungslistenoptionen::LetzteJeTier;
  QVector<Buchungstier> buchungstiere;  // the chosen animals, read once for every table
  QVector<int> buchungstierrang;        // and their order

  // The yardstick: the table read animal by animal through the joined query.
  auto einzeln = [&](int i, Tabellenblock& b) {
    const QStringList& felder = b.felder;
    const QVector<bool>& betrag = b.betrag;
    QVector<QStringList>& block = b.block;
    QVector<qint64>& blocktier = b.blocktier;
    QVector<Feldtyp> typen;
    std::optional<Zellentexte> texte;
    auto zeigen = [&](const QVector<Rohzelle>& roh) {
      QStringList z;
      z.reserve(betrag.size());
      for (int k = 0; k < betrag.size(); ++k) z << texte->text(k, roh[k]);
      return z;
    };
    QVector<Rohzelle> vorige;
    qint64 voriges = 0;
    auto zeile = [&](const QVector<Rohzelle>& roh, qint64 tier) {
      if (!texte) texte.emplace(typen, betrag);
      if (!letzte) {
        block.append(zeigen(roh));
        blocktier.append(tier);
        return;
      }
      if (!vorige.isEmpty() && tier != voriges) {
        block.append(zeigen(vorige));
        blocktier.append(voriges);
      }
      vorige = roh;
      voriges = tier;
    };
    for (qint64 id : *tiere) {
      tabellelesen(db, i, o, id, felder, zeile, texte ? nullptr : &typen);
      if (letzte && !vorige.isEmpty()) {
        block.append(zeigen(vorige));
        blocktier.append(voriges);
        vorige.clear();
      }
    }
  };
  // Thousands of animals: the table in storage order and the animals once, not the join.
  QHash<qint64, int> tierindex;
  if (!tiere) {
    buchungstierelesen(db, o, buchungstiere);
    buchungstierrang = tierrangfolge(buchungstiere);
    for (int k = 0; k < buchungstiere.size(); ++k)
      if (buchungstiere[k].id >= 0) tierindex.insert(buchungstiere[k].id, k);
  }
  // The tables at once, a big one in parts, each on a connection of its own, where the database
  // allows it (a file, no open transaction); the blocks go into the list in table order. The last
  // booking of each animal needs its whole table in one part.
  const QString pfad = db.pfad();
  const bool parallel = !tiere && db.nebenleserdarf() && QThread::idealThreadCount() > 1;
  struct Auftrag {
    int tabelle;
    bool bereich;
    qint64 von, bis;
  };
  std::vector<Auftrag> auftraege;
  if (!tiere)
    for (int i = 0; i < kBuchungstabellen; ++i) {
      if (bloecke[size_t(i)].felder.isEmpty()) continue;
      const Rowidteile r = parallel && !letzte ? rowidteile(db, i) : Rowidteile();
      for (int t = 0; t < r.teile; ++t)
        auftraege.push_back({i, r.teile > 1, r.erste + r.spanne * t / r.teile, r.erste + r.spanne * (t + 1) / r.teile});
    }
  std::vector<Buchungsteil> teilergebnis(auftraege.size());
  std::array<std::vector<Buchungszeile>, kBuchungstabellen> letzteergebnis;
  auto schnell = [&](Datenbank& d, const Auftrag& a, Buchungsteil& ergebnis) {
    const int i = a.tabelle;
    const Tabellenblock& b = bloecke[size_t(i)];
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
        const Buchungstier& bt = std::as_const(buchungstiere)[tier];  // read by several threads
        for (int k = 0; k < bt.zellen.size(); ++k) t << texte.text(k, bt.zellen[k]);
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
    if (letzte)
      letzteergebnis[size_t(i)] = tabellelesenspeicherfolge(d, i, o, felder, tierindex, buchungstierrang, true, eigene);
    else
      ergebnis = buchungsteillesen(d, i, o, felder, tierindex, false, a.bereich, a.von, a.bis, eigene);
  };
  std::vector<std::future<void>> arbeit;
  if (parallel)
    for (size_t k = 0; k < auftraege.size(); ++k)
      arbeit.push_back(std::async(std::launch::async, [&, k] {
        Datenbank leser;
        leser.oeffnen(pfad);
        schnell(leser, auftraege[k], teilergebnis[k]);
      }));
  std::exception_ptr fehler;
  size_t naechster = 0;  // the first task not waited for
  for (int i = 0; i < kBuchungstabellen; ++i) {
    Tabellenblock& b = bloecke[size_t(i)];
    if (b.felder.isEmpty()) {
      schritt(i);
      continue;
    }
    if (tiere) {
      einzeln(i, b);
    } else {
      std::vector<Buchungsteil> teile;
      for (; naechster < auftraege.size() && auftraege[naechster].tabelle == i; ++naechster) {
        try {
          if (parallel)
            arbeit[naechster].get();
          else
            schnell(db, auftraege[naechster], teilergebnis[naechster]);
        } catch (...) {
          if (!parallel) throw;
          if (!fehler) fehler = std::current_exception();
        }
        teile.push_back(std::move(teilergebnis[naechster]));
      }
      if (fehler) continue;  // only waiting for the other tables now
      std::vector<Buchungszeile> zeilen =
          letzte ? std::move(letzteergebnis[size_t(i)]) : buchungsteileordnen(teile, buchungstierrang, false);
      b.block.reserve(qsizetype(zeilen.size()));
      b.blocktier.reserve(qsizetype(zeilen.size()));
      for (Buchungszeile& z : zeilen) {
        b.block.append(std::move(z.zellen));
        b.blocktier.append(buchungstiere[z.tier].id);
      }
    }
    schritt(i);
    if (fehler) continue;
    QVector<QStringList>& block = b.block;
    const QVector<qint64>& blocktier = b.blocktier;
    if (block.isEmpty()) continue;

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
  if (fehler) std::rethrow_exception(fehler);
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
