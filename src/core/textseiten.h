#pragma once
// Fixed-width text pages: the one builder for every report that is plain text in a fixed-pitch
// font (the animal data sheet, the stock register, the farm report, the sow cards, the handheld
// work-plan file).
//
// Two parts:
// - Zeilenformat lays out one line from columns. A column has a width and an alignment and may
//   have a fixed text in front of it (the blanks between columns, a "|"). A fixed column takes its
//   value with the blanks at both ends removed and pads it to its width; a free column (width
//   below 0) takes its value unchanged, for a last column of any length.
//   A value wider than its column is NEVER cut: it is written whole (a register must never lose a
//   digit). The line then overflows: it moves right just as far as needed to keep one blank after
//   the wide value, and the blanks of the following columns take the shift back up, so the line
//   returns to its columns as soon as there is room. Lines without a wide value are exactly the
//   columns. Only a column marked abgeschnitten() cuts to its width, for layouts whose output is
//   fixed that way (the data sheet); never use it for a number a reader relies on.
// - Textseiten collects the lines into pages: a header block at the top of every page (given the
//   page number, for "Seite 2"), at most zeilenjeseite body lines per page (0: one endless page),
//   and a line "#" alone between two pages, which the text window, its printout and LISTE.TXT
//   read as a page break. No "#" ever ends the text: a page is begun only for a line that comes.
//
// The result is a list of lines without line ends; hand it to textausgabeUebergeben (text window
// and printer) or to textdateiSchreiben (a Windows-1252 file with CR LF).
//
//   const Zeilenformat format{spaltelinks(11), spalterechts(3), spalterechts(4), spaltelinks(8, "  "),
//                             spaltefrei()};
//   Textseiten seiten(50, [&](int seite) { return QStringList{"Bestandsregister   Seite " +
//                                                              QString::number(seite), ""}; });
//   for (const Registerzeile& z : zeilen) seiten.zeile(format.zeile({z.datum, z.zu, z.ab, z.art, z.text}));
//   textdateiSchreiben(datenordner + "LISTE.TXT", seiten.zeilen());

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ebrix {

enum class Textausrichtung { Links, Rechts };

struct Textspalte {
  int breite = -1;  // characters; below 0: a free column
  Textausrichtung ausrichtung = Textausrichtung::Links;
  QString davor;  // fixed text in front of the column
  bool abschneiden = false;

  // The same column, cutting a wider value to its width.
  Textspalte abgeschnitten() const {
    Textspalte s = *this;
    s.abschneiden = true;
    return s;
  }
};

inline Textspalte spaltelinks(int breite, const QString& davor = {}) {
  return {breite, Textausrichtung::Links, davor, false};
}
inline Textspalte spalterechts(int breite, const QString& davor = {}) {
  return {breite, Textausrichtung::Rechts, davor, false};
}
inline Textspalte spaltefrei(const QString& davor = {}) { return {-1, Textausrichtung::Links, davor, false}; }

class Zeilenformat {
 public:
  Zeilenformat(std::initializer_list<Textspalte> spalten) : spalten_(spalten) {}
  explicit Zeilenformat(std::vector<Textspalte> spalten) : spalten_(std::move(spalten)) {}

  // One line from one value per column; missing values are empty, surplus ones are ignored.
  QString zeile(const QStringList& werte) const;

 private:
  std::vector<Textspalte> spalten_;
};

class Textseiten {
 public:
  using Kopf = std::function<QStringList(int seite)>;

  // zeilenjeseite: body lines per page, 0 for no limit. kopf: the header block of a page (from 1).
  explicit Textseiten(int zeilenjeseite = 0, Kopf kopf = {});

  // One body line; begins a new page first when the current one is full or a break is pending.
  void zeile(const QString& text);
  void zeilen(const QStringList& texte);
  // The next body line begins a new page (one sow card per page); nothing when none follows.
  void seitenumbruch();

  // Every line so far: the first header, the body lines, "#" and the header between pages.
  const QStringList& zeilen() const { return zeilen_; }
  int seite() const { return seite_; }

 private:
  void neueseite();

  int zeilenjeseite_;
  Kopf kopf_;
  QStringList zeilen_;
  int seite_ = 1;
  int aufseite_ = 0;  // body lines on the current page
  bool umbruch_ = false;
};

}  // namespace ebrix
