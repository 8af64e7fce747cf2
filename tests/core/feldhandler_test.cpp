// The field handler families on a small form, driven by keys and focus under offscreen.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "common/deutschezahlen.h"
#include "common/eintippen.h"

namespace ebrix {
namespace {

struct Formular {
  QString altesTagesdatum = tagesdatum;
  QDialog fenster;
  QLineEdit* tdat0 = new QLineEdit(&fenster);
  QLineEdit* tdat1 = new QLineEdit(&fenster);
  QLineEdit* tz0 = new QLineEdit(&fenster);  // count 1..
  QLineEdit* tz1 = new QLineEdit(&fenster);  // amount
  QLineEdit* tz2 = new QLineEdit(&fenster);  // margin 0..30
  QComboBox* kom0 = new QComboBox(&fenster);
  QComboBox* kom1 = new QComboBox(&fenster);
  QLineEdit* t = new QLineEdit(&fenster);
  QCheckBox* konamme = new QCheckBox(&fenster);
  QPushButton* ok = new QPushButton(QStringLiteral("&OK"), &fenster);
  QCalendarWidget* calend;
  QPushButton* calender0 = new QPushButton(QStringLiteral("..."), &fenster);
  QPushButton* calender1 = new QPushButton(QStringLiteral("..."), &fenster);
  int verlassenTz0 = 0;

  Formular() {
    tagesdatum = QStringLiteral("15.06.2005");
    auto* lage = new QVBoxLayout(&fenster);
    for (QWidget* w : std::initializer_list<QWidget*>{tdat0, calender0, tdat1, calender1, tz0, tz1, tz2, kom0, kom1,
                                                      t, konamme, ok})
      lage->addWidget(w);
    calend = new QCalendarWidget(&fenster);  // floats over the form, outside the layout
    kom0->setEditable(true);
    kom1->setEditable(true);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &fenster, &QDialog::accept);
    datumsfeld(tdat0);
    datumsfeld(tdat1);
    zahlenfeld(tz0, 0, 1, Zahlenfeld::ohneGrenze, [this] { ++verlassenTz0; });
    zahlenfeld(tz1, 2);
    zahlenfeld(tz2, 0, 0, 30);
    auswahlfeld(kom0);
    auswahlfeld(kom1, 15);
    textfeld(t);
    enteralstab(konamme);
    kalenderwahl(calend, calender0, tdat0, QPoint(10, 10));
    kalenderwahl(calend, calender1, tdat1);
    fenster.resize(400, 600);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenster));
  }
  ~Formular() { tagesdatum = altesTagesdatum; }

  // Focus into w, type, then leave by Enter.
  void tippenUndEnter(QWidget* w, const QString& text) {
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
  }
};

// Any text into the box that has the focus as the farmer pastes it (Ctrl+A, Ctrl+V; Backspace for
// none): past the key filter, as typed for the handler.
// The window's entering and leaving rules of an amount box, each noting the text it saw; the box
// runs its leaving rule only when changed.
struct Regelspur {
  QStringList betreten, verlassen;
  explicit Regelspur(QLineEdit* feld) {
    auto* h = feldhandler<Zahlenfeld>(feld);
    h->nurNachAenderung = true;
    h->beimBetreten = [this, feld] { betreten << feld->text(); };
    h->beimVerlassen = [this, feld] { verlassen << feld->text(); };
  }
};

void einfuegen(QWidget* feld, const QString& text) {
  QTest::keyClick(feld, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(feld, Qt::Key_Backspace);
    return;
  }
  QApplication::clipboard()->setText(text);
  QTest::keyClick(feld, Qt::Key_V, Qt::ControlModifier);
}

TEST(Feldhandler, EnterGehtWeiterWieTabUndBestaetigtNie) {
  Formular f;
  f.tippenUndEnter(f.tdat0, QStringLiteral("3"));
  EXPECT_EQ(QApplication::focusWidget(), f.tdat1);
  EXPECT_EQ(f.tdat0->text(), "03.06.2005");
  f.tippenUndEnter(f.tdat1, QStringLiteral("0102"));
  EXPECT_EQ(QApplication::focusWidget(), f.tz0);
  QTest::keyClick(f.tz0, Qt::Key_Enter);  // the keypad's Enter too
  EXPECT_EQ(QApplication::focusWidget(), f.tz1);
  f.kom1->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.kom1, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.t);
  QTest::keyClick(f.t, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.konamme);
  QTest::keyClick(f.konamme, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), f.ok);
  EXPECT_TRUE(f.fenster.isVisible());  // the default button never fired
  EXPECT_EQ(f.fenster.result(), 0);
  EXPECT_EQ(f.kom1->count(), 0);  // the combo did not add its text by itself
}

