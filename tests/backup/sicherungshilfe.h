#pragma once
// Helpers of the backup tests: temporary folders as drives with the labels a test gives them,
// a dump of every table of a database; files and raw archives come from common/dateihilfe.h.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include "backup/laufwerke.h"
#include "common/dateihilfe.h"
#include "platform/datenbank.h"

namespace ebrix::test {

class Testlaufwerke : public Laufwerksquelle {
 public:
  Testlaufwerke() { laufwerksquelleSetzen(this); }
  ~Testlaufwerke() override { laufwerksquelleSetzen(nullptr); }
  QVector<Laufwerk> liste;
  QVector<Laufwerk> laufwerke() override { return liste; }
  QString volumename(const QString& wurzel) override {
    for (const Laufwerk& l : std::as_const(liste))
      if (l.wurzel == wurzel) return l.name;
    return {};
  }
  void hinzu(const QString& ordner, const QString& name) {
    QString w = ordner;
    if (!w.endsWith('/')) w += '/';
    liste.append({w, name});
  }
};

// Every row of every table, in table order and rowid order, as text.
inline QStringList tabellenabzug(Datenbank& db) {
  QStringList zeilen;
  QStringList tabellen = db.tabellen();
  tabellen.sort();
  for (const QString& t : tabellen) {
    zeilen << "## " + t;
    Abfrage a = db.abfrage(QString("select * from \"%1\" order by rowid").arg(t));
    while (a.naechste()) {
      QStringList z;
      for (int i = 0; i < a.spaltenanzahl(); ++i) z << a.spaltenname(i) + "=" + a.wert(i).toString();
      zeilen << z.join('|');
    }
  }
  return zeilen;
}

}  // namespace ebrix::test
