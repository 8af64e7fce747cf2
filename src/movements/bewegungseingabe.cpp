/*
 * Builds the dialog frame shared by the event entry forms and runs their save. The constructor
 * lays out a twelve-value header for the current animal, a date box with a floating calendar, and
 * the OK, stepping and cancel buttons; derived forms add their rows to feldlayout_. oeffnen runs
 * laden (pick lists, calendar date) and then aktivieren, which fills the header from the
 * Bewegungskontext and shows either the defaults (eingabemodus "Neu") or the current stored
 * record. okKlick finishes the focused input and checks it, then picks the animal rows and builds
 * a Bewegungsbuchung from the virtual hooks. It writes that booking with bewegungbuchen, runs each
 * follow-up step through nachDerBuchung, and then either fills the form anew or closes it.
 */
#include "movements/bewegungseingabe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/datumsabstaende.h"
#include "core/eingabehilfen.h"
#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/globals.h"
#include "core/listenfenster.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "movements/bewegungsarten.h"
#include "platform/dialoge.h"
#include "platform/ton.h"

namespace ebrix {

// QLabel handles the press first, then geklickt is emitted; the constructor routes it to
// kopfwertgeklickt with the header index.
void Kopfwert::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  emit geklickt();
}

namespace {

// spalte is the column name handed to Bewegungskontext::tierzelle and beschriftung the label
// shown. The position in kopf is also the index into bezschwein and the value kopfwertgeklickt
// receives.
struct Kopfspalte {
  const char* spalte;
  const char* beschriftung;
};
constexpr std::array<Kopfspalte, 12> kopf{{
    {"Art", "Art:"},
    {"Nummer", "Nummer:"},
    {"Gruppe", "Gruppe:"},
    {"Stallnr", "Stallnr:"},
    {"Anz_Belegungen", "Anzahl Belegungen:"},
    {"Anz_Ferkelungen", "Anzahl Ferkelungen:"},
    {"Anz_Ferkel_Gesamt", "Ferkel Gesamt:"},
    {"Anz_Ferkel_Lebend", "Lebend-Ferkel Gesamt:"},
    {"L_Belegung", "Letzte Belegung:"},
    {"L_Ferkelung", "Letzte Ferkelung:"},
    {"N_Belegung", "Nächste Belegung:"},
    {"N_Ferkelung", "Nächste Ferkelung:"},
}};

// One German-locale, case-insensitive collator, built on first use. listefuellen and
// auswahlergaenzen both use it, so a later insertion lands where a fresh fill would have put it.
// For example, "apfel" sorts before "Birne" whatever the case.
QCollator& sortierung() {
  static QCollator c = [] {
    QCollator k(QLocale(QLocale::German, QLocale::Germany));
    k.setCaseSensitivity(Qt::CaseInsensitive);
    return k;
  }();
  return c;
}

QLabel* fett(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

Bewegungseingabe::Bewegungseingabe(Bewegungskontext& kontext, int art, QWidget* eltern)
    : QDialog(eltern), kontext_(kontext), art_(art) {
  setObjectName(QString::fromUtf8(bewegungsarten.at(size_t(art)).formular));
  setModal(true);
  auto* haupt = new QVBoxLayout(this);

  // The header of the current animal.
  auto* kopfrahmen = new QGroupBox(this);
  auto* kopfgitter = new QGridLayout(kopfrahmen);
  kopfgitter->addWidget(fett(QStringLiteral("Aktuelles Schwein"), kopfrahmen), 0, 0, 1, 4);
  for (int i = 0; i < 12; ++i) {
    // Entries 0–5 go to rows 1–6 of columns 0/1, and entries 6–11 to rows 1–6 of columns 2/3; row
    // 0 holds the heading. For example, i = 7 gives zeile 2 and spalte 2, so the label sits in
    // column 2 and the value in column 3.
    const int zeile = 1 + i % 6, spalte = (i / 6) * 2;
    kopfgitter->addWidget(new QLabel(QString::fromUtf8(kopf[i].beschriftung), kopfrahmen), zeile, spalte);
    bezschwein[i] = new Kopfwert(kopfrahmen);
    bezschwein[i]->setObjectName(QString("bezschwein%1").arg(i));
    // Room for the longest value shown: a group of 20 characters.
    bezschwein[i]->setMinimumWidth(bezschwein[i]->fontMetrics().horizontalAdvance(QString(20, u'x')) + 20);
    kopfgitter->addWidget(bezschwein[i], zeile, spalte + 1);
    // i is captured by value, so each label reports its own index.
    connect(bezschwein[i], &Kopfwert::geklickt, this, [this, i] { kopfwertgeklickt(i); });
  }
  haupt->addWidget(kopfrahmen);

  // The data-entry frame: its heading, the date with the calendar, then the form's fields.
  auto* datenrahmen = new QGroupBox(this);
  auto* datenlayout = new QVBoxLayout(datenrahmen);
  titel = fett(QString(), datenrahmen);
  datenlayout->addWidget(titel);
  // The date row is added first, so the rows a derived form adds later appear below it. The layout
  // gets its parent when datenlayout takes it.
  feldlayout_ = new QFormLayout;
  tdat = new QLineEdit(datenrahmen);
  tdat->setObjectName("tdat");
  // Ten characters is exactly the length of "dd.MM.yyyy".
  tdat->setMaxLength(10);
  tdat->setFixedWidth(100);
  calender = new QToolButton(datenrahmen);
  calender->setObjectName("calender");
  calender->setText(QStringLiteral("..."));
  // Without focus, a click on the button leaves the keyboard focus in the date box.
  calender->setFocusPolicy(Qt::NoFocus);
  auto* datumzeile = new QHBoxLayout;
  datumzeile->addWidget(tdat);
  datumzeile->addWidget(calender);
  datumzeile->addStretch();
  feldlayout_->addRow(QStringLiteral("Datum:"), datumzeile);
  datenlayout->addLayout(feldlayout_);
  datenlayout->addStretch();
  haupt->addWidget(datenrahmen, 1);

  auto* knoepfe = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    nextschwein[i] = new QPushButton(i == 0 ? QStringLiteral("< &Schwein") : QStringLiteral("Schw&ein >"), this);
    nextschwein[i]->setObjectName(QString("nextschwein%1").arg(i));
    nextschwein[i]->setToolTip(i == 0 ? QStringLiteral("Vorheriges Schwein") : QStringLiteral("Nächstes Schwein"));
    nextschwein[i]->setAutoDefault(false);
    enterdrueckt(nextschwein[i]);
    knoepfe->addWidget(nextschwein[i]);
    connect(nextschwein[i], &QPushButton::clicked, this, [this, i] { nextschweinKlick(i); });
  }
  knoepfe->addStretch();
  const std::array<const char*, 3> oktexte{"&OK", "OK + &Vorheriger", "OK + &Nächster"};
  // The creation order 1, 2, 0 lays out OK + Vorheriger, OK + Nächster and OK from left to right,
  // while ok[] stays indexed by the okKlick index.
  for (int i : {1, 2, 0}) {
    ok[i] = new QPushButton(QString::fromUtf8(oktexte[i]), this);
    ok[i]->setObjectName(QString("ok%1").arg(i));
    ok[i]->setAutoDefault(false);
    enterdrueckt(ok[i]);
    knoepfe->addWidget(ok[i]);
    connect(ok[i], &QPushButton::clicked, this, [this, i] { okKlick(i); });
  }
  abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
  abbrechen->setObjectName("abbrechen");
  abbrechen->setAutoDefault(false);
  enterdrueckt(abbrechen);
  knoepfe->addWidget(abbrechen);
  haupt->addLayout(knoepfe);
  connect(abbrechen, &QPushButton::clicked, this, &Bewegungseingabe::abbrechenKlick);
  formulartasten(this, abbrechen);

  // The month view floats over the form, hidden until called.
  calend = new QCalendarWidget(this);
  calend->setObjectName("calend");
  calend->setGridVisible(true);
  calend->resize(calend->sizeHint());
  datumsfeld(tdat);
  kalenderwahl(calend, calender, tdat);
}

// The boxes' rules reach into the derived form, whose part is gone by now: detached before the
// widgets (and with them a focused box) are destroyed.
Bewegungseingabe::~Bewegungseingabe() { feldhandlerloesen(this); }

QString Bewegungseingabe::tabelle() const { return bewegungstabelle(art_); }

bool Bewegungseingabe::neumodus() const { return eingabemodus == QLatin1String("Neu"); }

QString Bewegungseingabe::sammelfrage(int anzahl) {
  // "mehere": spelled as the farmers know it; kept on purpose
  return QStringLiteral("Es sind mehere Schweine ausgewählt. Soll die Buchung bei allen %1 Schweinen vorgenommen werden?")
      .arg(anzahl);
}

void Bewegungseingabe::oeffnen() {
  laden();
  aktivieren();
}

void Bewegungseingabe::laden() {
  auswahllistenfuellen();
  // If tagesdatum does not parse as dd.MM.yyyy, the calendar keeps its previous selection.
  const QDate heute = QDate::fromString(tagesdatum, QStringLiteral("dd.MM.yyyy"));
  if (heute.isValid()) calend->setSelectedDate(heute);
  calend->hide();
}

void Bewegungseingabe::aktivieren() {
  const int tier = kontext_.aktuellestier();
  for (int i = 0; i < 12; ++i) bezschwein[i]->setText(kontext_.tierzelle(tier, QString::fromUtf8(kopf[i].spalte)));
  if (neumodus()) {
    // Only an empty date box gets tagesdatum. A date typed for one animal therefore survives
    // stepping to the next animal in "Neu" mode, because nextschweinKlick calls aktivieren again.
    if (tdat->text().trimmed().isEmpty()) regelschreiben(tdat, tagesdatum);
    vorgabensetzen();
    // Stepping back through records (schrittimsatz) only applies when changing a record, so OK +
    // Vorheriger is hidden for new records.
    ok[1]->hide();
    for (QPushButton* k : ok) k->setEnabled(true);
  } else {
    const int zeile = kontext_.aktuellersatz();
    regelschreiben(tdat, datumergaenzen(kontext_.satzzelle(zeile, QStringLiteral("Datum"))));
    satzanzeigen(zeile);
    ok[1]->show();
    // With no current record (zeile 0), all three OK buttons are disabled, so a change cannot be
    // started with nothing to change.
    for (QPushButton* k : ok) k->setEnabled(zeile != 0);
  }
  eingabevergessen(this);
  tdat->setFocus(Qt::OtherFocusReason);
}

// The text must parse strictly as dd.MM.yyyy; a day or month written without its leading zero
// yields "".
QString Bewegungseingabe::datum() const {
  const QString t = tdat->text().trimmed();
  return QDate::fromString(t, QStringLiteral("dd.MM.yyyy")).isValid() ? t : QString();
}

bool Bewegungseingabe::eingabepruefen() {
  if (!datum().isEmpty()) return true;
  dialoge().meldung(QStringLiteral("Das Datum muß eingegeben werden!"), Symbol::Information);
  return false;
}

bool Bewegungseingabe::vorbuchen(const QVector<int>&) { return true; }
// satzid 0 marks a new booking. The default booking reads satzfelder and the registered combos,
// and it forwards the per-animal and final hooks as lambdas holding this, so it must be written
// while the form is alive; okKlick writes it at once.
Bewegungsbuchung Bewegungseingabe::buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen,
                                           qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = tabelle();
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = satzfelder();
  b.kennungen = kennungen;
  QHash<qint64, int> zeilevon;
  // Each animal ID is mapped to its grid row for zusatzbuchen. Pairs beyond the shorter vector are
  // dropped, a repeated ID keeps its last row, and an unknown ID gives row 0 through value().
  for (int i = 0; i < kennungen.size() && i < zeilen.size(); ++i) zeilevon.insert(kennungen[i], zeilen[i]);
  b.zusatz = [this, zeilevon](Datenbank& db, qint64 kennung, qint64 satz) {
    zusatzbuchen(db, zeilevon.value(kennung), kennung, satz);
  };
  b.abschluss = [this](Datenbank& db, const QVector<qint64>& k) { abschlussbuchen(db, k); };
  // Only lists with a pick-list table are added, in registration order. okKlick relies on this
  // order to match r.stammdatenneu by position.
  for (const Liste& l : listen_)
    if (!l.stammtabelle.isEmpty()) b.stammdaten.append({l.kom->currentText(), l.stammtabelle});
  return b;
}

