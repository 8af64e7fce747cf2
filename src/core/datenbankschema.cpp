/*
 * Defines the program's twenty tables once and derives from that one list both the table names and
 * the statements that build a new file, so creation and checking always agree. A new file is built
 * under "<pfad>.neu" in one transaction and renamed into place only after the commit. Opening ties
 * the steps together in a fixed order: the check note is read and then removed, the file is
 * created or opened, checked, with the page check left out while the note holds, and then
 * upgraded, with the global connection closed again on any failure. The upgrade adds the three
 * Sauen columns that the table check is told to tolerate.
 */
#include "core/datenbankschema.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// One table's definition. Each entry in indexe has the form "name(Feld)" and is split at its first
// '(' by datenbankanweisungen.
struct Tabelle {
  QString name;
  QString ddl;
  QStringList indexe;     // "name(Feld)"
  QStringList vorgaben;   // insert statements of the default rows
};

// Built on the first call and kept as a function-local static. The order of this list is the
// creation order, the order of datenbanktabellen and the order in which the checks name missing
// tables.
const QVector<Tabelle>& tabellendefinitionen() {
  static const QVector<Tabelle> t = {
      {"Sauen",
       "create table Sauen(Art TEXT (6), Nummer TEXT (15), Gruppe TEXT (20), Stallnr TEXT (10), "
       "BoxDatum DATETIME, Ohrmarke TEXT (20), Tätowierung TEXT (20), Geburtsdatum DATETIME, "
       "Anz_Belegungen LONG, Anz_Ferkelungen LONG, Anz_Ferkel_Gesamt LONG, Anz_Ferkel_Lebend LONG, "
       "Rasse TEXT (20), Status TEXT (5), Statusabfrage TEXT (1), Belegungsart TEXT (1), "
       "N_Belegung DATETIME, N_Ferkelung DATETIME, L_Belegung DATETIME, L_Ferkelung DATETIME, "
       "L_Trächtigkeit DATETIME, L_Absetzung DATETIME, Mechanische_Amme TEXT (1), "
       "Zugangsdatum DATETIME, Zugangsgewicht_kg SINGLE, Einkaufspreis CURRENCY, "
       "Zugangsgrund TEXT (20), Lieferant TEXT (20), Abgangsdatum DATETIME, Abgangsgewicht_kg SINGLE, "
       "Verkaufspreis CURRENCY, Abgangsgrund TEXT (20), Abnehmer TEXT (20), Selektiert TEXT (1), "
       "Infos TEXT (100), Aenderung TEXT (1), ID COUNTER)",
       {"art(Art)", "nummer(Nummer)", "stallnr(Stallnr)", "id(ID)"},
       {}},
      {"Belegung",
       "create table Belegung(Datum DATETIME, Ebernr TEXT (15), Deckanzahl LONG, Belegungart TEXT (1), "
       "Belegungsstation TEXT (20), Kosten CURRENCY, Kommentar TEXT (20), Bemerkung TEXT (20), "
       "Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kosten(Kosten)", "kennung(Kennung)"},
       {}},
      {"Ferkelung",
       "create table Ferkelung(Datum DATETIME, LNr SHORT, LNrJahr SHORT, Ferkel_Gesamt SHORT, "
       "Ferkel_Lebendig SHORT, Ferkel_Tot SHORT, Stück_Gewicht_kg SINGLE, Kosten CURRENCY, "
       "Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kosten(Kosten)", "kennung(Kennung)"},
       {}},
      {"Absetzung",
       "create table Absetzung(Datum DATETIME, Anzahl_Ferkel SHORT, Stück_Gewicht_kg SINGLE, "
       "Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kennung(Kennung)"},
       {}},
      {"Trächtigkeit",
       "create table Trächtigkeit(Datum DATETIME, Trächtig TEXT (1), Kosten CURRENCY, "
       "Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kosten(Kosten)", "kennung(Kennung)"},
       {}},
      {"Verluste",
       "create table Verluste(Datum DATETIME, Anzahl_Ferkel SHORT, Grund TEXT (20), Kosten CURRENCY, "
       "Muttersau TEXT (15), Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kosten(Kosten)", "muttersau(Muttersau)", "kennung(Kennung)"},
       {}},
      {"Verschiebung",
       "create table Verschiebung(Datum DATETIME, Anzahl_Ferkel SHORT, Zu_Saunr TEXT (15), "
       "Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kennung(Kennung)"},
       {}},
      {"Behandlung",
       "create table Behandlung(Datum DATETIME, Behandlungsart TEXT (20), Medikament TEXT (20), "
       "Menge SINGLE, Einheit TEXT (2), Verabreichungsart TEXT (20), Wartezeit_Tage LONG, "
       "Wartezeit_Datum DATETIME, Tierarzt TEXT (20), Beleg_Nr TEXT (20), Kosten CURRENCY, "
       "Kommentar TEXT (20), Bemerkung TEXT (20), Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "kosten(Kosten)", "kennung(Kennung)"},
       {}},
      {"Ferkelverkauf",
       "create table Ferkelverkauf(Datum DATETIME, Anzahl_Einkauf SHORT, Anzahl_Verkauf SHORT, "
       "Preis_je_Stück CURRENCY, Einnahmen CURRENCY, Ausgaben CURRENCY, Stück_Gewicht_kg SINGLE, "
       "Gesamtgewicht_kg SINGLE, Kunde TEXT (20), Muttersau TEXT (15), Kommentar TEXT (20), "
       "Kennung LONG, ID COUNTER)",
       {"datum(Datum)", "einnahmen(Einnahmen)", "ausgaben(Ausgaben)", "muttersau(Muttersau)",
        "kennung(Kennung)"},
       {}},
      {"Medikamente",
       "create table Medikamente(Medikament TEXT (20), Menge SINGLE, Einheit TEXT (2), "
       "Wartezeit_Tage LONG, Kosten_je_Gabe CURRENCY, Behandlungsart TEXT (20), "
       "Verabreichungsart TEXT (20), ID COUNTER)",
       {"medikament(Medikament)"},
       {}},
      {"Bestandsoptionen",
       "create table Bestandsoptionen(Tiergruppe TEXT (20), Tierart TEXT (7), Alter_von INTEGER, "
       "Alter_bis INTEGER, Zeit TEXT (6), Geschlecht TEXT (1), Wert CURRENCY, Mindestferkelung SHORT, "
       "Belegt TEXT (1), ID COUNTER)",
       {"tiergruppe(Tiergruppe)"},
       {"insert into Bestandsoptionen(Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, Wert, "
        "Mindestferkelung, Belegt) values ('Alle Schweine', 'Alle', 0, 99, 'Jahre', 'E', 250, 0, 'N')",
        "insert into Bestandsoptionen(Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, Wert, "
        "Mindestferkelung, Belegt) values ('Alle Sauen', 'Sau', 0, 99, 'Jahre', 'W', 250, 0, 'N')",
        "insert into Bestandsoptionen(Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, Wert, "
        "Mindestferkelung, Belegt) values ('Alle Eber', 'Eber', 0, 99, 'Jahre', 'M', 250, 0, 'N')",
        "insert into Bestandsoptionen(Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, Wert, "
        "Mindestferkelung, Belegt) values ('Belegte Sauen', 'Sau', 0, 99, 'Jahre', 'W', 250, 0, 'J')"}},
      {"Arbeitsplanoptionen",
       "create table Arbeitsplanoptionen(Arbeitsart TEXT (20), Tage_von INTEGER, Tage_bis INTEGER, "
       "Bezugstermin TEXT (20), Aktiv_gross TEXT (20), Aktiv_klein TEXT (20), Erledigt_gross TEXT (20), "
       "Erledigt_klein TEXT (20), ID COUNTER)",
       {"arbeitsart(Arbeitsart)"},
       {"insert into Arbeitsplanoptionen(Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, "
        "Aktiv_klein, Erledigt_gross, Erledigt_klein) values ('Belegung', 4, 8, 'Letzte Absetzung', '', '', "
        "'Letzte Belegung', 'Letzte Absetzung')",
        "insert into Arbeitsplanoptionen(Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, "
        "Aktiv_klein, Erledigt_gross, Erledigt_klein) values ('Ferkelung', 113, 119, 'Letzte Belegung', '', "
        "'', 'Letzte Ferkelung', 'Letzte Belegung')",
        "insert into Arbeitsplanoptionen(Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, "
        "Aktiv_klein, Erledigt_gross, Erledigt_klein) values ('Absetzung', 28, 32, 'Letzte Ferkelung', '', "
        "'', 'Letzte Absetzung', 'Letzte Ferkelung')",
        "insert into Arbeitsplanoptionen(Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, "
        "Aktiv_klein, Erledigt_gross, Erledigt_klein) values ('Trächtigkeitskontr.', 20, 24, "
        "'Letzte Belegung', '', '', 'Letzte Trächtigkeit', 'Letzte Belegung')"}},
      {"Termine",
       "create table Termine(Terminart TEXT (20), Datum DATETIME, Wiederholung TEXT (15), ID COUNTER)",
       {"datum(Datum)"},
       {}},
      {"Stammdaten_Gruppe",
       "create table Stammdaten_Gruppe(Inhalt TEXT (20))",
       {},
       {"insert into Stammdaten_Gruppe(Inhalt) values ('Zuchtsau')",
        "insert into Stammdaten_Gruppe(Inhalt) values ('Läufer')",
        "insert into Stammdaten_Gruppe(Inhalt) values ('Zuchteber')",
        "insert into Stammdaten_Gruppe(Inhalt) values ('Mastschwein')"}},
      {"Stammdaten_Stallnummer", "create table Stammdaten_Stallnummer(Inhalt TEXT (10))", {}, {}},
      {"Stammdaten_Rasse",
       "create table Stammdaten_Rasse(Inhalt TEXT (20))",
       {},
       {"insert into Stammdaten_Rasse(Inhalt) values ('Pietrain')",
        "insert into Stammdaten_Rasse(Inhalt) values ('DL')"}},
      {"Stammdaten_Zugangsgrund", "create table Stammdaten_Zugangsgrund(Inhalt TEXT (20))", {}, {}},
      {"Stammdaten_Abgangsgrund", "create table Stammdaten_Abgangsgrund(Inhalt TEXT (20))", {}, {}},
      {"Stammdaten_Kunde", "create table Stammdaten_Kunde(Inhalt TEXT (20))", {}, {}},
      {"Stammdaten_Bemerkung", "create table Stammdaten_Bemerkung(Inhalt TEXT (20))", {}, {}},
  };
  return t;
}

