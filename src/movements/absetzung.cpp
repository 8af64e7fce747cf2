/*
 * Works out a sow's litter since her last farrowing and derives from it the proposed weaning
 * count, the litter balance and the proposed loss; it also builds the weaning booking and runs the
 * weaning form. For one save, vorbuchen asks the balance and loss questions and reads every sow's
 * farrowing date once. buchung then passes those sows to absetzbuchung, whose zusatz callback runs
 * absetzzusatz for each sow inside the booking to write loss rows and piglet animals. nachbuchen
 * reports the collected Absetzfolge results. tiere_ and folgen_ carry state from vorbuchen through
 * buchung to nachbuchen, so the three must run in that order.
 */
#include "movements/absetzung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "movements/ferkelbilanz.h"
#include "movements/verluste.h"
#include "core/zahlanzeige.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Rows dated on the given day itself count, since the query uses >=; the sum is read back through
// its text so ferkelanzahl turns it into a whole count.
int summeseit(Datenbank& db, const char* tabelle, qint64 sauid, const QVariant& seit) {
  const QVariant s = db.wert(
      QString("select sum(Anzahl_Ferkel) from %1 where Kennung = ? and Datum >= ?").arg(QString::fromUtf8(tabelle)),
      {sauid, seit});
  return ferkelanzahl(sqltext(s));
}

}  // namespace

Wurfstand wurfstand(Datenbank& db, qint64 sauid) {
  Wurfstand w;
  // Undated rows are skipped, and of two farrowings on the same day the one with the higher ID is
  // taken.
  Abfrage a = db.abfrage(
      "select Datum, Ferkel_Lebendig from Ferkelung where Kennung = ? and ifnull(Datum, '') <> '' "
      "order by Datum desc, ID desc limit 1",
      {sauid});
  if (!a.naechste()) return w;
  w.datum = a.text("Datum");
  // The stored live-born value may carry decimals; it is rounded to the nearest whole piglet, so
  // 11.6 becomes 12.
  w.lebend = int(std::lround(double(zahlwert(sqltext(a.wert("Ferkel_Lebendig"))))));
  const QVariant seit = datumwert(w.datum);
  // When the stored date does not parse, datum and lebend stay filled but ferkelung stays false
  // and no losses, transfers or weanings are summed.
  if (seit.isNull()) return w;
  w.ferkelung = true;
  w.verluste = summeseit(db, "Verluste", sauid, seit);
  w.verschiebungen = summeseit(db, "Verschiebung", sauid, seit);
  w.absetzungen = summeseit(db, "Absetzung", sauid, seit);
  return w;
}

int absetzvorschlag(const Wurfstand& w) {
  // A sow without a usable farrowing gets 1 as the proposal, not 0.
  if (!w.ferkelung) return 1;
  // Example: 12 live-born, 2 losses and 1 transfer give 9; a transfer sum of -3 (piglets received)
  // raises it to 13. Earlier weanings are not subtracted, and a negative result becomes 0.
  return std::max(0, w.lebend - w.verluste - w.verschiebungen);
}

int absetzvorschlag(Datenbank& db, qint64 sauid) { return absetzvorschlag(wurfstand(db, sauid)); }

int absetzbilanz(const Wurfstand& w, int anzahl, int zurueck) {
  int bilanz = w.lebend;
  // Example: 12 live-born, 1 loss, no transfers and 8 weaned leave 3; weaning 5 more with zurueck
  // 0 gives -2, which makes vorbuchen ask absetzbilanzfrage. When changing a stored row of 5,
  // zurueck 5 puts the old count back, so the same save gives 3.
  if (w.ferkelung) bilanz -= w.verluste + w.verschiebungen + w.absetzungen;
  return bilanz + zurueck - anzahl;
}

QString absetzbilanzfrage(const QString& nummer, int bilanz) {
  return "Lt. den aktuellen Dateneingaben ist die Summe der Ferkel seit der letzten Ferkelung (Lebendzugang - "
         "Verluste - Verschiebung - Absetzung) bei der Sau " +
         nummer + " auf " + QString::number(bilanz) + " (also unter 0)." + zeilenumbruch + zeilenumbruch +
         "Soll die Buchung trotzdem gespeichert werden?";
}