void Bewegungseingabe::zusatzbuchen(Datenbank&, int, qint64, qint64) {}
void Bewegungseingabe::abschlussbuchen(Datenbank&, const QVector<qint64>&) {}
void Bewegungseingabe::nachbuchen(const Buchungsergebnis&) {}
void Bewegungseingabe::kopfwertgeklickt(int) {}

void Bewegungseingabe::befundemelden(const QString& einleitung, const QStringList& befunde) {
  dialoge().meldung(befundtext(einleitung, befunde), Symbol::Information);
}

// A button pressed by its shortcut leaves the focus where it was; the box being typed in must
// still complete its text (the date, a cut combo) and run its rules before the save reads it.
// The date is completed in any case (completing a complete date changes nothing); its window
// rule ran when it was left, and a stored record only passed stays as it is.
void Bewegungseingabe::eingabeabschliessen() {
  // The search walks up from the focused widget to the dialog and takes the first widget that has
  // an Eingabehandler. This way, focus inside a composite control still reaches the handler
  // registered on the control itself.
  Eingabehandler* fokus = nullptr;
  for (QWidget* w = QApplication::focusWidget(); w && w != this && !fokus; w = w->parentWidget())
    fokus = feldhandler<Eingabehandler>(w);
  if (fokus) fokus->abschliessen();
  // The date box is only completed here when it was not the focused box that has just been
  // finished.
  if (auto* d = feldhandler<Eingabehandler>(tdat); d && d != fokus) d->vervollstaendigen();
}