// The fields of a table as its definition names them, in order.
QStringList felderderdefinition(const QString& ddl) {
  // Takes the text between the first '(' and the last ')', splits it at every comma and keeps the
  // first word of each part. Types such as "TEXT (20)" hold no comma, so each part is one field; a
  // type with a comma inside it would be split wrongly. Example: Termine gives Terminart, Datum,
  // Wiederholung, ID.
  const int auf = int(ddl.indexOf('(')), zu = int(ddl.lastIndexOf(')'));
  QStringList r;
  for (const QString& teil : ddl.mid(auf + 1, zu - auf - 1).split(','))
    r << teil.trimmed().section(' ', 0, 0);
  return r;
}

// A Sauen column together with the ALTER statement that adds it.
struct Spaltenzusatz {
  const char* feld;
  const char* ddl;
};
// Fields an older file may lack; the upgrade adds them.
constexpr Spaltenzusatz kZusaetze[] = {
    {"Aenderung", "ALTER TABLE Sauen ADD COLUMN Aenderung TEXT (1)"},
    {"Status", "ALTER TABLE Sauen ADD COLUMN Status TEXT (5)"},
    {"Statusabfrage", "ALTER TABLE Sauen ADD COLUMN Statusabfrage TEXT (1)"},
};

// Only these Sauen columns are exempt from the field check, so that an older file can still open
// and then be upgraded by datenbankaktualisieren.
bool nachruestbar(const QString& tabelle, const QString& feld) {
  if (tabelle != "Sauen") return false;
  for (const auto& z : kZusaetze)
    if (feld == z.feld) return true;
  return false;
}

