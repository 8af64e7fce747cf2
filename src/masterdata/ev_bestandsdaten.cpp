/*
 * Builds the stock-group list window and its modal entry window. The entry window lays out a name
 * box, four text boxes (three with arrow steppers) and four pick lists filled from the fixed lists
 * of bestandsoptionen. Stored rows are shown through the bestand*index functions. Check and save
 * go through eingabe() to bestandpruefen and bestandspeichern.
 */
#include "masterdata/ev_bestandsdaten.h"

#include <QFormLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>
#include <array>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"

namespace ebrix {

Stammlistenart EV_Bestandsdaten::art() {
  return {"EV_Bestandsdaten",
          "Bestandsdaten",
          "Bestandsoptionen",
          "Tiergruppe",
          "ev_bestandsdaten",
          "Bestandsoptionen listen",
          {"Tiergruppe", "Tierart", "Alter von...", "Alter bis...", "Zeiteinteilung", "Geschlecht", "Wert",
           "Mindestferkelungen", "Belegung erforderlich"},
          fensteroptionen::EV_Bestandsdaten,
          "Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten.",
          false};
}

EV_Bestandsdaten::EV_Bestandsdaten(QWidget* eltern) : Stammlistenfenster(art(), eltern) {}

void EV_Bestandsdaten::eingabezeigen() {
  // A stack window: exec blocks, and it is destroyed when closed.
  EV_Bestandsdaten_Eingabe fenster(li, this);
  fenster.exec();
}

EV_Bestandsdaten_Eingabe::EV_Bestandsdaten_Eingabe(Gitter* li, QWidget* eltern)
    : Stammeingabefenster(li, "EV_Bestandsdaten_Eingabe", "Bestandsoptionen", eltern) {
  setWindowTitle("Bestandsdaten eingeben/ändern");
  auto* haupt = new QVBoxLayout(this);
  auto* rahmen = new QGroupBox(this);
  auto* rahmenlayout = new QVBoxLayout(rahmen);
  rahmenlayout->addWidget(new QLabel("Bestandsdaten", rahmen));
  auto* form = new QFormLayout;
  rahmenlayout->addLayout(form);
  haupt->addWidget(rahmen);

  t = new QLineEdit(rahmen);
  t->setObjectName("t");
  t->setMaxLength(20);
  for (int i = 0; i < 4; ++i) {
    tz[i] = new QLineEdit(rahmen);
    tz[i]->setObjectName(QStringLiteral("tz%1").arg(i));
    // Wert allows 8 characters; ages and Mindestferkelung allow 2, matching altermax 99.
    tz[i]->setMaxLength(i == 2 ? 8 : 2);
    kom[i] = new QComboBox(rahmen);
    kom[i]->setObjectName(QStringLiteral("kom%1").arg(i));
  }
  // Only tz[0], tz[1] and tz[3] get arrows: UpDown[i] steps tz[pfeilfeld[i]], so zeilen[2] stays
  // null and tz[2] is added bare below.
  const std::array<int, 3> pfeilfeld{0, 1, 3};
  std::array<QHBoxLayout*, 4> zeilen{};
  for (int i = 0; i < 3; ++i) {
    UpDown[i] = new Zaehlerpfeile(rahmen);
    auto* z = new QHBoxLayout;
    z->addWidget(tz[pfeilfeld[i]]);
    z->addWidget(UpDown[i]);
    z->addStretch(1);
    zeilen[pfeilfeld[i]] = z;
  }

  form->addRow("Tiergruppe:", t);
  // Tierart (kom[3]) is shown second although it is the last pick list.
  form->addRow("Tierart (Sau, Eber, Mast...):", kom[3]);
  form->addRow("Alter von:", zeilen[0]);
  form->addRow("Alter bis:", zeilen[1]);
  form->addRow("Zeit-Einheit:", kom[0]);
  form->addRow("Geschlecht:", kom[1]);
  form->addRow("Geldwert:", tz[2]);
  form->addRow("Anzahl Mindestferkelungen:", zeilen[3]);
  form->addRow("Mindestens einmal belegt:", kom[2]);

  textfeld(t);
  zahlenfeld(tz[0], 0);
  zahlenfeld(tz[1], 0, alterbismin);  // below 1 becomes "1" on leaving
  // Wert takes 2 decimals; the other three boxes are whole numbers.
  zahlenfeld(tz[2], 2);
  zahlenfeld(tz[3], 0);
  zaehlerpfeile(UpDown[0], tz[0], altermin, altermax);
  zaehlerpfeile(UpDown[1], tz[1], alterbismin, altermax);
  // Mindestferkelung shares the age bounds 0..99.
  zaehlerpfeile(UpDown[2], tz[3], altermin, altermax);
  for (QComboBox* k : kom) auswahlfeld(k, 0);

  // Form_Load: the four fixed lists; nothing is read from the database.
  const std::array<QStringList, 4> listen{bestandzeiteinheiten(), bestandgeschlechter(), bestandbelegt(),
                                          bestandtierarten()};
  // listen must follow the kom order: Zeit, Geschlecht, Belegt, Tierart. Starting at index -1
  // leaves the text empty, which bestandpruefen reports as missing.
  for (size_t i = 0; i < kom.size(); ++i) {
    Listenumbau umbau(kom[i]);
    kom[i]->addItems(listen[i]);
    kom[i]->setCurrentIndex(-1);
  }
  knoepfeanlegen(t);
  // Tierart stands second in the frame but comes last, after the buttons.
  tabreihenfolge({t, tz[0], tz[1], kom[0], kom[1], tz[2], tz[3], kom[2], ok[0], ok[1], ok[2], abbrechen, kom[3]});
}

void EV_Bestandsdaten_Eingabe::neuanzeigen() {
  regelschreiben(t, QString());
  regelschreiben(tz[0], "0");
  regelschreiben(tz[1], "1");
  // Money shows two decimals with a comma.
  regelschreiben(tz[2], "0,00");
  regelschreiben(tz[3], "0");
  // For the first new row each list falls to entry 0 ("Tage", "Weiblich", "Nein", "Alle"). After a
  // row was shown, its choices carry over.
  for (QComboBox* k : kom)
    if (k->currentIndex() < 0) regelwaehlen(k, 0);  // a choice made before stays
}

void EV_Bestandsdaten_Eingabe::datensatzanzeigen(const std::function<QString(const QString&)>& feld) {
  regelschreiben(t, feld("Tiergruppe"));
  regelschreiben(tz[0], feld("Alter_von"));
  regelschreiben(tz[1], feld("Alter_bis"));
  // A stored Wert such as 12.5 is shown with two decimals.
  regelschreiben(tz[2], zahlformat(feld("Wert"), 2));
  regelschreiben(tz[3], feld("Mindestferkelung"));
  // The index functions give -1 when a stored text matches no entry; Belegt always resolves to 0
  // or 1.
  regelwaehlen(kom[0], bestandzeitindex(feld("Zeit")));
  regelwaehlen(kom[1], bestandgeschlechtindex(feld("Geschlecht")));
  regelwaehlen(kom[3], bestandtierartindex(feld("Tierart")));
  regelwaehlen(kom[2], bestandbelegtindex(feld("Belegt")));
}

Bestandeingabe EV_Bestandsdaten_Eingabe::eingabe() const {
  // Aggregate order must match Bestandeingabe: Zeit and Geschlecht come before Wert and
  // Mindestferkelung, then Belegt, then Tierart.
  return {t->text(),          tz[0]->text(),          tz[1]->text(), kom[0]->currentText(),
          kom[1]->currentText(), tz[2]->text(),       tz[3]->text(), kom[2]->currentText(),
          kom[3]->currentText()};
}

QStringList EV_Bestandsdaten_Eingabe::pruefen(qint64 eigeneid) {
  return bestandpruefen(eingabe(), eigeneid);
}

qint64 EV_Bestandsdaten_Eingabe::speichern(qint64 id) { return bestandspeichern(eingabe(), id); }

}  // namespace ebrix