// Example: restferkel 9 and a count of "7" propose a loss of 2; a count of 11 proposes 0.
int verlustvorschlag(int restferkel, const QString& anzahl) { return std::max(0, restferkel - ferkelanzahl(anzahl)); }

QString verlustfrage(const QString& verlust, const QString& nummer) {
  // With several sows in one save the farmer must know which one each question is about.
  const QString anfang = nummer.isEmpty() ? QStringLiteral("Es ist") : "Bei der Sau " + nummer + " ist";
  return anfang + " ein Verlust von " + verlust +
         " Ferkel als Verlust eingetragen. Soll dieser Verlust jetzt gebucht werden?";
}

QString keineferkelungmeldung(const QString& nummer) {
  return "Von der Sau " + nummer +
         " können die Ferkel nicht in den Bestand übernommen werden, weil keine Ferkelung gefunden wurde.";
}

QStringList absetzverlustgruende() {
  // The fixed reasons come first, then every reason the query returns in its own order.
  QStringList l = verlustgruende();
  Abfrage a = datenbank().abfrage(verlustgrundabfrage());
  while (a.naechste()) l << sqltext(a.wert(0));
  return l;
}

Felder absetzfelder(const Absetzeingabe& e) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", ferkelanzahl(e.anzahl)},
          {"Stück_Gewicht_kg", geldwert(e.gewicht)},
          {"Kommentar", feldtext(e.kommentar, "Absetzung", "Kommentar")},
          {"Bemerkung", feldtext(e.bemerkung, "Absetzung", "Bemerkung")}};
}

Felder absetzverlustfelder(const Absetzeingabe& e, const Absetztier& t) {
  Verlustdaten d;
  d.datum = datumergaenzen(e.datum);
  d.anzahl = ferkelanzahl(e.verlust);
  d.grund = feldtext(e.grund, "Verluste", "Grund");
  // verlustfelder builds the common loss columns; the sow's id and her number, cut to the
  // Muttersau width, are appended after them.
  Felder f = verlustfelder(d);
  f << qMakePair(QStringLiteral("Kennung"), QVariant(t.id)) << qMakePair(QStringLiteral("Muttersau"), QVariant(feldtext(t.nummer, "Verluste", "Muttersau")));
  return f;
}

Felder ferkelfelder(const Absetzeingabe& e, const Absetztier& t, const QString& nummer, int lfd,
                    const QString& geburtsdatum) {
  const QString datum = datumergaenzen(e.datum);
  const QString leer;
  // The tattoo is the sow's number, a dash and the running number, cut to the column width: sow
  // "123", third piglet, gives "123-3". Purchase and sale columns start at 0 or empty, since the
  // animal comes from the farm's own breeding.
  return {{"Art", e.mast ? QStringLiteral("Mast") : QStringLiteral("Ferkel")},
          {"Nummer", nummer},
          {"Gruppe", feldtext(e.gruppe, "Sauen", "Gruppe")},
          {"Stallnr", feldtext(e.stallnr, "Sauen", "Stallnr")},
          {"BoxDatum", datum},
          {"Ohrmarke", leer},
          {"Tätowierung", (sqltext(t.nummer) + "-" + QString::number(lfd)).left(feldbreite("Sauen", "Tätowierung"))},
          {"Geburtsdatum", geburtsdatum},
          {"Anz_Belegungen", 0},
          {"Anz_Ferkelungen", 0},
          {"Anz_Ferkel_Gesamt", 0},
          {"Anz_Ferkel_Lebend", 0},
          {"Rasse", leer},
          {"Belegungsart", leer},
          {"Status", leer},
          {"Statusabfrage", leer},
          {"Infos", leer},
          {"Selektiert", leer},
          {"Mechanische_Amme", QStringLiteral("N")},
          {"Zugangsdatum", datum},
          {"Zugangsgewicht_kg", geldwert(e.gewicht)},
          {"Einkaufspreis", 0},
          {"Zugangsgrund", QStringLiteral("Eigene Zucht")},
          {"Lieferant", leer},
          {"Abgangsgewicht_kg", 0},
          {"Verkaufspreis", 0},
          {"Abgangsgrund", leer},
          {"Abnehmer", leer}};
}

