// The sow cards: the content of a card (both forms, also on generated herds), its exact printed
// lines through the recording sink (sizes and bold characters), page breaks inside a card, the
// aligned bars, the failures of the print job, and the window driven headless: marking buttons,
// the questions, the clearing of the change marks only after a job that went through, and a real
// printout into a PDF file.
#include <gtest/gtest.h>

#include <array>

#include <QPrinter>

#include <QProcess>

#include <QApplication>

#include <QProgressBar>

#include <QDialog>

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "common/layoutpruefung.h"
#include "common/pdfraender.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/textausgabe.h"
#include "testhilfe/herdengenerator.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/eb_sauenkarte.h"
#include "reports/sauenkarte.h"
#include "reports/sauenkartendruck.h"

// Prints a QString in quotes as readable text in googletest failure messages. It is declared
// outside namespace ebrix so that googletest's lookup for a QString argument finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {

// Readable failures for the card values.
inline std::string tage(const std::optional<int>& t) { return t ? std::to_string(*t) : "-"; }
// Prints a card head as its id followed by its eight text fields in a fixed order, separated by
// commas, so a failing comparison shows which field differs.
inline void PrintTo(const Kartenkopf& k, std::ostream* os) {
  *os << "{" << k.id;
  for (const QString& t : {k.nummer, k.stallnr, k.gruppe, k.geburtsdatum, k.ohrmarke, k.taetowierung, k.rasse,
                           k.letzteBelegung})
    *os << ", " << t.toStdString();
  *os << "}";
}
// Prints the three expected dates in the order farrowing, weaning, service, followed by the two
// flags that decide whether the farrowing block and the weaning block are printed.
inline void PrintTo(const Kartentermine& t, std::ostream* os) {
  *os << "{" << t.ferkelung.toStdString() << ", " << t.absetzung.toStdString() << ", " << t.belegung.toStdString()
      << ", ferkelblock " << t.ferkelblock << ", absetzblock " << t.absetzblock << "}";
}
// Prints the totals in three groups split by bars: born alive and dead; all losses with the
// starved, overlain, splay-leg and other counts; weaned, lost and added.
inline void PrintTo(const Kartensummen& s, std::ostream* os) {
  *os << "{" << s.lebendig << " " << s.tot << " | " << s.verluste << " " << s.verhungert << " " << s.totgelegen << " "
      << s.graetscher << " " << s.sonstige << " | " << s.abgesetzt << " " << s.verloren << " " << s.zugesetzt << "}";
}
// Prints a history row with short markers: N before the next service, F before the farrowing, V
// before the losses, W before the weaning. The four day counts go through tage, which prints "-"
// for an empty optional.
inline void PrintTo(const Kartenzeile& z, std::ostream* os) {
  *os << "{" << z.nummer << " " << z.belegung.toStdString() << " " << z.eber.toStdString() << " N "
      << z.naechste.toStdString() << " F " << z.ferkelung.toStdString() << " " << z.lebendig.toStdString() << "/"
      << z.tot.toStdString() << " V " << z.verluste << " W " << z.absetzung.toStdString() << " "
      << z.abgesetzt.toStdString() << " Tage " << tage(z.tragetage) << " " << tage(z.saeugetage) << " "
      << tage(z.absetzbelegungstage) << " " << tage(z.umrauschtage) << "}";
}
// Prints the head, every row, the totals and the expected dates. The dates are printed only when
// the optional holds a value, so a card without them still prints.
inline void PrintTo(const Kartendaten& k, std::ostream* os) {
  *os << "Karte " << k.kopf.id << " " << k.kopf.nummer.toStdString() << ": ";
  for (const Kartenzeile& z : k.zeilen) PrintTo(z, os);
  *os << " Summen ";
  PrintTo(k.summen, os);
  if (k.termine) PrintTo(*k.termine, os);
}

namespace {

// The rule printed under the history headings and above the totals.
const QString kStriche93(93, u'-');
// The rule printed under the headings of the expected-date blocks.
const QString kStriche56(56, u'-');

// The cards printed on A4 into the PDF file pdf, as the window prints them to a printer.
bool kartenalspdf(const QString& pdf, const QVector<Kartendaten>& karten) {
  // Renders to a PDF file in A4 at high resolution instead of to a physical printer, so the tests
  // can read the result back with pdftotext or measure its margins.
  QPrinter drucker(QPrinter::HighResolution);
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(pdf);
  drucker.setPageSize(QPageSize(QPageSize::A4));
  // Wraps the printer as the output sink that sauenkartendrucken writes to. The function returns
  // whatever success flag the print job reports.
  Druckerziel ziel(drucker);
  return sauenkartendrucken(ziel, karten);
}

// Fixture helpers that insert the event rows of a sow, linked to her through Kennung, the ID that
// tier returns.
class Sauenkarte : public test::Testdatenbank {
 protected:
  void belegung(qint64 sau, const QVariant& datum, const QString& eber) {
    db().einfuegen("Belegung", {{"Datum", datum}, {"Ebernr", eber}, {"Kennung", sau}});
  }
  // Ferkel_Gesamt is stored as the sum of born alive and born dead, so every inserted litter stays
  // consistent with itself.
  void ferkelung(qint64 sau, const QString& datum, int lnr, int lebendig, int tot) {
    db().einfuegen("Ferkelung", {{"Datum", datum},
                                 {"LNr", lnr},
                                 {"Ferkel_Lebendig", lebendig},
                                 {"Ferkel_Tot", tot},
                                 {"Ferkel_Gesamt", lebendig + tot},
                                 {"Kennung", sau}});
  }
  void verlust(qint64 sau, const QString& datum, int anzahl, const QVariant& grund) {
    db().einfuegen("Verluste", {{"Datum", datum}, {"Anzahl_Ferkel", anzahl}, {"Grund", grund}, {"Kennung", sau}});
  }
  void absetzung(qint64 sau, const QString& datum, int anzahl) {
    db().einfuegen("Absetzung", {{"Datum", datum}, {"Anzahl_Ferkel", anzahl}, {"Kennung", sau}});
  }

