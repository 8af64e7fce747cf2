/*
 * Backs the settings dialog. The free functions move values between Einstellungsformwerte and the
 * EO_Einstellungen window options: einstellungsformlesen reads them for display,
 * einstellungsformuebernehmen normalises and writes them back and returns a warning on far-off
 * cycle gaps, and einstellungenbestaetigen adds saving the settings file and the list reload flag.
 * The dialog only builds its three tab pages, fills them from einstellungsformlesen in its
 * constructor and hands werte() to einstellungenbestaetigen when Schließen is pressed. Box 3 of
 * the cycle gaps is never typed; tzahl_LostFocus recomputes it from boxes 0 and 1.
 */
#include "core/einstellungsform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/einstellungen.h"
#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// The value of a box's leading number as a whole number; 0 without one.
int ganzzahl(const QString& text) {
  // zahlwert's result is held to the 16-bit range and then truncated toward zero: "40000" gives
  // 32767, "6.9" gives 6.
  const double d = zahlwert(text);
  if (d > 32767) return 32767;
  if (d < -32768) return -32768;
  return int(d);
}

}  // namespace

Einstellungsformwerte einstellungsformlesen() {
  const Fensteroptionen o = optionenlesen(fensteroptionen::EO_Einstellungen);
  Einstellungsformwerte w;
  const int ausgabe = o.zahl(ez::Listenausgabe);
  // A stored choice outside 0 to 2 falls back to 0, so werteanzeigen's opti[w.listenausgabe]
  // always picks one of the three buttons.
  w.listenausgabe = ausgabe >= 0 && ausgabe <= 2 ? ausgabe : 0;
  // Each check entry maps through einstellungsformkon to its option index; any nonzero value
  // counts as checked.
  for (size_t i = 0; i < w.kon.size(); ++i) w.kon[i] = o.zahl(einstellungsformkon[i]) != 0;
  w.tsonst = o.text(et::Berichtskopftext);
  for (size_t i = 0; i < w.tzahl.size(); ++i) w.tzahl[i] = QString::number(o.zahl(einstellungsformtzahl[i]));
  w.sortierung1 = o.text(et::HauptlisteSortierung1);
  w.sortierung2 = o.text(et::HauptlisteSortierung2);
  return w;
}

// The derived farrowing-to-service gap: "30" and "6" give "36".
QString abstandferkelungbelegung(const QString& tzahl0, const QString& tzahl1) {
  return QString::number(ganzzahl(tzahl0) + ganzzahl(tzahl1));
}

void einstellungsformstandard(Einstellungsformwerte& w) {
  w.listenausgabe = 0;
  // Only the first nine check entries are reset; the others, tsonst and both sortings keep what
  // the window held.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8}) w.kon[i] = false;
  // In tzahl order; entry 3, 36, is the sum of entries 0 and 1 as abstandferkelungbelegung would
  // give it.
  static const char* const standard[10] = {"30", "6", "116", "36", "22", "365", "14", "60", "14", "1000"};
  for (int i = 0; i < 10; ++i) w.tzahl[i] = QString::fromLatin1(standard[i]);
}

QString einstellungsformuebernehmen(const Einstellungsformwerte& w) {
  // The stored options are read first, so those the window does not show keep their values when
  // written back.
  Fensteroptionen o = optionenlesen(fensteroptionen::EO_Einstellungen);
  o.setzen(ez::Listenausgabe, w.listenausgabe);
  for (size_t i = 0; i < w.kon.size(); ++i) o.setzen(einstellungsformkon[i], w.kon[i] ? 1 : 0);
  o.setzen(et::Berichtskopftext, w.tsonst);
  for (size_t i = 0; i < w.tzahl.size(); ++i) o.setzen(einstellungsformtzahl[i], ganzzahl(w.tzahl[i]));
  // A page length under 30, such as 10, is stored as 30.
  if (o.zahl(ez::BerichtZeilenJeSeite) < 30) o.setzen(ez::BerichtZeilenJeSeite, 30);

  QString erste = w.sortierung1, zweite = w.sortierung2;
  // A second sorting without a first moves up: ("", "Stallnr") becomes ("Stallnr", ""); the same
  // field twice keeps only the first.
  if (erste.isEmpty()) {
    erste = zweite;
    zweite.clear();
  }
  if (erste == zweite) zweite.clear();
  o.setzen(et::HauptlisteSortierung1, erste);
  o.setzen(et::HauptlisteSortierung2, zweite);
  optionenschreiben(o);

  struct Bereich {
    ez::Index index;
    int von, bis;
    const char* zeile;
  };
  // Each gap is checked against the option value just set, not the typed text; a value outside von
  // to bis, say 45 days from farrowing to weaning, adds its line with the average.
  static const Bereich bereiche[] = {
      {ez::TageFerkelungAbsetzung, 20, 40, "...der Abstand Ferkelung-Absetzung = 30 Tage"},
      {ez::TageAbsetzungBelegung, 3, 14, "...der Abstand Absetzung-Belegung = 6 Tage"},
      {ez::TageBelegungFerkelung, 102, 130, "...der Abstand Belegung-Ferkelung = 116 Tage"},
      {ez::TageBelegungTraechtigkeit, 10, 34, "...der Abstand Belegung-Trächtigkeitskontrolle = 22 Tage"}};
  QString zeilen;
  for (const Bereich& b : bereiche) {
    const int v = o.zahl(b.index);
    if (v < b.von || v > b.bis) zeilen += QString::fromUtf8(b.zeile) + zeilenumbruch;
  }
  // Only when at least one gap is out of range is a text returned; the options are written either
  // way.
  if (zeilen.isEmpty()) return {};
  return "Bitte beachten Sie folgende durchschnittliche Abstände:" + zeilenumbruch + zeilenumbruch + zeilen +
         zeilenumbruch +
         "Sie haben (zum Teil) diese Abstände wesentlich überschritten. Dies ist unlogisch und sollte korrigiert "
         "werden. Trotzdem wird Ihre Eingabe jetzt akzeptiert.";
}

