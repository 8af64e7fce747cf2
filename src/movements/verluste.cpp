/*
 * Builds the piglet-loss entry form on top of Ferkeleingabe, together with the plain functions it
 * uses: the fixed and earlier reasons for the reason list, and the mapping of one typed loss to
 * the row fields of Verluste. The form fills its lists in auswahllistenfuellen and sets defaults
 * or shows a stored row through regelschreiben. It reads its boxes back through daten(). From that
 * one Verlustdaten come both satzfelder, the row, and abgangswerte, the disposal of the lost
 * piglets with date and reason.
 */
#include "movements/verluste.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/prozeduren.h"
#include "core/zahlanzeige.h"
#include "core/eingabehilfen.h"
#include "platform/gitter.h"

namespace ebrix {

QStringList verlustgruende() {
  return {QStringLiteral("Verhungert"), QStringLiteral("Totgelegen"), QStringLiteral("Grätscher"),
          QStringLiteral("Sonstiges")};
}

// The four fixed reasons are left out here so that auswahllistenfuellen can put them in front
// without showing them twice.
QString verlustgrundabfrage() {
  return QStringLiteral(
      "select DISTINCT Grund from Verluste where Grund <> 'Verhungert' and Grund <> 'Totgelegen' and "
      "Grund <> 'Sonstiges' and Grund <> 'Grätscher' order by Grund");
}

// The keys are the column names of Verluste; Kosten goes in as the number geldwert made, not as
// the shown text.
Felder verlustfelder(const Verlustdaten& d) {
  return {{QStringLiteral("Datum"), d.datum},         {QStringLiteral("Anzahl_Ferkel"), d.anzahl},
          {QStringLiteral("Grund"), d.grund},         {QStringLiteral("Kosten"), d.kosten},
          {QStringLiteral("Kommentar"), d.kommentar}, {QStringLiteral("Bemerkung"), d.bemerkung}};
}

// ---------------------------------------------------------------------------------------------
EE_Bewegungsdaten_Verluste::EE_Bewegungsdaten_Verluste(Bewegungskontext& kontext, QWidget* eltern)
    : Ferkeleingabe(kontext, 5, 2, {"Grund", "Kommentar", "Bemerkung"}, Ferkelordnung::Stall, 99, eltern) {
  setWindowTitle(QStringLiteral("Verluste (Ferkel) eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Verluste"));
  feldlayout()->addRow(QStringLiteral("Anzahl Ferkel (Verluste):"), anzahlzeile());
  feldlayout()->addRow(QStringLiteral("Grund des Verlustes:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Kosten (Wert der Ferkel):"), tz[1]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[2]);
  feldlayout()->addRow(ferkel);
  // The tab order runs down the fields as laid out above and then through the piglet part's own
  // fields.
  tabfolge(QList<QWidget*>{tz[0], kom[0], tz[1], kom[1], kom[2]} + ferkel->tabfelder());

  // Every change of the count by a key or the arrows unmarks the piglets, unless the farmer marked
  // them by hand; leaving it raises it to 1 at least (no upper rule when leaving).
  anzahlfeld()->zusatz = [this] { ferkel->nachanzahlentmarken(); };
  anzahlfeld()->beimVerlassen = [this] {
    if (anzahl() < 1) regelschreiben(tz[0], QStringLiteral("1"));
  };
  zahlenfeld(tz[1], 2);
  auswahlliste(kom[0]);
  auswahlliste(kom[1]);
  stammdatenliste(kom[2], QStringLiteral("Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Verluste::auswahllistenfuellen() {
  listefuellen(kom[0], verlustgrundabfrage(), false);
  {
    // The braces end umbau right after the insert. The four fixed reasons go in at position 0,
    // ahead of the earlier reasons already loaded, and the block closes before the next list is
    // filled.
    Listenumbau umbau(kom[0]);
    kom[0]->insertItems(0, verlustgruende());
  }
  listefuellen(kom[1], QStringLiteral("select DISTINCT Kommentar from Verluste"));
  listefuellen(kom[2], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
  ferkel->ferkeleinlesen();
}

void EE_Bewegungsdaten_Verluste::vorgabensetzen() {
  // The defaults are count 1, value "0,00" and empty texts. They are written through
  // regelschreiben, so none of them counts as typed by the farmer.
  regelschreiben(tz[0], QStringLiteral("1"));
  regelschreiben(kom[0], QString());
  regelschreiben(tz[1], QStringLiteral("0,00"));
  regelschreiben(kom[1], QString());
  regelschreiben(kom[2], QString());
}

void EE_Bewegungsdaten_Verluste::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Anzahl_Ferkel")));
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Grund")));
  // Kosten goes through geldformat so that a stored value shows in the same form as the default
  // "0,00".
  regelschreiben(tz[1], geldformat(k.satzzelle(zeile, QStringLiteral("Kosten"))));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[2], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
}

Verlustdaten EE_Bewegungsdaten_Verluste::daten() const {
  Verlustdaten d;
  d.datum = datum();
  d.anzahl = anzahl();
  // Texts as every booking of this table writes them (trimmed, apostrophe as backquote).
  d.grund = feldtext(kom[0]->currentText(), "Verluste", "Grund");
  // Reads the shown text back as a number for Kosten.
  d.kosten = geldwert(tz[1]->text());
  d.kommentar = feldtext(kom[1]->currentText(), "Verluste", "Kommentar");
  d.bemerkung = feldtext(kom[2]->currentText(), "Verluste", "Bemerkung");
  return d;
}

Felder EE_Bewegungsdaten_Verluste::satzfelder() const { return verlustfelder(daten()); }

// The disposal takes only date and reason; count and value stay in the loss row.
Ferkelabgangswerte EE_Bewegungsdaten_Verluste::abgangswerte() const {
  const Verlustdaten d = daten();
  return Ferkelabgangswerte::verlust(d.datum, d.grund);
}

}  // namespace ebrix
