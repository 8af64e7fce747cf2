#pragma once
// The eight event tables the booking lists read and what a booking list or the event report is asked
// for: shared by the lists (reports/buchungslisten.h) and their storage-order reading beneath them
// (reports/buchungsteile.h).

#include <QString>
#include <QStringList>
#include <array>

#include "core/bericht.h"

namespace ebrix {

// The event tables in the order of the booking window, and the labels above their field lists.
inline constexpr int kBuchungstabellen = 8;
const std::array<QString, kBuchungstabellen>& buchungstabellen();
const std::array<QString, kBuchungstabellen>& buchungstabellentitel();

struct Buchungslistenoptionen {
  int tierauswahl = AlleTiere;  // 0: the animals in stock
  qint64 aktuellestier = 0;                       // ID of the main list's current animal (set 5)
  std::array<bool, 4> tierfelder{true, true, true, true};  // Art, Nummer, Gruppe, Stallnr
  enum Zeitraum { AlleBuchungen = 0, DatumVonBis = 1, LetzteJeTier = 2 };
  int zeitraum = AlleBuchungen;
  QString datumvon, datumbis;                     // "dd.mm.yyyy"
  std::array<QStringList, kBuchungstabellen> felder;  // the marked fields of each table
  bool tierleer = false;                          // a blank row between two animals
  bool ereignisbericht = false;
  bool nachtiergruppieren = false;                // event report grouped by animal
};

}  // namespace ebrix
