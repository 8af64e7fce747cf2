#include "platform/spaltenspeicher.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <numeric>
#include <string>
#include <thread>
#include <utility>

#include "platform/datenbank.h"
#include "platform/faeden.h"
#include "platform/nebenlesen.h"
#include "platform/zahltext.h"

namespace ebrix {

namespace {

constexpr int kText = 0, kZahl = 1, kDatum = 2;

QString zahlAlsText(double d) {
  QString s = QString::number(d, 'f', QLocale::FloatingPointShortest);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}


}  // namespace

double zahlAusText(QStringView t) {
  t = t.trimmed();
  if (t.isEmpty()) return std::numeric_limits<double>::quiet_NaN();
  QString s;
  s.reserve(t.size());
  const bool komma = t.contains(QLatin1Char(','));
  bool tausender = false;
  if (!komma && t.contains(QLatin1Char('.'))) {
    static const QRegularExpression gruppen(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
    tausender = gruppen.match(t).hasMatch();
  }
  for (QChar c : t) {
    if (c == QLatin1Char('.')) {
      if (komma || tausender) continue;
      s.append(c);
    } else if (c == QLatin1Char(',')) {
      s.append(QLatin1Char('.'));
    } else {
      s.append(c);
    }
  }
  bool ok = false;
  const double v = s.toDouble(&ok);
  return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

int datumsschluessel(QStringView t) {
  t = t.trimmed();
  int teile[3] = {0, 0, 0};
  int stellen[3] = {0, 0, 0};
  int k = 0;
  for (QChar c : t) {
    if (c == QLatin1Char('.')) {
      if (++k > 2) return 0;
    } else if (c.isDigit()) {
      teile[k] = teile[k] * 10 + c.digitValue();
      if (++stellen[k] > 4) return 0;
    } else {
      return 0;
    }
  }
  if (k != 2 || stellen[0] == 0 || stellen[0] > 2 || stellen[1] == 0 || stellen[1] > 2 || stellen[2] != 4) return 0;
  if (!QDate::isValid(teile[2], teile[1], teile[0])) return 0;
  return teile[2] * 10000 + teile[1] * 100 + teile[0];
}

QStringList Gitterzeilen::zellen(const Zeile& z) const {
  QStringList l;
  const int n = anzahl(z);
  l.reserve(n);
  for (int i = 0; i < n; ++i) l << zelle(z, i).toString();
  return l;
}

void Gitterzeilen::zelleSetzen(Zeile& z, int i, const QString& wert) {
  QStringList l = zellen(z);
  while (l.size() <= i) l << QString();
  l[i] = wert;
  Zeile neu = Zeile::ausZellen(l);
  z.eigen = std::move(neu.eigen);
  z.quelle = -1;
}

QHash<QString, qint64> Gitterzeilen::haeufigkeiten(int c) const {
  QHash<QString, qint64> h;
  const Kompaktspalte* k =
      kompakt && c < int(kompakt->spalten.size()) && !kompakt->spalten[size_t(c)].direkt
          ? &kompakt->spalten[size_t(c)]
          : nullptr;
  std::vector<qint64> codes(k ? k->woerter.size() : 0, 0);
  for (const Zeile& z : zeilen) {
    if (k && !z.eigen && z.quelle >= 0)
      ++codes[k->code(z.quelle)];
    else
      ++h[zelle(z, c).toString()];
  }
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] > 0) h[k->woerter[i]] += codes[i];
  return h;
}

// ---- compact fill from a query

namespace {

// Whether n bytes at a and b are equal; a number's 8 bytes without a call.
inline bool gleicheBytes(const char* a, const char* b, int n) {
  if (n == 8) {
    quint64 x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
  }
  return std::memcmp(a, b, size_t(n)) == 0;
}

// The distinct raw values of one column (a type tag and the value's bytes) with their codes:
// open addressing over an FNV-1a hash. Qt's own hash of byte arrays costs several times more
// on the short keys of a list (dates, kinds, counts), and a big fill looks up tens of millions.
class Rohindex {
 public:
  // Code of the key, or -1 when it is new (then neu gives the code to store it under).
  int finden(char tag, const char* p, int n, quint32* hash) const {
    const quint32 h = streuen(tag, p, n);
    *hash = h;
    if (plaetze_.empty()) return -1;
    for (size_t i = h & maske_;; i = (i + 1) & maske_) {
      const Platz& pl = plaetze_[i];
      if (pl.code < 0) return -1;
      if (pl.hash == h) {
        const quint32 a = anfang_[size_t(pl.code)], e = anfang_[size_t(pl.code) + 1];
        if (e - a == quint32(n) + 1 && roh_[a] == tag && gleicheBytes(roh_.data() + a + 1, p, n))
          return pl.code;
      }
    }
  }
  void neu(char tag, const char* p, int n, quint32 hash, int code) {
    if ((anzahl_ + 1) * 2 > plaetze_.size()) wachsen();
    if (anfang_.empty()) anfang_.push_back(0);
    roh_.push_back(tag);
    roh_.append(p, size_t(n));
    anfang_.push_back(quint32(roh_.size()));
    // codes are handed out in order, one per key
    Q_ASSERT(code == int(anfang_.size()) - 2);
    einsetzen(hash, code);
    ++anzahl_;
  }
  void leeren() {
    std::vector<Platz>().swap(plaetze_);
    std::string().swap(roh_);
    std::vector<quint32>().swap(anfang_);
    anzahl_ = 0;
  }

