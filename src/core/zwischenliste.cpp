/*
 * Runs the list window: a grid loaded from gridli.txt in the data folder, with exports to a
 * spreadsheet workbook, to the text output window and to an HTML page opened in the desktop's
 * program. Callers write the list with zwischenlisteSchreiben or zwischenlisteUebergeben, after
 * which laden reads that file. Tests can replace the window and the file opener; both replacements
 * live in function-local statics. laden records the grid's column types before it retypes
 * date-looking columns, and the spreadsheet export uses the recorded types. An hourglass started
 * by the caller is ended with Sanduhr::allebeenden before any message, or once the list is in
 * place.
 */
#include "core/zwischenliste.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "core/einstellungsnamen.h"
#include "core/fenstergroesse.h"
#include "core/formulartasten.h"
#include "core/listengitter.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "core/listenabschnitte.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// Created on first use and shared by dateioeffnerSetzen and dateioeffnen; while empty, files go to
// the desktop.
Dateioeffner& oeffner() {
  static Dateioeffner o;
  return o;
}

// Set by zwischenlisteAnzeigerSetzen; while empty, zwischenlisteAnzeigen runs the real window.
std::function<void(QWidget*)>& listenanzeiger() {
  static std::function<void(QWidget*)> a;
  return a;
}

const QString kKeineDaten = QStringLiteral("Es sind keine Daten in der Liste.");

// Whether the desktop names a program for the file's type. A desktop with xdg-open but no such
// program opens nothing while QDesktopServices reports success; without xdg-mime we cannot tell.
bool programmfuerdatei(const QString& pfad) {
  // Without xdg-mime nothing can be checked, so opening is attempted.
  const QString xdgmime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgmime.isEmpty()) return true;
  auto standardprogramm = [&](const QString& typ) {
    QProcess p;
    p.start(xdgmime, {QStringLiteral("query"), QStringLiteral("default"), typ});
    // A timeout after 5 s or a crashed query counts as unknown and also lets the opening proceed.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit) return true;  // unknown: try
    // xdg-mime prints the default program's desktop entry; empty output means no program is set
    // for the type.
    return !p.readAllStandardOutput().trimmed().isEmpty();
  };
  // The type comes from QMimeDatabase, for example text/html for report.htm.
  const QString typ = QMimeDatabase().mimeTypeForFile(pfad).name();
  if (standardprogramm(typ)) return true;
  // A browser may be known only as the handler of web addresses or through $BROWSER.
  if (typ == QLatin1String("text/html"))
    return !qEnvironmentVariableIsEmpty("BROWSER") || standardprogramm(QStringLiteral("x-scheme-handler/http"));
  // For example, a workbook with no program set for its type returns false here, so dateioeffnen
  // reports failure instead of the desktop's false success.
  return false;
}

}  // namespace

// ------------------------------------------------------------------ the list's content


Listendaten listendaten(const Gitter& g) { return g.liste(); }

// ------------------------------------------------------------------ HTML export

QString htmltitel(bool datum, const QString& tagesdatum, const QString& kopftext) {
  // With datum, the day's date and three blanks come before the header text; without it, the
  // header text stands alone.
  return (datum ? tagesdatum + QStringLiteral("   ") : QString()) + kopftext;
}

// Only the last page gets the count, and text is left unchanged otherwise. 42 records give "Anzahl
// Datensätze:  42" (a blank after the colon plus the sign's blank); -3 gives "Anzahl Datensätze:
// -3".
void fusszeileanzahlText(bool anzahlAn, int seite, int seitenanzahl, int datensaetze, QString* text) {
  // The count as the desktop wrote a number: a blank in the place of the sign.
  if (anzahlAn && seite == seitenanzahl)
    *text = QStringLiteral("Anzahl Datensätze: ") + (datensaetze < 0 ? QString() : QStringLiteral(" ")) +
            QString::number(datensaetze);
}

