// The report frame driven headless: the animal set with the main list's current animal and its
// wrap-around stepping, option memory written only by "&Schließen", clamped settings, the ID of
// the main list bound as a number, the reasons box, and a database error during a report (message,
// cursor and meter restored, window open).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <stdexcept>

#include "common/eintippen.h"
#include "common/knopftasten.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "core/textausgabe.h"
#include "platform/textdatei.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "core/bericht.h"
#include "core/berichtsfenster.h"

// Lets gtest print a failed QString comparison as quoted UTF-8 text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

// A report window with an animal set, a marked list, a date box and one option of its own.
class Probefenster : public Berichtsfenster {
 public:
  // The window gets all three pieces the tests drive: the animal set, a checkable list whose marks
  // come from and go to einstellungstext[3], and a date box with its calendar button.
  explicit Probefenster(QWidget* eltern = nullptr)
      : Berichtsfenster("EB_Probe", "Probe", eltern) {
    tierauswahlanlegen("Alle Schweine (aktueller Bestand)", false, "Tierauswahl");
    liste = new QListWidget(this);
    // "Status" and "Statusabfrage" are both present so the tests can show that a stored ";Status;"
    // marks only the exact name, not the longer one with the same start.
    for (const char* n : {"Art", "Nummer", "Gruppe", "Status", "Statusabfrage"}) {
      auto* e = new QListWidgetItem(QString::fromUtf8(n), liste);
      e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
      e->setCheckState(Qt::Unchecked);
    }
    // Marks the entries named in the stored text at construction, so a new window starts with what
    // the last "&Schließen" stored.
    listemarkieren(liste, einstellungstext[3]);
    tdat = new QLineEdit(this);
    calender = new QToolButton(this);
    datumsfeldanlegen(tdat, calender);
  }
  QListWidget* liste = nullptr;
  QLineEdit* tdat = nullptr;
  QToolButton* calender = nullptr;

 protected:
  // Writes the marked names back in the ";a;b;" form, for example ";Art;Gruppe;Status;". The tests
  // show this runs only through the close button, never on a title-bar close.
  void optionenspeichern() override { einstellungstext[3] = listemarkierttext(liste); }
};

// Gives every test a fresh test database plus a grid registered as the main list. The three
// callbacks (read current row, row count, set current row) are what the window's current animal
// and its stepping act on.
class Berichtsrahmen : public test::Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    haupt = std::make_unique<Gitter>();
    haupt->spaltehinzufuegen("ID", "ID");
    haupt->spaltehinzufuegen("Art", "Art");
    haupt->spaltehinzufuegen("Nummer", "Nummer");
    haupt->spaltehinzufuegen("Stallnr", "Stallnr");
    dataliRegistrieren(haupt.get());
    hauptlisteRegistrieren({[this] { return haupt->aktuellezeile(); }, [this] { return haupt->zeilenanzahl(); },
                            [this](int z) { haupt->aktuellezeile(z); }});
  }
  void TearDown() override {
    // Unregisters the callbacks and the list before the grid is destroyed, so nothing is left
    // pointing at a deleted grid.
    hauptlisteRegistrieren({});
    dataliRegistrieren(nullptr);
    haupt.reset();
    Testdatenbank::TearDown();
  }
  // Cells are tab-separated in column order ID, Art, Nummer, Stallnr; rows count from 1. The third
  // animal's empty Stallnr gives the caption "Sau, 103, " with its trailing space.
  void dreiTiere() {
    haupt->zeilehinzufuegen("11\tSau\t101\tA1");
    haupt->zeilehinzufuegen("12\tEber\t7\tB2");
    haupt->zeilehinzufuegen("13\tSau\t103\t");
  }
  std::unique_ptr<Gitter> haupt;
};

