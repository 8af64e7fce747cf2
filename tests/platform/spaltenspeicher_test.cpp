#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "common/nebenleseprobe.h"
#include "platform/datenbank.h"
#include "platform/faeden.h"
#include "platform/spaltenspeicher.h"

using namespace ebrix;

namespace {

// The cells of column c, top to bottom.
QStringList spalte(const Gitterzeilen& g, int c) {
  QStringList l;
  for (int r = 0; r < int(g.zeilen.size()); ++r) l << g.zelle(r, c).toString();
  return l;
}

// Rows filled from a query over the whole table, as the grid fills them.
Gitterzeilen lesen(Datenbank& db, const QString& sql, int von = 0, std::vector<int>* werte = nullptr,
                   std::vector<int>* zahlen = nullptr) {
  Gitterzeilen g;
  Abfrage a = db.abfrage(sql);
  g.kompakt = kompaktLesen(a, von, &g.zeilen, werte, zahlen);
  return g;
}

// Rows holding their own cells (as the windows add them), one text per row in column 0.
Gitterzeilen eigene(const QStringList& texte) {
  Gitterzeilen g;
  for (const QString& t : texte) g.zeilen.push_back(Zeile::ausZellen({t}));
  return g;
}

QStringList geordnet(const Gitterzeilen& g, const std::vector<int>& folge, int c = 0) {
  QStringList l;
  for (const int r : folge) l << g.zelle(r, c).toString();
  return l;
}

struct Datenbankfall : ::testing::Test {
  Datenbank db;
  void SetUp() override { db.oeffnen(":memory:"); }
};

}  // namespace

// ------------------------------------------------------------------ fill from a query

TEST_F(Datenbankfall, FillShowsEachValueAsTheGridShowsItAndCountsValuesAndNumbers) {
  db.jetddl("create table Waren(Name TEXT (20), Datum DATETIME, Anzahl LONG, Gewicht SINGLE, ID COUNTER)");
  db.einfuegen("Waren", {{"Name", "Möhre\tgelb"}, {"Datum", "03.04.2024"}, {"Anzahl", 3}, {"Gewicht", 14.37}});
  db.einfuegen("Waren", {{"Name", "Kohl"}, {"Anzahl", -12}});
  db.einfuegen("Waren", {{"Datum", "29.02.2024"}, {"Gewicht", 2.5}});
  std::vector<int> werte, zahlen;
  const Gitterzeilen g = lesen(db, "select ID, Name, Datum, Anzahl, Gewicht from Waren order by ID", 1, &werte, &zahlen);
  ASSERT_EQ(g.zeilen.size(), 3u);
  EXPECT_EQ(spalte(g, 0), QStringList({"Möhre\tgelb", "Kohl", ""}));
  EXPECT_EQ(spalte(g, 1), QStringList({"03.04.2024", "", "29.02.2024"}));
  EXPECT_EQ(spalte(g, 2), QStringList({"3", "-12", ""}));
  EXPECT_EQ(spalte(g, 3), QStringList({"14,37", "", "2,5"}));
  EXPECT_EQ(werte, std::vector<int>({2, 2, 2, 2}));
  EXPECT_EQ(zahlen, std::vector<int>({0, 0, 2, 2}));
  // The column before von is each row's record key, not a cell.
  EXPECT_EQ(g.zeilen[0].schluessel, 1);
  EXPECT_EQ(g.zeilen[2].schluessel, 3);
  EXPECT_EQ(g.anzahl(g.zeilen[0]), 4);
  EXPECT_EQ(g.zellen(g.zeilen[1]), QStringList({"Kohl", "", "-12", ""}));
  EXPECT_EQ(g.zelle(0, 4), QStringView());  // beyond the columns
}

