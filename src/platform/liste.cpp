#include "platform/liste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/faeden.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

const QString kKennung = QStringLiteral("EBRIX-GITTER\t1");

// True when t needs no escape and every character is its own Latin-1 byte (most cells).
bool schlicht(QStringView t) {
  for (QChar c : t) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == '\\' || (u >= 0x80 && u < 0xA0) || u > 0xFF) return false;
  }
  return true;
}

// Appends t to s with "\\", "\t", "\n", "\r" and "\uXXXX" for what Windows-1252 cannot hold.
void maskiertAnhaengen(QString& s, QStringView t) {
  if (schlicht(t)) {
    s.append(t);
    return;
  }
  for (QChar c : t) {
    const char16_t u = c.unicode();
    if (u >= 0x20 && u != '\\' && (u < 0x80 || (u >= 0xA0 && u <= 0xFF))) {
      s += c;
      continue;
    }
    switch (u) {
      case '\\': s += QLatin1String("\\\\"); break;
      case '\t': s += QLatin1String("\\t"); break;
      case '\n': s += QLatin1String("\\n"); break;
      case '\r': s += QLatin1String("\\r"); break;
      default:
        if (u >= 0x20 && cp1252darstellbar(c))
          s += c;
        else
          s += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
    }
  }
}

bool hexziffern(QStringView t) {
  for (QChar c : t)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

bool demaskieren(QStringView t, QString* aus) {
  QString s;
  s.reserve(t.size());
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c != QLatin1Char('\\')) {
      s += c;
      continue;
    }
    if (++i >= t.size()) return false;
    switch (t[i].unicode()) {
      case '\\': s += QLatin1Char('\\'); break;
      case 't': s += QLatin1Char('\t'); break;
      case 'n': s += QLatin1Char('\n'); break;
      case 'r': s += QLatin1Char('\r'); break;
      case 'u': {
        const QStringView h = t.mid(i + 1, 4);
        if (h.size() != 4 || !hexziffern(h)) return false;
        s += QChar(char16_t(h.toUInt(nullptr, 16)));
        i += 4;
        break;
      }
      default:
        return false;
    }
  }
  *aus = std::move(s);
  return true;
}

// A whole number of at most nine digits (so no count or width can overflow); -1 otherwise.
int kleinezahl(QStringView t) {
  if (t.isEmpty() || t.size() > 9) return -1;
  int n = 0;
  for (QChar c : t) {
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c.unicode() - '0');
  }
  return n;
}

void htmlAnhaengen(QString& s, QStringView t) {
  bool schlicht = true;
  for (QChar c : t) {
    const char16_t u = c.unicode();
    if (u == '<' || u == '>' || u == '&' || u == '"' || u == '\'') {
      schlicht = false;
      break;
    }
  }
  if (schlicht) {
    s.append(t);
    return;
  }
  for (QChar c : t) {
    switch (c.unicode()) {
      case '<': s += QLatin1String("&lt;"); break;
      case '>': s += QLatin1String("&gt;"); break;
      case '&': s += QLatin1String("&amp;"); break;
      case '"': s += QLatin1String("&quot;"); break;
      case '\'': s += QLatin1String("&#39;"); break;
      default: s += c;
    }
  }
}

QString htmlText(QStringView t) {
  QString s;
  s.reserve(t.size());
  htmlAnhaengen(s, t);
  return s;
}

}  // namespace

int Liste::spaltehinzufuegen(const QString& s, const QString& t, int ausrichtung, int typ) {
  spalten.append({s, t, ausrichtung, typ, 0});
  return int(spalten.size()) - 1;
}

void Liste::zeilehinzufuegen(const QStringList& zellen, qint64 satzschluessel, int vorzeile) {
  if (schluessel.size() != zeilen.size()) schluessel.resize(zeilen.size());
  if (vorzeile <= 0 || vorzeile > zeilen.size()) {
    zeilen.append(zellen);
    schluessel.append(satzschluessel);
  } else {
    zeilen.insert(vorzeile - 1, zellen);
    schluessel.insert(vorzeile - 1, satzschluessel);
  }
}

void Liste::leeren(bool spaltenauch) {
  zeilen.clear();
  schluessel.clear();
  if (spaltenauch) spalten.clear();
}

