// The takeover of the old version's database, on copies of the three old installation folders:
// what is copied and how, the renumbered litters, a damaged file and a failure while writing
// (nothing lost), the column the current schema lacks, and the window driven headless.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "common/deutschezahlen.h"
#include "common/testdatenbank.h"
#include "common/tastatur.h"
#include "common/testhilfe.h"
#include "core/globals.h"
#include "exchange/altdatenbank.h"
#include "exchange/eo_update.h"
#include "exchange/uebernahme.h"
#include "platform/dialoge.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// A copy of one of the old installation folders (the originals are read-only).
class Altordner {
 public:
  explicit Altordner(const QString& name) {
    // Copies the old program and database files from the test source tree into the temporary
    // folder, then sets owner read and write so tests can truncate, resize or remove the copies.
    const QString quelle = quellordner() + "/tests/exchange/altversion/" + name + "/";
    for (const QString& f : {altprogramm, altdatenbankname}) {
      QFile::copy(quelle + f, pfad() + f);
      QFile(pfad() + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
  }
  // Ends with a separator so file names can be appended directly; tests use chopped(1) to check
  // the form without it.
  QString pfad() const { return dir_.path() + "/"; }

 private:
  // Removed with its contents when the Altordner is destroyed, so each test or loop pass starts
  // from a fresh, unharmed copy.
  QTemporaryDir dir_;
};

// Returns the first column of the result as an integer; used for counts and, in idvon, for an ID.
qint64 anzahl(Datenbank& db, const QString& sql, const QVariantList& p = {}) { return db.wert(sql, p).toLongLong(); }

// Fixture on Testdatenbank; the counters statusneuberechnen and listeneuladen read below count how
// often the main window was told to recompute status and reload its list.
class Uebernahme : public Testdatenbank {
 protected:
  // A current herd that must survive every failed takeover.
  void bestandanlegen() {
    // One sow numbered 9001 with one service and a group entry 'Bleibt'; a successful takeover
    // replaces all of them, so finding them after a failure shows the old data were kept.
    const qint64 id = tier("9001");
    db().einfuegen("Belegung", {{"Kennung", id}, {"Datum", "01.02.2024"}, {"Ebernr", "X"}});
    db().einfuegen("Stammdaten_Gruppe", {{"Inhalt", "Bleibt"}});
  }
  // Checks exactly the rows bestandanlegen made and that no status recompute was requested, which
  // a completed takeover would have triggered.
  void bestandunveraendert() {
    EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 1);
    EXPECT_EQ(db().wert("select Nummer from Sauen").toString(), "9001");
    EXPECT_EQ(anzahl(db(), "select count(*) from Belegung"), 1);
    EXPECT_EQ(anzahl(db(), "select count(*) from Stammdaten_Gruppe where Inhalt = 'Bleibt'"), 1);
    EXPECT_EQ(statusneuberechnen, 0);
  }
  // IDs are renumbered by the takeover, so tests look up a sow by its number and never assume the
  // old file's IDs.
  qint64 idvon(const QString& nummer) { return anzahl(db(), "select ID from Sauen where Nummer = ?", {nummer}); }
};

TEST_F(Uebernahme, ErkenntDenOrdnerNurMitBeidenDateien) {
  // A folder counts as an old installation only when both the program and the database file are
  // present; removing either one makes the check fail, and an empty path fails too.
  Altordner a("altversion-typisch");
  EXPECT_TRUE(altversionvorhanden(a.pfad()));
  EXPECT_TRUE(altversionvorhanden(a.pfad().chopped(1)));  // without the final separator
  QFile::remove(a.pfad() + "ebrix.exe");
  EXPECT_FALSE(altversionvorhanden(a.pfad()));
  // A second copy is needed because the first one has already lost its program file.
  Altordner b("altversion-typisch");
  QFile::remove(b.pfad() + "ebrix.mdb");
  EXPECT_FALSE(altversionvorhanden(b.pfad()));
  EXPECT_FALSE(altversionvorhanden(QString()));
}

TEST_F(Uebernahme, LiestDieAlteDateiMitDatumNullUndSingle) {
  Altordner a("altversion-typisch");
  // Reads the old file directly, without the takeover, to check types: the counter column, a Null
  // date and a single-precision weight.
  Altdatenbank alt(a.pfad() + "ebrix.mdb");
  EXPECT_EQ(alt.tabellen().size(), 20);
  EXPECT_TRUE(alt.tabellevorhanden("Trächtigkeit"));
  const Alttabelle s = alt.tabellelesen("Sauen");
  ASSERT_EQ(s.zeilen.size(), 12);
  EXPECT_EQ(s.spalten.size(), 34);
  EXPECT_TRUE(s.spalten[s.spalte("ID")].zaehler);
  const auto& erste = s.zeilen[0];
  // The first row has ID 3, so IDs in the old file do not start at 1.
  EXPECT_EQ(erste[s.spalte("ID")].toLongLong(), 3);
  EXPECT_EQ(erste[s.spalte("BoxDatum")].toDate(), QDate(2025, 3, 8));
  // A Null date comes back as an invalid QVariant, not as a default date.
  EXPECT_FALSE(erste[s.spalte("Abgangsdatum")].isValid());  // Null date
  EXPECT_EQ(erste[s.spalte("Einkaufspreis")].toDouble(), 285.0);
  EXPECT_EQ(erste[s.spalte("Lieferant")].toString(), "Zuchtbetrieb Höfer");
  const Alttabelle f = alt.tabellelesen("Ferkelung");
  bool gefunden = false;
  for (const auto& z : f.zeilen)
    if (z[f.spalte("Datum")].toDate() == QDate(2025, 1, 10)) {
      // EXPECT_EQ on doubles holds only if the single was turned into the double nearest 1.31;
      // widening the float unchanged would give a slightly different value.
      EXPECT_EQ(z[f.spalte("Stück_Gewicht_kg")].toDouble(), 1.31);
      gefunden = true;
    }
  EXPECT_TRUE(gefunden);
}

// A complete takeover over an existing herd, with the old data saved to kopie first.
TEST_F(Uebernahme, TypischerBestandWirdVollstaendigUebernommen) {
  bestandanlegen();
  Altordner a("altversion-typisch");
  const QString kopie = ordner() + "vorher.mdb";
  const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad(), {kopie});
  ASSERT_TRUE(e.ok) << e.fehler.toStdString();
  EXPECT_TRUE(e.zurueckgelassen.isEmpty());
  // tiere counts taken-over sows; ohnetier counts event rows whose animal does not exist in the
  // old file.
  EXPECT_EQ(e.tiere, 12);
  EXPECT_EQ(e.ohnetier, 2);  // the orphaned service and treatment