// Few distinct texts are kept as codes into one list; nearly distinct ones back to back. Either
// way every row reads back its own value, also past a block of rows.
TEST_F(Datenbankfall, RepeatedValuesAreCodedOnceAndDistinctOnesKeptDirect) {
  db.ausfuehren("create table t(art TEXT, nr INTEGER)");
  {
    Transaktion t(db);
    static const char* const arten[] = {"Sau", "Eber", "Mast", "Ferkel"};
    for (int i = 0; i < 70000; ++i)
      db.ausfuehren("insert into t values (?, ?)", {i % 5 == 4 ? QVariant() : QVariant(arten[i % 5]), i * 7});
    t.bestaetigen();
  }
  const Gitterzeilen g = lesen(db, "select art, nr from t order by rowid");
  ASSERT_EQ(g.zeilen.size(), 70000u);
  const Kompaktspalte& art = g.kompakt->spalten[0];
  EXPECT_FALSE(art.direkt);
  EXPECT_EQ(art.woerter.size(), 5u);  // Null and the four kinds
  EXPECT_TRUE(g.kompakt->spalten[1].direkt);
  for (const int r : {0, 3, 4, 65535, 65536, 65537, 69999}) {
    EXPECT_EQ(g.zelle(r, 0), r % 5 == 4 ? QString() : QString(QStringList{"Sau", "Eber", "Mast", "Ferkel"}[r % 5]));
    EXPECT_EQ(g.zelle(r, 1), QString::number(r * 7));
  }
  const QHash<QString, qint64> h = g.haeufigkeiten(0);
  EXPECT_EQ(h.value("Sau"), 14000);
  EXPECT_EQ(h.value(""), 14000);
  EXPECT_EQ(g.haeufigkeiten(1).size(), 70000);
}

// Whether a column keeps codes or its texts decides a big list's memory: values that repeat over
// the whole read stay coded even where the first thousands of rows are all different (the weights
// of the sows come before those of the piglets); only values that stay distinct go direct.
TEST_F(Datenbankfall, OnlyColumnsOfDistinctValuesGoDirect) {
  struct Fall {
    const char* name;
    std::function<QVariant(int)> wert;
    bool direkt;
  };
  const std::vector<Fall> faelle = {
      {"weights, first 3000 rows all new", [](int i) { return QVariant(i % 3000 + 0.25); }, false},
      {"prices drawn from 20000", [z = std::make_shared<QRandomGenerator>(7)](int) {
         return QVariant(double(z->bounded(20000)) / 8.0 + 1); }, false},
      {"texts, first 3000 rows all new", [](int i) { return QVariant("T" + QString::number(i % 3000)); }, false},
      {"keys", [](int i) { return QVariant(i * 3); }, true},
      {"distinct texts after empty ones", [](int i) { return QVariant(i < 50 ? QString("") : "N" + QString::number(i)); }, true},
  };
  for (const Fall& f : faelle) {
    db.ausfuehren("drop table if exists t");
    db.ausfuehren("create table t(x)");
    QStringList erwartet;
    {
      Transaktion t(db);
      for (int i = 0; i < 30000; ++i) {
        const QVariant v = f.wert(i);
        db.ausfuehren("insert into t values (?)", {v});
        erwartet << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest).replace('.', ',') : v.toString());
      }
      t.bestaetigen();
    }
    const Gitterzeilen g = lesen(db, "select x from t order by rowid");
    EXPECT_EQ(g.kompakt->spalten[0].direkt, f.direkt) << f.name;
    EXPECT_EQ(spalte(g, 0), erwartet) << f.name;
  }
}

