#pragma once
// One list as a plain value: columns (key, caption, alignment, type, width) and rows of cells,
// each row with its record key. Reports return it, the list window shows it, the grid can be
// filled from it, and the hand-off file gridli.txt and the HTML pages are written from it.

#include <QString>
#include <QStringList>
#include <QVector>

namespace ebrix {

struct Listenspalte {
  enum Ausrichtung { Links = 0, Rechts = 1, Zentriert = 2 };
  enum Typ { Text = 0, Zahl = 1, Datum = 2 };
  QString schluessel;
  QString titel;
  int ausrichtung = Links;
  int typ = Text;
  int breite = 0;  // twips; 0: the grid's default
};

struct Liste {
  QVector<Listenspalte> spalten;
  QVector<QStringList> zeilen;     // cells of each row in column order (a row may be shorter)
  QVector<qint64> schluessel;      // record key of each row, 0 for none; same length as zeilen

  // Appends a column; returns its index from 0.
  int spaltehinzufuegen(const QString& schluessel, const QString& titel, int ausrichtung = Listenspalte::Links,
                        int typ = Listenspalte::Text);
  // Appends a row; vorzeile 0 appends, otherwise inserts before that row (1 = first).
  void zeilehinzufuegen(const QStringList& zellen, qint64 satzschluessel = 0, int vorzeile = 0);
  // Adds a row from its cells joined by TAB (a TAB after the last cell adds no cell).
  void zeilehinzufuegenText(const QString& text, qint64 satzschluessel = 0);
  void leeren(bool spaltenauch = true);

  int zeilenanzahl() const { return int(zeilen.size()); }
  int spaltenanzahl() const { return int(spalten.size()); }
  // Column index from 0 by key or caption (case-blind); -1 when absent.
  int spaltenindex(const QString& spalte) const;
  // Cell by row and column, both from 0; "" outside the list.
  QString zelle(int zeile, int spalte) const;
  QString zelle(int zeile, const QString& spalte) const;
};

}  // namespace ebrix
