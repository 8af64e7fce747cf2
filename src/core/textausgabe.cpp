/*
 * Prints text reports and shows them in a dialog. The dialog lets the user pick the font, size,
 * orientation and left margin. On the print path, druckschriftgroesse shrinks the font until the
 * widest line fits the page. Lines still too wide at the smallest size go through umbrechen,
 * druckseiten cuts the lines into pages at "#" lines, and textdrucken paints them with a QPainter.
 * Three process-wide statics hold state for the run: a hook that replaces the print dialog, a hook
 * that replaces the window, and the printer name in use. textausgabeUebergeben writes LISTE.TXT,
 * makes it textdatei and opens the window, whose laden reads that file before exec.
 */
#include "core/textausgabe.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/feldhandler.h"
#include "core/fenstergroesse.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// When set, this hook decides in druckerwaehlen in place of the print dialog. It is empty until
// druckerwahlSetzen is called.
Druckerwahl& druckerwahl() {
  static Druckerwahl w;
  return w;
}

// When set, textausgabeAnzeigen calls this in place of opening EA_Textausgabe.
std::function<void(QWidget*)>& textanzeiger() {
  static std::function<void(QWidget*)> a;
  return a;
}

// The printer name kept for the whole run. It stays empty until one is chosen, and from then on
// druckereinstellen sets it on each new QPrinter.
QString& druckername() {
  static QString n;
  return n;
}

// A groesse above 0 gives a fractional point size, as druckschriftgroesse computes it. Otherwise
// the options' whole size is used, or 10 when that is 0 or less.
QFont druckschrift(const Druckoptionen& o, double groesse = 0) {
  QFont f;
  if (!o.schriftart.isEmpty()) f.setFamily(o.schriftart);
  if (groesse > 0)
    f.setPointSizeF(groesse);
  else
    f.setPointSize(o.groesse > 0 ? o.groesse : 10);
  f.setBold(o.fett);
  f.setItalic(o.kursiv);
  return f;
}

}  // namespace

// ------------------------------------------------------------------ logic

Editortext editortext(const QStringList& dateizeilen) {
  // Lines are taken while the counted length is below kEditorgrenze, so the line that crosses the
  // limit is still taken. gekuerzt is also set when every line was taken but their counted length
  // reached the limit.
  Editortext e;
  qsizetype laenge = 0;
  for (const QString& z : dateizeilen) {
    if (laenge >= kEditorgrenze) {
      e.gekuerzt = true;
      break;
    }
    e.zeilen << z;
    laenge += z.size() + 2;  // the line and its CR LF
  }
  if (laenge >= kEditorgrenze) e.gekuerzt = true;
  return e;
}

// Getrimmt, used for printing the file, lets blanks stand around the "#". Genau, used for the
// editor's text, needs the line to be exactly "#".
bool istseitenumbruch(const QString& zeile, Umbruchregel regel) {
  return (regel == Umbruchregel::Getrimmt ? zeile.trimmed() : zeile) == QLatin1String("#");
}

// The first page opens with an empty line that counts against zeilenjeseite. Example with 3 lines
// per page and the lines a, b, c, #, d: the pages are ["", a, b], [c] and [d], each line with the
// rand blanks in front; the "#" itself is never printed.
QVector<QStringList> druckseiten(const QStringList& zeilen, int zeilenjeseite, Umbruchregel regel, int rand) {
  if (zeilenjeseite < 1) zeilenjeseite = 1;
  const QString davor(qMax(0, rand), QLatin1Char(' '));
  QVector<QStringList> seiten(1);
  seiten.last() << QString();  // the printout starts with one empty line
  for (const QString& z : zeilen) {
    if (istseitenumbruch(z, regel)) {
      seiten.append(QStringList());
      continue;
    }
    if (seiten.last().size() >= zeilenjeseite) seiten.append(QStringList());
    seiten.last() << davor + z;
  }
  // A "#" as the last line leaves an empty last page, which is dropped so that no blank sheet
  // comes out.
  if (seiten.size() > 1 && seiten.last().isEmpty()) seiten.removeLast();
  return seiten;
}

