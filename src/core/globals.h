#pragma once
// The program-wide globals: settings arrays, folders, the database and the hand-over values
// that a window sets before it opens another.

#include <QString>
#include <array>

#include "platform/datenbank.h"

namespace ebrix {

// Settings arrays (kept in Einstellungen.kx2).
inline std::array<int, 101> einstellungszahl{};
inline std::array<float, 11> einstellungswert{};
inline std::array<QString, 61> einstellungstext{};

// Folders end in the platform's separator "/".
inline QString programmordner;
inline QString datenordner;
inline QString datenbankpfad;

// The one connection of the program; every window's formdatenbank is a handle on it.
Datenbank& datenbank();

inline QString tagesdatum;  // "dd.mm.yyyy", the day the program started
inline const QString zeilenumbruch = QStringLiteral("\r\n");

// Hand-over values.
inline QString eingabemodus;  // "Neu" or "Ändern"
inline int bewegungsart = 0;  // 0 service ... 7 treatment
inline QString hilfethema;
inline QString textdatei;
inline QString ferkelvorgabe;
inline int excelfehler = 0;
inline int listeneuladen = 0;
inline int statusneuberechnen = 0;

}  // namespace ebrix
