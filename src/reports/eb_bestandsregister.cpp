/*
 * Builds the stock-register window and produces its text. The constructor restores the start date,
 * the five farm-data fields and the two checkboxes from saved options; the end date is always
 * today. ok_Click reads the inputs through eingaben(), lets bestandsregisterpruefen and
 * befundemelden stop on bad input, and may first show a note on how piglets are counted. It then
 * computes the register and its text inside berichtausfuehren and passes the text to
 * textUebergeben.
 */
#include "reports/eb_bestandsregister.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Key i belongs to farm field t[i] and to titel[i]; the constructor, optionenspeichern and
// eingaben all pair them by this same index.
const et::Index kBetriebsdaten[5] = {et::BestandsregisterInhaber, et::BestandsregisterStrasse,
                                     et::BestandsregisterWohnort, et::BestandsregisterBetriebssitz,
                                     et::BestandsregisterRegistriernummer};

// Shown as a word-wrapped label under the settings frame.
const char* const kHinweis =
    "WICHTIG: Damit die Ferklestände stimmen, sollten Sie zum vor dem Termin, ab dem Sie den Tesselhof führen, eine "
    "Einkaufsbuchung mit der Restzahl Ferkel machen. Wenn Sie also z.B. den Tesselhof am dem 01.01.2005 führen und zu "
    "diesem Zeitpunkt bereits 200 Ferkel hatten, dann tragen Sie mit einem Termin vor dem 01.01.2005 (z.B. "
    "31.12.2004) einen Ferkeleinkauf mit 200 Ferkel ein. Wenn Sie Ferkel in Ihren eigenen Bestand übernehmen und die "
    "Ferkel in die Bestandsliste im Hauptmodul aufnehmen, tragen Sie diese auch als Verkauf ein, damit die Abgänge "
    "bei den Ferkeln gebucht sind.";

}  // namespace

