#pragma once
// Work shared out over threads: tasks 0..anzahl-1, each run once, on helper threads while the calling
// thread waits. One budget for the whole program: all helpers of all calls at one time are never
// more than the machine has cores, so a call made on a helper of another call (or beside it) gets
// what is left, and with nothing left runs its tasks on its own thread. A failure of a task never
// ends the program: no further task is started, and the first failure (a std::bad_alloc as any
// other) is thrown again on the calling thread once every helper has ended. Uses no widgets.
//
//   jeAufgabe(bloecke, 8, [&](int b) { packen(b); }, [&](int b) { fortschritt(b); });

#include <functional>

namespace ebrix {

// Runs aufgabe(i) for every i from 0 to anzahl-1 on up to hoechstens helpers (as the budget allows;
// one task, or no helper to be had, runs on the calling thread). fertig(i), when given, runs on the
// calling thread for each task in order once it and all before it have ended, never after a failure.
void jeAufgabe(int anzahl, int hoechstens, const std::function<void(int aufgabe)>& aufgabe,
               const std::function<void(int aufgabe)>& fertig = {});

// How many helpers all calls may have at one time: the machine's cores.
int faedenbudget();

// For tests: runs before each task, with whether it runs on a helper; may throw, as a failing
// task would (a std::bad_alloc where memory runs out).
void aufgabenprobeSetzen(std::function<void(int aufgabe, bool aufHelfer)> probe);

// For tests: runs before the helper helfer (0, 1, ...) of a call is started; may throw, as starting a
// thread does when the system has none left (std::system_error).
void helferprobeSetzen(std::function<void(int helfer)> probe);

}  // namespace ebrix
