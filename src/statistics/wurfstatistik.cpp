/*
 * Builds the litter statistics lists from the Ferkelung, Verluste and Verschiebung tables. jewurf
 * and jewurfEinzeln number each sow's farrowings by date and add total, live and stillborn piglets
 * into a fixed array of 21 sums, which jewurfliste turns into rows plus a GESAMT row.
 * ferkelungsuebersicht and ferkelungsuebersichtEinzeln take the selected sows and list each litter
 * whose stored LNr lies in the range. Each litter gets the losses and transfers counted from its
 * day up to the next farrowing, and sauanhaengen writes the sow's rows. The fast forms read each
 * table once, ordered by Kennung and date, while the Einzeln forms query per sow and per litter.
 */
#include "statistics/wurfstatistik.h"

#include <QHash>
#include <array>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"
#include "statistics/sauenkennzahlen.h"
#include "statistics/statistikhilfen.h"

namespace ebrix {

using namespace statistik;

// ================================================================ per litter number

namespace {

// Running sums of one litter number across all sows. They start at zero, so numbers that no litter
// reached give zero rows.
struct Wurfsumme {
  qint64 gesamt = 0, lebend = 0, tot = 0;
};

// Columns of the Je Wurf list: the label column and five right-aligned numeric columns, in the
// order wurfzeile fills its cells.
Liste jewurfspalten() {
  Liste l;
  l.spaltehinzufuegen("Wurf", "Wurf");
  l.spaltehinzufuegen("gesamt", "Ferkel_Ges", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("lebendig", "Ferkel_Leb", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("lebproz", "Ferkel_Leb%", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("tot", "Ferkel_Tot", Listenspalte::Rechts, Listenspalte::Zahl);
  l.spaltehinzufuegen("totproz", "Ferkel_Tot%", Listenspalte::Rechts, Listenspalte::Zahl);
  return l;
}

// The shares are percent of the total born, and a zero total gives 0 for both instead of dividing
// by zero. Example: gesamt 12, lebend 11, tot 1 gives 100*11/12 = 91.67 and 100*1/12 = 8.33 before
// eindezimal formats them.
QStringList wurfzeile(const QString& wurf, const Wurfsumme& s) {
  const double g = double(s.gesamt);
  return {wurf,
          QString::number(s.gesamt),
          QString::number(s.lebend),
          eindezimal(s.gesamt ? 100.0 * double(s.lebend) / g : 0.0),
          QString::number(s.tot),
          eindezimal(s.gesamt ? 100.0 * double(s.tot) / g : 0.0)};
}

// The rows from the sums of numbers 1 to 20 (index 0 unused).
Liste jewurfliste(const std::array<Wurfsumme, 21>& summen, int von, int bis) {
  // GESAMT adds all twenty slots, not just von..bis. Both callers only fill slots inside the
  // range, so the total matches the listed rows.
  Liste l = jewurfspalten();
  Wurfsumme gesamt;
  for (int n = 1; n <= 20; ++n) {
    gesamt.gesamt += summen[size_t(n)].gesamt;
    gesamt.lebend += summen[size_t(n)].lebend;
    gesamt.tot += summen[size_t(n)].tot;
  }
  // von and bis must already lie in 1..20. With von > bis no number rows are added and only GESAMT
  // remains.
  for (int n = von; n <= bis; ++n) l.zeilehinzufuegen(wurfzeile(QString::number(n), summen[size_t(n)]));
  l.zeilehinzufuegen(wurfzeile(QStringLiteral("GESAMT"), gesamt));
  return l;
}

}  // namespace

// One query over all sows' farrowings, ordered by Kennung, Datum and ID, so each sow's litters
// arrive together and in date order. The litter number is counted here, not read from LNr.
Liste jewurf(Datenbank& db, int von, int bis, const Fortschritt& fortschritt) {
  // Clamp to the 21-slot array: slot 0 is unused and 20 is the highest litter number summed.
  von = qMax(1, von);
  bis = qMin(20, bis);
  std::array<Wurfsumme, 21> summen{};
  Abfrage q = db.abfrage(
      "select Kennung, ifnull(Ferkel_Gesamt, 0), ifnull(Ferkel_Lebendig, 0), ifnull(Ferkel_Tot, 0) from Ferkelung "
      "where Kennung in (select ID from Sauen where Art = 'Sau') order by Kennung, Datum, ID");
  // Kennung of the sow being counted. The count restarts whenever the ordered rows reach another
  // sow.
  qint64 sau = -1;
  int nummer = 0;
  while (q.naechste()) {
    const qint64 id = q.wert(0).toLongLong();
    if (id != sau) {
      sau = id;
      nummer = 0;
    }
    ++nummer;
    // Litters outside the range still advance the count, so later numbers stay right, but only
    // von..bis are summed. With von 2, a sow's first litter is skipped and her second goes to slot
    // 2. Numbers above 20 fail the bis test, so the index stays in bounds.
    if (nummer < von || nummer > bis) continue;
    Wurfsumme& s = summen[size_t(nummer)];
    s.gesamt += q.wert(1).toLongLong();
    s.lebend += q.wert(2).toLongLong();
    s.tot += q.wert(3).toLongLong();
  }
  // A single progress step, because the whole work is one query.
  if (fortschritt) fortschritt(1, 1);
  return jewurfliste(summen, von, bis);
}

// Same sums as jewurf, but with one query per sow. The fields are read through sqltext and
// zahlwert instead of ifnull in SQL.
Liste jewurfEinzeln(Datenbank& db, int von, int bis, const Fortschritt& fortschritt) {
  von = qMax(1, von);
  bis = qMin(20, bis);
  std::array<Wurfsumme, 21> summen{};
  QVector<qint64> sauen;
  {
    Abfrage q = db.abfrage("select ID from Sauen where Art = 'Sau'");
    while (q.naechste()) sauen.append(q.wert(0).toLongLong());
  }
  for (int i = 0; i < sauen.size(); ++i) {
    Abfrage q = db.abfrage(
        "select Ferkel_Gesamt, Ferkel_Lebendig, Ferkel_Tot from Ferkelung where Kennung = ? order by Datum, ID",
        {sauen[i]});
    // The counter starts at 1 and rises with every row, including skipped ones, so it is the
    // litter's position by date.
    int nummer = 1;
    for (; q.naechste(); ++nummer) {
      if (nummer < von || nummer > bis) continue;
      Wurfsumme& s = summen[size_t(nummer)];
      s.gesamt += qint64(zahlwert(sqltext(q.wert(0))));
      s.lebend += qint64(zahlwert(sqltext(q.wert(1))));
      s.tot += qint64(zahlwert(sqltext(q.wert(2))));
    }
    if (fortschritt) fortschritt(i + 1, int(sauen.size()));
  }
  return jewurfliste(summen, von, bis);
}

// ================================================================ farrowing overview

namespace {

// Columns of the overview: sow number, pen, group, litter and date, then six centred numeric
// columns in the order of Werte.
Liste uebersichtspalten() {
  Liste l;
  l.spaltehinzufuegen("Saunr", "Saunr");
  l.spaltehinzufuegen("Stallnr", "Stallnr");
  l.spaltehinzufuegen("Gruppe", "Gruppe");
  l.spaltehinzufuegen("Wurf", "Wurf", Listenspalte::Zentriert, Listenspalte::Zahl);
  l.spaltehinzufuegen("datum", "Datum", Listenspalte::Links, Listenspalte::Datum);
  const char* const spalten[6][2] = {{"gesamt", "Ferkel"},       {"lebendig", "Ferkel_Leb"},
                                     {"tot", "Ferkel_Tot"},      {"verluste", "Verluste"},
                                     {"zugesetzt", "Zugesetzt"}, {"versetzt", "Versetzt"}};
  for (const auto& s : spalten)
    l.spaltehinzufuegen(QString::fromUtf8(s[0]), QString::fromUtf8(s[1]), Listenspalte::Zentriert, Listenspalte::Zahl);
  return l;
}

// A selected sow's ID and the three leading cells shown on her first row.
struct Sauzeile {
  qint64 id;
  QStringList zellen;  // Nummer, Stallnr, Gruppe
};

// Selected sows ordered by Nummer, then ID. This order is the order of the overview.
QVector<Sauzeile> selektierteSauen(Datenbank& db) {
  QVector<Sauzeile> r;
  Abfrage q = db.abfrage("select ID, Nummer, Stallnr, Gruppe from Sauen where Art = 'Sau' and Selektiert = 'X' "
                         "order by Nummer, ID");
  while (q.naechste())
    r.append({q.wert(0).toLongLong(), {sqltext(q.wert(1)), sqltext(q.wert(2)), sqltext(q.wert(3))}});
  return r;
}

using Werte = std::array<qint64, 6>;  // total, alive, stillborn, losses, taken in, moved away

// One litter ready for output: its litter number and date as text, and its six values.
struct Gelistet {
  QString lnr, datum;
  Werte w;
};

// The rows of one sow: her listed litters, "Summe" with two or more, and the separator.
void sauanhaengen(Liste& l, const Sauzeile& s, const QVector<Gelistet>& wuerfe) {
  // A sow without listed litters gets no rows at all, not even the separator.
  if (wuerfe.isEmpty()) return;
  Werte summe{};
  for (int k = 0; k < wuerfe.size(); ++k) {
    // Only the first litter row carries the sow's cells. Later rows leave those three columns
    // blank.
    QStringList z = k == 0 ? s.zellen : QStringList{QString(), QString(), QString()};
    z << wuerfe[k].lnr << wuerfe[k].datum;
    for (int i = 0; i < 6; ++i) {
      z << QString::number(wuerfe[k].w[size_t(i)]);
      summe[size_t(i)] += wuerfe[k].w[size_t(i)];
    }
    l.zeilehinzufuegen(z, s.id);
  }
  if (wuerfe.size() >= 2) {
    // In the Summe row the litter count stands in the Wurf column and the date column stays empty.
    // Two litters with 12 and 14 total give 2 and 26.
    QStringList z{QStringLiteral("Summe"), QString(), QString(), QString::number(wuerfe.size()), QString()};
    for (qint64 v : summe) z << QString::number(v);
    l.zeilehinzufuegen(z, s.id);
  }
  // The separator row has a single cell.
  l.zeilehinzufuegen({QStringLiteral(".")});
}

// One dated farrowing: its day number, the stored LNr and whether that was NULL, then total, alive
// and stillborn piglets.
struct Wurfdaten {
  qint64 tag;
  qint64 lnr;
  bool lnrLeer;
  qint64 g, l, t;
};
// A loss or transfer on a day number, with its piglet count as stored; transfer counts can be
// negative.
struct Zahltag {
  qint64 tag;
  qint64 n;
};
// All events of one sow. Each vector is in the date order of the queries.
struct Sauereignisse {
  QVector<Wurfdaten> wuerfe;
  QVector<Zahltag> verluste, verschiebungen;
};

}  // namespace

Liste ferkelungsuebersicht(Datenbank& db, int von, int bis, const Fortschritt& fortschritt) {
  Liste l = uebersichtspalten();
  const QVector<Sauzeile> sauen = selektierteSauen(db);
  // With no selected sow, the list holds only its columns.
  if (sauen.isEmpty()) return l;
  QHash<qint64, Sauereignisse> ereignisse;
  // Shared tail of the three queries. It keeps only selected sows and rows with a date, ordered so
  // each sow's events are grouped and ascend by date.
  const QString filter =
      QStringLiteral(" where Kennung in (select ID from Sauen where Art = 'Sau' and Selektiert = 'X') and Datum is not "
                     "null order by Kennung, Datum, ID");
  {
    // Datum || '' reads the date as text for tagesnummer, and rows whose text gives day 0 are
    // dropped. A NULL LNr is kept as lnrLeer, so such a litter is left out later instead of
    // counting as 0.
    Abfrage q = db.abfrage("select Kennung, Datum || '', LNr, ifnull(Ferkel_Gesamt, 0), ifnull(Ferkel_Lebendig, 0), "
                           "ifnull(Ferkel_Tot, 0) from Ferkelung" + filter);
    while (q.naechste()) {
      const qint64 tag = tagesnummer(q.text(1));
      if (tag)
        ereignisse[q.wert(0).toLongLong()].wuerfe.append({tag, q.wert(2).toLongLong(), q.wert(2).isNull(),
                                                         q.wert(3).toLongLong(), q.wert(4).toLongLong(),
                                                         q.wert(5).toLongLong()});
    }
  }
  // Pass 0 reads Verluste into verluste and pass 1 reads Verschiebung into verschiebungen; both
  // tables are read with the same columns.
  for (int art = 0; art < 2; ++art) {
    Abfrage q = db.abfrage(QStringLiteral("select Kennung, Datum || '', ifnull(Anzahl_Ferkel, 0) from ") +
                           (art == 0 ? "Verluste" : "Verschiebung") + filter);
    while (q.naechste()) {
      const qint64 tag = tagesnummer(q.text(1));
      if (!tag) continue;
      Sauereignisse& e = ereignisse[q.wert(0).toLongLong()];
      (art == 0 ? e.verluste : e.verschiebungen).append({tag, q.wert(2).toLongLong()});
    }
  }
  for (int i = 0; i < sauen.size(); ++i) {
    // A selected sow with no events gets an empty list and therefore no rows.
    const auto it = ereignisse.constFind(sauen[i].id);
    QVector<Gelistet> gelistet;
    if (it != ereignisse.cend()) {
      const Sauereignisse& e = *it;
      for (int k = 0; k < e.wuerfe.size(); ++k) {
        const Wurfdaten& w = e.wuerfe[k];
        // Litters without an LNr or outside von..bis are not listed, but they still close the
        // window of the litter before them.
        if (w.lnrLeer || w.lnr < von || w.lnr > bis) continue;
        // The litter's window ends at the sow's next farrowing of any number.
        qint64 ende = 0;
        // The first later farrowing with a strictly later day ends the window, so one on the same
        // day does not. If no such farrowing exists, ende stays 0 and the window runs open.
        for (int n = k + 1; n < e.wuerfe.size() && !ende; ++n)
          if (e.wuerfe[n].tag > w.tag) ende = e.wuerfe[n].tag;
        // The window is half-open: it includes the litter's own day and excludes the next
        // farrowing's day. With a litter on day 100 and the next on day 250, events on days 100 to
        // 249 count.
        auto drin = [&](qint64 tag) { return tag >= w.tag && (!ende || tag < ende); };
        Werte v{w.g, w.l, w.t, 0, 0, 0};
        for (const Zahltag& z : e.verluste)
          if (drin(z.tag)) v[3] += z.n;
        for (const Zahltag& z : e.verschiebungen)
          if (drin(z.tag)) {
            // A negative count is added as its absolute value to v[4], and a positive count to
            // v[5]. A zero count changes nothing.
            if (z.n < 0) v[4] -= z.n;
            else v[5] += z.n;
          }
        // The day number is turned back into a date and shown as dd.MM.yyyy.
        gelistet.append({QString::number(w.lnr), QDate::fromJulianDay(w.tag).toString("dd.MM.yyyy"), v});
      }
    }
    sauanhaengen(l, sauen[i], gelistet);
    if (fortschritt) fortschritt(i + 1, int(sauen.size()));
  }
  return l;
}

// Per-sow form. One query reads the sow's litters in von..bis, then each litter needs one query
// for the next farrowing and three for the sums.
Liste ferkelungsuebersichtEinzeln(Datenbank& db, int von, int bis, const Fortschritt& fortschritt) {
  Liste l = uebersichtspalten();
  const QVector<Sauzeile> sauen = selektierteSauen(db);
  for (int i = 0; i < sauen.size(); ++i) {
    const qint64 id = sauen[i].id;
    QVector<Gelistet> gelistet;
    // The LNr test is done in SQL, where a NULL LNr fails both comparisons and is not listed. Rows
    // with a NULL or empty date are excluded.
    Abfrage q = db.abfrage(
        "select Datum, LNr, Ferkel_Gesamt, Ferkel_Lebendig, Ferkel_Tot from Ferkelung where LNr >= ? and LNr <= ? "
        "and Kennung = ? and ifnull(Datum, '') <> '' order by Datum, ID",
        {von, bis, id});
    while (q.naechste()) {
      const QDate datum = anzeigedatum(q.wert(0).toString());
      // The next farrowing of any LNr with a later date. If none exists, ende becomes an invalid
      // date.
      const QVariant naechste =
          db.wert("select Datum from Ferkelung where Kennung = ? and Datum > ? order by Datum limit 1", {id, datum});
      const QDate ende = anzeigedatum(naechste.toString());
      // Without a later farrowing the window is closed by a far-future date, so the Datum < ? test
      // holds for every later event.
      const QVariant endwert = ende.isValid() ? QVariant(ende) : QVariant(QDate(9999, 12, 31));
      auto summe = [&](const QString& tabelle, const QString& bedingung) {
        return db.wert("select ifnull(sum(Anzahl_Ferkel), 0) from " + tabelle + " where Datum >= ? and Datum < ? and "
                       "Kennung = ?" + bedingung,
                       {datum, endwert, id})
            .toLongLong();
      };
      // The fifth value is the negated sum of negative transfers and the sixth the sum of positive
      // ones, as in the fast form.
      const Werte v{qint64(zahlwert(sqltext(q.wert(2)))), qint64(zahlwert(sqltext(q.wert(3)))),
                    qint64(zahlwert(sqltext(q.wert(4)))), summe("Verluste", ""),
                    -summe("Verschiebung", " and Anzahl_Ferkel < 0"), summe("Verschiebung", " and Anzahl_Ferkel > 0")};
      // The litter number is shown as its stored text.
      gelistet.append({sqltext(q.wert(1)), datum.toString("dd.MM.yyyy"), v});
    }
    sauanhaengen(l, sauen[i], gelistet);
    if (fortschritt) fortschritt(i + 1, int(sauen.size()));
  }
  return l;
}

}  // namespace ebrix
