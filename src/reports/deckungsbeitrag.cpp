#include "reports/deckungsbeitrag.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <cmath>


#include "core/geld.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// The event tables of items 3 to 7 with their money field; items 1 and 8 read Ferkelverkauf.
struct Buchungsposten {
  int posten;
  const char* tabelle;
  const char* feld;
};
constexpr Buchungsposten kBuchungsposten[] = {
    {Ferkelverkauf, "Ferkelverkauf", "Einnahmen"},     {Belegungskosten, "Belegung", "Kosten"},
    {Ferkelungskosten, "Ferkelung", "Kosten"},         {Traechtigkeitskosten, "Trächtigkeit", "Kosten"},
    {Ferkelverluste, "Verluste", "Kosten"},            {Behandlungskosten, "Behandlung", "Kosten"},
    {Ferkeleinkauf, "Ferkelverkauf", "Ausgaben"},
};

// The exact sum of a money field in ten-thousandths (each value rounded to four decimals as stored).
QString geldsumme(const QString& feld) {
  return QStringLiteral("sum(cast(round(%1 * 10000) as integer))").arg(feld);
}

QString iso(int jahr, const char* rest) { return QStringLiteral("%1-%2").arg(jahr, 4, 10, QChar('0')).arg(rest); }

// The animal set as a condition on Sauen (qualified, since the event tables have an ID too).
// Choice 0 is every animal by animal and every animal with a number by year (mitnummer).
Bedingung tierfilter(const Deckungsbeitragsoptionen& o, bool mitnummer) {
  Bedingung b = tierauswahlbedingung(o.tierauswahl, o.aktuellestier, QStringLiteral("Sauen"));
  if (b.sql.isEmpty() && mitnummer) b.sql = QStringLiteral("Sauen.Nummer IS NOT NULL");
  return b;
}

QString wo(const Bedingung& b) { return b.sql.isEmpty() ? QString() : QStringLiteral(" where ") + b.sql; }
QString und(const Bedingung& b) { return b.sql.isEmpty() ? QString() : QStringLiteral(" and ") + b.sql; }

// Herd piglet sales and purchases (Kennung 0) belong to the whole herd and to the set of sows.
bool mitherde(const Deckungsbeitragsoptionen& o) {
  return !o.nachtier && (o.tierauswahl == AlleTiere || o.tierauswahl == AlleSauen);
}

