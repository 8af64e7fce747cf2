/*
 * Generates a reproducible test herd and writes it into the database. Generator first builds
 * everything in memory. It creates boars per boar place and a chain of sows per sow place, whose
 * breeding cycles book services, checks, farrowings, losses, sales and treatments. Then come
 * transfers between litters, weanings with one animal per weaned piglet, and herd-wide piglet
 * sales; a rough herd then has some dates moved and its derived fields recomputed. schreiben
 * inserts the animals ordered by arrival to learn their IDs, then every table's bookings ordered
 * by date, in one transaction. Three Zufall streams seeded from the same seed keep the main events
 * apart from rough additions and letter-case changes.
 */
#include "testhilfe/herdengenerator.h"

#include <QHash>
#include <QVector>
#include <algorithm>
#include <cmath>

#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// A small generator of our own: the standard distributions differ between libraries, and the
// same seed must give the same herd everywhere.
class Zufall {
 public:
  // The seed is mixed into a 64-bit state, so equal seeds give equal sequences.
  explicit Zufall(quint32 seed) : s_(0x9E3779B97F4A7C15ull ^ (quint64(seed) * 0xD1B54A32D192ED03ull)) {}
  quint64 roh() {
    // Each call steps the state by a fixed amount and scrambles it with shifts and
    // multiplications. The result therefore depends only on the seed and the number of earlier
    // calls.
    quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An integer in von..bis inclusive, taken as a remainder of roh, and bis must not be below von.
  // For example, zahl(9, 15) is 9 plus a remainder 0..6.
  int zahl(int von, int bis) { return von + int(roh() % quint64(bis - von + 1)); }
  // True when a draw in 0..99 is below prozent. chance(0) is never true and chance(100) always is.
  bool chance(int prozent) { return zahl(0, 99) < prozent; }
  double betrag(double von, double bis) {  // two decimals
    // The top 53 bits of roh divided by 2^53 give a fraction in [0, 1). It is stretched over
    // von..bis and rounded to cents.
    return std::round((von + double(roh() >> 11) / 9007199254740992.0 * (bis - von)) * 100.0) / 100.0;
  }
  template <class T>
  const T& eins(const QVector<T>& v) { return v[zahl(0, int(v.size()) - 1)]; }

 private:
  quint64 s_;
};

// Dates are written as yyyy-MM-dd text, and an invalid date becomes a null QVariant.
QVariant iso(const QDate& d) { return d.isValid() ? QVariant(d.toString("yyyy-MM-dd")) : QVariant(); }

// One row of Sauen as the generator builds it, with what the derived fields come from.
struct Tier {
  QString art, nummer, gruppe, stallnr, ohrmarke, taetowierung, rasse, statusabfrage, belegungsart;
  QString zugangsgrund, lieferant, abgangsgrund, abnehmer, selektiert, infos;
  QDate boxdatum, geburt, zugang, abgang;
  double zugangsgewicht = 0, einkaufspreis = 0, abgangsgewicht = 0, verkaufspreis = 0;
  // derived, as the recompute leaves them
  QVector<QDate> belegungen;
  // Counts and last dates for the Sauen row. For a sow, only events from the period's start on
  // raise them.
  int ferkelungen = 0, gesamt = 0, lebend = 0;
  QDate lFerkelung, lTraechtigkeit, lAbsetzung;
  // Natural services credited to a boar.
  int eberbelegungen = 0;
  // Row ID set by the insert in schreiben. The bookings use it as Kennung, so animals must be
  // written first.
  qint64 id = 0;
};

// One event row: the date, the animal (index into the animals, -1 for a herd booking) and the
// table's own fields in column order.
struct Buchung {
  QDate datum;
  int tier;
  QVariantList felder;
  bool leeresdatum = false;  // rough herds: the date written as an empty text
};

// A litter as the later passes need it. abgaenge counts losses and sales taken from lebend,
// verschoben is the net of transfers (negative for a giver), and stall is the pen its weaned
// piglets get.
struct Wurf {
  int sau;
  QDate ferkelung, absetzung;  // absetzung invalid: still suckling at the end
  int lebend, abgaenge = 0, verschoben = 0;
  QString stall;
};

// One prepared insert run for many rows; returns the new row's ID.
qint64 einfuegen(Datenbank& db, Anweisung& a, const QVariantList& werte) {
  // Values are bound 1-based in order. The statement is reused for every row, so each call must
  // bind all its placeholders.
  for (int i = 0; i < werte.size(); ++i) a.binden(i + 1, werte[i]);
  a.ausfuehren();
  return db.letzteid();
}

// Index into tabellenname, tabellenfelder and buchungen_; TabellenAnzahl is the number of tables.
enum Tabelle { Belegung, Traechtigkeit, Ferkelung, Absetzung, Verluste, Verschiebung, Behandlung, Ferkelverkauf, TabellenAnzahl };

const char* const tabellenname[TabellenAnzahl] = {"Belegung",  "Trächtigkeit", "Ferkelung",  "Absetzung",
                                                  "Verluste",  "Verschiebung", "Behandlung", "Ferkelverkauf"};
// Fields between Datum and Kennung, in column order.
const char* const tabellenfelder[TabellenAnzahl] = {
    "Ebernr, Deckanzahl, Belegungart, Belegungsstation, Kosten, Kommentar, Bemerkung",
    "\"Trächtig\", Kosten, Kommentar, Bemerkung",
    "LNr, LNrJahr, Ferkel_Gesamt, Ferkel_Lebendig, Ferkel_Tot, \"Stück_Gewicht_kg\", Kosten, Kommentar, Bemerkung",
    "Anzahl_Ferkel, \"Stück_Gewicht_kg\", Kommentar, Bemerkung",
    "Anzahl_Ferkel, Grund, Kosten, Muttersau, Kommentar, Bemerkung",
    "Anzahl_Ferkel, Zu_Saunr, Kommentar, Bemerkung",
    "Behandlungsart, Medikament, Menge, Einheit, Verabreichungsart, Wartezeit_Tage, Wartezeit_Datum, Tierarzt, "
    "Beleg_Nr, Kosten, Kommentar, Bemerkung",
    "Anzahl_Einkauf, Anzahl_Verkauf, \"Preis_je_Stück\", Einnahmen, Ausgaben, \"Stück_Gewicht_kg\", "
    "Gesamtgewicht_kg, Kunde, Muttersau, Kommentar"};

// A remedy used in treatments. wartezeit is in days and gives the Wartezeit_Datum field.
struct Mittel {
  QString art, medikament;
  double menge;
  QString einheit, verabreichung;
  int wartezeit;
  double kosten;
};

class Generator {
 public:
  // Three streams come from the seed: z_ for the herd's events, r_ for rough additions and f_ for
  // letter case. The period runs from jahre years before ende up to ende.
  Generator(const Herdenvorgabe& v)
      : v_(v), z_(v.seed), r_(v.seed ^ 0x5EEDu), f_(v.seed ^ 0xFA11u), ende_(v.ende), anfang_(v.ende.addYears(-v.jahre)) {}

