#pragma once
// The group evaluations of the herd: stock counts per animal field, bookings and costs per group,
// the stock age and the box days of the piglets, and 21 crosstabs of the event tables. Plain
// functions; the window is EB_Gruppierungen. Every field name comes from the lists below, never
// from a caption or a text the user typed.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/liste.h"
#include "reports/kreuztabelle.h"

namespace ebrix {

class Datenbank;

// gruppeok(0..9): the Sauen fields the stock counts group by (also the button captions).
const QStringList& bestandsgruppenfelder();
// gruppekostenjetier(0..5): the event tables of the cost evaluations (also the button captions).
const QStringList& kostentabellen();
// kom(0) and kom(2): group fields; kom(1): pivot fields of the stock age.
const QStringList& gruppierfelder();
const QStringList& altersfelder();
// auswertungok(0..20): the captions of the crosstab evaluations.
inline constexpr int kKreuzauswertungen = 21;
const QStringList& kreuzauswertungstitel();

// The results: a list and, when columns were cut off, a German message.
using Gruppenergebnis = Kreuztabelle;

// Animals of the current stock per value of bestandsgruppenfelder()[index] ("Anzahl").
Gruppenergebnis bestandsgruppe(Datenbank& db, int index);
// Bookings, sum and mean of the costs (or piglets sold and income) of kostentabellen()[index]
// per value of gruppierfelder()[gruppe], animals of the current stock only.
Gruppenergebnis kostenjetier(Datenbank& db, int index, int gruppe);
// Stock age in years (monate false) or months per value of altersfelder()[pivot], as on heute.
Gruppenergebnis bestandsalter(Datenbank& db, bool monate, int pivot, const QDate& heute);
// The piglets of the current stock with a box date and their days in the box, longest first.
Gruppenergebnis boxtage(Datenbank& db, const QDate& heute);
// Crosstab index (0..20) grouped by gruppierfelder()[gruppe].
Gruppenergebnis kreuzauswertung(Datenbank& db, int index, int gruppe,
                                int hoechstspalten = kHoechstePivotspalten);
// The same laid out from every joined row on its own, without grouping in the database: the
// yardstick for the one above.
Gruppenergebnis kreuzauswertungEinzeln(Datenbank& db, int index, int gruppe);

}  // namespace ebrix