// A case-insensitive prefix decides this, so "create index ..." also counts as DDL.
bool istddl(const QString& sql) {
  return sql.startsWith("create ", Qt::CaseInsensitive) || sql.startsWith("alter ", Qt::CaseInsensitive);
}

// Table and index statements go through jetddl; the default rows go through ausfuehren.
void anweisungausfuehren(Datenbank& db, const QString& sql) {
  if (istddl(sql))
    db.jetddl(sql);
  else
    db.ausfuehren(sql);  // constant default rows, no outside values
}

}  // namespace

const QStringList& datenbanktabellen() {
  static const QStringList namen = [] {
    QStringList r;
    for (const Tabelle& t : tabellendefinitionen()) r << t.name;
    return r;
  }();
  return namen;
}

// For each table, its create statement comes first, then one index statement per entry, then its
// default rows. Example: "kennung(Kennung)" on Belegung becomes "create index kennung on
// Belegung(Kennung)", because left(k) takes the name and mid(k) keeps the parentheses.
const QStringList& datenbankanweisungen() {
  static const QStringList anweisungen = [] {
    QStringList r;
    for (const Tabelle& t : tabellendefinitionen()) {
      r << t.ddl;
      for (const QString& i : t.indexe) {
        const int k = i.indexOf('(');
        r << QString("create index %1 on %2%3").arg(i.left(k), t.name, i.mid(k));
      }
      r << t.vorgaben;
    }
    return r;
  }();
  return anweisungen;
}

