#pragma once
// Text files of the program (settings, reports, hand-off and exchange files): Windows-1252 with
// CR LF. Writing goes to a temporary name that is put on the disk and renamed at the end (the
// folder's names on the disk after it), so a crash or a power cut never leaves half a file; a
// failed write (full disk, no rights) leaves the old file as it was.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

namespace ebrix {

// Characters outside the code page become "?"; U+0081, U+008D, U+008F, U+0090 and U+009D stand for
// the five bytes the code page leaves open (both ways), so every byte survives a read and a write.
QByteArray cp1252kodieren(const QString& text);
QString cp1252dekodieren(const QByteArray& bytes);
// Whether cp1252kodieren keeps the character (does not turn it into "?").
bool cp1252darstellbar(QChar c);

// False with the German reason the text files give when a file at pfad may not be replaced by
// this user (read-only, another's); true when there is none or it may be.
bool dateiErsetzbar(const QString& pfad, QString* fehler = nullptr);

// A cell of a file whose cells a TAB ends and whose rows a line ends: a TAB, CR or LF inside the
// text becomes one blank, so a stored text never splits its cell or its row.
QString ohnetrenner(QString text);

// Reads a whole file; lines split at CR LF, LF or CR. False when it cannot be read.
bool textdateiLesen(const QString& pfad, QStringList* zeilen);
bool textdateiLesen(const QString& pfad, QString* inhalt);
// Writes the lines, each ended by CR LF; false on failure, with a German sentence naming the file
// and the reason in *fehler (no system text).
bool textdateiSchreiben(const QString& pfad, const QStringList& zeilen, QString* fehler = nullptr);
// Writes text as it is (line ends turned into CR LF).
bool textdateiSchreibenText(const QString& pfad, const QString& text, QString* fehler = nullptr);
// Writes raw bytes atomically.
bool dateiSchreibenAtomar(const QString& pfad, const QByteArray& daten, QString* fehler = nullptr);
// The same for bytes made piece by piece, so a big file needs no buffer of its whole size:
// erzeugen hands the pieces in order to schreiben, which answers false once a write has failed
// (erzeugen may stop then; the old file stays as it was).
bool dateiSchreibenAtomarStueckweise(const QString& pfad,
                                     const std::function<void(const std::function<bool(QByteArrayView)>& schreiben)>& erzeugen,
                                     QString* fehler = nullptr);
// Puts a file's content (ordner: a folder's names) on the disk; false with the system's error
// number in errno when that fails.
bool synchronisieren(const QString& pfad, bool ordner = false);
// Gives the finished file von the name nach (replacing a file there) so that a power cut leaves
// the old file or the whole new one: von goes to the disk before the rename, the folder's names
// after it. 0, or the system's error number of the step that failed (von is then still there).
int synchronUmbenennen(const QString& von, const QString& nach);
// For tests: called with every file and folder that is put on the disk (the atomic writes here
// too), before it is.
void synchronisierbeobachterSetzen(std::function<void(const QString& pfad)> beobachter);
// The German reason for a failed write (errno), one sentence.
QString schreibfehlergrund(int fehlernummer);
// Puts text into *fehler when a place is given; false, so a failure returns it in one line.
bool fehlersetzen(QString* fehler, const QString& text);
// A folder path with a closing "/" added unless it ends in "/" or "\\" already; "" stays "".
QString ordnermitstrich(const QString& ordner);
// The same for a file that cannot be opened or read (a missing file is no missing folder).
QString lesefehlergrund(int fehlernummer);
// "Die Datei "<pfad>" kann nicht gelesen werden: <reason>", right after opening pfad failed with
// the error number fehlernummer (a folder under the name is told as such).
QString dateilesefehler(const QString& pfad, int fehlernummer);

}  // namespace ebrix
