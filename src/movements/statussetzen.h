#pragma once
// The cycle status of every sow ("B", "B_T", "B_NTG", "S", "G" or ""), kept in Sauen.Status.

#include <QString>

namespace ebrix {

class Datenbank;

// What the status of one animal depends on. Dates as stored ("yyyy-mm-dd") or as shown
// ("dd.mm.yyyy"); an empty text is no date.
struct Statusdaten {
  QString art;
  QString abgangsdatum;
  QString statusabfrage;
  QString lBelegung;
  QString lFerkelung;
  QString lAbsetzung;
  QString pruefdatum;  // date of the newest pregnancy check, "" when there is none
  QString traechtig;   // its "Trächtig" ("N" negative, anything else positive)
};

// The rule for one animal.
QString sauenstatus(const Statusdaten& d);

// Recomputes Status of every animal in one transaction and writes only the rows whose code
// changed. Returns the number of rows written.
int statussetzen(Datenbank& db);
int statussetzen();  // on the program's connection

}  // namespace ebrix
