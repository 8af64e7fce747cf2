#pragma once
// The statutory stock register: stock of sows, boars and fattening pigs (and piglets) on the first
// and the last day of a period, the register lines of every arrival and departure (and piglet
// event) in it, and the paged text of the register. Plain functions; the window is
// EB_Bestandsregister.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace ebrix {

class Datenbank;

// Register lines per page of the text.
inline constexpr int kRegisterzeilenJeSeite = 50;

struct Bestandsregisteroptionen {
  QString von, bis;                 // "dd.mm.yyyy"
  bool ferkel = false;              // piglet stock and piglet lines
  bool summiert = false;            // arrivals and departures summed per day, kind and partner
  std::array<QString, 5> betrieb;   // holder, street, town, seat, registration number
};

// The finding that stops the register ("..." line), or none.
QStringList bestandsregisterpruefen(const Bestandsregisteroptionen& o);

struct Bestandszahlen {
  qint64 sauen = 0, eber = 0, mast = 0, ferkel = 0;
  bool operator==(const Bestandszahlen&) const = default;
};

struct Registerzeile {
  QString datum, dazu, weg, art, saunr, ohrmarke, name, bemerkung;
  bool operator==(const Registerzeile&) const = default;
};

struct Bestandsregister {
  Bestandszahlen anfang, ende;
  QVector<Registerzeile> zeilen;  // sorted by date; lines of one day keep their source order
};

// The register by a few grouped queries.
Bestandsregister bestandsregister(Datenbank& db, const Bestandsregisteroptionen& o);
// The same, every animal and every booking looked at on its own: the yardstick for the one above.
Bestandsregister bestandsregisterEinzeln(Datenbank& db, const Bestandsregisteroptionen& o);

// The text of LISTE.TXT: a page header with the farm data and both stock lines, then up to
// kRegisterzeilenJeSeite lines a page, "#" between pages. A count never loses a digit: a column
// too narrow for the largest count is widened on every line and in the heading.
QStringList bestandsregistertext(const Bestandsregister& r, const Bestandsregisteroptionen& o);

}  // namespace ebrix
