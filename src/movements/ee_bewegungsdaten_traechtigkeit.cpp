/*
 * Entry form of kind 1 for a pregnancy check. It offers a fixed J/N answer, a cost field, and
 * free-text comment and remark boxes. The comment choices are the distinct comments already in
 * Trächtigkeit, and the remark choices come from Stammdaten_Bemerkung. A new row starts with the
 * first answer and zero costs. A stored row shows "J" only for an exact "J", and "N" for
 * everything else.
 */
#include "movements/ee_bewegungsdaten_traechtigkeit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/prozeduren.h"

namespace ebrix {

EE_Bewegungsdaten_Traechtigkeit::EE_Bewegungsdaten_Traechtigkeit(Bewegungskontext& kontext, QWidget* eltern)
    : Bewegungseingabe(kontext, 1, eltern) {
  setWindowTitle(QStringLiteral("Trächtigkeitsfeststellung eingeben"));
  // "Trächtigkeitfeststellung": spelled as the farmers know it; kept on purpose
  titel->setText(QStringLiteral("Dateneingabe Trächtigkeitfeststellung"));
  for (int i = 0; i < 3; ++i) {
    kom[i] = new QComboBox(this);
    kom[i]->setObjectName(QString("kom%1").arg(i));
    // The answer box alone is not editable, so it holds nothing but the entries of its list.
    kom[i]->setEditable(i != 0);
    kom[i]->setInsertPolicy(QComboBox::NoInsert);
    kom[i]->setMinimumWidth(i == 0 ? 65 : 210);
  }
  tz[0] = new QLineEdit(this);
  tz[0]->setObjectName("tz0");
  tz[0]->setMaxLength(8);
  tz[0]->setFixedWidth(85);
  feldlayout()->addRow(QStringLiteral("Trächtig (Ja/Nein):"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Kosten:"), tz[0]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[2]);
  tabfolge({kom[0], tz[0], kom[1], kom[2]});

  // The answer is chosen from its list, not typed; comment and remark as wide as their fields.
  auswahlfeld(kom[0], 0);
  // Both widths follow the Trächtigkeit columns, and the answer box takes width 0.
  auswahlfeld(kom[1], feldbreite("Trächtigkeit", "Kommentar"));
  auswahlfeld(kom[2], feldbreite("Trächtigkeit", "Bemerkung"));
  zahlenfeld(tz[0], 2);
  auswahlliste(kom[1]);
  stammdatenliste(kom[2], QStringLiteral("Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Traechtigkeit::auswahllistenfuellen() {
  {
    // The braces end the Listenumbau guard right after the answer list is rebuilt.
    Listenumbau umbau(kom[0]);
    kom[0]->clear();
    kom[0]->addItems({QStringLiteral("J"), QStringLiteral("N")});
  }
  listefuellen(kom[1], QStringLiteral("select DISTINCT Kommentar from Trächtigkeit"));
  listefuellen(kom[2], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
}

void EE_Bewegungsdaten_Traechtigkeit::vorgabensetzen() {
  // Index 0 is "J" once auswahllistenfuellen has filled J before N, so a new check defaults to
  // pregnant.
  regelwaehlen(kom[0], 0);
  regelschreiben(tz[0], QStringLiteral("0,00"));
  regelschreiben(kom[1], QString());
  regelschreiben(kom[2], QString());
}

void EE_Bewegungsdaten_Traechtigkeit::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  // An empty or unexpected stored value appears as "N". Saving the row unchanged then writes "N".
  auswahlsetzen(kom[0], k.satzzelle(zeile, QStringLiteral("Trächtig")) == QLatin1String("J") ? QStringLiteral("J")
                                                                                            : QStringLiteral("N"));
  regelschreiben(tz[0], geldformat(k.satzzelle(zeile, QStringLiteral("Kosten"))));
  regelschreiben(kom[1], k.satzzelle(zeile, QStringLiteral("Kommentar")));
  regelschreiben(kom[2], k.satzzelle(zeile, QStringLiteral("Bemerkung")));
}

Felder EE_Bewegungsdaten_Traechtigkeit::satzfelder() const {
  return {{"Datum", sqltext(tdat->text())},
          {"Trächtig", sqltext(kom[0]->currentText())},
          {"Kosten", geldwert(tz[0]->text())},
          {"Kommentar", sqltext(kom[1]->currentText())},
          {"Bemerkung", sqltext(kom[2]->currentText())}};
}

}  // namespace ebrix
