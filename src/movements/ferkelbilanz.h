#pragma once
// Piglets that leave with a booking: the piglet animals in stock (Sauen rows of Art "Ferkel"
// without Abgangsdatum), the sow's whole-life piglet balance and its question, the keep warning,
// and the disposal of the marked piglet animals (delete them, or give them exit data).
//
// Used by the piglet sale and loss forms of a sow and by the herd sale and loss forms. The logic
// is plain functions on the connection they are given; Ferkelauswahl is the piglet grid with its three options that
// every one of these forms shows.
//
// Order inside a form's save: its own checks, ferkelbehaltenpruefen (sale forms),
// ferkelbilanzpruefen, then the booking rows and ferkelausbuchen in ONE transaction (the disposal
// opens a savepoint inside the caller's transaction), then ferkelauswahl.ferkeleinlesen() when the
// form stays open, so piglets booked out are never offered (or booked out) again.

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/feldhandler.h"
#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;

namespace ebrix {

class Gitter;

// Order of the piglet grid: the sale forms list the oldest piglets first (they select by count),
// the loss forms list by pen and number.
enum class Ferkelordnung { Geburtsdatum, Stall };

// The query of the piglet animals in stock: Nummer, Stallnr, Tätowierung, Geburtsdatum, ID.
QString ferkelabfrage(Ferkelordnung ordnung);

// Fills gridli with the piglet animals in stock (columns keyed by field name); no row is marked
// and none is current afterwards. Stored column widths are not applied.
void ferkeleinlesen(Gitter& gridli, Ferkelordnung ordnung);

// Selection by count: marks rows 1..n (as far as there are rows) and unmarks all others.
void ferkelnachanzahlmarkieren(Gitter& gridli, int n);
// No current row and no mark.
void ferkelentmarken(Gitter& gridli);
// The ID cells of the marked rows, in row order.
QVector<qint64> markierteferkel(const Gitter& gridli);

// What a booking does to the marked piglet animals (the option buttons optiverkauf 0..2).
enum class Ferkelabgang { Belassen = 0, Loeschen = 1, Abgangsdatum = 2 };

// The exit data that Ferkelabgang::Abgangsdatum writes. A field left unset is not touched.
struct Ferkelabgangswerte {
  QString datum;                    // Abgangsdatum, "dd.mm.yyyy"
  std::optional<double> gewicht;    // Abgangsgewicht_kg
  std::optional<double> preis;      // Verkaufspreis
  std::optional<QString> abnehmer;  // Abnehmer
  std::optional<QString> grund;     // Abgangsgrund