  // Expected row count for every table after the takeover; Sauen holds the 12 old sows and not
  // 9001 as well.
  const QList<QPair<QString, int>> zeilen = {
      {"Sauen", 12},          {"Belegung", 21},          {"Ferkelung", 14},
      {"Absetzung", 13},      {"Trächtigkeit", 20},      {"Verluste", 5},
      {"Verschiebung", 2},    {"Behandlung", 5},         {"Ferkelverkauf", 3},
      {"Medikamente", 3},     {"Bestandsoptionen", 3},   {"Arbeitsplanoptionen", 5},
      {"Termine", 2},         {"Stammdaten_Gruppe", 5},  {"Stammdaten_Stallnummer", 7},
      {"Stammdaten_Rasse", 5}, {"Stammdaten_Zugangsgrund", 3}, {"Stammdaten_Abgangsgrund", 4},
      {"Stammdaten_Kunde", 3}, {"Stammdaten_Bemerkung", 5}};
  for (const auto& [tabelle, n] : zeilen)
    EXPECT_EQ(anzahl(db(), QString("select count(*) from \"%1\"").arg(tabelle)), n) << tabelle.toStdString();
  // The current sow is gone, so the takeover replaces the herd rather than merging into it.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Nummer = '9001'"), 0);

  // Every event row follows its animal to the new ID; the herd sale keeps Kennung 0.
  for (const QString& t : {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                           "Behandlung"})
    EXPECT_EQ(anzahl(db(), QString("select count(*) from \"%1\" where Kennung not in (select ID from Sauen)").arg(t)), 0)
        << t.toStdString();
  // Kennung 0 marks a sale with no single sow; it is not remapped like the other Kennung values.
  EXPECT_EQ(anzahl(db(), "select count(*) from Ferkelverkauf where Kennung = 0"), 1);
  EXPECT_EQ(db().wert("select Kunde from Ferkelverkauf where Kennung = 0").toString(), "EZG Öhringen");
  // Expected rows per sow in the order Belegung, Ferkelung, Absetzung, Trächtigkeit, Verluste,
  // Verschiebung, Behandlung, Ferkelverkauf; E-17 has a number that is not numeric.
  const struct { const char* nummer; int bel, fer, abs, trae, verl, versch, beh, verk; } je[] = {
      {"1021", 6, 4, 4, 6, 2, 1, 0, 1}, {"E-17", 0, 0, 0, 0, 0, 0, 1, 0}, {"1034", 4, 3, 2, 4, 1, 0, 1, 0},
      {"1047", 3, 2, 2, 3, 1, 0, 1, 0}, {"1052", 4, 2, 2, 3, 1, 1, 0, 1}, {"1060", 3, 3, 3, 3, 0, 0, 1, 0},
      {"1063", 1, 0, 0, 1, 0, 0, 1, 0}};
  for (const auto& t : je) {
    const qint64 id = idvon(t.nummer);
    // The order of soll must match the order of the table list below, because i walks both
    // together.
    const int soll[] = {t.bel, t.fer, t.abs, t.trae, t.verl, t.versch, t.beh, t.verk};
    int i = 0;
    for (const QString& tab : {"Belegung", "Ferkelung", "Absetzung", "Trächtigkeit", "Verluste", "Verschiebung",
                               "Behandlung", "Ferkelverkauf"})
      EXPECT_EQ(anzahl(db(), QString("select count(*) from \"%1\" where Kennung = ?").arg(tab), {id}), soll[i++])
          << t.nummer << " " << tab.toStdString();
  }
  // Losses carry their own sow's number, whatever the old row held.
  EXPECT_EQ(anzahl(db(), "select count(*) from Verluste v join Sauen s on s.ID = v.Kennung where v.Muttersau = s.Nummer"),
            5);
  // Stock groups all count every kind of animal.
  EXPECT_EQ(anzahl(db(), "select count(*) from Bestandsoptionen where Tierart = 'Alle'"), 3);

