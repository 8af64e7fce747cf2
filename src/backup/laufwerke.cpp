/*
 * Turns the system's mounted volumes into the drive list a backup may go to, and matches volume
 * labels against the due stick. Systemlaufwerke reads each volume from QStorageInfo and the
 * kernel's device tree into a Datentraeger, then hands the lot to anbietbarelaufwerke, which drops
 * system mounts, sorts the rest into groups and may add the data folder's fixed disk.
 * laufwerksquelle returns that system source unless laufwerksquelleSetzen installed another
 * through the pointer held by gesetzt. laufwerkvon finds the drive holding a path by the longest
 * root prefix.
 */
#include "backup/laufwerke.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

#include "backup/sicherung.h"
#include "core/globals.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// The kernel's own file systems and the system's folders hold no user data.
bool istsystemeigen(const Datentraeger& d) {
  // Matched by exact file-system type; a type not listed here is judged by its mount point alone
  // below.
  static const QStringList arten = {"tmpfs",  "devtmpfs", "proc",      "sysfs",   "cgroup",     "cgroup2",
                                    "overlay", "squashfs", "autofs",    "debugfs", "tracefs",    "securityfs",
                                    "pstore", "bpf",      "configfs",  "fusectl", "mqueue",     "hugetlbfs",
                                    "devpts", "binfmt_misc", "efivarfs", "ramfs", "nsfs",       "fuse.portal",
                                    "fuse.gvfsd-fuse", "fuse.lxcfs", "fuse.snapfuse"};
  if (arten.contains(d.dateisystem)) return true;
  for (const char* p : {"/proc/", "/sys/", "/dev/", "/snap/", "/boot/"})
    if (d.wurzel.startsWith(QLatin1String(p))) return true;
  // Everything under /run is the system's except removable media below /run/media, so
  // /run/media/u/STICK/ stays while /run/user/1000/ is dropped.
  return d.wurzel.startsWith("/run/") && !d.wurzel.startsWith("/run/media/");
}

bool istnetz(const QString& dateisystem) {
  static const QStringList arten = {"nfs",          "nfs4",        "cifs",       "smb3",
                                    "smbfs",        "davfs",       "fuse.davfs2", "fuse.sshfs",
                                    "fuse.rclone",  "fuse.onedriver", "fuse.s3fs", "fuse.google-drive-ocamlfuse"};
  // Exact type match only: an unlisted network or FUSE type counts as external if mounted below
  // /media, /run/media or /mnt, and otherwise as a fixed disk.
  return arten.contains(dateisystem);
}

bool istangehaengt(const QString& wurzel) {
  for (const char* p : {"/media/", "/run/media/", "/mnt/"})
    if (wurzel.startsWith(QLatin1String(p))) return true;
  return false;
}

// A line of a file of the kernel's device tree, "" when there is none.
QString sysfswert(const QString& pfad) {
  QFile f(pfad);
  // Only the first line is read, trimmed; a missing or unreadable file gives an empty string, so a
  // comparison with "1" fails.
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readLine()).trimmed() : QString();
}

class Systemlaufwerke : public Laufwerksquelle {
 public:
  QVector<Laufwerk> laufwerke() override {
    QVector<Datentraeger> alle;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
      if (!s.isValid() || !s.isReady()) continue;
      Datentraeger d{ordnermitstrich(s.rootPath()), s.name(), QString::fromLatin1(s.fileSystemType())};
      const QString geraet = QString::fromLatin1(s.device());
      // Only real block devices get the removable and bus flags; network and virtual mounts keep
      // both false and are grouped by type or mount point.
      if (geraet.startsWith("/dev/")) {
        // A partition's flag is its disk's: /sys/class/block/sdb1/../removable.
        const QString block = "/sys/class/block/" + QFileInfo(QFileInfo(geraet).canonicalFilePath()).fileName();
        d.wechselbar = sysfswert(block + "/removable") == "1" || sysfswert(block + "/../removable") == "1";
        // The block entry resolves to the device's path in the kernel's device tree, which names
        // the USB or MMC bus a disk hangs on.
        const QString bus = QFileInfo(block).canonicalFilePath();
        d.extern_ = bus.contains("/usb") || bus.contains("/mmc");
      }
      alle.append(d);
    }
    return anbietbarelaufwerke(alle, datenordner);
  }
  QString volumename(const QString& wurzel) override {
    const QStorageInfo s(wurzel);
    return s.isValid() ? s.name() : QString();
  }
};

}  // namespace