int Liste::spaltenindex(const QString& spalte) const {
  for (int i = 0; i < spalten.size(); ++i)
    if (spalten[i].schluessel.compare(spalte, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < spalten.size(); ++i)
    if (spalten[i].titel.compare(spalte, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString Liste::zelle(int zeile, int spalte) const {
  if (zeile < 0 || zeile >= zeilen.size() || spalte < 0) return {};
  const QStringList& z = zeilen[zeile];
  return spalte < z.size() ? z[spalte] : QString();
}

QString Liste::zelle(int zeile, const QString& spalte) const { return zelle(zeile, spaltenindex(spalte)); }

}  // namespace ebrix

namespace ebrix {

// ------------------------------------------------------------------ hand-off file

QStringList listenzeilen(const Liste& l) {
  QStringList z;
  z.reserve(int(l.zeilen.size() + l.spalten.size()) + 3);
  z << kKennung;
  z << QStringLiteral("SPALTEN\t%1").arg(l.spalten.size());
  for (const Listenspalte& s : l.spalten) {
    QString t;
    maskiertAnhaengen(t, s.schluessel);
    t += QLatin1Char('\t');
    maskiertAnhaengen(t, s.titel);
    t += QLatin1Char('\t') + QString::number(s.ausrichtung) + QLatin1Char('\t') + QString::number(s.typ) +
         QLatin1Char('\t') + QString::number(std::clamp(s.breite, 0, kHoechstbreite));
    z << t;
  }
  z << QStringLiteral("ZEILEN\t%1").arg(l.zeilen.size());
  for (const QStringList& r : l.zeilen) {
    qsizetype laenge = 1 + r.size();
    for (const QString& c : r) laenge += c.size();
    QString zeile;
    zeile.reserve(laenge + 16);
    zeile += QLatin1Char('Z');
    for (const QString& c : r) {
      zeile += QLatin1Char('\t');
      maskiertAnhaengen(zeile, c);
    }
    z << zeile;
  }
  return z;
}

namespace {

// The header lines of a saved list (z holds at least them; the file has gesamt lines, -1 when
// that is not known yet: the caller then checks that exactly *nz lines follow): the columns into
// *l, the row count into *nz. The index of the first row line, or -1.
qsizetype kopfLesen(const QStringList& z, qsizetype gesamt, Liste* l, qsizetype* nz) {
  const bool bekannt = gesamt >= 0;
  if ((bekannt && gesamt < 3) || z.size() < 1 || z[0] != kKennung) return -1;
  qsizetype pos = 1;
  auto zahlNach = [&](QLatin1String kopf) -> qsizetype {
    if ((bekannt && pos >= gesamt) || pos >= z.size()) return -1;
    const QString& zeile = z[pos];
    if (!zeile.startsWith(kopf) || zeile.size() <= kopf.size() || zeile[kopf.size()] != QLatin1Char('\t')) return -1;
    ++pos;
    return kleinezahl(QStringView(zeile).mid(kopf.size() + 1));
  };
  const qsizetype ns = zahlNach(QLatin1String("SPALTEN"));
  // Every column needs its own line and the row count one more.
  if (ns < 0 || (bekannt && ns > gesamt - pos - 1) || pos + ns >= z.size()) return -1;
  l->spalten.reserve(ns);
  for (qsizetype i = 0; i < ns; ++i) {
    const QList<QStringView> t = QStringView(z[pos++]).split(QLatin1Char('\t'));
    Listenspalte s;
    if (t.size() != 5 || !demaskieren(t[0], &s.schluessel) || !demaskieren(t[1], &s.titel)) return -1;
    s.ausrichtung = kleinezahl(t[2]);
    s.typ = kleinezahl(t[3]);
    const int b = kleinezahl(t[4]);
    if (s.ausrichtung < 0 || s.typ < 0 || b < 0) return -1;
    if (s.typ > Listenspalte::Geld) s.typ = Listenspalte::Text;
    s.breite = std::min(b, kHoechstbreite);
    l->spalten.append(s);
  }
  *nz = zahlNach(QLatin1String("ZEILEN"));
  if (*nz < 0 || (bekannt && *nz != gesamt - pos)) return -1;
  return pos;
}

}  // namespace

bool listeAusZeilen(const QStringList& z, Liste* aus) {
  Liste l;
  qsizetype nz = 0;
  qsizetype pos = kopfLesen(z, z.size(), &l, &nz);
  if (pos < 0) return false;
  l.zeilen.reserve(nz);
  l.schluessel.fill(0, nz);
  for (qsizetype i = 0; i < nz; ++i) {
    const QString& r = z[pos++];
    if (!r.startsWith(QLatin1Char('Z')) || (r.size() > 1 && r[1] != QLatin1Char('\t'))) return false;
    QStringList zellen;
    if (r.size() > 1) {
      const QStringView rest = QStringView(r).mid(2);
      zellen.reserve(rest.count(QLatin1Char('\t')) + 1);
      if (!rest.contains(QLatin1Char('\\'))) {
        qsizetype anfang = 0;
        for (;;) {
          const qsizetype tab = rest.indexOf(QLatin1Char('\t'), anfang);
          zellen << rest.mid(anfang, tab < 0 ? -1 : tab - anfang).toString();
          if (tab < 0) break;
          anfang = tab + 1;
        }
      } else {
        for (QStringView teil : rest.split(QLatin1Char('\t'))) {
          QString c;
          if (!demaskieren(teil, &c)) return false;
          zellen << c;
        }
      }
    }
    l.zeilen.append(std::move(zellen));
  }
  *aus = std::move(l);
  return true;
}

namespace {

// Copies the n characters at q as bytes to p; true when every one of them is its own Latin-1 byte
// and needs no escape (as schlicht). Eight characters are checked and copied at a time; a tail
// overlaps the characters before it, so nothing past the cell is read or written.
inline bool schlichtKopieren(const char16_t* q, qsizetype n, char* p) {
#if defined(__SSE2__)
  const __m128i k20 = _mm_set1_epi16(0x20), k80 = _mm_set1_epi16(0x80), kStrich = _mm_set1_epi16('\\');
  // Non-zero lanes mark characters below 0x20, from 0x80 to 0x9F, above 0xFF or a backslash.
  const auto pruefen = [&](__m128i v) {
    return _mm_or_si128(_mm_or_si128(_mm_subs_epu16(k20, v), _mm_subs_epu16(k20, _mm_sub_epi16(v, k80))),
                        _mm_or_si128(_mm_srli_epi16(v, 8), _mm_cmpeq_epi16(v, kStrich)));
  };
  if (n >= 8) {
    __m128i schlecht = _mm_setzero_si128();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + i));
      schlecht = _mm_or_si128(schlecht, pruefen(v));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(v, v));
    }
    if (i < n) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + n - 8));
      schlecht = _mm_or_si128(schlecht, pruefen(v));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + n - 8), _mm_packus_epi16(v, v));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi16(schlecht, _mm_setzero_si128())) == 0xFFFF;
  }
  if (n >= 4) {
    // The first four and the last four characters, overlapping when there are fewer than eight.
    quint64 vorn, hinten;
    std::memcpy(&vorn, q, 8);
    std::memcpy(&hinten, q + n - 4, 8);
    const __m128i v = _mm_set_epi64x(qint64(hinten), qint64(vorn));
    const __m128i b = _mm_packus_epi16(v, v);
    const quint32 kopf = quint32(_mm_cvtsi128_si32(b)), schwanz = quint32(_mm_cvtsi128_si32(_mm_srli_si128(b, 4)));
    std::memcpy(p, &kopf, 4);
    std::memcpy(p + n - 4, &schwanz, 4);
    return _mm_movemask_epi8(_mm_cmpeq_epi16(pruefen(v), _mm_setzero_si128())) == 0xFFFF;
  }
