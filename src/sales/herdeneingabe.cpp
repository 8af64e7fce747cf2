/*
 * Builds the two herd entry windows: a shared base sets up the date box with its calendar, the
 * piglet grid and the buttons, and each window adds its own count, amount and pick-list boxes.
 * Nothing is checked or computed here: leaving a sale box hands all seven texts to
 * verkaufsboxenabgleichen and writes the results back, and a save packs the boxes, the marked
 * piglets and their disposal into a Vorgang for ferkelverkaufspeichern or ferkelverlustspeichern.
 * Only after a successful save do the pick lists gain entries, and the piglet grid is then read
 * anew. Each constructor builds its own boxes, calls rahmenanlegen, and only then sets the tab
 * order, because ferkelauswahl exists only after rahmenanlegen.
 */
#include "sales/herdeneingabe.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSize>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/fenstergroesse.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "movements/ferkelbilanz.h"
#include "core/zahlanzeige.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

namespace {

// A count box of the herd windows: 0 to 999, held there before every typed key (a dropped one too)
// and when it is left.
Ferkelanzahlfeld* stueckzahlfeld(QLineEdit* tz) {
  auto* h = new Ferkelanzahlfeld(tz, 0, 999);
  h->min = 0;
  h->max = 999;
  return h;
}

// A line box of at most laenge characters, named so the form code can find it by its old box name.
QLineEdit* zeile(QWidget* eltern, const char* name, int laenge) {
  auto* t = new QLineEdit(eltern);
  t->setObjectName(name);
  t->setMaxLength(laenge);
  // Room for what may be typed (and for a computed amount), however the pick lists beside it widen.
  t->setMinimumWidth(zeichenbreite(t, laenge < 8 ? laenge + 1 : 12));
  return t;
}

// An editable pick list filled from the first column of sql, so "select *" lists take the table's
// first column. NoInsert keeps Enter from adding the typed text to the list. On a database error
// the message is shown and the box is still returned, with whatever rows were read.
QComboBox* auswahl(QWidget* eltern, const QString& name, int breite, const QString& sql) {
  auto* k = new QComboBox(eltern);
  k->setObjectName(name);
  k->setEditable(true);
  k->setInsertPolicy(QComboBox::NoInsert);
  auswahlfeld(k, breite);
  // Room for a whole entry of the field's width, and the arrow.
  k->setMinimumWidth(k->fontMetrics().horizontalAdvance(QString(breite, u'n')) + 30);
  Listenumbau umbau(k);
  try {
    Abfrage a = datenbank().abfrage(sql);
    while (a.naechste()) k->addItem(sqltext(a.wert(0)));
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  }
  // Without these the box would show the first entry; a new entry starts with an empty text.
  k->setCurrentIndex(-1);
  k->setEditText(QString());
  return k;
}

// The arrows as high as their box, so the count stays one line.
void pfeileanpassen(Zaehlerpfeile* pfeile, QLineEdit* tz) {
  // With an odd height, say 21, each arrow is 21 x 10 and the frame 21 x 20, so the two halves
  // fill it exactly.
  const int hoehe = tz->sizeHint().height();
  for (QToolButton* k : {pfeile->hoch(), pfeile->runter()}) k->setFixedSize(hoehe, hoehe / 2);
  pfeile->setFixedSize(hoehe, 2 * (hoehe / 2));
}

// Shared by both windows' mother sow lists: only animals of Art 'Sau', the same kind
// muttersausuchen looks up at save time.
const QString sauenabfrage = QStringLiteral("select Nummer from Sauen where Art = 'Sau' order by Nummer");

}  // namespace

// ---------------------------------------------------------------------------------------------
Herdeneingabefenster::Herdeneingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle,
                                           QWidget* eltern)
    : Listeneingabefenster(li, fenstername, tabelle, eltern) {
  // The date box and calendar are made here so that both windows can place tdat and calender in
  // their own grids before rahmenanlegen lays out the rest.
  tdat = zeile(this, "tdat", 10);
  erstesfeld_ = tdat;
  datumsfeld(tdat);
  calender = new QToolButton(this);
  calender->setObjectName("calender");
  calender->setText("...");
  calender->setFocusPolicy(Qt::NoFocus);  // as in every entry form: Tab goes from the date to the next box
  calend = new QCalendarWidget(this);
  calend->setObjectName("calend");
  kalenderwahl(calend, calender, tdat);
}

