/*
 * Builds the sow figures per calendar year. jejahr reads each event table once for all sows of
 * kind 'Sau', in sow and date order, and adds each dated event to the Jahr of its year. It also
 * keeps every sow's dated service, farrowing and weaning days in a hash, so durations can look
 * back to partners in earlier years, before jahreszeile turns each Jahr into a row. jejahrEinzeln
 * asks the database per year and per ticked figure instead, bounding each query to 1 January
 * through 31 December. Both fill *erfasst with one bit set per row, which the average row reads to
 * decide which zeros count.
 */
#include "statistics/jahreskennzahlen.h"

#include <QHash>

#include "platform/datenbank.h"
#include "statistics/statistikhilfen.h"

namespace ebrix {

using namespace statistik;

namespace {

// Positions of the figures in Sauenauswahl, in the order of the sauenkennzahlen() catalogue; the
// first four also index the duration arrays of Jahr and the pairs in paare below.
enum Position {
  Tragedauer, Saeugedauer, Guestdauer, ProdTage, Belegungen, LBeleg, Wuerfe, WuerfeJ, FerkelJ, GFerkel, DFerkel,
  FerkelLeb, DFerkelLeb, FerkelLebProz, FerkelTot, DFerkelTot, FerkelTotProz, Saeugeverl, DSaeugeverl,
  SaeugeverlProz, Absetz, DAbsetz, DAbsetzgew, Gewichtzu, TraechtigJ, TraechtigN, TraechtigProz, VerschZu, VerschVon
};

// What one year gathers.
struct Jahr {
  // Indexed Tragedauer..ProdTage: the total days of each duration and the number of counted events
  // that found a partner.
  qint64 dauerSumme[4] = {0, 0, 0, 0};
  qint64 dauerAnzahl[4] = {0, 0, 0, 0};
  // The year's counts and piglet totals: g, l and t are piglets born in total, alive and dead; j
  // and n are checks with result J and N; zu and von are piglets moved to and from other sows, von
  // kept positive.
  qint64 belegungen = 0, wuerfe = 0, g = 0, l = 0, t = 0, verluste = 0, absetzungen = 0, abgesetzt = 0, j = 0, n = 0,
         zu = 0, von = 0;
  double gewicht = 0.0;  // kg weaned