// The stored choice is taken on load, but showing the window with no current row disables it and
// falls back to all animals.
TEST_F(Berichtsrahmen, EmptyMainListDisablesCurrentAnimalAndStoredChoiceFallsBack) {
  einstellungszahl[2] = AktuellesTier;
  Probefenster f;
  EXPECT_TRUE(f.optitieraus[AktuellesTier]->isChecked());  // Load takes the stored choice
  f.show();                                                 // Activate: no current row
  EXPECT_FALSE(f.optitieraus[AktuellesTier]->isEnabled());
  EXPECT_TRUE(f.optitieraus[AlleTiere]->isChecked());
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Aktuelles Schwein");
  EXPECT_TRUE(f.naechster[0]->isHidden());
  EXPECT_EQ(f.optitieraus[AlleTiere]->text(), "Alle Schweine (aktueller Bestand)");
  EXPECT_EQ(f.naechster[0]->text(), "&Vorheriger");
  EXPECT_EQ(f.naechster[1]->text(), "&Nächster");
  EXPECT_FALSE(Berichtsfenster::aktuellestier().has_value());
}

TEST_F(Berichtsrahmen, EnterPressesTheFocusedButtonAndEscClosesFromTheDateBox) {
  dreiTiere();
  {
    Probefenster f;
    test::alsfensterzeigen(f);
    QLineEdit* tdat = f.findChild<QLineEdit*>();
    ASSERT_NE(tdat, nullptr);
    tdat->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tdat, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
  }
  Probefenster f;
  EXPECT_EQ(test::knoepfeohneenter(f), QStringList());
}

// Row 3 is the last of three: "next" wraps it to row 1, and "previous" from row 1 wraps to row 3.
// Each step updates both the caption and the ID that aktuellestier() reads.
TEST_F(Berichtsrahmen, CurrentAnimalCaptionStepButtonsAndWrapAround) {
  dreiTiere();
  haupt->aktuellezeile(3);
  Probefenster f;
  f.show();
  ASSERT_TRUE(f.optitieraus[AktuellesTier]->isEnabled());
  f.optitieraus[AktuellesTier]->click();
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Sau, 103, ");
  EXPECT_FALSE(f.naechster[0]->isHidden());
  EXPECT_FALSE(f.naechster[1]->isHidden());
  EXPECT_EQ(Berichtsfenster::aktuellestier(), std::optional<qint64>(13));

  f.naechster[1]->click();  // last row -> first row
  EXPECT_EQ(haupt->aktuellezeile(), 1);
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Sau, 101, A1");
  EXPECT_EQ(Berichtsfenster::aktuellestier(), std::optional<qint64>(11));
  f.naechster[0]->click();  // first row -> last row
  EXPECT_EQ(haupt->aktuellezeile(), 3);
  f.naechster[0]->click();
  EXPECT_EQ(haupt->aktuellezeile(), 2);
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Eber, 7, B2");

  f.optitieraus[AlleSauen]->click();
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Aktuelles Schwein");
  EXPECT_TRUE(f.naechster[0]->isHidden());
  EXPECT_TRUE(f.naechster[1]->isHidden());
  EXPECT_EQ(haupt->aktuellezeile(), 2);  // the main list keeps the row stepped to
}

TEST_F(Berichtsrahmen, OptionsAreStoredByCloseButtonOnlyAndSharedByTheAnimalSetWindows) {
  einstellungszahl[2] = AlleTiere;
  einstellungstext[3] = ";Status;";
  {
    Probefenster f;
    f.show();
    f.optitieraus[AlleEber]->click();
    f.liste->item(0)->setCheckState(Qt::Checked);
    // close() stands for the title bar, which stores nothing, unlike the "&Schließen" button
    // below.
    f.close();  // title bar: nothing stored
  }
  EXPECT_EQ(einstellungszahl[2], AlleTiere);
  EXPECT_EQ(einstellungstext[3], ";Status;");
  {
    Probefenster f;
    EXPECT_TRUE(f.optitieraus[AlleTiere]->isChecked());
    EXPECT_EQ(Berichtsfenster::listemarkiert(f.liste), QStringList{"Status"});  // not Statusabfrage
    f.show();
    f.optitieraus[AlleEber]->click();
    f.liste->item(0)->setCheckState(Qt::Checked);
    f.liste->item(2)->setCheckState(Qt::Checked);
    f.beenden->click();
    EXPECT_FALSE(f.isVisible());
  }
  EXPECT_EQ(einstellungszahl[2], AlleEber);
  EXPECT_EQ(einstellungstext[3], ";Art;Gruppe;Status;");
  Probefenster wieder;  // the next window starts with what was stored
  EXPECT_TRUE(wieder.optitieraus[AlleEber]->isChecked());
  EXPECT_EQ(Berichtsfenster::listemarkiert(wieder.liste), (QStringList{"Art", "Gruppe", "Status"}));
}

