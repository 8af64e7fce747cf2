#pragma once
// Actions on the marked animals of the main list: selecting and marking, a new pen number,
// piglets turned into fattening pigs, and animal numbers filled to a fixed length.
// The database work is in plain functions; the menu actions ask their questions through the
// dialog service and reach the main list through the small interface Listenzugriff.

#include <QString>
#include <QStringList>
#include <QVector>

#include "mainwindow/tiereingabe.h"
#include "platform/datenbank.h"

class QWidget;

namespace ebrix {

// The IDs of the marked rows, from the first row to the last.
QVector<qint64> markierteids(const Listenzugriff& liste);

// ---- database work, each one statement or one transaction

// Exactly the given animals are selected afterwards; every other animal loses its selection.
void markierteselektieren(Datenbank& db, const QVector<qint64>& ids);
// Gives the animals the pen number (sqltext of it). Returns the number of changed animals.
int stallnrzuordnen(Datenbank& db, const QVector<qint64>& ids, const QString& stallnr);
// The piglets among the animals become fattening pigs; returns how many.
int ferkelinmast(Datenbank& db, const QVector<qint64>& ids);
// The herd booking of piglets moved to the own fattening: a sale of anzahl piglets on tagesdatum
// to "Eigenbetrieb". Returns the new row's ID.
qint64 mastverkaufbuchen(Datenbank& db, int anzahl);

// Numbers that filling to a fixed length would give to more than one animal.
struct Nummernkollision {
  QStringList alte;  // the different numbers as stored
  QString neu;       // the number they would all get
};
// The number an animal gets when filled to laenge: leading zeros when it is shorter.
QString nummeraufgefuellt(const QString& nummer, int laenge);
// Fills every animal number shorter than laenge (1 to 15) with leading zeros and carries the new
// numbers into the rows that hold them (Muttersau, Zu_Saunr, for boars Ebernr), in one
// transaction. When two animals would end with the same number nothing is changed and the
// collisions are returned. *geaendert: the number of animals renumbered.
QVector<Nummernkollision> nummernauffuellen(Datenbank& db, int laenge, int* geaendert = nullptr);
// The message naming the colliding numbers.
QString kollisionsmeldung(const QVector<Nummernkollision>& k, int laenge);

// ---- the menu actions of the main window

// After the selection window closed: offers to mark the selected animals of the list.
void selektiertemarkierenanbieten(Listenzugriff& liste);
// Opens EB_Selektieren (modal), then offers to mark the selected animals.
void schweineselektieren(Listenzugriff& liste, QWidget* eltern = nullptr);
void selektiertetieremarkieren(Listenzugriff& liste);
void markierteschweineselektieren(Listenzugriff& liste);
void stallnrneuzuordnen(Listenzugriff& liste);
void markierteferkelinmast(Listenzugriff& liste);
void festesaunummerzuordnen(Listenzugriff& liste);

}  // namespace ebrix
