/*
 * Builds the data sheet of one animal as fixed-column text lines. The first block is kRegister's
 * labelled fields, read from the list row's cells through Zellenleser. Then comes one section per
 * event table in kAbschnitte: an empty line, a title, an underline and a column header, then one
 * line per stored event. Each section's Feld list sets both the line's columns (zeilenformat) and
 * the values read from the row (werte), so the two stay paired by position. All lines collect in
 * one Textseiten without a page limit, whose only header is "TIERDATEN"; tierdatenliste joins them
 * with zeilenumbruch.
 */
#include "core/tierdatenliste.h"

#include <QApplication>

#include "core/globals.h"
#include "core/textausgabe.h"
#include "core/textseiten.h"
#include "core/prozeduren.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// One register line: beschriftung is printed in the label column; spalte is the cell key handed to
// the Zellenleser.
struct Registerfeld {
  const char* beschriftung;
  const char* spalte;
  bool betrag;  // two decimals
};

// The order here is the order of the lines on the sheet. Entries with betrag true go through
// zahlformat with 2 decimals before they are laid out.
constexpr Registerfeld kRegister[] = {
    {"Art:", "Art", false},
    {"Nummer:", "Nummer", false},
    {"Gruppe:", "Gruppe", false},
    {"Stallnr:", "Stallnr", false},
    {"Boxdatum:", "BoxDatum", false},
    {"Ohrmarke:", "Ohrmarke", false},
    {"Tätowierung:", "Tätowierung", false},
    {"Geburtsdatum:", "Geburtsdatum", false},
    {"Anz. Belegungen:", "Anz_Belegungen", false},
    {"Anz. Ferkelungen:", "Anz_Ferkelungen", false},
    {"Anz. Ferkel Gesamt:", "Anz_Ferkel_Gesamt", false},
    {"Anz. Ferkel Lebend:", "Anz_Ferkel_Lebend", false},
    {"Rasse:", "Rasse", false},
    {"Belegungsart:", "Belegungsart", false},
    {"Infos:", "Infos", false},
    {"Nächste Belegung:", "N_Belegung", false},
    {"Nächste Ferkelung:", "N_Ferkelung", false},
    {"Letzte Belegung:", "L_Belegung", false},
    {"Letzte Ferkelung:", "L_Ferkelung", false},
    {"Letzte Trächtigkeit:", "L_Trächtigkeit", false},
    {"Letzte Absetzung:", "L_Absetzung", false},
    {"Mechanische Amme:", "Mechanische_Amme", false},
    {"Zugangsdatum:", "Zugangsdatum", false},
    {"Zugangsgewicht (kg):", "Zugangsgewicht_kg", false},
    {"Einkaufspreis:", "Einkaufspreis", true},
    {"Zugangsgrund:", "Zugangsgrund", false},
    {"Lieferant:", "Lieferant", false},
    {"Abgangsdatum:", "Abgangsdatum", false},
    {"Abgangsgewicht (kg):", "Abgangsgewicht_kg", false},
    {"Verkaufspreis:", "Verkaufspreis", true},
    {"Abgangsgrund:", "Abgangsgrund", false},
    {"Abnehmer:", "Abnehmer", false},
};

// The label in 21 characters, the value as the list shows it.
const Zeilenformat kRegisterzeile{spaltelinks(21).abgeschnitten(), spaltefrei()};

// The sheet's columns cut what is wider; its lines stay as they always were.
Textspalte links(int breite, const char* davor = "") {
  return spaltelinks(breite, QString::fromLatin1(davor)).abgeschnitten();
}
Textspalte rechts(int breite, const char* davor = "") {
  return spalterechts(breite, QString::fromLatin1(davor)).abgeschnitten();
}

// How a field of an event row enters its column.
enum class Wert { Text, Betrag, Kommentar };

// A column of an event line and the row field that fills it; a Feld's position in
// Abschnitt::felder is both its column and its value index.
struct Feld {
  Textspalte spalte;
  const char* name;  // unused for the comment
  Wert wert = Wert::Text;
};

// tabelle is put into the SQL text unquoted. titel, unterstrich and kopf are printed as they
// stand, and kopf is spaced by hand to match the Feld widths, so a changed width needs the header
// changed too.
struct Abschnitt {
  const char* tabelle;
  const char* titel;
  const char* unterstrich;
  const char* kopf;
  std::vector<Feld> felder;
};

