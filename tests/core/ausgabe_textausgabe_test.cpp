// The text output window: the editor's 32000-character limit, the paging of printouts, printing
// into a PDF and reading it back, and the options the window restores and stores.
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QClipboard>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QProgressBar>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/eintippen.h"
#include "common/knopftasten.h"
#include "common/bildschirm.h"
#include "common/layoutpruefung.h"
#include "core/ausgabe_drucktest.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {
namespace {

// Counts the events of one type that reach a widget.
class Ereigniszaehler : public QObject {
 public:
  Ereigniszaehler(QObject* ziel, QEvent::Type typ, int* zahl) : ziel_(ziel), typ_(typ), zahl_(zahl) {
    ziel_->installEventFilter(this);
  }
  ~Ereigniszaehler() override { ziel_->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == typ_) ++*zahl_;
    return false;
  }

 private:
  QObject* ziel_;
  QEvent::Type typ_;
  int* zahl_;
};

const QString kWarnung = QStringLiteral(
    "ACHTUNG:\r\n\r\nDer Text ist über 32 kB groß. Es ist deshalb u.U. nicht alles im Textfeld enthalten. "
    "Beim Ausdruck mit 'Datei drucken' werden trotzdem alle Daten ausgedruckt!");

// ------------------------------------------------------------------ editor limit

