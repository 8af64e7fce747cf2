#pragma once
// Memory running out in the database engine, for tests: a hard heap limit a given number of bytes
// above what the engine holds when it is set (a check then gets that much for itself), lifted again
// by the guard. The limits of the cases: from a quarter megabyte, where the engine fails at once, to
// two, where a check of a few megabytes runs a while before a page finds no room.

#include <sqlite3.h>

#include <vector>

namespace ebrix::test {

inline constexpr sqlite3_int64 kSpeichergrenzen[] = {256 << 10, 512 << 10, 1 << 20, 2 << 20};

// Limits close together from nothing to the first of those: a check then finds no room at each of its
// first pages in turn, also at a trunk of the free list or a row's overflow page, whose rows the
// engine words without a code.
inline std::vector<sqlite3_int64> feineSpeichergrenzen() {
  std::vector<sqlite3_int64> r;
  for (sqlite3_int64 frei = 0; frei <= kSpeichergrenzen[0]; frei += 2 << 10) r.push_back(frei);
  return r;
}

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
