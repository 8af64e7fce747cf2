#include "reports/bestandsregister.h"

#include <QDate>
#include <algorithm>
#include <tuple>

#include "core/prozeduren.h"
#include "core/textseiten.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

QString iso(const QString& ddmmyyyy) { return datumwert(ddmmyyyy).toString(); }

// An empty text counts as no date, as files edited elsewhere hold them.
QString ohneleer(const QString& feld) { return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(feld); }

qint64 ganzzahl(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }

Bestandszahlen bestandam(Datenbank& db, const QString& d, bool ferkel) {
  Bestandszahlen z;
  const QVariant tag = datumwert(d);
  Abfrage q = db.abfrage(
      QStringLiteral("select Art, count(*) from Sauen where Art in ('Sau', 'Eber', 'Mast') and (%1 or Zugangsdatum <= ?) "
                     "and (%2 or Abgangsdatum >= ?) group by Art")
          .arg(ohneleer("Zugangsdatum"), ohneleer("Abgangsdatum")),
      {tag, tag});
  while (q.naechste()) {
    const QString art = q.text(0);
    const qint64 n = q.wert(1).toLongLong();
    if (art.compare(QLatin1String("Sau"), Qt::CaseInsensitive) == 0) z.sauen += n;
    else if (art.compare(QLatin1String("Eber"), Qt::CaseInsensitive) == 0) z.eber += n;
    else z.mast += n;
  }
  if (ferkel) {
    // A booking with an empty date lies on no day; as text it would sort before every date.
    z.ferkel =
        ganzzahl(db.wert(QStringLiteral("select sum(Ferkel_Lebendig) from Ferkelung where Datum <= ? and Datum <> ''"),
                         {tag})) -
        ganzzahl(
            db.wert(QStringLiteral("select sum(Anzahl_Ferkel) from Verluste where Datum <= ? and Datum <> ''"), {tag}));
    Abfrage h = db.abfrage(QStringLiteral("select sum(Anzahl_Einkauf), sum(Anzahl_Verkauf) from Ferkelverkauf "
                                          "where Datum <= ? and Datum <> ''"),
                           {tag});
    if (h.naechste()) z.ferkel += ganzzahl(h.wert(0)) - ganzzahl(h.wert(1));
  }
  return z;
}

QString schluessel(const QString& ddmmyyyy) { return datumsortierbar(ddmmyyyy); }

void sortieren(QVector<Registerzeile>& zeilen) {
  std::stable_sort(zeilen.begin(), zeilen.end(), [](const Registerzeile& a, const Registerzeile& b) {
    return schluessel(a.datum) < schluessel(b.datum);
  });
}

QString zahltext(const QVariant& v) { return sqltext(v); }

}  // namespace

QStringList bestandsregisterpruefen(const Bestandsregisteroptionen& o) {
  if (!istdatum(o.von) || !istdatum(o.bis)) return {QStringLiteral("...der Zeitbereich nicht korrekt ist.")};
  if (datumsortierbar(o.von) > datumsortierbar(o.bis))
    return {QStringLiteral("...das Datum von kleiner sein muß als das Datum bis.")};
  return {};
}

