#pragma once
// Memory running out in the database engine, for tests: a hard heap limit a given number of bytes
// above what the engine holds when it is set (a check then gets that much for itself), lifted again
// by the guard. The limits of the cases: from a quarter megabyte, where the engine fails at once, to
// two, where a check of a few megabytes runs a while before a page finds no room.

#include <sqlite3.h>

namespace ebrix::test {

inline constexpr sqlite3_int64 kSpeichergrenzen[] = {256 << 10, 512 << 10, 1 << 20, 2 << 20};

inline void speichergrenzeSetzen(sqlite3_int64 frei) { sqlite3_hard_heap_limit64(sqlite3_memory_used() + frei); }

// Lifts the limit at the end of a case, whichever way it ends.
struct Speichergrenze {
  Speichergrenze() = default;
  Speichergrenze(const Speichergrenze&) = delete;
  Speichergrenze& operator=(const Speichergrenze&) = delete;
  ~Speichergrenze() { aufheben(); }
  static void aufheben() { sqlite3_hard_heap_limit64(0); }
};

}  // namespace ebrix::test
