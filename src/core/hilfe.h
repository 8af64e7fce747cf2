#pragma once
// The help window EH_Hilfe: shows one section of the help file HILFEEBRIX.HLP that lies beside
// the program. The section is chosen by the global hilfethema (a help-menu key or the calling
// window's name). A help button calls hilfeanzeigen("EA_Zwischenliste", this).

#include <QDialog>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QPlainTextEdit;
class QPushButton;

namespace ebrix {

struct Hilfeabschnitt {
  QString titel;  // the first non-empty line after the key line
  QString text;   // every later line up to "#ende#", each ended by "\n"
};

// The section `thema` of the help file's lines. A key that stands twice adds the second part to
// the first; a section without "#ende#" runs to the end of the file.
Hilfeabschnitt hilfeabschnitt(const QStringList& zeilen, const QString& thema);

// programmordner + "HILFEEBRIX.HLP" (the program's own folder while programmordner is unset).
QString hilfeordner();
QString hilfedateipfad();
// Reads the help file: Windows-1252 lines; a line that is valid UTF-8 with other characters than
// ASCII is read as UTF-8, so a section added by another editor still shows its umlauts.
bool hilfedateiLesen(const QString& pfad, QStringList* zeilen);
class EH_Hilfe : public QDialog {
  Q_OBJECT
 public:
  explicit EH_Hilfe(QWidget* eltern = nullptr);
  // Activate: reads the section hilfethema. False (after the message) when the help file is
  // missing; the window is then not to be shown.
  bool aktivieren();

  QPlainTextEdit* t = nullptr;
  QPushButton* ok = nullptr;
};

// Shows the section of hilfethema modally.
void hilfeanzeigen(QWidget* eltern = nullptr);
// Sets hilfethema to `thema`, then as above (the help buttons of the windows).
void hilfeanzeigen(const QString& thema, QWidget* eltern);

// Help button: hilfethema := the window's own name (the objectName of the button's window when
// fenstername is empty), hourglass, the help window modally.
void hilfeknopf(QAbstractButton* knopf, const QString& fenstername = {});

}  // namespace ebrix
