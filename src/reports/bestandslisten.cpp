#include "reports/bestandslisten.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/prozeduren.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/nebenlesen.h"

namespace ebrix {

namespace {

// Open ends of the presence test for an empty arrival or departure date.
const QDate kFruehestesZugangsdatum(1901, 1, 1);
const QDate kSpaetestesAbgangsdatum(2099, 12, 12);

// An empty text counts as no date: the conditions compare nullif(field, '').
QString n(const char* feld) { return QStringLiteral("nullif(%1, '')").arg(QString::fromUtf8(feld)); }

QString kategoriebedingung(int k) {
  auto folgt = [](const char* a, const char* b) {
    return QStringLiteral("(%1 IS NOT NULL and %2 IS NULL) or (%1 > %2)").arg(n(a), n(b));
  };
  switch (k) {
    case 1: return QStringLiteral("Art = 'Sau'");
    case 2: return QStringLiteral("Art = 'Eber'");
    case 3: return QStringLiteral("Art = 'Mast'");
    case 4: return QStringLiteral("Mechanische_Amme = 'J'");
    case 5: case 13: return folgt("L_Belegung", "L_Ferkelung");
    case 6: case 10: return folgt("L_Trächtigkeit", "L_Ferkelung");
    case 7: case 11: return folgt("L_Ferkelung", "L_Absetzung");
    case 8: return n("L_Ferkelung") + QStringLiteral(" IS NOT NULL");
    case 9: return folgt("L_Belegung", "L_Trächtigkeit");
    case 12: return folgt("L_Absetzung", "L_Belegung");
    case 14: return folgt("L_Ferkelung", "L_Belegung");
    default: return {};
  }
}

QString sortiertext(int s) {
  static const char* const t[5] = {"Nummer", "Art, Nummer", "Stallnr, Nummer", "Ohrmarke, Nummer",
                                   "Geburtsdatum, Nummer"};
  return QLatin1String(t[std::clamp(s, 0, 4)]) + QStringLiteral(", ID");
}

// The chosen fields in the table's order (unknown names dropped; none: every field), each with
// its position in the full list of fields for its column key.
struct Feldwahl {
  QVector<Spalte> felder;
  QVector<int> position;
};

Feldwahl feldwahl(Datenbank& db, const QStringList& gewaehlt) {
  Feldwahl w;
  const QVector<Spalte>& alle = db.spalten(QStringLiteral("Sauen"));
  for (int i = 0; i < alle.size(); ++i)
    if (gewaehlt.isEmpty() || gewaehlt.contains(alle[i].name)) {
      w.felder << alle[i];
      w.position << i;
    }
  if (w.felder.isEmpty())
    for (int i = 0; i < alle.size(); ++i) {
      w.felder << alle[i];
      w.position << i;
    }
  return w;
}

bool istbetrag(Feldtyp t) { return t == Feldtyp::Single || t == Feldtyp::Currency; }

void listenspalten(Liste& l, const Feldwahl& w, bool alter, const QString& altertitel) {
  for (int k = 0; k < w.felder.size(); ++k) {
    const Spalte& s = w.felder[k];
    const int ausrichtung = istbetrag(s.typ) ? Listenspalte::Rechts
                            : s.typ == Feldtyp::Short ? Listenspalte::Zentriert
                                                      : Listenspalte::Links;
    const int typ = (istbetrag(s.typ) || s.typ == Feldtyp::Short || s.typ == Feldtyp::Long ||
                     s.typ == Feldtyp::Integer || s.typ == Feldtyp::Counter)
                        ? Listenspalte::Zahl
                        : (s.typ == Feldtyp::Datum ? Listenspalte::Datum : Listenspalte::Text);
    l.spaltehinzufuegen(QString::number(w.position[k]) + u'x', s.name, ausrichtung, typ);
  }
  if (alter) l.spaltehinzufuegen(QStringLiteral("alter"), altertitel);
}

// Amounts repeat over thousands of animals (prices, weights): each distinct one is formatted once.
using Betragstexte = QHash<quint64, QString>;

QStringList tierzeile(const Abfrage& q, const Feldwahl& w, Betragstexte& betraege) {
  QStringList z;
  z.reserve(w.felder.size() + 1);
  for (int k = 0; k < w.felder.size(); ++k) {
    const QVariant v = q.wert(k);
    if (istbetrag(w.felder[k].typ)) {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (v.isNull() || !ok) {
        z << QStringLiteral("0,00");
        continue;
      }
      quint64 bits;
      std::memcpy(&bits, &d, sizeof bits);
      auto it = betraege.constFind(bits);
      if (it == betraege.cend()) it = betraege.insert(bits, zahlformat(d, 2));
      z << *it;
    } else {
      z << sqltext(v);
    }
  }
  return z;
}

qint64 tage(const QDate& von, const QDate& bis) { return std::max<qint64>(0, von.daysTo(bis)); }

// The fields a stock group is judged by, after the chosen ones.
const QStringList kGruppenfelder{"Geburtsdatum", "Art", "Zugangsdatum", "Abgangsdatum", "Anz_Ferkelungen",
                                 "L_Belegung"};

struct Tierdaten {
  QDate geburt, zugang, abgang;
  QString art;
  qint64 ferkelungen = 0;
  bool belegt = false;
};

Tierdaten tierdaten(const Abfrage& q, int ab) {
  Tierdaten t;
  t.geburt = datumlesen(q.text(ab));
  t.art = q.text(ab + 1);
  t.zugang = datumlesen(q.text(ab + 2));
  t.abgang = datumlesen(q.text(ab + 3));
  t.ferkelungen = q.wert(ab + 4).toLongLong();
  t.belegt = !q.text(ab + 5).trimmed().isEmpty();
  return t;
}

QDate plus(const QDate& d, qint64 anzahl, const QString& zeit) {
  if (zeit == QLatin1String("Wochen")) return d.addDays(anzahl * 7);
  if (zeit == QLatin1String("Monate")) return d.addMonths(int(anzahl));
  if (zeit == QLatin1String("Jahre")) return d.addYears(int(anzahl));
  return d.addDays(anzahl);
}

// Every rule of a stock group but the age window.
bool gezaehltohnealter(const Bestandsgruppe& g, const Tierdaten& t, const QDate& bezug, bool nurimbetrieb) {
  if (g.tierart != QLatin1String("Alle") && !dateigleich(g.tierart, t.art)) return false;
  const bool sau = dateigleich(t.art, QStringLiteral("Sau"));
  const bool eber = dateigleich(t.art, QStringLiteral("Eber"));
  if (!(g.geschlecht == QLatin1String("E") || (g.geschlecht == QLatin1String("W") && sau) ||
        (g.geschlecht == QLatin1String("M") && eber)))
    return false;
  if (nurimbetrieb) {
    const QDate zu = t.zugang.isValid() ? t.zugang : kFruehestesZugangsdatum;
    const QDate ab = t.abgang.isValid() ? t.abgang : kSpaetestesAbgangsdatum;
    if (zu > bezug || ab < bezug) return false;
  }
  if (g.mindestferkelung > t.ferkelungen) return false;
  if (g.belegt == QLatin1String("N")) return true;
  return g.belegt == QLatin1String("J") && t.belegt;
}

// The age window of a group at the reference day (a group without both ends counts no animal).
bool altersfensterpasst(const Bestandsgruppe& g, const QDate& geburt, const QDate& bezug) {
  if (g.von.isNull() || g.bis.isNull()) return false;
  return !(plus(geburt, g.von.toLongLong(), g.zeit) > bezug) && !(plus(geburt, g.bis.toLongLong(), g.zeit) < bezug);
}

bool gezaehlt(const Bestandsgruppe& g, const Tierdaten& t, const QDate& bezug, bool nurimbetrieb) {
  if (!t.geburt.isValid()) return false;
  return altersfensterpasst(g, t.geburt, bezug) && gezaehltohnealter(g, t, bezug, nurimbetrieb);
}

QString altergruppe(const Tierdaten& t, const QDate& bezug, const QString& zeit) {
  const double d = double(tage(t.geburt, bezug));
  double wert = d;
  if (zeit == QLatin1String("Wochen")) wert = d / 7.0;
  else if (zeit == QLatin1String("Monate")) wert = d / (365.0 / 12.0);
  else if (zeit == QLatin1String("Jahre")) wert = d / 365.0;
  return zahlformat(wert, 1) + u' ' + zeit;
}

QString gruppenbereich(const Bestandsgruppe& g) {
  return QStringLiteral("Von ") + sqltext(g.von) + QStringLiteral(" bis ") + sqltext(g.bis) + u' ' + g.zeit;
}

QString gesamtwert(qint64 anzahl, const QVariant& wert) {
  return zahlformat(double(anzahl) * double(zahlwert(sqltext(wert))), 2);
}

// The category's query: its condition and, with nurimbetrieb, the presence at the reference date;
// dazu is a further condition whose parameters come after p's.
QString kategoriesql(const QString& spalten, int k, const Bestandslistenoptionen& o, bool sortiert, QVariantList& p,
                     const QString& dazu = {}) {
  QString sql = QStringLiteral("select ") + spalten + QStringLiteral(" from Sauen");
  const QString b = kategoriebedingung(k);
  QStringList wo;
  if (!b.isEmpty()) wo << u'(' + b + u')';
  if (o.nurimbetrieb) {
    wo << QStringLiteral("(%1 IS NULL or Abgangsdatum >= ?)").arg(n("Abgangsdatum"));
    p << datumwert(o.bezugsdatum);
  }
  if (!dazu.isEmpty()) wo << u'(' + dazu + u')';
  if (!wo.isEmpty()) sql += QStringLiteral(" where ") + wo.join(QStringLiteral(" and "));
  if (sortiert) sql += QStringLiteral(" order by ") + sortiertext(o.sortierung);
  return sql;
}

Abfrage kategorieabfrage(Datenbank& db, const QString& spalten, int k, const Bestandslistenoptionen& o,
                         bool sortiert) {
  QVariantList p;
  const QString sql = kategoriesql(spalten, k, o, sortiert, p);
  return db.abfrage(sql, p);
}

QString spaltenliste(const Feldwahl& w, const QStringList& dazu) {
  QStringList s;
  for (const Spalte& f : w.felder) s << zitiert(f.name);
  for (const QString& f : dazu) s << zitiert(f);
  return s.join(QStringLiteral(", "));
}


using Zelle = Anweisung::Zelle;
using Speicherart = Anweisung::Speicherart;

// A stored value as Abfrage::wert hands it out, for the rare cell that is not plain text.
QVariant abfragewert(const Zelle& z, bool datum) {
  switch (z.art) {
    case Speicherart::Null: return {};
    case Speicherart::Ganzzahl: return QVariant(qlonglong(z.zahl));
    case Speicherart::Dezimal: return QVariant(z.dezimal);
    default: break;
  }
  const QString s = QString::fromUtf8(z.text.data(), qsizetype(z.text.size()));
  if (datum) return s.isEmpty() ? QVariant() : QVariant(datumausiso(s));
  return s;
}
QVariant abfragewert(const Anweisung& a, int i, bool datum) { return abfragewert(a.zelle(i), datum); }

// A key of the list's order as the engine compares it: Null, then numbers, then text (folded
// A-Z to a-z where the column's collation is NOCASE, then byte by byte), then binary data.
struct Sortwert {
  int klasse = 0;
  qint64 ganz = 0;
  long double zahl = 0;  // exact for every whole number and every double
  bool istganz = false;
  std::string bytes;