// A column keeps one byte a row while it has at most 255 texts and Null; the next text widens
// every code so far, also those of full blocks before, and a join of parts of either width reads
// back every row.
TEST_F(Datenbankfall, CodesWidenPastOneByte) {
  struct Fall {
    const char* name;
    int zeilen;
    std::function<int(int)> wert;  // the text of row i is "W" + wert(i)
    bool schmal;
  };
  const std::vector<Fall> faelle = {
      {"200 texts over two blocks", 70000, [](int i) { return i % 200; }, true},
      {"255 texts and Null", 3000, [](int i) { return i % 256; }, true},
      {"wider after a full block", 70000, [](int i) { return i < 66000 ? i % 200 : i % 1000; }, false},
      {"wider in the first rows", 300, [](int i) { return i; }, false},
  };
  std::vector<std::shared_ptr<Kompaktspeicher>> teile;
  std::vector<std::vector<Zeile>> teilzeilen;
  QStringList alle;
  for (const Fall& f : faelle) {
    db.ausfuehren("drop table if exists t");
    db.ausfuehren("create table t(x)");
    QStringList erwartet;
    {
      Transaktion t(db);
      for (int i = 0; i < f.zeilen; ++i) {
        const int w = f.wert(i);
        const QVariant v = w == 255 ? QVariant() : QVariant("W" + QString::number(w));
        db.ausfuehren("insert into t values (?)", {v});
        erwartet << v.toString();
      }
      t.bestaetigen();
    }
    const Gitterzeilen g = lesen(db, "select x from t order by rowid");
    EXPECT_FALSE(g.kompakt->spalten[0].direkt) << f.name;
    EXPECT_EQ(g.kompakt->spalten[0].schmal, f.schmal) << f.name;
    EXPECT_EQ(spalte(g, 0), erwartet) << f.name;
    EXPECT_EQ(g.haeufigkeiten(0).value(erwartet.last()), erwartet.count(erwartet.last())) << f.name;
    Abfrage a = db.abfrage("select x from t order by rowid");
    teilzeilen.emplace_back();
    teile.push_back(kompaktLesen(a, 0, &teilzeilen.back()));
    alle += erwartet;
  }
  Gitterzeilen g;
  g.kompakt = kompaktVerbinden(std::move(teile), std::move(teilzeilen), &g.zeilen);
  EXPECT_FALSE(g.kompakt->spalten[0].schmal);
  EXPECT_EQ(spalte(g, 0), alle);
}

// ------------------------------------------------------------------ sort order

namespace {
struct Sortierfall {
  const char* name;
  int typ;
  bool absteigend;
  QStringList zellen;
  QStringList erwartet;
};
class Sortierung : public ::testing::TestWithParam<Sortierfall> {};
}  // namespace