QStringList editorzeilen(const QString& text) {
  // The appended break makes sure the last line ends with one, and removeLast drops what follows
  // it. Example: "a\r\nb" gives a and b; "a\nb\n" gives a, b and an empty line; an empty text
  // gives one empty line.
  QString t = text + QLatin1Char('\n');
  // "\r\n" is replaced first so that its "\r" is not turned into a second break by the next step.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList z = t.split(QLatin1Char('\n'));
  z.removeLast();  // what follows the last line break is no line
  return z;
}

// Each margin becomes the largest of kDruckrandmm, the current margin and the printer's minimum,
// all in millimetres.
void druckrandSetzen(QPrinter& drucker) {
  QPageLayout l = drucker.pageLayout();
  l.setUnits(QPageLayout::Millimeter);
  const QMarginsF jetzt = l.margins(), mindest = l.minimumMargins();
  auto rand = [](double a, double b) { return std::max({kDruckrandmm, a, b}); };
  const QMarginsF r(rand(jetzt.left(), mindest.left()), rand(jetzt.top(), mindest.top()),
                    rand(jetzt.right(), mindest.right()), rand(jetzt.bottom(), mindest.bottom()));
  // Nothing is written back to the printer when neither the margins nor the mode change.
  if (r == jetzt && l.mode() == QPageLayout::StandardMode) return;
  l.setMode(QPageLayout::StandardMode);  // a full page would paint from the paper's edge
  l.setMargins(r);
  drucker.setPageLayout(l);
}

// The margins are set first because the paint rectangle, and with it the count, depends on them.
// The options' own size is used here, not the smaller one that druckschriftgroesse may pick.
int zeilenjeseite(QPrinter& drucker, const Druckoptionen& o) {
  druckrandSetzen(drucker);
  const QFontMetricsF fm(druckschrift(o), &drucker);
  const QRectF seite = drucker.pageLayout().paintRectPixels(drucker.resolution());
  const double zeile = fm.lineSpacing();
  if (zeile <= 0) return 1;
  return qMax(1, int(seite.height() / zeile));
}

namespace {

double seitenbreite(QPrinter& drucker) {
  return drucker.pageLayout().paintRectPixels(drucker.resolution()).width();
}

// The line cut into pieces no wider than breite: each piece ends at its last blank that fits, or
// where the width ends when it has none; the blanks at a cut are dropped. jezeichen carries the
// mean width of a character last measured (0: none yet) from cut to cut and line to line.
QStringList umbrechen(const QString& zeile, const QFontMetricsF& fm, double breite, double& jezeichen) {
  QStringList teile;
  QString rest = zeile;
  auto breiteBis = [&](int n) { return fm.horizontalAdvance(QStringView(rest).left(n).toString()); };
  while (!rest.isEmpty()) {
    // The longest start that fits (at least one character), the whole rest when it fits: a start
    // never gets narrower when it grows, so halving the range finds it. The range starts at the
    // characters the width holds at the mean width measured before: in a fixed-pitch font that is
    // the answer, settled by measuring it and one character more, and the rest is never measured
    // whole unless it fits.
    const int laenge = int(rest.size());
    // n is the longest length known to fit and bis the longest that may still fit; each step below
    // narrows the range between them.
    int n = 1, bis = laenge;
    // Only on the first call is the whole line measured once. That seeds the mean width and
    // settles at once whether the line fits whole.
    if (jezeichen <= 0) {
      const double ganz = breiteBis(laenge);
      jezeichen = ganz / laenge;
      if (ganz <= breite)
        n = laenge;
      else
        bis = laenge - 1;
    }
    // Example: with breite 500, a mean width of 10 and bis 80, the guess is 50 characters. If 50
    // fit and 51 do not, bis becomes 50 and no halving is needed.
    const int schaetzung = n < bis && jezeichen > 0 ? qBound(1, int(breite / jezeichen), bis) : 1;
    if (schaetzung > 1) {
      const double b = breiteBis(schaetzung);
      if (b <= breite) {
        n = schaetzung;
        jezeichen = b / schaetzung;
        if (n < bis) {
          if (breiteBis(n + 1) > breite)
            bis = n;
          else if (++n < bis && bis == laenge) {
            // A rest a little wider than guessed mostly fits whole: one measurement settles that.
            if (breiteBis(laenge) <= breite)
              n = laenge;
            else
              bis = laenge - 1;
          }
        }
      } else {
        // The guess is too wide, so only shorter starts remain.
        bis = schaetzung - 1;
      }
    }
    while (n < bis) {
      // Rounding up keeps mitte above n, so every round moves one of the bounds.
      const int mitte = n + (bis - n + 1) / 2;
      if (breiteBis(mitte) <= breite)
        n = mitte;
      else
        bis = mitte - 1;
    }
    if (n == laenge) break;  // the rest fits (or is a single character): the last piece
    // The search starts at index n, the first character that does not fit, so a blank right behind
    // the fitting part still counts as a cut.
    const int blank = rest.lastIndexOf(QLatin1Char(' '), n);
    // A blank at 0, or one with only blanks before it, would leave an empty piece; in that case
    // the line is cut hard after n characters.
    const int schnitt = blank > 0 && rest.left(blank).trimmed().size() > 0 ? blank : n;
    teile << rest.left(schnitt);
    rest = rest.mid(schnitt);
    while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
  }
  // An empty line gives one empty piece, so it still takes up a line of the page.
  if (!rest.isEmpty() || teile.isEmpty()) teile << rest;
  return teile;
}

}  // namespace