#endif
  unsigned schlecht = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const unsigned u = q[i];
    schlecht |= unsigned(u < 0x20) | unsigned(u == '\\') | unsigned(u - 0x80 < 0x20) | unsigned(u > 0xFF);
    p[i] = char(u);
  }
  return !schlecht;
}

QStringView zellsicht(const QString& s) { return s; }
QStringView zellsicht(QStringView s) { return s; }

// The file from the rows zeileVon(zeile) gives, each a range of cells (texts or views). The bytes
// are made in a buffer of a few hundred kilobytes that goes to the file whenever it is full: a
// file of 20 MB needs no buffer of 20 MB (fresh memory costs the system a page fault per 4 KB).
template <class ZeileVon>
bool listeSchreibenAus(const QVector<Listenspalte>& spalten, int zeilen, ZeileVon&& zeileVon, const QString& pfad,
                       QString* fehler, const std::function<void(int, int)>& fortschritt) {
  // The same bytes as textdateiSchreiben(listenzeilen(liste)).
  QStringList kopfzeilen = listenzeilen(Liste{spalten, {}, {}});
  kopfzeilen.removeLast();  // "ZEILEN\t0": the real count is written below
  QByteArray kopf;
  for (const QString& z : kopfzeilen) {
    kopf += cp1252kodieren(z);
    kopf += "\r\n";
  }
  kopf += "ZEILEN\t" + QByteArray::number(zeilen) + "\r\n";
  constexpr qsizetype kPuffer = qsizetype(1) << 18;
  const bool ok = dateiSchreibenAtomarStueckweise(
      pfad,
      [&](const std::function<bool(QByteArrayView)>& schreiben) {
        std::vector<char> puffer(size_t(std::max(kPuffer, kopf.size())));
        std::memcpy(puffer.data(), kopf.constData(), size_t(kopf.size()));
        qsizetype pos = kopf.size();
        QString maskiert;
        QByteArray lang;
        for (int zeile = 0; zeile < zeilen; ++zeile) {
          if (fortschritt && zeile % 16384 == 0) fortschritt(zeile, zeilen);
          const auto& r = zeileVon(zeile);
          qsizetype laenge = 3 + r.size();  // 'Z', a TAB before each cell, CR LF
          for (const auto& c : r) laenge += zellsicht(c).size();
          if (pos + laenge > qsizetype(puffer.size())) {
            if (!schreiben(QByteArrayView(puffer.data(), pos))) return;
            pos = 0;
            if (laenge > qsizetype(puffer.size())) puffer.resize(size_t(laenge));
          }
          char* p = puffer.data() + pos;
          bool ohneMaske = true;
          *p++ = 'Z';
          for (const auto& c : r) {
            const QStringView v = zellsicht(c);
            *p++ = '\t';
            ohneMaske &= schlichtKopieren(v.utf16(), v.size(), p);
            p += v.size();
          }
          if (ohneMaske) {
            *p++ = '\r';
            *p++ = '\n';
            pos = p - puffer.data();
            continue;
          }
          // A row with a cell to escape is made again the long way.
          lang = "Z";
          for (const auto& c : r) {
            const QStringView v = zellsicht(c);
            lang += '\t';
            if (schlicht(v)) {
              lang += v.toLatin1();
            } else {
              maskiert.clear();
              maskiertAnhaengen(maskiert, v);
              lang += cp1252kodieren(maskiert);
            }
          }
          lang += "\r\n";
          if (pos + lang.size() > qsizetype(puffer.size())) {
            if (!schreiben(QByteArrayView(puffer.data(), pos))) return;
            pos = 0;
            if (lang.size() > qsizetype(puffer.size())) puffer.resize(size_t(lang.size()));
          }
          std::memcpy(puffer.data() + pos, lang.constData(), size_t(lang.size()));
          pos += lang.size();
        }
        schreiben(QByteArrayView(puffer.data(), pos));
      },
      fehler);
  if (ok && fortschritt) fortschritt(zeilen, zeilen);
  return ok;
}

}  // namespace