  // The storage class, the first sixteen bytes and the length (17 for any longer): when two of
  // these differ, the values compare the same way. A text or Null is told by it alone ("genau");
  // numbers and longer texts that agree in it need the full values.
  struct Kurz {
    int klasse = 0;
    int laenge = 0;
    quint64 hoch = 0, tief = 0;
    int vergleich(const Kurz& b) const {
      if (klasse != b.klasse) return klasse < b.klasse ? -1 : 1;
      if (hoch != b.hoch) return hoch < b.hoch ? -1 : 1;
      if (tief != b.tief) return tief < b.tief ? -1 : 1;
      return laenge < b.laenge ? -1 : laenge > b.laenge ? 1 : 0;
    }
    bool genau() const { return klasse == 0 || (klasse >= 2 && laenge <= 16); }
  };
  Kurz kurz() const {
    Kurz k;
    k.klasse = klasse;
    if (klasse >= 2) {
      k.laenge = int(std::min<size_t>(bytes.size(), 17));
      for (size_t i = 0; i < 16 && i < bytes.size(); ++i)
        (i < 8 ? k.hoch : k.tief) |= quint64(quint8(bytes[i])) << (8 * (7 - i % 8));
    }
    return k;
  }
};

Sortwert sortwert(const Zelle& z, bool faltet) {
  Sortwert w;
  switch (z.art) {
    case Speicherart::Null: return w;
    case Speicherart::Ganzzahl:
      w.klasse = 1;
      w.istganz = true;
      w.ganz = z.zahl;
      w.zahl = (long double)w.ganz;
      return w;
    case Speicherart::Dezimal:
      w.klasse = 1;
      w.zahl = (long double)z.dezimal;
      return w;
    case Speicherart::Text:
      w.klasse = 2;
      break;
    case Speicherart::Binaer:
      w.klasse = 3;
      faltet = false;  // a collation never applies to binary data
      break;
  }
  w.bytes.assign(z.text.data(), z.text.size());
  if (faltet)
    for (char& c : w.bytes)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return w;
}

int vergleich(const Sortwert& a, const Sortwert& b) {
  if (a.klasse != b.klasse) return a.klasse < b.klasse ? -1 : 1;
  if (a.klasse == 0) return 0;
  if (a.klasse == 1) {
    if (a.istganz && b.istganz) return a.ganz < b.ganz ? -1 : a.ganz > b.ganz ? 1 : 0;
    return a.zahl < b.zahl ? -1 : a.zahl > b.zahl ? 1 : 0;
  }
  const size_t n = std::min(a.bytes.size(), b.bytes.size());
  if (const int c = n ? std::memcmp(a.bytes.data(), b.bytes.data(), n) : 0; c != 0) return c;
  return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size() ? 1 : 0;
}

// One cell as the plain form shows it, from the statement without a QVariant where the stored
// value is plain; everything else goes the plain form's way.
QString zellentext(const Zelle& z, Feldtyp typ, Betragstexte& betraege) {
  if (istbetrag(typ)) {
    double d = 0;
    if (z.art == Speicherart::Null) return QStringLiteral("0,00");
    if (z.art == Speicherart::Ganzzahl) {
      d = double(z.zahl);
    } else if (z.art == Speicherart::Dezimal) {
      d = z.dezimal;
    } else {
      bool ok = false;
      d = abfragewert(z, false).toDouble(&ok);
      if (!ok) return QStringLiteral("0,00");
    }
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    auto it = betraege.constFind(bits);
    if (it == betraege.cend()) it = betraege.insert(bits, zahlformat(d, 2));
    return *it;
  }
  switch (z.art) {
    case Speicherart::Null: return {};
    case Speicherart::Ganzzahl: return QString::number(z.zahl);
    case Speicherart::Text:
      if (typ != Feldtyp::Datum) {
        QString t = QString::fromUtf8(z.text.data(), qsizetype(z.text.size()));
        if (!t.isEmpty() && (t.front() == u' ' || t.back() == u' ')) t = leerzeichenweg(t);
        t.replace(u'\'', u'`');
        return t;
      }
      [[fallthrough]];
    default: return sqltext(abfragewert(z, typ == Feldtyp::Datum));
  }
}

// Texts repeat down a column (kinds, pens, dates, counts): each distinct stored value of a column
// is turned into its cell once and the rows share it. A column of nearly unique values (numbers,
// keys) stops remembering once it holds kMerkgrenze of them and more than half its cells were new.
struct Textschluessel {
  using is_transparent = void;
  size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
};
template <class Wandler>
struct Spaltenzellen {
  static constexpr int kMerkgrenze = 4096;
  Spaltenzellen(Wandler w) : wandeln(std::move(w)) {}  // NOLINT: built from its converter in braces
  Wandler wandeln;  // stored value -> the cell
  bool merken = true;
  qint64 gelesen = 0;  // cells asked for while remembering
  std::unordered_map<std::string, QString, Textschluessel, std::equal_to<>> texte;
  QHash<qint64, QString> zahlen;
  const std::pair<const std::string, QString>* letzter = nullptr;  // the text of the row before

