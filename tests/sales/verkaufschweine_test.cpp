// The sale of several animals: the list lines, the checks, the booking of the chosen animals that
// are still in stock, the withdrawal warning, the pick lists, and the window reading its stock
// afresh whenever it is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "common/eintippen.h"
#include "common/testdatenbank.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "platform/dialoge.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/verkaufschweine.h"

// Lets gtest print a QString that fails a comparison as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

const QString frage2 = "Sollen die 2 markierten Tiere wirklich als 'verkauft' gebucht werden?";

// Builds the exact withdrawal warning text that the scripted dialogs expect for an animal number,
// a sale date and the end of its period.
QString warnung(const QString& nummer, const QString& datum, const QString& ende) {
  return "ACHTUNG!!!\r\n\r\nSie haben beim Tier " + nummer + " das Verkaufsdatum " + datum +
         " eingetragen. Laut den Medizingaben liegt für das Tier eine Schlacht-/Verkaufssperre bis zum " + ende +
         " vor.";
}

using Verkauf = test::Testdatenbank;

TEST_F(Verkauf, LinesHaveFixedColumnsAndGiveTheirIdBack) {
  // Each column holds its field's whole width and a blank: nothing is cut or glued together.
  const QString z = verkaufszeile("Ferkel", "F'1", "Stall 7", 1234567);
  // The apostrophe in the number becomes a backtick; the type fills 6 characters, the number 15
  // and the pen 10, each followed by a blank, and then comes the id.
  EXPECT_EQ(z, "Ferkel F`1             Stall 7    1234567");
  EXPECT_EQ(verkaufszeile("Ferkel", "FD1-10", "A1", 5), "Ferkel FD1-10          A1         5");
  // Values of exactly full width stay whole and still stand apart.
  EXPECT_EQ(verkaufszeile("Sau", "123456789012345", "1234567890", 7).split(' ', Qt::SkipEmptyParts),
            QStringList({"Sau", "123456789012345", "1234567890", "7"}));
  EXPECT_EQ(verkaufszeilenid(z), 1234567);
  // The id at the end is still found when the number and the pen are longer than their columns.
  EXPECT_EQ(verkaufszeilenid(verkaufszeile("Sau", "Sehr-lange-Nummer", "Stall-Nr-12", 42)), 42);
  tier("S2");
  tier("E1", "Eber");
  tier("S1", "Sau", {{"Abgangsdatum", "01.01.2024"}});
  const QVector<Bestandstier> b = tiereimbestand(db());
  // S1 has a departure date, so only E1 and S2 are in stock; E1 comes first although it was made
  // after S2.
  ASSERT_EQ(b.size(), 2);
  EXPECT_TRUE(b[0].zeile.startsWith("Eber   E1"));
  EXPECT_TRUE(b[1].zeile.startsWith("Sau    S2"));
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure: in stock.
TEST_F(Verkauf, LeeresAbgangsdatumIstImBestand) {
  const qint64 s3 = tier("S3");
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {s3});
  const QVector<Bestandstier> b = tiereimbestand(db());
  ASSERT_EQ(b.size(), 1);
  EXPECT_EQ(b[0].id, s3);
}

TEST_F(Verkauf, ChecksListTheDateFirstAndWriteNothing) {
  Skriptdialoge s;
  s.meldung("Die Verkäufe können nicht gebucht werden, weil...\r\n\r\n...das Abgangsdatum nicht korrekt ist.\r\n"
            "...kein Tier zum Verkauf markiert wurde.\r\n");
  // 32.01.2024 is no valid date and no animal is given, so both reasons are listed in the one
  // message and the booking is refused.
  EXPECT_EQ(verkaeufebuchen(db(), {}, {"32.01.2024", "0,00", "0,00", "", ""}).status, Verkaufsstatus::Fehler);
  const qint64 a = tier("S1"), b = tier("S2");
  s.frage(frage2, false);
  listeneuladen = 0;
  // The question is answered no: nothing is booked and the lists are not reloaded.
  EXPECT_EQ(verkaeufebuchen(db(), {a, b}, {"15.06.2024", "0,00", "0,00", "", ""}).status, Verkaufsstatus::Abgebrochen);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(listeneuladen, 0);
  EXPECT_EQ(db().wert("select count(*) from Sauen where Abgangsdatum is not null").toInt(), 0);
}

