/*
 * Turns the records of a table file into new rows of Sauen. importbeschriftungen and importfelder
 * list the same fields in the same order: the labels that are shown and matched against the
 * header, and the column names that are written. importkopf and importzuordnungvorschlagen turn
 * the header record into a preselected assignment, and importwert converts one cell for one field.
 * importieren writes every data record in one transaction, for either a loaded Satzdatei or a
 * Satzstrom. importvorschau gives the cleaned text shown before the import.
 */
#include "exchange/tabellenimport.h"

#include <QDate>
#include <QFile>
#include <QSet>

#include "core/prozeduren.h"
#include "platform/anweisung.h"

namespace ebrix {

namespace {

// The form sqltext gives a stored text: trimmed, apostrophes as backquotes.
QString vergleichsform(const QString& s) {
  // Both the stored and the file's ear tags pass through this, so a file cell " DE1'2 " and a
  // stored "DE1`2" compare equal.
  QString t = s.trimmed();
  t.replace(u'\'', u'`');
  return t;
}

// C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool steuerzeichen(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}


}  // namespace

// The labels of the assignment rows, index for index with importfelder; importzuordnungvorschlagen
// compares header cells with them exactly.
const QStringList& importbeschriftungen() {
  static const QStringList t = {"Art (Sau, Eber, Mast, Ferkel)",
                                "Saunummer",
                                "Gruppe",
                                "Stallnummer",
                                "Ohrmarke",
                                "Tätowierung",
                                "Geburtsdatum",
                                "Rasse",
                                "Zugangsdatum",
                                "Lieferant",
                                "Abgangsdatum",
                                "Abgangsgrund",
                                "Abnehmer"};
  return t;
}

// The Sauen column names the insert writes; a name ending in "datum" marks a date field, both for
// importwert and for the null default of an unassigned field.
const QStringList& importfelder() {
  static const QStringList t = {"Art",          "Nummer",      "Gruppe",       "Stallnr",   "Ohrmarke",
                                "Tätowierung",  "Geburtsdatum", "Rasse",       "Zugangsdatum", "Lieferant",
                                "Abgangsdatum", "Abgangsgrund", "Abnehmer"};
  return t;
}

// Always exactly importfeldanzahl cells: a longer header is cut and a shorter or missing one is
// padded with empty strings, so a file column past that count can never be assigned.
QStringList importkopf(const Satzdatei& datei) {
  QStringList kopf = datei.saetze.isEmpty() ? QStringList() : datei.saetze.first().felder.mid(0, importfeldanzahl);
  while (kopf.size() < importfeldanzahl) kopf << QString();
  return kopf;
}

// Row r gets the column whose cell equals its label exactly, case and spaces included; if two
// columns match, the later one wins, and with no match the row stays -1.
std::array<int, importfeldanzahl> importzuordnungvorschlagen(const QStringList& kopf) {
  std::array<int, importfeldanzahl> z;
  z.fill(-1);
  for (int r = 0; r < importfeldanzahl; ++r)
    for (int k = 0; k < kopf.size() && k < importfeldanzahl; ++k)
      if (kopf[k] == importbeschriftungen()[r]) z[r] = k;
  return z;
}

// \r, \n and \r\n each end one line, written as \n, and control characters other than tab are
// dropped. Example: "a\r\nb\x01c" gives "a\nbc\n". The 32,000 limit is checked per character, but
// text is appended only at line ends, so the last line may run past it.
QString importvorschau(const QByteArray& daten) {
  const QString text = satztextdekodieren(daten);
  QString vorschau;
  QString zeile;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n && vorschau.size() < 32000; ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      vorschau += zeile + u'\n';
      zeile.clear();
      continue;
    }
    if (!steuerzeichen(c) || c == u'\t') zeile += c;
  }
  if (!zeile.isEmpty() && vorschau.size() < 32000) vorschau += zeile + u'\n';
  return vorschau;
}

// Example: "18.4.2019" and "18.04.2019" become "2019-04-18", while "2019-04-18" becomes null. For
// Art, everything other than exactly Mast, Eber or Ferkel, including an empty cell, becomes Sau.
// Other fields are cut to the column width when it is positive.
QVariant importwert(int zeile, const QString& zelle, int breite) {
  const QString t = zelle.trimmed();
  const QString& feld = importfelder()[zeile];
  if (zeile == importArt) {
    if (t == "Mast" || t == "Eber" || t == "Ferkel") return t;
    return QStringLiteral("Sau");
  }
  if (feld.endsWith("datum")) {
    const QDate d = QDate::fromString(t, "d.M.yyyy");
    return d.isValid() ? QVariant(d.toString("yyyy-MM-dd")) : QVariant();
  }
  return breite > 0 ? t.left(breite) : t;
}

