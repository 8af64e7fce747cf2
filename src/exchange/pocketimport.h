#pragma once
// The import of the handheld's return file EBRIX2_DATEN_VON_POCKET.KX2: eight event sections
// (count line, then TAB-separated lines ending in a flag column); every line flagged "N" is
// booked into its event table through the movement recording's booking.
//
// Three plain steps, so that nothing is asked inside the logic and nothing is half booked:
//   1. pocketimportlesen: reads and checks the whole file (a malformed file is refused with the
//      line and section named) and matches the numbers to animals. What it cannot decide alone
//      it lists: numbers without an animal (create a sow?) and numbers that several animals carry.
//   2. absetzfragen: with those answers, the weanings whose count passes the live-born of the
//      sow's litter (cut the count?).
//   3. pocketimportbuchen: books every line in one transaction, renumbers the litters of every
//      sow with an imported farrowing and returns the report lines of LISTE.TXT.

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "platform/datenbank.h"

namespace ebrix {

inline const QString pocketimportdateiname = QStringLiteral("EBRIX2_DATEN_VON_POCKET.KX2");

struct Pocketabschnitt {
  const char* tabelle;
  int kennzeichen;        // the flag column
  const char* bezeichnung;  // the report's label, 11 characters
  int letztespalte;       // the last column the report shows
  bool herde;             // lines without a sow are herd bookings (Kennung 0)
};
inline constexpr std::array<Pocketabschnitt, 8> pocketabschnitte{{
    {"Belegung", 9, "Belegung   ", 8, false},
    {"Ferkelung", 9, "Ferkelung  ", 8, false},
    {"Absetzung", 7, "Absetzung  ", 6, false},
    {"Trächtigkeit", 6, "Trächtigk. ", 5, false},
    {"Verluste", 7, "Verluste   ", 6, true},
    {"Verschiebung", 6, "Verschieb. ", 5, false},
    {"Behandlung", 14, "Behandlung ", 13, false},
    {"Ferkelverkauf", 11, "Ferkelverk ", 6, true},
}};

struct Importzeile {
  int abschnitt = 0;   // 0 to 7, the index into pocketabschnitte
  int zeile = 0;       // the file's line
  QStringList felder;  // the columns; the booking writes its conversions back for the report
};

struct Tierkandidat {
  qint64 id = 0;
  QString art;
  QString abgangsdatum;  // "" for a present animal
};

struct Pocketimportplan {
  QString fehler;                // the file is refused (German, with line and section): book nothing
  QVector<Importzeile> zeilen;   // the flagged lines that passed the common checks, in file order
  QStringList hinweise;          // lines left out, each naming its line and section and why
  QHash<QString, qint64> tiere;  // number -> the one animal it stands for
  QStringList neu;               // numbers no animal carries, in the order of their first line
  QVector<QPair<QString, QVector<Tierkandidat>>> mehrdeutig;  // numbers several animals carry
};

// Reads and checks the return file's bytes and matches its numbers (column 0, and a transfer's
// partner) to animals: exactly equal numbers; a single present sow is taken before any other
// animal; a number with several candidates and no single present sow is listed as ambiguous.
Pocketimportplan pocketimportlesen(Datenbank& db, const QByteArray& daten);

struct Pocketimportantworten {
  QSet<QString> anlegen;            // numbers of plan.neu to create as sows
  QHash<QString, qint64> gewaehlt;  // ambiguous number -> the animal chosen (absent or 0: not booked)
  QHash<int, int> kappen;           // index into plan.zeilen -> the weaning count to book instead
  bool einebuchung = true;          // one booking per table, day and animal (the duplicate rule)
};

// The questions of step 1.
QString neusaufrage(const QString& nummer);
QString mehrdeutigfrage(const QString& nummer, const QVector<Tierkandidat>& tiere);
// The answer to mehrdeutigfrage ("1", "2", ...) as the chosen animal; 0 for none.
qint64 mehrdeutigantwort(const QString& antwort, const QVector<Tierkandidat>& tiere);

struct Absetzfrage {
  int index = 0;  // into plan.zeilen
  QString nummer;
  int anzahl = 0;  // weaned piglets as sent
  int lebend = 0;  // live-born of the sow's last litter on or before the weaning day
  QString wurfdatum;
};
// Weanings whose count passes the live-born of the sow's last litter (from the database or an
// earlier farrowing of the same file). Lines that will not be booked are not asked about.
QVector<Absetzfrage> absetzfragen(Datenbank& db, const Pocketimportplan& plan, const Pocketimportantworten& a);
QString absetzfragetext(const Absetzfrage& f);

struct Pocketimportergebnis {
  int gebucht = 0;                  // lines booked
  QStringList bericht;              // the lines of LISTE.TXT
  QStringList hinweise;             // lines refused for a fault, with the reason (already imported ones leave none)
  QVector<qint64> ferkelungssauen;  // sows with an imported farrowing (their litters renumbered)
  QVector<qint64> neuesauen;        // sows created
};
// Books the plan in one transaction on db: every row, read and renumbering goes through that
// connection. Throws DatenbankFehler; nothing is then booked.
Pocketimportergebnis pocketimportbuchen(Datenbank& db, const Pocketimportplan& plan, const Pocketimportantworten& a);

// The strict date of the device: d.m.yyyy (one or two digits for day and month, four for the
// year), as "dd.mm.yyyy"; "" for anything else.
QString pocketdatum(const QString& text);

}  // namespace ebrix
