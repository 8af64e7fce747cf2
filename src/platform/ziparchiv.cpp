#include "platform/ziparchiv.h"

#include <zip.h>
#include <zlib.h>

#include <QFile>

#include "platform/textdatei.h"
#include <algorithm>
#include <cerrno>
#include <limits>

namespace ebrix {

namespace {

// A failure of the zip library in German: a system error by its number, the library's own by
// its kind (its English text never reaches the user).
QString zipgrund(const zip_error_t* e) {
  zip_error_t kopie = *e;
  if (zip_error_system_type(&kopie) == ZIP_ET_SYS && zip_error_code_system(&kopie) != 0)
    return schreibfehlergrund(zip_error_code_system(&kopie));
  switch (zip_error_code_zip(&kopie)) {
    case ZIP_ER_NOZIP: return QStringLiteral("Die Datei ist kein ZIP-Archiv.");
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_EOF: return QStringLiteral("Das Archiv ist beschädigt oder unvollständig.");
    case ZIP_ER_CRC: return QStringLiteral("Die Prüfsumme eines Eintrags stimmt nicht: das Archiv ist beschädigt.");
    case ZIP_ER_NOENT: return QStringLiteral("Die Datei oder der Eintrag ist nicht vorhanden.");
    case ZIP_ER_EXISTS: return QStringLiteral("Die Datei ist schon vorhanden.");
    case ZIP_ER_MEMORY: return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("Der Eintrag ist verschlüsselt.");
    case ZIP_ER_RDONLY: return QStringLiteral("Das Archiv ist schreibgeschützt.");
    default: return QStringLiteral("Fehler %1 der ZIP-Bibliothek.").arg(zip_error_code_zip(&kopie));
  }
}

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

quint32 crc32(const char* daten, qint64 laenge, quint32 start) {
  // zlib's own, many bytes a step; in pieces, as its length is an unsigned int
  uLong c = start;
  while (laenge > 0) {
    const uInt n = static_cast<uInt>(std::min<qint64>(laenge, qint64(1) << 30));
    c = ::crc32(c, reinterpret_cast<const Bytef*>(daten), n);
    daten += n;
    laenge -= n;
  }
  return static_cast<quint32>(c);
}

// ------------------------------------------------------------------ writing

Zipschreiber::Zipschreiber(const QString& pfad) : pfad_(pfad) {
  int code = 0;
  z_ = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z_) fehler_ = QString("Das Archiv %1 kann nicht angelegt werden: %2").arg(pfad, zipfehlertext(code));
}

Zipschreiber::~Zipschreiber() { verwerfen(); }

void Zipschreiber::verwerfen() {
  if (z_) zip_discard(z_);
  z_ = nullptr;
}

bool Zipschreiber::dateihinzufuegen(const QString& eintragsname, const QString& quelle, int stufe) {
  if (!z_) return false;
  auto scheitern = [&](const QString& was) {
    fehler_ = QString("%1 kann nicht in das Archiv aufgenommen werden: %2").arg(quelle, was);
    verwerfen();  // a half-filled archive is never written
    return false;
  };
  zip_source_t* s = zip_source_file(z_, QFile::encodeName(quelle).constData(), 0, -1);
  if (!s) return scheitern(zipfehlertext(z_));
  const zip_int64_t index = zip_file_add(z_, eintragsname.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    zip_source_free(s);
    return scheitern(zipfehlertext(z_));
  }
  if (zip_set_file_compression(z_, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(stufe)) != 0)
    return scheitern(zipfehlertext(z_));
  return true;
}

bool Zipschreiber::schliessen() {
  if (!z_) {
    if (fehler_.isEmpty()) fehler_ = QString("Das Archiv %1 wurde nicht geschrieben.").arg(pfad_);
    return false;
  }
  if (zip_close(z_) != 0) {
    fehler_ = QString("Das Archiv %1 kann nicht geschrieben werden: %2")
                  .arg(pfad_, zipfehlertext(z_));
    verwerfen();
    return false;
  }
  z_ = nullptr;
  return true;
}

// ------------------------------------------------------------------ reading

Ziplesen::Ziplesen(const QString& pfad) {
  int code = 0;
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
    if (system == ZIP_OPSYS_UNIX) {
      const quint32 art = (attribute >> 16) & 0170000;
      e.verknuepfung = art == 0120000;
      e.ordner = e.ordner || art == 0040000;
    }
    liste->append(e);
  }
  return true;
}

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
    if (gelesen > static_cast<qint64>(st.size) || gelesen > grenze) {
      fehler_ = QString("Der Eintrag %1 des Archivs ist größer als angegeben.").arg(name);
      ok = false;
      break;
    }
    crc = crc32(puffer.constData(), n, crc);
    if (ziel && ziel->write(puffer.constData(), n) != n) {
      fehler_ = QString("%1 kann nicht geschrieben werden: %2").arg(ziel->fileName(), schreibfehlergrund(errno));
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  if (ok && (gelesen != static_cast<qint64>(st.size) || crc != st.crc)) {
    fehler_ = QString("Der Eintrag %1 des Archivs ist beschädigt (Prüfsumme falsch).").arg(name);
    ok = false;
  }
  return ok;
}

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
  if (!ok) datei.remove();
  return ok;
}

}  // namespace ebrix
