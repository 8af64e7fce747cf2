#include "platform/textdatei.h"

#include <QFile>
#include <QSaveFile>

namespace ebrix {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 where Windows-1252 has no character.
constexpr char16_t kHoch[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

QByteArray cp1252kodieren(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(char(u));
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i)
      if (kHoch[i] != 0 && kHoch[i] == u) b = char(0x80 + i);
    out.append(b);
  }
  return out;
}

QString cp1252dekodieren(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0)
      out.append(kHoch[b - 0x80] ? QChar(kHoch[b - 0x80]) : QChar(b));
    else
      out.append(QChar(b));
  }
  return out;
}

bool textdateiLesen(const QString& pfad, QString* inhalt) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return false;
  *inhalt = cp1252dekodieren(f.readAll());
  return true;
}

bool textdateiLesen(const QString& pfad, QStringList* zeilen) {
  QString t;
  if (!textdateiLesen(pfad, &t)) return false;
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  QStringList z = t.split('\n');
  if (!z.isEmpty() && z.last().isEmpty()) z.removeLast();  // the file ends with a line break
  *zeilen = z;
  return true;
}

bool dateiSchreibenAtomar(const QString& pfad, const QByteArray& daten, QString* fehler) {
  QSaveFile f(pfad);
  if (!f.open(QIODevice::WriteOnly)) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(pfad, f.errorString());
    return false;
  }
  if (f.write(daten) != daten.size() || !f.commit()) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(pfad, f.errorString());
    return false;
  }
  return true;
}

bool textdateiSchreiben(const QString& pfad, const QStringList& zeilen, QString* fehler) {
  QByteArray daten;
  for (const QString& z : zeilen) {
    daten += cp1252kodieren(z);
    daten += "\r\n";
  }
  return dateiSchreibenAtomar(pfad, daten, fehler);
}

bool textdateiSchreibenText(const QString& pfad, const QString& text, QString* fehler) {
  QString t = text;
  t.replace("\r\n", "\n");
  t.replace('\r', '\n');
  t.replace('\n', "\r\n");
  return dateiSchreibenAtomar(pfad, cp1252kodieren(t), fehler);
}

}  // namespace ebrix
