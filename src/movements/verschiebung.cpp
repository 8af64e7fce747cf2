/*
 * Handles piglet transfers between two sows: the checks of the input, the row of the booking sow
 * and, for new bookings only, the counter row at the partner sow. The counter row is written
 * through the zusatz callback as part of the same booking. The form gathers its boxes into a
 * Verschiebungseingabe. eingabepruefen runs the checks and stores the partner ID found, which
 * buchung hands to verschiebungbuchung, so the check must run before the booking. Editing an
 * existing row changes only that row, and nachbuchen then reminds the farmer to correct the
 * partner by hand.
 */
#include "movements/verschiebung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/feldhandler.h"

#include "core/globals.h"
#include "core/prozeduren.h"
#include "movements/ferkelbilanz.h"
#include "core/eingabehilfen.h"
#include "core/zahlanzeige.h"
#include "platform/dialoge.h"

namespace ebrix {

// Cuts the typed number to the width of Zu_Saunr, so the text that is searched, compared with the
// own number and stored is the same.
QString partnernummer(const QString& text) {
  return eingabekuerzen(text, feldbreite(QStringLiteral("Verschiebung"), QStringLiteral("Zu_Saunr")));
}

// Compares after fold on both sides and excludes ausser, the booking sow itself. The ordering puts
// present sows before departed ones (false sorts first), then the lowest ID. Example: two sows
// numbered "12", ID 7 departed and ID 9 present, yields 9. An empty number returns 0, which
// callers read as no partner.
qint64 partnersuchen(Datenbank& db, const QString& nummer, qint64 ausser) {
  const QString n = partnernummer(nummer);
  if (n.isEmpty()) return 0;
  return db
      .wert("select ID from Sauen where Art = 'Sau' and fold(Nummer) = fold(?) and ID <> ? "
            "order by (ifnull(Abgangsdatum, '') <> ''), ID limit 1",
            {sqltext(n), ausser})
      .toLongLong();
}

QString partnerfehltbefund(const QString& nummer) {
  return "...keine Sau mit der Nummer " + nummer +
         " gefunden wurde, bei der die Gegenbuchung vorgenommen werden kann!";
}

QStringList verschiebungbefunde(Datenbank& db, const Verschiebungseingabe& e, const QString& eigenenummer, qint64 sauid, bool neu,
                                qint64* partnerid) {
  // The messages come in the order checked; an empty list lets the booking go ahead.
  QStringList b;
  // Reset first, so an ID from an earlier check never survives an error or an edit.
  if (partnerid) *partnerid = 0;
  const QString partner = partnernummer(e.partner);
  if (ferkelanzahl(e.anzahl) == 0) b << QStringLiteral("...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!");
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  if (partner.isEmpty())
    b << QStringLiteral("...die Sau, zu der die Ferkel verschoben wurden, angegeben werden muß!");
  else if (partner == eigenenummer)
    b << QStringLiteral("...eine Verschiebung muß immer zu einer anderen Sau erfolgen!");
  else if (neu) {
    // Both sides or neither: the counter row needs its sow before anything is written.
    const qint64 id = partnersuchen(db, partner, sauid);
    // Only new bookings write the counter row, so only they need the partner to exist.
    if (id == 0) b << partnerfehltbefund(partner);
    if (partnerid) *partnerid = id;
  }
  return b;
}

QString verschiebunghinweis() {
  return "Hinweis:" + zeilenumbruch + zeilenumbruch +
         "Die Gegenbuchung bei der Sau, zu/von der die Ferkel verschoben wurden, wird nur bei neuen Buchungen "
         "vorgenommen. Bitte nehmen Sie die Korrektur also ggf. auch bei der beteiligten Sau manuell vor!";
}

// The arrows step the count and keep it within -99..99. Example: "99" +1 gives 100, which becomes
// "99"; "-3" -1 gives "-4".
QString verschiebungverstellen(const QString& anzahl, int schritt) {
  const long n = std::lround(double(zahlwert(anzahl))) + schritt;
  return QString::number(std::clamp<long>(n, -99, 99));
}

Felder verschiebungfelder(const Verschiebungseingabe& e) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", ferkelanzahl(e.anzahl)},
          {"Zu_Saunr", feldtext(partnernummer(e.partner), "Verschiebung", "Zu_Saunr")},
          {"Kommentar", feldtext(e.kommentar, "Verschiebung", "Kommentar")},
          {"Bemerkung", feldtext(e.bemerkung, "Verschiebung", "Bemerkung")}};
}

