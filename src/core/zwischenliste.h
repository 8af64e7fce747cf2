#pragma once
// The list window EA_Zwischenliste and its three exports. A report fills a grid, hands it over and
// the window shows it:
//
//   zwischenlisteUebergeben(gridli, this);   // saves datenordner + "gridli.txt", shows the window
//
// The exports are plain functions over the list's columns and rows, so tests call them without
// the window: the spreadsheet (.xlsx, opened with the desktop's program for it), aligned text in
// LISTE.TXT (shown in EA_Textausgabe) and HTML pages (report.htm ..., opened in the browser).

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "platform/liste.h"

class QMenu;
class QPushButton;

namespace ebrix {

class Gitter;

// ------------------------------------------------------------------ the list's content

// The list's content is the shared list value (columns with key, caption, alignment; rows).
using Listendaten = Liste;

// The columns and rows of a grid as it shows them now (sorted, edited).
Listendaten listendaten(const Gitter& gitter);

// The most columns the text export writes and the spreadsheet export formats (A to AZ).
inline constexpr int kHoechstspalten = 52;

// ------------------------------------------------------------------ text export

// The lines of LISTE.TXT: the date line ("Datum: " + tagesdatum) when datum, the heading when it
// is not empty, an empty line after either; the header line, the dash line and one line per row,
// columns padded to their widest text (left-aligned for alignment 0, else right-aligned) and
// joined by trenner. A row whose first cell is "." is a section break: a dash line, or two empty
// lines when the next row is one as well (which is then skipped) or when it is the last row.
QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext);

// ------------------------------------------------------------------ spreadsheet export

enum class Zellart { Text, Zahl, Datum };
struct Zellwert {
  Zellart art = Zellart::Text;
  double zahl = 0.0;  // Zahl
  QDate datum;        // Datum
};
// How a cell goes into the spreadsheet: a signed decimal number with a comma (no point, no
// thousands separator) is a number in double precision; a day.month.year date is a date; every
// other text stays text. Numbers that are identifiers stay text: a leading zero before a digit
// ("0815") or more than 11 digits before the comma (ear tags).
Zellwert zellwert(const QString& text);

struct Tabellenkopf {
  QString ueberschrift;  // et::Berichtskopftext; "" for none
  bool datum = false;    // ez::BerichtskopfDatum == 1
  QString tagesdatum;
};
// The row (from 0) of the column captions: 0, 2 with a heading or a date, 3 with both.
int tabellenkopfzeilen(const Tabellenkopf& kopf);

// Writes the list as a workbook with one sheet: the heading and date rows, the captions in bold,
// the cells by zellwert (dates formatted "dd.mm.yyyy"), columns of alignment 1 (up to column 52)
// right-aligned with the format "#,##0.00", every column as wide as its widest text.
// Written under a temporary name and renamed. False with a German reason.
bool tabelleSchreiben(const Listendaten& d, const Tabellenkopf& kopf, const QString& pfad,
                      QString* fehler = nullptr);

// ------------------------------------------------------------------ HTML export

// The title of the HTML pages: tagesdatum and three blanks when datum, then the heading.
QString htmltitel(bool datum, const QString& tagesdatum, const QString& kopftext);
// The footer texts of a page; each leaves *text alone unless its setting asks for it.
void fusszeileanzahlText(bool anzahlAn, int seite, int seitenanzahl, int datensaetze, QString* text);
void fusszeileseiteText(bool seitenzahlenAn, int seite, int seitenanzahl, QString* text);

// ------------------------------------------------------------------ opening files

// Opens a file with the desktop's program for it (spreadsheet, browser). Tests install their own
// opener, so that nothing is started; an empty function restores the desktop.
using Dateioeffner = std::function<bool(const QString& pfad)>;
void dateioeffnerSetzen(Dateioeffner oeffner);
bool dateioeffnen(const QString& pfad);

// ------------------------------------------------------------------ showing the list window

// Saves the grid as datenordner + "gridli.txt" and shows the list window modally. A message when
// the file cannot be written (then nothing is shown).
bool zwischenlisteUebergeben(const Gitter& gridli, QWidget* eltern = nullptr);
// The same for a list value: a report hands its result over without building a grid.
bool zwischenlisteUebergeben(const Liste& liste, QWidget* eltern = nullptr);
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

 private:
  bool leermelden();
  QString letztetabelle_;
};

}  // namespace ebrix
