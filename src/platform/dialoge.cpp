/*
 * Routes every dialog of the program through one replaceable service. dialoge() returns whatever
 * aktuell points to: the Qt implementation by default, or a Skriptdialoge while one exists. The Qt
 * side builds each box with nachrichtenfenster or eingabefenster, parents it via elternfenster,
 * runs it modally and repaints before returning. The script side keeps a queue of expected
 * dialogs; each call is checked only against the head of that queue, consumes it on a match and
 * otherwise records a fault that bericht gathers with the expectations never reached. A
 * Skriptdialoge reinstates the service in force before it, so nested ones must be destroyed in
 * reverse order of creation.
 */
#include "platform/dialoge.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace ebrix {

namespace {
QtDialoge qtdienst;
// Never null: dialogeSetzen and the Skriptdialoge destructor both fall back to qtdienst.
Dialogdienst* aktuell = &qtdienst;
// The QPointer turns null by itself when the registered widget is destroyed, so elternfenster then
// falls through to the active window.
QPointer<QWidget> eltern;
QString titelText = QStringLiteral("EBRIX2");

// A modal dialog already open wins so the new box stacks above it, then the window set by
// dialogeElternfenster, then the active window; the result may be null, giving a box without
// parent.
QWidget* elternfenster() {
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  if (eltern) return eltern;
  return QApplication::activeWindow();
}

// Keins, and any value outside the enum, ends at NoIcon.
QMessageBox::Icon icon(Symbol s) {
  switch (s) {
    case Symbol::Information: return QMessageBox::Information;
    case Symbol::Frage: return QMessageBox::Question;
    case Symbol::Warnung: return QMessageBox::Warning;
    case Symbol::Kritisch: return QMessageBox::Critical;
    case Symbol::Keins: break;
  }
  return QMessageBox::NoIcon;
}

// titelOder("") gives "EBRIX2" until anwendungstitelSetzen changes the stored title; any non-empty
// title is kept.
QString titelOder(const QString& t) { return t.isEmpty() ? titelText : t; }

// What a box just closed covered is drawn again before the caller's work goes on (a long write
// would leave the answered box on screen); keys and clicks wait for the event loop.
void neuzeichnen() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Runs a box and takes it off the screen before its answer goes back.
int antwort(std::unique_ptr<QMessageBox> box) {
  // exec blocks in a nested event loop and returns the StandardButton pressed, which the callers
  // compare with Yes or Ok.
  const int a = box->exec();
  // Destroying the box before the repaint is what clears it from the screen; repainting first
  // would draw it again.
  box.reset();
  neuzeichnen();
  return a;
}

// The one shared waiting note; after its delete the QPointer reads null, so the next note builds a
// fresh label.
QPointer<QLabel> hinweisfenster;

// Used only for the "Nicht erschienen" lines of bericht.
const char* artname(Dialogart a) {
  switch (a) {
    case Dialogart::Meldung: return "Meldung";
    case Dialogart::Frage: return "Frage";
    case Dialogart::FrageAbbrechen: return "Frage mit Abbrechen";
    case Dialogart::Eingabe: return "Eingabe";
    case Dialogart::DateiOeffnen: return "Datei öffnen";
    case Dialogart::DateiSpeichern: return "Datei speichern";
    case Dialogart::Ordner: return "Ordner";
    case Dialogart::Anfrage: return "Anfrage";
  }
  return "?";
}
}  // namespace

Dialogdienst& dialoge() { return *aktuell; }
void dialogeSetzen(Dialogdienst* dienst) { aktuell = dienst ? dienst : &qtdienst; }
void dialogeElternfenster(QWidget* w) { eltern = w; }
QString anwendungstitel() { return titelText; }
void anwendungstitelSetzen(const QString& titel) { titelText = titel; }

// ---------------------------------------------------------------- Qt