namespace {

// The import over any source of records; the first record is the header. A source that fails
// (lesefehler set) leaves nothing written.
Tabellenimportergebnis importieren(Datenbank& db, const std::function<bool(Satz*)>& naechster,
                                   const std::function<QString()>& lesefehler, const Tabellenimportoptionen& o,
                                   const std::function<void(int, const QString&)>& fortschritt) {
  Tabellenimportergebnis e;
  std::array<int, importfeldanzahl> breite{};
  for (int r = 0; r < importfeldanzahl; ++r) {
    // The widths are read before the transaction starts, so a missing column throws before
    // anything is written.
    const Spalte* sp = db.spalte("Sauen", importfelder()[r]);
    if (!sp) throw DatenbankFehler(QString("Der Tabelle \"Sauen\" fehlt das Feld \"%1\".").arg(importfelder()[r]));
    breite[r] = sp->breite;
  }
  // Stored ear tags in the form the duplicate test compares them; one read, then a set.
  QSet<QString> ohrmarken;
  if (o.ohrmarkenpruefung) {
    Abfrage a = db.abfrage("select Ohrmarke from Sauen where Ohrmarke is not null");
    while (a.naechste()) ohrmarken.insert(vergleichsform(a.text(0)));
  }
  QStringList felder = importfelder();
  QStringList platz;
  for (int r = 0; r < importfeldanzahl; ++r) {
    // Each column name is double-quoted, as the umlaut names need, and bound by position: field r
    // is ?r+1.
    felder[r] = u'"' + felder[r] + u'"';
    platz << QString("?%1").arg(r + 1);
  }
  // The defaults of every new animal; Statusabfrage stays empty so the status computation sees it.
  const QString sql =
      "insert into Sauen (" + felder.join(", ") +
      ", BoxDatum, Belegungsart, N_Belegung, N_Ferkelung, L_Belegung, L_Ferkelung, \"L_Trächtigkeit\", "
      "L_Absetzung, Anz_Belegungen, Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, Zugangsgewicht_kg, "
      "Einkaufspreis, Abgangsgewicht_kg, Verkaufspreis, Status, Zugangsgrund, Selektiert, Infos, Aenderung, "
      "Statusabfrage, Mechanische_Amme) values (" +
      platz.join(", ") +
      ", null, null, null, null, null, null, null, null, 0, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '', '', 'N')";

  // Every return before bestaetigen, including a throw from ausfuehren, leaves the transaction
  // unconfirmed.
  Transaktion tx(db);
  Anweisung ins(db, sql);
  QString letzte;
  Satz satz;
  bool kopf = true;
  while (naechster(&satz)) {
    if (kopf) {
      kopf = false;
      continue;
    }
    const QStringList& zellen = satz.felder;
    bool leer = true;
    for (const QString& z : zellen)
      if (!z.trimmed().isEmpty()) leer = false;
    if (leer) {
      ++e.leerzeilen;
      continue;
    }
    // value() gives an empty string for a column past the end of a short row.
    auto zelle = [&](int r) { return o.spalte[r] >= 0 ? zellen.value(o.spalte[r]) : QString(); };
    if (o.ohrmarkenpruefung) {
      const QString marke = vergleichsform(zelle(importOhrmarke));
      // Because each inserted tag is added to the set below, a second row with the same tag in the
      // file is skipped as well.
      if (marke.isEmpty() || ohrmarken.contains(marke)) {
        ++e.uebersprungen;
        continue;
      }
    }
    for (int r = 0; r < importfeldanzahl; ++r) {
      QVariant v;
      // Unassigned fields get Sau for Art, null for dates and an empty string for everything else.
      if (o.spalte[r] >= 0) v = importwert(r, zelle(r), breite[r]);
      else if (r == importArt) v = QStringLiteral("Sau");
      else if (!importfelder()[r].endsWith("datum")) v = QString();
      ins.binden(r + 1, v);
      if (r == importNummer) letzte = v.toString();
      // The tag is stored as bound, after any cut to the column width, so later rows are compared
      // with what was written.
      if (r == importOhrmarke && o.ohrmarkenpruefung) ohrmarken.insert(vergleichsform(v.toString()));
    }
    ins.ausfuehren();
    ++e.importiert;
    if (fortschritt && e.importiert % 500 == 0) fortschritt(e.importiert, letzte);
  }
  // The source's error is checked only after its last record; a failed read discards the counts
  // together with the rows.
  if (const QString f = lesefehler(); !f.isEmpty()) {
    Tabellenimportergebnis fehlschlag;
    fehlschlag.lesefehler = f;
    return fehlschlag;  // the transaction is rolled back
  }
  tx.bestaetigen();
  if (fortschritt) fortschritt(e.importiert, letzte);
  return e;
}

}  // namespace

Tabellenimportergebnis tabelleimportieren(Datenbank& db, const Satzdatei& datei, const Tabellenimportoptionen& o,
                                          const std::function<void(int, const QString&)>& fortschritt) {
  qsizetype i = 0;
  return importieren(
      db,
      [&](Satz* s) {
        // i is captured by reference, so each call hands out the next record and returns false
        // once the records are used up.
        if (i >= datei.saetze.size()) return false;
        *s = datei.saetze[i++];
        return true;
      },
      [&] { return datei.fehler; }, o, fortschritt);
}

Tabellenimportergebnis tabelleimportieren(Datenbank& db, Satzstrom& strom, const Tabellenimportoptionen& o,
                                          const std::function<void(int, const QString&)>& fortschritt) {
  return importieren(db, [&](Satz* s) { return strom.naechster(s); }, [&] { return strom.fehler(); }, o,
                     fortschritt);
}

QString importvorschau(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // The preview holds 32,000 characters: the first megabyte gives them in any code.
  return importvorschau(f.read(1 << 20));
}

}  // namespace ebrix
