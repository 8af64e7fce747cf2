#pragma once
// The contribution margin of the herd: income from selling animals and piglets minus the costs of
// buying them, of the recorded events and a flat feed charge per animal and year, by business
// year or by animal. Plain functions; the window is EB_Deckungsbeitrag.
//
// Money is summed exactly in ten-thousandths (core/geld.h). The feed charge of an animal for a
// year (or, by animal, for the whole span) is its rate times the days present, both ends counted,
// divided by 365, rounded once to the cent.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

// The ten items in column order: 0 and 1 are income, 2 to 9 costs.
inline constexpr int kPosten = 10;
enum Posten {
  Tierverkauf = 0, Ferkelverkauf = 1, Tiereinkauf = 2, Belegungskosten = 3, Ferkelungskosten = 4,
  Traechtigkeitskosten = 5, Ferkelverluste = 6, Behandlungskosten = 7, Ferkeleinkauf = 8, Futterkosten = 9
};
// The column captions of the items ("E_Tierverkauf" ...) and, at index 10, "Summe".
const std::array<QString, kPosten + 1>& postentitel();

// The lowest and the highest business year accepted, and the longest span (difference of years).
inline constexpr int kErstesWirtschaftsjahr = 1900;
inline constexpr int kLetztesWirtschaftsjahr = 2199;
inline constexpr int kHoechsteJahresspanne = 30;

// A year box's text as a year: exactly four digits within the accepted years, else none.
std::optional<int> wirtschaftsjahr(const QString& text);

// The findings that stop the report ("..." lines) for the two year texts as typed.
QStringList deckungsbeitragpruefen(const QString& vonjahr, const QString& bisjahr);

struct Deckungsbeitragsoptionen {
  int tierauswahl = AlleTiere;         // optitieraus 0..5
  std::optional<qint64> aktuellestier;  // the animal of choice 5
  bool nachtier = false;                // false: one row per year; true: one row per animal
  std::array<bool, 4> tierfelder{true, true, true, true};  // Art, Nummer, Gruppe, Stallnr (by animal)
  int vonjahr = 0, bisjahr = 0;         // checked years
  std::array<bool, kPosten> posten{true, true, true, true, true, true, true, true, true, true};
  std::array<qint64, 3> futtersatz{};   // feed charge per year in ten-thousandths: sow, boar, fattening pig
};

// The list: leading columns, one column per ticked item, "Summe", and the row "SUMME" whenever any
// column total is not 0. By one grouped sum per item over all animals, joined in memory.
Liste deckungsbeitrag(Datenbank& db, const Deckungsbeitragsoptionen& o, const Fortschritt& fortschritt = {});
// The same by a few sum queries per year or per animal: the yardstick for the one above.
Liste deckungsbeitragEinzeln(Datenbank& db, const Deckungsbeitragsoptionen& o, const Fortschritt& fortschritt = {});

// Feed days of an animal in the span from von to bis (both counted): from Zugangsdatum, else
// Geburtsdatum, else the first day, to Abgangsdatum, else the last day; 0 when it was not there.
qint64 futtertage(const QDate& zugang, const QDate& geburt, const QDate& abgang, int vonjahr, int bisjahr);

// An amount in ten-thousandths in the German currency form: "1.234,56 €", "-0,50 €".
QString waehrungsformat(qint64 zehntausendstel);

}  // namespace ebrix
