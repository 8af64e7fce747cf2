#include "core/satzleser.h"

#include <QFile>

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

Satzdatei satzelesen(const QByteArray& daten, const Satzleseroptionen& o) {
  Satzdatei d;
  const QString text = satztextdekodieren(daten, &d.utf8);
  const qsizetype n = text.size();
  int zeile = 1;
  Satz satz;
  satz.zeile = 1;
  QString feld;
  bool inzitat = false;     // inside a quoted field
  bool feldbeginn = true;   // nothing of the current field read yet
  int zitatbeginn = 0;     // line where the open quote started
  bool satzoffen = false;   // something of the current line was read
  auto satzende = [&] {
    satz.felder << feld;
    d.saetze << satz;
    satz = Satz();
    feld.clear();
    feldbeginn = true;
    satzoffen = false;
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    const bool zeilenende = c == u'\r' || c == u'\n';
    if (zeilenende) {
      if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
      ++zeile;
      if (inzitat) {
        feld += u' ';
        continue;
      }
      satzende();
      satz.zeile = zeile;
      continue;
    }
    satzoffen = true;
    if (inzitat) {
      if (c == u'"') {
        if (i + 1 < n && text[i + 1] == u'"') {
          feld += u'"';
          ++i;
        } else {
          inzitat = false;
        }
      } else if (!steuerzeichen(c) || c == o.trenner) {
        feld += c;
      }
      continue;
    }
    if (c == o.trenner) {
      satz.felder << feld;
      feld.clear();
      feldbeginn = true;
      continue;
    }
    if (o.anfuehrungszeichen && feldbeginn && c == u'"') {
      inzitat = true;
      zitatbeginn = zeile;
      feldbeginn = false;
      continue;
    }
    feldbeginn = false;
    if (!steuerzeichen(c)) feld += c;
  }
  if (inzitat) {
    d.saetze.clear();
    d.fehler = satzfehler(zitatbeginn, 0, QStringLiteral("Ein Anführungszeichen wird bis zum Ende der Datei nicht "
                                                         "geschlossen."));
    return d;
  }
  if (satzoffen || !satz.felder.isEmpty()) satzende();
  return d;
}

Satzdatei satzdateilesen(const QString& pfad, const Satzleseroptionen& o) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) {
    Satzdatei d;
    d.fehler = QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(pfad, f.errorString());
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