  // The order matters. verschiebungen needs all litters from sauenplatz, absetzungenundferkel
  // needs their verschoben counts, and abgeleitetneu must follow grenztage because it recounts the
  // moved dates.
  void erzeugen() {
    eberanlegen();
    for (int platz = 0; platz < v_.sauen; ++platz) sauenplatz(platz);
    verschiebungen();
    absetzungenundferkel();
    herdenbuchungen();
    if (v_.rau) {
      grenztage();
      abgeleitetneu();
    }
  }

  Herdenumfang schreiben(Datenbank& db);
  // A missing date: Null, or in a rough herd sometimes an empty text.
  QVariant datum(const QDate& d) { return d.isValid() || !v_.rau || !r_.chance(50) ? iso(d) : QVariant(QString()); }

 private:
  const Herdenvorgabe v_;
  Zufall z_;
  Zufall r_;  // only the rough additions draw from it, so the normal herd never changes
  Zufall f_;  // only the letter case of typed texts draws from it: the events stay what they are
  const QDate ende_, anfang_;
  // All animals in creation order. Animals are only appended, so indices into this vector stay
  // valid.
  QVector<Tier> tiere_;
  // Bookings per table in the order they were made; they are sorted by date only in schreiben.
  QVector<Buchung> buchungen_[TabellenAnzahl];
  // Every litter, including those farrowed before the period. Such litters are not booked, but
  // still take part in transfers and weanings.
  QVector<Wurf> wuerfe_;
  QVector<QVector<int>> eberplaetze_;  // per boar place its boars in order
  QHash<QString, int> eberindex_;      // number -> animal
  // Last sow number given. Sows are numbered 1, 2, ... across all places.
  int saunummer_ = 0;
  // Per pen, the last piglet number given there.
  QHash<QString, int> stallzaehler_;

  // A text as the farmer typed it: now and then in other letter case, umlauts included.
  QString getippt(const QString& t, int prozent) {
    // Only prozent percent of texts change, and each changed text goes to lower or upper case with
    // equal chance.
    if (!f_.chance(prozent)) return t;
    return f_.chance(50) ? t.toLower() : t.toUpper();
  }

  void buchen(Tabelle t, const QDate& d, int tier, const QVariantList& felder) {
    // Invalid dates and dates outside anfang_..ende_ are dropped without notice, so callers may
    // book freely.
    if (d.isValid() && d >= anfang_ && d <= ende_) buchungen_[t].append({d, tier, felder});
  }

  bool vorhanden(const Tier& t, const QDate& d) const {
    // An animal is present from its arrival day up to the day before it leaves. Without a
    // departure it is present to the end.
    return t.zugang <= d && (!t.abgang.isValid() || d < t.abgang);
  }