  // Values: umlauts, apostrophe, a date of 2014, a single, currency, empty status fields.
  const qint64 s1052 = idvon("1052");
  // Text with an apostrophe and umlauts must arrive unchanged.
  EXPECT_EQ(db().wert("select Infos from Sauen where ID = ?", {s1052}).toString(), "Mutter's Liebling");
  EXPECT_EQ(db().wert("select Rasse from Sauen where ID = ?", {s1052}).toString(), "Schwäb.-Hällisch");
  EXPECT_EQ(db().wert("select Abnehmer from Sauen where Nummer = '1047'").toString(), "Schlachthof Süd");
  EXPECT_DOUBLE_EQ(db().wert("select Verkaufspreis from Sauen where Nummer = '1047'").toDouble(), 318.6);
  // The leaving date is read back as text in day.month.year form.
  EXPECT_EQ(db().wert("select Abgangsdatum from Sauen where Nummer = '1047'").toString(), "15.01.2024");
  EXPECT_DOUBLE_EQ(db().wert("select \"Stück_Gewicht_kg\" from Ferkelung where Datum = '2025-01-10'").toDouble(), 1.31);
  EXPECT_EQ(anzahl(db(), "select count(*) from Ferkelung where Datum = '2014-03-19'"), 1);
  // Status fields stay empty after copying and are left for the recompute.
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen where Status is not null or Statusabfrage is not null"), 0);
  EXPECT_EQ(db().wert("select Wiederholung from Termine where Terminart = 'Klauenpflege Eber'").toString(),
            "Vierteljährlich");

  // The recompute ran, and the main window is told to set the status and reload its list.
  EXPECT_EQ(anzahl(db(), "select Anz_Ferkelungen from Sauen where Nummer = '1021'"), 4);
  // Exactly one notification of each kind per takeover.
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);

  // The copy saved first holds the herd as it was.
  Datenbank vorher;
  // The saved copy is opened as its own database to show it holds the herd from before the
  // takeover.
  vorher.oeffnen(kopie);
  EXPECT_EQ(vorher.wert("select Nummer from Sauen").toString(), "9001");
}

