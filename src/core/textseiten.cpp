#include "core/textseiten.h"

#include "core/prozeduren.h"

namespace ebrix {

namespace {

int blankehinten(const QString& s) {
  int n = 0;
  while (n < s.size() && s[s.size() - 1 - n] == u' ') ++n;
  return n;
}

int blankevorn(const QString& s) {
  int n = 0;
  while (n < s.size() && s[n] == u' ') ++n;
  return n;
}

// Puts stueck behind zeile. While the line is ahead of its columns (schuld), the blanks where the
// two meet are given up, down to one blank between two values (zero where the columns themselves
// let two values touch, one at least after a value that overflowed).
void anfuegen(QString& zeile, int& schuld, const QString& stueck, bool nachueberlauf) {
  if (schuld <= 0) {
    zeile += stueck;
    return;
  }
  const int hinten = blankehinten(zeile), vorn = blankevorn(stueck);
  const int fuge = hinten + vorn;
  const bool tintelinks = hinten < zeile.size(), tinterechts = vorn < stueck.size();
  const int mindest = tintelinks && tinterechts && (nachueberlauf || fuge > 0) ? 1 : 0;
  const int neu = std::max(mindest, fuge - schuld);
  schuld -= fuge - neu;
  zeile.chop(hinten);
  zeile += QString(neu, u' ') + stueck.mid(vorn);
}

}  // namespace

QString Zeilenformat::zeile(const QStringList& werte) const {
  QString z;
  int schuld = 0;          // characters the line stands to the right of its columns
  bool ueberlauf = false;  // the last value written was wider than its column
  for (size_t i = 0; i < spalten_.size(); ++i) {
    const Textspalte& s = spalten_[i];
    const QString wert = qsizetype(i) < werte.size() ? werte[qsizetype(i)] : QString();
    QString zelle;
    bool breit = false;
    if (s.breite < 0) {
      zelle = wert;
    } else {
      zelle = leerzeichenweg(wert);
      if (zelle.size() > s.breite) {
        if (s.abschneiden)
          zelle.truncate(s.breite);
        else
          breit = true;
      }
      if (!breit)
        zelle = s.ausrichtung == Textausrichtung::Rechts ? zelle.rightJustified(s.breite, u' ')
                                                         : zelle.leftJustified(s.breite, u' ');
    }
    const QString stueck = s.davor + zelle;
    const bool tinte = blankevorn(stueck) < stueck.size();
    anfuegen(z, schuld, stueck, ueberlauf);
    if (breit) schuld += int(zelle.size()) - s.breite;
    if (tinte) ueberlauf = breit;
  }
  anfuegen(z, schuld, QString(), ueberlauf);  // trailing blanks give up what is still owed
  return z;
}

Textseiten::Textseiten(int zeilenjeseite, Kopf kopf) : zeilenjeseite_(zeilenjeseite), kopf_(std::move(kopf)) {
  if (kopf_) zeilen_ << kopf_(seite_);
}

void Textseiten::neueseite() {
  zeilen_ << QStringLiteral("#");
  ++seite_;
  aufseite_ = 0;
  umbruch_ = false;
  if (kopf_) zeilen_ << kopf_(seite_);
}

void Textseiten::zeile(const QString& text) {
  if (umbruch_ || (zeilenjeseite_ > 0 && aufseite_ >= zeilenjeseite_)) neueseite();
  zeilen_ << text;
  ++aufseite_;
}

void Textseiten::zeilen(const QStringList& texte) {
  for (const QString& t : texte) zeile(t);
}

void Textseiten::seitenumbruch() { umbruch_ = true; }

}  // namespace ebrix
