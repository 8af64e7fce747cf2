/*
 * Keeps the registrations through which windows reach the main window: window openers by form
 * name, a guarded pointer to the main list, and callbacks for reloading that list and ending the
 * program. Each lives in a function-local static built on first use. The main window registers
 * them at start-up; without a registration the callers return false or null, do nothing, or end
 * the event loop.
 */
#include "core/hauptfenster.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>

#include "platform/gitter.h"

namespace ebrix {

namespace {

QHash<QString, Fensteroeffner>& fenstertabelle() {
  static QHash<QString, Fensteroeffner> t;
  return t;
}

// A QPointer, so datali gives null once the registered grid is destroyed.
QPointer<Gitter>& hauptgitter() {
  static QPointer<Gitter> g;
  return g;
}

std::function<void()>& neuladenfunktion() {
  static std::function<void()> f;
  return f;
}

std::function<void()>& sofortende() {
  static std::function<void()> f;
  return f;
}

}  // namespace

void fensterRegistrieren(const QString& formname, Fensteroeffner oeffner) {
  if (oeffner)
    fenstertabelle().insert(formname, std::move(oeffner));
  else
    fenstertabelle().remove(formname);
}

bool fensterregistriert(const QString& formname) { return fenstertabelle().contains(formname); }

QStringList registriertefenster() {
  // QHash keys come in no fixed order; sorting gives a stable list.
  QStringList l = fenstertabelle().keys();
  l.sort();
  return l;
}

bool fensteroeffnen(const QString& formname, QWidget* eltern) {
  const auto it = fenstertabelle().constFind(formname);
  if (it == fenstertabelle().cend()) return false;
  const Fensteroeffner oeffner = *it;  // a copy: the opener may register windows itself
  oeffner(eltern);
  return true;
}

void dataliRegistrieren(Gitter* liste) { hauptgitter() = liste; }

Gitter* datali() { return hauptgitter().data(); }

void hauptlisteneuladenRegistrieren(std::function<void()> neuladen) { neuladenfunktion() = std::move(neuladen); }

void hauptlisteneuladen() {
  // Tested first: calling an empty std::function throws std::bad_function_call.
  if (neuladenfunktion()) neuladenfunktion()();
}

void programmsofortbeendenRegistrieren(std::function<void()> beenden) { sofortende() = std::move(beenden); }

void programmsofortbeenden() {
  if (sofortende())
    sofortende()();
  else
    QCoreApplication::exit(0);
}

}  // namespace ebrix
