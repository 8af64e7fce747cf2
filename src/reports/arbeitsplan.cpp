/*
 * Builds the work plan: for each animal in stock and each ticked plan, it adds the plan's day
 * offsets to one of the animal's dates and keeps the window if it touches the period. Optionally
 * it also adds a withdrawal row running from the period's start to the animal's latest
 * Behandlung.Wartezeit_Datum. arbeitsplan runs the steps in order: check the input, complete the
 * start date, compute the rows with the set-based arbeitsplanzeilen, adjust the fields and marks,
 * then build the list or day table and the handheld lines from that list. arbeitsplanzeilenEinzeln
 * yields the same rows with one query per animal. Dates are compared as datumsortierbar keys,
 * bounded here by 19000101 and 20991231.
 */
#include "reports/arbeitsplan.h"

#include <QCollator>
#include <QDate>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/textdatei.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

const QString kSperre = QStringLiteral("Fleischverkaufssperre");
// Display limits of a window: a start after 20991231 is shown as 31.12.2099, and an end before
// 19000101 is shown as 01.01.1900; no other date is changed.
const QString kSpaetestens = QStringLiteral("31.12.2099");
const QString kFruehestens = QStringLiteral("01.01.1900");
const QString kSpaetestensSchluessel = QStringLiteral("20991231");
const QString kFruehestensSchluessel = QStringLiteral("19000101");

// The six dates of an animal a definition can name, in this order.
const std::array<QString, 6> kDatumsfelder = {QStringLiteral("Geburtsdatum"), QStringLiteral("Zugangsdatum"),
                                               QStringLiteral("L_Belegung"),   QStringLiteral("L_Trächtigkeit"),
                                               QStringLiteral("L_Ferkelung"),  QStringLiteral("L_Absetzung")};
// Parallel to kDatumsfelder by index. feldindex maps a display name to that index, which then
// selects the Sauen column name and, in arbeitsplanzeilen, query column 5 + index.
const std::array<QString, 6> kAnzeigenamen = {QStringLiteral("Geburtsdatum"),     QStringLiteral("Zugangsdatum"),
                                               QStringLiteral("Letzte Belegung"), QStringLiteral("Letzte Trächtigkeit"),
                                               QStringLiteral("Letzte Ferkelung"), QStringLiteral("Letzte Absetzung")};

// Index i matches Arbeitsplanfelder[i] and the feldwert switch in arbeitsplanliste: 0 Nummer, 1
// Art, 2 Stallnr, 3 Gruppe.
const std::array<QString, 4> kFeldschluessel = {QStringLiteral("nummer"), QStringLiteral("art"),
                                                 QStringLiteral("stallnr"), QStringLiteral("gruppe")};
const std::array<QString, 4> kFeldtitel = {QStringLiteral("Nummer"), QStringLiteral("Art"), QStringLiteral("Stallnr"),
                                            QStringLiteral("Gruppe")};

// Offsets may be negative; for example, 15.06.2024 with -3 gives "12.06.2024".
QString datumplus(const QDate& d, int tage) { return d.addDays(tage).toString(QStringLiteral("dd.MM.yyyy")); }

// A date as the aggregate max() gives it (the stored yyyy-mm-dd) or as the layer gives a
// DATETIME field ("dd.mm.yyyy"), always as "dd.mm.yyyy"; "" for Null.
QString datumtext(const QVariant& wert) {
  const QString s = sqltext(wert);
  if (s.size() == 10 && s[4] == u'-') return datumausiso(s);
  return s;
}

QString tiersql(bool nurSauen, const QString& felder) {
  QString sql = QStringLiteral("select %1 from Sauen where ifnull(Abgangsdatum, '') = ''").arg(felder);
  if (nurSauen) sql += QStringLiteral(" and Art = 'Sau'");
  return sql + QStringLiteral(" order by ID");
}

// Inclusion of a window [V, B] in the period [S, E], both ends inside.
bool trifft(const QString& v, const QString& b, const QString& s, const QString& e) {
  const bool vdrin = v >= s && v <= e;
  const bool bdrin = b >= s && b <= e;
  return vdrin || bdrin || (v < s && b > e);
}

