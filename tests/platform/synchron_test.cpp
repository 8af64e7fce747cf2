// A power cut must never leave a final name over a file only partly on the disk: every file the
// program writes through a temporary name (text files, the spreadsheet, the HTML pages) is put on
// the disk under that name, before the rename, and its folder's names after it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <mutex>

#include "platform/liste.h"
#include "platform/tabellenschreiber.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {

struct Schreibfall {
  const char* titel;
  const char* datei;  // the final name the check looks at
  std::function<bool(const QString& ordner)> schreiben;
  // each sync, in name order (pages go to the disk side by side): the name (a pattern), and whether
  // the final name was there at that moment
  QStringList folge;
};
void PrintTo(const Schreibfall& f, std::ostream* os) { *os << f.titel; }

class Synchron : public ::testing::TestWithParam<Schreibfall> {
 protected:
  void TearDown() override { synchronisierbeobachterSetzen({}); }
};

Liste seitenliste(int zeilen) {
  Liste l;
  l.spaltehinzufuegen("Nr", "Nr");
  for (int i = 1; i <= zeilen; ++i) l.zeilehinzufuegen({QString::number(i)});
  return l;
}

TEST_P(Synchron, JedeDateiVorIhremNamenUndDerOrdnerDanach) {
  const Schreibfall& f = GetParam();
  QTemporaryDir dir;
  const QString ziel = dir.filePath(f.datei);
  QStringList folge;
  std::mutex m;
  synchronisierbeobachterSetzen([&](const QString& pfad) {
    const QString eintrag = QDir(dir.path()).relativeFilePath(pfad) + (QFileInfo::exists(ziel) ? " nach" : " vor");
    std::lock_guard<std::mutex> l(m);
    folge << eintrag;
  });
  ASSERT_TRUE(f.schreiben(dir.path()));
  synchronisierbeobachterSetzen({});
  folge.sort();
  ASSERT_EQ(folge.size(), f.folge.size()) << folge.join(", ").toStdString();
  for (int i = 0; i < folge.size(); ++i)
    EXPECT_TRUE(QRegularExpression("^" + f.folge[i] + "$").match(folge[i]).hasMatch())
        << i << ": " << folge[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Schreiber, Synchron,
    ::testing::Values(
        Schreibfall{"Textdatei", "LISTE.TXT",
                    [](const QString& o) { return textdateiSchreiben(o + "/LISTE.TXT", {"Sau 4711"}); },
                    {"\\. nach", "LISTE\\.TXT\\.~\\d+-0 vor"}},
        Schreibfall{"Tabelle", "Liste.xlsx",
                    [](const QString& o) { return tabelleSchreiben(seitenliste(3), {}, o + "/Liste.xlsx"); },
                    {"\\. nach", "Liste\\.xlsx\\.tmp vor"}},
        // three pages: each on the disk before any takes its name, the folder once after
        Schreibfall{"HtmlSeiten", "report.htm",
                    [](const QString& o) {
                      Htmlvorgaben v;
                      v.zeilenjeseite = 2;
                      return htmlSchreiben(seitenliste(5), v, o + "/report.htm");
                    },
                    {"\\. nach", "report-2\\.htm\\.tmp vor", "report-3\\.htm\\.tmp vor", "report\\.htm\\.tmp vor"}}),
    [](const auto& info) { return std::string(info.param.titel); });

}  // namespace
