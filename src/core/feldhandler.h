#pragma once
// The handler families that every window gives its input boxes, calendars and count arrows, and
// their door for every text a box gets other than by the farmer's keys. A window calls the family
// once per control after building it, e.g.
//   datumsfeld(tdat);  zahlenfeld(tz[0], 0, 1);  zahlenfeld(tz[1], 2);  auswahlfeld(kom[0], 15);
// Common to the input families: Enter moves the focus on like Tab and never confirms the form.
// The handlers live as children of their control and die with it.

#include <QDate>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <limits>
#include <optional>

class QAbstractButton;
class QCalendarWidget;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace ebrix {

// What a box does when it gets the focus.
enum class Fokusregel {
  TrimmenMarkieren,  // trims the text, then selects all of it (the rule of the families)
  Markieren,         // selects all without trimming
  Keine              // does nothing
};

// Enter (and the keypad's Enter) sends one Tab to the control, so the focus moves to the next
// control in tab order; the key never reaches the window. For controls of no family (a check box).
void enteralstab(QWidget* feld);

// Base of the input families: Enter as Tab, the focus-in rule, the key filter and the leaving
// rule. The key filter sees typed characters only (and Backspace): Delete, Esc and the other
// command keys that a desktop sends with a control character pass to the box and the window.
// The window's own rules go into beimBetreten / beimVerlassen and run after the family's.
//
// What a box does to the others on leaving follows the text it then holds: a box that ends as it
// began (the pass test, one place: regelnNachVerlassen) runs only its family's completion when the
// window asked for it (nurNachAenderung) and keeps the typed state it had on entering, whatever
// keys or picks took it there and back; a changed one runs its rules on its final text and counts
// as typed. Its own arrows are no such way back: each step is judged at once (Herkunft::Hand), so
// up and down again runs the rules twice, each time on the new text, and the box gets back only
// the typed state it had on entering.
//
// The handler is the one door of its box: every text the box gets other than by the farmer's own
// keys in it (his typing, pasting, deleting, a pick from its list) passes it. Through umstellen
// come the farmer's arrows, calendar and clicked values (handschreiben), the window's fills and
// rules (regelschreiben) and the box's own step before a typed key. A pick box's entry chosen by
// the window (regelwaehlen) or its list changed (Listenumbau) passes umstellen by, under the door's
// guard: a text other than before is then taken as a rule's write. The family's own completion on
// leaving and trimming on entering are the handler's own. What reaches the box past the door is
// noted (amHandlerVorbei); a line box that has the focus takes it as a rule's write, one without
// the focus keeps its typed state, and a pick box only notes it.
class Eingabehandler : public QObject {
  Q_OBJECT
 public:
  ~Eingabehandler() override;
  QWidget* feld() const { return feld_; }
  Fokusregel fokusregel = Fokusregel::TrimmenMarkieren;
  // The window's rule on entering the box: it remembers what it needs of the box as entered. It
  // runs again whenever the box counts as entered anew: its form filled (eingabevergessen), or,
  // while it has the focus, closed in place (abschliessen), stepped by its arrows or written by a
  // rule.
  std::function<void()> beimBetreten;
  // The window's rule on leaving the box (after the family's completion).
  std::function<void()> beimVerlassen;
  // true: leaving the box with the text it had when it got the focus runs no beimVerlassen, so a
  // rule that writes other boxes leaves them alone when the farmer only passes this one.
  bool nurNachAenderung = false;

  // The box closes as leaving it would close it (the pass test included) and counts as entered
  // anew where it stands: its next change counts from what it holds then. Closed with a text other
  // than the one it was entered with (typed, or stepped by its own arrows), its rules acted on it,
  // so that text is also where a way back leads (the text the farmer entered it with, typed again,
  // is then a change of his). For the box that keeps the focus while a button acts by its shortcut
  // or the arrows of another box are clicked, and for tests.
  void abschliessen();

