#pragma once
// Damage of the program's database file met while the program works (the check beside it, a read of the
// list, a booking, the compaction) is said one way wherever it is met: the message with the advice to
// restore the last backup, said once, and every write held from then on.

#include <QString>
#include <functional>

#include "platform/datenbank.h"
#include "platform/dialoge.h"

namespace ebrix {

// The message of a damaged file found after opening; every write is refused from then on.
QString beschaedigtmeldung(const QString& pfad);
// The damage message (befund) after the farmer was told that the file could not be checked and that he
// could work on: it says first that damage was found after all.
QString schadenDochGefunden(const QString& befund);

// Holds every write on db with befund as the reason and says it, once: a connection already held for it
// says nothing more. After the farmer has read that the file could not be checked (ungeprueftGesagt), the
// message begins with schadenDochGefunden.
void schadenmelden(Datenbank& db, const QString& befund);
// Whether the damage of db's file was told and every write on db is held for it.
bool schadenGesagt(const Datenbank& db);
// After a copy of db's file failed (its failure cannot say whose it is: a row that points far past the
// file's end fails it as a full disk would), the file itself is asked by the one rule of damage, its
// page check: true when it is damaged.
bool dateiBeschaedigt(Datenbank& db);
// A failure e met on db while the program reads or writes its file. Damage by the one rule (schadenscode)
// is the file's finding, as the page check's would be: beschaedigtmeldung, said and held by schadenmelden.
// A write refused for damage already said says nothing more. True for these; false for any other failure,
// which the caller says in its own words.
bool lesefehlermelden(Datenbank& db, const DatenbankFehler& e);
// A failure e met on db, said: damage by lesefehlermelden, any other failure as text (e's own words when
// text is empty) with symbol.
void datenbankfehlermelden(Datenbank& db, const DatenbankFehler& e, Symbol symbol, const QString& text = QString());

// A step on db that follows a booking already stored there (its hints, the pick lists, the form filled anew): a failure
// of it is told and never escapes, so the form can end as after every booking and never holds the booked
// record ready to be booked again. Damage of the program's file is said by the one rule (with its advice,
// every write held); any other failure in its own words. False when the step failed.
bool nachDerBuchung(Datenbank& db, const std::function<void()>& schritt);

// A database failure that reached the program's last handler (ausnahmeabfangen) or a grid past every
// window. Damage of the program's own file (datenbank(), by the file the failure names) is said by
// lesefehlermelden, with its advice and the hold (a write refused for damage already told says nothing):
// true. Any other failure, and every failure of another file (an import source, a restore archive), is
// left to be told in its own words: false.
bool unbehandelterDatenbankfehler(const DatenbankFehler& e);
// Makes unbehandelterDatenbankfehler the rule of ausnahmeabfangen (platform/anwendung.h), for the program
// and its tests.
void schadensregelEinsetzen();

// Whether the farmer has read, since the program's file was opened (datenbankoeffnen ends it), that it
// could not be checked and that he may work on (the main window's "nicht geprüft" hint).
void ungeprueftGesagtSetzen(bool gesagt);
bool ungeprueftGesagt();

}  // namespace ebrix
