/*
 * Converts and compares stored cell values for the booking lists. rohlesen copies a cell out of
 * the statement as a Rohzelle, and wertvergleich orders such cells. Zellentexte and Betraege turn
 * cells into shown text, formatting each distinct amount once. kennungstier maps a Kennung to an
 * animal index, and the rank builders number the distinct dates and animal numbers.
 */
#include "reports/buchungswerte.h"

#include <QCollator>
#include <QLocale>
#include <cstring>

#include "core/prozeduren.h"

namespace ebrix::buchungen {

QString betragtext(const QVariant& v) {
  // A null or invalid amount shows as "0,00"; a value that is not a number is formatted from its
  // text.
  if (v.isNull() || !v.isValid()) return QStringLiteral("0,00");
  bool zahl = false;
  const double d = v.toDouble(&zahl);
  return zahl ? zahlformat(d, 2) : zahlformat(sqltext(v), 2);
}

const QString& Betraege::text(double d) {
  quint64 bits;
  // The cache is keyed by the double's bit pattern, so 0.0 and -0.0 get separate entries.
  std::memcpy(&bits, &d, sizeof bits);
  auto it = texte_.constFind(bits);
  if (it == texte_.cend()) it = texte_.insert(bits, zahlformat(d, 2));
  return *it;
}

void rohlesen(const Anweisung& q, int k, Rohzelle& z) {
  const Anweisung::Speicherart art = q.speicherart(k);
  if (art == Anweisung::Speicherart::Null) {
    z.art = Rohzelle::Null;
  } else if (art == Anweisung::Speicherart::Ganzzahl) {
    z.art = Rohzelle::Ganz;
    z.ganz = q.zahl(k);
  } else if (art == Anweisung::Speicherart::Dezimal) {
    z.art = Rohzelle::Dezimal;
    z.dezimal = q.dezimal(k);
  } else {
    z.art = Rohzelle::Text;
    const std::string_view v = q.text(k);
    z.text.resize(qsizetype(v.size()));  // the cell's buffer is reused row after row
    if (!v.empty()) std::memcpy(z.text.data(), v.data(), v.size());
  }
}

int wertvergleich(const Rohzelle& a, const Rohzelle& b) {
  // Null sorts before numbers and numbers before text; integers compare exactly and a mixed pair
  // as long double, so Ganz 3 against Dezimal 2.5 gives 1.
  auto klasse = [](const Rohzelle& z) { return z.art == Rohzelle::Null ? 0 : z.art == Rohzelle::Text ? 2 : 1; };
  const int ka = klasse(a), kb = klasse(b);
  if (ka != kb) return ka < kb ? -1 : 1;
  if (ka == 0) return 0;
  if (ka == 2) return a.text.compare(b.text);
  if (a.art == Rohzelle::Ganz && b.art == Rohzelle::Ganz) return a.ganz < b.ganz ? -1 : a.ganz > b.ganz ? 1 : 0;
  const long double x = a.art == Rohzelle::Ganz ? (long double)a.ganz : (long double)a.dezimal;
  const long double y = b.art == Rohzelle::Ganz ? (long double)b.ganz : (long double)b.dezimal;
  return x < y ? -1 : x > y ? 1 : 0;
}

QString Zellentexte::text(int k, const Rohzelle& z) {
  switch (z.art) {
    // Empty cells show "0,00" in amount columns and nothing elsewhere.
    case Rohzelle::Null: return betrag_[k] ? QStringLiteral("0,00") : QString();
    case Rohzelle::Ganz: return betrag_[k] ? betraege_.text(double(z.ganz)) : QString::number(z.ganz);
    case Rohzelle::Dezimal: return betrag_[k] ? betraege_.text(z.dezimal) : sqltext(QVariant(z.dezimal));
    case Rohzelle::Text: break;
  }
  const QString s = QString::fromUtf8(z.text);
  QVariant v;
  if (typen_[k] == Feldtyp::Datum) {
    // An empty date text stays an invalid QVariant for sqltext.
    if (!s.isEmpty()) v = datumausiso(s);
  } else if (!betrag_[k]) {
    // sqltext of a text: without the outer blanks, apostrophes as backquotes
    QString t = leerzeichenweg(s);
    t.replace(u'\'', u'`');
    return t;
  } else {
    v = s;
  }
  return betrag_[k] ? betragtext(v) : sqltext(v);
}

int kennungstier(const Anweisung& q, int k, const QHash<qint64, int>& index) {
  qint64 kennung = 0;
  if (q.istganzzahl(k)) {
    kennung = q.zahl(k);
  } else if (q.istdezimal(k)) {
    const double d = q.dezimal(k);
    // The bound keeps the cast inside qint64, and NaN fails both comparisons: 42.0 gives 42 and
    // 42.5 gives -1, and text and null also give -1.
    if (!(d >= -9.2e18 && d <= 9.2e18) || double(qint64(d)) != d) return -1;
    kennung = qint64(d);
  } else {
    return -1;
  }
  return index.value(kennung, -1);
}

QHash<QString, int> datumsraenge(const QVector<QString>& tage) {
  QHash<QString, int> rang;
  std::vector<QString> verschieden;
  for (const QString& d : tage)
    if (!rang.contains(d)) {
      rang.insert(d, 0);
      verschieden.push_back(d);
    }
  const std::vector<int> r = raenge(verschieden, std::less<QString>());
  for (size_t k = 0; k < verschieden.size(); ++k) rang[verschieden[k]] = r[k];
  return rang;
}

QHash<QString, int> nummernraenge(const QStringList& nummern, bool* gleiche) {
  QStringList verschieden;
  QHash<QString, int> rang;
  for (const QString& n : nummern)
    if (!rang.contains(n)) {
      rang.insert(n, 0);
      verschieden << n;
    }
  QCollator c(QLocale(QLocale::German, QLocale::Germany));
  c.setCaseSensitivity(Qt::CaseInsensitive);
  c.setNumericMode(false);
  // The stable sort keeps collator-equal numbers in first-seen order, and each distinct string
  // still gets its own rank: "a1" seen before "A1" gives ranks 0 and 1, with *gleiche true.
  std::stable_sort(verschieden.begin(), verschieden.end(),
                   [&](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
  if (gleiche) {
    *gleiche = false;
    for (int k = 1; k < verschieden.size() && !*gleiche; ++k)
      *gleiche = c.compare(verschieden[k - 1], verschieden[k]) == 0;
  }
  for (int k = 0; k < verschieden.size(); ++k) rang[verschieden[k]] = k;
  return rang;
}

}  // namespace ebrix::buchungen
