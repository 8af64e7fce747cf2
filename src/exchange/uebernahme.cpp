/*
 * Takes the previous version's data over into the current database in two phases. First every
 * table named by alletabellen is read from the old file into memory and checked, and a plan is
 * built that maps each old column to a current field; columns with no match are only listed. Only
 * after that does anything change: an optional compact copy is saved, then one transaction empties
 * all the tables and refills them, renumbers litters and recomputes derived fields. A failure in
 * either phase is caught and returned as German text; in the second phase the transaction is then
 * never confirmed.
 */
#include "exchange/uebernahme.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <map>
#include <new>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "exchange/altdatenbank.h"
#include "movements/neuberechnung.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// Rows that belong to an animal through Kennung; each animal's rows are inserted right after the
// animal, table by table in this order.
const QStringList ereignistabellen = {"Belegung",  "Ferkelung",    "Absetzung",  "Trächtigkeit",
                                      "Verluste",  "Verschiebung", "Behandlung", "Ferkelverkauf"};
// Copied after the stock groups, in this order.
const QStringList stammtabellen = {"Stammdaten_Gruppe",       "Stammdaten_Rasse",        "Stammdaten_Stallnummer",
                                   "Stammdaten_Zugangsgrund", "Stammdaten_Abgangsgrund", "Stammdaten_Kunde",
                                   "Stammdaten_Bemerkung",    "Medikamente",             "Arbeitsplanoptionen",
                                   "Termine"};

// Builds 20 names: Sauen, 8 event tables, the first 7 master tables, then Medikamente,
// Bestandsoptionen, Arbeitsplanoptionen and Termine. Reading, checking and deleting all follow
// this order.
QStringList alletabellen() {
  QStringList t{"Sauen"};
  t << ereignistabellen << stammtabellen.mid(0, 7) << "Medikamente" << "Bestandsoptionen" << "Arbeitsplanoptionen"
    << "Termine";
  return t;
}

// Which old column goes into which current field; ID (and Kennung, set by the takeover) never.
struct Spaltenplan {
  // Built once per table in phase 1 and reused for every row of that table.
  QVector<QPair<int, QString>> felder;  // old column index -> current field name
};

Felder zeilenfelder(const Alttabelle& t, const Spaltenplan& plan, int zeile) {
  Felder f;
  // The two extra slots leave room for Kennung and for one field added by feldsetzen.
  f.reserve(plan.felder.size() + 2);
  for (const auto& [i, feld] : plan.felder) f.append({feld, t.zeilen[zeile][i]});
  return f;
}

// Gives the field its value, adding it when the copied row has no such field.
void feldsetzen(Felder& f, const QString& name, const QVariant& neu) {
  bool gesetzt = false;
  // The loop does not stop at the first match, so every entry with that name gets the value.
  for (auto& [feld, wert] : f)
    if (feld == name) {
      wert = neu;
      gesetzt = true;
    }
  if (!gesetzt) f.append({name, neu});
}

// The library's English words never reach the user: out of memory is said in German, anything
// else is named as an internal failure with the library's text for support.
QString systemfehlertext(const std::exception& f) {
  // Checks the dynamic type, so any exception derived from bad_alloc gets the out-of-memory text.
  if (dynamic_cast<const std::bad_alloc*>(&f)) return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
  return QStringLiteral("Interner Fehler beim Lesen oder Schreiben der Daten (%1).").arg(QString::fromLocal8Bit(f.what()));
}

}  // namespace

bool altversionvorhanden(const QString& ordner) {
  // An empty folder would otherwise test the two file names relative to the working directory.
  if (ordner.isEmpty()) return false;
  const QString o = ordnermitstrich(ordner);
  return QFileInfo(o + altprogramm).isFile() && QFileInfo(o + altdatenbankname).isFile();
}

