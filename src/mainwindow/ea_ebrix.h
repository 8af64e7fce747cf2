#pragma once
// The main window EA_Ebrix: start-up, activation and exit of the program, the animal list datali
// with its filters, search and statistics line, the data-sheet panel, the menus, the toolbar and
// the list's popup menu. The list's logic is in tierliste.h, the status in statussetzen.h; the
// windows it opens are looked up in the window table of core/hauptfenster.h.

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

#include "mainwindow/tierliste.h"
#include "platform/sperre.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;
class QHBoxLayout;

namespace ebrix {

class Seitenpruefung;
class DatenbankFehler;

class Gitter;
class Gitterzugriff;

class EA_Ebrix : public QMainWindow {
  Q_OBJECT

 public:
  explicit EA_Ebrix(QWidget* eltern = nullptr);
  ~EA_Ebrix() override;

  // Form_Load. False when the program must end (second copy, wrong regional settings, no data
  // folder, no usable database); the message has been shown. Where the opening reads every page of
  // the file (no note of an orderly close), the window is shown with the hourglass before that, and
  // its first activation follows laden.
  bool laden();
  // Form_Activate: called when the window is shown and after every window it opened has closed.
  void aktivieren();
  // Form_QueryUnload: the exit routine (report files, backup reminder, filters, settings file).
  // Runs once; closing the window runs it too.
  void beenden();
  bool beendet() const { return beendet_; }
  // The whole page check of the database, started by laden while the list is shown: true while
  // it runs. A damaged file is then said and every later write refused.
  bool seitenpruefunglaeuft() const;

  // The animal list.
  void datenschweinelesen();
  void menuepunktefreigeben();
  void bedienelementefreigeben(bool an);
  void fensteraufteilen();
  Listenfilter filter() const;
  void filtersetzen(const Listenfilter& f);  // selects the options without refilling

  // Menus and toolbar, by the names and keys of the program ("XB_schweinlöschen", "btn_beweg_belegung").
  QAction* menuepunkt(const QString& name) const;
  QMenu* menue(const QString& name) const;
  QAction* knopf(const QString& schluessel) const;
  QStringList menuepunktnamen() const;
  QStringList knopfschluessel() const;
  // Runs a menu item (as a click does) and the toolbar button handler.
  void menuepunktausfuehren(const QString& name);
  void mleiste_ButtonClick(const QString& schluessel);
  void popzeile_Click(int index);

  // Opens a registered window modally with the hourglass (or without); false when none is
  // registered (the user is told it is not available yet). The caller activates this window
  // afterwards (aktivieren), after setting the flags that the menu item names.
  bool fensterzeigen(const QString& formname, bool sanduhr = true);

  void cmdok_Click();
  void comdrucken_Click();
  void schweinloeschen();
  void datenbankkomprimieren();
  void t_Change();
  void abwaerts_Click(int index);
  void linksrechts_Click();
  void optianzeige_Click(int index);
  void optiverkauft_Click(int index);
  void optisauen_Click(int index);

  // How the program ends at once (compaction): by default the event loop ends; tests watch it.
  std::function<void()> programmende;

  // Controls other code reads.
  Gitter* datali = nullptr;
  QLabel* bezstati = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QLineEdit* t = nullptr;
  QRadioButton* optianzeige[5] = {};
  QRadioButton* optiverkauft[3] = {};
  QRadioButton* optisauen[6] = {};
  QGroupBox* Frame1_2 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QToolButton* abwaerts[2] = {};
  QPushButton* linksrechts = nullptr;
  QPushButton* cmdok = nullptr;
  QToolButton* comdrucken = nullptr;
  QToolBar* mleiste = nullptr;
  QMenu* popupliste = nullptr;
  int erstaktivierung = 0;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void oberflaecheaufbauen();
  void menuesaufbauen();
  void werkzeugleisteaufbauen();
  QAction* punkt(QMenu* m, const QString& name, const QString& text, std::function<void()> aktion);
  void neuesschwein(const QString& modus);
  void bewegung(int art);
  void hilfe(const QString& thema);
  void fenstermitstatus(const QString& formname);
  void nochnichtverfuegbar();
  void sortiert();
  // The menu item a toolbar button runs ("" for an unknown key).
  static QString knopfziel(const QString& schluessel);
  void statistikzeigen();
  // The current animal's data sheet into Text1; the sheet (CR LF lines), null without a current row.
  QString datenblattzeigen();
  // Shows the sheet of the current row again (or empties the panel without one), once it was shown.
  void datenblattfolgen();
  bool druckerpruefen();
  void sofortbeenden();
  void seitenpruefungstarten();
  // Puts the shown window on screen now (frame and content as they are), keys and clicks left waiting.
  void rahmenZeigen();
  // The first activation, once, after the window is shown and its file open.
  void ersteAnzeige();
  // "Not checked" (ungeprueftmeldung): kept for the first activation while that is to come, so that
  // damage the first list read meets is said alone; else said now unless damage is known.
  void ungeprueftSagen(const QString& meldung);

  std::unique_ptr<Gitterzugriff> listenzugriff_;  // the list as the actions on marked animals see it
  QHash<QString, QAction*> punkte_;
  QHash<QString, QMenu*> menues_;
  QHash<QString, QAction*> knoepfe_;
  QHash<QString, QString> formfuer_;  // menu item or popup item -> the window it opens
  QList<QAction*> popupzeilen_;
  QStringList knopfreihe_;
  QHBoxLayout* listenzeile_ = nullptr;
  bool datenblattgezeigt_ = false;  // once shown, the data sheet follows the current row
  QWidget* panel_ = nullptr;
  Einzelinstanz sperre_;
  std::unique_ptr<Seitenpruefung> seitenpruefung_;
  bool beendet_ = false;
  bool sofortende_ = false;
  bool ungeprueft_ = false;  // a check of the file could not end: no note at the close, said once
  QString ungeprueftSatz_;  // "not checked", for the first activation to say after the list read
  bool ersteanzeige_ = true;
  bool laedt_ = false;  // laden shows the frame before the file is open
  bool listegelesen_ = false;  // the last fill of the list read without a failure
};

}  // namespace ebrix
