#pragma once
// The work plan: which tasks of the chosen work-plan definitions (Arbeitsplanoptionen) fall due
// for the animals in stock within a period, and which animals are still under a withdrawal
// period ("Fleischverkaufssperre"). Plain functions over the database (see core/bericht.h);
// the window EB_Arbeitsplan gathers the inputs and shows the result.
//
//   Arbeitsplanvorgabe v;  v.start = "15.06.2024";  v.ende = "21.06.2024";  v.plaene = {"Belegung"};
//   const Arbeitsplanergebnis e = arbeitsplan(db, v);
//   if (e.gerechnet()) { textdateiSchreiben(arbeitsplanpocketpfad(), e.pocket); show(e.liste); }

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

// The animal's fields a row can show, in this order: Nummer, Art, Stallnr, Gruppe.
using Arbeitsplanfelder = std::array<bool, 4>;

struct Arbeitsplanvorgabe {
  int art = 0;              // 0 the list ("Termin-&Liste"), 1 the day table ("&Tabellarische Liste")
  QString start;            // first day of the period, "dd.mm.yyyy" (tdat(0))
  QString ende;             // last day, "dd.mm.yyyy" (enddatum)
  QStringList plaene;       // the ticked plans, in the order of the plan list
  bool nurSauen = false;    // "Nur Sauen berücksichtigen"
  bool wartezeit = false;   // "Wartezeit (Fleischverkauf) listen"
  Arbeitsplanfelder felder{true, false, false, false};
  int sortierung = 0;       // day table: 0 Nummer, 1 Art, 2 Stallnr, 3 Gruppe (each then Nummer)
  QString marke = QStringLiteral("X");  // t(0): a day inside a task's window
  QString frei = QStringLiteral(" ");   // t(1): a free day
};

// One task due for one animal.
struct Terminzeile {
  QString vom, bis;  // the task's window, "dd.mm.yyyy"
  QString termin;    // Arbeitsart, or "Fleischverkaufssperre"
  qint64 tier = 0;   // ID of the animal
  QString nummer, art, stallnr, gruppe;  // its fields, through sqltext
  bool operator==(const Terminzeile&) const = default;
};

struct Arbeitsplanergebnis {
  QStringList befunde;      // failed input checks: nothing computed
  bool keineTiere = false;  // no animal in the set: nothing computed
  Arbeitsplanfelder felder{};  // the fields after the run ticked what it needs
  QVector<Terminzeile> zeilen;  // the rows as computed (animals in ID order, plans in list order)
  Liste liste;                  // the list or day table, sorted
  QStringList pocket;           // the lines of EB_Arbeitsplan_Pocket.txt
  bool gerechnet() const { return befunde.isEmpty() && !keineTiere; }
};

// The reasons box's lead sentence and its one finding.
inline const QString arbeitsplanlead = QStringLiteral("Die Arbeitspläne können nicht berechnet werden, weil...");
QStringList arbeitsplanpruefen(const Arbeitsplanvorgabe& v);

// get_feldname: the field of Sauen for a date's display name ("Letzte Belegung" -> "L_Belegung"),
// "" for every other text.
QString arbeitsplanfeldname(const QString& anzeigename);

// The fields: none ticked gives all four; then, when animals were found, "Nummer" and the field
// of the chosen sort are ticked as well.
Arbeitsplanfelder arbeitsplanfelder(Arbeitsplanfelder felder, int sortierung, bool tierevorhanden);

// The marks of the day table: an empty (blank) mark becomes "X" or " "; two equal marks become
// "X" and " " and the result is true (the window then says so).
bool arbeitsplanmarken(QString* marke, QString* frei);
inline const QString arbeitsplangleichemarken = QStringLiteral(
    "Sie dürfen keinesfalls für die vorhandenen und freien Termine das gleiche Zeichen verwenden. Ebrix ersetzt "
    "deshalb Ihre Angaben durch Standard-Werte.");

// The whole run: checks, the rows, the list or day table and the handheld file's lines.
Arbeitsplanergebnis arbeitsplan(Datenbank& db, const Arbeitsplanvorgabe& v, const Fortschritt& fortschritt = {});

// The rows alone: definitions looked up by name, every animal in stock read by one query that also
// brings its latest withdrawal date (through the index on Behandlung.Kennung).
QVector<Terminzeile> arbeitsplanzeilen(Datenbank& db, const Arbeitsplanvorgabe& v, bool* tierevorhanden = nullptr,
                                       const Fortschritt& fortschritt = {});
// The same rows read animal by animal, as the rules are written (the yardstick for tests and
// benchmarks): every definition searched per animal and plan, one withdrawal query per animal.
QVector<Terminzeile> arbeitsplanzeilenEinzeln(Datenbank& db, const Arbeitsplanvorgabe& v,
                                              bool* tierevorhanden = nullptr);

// The list (vom, bis, termin, fields; sorted by vom, bis, nummer) or the day table (fields, one
// column "WT" per day, termin, vom, bis; sorted by the chosen field and nummer; five header rows
// above: weekdays, days, months, years, an empty row).
Liste arbeitsplanliste(const QVector<Terminzeile>& zeilen, const Arbeitsplanvorgabe& v);
// One line per row of the list: vom, bis, termin, nummer, stallnr, each followed by a TAB.
QStringList arbeitsplanpocket(const Liste& liste);
// datenordner + "EB_Arbeitsplan_Pocket.txt"
QString arbeitsplanpocketpfad();

}  // namespace ebrix