EB_Bestandsregister::EB_Bestandsregister(QWidget* eltern)
    : Berichtsfenster(QStringLiteral("EB_Bestandsregister"), QStringLiteral("Bestandsregister nach § 24 c VVVO"),
                      eltern) {
  ok = new QPushButton(QStringLiteral("&Listen"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* rahmen = new QGroupBox(QStringLiteral("Einstellungen / Betriebsdaten"), this);
  auto* g = new QGridLayout(rahmen);
  const QStringList datumstitel{"Bestandsdaten listen ab dem Datum:", "Bestandsdaten listen bis zum Datum:"};
  for (int i = 0; i < 2; ++i) {
    tdat[i] = datumsbox(rahmen, QStringLiteral("tdat%1").arg(i));
    calender[i] = kalenderknopf(rahmen, QStringLiteral("calender%1").arg(i));
    datumsfeldanlegen(tdat[i], calender[i]);
    g->addWidget(new QLabel(datumstitel[i], rahmen), i, 0);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(tdat[i]);
    zeile->addWidget(calender[i]);
    zeile->addStretch();
    g->addLayout(zeile, i, 1);
  }
  const QStringList titel{"Betriebsinhaber / Unternehmen:", "Straße + Hausnr:", "PLZ + Wohnort:",
                          "Betriebssitz - falls nicht obige Anschrift:", "Registriernummer des Betriebs:"};
  for (int i = 0; i < 5; ++i) {
    t[i] = new QLineEdit(rahmen);
    t[i]->setObjectName(QStringLiteral("t%1").arg(i));
    // Stored farm data is cut to the same 40 characters when loaded.
    t[i]->setMaxLength(40);
    // The minimum width fits about half of 40 wide characters, so a field can show around 20 of
    // them without scrolling.
    t[i]->setMinimumWidth(t[i]->fontMetrics().horizontalAdvance(QString(40, u'M')) / 2);
    // The returned handler is not needed here; Q_UNUSED only silences the unused-variable warning.
    auto* h = textfeld(t[i]);  // selects its text on entry; Enter moves on
    Q_UNUSED(h);
    g->addWidget(new QLabel(titel[i], rahmen), i + 2, 0);
    g->addWidget(t[i], i + 2, 1);
  }
  kon = new QCheckBox(QStringLiteral("&Ferkel (Zu- und Abgänge) berücksichtigen"), rahmen);
  kon->setObjectName(QStringLiteral("kon"));
  konadd = new QCheckBox(QStringLiteral("Die Bestände für jeden Tag a&ddieren"), rahmen);
  konadd->setObjectName(QStringLiteral("konadd"));
  g->addWidget(kon, 7, 0, 1, 2);
  g->addWidget(konadd, 8, 0, 1, 2);
  g->addWidget(calend, 9, 0, 1, 2);
  auto* hinweis = new QLabel(QString::fromUtf8(kHinweis), this);
  hinweis->setObjectName(QStringLiteral("Label1"));
  hinweis->setWordWrap(true);

  auto* fuss = new QHBoxLayout;
  fuss->addWidget(meter, 1);
  fuss->addWidget(ok);
  fuss->addWidget(hilfe);
  fuss->addWidget(beenden);
  auto* lage = new QVBoxLayout(this);
  lage->addWidget(rahmen);
  lage->addWidget(hinweis);
  lage->addLayout(fuss);
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);

  const Fensteroptionen o = optionenlesen(fensteroptionen::EB_Bestandsregister);
  // The start date comes from the options, completed by datumergaenzen; the end date is set to
  // today, and optionenspeichern stores only the start date.
  regelschreiben(tdat[0], datumergaenzen(o.text(et::BestandsregisterAb)));
  regelschreiben(tdat[1], tagesdatum);
  for (int i = 0; i < 5; ++i) regelschreiben(t[i], o.text(kBetriebsdaten[i]).left(40));
  kon->setChecked(o.zahl(ez::BestandsregisterFerkel) == 1);
  konadd->setChecked(o.zahl(ez::BestandsregisterTageweise) == 1);
  if (const QDate d = datumlesen(tagesdatum); d.isValid()) calend->setSelectedDate(d);
}

void EB_Bestandsregister::optionenspeichern() {
  Fensteroptionen o = optionenlesen(fensteroptionen::EB_Bestandsregister);
  // Stored as typed, untrimmed; eingaben trims the dates only for the computation.
  o.setzen(et::BestandsregisterAb, tdat[0]->text());
  for (int i = 0; i < 5; ++i) o.setzen(kBetriebsdaten[i], t[i]->text());
  o.setzen(ez::BestandsregisterFerkel, kon->isChecked() ? 1 : 0);
  o.setzen(ez::BestandsregisterTageweise, konadd->isChecked() ? 1 : 0);
  optionenschreiben(o);
}

Bestandsregisteroptionen EB_Bestandsregister::eingaben() const {
  Bestandsregisteroptionen o;
  o.von = tdat[0]->text().trimmed();
  o.bis = tdat[1]->text().trimmed();
  o.ferkel = kon->isChecked();
  o.summiert = konadd->isChecked();
  for (int i = 0; i < 5; ++i) o.betrieb[i] = t[i]->text();
  return o;
}

void EB_Bestandsregister::ok_Click() {
  const Bestandsregisteroptionen o = eingaben();
  // befundemelden returns true when bestandsregisterpruefen reported findings; the click then ends
  // before any note or computation.
  if (befundemelden(QStringLiteral("Die Auswertung kann nicht erstellt werden, weil..."), bestandsregisterpruefen(o), 2))
    return;
  // Shown on every run with piglets included, before the computation, and independent of whether
  // the run succeeds.
  if (o.ferkel)
    dialoge().meldung(QStringList{QStringLiteral("HINWEIS"), QString(),
                                  QStringLiteral("Die Anzahl Ferkel wird setzt sich nicht aus dem im Hauptmodul "
                                                 "angezeigten Ferkel zusammen, sondern..."),
                                  QStringLiteral("+ Ferkelungen lebend"), QStringLiteral("+ Einkäufe"),
                                  QStringLiteral("- Verluste"), QStringLiteral("- Verkäufe"),
                                  QStringLiteral("innerhalb der angegebenen Zeiträume.")}
                          .join(zeilenumbruch),
                      Symbol::Information);
  QStringList text;
  // Both the register and its text are built inside berichtausfuehren; the progress object is
  // ignored, and if the run does not complete, no text is handed on.
  if (!berichtausfuehren([&](const Fortschritt&) { text = bestandsregistertext(bestandsregister(formdatenbank, o), o); }))
    return;
  textUebergeben(text);
}

}  // namespace ebrix
