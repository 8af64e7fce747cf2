/*
 * Supplies the appointment list for appointments tied to no animal and the window that enters
 * them. EV_Termine builds its list from the kind that art() returns and opens an
 * EV_Termine_Eingabe modally over its grid li. The entry window lays out the kind, a date with a
 * calendar button and a repeat interval. It gathers the three box texts into one Termineingabe,
 * which terminpruefen checks and terminspeichern writes when the entry frame takes the entry over.
 */
#include "masterdata/ev_termine.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/globals.h"

namespace ebrix {

// The fields are positional in Stammlistenart order: window name, caption, table, sort column and
// width section. The empty box caption and empty captions and options mean no print boxes and no
// Listen button; the Löschen message and autosort follow.
Stammlistenart EV_Termine::art() {
  return {"EV_Termine",
          "Termine (für tierunabhängige Termine)",
          "Termine",
          "Terminart",
          "ev_termine",
          QString(),
          {},
          {},
          "Bitte wählen Sie erst den zu löschenden Datensatz aus. Mit der ENTF-Taste kann der ausgewählte "
          "Datensatz ebenfalls gelöscht werden!",
          true};
}

EV_Termine::EV_Termine(QWidget* eltern) : Stammlistenfenster(art(), eltern) {}

void EV_Termine::eingabezeigen() {
  // The entry window lives on the stack and works on the list's own grid li, so exec() returns
  // only after it closes.
  EV_Termine_Eingabe fenster(li, this);
  fenster.exec();
}

EV_Termine_Eingabe::EV_Termine_Eingabe(Gitter* li, QWidget* eltern)
    : Stammeingabefenster(li, "EV_Termine_Eingabe", "Termine", eltern) {
  setWindowTitle("Termine eingeben/ändern");
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(new QLabel("Termin", this));
  auto* form = new QFormLayout;
  haupt->addLayout(form);

  t = new QLineEdit(this);
  t->setObjectName("t");
  // The kind and date boxes are capped at 20 and 10 characters.
  t->setMaxLength(20);
  tdat = new QLineEdit(this);
  tdat->setObjectName("tdat");
  tdat->setMaxLength(10);
  calender = new QToolButton(this);
  calender->setObjectName("calender");
  calender->setText("...");  // as beside every other date box
  // NoFocus keeps Tab moving from the date box straight to the repeat box, as the tab order at the
  // end of the constructor lists it.
  calender->setFocusPolicy(Qt::NoFocus);
  kom = new QComboBox(this);
  kom->setObjectName("kom0");
  auto* datumzeile = new QHBoxLayout;
  datumzeile->addWidget(tdat);
  datumzeile->addWidget(calender);
  datumzeile->addStretch(1);
  form->addRow("Art des Termins:", t);
  form->addRow("Datum:", datumzeile);
  form->addRow("Wiederholung:", kom);
  calend = new QCalendarWidget(this);
  calend->setObjectName("calend");
  calend->resize(calend->sizeHint());
  // Room for the month view below the date box.
  setMinimumSize(qMax(420, calend->width() + 160), calend->height() + 150);

  textfeld(t);
  datumsfeld(tdat);
  kalenderwahl(calend, calender, tdat);  // hidden, on tagesdatum
  auswahlfeld(kom, 0);
  {
    // Form_Load: the seven repeat intervals.
    Listenumbau umbau(kom);
    kom->addItems(terminwiederholungen());
    // No interval is chosen here, so neuanzeigen sees index -1 and selects entry 0 only for a box
    // nobody has set yet.
    kom->setCurrentIndex(-1);
  }
  haupt->addStretch(1);
  // The button row is appended below everything added so far, so it must follow every field and
  // the stretch; t is handed over as the first field.
  knoepfeanlegen(t);
  tabreihenfolge({t, tdat, kom, ok[0], ok[1], ok[2], abbrechen});
}

// A box the user or a previous save already set keeps its interval; only the unset box gets the
// first entry.
void EV_Termine_Eingabe::neuanzeigen() {
  // Kind and date stay as they are: empty at the opening, the values just saved after "OK + Nächster".
  if (kom->currentIndex() < 0) regelwaehlen(kom, 0);
}

void EV_Termine_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(t, feld("Terminart"));
  regelschreiben(tdat, feld("Datum"));
  // The stored repeat text is turned back into its list position; a saved record thus reselects
  // the same entry.
  regelwaehlen(kom, terminwiederholungsindex(feld("Wiederholung")));
}

// With no interval chosen, currentText() is empty, and that empty text is what the check receives.
Termineingabe EV_Termine_Eingabe::eingabe() const { return {t->text(), tdat->text(), kom->currentText()}; }

QStringList EV_Termine_Eingabe::pruefen(qint64 eigeneid) { return terminpruefen(eingabe(), eigeneid); }

qint64 EV_Termine_Eingabe::speichern(qint64 id) { return terminspeichern(eingabe(), id); }

}  // namespace ebrix
