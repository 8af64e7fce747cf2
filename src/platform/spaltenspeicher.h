#pragma once
// The rows of a grid without its widget: each row's own cells, or a row of a store filled from a
// query that keeps its cells coded column by column; the fill from a query (read on this thread,
// coded on helper threads), the sort order of the rows and how often each text stands in a column.
// Cells are texts as the grid shows them (dates "dd.mm.yyyy", numbers with a decimal comma).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace ebrix {

class Abfrage;
class Datenbank;

// A row's own cells stored back to back in one string (a separator after each cell but the
// last), with the end of every cell: two allocations per row, not one per cell.
struct Zellen {
  QString text;
  std::vector<int> ende;

  int anzahl() const { return int(ende.size()); }
  QStringView zelle(int i) const {
    if (i < 0 || i >= anzahl()) return {};
    const int anfang = i == 0 ? 0 : ende[size_t(i - 1)] + 1;
    return QStringView(text).mid(anfang, ende[size_t(i)] - anfang);
  }
  void anhaengen(QStringView zelle) {
    if (!ende.empty()) text.append(QLatin1Char('\t'));
    text.append(zelle);
    ende.push_back(int(text.size()));
  }
};

// The cells of a fill from a query, column by column: a column with few distinct texts keeps a
// code per row into its list of texts (one byte while it has at most 255 and Null, else two); one with many
// (numbers, keys) keeps its texts back to back. The main list of a big farm has millions of rows of
// 37 cells: as built texts they took about 1 KB per row, coded about 100 bytes.
struct Kompaktspalte {
  static constexpr size_t kHoechstcodes = 65535;
  // Rows are kept in blocks: a growing column is never copied, and holds at most one block spare.
  static constexpr int kBlockbits = 16;
  static constexpr int kBlock = 1 << kBlockbits;
  struct Textblock {
    QString puffer;                     // the texts back to back
    std::unique_ptr<quint32[]> ende;    // end of each row's text in puffer
  };
  bool direkt = false;
  bool schmal = true;  // codes of one byte (kurz) until a code passes 255
  int zeilen = 0;
  std::vector<std::unique_ptr<quint8[]>> kurz;    // row -> index into woerter, while schmal
  std::vector<std::unique_ptr<quint16[]>> codes;  // row -> index into woerter, after
  std::vector<QString> woerter;                   // the distinct texts
  std::vector<Textblock> texte;                   // direct

  quint16 code(int q) const {
    const size_t b = size_t(q >> kBlockbits);
    const int i = q & (kBlock - 1);
    return schmal ? kurz[b][i] : codes[b][i];
  }
  QStringView zelle(int q) const {
    if (!direkt) return woerter[code(q)];
    const Textblock& t = texte[size_t(q >> kBlockbits)];
    const int i = q & (kBlock - 1);
    const quint32 anfang = i == 0 ? 0 : t.ende[size_t(i - 1)];
    return QStringView(t.puffer).mid(anfang, t.ende[size_t(i)] - anfang);
  }
  void codeAnhaengen(quint16 c) {
    if (c > 255 && schmal) verbreitern();
    const int i = zeilen & (kBlock - 1);
    if (schmal) {
      if (i == 0) kurz.emplace_back(new quint8[kBlock]);
      kurz.back()[i] = quint8(c);
    } else {
      if (i == 0) codes.emplace_back(new quint16[kBlock]);
      codes.back()[i] = c;
    }
    ++zeilen;
  }
  // The one-byte codes so far become two-byte ones, a block at a time.
  void verbreitern() {
    schmal = false;
    for (size_t b = 0; b < kurz.size(); ++b) {
      const int n = std::min(kBlock, zeilen - int(b) * kBlock);
      codes.emplace_back(new quint16[kBlock]);
      std::copy(kurz[b].get(), kurz[b].get() + n, codes.back().get());
      kurz[b].reset();
    }
    std::vector<std::unique_ptr<quint8[]>>().swap(kurz);
  }
  template <typename Text>  // QStringView or QLatin1StringView
  void textAnhaengen(Text t) {
    if ((zeilen & (kBlock - 1)) == 0) {
      if (!texte.empty()) texte.back().puffer.squeeze();
      texte.push_back({QString(), std::unique_ptr<quint32[]>(new quint32[kBlock])});
    }
    Textblock& b = texte.back();
    b.puffer.append(t);
    b.ende[size_t(zeilen & (kBlock - 1))] = quint32(b.puffer.size());
    ++zeilen;
  }
  // Past the most codes the column keeps its texts back to back.
  void direktWerden() {
    Kompaktspalte alt;
    alt.schmal = schmal;
    alt.zeilen = zeilen;
    alt.kurz.swap(kurz);
    alt.codes.swap(codes);
    zeilen = 0;
    direkt = true;
    for (int q = 0; q < alt.zeilen; ++q) textAnhaengen(QStringView(woerter[alt.code(q)]));
    std::vector<QString>().swap(woerter);
  }
  void fertig() {
    if (!texte.empty()) texte.back().puffer.squeeze();
  }
};

struct Kompaktspeicher {
  std::vector<Kompaktspalte> spalten;
};

