#pragma once
// Seeded sequences of the farmer's actions on an entry form, each checked against what must hold
// whatever their order: a box he left with a number of his own keeps it in the stored row, or in
// the form when OK refuses (P1), the stored row adds up (P2, the form's own check), a record
// without arrows whose boxes all end as they began stores what the form showed (P3), and after
// every action the form is where he sees it, with no message but the ones the form gives, and
// filled anew with a row it shows that row as stored (Zustand). The run only watches the form: the
// texts right after a box's leaving rules come through the handler's watcher (verlassenbeobachten),
// no rule of the form is replaced.
//
// A test describes its form (Folgenformular: the boxes, the fixture, the stored row, the rules that
// may replace a value he typed) and calls folgenpruefen; a failure is told with the seed, the
// shortest sequence that still fails and the stored row against the expected one. Each try is
// replayed as the run ran: on a fresh form, the sequences before it (when the failure needs them)
// each followed by "|", which prepares the next as the run does (naechsteFolge). A sequence is
// written in the steps of tests/common/eingabeschritte.h ("@tz2 Hoch0 ^A 100,00 Tab Alt+N ..."),
// so a printed one pastes into a hand test's row; "|" is the sequence replay's own. A key step
// while neither a box nor a pick box of the form has the focus, or a click on a hidden control,
// does nothing. EBRIX_FOLGEN_SPUR set prints each step of a run with the boxes after it.
//
//   EXPECT_EQ(test::folgenpruefen(formular, test::folgensaat(), test::folgenanzahl(300)), "");

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>
#include <random>

#include "platform/dialoge.h"

class QLineEdit;

namespace ebrix::test {

// One number box of the form.
struct Folgenbox {
  QString name;           // objectName of its line
  bool anzahl = false;    // a count (whole numbers) or an amount, price or weight
  QString pfeile;         // objectName of its arrows ("UpDown0"), "" when it has none
  int laenge = 8;         // the characters it takes
  // A field of single precision (a weight) holds about 7 significant digits: values that close
  // are the same.
  bool einfach = false;
  // The number the form books from the box's text.
  std::function<double(const QString&)> wert;
  // The text the box's own completion leaves when it is left ("12,5" -> "12,50", a count below its
  // minimum raised).
  std::function<QString(const QString&)> verlassen;
};

// Values by box name, as stored or as shown.
using Folgenwerte = QMap<QString, double>;

// One change of a box in a record: the farmer left it (a pass too) or stepped it with its arrows.
struct Eingriff {
  int schritt = 0;        // index of the step that ended it
  QString box;
  QString vorher;         // its text when his change began (entered, or anew after a rule wrote it)
  QString nachher;        // its text as he left it (before its completion) or as the step left it
  bool pfeil = false;     // an arrow step
  bool regeln = false;    // its rules ran: its text differed from the one it was judged against
  bool gesetzt = false;   // a number other than before: his value
  QSet<QString> getippt;  // the boxes that count as typed once it was done (the program's rule)
  QMap<QString, QString> texte;  // every box's text after the step
};

// The record being entered, from the filling of the form to its booking.
struct Satzspur {
  QMap<QString, QString> gefuellt;  // the boxes as filled
  QMap<QString, double> hand;       // his value of each box he set (as its completion leaves it)
  QSet<QString> getippt;            // the boxes that count as typed now (text changed, or an arrow)
  QVector<Eingriff> eingriffe;
  bool pfeil = false;               // an arrow was clicked
  bool veraendert = false;          // a box was left with another text than it began with
};

// What a test tells about its form. The form is shown and active while a sequence runs.
class Folgenformular {
 public:
  virtual ~Folgenformular() = default;
  // Name in the report (form and mode).
  virtual QString name() const = 0;
  virtual QWidget& fenster() = 0;
  // The number boxes the farmer can reach (visible ones).
  virtual const QVector<Folgenbox>& boxen() const = 0;
  // Pick boxes (objectName) and the texts the farmer may type there.
  virtual QMap<QString, QStringList> auswahltexte() const { return {}; }
  // A new form on the fixture as stored, filled, shown and active (also the first one).
  virtual void neuAnlegen() = 0;
  // The stored rows back to the fixture and the form filled anew as at its opening.
  virtual void zuruecksetzen() = 0;
  // Before an OK: what the tables hold, so that gebucht finds the row booked.
  virtual void vorOk() = 0;
  // After a booking: the booked row as stored, by box name.
  virtual Folgenwerte gebucht() = 0;
  // Whether message g (its exact text) is one the form gives at an OK that booked (gebucht) or not.
  virtual bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const = 0;
  // The boxes whose value of the farmer a rule of the form replaces at change e (the rule with
  // every box of a relation typed, a count that clears the other): P1 leaves them out until he
  // sets them again.
  virtual QStringList regelErsetzt(const Eingriff& e, const Satzspur& s) const {
    (void)e;
    (void)s;
    return {};
  }
  // The findings of P2 on a booked row (what the form's rules must keep in step).
  virtual QStringList zeilePruefen(const Folgenwerte& zeile, const Satzspur& s) const {
    (void)zeile;
    (void)s;
    return {};
  }
  // The findings on a refused OK, with the boxes as shown (a refusal the rules do not allow).
  virtual QStringList abweisungPruefen(const Folgenwerte& gezeigt, const Satzspur& s) const {
    (void)gezeigt;
    (void)s;
    return {};
  }
  // Whether OK + Nächster shows the booked row again (a change of the only stored row).
  virtual bool zeigtGebuchtesWieder() const { return false; }
  // The boxes P3 does not compare for record s, each with the rule why.
  virtual QStringList p3Ausgenommen(const Satzspur& s) const {
    (void)s;
    return {};
  }
};

// A property that failed: which (P1, P2, P3, Zustand), of which box or rule, and what was found.
struct Folgenbefund {
  QString eigenschaft;
  QString schluessel;
  QString text;
};

// Runs sequences on a form: generated with a seed, or replayed from their steps.
class Folgenlauf {
 public:
  Folgenlauf(Folgenformular& formular, Skriptdialoge& dialoge);
  // One sequence of about laenge steps, generated while it runs on the form as it stands; the steps
  // as run and the first finding.
  struct Ergebnis {
    QStringList schritte;
    std::optional<Folgenbefund> befund;
    QMap<QString, QString> anfang;  // the boxes and the focus when it began
  };
  Ergebnis erzeugen(std::mt19937_64& zufall, int laenge);
  // The steps in order; "|" begins the next sequence (naechsteFolge).
  Ergebnis abspielen(const QStringList& schritte);
  // Between two sequences, in a run and in a replay alike: what the windows posted is handled,
  // then the stored rows back to the fixture and the form filled anew (zuruecksetzen).
  void naechsteFolge();