// The stored values -1, 6 and 99 all fall back to the default. In einstellungsauswahl the valid
// range is 0 up to one below the count: 3 of 4 is kept, while 4 and -1 give the given default.
TEST_F(Berichtsrahmen, StoredChoiceOutOfRangeTakesTheDefault) {
  for (int gespeichert : {-1, 6, 99}) {
    einstellungszahl[2] = gespeichert;
    Probefenster f;
    EXPECT_EQ(f.tierauswahl(), AlleTiere) << gespeichert;
  }
  EXPECT_EQ(einstellungsauswahl(3, 4, 0), 3);
  EXPECT_EQ(einstellungsauswahl(4, 4, 1), 1);
  EXPECT_EQ(einstellungsauswahl(-1, 4, 2), 2);
}

// The ID cell must be a whole number. Surrounding spaces are tolerated (" 42 " gives 42), but text
// such as "0 or 1=1" and an empty cell give no value. The ID is then bound as a parameter and
// never spliced into the SQL; without an animal, 0 is bound.
TEST_F(Berichtsrahmen, MainListIdCellIsAWholeNumberOrNothing) {
  haupt->zeilehinzufuegen("0 or 1=1\tSau\t1\t");
  haupt->zeilehinzufuegen(" 42 \tSau\t2\t");
  haupt->zeilehinzufuegen("\tSau\t3\t");
  haupt->aktuellezeile(1);
  EXPECT_FALSE(Berichtsfenster::aktuellestier().has_value());
  haupt->aktuellezeile(2);
  EXPECT_EQ(Berichtsfenster::aktuellestier(), std::optional<qint64>(42));
  haupt->aktuellezeile(3);
  EXPECT_FALSE(Berichtsfenster::aktuellestier().has_value());

  const Bedingung b = tierauswahlbedingung(AktuellesTier, qint64(42));
  EXPECT_EQ(b.sql, "ID = ?");
  EXPECT_EQ(b.werte, QVariantList{qint64(42)});
  EXPECT_EQ(tierauswahlbedingung(AktuellesTier, std::nullopt).werte, QVariantList{qint64(0)});
  EXPECT_EQ(tierauswahlbedingung(SelektierteTiere, std::nullopt).sql, "Selektiert = 'X'");
  EXPECT_EQ(tierauswahlbedingung(AlleMasttiere, std::nullopt).sql, "Art = 'Mast'");
  EXPECT_EQ(tierauswahlbedingung(AlleTiere, std::nullopt).sql, "");
  // Qualified for joins with the event tables.
  EXPECT_EQ(tierauswahlbedingung(AktuellesTier, qint64(42), "Sauen").sql, "Sauen.ID = ?");
  // A table name prefixes the field, for queries that join the event tables; all animals still
  // gives an empty condition.
  EXPECT_EQ(tierauswahlbedingung(AlleSauen, std::nullopt, "Sauen").sql, "Sauen.Art = 'Sau'");
  EXPECT_EQ(tierauswahlbedingung(AlleTiere, std::nullopt, "Sauen").sql, "");
}

// Leading and trailing semicolons let a name match only whole, so "Status" is not found inside
// ";Statusabfrage;". An empty list gives just ";", and matching is case-sensitive.
TEST_F(Berichtsrahmen, MarkedListText) {
  EXPECT_EQ(markiertetext({"Art", "Nummer", "Gruppe"}), ";Art;Nummer;Gruppe;");
  EXPECT_EQ(markiertetext({}), ";");
  EXPECT_TRUE(istmarkiert(";Art;Nummer;", "Nummer"));
  EXPECT_FALSE(istmarkiert(";Art;Nummer;", "nummer"));  // case-sensitive
  EXPECT_FALSE(istmarkiert(";Statusabfrage;", "Status"));
  EXPECT_FALSE(istmarkiert("", "Art"));
}