bool listeSchreiben(const QVector<Listenspalte>& spalten, int zeilen,
                    const std::function<void(int, QVector<QStringView>*)>& zellenVon, const QString& pfad,
                    QString* fehler, const std::function<void(int, int)>& fortschritt) {
  QVector<QStringView> r;
  return listeSchreibenAus(
      spalten, zeilen,
      [&](int zeile) -> const QVector<QStringView>& {
        r.clear();
        zellenVon(zeile, &r);
        return r;
      },
      pfad, fehler, fortschritt);
}

bool listeSchreiben(const Liste& liste, const QString& pfad, QString* fehler,
                    const std::function<void(int, int)>& fortschritt) {
  return listeSchreibenAus(
      liste.spalten, int(liste.zeilen.size()),
      [&](int zeile) -> const QStringList& {
        // Every cell is a text of its own somewhere on the heap: ask for the cells of rows ahead
        // (and the cell arrays of rows further ahead) while this row is copied.
        const qsizetype n = liste.zeilen.size();
        if (zeile + 16 < n) __builtin_prefetch(liste.zeilen[zeile + 16].constData());
        if (zeile + 8 < n)
          for (const QString& c : liste.zeilen[zeile + 8]) __builtin_prefetch(c.constData());
        return liste.zeilen[zeile];
      },
      pfad, fehler, fortschritt);
}

namespace {

// A line of the file as text: Latin-1 unless a byte needs Windows-1252's own letters.
QString textAus(QByteArrayView v) {
  for (const char c : v)
    if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0)
      return cp1252dekodieren(v.toByteArray());
  return QString::fromLatin1(v);
}

// The file's lines and its header: the columns into *l, the row count into *nz. The index of the
// first row line, or -1 when the file cannot be read or is no saved list.
qsizetype dateiLesen(const QString& pfad, QByteArray* b, QVector<QByteArrayView>* zeilen, Liste* l,
                     qsizetype* nz) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  *b = f.readAll();
  f.close();
  // Lines end at CR LF, CR or LF; the break after the last line makes no empty line. The next
  // CR and the next LF are each searched with memchr, not byte by byte.
  {
    const char* p = b->constData();
    const char* ende = p + b->size();
    auto naechstes = [ende](const char* von, char c) {
      const void* t = von < ende ? std::memchr(von, c, size_t(ende - von)) : nullptr;
      return t ? static_cast<const char*>(t) : ende;
    };
    const char* cr = naechstes(p, '\r');
    const char* lf = naechstes(p, '\n');
    while (p < ende) {
      if (cr < p) cr = naechstes(p, '\r');
      if (lf < p) lf = naechstes(p, '\n');
      const char* bruch = std::min(cr, lf);
      if (bruch >= ende) {
        zeilen->append(QByteArrayView(p, ende - p));
        break;
      }
      zeilen->append(QByteArrayView(p, bruch - p));
      p = bruch + (bruch == cr && bruch + 1 < ende && bruch[1] == '\n' ? 2 : 1);
    }
  }
  // The header: the identifier, the column count, the columns and the row count.
  QStringList kopf;
  for (qsizetype i = 0; i < zeilen->size() && i < 2; ++i) kopf << textAus((*zeilen)[i]);
  if (kopf.size() == 2 && kopf[1].startsWith(QLatin1String("SPALTEN\t"))) {
    const qsizetype ns = kleinezahl(QStringView(kopf[1]).mid(8));
    for (qsizetype i = 2; ns >= 0 && i < zeilen->size() && i < ns + 3; ++i) kopf << textAus((*zeilen)[i]);
  }
  return kopfLesen(kopf, zeilen->size(), l, nz);
}

