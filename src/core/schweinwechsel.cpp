/*
 * Wires a back and a forward button to move a grid's current row to the neighbouring animal,
 * keeping every row's mark as it was before the move and then running the caller's callback.
 */
#include "core/schweinwechsel.h"

#include <QAbstractButton>
#include <QList>
#include <QObject>

#include "core/prozeduren.h"
#include "platform/gitter.h"

namespace ebrix {

void schweinwechseln(Gitter* schweinli, int index, const std::function<void()>& danach) {
  const int anzahl = schweinli->zeilenanzahl();
  if (anzahl <= 0) return;
  // Rows count from 1, so the marks are held at indices 1 to anzahl and index 0 stays unused.
  QList<bool> marken(anzahl + 1, false);
  for (int i = 0; i < schweinli->markiertanzahl(); ++i) marken[schweinli->markiertezeile(i)] = true;
  schweinli->aktuellezeile(zeilewechseln(schweinli->aktuellezeile(), anzahl, index == 0 ? 0 : 1));
  // Only rows whose mark differs after the move are set back, so rows the move left alone are not
  // touched.
  for (int z = 1; z <= anzahl; ++z)
    if (schweinli->zeilemarkiert(z) != marken[z]) schweinli->zeilemarkiert(z, marken[z]);
  if (danach) danach();
}

void schweinwechsel(QAbstractButton* zurueck, QAbstractButton* vor, Gitter* schweinli, std::function<void()> danach) {
  // The grid is the context of each connection, so Qt drops it when the grid is destroyed; danach
  // is copied into each lambda.
  if (zurueck)
    QObject::connect(zurueck, &QAbstractButton::clicked, schweinli, [=] { schweinwechseln(schweinli, 0, danach); });
  if (vor)
    QObject::connect(vor, &QAbstractButton::clicked, schweinli, [=] { schweinwechseln(schweinli, 1, danach); });
}

}  // namespace ebrix
