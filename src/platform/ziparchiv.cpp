/*
 * Packs files and bytes made in memory into a zip archive, and lists, checks and unpacks the
 * entries of one, with every libzip failure turned into a German sentence by zipgrund.
 * Zipschreiber only records each Aufnahme until schliessen. There, schliessenSchritte deflates
 * each one with deflateinbloecken: the blocks run on threads through jeAufgabe, each is primed
 * with the bytes before it by deflatestueck, and their CRCs are joined with crc32_combine. The
 * result is wrapped in a Gepackt that libzip reads as an already compressed source at zip_close;
 * gepackt_ keeps these objects alive until then. Ziplesen streams an entry through lesen, counting
 * its bytes and its CRC against what the archive states, for both pruefen and auspacken.
 */
#include "platform/ziparchiv.h"

#include <zip.h>
#include <zlib.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "platform/faeden.h"
#include "platform/textdatei.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>
#include <cerrno>
#include <limits>

namespace ebrix {

namespace {

// The most threads one entry is packed on (and never more than the machine has).
constexpr int kHoechstePackfaeden = 16;

// A failure of the zip library in German: a system error by its number, the library's own by what
// it says is wrong with the archive (its English text and its numbers never reach the user).
QString zipgrund(const zip_error_t* e) {
  zip_error_t kopie = *e;
  const int code = zip_error_code_zip(&kopie);
  const int system = zip_error_code_system(&kopie);
  // Codes whose meaning depends on the number that came with them are sorted out first. A read
  // failure with EIO breaks out of this switch and gets the system's reason below; with no number,
  // or EINVAL or EOVERFLOW, it is told as an archive pointing past its end.
  switch (code) {
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL:
      // a place the archive names beyond its end (beyond any file's size: EFBIG, as a zip64 offset
      // past 2^63 is told); a failing disk keeps its own reason
      if (system == 0 || system == EINVAL || system == EOVERFLOW || (code == ZIP_ER_SEEK && system == EFBIG))
        return QStringLiteral("Eine Angabe im Archiv verweist über das Ende der Datei hinaus: das Archiv ist "
                              "abgeschnitten oder beschädigt.");
      break;
    // For ZIP_ER_ZLIB the number is zlib's code, not an errno, so it must be handled before the
    // errno branch below reads it as one.
    case ZIP_ER_ZLIB:
      if (system == Z_MEM_ERROR) return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
      return QStringLiteral("Die gepackten Daten eines Eintrags sind beschädigt.");
    default: break;
  }
  // Only errors of the system type that carry a nonzero number get the errno text; all others fall
  // through to the texts by code.
  if (zip_error_system_type(&kopie) == ZIP_ET_SYS && system != 0) return schreibfehlergrund(system);
  switch (code) {
    case ZIP_ER_MULTIDISK:
      return QStringLiteral("Das Archiv gibt an, auf mehrere Datenträger verteilt zu sein: es ist beschädigt oder "
                            "nur ein Teil eines Archivs.");
    case ZIP_ER_NOZIP: return QStringLiteral("Die Datei ist kein ZIP-Archiv oder ihr Ende fehlt.");
    case ZIP_ER_INCONS:
      return QStringLiteral("Das Archiv ist beschädigt: sein Verzeichnis passt nicht zu den Einträgen.");
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("Die gepackten Daten eines Eintrags sind beschädigt.");
    case ZIP_ER_COMPNOTSUPP:
      return QStringLiteral("Ein Eintrag ist nach einem unbekannten Verfahren gepackt: das Archiv ist beschädigt "
                            "oder stammt nicht von diesem Programm.");
    case ZIP_ER_EOF: return QStringLiteral("Das Archiv endet mitten in einem Eintrag: es ist abgeschnitten.");
    case ZIP_ER_SEEK:
    case ZIP_ER_READ:
    case ZIP_ER_TELL:
    case ZIP_ER_OPEN: return QStringLiteral("Das Archiv kann nicht gelesen werden.");
    case ZIP_ER_WRITE:
    case ZIP_ER_CLOSE:
    case ZIP_ER_RENAME:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE: return QStringLiteral("Das Archiv kann nicht auf den Datenträger geschrieben werden.");
    case ZIP_ER_CRC: return QStringLiteral("Die Prüfsumme eines Eintrags stimmt nicht: das Archiv ist beschädigt.");
    case ZIP_ER_NOENT: return QStringLiteral("Die Datei oder der Eintrag ist nicht vorhanden.");
    case ZIP_ER_EXISTS: return QStringLiteral("Ein Name kommt im Archiv mehrfach vor.");
    case ZIP_ER_MEMORY: return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("Der Eintrag ist verschlüsselt.");
    case ZIP_ER_RDONLY: return QStringLiteral("Das Archiv ist schreibgeschützt.");
    // what is left (an argument, an order of calls, an internal state) is a fault of this program
    default: return QStringLiteral("Ein unerwarteter Fehler ist beim Lesen oder Schreiben des Archivs aufgetreten.");
  }
}

// Builds a full error from a bare code, such as zip_open's out-parameter, so it takes the same
// path through zipgrund; zip_error_fini releases whatever the error holds.
QString zipfehlertext(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString t = zipgrund(&e);
  zip_error_fini(&e);
  return t;
}

QString zipfehlertext(zip_t* z) { return zipgrund(zip_get_error(z)); }
QString zipfehlertext(zip_file_t* f) { return zipgrund(zip_file_get_error(f)); }

}  // namespace

// zip_error_init first gives the struct a defined state for zip_error_fini; both numbers are then
// set directly, so a caller's errno or zlib code is read as zipgrund reads the library's.
QString zipfehlergrund(int zipfehler, int systemfehler) {
  zip_error_t e;
  zip_error_init(&e);
  e.zip_err = zipfehler;
  e.sys_err = systemfehler;
  const QString t = zipgrund(&e);
  zip_error_fini(&e);
  return t;
}

// start continues an earlier CRC, so crc32(b, m, crc32(a, n)) is the CRC of a followed by b.
quint32 crc32(const char* daten, qint64 laenge, quint32 start) {
  // zlib's own, many bytes a step; in pieces, as its length is an unsigned int
  uLong c = start;
  while (laenge > 0) {
    // Steps of at most 2^30 bytes keep each length within zlib's unsigned int; 3 GB takes three
    // steps.
    const uInt n = static_cast<uInt>(std::min<qint64>(laenge, qint64(1) << 30));
    c = ::crc32(c, reinterpret_cast<const Bytef*>(daten), n);
    daten += n;
    laenge -= n;
  }
  return static_cast<quint32>(c);
}

// ------------------------------------------------------------------ writing

quint32 crc32verbinden(quint32 vorne, quint32 hinten, qint64 laengeHinten) {
  return static_cast<quint32>(crc32_combine(vorne, hinten, static_cast<z_off_t>(laengeHinten)));
}

// windowBits -15 makes a raw deflate stream with no zlib header or trailer, which is the form a
// zip entry stores.
bool deflatestueck(const char* daten, qint64 laenge, int stufe, const char* davor, qint64 davorLaenge, bool letztes,
                   QByteArray* aus) {
  z_stream s{};
  if (deflateInit2(&s, stufe, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // the 32 KB before the piece as its dictionary: matches reach back as in one stream
  if (davorLaenge > 0) {
    // Deflate's window reaches back 32768 bytes, so only that much of davor is worth setting as
    // the dictionary.
    const qint64 d = std::min<qint64>(32768, davorLaenge);
    deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(davor + davorLaenge - d), static_cast<uInt>(d));
  }
  // The output gets deflateBound plus 64 bytes, so a single deflate call can put out the whole
  // piece; the bound is reckoned for one finishing call, and the margin covers the flush.
  aus->resize(static_cast<qsizetype>(deflateBound(&s, static_cast<uLong>(laenge)) + 64));
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(daten));
  s.avail_in = static_cast<uInt>(laenge);
  s.next_out = reinterpret_cast<Bytef*>(aus->data());
  s.avail_out = static_cast<uInt>(aus->size());
  // a piece not the last ends on a byte boundary (sync flush) without ending the stream
  const int rc = deflate(&s, letztes ? Z_FINISH : Z_SYNC_FLUSH);
  // A piece that is not the last must have taken all its input and left room over; a full output
  // buffer may still hold pending bytes, so it counts as a failure.
  const bool ok = letztes ? rc == Z_STREAM_END : (rc == Z_OK && s.avail_in == 0 && s.avail_out > 0);
  aus->resize(static_cast<qsizetype>(s.total_out));
  deflateEnd(&s);
  return ok;
}

bool deflateinbloecken(const char* daten, qint64 laenge, int stufe, QByteArray* aus, quint32* crc,
                       qint64 blockgroesse, int threads) {
  // The count is rounded up and is at least 1, so empty input still gets one finishing piece. For
  // example, 2.5 MB in 1 MB blocks gives three pieces of 1, 1 and 0.5 MB.
  const qint64 bloecke = std::max<qint64>(1, (laenge + blockgroesse - 1) / blockgroesse);
  std::vector<QByteArray> teile(static_cast<size_t>(bloecke));
  std::vector<quint32> crcs(static_cast<size_t>(bloecke));
  std::atomic<bool> gut{true};
  // Each task writes only its own slot of teile and crcs, so no lock is needed; once one task has
  // failed, gut makes the tasks after it return at once.
  jeAufgabe(static_cast<int>(bloecke), threads > 0 ? threads : kHoechstePackfaeden, [&](int i) {
    if (!gut) return;
    const qint64 anfang = i * blockgroesse;
    const qint64 n = std::min(blockgroesse, laenge - anfang);
    // davor is all the data from the start up to this block, and deflatestueck takes only its last
    // 32 KB from it; only the last block ends the stream.
    if (!deflatestueck(daten + anfang, n, stufe, daten, anfang, i == bloecke - 1, &teile[static_cast<size_t>(i)])) {
      gut = false;
      return;
    }
    crcs[static_cast<size_t>(i)] = crc32(daten + anfang, n);
  });
  if (!gut) return false;
  qsizetype gesamt = 0;
  for (const QByteArray& t : teile) gesamt += t.size();
  aus->clear();
  aus->reserve(gesamt);
  uLong c = 0;
  for (qint64 i = 0; i < bloecke; ++i) {
    aus->append(teile[static_cast<size_t>(i)]);
    const qint64 n = std::min(blockgroesse, laenge - i * blockgroesse);
    // crc32_combine needs the length of the part being appended. For 2.5 MB the CRC of block 0 is
    // joined with block 1 at 1 MB, then with block 2 at 0.5 MB.
    c = i == 0 ? crcs[0] : crc32_combine(c, crcs[static_cast<size_t>(i)], static_cast<z_off_t>(n));
  }
  *crc = static_cast<quint32>(c);
  return true;
}

// An entry already deflated, read by libzip at the close as a source that says so in its stat.
struct Zipschreiber::Gepackt {
  // The deflated bytes that libzip copies into the archive.
  QByteArray daten;
  // The unpacked size, which libzip writes into the entry's headers.
  quint64 groesse = 0;
  quint32 crc = 0;
  time_t zeit = 0;
  // Read position, set back to 0 on each open so libzip may read the source more than once.
  qsizetype pos = 0;
  zip_error_t fehler{};

