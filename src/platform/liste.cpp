#include "platform/liste.h"

namespace ebrix {

int Liste::spaltehinzufuegen(const QString& s, const QString& t, int ausrichtung, int typ) {
  spalten.append({s, t, ausrichtung, typ, 0});
  return int(spalten.size()) - 1;
}

void Liste::zeilehinzufuegen(const QStringList& zellen, qint64 satzschluessel, int vorzeile) {
  if (schluessel.size() != zeilen.size()) schluessel.resize(zeilen.size());
  if (vorzeile <= 0 || vorzeile > zeilen.size()) {
    zeilen.append(zellen);
    schluessel.append(satzschluessel);
  } else {
    zeilen.insert(vorzeile - 1, zellen);
    schluessel.insert(vorzeile - 1, satzschluessel);
  }
}

void Liste::zeilehinzufuegenText(const QString& text, qint64 satzschluessel) {
  QStringList zellen = text.split(QLatin1Char('\t'));
  if (text.endsWith(QLatin1Char('\t'))) zellen.removeLast();
  if (text.isEmpty()) zellen.clear();
  zeilehinzufuegen(zellen, satzschluessel);
}

void Liste::leeren(bool spaltenauch) {
  zeilen.clear();
  schluessel.clear();
  if (spaltenauch) spalten.clear();
}

int Liste::spaltenindex(const QString& spalte) const {
  for (int i = 0; i < spalten.size(); ++i)
    if (spalten[i].schluessel.compare(spalte, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < spalten.size(); ++i)
    if (spalten[i].titel.compare(spalte, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString Liste::zelle(int zeile, int spalte) const {
  if (zeile < 0 || zeile >= zeilen.size() || spalte < 0) return {};
  const QStringList& z = zeilen[zeile];
  return spalte < z.size() ? z[spalte] : QString();
}

QString Liste::zelle(int zeile, const QString& spalte) const { return zelle(zeile, spaltenindex(spalte)); }

}  // namespace ebrix
