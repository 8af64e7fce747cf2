#include "movements/neuberechnung.h"

#include <QDate>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/anweisung.h"

namespace ebrix {

namespace {

// A stored date (yyyy-mm-dd); empty stands for Null.
using Datum = std::string;

Datum datumaus(const Anweisung& a, int i) {
  if (a.istnull(i)) return {};
  return Datum(a.text(i).substr(0, 10));
}

Datum tageplus(const Datum& d, int tage) {
  if (d.empty()) return {};
  const QDate q = QDate::fromString(QString::fromLatin1(d.data(), int(d.size())), Qt::ISODate);
  if (!q.isValid()) return {};
  return q.addDays(tage).toString(Qt::ISODate).toStdString();
}

struct Zahl {  // a LONG field that may be Null
  bool null = true;
  qint64 wert = 0;
  bool operator==(const Zahl&) const = default;
  void addieren(const Anweisung& a, int i) {  // sum() of the engine: Null only when every value is
    if (a.istnull(i)) return;
    wert = null ? a.zahl(i) : wert + a.zahl(i);
    null = false;
  }
};

Zahl zahlaus(const Anweisung& a, int i) {
  if (a.istnull(i)) return {};
  return {false, a.zahl(i)};
}

// The highest Datum of an animal's rows, ordered as the engine orders a column without
// collation: Null, then numbers, then texts byte by byte, then blobs.
struct Hoechstes {
  int rang = 0;  // of the highest value so far; 0 none
  double zahl = 0;
  std::string text;  // the value as the engine writes it out
};

int rangvon(const Anweisung& a, int i) {
  if (a.istnull(i)) return 0;
  if (a.istganzzahl(i) || a.istdezimal(i)) return 1;
  return a.isttext(i) ? 2 : 3;
}

// <0, 0, >0 as the row's value at i compares with h.
int vergleichen(const Anweisung& a, int i, const Hoechstes& h) {
  const int rang = rangvon(a, i);
  if (rang != h.rang) return rang < h.rang ? -1 : 1;
  if (rang == 0) return 0;
  if (rang == 1) {
    const double d = a.dezimal(i);
    return d < h.zahl ? -1 : d > h.zahl ? 1 : 0;
  }
  return a.text(i).compare(h.text);
}

void hoechstesnehmen(Hoechstes& h, const Anweisung& a, int i) {
  if (a.istnull(i) || vergleichen(a, i, h) <= 0) return;
  h.rang = rangvon(a, i);
  h.zahl = h.rang == 1 ? a.dezimal(i) : 0;
  h.text.assign(a.text(i));
}

Datum datumaus(const Hoechstes& h) { return h.rang == 0 ? Datum() : Datum(std::string_view(h.text).substr(0, 10)); }

// What the event tables say of one animal.
struct Summen {
  qint64 id = 0;
  qint64 ferkelungen = 0;
  Zahl gesamt, lebend;
  Hoechstes lferkelung, lbelegung, ltraechtigkeit, labsetzung;
  qint64 belegungenseitferkelung = 0;  // own services on or after the last farrowing (all without one)
};

// Animal ID -> its sums. IDs are counters, so a table indexed by ID is the norm (no hashing for
// the hundreds of thousands of piglets without events); IDs far apart fall back to a hash map.
class Summentabelle {
 public:
  explicit Summentabelle(qint64 hoechsteid) {
    dicht_ = hoechsteid >= 0 && hoechsteid <= 16'000'000;
    if (dicht_) platz_.assign(size_t(hoechsteid) + 1, -1);
  }
  Summen* finden(qint64 id) {
    if (dicht_) {
      if (id < 0 || id >= qint64(platz_.size()) || platz_[size_t(id)] < 0) return nullptr;
      return &summen_[size_t(platz_[size_t(id)])];
    }
    const auto it = streu_.find(id);
    return it == streu_.end() ? nullptr : &summen_[size_t(it->second)];
  }
  // The sums of an animal, created on first use; nullptr for a Kennung no animal can have.
  Summen* holen(qint64 id) {
    int* p;
    if (dicht_) {
      if (id < 0 || id >= qint64(platz_.size())) return nullptr;
      p = &platz_[size_t(id)];
    } else {
      p = &streu_.try_emplace(id, -1).first->second;
    }
    if (*p < 0) {
      *p = int(summen_.size());
      summen_.emplace_back().id = id;
    }
    return &summen_[size_t(*p)];
  }
  const std::vector<Summen>& alle() const { return summen_; }