TEST(Feldhandler, TastenfilterJeFeldart) {
  struct Fall {
    const char* feld;
    QString getippt, ergebnis;
  };
  Formular f;
  const QMap<QString, QLineEdit*> felder{{"tdat", f.tdat0}, {"anzahl", f.tz0}, {"betrag", f.tz1}};
  const Fall faelle[] = {{"tdat", "1a.2b-3,4", "1.2-3,4"}, {"anzahl", "1a,2.3-4*", "1234*"},
                         {"betrag", "x1,5-.", "1,5-."}, {"anzahl", " x", ""}};
  for (const Fall& fall : faelle) {
    QLineEdit* e = felder[fall.feld];
    regelschreiben(e, QString());
    QTest::keyClicks(e, fall.getippt);
    EXPECT_EQ(e->text(), fall.ergebnis) << fall.feld << " " << fall.getippt.toStdString();
  }
  // a letter beyond ASCII is swallowed too; a paste shortcut is a command and passes
  regelschreiben(f.tz0, QString());
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Adiaeresis, Qt::NoModifier, QStringLiteral("ä"));
  QApplication::sendEvent(f.tz0, &umlaut);
  EXPECT_EQ(f.tz0->text(), "");
  QApplication::clipboard()->setText(QStringLiteral("12"));
  QTest::keyClick(f.tz0, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.tz0->text(), "12");
}

TEST(Feldhandler, DatumsfeldErgaenztOderLeertBeimVerlassen) {
  Formular f;
  const std::pair<QString, QString> faelle[] = {
      {"45", "04.05.2005"}, {"  12 ", "12.06.2005"}, {"31", ""}, {"1.2.", "01.02.2005"}, {"29.02.04", "29.02.2004"},
      {"29.2.2005", ""},    {"", ""}};
  for (const auto& [ein, aus] : faelle) {
    f.tdat0->setFocus(Qt::TabFocusReason);
    einfuegen(f.tdat0, ein);
    f.tz2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.tdat0->text(), aus) << ein.toStdString();
  }
  // entering trims and selects everything
  regelschreiben(f.tdat0, QStringLiteral(" 1.6.05 "));
  f.tdat0->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tdat0->text(), "1.6.05");
  EXPECT_EQ(f.tdat0->selectedText(), "1.6.05");
  EXPECT_EQ(f.tdat0->maxLength(), 10);
}

TEST(Feldhandler, ZahlenfelderRegelnBeimVerlassen) {
  struct Fall {
    QLineEdit* Formular::*feld;
    QString ein, aus;
  };
  const Fall faelle[] = {
      {&Formular::tz0, "0", "1"},       {&Formular::tz0, "", "1"},        {&Formular::tz0, "7", "7"},
      {&Formular::tz0, "250", "250"},   {&Formular::tz1, "1.5", "1,50"},  {&Formular::tz1, "", "0,00"},
      {&Formular::tz1, "abc", "0,00"},  {&Formular::tz1, "2,675", "2,68"}, {&Formular::tz1, "-1,005", "-1,01"},
      {&Formular::tz2, "45", "30"},     {&Formular::tz2, "-3", "0"},      {&Formular::tz2, "12", "12"}};
  Formular f;
  for (const Fall& fall : faelle) {
    QLineEdit* e = f.*(fall.feld);
    e->setFocus(Qt::TabFocusReason);
    einfuegen(e, fall.ein);
    f.t->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), fall.aus) << e->objectName().toStdString() << " " << fall.ein.toStdString();
  }
  EXPECT_EQ(f.verlassenTz0, 4);  // the window's own leaving rule ran each time
}

TEST(Feldhandler, AuswahlfeldSchneidetAufFeldbreite) {
  Formular f;
  EXPECT_EQ(f.kom0->lineEdit()->maxLength(), 20);
  EXPECT_EQ(f.kom1->lineEdit()->maxLength(), 15);
  // written by a rule past the typing limit: cut, then trimmed
  const std::tuple<QComboBox*, QString, QString> faelle[] = {
      {f.kom0, QString(25, u'x'), QString(20, u'x')},
      {f.kom0, QString(19, u'a') + u' ' + u'b', QString(19, u'a')},
      {f.kom1, QStringLiteral("  Sau 4711 aus Stall 3"), QStringLiteral("Sau 4711 aus")},
      {f.kom0, QStringLiteral(" Ärger "), QStringLiteral("Ärger")}};
  for (const auto& [kom, ein, aus] : faelle) {
    kom->setFocus(Qt::TabFocusReason);
    kom->lineEdit()->setMaxLength(32767);
    regelschreiben(kom, ein);
    f.t->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(kom->currentText(), aus) << ein.toStdString();
  }
  // typed: refused beyond the width
  f.kom1->lineEdit()->setMaxLength(15);
  f.kom1->setFocus(Qt::TabFocusReason);
  einfuegen(f.kom1, QString());
  QTest::keyClicks(f.kom1, QStringLiteral("12345678901234567890"));
  EXPECT_EQ(f.kom1->currentText(), "123456789012345");
}

TEST(Feldhandler, AuswahlergaenzenExaktUndOhneDoppel) {
  QComboBox kom;
  kom.setEditable(true);
  kom.addItems({"Eber 1", "Gruppe A"});
  kom.setEditText(QStringLiteral("getippt"));
  auswahlergaenzen(&kom, QStringLiteral("eber 1"));
  auswahlergaenzen(&kom, QStringLiteral("Eber 1"));
  auswahlergaenzen(&kom, QString());
  auswahlergaenzen(&kom, QString());
  QStringList liste;
  for (int i = 0; i < kom.count(); ++i) liste << kom.itemText(i);
  EXPECT_EQ(liste, QStringList({"Eber 1", "Gruppe A", "eber 1", ""}));
  EXPECT_EQ(kom.currentText(), "getippt");
  QComboBox leer;
  leer.setEditable(true);
  leer.setEditText(QStringLiteral("neu"));
  auswahlergaenzen(&leer, QStringLiteral("neu"));
  EXPECT_EQ(leer.count(), 1);
  EXPECT_EQ(leer.currentText(), "neu");
}