// Appends the place of every TAB of the row's bytes to *ende; true when no byte is a backslash or
// one of Windows-1252's own letters (0x80 to 0x9F), so the bytes are the row's text as Latin-1.
// Sixteen bytes are looked at a time.
bool tabsFinden(QByteArrayView zeile, std::vector<int>* ende) {
  const unsigned char* q = reinterpret_cast<const unsigned char*>(zeile.data());
  const qsizetype n = zeile.size();
  qsizetype k = 0;
  unsigned schlecht = 0;
#if defined(__SSE2__)
  const __m128i tab = _mm_set1_epi8('\t'), strich = _mm_set1_epi8('\\');
  const __m128i k80 = _mm_set1_epi8(char(0x80)), k20 = _mm_set1_epi8(0x20);
  __m128i s = _mm_setzero_si128();
  for (; k + 16 <= n; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + k));
    s = _mm_or_si128(s, _mm_or_si128(_mm_cmpeq_epi8(v, strich), _mm_subs_epu8(k20, _mm_sub_epi8(v, k80))));
    for (unsigned m = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, tab))); m != 0; m &= m - 1)
      ende->push_back(int(k) + __builtin_ctz(m));
  }
  schlecht = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_setzero_si128())) != 0xFFFF);
#endif
  for (; k < n; ++k) {
    const unsigned char u = q[k];
    if (u == '\t') ende->push_back(int(k));
    schlecht |= unsigned(u == '\\') | unsigned(static_cast<unsigned char>(u - 0x80) < 0x20);
  }
  return !schlecht;
}

// The lines of a file read a megabyte at a time, split as dateiLesen splits them: a big file
// needs no buffer of its whole size (fresh memory costs the system a page fault per 4 KB).
class Zeilenleser {
 public:
  explicit Zeilenleser(const QString& pfad) : datei(pfad) {}
  bool oeffnen() { return datei.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
  // The next line, valid until the next call; false at the end of the file or when reading fails.
  bool naechste(QByteArrayView* zeile) {
    for (;;) {
      suchen(cr, '\r');
      suchen(lf, '\n');
      const qsizetype bruch = std::min(cr, lf);
      // A CR at the end of what is read may be the first half of a CR LF.
      if (bruch < ende && !(bruch == cr && bruch + 1 == ende && !amEnde)) {
        *zeile = QByteArrayView(puffer.data() + anfang, bruch - anfang);
        anfang = bruch + (bruch == cr && bruch + 1 < ende && puffer[size_t(bruch) + 1] == '\n' ? 2 : 1);
        return true;
      }
      if (amEnde) {
        if (fehler || anfang == ende) return false;
        *zeile = QByteArrayView(puffer.data() + anfang, ende - anfang);
        anfang = ende;
        return true;
      }
      nachladen();
    }
  }
  bool fehler = false;

 private:
  // Keeps pos the first place from anfang that may hold c: no c lies in [anfang, pos).
  void suchen(qsizetype& pos, char c) {
    if (pos < anfang) pos = anfang;
    if (pos < ende && puffer[size_t(pos)] == c) return;
    const void* t = pos < ende ? std::memchr(puffer.data() + pos, c, size_t(ende - pos)) : nullptr;
    pos = t ? static_cast<const char*>(t) - puffer.data() : ende;
  }
  void nachladen() {
    // What is left moves to the front; a line longer than the buffer makes it grow.
    if (anfang > 0) {
      std::memmove(puffer.data(), puffer.data() + anfang, size_t(ende - anfang));
      ende -= anfang;
      cr = std::max<qsizetype>(0, cr - anfang);
      lf = std::max<qsizetype>(0, lf - anfang);
      anfang = 0;
    }
    if (puffer.empty()) puffer.resize(size_t(1) << 20);
    if (ende == qsizetype(puffer.size())) puffer.resize(puffer.size() * 2);
    const qint64 n = datei.read(puffer.data() + ende, qint64(puffer.size()) - ende);
    if (n <= 0) {
      amEnde = true;
      fehler = n < 0;
      return;
    }
    ende += n;
  }

  QFile datei;
  std::vector<char> puffer;
  qsizetype anfang = 0, ende = 0, cr = 0, lf = 0;
  bool amEnde = false;
};

// The header read line by line as dateiLesen reads it: the columns into *l, the row count into
// *nz; false when the file cannot be read or is no saved list. The rows' lines come next.
bool kopfLesen(Zeilenleser& leser, Liste* l, qsizetype* nz) {
  QStringList kopf;
  QByteArrayView z;
  for (int i = 0; i < 2 && leser.naechste(&z); ++i) kopf << textAus(z);
  if (kopf.size() == 2 && kopf[1].startsWith(QLatin1String("SPALTEN\t"))) {
    const qsizetype ns = kleinezahl(QStringView(kopf[1]).mid(8));
    for (qsizetype i = 2; ns >= 0 && i < ns + 3 && leser.naechste(&z); ++i) kopf << textAus(z);
  }
  return !leser.fehler && kopfLesen(kopf, -1, l, nz) >= 0;
}

bool zeilenkopfGueltig(QByteArrayView r) { return !r.isEmpty() && r[0] == 'Z' && (r.size() == 1 || r[1] == '\t'); }

}  // namespace

