#include "masterdata/stammrahmen.h"

#include <charconv>
#include <cmath>

namespace ebrix {

QVector<bool> haekchenlesen(const QString& text, int anzahl) {
  QVector<bool> haken(anzahl, false);
  for (int i = 0; i < anzahl && i < text.size(); ++i) haken[i] = text[i] == u'1';
  return haken;
}

QString haekchenschreiben(const QVector<bool>& haken) {
  QString s;
  for (bool h : haken) s += h ? u'1' : u'0';
  return s;
}

void haekchenergaenzen(QVector<bool>& haken) {
  if (!haken.contains(true)) haken.fill(true);
}

double einfachwert(float wert) {
  if (!std::isfinite(wert)) return 0.0;
  char puffer[64];
  const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert);
  if (fehler != std::errc()) return double(wert);
  double d = 0.0;
  std::from_chars(puffer, ende, d);
  return d;
}

}  // namespace ebrix
