#pragma once
// How every report and statistic of the program is built.
//
// A report is a plain function of the database connection and an options value. It returns a
// list value (platform/liste.h) or lines of text, reads no settings and no window, asks nothing
// and shows nothing. Its input checks return their findings as texts ("...das 'Datum von' größer
// ist als das 'Datum bis'."), which the window shows under its lead sentence. It may report its
// progress through a Fortschritt. Beside it stands a plain per-animal form written straight from
// the rules, which tests compare with it on generated herds and benchmarks time beside it. Tests
// call it without a window on a small herd and compare the hand-off or text file with the one
// lying beside the test (tests/reports/goldendatei.h), several cases in one table-driven test.
//
// The window (core/berichtsfenster.h) is the frame, one call and the hand-off:
//
//   struct Beispieloptionen { bool nurSauen = false; };
//   Liste beispielliste(Datenbank& db, const Beispieloptionen& o) {
//     Liste l;
//     l.spaltehinzufuegen("nummer", "Nummer");
//     Abfrage q = db.abfrage("select Nummer from Sauen where Abgangsdatum is null and (? = 0 or Art = 'Sau')",
//                            {o.nurSauen ? 1 : 0});
//     while (q.naechste()) l.zeilehinzufuegen({sqltext(q.wert(0))});
//     return l;
//   }
//
//   void EB_Beispiel::ok_Click() {                     // a Berichtsfenster
//     const Beispieloptionen o{konnurweiblich->isChecked()};
//     Liste ergebnis;
//     if (berichtausfuehren([&](const Fortschritt&) { ergebnis = beispielliste(formdatenbank, o); }))
//       listeUebergeben(ergebnis);                   // or "Keine zu listenden Daten gefunden"
//   }
//
// This header holds the small plain rules the frame and the reports share.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace ebrix {

// Progress of a report: the step done so far and the number of steps ahead.
using Fortschritt = std::function<void(int wert, int maximum)>;

// ---------------------------------------------------------------- input checks

// The reasons box: the lead sentence (ending in "weil..."), umbrueche line breaks, then each
// finding followed by one line break.
QString befundetext(const QString& lead, const QStringList& befunde, int umbrueche = 1);

// ---------------------------------------------------------------- marked lists

// The marked items of a list as one text: ";" and each item followed by ";" (";" for none).
QString markiertetext(const QStringList& markiert);
// Whether the text holds the item between two ";" (exact, case-sensitive).
bool istmarkiert(const QString& text, const QString& eintrag);

// ---------------------------------------------------------------- SQL text

// A table or field name in double quotes ("" for a quote in it); the name itself is the caller's to check.
QString zitiert(const QString& name);

// ---------------------------------------------------------------- settings values

// A choice index read from the settings: the value when it lies in 0 .. anzahl-1, else vorgabe.
int einstellungsauswahl(int wert, int anzahl, int vorgabe = 0);

// ---------------------------------------------------------------- animal set

// The six choices of the animal set (optitieraus).
enum Tierauswahl { AlleTiere = 0, SelektierteTiere = 1, AlleSauen = 2, AlleEber = 3, AlleMasttiere = 4,
                   AktuellesTier = 5 };
inline constexpr int tierauswahlanzahl = 6;

// A main-list cell used as an animal's ID: the trimmed text as a whole number above 0, else none.
std::optional<qint64> tierid(const QString& zelle);

// The condition of Sauen for choices 1 to 5 ("" for 0, whose meaning each window gives) with its
// bound values; choice 5 binds the ID (no ID: a condition that holds for no animal). With a table
// name the fields are qualified by it (for joins with event tables, which have an ID too).
struct Bedingung {
  QString sql;
  QVariantList werte;
};
Bedingung tierauswahlbedingung(int auswahl, std::optional<qint64> aktuellesTier, const QString& tabelle = {});

}  // namespace ebrix
