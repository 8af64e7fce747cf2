/*
 * Shared helpers for the windows: choosing and first filling the data folder, reading and
 * completing typed dates, reading and formatting German decimal numbers, turning values into SQL
 * text, stepping the registered main list, and padding texts. Number formatting goes through
 * dezimalrunden, which rounds the decimal digits as text, so a typed or shortest-printed value
 * rounds as written. zahlformat and zahlsql differ in the separator and in where the digits come
 * from. Date procedures build on datumlesen and on fixed character positions of dd.mm.yyyy text,
 * with tagesdatum supplying missing parts.
 */
#include "core/prozeduren.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <charconv>
#include <cmath>
#include <string>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"
#include "platform/zahltext.h"

#ifndef EBRIX_DATENDATEIEN
// The build may give a '|'-separated list of shipped file names; this default leaves
// ausgelieferteDatendateien empty.
#define EBRIX_DATENDATEIEN ""
#endif

namespace ebrix {

namespace {

// 1-based substring as the original's Mid: out-of-range parts give "".
QString mitte(const QString& s, int start, int laenge) {
  // Example: mitte("abcdef", 3, 2) gives "cd"; a start past the end gives "", and a length past
  // the end is cut by mid.
  if (start < 1 || start > s.size()) return {};
  return s.mid(start - 1, laenge);
}

// The leading number of a text, read as the original's Val reads it (after the comma swap).
double fuehrendezahl(const QString& text) {
  // Blanks, tabs and line feeds are dropped anywhere, so "1 2.5" reads as 12.5; a non-ASCII
  // character becomes a byte no rule accepts, which ends the number.
  std::string s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n') continue;
    s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
  }
  size_t i = 0;
  std::string zahl;
  // Only an optional sign, digits and one point are gathered; ziffern records whether any digit
  // was seen, so "-." or "abc" give 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) zahl.push_back(s[i++]);
  bool ziffern = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { zahl.push_back(s[i++]); ziffern = true; }
  if (i < s.size() && s[i] == '.') {
    zahl.push_back(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { zahl.push_back(s[i++]); ziffern = true; }
  }
  if (!ziffern) return 0.0;
  // A D exponent is read like E, and the exponent is kept only with at least one digit: "2e" reads
  // as 2, "2e3" as 2000.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    bool expziffern = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { exp.push_back(s[j++]); expziffern = true; }
    if (expziffern) zahl += exp;
  }
  // Read with a point whatever the C locale says (std::stod reads a comma on a German desktop).
  double wert = 0.0;
  // from_chars takes no leading plus, so it is skipped; zahl is not empty here because a digit was
  // found.
  const char* anfang = zahl.data() + (zahl[0] == '+' ? 1 : 0);
  // Any error, such as the out-of-range result of "1e999", gives 0.
  if (std::from_chars(anfang, zahl.data() + zahl.size(), wert).ec != std::errc()) return 0.0;  // out of range
  return wert;
}

// Rounds a decimal text ("-12.345") half away from zero to `stellen` decimals and writes it
// with the given separator; no thousands separator, no "-0".
QString dezimalrunden(const QString& text, int stellen, QChar trenner) {
  // Example: "-12.345" with 2 places splits into ganz "12" and bruch "345"; the third decimal '5'
  // rounds up, ziffern "1234" becomes "1235", giving "-12,35" with a comma.
  if (stellen < 0) stellen = 0;
  QString t = text;
  bool negativ = t.startsWith(u'-');
  if (negativ || t.startsWith(u'+')) t.remove(0, 1);
  int punkt = t.indexOf(u'.');
  QString ganz = punkt < 0 ? t : t.left(punkt);
  QString bruch = punkt < 0 ? QString() : t.mid(punkt + 1);
  if (ganz.isEmpty()) ganz = QStringLiteral("0");
  // Only the first dropped digit decides: with 2 places "0.3449" keeps 0,34 because its third
  // decimal is 4.
  bool aufrunden = bruch.size() > stellen && bruch[stellen] >= u'5';
  bruch = bruch.left(stellen).leftJustified(stellen, u'0');
  QString ziffern = ganz + bruch;
  // The carry runs leftward, turning nines into zeros; past the first digit a 1 is prepended, e.g.
  // "99.995" to 2 places goes from "9999" to "10000", so vorn "100" and hinten "00".
  if (aufrunden) {
    int k = ziffern.size() - 1;
    while (k >= 0) {
      if (ziffern[k] == u'9') {
        ziffern[k] = u'0';
        --k;
      } else {
        ziffern[k] = QChar(ziffern[k].unicode() + 1);
        break;
      }
    }
    if (k < 0) ziffern.prepend(u'1');
  }
  // ganz is never empty, so ziffern holds more than stellen digits: vorn is the integer part and
  // hinten exactly stellen decimals.
  QString vorn = ziffern.left(ziffern.size() - stellen);
  QString hinten = ziffern.right(stellen);
  while (vorn.size() > 1 && vorn[0] == u'0') vorn.remove(0, 1);
  if (vorn.isEmpty()) vorn = QStringLiteral("0");
  // A plain scan: this runs for every amount of every list, a regular expression per call cost 9 us.
  const bool null = std::none_of(ziffern.cbegin(), ziffern.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
  QString ergebnis = (negativ && !null ? QStringLiteral("-") : QString()) + vorn;
  if (stellen > 0) ergebnis += trenner + hinten;
  return ergebnis;
}

// The German number test of the platform: optional sign, digits with one decimal comma,
// optional exponent; blanks around are allowed.
bool deutschnumerisch(const QString& text, double* wert) {
  // Accepts "12", "12,5", "12," and ",5", each with an optional exponent; a decimal point fails
  // the pattern.
  static const QRegularExpression muster(
      QStringLiteral("^\\s*[+-]?(\\d+,?\\d*|,\\d+)([eE][+-]?\\d+)?\\s*$"));
  if (!muster.match(text).hasMatch()) return false;
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  double w = t.toDouble(&ok);
  // A matching text can still overflow, e.g. "1e999"; it then counts as not numeric.
  if (!ok || !std::isfinite(w)) return false;
  if (wert) *wert = w;
  return true;
}

Zeilenschritt& hauptliste() {
  // Made at first use; hauptlisteRegistrieren copies a Zeilenschritt into it.
  static Zeilenschritt liste;
  return liste;
}

bool dateikopieren(const QString& von, const QString& nach) {
  // The target is removed first because QFile::copy does not overwrite an existing file.
  QFile::remove(nach);
  return QFile::copy(von, nach);
}

}  // namespace

QString leerzeichenweg(const QString& s) {
  int a = 0, e = s.size();
  while (a < e && s[a] == u' ') ++a;
  while (e > a && s[e - 1] == u' ') --e;
  return s.mid(a, e - a);
}

bool ordnervorhanden(const QString& ordner) {
  if (ordner.isEmpty()) return false;
  return QFileInfo(ordner).isDir();
}

QStringList ausgelieferteDatendateien() {
  return QString::fromUtf8(EBRIX_DATENDATEIEN).split(u'|', Qt::SkipEmptyParts);
}

QString datenordnerbestimmen(const QStringList& argumente, const QString& umgebung) {
  QString ordner;
  // Reading starts after the program name; a later --datenordner wins over an earlier one, and a
  // final --datenordner without a value is ignored.
  for (int i = 1; i < argumente.size(); ++i) {
    if (argumente[i] == QLatin1String("--datenordner") && i + 1 < argumente.size())
      ordner = argumente[i + 1];
    else if (argumente[i].startsWith(QLatin1String("--datenordner=")))
      ordner = argumente[i].mid(14);
  }
  if (ordner.isEmpty()) ordner = umgebung;
  if (ordner.isEmpty()) ordner = QDir::homePath() + QStringLiteral("/Daten/Tesselhof_EBRIX2/");
  // cleanPath removes a trailing slash and ".." parts, so the slash is added back after it; a
  // relative folder is resolved against the current directory.
  ordner = QDir::cleanPath(QDir(ordner).absolutePath());
  if (!ordner.endsWith(u'/')) ordner += u'/';
  return ordner;
}

bool datenordnersetzen() {
  const Sanduhr uhr;

  const QString ordner = datenordnerbestimmen(
      QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList(),
      qEnvironmentVariable("EBRIX2_DATENORDNER"));
  // datenordner is set even when the folder cannot be made or filled.
  datenordner = ordner;

  const QString ohneStrich = ordner.chopped(1);
  // An existing folder is used as it is; nothing is copied into it again.
  if (ordnervorhanden(ohneStrich)) return true;

  // First run: fill a temporary folder beside it and rename it, all or nothing.
  QDir eltern = QFileInfo(ohneStrich).dir();
  if (!eltern.exists() && !QDir().mkpath(eltern.absolutePath())) return false;
  const QString neu = ohneStrich + QStringLiteral(".neu");
  // A .neu folder left by a failed earlier run is deleted, so each attempt starts empty.
  QDir(neu).removeRecursively();
  if (!QDir().mkpath(neu)) return false;
  QString quelle = programmordner;
  if (quelle.isEmpty() && QCoreApplication::instance()) quelle = QCoreApplication::applicationDirPath() + u'/';
  bool gut = true;
  for (const QString& name : ausgelieferteDatendateien()) {
    const QString von = quelle + name;
    // A shipped name missing beside the program is skipped and does not make the run fail.
    if (!QFileInfo(von).isFile()) continue;
    if (!dateikopieren(von, neu + u'/' + name)) gut = false;
  }
  // Only a complete copy is renamed into place; otherwise the temporary folder is deleted and the
  // data folder still does not exist, so the next start tries again.
  if (!gut || !QDir().rename(neu, ohneStrich)) {
    QDir(neu).removeRecursively();
    return false;
  }
  return true;
}

QDate datumlesen(const QString& text) {
  // The separator caught in group 2 must repeat through \2, so "1.2.24" matches but "1.2/24" does
  // not; a 3-digit year fails.
  static const QRegularExpression muster(
      QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{1,2}|\\d{4})$"));
  const auto treffer = muster.match(text.trimmed());
  if (!treffer.hasMatch()) return {};
  const int tag = treffer.captured(1).toInt();
  const int monat = treffer.captured(3).toInt();
  const QString j = treffer.captured(4);
  int jahr = j.toInt();
  // One- or two-digit years below 30 go to 20xx, others to 19xx: "5" gives 2005, "29" 2029, "30"
  // 1930.
  if (j.size() <= 2) jahr += jahr < 30 ? 2000 : 1900;
  // A four-digit year below 100, such as "0099", is refused.
  if (jahr < 100) return {};
  // QDate checks day against month, so a 31st in a 30-day month gives an invalid date.
  QDate d(jahr, monat, tag);
  return d.isValid() ? d : QDate();
}

bool istdatum(const QString& text) { return datumlesen(text).isValid(); }

QString datumkurz(const QString& datum) {
  const QDate d = datumlesen(datum);
  // An unreadable date gives blanks of the same width as the dd.MM.yy text.
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yy")) : QString(8, u' ');
}

bool loeschenbestaetigen() {
  // Any setting other than 1 deletes without asking.
  if (einstellungszahl[ez::LoeschenBestaetigen] != 1) return true;
  return dialoge().frage(
      QStringLiteral("Soll der markierte Datensatz wirklich unwiederbringlich gelöscht werden?"));
}

void hauptlisteRegistrieren(const Zeilenschritt& liste) { hauptliste() = liste; }

int zeilewechseln(int aktuelle, int anzahl, int richtung) {
  // With no rows the row stays; with 5 rows, back from row 1 (or 0) gives 5, forward from 5 gives
  // 1; any other richtung changes nothing.
  if (anzahl <= 0) return aktuelle;
  if (richtung == 0) return aktuelle <= 1 ? anzahl : aktuelle - 1;
  if (richtung == 1) return aktuelle >= anzahl ? 1 : aktuelle + 1;
  return aktuelle;
}

void listezeilewechseln(int richtung) {
  const Zeilenschritt& l = hauptliste();
  // After an empty Zeilenschritt, or before any registration, nothing happens.
  if (!l.aktuellezeile || !l.zeilenanzahl || !l.aktuellezeilesetzen) return;
  const int aktuelle = l.aktuellezeile();
  const int neu = zeilewechseln(aktuelle, l.zeilenanzahl(), richtung);
  // The setter runs only on a real change, e.g. not when stepping a one-row list.
  if (neu != aktuelle) l.aktuellezeilesetzen(neu);
}

QString jahrvierstellig(const QString& jahr) {
  const QString j = jahr.trimmed();
  // Empty takes characters 7 to 10 of tagesdatum; one digit becomes 200x; two digits from "50" up
  // become 19xx, below that 20xx; three digits give ""; four or more pass unchanged.
  switch (j.size()) {
    case 0:
      return mitte(tagesdatum, 7, 4);
    case 1:
      return QStringLiteral("200") + j;
    case 2:
      return (j >= QLatin1String("50") ? QStringLiteral("19") : QStringLiteral("20")) + j;
    case 3:
      return {};
    default:
      return j;
  }
}

// Only the first comma becomes a point, and a second comma ends the number: "1,5,3" reads 1.5 and
// text becomes "1.5,3".
float zahlwert(QString& text) {
  const int komma = text.indexOf(u',');
  if (komma >= 0) text[komma] = u'.';
  const double w = fuehrendezahl(text);
  const float f = static_cast<float>(w);
  // A double beyond float range turns infinite in the cast and is returned as 0.
  return std::isfinite(f) ? f : 0.0f;
}

float zahlwert(const QString& text) {
  QString kopie = text;
  return zahlwert(kopie);
}

QString zahlformat(QString& wert, int stellen) {
  // A point becomes a comma so "1.5" passes the German test; text that still fails is set to "0".
  if (wert.isEmpty()) wert = QStringLiteral("0");
  const int punkt = wert.indexOf(u'.');
  if (punkt >= 0) wert[punkt] = u',';
  double w = 0.0;
  if (!deutschnumerisch(wert, &w)) {
    wert = QStringLiteral("0");
    w = 0.0;
  }
  // Round the typed digits themselves, not their binary approximation.
  QString t = wert.trimmed();
  // An exponent cannot be rounded as typed digits, so the read double is formatted instead:
  // "1,5e2" is rounded as 150.
  if (t.contains(u'e') || t.contains(u'E')) return zahlformat(w, stellen);
  t.replace(u',', u'.');
  // ",5" and "-,5" get a 0 before the point, e.g. "0.5".
  if (t.startsWith(u'.') || t.startsWith(QLatin1String("-.")) || t.startsWith(QLatin1String("+.")))
    t.insert(t.indexOf(u'.'), u'0');
  return dezimalrunden(t, stellen, u',');
}

QString zahlformat(const QString& wert, int stellen) {
  QString kopie = wert;
  return zahlformat(kopie, stellen);
}

QString zahlformat(double wert, int stellen) {
  // Infinity and NaN are written as 0 with the asked decimals.
  if (!std::isfinite(wert)) wert = 0.0;
  // From the shortest text, so that 1.005 rounds like the 1.005 typed, not like its binary neighbour.
  return dezimalrunden(kuerzestertext(wert), stellen, u',');
}

QString sqltext(const QVariant& wert) {
  if (!wert.isValid() || wert.isNull()) return {};
  QString text;
  switch (wert.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = wert.toDouble();
      // Floating values use the shortest text of the double with its points turned into commas;
      // non-finite values give "".
      text = std::isfinite(d) ? kuerzestertext(d) : QString();
      text.replace(u'.', u',');
      break;
    }
    case QMetaType::QDate:
      text = wert.toDate().toString(QStringLiteral("dd.MM.yyyy"));
      break;
    default:
      if (!wert.canConvert<QString>()) return {};
      text = wert.toString();
  }
  text = leerzeichenweg(text);
  text.replace(u'\'', u'`');
  return text;
}

