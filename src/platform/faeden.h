#pragma once
// Work shared out over threads: tasks 0..anzahl-1, each run once, on helper threads while the calling
// thread waits. One budget for the whole program: all helpers of all calls at one time are never
// more than the machine has cores, so a call made on a helper of another call (or beside it) gets
// what is left, and with nothing left runs its tasks on its own thread. A failure of a task never
// ends the program: no further task is started, and the first failure (a std::bad_alloc as any
// other) is thrown again on the calling thread once every helper has ended. Uses no widgets.
//
//   jeAufgabe(bloecke, 8, [&](int b) { packen(b); }, [&](int b) { fortschritt(b); });

#include <QString>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <thread>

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

// Every helper thread of the program starts through fadenStarten (itself or through fadenWennZuHaben
// and jeAufgabe) or nebenher, so that a test can deny it. fadenStarten throws as std::thread does when
// the system has no thread to give (std::system_error, "Resource temporarily unavailable") or no
// memory for one (std::bad_alloc); then there is no thread, and the caller does the work on its own
// thread: one rule for all three.
std::thread fadenStarten(std::function<void()> arbeit);
// The thread, or none when the system has none to give or no memory for one: the caller then does
// the work itself.
std::optional<std::thread> fadenWennZuHaben(std::function<void()> arbeit);
// As std::async(std::launch::async, arbeit); when no thread is to be had, the work is deferred to the
// thread that waits for it (get, wait): it is done either way, on one thread less.
std::future<void> nebenher(std::function<void()> arbeit);
// Whether nebenher found no thread for f: it runs only when waited for.
bool ohnefaden(const std::future<void>& f);
// For tests: runs before each thread is started; may throw, as a start that finds no thread
// (std::system_error) or no memory (std::bad_alloc) would.
void fadenstartprobeSetzen(std::function<void()> probe);

// The user's German sentence for a failure of the system under the program (memory or threads
// running out); anything else is named as an internal failure with its own text for support.
QString systemfehlermeldung(const std::exception& e);

}  // namespace ebrix