 private:
  struct Platz {
    quint32 hash = 0;
    int code = -1;
  };
  static quint32 streuen(char tag, const char* p, int n) {
    quint32 h = 2166136261u ^ quint8(tag);
    h *= 16777619u;
    for (int i = 0; i < n; ++i) {
      h ^= quint8(p[i]);
      h *= 16777619u;
    }
    return h ^ (h >> 15);
  }
  void einsetzen(quint32 h, int code) {
    size_t i = h & maske_;
    while (plaetze_[i].code >= 0) i = (i + 1) & maske_;
    plaetze_[i] = {h, code};
  }
  void wachsen() {
    std::vector<Platz> alt;
    alt.swap(plaetze_);
    plaetze_.assign(alt.empty() ? 64 : alt.size() * 2, Platz{});
    maske_ = plaetze_.size() - 1;
    for (const Platz& pl : alt)
      if (pl.code >= 0) einsetzen(pl.hash, pl.code);
  }
  std::vector<Platz> plaetze_;
  size_t maske_ = 0;
  size_t anzahl_ = 0;
  std::string roh_;               // tag and bytes of each key, back to back
  std::vector<quint32> anfang_;   // start of key k in roh_; one more at the end
};

// Builds one compact column from the raw values of a statement: each distinct value is turned
// into its text once.
class Spaltenbauer {
 public:
  Spaltenbauer(Kompaktspalte* s, bool datum, Feldtyp typ = Feldtyp::Unbekannt) : s_(s), datum_(datum), typ_(typ) {
    s_->woerter.push_back(QString());  // code 0: Null
  }

