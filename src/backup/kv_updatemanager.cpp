/*
 * Shows the built-in version and asks, once the window is on screen, whether to check for updates.
 * If the user agrees, it fetches the server's version file under an hourglass and fills the newest
 * version and the two change lists. If the user declines, the dialog closes. A failed fetch, or a
 * file that cannot be read, replaces the boxes' waiting text with an error and a pointer to the
 * maker's site. The flag updategeprueft_ stops a second check while the dialog stays open, and
 * done clears it so that each new opening checks again.
 */
#include "backup/kv_updatemanager.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "backup/herstellerangaben.h"
#include "backup/updatepruefung.h"
#include "core/einstellungsnamen.h"
#include "core/formulartasten.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

const QString kStarttext =
    QStringLiteral("Daten werden aus dem Internet eingelesen (sofern eine Verbindung besteht)...");

// Drops every carriage return and keeps the line feeds, so "a\r\nb" shows as "a\nb" in the plain
// text boxes.
QString anzeige(const QString& text) {
  QString t = text;
  t.remove('\r');  // the file's own line ends and the pieces' joins alike
  return t;
}

}  // namespace

KV_Updatemanager::KV_Updatemanager(QWidget* eltern) : QDialog(eltern) {
  setObjectName("KV_Updatemanager");
  setWindowTitle("Update-Manager");
  auto* g = new QGridLayout(this);
  const char* texte[] = {"Ihre Version:", "Aktuell verfügbare Version:", "Alle Änderungen seit der Startversion:",
                         "Die Änderungen von Ihrer Version bis zur aktuellsten Version:"};
  for (int i = 0; i < 4; ++i) {
    Label1[i] = new QLabel(QString::fromUtf8(texte[i]), this);
    Label1[i]->setObjectName(QString("Label1_%1").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    labelakt[i] = new QLabel(this);
    labelakt[i]->setObjectName(QString("labelakt_%1").arg(i));
    labelakt[i]->setTextFormat(Qt::PlainText);  // the server's text is never markup
    labelakt[i]->setStyleSheet("color: blue;");
  }
  const QFont fest = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Text1 = new QPlainTextEdit(this);
  Text2 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text2->setObjectName("Text2");
  for (QPlainTextEdit* t : {Text1, Text2}) {
    t->setFont(fest);
    t->setReadOnly(true);
    // This waiting text stays until updatepruefen puts a result in the boxes or fehlermelden puts
    // an error there.
    t->setPlainText(kStarttext + "\n");
  }
  cmdschliessen = new QPushButton("&Schließen", this);
  cmdschliessen->setObjectName("cmdschliessen");
  cmdschliessen->setAutoDefault(false);
  g->addWidget(Label1[0], 0, 0);
  g->addWidget(labelakt[0], 0, 1);
  g->addWidget(Label1[1], 1, 0);
  g->addWidget(labelakt[1], 1, 1);
  // The changes since the user's version (Text2, under Label1[3]) are placed above the full list
  // (Text1, under Label1[2]), although the arrays list them the other way round.
  g->addWidget(Label1[3], 2, 0, 1, 2);
  g->addWidget(Text2, 3, 0, 1, 2);
  g->addWidget(Label1[2], 4, 0, 1, 2);
  g->addWidget(Text1, 5, 0, 1, 2);
  g->addWidget(cmdschliessen, 6, 1, Qt::AlignRight);
  connect(cmdschliessen, &QPushButton::clicked, this, &KV_Updatemanager::cmdschliessen_Click);
  formulartasten(this, cmdschliessen);  // Enter presses a focused button, Esc closes as Schließen does
  resize(640, 520);

  // updatepruefen later compares against this label's text, so the version shown here is the one
  // that is checked.
  labelakt[0]->setText(eingebauteversion);
}

void KV_Updatemanager::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The call is queued so that the question comes after the dialog has been painted and showEvent
  // has returned, not in the middle of showing it.
  QMetaObject::invokeMethod(this, [this] { aktivieren(); }, Qt::QueuedConnection);
}

