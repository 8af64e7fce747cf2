// The prepared statement of the database layer and the identifier check beside it.
#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

#include "platform/anweisung.h"
#include "platform/datenbank.h"

using namespace ebrix;

namespace {

// Each test gets a fresh database file in a temporary folder, with a Name field limited to 5
// characters.
struct Anweisungen : ::testing::Test {
  QTemporaryDir dir;
  Datenbank db;
  void SetUp() override {
    db.oeffnen(dir.filePath("t.mdb"));
    db.jetddl("create table Tiere(Name TEXT (5), Datum DATETIME, Anzahl SHORT, Gewicht SINGLE, ID COUNTER)");
  }
};

TEST_F(Anweisungen, EinmalVorbereitetVieleZeilenGeschriebenUndGelesen) {
  Anweisung schreiben(db, "insert into Tiere (Name, Datum, Anzahl, Gewicht) values (?, ?, ?, ?)");
  for (int i = 0; i < 3; ++i) {
    // Parameters are numbered from 1; the second row gets NULL for Anzahl.
    schreiben.binden(1, QString("Ä%1").arg(i));
    schreiben.binden(2, QVariant(QDate(2024, 2, 27 + i)));
    if (i == 1)
      schreiben.bindennull(3);
    else
      schreiben.binden(3, i);
    schreiben.binden(4, 1.5 * i);
    schreiben.ausfuehren();
    EXPECT_EQ(schreiben.geaendert(), 1);
  }
  Anweisung lesen(db, "select Name, Datum, Anzahl, Gewicht, ID from Tiere where ID >= ? order by ID");
  // The condition ID >= 2 selects the second and third rows written above.
  lesen.binden(1, qint64(2));
  ASSERT_TRUE(lesen.schritt());
  EXPECT_EQ(lesen.spaltenanzahl(), 5);
  EXPECT_EQ(lesen.qtext(0), "Ä1");
  EXPECT_EQ(lesen.text(1), "2024-02-28");  // as stored, no conversion
  EXPECT_TRUE(lesen.istnull(2));
  EXPECT_TRUE(lesen.istdezimal(3));
  EXPECT_DOUBLE_EQ(lesen.dezimal(3), 1.5);
  ASSERT_TRUE(lesen.schritt());
  EXPECT_TRUE(lesen.istganzzahl(2));
  EXPECT_EQ(lesen.zahl(2), 2);
  EXPECT_TRUE(lesen.isttext(1));
  // Only two rows match, so a third step returns false.
  EXPECT_FALSE(lesen.schritt());
  // Reset and run again with another value.
  lesen.zuruecksetzen();
  lesen.binden(1, qint64(3));
  ASSERT_TRUE(lesen.schritt());
  EXPECT_EQ(lesen.zahl(4), 3);
}

// The cell read in one call agrees with the kind and value read one by one, for every kind of
// stored value (a text with a NUL byte keeps its length).
TEST_F(Anweisungen, ZelleInEinemAufrufWieEinzelnGelesen) {
  // The last value is 2^53 + 1, which a double cannot hold exactly, so it checks that integers are
  // read without loss.
  Anweisung lesen(db, "select null, 42, -1.25, 'Sau', '', cast(x'41004243' as text), x'0102', 9007199254740993");
  ASSERT_TRUE(lesen.schritt());
  using A = Anweisung::Speicherart;
  const A arten[] = {A::Null, A::Ganzzahl, A::Dezimal, A::Text, A::Text, A::Text, A::Binaer, A::Ganzzahl};
  for (int i = 0; i < lesen.spaltenanzahl(); ++i) {
    SCOPED_TRACE(i);
    const A art = lesen.speicherart(i);  // before any text is read: reading one may change the kind
    const Anweisung::Zelle z = lesen.zelle(i);
    EXPECT_EQ(z.art, arten[i]);
    EXPECT_EQ(z.art, art);
    if (z.art == A::Ganzzahl) EXPECT_EQ(z.zahl, lesen.zahl(i));
    if (z.art == A::Dezimal) EXPECT_EQ(z.dezimal, lesen.dezimal(i));
    if (z.art == A::Text || z.art == A::Binaer) EXPECT_EQ(z.text, lesen.text(i));
  }
  // The cast text keeps its NUL byte, so its length is 4 and not 1.
  EXPECT_EQ(lesen.zelle(5).text, std::string_view("A\0BC", 4));
  EXPECT_EQ(lesen.zelle(7).zahl, 9007199254740993LL);
}

TEST_F(Anweisungen, FehlerAufDeutsch) {
  // An unknown table already fails while the statement is prepared.
  EXPECT_THROW(Anweisung(db, "select * from Gibtsnicht"), DatenbankFehler);
  try {
    Anweisung(db, "select 1; select 2");
    ADD_FAILURE() << "zwei Anweisungen angenommen";
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Interner Fehler: mehrere SQL-Anweisungen in einem Aufruf.");
  }
  Anweisung zulang(db, "insert into Tiere (Name) values (?)");
  // Seven characters exceed the TEXT (5) field; the error only comes when the statement is run.
  zulang.binden(1, "abcdefg");
  try {
    zulang.ausfuehren();
    ADD_FAILURE() << "zu langer Text angenommen";
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Der Text für das Feld \"Name\" ist zu lang (höchstens 5 Zeichen).");
  }
  // A database that was never opened is rejected when a statement is built on it.
  Datenbank zu;
  try {
    Anweisung(zu, "select 1");
    ADD_FAILURE() << "geschlossene Datenbank angenommen";
  } catch (const DatenbankFehler& e) {
    EXPECT_EQ(e.meldung, "Die Datenbank ist nicht geöffnet.");
  }
}

// Table and field names from settings reach SQL only checked and quoted, in the schema's spelling.
TEST_F(Anweisungen, BezeichnerGeprueftUndZitiert) {
  // Names are matched without regard to case and returned quoted in the schema's spelling.
  EXPECT_EQ(db.bezeichner("tiere"), "\"Tiere\"");
  EXPECT_EQ(db.bezeichner("TIERE", "gewicht"), "\"Gewicht\"");
  struct Fall {
    const char* tabelle;
    const char* feld;
    const char* meldung;
  };
  // Names that are not in the schema are rejected, and the message quotes them exactly as given.
  const Fall faelle[] = {
      {"Tiere\"; drop table Tiere; --", nullptr, "Die Tabelle \"Tiere\"; drop table Tiere; --\" fehlt."},
      {"Tiere", "Name\" from Tiere; --", "Die Tabelle \"Tiere\" hat kein Feld \"Name\" from Tiere; --\"."},
      {"Gibtsnicht", "Name", "Die Tabelle \"Gibtsnicht\" fehlt."},
      {"Tiere", "", "Die Tabelle \"Tiere\" hat kein Feld \"\"."},
  };
  for (const Fall& f : faelle) {
    try {
      f.feld ? db.bezeichner(f.tabelle, f.feld) : db.bezeichner(f.tabelle);
      ADD_FAILURE() << f.tabelle << " / " << (f.feld ? f.feld : "");
    } catch (const DatenbankFehler& e) {
      EXPECT_EQ(e.meldung.toStdString(), f.meldung);
    }
  }
  EXPECT_TRUE(db.tabellevorhanden("Tiere"));
}

}  // namespace
