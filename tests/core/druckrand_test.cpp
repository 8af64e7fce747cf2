// The text printout keeps a blank edge of at least 10 mm on every side of the paper, measured on
// the PDF: upright and across, with long lines that wrap at the right edge and pages filled to the
// foot, and the printer's own unprintable edge where that is wider.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include "common/pdfraender.h"
#include "core/textausgabe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

TEST(Druckrand, TextdruckHaeltZehnMillimeterAufJederSeite) {
  QStringList zeilen;
  for (int i = 0; i < 400; ++i)
    zeilen << QStringLiteral("%1 Sau %2 belegt am 01.02.2024 gjpqy %3").arg(i, 4).arg(i * 7).arg(QString(i % 7 == 0 ? 260 : i % 90, u'W'));
  struct Fall {
    const char* name;
    const char* schrift;
    int rand;  // characters
    bool quer;
  };
  const Fall faelle[] = {{"hoch", "DejaVu Sans Mono", 0, false},
                         {"quer", "DejaVu Sans Mono", 0, true},
                         {"proportional mit Rand", "DejaVu Sans", 3, false}};
  QTemporaryDir dir;
  for (const Fall& f : faelle) {
    const QString pdf = dir.filePath(QStringLiteral("rand.pdf"));
    {
      QPrinter d(QPrinter::HighResolution);
      d.setOutputFormat(QPrinter::PdfFormat);
      d.setOutputFileName(pdf);
      d.setPageSize(QPageSize(QPageSize::A4));
      Druckoptionen o;
      o.schriftart = QString::fromLatin1(f.schrift);
      o.groesse = 11;
      o.rand = f.rand;
      o.quer = f.quer;
      ASSERT_TRUE(textdrucken(d, zeilen, o, Umbruchregel::Getrimmt)) << f.name;
    }
    const QVector<Seitenraender> seiten = pdfraender(pdf);
    ASSERT_GE(seiten.size(), 2) << f.name;
    for (int s = 0; s < seiten.size(); ++s) {
      const Seitenraender& r = seiten[s];
      ASSERT_GT(r.woerter, 0) << f.name << ", Seite " << s + 1;
      EXPECT_GE(r.links, 10.0) << f.name << ", Seite " << s + 1;
      EXPECT_GE(r.oben, 10.0) << f.name << ", Seite " << s + 1;
      EXPECT_GE(r.rechts, 10.0) << f.name << ", Seite " << s + 1;
      if (s + 1 < seiten.size()) EXPECT_GE(r.unten, 10.0) << f.name << ", Seite " << s + 1;
    }
    // the long lines reach close to the right edge and full pages close to the foot: the room is used
    EXPECT_LT(seiten[0].rechts, 10.0 + 15.0) << f.name;
    EXPECT_LT(seiten[0].unten, 10.0 + 15.0) << f.name;
  }
}

// A printer that cannot print within 15, 12, 16 and 20 mm of the edges keeps those; elsewhere the
// program's edge, and a margin set wider before stays as it is.
TEST(Druckrand, DesDruckersEigenerRandGehtVor) {
  QPrinter d(QPrinter::HighResolution);
  d.setOutputFormat(QPrinter::PdfFormat);
  QPageLayout l(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 16, 20), QPageLayout::Millimeter,
                QMarginsF(15, 12, 16, 20));
  l.setMode(QPageLayout::FullPageMode);  // the margins set to nothing, the printer's edge kept
  l.setMargins(QMarginsF(0, 0, 0, 0));
  ASSERT_TRUE(d.setPageLayout(l));
  ASSERT_EQ(d.pageLayout().minimumMargins(), QMarginsF(15, 12, 16, 20));
  druckrandSetzen(d);
  EXPECT_EQ(d.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(15, 12, 16, 20));
  EXPECT_EQ(d.pageLayout().mode(), QPageLayout::StandardMode);

  QPrinter p(QPrinter::HighResolution);
  p.setOutputFormat(QPrinter::PdfFormat);
  p.setPageMargins(QMarginsF(2, 25, 0, 3), QPageLayout::Millimeter);
  druckrandSetzen(p);
  EXPECT_EQ(p.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10.5, 25, 10.5, 10.5));
}

}  // namespace