  void eberanlegen() {
    // One boar place per 60 sows, with at least 2 places; 200 sows give 3.
    const int plaetze = std::max(2, v_.sauen / 60);
    eberplaetze_.resize(plaetze);
    int nr = 0;
    for (int p = 0; p < plaetze; ++p) {
      // The first boar arrives 30 to 700 days before the period. Each successor arrives up to 20
      // days before his predecessor leaves, so a place always has a boar.
      QDate zugang = anfang_.addDays(-z_.zahl(30, 700));
      while (zugang <= ende_) {
        Tier e;
        e.art = "Eber";
        e.nummer = (v_.rau ? "E " : "E") + QString::number(++nr);
        e.gruppe = "Zuchteber";
        e.stallnr = "Eber";
        e.rasse = z_.chance(70) ? "Pietrain" : "Duroc";
        e.zugang = zugang;
        e.boxdatum = zugang;
        e.geburt = zugang.addDays(-z_.zahl(240, 400));
        e.zugangsgrund = "Zukauf";
        e.lieferant = "Besamungsstation";
        e.einkaufspreis = z_.betrag(600, 1200);
        e.zugangsgewicht = z_.betrag(110, 150);
        e.ohrmarke = QString("DE 03 %1").arg(z_.zahl(10000000, 99999999));
        const QDate abgang = zugang.addDays(z_.zahl(700, 1400));
        if (abgang <= ende_) {
          e.abgang = abgang;
          e.abgangsgrund = "Schlachtung";
          e.abnehmer = "Schlachthof Nord";
          e.abgangsgewicht = z_.betrag(250, 330);
          e.verkaufspreis = z_.betrag(200, 320);
        }
        eberindex_.insert(e.nummer, tiere_.size());
        eberplaetze_[p].append(tiere_.size());
        tiere_.append(e);
        // A boar still there at the end closes the place's chain.
        if (!abgang.isValid() || abgang > ende_) break;
        zugang = abgang.addDays(-z_.zahl(0, 20));
      }
    }
  }

  // The boar used on day d: one of the boars present then.
  int eberam(const QDate& d) {
    // A random place is chosen. The result is its first boar present on d, or its last boar when
    // none is.
    const auto& platz = eberplaetze_[z_.zahl(0, int(eberplaetze_.size()) - 1)];
    for (int i : platz)
      if (vorhanden(tiere_[i], d)) return i;
    return platz.last();
  }

  void sauenplatz(int platz) {
    static const QVector<QString> rassen = {"DL", "DE", "DL x DE", "Hybrid"};
    // Each sow place is a chain. The first sow is starting stock that arrives up to 900 days
    // before the period, and each later sow arrives up to 25 days before the previous one leaves.
    QDate zugang = anfang_.addDays(-z_.zahl(30, 900));
    bool anfangsbestand = true;
    while (zugang <= ende_) {
      Tier s;
      s.art = "Sau";
      s.nummer = QString::number(++saunummer_);
      // The rough prefix is drawn from r_, so the draws of z_ stay the same.
      if (v_.rau && r_.chance(15)) s.nummer = "Ab " + s.nummer;
      s.gruppe = "Zuchtsau";
      s.stallnr = QString("Abt%1").arg(platz % 6 + 1);
      s.rasse = z_.eins(rassen);
      s.zugang = zugang;
      s.boxdatum = zugang;
      s.geburt = zugang.addDays(-z_.zahl(190, 240));
      s.ohrmarke = QString("DE 03 %1").arg(z_.zahl(10000000, 99999999));
      s.taetowierung = s.nummer;
      s.belegungsart = z_.chance(80) ? "K" : "N";
      s.zugangsgewicht = z_.betrag(100, 140);
      // Starting stock is always bought, while replacements are bought in 30 percent of cases.
      if (anfangsbestand || z_.chance(30)) {
        s.zugangsgrund = "Zukauf";
        s.lieferant = "Zuchtbetrieb Meyer";
        s.einkaufspreis = z_.betrag(250, 380);
      } else {
        s.zugangsgrund = "Eigene Remontierung";
      }
      if (z_.chance(1)) s.statusabfrage = "N";
      if (z_.chance(3)) s.infos = "Klauenprobleme beobachten";
      // The sow is stored before zyklen so her counts can be updated through this index.
      const int sau = tiere_.size();
      tiere_.append(s);

      // Starting stock is first served in the first 150 days of the period. A replacement is
      // served 10 to 40 days after arrival, but not before an age of 230 to 260 days.
      QDate belegung = anfangsbestand ? anfang_.addDays(z_.zahl(0, 150))
                                      : std::max(zugang.addDays(z_.zahl(10, 40)), tiere_[sau].geburt.addDays(z_.zahl(230, 260)));
      const QDate abgang = zyklen(sau, belegung, z_.zahl(3, 9));
      // An invalid departure means the sow stays to the end, which also ends the place's chain.
      if (!abgang.isValid()) break;
      Tier& t = tiere_[sau];
      t.abgang = abgang;
      const int grund = z_.zahl(0, 99);
      // A draw of 0..84 gives Schlachtung, 85..94 Unfruchtbar and 95..99 Verendet. Only the first
      // two get a buyer, a weight and a price.
      t.abgangsgrund = grund < 85 ? "Schlachtung" : grund < 95 ? "Unfruchtbar" : "Verendet";
      if (grund < 95) {
        t.abnehmer = "Schlachthof Nord";
        t.abgangsgewicht = z_.betrag(200, 290);
        t.verkaufspreis = z_.betrag(150, 320);
      }
      zugang = abgang.addDays(-z_.zahl(0, 25));
      anfangsbestand = false;
    }
  }

