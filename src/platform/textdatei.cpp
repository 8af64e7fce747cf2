#include "platform/textdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <grp.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace ebrix {

QString ohnetrenner(QString text) {
  for (QChar& c : text)
    if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
  return text;
}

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
    // The five bytes without a character stand for themselves, so a read file is written back as it was.
    const bool offen = u >= 0x80 && u < 0xA0 && kHoch[u - 0x80] == 0;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || offen) {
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

bool cp1252darstellbar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return true;
  if (u < 0xA0) return kHoch[u - 0x80] == 0;  // the five open bytes stand for themselves
  for (char16_t h : kHoch)
    if (h != 0 && h == u) return true;
  return false;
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

namespace {

// Whether the file's permission bits let this user write it. The system lets root write any
// file; here the bits count for root as for anyone, so a file marked read-only or kept by another
// user is never replaced through the temporary file and the rename.
bool schreibrechte(const struct stat& s, const QByteArray& pfad) {
  const uid_t ich = ::geteuid();
  mode_t bit = S_IWOTH;
  if (s.st_uid == ich) {
    bit = S_IWUSR;
  } else {
    bool gruppe = s.st_gid == ::getegid();
    gid_t gruppen[256];
    const int n = ::getgroups(256, gruppen);
    for (int i = 0; !gruppe && i < n; ++i) gruppe = gruppen[i] == s.st_gid;
    if (gruppe) bit = S_IWGRP;
  }
  if ((s.st_mode & bit) == 0) return false;
  // Access lists and the like, for users the system checks at all.
  return ich == 0 || ::faccessat(AT_FDCWD, pfad.constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool fehlersetzen(QString* fehler, const QString& text) {
  if (fehler) *fehler = text;
  return false;
}

QString ordnermitstrich(const QString& ordner) {
  if (ordner.isEmpty() || ordner.endsWith(u'/') || ordner.endsWith(u'\\')) return ordner;
  return ordner + u'/';
}

QString schreibfehlergrund(int fehlernummer) {
  switch (fehlernummer) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Die Datei ist zu groß für den Datenträger oder der Datenträger ist voll.";
    case EACCES:
    case EPERM: return "Der Ordner oder die Datei ist schreibgeschützt oder die Berechtigung fehlt.";
    case EROFS: return "Der Datenträger ist schreibgeschützt.";
    case ENOENT:
    case ENOTDIR: return "Der Ordner ist nicht vorhanden.";
    case EISDIR: return "Unter diesem Namen besteht ein Ordner.";
    case EIO: return "Der Datenträger hat einen Fehler gemeldet.";
    case ENAMETOOLONG: return "Der Name der Datei ist zu lang.";
    case ELOOP: return "Der Name führt über Verknüpfungen, die im Kreis verweisen.";
    default: return QString("Fehlernummer %1 des Systems.").arg(fehlernummer);
  }
}

QString lesefehlergrund(int fehlernummer) {
  switch (fehlernummer) {
    case ENOENT: return "Die Datei ist nicht vorhanden.";
    case EACCES:
    case EPERM: return "Die Berechtigung zum Lesen der Datei fehlt.";
    default: return schreibfehlergrund(fehlernummer);
  }
}

QString dateilesefehler(const QString& pfad, int fehlernummer) {
  // Qt refuses a folder after opening it, without an error number of the system.
  if (QFileInfo(pfad).isDir()) fehlernummer = EISDIR;
  // a link whose target is gone: the name is there, the file it names is not
  if (fehlernummer == ENOENT && QFileInfo(pfad).isSymLink())
    return QString("Die Datei \"%1\" kann nicht gelesen werden: Sie ist eine Verknüpfung auf %2, die nicht "
                   "vorhanden ist.")
        .arg(QDir::toNativeSeparators(pfad), QDir::toNativeSeparators(QFileInfo(pfad).symLinkTarget()));
  return QString("Die Datei \"%1\" kann nicht gelesen werden: %2")
      .arg(QDir::toNativeSeparators(pfad), lesefehlergrund(fehlernummer));
}

namespace {
std::function<void(const QString&)>& syncbeobachter() {
  static std::function<void(const QString&)> b;
  return b;
}
}  // namespace

void synchronisierbeobachterSetzen(std::function<void(const QString& pfad)> beobachter) {
  syncbeobachter() = std::move(beobachter);
}

bool synchronisieren(const QString& pfad, bool ordner) {
  if (syncbeobachter()) syncbeobachter()(pfad);
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | (ordner ? O_DIRECTORY : 0));
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  const int nummer = errno;
  ::close(fd);
  errno = nummer;
  return ok;
}

int synchronUmbenennen(const QString& von, const QString& nach) {
  if (!synchronisieren(von)) return errno;
  if (::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) != 0) return errno;
  // the new name made lasting; without it a power cut leaves the old state, which is whole too
  synchronisieren(QFileInfo(nach).absolutePath(), true);
  return 0;
}

bool dateiErsetzbar(const QString& pfad, QString* fehler) {
  const QByteArray ziel = QFile::encodeName(pfad);
  struct stat alt {};
  if (::stat(ziel.constData(), &alt) != 0 || S_ISDIR(alt.st_mode) || schreibrechte(alt, ziel)) return true;
  return fehlersetzen(fehler, QString("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                                  .arg(QDir::toNativeSeparators(pfad), schreibfehlergrund(EACCES)));
}

bool dateiSchreibenAtomar(const QString& pfad, const QByteArray& daten, QString* fehler) {
  return dateiSchreibenAtomarStueckweise(
      pfad, [&](const std::function<bool(QByteArrayView)>& schreiben) { schreiben(daten); }, fehler);
}

// Every step is checked: each write, the sync to disk, the close and the rename. The old file
// is replaced only by a complete new one; on any failure the temporary file is removed.
bool dateiSchreibenAtomarStueckweise(const QString& pfad,
                                     const std::function<void(const std::function<bool(QByteArrayView)>&)>& erzeugen,
                                     QString* fehler) {
  const auto melden = [&](int nummer) {
    if (fehler)
      *fehler = QString("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                    .arg(QDir::toNativeSeparators(pfad), schreibfehlergrund(nummer));
    return false;
  };
  const QByteArray ziel = QFile::encodeName(pfad);
  struct stat alt {};
  const bool vorhanden = ::stat(ziel.constData(), &alt) == 0;
  if (vorhanden && S_ISDIR(alt.st_mode)) return melden(EISDIR);
  if (vorhanden && !schreibrechte(alt, ziel)) return melden(EACCES);
  QByteArray temp;
  int fd = -1;
  for (int versuch = 0; fd < 0 && versuch < 100; ++versuch) {
    temp = ziel + ".~" + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(versuch);
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return melden(errno);
  }
  if (fd < 0) return melden(EEXIST);
  const auto abbrechen = [&](int nummer) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.constData());
    return melden(nummer);
  };
  // A settings file keeps its permissions when it is replaced.
  if (vorhanden && ::fchmod(fd, alt.st_mode & 07777) != 0 && errno != EPERM) return abbrechen(errno);
  int schreibfehler = 0;
  erzeugen([&](QByteArrayView stueck) {
    qsizetype geschrieben = 0;
    while (schreibfehler == 0 && geschrieben < stueck.size()) {
      const ssize_t n = ::write(fd, stueck.data() + geschrieben, size_t(stueck.size() - geschrieben));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) schreibfehler = n < 0 ? errno : ENOSPC;
      else geschrieben += n;
    }
    return schreibfehler == 0;
  });
  if (schreibfehler != 0) return abbrechen(schreibfehler);
  if (syncbeobachter()) syncbeobachter()(QFile::decodeName(temp));
  if (::fsync(fd) != 0) return abbrechen(errno);
  const int zu = ::close(fd);
  fd = -1;
  if (zu != 0) return abbrechen(errno);
  if (::rename(temp.constData(), ziel.constData()) != 0) return abbrechen(errno);
  synchronisieren(QFileInfo(pfad).absolutePath(), true);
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