QStringList sortierfelder(Datenbank& db) {
  // The empty first entry lets a sorting be left unset; the rest are the column names of Sauen in
  // the order spalten gives them.
  QStringList l{QString()};
  for (const Spalte& s : db.spalten(QStringLiteral("Sauen"))) l << s.name;
  return l;
}

bool einstellungenbestaetigen(const Einstellungsformwerte& w, int zeilennummernvorher) {
  const QString warnung = einstellungsformuebernehmen(w);
  // The gap warning is only information: saving follows it in every case.
  if (!warnung.isEmpty()) dialoge().meldung(warnung, Symbol::Information);
  QString fehler;
  const bool geschrieben = einstellungenspeichern(&fehler);
  if (!geschrieben) dialoge().meldung(fehler, Symbol::Kritisch);
  // Compared with the value the window opened with; a change flags the main list for reload,
  // whether or not the file was written.
  if (einstellungszahl[ez::HauptlisteLaufendeNummer] != zeilennummernvorher) listeneuladen = 1;
  return geschrieben;
}

// ---------------------------------------------------------------- window

EO_Einstellungen::EO_Einstellungen(QWidget* eltern) : QDialog(eltern) {
  setObjectName("EO_Einstellungen");
  setWindowTitle("Einstellungen");
  setModal(true);

  // Each check box is stored in kon at its index and named kon_i; the index, not the page, ties it
  // to einstellungsformkon.
  auto check = [this](int i, const char* text) {
    kon[i] = new QCheckBox(QString::fromUtf8(text));
    kon[i]->setObjectName(QString("kon_%1").arg(i));
    return kon[i];
  };
  auto zahlbox = [this](int i) {
    tzahl[i] = new QLineEdit;
    tzahl[i]->setObjectName(QString("tzahl_%1").arg(i));
    // Each box's length limit comes from einstellungsformbreite at the same index.
    tzahl[i]->setMaxLength(einstellungsformbreite[i]);
    tzahl[i]->setMinimumWidth(60);
    tzahl[i]->setMaximumWidth(70);
    // tzahl_LostFocus is given as the box's callback, which keeps the derived box 3 in step with
    // boxes 0 and 1.
    zahlenfeld(tzahl[i], 0, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this] { tzahl_LostFocus(); })
        ->fokusregel = Fokusregel::Markieren;
    return tzahl[i];
  };
  // Labels keep their one line: wrapped labels inside a tab page let the window come up too
  // small, squeezing and overlapping the boxes of the page.
  auto zeile = [](QFormLayout* f, const char* text, QWidget* w) { f->addRow(new QLabel(QString::fromUtf8(text)), w); };

  // Tab 1
  auto* seite1 = new QWidget;
  auto* listen = new QGroupBox("Listen darstellen in...");
  auto* lv = new QVBoxLayout(listen);
  static const char* const optitexte[3] = {
      "Zwischenliste um dann die Liste wahlweise im Standard-Explorer, im Internet-Explorer, im Texteditor oder "
      "in Excel anzuzeigen",
      "Standard-Explorer", "Texteditor"};
  // The button index is the value of listenausgabe.
  for (int i = 0; i < 3; ++i) {
    opti[i] = new QRadioButton(QString::fromUtf8(optitexte[i]));
    opti[i]->setObjectName(QString("opti_%1").arg(i));
    lv->addWidget(opti[i]);
  }
  auto* kopf = new QGroupBox("Folgende Daten im Berichtskopf schreiben");
  auto* kv = new QVBoxLayout(kopf);
  // Check indices 2 to 10 sit on this page, 0 and 1 on the cycle page.
  kv->addWidget(check(2, "Datum in Berichtskopf schreiben"));
  kv->addWidget(check(3, "Seite x von x in den Berichten ausgeben (nur Explorer)"));
  kv->addWidget(check(4, "Anzahl Datensätze auf der letzten Berichtseite mit ausgeben (nur Explorer)"));
  kv->addWidget(new QLabel("Zusätzlich folgenden Text im Berichtskopf schreiben"));
  tsonst = new QLineEdit;
  tsonst->setObjectName("tsonst");
  tsonst->setMaxLength(100);
  enteralstab(tsonst);
  kv->addWidget(tsonst);
  auto* f1 = new QFormLayout;
  zeile(f1,
        "Anzahl Datenzeile, die max. auf eine Bericht-/Listenseite ausgegeben werden (gilt nur für den "
        "Internet-Explorer und Standard-Explorer):",
        zahlbox(7));
  zeile(f1, "Anzahl Tage zwischen den Erinnerungen an die Datensicherung:", zahlbox(8));
  zeile(f1, "Durchschnittliches Geburtsgewicht je Ferkel in Gramm:", zahlbox(9));
  auto* v1 = new QVBoxLayout(seite1);
  v1->addWidget(listen);
  v1->addWidget(kopf);
  v1->addLayout(f1);
  v1->addWidget(check(5, "Im Hauptmodul in der ersten Zeile statt der Saunummer die laufende Nummer "
                         "(Datensatznummer) anzeigen"));
  v1->addWidget(check(6, "Die Spaltenbreite in der Zwischenliste immer auf die optimale Spaltenbreite anpassen"));
  v1->addWidget(check(7, "Das Löschen von Daten (egal welcher Art) nur nach Sicherheitsabfragen erlauben"));
  v1->addWidget(check(8, "Die Saunummer bei der Tiereingabe automatisch um eins erhöhen, sofern es sich um eine "
                         "Zahl handelt"));
  v1->addWidget(check(9, "Keine Warnmeldung ausgeben bei doppelten Tätowierungsnummern (Neueingabe Schweine)"));
  v1->addWidget(check(10, "Quittungston bei Dateneingaben ausschalten"));
  v1->addStretch();

  // Tab 2
  auto* seite2 = new QWidget;
  auto* abstaende = new QGroupBox("Abstände (Tage) zwischen den verschiedenen Zyklen");
  auto* f2 = new QFormLayout(abstaende);
  zeile(f2, "Anzahl Tage zwischen Absetzung nach Ferkelung:", zahlbox(0));
  zeile(f2, "Anzahl Tage zwischen Belegung nach Absetzung:", zahlbox(1));
  zeile(f2, "Anzahl Tage zwischen Ferkelung nach Belegung:", zahlbox(2));
  zeile(f2, "Anzahl Tage zwischen Belegung nach Ferkelung:", zahlbox(3));
  zeile(f2, "Anzahl Tage zwischen Trächtigkeitskontrolle nach Belegung:", zahlbox(4));
  zeile(f2, "Anzahl Tage zwischen dem Geburtsdatum und der ersten Belegung:", zahlbox(5));
  // Derived from the two boxes above it: shown, not typed.
  tzahl[3]->setReadOnly(true);
  tzahl[3]->setFocusPolicy(Qt::NoFocus);
  tzahl[3]->setStyleSheet("background-color: #d4d0c8;");
  auto* sonstige = new QGroupBox("Sonstige Zykluseinstellungen");
  auto* sv = new QVBoxLayout(sonstige);
  sv->addWidget(check(0, "Bei Zyklusdateneingaben die Zyklusabstände gegenseitig prüfen"));
  sv->addWidget(check(1, "Bei Zyklusdateneingaben die Abstände zum Geburtsdatum prüfen"));
  auto* f3 = new QFormLayout;
  zeile(f3, "Anzahl der Toleranztage für die Zyklusdatenprüfung:", zahlbox(6));
  sv->addLayout(f3);
  auto* hinweis = new QLabel(
      "Wichtiger Hinweis: Wenn Sie in die Bewegungsdaten gehen (z.B. Eingabe / Belegung), und dann das Modul "
      "wieder schließen, werden die Termine für sämtliche Bewegungsdaten und künftigen Termine automatisch neu "
      "berechnet.");
  hinweis->setWordWrap(true);
  auto* v2 = new QVBoxLayout(seite2);
  v2->addWidget(abstaende);
  v2->addWidget(sonstige);
  v2->addWidget(hinweis);
  v2->addStretch();

  // Tab 3
  auto* seite3 = new QWidget;
  auto* sortierung = new QGroupBox("Standard-Sortierung beim Programmstart");
  auto* f4 = new QFormLayout(sortierung);
  // Both lists get the Sauen columns as they are when the window is built.
  const QStringList felder = sortierfelder(datenbank());
  for (int i = 0; i < 2; ++i) {
    kom[i] = new QComboBox;
    kom[i]->setObjectName(QString("kom_%1").arg(i));
    kom[i]->addItems(felder);
  }
  zeile(f4, "1. Sortierung im Hauptmodul", kom[0]);
  zeile(f4, "2. Sortierung im Hauptmodul", kom[1]);
  auto* v3 = new QVBoxLayout(seite3);
  v3->addWidget(sortierung);
  v3->addStretch();

  sstab = new QTabWidget;
  sstab->setObjectName("sstab");
  sstab->addTab(seite1, "Allgemeines und Berichte/Listen");
  sstab->addTab(seite2, "Zyklusdaten");
  sstab->addTab(seite3, "Sonstige Einstellungen");

  hilfe = new QPushButton("&Hilfe");
  hilfe->setObjectName("hilfe");
  ok = new QPushButton("&Schließen");
  ok->setObjectName("ok");
  standard = new QPushButton("Standard-&Einstellung");
  standard->setObjectName("standard");
  // With auto-default off, Enter in a box presses none of the buttons.
  for (QPushButton* b : {hilfe, ok, standard}) b->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &EO_Einstellungen::ok_Click);
  connect(standard, &QPushButton::clicked, this, &EO_Einstellungen::standard_Click);
  hilfeknopf(hilfe, QStringLiteral("EO_Einstellungen"));
  formulartasten(this);  // Esc closes as the title bar does: the changes are discarded
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(hilfe);
  knoepfe->addStretch();
  knoepfe->addWidget(standard);
  knoepfe->addWidget(ok);

  auto* v = new QVBoxLayout(this);
  v->addWidget(sstab);
  v->addLayout(knoepfe);

  // Load
  sstab->setCurrentIndex(0);
  werteanzeigen(einstellungsformlesen());
  // Kept for einstellungenbestaetigen, which compares the running-number option against it at
  // close.
  zeilennummern_ = einstellungszahl[ez::HauptlisteLaufendeNummer];
}