 private:
  bool dicht_ = true;
  std::vector<int> platz_;
  std::unordered_map<qint64, int> streu_;
  std::vector<Summen> summen_;
};

// The animal a row belongs to: Kennung compared as the engine compares it with an ID.
Summen* tiervon(Summentabelle& t, const Anweisung& a, int i) {
  return a.istganzzahl(i) ? t.holen(a.zahl(i)) : nullptr;
}

// The derived fields of one animal, as stored or as computed.
struct Abgeleitet {
  Zahl anzbelegungen, anzferkelungen, gesamt, lebend;
  Datum nbelegung, nferkelung, lbelegung, lferkelung, ltraechtigkeit, labsetzung;
  std::string aenderung;
  bool aenderungnull = true;
  bool operator==(const Abgeleitet&) const = default;
};

struct Texthash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A changed last date marks the animal for its sow card; appearing or vanishing does not.
bool verschoben(const Datum& alt, const Datum& neu) { return !alt.empty() && !neu.empty() && alt != neu; }

void datumbinden(Anweisung& a, int i, const Datum& d) {
  if (d.empty())
    a.bindennull(i);
  else
    a.bindenohnekopie(i, d);  // d lives until the row is written
}
void zahlbinden(Anweisung& a, int i, const Zahl& z) {
  if (z.null)
    a.bindennull(i);
  else
    a.binden(i, z.wert);
}

// Compares one animal's stored derived fields (a row of the read in sauendatenberechnen) with
// what its events say, and writes the row when they differ.
class Sauenschreiber {
 public:
  Sauenschreiber(Datenbank& db, const std::unordered_map<std::string, qint64, Texthash, std::equal_to<>>& eber,
                 int tagebisferkelung, int tagebisbelegung)
      : schreiben_(db,
                   "update Sauen set Anz_Belegungen = ?, Anz_Ferkelungen = ?, Anz_Ferkel_Gesamt = ?, "
                   "Anz_Ferkel_Lebend = ?, N_Belegung = ?, N_Ferkelung = ?, L_Belegung = ?, "
                   "L_Ferkelung = ?, L_Trächtigkeit = ?, L_Absetzung = ?, Aenderung = ? where ID = ?"),
        eberbelegungen_(eber),
        tagebisferkelung_(tagebisferkelung),
        tagebisbelegung_(tagebisbelegung) {}

  // Returns 1 when the row was written.
  int abgleichen(const Anweisung& sau, const Summen& s) {
    Abgeleitet alt;
    alt.anzbelegungen = zahlaus(sau, 3);
    alt.anzferkelungen = zahlaus(sau, 4);
    alt.gesamt = zahlaus(sau, 5);
    alt.lebend = zahlaus(sau, 6);
    alt.nbelegung = datumaus(sau, 7);
    alt.nferkelung = datumaus(sau, 8);
    alt.lbelegung = datumaus(sau, 9);
    alt.lferkelung = datumaus(sau, 10);
    alt.ltraechtigkeit = datumaus(sau, 11);
    alt.labsetzung = datumaus(sau, 12);
    alt.aenderungnull = sau.istnull(13);
    alt.aenderung = std::string(sau.text(13));

    Abgeleitet neu;
    neu.anzferkelungen = {false, s.ferkelungen};
    neu.gesamt = s.gesamt;
    neu.lebend = s.lebend;
    neu.lferkelung = datumaus(s.lferkelung);
    neu.nbelegung = tageplus(neu.lferkelung, tagebisbelegung_);
    if (sau.text(1) == "Eber") {
      // The number is looked up as the program stores typed text (trimmed, apostrophe as backquote).
      dateifalten(sqltext(sau.qtext(2)).toStdString(), schluessel_);
      const auto it = eberbelegungen_.find(std::string_view(schluessel_));
      neu.anzbelegungen = {false, it == eberbelegungen_.end() ? 0 : it->second};
    } else {
      neu.anzbelegungen = {false, s.belegungenseitferkelung};
    }
    neu.lbelegung = datumaus(s.lbelegung);
    neu.nferkelung = tageplus(neu.lbelegung, tagebisferkelung_);
    neu.ltraechtigkeit = datumaus(s.ltraechtigkeit);
    neu.labsetzung = datumaus(s.labsetzung);
    if (!neu.lbelegung.empty() && !neu.lferkelung.empty()) {
      if (neu.lbelegung > neu.lferkelung)
        neu.nbelegung.clear();  // served again: the next farrowing is due
      else
        neu.nferkelung.clear();  // farrowed since the last service: the next service is due
    }
    neu.aenderung = alt.aenderung;
    neu.aenderungnull = alt.aenderungnull;
    if (verschoben(alt.lbelegung, neu.lbelegung) || verschoben(alt.lferkelung, neu.lferkelung) ||
        verschoben(alt.labsetzung, neu.labsetzung)) {
      neu.aenderung.assign(1, 'X');
      neu.aenderungnull = false;
    }
    if (neu == alt) return 0;

    zahlbinden(schreiben_, 1, neu.anzbelegungen);
    zahlbinden(schreiben_, 2, neu.anzferkelungen);
    zahlbinden(schreiben_, 3, neu.gesamt);
    zahlbinden(schreiben_, 4, neu.lebend);
    datumbinden(schreiben_, 5, neu.nbelegung);
    datumbinden(schreiben_, 6, neu.nferkelung);
    datumbinden(schreiben_, 7, neu.lbelegung);
    datumbinden(schreiben_, 8, neu.lferkelung);
    datumbinden(schreiben_, 9, neu.ltraechtigkeit);
    datumbinden(schreiben_, 10, neu.labsetzung);
    if (neu.aenderungnull)
      schreiben_.bindennull(11);
    else
      schreiben_.bindenohnekopie(11, neu.aenderung);
    schreiben_.binden(12, sau.zahl(0));
    schreiben_.ausfuehren();
    return 1;
  }

