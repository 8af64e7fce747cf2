/*
 * Carries out the actions on the marked animals of the main list. The menu actions read marks and
 * cells through Listenzugriff, with rows counted from 1. They ask their questions through
 * dialoge(), call the plain database functions on datenbank() and reload the list after a change.
 * Database failures arrive as DatenbankFehler, are shown as a critical message and end the action.
 * ID sets reach SQL as a single parameter that json_each unpacks, so each change is one statement
 * whatever the herd size. Renumbering checks every animal for numbers that would merge, and writes
 * nothing when any would.
 */
#include "mainwindow/markierte.h"

#include <QApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "core/eingabehilfen.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "core/stammlisten.h"
#include "mainwindow/selektieren.h"
#include "mainwindow/tiereingabe.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

const QString keinemarkiert = QStringLiteral("Es sind keine Schweine markiert!");

// Every database failure in these actions is reported against the open database with the critical
// symbol.
void datenbankfehlerzeigen(const DatenbankFehler& f) { datenbankfehlermelden(datenbank(), f, Symbol::Kritisch); }

// Joins numbers as a German sentence lists them: two give "4 und 04", three give "a, b und c". A
// single number stands alone, and an empty list gives an empty string.
QString undliste(const QStringList& l) {
  if (l.size() <= 1) return l.join(QString());
  return QStringList(l.mid(0, l.size() - 1)).join(", ") + " und " + l.last();
}

}  // namespace

// The ID cell text is converted with toLongLong, so a row whose ID cell is not a number
// contributes 0.
QVector<qint64> markierteids(const Listenzugriff& liste) {
  QVector<qint64> ids;
  for (int z = 1; z <= liste.zeilenanzahl(); ++z)
    if (liste.zeilemarkiert(z)) ids << liste.zellentext(z, QStringLiteral("ID")).toLongLong();
  return ids;
}

void markierteselektieren(Datenbank& db, const QVector<qint64>& ids) {
  // Both updates run inside one Transaktion that is confirmed only after the second update. An
  // empty ID list still clears every selection.
  Transaktion t(db);
  db.ausfuehren("update Sauen set Selektiert = ''");
  if (!ids.isEmpty())
    db.ausfuehren("update Sauen set Selektiert = 'X' where ID in (select value from json_each(?))", {idliste(ids)});
  t.bestaetigen();
}

// An empty set returns 0 without touching the database. Otherwise the return is the count the
// update reports.
int stallnrzuordnen(Datenbank& db, const QVector<qint64>& ids, const QString& stallnr) {
  if (ids.isEmpty()) return 0;
  return db.ausfuehren("update Sauen set Stallnr = ? where ID in (select value from json_each(?))",
                       {feldtext(stallnr, tierbreite::stallnr), idliste(ids)});
}

// The Art = 'Ferkel' condition is checked in SQL, so any given ID that is not a piglet is left as
// it is and the count can be lower than the number of IDs.
int ferkelinmast(Datenbank& db, const QVector<qint64>& ids) {
  if (ids.isEmpty()) return 0;
  return db.ausfuehren(
      "update Sauen set Art = 'Mast' where Art = 'Ferkel' and ID in (select value from json_each(?))",
      {idliste(ids)});
}

// Only the date, the count, the customer and the comment carry information; every money and weight
// field is written as 0.
qint64 mastverkaufbuchen(Datenbank& db, int anzahl) {
  return db.einfuegen("Ferkelverkauf", {{"Datum", tagesdatum},
                                        {"Anzahl_Einkauf", 0},
                                        {"Anzahl_Verkauf", anzahl},
                                        {"Preis_je_Stück", 0.0},
                                        {"Einnahmen", 0.0},
                                        {"Ausgaben", 0.0},
                                        {"Stück_Gewicht_kg", 0.0},
                                        {"Gesamtgewicht_kg", 0.0},
                                        {"Kunde", QStringLiteral("Eigenbetrieb")},
                                        {"Muttersau", QString()},
                                        {"Kommentar", QStringLiteral("In Mast umgebucht")},
                                        {"Kennung", 0}});
}

