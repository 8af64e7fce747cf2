#pragma once
// Printing the sow cards: one card per sow in a fixed-pitch font, through a small print sink
// (text, size, bold, line end, new page). Behind it stand the Qt printer (a printer of the system
// by name, or a PDF file) and, for tests, a recording sink that keeps every line with its size and
// bold characters, so the exact lines of a card are checked without a printer.
//
// A card that does not fit on its page goes on on the next one, which repeats the card's title
// and, inside the history table, its headings. The table headings with the first history line,
// the closing line with the totals, and each block of an expected date are kept together on one
// page; a blank line that no longer fits at the foot of a page is left out.

#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <memory>
#include <utility>

#include "core/bericht.h"
#include "reports/sauenkarte.h"

class QPainter;
class QPrinter;

namespace ebrix {

class Druckziel {
 public:
  virtual ~Druckziel() = default;
  // Starts the job; false when the printer refuses it.
  virtual bool beginnen() = 0;
  virtual void schrift(int punkte, bool fett) = 0;
  // Text at the current position, the line goes on.
  virtual void text(const QString& t) = 0;
  // Ends the line: the next one starts at the left edge, one line of the current size lower.
  virtual void zeilenende() = 0;
  // Whether lines of these sizes (one after the other) still fit on the current page.
  virtual bool passt(const QVector<int>& groessen) const = 0;
  virtual bool neueseite() = 0;
  // Ends the job; false when it failed (nothing or not all was printed).
  virtual bool beenden() = 0;
  // Why the last step failed, in German.
  virtual QString fehler() const { return {}; }
};

// The lines of the card headings, with the bars aligned to those of the history lines.
QString kartenkopfzeile1();
QString kartenkopfzeile2();

// The weekday abbreviation of a date ("So " .. "Sa ", with the trailing blank), "" for no date.
QString wochentag(const QString& datum);

// Prints the cards, a new page between two cards. False, with the reason in *fehler, when the job
// could not be started, a page was refused or the job did not end well.
// The progress counts the cards printed of all cards, from 0.
bool sauenkartendrucken(Druckziel& ziel, const QVector<Kartendaten>& karten, QString* fehler = nullptr,
                        const Fortschritt& fortschritt = {});

// ------------------------------------------------------------------ the recording sink

struct Druckzeile {
  QString text;
  int groesse = 0;  // points, as the line ended
  QString fett;     // "*" under each bold character, " " under the others
  bool operator==(const Druckzeile&) const = default;
};

class Druckaufzeichnung : public Druckziel {
 public:
  // seitenhoehe: the height of a page in points; a line takes its size in points. 0: endless.
  explicit Druckaufzeichnung(int seitenhoehe = 0) : seitenhoehe_(seitenhoehe) {}

  bool beginnen() override;
  void schrift(int punkte, bool fett) override;
  void text(const QString& t) override;
  void zeilenende() override;
  bool passt(const QVector<int>& groessen) const override;
  bool neueseite() override;
  bool beenden() override;
  QString fehler() const override { return fehler_; }

  // Failures to play out.
  bool beginnenScheitert = false;
  int neueseiteScheitertAb = 0;  // the n-th new page (from 1) is refused; 0 never
  bool beendenScheitert = false;

  bool begonnen = false, beendet = false;
  QVector<QVector<Druckzeile>> seiten;
  // The texts of all lines, a "#" between two pages.
  QStringList texte() const;

 private:
  int seitenhoehe_;
  int belegt_ = 0;
  int groesse_ = 10;
  bool fett_ = false;
  Druckzeile zeile_;
  int neueseiten_ = 0;
  QString fehler_;
};

// ------------------------------------------------------------------ the Qt printer

class Druckerziel : public Druckziel {
 public:
  // The printer must be set up (printer name or PDF file); it must outlive the sink. The margins
  // are set by druckrandSetzen, and a card wider than the space between them is drawn smaller.
  explicit Druckerziel(QPrinter& drucker);
  ~Druckerziel() override;

  bool beginnen() override;
  void schrift(int punkte, bool fett) override;
  void text(const QString& t) override;
  void zeilenende() override;
  bool passt(const QVector<int>& groessen) const override;
  bool neueseite() override;
  bool beenden() override;
  QString fehler() const override { return fehler_; }

 private:
  // A font of the cards with its measures on this printer, made once per size and weight.
  struct Schrift;
  const Schrift& schriftfuer(int punkte, bool fett) const;
  double zeilenhoehe(int punkte) const;
  QPrinter& drucker_;
  std::unique_ptr<QPainter> maler_;
  double x_ = 0, y_ = 0;
  int groesse_ = 10;
  const Schrift* schrift_ = nullptr;  // the font set on the painter
  double seitenhoehe_ = 0, seitenbreite_ = 0;  // the printable area in the painter's units
  mutable std::map<std::pair<int, bool>, std::unique_ptr<Schrift>> schriften_;
  QString fehler_;
};

}  // namespace ebrix
