#pragma once
// Farrowing entry: the rule that keeps total, live-born and stillborn counts in step, the checks,
// the litter record and its booking (each booked sow's litters renumbered in the same
// transaction).

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "core/eingabehilfen.h"
#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ebrix {

// --- Farrowing -------------------------------------------------------------------------------------

// The three count boxes: 0 total, 1 live-born, 2 stillborn.
struct Ferkelzahlen {
  QString gesamt = QStringLiteral("1");
  QString lebend = QStringLiteral("1");
  QString tot = QStringLiteral("0");
};

// Which of the three boxes the farmer typed (or stepped) since the form was filled.
using Ferkelgetippt = std::array<bool, 3>;

// The count rule when box (0, 1 or 2) was left or stepped: total below 1 becomes 1 and the
// live-born follow total - stillborn (never below 0); a live-born change moves the total;
// a stillborn change moves the live-born. A box the farmer typed is never written while the
// third box is not typed: the third follows instead (total - live-born for the stillborn, never
// below 0, or live-born + stillborn for the total). With all three typed no count is written:
// counts that disagree are refused at OK (ferkelungbefunde).
void ferkelzahlenabgleichen(Ferkelzahlen& z, int box, const Ferkelgetippt& getippt = {});
// The arrows of box (0 and 1 within 1..99, 2 within 0..99), then the count rule of that box.
void ferkelzahlverstellen(Ferkelzahlen& z, int box, int schritt, const Ferkelgetippt& getippt = {});

// What the farrowing form holds when it is saved (texts as in the boxes).
struct Ferkelungseingabe {
  QString datum;
  Ferkelzahlen zahlen;
  QString gewicht = QStringLiteral("0,00");
  QString kosten = QStringLiteral("0,00");
  QString kommentar;
  QString bemerkung;
};

// The findings that refuse the save, each beginning with "...", date first; empty when it may go on.
QStringList ferkelungbefunde(const Ferkelungseingabe& e);
// The Ferkelung record (without Kennung; LNr and LNrJahr are left to the renumbering).
Felder ferkelungfelder(const Ferkelungseingabe& e);
// The rest of booked litters, inside the booking's transaction: the sows' litters renumbered.
void ferkelungzusatz(Datenbank& db, const QVector<qint64>& kennungen);
// The whole booking for bewegungbuchen: new litters for kennungen, or the change of litter satzid
// (kennungen then holds its sow). The remark goes to its pick list.
Bewegungsbuchung ferkelungbuchung(const Ferkelungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid = 0);

class Zaehlerpfeile;

// The farrowing entry form (event kind 2), with the two buttons that hand the live-born count
// (ferkelvorgabe) to a new transfer or weaning of the same sow.
class EE_Bewegungsdaten_Ferkelung : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Ferkelung(Bewegungskontext& kontext, QWidget* eltern = nullptr);

  // What the boxes hold now.
  Ferkelungseingabe eingabe() const;
  // Leaving count box i (0 total, 1 live-born, 2 stillborn): the count rule.
  void zahlregel(int i);

  // The hand-over buttons: "Gleich Verschiebungen eintragen" and "Gleich Absetzungen eintragen".
  void ok_VerschiebungKlick();
  void roCommand1Klick();

  // Shows a form opened by a hand-over button modally; tests put a function here that drives it.
  std::function<void(QDialog& formular)> formularzeigen;

  // tz(0) total, tz(1) live-born, tz(2) stillborn, tz(3) weight per piglet, tz(4) cost;
  // kom(0) Kommentar, kom(1) Bemerkung.
  std::array<QLineEdit*, 5> tz{};
  std::array<QComboBox*, 2> kom{};
  std::array<Zaehlerpfeile*, 3> UpDown{};
  QPushButton* ok_Verschiebung = nullptr;
  QPushButton* roCommand1 = nullptr;

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  bool eingabepruefen() override;
  Bewegungsbuchung buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen, qint64 satzid) override;
  QString zyklusart() const override { return QStringLiteral("Ferkelung"); }
  void kopfwertgeklickt(int index) override;

 private:
  void uebergeben(QDialog& formular);
};

}  // namespace ebrix