bool listeLesen(const QString& pfad, Liste* aus) {
  // Read as textdateiLesen and listeAusZeilen would, but the rows go from the file's bytes
  // straight into cells: no text of the whole file and no string per line first.
  QByteArray b;
  QVector<QByteArrayView> zeilen;
  Liste l;
  qsizetype nz = 0;
  qsizetype pos = dateiLesen(pfad, &b, &zeilen, &l, &nz);
  if (pos < 0) return false;
  l.zeilen.reserve(nz);
  l.schluessel.fill(0, nz);
  // A cell with the same bytes as the cell above shares its text: lists repeat kinds, groups
  // and dates from row to row, and every text not made is an allocation saved.
  QVector<QByteArrayView> obenBytes;
  QStringList obenText;
  for (qsizetype i = 0; i < nz; ++i) {
    const QByteArrayView r = zeilen[pos++];
    if (!zeilenkopfGueltig(r)) return false;
    QStringList zellen;
    if (r.size() > 1) {
      const QByteArrayView rest = r.sliced(2);
      zellen.reserve(rest.count('\t') + 1);
      qsizetype anfang = 0;
      for (;;) {
        const qsizetype tab = rest.indexOf('\t', anfang);
        const QByteArrayView zelle = rest.sliced(anfang, (tab < 0 ? rest.size() : tab) - anfang);
        const qsizetype spalte = zellen.size();
        if (spalte < obenBytes.size() && obenBytes[spalte] == zelle) {
          zellen << obenText[spalte];
        } else {
          if (zelle.contains('\\')) {
            QString c;
            if (!demaskieren(textAus(zelle), &c)) return false;
            zellen << c;
          } else {
            zellen << textAus(zelle);
          }
          if (spalte >= obenBytes.size()) {
            obenBytes.resize(spalte + 1);
            obenText.resize(spalte + 1);
          }
          obenBytes[spalte] = zelle;
          obenText[spalte] = zellen.last();
        }
        if (tab < 0) break;
        anfang = tab + 1;
      }
    }
    l.zeilen.append(std::move(zellen));
  }
  *aus = std::move(l);
  return true;
}

namespace {

// The cells of a row from its line (a valid row head): its text and the end of each cell, as
// listeLesen hands them over. False when an escape in it is damaged.
bool zeileMachen(QByteArrayView r, size_t zellenOben, QString* text, std::vector<int>* ende) {
  if (r.size() == 1) return true;
  const QByteArrayView rest = r.sliced(2);
  // A row of plain Latin-1 cells is its own text: one conversion, the TABs mark the cells.
  ende->reserve(zellenOben);
  if (tabsFinden(rest, ende)) {
    *text = QString::fromLatin1(rest);
    ende->push_back(int(rest.size()));
    return true;
  }
  ende->clear();
  text->reserve(rest.size());
  qsizetype anfang = 0;
  for (;;) {
    const qsizetype tab = rest.indexOf('\t', anfang);
    const QByteArrayView teil = rest.sliced(anfang, (tab < 0 ? rest.size() : tab) - anfang);
    QString c = textAus(teil);
    if (teil.contains('\\') && !demaskieren(QString(c), &c)) return false;
    if (!ende->empty()) *text += QLatin1Char('\t');
    *text += c;
    ende->push_back(int(text->size()));
    if (tab < 0) break;
    anfang = tab + 1;
  }
  return true;
}

// Lines of the file, copied together, whose rows a helper thread makes.
struct Zeilenstapel {
  std::vector<char> bytes;
  std::vector<qsizetype> anfang{0};  // line k is bytes [anfang[k], anfang[k + 1])
  std::vector<QString> texte;
  std::vector<std::vector<int>> enden;
  size_t gueltig = 0;  // rows made before the first damaged one

  size_t zeilen() const { return anfang.size() - 1; }
  void machen() {
    texte.resize(zeilen());
    enden.resize(zeilen());
    size_t zellenOben = 0;  // rows mostly have as many cells as the row above
    for (gueltig = 0; gueltig < zeilen(); ++gueltig) {
      const QByteArrayView r(bytes.data() + anfang[gueltig], anfang[gueltig + 1] - anfang[gueltig]);
      if (!zeilenkopfGueltig(r) || !zeileMachen(r, zellenOben, &texte[gueltig], &enden[gueltig])) return;
      zellenOben = enden[gueltig].size();
    }
  }
};

}  // namespace

