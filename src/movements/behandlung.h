#pragma once
// Treatment entry: the medicine look-up that fills amount, unit, route, withdrawal days and cost;
// the withdrawal days and the withdrawal date following each other both ways; the cost following
// the amount; the checks; the treatment record; and the offer to add a medicine that the medicine
// list lacks.

#include <QString>
#include <QStringList>
#include <QVector>

#include "movements/bewegungsbuchung.h"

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

// --- Cost -----------------------------------------------------------------------------------------
// The cost of the dose menge of a medicine whose dose mengejegabe costs kostenjegabe; "0,00"
// when mengejegabe is 0.
QString dosiskosten(const QString& menge, double kostenjegabe, double mengejegabe);
// The cost after the amount changed from mengevorher to menge: in proportion; unchanged when
// mengevorher is 0 or the amount stayed.
QString kostennachmenge(const QString& kosten, float menge, float mengevorher);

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
bool medikamentanbieten(const Behandlungseingabe& e);

}  // namespace ebrix
