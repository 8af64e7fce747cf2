#pragma once
// One running copy per data folder, guarded by a lock file in that folder.
#include <QString>
#include <memory>

class QLockFile;

namespace ebrix {

class Einzelinstanz {
 public:
  Einzelinstanz();
  ~Einzelinstanz();
  // True when this process now holds the folder; false when another running copy holds it.
  bool sperren(const QString& ordner);
  void freigeben();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace ebrix
