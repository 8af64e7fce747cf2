#include "masterdata/stammrahmen.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/globals.h"

namespace ebrix {

QString eingabefehlertext(const QStringList& gruende) {
  QString text = QStringLiteral("Die Eingabe kann nicht übernommen werden, weil...") + zeilenumbruch +
                 zeilenumbruch;
  for (const QString& g : gruende) text += g + zeilenumbruch;
  return text;
}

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

int zahlganz(const QString& text) {
  static const QRegularExpression muster(QStringLiteral("^\\s*([+-]?\\d+)"));
  const auto m = muster.match(text);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const qlonglong w = m.captured(1).toLongLong(&ok);
  if (!ok) return m.captured(1).startsWith(u'-') ? std::numeric_limits<int>::min()
                                                 : std::numeric_limits<int>::max();
  return int(std::clamp<qlonglong>(w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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

qint64 datensatzspeichern(const QString& tabelle, qint64 id, const Felder& felder) {
  if (id == 0) return datenbank().einfuegen(tabelle, felder);
  if (datenbank().aendern(tabelle, id, felder) != 1)
    throw DatenbankFehler(QStringLiteral(
        "Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde."));
  return id;
}

void datensatzloeschen(const QString& tabelle, qint64 id) {
  datenbank().ausfuehren(QStringLiteral("delete from %1 where rowid = ?").arg(datenbank().bezeichner(tabelle)), {id});
}

}  // namespace ebrix
