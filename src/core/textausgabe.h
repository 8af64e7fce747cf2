#pragma once
// The text output window EA_Textausgabe: shows, edits and prints a plain-text report (LISTE.TXT,
// path in the global textdatei). A line "#" starts a new printed page.
//
// A report opens it with:   textausgabeUebergeben(zeilen, this);
// (writes datenordner + "LISTE.TXT", sets textdatei, shows the window), or, with the file
// already written and textdatei set:   textausgabeAnzeigen(this);
// The paging and the printing are plain functions, so tests print without the window.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/bericht.h"

class QPrinter;
class QProgressBar;
class QPlainTextEdit;
class QComboBox;
class QCheckBox;
class QLabel;
class QRadioButton;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ebrix {

// ------------------------------------------------------------------ logic

// The editor takes whole lines until the text, line breaks (CR LF) counted, has reached this size.
inline constexpr int kEditorgrenze = 32000;

struct Editortext {
  QStringList zeilen;     // the lines the editor shows
  bool gekuerzt = false;  // the limit was reached: later lines were left out
};
Editortext editortext(const QStringList& dateizeilen);

// The file printout accepts "#" with blanks around it, the printout of the edited text only a bare "#".
enum class Umbruchregel { Getrimmt, Genau };
bool istseitenumbruch(const QString& zeile, Umbruchregel regel);

// The printed pages of a text: one empty line first, then every line with `rand` blanks in front.
// A page-break line starts a new page and is not printed; a page that holds `zeilenjeseite` lines is
// full and the next line goes onto a new page. An empty last page is not printed.
QVector<QStringList> druckseiten(const QStringList& zeilen, int zeilenjeseite, Umbruchregel regel, int rand);

// The lines the printout of the edited text reads: the editor's text followed by one line break.
QStringList editorzeilen(const QString& text);

struct Druckoptionen {
  QString schriftart;  // "" keeps the printer's default font
  int groesse = 10;    // points
  bool fett = false;
  bool kursiv = false;
  bool quer = false;   // landscape
  int rand = 0;        // left margin in characters
};

// The edge every printout keeps on each side of the paper, in millimetres: at least 10 mm stay
// blank, as most printers cannot print closer; the half millimetre more holds accents and tall
// glyphs that rise above the font's ascent.
inline constexpr double kDruckrandmm = 10.5;
// Sets the printer's margins to kDruckrandmm on each side, or to what the printer cannot print
// (or what was set before) where that is wider. Printing then starts inside them.
void druckrandSetzen(QPrinter& drucker);

// The smallest font size a printout shrinks to, in points: still readable on paper.
inline constexpr double kMindestdruckgroesse = 6.0;

// The font size a printout of these lines uses on that printer (orientation and margins set):
// the chosen size, made smaller when the longest line (the margin's blanks included) is wider
// than the page, so that it fits, but never below kMindestdruckgroesse.
double druckschriftgroesse(QPrinter& drucker, const QStringList& zeilen, const Druckoptionen& optionen);

// Prints the lines on a printer (or PDF file) that the caller has set up, pages as druckseiten,
// in the size druckschriftgroesse gives; a line still wider than the page is wrapped (at a blank
// where there is one), so nothing is cut off at the right edge. Sets the orientation from the
// options. False with a German reason when the printer refuses. The progress counts the pages
// done of all pages, from 0 before the first. The margins are set by druckrandSetzen.
bool textdrucken(QPrinter& drucker, const QStringList& zeilen, const Druckoptionen& optionen,
                 Umbruchregel regel, QString* fehler = nullptr, const Fortschritt& fortschritt = {});
// Lines per page of that printer with that font (at least 1).
int zeilenjeseite(QPrinter& drucker, const Druckoptionen& optionen);

// The printer choice of the program: by default the Qt print dialog (any printer of the system or a
// PDF file), preset with the printer handed in. Tests install their own choice, so that no modal
// dialog opens. An empty function restores the dialog.
using Druckerwahl = std::function<bool(QPrinter& drucker, QWidget* eltern)>;
void druckerwahlSetzen(Druckerwahl wahl);
bool druckerwaehlen(QPrinter& drucker, QWidget* eltern);

// The program's current printer for this run ("" = the system's default printer).
QString aktuellerdrucker();
void aktuellerdruckerSetzen(const QString& name);

// Reads a text report (Windows-1252); false when it cannot be read.
bool textberichtLesen(const QString& pfad, QStringList* zeilen);

// ------------------------------------------------------------------ showing the window

// Shows the text output window modally for textdatei.
void textausgabeAnzeigen(QWidget* eltern = nullptr);
// Tests replace the modal window (e.g. to read LISTE.TXT back); an empty function restores it.
void textausgabeAnzeigerSetzen(std::function<void(QWidget*)> anzeiger);
// Writes the lines as datenordner + "LISTE.TXT" (Windows-1252, CR LF), sets textdatei and shows
// the window. When the file cannot be written: a message, nothing shown, false.
bool textausgabeUebergeben(const QStringList& zeilen, QWidget* eltern = nullptr);

// ------------------------------------------------------------------ window

class EA_Textausgabe : public QDialog {
  Q_OBJECT
 public:
  explicit EA_Textausgabe(QWidget* eltern = nullptr);

  // Creates the window, loads textdatei and shows it modally (nothing when the file is missing).
  static void zeigen(QWidget* eltern = nullptr);

  // Load: restores the options, reads the file. False (after the message) when the file is missing;
  // the window is then not to be shown.
  bool laden();

  void schriftgroessesetzen(int& groesse);
  int schriftgroesse() const;
  // The options of the next printout, as the controls hold them.
  Druckoptionen druckoptionen() const;
  // The printer for a printout: orientation, font and the printer chosen in komdrucker, then the
  // program's printer choice. Returns false when the user cancelled.
  bool druckereinstellen(QPrinter& drucker);

  void dateidrucken_Click();
  void drucken_Click();
  void abbv_Click();
  void druckformat_Click(int index);
  void kom_Click();
  void kon_Click();
  void plus_Click(int schritt);
  void tz_LostFocus();

  QPlainTextEdit* t = nullptr;
  QComboBox* kom = nullptr;
  QCheckBox* kon[2] = {};
  QLabel* groesse = nullptr;
  QToolButton* plus1[2] = {};
  QToolButton* plus5[2] = {};
  QComboBox* komdrucker = nullptr;
  QRadioButton* druckformat[2] = {};
  QLineEdit* tz = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* drucken = nullptr;
  QPushButton* dateidrucken = nullptr;
  QPushButton* hilfe = nullptr;
  QPushButton* abbv = nullptr;
  QProgressBar* meter = nullptr;  // pages printed, shown while a printout runs

 private:
  void drucke(const QStringList& zeilen, Umbruchregel regel);
  int randzeichen() const;
};

}  // namespace ebrix