TEST(Editortext, NimmtGanzeZeilenBisZurGrenze) {
  // 320 lines of 98 characters plus CR LF are exactly 32000 characters.
  QStringList genau(320, QString(98, QLatin1Char('x')));
  QStringList mehr = genau;
  mehr << QStringLiteral("zuviel") << QStringLiteral("auch zuviel");
  Editortext e = editortext(mehr);
  EXPECT_TRUE(e.gekuerzt);
  EXPECT_EQ(e.zeilen, genau);

  // One character less: the next line still comes in whole, then the limit is passed.
  QStringList knapp = genau;
  knapp.last().chop(1);
  knapp << QStringLiteral("passt noch ganz") << QStringLiteral("nicht mehr");
  e = editortext(knapp);
  EXPECT_TRUE(e.gekuerzt);
  ASSERT_EQ(e.zeilen.size(), 321);
  EXPECT_EQ(e.zeilen.last(), QStringLiteral("passt noch ganz"));

  // A single line of 40000 characters is shown whole, with the warning.
  e = editortext({QString(40000, QLatin1Char('y'))});
  EXPECT_TRUE(e.gekuerzt);
  ASSERT_EQ(e.zeilen.size(), 1);
  EXPECT_EQ(e.zeilen[0].size(), 40000);

  e = editortext({QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_FALSE(e.gekuerzt);
  EXPECT_EQ(e.zeilen.size(), 2);
}

// ------------------------------------------------------------------ paging

struct Seitenfall {
  const char* name;
  QStringList zeilen;
  int jeseite;
  Umbruchregel regel;
  int rand;
  QVector<QStringList> seiten;
};
void PrintTo(const Seitenfall& f, std::ostream* os) { *os << f.name; }

class Druckseiten : public ::testing::TestWithParam<Seitenfall> {};

TEST_P(Druckseiten, Seiten) {
  const Seitenfall& f = GetParam();
  auto text = [](const QVector<QStringList>& seiten) {
    QStringList s;
    for (const QStringList& z : seiten) s << z.join(QLatin1Char('|'));
    return s.join(QStringLiteral(" <Seite> ")).toStdString();
  };
  EXPECT_EQ(text(druckseiten(f.zeilen, f.jeseite, f.regel, f.rand)), text(f.seiten));
}

const QString L;  // the empty line that starts every printout

INSTANTIATE_TEST_SUITE_P(
    Faelle, Druckseiten,
    ::testing::Values(
        Seitenfall{"ohne_Umbruch", {"a", "b"}, 50, Umbruchregel::Getrimmt, 0, {{L, "a", "b"}}},
        Seitenfall{"Raute_beginnt_neue_Seite", {"a", "#", "b"}, 50, Umbruchregel::Genau, 0, {{L, "a"}, {"b"}}},
        Seitenfall{"Raute_mit_Leerzeichen_Datei", {"a", " # ", "b"}, 50, Umbruchregel::Getrimmt, 0,
                   {{L, "a"}, {"b"}}},
        Seitenfall{"Raute_mit_Leerzeichen_Text", {"a", " # ", "b"}, 50, Umbruchregel::Genau, 0, {{L, "a", " # ", "b"}}},
        Seitenfall{"Rand_vor_jeder_Zeile", {"a", "#", "b"}, 50, Umbruchregel::Genau, 3, {{L, "   a"}, {"   b"}}},
        Seitenfall{"volle_Seite", {"1", "2", "3", "4", "5"}, 3, Umbruchregel::Genau, 0, {{L, "1", "2"}, {"3", "4", "5"}}},
        Seitenfall{"Raute_am_Ende_keine_leere_Seite", {"a", "#"}, 50, Umbruchregel::Genau, 0, {{L, "a"}}},
        Seitenfall{"zwei_Rauten_leere_Seite_dazwischen", {"a", "#", "#", "b"}, 50, Umbruchregel::Genau, 0,
                   {{L, "a"}, {}, {"b"}}},
        Seitenfall{"Raute_zaehlt_nicht_als_Zeile", {"1", "#", "2", "3", "4"}, 2, Umbruchregel::Genau, 0,
                   {{L, "1"}, {"2", "3"}, {"4"}}}),
    [](const ::testing::TestParamInfo<Seitenfall>& i) { return std::string(i.param.name); });

TEST(Editorzeilen, TextMitAbschliessendemUmbruch) {
  EXPECT_EQ(test::zeilen(editorzeilen(QStringLiteral("a\nb"))), "a\nb");
  // The editor's text ends with a line break; the one added makes one empty line more.
  EXPECT_EQ(editorzeilen(QStringLiteral("a\nb\n")).size(), 3);
  EXPECT_EQ(editorzeilen(QString()), (QStringList{""}));
}

// ------------------------------------------------------------------ printing into a PDF

class Textdruck : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString pdf() const { return dir.filePath(QStringLiteral("aus.pdf")); }
};

TEST_F(Textdruck, PdfSeitenUndUmlauteLesenSichZurueck) {
  QPrinter d(QPrinter::HighResolution);
  d.setOutputFormat(QPrinter::PdfFormat);
  d.setOutputFileName(pdf());
  Druckoptionen o;
  o.schriftart = QStringLiteral("DejaVu Sans Mono");
  o.rand = 2;
  QString fehler;
  ASSERT_TRUE(textdrucken(d, {"Sauenübersicht Äpfel Öl ß €", "Nummer | Anzahl", "#", "Seite zwei: ﬀ Größe"}, o,
                          Umbruchregel::Getrimmt, &fehler))
      << fehler.toStdString();
  const QStringList seiten = test::pdfseiten(pdf());
  ASSERT_EQ(seiten.size(), 2);
  EXPECT_EQ(test::seitenzeilen(seiten[0]), "Sauenübersicht Äpfel Öl ß €\nNummer | Anzahl");
  EXPECT_EQ(test::seitenzeilen(seiten[1]), "Seite zwei: ff Größe");
}

TEST_F(Textdruck, VolleSeiteGehtAufDieNaechsteUndQuerformatHatWenigerZeilen) {
  QPrinter d(QPrinter::HighResolution);
  d.setOutputFormat(QPrinter::PdfFormat);
  d.setOutputFileName(pdf());
  Druckoptionen o;
  o.schriftart = QStringLiteral("DejaVu Sans Mono");
  o.groesse = 12;
  const int hoch = zeilenjeseite(d, o);
  ASSERT_GT(hoch, 20);
  QStringList zeilen;
  for (int i = 1; i <= hoch * 2; ++i) zeilen << QStringLiteral("Zeile %1").arg(i);
  ASSERT_TRUE(textdrucken(d, zeilen, o, Umbruchregel::Genau));
  QStringList seiten = test::pdfseiten(pdf());
  ASSERT_EQ(seiten.size(), 3);  // the empty first line pushes the last line onto a third page
  EXPECT_TRUE(QString::fromStdString(test::seitenzeilen(seiten[0])).endsWith(QStringLiteral("Zeile %1").arg(hoch - 1)));
  EXPECT_TRUE(QString::fromStdString(test::seitenzeilen(seiten[1])).startsWith(QStringLiteral("Zeile %1\n").arg(hoch)));
  EXPECT_EQ(test::seitenzeilen(seiten[2]), QStringLiteral("Zeile %1").arg(hoch * 2).toStdString());

  o.quer = true;
  QPrinter q(QPrinter::HighResolution);
  q.setOutputFormat(QPrinter::PdfFormat);
  q.setPageOrientation(QPageLayout::Landscape);
  EXPECT_LT(zeilenjeseite(q, o), hoch);
}

// Nothing printed is lost at the right edge: a line longer than the page shrinks the font until
// it fits, down to the readable minimum; below that the long line wraps and every word still prints.
TEST_F(Textdruck, LangeZeilenVerkleinernDieSchriftUndBrechenErstUnterDemMinimumUm) {
  // A data sheet's treatment line: about 175 characters, its last columns at the right end.
  QString behandlung = QStringLiteral("01.02.2024 Impfung gegen Rotlauf      Ferrodex 100 forte     12,5 ml  Injektion");
  behandlung += QStringLiteral("          28  01.03.2024  Dr.Tierarzt Meier    Beleg-4711   12345,67  Nachkontrolle Kommentarende");
  ASSERT_GE(behandlung.size(), 170);
  Druckoptionen o;
  o.schriftart = QStringLiteral("DejaVu Sans Mono");
  o.groesse = 10;
  o.quer = true;
  o.rand = 3;
  {
    QPrinter d(QPrinter::HighResolution);
    d.setOutputFormat(QPrinter::PdfFormat);
    d.setOutputFileName(pdf());
    const double groesse = druckschriftgroesse(d, {behandlung, "kurz"}, o);
    EXPECT_LT(groesse, 10.0);
    EXPECT_GE(groesse, kMindestdruckgroesse);
    ASSERT_TRUE(textdrucken(d, {"Kopf", behandlung}, o, Umbruchregel::Genau));
    const QStringList seiten = test::pdfseiten(pdf());
    ASSERT_EQ(seiten.size(), 1);
    // One printed line, whole: the last column is on paper.
    EXPECT_EQ(test::seitenzeilen(seiten[0]), "Kopf\n" + behandlung.simplified().toStdString());
  }
  // A line that does not fit even at the minimum wraps; nothing is cut.
  QString lang;
  for (int i = 1; i <= 40; ++i) lang += QStringLiteral("Spalte%1 ").arg(i, 2, 10, QLatin1Char('0'));
  o.quer = false;
  QPrinter d(QPrinter::HighResolution);
  d.setOutputFormat(QPrinter::PdfFormat);
  d.setOutputFileName(pdf());
  EXPECT_EQ(druckschriftgroesse(d, {lang}, o), kMindestdruckgroesse);
  ASSERT_TRUE(textdrucken(d, {lang, "Ende"}, o, Umbruchregel::Genau));
  const QStringList seiten = test::pdfseiten(pdf());
  ASSERT_EQ(seiten.size(), 1);
  const QString gedruckt = QString::fromStdString(test::seitenzeilen(seiten[0]));
  EXPECT_GE(gedruckt.count(QLatin1Char('\n')), 2) << gedruckt.toStdString();  // wrapped onto more lines
  QString ohneumbruch = gedruckt;
  ohneumbruch.replace(QLatin1Char('\n'), QLatin1Char(' '));
  EXPECT_EQ(ohneumbruch.simplified().toStdString(), (lang + "Ende").simplified().toStdString());
  // A short text keeps the chosen size.
  EXPECT_EQ(druckschriftgroesse(d, {"kurz"}, o), 10.0);
}

// The cut of a too-wide line is found with few measurements; the pieces are exactly those of the
// plain rule (one more character while the start still fits, then back to the last blank), in a
// fixed-pitch and in a proportional font, for lines with and without blanks.
TEST_F(Textdruck, UmbruchStimmtMitDerZeichenweisenRegelUeberein) {
  QStringList zeilen;
  for (int i = 0; i < 12; ++i) {
    QString z;
    for (int k = 0; z.size() < 200 + 37 * i; ++k)
      z += (i % 3 == 0 ? QStringLiteral("Wort%1 ").arg(k * 7919 % 1000) : QStringLiteral("%1|iiWW.").arg(k));
    if (i % 4 == 1) z.remove(QLatin1Char(' '));
    zeilen << z;
  }
  for (const char* schrift : {"DejaVu Sans Mono", "DejaVu Sans"}) {
    Druckoptionen o;
    o.schriftart = QString::fromLatin1(schrift);
    o.rand = 2;
    QPrinter d(QPrinter::HighResolution);
    d.setOutputFormat(QPrinter::PdfFormat);
    d.setOutputFileName(pdf());
    ASSERT_TRUE(textdrucken(d, zeilen, o, Umbruchregel::Genau));
    // The plain rule, as the printout measures: the chosen size, the page less the margin.
    QFont f(o.schriftart);
    f.setPointSizeF(druckschriftgroesse(d, zeilen, o));
    const QFontMetricsF fm(f, &d);
    const double platz = d.pageLayout().paintRectPixels(d.resolution()).width() - fm.horizontalAdvance(QStringLiteral("  "));
    QStringList erwartet;
    for (const QString& zeile : zeilen) {
      QString rest = zeile;
      while (!rest.isEmpty() && fm.horizontalAdvance(rest) > platz) {
        int n = 1;
        while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= platz) ++n;
        const int blank = int(rest.lastIndexOf(QLatin1Char(' '), n));
        const int schnitt = blank > 0 && rest.left(blank).trimmed().size() > 0 ? blank : n;
        erwartet << rest.left(schnitt).simplified();
        rest = rest.mid(schnitt);
        while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
      }
      if (!rest.isEmpty()) erwartet << rest.simplified();
    }
    ASSERT_GT(erwartet.size(), zeilen.size() * 2);  // most lines are cut more than once
    QStringList gedruckt;
    for (const QString& seite : test::pdfseiten(pdf()))
      gedruckt += QString::fromStdString(test::seitenzeilen(seite)).split(QLatin1Char('\n'));
    EXPECT_EQ(gedruckt.join(QLatin1Char('\n')).toStdString(), erwartet.join(QLatin1Char('\n')).toStdString()) << schrift;
  }
}

