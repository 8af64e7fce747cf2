#include "core/zwischenliste.h"

#include <xlsxwriter.h>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

Dateioeffner& oeffner() {
  static Dateioeffner o;
  return o;
}

std::function<void(QWidget*)>& listenanzeiger() {
  static std::function<void(QWidget*)> a;
  return a;
}

const QString kKeineDaten = QStringLiteral("Es sind keine Daten in der Liste.");

QString auffuellen(const QString& text, int breite, bool links) {
  return links ? text.leftJustified(breite, QLatin1Char(' ')) : text.rightJustified(breite, QLatin1Char(' '));
}

// A day.month.year date: one or two digits for day and month, four (or two) for the year.
QDate alsdatum(const QString& t) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4}|\\d{2})$"));
  const QRegularExpressionMatch m = muster.match(t);
  if (!m.hasMatch()) return {};
  int jahr = m.captured(3).toInt();
  if (m.captured(3).size() == 2) jahr += jahr < 30 ? 2000 : 1900;  // the desktop's century window
  return QDate(jahr, m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace

// ------------------------------------------------------------------ the list's content


Listendaten listendaten(const Gitter& g) { return g.liste(); }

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

Zellwert zellwert(const QString& text) {
  Zellwert z;
  static const QRegularExpression zahl(QStringLiteral("^[+-]?(\\d{1,11})?(,\\d*)?$"));
  if (!text.contains(QLatin1Char('.'))) {
    const QRegularExpressionMatch m = zahl.match(text);
    const QString ganz = m.captured(1);
    const bool ziffern = !ganz.isEmpty() || m.captured(2).size() > 1;
    const bool fuehrendeNull = ganz.size() > 1 && ganz.startsWith(QLatin1Char('0'));
    if (m.hasMatch() && ziffern && !fuehrendeNull) {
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
  const QDate d = alsdatum(text);
  if (d.isValid()) {
    z.art = Zellart::Datum;
    z.datum = d;
  }
  return z;
}

int tabellenkopfzeilen(const Tabellenkopf& kopf) {
  const bool ueber = !kopf.ueberschrift.isEmpty();
  if (ueber && kopf.datum) return 3;
  if (ueber || kopf.datum) return 2;
  return 0;
}

bool tabelleSchreiben(const Listendaten& d, const Tabellenkopf& kopf, const QString& pfad, QString* fehler) {
  const QString temp = pfad + QStringLiteral(".tmp");
  QFile::remove(temp);
  const QByteArray tempname = QFile::encodeName(temp);
  lxw_workbook* wb = workbook_new(tempname.constData());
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

  auto datumzelle = [](const QDate& q) {
    lxw_datetime dt{};
    dt.year = q.year();
    dt.month = q.month();
    dt.day = q.day();
    return dt;
  };

  const int n = d.spalten.size();
  const int kopfzeile = tabellenkopfzeilen(kopf);
  const QByteArray leer;
  QVector<int> breite(n, 0);
  auto rechts = [&](int c) { return c < kHoechstspalten && d.spalten[c].ausrichtung == 1; };
  // Displayed width of a cell, for fitting the columns.
  auto merken = [&](int c, const QString& text, const Zellwert& z) {
    int b = text.size();
    if (z.art == Zellart::Datum) b = 10;
    if (z.art == Zellart::Zahl && rechts(c)) b = QLocale(QLocale::German).toString(z.zahl, 'f', 2).size();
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
  for (int r = 0; r < d.zeilen.size(); ++r) {
    const lxw_row_t zeile = lxw_row_t(kopfzeile + 1 + r);
    for (int c = 0; c < n; ++c) {
      const QString t = d.zelle(r, c);
      if (t.isEmpty()) continue;
      const Zellwert z = zellwert(t);
      merken(c, t, z);
      switch (z.art) {
        case Zellart::Zahl:
          worksheet_write_number(ws, zeile, lxw_col_t(c), z.zahl, rechts(c) ? rechtsZahl : nullptr);
          break;
        case Zellart::Datum: {
          lxw_datetime dt = datumzelle(z.datum);
          worksheet_write_datetime(ws, zeile, lxw_col_t(c), &dt, rechts(c) ? rechtsDatum : datum);
          break;
        }
        case Zellart::Text:
          worksheet_write_string(ws, zeile, lxw_col_t(c), t.toUtf8().constData(), rechts(c) ? rechtsZahl : nullptr);
          break;
      }
    }
  }
  for (int c = 0; c < n; ++c)
    worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qBound(4, breite[c], 80) + 2.0, rechts(c) ? rechtsZahl : nullptr);

  const lxw_error e = workbook_close(wb);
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

// ------------------------------------------------------------------ HTML export

QString htmltitel(bool datum, const QString& tagesdatum, const QString& kopftext) {
  return (datum ? tagesdatum + QStringLiteral("   ") : QString()) + kopftext;
}

void fusszeileanzahlText(bool anzahlAn, int seite, int seitenanzahl, int datensaetze, QString* text) {
  // The count as the desktop wrote a number: a blank in the place of the sign.
  if (anzahlAn && seite == seitenanzahl)
    *text = QStringLiteral("Anzahl Datensätze: ") + (datensaetze < 0 ? QString() : QStringLiteral(" ")) +
            QString::number(datensaetze);
}

void fusszeileseiteText(bool seitenzahlenAn, int seite, int seitenanzahl, QString* text) {
  if (seitenzahlenAn && seitenanzahl >= 2)
    *text = QStringLiteral("Seite %1 von %2").arg(seite).arg(seitenanzahl);
}

// ------------------------------------------------------------------ opening files

void dateioeffnerSetzen(Dateioeffner o) { oeffner() = std::move(o); }

bool dateioeffnen(const QString& pfad) {
  if (oeffner()) return oeffner()(pfad);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}

// ------------------------------------------------------------------ showing the list window

void zwischenlisteAnzeigen(QWidget* eltern) {
  if (listenanzeiger()) {
    listenanzeiger()(eltern);
    return;
  }
  EA_Zwischenliste w(eltern);
  w.laden();
  w.exec();
  mauszeigerNormal();
}

void zwischenlisteAnzeigerSetzen(std::function<void(QWidget*)> anzeiger) { listenanzeiger() = std::move(anzeiger); }

bool zwischenlisteUebergeben(const Gitter& gridli, QWidget* eltern) {
  return zwischenlisteUebergeben(gridli.liste(), eltern);
}

bool zwischenlisteUebergeben(const Liste& liste, QWidget* eltern) {
  QString fehler;
  if (!listeSchreiben(liste, datenordner + QStringLiteral("gridli.txt"), &fehler)) {
    mauszeigerNormal();
    dialoge().meldung(fehler, Symbol::Information);
    return false;
  }
  zwischenlisteAnzeigen(eltern);
  return true;
}

// ------------------------------------------------------------------ the window

EA_Zwischenliste::EA_Zwischenliste(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("EA_Zwischenliste"));
  setWindowTitle(QStringLiteral("Daten listen"));

  gridli = new Gitter(this);
  gridli->setObjectName(QStringLiteral("gridli"));
  gridli->allowedit(true);
  gridli->allowdelete(true);
  gridli->allowmultiselect(true);
  gridli->autosort(true);
  gridli->showgrid(true);

  comexcel = new QPushButton(QStringLiteral("&Excel-Auswertung"), this);
  comtext = new QPushButton(QStringLiteral("&Text-Auswertung"), this);
  roexplorer[0] = new QPushButton(QStringLiteral("Stan&dard-Explorer"), this);
  roexplorer[1] = new QPushButton(QStringLiteral("&Internet-Explorer"), this);
  cmdschliessen = new QPushButton(QStringLiteral("&Schließen"), this);
  hilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
  comexcel->setObjectName(QStringLiteral("comexcel"));
  comtext->setObjectName(QStringLiteral("comtext"));
  roexplorer[0]->setObjectName(QStringLiteral("roexplorer0"));
  roexplorer[1]->setObjectName(QStringLiteral("roexplorer1"));
  cmdschliessen->setObjectName(QStringLiteral("cmdschliessen"));
  hilfe->setObjectName(QStringLiteral("hilfe"));
  for (QPushButton* b : {comexcel, comtext, roexplorer[0], roexplorer[1], cmdschliessen, hilfe})
    b->setAutoDefault(false);

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(comexcel);
  knoepfe->addWidget(comtext);
  knoepfe->addWidget(roexplorer[0]);
  knoepfe->addWidget(roexplorer[1]);
  knoepfe->addStretch();
  knoepfe->addWidget(hilfe);
  knoepfe->addWidget(cmdschliessen);
  auto* l = new QVBoxLayout(this);
  l->addWidget(gridli, 1);
  l->addLayout(knoepfe);

  connect(comexcel, &QPushButton::clicked, this, [this] { comexcel_Click(); });
  connect(comtext, &QPushButton::clicked, this, [this] { comtext_Click(); });
  connect(roexplorer[0], &QPushButton::clicked, this, [this] { roexplorer_Click(0); });
  connect(roexplorer[1], &QPushButton::clicked, this, [this] { roexplorer_Click(1); });
  schliessenknopf(cmdschliessen, this);
  hilfeknopf(hilfe, QStringLiteral("EA_Zwischenliste"));

  popupliste = zeilenmenue(this, QList<Menuepunkt>{
                                     {QStringLiteral("Übergabe an &Texteditor"), [this] { popzeile_Click(0); }, {}},
                                     {QStringLiteral("Übergabe an &Excel"), [this] { popzeile_Click(1); }, {}},
                                     {QStringLiteral("Übergabe an &Standard-Explorer"), [this] { popzeile_Click(2); }, {}},
                                     {QStringLiteral("Übergabe an &Internet-Explorer"), [this] { popzeile_Click(3); }, {}},
                                     {QString(), {}, {}},
                                     {QStringLiteral("&Schließen"), [this] { popzeile_Click(5); }, {}},
                                 });
  popupliste->setTitle(QStringLiteral("Liste"));
  // Here every mouse button opens the list's menu, not only the right one.
  auto menue = [this](int) { popupliste->popup(QCursor::pos()); };
  connect(gridli, &Gitter::mausereignis, this, menue);
  connect(gridli, &Gitter::kontextereignis, this, menue);

  connect(gridli, &Gitter::fusszeileanzahl, this, [](int seite, int anzahl, int datensaetze, QString* text) {
    fusszeileanzahlText(einstellungszahl[ez::BerichtAnzahlDatensaetze] == 1, seite, anzahl, datensaetze, text);
  });
  connect(gridli, &Gitter::fusszeileseite, this, [](int seite, int anzahl, QString* text) {
    fusszeileseiteText(einstellungszahl[ez::BerichtSeitenzahlen] == 1, seite, anzahl, text);
  });
}

EA_Zwischenliste::~EA_Zwischenliste() = default;

void EA_Zwischenliste::laden() {
  if (QScreen* s = QApplication::primaryScreen()) setGeometry(s->availableGeometry());
  gridli->listeladen(datenordner + QStringLiteral("gridli.txt"));

  // A column whose first cell reads as a date sorts as dates.
  if (gridli->zeilenanzahl() > 0)
    for (int c = 1; c <= gridli->spaltenanzahl(); ++c)
      if (alsdatum(gridli->zellentext(1, c)).isValid()) gridli->spaltenobjekt(c).typ(Gitter::Datum);

  if (einstellungszahl[ez::Listenausgabe] == 1)
    roexplorer_Click(0);
  else if (einstellungszahl[ez::Listenausgabe] == 2)
    comtext_Click();

  if (einstellungszahl[ez::ZwischenlisteSpaltenAnpassen] == 1)
    for (int c = 1; c <= gridli->spaltenanzahl(); ++c) {
      gridli->spaltenbreiteanpassen(c);
      if (gridli->spaltenobjekt(c).breite() < 400) gridli->spaltenobjekt(c).breite(400);
    }
  mauszeigerNormal();
}

bool EA_Zwischenliste::leermelden() {
  if (gridli->zeilenanzahl() > 0) return false;
  mauszeigerNormal();
  dialoge().meldung(kKeineDaten, Symbol::Information);
  return true;
}

void EA_Zwischenliste::comexcel_Click() {
  if (leermelden()) return;
  excelfehler = 0;
  mauszeigerSanduhr();
  const QString ordner = datenordner + QStringLiteral("Excel/");
  QDir().mkpath(ordner);
  // A new workbook each time, as a new one opened in the spreadsheet program.
  const QString stamm = ordner + QStringLiteral("Liste_") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
  QString pfad = stamm + QStringLiteral(".xlsx");
  for (int i = 2; QFileInfo::exists(pfad); ++i) pfad = stamm + QStringLiteral("_%1.xlsx").arg(i);

  Tabellenkopf kopf;
  kopf.ueberschrift = einstellungstext[et::Berichtskopftext];
  kopf.datum = einstellungszahl[ez::BerichtskopfDatum] == 1;
  kopf.tagesdatum = tagesdatum;
  QString fehler;
  if (!tabelleSchreiben(listendaten(*gridli), kopf, pfad, &fehler)) {
    mauszeigerNormal();
    dialoge().meldung(fehler, Symbol::Information);
    return;
  }
  letztetabelle_ = pfad;
  mauszeigerNormal();
  if (!dateioeffnen(pfad)) {
    dialoge().meldung(QStringLiteral("Excel konnte nicht geöffnet werden!"), Symbol::Information);
    excelfehler = 1;
  }
}

void EA_Zwischenliste::comtext_Click() {
  if (leermelden()) return;
  if (einstellungstext[et::Textexporttrenner].isEmpty())
    einstellungstext[et::Textexporttrenner] = QStringLiteral(" | ");
  mauszeigerSanduhr();
  const QStringList zeilen =
      textauswertung(listendaten(*gridli), einstellungstext[et::Textexporttrenner],
                     einstellungszahl[ez::BerichtskopfDatum] == 1, tagesdatum, einstellungstext[et::Berichtskopftext]);
  textausgabeUebergeben(zeilen, this);
}

void EA_Zwischenliste::roexplorer_Click(int index) {
  Q_UNUSED(index);  // both buttons show the pages in the desktop's browser
  gridli->drucktitel(
      htmltitel(einstellungszahl[ez::BerichtskopfDatum] == 1, tagesdatum, einstellungstext[et::Berichtskopftext]));
  gridli->zeilenjeseite(einstellungszahl[ez::BerichtZeilenJeSeite]);
  gridli->seitenzahlen(einstellungszahl[ez::BerichtSeitenzahlen] == 1);
  const QString pfad = datenordner + QStringLiteral("report.htm");
  QString fehler;
  if (!gridli->htmlspeichern(pfad, &fehler)) {
    mauszeigerNormal();
    dialoge().meldung(fehler, Symbol::Information);
    return;
  }
  dateioeffnen(pfad);
}

void EA_Zwischenliste::popzeile_Click(int index) {
  switch (index) {
    case 0: comtext_Click(); break;
    case 1: comexcel_Click(); break;
    case 2: roexplorer_Click(0); break;
    case 3: roexplorer_Click(1); break;
    case 5: reject(); break;
    default: break;
  }
}

}  // namespace ebrix