  // Breeding cycles of one sow from her first service on; returns her departure date, or an
  // invalid date when she is still in the herd at the end.
  QDate zyklen(int sau, QDate belegung, int wuerfe) {
    // wurf counts her litters for LNr. wurfimjahr restarts at 1 when a farrowing falls in a new
    // calendar year and gives LNrJahr.
    int wurf = 0, wurfimjahr = 0, letztesjahr = 0;
    while (true) {
      if (belegung > ende_) return {};
      belegen(sau, belegung);
      // Rough herds sometimes book an extra check on the service day itself.
      if (v_.rau && r_.chance(8)) pruefen(sau, belegung, r_.chance(50) ? "J" : "N");
      // Return to service: seen at the check, or at the next heat without a check.
      const int r = z_.zahl(0, 99);
      // With r 0..6 a negative check comes 24 to 30 days later; then 15 percent leave and the rest
      // are served again 2 to 8 days later. With r 7..10 she returns at the next heat, 19 to 23
      // days later, without a check. Any higher r means she is pregnant.
      if (r < 7) {
        const QDate pruefung = belegung.addDays(z_.zahl(24, 30));
        pruefen(sau, pruefung, "N");
        if (z_.chance(15)) return abgangnach(pruefung);
        belegung = pruefung.addDays(z_.zahl(2, 8));
        continue;
      }
      if (r < 11) {
        belegung = belegung.addDays(z_.zahl(19, 23));
        continue;
      }
      if (z_.chance(95)) pruefen(sau, belegung.addDays(z_.zahl(22, 30)), "J");
      // A rare late check, whose result is sometimes left empty.
      if (z_.chance(3)) pruefen(sau, belegung.addDays(z_.zahl(50, 60)), z_.chance(95) ? "J" : "");
      const QDate ferkelung = belegung.addDays(z_.zahl(113, 117));
      // A litter due after the end is not booked, and the sow stays.
      if (ferkelung > ende_) return {};
      ++wurf;
      wurfimjahr = ferkelung.year() == letztesjahr ? wurfimjahr + 1 : 1;
      letztesjahr = ferkelung.year();
      const QDate absetzung = ferkelung.addDays(z_.zahl(21, 28));
      // A weaning after the end is passed as an invalid date, which marks the litter as still
      // suckling.
      ferkeln(sau, ferkelung, absetzung <= ende_ ? absetzung : QDate(), wurf, wurfimjahr);
      if (absetzung > ende_) return {};
      // After the planned number of litters, or by a 3 percent chance, she leaves 1 to 10 days
      // after weaning.
      if (wurf >= wuerfe || z_.chance(3)) return abgangnach(absetzung);
      // She is usually served again 4 to 7 days after weaning, and in 10 percent of cases after 18
      // to 30 days. Rough herds sometimes serve on the weaning day itself.
      belegung = absetzung.addDays(z_.chance(90) ? z_.zahl(4, 7) : z_.zahl(18, 30));
      if (v_.rau && r_.chance(8)) belegung = absetzung;
    }
  }

  QDate abgangnach(const QDate& d) {
    // A departure past the end counts as none, so the sow stays.
    const QDate a = d.addDays(z_.zahl(1, 10));
    return a <= ende_ ? a : QDate();
  }

  void belegen(int sau, const QDate& d) {
    // This check keeps services before the period out of belegungen, which buchen's own range test
    // would not do. Such services only move the cycle on.
    if (d < anfang_) return;
    const bool kuenstlich = z_.chance(75);
    QString eber;
    // 75 percent of services are artificial with a station code. Otherwise a present boar is used
    // and credited with the service.
    if (kuenstlich) {
      eber = QString("KB-%1").arg(z_.zahl(100, 140));
    } else {
      const int e = eberam(d);
      eber = tiere_[e].nummer;
      if (v_.rau && r_.chance(30)) eber = eber.toLower();
      ++tiere_[e].eberbelegungen;
    }
    eber = getippt(eber, 15);
    buchen(Belegung, d, sau,
           {eber, z_.zahl(1, 3), kuenstlich ? "K" : "N", kuenstlich ? "Station Weser" : "",
            kuenstlich ? z_.betrag(12, 25) : 0.0, z_.chance(5) ? "umrauschen?" : "", ""});
    // Each booked service also goes into belegungen. Rough herds add a second artificial service
    // on the same day.
    tiere_[sau].belegungen.append(d);
    if (v_.rau && r_.chance(6)) {
      buchen(Belegung, d, sau, {QString("KB-%1").arg(r_.zahl(100, 140)), 1, "K", "Station Weser", 14.5, "", ""});
      tiere_[sau].belegungen.append(d);
    }
  }

  void pruefen(int sau, const QDate& d, const QString& ergebnis) {
    // Checks outside the period are neither booked nor counted. Only a J result moves
    // lTraechtigkeit.
    if (d > ende_ || d < anfang_) return;
    buchen(Traechtigkeit, d, sau, {getippt(ergebnis, 10), 2.5, "", z_.chance(10) ? "Ultraschall" : ""});
    if (ergebnis == "J") tiere_[sau].lTraechtigkeit = std::max(tiere_[sau].lTraechtigkeit, d);
  }