  // One value: tag 'n' Null, 'i' whole number, 'f' decimal number, 't' text of n bytes at p.
  void hinzu(char tag, const char* p, int n, qint64 ganz, double gleit) {
    if (tag == 'n') {
      if (s_->direkt) s_->textAnhaengen(QStringView());
      else s_->codeAnhaengen(0);
      return;
    }
    ++werte;
    if (tag == 'i') {
      ++zahlen;
      p = reinterpret_cast<const char*>(&ganz);
      n = sizeof ganz;
    } else if (tag == 'f') {
      ++zahlen;
      p = reinterpret_cast<const char*>(&gleit);
      n = sizeof gleit;
    }
    if (s_->direkt) {
      anhaengen(tag, p, n, ganz, gleit);
      return;
    }
    // Small whole numbers (counts, flags) by table.
    const bool klein = tag == 'i' && ganz >= 0 && ganz < kKlein;
    if (klein && kleine_[size_t(ganz)] > 0) {
      s_->codeAnhaengen(kleine_[size_t(ganz)]);
      return;
    }
    // Runs of one value (sorted results, one group or pen) need no look-up.
    if (letzter_ > 0 && tag == letzterTag_ && n == letzteLaenge_ && gleicheBytes(p, letzterRoh_, n)) {
      s_->codeAnhaengen(quint16(letzter_));
      return;
    }
    quint32 hash = 0;
    int code = index_.finden(tag, p, n, &hash);
    const bool neu = code < 0;
    if (neu) {
      if (s_->woerter.size() >= Kompaktspalte::kHoechstcodes) {
        direktWerden();
        anhaengen(tag, p, n, ganz, gleit);
        return;
      }
      code = int(s_->woerter.size());
      s_->woerter.push_back(text(tag, p, n, ganz, gleit));
      index_.neu(tag, p, n, hash, code - 1);
    } else {
      code += 1;  // the index counts from the first value, the texts from Null
    }
    if (klein) kleine_[size_t(ganz)] = quint16(code);
    // Only a short value is kept for the next row's comparison (dates, kinds, numbers).
    if (n <= kLetzt) {
      letzter_ = code;
      letzterTag_ = tag;
      letzteLaenge_ = n;
      if (n == 8) std::memcpy(letzterRoh_, p, 8);
      else std::memcpy(letzterRoh_, p, size_t(n));
    } else {
      letzter_ = 0;
    }
    s_->codeAnhaengen(quint16(code));
    // A column of distinct values (keys, numbers) is kept direct early: its look-ups would only
    // miss the cache. Only where nearly every value so far was new: weights and prices repeat
    // over a big farm, and coded they take 2 bytes a row instead of their texts.
    const size_t woerter = s_->woerter.size() - 1;  // without Null
    if (neu && woerter > kFrueh && woerter * 64 > size_t(werte) * 63) direktWerden();
  }

  void fertig() {
    index_.leeren();
    s_->fertig();
  }

  int werte = 0;   // values not Null
  int zahlen = 0;  // of them numbers

 private:
  QString text(char tag, const char* p, int n, qint64 ganz, double gleit) const {
    // A stored SINGLE or CURRENCY as the shortest decimal its field holds (feldzahltext); an
    // amount stored as a whole number is money with two decimals all the same.
    if (tag == 'i') return typ_ == Feldtyp::Currency ? feldzahltext(double(ganz), typ_) : QString::number(ganz);
    if (tag == 'f')
      return typ_ == Feldtyp::Single || typ_ == Feldtyp::Currency ? feldzahltext(gleit, typ_) : zahlAlsText(gleit);
    QString t = QString::fromUtf8(p, n);
    if (datum_) return t.isEmpty() ? QString() : datumausiso(t);
    return t;
  }
  void anhaengen(char tag, const char* p, int n, qint64 ganz, double gleit) {
    if (tag == 'i' && typ_ != Feldtyp::Currency) {
      char b[24];
      const int k = int(std::to_chars(b, b + sizeof b, static_cast<long long>(ganz)).ptr - b);
      QChar z[24];
      for (int i = 0; i < k; ++i) z[i] = QLatin1Char(b[i]);
      s_->textAnhaengen(QStringView(z, k));
    } else if (tag == 't' && !datum_ && ascii(p, n)) {
      s_->textAnhaengen(QLatin1StringView(p, n));  // no text of its own for each plain cell
    } else {
      s_->textAnhaengen(QStringView(text(tag, p, n, ganz, gleit)));
    }
  }
  static bool ascii(const char* p, int n) {
    unsigned char oder = 0;
    for (int i = 0; i < n; ++i) oder |= static_cast<unsigned char>(p[i]);
    return oder < 0x80;
  }
  void direktWerden() {
    s_->direktWerden();
    index_.leeren();
  }

  static constexpr int kKlein = 256;
  static constexpr size_t kFrueh = 8192;  // distinct values seen before a column may go direct early
  Kompaktspalte* s_;
  bool datum_;
  Feldtyp typ_;
  std::array<quint16, kKlein> kleine_{};  // code of each small whole number, 0 before it is seen
  Rohindex index_;
  static constexpr int kLetzt = 32;
  int letzter_ = 0;
  char letzterTag_ = 0;
  int letzteLaenge_ = 0;
  char letzterRoh_[kLetzt] = {};
};

}  // namespace

// Raw values of a run of rows, column by column, copied out of the engine so that the columns
// can be coded on other threads while the engine reads the next rows.
namespace {

struct Rohstapel {
  static constexpr int kZeilen = 8192;
  int zeilen = 0;
  int spalten = 0;
  std::unique_ptr<char[]> tags;     // [spalte * kZeilen + zeile]
  std::unique_ptr<qint64[]> werte;  // whole number, decimal number's bits, or text start << 32 | length
  std::string texte;

