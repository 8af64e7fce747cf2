#pragma once
// The frame of every event entry form (service, pregnancy check, farrowing, weaning, transfer,
// losses, piglet sale, treatment): the header of the current animal, the date box with its
// calendar, the three OK buttons, cancel and the animal stepping buttons, and the save:
// date rule, the question whether to book every marked animal, one transaction for all rows,
// the cycle-date check, the pick lists, stepping through the records, the beep.
//
// A form derives from Bewegungseingabe, adds its fields to feldlayout() in its constructor and
// fills in the virtual functions below; the frame does the rest. It works on the movement list
// only through the Bewegungskontext it was given.
//
//   class EE_Bewegungsdaten_Belegung : public Bewegungseingabe {
//     ... Bewegungseingabe(kontext, 0, eltern) { setWindowTitle(...); feldlayout()->addRow(...); }
//     void vorgabensetzen() override;           // the defaults of a new record
//     void satzanzeigen(int zeile) override;    // a stored record (kontext().satzzelle(zeile, ...))
//     Felder satzfelder() const override;       // the record to write (without Kennung)
//     QString zyklusart() const override { return "Belegung"; }
//   };
//
// Opening: the list sets eingabemodus, then  form.oeffnen(); form.exec();  (oeffnen runs the
// form's Load and Activate). Tests call oeffnen() and then the handlers directly.

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QVector>
#include <array>

#include "movements/bewegungsbuchung.h"
#include "movements/bewegungskontext.h"

class QCalendarWidget;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ebrix {

// A header value that reports a click (the service form copies some of them into its date).
class Kopfwert : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void geklickt();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class Bewegungseingabe : public QDialog {
  Q_OBJECT

 public:
  // art: the event kind 0 to 7 (it names the event table).
  Bewegungseingabe(Bewegungskontext& kontext, int art, QWidget* eltern = nullptr);
  ~Bewegungseingabe() override;

  Bewegungskontext& kontext() const { return kontext_; }
  int art() const { return art_; }
  QString tabelle() const;
  // "Neu" books new records; any other eingabemodus changes the current record.
  virtual bool neumodus() const;

  // --- The frame's handlers --------------------------------------------------------------------
  void oeffnen();       // Load, then Activate
  void laden();         // Load: the pick lists, the calendar on tagesdatum
  void aktivieren();    // Activate: header, fields for a new or the current record, focus on the date
  // OK (0), OK + Vorheriger (1), OK + Nächster (2). True when records were written.
  bool okKlick(int index);
  void nextschweinKlick(int index);  // previous (0) / next (1) animal
  void abbrechenKlick();

  // --- Controls of every form ------------------------------------------------------------------
  std::array<Kopfwert*, 12> bezschwein{};
  QLabel* titel = nullptr;  // bold heading of the data-entry frame
  QLineEdit* tdat = nullptr;
  QToolButton* calender = nullptr;
  QCalendarWidget* calend = nullptr;
  std::array<QPushButton*, 3> ok{};
  QPushButton* abbrechen = nullptr;
  std::array<QPushButton*, 2> nextschwein{};

  // The rows of the animal grid the last save booked (for tests and derived forms).
  const QVector<int>& gebuchtezeilen() const { return gebucht_; }

  // The question put when a save would book several animals.
  static QString sammelfrage(int anzahl);

