#pragma once
// What a result code of the database engine means to the program: the German sentence the farmer reads,
// whether it is damage of the file, whether memory ran out. The database layer and its page check both
// judge the engine's codes by these.

#include <QString>

namespace ebrix {

// The user's German sentence for a failure of the database engine: sqlitecode is the engine's
// result code (primary or extended), roh its own text. The code is added for support; only
// internal failures (a statement the engine does not understand) keep the engine's own words.
// Code that talks to the engine directly reports its failures with it, as this layer does.
QString fehlermeldung(int sqlitecode, const QString& roh);

// The one rule of what is damage, for the opening's check, the page check beside the program and a
// read that fails: a result code says the file is damaged when its pages are (corrupt, no database)
// or the disk could not read or write them (an input/output error). A failing sector has lost what
// it held whatever the next read brings, and writing on risks more: the farmer is told that the file
// is damaged, and nothing more is saved. Busy, locked, interrupted, short of memory and the like
// are no damage: the file is as it was, and the failure is said in its own words.
bool schadenscode(int sqlitecode);
// The German sentence for a result code alone, where the engine's own text is not at hand.
QString fehlergrund(int sqlitecode);
// Memory ran out: the engine's own code, or a read that found no memory for its buffer.
bool speichermangel(int sqlitecode);

}  // namespace ebrix