  QString operator()(const Zelle& z) {
    if (!merken) return wandeln(z);
    ++gelesen;
    if (z.art == Speicherart::Text) {
      const std::string_view t = z.text;
      if (letzter && letzter->first == t) return letzter->second;
      if (auto it = texte.find(t); it != texte.end()) {
        letzter = &*it;
        return it->second;
      }
      QString c = wandeln(z);
      if (platz()) letzter = &*texte.emplace(std::string(t), c).first;
      return c;
    }
    if (z.art == Speicherart::Ganzzahl) {
      if (auto it = zahlen.constFind(z.zahl); it != zahlen.cend()) return *it;
      QString c = wandeln(z);
      if (platz()) zahlen.insert(z.zahl, c);
      return c;
    }
    return wandeln(z);
  }
  bool platz() {
    const qint64 gemerkt = qint64(texte.size()) + zahlen.size();
    if (gemerkt < kMerkgrenze || 2 * gemerkt < gelesen) return true;
    merken = false;
    letzter = nullptr;
    texte = {};
    zahlen = {};
    return false;
  }
};

}  // namespace

Kategorieteilung kategorieteilung;

const QStringList& bestandskategorien() {
  static const QStringList k{
      "Alle Tiere",
      "Alle Sauen",
      "Alle Eber",
      "Alle Masttiere",
      "Alle mechanischen Ammen",
      "Alle Sauen, die belegt sind",
      "Alle Sauen, die trächtig sind",
      "Alle Sauen, die säugend sind",
      "Alle Sauen mit mindestens einer Ferkelung",
      "Alle Sauen, die belegt sind und die Trächtigkeitsfeststellung noch aussteht",
      "Alle Sauen, die trächtig sind und die Ferkelung noch aussteht",
      "Alle Sauen, die geferkelt haben und die Absetzung noch aussteht",
      "Alle Sauen, die abgesetzt haben und die Belegung noch aussteht",
      "Alle Sauen, die belegt sind und die Ferkelung noch aussteht",
      // "ausseht": spelled as the farmers know it; kept on purpose
      "Alle Sauen, die geferkelt haben und die Belegung noch ausseht"};
  return k;
}

QVector<Bestandsgruppe> bestandsgruppen(Datenbank& db) {
  QVector<Bestandsgruppe> g;
  Abfrage q = db.abfrage(QStringLiteral("select ID, Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, "
                                        "Mindestferkelung, Belegt, Wert from Bestandsoptionen order by Tiergruppe, ID"));
  while (q.naechste())
    g << Bestandsgruppe{q.wert(0).toLongLong(), sqltext(q.wert(1)), q.text(2), q.text(5), q.text(6), q.text(8),
                        q.wert(3), q.wert(4), q.wert(7).toLongLong(), q.wert(9)};
  return g;
}

namespace {

// The animals of a category read in storage order, each row's cells handed to zeile (as the plain
// form shows them), and sorted here by the keys of the plain form's "order by" (ID last, so the
// order is total): the engine would fetch the wide rows one by one through the number index.
// A big table in a database file is read in rowid ranges, each on a connection of its own at
// once. teile(platz) is told for each part how many rows it holds at most; zeile(t, cells) gets
// the rows of part t in storage order (the parts on threads of their own) and may take the cells
// it is handed. The parts joined one after the other give the rows of a single pass; the returned
// order numbers them so.
template <class Teile, class Zeile>
std::vector<int> kategorielesen(Datenbank& db, int kategorie, const Bestandslistenoptionen& o, const Feldwahl& w,
                                Teile&& teile, Zeile&& zeile) {
  const int n = int(w.felder.size());
  const int sortierung = std::clamp(o.sortierung, 0, 4);
  static const char* const erstes[5] = {nullptr, "Art", "Stallnr", "Ohrmarke", "Geburtsdatum"};
  QStringList dazu{QStringLiteral("Geburtsdatum"), QStringLiteral("Nummer"), QStringLiteral("ID")};
  if (erstes[sortierung]) dazu << QString::fromLatin1(erstes[sortierung]);
  const QString spalten = spaltenliste(w, dazu);
  const int geburtsspalte = n, nummerspalte = n + 1, idspalte = n + 2, erstespalte = n + 3;
  const bool erstesfaltet = sortierung != 4;  // the text fields fold case; the birth date does not

  // The short form of each key decides nearly every comparison alone; the full values are kept
  // only for the keys it cannot tell (numbers, texts longer than sixteen bytes).
  struct Schluessel {
    Sortwert::Kurz erstes, nummer;
    qint64 id;
    int erstesvoll, nummervoll;  // index into voll, or -1
    int zeile;
  };
  struct Teil {
    std::vector<Schluessel> schluessel;
    std::vector<Sortwert> voll;
  };

  qint64 hoechstens = 0, erste = 0, letzte = 0;
  {
    Anweisung anzahl(db, "select count(*) from Sauen");
    hoechstens = anzahl.schritt() ? anzahl.zahl(0) : 0;
  }
  int anzahlteile = 1;
  if (hoechstens > 0)
    if (const auto g = db.rowidgrenzen(QStringLiteral("Sauen"))) {
      erste = g->first;
      letzte = g->second;
      anzahlteile = nebenteile(db, letzte - erste + 1, kategorieteilung.jeteil);
    }
  kategorieteilung.zuletzt = anzahlteile;
  const std::vector<Rowidteil> bereiche = rowidteile(erste, letzte, anzahlteile);
  std::vector<qint64> platz(size_t(anzahlteile), hoechstens);
  if (anzahlteile > 1)
    for (int t = 0; t < anzahlteile; ++t)
      platz[size_t(t)] = std::min(hoechstens, std::min(bereiche[size_t(t)].bis, letzte) -
                                                  std::max(bereiche[size_t(t)].von, erste) + 1);
  // Room for every row of a part at once: growing the row and key arrays step by step would copy
  // and touch them twice; room never filled costs no memory.
  teile(platz);

  auto lesen = [&](Datenbank& d, int t) {
    const bool bereich = anzahlteile > 1;
    QVariantList p;
    const QString sql = kategoriesql(spalten, std::clamp(kategorie, 0, 14), o, false, p,
                                     bereich ? QStringLiteral("rowid >= ? and rowid <= ?") : QString());
    if (bereich) p << bereiche[size_t(t)].von << bereiche[size_t(t)].bis;
    Anweisung q(d, sql);
    for (int k = 0; k < p.size(); ++k) q.binden(k + 1, p[k]);
    Teil teil;
    teil.schluessel.reserve(size_t(platz[size_t(t)]));
    auto kurzfassen = [&voll = teil.voll](Sortwert&& s, Sortwert::Kurz& k) {
      k = s.kurz();
      if (k.genau()) return -1;
      voll.push_back(std::move(s));
      return int(voll.size()) - 1;
    };
    // The caches of the cells are the part's own.
    Betragstexte betraege;
    struct Feldzelle {
      Feldtyp typ;
      Betragstexte* betraege;
      QString operator()(const Zelle& z) const { return zellentext(z, typ, *betraege); }
    };
    std::vector<Spaltenzellen<Feldzelle>> spalten;
    spalten.reserve(size_t(n));
    for (int k = 0; k < n; ++k) spalten.push_back({Feldzelle{w.felder[k].typ, &betraege}});
    // The age as the plain form reckons it from the birth date read back from its list text; none
    // without a valid birth date (marked by a null text).
    struct Alterszelle {
      QDate heute;
      QString operator()(const Zelle& z) const {
        const QDate geburt = datumlesen(abfragewert(z, true).toString());
        return geburt.isValid() ? zahlformat(double(tage(geburt, heute)) / 365.0, 1) : QString();
      }
    };
    Spaltenzellen<Alterszelle> alter{Alterszelle{datumlesen(o.tagesdatum)}};
    QStringList z;  // the row's cells; a consumer that keeps them takes them, else they are reused
    while (q.schritt()) {
      if (z.capacity() < (o.alter ? n + 1 : n)) z.reserve(o.alter ? n + 1 : n);
      z.resize(n);
      QString* zelle = z.data();
      for (int k = 0; k < n; ++k) zelle[k] = spalten[size_t(k)](q.zelle(k));
      if (o.alter)
        if (QString a = alter(q.zelle(geburtsspalte)); !a.isNull()) z.append(std::move(a));
      Schluessel k;
      k.erstesvoll = erstes[sortierung] ? kurzfassen(sortwert(q.zelle(erstespalte), erstesfaltet), k.erstes) : -1;
      k.nummervoll = kurzfassen(sortwert(q.zelle(nummerspalte), true), k.nummer);
      k.id = q.zahl(idspalte);
      k.zeile = int(teil.schluessel.size());
      teil.schluessel.push_back(k);
      zeile(t, z);
    }
    return teil;
  };

  std::vector<Teil> gelesen{size_t(anzahlteile)};
  nebenlesen(db, anzahlteile, [&](Datenbank& leser, int t) { gelesen[size_t(t)] = lesen(leser, t); });

  // The parts one after the other, their row numbers and full values moved on by the parts before.
  std::vector<Schluessel> schluessel;
  std::vector<Sortwert> voll;
  if (anzahlteile == 1) {
    schluessel = std::move(gelesen[0].schluessel);
    voll = std::move(gelesen[0].voll);
  } else {
    size_t zeilen = 0, volle = 0;
    for (const Teil& t : gelesen) {
      zeilen += t.schluessel.size();
      volle += t.voll.size();
    }
    schluessel.reserve(zeilen);
    voll.reserve(volle);
    for (Teil& t : gelesen) {
      const int zeilevor = int(schluessel.size()), vollvor = int(voll.size());
      for (Schluessel k : t.schluessel) {
        k.zeile += zeilevor;
        if (k.erstesvoll >= 0) k.erstesvoll += vollvor;
        if (k.nummervoll >= 0) k.nummervoll += vollvor;
        schluessel.push_back(k);
      }
      for (Sortwert& s : t.voll) voll.push_back(std::move(s));
      t = Teil();
    }
  }
  gelesen.clear();

  // Equal short forms of exact keys are equal keys; otherwise both full values are kept.
  auto teil = [&voll](const Sortwert::Kurz& a, int av, const Sortwert::Kurz& b, int bv) {
    if (const int c = a.vergleich(b); c != 0) return c;
    return av < 0 || bv < 0 ? 0 : vergleich(voll[size_t(av)], voll[size_t(bv)]);
  };
  auto nachnummer = [&](const Schluessel& a, const Schluessel& b) {
    if (const int c = teil(a.nummer, a.nummervoll, b.nummer, b.nummervoll); c != 0) return c < 0;
    return a.id < b.id;
  };
  if (erstes[sortierung]) {
    std::sort(schluessel.begin(), schluessel.end(), [&](const Schluessel& a, const Schluessel& b) {
      if (const int c = teil(a.erstes, a.erstesvoll, b.erstes, b.erstesvoll); c != 0) return c < 0;
      return nachnummer(a, b);
    });
  } else {
    std::sort(schluessel.begin(), schluessel.end(), nachnummer);
  }

  std::vector<int> folge;
  folge.reserve(schluessel.size());
  for (const Schluessel& k : schluessel) folge.push_back(k.zeile);
  return folge;
}

}  // namespace

Liste kategorieliste(Datenbank& db, int kategorie, const Bestandslistenoptionen& o) {
  const Feldwahl w = feldwahl(db, o.felder);
  std::vector<QVector<QStringList>> teile;
  const std::vector<int> folge = kategorielesen(
      db, kategorie, o, w,
      [&](const std::vector<qint64>& platz) {
        teile.resize(platz.size());
        for (size_t t = 0; t < platz.size(); ++t) teile[t].reserve(platz[t]);
      },
      [&](int t, QStringList& z) { teile[size_t(t)].append(std::move(z)); });
  QVector<QStringList> zeilen = std::move(teile[0]);
  for (size_t t = 1; t < teile.size(); ++t)
    for (QStringList& z : teile[t]) zeilen.append(std::move(z));
  teile.clear();
  Liste l;
  if (zeilen.isEmpty()) return l;
  listenspalten(l, w, o.alter, QStringLiteral("Alter_Jahre"));
  l.zeilen.reserve(zeilen.size() + 1);
  for (const int r : folge) l.zeilen.append(std::move(zeilen[r]));
  zeilen = {};
  l.schluessel.fill(0, l.zeilen.size());
  l.zeilehinzufuegen({QStringLiteral("Anzahl Tiere:  ") + QString::number(folge.size())});
  return l;
}

Tierliste kategorietierliste(Datenbank& db, int kategorie, const Bestandslistenoptionen& o) {
  const Feldwahl w = feldwahl(db, o.felder);
  Tierliste t;
  t.folge = kategorielesen(
      db, kategorie, o, w,
      [&](const std::vector<qint64>& platz) {
        t.teile.resize(platz.size());
        for (size_t nr = 0; nr < platz.size(); ++nr) {
          Tierliste::Teil& teil = t.teile[nr];
          const qint64 n = platz[nr];
          teil.zeilen.reserve(size_t(n));
          teil.erstezelle.reserve(size_t(n) + 1);
          teil.ende.reserve(size_t(n) * size_t(w.felder.size() + 1));
          teil.erstezelle.push_back(0);
        }
      },
      [&](int nr, const QStringList& z) {
        Tierliste::Teil& teil = t.teile[size_t(nr)];
        qsizetype laenge = 0;
        for (const QString& c : z) laenge += c.size();
        QString text(laenge, Qt::Uninitialized);
        QChar* ziel = text.data();
        quint32 ende = 0;
        for (const QString& c : z) {
          if (!c.isEmpty()) std::memcpy(static_cast<void*>(ziel + ende), c.constData(), size_t(c.size()) * sizeof(QChar));
          ende += quint32(c.size());
          teil.ende.push_back(ende);
        }
        teil.zeilen.push_back(std::move(text));
        teil.erstezelle.push_back(quint32(teil.ende.size()));
      });
  // The parts stay where they were built (copying them together would touch all their memory
  // again); a row number is found in them by the parts' first rows.
  int anfang = 0;
  for (const Tierliste::Teil& teil : t.teile) {
    t.teilanfang.push_back(anfang);
    anfang += int(teil.zeilen.size());
  }
  if (t.folge.empty()) return t;
  Liste l;
  listenspalten(l, w, o.alter, QStringLiteral("Alter_Jahre"));
  t.spalten = l.spalten;
  t.schlusszeile = QStringLiteral("Anzahl Tiere:  ") + QString::number(t.folge.size());
  return t;
}

bool tierlisteSchreiben(const Tierliste& t, const QString& pfad, QString* fehler,
                        const std::function<void(int, int)>& fortschritt) {
  const int zeilen = int(t.folge.size());
  return listeSchreiben(
      t.spalten, t.zeilenanzahl(),
      [&](int r, QVector<QStringView>* zellen) {
        if (r == zeilen) {
          zellen->append(t.schlusszeile);
          return;
        }
        const int nummer = t.folge[size_t(r)];
        const size_t p = size_t(std::upper_bound(t.teilanfang.begin(), t.teilanfang.end(), nummer) -
                                t.teilanfang.begin()) - 1;
        const Tierliste::Teil& teil = t.teile[p];
        const size_t z = size_t(nummer - t.teilanfang[p]);
        const quint32 erste = teil.erstezelle[z], anzahl = teil.erstezelle[z + 1] - erste;
        zellen->resize(anzahl);
        QStringView* zelle = zellen->data();
        const QChar* text = teil.zeilen[z].constData();
        quint32 anfang = 0;
        for (quint32 k = 0; k < anzahl; ++k) {
          const quint32 ende = teil.ende[erste + k];
          zelle[k] = QStringView(text + anfang, qsizetype(ende - anfang));
          anfang = ende;
        }
      },
      pfad, fehler, fortschritt);
}

Liste kategorielisteEinzeln(Datenbank& db, int kategorie, const Bestandslistenoptionen& o) {
  const Feldwahl w = feldwahl(db, o.felder);
  Liste l;
  Betragstexte betraege;
  Abfrage q = kategorieabfrage(db, spaltenliste(w, {"Geburtsdatum"}), std::clamp(kategorie, 0, 14), o, true);
  const QDate heute = datumlesen(o.tagesdatum);
  int anzahl = 0;
  while (q.naechste()) {
    if (anzahl == 0) listenspalten(l, w, o.alter, QStringLiteral("Alter_Jahre"));
    QStringList z = tierzeile(q, w, betraege);
    const QDate geburt = datumlesen(q.text(w.felder.size()));
    if (o.alter && geburt.isValid()) z << zahlformat(double(tage(geburt, heute)) / 365.0, 1);
    l.zeilehinzufuegen(z);
    ++anzahl;
  }
  if (anzahl > 0) l.zeilehinzufuegen({QStringLiteral("Anzahl Tiere:  ") + QString::number(anzahl)});
  return l;
}

Liste gruppenliste(Datenbank& db, const Bestandsgruppe& g, const Bestandslistenoptionen& o) {
  const Feldwahl w = feldwahl(db, o.felder);
  Liste l;
  Betragstexte betraege;
  Abfrage q = db.abfrage(QStringLiteral("select ") + spaltenliste(w, kGruppenfelder) +
                         QStringLiteral(" from Sauen order by ") + sortiertext(o.sortierung));
  const QDate bezug = datumlesen(o.bezugsdatum);
  qint64 anzahl = 0;
  bool tiere = false;
  while (q.naechste()) {
    if (!tiere) {
      tiere = true;
      listenspalten(l, w, o.alter, QStringLiteral("Alter"));
      l.zeilehinzufuegen({g.name});
      l.zeilehinzufuegen({gruppenbereich(g)});
    }
    const Tierdaten t = tierdaten(q, w.felder.size());
    if (!gezaehlt(g, t, bezug, o.nurimbetrieb)) continue;
    ++anzahl;
    QStringList z = tierzeile(q, w, betraege);
    if (o.alter) z << altergruppe(t, bezug, g.zeit);
    l.zeilehinzufuegen(z);
  }
  if (!tiere) return l;
  if (anzahl == 0) {
    l.zeilehinzufuegen({QStringLiteral("Kein Bestand")});
  } else {
    l.zeilehinzufuegen({QStringLiteral("Anzahl Tiere:  ") + QString::number(anzahl)});
    l.zeilehinzufuegen({QStringLiteral("Gesamtwert: ") + gesamtwert(anzahl, g.wert)});
  }
  return l;
}

namespace {

Liste kategorieuebersichtspalten() {
  Liste l;
  l.spaltehinzufuegen(QStringLiteral("xbestand"), QStringLiteral("Bestandsart"));
  l.spaltehinzufuegen(QStringLiteral("xanzahl"), QStringLiteral("Anzahl"));
  l.spalten[0].breite = 6000;
  return l;
}

Liste gruppenuebersichtspalten() {
  Liste l;
  l.spaltehinzufuegen(QStringLiteral("xbestand"), QStringLiteral("Bestandsart"));
  l.spaltehinzufuegen(QStringLiteral("xanzahl"), QStringLiteral("Anzahl"));
  l.spaltehinzufuegen(QStringLiteral("xhinweise"), QStringLiteral("Hinweise"));
  l.spalten[0].breite = 2000;
  l.spalten[2].breite = 2000;
  return l;
}

}  // namespace

Liste kategorieuebersicht(Datenbank& db, const Bestandslistenoptionen& o, const Fortschritt& f) {
  Liste l = kategorieuebersichtspalten();
  // One pass over the animals: each category is a sum over its own condition.
  QStringList summen;
  for (int k = 0; k < kBestandskategorien; ++k) {
    const QString b = kategoriebedingung(k);
    summen << (b.isEmpty() ? QStringLiteral("count(*)")
                           : QStringLiteral("coalesce(sum(case when (%1) then 1 else 0 end), 0)").arg(b));
  }
  Abfrage q = kategorieabfrage(db, summen.join(QStringLiteral(", ")), 0, o, false);
  const bool gelesen = q.naechste();
  for (int k = 0; k < kBestandskategorien; ++k) {
    if (f) f(k + 1, kBestandskategorien);
    const qint64 anzahl = gelesen ? q.wert(k).toLongLong() : 0;
    if (anzahl > 0) l.zeilehinzufuegen({bestandskategorien()[k], u' ' + QString::number(anzahl)});
  }
  return l;
}

Liste kategorieuebersichtEinzeln(Datenbank& db, const Bestandslistenoptionen& o) {
  Liste l = kategorieuebersichtspalten();
  for (int k = 0; k < kBestandskategorien; ++k) {
    Abfrage q = kategorieabfrage(db, QStringLiteral("*"), k, o, true);
    qint64 anzahl = 0;
    while (q.naechste()) ++anzahl;
    if (anzahl > 0) l.zeilehinzufuegen({bestandskategorien()[k], u' ' + QString::number(anzahl)});
  }
  return l;
}

namespace {

// Kept apart from the shared reader: years below 100 are no date here, as datumlesen has it.
// A stored date read as the plain form reads it (datumlesen of the list text); yyyy-mm-dd digits
// are taken straight, which is what nearly every row holds.
QDate gespeichertesdatum(const Anweisung& a, int i) {
  if (a.isttext(i)) {
    const std::string_view t = a.text(i);
    auto ziffer = [&](int k) { return t[size_t(k)] >= '0' && t[size_t(k)] <= '9'; };
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && ziffer(0) && ziffer(1) && ziffer(2) && ziffer(3) &&
        ziffer(5) && ziffer(6) && ziffer(8) && ziffer(9)) {
      auto zahl = [&](int von, int n) {
        int z = 0;
        for (int k = von; k < von + n; ++k) z = z * 10 + (t[size_t(k)] - '0');
        return z;
      };
      const int jahr = zahl(0, 4);
      if (jahr < 100) return {};
      const QDate d(jahr, zahl(5, 2), zahl(8, 2));
      return d.isValid() ? d : QDate();
    }
  }
  return datumlesen(abfragewert(a, i, true).toString());
}

// The animal data of the group rules read straight from the statement, as tierdaten reads them.
Tierdaten tierdatenschnell(const Anweisung& a) {
  Tierdaten t;
  t.geburt = gespeichertesdatum(a, 0);
  t.art = a.isttext(1) ? a.qtext(1) : abfragewert(a, 1, false).toString();
  t.zugang = gespeichertesdatum(a, 2);
  t.abgang = gespeichertesdatum(a, 3);
  t.ferkelungen = a.istganzzahl(4) ? a.zahl(4) : abfragewert(a, 4, false).toLongLong();
  t.belegt = a.isttext(5) ? !a.qtext(5).trimmed().isEmpty() : !a.istnull(5);
  return t;
}

}  // namespace