bool Bewegungseingabe::okKlick(int index) {
  eingabeabschliessen();
  if (!eingabepruefen()) return false;

  // The animals to book. A change always stays with its own record and animal.
  QVector<int> zeilen;
  const int aktuell = kontext_.aktuellestier();
  // When changing a record, or in a form without batch bookings, only the current animal is
  // booked; with no current animal (0), the save stops below without a message.
  if (!neumodus() || !sammelbuchung()) {
    if (aktuell > 0) zeilen << aktuell;
  } else {
    const QVector<int> buchbar = kontext_.buchbarezeilen();
    // The batch question needs at least two bookable rows; a "no" falls back to the current animal
    // alone. For example, rows 3 and 5 marked with row 5 current gives buchbar {3, 5} and asks
    // about 2 animals.
    if (buchbar.size() >= 2 && dialoge().frage(sammelfragetext(int(buchbar.size()))))
      zeilen = buchbar;
    else if (aktuell > 0)
      zeilen << aktuell;
  }
  if (zeilen.isEmpty() || !vorbuchen(zeilen)) return false;

  QVector<qint64> kennungen;
  for (const int z : zeilen) kennungen << kontext_.tierid(z);
  // The ID of the current record, read as text; an empty or non-numeric cell gives 0.
  const qint64 satzid = neumodus() ? 0 : kontext_.satzid(kontext_.aktuellersatz());

  Buchungsergebnis r;
  try {
    // A change without a record to change writes nothing (never a new record).
    if (neumodus() || satzid != 0) r = bewegungbuchen(datenbank(), buchung(zeilen, kennungen, satzid));
  } catch (const DatenbankFehler& e) {
    // Only DatenbankFehler is caught here; the message tells the user that nothing was stored.
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch,
                          e.meldung + zeilenumbruch + zeilenumbruch + QStringLiteral("Es wurde nichts gespeichert."));
    return false;
  }
  if (!r.geschrieben()) {
    dialoge().meldung(
        QStringLiteral("Der Datensatz, der geändert werden sollte, ist nicht mehr vorhanden. Es wurde nichts gespeichert."),
        Symbol::Information);
    // satzid 0 makes the last remaining record current, and aktivieren then refills the form from
    // it.
    kontext_.saetzeneueinlesen(0);
    aktivieren();
    return false;
  }
  // The booked rows are only recorded once the write has succeeded.
  gebucht_ = zeilen;

  // The booking is stored. What follows reads on; a failure of it is told, and the form ends as after
  // every booking, never with the booked record ready to be booked again.
  nachDerBuchung(datenbank(), [&] {
    // The cycle-date check covers every booked animal ID with the saved date, and only for forms
    // that name a cycle kind.
    if (!zyklusart().isEmpty()) datumsabstaendepruefen(zyklusart(), kennungen, datum());
  });
  nachDerBuchung(datenbank(), [&] {
    // s counts only the lists that have a pick-list table, so it follows the order of
    // b.stammdaten. Their typed text joins the combo only when the booking reports the entry as
    // new. Free-text lists always get their text, and auswahlergaenzen skips it if it is already
    // there.
    int s = 0;
    for (const Liste& l : listen_) {
      if (l.stammtabelle.isEmpty()) continue;
      if (r.stammdatenneu.value(s++)) auswahlergaenzen(l.kom, l.kom->currentText());
    }
    for (const Liste& l : listen_)
      if (l.stammtabelle.isEmpty()) auswahlergaenzen(l.kom, l.kom->currentText());
  });
  // What a form does after its booking (the piglet grid read anew) decides what the form offers next.
  bool bereit = nachDerBuchung(datenbank(), [&] { nachbuchen(r); });
  bereit = bereit && nachDerBuchung(datenbank(), [&] {
    if (!neumodus()) {
      // Show the records as they are now stored, so a record reached again shows what was saved.
      kontext_.saetzeneueinlesen(r.satzids.first());
      schrittimsatz(index);
    }
    aktivieren();
  });
  // A form that could not be filled anew closes: what it shows is the booking just stored.
  if (index == 0 || !bereit) abbrechenKlick();
  if (einstellungszahl[ez::OhneQuittungston] == 0) ton(1000, 15);
  return true;
}