  // Where a text given by umstellen comes from.
  enum class Herkunft {
    Taste,  // the box's own step before a typed key: a text it changes is selected whole, so the
            // key replaces it as in ordinary typing; no rule runs now, the leaving judges the text
    Hand,   // the farmer's arrows, calendar or a value he clicked: a change counts as typed, and the
            // box's rules run at once as leaving it would, judged against the text it held when it
            // last counted as entered (while it has the focus) or just before; then it counts as
            // entered anew. So typed 8 over 7 and stepped down to 7 moves nothing, while up and
            // then down are two changes, each running the rules on its new text. A box that has
            // the focus then has its text selected whole, as a spin box selects its step, so the
            // key typed next replaces it; a box without the focus gets no selection.
    Regel   // a rule or a fill of the window: the text is the rule's, so the box counts as not typed.
            // None of the box's leaving rules run (what runs on every change of its text still
            // does). A box that has the focus starts anew from it: the pass test and the way back
            // both measure from the written text, its entering rule runs, and the text is selected
            // as on entering. A text equal to the one the box holds writes nothing.
  };
  // The way a box gets a text other than by the farmer's typing into it, but for a pick box's entry
  // or list changed by the window (regelwaehlen, Listenumbau).
  void umstellen(const QString& text, Herkunft herkunft);

  // Only the family's completion of the text (a date completed, an amount formatted): for a box
  // left already, whose window rules ran then.
  void vervollstaendigen();

  // Whether what the box holds is the farmer's: typed into it (also paste, delete, a pick from its
  // list, its arrows or calendar) since the form was last filled (eingabevergessen), and not
  // written by a rule since.
  bool getippt() const { return getippt_; }
  // The farmer's own change by another way (a pick from the list, a grid click).
  void alsGetipptMerken() { getippt_ = true; }

 protected:
  explicit Eingabehandler(QWidget* feld);
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;
  // The key filter: the key code to use, 0 drops the character.
  virtual int taste(int code) const { return code; }
  virtual void familieVerlassen() {}
  // After the key filter, before a typed character goes in (Backspace and Delete too).
  virtual void nachTaste() {}
  // Enter, before it moves on as Tab: it types nothing, so no step of a typed key runs.
  virtual void beiEnter() {}
  virtual QLineEdit* zeile() const;

 private:
  friend void eingabevergessen(QWidget* formular);
  friend void regelgeschrieben(QWidget* feld);
  friend QStringList amHandlerVorbei();
  friend class Listenumbau;
  void zeileBeobachten();
  QString feldtext() const;
  void feldtextSetzen(const QString& text);
  // The rules on leaving: only the family's when the window asked for the pass test and the text
  // is anfang; otherwise the family's and the window's. A box that has the focus and holds the text
  // the farmer entered it with gets back the typed state it had then.
  void regelnNachVerlassen(const std::optional<QString>& anfang);
  // Entered anew where it stands: the window's entering rule, and later changes count from here.
  void neuBetreten();
  // Entered by the farmer (or its form filled while it has the focus): entered anew, and what it
  // holds and whether it counts as typed are what a box left as it began returns to.
  void betreten();
  // After a rule changed the text: a box that has the focus starts anew from it.
  void regelEnde();
  // A change of the box's text: the farmer's typing, a write through the door, or one past it.
  void textGeaendert();
  // "window/box: text", the note of a text past the door.
  QString vermerk() const;
  void vorbeiMerken();
  void offenMerken();
  // While it lives, a change of the box's text is the door's own.
  class Torwache {
   public:
    explicit Torwache(Eingabehandler& h) : h_(h) { ++h_.tor_; }
    ~Torwache() { --h_.tor_; }
    Torwache(const Torwache&) = delete;
    Torwache& operator=(const Torwache&) = delete;

   private:
    Eingabehandler& h_;
  };
  QWidget* feld_;
  QPointer<QLineEdit> beobachtet_;
  bool getippt_ = false;
  std::optional<QString> textBeimBetreten_;     // none: the box has not the focus (or it came first)
  // What the box held and whether it counted as typed when the farmer entered it (or its form was
  // filled while it had the focus, a rule wrote it then, or it was closed in place with a changed
  // text). Stepping it by its own arrows does not move this: stepped back to this text, the box
  // gets back this typed state, while what the rules of each step did stays.
  struct Anfang {
    QString text;
    bool getippt;
  };
  std::optional<Anfang> anfang_;
  int tor_ = 0;                 // > 0: the text changes through the door (or the handler's own completion)
  bool imVerlassen_ = false;    // its leaving rules run: a write to itself completes its text
  bool ebenGetippt_ = false;    // the farmer's edit whose change signal follows
  bool offen_ = false;          // a pick box changed past the door unless its pick signal follows
  QString offenerVermerk_;      // its note, as it was then
};

// Writes text into feld as a rule or a fill of the window (Eingabehandler::Herkunft::Regel); a
// box of no family gets it directly. The way the forms fill a box and write it by a rule.
void regelschreiben(QLineEdit* feld, const QString& text);
void regelschreiben(QComboBox* feld, const QString& text);
// The farmer's own change of feld by a click beside it (its arrows stepped by the window, a value
// of the window taken over): Eingabehandler::Herkunft::Hand; a box of no family gets it directly.
void handschreiben(QLineEdit* feld, const QString& text);
// A pick box's current entry chosen by the window (a fixed list's entry), as a rule's write: under
// a Listenumbau, not through umstellen.
void regelwaehlen(QComboBox* feld, int index);

// The list of a pick box changed by the window (emptied and filled anew, an entry added or
// removed): while it lives nothing the box shows counts as passing its handler; when it ends, a
// text other than the one the box held before is taken as a rule's write, past umstellen: the box
// counts as not typed and, having the focus, starts anew from it.
class Listenumbau {
 public:
  explicit Listenumbau(QComboBox* kom);
  ~Listenumbau();
  Listenumbau(const Listenumbau&) = delete;
  Listenumbau& operator=(const Listenumbau&) = delete;