// The path itself is never overwritten. All work happens in the temporary file until the final
// rename.
void datenbankdateianlegen(const QString& pfad) {
  if (QFileInfo::exists(pfad))
    throw DatenbankFehler(QString("Die Datenbank \"%1\" besteht bereits und wird nicht neu angelegt.").arg(pfad));
  // A leftover of an interrupted creation is only ever the temporary file; it is rebuilt.
  const QString temp = pfad + ".neu";
  // The temporary file and its journal are removed so that building always starts from an empty
  // file.
  QFile::remove(temp);
  QFile::remove(temp + "-journal");
  // The connection is local, so it stays apart from datenbank(). It is closed before the rename so
  // that the file is released.
  try {
    Datenbank neu;
    neu.oeffnen(temp);
    Transaktion t(neu);
    for (const QString& sql : datenbankanweisungen()) anweisungausfuehren(neu, sql);
    t.bestaetigen();
    neu.schliessen();
  } catch (const DatenbankFehler& e) {
    // On a database error the temporary file is removed and the error is raised again with the
    // target path, keeping the original message and SQLite code.
    QFile::remove(temp);
    QFile::remove(temp + "-journal");
    throw DatenbankFehler(QString("Die Datenbank \"%1\" konnte nicht angelegt werden: %2").arg(pfad, e.meldung),
                          e.sqlitecode);
  }
  // The error_code form of rename reports failure without throwing. The UTF-16 conversion carries
  // non-ASCII characters of the path into the filesystem call.
  std::error_code fehler;
  std::filesystem::rename(std::filesystem::path(temp.toStdU16String()),
                          std::filesystem::path(pfad.toStdU16String()), fehler);
  // The file was fully built but not moved, so it is removed. The reason comes from
  // schreibfehlergrund with the system error value.
  if (fehler) {
    QFile::remove(temp);
    throw DatenbankFehler(QString("Die Datenbank \"%1\" konnte nicht angelegt werden: %2")
                              .arg(pfad, schreibfehlergrund(fehler.value())));
  }
}

// The global connection is closed first. If creation throws, it stays closed and is not opened
// again.
void datenbankanlegen() {
  datenbank().schliessen();
  datenbankdateianlegen(datenbankpfad);
  datenbank().oeffnen(datenbankpfad);
}

namespace {

// The note lives beside the database as "<pfad>.geprueft".
QString pruefvermerkdatei(const QString& pfad) { return pfad + QStringLiteral(".geprueft"); }

// The stamp is the size and the modification time in milliseconds, joined by a tab (for a
// 4096-byte file, "4096\t" followed by the time). It is empty when the file does not exist.
QByteArray dateistempel(const QString& pfad) {
  const QFileInfo f(pfad);
  if (!f.exists()) return {};
  return QByteArray::number(f.size()) + '\t' + QByteArray::number(f.lastModified().toMSecsSinceEpoch());
}

}  // namespace

// The note holds only when it can be read, the database exists and the note's first 200 bytes,
// trimmed, equal the current stamp.
bool pruefvermerkgilt(const QString& pfad) {
  QFile f(pruefvermerkdatei(pfad));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray stempel = dateistempel(pfad);
  return !stempel.isEmpty() && f.read(200).trimmed() == stempel;
}

// Without a database file there is no stamp, and nothing is written.
void pruefvermerksetzen(const QString& pfad) {
  const QByteArray stempel = dateistempel(pfad);
  if (stempel.isEmpty()) return;
  // A note that cannot be written only means a full check next time.
  textdateiSchreibenText(pruefvermerkdatei(pfad), QString::fromLatin1(stempel));
}

namespace {
// A test hook kept in a function-local static. It stays empty unless oeffnungspruefprobeSetzen
// sets it, and datenbankpruefen calls it only when it is set.
std::function<void()>& oeffnungspruefprobe() {
  static std::function<void()> p;
  return p;
}
}  // namespace

void oeffnungspruefprobeSetzen(std::function<void()> probe) { oeffnungspruefprobe() = std::move(probe); }

