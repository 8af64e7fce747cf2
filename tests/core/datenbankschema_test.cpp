#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <sqlite3.h>

#include "common/fehlerplatte.h"
#include "common/pruefdateien.h"
#include "common/speichergrenze.h"
#include "common/testdatenbank.h"
#include "core/datenbankschema.h"
#include "core/globals.h"
#include "platform/pruefung.h"

using namespace ebrix;

namespace {

QString typtext(const Spalte& s) {
  switch (s.typ) {
    case Feldtyp::Text: return QString("TEXT(%1)").arg(s.breite);
    case Feldtyp::Datum: return "DATETIME";
    case Feldtyp::Long: return "LONG";
    case Feldtyp::Integer: return "INTEGER";
    case Feldtyp::Short: return "SHORT";
    case Feldtyp::Single: return "SINGLE";
    case Feldtyp::Currency: return "CURRENCY";
    case Feldtyp::Counter: return "COUNTER";
    case Feldtyp::Unbekannt: return "?";
  }
  return "?";
}

QString spaltentext(Datenbank& db, const QString& tabelle) {
  QStringList r;
  for (const Spalte& s : db.spalten(tabelle)) r << s.name + " " + typtext(s);
  return r.join(", ");
}

// The data model as the farmer's files have always had it.
const QVector<QPair<QString, QString>> erwartet = {
    {"Sauen",
     "Art TEXT(6), Nummer TEXT(15), Gruppe TEXT(20), Stallnr TEXT(10), BoxDatum DATETIME, Ohrmarke TEXT(20), "
     "Tätowierung TEXT(20), Geburtsdatum DATETIME, Anz_Belegungen LONG, Anz_Ferkelungen LONG, "
     "Anz_Ferkel_Gesamt LONG, Anz_Ferkel_Lebend LONG, Rasse TEXT(20), Status TEXT(5), Statusabfrage TEXT(1), "
     "Belegungsart TEXT(1), N_Belegung DATETIME, N_Ferkelung DATETIME, L_Belegung DATETIME, "
     "L_Ferkelung DATETIME, L_Trächtigkeit DATETIME, L_Absetzung DATETIME, Mechanische_Amme TEXT(1), "
     "Zugangsdatum DATETIME, Zugangsgewicht_kg SINGLE, Einkaufspreis CURRENCY, Zugangsgrund TEXT(20), "
     "Lieferant TEXT(20), Abgangsdatum DATETIME, Abgangsgewicht_kg SINGLE, Verkaufspreis CURRENCY, "
     "Abgangsgrund TEXT(20), Abnehmer TEXT(20), Selektiert TEXT(1), Infos TEXT(100), Aenderung TEXT(1), "
     "ID COUNTER"},
    {"Belegung",
     "Datum DATETIME, Ebernr TEXT(15), Deckanzahl LONG, Belegungart TEXT(1), Belegungsstation TEXT(20), "
     "Kosten CURRENCY, Kommentar TEXT(20), Bemerkung TEXT(20), Kennung LONG, ID COUNTER"},
    {"Ferkelung",
     "Datum DATETIME, LNr SHORT, LNrJahr SHORT, Ferkel_Gesamt SHORT, Ferkel_Lebendig SHORT, Ferkel_Tot SHORT, "
     "Stück_Gewicht_kg SINGLE, Kosten CURRENCY, Kommentar TEXT(20), Bemerkung TEXT(20), Kennung LONG, "
     "ID COUNTER"},
    {"Absetzung",
     "Datum DATETIME, Anzahl_Ferkel SHORT, Stück_Gewicht_kg SINGLE, Kommentar TEXT(20), Bemerkung TEXT(20), "
     "Kennung LONG, ID COUNTER"},
    {"Trächtigkeit",
     "Datum DATETIME, Trächtig TEXT(1), Kosten CURRENCY, Kommentar TEXT(20), Bemerkung TEXT(20), "
     "Kennung LONG, ID COUNTER"},
    {"Verluste",
     "Datum DATETIME, Anzahl_Ferkel SHORT, Grund TEXT(20), Kosten CURRENCY, Muttersau TEXT(15), "
     "Kommentar TEXT(20), Bemerkung TEXT(20), Kennung LONG, ID COUNTER"},
    {"Verschiebung",
     "Datum DATETIME, Anzahl_Ferkel SHORT, Zu_Saunr TEXT(15), Kommentar TEXT(20), Bemerkung TEXT(20), "
     "Kennung LONG, ID COUNTER"},
    {"Behandlung",
     "Datum DATETIME, Behandlungsart TEXT(20), Medikament TEXT(20), Menge SINGLE, Einheit TEXT(2), "
     "Verabreichungsart TEXT(20), Wartezeit_Tage LONG, Wartezeit_Datum DATETIME, Tierarzt TEXT(20), "
     "Beleg_Nr TEXT(20), Kosten CURRENCY, Kommentar TEXT(20), Bemerkung TEXT(20), Kennung LONG, ID COUNTER"},
    {"Ferkelverkauf",
     "Datum DATETIME, Anzahl_Einkauf SHORT, Anzahl_Verkauf SHORT, Preis_je_Stück CURRENCY, Einnahmen CURRENCY, "
     "Ausgaben CURRENCY, Stück_Gewicht_kg SINGLE, Gesamtgewicht_kg SINGLE, Kunde TEXT(20), Muttersau TEXT(15), "
     "Kommentar TEXT(20), Kennung LONG, ID COUNTER"},
    {"Medikamente",
     "Medikament TEXT(20), Menge SINGLE, Einheit TEXT(2), Wartezeit_Tage LONG, Kosten_je_Gabe CURRENCY, "
     "Behandlungsart TEXT(20), Verabreichungsart TEXT(20), ID COUNTER"},
    {"Bestandsoptionen",
     "Tiergruppe TEXT(20), Tierart TEXT(7), Alter_von INTEGER, Alter_bis INTEGER, Zeit TEXT(6), "
     "Geschlecht TEXT(1), Wert CURRENCY, Mindestferkelung SHORT, Belegt TEXT(1), ID COUNTER"},
    {"Arbeitsplanoptionen",
     "Arbeitsart TEXT(20), Tage_von INTEGER, Tage_bis INTEGER, Bezugstermin TEXT(20), Aktiv_gross TEXT(20), "
     "Aktiv_klein TEXT(20), Erledigt_gross TEXT(20), Erledigt_klein TEXT(20), ID COUNTER"},
    {"Termine", "Terminart TEXT(20), Datum DATETIME, Wiederholung TEXT(15), ID COUNTER"},
    {"Stammdaten_Gruppe", "Inhalt TEXT(20)"},
    {"Stammdaten_Stallnummer", "Inhalt TEXT(10)"},
    {"Stammdaten_Rasse", "Inhalt TEXT(20)"},
    {"Stammdaten_Zugangsgrund", "Inhalt TEXT(20)"},
    {"Stammdaten_Abgangsgrund", "Inhalt TEXT(20)"},
    {"Stammdaten_Kunde", "Inhalt TEXT(20)"},
    {"Stammdaten_Bemerkung", "Inhalt TEXT(20)"},
};

QString zeilen(Datenbank& db, const QString& sql) {
  QStringList r;
  Abfrage a = db.abfrage(sql);
  while (a.naechste()) {
    QStringList z;
    for (int i = 0; i < a.spaltenanzahl(); ++i) z << a.text(i);
    r << z.join("|");
  }
  return r.join("\n");
}

using NeueDatenbank = ebrix::test::Testdatenbank;

}  // namespace

