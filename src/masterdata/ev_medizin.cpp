/*
 * Builds the medicine list window and its modal entry window. The unit list is fixed from
 * medikamenteinheiten. The kind and route lists are editable and filled with the values stored so
 * far through medikamentauswahl. Stored rows and new rows are shown through datensatzanzeigen and
 * neuanzeigen. Check and save go through eingabe() to medikamentpruefen and medikamentspeichern.
 * After a save, nachspeichern hands the typed kind and route to auswahlergaenzen.
 */
#include "masterdata/ev_medizin.h"

#include <QFormLayout>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "masterdata/medikamente.h"

namespace ebrix {

Stammlistenart EV_Medizin::art() {
  return {"EV_Medizin",
          "Medizinverwaltung und Wartezeiten",
          "Medikamente",
          "Medikament",
          "ev_medizin",
          "Medizinoptionen listen",
          {"Medikament", "Behandlungsmenge", "Behandlungseinheit", "Wartezeit (Tage)", "Kosten je Einheit",
           "Behandlungsart", "Verabreichungsart"},
          fensteroptionen::EV_Medizin,
          "Bitte wählen Sie erst den zu löschenden Datensatz aus. Mit der ENTF-Taste kann der ausgewählte "
          "Datensatz ebenfalls gelöscht werden!",
          true};
}

EV_Medizin::EV_Medizin(QWidget* eltern) : Stammlistenfenster(art(), eltern) {}

void EV_Medizin::eingabezeigen() {
  // A stack window: exec blocks, and it is destroyed when closed.
  EV_Medizin_Eingabe fenster(li, this);
  fenster.exec();
}

EV_Medizin_Eingabe::EV_Medizin_Eingabe(Gitter* li, QWidget* eltern)
    : Stammeingabefenster(li, "EV_Medizin_Eingabe", "Medikamente", eltern) {
  setWindowTitle("Medikamente eingeben/ändern");
  auto* haupt = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  haupt->addLayout(form);

  t = new QLineEdit(this);
  t->setObjectName("t");
  t->setMaxLength(20);
  for (int i = 0; i < 3; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QStringLiteral("tz%1").arg(i));
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QStringLiteral("kom%1").arg(i));
  }
  // Menge and Kosten take up to 8 characters; Wartezeit takes 2.
  tz[0]->setMaxLength(8);
  tz[1]->setMaxLength(2);
  tz[2]->setMaxLength(8);
  // Kind and route are editable, so a value not yet in the list can be typed.
  kom[1]->setEditable(true);
  kom[2]->setEditable(true);
  UpDown = new Zaehlerpfeile(this);
  auto* wartezeit = new QHBoxLayout;
  wartezeit->addWidget(tz[1]);
  wartezeit->addWidget(UpDown);
  wartezeit->addStretch(1);

  form->addRow("Medikament:", t);
  form->addRow("Menge je Verabreichung:", tz[0]);
  form->addRow("Mengen-Einheit (ml, mg...):", kom[0]);
  form->addRow("Wartezeit (Tage ab Verabreichung):", wartezeit);
  form->addRow("Kosten je Einheit:", tz[2]);
  form->addRow("Behandlungsart:", kom[1]);
  form->addRow("Verabreichungsart:", kom[2]);

  textfeld(t);
  zahlenfeld(tz[0], 2);
  zahlenfeld(tz[1], 0);
  zahlenfeld(tz[2], 2);
  // The arrows step Wartezeit between wartezeitmin and wartezeitmax.
  zaehlerpfeile(UpDown, tz[1], wartezeitmin, wartezeitmax);
  auswahlfeld(kom[0], 0);
  auswahlfeld(kom[1], 20);
  auswahlfeld(kom[2], 20);

  // Form_Load: the fixed units and the kinds and routes stored so far.
  {
    Listenumbau umbau(kom[0]);
    kom[0]->addItems(medikamenteinheiten());
  }
  // Each list catches its own database error, so a failed kind list still leaves the route list
  // loaded.
  for (int i : {1, 2}) {
    Listenumbau umbau(kom[i]);
    try {
      kom[i]->addItems(medikamentauswahl(i == 1 ? "Behandlungsart" : "Verabreichungsart"));
    } catch (const DatenbankFehler& e) {
      // the window opens all the same, its list empty; the failure is told, damage by the one rule
      datenbankfehlermelden(datenbank(), e, Symbol::Kritisch);
    }
    // Nothing is preselected, so an empty kind or route shows as blank text.
    kom[i]->setCurrentIndex(-1);
  }
  // Set before knoepfeanlegen, so the buttons are not in this tab order.
  tabreihenfolge({t, tz[0], kom[0], tz[1], tz[2], kom[1], kom[2]});
  knoepfeanlegen(t);
}

void EV_Medizin_Eingabe::neuanzeigen() {
  regelschreiben(t, QString());
  regelschreiben(tz[0], "0,00");
  // Only a box with no choice falls back to the first unit.
  if (kom[0]->currentIndex() < 0) regelwaehlen(kom[0], 0);  // a unit chosen before stays
  regelschreiben(tz[1], "0");
  regelschreiben(tz[2], "0,00");
  // The editable boxes are cleared by text, not by choosing an entry.
  regelschreiben(kom[1], QString());
  regelschreiben(kom[2], QString());
}

void EV_Medizin_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(t, feld("Medikament"));
  regelschreiben(tz[0], zahlformat(feld("Menge"), 2));
  {
    Listenumbau umbau(kom[0]);
    // Preselects the first unit, so a row with an empty Einheit shows that unit.
    kom[0]->setCurrentIndex(0);
    const QString einheit = feld("Einheit");
    // An exact, case-sensitive match: "ML" does not find "ml".
    int i = kom[0]->findText(einheit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !einheit.isEmpty()) {
      // A unit from elsewhere that the list lacks is offered, so saving keeps it.
      kom[0]->addItem(einheit);
      // The appended unit is the last entry. It stays in this window's list, so a later row with
      // the same unit finds it without adding it again.
      i = kom[0]->count() - 1;
    }
    if (i >= 0) kom[0]->setCurrentIndex(i);
  }
  regelschreiben(tz[1], feld("Wartezeit_Tage"));
  regelschreiben(tz[2], zahlformat(feld("Kosten_je_Gabe"), 2));
  regelschreiben(kom[1], feld("Behandlungsart"));
  regelschreiben(kom[2], feld("Verabreichungsart"));
}

Medikamenteingabe EV_Medizin_Eingabe::eingabe() const {
  // Positional, so it must follow Medikamenteingabe's field order: name, Menge, Einheit,
  // Wartezeit, Kosten, kind, route.
  return {t->text(),          tz[0]->text(),        kom[0]->currentText(), tz[1]->text(),
          tz[2]->text(),      kom[1]->currentText(), kom[2]->currentText()};
}

QStringList EV_Medizin_Eingabe::pruefen(qint64 eigeneid) {
  return medikamentpruefen(eingabe(), eigeneid);
}

qint64 EV_Medizin_Eingabe::speichern(qint64 id) { return medikamentspeichern(eingabe(), id); }

// Runs after a save, with the texts that were just saved.
void EV_Medizin_Eingabe::nachspeichern() {
  auswahlergaenzen(kom[1], kom[1]->currentText());
  auswahlergaenzen(kom[2], kom[2]->currentText());
}

}  // namespace ebrix
