#pragma once
// One running copy per data folder, guarded by a lock file in that folder.
#include <QString>
#include <memory>

class QLockFile;

namespace ebrix {

enum class Sperrergebnis {
  Gesperrt,         // this process now holds the folder
  Belegt,           // another running copy holds it
  NichtSchreibbar,  // the folder cannot be written (no rights, read-only, disk full)
};

class Einzelinstanz {
 public:
  Einzelinstanz();
  ~Einzelinstanz();
  // Takes the folder; for NichtSchreibbar *fehler holds a German sentence naming folder and reason.
  Sperrergebnis sperren(const QString& ordner, QString* fehler = nullptr);
  void freigeben();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace ebrix
