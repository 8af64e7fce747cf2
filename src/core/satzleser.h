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