// Step 9 of a kept plan: the row's window with its limits.
void fenstersetzen(Terminzeile* z, const QString& vom, const QString& vomSchluessel, const QString& bis,
                   const QString& bisSchluessel) {
  // Only the start is clamped downward and only the end upward. A reference date near 2099 plus 30
  // days therefore shows its start as 31.12.2099.
  z->vom = vomSchluessel > kSpaetestensSchluessel ? kSpaetestens : vom;
  z->bis = bisSchluessel < kFruehestensSchluessel ? kFruehestens : bis;
}

// The withdrawal row of an animal (its fields in tier).
Terminzeile sperrzeile(const Terminzeile& tier, const QString& start, const QString& xdatum) {
  // Copies the animal's fields and ID, so the withdrawal row sorts and lists like any task row.
  // Its window starts at the period's first day, whatever the treatment date.
  Terminzeile z = tier;
  z.termin = kSperre;
  z.vom = start;
  z.bis = datumsortierbar(xdatum) < kFruehestensSchluessel ? kFruehestens : xdatum;
  return z;
}

// Exact, case-sensitive match. An unknown or empty name gives -1, which leaves that check of a
// definition unused.
int feldindex(const QString& anzeigename) {
  for (int i = 0; i < 6; ++i)
    if (kAnzeigenamen[size_t(i)] == anzeigename) return i;
  return -1;
}

}  // namespace

QStringList arbeitsplanpruefen(const Arbeitsplanvorgabe& v) {
  // Only the start date is checked; an empty result from datumergaenzen is taken as a bad date and
  // yields the single finding.
  if (!datumergaenzen(v.start).isEmpty()) return {};
  return {QStringLiteral("...die Berechnungszeiträume falsche Datumangaben enthalten.")};
}

QString arbeitsplanfeldname(const QString& anzeigename) {
  const int i = feldindex(anzeigename);
  return i < 0 ? QString() : kDatumsfelder[size_t(i)];
}

// Example: {false,false,true,false}, sort 1, with animals, gives {true,true,true,false}. All false
// with sort 2 and no animals gives all true. Sort 0 needs nothing extra because field 0 is Nummer.
Arbeitsplanfelder arbeitsplanfelder(Arbeitsplanfelder felder, int sortierung, bool tierevorhanden) {
  if (std::none_of(felder.begin(), felder.end(), [](bool b) { return b; })) felder.fill(true);
  if (tierevorhanden) {
    felder[0] = true;
    if (sortierung >= 1 && sortierung <= 3) felder[size_t(sortierung)] = true;
  }
  return felder;
}

// Blanks are replaced before the comparison, so two blank marks become "X" and " " and return
// false. A blank mark with frei "X" becomes equal and is reset, returning true.
bool arbeitsplanmarken(QString* marke, QString* frei) {
  if (marke->trimmed().isEmpty()) *marke = QStringLiteral("X");
  if (frei->trimmed().isEmpty()) *frei = QStringLiteral(" ");
  if (*marke != *frei) return false;
  *marke = QStringLiteral("X");
  *frei = QStringLiteral(" ");
  return true;
}

// ---------------------------------------------------------------- the rows, set-based