QString datumsortierbar(QString& datum) {
  // Only 8-character text is widened to dd.mm.yyyy first; the result is taken by position, yyyy
  // then mm then dd, so text of other lengths is cut up as it stands.
  if (datum.size() == 8) {
    const QDate d = datumlesen(datum);
    if (d.isValid()) datum = d.toString(QStringLiteral("dd.MM.yyyy"));
  }
  return mitte(datum, 7, 4) + mitte(datum, 4, 2) + mitte(datum, 1, 2);
}

QString datumsortierbar(const QString& datum) {
  QString kopie = datum;
  return datumsortierbar(kopie);
}

QString datumergaenzen(const QString& eingabe) {
  const QString& t = tagesdatum;
  QString s = eingabe.trimmed();
  if (s.isEmpty()) return {};
  if (const QDate d = datumlesen(s); d.isValid()) return d.toString(QStringLiteral("dd.MM.yyyy"));
  if (s.endsWith(u'.')) s.chop(1);
  // A ten-character text that datumlesen did not accept is no date.
  if (s.size() == 10) return istdatum(s) ? s : QString();

  const QString jahr = mitte(t, 7, 4);
  QString r;
  const int punkte = int(s.count(u'.'));
  // Without points the length decides: 1 or 2 digits are a day in tagesdatum's month and year, 4
  // digits ddmm, 6 digits ddmmyy with tagesdatum's century, 8 digits ddmmyyyy.
  if (punkte == 0) {
    switch (s.size()) {
      case 1:
        r = u'0' + s + mitte(t, 3, 8);
        break;
      case 2:
        // Two digits above 31 are read as day and month: "45" gives "04.05." plus the year.
        if (fuehrendezahl(s) > 31)
          r = u'0' + s.left(1) + QStringLiteral(".0") + s.mid(1, 1) + u'.' + jahr;
        else
          r = s + mitte(t, 3, 8);
        break;
      case 4:
        r = s.left(2) + u'.' + s.mid(2, 2) + u'.' + jahr;
        break;
      case 6:
        r = s.left(2) + u'.' + s.mid(2, 2) + u'.' + mitte(t, 7, 2) + s.mid(4, 2);
        break;
      case 8:
        r = s.left(2) + u'.' + s.mid(2, 2) + u'.' + s.mid(4, 4);
        break;
      default:
        r = s;
    }
  } else if (punkte == 1) {
    const int p = s.indexOf(u'.');
    auto zweistellig = [](const QString& teil) { return (QStringLiteral("00") + teil).right(2); };
    // Day and month are padded to two digits and the month is cut to two characters: "3.7" gives
    // "03.07." plus tagesdatum's year.
    r = zweistellig(s.left(p)) + u'.' + zweistellig(s.mid(p + 1, 2)) + u'.' + jahr;
  } else {
    // Two or more points: d.m.yy is padded to dd.mm.yy ("3.7.24" to "03.07.24"), and an
    // 8-character result gets tagesdatum's century.
    if (mitte(s, 2, 1) == QLatin1String(".")) s.prepend(u'0');
    if (mitte(s, 5, 1) == QLatin1String(".")) s.insert(3, u'0');
    if (s.size() == 8)
      r = s.left(6) + mitte(t, 7, 2) + s.right(2);
    else
      r = s;
  }
  // Every result is checked and rewritten as dd.mm.yyyy; anything that is no date gives "".
  return istdatum(r) ? datumlesen(r).toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString datumsql(QString& datum) {
  const QDate d = datumlesen(datum);
  if (d.isValid()) datum = d.toString(QStringLiteral("dd.MM.yyyy"));
  // Text that datumlesen cannot read is still cut up by position.
  return u'#' + mitte(datum, 4, 2) + u'/' + mitte(datum, 1, 2) + u'/' + mitte(datum, 7, 4) + u'#';
}

QString datumsql(const QString& datum) {
  QString kopie = datum;
  return datumsql(kopie);
}

int tasteganzzahl(int taste) {
  // The five listed codes and 48 to 57 pass unchanged; any other code gives 0.
  switch (taste) {
    case 8:
    case 9:
    case 10:
    case 13:
    case 42:
      return taste;
    default:
      return (taste >= 48 && taste <= 57) ? taste : 0;
  }
}

int tastedezimalzahl(int taste) {
  // Adds 44, 45 and 46 to the codes tasteganzzahl lets through.
  if (taste == 44 || taste == 45 || taste == 46) return taste;
  return tasteganzzahl(taste);
}

QString zahlsql(float wert) {
  if (!std::isfinite(wert)) wert = 0.0f;
  // Always two decimals with a point, from the shortest text rounded half away from zero.
  return dezimalrunden(kuerzestertext(wert), 2, u'.');
}

QString textrechtsbuendig(const QString& text, int breite) {
  // A width of 0 or less gives ""; longer text keeps its first breite characters.
  if (breite <= 0) return {};
  return leerzeichenweg(text).left(breite).rightJustified(breite, u' ');
}

QString textlinksbuendig(const QString& text, int breite) {
  if (breite <= 0) return {};
  return leerzeichenweg(text).left(breite).leftJustified(breite, u' ');
}

}  // namespace ebrix
