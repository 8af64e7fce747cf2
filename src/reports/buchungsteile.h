#pragma once
// The booking tables read in storage order, without the join to the animals: a big table in rowid
// parts, the parts of all tables read at once on connections of their own (platform/nebenlesen.h),
// and joined again into the order the joined query's "order by" would give.

#include <QHash>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/nebenlesen.h"
#include "reports/buchungstabellen.h"
#include "reports/buchungswerte.h"

namespace ebrix::buchungen {

// One job of a list: table tabelle, whole or only the rowids of bereich.
struct Auftrag {
  int tabelle = 0;
  std::optional<Rowidteil> bereich;
};

// The jobs for the tables marked in tabellen, in table order: with teilen a big table of a file is
// read in parts of at least 40,000 rowids each (nebenteile), any other one whole.
std::vector<Auftrag> auftraege(Datenbank& db, const std::array<bool, kBuchungstabellen>& tabellen, bool teilen);
// Whether job k is the last of its table.
bool letzterderTabelle(const std::vector<Auftrag>& a, size_t k);

// One booking of the storage-order reading: its animal, its cells, what it is sorted by.
struct Buchungszeile {
  int tier;  // index into the animals read
  qint64 id;
  int tag;   // index into the table's distinct dates
  QStringList zellen;  // the shown row: the animal's cells, then the booking's own
};

struct Buchungstier {
  qint64 id;
  QByteArray nummer;  // folded as the animal number's collation folds it (ASCII letters only)
  bool nummerleer;
  QVector<Rohzelle> zellen;
};

// select spalten from table t, limited to the chosen dates and, with bereich, to its rowids; the
// values bound.
std::unique_ptr<Anweisung> buchungstabellenabfrage(Datenbank& db, const QString& t, const QStringList& spalten,
                                                   const Buchungslistenoptionen& o,
                                                   const std::optional<Rowidteil>& bereich);

// The query of a table's bookings in storage order: the fields (mitfeldern), Datum, Kennung, ID;
// with bereich only its rowids.
std::unique_ptr<Anweisung> buchungsabfrage(Datenbank& db, int i, const Buchungslistenoptionen& o,
                                           const QStringList& felder, bool mitfeldern,
                                           const std::optional<Rowidteil>& bereich = std::nullopt);

// Part of a table's bookings of the chosen animals in storage order, each row with its stored date.
struct Buchungsteil {
  std::vector<Buchungszeile> zeilen;
  std::vector<Rohzelle> tage;  // each distinct text once; any other value kept apart
};

// Makes the shown row of animal tier (an index into the animals) from the booking's fields in the
// statement's first columns.
using Zeigen = std::function<QStringList(const Anweisung&, int tier)>;

// Reads a table's bookings (or the rowids of bereich) without the join: Kennung matched to the
// animals read once. Without nurletzte each row is shown at once by zeigen.
Buchungsteil buchungsteillesen(Datenbank& db, int i, const Buchungslistenoptionen& o, const QStringList& felder,
                               const QHash<qint64, int>& tierindex, bool nurletzte,
                               const std::optional<Rowidteil>& bereich, const Zeigen& zeigen);

// The parts of a table, in storage order, sorted as "order by Sauen.Nummer, Sauen.ID,
// <table>.Datum, <table>.ID"; with nurletzte only each animal's last booking.
std::vector<Buchungszeile> buchungsteileordnen(std::vector<Buchungsteil>& teile, const QVector<int>& tierrang,
                                               bool nurletzte);

// A table's bookings of the chosen animals as the joined query with its "order by" gives them, read
// without the join: the animals once, the table in storage order, sorted here. The where-conditions
// stay the engine's own; only the matching of Kennung to the animal's ID and the order are done here.
// With nurletzte only each animal's last booking is kept, and only those are formatted (a second pass).
std::vector<Buchungszeile> tabellelesenspeicherfolge(Datenbank& db, int i, const Buchungslistenoptionen& o,
                                                     const QStringList& felder, const QHash<qint64, int>& tierindex,
                                                     const QVector<int>& tierrang, bool nurletzte, const Zeigen& zeigen);

}  // namespace ebrix::buchungen
