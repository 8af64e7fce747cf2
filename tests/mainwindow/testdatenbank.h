#pragma once
// A fresh program database in a temporary data folder, opened as the program's connection.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/datenbankschema.h"
#include "core/globals.h"
#include "platform/datenbank.h"

namespace ebrix::test {

struct MitDatenbank : ::testing::Test {
  QTemporaryDir ordner;
  Datenbank& db = datenbank();

  void SetUp() override {
    ASSERT_TRUE(ordner.isValid());
    datenordner = ordner.path() + "/";
    datenbankpfad = datenordner + "ebrix2.mdb";
    db.schliessen();
    datenbankdateianlegen(datenbankpfad);
    db.oeffnen(datenbankpfad);
  }
  void TearDown() override { db.schliessen(); }

  // A row of Sauen with the given fields; returns its ID.
  qint64 tier(const Felder& felder) { return db.einfuegen("Sauen", felder); }
  void pruefung(qint64 kennung, const QString& datum, const QString& traechtig) {
    db.einfuegen("Trächtigkeit", {{"Datum", datum}, {"Trächtig", traechtig}, {"Kennung", kennung}});
  }
  QString status(qint64 id) {
    const QVariant v = db.wert("select Status from Sauen where ID = ?", {id});
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
};

}  // namespace ebrix::test