// befundetext ends the lead and each finding with CRLF. The message actually shown has a blank
// line after the lead. With no findings, befundemelden returns false and shows nothing; with one,
// it shows the message and returns true.
TEST_F(Berichtsrahmen, ReasonsBoxHasOneLinePerFindingAndNothingWithoutFindings) {
  EXPECT_EQ(befundetext("Die Daten können nicht gelistet werden, weil...",
                        {"...das 'Datum von' größer ist als das 'Datum bis'.", "...kein Feld gewählt ist."}),
            "Die Daten können nicht gelistet werden, weil...\r\n"
            "...das 'Datum von' größer ist als das 'Datum bis'.\r\n...kein Feld gewählt ist.\r\n");
  Skriptdialoge s;
  s.meldung("Lead, weil...\r\n\r\n...a.\r\n");
  EXPECT_FALSE(Berichtsfenster::befundemelden("Lead, weil...", {}, 2));
  EXPECT_TRUE(Berichtsfenster::befundemelden("Lead, weil...", {"...a."}, 2));
  EXPECT_EQ(s.bericht(), "");
}

// berichtausfuehren shows the wait cursor and the meter while the report runs. A DatenbankFehler
// is shown as a message and gives false, with the cursor and meter restored and the window still
// open. Any other exception is rethrown after the same restore.
TEST_F(Berichtsrahmen, DatabaseErrorDuringReportIsShownAndRestoresCursorAndMeter) {
  Probefenster f;
  f.show();
  ASSERT_EQ(QApplication::overrideCursor(), nullptr);
  Skriptdialoge s;
  s.meldung("Die Tabelle \"Gibtsnicht\" fehlt.");
  bool liefhalb = false;
  // The progress callback sets the meter to 3 of 10; the flag records that the cursor and meter
  // were really up mid-report.
  const bool ok = f.berichtausfuehren([&](const Fortschritt& fortschritt) {
    fortschritt(3, 10);
    liefhalb = QApplication::overrideCursor() != nullptr && !f.meter->isHidden() && f.meter->value() == 3 &&
               f.meter->maximum() == 10;
    throw DatenbankFehler("Die Tabelle \"Gibtsnicht\" fehlt.");
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(liefhalb);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(f.meter->isHidden());
  EXPECT_EQ(f.meter->value(), 0);
  EXPECT_TRUE(f.isVisible());

  // a real failure of the engine comes the same way
  Skriptdialoge s2;
  s2.meldungenIgnorieren(true);
  // An error raised by the database engine itself reaches the same path: one message, false,
  // cursor restored.
  EXPECT_FALSE(f.berichtausfuehren([&](const Fortschritt&) { f.formdatenbank.abfrage("select * from Gibtsnicht"); }));
  ASSERT_EQ(s2.gesehen().size(), 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // any other failure passes on, after the restore
  EXPECT_THROW(f.berichtausfuehren([](const Fortschritt&) { throw std::logic_error("kaputt"); }), std::logic_error);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(f.meter->isHidden());

  // a report that ends normally restores them as well
  EXPECT_TRUE(f.berichtausfuehren([](const Fortschritt& fortschritt) { fortschritt(1, 1); }));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(f.meter->isHidden());
}

// Writing a long list for the list window shows the hourglass and the rows written on the meter,
// and the meter is gone before the list window shows.
TEST_F(Berichtsrahmen, HandOffOfALongListShowsHourglassAndRowsWritten) {
  // Starts true, so the test also fails if the display callback never runs.
  bool meterBeimZeigen = true;
  Probefenster f;
  zwischenlisteAnzeigerSetzen([&](QWidget*) { meterBeimZeigen = !f.meter->isHidden(); });
  f.show();
  Liste l;
  l.spaltehinzufuegen("nummer", "Nummer");
  // 40000 rows give enough writing for several meter updates. The checks below require at least
  // three strictly rising values that end at the row count, all under the wait cursor.
  for (int i = 0; i < 40000; ++i) l.zeilehinzufuegen({QString::number(i)});
  QVector<int> werte;
  bool immerSanduhr = true;
  QObject::connect(f.meter, &QProgressBar::valueChanged, [&](int wert) {
    werte << wert;
    immerSanduhr = immerSanduhr && QApplication::overrideCursor() &&
                   QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    EXPECT_EQ(f.meter->maximum(), 40000);
    EXPECT_FALSE(f.meter->isHidden());
  });
  EXPECT_TRUE(f.listeUebergeben(l));
  zwischenlisteAnzeigerSetzen({});
  ASSERT_GE(werte.size(), 3);
  for (int i = 1; i < werte.size(); ++i) EXPECT_GT(werte[i], werte[i - 1]);
  EXPECT_EQ(werte.last(), 40000);
  EXPECT_TRUE(immerSanduhr);
  EXPECT_FALSE(meterBeimZeigen);
  EXPECT_TRUE(f.meter->isHidden());
}

// An empty list shows the "nothing found" message and never opens the list window. With one row,
// the list is written to gridli.txt and read back, including the second column's right alignment
// and number type, both read as 1.
TEST_F(Berichtsrahmen, HandOffWritesTheListOrSaysThereIsNothing) {
  int angezeigt = 0;
  Gitter gelesen;
  zwischenlisteAnzeigerSetzen([&](QWidget*) {
    ++angezeigt;
    ASSERT_TRUE(gelesen.listeladen(ordner() + "gridli.txt"));
  });
  Probefenster f;
  f.show();
  Liste l;
  l.spaltehinzufuegen("nummer", "Nummer");
  l.spaltehinzufuegen("tage", "Tage", Listenspalte::Rechts, Listenspalte::Zahl);
  {
    Skriptdialoge s;
    s.meldung("Keine zu listenden Daten gefunden");
    EXPECT_FALSE(f.listeUebergeben(l));
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(angezeigt, 0);
  }
  l.zeilehinzufuegen({"4711", "3"});
  EXPECT_TRUE(f.listeUebergeben(l));
  zwischenlisteAnzeigerSetzen({});
  ASSERT_EQ(angezeigt, 1);
  EXPECT_EQ(gelesen.zellentext(1, "Nummer"), "4711");
  EXPECT_EQ(gelesen.spaltenobjekt(2).ausrichtung(), 1);
  EXPECT_EQ(gelesen.spaltenobjekt(2).typ(), 1);
}

// The text goes to LISTE.TXT in the data folder, whose path is left in textdatei. When the window
// is activated again afterwards, the caption catches up with the row the main list moved to
// meanwhile.
TEST_F(Berichtsrahmen, TextHandOffWritesListeTxtAndActivatesAgain) {
  QStringList gelesen;
  textausgabeAnzeigerSetzen([&](QWidget*) { ASSERT_TRUE(textdateiLesen(textdatei, &gelesen)); });
  dreiTiere();
  haupt->aktuellezeile(1);
  Probefenster f;
  f.show();
  f.optitieraus[AktuellesTier]->click();
  haupt->aktuellezeile(2);  // moved while the text window was open: Activate catches up
  EXPECT_TRUE(f.textUebergeben({"Zeile 1", "#", "Zeile 2"}));
  textausgabeAnzeigerSetzen({});
  EXPECT_EQ(gelesen, (QStringList{"Zeile 1", "#", "Zeile 2"}));
  EXPECT_EQ(textdatei, ordner() + "LISTE.TXT");
  EXPECT_EQ(f.optitieraus[AktuellesTier]->text(), "Eber, 7, B2");
}

// Typing "3.2.24" is completed to "03.02.2024". Picking a day in the calendar writes it in the
// same form and hides the calendar again.
TEST_F(Berichtsrahmen, DateBoxCompletesAndCalendarWritesIt) {
  Probefenster f;
  f.show();
  test::tippen(f.tdat, "3.2.24");
  EXPECT_EQ(f.tdat->text(), "03.02.2024");
  ASSERT_NE(f.calend, nullptr);
  EXPECT_TRUE(f.calend->isHidden());
  f.calender->click();
  EXPECT_FALSE(f.calend->isHidden());
  kalenderwahl(f.calend)->datumgewaehlt(QDate(2024, 3, 9));
  EXPECT_EQ(f.tdat->text(), "09.03.2024");
  EXPECT_TRUE(f.calend->isHidden());
}

}  // namespace
}  // namespace ebrix
