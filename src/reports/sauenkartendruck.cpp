/*
 * Turns each card's data into printed lines and feeds them to a print sink, with two sinks: a
 * recorder that keeps pages of lines, and a QPainter on a QPrinter. kartenzeilen builds a card as
 * a list of Kartendruckzeile, each a run of text pieces in one size with a keep-together group.
 * sauenkartendrucken walks that list and asks the sink through passt whether a line, or the group
 * it opens, still fits. On a break it starts a page and reprints the title and, for table lines,
 * the headings. Every sink call comes between beginnen and beenden, and schrift must come before
 * text, because a line's height follows the size set last.
 */
#include "reports/sauenkartendruck.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "core/prozeduren.h"
#include "core/textausgabe.h"

namespace ebrix {

namespace {

// The default reasons for the three failures. scheitern falls back to them only when the sink has
// no reason of its own, and both sinks also store them as their fehler().
const QString kKeinDrucker = QStringLiteral("Der Drucker kann nicht angesprochen werden.");
const QString kKeineSeite = QStringLiteral("Der Drucker hat keine neue Seite angenommen.");
const QString kNichtBeendet = QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.");

// Characters of the history table's lines, the widest of a card in its 10-point font.
constexpr int kKartenbreite = 93;

// A run of text in one weight. A line with mixed weights is several of these, and ausgeben sends a
// schrift call before each one.
struct Stueck {
  QString text;
  bool fett = false;
};

// One printed line of a card: its pieces, size, whether it lies in the history table below the
// headings (a page break before it repeats them), and the group of lines it is kept together
// with on one page (0: none).
struct Kartendruckzeile {
  QVector<Stueck> stuecke;  // none: an empty line in the font of `fett`
  int groesse = 10;
  bool fett = false;
  bool tabelle = false;
  int gruppe = 0;
};

// A blank line has no pieces, so ausgeben only sets the font and ends the line, and its height is
// that of groesse.
Kartendruckzeile leer(int groesse, bool fett, int gruppe = 0) { return {{}, groesse, fett, false, gruppe}; }
// A line of one piece whose weight is the line's own.
Kartendruckzeile einfach(const QString& t, int groesse, bool fett, bool tabelle = false, int gruppe = 0) {
  return {{{t, fett}}, groesse, fett, tabelle, gruppe};
}

// Adjacent lines with the same nonzero value form one group that is kept on one page, while Keine
// lines are placed one by one. Values only need to differ between neighbouring groups.
enum Gruppe { Keine = 0, Tabellenkopf, Summen, Ferkelblock, Absetzblock, Belegungsblock };

// A computed whole number right-aligned; never cut, a wider number widens the line.
QString rechts(int zahl, int breite) { return QString::number(zahl).rightJustified(breite, u' '); }
// Zero prints as blanks, so an empty loss or weaning column keeps its width. For example,
// rechtsOderLeer(0, 2) gives two blanks and rechtsOderLeer(3, 2) gives " 3".
QString rechtsOderLeer(int zahl, int breite) { return zahl == 0 ? QString(breite, u' ') : rechts(zahl, breite); }
// A stored date as datumkurz gives it, fitted by textlinksbuendig to the column width.
QString kurz(const QString& datum, int breite) { return textlinksbuendig(datumkurz(datum), breite); }

// The card's title lines, printed at the head of the card and again at the top of every page it
// runs on to. The sow's number and stall number are set in 50 points.
QVector<Kartendruckzeile> kopfzeilen(const Kartendaten& k) {
  return {leer(10, true), einfach(QStringLiteral("Sauenkarte zum Abferkeln"), 10, true), leer(10, true),
          einfach(k.kopf.nummer + QStringLiteral(" / ") + k.kopf.stallnr, 50, true)};
}

// The two heading lines and a dashed rule as wide as the table. The card's own copy is grouped so
// it stays with the first history line, while the copy reprinted after a page break takes Keine.
QVector<Kartendruckzeile> tabellenkopf(int gruppe = Keine) {
  return {einfach(kartenkopfzeile1(), 10, true, false, gruppe), einfach(kartenkopfzeile2(), 10, true, false, gruppe),
          einfach(QString(kKartenbreite, u'-'), 10, false, false, gruppe)};
}

// Builds one history line with its bars in the columns of kartenkopfzeile2. For a number below 100
// the parts are 22 characters for the service, 17 for farrowing, 10 for losses and 17 for weaning,
// then the day intervals, each part joined by " | ". The live-born and weaned counts and the loss
// total are bold pieces.
Kartendruckzeile historienzeile(const Kartenzeile& z) {
  Kartendruckzeile l;
  l.tabelle = true;
  auto normal = [&](const QString& t) { l.stuecke.append({t, false}); };
  auto fett = [&](const QString& t) { l.stuecke.append({t, true}); };
  normal(rechts(z.nummer, 2) + u' ' + kurz(z.belegung, 9) + textlinksbuendig(z.eber, 10));
  normal(QStringLiteral(" | "));
  if (z.mitFerkelung) {
    normal(textrechtsbuendig(z.wurfnummer, 2) + u' ' + kurz(z.ferkelung, 9));
    fett(textrechtsbuendig(z.lebendig, 2) + u' ');
    // The stored dead text is printed only when its count is not zero; the column keeps its two
    // places either way.
    normal(z.totZahl == 0 ? QStringLiteral("  ") : textrechtsbuendig(z.tot, 2));
  } else {
    // Without a farrowing, the 17 places of the farrowing columns stay blank so the following bars
    // keep their columns.
    normal(QString(17, u' '));
  }
  normal(QStringLiteral(" | "));
  // The loss total is always printed, 0 included, while the four reasons show blanks for zero.
  fett(rechts(z.verluste, 2));
  normal(rechtsOderLeer(z.verhungert, 2) + rechtsOderLeer(z.totgelegen, 2) + rechtsOderLeer(z.graetscher, 2) +
         rechtsOderLeer(z.sonstige, 2));
  normal(QStringLiteral(" | "));
  // Weaning is shown only for a service that also has a farrowing; otherwise the 17 places are
  // blank.
  if (z.mitFerkelung && z.mitAbsetzung) {
    normal(kurz(z.absetzung, 9));
    fett(textrechtsbuendig(z.abgesetzt, 2) + u' ');
    normal(rechtsOderLeer(z.verloren, 2) + u' ' + rechtsOderLeer(z.zugesetzt, 2));
  } else {
    normal(QString(17, u' '));
  }
  normal(QStringLiteral(" | "));
  auto tage = [](const std::optional<int>& t, int breite) { return t ? rechts(*t, breite) : QString(breite, u' '); };
  // The widths 3, 3 and 4 match "Trt ST ABT", and a missing interval is blanks. The last interval
  // is the exception: when it is missing the line ends with no trailing blanks.
  normal(tage(z.tragetage, 3) + tage(z.saeugetage, 3) + tage(z.absetzbelegungstage, 4) +
         (z.umrauschtage ? rechts(*z.umrauschtage, 4) : QString()));
  return l;
}

// The totals under the history columns, each total one place wider than its column so that it
// takes the blank before it. The bars therefore fall at the 0-based columns 23, 43, 56 and 76,
// just as in the history lines.
QString summenzeile(const Kartensummen& s) {
  return QString(23, u' ') + u'|' + QString(12, u' ') + rechts(s.lebendig, 3) + rechts(s.tot, 3) +
         QStringLiteral(" |") + rechts(s.verluste, 3) + rechts(s.verhungert, 2) + rechts(s.totgelegen, 2) +
         rechts(s.graetscher, 2) + rechts(s.sonstige, 2) + QStringLiteral(" |") + QString(9, u' ') +
         rechts(s.abgesetzt, 3) + rechts(s.verloren, 3) + rechts(s.zugesetzt, 3) + QStringLiteral(" |");
}

// The weekday with its own trailing blank, then one more blank, then the date as stored. An
// unreadable date leaves only a blank before the date.
QString datumszeile(const QString& datum) { return wochentag(datum) + u' ' + datum; }

// Builds every line of one card in print order: title, head data, table headings, one line per
// service, rule and totals. When the card has expected dates, it adds the farrowing and weaning
// blocks if they are flagged, and the next-service block in every case.
QVector<Kartendruckzeile> kartenzeilen(const Kartendaten& k) {
  QVector<Kartendruckzeile> z = kopfzeilen(k);
  z << leer(10, false);
  const QStringList marken = {QStringLiteral("Gruppe:      "), QStringLiteral("Geb.Datum:   "),
                              QStringLiteral("Ohrmarke:    "), QStringLiteral("Tätowierung: "),
                              QStringLiteral("Rasse:       ")};
  const QStringList werte = {k.kopf.gruppe, k.kopf.geburtsdatum, k.kopf.ohrmarke, k.kopf.taetowierung, k.kopf.rasse};
  for (int i = 0; i < marken.size(); ++i) z << einfach(marken[i] + werte[i], 10, false);
  z << leer(10, false);
  z << tabellenkopf(Tabellenkopf);
  for (const Kartenzeile& h : k.zeilen) z << historienzeile(h);
  // Example: with three services the list ends in those three history lines, so z[size - 3] is the
  // first of them. Giving it the headings' group moves all four lines to a new page together. With
  // no services nothing changes, and the headings stand alone before the totals.
  if (!k.zeilen.isEmpty()) z[z.size() - int(k.zeilen.size())].gruppe = Tabellenkopf;  // not alone below the headings
  // The rule and the totals are table lines, so when they start a new page the headings are
  // printed above them again.
  z << einfach(QString(kKartenbreite, u'-'), 10, false, true, Summen);
  z << einfach(summenzeile(k.summen), 10, true, true, Summen);
  z << leer(10, true) << leer(10, true);
  if (k.termine) {
    const Kartentermine& t = *k.termine;
    const QString striche(56, u'-');
    if (t.ferkelblock) {
      // Each block's title, date, headings and entry row share a group. The blank lines after it
      // stay outside the group, so they can be dropped at a page foot.
      const int g = Ferkelblock;
      z << einfach(QStringLiteral("Abferkeln"), 10, true, false, g) << einfach(datumszeile(t.ferkelung), 40, true, false, g)
        << einfach(QStringLiteral("Ferkeldatum | Lebendig |  Tot  | Bemerkung"), 10, false, false, g)
        << einfach(striche, 10, false, false, g)
        << einfach(QStringLiteral("            |          |       |"), 10, false, false, g) << leer(10, false)
        << leer(10, false) << leer(10, false);
    }
    if (t.absetzblock) {
      const int g = Absetzblock;
      z << leer(10, true) << einfach(QStringLiteral("Absetzen"), 10, true, false, g)
        << einfach(datumszeile(t.absetzung), 40, true, false, g)
        << einfach(QStringLiteral("Absetzdatum | Abgang |  Verluste  | Bemerkung"), 10, false, false, g)
        << einfach(striche, 10, false, false, g)
        << einfach(QStringLiteral("            |        |            |"), 10, false, false, g) << leer(10, false)
        << leer(10, false) << leer(10, false);
    }
    const int g = Belegungsblock;
    z << leer(10, true) << einfach(QStringLiteral("Nächste Belegung nach der Absetzung"), 10, true, false, g)
      << einfach(datumszeile(t.belegung), 40, true, false, g)
      << einfach(QStringLiteral("Belegungsdatum | Ebernummer | Bemerkung"), 10, false, false, g)
      << einfach(striche, 10, false, false, g)
      << einfach(QStringLiteral("               |            |"), 10, false, false, g) << leer(10, false);
  }
  return z;
}

// Sends one line to the sink: a font call before each piece's text, or, for a blank line, a single
// font call so that zeilenende advances by that line's own size.
void ausgeben(Druckziel& ziel, const Kartendruckzeile& z) {
  if (z.stuecke.isEmpty()) ziel.schrift(z.groesse, z.fett);
  for (const Stueck& s : z.stuecke) {
    ziel.schrift(z.groesse, s.fett);
    ziel.text(s.text);
  }
  ziel.zeilenende();
}

}  // namespace

QString kartenkopfzeile1() {
  return QStringLiteral("BELEGUNGEN             | FERKELUNGEN       | VERLUSTE   | ABSETZUNGEN       | ABSTÄNDE TAGE");
}
QString kartenkopfzeile2() {
  return QStringLiteral("Nr Datum      Ebernr   | Nr Datum    Le To | SuVhTgGrSo | Datum    ab Vl zu | Trt ST ABT URT");
}

QString wochentag(const QString& datum) {
  // Index 0 is never reached: dayOfWeek runs from 1 (Monday) to 7 (Sunday), and the mapping below
  // turns 7 into 1 and 1 into 2.
  static const char* const tage[] = {"", "So ", "Mo ", "Di ", "Mi ", "Do ", "Fr ", "Sa "};
  const QDate d = datumlesen(datum);
  if (!d.isValid()) return {};
  return QString::fromLatin1(tage[d.dayOfWeek() % 7 + 1]);  // counted from Sunday as 1
}

bool sauenkartendrucken(Druckziel& ziel, const QVector<Kartendaten>& karten, QString* fehler,
                        const Fortschritt& fortschritt) {
  // Stores the sink's own reason when it has one, else the given default, and returns false so
  // that callers can return its result directly.
  auto scheitern = [&](const QString& standard) {
    if (fehler) *fehler = ziel.fehler().isEmpty() ? standard : ziel.fehler();
    return false;
  };
  if (!ziel.beginnen()) return scheitern(kKeinDrucker);
  const int anzahl = int(karten.size());
  for (int i = 0; i < anzahl; ++i) {
    // Called before each card with the count done so far. With 3 cards the calls are (0,3), (1,3),
    // (2,3) and, after the job ends well, (3,3); with no cards there is only (0,0).
    if (fortschritt) fortschritt(i, anzahl);
    // Each card after the first starts on a page of its own. A refused page still ends the job
    // before the failure is reported.
    if (i > 0 && !ziel.neueseite()) {
      ziel.beenden();
      return scheitern(kKeineSeite);
    }
    const QVector<Kartendruckzeile> zeilen = kartenzeilen(karten[i]);
    bool seitenanfang = true;  // a fresh page takes its next line whatever its size
    for (int j = 0; j < zeilen.size(); ++j) {
      const Kartendruckzeile& z = zeilen[j];
      if (z.stuecke.isEmpty()) {
        // a blank line at the foot of a page is left out rather than begin a page
        if (seitenanfang || ziel.passt({z.groesse})) ausgeben(ziel, z);
        continue;
      }
      // the line, or the whole group it begins
      QVector<int> groessen{z.groesse};
      // Only the first line of a group adds the sizes of all the following lines with the same
      // group. The later lines are checked alone, since the whole group fit when it began.
      if (z.gruppe != Keine && (j == 0 || zeilen[j - 1].gruppe != z.gruppe))
        for (int e = j + 1; e < zeilen.size() && zeilen[e].gruppe == z.gruppe; ++e) groessen << zeilen[e].groesse;
      // Example: in a recorder with pages of 60 points and 50 used, a two-line group of 10-point
      // lines needs 70, so it moves to a new page. The first non-blank line of a card is never
      // checked.
      if (!seitenanfang && !ziel.passt(groessen)) {
        if (!ziel.neueseite()) {
          ziel.beenden();
          return scheitern(kKeineSeite);
        }
        // The reprinted title and headings go out without a fit check, and the card continues
        // below them.
        for (const Kartendruckzeile& k : kopfzeilen(karten[i])) ausgeben(ziel, k);
        if (z.tabelle)
          for (const Kartendruckzeile& k : tabellenkopf()) ausgeben(ziel, k);
      }
      ausgeben(ziel, z);
      seitenanfang = false;
    }
  }
  if (!ziel.beenden()) return scheitern(kNichtBeendet);
  if (fortschritt) fortschritt(anzahl, anzahl);
  return true;
}

// ------------------------------------------------------------------ recording sink

bool Druckaufzeichnung::beginnen() {
  if (beginnenScheitert) {
    fehler_ = kKeinDrucker;
    return false;
  }
  begonnen = true;
  // One empty page to start with, so lines written before any neueseite go to page 1.
  seiten = {{}};
  belegt_ = 0;
  return true;
}

void Druckaufzeichnung::schrift(int punkte, bool fett) {
  groesse_ = punkte;
  fett_ = fett;
}

void Druckaufzeichnung::text(const QString& t) {
  zeile_.text += t;
  // One marker per character keeps fett aligned with text; a bold "12 " adds "***".
  zeile_.fett += QString(t.size(), fett_ ? u'*' : u' ');
}

void Druckaufzeichnung::zeilenende() {
  // The line takes the size set last, which in ausgeben is the line's size for every piece.
  zeile_.groesse = groesse_;
  if (seiten.isEmpty()) seiten.append(QVector<Druckzeile>());
  seiten.last().append(zeile_);
  // Each line uses up its point size of the page height, the measure that passt compares with.
  belegt_ += groesse_;
  zeile_ = {};
}

bool Druckaufzeichnung::passt(const QVector<int>& groessen) const {
  int punkte = 0;
  for (const int g : groessen) punkte += g;
  // A page height of 0 or less never fills.
  return seitenhoehe_ <= 0 || belegt_ + punkte <= seitenhoehe_;
}

bool Druckaufzeichnung::neueseite() {
  // The counter rises before the check. With neueseiteScheitertAb 2, the first request succeeds
  // and the second and every later one are refused.
  ++neueseiten_;
  if (neueseiteScheitertAb > 0 && neueseiten_ >= neueseiteScheitertAb) {
    fehler_ = kKeineSeite;
    return false;
  }
  seiten.append(QVector<Druckzeile>());
  belegt_ = 0;
  return true;
}

bool Druckaufzeichnung::beenden() {
  if (beendenScheitert) {
    fehler_ = kNichtBeendet;
    return false;
  }
  beendet = true;
  return true;
}

QStringList Druckaufzeichnung::texte() const {
  QStringList t;
  for (int s = 0; s < seiten.size(); ++s) {
    if (s > 0) t << QStringLiteral("#");
    for (const Druckzeile& z : seiten[s]) t << z.text;
  }
  return t;
}

// ------------------------------------------------------------------ Qt printer

namespace {
// A fixed-pitch font gives every character one width, so the card's character columns line up. A
// size of 0 or less falls back to 10 points.
QFont kartenschrift(int punkte, bool fett) {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(punkte > 0 ? punkte : 10);
  f.setBold(fett);
  return f;
}
}  // namespace

struct Druckerziel::Schrift {
  QFont font;
  QFontMetricsF masse;
};

Druckerziel::Druckerziel(QPrinter& drucker) : drucker_(drucker), maler_(std::make_unique<QPainter>()) {}
Druckerziel::~Druckerziel() {
  // A painter left active, because beenden was never called, is ended here.
  if (maler_->isActive()) maler_->end();
}

const Druckerziel::Schrift& Druckerziel::schriftfuer(int punkte, bool fett) const {
  // Cached by size and weight. The unique_ptr keeps each Schrift at a fixed address, so schrift_
  // can point at it while the map grows.
  std::unique_ptr<Schrift>& s = schriften_[{punkte, fett}];
  if (!s) {
    const QFont f = kartenschrift(punkte, fett);
    // The metrics are taken against the printer, so widths and line spacing are in its device
    // units.
    s = std::make_unique<Schrift>(Schrift{f, QFontMetricsF(f, &drucker_)});
  }
  return *s;
}

bool Druckerziel::beginnen() {
  druckrandSetzen(drucker_);
  if (!maler_->begin(&drucker_)) {
    fehler_ = kKeinDrucker;
    return false;
  }
  x_ = y_ = 0;
  // A card as wide as its table fits between the margins: drawn a little smaller where it would not.
  const QRectF seite = drucker_.pageLayout().paintRectPixels(drucker_.resolution());
  const double tabelle = schriftfuer(10, false).masse.horizontalAdvance(QString(kKartenbreite, u'-'));
  // Example: if 93 dashes measure 1000 pixels and the paintable width is 800, the scale is 0.8.
  // The page height and width are then stored divided by 0.8, so positions and fit checks work in
  // the fonts' unscaled units.
  const double massstab = tabelle > seite.width() ? seite.width() / tabelle : 1.0;
  maler_->scale(massstab, massstab);
  seitenhoehe_ = seite.height() / massstab;
  seitenbreite_ = seite.width() / massstab;
  // Cleared so that the next call really sets the font on the newly begun painter.
  schrift_ = nullptr;
  schrift(10, false);
  return true;
}

void Druckerziel::schrift(int punkte, bool fett) {
  groesse_ = punkte;
  // The size is kept even without an active painter, since zeilenende uses it. The font is set on
  // the painter only when it differs from the one set last.
  if (!maler_->isActive()) return;
  const Schrift& s = schriftfuer(punkte, fett);
  if (schrift_ != &s) maler_->setFont(s.font);
  schrift_ = &s;
}

// Line height comes from the regular font of that size, so bold lines advance by the same amount.
double Druckerziel::zeilenhoehe(int punkte) const { return schriftfuer(punkte, false).masse.lineSpacing(); }

void Druckerziel::text(const QString& t) {
  if (!maler_->isActive() || t.isEmpty() || !schrift_) return;
  const QFontMetricsF& fm = schrift_->masse;
  const double breite = fm.horizontalAdvance(t);
  // Example: at x 600 with a width of 800, a text 300 wide is squeezed horizontally by 200/300 so
  // it ends at the right edge, and x moves to that edge.
  if (x_ + breite > seitenbreite_ && seitenbreite_ > x_) {
    // Wider than what is left of the line (a long number in the title): narrowed into it.
    maler_->save();
    maler_->translate(x_, 0);
    maler_->scale((seitenbreite_ - x_) / breite, 1);
    // drawText takes the baseline, so adding the ascent puts the top of the text at y_.
    maler_->drawText(QPointF(0, y_ + fm.ascent()), t);
    maler_->restore();
    x_ = seitenbreite_;
    return;
  }
  maler_->drawText(QPointF(x_, y_ + fm.ascent()), t);
  x_ += breite;
}

void Druckerziel::zeilenende() {
  x_ = 0;
  y_ += zeilenhoehe(groesse_);
}

// Adds up the line spacings of the given sizes, starting from the current position.
bool Druckerziel::passt(const QVector<int>& groessen) const {
  double y = y_;
  for (const int g : groessen) y += zeilenhoehe(g);
  return y <= seitenhoehe_;
}

bool Druckerziel::neueseite() {
  if (!drucker_.newPage()) {
    fehler_ = kKeineSeite;
    return false;
  }
  x_ = y_ = 0;
  return true;
}

bool Druckerziel::beenden() {
  // Without an active painter, as when beginnen failed, there is no job to end.
  if (!maler_->isActive()) {
    fehler_ = kNichtBeendet;
    return false;
  }
  const bool ok = maler_->end();
  // A painter that ended well still fails when the printer reports an error or an aborted job.
  if (!ok || drucker_.printerState() == QPrinter::Error || drucker_.printerState() == QPrinter::Aborted) {
    fehler_ = kNichtBeendet;
    return false;
  }
  return true;
}

}  // namespace ebrix