 private:
  QPointer<Eingabehandler> handler_;
  QString vorher_;
};

// The texts that reached a box of a family past its handler (a window's rule that set the text
// itself) since the last call, each as "window/box: text", oldest first; the list is emptied.
// Every test checks that it stays empty.
QStringList amHandlerVorbei();

// A watcher of the leaving rules, for a test that watches the forms without changing their rules:
// called with the handler right after the window's leaving rule of a box (beimVerlassen) ran, so it
// sees what the rule wrote. One for the process, none by default; it must change no box.
using Verlassenbeobachter = std::function<void(Eingabehandler& handler)>;
// Sets the watcher (nullptr: none); returns the one it replaces.
Verlassenbeobachter verlassenbeobachten(Verlassenbeobachter beobachter);

// The form was filled anew (Neu, Ändern, OK + Nächster/Vorheriger, next animal, after a
// booking): no box of it counts as typed any more, the box with the focus counts as entered with
// what it holds now, and every window's entering rule remembers the boxes as filled.
void eingabevergessen(QWidget* formular);
// A rule wrote feld: what it holds is the rule's, no longer the farmer's typing.
void regelgeschrieben(QWidget* feld);
// The handler of feld, or of the pick box whose line feld is; nullptr for a control of no family.
Eingabehandler* eingabehandlerVon(QWidget* feld);
// Whether the farmer typed into feld since its form was filled (false for a box of no family).
bool getippt(const QWidget* feld);
// Marks feld as typed by the farmer (a change by a grid click).
void alsGetipptMerken(QWidget* feld);

// Detaches the handlers of every box of the window: no rule of a family or of the window runs
// any more. A form calls it first thing in its destructor, so that a box that loses the focus
// while the form is destroyed runs no rule on the half-destroyed form.
void feldhandlerloesen(QWidget* fenster);

// The handler a family installed on a control, or nullptr.
template <class T>
T* feldhandler(const QWidget* feld) {
  return feld ? feld->findChild<T*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// Date box: keys through tastedezimalzahl (any typed character and Enter hide its calendar),
// text completed with datumergaenzen on leaving (no date -> ""). Length limit 10.
class Datumsfeld : public Eingabehandler {
  Q_OBJECT
 public:
  explicit Datumsfeld(QLineEdit* tdat);
  QLineEdit* tdat() const { return tdat_; }

 protected:
  int taste(int code) const override;
  void familieVerlassen() override;
  void nachTaste() override;
  void beiEnter() override { nachTaste(); }

 private:
  QLineEdit* tdat_;
};
Datumsfeld* datumsfeld(QLineEdit* tdat, std::function<void()> beimVerlassen = {});

// Number box. stellen 0: a count (keys through tasteganzzahl; on leaving a value below min
// becomes min and one above max becomes max, written as a plain whole number; otherwise the text
// stays). stellen > 0: an amount (keys through tastedezimalzahl; on leaving bounded the same way
// and written with zahlformat(text, stellen), "0,00" for empty or no number).
// stellen == Zahlenfeld::dezimalOhneRegel: amount keys, only the bounds on leaving.
class Zahlenfeld : public Eingabehandler {
  Q_OBJECT
 public:
  static constexpr int dezimalOhneRegel = -1;
  static constexpr double ohneGrenze = std::numeric_limits<double>::infinity();
  Zahlenfeld(QLineEdit* tz, int stellen, double min, double max);
  QLineEdit* tz() const { return tz_; }
  int stellen;
  double min, max;

 protected:
  int taste(int code) const override;
  void familieVerlassen() override;

 private:
  QLineEdit* tz_;
};
Zahlenfeld* zahlenfeld(QLineEdit* tz, int stellen, double min = -Zahlenfeld::ohneGrenze,
                       double max = Zahlenfeld::ohneGrenze, std::function<void()> beimVerlassen = {});

// Free-text box: trimmed and selected on entering, Enter as Tab, trimmed on leaving.
class Textfeld : public Eingabehandler {
  Q_OBJECT
 public:
  explicit Textfeld(QLineEdit* t);

 protected:
  void familieVerlassen() override;

 private:
  QLineEdit* t_;
};
Textfeld* textfeld(QLineEdit* t, std::function<void()> beimVerlassen = {});

// Combo box: Enter as Tab; on leaving its text becomes its first `breite` characters, trimmed
// (breite 0: unchanged). An editable box also refuses typing beyond the width and never adds
// typed texts to its list by itself (auswahlergaenzen does, after a booking).
class Auswahlfeld : public Eingabehandler {
  Q_OBJECT
 public:
  Auswahlfeld(QComboBox* kom, int breite);
  QComboBox* kom() const { return kom_; }
  int breite;

 protected:
  void familieVerlassen() override;

 private:
  QComboBox* kom_;
};
Auswahlfeld* auswahlfeld(QComboBox* kom, int breite = 20, std::function<void()> beimVerlassen = {});

// Adds text at the end of the box's list unless an entry equal to it (exact, case-sensitive) is
// there; the typed text of the box stays.
void auswahlergaenzen(QComboBox* kom, const QString& text);

// Calendar buttons and one month view of a window. The month view starts hidden on tagesdatum.
// A click on button i shows the month view at its place (hides it when shown) and remembers i;
// a date clicked goes completed into the date box of the remembered index as the farmer's change
// (umstellen, Herkunft::Hand), hides the month view and gives the box the focus.
class Kalenderwahl : public QObject {
  Q_OBJECT
 public:
  explicit Kalenderwahl(QCalendarWidget* calend);
  // Adds the next calendar button with its date box; returns its index (from 0). position is in
  // the coordinates of the month view's parent; a null point opens it just below the date box.
  int knopf(QAbstractButton* calender, QLineEdit* tdat, QPoint position = {});
  QCalendarWidget* calend() const { return calend_; }
  int index() const { return index_; }
  void umschalten(int index);          // the button click
  void datumgewaehlt(const QDate& d);  // the month view's date click

 private:
  struct Eintrag {
    QAbstractButton* calender;
    QLineEdit* tdat;
    QPoint position;
  };
  QCalendarWidget* calend_;
  QList<Eintrag> eintraege_;
  int index_ = 0;
};
// The handler of a month view (created on first use).
Kalenderwahl* kalenderwahl(QCalendarWidget* calend);
Kalenderwahl* kalenderwahl(QCalendarWidget* calend, QAbstractButton* calender, QLineEdit* tdat,
                           QPoint position = {});

// The up-down arrows beside a count box (they never take the focus; holding one repeats).
class Zaehlerpfeile : public QWidget {
  Q_OBJECT
 public:
  explicit Zaehlerpfeile(QWidget* eltern = nullptr);
  QToolButton* hoch() const { return hoch_; }
  QToolButton* runter() const { return runter_; }

 signals:
  void upClick();
  void downClick();

 private:
  QToolButton* hoch_;
  QToolButton* runter_;
};
// The count of text stepped by schritt: its leading number rounded to whole, plus schritt, held
// within min..max, as a plain whole number.
QString zahlgestellt(const QString& text, int schritt, int min, int max);
// An arrow step of tz: zahlgestellt(tz's text, ...) through its handler's umstellen, as the farmer's
// change (Herkunft::Hand).
void zahlverstellen(QLineEdit* tz, int schritt, int min, int max);
// Up calls zahlverstellen(tz, +1, min, max), down with -1.
void zaehlerpfeile(Zaehlerpfeile* UpDown, QLineEdit* tz, int min, int max);
// For windows whose stepping does more: verstellen receives +1 or -1 and steps tz. Another box
// being typed in is closed first, as if the click had taken the focus; tz itself is not closed:
// its step, as every step of the farmer's (Herkunft::Hand), is judged at once against the text it
// held when it last counted as entered, and a change runs its rules on the new text.
void zaehlerpfeile(Zaehlerpfeile* UpDown, QLineEdit* tz, std::function<void(int schritt)> verstellen);

}  // namespace ebrix
