/*
 * Lists the piglet animals in stock in a grid, marks them by count or by click, and books the
 * marked ones out by deleting them or writing their exit data, all inside one transaction. It also
 * computes a sow's piglet balance and asks before a booking drives it below 0. Stueckrechnung
 * fills the count, per-piece and total boxes of a sale form from each other. Ferkelauswahl joins
 * the grid with the three disposal options, and Ferkeleingabe builds the count box, combo boxes
 * and Ferkelauswahl of a sow's piglet form. Ferkeleingabe checks the count, books out the marked
 * piglets after each record through ferkelbuchungergaenzen, and reads the grid again once the
 * booking is done.
 */
#include "movements/ferkelbilanz.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "core/zahlanzeige.h"
#include "movements/bewegungsarten.h"
#include "movements/regelwahl.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

// Only Art 'Ferkel' rows whose Abgangsdatum is null or empty are listed; the ID column must stay
// in the select because markierteferkel reads it by name.
QString ferkelabfrage(Ferkelordnung ordnung) {
  return QStringLiteral(
             "select Nummer, Stallnr, Tätowierung, Geburtsdatum, ID from Sauen where Art = 'Ferkel' and "
             "ifnull(Abgangsdatum, '') = '' order by ") +
         (ordnung == Ferkelordnung::Geburtsdatum ? QStringLiteral("Geburtsdatum, Stallnr, Nummer")
                                                 : QStringLiteral("Stallnr, Nummer"));
}

void ferkeleinlesen(Gitter& gridli, Ferkelordnung ordnung) {
  // Drawing stays off while the grid is cleared and bound to the new query, and comes back on
  // before the one redraw; the marks are dropped last, after the rows exist.
  Abfrage a = datenbank().abfrage(ferkelabfrage(ordnung));
  gridli.zeichnensperren(true);
  gridli.gitterleeren(true);
  gridli.bindungsmodus(true);
  gridli.datensatzquelle(a);
  gridli.zeichnensperren(false);
  gridli.neuzeichnen();
  ferkelentmarken(gridli);
}

void ferkelnachanzahlmarkieren(Gitter& gridli, int n) {
  const int zeilen = gridli.zeilenanzahl();
  // Rows are counted from 1, and only rows whose mark differs from the target are touched. With 5
  // rows and n = 3, rows 1 to 3 are marked and 4 and 5 unmarked; n of 0 or less unmarks every row.
  for (int i = 1; i <= zeilen; ++i) {
    const bool soll = i <= n;
    if (gridli.zeilemarkiert(i) != soll) gridli.zeilemarkiert(i, soll);
  }
}

void ferkelentmarken(Gitter& gridli) {
  // The current row is cleared first, and then n = 0 unmarks every row.
  gridli.aktuellezeile(-1);
  ferkelnachanzahlmarkieren(gridli, 0);
}

QVector<qint64> markierteferkel(const Gitter& gridli) {
  QVector<qint64> ids;
  // The marked rows are fetched by index until markiertezeile gives 0, which ends the list. A row
  // whose ID text does not parse is skipped, so the result can be shorter than markiertanzahl.
  for (int i = 0;; ++i) {
    const int zeile = gridli.markiertezeile(i);
    if (zeile == 0) break;
    bool ok = false;
    const qint64 id = gridli.zellentext(zeile, QStringLiteral("ID")).toLongLong(&ok);
    if (ok) ids << id;
  }
  return ids;
}

// A sale sets weight, price and customer and leaves grund unset, so ferkelausbuchen writes no
// Abgangsgrund for it.
Ferkelabgangswerte Ferkelabgangswerte::verkauf(const QString& datum, double gewicht, double preis,
                                               const QString& abnehmer) {
  Ferkelabgangswerte w;
  w.datum = datum;
  w.gewicht = gewicht;
  w.preis = preis;
  w.abnehmer = abnehmer;
  return w;
}

// A loss sets only the date and grund; weight, price and customer stay unset and are not written.
Ferkelabgangswerte Ferkelabgangswerte::verlust(const QString& datum, const QString& grund) {
  Ferkelabgangswerte w;
  w.datum = datum;
  w.grund = grund;
  return w;
}