  // A sale: weight and price per piglet and the customer.
  static Ferkelabgangswerte verkauf(const QString& datum, double gewicht, double preis, const QString& abnehmer);
  // A loss: the reason of the loss.
  static Ferkelabgangswerte verlust(const QString& datum, const QString& grund);
};

// Disposal of the piglet animals ids. Only piglet animals still in stock are touched, so a piglet
// booked out before (or gone) is passed over and its exit data are never overwritten.
//   Belassen:     nothing.
//   Loeschen:     each piglet animal is deleted together with its bookings (buchungenloeschen).
//   Abgangsdatum: each gets the exit data of werte; listeneuladen := 1 when any changed.
// One transaction (a savepoint inside the caller's): all or nothing. Returns the number of piglet
// animals deleted or booked out. Throws DatenbankFehler (nothing written), e.g. for a reason or
// customer longer than its field.
int ferkelausbuchen(Datenbank& db, const QVector<qint64>& ids, Ferkelabgang abgang, const Ferkelabgangswerte& werte);

// The whole-life piglet balance of the sow sauid: live-born (Ferkelung.Ferkel_Lebendig) minus lost
// (Verluste.Anzahl_Ferkel) minus sold (Ferkelverkauf.Anzahl_Verkauf). Transfers, weanings and
// purchases do not enter it.
int ferkelbilanz(Datenbank& db, qint64 sauid);
// The balance after a booking of anzahl piglets; zurueck is the count the changed row already
// holds (mode "Ändern"; 0 for a new row), which the sums already contain.
int ferkelbilanz(Datenbank& db, qint64 sauid, int anzahl, int zurueck);
// The question put when a booking drives the balance below 0.
QString ferkelbilanzfrage(const QString& nummer, int bilanz);
// The balance check: true to go on. Below 0 it asks ferkelbilanzfrage (Yes/No); No gives false.
bool ferkelbilanzpruefen(Datenbank& db, qint64 sauid, const QString& nummer, int anzahl, int zurueck = 0);

// The keep warning of the sale forms.
QString ferkelbehaltenfrage();
// True to go on: asks ferkelbehaltenfrage only when piglets are marked (markiert > 0) and the
// choice is Belassen; No gives false.
bool ferkelbehaltenpruefen(int markiert, Ferkelabgang abgang);

// The count of a count box: its leading whole number ("" gives 0).
int ferkelanzahl(const QString& text);
// The message that refuses a booking of fewer than one piglet.
QString ferkelanzahlmeldung();
// The message that refuses a booking of fewer piglets than are marked in the piglet grid.
QString ferkelmarkenmeldung();

// The count relations of a sale form, count x per piece = total (price x count = amount, weight
// per piglet x count = total weight), over the form's boxes as texts. A rule writes the box the
// form's rule names (the total after the count or the per-piece box, the per-piece box after the total)
// unless the farmer typed it since the form was filled; then the other box of the relation he did
// not type (a count only as a whole quotient from 1 to hoechstanzahl); when he typed every box of
// the relation, the rule as it stands; otherwise nothing. A box a rule wrote in this run is not
// written again in it, and a count a rule wrote makes the other relations follow it.
class Stueckrechnung {
 public:
  struct Relation {
    int anzahl;            // the count box: total = per piece x this count
    int stueck, gesamt;    // the per-piece box and the total box
    int teiler;            // the count box that divides the total (the herd form's count in use)
    bool anzahlschreiben;  // whether a rule may write the count
    // Whether a change of a count may give the per-piece box from this relation's total. The herd
    // form's two amounts share the price: only the one that gives it may (see its rule).
    bool stueckausanzahl = true;
  };
  Stueckrechnung(QString* boxen, const bool* getippt, int boxenanzahl, QVector<Relation> relationen,
                 int (*anzahlwert)(const QString&), int hoechstanzahl);
  // Relation r after its box quelle changed (-1: none of it; the total follows the others).
  void folgen(int r, int quelle);
  // Whether a rule of this run wrote box i.
  bool geschrieben(int i) const { return fest_[i]; }

 private:
  int waehlen(const Relation& r, int ziel, std::initializer_list<int> andere) const;
  QString* boxen_;
  const bool* getippt_;
  QVector<bool> fest_;
  QVector<Relation> relationen_;
  int (*anzahlwert_)(const QString&);
  int hoechstanzahl_;
};

// The piglet part of a sow's booking (sale or loss), run inside the booking's transaction right
// after the record satzid of tabelle: a new record gets the sow's number as Muttersau (a changed
// one keeps its own), then the marked piglet animals are booked out (ferkelausbuchen).
// Returns the number of piglet animals booked out.
int ferkelbuchungergaenzen(Datenbank& db, const QString& tabelle, bool neu, qint64 satzid, const QString& nummer,
                           const QVector<qint64>& ferkel, Ferkelabgang abgang, const Ferkelabgangswerte& werte);

// The piglet count box of the sale and loss forms and of the herd windows (a count, keys through
// tasteganzzahl). Before every typed key (not Tab, Enter or another command key) its value is held
// within min..max (rounded, written back as a plain whole number; the key then replaces a text
// that changed), and zusatz runs (the loss forms unmark the piglets there); the box's rules run
// when it is left, on its final text. An arrow click (verstellen) runs zusatz, steps the count
// within min..max and runs its rules at once. The family's own leaving rule sets no bounds: the
// form's rule decides when the count is raised.
class Ferkelanzahlfeld : public Zahlenfeld {
  Q_OBJECT
 public:
  Ferkelanzahlfeld(QLineEdit* tz, int min, int max);
  int untergrenze, obergrenze;
  std::function<void()> zusatz;
  void verstellen(int schritt);

 protected:
  void nachTaste() override;
};

// The piglet part of the sale and loss forms: the caption "Aufgrund des Ferkelverkaufs..." (or of
// the herd loss form's own), the three option buttons optiverkauf and the piglet grid gridli
// (several rows can be marked). A mouse click into the grid reports the number of marked rows with
// anzahlgeklickt (the form writes it into its count field unless the farmer typed a count) and
// chooses "löschen"; while it does, nachanzahlmarkieren does nothing, so the count written does
// not re-mark the grid (the sale forms call nachanzahlmarkieren from their count field's change;
// the loss forms call nachanzahlentmarken when the count is stepped or typed). Marks clicked by
// hand are never changed by the count, and a typed count never by the marks: the count says how
// many piglets, the marks which registered piglets are among them.
class Ferkelauswahl : public QWidget {
  Q_OBJECT