namespace {

// The advice to the farmer whose database file is damaged.
QString mitRuecksicherung(const QString& satz) { return satz + " Bitte spielen Sie die letzte Datensicherung zurück."; }

// Carries SQLITE_CORRUPT so that callers can tell damage apart from other errors.
DatenbankFehler schadenBeimOeffnen(const QString& datei) {
  return DatenbankFehler(
      mitRuecksicherung(
          QString("Die Datenbank \"%1\" ist beschädigt und wird nicht geöffnet, damit nichts weiter verloren geht.")
              .arg(datei)),
      SQLITE_CORRUPT);
}

// The checks run in a fixed order, and each one throws at its first finding: first table names
// taken over by other schema objects, then missing tables, then missing fields. The list fehlend
// is reused for the fields because it is empty whenever the table step passes.
void tabellenPruefen(Datenbank& db, const QString& datei) {
  // A view or the like under a table's name reads as the table but refuses every write.
  QStringList andere, ersetzt;
  {
    // The inner block ends the query before the next reads. Everything in sqlite_master that is
    // neither a table nor an index is collected, and names are compared case-insensitively.
    Abfrage a = db.abfrage("select name from sqlite_master where type <> 'table' and type <> 'index'");
    while (a.naechste()) andere << a.text(0);
  }
  for (const QString& t : datenbanktabellen())
    if (andere.contains(t, Qt::CaseInsensitive)) ersetzt << t;
  if (!ersetzt.isEmpty())
    throw DatenbankFehler(mitRuecksicherung(QString("Die Datenbank \"%1\" wird nicht geöffnet, weil diese Tabellen "
                                                    "durch Abfragen ersetzt sind: %2.")
                                                .arg(datei, ersetzt.join(", "))));
  QStringList fehlend;
  for (const QString& t : datenbanktabellen())
    if (!db.tabellevorhanden(t)) fehlend << t;
  // If none of the twenty tables is present, the file is taken as a foreign one rather than a
  // damaged one.
  if (fehlend.size() == datenbanktabellen().size())
    throw DatenbankFehler(QString("Die Datei \"%1\" ist keine Datenbank dieses Programms: sie enthält keine "
                                  "seiner Tabellen.")
                              .arg(datei));
  if (!fehlend.isEmpty())
    throw DatenbankFehler(QString("Die Datenbank \"%1\" ist unvollständig oder beschädigt. Es fehlen die "
                                  "Tabellen: %2.")
                              .arg(datei, fehlend.join(", ")));
  // Every defined field is checked except the retrofittable Sauen columns. Findings are named as
  // "Tabelle.Feld".
  for (const Tabelle& t : tabellendefinitionen())
    for (const QString& feld : felderderdefinition(t.ddl))
      if (!nachruestbar(t.name, feld) && !db.spaltevorhanden(t.name, feld)) fehlend << t.name + "." + feld;
  if (!fehlend.isEmpty())
    throw DatenbankFehler(QString("Die Datenbank \"%1\" ist unvollständig oder beschädigt. Es fehlen die "
                                  "Felder: %2.")
                              .arg(datei, fehlend.join(", ")));
}

}  // namespace

void datenbankpruefen(Datenbank& db, bool seitenpruefen, const QString& name) {
  // Messages name the file by name when one is given, and otherwise by its path in native
  // separators.
  const QString datei = name.isEmpty() ? QDir::toNativeSeparators(db.pfad()) : name;
  // Damage first: a damaged file is neither read on (an empty list, the first-start hint) nor written to.
  if (seitenpruefen) {
    // The test probe runs just before the page check.
    if (oeffnungspruefprobe()) oeffnungspruefprobe()();
    // the one rule of what is damage (platform/datenbank.h); short of memory and the like say so
    const Pruefbefund befund = ebrix::seitenpruefen(db, QStringLiteral("PRAGMA quick_check(1)"));
    // A check that could not finish raises NichtGeprueft, which carries the bare reason; a damage
    // finding raises the damage error.
    if (befund.art == Pruefbefund::Art::Ungeprueft)
      throw NichtGeprueft(QString("Die Datenbank \"%1\" kann nicht geprüft werden. %2").arg(datei, befund.text),
                          befund.text, befund.sqlitecode);
    if (befund.art == Pruefbefund::Art::Beschaedigt) throw schadenBeimOeffnen(datei);
  }
  try {
    tabellenPruefen(db, datei);
  } catch (const DatenbankFehler& e) {
    // A read of the schema that failed is no missing table: damage by the one rule, else not checked.
    if (e.sqlitecode == 0) throw;
    if (schadenscode(e.sqlitecode)) throw schadenBeimOeffnen(datei);
    throw NichtGeprueft(QString("Die Datenbank \"%1\" kann nicht geprüft werden. %2").arg(datei, e.meldung), e.meldung,
                        e.sqlitecode);
  }
}

