// A file the farmer has but the program cannot read is told as exactly that, with its reason:
// the old version's database is not called damaged or foreign, the handheld's return file not
// missing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/dateigrenze.h"
#include "common/testdatenbank.h"
#include "common/testhilfe.h"
#include "core/globals.h"
#include "exchange/altdatenbank.h"
#include "exchange/austausch.h"
#include "exchange/pocketfenster.h"
#include "exchange/pocketimport.h"
#include "exchange/uebernahme.h"
#include "platform/dialoge.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

QString nativ(const QString& p) { return QDir::toNativeSeparators(p); }
const QString gelesen = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2");

struct Altfall {
  const char* name;
  QFile::Permissions ordnerrechte, dateirechte;
  bool ohnerechte;   // opened by a user without special rights
  bool verknuepfung; // the name is a link to a file that is gone
  QString grund;     // "" for the old database opened as usual
};

TEST(Altdatenbanklesen, AFileThatCannotBeReadIsNotCalledDamaged) {
  const QString quelle = quellordner() + "/tests/exchange/altversion/altversion-typisch/" + altdatenbankname;
  const QFile::Permissions alle = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
  const QFile::Permissions nurich = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
  const QFile::Permissions lesbar = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  const Altfall faelle[] = {
      {"lesbar", alle, lesbar, true, false, ""},
      {"Datei ohne Leserecht", alle, QFile::WriteOwner, true, false, "Die Berechtigung zum Lesen der Datei fehlt."},
      {"Ordner ohne Zugang", nurich, lesbar, true, false, "Die Berechtigung zum Lesen der Datei fehlt."},
      {"Verknuepfung ins Leere", alle, lesbar, false, true, ""},
  };
  for (const Altfall& f : faelle) {
    SCOPED_TRACE(f.name);
    QTemporaryDir d;
    const QString pfad = d.filePath(altdatenbankname);
    if (f.verknuepfung) {
      ASSERT_TRUE(QFile::link(d.filePath("weg.mdb"), pfad));
    } else {
      ASSERT_TRUE(QFile::copy(quelle, pfad));
      ASSERT_TRUE(QFile::setPermissions(pfad, f.dateirechte));
    }
    ASSERT_TRUE(QFile::setPermissions(d.path(), f.ordnerrechte));
    auto oeffnen = [&](QString* text) {
      try {
        Altdatenbank a(pfad);
        *text = a.tabellen().join(',');
        return true;
      } catch (const DatenbankFehler& e) {
        *text = e.meldung;
        return false;
      }
    };
    const Kindergebnis e = f.ohnerechte ? ohneRechte(oeffnen) : mitDateigrenze(RLIM_INFINITY, oeffnen);
    QFile::setPermissions(d.path(), nurich);
    ASSERT_TRUE(e.beendet);
    if (f.verknuepfung) {
      EXPECT_EQ(e.text, gelesen.arg(nativ(pfad), "Sie ist eine Verknüpfung auf " + nativ(d.filePath("weg.mdb")) +
                                                      ", die nicht vorhanden ist."));
    } else if (f.grund.isEmpty()) {
      EXPECT_TRUE(e.ok) << e.text.toStdString();
    } else {
      EXPECT_FALSE(e.ok);
      EXPECT_EQ(e.text, gelesen.arg(nativ(pfad), f.grund));
    }
  }
}

struct Rueckdatei : Testdatenbank {};

// Only a return file that is not there at all is "no file yet".
TEST_F(Rueckdatei, ANameThatIsThereButCannotBeReadIsToldWithItsReason) {
  const QString pfad = datenordner + pocketimportdateiname;
  struct Fall {
    const char* name;
    QString ziel;  // where the link under the return file's name points
    QString meldung;
  };
  const Fall faelle[] = {
      {"Verknuepfung ins Leere", ordner() + "weg.kx2",
       gelesen.arg(nativ(pfad),
                   "Sie ist eine Verknüpfung auf " + nativ(ordner() + "weg.kx2") + ", die nicht vorhanden ist.")},
      {"Verknuepfung im Kreis", pfad,
       gelesen.arg(nativ(pfad), "Der Name führt über Verknüpfungen, die im Kreis verweisen.")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    QFile::remove(pfad);
    ASSERT_TRUE(QFile::link(f.ziel, pfad));
    EO_Pocketimport w;
    Skriptdialoge s;
    s.meldung(f.meldung);
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  QFile::remove(pfad);
  EO_Pocketimport w;
  Skriptdialoge s;
  s.meldung("~Es ist noch keine Datei zum Importieren vorhanden.");
  w.ok_Click(1);
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
