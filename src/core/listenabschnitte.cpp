/*
 * Finds the sections of a booking list whose two heading rows name a database table and its
 * fields, and gives each section one column type per caption. The field types come from a table
 * built once from the schema's create-table statements. listenabschnitte scans for a table row
 * followed by a caption row whose every name is a field of that table or of SAUEN.
 */
#include "core/listenabschnitte.h"

#include <QHash>
#include <QRegularExpression>

#include "core/datenbankschema.h"

namespace ebrix {

namespace {

using Tabellenfelder = QHash<QString, Abschnittsspalte>;  // by the field's name in capitals

// Maps a declared SQL type to a column kind; the flag is true only for LONG, SHORT and COUNTER,
// and any other type gives a default-constructed Abschnittsspalte.
Abschnittsspalte spalteVon(const QString& typ) {
  const QString t = typ.toUpper();
  if (t == QLatin1String("DATETIME")) return {Listenspalte::Datum, false};
  if (t == QLatin1String("CURRENCY")) return {Listenspalte::Geld, false};
  if (t == QLatin1String("SINGLE")) return {Listenspalte::Zahl, false};
  if (t == QLatin1String("LONG") || t == QLatin1String("SHORT") || t == QLatin1String("COUNTER"))
    return {Listenspalte::Zahl, true};
  return {};
}

// The fields of every table by the table's name in capitals, read from the statements that
// create them, so the types are the program's own whatever file is open.
const QHash<QString, Tabellenfelder>& tabellenfelder() {
  static const QHash<QString, Tabellenfelder> t = [] {
    QHash<QString, Tabellenfelder> h;
    // Only a whole statement "create table NAME(...)" with no space before the parenthesis
    // matches; the greedy group runs to the last ")"; other statements are skipped.
    static const QRegularExpression tabelle(QStringLiteral("^create table (\\S+)\\((.*)\\)$"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    for (const QString& anweisung : datenbankanweisungen()) {
      const QRegularExpressionMatch m = tabelle.match(anweisung.trimmed());
      if (!m.hasMatch()) continue;
      Tabellenfelder& felder = h[m.captured(1).toUpper()];
      // Each comma-separated part gives its first word as field name and its second as type ("ID
      // COUNTER PRIMARY KEY" gives ID and COUNTER); parts with fewer than two words are dropped.
      for (const QString& feld : m.captured(2).split(QLatin1Char(','))) {
        const QStringList teile = feld.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (teile.size() >= 2) felder.insert(teile[0].toUpper(), spalteVon(teile[1]));
      }
    }
    return h;
  }();
  return t;
}

// The table a row names alone in its first cell; nullptr for any other row.
const Tabellenfelder* tabellenzeile(const QStringList& zeile) {
  // A table row has text only in its first cell; that text is looked up as it stands, so only
  // capitals match the upper-cased keys.
  if (zeile.isEmpty() || zeile[0].isEmpty()) return nullptr;
  for (int c = 1; c < zeile.size(); ++c)
    if (!zeile[c].isEmpty()) return nullptr;
  const auto it = tabellenfelder().constFind(zeile[0]);
  return it == tabellenfelder().cend() ? nullptr : &*it;
}

}  // namespace

QVector<Tabellenabschnitt> listenabschnitte(const Liste& l) {
  QVector<Tabellenabschnitt> abschnitte;
  // SAUEN's fields back any caption the section's own table lacks; value() gives an empty hash
  // when the schema has no such table.
  const Tabellenfelder& tier = tabellenfelder().value(QStringLiteral("SAUEN"));
  // r + 1 < count leaves room for the caption row after a table row.
  for (int r = 0; r + 1 < l.zeilenanzahl(); ++r) {
    const Tabellenfelder* felder = tabellenzeile(l.zeilen[r]);
    if (!felder) continue;
    const QStringList& kopf = l.zeilen[r + 1];
    Tabellenabschnitt a{r, 2, {}};
    for (const QString& name : kopf) {
      const auto f = felder->constFind(name);
      // The section's own table wins; SAUEN is asked only when it lacks the name, and names match
      // case-sensitively.
      const auto t = f == felder->cend() ? tier.constFind(name) : tier.cend();
      // One unknown name drops the whole section, and the table row is then passed over like any
      // other row.
      if (f == felder->cend() && t == tier.cend()) {
        a.spalten.clear();
        break;
      }
      a.spalten << (f != felder->cend() ? *f : *t);
    }
    // An empty caption row also gives no columns and so no section.
    if (a.spalten.isEmpty()) continue;
    abschnitte << a;
    // Skips the caption row so it is not tested as a table row itself.
    ++r;
  }
  return abschnitte;
}

}  // namespace ebrix
