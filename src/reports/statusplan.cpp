/*
 * Builds the five-list status plan in two ways that fill the same columns with the same row
 * layout. statusplan reads every sow in stock in one query, plus one windowed query for the boar
 * of each served sow's latest service, and works on day numbers. statusplanEinzeln walks the sows
 * and queries Belegung once per served sow, working on QDate. Both call spaltenanlegen before
 * adding any row, add rows in Nummer, ID order keyed by the sow's ID, and may put one sow on
 * several lists.
 */
#include "reports/statusplan.h"

#include <QDate>
#include <QHash>

#include "core/prozeduren.h"
#include "core/tagesnummer.h"
#include "platform/datenbank.h"

namespace ebrix {

// The order must follow the Reiter enum, Belegt to Guest, so that a caption and its list share an
// index.
const std::array<QString, Statusplan::anzahl> statusplanreiter = {
    QStringLiteral("BELEGT"), QStringLiteral("TRAGEND"), QStringLiteral("NICHT TRAGEND"),
    QStringLiteral("SÄUGEND"), QStringLiteral("GÜST")};

// Returns false at the first list that has a row, so a plan in which no sow matched any status
// gives true.
bool Statusplan::leer() const {
  for (const Liste& l : listen)
    if (l.zeilenanzahl() > 0) return false;
  return true;
}

namespace {

using S = Listenspalte;

// The columns every tab begins with.
void kopfspalten(Liste& l) {
  // Each row's first four values must follow these four columns: Nummer, Gruppe, Stallnr, then a
  // litter count.
  l.spaltehinzufuegen("nummer", "Nummer");
  l.spaltehinzufuegen("gruppe", "Gruppe");
  l.spaltehinzufuegen("stallnr", "Stallnr");
  l.spaltehinzufuegen("wurfnr", "Wurfnr", S::Rechts, S::Zahl);
}

void spaltenanlegen(Statusplan& p) {
  // The three served tabs get identical eleven-column layouts, because one row value is added to
  // Belegt and then to Tragend or NichtTragend unchanged.
  for (int r : {Statusplan::Belegt, Statusplan::Tragend, Statusplan::NichtTragend}) {
    Liste& l = p.listen[size_t(r)];
    kopfspalten(l);
    l.spaltehinzufuegen("trächtig", "Trächtig", S::Zentriert);
    l.spaltehinzufuegen("lbelegung", "L_Belegung", S::Links, S::Datum);
    l.spaltehinzufuegen("ebernr", "Ebernr");
    l.spaltehinzufuegen("anz_bel", "Anz_Bel", S::Rechts, S::Zahl);
    l.spaltehinzufuegen("tragtag", "TragTag", S::Rechts, S::Zahl);
    l.spaltehinzufuegen("ferkel_termin", "Ferkel_Termin", S::Links, S::Datum);
    l.spaltehinzufuegen("ferkel_tage", "Ferkel_Tage", S::Rechts, S::Zahl);
  }
  // Säugend and Güst have eight columns each: the four head columns, the last event, the days
  // since it, the due date and the days left.
  Liste& s = p.listen[Statusplan::Saeugend];
  kopfspalten(s);
  s.spaltehinzufuegen("lferkelung", "L_Ferkelung", S::Links, S::Datum);
  s.spaltehinzufuegen("säugetag", "SäugeTag", S::Rechts, S::Zahl);
  s.spaltehinzufuegen("absetz_termin", "Absetz_Termin", S::Links, S::Datum);
  s.spaltehinzufuegen("absetz_tage", "Absetz_Tage", S::Rechts, S::Zahl);
  Liste& g = p.listen[Statusplan::Guest];
  kopfspalten(g);
  g.spaltehinzufuegen("labsetzung", "L_Absetzung", S::Links, S::Datum);
  g.spaltehinzufuegen("güsttag", "GüstTag", S::Rechts, S::Zahl);
  g.spaltehinzufuegen("belege_termin", "Belege_Termin", S::Links, S::Datum);
  g.spaltehinzufuegen("belege_tage", "Belege_Tage", S::Rechts, S::Zahl);
}

// ---------------------------------------------------------------- set-based

QString anzeige(qint64 tag) { return QDate::fromJulianDay(tag).toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

Statusplan statusplan(Datenbank& db, const Statusplanoptionen& o) {
  Statusplan p;
  spaltenanlegen(p);
  // h is the reference day on the same day-number scale that anzeige turns back into a date. When
  // h is 0, every count against today stays empty through tage.
  const qint64 h = anzeigetag(o.tagesdatum);

  // The boar of the latest service of every served sow in stock; equal dates: the higher ID.
  QHash<qint64, QString> eber;
  {
    // row_number over each sow's services, newest Datum first and then the higher ID, keeps only
    // the latest service. The sow filter matches the Belegt branch below, so eber.value(id) there
    // yields the boar, or an empty string when the sow has no service.
    Abfrage q = db.abfrage(
        "select Kennung, Ebernr from (select b.Kennung, b.Ebernr, row_number() over "
        "(partition by b.Kennung order by b.Datum desc, b.ID desc) as r from Belegung b join Sauen s "
        "on s.ID = b.Kennung where s.Art = 'Sau' and ifnull(s.Abgangsdatum, '') = '' and substr(s.Status, 1, 1) = 'B') "
        "where r = 1");
    while (q.naechste()) eber.insert(q.wert(0).toLongLong(), sqltext(q.wert(1)));
  }

  // Appending '' makes each date come back as text for q.text. The column order here fixes the
  // indexes 0 to 10 used below.
  Abfrage q = db.abfrage(
      "select ID, ifnull(Status, ''), Nummer, Gruppe, Stallnr, Anz_Ferkelungen, Anz_Belegungen, "
      "L_Belegung || '', L_Trächtigkeit || '', L_Ferkelung || '', L_Absetzung || '' "
      "from Sauen where Art = 'Sau' and ifnull(Abgangsdatum, '') = '' order by Nummer, ID");
  // A count in whole days and a due date; empty cells without a date.
  auto tage = [](qint64 von, qint64 bis) { return von && bis ? QString::number(bis - von) : QString(); };
  while (q.naechste()) {
    const qint64 id = q.wert(0).toLongLong();
    const QString status = q.text(1);
    // The three tests are independent. "B_T" lands in Belegt and Tragend, "G" lands only in Güst,
    // and a B-status that also contains G appears both as served and as Güst.
    const bool belegt = status.startsWith(u'B');
    const bool saeugend = status == QLatin1String("S");
    const bool guest = status.contains(u'G');
    // A sow in none of the five lists is dropped before any of its fields are read.
    if (!belegt && !saeugend && !guest) continue;
    const QString nummer = sqltext(q.wert(2)), gruppe = sqltext(q.wert(3)), stallnr = sqltext(q.wert(4));
    const QVariant ferkelungen = q.wert(5);
    if (belegt) {
      // Trächtig compares the two stored texts as plain strings. An empty pregnancy date never
      // sorts after a service date, so it gives "N".
      const QString lbel = q.text(7), ltr = q.text(8);
      const qint64 b = tagesnummer(lbel);
      // For example, with service day b and the default 116, the due day is b+116. With h = b+100,
      // TragTag is 100 and Ferkel_Tage is 16. At h = b+120, Ferkel_Tage becomes -4.
      const qint64 termin = b ? b + o.tageBisFerkelung : 0;
      const QStringList zeile = {nummer,
                                 gruppe,
                                 stallnr,
                                 QString::number(ferkelungen.toLongLong() + 1),
                                 ltr > lbel ? QStringLiteral("J") : QStringLiteral("N"),
                                 b ? anzeige(b) : QString(),
                                 eber.value(id),
                                 sqltext(q.wert(6)),
                                 tage(b, h),
                                 termin ? anzeige(termin) : QString(),
                                 tage(h, termin)};
      // The Wurfnr column holds Anz_Ferkelungen + 1, the litter being carried; two farrowings give
      // 3.
      p.listen[Statusplan::Belegt].zeilehinzufuegen(zeile, id);
      // "B_T" and "B_NT" differ in their third character, so a sow reaches at most one of these
      // two lists.
      if (status.startsWith(QLatin1String("B_T"))) p.listen[Statusplan::Tragend].zeilehinzufuegen(zeile, id);
      if (status.startsWith(QLatin1String("B_NT"))) p.listen[Statusplan::NichtTragend].zeilehinzufuegen(zeile, id);
    }
    if (saeugend) {
      // Here Wurfnr is the stored farrowing count, the litter being suckled. The weaning date is
      // the farrowing day plus tageBisAbsetzung, 30 by default.
      const qint64 f = tagesnummer(q.text(9));
      const qint64 termin = f ? f + o.tageBisAbsetzung : 0;
      p.listen[Statusplan::Saeugend].zeilehinzufuegen(
          {nummer, gruppe, stallnr, sqltext(ferkelungen), f ? anzeige(f) : QString(), tage(f, h),
           termin ? anzeige(termin) : QString(), tage(h, termin)},
          id);
    }
    if (guest) {
      const qint64 a = tagesnummer(q.text(10));
      // The service due date counts from weaning. With the defaults 36 and 30, it falls 6 days
      // after L_Absetzung.
      const qint64 termin = a ? a + (o.tageBisBelegung - o.tageBisAbsetzung) : 0;
      p.listen[Statusplan::Guest].zeilehinzufuegen(
          {nummer, gruppe, stallnr, sqltext(ferkelungen), a ? anzeige(a) : QString(), tage(a, h),
           termin ? anzeige(termin) : QString(), tage(h, termin)},
          id);
    }
  }
  return p;
}

// ---------------------------------------------------------------- sow by sow

namespace {

// Counts the whole days from von to bis and leaves the cell empty when either date is invalid.
// This mirrors tage, where 0 stands for no date.
QString zaehlen(const QDate& von, const QDate& bis) {
  return von.isValid() && bis.isValid() ? QString::number(von.daysTo(bis)) : QString();
}

}  // namespace

Statusplan statusplanEinzeln(Datenbank& db, const Statusplanoptionen& o) {
  Statusplan p;
  spaltenanlegen(p);
  // An invalid tagesdatum leaves heute invalid, so every count against today comes out empty.
  const QDate heute = anzeigedatum(o.tagesdatum);
  Abfrage sauen = db.abfrage("select * from Sauen where Art = 'Sau' and ifnull(Abgangsdatum, '') = '' order by Nummer, ID");
  while (sauen.naechste()) {
    const qint64 id = sauen.zahl("ID");
    const QString status = sqltext(sauen.wert("Status"));
    const QString nummer = sqltext(sauen.wert("Nummer"));
    const QString gruppe = sqltext(sauen.wert("Gruppe"));
    const QString stallnr = sqltext(sauen.wert("Stallnr"));
    if (status.left(1) == QLatin1String("B")) {
      const QString lbel = sqltext(sauen.wert("L_Belegung"));
      // Both dates go through datumsortierbar before the comparison, so they are compared in their
      // sortable form, not as they are stored.
      const QString traechtig =
          datumsortierbar(sqltext(sauen.wert("L_Trächtigkeit"))) > datumsortierbar(lbel) ? "J" : "N";
      QString ebernr;
      // This is the same newest-Datum, then highest-ID order as the window query, so both readings
      // pick the same boar. With no service, ebernr stays empty.
      Abfrage b = db.abfrage("select Ebernr from Belegung where Kennung = ? order by Datum DESC, ID DESC", {id});
      if (b.naechste()) ebernr = sqltext(b.wert(0));
      // An invalid service date gives an invalid termin, and QDate::toString then writes an empty
      // Ferkel_Termin cell.
      const QDate bel = anzeigedatum(lbel);
      const QDate termin = bel.isValid() ? bel.addDays(o.tageBisFerkelung) : QDate();
      const QStringList zeile = {nummer,
                                 gruppe,
                                 stallnr,
                                 QString::number(sqltext(sauen.wert("Anz_Ferkelungen")).toLongLong() + 1),
                                 traechtig,
                                 lbel,
                                 ebernr,
                                 sqltext(sauen.wert("Anz_Belegungen")),
                                 zaehlen(bel, heute),
                                 termin.toString("dd.MM.yyyy"),
                                 zaehlen(heute, termin)};
      p.listen[Statusplan::Belegt].zeilehinzufuegen(zeile, id);
      // The same eleven values go to the second list, so the column order set up in spaltenanlegen
      // must hold for both.
      if (status.left(3) == QLatin1String("B_T")) p.listen[Statusplan::Tragend].zeilehinzufuegen(zeile, id);
      if (status.left(4) == QLatin1String("B_NT")) p.listen[Statusplan::NichtTragend].zeilehinzufuegen(zeile, id);
    }
    if (status == QLatin1String("S")) {
      const QString lf = sqltext(sauen.wert("L_Ferkelung"));
      const QDate f = anzeigedatum(lf);
      const QDate termin = f.isValid() ? f.addDays(o.tageBisAbsetzung) : QDate();
      p.listen[Statusplan::Saeugend].zeilehinzufuegen({nummer, gruppe, stallnr, sqltext(sauen.wert("Anz_Ferkelungen")),
                                                       lf, zaehlen(f, heute), termin.toString("dd.MM.yyyy"),
                                                       zaehlen(heute, termin)},
                                                      id);
    }
    if (status.contains(QLatin1String("G"))) {
      const QString la = sqltext(sauen.wert("L_Absetzung"));
      const QDate a = anzeigedatum(la);
      QString guesttag, termintext, belegetage;
      // Without a valid weaning date, Güsttag, Belege_Termin and Belege_Tage stay empty, as in the
      // set-based reading.
      if (a.isValid()) {
        const QDate termin = a.addDays(o.tageBisBelegung - o.tageBisAbsetzung);
        guesttag = zaehlen(a, heute);
        termintext = termin.toString("dd.MM.yyyy");
        belegetage = zaehlen(heute, termin);
      }
      p.listen[Statusplan::Guest].zeilehinzufuegen(
          {nummer, gruppe, stallnr, sqltext(sauen.wert("Anz_Ferkelungen")), la, guesttag, termintext, belegetage}, id);
    }
  }
  return p;
}

}  // namespace ebrix
