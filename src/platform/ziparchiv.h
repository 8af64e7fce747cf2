#pragma once
// A thin layer over libzip: writing a new archive and reading one back, entry by entry.
//
// Writing: an archive exists at its path only once schliessen() returned true. The files are
// deflated at the close, each in blocks of 1 MB on several threads (platform/faeden; every block
// primed with the 32 KB before it, so the entry is one ordinary deflate stream, within a fraction of
// a per cent of a single thread's size), and handed to libzip already compressed. When an entry
// could not be added, when closing fails (memory running out on a packing thread too), or when the
// writer ends before it was closed, nothing is left at the path (libzip writes to a temporary file
// of its own and renames it at the close). The archive is not yet on the disk then: a caller that
// gives it its final name puts it there first (synchronUmbenennen).
//
//   Zipschreiber z(pfad);
//   if (!z.dateihinzufuegen("ebrix2.mdb", quelle) || !z.schliessen()) melde(z.fehler());
//
// Reading: opened with the consistency check; every entry can be checked (its CRC recomputed)
// or written to a file with a size limit. Names are handed over as the archive holds them:
// libzip neither normalises nor rejects dangerous names ("../x", "/x", "C:\x"); callers check.

#include <QString>
#include <QVector>
#include <memory>
#include <vector>

struct zip;
class QFile;

namespace ebrix {

// The German reason for a failure of the zip library, from its code (ZIP_ER_…) and the number that
// came with it (the system's errno, or zlib's code).
QString zipfehlergrund(int zipfehler, int systemfehler);

// CRC-32 as zip uses it, continued from start.
quint32 crc32(const char* daten, qint64 laenge, quint32 start = 0);

class Zipschreiber {
 public:
  // Creates the archive at pfad (an existing file there is replaced only at the close).
  explicit Zipschreiber(const QString& pfad);
  ~Zipschreiber();
  Zipschreiber(const Zipschreiber&) = delete;
  Zipschreiber& operator=(const Zipschreiber&) = delete;

  bool offen() const { return z_ != nullptr; }
  // Adds the file quelle under eintragsname (UTF-8), deflated at the given level. The file is read
  // at the close. False (with fehler()) when it cannot be added (no readable file); the archive
  // then cannot be closed. The messages name the file genannt ("": quelle), the file the person
  // knows when quelle is a copy made for the archive.
  bool dateihinzufuegen(const QString& eintragsname, const QString& quelle, int stufe = 6,
                        const QString& genannt = {});
  // Adds bytes made in memory under eintragsname, deflated at the close like a file.
  bool datenhinzufuegen(const QString& eintragsname, QByteArray daten, int stufe = 6);
  // Adds a raw deflate stream made by the caller (deflatestueck) of groesse bytes with that CRC-32.
  bool gepackthinzufuegen(const QString& eintragsname, QByteArray deflatestrom, qint64 groesse, quint32 crc,
                          int stufe = 6);
  // Writes the archive. False (with fehler()) when anything failed on the way; nothing is left then.
  bool schliessen();
  QString fehler() const { return fehler_; }

 private:
  struct Aufnahme {
    QString name, quelle;
    int stufe = 6;
    bool imspeicher = false;  // daten, not the file quelle
    QByteArray daten;
    bool gepackt = false;  // daten is already deflated: groesse bytes with crc
    qint64 groesse = 0;
    quint32 crc = 0;
    QString genannt;  // the file the messages name; "": quelle
  };
  struct Gepackt;
  void verwerfen();
  bool schliessenSchritte(QString* quelle);
  zip* z_ = nullptr;
  QString pfad_;
  QString fehler_;
  QVector<Aufnahme> aufnahmen_;
  std::vector<std::unique_ptr<Gepackt>> gepackt_;  // read by libzip until the close
};

// The CRC-32 of two pieces one after the other, from the CRC of each and the length of the second.
quint32 crc32verbinden(quint32 vorne, quint32 hinten, qint64 laengeHinten);

// One piece of a raw deflate stream at the given level: primed with the (up to 32 KB) last bytes of
// davor, the bytes before the piece, and ended on a byte boundary, or ending the stream when
// letztes. Pieces made so in order, on any threads, form one ordinary stream; without davor a
// piece only finds no matches before it. False only when zlib refuses (no memory).
bool deflatestueck(const char* daten, qint64 laenge, int stufe, const char* davor, qint64 davorLaenge, bool letztes,
                   QByteArray* aus);

// Raw deflate of laenge bytes at daten at the given level, as Zipschreiber writes it: in blocks
// of blockgroesse on up to threads threads (0: up to 16; never more than the machine has); *crc
// receives the CRC-32 of the data. False when zlib refuses (no memory); memory running out on a
// thread is thrown again here.
bool deflateinbloecken(const char* daten, qint64 laenge, int stufe, QByteArray* aus, quint32* crc,
                       qint64 blockgroesse = qint64(1) << 20, int threads = 0);

struct Zipeintrag {
  QString name;
  qint64 groesse = 0;      // unpacked
  qint64 gepackt = 0;
  quint32 crc = 0;
  bool verknuepfung = false;  // a symbolic link stored as such
  bool ordner = false;        // a folder entry (name ends in "/")
  bool verschluesselt = false;
};

class Ziplesen {
 public:
  explicit Ziplesen(const QString& pfad);
  ~Ziplesen();
  Ziplesen(const Ziplesen&) = delete;
  Ziplesen& operator=(const Ziplesen&) = delete;

  bool offen() const { return z_ != nullptr; }
  QString fehler() const { return fehler_; }
  // All entries in archive order; false (with fehler()) when one cannot be read.
  bool eintraege(QVector<Zipeintrag>* liste);
  // Reads entry index to its end and compares the CRC; false (with fehler()) on any difference.
  bool pruefen(int index);
  // Writes entry index to the file ziel (replaced), at most grenze bytes, checking size and CRC.
  // False (with fehler()) on any failure; ziel is then removed.
  bool auspacken(int index, const QString& ziel, qint64 grenze);

 private:
  bool lesen(int index, qint64 grenze, QFile* ziel);
  zip* z_ = nullptr;
  QString fehler_;
};

}  // namespace ebrix
