#pragma once
// What a list window gives its list grid: the popup menu of its rows, the events of the grid.

#include <QList>
#include <QString>
#include <functional>

class QAbstractButton;
class QMenu;
class QWidget;

namespace ebrix {

class Gitter;

// The popup menu of a list: one item per button, captioned like it, running its click; nullptr
// gives a separator line. Items follow the buttons' enabled state when the menu opens.
QMenu* zeilenmenue(QWidget* fenster, const QList<QAbstractButton*>& knoepfe);
struct Menuepunkt {
  QString text;                  // "" for a separator line
  std::function<void()> aktion;  // the window's handler
  std::function<bool()> aktiv;   // optional: whether the item can be chosen now
};
QMenu* zeilenmenue(QWidget* fenster, const QList<Menuepunkt>& punkte);

// The events of a list grid: the popup menu on a right click (or on every click), the window's
// double-click action, and column widths held at a minimum and stored at once.
struct Listengitterregel {
  bool popupBeiJederTaste = false;    // every mouse button opens the menu (the list window)
  std::function<void()> doppelklick;  // the window's double-click action; none when empty
  int mindestbreite = 0;              // in the grid's unit, twips (25 pixels = 375); 0: any width
  QString anwendung;                  // application word of the width store; "" stores nothing
  std::function<QString()> abschnitt;  // the section, asked at each change
};
void listengitter(Gitter* li, QMenu* popupliste, const Listengitterregel& regel);

}  // namespace ebrix