// The counter row has the same date, comment and remark, the negated count, and the booking sow's
// number in Zu_Saunr. Example: 5 piglets from sow 12 to sow 30 give a row at sow 30 with -5 and
// Zu_Saunr "12".
Felder gegenbuchungfelder(const Verschiebungseingabe& e, const QString& eigenenummer, qint64 partnerid) {
  return {{"Datum", datumergaenzen(e.datum)},
          {"Anzahl_Ferkel", -ferkelanzahl(e.anzahl)},
          {"Zu_Saunr", feldtext(eigenenummer, "Verschiebung", "Zu_Saunr")},
          {"Kommentar", feldtext(e.kommentar, "Verschiebung", "Kommentar")},
          {"Bemerkung", feldtext(e.bemerkung, "Verschiebung", "Bemerkung")},
          {"Kennung", partnerid}};
}

void gegenbuchungschreiben(Datenbank& db, const Verschiebungseingabe& e, const QString& eigenenummer, qint64 partnerid) {
  // A missing partner ends the booking with DatenbankFehler instead of inserting a counter row
  // without a sow.
  if (partnerid == 0)
    throw DatenbankFehler(QStringLiteral("Die Sau, zu/von der die Ferkel verschoben wurden, wurde nicht gefunden."));
  db.einfuegen("Verschiebung", gegenbuchungfelder(e, eigenenummer, partnerid));
}