TEST_F(NeueDatenbank, HasExactlyTheTwentyTablesWithEveryFieldInOrder) {
  QStringList namen;
  for (const auto& [t, _] : erwartet) namen << t;
  EXPECT_EQ(db().tabellen(), namen);
  for (const auto& [t, felder] : erwartet) EXPECT_EQ(spaltentext(db(), t), felder) << t.toStdString();
  EXPECT_EQ(datenbankpfad, ordner() + "ebrix2.mdb");
  EXPECT_TRUE(QFileInfo::exists(ordner() + "ebrix2.mdb"));
  EXPECT_FALSE(QFileInfo::exists(ordner() + "ebrix2.mdb.neu"));
}

TEST_F(NeueDatenbank, HasTheThirtyThreeIndexesEachOnItsField) {
  const QString ist = zeilen(db(),
                             "select m.tbl_name, m.name, i.name from sqlite_master m, pragma_index_info(m.name) i "
                             "where m.type = 'index' and m.sql is not null order by m.tbl_name, m.name");
  QStringList soll = {
      "Absetzung|Absetzung_datum|Datum",         "Absetzung|Absetzung_kennung|Kennung",
      "Arbeitsplanoptionen|Arbeitsplanoptionen_arbeitsart|Arbeitsart",
      "Behandlung|Behandlung_datum|Datum",       "Behandlung|Behandlung_kennung|Kennung",
      "Behandlung|Behandlung_kosten|Kosten",     "Belegung|Belegung_datum|Datum",
      "Belegung|Belegung_kennung|Kennung",       "Belegung|Belegung_kosten|Kosten",
      "Bestandsoptionen|Bestandsoptionen_tiergruppe|Tiergruppe",
      "Ferkelung|Ferkelung_datum|Datum",         "Ferkelung|Ferkelung_kennung|Kennung",
      "Ferkelung|Ferkelung_kosten|Kosten",       "Ferkelverkauf|Ferkelverkauf_ausgaben|Ausgaben",
      "Ferkelverkauf|Ferkelverkauf_datum|Datum", "Ferkelverkauf|Ferkelverkauf_einnahmen|Einnahmen",
      "Ferkelverkauf|Ferkelverkauf_kennung|Kennung", "Ferkelverkauf|Ferkelverkauf_muttersau|Muttersau",
      "Medikamente|Medikamente_medikament|Medikament", "Sauen|Sauen_art|Art",
      "Sauen|Sauen_id|ID",                       "Sauen|Sauen_nummer|Nummer",
      "Sauen|Sauen_stallnr|Stallnr",             "Termine|Termine_datum|Datum",
      "Trächtigkeit|Trächtigkeit_datum|Datum",   "Trächtigkeit|Trächtigkeit_kennung|Kennung",
      "Trächtigkeit|Trächtigkeit_kosten|Kosten", "Verluste|Verluste_datum|Datum",
      "Verluste|Verluste_kennung|Kennung",       "Verluste|Verluste_kosten|Kosten",
      "Verluste|Verluste_muttersau|Muttersau",   "Verschiebung|Verschiebung_datum|Datum",
      "Verschiebung|Verschiebung_kennung|Kennung",
  };
  ASSERT_EQ(soll.size(), 33);
  QStringList istliste = ist.split('\n');
  istliste.sort();
  soll.sort();
  EXPECT_EQ(istliste, soll);
  EXPECT_EQ(db().wert("select count(*) from sqlite_master where type = 'index' and sql like '%unique%'").toInt(), 0);
}

// Every text field compares as the file's rule says (NOCASE: A to Z folded), and the schema and its
// indexes name no collation of the program's own, so that any SQLite tool reads and writes the file.
TEST_F(NeueDatenbank, TextFieldsCompareCaseBlindWithTheEnginesOwnCollationOnly) {
  int textfelder = 0;
  for (const auto& [t, _] : erwartet) {
    const QString sql = db().wert("select sql from sqlite_master where type = 'table' and name = ?", {t}).toString();
    for (const Spalte& s : db().spalten(t)) {
      if (s.typ != Feldtyp::Text) continue;
      ++textfelder;
      const QRegularExpression feld(QString(R"("%1" TEXT\(\d+\) COLLATE NOCASE )").arg(QRegularExpression::escape(s.name)));
      EXPECT_TRUE(feld.match(sql).hasMatch()) << t.toStdString() << "." << s.name.toStdString();
    }
  }
  EXPECT_EQ(textfelder, 72);  // every text field of the twenty tables
  QStringList namen;
  const QRegularExpression collate(R"(collate\s+("?)(\w+)\1)", QRegularExpression::CaseInsensitiveOption);
  Abfrage a = db().abfrage("select ifnull(sql, '') from sqlite_master");
  while (a.naechste())
    for (auto it = collate.globalMatch(a.text(0)); it.hasNext();) namen << it.next().captured(2).toUpper();
  namen.removeDuplicates();
  EXPECT_EQ(namen, QStringList{"NOCASE"});
  EXPECT_EQ(db().wert("select count(*) from sqlite_master m, pragma_index_xinfo(m.name) i where m.type = 'index' "
                      "and i.key = 1 and i.coll not in ('NOCASE', 'BINARY')")
                .toInt(),
            0);
  db().einfuegen("Belegung", {{"Ebernr", "E1"}});
  EXPECT_EQ(db().wert("select count(*) from Belegung where Ebernr = 'e1'").toInt(), 1);
}