TEST(Feldhandler, KalenderOeffnetSchliesstUndTrifftDasRichtigeFeld) {
  Formular f;
  EXPECT_FALSE(f.calend->isVisible());
  EXPECT_EQ(f.calend->selectedDate(), QDate(2005, 6, 15));  // opens on the day of the start
  QTest::mouseClick(f.calender1, Qt::LeftButton);
  EXPECT_TRUE(f.calend->isVisible());
  QTest::mouseClick(f.calender1, Qt::LeftButton);
  EXPECT_FALSE(f.calend->isVisible());
  QTest::mouseClick(f.calender0, Qt::LeftButton);
  EXPECT_TRUE(f.calend->isVisible());
  EXPECT_EQ(f.calend->pos(), QPoint(10, 10));
  QTest::mouseClick(f.calender0, Qt::LeftButton);
  QTest::mouseClick(f.calender1, Qt::LeftButton);
  EXPECT_EQ(kalenderwahl(f.calend)->index(), 1);
  emit f.calend->clicked(QDate(2004, 2, 29));
  EXPECT_EQ(f.tdat1->text(), "29.02.2004");
  EXPECT_EQ(f.tdat0->text(), "");
  EXPECT_FALSE(f.calend->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), f.tdat1);
  // the first key typed into a date box closes it
  QTest::mouseClick(f.calender0, Qt::LeftButton);
  EXPECT_TRUE(f.calend->isVisible());
  QTest::keyClicks(f.tdat0, QStringLiteral("x"));
  EXPECT_FALSE(f.calend->isVisible());
}

TEST(Feldhandler, KalenderVollGrossUndGanzImFenster) {
  Formular f;
  f.fenster.show();
  for (QPushButton* knopf : {f.calender0, f.calender1}) {
    QTest::mouseClick(knopf, Qt::LeftButton);
    ASSERT_TRUE(f.calend->isVisible());
    EXPECT_GE(f.calend->width(), f.calend->sizeHint().width());
    EXPECT_GE(f.calend->height(), f.calend->sizeHint().height());
    EXPECT_TRUE(f.fenster.rect().contains(f.calend->geometry())) << f.calend->geometry().y();
    QTest::mouseClick(knopf, Qt::LeftButton);
  }
  // A date box at the foot of the window: the month view opens above it.
  auto* unten = new QLineEdit(&f.fenster);
  auto* knopf = new QPushButton(QStringLiteral("..."), &f.fenster);
  f.fenster.layout()->addWidget(unten);
  f.fenster.layout()->addWidget(knopf);
  datumsfeld(unten);
  kalenderwahl(f.calend, knopf, unten);
  QApplication::processEvents();
  QTest::mouseClick(knopf, Qt::LeftButton);
  EXPECT_TRUE(f.fenster.rect().contains(f.calend->geometry()));
  EXPECT_LE(f.calend->geometry().bottom(), unten->geometry().top());
}

TEST(Feldhandler, ZahlverstellenInGrenzen) {
  struct Fall {
    QString ein;
    int schritt, min, max;
    QString aus;
  };
  const Fall faelle[] = {{"99", +1, 1, 99, "99"},  {"1", -1, 1, 99, "1"},   {"", +1, 0, 99, "1"},
                         {"abc", -1, 0, 99, "0"},  {"2,5", +1, 0, 99, "4"}, {"5", +1, 1, 999, "6"},
                         {"0", -1, 1, 99, "1"},    {"150", -1, 0, 99, "99"}, {"-2,5", -1, -10, 10, "-4"}};
  for (const Fall& fall : faelle) {
    QLineEdit tz(fall.ein);
    zahlverstellen(&tz, fall.schritt, fall.min, fall.max);
    EXPECT_EQ(tz.text(), fall.aus) << fall.ein.toStdString() << " " << fall.schritt;
  }
  // the box's leaving rule follows the new value
  Formular f;
  regelschreiben(f.tz0, QStringLiteral("3"));
  Zaehlerpfeile UpDown(&f.fenster);
  zaehlerpfeile(&UpDown, f.tz0, 1, 99);
  QTest::mouseClick(UpDown.hoch(), Qt::LeftButton);
  QTest::mouseClick(UpDown.hoch(), Qt::LeftButton);
  EXPECT_EQ(f.tz0->text(), "5");
  QTest::mouseClick(UpDown.runter(), Qt::LeftButton);
  EXPECT_EQ(f.tz0->text(), "4");
  EXPECT_EQ(f.verlassenTz0, 3);
}