// One row of the grid: its cells are its own (eigen) or row quelle of the grid's compact store.
struct Zeile {
  std::unique_ptr<Zellen> eigen;
  qint64 schluessel = 0;
  int quelle = -1;
  bool markiert = false;
  bool neu = false;  // typed row not yet in the table

  // Cells joined by TAB, every TAB a separator (also a last one).
  static Zeile ausTabtextGenau(QStringView t, bool keineZellen) {
    Zeile z;
    if (keineZellen) return z;
    z.eigen = std::make_unique<Zellen>();
    z.eigen->text = t.toString();
    const int n = int(z.eigen->text.size());
    const QChar* p = z.eigen->text.constData();
    for (int i = 0; i < n; ++i)
      if (p[i] == QLatin1Char('\t')) z.eigen->ende.push_back(i);
    z.eigen->ende.push_back(n);
    return z;
  }
  // A row as the windows add it: a TAB after the last cell adds no cell; "" has no cells.
  static Zeile ausTabtext(const QString& t) {
    QStringView v(t);
    if (v.endsWith(QLatin1Char('\t'))) v.chop(1);
    return ausTabtextGenau(v, t.isEmpty());
  }
  static Zeile ausZellen(const QStringList& zellen) {
    Zeile z;
    if (zellen.isEmpty()) return z;
    z.eigen = std::make_unique<Zellen>();
    z.eigen->ende.reserve(size_t(zellen.size()));
    qsizetype laenge = zellen.size();
    for (const QString& c : zellen) laenge += c.size();
    z.eigen->text.reserve(laenge);
    for (const QString& c : zellen) z.eigen->anhaengen(c);
    return z;
  }
};

// The rows of a grid and the compact store its filled rows point into.
struct Gitterzeilen {
  std::vector<Zeile> zeilen;
  std::shared_ptr<const Kompaktspeicher> kompakt;

  int anzahl(const Zeile& z) const {
    if (z.eigen) return z.eigen->anzahl();
    return z.quelle >= 0 ? int(kompakt->spalten.size()) : 0;
  }
  QStringView zelle(const Zeile& z, int c) const {
    if (z.eigen) return z.eigen->zelle(c);
    if (z.quelle < 0 || c < 0 || c >= int(kompakt->spalten.size())) return {};
    return kompakt->spalten[size_t(c)].zelle(z.quelle);
  }
  QStringView zelle(int r, int c) const { return zelle(zeilen[size_t(r)], c); }
  QStringList zellen(const Zeile& z) const;
  // An edited row gets cells of its own.
  void zelleSetzen(Zeile& z, int i, const QString& wert);
  // How often each text stands in column c (from 0), over all rows; each coded text is made once.
  QHash<QString, qint64> haeufigkeiten(int c) const;
};

// German number text ("1.234,50", "-3", "12,5") -> value; NaN when the text is no number.
double zahlAusText(QStringView t);
// "d.m.yyyy" -> yyyymmdd; 0 when the text is no valid date.
int datumsschluessel(QStringView t);

// Reads every row of the statement into a compact store: columns von.. of the result; with
// von > 0 the column before them is each row's record key. Appends one row per result row to
// *zeilen. werte and zahlen (when given) receive per column the count of values not Null and of
// those the numbers.
// typen (else a) gives each column's field type (dates and stored decimals are shown by it).
std::shared_ptr<Kompaktspeicher> kompaktLesen(Abfrage& a, int von, std::vector<Zeile>* zeilen,
                                              std::vector<int>* werte = nullptr, std::vector<int>* zahlen = nullptr,
                                              const Abfrage* typen = nullptr);

// For tests: runs on the thread that codes a run of rows read (or its share of the columns) before
// it codes them; may throw, as a coding that runs out of memory would.
void kodierprobeSetzen(std::function<void()> probe);

// One store of the stores of consecutive parts of a result: the rows of each part after those of
// the one before, appended to *zeilen. The parts' memory goes while they are joined.
std::shared_ptr<Kompaktspeicher> kompaktVerbinden(std::vector<std::shared_ptr<Kompaktspeicher>> teile,
                                                  std::vector<std::vector<Zeile>> teilzeilen, std::vector<Zeile>* zeilen);

// Reads the result of sql (its first column the rowid of tabelle, named schluessel) as
// kompaktLesen(a, 1, ...) does, in teile ranges of rowids at once, each on a connection of its
// own to db's file; typen is the prepared statement of sql. Only when that gives the same rows in
// the same order: a plain pass over tabelle (no index, no order), committed data (db in no
// transaction), a database file, and at least jeteil rowids for each part. Otherwise returns
// nullptr and reads nothing.
std::shared_ptr<Kompaktspeicher> kompaktLesenInTeilen(Datenbank& db, const Abfrage& typen, const QString& sql,
                                                      const QVariantList& parameter, const QString& tabelle,
                                                      const QString& schluessel, int teile, std::vector<Zeile>* zeilen,
                                                      qint64 jeteil = 50000);

// One sort key: a column (from 0) and how it compares: 0 collated text (German, case-blind),
// 1 number (no number first), 2 date (no date first).
struct Sortierspalte {
  int spalte = 0;
  int typ = 0;
};
// The stable order of the rows by the keys: entry i is the row that goes to place i.
std::vector<int> sortierfolge(const Gitterzeilen& d, const std::vector<Sortierspalte>& spalten, bool absteigend);

}  // namespace ebrix
