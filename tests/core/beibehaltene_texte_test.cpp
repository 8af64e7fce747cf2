// Texts the farmers know with their misspelling stay exactly so, each marked in the code as kept on
// purpose, so that nobody "corrects" one of them in passing.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "common/testhilfe.h"

namespace ebrix {
namespace {

// One record per kept misspelling: the file to search, the full text that must still appear there
// unchanged, and the misspelled word that a marker comment must quote.
struct Beibehalten {
  const char* datei;   // where the text lives, below the source folder
  const char* text;    // the text as shown, with its spelling
  const char* wort;    // the misspelled word
};

// Each entry is checked on its own, so one file may appear several times, once for each of its
// texts. Every text must match a source line exactly as UTF-8, umlauts included.
const Beibehalten kTexte[] = {
    {"src/movements/bewegungseingabe.cpp", "Es sind mehere Schweine ausgewählt.", "mehere"},
    {"src/reports/eb_tierinformation.cpp", "Die Daten beim Ereingisbericht nach Tieren gruppieren", "Ereingisbericht"},
    {"src/reports/bestandslisten.cpp", "Alle Sauen, die geferkelt haben und die Belegung noch ausseht", "ausseht"},
    {"src/statistics/sauenkennzahlen.h", "Die Statisktik kann nicht erstellt werden, weil...", "Statisktik"},
    {"src/movements/ee_bewegungsdaten_traechtigkeit.cpp", "Dateneingabe Trächtigkeitfeststellung",
     "Trächtigkeitfeststellung"},
    {"src/movements/ferkelbilanz.cpp", "In der Auswahl 'Aufgund des Ferkelverkaufs...'", "Aufgund"},
    {"src/masterdata/medikamente.cpp", "...die Menge je Verabreichung eingegen werden muß.", "eingegen"},
    {"src/backup/q_datensicherung_neu.cpp", "Backups auf dem unten ausgewählten Laufwert oder USB-Stick", "Laufwert"},
    {"src/backup/q_datensicherung_neu.cpp", "Backups im Datenorder", "Datenorder"},
    {"src/exchange/q_importtabelle.cpp", "Insgesmat wurden %1 Tiere importiert", "Insgesmat"},
    {"src/exchange/q_importtabelle.cpp", "um den Datemimport auszuführen:", "Datemimport"},
    {"src/exchange/q_importtabelle.cpp", "wenn der Import nicht ausgefürht werden soll.", "ausgefürht"},
    {"src/exchange/q_importtabelle.cpp", "Die Ohrtmarke wurde nicht als einzulesendes Datenfeld ausgewählt.", "Ohrtmarke"},
    {"src/exchange/eo_update.cpp", "Die Daten wurden erforgreich von EBRIX 1.0 nach EBRIX 2.0 übernommen.", "erforgreich"},
    {"src/exchange/pocketimport.cpp", "Inforamtionen zum Datenimport vom Pocket-PC", "Inforamtionen"},
    {"src/mainwindow/markierte.cpp", "Möchen Sie ", "Möchen"},
    {"src/reports/eb_sauenkarte.cpp", "mit den Belegungen, Ferkeldungen und ", "Ferkeldungen"},
};

TEST(BeibehalteneTexte, SpellingStandsAndIsMarkedAsKept) {
  for (const Beibehalten& b : kTexte) {
    QFile f(test::quellordner() + u'/' + QString::fromUtf8(b.datei));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << b.datei;
    // Splitting on '\n' leaves a trailing '\r' on lines of CRLF files. This is harmless, because
    // contains() below only needs the text as a substring.
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(u'\n');
    const QString text = QString::fromUtf8(b.text), wort = QString::fromUtf8(b.wort);
    int zeile = -1;
    // The search stops at the first line holding the text, so only that occurrence has to carry
    // the marker.
    for (int i = 0; i < zeilen.size() && zeile < 0; ++i)
      if (zeilen[i].contains(text)) zeile = i;
    // ASSERT leaves the whole test at the first missing text, so the entries after it go unchecked
    // until that one is found again.
    ASSERT_GE(zeile, 0) << b.datei << ": " << b.text;
    bool markiert = false;
    for (int i = qMax(0, zeile - 3); i <= zeile; ++i)
      markiert |= zeilen[i].contains(QStringLiteral("kept on purpose")) && zeilen[i].contains(u'"' + wort + u'"');
    // EXPECT rather than ASSERT, so a missing marker is reported and the remaining entries are
    // still checked.
    EXPECT_TRUE(markiert) << b.datei << ": " << b.wort;
  }
}

}  // namespace
}  // namespace ebrix
