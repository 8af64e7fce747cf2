#pragma once

#include <QHash>
#include <optional>
// Weaning entry: the proposed count (the piglets a sow should still have since her last
// farrowing), the litter balance asked about before a save, the optional loss row and the weaned
// piglets taken into the register as animals of their own. The weaning row, its loss row and its
// piglet animals are one booking: one transaction.
//
// Not to be mixed up with the whole-life piglet balance of the sale and loss forms: the litter
// balance here counts only since the sow's last farrowing, and earlier weanings count against it.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace ebrix {

// A sow's last litter and what has left it since (rows dated on the farrowing day count).
struct Wurfstand {
  bool ferkelung = false;  // false: the sow has no farrowing
  QString datum;           // the farrowing date "dd.mm.yyyy"
  int lebend = 0;          // live-born of that litter
  int verluste = 0;        // piglet losses since
  int verschiebungen = 0;  // transfers since (negative: received)
  int absetzungen = 0;     // weaned since
};
Wurfstand wurfstand(Datenbank& db, qint64 sauid);

// The proposed count of weaned piglets: live-born less losses and transfers (earlier weanings
// not subtracted), never below 0; 1 when the sow has no farrowing.
int absetzvorschlag(const Wurfstand& w);
int absetzvorschlag(Datenbank& db, qint64 sauid);

// The litter balance a save would leave: live-born less losses, transfers and weanings, plus
// zurueck (the count of the weaning row being changed), less anzahl. 0 - anzahl + zurueck
// without a farrowing.
int absetzbilanz(const Wurfstand& w, int anzahl, int zurueck = 0);
// The question when that balance is below 0.
QString absetzbilanzfrage(const QString& nummer, int bilanz);

// The loss proposed when the count box is left: restferkel less the count, never below 0.
int verlustvorschlag(int restferkel, const QString& anzahl);
// The question whether to book the loss; nummer names the sow (given when several are booked).
QString verlustfrage(const QString& verlust, const QString& nummer = {});
// The message when piglets cannot be registered for want of a farrowing.
QString keineferkelungmeldung(const QString& nummer);

// The reasons offered for a loss: the four fixed ones, then every other one used in Verluste.
QStringList absetzverlustgruende();

// What the weaning form holds when it is saved (texts as in the boxes).
struct Absetzeingabe {
  QString datum;
  QString anzahl;                              // weaned piglets
  QString gewicht = QStringLiteral("0,00");    // per piglet, kg
  QString kommentar;
  QString bemerkung;
  // New bookings only:
  QString stallnr;  // the pen of the new piglet animals; "" registers none
  QString gruppe;   // their group
  bool mast = false;  // register them as fattening pigs
  QString verlust;  // piglets to book as a loss
  QString grund;    // its reason
};

// One sow of the booking.
struct Absetztier {
  qint64 id = 0;
  QString nummer;
  bool verlustbuchen = false;  // the loss question was answered Yes
  // The date of her last farrowing ("" for none) when already read for all sows of the booking.
  std::optional<QString> wurfdatum;
};

// The date of the last farrowing of each of the sows that has one, in one query.
QHash<qint64, QString> letzteferkelungen(Datenbank& db, const QVector<qint64>& ids);
// Fills wurfdatum of every sow by that one query.
void wurfdatenlesen(Datenbank& db, QVector<Absetztier>& tiere);

// What the rest of a weaning did for one sow.
struct Absetzfolge {
  qint64 id = 0;
  QString nummer;
  bool verlust = false;        // a loss row was written
  bool ferkelangelegt = false;  // the piglet part ran (pen given and farrowing found), also for 0 piglets
  bool ohneferkelung = false;  // a pen was given, but the sow has no farrowing
  QStringList ferkelnummern;   // numbers of the new animals
};

// The Absetzung record (without Kennung).
Felder absetzfelder(const Absetzeingabe& e);
// The loss row of the sow.
Felder absetzverlustfelder(const Absetzeingabe& e, const Absetztier& t);
// One weaned piglet: its number, its running number within the weaning (1, 2 ...) and the
// farrowing date as its birth date.
Felder ferkelfelder(const Absetzeingabe& e, const Absetztier& t, const QString& nummer, int lfd,
                    const QString& geburtsdatum);

// The rest of a new weaning for one sow, inside the booking's transaction: the loss row when it
// was asked for, then the piglet animals, each numbered after the ones saved before it.
Absetzfolge absetzzusatz(Datenbank& db, const Absetzeingabe& e, const Absetztier& t);

// The whole booking for bewegungbuchen on db: new weanings for tiere (with their loss rows and
// piglets), or the change of the weaning satzid of tiere[0] (the row alone). folgen, when given,
// receives what was done per sow. The remark and the pen go to their pick lists.
Bewegungsbuchung absetzbuchung(Datenbank& db, const Absetzeingabe& e, const QVector<Absetztier>& tiere, qint64 satzid = 0,
                               QVector<Absetzfolge>* folgen = nullptr);

// After the booking: the message for every sow without a farrowing, and listeneuladen when
// animals were registered.
void absetzfolgenmelden(const QVector<Absetzfolge>& folgen);

class Zaehlerpfeile;

// The weaning entry form (event kind 3). Opened from the farrowing form (ausferkelung) it always
// books a new weaning, whatever eingabemodus says.
class EE_Bewegungsdaten_Absetzung : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Absetzung(Bewegungskontext& kontext, QWidget* eltern = nullptr,
                                       bool ausferkelung = false);

  bool neumodus() const override;
  // What the boxes hold now.
  Absetzeingabe eingabe() const;
  // The piglets the sow should still have, as proposed at the last activation in "Neu".
  int restferkel() const { return restferkel_; }

  // tz(0) weaned piglets, tz(1) weight per piglet, tz(2) loss; kom(0) Kommentar, kom(1) Bemerkung,
  // kom(2) pen of the new piglets, kom(3) loss reason, kom(4) group of the new piglets.
  std::array<QLineEdit*, 3> tz{};
  std::array<QComboBox*, 5> kom{};
  std::array<Zaehlerpfeile*, 3> UpDown{};  // UpDown(1) is never shown
  QCheckBox* kon = nullptr;                 // register the piglets as fattening pigs
  QWidget* bestand = nullptr;               // the stock section (new weanings only)
  QWidget* verlust = nullptr;               // the loss section (new weanings only)

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  QString sammelfragetext(int anzahl) const override;
  bool vorbuchen(const QVector<int>& zeilen) override;
  Bewegungsbuchung buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen, qint64 satzid) override;
  QString zyklusart() const override { return QStringLiteral("Absetzung"); }
  void nachbuchen(const Buchungsergebnis& ergebnis) override;

 private:
  void vorgabeuebernehmen();
  bool ausferkelung_;
  int restferkel_ = 0;
  QHash<qint64, Absetztier> tiere_;  // the sows of the save under way, with their loss answers
  QVector<Absetzfolge> folgen_;
};

}  // namespace ebrix
