/*
 * Skips leading blanks, matches "select" case-blind, requires a blank after it, and returns where
 * the field list starts unless the word there is "distinct".
 */
#include "platform/abfragetext.h"

#include <QLatin1String>
#include <QString>
#include <QStringView>

namespace ebrix {

qsizetype feldlisteAnfang(const QString& sql) {
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  static constexpr QLatin1String select("select"), distinct("distinct");
  if (QStringView(sql).mid(i, select.size()).compare(select, Qt::CaseInsensitive) != 0) return -1;
  i += select.size();
  const qsizetype leer = i;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  if (i == leer) return -1;
  const qsizetype ende = i + distinct.size();
  // Only the whole word counts: for "select distinct_id from t" the list starts at 7.
  if (QStringView(sql).mid(i, distinct.size()).compare(distinct, Qt::CaseInsensitive) == 0 &&
      (ende == sql.size() || !(sql[ende].isLetterOrNumber() || sql[ende] == u'_')))
    return -1;
  return i;
}

}  // namespace ebrix