Absetzfolge absetzzusatz(Datenbank& db, const Absetzeingabe& e, const Absetztier& t) {
  Absetzfolge f;
  f.id = t.id;
  f.nummer = t.nummer;
  // The loss row is written only when the farmer said Yes for this sow and the loss count is above
  // 0.
  if (t.verlustbuchen && zahlwert(e.verlust) > 0) {
    db.einfuegen("Verluste", absetzverlustfelder(e, t));
    f.verlust = true;
  }
  const QString stall = feldtext(e.stallnr, "Sauen", "Stallnr");
  // Without a pen no piglet animals are registered, and no farrowing is looked up.
  if (stall.isEmpty()) return f;
  // A date already read for all sows (even an empty one) is used as is; only a sow not read in
  // advance costs a query of her own.
  const QString wurfdatum = t.wurfdatum ? *t.wurfdatum : wurfstand(db, t.id).datum;
  if (datumwert(wurfdatum).isNull()) {
    f.ohneferkelung = true;
    return f;
  }
  // Set before the loop, so a weaning of 0 piglets still counts as having run the piglet part.
  f.ferkelangelegt = true;
  // The piglets take the free numbers in turn, all found by one read.
  const QStringList nummern = freienummern(db, stall, ferkelanzahl(e.anzahl));
  // i starts at 1 so it doubles as the running number in the tattoo, while nummern is indexed from
  // 0.
  for (int i = 1; i <= nummern.size(); ++i) {
    db.einfuegen("Sauen", ferkelfelder(e, t, nummern[i - 1], i, wurfdatum));
    f.ferkelnummern << nummern[i - 1];
  }
  return f;
}

QHash<qint64, QString> letzteferkelungen(Datenbank& db, const QVector<qint64>& ids) {
  QHash<qint64, QString> r;
  // With no ids no query is made, and an empty hash comes back.
  if (ids.isEmpty()) return r;
  // Newest first per sow, as wurfstand takes it; the first row of each sow counts.
  Abfrage a = db.abfrage(
      "select Kennung, Datum from Ferkelung where Kennung in (select value from json_each(?)) "
      "and ifnull(Datum, '') <> '' order by Kennung, Datum desc, ID desc",
      {idliste(ids)});
  while (a.naechste()) {
    const qint64 id = a.zahl("Kennung");
    // Rows arrive newest first within each sow, so the first date stored per id is her latest;
    // sows without a dated farrowing do not appear in the result.
    if (!r.contains(id)) r.insert(id, a.text("Datum"));
  }
  return r;
}

void wurfdatenlesen(Datenbank& db, QVector<Absetztier>& tiere) {
  QVector<qint64> ids;
  for (const Absetztier& t : tiere) ids << t.id;
  const QHash<qint64, QString> daten = letzteferkelungen(db, ids);
  // value() yields an empty string for a sow missing from the hash, so every wurfdatum becomes
  // set; a sow without a farrowing thus holds "" rather than nullopt and is not queried again
  // later.
  for (Absetztier& t : tiere) t.wurfdatum = daten.value(t.id);
}

Bewegungsbuchung absetzbuchung(Datenbank& db, const Absetzeingabe& e, const QVector<Absetztier>& tiere, qint64 satzid,
                               QVector<Absetzfolge>* folgen) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Absetzung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = absetzfelder(e);
  QHash<qint64, Absetztier> nachid;
  QVector<Absetztier> gelesen = tiere;
  // The farrowings in one read, unless the caller has read them already.
  const bool ungelesen = std::any_of(gelesen.begin(), gelesen.end(), [](const Absetztier& t) { return !t.wurfdatum; });
  if (b.neu && ungelesen && !feldtext(e.stallnr, "Sauen", "Stallnr").isEmpty()) wurfdatenlesen(db, gelesen);
  for (const Absetztier& t : gelesen) {
    b.kennungen << t.id;
    nachid.insert(t.id, t);
  }
  // folgen is cleared here, so results from a previous booking never reach nachbuchen.
  if (folgen) folgen->clear();
  if (b.neu)
    b.zusatz = [e, nachid, folgen](Datenbank& zdb, qint64 kennung, qint64) {
      // A sow id missing from the map falls back to a bare sow with no loss answer and an unread
      // date, so absetzzusatz reads her farrowing itself.
      const Absetzfolge f = absetzzusatz(zdb, e, nachid.value(kennung, Absetztier{kennung, {}, false, std::nullopt}));
      if (folgen) folgen->append(f);
    };
  // Each pair is a text cut to the Inhalt width and the pick-list table it belongs to.
  b.stammdaten = {{feldtext(e.bemerkung, "Stammdaten_Bemerkung", "Inhalt"), QStringLiteral("Stammdaten_Bemerkung")},
                  {feldtext(e.stallnr, "Stammdaten_Stallnummer", "Inhalt"), QStringLiteral("Stammdaten_Stallnummer")}};
  return b;
}