std::unique_ptr<QMessageBox> nachrichtenfenster(Dialogart art, const QString& text, const QString& titel, Symbol symbol,
                                                bool neinVorgabe, QWidget* eltern) {
  // Meldung keeps only Ok, and an Ok escape value makes the setEscapeButton step below be skipped.
  QMessageBox::StandardButtons knoepfe = QMessageBox::Ok;
  QMessageBox::StandardButton flucht = QMessageBox::Ok;
  switch (art) {
    case Dialogart::Frage: knoepfe = QMessageBox::Yes | QMessageBox::No; flucht = QMessageBox::No; break;
    case Dialogart::FrageAbbrechen:
      knoepfe = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      flucht = QMessageBox::Cancel;
      break;
    case Dialogart::Anfrage: knoepfe = QMessageBox::Ok | QMessageBox::Cancel; flucht = QMessageBox::Cancel; break;
    default: break;
  }
  auto box = std::make_unique<QMessageBox>(icon(symbol), titelOder(titel), QString(), knoepfe, eltern);
  // The text carries data (numbers, names, file names): shown as typed, never read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  // Only the plain Yes/No question honours neinVorgabe; FrageAbbrechen and Anfrage keep Qt's own
  // default button.
  if (art == Dialogart::Frage) box->setDefaultButton(neinVorgabe ? QMessageBox::No : QMessageBox::Yes);
  // Escape answers No for Frage and Cancel for FrageAbbrechen and Anfrage, so closing the box
  // reads as the negative answer.
  if (flucht != QMessageBox::Ok) box->setEscapeButton(flucht);
  return box;
}

void QtDialoge::meldung(const QString& text, Symbol symbol, const QString& titel) {
  antwort(nachrichtenfenster(Dialogart::Meldung, text, titel, symbol, false, elternfenster()));
}

bool QtDialoge::frage(const QString& text, const QString& titel, bool neinVorgabe, Symbol symbol) {
  // Any button but Yes, Escape included, gives false.
  return antwort(nachrichtenfenster(Dialogart::Frage, text, titel, symbol, neinVorgabe, elternfenster())) ==
         QMessageBox::Yes;
}

Antwort QtDialoge::frageAbbrechen(const QString& text, const QString& titel, Symbol symbol) {
  // Escape yields Cancel, which lands in the default branch.
  switch (antwort(nachrichtenfenster(Dialogart::FrageAbbrechen, text, titel, symbol, false, elternfenster()))) {
    case QMessageBox::Yes: return Antwort::Ja;
    case QMessageBox::No: return Antwort::Nein;
    default: return Antwort::Abbrechen;
  }
}

bool QtDialoge::anfrage(const QString& text, const QString& titel, Symbol symbol) {
  return antwort(nachrichtenfenster(Dialogart::Anfrage, text, titel, symbol, false, elternfenster())) ==
         QMessageBox::Ok;
}

void QtDialoge::wartehinweis(const QString& text) {
  if (text.isEmpty()) {
    // Deleting a null pointer does nothing, so taking away a note that is not shown only repaints.
    delete hinweisfenster.data();
    neuzeichnen();
    return;
  }
  if (!hinweisfenster) {
    // Built only on the first note after none was shown; later notes change the text alone, so
    // parent, title and width stay as the first note set them.
    hinweisfenster = new QLabel(elternfenster(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    hinweisfenster->setWindowTitle(titelText);
    hinweisfenster->setMargin(hinweisfenster->fontMetrics().height());
    hinweisfenster->setAlignment(Qt::AlignCenter);
    // wide enough for the text at 100 %, so the window keeps its size while the number grows
    hinweisfenster->setMinimumWidth(hinweisfenster->fontMetrics().horizontalAdvance(text + QStringLiteral("00")) +
                                    4 * hinweisfenster->fontMetrics().height());
  }
  hinweisfenster->setText(text);
  // show, raise and the repaint put the note on screen at once, though no event loop runs while
  // the caller works.
  hinweisfenster->show();
  hinweisfenster->raise();
  neuzeichnen();
}

std::unique_ptr<QInputDialog> eingabefenster(const QString& text, const QString& titel, const QString& vorgabe,
                                             QWidget* eltern) {
  auto dlg = std::make_unique<QInputDialog>(eltern);
  dlg->setWindowTitle(titelOder(titel));
  dlg->setInputMode(QInputDialog::TextInput);
  dlg->setLabelText(text);
  dlg->setTextValue(vorgabe);
  // A long question wraps at a readable width instead of pushing the buttons off the screen.
  if (auto* frage = dlg->findChild<QLabel*>()) {
    frage->setTextFormat(Qt::PlainText);
    frage->setWordWrap(true);
    // A question 900 px wide on one line wraps within 480; one 300 px wide keeps 300.
    frage->setMinimumWidth(qMin(480, frage->sizeHint().width()));
  }
  // Applies the label's new wrapping and width before the dialog is shown.
  dlg->adjustSize();
  return dlg;
}

std::optional<QString> QtDialoge::eingabe(const QString& text, const QString& titel, const QString& vorgabe) {
  auto dlg = eingabefenster(text, titel, vorgabe, elternfenster());
  // Cancel or Escape gives nullopt; an accepted empty field gives an empty string.
  if (dlg->exec() != QDialog::Accepted) return std::nullopt;
  return dlg->textValue();
}

QString QtDialoge::dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) {
  // The static chooser returns an empty string when cancelled, which is the "" the interface
  // promises.
  return QFileDialog::getOpenFileName(elternfenster(), titelOder(titel), ordner, filter);
}

QString QtDialoge::dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter) {
  return QFileDialog::getSaveFileName(elternfenster(), titelOder(titel), vorschlag, filter);
}