  void ferkeln(int sau, const QDate& f, const QDate& w, int lnr, int lnrjahr) {
    static const QVector<QString> gruende = {"Erdrückt", "Verhungert", "Totgelegen", "Grätscher", "Sonstiges"};
    static const QVector<Mittel> mittel = {
        {"Eisenversorgung", "Ursoferran", 2, "ml", "Injektion", 0, 0.35},
        {"Kokzidiose", "Baycox", 1, "ml", "oral", 0, 0.8},
        {"Impfung", "Porcilis Parvo", 2, "ml", "Injektion", 0, 1.9},
        {"Impfung", "Ingelvac Circo", 1, "ml", "Injektion", 0, 1.2},
        {"Geburtshilfe", "Oxytocin", 2, "ml", "Injektion", 1, 0.5},
        {"Entzündung", "Amoxicillin", 10, "ml", "Injektion", 28, 3.4},
        {"Entwurmung", "Ivomec", 5, "ml", "Injektion", 21, 2.1}};
    Tier& t = tiere_[sau];
    // Stillborn is 0 to 1 in 60 percent of litters and 1 to 3 otherwise; alive is 9 to 15; the
    // total is their sum.
    const int tot = z_.chance(60) ? z_.zahl(0, 1) : z_.zahl(1, 3);
    const int lebend = z_.zahl(9, 15);
    // Only farrowings inside the period are booked and counted, but the litter is kept either way.
    if (f >= anfang_) {
      buchen(Ferkelung, f, sau,
             {lnr, lnrjahr, lebend + tot, lebend, tot, z_.betrag(1.1, 1.7), 0.0, z_.chance(5) ? "Geburtshilfe" : "", ""});
      ++t.ferkelungen;
      t.gesamt += lebend + tot;
      t.lebend += lebend;
      t.lFerkelung = f;
    }
    Wurf wurf;
    wurf.sau = sau;
    wurf.ferkelung = f;
    wurf.absetzung = w;
    wurf.lebend = lebend;
    wurf.stall = QString("FA%1").arg(sau % 24 + 1, 2, 10, QChar('0'));
    // The litter's events may fall up to its weaning, or up to the end while it is still suckling.
    const QDate letzter = w.isValid() ? w : ende_;
    const int verluste = z_.zahl(0, 3);
    for (int i = 0; i < verluste; ++i) {
      QDate d = f.addDays(z_.zahl(1, 18));
      if (v_.rau && r_.chance(15)) d = f;
      if (d > letzter) continue;
      // A loss never exceeds the piglets left. With 10 alive and 9 already gone, at most 1 is
      // lost, and once none are left the losses stop.
      const int n = std::min(z_.zahl(1, 2), wurf.lebend - wurf.abgaenge);
      if (n <= 0) break;
      const QString grund = z_.eins(gruende);
      buchen(Verluste, d, sau, {n, getippt(grund, 20), 0.0, anders(t.nummer), "", ""});
      wurf.abgaenge += n;
    }
    // In 5 percent of litters some piglets are sold, limited like the losses.
    if (z_.chance(5)) {
      const QDate d = f.addDays(z_.zahl(5, 15));
      const int n = std::min(z_.zahl(1, 3), wurf.lebend - wurf.abgaenge);
      if (n > 0 && d <= letzter) {
        const double preis = z_.betrag(30, 45), gewicht = z_.betrag(3, 5);
        buchen(Ferkelverkauf, d, sau, {0, n, preis, n * preis, 0.0, gewicht, n * gewicht, "Hof Brinkmann", t.nummer, ""});
        wurf.abgaenge += n;
      }
    }
    // Treatments of the sow and her litter during the suckling time.
    const int behandlungen = z_.zahl(5, 8);
    for (int i = 0; i < behandlungen; ++i) {
      const Mittel& m = z_.eins(mittel);
      const QDate d = f.addDays(z_.zahl(0, 20));
      if (d > letzter) continue;
      // Wartezeit_Datum is the treatment day plus the withdrawal days, so 0 days gives the same
      // day.
      buchen(Behandlung, d, sau,
             {m.art, getippt(m.medikament, 10), m.menge, m.einheit, m.verabreichung, m.wartezeit, iso(d.addDays(m.wartezeit)),
              z_.chance(70) ? "Dr. Hansen" : "", QString::number(z_.zahl(1000, 9999)), m.kosten, "", ""});
    }
    wuerfe_.append(wurf);
  }

  // Piglets moved between two sows that farrowed within a few days of each other.
  void verschiebungen() {
    // Litter indices sorted by farrowing date. stable_sort keeps creation order on equal dates.
    QVector<int> folge(wuerfe_.size());
    for (int i = 0; i < folge.size(); ++i) folge[i] = i;
    std::stable_sort(folge.begin(), folge.end(),
                     [&](int a, int b) { return wuerfe_[a].ferkelung < wuerfe_[b].ferkelung; });
    for (int k = 0; k + 1 < folge.size(); ++k) {
      Wurf& a = wuerfe_[folge[k]];
      Wurf& b = wuerfe_[folge[k + 1]];
      // Only neighbours in that order are paired. They must belong to different sows, lie at most
      // 4 days apart and win a 12 percent chance.
      if (a.sau == b.sau || !z_.chance(12) || a.ferkelung.daysTo(b.ferkelung) > 4) continue;
      // The litter with more piglets left gives; on a tie, a gives.
      Wurf& geber = a.lebend - a.abgaenge >= b.lebend - b.abgaenge ? a : b;
      Wurf& nehmer = &geber == &a ? b : a;
      // The giver passes on 1 or 2 piglets, but no more than it has after losses, sales and
      // earlier transfers.
      const int n = std::min(z_.zahl(1, 2), geber.lebend - geber.abgaenge + geber.verschoben);
      const QDate d = b.ferkelung.addDays(z_.zahl(1, 3));
      // The transfer day must lie inside the period and not after either litter's weaning.
      if (n <= 0 || d > ende_ || d < anfang_ || (geber.absetzung.isValid() && d > geber.absetzung) ||
          (nehmer.absetzung.isValid() && d > nehmer.absetzung))
        continue;
      // Two rows are booked. The giver's row has a negative count and names the receiver, and the
      // receiver's row has a positive count and names the giver.
      buchen(Verschiebung, d, geber.sau, {-n, anders(tiere_[nehmer.sau].nummer), "", ""});
      buchen(Verschiebung, d, nehmer.sau, {n, anders(tiere_[geber.sau].nummer), "", ""});
      geber.verschoben -= n;
      nehmer.verschoben += n;
      // Skipping the next pair keeps every litter in at most one transfer.
      ++k;
    }
  }