// The booking boxes sit on the left and the piglet grid on the right with stretch 1, so extra
// width goes to the grid; the buttons go below.
void Herdeneingabefenster::rahmenanlegen(QWidget* buchungsdaten, const QString& ueberschrift, Ferkelordnung ordnung) {
  auto* haupt = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  oben->addWidget(buchungsdaten);
  ferkelauswahl = new Ferkelauswahl(ordnung, ueberschrift, this);
  // A read-only list: piglets leave only through the booking, never by an edit or the Del key.
  ferkelauswahl->gridli()->autosort(true);
  ferkelauswahl->gridli()->allowedit(false);
  ferkelauswahl->gridli()->allowdelete(false);
  oben->addWidget(ferkelauswahl, 1);
  haupt->addLayout(oben, 1);

  haupt->addLayout(knoepfezeile());
  // The calendar was created before the later widgets; raising it keeps it from being drawn under
  // them when it opens.
  calend->raise();
  ferkelauswahl->ferkeleinlesen();
  entwurfsgroesse(this, QSize(980, 520));
}

QList<QWidget*> Herdeneingabefenster::knoepfe() const { return {ok[0], ok[1], ok[2], abbrechen}; }

// speichern is the window's own save; nachspeichern runs only when the row was written, so neither
// a reasons box nor a No at a question adds pick-list entries. Both Fehler and Abgebrochen return
// false.
bool Herdeneingabefenster::uebernehmen(qint64 id) {
  const Speicherergebnis r = speichern(id);
  if (!r.gespeichert()) return false;
  nachspeichern(r);
  return true;
}

// Piglets booked out by this save are never offered (or booked out) again: a grid that cannot be read
// anew closes the window.
void Herdeneingabefenster::nachuebernehmen() { ferkelauswahl->ferkeleinlesen(); }