// On the farmer's desktop the reading library prints singles with a decimal comma: every weight and
// dose keeps its decimals all the same.
class UebernahmeDeutsch : public MitDeutschenZahlen<Uebernahme> {};
// Same takeover under German number formatting; every single-precision value must keep its
// decimals.
TEST_F(UebernahmeDeutsch, EinfacheZahlenBehaltenIhreNachkommastellen) {
  Altordner a("altversion-typisch");
  const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad(), {ordner() + "vorher.mdb"});
  ASSERT_TRUE(e.ok) << e.fehler.toStdString();
  const struct {
    const char* sql;
    double wert;
  } faelle[] = {
      {"select Zugangsgewicht_kg from Sauen where Nummer = '1021'", 112.5},
      {"select \"Stück_Gewicht_kg\" from Ferkelung where Datum = '2025-01-10'", 1.31},
      {"select count(*) from Ferkelung where \"Stück_Gewicht_kg\" <> cast(\"Stück_Gewicht_kg\" as integer)", 14},
      {"select sum(\"Stück_Gewicht_kg\") from Ferkelung", 20.26},
      {"select \"Stück_Gewicht_kg\" from Absetzung where Datum = '2024-08-22'", 7.2},
      {"select max(\"Stück_Gewicht_kg\") from Absetzung", 8.2},
      {"select \"Stück_Gewicht_kg\" from Ferkelverkauf where Kennung = 0", 28.5},
      {"select Gesamtgewicht_kg from Ferkelverkauf where Datum = '2025-02-07'", 90.2},
      {"select Menge from Behandlung where Datum = '2025-03-11'", 12.5},
      {"select Kosten_je_Gabe from Medikamente where Medikament = 'Oxytocin'", 0.55},
      {"select Verkaufspreis from Sauen where Nummer = '1047'", 318.6}};
  // Compared with a tolerance of 1e-9 because sums and stored values need not be bit-identical.
  for (const auto& f : faelle) EXPECT_NEAR(db().wert(f.sql).toDouble(), f.wert, 1e-9) << f.sql;
}

// LNr numbers a sow's litters by date; LNrJahr restarts in each calendar year. For 1021:
// 29.09.2023 is 1/1, 25.02.2024 is 2/1, 14.08.2024 is 3/2 as the second litter of 2024, and
// 10.01.2025 is 4/1.
TEST_F(Uebernahme, WurfnummernWerdenNachDatumUndJahrNeuGezaehlt) {
  Altordner a("altversion-typisch");
  ASSERT_TRUE(datenuebernehmen(db(), a.pfad()).ok);
  // Builds one "date LNr/LNrJahr" line per litter of the sow, ordered by date.
  auto wuerfe = [&](const QString& nummer) {
    QStringList w;
    Abfrage q = db().abfrage(
        "select Datum, LNr, LNrJahr from Ferkelung where Kennung = ? order by Datum", {idvon(nummer)});
    while (q.naechste()) w << QString("%1 %2/%3").arg(q.text(0), q.text(1), q.text(2));
    return w;
  };
  EXPECT_EQ(wuerfe("1021"), QStringList({"29.09.2023 1/1", "25.02.2024 2/1", "14.08.2024 3/2", "10.01.2025 4/1"}));
  EXPECT_EQ(wuerfe("1034"), QStringList({"05.04.2024 1/1", "01.09.2024 2/2", "10.03.2025 3/1"}));
  EXPECT_EQ(wuerfe("1047"), QStringList({"10.03.2023 1/1", "14.08.2023 2/2"}));
  EXPECT_EQ(wuerfe("1052"), QStringList({"25.07.2024 1/1", "09.01.2025 2/1"}));
  // The litter mistyped as 2014 comes first, and 2014 and 2024 are different years.
  EXPECT_EQ(wuerfe("1060"), QStringList({"19.03.2014 1/1", "15.08.2024 2/1", "20.02.2025 3/1"}));
}

