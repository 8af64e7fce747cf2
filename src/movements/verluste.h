#pragma once
// Piglet losses of a sow (event kind 5, table Verluste): the booking of one row per sow together
// with the disposal of the piglet animals lost, in one transaction. A loss has no balance check.

#include <QString>
#include <QStringList>
#include <QVector>

#include "movements/bewegungsbuchung.h"
#include "movements/ferkelbilanz.h"

namespace ebrix {

// The four reasons every loss form offers first, in this order.
QStringList verlustgruende();
// The reasons used before, other than the four, in alphabetical order.
QString verlustgrundabfrage();

// One loss as typed.
struct Verlustdaten {
  QString datum;  // "dd.mm.yyyy"
  int anzahl = 1;
  QString grund;
  double kosten = 0;
  QString kommentar, bemerkung;
};

// The fields of a loss row without Kennung and Muttersau.
Felder verlustfelder(const Verlustdaten& d);

// The entry form of piglet losses of a sow: tz(0) count (1 to 99 by the arrows), kom(0) reason,
// tz(1) value, kom(1) comment, kom(2) remark, and the piglet part. Marking piglets writes their
// number into the count unless a count was typed; changing the count by a key or the arrows
// unmarks them unless they were marked by a click.
class EE_Bewegungsdaten_Verluste : public Ferkeleingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Verluste(Bewegungskontext& kontext, QWidget* eltern = nullptr);

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  Felder satzfelder() const override;
  Ferkelabgangswerte abgangswerte() const override;

 private:
  Verlustdaten daten() const;
};

}  // namespace ebrix