namespace {

// The piglet animals among ids that are still in stock, in the order of ids.
QVector<qint64> imbestand(Datenbank& db, const QVector<qint64>& ids) {
  QSet<qint64> gefunden;
  // The ids are asked for in blocks of at most 500 placeholders. For 1200 ids that makes three
  // queries of 500, 500 and 200.
  constexpr int block = 500;
  for (int anfang = 0; anfang < ids.size(); anfang += block) {
    const int n = std::min<int>(block, ids.size() - anfang);
    QVariantList parameter;
    QStringList platz;
    for (int i = 0; i < n; ++i) {
      parameter << ids[anfang + i];
      platz << QStringLiteral("?");
    }
    Abfrage a = db.abfrage(
        "select ID from Sauen where Art = 'Ferkel' and ifnull(Abgangsdatum, '') = '' and ID in (" + platz.join(',') + ")",
        parameter);
    while (a.naechste()) gefunden.insert(a.zahl("ID"));
  }
  QVector<qint64> r;
  // remove is true only the first time an id is found, so a duplicate in ids appears once in the
  // result, at its first place.
  for (qint64 id : ids)
    if (gefunden.remove(id)) r << id;
  return r;
}

}  // namespace

int ferkelausbuchen(Datenbank& db, const QVector<qint64>& ids, Ferkelabgang abgang, const Ferkelabgangswerte& werte) {
  // Belassen or an empty list returns before any check or transaction, so the date is not checked
  // in that case.
  if (abgang == Ferkelabgang::Belassen || ids.isEmpty()) return 0;
  // The date is checked before the transaction opens, and only for Abgangsdatum, because deleting
  // needs no date.
  if (abgang == Ferkelabgang::Abgangsdatum && !istdatum(werte.datum))
    throw DatenbankFehler(QStringLiteral("Das Abgangsdatum der Ferkel ist kein gültiges Datum."));
  Transaktion t(db);
  const QVector<qint64> ferkel = imbestand(db, ids);
  // When none of the ids is still in stock, the empty transaction is confirmed, 0 is returned and
  // listeneuladen is left as it was.
  if (ferkel.isEmpty()) {
    t.bestaetigen();
    return 0;
  }
  // One statement per table for all the piglets, however many the booking takes out.
  if (abgang == Ferkelabgang::Loeschen) {
    // A piglet animal goes with its bookings: none may point to an animal that is gone.
    buchungenloeschen(db, ferkel);
    // The whole list goes in as the one parameter idliste(ferkel) and is expanded by json_each, so
    // unlike imbestand this needs no blocks.
    db.ausfuehren(QStringLiteral("delete from Sauen where ID in (select value from json_each(?))"),
                  {idliste(ferkel)});
  } else {
    // Abgangsdatum is always written and each optional field only when it is set. A loss therefore
    // writes the date and Abgangsgrund only.
    Felder f{{QStringLiteral("Abgangsdatum"), werte.datum}};
    if (werte.gewicht) f.append({QStringLiteral("Abgangsgewicht_kg"), *werte.gewicht});
    if (werte.preis) f.append({QStringLiteral("Verkaufspreis"), *werte.preis});
    if (werte.abnehmer) f.append({QStringLiteral("Abnehmer"), *werte.abnehmer});
    if (werte.grund) f.append({QStringLiteral("Abgangsgrund"), *werte.grund});
    db.aendern(QStringLiteral("Sauen"), ferkel, f);
  }
  t.bestaetigen();
  // Only the exit-date choice sets listeneuladen; deleting does not.
  if (abgang == Ferkelabgang::Abgangsdatum && !ferkel.isEmpty()) listeneuladen = 1;
  // This is the count of piglets actually deleted or booked out, which can be below ids.size()
  // when some were gone already.
  return int(ferkel.size());
}

int ferkelbilanz(Datenbank& db, qint64 sauid) {
  // coalesce turns a missing sum into 0, so a sow without losses or sales still gets a number, and
  // ?1 binds sauid in all three subqueries. Example: 12 live-born, 2 lost and 8 sold give 2.
  return int(db.wert(QStringLiteral(
                           "select (select coalesce(sum(Ferkel_Lebendig), 0) from Ferkelung where Kennung = ?1) "
                           "- (select coalesce(sum(Anzahl_Ferkel), 0) from Verluste where Kennung = ?1) "
                           "- (select coalesce(sum(Anzahl_Verkauf), 0) from Ferkelverkauf where Kennung = ?1)"),
                       {sauid})
                 .toLongLong());
}

