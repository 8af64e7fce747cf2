#pragma once
// The checks and reminders around start and exit of the main window, as plain functions.

#include <QDate>
#include <QString>

namespace ebrix {

// How the program writes numbers, dates and money. The program sets German formats itself, so
// on every system these pass; the checks stay for a build that does not.
struct Regionalformate {
  QString eins;            // the number 1 formatted with the pattern "0.000"
  bool datum1999 = false;  // "01.01.1999" is read as a date
  bool datum2001 = false;  // "01.01.2001" is read as a date
  QString waehrung;        // "0.00" formatted as a currency amount
  QString jetzt;           // the current date and time as text
};
Regionalformate regionalformate();

// The message that ends the program when numbers or dates are not German; "" when they are.
QString zahlendatumpruefung(const Regionalformate& r);
// Warnings that let the program start; "" when there is nothing to say.
QString waehrungspruefung(const Regionalformate& r);
QString datumslaengenpruefung(const Regionalformate& r);

inline const QString kZweiteInstanz = QStringLiteral(
    "Die Anwendung wurde bereits gestartet!  Mit der Tastenkombination CTRL+ESC können Sie alle aktiven "
    "Programme auflisten und auswählen.");
inline const QString kKeinDrucker = QStringLiteral(
    "Es ist kein Drucker installiert bzw. eingerichtet. Bitte installieren Sie einen Drucker, bevor Sie mit ZEB "
    "arbeiten, weil es sonst zu Programmabbrüchen kommen kann! Falls Sie keinen Drucker verwenden, installieren Sie "
    "bitte trotzdem einen beliebigen Druckertreiber.");

// The backup reminder at exit: the question to ask, or "" for none. A last-backup text that is
// no date is set to tagesdatum (and gives no reminder).
QString sicherungsfrage(QString& letztesicherung, int tage, const QDate& heute, const QString& tagesdatum);

// Deletes every "report-*.htm" of the folder (the browser pages of the list window); returns how many.
int berichtdateienloeschen(const QString& ordner);

// The first-start hint and the start counter.
QString ersthinweis();
// Counts a program start; true when the update prompt is due.
bool startzaehlen(int& zaehler);
inline const QString kUpdatehinweis =
    QStringLiteral("Bitte [OK] klicken, um zu prüfen, ob Updates verfügbar sind.");

}  // namespace ebrix
