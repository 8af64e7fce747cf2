// A small entry form driven headless the way a user drives it: typing into date, number and pick
// boxes, Enter to move on, the step arrows, sorting and marking list rows, and a question answered
// through the scripted dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <QToolButton>

#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// A service entry form in miniature: it books one row per marked animal of its list.
class EE_Probe : public QDialog {
 public:
  QLineEdit* tdat = new QLineEdit(this);
  QPushButton* calender = new QPushButton(QStringLiteral("..."), this);
  QLineEdit* tz0 = new QLineEdit(this);  // Deckanzahl 1..99
  Zaehlerpfeile* UpDown = new Zaehlerpfeile(this);
  QLineEdit* tz1 = new QLineEdit(this);  // Kosten
  QComboBox* kom0 = new QComboBox(this);  // Eber, 15 characters
  QPushButton* ok = new QPushButton(QStringLiteral("&OK"), this);
  QPushButton* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
  Gitter* schweinli = new Gitter(this);
  QCalendarWidget* calend = new QCalendarWidget(this);
  QStringList gebucht;

  EE_Probe() {
    setObjectName(QStringLiteral("EE_Probe"));
    auto* lage = new QFormLayout(this);
    lage->addRow(QStringLiteral("Datum"), tdat);
    lage->addRow(QString(), calender);
    lage->addRow(QStringLiteral("Deckanzahl"), tz0);
    lage->addRow(QString(), UpDown);
    lage->addRow(QStringLiteral("Kosten"), tz1);
    lage->addRow(QStringLiteral("Eber"), kom0);
    lage->addRow(schweinli);
    lage->addRow(ok, abbrechen);
    kom0->setEditable(true);
    kom0->addItems({QStringLiteral("Eber 1"), QStringLiteral("Eber 2")});
    ok->setDefault(true);

    datumsfeld(tdat);
    kalenderwahl(calend, calender, tdat);
    zahlenfeld(tz0, 0, 1);
    zaehlerpfeile(UpDown, tz0, 1, 99);
    zahlenfeld(tz1, 2);
    auswahlfeld(kom0, 15);
    schliessenknopf(abbrechen, this);
    connect(ok, &QPushButton::clicked, this, [this] { buchen(); });

    schweinli->allowmultiselect(true);
    schweinli->autosort(true);
    schweinli->spaltehinzufuegen(QStringLiteral("Nummer"), QStringLiteral("Nummer"));
    schweinli->spaltehinzufuegen(QStringLiteral("Wurf"), QStringLiteral("Wurf"), Gitter::Rechts, Gitter::Zahl);
    schweinli->spaltehinzufuegen(QStringLiteral("L_Belegung"), QStringLiteral("Letzte Belegung"), Gitter::Links,
                                 Gitter::Datum);
    for (const char* z : {"Sau 10\t3\t01.02.2005", "Sau 2\t12\t15.06.2004", "Sau 33\t1\t29.02.2004"})
      schweinli->zeilehinzufuegen(QString::fromUtf8(z));
    resize(420, 640);
  }

  void buchen() {
    regelschreiben(tdat, datumergaenzen(tdat->text()));
    if (tdat->text().isEmpty()) {
      dialoge().meldung(QStringLiteral("Die Eingabe kann nicht übernommen werden, weil...") + zeilenumbruch +
                        QStringLiteral("- das Datum fehlt."));
      return;
    }
    const int anzahl = schweinli->markiertanzahl();
    if (anzahl >= 2 && !dialoge().frage(QStringLiteral("Sollen alle %1 markierten Tiere gebucht werden?").arg(anzahl)))
      return;
    for (int i = 0; i < anzahl; ++i) {
      const int zeile = schweinli->markiertezeile(i);
      gebucht << schweinli->zellentext(zeile, QStringLiteral("Nummer")) + u'|' + tdat->text() + u'|' + tz0->text() +
                     u'|' + tz1->text() + u'|' + kom0->currentText();
    }
    auswahlergaenzen(kom0, kom0->currentText());
    accept();
  }
};

// The form shown and active on the day 15.06.2005.
class Formulardemo : public ::testing::Test {
 protected:
  void SetUp() override {
    tagesdatum = QStringLiteral("15.06.2005");
    formular = std::make_unique<EE_Probe>();
    formular->show();
    QApplication::setActiveWindow(formular.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(formular.get()));
  }
  void TearDown() override {
    formular.reset();
    tagesdatum = altTag;
  }
  const QString altTag = tagesdatum;
  std::unique_ptr<EE_Probe> formular;
};