// The printout by the plain rule: every line measured at every size tried, each cut found one
// character at a time, each printed line painted on its own at its place on its page.
void schlichtdrucken(QPrinter& d, const QStringList& zeilen, const Druckoptionen& o, Umbruchregel regel) {
  d.setPageOrientation(o.quer ? QPageLayout::Landscape : QPageLayout::Portrait);
  // the program's edge on every side: the PDF printer could print to the paper's edge
  d.setPageMargins(QMarginsF(10.5, 10.5, 10.5, 10.5), QPageLayout::Millimeter);
  const QRectF seite = d.pageLayout().paintRectPixels(d.resolution());
  const QString davor(o.rand, QLatin1Char(' '));
  auto schrift = [&](double groesse) {
    QFont f;
    f.setFamily(o.schriftart);
    f.setPointSizeF(groesse);
    f.setBold(o.fett);
    f.setItalic(o.kursiv);
    return f;
  };
  double groesse = o.groesse;
  for (;;) {
    const QFontMetricsF fm(schrift(groesse), &d);
    double breite = 0;
    for (const QString& z : zeilen)
      if (!istseitenumbruch(z, Umbruchregel::Getrimmt)) breite = qMax(breite, fm.horizontalAdvance(davor + z));
    if (breite <= seite.width() || groesse <= kMindestdruckgroesse) break;
    groesse = qMax(kMindestdruckgroesse, qMin(groesse - 0.25, std::floor(groesse * seite.width() / breite * 4) / 4));
  }
  const QFont f = schrift(groesse);
  const QFontMetricsF fm(f, &d);
  const double platz = seite.width() - fm.horizontalAdvance(davor);
  QStringList gedruckt;
  for (const QString& z : zeilen) {
    if (istseitenumbruch(z, regel)) {
      gedruckt << z;
      continue;
    }
    QString rest = z;
    do {
      if (fm.horizontalAdvance(rest) <= platz) {
        gedruckt << rest;
        break;
      }
      // From a guess, one character at a time down while the start is too wide, then up while it fits.
      int n = qBound(1, int(platz / fm.horizontalAdvance(rest) * rest.size()), int(rest.size()));
      while (n > 1 && fm.horizontalAdvance(rest.left(n)) > platz) --n;
      while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= platz) ++n;
      const int blank = int(rest.lastIndexOf(QLatin1Char(' '), n));
      const int schnitt = blank > 0 && rest.left(blank).trimmed().size() > 0 ? blank : n;
      gedruckt << rest.left(schnitt);
      rest = rest.mid(schnitt);
      while (rest.startsWith(QLatin1Char(' '))) rest.remove(0, 1);
    } while (!rest.isEmpty());
  }
  const int jeseite = qMax(1, int(seite.height() / fm.lineSpacing()));
  const QVector<QStringList> seiten = druckseiten(gedruckt, jeseite, regel, o.rand);
  QPainter p(&d);
  p.setFont(f);
  for (int s = 0; s < seiten.size(); ++s) {
    if (s > 0) d.newPage();
    double y = fm.ascent();
    for (const QString& z : seiten[s]) {
      if (!z.isEmpty()) p.drawText(QPointF(0, y), z);
      y += fm.lineSpacing();
    }
  }
}