// A step of the box he is in selects its text whole, as a spin box does: the digit he types next
// replaces it (stepped 1 up twice, then 5: 5, not 35). A box stepped without the focus keeps none.
TEST(Feldhandler, EinSchrittInDerBoxMitDemFokusMarkiertIhrenText) {
  struct Fall {
    const char* was;
    QString vorher;
    QList<int> schritte;  // +1 a click on the up arrow, -1 on the down arrow
    QString getippt;
    QString nachher;  // after the key and Tab
  };
  const Fall faelle[] = {{"zweimal hoch", "1", {+1, +1}, "5", "5"},
                         {"einmal herunter", "10", {-1}, "8", "8"},
                         {"hoch an der Grenze", "30", {+1}, "7", "7"},
                         {"hoch und herunter", "12", {+1, -1}, "4", "4"}};
  for (const Fall& fall : faelle) {
    Formular f;
    Zaehlerpfeile UpDown(&f.fenster);
    zaehlerpfeile(&UpDown, f.tz2, 0, 30);
    regelschreiben(f.tz2, fall.vorher);
    QTest::mouseClick(f.tz2, Qt::LeftButton);  // the caret where he clicked, nothing selected
    ASSERT_EQ(QApplication::focusWidget(), f.tz2);
    for (int s : fall.schritte) QTest::mouseClick(s > 0 ? UpDown.hoch() : UpDown.runter(), Qt::LeftButton);
    EXPECT_EQ(f.tz2->selectedText(), f.tz2->text()) << fall.was;
    test::zeichentippen(f.tz2, fall.getippt);
    QTest::keyClick(f.tz2, Qt::Key_Tab);
    EXPECT_EQ(f.tz2->text(), fall.nachher) << fall.was;
  }
  // A value he clicks beside the box he is in (handschreiben) is stepped in the same way.
  {
    Formular f;
    QTest::mouseClick(f.tdat0, Qt::LeftButton);
    handschreiben(f.tdat0, QStringLiteral("01.02.2005"));
    test::zeichentippen(f.tdat0, QStringLiteral("3"));
    QTest::keyClick(f.tdat0, Qt::Key_Tab);
    EXPECT_EQ(f.tdat0->text(), "03.06.2005");
  }
  // The arrows of a box he is not in: the box he is in keeps his caret, the stepped one no selection.
  Formular f;
  Zaehlerpfeile UpDown(&f.fenster);
  zaehlerpfeile(&UpDown, f.tz2, 0, 30);
  QTest::mouseClick(f.t, Qt::LeftButton);
  test::zeichentippen(f.t, QStringLiteral("ab"));
  QTest::mouseClick(UpDown.hoch(), Qt::LeftButton);
  EXPECT_EQ(f.tz2->text(), "1");
  EXPECT_FALSE(f.tz2->hasSelectedText());
  EXPECT_FALSE(f.t->hasSelectedText());
  test::zeichentippen(f.t, QStringLiteral("c"));
  EXPECT_EQ(f.t->text(), "abc");
}

// What the farmer typed is told from what code wrote: typing, pasting, Delete, a pick from the list,
// the arrows and the calendar count; a rule's write and the family's own rules do not.
TEST(Eingabespur, NurWasDerLandwirtTutZaehltAlsGetippt) {
  struct Fall {
    const char* was;
    std::function<QWidget*(Formular&)> tun;
    bool getippt;
  };
  const Fall faelle[] = {
      {"Regel", [](Formular& f) { regelschreiben(f.tz1, QStringLiteral("5")); return f.tz1; }, false},
      {"Regel der Familie", [](Formular& f) {
         f.tz1->setFocus(Qt::TabFocusReason);
         regelschreiben(f.tz1, QStringLiteral("5"));
         f.t->setFocus(Qt::TabFocusReason);
         return f.tz1;
       }, false},
      {"Regel über Getipptes", [](Formular& f) {
         QTest::keyClicks(f.tz1, QStringLiteral("5"));
         regelschreiben(f.tz1, QStringLiteral("6,00"));
         return f.tz1;
       }, false},
      {"Tippen", [](Formular& f) { QTest::keyClicks(f.tz1, QStringLiteral("5")); return f.tz1; }, true},
      {"Einfügen", [](Formular& f) {
         QApplication::clipboard()->setText(QStringLiteral("7"));
         f.tz0->setFocus(Qt::TabFocusReason);
         QTest::keyClick(f.tz0, Qt::Key_V, Qt::ControlModifier);
         return f.tz0;
       }, true},
      {"Entf", [](Formular& f) {
         regelschreiben(f.tz0, QStringLiteral("12"));
         f.tz0->setFocus(Qt::TabFocusReason);
         f.tz0->setCursorPosition(0);
         QTest::keyClick(f.tz0, Qt::Key_Delete);
         return f.tz0;
       }, true},
      {"Regel in der Auswahlbox", [](Formular& f) { regelschreiben(f.kom0, QStringLiteral("x")); return f.kom0; }, false},
      {"in die Box tippen", [](Formular& f) { QTest::keyClicks(f.kom0->lineEdit(), QStringLiteral("x")); return f.kom0; }, true},
      {"aus der Liste wählen", [](Formular& f) {
         {
           Listenumbau umbau(f.kom0);
           f.kom0->addItems({QStringLiteral("Eintrag"), QStringLiteral("Zweiter")});
         }
         f.kom0->setFocus(Qt::TabFocusReason);
         QTest::keyClick(f.kom0, Qt::Key_Down);
         return f.kom0;
       }, true},
      {"Pfeil", [](Formular& f) { zahlverstellen(f.tz0, +1, 1, 99); return f.tz0; }, true},
      {"Kalender", [](Formular& f) {
         f.calender0->click();
         kalenderwahl(f.calend)->datumgewaehlt(QDate(2005, 6, 3));
         return f.tdat0;
       }, true},
  };
  for (const Fall& fall : faelle) {
    Formular f;
    QWidget* feld = fall.tun(f);
    EXPECT_EQ(getippt(feld), fall.getippt) << fall.was;
    eingabevergessen(&f.fenster);
    EXPECT_FALSE(getippt(feld)) << fall.was << ": das neu gefüllte Formular vergisst es";
  }
}