Uebernahmeergebnis datenuebernehmen(Datenbank& db, const QString& altordner, const Uebernahmeoptionen& optionen) {
  Uebernahmeergebnis e;
  e.protokoll << "Die Datenübernahme wurde angestartet.";
  const QStringList tabellen = alletabellen();
  std::map<QString, Alttabelle> alt;
  std::map<QString, Spaltenplan> plan;
  try {
    // 1. Open, read and check the old file and map its columns; nothing is changed yet.
    e.protokoll << "Die Datenbank von EBRIX 1.0 wird gelesen und geprüft.";
    Altdatenbank quelle(ordnermitstrich(altordner) + altdatenbankname);
    for (const QString& name : tabellen) {
      // Each target table must exist before its old table is read, so the error names the first
      // table that is missing.
      if (!db.tabellevorhanden(name))
        throw DatenbankFehler(QString("In der Datenbank von EBRIX 2.0 fehlt die Tabelle \"%1\".").arg(name));
      Alttabelle t = quelle.tabellelesen(name);
      const bool ereignis = ereignistabellen.contains(name);
      // ID links events to animals; Nummer fills the log lines and Verluste.Muttersau in phase 3.
      if (name == "Sauen" && (t.spalte("ID") < 0 || t.spalte("Nummer") < 0))
        throw DatenbankFehler("Der Tabelle \"Sauen\" der alten Datenbank fehlen die Felder \"ID\" und \"Nummer\".");
      if (ereignis && t.spalte("Kennung") < 0)
        throw DatenbankFehler(
            QString("Der Tabelle \"%1\" der alten Datenbank fehlt das Feld \"Kennung\".").arg(t.name));
      Spaltenplan p;
      for (int i = 0; i < t.spalten.size(); ++i) {
        const QString& n = t.spalten[i].name;
        // ID is skipped in every table and Kennung in event tables: the inserts assign their own
        // values.
        if (n.compare("ID", Qt::CaseInsensitive) == 0) continue;
        if (ereignis && n.compare("Kennung", Qt::CaseInsensitive) == 0) continue;
        // The field name stored is the one db.spalte returns, not the old column's spelling.
        const Spalte* sp = db.spalte(name, n);
        if (!sp) {
          e.zurueckgelassen << t.name + u'.' + n;
          continue;
        }
        p.felder.append({i, sp->name});
      }
      plan[name] = p;
      alt[name] = std::move(t);
    }
  } catch (const DatenbankFehler& f) {
    e.fehler = f.meldung;
    e.protokoll << "Die Datenbank von EBRIX 1.0 kann nicht übernommen werden: " + f.meldung
                << "Es wurde nichts verändert.";
    return e;
  } catch (const std::exception& f) {
    e.fehler = systemfehlertext(f);
    e.protokoll << "Die Datenbank von EBRIX 1.0 kann nicht übernommen werden: " + e.fehler << "Es wurde nichts verändert.";
    return e;
  }

  try {
    // 2. A copy of the current data before anything is replaced.
    if (!optionen.sicherungsdatei.isEmpty()) {
      // Runs before the transaction. If it throws, the handlers below run and no table has been
      // emptied yet.
      db.kompaktkopie(optionen.sicherungsdatei);
      e.protokoll << "Die bisherige Datenbasis wurde gesichert in " + QDir::toNativeSeparators(optionen.sicherungsdatei);
    }

    // 3. Replace everything in one transaction.
    Transaktion tx(db);
    e.protokoll << "Alle Tabelleninhalte in EBRIX 2.0 werden gelöscht";
    for (const QString& name : tabellen) db.ausfuehren(QString("delete from \"%1\"").arg(name));
    e.protokoll << "Die Tabelleninhalte wurden gelöscht" << "Die Tiere werden eingelesen:";

    const Alttabelle& sauen = alt["Sauen"];
    const int idspalte = sauen.spalte("ID");
    const int nummerspalte = sauen.spalte("Nummer");
    // Stallnr may be missing (-1); the log line then ends after " / ".
    const int stallspalte = sauen.spalte("Stallnr");
    QSet<qint64> altids;
    for (const auto& z : sauen.zeilen) altids.insert(z[idspalte].toLongLong());
    // Each event table's rows per old animal, in stored order.
    std::map<QString, QHash<qint64, QVector<int>>> zeilenje;
    // Groups row indices by old animal ID. Rows that match no animal are counted in ohnetier. The
    // exception is Ferkelverkauf rows whose Kennung is present and 0: these are herd sales, copied
    // in the block further down. A null Kennung is still counted.
    for (const QString& name : ereignistabellen) {
      const Alttabelle& t = alt[name];
      const int k = t.spalte("Kennung");
      auto& je = zeilenje[name];
      for (int i = 0; i < t.zeilen.size(); ++i) {
        const qint64 kennung = t.zeilen[i][k].toLongLong();
        if (altids.contains(kennung)) je[kennung].append(i);
        else if (!(name == "Ferkelverkauf" && kennung == 0 && t.zeilen[i][k].isValid())) ++e.ohnetier;
      }
    }

    QVector<qint64> neueids;
    const Spaltenplan& sauplan = plan["Sauen"];
    for (int z = 0; z < sauen.zeilen.size(); ++z) {
      const auto& zeile = sauen.zeilen[z];
      // einfuegen returns the new ID, which replaces Kennung in this animal's event rows.
      const qint64 neu = db.einfuegen("Sauen", zeilenfelder(sauen, sauplan, z));
      neueids << neu;
      ++e.tiere;
      ++e.zeilen["Sauen"];
      const qint64 altid = zeile[idspalte].toLongLong();
      for (const QString& name : ereignistabellen) {
        const Alttabelle& t = alt[name];
        // value() gives an empty vector for an animal without rows in this table.
        for (int i : zeilenje[name].value(altid)) {
          Felder f = zeilenfelder(t, plan[name], i);
          // Appended rather than set with feldsetzen: the plan never carries Kennung for event
          // tables.
          f.append({"Kennung", neu});
          // Overwrites any copied Muttersau with the number of the animal the row now belongs to.
          if (name == "Verluste") feldsetzen(f, "Muttersau", zeile[nummerspalte]);
          db.einfuegen(name, f);
          ++e.zeilen[name];
        }
      }
      e.protokoll << sqltext(zeile[nummerspalte]) + " / " + (stallspalte >= 0 ? sqltext(zeile[stallspalte]) : QString());
    }

    // Runs only after every animal and its events are inserted, so each litter is renumbered
    // against its animal's full set of rows.
    wurfnummernneu(db, neueids);

    {  // herd sales of no animal
      const Alttabelle& t = alt["Ferkelverkauf"];
      const int k = t.spalte("Kennung");
      for (int i = 0; i < t.zeilen.size(); ++i) {
        // Mirrors the test in the grouping loop: only rows whose Kennung is present and 0 are herd
        // sales.
        if (!t.zeilen[i][k].isValid() || t.zeilen[i][k].toLongLong() != 0) continue;
        Felder f = zeilenfelder(t, plan["Ferkelverkauf"], i);
        f.append({"Kennung", 0});
        db.einfuegen("Ferkelverkauf", f);
        ++e.zeilen["Ferkelverkauf"];
      }
    }
    {
      const Alttabelle& t = alt["Bestandsoptionen"];
      for (int i = 0; i < t.zeilen.size(); ++i) {
        Felder f = zeilenfelder(t, plan["Bestandsoptionen"], i);
        // Every copied stock group is set to Tierart "Alle", whether or not the old row had that
        // field.
        feldsetzen(f, "Tierart", QStringLiteral("Alle"));
        db.einfuegen("Bestandsoptionen", f);
        ++e.zeilen["Bestandsoptionen"];
      }
      e.protokoll << "Die Tabelle Bestandsoptionen wurde kopiert.";
    }
    for (const QString& name : stammtabellen) {
      const Alttabelle& t = alt[name];
      for (int i = 0; i < t.zeilen.size(); ++i) {
        db.einfuegen(name, zeilenfelder(t, plan[name], i));
        ++e.zeilen[name];
      }
      e.protokoll << "Die Tabelle " + name + " wurde kopiert.";
    }

    // Runs inside the transaction, so a failure here also leaves everything unconfirmed.
    sauendatenberechnen(db);
    e.protokoll << "Die Zähler und Termine aller Tiere wurden neu berechnet.";
    // The single confirmation point; any throw before it skips this line.
    tx.bestaetigen();
  } catch (const DatenbankFehler& f) {
    e.fehler = f.meldung;
    // Counts of rows that were written but not kept are cleared. ohnetier and zurueckgelassen
    // stay, since they describe the old file.
    e.zeilen.clear();
    e.tiere = 0;
    e.protokoll << "Fehler: " + f.meldung << "Die Übernahme wurde abgebrochen; alle Änderungen wurden zurückgenommen.";
    return e;
  } catch (const std::exception& f) {
    e.fehler = systemfehlertext(f);
    e.zeilen.clear();
    e.tiere = 0;
    e.protokoll << "Fehler: " + e.fehler << "Die Übernahme wurde abgebrochen; alle Änderungen wurden zurückgenommen.";
    return e;
  }

  // Both notes are logged only after a successful takeover.
  if (e.ohnetier > 0)
    e.protokoll << QString("%1 Bewegungsdaten ohne zugehöriges Tier wurden nicht übernommen.").arg(e.ohnetier);
  if (!e.zurueckgelassen.isEmpty())
    e.protokoll << "Diese Felder der alten Datenbank gibt es in EBRIX 2.0 nicht; sie wurden nicht übernommen: " +
                       e.zurueckgelassen.join(", ");
  // The main window computes every sow's status and refills its list when it is active again.
  statusneuberechnen = 1;
  // Together with the flag above, the main window's next activation recomputes status and reloads
  // the list.
  listeneuladen = 1;
  e.ok = true;
  e.protokoll << "Die Übernahme wurde erfolgreich abgeschlossen.";
  return e;
}

}  // namespace ebrix