TEST_F(Verkauf, BooksTheSameDataIntoEveryChosenAnimalStillInStock) {
  // S9 has already left with its own buyer; it is chosen anyway to show that it is skipped.
  const qint64 a = tier("S1"), b = tier("M7", "Mast"), weg = tier("S9", "Sau", {{"Abgangsdatum", "01.05.2024"},
                                                                               {"Abnehmer", "Früher"}});
  const qint64 andere = tier("S3");
  db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", "20.06.2024"}, {"Kennung", b}});
  Skriptdialoge s;
  // The expected dialogs in order: the question for all 3 chosen animals, the withdrawal warning
  // for M7, and then the list of animals no longer in stock.
  s.frage("Sollen die 3 markierten Tiere wirklich als 'verkauft' gebucht werden?", true)
      .meldung(warnung("M7", "15.06.2024", "20.06.2024"))
      .meldung("Folgende Tiere sind nicht mehr im Bestand und wurden nicht gebucht:\r\n\r\nS9");
  listeneuladen = 0;
  // The ids are given as b, a, weg, the date unpadded as "15.6.2024", and the weight and price
  // with decimal commas.
  const Verkaufsablauf v = verkaeufebuchen(db(), {b, a, weg}, {"15.6.2024", "95,5", "180,25", "Schlachtung", "Metzger"});
  EXPECT_EQ(s.bericht(), "");
  ASSERT_EQ(v.status, Verkaufsstatus::Gebucht);
  // Only the two animals still in stock are booked, and they come back as a, b rather than in the
  // order given.
  EXPECT_EQ(v.ergebnis.gebucht, QVector<qint64>({a, b}));
  EXPECT_EQ(v.ergebnis.warnungen, 1);
  // Both the reason and the buyer are new, so both are reported as added to the pick lists.
  EXPECT_TRUE(v.grundneu);
  EXPECT_TRUE(v.abnehmerneu);
  EXPECT_EQ(listeneuladen, 1);
  for (qint64 id : {a, b}) {
    Abfrage r = db().abfrage("select * from Sauen where ID = ?", {id});
    ASSERT_TRUE(r.naechste());
    EXPECT_EQ(r.text("Abgangsdatum"), "15.06.2024");
    EXPECT_DOUBLE_EQ(r.dezimal("Abgangsgewicht_kg"), 95.5);
    EXPECT_DOUBLE_EQ(r.dezimal("Verkaufspreis"), 180.25);
    EXPECT_EQ(r.text("Abgangsgrund"), "Schlachtung");
    EXPECT_EQ(r.text("Abnehmer"), "Metzger");
  }
  // The animal that had left keeps its own exit data; the one not chosen stays in stock.
  EXPECT_EQ(db().wert("select Abnehmer from Sauen where ID = ?", {weg}).toString(), "Früher");
  EXPECT_EQ(db().wert("select Abgangsdatum from Sauen where ID = ?", {weg}).toString(), "01.05.2024");
  EXPECT_TRUE(db().wert("select Abgangsdatum from Sauen where ID = ?", {andere}).isNull());

  // A known buyer and reason are not added again.
  const qint64 c = tier("S4");
  s.frage("Sollen die 1 markierten Tiere wirklich als 'verkauft' gebucht werden?", true);
  // "schlachtung" in lower case counts as the known reason, and "Metzger" is already known, so
  // neither is added again.
  const Verkaufsablauf w = verkaeufebuchen(db(), {c}, {"16.06.2024", "0,00", "0,00", "schlachtung", "Metzger"});
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(w.grundneu);
  EXPECT_FALSE(w.abnehmerneu);
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Kunde where Inhalt = 'Metzger'").toInt(), 1);
  EXPECT_EQ(db().wert("select Verkaufspreis from Sauen where ID = ?", {c}).toDouble(), 0.0);
}

TEST_F(Verkauf, EachAnimalSoldWithinItsWithdrawalPeriodIsWarnedOfWithItsLatestEnd) {
  const qint64 a = tier("S1"), b = tier("S2"), c = tier("S3"), d = tier("S4");
  // Each call stores one treatment whose withdrawal period ends on the given date.
  auto behandlung = [this](qint64 id, const char* ende) {
    db().einfuegen("Behandlung", {{"Datum", "01.06.2024"}, {"Wartezeit_Datum", ende}, {"Kennung", id}});
  };
  behandlung(a, "18.06.2024");
  behandlung(a, "25.06.2024");
  // Of S1's three periods the latest, 25.06, is the one named in its warning.
  behandlung(a, "10.06.2024");
  behandlung(b, "14.06.2024");  // ended the day before the sale
  behandlung(c, "15.06.2024");  // ends on the sale day
  Skriptdialoge s;
  s.meldung(warnung("S1", "15.06.2024", "25.06.2024")).meldung(warnung("S3", "15.06.2024", "15.06.2024"));
  // The ids are given in reverse; they come back as a, b, c, d, with warnings only for S1 and S3.
  const Verkaufsergebnis r = verkaufbuchen(db(), {d, c, b, a}, {"15.06.2024", "0", "0", "", ""});
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(r.warnungen, 2);
  EXPECT_EQ(r.gebucht, QVector<qint64>({a, b, c, d}));
}