  // Left uninitialised: only what is read is used, and a small list touches little of it.
  explicit Rohstapel(int n)
      : spalten(n), tags(new char[size_t(n) * kZeilen]), werte(new qint64[size_t(n) * kZeilen]) {}

  void lesen(sqlite3_stmt* st, int von) {
    const int z = zeilen++;
    for (int c = 0; c < spalten; ++c) {
      sqlite3_value* w = sqlite3_column_value(st, von + c);
      const size_t k = size_t(c) * kZeilen + size_t(z);
      switch (sqlite3_value_type(w)) {
        case SQLITE_NULL:
          tags[k] = 'n';
          break;
        case SQLITE_INTEGER:
          tags[k] = 'i';
          werte[k] = sqlite3_value_int64(w);
          break;
        case SQLITE_FLOAT: {
          tags[k] = 'f';
          const double d = sqlite3_value_double(w);
          std::memcpy(&werte[k], &d, sizeof d);
          break;
        }
        default: {
          tags[k] = 't';
          const char* p = reinterpret_cast<const char*>(sqlite3_value_text(w));
          const int n = sqlite3_value_bytes(w);
          werte[k] = qint64(texte.size()) << 32 | quint32(n);
          texte.append(p, size_t(n));
        }
      }
    }
  }

  void bauen(Spaltenbauer& b, int c) const {
    const size_t basis = size_t(c) * kZeilen;
    for (int z = 0; z < zeilen; ++z) {
      const size_t k = basis + size_t(z);
      const char tag = tags[k];
      const qint64 w = werte[k];
      if (tag == 't') {
        b.hinzu(tag, texte.data() + (w >> 32), int(w & 0xffffffff), 0, 0);
      } else if (tag == 'f') {
        double d;
        std::memcpy(&d, &w, sizeof d);
        b.hinzu(tag, nullptr, 0, 0, d);
      } else {
        b.hinzu(tag, nullptr, 0, w, 0);
      }
    }
  }
};

std::function<void()>& kodierprobe() {
  static std::function<void()> p;
  return p;
}

// Codes the columns h, h + schritt, ... of the run r.
void kodieren(const Rohstapel& r, std::vector<Spaltenbauer>& bauer, int h, int schritt) {
  if (kodierprobe()) kodierprobe()();
  const int n = int(bauer.size());
  for (int c = h; c < n; c += schritt) r.bauen(bauer[size_t(c)], c);
}

// Helper threads that code the columns of full runs, each a share of the columns; started with
// the first full run and kept for the whole read (a thread for each run cost a start and an end,
// and each end gave back its stack with all threads of the program waiting). Fewer threads than
// asked share the columns among them; with none to be had the caller codes each run itself.
class Kodierer {
 public:
  Kodierer(int helfer, std::vector<Spaltenbauer>* bauer) : helfer_(helfer), bauer_(bauer) {}
  ~Kodierer() {
    {
      std::lock_guard<std::mutex> l(m_);
      ende_ = true;
    }
    neu_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  // Codes r on the helpers; the run given before must be done (warten).
  void vergeben(const Rohstapel* r) {
    if (!gestartet_) {
      gestartet_ = true;
      threads_.reserve(size_t(helfer_));
      for (int h = 0; h < helfer_; ++h) {
        std::optional<std::thread> f = fadenWennZuHaben([this, h] { arbeiten(h); });
        if (!f) break;
        threads_.push_back(std::move(*f));
      }
      helfer_ = int(threads_.size());  // read by the threads only once they are given a run
    }
    if (threads_.empty()) {
      kodieren(*r, *bauer_, 0, 1);
      return;
    }
    {
      std::lock_guard<std::mutex> l(m_);
      stapel_ = r;
      offen_ = helfer_;
      ++runde_;
    }
    neu_.notify_all();
  }
  // Until the run given last is coded; a helper's failure is thrown here.
  void warten() {
    std::unique_lock<std::mutex> l(m_);
    fertig_.wait(l, [this] { return offen_ == 0; });
    if (fehler_) std::rethrow_exception(std::exchange(fehler_, nullptr));
  }

 private:
  void arbeiten(int h) {
    int gesehen = 0;
    for (;;) {
      const Rohstapel* r = nullptr;
      {
        std::unique_lock<std::mutex> l(m_);
        neu_.wait(l, [&] { return ende_ || runde_ != gesehen; });
        if (ende_) return;
        gesehen = runde_;
        r = stapel_;
      }
      std::exception_ptr f;
      try {
        kodieren(*r, *bauer_, h, helfer_);
      } catch (...) {
        f = std::current_exception();
      }
      std::lock_guard<std::mutex> l(m_);
      if (f && !fehler_) fehler_ = f;
      if (--offen_ == 0) fertig_.notify_all();
    }
  }
  bool gestartet_ = false;
  int helfer_;
  std::vector<Spaltenbauer>* bauer_;
  std::vector<std::thread> threads_;
  std::mutex m_;
  std::condition_variable neu_, fertig_;
  const Rohstapel* stapel_ = nullptr;
  int runde_ = 0;
  int offen_ = 0;
  bool ende_ = false;
  std::exception_ptr fehler_;
};

}  // namespace

// Reads every row of the statement into a compact store: columns von.. of the result; with
// von > 0 the column before them is each row's record key. The engine reads on this thread; a
// big result's columns are coded meanwhile on helper threads, a run of rows at a time.
std::shared_ptr<Kompaktspeicher> kompaktLesen(Abfrage& a, int von, std::vector<Zeile>* zeilen, std::vector<int>* werte,
                                              std::vector<int>* zahlen, const Abfrage* typen) {
  if (!typen) typen = &a;
  auto speicher = std::make_shared<Kompaktspeicher>();
  const int n = std::max(0, a.spaltenanzahl() - von);
  speicher->spalten.resize(size_t(n));
  std::vector<Spaltenbauer> bauer;
  bauer.reserve(size_t(n));
  for (int i = 0; i < n; ++i)
    bauer.emplace_back(&speicher->spalten[size_t(i)], typen->istdatum(von + i), typen->feldtyp(von + i));
  sqlite3_stmt* st = a.anweisung();
  // Held once for the whole read instead of once per value read (the engine's mutex is recursive).
  sqlite3_mutex* sperre = sqlite3_db_mutex(sqlite3_db_handle(st));
  sqlite3_mutex_enter(sperre);
  struct Freigabe {
    sqlite3_mutex* m;
    ~Freigabe() { sqlite3_mutex_leave(m); }
  } freigabe{sperre};

  const int helfer = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
  std::array<Rohstapel, 2> stapel{Rohstapel(n), Rohstapel(n)};
  Kodierer kodierer(helfer, &bauer);  // the coding of the other run
  int q = 0;
  int aktiv = 0;
  std::vector<qint64> schluessel;
  try {
    while (a.naechste()) {
      ++q;
      if (von > 0) schluessel.push_back(sqlite3_column_int64(st, von - 1));
      Rohstapel& r = stapel[size_t(aktiv)];
      r.lesen(st, von);
      if (r.zeilen == Rohstapel::kZeilen) {
        kodierer.warten();  // the other run is coded: its buffer is free and the columns' order kept
        kodierer.vergeben(&r);
        aktiv ^= 1;
        stapel[size_t(aktiv)].zeilen = 0;
        stapel[size_t(aktiv)].texte.clear();
      }
    }
  } catch (...) {
    try {
      kodierer.warten();
    } catch (...) {
    }
    throw;
  }
  kodierer.warten();
  kodieren(stapel[size_t(aktiv)], bauer, 0, 1);  // the last run, here
  for (Spaltenbauer& b : bauer) b.fertig();
  if (werte && zahlen)
    for (const Spaltenbauer& b : bauer) {
      werte->push_back(b.werte);
      zahlen->push_back(b.zahlen);
    }
  zeilen->reserve(size_t(q));
  for (int i = 0; i < q; ++i) {
    Zeile z;
    z.quelle = i;
    if (von > 0) z.schluessel = schluessel[size_t(i)];
    zeilen->push_back(std::move(z));
  }
  return speicher;
}

void kodierprobeSetzen(std::function<void()> probe) { kodierprobe() = std::move(probe); }

// ---- reading in parts

std::shared_ptr<Kompaktspeicher> kompaktVerbinden(std::vector<std::shared_ptr<Kompaktspeicher>> teile,
                                                  std::vector<std::vector<Zeile>> teilzeilen, std::vector<Zeile>* zeilen) {
  auto speicher = std::make_shared<Kompaktspeicher>();
  const size_t n = teile.empty() ? 0 : teile.front()->spalten.size();
  speicher->spalten.resize(n);
  // Each column is joined on its own (a big list's columns on several threads at once).
  auto verbinden = [&](size_t c) {
    Kompaktspalte& ziel = speicher->spalten[c];
    bool direkt = false;
    for (const auto& t : teile) direkt = direkt || t->spalten[c].direkt;
    std::vector<std::vector<quint16>> umcodiert(teile.size());
    if (!direkt) {
      // Code 0 stays Null; every other text gets one code over all parts.
      ziel.woerter.push_back(QString());
      QHash<QString, quint16> codes;
      for (size_t p = 0; p < teile.size() && !direkt; ++p) {
        const Kompaktspalte& k = teile[p]->spalten[c];
        umcodiert[p].assign(k.woerter.size(), 0);
        for (size_t w = 1; w < k.woerter.size(); ++w) {
          auto it = codes.constFind(k.woerter[w]);
          if (it == codes.cend()) {
            if (ziel.woerter.size() >= Kompaktspalte::kHoechstcodes) {
              direkt = true;
              break;
            }
            it = codes.insert(k.woerter[w], quint16(ziel.woerter.size()));
            ziel.woerter.push_back(k.woerter[w]);
          }
          umcodiert[p][w] = it.value();
        }
      }
      if (direkt) std::vector<QString>().swap(ziel.woerter);
    }
    ziel.direkt = direkt;
    for (size_t p = 0; p < teile.size(); ++p) {
      Kompaktspalte& k = teile[p]->spalten[c];
      for (int q = 0; q < k.zeilen; ++q) {
        if (direkt)
          ziel.textAnhaengen(k.zelle(q));
        else
          ziel.codeAnhaengen(umcodiert[p][k.code(q)]);
      }
      k = Kompaktspalte();  // the part's column is copied: its memory goes now
    }
    ziel.fertig();
  };
  qint64 zeilenzahl = 0;
  for (const std::vector<Zeile>& t : teilzeilen) zeilenzahl += qint64(t.size());
  const int helfer = zeilenzahl >= 50000 ? std::clamp(QThread::idealThreadCount(), 1, 4) : 1;
  std::atomic<size_t> naechste{0};
  auto arbeiten = [&] {
    for (size_t c = naechste++; c < n; c = naechste++) verbinden(c);
  };
  std::vector<std::future<void>> arbeit;
  for (int h = 1; h < helfer; ++h) arbeit.push_back(nebenher(arbeiten));
  arbeiten();
  for (std::future<void>& f : arbeit) f.get();
  zeilen->reserve(zeilen->size() + size_t(zeilenzahl));
  int versatz = 0;
  for (std::vector<Zeile>& t : teilzeilen) {
    for (Zeile& z : t) {
      if (z.quelle >= 0) z.quelle += versatz;
      zeilen->push_back(std::move(z));
    }
    versatz += int(t.size());
    std::vector<Zeile>().swap(t);
  }
  return speicher;
}

std::shared_ptr<Kompaktspeicher> kompaktLesenInTeilen(Datenbank& db, const Abfrage& typen, const QString& sql,
                                                      const QVariantList& parameter, const QString& tabelle,
                                                      const QString& schluessel, int teile, std::vector<Zeile>* zeilen,
                                                      qint64 jeteil) {
  if (teile < 2) return {};
  // Only a plain pass over the table gives its rows in rowid order, so that the parts, one after
  // the other, give the rows in the order of the whole.
  {
    Abfrage plan = db.abfrage(QStringLiteral("explain query plan ") + sql, parameter);
    int zeilenImPlan = 0;
    bool durchlauf = false;
    while (plan.naechste()) {
      ++zeilenImPlan;
      durchlauf = plan.text(plan.spaltenanzahl() - 1) == QStringLiteral("SCAN ") + tabelle;
    }
    if (zeilenImPlan != 1 || !durchlauf) return {};
  }
  const auto grenzen = db.rowidgrenzen(tabelle);
  if (!grenzen) return {};
  const qint64 erste = grenzen->first, letzte = grenzen->second;
  if (letzte < erste) return {};
  teile = std::min(teile, nebenteile(db, letzte - erste + 1, jeteil));
  if (teile < 2) return {};
  const QString teilsql = QStringLiteral("select * from (%1) where %2 >= ? and %2 <= ?").arg(sql, schluessel);
  const std::vector<Rowidteil> bereiche = rowidteile(erste, letzte, teile);
  std::vector<std::shared_ptr<Kompaktspeicher>> speicher(static_cast<size_t>(teile));
  std::vector<std::vector<Zeile>> teilzeilen(static_cast<size_t>(teile));
  nebenlesen(db, teile, [&](Datenbank& leser, int t) {
    QVariantList p = parameter;
    p << bereiche[size_t(t)].von << bereiche[size_t(t)].bis;
    Abfrage a = leser.abfrage(teilsql, p);
    speicher[size_t(t)] = kompaktLesen(a, 1, &teilzeilen[size_t(t)], nullptr, nullptr, &typen);
  });
  return kompaktVerbinden(std::move(speicher), std::move(teilzeilen), zeilen);
}

// ---- sorting

namespace {

struct Sortierschluessel {
  int typ = 0;
  std::vector<double> zahl;
  std::vector<int> datum;
  std::vector<QCollatorSortKey> text;

