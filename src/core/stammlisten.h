#pragma once
// Record procedures on the program database datenbank(), or on the connection a form with a
// Datenbank& is given: pick-list keywords, free piglet numbers, litter numbers, the
// withdrawal-period warning and the removal of an animal's bookings.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/datenbank.h"

namespace ebrix {

// Results of stammdatenergaenzen (the codes of the answers Yes and No).
inline constexpr int stammdatenhinzugefuegt = 6;
inline constexpr int stammdatenunveraendert = 7;

// True when a row of tabelle holds text in feld, compared as the farmer reads it: case-blind,
// umlauts included ("ärger" = "Ärger"). The one duplicate check of the program: pick lists,
// medicines, stock groups, work plans ... ausserid leaves out the row being edited: its ID, or its
// rowid in the Stammdaten_ tables, which have no ID (ID is the rowid where there is one); 0 leaves
// out none. gleich: further fields the row must hold exactly (values as for Datenbank::einfuegen,
// dates "dd.mm.yyyy"), for names that are unique only together with them (appointments).
// Tables and fields must be real ones (checked), else DatenbankFehler.
bool stammdatenvorhanden(const QString& tabelle, const QString& feld, const QString& text, qint64 ausserid = 0,
                         const Felder& gleich = {});
bool stammdatenvorhanden(Datenbank& db, const QString& tabelle, const QString& feld, const QString& text,
                         qint64 ausserid = 0, const Felder& gleich = {});

// Adds wert to the pick list tabelle (a Stammdaten_ table, field Inhalt) unless it is empty or
// already there. 6 when it was added, 7 otherwise. The value is stored as given.
int stammdatenergaenzen(const QString& wert, const QString& tabelle);
int stammdatenergaenzen(Datenbank& db, const QString& wert, const QString& tabelle);

// The first animal number basis-1, basis-2, ... (basis trimmed) that no row of Sauen has,
// present or gone. Throws DatenbankFehler with a German text when that number would not fit
// the 15 characters of Nummer.
QString freienummer(const QString& basis);
// The first anzahl such numbers in turn, as freienummer gives them when each is saved before the
// next is sought, read by one query. Throws as freienummer when one would not fit.
QStringList freienummern(const QString& basis, int anzahl);
QStringList freienummern(Datenbank& db, const QString& basis, int anzahl);
// The two halves of freienummern, for a caller that keeps the taken numbers between calls: every
// number of Sauen that starts with basis- (folded as textfalten folds), and the first anzahl
// numbers basis-1, basis-2, ... that are not among them. With a connection, on that one.
QSet<QString> belegtenummern(const QString& basis);
QSet<QString> belegtenummern(Datenbank& db, const QString& basis);
QStringList freienummern(const QString& basis, int anzahl, const QSet<QString>& belegt);
QStringList freienummern(Datenbank& db, const QString& basis, int anzahl, const QSet<QString>& belegt);

// Rewrites LNr (1, 2, ... by date) and LNrJahr (1, 2, ... within each calendar year) of the
// animal's farrowings, in one transaction; rows whose numbers already fit are left alone.
void wurfnummernneu(qint64 id);
// The same for many animals, their farrowings read by one query.
void wurfnummernneu(const QVector<qint64>& ids);
void wurfnummernneu(Datenbank& db, const QVector<qint64>& ids);

// Warns (information box, never blocking) when a treatment of the animal keeps it from sale or
// slaughter up to or beyond the sale date. The date is normalised in place to "dd.mm.yyyy".
// True when the warning was shown.
bool wartezeitpruefen(qint64 id, const QString& nummer, QString& verkaufsdatum);
bool wartezeitpruefen(qint64 id, const QString& nummer, const QString& verkaufsdatum);
// The latest end ("dd.mm.yyyy") of a withdrawal period on or after the sale day ("dd.mm.yyyy"),
// for each of the animals that has one: one query for any number of animals.
QHash<qint64, QString> wartezeitenbis(const QVector<qint64>& ids, const QString& verkaufsdatum);
QHash<qint64, QString> wartezeitenbis(Datenbank& db, const QVector<qint64>& ids, const QString& verkaufsdatum);
// The warning of wartezeitpruefen for an end found by wartezeitenbis.
void wartezeitmelden(const QString& nummer, const QString& verkaufsdatum, const QString& ende);

// Deletes the animal's rows of the eight event tables in one transaction (a savepoint when the
// caller has one open: delete the Sauen row inside the caller's transaction to keep it whole).
void buchungenloeschen(qint64 id);
// The same for many animals at once: one statement per table, whatever their number.
void buchungenloeschen(const QVector<qint64>& ids);
void buchungenloeschen(Datenbank& db, const QVector<qint64>& ids);

// A list of IDs as one bound value, read in SQL through json_each(?): one statement for any number.
QString idliste(const QVector<qint64>& ids);

}  // namespace ebrix
