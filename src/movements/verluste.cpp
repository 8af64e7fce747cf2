#include "movements/verluste.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/feldhandler.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

QStringList verlustgruende() {
  return {QStringLiteral("Verhungert"), QStringLiteral("Totgelegen"), QStringLiteral("Grätscher"),
          QStringLiteral("Sonstiges")};
}

QString verlustgrundabfrage() {
  return QStringLiteral(
      "select DISTINCT Grund from Verluste where Grund <> 'Verhungert' and Grund <> 'Totgelegen' and "
      "Grund <> 'Sonstiges' and Grund <> 'Grätscher' order by Grund");
}

Felder verlustfelder(const Verlustdaten& d) {
  return {{QStringLiteral("Datum"), d.datum},         {QStringLiteral("Anzahl_Ferkel"), d.anzahl},
          {QStringLiteral("Grund"), d.grund},         {QStringLiteral("Kosten"), d.kosten},
          {QStringLiteral("Kommentar"), d.kommentar}, {QStringLiteral("Bemerkung"), d.bemerkung}};
}

Buchungsergebnis verlustbuchen(const Verlustdaten& d, bool neu, qint64 satzid, const QVector<Buchungssau>& sauen,
                               const QVector<qint64>& ferkel, Ferkelabgang abgang) {
  if (d.anzahl < 1 || sauen.isEmpty()) return {};
  return ferkelbuchungschreiben(QStringLiteral("Verluste"), verlustfelder(d), neu, satzid, sauen, ferkel, abgang,
                                Ferkelabgangswerte::verlust(d.datum, d.grund),
                                qMakePair(d.bemerkung, QStringLiteral("Stammdaten_Bemerkung")));
}

// ---------------------------------------------------------------------------------------------
EE_Bewegungsdaten_Verluste::EE_Bewegungsdaten_Verluste(Bewegungskontext& kontext, QWidget* eltern)
    : Bewegungseingabe(kontext, 5, eltern) {
  setWindowTitle(QStringLiteral("Verluste (Ferkel) eingeben"));
  titel->setText(QStringLiteral("Dateneingabe Verluste"));
  for (int i = 0; i < 2; ++i) {
    tz[size_t(i)] = new QLineEdit(this);
    tz[size_t(i)]->setObjectName(QStringLiteral("tz%1").arg(i));
    tz[size_t(i)]->setMaxLength(i == 0 ? 3 : 8);
    tz[size_t(i)]->setFixedWidth(85);
  }
  UpDown = new Zaehlerpfeile(this);
  UpDown->setObjectName(QStringLiteral("UpDown0"));
  for (int i = 0; i < 3; ++i) {
    kom[size_t(i)] = new QComboBox(this);
    kom[size_t(i)]->setObjectName(QStringLiteral("kom%1").arg(i));
    kom[size_t(i)]->setEditable(true);
    kom[size_t(i)]->setMinimumWidth(210);
  }
  ferkel = new Ferkelauswahl(Ferkelordnung::Stall, QStringLiteral("Aufgrund des Ferkelverkaufs..."), this);
  ferkel->setMinimumHeight(220);

  auto* anzahlzeile = new QHBoxLayout;
  anzahlzeile->addWidget(tz[0]);
  anzahlzeile->addWidget(UpDown);
  anzahlzeile->addStretch();
  feldlayout()->addRow(QStringLiteral("Anzahl Ferkel (Verluste):"), anzahlzeile);
  feldlayout()->addRow(QStringLiteral("Grund des Verlustes:"), kom[0]);
  feldlayout()->addRow(QStringLiteral("Kosten (Wert der Ferkel):"), tz[1]);
  feldlayout()->addRow(QStringLiteral("Kommentar:"), kom[1]);
  feldlayout()->addRow(QStringLiteral("Bemerkung:"), kom[2]);
  feldlayout()->addRow(ferkel);
  tabfolge({tz[0], kom[0], tz[1], kom[1], kom[2], ferkel->gridli()});

  anzahlfeld_ = new Ferkelanzahlfeld(tz[0], 1, 99);
  anzahlfeld_->zusatz = [this] { ferkel->entmarken(); };
  // Leaving the count raises it to 1 at least; there is no upper rule when leaving.
  anzahlfeld_->beimVerlassen = [this] {
    if (ferkelanzahl(tz[0]->text()) < 1) tz[0]->setText(QStringLiteral("1"));
  };
  zahlenfeld(tz[1], 2);
  zaehlerpfeile(UpDown, [this](int schritt) { zahlverstellen(schritt); });
  for (QComboBox* k : kom) auswahlfeld(k, 20);
  auswahlliste(kom[0]);
  auswahlliste(kom[1]);
  stammdatenliste(kom[2], QStringLiteral("Stammdaten_Bemerkung"));

  connect(ferkel, &Ferkelauswahl::anzahlgeklickt, this,
          [this](int anzahl) { tz[0]->setText(QString::number(anzahl)); });
}

