#pragma once
// Files for tests, read and written straight, and zip archives written through libzip exactly as
// given (also with names and attributes the program itself never writes).

#include <zip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>

namespace ebrix::test {

struct Roheintrag {
  QByteArray name;
  QByteArray inhalt;
  bool verknuepfung = false;
};

// Writes entries exactly as given (names unchecked) with libzip.
inline bool rohesarchiv(const QString& pfad, const QVector<Roheintrag>& eintraege) {
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(pfad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!z) return false;
  QVector<QByteArray> halten;
  for (const Roheintrag& e : eintraege) {
    halten.append(e.inhalt);
    zip_source_t* s = zip_source_buffer(z, halten.last().constData(), halten.last().size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_UTF_8);
    // a name libzip will not call UTF-8 (a control byte) goes in unmarked, as old tools wrote it
    if (i < 0) i = zip_file_add(z, e.name.constData(), s, ZIP_FL_ENC_GUESS);
    if (i < 0) {
      zip_source_free(s);
      zip_discard(z);
      return false;
    }
    if (e.verknuepfung) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
  }
  return zip_close(z) == 0;
}

inline QByteArray dateiinhalt(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool dateischreiben(const QString& pfad, const QByteArray& inhalt) {
  QFile f(pfad);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

// The files of a folder (names, sorted), without subfolders.
inline QStringList dateienin(const QString& ordner) {
  return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace ebrix::test