// Amounts and weights: two decimals, then right-aligned.
Feld betrag(int breite, const char* name) { return {rechts(breite), name, Wert::Betrag}; }
// A free column never cuts, so a long remark is written whole. The name stays empty because werte
// reads Kommentar and Bemerkung itself.
Feld kommentar(const char* davor = "") { return {spaltefrei(QString::fromLatin1(davor)), "", Wert::Kommentar}; }

// The date is a free column taken unchanged, so the columns after it start where the date ends. In
// Trächtigkeit, for example, four blanks and a 5-character Trächtig column follow the date, then
// the amount right-aligned in 8, then two blanks and the remark.
const Abschnitt kAbschnitte[] = {
    {"Belegung",
     "Belegungen",
     "==========",
     "DATUM      EBERNR          DECKANZ ART BELEGUNGSSTATION      KOSTEN  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"},
      {links(16, " "), "Ebernr"},
      {rechts(7), "Deckanzahl"},
      {links(3, "  "), "Belegungart"},
      {links(20), "Belegungsstation"},
      betrag(8, "Kosten"),
      kommentar("  ")}},
    {"Trächtigkeit",
     "Trächtigkeitsprüfungen",
     "======================",
     "DATUM      TRÄCHTIG  KOSTEN  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"}, {links(5, "    "), "Trächtig"}, betrag(8, "Kosten"), kommentar("  ")}},
    {"Ferkelung",
     "Ferkelungen",
     "===========",
     "DATUM      LNr LNrJ GESAMT LEBENDIG TOT GEWICHT  KOSTEN  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"},
      {rechts(4), "LNr"},
      {rechts(5), "LNrJahr"},
      {rechts(5), "Ferkel_Gesamt"},
      {rechts(8), "Ferkel_Lebendig"},
      {rechts(6), "Ferkel_Tot"},
      betrag(9, "Stück_Gewicht_kg"),
      betrag(8, "Kosten"),
      kommentar("  ")}},
    {"Verluste",
     "Verluste",
     "========",
     "DATUM      ANZAHL GRUND                 KOSTEN  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"},
      {rechts(5), "Anzahl_Ferkel"},
      {links(20, "   "), "Grund"},
      betrag(8, "Kosten"),
      kommentar("  ")}},
    {"Verschiebung",
     "Verschiebung",
     "============",
     "DATUM      ANZAHL ZU-SAUNR        KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"}, {rechts(5), "Anzahl_Ferkel"}, {links(16, "   "), "Zu_Saunr"}, kommentar()}},
    {"Absetzung",
     "Absetzung",
     "=========",
     "DATUM      ANZAHL GEWICHT  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"}, {rechts(5), "Anzahl_Ferkel"}, betrag(10, "Stück_Gewicht_kg"), kommentar("  ")}},
    {"Behandlung",
     "Behandlung",
     "=========",
     "DATUM      BEHANDLUNGSART       MEDIKAMENT             MENGE EH VERABREICHUNGSART    WTG W-DATUM    "
     "TIERARZT             BELEG-NR              KOSTEN  KOMMENTAR/BEMERKUNG",
     {{spaltefrei(), "Datum"},
      {links(21, " "), "Behandlungsart"},
      {links(21), "Medikament"},
      betrag(7, "Menge"),
      {rechts(3), "Einheit"},
      {links(20, " "), "Verabreichungsart"},
      {rechts(4), "Wartezeit_Tage"},
      {links(11, " "), "Wartezeit_Datum"},
      {links(21), "Tierarzt"},
      {links(20), "Beleg_Nr"},
      betrag(8, "Kosten"),
      kommentar("  ")}},
};

// Collects the columns in Feld order; built anew for each section by tierdatenzeilen.
Zeilenformat zeilenformat(const Abschnitt& s) {
  std::vector<Textspalte> spalten;
  for (const Feld& f : s.felder) spalten.push_back(f.spalte);
  return Zeilenformat(std::move(spalten));
}

