#include "platform/anwendung.h"

#include <exception>

#include "platform/datenbank.h"
#include "platform/dialoge.h"

namespace ebrix {

bool ausnahmeabfangen(const std::function<bool()>& behandlung) {
  try {
    return behandlung();
  } catch (const DatenbankFehler& f) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    dialoge().meldung(f.meldung, Symbol::Kritisch);
  } catch (const std::exception& e) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    dialoge().meldung(QStringLiteral("Interner Fehler: ") + QString::fromLocal8Bit(e.what()), Symbol::Kritisch);
  }
  return false;
}

bool Anwendung::notify(QObject* empfaenger, QEvent* ereignis) {
  return ausnahmeabfangen([&] { return QApplication::notify(empfaenger, ereignis); });
}

}  // namespace ebrix