// A box passed with Tab runs no rule that writes other boxes; a change typed or an arrow step runs
// it, and the family's own rule runs in every case. A rule's text written while the box has the
// focus is where the box begins anew: left as the rule wrote it, it runs nothing.
TEST(Eingabespur, VorbeigehenLoestKeineRegelAus) {
  Formular f;
  feldhandler<Zahlenfeld>(f.tz0)->nurNachAenderung = true;
  auto vorbei = [&] {
    f.tz0->setFocus(Qt::TabFocusReason);
    f.t->setFocus(Qt::TabFocusReason);
  };
  regelschreiben(f.tz0, QStringLiteral("3"));
  vorbei();
  EXPECT_EQ(f.verlassenTz0, 0);
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("5"));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.verlassenTz0, 1);
  f.tz0->setFocus(Qt::TabFocusReason);
  regelschreiben(f.tz0, QStringLiteral("6"));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.verlassenTz0, 1);
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("7"));
  QTest::keyClick(f.tz0, Qt::Key_Backspace);
  QTest::keyClicks(f.tz0, QStringLiteral("6"));  // typed back to what it was: nothing changed
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.verlassenTz0, 1);
  zahlverstellen(f.tz0, +1, 1, 99);
  EXPECT_EQ(f.verlassenTz0, 2);
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("0"));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tz0->text(), "1");  // the family's bound still holds
  EXPECT_EQ(f.verlassenTz0, 3);
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("0"));  // "1" after the bound rule -> "0" is a change
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.verlassenTz0, 4);
  // without the switch every leaving runs the window's rule, as before
  feldhandler<Zahlenfeld>(f.tz0)->nurNachAenderung = false;
  vorbei();
  EXPECT_EQ(f.verlassenTz0, 5);
}

// A button acting by its shortcut, or an arrow click, leaves the focus in the box being typed: that
// box is finished first as leaving it would (a box only passed runs only the family's rule), and
// leaving it afterwards without a further change runs nothing again.
TEST(Eingabespur, AbschliessenWieBeimVerlassen) {
  Formular f;
  QStringList folge;
  auto* h = feldhandler<Zahlenfeld>(f.tz0);
  h->nurNachAenderung = true;
  h->beimVerlassen = [&] { folge << QStringLiteral("tz0 ") + f.tz0->text(); };
  feldhandler<Zahlenfeld>(f.tz2)->beimVerlassen = [&] { folge << QStringLiteral("tz2 ") + f.tz2->text(); };
  regelschreiben(f.tz0, QStringLiteral("3"));
  f.tz0->setFocus(Qt::TabFocusReason);
  h->abschliessen();
  EXPECT_EQ(folge, QStringList());
  QTest::keyClicks(f.tz0, QStringLiteral("5"));
  h->abschliessen();
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(folge, QStringList({"tz0 5"}));
  // The arrows of another box: the typed box's rule first, then the step's.
  Zaehlerpfeile UpDown(&f.fenster);
  UpDown.show();
  zaehlerpfeile(&UpDown, f.tz2, 0, 30);
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("7"));
  QTest::mouseClick(UpDown.hoch(), Qt::LeftButton);
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(folge, QStringList({"tz0 5", "tz0 7", "tz2 1"}));
  // A box left already only completes its text; its window rule ran when it was left.
  int datumsregel = 0;
  feldhandler<Datumsfeld>(f.tdat0)->beimVerlassen = [&] { ++datumsregel; };
  regelschreiben(f.tdat0, QStringLiteral("1.3.5"));
  feldhandler<Datumsfeld>(f.tdat0)->vervollstaendigen();
  EXPECT_EQ(f.tdat0->text(), "01.03.2005");
  EXPECT_EQ(datumsregel, 0);
}

// The box ends as it began, whatever keys were pressed in it: Enter (which moves on as Tab and types
// nothing), a value typed back, an arrow that stays at its bound. A changed text runs the rule
// once, on the final text.
TEST(Eingabespur, WasEndetWieEsBegannLoestMitKeinerTasteEineRegelAus) {
  Formular f;
  QStringList regel;
  auto* h = feldhandler<Zahlenfeld>(f.tz0);
  h->nurNachAenderung = true;
  h->beimVerlassen = [&] { regel << f.tz0->text(); };
  regelschreiben(f.tz0, QStringLiteral("7"));
  f.tippenUndEnter(f.tz0, QString());
  EXPECT_EQ(QApplication::focusWidget(), f.tz1);
  f.tippenUndEnter(f.tz0, QStringLiteral("7"));
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("78"));
  QTest::keyClick(f.tz0, Qt::Key_Backspace);
  QTest::keyClick(f.tz0, Qt::Key_Return);
  zahlverstellen(f.tz0, +1, 1, 7);
  EXPECT_EQ(regel, QStringList());
  EXPECT_EQ(f.tz0->text(), "7");
  f.tippenUndEnter(f.tz0, QStringLiteral("8"));
  zahlverstellen(f.tz0, -1, 1, 7);
  EXPECT_EQ(regel, QStringList({"8", "7"}));
}