TEST_F(Verkauf, ABuyerThatCannotBeListedUndoesTheWholeSale) {
  const qint64 a = tier("S1"), b = tier("S2");
  // Without the buyer table the buyer cannot be listed, which makes the booking fail.
  db().ausfuehren("drop table Stammdaten_Kunde");
  Skriptdialoge s;
  EXPECT_THROW(verkaufbuchen(db(), {a, b}, {"15.06.2024", "0", "0", "Schlachtung", "Metzger"}), DatenbankFehler);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(db().wert("select count(*) from Sauen where Abgangsdatum is not null").toInt(), 0);
  // Neither the departures nor the new reason remain, so the whole sale is undone together.
  EXPECT_EQ(db().wert("select count(*) from Stammdaten_Abgangsgrund").toInt(), 0);
}

TEST_F(Verkauf, ManyAnimalsInOneBooking) {
  QVector<qint64> ids;
  {
    // One transaction holds the 1200 inserts and is committed at the end.
    Transaktion t(db());
    for (int i = 0; i < 1200; ++i) ids << tier(QString("M%1").arg(i), "Mast");
    t.bestaetigen();
  }
  Skriptdialoge s;
  const Verkaufsergebnis r = verkaufbuchen(db(), ids, {"15.06.2024", "110", "1,5", "", ""});
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(r.gebucht.size(), 1200);
  EXPECT_EQ(db().wert("select count(*) from Sauen where Abgangsdatum = '2024-06-15'").toInt(), 1200);
}

TEST_F(Verkauf, WindowReadsItsStockWhenShownAndDropsTheBookedAnimals) {
  tier("S1");
  // The window exists before F1 and E1 are made; showing it must read the stock again and list all
  // three.
  EB_Verkauf_Schweine f;  // made before the animals below came and went
  const qint64 p = tier("F1", "Ferkel");
  const qint64 e = tier("E1", "Eber");
  f.show();
  ASSERT_EQ(f.li->count(), 3);
  EXPECT_EQ(f.li->item(1)->text().left(10), "Ferkel F1 ");
  EXPECT_EQ(verkaufszeilenid(f.li->item(1)->text()), p);
  EXPECT_EQ(f.tdat->text(), test::testtagesdatum);
  EXPECT_EQ(f.tz[0]->text(), "0,00");
  EXPECT_EQ(f.windowTitle(), "Verkauf Sauen/Eber/Masttiere");

  {
    Skriptdialoge s;
    s.meldung("Die Verkäufe können nicht gebucht werden, weil...\r\n\r\n...kein Tier zum Verkauf markiert wurde.\r\n");
    // With nothing marked, only the message comes and nothing is asked.
    f.neu_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  f.li->item(0)->setSelected(true);  // E1
  f.li->item(1)->setSelected(true);  // F1
  test::tippen(f.kom[1], "Neuer Käufer");
  Skriptdialoge s;
  s.frage(frage2, true);
  f.neu_Click();
  EXPECT_EQ(s.bericht(), "");
  // After the booking the two sold animals are gone from the list, and no line stays selected.
  ASSERT_EQ(f.li->count(), 1);
  EXPECT_TRUE(f.li->item(0)->text().startsWith("Sau    S1"));
  EXPECT_TRUE(f.li->selectedItems().isEmpty());
  // The new buyer is added at the end of the pick list and stays chosen.
  EXPECT_EQ(f.kom[1]->findText("Neuer Käufer"), f.kom[1]->count() - 1);
  EXPECT_EQ(f.kom[1]->currentText(), "Neuer Käufer");  // the fields stay for the next booking
  EXPECT_FALSE(db().wert("select Abgangsdatum from Sauen where ID = ?", {e}).isNull());
}

// The price box takes six typed characters; leaving it formats "123456" as "123456,00", shown whole
// (it showed "123456"), and a price typed into the window is booked as typed.
TEST_F(Verkauf, PriceIsFormattedWholeAndBookedAsTyped) {
  const qint64 sau = tier("S1");
  EB_Verkauf_Schweine f;
  f.show();
  f.tz[1]->setFocus();
  f.tz[1]->selectAll();
  // Seven characters are typed but the box keeps only six.
  QTest::keyClicks(f.tz[1], "1234567");
  EXPECT_EQ(f.tz[1]->text(), "123456");
  // Leaving the box formats the number with two decimals and keeps it whole.
  feldhandler<Zahlenfeld>(f.tz[1])->abschliessen();
  EXPECT_EQ(f.tz[1]->text(), "123456,00");
  test::tippen(f.tz[0], "1,46");
  feldhandler<Zahlenfeld>(f.tz[0])->abschliessen();
  f.li->item(0)->setSelected(true);
  Skriptdialoge s;
  s.frage("Sollen die 1 markierten Tiere wirklich als 'verkauft' gebucht werden?", true);
  f.neu_Click();
  EXPECT_EQ(s.bericht(), "");
  // The price and the weight are stored exactly as typed and formatted in the window.
  EXPECT_EQ(db().wert("select Verkaufspreis from Sauen where ID = ?", {sau}).toDouble(), 123456.0);
  EXPECT_EQ(db().wert("select Abgangsgewicht_kg from Sauen where ID = ?", {sau}).toDouble(), 1.46);
}

}  // namespace
}  // namespace ebrix