bool listeLesen(const QString& pfad, QVector<Listenspalte>* spalten,
                const std::function<void(QString&&, std::vector<int>&&)>& zeile) {
  Zeilenleser leser(pfad);
  Liste l;
  qsizetype nz = 0;
  if (!leser.oeffnen() || !kopfLesen(leser, &l, &nz)) return false;
  *spalten = std::move(l.spalten);
  // The rows are made on helper threads a few thousand at a time and handed over in order: the
  // texts of a big file are all fresh memory, and its page faults are then taken on several
  // processors at once.
  constexpr size_t kJeStapel = 4096;
  const size_t helfer = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::deque<std::pair<std::unique_ptr<Zeilenstapel>, std::future<void>>> laufend;
  const auto abgeben = [&] {
    auto [stapel, fertig] = std::move(laufend.front());
    laufend.pop_front();
    fertig.get();
    for (size_t k = 0; k < stapel->gueltig; ++k) zeile(std::move(stapel->texte[k]), std::move(stapel->enden[k]));
    return stapel->gueltig == stapel->zeilen();
  };
  bool ok = true;
  qsizetype gelesen = 0;
  size_t stapelbytes = 0;  // the size of the batch before: room for the next made once
  while (ok && gelesen < nz) {
    auto stapel = std::make_unique<Zeilenstapel>();
    stapel->bytes.reserve(stapelbytes + stapelbytes / 8);
    stapel->anfang.reserve(kJeStapel + 1);
    QByteArrayView r;
    while (stapel->zeilen() < kJeStapel && gelesen < nz) {
      if (!leser.naechste(&r)) {
        ok = false;
        break;
      }
      stapel->bytes.insert(stapel->bytes.end(), r.begin(), r.end());
      stapel->anfang.push_back(qsizetype(stapel->bytes.size()));
      ++gelesen;
    }
    stapelbytes = stapel->bytes.size();
    Zeilenstapel* s = stapel.get();
    laufend.emplace_back(std::move(stapel), nebenher([s] { s->machen(); }));
    while (laufend.size() > (ok && gelesen < nz ? helfer : 0))
      if (!abgeben()) {
        ok = false;
        laufend.clear();  // waits for the threads still at work
      }
  }
  // Exactly as many lines as the header counts.
  QByteArrayView mehr;
  return ok && !leser.naechste(&mehr) && !leser.fehler;
}

// ------------------------------------------------------------------ HTML pages

QString htmlseitenname(const QString& dateiname, int seite) {
  if (seite <= 1) return dateiname;
  const QFileInfo info(dateiname);
  const QString endung = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return info.completeBaseName() + QLatin1Char('-') + QString::number(seite) + endung;
}

