/*
 * Builds the modal window that books several animals out as sold at once. The constructor lays out
 * the list, the five departure fields and three buttons, then fills the reason and buyer pick
 * lists and sets the defaults. showEvent reads the stock into li, storing each animal's ID in
 * Qt::UserRole, and markierteTiere reads those IDs back. neu_Click hands the selected IDs and
 * field texts to verkaeufebuchen; after a booking it extends the pick lists with new entries and
 * reads the stock again.
 */
#include "sales/eb_verkauf_schweine.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "sales/herdeneingabe.h"
#include "sales/verkaufschweine.h"

namespace ebrix {

namespace {

// Courier New is tried first. When Qt does not resolve it to a fixed-pitch font, the system fixed
// font is used instead, so the header and list lines share one character width.
QFont festbreite() {
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  if (!QFontInfo(f).fixedPitch()) f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  return f;
}

// Each row's "Inhalt" column becomes one entry. On a database error the error is reported and the
// entries added so far stay.
void listefuellen(QComboBox* kom, const QString& sql) {
  Listenumbau umbau(kom);
  try {
    Abfrage a = datenbank().abfrage(sql);
    while (a.naechste()) kom->addItem(a.text("Inhalt"));
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  }
}

}  // namespace

EB_Verkauf_Schweine::EB_Verkauf_Schweine(QWidget* eltern) : QDialog(eltern) {
  setObjectName("EB_Verkauf_Schweine");
  setWindowTitle("Verkauf Sauen/Eber/Masttiere");
  setModal(true);
  auto* haupt = new QVBoxLayout(this);

  haupt->addWidget(new QLabel("Verkaufs-Auswahlliste der im Bestand befindlichen Schweine", this));
  auto* kopf = new QLabel("Art    Nummer          Stallnr    ID", this);
  kopf->setFont(festbreite());
  haupt->addWidget(kopf);
  li = new QListWidget(this);
  li->setObjectName("li");
  li->setFont(festbreite());
  li->setSelectionMode(QAbstractItemView::MultiSelection);  // a click selects or deselects a line
  haupt->addWidget(li, 1);
  auto* hinweis = new QLabel(
      "Bitte wählen Sie in der obigen Liste alle Tiere aus, die verkauft wurden und tragen Sie in den "
      "Verkaufsinformationen die entsprechenden Abgangsdaten ein.",
      this);
  hinweis->setWordWrap(true);
  haupt->addWidget(hinweis);

  auto* rahmen = new QGroupBox("Verkaufsinformationen", this);
  auto* g = new QGridLayout(rahmen);
  tdat = new QLineEdit(rahmen);
  tdat->setObjectName("tdat0");
  tdat->setMaxLength(10);
  datumsfeld(tdat);
  calender = new QToolButton(rahmen);
  calender->setObjectName("calender");
  calender->setText("...");
  // The calendar is parented to the dialog, not to the group box. The raise() at the end of the
  // constructor puts it above the widgets created after it.
  calend = new QCalendarWidget(this);
  calend->setObjectName("calend");
  kalenderwahl(calend, calender, tdat);
  // Index 0 is weight and reason, index 1 is price and buyer. This pairing matches the field order
  // passed to verkaeufebuchen.
  for (int i = 0; i < 2; ++i) {
    tz[size_t(i)] = new QLineEdit(rahmen);
    tz[size_t(i)]->setObjectName(QStringLiteral("tz%1").arg(i));
    tz[size_t(i)]->setMaxLength(6);
    zahlenfeld(tz[size_t(i)], 2);
    kom[size_t(i)] = new QComboBox(rahmen);
    kom[size_t(i)]->setObjectName(QStringLiteral("kom%1").arg(i));
    kom[size_t(i)]->setEditable(true);
    kom[size_t(i)]->setInsertPolicy(QComboBox::NoInsert);
    auswahlfeld(kom[size_t(i)], 20);
  }
  // texte and felder are matched by index into grid rows 0 to 4, so a change to one array needs
  // the same change to the other.
  const char* texte[] = {"Abgangsdatum:", "Abgangsgewicht (kg):", "Verkaufspreis:", "Abgangsgrund:", "Abnehmer:"};
  QWidget* felder[] = {tdat, tz[0], tz[1], kom[0], kom[1]};
  for (int i = 0; i < 5; ++i) {
    g->addWidget(new QLabel(QString::fromUtf8(texte[i]), rahmen), i, 0);
    g->addWidget(felder[i], i, 1);
  }
  g->addWidget(calender, 0, 2);
  haupt->addWidget(rahmen);

  auto* knoepfe = new QHBoxLayout;
  neu = new QPushButton("Verkäufe &buchen", this);
  neu->setObjectName("neu");
  comhilfe = new QPushButton("&Hilfe", this);
  comhilfe->setObjectName("comhilfe");
  cmdschliessen = new QPushButton("&Schließen", this);
  cmdschliessen->setObjectName("cmdschliessen");
  for (QPushButton* k : {neu, comhilfe, cmdschliessen}) {
    // With autoDefault off, no button becomes the dialog's default, so Enter in a field presses
    // nothing.
    k->setAutoDefault(false);
    enterdrueckt(k);  // Enter on the focused button presses it
    knoepfe->addWidget(k);
  }
  haupt->addLayout(knoepfe);
  tabreihenfolge({tdat, tz[0], tz[1], kom[0], kom[1]});
  connect(neu, &QPushButton::clicked, this, &EB_Verkauf_Schweine::neu_Click);
  hilfeknopf(comhilfe, "EB_Verkauf_Schweine");
  connect(cmdschliessen, &QPushButton::clicked, this, &EB_Verkauf_Schweine::cmdschliessen_Click);
  formulartasten(this, cmdschliessen);

  // Load: pick lists and defaults; the animal list is read whenever the window is shown.
  listefuellen(kom[1], "select * from Stammdaten_Kunde");
  // kom[0] gets the departure reasons; kom[1], filled just before, gets the buyers.
  listefuellen(kom[0], "select * from Stammdaten_Abgangsgrund");
  // Defaults are today's date and "0,00" with a decimal comma for weight and price.
  regelschreiben(tdat, tagesdatum);
  regelschreiben(tz[0], "0,00");
  regelschreiben(tz[1], "0,00");
  for (QComboBox* k : kom) {
    // Both boxes start with no entry chosen and empty text, so an untouched box sends an empty
    // reason or buyer.
    regelwaehlen(k, -1);
    regelschreiben(k, QString());
  }
  calend->raise();
  resize(620, 640);
}

void EB_Verkauf_Schweine::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window made earlier would show an old stock: the list is read afresh at every showing.
  tiereeinlesen();
  // Focus goes to the departure date, the first field in the tab order.
  tdat->setFocus();
}

