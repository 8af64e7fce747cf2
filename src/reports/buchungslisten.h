#pragma once
// The booking lists of the eight event tables and the event report, and the animal field list.
// Plain functions over the database: they read no settings and no window and ask nothing; the
// checks return their findings as lines for the window's "..., weil..." message.

#include <QString>
#include <QStringList>

#include "platform/liste.h"
#include "core/bericht.h"
#include "reports/buchungstabellen.h"

namespace ebrix {

class Datenbank;

// The fields of one event table in the table's own order, without "Kennung" and "ID".
QStringList buchungsfelder(Datenbank& db, int tabelle);

// The findings that stop the list, each a line "...": empty when the list can be built.
QStringList buchungslistenpruefen(const Buchungslistenoptionen& o);

// The booking list or the event report as the options say; no rows when nothing was found.
// Fields not in their table are left out (they can only come from an outdated settings file).
// The progress counts the eight tables.
Liste buchungsliste(Datenbank& db, Buchungslistenoptionen o, const Fortschritt& fortschritt = {});
// The same list read animal by animal and table by table: the yardstick for the one above.
Liste buchungslisteEinzeln(Datenbank& db, Buchungslistenoptionen o);

// ------------------------------------------------------------------ animal field list

struct Tierfeldlistenoptionen {
  int tierauswahl = AlleTiere;  // 0: every animal
  qint64 aktuellestier = 0;
  QStringList felder;      // fields of Sauen in list order; empty: every field
  bool nichtimbetrieb = false;  // false: present at the date; true: not present at it
  QString datum;           // "dd.mm.yyyy"
  QString sortfeld;        // a field of Sauen
};

// The marked fields of Sauen with a row per animal and the closing row "Gesamt: n Tiere";
// no rows when no animal matches.
Liste tierfeldliste(Datenbank& db, const Tierfeldlistenoptionen& o);
Liste tierfeldlisteEinzeln(Datenbank& db, const Tierfeldlistenoptionen& o);

}  // namespace ebrix
