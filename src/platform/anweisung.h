#pragma once
// One SQL statement prepared once and run many times: typed binds, steps, reset, typed getters.
// For loops over hundreds of thousands of rows, where Abfrage's per-cell QVariant and date
// conversion would cost more than the work itself. Values come and go as stored (dates as
// yyyy-mm-dd text); failures throw DatenbankFehler with the layer's German texts.
//
//   Anweisung schreiben(db, "update Sauen set Status = ? where ID = ?");
//   schreiben.binden(1, "B"); schreiben.binden(2, id); schreiben.ausfuehren();

#include <QString>
#include <QVariant>
#include <string_view>

#include "platform/datenbank.h"

namespace ebrix {

class Anweisung {
 public:
  // Exactly one statement; an error in it throws at once.
  Anweisung(Datenbank& db, std::string_view sql);
  Anweisung(Datenbank& db, const QString& sql);
  Anweisung(Datenbank& db, const char* sql) : Anweisung(db, std::string_view(sql)) {}
  ~Anweisung();
  Anweisung(Anweisung&& o) noexcept;
  Anweisung& operator=(Anweisung&& o) noexcept;
  Anweisung(const Anweisung&) = delete;
  Anweisung& operator=(const Anweisung&) = delete;

  // Steps to the next row; false at the end.
  bool schritt();
  // Runs a statement without result rows to its end and makes it ready to run again; the bound
  // values stay until they are bound anew.
  void ausfuehren();
  // Back to the start, every bound value cleared.
  void zuruecksetzen();

  // Parameters count from 1, as in the SQL text.
  void binden(int i, qint64 n);
  void binden(int i, int n) { binden(i, qint64(n)); }
  void binden(int i, double d);
  void binden(int i, std::string_view text);
  void binden(int i, const char* text) { binden(i, std::string_view(text)); }
  // Without a copy: the text must stay unchanged until the statement has run.
  void bindenohnekopie(int i, std::string_view text);
  void binden(int i, const QString& text);
  // As the layer binds: Null, whole numbers, decimals, QDate as yyyy-mm-dd, everything else as text.
  void binden(int i, const QVariant& v);
  void bindennull(int i);

  // Rows changed by the last run of a writing statement.
  int geaendert() const;

  // Columns of the current row count from 0.
  int spaltenanzahl() const;
  bool istnull(int i) const;
  bool istganzzahl(int i) const;  // stored as an integer
  bool istdezimal(int i) const;   // stored as a floating-point number
  bool isttext(int i) const;      // stored as text
  // How the value is stored, in one call (a loop over many cells asks once, not per kind).
  enum class Speicherart { Null, Ganzzahl, Dezimal, Text, Binaer };
  Speicherart speicherart(int i) const;
  qint64 zahl(int i) const;
  double dezimal(int i) const;
  std::string_view text(int i) const;  // valid until the next step or reset; "" for Null
  QString qtext(int i) const;
  // A cell's kind and value in one call, for loops over millions of cells (one call instead of
  // one for the kind and two for a text); the text is valid until the next step or reset.
  struct Zelle {
    Speicherart art = Speicherart::Null;
    qint64 zahl = 0;
    double dezimal = 0;
    std::string_view text;  // Text and Binaer
  };
  Zelle zelle(int i) const;

 private:
  void pruefen(int rc) const;
  [[noreturn]] void fehler(int rc) const;
  sqlite3* db_ = nullptr;
  const Datenbank* quelle_ = nullptr;  // for the reason of a write lock
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace ebrix
