#include "mainwindow/fenstertabelle.h"

#include "core/hauptfenster.h"
#include "core/hilfe.h"
#include "core/textausgabe.h"

namespace ebrix {

void fensteranmelden() {
  // Form name -> opener (modal; returns when the window is closed). One line per window.
  fensterRegistrieren("EA_Textausgabe", [](QWidget* eltern) { EA_Textausgabe::zeigen(eltern); });
  fensterRegistrieren("EH_Hilfe", [](QWidget* eltern) { hilfeanzeigen(eltern); });
}

}  // namespace ebrix