// An old database with no animals empties the herd tables, while the master tables take the old
// file's contents: 3 medicines and 5 groups, and 'Bleibt' disappears.
TEST_F(Uebernahme, LeereAltdatenbankLeertAlleTabellenUndKopiertDieStammdaten) {
  bestandanlegen();
  Altordner a("altversion-leer");
  const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad());
  ASSERT_TRUE(e.ok) << e.fehler.toStdString();
  for (const QString& t : {"Sauen", "Belegung", "Bestandsoptionen", "Ferkelverkauf"})
    EXPECT_EQ(anzahl(db(), QString("select count(*) from \"%1\"").arg(t)), 0) << t.toStdString();
  EXPECT_EQ(anzahl(db(), "select count(*) from Medikamente"), 3);
  EXPECT_EQ(anzahl(db(), "select count(*) from Stammdaten_Gruppe"), 5);
  EXPECT_EQ(anzahl(db(), "select count(*) from Stammdaten_Gruppe where Inhalt = 'Bleibt'"), 0);
}

// A column the current schema lacks is reported as Table.Column, both in the result and in the
// log, and the remaining columns of that table are still copied.
TEST_F(Uebernahme, FremdeSpalteWirdGemeldetUndDerRestRichtigKopiert) {
  Altordner a("altversion-fremdspalte");
  const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad());
  ASSERT_TRUE(e.ok) << e.fehler.toStdString();
  EXPECT_EQ(e.zurueckgelassen, QStringList{"Belegung.Altfeld"});
  EXPECT_TRUE(e.protokoll.join("\n").contains("Belegung.Altfeld"));
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 2);
  EXPECT_EQ(anzahl(db(), "select count(*) from Belegung"), 3);
  const qint64 s2001 = idvon("2001"), s2005 = idvon("2005");
  EXPECT_EQ(anzahl(db(), "select count(*) from Belegung where Kennung = ?", {s2001}), 1);
  EXPECT_EQ(anzahl(db(), "select count(*) from Belegung where Kennung = ?", {s2005}), 2);
  EXPECT_EQ(db().wert("select Datum from Belegung where Kennung = ?", {s2001}).toString(), "01.10.2024");
  EXPECT_EQ(db().wert("select Infos from Sauen where ID = ?", {s2001}).toString(), "Ältere Sau");
  EXPECT_EQ(db().wert("select LNr from Ferkelung where Kennung = ?", {s2001}).toInt(), 1);
  // The loss row carries its sow's number 2001.
  EXPECT_EQ(db().wert("select Muttersau from Verluste").toString(), "2001");
}

// Four kinds of damage: empty file, 8192 bytes of 'x', a real file cut to 8192 bytes, and no file
// at all.
TEST_F(Uebernahme, BeschaedigteDateiLaesstAllesUnveraendert) {
  bestandanlegen();
  const QList<QPair<QString, std::function<void(const QString&)>>> schaeden = {
      {"leer", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); }},
      {"fremd", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); f.write(QByteArray(8192, 'x')); }},
      {"abgeschnitten", [](const QString& p) { QFile f(p); f.open(QIODevice::ReadWrite); f.resize(8192); }},
      {"fehlt", [](const QString& p) { QFile::remove(p); }},
  };
  // All passes share one database, so the herd must survive each failed attempt in turn;
  // SCOPED_TRACE names the damage in any failure.
  for (const auto& [name, schaden] : schaeden) {
    SCOPED_TRACE(name.toStdString());
    Altordner a("altversion-typisch");
    schaden(a.pfad() + "ebrix.mdb");
    const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad(), {ordner() + "vorher.mdb"});
    EXPECT_FALSE(e.ok);
    EXPECT_FALSE(e.fehler.isEmpty());
    // The log must contain this exact line, telling the user nothing was changed.
    EXPECT_TRUE(e.protokoll.contains("Es wurde nichts verändert."));
    bestandunveraendert();
  }
}

