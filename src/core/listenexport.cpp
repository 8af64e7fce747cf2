#include "core/listenexport.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>
#include <cmath>
#include <functional>

namespace ebrix {

namespace {

QString auffuellen(const QString& text, int breite, bool links) {
  return links ? text.leftJustified(breite, QLatin1Char(' ')) : text.rightJustified(breite, QLatin1Char(' '));
}

}  // namespace

QDate alsdatum(const QString& t) {
  // day.month.year read by hand (a date column of 300,000 rows is read once per export)
  int teil[3] = {0, 0, 0}, stellen[3] = {0, 0, 0}, k = 0;
  for (const QChar c : t) {
    if (c == QLatin1Char('.')) {
      if (++k > 2) return {};
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      if (++stellen[k] > 4) return {};
      teil[k] = teil[k] * 10 + (c.unicode() - '0');
    } else {
      return {};
    }
  }
  if (k != 2 || stellen[0] < 1 || stellen[0] > 2 || stellen[1] < 1 || stellen[1] > 2 ||
      (stellen[2] != 4 && stellen[2] != 2))
    return {};
  int jahr = teil[2];
  if (stellen[2] == 2) jahr += jahr < 30 ? 2000 : 1900;  // the desktop's century window
  return QDate(jahr, teil[1], teil[0]);
}

// ------------------------------------------------------------------ text export

QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext) {
  const int n = qMin(int(d.spalten.size()), kHoechstspalten);
  QVector<int> w(n);
  for (int i = 0; i < n; ++i) w[i] = d.spalten[i].titel.size();
  for (int r = 0; r < d.zeilen.size(); ++r)
    for (int i = 0; i < n; ++i) w[i] = qMax(w[i], int(d.zelle(r, i).size()));
  int summe = 0;
  for (int x : w) summe += x;
  const QString striche(summe + qMax(0, n - 1) * trenner.size(), QLatin1Char('-'));

  auto zeile = [&](const std::function<QString(int)>& text) {
    QStringList teile;
    for (int i = 0; i < n; ++i) teile << auffuellen(text(i), w[i], d.spalten[i].ausrichtung == 0);
    return teile.join(trenner);
  };

  QStringList out;
  if (datum) out << QStringLiteral("Datum: ") + tagesdatum;
  if (!kopftext.isEmpty()) out << kopftext;
  if (datum || !kopftext.isEmpty()) out << QString();
  out << zeile([&](int i) { return d.spalten[i].titel; });
  out << striche;
  const QString punkt = QStringLiteral(".");
  for (int r = 0; r < d.zeilen.size(); ++r) {
    if (d.zelle(r, 0) == punkt) {
      if (r + 1 >= d.zeilen.size() || d.zelle(r + 1, 0) == punkt) {
        out << QString() << QString();
        ++r;
      } else {
        out << striche;
      }
      continue;
    }
    out << zeile([&](int i) { return d.zelle(r, i); });
  }
  return out;
}

// ------------------------------------------------------------------ spreadsheet export