QVector<Terminzeile> arbeitsplanzeilen(Datenbank& db, const Arbeitsplanvorgabe& v, bool* tierevorhanden,
                                       const Fortschritt& fortschritt) {
  const QString s = datumsortierbar(v.start);
  const QString e = datumsortierbar(v.ende);

  // Each ticked plan with its definition (the first of that name), read once.
  struct Plan {
    QString termin;
    int aktivGross = -1, aktivKlein = -1, erledigtGross = -1, erledigtKlein = -1, bezug = -1;
    int von = 0, bis = 0;
  };
  QHash<QString, Plan> definitionen;
  {
    Abfrage q = db.abfrage(QStringLiteral(
        "select Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, Aktiv_klein, Erledigt_gross, "
        "Erledigt_klein from Arbeitsplanoptionen order by ID"));
    while (q.naechste()) {
      const QString name = q.text(0);
      // The first row by ID wins for a repeated name, as in arbeitsplanzeilenEinzeln, which stops
      // at the first match.
      if (definitionen.contains(name)) continue;
      Plan p;
      // A Null offset reads as 0, so a missing offset means the reference day itself.
      p.von = int(q.wert(1).toLongLong());
      p.bis = int(q.wert(2).toLongLong());
      p.bezug = feldindex(sqltext(q.wert(3)));
      p.aktivGross = feldindex(sqltext(q.wert(4)));
      p.aktivKlein = feldindex(sqltext(q.wert(5)));
      p.erledigtGross = feldindex(sqltext(q.wert(6)));
      p.erledigtKlein = feldindex(sqltext(q.wert(7)));
      definitionen.insert(name, p);
    }
  }
  QVector<Plan> plaene;
  // Plans keep the order of v.plaene, and names without a definition are dropped. The lookup uses
  // sqltext(item), while the row shows the item as ticked.
  for (const QString& item : v.plaene) {
    const auto it = definitionen.constFind(sqltext(item));
    if (it == definitionen.cend()) continue;
    Plan p = *it;
    p.termin = item;
    plaene.append(p);
  }

  // Column positions are fixed: 0 ID, 1–4 the fields, 5–10 the six dates (quoted, since two names
  // hold "ä"), and 11 the withdrawal subquery; the loop below reads them by these numbers.
  QString felder = QStringLiteral("ID, Nummer, Art, Stallnr, Gruppe");
  for (const QString& f : kDatumsfelder) felder += QStringLiteral(", \"%1\"").arg(f);
  // The latest end of a withdrawal period of every animal in the same read, through the index on
  // Kennung.
  if (v.wartezeit)
    felder += QStringLiteral(", (select max(Wartezeit_Datum) from Behandlung where Kennung = Sauen.ID)");
  Abfrage q = db.abfrage(tiersql(v.nurSauen, felder));

  QVector<Terminzeile> zeilen;
  bool vorhanden = false;
  int schritt = 0;
  int maximum = 0;
  if (fortschritt) {
    // The count uses the same stock condition, with the ordering cut off.
    const qint64 anzahl = db.wert(tiersql(v.nurSauen, QStringLiteral("count(*)")).replace(
                                      QStringLiteral(" order by ID"), QString())).toLongLong();
    // Every ticked name counts toward the maximum, even one without a definition; schritt counts
    // only plans that pass the two filters below.
    maximum = int(anzahl) * int(v.plaene.size());
    fortschritt(0, maximum);
  }
  // Reused for every animal: the raw texts for reading the reference date, and their sortable keys
  // for the filters.
  std::array<QString, 6> texte, schluessel;
  while (q.naechste()) {
    vorhanden = true;
    for (size_t i = 0; i < 6; ++i) {
      texte[i] = sqltext(q.wert(int(5 + i)));
      schluessel[i] = datumsortierbar(texte[i]);
    }
    Terminzeile tier;
    tier.tier = q.wert(0).toLongLong();
    tier.nummer = sqltext(q.wert(1));
    tier.art = sqltext(q.wert(2));
    tier.stallnr = sqltext(q.wert(3));
    tier.gruppe = sqltext(q.wert(4));
    for (const Plan& p : plaene) {
      // A plan is active only while its "klein" date is not later than its "gross" date. For
      // example, with gross L_Ferkelung 01.03 and klein L_Belegung 10.04, it is skipped.
      if (p.aktivGross >= 0 && p.aktivKlein >= 0 &&
          schluessel[size_t(p.aktivKlein)] > schluessel[size_t(p.aktivGross)])
        continue;
      // A plan counts as done, and is skipped, when its "klein" date is earlier than its "gross"
      // date.
      if (p.erledigtGross >= 0 && p.erledigtKlein >= 0 &&
          schluessel[size_t(p.erledigtKlein)] < schluessel[size_t(p.erledigtGross)])
        continue;
      ++schritt;
      // No reference field, or an empty or unreadable reference date, gives no row; the step was
      // already counted.
      if (p.bezug < 0) continue;
      const QDate bezug = datumlesen(texte[size_t(p.bezug)]);
      if (!bezug.isValid()) continue;
      // Example: reference 10.06.2024 with offsets 3 and 7 gives 13.06.2024–17.06.2024, which
      // touches a period of 15.06–21.06 through its end.
      const QString vom = datumplus(bezug, p.von), bis = datumplus(bezug, p.bis);
      const QString vs = datumsortierbar(vom), bs = datumsortierbar(bis);
      if (!trifft(vs, bs, s, e)) continue;
      Terminzeile z = tier;
      z.termin = p.termin;
      fenstersetzen(&z, vom, vs, bis, bs);
      zeilen.append(z);
    }
    if (v.wartezeit) {
      // Column 11 exists only when wartezeit is set, matching the subquery appended above.
      const QString xdatum = datumtext(q.wert(11));
      // Only the period's start is tested: a withdrawal ending on or after the start is listed,
      // even beyond the period's end.
      if (istdatum(xdatum) && datumsortierbar(xdatum) >= s) {
        zeilen.append(sperrzeile(tier, v.start, xdatum));
      }
    }
    if (fortschritt) fortschritt(schritt, maximum);
  }
  // True as soon as one animal in stock was read, even when no row came of it.
  if (tierevorhanden) *tierevorhanden = vorhanden;
  return zeilen;
}