// A form filled anew keeps nothing of the record before: the box with the focus counts as entered
// with its new text (written under the cursor, it began anew there already), and the window's
// entering rule remembers every box as filled. A box closed in place (a button's key, a refused
// OK) counts as entered anew too.
TEST(Eingabespur, FuellenUndAbschliessenGeltenAlsNeuesBetreten) {
  Formular f;
  Regelspur spur(f.tz1);
  const QStringList& betreten = spur.betreten;
  const QStringList& verlassen = spur.verlassen;
  auto* h = feldhandler<Zahlenfeld>(f.tz1);
  regelschreiben(f.tz1, QStringLiteral("2,00"));
  f.tz1->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz1, QStringLiteral("1"));
  regelschreiben(f.tz1, QStringLiteral("9,00"));  // the next record, filled under the cursor
  eingabevergessen(&f.fenster);
  EXPECT_FALSE(getippt(f.tz1));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(verlassen, QStringList()) << "the refilled box was only passed";
  EXPECT_EQ(betreten, QStringList({"2,00", "9,00", "9,00"}));
  f.tz1->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz1, QStringLiteral("3"));
  h->abschliessen();
  EXPECT_EQ(verlassen, QStringList({"3,00"}));
  EXPECT_EQ(betreten, QStringList({"2,00", "9,00", "9,00", "9,00", "3,00"}));
  QTest::keyClicks(f.tz1, QStringLiteral("4"));  // the formatted text was selected: 4 replaces it
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(verlassen, QStringList({"3,00", "4,00"}));
}

// A rule writes into the box that has the focus: that is where the box begins anew. Left as the
// rule wrote it, it runs nothing and stays the rule's; a value typed over it is the farmer's, also
// when it is the text the box had when he entered it; typed back to the rule's text, it is the
// rule's again. The entering rule runs, and the written text is selected, so typing replaces it.
TEST(Eingabespur, EineRegelInDieBoxMitDemFokusIstIhrNeuerAnfang) {
  struct Fall {
    const char* name;
    QString getippt;  // typed after the rule's write; "-" for nothing
    int regeln;       // the window's leaving rule on leaving
    bool getippt_;
  };
  const Fall faelle[] = {{"nichts", "-", 0, false},
                         {"der Text beim Betreten", "100,00", 1, true},
                         {"ein anderer", "90", 1, true},
                         {"der Text der Regel", "114,32", 0, false}};
  for (const Fall& fall : faelle) {
    Formular f;
    Regelspur spur(f.tz1);
    regelschreiben(f.tz1, QStringLiteral("100,00"));
    f.tz1->setFocus(Qt::TabFocusReason);
    regelschreiben(f.tz1, QStringLiteral("114,32"));
    EXPECT_FALSE(getippt(f.tz1)) << fall.name;
    EXPECT_EQ(f.tz1->selectedText(), "114,32") << fall.name;
    EXPECT_EQ(spur.betreten, QStringList({"100,00", "114,32"})) << fall.name;
    if (fall.getippt != "-") QTest::keyClicks(f.tz1, fall.getippt);
    f.t->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(spur.verlassen.size(), fall.regeln) << fall.name;
    EXPECT_EQ(getippt(f.tz1), fall.getippt_) << fall.name;
  }
}

// What a rule writes is the rule's, with the focus or without: a typed box it writes is no longer
// typed. A text equal to the one the box holds writes nothing, so the typed state stays.
TEST(Eingabespur, WasEineRegelSchreibtGehoertDerRegel) {
  Formular f;
  f.tz1->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz1, QStringLiteral("5"));
  f.t->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(getippt(f.tz1));
  regelschreiben(f.tz1, QStringLiteral("5,00"));
  EXPECT_TRUE(getippt(f.tz1)) << "the same text writes nothing";
  regelschreiben(f.tz1, QStringLiteral("6,00"));
  EXPECT_FALSE(getippt(f.tz1));
  f.kom0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.kom0, QStringLiteral("Meier"));
  f.t->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(getippt(f.kom0));
  {
    Listenumbau umbau(f.kom0);  // a list filled anew that ends with another text
    f.kom0->addItem(QStringLiteral("Schulte"));
    f.kom0->setEditText(QStringLiteral("Schulte"));
  }
  EXPECT_FALSE(getippt(f.kom0));
  EXPECT_EQ(amHandlerVorbei(), QStringList());
}