void absetzfolgenmelden(const QVector<Absetzfolge>& folgen) {
  bool neutiere = false;
  for (const Absetzfolge& f : folgen) {
    if (f.ohneferkelung) dialoge().meldung(keineferkelungmeldung(f.nummer), Symbol::Information);
    neutiere = neutiere || f.ferkelangelegt;
  }
  // One registered litter is enough to ask for the animal list to be reloaded; sows without a
  // farrowing are reported one message each.
  if (neutiere) listeneuladen = 1;
}

// ------------------------------------------------------------------------------------ the form

namespace {

QHBoxLayout* zahlzeile(QLineEdit* tz, QWidget* pfeile, QWidget* hinweis = nullptr) {
  auto* z = new QHBoxLayout;
  z->addWidget(tz);
  z->addWidget(pfeile);
  // A hint takes all the spare width; without one a stretch keeps the box and arrows to the left.
  if (hinweis) z->addWidget(hinweis, 1);
  else z->addStretch();
  return z;
}

QLabel* hinweistext(const QString& text, QWidget* eltern) {
  auto* l = new QLabel(text, eltern);
  l->setWordWrap(true);
  return l;
}

}  // namespace

EE_Bewegungsdaten_Absetzung::EE_Bewegungsdaten_Absetzung(Bewegungskontext& kontext, QWidget* eltern,
                                                         bool ausferkelung)
    : Bewegungseingabe(kontext, 3, eltern), ausferkelung_(ausferkelung) {
  setWindowTitle(QStringLiteral("Absetzung eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Absetzung"));
  for (int i = 0; i < 3; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QString("tz%1").arg(i));
    // The weight box takes 8 characters and the count and loss boxes take 2, matching the 0 to 99
    // range of their arrows.
    tz[i]->setMaxLength(i == 1 ? 8 : 2);
    tz[i]->setFixedWidth(zeichenbreite(tz[i], i == 1 ? 12 : 4));
    UpDown[i] = new Zaehlerpfeile(this);
    UpDown[i]->setObjectName(QString("UpDown%1").arg(i));
  }
  // The weight box has arrows created like the others, but they stay hidden.
  UpDown[1]->hide();
  for (int i = 0; i < 5; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QString("kom%1").arg(i));
    kom[i]->setEditable(true);
    kom[i]->setMinimumWidth(i == 2 ? 120 : 210);
  }
  kon = new QCheckBox(QStringLiteral("Die abgesetzen Ferkel gleich als &Masttiere einbuchen"), this);
  kon->setObjectName("kon");

  feldlayout()->addRow(
      QStringLiteral("Anzahl Ferkel:"),
      zahlzeile(tz[0], UpDown[0],
                hinweistext(QStringLiteral("(ermittelt aus letzter Ferkelung abzüglich Verluste/Verschiebungen)"),
                            this)));
  feldlayout()->addRow(QStringLiteral("Gewicht je Stück (kg):"), zahlzeile(tz[1], UpDown[1]));
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[1]);

  bestand = new QWidget(this);
  bestand->setObjectName("bestand");
  auto* b = new QFormLayout(bestand);
  b->setContentsMargins(0, 6, 0, 0);
  auto* stallzeile = new QHBoxLayout;
  stallzeile->addWidget(kom[2]);
  stallzeile->addWidget(kom[4]);
  stallzeile->addWidget(new QLabel(QStringLiteral("Ferkeldatum = Geburtsdatum"), bestand));
  stallzeile->addStretch();
  b->addRow(QStringLiteral("Einbuchen in Box/Gruppe:"), stallzeile);
  b->addRow(kon);
  feldlayout()->addRow(bestand);

  verlust = new QWidget(this);
  verlust->setObjectName("verlust");
  auto* v = new QFormLayout(verlust);
  v->setContentsMargins(0, 6, 0, 0);
  v->addRow(QStringLiteral("Als Verlust verbuchen:"),
            zahlzeile(tz[2], UpDown[2],
                      hinweistext(QStringLiteral("Die Anzahl Verluste werden automatisch berechnet und können auch "
                                                 "händisch korrigiert werden. Falls der Verlust > 0 ist, können die "
                                                 "Verluste nach einer Sicherheitsabfrage automatisch gebucht werden."),
                                  verlust)));
  v->addRow(QStringLiteral("Grund des Verlustes:"), kom[3]);
  feldlayout()->addRow(verlust);
  tabfolge({tz[0], tz[1], kom[0], kom[1], kom[2], kom[4], kon, tz[2], kom[3]});

  // The loss follows the weaned count until the farmer types a loss of his own.
  zahlenfeld(tz[0], 0, 0, Zahlenfeld::ohneGrenze, [this] {
    // restferkel_ is the proposal from the last vorgabensetzen; the loss is recomputed from it
    // each time the count box is left.
    if (!getippt(tz[2])) regelschreiben(tz[2], QString::number(verlustvorschlag(restferkel_, tz[0]->text())));
  });
  zahlenfeld(tz[1], 2);
  zahlenfeld(tz[2], 0, 0);
  zaehlerpfeile(UpDown[0], tz[0], 0, 99);
  zaehlerpfeile(UpDown[2], tz[2], 0, 99);
  // The pen holds 10 characters; group and loss reason are cut to their 20 like every other text.
  // Comment, remark, pen, reason of the loss, group: each as wide as its field.
  const std::pair<const char*, const char*> felder[] = {
      {"Absetzung", "Kommentar"}, {"Absetzung", "Bemerkung"}, {"Sauen", "Stallnr"}, {"Verluste", "Grund"}, {"Sauen", "Gruppe"}};
  for (int i = 0; i < 5; ++i) auswahlfeld(kom[i], feldbreite(felder[i].first, felder[i].second));
  enteralstab(kon);
  auswahlliste(kom[0]);
  stammdatenliste(kom[1], QStringLiteral("Stammdaten_Bemerkung"));
  stammdatenliste(kom[2], QStringLiteral("Stammdaten_Stallnummer"));
}

