#pragma once
// The settings arrays einstellungszahl / einstellungswert / einstellungstext and their file
// Einstellungen.kx2 in the data folder: 101 integers, 11 numbers, 61 texts, one per line,
// Windows-1252 with CR LF.

#include <QString>
#include <QStringList>

namespace ebrix {

inline constexpr int einstellungszahlanzahl = 101;
inline constexpr int einstellungswertanzahl = 11;
inline constexpr int einstellungstextanzahl = 61;
inline constexpr int einstellungszeilen = einstellungszahlanzahl + einstellungswertanzahl + einstellungstextanzahl;

// datenordner + "Einstellungen.kx2"
QString einstellungsdatei();

// Sets every entry to the value of a first start (the cycle days, report options, statistics
// years from tagesdatum ...); all other entries become 0 or "".
void einstellungenvorgaben();

// The 173 lines of the file for the current arrays. A line break inside a text setting is
// written as a blank, so it can never shift the later lines.
QStringList einstellungszeilentext();
// Overlays the arrays with what the lines hold. Lines beyond the end, number lines without a
// number and numbers out of range leave their entry as it was.
void einstellungszeilenuebernehmen(const QStringList& zeilen);

// Writes the whole file from the arrays (atomically). False, with a German reason in *fehler,
// when it cannot be written.
bool einstellungenspeichern(QString* fehler = nullptr);
// Reads the file over the arrays as they are; false when there is no readable file.
bool einstellungenlesen();

// The start-up's settings step: the defaults, overlaid by the file when there is one; without a
// file the defaults are written. False (with *fehler) only when a new file cannot be written.
bool einstellungenstart(QString* fehler = nullptr);

// "0.00" with a point, cut to breite characters and padded on the left to breite.
QString zahlrechtsbuendig(int breite, float wert);

}  // namespace ebrix