QString QtDialoge::ordnerWaehlen(const QString& titel, const QString& ordner) {
  return QFileDialog::getExistingDirectory(elternfenster(), titelOder(titel), ordner);
}

// ---------------------------------------------------------------- Script

Skriptdialoge::Skriptdialoge() : vorher_(aktuell) { aktuell = this; }
// Reinstates the service that was in force at construction.
Skriptdialoge::~Skriptdialoge() { aktuell = vorher_ ? vorher_ : &qtdienst; }

Skriptdialoge& Skriptdialoge::meldung(const QString& text) {
  erwartet_ << Erwartung{Dialogart::Meldung, text, Antwort::Ok, {}};
  return *this;
}
Skriptdialoge& Skriptdialoge::frage(const QString& text, bool ja) {
  erwartet_ << Erwartung{Dialogart::Frage, text, ja ? Antwort::Ja : Antwort::Nein, {}};
  return *this;
}
Skriptdialoge& Skriptdialoge::anfrage(const QString& text, bool ok) {
  erwartet_ << Erwartung{Dialogart::Anfrage, text, ok ? Antwort::Ok : Antwort::Abbrechen, {}};
  return *this;
}

Skriptdialoge& Skriptdialoge::frageAbbrechen(const QString& text, Antwort a) {
  erwartet_ << Erwartung{Dialogart::FrageAbbrechen, text, a, {}};
  return *this;
}
Skriptdialoge& Skriptdialoge::eingabe(const QString& text, const QString& antwort) {
  // A null answer scripts Cancel; an empty but non-null "" scripts accepting an empty field.
  erwartet_ << Erwartung{Dialogart::Eingabe, text, antwort.isNull() ? Antwort::Abbrechen : Antwort::Ok, antwort};
  return *this;
}
Skriptdialoge& Skriptdialoge::datei(Dialogart art, const QString& pfad) {
  // The text stays null, so naechste skips the text comparison and a chooser matches by kind
  // alone.
  erwartet_ << Erwartung{art, QString(), Antwort::Ok, pfad};
  return *this;
}

QString Skriptdialoge::bericht() const {
  // Faults come first, then one line per expectation still queued, in queue order.
  QStringList r = fehler_;
  for (const auto& e : erwartet_)
    r << QString("Nicht erschienen: %1 \"%2\"").arg(artname(e.art), e.text);
  return r.join('\n');
}

