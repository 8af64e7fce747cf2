#pragma once
// The windows the main window's menus open, entered once at start-up into the window table of
// core/hauptfenster.h. When a window lands, its line is added in fenstertabelle.cpp (or its own
// library calls fensterRegistrieren before the main window is shown).

namespace ebrix {

void fensteranmelden();

}  // namespace ebrix
