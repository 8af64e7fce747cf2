#include "platform/ton.h"

#include <QApplication>

namespace ebrix {

namespace {
int anzahl = 0;
std::function<void(int, int)> ausgabeFn;
}  // namespace

void ton(int frequenzHz, int dauerMs) {
  ++anzahl;
  if (ausgabeFn) {
    ausgabeFn(frequenzHz, dauerMs);
    return;
  }
  // Qt offers no pitch or length; the system bell stands in for both.
  QApplication::beep();
}

int tonanzahl() { return anzahl; }
void tonanzahlZuruecksetzen() { anzahl = 0; }
void tonAusgabeSetzen(std::function<void(int, int)> ausgabe) { ausgabeFn = std::move(ausgabe); }

}  // namespace ebrix