// The orientation and margins are set on the printer first, since the page width depends on both.
double druckschriftgroesse(QPrinter& drucker, const QStringList& zeilen, const Druckoptionen& o) {
  drucker.setPageOrientation(o.quer ? QPageLayout::Landscape : QPageLayout::Portrait);
  druckrandSetzen(drucker);
  const QString davor(qMax(0, o.rand), QLatin1Char(' '));
  const double seite = seitenbreite(drucker);
  // Widths grow with the size: scale, then step down in quarter points until it fits. Once one line
  // is so wide that the scaling reaches the smallest size, no wider line can change that: the rest
  // of the lines is not measured at that size, and none at the smallest size at all.
  auto geschaetzt = [&](double groesse, double breite) { return std::floor(groesse * seite / breite * 4) / 4; };
  // Example: size 10, page width 1000 and a widest line of 1300 give floor(10*1000/1300*4)/4 =
  // 7.5. The next round measures at 7.5, and each round steps down by at least a quarter point
  // until the lines fit or kMindestdruckgroesse is reached.
  double groesse = o.groesse > 0 ? o.groesse : 10;
  while (groesse > kMindestdruckgroesse) {
    const QFontMetricsF fm(druckschrift(o, groesse), &drucker);
    double breite = 0;
    for (const QString& z : zeilen) {
      // Page-break lines are never printed, so they are skipped under the trimmed rule whatever
      // rule the caller uses.
      if (istseitenumbruch(z, Umbruchregel::Getrimmt)) continue;
      const double b = fm.horizontalAdvance(davor + z);
      if (b <= breite) continue;
      breite = b;
      if (breite > seite && geschaetzt(groesse, breite) <= kMindestdruckgroesse) break;
    }
    // The loop ends at the size where every line fits, or at the smallest size, whose too-wide
    // lines umbrechen then wraps.
    if (breite <= seite) break;
    groesse = qMax(kMindestdruckgroesse, qMin(groesse - 0.25, geschaetzt(groesse, breite)));
  }
  return groesse;
}

