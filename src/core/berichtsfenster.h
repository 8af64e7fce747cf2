#pragma once
// The frame of every report window (the contract of a report is in core/bericht.h). A report
// window derives from it, builds its own inputs, restores its options in its constructor (Load)
// and stores them in optionenspeichern, which only "&Schließen" runs; Esc presses "&Schließen", so it
// stores them too, while closing by the title bar keeps the values stored before. Its ok button
// gathers the inputs, calls the report function inside berichtausfuehren and hands the result on:
//
//   EB_Beispiel::EB_Beispiel(QWidget* eltern) : Berichtsfenster("EB_Beispiel", "Beispiel", eltern) {
//     tierauswahlanlegen("Alle Schweine (aktueller Bestand)", false);   // optional
//     datumsfeldanlegen(tdat, calender);                                 // optional
//     ... layout with hilfe, beenden, meter ...
//     hauptknopfsetzen(ok);                                              // Enter in a box runs it
//   }
//   void EB_Beispiel::ok_Click() {
//     const QStringList befunde = beispielpruefen(eingaben());
//     if (befundemelden("Die Daten können nicht gelistet werden, weil...", befunde)) return;
//     Liste l;
//     if (berichtausfuehren([&](const Fortschritt& f) { l = beispielbericht(formdatenbank, eingaben(), f); }))
//       listeUebergeben(l);
//   }

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "platform/liste.h"
#include "core/bericht.h"

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QCalendarWidget;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ebrix {

class Datenbank;
class Datumsfeld;

class Berichtsfenster : public QDialog {
  Q_OBJECT
 public:
  // formname: the window's name (objectName and help topic); titel: its caption.
  Berichtsfenster(const QString& formname, const QString& titel, QWidget* eltern = nullptr);
  ~Berichtsfenster() override;

  // The window's connection (a handle on the program's one connection).
  Datenbank& formdatenbank;

  QPushButton* hilfe = nullptr;    // "&Hilfe"
  QPushButton* beenden = nullptr;  // "&Schließen"
  QProgressBar* meter = nullptr;   // hidden except while a report runs
  QCalendarWidget* calend = nullptr;  // the window's one month view (made by datumsfeldanlegen)

  // Animal set (made by tierauswahlanlegen; empty otherwise).
  std::array<QRadioButton*, tierauswahlanzahl> optitieraus{};
  std::array<QPushButton*, 2> naechster{};
  QGroupBox* tierauswahlrahmen = nullptr;

  // Activate: mouse pointer normal; with an animal set, option 5 follows the main list's current
  // row. Runs when the window is shown and after the list or text window it opened is closed.
  virtual void aktivieren();
  // "&Schließen": stores the options (the window's and the animal set), then closes.
  void beenden_Click();

  void optitieraus_Click(int index);
  void naechster_Click(int index);
  // The chosen animal set, -1 when none is chosen.
  int tierauswahl() const;
  // The ID of the main list's current animal; none without a current row or when its cell "ID"
  // is no whole number.
  static std::optional<qint64> aktuellestier();

  // Marked lists: list boxes whose items carry check boxes.
  static QString listemarkierttext(const QListWidget* liste);  // ";A;B;"
  static QStringList listemarkiert(const QListWidget* liste);
  static void listemarkieren(QListWidget* liste, const QString& text);
  static void allemarkieren(QListWidget* liste, bool an);  // alletier(0) / alletier(1)

  // The reasons box: nothing when there are no findings (false); otherwise the lead, umbrueche
  // line breaks and one line per finding as one information message (true).
  static bool befundemelden(const QString& lead, const QStringList& befunde, int umbrueche = 1);

  // Runs a report: hourglass and meter (fed by the Fortschritt) from here until arbeit returns or
  // throws; both are restored on every way out. A database error is shown in German and the
  // window stays open: false. Any other exception passes on after the restore.
  bool berichtausfuehren(const std::function<void(const Fortschritt&)>& arbeit);

  // Hand-off to the list window (gridli.txt); without rows the message leertext instead, and
  // nothing is shown (false). Activate runs again when the list window is closed.
  bool listeUebergeben(const Liste& liste,
                       const QString& leertext = QStringLiteral("Keine zu listenden Daten gefunden"));
  // Hand-off of a text report to the text window (LISTE.TXT).
  bool textUebergeben(const QStringList& zeilen);

  // Small builders the report windows share: a named button (never the dialog's default: Enter on
  // a button presses that button, in a box see hauptknopfsetzen), a date box wide enough for a
  // whole date, a calendar button, a list box whose items carry check boxes.
  static QPushButton* knopf(QWidget* eltern, const QString& text, const QString& name);
  static QLineEdit* datumsbox(QWidget* eltern, const QString& name);
  static QToolButton* kalenderknopf(QWidget* eltern, const QString& name);
  static QListWidget* markierliste(QWidget* eltern, const QStringList& eintraege, const QString& name);

 protected:
  // Stores the window's own options in the settings arrays (only "&Schließen" calls it).
  virtual void optionenspeichern() {}

  // The button Enter runs from a box that does not use Enter itself (a box that moves on keeps
  // doing so); none where the window has no single main action, and then Enter there does nothing.
  void hauptknopfsetzen(QPushButton* knopf) { hauptknopf_ = knopf; }
  // Tab reaches these buttons right after feld, in this order (Alle, Keine beside their list).
  void knoepfehinter(QWidget* feld, const QList<QPushButton*>& knoepfe);

  // Builds the animal set: six option buttons in a frame and the two step buttons; option 0 is
  // captioned alleText, the step buttons "&Vorheriger"/"&Nächster" or, with saechlich,
  // "&Vorheriges"/"&Nächstes". The choice comes from einstellungszahl(2) (clamped; else 0) and
  // goes back there on "&Schließen" (the one value the windows with an animal set share).
  QGroupBox* tierauswahlanlegen(const QString& alleText, bool saechlich, const QString& rahmentitel = {});
  // The frame "Zu listende Datenfelder (Schweine)" with the four animal fields Art, Nummer, Gruppe,
  // Stallnummer (kontier 0..3).
  QGroupBox* tierfelderanlegen(std::array<QCheckBox*, 4>& kontier);

  // A date box (datumsfeld) with its calendar button (kalenderwahl on the window's month view).
  Datumsfeld* datumsfeldanlegen(QLineEdit* tdat, QAbstractButton* calender,
                                std::function<void()> beimVerlassen = {});

  void showEvent(QShowEvent* ereignis) override;
  void keyPressEvent(QKeyEvent* ereignis) override;

 private:
  void tierauswahlzeigen();
  // On the first show: no button is the dialog's default, Tab runs through the inputs in the
  // order they were built (top to bottom), then the buttons, "&Hilfe" and "&Schließen" last,
  // and the focus starts in the first input. Buttons given to knoepfehinter follow their input.
  void tastaturordnen();

  QPushButton* hauptknopf_ = nullptr;
  bool geordnet_ = false;
  QList<QPair<QWidget*, QList<QPushButton*>>> hinterfeldern_;
};

}  // namespace ebrix