TEST_F(NeueDatenbank, HasTheFourteenDefaultRowsInOrder) {
  EXPECT_EQ(zeilen(db(), "select Tiergruppe, Tierart, Alter_von, Alter_bis, Zeit, Geschlecht, Wert, "
                         "Mindestferkelung, Belegt, ID from Bestandsoptionen order by ID"),
            "Alle Schweine|Alle|0|99|Jahre|E|250|0|N|1\n"
            "Alle Sauen|Sau|0|99|Jahre|W|250|0|N|2\n"
            "Alle Eber|Eber|0|99|Jahre|M|250|0|N|3\n"
            "Belegte Sauen|Sau|0|99|Jahre|W|250|0|J|4");
  EXPECT_EQ(zeilen(db(), "select Arbeitsart, Tage_von, Tage_bis, Bezugstermin, Aktiv_gross, Aktiv_klein, "
                         "Erledigt_gross, Erledigt_klein, typeof(Aktiv_gross), ID from Arbeitsplanoptionen order by ID"),
            "Belegung|4|8|Letzte Absetzung|||Letzte Belegung|Letzte Absetzung|text|1\n"
            "Ferkelung|113|119|Letzte Belegung|||Letzte Ferkelung|Letzte Belegung|text|2\n"
            "Absetzung|28|32|Letzte Ferkelung|||Letzte Absetzung|Letzte Ferkelung|text|3\n"
            "Trächtigkeitskontr.|20|24|Letzte Belegung|||Letzte Trächtigkeit|Letzte Belegung|text|4");
  EXPECT_EQ(zeilen(db(), "select Inhalt from Stammdaten_Gruppe order by rowid"), "Zuchtsau\nLäufer\nZuchteber\nMastschwein");
  EXPECT_EQ(zeilen(db(), "select Inhalt from Stammdaten_Rasse order by rowid"), "Pietrain\nDL");
  int leer = 0;
  for (const QString& t : datenbanktabellen())
    if (db().wert(QString("select count(*) from \"%1\"").arg(t)).toInt() == 0) ++leer;
  EXPECT_EQ(leer, 16);
}

TEST_F(NeueDatenbank, ReopeningChangesNothingAndIdsAreNeverReused) {
  const qint64 a = tier("1");
  const qint64 b = tier("2");
  db().ausfuehren("delete from Sauen where ID = ?", {b});
  datenbankoeffnen(datenbankpfad);
  EXPECT_EQ(spaltentext(db(), "Sauen"), erwartet[0].second);
  EXPECT_EQ(db().wert("select count(*) from Sauen").toInt(), 1);
  EXPECT_GT(tier("3"), b);
  EXPECT_EQ(a, 1);
}

// ------------------------------------------------------------------ upgrade of older files

namespace {

struct Altfall {
  const char* name;
  QStringList fehlend;  // columns the old Sauen lacks
};

void PrintTo(const Altfall& f, std::ostream* os) { *os << f.name; }

class Aktualisierung : public ::testing::TestWithParam<Altfall> {};

}  // namespace

TEST_P(Aktualisierung, AddsEachMissingColumnAndLeavesTheRowsAlone) {
  QTemporaryDir dir;
  const QString pfad = dir.filePath("ebrix2.mdb");
  {
    Datenbank alt;
    alt.oeffnen(pfad);
    for (const QString& sql : datenbankanweisungen()) {
      QString s = sql;
      if (s.startsWith("create table Sauen("))
        for (const QString& f : GetParam().fehlend)
          s.replace(QString(", %1 TEXT (%2)").arg(f).arg(f == "Status" ? 5 : 1), "");
      if (s.startsWith("create") || s.startsWith("alter"))
        alt.jetddl(s);
      else
        alt.ausfuehren(s);
    }
    ASSERT_EQ(alt.spalten("Sauen").size(), 37 - GetParam().fehlend.size());
    alt.einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "A1"}, {"Geburtsdatum", "01.02.2020"}});
    alt.einfuegen("Sauen", {{"Art", "Eber"}, {"Nummer", "E1"}});
  }
  datenordner = dir.path() + "/";
  datenbankoeffnen(pfad);
  Datenbank& db = datenbank();
  QStringList namen;
  for (const Spalte& s : db.spalten("Sauen")) namen << s.name;
  EXPECT_EQ(namen.size(), 37);
  // Added columns come last, in the order Aenderung, Status, Statusabfrage.
  QStringList erwartetZusatz;
  for (const char* f : {"Aenderung", "Status", "Statusabfrage"})
    if (GetParam().fehlend.contains(f)) erwartetZusatz << f;
  EXPECT_EQ(namen.mid(37 - erwartetZusatz.size()), erwartetZusatz);
  for (const QString& f : GetParam().fehlend) {
    EXPECT_EQ(db.wert(QString("select count(*) from Sauen where %1 = ''").arg(f)).toInt(), 2) << f.toStdString();
    EXPECT_EQ(db.spalte("Sauen", f)->breite, f == "Status" ? 5 : 1);
  }
  EXPECT_EQ(db.wert("select Geburtsdatum from Sauen where Nummer = 'A1'").toString(), "01.02.2020");
  EXPECT_EQ(db.wert("select count(*) from Sauen").toInt(), 2);
  db.schliessen();
  datenordner.clear();
}