  // A sow with a service without date, a full cycle with losses of every reason, a return, and a
  // same-day double service whose litter has a loss but no weaning yet.
  qint64 musterSau(const QString& nummer = "S1") {
    // Aenderung "X" marks the sow as changed. L_Belegung holds the date of the same-day double
    // service, 17.06.2024, which the expected dates are counted from.
    const qint64 s = tier(nummer, "Sau",
                          {{"Stallnr", "A3"},
                           {"Gruppe", "G1"},
                           {"Geburtsdatum", "01.02.2020"},
                           {"Ohrmarke", "DE123"},
                           {"Tätowierung", "T9"},
                           {"Rasse", "DL"},
                           {"L_Belegung", "17.06.2024"},
                           {"Aenderung", "X"}});
    // A null QVariant stores a service without a date. The content test shows that this row still
    // uses up number 1.
    belegung(s, QVariant(), "E0");
    belegung(s, "01.01.2024", "E1");
    ferkelung(s, "25.04.2024", 3, 12, 1);
    verlust(s, "27.04.2024", 1, "Verhungert");
    verlust(s, "28.04.2024", 2, "Totgelegen");
    verlust(s, "29.04.2024", 1, "Grätscher");
    verlust(s, "30.04.2024", 1, "Krank");
    verlust(s, "01.05.2024", 1, QVariant());  // no reason: counts in the losses only
    absetzung(s, "20.05.2024", 10);
    belegung(s, "26.05.2024", "E2");
    belegung(s, "17.06.2024", "E3");
    // This boar number is longer than its column. The expected printout shows it cut to
    // "EBER-NUMME".
    belegung(s, "17.06.2024", "EBER-NUMMER-12");
    ferkelung(s, "10.10.2024", 4, 11, 0);
    verlust(s, "12.10.2024", 1, "Verhungert");
    return s;
  }

