#pragma once
// The values of the booking lists and the event report: stored cells copied out of a statement,
// each distinct value shown once, and the ranks the rows are sorted by.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix::buchungen {

// An amount as the lists show it: "0,00" for none.
QString betragtext(const QVariant& v);

// Amounts repeat (the same cost on thousands of bookings): each distinct value is formatted once.
class Betraege {
 public:
  const QString& text(double d);

 private:
  QHash<quint64, QString> texte_;
};

// Looks up stored texts by view, without a copy.
struct Texthash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The shown texts of one column's stored values, each distinct value converted once: dates,
// numbers and pick-list texts repeat thousands of times, and equal cells then share one text.
// A column of mostly unique texts stops growing the pool and converts each cell anew.
class Zellpool {
 public:
  // The text of cell i of the current row; umwandeln(q, i) makes it when the value is new.
  // *index (when asked) names the text within the pool, -1 when it was made afresh.
  template <class F>
  QString text(const Anweisung& q, int i, F&& umwandeln, int* index = nullptr) {
    int k = -1;
    switch (q.speicherart(i)) {
      case Anweisung::Speicherart::Null:
        if (null_ < 0) null_ = neu(umwandeln(q, i));
        k = null_;
        break;
      case Anweisung::Speicherart::Ganzzahl: {
        const qint64 n = q.zahl(i);
        const auto it = ganz_.find(n);
        if (it != ganz_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          ganz_.emplace(n, k);
        }
        break;
      }
      case Anweisung::Speicherart::Dezimal: {
        const double d = q.dezimal(i);
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        const auto it = dezimal_.find(bits);
        if (it != dezimal_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          dezimal_.emplace(bits, k);
        }
        break;
      }
      case Anweisung::Speicherart::Text: {
        const std::string_view v = q.text(i);
        const auto it = texte_.find(v);
        if (it != texte_.end()) {
          k = it->second;
        } else if (!voll()) {
          k = neu(umwandeln(q, i));
          texte_.emplace(std::string(v), k);
        }
        break;
      }
      case Anweisung::Speicherart::Binaer: break;
    }
    if (index) *index = k;
    return k >= 0 ? werte_[size_t(k)] : umwandeln(q, i);
  }

 private:
  bool voll() const { return werte_.size() >= 65536; }
  int neu(QString t) {
    werte_.push_back(std::move(t));
    return int(werte_.size()) - 1;
  }
  std::vector<QString> werte_;
  int null_ = -1;
  std::unordered_map<qint64, int> ganz_;
  std::unordered_map<quint64, int> dezimal_;
  std::unordered_map<std::string, int, Texthash, std::equal_to<>> texte_;
};

// One stored cell copied out of the statement, so that a row can be shown after the next is read.
struct Rohzelle {
  enum { Null, Ganz, Dezimal, Text } art = Null;
  qint64 ganz = 0;
  double dezimal = 0;
  QByteArray text;
};

// Copies cell k of the current row; z's text buffer is reused row after row.
void rohlesen(const Anweisung& q, int k, Rohzelle& z);
// The order of stored values as the engine sorts them: Null, numbers, then text byte by byte.
int wertvergleich(const Rohzelle& a, const Rohzelle& b);

// The cells of a booking-list row as sqltext (or, for amounts, betragtext) shows Abfrage::wert.
class Zellentexte {
 public:
  Zellentexte(QVector<Feldtyp> typen, QVector<bool> betrag) : typen_(std::move(typen)), betrag_(std::move(betrag)) {}
  QString text(int k, const Rohzelle& z);

 private:
  QVector<Feldtyp> typen_;
  QVector<bool> betrag_;
  Betraege betraege_;
};

// The animal of a booking by its Kennung (column k) as "Sauen.ID = Kennung" matches two integer
// columns: a whole number, or a decimal equal to one; -1 for none of the animals in index.
int kennungstier(const Anweisung& q, int k, const QHash<qint64, int>& index);

// The rank of each value among the distinct values in the order vor gives: equal values share
// one rank, the ranks run from 0 without gaps. Rows then sort by numbers.
template <class T, class Vor>
std::vector<int> raenge(const std::vector<T>& werte, Vor vor) {
  std::vector<int> folge(werte.size());
  for (size_t k = 0; k < folge.size(); ++k) folge[k] = int(k);
  std::sort(folge.begin(), folge.end(), [&](int a, int b) { return vor(werte[size_t(a)], werte[size_t(b)]); });
  std::vector<int> rang(werte.size());
  for (size_t k = 0, stufe = 0; k < folge.size(); ++k) {
    if (k > 0 && vor(werte[size_t(folge[k - 1])], werte[size_t(folge[k])])) ++stufe;
    rang[size_t(folge[k])] = int(stufe);
  }
  return rang;
}

// The distinct stored dates (yyyy-mm-dd texts) ranked in text order.
QHash<QString, int> datumsraenge(const QVector<QString>& tage);

// The distinct animal numbers ranked in German order, case-blind; numbers alike to that order
// keep the order they first come in, each its own rank. *gleiche (when asked) tells whether two
// different numbers were alike.
QHash<QString, int> nummernraenge(const QStringList& nummern, bool* gleiche = nullptr);

}  // namespace ebrix::buchungen
