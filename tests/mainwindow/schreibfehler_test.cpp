// The program's text files on a full disk: every writer reports it in German naming its file,
// and the old file stays as it was (the next start finds every setting and default again).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "common/dateigrenze.h"
#include "core/einstellungen.h"
#include "core/globals.h"
#include "mainwindow/tiereingabe.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

using namespace ebrix;

namespace {
// Reads the whole file; a file that cannot be opened gives an empty array.
QByteArray inhalt(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(Schreibfehler, EveryTextFileKeepsItsOldContentOnAFullDisk) {
  QTemporaryDir dir;
  // The writers build their paths from datenordner, hence the trailing slash.
  datenordner = dir.path() + "/";
  struct Schreiber {
    QString datei;
    std::function<bool(QString*)> schreiben;
  };
  Tierdaten vorgaben;
  vorgaben.infos = QString(500, 'v');
  Gitter gitter;
  gitter.spaltehinzufuegen("a", "A");
  for (int i = 0; i < 200; ++i) gitter.zeilehinzufuegen(QString("Zeile %1").arg(i));
  // Each writer takes a pointer for its error text and returns whether it succeeded. The four
  // cover the settings, the defaults, a list of 200 rows and a 3000-character text.
  const QList<Schreiber> schreiber = {
      {"Einstellungen.kx2", [](QString* f) { return einstellungenspeichern(f); }},
      {"EB_Neues_Schwein.KX1", [&](QString* f) { return vorgabenschreiben(vorgabendatei(), vorgaben, f); }},
      {"gridli.txt", [&](QString* f) { return gitter.listespeichern(datenordner + "gridli.txt", f); }},
      {"LISTE.TXT", [](QString* f) { return textdateiSchreibenText(datenordner + "LISTE.TXT", QString(3000, 'l'), f); }},
  };
  einstellungenvorgaben();
  // A 400-character setting pushes the settings file past the 300-byte limit used below.
  einstellungstext[0] = QString(400, 's');  // the file grows past the limit below
  for (const Schreiber& s : schreiber) {
    const QString pfad = datenordner + s.datei;
    // Each file first gets known content, so the failed write can be compared against it.
    ASSERT_TRUE(textdateiSchreiben(pfad, {"alt", "bleibt"}));
    const QByteArray vorher = inhalt(pfad);
    // Runs the writer with files limited to 300 bytes and returns whether it ended, its result and
    // its error text.
    const test::Kindergebnis e = test::mitDateigrenze(300, s.schreiben);
    ASSERT_TRUE(e.beendet) << s.datei.toStdString();
    EXPECT_FALSE(e.ok) << s.datei.toStdString();
    EXPECT_EQ(e.text.toStdString(),
              QString("Die Datei \"%1\" kann nicht geschrieben werden: Die Datei ist zu groß für den Datenträger "
                      "oder der Datenträger ist voll.")
                  .arg(QDir::toNativeSeparators(pfad))
                  .toStdString());
    // The old content must remain byte for byte.
    EXPECT_EQ(inhalt(pfad), vorher) << s.datei.toStdString();
  }
  // Only the four files remain in the folder, hidden ones included, so a failed write leaves no
  // partial or temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), schreiber.size());
  // Restores the default settings and clears the folder path for later tests.
  einstellungenvorgaben();
  datenordner.clear();
}
