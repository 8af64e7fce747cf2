/*
 * A dialog that takes the data of EBRIX 1.0 into the current database. The user picks or types the
 * old installation folder; verzeichnis_Change checks it with altversionvorhanden, stores it in
 * altordner and shows Start only when the check passes. start_Click asks for confirmation, makes
 * sure the backup folder exists, names a timestamped backup file in Uebernahmeoptionen, runs
 * datenuebernehmen under an hourglass, writes its protocol into the text box and reports success
 * or failure.
 */
#include "exchange/eo_update.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/formulartasten.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/sicherheitskopien.h"
#include "exchange/uebernahme.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

EO_Update::EO_Update(QWidget* eltern) : QDialog(eltern) {
  setObjectName("EO_Update");
  setWindowTitle("Datenübernahme von EBRIX 1.0 nach EBRIX 2.0");
  auto* l = new QVBoxLayout(this);
  // Label1[1] holds the prompt, Label1[2] the result of the folder check, Label1[0] the heading
  // over the protocol box.
  Label1[1] = new QLabel("Auswahl (In welchem Ordner ist EBRIX 1.0 installiert?)");
  l->addWidget(Label1[1]);
  auto* h = new QHBoxLayout;
  verzeichnis = new QLineEdit;
  ordnerwahl = new QPushButton("&Ordner wählen ...");
  h->addWidget(verzeichnis, 1);
  h->addWidget(ordnerwahl);
  l->addLayout(h);
  Label1[2] = new QLabel;
  l->addWidget(Label1[2]);
  Label1[0] = new QLabel("Info über den Verlauf der Datenübernahme aus EBRIX 1.0");
  l->addWidget(Label1[0]);
  t = new QPlainTextEdit;
  t->setReadOnly(true);
  l->addWidget(t, 1);
  auto* k = new QHBoxLayout;
  start = new QPushButton("S&tart");
  beenden = new QPushButton("&Schließen");
  k->addWidget(start);
  k->addStretch();
  k->addWidget(beenden);
  l->addLayout(k);
  // Start stays hidden until the folder check has found the old version.
  start->setVisible(false);
  connect(ordnerwahl, &QPushButton::clicked, this, &EO_Update::ordnerwahl_Click);
  // editingFinished also fires when the box loses focus; isModified limits the check to real
  // edits, and clearing it afterwards stops a second check and a second "gefunden" message on the
  // next focus change.
  connect(verzeichnis, &QLineEdit::editingFinished, this, [this] {
    if (verzeichnis->isModified()) verzeichnis_Change();
    verzeichnis->setModified(false);
  });
  connect(start, &QPushButton::clicked, this, &EO_Update::start_Click);
  connect(beenden, &QPushButton::clicked, this, &EO_Update::beenden_Click);
  // Enter presses a focused button, Esc closes as Schließen does. No button is the window's
  // default: Enter in the folder box checks the folder and nothing more (the Enter that closes
  // the "gefunden" message must not open the folder chooser after it).
  for (QPushButton* k : {ordnerwahl, start, beenden}) k->setAutoDefault(false);
  formulartasten(this, beenden);
  resize(640, 480);
}

void EO_Update::ordnerwahl_Click() {
  const QString o = dialoge().ordnerWaehlen("In welchem Ordner ist EBRIX 1.0 installiert?", verzeichnis->text());
  if (o.isEmpty()) return;
  // setText does not set the modified flag, so the check is run here directly.
  verzeichnis->setText(QDir::toNativeSeparators(o));
  verzeichnis_Change();
}

void EO_Update::verzeichnis_Change() {
  // Stored with "/" separators and passed through ordnermitstrich; this form is what start_Click
  // hands to datenuebernehmen.
  altordner = QDir::fromNativeSeparators(verzeichnis->text().trimmed());
  altordner = ordnermitstrich(altordner);
  if (altversionvorhanden(altordner)) {
    Label1[2]->setText("EBRIX 1.0 wurde gefunden. Sie können jetzt mit [Start] die Übernahme anstarten!");
    dialoge().meldung("EBRIX 1.0 wurde gefunden! Sie können die Datenübernahme jetzt mit [Start] starten!");
    start->setVisible(true);
  } else {
    Label1[2]->setText("Im aktuellen Ordner ist EBRIX 1.0 nicht installiert!");
    start->setVisible(false);
  }
}

void EO_Update::log(const QString& zeile) {
  t->appendPlainText(zeile);
  // Scrolls to the newest line and repaints at once instead of waiting for the event loop.
  t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
  t->repaint();
}

void EO_Update::start_Click() {
  const QString z = zeilenumbruch;
  if (!dialoge().frage("ACHTUNG!!!" + z + z +
                       "Durch die Datenübernahme von EBRIX 1.0 wird die Datenbasis in EBRIX 2.0 vorher komplett "
                       "gelöscht. Soll die Datenübernahme wirklich ausgeführt werden?",
                       {}, true))
    return;
  t->clear();
  const QString fehlschlag = "Die Datenübernahme ist fehlgeschlagen. Die Daten von EBRIX 2.0 wurden nicht verändert.";
  Datenbank& db = datenbank();
  // A copy of the current data, kept whatever happens next, in the folder the backup leaves out.
  const QString daten = QFileInfo(db.pfad()).absolutePath();
  const QString kopien = sicherheitskopienordner(daten);
  // An empty path means the backup folder could not be made; the run stops before the database is
  // touched.
  if (kopien.isEmpty()) {
    dialoge().meldung(fehlschlag + z + z + "Der Ordner für die Sicherheitskopie kann nicht angelegt werden: " +
                          QDir::toNativeSeparators(QDir(daten).filePath(sicherheitskopienname)),
                      Symbol::Kritisch);
    return;
  }
  Uebernahmeoptionen o;
  // The timestamp to the second keeps repeated runs from overwriting earlier backups, unless two
  // start within the same second.
  o.sicherungsdatei =
      kopien + "ebrix2_vor_Datenuebernahme_" + QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss") + ".mdb";
  Uebernahmeergebnis e;
  {
    // The hourglass lives only in this block, so it is gone before the protocol and the messages
    // are shown.
    Sanduhr uhr;
    e = datenuebernehmen(db, altordner, o);
  }
  // The protocol is shown on failure as well, so the user sees how far the run got.
  for (const QString& zeile : e.protokoll) log(zeile);
  if (!e.ok) {
    dialoge().meldung(fehlschlag + z + z + e.fehler, Symbol::Kritisch);
    return;
  }
  // "erforgreich": spelled as the farmers know it; kept on purpose
  QString text = "Die Daten wurden erforgreich von EBRIX 1.0 nach EBRIX 2.0 übernommen.";
  // Old fields with no place in the new database are named in the success message, joined by
  // commas.
  if (!e.zurueckgelassen.isEmpty())
    text += z + z + "Diese Felder der alten Datenbank gibt es in EBRIX 2.0 nicht; sie wurden nicht übernommen: " +
            e.zurueckgelassen.join(", ");
  text += z + z + "Die bisherigen Daten wurden gesichert in " + QDir::toNativeSeparators(o.sicherungsdatei);
  dialoge().meldung(text);
  // datenuebernehmen has set listeneuladen and statusneuberechnen for the main window.
  beenden_Click();
}

// Both Schließen and a successful run close the dialog through accept.
void EO_Update::beenden_Click() { accept(); }

}  // namespace ebrix