void KV_Updatemanager::aktivieren() {
  Sanduhr::allebeenden();  // the opener's hourglass ends before the question
  if (!dialoge().frage("Möchten Sie prüfen, ob Updates verfügbar sind?")) {
    reject();
    return;
  }
  updatepruefen();
}

void KV_Updatemanager::fehlermelden() {
  // The boxes must not go on saying that data are being read.
  for (QPlainTextEdit* t : {Text1, Text2})
    t->setPlainText("Die Prüfung auf Updates ist fehlgeschlagen. Bitte sehen Sie im Internet unter " +
                    herstellerwebadresse + " nach, ob ein Update verfügbar ist.\n");
  dialoge().meldung("Es ist ein Fehler aufgetreten! Bitte sehen Sie im Internet unter " + herstellerwebadresse +
                        " nach, ob ein Update Verfügbar ist.",
                    Symbol::Keins);
}

void KV_Updatemanager::updatepruefen() {
  // The check runs at most once between opening and done, even if aktivieren is called again.
  if (updategeprueft_) return;
  const QString server = updateserver(einstellungstext[et::Updateserver]);
  // The hourglass lives only inside the lambda, so it ends as soon as the fetch returns and before
  // any message box appears.
  const Abruf abruf = [&] {
    Sanduhr uhr;
    return textabrufen(updatedateiadresse(server), updatezeitgrenze());
  }();
  if (!abruf.ok) {
    fehlermelden();
    return;
  }
  // An empty result means the file could not be read, and it takes the same path as a failed
  // fetch.
  const auto stand = updatedateiauswerten(abruf.text, labelakt[0]->text());
  if (!stand) {
    fehlermelden();
    return;
  }
  labelakt[1]->setText(stand->neueste);
  Text1->setPlainText(anzeige(stand->alle));
  Text2->setPlainText(anzeige(stand->aenderungen));
  if (!stand->neuer) {
    dialoge().meldung("Ihre Version ist auf dem aktuellen Stand. Sie brauchen nichts weiter zu unternehmen.",
                      Symbol::Information);
    updategeprueft_ = true;
    return;
  }
  if (dialoge().frage("Ihre Version ist nicht mehr aktuell. Was sich alles geändert hat, wird Ihnen hier "
                      "beschrieben. Möchten Sie jetzt das Update herunterladen?")) {
    dialoge().meldung(
        "Hinweis zum Download! Bitte gehen Sie wie folgt vor (nach betätigen von [OK]):" + zeilenumbruch +
            zeilenumbruch +
            "1. Legen Sie fest, wohin die Download-Datei gespeichert werden soll. Diese sollte NICHT in den "
            "Installationsordner der Software abgelegt werden (besser ist z.B. der Desktop)." +
            zeilenumbruch +
            "2. Beenden Sie UNBEDINGT!!! das aktuelle Programm, bevor Sie die heruntergeladene Update-Datei starten." +
            zeilenumbruch +
            "3. Starten Sie die heruntergeladene Update-Datei nach dem Download. Die Software wird nun installiert. "
            "Nach der Installation kann die heruntergeladene Datei gelöscht werden." +
            zeilenumbruch + "4. Starten Sie das aktuelle Programm wieder.",
        Symbol::Information);
    // The browser asks where to save; the program neither saves nor starts the file.
    seiteoeffnen(setupadresse(server));
  }
  // The flag is set whether or not the user chose to download, so the check is not run again in
  // this opening.
  updategeprueft_ = true;
}

void KV_Updatemanager::cmdschliessen_Click() { reject(); }

// Both reject and the close button end here, so the next time the dialog opens it asks and checks
// again.
void KV_Updatemanager::done(int r) {
  updategeprueft_ = false;
  QDialog::done(r);
}

}  // namespace ebrix