int ferkelbilanz(Datenbank& db, qint64 sauid, int anzahl, int zurueck) {
  // Example: a balance of 2 with a new booking of 5 (zurueck 0) gives -3. Changing a row that held
  // 4 to 5 gives 2 - 5 + 4 = 1.
  return ferkelbilanz(db, sauid) - anzahl + zurueck;
}

QString ferkelbilanzfrage(const QString& nummer, int bilanz) {
  return QStringLiteral("Lt. den aktuellen Dateneingaben ist die Summe der Ferkel (Lebendzugang - Verluste - "
                        "Verkauf) bei der Sau ") +
         nummer + QStringLiteral(" auf ") + QString::number(bilanz) + QStringLiteral(" (also unter 0).") +
         zeilenumbruch + zeilenumbruch + QStringLiteral("Soll die Buchung trotzdem gespeichert werden?");
}

bool ferkelbilanzpruefen(Datenbank& db, qint64 sauid, const QString& nummer, int anzahl, int zurueck) {
  const int b = ferkelbilanz(db, sauid, anzahl, zurueck);
  // A balance of exactly 0 passes without a question.
  if (b >= 0) return true;
  return dialoge().frage(ferkelbilanzfrage(nummer, b));
}

QString ferkelbehaltenfrage() {
  return QStringLiteral("HINWEIS!!!") + zeilenumbruch + zeilenumbruch +
         QStringLiteral(
             "In der aktuellen Einstellung werden die ausgewählten Ferkel trotz des Verkaufs weiter in Ihrem "
             // "Aufgund": spelled as the farmers know it; kept on purpose
             "Bestand geführt. In der Auswahl 'Aufgund des Ferkelverkaufs...' können Sie einstellen, ob bzw. wie "
             "die Ferkel aus dem Bestand ausgebucht werden. Soll die Buchung jetzt trotzdem ausgeführt werden?");
}

bool ferkelbehaltenpruefen(int markiert, Ferkelabgang abgang) {
  // The question is put only for at least one mark together with Belassen; any other choice, or no
  // mark, goes on silently.
  if (markiert < 1 || abgang != Ferkelabgang::Belassen) return true;
  return dialoge().frage(ferkelbehaltenfrage());
}

// The text is trimmed and its number rounded to a whole count with qRound.
int ferkelanzahl(const QString& text) { return qRound(zahlwert(text.trimmed())); }

QString ferkelanzahlmeldung() { return QStringLiteral("Die Anzahl der Ferkel muß mindestens 1 betragen!"); }

QString ferkelmarkenmeldung() {
  return QStringLiteral("Die Anzahl der Ferkel ist kleiner als die Zahl der markierten Ferkel!");
}

// ---------------------------------------------------------------------------------------------
Stueckrechnung::Stueckrechnung(QString* boxen, const bool* getippt, int boxenanzahl, QVector<Relation> relationen,
                               int (*anzahlwert)(const QString&), int hoechstanzahl)
    : boxen_(boxen),
      getippt_(getippt),
      fest_(boxenanzahl, false),
      relationen_(std::move(relationen)),
      anzahlwert_(anzahlwert),
      hoechstanzahl_(hoechstanzahl) {}

int Stueckrechnung::waehlen(const Relation& r, int ziel, std::initializer_list<int> andere) const {
  // A box qualifies only when it exists (index >= 0), the farmer did not type it, and no rule
  // wrote it in this run; -1 therefore drops an excluded count box.
  const int box = regelbox(ziel, andere, [this](int i) { return i >= 0 && !getippt_[i] && !fest_[i]; });
  if (box != keinebox) return box;
  // A box of the relation that the farmer left to the rules was written in this run: it stays.
  for (int i : {r.anzahl, r.stueck, r.gesamt})
    if (!getippt_[i]) return keinebox;
  return ziel;
}