 private:
  Anweisung schreiben_;
  const std::unordered_map<std::string, qint64, Texthash, std::equal_to<>>& eberbelegungen_;
  const int tagebisferkelung_, tagebisbelegung_;
  std::string schluessel_;
};

// A larger page cache once many rows of Sauen are rewritten: the changed pages stay in memory
// until the commit instead of being spilled to the file (with a journal sync) half-way. Only
// then: every page a big cache holds is fresh memory, and a run that writes a few rows would
// pay for it on each page it merely reads.
class Seitenpuffer {
 public:
  explicit Seitenpuffer(Datenbank& db) : db_(db) {}
  void vergroessern() {
    if (vorher_) return;
    vorher_ = db_.wert("PRAGMA cache_size").toLongLong();
    db_.ausfuehren("PRAGMA cache_size = -65536");  // 64 MB
  }
  ~Seitenpuffer() {
    if (!vorher_) return;
    try {
      db_.ausfuehren(QString("PRAGMA cache_size = %1").arg(*vorher_));
    } catch (...) {
    }
  }
  Seitenpuffer(const Seitenpuffer&) = delete;
  Seitenpuffer& operator=(const Seitenpuffer&) = delete;

 private:
  Datenbank& db_;
  std::optional<qint64> vorher_;
};

}  // namespace

int sauendatenberechnen() { return sauendatenberechnen(datenbank()); }

// Each event table is read once in storage order and summed per animal in memory (no event row
// is fetched through an index, whose order is not the table's: that made the time grow faster
// than the farm). Then only the animals with events and the boars are read and compared; the
// rest are set to the values of an animal without events by one statement inside the engine.
int sauendatenberechnen(Datenbank& db) {
  statusneuberechnen = 1;
  listeneuladen = 1;
  Seitenpuffer puffer(db);
  Transaktion t(db);

  Summentabelle summen = [&] {
    Anweisung a(db, "select max(ID) from Sauen");
    a.schritt();
    return Summentabelle(a.zahl(0));
  }();
  {
    Anweisung a(db, "select Kennung, Datum, Ferkel_Gesamt, Ferkel_Lebendig from Ferkelung");
    while (a.schritt()) {
      if (Summen* s = tiervon(summen, a, 0)) {
        ++s->ferkelungen;
        s->gesamt.addieren(a, 2);
        s->lebend.addieren(a, 3);
        hoechstesnehmen(s->lferkelung, a, 1);
      }
    }
  }

  // A boar counts the services of every animal that name him as Ebernr.
  std::unordered_map<std::string, qint64, Texthash, std::equal_to<>> eberbelegungen;
  {
    std::string schluessel;
    Anweisung a(db, "select Kennung, Datum, Ebernr from Belegung");
    while (a.schritt()) {
      if (!a.istnull(2)) {
        dateifalten(a.text(2), schluessel);  // Ebernr as the file compares it with the boar's number
        const auto it = eberbelegungen.find(std::string_view(schluessel));
        if (it == eberbelegungen.end())
          eberbelegungen.emplace(schluessel, 1);
        else
          ++it->second;
      }
      if (Summen* s = tiervon(summen, a, 0)) {
        // Services since the last farrowing: a service on the day of the farrowing counts.
        if (s->lferkelung.rang == 0 || (!a.istnull(1) && vergleichen(a, 1, s->lferkelung) >= 0))
          ++s->belegungenseitferkelung;
        hoechstesnehmen(s->lbelegung, a, 1);
      }
    }
  }
  {
    Anweisung a(db, "select Kennung, Datum from Trächtigkeit where Trächtig = 'J'");
    while (a.schritt())
      if (Summen* s = tiervon(summen, a, 0)) hoechstesnehmen(s->ltraechtigkeit, a, 1);
  }
  {
    Anweisung a(db, "select Kennung, Datum from Absetzung");
    while (a.schritt())
      if (Summen* s = tiervon(summen, a, 0)) hoechstesnehmen(s->labsetzung, a, 1);
  }

  // Three groups of animals, each row in exactly one: those with events and the boars, compared
  // one by one; every other animal gets the values of an animal without events, by one
  // statement that leaves the rows already holding them untouched.
  std::string mitbuchung = "[";
  for (const Summen& s : summen.alle()) {
    if (mitbuchung.size() > 1) mitbuchung += ',';
    mitbuchung += std::to_string(s.id);
  }
  mitbuchung += ']';
  constexpr const char* felder =
      "select ID, Art, Nummer, Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, "
      "N_Belegung, N_Ferkelung, L_Belegung, L_Ferkelung, L_Trächtigkeit, L_Absetzung, Aenderung from Sauen ";
  Sauenschreiber schreiber(db, eberbelegungen, einstellungszahl[ez::TageBelegungFerkelung],
                           einstellungszahl[ez::TageFerkelungBelegung]);
  int geschrieben = 0;
  constexpr int kVieleZeilen = 100;  // about as many changed pages as the normal cache holds: 2 MB
  {
    Anweisung sauen(db, std::string(felder).append("where ID in (select value from json_each(?))"));
    sauen.bindenohnekopie(1, mitbuchung);
    while (sauen.schritt()) {
      geschrieben += schreiber.abgleichen(sauen, *summen.finden(sauen.zahl(0)));
      if (geschrieben == kVieleZeilen) puffer.vergroessern();
    }
  }
  {
    // Art = 'Eber' finds them through the index; the rule takes the exact spelling only.
    static const Summen keinebuchung;
    Anweisung eber(db, std::string(felder).append("where Art = 'Eber' and Art = 'Eber' collate binary "
                                                  "and ID not in (select value from json_each(?))"));
    eber.bindenohnekopie(1, mitbuchung);
    while (eber.schritt()) {
      geschrieben += schreiber.abgleichen(eber, keinebuchung);
      if (geschrieben == kVieleZeilen) puffer.vergroessern();
    }
  }
  // The animals with events were all rewritten: most likely the rest are stale too.
  if (geschrieben >= kVieleZeilen) puffer.vergroessern();
  {
    Anweisung leeren(db,
                     "update Sauen set Anz_Belegungen = 0, Anz_Ferkelungen = 0, Anz_Ferkel_Gesamt = null, "
                     "Anz_Ferkel_Lebend = null, N_Belegung = null, N_Ferkelung = null, L_Belegung = null, "
                     "L_Ferkelung = null, L_Trächtigkeit = null, L_Absetzung = null "
                     "where not (Anz_Belegungen is 0 and Anz_Ferkelungen is 0 and Anz_Ferkel_Gesamt is null "
                     "and Anz_Ferkel_Lebend is null and N_Belegung is null and N_Ferkelung is null "
                     "and L_Belegung is null and L_Ferkelung is null and L_Trächtigkeit is null "
                     "and L_Absetzung is null) and Art is not 'Eber' collate binary "
                     "and ID not in (select value from json_each(?))");
    leeren.bindenohnekopie(1, mitbuchung);
    leeren.ausfuehren();
    geschrieben += leeren.geaendert();
  }
  t.bestaetigen();
  return geschrieben;
}

// ---------------------------------------------------------------- the plain reading

namespace {

QString plustage(const QString& datum, int tage) {
  return QDate::fromString(datum, QStringLiteral("dd.MM.yyyy")).addDays(tage).toString(QStringLiteral("dd.MM.yyyy"));
}

// max(Datum) is an expression, so the layer hands it back as stored.
QString hoechstesdatum(Datenbank& db, const QString& sql, qint64 id) {
  return sqltext(datumausiso(db.wert(sql, {id})));
}

}  // namespace

int sauendatenberechnenEinzeln(Datenbank& db, int schritt) {
  statusneuberechnen = 1;
  listeneuladen = 1;
  Transaktion t(db);
  QVector<qint64> ids;
  {
    Abfrage a = db.abfrage("select ID from Sauen order by ID");
    int i = 0;
    while (a.naechste()) {
      if (schritt <= 1 || i % schritt == 0) ids << a.zahl("ID");
      ++i;
    }
  }
  for (const qint64 id : ids) {
    Abfrage sau = db.abfrage("select * from Sauen where ID = ?", {id});
    sau.naechste();
    const QString art = sau.text("Art");
    const QString nummer = sau.text("Nummer");
    const QString altlbelegung = sau.text("L_Belegung");
    const QString altlferkelung = sau.text("L_Ferkelung");
    const QString altlabsetzung = sau.text("L_Absetzung");
    const QVariant aenderung = sau.wert("Aenderung");

    qint64 anzbelegungen = 0, anzferkelungen = 0;
    QVariant gesamt = 0, lebend = 0;
    QString nbelegung, nferkelung, lbelegung, lferkelung, ltraechtigkeit, labsetzung;

    {
      Abfrage a = db.abfrage("select Kennung from Ferkelung where Kennung = ?", {id});
      while (a.naechste()) ++anzferkelungen;
    }
    {
      Abfrage a = db.abfrage(
          "select sum(Ferkel_Gesamt) as xsumme, sum(Ferkel_Lebendig) as xsumme1, max(Datum) as xdatum "
          "from Ferkelung where Kennung = ?",
          {id});
      a.naechste();
      gesamt = a.wert("xsumme");
      lebend = a.wert("xsumme1");
      const QString x = sqltext(datumausiso(a.wert("xdatum")));
      if (!x.isEmpty()) {
        lferkelung = x;
        nbelegung = plustage(x, einstellungszahl[ez::TageFerkelungBelegung]);
      }
    }
    {
      Abfrage a = art == QLatin1String("Eber")
                      ? db.abfrage("select Kennung from Belegung where Ebernr = ?", {sqltext(nummer)})
                  : lferkelung.isEmpty()
                      ? db.abfrage("select Kennung from Belegung where Kennung = ?", {id})
                      : db.abfrage("select Kennung from Belegung where Kennung = ? and Datum >= ?",
                                   {id, datumwert(lferkelung)});
      while (a.naechste()) ++anzbelegungen;
    }
    lbelegung = hoechstesdatum(db, "select max(Datum) as xdatum from Belegung where Kennung = ?", id);
    if (!lbelegung.isEmpty()) nferkelung = plustage(lbelegung, einstellungszahl[ez::TageBelegungFerkelung]);
    ltraechtigkeit = hoechstesdatum(
        db, "select max(Datum) as xdatum from Trächtigkeit where Trächtig = 'J' and Kennung = ?", id);
    labsetzung = hoechstesdatum(db, "select max(Datum) as xdatum from Absetzung where Kennung = ?", id);

    auto anders = [](const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() && a != b; };
    const bool markieren = anders(altlbelegung, lbelegung) || anders(altlferkelung, lferkelung) ||
                           anders(altlabsetzung, labsetzung);
    if (!lbelegung.isEmpty() && !lferkelung.isEmpty()) {
      if (datumsortierbar(lbelegung) > datumsortierbar(lferkelung))
        nbelegung.clear();
      else
        nferkelung.clear();
    }
    db.aendern("Sauen", id,
               {{"Anz_Belegungen", anzbelegungen},
                {"Anz_Ferkelungen", anzferkelungen},
                {"Anz_Ferkel_Gesamt", gesamt},
                {"Anz_Ferkel_Lebend", lebend},
                {"N_Belegung", nbelegung},
                {"N_Ferkelung", nferkelung},
                {"L_Belegung", lbelegung},
                {"L_Ferkelung", lferkelung},
                {"L_Trächtigkeit", ltraechtigkeit},
                {"L_Absetzung", labsetzung},
                {"Aenderung", markieren ? QVariant(QStringLiteral("X")) : aenderung}});
  }
  t.bestaetigen();
  return int(ids.size());
}

}  // namespace ebrix