// ---------------------------------------------------------------------------------------------
EB_Verkauf_Ferkel_Eingabe::EB_Verkauf_Ferkel_Eingabe(Gitter* li, QWidget* eltern)
    : Herdeneingabefenster(li, "EB_Verkauf_Ferkel_Eingabe", "Ferkelverkauf", eltern) {
  setWindowTitle("Ferkeleinkäufe und Ferkelverkäufe eingeben/ändern");
  auto* rahmen = new QGroupBox("Buchungsdaten", this);
  auto* g = new QGridLayout(rahmen);
  const char* namen[] = {"tz0", "tz1", "tz2", "tz3", "tz4", "tz5", "tz6"};
  // Counts take 3 characters, matching their 0..999 range; amounts and weights take 8.
  for (int i = 0; i < 7; ++i) tz[size_t(i)] = zeile(rahmen, namen[i], i < 2 ? 3 : 8);
  for (int i = 0; i < 2; ++i) {
    UpDown[size_t(i)] = new Zaehlerpfeile(rahmen);
    UpDown[size_t(i)]->setObjectName(QStringLiteral("UpDown%1").arg(i));
    QLineEdit* t = tz[size_t(i)];
    Ferkelanzahlfeld* h = stueckzahlfeld(t);
    // Leaving a count box applies the sale rules for that box, but only when its text was changed.
    h->beimVerlassen = [this, i] { regeln(i); };
    h->nurNachAenderung = true;
    zaehlerpfeile(UpDown[size_t(i)], t, [h](int schritt) { h->verstellen(schritt); });
    pfeileanpassen(UpDown[size_t(i)], t);
  }
  // A box only passed (Tab without a change) runs no rule: a stored sale opened to add a customer
  // keeps its amounts.
  for (int i = 2; i < 7; ++i)
    zahlenfeld(tz[size_t(i)], 2, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this, i] { regeln(i); })
        ->nurNachAenderung = true;
  // The customer list takes the first column of Stammdaten_Kunde, and the pen list the pen table
  // ordered by Inhalt.
  kom[0] = auswahl(rahmen, "kom0", 20, "select * from Stammdaten_Kunde");
  kom[1] = auswahl(rahmen, "kom1", 15, sauenabfrage);
  kom[2] = auswahl(rahmen, "kom2", 20, "select DISTINCT Kommentar from Ferkelverkauf");
  // The pen takes no more than Stallnr holds.
  kom[3] = auswahl(rahmen, "kom3", stallbreite, "select * from Stammdaten_Stallnummer order by Inhalt");

  g->addWidget(new QLabel("Datum:", rahmen), 0, 0);
  g->addWidget(tdat, 0, 1);
  g->addWidget(calender, 0, 2);
  const char* texte[] = {"Anzahl Einkauf:", "Anzahl Verkauf:", "Preis je Stück:", "Einnahmen:",
                         "Ausgaben:", "Gewicht je Stück (kg):", "Gesamtgewicht (kg):"};
  for (int i = 0; i < 7; ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(texte[i]), rahmen), i + 1, 0);
    g->addWidget(tz[size_t(i)], i + 1, 1);
    if (i < 2) g->addWidget(UpDown[size_t(i)], i + 1, 2);
  }
  // The pen box sits beside the purchase count in row 1, since only a purchase brings piglet
  // animals into a pen.
  auto* einbuchen = new QLabel("--->Einkauf einbuchen in Stallnr / Box", rahmen);
  einbuchen->setWordWrap(true);  // on one line it made the window wider than a 1024-pixel screen
  g->addWidget(einbuchen, 1, 3);
  g->addWidget(kom[3], 1, 4);
  const char* komtexte[] = {"Kunde:", "Muttersau (Nummer):", "Kommentar:"};
  for (int i = 0; i < 3; ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(komtexte[i]), rahmen), i + 8, 0);
    // Customer, sow and comment span four columns, so that they line up under the pen box.
    g->addWidget(kom[size_t(i)], i + 8, 1, 1, 4);
  }
  g->setRowStretch(11, 1);
  rahmenanlegen(rahmen, "Aufgrund des Ferkelverkaufs...", Ferkelordnung::Geburtsdatum);
  // The pen comes right after the purchase count, just as it stands beside it in the grid.
  tabreihenfolge(QList<QWidget*>{tdat, tz[0], kom[3], tz[1], tz[2], tz[3], tz[4], tz[5], tz[6], kom[0], kom[1], kom[2]} +
                 ferkelauswahl->tabfelder() + knoepfe());

  // Every text change of the sale count passes through verkaufsanzahlgeaendert, which acts only
  // for a new row.
  connect(tz[1], &QLineEdit::textChanged, this, [this] { verkaufsanzahlgeaendert(); });
  // A count clicked in the piglet grid is written into the sale count.
  connect(ferkelauswahl, &Ferkelauswahl::anzahlgeklickt, this,
          [this](int n) { Ferkelauswahl::klickanzahlschreiben(tz[1], n); });
}

void EB_Verkauf_Ferkel_Eingabe::verkaufsanzahlgeaendert() {
  // An old sale is never matched to piglets by its count: they would be other piglets than sold.
  // Marks set by hand stay (nachanzahlmarkieren).
  if (!neumodus()) return;
  ferkelauswahl->nachanzahlmarkieren(stueckzahl(tz[1]->text()));
}

// Takes a snapshot of all seven texts and their typed flags, runs the rule, and writes all seven
// back. For example, after takings 100 have been typed and the sale count 4 is left (i = 1), the
// untyped price becomes 25,00.
void EB_Verkauf_Ferkel_Eingabe::regeln(int i) {
  Verkaufsboxen werte;
  Verkaufsboxengetippt getippt;
  for (size_t k = 0; k < 7; ++k) {
    werte[k] = tz[k]->text();
    getippt[k] = ebrix::getippt(tz[k]);
  }
  verkaufsboxenabgleichen(werte, i, getippt);
  for (int k = 0; k < 7; ++k) regelschreiben(tz[size_t(k)], werte[size_t(k)]);
}

