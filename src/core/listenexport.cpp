/*
 * Lays out a list as fixed-width text lines for LISTE.TXT. textauswertung measures each column's
 * widest text, pads every cell to that width and joins the cells with the separator; a row whose
 * first cell is "." becomes a dash line or two empty lines.
 */
#include "core/listenexport.h"

#include <QVector>
#include <functional>

#include "platform/textdatei.h"

namespace ebrix {

namespace {

QString auffuellen(const QString& text, int breite, bool links) {
  return links ? text.leftJustified(breite, QLatin1Char(' ')) : text.rightJustified(breite, QLatin1Char(' '));
}

}  // namespace

// ------------------------------------------------------------------ text export

QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext) {
  // Columns beyond kHoechstspalten are left out of the text.
  const int n = qMin(int(d.spalten.size()), kHoechstspalten);
  QVector<int> w(n);
  // Each width starts at the caption's length and grows to the longest cell of its column.
  for (int i = 0; i < n; ++i) w[i] = d.spalten[i].titel.size();
  for (int r = 0; r < d.zeilen.size(); ++r)
    for (int i = 0; i < n; ++i) w[i] = qMax(w[i], int(d.zelle(r, i).size()));
  int summe = 0;
  for (int x : w) summe += x;
  // All widths plus the separators between columns: widths 3 and 5 with " | " give 3 + 5 + 3 = 11
  // dashes.
  const QString striche(summe + qMax(0, n - 1) * trenner.size(), QLatin1Char('-'));

  auto zeile = [&](const std::function<QString(int)>& text) {
    QStringList teile;
    // A TAB or line break of a cell would split it when the separator is a TAB, or split the row.
    for (int i = 0; i < n; ++i) teile << auffuellen(ohnetrenner(text(i)), w[i], d.spalten[i].ausrichtung == 0);
    return teile.join(trenner);
  };

  QStringList out;
  if (datum) out << QStringLiteral("Datum: ") + tagesdatum;
  if (!kopftext.isEmpty()) out << kopftext;
  if (datum || !kopftext.isEmpty()) out << QString();
  out << zeile([&](int i) { return d.spalten[i].titel; });
  out << striche;
  const QString punkt = QStringLiteral(".");
  for (int r = 0; r < d.zeilen.size(); ++r) {
    // A "." row is never printed itself, only what it stands for.
    if (d.zelle(r, 0) == punkt) {
      // For a "." row that is the last row, ++r only ends the loop.
      if (r + 1 >= d.zeilen.size() || d.zelle(r + 1, 0) == punkt) {
        out << QString() << QString();
        ++r;
      } else {
        out << striche;
      }
      continue;
    }
    out << zeile([&](int i) { return d.zelle(r, i); });
  }
  return out;
}

}  // namespace ebrix
