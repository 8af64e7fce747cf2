/*
 * Turns box texts into field values cut to the schema's text widths, builds findings boxes, reads
 * leading whole numbers, chains the tab order and saves or deletes single rows. feldbreite parses
 * the create table statements of datenbankanweisungen() into a table.field to width map on its
 * first call, and feldtext by table and field builds on that map. datensatzspeichern chooses
 * between insert and update by whether the ID is 0.
 */
#include "core/eingabehilfen.h"

#include <QHash>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "core/prozeduren.h"

namespace ebrix {

QString eingabekuerzen(const QString& text, int breite) {
  if (breite <= 0) return {};
  return leerzeichenweg(text.left(breite));
}

QString feldtext(const QString& text, int breite) { return breite <= 0 ? QString() : sqltext(text.left(breite)); }

QString feldtext(const QString& text, const QString& tabelle, const QString& feld) {
  const int breite = feldbreite(tabelle, feld);
  // An unknown table or field and a field of another type all give width 0 here, since the map
  // holds only fields written as TEXT (n).
  if (breite <= 0)
    throw std::invalid_argument(QStringLiteral("%1.%2 ist kein Textfeld").arg(tabelle, feld).toStdString());
  return feldtext(text, breite);
}

int feldbreite(const QString& tabelle, const QString& feld) {
  // "create table Name(Feld TEXT (n), ...)" of the schema, read once.
  static const QHash<QString, int> breiten = [] {
    QHash<QString, int> h;
    // The lazy name stops at the first parenthesis while the greedy list runs to the last one, so
    // the (n) of each TEXT field stays inside the captured list.
    static const QRegularExpression tabellenkopf(QStringLiteral("^create table (\\S+?)\\((.*)\\)$"));
    static const QRegularExpression textfeld(QStringLiteral("^(\\S+) TEXT \\((\\d+)\\)$"));
    for (const QString& a : datenbankanweisungen()) {
      const auto t = tabellenkopf.match(a);
      if (!t.hasMatch()) continue;
      for (const QString& f : t.captured(2).split(QStringLiteral(", "))) {
        const auto m = textfeld.match(f.trimmed());
        if (m.hasMatch()) h.insert(t.captured(1) + u'.' + m.captured(1), m.captured(2).toInt());
      }
    }
    return h;
  }();
  return breiten.value(tabelle + u'.' + feld, 0);
}

QString befundtext(const QString& einleitung, const QStringList& befunde) {
  QString text = einleitung + zeilenumbruch + zeilenumbruch;
  for (const QString& b : befunde) text += b + zeilenumbruch;
  return text;
}

QString eingabefehlertext(const QStringList& gruende) {
  return befundtext(QStringLiteral("Die Eingabe kann nicht übernommen werden, weil..."), gruende);
}

int zahlganz(const QString& text) {
  // Leading blanks and one sign are allowed: "  -12 Stück" gives -12, "Stück 3" gives 0.
  static const QRegularExpression muster(QStringLiteral("^\\s*([+-]?\\d+)"));
  const auto m = muster.match(text);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const qlonglong w = m.captured(1).toLongLong(&ok);
  // The digits matched, so toLongLong fails only when they overflow 64 bits; the sign then picks
  // which end of int is returned.
  if (!ok) return m.captured(1).startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  // Within 64 bits but beyond int, the value is held to int's range: "3000000000" gives
  // 2147483647.
  return int(std::clamp<qlonglong>(w, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void tabreihenfolge(const QList<QWidget*>& felder) {
  for (int i = 1; i < felder.size(); ++i) QWidget::setTabOrder(felder[i - 1], felder[i]);
}

qint64 datensatzspeichern(const QString& tabelle, qint64 id, const Felder& felder) {
  return datensatzspeichern(datenbank(), tabelle, id, felder);
}

qint64 datensatzspeichern(Datenbank& db, const QString& tabelle, qint64 id, const Felder& felder) {
  if (id == 0) return db.einfuegen(tabelle, felder);
  // A changed-row count other than 1 means no row with this ID was left to change.
  if (db.aendern(tabelle, id, felder) != 1)
    throw DatenbankFehler(
        QStringLiteral("Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde."));
  return id;
}

void datensatzloeschen(const QString& tabelle, qint64 id) {
  datenbank().ausfuehren(QStringLiteral("delete from %1 where rowid = ?").arg(datenbank().bezeichner(tabelle)), {id});
}

}  // namespace ebrix
