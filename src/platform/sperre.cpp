#include "platform/sperre.h"

#include <QDir>
#include <QLockFile>

namespace ebrix {

Einzelinstanz::Einzelinstanz() = default;
Einzelinstanz::~Einzelinstanz() { freigeben(); }

bool Einzelinstanz::sperren(const QString& ordner) {
  freigeben();
  lock_ = std::make_unique<QLockFile>(QDir(ordner).filePath("ebrix2.lock"));
  lock_->setStaleLockTime(0);  // a lock left by a crashed copy is taken over (its process is gone)
  if (lock_->tryLock(0)) return true;
  lock_.reset();
  return false;
}

void Einzelinstanz::freigeben() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

}  // namespace ebrix
