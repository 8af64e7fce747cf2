#pragma once
// What an event entry form may see and do of the movement list that opened it: the animals
// (the list's copy of the main list, with its current row and marks) and the current animal's
// records of the event table (with the record being changed as the current row). The form works
// only through this object, never through another window's controls.
//
// Rows count from 1; 0 means "none".

#include <QString>
#include <QVector>

namespace ebrix {

class Bewegungskontext {
 public:
  virtual ~Bewegungskontext() = default;

  // --- Animals -------------------------------------------------------------------------------
  virtual int tieranzahl() const = 0;
  virtual int aktuellestier() const = 0;
  // A cell of an animal row by its column name: Art, Nummer, Gruppe, Stallnr, Anz_Belegungen,
  // Anz_Ferkelungen, Anz_Ferkel_Gesamt, Anz_Ferkel_Lebend, L_Belegung, L_Ferkelung, L_Absetzung,
  // L_Trächtigkeit, N_Belegung, N_Ferkelung, Geburtsdatum, ID. These are the values of the
  // moment the list was opened.
  virtual QString tierzelle(int zeile, const QString& spalte) const = 0;
  virtual bool tiermarkiert(int zeile) const = 0;
  // Makes zeile the current animal and re-reads its records (the list's bewegungeneinlesen);
  // afterwards the last record is current.
  virtual void tierwechseln(int zeile) = 0;

  // --- Records of the current animal ------------------------------------------------------------
  virtual int satzanzahl() const = 0;
  virtual int aktuellersatz() const = 0;
  virtual void aktuellersatzsetzen(int zeile) = 0;
  // A cell of a record row by its field name (Datum, Ebernr, Kosten ..., ID) as text.
  virtual QString satzzelle(int zeile, const QString& feld) const = 0;
  // Re-reads the records of the current animal as they are now stored; the record with the ID
  // satzid becomes current again when it is still there, else the last row.
  virtual void saetzeneueinlesen(qint64 satzid) = 0;

  // --- Built on the above ----------------------------------------------------------------------
  qint64 tierid(int zeile) const { return tierzelle(zeile, QStringLiteral("ID")).toLongLong(); }
  qint64 satzid(int zeile) const { return satzzelle(zeile, QStringLiteral("ID")).toLongLong(); }
  int markiertanzahl() const;
  // The rows a booking may cover: the marked rows in row order, with the current animal counted
  // as marked (it is booked even when the user stepped to it without marking it).
  QVector<int> buchbarezeilen() const;
};

}  // namespace ebrix
