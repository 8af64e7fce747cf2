/*
 * Supports the treatment entry: withdrawal period arithmetic between treatment date, days and end
 * date, dose costs kept in ten-thousandths, medicine look-ups by name or treatment kind, input
 * checks and the Behandlung booking. The form keeps its boxes consistent as each one is left. A
 * chosen kind may fill in its single medicine, a medicine fills the boxes the farmer has not
 * typed, a changed amount rescales a cost the rules wrote, and days and end date are reconciled by
 * wartezeitabgleichen. medikamentgefuellt and the ...vorher fields record a box's content on entry
 * or at its last filling, so leaving an unchanged box fills nothing again. After booking, an
 * unknown medicine is offered for the medicine list.
 */
#include "movements/behandlung.h"

#include <QCalendarWidget>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "core/stammlisten.h"
#include "movements/ferkelbilanz.h"
#include "movements/regelwahl.h"
#include "core/zahlanzeige.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Medicines and kinds compare as the farmer reads them: case-blind, umlauts included.
Abfrage medikamentzeilen(const QString& feld, const QString& wert) {
  // Ordered by ID, so callers that read one row get the oldest matching medicine.
  return datenbank().abfrage(
      QString("select * from Medikamente where fold(%1) = fold(?) order by ID").arg(feld), {wert});
}

}  // namespace

QString wartezeitbis(const QString& datum, const QString& tage) {
  // 0 days, or text that reads as 0, means no withdrawal period and an empty end date.
  const int n = ferkelanzahl(tage);
  if (n == 0) return {};
  QDate von = datumlesen(datum);
  // An invalid treatment date falls back to tagesdatum; if that is invalid too, no end is given.
  if (!von.isValid()) von = datumlesen(tagesdatum);
  if (!von.isValid()) return {};
  return von.addDays(n).toString(QStringLiteral("dd.MM.yyyy"));
}

void wartezeitausdatum(const QString& datum, QString& tage, QString& wartezeitdatum) {
  const QDate von = datumlesen(datum), bis = datumlesen(wartezeitdatum);
  if (!von.isValid() || !bis.isValid()) return;
  // An end before the treatment date counts as 0 days. At 0 the end date is cleared, so a period
  // ending on the treatment day shows only "0".
  const qint64 d = std::max<qint64>(0, von.daysTo(bis));
  tage = QString::number(d);
  if (d == 0) wartezeitdatum.clear();
}

QString wartezeitverstellen(const QString& tage, int schritt) {
  const long v = std::lround(double(zahlwert(tage))) + schritt;
  // The days are rounded, stepped, then held within 0 to 999: "12" with -1 gives "11", "0" with -1
  // stays "0", and "999" with +1 stays "999".
  return QString::number(std::clamp<long>(v, 0, 999));
}

int wartezeitabgleichen(Wartezeitfelder& w, int box, const Wartezeitgetippt& getippt) {
  // Only boxes 0 (treatment date), 1 (days) and 2 (end date) take part; any other number changes
  // nothing.
  if (box < 0 || box > 2) return keinebox;
  const int tage = ferkelanzahl(w.tage);
  // Typed days of 0 are no period, a typed end that is no date no end.
  const bool tageGetippt = getippt[1] && tage > 0, endeGetippt = getippt[2] && istdatum(w.bis);
  // The treatment date is never written. Leaving it moves the end with the days, unless the farmer
  // typed the end and no period of days: then the days follow.
  int schreiben = box == 1 ? 2 : 1;
  // Leaving the treatment date lets regelbox choose between end (2) and days (1) from which boxes
  // were typed; when it returns none, the end is written.
  if (box == 0) {
    schreiben = regelbox(2, {1}, [&](int i) { return i == 1 ? !tageGetippt : !endeGetippt; });
    if (schreiben == keinebox) schreiben = 2;
  }
  if (schreiben == 1) {
    const QDate von = datumlesen(w.datum), bis = datumlesen(w.bis);
    if (!von.isValid() || !bis.isValid()) return keinebox;
    // An end on or before the treatment date takes no period away: then the end follows the days.
    if (von.daysTo(bis) > 0 || tage == 0) {
      wartezeitausdatum(w.datum, w.tage, w.bis);
      return 1;
    }
  }
  // Reached after the days were left, or when the end could not give a period: the end is
  // recomputed from date and days, for example 7 days give the date a week after the treatment.
  w.bis = wartezeitbis(w.datum, w.tage);
  return 2;
}

