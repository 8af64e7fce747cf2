#include "movements/neuberechnung.h"

#include <sqlite3.h>

#include <QDate>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/prozeduren.h"

namespace ebrix {

namespace {

// A statement prepared once and stepped over many rows. The recompute reads and writes a
// quarter of a million rows; going through QVariant and the date conversion of the layer for
// each cell would cost more than the work itself, so the hot loops speak to SQLite directly.
class Anweisung {
 public:
  Anweisung(Datenbank& db, const char* sql) : db_(db.handle()) {
    if (!db_) throw DatenbankFehler("Die Datenbank ist nicht geöffnet.");
    if (const int rc = sqlite3_prepare_v2(db_, sql, -1, &st_, nullptr); rc != SQLITE_OK) fehler(rc);
  }
  ~Anweisung() { sqlite3_finalize(st_); }
  Anweisung(const Anweisung&) = delete;
  Anweisung& operator=(const Anweisung&) = delete;

  bool schritt() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) fehler(rc);
    return false;
  }
  void zuruecksetzen() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  bool istnull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
  qint64 zahl(int i) const { return sqlite3_column_int64(st_, i); }
  std::string_view text(int i) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
  }
  void binden(int i, qint64 n) { pruefen(sqlite3_bind_int64(st_, i, n)); }
  void binden(int i, std::string_view t) {
    pruefen(sqlite3_bind_text(st_, i, t.data(), int(t.size()), SQLITE_TRANSIENT));
  }
  void bindennull(int i) { pruefen(sqlite3_bind_null(st_, i)); }

 private:
  void pruefen(int rc) {
    if (rc != SQLITE_OK) fehler(rc);
  }
  [[noreturn]] void fehler(int rc) const {
    throw DatenbankFehler(fehlermeldung(rc, QString::fromUtf8(sqlite3_errmsg(db_))), rc);
  }
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

// A stored date (yyyy-mm-dd); empty stands for Null. Stored dates compare as text.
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
};

Zahl zahlaus(const Anweisung& a, int i) {
  if (a.istnull(i)) return {};
  return {false, a.zahl(i)};
}

struct Ferkelungen {
  qint64 anzahl = 0;
  Zahl gesamt, lebend;
  Datum letzte;
};
struct Belegungen {
  qint64 seitferkelung = 0;  // own services on or after the last farrowing (all without one)
  Datum letzte;
};

// The derived fields of one animal, as stored or as computed.
struct Abgeleitet {
  Zahl anzbelegungen, anzferkelungen, gesamt, lebend;
  Datum nbelegung, nferkelung, lbelegung, lferkelung, ltraechtigkeit, labsetzung;
  std::string aenderung;
  bool aenderungnull = true;
  bool operator==(const Abgeleitet&) const = default;
};

// The database compares Ebernr with the boar's number case-blind for ASCII letters (the text
// columns are NOCASE); the boar counts are matched the same way.
std::string nocaseschluessel(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return r;
}

// A changed last date marks the animal for its sow card; appearing or vanishing does not.
bool verschoben(const Datum& alt, const Datum& neu) { return !alt.empty() && !neu.empty() && alt != neu; }

void datumbinden(Anweisung& a, int i, const Datum& d) {
  if (d.empty())
    a.bindennull(i);
  else
    a.binden(i, std::string_view(d));
}
void zahlbinden(Anweisung& a, int i, const Zahl& z) {
  if (z.null)
    a.bindennull(i);
  else
    a.binden(i, z.wert);
}

}  // namespace

int sauendatenberechnen() { return sauendatenberechnen(datenbank()); }