// A failure during writing must undo everything already written in the same run.
TEST_F(Uebernahme, FehlerBeimSchreibenNimmtAllesZurueck) {
  bestandanlegen();
  // The last table to be written refuses its rows.
  db().ausfuehren("create trigger sperre before insert on Termine begin select raise(abort, 'gesperrt'); end");
  // Counted before the attempt to show that master tables are rolled back too.
  const qint64 medikamente = anzahl(db(), "select count(*) from Medikamente");
  Altordner a("altversion-typisch");
  const Uebernahmeergebnis e = datenuebernehmen(db(), a.pfad(), {ordner() + "vorher.mdb"});
  EXPECT_FALSE(e.ok);
  EXPECT_TRUE(e.protokoll.last().contains("zurückgenommen"));
  bestandunveraendert();
  EXPECT_EQ(anzahl(db(), "select count(*) from Medikamente"), medikamente);
  // The backup copy made before writing remains after the rollback.
  EXPECT_TRUE(QFileInfo::exists(ordner() + "vorher.mdb"));
}

// The update window driven with scripted dialogs: folder check, declined question, then a takeover
// that succeeds.
TEST_F(Uebernahme, FensterPrueftDenOrdnerUndUebernimmt) {
  bestandanlegen();
  Altordner a("altversion-fremdspalte");
  EO_Update w;
  {
    Skriptdialoge s;
    // A folder that does not exist gives a label message and keeps Start hidden; no dialog is
    // scripted for this step.
    w.verzeichnis->setText(a.pfad() + "gibtesnicht");
    w.verzeichnis_Change();
    EXPECT_EQ(w.Label1[2]->text(), "Im aktuellen Ordner ist EBRIX 1.0 nicht installiert!");
    EXPECT_TRUE(w.start->isHidden());
    s.meldung("EBRIX 1.0 wurde gefunden! Sie können die Datenübernahme jetzt mit [Start] starten!");
    // Native separators and no trailing separator are accepted; altordner is stored as a.pfad(),
    // with '/' and a trailing separator.
    w.verzeichnis->setText(QDir::toNativeSeparators(a.pfad().chopped(1)));
    w.verzeichnis_Change();
    EXPECT_EQ(w.Label1[2]->text(), "EBRIX 1.0 wurde gefunden. Sie können jetzt mit [Start] die Übernahme anstarten!");
    EXPECT_FALSE(w.start->isHidden());
    EXPECT_EQ(w.altordner, a.pfad());
    EXPECT_EQ(s.bericht(), "");
  }
  {
    Skriptdialoge s;
    // Answering no to the deletion question must leave the herd untouched.
    s.frage("ACHTUNG!!!\r\n\r\nDurch die Datenübernahme von EBRIX 1.0 wird die Datenbasis in EBRIX 2.0 vorher "
            "komplett gelöscht. Soll die Datenübernahme wirklich ausgeführt werden?",
            false);
    w.start_Click();
    EXPECT_EQ(s.bericht(), "");
    bestandunveraendert();
  }
  {
    Skriptdialoge s;
    s.frage("~ACHTUNG!!!", true);
    // The success message names the field left behind and the backup path under Sicherheitskopien.
    s.meldung("~Die Daten wurden erforgreich von EBRIX 1.0 nach EBRIX 2.0 übernommen.\r\n\r\nDiese Felder der alten "
              "Datenbank gibt es in EBRIX 2.0 nicht; sie wurden nicht übernommen: Belegung.Altfeld\r\n\r\n"
              "Die bisherigen Daten wurden gesichert in " +
              QDir::toNativeSeparators(ordner() + "Sicherheitskopien/ebrix2_vor_Datenuebernahme_"));
    w.start_Click();
    EXPECT_EQ(s.bericht(), "");
  }
  // A successful takeover accepts the dialog.
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(anzahl(db(), "select count(*) from Sauen"), 2);
  EXPECT_TRUE(w.t->toPlainText().contains("2001 / Abf. 1"));
  EXPECT_TRUE(w.t->toPlainText().endsWith("Die Übernahme wurde erfolgreich abgeschlossen."));
  EXPECT_EQ(listeneuladen, 1);
  EXPECT_EQ(statusneuberechnen, 1);
  // A copy of the replaced data stays in the folder the backup leaves out, not beside the database.
  EXPECT_EQ(QDir(ordner() + "Sicherheitskopien").entryList({"ebrix2_vor_Datenuebernahme_*.mdb"}).size(), 1);
  EXPECT_EQ(QDir(ordner()).entryList({"ebrix2_vor_Datenuebernahme_*.mdb"}).size(), 0);
}