// A text set past the door (setText, setEditText, a current index) is noted with its window and box,
// and taken as a rule's write: the box with the focus begins anew there. The farmer's keys, a
// paste, a pick from the list, the door and a list changed in a Listenumbau are not noted.
TEST(Eingabespur, WasAmHandlerVorbeiKommtWirdVermerktUndGiltAlsRegel) {
  Formular f;
  f.fenster.setObjectName(QStringLiteral("Probe"));
  f.tz1->setObjectName(QStringLiteral("tz1"));
  f.kom0->setObjectName(QStringLiteral("kom0"));
  f.kom1->setObjectName(QStringLiteral("kom1"));
  int verlassen = 0;
  auto* h = feldhandler<Zahlenfeld>(f.tz1);
  h->nurNachAenderung = true;
  h->beimVerlassen = [&] { ++verlassen; };
  f.tz1->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz1, QStringLiteral("5"));
  einfuegen(f.tz1, QStringLiteral("7"));
  regelschreiben(f.tz1, QStringLiteral("8,00"));
  EXPECT_EQ(amHandlerVorbei(), QStringList());
  f.tz1->setText(QStringLiteral("9,00"));
  EXPECT_EQ(amHandlerVorbei(), QStringList({"Probe/tz1: \"9,00\""}));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(verlassen, 0) << "the text set under the cursor was the box's new beginning";
  EXPECT_FALSE(getippt(f.tz1));
  // A pick box: its own pick is the farmer's; a text set on it is told when asked.
  {
    Listenumbau umbau(f.kom0);
    f.kom0->addItems({QStringLiteral("eins"), QStringLiteral("zwei")});
  }
  f.kom0->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.kom0, Qt::Key_Down);
  EXPECT_EQ(amHandlerVorbei(), QStringList());
  f.kom0->setEditText(QStringLiteral("drei"));
  f.kom1->setCurrentIndex(-1);  // nothing to change: no note
  EXPECT_EQ(amHandlerVorbei(), QStringList({"Probe/kom0: \"drei\""}));
  EXPECT_EQ(amHandlerVorbei(), QStringList()) << "told once";
  // A pick box whose form closes before anyone asks: noted as it was then.
  {
    QDialog fenster;
    fenster.setObjectName(QStringLiteral("Kurz"));
    auto* kom = new QComboBox(&fenster);
    kom->setObjectName(QStringLiteral("kom2"));
    kom->setEditable(true);
    auswahlfeld(kom);
    kom->setEditText(QStringLiteral("vier"));
  }
  EXPECT_EQ(amHandlerVorbei(), QStringList({"Kurz/kom2: \"vier\""}));
}

// A box closed in place with a changed text (the arrows of another box, a button's key): its rules
// acted on that text, so typing the text it was entered with is a change of the farmer's, left
// with its rules and typed. Closed as it was, nothing moves.
TEST(Eingabespur, AbgeschlossenMitAenderungFuehrtDerWegZurueckNurDorthin) {
  struct Fall {
    const char* name;
    QString dazwischen;  // typed before the box is closed in place; "" for nothing
    int regeln;          // the window's leaving rule, when closed and when left
    bool getippt_;
  };
  const Fall faelle[] = {{"geaendert", "100", 2, true}, {"unveraendert", "", 0, false}};
  for (const Fall& fall : faelle) {
    Formular f;
    Regelspur spur(f.tz1);
    regelschreiben(f.tz1, QStringLiteral("50,00"));
    f.tz1->setFocus(Qt::TabFocusReason);
    if (!fall.dazwischen.isEmpty()) QTest::keyClicks(f.tz1, fall.dazwischen);
    feldhandler<Zahlenfeld>(f.tz1)->abschliessen();
    QTest::keyClick(f.tz1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.tz1, QStringLiteral("50,00"));
    f.t->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(spur.verlassen.size(), fall.regeln) << fall.name;
    EXPECT_EQ(getippt(f.tz1), fall.getippt_) << fall.name;
  }
}

// The box's own leaving rule completes the text it leaves: a count typed below its least and raised
// by the window's rule is still the farmer's.
TEST(Eingabespur, DieEigeneRegelBeimVerlassenErgaenztWasDerLandwirtTippte) {
  Formular f;
  feldhandler<Zahlenfeld>(f.tz2)->beimVerlassen = [&] {
    if (f.tz2->text().toInt() < 5) regelschreiben(f.tz2, QStringLiteral("5"));
  };
  f.tz2->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz2, QStringLiteral("2"));
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.tz2->text(), "5");
  EXPECT_TRUE(getippt(f.tz2));
}

