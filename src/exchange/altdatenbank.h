#pragma once
// Read-only access to a database file of the previous major version (Access/Jet), through
// libmdb. Every table is read whole into memory: the old herds are small, and the takeover must
// have checked the whole file before it changes anything.
//
//   Altdatenbank alt(ordner + "ebrix.mdb");            // throws DatenbankFehler (German text)
//   const Alttabelle t = alt.tabellelesen("Sauen");
//   for (const auto& zeile : t.zeilen) zeile[t.spalte("Nummer")].toString();

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/datenbank.h"

namespace ebrix {

enum class Alttyp { Text, Datum, Ganzzahl, Single, Dezimal, Sonstiges };

struct Altspalte {
  QString name;
  Alttyp typ = Alttyp::Sonstiges;
  bool zaehler = false;  // autonumber
};

// Values: Null as an invalid QVariant; texts as QString (an empty text and Null cannot be told
// apart in these files and both come as ""); dates as QDate; whole numbers as qint64; singles as
// double rounded to the single's shortest decimal form (1.31, not 1.3099999); currency as double.
struct Alttabelle {
  QString name;
  QVector<Altspalte> spalten;
  QVector<QVector<QVariant>> zeilen;
  int spalte(const QString& name) const;  // -1 when absent (case-blind)
};

class Altdatenbank {
 public:
  // Opens the file read-only; a missing, empty or foreign file throws DatenbankFehler.
  explicit Altdatenbank(const QString& pfad);
  ~Altdatenbank();
  Altdatenbank(const Altdatenbank&) = delete;
  Altdatenbank& operator=(const Altdatenbank&) = delete;

  QStringList tabellen() const;  // the user tables
  bool tabellevorhanden(const QString& name) const;
  // Throws DatenbankFehler when the table is missing or cannot be read.
  Alttabelle tabellelesen(const QString& name);

 private:
  QString pfad_;
  void* mdb_ = nullptr;  // MdbHandle (its header stays out of ours)
  QStringList tabellen_;
};

}  // namespace ebrix
