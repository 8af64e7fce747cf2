#pragma once
// The list window EA_Zwischenliste and its three exports. A report fills a grid, hands it over and
// the window shows it:
//
//   zwischenlisteUebergeben(gridli, this);   // saves datenordner + "gridli.txt", shows the window
//
// The window's exports: the spreadsheet (.xlsx, opened with the desktop's program for it) and
// aligned text in LISTE.TXT (shown in EA_Textausgabe), both from core/listenexport.h, and HTML
// pages (report.htm ..., opened in the browser).

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "core/listenexport.h"
#include "platform/liste.h"

class QMenu;
class QProgressBar;
class QPushButton;

namespace ebrix {

class Gitter;

// ------------------------------------------------------------------ the list's content

// The columns and rows of a grid as it shows them now (sorted, edited).
Listendaten listendaten(const Gitter& gitter);

// ------------------------------------------------------------------ HTML export

// The title of the HTML pages: tagesdatum and three blanks when datum, then the heading.
QString htmltitel(bool datum, const QString& tagesdatum, const QString& kopftext);
// The footer texts of a page; each leaves *text alone unless its setting asks for it.
void fusszeileanzahlText(bool anzahlAn, int seite, int seitenanzahl, int datensaetze, QString* text);
void fusszeileseiteText(bool seitenzahlenAn, int seite, int seitenanzahl, QString* text);

// ------------------------------------------------------------------ opening files

// Opens a file with the desktop's program for it (spreadsheet, browser); false when the desktop
// has none for its type or cannot start it. Tests install their own opener, so that nothing is
// started; an empty function restores the desktop.
using Dateioeffner = std::function<bool(const QString& pfad)>;
void dateioeffnerSetzen(Dateioeffner oeffner);
bool dateioeffnen(const QString& pfad);

// ------------------------------------------------------------------ showing the list window

// Saves the grid as datenordner + "gridli.txt" and shows the list window modally. A message when
// the file cannot be written (then nothing is shown).
bool zwischenlisteUebergeben(const Gitter& gridli, QWidget* eltern = nullptr);
// The same for a list value: a report hands its result over without building a grid.
bool zwischenlisteUebergeben(const Liste& liste, QWidget* eltern = nullptr);
// Only the writing of gridli.txt, with the hourglass and the rows written as progress; a message
// when the file cannot be written.
bool zwischenlisteSchreiben(const Liste& liste, const Fortschritt& fortschritt = {});
// Shows the list window modally for the gridli.txt already written.
void zwischenlisteAnzeigen(QWidget* eltern = nullptr);
// Tests replace the modal window (e.g. to read gridli.txt back); an empty function restores it.
void zwischenlisteAnzeigerSetzen(std::function<void(QWidget*)> anzeiger);

// ------------------------------------------------------------------ the window

class EA_Zwischenliste : public QDialog {
  Q_OBJECT
 public:
  explicit EA_Zwischenliste(QWidget* eltern = nullptr);
  ~EA_Zwischenliste() override;

  // Load: reads gridli.txt, marks date columns, runs the automatic output of ez::Listenausgabe,
  // fits the columns when ez::ZwischenlisteSpaltenAnpassen is 1.
  void laden();

  void comexcel_Click();
  void comtext_Click();
  void roexplorer_Click(int index);
  void popzeile_Click(int index);

  // Path of the workbook of the last spreadsheet export ("" before).
  QString letztetabelle() const { return letztetabelle_; }

  Gitter* gridli = nullptr;
  QPushButton* comexcel = nullptr;
  QPushButton* comtext = nullptr;
  QPushButton* roexplorer[2] = {};
  QPushButton* cmdschliessen = nullptr;
  QPushButton* hilfe = nullptr;
  QMenu* popupliste = nullptr;
  QProgressBar* meter = nullptr;  // rows written, shown while the spreadsheet export runs

 private:
  bool leermelden();
  QString letztetabelle_;
  QVector<int> spaltentypen_;  // the column types the list was handed over with
};

}  // namespace ebrix
