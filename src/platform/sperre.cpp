#include "platform/sperre.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <cerrno>

#include "platform/textdatei.h"

namespace ebrix {

namespace {

// Writes, syncs and removes a small file in the folder: 0 when that works, else the errno.
// (On a full disk a tiny write may pass and only the sync fail, so both are asked.)
int schreibprobe(const QString& ordner) {
  const QByteArray pfad =
      QFile::encodeName(QDir(ordner).filePath(QString("ebrix2.probe~%1").arg(qint64(::getpid()))));
  const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const QByteArray block(4096, ' ');
  int nummer = 0;
  if (::write(fd, block.constData(), size_t(block.size())) != block.size()) nummer = errno ? errno : ENOSPC;
  if (nummer == 0 && ::fsync(fd) != 0) nummer = errno;
  if (::close(fd) != 0 && nummer == 0) nummer = errno;
  ::unlink(pfad.constData());
  return nummer;
}

}  // namespace

Einzelinstanz::Einzelinstanz() = default;
Einzelinstanz::~Einzelinstanz() { freigeben(); }

Sperrergebnis Einzelinstanz::sperren(const QString& ordner, QString* fehler) {
  freigeben();
  if (fehler) fehler->clear();
  const auto nichtschreibbar = [&](int nummer) {
    if (fehler)
      *fehler = QString("In den Datenordner \"%1\" kann nicht geschrieben werden: %2 Das Programm braucht "
                        "Schreibrechte und freien Platz im Datenordner.")
                    .arg(QDir::toNativeSeparators(ordner), schreibfehlergrund(nummer));
    return Sperrergebnis::NichtSchreibbar;
  };
  // First whether the folder takes a file at all: a lock that cannot be made is no other copy.
  errno = 0;
  if (const int nummer = schreibprobe(ordner)) return nichtschreibbar(nummer);
  lock_ = std::make_unique<QLockFile>(QDir(ordner).filePath("ebrix2.lock"));
  lock_->setStaleLockTime(0);  // a lock left by a crashed copy is taken over (its process is gone)
  if (lock_->tryLock(0)) return Sperrergebnis::Gesperrt;
  const QLockFile::LockError grund = lock_->error();
  lock_.reset();
  if (grund == QLockFile::LockFailedError) return Sperrergebnis::Belegt;
  return nichtschreibbar(grund == QLockFile::PermissionError ? EACCES : ENOSPC);
}

void Einzelinstanz::freigeben() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

}  // namespace ebrix