// sqltext first turns the value into text. A number already at or over laenge comes back
// unchanged. Example with laenge 4: "22" gives "0022", while "12345" stays "12345".
QString nummeraufgefuellt(const QString& nummer, int laenge) {
  const QString s = sqltext(nummer);
  return s.size() < laenge ? QString(laenge - s.size(), u'0') + s : s;
}

// Works in three passes: read every animal with its filled number, group by the folded filled
// number to find merges, and only when there are none write the changes and pass them on.
QVector<Nummernkollision> nummernauffuellen(Datenbank& db, int laenge, int* geaendert) {
  if (geaendert) *geaendert = 0;
  struct Tier {
    qint64 id;
    QString alt, neu;
    bool eber;
  };
  QVector<Tier> tiere;
  {
    Abfrage a = db.abfrage("select ID, Nummer, Art from Sauen");
    while (a.naechste()) {
      const QString alt = sqltext(a.wert(1));
      tiere.append({a.zahl("ID"), alt, nummeraufgefuellt(alt, laenge), sqltext(a.wert(2)) == QLatin1String("Eber")});
    }
  }
  // Animals that end with one number (compared as the database compares, case-blind) but did
  // not share a number before would become one animal for every booking by number.
  struct Gruppe {
    QString neu;
    QStringList alte;
    QStringList altegefaltet;
  };
  // Keyed by the folded new number. Within a group each folded old number is kept once, so animals
  // already sharing a number do not count as a collision. Example with laenge 3: "7" and "007"
  // both give "007" and form a group of two different old numbers, which is a collision.
  QHash<QString, Gruppe> gruppen;
  for (const Tier& t : tiere) {
    Gruppe& g = gruppen[textfalten(t.neu)];
    g.neu = t.neu;
    const QString f = textfalten(t.alt);
    if (!g.altegefaltet.contains(f)) {
      g.altegefaltet << f;
      g.alte << t.alt;
    }
  }
  QVector<Nummernkollision> kollisionen;
  for (const Gruppe& g : gruppen) {
    if (g.alte.size() < 2) continue;
    QStringList alte = g.alte;
    // Shorter numbers come first, then the rest by text, so the message reads "7 und 007".
    std::sort(alte.begin(), alte.end(), [](const QString& a, const QString& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    kollisionen.append({alte, g.neu});
  }
  if (!kollisionen.isEmpty()) {
    // Sorted by the new number so the message does not follow the hash order.
    std::sort(kollisionen.begin(), kollisionen.end(),
              [](const Nummernkollision& a, const Nummernkollision& b) { return a.neu < b.neu; });
    return kollisionen;
  }

  QVector<Nummernwechsel> wechsel;
  QJsonArray neu;
  for (const Tier& t : tiere) {
    // Animals whose number is already long enough are skipped, so geaendert counts only real
    // changes.
    if (t.neu == t.alt) continue;
    // Each entry is [id, new number]; the SQL pulls both back out with json_extract.
    neu.append(QJsonArray{double(t.id), t.neu});
    wechsel.append({t.alt, t.neu, t.eber});
  }
  Transaktion tr(db);
  // All animals in one statement, however large the herd.
  if (!wechsel.isEmpty())
    db.ausfuehren("update Sauen set Nummer = w.neu from (select json_extract(value, '$[0]') as id, "
                  "json_extract(value, '$[1]') as neu from json_each(?)) w where Sauen.ID = w.id",
                  {QString::fromUtf8(QJsonDocument(neu).toJson(QJsonDocument::Compact))});
  // Called even when wechsel is empty, inside the same transaction as the renaming, so the numbers
  // and the rows that hold them are committed together.
  nummernweitergeben(db, wechsel);
  tr.bestaetigen();
  if (geaendert) *geaendert = int(wechsel.size());
  return {};
}

QString kollisionsmeldung(const QVector<Nummernkollision>& k, int laenge) {
  QString text = QString("Die Saunummern werden nicht auf die Länge %1 angepasst, weil danach verschiedene Tiere "
                         "dieselbe Nummer hätten:")
                     .arg(laenge) +
                 zeilenumbruch + zeilenumbruch;
  // At most 20 collisions are listed. With 25 collisions the text names the first 20 and ends with
  // "... und 5 weitere.".
  const int zeigen = std::min<int>(int(k.size()), 20);
  for (int i = 0; i < zeigen; ++i)
    text += undliste(k[i].alte) + (k[i].alte.size() == 2 ? " ergeben beide " : " ergeben alle ") + k[i].neu +
            zeilenumbruch;
  if (k.size() > zeigen) text += QString("... und %1 weitere.").arg(k.size() - zeigen) + zeilenumbruch;
  text += zeilenumbruch + QStringLiteral("Es wurde nichts verändert.");
  return text;
}

// ---------------------------------------------------------------- menu actions

void selektiertemarkierenanbieten(Listenzugriff& liste) {
  // Counts rows whose Selektiert cell is exactly "X". When there are none, no question is asked.
  int anzahl = 0;
  for (int z = 1; z <= liste.zeilenanzahl(); ++z)
    if (liste.zellentext(z, QStringLiteral("Selektiert")) == QLatin1String("X")) ++anzahl;
  if (anzahl <= 0) return;
  if (dialoge().frage(QString("Es sind %1 Schweine selektiert. Sollen diese auch gleich markiert werden?").arg(anzahl)))
    selektiertetieremarkieren(liste);
}

void schweineselektieren(Listenzugriff& liste, QWidget* eltern) {
  {
    // Hourglass until the window shows.
    Sanduhr uhr;
    // The block ends the Sanduhr before the follow-up question appears.
    uhr.bisfensterzeigt(eltern);
    // Each selection made in the window reloads the list through this callback, so the offer
    // afterwards counts the new Selektiert values.
    EB_Selektieren fenster([&liste] { liste.neuladen(); }, eltern);
    fenster.exec();
  }
  selektiertemarkierenanbieten(liste);
}

void selektiertetieremarkieren(Listenzugriff& liste) {
  {
    Sanduhr s;
    const int n = liste.zeilenanzahl();
    // The first selected row becomes the current row. Then every row's mark is set from its
    // Selektiert cell, which also removes marks from rows that are not selected.
    for (int z = 1; z <= n; ++z)
      if (liste.zellentext(z, QStringLiteral("Selektiert")) == QLatin1String("X")) {
        liste.aktuellezeilesetzen(z);
        break;
      }
    for (int z = 1; z <= n; ++z)
      liste.zeilemarkieren(z, liste.zellentext(z, QStringLiteral("Selektiert")) == QLatin1String("X"));
  }
  dialoge().meldung("Sie können die Schweine auch mit gedrückter STRG-Taste und der Maus markieren.",
                    Symbol::Information);
}

void markierteschweineselektieren(Listenzugriff& liste) {
  Sanduhr s;
  try {
    // Marked rows can include animals with an exit date, which the selection window leaves out. On
    // a failure the list is not reloaded.
    markierteselektieren(datenbank(), markierteids(liste));
  } catch (const DatenbankFehler& f) {
    datenbankfehlerzeigen(f);
    return;
  }
  liste.neuladen();
}

void stallnrneuzuordnen(Listenzugriff& liste) {
  const QVector<qint64> ids = markierteids(liste);
  if (ids.isEmpty()) {
    dialoge().meldung(keinemarkiert, Symbol::Information);
    return;
  }
  if (!dialoge().frage(
          QString("Sollen bei den %1 Schweinen neue Stallnummern zugeordnet werden?").arg(ids.size())))
    return;
  const auto antwort = dialoge().eingabe("Welche Stallnr soll den markierten Sauen neu zugeordnet werden?");
  // A cancelled input becomes an empty string, so cancelling ends the action just as an empty
  // entry does.
  const QString stallnr = eingabekuerzen(antwort.value_or(QString()), tierbreite::stallnr);
  if (stallnr.isEmpty()) {
    dialoge().meldung("Es wurde keine Stall-Nr eingegeben. Die Aktion wird nicht ausgeführt.", Symbol::Information);
    return;
  }
  try {
    stallnrzuordnen(datenbank(), ids, stallnr);
  } catch (const DatenbankFehler& f) {
    datenbankfehlerzeigen(f);
    return;
  }
  liste.neuladen();
}

void markierteferkelinmast(Listenzugriff& liste) {
  // markiert counts every marked row for the question, but only marked rows with Art "Ferkel" give
  // IDs. The question can therefore name more animals than actually change.
  int markiert = 0;
  QVector<qint64> ferkel;
  for (int z = 1; z <= liste.zeilenanzahl(); ++z) {
    if (!liste.zeilemarkiert(z)) continue;
    ++markiert;
    if (liste.zellentext(z, QStringLiteral("Art")) == QLatin1String("Ferkel"))
      ferkel << liste.zellentext(z, QStringLiteral("ID")).toLongLong();
  }
  if (markiert == 0) {
    dialoge().meldung(keinemarkiert, Symbol::Information);
    return;
  }
  if (!dialoge().frage(QString("Sollen die %1 Ferkel neu als Masttiere verwaltet werden?").arg(markiert))) return;
  // Set as soon as the user agrees and before the update, so it stays set even when the update
  // fails.
  statusneuberechnen = 1;
  int anzahl = 0;
  try {
    anzahl = ferkelinmast(datenbank(), ferkel);
  } catch (const DatenbankFehler& f) {
    datenbankfehlerzeigen(f);
    return;
  }
  liste.neuladen();
  // The sale booking is offered only when at least one piglet changed, and it books exactly that
  // many.
  if (anzahl <= 0) return;
  if (!dialoge().frage("Soll jetzt eine automatische Verkaufsbuchung mit dem Kunden 'Eigenbetrieb' und Kommentar "
                       "'In Mast umgebucht' angelegt werden?" +
                       zeilenumbruch + zeilenumbruch +
                       "Durch diese Buchung sind die Ferkel künftig auch im Bestandsregister nach VVVO richtig "
                       "geführt."))
    return;
  try {
    mastverkaufbuchen(datenbank(), anzahl);
  } catch (const DatenbankFehler& f) {
    // When the booking fails the piglets stay fattening pigs; only the sale row is missing.
    datenbankfehlerzeigen(f);
  }
}

void festesaunummerzuordnen(Listenzugriff& liste) {
  if (!dialoge().frage(
          "Durch diese Aktion wird die Saunummer auf eine feste Länge geändert. Dadurch lassen sich die Sauen nach "
          "der laufenden Nummer sortieren. Wenn die Saunummer auf eine Länge von 4 Zeichen eingestellt wird, dann "
          // "Möchen": spelled as the farmers know it; kept on purpose
          "würde z.B. die Saunummer 4 auf 0004 geändert. Aus 22 würde 0022 und aus 134 würde 0134. Möchen Sie "
          "jetzt die Länge der Saunummern anpassen?"))
    return;
  const auto antwort = dialoge().eingabe(
      "Bitte legen Sie fest, auf welche Länge (1 bis 15) die Saunummern geändert werden soll. Die Zahl sollte "
      "nicht höher sein als ihre längste Stallnummer (meisten 3 bis 4-stellig). Ist eine Saunummer länger, dann "
      "wird nichts verändert.");
  // The answer is read as a number and rounded, so "3.6" gives 4. The result must then lie in 1 to
  // 15.
  const int laenge = qRound(zahlwert(antwort.value_or(QString())));
  if (laenge < 1 || laenge > 15) {
    dialoge().meldung("Falsche Eingabe!", Symbol::Information);
    return;
  }
  QVector<Nummernkollision> kollisionen;
  try {
    // The hourglass lives only in the try block, so it is gone before any message appears.
    Sanduhr s;
    kollisionen = nummernauffuellen(datenbank(), laenge);
  } catch (const DatenbankFehler& f) {
    datenbankfehlerzeigen(f);
    return;
  }
  // Nothing was written when there are collisions, so the list is not reloaded.
  if (!kollisionen.isEmpty()) {
    dialoge().meldung(kollisionsmeldung(kollisionen, laenge), Symbol::Warnung);
    return;
  }
  liste.neuladen();
}

}  // namespace ebrix
