#pragma once
// Memory running out in the database engine, for tests: a hard heap limit a given number of bytes
// above what the engine holds when it is set (a check then gets that much for itself), lifted again
// by the guard. The limits of the cases: from a quarter megabyte, where the engine fails at once, to
// two, where a check of a few megabytes runs a while before a page finds no room.

#include <sqlite3.h>

#include <QString>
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

// Memory runs out from the n-th statement of a connection on: each of them, when it begins, finds no
// more room than the engine holds then. With einmal only the n-th is short: the limit is lifted as it
// ends. nur is looked for in the statement's text with its bound values ("pragma_table_info('Sauen')").
struct Anweisungsgrenze {
  int ab = 0;           // from which statement (1: the first)
  QString nur;          // only statements with this text count ("" every one)
  int gezaehlt = 0;     // the statements begun that count
  bool einmal = false;  // only the ab-th statement runs short
  sqlite3_stmt* knapp = nullptr;  // the statement of einmal while it runs

  static bool gemeint(const QString& nur, sqlite3_stmt* st) {
    if (nur.isEmpty()) return true;
    // without room for the expanded text (the limit already set) the text as written
    char* mitwerten = sqlite3_expanded_sql(st);
    const QString text = QString::fromUtf8(mitwerten ? mitwerten : sqlite3_sql(st));
    sqlite3_free(mitwerten);
    return text.contains(nur);
  }
  static int ereignis(unsigned art, void* c, void* p, void*) {
    auto* g = static_cast<Anweisungsgrenze*>(c);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (art == SQLITE_TRACE_PROFILE) {
      if (st == g->knapp) {
        g->knapp = nullptr;
        Speichergrenze::aufheben();
      }
      return 0;
    }
    if (!gemeint(g->nur, st)) return 0;
    ++g->gezaehlt;
    if (g->einmal ? g->gezaehlt != g->ab : g->gezaehlt < g->ab) return 0;
    if (g->einmal) g->knapp = st;
    speichergrenzeSetzen(0);
    return 0;
  }
  void an(sqlite3* h) {
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT | (einmal ? SQLITE_TRACE_PROFILE : 0), &Anweisungsgrenze::ereignis, this);
  }
  static void aus(sqlite3* h) { sqlite3_trace_v2(h, 0, nullptr, nullptr); }
};

}  // namespace ebrix::test