bool textdrucken(QPrinter& drucker, const QStringList& zeilen, const Druckoptionen& o, Umbruchregel regel,
                 QString* fehler, const Fortschritt& fortschritt) {
  const double groesse = druckschriftgroesse(drucker, zeilen, o);
  const QFont schrift = druckschrift(o, groesse);
  // Below the smallest size a long line wraps: the pieces count as lines of the page.
  QStringList gedruckt;
  {
    const QFontMetricsF fm(schrift, &drucker);
    // The room for text is the page width less the blanks of the left margin that druckseiten puts
    // in front, measured in the same font.
    const double platz = seitenbreite(drucker) - fm.horizontalAdvance(QString(qMax(0, o.rand), QLatin1Char(' ')));
    double jezeichen = 0;
    for (const QString& z : zeilen) {
      // Page-break lines pass through unwrapped so that druckseiten still finds them under the
      // same rule.
      if (istseitenumbruch(z, regel))
        gedruckt << z;
      else
        gedruckt << umbrechen(z, fm, platz, jezeichen);
    }
  }
  const double zeilenhoehe = QFontMetricsF(schrift, &drucker).lineSpacing();
  const double hoehe = drucker.pageLayout().paintRectPixels(drucker.resolution()).height();
  // The number of lines per page at the printed size, never less than one.
  const int jeseite = zeilenhoehe > 0 ? qMax(1, int(hoehe / zeilenhoehe)) : 1;
  const QVector<QStringList> seiten = druckseiten(gedruckt, jeseite, regel, o.rand);
  QPainter p;
  if (!p.begin(&drucker)) {
    if (fehler) *fehler = QStringLiteral("Der Drucker kann nicht angesprochen werden.");
    return false;
  }
  p.setFont(schrift);
  const QFontMetricsF fm(schrift, &drucker);
  for (int s = 0; s < seiten.size(); ++s) {
    // fortschritt gets the page index before each page, and (pages, pages) once the job has been
    // closed.
    if (fortschritt) fortschritt(s, int(seiten.size()));
    // Each page after the first needs a new sheet; when that fails, the painter is ended before
    // returning.
    if (s > 0 && !drucker.newPage()) {
      p.end();
      if (fehler) *fehler = QStringLiteral("Der Drucker hat keine neue Seite angenommen.");
      return false;
    }
    // The first baseline sits one ascent below the top of the paint area, and empty lines only
    // move y down.
    double y = fm.ascent();
    for (const QString& z : seiten[s]) {
      if (!z.isEmpty()) p.drawText(QPointF(0, y), z);
      y += fm.lineSpacing();
    }
  }
  if (!p.end()) {
    if (fehler) *fehler = QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.");
    return false;
  }
  if (fortschritt) fortschritt(int(seiten.size()), int(seiten.size()));
  return true;
}

void druckerwahlSetzen(Druckerwahl wahl) { druckerwahl() = std::move(wahl); }

// Without a hook, the dialog also offers printing to a file, and the result is true only when the
// user accepts it.
bool druckerwaehlen(QPrinter& drucker, QWidget* eltern) {
  if (druckerwahl()) return druckerwahl()(drucker, eltern);
  QPrintDialog dlg(&drucker, eltern);
  dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dlg.exec() == QDialog::Accepted;
}

QString aktuellerdrucker() { return druckername(); }
void aktuellerdruckerSetzen(const QString& name) { druckername() = name; }

bool textberichtLesen(const QString& pfad, QStringList* zeilen) { return textdateiLesen(pfad, zeilen); }

// ------------------------------------------------------------------ showing the window

void textausgabeAnzeigen(QWidget* eltern) {
  if (textanzeiger())
    textanzeiger()(eltern);
  else
    EA_Textausgabe::zeigen(eltern);
}

void textausgabeAnzeigerSetzen(std::function<void(QWidget*)> anzeiger) { textanzeiger() = std::move(anzeiger); }

// The lines are written to LISTE.TXT in datenordner. When that fails, the message is shown and the
// window is not opened.
bool textausgabeUebergeben(const QStringList& zeilen, QWidget* eltern) {
  const QString pfad = datenordner + QStringLiteral("LISTE.TXT");
  QString fehler;
  if (!textdateiSchreiben(pfad, zeilen, &fehler)) {
    Sanduhr::allebeenden();  // the caller's hourglass, before the message
    dialoge().meldung(fehler, Symbol::Information);
    return false;
  }
  // textdatei must be set before the window opens, since laden reads that file.
  textdatei = pfad;
  textausgabeAnzeigen(eltern);
  return true;
}

// ------------------------------------------------------------------ window