// A single page gets no number; page 2 of 3 reads "Seite 2 von 3".
void fusszeileseiteText(bool seitenzahlenAn, int seite, int seitenanzahl, QString* text) {
  if (seitenzahlenAn && seitenanzahl >= 2)
    *text = QStringLiteral("Seite %1 von %2").arg(seite).arg(seitenanzahl);
}

// ------------------------------------------------------------------ opening files

void dateioeffnerSetzen(Dateioeffner o) { oeffner() = std::move(o); }

// An installed opener decides alone. Otherwise the desktop is asked first whether any program
// takes the file, and only then is the file handed over.
bool dateioeffnen(const QString& pfad) {
  if (oeffner()) return oeffner()(pfad);
  if (!programmfuerdatei(pfad)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}

// ------------------------------------------------------------------ showing the list window

void zwischenlisteAnzeigen(QWidget* eltern) {
  // The replacement gets only the parent and loads nothing beforehand.
  if (listenanzeiger()) {
    listenanzeiger()(eltern);
    return;
  }
  // laden runs before exec, so an export chosen in the settings starts before the window appears.
  EA_Zwischenliste w(eltern);
  w.laden();
  w.exec();
}

void zwischenlisteAnzeigerSetzen(std::function<void(QWidget*)> anzeiger) { listenanzeiger() = std::move(anzeiger); }

bool zwischenlisteUebergeben(const Gitter& gridli, QWidget* eltern) {
  return zwischenlisteUebergeben(gridli.liste(), eltern);
}

// The inner block ends this function's hourglass before the message, and allebeenden also ends any
// the caller started.
bool zwischenlisteSchreiben(const Liste& liste, const Fortschritt& fortschritt) {
  QString fehler;
  bool ok = false;
  {
    Sanduhr uhr;
    ok = listeSchreiben(liste, datenordner + QStringLiteral("gridli.txt"), &fehler, fortschritt);
  }
  if (!ok) {
    Sanduhr::allebeenden();  // the caller's hourglass, before the message
    dialoge().meldung(fehler, Symbol::Information);
  }
  return ok;
}

bool zwischenlisteUebergeben(const Liste& liste, QWidget* eltern) {
  // When the write fails, the message has already been shown and no window opens.
  if (!zwischenlisteSchreiben(liste)) return false;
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
  // Without autoDefault, Enter in the dialog does not trigger an export button.
  for (QPushButton* b : {comexcel, comtext, roexplorer[0], roexplorer[1], cmdschliessen, hilfe})
    b->setAutoDefault(false);

  // Shown only while a spreadsheet is being written.
  meter = new QProgressBar(this);
  meter->setObjectName(QStringLiteral("meter"));
  meter->hide();

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(comexcel);
  knoepfe->addWidget(comtext);
  knoepfe->addWidget(roexplorer[0]);
  knoepfe->addWidget(roexplorer[1]);
  // Stretch factor 1 lets the bar take the free width of the button row while visible.
  knoepfe->addWidget(meter, 1);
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

  // The popzeile_Click indices follow the menu positions: 4 is the separator and 5 closes.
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
  // The button number is ignored; the menu opens at the cursor.
  connect(gridli, &Gitter::mausereignis, this, menue);
  connect(gridli, &Gitter::kontextereignis, this, menue);

  // The settings are read on each footer request, so a changed setting applies to the next page
  // output.
  connect(gridli, &Gitter::fusszeileanzahl, this, [](int seite, int anzahl, int datensaetze, QString* text) {
    fusszeileanzahlText(einstellungszahl[ez::BerichtAnzahlDatensaetze] == 1, seite, anzahl, datensaetze, text);
  });
  connect(gridli, &Gitter::fusszeileseite, this, [](int seite, int anzahl, QString* text) {
    fusszeileseiteText(einstellungszahl[ez::BerichtSeitenzahlen] == 1, seite, anzahl, text);
  });
}

EA_Zwischenliste::~EA_Zwischenliste() = default;

// Fills the screen first, then loads the file the caller wrote.
void EA_Zwischenliste::laden() {
  bildschirmfuellen(this);
  gridli->listeladen(datenordner + QStringLiteral("gridli.txt"));
  // spaltentypen_ is indexed from 0, the grid's columns from 1, and it is filled before the date
  // retyping below changes any type.
  spaltentypen_.clear();
  for (int c = 1; c <= gridli->spaltenanzahl(); ++c) spaltentypen_ << gridli->spaltenobjekt(c).typ();

  // A column whose first cell reads as a date sorts as dates (the exports keep the given types).
  if (gridli->zeilenanzahl() > 0)
    for (int c = 1; c <= gridli->spaltenanzahl(); ++c)
      if (alsdatum(gridli->zellentext(1, c)).isValid()) gridli->spaltenobjekt(c).typ(Gitter::Datum);

  // Listenausgabe 1 writes the HTML page at once, 2 opens the text window at once; any other value
  // only shows the list.
  if (einstellungszahl[ez::Listenausgabe] == 1)
    roexplorer_Click(0);
  else if (einstellungszahl[ez::Listenausgabe] == 2)
    comtext_Click();

  // Each column is fitted to its content and then widened to at least 400 if narrower.
  if (einstellungszahl[ez::ZwischenlisteSpaltenAnpassen] == 1)
    for (int c = 1; c <= gridli->spaltenanzahl(); ++c) {
      gridli->spaltenbreiteanpassen(c);
      if (gridli->spaltenobjekt(c).breite() < 400) gridli->spaltenobjekt(c).breite(400);
    }
  Sanduhr::allebeenden();  // the opener's hourglass ends with the list in place
}

// True means empty: the message has been shown and the caller stops.
bool EA_Zwischenliste::leermelden() {
  if (gridli->zeilenanzahl() > 0) return false;
  Sanduhr::allebeenden();  // the opener's too, when the list is empty at its start
  dialoge().meldung(kKeineDaten, Symbol::Information);
  return true;
}

void EA_Zwischenliste::comexcel_Click() {
  if (leermelden()) return;
  // excelfehler becomes 1 only when the workbook was saved but could not be opened.
  excelfehler = 0;
  // Optional, so the hourglass can end before the question and start again after it.
  std::optional<Sanduhr> uhr(std::in_place);
  const QString ordner = datenordner + QStringLiteral("Excel/");
  QDir().mkpath(ordner);
  // A new workbook each time, as a new one opened in the spreadsheet program.
  const QString stamm = ordner + QStringLiteral("Liste_") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
  QString pfad = stamm + QStringLiteral(".xlsx");
  // When a file with the same second's stamp exists, _2, _3 and so on are tried until a name is
  // free.
  for (int i = 2; QFileInfo::exists(pfad); ++i) pfad = stamm + QStringLiteral("_%1.xlsx").arg(i);

  Tabellenkopf kopf;
  kopf.ueberschrift = einstellungstext[et::Berichtskopftext];
  kopf.datum = einstellungszahl[ez::BerichtskopfDatum] == 1;
  kopf.tagesdatum = tagesdatum;
  QString fehler;
  Listendaten d = listendaten(*gridli);
  // Column c takes the type recorded at load time; a column beyond the record becomes Text.
  for (int c = 0; c < d.spalten.size(); ++c) d.spalten[c].typ = spaltentypen_.value(c, Listenspalte::Text);
  kopf.abschnitte = listenabschnitte(d);
  // When more rows exist than fit on a sheet below the header, the user chooses; No returns before
  // anything is written.
  if (d.zeilenanzahl() > tabellenzeilenplatz(kopf)) {
    uhr.reset();
    if (!dialoge().frage(QStringLiteral("Die Liste hat %1 Zeilen, ein Tabellenprogramm zeigt aber nur die ersten "
                                        "1.048.576 Zeilen eines Blattes. Sollen die Zeilen geschrieben werden, "
                                        "die darin Platz haben?")
                             .arg(QLocale(QLocale::German, QLocale::Germany).toString(d.zeilenanzahl()))))
      return;
    uhr.emplace();  // answered: the long write shows that it runs, as every other one
  }
  // A 0..0 range shows a busy bar until the first progress call sets the real total.
  meter->setRange(0, 0);
  meter->show();
  Tabellenbericht bericht;
  const bool ok = tabelleSchreiben(d, kopf, pfad, &fehler, [this](int zeile, int zeilen) {
    // The range is reset only when the total changes, then the current row is shown.
    if (meter->maximum() != zeilen) meter->setRange(0, zeilen);
    meter->setValue(zeile);
  }, &bericht);
  meter->hide();
  uhr.reset();
  if (!ok) {
    dialoge().meldung(fehler, Symbol::Information);
    return;
  }
  // Remembered only after a successful write.
  letztetabelle_ = pfad;
  if (!tabellenhinweis(bericht).isEmpty()) dialoge().meldung(tabellenhinweis(bericht), Symbol::Information);
  // The workbook stays saved even when no program opens it; the message gives its path.
  if (!dateioeffnen(pfad)) {
    dialoge().meldung(QStringLiteral("Excel konnte nicht geöffnet werden!") + zeilenumbruch + zeilenumbruch +
                          QStringLiteral("Die Tabelle wurde gespeichert unter:") + zeilenumbruch +
                          QDir::toNativeSeparators(pfad),
                      Symbol::Information);
    excelfehler = 1;
  }
}

void EA_Zwischenliste::comtext_Click() {
  if (leermelden()) return;
  // An empty separator is replaced by " | " and written back into the settings.
  if (einstellungstext[et::Textexporttrenner].isEmpty())
    einstellungstext[et::Textexporttrenner] = QStringLiteral(" | ");
  Sanduhr uhr;  // ended by the text window once its text is in place
  const QStringList zeilen =
      textauswertung(listendaten(*gridli), einstellungstext[et::Textexporttrenner],
                     einstellungszahl[ez::BerichtskopfDatum] == 1, tagesdatum, einstellungstext[et::Berichtskopftext]);
  textausgabeUebergeben(zeilen, this);
}

void EA_Zwischenliste::roexplorer_Click(int index) {
  Q_UNUSED(index);  // both buttons show the pages in the desktop's browser
  // Title, lines per page and page numbers are set from the current settings before every write.
  gridli->drucktitel(
      htmltitel(einstellungszahl[ez::BerichtskopfDatum] == 1, tagesdatum, einstellungstext[et::Berichtskopftext]));
  gridli->zeilenjeseite(einstellungszahl[ez::BerichtZeilenJeSeite]);
  gridli->seitenzahlen(einstellungszahl[ez::BerichtSeitenzahlen] == 1);
  // report.htm in the data folder is overwritten on each export.
  const QString pfad = datenordner + QStringLiteral("report.htm");
  QString fehler;
  if (!gridli->htmlspeichern(pfad, &fehler)) {
    Sanduhr::allebeenden();  // the opener's too, when this runs at the list's start
    dialoge().meldung(fehler, Symbol::Information);
    return;
  }
  if (!dateioeffnen(pfad))
    dialoge().meldung(QStringLiteral("Der Browser konnte nicht geöffnet werden!") + zeilenumbruch + zeilenumbruch +
                          QStringLiteral("Die Liste wurde gespeichert unter:") + zeilenumbruch +
                          QDir::toNativeSeparators(pfad),
                      Symbol::Information);
}

void EA_Zwischenliste::popzeile_Click(int index) {
  switch (index) {
    case 0: comtext_Click(); break;
    case 1: comexcel_Click(); break;
    case 2: roexplorer_Click(0); break;
    case 3: roexplorer_Click(1); break;
    case 5: reject(); break;
    // Index 4, the separator, and any unknown index do nothing.
    default: break;
  }
}

}  // namespace ebrix
