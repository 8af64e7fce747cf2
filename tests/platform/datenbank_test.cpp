#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "common/dateigrenze.h"
#include "common/pruefdateien.h"
#include "common/speichergrenze.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"
#include "platform/pruefung.h"

using namespace ebrix;

namespace {
struct DB : ::testing::Test {
  QTemporaryDir dir;
  Datenbank db;
  void SetUp() override {
    db.oeffnen(dir.filePath("t.mdb"));
    db.jetddl("create table T(Name TEXT (5), Datum DATETIME, Anzahl SHORT, Preis CURRENCY, Gewicht SINGLE, ID COUNTER)");
    db.jetddl("create index name on T(Name)");
  }
};

// What a read threw: whether it threw, the engine's code and the German words.
struct Lesefehler {
  bool geworfen = false;
  int code = 0;
  std::string meldung;
};
Lesefehler lesefehler(const std::function<void()>& lesen) {
  try {
    lesen();
  } catch (const DatenbankFehler& e) {
    return {true, e.sqlitecode, e.meldung.toStdString()};
  }
  return {};
}
}  // namespace

TEST_F(DB, TypesAndWidthsComeFromTheDeclaration) {
  const auto& s = db.spalten("T");
  ASSERT_EQ(s.size(), 6);
  EXPECT_EQ(s[0].typ, Feldtyp::Text);
  EXPECT_EQ(s[0].breite, 5);
  EXPECT_EQ(s[1].typ, Feldtyp::Datum);
  EXPECT_EQ(s[2].typ, Feldtyp::Short);
  EXPECT_EQ(s[3].typ, Feldtyp::Currency);
  EXPECT_EQ(s[4].typ, Feldtyp::Single);
  EXPECT_EQ(s[5].typ, Feldtyp::Counter);
  EXPECT_EQ(db.wert("select count(*) from sqlite_master where type='index' and name='T_name'").toInt(), 1);
}

TEST_F(DB, InsertConvertsDatesAndRoundsMoney) {
  const qint64 id = db.einfuegen("T", {{"Name", "Ölig"}, {"Datum", "29.02.2024"}, {"Preis", 1.234567}});
  EXPECT_EQ(id, 1);
  EXPECT_EQ(db.wert("select Datum from T").toString(), "29.02.2024");
  EXPECT_EQ(db.wert("select typeof(Datum) || ':' || substr(Datum,1,10) from T").toString(), "text:2024-02-29");
  EXPECT_DOUBLE_EQ(db.wert("select Preis from T").toDouble(), 1.2346);
  EXPECT_THROW(db.einfuegen("T", {{"Datum", "30.02.2024"}}), DatenbankFehler);
}

TEST_F(DB, UpdateOfManyRowsConvertsLikeOneAndLeavesTheOthers) {
  QVector<qint64> ids;
  for (int i = 0; i < 1203; ++i) ids << db.einfuegen("T", {{"Name", "a"}});
  QVector<qint64> gewaehlt;
  for (int i = 0; i < ids.size(); i += 2) gewaehlt << ids[i];
  EXPECT_EQ(db.aendern("T", gewaehlt, {{"Datum", "03.04.2024"}, {"Preis", 1.234567}}), gewaehlt.size());
  EXPECT_EQ(db.wert("select count(*) from T where Datum = '2024-04-03' and Preis = 1.2346").toInt(), gewaehlt.size());
  EXPECT_EQ(db.wert("select count(*) from T where Datum is null and ID % 2 = 0").toInt(), ids.size() / 2);
  EXPECT_EQ(db.aendern("T", QVector<qint64>{}, {{"Name", "b"}}), 0);
  EXPECT_THROW(db.aendern("T", gewaehlt, {{"Name", "123456"}}), DatenbankFehler);
}

TEST_F(DB, OverlongTextIsRefusedWithAGermanMessage) {
  try {
    db.einfuegen("T", {{"Name", "123456"}});
    FAIL();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Der Text für das Feld \"Name\" ist zu lang (höchstens 5 Zeichen).");
  }
  // The schema itself refuses it too, for raw statements.
  try {
    db.ausfuehren("insert into T(Name) values (?)", {"123456"});
    FAIL();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Der Text für das Feld \"Name\" ist zu lang (höchstens 5 Zeichen).");
  }
}

TEST_F(DB, BoundValuesAreNeverSql) {
  db.einfuegen("T", {{"Name", "a'b"}});
  EXPECT_EQ(db.wert("select count(*) from T where Name = ?", {"a'b"}).toInt(), 1);
  EXPECT_THROW(db.ausfuehren("delete from T; delete from T"), DatenbankFehler);
  EXPECT_EQ(db.wert("select count(*) from T").toInt(), 1);
}

TEST_F(DB, CaseBlindIncludingUmlauts) {
  db.einfuegen("T", {{"Name", "Ölig"}});
  EXPECT_EQ(db.wert("select count(*) from T where fold(Name) = fold(?)", {"ÖLIG"}).toInt(), 1);
  EXPECT_EQ(db.wert("select count(*) from T where Name = ?", {"öLIG"}).toInt(), 0);  // NOCASE is ASCII only
  db.einfuegen("T", {{"Name", "abc"}});
  EXPECT_EQ(db.wert("select count(*) from T where Name = ?", {"ABC"}).toInt(), 1);
}

// The rule of the fast forms says equal exactly where the file's own comparison does: A to Z fold,
// umlauts, ß and blanks do not.
TEST_F(DB, FileEqualityFoldsAsTheTextColumnsCompare) {
  const std::vector<std::pair<QString, QString>> paare = {
      {"abc", "ABC"}, {"j", "J"},     {"e 43", "E 43"}, {"Ölig", "ÖLIG"}, {"Ölig", "öLIG"}, {"Grä", "GRÄ"},
      {"grä", "Grä"}, {"ß", "SS"},    {"x ", "x"},      {"", ""},         {"KB-1", "kb-1"}, {"a", "b"},
      {"@", "`"},     {"[", "{"},     {"Z", "z"},       {"é", "É"},
      // letters past 255 whose low byte is one of A to Z ("Ł" U+0141, "Ŋ" U+014A) stay themselves
      {"Ł", "a"},     {"Ł", "A"},     {"Ł", "ł"},       {"Ŋ", "J"},       {"Ŋ", "j"},       {"Ŋ", "ŋ"},
      {"a", "Ł"},     {"Ä", "ä"}};
  for (const auto& [gespeichert, gesucht] : paare) {
    SCOPED_TRACE(gespeichert.toStdString() + " / " + gesucht.toStdString());
    db.ausfuehren("delete from T");
    db.einfuegen("T", {{"Name", gespeichert}});
    const bool datei = db.wert("select count(*) from T where Name = ?", {gesucht}).toInt() == 1;
    EXPECT_EQ(dateigleich(gespeichert, gesucht), datei);
    EXPECT_EQ(dateifalten(gespeichert) == dateifalten(gesucht), datei);
    std::string a, b;
    dateifalten(gespeichert.toStdString(), a);
    dateifalten(gesucht.toStdString(), b);
    EXPECT_EQ(a == b, datei);
  }
}