QVector<Laufwerk> anbietbarelaufwerke(const QVector<Datentraeger>& alle, const QString& datenordner) {
  QVector<std::pair<int, Laufwerk>> gruppiert;
  QVector<Laufwerk> uebrige;
  for (Datentraeger d : alle) {
    d.wurzel = ordnermitstrich(d.wurzel);
    if (istsystemeigen(d)) continue;
    const Laufwerk l{d.wurzel, d.name};
    // The first test that holds decides. A removable stick under /mnt is group 0; an nfs4 share
    // under /mnt is group 2, not 1, because the network test comes first. -1 marks a fixed local
    // disk such as the root file system, kept aside in uebrige.
    const int gruppe = d.wechselbar                 ? 0
                       : d.extern_                   ? 1
                       : istnetz(d.dateisystem)      ? 2
                       : istangehaengt(l.wurzel)     ? 1
                                                     : -1;
    if (gruppe >= 0)
      gruppiert.append({gruppe, l});
    else
      uebrige.append(l);
  }
  std::stable_sort(gruppiert.begin(), gruppiert.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.wurzel < b.second.wurzel;
  });
  QVector<Laufwerk> r;
  for (const auto& g : gruppiert) r.append(g.second);
  // The data folder's fixed disk stays choosable (the window warns about it), never preselected.
  if (!datenordner.isEmpty() && laufwerkvon(r, datenordner).isEmpty()) {
    // Looked for only when no offered drive already holds the data folder; the longest matching
    // root wins, e.g. /home/ over / for /home/u/daten/.
    const QString eigene = laufwerkvon(uebrige, datenordner);
    for (Laufwerk l : uebrige)
      if (l.wurzel == eigene) {
        l.system = true;
        r.append(l);
      }
  }
  return r;
}

namespace {

// One pointer for the whole program; laufwerksquelleSetzen writes it through this reference.
Laufwerksquelle*& gesetzt() {
  static Laufwerksquelle* q = nullptr;
  return q;
}

}  // namespace

QString Laufwerk::eintrag() const { return name.isEmpty() ? wurzel : wurzel + " [" + name + "]"; }

Laufwerksquelle& laufwerksquelle() {
  static Systemlaufwerke system;
  // A null pointer falls back to the system source, built on first use.
  return gesetzt() ? *gesetzt() : system;
}

void laufwerksquelleSetzen(Laufwerksquelle* quelle) { gesetzt() = quelle; }

QString laufwerkvon(const QVector<Laufwerk>& laufwerke, const QString& pfad) {
  // The path is made absolute and cleaned first. Example: roots / and /media/u/STICK/ with path
  // /media/u/STICK/b: both are prefixes, the longer is returned; no match gives "".
  const QString p = ordnermitstrich(QDir::cleanPath(QDir(pfad).absolutePath()));
  QString best;
  for (const Laufwerk& l : laufwerke)
    if (p.startsWith(l.wurzel) && l.wurzel.size() > best.size()) best = l.wurzel;
  return best;
}

QString stickname(const QString& stick) {
  if (stick == stickgruen) return QStringLiteral("KALTO_GRUEN");
  if (stick == stickblau) return QStringLiteral("KALTO_BLAU");
  if (stick == stickrot) return QStringLiteral("KALTO_ROT");
  return {};
}

bool stickpasst(const QString& stick, const QString& volumename) {
  const QString soll = stickname(stick);
  // An unknown stick has no expected label and never fits, whatever the label.
  return !soll.isEmpty() && volumename.toUpper() == soll;
}

}  // namespace ebrix