// Kept apart from the shared reader: any character may separate the parts ("15/03/2024" reads too).
QDate datum(const QVariant& v) {
  const QString t = v.toString();  // "dd.mm.yyyy" or ""
  if (t.size() != 10) return {};
  return QDate(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
}

qint64 geld(const QVariant& v) { return v.isNull() ? 0 : std::llround(v.toDouble() * 10000.0); }

// The feed rate of an animal's kind (as the file compares "case Art when 'Sau'"); 0 for piglets
// and other kinds.
qint64 futtersatz(const Deckungsbeitragsoptionen& o, const QString& art) {
  if (dateigleich(art, QStringLiteral("Sau"))) return o.futtersatz[0];
  if (dateigleich(art, QStringLiteral("Eber"))) return o.futtersatz[1];
  if (dateigleich(art, QStringLiteral("Mast"))) return o.futtersatz[2];
  return 0;
}

qint64 futterkosten(qint64 satz, qint64 tage) { return zehntausendstelanteil(satz, tage, 365, 2); }

// As the window does it: no animal field ticked lists all four, so the sum row has its first cell.
Deckungsbeitragsoptionen vollstaendig(Deckungsbeitragsoptionen o) {
  if (std::none_of(o.tierfelder.begin(), o.tierfelder.end(), [](bool b) { return b; })) o.tierfelder.fill(true);
  return o;
}

struct Zeile {
  QStringList kopf;
  std::array<qint64, kPosten> werte{};
};

// The list from the computed rows: columns, the rows and the sum row.
Liste liste(const Deckungsbeitragsoptionen& o, const QVector<Zeile>& zeilen) {
  Liste l;
  int kopfspalten = 1;
  if (o.nachtier) {
    static const char* const schluessel[4] = {"art", "nummer", "gruppe", "stallnr"};
    static const char* const titel[4] = {"Art", "Nummer", "Gruppe", "Stallnr"};
    kopfspalten = 0;
    for (int k = 0; k < 4; ++k)
      if (o.tierfelder[k]) {
        l.spaltehinzufuegen(QString::fromLatin1(schluessel[k]), QString::fromLatin1(titel[k]));
        ++kopfspalten;
      }
  } else {
    l.spaltehinzufuegen(QStringLiteral("jahr"), QStringLiteral("Jahr"));
  }
  for (int i = 0; i < kPosten; ++i)
    if (o.posten[i]) l.spaltehinzufuegen(QString::number(i), postentitel()[i], Listenspalte::Rechts, Listenspalte::Geld);
  l.spaltehinzufuegen(QStringLiteral("10"), postentitel()[kPosten], Listenspalte::Rechts, Listenspalte::Geld);

  std::array<qint64, kPosten + 1> gesamt{};
  l.zeilen.reserve(zeilen.size() + 1);
  l.schluessel.reserve(zeilen.size() + 1);
  for (const Zeile& z : zeilen) {
    QStringList zellen;
    zellen.reserve(z.kopf.size() + kPosten + 1);
    zellen += z.kopf;
    qint64 summe = 0;
    for (int i = 0; i < kPosten; ++i) {
      if (!o.posten[i]) continue;
      zellen << waehrungsformat(z.werte[i]);
      summe += i <= Ferkelverkauf ? z.werte[i] : -z.werte[i];
      gesamt[i] += z.werte[i];
    }
    gesamt[kPosten] += summe;
    zellen << waehrungsformat(summe);
    l.zeilen.push_back(std::move(zellen));
    l.schluessel.push_back(0);
  }
  bool summenzeile = false;
  for (qint64 g : gesamt) summenzeile = summenzeile || g != 0;
  if (summenzeile) {
    QStringList zellen{QStringLiteral("SUMME")};
    for (int k = 1; k < kopfspalten; ++k) zellen << QString();
    for (int i = 0; i < kPosten; ++i)
      if (o.posten[i]) zellen << waehrungsformat(gesamt[i]);
    zellen << waehrungsformat(gesamt[kPosten]);
    l.zeilehinzufuegen(zellen);
  }
  return l;
}

QStringList tierkopf(const Deckungsbeitragsoptionen& o, const Abfrage& q) {
  QStringList kopf;
  static const char* const felder[4] = {"Art", "Nummer", "Gruppe", "Stallnr"};
  for (int k = 0; k < 4; ++k)
    if (o.tierfelder[k]) kopf << q.text(QString::fromLatin1(felder[k]));
  return kopf;
}

void melden(const Fortschritt& f, int wert, int maximum) {
  if (f) f(wert, maximum);
}

}  // namespace

const std::array<QString, kPosten + 1>& postentitel() {
  static const std::array<QString, kPosten + 1> t{
      QStringLiteral("E_Tierverkauf"),   QStringLiteral("E_Ferkelverkauf"), QStringLiteral("A_Tiereinkauf"),
      QStringLiteral("A_Belegung"),      QStringLiteral("A_Ferkelung"),     QStringLiteral("A_Trächtigkeit"),
      QStringLiteral("A_Verluste"),      QStringLiteral("A_Behandlung"),    QStringLiteral("A_Ferkeleinkauf"),
      QStringLiteral("A_Futterkosten"),  QStringLiteral("Summe")};
  return t;
}

std::optional<int> wirtschaftsjahr(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() != 4) return std::nullopt;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return std::nullopt;
  const int j = t.toInt();
  if (j < kErstesWirtschaftsjahr || j > kLetztesWirtschaftsjahr) return std::nullopt;
  return j;
}

QStringList deckungsbeitragpruefen(const QString& vonjahr, const QString& bisjahr) {
  QStringList befunde;
  const std::optional<int> von = wirtschaftsjahr(vonjahr), bis = wirtschaftsjahr(bisjahr);
  if (von && bis) {
    if (*von > *bis)
      befunde << QStringLiteral("...das 'Wirtschaftsjahr von' größer ist als das 'Wirtschaftsjahr bis'.");
    else if (*bis - *von > kHoechsteJahresspanne)
      befunde << QStringLiteral("...die Auswertung max. über 30 Jahre erlaubt ist.");
  }
  auto vierstellig = [](const QString& t) {
    const QString s = t.trimmed();
    if (s.size() != 4) return false;
    for (QChar c : s)
      if (c < u'0' || c > u'9') return false;
    return true;
  };
  if (!vierstellig(vonjahr) || !vierstellig(bisjahr))
    befunde << QStringLiteral("...das Wirtschaftsjahr immer 4-stellig angegeben werden muß.");
  else if (!von || !bis)
    befunde << QStringLiteral("...das Wirtschaftsjahr zwischen %1 und %2 liegen muß.")
                   .arg(kErstesWirtschaftsjahr)
                   .arg(kLetztesWirtschaftsjahr);
  return befunde;
}