void Stueckrechnung::folgen(int index, int quelle) {
  const Relation& r = relationen_[index];
  const auto wert = [this](int i) { return zehntausendstel(boxen_[i]); };
  const auto format = [](qint64 w, qint64 mal, qint64 durch) {
    return zehntausendstelformat(zehntausendstelanteil(w, mal, durch), 2);
  };
  const int anzahlbox = r.anzahlschreiben ? r.anzahl : -1;
  int box = -1;
  // The box that changed decides the preferred target: after the total the per-piece box, after
  // the per-piece box the total, after a count or teiler the total. A change from outside the
  // relation (-1) prefers the total too. The count is only an alternative when anzahlschreiben
  // allows it.
  if (quelle == r.gesamt)
    box = waehlen(r, r.stueck, {anzahlbox});
  else if (quelle == r.stueck)
    box = waehlen(r, r.gesamt, {anzahlbox});
  else if (quelle == r.anzahl || quelle == r.teiler)
    box = waehlen(r, r.gesamt, {r.stueckausanzahl ? r.stueck : -1});
  else
    box = waehlen(r, r.gesamt, {r.stueck, anzahlbox});
  if (box < 0) return;
  if (box == r.gesamt) {
    // The total is the per-piece value times the count, written with two decimals.
    boxen_[box] = format(wert(r.stueck), anzahlwert_(boxen_[r.anzahl]), 1);
  } else if (box == r.stueck) {
    const int n = anzahlwert_(boxen_[r.teiler]);
    // A zero divisor count writes nothing and leaves the box unmarked, so a later run may still
    // fill it.
    if (n == 0) return;
    boxen_[box] = format(wert(r.gesamt), 1, n);
  } else {
    // The count only as a whole number of pieces: a rule never makes up a fraction of a piglet.
    const qint64 gesamt = wert(r.gesamt), stueck = wert(r.stueck);
    // The count is written only when the total divides exactly by the per-piece value. A total of
    // 50 at 12.5 per piece gives 4, while 50 at 12 gives nothing.
    if (stueck == 0 || gesamt % stueck != 0) return;
    const qint64 n = gesamt / stueck;
    if (n < 1 || n > hoechstanzahl_) return;
    boxen_[box] = QString::number(n);
    // The count is marked as written before the other relations follow it, so none of them can
    // pick this box again. Those that use it as count or divisor then recompute from it.
    fest_[box] = true;
    for (int j = 0; j < relationen_.size(); ++j)
      if (j != index && (relationen_[j].anzahl == box || relationen_[j].teiler == box)) folgen(j, box);
    return;
  }
  // Only a box actually written is marked; the early returns above leave fest_ unchanged.
  fest_[box] = true;
}

int ferkelbuchungergaenzen(Datenbank& db, const QString& tabelle, bool neu, qint64 satzid, const QString& nummer,
                           const QVector<qint64>& ferkel, Ferkelabgang abgang, const Ferkelabgangswerte& werte) {
  // Only a new record gets Muttersau; a changed one keeps its value. The disposal runs after it on
  // the same connection.
  if (neu) db.aendern(tabelle, satzid, {{QStringLiteral("Muttersau"), nummer}});
  return ferkelausbuchen(db, ferkel, abgang, werte);
}

// ---------------------------------------------------------------------------------------------
Ferkelanzahlfeld::Ferkelanzahlfeld(QLineEdit* tz, int min, int max)
    : Zahlenfeld(tz, 0, -ohneGrenze, ohneGrenze), untergrenze(min), obergrenze(max) {}

void Ferkelanzahlfeld::verstellen(int schritt) {
  // zusatz runs before the step, so the loss forms unmark the piglets before the new count is
  // applied. The count then moves by schritt within untergrenze..obergrenze and counts as a change
  // by hand.
  if (zusatz) zusatz();
  umstellen(zahlgestellt(tz()->text(), schritt, untergrenze, obergrenze), Herkunft::Hand);
}

// Before a typed key the count is held within its bounds; its rules wait for the leaving, which
// judges the final text (a count typed back as it was changes nothing).
void Ferkelanzahlfeld::nachTaste() {
  if (zusatz) zusatz();
  // A step of 0 only keeps the text within its bounds; Herkunft::Taste leaves the rules for the
  // leaving.
  umstellen(zahlgestellt(tz()->text(), 0, untergrenze, obergrenze), Herkunft::Taste);
}