// The pen box is not cleared, so it keeps its value from one new entry to the next.
void EB_Verkauf_Ferkel_Eingabe::neuanzeigen() {
  regelschreiben(tdat, tagesdatum);
  regelschreiben(tz[0], "0");
  regelschreiben(tz[1], "0");
  // Called directly so that the grid marks follow the reset sale count of 0.
  verkaufsanzahlgeaendert();
  for (int i = 2; i < 7; ++i) regelschreiben(tz[size_t(i)], "0,00");
  for (int i = 0; i < 3; ++i) regelschreiben(kom[size_t(i)], QString());
}

void EB_Verkauf_Ferkel_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(tdat, feld("Datum"));
  regelschreiben(tz[0], feld("Anzahl_Einkauf"));
  regelschreiben(tz[1], feld("Anzahl_Verkauf"));
  const char* felder[] = {"Preis_je_Stück", "Einnahmen", "Ausgaben", "Stück_Gewicht_kg", "Gesamtgewicht_kg"};
  // The stored amounts and weights are passed through geldformat so they look as they would when
  // typed. The pen box is not filled from the row.
  for (int i = 0; i < 5; ++i) regelschreiben(tz[size_t(i + 2)], geldformat(feld(QString::fromUtf8(felder[i]))));
  regelschreiben(kom[0], feld("Kunde"));
  regelschreiben(kom[1], feld("Muttersau"));
  regelschreiben(kom[2], feld("Kommentar"));
}

// The raw texts are passed on unchecked; ferkelverkaufspeichern runs the checks and asks the
// questions. An id of 0 makes a new row.
Speicherergebnis EB_Verkauf_Ferkel_Eingabe::speichern(qint64 id) {
  Ferkelverkaufsvorgang v;
  v.id = id;
  v.eingabe.datum = tdat->text();
  for (int i = 0; i < 7; ++i) v.eingabe.tz[size_t(i)] = tz[size_t(i)]->text();
  v.eingabe.kunde = kom[0]->currentText();
  v.eingabe.muttersau = kom[1]->currentText();
  v.eingabe.kommentar = kom[2]->currentText();
  v.eingabe.stall = kom[3]->currentText();
  v.ferkel = ferkelauswahl->markierte();
  v.abgang = ferkelauswahl->abgang();
  return ferkelverkaufspeichern(datenbank(), v);
}

void EB_Verkauf_Ferkel_Eingabe::nachspeichern(const Speicherergebnis& r) {
  // Entries are added only when the save reports them as new. The pen is added through feldtext at
  // stallbreite, the width of the pen column.
  if (r.kundeneu) auswahlergaenzen(kom[0], sqltext(kom[0]->currentText()));
  if (r.stallneu) auswahlergaenzen(kom[3], feldtext(kom[3]->currentText(), stallbreite));
}