Liste gruppenuebersicht(Datenbank& db, const QVector<Bestandsgruppe>& gruppen, const Bestandslistenoptionen& o,
                        const Fortschritt& f) {
  Liste l = gruppenuebersichtspalten();
  // The animals are read once; every group is judged on each of them in the same pass. Many animals
  // share a birth day (a litter), so the age windows are judged once per birth day and group.
  QVector<qint64> anzahl(gruppen.size(), 0);
  const QDate bezug = datumlesen(o.bezugsdatum);
  bool tiere = false;
  QStringList felder;
  for (const QString& s : kGruppenfelder) felder << zitiert(s);
  Anweisung q(db, QStringLiteral("select ") + felder.join(QStringLiteral(", ")) + QStringLiteral(" from Sauen"));
  QHash<qint64, QVector<char>> alterpasst;  // birth day -> per group: the age window holds
  auto altersfenster = [&](const QDate& geburt) -> const QVector<char>& {
    auto it = alterpasst.find(geburt.toJulianDay());
    if (it != alterpasst.end()) return *it;
    QVector<char> v(gruppen.size(), 0);
    for (int i = 0; i < gruppen.size(); ++i) v[i] = altersfensterpasst(gruppen[i], geburt, bezug);
    return *alterpasst.insert(geburt.toJulianDay(), std::move(v));
  };
  while (q.schritt()) {
    tiere = true;
    const Tierdaten t = tierdatenschnell(q);
    if (!t.geburt.isValid()) continue;
    const QVector<char>& alter = altersfenster(t.geburt);
    for (int i = 0; i < gruppen.size(); ++i)
      if (alter[i] && gezaehltohnealter(gruppen[i], t, bezug, o.nurimbetrieb)) ++anzahl[i];
  }
  for (int i = 0; i < gruppen.size(); ++i) {
    if (f) f(i + 1, int(gruppen.size()));
    if (tiere) l.zeilehinzufuegen({gruppen[i].name, u' ' + QString::number(anzahl[i]), gruppenbereich(gruppen[i])});
  }
  return l;
}

Liste gruppenuebersichtEinzeln(Datenbank& db, const QVector<Bestandsgruppe>& gruppen, const Bestandslistenoptionen& o) {
  Liste l = gruppenuebersichtspalten();
  Bestandslistenoptionen ohnefelder = o;
  ohnefelder.alter = false;
  for (const Bestandsgruppe& g : gruppen) {
    const Liste einzeln = gruppenliste(db, g, ohnefelder);
    if (einzeln.zeilenanzahl() == 0) continue;
    // The count is in the closing row ("Anzahl Tiere:  n"), or none ("Kein Bestand").
    qint64 anzahl = 0;
    for (const QStringList& z : einzeln.zeilen)
      if (z.value(0).startsWith(QLatin1String("Anzahl Tiere:  "))) anzahl = z.value(0).mid(15).toLongLong();
    l.zeilehinzufuegen({g.name, u' ' + QString::number(anzahl), gruppenbereich(g)});
  }
  return l;
}

}  // namespace ebrix