void EB_Verkauf_Schweine::tiereeinlesen() {
  // Clearing first keeps repeated reads from duplicating lines; it also drops every selection.
  li->clear();
  try {
    for (const Bestandstier& t : tiereimbestand(datenbank())) {
      auto* eintrag = new QListWidgetItem(t.zeile, li);
      eintrag->setData(Qt::UserRole, t.id);
    }
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  }
}

QVector<qint64> EB_Verkauf_Schweine::markierteTiere() const {
  QVector<qint64> ids;
  for (int i = 0; i < li->count(); ++i)
    if (li->item(i)->isSelected()) ids << li->item(i)->data(Qt::UserRole).toLongLong();
  return ids;
}

void EB_Verkauf_Schweine::neu_Click() {
  fokusfeldverlassen(this);
  const Verkaufsablauf v =
      verkaeufebuchen(datenbank(), markierteTiere(), {tdat->text(), tz[0]->text(), tz[1]->text(), kom[0]->currentText(),
                                         kom[1]->currentText()});
  // When nothing was booked, the selection and the field texts stay as they were, so the user can
  // correct them and try again.
  if (v.status != Verkaufsstatus::Gebucht) return;
  if (v.grundneu) auswahlergaenzen(kom[0], sqltext(kom[0]->currentText()));
  if (v.abnehmerneu) auswahlergaenzen(kom[1], sqltext(kom[1]->currentText()));
  // Reading the stock again shows the list as it is after the booking, with no line selected.
  tiereeinlesen();
}

// accept() closes the modal window.
void EB_Verkauf_Schweine::cmdschliessen_Click() { accept(); }

}  // namespace ebrix
