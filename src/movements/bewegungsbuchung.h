#pragma once
// The writes of the movement recording, without any window: booking a record for one or several
// animals, changing one, deleting and copying one from the list. Each is one transaction on the
// connection it is given: all or nothing.

#include <QPair>
#include <QString>
#include <QVector>
#include <functional>

#include "platform/datenbank.h"

namespace ebrix {

// One save of an entry form.
struct Bewegungsbuchung {
  QString tabelle;                 // the event table
  bool neu = true;                 // false: change the record satzid
  qint64 satzid = 0;
  Felder felder;                   // the record's fields; Kennung is added per animal
  QVector<qint64> kennungen;       // the booked animals, in order (change: the record's animal)
  // Further rows of the same booking, written in the same transaction right after the record of
  // each animal (the counter row of a transfer, the piglets of a weaning ...), on the booking's
  // connection db.
  std::function<void(Datenbank& db, qint64 kennung, qint64 satzid)> zusatz;
  // Rows of the same booking that are best written once for all its animals, after their records
  // and in the same transaction on db (the litters of every sow renumbered by one read ...).
  std::function<void(Datenbank& db, const QVector<qint64>& kennungen)> abschluss;
  // Typed keywords for their pick-list tables (text, table), added once after the records.
  QVector<QPair<QString, QString>> stammdaten;
};

struct Buchungsergebnis {
  QVector<qint64> satzids;      // the records written, one per booked animal
  QVector<bool> stammdatenneu;  // per entry of stammdaten: true when it was added to its table
  bool geschrieben() const { return !satzids.isEmpty(); }
};

// Writes the booking in one transaction. A change whose record no longer exists writes nothing
// (and changes no other record). Throws DatenbankFehler; nothing is then written.
Buchungsergebnis bewegungbuchen(Datenbank& db, const Bewegungsbuchung& buchung);

// The counter row of the piglet transfer id: the row of the partner sow (Kennung of an animal
// whose Nummer is the transfer's Zu_Saunr) with the same date, the opposite count and the booked
// sow's number in Zu_Saunr; the nearest by ID when there are several. 0 when there is none.
qint64 gegenbuchungfinden(Datenbank& db, qint64 id);

struct Loeschergebnis {
  int geloescht = 0;          // rows removed (2 for a transfer with its counter row)
  qint64 gegenbuchung = 0;    // ID of the counter row removed with it
};
// Deletes the record id of the table of kind art (a transfer together with its counter row) and
// renumbers the litters of the animal kennung. One transaction.
Loeschergebnis bewegungloeschen(Datenbank& db, int art, qint64 id, qint64 kennung);

enum class Kopierstatus {
  Kopiert,
  DatumUngueltig,     // datum is no date "dd.mm.yyyy"
  NichtGefunden,      // the record is gone
  GegenbuchungFehlt,  // a transfer whose counter row cannot be found: copying one side is refused
};
struct Kopierergebnis {
  Kopierstatus status = Kopierstatus::NichtGefunden;
  qint64 neueid = 0;
  qint64 neuegegenbuchung = 0;
};
// Copies the record id of kind art to datum ("dd.mm.yyyy"): every field as it is, but the date;
// a treatment's withdrawal end moves with it (datum + Wartezeit_Tage); a transfer is copied with
// its counter row. Then renumbers the litters of kennung. One transaction.
Kopierergebnis bewegungkopieren(Datenbank& db, int art, qint64 id, const QString& datum, qint64 kennung);

// The message of a refused copy of a transfer.
QString gegenbuchungfehltmeldung();

}  // namespace ebrix
