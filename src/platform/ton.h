#pragma once
// The short beep after a successful booking. Tests count beeps instead of hearing them.
#include <functional>

namespace ebrix {

void ton(int frequenzHz = 1000, int dauerMs = 15);
int tonanzahl();  // beeps since the start (or the last reset)
void tonanzahlZuruecksetzen();
void tonAusgabeSetzen(std::function<void(int, int)> ausgabe);  // nullptr: the system beep

}  // namespace ebrix
