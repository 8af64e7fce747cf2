#pragma once
// Import of animals from a semicolon-separated table file (a spreadsheet's CSV export): the
// header line names the columns, every further line is one animal. The file is read by the
// separated-record reader (Windows-1252 unless it starts with a UTF-8 byte order mark, quoted
// fields, control characters dropped); every line becomes one new row of Sauen, all in one
// transaction.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "core/satzleser.h"
#include "platform/datenbank.h"

namespace ebrix {

inline constexpr int importfeldanzahl = 13;

// The 13 target rows: the label text the user sees and the field of Sauen it fills.
const QStringList& importbeschriftungen();
const QStringList& importfelder();
inline constexpr int importArt = 0, importNummer = 1, importOhrmarke = 4;

inline const Satzleseroptionen importleseoptionen{u';', true};

// Header fields 1 to 13 of the file (missing ones empty).
QStringList importkopf(const Satzdatei& datei);
// For each target row the header column whose text equals the row's label exactly (case counts;
// the last of several wins), -1 when none does.
std::array<int, importfeldanzahl> importzuordnungvorschlagen(const QStringList& kopf);
// The first lines of the file as the preview shows them: decoded as the reader decodes, control
// characters dropped, each line followed by a line break, ending with the line that reaches
// 32,000 characters.
QString importvorschau(const QByteArray& daten);

struct Tabellenimportoptionen {
  std::array<int, importfeldanzahl> spalte;  // the file column (from 0) of each row, -1 unassigned
  // Lines whose ear tag is empty or already stored (or met earlier in the file) are skipped.
  bool ohrmarkenpruefung = false;
  Tabellenimportoptionen() { spalte.fill(-1); }
};

struct Tabellenimportergebnis {
  int importiert = 0;
  int uebersprungen = 0;  // skipped by the ear-tag test
  int leerzeilen = 0;     // lines without any content, never imported
  QString lesefehler;     // German: the file could not be read to its end; nothing was imported
};

// Adds one animal per data line (the first record is the header) to Sauen, in one transaction.
// The progress callback gets the count added so far and the last number, every few hundred rows
// and at the end. Throws DatenbankFehler (nothing is then written).
Tabellenimportergebnis tabelleimportieren(Datenbank& db, const Satzdatei& datei, const Tabellenimportoptionen& o,
                                          const std::function<void(int, const QString&)>& fortschritt = {});

// The same, reading the file a piece at a time (memory a small part of the file's size): the
// records come from strom, whose first record is the header. A fault of the reader (a quote never
// closed, a read error) rolls everything back and is returned in lesefehler.
Tabellenimportergebnis tabelleimportieren(Datenbank& db, Satzstrom& strom, const Tabellenimportoptionen& o,
                                          const std::function<void(int, const QString&)>& fortschritt = {});
// The preview of the file at pfad, from its first megabyte ("" when it cannot be read).
QString importvorschau(const QString& pfad);

// The stored value of one cell for a target row, as the import stores it (for the rows that are
// text: cut to breite characters). Dates come as yyyy-mm-dd or Null.
QVariant importwert(int zeile, const QString& zelle, int breite);

}  // namespace ebrix