  // What the year has recorded, limited to the bases of the ticked figures.
  quint32 erfasst(const Sauenauswahl& k) const {
    using namespace grundlage;
    // One basis bit per duration, in Position order, set once the year has a paired event of that
    // kind.
    static const Grundlage partner[4] = {PartnerTragedauer, PartnerSaeugedauer, PartnerGuestdauer, PartnerProdTage};
    // Example: a year with litters and checks but no weaning gives Wurf|Pruefung plus any duration
    // bits; the mask then drops every bit that no ticked figure needs.
    quint32 e = (wuerfe ? Wurf : 0u) | (absetzungen ? Absetzung : 0u) | (gewicht != 0.0 ? Gewogen : 0u) |
                (j + n ? Pruefung : 0u);
    for (int d = 0; d < 4; ++d)
      if (dauerAnzahl[d]) e |= partner[d];
    return e & noetigeGrundlagen(k);
  }
};

// Gives an empty cell, not 0, when the divisor is 0, so the cell takes no part in the average row.
QString quotient(double zaehler, qint64 nenner) {
  return nenner ? eindezimal(zaehler / double(nenner)) : QString();
}

// One row: the year, then one cell per ticked figure in catalogue order, so the cells line up with
// the columns from jejahrspalten.
QStringList jahreszeile(int jahr, const Jahr& w, const Sauenauswahl& k) {
  QStringList z{QString::number(jahr)};
  const QString strich = QStringLiteral("-");
  for (int i = 0; i < kSauenkennzahlen; ++i) {
    if (!k[size_t(i)]) continue;
    switch (i) {
      case Tragedauer:
      case Saeugedauer:
      case Guestdauer:
      case ProdTage:
        // A duration with no paired event shows 0.0 here, not an empty cell.
        z << (w.dauerAnzahl[i] ? eindezimal(double(w.dauerSumme[i]) / double(w.dauerAnzahl[i])) : eindezimal(0.0));
        break;
      case Belegungen: z << QString::number(w.belegungen); break;
      case LBeleg:
      case WuerfeJ:
      case FerkelJ:
      // These four figures get no per-year value and show "-", which the average row skips as a
      // non-number cell.
      case Gewichtzu: z << strich; break;
      case Wuerfe: z << QString::number(w.wuerfe); break;
      // Piglet totals stay empty in a year without litters.
      case GFerkel: z << (w.wuerfe ? QString::number(w.g) : QString()); break;
      case DFerkel: z << quotient(double(w.g), w.wuerfe); break;
      case FerkelLeb: z << (w.wuerfe ? QString::number(w.l) : QString()); break;
      case DFerkelLeb: z << quotient(double(w.l), w.wuerfe); break;
      case FerkelLebProz: z << quotient(100.0 * double(w.l), w.g); break;
      case FerkelTot: z << (w.wuerfe ? QString::number(w.t) : QString()); break;
      case DFerkelTot: z << quotient(double(w.t), w.wuerfe); break;
      case FerkelTotProz: z << quotient(100.0 * double(w.t), w.g); break;
      case Saeugeverl: z << QString::number(w.verluste); break;
      case DSaeugeverl: z << quotient(double(w.verluste), w.wuerfe); break;
      case SaeugeverlProz: z << quotient(100.0 * double(w.verluste), w.l); break;
      case Absetz: z << QString::number(w.abgesetzt); break;
      case DAbsetz: z << quotient(double(w.abgesetzt), w.wuerfe); break;
      case DAbsetzgew: z << quotient(w.gewicht, w.abgesetzt); break;
      case TraechtigJ: z << QString::number(w.j); break;
      case TraechtigN: z << QString::number(w.n); break;
      // The share of checks with result N among J and N; e.g. 8 J and 2 N give 20.0.
      case TraechtigProz: z << quotient(100.0 * double(w.n), w.j + w.n); break;
      case VerschZu: z << QString::number(w.zu); break;
      case VerschVon: z << QString::number(w.von); break;
    }
  }
  return z;
}

// The days of one sow's events of each kind, ascending, dated only.
struct Sautage {
  QVector<qint64> belegung, ferkelung, absetzung;
};

}  // namespace

Liste jejahrspalten(const Sauenauswahl& kennzahlen) {
  Liste l;
  l.spaltehinzufuegen("Jahr", "Jahr");
  kennzahlspaltenanhaengen(l, kennzahlen);
  return l;
}

// ================================================================ fast form

Liste jejahr(Datenbank& db, const Jahresoptionen& o, const Fortschritt& fortschritt, Erfasst* erfasst) {
  Liste l = jejahrspalten(o.kennzahlen);
  // Cleared first so that *erfasst ends up with exactly one entry per year row.
  if (erfasst) erfasst->clear();
  const int anzahl = o.bisJahr - o.vonJahr + 1;
  // A "bis" year before the "von" year yields only the column headers.
  if (anzahl <= 0) return l;
  QVector<Jahr> jahre(anzahl);
  // Maps a day to its year's slot. An undated day (0) or one outside vonJahr..bisJahr gives
  // nullptr, so the event is still kept for the partner search but is not counted.
  auto jahr = [&](qint64 tag) -> Jahr* {
    const int y = jahrvon(tag) - o.vonJahr;
    return tag && y >= 0 && y < anzahl ? &jahre[y] : nullptr;
  };
  // Every sow of kind 'Sau' is read, selected or not.
  const QString sauen = QStringLiteral(" where Kennung in (select ID from Sauen where Art = 'Sau')");
  QHash<qint64, Sautage> tage;
  // Reads one table's dated rows ordered by sow, date and ID, so each sow's day lists come out
  // ascending for letztervor. Column 0 is the sow, column 1 the date as text, and the requested
  // fields follow from column 2.
  auto lesen = [&](const QString& tabelle, const QString& felder, const auto& anhaengen) {
    Abfrage q = db.abfrage("select Kennung, Datum || '', " + felder + " from " + tabelle + sauen +
                           " and ifnull(Datum, '') <> '' order by Kennung, Datum, ID");
    while (q.naechste()) {
      // A row whose date text gives no day is skipped.
      const qint64 tag = tagesnummer(q.text(1));
      if (tag) anhaengen(q.wert(0).toLongLong(), tag, q);
    }
  };
  // Services of every year go into tage, not only those of the range, so a farrowing early in
  // vonJahr can pair with a service of the year before.
  lesen("Belegung", "ID", [&](qint64 id, qint64 tag, const Abfrage&) {
    tage[id].belegung.append(tag);
    if (Jahr* j = jahr(tag)) ++j->belegungen;
  });
  lesen("Ferkelung", "ifnull(Ferkel_Gesamt, 0), ifnull(Ferkel_Lebendig, 0), ifnull(Ferkel_Tot, 0)",
        [&](qint64 id, qint64 tag, const Abfrage& q) {
          tage[id].ferkelung.append(tag);
          if (Jahr* j = jahr(tag)) {
            ++j->wuerfe;
            j->g += q.wert(2).toLongLong();
            j->l += q.wert(3).toLongLong();
            j->t += q.wert(4).toLongLong();
          }
        });
  // The piece weight times the piglets gives the weaned weight; e.g. 10 piglets at 7.5 kg add 75
  // kg.
  lesen("Absetzung", "ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0)",
        [&](qint64 id, qint64 tag, const Abfrage& q) {
          tage[id].absetzung.append(tag);
          if (Jahr* j = jahr(tag)) {
            const qint64 n = q.wert(2).toLongLong();
            ++j->absetzungen;
            j->abgesetzt += n;
            j->gewicht += q.wert(3).toDouble() * double(n);
          }
        });
  // Losses and moves only add to their year and need no day list, so the sow is ignored.
  lesen("Verluste", "ifnull(Anzahl_Ferkel, 0)", [&](qint64, qint64 tag, const Abfrage& q) {
    if (Jahr* j = jahr(tag)) j->verluste += q.wert(2).toLongLong();
  });
  // Only the exact results J and N are counted; any other text adds to neither.
  lesen("\"Trächtigkeit\"", "\"Trächtig\"", [&](qint64, qint64 tag, const Abfrage& q) {
    if (Jahr* j = jahr(tag)) {
      const QString t = q.text(2);
      j->j += dateigleich(t, QStringLiteral("J"));
      j->n += dateigleich(t, QStringLiteral("N"));
    }
  });
  lesen("Verschiebung", "ifnull(Anzahl_Ferkel, 0)", [&](qint64, qint64 tag, const Abfrage& q) {
    if (Jahr* j = jahr(tag)) {
      const qint64 n = q.wert(2).toLongLong();
      // Positive counts are moves to another sow, negative ones moves from another; e.g. -3 adds 3
      // to von.
      if (n >= 0) j->zu += n;
      else j->von -= n;
    }
  });

  // Durations: each event of the counted kind in a year, back to its partner, the latest before
  // it; a farrowing's service must not lie before the sow's previous farrowing.
  const bool dauern = o.kennzahlen[Tragedauer] || o.kennzahlen[Saeugedauer] || o.kennzahlen[Guestdauer] ||
                      o.kennzahlen[ProdTage];
  // The partner search walks every sow's lists, so it runs only when a duration is ticked.
  if (dauern)
    for (const Sautage& s : std::as_const(tage)) {
      // Pairs in Position order, counted kind first and partner kind second: farrowing back to
      // service, weaning to farrowing, service to weaning, weaning to service.
      const std::pair<const QVector<qint64>*, const QVector<qint64>*> paare[4] = {
          {&s.ferkelung, &s.belegung}, {&s.absetzung, &s.ferkelung}, {&s.belegung, &s.absetzung},
          {&s.absetzung, &s.belegung}};
      for (int d = 0; d < 4; ++d) {
        if (!o.kennzahlen[size_t(d)]) continue;
        for (qint64 tag : *paare[d].first) {
          Jahr* j = jahr(tag);
          if (!j) continue;
          // The partner may lie in any year, even before vonJahr; only the counted event must fall
          // in the range.
          const qint64 partner = letztervor(*paare[d].second, tag);
          // For Tragedauer the service must not lie before the sow's previous farrowing. Example:
          // services on days 100 and 250 with farrowings on 215 and 365 pair 365 with 250, adding
          // 115 days; without the service on 250 the search finds 100, which lies before 215, so
          // nothing is counted.
          if (partner && (d != Tragedauer || partner >= letztervor(*paare[d].first, tag))) {
            j->dauerSumme[d] += tag - partner;
            ++j->dauerAnzahl[d];
          }
        }
      }
    }
  // Every year of the range gets a row, even a year without events; progress advances one step per
  // year.
  for (int i = 0; i < anzahl; ++i) {
    l.zeilehinzufuegen(jahreszeile(o.vonJahr + i, jahre[i], o.kennzahlen));
    if (erfasst) erfasst->append(jahre[i].erfasst(o.kennzahlen));
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

// ================================================================ per-figure form

Liste jejahrEinzeln(Datenbank& db, const Jahresoptionen& o, const Fortschritt& fortschritt, Erfasst* erfasst) {
  // Uses the same columns and cell rules as jejahr, but every value comes from a query of its own.
  Liste l = jejahrspalten(o.kennzahlen);
  if (erfasst) erfasst->clear();
  const int anzahl = o.bisJahr - o.vonJahr + 1;
  for (int i = 0; i < anzahl; ++i) {
    const int y = o.vonJahr + i;
    // Bound to the two placeholders of jahresbedingung: the first and the last day of year y.
    const QVariantList bereich{QDate(y, 1, 1), QDate(y, 12, 31)};
    // Joins the table to Sauen so only sows of kind 'Sau' count, and keeps the rows dated within
    // the year.
    auto jahresbedingung = [](const QString& t) {
      return " from Sauen, " + t + " where " + t + ".Kennung = Sauen.ID and Art = 'Sau' and " + t + ".Datum >= ? and " +
             t + ".Datum <= ?";
    };
    auto zahl = [&](const QString& sql) { return db.wert(sql, bereich).toLongLong(); };
    quint32 e = 0;
    // nichtVorVorigem: the partner must not lie before the sow's previous event of the counted kind.
    auto dauer = [&](const QString& t, const QString& p, Grundlage grundlage, bool nichtVorVorigem) {
      // Each counted event of the year costs one or two more queries: the sow's previous counted
      // event when nichtVorVorigem is set, then the latest partner before the event.
      Abfrage q = db.abfrage("select Sauen.ID, " + t + ".Datum" + jahresbedingung(t), bereich);
      qint64 summe = 0, n = 0;
      while (q.naechste()) {
        const qint64 id = q.wert(0).toLongLong();
        const qint64 tag = anzeigetag(q.wert(1).toString());
        QString sql = "select Datum from " + p + " where Kennung = ? and Datum < ?";
        QVariantList werte{id, QDate::fromJulianDay(tag)};
        if (nichtVorVorigem) {
          // The sow's previous counted event, at any date; when she has none, the partner search
          // stays unbounded.
          const qint64 vorige = anzeigetag(db.wert(
              "select Datum from " + t + " where Kennung = ? and Datum < ? order by Datum desc limit 1", werte).toString());
          if (vorige) {
            sql += " and Datum >= ?";
            werte << QDate::fromJulianDay(vorige);
          }
        }
        // The partner may come from any year; only the counted event lies in year y.
        const qint64 partner = anzeigetag(db.wert(sql + " order by Datum desc limit 1", werte).toString());
        if (partner) {
          summe += tag - partner;
          ++n;
        }
      }
      if (n) e |= grundlage;
      // As in jahreszeile, shows 0.0 when nothing was paired.
      return n ? eindezimal(double(summe) / double(n)) : eindezimal(0.0);
    };
    const QString traecht = QStringLiteral("\"Trächtigkeit\"");
    QStringList z{QString::number(y)};
    for (int f = 0; f < kSauenkennzahlen; ++f) {
      if (!o.kennzahlen[size_t(f)]) continue;
      // The year's number of litters, which divides the per-litter averages and gates the piglet
      // totals.
      const qint64 w = zahl("select count(*)" + jahresbedingung("Ferkelung"));
      auto summe = [&](const QString& t, const QString& feld) {
        return zahl("select ifnull(sum(" + t + "." + feld + "), 0)" + jahresbedingung(t));
      };
      switch (f) {
        case Tragedauer: z << dauer("Ferkelung", "Belegung", grundlage::PartnerTragedauer, true); break;
        case Saeugedauer: z << dauer("Absetzung", "Ferkelung", grundlage::PartnerSaeugedauer, false); break;
        case Guestdauer: z << dauer("Belegung", "Absetzung", grundlage::PartnerGuestdauer, false); break;
        case ProdTage: z << dauer("Absetzung", "Belegung", grundlage::PartnerProdTage, false); break;
        case Belegungen: z << QString::number(zahl("select count(*)" + jahresbedingung("Belegung"))); break;
        case LBeleg:
        case WuerfeJ:
        case FerkelJ:
        case Gewichtzu: z << QStringLiteral("-"); break;
        case Wuerfe: z << QString::number(w); break;
        case GFerkel: z << (w ? QString::number(summe("Ferkelung", "Ferkel_Gesamt")) : QString()); break;
        case DFerkel: z << quotient(double(summe("Ferkelung", "Ferkel_Gesamt")), w); break;
        case FerkelLeb: z << (w ? QString::number(summe("Ferkelung", "Ferkel_Lebendig")) : QString()); break;
        case DFerkelLeb: z << quotient(double(summe("Ferkelung", "Ferkel_Lebendig")), w); break;
        case FerkelLebProz:
          z << quotient(100.0 * double(summe("Ferkelung", "Ferkel_Lebendig")), summe("Ferkelung", "Ferkel_Gesamt"));
          break;
        case FerkelTot: z << (w ? QString::number(summe("Ferkelung", "Ferkel_Tot")) : QString()); break;
        case DFerkelTot: z << quotient(double(summe("Ferkelung", "Ferkel_Tot")), w); break;
        case FerkelTotProz:
          z << quotient(100.0 * double(summe("Ferkelung", "Ferkel_Tot")), summe("Ferkelung", "Ferkel_Gesamt"));
          break;
        case Saeugeverl: z << QString::number(summe("Verluste", "Anzahl_Ferkel")); break;
        case DSaeugeverl: z << quotient(double(summe("Verluste", "Anzahl_Ferkel")), w); break;
        case SaeugeverlProz:
          z << quotient(100.0 * double(summe("Verluste", "Anzahl_Ferkel")), summe("Ferkelung", "Ferkel_Lebendig"));
          break;
        case Absetz: z << QString::number(summe("Absetzung", "Anzahl_Ferkel")); break;
        case DAbsetz: z << quotient(double(summe("Absetzung", "Anzahl_Ferkel")), w); break;
        case DAbsetzgew: {
          // The weight is summed row by row as piece weight times piglets, the same way jejahr
          // sums it.
          Abfrage q = db.abfrage("select ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0)" +
                                     jahresbedingung("Absetzung") + " order by Absetzung.Kennung, Absetzung.Datum, "
                                     "Absetzung.ID",
                                 bereich);
          qint64 s = 0;
          double m = 0.0;
          while (q.naechste()) {
            s += q.wert(0).toLongLong();
            m += q.wert(1).toDouble() * double(q.wert(0).toLongLong());
          }
          z << quotient(m, s);
          break;
        }
        case TraechtigJ:
          z << QString::number(zahl("select count(*)" + jahresbedingung(traecht) + " and \"Trächtig\" = 'J'"));
          break;
        case TraechtigN:
          z << QString::number(zahl("select count(*)" + jahresbedingung(traecht) + " and \"Trächtig\" = 'N'"));
          break;
        case TraechtigProz: {
          const qint64 j = zahl("select count(*)" + jahresbedingung(traecht) + " and \"Trächtig\" = 'J'");
          const qint64 n = zahl("select count(*)" + jahresbedingung(traecht) + " and \"Trächtig\" = 'N'");
          // The share of N among J and N, matching jahreszeile.
          z << quotient(100.0 * double(n), j + n);
          break;
        }
        case VerschZu:
          z << QString::number(zahl("select ifnull(sum(Anzahl_Ferkel), 0)" + jahresbedingung("Verschiebung") +
                                    " and Anzahl_Ferkel >= 0"));
          break;
        case VerschVon:
          // The negative moves are summed and then negated, so von is shown as a positive number.
          z << QString::number(-zahl("select ifnull(sum(Anzahl_Ferkel), 0)" + jahresbedingung("Verschiebung") +
                                     " and Anzahl_Ferkel < 0"));
          break;
      }
    }
    // The recorded bits need extra queries here, so they run only when *erfasst is requested;
    // dauer has already set the duration bits.
    if (erfasst) {
      const quint32 noetig = noetigeGrundlagen(o.kennzahlen);
      using namespace grundlage;
      // Each basis is tested against the needed bases first, so no query runs for a basis that no
      // ticked figure uses.
      if ((noetig & Wurf) && zahl("select count(*)" + jahresbedingung("Ferkelung"))) e |= Wurf;
      if ((noetig & Absetzung) && zahl("select count(*)" + jahresbedingung("Absetzung"))) e |= Absetzung;
      if (noetig & Gewogen) {
        Abfrage q = db.abfrage("select ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0)" +
                                   jahresbedingung("Absetzung") + " order by Absetzung.Kennung, Absetzung.Datum, "
                                   "Absetzung.ID",
                               bereich);
        double m = 0.0;
        while (q.naechste()) m += q.wert(1).toDouble() * double(q.wert(0).toLongLong());
        // A year counts as weighed only when its summed weight is not 0.
        if (m != 0.0) e |= Gewogen;
      }
      // Only checks with result J or N count as judged.
      if ((noetig & Pruefung) &&
          zahl("select count(*)" + jahresbedingung(traecht) + " and \"Trächtig\" in ('J', 'N')"))
        e |= Pruefung;
      erfasst->append(e);
    }
    l.zeilehinzufuegen(z);
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

}  // namespace ebrix
