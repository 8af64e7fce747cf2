/*
 * Farrowing entry: free functions hold the count rule, the checks, the record fields and the
 * booking, and the form EE_Bewegungsdaten_Ferkelung only moves texts between its boxes and them.
 * Leaving or stepping a count box runs zahlregel, which copies the three counts and typed flags
 * into a Ferkelzahlen, lets ferkelzahlenabgleichen change it and writes all three back. At OK,
 * eingabepruefen refuses the save through ferkelungbefunde, and buchung builds a Bewegungsbuchung
 * whose closing step renumbers the sows' litters. The two hand-over buttons finish the open box,
 * keep the live-born count in ferkelvorgabe and show a transfer or weaning form, then return to
 * the same sow and record.
 */
#include "movements/ferkelung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/globals.h"

#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "movements/absetzung.h"
#include "movements/ferkelbilanz.h"
#include "movements/regelwahl.h"
#include "movements/verschiebung.h"
#include "core/zahlanzeige.h"

namespace ebrix {

void ferkelzahlenabgleichen(Ferkelzahlen& z, int box, const Ferkelgetippt& getippt) {
  // Indexed by box number, so feld[schreiben] reaches the count the rule chose.
  QString* feld[3] = {&z.gesamt, &z.lebend, &z.tot};
  // Each box left has the box its rule writes (ziel) and the third of the three (dritte).
  static constexpr int ziel[3] = {1, 0, 1}, dritte[3] = {2, 2, 0};
  // A box number outside 0..2 leaves every count as it is.
  if (box < 0 || box > 2) return;
  // The total is raised before the rule reads it, and even when all three boxes are typed; e.g.
  // total 0, stillborn 0, nothing typed gives total 1 and then live-born 1.
  if (box == 0 && ferkelanzahl(z.gesamt) < 1) z.gesamt = QStringLiteral("1");
  // The box to write comes from regelbox, offered ziel[box] first and dritte[box] besides, with
  // only the boxes not typed as candidates.
  const int schreiben = regelbox(ziel[box], {dritte[box]}, [&getippt](int i) { return !getippt[size_t(i)]; });
  // Three counts typed stay as typed: counts that disagree are refused at OK, never rewritten.
  if (schreiben == keinebox) return;
  const int g = ferkelanzahl(z.gesamt), l = ferkelanzahl(z.lebend), t = ferkelanzahl(z.tot);
  // Each count follows from the other two: total = live + still, live = total - still, still =
  // total - live, the last two floored at 0; total 12 with stillborn 14 gives live-born 0, not -2.
  const int wert = schreiben == 0 ? l + t : schreiben == 1 ? std::max(0, g - t) : std::max(0, g - l);
  *feld[schreiben] = QString::number(wert);
}

void ferkelzahlverstellen(Ferkelzahlen& z, int box, int schritt, const Ferkelgetippt& getippt) {
  QString* feld = box == 0 ? &z.gesamt : box == 1 ? &z.lebend : &z.tot;
  // Stillborn may reach 0, total and live-born stay at least 1, the same limits the form gives the
  // arrows.
  const int min = box == 2 ? 0 : 1;
  // The text is rounded to a whole count before the step, then clamped to min..99; live-born 1
  // stepped by -1 stays 1, stillborn 99 stepped by +1 stays 99.
  const long n = std::lround(double(zahlwert(*feld))) + schritt;
  *feld = QString::number(std::clamp<long>(n, min, 99));
  // The stepped value drives the same rule as leaving the box: live-born 10 stepped to 11 with
  // stillborn 2 and nothing typed makes the total 13.
  ferkelzahlenabgleichen(z, box, getippt);
}

QStringList ferkelungbefunde(const Ferkelungseingabe& e) {
  QStringList b;
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  // The date finding comes first and the sum finding second, so the message lists them in that
  // order; 10 = 8 + 2 passes, 10 against 8 + 1 is refused.
  if (ferkelanzahl(e.zahlen.gesamt) != ferkelanzahl(e.zahlen.lebend) + ferkelanzahl(e.zahlen.tot))
    b << QStringLiteral("...die Summe der lebendig und toten Ferkel gleich sein muß wie die Gesamtzahl.");
  return b;
}

Felder ferkelungfelder(const Ferkelungseingabe& e) {
  // Counts are stored as numbers read by ferkelanzahl, weight and cost as money values, the two
  // texts through feldtext for their Ferkelung columns, and the date after datumergaenzen.
  return {{"Datum", datumergaenzen(e.datum)},
          {"Ferkel_Gesamt", ferkelanzahl(e.zahlen.gesamt)},
          {"Ferkel_Lebendig", ferkelanzahl(e.zahlen.lebend)},
          {"Ferkel_Tot", ferkelanzahl(e.zahlen.tot)},
          {"Stück_Gewicht_kg", geldwert(e.gewicht)},
          {"Kosten", geldwert(e.kosten)},
          {"Kommentar", feldtext(e.kommentar, "Ferkelung", "Kommentar")},
          {"Bemerkung", feldtext(e.bemerkung, "Ferkelung", "Bemerkung")}};
}

// Called only as the closing step that ferkelungbuchung puts into the booking, with the booked
// Kennungen.
void ferkelungzusatz(Datenbank& db, const QVector<qint64>& kennungen) { wurfnummernneu(db, kennungen); }

Bewegungsbuchung ferkelungbuchung(const Ferkelungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Ferkelung");
  // satzid 0 means a new litter; any other value names the Ferkelung row being changed.
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = ferkelungfelder(e);
  b.kennungen = kennungen;
  // The closing step captures nothing from the form, so it stays usable after the form is gone.
  b.abschluss = [](Datenbank& db, const QVector<qint64>& k) { ferkelungzusatz(db, k); };
  // The remark, in its Stammdaten_Bemerkung spelling, is offered to that master list.
  b.stammdaten = {{feldtext(e.bemerkung, "Stammdaten_Bemerkung", "Inhalt"), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

// ------------------------------------------------------------------------------------ the form

EE_Bewegungsdaten_Ferkelung::EE_Bewegungsdaten_Ferkelung(Bewegungskontext& kontext, QWidget* eltern)
    : Bewegungseingabe(kontext, 2, eltern) {
  setWindowTitle(QStringLiteral("Ferkelung eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Ferkelung"));
  // Counts take two characters, up to 99 as the arrows allow; weight and cost take eight; widths
  // are in characters through zeichenbreite.
  for (int i = 0; i < 5; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QString("tz%1").arg(i));
    tz[i]->setMaxLength(i < 3 ? 2 : 8);
    tz[i]->setFixedWidth(zeichenbreite(tz[i], i < 3 ? 4 : 12));
  }
  for (int i = 0; i < 2; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QString("kom%1").arg(i));
    kom[i]->setEditable(true);
    kom[i]->setMinimumWidth(210);
  }
  // The rows are built in box order 0 total, 1 live-born, 2 stillborn, the order zahlregel and the
  // count rule index by.
  const std::array<const char*, 3> zahltitel{"Anzahl Ferkel (Gesamt):", "Davon Lebend geboren:", "Davon Tot geboren:"};
  for (int i = 0; i < 3; ++i) {
    UpDown[i] = new Zaehlerpfeile(this);
    UpDown[i]->setObjectName(QString("UpDown%1").arg(i));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(tz[i]);
    zeile->addWidget(UpDown[i]);
    zeile->addStretch();
    feldlayout()->addRow(QString::fromUtf8(zahltitel[i]), zeile);
  }
  feldlayout()->addRow(QStringLiteral("Gewicht je Stück (kg):"), tz[3]);
  feldlayout()->addRow(QStringLiteral("Kosten:"), tz[4]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[1]);
  ok_Verschiebung = new QPushButton(QStringLiteral("Gleich Ve&rschiebungen eintragen"), this);
  ok_Verschiebung->setObjectName("ok_Verschiebung");
  roCommand1 = new QPushButton(QStringLiteral("Gleich A&bsetzungen eintragen"), this);
  roCommand1->setObjectName("roCommand1");
  // Not auto-default, so Enter does not press a hand-over button that has the focus.
  for (QPushButton* k : {ok_Verschiebung, roCommand1}) k->setAutoDefault(false);
  auto* uebergabe = new QHBoxLayout;
  uebergabe->addWidget(ok_Verschiebung);
  uebergabe->addWidget(roCommand1);
  uebergabe->addStretch();
  feldlayout()->addRow(uebergabe);
  tabfolge({tz[0], tz[1], tz[2], tz[3], tz[4], kom[0], kom[1], ok_Verschiebung, roCommand1});

  for (int i = 0; i < 3; ++i) {
    // A count only passed with Tab moves no other count.
    zahlenfeld(tz[i], 0, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this, i] { zahlregel(i); })
        ->nurNachAenderung = true;
    // Arrows keep the stillborn within 0..99 and the other two within 1..99.
    zaehlerpfeile(UpDown[i], tz[i], i == 2 ? 0 : 1, 99);
  }
  // Weight and cost keep two decimals and run no rule.
  zahlenfeld(tz[3], 2);
  zahlenfeld(tz[4], 2);
  auswahlfeld(kom[0], feldbreite("Ferkelung", "Kommentar"));
  auswahlfeld(kom[1], feldbreite("Ferkelung", "Bemerkung"));
  // Comments come from earlier farrowings, remarks from the master list; both are filled in
  // auswahllistenfuellen.
  auswahlliste(kom[0]);
  stammdatenliste(kom[1], QStringLiteral("Stammdaten_Bemerkung"));
  connect(ok_Verschiebung, &QPushButton::clicked, this, &EE_Bewegungsdaten_Ferkelung::ok_VerschiebungKlick);
  connect(roCommand1, &QPushButton::clicked, this, &EE_Bewegungsdaten_Ferkelung::roCommand1Klick);
  formularzeigen = [](QDialog& f) { f.exec(); };
}

Ferkelungseingabe EE_Bewegungsdaten_Ferkelung::eingabe() const {
  Ferkelungseingabe e;
  e.datum = tdat->text();
  e.zahlen = {tz[0]->text(), tz[1]->text(), tz[2]->text()};
  e.gewicht = tz[3]->text();
  e.kosten = tz[4]->text();
  e.kommentar = kom[0]->currentText();
  e.bemerkung = kom[1]->currentText();
  return e;
}

void EE_Bewegungsdaten_Ferkelung::zahlregel(int i) {
  Ferkelzahlen z{tz[0]->text(), tz[1]->text(), tz[2]->text()};
  // Works on copies of the texts, with the typed flags of each box as they are now.
  ferkelzahlenabgleichen(z, i, {getippt(tz[0]), getippt(tz[1]), getippt(tz[2])});
  // All three are written back, since the rule may change a box other than i, and box 0 may raise
  // its own total.
  for (int k = 0; k < 3; ++k) {
    const QString& neu = k == 0 ? z.gesamt : k == 1 ? z.lebend : z.tot;
    regelschreiben(tz[k], neu);
  }
}

void EE_Bewegungsdaten_Ferkelung::auswahllistenfuellen() {
  // Every distinct comment already stored in Ferkelung is offered again.
  listefuellen(kom[0], QStringLiteral("select DISTINCT Kommentar from Ferkelung"));
  listefuellen(kom[1], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Ferkelung::vorgabensetzen() {
  // The defaults of Ferkelzahlen (1, 1, 0), so a blank form already passes the sum check.
  const Ferkelzahlen z;
  regelschreiben(tz[0], z.gesamt);
  regelschreiben(tz[1], z.lebend);
  regelschreiben(tz[2], z.tot);
  regelschreiben(tz[3], QStringLiteral("0,00"));
  regelschreiben(tz[4], QStringLiteral("0,00"));
  regelschreiben(kom[0], QString());
  regelschreiben(kom[1], QString());
}

void EE_Bewegungsdaten_Ferkelung::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  // Counts are shown as stored; weight and cost go through geldformat.
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Ferkel_Gesamt")));
  regelschreiben(tz[1], k.satzzelle(zeile, QStringLiteral("Ferkel_Lebendig")));
  regelschreiben(tz[2], k.satzzelle(zeile, QStringLiteral("Ferkel_Tot")));
  regelschreiben(tz[3], geldformat(k.satzzelle(zeile, QStringLiteral("Stück_Gewicht_kg"))));
  regelschreiben(tz[4], geldformat(k.satzzelle(zeile, QStringLiteral("Kosten"))));
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
}

bool EE_Bewegungsdaten_Ferkelung::eingabepruefen() {
  // Checks the same Ferkelungseingabe that buchung books.
  const QStringList b = ferkelungbefunde(eingabe());
  if (b.isEmpty()) return true;
  befundemelden(QStringLiteral("Die Eingabe kann nicht übernommen werden, weil..."), b);
  return false;
}

Bewegungsbuchung EE_Bewegungsdaten_Ferkelung::buchung(const QVector<int>&, const QVector<qint64>& kennungen,
                                                      qint64 satzid) {
  // The selected rows are not used; the booking depends only on the boxes, the Kennungen and
  // satzid.
  return ferkelungbuchung(eingabe(), kennungen, satzid);
}

// Header values 8 to 11 are copied into the date box through handschreiben; any other index does
// nothing.
void EE_Bewegungsdaten_Ferkelung::kopfwertgeklickt(int index) {
  // The last and next service and farrowing dates can be taken over as the farrowing date.
  if (index >= 8 && index <= 11) handschreiben(tdat, bezschwein[index]->text());
}

void EE_Bewegungsdaten_Ferkelung::ok_VerschiebungKlick() {
  // Lives on the stack: the form exists only while uebergeben shows it.
  EE_Bewegungsdaten_Verschiebung f(kontext(), this, true);
  uebergeben(f);
}

void EE_Bewegungsdaten_Ferkelung::roCommand1Klick() {
  // The same hand-over with the weaning form.
  EE_Bewegungsdaten_Absetzung f(kontext(), this, true);
  uebergeben(f);
}

// The farrowing being typed stays as it is while the other form is open, and it still belongs to
// the same sow and record afterwards, even when the other form stepped to another animal.
void EE_Bewegungsdaten_Ferkelung::uebergeben(QDialog& formular) {
  // Sow and record are taken before the other form can move the context; in "Neu" there is no
  // record to return to, hence 0.
  const int tier = kontext().aktuellestier();
  const qint64 satz = neumodus() ? 0 : kontext().satzid(kontext().aktuellersatz());
  // A button pressed by its shortcut leaves the focus in the count box: its rule runs first, so
  // the live-born count handed over is the one the farmer sees after leaving it.
  eingabeabschliessen();
  // hilfethema holds "x" only while the other form is open and is cleared at the end.
  hilfethema = QStringLiteral("x");
  // The live-born count as it stands after the rule, kept for the other form.
  ferkelvorgabe = tz[1]->text();
  // Only a Bewegungseingabe form is prepared with oeffnen before it is shown.
  if (auto* e = qobject_cast<Bewegungseingabe*>(&formular)) e->oeffnen();
  formularzeigen(formular);
  // The context switches back only when the other form changed the animal.
  if (kontext().aktuellestier() != tier) kontext().tierwechseln(tier);
  // In "Ändern" the records are read again and the edited one is found by its id.
  if (!neumodus()) kontext().saetzeneueinlesen(satz);
  hilfethema.clear();
}

}  // namespace ebrix