// Every word of a PDF with its box, page by page, as pdftotext finds them.
QStringList pdfwoerter(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {QStringLiteral("<pdftotext failed>")};
  QStringList woerter;
  for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
    if (z.contains(QLatin1String("<page")) || z.contains(QLatin1String("<word"))) woerter << z.trimmed();
  return woerter;
}

// A long report prints word for word at the place the plain rule gives it: the same size, the same
// cuts, the same lines on the same pages; for a wide table that wraps at the smallest size over
// several pages, a proportional font with a margin across the page, lines that only shrink the
// font, and lines that fit as they are.
TEST_F(Textdruck, LangerBerichtStehtWortFuerWortWoDieSchlichteRegelIhnHinsetzt) {
  QStringList tabelle{"Datum: 30.06.2025", "", QString(576, QLatin1Char('-'))};
  for (int i = 0; i < 140; ++i) {
    QString z;
    for (int k = 0; z.size() < 560 + i % 17; ++k)
      z += QStringLiteral("%1 | ").arg(QString::number(i * 7919 + k * 104729, 36), -(4 + (i + k) % 13));
    tabelle << z;
    if (i == 60) tabelle << QStringLiteral("  #  ") << QString();
  }
  QStringList gemischt;
  for (int i = 0; i < 90; ++i) {
    QString z;
    for (int k = 0; z.size() < 60 + 7 * (i % 50); ++k)
      z += i % 5 == 2 ? QStringLiteral("%1|iiWW.").arg(k) : QStringLiteral("Wort%1 AV Te ").arg(k * 31 % 97);
    gemischt << z;
    if (i % 30 == 29) gemischt << QStringLiteral("#") << QStringLiteral(" # ");
  }
  // Narrow letters after wide ones: many more characters fit than the wide line suggested.
  gemischt << QStringLiteral("WWWW ").repeated(60) << QStringLiteral("iiii ").repeated(40) + QStringLiteral("Ende") << QStringLiteral("WW");
  QStringList breit;
  for (int i = 0; i < 260; ++i)
    breit << QStringLiteral("%1 Sau %2 belegt am 01.02.2024").arg(i, 5).arg(QString(40 + i % 36, QLatin1Char('x')));
  QStringList kurz;
  for (int i = 0; i < 150; ++i) kurz << QStringLiteral("Zeile %1 Größe ß €").arg(i);
  struct Fall {
    const char* name;
    const char* schrift;
    int groesse;
    int rand;
    bool quer;
    Umbruchregel regel;
    QStringList zeilen;
    int mindestseiten;
  };
  const Fall faelle[] = {
      {"Tabelle", "DejaVu Sans Mono", 10, 0, false, Umbruchregel::Getrimmt, tabelle, 6},
      {"proportional", "DejaVu Sans", 11, 3, true, Umbruchregel::Genau, gemischt, 4},
      {"verkleinert", "DejaVu Sans Mono", 12, 2, false, Umbruchregel::Genau, breit, 2},
      {"passt", "DejaVu Sans", 10, 1, false, Umbruchregel::Getrimmt, kurz, 2},
  };
  for (const Fall& f : faelle) {
    Druckoptionen o;
    o.schriftart = QString::fromLatin1(f.schrift);
    o.groesse = f.groesse;
    o.rand = f.rand;
    o.quer = f.quer;
    const QString neu = dir.filePath(QStringLiteral("neu.pdf"));
    const QString schlicht = dir.filePath(QStringLiteral("schlicht.pdf"));
    {
      QPrinter d(QPrinter::HighResolution);
      d.setOutputFormat(QPrinter::PdfFormat);
      d.setOutputFileName(neu);
      ASSERT_TRUE(textdrucken(d, f.zeilen, o, f.regel)) << f.name;
    }
    {
      QPrinter d(QPrinter::HighResolution);
      d.setOutputFormat(QPrinter::PdfFormat);
      d.setOutputFileName(schlicht);
      schlichtdrucken(d, f.zeilen, o, f.regel);
    }
    const QStringList erwartet = pdfwoerter(schlicht);
    EXPECT_GE(erwartet.filter(QLatin1String("<page")).size(), f.mindestseiten) << f.name;
    // The first word out of place, not two whole reports, when they differ.
    const QStringList gedruckt = pdfwoerter(neu);
    qsizetype i = 0;
    while (i < gedruckt.size() && i < erwartet.size() && gedruckt[i] == erwartet[i]) ++i;
    EXPECT_EQ(gedruckt.value(i).toStdString(), erwartet.value(i).toStdString()) << f.name << ", word " << i;
    EXPECT_EQ(gedruckt.size(), erwartet.size()) << f.name;
  }
}

