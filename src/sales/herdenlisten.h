#pragma once
// The two herd list windows: EB_Verkauf_Ferkel (every piglet purchase and sale of Ferkelverkauf)
// and EB_Verluste_Ferkel (every piglet loss of Verluste), with Neu, Ändern, Löschen, Kopieren,
// Hilfe, Schließen and the list's popup menu. The grid is read-only: a row changes only through the
// entry window, is deleted only through Löschen (the Del key takes the same way, with its
// confirmation) and copied only through Kopieren.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "core/listenfenster.h"

namespace ebrix {

class Gitter;

struct Herdenlistenart {
  QString fenstername;  // object name and help topic
  QString titel;
  QString tabelle;      // Ferkelverkauf or Verluste
  QString abschnitt;    // section of the stored column widths
};

class Herdenlistenfenster : public Listenfenster {
  Q_OBJECT
 public:
  Herdenlistenfenster(const Herdenlistenart& art, QWidget* eltern);

  // Reloads li from the table, ordered by date; the last row (the latest booking) becomes current.
  void eingabeneinlesen() { aktivieren(); }

  void kopieren_Click() override;
  void cmdschliessen_Click() { beenden_Click(); }

  // Shows the entry window modally; a test may put show() and its own drive in its place.
  std::function<void(QDialog&)> eingabeanzeigen = [](QDialog& d) { d.exec(); };

  const Herdenlistenart& art() const { return art_; }

  // The herd windows' own names of the Hilfe and Schließen buttons.
  QPushButton*& comhilfe = hilfe;
  QPushButton*& cmdschliessen = beenden;

 protected:
  virtual std::unique_ptr<QDialog> eingabefenster() = 0;
  void eingabezeigen() override;
  void datensatzentfernen(qint64 id) override;

 private:
  Herdenlistenart art_;
};

class EB_Verkauf_Ferkel : public Herdenlistenfenster {
  Q_OBJECT
 public:
  explicit EB_Verkauf_Ferkel(QWidget* eltern = nullptr);

 protected:
  std::unique_ptr<QDialog> eingabefenster() override;
};

class EB_Verluste_Ferkel : public Herdenlistenfenster {
  Q_OBJECT
 public:
  explicit EB_Verluste_Ferkel(QWidget* eltern = nullptr);

 protected:
  std::unique_ptr<QDialog> eingabefenster() override;
};

}  // namespace ebrix