INSTANTIATE_TEST_SUITE_P(
    AlteDateien, Aktualisierung,
    ::testing::Values(Altfall{"Aktuell", {}}, Altfall{"OhneAenderung", {"Aenderung"}},
                      Altfall{"OhneStatusUndStatusabfrage", {"Status", "Statusabfrage"}},
                      Altfall{"OhneStatusabfrage", {"Statusabfrage"}}, Altfall{"OhneStatus", {"Status"}},
                      Altfall{"OhneAlleDrei", {"Aenderung", "Status", "Statusabfrage"}}),
    [](const ::testing::TestParamInfo<Altfall>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------ damaged and foreign files

namespace {
struct Kaputt : ::testing::Test {
  QTemporaryDir dir;
  QString pfad() const { return dir.filePath("ebrix2.mdb"); }
  QString fehlerbeimOeffnen() {
    try {
      datenbankoeffnen(pfad());
    } catch (const DatenbankFehler& e) {
      return e.meldung;
    }
    return {};
  }
  void TearDown() override {
    datenbank().schliessen();
    datenbankpfad.clear();
  }
};
}  // namespace

TEST_F(Kaputt, AGarbageFileIsRefusedInGermanAndKept) {
  QFile f(pfad());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  const QString m = fehlerbeimOeffnen();
  EXPECT_TRUE(m.contains("keine lesbare Datenbank")) << m.toStdString();
  EXPECT_FALSE(datenbank().offen());
  EXPECT_EQ(QFileInfo(pfad()).size(), 4096);
}

TEST_F(Kaputt, AnEmptyFileIsNamedAsForeign) {
  QFile f(pfad());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(fehlerbeimOeffnen(), QString("Die Datei \"%1\" ist keine Datenbank dieses Programms: sie enthält "
                                         "keine seiner Tabellen.")
                                     .arg(QDir::toNativeSeparators(pfad())));
  EXPECT_FALSE(datenbank().offen());
}

TEST_F(Kaputt, AHalfMadeFileNamesTheMissingTables) {
  {
    Datenbank halb;
    halb.oeffnen(pfad());
    const QStringList alle = datenbankanweisungen();
    for (int i = 0; i < 12; ++i) halb.jetddl(alle[i]);  // Sauen ... Ferkelung
  }
  const QString m = fehlerbeimOeffnen();
  EXPECT_TRUE(m.startsWith(QString("Die Datenbank \"%1\" ist unvollständig oder beschädigt. Es fehlen die Tabellen: "
                                   "Absetzung, Trächtigkeit, ")
                               .arg(QDir::toNativeSeparators(pfad()))))
      << m.toStdString();
  EXPECT_TRUE(m.endsWith("Stammdaten_Bemerkung.")) << m.toStdString();
  EXPECT_FALSE(datenbank().offen());
}

namespace {
QByteArray dateiinhalt(const QString& pfad) {
  QFile f(pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Missing fields are named like missing tables; the file is not touched (no upgrade written).
// The three fields an older file may lack are added as before, not reported.
TEST_F(Kaputt, MissingFieldsAreNamedAndTheFileStaysAsItWas) {
  {
    Datenbank alt;
    alt.oeffnen(pfad());
    Transaktion t(alt);
    for (QString sql : datenbankanweisungen()) {
      if (sql.startsWith("create index kosten on Belegung")) continue;
      if (sql.startsWith("create table Belegung(")) sql.replace("Ebernr TEXT (15), ", "").replace("Kosten CURRENCY, ", "");
      sql.replace("create table Medikamente(Medikament TEXT (20), Menge SINGLE, ", "create table Medikamente(Medikament TEXT (20), ");
      sql.replace(", Status TEXT (5)", "");
      if (sql.startsWith("create") || sql.startsWith("alter"))
        alt.jetddl(sql);
      else
        alt.ausfuehren(sql);
    }
    t.bestaetigen();
    ASSERT_FALSE(alt.spaltevorhanden("Belegung", "Ebernr"));
    ASSERT_TRUE(alt.spaltevorhanden("Ferkelung", "Kosten"));
  }
  const QByteArray vorher = dateiinhalt(pfad());
  EXPECT_EQ(fehlerbeimOeffnen().toStdString(),
            QString("Die Datenbank \"%1\" ist unvollständig oder beschädigt. Es fehlen die Felder: Belegung.Ebernr, "
                    "Belegung.Kosten, Medikamente.Menge.")
                .arg(QDir::toNativeSeparators(pfad()))
                .toStdString());
  EXPECT_FALSE(datenbank().offen());
  EXPECT_EQ(dateiinhalt(pfad()), vorher);
}

// A file that cannot be read as a database, cut short or with a header that counts more pages than the
// file holds, is refused with the advice a damaged one gets: to restore the last backup. It stays as it was.
TEST_F(Kaputt, EineNichtAlsDatenbankLesbareDateiRaetZurLetztenDatensicherung) {
  const struct {
    const char* name;
    std::function<void(QByteArray&)> verderben;
  } faelle[] = {
      {"gekürzt", [](QByteArray& d) { d.truncate(d.size() / 2); }},
      {"Kopf zählt mehr Seiten", [](QByteArray& d) { d[31] = char(quint8(d[31]) + 10); }},
  };
  datenbankdateianlegen(pfad());
  const QByteArray heil = dateiinhalt(pfad());
  ASSERT_GT(heil.size(), 8 * 4096);
  ASSERT_LT(quint8(heil[31]), 200);  // the page count's last byte: no carry into the others
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    QByteArray d = heil;
    f.verderben(d);
    {
      QFile datei(pfad());
      ASSERT_TRUE(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
      datei.write(d);
    }
    EXPECT_EQ(fehlerbeimOeffnen().toStdString(),
              QString("Die Datei \"%1\" ist keine lesbare Datenbank. (Fehlercode 11) Bitte spielen Sie die letzte "
                      "Datensicherung zurück.")
                  .arg(pfad())
                  .toStdString());
    EXPECT_FALSE(datenbank().offen());
    EXPECT_EQ(dateiinhalt(pfad()), d);
  }
}

// A file with damaged pages is refused at opening, before anything reads or writes it: no empty
// animal list, no first-start hint, no upgrade written into it.
TEST_F(Kaputt, ADamagedFileIsRefusedBeforeAnythingTouchesIt) {
  datenbankdateianlegen(pfad());
  int seite = 0, seitengroesse = 0;
  {
    Datenbank d;
    d.oeffnen(pfad());
    Transaktion t(d);
    for (int i = 0; i < 400; ++i) d.einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", QString::number(i)}, {"Infos", QString(80, 'x')}});
    t.bestaetigen();
    d.ausfuehren("ALTER TABLE Sauen DROP COLUMN Statusabfrage");  // an old file: the upgrade would write
    seite = d.wert("select rootpage from sqlite_master where name = 'Sauen'").toInt();
    seitengroesse = d.wert("pragma page_size").toInt();
  }
  {
    QFile f(pfad());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(seite - 1) * seitengroesse));
    f.write(QByteArray(200, '\xEE'));
  }
  const QByteArray vorher = dateiinhalt(pfad());
  EXPECT_EQ(fehlerbeimOeffnen().toStdString(),
            QString("Die Datenbank \"%1\" ist beschädigt und wird nicht geöffnet, damit nichts weiter verloren geht. "
                    "Bitte spielen Sie die letzte Datensicherung zurück.")
                .arg(QDir::toNativeSeparators(pfad()))
                .toStdString());
  EXPECT_FALSE(datenbank().offen());
  EXPECT_EQ(dateiinhalt(pfad()), vorher);
  EXPECT_FALSE(QFileInfo::exists(pfad() + "-journal"));
}

// The whole-file check is left out only for a file exactly as the last orderly close left it:
// a damage by any other hand changes the file, the note no longer holds, and the file is refused.
TEST_F(Kaputt, TheCheckNoteHoldsOnlyForTheFileAsTheOrderlyCloseLeftIt) {
  datenbankdateianlegen(pfad());
  EXPECT_FALSE(pruefvermerkgilt(pfad()));  // never closed in order: no note
  pruefvermerksetzen(pfad());
  EXPECT_TRUE(pruefvermerkgilt(pfad()));
  datenbankoeffnen(pfad());
  EXPECT_FALSE(QFileInfo::exists(pfad() + ".geprueft"));  // an opening uses the note up
  datenbank().schliessen();
  pruefvermerksetzen(pfad());
  int seite = 0, seitengroesse = 0;
  {
    Datenbank d;
    d.oeffnen(pfad());
    seite = d.wert("select rootpage from sqlite_master where name = 'Belegung'").toInt();
    seitengroesse = d.wert("pragma page_size").toInt();
  }
  {
    QThread::msleep(20);  // a later modification time, as any write by another program gives
    QFile f(pfad());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(seite - 1) * seitengroesse));
    f.write(QByteArray(100, '\xEE'));
  }
  EXPECT_FALSE(pruefvermerkgilt(pfad()));
  EXPECT_TRUE(fehlerbeimOeffnen().contains("ist beschädigt")) << fehlerbeimOeffnen().toStdString();
}

// Memory running out while the opening reads every page is no damage: the engine answers a page it
// found no room for with "unable to get the page. error code=7", and the file is refused in those
// words, never called damaged nor with the advice to restore the last backup (which loses what was
// booked since). The next start checks again. A damaged herd is still refused as damaged.
TEST_F(Kaputt, ShortOfMemoryTheOpeningCheckNeverCallsASoundFileDamaged) {
  datenbankdateianlegen(pfad());
  {
    Datenbank d;
    d.oeffnen(pfad());
    d.ausfuehren("with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
                 "insert into Sauen(Art, Nummer, Infos) select 'Sau', 'S' || i, hex(zeroblob(40)) from n");
  }
  struct Aus {
    ~Aus() { oeffnungspruefprobeSetzen({}); }
  } aus;
  const QString schaden = QStringLiteral("beschädigt");
  for (const sqlite3_int64 frei : test::kSpeichergrenzen) {
    SCOPED_TRACE(frei);
    Datenbank db;
    db.oeffnen(pfad());
    QString meldung;
    int code = 0;
    {
      test::Speichergrenze grenze;
      oeffnungspruefprobeSetzen([frei] { test::speichergrenzeSetzen(frei); });
      try {
        datenbankpruefen(db);
      } catch (const DatenbankFehler& e) {
        meldung = e.meldung;
        code = e.sqlitecode;
      }
    }
    EXPECT_FALSE(meldung.contains(schaden)) << meldung.toStdString();
    EXPECT_FALSE(meldung.contains("Datensicherung")) << meldung.toStdString();
    EXPECT_FALSE(schadenscode(code)) << code;
    if (!meldung.isEmpty())
      EXPECT_EQ(meldung.toStdString(), QString("Die Datenbank \"%1\" kann nicht geprüft werden. Der Arbeitsspeicher "
                                               "reicht nicht aus. (Fehlercode 7)")
                                           .arg(QDir::toNativeSeparators(pfad()))
                                           .toStdString());
  }
  // through the start: the file opens all the same, the reason is handed on for the farmer, and
  // no note lets the next start leave the check out
  oeffnungspruefprobeSetzen([] { test::speichergrenzeSetzen(256 << 10); });
  {
    test::Speichergrenze grenze;
    QString grund;
    const QString m = [&]() -> QString {
      try {
        grund = datenbankoeffnen(pfad());
      } catch (const DatenbankFehler& e) {
        return e.meldung;
      }
      return {};
    }();
    grenze.aufheben();
    EXPECT_EQ(m, "");
    EXPECT_EQ(grund, "Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
    EXPECT_TRUE(datenbank().offen());
    EXPECT_EQ(datenbank().wert("select count(*) from Sauen").toInt(), 20000);
    datenbank().schliessen();
  }
  oeffnungspruefprobeSetzen({});
  EXPECT_FALSE(pruefvermerkgilt(pfad()));
  EXPECT_EQ(datenbankoeffnen(pfad()), "");  // with memory enough the next start checks and finds it sound
  datenbank().schliessen();
  {
    Datenbank d;
    d.oeffnen(pfad());
    const int seite = d.wert("select rootpage from sqlite_master where name = 'Sauen'").toInt();
    const int groesse = d.wert("pragma page_size").toInt();
    d.schliessen();
    QFile f(pfad());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(seite - 1) * groesse));
    f.write(QByteArray(200, '\xEE'));
  }
  EXPECT_TRUE(fehlerbeimOeffnen().contains("ist beschädigt")) << fehlerbeimOeffnen().toStdString();
}

