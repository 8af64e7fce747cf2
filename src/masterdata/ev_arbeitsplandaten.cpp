/*
 * Builds the list window for work-plan definitions and its modal entry window. The list window
 * describes itself through art() and opens EV_Arbeitsplandaten_Eingabe over its grid li. The entry
 * window fills its boxes either blank (neuanzeigen) or from a stored row (datensatzanzeigen). It
 * then gathers them through eingabe() for arbeitsplanpruefen and arbeitsplanspeichern. The five
 * pick lists map by position to feldnamen and to the date fields of Arbeitsplaneingabe.
 */
#include "masterdata/ev_arbeitsplandaten.h"

#include <QFormLayout>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/globals.h"

namespace ebrix {

namespace {
// Must stay in the order of kom[0..4]; datensatzanzeigen reads stored column i into box i.
const char* const feldnamen[5] = {"Bezugstermin", "Aktiv_gross", "Aktiv_klein", "Erledigt_gross", "Erledigt_klein"};
}

// Built anew on each call and handed to the base class by the constructor.
Stammlistenart EV_Arbeitsplandaten::art() {
  return {"EV_Arbeitsplandaten",
          "Arbeitsplandaten",
          "Arbeitsplanoptionen",
          "Arbeitsart",
          "ev_arbeitsplandaten",
          "Arbeitsplanoptionen listen",
          {"Arbeitsart", "Tage von...", "Tage bis...", "Bezugstermin", "Aktiv (groß)", "Aktiv (klein)",
           "Erledigt (groß)", "Erledigt (klein)"},
          fensteroptionen::EV_Arbeitsplandaten,
          "Bitte wählen Sie erst den zu löschenden Datensatz aus. Mit der ENTF-Taste kann der ausgewählte "
          "Datensatz ebenfalls gelöscht werden!",
          false};
}

EV_Arbeitsplandaten::EV_Arbeitsplandaten(QWidget* eltern) : Stammlistenfenster(art(), eltern) {}

void EV_Arbeitsplandaten::eingabezeigen() {
  // The window lives on the stack; exec blocks until it closes, and it is destroyed on return.
  EV_Arbeitsplandaten_Eingabe fenster(li, this);
  fenster.exec();
}

EV_Arbeitsplandaten_Eingabe::EV_Arbeitsplandaten_Eingabe(Gitter* li, QWidget* eltern)
    : Stammeingabefenster(li, "EV_Arbeitsplandaten_Eingabe", "Arbeitsplanoptionen", eltern) {
  setWindowTitle("Arbeitsplandaten eingeben/ändern");
  auto* haupt = new QVBoxLayout(this);
  haupt->addWidget(new QLabel("Arbeitsplandaten", this));
  auto* form = new QFormLayout;
  haupt->addLayout(form);

  t = new QLineEdit(this);
  t->setObjectName("t");
  t->setMaxLength(20);
  // Each row holds a day box with its arrows to the right.
  std::array<QHBoxLayout*, 2> zeilen{};
  for (int i = 0; i < 2; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QStringLiteral("tz%1").arg(i));
    tz[i]->setMaxLength(3);
    UpDown[i] = new Zaehlerpfeile(this);
    zeilen[i] = new QHBoxLayout;
    zeilen[i]->addWidget(tz[i]);
    zeilen[i]->addWidget(UpDown[i]);
    zeilen[i]->addStretch(1);
  }
  for (int i = 0; i < 5; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QStringLiteral("kom%1").arg(i));
    // Each of the five boxes gets its own copy of the seven names, so the same position means the
    // same date in every box.
    kom[i]->addItems(arbeitsplandatumsnamen());  // Form_Load: the seven date names, the empty one first
    auswahlfeld(kom[i], 0);
  }
  form->addRow("Arbeitsplan (Art des Arbeitsplans):", t);
  form->addRow("Tage von (bezogen auf Bezugstermin):", zeilen[0]);
  form->addRow("Tage bis (bezogen auf Bezugstermin):", zeilen[1]);
  form->addRow("Bezugstermin:", kom[0]);

  // Each call adds one framed group below the previous ones, so the call order fixes the vertical
  // order. The upper box compares against the lower one.
  auto paar = [this, haupt](const QString& titel, QComboBox* gross, QComboBox* klein, const QString& hinweis) {
    auto* rahmen = new QGroupBox(titel, this);
    auto* l = new QGridLayout(rahmen);
    l->addWidget(new QLabel("...der Termin -->", rahmen), 0, 0);
    l->addWidget(gross, 0, 1);
    l->addWidget(new QLabel("aktueller ist als der Termin -->", rahmen), 1, 0);
    l->addWidget(klein, 1, 1);
    l->addWidget(new QLabel(hinweis, rahmen), 2, 0, 1, 2);
    haupt->addWidget(rahmen);
  };
  paar("Der Termin wird für die Arbeitsplanberechnung nur berücksichtigt, wenn...", kom[1], kom[2],
       "Keine Angabe bedeutet, der Termin wird immer berücksichtigt");
  paar("Der Termin gilt als erledigt (und wird somit im Arbeitsplan nicht mehr gelistet), wenn...", kom[3], kom[4],
       "Keine Angabe bedeutet, der Termin wird immer gelistet (wenn er im Zeitraum liegt)");

  textfeld(t);
  for (int i = 0; i < 2; ++i) {
    zahlenfeld(tz[i], 0, tagemin);  // below 1 becomes "1" on leaving; no upper check
    // The arrows step within tagemin..tagemax, that is 1 to 999.
    zaehlerpfeile(UpDown[i], tz[i], tagemin, tagemax);
  }
  // Must come before tabreihenfolge, which lists ok[0..2] and abbrechen.
  knoepfeanlegen(t);
  tabreihenfolge({t, tz[0], tz[1], kom[0], kom[1], kom[2], kom[3], kom[4], ok[0], ok[1], ok[2], abbrechen});
}

void EV_Arbeitsplandaten_Eingabe::neuanzeigen() {
  // A new row starts with both day boxes at "1" (tagemin) and every pick list on the empty date.
  regelschreiben(t, QString());
  regelschreiben(tz[0], "1");
  regelschreiben(tz[1], "1");
  for (QComboBox* k : kom) regelwaehlen(k, 0);
}

void EV_Arbeitsplandaten_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(t, feld("Arbeitsart"));
  regelschreiben(tz[0], feld("Tage_von"));
  regelschreiben(tz[1], feld("Tage_bis"));
  // A stored text that is no date name shows the empty entry, never the previous row's choice.
  for (int i = 0; i < 5; ++i) regelwaehlen(kom[i], arbeitsplandatumsindex(feld(feldnamen[i])));
}

Arbeitsplaneingabe EV_Arbeitsplandaten_Eingabe::eingabe() const {
  // Aggregate order must match Arbeitsplaneingabe: name, the two day boxes, then kom[0..4].
  return {t->text(),           tz[0]->text(),         tz[1]->text(),         kom[0]->currentText(),
          kom[1]->currentText(), kom[2]->currentText(), kom[3]->currentText(), kom[4]->currentText()};
}

QStringList EV_Arbeitsplandaten_Eingabe::pruefen(qint64 eigeneid) {
  // Checks run on the shown texts; the stored ones are not read again.
  return arbeitsplanpruefen(eingabe(), eigeneid);
}

qint64 EV_Arbeitsplandaten_Eingabe::speichern(qint64 id) {
  return arbeitsplanspeichern(eingabe(), id);
}

}  // namespace ebrix