// The values of one event row, each as the sheet takes it.
QStringList werte(const Abschnitt& s, const Abfrage& a) {
  // A stored TAB or line break would shift the sheet's columns or break its line.
  auto t = [&](const char* feld) {
    // fromUtf8 because field names such as "Stück_Gewicht_kg" carry umlauts.
    QVariant w = a.wert(QString::fromUtf8(feld));
    // Only string values lose their TABs and line breaks; other types reach sqltext unchanged.
    if (w.typeId() == QMetaType::QString) w = ohnetrenner(w.toString());
    return sqltext(w);
  };
  QStringList w;
  for (const Feld& f : s.felder) {
    // Exactly one value per Feld, in order, which Zeilenformat::zeile pairs with the column of the
    // same index.
    switch (f.wert) {
      case Wert::Text:
        w << t(f.name);
        break;
      case Wert::Betrag:
        // Two decimals here; the rechts column then right-aligns the value and cuts it at its
        // width.
        w << zahlformat(t(f.name), 2);
        break;
      case Wert::Kommentar: {
        const QString k = t("Kommentar");
        // The slash only follows a non-empty Kommentar: "a" and "b" give "a/b", "" and "b" give
        // "b", "a" and "" give "a/".
        w << k + (k.isEmpty() ? QString() : QStringLiteral("/")) + t("Bemerkung");
        break;
      }
    }
  }
  return w;
}

}  // namespace

// With 0 lines per page there is a single page, so "TIERDATEN" appears once at the top and no "#"
// line is ever added.
QStringList tierdatenzeilen(Datenbank& db, const Zellenleser& zelle) {
  Textseiten blatt(0, [](int) { return QStringList{QStringLiteral("TIERDATEN")}; });
  for (const Registerfeld& f : kRegister) {
    // Cells are cleaned of separators too, so a stored line break cannot split a register line.
    QString wert = ohnetrenner(zelle(QString::fromUtf8(f.spalte)));
    if (f.betrag) wert = zahlformat(wert, 2);
    blatt.zeile(kRegisterzeile.zeile({QString::fromUtf8(f.beschriftung), wert}));
  }
  // toLongLong yields 0 for an empty or non-numeric cell, and 0 is then the key queried.
  const qint64 id = zelle(QStringLiteral("ID")).trimmed().toLongLong();
  for (const Abschnitt& s : kAbschnitte) {
    // Newest first; rows of one day in the order they were booked.
    Abfrage a = db.abfrage(QStringLiteral("select * from %1 where Kennung = ? order by Datum desc, ID")
                               .arg(QString::fromUtf8(s.tabelle)),
                           {id});
    // Each section gets its own line format, since the column lists differ.
    const Zeilenformat format = zeilenformat(s);
    // The four header lines are added only before the first row, so a table with no events for
    // this animal leaves nothing on the sheet.
    bool erste = true;
    while (a.naechste()) {
      if (erste) {
        blatt.zeilen(
            {QString(), QString::fromUtf8(s.titel), QString::fromUtf8(s.unterstrich), QString::fromUtf8(s.kopf)});
        erste = false;
      }
      blatt.zeile(format.zeile(werte(s, a)));
    }
  }
  return blatt.zeilen();
}

QString tierdatentext(const QStringList& zeilen) {
  QString t;
  // Every line, the last included, is followed by zeilenumbruch.
  for (const QString& z : zeilen) t += z + zeilenumbruch;
  return t;
}

QString tierdatenliste(int aktuellezeile, const Zellenleser& zelle) {
  // Rows count from 1. For 0 or below, the user is asked to pick an animal and a null QString
  // comes back.
  if (aktuellezeile < 1) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie erst das Tier, von dem Sie die verschiedenen Daten "
                                     "anzeigen möchten oder machen Sie einen Doppelklick auf das entsprechende "
                                     "Tier."),
                      Symbol::Information);
    return {};
  }
  // The hourglass lasts until the return, covering the queries and the text building.
  Sanduhr uhr;
  return tierdatentext(tierdatenzeilen(datenbank(), zelle));
}

QString tierdatenliste(const Gitter& datali) {
  const int zeile = datali.aktuellezeile();
  // The lambda holds datali and zeile by reference and is only used during this call.
  return tierdatenliste(zeile, [&](const QString& spalte) { return datali.zellentext(zeile, spalte); });
}

}  // namespace ebrix