  // The callback libzip calls for each command on this source; ud is the Gepackt behind it.
  static zip_int64_t lesen(void* ud, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* g = static_cast<Gepackt*>(ud);
    switch (cmd) {
      case ZIP_SOURCE_OPEN: g->pos = 0; return 0;
      case ZIP_SOURCE_READ: {
        // Hands out what is left, at most len bytes; it returns 0 at the end of the data.
        const qsizetype n = static_cast<qsizetype>(std::min<zip_uint64_t>(len, zip_uint64_t(g->daten.size() - g->pos)));
        std::memcpy(data, g->daten.constData() + g->pos, static_cast<size_t>(n));
        g->pos += n;
        return n;
      }
      case ZIP_SOURCE_CLOSE: return 0;
      // With the sizes, the CRC and the deflate method all marked valid, libzip takes the bytes as
      // already deflated instead of packing them again.
      case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME |
                    ZIP_STAT_ENCRYPTION_METHOD;
        st->size = g->groesse;
        st->comp_size = static_cast<zip_uint64_t>(g->daten.size());
        st->crc = g->crc;
        st->comp_method = ZIP_CM_DEFLATE;
        st->encryption_method = ZIP_EM_NONE;
        st->mtime = g->zeit;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&g->fehler, data, len);
      // Nothing is freed here, as gepackt_ owns the object.
      case ZIP_SOURCE_FREE: return 0;  // owned by the writer
      case ZIP_SOURCE_SUPPORTS:
        // The list of supported commands is closed by -1.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default: zip_error_set(&g->fehler, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }
};

Zipschreiber::Zipschreiber(const QString& pfad) : pfad_(pfad) {
  int code = 0;
  // ZIP_TRUNCATE ignores an archive already at pfad; libzip writes nothing until the close. On
  // failure z_ stays null, so each adding call after it returns false.
  z_ = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z_) fehler_ = QString("Das Archiv %1 kann nicht angelegt werden: %2").arg(pfad, zipfehlertext(code));
}

Zipschreiber::~Zipschreiber() { verwerfen(); }

// The handle is discarded first, then the Gepackt objects its sources point at are freed.
void Zipschreiber::verwerfen() {
  if (z_) zip_discard(z_);
  z_ = nullptr;
  gepackt_.clear();
}

bool Zipschreiber::dateihinzufuegen(const QString& eintragsname, const QString& quelle, int stufe,
                                   const QString& genannt) {
  if (!z_) return false;
  const QString name = genannt.isEmpty() ? quelle : genannt;
  const QFileInfo info(quelle);
  if (!info.isFile() || !info.isReadable()) {
    // A folder is told as EISDIR, an existing file that cannot be read as EACCES, and a missing
    // file by the library's "not there" text.
    fehler_ = QString("%1 kann nicht in das Archiv aufgenommen werden: %2")
                  .arg(name, info.exists() ? schreibfehlergrund(info.isDir() ? EISDIR : EACCES)
                                           : zipfehlertext(ZIP_ER_NOENT));
    // With z_ gone and fehler_ set, schliessen returns false and keeps this message.
    verwerfen();  // a half-filled archive is never written
    return false;
  }
  // Fields in the order of Aufnahme: name, quelle, stufe, imspeicher, daten, gepackt, groesse,
  // crc, genannt.
  aufnahmen_.append({eintragsname, quelle, stufe, false, {}, false, 0, 0, name});
  return true;
}

bool Zipschreiber::datenhinzufuegen(const QString& eintragsname, QByteArray daten, int stufe) {
  if (!z_) return false;
  // The entry name stands in for quelle, so messages name the entry.
  aufnahmen_.append({eintragsname, eintragsname, stufe, true, std::move(daten), false, 0, 0, {}});
  return true;
}

bool Zipschreiber::gepackthinzufuegen(const QString& eintragsname, QByteArray deflatestrom, qint64 groesse,
                                      quint32 crc, int stufe) {
  if (!z_) return false;
  // stufe only reaches zip_set_file_compression here, as the bytes are deflated already.
  aufnahmen_.append({eintragsname, eintragsname, stufe, true, std::move(deflatestrom), true, groesse, crc, {}});
  return true;
}

bool Zipschreiber::schliessen() {
  if (!z_) {
    // A message left by an earlier failure is kept; otherwise a general one is set.
    if (fehler_.isEmpty()) fehler_ = QString("Das Archiv %1 wurde nicht geschrieben.").arg(pfad_);
    return false;
  }
  // A failure thrown on the way (no memory, here or on a packing thread) ends the archive as any
  // other: it is told, and nothing is left at the path.
  QString quelle;
  QString grund;
  try {
    // schliessenSchritte fills quelle with the entry being handled, so a throw names it; it clears
    // quelle before zip_close, so a throw after that names the archive.
    return schliessenSchritte(&quelle);
  } catch (const std::bad_alloc&) {
    grund = zipfehlertext(ZIP_ER_MEMORY);
  } catch (const std::exception&) {
    grund = zipfehlertext(ZIP_ER_INTERNAL);
  }
  verwerfen();
  fehler_ = quelle.isEmpty() ? QString("Das Archiv %1 kann nicht geschrieben werden: %2").arg(pfad_, grund)
                             : QString("%1 kann nicht in das Archiv aufgenommen werden: %2").arg(quelle, grund);
  return false;
}

bool Zipschreiber::schliessenSchritte(QString* quelle) {
  for (Aufnahme& a : aufnahmen_) {
    *quelle = a.genannt.isEmpty() ? a.quelle : a.genannt;
    auto scheitern = [&](const QString& was) {
      fehler_ = QString("%1 kann nicht in das Archiv aufgenommen werden: %2").arg(*quelle, was);
      verwerfen();
      return false;
    };
    QFile datei(a.quelle);
    // Entries in memory never open their QFile.
    if (!a.imspeicher && !datei.open(QIODevice::ReadOnly)) return scheitern(schreibfehlergrund(errno));
    auto g = std::make_unique<Gepackt>();
    zip_error_init(&g->fehler);
    g->groesse = static_cast<quint64>(a.imspeicher ? a.daten.size() : datei.size());
    g->zeit = static_cast<time_t>(a.imspeicher ? QDateTime::currentSecsSinceEpoch()
                                               : QFileInfo(datei).lastModified().toSecsSinceEpoch());
    // mapped, not copied; a file that cannot be mapped (empty, special) is read
    const char* daten = a.imspeicher ? a.daten.constData() : nullptr;
    QByteArray gelesen;
    // The whole file is mapped, and the mapping stays valid until datei.close below, after
    // deflating. An empty file is not mapped; readAll gives no bytes, and one empty deflate stream
    // is made.
    if (!daten && datei.size() > 0) daten = reinterpret_cast<const char*>(datei.map(0, datei.size()));
    if (!daten) {
      gelesen = datei.readAll();
      if (datei.error() != QFileDevice::NoError) return scheitern(schreibfehlergrund(errno));
      g->groesse = static_cast<quint64>(gelesen.size());
      daten = gelesen.constData();
    }
    if (a.gepackt) {
      g->daten = std::move(a.daten);
      g->groesse = static_cast<quint64>(a.groesse);
      g->crc = a.crc;
    } else if (!deflateinbloecken(daten, static_cast<qint64>(g->groesse), a.stufe, &g->daten, &g->crc)) {
      return scheitern(zipfehlertext(ZIP_ER_MEMORY));
    }
    // Clearing the in-memory bytes keeps only the deflated copy of each entry alive until the
    // close.
    if (a.imspeicher) a.daten = QByteArray();  // deflated: the plain bytes are no longer needed
    datei.close();
    // libzip keeps the raw pointer. The unique_ptr moved into gepackt_ below keeps the object at
    // the same address until zip_close.
    zip_source_t* s = zip_source_function(z_, &Gepackt::lesen, g.get());
    if (!s) return scheitern(zipfehlertext(z_));
    // ZIP_FL_OVERWRITE lets a repeated entry name replace the earlier entry.
    const zip_int64_t index = zip_file_add(z_, a.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
      // libzip does not take over a source whose adding failed, so it is freed here.
      zip_source_free(s);
      return scheitern(zipfehlertext(z_));
    }
    gepackt_.push_back(std::move(g));
    if (zip_set_file_compression(z_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(a.stufe)) != 0)
      return scheitern(zipfehlertext(z_));
  }
  quelle->clear();
  // zip_close reads every source now and writes the archive; on failure the handle is discarded,
  // so nothing is left at the path.
  if (zip_close(z_) != 0) {
    fehler_ = QString("Das Archiv %1 kann nicht geschrieben werden: %2")
                  .arg(pfad_, zipfehlertext(z_));
    verwerfen();
    return false;
  }
  // A successful zip_close has freed the handle, so it is set to null and never discarded again.
  z_ = nullptr;
  gepackt_.clear();
  return true;
}

// ------------------------------------------------------------------ reading

Ziplesen::Ziplesen(const QString& pfad) {
  int code = 0;
  // ZIP_CHECKCONS checks the directory against the entries at the open, so an inconsistent archive
  // fails here.
  z_ = zip_open(QFile::encodeName(pfad).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z_) fehler_ = QString("Das Archiv %1 kann nicht gelesen werden: %2").arg(pfad, zipfehlertext(code));
}

Ziplesen::~Ziplesen() {
  if (z_) zip_discard(z_);
}

bool Ziplesen::eintraege(QVector<Zipeintrag>* liste) {
  liste->clear();
  if (!z_) return false;
  const zip_int64_t n = zip_get_num_entries(z_, 0);
  if (n < 0) {
    fehler_ = zipfehlertext(z_);
    return false;
  }
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z_, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      fehler_ = zipfehlertext(z_);
      return false;
    }
    Zipeintrag e;
    e.name = (st.valid & ZIP_STAT_NAME) ? QString::fromUtf8(st.name) : QString();
    // libzip shows a control byte of a name not marked UTF-8 as a CP437 picture (0x01 as a
    // smiley); callers must see the control character itself to refuse the name.
    if (const char* roh = zip_get_name(z_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
      for (const char* c = roh; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F) {
          e.name = QString::fromLatin1(roh);
          break;
        }
    // -1 where libzip does not know the size.
    e.groesse = (st.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(st.size) : -1;
    e.gepackt = (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(st.comp_size) : -1;
    e.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
    e.verschluesselt = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    e.ordner = e.name.endsWith('/');
    zip_uint8_t system = 0;
    zip_uint32_t attribute = 0;
    if (zip_file_get_external_attributes(z_, static_cast<zip_uint64_t>(i), 0, &system, &attribute) != 0) {
      fehler_ = zipfehlertext(z_);
      return false;
    }
    // Unix archives keep the file mode in the upper 16 bits: 0170000 masks the type, 0120000 is a
    // symbolic link and 0040000 a folder.
    if (system == ZIP_OPSYS_UNIX) {
      const quint32 art = (attribute >> 16) & 0170000;
      e.verknuepfung = art == 0120000;
      e.ordner = e.ordner || art == 0040000;
    }
    liste->append(e);
  }
  return true;
}

// Used by pruefen with no target and by auspacken with a file; it needs the stated size and CRC.
bool Ziplesen::lesen(int index, qint64 grenze, QFile* ziel) {
  if (!z_) return false;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(z_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
      !(st.valid & ZIP_STAT_CRC)) {
    fehler_ = QString("Ein Eintrag des Archivs ist nicht lesbar: %1").arg(zipfehlertext(z_));
    return false;
  }
  const QString name = QString::fromUtf8(st.name);
  // The stated size is refused first; the loop below counts the bytes really read as well, as the
  // stated size may be wrong.
  if (static_cast<qint64>(st.size) > grenze) {
    fehler_ = QString("Der Eintrag %1 des Archivs ist zu groß.").arg(name);
    return false;
  }
  zip_file_t* f = zip_fopen_index(z_, static_cast<zip_uint64_t>(index), 0);
  if (!f) {
    fehler_ = QString("Der Eintrag %1 des Archivs ist nicht lesbar: %2").arg(name, zipfehlertext(z_));
    return false;
  }
  QByteArray puffer(1 << 16, Qt::Uninitialized);
  qint64 gelesen = 0;
  quint32 crc = 0;
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_fread(f, puffer.data(), static_cast<zip_uint64_t>(puffer.size()));
    if (n < 0) {
      fehler_ = QString("Der Eintrag %1 des Archivs ist beschädigt: %2")
                    .arg(name, zipfehlertext(f));
      ok = false;
      break;
    }
    if (n == 0) break;
    gelesen += n;
    // Reading stops as soon as the count passes the stated size or the limit, so no more is
    // written than either allows.
    if (gelesen > static_cast<qint64>(st.size) || gelesen > grenze) {
      fehler_ = QString("Der Eintrag %1 des Archivs ist größer als angegeben.").arg(name);
      ok = false;
      break;
    }
    // The CRC is carried on from piece to piece.
    crc = crc32(puffer.constData(), n, crc);
    if (ziel && ziel->write(puffer.constData(), n) != n) {
      fehler_ = QString("%1 kann nicht geschrieben werden: %2").arg(ziel->fileName(), schreibfehlergrund(errno));
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  // Checked only after the end: an entry shorter than stated, or one with a wrong CRC, fails here.
  if (ok && (gelesen != static_cast<qint64>(st.size) || crc != st.crc)) {
    fehler_ = QString("Der Eintrag %1 des Archivs ist beschädigt (Prüfsumme falsch).").arg(name);
    ok = false;
  }
  return ok;
}

// Reads with no limit and no target, only to check the entry.
bool Ziplesen::pruefen(int index) { return lesen(index, std::numeric_limits<qint64>::max(), nullptr); }

bool Ziplesen::auspacken(int index, const QString& ziel, qint64 grenze) {
  QFile datei(ziel);
  if (!datei.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    fehler_ = QString("%1 kann nicht angelegt werden: %2").arg(ziel, schreibfehlergrund(errno));
    return false;
  }
  bool ok = lesen(index, grenze, &datei);
  if (ok && !datei.flush()) {
    fehler_ = QString("%1 kann nicht geschrieben werden: %2").arg(ziel, schreibfehlergrund(errno));
    ok = false;
  }
  datei.close();
  // A failed entry leaves no part of a file at ziel.
  if (!ok) datei.remove();
  return ok;
}

}  // namespace ebrix