TEST_F(Formulardemo, EingebenWeiterschaltenZaehlenSortierenMarkierenUndFragen) {
  EE_Probe& f = *formular;

  // The date: letters are refused, "3" becomes the 3rd of the current month on Enter.
  f.tdat->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tdat, QStringLiteral("x3"));
  QTest::keyClick(f.tdat, Qt::Key_Return);
  EXPECT_EQ(f.tdat->text(), "03.06.2005");
  EXPECT_EQ(QApplication::focusWidget(), f.calender);
  QTest::keyClick(f.calender, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), f.tz0);

  // The count: a comma is refused, 0 is raised to 1 on leaving; the arrows step it.
  QTest::keyClicks(f.tz0, QStringLiteral("0,"));
  EXPECT_EQ(f.tz0->text(), "0");
  QTest::keyClick(f.tz0, Qt::Key_Return);
  EXPECT_EQ(f.tz0->text(), "1");
  EXPECT_EQ(QApplication::focusWidget(), f.tz1);
  QTest::mouseClick(f.UpDown->hoch(), Qt::LeftButton);
  QTest::mouseClick(f.UpDown->hoch(), Qt::LeftButton);
  QTest::mouseClick(f.UpDown->runter(), Qt::LeftButton);
  EXPECT_EQ(f.tz0->text(), "2");
  EXPECT_EQ(QApplication::focusWidget(), f.tz1);  // the arrows never take the focus

  // The amount: typed with a comma, shown with two decimals.
  QTest::keyClicks(f.tz1, QStringLiteral("12,5"));
  QTest::keyClick(f.tz1, Qt::Key_Return);
  EXPECT_EQ(f.tz1->text(), "12,50");
  EXPECT_EQ(QApplication::focusWidget(), f.kom0);

  // The pick box: typing stops at the field's 15 characters, Enter moves on without booking.
  QTest::keyClick(f.kom0, Qt::Key_A, Qt::ControlModifier);  // typing replaces its text
  QTest::keyClicks(f.kom0, QStringLiteral("Eber Hubert vom Hof"));
  EXPECT_EQ(f.kom0->currentText(), "Eber Hubert vom");
  QTest::keyClick(f.kom0, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), f.kom0);
  EXPECT_TRUE(f.isVisible());

  // The list: sorted by the date column (by date, not by text), then two rows marked.
  QHeaderView* kopf = f.schweinli->ansicht()->horizontalHeader();
  QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                    QPoint(kopf->sectionViewportPosition(2) + kopf->sectionSize(2) / 2, kopf->height() / 2));
  EXPECT_EQ(f.schweinli->zellentext(1, QStringLiteral("Nummer")), "Sau 33");
  EXPECT_EQ(f.schweinli->zellentext(3, QStringLiteral("Nummer")), "Sau 10");
  f.schweinli->spaltesortieren(2, 2);  // litters, largest first: by value, so 12 before 3
  EXPECT_EQ(f.schweinli->zellentext(1, QStringLiteral("Nummer")), "Sau 2");
  EXPECT_EQ(f.schweinli->zellentext(2, QStringLiteral("Nummer")), "Sau 10");
  QTableView* v = f.schweinli->ansicht();
  auto mitte = [&](int zeile) { return v->visualRect(v->model()->index(zeile - 1, 0)).center(); };
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, mitte(1));
  QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, mitte(3));
  EXPECT_EQ(f.schweinli->markiertanzahl(), 2);

  // OK asks whether to book both marked animals; the answer Yes books them.
  Skriptdialoge s;
  s.frage(QStringLiteral("Sollen alle 2 markierten Tiere gebucht werden?"), true);
  QTest::mouseClick(f.ok, Qt::LeftButton);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(f.gebucht, QStringList({"Sau 2|03.06.2005|2|12,50|Eber Hubert vom", "Sau 33|03.06.2005|2|12,50|Eber Hubert vom"}));
  EXPECT_EQ(f.kom0->count(), 3);  // the new boar joined the pick list
}

TEST_F(Formulardemo, NeinLaesstAllesStehenUndEinFehlendesDatumWirdGemeldet) {
  EE_Probe& f = *formular;
  Skriptdialoge s;
  s.meldung(QStringLiteral("Die Eingabe kann nicht übernommen werden, weil...\r\n- das Datum fehlt."))
      .frage(QStringLiteral("Sollen alle 3 markierten Tiere gebucht werden?"), false);
  f.tdat->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tdat, QStringLiteral("31"));  // 31 June does not exist
  QTest::keyClick(f.tdat, Qt::Key_Return);
  EXPECT_EQ(f.tdat->text(), "");
  QTest::mouseClick(f.ok, Qt::LeftButton);
  // the calendar puts a date into the box
  QTest::mouseClick(f.calender, Qt::LeftButton);
  EXPECT_TRUE(f.calend->isVisible());
  emit f.calend->clicked(QDate(2005, 6, 14));
  EXPECT_EQ(f.tdat->text(), "14.06.2005");
  for (int z = 1; z <= 3; ++z) f.schweinli->zeilemarkiert(z, true);
  QTest::mouseClick(f.ok, Qt::LeftButton);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_TRUE(f.gebucht.isEmpty());
  EXPECT_TRUE(f.isVisible());
  QTest::mouseClick(f.abbrechen, Qt::LeftButton);
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace ebrix