// ---------------------------------------------------------------------------------------------
namespace {

// Remembers that the farmer marked piglets by a click (getippt of the grid), so that the count
// leaves his marks alone; eingabevergessen of the form forgets it. The grid's keys stay its own.
class Markenspur : public Eingabehandler {
 public:
  explicit Markenspur(Gitter* gridli) : Eingabehandler(gridli) { fokusregel = Fokusregel::Keine; }

 protected:
  // Every event is passed on unchanged, so the grid's own handling stays as it is.
  bool eventFilter(QObject*, QEvent*) override { return false; }
};

}  // namespace

Ferkelauswahl::Ferkelauswahl(Ferkelordnung ordnung, const QString& ueberschrift, QWidget* eltern)
    : QWidget(eltern), ordnung_(ordnung) {
  setObjectName(QStringLiteral("ferkelauswahl"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  ueberschrift_ = new QLabel(ueberschrift, this);
  ueberschrift_->setObjectName(QStringLiteral("bez"));
  l->addWidget(ueberschrift_);
  // The texts follow the Ferkelabgang values 0..2, which lets abgangsetzen index the buttons with
  // int(abgang).
  static const char* const texte[3] = {"...die Ferkel im Hauptmodul unverändert belassen",
                                       "...folgende Ferkel im Hauptmodul löschen",
                                       "...bei folgenden Ferkel im Hauptm. Abgangsdatum eintr."};
  for (int i = 0; i < 3; ++i) {
    optiverkauf_[i] = new QRadioButton(QString::fromUtf8(texte[i]), this);
    optiverkauf_[i]->setObjectName(QStringLiteral("optiverkauf%1").arg(i));
    l->addWidget(optiverkauf_[i]);
  }
  // A new selection starts with Belassen.
  optiverkauf_[0]->setChecked(true);
  gridli_ = new Gitter(this);
  gridli_->setObjectName(QStringLiteral("gridli"));
  gridli_->allowmultiselect(true);
  gridli_->showgrid(true);
  l->addWidget(gridli_, 1);
  // Any mouse event of the grid counts as a click; its int argument is ignored.
  connect(gridli_, &Gitter::mausereignis, this, [this](int) { gitterklick(); });
  new Markenspur(gridli_);
}

QList<QWidget*> Ferkelauswahl::tabfelder() const {
  return {optiverkauf_[0], optiverkauf_[1], optiverkauf_[2], gridli_->ansicht()};
}

void Ferkelauswahl::ferkeleinlesen() {
  ebrix::ferkeleinlesen(*gridli_, ordnung_);
  eingabevergessen(gridli_);  // no mark left, none by hand
}

Ferkelabgang Ferkelauswahl::abgang() const {
  // Löschen is checked first and Abgangsdatum second; with neither checked the choice is Belassen.
  if (optiverkauf_[1]->isChecked()) return Ferkelabgang::Loeschen;
  if (optiverkauf_[2]->isChecked()) return Ferkelabgang::Abgangsdatum;
  return Ferkelabgang::Belassen;
}

void Ferkelauswahl::abgangsetzen(Ferkelabgang abgang) { optiverkauf_[int(abgang)]->setChecked(true); }

void Ferkelauswahl::nachanzahlmarkieren(int n) {
  // klick_ is true only while gitterklick runs, so the count written by its signal does not
  // re-mark the grid.
  if (klick_ || vonhandmarkiert()) return;
  ferkelnachanzahlmarkieren(*gridli_, n);
}

void Ferkelauswahl::nachanzahlentmarken() {
  if (!vonhandmarkiert()) ferkelentmarken(*gridli_);
}

bool Ferkelauswahl::vonhandmarkiert() const { return getippt(gridli_); }

void Ferkelauswahl::klickanzahlschreiben(QLineEdit* anzahlfeld, int anzahl) {
  // An emptied count box holds no count: the marks may fill it.
  if (getippt(anzahlfeld) && !anzahlfeld->text().trimmed().isEmpty()) return;
  regelschreiben(anzahlfeld, QString::number(anzahl));
}

int Ferkelauswahl::markiertanzahl() const { return gridli_->markiertanzahl(); }

QVector<qint64> Ferkelauswahl::markierte() const { return markierteferkel(*gridli_); }

int Ferkelauswahl::ausbuchen(Datenbank& db, const Ferkelabgangswerte& werte) const {
  return ferkelausbuchen(db, markierte(), abgang(), werte);
}

void Ferkelauswahl::gitterklick() {
  // The click is remembered as the farmer's before the signal, so the count written in reply
  // leaves his marks alone. The scope guard resets klick_ on every way out, after abgangsetzen has
  // also run.
  alsGetipptMerken(gridli_);
  klick_ = true;
  const auto ende = qScopeGuard([this] { klick_ = false; });
  emit anzahlgeklickt(gridli_->markiertanzahl());
  abgangsetzen(Ferkelabgang::Loeschen);
}

// ---------------------------------------------------------------------------------------------
Ferkeleingabe::Ferkeleingabe(Bewegungskontext& kontext, int art, int zahlfelder, const QStringList& auswahlfelder,
                             Ferkelordnung ordnung, int hoechstanzahl, QWidget* eltern)
    : Bewegungseingabe(kontext, art, eltern) {
  // tz(0) is the count (3 characters, 4 wide); the other boxes take 8 characters, 12 wide. At
  // least one box is needed, since tz[0] is used below.
  for (int i = 0; i < zahlfelder; ++i) {
    auto* z = new QLineEdit(this);
    z->setObjectName(QStringLiteral("tz%1").arg(i));
    z->setMaxLength(i == 0 ? 3 : 8);
    z->setFixedWidth(zeichenbreite(z, i == 0 ? 4 : 12));
    tz << z;
  }
  UpDown = new Zaehlerpfeile(this);
  UpDown->setObjectName(QStringLiteral("UpDown0"));
  auto* zeile = new QHBoxLayout;
  zeile->addWidget(tz[0]);
  zeile->addWidget(UpDown);
  zeile->addStretch();
  anzahlzeile_ = zeile;
  for (int i = 0; i < auswahlfelder.size(); ++i) {
    auto* k = new QComboBox(this);
    k->setObjectName(QStringLiteral("kom%1").arg(i));
    k->setEditable(true);
    k->setMinimumWidth(210);
    // Each combo box is limited to the width of its field in the event table of art.
    auswahlfeld(k, feldbreite(bewegungstabelle(art), auswahlfelder[i]));
    kom << k;
  }
  ferkel = new Ferkelauswahl(ordnung, QStringLiteral("Aufgrund des Ferkelverkaufs..."), this);

  // The count is held between 1 and hoechstanzahl.
  anzahlfeld_ = new Ferkelanzahlfeld(tz[0], 1, hoechstanzahl);
  zaehlerpfeile(UpDown, tz[0], [this](int schritt) { zahlverstellen(schritt); });
  connect(ferkel, &Ferkelauswahl::anzahlgeklickt, this,
          [this](int anzahl) { Ferkelauswahl::klickanzahlschreiben(tz[0], anzahl); });
}

void Ferkeleingabe::zahlverstellen(int schritt) { anzahlfeld_->verstellen(schritt); }

int Ferkeleingabe::anzahl() const { return ferkelanzahl(tz[0]->text()); }

bool Ferkeleingabe::eingabepruefen() {
  if (!Bewegungseingabe::eingabepruefen()) return false;
  // The base checks come first, then the minimum of 1, then the marks. With 3 piglets marked, a
  // count of 2 is refused.
  if (anzahl() < 1) {
    dialoge().meldung(ferkelanzahlmeldung(), Symbol::Information);
    return false;
  }
  if (anzahl() < ferkel->markiertanzahl()) {
    dialoge().meldung(ferkelmarkenmeldung(), Symbol::Information);
    return false;
  }
  return true;
}

void Ferkeleingabe::zusatzbuchen(Datenbank& db, int zeile, qint64, qint64 satzid) {
  // The sow's Nummer is taken from the context's row, and the marked piglets go with the current
  // choice and the subclass's exit data.
  ferkelbuchungergaenzen(db, tabelle(), neumodus(), satzid, kontext().tierzelle(zeile, QStringLiteral("Nummer")),
                         ferkel->markierte(), ferkel->abgang(), abgangswerte());
}

// The piglets booked out are gone from the grid before the next booking of this opening.
void Ferkeleingabe::nachbuchen(const Buchungsergebnis&) { ferkel->ferkeleinlesen(); }

}  // namespace ebrix
