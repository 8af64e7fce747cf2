/*
 * Builds the popup menu of a list's rows and wires a list grid's signals to it. The button
 * overload turns each button into a Menuepunkt whose action and enabled test go through a
 * QPointer, then hands the list to the Menuepunkt overload. That overload makes the QMenu with a
 * separator for each empty text, and re-runs every item's enabled test just before the menu shows.
 * listengitter then connects the grid's mouse and context events to that menu, the double-click to
 * the window's action, and column-width changes to the minimum width and the width store.
 */
#include "core/listengitter.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QObject>
#include <QPair>
#include <QPointer>

#include "platform/gitter.h"

namespace ebrix {

QMenu* zeilenmenue(QWidget* fenster, const QList<QAbstractButton*>& knoepfe) {
  QList<Menuepunkt> punkte;
  for (QAbstractButton* k : knoepfe) {
    if (!k) {
      // A null button keeps its place as a Menuepunkt with empty text, which the other overload
      // turns into a separator line.
      punkte.append(Menuepunkt{});
      continue;
    }
    // The guard lets an item outlive its button: once the button is destroyed the item does
    // nothing and shows as disabled.
    QPointer<QAbstractButton> knopf(k);
    punkte.append(Menuepunkt{k->text(), [knopf] { if (knopf) knopf->click(); },
                   [knopf] { return knopf && knopf->isEnabled(); }});
  }
  return zeilenmenue(fenster, punkte);
}

QMenu* zeilenmenue(QWidget* fenster, const QList<Menuepunkt>& punkte) {
  auto* menue = new QMenu(fenster);
  menue->setObjectName(QStringLiteral("popupliste"));
  QList<QPair<QAction*, std::function<bool()>>> pruefungen;
  for (const Menuepunkt& p : punkte) {
    if (p.text.isEmpty()) {
      menue->addSeparator();
      continue;
    }
    QAction* a = menue->addAction(p.text);
    auto aktion = p.aktion;
    QObject::connect(a, &QAction::triggered, menue, [aktion] { if (aktion) aktion(); });
    // An item without an aktiv test is never re-checked and keeps the enabled state addAction gave
    // it.
    if (p.aktiv) pruefungen.append({a, p.aktiv});
  }
  QObject::connect(menue, &QMenu::aboutToShow, menue, [pruefungen] {
    for (const auto& [a, aktiv] : pruefungen) a->setEnabled(aktiv());
  });
  return menue;
}

void listengitter(Gitter* li, QMenu* popupliste, const Listengitterregel& regel) {
  const bool jede = regel.popupBeiJederTaste;
  auto zeigen = [popupliste, jede](int knopf) {
    // Without jede only button 2 opens the menu; a menu already visible is not popped up a second
    // time.
    if (!popupliste || (!jede && knopf != 2) || popupliste->isVisible()) return;
    popupliste->popup(QCursor::pos());
  };
  QObject::connect(li, &Gitter::mausereignis, popupliste, zeigen);
  QObject::connect(li, &Gitter::kontextereignis, popupliste, zeigen);
  if (regel.doppelklick)
    QObject::connect(li, &Gitter::doppelklick, li, [aktion = regel.doppelklick](int) { aktion(); });
  if (regel.mindestbreite > 0 || !regel.anwendung.isEmpty()) {
    // regel is copied into the connection, so the caller's Listengitterregel need not outlive this
    // call.
    QObject::connect(li, &Gitter::spaltenbreitegeaendert, li, [li, regel](int spalte, int breite) {
      if (regel.mindestbreite > 0 && breite < regel.mindestbreite)
        li->spaltenobjekt(spalte).breite(regel.mindestbreite);
      if (!regel.anwendung.isEmpty())
        li->spaltenbreitenspeichern(regel.anwendung, regel.abschnitt ? regel.abschnitt() : QString(),
                                    QStringLiteral("ColWidths"));
    });
  }
}

}  // namespace ebrix
