#pragma once
// A fresh program database for a test: a temporary data folder, datenordner / datenbankpfad set,
// a new ebrix2.mdb opened as datenbank(), tagesdatum fixed and the settings at their defaults.
//
//   TEST_F(Testdatenbank, Something) { db().einfuegen("Sauen", {{"Nummer", "4711"}}); ... }
//   or, outside a fixture:  ebrix::test::Testumgebung u;  ...
//
// Everything is undone when the object ends (database closed, globals reset, folder removed).

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/datenbank.h"

namespace ebrix::test {

// The day the tests take as today unless they set tagesdatum themselves.
inline const QString testtagesdatum = QStringLiteral("15.06.2024");

class Testumgebung {
 public:
  // tag: the tagesdatum for the test ("dd.mm.yyyy").
  explicit Testumgebung(const QString& tag = testtagesdatum);
  ~Testumgebung();
  Testumgebung(const Testumgebung&) = delete;
  Testumgebung& operator=(const Testumgebung&) = delete;

  Datenbank& db();                           // the program's datenbank()
  QString ordner() const;                    // the data folder, ending in "/"
  QString datei(const QString& name) const;  // ordner() + name

  // Adds an animal to Sauen and returns its ID; further fields as in Datenbank::einfuegen.
  qint64 tier(const QString& nummer, const QString& art = QStringLiteral("Sau"), const Felder& weitere = {});

 private:
  QTemporaryDir dir_;
};

// GoogleTest fixture around Testumgebung.
class Testdatenbank : public ::testing::Test {
 protected:
  void SetUp() override { umgebung_ = std::make_unique<Testumgebung>(); }
  void TearDown() override { umgebung_.reset(); }
  Testumgebung& umgebung() { return *umgebung_; }
  Datenbank& db() { return umgebung_->db(); }
  QString ordner() const { return umgebung_->ordner(); }
  qint64 tier(const QString& nummer, const QString& art = QStringLiteral("Sau"), const Felder& weitere = {}) {
    return umgebung_->tier(nummer, art, weitere);
  }
  // A pregnancy check of the animal.
  void pruefung(qint64 kennung, const QString& datum, const QString& traechtig) {
    db().einfuegen("Trächtigkeit", {{"Datum", datum}, {"Trächtig", traechtig}, {"Kennung", kennung}});
  }
  // The animal's Status as stored, "<Null>" for Null.
  QString status(qint64 id) {
    const QVariant v = db().wert("select Status from Sauen where ID = ?", {id});
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }

 private:
  std::unique_ptr<Testumgebung> umgebung_;
};

// A second program database beside datenbank(), for tests that a function books into the
// connection it is given and nowhere else: the test's animals and rows go into andere(), the
// program's connection db() stays without animals and bookings.
class Zweitdatenbank : public Testdatenbank {
 protected:
  void SetUp() override;
  void TearDown() override;
  Datenbank& andere() { return andere_; }
  // Adds an animal to Sauen of andere() and returns its ID.
  qint64 anderestier(const QString& nummer, const QString& art = QStringLiteral("Sau"), const Felder& weitere = {});
  // The rows of Sauen and of the eight event tables in the program's connection db(), together.
  qint64 zeilenimprogramm();

 private:
  Datenbank andere_;
};

}  // namespace ebrix::test
