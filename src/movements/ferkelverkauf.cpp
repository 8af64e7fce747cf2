/*
 * Piglet sale entry: verkaufsfeldverlassen keeps count, price, amount, weight per piglet and total
 * weight in step, and the form EE_Bewegungsdaten_Ferkelverkauf copies its five box texts and typed
 * flags into it on leaving a box and writes the results back. Changes of the count also drive the
 * piglet grid's selection in "Neu". Before booking, vorbuchen asks ferkelverkaufvorbuchen for the
 * keep warning and the sow's balance; the row comes from satzfelder through ferkelverkaufsfelder
 * and the disposal of the piglets from abgangswerte, both built from one daten() read.
 */
#include "movements/ferkelverkauf.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/zahlanzeige.h"
#include "core/eingabehilfen.h"
#include "platform/gitter.h"

namespace ebrix {

void verkaufsfeldverlassen(Verkaufsfelder& tz, int k, const Verkaufsgetippt& getippt) {
  // Any other k changes nothing.
  if (k < 0 || k > 4) return;
  // Money boxes are reformatted before the arithmetic so the relations read the two-decimal value;
  // the count is left as typed.
  if (k >= 1) tz[size_t(k)] = geldformat(tz[size_t(k)]);
  // Money and weights in fixed point, each result rounded once to the cent.
  Stueckrechnung r(tz.data(), getippt.data(), int(tz.size()),
                   {{0, 1, 2, 0, true}, {0, 3, 4, 0, true}}, ferkelanzahl, 999);
  // Relation 0 ties boxes 0, 1, 2 (count, price, amount) and relation 1 boxes 0, 3, 4 (count,
  // weight, total weight), in the order given to Stueckrechnung; the count goes up to 999.
  constexpr int geld = 0, gewicht = 1;
  // Weight boxes touch only the weight relation: total weight 24,00 left with count 3 and the
  // weight per piglet not typed gives 8,00.
  if (k == 4) r.folgen(gewicht, 4);
  if (k == 3) r.folgen(gewicht, 3);
  // An amount of zero runs no rule, so clearing the amount keeps the price.
  if (k == 2 && zehntausendstel(tz[2]) != 0) r.folgen(geld, 2);
  if (k <= 1) {
    // Count or price moves the money relation first; count 3 with price 12,50 and the amount not
    // typed gives amount 37,50.
    r.folgen(geld, k);
    // A count written from the money has made the weights follow already.
    if (!r.geschrieben(0)) r.folgen(gewicht, k == 0 ? 0 : -1);
  }
  // An empty or 0 count becomes "1" only here, after the relations above ran with it.
  if (k == 0 && ferkelanzahl(tz[0]) < 1) tz[0] = QStringLiteral("1");
}

QString ferkelverkaufsammelfrage(int anzahl) {
  // The base question for anzahl sows, a blank line, then the note that a batch is unchecked.
  return Bewegungseingabe::sammelfrage(anzahl) + zeilenumbruch + zeilenumbruch +
         QStringLiteral("Bei Sammelbuchungen wird nicht geprüft, ob die ausgewählten Schwein auch so viele Ferkel "
                        "säugen, wie zum Verkauf angeboten wurden!");
}

bool ferkelverkaufvorbuchen(Datenbank& db, int tieremarkiert, int ferkelmarkiert, Ferkelabgang abgang, qint64 sauid,
                            const QString& nummer, int anzahl, int zurueck) {
  // No marked animal or several marked sows skip both questions and go on to book.
  if (tieremarkiert != 1) return true;
  // The keep warning comes first; declining it stops before the balance is read.
  if (!ferkelbehaltenpruefen(ferkelmarkiert, abgang)) return false;
  return ferkelbilanzpruefen(db, sauid, nummer, anzahl, zurueck);
}

Felder ferkelverkaufsfelder(const Ferkelverkaufsdaten& d, bool neu) {
  // Datum leads the fields; the purchase fields are only added for a new row.
  Felder f{{QStringLiteral("Datum"), d.datum}};
  if (neu) {
    f.append({QStringLiteral("Anzahl_Einkauf"), 0});
    f.append({QStringLiteral("Ausgaben"), 0.0});
  }
  f.append({QStringLiteral("Anzahl_Verkauf"), d.anzahl});
  f.append({QStringLiteral("Preis_je_Stück"), d.preis});
  f.append({QStringLiteral("Einnahmen"), d.einnahmen});
  f.append({QStringLiteral("Stück_Gewicht_kg"), d.gewicht});
  f.append({QStringLiteral("Gesamtgewicht_kg"), d.gesamtgewicht});
  f.append({QStringLiteral("Kommentar"), d.kommentar});
  f.append({QStringLiteral("Kunde"), d.kunde});
  return f;
}

// ---------------------------------------------------------------------------------------------
EE_Bewegungsdaten_Ferkelverkauf::EE_Bewegungsdaten_Ferkelverkauf(Bewegungskontext& kontext, QWidget* eltern)
    : Ferkeleingabe(kontext, 6, 5, {"Kunde", "Kommentar"}, Ferkelordnung::Geburtsdatum, 999, eltern) {
  setWindowTitle(QStringLiteral("Ferkelverkauf eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Ferkelverkauf"));
  feldlayout()->addRow(QStringLiteral("Anzahl Verkauf:"), anzahlzeile());
  feldlayout()->addRow(QStringLiteral("Preis je Stück:"), tz[1]);
  feldlayout()->addRow(QStringLiteral("Einnahmen:"), tz[2]);
  feldlayout()->addRow(QStringLiteral("Gewicht je Stück (kg):"), tz[3]);
  feldlayout()->addRow(QStringLiteral("Gesamtgewicht (kg):"), tz[4]);
  feldlayout()->addRow(QStringLiteral("Kunde:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[1]);
  // The piglet grid is the last row, and its own tab fields follow the seven boxes in the tab
  // order.
  feldlayout()->addRow(ferkel);
  tabfolge(QList<QWidget*>{tz[0], tz[1], tz[2], tz[3], tz[4], kom[0], kom[1]} + ferkel->tabfelder());

  // The count box comes from anzahlzeile, so its leaving rule is attached here rather than through
  // zahlenfeld.
  anzahlfeld()->beimVerlassen = [this] { tzverlassen(0); };
  anzahlfeld()->nurNachAenderung = true;
  // Price, amount and weights keep two decimals and run the rule only after a change, so tabbing
  // through them moves nothing.
  for (int k = 1; k < 5; ++k)
    zahlenfeld(tz[k], 2, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this, k] { tzverlassen(k); })
        ->nurNachAenderung = true;
  stammdatenliste(kom[0], QStringLiteral("Stammdaten_Kunde"));
  auswahlliste(kom[1]);
  // Every change of the count text reaches anzahlgeaendert, whether typed, written by the rule or
  // reset.
  connect(tz[0], &QLineEdit::textChanged, this, [this] { anzahlgeaendert(); });
}

void EE_Bewegungsdaten_Ferkelverkauf::tzverlassen(int k) {
  Verkaufsfelder werte;
  Verkaufsgetippt getippt;
  for (size_t i = 0; i < werte.size(); ++i) {
    // Texts and typed flags are copied so the rule works on plain values; all five boxes are
    // written back since any of them may change.
    werte[i] = tz[qsizetype(i)]->text();
    getippt[i] = ebrix::getippt(tz[qsizetype(i)]);
  }
  verkaufsfeldverlassen(werte, k, getippt);
  for (size_t i = 0; i < werte.size(); ++i) regelschreiben(tz[qsizetype(i)], werte[i]);
}

// The selection by count: only in "Neu", not while a grid click writes the count, and not over
// marks set by hand.
void EE_Bewegungsdaten_Ferkelverkauf::anzahlgeaendert() {
  // In "Ändern" the count never marks piglets.
  if (neumodus()) ferkel->nachanzahlmarkieren(anzahl());
}

void EE_Bewegungsdaten_Ferkelverkauf::auswahllistenfuellen() {
  listefuellen(kom[0], QStringLiteral("select Inhalt from Stammdaten_Kunde"));
  listefuellen(kom[1], QStringLiteral("select DISTINCT Kommentar from Ferkelverkauf"));
  // The piglet grid is read again together with the pick lists.
  ferkel->ferkeleinlesen();
}

void EE_Bewegungsdaten_Ferkelverkauf::vorgabensetzen() {
  regelschreiben(tz[0], QStringLiteral("1"));
  // Price, amount and both weights start at 0,00.
  for (int k = 1; k < 5; ++k) regelschreiben(tz[k], QStringLiteral("0,00"));
  regelschreiben(kom[0], QString());
  regelschreiben(kom[1], QString());
  anzahlgeaendert();  // also when the count was "1" already: the grid may have been read again
}

void EE_Bewegungsdaten_Ferkelverkauf::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Anzahl_Verkauf")));
  // Index 0 stays unused: the count is shown above without money formatting.
  static const char* const felder[5] = {nullptr, "Preis_je_Stück", "Einnahmen", "Stück_Gewicht_kg",
                                        "Gesamtgewicht_kg"};
  for (int i = 1; i < 5; ++i)
    regelschreiben(tz[i], geldformat(k.satzzelle(zeile, QString::fromUtf8(felder[i]))));
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Kunde")));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Kommentar")));
}

