// The scripts of the README on a copy of scripts/, with cmake, ctest, apt-get and the program
// replaced by stand-ins that write down how they were called: the start builds the program alone,
// the test command builds everything.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Startskript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("scripts")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("build")));
    const QDir quelle(QStringLiteral(EBRIX_QUELLORDNER "/scripts"));
    for (const QString& n : quelle.entryList({"*.sh"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(quelle.filePath(n), dir.filePath("scripts/" + n))) << n.toStdString();
    // Each stand-in appends its name and arguments as one line to the log.
    for (const char* n : {"cmake", "ctest", "apt-get", "sudo", "ninja"})
      schreiben("bin/"_L1 + QLatin1StringView(n), "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$PROTOKOLL\"\n");
    schreiben("build/ebrix2", "#!/bin/sh\necho \"ebrix2 $*\" >> \"$PROTOKOLL\"\n");
  }
  void schreiben(const QString& name, const QByteArray& inhalt) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
  }
  // Runs the script; the log's lines of cmake with "--build".
  QStringList bauschritte(const QString& skript, const QStringList& argumente = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", dir.filePath("bin") + ":" + env.value("PATH"));
    env.insert("PROTOKOLL", dir.filePath("protokoll.txt"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start("bash", QStringList{dir.filePath(skript)} + argumente);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QFile f(dir.filePath("protokoll.txt"));
    protokoll.clear();
    if (f.open(QIODevice::ReadOnly)) protokoll = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.remove();
    QStringList bauen;
    for (const QString& z : std::as_const(protokoll))
      if (z.startsWith("cmake --build")) bauen << QString(z).replace(QRegularExpression(" -j\\d+"), " -jN");
    return bauen;
  }
  QTemporaryDir dir;
  QStringList protokoll;
};

TEST_F(Startskript, StartBautNurDasProgrammUndStartetEs) {
  EXPECT_EQ(bauschritte("scripts/start.sh", {"--datenordner", "/tmp/x"}), QStringList{"cmake --build build -jN --target ebrix2"});
  ASSERT_FALSE(protokoll.isEmpty());
  EXPECT_EQ(protokoll.last(), "ebrix2 --datenordner /tmp/x");
}

TEST_F(Startskript, TestBautAllesUndFuehrtDieTestsAus) {
  EXPECT_EQ(bauschritte("scripts/test.sh"), QStringList{"cmake --build build -jN"});
  EXPECT_TRUE(protokoll.filter(QRegularExpression("^ctest ")).size() == 1) << protokoll.join('\n').toStdString();
  // Named targets are built alone, for whoever needs one.
  EXPECT_EQ(bauschritte("scripts/build.sh", {"test_core", "ebrix2"}),
            QStringList{"cmake --build build -jN --target test_core ebrix2"});
}

}  // namespace