// Opened from the farrowing form, the form always books new, regardless of the mode the base class
// reports.
bool EE_Bewegungsdaten_Absetzung::neumodus() const { return ausferkelung_ || Bewegungseingabe::neumodus(); }

Absetzeingabe EE_Bewegungsdaten_Absetzung::eingabe() const {
  Absetzeingabe e;
  e.datum = tdat->text();
  e.anzahl = tz[0]->text();
  e.gewicht = tz[1]->text();
  e.kommentar = kom[0]->currentText();
  e.bemerkung = kom[1]->currentText();
  e.stallnr = kom[2]->currentText();
  e.gruppe = kom[4]->currentText();
  e.mast = kon->isChecked();
  e.verlust = tz[2]->text();
  e.grund = kom[3]->currentText();
  return e;
}

void EE_Bewegungsdaten_Absetzung::auswahllistenfuellen() {
  listefuellen(kom[0], QStringLiteral("select DISTINCT Kommentar from Absetzung"));
  listefuellen(kom[1], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
  listefuellen(kom[2], QStringLiteral("select Inhalt from Stammdaten_Stallnummer order by Inhalt"));
  listefuellen(kom[4], QStringLiteral("select Inhalt from Stammdaten_Gruppe order by Inhalt"));
  // The reason list is rebuilt from the fixed and used reasons, while the text the farmer has
  // already typed is put back afterwards.
  Listenumbau umbau(kom[3]);
  const QString grund = kom[3]->currentText();
  kom[3]->clear();
  kom[3]->addItems(absetzverlustgruende());
  kom[3]->setEditText(grund);
}

void EE_Bewegungsdaten_Absetzung::vorgabeuebernehmen() {
  // The live-born count handed over by the farrowing form, until the movement list clears it.
  if (!ferkelvorgabe.isEmpty()) regelschreiben(tz[0], ferkelvorgabe);
}

void EE_Bewegungsdaten_Absetzung::vorgabensetzen() {
  // The weight starts at 0,00 and the text boxes empty.
  regelschreiben(tz[1], QStringLiteral("0,00"));
  regelschreiben(kom[0], QString());
  regelschreiben(kom[1], QString());
  bestand->show();
  verlust->show();
  // The proposal is kept in restferkel_ so the loss can later be derived from it.
  restferkel_ = absetzvorschlag(datenbank(), kontext().tierid(kontext().aktuellestier()));
  regelschreiben(tz[0], QString::number(restferkel_));
  // Called last, so a count handed over by the farrowing form replaces the computed proposal.
  vorgabeuebernehmen();
}

void EE_Bewegungsdaten_Absetzung::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Anzahl_Ferkel")));
  regelschreiben(tz[1], geldformat(k.satzzelle(zeile, QStringLiteral("Stück_Gewicht_kg"))));
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
  // Changing a stored row rewrites the weaning alone, so the stock and loss sections are hidden.
  bestand->hide();
  verlust->hide();
  vorgabeuebernehmen();
}

