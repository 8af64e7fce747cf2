#pragma once
// Helpers of the backup tests: temporary folders as drives with the labels a test gives them,
// a dump of every table of a database, pictures of folders; files and raw archives come from
// common/dateihilfe.h.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// Every entry below a folder with what it is: a file's bytes, a link's target, "<Ordner>".
inline QMap<QString, QByteArray> abbild(const QString& ordner) {
  QMap<QString, QByteArray> a;
  QDirIterator it(ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    const QFileInfo f = it.fileInfo();
    const QString name = QDir(ordner).relativeFilePath(p);
    if (f.isSymLink()) a[name] = "-> " + f.symLinkTarget().toUtf8();
    else if (f.isDir()) a[name] = "<Ordner>";
    else a[name] = dateiinhalt(p);
  }
  return a;
}

// How a folder's picture differs from an earlier one, by names: "" when not at all.
inline QString abbildunterschied(const QMap<QString, QByteArray>& vorher, const QMap<QString, QByteArray>& nachher) {
  QStringList fehlt, neu, anders;
  for (auto i = vorher.cbegin(); i != vorher.cend(); ++i) {
    if (!nachher.contains(i.key())) fehlt << i.key();
    else if (nachher.value(i.key()) != i.value()) anders << i.key();
  }
  for (auto i = nachher.cbegin(); i != nachher.cend(); ++i)
    if (!vorher.contains(i.key())) neu << i.key();
  QStringList t;
  if (!fehlt.isEmpty()) t << "fehlt: " + fehlt.join(", ");
  if (!neu.isEmpty()) t << "neu: " + neu.join(", ");
  if (!anders.isEmpty()) t << "verändert: " + anders.join(", ");
  return t.join("; ");
}

}  // namespace ebrix::test
