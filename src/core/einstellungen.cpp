/*
 * Keeps the three settings arrays: their first-start values, their text-line form and the file
 * round trip. einstellungenstart sets the defaults before reading, so the file only overlays the
 * entries it holds. The file is laid out as all integers, then all float values, then all texts,
 * and einstellungszeilentext and einstellungszeilenuebernehmen use the same offsets for it.
 */
#include "core/einstellungen.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <limits>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// The leading number field of a line: blanks skipped, it ends at a blank or a comma.
QString zahlfeld(const QString& zeile) {
  // Trimming skips the leading blank the writer puts before numbers: " 14 " gives "14", "-3, note"
  // gives "-3".
  const QString t = zeile.trimmed();
  int ende = 0;
  while (ende < t.size() && !t[ende].isSpace() && t[ende] != ',') ++ende;
  return t.left(ende);
}

}  // namespace

QString einstellungsdatei() { return datenordner + "Einstellungen.kx2"; }

void einstellungenvorgaben() {
  einstellungszahl.fill(0);
  einstellungswert.fill(0.0f);
  einstellungstext.fill(QString());
  einstellungszahl[ez::BerichtskopfDatum] = 1;
  einstellungszahl[ez::TageBelegungFerkelung] = 116;
  einstellungszahl[ez::TageFerkelungAbsetzung] = 30;
  einstellungszahl[ez::TageAbsetzungBelegung] = 6;
  einstellungszahl[ez::TageFerkelungBelegung] = 36;
  einstellungszahl[ez::TageBelegungTraechtigkeit] = 22;
  einstellungszahl[ez::TageGeburtErstbelegung] = 365;
  einstellungszahl[ez::ToleranzTage] = 14;
  einstellungszahl[ez::TageSicherungserinnerung] = 14;
  einstellungszahl[ez::GeburtsgewichtGramm] = 1000;
  einstellungszahl[ez::StatistikErstesJahr] = 2005;
  // The year of tagesdatum ("dd.mm.yyyy", characters 7 to 10).
  bool ok = false;
  const int jahr = tagesdatum.mid(6, 4).toInt(&ok);
  // An empty or malformed tagesdatum makes toInt fail, and the system clock's year is used
  // instead.
  einstellungszahl[ez::StatistikLetztesJahr] = ok ? jahr : QDate::currentDate().year();
  einstellungszahl[ez::StatistikErsteWurfnummer] = 1;
  einstellungszahl[ez::StatistikLetzteWurfnummer] = 10;
  einstellungszahl[ez::BerichtZeilenJeSeite] = 60;
}

QString zahlrechtsbuendig(int breite, float wert) {
  // Half away from zero on the number as it reads (1.005 -> 1.01): the float is taken at its
  // seven significant digits, and the nudge keeps 100.4999999.. from binary doubles at 100.5.
  const double d = QString::number(wert, 'g', 7).toDouble();
  const double r = std::round(d * 100.0 + (d >= 0 ? 1e-7 : -1e-7)) / 100.0;
  // A result of -0.0 (from -0.004, say) is written as 0.0, so the text is "0.00" rather than
  // "-0.00".
  QString t = QString::number(r == 0.0 ? 0.0 : r, 'f', 2);
  const int komma = t.indexOf(',');
  if (komma >= 0) t[komma] = '.';
  if (breite < 0) breite = 0;
  // Too long for breite, the text loses its right end: 12345.67 in width 6 gives "12345.".
  if (t.size() > breite) t = t.left(breite);
  return t.rightJustified(breite, ' ');
}

QStringList einstellungszeilentext() {
  QStringList z;
  z.reserve(einstellungszeilen);
  for (int i = 0; i < einstellungszahlanzahl; ++i) {
    const int v = einstellungszahl[i];
    // Non-negative numbers get a blank where a sign would stand, and every number a trailing
    // blank: 14 gives " 14 ", -3 gives "-3 ".
    z << (v >= 0 ? QString(" %1 ").arg(v) : QString("%1 ").arg(v));
  }
  for (int i = 0; i < einstellungswertanzahl; ++i) z << zahlrechtsbuendig(10, einstellungswert[i]).trimmed();
  for (int i = 0; i < einstellungstextanzahl; ++i) {
    QString t = einstellungstext[i];
    // CR LF is replaced first, so such a pair becomes one blank and not two.
    t.replace("\r\n", " ");
    t.replace('\r', ' ');
    t.replace('\n', ' ');
    z << t;
  }
  return z;
}

void einstellungszeilenuebernehmen(const QStringList& zeilen) {
  const int n = int(zeilen.size());
  for (int i = 0; i < einstellungszahlanzahl && i < n; ++i) {
    bool ok = false;
    const int v = zahlfeld(zeilen[i]).toInt(&ok);
    // Outside the 16-bit range the line is ignored: 40000 leaves the entry as it was.
    if (ok && v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max())
      einstellungszahl[i] = v;
  }
  for (int i = 0; i < einstellungswertanzahl && einstellungszahlanzahl + i < n; ++i) {
    bool ok = false;
    const double v = zahlfeld(zeilen[einstellungszahlanzahl + i]).toDouble(&ok);
    // Non-finite values and those beyond float's range, such as 1e40, leave the entry as it was.
    if (ok && std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max())
      einstellungswert[i] = float(v);
  }
  const int basis = einstellungszahlanzahl + einstellungswertanzahl;
  for (int i = 0; i < einstellungstextanzahl && basis + i < n; ++i) einstellungstext[i] = zeilen[basis + i];
}

bool einstellungenspeichern(QString* fehler) {
  return textdateiSchreiben(einstellungsdatei(), einstellungszeilentext(), fehler);
}

bool einstellungenlesen() {
  QStringList zeilen;
  if (!textdateiLesen(einstellungsdatei(), &zeilen)) return false;
  einstellungszeilenuebernehmen(zeilen);
  return true;
}

bool einstellungenstart(QString* fehler) {
  einstellungenvorgaben();
  if (QFileInfo::exists(einstellungsdatei())) {
    // Its result is not used: an existing file that cannot be read leaves the defaults in place,
    // and the file is not rewritten.
    einstellungenlesen();
    return true;
  }
  return einstellungenspeichern(fehler);
}

}  // namespace ebrix
