/*
 * Builds the statutory stock register: the counts of sows, boars, fattening pigs and optionally
 * piglets on the first and last day, the arrival, departure and piglet lines of the period, and
 * its paged text. bestandsregister gets the counts and single lines from one pass over Sauen
 * (tierdurchlauf), summed lines from grouped queries and piglet figures from the booking tables.
 * bestandsregisterEinzeln reads every animal and booking and decides each condition in C++, to
 * check the first against. Both hand their lines to sortieren, which orders them by date and keeps
 * each day's lines in the order they were appended. bestandsregistertext turns either result into
 * pages.
 */
#include "reports/bestandsregister.h"

#include <QDate>
#include <algorithm>
#include <tuple>

#include "core/prozeduren.h"
#include "core/textseiten.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// The text of datumwert's value; the yardstick passes both the period bounds and the stored dates
// through it, so they compare as text in one form.
QString iso(const QString& ddmmyyyy) { return datumwert(ddmmyyyy).toString(); }

// An empty text counts as no date, as files edited elsewhere hold them.
QString ohneleer(const QString& feld) { return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(feld); }

// A SQL sum over no rows is NULL; it counts as 0 here, so an empty table adds nothing.
qint64 ganzzahl(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

// The piglet stock at both days: live-born minus losses plus bought minus sold up to each, every
// table read once ("+Datum": the stored text as it is, see below). A booking with an empty date
// lies on no day; as text it would sort before every date.
std::pair<qint64, qint64> ferkelam(Datenbank& db, const QVariant& von, const QVariant& bis) {
  qint64 anfang = 0, ende = 0;
  // Each call queries one table once, with von and bis bound to the two sums. A row after the day
  // gets NULL from the case and is left out of that day's sum. A NULL or empty Datum fails "<> ''"
  // and counts on neither day.
  auto summen = [&](const char* tabelle, const char* feld, int vorzeichen) {
    Abfrage q = db.abfrage(QStringLiteral("select sum(case when +Datum <= ? then %2 end), "
                                          "sum(case when +Datum <= ? then %2 end) from %1 where +Datum <> ''")
                               .arg(QLatin1String(tabelle), QLatin1String(feld)),
                           {von, bis});
    if (!q.naechste()) return;
    anfang += vorzeichen * ganzzahl(q.wert(0));
    ende += vorzeichen * ganzzahl(q.wert(1));
  };
  // Example: up to von 10 born alive, 2 lost, 3 bought and 1 sold give 10 - 2 + 3 - 1 = 10 piglets
  // at the start.
  summen("Ferkelung", "Ferkel_Lebendig", 1);
  summen("Verluste", "Anzahl_Ferkel", -1);
  // Ferkelverkauf is queried twice, once per column: purchases add, sales subtract.
  summen("Ferkelverkauf", "Anzahl_Einkauf", 1);
  summen("Ferkelverkauf", "Anzahl_Verkauf", -1);
  return {anfang, ende};
}

// The stock on both days and the arrival and departure lines of the period, in one pass over the
// animals that are no piglets: the engine judges every condition, the pass only adds up.
struct Tierdurchlauf {
  Bestandszahlen anfang, ende;
  QVector<Registerzeile> zugaenge, abgaenge;  // each in date order, then by ID
};

// With zeilen false only the counts are made (the summed register builds its lines from grouped
// queries instead).
Tierdurchlauf tierdurchlauf(Datenbank& db, const Bestandsregisteroptionen& o, bool zeilen) {
  const QVariant von = datumwert(o.von), bis = datumwert(o.bis);
  // "+Feld" compares the stored text as it is: the date column's numeric affinity would otherwise
  // try to read the bound date as a number on every row, with the same outcome.
  const QString anwesend = QStringLiteral("(%1 or +Zugangsdatum <= ?) and (%2 or +Abgangsdatum >= ?)")
                               .arg(ohneleer("+Zugangsdatum"), ohneleer("+Abgangsdatum"));
  // The bound values in order: von, von (present at the start, column 9), bis, bis (at the end,
  // column 10), von, bis (arrival in the period, 11), von, bis (departure in the period, 12), then
  // von, von, bis for the where clause. Columns 13 and 14 give each date as stored text, the key
  // of ordnen.
  Abfrage q = db.abfrage(
      QStringLiteral("select Nummer, Art, Ohrmarke, Zugangsdatum, Lieferant, Abgangsdatum, Abnehmer, ID, "
                     "case when Art = 'Sau' then 1 when Art = 'Eber' then 2 when Art = 'Mast' then 3 else 0 end, "
                     "%1, %1, +Zugangsdatum >= ? and +Zugangsdatum <= ?, +Abgangsdatum >= ? and +Abgangsdatum <= ?, "
                     "Zugangsdatum || '', Abgangsdatum || '' from Sauen where Art <> 'Ferkel' and Art <> '' and "
                     // the animals any of the four columns can count: still there at the start, or come in the period
                     "(%2 or +Abgangsdatum >= ? or (+Zugangsdatum >= ? and +Zugangsdatum <= ?))")
          .arg(anwesend, ohneleer("+Abgangsdatum")),
      {von, von, bis, bis, von, bis, von, bis, von, von, bis});
  // The sort key of one line: the stored date's bytes, the animal's ID, and the line's index in
  // the unsorted list.
  struct Schluessel {
    QByteArray datum;
    qint64 id;
    int zeile;
  };
  QVector<Schluessel> zu, ab;
  Tierdurchlauf d;
  // Kind code 0 (any kind other than Sau, Eber, Mast) is counted nowhere.
  auto zaehlen = [](Bestandszahlen& z, int art) {
    if (art == 1) ++z.sauen;
    else if (art == 2) ++z.eber;
    else if (art == 3) ++z.mast;
  };
  while (q.naechste()) {
    const int art = int(q.wert(8).toLongLong());
    if (q.wert(9).toLongLong()) zaehlen(d.anfang, art);
    if (q.wert(10).toLongLong()) zaehlen(d.ende, art);
    if (!zeilen) continue;
    // Arrival first, then departure: an animal that comes and goes in the period gives one line in
    // each list.
    for (int zugang = 1; zugang >= 0; --zugang) {
      if (!q.wert(zugang ? 11 : 12).toLongLong()) continue;
      Registerzeile z;
      z.datum = sqltext(q.wert(zugang ? 3 : 5));
      (zugang ? z.dazu : z.weg) = QStringLiteral("1");
      z.art = sqltext(q.wert(1));
      z.saunr = sqltext(q.wert(0));
      z.ohrmarke = sqltext(q.wert(2));
      z.name = sqltext(q.wert(zugang ? 4 : 6));
      QVector<Registerzeile>& liste = zugang ? d.zugaenge : d.abgaenge;
      (zugang ? zu : ab).append({q.wert(zugang ? 13 : 14).toString().toUtf8(), q.wert(7).toLongLong(), int(liste.size())});
      liste.append(std::move(z));
    }
  }
  // The order the engine gave with "order by <date>, ID": stored text byte by byte, then ID.
  auto ordnen = [](QVector<Schluessel>& k, QVector<Registerzeile>& liste) {
    // Byte order of the stored text, then ID, as the engine would give with "order by <date>, ID".
    std::sort(k.begin(), k.end(), [](const Schluessel& a, const Schluessel& b) {
      const int c = a.datum.compare(b.datum);
      return c != 0 ? c < 0 : a.id < b.id;
    });
    QVector<Registerzeile> sortiert;
    sortiert.reserve(liste.size());
    for (const Schluessel& s : k) sortiert.append(std::move(liste[s.zeile]));
    liste = std::move(sortiert);
  };
  ordnen(zu, d.zugaenge);
  ordnen(ab, d.abgaenge);
  // Without the piglet option both piglet counts stay 0.
  if (o.ferkel) {
    std::tie(d.anfang.ferkel, d.ende.ferkel) = ferkelam(db, von, bis);
  }
  return d;
}

QString schluessel(const QString& ddmmyyyy) { return datumsortierbar(ddmmyyyy); }

// Each line's key is made once, not at every comparison; lines of one day keep their order.
void sortieren(QVector<Registerzeile>& zeilen) {
  QVector<std::pair<QString, int>> folge;
  folge.reserve(zeilen.size());
  for (int i = 0; i < zeilen.size(); ++i) folge.append({schluessel(zeilen[i].datum), i});
  std::stable_sort(folge.begin(), folge.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QVector<Registerzeile> sortiert;
  sortiert.reserve(zeilen.size());
  for (const auto& f : folge) sortiert.append(std::move(zeilen[f.second]));
  zeilen = std::move(sortiert);
}

QString zahltext(const QVariant& v) { return sqltext(v); }

}  // namespace

QStringList bestandsregisterpruefen(const Bestandsregisteroptionen& o) {
  // Only the first finding is returned; equal von and bis pass.
  if (!istdatum(o.von) || !istdatum(o.bis)) return {QStringLiteral("...der Zeitbereich nicht korrekt ist.")};
  if (datumsortierbar(o.von) > datumsortierbar(o.bis))
    return {QStringLiteral("...das Datum von kleiner sein muß als das Datum bis.")};
  return {};
}

Bestandsregister bestandsregister(Datenbank& db, const Bestandsregisteroptionen& o) {
  Bestandsregister r;
  // Single lines only when not summed; in the summed register the pass gives the counts alone.
  Tierdurchlauf d = tierdurchlauf(db, o, !o.summiert);
  r.anfang = d.anfang;
  r.ende = d.ende;
  r.zeilen = std::move(d.zugaenge);
  // Arrivals before departures; sortieren keeps that order within a day.
  r.zeilen += std::move(d.abgaenge);
  const QVariantList zeitraum{datumwert(o.von), datumwert(o.bis)};
  const QString tierart = QStringLiteral("Art <> 'Ferkel' and Art <> ''");

  // The loop runs only for the summed register, first for arrivals, then for departures.
  for (int zugang = 1; zugang >= 0 && o.summiert; --zugang) {
    const QString datum = zugang ? QStringLiteral("Zugangsdatum") : QStringLiteral("Abgangsdatum");
    const QString partner = zugang ? QStringLiteral("Lieferant") : QStringLiteral("Abnehmer");
    const QString bereich = QStringLiteral("%1 and %2 >= ? and %2 <= ?").arg(tierart, datum);
    // Grouped case-blind by kind and partner, as the register has always counted them.
    Abfrage q = db.abfrage(QStringLiteral("select count(*), min(Art), %1, min(%2) from Sauen where %3 "
                                          "group by %1, Art, %2 order by %1, Art, %2")
                               .arg(datum, partner, bereich),
                           zeitraum);
    // count(*) becomes the line's ZU or AB figure; min picks one spelling of kind and partner for
    // the group.
    while (q.naechste()) {
      Registerzeile z;
      z.datum = sqltext(q.wert(2));
      (zugang ? z.dazu : z.weg) = QString::number(q.wert(0).toLongLong());
      z.art = sqltext(q.wert(1));
      z.name = sqltext(q.wert(3));
      r.zeilen << z;
    }
  }
  if (o.ferkel) {
    // Birth lines: all born under ZU, the dead under AB. Loss lines put the lost piglets under AB;
    // trade lines put purchases under ZU, sales under AB and the customer as partner.
    Abfrage f = db.abfrage(QStringLiteral("select Datum, Ferkel_Gesamt, Ferkel_Tot from Ferkelung where Datum >= ? and "
                                          "Datum <= ? order by Datum, ID"),
                           zeitraum);
    while (f.naechste())
      r.zeilen << Registerzeile{sqltext(f.wert(0)), zahltext(f.wert(1)), zahltext(f.wert(2)), QStringLiteral("Ferkel"),
                                {}, {}, {}, QStringLiteral("Ferkelung")};
    Abfrage v = db.abfrage(
        QStringLiteral("select Datum, Anzahl_Ferkel from Verluste where Datum >= ? and Datum <= ? order by Datum, ID"),
        zeitraum);
    while (v.naechste())
      r.zeilen << Registerzeile{sqltext(v.wert(0)), {}, zahltext(v.wert(1)), QStringLiteral("Ferkel"), {}, {}, {},
                                QStringLiteral("Verluste")};
    Abfrage h = db.abfrage(QStringLiteral("select Datum, Anzahl_Einkauf, Anzahl_Verkauf, Kunde from Ferkelverkauf where "
                                          "Datum >= ? and Datum <= ? order by Datum, ID"),
                           zeitraum);
    while (h.naechste())
      r.zeilen << Registerzeile{sqltext(h.wert(0)), zahltext(h.wert(1)), zahltext(h.wert(2)), QStringLiteral("Ferkel"),
                                {}, {}, sqltext(h.wert(3)), QStringLiteral("Ein- und Verkauf")};
  }
  sortieren(r.zeilen);
  return r;
}

// Every row of Sauen is read once and then filtered in C++, so the engine decides no condition
// here.
Bestandsregister bestandsregisterEinzeln(Datenbank& db, const Bestandsregisteroptionen& o) {
  Bestandsregister r;
  const QString von = iso(o.von), bis = iso(o.bis);
  struct Tier {
    QString nummer, art, ohrmarke, zugang, abgang, lieferant, abnehmer;
    qint64 id;
  };
  QVector<Tier> tiere;
  Abfrage q = db.abfrage(
      QStringLiteral("select Nummer, Art, Ohrmarke, Zugangsdatum, Abgangsdatum, Lieferant, Abnehmer, ID from Sauen"));
  while (q.naechste())
    tiere << Tier{sqltext(q.wert(0)), sqltext(q.wert(1)), sqltext(q.wert(2)), iso(q.text(3)), iso(q.text(4)),
                  sqltext(q.wert(5)), sqltext(q.wert(6)), q.wert(7).toLongLong()};
  auto zaehlen = [&](Bestandszahlen& z, const QString& tag) {
    for (const Tier& t : tiere) {
      // An empty date sets no limit; an arrival after the day or a departure before it leaves the
      // animal out.
      if (!t.zugang.isEmpty() && t.zugang > tag) continue;
      if (!t.abgang.isEmpty() && t.abgang < tag) continue;
      if (dateigleich(t.art, QStringLiteral("Sau"))) ++z.sauen;
      else if (dateigleich(t.art, QStringLiteral("Eber"))) ++z.eber;
      else if (dateigleich(t.art, QStringLiteral("Mast"))) ++z.mast;
    }
  };
  zaehlen(r.anfang, von);
  zaehlen(r.ende, bis);

  struct Buchung {
    QString datum;
    QVariantList werte;
  };
  // The first column of each booking is its date through iso, the rest are kept as read.
  auto lesen = [&](const QString& sql) {
    QVector<Buchung> b;
    Abfrage a = db.abfrage(sql);
    while (a.naechste()) {
      Buchung x{iso(a.text(0)), {}};
      for (int i = 1; i < a.spaltenanzahl(); ++i) x.werte << a.wert(i);
      b << x;
    }
    return b;
  };
  if (o.ferkel) {
    // Bookings without a date count on no day; example: births of 5 on the start day and 4 after
    // it give 5 at the start.
    auto summe = [&](const QVector<Buchung>& b, const QString& tag, int i) {
      qint64 s = 0;
      for (const Buchung& x : b)
        if (!x.datum.isEmpty() && x.datum <= tag) s += ganzzahl(x.werte[i]);
      return s;
    };
    const auto geburten = lesen(QStringLiteral("select Datum, Ferkel_Lebendig from Ferkelung order by ID"));
    const auto verluste = lesen(QStringLiteral("select Datum, Anzahl_Ferkel from Verluste order by ID"));
    const auto handel = lesen(QStringLiteral("select Datum, Anzahl_Einkauf, Anzahl_Verkauf from Ferkelverkauf order by ID"));
    for (auto [z, tag] : {std::pair{&r.anfang, von}, std::pair{&r.ende, bis}})
      z->ferkel = summe(geburten, tag, 0) - summe(verluste, tag, 0) + summe(handel, tag, 0) - summe(handel, tag, 1);
  }

  // Both bounds belong to the period; an empty date lies outside it.
  auto imzeitraum = [&](const QString& d) { return !d.isEmpty() && d >= von && d <= bis; };
  // Animals with an empty kind or kind Ferkel give no arrival or departure line.
  auto zaehltart = [](const QString& art) {
    return !art.isEmpty() && !dateigleich(art, QStringLiteral("Ferkel"));
  };
  for (int zugang = 1; zugang >= 0; --zugang) {
    QVector<const Tier*> bewegt;
    for (const Tier& t : tiere)
      if (zaehltart(t.art) && imzeitraum(zugang ? t.zugang : t.abgang)) bewegt << &t;
    // Date text, then ID: the order ordnen gives in tierdurchlauf.
    std::stable_sort(bewegt.begin(), bewegt.end(), [&](const Tier* a, const Tier* b) {
      const QString& da = zugang ? a->zugang : a->abgang;
      const QString& dbb = zugang ? b->zugang : b->abgang;
      return da != dbb ? da < dbb : a->id < b->id;
    });
    QVector<Registerzeile> eigene;
    // gruppen and eigene grow together, so a group's index in gruppen is its line in eigene.
    QVector<QString> gruppen;  // date, kind, partner folded as the file groups them
    for (const Tier* t : bewegt) {
      const QString d = datumausiso(zugang ? t->zugang : t->abgang);
      const QString partner = zugang ? t->lieferant : t->abnehmer;
      if (!o.summiert) {
        Registerzeile z{d, {}, {}, t->art, t->nummer, t->ohrmarke, partner, {}};
        (zugang ? z.dazu : z.weg) = QStringLiteral("1");
        eigene << z;
        continue;
      }
      // The first animal of a group sets the spelling of kind and partner on the summed line.
      const QString g = d + u'\t' + dateifalten(t->art) + u'\t' + dateifalten(partner);
      const int k = int(gruppen.indexOf(g));
      if (k < 0) {
        gruppen << g;
        Registerzeile z{d, {}, {}, t->art, {}, {}, partner, {}};
        (zugang ? z.dazu : z.weg) = QStringLiteral("1");
        eigene << z;
      } else {
        QString& n = zugang ? eigene[k].dazu : eigene[k].weg;
        // The count is kept as text and raised by one per further animal.
        n = QString::number(n.toLongLong() + 1);
      }
    }
    // Summed lines in the order of the grouping: date, kind, partner.
    if (o.summiert)
      std::stable_sort(eigene.begin(), eigene.end(), [](const Registerzeile& a, const Registerzeile& b) {
        // Sorted as the grouped query orders them: date key, folded kind, folded partner.
        return std::tuple(schluessel(a.datum), dateifalten(a.art), dateifalten(a.name)) <
               std::tuple(schluessel(b.datum), dateifalten(b.art), dateifalten(b.name));
      });
    r.zeilen << eigene;
  }
  if (o.ferkel) {
    // Every booking is read and those outside the period are dropped here.
    auto zeilen = [&](const QString& sql, auto bauen) {
      for (const Buchung& b : lesen(sql))
        if (imzeitraum(b.datum)) r.zeilen << bauen(datumausiso(b.datum), b.werte);
    };
    zeilen(QStringLiteral("select Datum, Ferkel_Gesamt, Ferkel_Tot from Ferkelung order by Datum, ID"),
           [](const QString& d, const QVariantList& w) {
             return Registerzeile{d, zahltext(w[0]), zahltext(w[1]), "Ferkel", {}, {}, {}, "Ferkelung"};
           });
    zeilen(QStringLiteral("select Datum, Anzahl_Ferkel from Verluste order by Datum, ID"),
           [](const QString& d, const QVariantList& w) {
             return Registerzeile{d, {}, zahltext(w[0]), "Ferkel", {}, {}, {}, "Verluste"};
           });
    zeilen(QStringLiteral("select Datum, Anzahl_Einkauf, Anzahl_Verkauf, Kunde from Ferkelverkauf order by Datum, ID"),
           [](const QString& d, const QVariantList& w) {
             return Registerzeile{d, zahltext(w[0]), zahltext(w[1]), "Ferkel", {}, {}, sqltext(w[2]), "Ein- und Verkauf"};
           });
  }
  sortieren(r.zeilen);
  return r;
}

QStringList bestandsregistertext(const Bestandsregister& r, const Bestandsregisteroptionen& o) {
  // A count never loses a digit: its column takes the width of the largest one, on every line.
  int zu = 3, ab = 4;
  for (const Registerzeile& z : r.zeilen) {
    zu = std::max(zu, int(z.dazu.trimmed().size()));
    ab = std::max(ab, int(z.weg.trimmed().size()) + 1);
  }
  auto bestand = [&](const QString& d, const Bestandszahlen& b) {
    // Numbers are padded to the width but never cut: 123456 sows stay six characters in a width of
    // 5.
    auto zahl = [](qint64 n, int breite) {
      const QString t = QString::number(n);
      return t.size() >= breite ? t : t.rightJustified(breite);
    };
    QString s = QStringLiteral("Gesamtbestand am ") + d + u':' + zahl(b.sauen, 5) + QStringLiteral(" Sauen,") +
                zahl(b.eber, 5) + QStringLiteral(" Eber,") + zahl(b.mast, 5) + QStringLiteral(" Mastsauen");
    if (o.ferkel) s += QStringLiteral(", ") + zahl(b.ferkel, 6) + QStringLiteral(" Ferkel");
    return s;
  };
  // The heading widths follow zu and ab, so ZU and AB stand over their columns.
  const QString titelzeile = QStringLiteral("DATUM").leftJustified(11) + QStringLiteral("ZU").rightJustified(zu) +
                             QStringLiteral("AB").rightJustified(ab) +
                             QStringLiteral("  ART     SAUNUMMER       OHRMARKE             LIEFERANT/ABNEHMER   BEMERKUNG");
  const QString anfang = bestand(o.von, r.anfang), ende = bestand(o.bis, r.ende);
  // Called for each page with its number; the seat line appears only when it is not blank.
  Textseiten seiten(kRegisterzeilenJeSeite, [&](int seite) {
    QStringList k{QString(), QString(),
                  QStringLiteral("Bestandsregister nach § 24 c VVVO für Schweine          Seite ") +
                      QString::number(seite),
                  QString(), QStringLiteral("Anschrift:      ") + o.betrieb[0], QString(16, u' ') + o.betrieb[1],
                  QString(16, u' ') + o.betrieb[2]};
    if (!o.betrieb[3].trimmed().isEmpty()) k << QStringLiteral("Betriebssitz:   ") + o.betrieb[3];
    k << QStringLiteral("Betriebsnummer: ") + o.betrieb[4] << QString() << anfang << ende << QString() << titelzeile
      << QString(titelzeile.size(), u'-');
    return k;
  });
  // Column widths match the heading: date 11, the two counts right-aligned at zu and ab and never
  // cut, then 8, 16, 21 and 21 cut to width, the remark unlimited.
  const Zeilenformat format{spaltelinks(11).abgeschnitten(), spalterechts(zu), spalterechts(ab),
                            spaltelinks(8, QStringLiteral("  ")).abgeschnitten(), spaltelinks(16).abgeschnitten(),
                            spaltelinks(21).abgeschnitten(), spaltelinks(21).abgeschnitten(), spaltefrei()};
  // Textseiten adds a header page after every kRegisterzeilenJeSeite lines.
  for (const Registerzeile& z : r.zeilen)
    seiten.zeile(format.zeile({z.datum, z.dazu, z.weg, z.art, z.saunr, z.ohrmarke, z.name, z.bemerkung}));
  return seiten.zeilen();
}

}  // namespace ebrix
