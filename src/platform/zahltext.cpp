#include "platform/zahltext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ebrix {

namespace {

// The shortest digits of wert that read back as it, in the given notation; nullptr when they do not fit.
template <class T>
const char* kuerzestschreiben(char (&puffer)[400], T wert, std::chars_format art) {
  const auto [ende, fehler] = std::to_chars(puffer, puffer + sizeof puffer, wert, art);
  return fehler == std::errc() ? ende : nullptr;
}

template <class T>
QString kuerzestfest(T wert) {
  char puffer[400];
  const char* ende = kuerzestschreiben(puffer, wert, std::chars_format::fixed);
  return ende ? QString::fromLatin1(puffer, int(ende - puffer)) : QStringLiteral("0");
}

// The shortest text of a list cell: no "-0", and "0" for what is no number.
QString kuerzest(double d) {
  if (!std::isfinite(d)) return QStringLiteral("0");
  if (d == 0) d = 0;
  return kuerzestertext(d);
}

// Reads a decimal with a point whatever the C locale says (a German desktop's reads a comma).
double punktzahl(const char* anfang, const char* ende) {
  double w = 0;
  std::from_chars(anfang, ende, w);
  return w;
}

// The decimal written with that many digits, read back: the nearest double to it.
double gerundet(double wert, std::chars_format form, int stellen) {
  char puffer[400];
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert, form, stellen);
  return punktzahl(puffer, r.ptr);
}

// Significant digits and decimals of a shortest fixed-point text ("-0.0012" has 2 and 4).
void stellenzaehlen(const QString& t, int* ziffern, int* dezimalen) {
  const int punkt = int(t.indexOf(QLatin1Char('.')));
  *dezimalen = punkt < 0 ? 0 : int(t.size()) - punkt - 1;
  int erste = -1, letzte = -1;
  for (int i = 0; i < t.size(); ++i)
    if (t[i] >= QLatin1Char('1') && t[i] <= QLatin1Char('9')) {
      if (erste < 0) erste = i;
      letzte = i;
    }
  if (erste < 0) {
    *ziffern = 0;
    return;
  }
  // Trailing zeros of a whole number do not count; a point between does not either.
  *ziffern = letzte - erste + 1 - ((punkt > erste && punkt < letzte) ? 1 : 0);
}

}  // namespace

QString kuerzestertext(double wert) { return kuerzestfest(wert); }
QString kuerzestertext(float wert) { return kuerzestfest(wert); }

double einfachwert(float wert) {
  if (!std::isfinite(wert)) return 0.0;
  char puffer[400];
  // The general notation on purpose: a large single reads as its shortest digits (1.147e+09), not as
  // the whole number that the fixed notation writes out (1147000064).
  const char* ende = kuerzestschreiben(puffer, wert, std::chars_format::general);
  if (!ende) return double(wert);
  double d = 0.0;
  std::from_chars(puffer, ende, d);
  return d;
}

QString feldzahltext(double wert, Feldtyp typ) {
  double d = wert;
  // Most stored values are clean already: their shortest text stands.
  if (std::isfinite(d) && (typ == Feldtyp::Single || typ == Feldtyp::Currency)) {
    const QString t = kuerzest(d);
    int ziffern = 0, dezimalen = 0;
    stellenzaehlen(t, &ziffern, &dezimalen);
    if ((typ == Feldtyp::Single && ziffern <= 7) || (typ == Feldtyp::Currency && dezimalen <= 4)) {
      QString text = t;
      text.replace(QLatin1Char('.'), QLatin1Char(','));
      return text;
    }
  }
  if (std::isfinite(d)) {
    if (typ == Feldtyp::Single) {
      d = gerundet(d, std::chars_format::scientific, 6);  // 7 significant digits
    } else if (typ == Feldtyp::Currency) {
      // Half away from zero on the shortest decimal, not on the binary value (1,00005 -> 1,0001).
      const QString t = kuerzest(std::fabs(d));
      const int punkt = int(t.indexOf(QLatin1Char('.')));
      double betrag = std::fabs(d);
      if (punkt >= 0 && t.size() - punkt - 1 > 4) {
        const bool auf = t[punkt + 5] >= QLatin1Char('5');
        const QByteArray vorne = t.left(punkt + 5).toLatin1();
        betrag = punktzahl(vorne.constData(), vorne.constData() + vorne.size());
        if (auf) betrag = gerundet(betrag + 0.0001, std::chars_format::fixed, 4);
      }
      d = std::signbit(d) ? -betrag : betrag;
    }
  }
  QString text = kuerzest(d);
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

}  // namespace ebrix
