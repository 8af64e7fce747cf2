#pragma once
// The one reader of separated records (the handheld's TAB files, the semicolon table import):
// Windows-1252 unless the file starts with a UTF-8 byte order mark, lines ended by CR LF, LF or
// CR, fields split at one separator character, quoted fields when asked, control characters
// dropped. Any number of lines; every message is German and names the line (and the section,
// for files made of count-line sections).
//
//   Satzdatei d = satzdateilesen(pfad, {u';', true});
//   if (!d.ok()) dialoge().meldung(d.fehler);
//   for (const Satz& s : d.saetze) ... s.zeile, s.felder[0] ...

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace ebrix {

struct Satzleseroptionen {
  QChar trenner = u'\t';
  // A field that starts with a double quote runs to the closing one: separators and line breaks
  // inside belong to it (a line break becomes a blank), "" stands for one quote.
  bool anfuehrungszeichen = false;
};

struct Satz {
  int zeile = 0;  // the file's line (from 1) where the record starts
  QStringList felder;  // at least one (an empty line gives one empty field)
};

struct Satzdatei {
  QVector<Satz> saetze;  // every line in file order; a line break at the very end adds none
  bool utf8 = false;     // the file had a UTF-8 byte order mark
  QString fehler;        // German, with the line; empty when the file was read
  bool ok() const { return fehler.isEmpty(); }
};

// The text of a file: UTF-8 after its byte order mark (which is dropped), else Windows-1252.
QString satztextdekodieren(const QByteArray& daten, bool* utf8 = nullptr);

Satzdatei satzelesen(const QByteArray& daten, const Satzleseroptionen& optionen = {});
// A file that cannot be opened gives a message naming it.
Satzdatei satzdateilesen(const QString& pfad, const Satzleseroptionen& optionen = {});

// The records of a file one by one, read a piece at a time, so that memory stays small whatever
// the file's size: the same records and messages as satzelesen. A fault (the file cannot be read,
// a quote never closed) ends the records and sets fehler(); records given before it stand, so a
// reader that must take all or nothing keeps them in a transaction until the end.
//
//   Satzstrom s(pfad, {u';', true});
//   Satz satz;
//   while (s.naechster(&satz)) ...
//   if (!s.ok()) dialoge().meldung(s.fehler());
class Satzstrom {
 public:
  // stueck: bytes read at a time (a megabyte; tests take a few to split lines and characters).
  explicit Satzstrom(const QString& pfad, const Satzleseroptionen& optionen = {}, qint64 stueck = 1 << 20);
  ~Satzstrom();
  Satzstrom(const Satzstrom&) = delete;
  Satzstrom& operator=(const Satzstrom&) = delete;
  bool naechster(Satz* satz);  // false at the end or on a fault
  bool ok() const { return fehler_.isEmpty(); }
  const QString& fehler() const { return fehler_; }
  bool utf8() const { return utf8_; }  // known once the first record was read

 private:
  struct Zustand;
  std::unique_ptr<Zustand> z_;
  QString fehler_;
  bool utf8_ = false;
};

// "Zeile 17 (Abschnitt 3): was" or, without a section (0), "Zeile 17: was".
QString satzfehler(int zeile, int abschnitt, const QString& was);

// Files made of sections, each one count line (a whole number, blanks around it allowed)
// followed by exactly that many records.
struct Abschnitt {
  int nummer = 0;  // from 1
  int zeile = 0;   // line of the count line
  QVector<Satz> saetze;
};
struct Abschnittsdatei {
  QVector<Abschnitt> abschnitte;
  QString fehler;  // German, with line and section; empty when all sections were read
  bool ok() const { return fehler.isEmpty(); }
};
// Reads anzahl sections from the start of the records; whatever follows them is not read.
// mindestfelder, where given, holds per section the fields each of its records has at least: a
// shorter record inside a section that is a count line alone shows that the section's count
// announced more lines than follow, and the message names that count line.
Abschnittsdatei abschnittelesen(const Satzdatei& datei, int anzahl, const QVector<int>& mindestfelder = {});

}  // namespace ebrix
