/*
 * Edits the seven keyword tables that stichwortlisten() describes. The option button gewaehlt_
 * picks the table, and the grid li shows its entries, each row holding its rowid in a second cell.
 * New and changed entries are typed into a QLineEdit laid over the grid row. Enter or Tab saves it
 * through stichwortspeichern and reloads the list; Esc or leaving the field drops it. editor_,
 * editorzeile_ and editorschluessel_ describe that pending edit, where key 0 means a new, unsaved
 * row. Every action first calls editorschliessen, so a pending new row is removed before anything
 * else changes the grid. pruefung_ keeps a save in progress from being cancelled by focus loss.
 */
#include "masterdata/ev_stichworte.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/formulartasten.h"
#include "core/listengitter.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/zwischenliste.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "masterdata/stammfenster.h"
#include "masterdata/stammrahmen.h"
#include "masterdata/stichworte.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

EV_Stichworte::EV_Stichworte(QWidget* eltern) : QDialog(eltern) {
  setObjectName("EV_Stichworte");
  setWindowTitle("Stichwörter");
  setModal(true);
  auto* haupt = new QHBoxLayout(this);

  auto* optionen = new QGroupBox(this);
  auto* optionenlayout = new QVBoxLayout(optionen);
  auto* gruppe = new QButtonGroup(this);
  // Button id i is the index into stichwortlisten(), which opti_Click receives.
  for (int i = 0; i < 7; ++i) {
    opti[i] = new QRadioButton(stichwortlisten()[i].beschriftung, optionen);
    opti[i]->setObjectName(QStringLiteral("opti%1").arg(i));
    gruppe->addButton(opti[i], i);
    optionenlayout->addWidget(opti[i]);
  }
  optionenlayout->addStretch(1);
  opti[0]->setChecked(true);
  connect(gruppe, &QButtonGroup::idClicked, this, &EV_Stichworte::opti_Click);
  haupt->addWidget(optionen);

  auto* mitte = new QVBoxLayout;
  li = new Gitter(this);
  li->setObjectName("li");
  li->allowedit(false);
  li->allowdelete(false);
  li->allowmultiselect(false);
  li->autosort(true);
  li->showgrid(true);
  // Lets eventFilter catch the Del key on the grid.
  li->ansicht()->installEventFilter(this);
  mitte->addWidget(li, 1);
  Label1 = new QLabel("Bitte schließen Sie jede Neueingabe und Änderung mit der Eingabetaste oder TAB-Taste ab.", this);
  Label1->setWordWrap(true);
  mitte->addWidget(Label1);
  haupt->addLayout(mitte, 1);
  // Hidden grid, used only as the target that comlisten_Click builds the print list into.
  gridli = new Gitter(this);
  gridli->setObjectName("gridli");
  gridli->hide();

  auto* knoepfe = new QVBoxLayout;
  auto knopf = [&](const char* name, const QString& text) { return knopfhinzufuegen(this, knoepfe, name, text); };
  neu = knopf("neu", "&Neu");
  aendern = knopf("aendern", "&Ändern");
  loeschen = knopf("loeschen", "&Löschen");
  comlisten = knopf("comlisten", "Stichworte l&isten");
  comhilfe = knopf("comhilfe", "&Hilfe");
  knoepfe->addStretch(1);
  cmdschliessen = knopf("cmdschliessen", "&Schließen");
  haupt->addLayout(knoepfe);

  connect(neu, &QPushButton::clicked, this, &EV_Stichworte::neu_Click);
  connect(aendern, &QPushButton::clicked, this, &EV_Stichworte::aendern_Click);
  connect(loeschen, &QPushButton::clicked, this, &EV_Stichworte::loeschen_Click);
  connect(comlisten, &QPushButton::clicked, this, &EV_Stichworte::comlisten_Click);
  hilfeknopf(comhilfe, "EV_Stichworte");
  connect(comhilfe, &QPushButton::clicked, this, &EV_Stichworte::aktivieren);  // after the help closed
  connect(cmdschliessen, &QPushButton::clicked, this, &EV_Stichworte::cmdschliessen_Click);
  formulartasten(this, cmdschliessen);

  // Context menu with Neu, Ändern, a separator and Löschen, routed to the same handlers as the
  // buttons.
  popupliste = zeilenmenue(this, QList<Menuepunkt>{{"Neu", [this] { neu_Click(); }, {}},
                                                   {"Ändern", [this] { aendern_Click(); }, {}},
                                                   {QString(), {}, {}},
                                                   {"Löschen", [this] { loeschen_Click(); }, {}}});
  // No width handling: every fill sets the column to 6000.
  listengitter(li, popupliste, {false, [this] { aendern_Click(); }, 0, QString(), {}});
  // Keeps the open editor over its row while the list scrolls.
  connect(li->ansicht()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { editorplatzieren(); });
  resize(640, 420);
}

