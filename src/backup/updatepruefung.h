#pragma once
// The update check as plain functions: comparing dotted version numbers, reading the server's
// version file daten.txt, fetching a text over HTTP(S) with a time limit, and the seam through
// which the download page is opened in the browser.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QVector>
#include <functional>
#include <optional>

namespace ebrix {

// "2.0.59" -> {2, 0, 59}; nullopt unless the text is digits separated by single dots.
std::optional<QVector<int>> versionteile(const QString& text);
// Compares two versions number by number (a missing part counts as 0): <0, 0, >0.
// Texts that are no versions compare as nothing newer (0).
int versionvergleich(const QString& a, const QString& b);

// The head of a piece of the version file: its text before the first ":" when it has one, else
// before the first blank, else the whole piece; blanks and line ends around it removed.
QString versionskopf(const QString& stueck);

// What the version file says for the running version eigene.
struct Updatestand {
  QString neueste;      // head of piece 2
  QString alle;         // every piece, each followed by CR LF
  QString aenderungen;  // the entries newer than eigene, or "Sie haben die aktuellste Version!"
  bool neuer = false;   // the newest version is newer than eigene
};
// Cut at every line feed. nullopt when there is no piece 2 or its head is no version.
// From piece 2 on, a piece whose head is a version newer than eigene is collected, a piece
// without a version head continues the entry above it, and the first piece with a version not
// newer than eigene ends the collecting.
std::optional<Updatestand> updatedateiauswerten(const QString& text, const QString& eigene);

// The server address from the setting (einstellungstext[et::Updateserver]): an http or https address, else the
// default; and the two files on it.
QString updateserver(const QString& einstellung);
QUrl updatedateiadresse(const QString& server);
QUrl setupadresse(const QString& server);

// Fetches the text at adresse through the system's proxy, blocking (with the event loop running)
// until it arrived, failed, or zeitgrenzeMs passed. The text is decoded as UTF-8, or as
// Windows-1252 when it is no UTF-8; more than 1 MB is refused.
struct Abruf {
  bool ok = false;
  bool zeitueberschritten = false;
  QString text;
  QString fehler;
};
Abruf textabrufen(const QUrl& adresse, int zeitgrenzeMs = 15000);
// For tests: the only certificates an HTTPS fetch trusts (an empty list restores the system's).
void updatezertifikateSetzen(const QList<QSslCertificate>& zertifikate);
// For tests: the time limit of the update check (15 s unless set; 0 restores it).
void updatezeitgrenzeSetzen(int ms);
int updatezeitgrenze();

// Opens a web page in the desktop's browser. Tests install their own opener, so that nothing
// opens; an empty function restores the desktop's.
using Seitenoeffner = std::function<bool(const QUrl&)>;
void seitenoeffnerSetzen(Seitenoeffner oeffner);
bool seiteoeffnen(const QUrl& adresse);

}  // namespace ebrix
