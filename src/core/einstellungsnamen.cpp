/*
 * Keeps a window's copy of its settings entries as index-value pairs. optionenlesen fills a copy
 * from einstellungszahl and einstellungstext over the window's table, and optionenschreiben writes
 * every pair back to the same positions in those arrays.
 */
#include "core/einstellungsnamen.h"

#include <stdexcept>

#include "core/globals.h"

namespace ebrix {

namespace {

// Linear search that returns a reference, so callers can read or assign. If the index is not in
// the window's table, it throws std::out_of_range with the index number.
template <typename Eintraege, typename Index>
auto& eintrag(Eintraege& e, Index i) {
  for (auto& [index, wert] : e)
    if (index == i) return wert;
  throw std::out_of_range("Einstellung " + std::to_string(int(i)) + " gehört nicht zu diesem Fenster");
}

}  // namespace

// Seeds each listed index with 0 or an empty text, so every entry in the table can be looked up
// and set.
Fensteroptionen::Fensteroptionen(const Optionstabelle& tabelle) {
  for (ez::Index i : tabelle.zahlen) zahlen_.emplace_back(i, 0);
  for (et::Index i : tabelle.texte) texte_.emplace_back(i, QString());
}

int Fensteroptionen::zahl(ez::Index i) const { return eintrag(zahlen_, i); }
void Fensteroptionen::setzen(ez::Index i, int wert) { eintrag(zahlen_, i) = wert; }
const QString& Fensteroptionen::text(et::Index i) const { return eintrag(texte_, i); }
void Fensteroptionen::setzen(et::Index i, const QString& wert) { eintrag(texte_, i) = wert; }

Fensteroptionen optionenlesen(const Optionstabelle& tabelle) {
  Fensteroptionen o(tabelle);
  for (ez::Index i : tabelle.zahlen) o.setzen(i, einstellungszahl[i]);
  for (et::Index i : tabelle.texte) o.setzen(i, einstellungstext[i]);
  return o;
}

void optionenschreiben(const Fensteroptionen& werte) {
  for (const auto& [i, wert] : werte.zahlen()) einstellungszahl[i] = wert;
  for (const auto& [i, wert] : werte.texte()) einstellungstext[i] = wert;
}

}  // namespace ebrix