using test::Anweisungsgrenze;

namespace {

// The program's tables and default rows into a file of a case (test/pruefdateien.h).
void programmtabellen(Datenbank& db) {
  for (const QString& sql : datenbankanweisungen()) {
    if (sql.startsWith(QLatin1String("create "), Qt::CaseInsensitive))
      db.jetddl(sql);
    else
      db.ausfuehren(sql);
  }
}

}  // namespace

// Memory running out while the opening reads the tables' fields, at each of its statements in turn, is
// said as memory, never as missing tables or fields (which would send the farmer to his last backup):
// the file could not be checked.
TEST_F(Kaputt, ShortOfMemoryWhileTheTablesAreReadNoTableIsCalledMissing) {
  datenbankdateianlegen(pfad());
  int anweisungen = 0;
  {
    Datenbank db;
    db.oeffnen(pfad());
    Anweisungsgrenze zaehlen{1 << 30};
    zaehlen.an(db.handle());
    datenbankpruefen(db, false);
    anweisungen = zaehlen.gezaehlt;
  }
  ASSERT_GT(anweisungen, 20);
  const QString ungeprueft = QString("Die Datenbank \"%1\" kann nicht geprüft werden. Der Arbeitsspeicher reicht "
                                     "nicht aus. (Fehlercode 7)")
                                 .arg(QDir::toNativeSeparators(pfad()));
  int gesagt = 0;
  for (int ab = 1; ab <= anweisungen; ++ab) {
    SCOPED_TRACE(ab);
    Datenbank db;
    db.oeffnen(pfad());
    Anweisungsgrenze grenze{ab};
    grenze.an(db.handle());
    QString meldung;
    int code = 0;
    {
      test::Speichergrenze aus;
      try {
        datenbankpruefen(db, false);
      } catch (const DatenbankFehler& e) {
        meldung = e.meldung;
        code = e.sqlitecode;
      }
    }
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    if (meldung.isEmpty()) continue;
    ++gesagt;
    EXPECT_EQ(meldung.toStdString(), ungeprueft.toStdString());
    EXPECT_EQ(code, SQLITE_NOMEM);
  }
  EXPECT_GT(gesagt, anweisungen / 2);
}