Bestandsregister bestandsregister(Datenbank& db, const Bestandsregisteroptionen& o) {
  Bestandsregister r;
  r.anfang = bestandam(db, o.von, o.ferkel);
  r.ende = bestandam(db, o.bis, o.ferkel);
  const QVariantList zeitraum{datumwert(o.von), datumwert(o.bis)};
  const QString tierart = QStringLiteral("Art <> 'Ferkel' and Art <> ''");

  for (int zugang = 1; zugang >= 0; --zugang) {
    const QString datum = zugang ? QStringLiteral("Zugangsdatum") : QStringLiteral("Abgangsdatum");
    const QString partner = zugang ? QStringLiteral("Lieferant") : QStringLiteral("Abnehmer");
    const QString bereich = QStringLiteral("%1 and %2 >= ? and %2 <= ?").arg(tierart, datum);
    if (!o.summiert) {
      Abfrage q = db.abfrage(QStringLiteral("select Nummer, Art, Ohrmarke, %1, %2 from Sauen where %3 order by %1, ID")
                                 .arg(datum, partner, bereich),
                             zeitraum);
      while (q.naechste()) {
        Registerzeile z;
        z.datum = sqltext(q.wert(3));
        (zugang ? z.dazu : z.weg) = QStringLiteral("1");
        z.art = sqltext(q.wert(1));
        z.saunr = sqltext(q.wert(0));
        z.ohrmarke = sqltext(q.wert(2));
        z.name = sqltext(q.wert(4));
        r.zeilen << z;
      }
    } else {
      // Grouped case-blind by kind and partner, as the register has always counted them.
      Abfrage q = db.abfrage(QStringLiteral("select count(*), min(Art), %1, min(%2) from Sauen where %3 "
                                            "group by %1, Art, %2 order by %1, Art, %2")
                                 .arg(datum, partner, bereich),
                             zeitraum);
      while (q.naechste()) {
        Registerzeile z;
        z.datum = sqltext(q.wert(2));
        (zugang ? z.dazu : z.weg) = QString::number(q.wert(0).toLongLong());
        z.art = sqltext(q.wert(1));
        z.name = sqltext(q.wert(3));
        r.zeilen << z;
      }
    }
  }
  if (o.ferkel) {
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
      if (!t.zugang.isEmpty() && t.zugang > tag) continue;
      if (!t.abgang.isEmpty() && t.abgang < tag) continue;
      if (t.art.compare(QLatin1String("Sau"), Qt::CaseInsensitive) == 0) ++z.sauen;
      else if (t.art.compare(QLatin1String("Eber"), Qt::CaseInsensitive) == 0) ++z.eber;
      else if (t.art.compare(QLatin1String("Mast"), Qt::CaseInsensitive) == 0) ++z.mast;
    }
  };
  zaehlen(r.anfang, von);
  zaehlen(r.ende, bis);

  struct Buchung {
    QString datum;
    QVariantList werte;
  };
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

  auto imzeitraum = [&](const QString& d) { return !d.isEmpty() && d >= von && d <= bis; };
  auto zaehltart = [](const QString& art) {
    return !art.isEmpty() && art.compare(QLatin1String("Ferkel"), Qt::CaseInsensitive) != 0;
  };
  for (int zugang = 1; zugang >= 0; --zugang) {
    QVector<const Tier*> bewegt;
    for (const Tier& t : tiere)
      if (zaehltart(t.art) && imzeitraum(zugang ? t.zugang : t.abgang)) bewegt << &t;
    std::stable_sort(bewegt.begin(), bewegt.end(), [&](const Tier* a, const Tier* b) {
      const QString& da = zugang ? a->zugang : a->abgang;
      const QString& dbb = zugang ? b->zugang : b->abgang;
      return da != dbb ? da < dbb : a->id < b->id;
    });
    QVector<Registerzeile> eigene;
    QVector<QString> gruppen;  // date, kind, partner folded
    for (const Tier* t : bewegt) {
      const QString d = datumausiso(zugang ? t->zugang : t->abgang);
      const QString partner = zugang ? t->lieferant : t->abnehmer;
      if (!o.summiert) {
        Registerzeile z{d, {}, {}, t->art, t->nummer, t->ohrmarke, partner, {}};
        (zugang ? z.dazu : z.weg) = QStringLiteral("1");
        eigene << z;
        continue;
      }
      const QString g = d + u'\t' + t->art.toCaseFolded() + u'\t' + partner.toCaseFolded();
      const int k = int(gruppen.indexOf(g));
      if (k < 0) {
        gruppen << g;
        Registerzeile z{d, {}, {}, t->art, {}, {}, partner, {}};
        (zugang ? z.dazu : z.weg) = QStringLiteral("1");
        eigene << z;
      } else {
        QString& n = zugang ? eigene[k].dazu : eigene[k].weg;
        n = QString::number(n.toLongLong() + 1);
      }
    }
    // Summed lines in the order of the grouping: date, kind, partner.
    if (o.summiert)
      std::stable_sort(eigene.begin(), eigene.end(), [](const Registerzeile& a, const Registerzeile& b) {
        return std::tuple(schluessel(a.datum), a.art.toLower(), a.name.toLower()) <
               std::tuple(schluessel(b.datum), b.art.toLower(), b.name.toLower());
      });
    r.zeilen << eigene;
  }
  if (o.ferkel) {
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
    auto zahl = [](qint64 n, int breite) {
      const QString t = QString::number(n);
      return t.size() >= breite ? t : t.rightJustified(breite);
    };
    QString s = QStringLiteral("Gesamtbestand am ") + d + u':' + zahl(b.sauen, 5) + QStringLiteral(" Sauen,") +
                zahl(b.eber, 5) + QStringLiteral(" Eber,") + zahl(b.mast, 5) + QStringLiteral(" Mastsauen");
    if (o.ferkel) s += QStringLiteral(", ") + zahl(b.ferkel, 6) + QStringLiteral(" Ferkel");
    return s;
  };
  const QString titelzeile = QStringLiteral("DATUM").leftJustified(11) + QStringLiteral("ZU").rightJustified(zu) +
                             QStringLiteral("AB").rightJustified(ab) +
                             QStringLiteral("  ART     SAUNUMMER       OHRMARKE             LIEFERANT/ABNEHMER   BEMERKUNG");
  const QString anfang = bestand(o.von, r.anfang), ende = bestand(o.bis, r.ende);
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
  const Zeilenformat format{spaltelinks(11).abgeschnitten(), spalterechts(zu), spalterechts(ab),
                            spaltelinks(8, QStringLiteral("  ")).abgeschnitten(), spaltelinks(16).abgeschnitten(),
                            spaltelinks(21).abgeschnitten(), spaltelinks(21).abgeschnitten(), spaltefrei()};
  for (const Registerzeile& z : r.zeilen)
    seiten.zeile(format.zeile({z.datum, z.dazu, z.weg, z.art, z.saunr, z.ohrmarke, z.name, z.bemerkung}));
  return seiten.zeilen();
}

}  // namespace ebrix