EA_Textausgabe::EA_Textausgabe(QWidget* eltern) : QDialog(eltern) {
  // The constructor only builds the widgets. laden fills in the fonts, settings, text and
  // printers, and zeigen calls it before exec.
  setObjectName(QStringLiteral("EA_Textausgabe"));
  setWindowTitle(QStringLiteral("Listen-Ausgabe"));

  t = new QPlainTextEdit(this);
  t->setObjectName(QStringLiteral("t"));
  t->setLineWrapMode(QPlainTextEdit::NoWrap);
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto* rahmenSchrift = new QGroupBox(QStringLiteral("Schriftart"), this);
  kom = new QComboBox(rahmenSchrift);
  kom->setObjectName(QStringLiteral("kom"));
  kon[0] = new QCheckBox(QStringLiteral("Fett"), rahmenSchrift);
  kon[1] = new QCheckBox(QStringLiteral("Kursiv"), rahmenSchrift);
  kon[0]->setObjectName(QStringLiteral("kon0"));
  kon[1]->setObjectName(QStringLiteral("kon1"));
  auto* ls = new QGridLayout(rahmenSchrift);
  ls->addWidget(kom, 0, 0, 1, 2);
  ls->addWidget(kon[0], 1, 0);
  ls->addWidget(kon[1], 1, 1);

  auto* rahmenGroesse = new QGroupBox(QStringLiteral("Schriftgröße"), this);
  groesse = new QLabel(rahmenGroesse);
  groesse->setObjectName(QStringLiteral("groesse"));
  groesse->setAlignment(Qt::AlignCenter);
  groesse->setMinimumWidth(40);
  auto knopf = [&](const char* name, const char* text, const char* tipp) {
    auto* b = new QToolButton(rahmenGroesse);
    b->setObjectName(QLatin1String(name));
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(tipp));
    return b;
  };
  plus5[0] = knopf("plus5_0", "<<", "Schriftgröße -5");
  plus1[0] = knopf("plus1_0", "<", "Schriftgröße -1");
  plus1[1] = knopf("plus1_1", ">", "Schriftgröße +1");
  plus5[1] = knopf("plus5_1", ">>", "Schriftgröße +5");
  auto* lg = new QHBoxLayout(rahmenGroesse);
  lg->addWidget(plus5[0]);
  lg->addWidget(plus1[0]);
  lg->addWidget(groesse);
  lg->addWidget(plus1[1]);
  lg->addWidget(plus5[1]);

  auto* rahmenDruck = new QGroupBox(QStringLiteral("Drucken"), this);
  komdrucker = new QComboBox(rahmenDruck);
  komdrucker->setObjectName(QStringLiteral("komdrucker"));
  druckformat[0] = new QRadioButton(QStringLiteral("Hochformat"), rahmenDruck);
  druckformat[1] = new QRadioButton(QStringLiteral("Querformat"), rahmenDruck);
  druckformat[0]->setObjectName(QStringLiteral("druckformat0"));
  druckformat[1]->setObjectName(QStringLiteral("druckformat1"));
  tz = new QLineEdit(rahmenDruck);
  tz->setObjectName(QStringLiteral("tz"));
  tz->setMaximumWidth(50);
  // A whole-number box; leaving it holds the margin within 0 to 30. It has no focus rule.
  zahlenfeld(tz, 0, 0, 30)->fokusregel = Fokusregel::Keine;
  Label1 = new QLabel(QStringLiteral("# = Seitenumbruch"), rahmenDruck);
  drucken = new QPushButton(QStringLiteral("&Text drucken"), rahmenDruck);
  dateidrucken = new QPushButton(QStringLiteral("&Datei drucken"), rahmenDruck);
  drucken->setObjectName(QStringLiteral("drucken"));
  dateidrucken->setObjectName(QStringLiteral("dateidrucken"));
  auto* ld = new QGridLayout(rahmenDruck);
  ld->addWidget(new QLabel(QStringLiteral("Drucker:"), rahmenDruck), 0, 0);
  ld->addWidget(komdrucker, 0, 1, 1, 3);
  ld->addWidget(druckformat[0], 1, 0);
  ld->addWidget(druckformat[1], 1, 1);
  ld->addWidget(new QLabel(QStringLiteral("Linker Rand ="), rahmenDruck), 2, 0);
  ld->addWidget(tz, 2, 1);
  ld->addWidget(new QLabel(QStringLiteral("Zeichen"), rahmenDruck), 2, 2);
  ld->addWidget(Label1, 1, 2, 1, 2);
  ld->addWidget(drucken, 3, 0, 1, 2);
  ld->addWidget(dateidrucken, 3, 2, 1, 2);
  meter = new QProgressBar(rahmenDruck);
  meter->setObjectName(QStringLiteral("meter"));
  meter->setFormat(QStringLiteral("Seite %v von %m"));
  meter->hide();
  ld->addWidget(meter, 4, 0, 1, 4);

  hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  abbv = new QPushButton(QStringLiteral("&Schließen"), this);
  hilfe->setObjectName(QStringLiteral("hilfe"));
  abbv->setObjectName(QStringLiteral("abbv"));
  for (QPushButton* b : {drucken, dateidrucken, hilfe, abbv}) b->setAutoDefault(false);

  auto* knoepfe = new QVBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(hilfe);
  knoepfe->addWidget(abbv);
  auto* unten = new QHBoxLayout;
  unten->addWidget(rahmenSchrift);
  unten->addWidget(rahmenDruck);
  unten->addWidget(rahmenGroesse);
  unten->addStretch();
  unten->addLayout(knoepfe);
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(t, 1);
  haupt->addLayout(unten);

  // Tab goes through the groups as they stand, left to right.
  QWidget* reihe[] = {t,  kom,     kon[0],  kon[1],       komdrucker, druckformat[0], druckformat[1], tz,
                      drucken, dateidrucken, plus5[0], plus1[0], plus1[1],   plus5[1],       hilfe,          abbv};
  for (size_t i = 1; i < std::size(reihe); ++i) setTabOrder(reihe[i - 1], reihe[i]);

  // activated fires only on a choice the user makes, not when laden sets the index itself.
  connect(kom, qOverload<int>(&QComboBox::activated), this, [this] { kom_Click(); });
  connect(kon[0], &QCheckBox::toggled, this, [this] { kon_Click(); });
  connect(kon[1], &QCheckBox::toggled, this, [this] { kon_Click(); });
  connect(plus1[0], &QToolButton::clicked, this, [this] { plus_Click(-1); });
  connect(plus1[1], &QToolButton::clicked, this, [this] { plus_Click(1); });
  connect(plus5[0], &QToolButton::clicked, this, [this] { plus_Click(-5); });
  connect(plus5[1], &QToolButton::clicked, this, [this] { plus_Click(5); });
  connect(druckformat[0], &QRadioButton::clicked, this, [this] { druckformat_Click(0); });
  connect(druckformat[1], &QRadioButton::clicked, this, [this] { druckformat_Click(1); });
  connect(drucken, &QPushButton::clicked, this, [this] { drucken_Click(); });
  connect(dateidrucken, &QPushButton::clicked, this, [this] { dateidrucken_Click(); });
  connect(abbv, &QPushButton::clicked, this, [this] { abbv_Click(); });
  hilfeknopf(hilfe, QStringLiteral("EA_Textausgabe"));
  formulartasten(this, abbv);
}

