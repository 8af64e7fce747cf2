#pragma once
// The drives the backup window offers: the mounted volumes of this system, each known by its
// root folder and its volume label. Tests install a source of their own (temporary folders as
// sticks, with the labels they choose), so nothing depends on the machine's mounts.

#include <QString>
#include <QVector>

namespace ebrix {

struct Laufwerk {
  QString wurzel;  // root folder, ending in "/"
  QString name;    // volume label, "" when it has none
  bool system = false;  // the fixed disk that holds the data folder: offered last, never preselected
  // The text of the drive list's entry: root folder, then the label in brackets.
  QString eintrag() const;
};

// One mounted volume as the system reports it.
struct Datentraeger {
  QString wurzel;       // mount point
  QString name;         // volume label
  QString dateisystem;  // as "vfat", "ext4", "nfs4", "fuse.rclone"
  bool wechselbar = false;  // the kernel calls its disk removable
  bool extern_ = false;     // its disk hangs on a USB or card-reader bus
};

// The drives a backup can go to: removable volumes first, then external disks (also any volume
// mounted under /media, /run/media or /mnt), then network and cloud mounts, each group by root
// folder; last, as the system entry, the fixed disk that holds datenordner. Every other mount of
// the system (the system disk, the kernel's own file systems) is left out.
QVector<Laufwerk> anbietbarelaufwerke(const QVector<Datentraeger>& alle, const QString& datenordner);

class Laufwerksquelle {
 public:
  virtual ~Laufwerksquelle() = default;
  virtual QVector<Laufwerk> laufwerke() = 0;
  // The volume label of the drive whose root folder is wurzel; "" when it cannot be read.
  virtual QString volumename(const QString& wurzel) = 0;
};

// The source in force: the system's mounted volumes unless a test installed another.
Laufwerksquelle& laufwerksquelle();
void laufwerksquelleSetzen(Laufwerksquelle* quelle);  // nullptr restores the system's

// The root folder of the listed drive that holds pfad (the longest matching root), "" for none.
QString laufwerkvon(const QVector<Laufwerk>& laufwerke, const QString& pfad);

// The due stick's expected label: "KALTO_GRUEN", "KALTO_BLAU", "KALTO_ROT".
QString stickname(const QString& stick);
// Whether a label fits the due stick ("grün", "blau", "rot"), compared after upper-casing.
bool stickpasst(const QString& stick, const QString& volumename);

}  // namespace ebrix