// Stepping wraps around. With n = 4, index 2 from record 4 goes to 1, and index 1 from record 1
// goes to 4. From row 0, index 2 goes to 1 and index 1 goes to n.
void Bewegungseingabe::schrittimsatz(int index) {
  const int n = kontext_.satzanzahl();
  if (n == 0 || index == 0) return;
  const int z = kontext_.aktuellersatz();
  if (index == 2) kontext_.aktuellersatzsetzen(z >= n ? 1 : z + 1);
  if (index == 1) kontext_.aktuellersatzsetzen(z <= 1 ? n : z - 1);
}

void Bewegungseingabe::nextschweinKlick(int index) {
  const int n = kontext_.tieranzahl();
  if (n == 0) return;
  kontext_.tierwechseln(zeilewechseln(kontext_.aktuellestier(), n, index));
  // tierwechseln has already re-read the new animal's records; laden refills the pick lists before
  // aktivieren shows that animal.
  laden();
  aktivieren();
}

void Bewegungseingabe::abbrechenKlick() {
  // The floating calendar is a plain child widget, so it is hidden explicitly before the dialog is
  // rejected.
  calend->hide();
  reject();
}

void Bewegungseingabe::tabfolge(const QList<QWidget*>& felder) {
  QList<QWidget*> folge{tdat};
  folge += felder;
  folge += {ok[2], ok[0], abbrechen, nextschwein[0], nextschwein[1], ok[1]};
  tabreihenfolge(folge);
}