  int vergleichen(int a, int b) const {
    switch (typ) {
      case kZahl: {
        const double x = zahl[size_t(a)], y = zahl[size_t(b)];
        const bool nx = std::isnan(x), ny = std::isnan(y);
        if (nx || ny) return nx == ny ? 0 : (nx ? -1 : 1);
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      case kDatum: {
        const int x = datum[size_t(a)], y = datum[size_t(b)];
        return x < y ? -1 : (x > y ? 1 : 0);
      }
      default:
        return text[size_t(a)].compare(text[size_t(b)]);
    }
  }
};

}  // namespace

std::vector<int> sortierfolge(const Gitterzeilen& d, const std::vector<Sortierspalte>& spalten, bool absteigend) {
  const int n = int(d.zeilen.size());
  std::vector<Sortierschluessel> schluessel(spalten.size());
  QCollator kollator{QLocale(QLocale::German, QLocale::Germany)};
  kollator.setCaseSensitivity(Qt::CaseInsensitive);
  for (size_t k = 0; k < spalten.size(); ++k) {
    Sortierschluessel& s = schluessel[k];
    const int c = spalten[k].spalte;
    s.typ = spalten[k].typ;
    if (s.typ == kZahl) {
      s.zahl.resize(size_t(n));
      for (int r = 0; r < n; ++r) s.zahl[size_t(r)] = zahlAusText(d.zelle(r, c));
    } else if (s.typ == kDatum) {
      s.datum.resize(size_t(n));
      for (int r = 0; r < n; ++r) s.datum[size_t(r)] = datumsschluessel(d.zelle(r, c));
    } else if (const Kompaktspalte* k = d.kompakt && c < int(d.kompakt->spalten.size()) &&
                                              !d.kompakt->spalten[size_t(c)].direkt
                                          ? &d.kompakt->spalten[size_t(c)]
                                          : nullptr) {
      // Coded texts: each distinct text is ranked once; rows compare by rank (ranks even, a row's
      // own text between them odd).
      const size_t w = k->woerter.size();
      std::vector<QCollatorSortKey> wortschluessel;
      wortschluessel.reserve(w);
      for (const QString& t : k->woerter) wortschluessel.push_back(kollator.sortKey(t));
      std::vector<int> folge(w);
      std::iota(folge.begin(), folge.end(), 0);
      std::stable_sort(folge.begin(), folge.end(),
                       [&](int a, int b) { return wortschluessel[size_t(a)].compare(wortschluessel[size_t(b)]) < 0; });
      std::vector<int> rang(w), stufe(w);  // rank of each text; rank of each sorted position
      for (size_t i = 0; i < w; ++i) {
        const int r = i > 0 && wortschluessel[size_t(folge[i])].compare(wortschluessel[size_t(folge[i - 1])]) == 0
                          ? stufe[i - 1]
                          : int(i) * 2;
        stufe[i] = r;
        rang[size_t(folge[i])] = r;
      }
      s.typ = kDatum;  // compared as whole numbers
      s.datum.resize(size_t(n));
      for (int r = 0; r < n; ++r) {
        const Zeile& z = d.zeilen[size_t(r)];
        if (!z.eigen && z.quelle >= 0) {
          s.datum[size_t(r)] = rang[k->code(z.quelle)];
          continue;
        }
        const QCollatorSortKey e = kollator.sortKey(d.zelle(z, c).toString());
        const auto pos = std::lower_bound(folge.begin(), folge.end(), 0, [&](int a, int) {
          return wortschluessel[size_t(a)].compare(e) < 0;
        });
        const size_t i = size_t(pos - folge.begin());
        s.datum[size_t(r)] = i < w && wortschluessel[size_t(folge[i])].compare(e) == 0 ? stufe[i] : int(i) * 2 - 1;
      }
    } else {
      s.typ = kText;
      s.text.reserve(size_t(n));
      // The collation keys of a big list are made on several threads, each with its own collator.
      const int teile = n >= 50000 ? std::clamp(QThread::idealThreadCount(), 1, 4) : 1;
      std::vector<std::vector<QCollatorSortKey>> stuecke;
      stuecke.resize(size_t(teile));
      auto machen = [&, c](int t) {
        QCollator k{QLocale(QLocale::German, QLocale::Germany)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        const int von = int(qint64(n) * t / teile), bis = int(qint64(n) * (t + 1) / teile);
        stuecke[size_t(t)].reserve(size_t(bis - von));
        for (int r = von; r < bis; ++r) stuecke[size_t(t)].push_back(k.sortKey(d.zelle(r, c).toString()));
      };
      std::vector<std::future<void>> arbeit;
      for (int t = 1; t < teile; ++t) arbeit.push_back(nebenher([&machen, t] { machen(t); }));
      machen(0);
      for (std::future<void>& f : arbeit) f.get();
      for (std::vector<QCollatorSortKey>& st : stuecke)
        for (QCollatorSortKey& k : st) s.text.push_back(std::move(k));
    }
  }
  std::vector<int> folge(static_cast<size_t>(n));
  std::iota(folge.begin(), folge.end(), 0);
  const auto vor = [&](int a, int b) {
    for (const Sortierschluessel& s : schluessel) {
      const int v = s.vergleichen(a, b);
      if (v != 0) return absteigend ? v > 0 : v < 0;
    }
    return false;
  };
  // A big list is sorted in parts on several threads, which are then merged (both steps stable).
  const int teile = n >= 50000 ? std::clamp(QThread::idealThreadCount(), 1, 4) : 1;
  std::vector<std::vector<int>::iterator> grenzen;
  for (int t = 0; t <= teile; ++t) grenzen.push_back(folge.begin() + qint64(n) * t / teile);
  std::vector<std::future<void>> arbeit;
  for (int t = 1; t < teile; ++t)
    arbeit.push_back(nebenher([&, t] { std::stable_sort(grenzen[size_t(t)], grenzen[size_t(t) + 1], vor); }));
  std::stable_sort(grenzen[0], grenzen[1], vor);
  for (std::future<void>& f : arbeit) f.get();
  for (int t = 1; t < teile; ++t) std::inplace_merge(grenzen[0], grenzen[size_t(t)], grenzen[size_t(t) + 1], vor);
  return folge;
}

}  // namespace ebrix
