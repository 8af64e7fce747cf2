#pragma once
// The herd bookings of piglets without any window: purchases and sales (Ferkelverkauf), losses
// (Verluste), and the rows of both lists (delete, copy). Every save runs the checks, asks its
// questions through dialoge(), and then writes the row, the disposal of the marked piglet animals
// and the piglets bought into a pen in ONE transaction: all or nothing.
//
// Money is computed in fixed point (ten-thousandths, the precision of CURRENCY) from the digits as
// typed, rounded half away from zero, so no cent is lost however large the amount.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "core/geld.h"
#include "movements/ferkelbilanz.h"

namespace ebrix {

// ---- counts (money and weights: core/geld.h) ------------------------------------------------------

// A count as typed: its leading whole number held within 0..999.
int stueckzahl(const QString& text);

// ---- herd purchase and sale ---------------------------------------------------------------------

// The boxes of the herd sale and purchase entry: 0 purchase count, 1 sale count, 2 price per piece,
// 3 takings, 4 expenses, 5 weight per piece, 6 total weight.
using Verkaufsboxen = std::array<QString, 7>;

// The count, amount and weight rules after box i was left (or a count stepped or typed into):
// the own box formatted (i >= 2); a purchase count clears the sale count and the other way round;
// with n the purchase count, else the sale count: the weight per piece follows a total (i = 6,
// n != 0), the total follows the weight per piece (i = 5), the price follows typed expenses or
// takings (i = 4, 3; not 0, n != 0), and after a count or the price (i <= 2) takings = price x
// sale count, expenses = price x purchase count, total = n x weight per piece.
// A box the farmer typed is not written: the rule writes the other box of its relation that he did
// not type (Stueckrechnung; the sale count only while the purchase count is 0, the purchase count
// never, since it makes piglet animals), so takings 100 typed and then sale count 4 give the price
// 25,00.
using Verkaufsboxengetippt = std::array<bool, 7>;
void verkaufsboxenabgleichen(Verkaufsboxen& tz, int i, const Verkaufsboxengetippt& getippt = {});

struct Ferkelverkaufseingabe {
  QString datum;        // tdat
  Verkaufsboxen tz;     // as shown
  QString kunde;        // kom(0)
  QString muttersau;    // kom(1)
  QString kommentar;    // kom(2)
  QString stall;        // kom(3): pen of the bought piglet animals
};

// Width of the pen: the one of Sauen.Stallnr and Stammdaten_Stallnummer.Inhalt.
inline constexpr int stallbreite = 10;

// The reasons against the entry, in their order (empty: it can be booked).
QStringList ferkelverkaufpruefen(const Ferkelverkaufseingabe& e);
// The reason the saves add when the count (of a sale, or of a loss) is smaller than the number of
// marked piglets: the count says how many, the marks which registered piglets are among them.
QString ferkelmarkengrund();

struct Ferkelverkaufsvorgang {
  Ferkelverkaufseingabe eingabe;
  qint64 id = 0;                // 0: a new row (Neu); else the row being changed (Ändern)
  QVector<qint64> ferkel;       // the marked piglet animals of the grid
  Ferkelabgang abgang = Ferkelabgang::Belassen;
};

enum class Speicherstatus {
  Gespeichert,
  Fehler,       // the reasons box or a database error was shown; nothing written
  Abgebrochen,  // No at a question; nothing written
};

struct Speicherergebnis {
  Speicherstatus status = Speicherstatus::Fehler;
  qint64 id = 0;               // the row written
  qint64 kennung = 0;          // its mother sow, 0 for none
  int ausgebucht = 0;          // piglet animals deleted or booked out
  QStringList neueferkel;      // numbers of the piglet animals created for a purchase
  bool kundeneu = false;       // the customer was added to Stammdaten_Kunde
  bool stallneu = false;       // the pen was added to Stammdaten_Stallnummer
  bool gespeichert() const { return status == Speicherstatus::Gespeichert; }
};

// The ID of the sow (Art "Sau") numbered `nummer`, 0 when there is none or the text is empty.
qint64 muttersausuchen(Datenbank& db, const QString& nummer);

// The save of the herd sale and purchase entry: checks (reasons box), the keep warning, the mother
// sow of a sale and her piglet balance (the changed row's own count is added back only when it
// belonged to the same sow), then in one transaction: the row (a changed row must still exist),
// the disposal of the marked piglets (a sale with a choice other than "keep"), the piglet animals
// of a NEW purchase into a pen, and the customer and pen for their pick lists.
Speicherergebnis ferkelverkaufspeichern(Datenbank& db, const Ferkelverkaufsvorgang& v);

// ---- herd loss ----------------------------------------------------------------------------------

struct Ferkelverlusteingabe {
  QString datum;       // tdat
  QString anzahl;      // tz(0)
  QString kosten;      // tz(1)
  QString grund;       // kom(0)
  QString muttersau;   // kom(1)
  QString kommentar;   // kom(2)
  QString bemerkung;   // kom(3)
};

QStringList ferkelverlustpruefen(const Ferkelverlusteingabe& e);

struct Ferkelverlustvorgang {
  Ferkelverlusteingabe eingabe;
  qint64 id = 0;
  QVector<qint64> ferkel;
  Ferkelabgang abgang = Ferkelabgang::Belassen;
};

// The save of the herd loss entry: checks, the mother sow and her balance, then the row and the
// disposal of the marked piglets in one transaction.
Speicherergebnis ferkelverlustspeichern(Datenbank& db, const Ferkelverlustvorgang& v);

// ---- the rows of the two lists ---------------------------------------------------------------------

// Deletes the row id of Ferkelverkauf or Verluste, nothing else. False when it was gone already.
bool herdenbuchungloeschen(Datenbank& db, const QString& tabelle, qint64 id);

enum class Herdenkopie { Kopiert, DatumUngueltig, NichtGefunden };
// Copies the row id to the date (completed by datumergaenzen): every field but the date as it is,
// no check, no piglet animal touched. neueid receives the copy's ID.
Herdenkopie herdenbuchungkopieren(Datenbank& db, const QString& tabelle, qint64 id, const QString& datum, qint64* neueid = nullptr);

}  // namespace ebrix
