/*
 * Entry form of kind 0 for recording a service. The constructor lays out five choice boxes, two
 * number fields and a counter, then hooks them to the Bewegungseingabe helpers.
 * auswahllistenfuellen fills the choices from earlier Belegung rows, or from a fixed K/N list.
 * vorgabensetzen gives the blank state for a new row, and satzanzeigen loads a stored row.
 * satzfelder turns the controls back into the column values. A stored Belegungart other than "N"
 * is shown as "K", so saving an unchanged row can rewrite that column.
 */
#include "movements/ee_bewegungsdaten_belegung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <cmath>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/prozeduren.h"

namespace ebrix {

namespace {

// NoInsert keeps typed text out of the drop-down list. Only the free-text boxes are editable, so
// the K/N box accepts nothing but its two entries.
QComboBox* auswahl(QWidget* eltern, bool freitext, int breite) {
  auto* k = new QComboBox(eltern);
  k->setEditable(freitext);
  k->setInsertPolicy(QComboBox::NoInsert);
  k->setMinimumWidth(breite);
  return k;
}

}  // namespace

EE_Bewegungsdaten_Belegung::EE_Bewegungsdaten_Belegung(Bewegungskontext& kontext, QWidget* eltern)
    : Bewegungseingabe(kontext, 0, eltern) {
  setWindowTitle(QStringLiteral("Belegung (Besamung) eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Belegung"));
  for (int i = 0; i < 5; ++i) {
    // Index 1 is the service kind: not editable and 65 wide. The other four accept free text and
    // start 210 wide.
    kom[i] = auswahl(this, i != 1, i == 1 ? 65 : 210);
    kom[i]->setObjectName(QString("kom%1").arg(i));
  }
  for (int i = 0; i < 2; ++i) {
    tz[i] = new QLineEdit(this);
    tz[i]->setObjectName(QString("tz%1").arg(i));
  }
  // Two characters are exactly enough for the counter's range of 1 to 99 set below.
  tz[0]->setMaxLength(2);
  tz[0]->setFixedWidth(45);
  tz[1]->setMaxLength(8);
  tz[1]->setFixedWidth(85);
  UpDown = new Zaehlerpfeile(this);
  UpDown->setObjectName("UpDown0");
  auto* deckzeile = new QHBoxLayout;
  deckzeile->addWidget(tz[0]);
  deckzeile->addWidget(UpDown);
  deckzeile->addStretch();

  feldlayout()->addRow(QStringLiteral("Ebernr:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Deckanzahl:"), deckzeile);
  feldlayout()->addRow(QStringLiteral("Belegungsart:"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Besamungsstation:"), kom[2]);
  feldlayout()->addRow(QStringLiteral("Kosten:"), tz[1]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[3]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[4]);
  tabfolge({kom[0], tz[0], kom[1], kom[2], tz[1], kom[3], kom[4]});

  // Each as wide as its field; the kind of service is chosen from its list, not typed.
  const char* felder[] = {"Ebernr", nullptr, "Belegungsstation", "Kommentar", "Bemerkung"};
  // kom[1] gets width 0 through its nullptr entry instead of a Belegung column width.
  for (int i = 0; i < 5; ++i) auswahlfeld(kom[i], felder[i] ? feldbreite("Belegung", felder[i]) : 0);
  zahlenfeld(tz[0], 0, 1);
  zahlenfeld(tz[1], 2);
  zaehlerpfeile(UpDown, tz[0], 1, 99);
  auswahlliste(kom[0]);
  auswahlliste(kom[2]);
  auswahlliste(kom[3]);
  stammdatenliste(kom[4], QStringLiteral("Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Belegung::auswahllistenfuellen() {
  // The boar, station and comment choices are the distinct values already booked in Belegung. The
  // remark list comes from Stammdaten_Bemerkung instead.
  listefuellen(kom[0], QStringLiteral("select DISTINCT Ebernr from Belegung"));
  {
    // The braces end the Listenumbau guard right after kom[1] is rebuilt with its two fixed
    // entries.
    Listenumbau umbau(kom[1]);
    kom[1]->clear();
    kom[1]->addItems({QStringLiteral("K"), QStringLiteral("N")});
  }
  listefuellen(kom[2], QStringLiteral("select DISTINCT Belegungsstation from Belegung"));
  listefuellen(kom[3], QStringLiteral("select DISTINCT Kommentar from Belegung"));
  listefuellen(kom[4], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Belegung::vorgabensetzen() {
  regelschreiben(kom[0], QString());
  regelschreiben(tz[0], QStringLiteral("1"));
  // Index 0 is "K" once auswahllistenfuellen has filled the list in the order K, N.
  regelwaehlen(kom[1], 0);
  regelschreiben(kom[2], QString());
  // Costs are written with a decimal comma, as geldformat shows stored amounts.
  regelschreiben(tz[1], QStringLiteral("0,00"));
  regelschreiben(kom[3], QString());
  regelschreiben(kom[4], QString());
}

void EE_Bewegungsdaten_Belegung::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  regelschreiben(kom[0], k.satzzelle(zeile, QStringLiteral("Ebernr")));
  regelschreiben(tz[0], k.satzzelle(zeile, QStringLiteral("Deckanzahl")));
  // Only an exact "N" selects "N". An empty or any other stored value selects "K".
  auswahlsetzen(kom[1], k.satzzelle(zeile, QStringLiteral("Belegungart")) == QLatin1String("N") ? QStringLiteral("N")
                                                                                                : QStringLiteral("K"));
  regelschreiben(kom[2], k.satzzelle(zeile, QStringLiteral("Belegungsstation")));
  regelschreiben(tz[1], geldformat(k.satzzelle(zeile, QStringLiteral("Kosten"))));
  regelschreiben(kom[3], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[4], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
}

Felder EE_Bewegungsdaten_Belegung::satzfelder() const {
  return {{"Datum", sqltext(tdat->text())},
          {"Ebernr", sqltext(kom[0]->currentText())},
          {"Deckanzahl", qlonglong(std::llround(zahlwert(tz[0]->text())))},
          {"Belegungart", sqltext(kom[1]->currentText())},
          {"Belegungsstation", sqltext(kom[2]->currentText())},
          {"Kosten", geldwert(tz[1]->text())},
          {"Kommentar", sqltext(kom[3]->currentText())},
          {"Bemerkung", sqltext(kom[4]->currentText())}};
}

void EE_Bewegungsdaten_Belegung::kopfwertgeklickt(int index) {
  // The last and next service and farrowing dates can be taken over as the service date.
  if (index >= 8 && index <= 11) handschreiben(tdat, bezschwein[index]->text());
}

}  // namespace ebrix