QString EE_Bewegungsdaten_Absetzung::sammelfragetext(int anzahl) const {
  return sammelfrage(anzahl) + zeilenumbruch + zeilenumbruch +
         QStringLiteral("Bei mehreren Schweinen findet keine Prüfung bezüglich der vorhandenen Ferkel statt.");
}

bool EE_Bewegungsdaten_Absetzung::vorbuchen(const QVector<int>& zeilen) {
  const Bewegungskontext& k = kontext();
  // The litter balance, only when a single sow is in question (with several there is no check).
  if (k.buchbarezeilen().size() < 2) {
    const int tier = k.aktuellestier();
    // When a stored row is being changed, its old count is given back to the balance so it is not
    // counted twice.
    const int zurueck = neumodus() ? 0 : ferkelanzahl(k.satzzelle(k.aktuellersatz(), QStringLiteral("Anzahl_Ferkel")));
    const int bilanz = absetzbilanz(wurfstand(datenbank(), k.tierid(tier)), ferkelanzahl(tz[0]->text()), zurueck);
    if (bilanz < 0 && !dialoge().frage(absetzbilanzfrage(k.tierzelle(tier, QStringLiteral("Nummer")), bilanz)))
      return false;
  }
  // The loss question of each sow, before anything is written, so the booking stays whole.
  tiere_.clear();
  folgen_.clear();
  // The loss is offered only for new weanings with a loss above 0; otherwise every sow keeps
  // verlustbuchen false.
  const bool mitverlust = neumodus() && zahlwert(tz[2]->text()) > 0;
  QVector<Absetztier> tiere;
  for (const int z : zeilen) {
    Absetztier t{k.tierid(z), k.tierzelle(z, QStringLiteral("Nummer")), false, std::nullopt};
    if (mitverlust)
      t.verlustbuchen = dialoge().frage(verlustfrage(tz[2]->text(), zeilen.size() > 1 ? t.nummer : QString()));
    tiere << t;
  }
  // The farrowings of all sows in one read, for the piglets each brings into the stock.
  if (neumodus()) wurfdatenlesen(datenbank(), tiere);
  for (const Absetztier& t : tiere) tiere_.insert(t.id, t);
  return true;
}

Bewegungsbuchung EE_Bewegungsdaten_Absetzung::buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen,
                                                      qint64 satzid) {
  QVector<Absetztier> tiere;
  // Sows from vorbuchen keep their loss answers and farrowing dates; an id not found there gets a
  // bare sow named from its row.
  for (int i = 0; i < kennungen.size(); ++i)
    tiere << tiere_.value(
        kennungen[i],
        Absetztier{kennungen[i], kontext().tierzelle(zeilen.value(i), QStringLiteral("Nummer")), false, std::nullopt});
  return absetzbuchung(datenbank(), eingabe(), tiere, satzid, &folgen_);
}

// folgen_ was filled by the zusatz callbacks during the booking.
void EE_Bewegungsdaten_Absetzung::nachbuchen(const Buchungsergebnis&) { absetzfolgenmelden(folgen_); }

}  // namespace ebrix