QStringList htmlseiten(const Liste& l, const Htmlvorgaben& v, const QString& dateiname) {
  const int n = l.zeilenanzahl();
  const int je = v.zeilenjeseite > 0 ? v.zeilenjeseite : std::max(1, n);
  const int seiten = std::max(1, int((qint64(n) + je - 1) / je));
  const int ns = l.spaltenanzahl();
  const QString titel = htmlText(v.titel);
  auto zellanfang = [&](int c, bool kopf) {
    const int a = l.spalten[c].ausrichtung;
    if (a == Listenspalte::Rechts) return kopf ? QStringLiteral("<th class=\"r\">") : QStringLiteral("<td class=\"r\">");
    if (a == Listenspalte::Zentriert) return kopf ? QStringLiteral("<th class=\"z\">") : QStringLiteral("<td class=\"z\">");
    return kopf ? QStringLiteral("<th>") : QStringLiteral("<td>");
  };
  QStringList out;
  for (int k = 1; k <= seiten; ++k) {
    const int von = int(qint64(k - 1) * je), bis = int(std::min<qint64>(n, qint64(k) * je));
    QString h;
    h.reserve(1024 + qsizetype(bis - von) * ns * 24);
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    h += titel;
    h += QStringLiteral(
        "</title>\n<style>\nbody{font-family:sans-serif;font-size:10pt}\n"
        "table{border-collapse:collapse}\nth,td{border:1px solid #999;padding:2px 6px;white-space:nowrap}\n"
        "th{background:#eee}\n.r{text-align:right}\n.z{text-align:center}\n.fuss{margin:4px 0}\n"
        "</style>\n</head>\n<body>\n");
    if (!v.titel.isEmpty()) h += QStringLiteral("<h3>") + titel + QStringLiteral("</h3>\n");
    h += QStringLiteral("<table>\n<thead><tr>");
    for (int c = 0; c < ns; ++c) {
      h += zellanfang(c, true);
      htmlAnhaengen(h, l.spalten[c].titel);
      h += QStringLiteral("</th>");
    }
    h += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (int r = von; r < bis; ++r) {
      const QStringList& zeile = l.zeilen[r];
      h += QStringLiteral("<tr>");
      for (int c = 0; c < ns; ++c) {
        h += zellanfang(c, false);
        if (c < zeile.size()) htmlAnhaengen(h, zeile[c]);
        h += QStringLiteral("</td>");
      }
      h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</tbody>\n</table>\n");
    QString anzahl;
    if (v.fusszeileanzahl) v.fusszeileanzahl(k, seiten, n, &anzahl);
    QString seite = v.seitenzahlen && seiten >= 2 ? QStringLiteral("Seite %1 von %2").arg(k).arg(seiten) : QString();
    if (v.fusszeileseite) v.fusszeileseite(k, seiten, &seite);
    if (!anzahl.isEmpty()) h += QStringLiteral("<p class=\"fuss\">") + htmlText(anzahl) + QStringLiteral("</p>\n");
    if (!seite.isEmpty()) h += QStringLiteral("<p class=\"fuss\">") + htmlText(seite) + QStringLiteral("</p>\n");
    if (seiten > 1) {
      h += QStringLiteral("<p class=\"fuss\">");
      if (k > 1)
        h += QStringLiteral("<a href=\"") + htmlText(htmlseitenname(dateiname, k - 1)) +
             QStringLiteral("\">&lt; zurück</a> ");
      if (k < seiten)
        h += QStringLiteral("<a href=\"") + htmlText(htmlseitenname(dateiname, k + 1)) +
             QStringLiteral("\">weiter &gt;</a>");
      h += QStringLiteral("</p>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    out << h;
  }
  return out;
}

// The most pages put on the disk at once (and never more threads than the machine has).
constexpr int kHoechsteSyncfaeden = 8;

bool htmlSchreiben(const Liste& liste, const Htmlvorgaben& vorgaben, const QString& pfad, QString* fehler) {
  const QFileInfo info(pfad);
  const QDir ordner = info.dir();
  const QStringList seiten = htmlseiten(liste, vorgaben, info.fileName());
  enum Grund { Anlegen, Schreiben, Ersetzen };
  auto melden = [&](const QString& datei, Grund g) {
    static const char* const texte[] = {
        "Die Datei \"%1\" kann nicht angelegt werden. Ist der Ordner schreibgeschützt?",
        "Die Datei \"%1\" kann nicht vollständig geschrieben werden. Ist der Datenträger voll?",
        "Die Datei \"%1\" kann nicht ersetzt werden. Ist sie schreibgeschützt oder geöffnet?"};
    if (fehler) *fehler = QString::fromUtf8(texte[g]).arg(QDir::toNativeSeparators(datei));
    return false;
  };
  QStringList temporaer;
  auto aufraeumen = [&] {
    for (const QString& t : temporaer) QFile::remove(t);
  };
  for (int k = 1; k <= seiten.size(); ++k) {
    const QString ziel = ordner.filePath(htmlseitenname(info.fileName(), k));
    const QString temp = ziel + QStringLiteral(".tmp");
    QFile d(temp);
    if (!d.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      aufraeumen();
      return melden(ziel, Anlegen);
    }
    temporaer << temp;
    const QByteArray bytes = seiten[k - 1].toUtf8();
    const bool ok = d.write(bytes) == bytes.size() && d.flush();
    d.close();
    if (!ok || d.error() != QFileDevice::NoError) {
      aufraeumen();
      return melden(ziel, Schreiben);
    }
  }
  // Each page is on the disk before any takes its name, so a power cut leaves no page half
  // written; side by side, as one after the other a long list waited for each page in turn.
  std::vector<char> synchron(size_t(temporaer.size()), 0);
  try {
    jeAufgabe(int(temporaer.size()), kHoechsteSyncfaeden,
              [&](int k) { synchron[size_t(k)] = synchronisieren(temporaer[k]) ? 1 : 0; });
  } catch (...) {
    aufraeumen();
    throw;
  }
  for (int k = 1; k <= seiten.size(); ++k)
    if (!synchron[size_t(k - 1)]) {
      aufraeumen();
      return melden(ordner.filePath(htmlseitenname(info.fileName(), k)), Schreiben);
    }
  for (int k = 1; k <= seiten.size(); ++k) {
    const QString ziel = ordner.filePath(htmlseitenname(info.fileName(), k));
    if (std::rename(QFile::encodeName(temporaer[k - 1]).constData(), QFile::encodeName(ziel).constData()) != 0) {
      aufraeumen();
      return melden(ziel, Ersetzen);
    }
  }
  synchronisieren(ordner.absolutePath(), true);  // the new names made lasting
  // Pages left from a longer earlier output would show stale rows.
  for (int k = int(seiten.size()) + 1;; ++k) {
    const QString alt = ordner.filePath(htmlseitenname(info.fileName(), k));
    if (!QFile::exists(alt)) break;
    QFile::remove(alt);
  }
  return true;
}

}  // namespace ebrix