// ---------------------------------------------------------------- the rows, animal by animal

QVector<Terminzeile> arbeitsplanzeilenEinzeln(Datenbank& db, const Arbeitsplanvorgabe& v, bool* tierevorhanden) {
  const QString s = datumsortierbar(v.start);
  const QString e = datumsortierbar(v.ende);
  QVector<QHash<QString, QVariant>> definitionen;
  {
    Abfrage d = db.abfrage(QStringLiteral("select * from Arbeitsplanoptionen order by ID"));
    while (d.naechste()) {
      QHash<QString, QVariant> zeile;
      for (int i = 0; i < d.spaltenanzahl(); ++i) zeile.insert(d.spaltenname(i), d.wert(i));
      definitionen.append(zeile);
    }
  }
  Abfrage tiere = db.abfrage(tiersql(v.nurSauen, QStringLiteral("*")));
  QVector<Terminzeile> zeilen;
  bool vorhanden = false;
  while (tiere.naechste()) {
    vorhanden = true;
    // Reads any Sauen column by name; arbeitsplanfeldname returns these column names.
    auto datum = [&](const QString& feld) { return sqltext(tiere.wert(feld)); };
    Terminzeile tier;
    tier.tier = tiere.zahl(QStringLiteral("ID"));
    tier.nummer = sqltext(tiere.wert(QStringLiteral("Nummer")));
    tier.art = sqltext(tiere.wert(QStringLiteral("Art")));
    tier.stallnr = sqltext(tiere.wert(QStringLiteral("Stallnr")));
    tier.gruppe = sqltext(tiere.wert(QStringLiteral("Gruppe")));
    for (const QString& item : v.plaene) {
      const QHash<QString, QVariant>* def = nullptr;
      for (const auto& d : definitionen)
        if (d.value(QStringLiteral("Arbeitsart")).toString() == sqltext(item)) {
          def = &d;
          break;
        }
      if (!def) continue;
      const QString aktivGross = arbeitsplanfeldname(sqltext(def->value(QStringLiteral("Aktiv_gross"))));
      const QString aktivKlein = arbeitsplanfeldname(sqltext(def->value(QStringLiteral("Aktiv_klein"))));
      const QString erledigtGross = arbeitsplanfeldname(sqltext(def->value(QStringLiteral("Erledigt_gross"))));
      const QString erledigtKlein = arbeitsplanfeldname(sqltext(def->value(QStringLiteral("Erledigt_klein"))));
      const QString bezug = arbeitsplanfeldname(sqltext(def->value(QStringLiteral("Bezugstermin"))));
      if (!aktivGross.isEmpty() && !aktivKlein.isEmpty() &&
          datumsortierbar(datum(aktivKlein)) > datumsortierbar(datum(aktivGross)))
        continue;
      if (!erledigtGross.isEmpty() && !erledigtKlein.isEmpty() &&
          datumsortierbar(datum(erledigtKlein)) < datumsortierbar(datum(erledigtGross)))
        continue;
      const int von = int(def->value(QStringLiteral("Tage_von")).toLongLong());
      const int bis = int(def->value(QStringLiteral("Tage_bis")).toLongLong());
      // Offsets are read before the reference check here; in the set-based version the order
      // differs, but the result is the same.
      if (bezug.isEmpty()) continue;
      const QString referenz = datum(bezug);
      if (!istdatum(referenz)) continue;
      const QDate r = datumlesen(referenz);
      const QString vomtext = datumplus(r, von), bistext = datumplus(r, bis);
      const QString vs = datumsortierbar(vomtext), bs = datumsortierbar(bistext);
      // The negation of trifft written out: skip when neither end lies in the period and the
      // window does not span it.
      if ((vs < s || vs > e) && (bs < s || bs > e) && (!(vs < s) || !(bs > e))) continue;
      Terminzeile z = tier;
      z.termin = item;
      fenstersetzen(&z, vomtext, vs, bistext, bs);
      zeilen.append(z);
    }
    if (v.wartezeit) {
      // One query per animal, with its ID bound to the placeholder.
      const QString xdatum =
          datumtext(db.wert(QStringLiteral("select max(Wartezeit_Datum) as xdatum from Behandlung where Kennung = ?"),
                            {tier.tier}));
      if (istdatum(xdatum) && !(datumsortierbar(xdatum) < s)) {
        zeilen.append(sperrzeile(tier, v.start, xdatum));
      }
    }
  }
  if (tierevorhanden) *tierevorhanden = vorhanden;
  return zeilen;
}

