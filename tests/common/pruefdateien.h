#pragma once
// Sound database files on which a page check short of memory meets pages it reaches outside the
// tables' trees: a long free list (a table filled and emptied again, as the takeover of the old
// version leaves the farm's file) and rows longer than a page (their overflow chains). Small pages
// keep the files small; the engine checks them as it checks the farm's. dazu adds what else the file
// holds (the program's tables), after the pages of the case.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "common/speichergrenze.h"
#include "platform/datenbank.h"

namespace ebrix::test {

// Written without syncs and without clearing freed pages: the file is the same, only made sooner.
inline void schnellSchreiben(Datenbank& db) {
  db.ausfuehren("pragma synchronous = off");
  db.ausfuehren("pragma secure_delete = off");
}

// More than 20 trunk pages in the free list: a trunk of 1 KiB holds 248 free pages.
inline void langeFreilisteAnlegen(const QString& pfad, const std::function<void(Datenbank&)>& dazu = {}) {
  Datenbank db;
  db.oeffnen(pfad);
  db.ausfuehren("pragma page_size = 1024");
  schnellSchreiben(db);
  db.ausfuehren("create table Vorrat(ID integer primary key, Nummer text, Infos text)");
  db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 24000) "
                "insert into Vorrat(Nummer, Infos) select 'S' || i, hex(randomblob(100)) from n");
  db.ausfuehren("delete from Vorrat where ID > 500");
  if (dazu) dazu(db);
}

// Rows of three to four pages after short ones: the check walks a table from its last rows.
inline void ueberlaufzeilenAnlegen(const QString& pfad, const std::function<void(Datenbank&)>& dazu = {}) {
  Datenbank db;
  db.oeffnen(pfad);
  db.ausfuehren("pragma page_size = 1024");
  schnellSchreiben(db);
  db.ausfuehren("create table Notizen(ID integer primary key, Nummer text, Text text)");
  db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                "insert into Notizen(Nummer, Text) select 'K' || i, hex(randomblob(20)) from n");
  db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                "insert into Notizen(Nummer, Text) select 'S' || i, hex(randomblob(1500 + i % 3 * 300)) from n");
  if (dazu) dazu(db);
}

// Damages the long free list where a check looks first: its first trunk says it holds more free pages
// than a page can.
inline bool freilisteBeschaedigen(const QString& pfad) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadWrite)) return false;
  const QByteArray kopf = f.read(100);
  if (kopf.size() < 100) return false;
  const auto zahl = [&kopf](int o, int n) {
    qint64 z = 0;
    for (int i = 0; i < n; ++i) z = z << 8 | quint8(kopf[o + i]);
    return z;
  };
  const qint64 groesse = zahl(16, 2) == 1 ? 65536 : zahl(16, 2), stamm = zahl(32, 4);
  if (stamm == 0 || !f.seek((stamm - 1) * groesse + 4)) return false;
  return f.write(QByteArray("\x7f\xff\xff\xf0", 4)) == 4;
}

// Damages the rows longer than a page: the start of their table's root page is overwritten.
inline bool ueberlaufzeilenBeschaedigen(const QString& pfad) {
  qint64 seite = 0, groesse = 0;
  {
    Datenbank db;
    db.oeffnen(pfad);
    seite = db.wert("select rootpage from sqlite_master where name = 'Notizen'").toLongLong();
    groesse = db.wert("pragma page_size").toLongLong();
  }
  QFile f(pfad);
  return seite > 0 && f.open(QIODevice::ReadWrite) && f.seek((seite - 1) * groesse) &&
         f.write(QByteArray(100, '\xEE')) == 100;
}

// The first trunk page of the free list (0 when there is none), read from the file's header.
inline qint64 freilistenstamm(const QString& pfad) {
  QFile f(pfad);
  const QByteArray kopf = f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
  qint64 stamm = 0;
  for (int i = 32; i < 36 && kopf.size() == 100; ++i) stamm = stamm << 8 | quint8(kopf[i]);
  return stamm;
}

// The first page that holds the rest of a long row of the case (0 when there is none); not one of the
// schema's, which a connection reads before any check.
inline qint64 ueberlaufseite(const QString& pfad) {
  Datenbank db;
  db.oeffnen(pfad);
  return db.wert("select ifnull(min(pageno), 0) from dbstat where name = 'Notizen' and pagetype = 'overflow'")
      .toLongLong();
}

// The rows of the engine's own check of pfad with frei bytes of memory, on a connection of its own that
// has read the schema as the program's has: what the program's checks judge.
inline QString pruefzeilen(const QString& pfad, sqlite3_int64 frei) {
  sqlite3* h = nullptr;
  QString zeilen;
  if (sqlite3_open_v2(pfad.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_exec(h, "select count(*) from sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
    Speichergrenze grenze;
    speichergrenzeSetzen(frei);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        zeilen += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + u'\n';
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return zeilen;
}

// The two kinds of file, each with the way to damage it and the page outside the tables' trees a check
// of it reads, as cases of a parameterized test:
//   INSTANTIATE_TEST_SUITE_P(X, Y, ::testing::ValuesIn(test::pruefdateien()), test::pruefdateiname);
struct Pruefdatei {
  const char* name;
  void (*anlegen)(const QString& pfad, const std::function<void(Datenbank&)>& dazu);
  bool (*beschaedigen)(const QString& pfad);
  qint64 (*seiteAusserhalb)(const QString& pfad);
};
inline void PrintTo(const Pruefdatei& d, std::ostream* os) { *os << d.name; }
inline std::vector<Pruefdatei> pruefdateien() {
  return {{"LangeFreiliste", langeFreilisteAnlegen, freilisteBeschaedigen, freilistenstamm},
          {"Ueberlaufzeilen", ueberlaufzeilenAnlegen, ueberlaufzeilenBeschaedigen, ueberlaufseite}};
}
inline std::string pruefdateiname(const ::testing::TestParamInfo<Pruefdatei>& i) { return i.param.name; }

// Under how many of the fine heap limits the engine's check of pfad writes a row without a code for
// a page it could not get: a test of such rows first makes sure its file meets them.
inline int zeilenOhneCode(const QString& pfad) {
  int n = 0;
  for (const sqlite3_int64 frei : feineSpeichergrenzen())
    if (pruefzeilen(pfad, frei).contains(QLatin1String("failed to get page"))) ++n;
  return n;
}

}  // namespace ebrix::test
