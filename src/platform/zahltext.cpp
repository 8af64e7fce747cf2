#include "platform/zahltext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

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

// wert written with `stellen` significant digits after the first (as printf's %.6e) and read back:
// the nearest double to that decimal.
double signifikantgerundet(double wert, int stellen) {
  char puffer[400];
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::scientific, stellen);
  if (r.ec != std::errc()) return wert;
  double d = wert;
  std::from_chars(puffer, r.ptr, d);
  return d;
}

// Significant digits of a shortest fixed-point text ("-0.0012" has 2).
int ziffernzaehlen(const QString& t) {
  const int punkt = int(t.indexOf(QLatin1Char('.')));
  int erste = -1, letzte = -1;
  for (int i = 0; i < t.size(); ++i)
    if (t[i] >= QLatin1Char('1') && t[i] <= QLatin1Char('9')) {
      if (erste < 0) erste = i;
      letzte = i;
    }
  if (erste < 0) return 0;
  // Trailing zeros of a whole number do not count; a point between does not either.
  return letzte - erste + 1 - ((punkt > erste && punkt < letzte) ? 1 : 0);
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

QString dezimalrunden(std::string_view text, int stellen, char trenner) {
  stellen = std::max(stellen, 0);
  bool negativ = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negativ = text.front() == '-';
    text.remove_prefix(1);
  }
  const size_t punkt = text.find('.');
  std::string_view ganz = text.substr(0, punkt);
  const std::string_view bruch = punkt == std::string_view::npos ? std::string_view() : text.substr(punkt + 1);
  if (ganz.empty()) ganz = "0";
  const size_t n = size_t(stellen);
  const bool aufrunden = bruch.size() > n && bruch[n] >= '5';
  std::string ziffern;
  ziffern.reserve(ganz.size() + n + 1);
  ziffern.append(ganz).append(bruch.substr(0, n));
  ziffern.append(ganz.size() + n - ziffern.size(), '0');
  if (aufrunden) {
    size_t k = ziffern.size();
    while (k > 0 && ziffern[k - 1] == '9') ziffern[--k] = '0';
    if (k > 0)
      ++ziffern[k - 1];
    else
      ziffern.insert(ziffern.begin(), '1');
  }
  size_t vorn = ziffern.size() - n;  // digits before the separator
  size_t anfang = 0;
  while (vorn - anfang > 1 && ziffern[anfang] == '0') ++anfang;
  const bool null = std::none_of(ziffern.cbegin(), ziffern.cend(), [](char c) { return c >= '1' && c <= '9'; });
  std::string ergebnis;
  ergebnis.reserve(ziffern.size() + 2);
  if (negativ && !null) ergebnis.push_back('-');
  ergebnis.append(ziffern, anfang, vorn - anfang);
  if (n > 0) ergebnis.append(1, trenner).append(ziffern, vorn, n);
  return QString::fromLatin1(ergebnis.data(), qsizetype(ergebnis.size()));
}

QString dezimaltext(double wert, int stellen, char trenner) {
  char puffer[400];
  const char* ende = std::isfinite(wert) ? kuerzestschreiben(puffer, wert, std::chars_format::fixed) : nullptr;
  if (!ende) return dezimalrunden("0", stellen, trenner);
  return dezimalrunden(std::string_view(puffer, size_t(ende - puffer)), stellen, trenner);
}

QString feldzahltext(double wert, Feldtyp typ) {
  // Money shows as the program shows it everywhere: two decimals.
  if (typ == Feldtyp::Currency) return dezimaltext(wert, 2, ',');
  QString text = kuerzest(wert);
  // Most stored singles are clean already: their shortest text stands; else 7 significant digits.
  if (typ == Feldtyp::Single && std::isfinite(wert) && ziffernzaehlen(text) > 7)
    text = kuerzest(signifikantgerundet(wert, 6));
  text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

}  // namespace ebrix