Bewegungsbuchung verschiebungbuchung(const Verschiebungseingabe& e, qint64 sauid, const QString& eigenenummer,
                                     qint64 partnerid, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Verschiebung");
  // A satzid of 0 marks a new row; only then is the counter row added.
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = verschiebungfelder(e);
  b.kennungen = {sauid};
  if (b.neu)
    b.zusatz = [e, eigenenummer, partnerid](Datenbank& db, qint64, qint64) {
      gegenbuchungschreiben(db, e, eigenenummer, partnerid);
    };
  b.stammdaten = {{feldtext(e.bemerkung, "Stammdaten_Bemerkung", "Inhalt"), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

// ------------------------------------------------------------------------------------ the form

EE_Bewegungsdaten_Verschiebung::EE_Bewegungsdaten_Verschiebung(Bewegungskontext& kontext, QWidget* eltern,
                                                               bool ausferkelung)
    : Bewegungseingabe(kontext, 4, eltern), ausferkelung_(ausferkelung) {
  setWindowTitle(QStringLiteral("Verschiebung eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Verschiebung"));
  tz[0] = new QLineEdit(this);
  tz[0]->setObjectName("tz0");
  // Three characters fit the widest count, "-99".
  tz[0]->setMaxLength(3);
  tz[0]->setFixedWidth(zeichenbreite(tz[0], 4));
  UpDown = new Zaehlerpfeile(this);
  UpDown->setObjectName("UpDown0");
  for (int i = 0; i < 3; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QString("kom%1").arg(i));
    kom[i]->setEditable(true);
    kom[i]->setMinimumWidth(210);
  }
  auto* anzahlzeile = new QHBoxLayout;
  anzahlzeile->addWidget(tz[0]);
  anzahlzeile->addWidget(UpDown);
  anzahlzeile->addStretch();
  feldlayout()->addRow(QStringLiteral("Anzahl Ferkel:"), anzahlzeile);
  feldlayout()->addRow(QStringLiteral("Zu Sau-Nummer:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[2]);
  tabfolge({tz[0], kom[0], kom[1], kom[2]});

  // Digits only from the keyboard; a negative count (piglets received) comes from the arrows.
  zahlenfeld(tz[0], 0);
  // Arrow steps go through handschreiben, so a count set by the arrows counts as typed.
  zaehlerpfeile(UpDown, tz[0],
                [this](int schritt) { handschreiben(tz[0], verschiebungverstellen(tz[0]->text(), schritt)); });
  auswahlfeld(kom[0], 20, [this] { regelschreiben(kom[0], partnernummer(kom[0]->currentText())); });
  auswahlfeld(kom[1], feldbreite("Verschiebung", "Kommentar"));
  auswahlfeld(kom[2], feldbreite("Verschiebung", "Bemerkung"));
  auswahlliste(kom[1]);
  stammdatenliste(kom[2], QStringLiteral("Stammdaten_Bemerkung"));
}

// The form opened from the farrowing form always books new, so its transfer also writes the
// counter row.
bool EE_Bewegungsdaten_Verschiebung::neumodus() const { return ausferkelung_ || Bewegungseingabe::neumodus(); }

Verschiebungseingabe EE_Bewegungsdaten_Verschiebung::eingabe() const {
  Verschiebungseingabe e;
  e.datum = tdat->text();
  e.anzahl = tz[0]->text();
  e.partner = kom[0]->currentText();
  e.kommentar = kom[1]->currentText();
  e.bemerkung = kom[2]->currentText();
  return e;
}

void EE_Bewegungsdaten_Verschiebung::auswahllistenfuellen() {
  listefuellen(kom[0], QStringLiteral("select DISTINCT Nummer from Sauen where Art = 'Sau'"));
  listefuellen(kom[1], QStringLiteral("select DISTINCT Kommentar from Verschiebung"));
  listefuellen(kom[2], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Verschiebung::vorgabeuebernehmen() {
  // The live-born count handed over by the farrowing form, until the movement list clears it.
  if (!ferkelvorgabe.isEmpty()) regelschreiben(tz[0], ferkelvorgabe);
}

void EE_Bewegungsdaten_Verschiebung::vorgabensetzen() {
  regelschreiben(tz[0], QStringLiteral("1"));
  // All three boxes are cleared; a handed-over count then replaces the default 1.
  for (QComboBox* k : kom) regelschreiben(k, QString());
  vorgabeuebernehmen();
}

void EE_Bewegungsdaten_Verschiebung::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Anzahl_Ferkel")));
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Zu_Saunr")));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[2], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
  // While ferkelvorgabe is set, it replaces even the count of a shown stored row.
  vorgabeuebernehmen();
}

bool EE_Bewegungsdaten_Verschiebung::eingabepruefen() {
  const int tier = kontext().aktuellestier();
  // The own number is the text of bezschwein[1]. partnerid_ is overwritten on every check, with 0
  // after errors or for edits.
  const QStringList b = verschiebungbefunde(datenbank(), eingabe(), bezschwein[1]->text(), kontext().tierid(tier), neumodus(),
                                            &partnerid_);
  if (b.isEmpty()) return true;
  befundemelden(verschiebungeinleitung, b);
  return false;
}

// One animal only: the current one (no batch booking).
Bewegungsbuchung EE_Bewegungsdaten_Verschiebung::buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen,
                                                         qint64 satzid) {
  // Only the first row and ID are used; value(0) gives 0 or an empty row index when the lists are
  // empty.
  return verschiebungbuchung(eingabe(), kennungen.value(0),
                             kontext().tierzelle(zeilen.value(0), QStringLiteral("Nummer")), partnerid_, satzid);
}

void EE_Bewegungsdaten_Verschiebung::nachbuchen(const Buchungsergebnis&) {
  // The reminder appears only after edits, because edits never touch the counter row.
  if (!neumodus()) dialoge().meldung(verschiebunghinweis(), Symbol::Information);
}

}  // namespace ebrix