// A message box or another window takes the focus away for a moment: when it comes back, what the
// farmer typed since entering the box still counts, and the window's entering rule does not run.
TEST(Eingabespur, DerFokusZurueckIstKeinNeuesBetreten) {
  Formular f;
  int betreten = 0;
  auto* h = feldhandler<Zahlenfeld>(f.tz0);
  h->nurNachAenderung = true;
  h->beimBetreten = [&] { ++betreten; };
  regelschreiben(f.tz0, QStringLiteral("3"));
  f.tz0->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(f.tz0, QStringLiteral("7"));
  QFocusEvent weg(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(f.tz0, &weg);
  QFocusEvent zurueck(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(f.tz0, &zurueck);
  f.t->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(f.verlassenTz0, 1);
  EXPECT_EQ(betreten, 1);
}

// On the farmer's desktop the bounds and steps read the typed decimal comma as well.
class FeldhandlerDeutsch : public test::MitDeutschenZahlen<> {};
TEST_F(FeldhandlerDeutsch, GrenzenUndPfeileLesenDasDezimalkomma) {
  Formular f;
  auto* grenzen = new QLineEdit(&f.fenster);  // an amount between 0,5 and 99,5
  zahlenfeld(grenzen, 2, 0.5, 99.5);
  grenzen->show();
  const std::pair<QString, QString> faelle[] = {{"0,75", "0,75"}, {"99,75", "99,50"}, {"0,25", "0,50"}, {"1,5e1", "15,00"}};
  for (const auto& [ein, aus] : faelle) {
    grenzen->setFocus(Qt::TabFocusReason);
    einfuegen(grenzen, ein);
    f.t->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(grenzen->text(), aus) << ein.toStdString();
  }
  QLineEdit tz(QStringLiteral("2,5"));
  zahlverstellen(&tz, +1, 0, 99);  // 2,5 rounds half away from zero to 3
  EXPECT_EQ(tz.text(), "4");
}

TEST(Feldhandler, HilfeknopfZeigtDenAbschnittDesFensters) {
  QTemporaryDir ordner;
  const QString altProgramm = programmordner, altThema = hilfethema;
  programmordner = ordner.path() + u'/';  // no help file there: the message, no window
  QDialog d;
  d.setObjectName(QStringLiteral("EB_Selektieren"));
  QPushButton hilfe(&d), comhilfe(&d);
  hilfeknopf(&hilfe);
  hilfeknopf(&comhilfe, QStringLiteral("EE_Bewegungsdaten"));
  {
    Skriptdialoge s;
    const QString meldung = QStringLiteral("Die Hilfedatei ") + programmordner + QStringLiteral("HILFEEBRIX.HLP existiert nicht!");
    s.meldung(meldung).meldung(meldung);
    hilfe.click();
    EXPECT_EQ(hilfethema, "EB_Selektieren");
    comhilfe.click();
    EXPECT_EQ(hilfethema, "EE_Bewegungsdaten");
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  programmordner = altProgramm;
  hilfethema = altThema;
}

TEST(Feldhandler, SchliessenknopfSpeichertUndSchliesst) {
  QDialog d;
  QPushButton abbrechen(&d);
  int gespeichert = 0;
  schliessenknopf(&abbrechen, &d, [&] { ++gespeichert; });
  d.show();
  QTest::mouseClick(&abbrechen, Qt::LeftButton);
  EXPECT_EQ(gespeichert, 1);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// A desktop's Delete key: X11 sends the text "\x7f" with it.
void entfDruecken(QWidget* w) {
  QKeyEvent entf(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
  QApplication::sendEvent(w, &entf);
}

TEST(Feldhandler, EntfLoeschtInDatumsUndZahlfeldernWieRuecktaste) {
  Formular f;
  for (QLineEdit* e : {f.tdat0, f.tz0, f.tz1}) {
    e->setFocus(Qt::TabFocusReason);
    einfuegen(e, QStringLiteral("1234"));
    e->setCursorPosition(1);
    entfDruecken(e);
    EXPECT_EQ(e->text(), "134") << e->objectName().toStdString();
    e->setCursorPosition(3);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "13");
  }
}

TEST(Feldhandler, EscSchliesstDasFormularAusJedemFeldWieAbbrechen) {
  Formular f;
  auto* abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), &f.fenster);
  int gespeichert = 0;
  schliessenknopf(abbrechen, &f.fenster, [&] { ++gespeichert; });
  for (QWidget* w : std::initializer_list<QWidget*>{f.tdat0, f.tz0, f.tz1, f.t, f.kom0, f.ok}) {
    f.fenster.show();
    QApplication::setActiveWindow(&f.fenster);
    w->setFocus(Qt::TabFocusReason);
    const int vorher = gespeichert;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // carries the text "\x1b"
    EXPECT_FALSE(f.fenster.isVisible()) << w->metaObject()->className();
    EXPECT_EQ(f.fenster.result(), QDialog::Rejected);
    EXPECT_EQ(gespeichert, vorher + 1);  // as the cancel button: its own steps ran
  }
  // A disabled cancel button: Esc closes nothing either.
  abbrechen->setEnabled(false);
  f.fenster.show();
  QApplication::setActiveWindow(&f.fenster);
  f.tdat0->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.tdat0, Qt::Key_Escape);
  EXPECT_TRUE(f.fenster.isVisible());
}

TEST(Feldhandler, EnterDruecktDenFokussiertenKnopf) {
  QDialog d;
  auto* lage = new QVBoxLayout(&d);
  auto* tdat = new QLineEdit(&d);
  auto* weiter = new QPushButton(QStringLiteral("OK + &Nächster"), &d);
  auto* ok = new QPushButton(QStringLiteral("&OK"), &d);
  auto* werkzeug = new QToolButton(&d);
  for (QWidget* w : std::initializer_list<QWidget*>{tdat, weiter, ok, werkzeug}) lage->addWidget(w);
  ok->setDefault(true);
  for (QPushButton* k : {weiter, ok}) k->setAutoDefault(false);
  werkzeug->setFocusPolicy(Qt::StrongFocus);
  datumsfeld(tdat);
  formulartasten(&d);
  auto* spaeter = new QPushButton(QStringLiteral("&Später"), &d);  // added after the call
  spaeter->setAutoDefault(false);
  lage->addWidget(spaeter);
  QMap<QString, int> klicks;
  for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{weiter, ok, werkzeug, spaeter})
    QObject::connect(k, &QAbstractButton::clicked, [&klicks, k] { ++klicks[k->text()]; });
  d.show();
  QApplication::setActiveWindow(&d);
  for (QAbstractButton* k : std::initializer_list<QAbstractButton*>{weiter, werkzeug, spaeter}) {
    k->setFocus(Qt::TabFocusReason);
    QTest::keyClick(k, Qt::Key_Return);
    QTest::keyClick(k, Qt::Key_Enter);
    EXPECT_EQ(klicks.value(k->text()), 2) << k->text().toStdString();
  }
  EXPECT_EQ(klicks.value(ok->text()), 0);  // the default button did not fire instead
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace ebrix