// Through the start: memory runs out at the fifth table's fields and stays short. The start ends with
// the memory message, the file is as it was, no note lets the next start leave the check out, and with
// memory enough the next start opens the file with every table.
TEST_F(Kaputt, ShortOfMemoryWhileTheTablesAreReadTheStartEndsInThoseWordsAndTheNextOpens) {
  datenbankdateianlegen(pfad());
  {
    Datenbank d;
    d.oeffnen(pfad());
    d.einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "4711"}});
  }
  const QByteArray vorher = dateiinhalt(pfad());
  Anweisungsgrenze grenze{5, QStringLiteral("pragma_table_info")};
  struct Aus {
    ~Aus() { oeffnungspruefprobeSetzen({}); }
  } aus;
  oeffnungspruefprobeSetzen([&grenze] { grenze.an(datenbank().handle()); });
  QString meldung;
  int code = 0;
  {
    test::Speichergrenze frei;
    try {
      datenbankoeffnen(pfad());
    } catch (const DatenbankFehler& e) {
      meldung = e.meldung;
      code = e.sqlitecode;
    }
  }
  oeffnungspruefprobeSetzen({});
  EXPECT_EQ(meldung.toStdString(), QString("Die Datenbank \"%1\" kann nicht geöffnet werden. Der Arbeitsspeicher "
                                           "reicht nicht aus. (Fehlercode 7)")
                                       .arg(QDir::toNativeSeparators(pfad()))
                                       .toStdString());
  EXPECT_EQ(code, SQLITE_NOMEM);
  EXPECT_FALSE(datenbank().offen());
  EXPECT_EQ(dateiinhalt(pfad()), vorher);
  EXPECT_FALSE(pruefvermerkgilt(pfad()));
  EXPECT_EQ(datenbankoeffnen(pfad()), "");
  EXPECT_EQ(datenbank().tabellen().size(), 20);
  EXPECT_EQ(datenbank().wert("select Nummer from Sauen").toString(), "4711");
}

namespace {

struct Seitenausserhalb : Kaputt, ::testing::WithParamInterface<test::Pruefdatei> {};

}  // namespace