// ---------------------------------------------------------------- output

Liste arbeitsplanliste(const QVector<Terminzeile>& zeilen, const Arbeitsplanvorgabe& v) {
  const Arbeitsplanfelder& felder = v.felder;
  auto feldwert = [](const Terminzeile& z, int i) -> const QString& {
    switch (i) {
      case 0: return z.nummer;
      case 1: return z.art;
      case 2: return z.stallnr;
      default: return z.gruppe;
    }
  };

  // Sort as the grid sorts: dates by date, texts case-blind in German order; stable.
  QCollator kollator{QLocale(QLocale::German, QLocale::Germany)};
  kollator.setCaseSensitivity(Qt::CaseInsensitive);
  const int n = int(zeilen.size());
  // folge is a permutation of row indices; the rows themselves are never moved.
  std::vector<int> folge(static_cast<size_t>(n));
  std::iota(folge.begin(), folge.end(), 0);
  // The list sorts by vom key, then bis key, then Nummer. A stable sort keeps ties in computed
  // order: animals by ID, plans in list order, and the withdrawal row last.
  if (v.art == 0) {
    std::vector<QString> vom(static_cast<size_t>(n)), bis(static_cast<size_t>(n));
    std::vector<QCollatorSortKey> nummer;
    nummer.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      vom[size_t(i)] = datumsortierbar(zeilen[i].vom);
      bis[size_t(i)] = datumsortierbar(zeilen[i].bis);
      nummer.push_back(kollator.sortKey(zeilen[i].nummer));
    }
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
      if (vom[size_t(a)] != vom[size_t(b)]) return vom[size_t(a)] < vom[size_t(b)];
      if (bis[size_t(a)] != bis[size_t(b)]) return bis[size_t(a)] < bis[size_t(b)];
      return nummer[size_t(a)].compare(nummer[size_t(b)]) < 0;
    });
  } else {
    // Sort values outside 1–3 fall back to Nummer only.
    const int sortfeld = v.sortierung >= 1 && v.sortierung <= 3 ? v.sortierung : 0;
    std::vector<QCollatorSortKey> erster, nummer;
    erster.reserve(size_t(n));
    nummer.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      erster.push_back(kollator.sortKey(feldwert(zeilen[i], sortfeld)));
      nummer.push_back(kollator.sortKey(zeilen[i].nummer));
    }
    std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) {
      if (sortfeld != 0) {
        const int c = erster[size_t(a)].compare(erster[size_t(b)]);
        if (c != 0) return c < 0;
      }
      return nummer[size_t(a)].compare(nummer[size_t(b)]) < 0;
    });
  }

  Liste l;
  if (v.art == 0) {
    l.spaltehinzufuegen(QStringLiteral("vom"), QStringLiteral("Vom"), Listenspalte::Links, Listenspalte::Datum);
    l.spaltehinzufuegen(QStringLiteral("bis"), QStringLiteral("Bis"), Listenspalte::Links, Listenspalte::Datum);
    l.spaltehinzufuegen(QStringLiteral("termin"), QStringLiteral("Termin"));
    for (int i = 0; i < 4; ++i)
      if (felder[size_t(i)]) l.spaltehinzufuegen(kFeldschluessel[size_t(i)], kFeldtitel[size_t(i)]);
    l.zeilen.reserve(n);
    l.schluessel.reserve(n);
    for (int i : folge) {
      const Terminzeile& z = zeilen[i];
      QStringList zellen{z.vom, z.bis, z.termin};
      for (int f = 0; f < 4; ++f)
        if (felder[size_t(f)]) zellen << feldwert(z, f);
      // The animal's ID is the row key; header rows below get 0.
      l.zeilehinzufuegen(zellen, z.tier);
    }
    return l;
  }

  // Day table: the days of the period (at least one), with their header parts.
  static const std::array<QString, 7> wochentagkuerzel = {QStringLiteral("So"), QStringLiteral("Mo"),
                                                          QStringLiteral("Di"), QStringLiteral("Mi"),
                                                          QStringLiteral("Do"), QStringLiteral("Fr"),
                                                          QStringLiteral("Sa")};
  // Each header string starts with one tab per ticked field, so its parts land under the day
  // columns. Example: two fields, 15.06–17.06.2024 gives "\t\tSa\tSo\tMo\t".
  const int feldanzahl = int(std::count(felder.begin(), felder.end(), true));
  QString kopfwochentage(feldanzahl, u'\t'), kopftage = kopfwochentage, kopfmonate = kopfwochentage,
                                             kopfjahre = kopfwochentage;
  QStringList tagschluessel;
  const QString endschluessel = datumsortierbar(v.ende);
  QDate tag = datumlesen(v.start);
  for (int f = 0; f < 4; ++f)
    if (felder[size_t(f)]) l.spaltehinzufuegen(kFeldschluessel[size_t(f)], kFeldtitel[size_t(f)]);
  // The do-while always makes at least one day column, even when the end lies before the start.
  // Columns are keyed "1", "2", and so on.
  do {
    const QString text = tag.toString(QStringLiteral("dd.MM.yyyy"));
    // Qt numbers Sunday as 7, so % 7 maps it to index 0, "So".
    kopfwochentage += wochentagkuerzel[size_t(tag.dayOfWeek() % 7)] + u'\t';
    // Cut from dd.MM.yyyy: "15", "06" and the two-digit year "24".
    kopftage += text.mid(0, 2) + u'\t';
    kopfmonate += text.mid(3, 2) + u'\t';
    kopfjahre += text.mid(8, 2) + u'\t';
    tagschluessel << datumsortierbar(text);
    tag = tag.addDays(1);
    const int c = l.spaltehinzufuegen(QString::number(tagschluessel.size()), QStringLiteral("WT"),
                                      Listenspalte::Zentriert);
    l.spalten[c].breite = 450;
  } while (datumsortierbar(tag.toString(QStringLiteral("dd.MM.yyyy"))) <= endschluessel);
  l.spaltehinzufuegen(QStringLiteral("termin"), QStringLiteral("Termin"), Listenspalte::Zentriert);
  l.spaltehinzufuegen(QStringLiteral("vom"), QStringLiteral("Vom"), Listenspalte::Zentriert, Listenspalte::Datum);
  l.spaltehinzufuegen(QStringLiteral("bis"), QStringLiteral("Bis"), Listenspalte::Links, Listenspalte::Datum);

  // Five extra rows for the headers added after the data.
  l.zeilen.reserve(n + 5);
  l.schluessel.reserve(n + 5);
  for (int i : folge) {
    const Terminzeile& z = zeilen[i];
    QStringList zellen;
    zellen.reserve(feldanzahl + int(tagschluessel.size()) + 3);
    for (int f = 0; f < 4; ++f)
      if (felder[size_t(f)]) zellen << feldwert(z, f);
    const QString vs = datumsortierbar(z.vom), bs = datumsortierbar(z.bis);
    // A day is marked when it lies within the row's window, both ends included; a withdrawal row
    // is marked from the first day on.
    for (const QString& d : std::as_const(tagschluessel)) zellen << (vs <= d && d <= bs ? v.marke : v.frei);
    zellen << z.termin << z.vom << z.bis;
    l.zeilehinzufuegen(zellen, z.tier);
  }
  // The header rows, each inserted as the first row: the table begins with weekday, day, month,
  // year and an empty row.
  for (const QString& kopf : {QString(), kopfjahre, kopfmonate, kopftage, kopfwochentage}) {
    // A trailing tab would split into one empty cell too many, so it is removed. The empty header
    // would give one empty cell, so it becomes no cells.
    QStringList zellen = kopf.split(u'\t');
    if (kopf.endsWith(u'\t')) zellen.removeLast();
    if (kopf.isEmpty()) zellen.clear();
    l.zeilehinzufuegen(zellen, 0, 1);
  }
  return l;
}

