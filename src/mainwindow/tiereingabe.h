#pragma once
// Entering and changing one animal: what the entry window EB_Neues_Schwein holds, how a new
// animal is prepared (cleared boxes, defaults file, next number), the input check and the save.
// Everything here works without a window; the window only gathers the texts and calls it.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

#include "platform/datenbank.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ebrix {

class Gitter;

// What the actions and the entry window need of the main list datali (rows count from 1).
class Listenzugriff {
 public:
  virtual ~Listenzugriff() = default;
  virtual int zeilenanzahl() const = 0;
  virtual int aktuellezeile() const = 0;  // 0 for none
  virtual void aktuellezeilesetzen(int zeile) = 0;
  virtual QString zellentext(int zeile, const QString& spalte) const = 0;
  virtual bool zeilemarkiert(int zeile) const = 0;
  virtual void zeilemarkieren(int zeile, bool markiert) = 0;
  virtual void neuladen() = 0;  // datenschweinelesen
};

// The main list's grid behind that interface; neuladen refills it.
class Gitterzugriff : public Listenzugriff {
 public:
  Gitterzugriff(Gitter* gitter, std::function<void()> neuladen) : gitter_(gitter), neuladen_(std::move(neuladen)) {}
  int zeilenanzahl() const override;
  int aktuellezeile() const override;
  void aktuellezeilesetzen(int zeile) override;
  QString zellentext(int zeile, const QString& spalte) const override;
  bool zeilemarkiert(int zeile) const override;
  void zeilemarkieren(int zeile, bool markiert) override;
  void neuladen() override;

 private:
  Gitter* gitter_;
  std::function<void()> neuladen_;
};

// The widths of the boxes: the width of the field behind each box.
namespace tierbreite {
inline constexpr int nummer = 15;
inline constexpr int gruppe = 20;
inline constexpr int stallnr = 10;
inline constexpr int ohrmarke = 20;
inline constexpr int taetowierung = 20;
inline constexpr int rasse = 20;
inline constexpr int infos = 100;
inline constexpr int grund = 20;  // Zugangsgrund, Abgangsgrund
inline constexpr int kunde = 20;  // Lieferant, Abnehmer
inline constexpr int datum = 10;
inline constexpr int gewicht = 6;  // Zugangsgewicht (kg), as the original box
inline constexpr int zahl = 10;    // the other number boxes
}  // namespace tierbreite

// The texts of the entry window's boxes, one member per control.
struct Tierdaten {
  QString art = QStringLiteral("Sau");  // kom(0)
  QString nummer;                       // t(0)
  bool amme = false;                    // konamme
  QString gruppe;                       // kom(1)
  QString stallnr;                      // kom(2)
  QString boxdatum;                     // tdat(3)
  QString ohrmarke;                     // t(1)
  QString taetowierung;                 // t(2)
  QString geburtsdatum;                 // tdat(0)
  QString rasse;                        // kom(3)
  QString infos;                        // t(3)
  QString belegungsart = QStringLiteral("N");  // kom(4)
  bool statusignorieren = false;               // konstatus
  QString zugangsdatum;                        // tdat(1)
  QString zugangsgewicht = QStringLiteral("0,00");  // tz(0)
  QString einkaufspreis = QStringLiteral("0,00");   // tz(1)
  QString zugangsgrund;                             // kom(5)
  QString lieferant;                                // kom(6)
  QString abgangsdatum;                             // tdat(2)
  QString abgangsgewicht = QStringLiteral("0,00");  // tz(2)
  QString verkaufspreis = QStringLiteral("0,00");   // tz(3)
  QString abgangsgrund;                             // kom(7)
  QString abnehmer;                                 // kom(8)
  // bezhinweis(0..9): the counters and the last and next event dates (read only).
  std::array<QString, 10> hinweise;
};

// The kinds the list kom(0) offers, in order.
const QStringList& tierarten();

// Which parts of the window are shown for a kind of animal.
struct Tiersicht {
  bool amme = false;           // konamme: sows
  bool besamungsart = false;   // "Besamungsart:" and kom(4): boars
  bool informationen = false;  // frame "Tier-Informationen": sows
};
Tiersicht tiersicht(const QString& art);

// The number proposed for the next new animal: with the setting on and a number of digits only
// (or none), that number plus one; otherwise empty.
QString nummervorschlag(const QString& bisher, bool automatisch);

// Clears the boxes for a new animal. Art, both check boxes and the number are kept.
void tierleeren(Tierdaten& d);