  // Joins the bold masks of every recorded line, page by page, into one flat list. A '*' marks a
  // bold character, so the list indexes like a.texte().
  static QStringList fettmasken(const Druckaufzeichnung& a) {
    QStringList m;
    for (const auto& seite : a.seiten)
      for (const Druckzeile& z : seite) m << z.fett;
    return m;
  }
  // Collects the font size of every recorded line, page by page, in the same flat order as
  // a.texte().
  static QList<int> groessen(const Druckaufzeichnung& a) {
    QList<int> g;
    for (const auto& seite : a.seiten)
      for (const Druckzeile& z : seite) g << z.groesse;
    return g;
  }
};

// Worked numbers for the first row: 6 losses = 1+2+1+1+1. The four reason columns add up to 5,
// because the loss without a reason counts only in the total. Lost = 12 born alive − 10 weaned =
// 2.
TEST_F(Sauenkarte, ContentOfSeveralServicesLossesMissingWeaningAndSameDayDoubleService) {
  const qint64 s = musterSau();
  const QVector<Kartenkopf> koepfe = sauenkartenkoepfe(db());
  ASSERT_EQ(koepfe.size(), 1);
  EXPECT_EQ(koepfe[0].id, s);
  // The empty options {} use the defaults. The expected dates below fit 116, 30 and 7 days: 17.06.
  // + 116 = 11.10., the actual farrowing 10.10. + 30 = 09.11., and 09.11. + 7 = 16.11.
  const Kartendaten k = sauenkarten(db(), koepfe, {})[0];
  ASSERT_EQ(k.zeilen.size(), 4);
  // the row without a date used up number 1
  EXPECT_EQ(k.zeilen[0].nummer, 2);
  EXPECT_EQ(k.zeilen[0].naechste, "26.05.2024");
  EXPECT_EQ(k.zeilen[0].verluste, 6);
  EXPECT_EQ(k.zeilen[0].verhungert + k.zeilen[0].totgelegen + k.zeilen[0].graetscher + k.zeilen[0].sonstige, 5);
  EXPECT_EQ(k.zeilen[0].verloren, 2);
  // 26.05. to 17.06.2024 is 22 days, the interval until the next service, because this row has no
  // farrowing.
  EXPECT_EQ(k.zeilen[1].umrauschtage, 22);
  // the first of the two services of 17.06. carries nothing; the litter is the second one's
  EXPECT_EQ(k.zeilen[2].nummer, 4);
  EXPECT_FALSE(k.zeilen[2].mitFerkelung);
  EXPECT_EQ(k.zeilen[2].verluste, 0);
  EXPECT_FALSE(k.zeilen[2].umrauschtage.has_value());
  EXPECT_TRUE(k.zeilen[3].mitFerkelung);
  // Totals: 23 = 12 + 11 born alive and 1 born dead. Losses 7 = 6 + 1, split as starved 2,
  // overlain 2, splay-leg 1, other 1. Then 10 weaned, 2 lost, 0 added.
  EXPECT_EQ(k.summen, (Kartensummen{23, 1, 7, 2, 2, 1, 1, 10, 2, 0}));
  ASSERT_TRUE(k.termine);
  EXPECT_EQ(*k.termine, (Kartentermine{"11.10.2024", "09.11.2024", "16.11.2024", false, true}));
  // The per-sow form must build exactly the same card as the grouped form.
  EXPECT_EQ(sauenkarteEinzeln(db(), koepfe[0], {}), k);
}

// A loss reason typed in other letter case counts under its column as the file's query
// "Grund = 'Verhungert'" counts it; umlauts do not fold there, so "GRÄTSCHER" is another reason.
TEST_F(Sauenkarte, LossReasonsCountAsTheFileComparesThem) {
  const qint64 a = tier("A", "Sau");
  belegung(a, "01.01.2024", "E1");
  ferkelung(a, "25.04.2024", 1, 12, 0);
  verlust(a, "27.04.2024", 2, "verhungert");
  verlust(a, "27.04.2024", 1, "Verhungert");
  verlust(a, "28.04.2024", 4, "TOTGELEGEN");
  const qint64 b = tier("B", "Sau");
  belegung(b, "01.01.2024", "E1");
  ferkelung(b, "25.04.2024", 1, 12, 0);
  verlust(b, "27.04.2024", 1, "grätscher");
  verlust(b, "28.04.2024", 2, "GRÄTSCHER");
  // A sum of 1 shows how the file compares texts. ASCII letters match without regard to case, so
  // "grätscher" matches 'Grätscher'. The umlaut does not fold, so "GRÄTSCHER" does not match.
  ASSERT_EQ(db().wert("select sum(Anzahl_Ferkel) from Verluste where Grund = 'Grätscher'").toInt(), 1);

  const QVector<Kartenkopf> koepfe = sauenkartenkoepfe(db());
  ASSERT_EQ(koepfe.size(), 2);
  const QVector<Kartendaten> k = sauenkarten(db(), koepfe, {});
  ASSERT_EQ(k[0].zeilen.size(), 1);
  const Kartenzeile& z = k[0].zeilen[0];
  // For A, 7 = 2 + 1 + 4. "verhungert" and "Verhungert" both land in starved (3), and "TOTGELEGEN"
  // lands in overlain (4).
  EXPECT_EQ((std::array{z.verluste, z.verhungert, z.totgelegen, z.graetscher, z.sonstige}),
            (std::array{7, 3, 4, 0, 0}));
  const Kartenzeile& y = k[1].zeilen[0];
  // For B, only "grätscher" is counted as splay-leg (1). The 2 from "GRÄTSCHER" fall under other
  // losses.
  EXPECT_EQ((std::array{y.verluste, y.verhungert, y.totgelegen, y.graetscher, y.sonstige}),
            (std::array{3, 0, 0, 1, 2}));
  // With no weaning booked, weaned, lost and added all stay 0, even though 7 piglets were lost.
  EXPECT_EQ(k[0].summen, (Kartensummen{12, 0, 7, 3, 4, 0, 0, 0, 0, 0}));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(sauenkarteEinzeln(db(), koepfe[i], {}), k[i]);
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure.
TEST_F(Sauenkarte, EmptyDepartureTextIsInStock) {
  const qint64 s = tier("4711", "Sau");
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {s});
  // The query of the listed sows returns this sow, so a '' departure date counts as still in
  // stock.
  Abfrage a = db().abfrage(sauenkartenabfrage());
  ASSERT_TRUE(a.naechste());
  EXPECT_EQ(a.text("Nummer"), "4711");
}

TEST_F(Sauenkarte, EventsOnTheBoundsBelongToTheEarlierService) {
  const qint64 s = tier("B", "Sau", {{"L_Belegung", "01.05.2024"}});
  belegung(s, "01.01.2024", "E1");
  // A loss on the day of the service itself does not count for this service's row.
  verlust(s, "01.01.2024", 5, "Krank");  // on the service date: not this service's
  belegung(s, "01.05.2024", "E2");
  ferkelung(s, "01.05.2024", 1, 8, 0);   // on the next service's date: still the earlier one's
  // An empty reason counts under other losses, the same as a missing one.
  verlust(s, "01.05.2024", 2, "");       // an empty reason counts as other losses
  absetzung(s, "01.05.2024", 9);         // not after the farrowing: no weaning
  absetzung(s, "20.05.2024", 9);         // after the next service: outside the bound
  const Kartenkopf kopf = sauenkartenkoepfe(db())[0];
  const Kartendaten k = sauenkarten(db(), {kopf}, {})[0];
  ASSERT_EQ(k.zeilen.size(), 2);
  EXPECT_EQ(k.zeilen[0].ferkelung, "01.05.2024");
  // 01.01. to 01.05.2024 in a leap year is 31 + 29 + 31 + 30 = 121 days of gestation.
  EXPECT_EQ(k.zeilen[0].tragetage, 121);
  EXPECT_EQ(k.zeilen[0].verluste, 2);
  EXPECT_EQ(k.zeilen[0].sonstige, 2);
  EXPECT_FALSE(k.zeilen[0].mitAbsetzung);
  // No return interval is given here, even though a next service follows.
  EXPECT_FALSE(k.zeilen[0].umrauschtage.has_value());
  EXPECT_FALSE(k.zeilen[1].mitFerkelung);
  EXPECT_EQ(k.zeilen[1].verluste, 0);
  EXPECT_EQ(sauenkarteEinzeln(db(), kopf, {}), k);
  // more weaned than born alive: added before weaning, nothing lost
  const qint64 c = tier("C", "Sau");
  belegung(c, "01.01.2024", "E1");
  ferkelung(c, "26.04.2024", 1, 8, 0);
  absetzung(c, "20.05.2024", 9);
  // The second head is C's, so the card is built for C alone.
  const Kartenkopf kopf2 = sauenkartenkoepfe(db())[1];
  const Kartendaten k2 = sauenkarten(db(), {kopf2}, {})[0];
  EXPECT_EQ(k2.zeilen[0].abgesetztZahl, 9);
  // 8 born alive and 9 weaned: the extra piglet counts as added (1), and lost is clamped at 0
  // instead of going to −1.
  EXPECT_EQ(k2.zeilen[0].zugesetzt, 1);
  EXPECT_EQ(k2.zeilen[0].verloren, 0);
  EXPECT_EQ(k2.summen.zugesetzt, 1);
  EXPECT_EQ(sauenkarteEinzeln(db(), kopf2, {}), k2);
}

// The Qt printer prints the same text as the recording sink: every line of two cards, a page each.
TEST_F(Sauenkarte, PdfHoldsTheLinesOfTheRecording) {
  musterSau("1");
  musterSau("2");
  const QVector<Kartendaten> karten = sauenkarten(db(), sauenkartenkoepfe(db()), {});
  ASSERT_EQ(karten.size(), 2);
  Druckaufzeichnung a;
  ASSERT_TRUE(sauenkartendrucken(a, karten));
  // Two copies of the sample sow give two cards, and a recording of them serves as the reference
  // text.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("karten.pdf");
  ASSERT_TRUE(kartenalspdf(pdf, karten));
  QProcess p;
  // pdftotext with -layout renders each PDF page as text and ends each page with a form feed,
  // which splits the output into pages. The test needs the tool on PATH and waits up to 20 s for
  // it.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
  ASSERT_EQ(seiten.size(), 2);
  for (int s = 0; s < 2; ++s) {
    QStringList gedruckt, erwartet;
    // Both sides are compared after simplified() with blank lines dropped, because the extracted
    // spacing differs from the recorded padding.
    for (const QString& z : seiten[s].split('\n'))
      if (!z.simplified().isEmpty()) gedruckt << z.simplified();
    for (const Druckzeile& z : a.seiten[s])
      if (!z.text.simplified().isEmpty()) erwartet << z.text.simplified();
    EXPECT_EQ(gedruckt.join('\n').toStdString(), erwartet.join('\n').toStdString()) << s;
  }
}

// Printed cards keep at least 10 mm of blank paper on every side, measured on the PDF: a card
// long enough to go on over a second page, and one whose title is wider than the paper.
TEST_F(Sauenkarte, CardsKeepTenMillimetresOnEverySide) {
  const qint64 lang = musterSau("1");
  // Thirty extra cycles 150 days apart, starting in 2010: each farrowing 115 days after its
  // service and each weaning 140 days after it. This makes the card run over more than one page.
  for (int j = 0; j < 30; ++j) {
    const QDate d = QDate(2010, 1, 10).addDays(150 * j);
    belegung(lang, d.toString("dd.MM.yyyy"), QString("E%1").arg(j));
    ferkelung(lang, d.addDays(115).toString("dd.MM.yyyy"), j + 5, 12, 1);
    absetzung(lang, d.addDays(140).toString("dd.MM.yyyy"), 11);
  }
  // a title of 15 + 3 + 10 characters in its 50-point font, far wider than the page
  const qint64 breit = musterSau("DE0123456789012");
  // Together with the 15-character number and " / ", this gives the 28-character title printed in
  // the 50-point font.
  db().ausfuehren("update Sauen set Stallnr = 'STALL-1234' where ID = ?", {breit});
  const QVector<Kartendaten> karten = sauenkarten(db(), sauenkartenkoepfe(db()), {});
  ASSERT_EQ(karten.size(), 2);
  QTemporaryDir dir;
  const QString pdf = dir.filePath("karten.pdf");
  ASSERT_TRUE(kartenalspdf(pdf, karten));
  const QVector<test::Seitenraender> seiten = test::pdfraender(pdf);
  // At least three pages: two or more for the long card and one for the wide card. The margins are
  // measured in millimetres, and pages without words would prove nothing.
  ASSERT_GE(seiten.size(), 3);
  for (int s = 0; s < seiten.size(); ++s) {
    ASSERT_GT(seiten[s].woerter, 0) << "Seite " << s + 1;
    EXPECT_GE(seiten[s].links, 10.0) << "Seite " << s + 1;
    EXPECT_GE(seiten[s].oben, 10.0) << "Seite " << s + 1;
    EXPECT_GE(seiten[s].rechts, 10.0) << "Seite " << s + 1;
    EXPECT_GE(seiten[s].unten, 10.0) << "Seite " << s + 1;
  }
  // A bottom margin under 50 mm shows that the long card really fills its first page before it
  // breaks.
  EXPECT_LT(seiten[0].unten, 50.0);  // the long card fills its first page
}

TEST_F(Sauenkarte, PrintsTheExactLinesOfTheCard) {
  musterSau();
  const QVector<Kartendaten> karten = sauenkarten(db(), sauenkartenkoepfe(db()), {});
  Druckaufzeichnung a;
  QString fehler;
  ASSERT_TRUE(sauenkartendrucken(a, karten, &fehler)) << fehler.toStdString();
  EXPECT_TRUE(a.begonnen);
  EXPECT_TRUE(a.beendet);
  ASSERT_EQ(a.seiten.size(), 1);
  // The four history rows are the dated services numbered 2 to 5. The service on 17.06. with E3
  // carries nothing. The totals line leaves its first column blank.
  const QStringList erwartet = {
      "",
      "Sauenkarte zum Abferkeln",
      "",
      "S1 / A3",
      "",
      "Gruppe:      G1",
      "Geb.Datum:   01.02.2020",
      "Ohrmarke:    DE123",
      "Tätowierung: T9",
      "Rasse:       DL",
      "",
      "BELEGUNGEN             | FERKELUNGEN       | VERLUSTE   | ABSETZUNGEN       | ABSTÄNDE TAGE",
      "Nr Datum      Ebernr   | Nr Datum    Le To | SuVhTgGrSo | Datum    ab Vl zu | Trt ST ABT URT",
      kStriche93,
      " 2 01.01.24 E1         |  3 25.04.24 12  1 |  6 1 2 1 1 | 20.05.24 10  2    | 115 25   6",
      " 3 26.05.24 E2         |                   |  0         |                   |             22",
      " 4 17.06.24 E3         |                   |  0         |                   |           ",
      " 5 17.06.24 EBER-NUMME |  4 10.10.24 11    |  1 1       |                   | 115       ",
      kStriche93,
      "                       |             23  1 |  7 2 2 1 1 |          10  2  0 |",
      "",
      "",
      "",
      "Absetzen",
      "Sa  09.11.2024",
      "Absetzdatum | Abgang |  Verluste  | Bemerkung",
      kStriche56,
      "            |        |            |",
      "",
      "",
      "",
      "",
      "Nächste Belegung nach der Absetzung",
      "Sa  16.11.2024",
      "Belegungsdatum | Ebernummer | Bemerkung",
      kStriche56,
      "               |            |",
      ""};
  // texte() lists the text of every recorded line across all pages.
  EXPECT_EQ(a.texte(), erwartet);
  // sizes: the number in 50, the expected dates in 40, the rest in 10
  const QList<int> g = groessen(a);
  ASSERT_EQ(g.size(), erwartet.size());
  for (int i = 0; i < g.size(); ++i) {
    // Index 3 is "S1 / A3", printed in 50 points. The lines starting with "Sa  " are the expected
    // dates, printed in 40.
    const int soll = i == 3 ? 50 : (erwartet[i].startsWith("Sa  ") ? 40 : 10);
    EXPECT_EQ(g[i], soll) << i;
  }
  // bold: title, number, headings, totals, block titles and dates; in a history line only the
  // born-alive, losses and weaned columns
  const QStringList m = fettmasken(a);
  // 24 is the length of "Sauenkarte zum Abferkeln", so the whole title is bold.
  EXPECT_EQ(m[1], QString(24, u'*'));
  EXPECT_EQ(m[5].trimmed(), "");
  EXPECT_EQ(m[11], QString(erwartet[11].size(), u'*'));
  EXPECT_EQ(m[13].trimmed(), "");
  // Counted from 0, the stars cover "12 " at 37–39, " 6" at 45–46 and "10 " at 67–69. These are
  // the born-alive, losses and weaned cells of " 2 01.01.24 E1 …".
  EXPECT_EQ(m[14], QString(37, u' ') + "***" + QString(5, u' ') + "**" + QString(20, u' ') + "***" +
                       QString(18, u' '));
  EXPECT_EQ(m[19], QString(erwartet[19].size(), u'*'));
  // 14 is the length of "Sa  09.11.2024": the weekday, two spaces and the date.
  EXPECT_EQ(m[24], QString(14, u'*'));
  EXPECT_EQ(m[25].trimmed(), "");
}

TEST_F(Sauenkarte, BarsOfHeadingsHistoryAndTotalsStandInTheSameColumns) {
  musterSau();
  Druckaufzeichnung a;
  ASSERT_TRUE(sauenkartendrucken(a, sauenkarten(db(), sauenkartenkoepfe(db()), {})));
  // Lists the 1-based positions of every '|' in a line.
  auto balken = [](const QString& z) {
    QList<int> b;
    for (int i = 0; i < z.size(); ++i)
      if (z[i] == u'|') b << i + 1;
    return b;
  };
  const QStringList t = a.texte();
  const QList<int> soll = {24, 44, 57, 77};
  EXPECT_EQ(balken(t[11]), soll);
  EXPECT_EQ(balken(t[12]), soll);
  for (int i = 14; i <= 17; ++i) EXPECT_EQ(balken(t[i]), soll) << i;
  EXPECT_EQ(balken(t[19]), soll);
}

TEST_F(Sauenkarte, SowWithoutServicesGetsZeroTotalsAndNoBlocks) {
  tier("7", "Sau", {{"Stallnr", "B1"}});
  Druckaufzeichnung a;
  ASSERT_TRUE(sauenkartendrucken(a, sauenkarten(db(), sauenkartenkoepfe(db()), {})));
  const QStringList t = a.texte();
  // Without rows, the two rules come straight after each other, followed by zero totals. No
  // expected-date block follows, only two blank lines.
  ASSERT_EQ(t.size(), 18);
  EXPECT_EQ(t[3], "7 / B1");
  EXPECT_EQ(t[5], "Gruppe:      ");
  EXPECT_EQ(t[13], kStriche93);
  EXPECT_EQ(t[14], kStriche93);
  EXPECT_EQ(t[15], "                       |              0  0 |  0 0 0 0 0 |           0  0  0 |");
  EXPECT_EQ(t.mid(16), QStringList({"", ""}));
}

TEST_F(Sauenkarte, ExpectedDatesFollowTheLastServiceAndTheSettings) {
  // farrowed and weaned: only the next-service block, from the weaning
  const qint64 a = tier("A", "Sau", {{"L_Belegung", "01.01.2024"}});
  belegung(a, "01.01.2024", "E");
  ferkelung(a, "26.04.2024", 1, 10, 0);
  absetzung(a, "26.05.2024", 10);
  // weaned on or before L_Belegung: the next service counts from L_Belegung
  const qint64 b = tier("B", "Sau", {{"L_Belegung", "01.06.2024"}});
  belegung(b, "01.01.2024", "E");
  ferkelung(b, "26.04.2024", 1, 10, 0);
  absetzung(b, "20.05.2024", 10);
  // no service rows but a L_Belegung: all three blocks
  tier("C", "Sau", {{"L_Belegung", "01.03.2024"}});
  // Options of 115 days of gestation, 28 of suckling and 5 from weaning to service.
  const Kartenoptionen o{115, 28, 5};
  const QVector<Kartendaten> k = sauenkarten(db(), sauenkartenkoepfe(db()), o);
  ASSERT_EQ(k.size(), 3);
  // For A: 01.01. + 115 = 25.04.; the actual farrowing 26.04. + 28 = 24.05.; the actual weaning
  // 26.05. + 5 = 31.05.
  EXPECT_EQ(*k[0].termine, (Kartentermine{"25.04.2024", "24.05.2024", "31.05.2024", false, false}));
  EXPECT_EQ(k[1].termine->belegung, "27.10.2024");  // 01.06. + 115 + 28 + 5
  // For C, counted from L_Belegung: 01.03. + 115 = 24.06., + 28 = 22.07., + 5 = 27.07. Both blocks
  // are printed.
  EXPECT_EQ(*k[2].termine, (Kartentermine{"24.06.2024", "22.07.2024", "27.07.2024", true, true}));
  Druckaufzeichnung d;
  ASSERT_TRUE(sauenkartendrucken(d, k));
  const QStringList t = d.texte();
  EXPECT_EQ(t.count("Abferkeln"), 1);
  EXPECT_EQ(t.count("Absetzen"), 1);
  EXPECT_EQ(t.count("Nächste Belegung nach der Absetzung"), 3);
  // The recording stores each page break as a "#" line.
  EXPECT_EQ(t.count("#"), 2);                       // three cards: two page breaks
  // 24.06.2024 is a Monday. 16.06.2024 is a Sunday and gives "So " padded to three characters. An
  // empty date gives an empty text.
  EXPECT_TRUE(t.contains("Mo  24.06.2024"));       // weekday from Sunday on
  EXPECT_EQ(wochentag("16.06.2024"), "So ");
  EXPECT_EQ(wochentag(""), "");
  // Only A and B are checked against the per-sow form here.
  for (const qint64 id : {a, b}) EXPECT_EQ(sauenkarteEinzeln(db(), k[id == a ? 0 : 1].kopf, o), k[id == a ? 0 : 1]);
}

TEST_F(Sauenkarte, ALongCardBreaksInsideRepeatingTitleAndHeadings) {
  const qint64 s = tier("L", "Sau", {{"Stallnr", "X"}});
  QDate d(2020, 1, 1);
  // Thirty services 21 days apart with no litters give thirty history rows.
  for (int i = 0; i < 30; ++i, d = d.addDays(21)) belegung(s, d.toString("dd.MM.yyyy"), "E");
  // a page of 300 points: the card's head takes 180, so the 30 history lines need three pages
  Druckaufzeichnung a(300);
  ASSERT_TRUE(sauenkartendrucken(a, sauenkarten(db(), sauenkartenkoepfe(db()), {})));
  ASSERT_GE(a.seiten.size(), 2);
  int historienzeilen = 0;
  for (int p = 0; p < a.seiten.size(); ++p) {
    QStringList t;
    int punkte = 0;
    for (const Druckzeile& z : a.seiten[p]) {
      t << z.text;
      punkte += z.groesse;
    }
    EXPECT_LE(punkte, 300) << p;
    // Every page repeats the opening lines and the number. Continuation pages also repeat both
    // heading lines and the rule.
    EXPECT_EQ(t.mid(0, 4), QStringList({"", "Sauenkarte zum Abferkeln", "", "L / X"})) << p;
    if (p > 0) {
      EXPECT_EQ(t[4], kartenkopfzeile1()) << p;
      EXPECT_EQ(t[5], kartenkopfzeile2()) << p;
      EXPECT_EQ(t[6], kStriche93) << p;
    }
    // Matches a history row: a two-character number, a space, a dd.mm.yy date and a space.
    static const QRegularExpression historie("^[ 0-9]{2} \\d\\d\\.\\d\\d\\.\\d\\d ");
    for (const QString& z : t)
      if (historie.match(z).hasMatch()) ++historienzeilen;
  }
  // Exactly 30 matches prove that no row was dropped or repeated at a page break.
  EXPECT_EQ(historienzeilen, 30);  // none lost at a page end, none doubled
}

TEST_F(Sauenkarte, ABlockOfAnExpectedDateIsNeverSplit) {
  musterSau();
  // 330 points: the card fits up to the weaning block, whose 80 points of lines no longer do
  Druckaufzeichnung a(330);
  ASSERT_TRUE(sauenkartendrucken(a, sauenkarten(db(), sauenkartenkoepfe(db()), {})));
  ASSERT_EQ(a.seiten.size(), 2);
  EXPECT_EQ(a.seiten[0].last().text, "");
  QStringList zwei;
  for (const Druckzeile& z : a.seiten[1]) zwei << z.text;
  EXPECT_EQ(zwei.mid(0, 10), QStringList({"", "Sauenkarte zum Abferkeln", "", "S1 / A3", "Absetzen", "Sa  09.11.2024",
                                          "Absetzdatum | Abgang |  Verluste  | Bemerkung", kStriche56,
                                          "            |        |            |", ""}));
  EXPECT_TRUE(zwei.contains("Nächste Belegung nach der Absetzung"));
  // blank lines at the foot of a page are left out, never carried over
  Druckaufzeichnung b(265);
  ASSERT_TRUE(sauenkartendrucken(b, sauenkarten(db(), sauenkartenkoepfe(db()), {})));
  // 21 lines of 10 points and the 50-point number make 260 points. The next blank line would
  // exceed 265, so it is dropped, and page two starts directly with "Absetzen".
  EXPECT_EQ(b.seiten[0].size(), 22);  // up to the totals and the two blank lines after them (260 points)
  EXPECT_EQ(b.seiten[1][4].text, "Absetzen");
}

TEST_F(Sauenkarte, FailingJobsReportWhy) {
  musterSau();
  // The same sow twice gives two cards, so the job needs a new page, which the middle case
  // refuses.
  const QVector<Kartendaten> karten = sauenkarten(db(), sauenkartenkoepfe(db()), {}) +
                                      sauenkarten(db(), sauenkartenkoepfe(db()), {});
  struct Fall {
    const char* name;
    bool beginnen;
    int seite;
    bool beenden;
    QString fehler;
  };
  const Fall faelle[] = {
      {"kein Drucker", true, 0, false, "Der Drucker kann nicht angesprochen werden."},
      {"Seite verweigert", false, 1, false, "Der Drucker hat keine neue Seite angenommen."},
      {"Auftrag scheitert", false, 0, true, "Der Druckauftrag konnte nicht abgeschlossen werden."},
  };
  for (const Fall& f : faelle) {
    Druckaufzeichnung a;
    a.beginnenScheitert = f.beginnen;
    a.neueseiteScheitertAb = f.seite;
    a.beendenScheitert = f.beenden;
    QString fehler;
    // Each failure must make the job return false and fill fehler with its own message.
    EXPECT_FALSE(sauenkartendrucken(a, karten, &fehler)) << f.name;
    EXPECT_EQ(fehler, f.fehler) << f.name;
  }
}

TEST_F(Sauenkarte, GroupedFormAgreesWithPerSowFormOnGeneratedHerds) {
  // Two plain and two rough generated herds. Seed 3 is used in both forms.
  for (const auto& [seed, rau] : {std::pair{3u, false}, {11u, false}, {3u, true}, {17u, true}}) {
    db().ausfuehren("delete from Sauen");
    for (const char* t : {"Belegung", "Ferkelung", "Verluste", "Absetzung", "Trächtigkeit", "Verschiebung",
                          "Behandlung", "Ferkelverkauf"})
      db().ausfuehren(QString("delete from \"%1\"").arg(QString::fromUtf8(t)));
    herdeerzeugen(db(), 25, 3, seed, rau);
    QVector<Kartenkopf> koepfe = sauenkartenkoepfe(db());
    ASSERT_GT(koepfe.size(), 10);
    // a same-day double service in the generated history as well
    const qint64 id = koepfe[0].id;
    // Copies the earliest dated service of the first sow with boar 'ZWEI', creating a second
    // service on the same day.
    db().ausfuehren("insert into Belegung(Datum, Ebernr, Kennung) select Datum, 'ZWEI', Kennung from Belegung "
                    "where Kennung = ? and Datum is not null order by Datum limit 1",
                    {id});
    const Kartenoptionen o{116, 30, 6};
    const QVector<Kartendaten> schnell = sauenkarten(db(), koepfe, o);
    int zeilen = 0, wuerfe = 0;
    for (int i = 0; i < koepfe.size(); ++i) {
      EXPECT_EQ(schnell[i], sauenkarteEinzeln(db(), koepfe[i], o))
          << "seed " << seed << (rau ? " rough" : "") << " sow " << koepfe[i].id;
      zeilen += schnell[i].zeilen.size();
      for (const Kartenzeile& z : schnell[i].zeilen) wuerfe += z.mitFerkelung ? 1 : 0;
    }
    // Lower bounds that keep the comparison from passing on an almost empty herd.
    EXPECT_GT(zeilen, 50);
    EXPECT_GT(wuerfe, 20);
  }
}

// ---------------------------------------------------------------- the window

const QString kNichtsMarkiert =
    QStringLiteral("Bitte markieren Sie zuerst die Sauen, von denen eine Sauenkarte erstellt werden soll.");
// The full confirmation text for n marked sows. The scripted dialogs compare it in full, including
// the \r\n line breaks.
QString bestaetigung(int n) {
  return QStringLiteral(
             "ACHTUNG\r\n\r\nDie Sauenkarte beinhaltet eine Übersicht von den Sauen mit den Belegungen, Ferkeldungen "
             "und Absetzungen für jede Sau. In diesem Modul ist keine Druckvorschau möglich. D.h. wenn Sie jetzt mit "
             "[Ja] bestätigen, wird für jede der ") +
         QString::number(n) +
         QStringLiteral(" markierten Sauen eine Sauenkarte auf einer DIN-A-4-Seite ausgedruckt. Soll der Ausdruck "
                        "gemacht werden?");
}

// Adds three listed sows, a boar and a departed sow, and replaces the printer choice so the window
// prints into a recording.
class Sauenkartenfenster : public Sauenkarte {
 protected:
  void SetUp() override {
    Sauenkarte::SetUp();
    // sorted by number: "1" B, "2" A (selected), "3" C (changed), a boar and a departed sow left out
    b = tier("1", "Sau", {{"Stallnr", "S-B"}, {"Aenderung", "X"}});
    a = tier("2", "Sau", {{"Stallnr", "S-A"}, {"Selektiert", "X"}});
    c = tier("3", "Sau", {{"Stallnr", "S-C"}, {"Aenderung", "X"}, {"Selektiert", "X"}});
    tier("0", "Eber", {{"Aenderung", "X"}});
    tier("00", "Sau", {{"Abgangsdatum", "01.01.2024"}, {"Aenderung", "X"}});
    // The replacement records the chosen printer name and hands out a fresh recording. Its start
    // fails when scheitert is set, so a test can reach the failure path.
    EB_Sauenkarte::druckzielwahlSetzen([this](const QString& drucker) {
      gewaehlt << drucker;
      aufzeichnung = std::make_shared<Druckaufzeichnung>();
      aufzeichnung->beginnenScheitert = scheitert;
      return aufzeichnung;
    });
  }
  void TearDown() override {
    // An empty choice brings back the real printer, so later tests do not keep this lambda, which
    // captures the fixture.
    EB_Sauenkarte::druckzielwahlSetzen({});
    Sauenkarte::TearDown();
  }
  QString aenderung(qint64 id) {
    return db().wert("select Aenderung from Sauen where ID = ?", {id}).toString();
  }
  // Collects the marked rows of the list, counted from 1.
  static QList<int> markiert(const EB_Sauenkarte& f) {
    QList<int> m;
    for (int z = 1; z <= f.datali->zeilenanzahl(); ++z)
      if (f.datali->zeilemarkiert(z)) m << z;
    return m;
  }
  qint64 a = 0, b = 0, c = 0;
  QStringList gewaehlt;
  std::shared_ptr<Druckaufzeichnung> aufzeichnung;
  bool scheitert = false;
};

TEST_F(Sauenkartenfenster, ListsPresentSowsAndMarksByEachButton) {
  EB_Sauenkarte f;
  EXPECT_EQ(f.windowTitle(), "Sauenkarten drucken");
  EXPECT_EQ(f.objectName(), "EB_Sauenkarte");
  EXPECT_EQ(f.ok->text(), "&Listen");
  EXPECT_EQ(f.Frame1->title(), "Tierauswahl");
  EXPECT_EQ(f.Bezeichnung1->text(), "&Drucker:");
  EXPECT_EQ(f.Label1->text(), "Bei gedrückter STRG-Taste können mit der Maus auch beliebige Sauen für den Ausdruck "
                              "der Sauenkarten markiert werden.");
  QStringList knoepfe;
  for (QPushButton* k : f.alletier) knoepfe << k->text();
  EXPECT_EQ(knoepfe, QStringList({"&Alle", "&Keine", "&Nur Sauen mit aktualisierten Daten", "Selek&tierte Sauen"}));
  EXPECT_EQ(f.komdrucker->itemText(0), "");
  EXPECT_EQ(f.komdrucker->itemText(f.komdrucker->count() - 1), EB_Sauenkarte::pdfeintrag());
  EXPECT_EQ(f.komdrucker->currentText(), "");
  ASSERT_EQ(f.datali->zeilenanzahl(), 3);
  EXPECT_EQ(f.datali->zellentext(1, "Nummer"), "1");
  EXPECT_EQ(f.datali->zellentext(3, "Nummer"), "3");
  EXPECT_TRUE(markiert(f).isEmpty());
  // Button 0 marks all rows, 1 none, 2 the rows with Aenderung (1 and 3), and 3 the selected rows
  // (2 and 3).
  f.alletier_Click(0);
  EXPECT_EQ(markiert(f), QList<int>({1, 2, 3}));
  f.alletier_Click(3);  // replaces the marks
  EXPECT_EQ(markiert(f), QList<int>({2, 3}));
  f.alletier_Click(2);
  EXPECT_EQ(markiert(f), QList<int>({1, 3}));
  f.alletier_Click(1);
  EXPECT_TRUE(markiert(f).isEmpty());
  db().ausfuehren("update Sauen set Aenderung = null");
  // Clearing Aenderung in the database after Load changes nothing, because the button reads the
  // list's cells.
  f.alletier_Click(2);  // the list keeps the values of Load time
  EXPECT_EQ(markiert(f), QList<int>({1, 3}));
}

TEST_F(Sauenkartenfenster, CardHeadsComeFromTheListCells) {
  musterSau("4");
  EB_Sauenkarte f;
  const QVector<Kartenkopf> koepfe = sauenkartenkoepfe(db());
  ASSERT_EQ(f.datali->zeilenanzahl(), koepfe.size());
  // kartenkopf(z) builds the head from the cells of list row z. It must equal the head the
  // database query builds.
  for (int z = 1; z <= f.datali->zeilenanzahl(); ++z) EXPECT_EQ(f.kartenkopf(z), koepfe[z - 1]) << z;
  EXPECT_EQ(f.kartenkopf(4).taetowierung, "T9");
  EXPECT_EQ(f.kartenkopf(4).geburtsdatum, "01.02.2020");
  EXPECT_EQ(f.kartenkopf(4).letzteBelegung, "17.06.2024");
}

TEST_F(Sauenkartenfenster, LayoutShowsEveryControlWhole) {
  EB_Sauenkarte f;
  f.show();
  EXPECT_EQ(test::layoutfehler(&f), QStringList());
}

// Shown as on a desktop, the first focus lands in the list and marks no sow: Alt+L ("&Listen")
// asks for marks and prints nothing. Tab leaves the list for the buttons beside it, the printer
// box and the window's buttons.
TEST_F(Sauenkartenfenster, OpensWithNothingMarkedAndTabLeavesTheList) {
  EB_Sauenkarte f;
  test::alsfensterzeigen(f);
  EXPECT_EQ(test::fokusname(), "datali");
  EXPECT_TRUE(markiert(f).isEmpty());
  {
    Skriptdialoge s;
    s.meldung(kNichtsMarkiert);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    (void)QTest::qWaitFor([&] { return s.bericht().isEmpty(); });  // a button's accelerator clicks once the loop runs
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(gewaehlt.isEmpty());
  EXPECT_EQ(aenderung(b), "X");
  QStringList weg;
  // Nine Tabs must pass the four buttons, the printer box and the window's buttons, then come back
  // to the list.
  for (int i = 0; i < 9; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    weg << test::fokusname();
  }
  EXPECT_EQ(weg, QStringList({"alletier0", "alletier1", "alletier2", "alletier3", "komdrucker", "ok", "hilfe",
                              "beenden", "datali"}));
  EXPECT_TRUE(markiert(f).isEmpty());
}

TEST_F(Sauenkartenfenster, NothingMarkedOrAnsweredNoPrintsNothingAndKeepsTheMarks) {
  EB_Sauenkarte f;
  {
    Skriptdialoge s;
    s.meldung(kNichtsMarkiert);
    f.ok_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  f.alletier_Click(0);
  {
    Skriptdialoge s;
    // All three sows are marked, and the question is answered no.
    s.frage(bestaetigung(3), false);
    f.ok_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(gewaehlt.isEmpty());
  EXPECT_EQ(aenderung(b), "X");
  EXPECT_EQ(aenderung(c), "X");
}

TEST_F(Sauenkartenfenster, PrintsTheMarkedCardsInListOrderAndThenClearsTheirMarks) {
  EB_Sauenkarte f;
  f.datali->zeilemarkiert(1, true);
  f.datali->zeilemarkiert(3, true);
  Skriptdialoge s;
  s.frage(bestaetigung(2), true);
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  // The printer box starts on its empty first entry, so "" is passed to the choice.
  EXPECT_EQ(gewaehlt, QStringList({""}));
  ASSERT_TRUE(aufzeichnung);
  EXPECT_TRUE(aufzeichnung->beendet);
  ASSERT_EQ(aufzeichnung->seiten.size(), 2);
  EXPECT_EQ(aufzeichnung->seiten[0][3].text, "1 / S-B");
  EXPECT_EQ(aufzeichnung->seiten[1][3].text, "3 / S-C");
  EXPECT_EQ(aenderung(b), "");
  EXPECT_EQ(aenderung(c), "");
  // Only the boar and the departed sow, which the list never showed, keep their mark.
  EXPECT_EQ(db().wert("select count(*) from Sauen where Aenderung = 'X'").toInt(), 2);  // boar, departed sow
  // the list and its marks stay as they were
  EXPECT_EQ(f.datali->zellentext(1, "Aenderung"), "X");
  EXPECT_EQ(markiert(f), QList<int>({1, 3}));
}

// A long run shows a sign of life: the closed printer or file choice is gone from the screen (the
// window painted again) before the cards are printed, then the hourglass and a meter of the cards.
TEST_F(Sauenkartenfenster, PrintingShowsHourglassAndCardsDoneAfterTheChoiceLeftTheScreen) {
  EB_Sauenkarte f;
  f.show();
  QApplication::processEvents();
  int gemalt = 0;
  // Counts the window's paint events. The replaced choice resets the count to 0 after requesting a
  // repaint, so any later count shows that the window was painted after the choice closed.
  struct Maler : QObject {
    int* zahl;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++*zahl;
      return false;
    }
  } maler;
  maler.zahl = &gemalt;
  f.installEventFilter(&maler);
  EB_Sauenkarte::druckzielwahlSetzen([&](const QString&) {
    QDialog wahl(&f);  // stands for the file chooser over the window
    wahl.show();
    wahl.hide();
    f.update();
    gemalt = 0;
    aufzeichnung = std::make_shared<Druckaufzeichnung>();
    return aufzeichnung;
  });
  struct Stand {
    int karte, karten, gemalt;
    bool sanduhr;
  };
  QVector<Stand> staende;
  // Records each progress value with its maximum, the paints seen so far, and whether the wait
  // cursor is active.
  QObject::connect(f.meter, &QProgressBar::valueChanged, [&](int wert) {
    staende.append({wert, f.meter->maximum(), gemalt,
                    QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor});
  });
  f.alletier_Click(0);
  Skriptdialoge s;
  s.frage(bestaetigung(3), true);
  f.ok_Click();
  f.removeEventFilter(&maler);
  EXPECT_EQ(s.bericht(), "");
  ASSERT_GE(staende.size(), 3);
  // The first progress step must come after at least one repaint, so the closed dialog is gone
  // from the screen before the cards print.
  EXPECT_GT(staende.first().gemalt, 0);
  for (int i = 0; i < staende.size(); ++i) {
    EXPECT_EQ(staende[i].karten, 3);
    EXPECT_TRUE(staende[i].sanduhr);
    if (i > 0) EXPECT_GT(staende[i].karte, staende[i - 1].karte);
  }
  EXPECT_EQ(staende.last().karte, 3);
  // The meter is hidden again once the job ends.
  EXPECT_TRUE(f.meter->isHidden());
  ASSERT_TRUE(aufzeichnung);
  EXPECT_EQ(aufzeichnung->seiten.size(), 3);
}

TEST_F(Sauenkartenfenster, AFailingPrinterIsReportedAndClearsNoMark) {
  scheitert = true;
  EB_Sauenkarte f;
  // An editable box lets an arbitrary printer name reach the choice.
  f.komdrucker->setEditable(true);
  f.komdrucker->setEditText("Kein solcher Drucker");
  f.alletier_Click(2);
  Skriptdialoge s;
  s.frage(bestaetigung(2), true);
  s.meldung("Die Sauenkarten konnten nicht gedruckt werden.\r\nDer Drucker kann nicht angesprochen werden.\r\n"
            "Die Änderungsmarkierungen der Sauen bleiben erhalten.");
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(gewaehlt, QStringList({"Kein solcher Drucker"}));
  // The failed printer name is not stored as the current printer.
  EXPECT_EQ(aktuellerdrucker(), "");  // a printer that is not installed does not become current
  EXPECT_EQ(aenderung(b), "X");
  EXPECT_EQ(aenderung(c), "X");
}

TEST_F(Sauenkartenfenster, MarksAreClearedAllOrNone) {
  EB_Sauenkarte f;
  f.alletier_Click(2);
  // The trigger aborts any change of Aenderung for sow c. Since b keeps its mark too, the marks
  // are cleared together or not at all.
  db().ausfuehren(QString("create trigger nein before update of Aenderung on Sauen when old.ID = %1 "
                          "begin select raise(abort, 'gesperrt'); end")
                      .arg(c));
  Skriptdialoge s;
  s.frage(bestaetigung(2), true);
  s.meldung("~Die Sauenkarten wurden gedruckt, aber die Änderungsmarkierungen der Sauen konnten nicht gelöscht "
            "werden.\r\n");
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_TRUE(aufzeichnung);
  EXPECT_TRUE(aufzeichnung->beendet);
  EXPECT_EQ(aenderung(b), "X");
  EXPECT_EQ(aenderung(c), "X");
}

TEST_F(Sauenkartenfenster, ADatabaseErrorStopsTheRunWithAMessage) {
  EB_Sauenkarte f;
  f.alletier_Click(0);
  // Dropping Verluste makes building the cards fail before anything reaches the printer.
  db().ausfuehren("drop table Verluste");
  Skriptdialoge s;
  s.frage(bestaetigung(3), true);
  s.meldung("~Die Sauenkarten konnten nicht gedruckt werden.\r\n");
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  ASSERT_TRUE(aufzeichnung);
  EXPECT_FALSE(aufzeichnung->begonnen);  // nothing went to the printer
  EXPECT_EQ(aenderung(b), "X");
}

TEST_F(Sauenkartenfenster, PrintsIntoAPdfFile) {
  EB_Sauenkarte::druckzielwahlSetzen({});  // the real Qt printer
  musterSau("4");
  EB_Sauenkarte f;
  // The last entry of the printer box is the PDF entry, which asks for a file name through the
  // save dialog.
  f.komdrucker->setCurrentIndex(f.komdrucker->count() - 1);
  f.alletier_Click(2);
  const QString pdf = ordner() + "karten.pdf";
  Skriptdialoge s;
  s.frage(bestaetigung(3), true);
  s.datei(Dialogart::DateiSpeichern, pdf);
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  QFile datei(pdf);
  ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
  const QByteArray inhalt = datei.readAll();
  EXPECT_TRUE(inhalt.startsWith("%PDF"));
  // "/Type /Page" also matches inside "/Type /Pages", so the count of "/Pages" is subtracted. The
  // three pages are b, c and the changed sow "4".
  EXPECT_EQ(inhalt.count("/Type /Page") - inhalt.count("/Type /Pages"), 3)
      << "one page per card";
  // After a successful job, no listed sow keeps the change mark.
  EXPECT_EQ(db().wert("select count(*) from Sauen where Art = 'Sau' and Abgangsdatum is null and Aenderung = 'X'")
                .toInt(),
            0);
}

TEST_F(Sauenkartenfenster, CancellingThePdfFileNamePrintsNothing) {
  EB_Sauenkarte::druckzielwahlSetzen({});
  EB_Sauenkarte f;
  f.komdrucker->setCurrentIndex(f.komdrucker->count() - 1);
  f.alletier_Click(0);
  Skriptdialoge s;
  s.frage(bestaetigung(3), true);
  // An empty file name stands for a cancelled dialog. Nothing is printed and the marks stay.
  s.datei(Dialogart::DateiSpeichern, "");
  f.ok_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(aenderung(b), "X");
}

}  // namespace
}  // namespace ebrix
