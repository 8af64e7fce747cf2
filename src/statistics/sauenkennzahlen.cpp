/*
 * Holds the catalogues of sow and boar figures, the rules that decide which zeros count in an
 * average, the per-sow statistics ("Je Sau"), and the summary rows and farm report built on them.
 * jesau reads the chosen sows, then each event table once, into one Saudaten per sow, and
 * saurzeile derives every ticked cell from those lists for a Periode. jesauEinzeln builds a
 * Sauabfragen per sow and asks the database for each cell. Both return one Erfasst entry per row,
 * and summenzeilenanhaengen reads these on the finished list to form the SCHNITT and SUMME rows,
 * which betriebsstatistik lays out as text.
 */
#include "statistics/sauenkennzahlen.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/prozeduren.h"
#include "core/textseiten.h"
#include "platform/datenbank.h"
#include "statistics/statistikhilfen.h"

namespace ebrix {

using namespace statistik;
namespace g = grundlage;

// ================================================================ catalogue

const std::array<Kennzahl, kSauenkennzahlen>& sauenkennzahlen() {
  // The entry order is the order of the Position enums and of Sauenauswahl. The second text is the
  // short name (kurz), which serves as column key and as key of kennzahlgrundlage; the first is
  // the display name.
  static const std::array<Kennzahl, kSauenkennzahlen> k = {{
      {"Durchschn. Tragedauer", "Tragedauer"},
      {"Durchschn. Säugedauer", "Säugedauer"},
      {"Durchschn. Güstdauer", "Güstdauer"},
      {"Durchschn. Produktionstage", "ProdTage"},
      {"Anzahl Belegungen", "Belegungen"},
      {"Letzte Belegungen", "L_Beleg"},
      {"Anzahl Ferkelungen", "Würfe"},
      {"Anzahl Ferkelungen je Jahr", "Würfe/J"},
      {"Anzahl Ferkel je Jahr", "Ferkel/J"},
      {"Gesamt Ferkelzahl", "G_Ferkel"},
      {"Durchschn. Ferkelzahl", "D_Ferkel"},
      {"Gesamt Ferkel lebend", "Ferkel_Leb"},
      {"Durchschn. Ferkel lebend", "D_Ferkel_Leb"},
      {"Ferkel lebend %", "Ferkel_Leb%"},
      {"Gesamt Ferkel tot", "Ferkel_Tot"},
      {"Durchschn. Ferkel tot", "D_Ferkel_Tot"},
      {"Ferkel tot %", "Ferkel_Tot%"},
      {"Gesamt Säugeverluste", "Säugeverl"},
      {"Durchschn. Säugeverluste", "D_Säugeverl"},
      {"Säugeverluste %", "Säugeverl%"},
      {"Gesamt Absetzanzahl", "Absetz"},
      {"Durchschn. Absetzanzahl", "D_Absetz"},
      {"Durchschn. Absetzgewicht", "D_Absetzgew"},
      {"Tägliche Gewichtszunahme in Gramm", "Gewichtzu/T_g"},
      {"Erfolgreiche Trächtigkeit", "Trächtig_J"},
      {"Nicht erfolgr. Trächtigkeit", "Trächtig_N"},
      {"Nicht erfolgr. Trächtigkeit %", "Trächtig_J%"},
      {"Verschiebung zu einer anderen Sau", "Versch_zu"},
      {"Verschiebung von einer anderen Sau", "Versch_von"},
  }};
  return k;
}

const std::array<Kennzahl, kEberkennzahlen>& eberkennzahlen() {
  // Boar figures, indexed through Eberauswahl in this order.
  static const std::array<Kennzahl, kEberkennzahlen> k = {{
      {"Anzahl Belegungen", "Belegungen"},
      {"Anzahl Belegungen je Monat", "Beleg/Monat"},
      {"Erste Belegung", "Erste_Bel"},
      {"Letzte Belegung", "Letzte_Bel"},
      {"Erfolgreiche Belegung", "Erf_Beleg"},
      {"Nicht erfolgr. Belegung", "N_Erf_Beleg"},
      {"Nicht erfolgr. Belegung %", "N_Erf_Beleg%"},
  }};
  return k;
}

// Every figure ticked, as the farm report uses it.
Sauenauswahl alleSauenkennzahlen() {
  Sauenauswahl a;
  a.fill(true);
  return a;
}

// A row's 0 of a figure counts in the average only when the row has recorded what the figure is
// computed from; counts always count. In "Je Sau" the row is a sow and her events in the period, in
// "Je Jahr" a year, in the boar statistics a boar or a year.
//
//   figure                                             "nothing recorded" when the row has
//   Tragedauer / Säugedauer / Güstdauer / ProdTage     no event that found its partner
//   Würfe/J, Ferkel/J, D_Ferkel, D_Ferkel_Leb,
//     Ferkel_Leb%, D_Ferkel_Tot, Ferkel_Tot%,
//     D_Säugeverl, Säugeverl%                          no litter
//   D_Absetz                                           no weaning
//   D_Absetzgew, Gewichtzu/T_g                         nothing weighed
//   Trächtig_J%, N_Erf_Beleg% (boars)                  no check (no judged service)
//   Belegungen, L_Beleg, Würfe, G_Ferkel, Ferkel_Leb,
//     Ferkel_Tot, Säugeverl, Absetz, Trächtig_J,
//     Trächtig_N, Versch_zu, Versch_von, and of the
//     boars Belegungen, Beleg/Monat, Erf_Beleg,
//     N_Erf_Beleg                                      never: a count's 0 counts
Grundlage kennzahlgrundlage(const QString& kurz) {
  // Keys are the short names used as column keys; a name not listed maps to Zaehlung.
  static const QHash<QString, Grundlage> grundlage = {
      {"Tragedauer", g::PartnerTragedauer}, {"Säugedauer", g::PartnerSaeugedauer},
      {"Güstdauer", g::PartnerGuestdauer},   {"ProdTage", g::PartnerProdTage},
      {"Würfe/J", g::Wurf},                  {"Ferkel/J", g::Wurf},
      {"D_Ferkel", g::Wurf},                 {"D_Ferkel_Leb", g::Wurf},
      {"Ferkel_Leb%", g::Wurf},              {"D_Ferkel_Tot", g::Wurf},
      {"Ferkel_Tot%", g::Wurf},              {"D_Säugeverl", g::Wurf},
      {"Säugeverl%", g::Wurf},               {"D_Absetz", g::Absetzung},
      {"D_Absetzgew", g::Gewogen},           {"Gewichtzu/T_g", g::Gewogen},
      {"Trächtig_J%", g::Pruefung},          {"N_Erf_Beleg%", g::Pruefung},
  };
  // Example: "Belegungen" is not listed and so gets Zaehlung.
  return grundlage.value(kurz, g::Zaehlung);
}

// The union of the bases of the ticked figures; e.g. ticking only D_Ferkel and D_Absetz gives
// Wurf|Absetzung. Each row masks its recorded bits with it.
quint32 noetigeGrundlagen(const Sauenauswahl& kennzahlen) {
  quint32 r = 0;
  for (int i = 0; i < kSauenkennzahlen; ++i)
    if (kennzahlen[size_t(i)]) r |= kennzahlgrundlage(sauenkennzahlen()[size_t(i)].kurz);
  return r;
}

// ================================================================ checks

int boxzahl(const QString& text) { return int(zahlwert(text)); }

// t holds year from, year to, litter from and litter to. Returns one message part per broken rule
// for the given button; an empty list means every rule holds.
QStringList statistikpruefen(int knopf, const std::array<QString, 4>& t) {
  const int j0 = boxzahl(t[0]), j1 = boxzahl(t[1]), w0 = boxzahl(t[2]), w1 = boxzahl(t[3]);
  QStringList r;
  if (knopf == KnopfJeJahr || knopf == KnopfEberJeJahr) {
    if (j1 < j0) r << "...das Jahr von... nicht höher sein darf als das Jahr bis...!";
    // Example: the years 2000 to 2025 span 25 years and are refused.
    if (j1 - j0 > 20) r << "...der Unterschied Jahr von... zu Jahr bis... max. 20 Jahre sein darf.";
  }
  if (knopf == KnopfJeWurf || knopf == KnopfBetriebsstatistik || knopf == KnopfFerkelungsuebersicht) {
    if (w1 < w0) r << "...der Wurf von... nicht höher sein darf als der Wurf bis...!";
    if (w1 - w0 > 20) r << "...der Unterschied Wurf von... zu Wurf bis... max. 20 Würfe sein darf.";
  }
  // This bound applies whatever the button.
  if (w1 > 20) r << "...der Wurf bis... nicht über 20 sein darf.";
  return r;
}

// ================================================================ cell rules

QString eindezimal(double wert) { return zahlformat(wert, 1); }

// Rounds to the nearest integer, ties to the even one: 2.5 gives 2, 3.5 gives 4, 2.6 gives 3, and
// -2.5 gives -2, since -3 % 2 is -1 in C++.
qint64 gerundet(double wert) {
  const double unten = std::floor(wert);
  const double rest = wert - unten;
  if (rest > 0.5) return qint64(unten) + 1;
  if (rest < 0.5) return qint64(unten);
  return (qint64(unten) % 2 == 0) ? qint64(unten) : qint64(unten) + 1;
}

namespace {

// The same positions as in the year statistics, one per catalogue entry.
enum Position {
  Tragedauer, Saeugedauer, Guestdauer, ProdTage, Belegungen, LBeleg, Wuerfe, WuerfeJ, FerkelJ, GFerkel, DFerkel,
  FerkelLeb, DFerkelLeb, FerkelLebProz, FerkelTot, DFerkelTot, FerkelTotProz, Saeugeverl, DSaeugeverl,
  SaeugeverlProz, Absetz, DAbsetz, DAbsetzgew, Gewichtzu, TraechtigJ, TraechtigN, TraechtigProz, VerschZu, VerschVon
};

QString ganz(qint64 w) { return QString::number(w); }

// "Würfe/J" and "Ferkel/J": a count over the days from the first service to the last farrowing
// in the period, lengthened by the target days to the next service.
QString jejahr(qint64 anzahl, qint64 ersteBelegung, qint64 letzteFerkelung, int r) {
  // The cell stays empty without a count or without either day.
  if (anzahl == 0 || !ersteBelegung || !letzteFerkelung) return {};
  const qint64 tage = letzteFerkelung - ersteBelegung;
  // It also stays empty when the last farrowing is not after the first service.
  if (tage <= 0) return {};
  // Example: 3 litters, first service on day 1000, last farrowing on day 1600 and 20 target days
  // give 3 × 365 / 620 ≈ 1.77, shown with one decimal.
  return eindezimal(double(anzahl) * 365.0 / double(tage + r));
}

// The daily gain of a suckling piglet: the weaned weight over its birth weight, per piglet-day.
QString zunahme(double gewichtKg, qint64 ferkel, qint64 ferkeltage, int b) {
  if (gewichtKg == 0.0 || ferkel == 0 || ferkeltage == 0) return {};
  // Example: 10 piglets weaned at 80 kg in total after 28 days each (280 piglet-days) with a birth
  // weight of 1500 g give (80000 − 15000) / 280 = 232.1, rounded to 232 g.
  return ganz(gerundet((gewichtKg * 1000.0 - double(b) * double(ferkel)) / double(ferkeltage)));
}

// One duration of a sow: whether she has an event of the counted kind in the period, and the days
// back to the partners found.
struct Dauer {
  // gezaehlt is set once a counted event lies in the period, even one without date or partner; the
  // cell then shows 0.0 instead of staying empty.
  bool gezaehlt = false;
  qint64 summe = 0, anzahl = 0;
  QString zelle() const {
    if (!gezaehlt) return {};
    if (anzahl == 0) return eindezimal(0.0);
    return eindezimal(double(summe) / double(anzahl));
  }
};



// The share of unsuccessful pregnancy checks.
QString traechtigproz(qint64 j, qint64 n) {
  // Empty when the sow has no check with J or N; e.g. 3 J and 1 N give 25.0, the share of N.
  if (j + n == 0) return {};
  return eindezimal(100.0 * double(n) / double(j + n));
}

QString sauenfilter(bool nurSelektierte) {
  // Spliced into the Sauen queries; Selektiert = 'X' narrows them to the selected sows.
  return nurSelektierte ? QStringLiteral("Art = 'Sau' and Selektiert = 'X'") : QStringLiteral("Art = 'Sau'");
}

// ---------------------------------------------------------------- fast form

struct Wurf {
  qint64 tag;
  qint64 gesamt, lebend, tot;
};
struct Absetzen {
  qint64 tag;
  qint64 ferkel;
  double gewicht;  // kg per piglet
};
struct Anzahlereignis {
  qint64 tag;
  qint64 anzahl;
};
struct Pruefung {
  qint64 tag;
  bool j, n;
};

// One sow's key, her fixed cells and her events. Each list keeps the database order by date and
// ID, and an event whose date yields no day keeps day 0.
struct Saudaten {
  qint64 id = 0;
  QStringList zellen;  // Nummer, Stallnr, Gruppe
  QString lBeleg;
  QVector<qint64> belegungen;
  QVector<Wurf> wuerfe;
  QVector<Absetzen> absetzungen;
  QVector<Anzahlereignis> verluste, verschiebungen;
  QVector<Pruefung> pruefungen;
};

struct Periode {
  bool an = false;
  qint64 von = 0, bis = 0;
  // Without a period every event counts, undated ones included; with one, only dated days from von
  // to bis.
  bool drin(qint64 tag) const { return !an || (tag && von <= tag && tag <= bis); }
};

Periode periode(const std::optional<Zeitraum>& z) {
  Periode p;
  if (!z) return p;
  p.an = true;
  // An open start becomes day 1, so every dated day passes that bound.
  p.von = z->von.isValid() ? z->von.toJulianDay() : 1;
  p.bis = z->bis.isValid() ? z->bis.toJulianDay() : 0;
  return p;
}

// The dated days of events, ascending.
template <class T>
QVector<qint64> tage(const QVector<T>& v, qint64 T::*feld) {
  // Drops undated (0) days and keeps the order, so partner searches see only real dates.
  QVector<qint64> r;
  r.reserve(v.size());
  for (const T& e : v)
    if (e.*feld) r.append(e.*feld);
  return r;
}
QVector<qint64> tage(const QVector<qint64>& v) {
  QVector<qint64> r;
  for (qint64 t : v)
    if (t) r.append(t);
  return r;
}

// Days from each counted event in the period back to its partner, the latest partner event
// before it. nichtVorVorigem: the partner must not lie before the sow's previous counted event
// (a farrowing does not pair with a service from before her previous farrowing).
Dauer dauerschnell(const QVector<qint64>& gezaehlt, const QVector<qint64>& gezaehltDatiert,
                   const QVector<qint64>& partner, const Periode& p, bool nichtVorVorigem) {
  Dauer d;
  for (qint64 tag : gezaehlt) {
    // Counted events outside the period are skipped; inside it, the sow counts for this duration
    // even when no partner is found.
    if (!p.drin(tag)) continue;
    d.gezaehlt = true;
    if (!tag) continue;
    const qint64 q = letztervor(partner, tag);
    // With nichtVorVorigem the partner must not lie before the previous dated counted event; a 0
    // for no previous event lets any partner pass.
    if (!q || (nichtVorVorigem && q < letztervor(gezaehltDatiert, tag))) continue;
    // Example: a farrowing on day 365 whose latest service lies on day 250 adds 115 days.
    d.summe += tag - q;
    ++d.anzahl;
  }
  return d;
}

QStringList saurzeile(const Saudaten& s, const Jesauoptionen& o, const Periode& p, quint32* erfasst) {
  // bel, fer and abs hold dated days only and serve as partner lists and for the previous-event
  // test. ferAlle and absAlle keep undated events as counted events, so without a period an
  // undated farrowing or weaning still marks its duration as counted.
  const QVector<qint64> bel = tage(s.belegungen);
  const QVector<qint64> fer = tage(s.wuerfe, &Wurf::tag);
  const QVector<qint64> abs = tage(s.absetzungen, &Absetzen::tag);
  QVector<qint64> ferAlle, absAlle;
  for (const Wurf& w : s.wuerfe) ferAlle.append(w.tag);
  for (const Absetzen& a : s.absetzungen) absAlle.append(a.tag);

  // Services in the period, and the earliest dated one, which starts the litters-per-year span.
  qint64 nBel = 0, ersteBel = 0;
  for (qint64 t : s.belegungen)
    if (p.drin(t)) {
      ++nBel;
      if (t && (!ersteBel || t < ersteBel)) ersteBel = t;
    }
  // Litter counts and piglet totals of the period; letzteFer is its latest farrowing, the end of
  // the span.
  qint64 w = 0, g = 0, l = 0, tot = 0, letzteFer = 0;
  for (const Wurf& f : s.wuerfe)
    if (p.drin(f.tag)) {
      ++w;
      g += f.gesamt;
      l += f.lebend;
      tot += f.tot;
      if (f.tag > letzteFer) letzteFer = f.tag;
    }
  // Litters per year: with a period only the litters of the span divided by, those after the
  // first service of the period.
  qint64 wSpanne = w, gSpanne = g;
  // Example: litters of the period on days 50 and 200 with the period's first service on day 80:
  // only the litter on day 200 counts for Würfe/J and Ferkel/J.
  if (p.an) {
    wSpanne = gSpanne = 0;
    for (const Wurf& f : s.wuerfe)
      if (p.drin(f.tag) && ersteBel && f.tag > ersteBel) {
        ++wSpanne;
        gSpanne += f.gesamt;
      }
  }
  qint64 v = 0;
  for (const Anzahlereignis& e : s.verluste)
    if (p.drin(e.tag)) v += e.anzahl;
  // k, sAnz and m cover every weaning of the period (count, piglets, kg). gFerkel, gGewicht and
  // ferkeltage cover only the weanings paired with a farrowing, for the daily gain.
  qint64 k = 0, sAnz = 0;
  double m = 0.0;
  qint64 gFerkel = 0, ferkeltage = 0;
  double gGewicht = 0.0;
  QVector<qint64> ferInP;
  for (qint64 t : fer)
    if (p.drin(t)) ferInP.append(t);
  for (const Absetzen& a : s.absetzungen) {
    if (!p.drin(a.tag)) continue;
    ++k;
    sAnz += a.ferkel;
    m += a.gewicht * double(a.ferkel);
    if (!a.tag) continue;
    // A weaning pairs with the latest farrowing of the period before it; ferkeltage adds piglets
    // times days suckled, e.g. 10 piglets after 28 days add 280.
    const qint64 f = letztervor(ferInP, a.tag);
    if (!f) continue;
    gFerkel += a.ferkel;
    gGewicht += a.gewicht * double(a.ferkel);
    ferkeltage += a.ferkel * (a.tag - f);
  }
  qint64 j = 0, n = 0;
  for (const Pruefung& t : s.pruefungen)
    if (p.drin(t.tag)) {
      j += t.j;
      n += t.n;
    }
  qint64 zu = 0, von = 0;
  for (const Anzahlereignis& e : s.verschiebungen)
    if (p.drin(e.tag)) (e.anzahl >= 0 ? zu : von) += e.anzahl >= 0 ? e.anzahl : -e.anzahl;

  // The recorded bits for the average row; dauerzelle adds the duration bits as the duration cells
  // are built.
  quint32 e = (w ? g::Wurf : 0u) | (k ? g::Absetzung : 0u) | (m != 0.0 ? g::Gewogen : 0u) | (j + n ? g::Pruefung : 0u);
  auto dauerzelle = [&](const Dauer& d, Grundlage partner) {
    if (d.anzahl) e |= partner;
    return d.zelle();
  };
  QStringList z = s.zellen;
  for (int i = 0; i < kSauenkennzahlen; ++i) {
    if (!o.kennzahlen[size_t(i)]) continue;
    switch (i) {
      // Each duration passes the full counted list, its dated form and the dated partner list;
      // only Tragedauer bounds the partner by the previous farrowing.
      case Tragedauer: z << dauerzelle(dauerschnell(ferAlle, fer, bel, p, true), g::PartnerTragedauer); break;
      case Saeugedauer: z << dauerzelle(dauerschnell(absAlle, abs, fer, p, false), g::PartnerSaeugedauer); break;
      case Guestdauer: z << dauerzelle(dauerschnell(s.belegungen, bel, abs, p, false), g::PartnerGuestdauer); break;
      case ProdTage: z << dauerzelle(dauerschnell(absAlle, abs, bel, p, false), g::PartnerProdTage); break;
      // Services and litters stay empty at zero, while the other totals show 0.
      case Belegungen: z << (nBel ? ganz(nBel) : QString()); break;
      case LBeleg: z << s.lBeleg; break;
      case Wuerfe: z << (w ? ganz(w) : QString()); break;
      case WuerfeJ: z << jejahr(wSpanne, ersteBel, letzteFer, o.tageFerkelungBelegung); break;
      case FerkelJ: z << jejahr(gSpanne, ersteBel, letzteFer, o.tageFerkelungBelegung); break;
      case GFerkel: z << ganz(g); break;
      case DFerkel: z << (w ? eindezimal(double(g) / double(w)) : QString()); break;
      case FerkelLeb: z << ganz(l); break;
      // These averages show 0.0 when their divisor is 0, whereas D_Ferkel and D_Säugeverl stay
      // empty.
      case DFerkelLeb: z << eindezimal(w ? double(l) / double(w) : 0.0); break;
      case FerkelLebProz: z << eindezimal(g ? 100.0 * double(l) / double(g) : 0.0); break;
      case FerkelTot: z << ganz(tot); break;
      case DFerkelTot: z << eindezimal(w ? double(tot) / double(w) : 0.0); break;
      case FerkelTotProz: z << eindezimal(g ? 100.0 * double(tot) / double(g) : 0.0); break;
      case Saeugeverl: z << ganz(v); break;
      case DSaeugeverl: z << (w ? eindezimal(double(v) / double(w)) : QString()); break;
      case SaeugeverlProz: z << (l ? eindezimal(100.0 * double(v) / double(l)) : QString()); break;
      case Absetz: z << ganz(sAnz); break;
      case DAbsetz: z << (k ? eindezimal(double(sAnz) / double(k)) : QString()); break;
      case DAbsetzgew: z << (sAnz ? eindezimal(m / double(sAnz)) : QString()); break;
      case Gewichtzu: z << zunahme(gGewicht, gFerkel, ferkeltage, o.geburtsgewichtGramm); break;
      case TraechtigJ: z << ganz(j); break;
      case TraechtigN: z << ganz(n); break;
      case TraechtigProz: z << traechtigproz(j, n); break;
      case VerschZu: z << ganz(zu); break;
      case VerschVon: z << ganz(von); break;
    }
  }
  // Only the bits of bases that the ticked figures need are reported.
  if (erfasst) *erfasst = e & noetigeGrundlagen(o.kennzahlen);
  return z;
}

// Reads one event table of the chosen sows, ascending by sow and date, into each sow's data.
template <class F>
void ereignisselesen(Datenbank& db, const QString& tabelle, const QString& felder, const QString& filter,
                     const QHash<qint64, int>& index, F anhaengen) {
  // The date is read as text through || ''. Ordering by sow, date and ID makes each sow's lists
  // ascending, and the filter matches the one used to read the sows.
  Abfrage q = db.abfrage("select Kennung, Datum || '', " + felder + " from " + tabelle +
                         " where Kennung in (select ID from Sauen where " + filter + ") order by Kennung, Datum, ID");
  while (q.naechste()) {
    const auto it = index.constFind(q.wert(0).toLongLong());
    // Rows of a sow without an index entry are dropped.
    if (it == index.cend()) continue;
    anhaengen(*it, tagesnummer(q.text(1)), q);
  }
}

}  // namespace

// Title and key are both the short name; Rechts marks the column as a figure column, which
// summenzeilenanhaengen relies on.
void kennzahlspaltenanhaengen(Liste& l, const Sauenauswahl& kennzahlen) {
  for (int i = 0; i < kSauenkennzahlen; ++i)
    if (kennzahlen[size_t(i)]) {
      const QString& k = sauenkennzahlen()[size_t(i)].kurz;
      l.spaltehinzufuegen(k, k, Listenspalte::Rechts, Listenspalte::Zahl);
    }
}

// Three leading text columns, so figure p lands in column p + 3.
Liste jesauspalten(const Sauenauswahl& kennzahlen) {
  Liste l;
  l.spaltehinzufuegen("Saunr", "Saunr");
  l.spaltehinzufuegen("Stallnr", "Stallnr");
  l.spaltehinzufuegen("Gruppe", "Gruppe");
  kennzahlspaltenanhaengen(l, kennzahlen);
  return l;
}

Liste jesau(Datenbank& db, const Jesauoptionen& o, const Fortschritt& fortschritt, Erfasst* erfasst) {
  Liste l = jesauspalten(o.kennzahlen);
  const QString filter = sauenfilter(o.nurSelektierte);
  QVector<Saudaten> sauen;
  QHash<qint64, int> index;
  {
    // Rows come in order of Nummer, then ID; index maps a sow's ID to her position so the event
    // rows can find her.
    Abfrage q = db.abfrage("select ID, Nummer, Stallnr, Gruppe, Anz_Belegungen from Sauen where " + filter +
                           " order by Nummer, ID");
    while (q.naechste()) {
      Saudaten s;
      s.id = q.wert(0).toLongLong();
      s.zellen = {sqltext(q.wert(1)), sqltext(q.wert(2)), sqltext(q.wert(3))};
      s.lBeleg = sqltext(q.wert(4));
      index.insert(s.id, int(sauen.size()));
      sauen.append(s);
    }
  }
  // Cleared before the early return, so an empty list leaves *erfasst empty.
  if (erfasst) erfasst->clear();
  if (sauen.isEmpty()) return l;
  // Each table is read once for all sows; the lambda receives the sow's position, the day, and the
  // query with the fields from column 2 on.
  ereignisselesen(db, "Belegung", "ID", filter, index,
                  [&](int i, qint64 tag, const Abfrage&) { sauen[i].belegungen.append(tag); });
  ereignisselesen(db, "Ferkelung",
                  "ifnull(Ferkel_Gesamt, 0), ifnull(Ferkel_Lebendig, 0), ifnull(Ferkel_Tot, 0)", filter, index,
                  [&](int i, qint64 tag, const Abfrage& q) {
                    sauen[i].wuerfe.append({tag, q.wert(2).toLongLong(), q.wert(3).toLongLong(),
                                            q.wert(4).toLongLong()});
                  });
  ereignisselesen(db, "Absetzung", "ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0)", filter, index,
                  [&](int i, qint64 tag, const Abfrage& q) {
                    sauen[i].absetzungen.append({tag, q.wert(2).toLongLong(), q.wert(3).toDouble()});
                  });
  ereignisselesen(db, "Verluste", "ifnull(Anzahl_Ferkel, 0)", filter, index,
                  [&](int i, qint64 tag, const Abfrage& q) {
                    sauen[i].verluste.append({tag, q.wert(2).toLongLong()});
                  });
  ereignisselesen(db, "\"Trächtigkeit\"", "\"Trächtig\"", filter, index,
                  [&](int i, qint64 tag, const Abfrage& q) {
                    const QString t = q.text(2);
                    sauen[i].pruefungen.append({tag, dateigleich(t, QStringLiteral("J")), dateigleich(t, QStringLiteral("N"))});
                  });
  ereignisselesen(db, "Verschiebung", "ifnull(Anzahl_Ferkel, 0)", filter, index,
                  [&](int i, qint64 tag, const Abfrage& q) {
                    sauen[i].verschiebungen.append({tag, q.wert(2).toLongLong()});
                  });

  // One Periode is shared by all rows.
  const Periode p = periode(o.zeitraum);
  const int anzahl = int(sauen.size());
  for (int i = 0; i < anzahl; ++i) {
    quint32 e = 0;
    // The row carries the sow's ID, and e receives her masked recorded bits.
    l.zeilehinzufuegen(saurzeile(sauen[i], o, p, &e), sauen[i].id);
    if (erfasst) erfasst->append(e);
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

// ================================================================ per-sow form

namespace {

// The queries of one sow, each figure asked for on its own.
class Sauabfragen {
 public:
  // Keeps the database by reference, so the Datenbank must outlive this object.
  Sauabfragen(Datenbank& db, qint64 id, const std::optional<Zeitraum>& z) : db_(db), id_(id), z_(z) {}

  // " and Datum >= ? and Datum <= ?" when a period applies.
  QString periode() const { return z_ ? QStringLiteral(" and Datum >= ? and Datum <= ?") : QString(); }
  // Placeholder values in query order: the sow, then davor for conditions placed before the
  // period, then the period bounds.
  QVariantList werte(QVariantList davor = {}) const {
    QVariantList w{id_};
    w += davor;
    if (z_) w << z_->von << z_->bis;
    return w;
  }
  qint64 zahl(const QString& sql, const QVariantList& w) { return db_.wert(sql, w).toLongLong(); }
  qint64 anzahl(const QString& tabelle, const QString& bedingung = {}) {
    return zahl("select count(*) from " + tabelle + " where Kennung = ?" + bedingung + periode(), werte());
  }
  qint64 summe(const QString& tabelle, const QString& feld) {
    return zahl("select ifnull(sum(" + feld + "), 0) from " + tabelle + " where Kennung = ?" + periode(), werte());
  }
  // The date of the latest row of the table before the day (not before nichtVor when given), 0 for
  // none.
  qint64 letztervor(const QString& tabelle, qint64 tag, qint64 nichtVor = 0, bool imZeitraum = false) {
    // imZeitraum also limits the partner to the period; dauer leaves it off, so duration partners
    // may lie before the period.
    QString sql = "select Datum from " + tabelle + " where Kennung = ? and Datum < ?";
    QVariantList w{id_, QDate::fromJulianDay(tag)};
    if (nichtVor) {
      sql += " and Datum >= ?";
      w << QDate::fromJulianDay(nichtVor);
    }
    if (imZeitraum && z_) {
      sql += periode();
      w << z_->von << z_->bis;
    }
    return anzeigetag(db_.wert(sql + " order by Datum desc limit 1", w).toString());
  }
  // The days of the sow's rows of the table in the period (0 for a row without date).
  QVector<qint64> tage(const QString& tabelle) {
    QVector<qint64> r;
    Abfrage q = db_.abfrage("select Datum from " + tabelle + " where Kennung = ?" + periode() + " order by Datum, ID",
                            werte());
    while (q.naechste()) r.append(anzeigetag(q.wert(0).toString()));
    return r;
  }
  // Days from each counted event back to its partner before it; nichtVorVorigem: not before the
  // previous counted event.
  Dauer dauer(const QString& gezaehlt, const QString& partner, bool nichtVorVorigem) {
    const QVector<qint64> ereignisse = tage(gezaehlt);
    Dauer d;
    // The sow counts for the duration as soon as she has a counted row in the period, dated or
    // not.
    d.gezaehlt = !ereignisse.isEmpty();
    for (qint64 tag : ereignisse) {
      if (!tag) continue;
      // The inner call finds her previous counted event at any date, and 0 leaves the partner
      // unbounded; each event can cost two queries.
      const qint64 q = letztervor(partner, tag, nichtVorVorigem ? letztervor(gezaehlt, tag) : 0);
      if (q) {
        d.summe += tag - q;
        ++d.anzahl;
      }
    }
    return d;
  }
  // The number of farrowings in the period after the day, and the sum of their piglets.
  std::pair<qint64, qint64> wuerfenach(qint64 tag) {
    // Datum > ? comes before the period placeholders, which is why the day is passed as davor.
    Abfrage q = db_.abfrage("select count(*), ifnull(sum(Ferkel_Gesamt), 0) from Ferkelung where Kennung = ? and "
                            "Datum > ?" + periode(),
                            werte({QDate::fromJulianDay(tag)}));
    q.naechste();
    return {q.wert(0).toLongLong(), q.wert(1).toLongLong()};
  }
  // The weaned weight of the period in kilograms, row by row as the figures add it.
  double absetzgewicht() {
    Abfrage q = db_.abfrage("select ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0) from Absetzung "
                            "where Kennung = ?" + periode() + " order by Datum, ID",
                            werte());
    double m = 0.0;
    while (q.naechste()) m += q.wert(1).toDouble() * double(q.wert(0).toLongLong());
    return m;
  }
  qint64 erstes(const QString& tabelle, bool absteigend) {
    // The earliest dated row of the period, or the latest with absteigend; 0 when there is none.
    return anzeigetag(db_.wert("select Datum from " + tabelle + " where Kennung = ? and ifnull(Datum, '') <> ''" + periode() +
                               " order by Datum" + (absteigend ? " desc" : "") + " limit 1",
                           werte()).toString());
  }
  Datenbank& db() { return db_; }
  qint64 id() const { return id_; }

 private:
  Datenbank& db_;
  qint64 id_;
  std::optional<Zeitraum> z_;
};

// Years of a litter count: with a period the litters after its first service.
QString jejahrEinzeln(Sauabfragen& a, bool ferkel, const Jesauoptionen& o) {
  // erste is the first service of the period and letzte its latest farrowing: the span jejahr
  // divides by.
  const qint64 erste = a.erstes("Belegung", false), letzte = a.erstes("Ferkelung", true);
  qint64 anzahl = 0;
  // Without a period every litter counts; with one, only the litters after its first service, and
  // none when the period has no dated service.
  if (!o.zeitraum) anzahl = ferkel ? a.summe("Ferkelung", "Ferkel_Gesamt") : a.anzahl("Ferkelung");
  else if (erste) anzahl = ferkel ? a.wuerfenach(erste).second : a.wuerfenach(erste).first;
  return jejahr(anzahl, erste, letzte, o.tageFerkelungBelegung);
}

// Computes one cell per call; duration figures set their bit in erfasst here, and jesauEinzeln
// adds the other bits afterwards.
QString zelleEinzeln(Sauabfragen& a, int figur, const Jesauoptionen& o, const QString& lBeleg, quint32& erfasst) {
  auto dauer = [&](const Dauer& d, Grundlage partner) {
    if (d.anzahl) erfasst |= partner;
    return d.zelle();
  };
  switch (figur) {
    case Tragedauer: return dauer(a.dauer("Ferkelung", "Belegung", true), g::PartnerTragedauer);
    case Saeugedauer: return dauer(a.dauer("Absetzung", "Ferkelung", false), g::PartnerSaeugedauer);
    case Guestdauer: return dauer(a.dauer("Belegung", "Absetzung", false), g::PartnerGuestdauer);
    case ProdTage: return dauer(a.dauer("Absetzung", "Belegung", false), g::PartnerProdTage);
    case Belegungen: {
      const qint64 n = a.anzahl("Belegung");
      return n ? ganz(n) : QString();
    }
    case LBeleg: return lBeleg;
    case Wuerfe: {
      const qint64 n = a.anzahl("Ferkelung");
      return n ? ganz(n) : QString();
    }
    case WuerfeJ: return jejahrEinzeln(a, false, o);
    case FerkelJ: return jejahrEinzeln(a, true, o);
    case GFerkel: return ganz(a.summe("Ferkelung", "Ferkel_Gesamt"));
    case DFerkel: {
      const qint64 w = a.anzahl("Ferkelung");
      return w ? eindezimal(double(a.summe("Ferkelung", "Ferkel_Gesamt")) / double(w)) : QString();
    }
    case FerkelLeb: return ganz(a.summe("Ferkelung", "Ferkel_Lebendig"));
    case DFerkelLeb: {
      const qint64 w = a.anzahl("Ferkelung");
      return eindezimal(w ? double(a.summe("Ferkelung", "Ferkel_Lebendig")) / double(w) : 0.0);
    }
    case FerkelLebProz: {
      const qint64 g = a.summe("Ferkelung", "Ferkel_Gesamt");
      return eindezimal(g ? 100.0 * double(a.summe("Ferkelung", "Ferkel_Lebendig")) / double(g) : 0.0);
    }
    case FerkelTot: return ganz(a.summe("Ferkelung", "Ferkel_Tot"));
    case DFerkelTot: {
      const qint64 w = a.anzahl("Ferkelung");
      return eindezimal(w ? double(a.summe("Ferkelung", "Ferkel_Tot")) / double(w) : 0.0);
    }
    case FerkelTotProz: {
      const qint64 g = a.summe("Ferkelung", "Ferkel_Gesamt");
      return eindezimal(g ? 100.0 * double(a.summe("Ferkelung", "Ferkel_Tot")) / double(g) : 0.0);
    }
    case Saeugeverl: return ganz(a.summe("Verluste", "Anzahl_Ferkel"));
    case DSaeugeverl: {
      const qint64 w = a.anzahl("Ferkelung");
      return w ? eindezimal(double(a.summe("Verluste", "Anzahl_Ferkel")) / double(w)) : QString();
    }
    case SaeugeverlProz: {
      const qint64 l = a.summe("Ferkelung", "Ferkel_Lebendig");
      return l ? eindezimal(100.0 * double(a.summe("Verluste", "Anzahl_Ferkel")) / double(l)) : QString();
    }
    case Absetz: return ganz(a.summe("Absetzung", "Anzahl_Ferkel"));
    case DAbsetz: {
      const qint64 k = a.anzahl("Absetzung");
      return k ? eindezimal(double(a.summe("Absetzung", "Anzahl_Ferkel")) / double(k)) : QString();
    }
    case DAbsetzgew:
    case Gewichtzu: {
      // Every weaning in the period: its piglets, their weight, and the latest farrowing in the
      // period before it.
      Abfrage q = a.db().abfrage(
          "select Datum, ifnull(Anzahl_Ferkel, 0), ifnull(\"Stück_Gewicht_kg\", 0) from Absetzung where Kennung = ?" +
              a.periode() + " order by Datum, ID",
          a.werte());
      qint64 s = 0, gFerkel = 0, ferkeltage = 0;
      double m = 0.0, gGewicht = 0.0;
      while (q.naechste()) {
        // An undated weaning gives day 0: it adds to the weight but cannot pair.
        const qint64 tag = anzeigetag(q.wert(0).toString());
        const qint64 n = q.wert(1).toLongLong();
        const double kg = q.wert(2).toDouble();
        s += n;
        m += kg * double(n);
        // For D_Absetzgew the farrowing lookups are skipped.
        if (figur == DAbsetzgew || !tag) continue;
        // Pairs with the latest farrowing in the period before the weaning, as the fast form does
        // with ferInP.
        const qint64 f = a.letztervor("Ferkelung", tag, 0, true);
        if (!f) continue;
        gFerkel += n;
        gGewicht += kg * double(n);
        ferkeltage += n * (tag - f);
      }
      if (figur == DAbsetzgew) return s ? eindezimal(m / double(s)) : QString();
      // Same formula and empty cases as the fast form.
      return zunahme(gGewicht, gFerkel, ferkeltage, o.geburtsgewichtGramm);
    }
    case TraechtigJ: return ganz(a.anzahl("\"Trächtigkeit\"", " and \"Trächtig\" = 'J'"));
    case TraechtigN: return ganz(a.anzahl("\"Trächtigkeit\"", " and \"Trächtig\" = 'N'"));
    case TraechtigProz:
      return traechtigproz(a.anzahl("\"Trächtigkeit\"", " and \"Trächtig\" = 'J'"),
                           a.anzahl("\"Trächtigkeit\"", " and \"Trächtig\" = 'N'"));
    case VerschZu:
      return ganz(a.zahl("select ifnull(sum(Anzahl_Ferkel), 0) from Verschiebung where Kennung = ?"
                         " and Anzahl_Ferkel >= 0" + a.periode(), a.werte()));
    case VerschVon:
      return ganz(-a.zahl("select ifnull(sum(Anzahl_Ferkel), 0) from Verschiebung where Kennung = ?"
                          " and Anzahl_Ferkel < 0" + a.periode(), a.werte()));
  }
  return {};
}

}  // namespace

Liste jesauEinzeln(Datenbank& db, const Jesauoptionen& o, const Fortschritt& fortschritt, Erfasst* erfasst) {
  Liste l = jesauspalten(o.kennzahlen);
  struct Sau {
    qint64 id;
    QStringList zellen;
    QString lBeleg;
  };
  QVector<Sau> sauen;
  {
    // Sows read with select * and taken by field name, in the same order and with the same filter
    // as the fast form.
    Abfrage q = db.abfrage("select * from Sauen where " + sauenfilter(o.nurSelektierte) + " order by Nummer, ID");
    while (q.naechste())
      sauen.append({q.zahl("ID"), {sqltext(q.wert("Nummer")), sqltext(q.wert("Stallnr")), sqltext(q.wert("Gruppe"))},
                    sqltext(q.wert("Anz_Belegungen"))});
  }
  const quint32 noetig = noetigeGrundlagen(o.kennzahlen);
  if (erfasst) erfasst->clear();
  const int anzahl = int(sauen.size());
  for (int i = 0; i < anzahl; ++i) {
    // One query object per sow, bound to her ID and the period.
    Sauabfragen a(db, sauen[i].id, o.zeitraum);
    QStringList z = sauen[i].zellen;
    quint32 e = 0;
    for (int f = 0; f < kSauenkennzahlen; ++f)
      if (o.kennzahlen[size_t(f)]) z << zelleEinzeln(a, f, o, sauen[i].lBeleg, e);
    if (erfasst) {
      // The recorded bits cost extra queries, so they run only when requested and only for the
      // bases the ticked figures need.
      const QString jn = QStringLiteral(" and \"Trächtig\" in ('J', 'N')");
      if ((noetig & g::Wurf) && a.anzahl("Ferkelung")) e |= g::Wurf;
      if ((noetig & g::Absetzung) && a.anzahl("Absetzung")) e |= g::Absetzung;
      if ((noetig & g::Gewogen) && a.absetzgewicht() != 0.0) e |= g::Gewogen;
      if ((noetig & g::Pruefung) && a.anzahl("\"Trächtigkeit\"", jn)) e |= g::Pruefung;
      erfasst->append(e);
    }
    l.zeilehinzufuegen(z, sauen[i].id);
    if (fortschritt) fortschritt(i + 1, anzahl);
  }
  return l;
}

// ================================================================ summary rows

namespace {
// Reads a cell as a number, accepting a comma as decimal sign; otherwise it falls back to
// zahlwert, so a text cell still adds whatever zahlwert makes of it to the sum.
double zellwert(const QString& zelle) {
  QString t = zelle.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double d = t.toDouble(&ok);
  return ok ? d : double(zahlwert(zelle));
}
// A cell that shows a number; an empty cell or a "-" takes no part in the average.
bool zahlzelle(const QString& zelle) {
  QString t = zelle.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  t.toDouble(&ok);
  return ok;
}
}  // namespace

// Appends SCHNITT and then SUMME, so SUMME is the last row and SCHNITT the one before, an order
// betriebsstatistikzeilen relies on. Column 0 takes the labels, and only right-aligned columns get
// values.
void summenzeilenanhaengen(Liste& liste, const Erfasst& erfasst) {
  const int n = liste.zeilenanzahl();
  if (n == 0) return;
  QStringList summe{QStringLiteral("SUMME")}, schnitt{QStringLiteral("SCHNITT")};
  for (int c = 1; c < liste.spaltenanzahl(); ++c) {
    if (liste.spalten[c].ausrichtung != Listenspalte::Rechts) {
      summe << QString();
      schnitt << QString();
      continue;
    }
    // The figure's basis comes from the column key, that is, its short name.
    const quint32 grundlage = kennzahlgrundlage(liste.spalten[c].schluessel);
    double s = 0.0;
    int k = 0;
    for (int r = 0; r < n; ++r) {
      const QString zelle = liste.zelle(r, c);
      const double v = zellwert(zelle);
      s += v;
      if (!zahlzelle(zelle)) continue;
      // Rows beyond the end of erfasst count as having recorded nothing.
      const quint32 hat = r < erfasst.size() ? erfasst[r] : 0;
      // A number cell counts in the average when it is non-zero, or when its row has recorded
      // every bit of the figure's basis. Example: Ferkel_Leb% cells 90.0, 0.0 from a sow without
      // litters, and 80.0 give sum 170.0 and average 85.0 over two rows.
      if (v != 0.0 || (hat & grundlage) == grundlage) ++k;
    }
    summe << eindezimal(s);
    // With no counting cell the average is 0.0.
    schnitt << eindezimal(k ? s / k : 0.0);
  }
  liste.zeilehinzufuegen(schnitt);
  liste.zeilehinzufuegen(summe);
}

// ================================================================ farm report

Remontierung remontierung(Datenbank& db, const QDate& von, const QDate& bis) {
  auto zahl = [&](const QString& bedingung, const QVariantList& w) {
    // Counts Sauen rows of every kind except 'Ferkel'.
    return db.wert("select count(*) from Sauen where (Art <> 'Ferkel') and " + bedingung, w).toLongLong();
  };
  // Present on a day means entered on or before it and not yet gone: no exit date, or one after
  // the day.
  const QString vorhanden = QStringLiteral("Zugangsdatum <= ? and (Abgangsdatum > ? or ifnull(Abgangsdatum, '') = '')");
  Remontierung r;
  // anfang counts the sows present at von and ende those present at bis; abgaenge and zugaenge
  // count within von..bis, both ends included.
  r.anfang = zahl(vorhanden, {von, von});
  r.abgaenge = zahl("Abgangsdatum >= ? and Abgangsdatum <= ?", {von, bis});
  r.ende = zahl(vorhanden, {bis, bis});
  r.zugaenge = zahl("Zugangsdatum >= ? and Zugangsdatum <= ?", {von, bis});
  return r;
}

QStringList betriebsstatistikzeilen(const Liste& mitSummen, const QString& datumVon, const QString& datumBis,
                                    const std::optional<Remontierung>& raten) {
  // The number of sow rows: the list without its SCHNITT and SUMME rows.
  const int n = mitSummen.zeilenanzahl() - 2;
  if (n <= 0) return {};
  // Positions of the count figures (Belegungen, L_Beleg, Würfe, the piglet totals, Säugeverl,
  // Absetz, Trächtig_J, Trächtig_N and both moves), which take the SUMME row; all other figures
  // take SCHNITT.
  static const QSet<int> ausSumme = {4, 5, 6, 9, 11, 14, 17, 20, 24, 25, 27, 28};
  // A single rule follows ProdTage, L_Beleg, Ferkel_Tot%, Säugeverl%, Gewichtzu/T_g and
  // Trächtig_J%.
  static const QSet<int> trennerNach = {3, 5, 16, 19, 23, 26};
  const Zeilenformat format{spaltelinks(45), spalterechts(10, QStringLiteral("|"))};
  const QString doppelt(56, u'='), einfach(56, u'-');
  QStringList z;
  z << QStringLiteral("Betriebsstatistik") << "Zeitraum: " + datumVon + " - " + datumBis
    << "Anzahl Sauen: " + QString::number(n) << QString()
    << format.zeile({QStringLiteral("Statistikart"), QStringLiteral("Wert")}) << doppelt;
  for (int p = 0; p < kSauenkennzahlen; ++p) {
    const int zeile = ausSumme.contains(p) ? n + 1 : n;
    // p + 3 skips the columns Saunr, Stallnr and Gruppe.
    z << format.zeile({sauenkennzahlen()[size_t(p)].anzeige, mitSummen.zelle(zeile, p + 3)});
    if (trennerNach.contains(p)) z << einfach;
  }
  if (raten) {
    z << einfach;
    // Each rate is shown only when both of its counts are non-zero; e.g. 200 sows at the start and
    // 50 exits give 25.0.
    if (raten->anfang && raten->abgaenge)
      z << format.zeile({QStringLiteral("Remontierungsrate nach Aufstockung"),
                         eindezimal(100.0 * double(raten->abgaenge) / double(raten->anfang))});
    if (raten->ende && raten->zugaenge)
      z << format.zeile({QStringLiteral("Remontierungsrate nach Abstockung"),
                         eindezimal(100.0 * double(raten->zugaenge) / double(raten->ende))});
  }
  z << doppelt;
  return z;
}

QStringList betriebsstatistik(Datenbank& db, const Betriebsoptionen& o, const Fortschritt& fortschritt,
                              bool einzeln) {
  // The farm report takes every figure, for selected sows only.
  Jesauoptionen j;
  j.kennzahlen = alleSauenkennzahlen();
  j.zeitraum = o.zeitraum;
  j.nurSelektierte = true;
  j.tageFerkelungBelegung = o.tageFerkelungBelegung;
  j.geburtsgewichtGramm = o.geburtsgewichtGramm;
  Erfasst erfasst;
  Liste l = einzeln ? jesauEinzeln(db, j, fortschritt, &erfasst) : jesau(db, j, fortschritt, &erfasst);
  if (l.zeilenanzahl() == 0) return {};
  // Needs the erfasst of the same run, so that its entries line up with the rows.
  summenzeilenanhaengen(l, erfasst);
  std::optional<Remontierung> raten;
  if (o.zeitraum) raten = remontierung(db, o.zeitraum->von, o.zeitraum->bis);
  return betriebsstatistikzeilen(l, o.datumVon, o.datumBis, raten);
}

}  // namespace ebrix
