#pragma once
// The stock lists at a reference date: the animals of a stock group (a row of Bestandsoptionen)
// or of one of 15 fixed categories, and the count overviews over all groups or categories.
// Plain functions; the window is EB_Bestand.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <functional>
#include <vector>

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

inline constexpr int kBestandskategorien = 15;
// The captions of the categories, index 0 to 14.
const QStringList& bestandskategorien();

struct Bestandslistenoptionen {
  QStringList felder;        // chosen fields of Sauen; empty: every field
  int sortierung = 0;        // 0 Nummer, 1 Art, 2 Stallnr, 3 Ohrmarke, 4 Alter (each then Nummer)
  bool nurimbetrieb = false; // only animals present at the reference date
  bool alter = false;        // an age column
  QString bezugsdatum;       // "dd.mm.yyyy"
  QString tagesdatum;        // the day the category ages are counted to
};

// One row of Bestandsoptionen, kept with its row key so that any name is found.
struct Bestandsgruppe {
  qint64 id = 0;
  QString name;  // as listed (apostrophes as backquotes)
  QString tierart, zeit, geschlecht, belegt;
  QVariant von, bis;  // Null: the group counts no animal
  qint64 mindestferkelung = 0;
  QVariant wert;
};

// Every stock group, ordered by name.
QVector<Bestandsgruppe> bestandsgruppen(Datenbank& db);

// The animal list of a category or group; no rows when the query (category) or the animal table
// (group) holds no animal, for the window's message.
Liste kategorieliste(Datenbank& db, int kategorie, const Bestandslistenoptionen& o);
Liste gruppenliste(Datenbank& db, const Bestandsgruppe& gruppe, const Bestandslistenoptionen& o);
// The same list in the form the list window's hand-off file is written from: every row's cells
// back to back in one text (a third of the memory of a list value), the rows in the list's order.
// The rows are kept in the parts they were read in (joined, they are the storage order).
struct Tierliste {
  struct Teil {
    std::vector<QString> zeilen;      // in storage order
    std::vector<quint32> ende;        // end of each cell within its row's text
    std::vector<quint32> erstezelle;  // per row the index of its first cell in ende, and one past the last row
  };
  QVector<Listenspalte> spalten;
  std::vector<Teil> teile;
  std::vector<int> teilanfang;  // the number of each part's first row
  std::vector<int> folge;       // the row numbers in the list's order
  QString schlusszeile;         // "Anzahl Tiere:  n" after them
  int zeilenanzahl() const { return folge.empty() ? 0 : int(folge.size()) + 1; }
};
Tierliste kategorietierliste(Datenbank& db, int kategorie, const Bestandslistenoptionen& o);
// A big table in a database file (no open transaction) is read for these lists in rowid ranges on
// several connections at once: at least jeteil rowids a part, at most eight parts; zuletzt is how
// many parts the last list was read in. Tests lower jeteil to read a small herd in parts.
struct Kategorieteilung {
  std::atomic<qint64> jeteil{40000};
  std::atomic<int> zuletzt{1};
};
extern Kategorieteilung kategorieteilung;
// Writes it as listeSchreiben writes the list value of kategorieliste, byte for byte.
bool tierlisteSchreiben(const Tierliste& liste, const QString& pfad, QString* fehler = nullptr,
                        const std::function<void(int wert, int maximum)>& fortschritt = {});
// The animal list of a category as the engine's sorted query gives it, cell by cell: the yardstick.
Liste kategorielisteEinzeln(Datenbank& db, int kategorie, const Bestandslistenoptionen& o);

// The count overviews. The groups are counted in one pass over the animals.
Liste kategorieuebersicht(Datenbank& db, const Bestandslistenoptionen& o, const Fortschritt& f = {});
Liste gruppenuebersicht(Datenbank& db, const QVector<Bestandsgruppe>& gruppen, const Bestandslistenoptionen& o,
                        const Fortschritt& f = {});
// The same overviews with one full query per category or group: the yardstick.
Liste kategorieuebersichtEinzeln(Datenbank& db, const Bestandslistenoptionen& o);
Liste gruppenuebersichtEinzeln(Datenbank& db, const QVector<Bestandsgruppe>& gruppen, const Bestandslistenoptionen& o);

}  // namespace ebrix