// ---------------------------------------------------------------------------------------------
EB_Verluste_Ferkel_Eingabe::EB_Verluste_Ferkel_Eingabe(Gitter* li, QWidget* eltern)
    : Herdeneingabefenster(li, "EB_Verluste_Ferkel_Eingabe", "Verluste", eltern) {
  setWindowTitle("Verluste von Ferkel eingeben/ändern");
  auto* rahmen = new QGroupBox("Buchungsdaten", this);
  auto* g = new QGridLayout(rahmen);
  // The loss count takes 3 characters and the costs take 8.
  tz[0] = zeile(rahmen, "tz0", 3);
  tz[1] = zeile(rahmen, "tz1", 8);
  UpDown = new Zaehlerpfeile(rahmen);
  UpDown->setObjectName("UpDown0");
  pfeileanpassen(UpDown, tz[0]);
  // Any change of the count by key or arrow clears the piglet marks, unless marked by hand.
  Ferkelanzahlfeld* anzahl = stueckzahlfeld(tz[0]);
  anzahl->zusatz = [this] { ferkelauswahl->nachanzahlentmarken(); };
  zaehlerpfeile(UpDown, tz[0], [anzahl](int schritt) { anzahl->verstellen(schritt); });
  // The costs follow no rule: unlike in the sale window, nothing is derived from the count.
  zahlenfeld(tz[1], 2);
  kom[0] = auswahl(rahmen, "kom0", 20, "select DISTINCT Grund from Verluste");
  kom[1] = auswahl(rahmen, "kom1", 15, sauenabfrage);
  kom[2] = auswahl(rahmen, "kom2", 20, "select DISTINCT Kommentar from Verluste");
  // Reason, comment and remark offer the distinct values already used in Verluste.
  kom[3] = auswahl(rahmen, "kom3", 20, "select DISTINCT Bemerkung from Verluste");

  g->addWidget(new QLabel("Datum:", rahmen), 0, 0);
  g->addWidget(tdat, 0, 1);
  g->addWidget(calender, 0, 2);
  g->addWidget(new QLabel("Anzahl Verluste:", rahmen), 1, 0);
  g->addWidget(tz[0], 1, 1);
  g->addWidget(UpDown, 1, 2);
  g->addWidget(new QLabel("Kosten (Wert der Ferkel):", rahmen), 2, 0);
  g->addWidget(tz[1], 2, 1);
  const char* komtexte[] = {"Grund des Verlustes:", "Muttersau (Nummer):", "Kommentar:", "Bemerkung:"};
  for (int i = 0; i < 4; ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(komtexte[i]), rahmen), i + 3, 0);
    g->addWidget(kom[size_t(i)], i + 3, 1, 1, 2);
  }
  g->setRowStretch(7, 1);
  // Losses list the piglets by pen, whereas sales list them by birth date.
  rahmenanlegen(rahmen, "Aufgrund des Ferkelverlustes...", Ferkelordnung::Stall);
  tabreihenfolge(QList<QWidget*>{tdat, tz[0], tz[1], kom[0], kom[1], kom[2], kom[3]} + ferkelauswahl->tabfelder() +
                 knoepfe());
  connect(ferkelauswahl, &Ferkelauswahl::anzahlgeklickt, this,
          [this](int n) { Ferkelauswahl::klickanzahlschreiben(tz[0], n); });
}

// All four pick lists are cleared here, including the remark.
void EB_Verluste_Ferkel_Eingabe::neuanzeigen() {
  regelschreiben(tdat, tagesdatum);
  regelschreiben(tz[0], "0");
  regelschreiben(tz[1], "0,00");
  for (QComboBox* k : kom) regelschreiben(k, QString());
}

void EB_Verluste_Ferkel_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(tdat, feld("Datum"));
  regelschreiben(tz[0], feld("Anzahl_Ferkel"));
  regelschreiben(tz[1], geldformat(feld("Kosten")));
  const char* felder[] = {"Grund", "Muttersau", "Kommentar", "Bemerkung"};
  for (int i = 0; i < 4; ++i) regelschreiben(kom[size_t(i)], feld(felder[i]));
}

Speicherergebnis EB_Verluste_Ferkel_Eingabe::speichern(qint64 id) {
  Ferkelverlustvorgang v;
  v.id = id;
  // Filled in the order of Ferkelverlusteingabe's fields; reordering that struct would put these
  // texts into the wrong fields without any error.
  v.eingabe = {tdat->text(),          tz[0]->text(),        tz[1]->text(),        kom[0]->currentText(),
               kom[1]->currentText(), kom[2]->currentText(), kom[3]->currentText()};
  v.ferkel = ferkelauswahl->markierte();
  v.abgang = ferkelauswahl->abgang();
  return ferkelverlustspeichern(datenbank(), v);
}

void EB_Verluste_Ferkel_Eingabe::nachspeichern(const Speicherergebnis&) {
  // Adds the current text of all four lists after every successful save, with no check of the
  // result's flags.
  for (QComboBox* k : kom) auswahlergaenzen(k, sqltext(k->currentText()));
}

}  // namespace ebrix
