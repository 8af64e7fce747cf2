#pragma once
// What every window uses of the main window EA_Ebrix without depending on its library: the
// table of windows the menus open, the main animal list datali with its current and marked
// animals, and the refill of that list.
//
// Opening a window: the main window looks its form name up here ("EB_Statistiken", "EV_Medizin",
// "EE_Bewegungsdaten" ...). A window of another library is registered once at start-up:
//     fensterRegistrieren("EB_Statistiken", [](QWidget* eltern) { EB_Statistiken f(eltern); f.exec(); });
// The opener shows the window modally and returns when it is closed. The main window sets the
// hand-over globals (bewegungsart, eingabemodus, hilfethema ...) before, and catches up on
// listeneuladen / statusneuberechnen after. A menu item whose window is not registered tells the
// user "Diese Funktion ist noch nicht verfügbar.".
//
// Reading the main list (rows from 1, columns keyed by the field names of Sauen):
//     Gitter* liste = datali();                    // nullptr while there is no main window
//     int z = liste->aktuellezeile();              // 0: no current animal
//     qint64 id = liste->zellentext(z, "ID").toLongLong();
//     for (int i = 0; i < liste->markiertanzahl(); ++i) liste->zellentext(liste->markiertezeile(i), "Nummer");

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ebrix {

class Gitter;

using Fensteroeffner = std::function<void(QWidget* eltern)>;

// Registers (or replaces; an empty function removes) the opener of a window.
void fensterRegistrieren(const QString& formname, Fensteroeffner oeffner);
bool fensterregistriert(const QString& formname);
QStringList registriertefenster();
// Opens the window modally; false (nothing shown) when none is registered under that name.
bool fensteroeffnen(const QString& formname, QWidget* eltern);

// The main list. The main window registers it; tests may register a grid of their own.
void dataliRegistrieren(Gitter* liste);
Gitter* datali();

// datenschweinelesen of the main window: refills datali. Nothing happens without a main window.
void hauptlisteneuladenRegistrieren(std::function<void()> neuladen);
void hauptlisteneuladen();

// Ends the program at once, without the main window's exit routine, so nothing is written to the
// settings file (a finished restore, table import or compaction). Without a registered main
// window the event loop is ended.
void programmsofortbeendenRegistrieren(std::function<void()> beenden);
void programmsofortbeenden();

}  // namespace ebrix