QString dosiskosten(const QString& menge, qint64 kostenjegabe, qint64 mengejegabe) {
  // A dose amount of 0 gives 0,00 at once, so zehntausendstelanteil never gets a zero base.
  if (mengejegabe == 0) return QStringLiteral("0,00");
  return zehntausendstelformat(zehntausendstelanteil(kostenjegabe, zehntausendstel(menge), mengejegabe));
}

QString kostennachmenge(const QString& kosten, qint64 menge, qint64 mengevorher) {
  // An unchanged amount, or a previous amount of 0 that cannot serve as a base, leaves the cost
  // text as it is.
  if (menge == mengevorher || mengevorher == 0) return kosten;
  return zehntausendstelformat(zehntausendstelanteil(zehntausendstel(kosten), menge, mengevorher));
}

Medikamentvorgabe medikamentnachschlagen(const QString& medikament, const QString& datum) {
  Medikamentvorgabe v;
  if (medikament.isEmpty()) return v;
  Abfrage a = medikamentzeilen(QStringLiteral("Medikament"), sqltext(medikament));
  // Medicines are matched case-blind on the name; no match returns a default Medikamentvorgabe
  // with gefunden false.
  if (!a.naechste()) return v;
  v.gefunden = true;
  const qint64 menge = zehntausendstel(sqltext(a.wert("Menge")));
  v.menge = zehntausendstelformat(menge);
  v.einheit = sqltext(a.wert("Einheit"));
  v.verabreichungsart = sqltext(a.wert("Verabreichungsart"));
  // The cost shown is that of the stored dose amount; with a stored amount of 0 it is 0,00.
  v.kosten = menge != 0
                 ? dosiskosten(v.menge, zehntausendstel(sqltext(a.wert("Kosten_je_Gabe"))), menge)
                 : QStringLiteral("0,00");
  v.wartezeittage = QString::number(ferkelanzahl(sqltext(a.wert("Wartezeit_Tage"))));
  // The end date is computed from the treatment date handed in, so it follows the date currently
  // in the form.
  v.wartezeitdatum = wartezeitbis(datum, v.wartezeittage);
  // The raw dose cost and amount are kept so later amounts can be priced with dosiskosten.
  v.kostenjegabe = zehntausendstel(sqltext(a.wert("Kosten_je_Gabe")));
  v.mengejegabe = menge;
  return v;
}

QString medikamentderart(const QString& art) {
  if (art.isEmpty()) return {};
  Abfrage a = medikamentzeilen(QStringLiteral("Behandlungsart"), sqltext(art));
  QString name;
  int anzahl = 0;
  while (a.naechste()) {
    name = sqltext(a.wert("Medikament"));
    ++anzahl;
  }
  // A kind is only tied to a medicine when exactly one medicine has it; none, or two and more,
  // give an empty name.
  return anzahl == 1 ? name : QString();
}

QStringList behandlungsarten() {
  QStringList l;
  for (const char* sql : {"select distinct Behandlungsart from Behandlung",
                          "select distinct Behandlungsart from Medikamente"}) {
    Abfrage a = datenbank().abfrage(QString::fromUtf8(sql));
    while (a.naechste()) l << sqltext(a.wert(0));
  }
  // Alphabetical as a German reader sorts, each kind once; "Impfung" and "impfung" are two kinds.
  QCollator c(QLocale(QLocale::German, QLocale::Germany));
  c.setCaseSensitivity(Qt::CaseInsensitive);
  // Spellings that differ only in case stay apart but side by side, so the same spelling from both
  // tables always meets its twin and is dropped.
  std::sort(l.begin(), l.end(), [&c](const QString& x, const QString& y) {
    const int v = c.compare(x, y);
    return v != 0 ? v < 0 : x < y;
  });
  // Example: "impfung", "Impfung", "Impfung" sort to "Impfung", "Impfung", "impfung", and unique
  // leaves "Impfung", "impfung".
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return l;
}