// ------------------------------------------------------------------ the window

class Textausgabefenster : public ::testing::Test {
 protected:
  void SetUp() override {
    zahlen = einstellungszahl;
    altdatei = textdatei;
    textdatei = dir.filePath(QStringLiteral("LISTE.TXT"));
    einstellungszahl[18] = 0;
    einstellungszahl[19] = 0;
    einstellungszahl[20] = 0;
    einstellungszahl[22] = 10;
    einstellungszahl[23] = 0;
  }
  void TearDown() override {
    einstellungszahl = zahlen;
    textdatei = altdatei;
  }
  void schreiben(const QStringList& zeilen) { ASSERT_TRUE(textdateiSchreiben(textdatei, zeilen)); }
  QString pdf() const { return dir.filePath(QStringLiteral("druck.pdf")); }

  QTemporaryDir dir;
  std::array<int, 101> zahlen;
  QString altdatei;
};

TEST_F(Textausgabefenster, FehlendeDateiMeldetUndOeffnetNicht) {
  textdatei = dir.filePath(QStringLiteral("fehlt/Liste.txt"));
  Skriptdialoge s;
  s.meldung(QStringLiteral("Die Datei ") + textdatei.toUpper() + QStringLiteral(" existiert nicht"));
  EA_Textausgabe w;
  EXPECT_FALSE(w.laden());
  EXPECT_EQ(s.bericht(), "");
}

