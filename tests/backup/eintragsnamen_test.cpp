// Entry names of a backup archive: a name with a control character (a line break, a tab, an
// escape, DEL) would become a file whose name the farmer cannot see or type; the restore refuses
// the whole archive for it, names it in the message and writes nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "backup/ruecksicherung.h"
#include "common/testdatenbank.h"
#include "sicherungshilfe.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

struct Namensfall {
  const char* titel;
  QByteArray name;
  bool zulaessig;
};
void PrintTo(const Namensfall& f, std::ostream* os) { *os << f.titel; }

class Eintragsnamen : public ::testing::TestWithParam<Namensfall> {};

TEST_P(Eintragsnamen, SteuerzeichenMachenDasArchivUnbrauchbar) {
  const Namensfall f = GetParam();
  const QString name = QString::fromUtf8(f.name);
  EXPECT_EQ(eintragsnamezulaessig(name), f.zulaessig);

  Testumgebung u;
  u.tier("4711");
  QTemporaryDir aussen;
  const QString archiv = aussen.filePath("ebrix20_backup_2024_06_01.zip");
  ASSERT_TRUE(rohesarchiv(archiv, {{"ebrix2.mdb", dateiinhalt(u.datei("ebrix2.mdb"))}, {f.name, "1\r\n"}}));
  QTemporaryDir arbeit(u.ordner() + "ruecksicherung-XXXXXX");
  QString fehler;
  EXPECT_EQ(archivauspacken(archiv, arbeit.path(), "ebrix2.mdb", Ruecksicherungsgrenzen{}, &fehler), f.zulaessig)
      << fehler.toStdString();
  if (f.zulaessig) {
    QStringList erwartet{"ebrix2.mdb", name};
    erwartet.sort();
    EXPECT_EQ(dateienin(arbeit.path()), erwartet);
  } else {
    EXPECT_EQ(fehler, "Die Datensicherung " + archiv + " kann nicht eingelesen werden: Der Eintrag " + name +
                          " ist kein zulässiger Dateiname einer Datensicherung.");
    EXPECT_EQ(dateienin(arbeit.path()), QStringList());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Namen, Eintragsnamen,
    ::testing::Values(Namensfall{"Zeilenumbruch", "Einstellungen\n.kx2", false},
                      Namensfall{"Wagenruecklauf", "Einstellungen.kx2\r", false},
                      Namensfall{"Tabulator", "Ein\tstellungen.kx2", false},
                      Namensfall{"Escape", "\x1b[31m.kx2", false}, Namensfall{"Eins", "a\x01.kx2", false},
                      Namensfall{"Einheitentrenner", "a\x1f.kx2", false}, Namensfall{"Loeschzeichen", "a\x7f.kx2", false},
                      // a blank or dot the program never writes at a name's end would stand on Windows for
                      // the file without it: the database itself under a second name
                      Namensfall{"LeerzeichenAmEnde", "ebrix2.mdb ", false},
                      Namensfall{"LeerzeichenVorn", " Einstellungen.kx2", false},
                      Namensfall{"PunktAmEnde", "Einstellungen.kx2.", false},
                      Namensfall{"Gewoehnlich", "Einstellungen.kx2", true},
                      Namensfall{"MitLeerzeichenUndUmlaut", "Grüne Liste.kx2", true}),
    [](const auto& info) { return std::string(info.param.titel); });

}  // namespace
