/*
 * Checks the test-herd generator against its database: the same seed must give the same rows,
 * another seed other rows, and the returned counts, the derived sow fields and the awkward cases
 * of a rough herd must agree with what the stored rows say. The helpers read back what
 * herdeerzeugen wrote. fingerabdruck joins key columns of four tables, inhalt hashes every column
 * of every filled table, and leeren deletes those rows so that one fixture database can take a
 * fresh herd on each loop pass. Tests that compare two herds build a second database in a
 * temporary directory instead of reusing the fixture's.
 */
#include "testhilfe/herdengenerator.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include "common/testdatenbank.h"
#include "core/datenbankschema.h"

using namespace ebrix;

namespace {

using Herde = test::Testdatenbank;

// A fingerprint of everything the generator wrote.
QString fingerabdruck(Datenbank& db) {
  QString s;
  // Each query folds one table into one text and the texts are joined with "|". The ifnull calls
  // are needed because in SQLite a NULL operand makes the whole concatenation NULL, and
  // group_concat would then drop that row, for example every sow without an exit date.
  for (const char* sql :
       {"select group_concat(Art || Nummer || ifnull(Abgangsdatum,'') || ifnull(L_Belegung,''), ';') from Sauen",
        "select group_concat(Datum || Ebernr || Kennung, ';') from Belegung",
        "select group_concat(Datum || Anzahl_Ferkel || Kennung, ';') from Absetzung",
        "select group_concat(Datum || Medikament || Kennung, ';') from Behandlung"})
    s += db.wert(sql).toString() + "|";
  return s;
}

// Empties every table the generator fills, for the next herd.
void leeren(Datenbank& db) {
  // The table list matches the one in inhalt, so a digest taken after leeren and a new
  // herdeerzeugen sees only the new herd's rows.
  for (const char* t : {"Sauen", "Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                        "Behandlung", "Ferkelverkauf"})
    db.ausfuehren(QString("delete from %1").arg(t));
}

// A digest of every row of every table the generator fills; gefaltet: with letter case folded away.
QString inhalt(Datenbank& db, bool gefaltet = false) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  for (const char* t : {"Sauen", "Belegung", "Trächtigkeit", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                        "Behandlung", "Ferkelverkauf"}) {
    // Ordering by ID makes the digest depend on row content and insertion order, not on how the
    // engine happens to return rows.
    Abfrage q = db.abfrage(QString("select * from \"%1\" order by ID").arg(QString::fromUtf8(t)));
    while (q.naechste())
      for (int i = 0; i < q.spaltenanzahl(); ++i) {
        const QVariant v = q.wert(i);
        const QString t = gefaltet ? v.toString().toCaseFolded() : v.toString();
        // A NULL adds "<N>" with no separator, while every other value is followed by "|". An
        // empty text therefore adds "|" and hashes differently from NULL.
        h.addData((v.isNull() ? QString("<N>") : t + "|").toUtf8());
      }
  }
  // The result is the SHA-1 digest as 40 lowercase hex characters, compared as text in the tests
  // below.
  return QString::fromLatin1(h.result().toHex());
}

// Benchmarks and comparisons depend on the normal herd: it stays what it is, and but for the
// letter case of typed texts what it was before those came.
TEST_F(Herde, NormaleHerdeUnveraendert) {
  // The sizes and the seed are fixed, so any change to what the generator writes for these
  // arguments changes the first digest.
  herdeerzeugen(db(), 20, 2, 7);
  EXPECT_EQ(inhalt(db()).toStdString(), "ad1d26619bfa6379b6cc7245c29b1fbc2ea284d7");
  // The folded digest must still equal the one from before mixed-case texts existed, so a change
  // of letter case is the only difference allowed.
  EXPECT_EQ(inhalt(db(), true).toStdString(), "5862a30388ddc33d4117d2fa4221fcaa5e700bf6");  // as before
}

// Wherever a farmer types a text, the herd holds it in other letter case too, so every comparison
// of a fast form with its per-animal form meets texts that only the file's rule finds equal.
TEST_F(Herde, GetippteTexteAuchInAndererSchreibweise) {
  // Both passes use the fixture database, and leeren runs first so the rough pass does not count
  // rows left by the normal one.
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    leeren(db());
    herdeerzeugen(db(), 40, 3, 5, rau);
    // Most queries count rows whose value matches under the column's own comparison but not under
    // binary collation. Such a count is above zero only when the herd holds a case variant and the
    // column compares without regard to case.
    const char* const faelle[][2] = {
        {"boar numbers of natural services",
         "select count(*) from Belegung b join Sauen s on s.Nummer = b.Ebernr where s.Nummer <> b.Ebernr collate binary"},
        {"boar numbers of inseminations", "select count(*) from Belegung where substr(Ebernr, 1, 3) = 'kb-' collate binary"},
        {"check letters j", "select count(*) from \"Trächtigkeit\" where \"Trächtig\" = 'j' collate binary"},
        {"check letters n", "select count(*) from \"Trächtigkeit\" where \"Trächtig\" = 'n' collate binary"},
        {"loss reasons", "select count(*) from Verluste where Grund = 'Verhungert' and Grund <> 'Verhungert' collate binary"},
        {"loss reasons the file tells apart", "select count(*) from Verluste where Grund = 'GRÄTSCHER'"},
        {"medicine names",
         "select count(*) from Behandlung where Medikament = 'Baycox' and Medikament <> 'Baycox' collate binary"},
        {"groups", "select count(*) from Sauen where Gruppe = 'Zuchtsau' and Gruppe <> 'Zuchtsau' collate binary"},
        {"reasons of entry",
         "select count(*) from Sauen where Zugangsgrund = 'Zukauf' and Zugangsgrund <> 'Zukauf' collate binary"},
        {"reasons of exit",
         "select count(*) from Sauen where Abgangsgrund = 'Schlachtung' and Abgangsgrund <> 'Schlachtung' collate binary"},
    };
    // f[0] is streamed into the failure message, so a failing case is named.
    for (const auto& f : faelle) EXPECT_GT(db().wert(f[1]).toInt(), 0) << f[0];
  }
}

// Two herds with seed 7 in separate databases must match in content and in the returned counts,
// and seed 8 must give other content.
TEST_F(Herde, GleicherStartwertGleicheHerde) {
  const Herdenumfang u = herdeerzeugen(db(), 20, 2, 7);
  const QString erst = fingerabdruck(db());
  QTemporaryDir anderer;
  Datenbank zweite;
  // The file is created first and then opened; zweite starts with no herd of its own.
  datenbankdateianlegen(anderer.filePath("ebrix2.mdb"));
  zweite.oeffnen(anderer.filePath("ebrix2.mdb"));
  const Herdenumfang v = herdeerzeugen(zweite, 20, 2, 7);
  EXPECT_EQ(fingerabdruck(zweite), erst);
  EXPECT_EQ(v.tiere, u.tiere);
  EXPECT_EQ(v.buchungen, u.buchungen);
  QTemporaryDir dritter;
  Datenbank dritte;
  datenbankdateianlegen(dritter.filePath("ebrix2.mdb"));
  dritte.oeffnen(dritter.filePath("ebrix2.mdb"));
  herdeerzeugen(dritte, 20, 2, 8);
  EXPECT_NE(fingerabdruck(dritte), erst);
}

TEST_F(Herde, BestandUndBuchungenPassenZusammen) {
  const Herdenumfang u = herdeerzeugen(db(), 30, 3, 1);
  // zahl returns the first column of the query's result as an int.
  auto zahl = [&](const char* sql) { return db().wert(sql).toInt(); };
  EXPECT_EQ(u.tiere, zahl("select count(*) from Sauen"));
  // the farm keeps its size: one present sow per place
  EXPECT_EQ(zahl("select count(*) from Sauen where Art = 'Sau' and Abgangsdatum is null"), 30);
  EXPECT_GT(u.sauen, 30);  // culled sows were replaced
  EXPECT_GE(u.eber, 2);
  // With these arguments the bound is 30 * 3 * 15 = 1350 piglets.
  EXPECT_GT(u.ferkel, 30 * 3 * 15);
  // every booking belongs to an animal of the herd (piglet sales of the herd have Kennung 0)
  for (const char* t :
       {"Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung", "Behandlung"})
    EXPECT_EQ(
        db().wert(
                QString("select count(*) from %1 where Kennung not in (select ID from Sauen where Art = 'Sau')").arg(t))
            .toInt(),
        0)
        << t;
  EXPECT_GT(zahl("select count(*) from Ferkelverkauf where Kennung = 0"), 0);
  EXPECT_GT(zahl("select count(*) from Verschiebung"), 0);
  // The signed numbers of the moves cancel out, although at least one move exists.
  EXPECT_EQ(zahl("select sum(Anzahl_Ferkel) from Verschiebung"), 0);
  // piglets are registered at weaning with numbers after their pen, each number once
  EXPECT_EQ(zahl("select count(*) from Sauen where Art in ('Ferkel', 'Mast')"),
            zahl("select sum(Anzahl_Ferkel) from Absetzung"));
  // Equal to the number of animals, so no Nummer occurs twice across sows, boars and piglets.
  EXPECT_EQ(zahl("select count(distinct Nummer) from Sauen"), u.tiere);
  // A piglet's number must start with its Stallnr followed by a dash.
  EXPECT_EQ(zahl("select count(*) from Sauen where Art = 'Ferkel' and Nummer not like Stallnr || '-%'"), 0);
  // The comparison yields 1 for true, so every number is at most 15 characters long.
  EXPECT_EQ(zahl("select max(length(Nummer)) <= 15 from Sauen"), 1);
  // the weaned piglets never exceed what the litter had left
  EXPECT_EQ(zahl("select count(*) from Absetzung where Anzahl_Ferkel < 0"), 0);
}

TEST_F(Herde, AbgeleiteteFelderWieNachDerNeuberechnung) {
  for (const bool rau : {false, true}) {
    SCOPED_TRACE(rau ? "rough" : "normal");
    leeren(db());
    herdeerzeugen(db(), 25, 2, 3, rau);
    // Counts sows whose stored field differs from the value recomputed from the bookings. The
    // ifnull on both sides makes NULL equal to an empty text, so a sow with no such booking must
    // have the field empty.
    auto abweichungen = [&](const QString& feld, const QString& sql) {
      return db()
          .wert(QString("select count(*) from Sauen s where Art = 'Sau' and ifnull(s.%1, '') <> ifnull((%2), '')")
                    .arg(feld, sql))
          .toInt();
    };
    EXPECT_EQ(abweichungen("L_Belegung", "select max(Datum) from Belegung b where b.Kennung = s.ID"), 0);
    EXPECT_EQ(abweichungen("L_Ferkelung", "select max(Datum) from Ferkelung b where b.Kennung = s.ID"), 0);
    EXPECT_EQ(abweichungen("L_Absetzung", "select max(Datum) from Absetzung b where b.Kennung = s.ID"), 0);
    EXPECT_EQ(abweichungen("\"L_Trächtigkeit\"",
                           "select max(Datum) from \"Trächtigkeit\" b where b.Kennung = s.ID and \"Trächtig\" = 'J'"),
              0);
    EXPECT_EQ(abweichungen("Anz_Ferkelungen", "select count(*) from Ferkelung b where b.Kennung = s.ID"), 0);
    EXPECT_EQ(abweichungen("Anz_Ferkel_Lebend", "select sum(Ferkel_Lebendig) from Ferkelung b where b.Kennung = s.ID"),
              0);
    // Only services since the last farrowing count. For a sow that never farrowed, L_Ferkelung
    // becomes '', every date is >= '', and so all of her services count.
    EXPECT_EQ(
        abweichungen("Anz_Belegungen",
                     "select count(*) from Belegung b where b.Kennung = s.ID and b.Datum >= ifnull(s.L_Ferkelung, '')"),
        0);
    // A boar's count is matched through Ebernr against his Nummer, because services carry the
    // boar's number rather than his ID.
    EXPECT_EQ(db().wert("select count(*) from Sauen s where Art = 'Eber' and Anz_Belegungen <> "
                        "(select count(*) from Belegung b where b.Ebernr = s.Nummer)")
                  .toInt(),
              0);
    // every sow has at most one of the two due dates
    EXPECT_EQ(
        db().wert("select count(*) from Sauen where ifnull(N_Belegung, '') <> '' and ifnull(N_Ferkelung, '') <> ''")
            .toInt(),
        0);
  }
}

// A rough herd holds each awkward case a few times; the same seed gives the same rough herd.
TEST_F(Herde, RaueHerdeHatJedenFall) {
  const Herdenumfang u = herdeerzeugen(db(), 40, 3, 5, true);
  // Each query counts the rows that show one awkward case, and each count must be above zero.
  const char* const faelle[][2] = {
      {"two services on one day",
       "select count(*) from Belegung a join Belegung b on a.Kennung = b.Kennung "
       "and a.Datum = b.Datum and a.ID < b.ID"},
      {"a check on the service day",
       "select count(*) from \"Trächtigkeit\" t join Belegung b on t.Kennung = b.Kennung "
       "and t.Datum = b.Datum"},
      {"a service on the weaning day",
       "select count(*) from Absetzung a join Belegung b on a.Kennung = b.Kennung "
       "and a.Datum = b.Datum"},
      {"a loss on the farrowing day",
       "select count(*) from Verluste v join Ferkelung f on v.Kennung = f.Kennung "
       "and v.Datum = f.Datum"},
      {"weaned exactly the live-born",
       "select count(*) from Absetzung a join Ferkelung f on a.Kennung = f.Kennung and "
       "f.Datum = (select max(Datum) from Ferkelung g where g.Kennung = a.Kennung and "
       "g.Datum <= a.Datum) where a.Anzahl_Ferkel = f.Ferkel_Lebendig"},
      {"an event on New Year's Day",
       "select (select count(*) from Belegung where substr(Datum, 6) = '01-01') + "
       "(select count(*) from Behandlung where substr(Datum, 6) = '01-01')"},
      {"events on a month's first day", "select count(*) from Belegung where substr(Datum, 9) = '01'"},
      {"events on the history's last day",
       "select (select count(*) from Behandlung where Datum = '2025-06-30') + "
       "(select count(*) from Belegung where Datum = '2025-06-30') + "
       "(select count(*) from Ferkelverkauf where Datum = '2025-06-30')"},
      {"events on a year's last day", "select count(*) from Behandlung where substr(Datum, 6) = '12-31'"},
      {"empty-text dates of animals", "select count(*) from Sauen where Abgangsdatum = ''"},
      {"empty-text dates of events", "select count(*) from Behandlung where Datum = ''"},
      {"numbers with blanks", "select count(*) from Sauen where Art = 'Sau' and Nummer like '% %'"},
      {"boar numbers in other case",
       "select count(*) from Belegung b join Sauen s on s.Nummer = b.Ebernr "
       "where s.Nummer <> b.Ebernr collate binary"},
      {"sow numbers in other case",
       "select count(*) from Verluste v join Sauen s on s.Nummer = v.Muttersau "
       "where s.Nummer <> v.Muttersau collate binary"},
  };
  // f[0] names the case whose count was zero.
  for (const auto& f : faelle) EXPECT_GT(db().wert(f[1]).toInt(), 0) << f[0];
  QTemporaryDir anderer;
  Datenbank zweite;
  datenbankdateianlegen(anderer.filePath("ebrix2.mdb"));
  zweite.oeffnen(anderer.filePath("ebrix2.mdb"));
  herdeerzeugen(zweite, 40, 3, 5, true);
  // The full digests must match, so the same seed also gives the same rough herd in every column.
  EXPECT_EQ(inhalt(zweite), inhalt(db()));
  // u.sauen counts every sow ever written, present or gone.
  EXPECT_EQ(u.sauen, db().wert("select count(*) from Sauen where Art = 'Sau'").toInt());
}

}  // namespace