int sauendatenberechnen(Datenbank& db) {
  statusneuberechnen = 1;
  listeneuladen = 1;
  const int tagebisferkelung = einstellungszahl[ez::TageBelegungFerkelung];
  const int tagebisbelegung = einstellungszahl[ez::TageFerkelungBelegung];

  Transaktion t(db);

  std::unordered_map<qint64, Ferkelungen> ferkelungen;
  {
    Anweisung a(db,
                "select Kennung, count(*), sum(Ferkel_Gesamt), sum(Ferkel_Lebendig), max(Datum) "
                "from Ferkelung where Kennung is not null group by Kennung");
    while (a.schritt()) ferkelungen[a.zahl(0)] = {a.zahl(1), zahlaus(a, 2), zahlaus(a, 3), datumaus(a, 4)};
  }

  // Services since the last farrowing: a service on the day of the farrowing counts.
  std::unordered_map<qint64, Belegungen> belegungen;
  {
    Anweisung a(db,
                "select b.Kennung, max(b.Datum), "
                "sum(case when f.letzte is null or b.Datum >= f.letzte then 1 else 0 end) "
                "from Belegung b left join (select Kennung, max(Datum) as letzte from Ferkelung "
                "where Kennung is not null group by Kennung) f on f.Kennung = b.Kennung "
                "where b.Kennung is not null group by b.Kennung");
    while (a.schritt()) belegungen[a.zahl(0)] = {a.zahl(2), datumaus(a, 1)};
  }

  // A boar counts the services of every animal that name him as Ebernr.
  std::unordered_map<std::string, qint64> eberbelegungen;
  {
    Anweisung a(db, "select Ebernr, count(*) from Belegung where Ebernr is not null group by Ebernr");
    while (a.schritt()) eberbelegungen[nocaseschluessel(a.text(0))] += a.zahl(1);
  }

  std::unordered_map<qint64, Datum> traechtigkeiten;
  {
    Anweisung a(db,
                "select Kennung, max(Datum) from Trächtigkeit where Trächtig = 'J' and Kennung is not null "
                "group by Kennung");
    while (a.schritt()) traechtigkeiten[a.zahl(0)] = datumaus(a, 1);
  }

  std::unordered_map<qint64, Datum> absetzungen;
  {
    Anweisung a(db, "select Kennung, max(Datum) from Absetzung where Kennung is not null group by Kennung");
    while (a.schritt()) absetzungen[a.zahl(0)] = datumaus(a, 1);
  }

  Anweisung schreiben(db,
                      "update Sauen set Anz_Belegungen = ?, Anz_Ferkelungen = ?, Anz_Ferkel_Gesamt = ?, "
                      "Anz_Ferkel_Lebend = ?, N_Belegung = ?, N_Ferkelung = ?, L_Belegung = ?, "
                      "L_Ferkelung = ?, L_Trächtigkeit = ?, L_Absetzung = ?, Aenderung = ? where ID = ?");
  Anweisung sauen(db,
                  "select ID, Art, Nummer, Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, "
                  "Anz_Ferkel_Lebend, N_Belegung, N_Ferkelung, L_Belegung, L_Ferkelung, L_Trächtigkeit, "
                  "L_Absetzung, Aenderung from Sauen");
  static const Ferkelungen keineferkelung;
  static const Belegungen keinebelegung;
  static const Datum keindatum;
  auto finden = [](const auto& karte, qint64 id, const auto& leer) -> const auto& {
    const auto it = karte.find(id);
    return it == karte.end() ? leer : it->second;
  };

  int geschrieben = 0;
  while (sauen.schritt()) {
    const qint64 id = sauen.zahl(0);
    Abgeleitet alt;
    alt.anzbelegungen = zahlaus(sauen, 3);
    alt.anzferkelungen = zahlaus(sauen, 4);
    alt.gesamt = zahlaus(sauen, 5);
    alt.lebend = zahlaus(sauen, 6);
    alt.nbelegung = datumaus(sauen, 7);
    alt.nferkelung = datumaus(sauen, 8);
    alt.lbelegung = datumaus(sauen, 9);
    alt.lferkelung = datumaus(sauen, 10);
    alt.ltraechtigkeit = datumaus(sauen, 11);
    alt.labsetzung = datumaus(sauen, 12);
    alt.aenderungnull = sauen.istnull(13);
    alt.aenderung = std::string(sauen.text(13));

    const Ferkelungen& f = finden(ferkelungen, id, keineferkelung);
    const Belegungen& b = finden(belegungen, id, keinebelegung);
    Abgeleitet neu;
    neu.anzferkelungen = {false, f.anzahl};
    neu.gesamt = f.gesamt;
    neu.lebend = f.lebend;
    neu.lferkelung = f.letzte;
    neu.nbelegung = tageplus(f.letzte, tagebisbelegung);
    if (sauen.text(1) == "Eber") {
      // The number is looked up as the program stores typed text (trimmed, apostrophe as backquote).
      const auto it = eberbelegungen.find(
          nocaseschluessel(sqltext(QString::fromUtf8(sauen.text(2).data(), int(sauen.text(2).size())))
                               .toStdString()));
      neu.anzbelegungen = {false, it == eberbelegungen.end() ? 0 : it->second};
    } else {
      neu.anzbelegungen = {false, b.seitferkelung};
    }
    neu.lbelegung = b.letzte;
    neu.nferkelung = tageplus(b.letzte, tagebisferkelung);
    neu.ltraechtigkeit = finden(traechtigkeiten, id, keindatum);
    neu.labsetzung = finden(absetzungen, id, keindatum);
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
      neu.aenderung = "X";
      neu.aenderungnull = false;
    }
    if (neu == alt) continue;

    zahlbinden(schreiben, 1, neu.anzbelegungen);
    zahlbinden(schreiben, 2, neu.anzferkelungen);
    zahlbinden(schreiben, 3, neu.gesamt);
    zahlbinden(schreiben, 4, neu.lebend);
    datumbinden(schreiben, 5, neu.nbelegung);
    datumbinden(schreiben, 6, neu.nferkelung);
    datumbinden(schreiben, 7, neu.lbelegung);
    datumbinden(schreiben, 8, neu.lferkelung);
    datumbinden(schreiben, 9, neu.ltraechtigkeit);
    datumbinden(schreiben, 10, neu.labsetzung);
    if (neu.aenderungnull)
      schreiben.bindennull(11);
    else
      schreiben.binden(11, std::string_view(neu.aenderung));
    schreiben.binden(12, id);
    schreiben.schritt();
    schreiben.zuruecksetzen();
    ++geschrieben;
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
