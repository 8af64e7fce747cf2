#include "core/satzleser.h"

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <optional>

#include "platform/textdatei.h"

namespace ebrix {

namespace {

// Characters a record never carries: C0 controls, DEL and the C1 range (bytes of Windows-1252
// without a character decode to them).
bool steuerzeichen(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

}  // namespace

QString satztextdekodieren(const QByteArray& daten, bool* utf8) {
  const bool bom = daten.startsWith("\xEF\xBB\xBF");
  if (utf8) *utf8 = bom;
  if (bom) return QString::fromUtf8(daten.constData() + 3, daten.size() - 3);
  return cp1252dekodieren(daten);
}

QString satzfehler(int zeile, int abschnitt, const QString& was) {
  if (abschnitt > 0) return QString("Zeile %1 (Abschnitt %2): %3").arg(zeile).arg(abschnitt).arg(was);
  return QString("Zeile %1: %2").arg(zeile).arg(was);
}

// The record state machine, fed with decoded text in pieces of any size: a line end or a quote
// split between two pieces reads as in one.
class Satzzerleger {
 public:
  explicit Satzzerleger(const Satzleseroptionen& o) : o_(o) { satz_.zeile = 1; }

  void zufuehren(QStringView text, QVector<Satz>* aus) {
    const QChar* p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
      const QChar c = p[i];
      if (crOffen_) {
        crOffen_ = false;
        if (c == u'\n') continue;  // CR LF is one line end
      }
      if (zitatzu_) {
        zitatzu_ = false;
        if (c == u'"') {  // "" inside quotes stands for one quote
          feld_ += u'"';
          continue;
        }
        inzitat_ = false;
      }
      if (c == u'\r' || c == u'\n') {
        crOffen_ = c == u'\r';
        ++zeile_;
        if (inzitat_) {
          feld_ += u' ';
          continue;
        }
        satzende(aus);
        satz_.zeile = zeile_;
        continue;
      }
      satzoffen_ = true;
      if (inzitat_) {
        if (c == u'"')
          zitatzu_ = true;
        else if (!steuerzeichen(c) || c == o_.trenner)
          feld_ += c;
        continue;
      }
      if (c == o_.trenner) {
        satz_.felder << feld_;
        feld_.clear();
        feldbeginn_ = true;
        continue;
      }
      if (o_.anfuehrungszeichen && feldbeginn_ && c == u'"') {
        inzitat_ = true;
        zitatbeginn_ = zeile_;
        feldbeginn_ = false;
        continue;
      }
      feldbeginn_ = false;
      if (steuerzeichen(c)) continue;
      // The ordinary characters after it belong to the same field: taken in one piece, not one by one.
      qsizetype j = i + 1;
      while (j < n && !steuerzeichen(p[j]) && p[j] != o_.trenner) ++j;
      feld_.append(p + i, j - i);
      i = j - 1;
    }
  }

  // The end of the text: the last record, or false with the message of a quote never closed.
  bool beenden(QVector<Satz>* aus, QString* fehler) {
    if (zitatzu_) inzitat_ = false;
    zitatzu_ = false;
    if (inzitat_) {
      *fehler = satzfehler(zitatbeginn_, 0, QStringLiteral("Ein Anführungszeichen wird bis zum Ende der Datei nicht "
                                                           "geschlossen."));
      return false;
    }
    if (satzoffen_ || !satz_.felder.isEmpty()) satzende(aus);
    return true;
  }

 private:
  void satzende(QVector<Satz>* aus) {
    satz_.felder << feld_;
    aus->append(std::move(satz_));
    satz_ = Satz();
    feld_.clear();
    feldbeginn_ = true;
    satzoffen_ = false;
  }

