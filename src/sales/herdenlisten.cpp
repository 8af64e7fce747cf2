#include "sales/herdenlisten.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "masterdata/stammfenster.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "sales/herdenbuchung.h"
#include "sales/herdeneingabe.h"

namespace ebrix {

Herdenlistenfenster::Herdenlistenfenster(const Herdenlistenart& art, QWidget* eltern)
    : QDialog(eltern), art_(art) {
  setObjectName(art.fenstername);
  setWindowTitle(art.titel);
  setModal(true);
  auto* haupt = new QVBoxLayout(this);

  li = new Gitter(this);
  li->setObjectName("li");
  li->allowedit(false);
  li->allowdelete(false);  // the Del key goes through loeschen_Click (eventFilter)
  li->autosort(true);
  li->showgrid(true);
  li->ansicht()->installEventFilter(this);
  haupt->addWidget(li, 1);

  auto* knoepfe = new QHBoxLayout;
  auto knopf = [&](const char* name, const QString& text) {
    auto* k = new QPushButton(text, this);
    k->setObjectName(name);
    k->setAutoDefault(false);
    enterdrueckt(k);  // Enter on the focused button presses it
    knoepfe->addWidget(k);
    return k;
  };
  neu = knopf("neu", "&Neu");
  aendern = knopf("aendern", "&Ändern");
  loeschen = knopf("loeschen", "&Löschen");
  kopieren = knopf("kopieren", "&Kopieren");
  comhilfe = knopf("comhilfe", "&Hilfe");
  knoepfe->addStretch(1);
  cmdschliessen = knopf("cmdschliessen", "&Schließen");
  haupt->addLayout(knoepfe);

  connect(neu, &QPushButton::clicked, this, &Herdenlistenfenster::neu_Click);
  connect(aendern, &QPushButton::clicked, this, &Herdenlistenfenster::aendern_Click);
  connect(loeschen, &QPushButton::clicked, this, &Herdenlistenfenster::loeschen_Click);
  connect(kopieren, &QPushButton::clicked, this, &Herdenlistenfenster::kopieren_Click);
  hilfeknopf(comhilfe, art.fenstername);
  connect(comhilfe, &QPushButton::clicked, this, &Herdenlistenfenster::aktivieren);  // after the help closed
  connect(cmdschliessen, &QPushButton::clicked, this, &Herdenlistenfenster::cmdschliessen_Click);

  popupliste = zeilenmenue(this, QList<Menuepunkt>{{"&Neu", [this] { neu_Click(); }, {}},
                                                   {"&Ändern", [this] { aendern_Click(); }, {}},
                                                   {QString(), {}, {}},
                                                   {"&Löschen", [this] { loeschen_Click(); }, {}},
                                                   {QString(), {}, {}},
                                                   {"&Kopieren", [this] { kopieren_Click(); }, {}}});
  popupliste->setTitle("Liste");
  // Popup on the right button, double click as Ändern, widths held at 25 pixels and stored.
  listengitter(li, popupliste, {false, [this] { aendern_Click(); }, 375, "EBRIX", [this] { return art_.abschnitt; }});
  resize(900, 480);
}

void Herdenlistenfenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

bool Herdenlistenfenster::eventFilter(QObject* o, QEvent* e) {
  if (o == li->ansicht() && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    loeschen_Click();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void Herdenlistenfenster::knoepfefreigeben(bool an) {
  for (QPushButton* k : {neu, aendern, loeschen, kopieren, comhilfe, cmdschliessen}) k->setEnabled(an);
}

void Herdenlistenfenster::eingabeneinlesen() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  knoepfefreigeben(false);
  li->zeichnensperren(true);
  try {
    Abfrage a = datenbank().abfrage(QStringLiteral("select * from %1 order by Datum").arg(art_.tabelle));
    li->gitterleeren(true);
    li->bindungsmodus(true);
    li->datensatzquelle(a);
    li->spaltenbreitenladen("EBRIX", art_.abschnitt, "ColWidths");
  } catch (const DatenbankFehler& f) {
    dialoge().meldung(f.meldung, Symbol::Kritisch);
  }
  li->zeichnensperren(false);
  li->neuzeichnen();
  if (li->zeilenanzahl() > 0) li->aktuellezeile(li->zeilenanzahl());
  knoepfefreigeben(true);
  QApplication::restoreOverrideCursor();
}

void Herdenlistenfenster::eingabeoeffnen(const QString& modus) {
  eingabemodus = modus;
  listeneuladen = 1;
  if (std::unique_ptr<QDialog> f = eingabefenster()) eingabeanzeigen(*f);
  aktivieren();
}

void Herdenlistenfenster::neu_Click() { eingabeoeffnen(QStringLiteral("Neu")); }

void Herdenlistenfenster::aendern_Click() {
  if (li->aktuellezeile() == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.");
    return;
  }
  eingabeoeffnen(QStringLiteral("Ändern"));
}

void Herdenlistenfenster::loeschen_Click() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten.");
    return;
  }
  if (!loeschenbestaetigen()) return;
  listeneuladen = 1;
  try {
    herdenbuchungloeschen(art_.tabelle, li->zellentext(zeile, "ID").toLongLong());
  } catch (const DatenbankFehler& f) {
    dialoge().meldung(f.meldung, Symbol::Kritisch);
    return;
  }
  li->zeileloeschen(zeile);  // the grid is not bound: this removes the row from the list only
}

void Herdenlistenfenster::kopieren_Click() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst einen Datensatz, der kopiert werden soll!");
    return;
  }
  const QString schluessel = li->zellentext(zeile, "ID");
  const std::optional<QString> antwort =
      dialoge().eingabe("Bitte geben Sie das Datum ein, unter dem die Kopie angelegt werden soll!", "Datum-Eingabe");
  if (!antwort || antwort->trimmed().isEmpty()) return;
  const QString datum = datumergaenzen(antwort->trimmed());
  if (!istdatum(datum)) {
    dialoge().meldung("Es wird keine Kopie erstellt, weil das Datum nicht korrekt ist!");
    return;
  }
  listeneuladen = 1;
  try {
    if (herdenbuchungkopieren(art_.tabelle, schluessel.toLongLong(), datum) == Herdenkopie::NichtGefunden)
      dialoge().meldung("Es wird keine Kopie erstellt, weil der Datensatz inzwischen gelöscht wurde!");
  } catch (const DatenbankFehler& f) {
    dialoge().meldung(f.meldung, Symbol::Kritisch);
  }
  aktivieren();
  li->zeilesuchen("ID", schluessel);
}

void Herdenlistenfenster::cmdschliessen_Click() { accept(); }

// ---------------------------------------------------------------------------------------------
EB_Verkauf_Ferkel::EB_Verkauf_Ferkel(QWidget* eltern)
    : Herdenlistenfenster({"EB_Verkauf_Ferkel", "Einkauf und Verkauf von Ferkel", "Ferkelverkauf", "eb_verkauf_ferkel"},
                          eltern) {}

std::unique_ptr<QDialog> EB_Verkauf_Ferkel::eingabefenster() {
  return std::make_unique<EB_Verkauf_Ferkel_Eingabe>(li, this);
}

EB_Verluste_Ferkel::EB_Verluste_Ferkel(QWidget* eltern)
    : Herdenlistenfenster({"EB_Verluste_Ferkel", "Verluste Ferkel", "Verluste", "eb_verluste_ferkel"}, eltern) {}

std::unique_ptr<QDialog> EB_Verluste_Ferkel::eingabefenster() {
  return std::make_unique<EB_Verluste_Ferkel_Eingabe>(li, this);
}

}  // namespace ebrix