qint64 futtertage(const QDate& zugang, const QDate& geburt, const QDate& abgang, int vonjahr, int bisjahr) {
  QDate beginn = zugang.isValid() ? zugang : geburt;
  if (beginn.isValid()) {
    if (beginn.year() > bisjahr) return 0;
    if (beginn.year() < vonjahr) beginn = QDate(vonjahr, 1, 1);
  } else {
    beginn = QDate(vonjahr, 1, 1);
  }
  QDate ende = abgang;
  if (ende.isValid()) {
    if (ende.year() < vonjahr) return 0;
    if (ende.year() > bisjahr) ende = QDate(bisjahr, 12, 31);
  } else {
    ende = QDate(bisjahr, 12, 31);
  }
  return qMax<qint64>(0, beginn.daysTo(ende) + 1);
}

QString waehrungsformat(qint64 zehntausendstel) {
  static const QString null = QStringLiteral("0,00 €");
  if (zehntausendstel > -50 && zehntausendstel < 50) return null;  // the most frequent cell, shared
  QString t = zehntausendstelformat(zehntausendstel, 2);  // "-1234,56"
  const bool minus = t.startsWith(u'-');
  if (minus) t.remove(0, 1);
  const int komma = int(t.indexOf(u','));
  for (int i = (komma < 0 ? int(t.size()) : komma) - 3; i > 0; i -= 3) t.insert(i, u'.');
  if (minus) t.prepend(u'-');
  return t + QStringLiteral(" €");
}

// ================================================================== fast form

namespace {

// A statement read straight by column number: the passes over every animal and every booking
// read only whole numbers, which need no value wrapper per cell.
class Roh {
 public:
  Roh(Datenbank& db, const QString& sql, const QVariantList& werte) : a_(db, sql) {
    for (int i = 0; i < werte.size(); ++i) a_.binden(i + 1, werte[i]);
  }
  bool naechste() { return a_.schritt(); }
  qint64 zahl(int i) const { return a_.zahl(i); }
  QString text(int i) const { return a_.qtext(i); }

 private:
  Anweisung a_;
};

// The value of a money field in ten-thousandths, as stored (rounded to four decimals); 0 for Null.
QString geldwertsql(const QString& feld) {
  return QStringLiteral("coalesce(cast(round(%1 * 10000) as integer), 0)").arg(feld);
}

// One animal as the fast form reads it: years and day numbers computed by the database, money in
// ten-thousandths, so a pass over every animal converts no date text.
struct Tierdaten {
  QStringList kopf;
  qint64 id = 0;
  bool mitnummer = false;
  int abgangsjahr = 0, kaufjahr = 0;  // 0: no date
  qint64 verkauf = 0, einkauf = 0;
  qint64 beginn = 0, ende = 0;        // Julian day numbers; 0: no date
  qint64 satz = 0;                    // feed rate of its kind
};

// Every animal of the condition, one call each.
template <class F>
void tierelesen(Datenbank& db, const Deckungsbeitragsoptionen& o, const Bedingung& f, bool mitkopf, F&& je) {
  // The kind as a number (1 sow, 2 boar, 3 fattening pig, 0 other) and day numbers only for the
  // kinds that can carry a feed rate: most rows are piglets.
  Roh q(db,
      QStringLiteral("select case Art when 'Sau' then 1 when 'Eber' then 2 when 'Mast' then 3 else 0 end, %1, ID, "
                     "Nummer IS NOT NULL, "
                     "cast(substr(Abgangsdatum, 1, 4) as integer), cast(round(Verkaufspreis * 10000) as integer), "
                     "cast(substr(coalesce(Zugangsdatum, Geburtsdatum), 1, 4) as integer), "
                     "cast(round(Einkaufspreis * 10000) as integer), "
                     "case when Art in ('Sau', 'Eber', 'Mast') then "
                     "cast(julianday(coalesce(Zugangsdatum, Geburtsdatum)) + 0.5 as integer) end, "
                     "case when Art in ('Sau', 'Eber', 'Mast') then cast(julianday(Abgangsdatum) + 0.5 as integer) "
                     "end from Sauen")
              .arg(mitkopf ? QStringLiteral("Art, Nummer, Gruppe, Stallnr") : QStringLiteral("null, null, null, null")) +
          wo(f) + QStringLiteral(" order by ID"),
      f.werte);
  Tierdaten t;
  while (q.naechste()) {
    if (mitkopf) {
      t.kopf.clear();
      for (int k = 0; k < 4; ++k)
        if (o.tierfelder[k]) t.kopf << q.text(1 + k);
    }
    const qint64 art = q.zahl(0);
    t.id = q.zahl(5);
    t.mitnummer = q.zahl(6) != 0;
    t.abgangsjahr = int(q.zahl(7));
    t.verkauf = q.zahl(8);
    t.kaufjahr = int(q.zahl(9));
    t.einkauf = q.zahl(10);
    t.beginn = q.zahl(11);
    t.ende = q.zahl(12);
    t.satz = art >= 1 && art <= 3 ? o.futtersatz[art - 1] : 0;
    je(t);
  }
}

// Feed days between two Julian days (both counted) of an animal present from beginn to ende (0:
// from the first / to the last day): the same rule as futtertage.
qint64 futtertagejd(qint64 beginn, qint64 ende, qint64 von, qint64 bis) {
  const qint64 b = beginn == 0 ? von : qMax(beginn, von);
  const qint64 e = ende == 0 ? bis : qMin(ende, bis);
  return qMax<qint64>(0, e - b + 1);
}

bool imjahr(int jahr, const Deckungsbeitragsoptionen& o) { return jahr != 0 && jahr >= o.vonjahr && jahr <= o.bisjahr; }

}  // namespace