// The window fills the screen's free area, title bar included, with its buttons in sight.
TEST_F(Textausgabefenster, PasstMitKnoepfenAufDenBildschirm) {
  schreiben({"Bestandsliste"});
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  EXPECT_EQ(test::bildschirmfehler(w), QStringList());
  const QRect frei = w.screen()->availableGeometry();
  EXPECT_GE(w.frameGeometry().height(), frei.height() * 3 / 4);  // still as large as there is room
}

TEST_F(Textausgabefenster, EnterDruecktJedenKnopf) {
  schreiben({"Bestandsliste"});
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  EXPECT_EQ(test::knoepfeohneenter(w), QStringList());
}

TEST_F(Textausgabefenster, LaedtDateiUndStelltOptionenWiederHer) {
  schreiben({"Bestandsliste Größe", "#", "Seite 2"});
  einstellungszahl[22] = 6;   // outside 8..48: becomes 10
  einstellungszahl[23] = 25;  // above 20: becomes 20
  einstellungszahl[19] = 1;
  einstellungszahl[18] = 1;
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Listen-Ausgabe ") + textdatei);
  EXPECT_EQ(w.t->toPlainText().toStdString(), "Bestandsliste Größe\n#\nSeite 2\n");
  EXPECT_EQ(w.groesse->text(), QStringLiteral("10"));
  EXPECT_EQ(einstellungszahl[22], 10);
  EXPECT_EQ(w.tz->text(), QStringLiteral("20"));
  EXPECT_EQ(einstellungszahl[23], 20);
  EXPECT_TRUE(w.kon[0]->isChecked());
  EXPECT_FALSE(w.kon[1]->isChecked());
  EXPECT_TRUE(w.t->font().bold());
  EXPECT_TRUE(w.druckformat[1]->isChecked());
  // The preselected font is a fixed-pitch one, so that the report's columns stay in line.
  EXPECT_TRUE(QFontInfo(w.t->font()).fixedPitch()) << w.kom->currentText().toStdString();
  EXPECT_EQ(w.komdrucker->itemText(0), QString());
}