void EE_Bewegungsdaten_Verluste::zahlverstellen(int schritt) { anzahlfeld_->verstellen(schritt); }

void EE_Bewegungsdaten_Verluste::auswahllistenfuellen() {
  listefuellen(kom[0], verlustgrundabfrage(), false);
  kom[0]->insertItems(0, verlustgruende());
  listefuellen(kom[1], QStringLiteral("select DISTINCT Kommentar from Verluste"));
  listefuellen(kom[2], QStringLiteral("select Inhalt from Stammdaten_Bemerkung"));
  ferkel->ferkeleinlesen();
}

void EE_Bewegungsdaten_Verluste::vorgabensetzen() {
  tz[0]->setText(QStringLiteral("1"));
  kom[0]->setEditText(QString());
  tz[1]->setText(QStringLiteral("0,00"));
  kom[1]->setEditText(QString());
  kom[2]->setEditText(QString());
}

void EE_Bewegungsdaten_Verluste::satzanzeigen(int zeile) {
  const Bewegungskontext& k = kontext();
  tz[0]->setText(k.satzzelle(zeile, QStringLiteral("Anzahl_Ferkel")));
  kom[0]->setEditText(k.satzzelle(zeile, QStringLiteral("Grund")));
  tz[1]->setText(zahlformat(double(zahlwert(k.satzzelle(zeile, QStringLiteral("Kosten")))), 2));
  kom[1]->setEditText(k.satzzelle(zeile, QStringLiteral("Kommentar")));
  kom[2]->setEditText(k.satzzelle(zeile, QStringLiteral("Bemerkung")));
}

bool EE_Bewegungsdaten_Verluste::eingabepruefen() {
  if (!Bewegungseingabe::eingabepruefen()) return false;
  if (ferkelanzahl(tz[0]->text()) >= 1) return true;
  dialoge().meldung(ferkelanzahlmeldung(), Symbol::Information);
  return false;
}

Verlustdaten EE_Bewegungsdaten_Verluste::daten() const {
  Verlustdaten d;
  d.datum = datum();
  d.anzahl = ferkelanzahl(tz[0]->text());
  d.grund = kom[0]->currentText();
  d.kosten = zahlwert(tz[1]->text());
  d.kommentar = kom[1]->currentText();
  d.bemerkung = kom[2]->currentText();
  return d;
}

Felder EE_Bewegungsdaten_Verluste::satzfelder() const { return verlustfelder(daten()); }

void EE_Bewegungsdaten_Verluste::zusatzbuchen(int zeile, qint64, qint64 satzid) {
  const Verlustdaten d = daten();
  ferkelbuchungergaenzen(tabelle(), neumodus(), satzid, kontext().tierzelle(zeile, QStringLiteral("Nummer")),
                         ferkel->markierte(), ferkel->abgang(), Ferkelabgangswerte::verlust(d.datum, d.grund));
}

// The piglets booked out are gone from the grid before the next booking of this opening.
void EE_Bewegungsdaten_Verluste::nachbuchen(const Buchungsergebnis&) { ferkel->ferkeleinlesen(); }

}  // namespace ebrix