Liste deckungsbeitrag(Datenbank& db, const Deckungsbeitragsoptionen& optionen, const Fortschritt& fortschritt) {
  const Deckungsbeitragsoptionen o = vollstaendig(optionen);
  const QString von = iso(o.vonjahr, "01-01"), bis = iso(o.bisjahr, "12-31");
  QVector<Zeile> zeilen;
  if (!o.nachtier) {
    const int jahre = o.bisjahr - o.vonjahr + 1;
    if (jahre <= 0) return liste(o, zeilen);
    zeilen.resize(jahre);
    for (int j = 0; j < jahre; ++j) zeilen[j].kopf << QString::number(o.vonjahr + j);
    // Sale, purchase and feed in one pass over the animals, which also gives the animals whose
    // bookings count. Sale, purchase and bookings count, with choice 0, only animals with a number;
    // the feed charge every animal of the set.
    QVector<qint64> imsatz;  // ascending, as the animals are read
    QVector<qint64> jahresanfang(jahre), jahresende(jahre);
    for (int j = 0; j < jahre; ++j) {
      jahresanfang[j] = QDate(o.vonjahr + j, 1, 1).toJulianDay();
      jahresende[j] = QDate(o.vonjahr + j, 12, 31).toJulianDay();
    }
    tierelesen(db, o, tierfilter(o, false), false, [&](const Tierdaten& t) {
      if (t.mitnummer || o.tierauswahl != AlleTiere) {
        imsatz.push_back(t.id);
        if (o.posten[Tierverkauf] && imjahr(t.abgangsjahr, o))
          zeilen[t.abgangsjahr - o.vonjahr].werte[Tierverkauf] += t.verkauf;
        if (o.posten[Tiereinkauf] && imjahr(t.kaufjahr, o))
          zeilen[t.kaufjahr - o.vonjahr].werte[Tiereinkauf] += t.einkauf;
      }
      if (o.posten[Futterkosten] && t.satz != 0)
        for (int j = 0; j < jahre; ++j)
          if (const qint64 tage = futtertagejd(t.beginn, t.ende, jahresanfang[j], jahresende[j]); tage > 0)
            zeilen[j].werte[Futterkosten] += futterkosten(t.satz, tage);
    });
    // The bookings, each row added to its year when its animal is in the set: joined in memory (a
    // join in the database would read the large animal table once per booking, a grouping sort
    // every booking).
    for (const Buchungsposten& b : kBuchungsposten) {
      if (!o.posten[b.posten]) continue;
      const bool herde = (b.posten == Ferkelverkauf || b.posten == Ferkeleinkauf) && mitherde(o);
      Roh q(db,
            QStringLiteral("select coalesce(Kennung, -1), cast(substr(Datum, 1, 4) as integer), %1 from \"%2\" "
                           "where Datum between ? and ?")
                .arg(geldwertsql(QString::fromUtf8(b.feld)), QString::fromUtf8(b.tabelle)),
            {von, bis});
      while (q.naechste()) {
        const qint64 kennung = q.zahl(0);
        const qint64 j = q.zahl(1) - o.vonjahr;
        if (j >= 0 && j < jahre &&
            (kennung == 0 ? herde : std::binary_search(imsatz.cbegin(), imsatz.cend(), kennung)))
          zeilen[j].werte[b.posten] += q.zahl(2);
      }
    }
    melden(fortschritt, jahre, jahre);
    return liste(o, zeilen);
  }

  // By animal: one sum per item and animal, over the whole span.
  QHash<qint64, std::array<qint64, kPosten>> summen;
  for (const Buchungsposten& b : kBuchungsposten) {
    if (!o.posten[b.posten]) continue;
    Roh q(db,
          QStringLiteral("select Kennung, %1 from \"%2\" where Datum between ? and ? and Kennung <> 0")
              .arg(geldwertsql(QString::fromUtf8(b.feld)), QString::fromUtf8(b.tabelle)),
          {von, bis});
    while (q.naechste()) summen[q.zahl(0)][b.posten] += q.zahl(1);
  }
  const qint64 spannenanfang = QDate(o.vonjahr, 1, 1).toJulianDay(), spannenende = QDate(o.bisjahr, 12, 31).toJulianDay();
  const Bedingung f = tierfilter(o, false);
  const int anzahl = int(db.wert(QStringLiteral("select count(*) from Sauen") + wo(f), f.werte).toLongLong());
  zeilen.reserve(anzahl);
  tierelesen(db, o, f, true, [&](const Tierdaten& t) {
    Zeile z;
    z.kopf = t.kopf;
    const auto it = summen.constFind(t.id);
    if (it != summen.cend()) z.werte = *it;
    if (o.posten[Tierverkauf] && imjahr(t.abgangsjahr, o)) z.werte[Tierverkauf] = t.verkauf;
    if (o.posten[Tiereinkauf] && imjahr(t.kaufjahr, o)) z.werte[Tiereinkauf] = t.einkauf;
    if (o.posten[Futterkosten] && t.satz != 0)
      z.werte[Futterkosten] = futterkosten(t.satz, futtertagejd(t.beginn, t.ende, spannenanfang, spannenende));
    zeilen.push_back(std::move(z));
    if (zeilen.size() % 1024 == 0) melden(fortschritt, int(zeilen.size()), anzahl);
  });
  melden(fortschritt, int(zeilen.size()), anzahl);
  return liste(o, zeilen);
}