QStringList behandlungbefunde(const Behandlungseingabe& e) {
  QStringList b;
  // Each failing check adds its own reason, so one message can list several.
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  if (e.art.trimmed().isEmpty()) b << QStringLiteral("...die Behandlungsart eingetragen werden muß!");
  // An amount is required only when a medicine is named; a treatment without a medicine may have
  // amount 0.
  if (!e.medikament.isEmpty() && zehntausendstel(e.menge) == 0)
    b << QStringLiteral("...wenn ein Medikament eingetragen ist, muß auch die Menge eingetragen werden.");
  return b;
}

Felder behandlungfelder(const Behandlungseingabe& e) {
  // A withdrawal end that is no valid date is stored as NULL, not as text.
  const QString wzdatum = istdatum(e.wartezeitdatum) ? datumergaenzen(e.wartezeitdatum) : QString();
  return {{"Datum", datumergaenzen(e.datum)},
          {"Behandlungsart", feldtext(e.art, "Behandlung", "Behandlungsart")},
          {"Medikament", feldtext(e.medikament, "Behandlung", "Medikament")},
          {"Menge", geldwert(e.menge)},
          {"Einheit", feldtext(e.einheit, "Behandlung", "Einheit")},
          {"Verabreichungsart", feldtext(e.verabreichungsart, "Behandlung", "Verabreichungsart")},
          {"Wartezeit_Tage", ferkelanzahl(e.wartezeittage)},
          {"Wartezeit_Datum", wzdatum.isEmpty() ? QVariant() : QVariant(wzdatum)},
          {"Tierarzt", feldtext(e.tierarzt, "Behandlung", "Tierarzt")},
          {"Beleg_Nr", feldtext(e.belegnummer, "Behandlung", "Beleg_Nr")},
          {"Kosten", geldwert(e.kosten)},
          {"Kommentar", feldtext(e.kommentar, "Behandlung", "Kommentar")},
          {"Bemerkung", feldtext(e.bemerkung, "Behandlung", "Bemerkung")}};
}