TEST_F(Textausgabefenster, FelderVollstaendigUndTabFolgtDenGruppen) {
  schreiben({"Zeile"});
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  w.show();
  EXPECT_EQ(test::layoutfehler(&w), QStringList());
  // Font, then printing, then size, as the groups stand from left to right; the buttons last.
  EXPECT_EQ(test::tabreihenfolge(&w),
            QStringList({"t", "kom", "kon0", "kon1", "komdrucker", "druckformat0", "druckformat1", "tz", "drucken",
                         "dateidrucken", "plus5_0", "plus1_0", "plus1_1", "plus5_1", "hilfe", "abbv"}));
}

TEST_F(Textausgabefenster, GroesseZwischen4Und30UndRandBeimVerlassen) {
  schreiben({"x"});
  einstellungszahl[22] = 40;  // kept in the settings, shown and used as 30
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  EXPECT_EQ(w.groesse->text(), QStringLiteral("30"));
  EXPECT_EQ(einstellungszahl[22], 40);
  EXPECT_EQ(w.t->font().pointSize(), 30);
  w.plus_Click(5);
  EXPECT_EQ(w.groesse->text(), QStringLiteral("30"));
  w.plus_Click(-5);
  w.plus_Click(-1);
  EXPECT_EQ(w.groesse->text(), QStringLiteral("24"));
  for (int i = 0; i < 6; ++i) w.plus_Click(-5);
  EXPECT_EQ(w.groesse->text(), QStringLiteral("4"));
  EXPECT_EQ(w.t->font().pointSize(), 4);

  test::tippen(w.tz, QStringLiteral("45"));
  EXPECT_EQ(w.tz->text(), QStringLiteral("30"));
  // A minus is no key of the count box; pasted, it is bounded on leaving.
  test::betreten(w.tz);
  QTest::keyClick(w.tz, Qt::Key_A, Qt::ControlModifier);
  QApplication::clipboard()->setText(QStringLiteral("-3"));
  QTest::keyClick(w.tz, Qt::Key_V, Qt::ControlModifier);
  test::verlassen(w.tz);
  EXPECT_EQ(w.tz->text(), QStringLiteral("0"));
}

TEST_F(Textausgabefenster, SchliessenSpeichertOptionenSchliessfeldNurFormat) {
  schreiben({"x"});
  Skriptdialoge s;
  {
    EA_Textausgabe w;
    ASSERT_TRUE(w.laden());
    w.kon[1]->setChecked(true);
    w.plus_Click(1);
    test::tippen(w.tz, QStringLiteral("5"));
    w.druckformat_Click(1);
    EXPECT_EQ(einstellungszahl[18], 1);  // the orientation is stored at once
    w.abbv_Click();
  }
  EXPECT_EQ(einstellungszahl[20], 1);
  EXPECT_EQ(einstellungszahl[19], 0);
  EXPECT_EQ(einstellungszahl[22], 11);
  EXPECT_EQ(einstellungszahl[23], 5);
  EXPECT_EQ(einstellungszahl[18], 1);

  {
    EA_Textausgabe w;
    ASSERT_TRUE(w.laden());
    w.plus_Click(5);
    w.druckformat_Click(0);
    w.close();  // the close box stores nothing but the orientation
  }
  EXPECT_EQ(einstellungszahl[22], 11);
  EXPECT_EQ(einstellungszahl[18], 0);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Textausgabefenster, GrosseDateiWarntUndDateidruckDrucktAlles) {
  QStringList zeilen;
  for (int i = 1; i <= 700; ++i) zeilen << QStringLiteral("Zeile %1 ").arg(i, 4) + QString(60, QLatin1Char('-'));
  schreiben(zeilen);
  Skriptdialoge s;
  s.meldung(kWarnung);
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_LT(w.t->toPlainText().count(QLatin1Char('\n')), 700);

  test::PdfDrucker drucker(pdf());
  w.dateidrucken_Click();
  EXPECT_EQ(drucker.aufrufe, 1);
  const QStringList seiten = test::pdfseiten(pdf());
  ASSERT_GT(seiten.size(), 1);
  EXPECT_TRUE(QString::fromStdString(test::seitenzeilen(seiten.last())).endsWith(zeilen.last().simplified()));
}