// A program's file with a long free list or rows longer than a page, checked short of memory where the
// engine cannot get such a page: the opening's check and the check of a backup's or a restore's copy
// never call it damaged, only not checked. The file damaged there is still refused as damaged.
TEST_P(Seitenausserhalb, ShortOfMemoryTheOpeningAndTheCopiesAreNeverCalledDamaged) {
  GetParam().anlegen(pfad(), programmtabellen);
  EXPECT_GT(test::zeilenOhneCode(pfad()), 0);
  struct Aus {
    ~Aus() { oeffnungspruefprobeSetzen({}); }
  } aus;
  const QString datei = QDir::toNativeSeparators(pfad());
  const QString ungeprueft =
      QString("Die Datenbank \"%1\" kann nicht geprüft werden. Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  int nichtgeprueft = 0;
  for (const sqlite3_int64 frei : test::feineSpeichergrenzen()) {
    SCOPED_TRACE(frei);
    oeffnungspruefprobeSetzen([frei] { test::speichergrenzeSetzen(frei); });
    const auto meldungVon = [](const std::function<void()>& pruefen) {
      test::Speichergrenze grenze;
      try {
        pruefen();
      } catch (const DatenbankFehler& e) {
        return e.meldung;
      }
      return QString();
    };
    Datenbank db;
    db.oeffnen(pfad());
    const QString beimOeffnen = meldungVon([&db] { datenbankpruefen(db); });
    const QString kopie = meldungVon([this] { dateipruefen(pfad(), QStringLiteral("Sicherungskopie")); });
    if (!beimOeffnen.isEmpty()) {
      ++nichtgeprueft;
      EXPECT_EQ(beimOeffnen.toStdString(), ungeprueft.arg(datei).toStdString());
    }
    if (!kopie.isEmpty()) EXPECT_EQ(kopie.toStdString(), ungeprueft.arg("Sicherungskopie").toStdString());
  }
  EXPECT_GT(nichtgeprueft, 0);
  oeffnungspruefprobeSetzen({});
  ASSERT_TRUE(GetParam().beschaedigen(pfad()));
  EXPECT_TRUE(fehlerbeimOeffnen().contains("ist beschädigt")) << fehlerbeimOeffnen().toStdString();
  try {
    dateipruefen(pfad(), QStringLiteral("Sicherungskopie"));
    ADD_FAILURE() << "nicht erkannt";
  } catch (const DatenbankFehler& e) {
    EXPECT_TRUE(schadenscode(e.sqlitecode)) << e.meldung.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kaputt, Seitenausserhalb,
    ::testing::ValuesIn(test::pruefdateien()), test::pruefdateiname);

// A table replaced by a view of the same columns reads as the table but would refuse the first
// write in the engine's English: it is refused at opening, in German, naming the tables.
TEST_F(Kaputt, ATableReplacedByAViewIsRefusedAtOpening) {
  datenbankdateianlegen(pfad());
  {
    Datenbank d;
    d.oeffnen(pfad());
    for (const QString& t : {QStringLiteral("Medikamente"), QStringLiteral("Termine")}) {
      d.ausfuehren(QString("create table \"%1_alt\" as select * from \"%1\"").arg(t));
      d.ausfuehren(QString("drop table \"%1\"").arg(t));
      d.ausfuehren(QString("create view \"%1\" as select * from \"%1_alt\"").arg(t));
    }
  }
  const QByteArray vorher = dateiinhalt(pfad());
  EXPECT_EQ(fehlerbeimOeffnen().toStdString(),
            QString("Die Datenbank \"%1\" wird nicht geöffnet, weil diese Tabellen durch Abfragen ersetzt sind: "
                    "Medikamente, Termine. Bitte spielen Sie die letzte Datensicherung zurück.")
                .arg(QDir::toNativeSeparators(pfad()))
                .toStdString());
  EXPECT_FALSE(datenbank().offen());
  EXPECT_EQ(dateiinhalt(pfad()), vorher);
}

TEST_F(Kaputt, ALeftoverOfAnInterruptedCreationIsReplaced) {
  QFile f(pfad() + ".neu");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("halb geschrieben");
  f.close();
  datenbankoeffnen(pfad());
  EXPECT_EQ(datenbank().tabellen().size(), 20);
  EXPECT_FALSE(QFileInfo::exists(pfad() + ".neu"));
}

TEST_F(Kaputt, AFailedCreationLeavesNoFile) {
  const QString woanders = dir.filePath("fehlt/ebrix2.mdb");
  EXPECT_THROW(datenbankoeffnen(woanders), DatenbankFehler);
  EXPECT_FALSE(QFileInfo::exists(woanders));
  EXPECT_FALSE(datenbank().offen());
}

TEST_F(Kaputt, AnExistingFileIsNeverCreatedAnew) {
  datenbankdateianlegen(pfad());
  {
    Datenbank d;
    d.oeffnen(pfad());
    d.einfuegen("Sauen", {{"Nummer", "bleibt"}});
  }
  EXPECT_THROW(datenbankdateianlegen(pfad()), DatenbankFehler);
  datenbankoeffnen(pfad());
  EXPECT_EQ(datenbank().wert("select Nummer from Sauen").toString(), "bleibt");
}

namespace {

using test::einmalEndung;
using test::einmalVersatz;
using test::echtesdateisystem;
using test::fehlerdateisystem;
using test::lesecode;

struct Lesefall {
  const char* name;
  int code;          // what the disk answers
  bool beschaedigt;  // worked by hand: the file is damaged for the farmer
};
void PrintTo(const Lesefall& f, std::ostream* os) { *os << f.name; }

// The failing disk under every connection the case opens, the system's own again after it.
struct Fehlerplatte : Kaputt {
  void TearDown() override {
    lesecode = 0;
    einmalVersatz = -1;
    datenbank().schliessen();
    if (echtesdateisystem) sqlite3_vfs_register(echtesdateisystem, 1);
    sqlite3_vfs_unregister(fehlerdateisystem());
    Kaputt::TearDown();
  }
};
struct Lesefehler : Fehlerplatte, ::testing::WithParamInterface<Lesefall> {};
struct Einmalfehler : Fehlerplatte, ::testing::WithParamInterface<test::Pruefdatei> {};

// What a check said of a file.
struct Urteil {
  Pruefbefund::Art art = Pruefbefund::Art::Gesund;
  QString meldung;
};
Urteil urteilVon(const std::function<void()>& pruefen) {
  try {
    pruefen();
  } catch (const NichtGeprueft& e) {
    return {Pruefbefund::Art::Ungeprueft, e.meldung};
  } catch (const DatenbankFehler& e) {
    return {schadenscode(e.sqlitecode) ? Pruefbefund::Art::Beschaedigt : Pruefbefund::Art::Ungeprueft, e.meldung};
  }
  return {};
}

// One of the program's page checks of the file at a path.
struct Pruefweg {
  const char* name;
  QString schaden;     // what it says of a damaged file: all of it, or for the copy how it begins
  QString ungeprueft;  // what it says when memory ran out
  const char* endung;  // how the name of the file it reads ends
  std::function<QString(const QString& pfad)> gleicheDatei;  // a file laid out as the one it reads
  std::function<Urteil(const QString& pfad)> pruefen;
};

}  // namespace

// The opening's check and the rule for damage (schadenscode, which the page check and the list
// use) say the same of every failure a read meets: damage is told as damage, anything else in
// its own words.
TEST_P(Lesefehler, TheOpeningCheckAndTheDamageRuleAgree) {
  const Lesefall& f = GetParam();
  datenbankdateianlegen(pfad());
  ASSERT_EQ(sqlite3_vfs_register(fehlerdateisystem(), 1), SQLITE_OK);
  Datenbank db;
  db.oeffnen(pfad());
  lesecode = f.code;
  QString meldung;
  int code = 0;
  try {
    datenbankpruefen(db);
  } catch (const DatenbankFehler& e) {
    meldung = e.meldung;
    code = e.sqlitecode;
  }
  lesecode = 0;
  const QString schaden = QString("Die Datenbank \"%1\" ist beschädigt und wird nicht geöffnet, damit nichts weiter "
                                  "verloren geht. Bitte spielen Sie die letzte Datensicherung zurück.")
                              .arg(QDir::toNativeSeparators(pfad()));
  EXPECT_EQ(schadenscode(f.code), f.beschaedigt);
  EXPECT_EQ(meldung == schaden, f.beschaedigt) << meldung.toStdString();
  EXPECT_EQ(schadenscode(code), f.beschaedigt) << code;
  EXPECT_FALSE(meldung.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kaputt, Lesefehler,
    ::testing::Values(Lesefall{"Lesefehler", SQLITE_IOERR_READ, true}, Lesefall{"Ein_Ausgabefehler", SQLITE_IOERR, true},
                      Lesefall{"Beschaedigt", SQLITE_CORRUPT, true}, Lesefall{"KeinSpeicher", SQLITE_NOMEM, false},
                      Lesefall{"KeinZugriff", SQLITE_PERM, false}, Lesefall{"NichtZuOeffnen", SQLITE_CANTOPEN, false}),
    [](const ::testing::TestParamInfo<Lesefall>& i) { return std::string(i.param.name); });

// The disk refuses the check's read of a page outside the tables' trees once (a trunk of the free list,
// a row's overflow page: the engine words that row without a code) and gives the page to the next read:
// the check at opening, the one after the start, the one of a backup's or a restore's file and the one
// of the compacted copy all call the file damaged, as the rule holds every failed read, never "not
// checked, memory ran out". The guard: the same file checked while memory runs out, no read refused, is
// never called damaged by any of them and at least once not checked, in the words of each.
TEST_P(Einmalfehler, EinVerweigertesLesenAusserhalbDerBaeumeIstSchadenSpeichermangelNicht) {
  GetParam().anlegen(pfad(), programmtabellen);
  ASSERT_EQ(sqlite3_vfs_register(fehlerdateisystem(), 1), SQLITE_OK);
  const QString datei = QDir::toNativeSeparators(pfad()), sicherung = QStringLiteral("Sicherungskopie");
  const QString speicher = QStringLiteral("Der Arbeitsspeicher reicht nicht aus. (Fehlercode 7)");
  const QString schaden = QStringLiteral("Die Datenbank \"%1\" ist beschädigt und wird nicht geöffnet, damit nichts "
                                         "weiter verloren geht. Bitte spielen Sie die letzte Datensicherung zurück.");
  const QString nichtgeprueft = "Die Datenbank \"%1\" kann nicht geprüft werden. " + speicher;
  const QString ziel = dir.filePath("kopie.mdb");
  const auto kompaktkopie = [](const QString& pfad, const QString& nach) {
    Datenbank db;
    db.oeffnen(pfad);
    db.kompaktkopie(nach);
  };
  const Pruefweg wege[] = {
      {"beim Öffnen", schaden.arg(datei), nichtgeprueft.arg(datei), "ebrix2.mdb", {},
       [](const QString& pfad) {
         return urteilVon([&pfad] {
           Datenbank db;
           db.oeffnen(pfad);
           datenbankpruefen(db);
         });
       }},
      {"nach dem Start", "", speicher, "ebrix2.mdb", {},
       [](const QString& pfad) -> Urteil {
         Seitenpruefer p;
         switch (p.pruefen(pfad)) {
           case Seitenpruefer::Befund::Gesund: return {};
           case Seitenpruefer::Befund::Beschaedigt: return {Pruefbefund::Art::Beschaedigt, ""};
           case Seitenpruefer::Befund::Offen: break;
         }
         return {Pruefbefund::Art::Ungeprueft, p.grund()};
       }},
      {"Sicherung und Rücksicherung", schaden.arg(sicherung), nichtgeprueft.arg(sicherung), "ebrix2.mdb", {},
       [sicherung](const QString& pfad) { return urteilVon([&] { dateipruefen(pfad, sicherung); }); }},
      {"Kopie beim Komprimieren", "Die komprimierte Kopie der Datenbank ist fehlerhaft: ",
       "Die komprimierte Kopie der Datenbank kann nicht geprüft werden. " + speicher, ".teil",
       [this, kompaktkopie](const QString& pfad) {
         kompaktkopie(pfad, dir.filePath("gleich.mdb"));  // written alike every time
         return dir.filePath("gleich.mdb");
       },
       [ziel, kompaktkopie](const QString& pfad) { return urteilVon([&] { kompaktkopie(pfad, ziel); }); }},
  };
  int geprueft = 0;
  for (const Pruefweg& w : wege) {
    SCOPED_TRACE(w.name);
    const QString gelesen = w.gleicheDatei ? w.gleicheDatei(pfad()) : pfad();
    const qint64 seite = GetParam().seiteAusserhalb(gelesen);
    if (seite <= 0) continue;  // a compacted copy has no free list
    ++geprueft;
    qint64 groesse = 0;
    {
      Datenbank d;
      d.oeffnen(gelesen);
      groesse = d.wert("pragma page_size").toLongLong();
    }
    einmalEndung = w.endung;
    pruefbeginnSetzen([versatz = (seite - 1) * groesse] { einmalVersatz = versatz; });
    const Urteil u = w.pruefen(pfad());
    pruefbeginnSetzen({});
    EXPECT_EQ(einmalVersatz.load(), -1);  // the check met the refused read
    einmalVersatz = -1;
    EXPECT_EQ(int(u.art), int(Pruefbefund::Art::Beschaedigt)) << u.meldung.toStdString();
    EXPECT_TRUE(u.meldung.startsWith(w.schaden) && (u.meldung == w.schaden || w.endung == QLatin1String(".teil")))
        << u.meldung.toStdString();
    EXPECT_EQ(seiteDirektLesen(gelesen, seite), SQLITE_OK);  // the program's own read is given the page

    EXPECT_GT(test::zeilenOhneCode(gelesen), 0);
    int ohneSpeicher = 0;
    for (const sqlite3_int64 frei : test::feineSpeichergrenzen()) {
      SCOPED_TRACE(frei);
      test::Speichergrenze grenze;
      pruefbeginnSetzen([frei] { test::speichergrenzeSetzen(frei); });
      const Urteil m = w.pruefen(pfad());
      pruefbeginnSetzen({});
      grenze.aufheben();
      EXPECT_NE(int(m.art), int(Pruefbefund::Art::Beschaedigt)) << m.meldung.toStdString();
      if (m.art != Pruefbefund::Art::Ungeprueft) continue;
      ++ohneSpeicher;
      EXPECT_EQ(m.meldung.toStdString(), w.ungeprueft.toStdString());
    }
    EXPECT_GT(ohneSpeicher, 0);
  }
  EXPECT_GE(geprueft, 3);
}

INSTANTIATE_TEST_SUITE_P(Kaputt, Einmalfehler, ::testing::ValuesIn(test::pruefdateien()), test::pruefdateiname);
