#pragma once
// The sale of several animals at once, without any window: the list of the animals in stock, the
// checks, and the booking of one set of departure data into every chosen animal that is still in
// stock, in one transaction, followed by the withdrawal-period warning of each animal booked.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/datenbank.h"

namespace ebrix {

// One line of the sale list: Art (6), Nummer (15), Stallnr (10) as fixed-width columns, each
// followed by a blank, then the ID.
QString verkaufszeile(const QString& art, const QString& nummer, const QString& stallnr, qint64 id);
// The ID of a line: its ten characters from the 35th on, trimmed; 0 when there is none.
qint64 verkaufszeilenid(const QString& zeile);

struct Bestandstier {
  qint64 id = 0;
  QString zeile;  // the line of the list
};
// Every animal without a departure date, ordered by Art, then Nummer.
QVector<Bestandstier> tiereimbestand(Datenbank& db);

// The departure data as typed.
struct Abgangsdaten {
  QString datum;     // tdat(0)
  QString gewicht;   // tz(0), kg
  QString preis;     // tz(1)
  QString grund;     // kom(0)
  QString abnehmer;  // kom(1)
};

// The reasons against the booking, in their order.
QStringList verkaufpruefen(const QString& datum, int markiert);
// "Die Verkäufe können nicht gebucht werden, weil...", an empty line, the reasons.
QString verkaufsfehlertext(const QStringList& gruende);
QString verkaufsfrage(int anzahl);

struct Verkaufsergebnis {
  QVector<qint64> gebucht;          // animals booked out, in ID order
  QStringList nichtmehrimbestand;   // numbers of chosen animals that had left already (untouched)
  int warnungen = 0;                // withdrawal warnings shown
  bool grundneu = false;            // the reason was added to Stammdaten_Abgangsgrund
  bool abnehmerneu = false;         // the buyer was added to Stammdaten_Kunde
};

// Writes the departure data into every animal of ids that is still in stock (an animal that left
// meanwhile keeps its own exit data) and the reason and buyer into their pick lists, all in one
// transaction, sets listeneuladen, then warns for each
// booked animal under a withdrawal period. Throws DatenbankFehler when nothing was written; once the
// transaction is stored, a failure to read the periods is told (nachDerBuchung) and the sale stands.
Verkaufsergebnis verkaufbuchen(Datenbank& db, const QVector<qint64>& ids, const Abgangsdaten& daten);

enum class Verkaufsstatus { Gebucht, Fehler, Abgebrochen };
struct Verkaufsablauf {
  Verkaufsstatus status = Verkaufsstatus::Fehler;
  Verkaufsergebnis ergebnis;
  bool grundneu = false;     // the reason was added to Stammdaten_Abgangsgrund
  bool abnehmerneu = false;  // the buyer was added to Stammdaten_Kunde
};

// "Verkäufe buchen": the checks (reasons box), the question, the booking, a note on animals that
// had left already, then the reason and the buyer for their pick lists.
Verkaufsablauf verkaeufebuchen(Datenbank& db, const QVector<qint64>& ids, const Abgangsdaten& daten);

}  // namespace ebrix
