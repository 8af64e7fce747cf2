#pragma once
// Every message box, question, input box and file or folder chooser of the program goes through
// this service. The program shows real Qt dialogs; tests install a scripted answerer that checks
// the exact German text and gives the answer, so every form can be driven headless.

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QInputDialog;
class QMessageBox;
class QWidget;

namespace ebrix {

enum class Symbol { Keins, Information, Frage, Warnung, Kritisch };
enum class Antwort { Ok, Ja, Nein, Abbrechen };
enum class Dialogart { Meldung, Frage, FrageAbbrechen, Eingabe, DateiOeffnen, DateiSpeichern, Ordner, Anfrage };

class Dialogdienst {
 public:
  virtual ~Dialogdienst() = default;
  // OK-only message; an empty title shows the application's title.
  virtual void meldung(const QString& text, Symbol symbol = Symbol::Information, const QString& titel = {}) = 0;
  // Yes/No question (question icon unless another is given); true on Yes.
  virtual bool frage(const QString& text, const QString& titel = {}, bool neinVorgabe = false,
                     Symbol symbol = Symbol::Frage) = 0;
  // Yes/No/Cancel question.
  virtual Antwort frageAbbrechen(const QString& text, const QString& titel = {}, Symbol symbol = Symbol::Frage) = 0;
  // OK/Cancel request (no icon unless another is given); true on OK.
  virtual bool anfrage(const QString& text, const QString& titel = {}, Symbol symbol = Symbol::Keins) {
    return frage(text, titel, false, symbol);
  }
  // Input box; nullopt on Cancel.
  virtual std::optional<QString> eingabe(const QString& text, const QString& titel = {},
                                         const QString& vorgabe = {}) = 0;
  // File and folder choosers; "" when cancelled.
  virtual QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) = 0;
  virtual QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter) = 0;
  virtual QString ordnerWaehlen(const QString& titel, const QString& ordner) = 0;
  // A note of work the program waits for (no button, not modal), on screen at once and replaced by
  // the next; "" takes it away.
  virtual void wartehinweis(const QString& text) = 0;
};

// The service in force; the Qt one unless a test installed another.
Dialogdienst& dialoge();
void dialogeSetzen(Dialogdienst* dienst);  // nullptr restores the Qt service
// Parent window for the real dialogs (the active modal window when unset).
void dialogeElternfenster(QWidget* w);
// Title of boxes without a title of their own.
QString anwendungstitel();
void anwendungstitelSetzen(const QString& titel);

// The input box as the Qt service shows it (not yet shown): its question wraps, so a long one
// never makes the box wider than the screen.
std::unique_ptr<QInputDialog> eingabefenster(const QString& text, const QString& titel, const QString& vorgabe,
                                             QWidget* eltern = nullptr);

// The message box of the Qt service for a Meldung, Frage, FrageAbbrechen or Anfrage (not yet
// shown): its text is plain, and a question's default button is "Nein" when neinVorgabe is set.
std::unique_ptr<QMessageBox> nachrichtenfenster(Dialogart art, const QString& text, const QString& titel, Symbol symbol,
                                                bool neinVorgabe = false, QWidget* eltern = nullptr);

class QtDialoge : public Dialogdienst {
 public:
  void meldung(const QString& text, Symbol symbol, const QString& titel) override;
  bool frage(const QString& text, const QString& titel, bool neinVorgabe, Symbol symbol) override;
  Antwort frageAbbrechen(const QString& text, const QString& titel, Symbol symbol) override;
  bool anfrage(const QString& text, const QString& titel, Symbol symbol) override;
  std::optional<QString> eingabe(const QString& text, const QString& titel, const QString& vorgabe) override;
  QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) override;
  QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter) override;
  QString ordnerWaehlen(const QString& titel, const QString& ordner) override;
  void wartehinweis(const QString& text) override;
};

// Scripted answers for tests: each expected dialog names its kind, its exact text (or, with
// a leading "~", a part of it) and its answer. A dialog that was not expected, or whose text
// differs, is recorded as a fault and answered with No / Cancel / "".
class Skriptdialoge : public Dialogdienst {
 public:
  struct Erwartung {
    Dialogart art;
    QString text;
    Antwort antwort = Antwort::Ok;
    QString eingabe;  // answer of input boxes and choosers; for Eingabe a null QString means Cancel
  };
  struct Gesehen {
    Dialogart art;
    QString text;
    QString titel;
    // The button Enter presses: Ja or Nein for a question, Ok for the other kinds.
    Antwort vorgabe = Antwort::Ok;
  };

  Skriptdialoge();   // installs itself
  ~Skriptdialoge() override;  // restores the previous service

  Skriptdialoge& meldung(const QString& text);
  Skriptdialoge& frage(const QString& text, bool ja);
  Skriptdialoge& frageAbbrechen(const QString& text, Antwort a);
  Skriptdialoge& anfrage(const QString& text, bool ok);
  Skriptdialoge& eingabe(const QString& text, const QString& antwort);  // null QString = Cancel
  Skriptdialoge& datei(Dialogart art, const QString& pfad);
  // Answers every Yes/No question not scripted with this answer instead of a fault.
  void alleFragen(std::optional<bool> ja) { alleFragen_ = ja; }
  // Accepts unscripted messages (they are still recorded in gesehen()).
  void meldungenIgnorieren(bool j) { meldungenIgnorieren_ = j; }

  bool fertig() const { return erwartet_.isEmpty(); }
  const QStringList& fehler() const { return fehler_; }
  const QVector<Gesehen>& gesehen() const { return gesehen_; }
  // All recorded faults and unused expectations as one text, "" when all went as scripted.
  QString bericht() const;

  void meldung(const QString& text, Symbol symbol, const QString& titel) override;
  bool frage(const QString& text, const QString& titel, bool neinVorgabe, Symbol symbol) override;
  Antwort frageAbbrechen(const QString& text, const QString& titel, Symbol symbol) override;
  bool anfrage(const QString& text, const QString& titel, Symbol symbol) override;
  std::optional<QString> eingabe(const QString& text, const QString& titel, const QString& vorgabe) override;
  QString dateiOeffnen(const QString& titel, const QString& ordner, const QString& filter) override;
  QString dateiSpeichern(const QString& titel, const QString& vorschlag, const QString& filter) override;
  QString ordnerWaehlen(const QString& titel, const QString& ordner) override;
  // Waiting notes are recorded in order ("" where one was taken away), none is a fault; bei is
  // called with each as it comes.
  void wartehinweis(const QString& text) override;
  const QStringList& hinweise() const { return hinweise_; }
  void beiHinweis(std::function<void(const QString&)> bei) { beihinweis_ = std::move(bei); }

 private:
  std::optional<Erwartung> naechste(Dialogart art, const QString& text, const QString& titel);
  QVector<Erwartung> erwartet_;
  QStringList fehler_;
  QVector<Gesehen> gesehen_;
  std::optional<bool> alleFragen_;
  bool meldungenIgnorieren_ = false;
  QStringList hinweise_;
  std::function<void(const QString&)> beihinweis_;
  Dialogdienst* vorher_ = nullptr;
};

}  // namespace ebrix
