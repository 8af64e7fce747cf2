#pragma once
// Piglet sale of a sow (event kind 6, table Ferkelverkauf): the rules of its five numbers, its
// checks and questions, and the booking of one row per sow together with the disposal of the
// piglet animals sold, in one transaction.

#include <QString>
#include <QVector>
#include <array>

#include "movements/bewegungsbuchung.h"
#include "movements/ferkelbilanz.h"

namespace ebrix {

// The boxes tz(0) .. tz(4) of the sale: count, price per piglet, amount, weight per piglet, total
// weight.
using Verkaufsfelder = std::array<QString, 5>;

// Which of the boxes the farmer typed since the form was filled.
using Verkaufsgetippt = std::array<bool, 5>;

// The leaving rule of box k: amounts and weights get two decimals, the amount and the total weight
// follow the count and the price, the price follows a typed amount, the weight per piglet a typed
// total weight (not when the count is 0), and a count below 1 becomes "1" (after the amounts used
// it). A box the farmer typed is not written: the rule writes the other box of its relation that
// he did not type (Stueckrechnung), so amount 100 typed and then count 4 gives the price 25,00.
void verkaufsfeldverlassen(Verkaufsfelder& tz, int k, const Verkaufsgetippt& getippt = {});

// The question before booking several marked sows, with the note that a batch is not checked
// against the sows' piglets.
QString ferkelverkaufsammelfrage(int anzahl);

// The questions of a sale before anything is written. Only when exactly one animal of the movement
// list is marked: the keep warning (piglets marked and kept), then the sow's balance with anzahl
// booked and, in "Ändern", zurueck (the count the changed row holds) added back. A batch over
// several sows asks neither. false when the user said No.
bool ferkelverkaufvorbuchen(Datenbank& db, int tieremarkiert, int ferkelmarkiert, Ferkelabgang abgang, qint64 sauid,
                            const QString& nummer, int anzahl, int zurueck);

// One sale as typed.
struct Ferkelverkaufsdaten {
  QString datum;  // "dd.mm.yyyy"
  int anzahl = 1;
  double preis = 0, einnahmen = 0, gewicht = 0, gesamtgewicht = 0;
  QString kunde, kommentar;
};

// The fields of a sale row without Kennung and Muttersau. A new row also gets Anzahl_Einkauf and
// Ausgaben 0; a changed row keeps them.
Felder ferkelverkaufsfelder(const Ferkelverkaufsdaten& d, bool neu);

// The entry form of a piglet sale of a sow: tz(0) count (1 to 999), tz(1) price per piglet,
// tz(2) amount, tz(3) weight per piglet, tz(4) total weight (kept consistent by
// verkaufsfeldverlassen; a box only passed runs no rule), kom(0) customer, kom(1) comment, and the
// piglet part. In "Neu" the count selects the oldest piglets until the farmer marks by hand; in
// "Ändern" piglets are marked only by hand, since which ones the stored sale took is not known.
class EE_Bewegungsdaten_Ferkelverkauf : public Ferkeleingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Ferkelverkauf(Bewegungskontext& kontext, QWidget* eltern = nullptr);

  // The leaving rule of tz(k).
  void tzverlassen(int k);

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  QString sammelfragetext(int anzahl) const override { return ferkelverkaufsammelfrage(anzahl); }
  bool vorbuchen(const QVector<int>& zeilen) override;
  Felder satzfelder() const override;
  Ferkelabgangswerte abgangswerte() const override;

 private:
  Ferkelverkaufsdaten daten() const;
  void anzahlgeaendert();
};

}  // namespace ebrix
