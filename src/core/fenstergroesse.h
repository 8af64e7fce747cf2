#pragma once
// A window's size on the screen: its frame (title bar and borders included) stays inside the
// available area of its screen (the screen less the desktop's panels), so its buttons are seen.

#include <QRect>
#include <QSize>

class QWidget;

namespace ebrix {

// The frame is measured once the window is shown; before that a title bar and thin borders are
// assumed, and the window is fitted again when it shows. gewuenscht is the client rectangle in
// screen coordinates; a window that wants more gets what fits.
void fensteranpassen(QWidget* fenster, const QRect& gewuenscht);
// The whole available area for the window, frame included.
void bildschirmfuellen(QWidget* fenster);
// The designed client size, centred on the window's screen, smaller on a small screen.
void entwurfsgroesse(QWidget* fenster, const QSize& entwurf);
// The client rectangle that fills the available area of the window's screen, frame included.
QRect bildschirmflaeche(const QWidget* fenster);

}  // namespace ebrix