 private:
  void beginnen();
  std::optional<Folgenbefund> schritt(const QString& s);
  QString naechsterSchritt(std::mt19937_64& zufall, QStringList& danach);
  bool ausfuehren(const QString& s);
  std::optional<Folgenbefund> nachOk(const QString& s, bool gebucht, int vorherGesehen);
  const Folgenbox* box(const QString& name) const;
  QString fokusbox() const;
  QString fokuszeile() const;
  QString text(const QString& box) const;
  QMap<QString, QString> texte() const;
  void laufBeginnen(const QString& box);
  void laufBeenden();
  void eingriff(Eingriff e);
  void satzBeginnen();
  std::optional<Folgenbefund> zustandPruefen(const QString& s, bool okSchritt, bool gebucht);

  Folgenformular& f_;
  Skriptdialoge& d_;
  QMap<QString, QLineEdit*> zeilen_;  // the lines of the boxes
  struct Lauf {
    QString box;
    QString anfang;     // its text when the run began
    QString bezug;      // the text its next change is judged against (anfang, or its last step)
    bool getipptAnfang;
    QString zuletzt;    // its text after his last key or step
  };
  std::optional<Lauf> lauf_;
  Satzspur satz_;
  int nr_ = 0;          // index of the step being run
  bool offen_ = true;   // the form is open
  int gesehen_ = 0;     // messages seen so far
  QString fokus_;       // the line that had the focus after the last step
  QString eingang_;     // its text when it got the focus (or its form was filled)
  QString vorigerSatz_;  // its text when it got the focus in the record before (kept by OK + Nächster)
  bool getipptSeitFokus_ = false;  // a key went into it since
  bool geklickt_ = false;          // the last step was a click into the box that has the focus
  bool zurueckgetippt_ = false;    // the last step typed a box back to the number he entered it with
};

// Runs anzahl sequences from seed saat on a fresh form, each after naechsteFolge but the first; ""
// when all hold, else the report of the first failure with its shortest sequence. EBRIX_FOLGE, when
// set, replays those steps (with "|" between sequences) on a fresh form instead.
QString folgenpruefen(Folgenformular& formular, quint64 saat, int anzahl);

// The shortest sequence found by dropping steps and runs of steps from schritte while a failure of
// the same property and key stays, each try replayed on a fresh form as the run ran.
QStringList folgeVerkuerzen(Folgenformular& formular, QStringList schritte, const Folgenbefund& befund);

// The number of sequences of a test: EBRIX_FOLGEN, else vorgabe (a tenth of it in a build with the
// sanitizers, which run several times slower).
int folgenanzahl(int vorgabe);
// The seed: EBRIX_FOLGEN_SAAT, else 1.
quint64 folgensaat();

}  // namespace ebrix::test