TEST_F(Textausgabefenster, DateidruckUndTextdruckUnterscheidenSichImUmbruch) {
  schreiben({"Seite eins", " # ", "noch eins", "#", "Seite zwei Ä"});
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  test::tippen(w.tz, QStringLiteral("4"));
  {
    test::PdfDrucker drucker(pdf());
    w.dateidrucken_Click();
  }
  QStringList seiten = test::pdfseiten(pdf());
  ASSERT_EQ(seiten.size(), 3);
  EXPECT_EQ(test::seitenzeilen(seiten[0]), "Seite eins");
  EXPECT_EQ(test::seitenzeilen(seiten[1]), "noch eins");
  EXPECT_EQ(test::seitenzeilen(seiten[2]), "Seite zwei Ä");

  // The edited text, not the file: " # " is printed, only the bare "#" breaks the page.
  w.t->setPlainText(w.t->toPlainText().replace(QStringLiteral("noch eins"), QStringLiteral("geändert")));
  QFile::remove(pdf());
  {
    test::PdfDrucker drucker(pdf());
    w.drucken_Click();
  }
  seiten = test::pdfseiten(pdf());
  ASSERT_EQ(seiten.size(), 2);
  EXPECT_EQ(test::seitenzeilen(seiten[0]), "Seite eins\n#\ngeändert");
  EXPECT_EQ(test::seitenzeilen(seiten[1]), "Seite zwei Ä");

  // Nothing is left in the current folder.
  EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("DRUCKAUF.TXT"))));
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Textausgabefenster, AbgebrochenerDruckDrucktNichts) {
  schreiben({"x"});
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  int gefragt = 0;
  druckerwahlSetzen([&](QPrinter&, QWidget*) {
    ++gefragt;
    return false;
  });
  w.dateidrucken_Click();
  druckerwahlSetzen({});
  EXPECT_EQ(gefragt, 1);
  EXPECT_EQ(s.bericht(), "");
}

// A long printout shows a sign of life: the closed print dialog is gone from the screen (the window
// under it painted again) before the first page, then the hourglass and a meter of the pages done.
TEST_F(Textausgabefenster, DruckZeigtSanduhrUndSeitenNachdemDerDialogVomBildschirmIst) {
  schreiben({"Seite eins", "#", "Seite zwei", "#", "Seite drei"});
  Skriptdialoge s;
  EA_Textausgabe w;
  ASSERT_TRUE(w.laden());
  w.show();
  QApplication::processEvents();
  int gemalt = 0;
  Ereigniszaehler maler(&w, QEvent::Paint, &gemalt);
  druckerwahlSetzen([&](QPrinter& d, QWidget* eltern) {
    QDialog dialog(eltern);  // stands for the print dialog over the window
    dialog.show();
    d.setOutputFormat(QPrinter::PdfFormat);
    d.setOutputFileName(pdf());
    dialog.hide();
    w.update();  // the area the dialog covered needs painting
    gemalt = 0;
    return true;
  });
  auto* meter = w.findChild<QProgressBar*>(QStringLiteral("meter"));
  ASSERT_NE(meter, nullptr);
  struct Stand {
    int seite, seiten, gemalt;
    bool sanduhr, sichtbar;
  };
  QVector<Stand> staende;
  QObject::connect(meter, &QProgressBar::valueChanged, [&](int wert) {
    staende.append({wert, meter->maximum(), gemalt,
                    QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor,
                    meter->isVisible()});
  });
  w.dateidrucken_Click();
  druckerwahlSetzen({});
  ASSERT_GE(staende.size(), 2);
  EXPECT_GT(staende.first().gemalt, 0);
  for (const Stand& st : staende) {
    EXPECT_EQ(st.seiten, 3);
    EXPECT_TRUE(st.sanduhr);
    EXPECT_TRUE(st.sichtbar);
  }
  EXPECT_EQ(staende.last().seite, 3);
  for (int i = 1; i < staende.size(); ++i) EXPECT_GT(staende[i].seite, staende[i - 1].seite);
  EXPECT_FALSE(meter->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(test::pdfseiten(pdf()).size(), 3);
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
}  // namespace ebrix