Zellwert zellwert(const QString& text, int typ) {
  Zellwert z;
  if (typ == Listenspalte::Datum) {
    const QDate d = alsdatum(text);
    if (d.isValid()) {
      z.art = Zellart::Datum;
      z.datum = d;
      return z;
    }
  }
  if (typ == Listenspalte::Geld) {
    // An amount as the reports write it: thousands points, decimal comma, maybe the euro sign.
    static const QRegularExpression geld(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?( ?€)?$|^-?\\d+(,\\d+)?( ?€)?$"));
    if (geld.match(text).hasMatch()) {
      QString t = text;
      t.remove(QChar(u'€')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double v = t.trimmed().toDouble(&ok);
      if (ok) {
        z.art = Zellart::Zahl;
        z.zahl = v;
        return z;
      }
    }
  }
  // A signed number of at most 11 digits before a comma and any after it, read by hand: a
  // pattern match per cell would cost more than writing the cell.
  const qsizetype n = text.size();
  qsizetype i = 0;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  const qsizetype anfang = i;
  auto ziffer = [&](qsizetype k) { return text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
  while (i < n && ziffer(i)) ++i;
  const qsizetype ganz = i - anfang;
  qsizetype nachkomma = 0;  // the comma and the digits after it
  if (i < n && text[i] == QLatin1Char(',')) {
    const qsizetype komma = i++;
    while (i < n && ziffer(i)) ++i;
    nachkomma = i - komma;
  }
  const bool ziffern = ganz > 0 || nachkomma > 1;
  const bool fuehrendeNull = ganz > 1 && text[anfang] == QLatin1Char('0');
  if (i == n && ganz <= 11 && ziffern && !fuehrendeNull) {
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) {
      z.art = Zellart::Zahl;
      z.zahl = v;
      return z;
    }
  }
  return z;
}

int tabellenkopfzeilen(const Tabellenkopf& kopf) {
  const bool ueber = !kopf.ueberschrift.isEmpty();
  if (ueber && kopf.datum) return 3;
  if (ueber || kopf.datum) return 2;
  return 0;
}

bool tabelleSchreiben(const Listendaten& d, const Tabellenkopf& kopf, const QString& pfad, QString* fehler,
                      const Fortschritt& fortschritt) {
  const QString temp = pfad + QStringLiteral(".tmp");
  QFile::remove(temp);
  const QByteArray tempname = QFile::encodeName(temp);
  // Rows go out as they are written (the rows come in order), so hundreds of thousands of cells
  // are never held at once; texts are written in their cells.
  lxw_workbook_options optionen{};
  optionen.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(tempname.constData(), &optionen);
  if (!wb) {
    if (fehler) *fehler = QStringLiteral("Die Tabelle \"%1\" kann nicht angelegt werden.").arg(pfad);
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Tabelle1");

  lxw_format* fett = workbook_add_format(wb);
  format_set_bold(fett);
  lxw_format* fettRechts = workbook_add_format(wb);
  format_set_bold(fettRechts);
  format_set_align(fettRechts, LXW_ALIGN_RIGHT);
  lxw_format* datum = workbook_add_format(wb);
  format_set_num_format(datum, "dd.mm.yyyy");
  format_set_align(datum, LXW_ALIGN_LEFT);
  lxw_format* rechtsZahl = workbook_add_format(wb);
  format_set_align(rechtsZahl, LXW_ALIGN_RIGHT);
  format_set_num_format(rechtsZahl, "#,##0.00");
  lxw_format* rechtsDatum = workbook_add_format(wb);
  format_set_align(rechtsDatum, LXW_ALIGN_RIGHT);
  format_set_num_format(rechtsDatum, "dd.mm.yyyy");
  lxw_format* rechtsGanz = workbook_add_format(wb);
  format_set_align(rechtsGanz, LXW_ALIGN_RIGHT);
  format_set_num_format(rechtsGanz, "#,##0");
  static const char* const euro = "#,##0.00 \"\xE2\x82\xAC\"";  // the euro sign in UTF-8
  lxw_format* geld = workbook_add_format(wb);
  format_set_num_format(geld, euro);
  lxw_format* rechtsGeld = workbook_add_format(wb);
  format_set_align(rechtsGeld, LXW_ALIGN_RIGHT);
  format_set_num_format(rechtsGeld, euro);

  auto datumzelle = [](const QDate& q) {
    lxw_datetime dt{};
    dt.year = q.year();
    dt.month = q.month();
    dt.day = q.day();
    return dt;
  };

  const int n = d.spalten.size();
  const int kopfzeile = tabellenkopfzeilen(kopf);
  QVector<int> breite(n, 0);
  auto rechts = [&](int c) { return c < kHoechstspalten && d.spalten[c].ausrichtung == 1; };

  // Every cell read once; a number column holding whole numbers only is a column of counts.
  QVector<Zellwert> werte;
  werte.reserve(d.zeilen.size() * qsizetype(n));
  QVector<bool> ganz(n, true);
  for (int r = 0; r < d.zeilen.size(); ++r)
    for (int c = 0; c < n; ++c) {
      const QString t = d.zelle(r, c);
      werte.append(t.isEmpty() ? Zellwert{} : zellwert(t, d.spalten[c].typ));
      const Zellwert& z = werte.last();
      if (z.art == Zellart::Zahl && z.zahl != std::floor(z.zahl)) ganz[c] = false;
    }
  // The number format of a column: amounts in euros, counts whole, other right-aligned numbers
  // with two decimals; a left column keeps the general format unless it holds amounts.
  auto spaltenformat = [&](int c) -> lxw_format* {
    const int typ = d.spalten[c].typ;
    if (rechts(c)) return typ == Listenspalte::Geld ? rechtsGeld : typ == Listenspalte::Zahl && ganz[c] ? rechtsGanz : rechtsZahl;
    return typ == Listenspalte::Geld ? geld : nullptr;
  };
  // Displayed width of a cell, for fitting the columns.
  auto merken = [&](int c, const QString& text, const Zellwert& z) {
    int b = text.size();
    if (z.art == Zellart::Datum) b = 10;
    if (z.art == Zellart::Zahl && spaltenformat(c)) {
      // As the German format shows it: the digits, a point every three before the comma.
      const QString gezeigt = QString::number(z.zahl, 'f', spaltenformat(c) == rechtsGanz ? 0 : 2);
      const qsizetype punkt = gezeigt.indexOf(QLatin1Char('.'));
      const qsizetype vorne = (punkt < 0 ? gezeigt.size() : punkt) - (gezeigt.startsWith(QLatin1Char('-')) ? 1 : 0);
      b = int(gezeigt.size() + (vorne - 1) / 3) + (d.spalten[c].typ == Listenspalte::Geld ? 2 : 0);
    }
    breite[c] = qMax(breite[c], b);
  };

  // Heading and date above the captions.
  if (kopf.datum) {
    const QDate t = alsdatum(kopf.tagesdatum);
    if (t.isValid()) {
      lxw_datetime dt = datumzelle(t);
      worksheet_write_datetime(ws, 0, 0, &dt, datum);
    } else {
      worksheet_write_string(ws, 0, 0, kopf.tagesdatum.toUtf8().constData(), nullptr);
    }
  }
  if (!kopf.ueberschrift.isEmpty())
    worksheet_write_string(ws, kopf.datum ? 1 : 0, 0, kopf.ueberschrift.toUtf8().constData(), fett);

  for (int c = 0; c < n; ++c) {
    worksheet_write_string(ws, lxw_row_t(kopfzeile), lxw_col_t(c), d.spalten[c].titel.toUtf8().constData(),
                           rechts(c) ? fettRechts : fett);
    breite[c] = d.spalten[c].titel.size();
  }
  const int zeilen = int(d.zeilen.size());
  for (int r = 0; r < zeilen; ++r) {
    if (fortschritt && r % 4096 == 0) fortschritt(r, zeilen);
    const lxw_row_t zeile = lxw_row_t(kopfzeile + 1 + r);
    for (int c = 0; c < n; ++c) {
      const QString t = d.zelle(r, c);
      if (t.isEmpty()) continue;
      const Zellwert& z = werte[qsizetype(r) * n + c];
      merken(c, t, z);
      switch (z.art) {
        case Zellart::Zahl:
          worksheet_write_number(ws, zeile, lxw_col_t(c), z.zahl, spaltenformat(c));
          break;
        case Zellart::Datum: {
          lxw_datetime dt = datumzelle(z.datum);
          worksheet_write_datetime(ws, zeile, lxw_col_t(c), &dt, rechts(c) ? rechtsDatum : datum);
          break;
        }
        case Zellart::Text:
          worksheet_write_string(ws, zeile, lxw_col_t(c), t.toUtf8().constData(), rechts(c) ? spaltenformat(c) : nullptr);
          break;
      }
    }
  }
  // The date above the captions is a date cell: a narrower column would show it as "###".
  if (kopf.datum && n > 0 && alsdatum(kopf.tagesdatum).isValid()) breite[0] = qMax(breite[0], 10);
  for (int c = 0; c < n; ++c)
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(4, breite[c], 80) + 2.0, rechts(c) ? spaltenformat(c) : nullptr);

  const lxw_error e = workbook_close(wb);
  if (fortschritt) fortschritt(zeilen, zeilen);
  if (e != LXW_NO_ERROR) {
    QFile::remove(temp);
    if (fehler)
      *fehler = QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden: %2")
                    .arg(pfad, QString::fromUtf8(lxw_strerror(e)));
    return false;
  }
  QFile::remove(pfad);
  if (!QFile::rename(temp, pfad)) {
    QFile::remove(temp);
    if (fehler) *fehler = QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden.").arg(pfad);
    return false;
  }
  return true;
}

}  // namespace ebrix