// The file is opened on a probe connection of its own, so datenbank() is untouched.
void dateipruefen(const QString& pfad, const QString& name) {
  Datenbank probe;
  try {
    probe.oeffnen(pfad);
  } catch (const DatenbankFehler& e) {
    const QString grund = fehlergrund(e.sqlitecode);
    // An opening that fails with a nonzero code that is not damage raises NichtGeprueft. A code of
    // 0 or a damage code makes the file unreadable, and the reason is appended only when a code
    // exists.
    if (e.sqlitecode != 0 && !schadenscode(e.sqlitecode))
      throw NichtGeprueft(QString("Die Datenbank \"%1\" kann nicht geprüft werden. %2").arg(name, grund), grund,
                          e.sqlitecode);
    throw DatenbankFehler(QString("Die Datei \"%1\" ist keine lesbare Datenbank.").arg(name) +
                              (e.sqlitecode != 0 ? " " + grund : QString()),
                          e.sqlitecode);
  }
  // The check always includes the page check here.
  datenbankpruefen(probe, true, name);
}

void datenbankaktualisieren(Datenbank& db) {
  const auto& zusaetze = kZusaetze;
  bool fehlt = false;
  // The first pass looks for any missing column, so a current file returns without opening a
  // transaction.
  for (const auto& z : zusaetze) fehlt = fehlt || !db.spaltevorhanden("Sauen", z.feld);
  if (!fehlt) return;
  Transaktion t(db);
  for (const auto& z : zusaetze) {
    if (db.spaltevorhanden("Sauen", z.feld)) continue;
    db.jetddl(z.ddl);
    // Each added column is set to the empty text in every row, so existing sows get '' rather than
    // NULL.
    db.ausfuehren(QString("UPDATE Sauen SET %1 = ''").arg(z.feld));
  }
  // All added columns are committed together.
  t.bestaetigen();
}

void datenbankaktualisieren() { datenbankaktualisieren(datenbank()); }

QString datenbankoeffnen(const QString& pfad) {
  // The global path is set before anything else, so datenbankanlegen below uses it.
  datenbankpfad = pfad;
  Datenbank& db = datenbank();
  db.schliessen();
  ungeprueftGesagtSetzen(false);  // nothing is said yet of the file as opened now
  // The note holds for this opening only: a crash from here on leaves none, so the next start checks.
  const bool gesichert = pruefvermerkgilt(pfad);
  QFile::remove(pruefvermerkdatei(pfad));
  QString ungeprueft;
  try {
    if (!QFileInfo::exists(pfad)) {
      datenbankanlegen();
    } else {
      try {
        db.oeffnen(pfad);
      } catch (const DatenbankFehler& e) {
        // the program's file that cannot be read as a database is damaged: the backup holds the herd
        if (!schadenscode(e.sqlitecode)) throw;
        throw DatenbankFehler(mitRuecksicherung(e.meldung), e.sqlitecode);
      }
    }
    try {
      // The page check is left out only when the note was valid.
      datenbankpruefen(db, !gesichert);
    } catch (const NichtGeprueft& e) {
      // Not knowing is no damage: the farmer works on, told so, and the next start checks again.
      ungeprueft = e.grund;
      try {
        // The second attempt leaves out the page check. A plain DatenbankFehler raised here, such
        // as a missing table, passes on unchanged.
        datenbankpruefen(db, false);
      } catch (const NichtGeprueft& n) {
        // Without its tables read the program cannot work: it ends in those words, the file untouched.
        throw DatenbankFehler(QString("Die Datenbank \"%1\" kann nicht geöffnet werden. %2")
                                  .arg(QDir::toNativeSeparators(pfad), n.grund),
                              n.sqlitecode);
      }
    }
    datenbankaktualisieren(db);
  } catch (...) {
    db.schliessen();
    throw;
  }
  // Empty unless the page check could not be made.
  return ungeprueft;
}

QString datenbankoeffnen() { return datenbankoeffnen(datenordner + "ebrix2.mdb"); }

}  // namespace ebrix
