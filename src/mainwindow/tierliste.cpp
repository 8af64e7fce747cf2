/*
 * Builds the main animal list's select on Sauen from three filter indices and two sort fields,
 * sums the rows into the statistics line (cell by cell or from per-column value counts), steps
 * back a filter that leaves the list empty, deletes an animal with its bookings, and compacts the
 * database file. Compaction runs in a fixed order: the refusal check, removal of leftovers, the
 * compact copy, closing the connection, then one rename. When the rename fails, the connection is
 * reopened.
 */
#include "mainwindow/tierliste.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "core/stammlisten.h"
#include "platform/datenbank.h"
#include "platform/textdatei.h"

namespace ebrix {

const QStringList& tierlistenfelder() {
  // Built once; this order is the grid's column order, so inserting a name here shifts the index
  // of every later column.
  static const QStringList f = {
      "Art",          "Nummer",         "Gruppe",           "Stallnr",           "BoxDatum",      "Selektiert",
      "Ohrmarke",     "Tätowierung",    "Geburtsdatum",     "Anz_Belegungen",    "Anz_Ferkelungen",
      "Anz_Ferkel_Gesamt", "Anz_Ferkel_Lebend", "Status",   "Statusabfrage",     "Rasse",         "Belegungsart",
      "N_Belegung",   "N_Ferkelung",    "L_Belegung",       "L_Ferkelung",       "L_Trächtigkeit", "L_Absetzung",
      "Mechanische_Amme", "Zugangsdatum", "Zugangsgewicht_kg", "Einkaufspreis",   "Zugangsgrund",  "Lieferant",
      "Abgangsdatum", "Abgangsgewicht_kg", "Verkaufspreis",  "Abgangsgrund",      "Abnehmer",      "Infos",
      "Aenderung",    "ID"};
  return f;
}

Listenfilter filterbegrenzen(Listenfilter f) {
  // Each index outside its group falls back to 0, the widest option of that group.
  if (f.anzeige < 0 || f.anzeige > 4) f.anzeige = 0;
  if (f.verkauft < 0 || f.verkauft > 2) f.verkauft = 0;
  if (f.sauen < 0 || f.sauen > 5) f.sauen = 0;
  return f;
}

QString tierlistenabfrage(Datenbank& db, const Listenfilter& f, const QString& sort1, const QString& sort2,
                          bool* sortiert) {
  QString sql = "select " + tierlistenfelder().join(", ") + " from Sauen";
  // verkauft 2 (Alles) adds no condition, so a later condition must open the where clause itself.
  if (f.verkauft == 0)
    sql += " where ifnull(Abgangsdatum, '') = ''";
  else if (f.verkauft == 1)
    sql += " where ifnull(Abgangsdatum, '') <> ''";
  static const char* const arten[] = {"", "Sau", "Eber", "Mast", "Ferkel"};
  if (f.anzeige >= 1 && f.anzeige <= 4) {
    // Only the sale filter can have opened a clause; with verkauft 2, the kind filter opens it.
    sql += sql.contains("where") ? " and" : " where";
    sql += QString(" Art = '%1'").arg(arten[f.anzeige]);
  }
  // The sow status narrows only the Sauen view; with any other kind, f.sauen is ignored.
  if (f.anzeige == 1) {
    // The codes of the status computation; "_" is a plain character in these patterns.
    static const char* const muster[] = {"",
                                         " and Status like 'B%'",
                                         " and Status = 'B_T'",
                                         " and Status = 'S'",
                                         " and Status like '%G'",
                                         " and Status like 'B\\_NT%' escape '\\'"};
    if (f.sauen >= 1 && f.sauen <= 5) sql += muster[f.sauen];
  }
  // Sort fields come from the settings file: only real columns of Sauen reach the SQL.
  auto feld = [&](const QString& name) -> QString {
    // An unknown or misspelled name yields an empty string rather than reaching the SQL.
    return db.spaltevorhanden("Sauen", name.trimmed()) ? db.bezeichner("Sauen", name.trimmed()) : QString();
  };
  const QString erstes = sort1.trimmed().isEmpty() ? QString() : feld(sort1);
  // The second field counts only behind a valid first one: with sort1 not a column and sort2
  // "Nummer", there is no order at all and *sortiert becomes false.
  const QString zweites = sort2.trimmed().isEmpty() || erstes.isEmpty() ? QString() : feld(sort2);
  if (!erstes.isEmpty()) {
    sql += " order by " + erstes;
    if (!zweites.isEmpty()) sql += " ," + zweites;
  }
  if (sortiert) *sortiert = !erstes.isEmpty();
  return sql;
}

Tierstatistik tierstatistik(int zeilen, const Listenzelle& zelle) {
  Tierstatistik s;
  // The cell text goes through zahlwert and is rounded to a whole number before it is added.
  auto zahl = [&](int z, const char* spalte) { return qRound64(double(zahlwert(zelle(z, spalte)))); };
  for (int z = 1; z <= zeilen; ++z) {
    // Kinds other than these three, such as Ferkel, enter no kind counter but still add to the
    // sums below.
    const QString art = zelle(z, "Art");
    if (art == QLatin1String("Sau"))
      ++s.sauen;
    else if (art == QLatin1String("Eber"))
      ++s.eber;
    else if (art == QLatin1String("Mast"))
      ++s.mast;
    s.belegungen += zahl(z, "Anz_Belegungen");
    s.ferkelungen += zahl(z, "Anz_Ferkelungen");
    s.ferkelgesamt += zahl(z, "Anz_Ferkel_Gesamt");
    s.ferkellebend += zahl(z, "Anz_Ferkel_Lebend");
    if (zelle(z, "Selektiert") == QLatin1String("X")) ++s.selektiert;
  }
  return s;
}

Tierstatistik tierstatistik(const Spaltenhaeufigkeit& haeufigkeit) {
  Tierstatistik s;
  const QHash<QString, qint64> art = haeufigkeit("Art");
  s.sauen = int(art.value("Sau"));
  s.eber = int(art.value("Eber"));
  s.mast = int(art.value("Mast"));
  auto summe = [&](const char* spalte) {
    qint64 n = 0;
    const QHash<QString, qint64> h = haeufigkeit(spalte);
    // Each distinct text is parsed once and weighted by its count: the text "3" standing in 5 rows
    // adds 15.
    for (auto it = h.cbegin(); it != h.cend(); ++it) n += qRound64(double(zahlwert(it.key()))) * it.value();
    return n;
  };
  s.belegungen = summe("Anz_Belegungen");
  s.ferkelungen = summe("Anz_Ferkelungen");
  s.ferkelgesamt = summe("Anz_Ferkel_Gesamt");
  s.ferkellebend = summe("Anz_Ferkel_Lebend");
  s.selektiert = int(haeufigkeit("Selektiert").value("X"));
  return s;
}

QString statistiktext(const Tierstatistik& s) {
  return QString("Statistik:   Sauen=%1   Eber=%2   Mast=%3   Belegungen=%4   Ferkelungen=%5   Ferkel-Gesamt=%6"
                 "   Ferkel-Lebend=%7   Ferkel-Tot=%8   Selektiert=%9")
      .arg(s.sauen)
      .arg(s.eber)
      .arg(s.mast)
      .arg(s.belegungen)
      .arg(s.ferkelungen)
      .arg(s.ferkelgesamt)
      .arg(s.ferkellebend)
      .arg(s.ferkelgesamt - s.ferkellebend)
      .arg(s.selektiert);
}

bool filterkorrigieren(int zeilen, Listenfilter& f) {
  // Only the sale and kind filters are tested; a sauen index alone never narrows, because it acts
  // only with anzeige 1.
  if (zeilen > 0 || (f.anzeige == 0 && f.verkauft == 0)) return false;
  // One filter is reset per call. With verkauft 1, sauen 3 and anzeige 1, the first call resets
  // only verkauft; the caller reloads and calls again while the list stays empty.
  if (f.verkauft != 0)
    f.verkauft = 0;
  else if (f.sauen != 0)
    f.sauen = 0;
  else
    f.anzeige = 0;
  return true;
}

QString korrekturmeldung() {
  return "In der aktuellen Einstellung können keine Tiere angezeigt werden." + zeilenumbruch + zeilenumbruch +
         "Die Anzeige wird korrigiert.";
}

void sortierungbegrenzen(int& spalte, int& zustand, int spalten) {
  // A column outside 1..spalten becomes 1; any state other than 1 or 2 becomes 0.
  if (spalte <= 0 || spalte > spalten) spalte = 1;
  if (zustand != 1 && zustand != 2) zustand = 0;
}

void tierloeschen(Datenbank& db, qint64 id) {
  Transaktion t(db);
  // The bookings go before the animal row, and both are committed together only by bestaetigen.
  buchungenloeschen(db, {id});
  db.ausfuehren("delete from Sauen where ID = ?", {id});
  t.bestaetigen();
}

// The last three characters are replaced: "daten.mdb" gives "daten.$$$".
QString komprimierungsdateiname(const QString& pfad) { return pfad.left(pfad.size() - 3) + "$$$"; }

QString komprimierungverweigert(Datenbank& db, const QString& pfad) {
  // A refused write says nothing after the damage was told once: the refusal says it here.
  if (schadenGesagt(db))
    return QString("Die Datenbank \"%1\" wird nicht komprimiert, weil sie beschädigt ist. Damit nichts weiter "
                   "verloren geht, wird nichts mehr gespeichert. Bitte beenden Sie das Programm und spielen Sie die "
                   "letzte Datensicherung zurück.")
        .arg(QDir::toNativeSeparators(db.pfad()));
  // A reason the connection gives for holding its writes is returned as it stands.
  if (const QString grund = db.schreibsperrgrund(); !grund.isEmpty()) return grund;
  // The rename would replace even a file the user may not write: its folder allows it.
  const bool schreibbar = !db.nurlesbar();
  // The file itself is tested for write access, since the rename would succeed on any file in a
  // writable folder.
  if (schreibbar && ::access(QFile::encodeName(pfad).constData(), W_OK) == 0) return {};
  return fehlermeldung(SQLITE_READONLY, {});
}

namespace {
// The copy and its journal, as a killed or failed run may have left them (never a folder).
void komprimierungsresteloeschen(const QString& kopie) {
  for (const QString& p : {kopie, kopie + "-journal"})
    if (QFileInfo(p).isFile()) QFile::remove(p);
}
}  // namespace

bool datenbankkomprimieren(Datenbank& db, const QString& pfad, QString* fehler) {
  if (const QString nein = komprimierungverweigert(db, pfad); !nein.isEmpty()) {
    if (fehler) *fehler = nein;
    return false;
  }
  const QString kopie = komprimierungsdateiname(pfad);
  // Leftovers go first, so the copy never starts on an old file of the same name.
  komprimierungsresteloeschen(kopie);
  try {
    db.kompaktkopie(kopie);
  } catch (const DatenbankFehler& e) {
    komprimierungsresteloeschen(kopie);
    // The copy reads every row of the file: the file itself is asked before the failure is told.
    if (dateiBeschaedigt(db))
      throw DatenbankFehler(beschaedigtmeldung(pfad), SQLITE_CORRUPT, db.pfad());
    if (fehler) *fehler = e.meldung;
    return false;
  }
  // The connection is closed before the rename, so it no longer uses the file that is replaced.
  db.schliessen();
  // One rename replaces the file: at every moment either the old or the new database is there.
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(kopie.toStdU16String()), std::filesystem::path(pfad.toStdU16String()),
                          ec);
  if (ec) {
    // The old file is still in place here: only the copy is removed, and reopening it restores the
    // connection. A failed reopen adds its message below the rename's reason.
    komprimierungsresteloeschen(kopie);
    if (fehler) *fehler = schreibfehlergrund(ec.value());
    try {
      db.oeffnen(pfad);
    } catch (const DatenbankFehler& e) {
      if (fehler) *fehler += zeilenumbruch + e.meldung;
    }
    return false;
  }
  // On success db stays closed, and the caller has to open the new file.
  return true;
}

}  // namespace ebrix