QStringList arbeitsplanpocket(const Liste& liste) {
  const int vom = liste.spaltenindex(QStringLiteral("vom")), bis = liste.spaltenindex(QStringLiteral("bis")),
            termin = liste.spaltenindex(QStringLiteral("termin")),
            nummer = liste.spaltenindex(QStringLiteral("nummer")),
            stallnr = liste.spaltenindex(QStringLiteral("stallnr"));
  QStringList zeilen;
  zeilen.reserve(liste.zeilenanzahl());
  for (int r = 0; r < liste.zeilenanzahl(); ++r) {
    QString z;
    // Columns are found by key, so the same code reads the list and the day table despite their
    // different column orders. Each line ends with a TAB.
    for (int c : {vom, bis, termin, nummer, stallnr}) z += ohnetrenner(liste.zelle(r, c)) + u'\t';
    zeilen << z;
  }
  return zeilen;
}

QString arbeitsplanpocketpfad() { return datenordner + QStringLiteral("EB_Arbeitsplan_Pocket.txt"); }

Arbeitsplanergebnis arbeitsplan(Datenbank& db, const Arbeitsplanvorgabe& eingabe, const Fortschritt& fortschritt) {
  Arbeitsplanergebnis e;
  e.felder = eingabe.felder;
  // With findings, nothing is computed, and felder is returned as given.
  e.befunde = arbeitsplanpruefen(eingabe);
  if (!e.befunde.isEmpty()) return e;
  // The copy carries the completed start, used for the withdrawal rows' vom and the day table's
  // first day.
  Arbeitsplanvorgabe v = eingabe;
  v.start = datumergaenzen(v.start);
  // Fields before the row read: none ticked becomes all four, even when no animal is found.
  e.felder = arbeitsplanfelder(v.felder, v.sortierung, false);
  bool tierevorhanden = false;
  e.zeilen = arbeitsplanzeilen(db, v, &tierevorhanden, fortschritt);
  if (!tierevorhanden) {
    e.keineTiere = true;
    return e;
  }
  e.felder = arbeitsplanfelder(v.felder, v.sortierung, true);
  Arbeitsplanvorgabe ausgabe = v;
  ausgabe.felder = e.felder;
  // Marks are normalised only for the day table; the result, which tells whether both marks were
  // reset, is not used here.
  if (ausgabe.art == 1) arbeitsplanmarken(&ausgabe.marke, &ausgabe.frei);
  if (e.zeilen.isEmpty()) return e;  // nothing to list: an empty list, an empty file
  e.liste = arbeitsplanliste(e.zeilen, ausgabe);
  e.pocket = arbeitsplanpocket(e.liste);
  return e;
}

}  // namespace ebrix