  // The weaning rows and, as the weaning form does, one animal per weaned piglet.
  void absetzungenundferkel() {
    for (const Wurf& w : wuerfe_) {
      // Pending weanings and weanings before the period are skipped, and no piglets are created
      // for them.
      if (!w.absetzung.isValid() || w.absetzung < anfang_) continue;
      // Weaned count is born alive minus losses and sales plus net transfers, never below 0. For
      // example, 12 alive, 2 lost and 1 given away give 9. Rough herds sometimes book just the
      // born-alive count.
      int anzahl = std::max(0, w.lebend - w.abgaenge + w.verschoben);
      if (v_.rau && r_.chance(20)) anzahl = w.lebend;
      const double gewicht = z_.betrag(6, 9);
      buchen(Absetzung, w.absetzung, w.sau, {anzahl, gewicht, "", ""});
      Tier& sau = tiere_[w.sau];
      sau.lAbsetzung = std::max(sau.lAbsetzung, w.absetzung);
      const QString saunummer = sau.nummer;
      for (int i = 1; i <= anzahl; ++i) {
        Tier f;
        f.art = "Ferkel";
        // Piglet numbers are the pen plus a running count per pen, such as FA03-1, FA03-2.
        f.nummer = w.stall + "-" + QString::number(++stallzaehler_[w.stall]);
        f.gruppe = "Läufer";
        f.stallnr = w.stall;
        f.boxdatum = w.absetzung;
        f.taetowierung = saunummer + "-" + QString::number(i);
        f.geburt = w.ferkelung;
        f.zugang = w.absetzung;
        f.zugangsgewicht = gewicht;
        f.zugangsgrund = "Eigene Zucht";
        // A draw of 0..64 sells the piglet 28 to 56 days after weaning, 65..95 fattens and
        // slaughters it, and 96..99 lets it die.
        const int weg = z_.zahl(0, 99);
        QDate abgang;
        if (weg < 65) {
          abgang = w.absetzung.addDays(z_.zahl(28, 56));
          f.abgangsgrund = "Verkauf";
          f.abnehmer = "Mäster Schulz";
          f.abgangsgewicht = z_.betrag(25, 32);
          f.verkaufspreis = z_.betrag(40, 70);
        } else if (weg < 96) {
          // Art becomes Mast only when day 35 after weaning lies within the period; otherwise the
          // animal stays Ferkel.
          if (w.absetzung.addDays(35) <= ende_) {
            f.art = "Mast";
            f.gruppe = "Mastschwein";
          }
          abgang = w.absetzung.addDays(z_.zahl(100, 140));
          f.abgangsgrund = "Schlachtung";
          f.abnehmer = "Schlachthof Nord";
          f.abgangsgewicht = z_.betrag(110, 125);
          f.verkaufspreis = z_.betrag(140, 190);
        } else {
          abgang = w.absetzung.addDays(z_.zahl(2, 40));
          f.abgangsgrund = "Verendet";
        }
        // A departure after the end is dropped with its details. 2 percent of the piglets still
        // present are marked as selected.
        if (abgang <= ende_) {
          f.abgang = abgang;
        } else {
          f.abgangsgrund.clear();
          f.abnehmer.clear();
          f.abgangsgewicht = f.verkaufspreis = 0;
          if (z_.chance(2)) f.selektiert = "X";
        }
        tiere_.append(f);
      }
    }
  }

  // A number as another row may spell it in a rough herd: in other letter case.
  QString anders(const QString& nummer) {
    // Case flips only in rough herds and in 40 percent of calls. An all-upper number goes to lower
    // case and any other to upper case.
    if (!v_.rau || !r_.chance(40)) return nummer;
    return nummer == nummer.toUpper() ? nummer.toLower() : nummer.toUpper();
  }