// The defaults file datenordner + "EB_Neues_Schwein.KX1".
QString vorgabendatei();
// The 18 lines the button "Als Standardmaske sichern" writes.
QStringList vorgabenzeilen(const Tierdaten& d);
bool vorgabenschreiben(const QString& pfad, const Tierdaten& d, QString* fehler = nullptr);
// Puts the lines of a defaults file into the boxes. Every value is checked on the way: dates are
// completed (an invalid one gives an empty box), numbers formatted with two decimals, texts cut
// to their field's width. A file of 11 lines fills only the first eleven boxes.
void vorgabenanwenden(const QStringList& zeilen, Tierdaten& d);
// Reads the file when it exists; false when there is none (the boxes stay as they are).
bool vorgabenlesen(const QString& pfad, Tierdaten& d);

// Prepares the boxes for a new animal: cleared, the proposed number (ez::NummerHochzaehlen), then
// the defaults file of the data folder.
void neuestiervorbelegen(Tierdaten& d);

// Fills the boxes from the stored animal; false when there is no animal with this ID.
bool tierlesen(Datenbank& db, qint64 id, Tierdaten* d);

// The findings of the input check. eigeneId: the changed animal (0 for a new one), which never
// counts as its own duplicate.
struct Eingabebefunde {
  QStringList fehler;     // blocking, in the order of the check
  QStringList warnungen;  // ask before saving
};
Eingabebefunde eingabenbefunde(Datenbank& db, const Tierdaten& d, qint64 eigeneId, bool taetowierungpruefen);

// The whole check with its messages: blocking findings are shown and refused, warnings asked as a
// Yes/No question. Returns eingabefehler: 1 when the input must not be saved, else 0.
int eingabenpruefen(Datenbank& db, const Tierdaten& d, qint64 eigeneId);

// A number carried from an animal into the rows that hold it as text.
struct Nummernwechsel {
  QString alt;
  QString neu;
  bool eber = false;  // a boar: its number is also the boar number of services
};
// Rewrites Muttersau (Ferkelverkauf, Verluste), Zu_Saunr (Verschiebung) and, for boars, Ebernr
// (Belegung) from each old number to its new one. Runs inside the caller's transaction.
void nummernweitergeben(Datenbank& db, const QVector<Nummernwechsel>& wechsel);

// A keyword that the save added to its pick-list table.
struct NeuesStichwort {
  QString tabelle;
  QString text;
};

struct Tierspeicherergebnis {
  qint64 id = 0;                        // the saved animal
  QVector<NeuesStichwort> stichworte;  // new keywords, for the boxes' lists
};

// Saves the animal (eigeneId 0: a new one) with its new keywords and, when a changed animal's
// number changed, the number in every row that holds it: all in one transaction. A valid
// departure date of a changed animal is first checked against its withdrawal periods.
// Sets listeneuladen. Throws DatenbankFehler (nothing is then written).
Tierspeicherergebnis schweinspeichern(Datenbank& db, const Tierdaten& d, qint64 eigeneId);

// The entry window EB_Neues_Schwein ("Neu": a new animal; "Ändern": the current animal of the
// main list). Controls carry the names of the program (kom(0) is kom[0] ...).
class EB_Neues_Schwein : public QDialog {
  Q_OBJECT
 public:
  // modus: "Neu" or "Ändern" (eingabemodus). liste: the main list; "Ändern" needs its current row.
  EB_Neues_Schwein(const QString& modus, Listenzugriff* liste, QWidget* eltern = nullptr);

  Tierdaten daten() const;
  void anzeigen(const Tierdaten& d);

  void kom_Click(int index);
  void eingabenvorbelegen();
  void eingabenpruefen();
  // False when the database refused the save (the reason was shown; the window stays usable).
  bool schweinspeichern();
  void ok_Click();
  void oknaechster_Click(int index);
  void standard_Click();
  void aktivieren();  // Form_Activate

  bool aendern() const { return aendern_; }
  qint64 tierid() const { return id_; }  // the animal shown in mode "Ändern"
  int eingabefehler = 0;

  std::array<QComboBox*, 9> kom{};
  std::array<QLineEdit*, 4> t{};
  std::array<QLineEdit*, 4> tdat{};
  std::array<QLineEdit*, 4> tz{};
  QCheckBox* konamme = nullptr;
  QCheckBox* konstatus = nullptr;
  std::array<QLabel*, 10> bezhinweis{};
  QLabel* bezhieb20 = nullptr;  // "Besamungsart:"
  std::array<QGroupBox*, 4> Rahmen1{};
  std::array<QToolButton*, 4> calender{};
  QCalendarWidget* calend = nullptr;
  QPushButton* standard = nullptr;
  std::array<QPushButton*, 2> oknaechster{};
  QPushButton* comhilfe = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cmdabbrechen = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void listenfuellen();
  bool aendern_ = false;
  qint64 id_ = 0;
  Listenzugriff* liste_ = nullptr;
};

}  // namespace ebrix