TEST_F(DB, TransactionRollsBackUnlessCommitted) {
  {
    Transaktion t(db);
    db.einfuegen("T", {{"Name", "x"}});
    {
      Transaktion innen(db);
      db.einfuegen("T", {{"Name", "y"}});
    }  // inner one rolled back
    t.bestaetigen();
  }
  EXPECT_EQ(db.wert("select group_concat(Name) from T").toString(), "x");
  {
    Transaktion t(db);
    db.einfuegen("T", {{"Name", "z"}});
  }
  EXPECT_EQ(db.wert("select count(*) from T").toInt(), 1);
}

// Another program reads the file while a booking is committed: the commit fails. The booking is
// rolled back, the failure told in German, and the connection stays usable (no open transaction
// that would swallow every later save until the program ends).
TEST_F(DB, FailedCommitRollsBackAndLeavesTheConnectionClean) {
  db.einfuegen("T", {{"Name", "alt"}});
  sqlite3* leser = nullptr;
  ASSERT_EQ(sqlite3_open(dir.filePath("t.mdb").toUtf8().constData(), &leser), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(leser, "select Name from T", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(leser, "begin", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);  // the reader now holds its read lock
  db.ausfuehren("pragma busy_timeout = 50");
  for (bool verschachtelt : {false, true}) {
    Transaktion t(db);
    db.einfuegen("T", {{"Name", "neu"}});
    if (verschachtelt) {
      Transaktion innen(db);
      db.einfuegen("T", {{"Name", "innen"}});
      innen.bestaetigen();
    }
    try {
      t.bestaetigen();
      ADD_FAILURE() << "commit reported as done";
    } catch (const DatenbankFehler& e) {
      EXPECT_EQ(e.meldung.toStdString(),
                "Die Änderungen wurden nicht gespeichert. Die Datenbank ist gerade von einem anderen Programm "
                "gesperrt. Bitte schließen Sie das andere Programm und versuchen Sie es noch einmal. (Fehlercode 5)");
    }
    EXPECT_EQ(db.transaktionstiefe(), 0);
    EXPECT_NE(sqlite3_get_autocommit(db.handle()), 0) << "the connection is still inside a transaction";
  }
  sqlite3_finalize(st);
  sqlite3_exec(leser, "commit", nullptr, nullptr, nullptr);
  sqlite3_close(leser);
  // The next save is really stored: another connection sees it, and nothing of the refused ones.
  db.einfuegen("T", {{"Name", "neu2"}});
  Datenbank andere;
  andere.oeffnen(dir.filePath("t.mdb"));
  EXPECT_EQ(andere.wert("select group_concat(Name) from T").toString(), "alt,neu2");
}

TEST_F(DB, CounterIsNeverReused) {
  db.einfuegen("T", {{"Name", "a"}});
  const qint64 b = db.einfuegen("T", {{"Name", "b"}});
  db.ausfuehren("delete from T where ID = ?", {b});
  EXPECT_EQ(db.einfuegen("T", {{"Name", "c"}}), b + 1);
}

TEST_F(DB, AlterAddsTypedColumn) {
  db.jetddl("ALTER TABLE T ADD COLUMN Neu TEXT (1)");
  ASSERT_NE(db.spalte("T", "Neu"), nullptr);
  EXPECT_EQ(db.spalte("T", "Neu")->breite, 1);
}

TEST_F(DB, CompactCopyIsAReadableDatabase) {
  db.einfuegen("T", {{"Name", "a"}});
  const QString ziel = dir.filePath("k.mdb");
  db.kompaktkopie(ziel);
  Datenbank k;
  k.oeffnen(ziel);
  EXPECT_EQ(k.wert("select Name from T").toString(), "a");
}

// The copy appears under its name only when whole: while it is written (a kill then) the name is
// free or holds the previous copy, and a full disk leaves no file of it behind.
TEST_F(DB, CompactCopyAppearsOnlyWhenWhole) {
  db.jetddl("create table G(Text TEXT (250))");
  {
    Transaktion t(db);
    for (int i = 0; i < 600; ++i) db.einfuegen("G", {{"Text", QString(250, QChar(u'a' + i % 26))}});
    t.bestaetigen();
  }
  const QString ziel = dir.filePath("kopie.mdb");
  struct Beobachtung {
    QString ziel;
    bool gesehen = false;
  } b{ziel};
  sqlite3_progress_handler(
      db.handle(), 50,
      [](void* p) {
        auto* b = static_cast<Beobachtung*>(p);
        b->gesehen = b->gesehen || QFileInfo::exists(b->ziel);
        return 0;
      },
      &b);
  db.kompaktkopie(ziel);
  sqlite3_progress_handler(db.handle(), 0, nullptr, nullptr);
  EXPECT_FALSE(b.gesehen);
  ASSERT_TRUE(QFileInfo::exists(ziel));
  QFile::remove(ziel);

  const QString quelle = db.pfad();
  db.schliessen();
  const test::Kindergebnis e = test::mitDateigrenze(32 * 1024, [&](QString* fehler) {
    try {
      Datenbank d;
      d.oeffnen(quelle);
      d.kompaktkopie(ziel);
      return true;
    } catch (const DatenbankFehler& f) {
      *fehler = f.meldung;
      return false;
    }
  });
  ASSERT_TRUE(e.beendet);
  EXPECT_FALSE(e.ok);
  EXPECT_FALSE(e.text.isEmpty());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.mdb"});
}

TEST(Datenbank, GarbageFileIsRefused) {
  QTemporaryDir dir;
  QFile f(dir.filePath("x.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  Datenbank db;
  EXPECT_THROW(db.oeffnen(dir.filePath("x.mdb")), DatenbankFehler);
}

// A read of the schema that fails (here memory runs out) is said as what failed, whichever way the
// schema is asked: no table and no field is called missing for it, and nothing is answered as absent.
// With memory again the same connection finds the table and its fields.
TEST_F(DB, ASchemaReadShortOfMemoryNeverNamesATableOrFieldMissing) {
  const QString pfad = dir.filePath("t.mdb");
  const struct {
    const char* name;
    std::function<void(Datenbank&)> lesen;
  } wege[] = {
      {"tabellevorhanden", [](Datenbank& d) { EXPECT_TRUE(d.tabellevorhanden("T")); }},
      {"spaltevorhanden", [](Datenbank& d) { EXPECT_TRUE(d.spaltevorhanden("T", "Name")); }},
      {"spalten", [](Datenbank& d) { EXPECT_EQ(d.spalten("T").size(), 6); }},
      {"spalte", [](Datenbank& d) { EXPECT_NE(d.spalte("T", "Name"), nullptr); }},
      {"tabellen", [](Datenbank& d) { EXPECT_EQ(d.tabellen(), QStringList({"T"})); }},
      {"bezeichner der Tabelle", [](Datenbank& d) { EXPECT_EQ(d.bezeichner("t"), "\"T\""); }},
      {"bezeichner des Feldes", [](Datenbank& d) { EXPECT_EQ(d.bezeichner("T", "name"), "\"Name\""); }},
      {"einfuegen", [](Datenbank& d) { d.einfuegen("T", {{"Name", "a"}}); }},
  };
  for (const auto& w : wege) {
    SCOPED_TRACE(w.name);
    Datenbank d;
    d.oeffnen(pfad);
    Lesefehler f;
    {
      test::Speichergrenze grenze;
      test::speichergrenzeSetzen(0);
      f = lesefehler([&] { w.lesen(d); });
    }
    EXPECT_TRUE(f.geworfen);
    EXPECT_EQ(f.code & 0xff, SQLITE_NOMEM);
    EXPECT_EQ(f.meldung, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    EXPECT_TRUE(d.tabellevorhanden("T"));
    EXPECT_TRUE(d.spaltevorhanden("T", "Name"));
    EXPECT_FALSE(d.tabellevorhanden("Gibtsnicht"));
  }
}

// A read of the schema that fails after its first rows (the table list or a table's fields cut off part
// way: the engine stopped, or memory ran out after the n-th row, the rows already read given back) is
// said as what failed: the rows read so far are never answered as the whole list, and no table or
// field behind them is called missing. With the read whole again the same connection answers in full.
TEST_F(DB, ASchemaReadFailingAfterItsFirstRowsIsNeverAShortList) {
  db.jetddl("create table U(A TEXT (1))");
  db.jetddl("create table V(A TEXT (1))");
  const QString pfad = dir.filePath("t.mdb");
  const QString tabellenliste = "sqlite_master where type='table'", felder = "pragma_table_info";
  const struct {
    const char* name;
    const QString& anweisung;  // the read that fails
    std::function<void(Datenbank&)> lesen;
  } wege[] = {
      {"tabellen", tabellenliste, [](Datenbank& d) { EXPECT_EQ(d.tabellen(), QStringList({"T", "U", "V"})); }},
      {"bezeichner der Tabelle", tabellenliste, [](Datenbank& d) { EXPECT_EQ(d.bezeichner("v"), "\"V\""); }},
      {"spalten", felder, [](Datenbank& d) { EXPECT_EQ(d.spalten("T").size(), 6); }},
      {"spalte", felder, [](Datenbank& d) { EXPECT_NE(d.spalte("T", "ID"), nullptr); }},
      {"spaltevorhanden", felder, [](Datenbank& d) { EXPECT_TRUE(d.spaltevorhanden("T", "Preis")); }},
      {"bezeichner des Feldes", felder, [](Datenbank& d) { EXPECT_EQ(d.bezeichner("T", "gewicht"), "\"Gewicht\""); }},
  };
  const auto abbrechen = [](sqlite3* h) { sqlite3_interrupt(h); };
  const auto ohneSpeicher = [](sqlite3* h) {
    sqlite3_db_release_memory(h);  // what the read holds beyond its row given back: the next step needs memory
    test::speichergrenzeSetzen(0);
  };
  const std::string abgebrochen = "Der Vorgang wurde abgebrochen. (Fehlercode 9)",
                    speicher = "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)";
  const struct {
    const char* name;
    void (*scheitern)(sqlite3*);
    int nach;  // fails after this row
    int code;
    const std::string& meldung;
  } arten[] = {
      {"abgebrochen", abbrechen, 1, SQLITE_INTERRUPT, abgebrochen},
      {"abgebrochen", abbrechen, 2, SQLITE_INTERRUPT, abgebrochen},
      {"ohne Speicher", ohneSpeicher, 1, SQLITE_NOMEM, speicher},
  };
  struct Stelle {
    QString anweisung;
    int nach = 0;  // fails after this row of it
    void (*scheitern)(sqlite3*) = nullptr;
    int zeilen = 0;
    static int zeile(unsigned, void* c, void* p, void*) {
      auto* s = static_cast<Stelle*>(c);
      auto* st = static_cast<sqlite3_stmt*>(p);
      if (QString::fromUtf8(sqlite3_sql(st)).contains(s->anweisung) && ++s->zeilen == s->nach)
        s->scheitern(sqlite3_db_handle(st));
      return 0;
    }
  };
  for (const auto& a : arten)
    for (const auto& w : wege) {
      SCOPED_TRACE(QString("%1, %2 nach Zeile %3").arg(a.name, w.name).arg(a.nach).toStdString());
      Datenbank d;
      d.oeffnen(pfad);
      Stelle stelle{w.anweisung, a.nach, a.scheitern};
      Lesefehler f;
      {
        test::Speichergrenze grenze;
        sqlite3_trace_v2(d.handle(), SQLITE_TRACE_ROW, &Stelle::zeile, &stelle);
        f = lesefehler([&] { w.lesen(d); });
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
      }
      EXPECT_EQ(stelle.zeilen, a.nach);
      EXPECT_TRUE(f.geworfen);
      EXPECT_EQ(f.code & 0xff, a.code);
      EXPECT_EQ(f.meldung, a.meldung);
      EXPECT_NO_THROW(w.lesen(d));
      EXPECT_FALSE(d.tabellevorhanden("Gibtsnicht"));
    }
}

TEST_F(DB, FailuresOfTheDatabaseAreToldInGerman) {
  // Another program holds the file (a backup tool, a database viewer): the save is refused.
  Datenbank zweite;  // a connection that has not read the table's fields yet
  zweite.oeffnen(dir.filePath("t.mdb"));
  sqlite3* fremd = nullptr;
  ASSERT_EQ(sqlite3_open(dir.filePath("t.mdb").toUtf8().constData(), &fremd), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(fremd, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
  db.ausfuehren("pragma busy_timeout = 50");
  try {
    db.einfuegen("T", {{"Name", "Sau"}});
    ADD_FAILURE();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung.toStdString(),
              "Die Datenbank ist gerade von einem anderen Programm gesperrt. Bitte schließen Sie das andere "
              "Programm und versuchen Sie es noch einmal. (Fehlercode 5)");
  }
  // Not "the table is missing": the fields could not be read because of the same lock.
  zweite.ausfuehren("pragma busy_timeout = 50");
  try {
    zweite.einfuegen("T", {{"Name", "Sau"}});
    ADD_FAILURE();
  } catch (const DatenbankFehler& e) {
    EXPECT_TRUE(e.meldung.startsWith("Die Datenbank ist gerade von einem anderen Programm gesperrt.")) << e.meldung.toStdString();
  }
  sqlite3_exec(fremd, "rollback", nullptr, nullptr, nullptr);
  sqlite3_close(fremd);

  // A rule of the table (here: a counter given twice).
  db.einfuegen("T", {{"Name", "A"}});
  try {
    db.ausfuehren("insert into T(ID) values (1)");
    ADD_FAILURE();
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung.toStdString(), "Der Eintrag verstößt gegen eine Regel der Datenbank. (Fehlercode 19)");
  }
}

// ------------------------------------------------------------------ failure texts

namespace {
struct Fehlerfall {
  const char* name;
  int code;  // as the engine returns it, extended codes included
  const char* roh;
  const char* meldung;
};
void PrintTo(const Fehlerfall& f, std::ostream* os) { *os << f.name; }

class Fehlermeldung : public ::testing::TestWithParam<Fehlerfall> {};
}  // namespace

TEST_P(Fehlermeldung, SagtDemBenutzerAufDeutschWasGeschahUndNenntDenCode) {
  EXPECT_EQ(fehlermeldung(GetParam().code, QString::fromUtf8(GetParam().roh)).toStdString(), GetParam().meldung);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Fehlermeldung,
    ::testing::Values(
        Fehlerfall{"Gesperrt", SQLITE_BUSY, "database is locked",
                   "Die Datenbank ist gerade von einem anderen Programm gesperrt. Bitte schließen Sie das andere "
                   "Programm und versuchen Sie es noch einmal. (Fehlercode 5)"},
        Fehlerfall{"GesperrtErweitert", SQLITE_BUSY_SNAPSHOT, "database is locked",
                   "Die Datenbank ist gerade von einem anderen Programm gesperrt. Bitte schließen Sie das andere "
                   "Programm und versuchen Sie es noch einmal. (Fehlercode 5)"},
        Fehlerfall{"Schreibgeschuetzt", SQLITE_READONLY_DBMOVED, "attempt to write a readonly database",
                   "Die Datenbank ist schreibgeschützt, es kann nichts gespeichert werden. (Fehlercode 8)"},
        Fehlerfall{"Datentraeger", SQLITE_IOERR_WRITE, "disk I/O error",
                   "Beim Lesen oder Schreiben der Datenbank hat der Datenträger einen Fehler gemeldet. (Fehlercode 10)"},
        Fehlerfall{"Voll", SQLITE_FULL, "database or disk is full", "Der Datenträger der Datenbank ist voll. (Fehlercode 13)"},
        Fehlerfall{"Beschaedigt", SQLITE_CORRUPT, "database disk image is malformed",
                   "Die Datenbankdatei ist beschädigt. (Fehlercode 11)"},
        Fehlerfall{"Regel", SQLITE_CONSTRAINT_TRIGGER, "Störung",
                   "Der Eintrag verstößt gegen eine Regel der Datenbank. (Fehlercode 19)"},
        Fehlerfall{"TextZuLang", SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: breite_Nummer_15",
                   "Der Text für das Feld \"Nummer\" ist zu lang (höchstens 15 Zeichen)."},
        // A statement the engine does not understand is the program's own fault: its words stay.
        Fehlerfall{"Intern", SQLITE_ERROR, "no such column: Numer", "Datenbankfehler: no such column: Numer"}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ the page check and the hold

namespace {
QByteArray dateiinhalt(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// While a check of the file runs beside the connection, reads and a transaction's begin pass; the
// first change waits for the check once, and its finding decides whether the change is stored.
TEST_F(DB, EineAngehalteneVerbindungWartetVorDerErstenAenderungAufDenBefund) {
  const QString pfad = dir.filePath("t.mdb");
  const struct {
    const char* name;
    std::function<void(Datenbank&)> tun;
    bool aendert;
  } faelle[] = {
      {"lesen", [](Datenbank& d) { d.wert("select count(*) from T"); }, false},
      {"beginnen", [](Datenbank& d) { Transaktion t(d); }, false},
      {"einfuegen", [](Datenbank& d) { d.einfuegen("T", {{"Name", "A"}}); }, true},
      {"in einer Transaktion",
       [](Datenbank& d) {
         Transaktion t(d);
         d.ausfuehren("update T set Name = 'B'");
         t.bestaetigen();
       },
       true},
      {"Anweisung",
       [](Datenbank& d) {
         Anweisung a(d, "delete from T");
         a.ausfuehren();
       },
       true},
  };
  for (const bool schaden : {false, true}) {
    for (const auto& f : faelle) {
      SCOPED_TRACE(std::string(f.name) + (schaden ? " beschädigt" : " gesund"));
      db.oeffnen(pfad);
      db.einfuegen("T", {{"Name", "X"}});
      const QByteArray vorher = dateiinhalt(pfad);
      int gewartet = 0;
      db.schreibenanhalten([&] {
        ++gewartet;
        EXPECT_TRUE(db.schreibenangehalten());  // the hold stands while the check is awaited
        if (schaden) db.schreibsperre("beschädigt");
      });
      try {
        f.tun(db);
        EXPECT_FALSE(schaden && f.aendert) << "geschrieben";
      } catch (const DatenbankFehler& e) {
        EXPECT_TRUE(schaden && f.aendert) << e.meldung.toStdString();
        EXPECT_EQ(e.meldung.toStdString(), "beschädigt");
      }
      EXPECT_EQ(gewartet, f.aendert ? 1 : 0);
      EXPECT_EQ(db.schreibenangehalten(), !f.aendert);
      EXPECT_EQ(dateiinhalt(pfad) == vorher, !f.aendert || schaden);
      if (f.aendert && !schaden) {
        db.einfuegen("T", {{"Name", "C"}});
        EXPECT_EQ(gewartet, 1);  // asked once
      }
    }
  }
  db.schreibenanhalten([] { ADD_FAILURE() << "nach dem Schließen gewartet"; });
  db.schliessen();
  EXPECT_FALSE(db.schreibenangehalten());
  db.oeffnen(pfad);
  EXPECT_GT(db.einfuegen("T", {{"Name", "D"}}), 0);
}

// The whole page check on its own connection: a sound file, a table's root page overwritten, a
// check broken off before it began and a file that is not there.
TEST_F(DB, DieSeitenpruefungFindetSchadenUndSchweigtOhneEnde) {
  const QString pfad = dir.filePath("t.mdb");
  for (int i = 0; i < 50; ++i) db.einfuegen("T", {{"Name", QString::number(i)}});
  Seitenpruefer p;
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Gesund);
  EXPECT_EQ(p.pruefen(dir.filePath("fehlt.mdb")), Seitenpruefer::Befund::Offen);
  const int seite = db.wert("select rootpage from sqlite_master where name = 'T'").toInt();
  const int groesse = db.wert("pragma page_size").toInt();
  db.schliessen();
  {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(seite - 1) * groesse));
    f.write(QByteArray(100, '\xEE'));
  }
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Beschaedigt);
  p.abbrechen();
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Offen);
  p.zuruecksetzen();
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Beschaedigt);
}

// The check's progress counts the pages it has read of the file's pages: it only grows, reaches the
// last percent before the end, and never says 100 while the check runs.
TEST_F(DB, DieSeitenpruefungZaehltIhrenFortschrittNachSeiten) {
  const QString pfad = dir.filePath("t.mdb");
  {
    Transaktion t(db);
    for (int i = 0; i < 20000; ++i) db.einfuegen("T", {{"Name", QString::number(i)}, {"Anzahl", i % 1000}});
    t.bestaetigen();
  }
  const qint64 seiten = db.wert("pragma page_count").toLongLong();
  ASSERT_GT(seiten, 100);
  db.schliessen();
  Seitenpruefer p;
  QVector<int> stand;
  seitenpruefbremseSetzen([&] { stand << p.prozent(); });  // on the check's thread, before each read
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Gesund);
  seitenpruefbremseSetzen({});
  ASSERT_GE(stand.size(), seiten);
  EXPECT_TRUE(std::is_sorted(stand.begin(), stand.end()));
  EXPECT_EQ(stand.first(), 0);
  EXPECT_GE(stand.last(), 95);
  EXPECT_LE(*std::max_element(stand.begin(), stand.end()), 99);
}

// A file more than the check's cache holds: the check reads every page and then the tables' pages a
// second time (their rows, for their constraints), more reads than the file has pages. The figure
// follows the check to its end: it keeps rising past the file's page count, stands nowhere for long
// and stays below 100.
TEST_F(DB, ProgressKeepsRisingPastThePageCountOfTheFile) {
  const QString pfad = dir.filePath("t.mdb");
  // the check reads a table's index after it: an index more than the cache holds leaves none of the
  // table's pages in the cache when the check reads the table's rows, as in the program's file
  db.jetddl("create table G(Text TEXT (200), Zahl LONG, ID COUNTER)");
  db.jetddl("create index g_text on G(Text)");
  {
    Transaktion t(db);
    const QString text(150, u'x');
    for (int i = 0; i < 30000; ++i) db.einfuegen("G", {{"Text", text + QString::number(i)}, {"Zahl", i}});
    t.bestaetigen();
  }
  const qint64 seiten = db.wert("pragma page_count").toLongLong();
  db.schliessen();
  Seitenpruefer p;
  QVector<int> stand;
  seitenpruefbremseSetzen([&] { stand << p.prozent(); });  // on the check's thread, before each read
  EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Gesund);
  seitenpruefbremseSetzen({});
  ASSERT_GT(stand.size(), seiten + seiten / 4);  // the case: reads well past the file's pages
  EXPECT_TRUE(std::is_sorted(stand.begin(), stand.end()));
  EXPECT_EQ(stand.first(), 0);
  EXPECT_LE(*std::max_element(stand.begin(), stand.end()), 99);
  EXPECT_GT(stand.last(), stand[seiten]);  // still rising after as many reads as the file has pages
  EXPECT_GE(stand.last(), 90);             // and near the end when the check ends
  // no figure stands for more than a twentieth of the reads
  qsizetype laengste = 0;
  for (qsizetype i = 0, j = 0; i < stand.size(); i = j) {
    for (j = i; j < stand.size() && stand[j] == stand[i];) ++j;
    laengste = std::max(laengste, j - i);
  }
  EXPECT_LE(laengste, stand.size() / 20) << "von " << stand.size() << " Lesevorgängen";
}

// A file with many free pages, as a table emptied and filled again leaves it: the check counts the
// free list's pages without reading them, and the figure follows what it reads to near its end, in a
// file its cache holds and in one more than that.
TEST(Seitenfortschritt, AFileWithManyFreePagesIsCountedByWhatTheCheckReads) {
  const struct {
    const char* name;
    void (*anlegen)(const QString& pfad);
  } faelle[] = {
      {"im Zwischenspeicher", [](const QString& pfad) { test::langeFreilisteAnlegen(pfad); }},
      {"mehr als der Zwischenspeicher",
       [](const QString& pfad) {
         Datenbank db;
         db.oeffnen(pfad);
         test::schnellSchreiben(db);
         db.jetddl("create table G(Text TEXT (200), Zahl LONG, ID COUNTER)");
         db.jetddl("create index g_text on G(Text)");
         db.ausfuehren("create table Vorher(ID integer primary key, Text text)");
         db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 30000) "
                       "insert into G(Text, Zahl) select printf('%.150c', 'x') || i, i from n");
         db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                       "insert into Vorher(Text) select printf('%.150c', 'y') || i from n");
         db.ausfuehren("delete from Vorher");
       }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    QTemporaryDir dir;
    const QString pfad = dir.filePath("t.mdb");
    f.anlegen(pfad);
    {
      Datenbank db;
      db.oeffnen(pfad);
      ASSERT_GT(db.wert("pragma freelist_count").toLongLong(), db.wert("pragma page_count").toLongLong() / 2);
    }
    Seitenpruefer p;
    QVector<int> stand;
    seitenpruefbremseSetzen([&] { stand << p.prozent(); });  // on the check's thread, before each read
    EXPECT_EQ(p.pruefen(pfad), Seitenpruefer::Befund::Gesund);
    seitenpruefbremseSetzen({});
    ASSERT_FALSE(stand.isEmpty());
    EXPECT_TRUE(std::is_sorted(stand.begin(), stand.end()));
    EXPECT_EQ(stand.first(), 0);
    EXPECT_GE(stand.last(), 90);
    EXPECT_LE(*std::max_element(stand.begin(), stand.end()), 99);
  }
}