  // Rough herds: some events moved to the first or last day of their month (a period or a year
  // starts or ends there, and so does the history), and a few treatments and piglet sales
  // written without a date.
  void grenztage() {
    for (int tab = 0; tab < TabellenAnzahl; ++tab)
      for (Buchung& b : buchungen_[tab]) {
        // 2 percent of treatments and piglet sales lose their date, and those are not moved.
        if ((tab == Behandlung || tab == Ferkelverkauf) && r_.chance(2)) {
          b.leeresdatum = true;
          continue;
        }
        if (!r_.chance(10)) continue;
        const int tag = b.datum.day(), letzter = b.datum.daysInMonth();
        QDate d = b.datum;
        // Days 1 to 3 move to the 1st and the last three days of a month to its last day, but only
        // if the new day stays inside the period. The 2nd of March becomes the 1st, and the 29th
        // of a 31-day month becomes the 31st.
        if (tag <= 3) d = QDate(d.year(), d.month(), 1);
        else if (tag >= letzter - 2) d = QDate(d.year(), d.month(), letzter);
        if (d >= anfang_ && d <= ende_) b.datum = d;
      }
  }

  // The sows' and boars' derived fields taken again from the bookings after the moves above.
  void abgeleitetneu() {
    // Boars are keyed by dateifalten of their number, the same folding applied below to each
    // service's boar text.
    QHash<QString, int> eber;
    for (int i = 0; i < tiere_.size(); ++i) {
      Tier& t = tiere_[i];
      if (t.art == "Eber") {
        t.eberbelegungen = 0;
        eber.insert(dateifalten(t.nummer), i);
      }
      if (t.art != "Sau") continue;
      // Only sows' counts and dates are reset and rebuilt from the bookings.
      t.belegungen.clear();
      t.ferkelungen = t.gesamt = t.lebend = 0;
      t.lFerkelung = t.lTraechtigkeit = t.lAbsetzung = QDate();
    }
    // Every service is recounted here. schreiben later keeps for a sow only those on or after her
    // last farrowing.
    for (const Buchung& b : buchungen_[Belegung]) {
      tiere_[b.tier].belegungen.append(b.datum);
      const int e = eber.value(dateifalten(b.felder[0].toString()), -1);
      if (e >= 0) ++tiere_[e].eberbelegungen;
    }
    // felder[2] and felder[3] are Ferkel_Gesamt and Ferkel_Lebendig in the order of
    // tabellenfelder.
    for (const Buchung& b : buchungen_[Ferkelung]) {
      Tier& t = tiere_[b.tier];
      ++t.ferkelungen;
      t.gesamt += b.felder[2].toInt();
      t.lebend += b.felder[3].toInt();
      t.lFerkelung = std::max(t.lFerkelung, b.datum);
    }
    for (const Buchung& b : buchungen_[Traechtigkeit])
      if (dateigleich(b.felder[0].toString(), "J")) tiere_[b.tier].lTraechtigkeit = std::max(tiere_[b.tier].lTraechtigkeit, b.datum);
    for (const Buchung& b : buchungen_[Absetzung])
      tiere_[b.tier].lAbsetzung = std::max(tiere_[b.tier].lAbsetzung, b.datum);
  }

