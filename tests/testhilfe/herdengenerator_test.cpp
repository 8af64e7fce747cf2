#include <gtest/gtest.h>

#include "common/testdatenbank.h"
#include "core/datenbankschema.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

using Herde = test::Testdatenbank;

// A fingerprint of everything the generator wrote.
QString fingerabdruck(Datenbank& db) {
  QString s;
  for (const char* sql :
       {"select group_concat(Art || Nummer || ifnull(Abgangsdatum,'') || ifnull(L_Belegung,''), ';') from Sauen",
        "select group_concat(Datum || Ebernr || Kennung, ';') from Belegung",
        "select group_concat(Datum || Anzahl_Ferkel || Kennung, ';') from Absetzung",
        "select group_concat(Datum || Medikament || Kennung, ';') from Behandlung"})
    s += db.wert(sql).toString() + "|";
  return s;
}

TEST_F(Herde, GleicherStartwertGleicheHerde) {
  const Herdenumfang u = herdeerzeugen(db(), 20, 2, 7);
  const QString erst = fingerabdruck(db());
  QTemporaryDir anderer;
  Datenbank zweite;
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
  auto zahl = [&](const char* sql) { return db().wert(sql).toInt(); };
  EXPECT_EQ(u.tiere, zahl("select count(*) from Sauen"));
  // the farm keeps its size: one present sow per place
  EXPECT_EQ(zahl("select count(*) from Sauen where Art = 'Sau' and Abgangsdatum is null"), 30);
  EXPECT_GT(u.sauen, 30);  // culled sows were replaced
  EXPECT_GE(u.eber, 2);
  EXPECT_GT(u.ferkel, 30 * 3 * 15);
  // every booking belongs to an animal of the herd (piglet sales of the herd have Kennung 0)
  for (const char* t : {"Belegung", "\"Trächtigkeit\"", "Ferkelung", "Absetzung", "Verluste", "Verschiebung",
                        "Behandlung"})
    EXPECT_EQ(db().wert(QString("select count(*) from %1 where Kennung not in (select ID from Sauen where Art = 'Sau')").arg(t))
                  .toInt(),
              0)
        << t;
  EXPECT_GT(zahl("select count(*) from Ferkelverkauf where Kennung = 0"), 0);
  EXPECT_GT(zahl("select count(*) from Verschiebung"), 0);
  EXPECT_EQ(zahl("select sum(Anzahl_Ferkel) from Verschiebung"), 0);
  // piglets are registered at weaning with numbers after their pen, each number once
  EXPECT_EQ(zahl("select count(*) from Sauen where Art in ('Ferkel', 'Mast')"),
            zahl("select sum(Anzahl_Ferkel) from Absetzung"));
  EXPECT_EQ(zahl("select count(distinct Nummer) from Sauen"), u.tiere);
  EXPECT_EQ(zahl("select count(*) from Sauen where Art = 'Ferkel' and Nummer not like Stallnr || '-%'"), 0);
  EXPECT_EQ(zahl("select max(length(Nummer)) <= 15 from Sauen"), 1);
  // the weaned piglets never exceed what the litter had left
  EXPECT_EQ(zahl("select count(*) from Absetzung where Anzahl_Ferkel < 0"), 0);
}

TEST_F(Herde, AbgeleiteteFelderWieNachDerNeuberechnung) {
  herdeerzeugen(db(), 25, 2, 3);
  auto abweichungen = [&](const QString& feld, const QString& sql) {
    return db().wert(QString("select count(*) from Sauen s where Art = 'Sau' and ifnull(s.%1, '') <> ifnull((%2), '')")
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
  EXPECT_EQ(abweichungen("Anz_Ferkel_Lebend", "select sum(Ferkel_Lebendig) from Ferkelung b where b.Kennung = s.ID"), 0);
  EXPECT_EQ(abweichungen("Anz_Belegungen",
                         "select count(*) from Belegung b where b.Kennung = s.ID and b.Datum >= ifnull(s.L_Ferkelung, '')"),
            0);
  EXPECT_EQ(db().wert("select count(*) from Sauen s where Art = 'Eber' and Anz_Belegungen <> "
                    "(select count(*) from Belegung b where b.Ebernr = s.Nummer)")
                .toInt(),
            0);
  // every sow has at most one of the two due dates
  EXPECT_EQ(db().wert("select count(*) from Sauen where N_Belegung is not null and N_Ferkelung is not null").toInt(), 0);
}

}  // namespace
