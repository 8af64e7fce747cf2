#pragma once
// Treatment entry: the medicine look-up that fills amount, unit, route, withdrawal days and cost;
// the withdrawal days and the withdrawal date following each other both ways; the cost following
// the amount; the checks; the treatment record; and the offer to add a medicine that the medicine
// list lacks.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace ebrix {

// The units the unit box offers: an empty entry and six units, in this order.
inline const QStringList behandlungseinheiten = {QString(),          QStringLiteral("l"), QStringLiteral("ml"),
                                                 QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("mg"),
                                                 QStringLiteral("St")};

// What the treatment form holds (texts as in the boxes).
struct Behandlungseingabe {
  QString datum;
  QString art;          // kind of treatment
  QString medikament;
  QString menge = QStringLiteral("0,00");
  QString einheit;
  QString verabreichungsart;
  QString wartezeittage = QStringLiteral("0");
  QString wartezeitdatum;
  QString tierarzt;
  QString belegnummer;
  QString kosten = QStringLiteral("0,00");
  QString kommentar;
  QString bemerkung;
};

// --- Withdrawal period --------------------------------------------------------------------------
// Days to date: the treatment date (tagesdatum when it is no date) plus the days; "" for 0 days.
QString wartezeitbis(const QString& datum, const QString& tage);
// Date to days, when both dates are valid: tage := the days between them (0 when the end lies
// before the treatment), and the end date is emptied when that is 0. Otherwise nothing changes.
void wartezeitausdatum(const QString& datum, QString& tage, QString& wartezeitdatum);
// The arrows of the days box: 0 to 999.
QString wartezeitverstellen(const QString& tage, int schritt);

// The three boxes of the withdrawal period: treatment date, days, withdrawal date.
struct Wartezeitfelder {
  QString datum;
  QString tage;
  QString bis;
};
// Which of them the farmer typed (or stepped, or chose in the calendar) since the form was filled.
using Wartezeitgetippt = std::array<bool, 3>;
// The rule when box (0 treatment date, 1 days, 2 withdrawal date) was left or stepped. No rule
// writes the treatment date. Days and end are two ways of typing one period, and the box left
// last decides: 1 gives the end from the days (wartezeitbis), 2 the days from the end
// (wartezeitausdatum). Leaving 0 moves the end with the days kept, unless the farmer typed the end
// and no period of days (days of 0 are none): then the days follow the two dates. An end on or
// before the treatment date takes no period away: where the days hold one, the end follows them;
// only without days does it clear itself. Returns the box written (1 or 2), or keinebox.
int wartezeitabgleichen(Wartezeitfelder& w, int box, const Wartezeitgetippt& getippt = {});

// --- Cost (exact fixed point, core/geld.h; amounts in ten-thousandths) ------------------------------
// The cost of the dose menge of a medicine whose dose mengejegabe costs kostenjegabe, rounded to
// the cent; "0,00" when mengejegabe is 0.
QString dosiskosten(const QString& menge, qint64 kostenjegabe, qint64 mengejegabe);
// The cost after the amount changed from mengevorher to menge: in proportion, rounded to the cent;
// unchanged when mengevorher is 0 or the amount stayed.
QString kostennachmenge(const QString& kosten, qint64 menge, qint64 mengevorher);

// --- Medicine look-up ------------------------------------------------------------------------------
// What leaving the medicine box fills in, for the treatment date datum.
struct Medikamentvorgabe {
  bool gefunden = false;
  QString menge;              // "0,00" form
  QString einheit;            // the medicine's unit as stored (may lie outside the fixed list)
  QString verabreichungsart;
  QString kosten;             // the cost of the dose
  QString wartezeittage;      // whole number
  QString wartezeitdatum;     // from the days
  qint64 kostenjegabe = 0;    // the dose's cost and amount, in ten-thousandths
  qint64 mengejegabe = 0;
};
Medikamentvorgabe medikamentnachschlagen(const QString& medikament, const QString& datum);
// The one medicine of a kind of treatment; "" when the kind has none or several.
QString medikamentderart(const QString& art);

// The kinds offered: those used in treatments and those of the medicines, each once (exact).
QStringList behandlungsarten();

// --- Saving ---------------------------------------------------------------------------------------
// The findings that refuse the save, each beginning with "...": date, kind, amount of a medicine.
QStringList behandlungbefunde(const Behandlungseingabe& e);
// The message of a change without a record.
inline const QString behandlungohnesatz =
    QStringLiteral("Änderungen sind nur möglich, wenn ein Datensatz ausgewählt wurde!");
Felder behandlungfelder(const Behandlungseingabe& e);
// The whole booking for bewegungbuchen: new treatments for kennungen, or the change of satzid.
Bewegungsbuchung behandlungbuchung(const Behandlungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid = 0);

// --- The medicine list -------------------------------------------------------------------------------
QString medikamentfrage(const QString& medikament);
// The Medikamente row made from the treatment (its cost becomes the cost of one dose).
Felder medikamentfelder(const Behandlungseingabe& e);
// After a save: when the medicine is not in the list (case-blind, umlauts included), asks
// whether to add it and adds it on Yes. True when it was added.
bool medikamentanbieten(Datenbank& db, const Behandlungseingabe& e);

class Zaehlerpfeile;

// The treatment entry form (event kind 7).
class EE_Bewegungsdaten_Behandlung : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Behandlung(Bewegungskontext& kontext, QWidget* eltern = nullptr);

  // What the boxes hold now.
  Behandlungseingabe eingabe() const;
  // Selects the unit in kom(1); a unit outside the fixed list is shown as an extra entry, so it
  // is kept when the record is saved again.
  void einheitsetzen(const QString& einheit);

  // The form's own reactions (also run by their boxes' focus events).
  void medikamentverlassen();     // leaving kom(0): the medicine look-up
  void medikamentuebernehmen(const QString& name);  // the look-up of a medicine now in kom(0)
  void behandlungsartverlassen();  // leaving kom(6): the one medicine of that kind
  void mengeverlassen();          // leaving tz(0): the cost follows the amount
  void wartezeittageverlassen();  // leaving tz(1) (and tdat(0)): days to date
  void wartezeitdatumverlassen();  // leaving tdat(1): date to days
  void wartezeitregel(int box);    // the rule of the three withdrawal boxes (wartezeitabgleichen)

  // The medicine whose look-up filled the boxes since the form was filled: not looked up again.
  QString medikamentgefuellt;
  // The texts remembered when kom(0), kom(6) and tz(0) last received the focus.
  QString medikamentvorher;
  QString behandlungsartvorher;
  qint64 mengevorher = 0;  // in ten-thousandths

  // tdat(1) the withdrawal date (tdat(0) is the frame's tdat); tz(0) amount, tz(1) withdrawal
  // days, tz(2) cost; t voucher number; kom(0) medicine, kom(1) unit, kom(2) route, kom(3) vet,
  // kom(4) Kommentar, kom(5) Bemerkung, kom(6) kind of treatment.
  QLineEdit* tdat1 = nullptr;
  QToolButton* calender1 = nullptr;
  std::array<QLineEdit*, 3> tz{};
  QLineEdit* t = nullptr;
  std::array<QComboBox*, 7> kom{};
  Zaehlerpfeile* UpDown = nullptr;

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  bool eingabepruefen() override;
  Bewegungsbuchung buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen, qint64 satzid) override;
  void nachbuchen(const Buchungsergebnis& ergebnis) override;
};

}  // namespace ebrix