// The table of the chosen option.
QString EV_Stichworte::tabelle() const { return stichwortlisten()[gewaehlt_].tabelle; }

void EV_Stichworte::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The table is loaded on the first show only; later shows do not reload it.
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

void EV_Stichworte::aktivieren() { stichworteeinlesen(); }

void EV_Stichworte::opti_Click(int index) {
  // Ignores ids outside the seven buttons. setChecked also covers calls that do not come from a
  // click.
  if (index < 0 || index >= 7) return;
  gewaehlt_ = index;
  opti[index]->setChecked(true);
  stichworteeinlesen();
}

void EV_Stichworte::stichworteeinlesen() {
  // Closes the editor before emptying the grid, so a pending new row is not left behind.
  editorschliessen();
  Sanduhr uhr;
  // Locks every other option and all buttons during the load. They are enabled again at the end
  // even after a database error, because the catch does not return.
  for (int i = 0; i < 7; ++i) opti[i]->setEnabled(i == gewaehlt_);
  for (QPushButton* k : {neu, aendern, loeschen, comlisten, comhilfe, cmdschliessen}) k->setEnabled(false);
  li->gitterleeren(true);
  li->zeichnensperren(true);
  li->bindungsmodus(true);
  li->spaltehinzufuegen("Inhalt", "Inhalt");
  try {
    // Each row carries its rowid as a further cell behind the one column.
    for (const Stichwort& s : stichwortelesen(tabelle())) {
      // For example, "Husten" with rowid 17 becomes the row "Husten\t17"; the text passes through
      // ohnetrenner first.
      li->zeilehinzufuegen(ohnetrenner(s.inhalt) + u'\t' + QString::number(s.zeile));
    }
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  }
  li->spaltenobjekt(1).breite(6000);
  li->zeichnensperren(false);
  li->neuzeichnen();
  for (QRadioButton* o : opti) o->setEnabled(true);
  for (QPushButton* k : {neu, aendern, loeschen, comlisten, comhilfe, cmdschliessen}) k->setEnabled(true);
}

// The second cell holds the rowid. A new row has no second cell, so value(1) is empty and gives 0.
qint64 EV_Stichworte::zeilenschluessel(int zeile) const { return li->zeilenzellen(zeile).value(1).toLongLong(); }

void EV_Stichworte::neu_Click() {
  editorschliessen();
  li->zeilehinzufuegen(QString());
  // Rows count from 1, so the new last row's number is the row count.
  const int zeile = li->zeilenanzahl();
  li->aktuellezeile(zeile);
  bearbeiten(zeile, QString(), 0);
}

void EV_Stichworte::aendern_Click() {
  editorschliessen();
  const int zeile = li->aktuellezeile();
  // 0 means no row is selected.
  if (zeile == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den zu ändernden Datensatz!");
    return;
  }
  bearbeiten(zeile, li->zellentext(zeile, 1), zeilenschluessel(zeile));
}

void EV_Stichworte::loeschen_Click() {
  editorschliessen();
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung(
        "Bitte wählen Sie erst den zu löschenden Datensatz aus. Mit der ENTF-Taste kann der ausgewählte "
        "Datensatz ebenfalls gelöscht werden!");
    return;
  }
  // A failed delete keeps the row, and the grid is not reloaded.
  if (!loeschenbestaetigen()) return;
  try {
    stichwortloeschen(tabelle(), zeilenschluessel(zeile));
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    return;
  }
  // Only this row leaves the grid; the list is not read again.
  li->zeileentfernen(zeile);
}

void EV_Stichworte::comlisten_Click() {
  editorschliessen();
  if (li->zeilenanzahl() == 0) {
    dialoge().meldung("Keine zu listenden Daten gefunden");
    return;
  }
  // Copies every column into gridli; the list is reloaded when zwischenlisteUebergeben returns
  // true.
  drucklisteerstellen(*li, *gridli, QVector<bool>(li->spaltenanzahl(), true), true);
  if (zwischenlisteUebergeben(*gridli, this)) aktivieren();
}

void EV_Stichworte::cmdschliessen_Click() {
  editorschliessen();
  // The editor is closed first, so a pending new row goes before the dialog closes.
  accept();
}

// ---------------------------------------------------------------- editing in place