// Without a place for the safety copy the takeover does not start: the data stay as they were.
TEST_F(Uebernahme, FensterOhneOrtFuerDieSicherheitskopieAendertNichts) {
  bestandanlegen();
  Altordner a("altversion-typisch");
  {
    // A file with the folder's name stops the folder from being created; the inner block closes it
    // before the window runs.
    QFile sperre(ordner() + "Sicherheitskopien");  // a file where the folder would be
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
  }
  EO_Update w;
  Skriptdialoge s;
  s.meldung("~EBRIX 1.0 wurde gefunden!");
  w.verzeichnis->setText(a.pfad());
  w.verzeichnis_Change();
  s.frage("~ACHTUNG!!!", true);
  s.meldung("Die Datenübernahme ist fehlgeschlagen. Die Daten von EBRIX 2.0 wurden nicht verändert.\r\n\r\n"
            "Der Ordner für die Sicherheitskopie kann nicht angelegt werden: " +
            QDir::toNativeSeparators(ordner() + "Sicherheitskopien"));
  w.start_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_NE(w.result(), QDialog::Accepted);
  bestandunveraendert();
  // No backup file was written anywhere beside the database.
  EXPECT_EQ(QDir(ordner()).entryList({"*.mdb"}), QStringList{"ebrix2.mdb"});
}

// A cut-off database file is found as an installation but fails during the takeover; the window
// reports it and is not accepted.
TEST_F(Uebernahme, FensterMeldetEinenFehlschlag) {
  bestandanlegen();
  Altordner a("altversion-typisch");
  {
    QFile f(a.pfad() + "ebrix.mdb");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(8192);
  }
  EO_Update w;
  Skriptdialoge s;
  s.meldung("~EBRIX 1.0 wurde gefunden!");
  w.verzeichnis->setText(a.pfad());
  w.verzeichnis_Change();
  s.frage("~ACHTUNG!!!", true);
  s.meldung("~Die Datenübernahme ist fehlgeschlagen. Die Daten von EBRIX 2.0 wurden nicht verändert.");
  w.start_Click();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_NE(w.result(), QDialog::Accepted);
  bestandunveraendert();
}

// The old folder typed and Enter pressed, as a desktop sends the keys: the Enter belongs to the box
// and checks the folder; the found message follows and nothing after it (no folder chooser).
TEST_F(Uebernahme, EnterImOrdnerfeldPrueftNurDenOrdner) {
  // The window is shown and the box focused so typed keys reach it as on a desktop.
  Altordner a("altversion-typisch");
  EO_Update w;
  alsfensterzeigen(w);
  w.verzeichnis->setFocus();
  Skriptdialoge s;
  s.meldung("EBRIX 1.0 wurde gefunden! Sie können die Datenübernahme jetzt mit [Start] starten!");
  tastentippen(a.pfad());
  // Only the found message is scripted, so an extra dialog such as a folder chooser would appear
  // in bericht().
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(w.start->isHidden());
  // The Enter did not close the window.
  EXPECT_TRUE(w.isVisible());
}

// Deleting the current data is asked with "Nein" as the answer Enter gives.
TEST_F(Uebernahme, DieLoeschfrageStehtAufNein) {
  // The deletion question defaults to no, so pressing Enter there deletes nothing.
  bestandanlegen();
  Altordner a("altversion-typisch");
  EO_Update w;
  Skriptdialoge s;
  s.meldung("~EBRIX 1.0 wurde gefunden!");
  w.verzeichnis->setText(a.pfad());
  w.verzeichnis_Change();
  s.frage("~ACHTUNG!!!", false);
  w.start_Click();
  EXPECT_EQ(s.bericht(), "");
  // The first dialog seen is the found message; the second is the deletion question, whose preset
  // answer is checked.
  ASSERT_EQ(s.gesehen().size(), 2);
  EXPECT_EQ(s.gesehen()[1].vorgabe, Antwort::Nein);
  bestandunveraendert();
}

}  // namespace