TEST(Datenbank, NurSchadenZaehltAlsSchaden) {
  const struct {
    int code;
    bool schaden;
  } faelle[] = {{SQLITE_CORRUPT, true},  {SQLITE_CORRUPT_INDEX, true}, {SQLITE_NOTADB, true},
                {SQLITE_IOERR_READ, true}, {SQLITE_BUSY, false},       {SQLITE_INTERRUPT, false},
                {SQLITE_NOMEM, false},   {SQLITE_READONLY, false},     {SQLITE_OK, false}};
  for (const auto& f : faelle) EXPECT_EQ(schadenscode(f.code), f.schaden) << f.code;
}

// The page check's rows judged by the damage rule, worked by hand as SQLite 3.40 writes them: a page
// the engine could not get for want of memory (7, or 3082 for a read's buffer) or because the file
// was held (5) is no damage but a check that could not end; a bad page, a bad read (266) or any
// other finding is damage, also beside such a row. A page of the free list or of a row's overflow it
// could not get has no code in its row: it is no damage only when memory ran out in that check (the
// page cache noted it, spur, or a row or the end said so) and none of its reads failed (spur), and the
// disk, asked for the page, gives it (platte, the code of that read; -1: not asked). What follows only
// from a page left unread (the pages below it "never used", a depth that "differs") is no damage then.
// Of several pages left unread the first one's reason is told, with or without a code in its row.
TEST(Pruefbefund, TheCheckRowsAreJudgedByTheDamageRule) {
  using Art = Pruefbefund::Art;
  const QString kopf = QStringLiteral("*** in database main ***\n");
  const QString speicher = QStringLiteral("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  const Pruefspur ohneRaum{false, true}, lesefehler{true, false}, beides{true, true};
  const struct {
    const char* name;
    QStringList zeilen;
    int endcode;
    Art art;
    int code;
    QString text;
    int platte = -1;
    Pruefspur spur = {};
  } faelle[] = {
      {"gesund", {"ok"}, SQLITE_DONE, Art::Gesund, 0, ""},
      {"kein Speicher", {kopf + "Page 411: unable to get the page. error code=7"}, SQLITE_DONE, Art::Ungeprueft,
       SQLITE_NOMEM, speicher},
      {"kein Speicher, danach abgebrochen", {kopf + "Page 34: unable to get the page. error code=7"}, SQLITE_NOMEM,
       Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"kein Speicher beim Lesen", {kopf + "Page 9: unable to get the page. error code=3082"}, SQLITE_DONE,
       Art::Ungeprueft, SQLITE_IOERR_NOMEM, speicher},
      {"zwei Zeilen ohne Schaden",
       {kopf + "Page 5: unable to get the page. error code=7", "Page 6: unable to get the page. error code=5"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"zwei Seiten ohne Raum, die erste sagt den Grund",
       {kopf + "Page 9: unable to get the page. error code=3082\nMain freelist: failed to get page 33"}, SQLITE_DONE,
       Art::Ungeprueft, SQLITE_IOERR_NOMEM, speicher, SQLITE_OK, ohneRaum},
      {"Lesefehler", {kopf + "Page 5: unable to get the page. error code=266"}, SQLITE_DONE, Art::Beschaedigt,
       SQLITE_CORRUPT, "Page 5: unable to get the page. error code=266"},
      {"beschädigte Seite", {kopf + "Page 5: btreeInitPage() returns error code 11"}, SQLITE_DONE, Art::Beschaedigt,
       SQLITE_CORRUPT, "Page 5: btreeInitPage() returns error code 11"},
      {"Schaden neben Speichermangel",
       {kopf + "Page 5: unable to get the page. error code=7\nPage 8: btreeInitPage() returns error code 11"},
       SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT, "Page 8: btreeInitPage() returns error code 11"},
      {"nie benutzt unter einer ungelesenen Seite",
       {kopf + "Page 5: unable to get the page. error code=7\nPage 8 is never used\nPage 9 is never used"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"Tiefe neben einer ungelesenen Seite",
       {kopf + "Page 551: unable to get the page. error code=7\nOn tree page 2 cell 1: Child page depth differs"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"nie benutzt allein", {kopf + "Page 8 is never used"}, SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT,
       "Page 8 is never used"},
      {"Freiliste ohne Raum, die Platte gibt die Seite", {kopf + "Main freelist: failed to get page 2305"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher, SQLITE_OK, ohneRaum},
      {"Überlauf ohne Raum, die Platte gibt die Seite", {kopf + "On tree page 4093 cell 4: failed to get page 4106"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher, SQLITE_OK, ohneRaum},
      {"Freiliste ohne Raum, danach nie benutzt",
       {kopf + "Main freelist: failed to get page 17507\nPage 43 is never used\nPage 62 is never used"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher, SQLITE_OK, ohneRaum},
      {"Freiliste, die Platte gibt die Seite, Speicher reichte", {kopf + "Main freelist: failed to get page 2305"},
       SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT, "Main freelist: failed to get page 2305", SQLITE_OK},
      {"Freiliste, ein Lesen der Prüfung versagte einmal", {kopf + "Main freelist: failed to get page 33"},
       SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT, "Main freelist: failed to get page 33", SQLITE_OK, lesefehler},
      {"Überlauf ohne Raum, ein Lesen der Prüfung versagte",
       {kopf + "On tree page 7 cell 2: failed to get page 90\nPage 91: unable to get the page. error code=7"},
       SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT, "On tree page 7 cell 2: failed to get page 90", SQLITE_OK,
       beides},
      {"Freiliste ohne Raum, die Platte versagt", {kopf + "Main freelist: failed to get page 33"}, SQLITE_DONE,
       Art::Beschaedigt, SQLITE_CORRUPT, "Main freelist: failed to get page 33", SQLITE_IOERR_READ, ohneRaum},
      {"Freiliste ohne Raum, Seite ohne Daten", {kopf + "Main freelist: failed to get page 262145"}, SQLITE_DONE,
       Art::Beschaedigt, SQLITE_CORRUPT, "Main freelist: failed to get page 262145", SQLITE_CORRUPT, ohneRaum},
      {"Freiliste ohne Raum, Datei nicht zu öffnen", {kopf + "Main freelist: failed to get page 33"}, SQLITE_DONE,
       Art::Ungeprueft, SQLITE_CANTOPEN, "Die Datenbankdatei kann nicht geöffnet werden. (Fehlercode 14)",
       SQLITE_CANTOPEN, ohneRaum},
      {"Freiliste ungefragt", {kopf + "Main freelist: failed to get page 33"}, SQLITE_DONE, Art::Beschaedigt,
       SQLITE_CORRUPT, "Main freelist: failed to get page 33"},
      {"Freiliste ungefragt, danach ohne Speicher", {kopf + "Main freelist: failed to get page 33"}, SQLITE_NOMEM,
       Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"Freiliste ungefragt, ein Lesen versagte, danach ohne Speicher", {kopf + "Main freelist: failed to get page 33"},
       SQLITE_NOMEM, Art::Beschaedigt, SQLITE_CORRUPT, "Main freelist: failed to get page 33", -1, lesefehler},
      {"Überlauf ungefragt neben Speichermangel",
       {kopf + "On tree page 7 cell 2: failed to get page 90\nPage 91: unable to get the page. error code=7"},
       SQLITE_DONE, Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"Schaden in zweiter Zeile", {kopf + "Page 5: unable to get the page. error code=7", "row 3 missing from index i"},
       SQLITE_DONE, Art::Beschaedigt, SQLITE_CORRUPT, "row 3 missing from index i"},
      {"Anweisung ohne Speicher", {}, SQLITE_NOMEM, Art::Ungeprueft, SQLITE_NOMEM, speicher},
      {"Anweisung auf beschädigter Datei", {}, SQLITE_CORRUPT, Art::Beschaedigt, SQLITE_CORRUPT,
       "Die Datenbankdatei ist beschädigt. (Fehlercode 11)"},
      {"keine Antwort", {}, SQLITE_DONE, Art::Ungeprueft, SQLITE_ERROR, "Datenbankfehler: SQL logic error"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    QList<qint64> gefragt;
    const Pruefbefund b =
        f.platte < 0 ? pruefbefund(f.zeilen, f.endcode, f.spur)
                     : pruefbefund(f.zeilen, f.endcode, f.spur, [&gefragt, &f](qint64 seite) {
                         gefragt << seite;
                         return f.platte;
                       });
    EXPECT_LE(gefragt.size(), 1);
    for (const qint64 seite : gefragt)
      EXPECT_TRUE(f.zeilen.join(u'\n').contains(QString("failed to get page %1").arg(seite))) << seite;
    EXPECT_EQ(int(b.art), int(f.art));
    EXPECT_EQ(b.sqlitecode, f.code);
    EXPECT_EQ(b.text.toStdString(), f.text.toStdString());
  }
}

namespace {

// A file of some megabytes, more than a check's cache holds: rows and an index over them.
void grossefuellen(Datenbank& db) {
  db.ausfuehren("create table Gross(ID integer primary key, Text text)");
  db.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40000) "
                "insert into Gross(Text) select i || ' ' || hex(zeroblob(45)) from n");
  db.ausfuehren("create index GrossText on Gross(Text)");
}

// Overwrites the start of a table's root page.
void wurzelbeschaedigen(const QString& pfad, const QString& tabelle) {
  int seite = 0, groesse = 0;
  {
    Datenbank d;
    d.oeffnen(pfad);
    seite = d.wert("select rootpage from sqlite_master where name = ?", {tabelle}).toInt();
    groesse = d.wert("pragma page_size").toInt();
  }
  QFile f(pfad);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.seek(qint64(seite - 1) * groesse));
  f.write(QByteArray(100, '\xEE'));
}

// The limit set when a connection to the compaction's copy opens (it is checked on that connection).
sqlite3_int64 kopiegrenze = 0;
int kopiegrenzeSetzen(sqlite3* h, char**, const sqlite3_api_routines*) {
  const char* name = sqlite3_db_filename(h, "main");
  if (kopiegrenze > 0 && name && QByteArray(name).endsWith(".teil")) test::speichergrenzeSetzen(kopiegrenze);
  return SQLITE_OK;
}

}  // namespace

// Memory running out while the page check after the start reads is no damage: a sound file is never
// called damaged, the check says why it could not end, and writes are not refused. A damaged file is
// still found. The limit comes once the check has begun to read the file's pages.
TEST_F(DB, ShortOfMemoryThePageCheckNeverCallsASoundFileDamaged) {
  grossefuellen(db);
  const QString pfad = dir.filePath("t.mdb");
  Seitenpruefer p;
  for (const sqlite3_int64 frei : test::kSpeichergrenzen) {
    SCOPED_TRACE(frei);
    test::Speichergrenze grenze;
    int gelesen = 0;
    seitenpruefbremseSetzen([&gelesen, frei] {
      if (++gelesen == 20) test::speichergrenzeSetzen(frei);
    });
    const Seitenpruefer::Befund b = p.pruefen(pfad);
    seitenpruefbremseSetzen({});
    grenze.aufheben();
    EXPECT_NE(int(b), int(Seitenpruefer::Befund::Beschaedigt));
    if (b == Seitenpruefer::Befund::Offen)
      EXPECT_EQ(p.grund().toStdString(), "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    EXPECT_EQ(db.schreibsperrgrund(), "");
  }
  db.schliessen();
  wurzelbeschaedigen(pfad, "Gross");
  EXPECT_EQ(int(p.pruefen(pfad)), int(Seitenpruefer::Befund::Beschaedigt));
}

// The compaction checks its copy the same way: short of memory it says so, never that the copy is
// faulty, and leaves no copy behind.
TEST_F(DB, ShortOfMemoryTheCompactCopyIsNeverCalledFaulty) {
  grossefuellen(db);
  const QString ziel = dir.filePath("kopie.mdb");
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&kopiegrenzeSetzen));
  struct Aus {
    ~Aus() {
      kopiegrenze = 0;
      sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&kopiegrenzeSetzen));
      test::Speichergrenze::aufheben();
    }
  } aus;
  for (const sqlite3_int64 frei : test::kSpeichergrenzen) {
    SCOPED_TRACE(frei);
    test::Speichergrenze grenze;
    kopiegrenze = frei;
    QString meldung;
    int code = 0;
    try {
      db.kompaktkopie(ziel);
    } catch (const DatenbankFehler& e) {
      meldung = e.meldung;
      code = e.sqlitecode;
    }
    kopiegrenze = 0;
    grenze.aufheben();
    EXPECT_FALSE(meldung.contains("fehlerhaft")) << meldung.toStdString();
    EXPECT_FALSE(schadenscode(code)) << code;
    if (!meldung.isEmpty()) {
      EXPECT_TRUE(meldung.contains("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)")) << meldung.toStdString();
      EXPECT_FALSE(QFileInfo::exists(ziel));
    }
    QFile::remove(ziel);
    EXPECT_FALSE(QFileInfo::exists(ziel + ".teil"));
  }
}

// Opening short of memory says so, not a bare code, and not that the file is no database.
TEST_F(DB, OpeningShortOfMemorySaysSo) {
  const QString pfad = dir.filePath("t.mdb");
  for (const sqlite3_int64 frei : {sqlite3_int64(0), sqlite3_int64(4 << 10)}) {
    SCOPED_TRACE(frei);
    Datenbank d;
    QString meldung;
    {
      test::Speichergrenze grenze;
      test::speichergrenzeSetzen(frei);
      try {
        d.oeffnen(pfad);
      } catch (const DatenbankFehler& e) {
        meldung = e.meldung;
      }
    }
    ASSERT_FALSE(meldung.isEmpty());
    EXPECT_EQ(meldung.toStdString(), QString("Die Datenbank \"%1\" kann nicht geöffnet werden. Der Arbeitsspeicher reicht "
                                             "nicht aus. (Fehlercode 7)")
                                         .arg(pfad)
                                         .toStdString());
  }
}

// The disk asked for a page past the engine: a page of the file and one past its end (the engine reads
// zeros there) are given; page 0 and the page of the locking bytes (at 1 GiB) hold no data; a file with
// no database header and one that cannot be opened say so. A failing disk cannot be made here.
TEST_F(DB, APageIsAskedOfTheDiskItself) {
  const QString pfad = dir.filePath("t.mdb");
  const qint64 seiten = db.wert("pragma page_count").toLongLong(), groesse = db.wert("pragma page_size").toLongLong();
  ASSERT_EQ(groesse, 4096);
  const QString fremd = dir.filePath("fremd.txt");
  {
    QFile f(fremd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300, 'x'));
  }
  const struct {
    const char* name;
    QString pfad;
    qint64 seite;
    int code;
  } faelle[] = {
      {"erste", pfad, 1, SQLITE_OK},
      {"letzte", pfad, seiten, SQLITE_OK},
      {"hinter dem Ende", pfad, seiten + 10, SQLITE_OK},
      {"keine Seite 0", pfad, 0, SQLITE_CORRUPT},
      {"Sperrbytes", pfad, (qint64(1) << 30) / 4096 + 1, SQLITE_CORRUPT},
      {"vor den Sperrbytes", pfad, (qint64(1) << 30) / 4096, SQLITE_OK},
      {"keine Datenbank", fremd, 1, SQLITE_NOTADB},
      {"fehlt", dir.filePath("fehlt.mdb"), 1, SQLITE_CANTOPEN},
  };
  for (const auto& f : faelle) EXPECT_EQ(seiteDirektLesen(f.pfad, f.seite), f.code) << f.name;
}

namespace {

struct Seitenausserhalb : ::testing::TestWithParam<test::Pruefdatei> {
  QTemporaryDir dir;
};

}  // namespace

// Short of memory, a check meets a page outside the tables' trees (a trunk of a long free list, a
// row's overflow page) that it cannot get, and the engine writes that row without a code: the check
// beside the program and the check of a file on the program's connection never call a sound file
// damaged for it, and say that memory ran out. The same file damaged is still damaged.
TEST_P(Seitenausserhalb, ShortOfMemoryAPageOutsideTheTablesIsNeverDamage) {
  const QString pfad = dir.filePath("t.mdb");
  GetParam().anlegen(pfad, {});
  EXPECT_GT(test::zeilenOhneCode(pfad), 0);
  const QString speicher = QStringLiteral("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  Seitenpruefer p;
  for (const sqlite3_int64 frei : test::feineSpeichergrenzen()) {
    SCOPED_TRACE(frei);
    {
      test::Speichergrenze grenze;
      bool gesetzt = false;
      // once the check's connection has read the schema, as the one of the program has
      int gelesen = 0;
      seitenpruefbremseSetzen([&] {
        if (++gelesen == 3 && !gesetzt) {
          gesetzt = true;
          test::speichergrenzeSetzen(frei);
        }
      });
      const Seitenpruefer::Befund b = p.pruefen(pfad);
      seitenpruefbremseSetzen({});
      grenze.aufheben();
      EXPECT_NE(int(b), int(Seitenpruefer::Befund::Beschaedigt));
      if (b == Seitenpruefer::Befund::Offen) EXPECT_EQ(p.grund().toStdString(), speicher.toStdString());
    }
    Datenbank d;
    d.oeffnen(pfad);
    Pruefbefund befund;
    {
      test::Speichergrenze grenze;
      test::speichergrenzeSetzen(frei);
      befund = seitenpruefen(d, QStringLiteral("PRAGMA quick_check(1)"));
    }
    EXPECT_NE(int(befund.art), int(Pruefbefund::Art::Beschaedigt)) << befund.text.toStdString();
    if (befund.art == Pruefbefund::Art::Ungeprueft) EXPECT_EQ(befund.text.toStdString(), speicher.toStdString());
  }
  ASSERT_TRUE(GetParam().beschaedigen(pfad));
  EXPECT_EQ(int(p.pruefen(pfad)), int(Seitenpruefer::Befund::Beschaedigt));
  Datenbank d;
  d.oeffnen(pfad);
  EXPECT_EQ(int(seitenpruefen(d, QStringLiteral("PRAGMA quick_check(1)")).art), int(Pruefbefund::Art::Beschaedigt));
}

INSTANTIATE_TEST_SUITE_P(
    Pruefbefund, Seitenausserhalb,
    ::testing::ValuesIn(test::pruefdateien()), test::pruefdateiname);