void EV_Stichworte::bearbeiten(int zeile, const QString& text, qint64 schluessel) {
  int breite = 0;
  try {
    // The table field's width becomes the editor's maximum length.
    breite = stichwortbreite(tabelle());
  } catch (const DatenbankFehler& f) {
    // the field's width could not be read: no entry is opened, and a new one leaves no empty row
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    if (schluessel == 0) li->zeileentfernen(zeile);
    return;
  }
  editorzeile_ = zeile;
  editorschluessel_ = schluessel;
  // A child of the viewport, so its geometry is in the viewport's coordinates, the same as
  // visualRect.
  editor_ = new QLineEdit(li->ansicht()->viewport());
  editor_->setObjectName("editor");
  editor_->setMaxLength(breite);
  editor_->setText(text);
  editor_->selectAll();
  editor_->installEventFilter(this);
  // Model indexes count from 0 while grid rows count from 1, hence zeile - 1.
  li->ansicht()->scrollTo(li->ansicht()->model()->index(zeile - 1, 0));
  editorplatzieren();
  editor_->show();
  editor_->setFocus();
}

void EV_Stichworte::editorplatzieren() {
  if (!editor_) return;
  const QRect r = li->ansicht()->visualRect(li->ansicht()->model()->index(editorzeile_ - 1, 0));
  // When the row has no visible rect, the editor sits in a 24-pixel strip across the top of the
  // viewport.
  editor_->setGeometry(r.isValid() ? r : QRect(0, 0, li->ansicht()->viewport()->width(), 24));
}

void EV_Stichworte::editorschliessen() {
  if (!editor_) return;
  QLineEdit* e = editor_;
  // editor_ is cleared before the widget goes, so queued focus-out checks and editorplatzieren see
  // no editor. deleteLater lets this run from inside the editor's own key event.
  editor_ = nullptr;
  e->removeEventFilter(this);
  e->hide();
  e->deleteLater();
  // The empty row of a new entry goes with its editor.
  if (editorschluessel_ == 0 && editorzeile_ >= 1 && editorzeile_ <= li->zeilenanzahl() &&
      zeilenschluessel(editorzeile_) == 0)
    li->zeileentfernen(editorzeile_);
  editorzeile_ = 0;
  editorschluessel_ = 0;
}

void EV_Stichworte::eintragabbrechen() { editorschliessen(); }

bool EV_Stichworte::eintragabschliessen() {
  if (!editor_) return false;
  // The key is handed to stichwortspeichern and then used to find the saved row after the reload.
  qint64 schluessel = editorschluessel_;
  QStringList gruende;
  // Keeps a message box that takes focus during the save from cancelling the entry through the
  // focus-out handler.
  pruefung_ = true;
  try {
    gruende = stichwortspeichern(tabelle(), schluessel, editor_->text());
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    pruefung_ = false;
    editorschliessen();
    // After a database error the entry is dropped and the list is read again from the table.
    stichworteeinlesen();
    return false;
  }
  if (!gruende.isEmpty()) {
    dialoge().meldung(eingabefehlertext(gruende));
    pruefung_ = false;
    // Rejected input keeps the editor open with its text, for another try.
    if (editor_) editor_->setFocus();
    return false;
  }
  pruefung_ = false;
  editorschluessel_ = schluessel;  // written: the row is no longer an empty new one
  stichworteeinlesen();
  // Selects the row whose rowid is the saved key; if several match, the last one stays current.
  for (int r = 1; r <= li->zeilenanzahl(); ++r)
    if (zeilenschluessel(r) == schluessel) li->aktuellezeile(r);
  li->setFocus();
  return true;
}

bool EV_Stichworte::eventFilter(QObject* o, QEvent* e) {
  if (editor_ && o == editor_) {
    if (e->type() == QEvent::KeyPress) {
      const int taste = static_cast<QKeyEvent*>(e)->key();
      if (taste == Qt::Key_Return || taste == Qt::Key_Enter || taste == Qt::Key_Tab || taste == Qt::Key_Backtab) {
        eintragabschliessen();
        // Consumed, so Tab does not also move the focus.
        return true;
      }
      if (taste == Qt::Key_Escape) {
        eintragabbrechen();
        // Esc drops the entry and hands focus back to the grid.
        li->setFocus();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && !pruefung_) {
      // Leaving the entry without Enter or Tab drops it, as the hint above the list says.
      QMetaObject::invokeMethod(
          this,
          [this, verlassen = editor_] {
            // Checked after the focus has settled. The captured pointer keeps a newer editor from
            // being closed, and an editor that has its focus back stays open.
            if (editor_ == verlassen && !editor_->hasFocus() && !pruefung_) eintragabbrechen();
          },
          Qt::QueuedConnection);
    }
    // Other editor events go on normally.
    return false;
  }
  // The Del key takes the window's own way, with its confirmation.
  if (o == li->ansicht() && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    // Goes through the same confirmation and database delete as the Löschen button.
    loeschen_Click();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

}  // namespace ebrix
