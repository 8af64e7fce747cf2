// The drives the backup offers, from the volumes the system reports: what a user can plug in or
// has mounted from the network or a cloud, removable ones first, the data folder's fixed disk
// last and marked, everything else of the system left out.
#include <gtest/gtest.h>

#include <QStringList>

#include "backup/laufwerke.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ebrix {
namespace {

Datentraeger fest(const char* wurzel, const char* art = "ext4") { return {wurzel, {}, art}; }
Datentraeger stick(const char* wurzel, const char* name) { return {wurzel, name, "vfat", true, true}; }
Datentraeger platte(const char* wurzel, const char* name) { return {wurzel, name, "ext4", false, true}; }

struct Laufwerksfall {
  const char* name;
  QVector<Datentraeger> volumes;
  QString datenordner;
  QStringList erwartet;  // entries, the system one with " (System)"
};

const Laufwerksfall kFaelle[] = {
    {"TypicalDesktop",
     {fest("/"), fest("/boot"), fest("/boot/efi", "vfat"), fest("/home"), fest("/proc", "proc"), fest("/run/user/1000", "tmpfs"),
      fest("/snap/core/17", "squashfs"), platte("/run/media/max/Sicherung", "Sicherung"),
      fest("/mnt/nas", "nfs4"), fest("/home/max/OneDrive", "fuse.rclone"), stick("/media/max/KALTO_ROT", "KALTO_ROT")},
     "/home/max/Daten/",
     {"/media/max/KALTO_ROT/ [KALTO_ROT]", "/run/media/max/Sicherung/ [Sicherung]", "/home/max/OneDrive/",
      "/mnt/nas/", "/home/ (System)"}},
    {"RemovableBeforeExternalWhateverThePath",
     {platte("/a/platte", "PLATTE"), stick("/z/stick", "STICK"), fest("/")},
     "/home/max/Daten/",
     {"/z/stick/ [STICK]", "/a/platte/ [PLATTE]", "/ (System)"}},
    {"AVolumeMountedByHandUnderMediaOrMnt",
     {fest("/"), fest("/mnt/alt"), fest("/media/karte", "exfat")},
     "/home/max/Daten/",
     {"/media/karte/", "/mnt/alt/", "/ (System)"}},
    {"NothingPluggedInOnlyTheDataFoldersDisk",
     {fest("/"), fest("/home"), fest("/var"), fest("/boot")},
     "/home/max/Daten/",
     {"/home/ (System)"}},
    {"DataFolderOnTheStickNoSystemEntry",
     {fest("/"), stick("/media/max/DATEN", "DATEN")},
     "/media/max/DATEN/Tesselhof/",
     {"/media/max/DATEN/ [DATEN]"}},
};

class Laufwerksauswahl : public ::testing::TestWithParam<Laufwerksfall> {};

TEST_P(Laufwerksauswahl, OffersWhatAUserCanPlugInRemovableFirstAndTheDataDiskLast) {
  QStringList ist;
  for (const Laufwerk& l : anbietbarelaufwerke(GetParam().volumes, GetParam().datenordner))
    ist << l.eintrag() + (l.system ? " (System)" : "");
  EXPECT_EQ(ist, GetParam().erwartet);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Laufwerksauswahl, ::testing::ValuesIn(kFaelle),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ebrix
