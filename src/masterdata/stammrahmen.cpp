/*
 * Converts the print-box ticks to and from a settings text of one "0" or "1" per box.
 */
#include "masterdata/stammrahmen.h"

namespace ebrix {

QVector<bool> haekchenlesen(const QString& text, int anzahl) {
  QVector<bool> haken(anzahl, false);
  // Example: text "10" with anzahl 3 gives true, false, false.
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

}  // namespace ebrix