Bewegungsbuchung behandlungbuchung(const Behandlungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Behandlung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = behandlungfelder(e);
  b.kennungen = kennungen;
  // The remark also goes to its pick-list table, cut to the Inhalt width.
  b.stammdaten = {{feldtext(e.bemerkung, "Stammdaten_Bemerkung", "Inhalt"), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

QString medikamentfrage(const QString& medikament) {
  return "Das Medikament " + medikament +
         " ist noch nicht in der Medikamentenliste eingetragen. Soll dieses auch in die Medikamentenliste "
         "aufgenommen werden?";
}

Felder medikamentfelder(const Behandlungseingabe& e) {
  return {{"Medikament", feldtext(e.medikament, "Medikamente", "Medikament")},
          {"Einheit", feldtext(e.einheit, "Medikamente", "Einheit")},
          {"Wartezeit_Tage", ferkelanzahl(e.wartezeittage)},
          {"Menge", geldwert(e.menge)},
          {"Kosten_je_Gabe", geldwert(e.kosten)},
          {"Behandlungsart", feldtext(e.art, "Medikamente", "Behandlungsart")},
          {"Verabreichungsart", feldtext(e.verabreichungsart, "Medikamente", "Verabreichungsart")}};
}

bool medikamentanbieten(Datenbank& db, const Behandlungseingabe& e) {
  const QString name = feldtext(e.medikament, "Medikamente", "Medikament");
  // An empty name offers nothing; a name already in Medikamente offers nothing either.
  if (name.isEmpty()) return false;
  if (stammdatenvorhanden(db, QStringLiteral("Medikamente"), QStringLiteral("Medikament"), name)) return false;
  // The row is written only when the farmer agrees, and true tells the caller a medicine was
  // added.
  if (!dialoge().frage(medikamentfrage(name))) return false;
  db.einfuegen(QStringLiteral("Medikamente"), medikamentfelder(e));
  return true;
}

// ------------------------------------------------------------------------------------ the form

EE_Bewegungsdaten_Behandlung::EE_Bewegungsdaten_Behandlung(Bewegungskontext& kontext, QWidget* eltern)
    : Bewegungseingabe(kontext, 7, eltern) {
  setWindowTitle(QStringLiteral("Behandlung eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Behandlungen"));
  for (int i = 0; i < 7; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QString("kom%1").arg(i));
    // The unit box is the only one not editable: units are picked from behandlungseinheiten plus a
    // stored unit that einheitsetzen adds.
    kom[i]->setEditable(i != 1);
    kom[i]->setMinimumWidth(i == 1 ? 65 : 210);
  }
  for (int i = 0; i < 3; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QString("tz%1").arg(i));
    // The days box takes 3 characters, matching its 0 to 999 arrows; amount and cost take 8.
    tz[i]->setMaxLength(i == 1 ? 3 : 8);
    tz[i]->setFixedWidth(zeichenbreite(tz[i], i == 1 ? 4 : 12));
  }
  t = new QLineEdit(this);
  t->setObjectName("t");
  t->setMaxLength(feldbreite("Behandlung", "Beleg_Nr"));
  t->setMinimumWidth(210);
  tdat1 = new QLineEdit(this);
  tdat1->setObjectName("tdat1");
  tdat1->setMaxLength(10);
  tdat1->setFixedWidth(zeichenbreite(tdat1, 11));
  calender1 = new QToolButton(this);
  calender1->setObjectName("calender1");
  calender1->setText(QStringLiteral("..."));
  calender1->setFocusPolicy(Qt::NoFocus);
  UpDown = new Zaehlerpfeile(this);
  UpDown->setObjectName("UpDown0");

  auto* tagezeile = new QHBoxLayout;
  tagezeile->addWidget(tz[1]);
  tagezeile->addWidget(UpDown);
  tagezeile->addStretch();
  auto* wartedatum = new QHBoxLayout;
  wartedatum->addWidget(tdat1);
  wartedatum->addWidget(calender1);
  wartedatum->addStretch();
  auto* mengezeile = new QHBoxLayout;
  mengezeile->addWidget(tz[0]);
  mengezeile->addStretch();
  feldlayout()->addRow(QStringLiteral("Art der Behandlung:"), kom[6]);
  feldlayout()->addRow(QStringLiteral("Medikament:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Menge und Einheit:"), mengezeile);
  feldlayout()->addRow(QStringLiteral("Einheit (ml, mg, g, St):"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Verabreichungsart:"), kom[2]);
  feldlayout()->addRow(QStringLiteral("Wartezeit (Tage):"), tagezeile);
  feldlayout()->addRow(QStringLiteral("Wartezeit (Datum):"), wartedatum);
  feldlayout()->addRow(QStringLiteral("Tierarzt:"), kom[3]);
  feldlayout()->addRow(QStringLiteral("Beleg-Nummer:"), t);
  feldlayout()->addRow(QStringLiteral("Kosten:"), tz[2]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[4]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[5]);
  tabfolge({kom[6], kom[0], tz[0], kom[1], kom[2], tz[1], tdat1, kom[3], t, tz[2], kom[4], kom[5]});

  // The treatment date moves the withdrawal date along; the days stay. A date only passed
  // moves nothing (a stored record keeps its period).
  if (auto* d = feldhandler<Datumsfeld>(tdat)) {
    d->beimVerlassen = [this] { wartezeitregel(0); };
    // nurNachAenderung makes tabbing through the date without changing it leave days and end as
    // stored.
    d->nurNachAenderung = true;
  }
  // The end date reconciles days only after it was actually changed.
  datumsfeld(tdat1, [this] { wartezeitdatumverlassen(); })->nurNachAenderung = true;
  kalenderwahl(calend)->knopf(calender1, tdat1);
  // Each as wide as its field; the unit is chosen from its list, not typed.
  const char* felder[] = {"Medikament", nullptr, "Verabreichungsart", "Tierarzt", "Kommentar", "Bemerkung", "Behandlungsart"};
  for (int i = 0; i < 7; ++i) auswahlfeld(kom[i], felder[i] ? feldbreite("Behandlung", felder[i]) : 0);
  // The medicine text on entry is kept so that leaving it unchanged looks nothing up.
  feldhandler<Auswahlfeld>(kom[0])->beimBetreten = [this] { medikamentvorher = kom[0]->currentText(); };
  feldhandler<Auswahlfeld>(kom[0])->beimVerlassen = [this] { medikamentverlassen(); };
  feldhandler<Auswahlfeld>(kom[6])->beimBetreten = [this] { behandlungsartvorher = kom[6]->currentText(); };
  feldhandler<Auswahlfeld>(kom[6])->beimVerlassen = [this] { behandlungsartverlassen(); };
  // Choosing a kind from its list moves on at once, as Tab would.
  connect(kom[6], &QComboBox::activated, this, [this] {
    // Picked with the keyboard focus on the box, the focus moves to the medicine, whose own leave
    // handler then runs; picked otherwise, the kind is handled at once.
    if (kom[6]->hasFocus()) kom[0]->setFocus(Qt::TabFocusReason);
    else behandlungsartverlassen();
  });
  zahlenfeld(tz[0], 2, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this] { mengeverlassen(); });
  // The amount on entry is the base against which mengeverlassen rescales the cost.
  feldhandler<Zahlenfeld>(tz[0])->beimBetreten = [this] { mengevorher = zehntausendstel(tz[0]->text()); };
  // The days box accepts negative input; wartezeitbis and wartezeitausdatum treat it through
  // ferkelanzahl and the 0 clamp.
  zahlenfeld(tz[1], 0, -Zahlenfeld::ohneGrenze, Zahlenfeld::ohneGrenze, [this] { wartezeittageverlassen(); })
      ->nurNachAenderung = true;
  zahlenfeld(tz[2], 2);
  zaehlerpfeile(UpDown, tz[1], 0, 999);
  textfeld(t);
  auswahlliste(kom[0]);
  auswahlliste(kom[2]);
  auswahlliste(kom[3]);
  auswahlliste(kom[4]);
  stammdatenliste(kom[5], QStringLiteral("Stammdaten_Bemerkung"));
}

Behandlungseingabe EE_Bewegungsdaten_Behandlung::eingabe() const {
  Behandlungseingabe e;
  e.datum = tdat->text();
  e.art = kom[6]->currentText();
  e.medikament = kom[0]->currentText();
  e.menge = tz[0]->text();
  e.einheit = kom[1]->currentText();
  e.verabreichungsart = kom[2]->currentText();
  e.wartezeittage = tz[1]->text();
  e.wartezeitdatum = tdat1->text();
  e.tierarzt = kom[3]->currentText();
  e.belegnummer = t->text();
  e.kosten = tz[2]->text();
  e.kommentar = kom[4]->currentText();
  e.bemerkung = kom[5]->currentText();
  return e;
}

void EE_Bewegungsdaten_Behandlung::einheitsetzen(const QString& einheit) {
  Listenumbau umbau(kom[1]);
  // Entries after the fixed units are removed first, so at most one extra unit, the current one,
  // is ever in the list.
  const int fest = int(behandlungseinheiten.size());
  while (kom[1]->count() > fest) kom[1]->removeItem(fest);
  int i = kom[1]->findText(einheit, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A unit not in the list is matched case-sensitively and appended; an empty unit selects the
  // first fixed entry.
  if (i < 0 && !einheit.isEmpty()) {
    kom[1]->addItem(einheit);
    i = kom[1]->count() - 1;
  }
  kom[1]->setCurrentIndex(std::max(i, 0));
}

// The medicine fills the boxes the farmer has not typed; what he typed stays, and the cost and the
// withdrawal date follow his amount and days.
void EE_Bewegungsdaten_Behandlung::medikamentverlassen() {
  const QString name = kom[0]->currentText();
  // Leaving the box with the same text it had on entry does nothing.
  if (name != medikamentvorher) medikamentuebernehmen(name);
}

void EE_Bewegungsdaten_Behandlung::medikamentuebernehmen(const QString& name) {
  // A name already filled, by a look-up or by showing a stored record, is not looked up again.
  if (name.isEmpty() || name == medikamentgefuellt) return;
  const Medikamentvorgabe v = medikamentnachschlagen(name, tdat->text());
  if (!v.gefunden) return;
  medikamentgefuellt = name;
  if (!getippt(tz[0])) regelschreiben(tz[0], v.menge);
  if (!getippt(kom[1])) einheitsetzen(v.einheit);
  if (!getippt(kom[2])) regelschreiben(kom[2], v.verabreichungsart);
  // The cost is computed from the amount now in the box, so an amount the farmer typed is priced,
  // not the medicine's own.
  if (!getippt(tz[2])) regelschreiben(tz[2], dosiskosten(tz[0]->text(), v.kostenjegabe, v.mengejegabe));
  // Days and end are filled together or not at all, so a typed period is never half replaced.
  if (!getippt(tz[1]) && !getippt(tdat1)) {
    regelschreiben(tz[1], v.wartezeittage);
    regelschreiben(tdat1, v.wartezeitdatum);
  }
}

void EE_Bewegungsdaten_Behandlung::behandlungsartverlassen() {
  const QString art = kom[6]->currentText();
  // Leaving an empty kind, or one unchanged since entry, does nothing.
  if (art.isEmpty() || art == behandlungsartvorher) return;
  // A medicine the farmer chose stays, whatever the kind.
  if (getippt(kom[0])) return;
  const QString name = medikamentderart(art);
  if (name.isEmpty()) return;
  // The kind's medicine is the rule's, and its look-up fills the boxes as a medicine typed would.
  regelschreiben(kom[0], name);
  medikamentuebernehmen(name);
}

void EE_Bewegungsdaten_Behandlung::mengeverlassen() {
  // A typed cost stays; it follows the amount only while the rules filled it.
  if (getippt(tz[2])) return;
  // Example: a cost of 10,00 for amount 2,00 becomes the proportional cost after the amount is
  // changed to 3,00, computed by kostennachmenge against the amount on entry.
  regelschreiben(tz[2], kostennachmenge(tz[2]->text(), zehntausendstel(tz[0]->text()), mengevorher));
}

void EE_Bewegungsdaten_Behandlung::wartezeittageverlassen() { wartezeitregel(1); }

void EE_Bewegungsdaten_Behandlung::wartezeitdatumverlassen() { wartezeitregel(2); }

void EE_Bewegungsdaten_Behandlung::wartezeitregel(int box) {
  // The boxes are copied into w, reconciled there, and written back only where they changed.
  Wartezeitfelder w{tdat->text(), tz[1]->text(), tdat1->text()};
  const int geschrieben = wartezeitabgleichen(w, box, {getippt(tdat), getippt(tz[1]), getippt(tdat1)});
  if (w.tage != tz[1]->text()) regelschreiben(tz[1], w.tage);
  if (w.bis != tdat1->text()) regelschreiben(tdat1, w.bis);
  // Days and end are two ways of typing one period: the one the rule wrote is no longer typed.
  if (geschrieben == 1) regelgeschrieben(tz[1]);
  if (geschrieben == 2) regelgeschrieben(tdat1);
}

void EE_Bewegungsdaten_Behandlung::auswahllistenfuellen() {
  listefuellen(kom[0], QStringLiteral("select Medikament from Medikamente"));
  {
    Listenumbau umbau(kom[1]);
    // The unit list is rebuilt from the fixed units only; einheitsetzen adds a stored unit when
    // one is shown.
    kom[1]->clear();
    kom[1]->addItems(behandlungseinheiten);
  }
  listefuellen(kom[2], QStringLiteral("select DISTINCT Verabreichungsart from Behandlung"));
  listefuellen(kom[3], QStringLiteral("select DISTINCT Tierarzt from Behandlung"));
  listefuellen(kom[4], QStringLiteral("select DISTINCT Kommentar from Behandlung"));
  listefuellen(kom[5], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
  Listenumbau umbau(kom[6]);
  // The kind list is refilled, but the typed kind is put back afterwards.
  const QString art = kom[6]->currentText();
  kom[6]->clear();
  kom[6]->addItems(behandlungsarten());
  kom[6]->setEditText(art);
}

void EE_Bewegungsdaten_Behandlung::vorgabensetzen() {
  // Cleared first so the next medicine the farmer picks is looked up even if it matches the last
  // one.
  medikamentgefuellt.clear();
  for (int i : {0, 2, 3, 4, 5, 6}) regelschreiben(kom[i], QString());
  // An empty unit selects the first fixed unit.
  einheitsetzen(QString());
  regelschreiben(tz[0], QStringLiteral("0,00"));
  regelschreiben(tz[1], QStringLiteral("0"));
  regelschreiben(tz[2], QStringLiteral("0,00"));
  regelschreiben(tdat1, QString());
  regelschreiben(t, QString());
}

void EE_Bewegungsdaten_Behandlung::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  auto zelle = [&](const char* feld) { return k.satzzelle(zeile, QString::fromUtf8(feld)); };
  regelschreiben(kom[6], zelle("Behandlungsart"));
  regelschreiben(kom[0], zelle("Medikament"));
  medikamentgefuellt = kom[0]->currentText();  // the stored values are that medicine's
  regelschreiben(tz[0], geldformat(zelle("Menge")));
  einheitsetzen(zelle("Einheit"));
  regelschreiben(kom[2], zelle("Verabreichungsart"));
  regelschreiben(tz[1], zelle("Wartezeit_Tage"));
  regelschreiben(tdat1, zelle("Wartezeit_Datum"));
  regelschreiben(kom[3], zelle("Tierarzt"));
  regelschreiben(t, zelle("Beleg_Nr"));
  regelschreiben(tz[2], geldformat(zelle("Kosten")));
  regelschreiben(kom[4], zelle("Kommentar"));
  regelschreiben(kom[5], zelle("Bemerkung"));
}

bool EE_Bewegungsdaten_Behandlung::eingabepruefen() {
  // Changing a record needs at least one record to change.
  if (!neumodus() && kontext().satzanzahl() == 0) {
    dialoge().meldung(behandlungohnesatz, Symbol::Information);
    return false;
  }
  const QStringList b = behandlungbefunde(eingabe());
  if (b.isEmpty()) return true;
  befundemelden(QStringLiteral("Die Eingabe kann nicht übernommen werden, weil..."), b);
  return false;
}

Bewegungsbuchung EE_Bewegungsdaten_Behandlung::buchung(const QVector<int>&, const QVector<qint64>& kennungen,
                                                       qint64 satzid) {
  return behandlungbuchung(eingabe(), kennungen, satzid);
}

void EE_Bewegungsdaten_Behandlung::nachbuchen(const Buchungsergebnis&) {
  // The treatment is booked: a failed look into the medicine list is said, and the form ends as after every booking.
  try {
    medikamentanbieten(datenbank(), eingabe());
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch);
  }
}

}  // namespace ebrix