Einstellungsformwerte EO_Einstellungen::werte() const {
  Einstellungsformwerte w;
  for (int i = 0; i < 3; ++i)
    if (opti[i]->isChecked()) w.listenausgabe = i;
  for (size_t i = 0; i < kon.size(); ++i) w.kon[i] = kon[i]->isChecked();
  w.tsonst = tsonst->text();
  for (size_t i = 0; i < tzahl.size(); ++i) w.tzahl[i] = tzahl[i]->text();
  w.sortierung1 = kom[0]->currentText();
  w.sortierung2 = kom[1]->currentText();
  return w;
}

void EO_Einstellungen::werteanzeigen(const Einstellungsformwerte& w) {
  opti[w.listenausgabe]->setChecked(true);
  for (size_t i = 0; i < kon.size(); ++i) kon[i]->setChecked(w.kon[i]);
  tsonst->setText(w.tsonst);
  for (size_t i = 0; i < tzahl.size(); ++i) regelschreiben(tzahl[i], w.tzahl[i]);
  // A stored field not among the columns makes findText return -1, leaving the list without a
  // selection, so werte() later reads it as "".
  kom[0]->setCurrentIndex(kom[0]->findText(w.sortierung1, Qt::MatchExactly | Qt::MatchCaseSensitive));
  kom[1]->setCurrentIndex(kom[1]->findText(w.sortierung2, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void EO_Einstellungen::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Sanduhr::allebeenden();  // the opener's hourglass ends with the window on screen
}

void EO_Einstellungen::ok_Click() {
  // The result is not used: the window closes even when the file could not be written, the error
  // having been shown.
  einstellungenbestaetigen(werte(), zeilennummern_);
  accept();
}

void EO_Einstellungen::standard_Click() {
  if (!dialoge().frage("Sollen die aktuellen Werte wirklich mit den Standard-Werten überschrieben werden?")) return;
  // Starts from the window's current values, so what einstellungsformstandard leaves alone keeps
  // what was typed; nothing is stored until Schließen.
  Einstellungsformwerte w = werte();
  einstellungsformstandard(w);
  werteanzeigen(w);
}

void EO_Einstellungen::tzahl_LostFocus() {
  // Recomputed after any number box loses focus: 30 and 6 in boxes 0 and 1 put 36 into box 3.
  regelschreiben(tzahl[3], abstandferkelungbelegung(tzahl[0]->text(), tzahl[1]->text()));
}

}  // namespace ebrix
