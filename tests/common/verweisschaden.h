#pragma once
// Damage of a database file as a sector gone bad or a copy cut short leaves it: a row of a table points to
// a page far past the file's end. A copy of the file (VACUUM INTO) fails on it as if the disk were full
// (a leaf's row longer than a page) or on a bad page (an interior page's pointer to its child); the page
// check of the file itself finds it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "platform/datenbank.h"

namespace ebrix::test {

// Bends the first cell of table's root page to page 0x50000000, far past the file's end and past the
// most pages the engine takes a file to have: an interior page's pointer to its child, or the pointer
// of a leaf's row to the rest of the row. The file's change counter moves on, as after a change by
// another program: a connection open on it reads its pages anew.
inline void verweisVerbiegen(const QString& pfad, const QString& tabelle) {
  qint64 seite = 0, groesse = 0;
  {
    Datenbank d;
    d.oeffnen(pfad);
    seite = d.wert("select rootpage from sqlite_master where name = ?", {tabelle}).toLongLong();
    groesse = d.wert("pragma page_size").toLongLong();
  }
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray b = f.readAll();
  const auto zahl = [&b](qint64 o, int n) {
    qint64 z = 0;
    for (int i = 0; i < n; ++i) z = z << 8 | quint8(b[o + i]);
    return z;
  };
  const auto varint = [&b](qint64& o) {
    qint64 v = 0;
    for (int i = 0; i < 9; ++i, ++o) {
      const quint8 x = quint8(b[o]);
      if (i == 8) return ++o, v << 8 | x;
      v = v << 7 | (x & 0x7f);
      if (x < 0x80) return ++o, v;
    }
    return v;
  };
  const qint64 anfang = (seite - 1) * groesse;
  qint64 verweis = anfang + zahl(anfang + (quint8(b[anfang]) == 0x05 ? 12 : 8), 2);  // the first cell
  if (quint8(b[anfang]) == 0x0D) {
    // a leaf's row: its length and rowid, the part kept on the page, then the number of the page after it
    const qint64 laenge = varint(verweis);
    varint(verweis);
    const qint64 hoechstens = groesse - 35, wenigstens = (groesse - 12) * 32 / 255 - 23;
    ASSERT_GT(laenge, hoechstens);
    const qint64 k = wenigstens + (laenge - wenigstens) % (groesse - 4);
    verweis += k <= hoechstens ? k : wenigstens;
  } else {
    ASSERT_EQ(quint8(b[anfang]), 0x05);
  }
  const auto setzen = [&b](qint64 o, quint32 z) {
    for (int i = 0; i < 4; ++i) b[o + i] = char(z >> (24 - 8 * i));
  };
  setzen(verweis, 0x50000000);
  setzen(24, quint32(zahl(24, 4) + 1));
  ASSERT_TRUE(f.seek(0));
  ASSERT_EQ(f.write(b), b.size());
}

// A table of the file beside the program's own, as another tool may leave one, with zeilen rows of laenge
// characters (one row longer than a page, or rows for more than a page), its first row bent.
inline void notizenVerbiegen(Datenbank& db, int zeilen, int laenge) {
  {
    Transaktion t(db);
    db.ausfuehren("create table Notizen(ID integer primary key, Text text)");
    for (int i = 0; i < zeilen; ++i) db.ausfuehren("insert into Notizen(Text) values (?)", {QString(laenge, 'n')});
    t.bestaetigen();
  }
  verweisVerbiegen(db.pfad(), "Notizen");
}

}  // namespace ebrix::test