// ================================================================== plain form

namespace {

// The feed charge of one animal worked out on its own, not by the helper the fast form uses:
// the yearly rate (in ten-thousandths) times the days over 365, in whole cents, a half cent
// away from zero.
qint64 futteranteil(qint64 satz, qint64 tage) {
  const qint64 n = satz * tage, d = 365 * 100;
  const qint64 cent = ((n < 0 ? -n : n) * 2 + d) / (2 * d);
  return (n < 0 ? -cent : cent) * 100;
}

}  // namespace

Liste deckungsbeitragEinzeln(Datenbank& db, const Deckungsbeitragsoptionen& optionen,
                             const Fortschritt& fortschritt) {
  const Deckungsbeitragsoptionen o = vollstaendig(optionen);
  QVector<Zeile> zeilen;
  auto summe = [&](const QString& sql, const QVariantList& werte) { return db.wert(sql, werte).toLongLong(); };
  if (!o.nachtier) {
    const int jahre = o.bisjahr - o.vonjahr + 1;
    for (int jahr = o.vonjahr; jahr <= o.bisjahr; ++jahr) {
      const QString von = iso(jahr, "01-01"), bis = iso(jahr, "12-31");
      const Bedingung f = tierfilter(o, true);
      Zeile z;
      z.kopf << QString::number(jahr);
      if (o.posten[Tierverkauf])
        z.werte[Tierverkauf] = summe(QStringLiteral("select %1 from Sauen where Abgangsdatum >= ? and Abgangsdatum <= ?%2")
                                         .arg(geldsumme("Verkaufspreis"), und(f)),
                                     QVariantList{von, bis} + f.werte);
      if (o.posten[Tiereinkauf])
        z.werte[Tiereinkauf] = summe(
            QStringLiteral("select %1 from Sauen where ((Zugangsdatum IS NULL and Geburtsdatum >= ? and "
                           "Geburtsdatum <= ?) or (Zugangsdatum >= ? and Zugangsdatum <= ?))%2")
                .arg(geldsumme("Einkaufspreis"), und(f)),
            QVariantList{von, bis, von, bis} + f.werte);
      for (const Buchungsposten& b : kBuchungsposten) {
        if (!o.posten[b.posten]) continue;
        z.werte[b.posten] = summe(QStringLiteral("select %1 from \"%2\", Sauen where Datum >= ? and Datum <= ? and "
                                                 "Kennung = Sauen.ID%3")
                                      .arg(geldsumme(QString::fromUtf8(b.tabelle) + "." + QString::fromUtf8(b.feld)),
                                           QString::fromUtf8(b.tabelle), und(f)),
                                  QVariantList{von, bis} + f.werte);
        if ((b.posten == Ferkelverkauf || b.posten == Ferkeleinkauf) && mitherde(o))
          z.werte[b.posten] += summe(QStringLiteral("select %1 from Ferkelverkauf where Datum >= ? and Datum <= ? "
                                                    "and Kennung = 0")
                                         .arg(geldsumme(QString::fromUtf8(b.feld))),
                                     {von, bis});
      }
      if (o.posten[Futterkosten]) {
        const Bedingung ff = tierfilter(o, false);
        Abfrage q = db.abfrage(
            QStringLiteral("select Art, Geburtsdatum, Zugangsdatum, Abgangsdatum from Sauen") + wo(ff), ff.werte);
        while (q.naechste()) {
          const qint64 satz = futtersatz(o, q.text(0));
          if (satz != 0)
            z.werte[Futterkosten] +=
                futteranteil(satz, futtertage(datum(q.wert(2)), datum(q.wert(1)), datum(q.wert(3)), jahr, jahr));
        }
      }
      zeilen.push_back(std::move(z));
      melden(fortschritt, jahr - o.vonjahr + 1, jahre);
    }
    return liste(o, zeilen);
  }

  const QString von = iso(o.vonjahr, "01-01"), bis = iso(o.bisjahr, "12-31");
  const Bedingung f = tierfilter(o, false);
  Abfrage q = db.abfrage(QStringLiteral("select Art, Nummer, Gruppe, Stallnr, Geburtsdatum, Zugangsdatum, "
                                        "Einkaufspreis, Abgangsdatum, Verkaufspreis, ID from Sauen") +
                             wo(f) + QStringLiteral(" order by ID"),
                         f.werte);
  while (q.naechste()) {
    Zeile z;
    z.kopf = tierkopf(o, q);
    const qint64 id = q.zahl(QStringLiteral("ID"));
    const QDate geburt = datum(q.wert(4)), zugang = datum(q.wert(5)), abgang = datum(q.wert(7));
    if (o.posten[Tierverkauf] && abgang.isValid() && abgang.year() >= o.vonjahr && abgang.year() <= o.bisjahr)
      z.werte[Tierverkauf] = geld(q.wert(8));
    const QDate kauf = zugang.isValid() ? zugang : geburt;
    if (o.posten[Tiereinkauf] && kauf.isValid() && kauf.year() >= o.vonjahr && kauf.year() <= o.bisjahr)
      z.werte[Tiereinkauf] = geld(q.wert(6));
    for (const Buchungsposten& b : kBuchungsposten)
      if (o.posten[b.posten])
        z.werte[b.posten] = summe(QStringLiteral("select %1 from \"%2\" where Kennung = ? and Datum >= ? and Datum <= ?")
                                      .arg(geldsumme(QString::fromUtf8(b.feld)), QString::fromUtf8(b.tabelle)),
                                  {id, von, bis});
    if (o.posten[Futterkosten]) {
      const qint64 satz = futtersatz(o, q.text(0));
      if (satz != 0) z.werte[Futterkosten] = futteranteil(satz, futtertage(zugang, geburt, abgang, o.vonjahr, o.bisjahr));
    }
    zeilen.push_back(std::move(z));
    melden(fortschritt, int(zeilen.size()), 0);
  }
  return liste(o, zeilen);
}

}  // namespace ebrix
