/*
 * Reads, checks, writes and removes entries of the seven keyword tables, addressing each row by
 * rowid. Each function that reaches the database first checks the table name against
 * stichwortlisten, because the name goes straight into SQL text. stichwortspeichern runs its
 * checks before any write and returns refusals as reasons. Database failures, such as a vanished
 * row, come as DatenbankFehler.
 */
#include "masterdata/stichworte.h"

#include "core/globals.h"
#include "core/prozeduren.h"
#include "masterdata/stammrahmen.h"
#include "core/stammlisten.h"

namespace ebrix {

namespace {

// Any name outside the seven throws before SQL is built.
void tabellepruefen(const QString& tabelle) {
  if (!iststichworttabelle(tabelle))
    throw DatenbankFehler(QStringLiteral("\"%1\" ist keine Stichwortliste.").arg(tabelle));
}

}  // namespace

const QVector<Stichwortliste>& stichwortlisten() {
  static const QVector<Stichwortliste> l{{"Gruppen", "Stammdaten_Gruppe"},
                                         {"Rassen", "Stammdaten_Rasse"},
                                         {"Stallnummern", "Stammdaten_Stallnummer"},
                                         {"Zugangsgründe", "Stammdaten_Zugangsgrund"},
                                         {"Abgangsgründe", "Stammdaten_Abgangsgrund"},
                                         {"Kunden", "Stammdaten_Kunde"},
                                         {"Bemerkungen", "Stammdaten_Bemerkung"}};
  return l;
}

bool iststichworttabelle(const QString& tabelle) {
  // An exact, case-sensitive match against the seven table names.
  for (const Stichwortliste& s : stichwortlisten())
    if (s.tabelle == tabelle) return true;
  return false;
}

int stichwortbreite(const QString& tabelle) {
  tabellepruefen(tabelle);
  const Spalte* sp = datenbank().spalte(tabelle, "Inhalt");
  // A declared positive width of Inhalt wins; otherwise the pen table allows 10 characters and
  // every other table 20.
  if (sp && sp->breite > 0) return sp->breite;
  return tabelle == QLatin1String("Stammdaten_Stallnummer") ? 10 : 20;
}

QVector<Stichwort> stichwortelesen(const QString& tabelle) {
  tabellepruefen(tabelle);
  QVector<Stichwort> r;
  // Column 0 is the rowid and column 1 the text, sorted by Inhalt.
  Abfrage a = datenbank().abfrage(QStringLiteral("select rowid, Inhalt from %1 order by Inhalt").arg(tabelle));
  while (a.naechste()) r.push_back({a.wert(0).toLongLong(), a.text(1)});
  return r;
}

QStringList stichwortspeichern(const QString& tabelle, qint64& zeile, const QString& text) {
  tabellepruefen(tabelle);
  // The checks and the write all use the converted wert, not the typed text.
  const QString wert = sqltext(text);
  const int breite = stichwortbreite(tabelle);
  QStringList gruende;
  // The else-if chain gives at most one reason. The duplicate check skips row zeile, so a row
  // saved unchanged is not refused.
  if (wert.isEmpty())
    gruende << QStringLiteral("...das Stichwort eingegeben werden muß.");
  else if (wert.size() > breite)
    gruende << QStringLiteral("...das Stichwort höchstens %1 Zeichen lang sein darf.").arg(breite);
  else if (stammdatenvorhanden(tabelle, "Inhalt", wert, zeile))
    gruende << QStringLiteral("...das Stichwort bereits existiert.");
  if (!gruende.isEmpty()) return gruende;
  // zeile is a reference: a new row hands its rowid back to the caller. An update must touch
  // exactly one row; zero means the row was deleted meanwhile, and it throws with zeile unchanged.
  if (zeile == 0) {
    zeile = datenbank().einfuegen(tabelle, {{"Inhalt", wert}});
  } else if (datenbank().ausfuehren(QStringLiteral("update %1 set Inhalt = ? where rowid = ?").arg(tabelle),
                           {wert, zeile}) != 1) {
    throw DatenbankFehler(QStringLiteral(
        "Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde."));
  }
  // Reaching this line means the list is empty, which signals success.
  return gruende;
}

void stichwortloeschen(const QString& tabelle, qint64 zeile) {
  tabellepruefen(tabelle);
  // The entry is deleted by rowid through the shared datensatzloeschen.
  datensatzloeschen(tabelle, zeile);
}

}  // namespace ebrix
