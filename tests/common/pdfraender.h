#pragma once
// The blank edges of the pages of a PDF as pdftotext -bbox finds its words: per page the distance,
// in millimetres, from the left, top, right and bottom edge of the paper to the nearest word.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>
#include <algorithm>
#include <limits>

namespace ebrix::test {

struct Seitenraender {
  double links = std::numeric_limits<double>::max(), oben = links, rechts = links, unten = links;
  int woerter = 0;
};

// Empty when pdftotext fails.
inline QVector<Seitenraender> pdfraender(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  static const QRegularExpression seite(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
  static const QRegularExpression wort(
      QStringLiteral("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\""));
  constexpr double mm = 25.4 / 72.0;  // PDF points
  QVector<Seitenraender> r;
  double breite = 0, hoehe = 0;
  for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (const auto m = seite.match(z); m.hasMatch()) {
      breite = m.captured(1).toDouble();
      hoehe = m.captured(2).toDouble();
      r.append(Seitenraender{});
    } else if (const auto w = wort.match(z); w.hasMatch() && !r.isEmpty()) {
      Seitenraender& s = r.last();
      s.links = std::min(s.links, w.captured(1).toDouble() * mm);
      s.oben = std::min(s.oben, w.captured(2).toDouble() * mm);
      s.rechts = std::min(s.rechts, (breite - w.captured(3).toDouble()) * mm);
      s.unten = std::min(s.unten, (hoehe - w.captured(4).toDouble()) * mm);
      ++s.woerter;
    }
  }
  return r;
}

}  // namespace ebrix::test
