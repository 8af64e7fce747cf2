#pragma once
// The small shared procedures every window calls: folders, dates, numbers, texts and key filters.
// Procedures marked "in place" change the caller's variable as well; each has a const overload
// for temporaries and control texts, which leaves the argument alone.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace ebrix {

bool ordnervorhanden(const QString& ordner);
// Sets datenordner (from --datenordner DIR, EBRIX2_DATENORDNER or ~/Daten/Tesselhof_EBRIX2/),
// creates it and, on its first creation only, copies the data files the program ships into it.
// The first filling happens in a temporary folder that is renamed at the end, so a failed
// first run is repeated next time. false when the folder could not be made or filled.
bool datenordnersetzen();
// The folder chosen by the arguments (--datenordner DIR or --datenordner=DIR), else by the
// environment value, else the home default; always absolute and ending in "/".
QString datenordnerbestimmen(const QStringList& argumente, const QString& umgebung);
// The data files the program ships beside its binary (names only), e.g. "HILFEEBRIX.HLP".
QStringList ausgelieferteDatendateien();

// The platform's date reading: d.m.y with 1-2 digit day and month and a 1, 2 or 4 digit year
// ("." "/" or "-" between them); years of 1 or 2 digits fall in 1930..2029.
// An invalid QDate when the text is no date.
QDate datumlesen(const QString& text);
bool istdatum(const QString& text);

QString datumkurz(const QString& datum);  // "dd.mm.yy" or 8 blanks
bool loeschenbestaetigen();               // asks when ez::LoeschenBestaetigen is 1

// Steps the current row of the main list (0 previous, 1 next, wrapping round).
// The main window registers its list; without one nothing happens.
struct Zeilenschritt {
  std::function<int()> aktuellezeile;  // 1-based, 0 for none
  std::function<int()> zeilenanzahl;
  std::function<void(int)> aktuellezeilesetzen;
};
void hauptlisteRegistrieren(const Zeilenschritt& liste);  // an empty Zeilenschritt unregisters
void listezeilewechseln(int richtung);
// The pure rule: the new row for a current row and a row count.
int zeilewechseln(int aktuelle, int anzahl, int richtung);

QString jahrvierstellig(const QString& jahr);

float zahlwert(QString& text);  // in place: the first comma becomes a point
float zahlwert(const QString& text);

QString zahlformat(QString& wert, int stellen);  // in place: "" and non-numbers become "0"
QString zahlformat(const QString& wert, int stellen);
QString zahlformat(double wert, int stellen);

QString sqltext(const QVariant& wert);

QString datumsortierbar(QString& datum);  // in place: 8 characters are rewritten as dd.mm.yyyy
QString datumsortierbar(const QString& datum);

QString datumergaenzen(const QString& eingabe);

QString datumsql(QString& datum);  // in place; "#mm/dd/yyyy#"
QString datumsql(const QString& datum);

int tasteganzzahl(int taste);
int tastedezimalzahl(int taste);

QString zahlsql(float wert);

// Trims blanks only (tabs and line breaks belong to the text).
QString leerzeichenweg(const QString& s);
QString textrechtsbuendig(const QString& text, int breite);
QString textlinksbuendig(const QString& text, int breite);

}  // namespace ebrix