  // Piglets bought and sold for the herd as a whole (Kennung 0), about twice a month.
  void herdenbuchungen() {
    // Bookings come every 10 to 20 days, starting in the first two weeks. 30 percent are purchases
    // with Anzahl_Einkauf and Ausgaben, the rest are sales with Anzahl_Verkauf and Einnahmen. Tier
    // -1 makes the Kennung 0.
    for (QDate d = anfang_.addDays(z_.zahl(1, 14)); d <= ende_; d = d.addDays(z_.zahl(10, 20))) {
      const int n = z_.zahl(5, 40);
      const double preis = z_.betrag(35, 60), gewicht = z_.betrag(25, 30);
      if (z_.chance(30))
        buchen(Ferkelverkauf, d, -1, {n, 0, preis, 0.0, n * preis, gewicht, n * gewicht, "Ferkelerzeuger Lange", "", "Zukauf"});
      else
        buchen(Ferkelverkauf, d, -1, {0, n, preis, n * preis, 0.0, gewicht, n * gewicht, "Mäster Schulz", "", ""});
    }
  }
};


// The animals are written first, so each has its ID before the bookings that refer to it.
Herdenumfang Generator::schreiben(Datenbank& db) {
  Herdenumfang u;
  // Animals in the order they came into the herd, as their IDs would have been given.
  QVector<int> folge(tiere_.size());
  for (int i = 0; i < folge.size(); ++i) folge[i] = i;
  // stable_sort keeps creation order among animals that arrive on the same day.
  std::stable_sort(folge.begin(), folge.end(), [&](int a, int b) { return tiere_[a].zugang < tiere_[b].zugang; });

  // All inserts run inside t and are confirmed by bestaetigen after the last one.
  Transaktion t(db);
  {
    Anweisung sauen(db,
                    "insert into Sauen (Art, Nummer, Gruppe, Stallnr, BoxDatum, Ohrmarke, \"Tätowierung\", "
                    "Geburtsdatum, Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, Rasse, "
                    "Status, Statusabfrage, Belegungsart, N_Belegung, N_Ferkelung, L_Belegung, L_Ferkelung, "
                    "\"L_Trächtigkeit\", L_Absetzung, Mechanische_Amme, Zugangsdatum, Zugangsgewicht_kg, "
                    "Einkaufspreis, Zugangsgrund, Lieferant, Abgangsdatum, Abgangsgewicht_kg, Verkaufspreis, "
                    "Abgangsgrund, Abnehmer, Selektiert, Infos, Aenderung) values "
                    "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i : folge) {
      Tier& x = tiere_[i];
      QDate lBelegung;
      // The last service is the latest service day, and stays invalid when there is none.
      for (const QDate& d : x.belegungen) lBelegung = std::max(lBelegung, d);
      int anzBelegungen = 0;
      if (x.art == "Eber") {
        anzBelegungen = x.eberbelegungen;
      } else {
        // A sow's service count covers only services on or after her last farrowing, or all of
        // them if she never farrowed. A boar's count is his credited services.
        for (const QDate& d : x.belegungen)
          if (!x.lFerkelung.isValid() || d >= x.lFerkelung) ++anzBelegungen;
      }
      // The next service is expected from the last farrowing and the next farrowing from the last
      // service, each by the configured days. When both exist only one stays. A service after the
      // last farrowing keeps N_Ferkelung; otherwise, including a tie, N_Belegung stays. A
      // farrowing on 1 March followed by a service on 10 April leaves N_Ferkelung.
      QDate nBelegung = x.lFerkelung.isValid() ? x.lFerkelung.addDays(v_.tageBisBelegung) : QDate();
      QDate nFerkelung = lBelegung.isValid() ? lBelegung.addDays(v_.tageBisFerkelung) : QDate();
      if (lBelegung.isValid() && x.lFerkelung.isValid()) {
        if (lBelegung > x.lFerkelung)
          nBelegung = QDate();
        else
          nFerkelung = QDate();
      }
      // Piglet totals are NULL for an animal that never farrowed.
      const QVariant gesamt = x.ferkelungen ? QVariant(x.gesamt) : QVariant();
      const QVariant lebend = x.ferkelungen ? QVariant(x.lebend) : QVariant();
      const QString gruppe = getippt(x.gruppe, 10), zugangsgrund = getippt(x.zugangsgrund, 10),
                    abgangsgrund = getippt(x.abgangsgrund, 10);
      // One value per column in order. datum may write an empty text for a missing date in a rough
      // herd.
      x.id = einfuegen(db, sauen, {x.art, x.nummer, gruppe, x.stallnr, datum(x.boxdatum), x.ohrmarke, x.taetowierung,
                              datum(x.geburt), anzBelegungen, x.ferkelungen, gesamt, lebend, x.rasse, "",
                              x.statusabfrage, x.belegungsart, datum(nBelegung), datum(nFerkelung), datum(lBelegung),
                              datum(x.lFerkelung), datum(x.lTraechtigkeit), datum(x.lAbsetzung), "N", datum(x.zugang),
                              x.zugangsgewicht, x.einkaufspreis, zugangsgrund, x.lieferant, datum(x.abgang),
                              x.abgangsgewicht, x.verkaufspreis, abgangsgrund, x.abnehmer, x.selektiert,
                              x.infos, ""});
      // Every animal counts in tiere. Art then counts it as sow, boar or, for Ferkel and Mast
      // alike, piglet, and animals without departure count as present.
      ++u.tiere;
      if (x.art == "Sau") ++u.sauen;
      else if (x.art == "Eber") ++u.eber;
      else ++u.ferkel;
      if (!x.abgang.isValid()) ++u.vorhanden;
    }
  }
  for (int tab = 0; tab < TabellenAnzahl; ++tab) {
    QVector<Buchung>& liste = buchungen_[tab];
    // Bookings are sorted by date so row IDs follow the date, and stable_sort keeps booking order
    // within a day.
    std::stable_sort(liste.begin(), liste.end(), [](const Buchung& a, const Buchung& b) { return a.datum < b.datum; });
    // The field count is the commas plus one. With Datum and Kennung, the statement needs felder +
    // 2 placeholders: the first ? and felder + 1 more. Absetzung has 4 fields and so needs 6.
    const int felder = QString(tabellenfelder[tab]).count(',') + 1;
    QString platz = "?";
    for (int i = 0; i < felder + 1; ++i) platz += ",?";
    Anweisung e(db, QString("insert into \"%1\" (Datum, %2, Kennung) values (%3)")
                        .arg(tabellenname[tab], tabellenfelder[tab], platz));
    for (const Buchung& b : liste) {
      QVariantList w;
      w.reserve(felder + 2);
      w << (b.leeresdatum ? QVariant(QString()) : iso(b.datum));
      w += b.felder;
      // Herd bookings get Kennung 0 and all others the ID just set for their animal.
      w << (b.tier < 0 ? qint64(0) : tiere_[b.tier].id);
      einfuegen(db, e, w);
      ++u.buchungen;
    }
  }
  t.bestaetigen();
  return u;
}

}  // namespace

// Builds the whole herd in memory, then writes it, so equal settings give equal generated rows.
Herdenumfang herdeerzeugen(Datenbank& db, const Herdenvorgabe& vorgabe) {
  Generator g(vorgabe);
  g.erzeugen();
  return g.schreiben(db);
}

// The other settings keep the defaults of Herdenvorgabe.
Herdenumfang herdeerzeugen(Datenbank& db, int sauen, int jahre, quint32 seed, bool rau) {
  Herdenvorgabe v;
  v.sauen = sauen;
  v.jahre = jahre;
  v.seed = seed;
  v.rau = rau;
  return herdeerzeugen(db, v);
}

}  // namespace ebrix