// The same order whether the rows hold their own cells or come coded from a query.
TEST_P(Sortierung, RowsComeInTheOrderOfTheirColumnType) {
  const Sortierfall& f = GetParam();
  const Gitterzeilen e = eigene(f.zellen);
  EXPECT_EQ(geordnet(e, sortierfolge(e, {{0, f.typ}}, f.absteigend)), f.erwartet);

  Datenbank db;
  db.oeffnen(":memory:");
  db.ausfuehren("create table t(x TEXT)");
  for (const QString& z : f.zellen) db.ausfuehren("insert into t values (?)", {z});
  const Gitterzeilen k = lesen(db, "select x from t order by rowid");
  EXPECT_EQ(geordnet(k, sortierfolge(k, {{0, f.typ}}, f.absteigend)), f.erwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Spaltenspeicher, Sortierung,
    ::testing::Values(
        // No date before every date; day and month may have one digit.
        Sortierfall{"Date", 2, false, {"03.04.2024", "kein", "1.2.2023", "31.12.2023", "30.02.2024"},
                    {"kein", "30.02.2024", "1.2.2023", "31.12.2023", "03.04.2024"}},
        Sortierfall{"DateDescending", 2, true, {"03.04.2024", "", "1.2.2023"}, {"03.04.2024", "1.2.2023", ""}},
        // German numbers: thousands dots, decimal comma; no number first; equal values stay in order.
        Sortierfall{"Number", 1, false, {"1.234,5", "-3", "x", "12,5", "1.234,50", "9"},
                    {"x", "-3", "9", "12,5", "1.234,5", "1.234,50"}},
        // German collation, case-blind: umlauts beside their letter; equal texts keep their order.
        Sortierfall{"Text", 0, false, {"Birne", "apfel", "Ärger", "Apfel", "Zebra", ""},
                    {"", "apfel", "Apfel", "Ärger", "Birne", "Zebra"}},
        Sortierfall{"TextDescending", 0, true, {"Birne", "apfel", "Ärger", "Apfel"},
                    {"Birne", "Ärger", "apfel", "Apfel"}}),
    [](const ::testing::TestParamInfo<Sortierfall>& i) { return std::string(i.param.name); });

// A row edited into cells of its own sorts between the coded texts where it belongs.
TEST_F(Datenbankfall, AnEditedRowSortsAmongTheCodedOnes) {
  db.ausfuehren("create table t(x TEXT, y TEXT)");
  for (const char* x : {"Delta", "Alpha", "Delta", "Gamma"}) db.ausfuehren("insert into t values (?, 'a')", {x});
  Gitterzeilen g = lesen(db, "select x, y from t order by rowid");
  g.zelleSetzen(g.zeilen[0], 0, "Beta");
  g.zelleSetzen(g.zeilen[3], 0, "Delta");
  EXPECT_EQ(geordnet(g, sortierfolge(g, {{0, 0}}, false)), QStringList({"Alpha", "Beta", "Delta", "Delta"}));
  EXPECT_EQ(sortierfolge(g, {{0, 0}}, false), std::vector<int>({1, 0, 2, 3}));
  EXPECT_EQ(g.haeufigkeiten(0).value("Delta"), 2);
}

TEST(Spaltenspeicher, LaterKeysDecideWhereEarlierOnesAreEqual) {
  Gitterzeilen g;
  for (const auto& [a, b] : std::vector<std::pair<QString, QString>>{{"2", "b"}, {"1", "c"}, {"2", "a"}, {"1", "a"}})
    g.zeilen.push_back(Zeile::ausZellen({a, b}));
  EXPECT_EQ(sortierfolge(g, {{0, 1}, {1, 0}}, false), std::vector<int>({3, 1, 2, 0}));
  EXPECT_EQ(sortierfolge(g, {{0, 1}, {1, 0}}, true), std::vector<int>({0, 2, 1, 3}));
}

// ------------------------------------------------------------------ random round trips

// Random texts (TABs, umlauts, characters beyond Latin-1, empty), whole numbers and Nulls, in
// random amounts on either side of the switch from codes to direct texts: every cell reads back
// as stored, and the coded rows sort as the same rows with cells of their own.
TEST_F(Datenbankfall, RandomValuesComeBackUnchangedAndSortAsOwnCells) {
  QRandomGenerator zufall(20240517);
  static const QString zeichen = QStringLiteral("abcXYZ äöüß\t€ŁΩ0123456789.,-");
  for (int lauf = 0; lauf < 6; ++lauf) {
    db.ausfuehren("drop table if exists t");
    db.ausfuehren("create table t(x)");
    const int n = int(zufall.bounded(1, 9000));
    const int vielfalt = int(zufall.bounded(1, lauf % 2 ? 6000 : 40));  // few or many distinct values
    QStringList erwartet;
    {
      Transaktion t(db);
      for (int i = 0; i < n; ++i) {
        const int w = int(zufall.bounded(vielfalt));
        QVariant v;
        if (w % 7 == 0) {
          v = QVariant();
        } else if (w % 3 == 0) {
          v = qint64(w) * (w % 2 ? -104729 : 1);
        } else {
          QRandomGenerator teil{quint32(w)};
          QString s;
          for (int k = int(teil.bounded(0, 9)); k > 0; --k) s += zeichen[int(teil.bounded(qsizetype(zeichen.size())))];
          v = s;
        }
        db.ausfuehren("insert into t values (?)", {v});
        erwartet << (v.isNull() ? QString() : v.toString());
      }
      t.bestaetigen();
    }
    const Gitterzeilen k = lesen(db, "select x from t order by rowid");
    ASSERT_EQ(spalte(k, 0), erwartet) << "run " << lauf;
    const Gitterzeilen e = eigene(erwartet);
    for (const int typ : {0, 1}) {
      const bool ab = zufall.bounded(2) == 1;
      EXPECT_EQ(sortierfolge(k, {{0, typ}}, ab), sortierfolge(e, {{0, typ}}, ab)) << "run " << lauf << " type " << typ;
    }
  }
}

// Number and date texts: a value written out reads back as the same value.
TEST(Spaltenspeicher, RandomNumbersAndDatesReadBack) {
  QRandomGenerator zufall(7);
  for (int i = 0; i < 2000; ++i) {
    const qint64 ganz = qint64(zufall.bounded(2000000)) - 1000000;
    QString t = QString::number(ganz / 100) + "," + QString::number(std::abs(ganz % 100)).rightJustified(2, '0');
    if (ganz < 0 && ganz / 100 == 0) t.prepend('-');
    EXPECT_DOUBLE_EQ(zahlAusText(t), double(ganz) / 100) << qPrintable(t);
    const QDate d = QDate(1990, 1, 1).addDays(zufall.bounded(20000));
    EXPECT_EQ(datumsschluessel(d.toString("dd.MM.yyyy")), d.year() * 10000 + d.month() * 100 + d.day());
  }
  EXPECT_TRUE(std::isnan(zahlAusText(u"12a")));
  EXPECT_EQ(datumsschluessel(u"31.04.2024"), 0);
}

// ------------------------------------------------------------------ reading in parts

namespace {
// A table of a file database with a row key, as the grid binds it: few kinds, distinct numbers,
// dates, Nulls and texts beyond Latin-1.
struct Teilfall : ::testing::Test {
  QTemporaryDir ordner;
  Datenbank db;
  void SetUp() override {
    db.oeffnen(ordner.filePath("t.mdb"));
    db.jetddl("create table Tiere(Art TEXT (10), Nummer TEXT (20), Datum DATETIME, Gewicht SINGLE, ID COUNTER)");
    db.ausfuehren("create index Tiere_nummer on Tiere(Nummer)");
    QRandomGenerator z(11);
    Transaktion t(db);
    for (int i = 0; i < 3000; ++i) {
      if (i % 97 == 5) {
        db.ausfuehren("delete from Tiere where ID = ?", {i - 3});  // gaps in the keys
      }
      db.einfuegen("Tiere", {{"Art", QStringList{"Sau", "Eber", "Ferkel", "Łoś"}[int(z.bounded(4))]},
                             {"Nummer", QString::number(z.bounded(100000))},
                             {"Datum", z.bounded(5) ? QDate(2020, 1, 1).addDays(z.bounded(900)).toString("dd.MM.yyyy") : ""},
                             {"Gewicht", z.bounded(3) ? QVariant(z.bounded(2000) / 8.0) : QVariant()}});
    }
    t.bestaetigen();
  }
  static constexpr const char* kSql = "select rowid as schl, Art, Nummer, Datum, Gewicht from Tiere";
  Gitterzeilen ganz(const QString& sql) {
    Gitterzeilen g;
    Abfrage a = db.abfrage(sql);
    g.kompakt = kompaktLesen(a, 1, &g.zeilen);
    return g;
  }
  static QStringList alles(const Gitterzeilen& g) {
    QStringList l;
    for (const Zeile& z : g.zeilen) l << QString::number(z.schluessel) + "|" + g.zellen(z).join("|");
    return l;
  }
};
}  // namespace

// Read in parts on connections of their own, the rows come in the same order with the same cells
// and keys as read at once; also when a column holds more texts than one part.
TEST_F(Teilfall, PartsGiveTheRowsOfOneRead) {
  const QStringList erwartet = alles(ganz(kSql));
  for (const int teile : {2, 3, 7}) {
    Gitterzeilen g;
    Abfrage typen = db.abfrage(kSql);
    g.kompakt = kompaktLesenInTeilen(db, typen, kSql, {}, "Tiere", "schl", teile, &g.zeilen, 1);
    ASSERT_TRUE(g.kompakt) << teile;
    EXPECT_EQ(alles(g), erwartet) << teile;
    EXPECT_EQ(g.haeufigkeiten(0), ganz(kSql).haeufigkeiten(0));
  }
}

// Another program appends rows and removes one while the parts are read: the parts together
// show all of it or none of it, never lose a row; a part that cannot be read fails the read.
TEST_F(Teilfall, PartsReadOneStateAndPassOnAFailure) {
  auto lesen = [&] {
    Gitterzeilen g;
    Abfrage typen = db.abfrage(kSql);
    g.kompakt = kompaktLesenInTeilen(db, typen, kSql, {}, "Tiere", "schl", 3, &g.zeilen, 1);
    EXPECT_TRUE(g.kompakt);
    return g.kompakt ? alles(g) : QStringList();
  };
  test::Fremdschreiber s(db.pfad(), [](Datenbank& d) {
    d.ausfuehren("insert into Tiere (Art, Nummer) values ('Sau', 'neu1'), ('Eber', 'neu2')");
    d.ausfuehren("delete from Tiere where ID = (select min(ID) from Tiere)");
  });
  const QStringList vorher = alles(ganz(kSql));
  s.lauern();
  const QStringList waehrend = lesen();
  s.aufhoeren();
  EXPECT_EQ(s.durch(), 0);
  EXPECT_EQ(waehrend, vorher);
  ASSERT_TRUE(s.festschreiben());
  const QStringList danach = lesen();
  EXPECT_EQ(danach.size(), vorher.size() + 1);
  EXPECT_EQ(danach, alles(ganz(kSql)));
  // A commit after the rowid bounds were looked up but before the parts hold their reads: the
  // rows it appends past the last bound are read as well.
  test::Fremdschreiber nachgrenzen(db.pfad(), [](Datenbank& d) {
    d.ausfuehren("insert into Tiere (Art, Nummer) values ('Sau', 'spaet1'), ('Sau', 'spaet2')");
  });
  nebenleseprobe.vorher = [&] { nachgrenzen.festschreiben(); };
  const QStringList spaet = lesen();
  nebenleseprobe = {};
  EXPECT_EQ(nachgrenzen.durch(), 1);
  EXPECT_EQ(spaet.size(), danach.size() + 2);
  EXPECT_EQ(spaet, alles(ganz(kSql)));
  for (const int teil : {0, 2}) {
    test::Teilfehler fehler(teil);
    Abfrage typen = db.abfrage(kSql);
    std::vector<Zeile> zeilen;
    EXPECT_THROW(kompaktLesenInTeilen(db, typen, kSql, {}, "Tiere", "schl", 3, &zeilen, 1), DatenbankFehler) << teil;
  }
}

// Where parts could not give the order of the whole, or could not see the same rows, nothing is
// read in parts.
TEST_F(Teilfall, NoPartsWhereTheOrderOrTheRowsCouldDiffer) {
  struct Fall {
    const char* sql;
    bool transaktion;
  };
  for (const Fall& f : {Fall{"select rowid as schl, Art from Tiere order by Nummer", false},
                        Fall{"select rowid as schl, Art from Tiere where Nummer = '5'", false},
                        Fall{"select rowid as schl, Art from Tiere", true}}) {
    std::optional<Transaktion> t;
    if (f.transaktion) t.emplace(db);
    Abfrage typen = db.abfrage(f.sql);
    std::vector<Zeile> zeilen;
    EXPECT_FALSE(kompaktLesenInTeilen(db, typen, f.sql, {}, "Tiere", "schl", 4, &zeilen, 1)) << f.sql;
    EXPECT_TRUE(zeilen.empty());
  }
}

// Joined parts: each distinct text keeps one code over all parts; past the most codes the column
// keeps its texts directly. Random parts give the cells of one read either way.
TEST(Spaltenspeicher, RandomPartsJoinToTheirRows) {
  QRandomGenerator zufall(99);
  for (int lauf = 0; lauf < 4; ++lauf) {
    QStringList alle;
    std::vector<std::shared_ptr<Kompaktspeicher>> teile;
    std::vector<std::vector<Zeile>> teilzeilen;
    const int vielfalt = lauf < 2 ? 50 : 70000;
    for (int t = int(zufall.bounded(1, 5)); t > 0; --t) {
      Datenbank db;
      db.oeffnen(":memory:");
      db.ausfuehren("create table t(x)");
      Transaktion tr(db);
      for (int n = int(zufall.bounded(0, lauf < 3 ? 3000 : 40000)); n > 0; --n) {
        const int w = int(zufall.bounded(vielfalt));
        const QVariant v = w == 0 ? QVariant() : QVariant("w" + QString::number(w));
        db.ausfuehren("insert into t values (?)", {v});
        alle << v.toString();
      }
      tr.bestaetigen();
      Abfrage a = db.abfrage("select x from t order by rowid");
      teilzeilen.emplace_back();
      teile.push_back(kompaktLesen(a, 0, &teilzeilen.back()));
    }
    Gitterzeilen g;
    g.kompakt = kompaktVerbinden(std::move(teile), std::move(teilzeilen), &g.zeilen);
    EXPECT_EQ(spalte(g, 0), alle) << "run " << lauf;
    if (lauf < 2) EXPECT_FALSE(g.kompakt->spalten[0].direkt);
  }
}

namespace {
// Takes the test hooks away however a test ends.
struct Startprobe {
  Startprobe() = default;
  ~Startprobe() {
    fadenstartprobeSetzen({});
    kodierprobeSetzen({});
    nebenleseprobe = {};
  }
};
}  // namespace

// No thread to be had (the system has none left, or no memory for one) while a big list is read in
// parts and sorted: the calling thread reads, codes, joins and sorts it all itself, with the same
// rows in the same order as with threads; where some threads start, they share the work.
TEST(Spaltenspeicher, WithoutAThreadToBeHadTheCallerReadsAndSortsTheListItself) {
  QTemporaryDir ordner;
  Datenbank db;
  db.oeffnen(ordner.filePath("t.mdb"));
  db.jetddl("create table Tiere(Art TEXT (10), Nummer TEXT (20), ID COUNTER)");
  // 60,000 rows: four parts of more than one run of rows each, joined and sorted on several threads
  db.ausfuehren(
      "insert into Tiere(Art, Nummer) select case i % 3 when 0 then 'Sau' when 1 then 'Eber' else 'Mast' end, "
      "printf('N%05d', (i * 7919) % 60000) from (with recursive z(i) as (select 1 union all select i + 1 from z "
      "where i < 60000) select i from z)");
  const QString sql = QStringLiteral("select rowid as schl, Art, Nummer from Tiere");
  const auto lesen = [&](QStringList* zeilen, QStringList* sortiert) {
    Gitterzeilen g;
    Abfrage typen = db.abfrage(sql);
    g.kompakt = kompaktLesenInTeilen(db, typen, sql, {}, "Tiere", "schl", 4, &g.zeilen, 1);
    ASSERT_TRUE(g.kompakt);
    for (const Zeile& z : g.zeilen) *zeilen << QString::number(z.schluessel) + "|" + g.zellen(z).join("|");
    *sortiert = geordnet(g, sortierfolge(g, {{1, 0}}, true), 1);
  };
  QStringList erwartet, erwartetSortiert;
  lesen(&erwartet, &erwartetSortiert);
  ASSERT_EQ(erwartet.size(), 60000);
  ASSERT_EQ(erwartetSortiert.first(), "N59999");

  const std::system_error keinFaden(std::make_error_code(std::errc::resource_unavailable_try_again));
  const struct {
    const char* name;
    std::function<void(int versuch)> start;  // throws as a start that finds no thread would
    bool einFaden;                           // no start at all succeeds
  } faelle[] = {
      {"system_error", [&](int) { throw keinFaden; }, true},
      {"bad_alloc", [](int) { throw std::bad_alloc(); }, true},
      {"every second start", [&](int v) { if (v % 2 == 1) throw keinFaden; }, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Startprobe probe;
    std::atomic<int> versuche{0};
    std::mutex m;
    std::set<std::thread::id> faeden;
    const auto merken = [&] {
      std::lock_guard<std::mutex> l(m);
      faeden.insert(std::this_thread::get_id());
    };
    fadenstartprobeSetzen([&] { f.start(versuche++); });
    kodierprobeSetzen(merken);
    nebenleseprobe.teil = [&](Datenbank&, int) { merken(); };
    QStringList zeilen, sortiert;
    lesen(&zeilen, &sortiert);
    EXPECT_GT(versuche.load(), 0);  // threads were asked for
    EXPECT_EQ(zeilen, erwartet);
    EXPECT_EQ(sortiert, erwartetSortiert);
    if (f.einFaden) EXPECT_EQ(faeden, std::set<std::thread::id>{std::this_thread::get_id()});
  }
}