 public:
  Ferkelauswahl(Ferkelordnung ordnung, const QString& ueberschrift = QStringLiteral("Aufgrund des Ferkelverkaufs..."),
                QWidget* eltern = nullptr);

  Gitter* gridli() const { return gridli_; }
  QRadioButton* optiverkauf(int i) const { return optiverkauf_[i]; }
  // Its controls in tab order, for the form's chain: the three options, then the grid.
  QList<QWidget*> tabfelder() const;
  QLabel* ueberschrift() const { return ueberschrift_; }
  Ferkelordnung ordnung() const { return ordnung_; }

  // Refills the grid from the database: marks gone, no row current.
  void ferkeleinlesen();
  Ferkelabgang abgang() const;
  void abgangsetzen(Ferkelabgang abgang);

  // Selection by count (nothing while a grid click writes the count, nothing once the farmer
  // marked by hand): the first n rows.
  void nachanzahlmarkieren(int n);
  // The loss forms' rule for a changed count: every mark goes, unless the farmer marked by hand.
  void nachanzahlentmarken();
  bool klickaktiv() const { return klick_; }
  // Whether the farmer clicked into the grid since its form was filled (eingabevergessen) or the
  // grid was read again: his marks then stay whatever count is typed.
  bool vonhandmarkiert() const;
  // The count box after a grid click: the number of marks, unless the farmer typed a count there.
  static void klickanzahlschreiben(QLineEdit* anzahlfeld, int anzahl);

  int markiertanzahl() const;
  QVector<qint64> markierte() const;
  // The marked piglets with the current choice: what a booking's disposal is to book out.
  int ausbuchen(Datenbank& db, const Ferkelabgangswerte& werte) const;

  // The grid click as the mouse gives it (also for tests).
  void gitterklick();

 signals:
  void anzahlgeklickt(int anzahl);

 private:
  Ferkelordnung ordnung_;
  Gitter* gridli_;
  QLabel* ueberschrift_;
  QRadioButton* optiverkauf_[3];
  bool klick_ = false;
};

// The common part of the piglet sale and piglet loss forms of a sow, on the event entry frame:
// the number boxes tz (tz(0) the piglet count with its arrows UpDown, 1 to hoechstanzahl), the
// combo boxes kom, the piglet part ferkel, and the rules both share: a count below 1 or below the
// number of marked piglets is refused,
// each record written is followed by the disposal of the marked piglets (in the booking's
// transaction), and after each save the piglets are read again, so none is booked out twice.
// A mouse click into the grid writes the number of marked piglets into the count, unless the
// farmer typed a count.
class Ferkeleingabe : public Bewegungseingabe {
  Q_OBJECT
 public:
  // auswahlfelder: the fields of the event table behind the combo boxes, in their order; each box
  // is as wide as its field.
  Ferkeleingabe(Bewegungskontext& kontext, int art, int zahlfelder, const QStringList& auswahlfelder,
                Ferkelordnung ordnung, int hoechstanzahl, QWidget* eltern = nullptr);

  QVector<QLineEdit*> tz;
  Zaehlerpfeile* UpDown = nullptr;
  QVector<QComboBox*> kom;
  Ferkelauswahl* ferkel = nullptr;
  Gitter* gridli() const { return ferkel->gridli(); }

  // zahlverstellen(0, schritt): the arrows (+1, -1) of the count.
  void zahlverstellen(int schritt);

 protected:
  // The count box with its arrows, for the form's layout.
  QLayout* anzahlzeile() const { return anzahlzeile_; }
  Ferkelanzahlfeld* anzahlfeld() const { return anzahlfeld_; }
  int anzahl() const;
  // The exit data option 2 gives the piglet animals.
  virtual Ferkelabgangswerte abgangswerte() const = 0;

  bool eingabepruefen() override;
  void zusatzbuchen(Datenbank& db, int zeile, qint64 kennung, qint64 satzid) override;
  void nachbuchen(const Buchungsergebnis& ergebnis) override;

 private:
  QLayout* anzahlzeile_ = nullptr;
  Ferkelanzahlfeld* anzahlfeld_ = nullptr;
};

}  // namespace ebrix