// The window is shown modally, and only when laden found and read the text file.
void EA_Textausgabe::zeigen(QWidget* eltern) {
  EA_Textausgabe w(eltern);
  if (w.laden()) w.exec();
}

bool EA_Textausgabe::laden() {
  // Fonts: those of the system, which are the printer's fonts as well.
  kom->clear();
  kom->addItems(QFontDatabase::families());

  // Out-of-range values are mended in the settings as well, so the window stores sound ones.
  Fensteroptionen o = optionenlesen(fensteroptionen::EA_Textausgabe);
  // Example: a stored margin of 25 becomes 20 and a stored size of 60 becomes 10, and both are
  // written back before they are used.
  if (o.zahl(ez::DruckRandLinks) > 20) o.setzen(ez::DruckRandLinks, 20);
  if (o.zahl(ez::DruckSchriftgroesse) < 8 || o.zahl(ez::DruckSchriftgroesse) > 48)
    o.setzen(ez::DruckSchriftgroesse, 10);
  optionenschreiben(o);
  regelschreiben(tz, QString::number(o.zahl(ez::DruckRandLinks)));
  groesse->setText(QString::number(o.zahl(ez::DruckSchriftgroesse)));

  {
    // Signals are blocked so that setting the boxes does not call kon_Click twice; it runs once
    // after both are set.
    const QSignalBlocker b0(kon[0]), b1(kon[1]);
    kon[0]->setChecked(o.zahl(ez::DruckFett) != 0);
    kon[1]->setChecked(o.zahl(ez::DruckKursiv) != 0);
  }
  kon_Click();

  // Font: "Courier New"; where the system has none of that name, the font the system puts in its
  // place (a fixed-pitch one), so that the report's columns stay aligned; else the first.
  int wahl = -1;
  for (int i = 0; i < kom->count(); ++i)
    if (kom->itemText(i).trimmed() == QLatin1String("Courier New")) wahl = i;
  if (wahl < 0) wahl = kom->findText(QFontInfo(QFont(QStringLiteral("Courier New"))).family());
  if (wahl < 0) wahl = kom->findText(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  if (wahl < 0 && kom->count() > 0) wahl = 0;
  kom->setCurrentIndex(wahl);

  // This brings the stored size into the range 4 to 30 and puts it on the editor font.
  int g = schriftgroesse();
  schriftgroessesetzen(g);

  bildschirmfuellen(this);

  // The chosen family is applied after the size, because kom_Click reads the size from the label.
  kom_Click();
  druckformat[einstellungszahl[ez::DruckQuerformat] != 0 ? 1 : 0]->setChecked(true);

  Sanduhr uhr;
  setWindowTitle(QStringLiteral("Listen-Ausgabe ") + textdatei);
  t->clear();

  QStringList zeilen;
  // A missing path and a failed read give the same message, and returning false keeps zeigen from
  // showing the window.
  if (!QFileInfo(textdatei).isFile() || !textberichtLesen(textdatei, &zeilen)) {
    Sanduhr::allebeenden();  // the opener's hourglass too, before the message
    dialoge().meldung(QStringLiteral("Die Datei ") + textdatei.toUpper() + QStringLiteral(" existiert nicht"),
                      Symbol::Information);
    return false;
  }
  // Only the lines that editortext keeps go into the editor, while "Datei drucken" reads the file
  // again and prints all of it.
  const Editortext e = editortext(zeilen);
  if (e.gekuerzt)
    dialoge().meldung(QStringLiteral("ACHTUNG:") + zeilenumbruch + zeilenumbruch +
                          QStringLiteral("Der Text ist über 32 kB groß. Es ist deshalb u.U. nicht alles im "
                                         "Textfeld enthalten. Beim Ausdruck mit 'Datei drucken' werden trotzdem "
                                         "alle Daten ausgedruckt!"),
                      Symbol::Information);
  QString text = e.zeilen.join(QLatin1Char('\n'));
  if (!e.zeilen.isEmpty()) text += QLatin1Char('\n');
  t->setPlainText(text);
  Sanduhr::allebeenden();  // the opener's hourglass ends with the text in place

  komdrucker->clear();
  // There is an empty first entry and no current index, so with nothing picked, druckereinstellen
  // keeps the printer chosen earlier.
  komdrucker->addItem(QString());
  komdrucker->addItems(QPrinterInfo::availablePrinterNames());
  komdrucker->setCurrentIndex(-1);
  return true;
}

// The size as the label shows it, or 0 when the label holds no number.
int EA_Textausgabe::schriftgroesse() const { return groesse->text().toInt(); }

// g is clamped in place to 4 to 30, so the caller sees the value actually used.
void EA_Textausgabe::schriftgroessesetzen(int& g) {
  if (g < 4) g = 4;
  if (g > 30) g = 30;
  groesse->setText(QString::number(g));
  QFont f = t->font();
  f.setPointSize(g);
  t->setFont(f);
}

void EA_Textausgabe::kom_Click() {
  QFont f = t->font();
  // When nothing is picked, the current family is kept. The size is held at 1 or more so that
  // setPointSize gets a positive value.
  if (kom->currentIndex() >= 0) f.setFamily(kom->currentText().trimmed());
  f.setPointSize(qMax(1, schriftgroesse()));
  t->setFont(f);
}

void EA_Textausgabe::kon_Click() {
  QFont f = t->font();
  f.setBold(kon[0]->isChecked());
  f.setItalic(kon[1]->isChecked());
  t->setFont(f);
}

void EA_Textausgabe::plus_Click(int schritt) {
  int g = schriftgroesse() + schritt;
  schriftgroessesetzen(g);
}

void EA_Textausgabe::druckformat_Click(int index) {
  druckformat[index]->setChecked(true);
  // The program setting is changed at once, so druckoptionen and druckereinstellen read the new
  // orientation; abbv_Click also stores it in the window options.
  einstellungszahl[ez::DruckQuerformat] = index;
}

void EA_Textausgabe::tz_LostFocus() {
  // The Zahlenfeld handler brings tz's value into its range. Nothing happens when tz has no such
  // handler.
  if (auto* h = feldhandler<Zahlenfeld>(tz)) h->abschliessen();
}

// The margin is read again within the field's bounds, so a text out of range is clamped and one
// that is no number gives 0.
int EA_Textausgabe::randzeichen() const { return qBound(0, tz->text().trimmed().toInt(), 30); }

Druckoptionen EA_Textausgabe::druckoptionen() const {
  Druckoptionen o;
  if (kom->currentIndex() >= 0) o.schriftart = kom->currentText().trimmed();
  // The editor font's size, which kom_Click and schriftgroessesetzen keep equal to the label. The
  // label's value is used when the font has no point size.
  o.groesse = t->font().pointSize() > 0 ? t->font().pointSize() : schriftgroesse();
  o.fett = kon[0]->isChecked();
  o.kursiv = kon[1]->isChecked();
  o.quer = einstellungszahl[ez::DruckQuerformat] != 0;
  o.rand = randzeichen();
  return o;
}

// The box's pick becomes the run's printer only while that printer still exists; an empty or
// vanished pick keeps the earlier one. The orientation comes from the setting, but the dialog may
// change it.
bool EA_Textausgabe::druckereinstellen(QPrinter& drucker) {
  const QString gewaehlt = komdrucker->currentText().trimmed();
  if (!gewaehlt.isEmpty() && QPrinterInfo::availablePrinterNames().contains(gewaehlt))
    aktuellerdruckerSetzen(gewaehlt);
  if (!aktuellerdrucker().isEmpty()) drucker.setPrinterName(aktuellerdrucker());
  drucker.setPageOrientation(einstellungszahl[ez::DruckQuerformat] != 0 ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
  if (!druckerwaehlen(drucker, this)) return false;
  // A printer picked in the dialog stays the program's printer for this run.
  if (drucker.outputFormat() == QPrinter::NativeFormat && !drucker.printerName().isEmpty())
    aktuellerdruckerSetzen(drucker.printerName());
  return true;
}

void EA_Textausgabe::drucke(const QStringList& zeilen, Umbruchregel regel) {
  QPrinter drucker(QPrinter::HighResolution);
  if (!druckereinstellen(drucker)) return;
  // The dialog's orientation replaces the setting for this printout only.
  Druckoptionen o = druckoptionen();
  o.quer = drucker.pageLayout().orientation() == QPageLayout::Landscape;
  // The closed print dialog is gone from the screen before the first page is laid out.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QString fehler;
  bool ok = false;
  {
    Sanduhr uhr;
    // A range of 0 to 0 shows a busy bar until textdrucken reports the number of pages.
    meter->setRange(0, 0);
    meter->show();
    ok = textdrucken(drucker, zeilen, o, regel, &fehler, [this](int seite, int seiten) {
      if (meter->maximum() != seiten) meter->setRange(0, seiten);
      meter->setValue(seite);
    });
    meter->hide();
  }
  // The error message appears only after the hourglass's scope has ended.
  if (!ok) dialoge().meldung(fehler, Symbol::Information);
}

void EA_Textausgabe::dateidrucken_Click() {
  QStringList zeilen;
  // The whole file is printed, not the editor's text that may have been cut, and "#" lines in it
  // may carry blanks.
  if (!textberichtLesen(textdatei, &zeilen)) {
    dialoge().meldung(QStringLiteral("Die Datei ") + textdatei.toUpper() + QStringLiteral(" existiert nicht"),
                      Symbol::Information);
    return;
  }
  drucke(zeilen, Umbruchregel::Getrimmt);
}

// The editor's text is printed as edited, and only a line that is exactly "#" breaks the page.
void EA_Textausgabe::drucken_Click() { drucke(editorzeilen(t->toPlainText()), Umbruchregel::Genau); }

void EA_Textausgabe::abbv_Click() {
  Fensteroptionen o(fensteroptionen::EA_Textausgabe);
  o.setzen(ez::DruckFett, kon[0]->isChecked() ? 1 : 0);
  o.setzen(ez::DruckKursiv, kon[1]->isChecked() ? 1 : 0);
  o.setzen(ez::DruckSchriftgroesse, schriftgroesse());
  // The margin is stored as typed, and laden lowers it to 20 the next time it is above that.
  o.setzen(ez::DruckQuerformat, druckformat[0]->isChecked() ? 0 : 1);
  o.setzen(ez::DruckRandLinks, tz->text().trimmed().toInt());
  optionenschreiben(o);
  accept();
}

}  // namespace ebrix