std::optional<Skriptdialoge::Erwartung> Skriptdialoge::naechste(Dialogart art, const QString& text,
                                                              const QString& titel) {
  // Recorded before matching, so gesehen lists every dialog asked, matched or not.
  gesehen_ << Gesehen{art, text, titel, Antwort::Ok};
  if (erwartet_.isEmpty()) return std::nullopt;
  const Erwartung e = erwartet_.first();
  bool passt = e.art == art;
  // A null expected text matches any text; "~gespeichert" matches "Datei wurde gespeichert." by
  // containment, any other text needs exact equality.
  if (passt && !e.text.isNull()) {
    passt = e.text.startsWith('~') ? text.contains(e.text.mid(1)) : text == e.text;
  }
  // A mismatch leaves the head expectation queued, so one stray dialog does not shift the rest of
  // the script.
  if (!passt) return std::nullopt;
  erwartet_.removeFirst();
  return e;
}

void Skriptdialoge::wartehinweis(const QString& text) {
  hinweise_ << text;
  // Empty texts are recorded too, marking where a note was taken away.
  if (beihinweis_) beihinweis_(text);
}

void Skriptdialoge::meldung(const QString& text, Symbol, const QString& titel) {
  if (naechste(Dialogart::Meldung, text, titel)) return;
  // With meldungenIgnorieren an unmatched message leaves no fault but stays in gesehen.
  if (!meldungenIgnorieren_) fehler_ << QString("Unerwartete Meldung: \"%1\"").arg(text);
}

bool Skriptdialoge::frage(const QString& text, const QString& titel, bool neinVorgabe, Symbol) {
  auto e = naechste(Dialogart::Frage, text, titel);
  // last() is the entry naechste just appended, so the list is not empty here.
  gesehen_.last().vorgabe = neinVorgabe ? Antwort::Nein : Antwort::Ja;
  if (e) return e->antwort == Antwort::Ja;
  // This fallback exists only for Frage; frageAbbrechen and anfrage record a fault instead.
  if (alleFragen_) return *alleFragen_;
  fehler_ << QString("Unerwartete Frage: \"%1\"").arg(text);
  return false;
}

Antwort Skriptdialoge::frageAbbrechen(const QString& text, const QString& titel, Symbol) {
  if (auto e = naechste(Dialogart::FrageAbbrechen, text, titel)) return e->antwort;
  fehler_ << QString("Unerwartete Frage: \"%1\"").arg(text);
  return Antwort::Abbrechen;
}

bool Skriptdialoge::anfrage(const QString& text, const QString& titel, Symbol) {
  if (auto e = naechste(Dialogart::Anfrage, text, titel)) return e->antwort == Antwort::Ok;
  fehler_ << QString("Unerwartete Anfrage: \"%1\"").arg(text);
  return false;
}

std::optional<QString> Skriptdialoge::eingabe(const QString& text, const QString& titel, const QString&) {
  if (auto e = naechste(Dialogart::Eingabe, text, titel)) {
    // A scripted Cancel arrives as a null eingabe.
    if (e->eingabe.isNull()) return std::nullopt;
    return e->eingabe;
  }
  fehler_ << QString("Unerwartete Eingabe: \"%1\"").arg(text);
  return std::nullopt;
}

QString Skriptdialoge::dateiOeffnen(const QString& titel, const QString&, const QString&) {
  // The title is recorded in gesehen but not compared; ordner and filter are not used.
  if (auto e = naechste(Dialogart::DateiOeffnen, QString(), titel)) return e->eingabe;
  fehler_ << QString("Unerwartete Dateiauswahl: \"%1\"").arg(titel);
  return {};
}

QString Skriptdialoge::dateiSpeichern(const QString& titel, const QString&, const QString&) {
  if (auto e = naechste(Dialogart::DateiSpeichern, QString(), titel)) return e->eingabe;
  fehler_ << QString("Unerwartete Dateiauswahl: \"%1\"").arg(titel);
  return {};
}

QString Skriptdialoge::ordnerWaehlen(const QString& titel, const QString&) {
  if (auto e = naechste(Dialogart::Ordner, QString(), titel)) return e->eingabe;
  // Unmatched, it answers like a cancelled chooser with an empty string.
  fehler_ << QString("Unerwartete Ordnerauswahl: \"%1\"").arg(titel);
  return {};
}

}  // namespace ebrix
