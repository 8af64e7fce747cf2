// The animal data sheet: register block from the list row, event sections newest first, fixed
// columns that cut over-long values, the comment/remark rule and the message without a row.
#include <gtest/gtest.h>

#include <QHash>

#include "common/testdatenbank.h"
#include "core/globals.h"
#include "core/tierdatenliste.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {
namespace {

class Tierdatenliste : public test::Testdatenbank {
 protected:
  // The list row as the main list shows it.
  QHash<QString, QString> zeile;
  // Builds a reader over the fixture's row that looks up `zeile` each time it is asked, not when
  // it is built. A key missing from the row reads as an empty QString, so the test can leave most
  // fields out.
  Zellenleser leser() {
    return [this](const QString& k) { return zeile.value(k); };
  }
  QStringList blatt() { return tierdatenzeilen(db(), leser()); }
  // Joins the lines with LF so a failed comparison prints the whole block in a readable form.
  static std::string text(const QStringList& z) { return z.join(QLatin1Char('\n')).toStdString(); }
};

TEST_F(Tierdatenliste, TierOhneBuchungenEndetMitAbnehmer) {
  const qint64 id = tier("4711");
  zeile = {{"ID", QString::number(id)}, {"Art", "Sau"},          {"Nummer", "4711"},
           {"Tätowierung", "T-1"},      {"L_Trächtigkeit", "01.02.2024"}, {"Einkaufspreis", "250"},
           {"Zugangsgewicht_kg", "95,5"}, {"Abnehmer", "Müller"}};
  const QStringList z = blatt();
  // With no bookings the sheet is just the register block: the heading plus one labelled line per
  // field, 33 lines in all.
  ASSERT_EQ(z.size(), 33);
  EXPECT_EQ(z[0].toStdString(), "TIERDATEN");
  // Each label is padded to 21 characters, so values line up. "Art:" is 4 characters plus 17
  // blanks.
  EXPECT_EQ(z[1].toStdString(), "Art:                 Sau");
  EXPECT_EQ(z[2].toStdString(), "Nummer:              4711");
  EXPECT_EQ(z[7].toStdString(), "Tätowierung:         T-1");
  EXPECT_EQ(z[20].toStdString(), "Letzte Trächtigkeit: 01.02.2024");
  EXPECT_EQ(z[24].toStdString(), "Zugangsgewicht (kg): 95,5");  // as the list shows it
  // Prices are rewritten with two decimals and a comma, so "250" becomes "250,00". The weight
  // above keeps the list's own text.
  EXPECT_EQ(z[25].toStdString(), "Einkaufspreis:       250,00");
  // A price missing from the row still prints, as 0,00.
  EXPECT_EQ(z[30].toStdString(), "Verkaufspreis:       0,00");
  EXPECT_EQ(z[32].toStdString(), "Abnehmer:            Müller");

  // As one text every line ends with CR LF, the last one too.
  const QString t = tierdatentext(z);
  EXPECT_TRUE(t.endsWith(QStringLiteral("Abnehmer:            Müller\r\n")));
  // One CR LF per line, 33 in all, so the last line is terminated too.
  EXPECT_EQ(t.count(QStringLiteral("\r\n")), 33);
}

TEST_F(Tierdatenliste, AlleAbschnitteInFestenSpalten) {
  const qint64 id = tier("4711");
  const qint64 andere = tier("0815");
  // Each booking gets the Kennung of animal 4711, so every row below belongs to it.
  auto buchen = [&](const char* tabelle, Felder f) {
    f << qMakePair(QStringLiteral("Kennung"), QVariant(id));
    db().einfuegen(QString::fromUtf8(tabelle), f);
  };
  // Services: two on one day (kept in booking order), one newer with a comment only.
  buchen("Belegung", {{"Datum", "05.01.2024"}, {"Belegungart", "N"}, {"Kosten", 123456.78}, {"Bemerkung", "nur Bem"}});
  // Same date as the row above. The sheet keeps booking order within a day, so "nur Bem" comes
  // before "zweite/B". A comment and a remark join with "/". A remark alone prints without a
  // slash.
  buchen("Belegung", {{"Datum", "05.01.2024"}, {"Ebernr", "E9"}, {"Deckanzahl", 1}, {"Belegungart", "K"},
                      {"Kommentar", "zweite"}, {"Bemerkung", "B"}});
  // A comment alone keeps its trailing "/" ("Kom`x/"), and the apostrophe shows as a backtick. The
  // first booking's cost 123456.78 is "123456,78" (9 characters), cut to the 8-character column as
  // "123456,7".
  buchen("Belegung", {{"Datum", "10.02.2024"}, {"Ebernr", "E 7"}, {"Deckanzahl", 2}, {"Belegungart", "K"},
                      {"Belegungsstation", "Station Nord"}, {"Kosten", 12.5}, {"Kommentar", "Kom'x"}});
  // Cost 5 prints as "5,00".
  buchen("Trächtigkeit", {{"Datum", "20.01.2024"}, {"Trächtig", "J"}, {"Kosten", 5}});
  buchen("Ferkelung", {{"Datum", "01.03.2024"}, {"LNr", 3}, {"LNrJahr", 1}, {"Ferkel_Gesamt", 14},
                       {"Ferkel_Lebendig", 12}, {"Ferkel_Tot", 2}, {"Stück_Gewicht_kg", 1.45},
                       {"Kommentar", "gut"}, {"Bemerkung", "leicht"}});
  buchen("Verluste", {{"Datum", "05.03.2024"}, {"Anzahl_Ferkel", 2}, {"Grund", "erdrückt"}});
  // A negative piglet count prints with its sign, as "-3".
  buchen("Verschiebung", {{"Datum", "06.03.2024"}, {"Anzahl_Ferkel", -3}, {"Zu_Saunr", "0815"}, {"Kommentar", "an Amme"}});
  buchen("Absetzung", {{"Datum", "28.03.2024"}, {"Anzahl_Ferkel", 11}, {"Stück_Gewicht_kg", 7.25}});
  buchen("Behandlung", {{"Datum", "07.03.2024"}, {"Behandlungsart", "Impfung"}, {"Medikament", "Circovac"},
                        {"Menge", 2}, {"Einheit", "ml"}, {"Verabreichungsart", "i.m."}, {"Wartezeit_Tage", 28},
                        {"Wartezeit_Datum", "04.04.2024"}, {"Tierarzt", "Dr. Huber"}, {"Beleg_Nr", "R-17"},
                        {"Kosten", 8.5}});
  // Rows of another animal and piglet sales are no part of the sheet.
  db().einfuegen("Belegung", {{"Datum", "01.01.2024"}, {"Kommentar", "fremd"}, {"Kennung", andere}});
  // A piglet sale of this same animal, which must not show up either.
  db().einfuegen("Ferkelverkauf", {{"Datum", "01.04.2024"}, {"Anzahl_Verkauf", 10}, {"Kennung", id}});

  zeile = {{"ID", QString::number(id)}, {"Nummer", "4711"}};
  const QStringList z = blatt();
  // The count is the register block, plus 7 sections of 4 lines each (blank, title, underline,
  // header), plus 3 service rows, plus one row for each of the other six sections: 33 + 28 + 9 =
  // 70.
  ASSERT_EQ(z.size(), 33 + 7 * 4 + 3 + 1 + 1 + 1 + 1 + 1 + 1);
  // Skips the 33-line register block and compares only the event sections.
  const QStringList abschnitte = z.mid(33);
  EXPECT_EQ(text(abschnitte),
            text({"",
                  "Belegungen",
                  "==========",
                  "DATUM      EBERNR          DECKANZ ART BELEGUNGSSTATION      KOSTEN  KOMMENTAR/BEMERKUNG",
                  "10.02.2024 E 7                   2  K  Station Nord           12,50  Kom`x/",
                  "05.01.2024                          N                      123456,7  nur Bem",
                  "05.01.2024 E9                    1  K                          0,00  zweite/B",
                  "",
                  "Trächtigkeitsprüfungen",
                  "======================",
                  "DATUM      TRÄCHTIG  KOSTEN  KOMMENTAR/BEMERKUNG",
                  "20.01.2024    J        5,00  ",
                  "",
                  "Ferkelungen",
                  "===========",
                  "DATUM      LNr LNrJ GESAMT LEBENDIG TOT GEWICHT  KOSTEN  KOMMENTAR/BEMERKUNG",
                  "01.03.2024   3    1   14      12     2     1,45    0,00  gut/leicht",
                  "",
                  "Verluste",
                  "========",
                  "DATUM      ANZAHL GRUND                 KOSTEN  KOMMENTAR/BEMERKUNG",
                  "05.03.2024    2   erdrückt                0,00  ",
                  "",
                  "Verschiebung",
                  "============",
                  "DATUM      ANZAHL ZU-SAUNR        KOMMENTAR/BEMERKUNG",
                  "06.03.2024   -3   0815            an Amme/",
                  "",
                  "Absetzung",
                  "=========",
                  "DATUM      ANZAHL GEWICHT  KOMMENTAR/BEMERKUNG",
                  "28.03.2024   11      7,25  ",
                  "",
                  "Behandlung",
                  "=========",
                  "DATUM      BEHANDLUNGSART       MEDIKAMENT             MENGE EH VERABREICHUNGSART    WTG W-DATUM    "
                  "TIERARZT             BELEG-NR              KOSTEN  KOMMENTAR/BEMERKUNG",
                  "07.03.2024 Impfung              Circovac                2,00 ml i.m.                  28 04.04.2024 "
                  "Dr. Huber            R-17                    8,50  "}));
}

// Stored texts with a TAB or a line break (older data, data taken over) keep the sheet's lines
// and columns: the sheet reads as if each were a blank.
TEST_F(Tierdatenliste, TabsUndUmbruecheImTextBrechenKeineZeile) {
  const qint64 id = tier("4711");
  // `a` and `b` are put inside the booking's texts and the row's texts. The delete first leaves
  // exactly one Belegung row per call.
  auto blattmit = [&](const QString& a, const QString& b) {
    db().ausfuehren("delete from Belegung");
    db().einfuegen("Belegung", {{"Datum", "05.01.2024"}, {"Ebernr", "E" + a + "9"}, {"Kommentar", "erste" + b + "x"},
                                {"Bemerkung", "Amme" + a + "nötig" + b}, {"Kennung", id}});
    zeile = {{"ID", QString::number(id)}, {"Nummer", "47" + b + "11"}, {"Stallnr", "3" + a + "4"}};
    return blatt();
  };
  const QStringList ohne = blattmit(" ", "  ");
  // The blank version uses two blanks where `b` goes. CR LF and TAB CR must give the same lines,
  // so each such character becomes one blank and none are merged.
  EXPECT_EQ(blattmit("\t", "\r\n"), ohne);
  EXPECT_EQ(blattmit("\n", "\t\r"), ohne);
  // Proves the blank really reached the sheet, so the equality above does not pass on empty text.
  EXPECT_TRUE(ohne.join("|").contains("Amme nötig")) << text(ohne);
}

TEST_F(Tierdatenliste, NurVorhandeneAbschnitte) {
  const qint64 id = tier("12");
  db().einfuegen("Absetzung", {{"Datum", "28.03.2024"}, {"Anzahl_Ferkel", 9}, {"Kennung", id}});
  zeile = {{"ID", QString::number(id)}};
  const QStringList z = blatt();
  // One section of 4 lines plus its single row.
  ASSERT_EQ(z.size(), 33 + 5);
  EXPECT_EQ(z[34].toStdString(), "Absetzung");
  // A missing weight prints as 0,00. With neither comment nor remark the line ends in the two
  // blanks before the empty column.
  EXPECT_EQ(z[37].toStdString(), "28.03.2024    9      0,00  ");
}

TEST_F(Tierdatenliste, OhneAktuelleZeileEineMeldung) {
  // The message is scripted before the call. The test then expects `bericht()` to be empty.
  Skriptdialoge s;
  s.meldung(QStringLiteral("Bitte markieren Sie erst das Tier, von dem Sie die verschiedenen Daten anzeigen möchten "
                           "oder machen Sie einen Doppelklick auf das entsprechende Tier."));
  // Row 0 means no current row: the result is a null string and the message is shown.
  EXPECT_TRUE(tierdatenliste(0, leser()).isNull());
  EXPECT_EQ(s.bericht(), "");

  const qint64 id = tier("7");
  zeile = {{"ID", QString::number(id)}, {"Nummer", "7"}};
  // Row 1 gives the joined text, and an Art missing from the row leaves only the padded label.
  EXPECT_TRUE(tierdatenliste(1, leser()).startsWith(QStringLiteral("TIERDATEN\r\nArt:                 \r\n")));
}

TEST_F(Tierdatenliste, AusDerHauptliste) {
  const qint64 a = tier("A1"), b = tier("B2");
  db().einfuegen("Absetzung", {{"Datum", "28.03.2024"}, {"Anzahl_Ferkel", 9}, {"Kennung", b}});
  Gitter datali;
  datali.spaltehinzufuegen("Art", "Art");
  datali.spaltehinzufuegen("Nummer", "Nummer");
  datali.spaltehinzufuegen("ID", "ID");
  // Row text is TAB-separated in the column order added above: Art, Nummer, ID.
  datali.zeilehinzufuegen(QStringLiteral("Sau\tA1\t%1").arg(a));
  datali.zeilehinzufuegen(QStringLiteral("Sau\tB2\t%1").arg(b));
  {
    Skriptdialoge s;
    s.meldung(QStringLiteral("~Bitte markieren Sie erst das Tier"));
    // No row is marked yet in the grid, so again a null result and the message.
    EXPECT_TRUE(tierdatenliste(datali).isNull());
    EXPECT_EQ(s.bericht(), "");
  }
  // Selects the second row (B2); numbering starts at 1, as row 0 stood for none above.
  datali.aktuellezeile(2);
  const QStringList z = tierdatenliste(datali).split(QStringLiteral("\r\n"));
  EXPECT_EQ(z[2].toStdString(), "Nummer:              B2");
  // B2's weaning shows in the same place as in the direct call: after the 33-line block and a
  // blank line.
  EXPECT_EQ(z[34].toStdString(), "Absetzung");
}

}  // namespace
}  // namespace ebrix