bool EE_Bewegungsdaten_Ferkelverkauf::vorbuchen(const QVector<int>&) {
  // The keep warning and the balance only when one sow is booked on her own; a batch has neither.
  const Bewegungskontext& k = kontext();
  // In "Neu" each bookable row is one sow; in "Ändern" one row is changed, so the questions are
  // asked.
  const int tiere = neumodus() ? int(k.buchbarezeilen().size()) : 1;
  const int sau = k.aktuellestier();
  // The changed row's stored count goes back to the balance, so a sale of 5 changed to 6 needs
  // only one piglet more than the sow has now.
  const int zurueck = neumodus() ? 0 : ferkelanzahl(k.satzzelle(k.aktuellersatz(), QStringLiteral("Anzahl_Verkauf")));
  return ferkelverkaufvorbuchen(datenbank(), tiere, ferkel->markiertanzahl(), ferkel->abgang(), k.tierid(sau),
                                k.tierzelle(sau, QStringLiteral("Nummer")), anzahl(), zurueck);
}

Ferkelverkaufsdaten EE_Bewegungsdaten_Ferkelverkauf::daten() const {
  Ferkelverkaufsdaten d;
  d.datum = datum();
  d.anzahl = anzahl();
  d.preis = geldwert(tz[1]->text());
  d.einnahmen = geldwert(tz[2]->text());
  d.gewicht = geldwert(tz[3]->text());
  d.gesamtgewicht = geldwert(tz[4]->text());
  // Texts as every booking of these tables writes them (trimmed, apostrophe as backquote), so the
  // herd list and the pick lists hold one spelling.
  d.kunde = feldtext(kom[0]->currentText(), "Ferkelverkauf", "Kunde");
  d.kommentar = feldtext(kom[1]->currentText(), "Ferkelverkauf", "Kommentar");
  return d;
}

// neumodus decides whether the purchase fields are added.
Felder EE_Bewegungsdaten_Ferkelverkauf::satzfelder() const { return ferkelverkaufsfelder(daten(), neumodus()); }

Ferkelabgangswerte EE_Bewegungsdaten_Ferkelverkauf::abgangswerte() const {
  const Ferkelverkaufsdaten d = daten();
  // The disposal of the sold piglets uses the date, weight per piglet, price and customer of the
  // same daten() read as the row.
  return Ferkelabgangswerte::verkauf(d.datum, d.gewicht, d.preis, d.kunde);
}

}  // namespace ebrix
