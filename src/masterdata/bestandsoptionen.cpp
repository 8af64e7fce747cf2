/*
 * Defines the fixed choices of the stock-group pick lists, turns stored cells back into list
 * positions, and checks and saves one Bestandsoptionen row. Geschlecht and Belegt are stored as
 * their first letter through bestandcode, while Zeit and Tierart are stored as full text. The
 * index functions are the reverse of that storing. bestandpruefen collects every failing rule
 * before bestandspeichern writes.
 */
#include "masterdata/bestandsoptionen.h"

#include "core/geld.h"
#include "core/prozeduren.h"
#include "masterdata/stammrahmen.h"
#include "core/stammlisten.h"

namespace ebrix {

const QStringList& bestandzeiteinheiten() {
  static const QStringList l{"Tage", "Wochen", "Monate", "Jahre"};
  return l;
}
const QStringList& bestandgeschlechter() {
  static const QStringList l{"Weiblich", "Männlich", "Egal"};
  return l;
}
const QStringList& bestandbelegt() {
  static const QStringList l{"Nein", "Ja"};
  return l;
}
const QStringList& bestandtierarten() {
  static const QStringList l{"Alle", "Sau", "Eber", "Mast", "Ferkel"};
  return l;
}

// Used only for Geschlecht and Belegt: "Männlich" gives "M", "Ja" gives "J", and an empty choice
// stays "".
QString bestandcode(const QString& eintrag) { return eintrag.left(1); }

// A text that is not in the list gives -1.
int bestandzeitindex(const QString& zelle) { return bestandzeiteinheiten().indexOf(zelle); }

// Matches the stored one-letter code against each entry's first letter: "E" gives 2 ("Egal"). A
// full word such as "Männlich" matches nothing and gives -1.
int bestandgeschlechtindex(const QString& zelle) {
  const QStringList& l = bestandgeschlechter();
  for (int i = 0; i < l.size(); ++i)
    if (!zelle.isEmpty() && l[i].left(1) == zelle) return i;
  return -1;
}

int bestandtierartindex(const QString& zelle) { return bestandtierarten().indexOf(zelle); }

// Only exactly "J" selects "Ja"; an empty or any other cell shows "Nein" rather than no choice.
int bestandbelegtindex(const QString& zelle) { return zelle == QLatin1String("J") ? 1 : 0; }

// Same rule as the work-plan day boxes: a zahlwert below 1.0 gives "1", and anything else is kept
// as typed.
QString alterbisverlassen(const QString& text) {
  return zahlwert(text) < 1.0f ? QStringLiteral("1") : text;
}

QStringList bestandpruefen(const Bestandeingabe& e, qint64 eigeneid) {
  QStringList gruende;
  // The duplicate lookup runs only for a non-empty name, so only one of the two name messages can
  // appear.
  if (e.tiergruppe.trimmed().isEmpty())
    gruende << QStringLiteral("...die Tiergruppe eingegeben werden muß.");
  else if (stammdatenvorhanden("Bestandsoptionen", "Tiergruppe", sqltext(e.tiergruppe), eigeneid))
    gruende << QStringLiteral("...die Tiergruppe bereits existiert.");
  // Compared as integers; equal ages pass, and von 4 with bis 2 fails.
  if (zahlganz(e.alterbis) < zahlganz(e.altervon))
    gruende << QStringLiteral("...das 'Alter von' nicht höher sein darf als das 'Alter bis'.");
  // An empty text means no entry was chosen in that pick list.
  if (e.zeit.isEmpty()) gruende << QStringLiteral("...die Zeiteinheit fehlt.");
  if (e.geschlecht.isEmpty()) gruende << QStringLiteral("...das Geschlecht fehlt.");
  if (e.tierart.isEmpty()) gruende << QStringLiteral("...die Tierart fehlt.");
  return gruende;
}

qint64 bestandspeichern(const Bestandeingabe& e, qint64 id) {
  // Wert goes through geldwert, and the age and farrowing boxes go through zahlganz. Geschlecht
  // and Belegt keep only their first letter, which bestandgeschlechtindex and bestandbelegtindex
  // read back.
  return datensatzspeichern("Bestandsoptionen", id,
                            {{"Tiergruppe", sqltext(e.tiergruppe)},
                             {"Alter_von", zahlganz(e.altervon)},
                             {"Alter_bis", zahlganz(e.alterbis)},
                             {"Zeit", e.zeit},
                             {"Geschlecht", bestandcode(e.geschlecht)},
                             {"Tierart", e.tierart},
                             {"Wert", geldwert(e.wert)},
                             {"Mindestferkelung", zahlganz(e.mindestferkelung)},
                             {"Belegt", bestandcode(e.belegt)}});
}

}  // namespace ebrix
