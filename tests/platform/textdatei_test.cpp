#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/dialoge.h"
#include "platform/textdatei.h"

using namespace ebrix;

TEST(Textdatei, WritesWindows1252WithCrLfAndReadsBack) {
  QTemporaryDir dir;
  const QString p = dir.filePath("a.txt");
  ASSERT_TRUE(textdateiSchreiben(p, {"Säue €", "ß"}));
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("S\xE4ue \x80\r\n\xDF\r\n"));
  QStringList z;
  ASSERT_TRUE(textdateiLesen(p, &z));
  EXPECT_EQ(z, QStringList({"Säue €", "ß"}));
}

TEST(Textdatei, UnwritableTargetReportsAndLeavesNothing) {
  QString fehler;
  EXPECT_FALSE(textdateiSchreiben("/nonexistent-dir/x.txt", {"a"}, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
}

TEST(Skriptdialoge, ChecksExactTextsAndAnswers) {
  Skriptdialoge s;
  s.frage("Wirklich?", true).meldung("Fertig.");
  EXPECT_TRUE(dialoge().frage("Wirklich?"));
  dialoge().meldung("Fertig.");
  EXPECT_TRUE(s.fertig());
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(dialoge().frage("Unerwartet?"));
  EXPECT_NE(s.bericht(), "");
}