void Bewegungseingabe::stammdatenliste(QComboBox* kom, const QString& stammtabelle) {
  listen_.append({kom, stammtabelle});
}

void Bewegungseingabe::auswahlliste(QComboBox* kom) { listen_.append({kom, QString()}); }

void Bewegungseingabe::listefuellen(QComboBox* kom, const QString& sql, bool sortiert) {
  Listenumbau umbau(kom);
  const QString text = kom->currentText();
  kom->clear();
  QStringList werte;
  Abfrage a = datenbank().abfrage(sql);
  while (a.naechste()) werte << sqltext(a.wert(0));
  // The sort is stable, so entries the collator treats as equal (such as the same word in
  // different case) keep the query's order.
  if (sortiert) std::stable_sort(werte.begin(), werte.end(), [](const QString& x, const QString& y) {
      return sortierung().compare(x, y) < 0;
    });
  kom->addItems(werte);
  // The typed text of an editable combo is restored after clear().
  if (kom->isEditable()) kom->setEditText(text);
}

void Bewegungseingabe::auswahlergaenzen(QComboBox* kom, const QString& text, bool sortiert) {
  // The duplicate check is exact and case-sensitive, so "apfel" is added even when "Apfel" is
  // listed.
  for (int i = 0; i < kom->count(); ++i)
    if (kom->itemText(i) == text) return;
  int ort = kom->count();
  // The new entry goes before the first entry that sorts after it, or at the end. For example,
  // "Birne" in {"Apfel", "Kirsche"} gets ort 1.
  if (sortiert)
    for (int i = 0; i < kom->count(); ++i)
      if (sortierung().compare(text, kom->itemText(i)) < 0) {
        ort = i;
        break;
      }
  Listenumbau umbau(kom);
  const QString getippt = kom->currentText();
  kom->insertItem(ort, text);
  if (kom->isEditable()) kom->setEditText(getippt);
}

void Bewegungseingabe::auswahlsetzen(QComboBox* kom, const QString& text) {
  // An exact, case-sensitive match is required; when there is none, entry 0 is chosen.
  const int i = kom->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  regelwaehlen(kom, i >= 0 ? i : 0);
}

}  // namespace ebrix
