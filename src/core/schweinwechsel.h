#pragma once
// The buttons that step a window to the previous or next animal of the animal list.

#include <functional>

class QAbstractButton;

namespace ebrix {

class Gitter;

// Previous (index 0) or next (index 1) animal: the current row of schweinli steps by one,
// wrapping round, while the marks stay as they are; then danach runs (the window reloads).
// An empty list does nothing.
void schweinwechseln(Gitter* schweinli, int index, const std::function<void()>& danach);
void schweinwechsel(QAbstractButton* zurueck, QAbstractButton* vor, Gitter* schweinli,
                    std::function<void()> danach);

}  // namespace ebrix