  Satzleseroptionen o_;
  int zeile_ = 1;
  Satz satz_;
  QString feld_;
  bool inzitat_ = false;    // inside a quoted field
  bool zitatzu_ = false;    // a quote inside a quoted field, its meaning told by the next character
  bool crOffen_ = false;    // the last character was a CR (a LF after it belongs to it)
  bool feldbeginn_ = true;  // nothing of the current field read yet
  int zitatbeginn_ = 0;     // line where the open quote started
  bool satzoffen_ = false;  // something of the current line was read
};

Satzdatei satzelesen(const QByteArray& daten, const Satzleseroptionen& o) {
  Satzdatei d;
  const QString text = satztextdekodieren(daten, &d.utf8);
  Satzzerleger z(o);
  z.zufuehren(text, &d.saetze);
  if (!z.beenden(&d.saetze, &d.fehler)) d.saetze.clear();
  return d;
}

struct Satzstrom::Zustand {
  QFile datei;
  Satzzerleger zerleger;
  std::optional<QStringDecoder> utf8;
  bool anfang = true;
  bool ende = false;
  QVector<Satz> bereit;
  qsizetype naechster = 0;
  qint64 stueck;
  Zustand(const QString& pfad, const Satzleseroptionen& o, qint64 s) : datei(pfad), zerleger(o), stueck(s) {}
};

Satzstrom::Satzstrom(const QString& pfad, const Satzleseroptionen& o, qint64 stueck)
    : z_(std::make_unique<Zustand>(pfad, o, qMax<qint64>(stueck, 3))) {
  if (!z_->datei.open(QIODevice::ReadOnly)) {
    fehler_ = dateilesefehler(pfad, errno);
    z_->ende = true;
  }
}

Satzstrom::~Satzstrom() = default;

bool Satzstrom::naechster(Satz* satz) {
  while (z_->naechster >= z_->bereit.size()) {
    z_->bereit.clear();
    z_->naechster = 0;
    if (z_->ende) return false;
    // A piece of the file at a time: memory follows the piece, not the file.
    const QByteArray stueck = z_->datei.read(z_->stueck);
    if (stueck.isEmpty()) {
      z_->ende = true;
      if (z_->datei.error() != QFileDevice::NoError) {
        fehler_ = dateilesefehler(z_->datei.fileName(), EIO);
        return false;
      }
      if (!z_->zerleger.beenden(&z_->bereit, &fehler_)) return false;
      continue;
    }
    QString text;
    if (z_->anfang) {
      z_->anfang = false;
      if (stueck.startsWith("\xEF\xBB\xBF")) {
        utf8_ = true;
        z_->utf8.emplace(QStringDecoder::Utf8);
        text = z_->utf8->decode(QByteArrayView(stueck).sliced(3));
      } else {
        text = cp1252dekodieren(stueck);
      }
    } else {
      text = z_->utf8 ? z_->utf8->decode(stueck) : cp1252dekodieren(stueck);
    }
    z_->zerleger.zufuehren(text, &z_->bereit);
  }
  *satz = std::move(z_->bereit[z_->naechster++]);
  return true;
}

Satzdatei satzdateilesen(const QString& pfad, const Satzleseroptionen& o) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) {
    const int grund = errno;
    Satzdatei d;
    d.fehler = dateilesefehler(pfad, grund);
    return d;
  }
  return satzelesen(f.readAll(), o);
}

namespace {

// The count of a count line (a whole number alone, empty fields after it allowed); -1 for a line
// that is none.
qint64 anzahlzeile(const Satz& satz) {
  for (int i = 1; i < satz.felder.size(); ++i)
    if (!satz.felder[i].trimmed().isEmpty()) return -1;
  const QString t = satz.felder.value(0).trimmed();
  if (t.isEmpty() || t.size() > 9) return -1;
  for (QChar c : t)
    if (c < u'0' || c > u'9') return -1;
  return t.toLongLong();
}

}  // namespace

Abschnittsdatei abschnittelesen(const Satzdatei& datei, int anzahl, const QVector<int>& mindestfelder) {
  Abschnittsdatei a;
  if (!datei.ok()) {
    a.fehler = datei.fehler;
    return a;
  }
  const int gesamt = datei.saetze.size();
  int pos = 0;
  for (int nr = 1; nr <= anzahl; ++nr) {
    const int letztezeile = gesamt > 0 ? datei.saetze.last().zeile : 1;
    if (pos >= gesamt) {
      a.abschnitte.clear();
      a.fehler = satzfehler(letztezeile, nr,
                            QStringLiteral("Die Datei endet vor der Anzahlzeile dieses Abschnitts."));
      return a;
    }
    const Satz& kopf = datei.saetze[pos];
    const qint64 n = anzahlzeile(kopf);
    if (n < 0) {
      a.abschnitte.clear();
      a.fehler = satzfehler(kopf.zeile, nr,
                            QString("Die Anzahlzeile \"%1\" ist keine ganze Zahl.").arg(kopf.felder.join(u' ').left(40)));
      return a;
    }
    // A count that announces more lines than the section has runs into the next count line; the
    // fault lies in this count line, not where the reading would break further on.
    const int mindestens = mindestfelder.value(nr - 1);
    for (int i = pos + 1; mindestens > 1 && i < gesamt && i <= pos + n; ++i) {
      const Satz& s = datei.saetze[i];
      if (s.felder.size() < mindestens && anzahlzeile(s) >= 0) {
        a.abschnitte.clear();
        a.fehler = satzfehler(kopf.zeile, nr,
                              QString("Der Abschnitt kündigt %1 Zeilen an, es folgen aber nur %2 (Zeile %3 ist "
                                      "schon die Anzahlzeile des nächsten Abschnitts).")
                                  .arg(n)
                                  .arg(i - pos - 1)
                                  .arg(s.zeile));
        return a;
      }
    }
    if (n > gesamt - pos - 1) {
      a.abschnitte.clear();
      a.fehler = satzfehler(kopf.zeile, nr,
                            QString("Der Abschnitt kündigt %1 Zeilen an, die Datei hat danach aber nur noch %2.")
                                .arg(n)
                                .arg(gesamt - pos - 1));
      return a;
    }
    Abschnitt ab;
    ab.nummer = nr;
    ab.zeile = kopf.zeile;
    ab.saetze = datei.saetze.mid(pos + 1, int(n));
    pos += int(n) + 1;
    a.abschnitte << ab;
  }
  return a;
}

}  // namespace ebrix