 protected:
  // --- What each form fills in -----------------------------------------------------------------
  // Its fields go into this layout, below the date row.
  QFormLayout* feldlayout() const { return feldlayout_; }
  // Load: fill the pick lists (listefuellen), each emptied first.
  virtual void auswahllistenfuellen() {}
  // Activate in "Neu": every field but the date to its default.
  virtual void vorgabensetzen() = 0;
  // Activate in change mode: every field but the date from record row zeile (0: no record).
  virtual void satzanzeigen(int zeile) = 0;
  // The checks before a save; false stops it with nothing written. The default is the date rule
  // with "Das Datum muß eingegeben werden!"; forms with several rules collect them and show
  // them with befundemelden().
  virtual bool eingabepruefen();
  // false: the form books only the current animal (no batch question).
  virtual bool sammelbuchung() const { return true; }
  // The batch question of this form (the piglet sale adds a note to sammelfrage).
  virtual QString sammelfragetext(int anzahl) const { return sammelfrage(anzahl); }
  // Questions asked once the animals are known; false cancels the whole save.
  virtual bool vorbuchen(const QVector<int>& zeilen);
  // The booking of a save: the animals of grid rows zeilen with their IDs kennungen, the record
  // satzid to change (0 for new records). This is the one way from the form to the database: the
  // frame writes what it returns with bewegungbuchen. A form whose booking is a plain function of
  // its input (ferkelungbuchung ...) returns that function's result, with its pick-list keywords
  // in the order the form registered their combos. The default is built from satzfelder,
  // zusatzbuchen, abschlussbuchen and the registered combos.
  virtual Bewegungsbuchung buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen, qint64 satzid);
  // The record's fields as written (Kennung is added per animal); for the default buchung.
  virtual Felder satzfelder() const { return {}; }
  // Further rows of the same booking for the animal of row zeile, written right after its record
  // inside the booking's transaction on its connection db (throw DatenbankFehler to undo the whole
  // booking).
  virtual void zusatzbuchen(Datenbank& db, int zeile, qint64 kennung, qint64 satzid);
  // Further rows written once for all the booked animals, after their records, in the same
  // transaction.
  virtual void abschlussbuchen(Datenbank& db, const QVector<qint64>& kennungen);
  // "Belegung", "Trächtigkeit", "Ferkelung" or "Absetzung" for the cycle-date check after each
  // booked animal; "" for none.
  virtual QString zyklusart() const { return {}; }
  // After a save that wrote records, outside its transaction (hints, offers).
  virtual void nachbuchen(const Buchungsergebnis& ergebnis);
  // A click on header value i (0 to 11).
  virtual void kopfwertgeklickt(int index);

  // --- Help for the forms ----------------------------------------------------------------------
  // Registers a combo whose typed text is added to a pick-list table after a save (the remark to
  // "Stammdaten_Bemerkung") and then to the combo's own list.
  void stammdatenliste(QComboBox* kom, const QString& stammtabelle);
  // Registers a free-text combo whose typed text is added to its own list after a save.
  void auswahlliste(QComboBox* kom);
  // Fills a combo with the first column of sql (each value through sqltext); free-text lists are
  // kept in alphabetical order, fixed lists in the order given.
  static void listefuellen(QComboBox* kom, const QString& sql, bool sortiert = true);
  // Adds text to the combo's list unless an equal entry (exact, case-sensitive) is there: at its
  // alphabetical place in a sorted list. The typed text of the combo stays.
  static void auswahlergaenzen(QComboBox* kom, const QString& text, bool sortiert = true);
  // Selects the entry of a fixed list equal to text (first entry when none is).
  static void auswahlsetzen(QComboBox* kom, const QString& text);
  // One information box: the lead sentence, an empty line, one line per finding.
  static void befundemelden(const QString& einleitung, const QStringList& befunde);
  // Tab order: the date, the form's fields in this order, then OK + Nächster, OK, Abbrechen,
  // the animal buttons and OK + Vorheriger (Enter in the last field moves to OK + Nächster).
  void tabfolge(const QList<QWidget*>& felder);
  // The date box's text when it holds a valid date "dd.mm.yyyy", else "".
  QString datum() const;
  // Before a save or a hand-over: the box that keeps the focus (a button pressed by its shortcut)
  // runs its leaving rule, and the date is completed.
  void eingabeabschliessen();

 private:
  void schrittimsatz(int index);

  Bewegungskontext& kontext_;
  int art_;
  QFormLayout* feldlayout_ = nullptr;
  struct Liste {
    QComboBox* kom;
    QString stammtabelle;  // "" for a free-text list
  };
  QVector<Liste> listen_;
  QVector<int> gebucht_;
};

}  // namespace ebrix
