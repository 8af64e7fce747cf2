// The popup menu of a list and the events of its grid, on a small list under offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "core/listengitter.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

// Fixture: a shown dialog holding a multi-select grid with a number column and a date column, four
// rows, and a popup menu parented to the dialog with a single entry.
struct Liste {
  QDialog fenster;
  Gitter* li = new Gitter(&fenster);
  QMenu* popupliste = new QMenu(&fenster);
  Liste() {
    popupliste->addAction(QStringLiteral("&Neu"));
    li->allowmultiselect(true);
    li->spaltehinzufuegen(QStringLiteral("Nummer"), QStringLiteral("Nummer"));
    li->spaltehinzufuegen(QStringLiteral("Datum"), QStringLiteral("Datum"), Gitter::Links, Gitter::Datum);
    // Each row is one tab-separated text, with one field per column in the order the columns were
    // added.
    for (const char* z : {"11\t01.02.2005", "7\t15.06.2004", "3\t29.02.2004", "12\t31.12.2005"})
      li->zeilehinzufuegen(QString::fromUtf8(z));
    fenster.resize(500, 300);
    li->resize(480, 280);
    // The dialog is shown so that the view lays out its rows and visualRect gives real positions
    // for the simulated clicks.
    fenster.show();
  }
  // The row number is one-based, so mitte(2) aims at model row 1; the centre of its first cell is
  // in viewport coordinates, which is where the tests send their mouse events.
  QPoint mitte(int zeile) const {
    QTableView* v = li->ansicht();
    return v->visualRect(v->model()->index(zeile - 1, 0)).center();
  }
};

// zeilenmenue turns each button into a menu entry and each nullptr into a separator. The entries
// take the button texts, refresh their enabled state on aboutToShow, and click their button when
// triggered.
TEST(Listengitter, ZeilenmenueFolgtDenKnoepfen) {
  QDialog d;
  QPushButton neu(QStringLiteral("&Neu"), &d), aendern(QStringLiteral("Ä&ndern"), &d),
      loeschen(QStringLiteral("&Löschen"), &d), kopieren(QStringLiteral("&Kopieren"), &d);
  QStringList geklickt;
  for (QPushButton* k : {&neu, &aendern, &loeschen, &kopieren})
    QObject::connect(k, &QPushButton::clicked, [&, k] { geklickt << k->text(); });
  QMenu* popupliste = zeilenmenue(&d, {&neu, &aendern, nullptr, &loeschen, nullptr, &kopieren});
  const QList<QAction*> punkte = popupliste->actions();
  ASSERT_EQ(punkte.size(), 6);
  EXPECT_TRUE(punkte[2]->isSeparator());
  EXPECT_TRUE(punkte[4]->isSeparator());
  EXPECT_EQ(punkte[3]->text(), "&Löschen");
  // The button is disabled before aboutToShow fires, so the refresh has a change to pick up.
  loeschen.setEnabled(false);
  emit popupliste->aboutToShow();
  EXPECT_FALSE(punkte[3]->isEnabled());
  EXPECT_TRUE(punkte[5]->isEnabled());
  // Only the buttons behind the triggered entries are clicked, and in trigger order.
  punkte[1]->trigger();
  punkte[5]->trigger();
  EXPECT_EQ(geklickt, QStringList({"Ä&ndern", "&Kopieren"}));
}

TEST(Listengitter, PopupNurRechtsAusserBeiJederTaste) {
  struct Fall {
    bool jede;
    Qt::MouseButton knopf;
    bool offen;
  };
  // Without popupBeiJederTaste only the right button opens the menu. With it, either button does.
  const Fall faelle[] = {{false, Qt::RightButton, true}, {false, Qt::LeftButton, false},
                         {true, Qt::LeftButton, true},   {true, Qt::RightButton, true}};
  for (const Fall& f : faelle) {
    Liste l;
    listengitter(l.li, l.popupliste, {.popupBeiJederTaste = f.jede});
    QTest::mouseClick(l.li->ansicht()->viewport(), f.knopf, {}, l.mitte(2));
    EXPECT_EQ(l.popupliste->isVisible(), f.offen) << f.jede << " " << f.knopf;
    l.popupliste->hide();
  }
}

TEST(Listengitter, DoppelklickUndSpaltenbreiten) {
  QTemporaryDir ordner;
  const QString altOrdner = Gitter::speicherordner();
  // Widths are stored in a temporary folder for this test, and the old folder is set back at the
  // end.
  Gitter::speicherordnerSetzen(ordner.path());
  int geaendert = 0;
  // art feeds the section lambda, so the widths go under "bewegungsdaten3".
  int art = 3;
  {
    Liste l;
    listengitter(l.li, l.popupliste,
                 {.doppelklick = [&] { ++geaendert; },
                  .mindestbreite = 375,
                  .anwendung = QStringLiteral("Ebrix"),
                  .abschnitt = [&] { return QStringLiteral("bewegungsdaten") + QString::number(art); }});
    // A double click on row 3 runs the doppelklick callback exactly once.
    QTest::mouseDClick(l.li->ansicht()->viewport(), Qt::LeftButton, {}, l.mitte(3));
    EXPECT_EQ(geaendert, 1);
    auto* kopf = l.li->ansicht()->horizontalHeader();
    kopf->setMinimumSectionSize(1);
    kopf->resizeSection(0, 1);  // dragged to almost nothing: snaps back to the minimum
    // Widths read back are 15 per pixel: the 1-pixel drag is held at mindestbreite 375, and 200
    // pixels read back as 3000.
    EXPECT_EQ(l.li->spaltenobjekt(1).breite(), 375);
    kopf->resizeSection(1, 200);
    EXPECT_EQ(l.li->spaltenobjekt(2).breite(), 3000);
  }
  {
    Liste l;  // stored at once under the section of the current kind
    // The section written by the block above loads. "bewegungsdaten4" was never written, so
    // loading it fails.
    EXPECT_TRUE(l.li->spaltenbreitenladen(QStringLiteral("Ebrix"), QStringLiteral("bewegungsdaten3")));
    EXPECT_EQ(l.li->spaltenobjekt(1).breite(), 375);
    EXPECT_EQ(l.li->spaltenobjekt(2).breite(), 3000);
    EXPECT_FALSE(l.li->spaltenbreitenladen(QStringLiteral("Ebrix"), QStringLiteral("bewegungsdaten4")));
  }
  {
    Liste l;  // the main list keeps any width
    // No mindestbreite is given here, so the 1-pixel width stays and reads back as 15.
    listengitter(l.li, l.popupliste, {.anwendung = QStringLiteral("EBRIX"), .abschnitt = [] { return QStringLiteral("datali"); }});
    l.li->ansicht()->horizontalHeader()->setMinimumSectionSize(1);
    l.li->ansicht()->horizontalHeader()->resizeSection(0, 1);
    EXPECT_EQ(l.li->spaltenobjekt(1).breite(), 15);
  }
  Gitter::speicherordnerSetzen(altOrdner);
}

}  // namespace
}  // namespace ebrix
