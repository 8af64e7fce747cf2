/*
 * Builds the sow-card printing window and runs the printing job. The constructor loads the present
 * sows into the grid once, with no row marked, and fills the printer box; the alletier buttons
 * then mark rows by rule. ok_Click asks for confirmation and gets a print sink from
 * druckzielerstellen, which returns either the test hook's sink or a Qt printer owned by
 * EigenerDrucker. It then collects a card head per marked row, reads and prints the cards while
 * the meter shows progress, and only after a successful job clears the Aenderung column of the
 * printed sows in one transaction.
 */
#include "reports/eb_sauenkarte.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/sanduhr.h"
#include "core/textausgabe.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "reports/sauenkartendruck.h"

namespace ebrix {

namespace {

// The function-local static exists from first use and is shared by every window; as long as it
// holds an empty function, druckzielerstellen builds a Qt printer.
EB_Sauenkarte::Druckzielwahl& druckzielwahl() {
  static EB_Sauenkarte::Druckzielwahl w;
  return w;
}

// The Qt printer sink with its own printer.
struct Druckerhalter {
  std::unique_ptr<QPrinter> drucker;
};
// Druckerhalter is the first base, so the QPrinter is constructed before Druckerziel takes a
// reference to it and is destroyed after Druckerziel; swapping the base order would hand
// Druckerziel an unconstructed printer.
class EigenerDrucker : private Druckerhalter, public Druckerziel {
 public:
  explicit EigenerDrucker(std::unique_ptr<QPrinter> d) : Druckerhalter{std::move(d)}, Druckerziel(*drucker) {}
};

}  // namespace

void EB_Sauenkarte::druckzielwahlSetzen(Druckzielwahl wahl) { druckzielwahl() = std::move(wahl); }

QString EB_Sauenkarte::pdfeintrag() { return QStringLiteral("PDF-Datei"); }

EB_Sauenkarte::EB_Sauenkarte(QWidget* eltern) : Berichtsfenster("EB_Sauenkarte", "Sauenkarten drucken", eltern) {
  Frame1 = new QGroupBox(QStringLiteral("Tierauswahl"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  datali = new Gitter(Frame1);
  datali->setObjectName(QStringLiteral("datali"));
  datali->allowmultiselect(true);
  const QStringList titel = {QStringLiteral("&Alle"), QStringLiteral("&Keine"),
                             QStringLiteral("&Nur Sauen mit aktualisierten Daten"), QStringLiteral("Selek&tierte Sauen")};
  auto* knoepfe = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    alletier[size_t(i)] = knopf(Frame1, titel[i], QStringLiteral("alletier%1").arg(i));
    connect(alletier[size_t(i)], &QPushButton::clicked, this, [this, i] { alletier_Click(i); });
    knoepfe->addWidget(alletier[size_t(i)]);
  }
  knoepfe->addStretch();
  Label1 = new QLabel(QStringLiteral("Bei gedrückter STRG-Taste können mit der Maus auch beliebige Sauen für den "
                                     "Ausdruck der Sauenkarten markiert werden."),
                      Frame1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  auto* rahmen = new QVBoxLayout(Frame1);
  rahmen->addWidget(datali, 1);
  rahmen->addLayout(knoepfe);
  rahmen->addWidget(Label1);
  knoepfehinter(datali->ansicht(), {alletier[0], alletier[1], alletier[2], alletier[3]});

  Bezeichnung1 = new QLabel(QStringLiteral("&Drucker:"), this);
  Bezeichnung1->setObjectName(QStringLiteral("Bezeichnung1"));
  komdrucker = new QComboBox(this);
  komdrucker->setObjectName(QStringLiteral("komdrucker"));
  Bezeichnung1->setBuddy(komdrucker);
  ok = knopf(this, QStringLiteral("&Listen"), QStringLiteral("ok"));
  connect(ok, &QPushButton::clicked, this, [this] { ok_Click(); });
  hauptknopfsetzen(ok);

  auto* druckzeile = new QHBoxLayout;
  druckzeile->addWidget(Bezeichnung1);
  druckzeile->addWidget(komdrucker, 1);
  auto* unten = new QHBoxLayout;
  unten->addWidget(ok);
  unten->addWidget(meter, 1);
  unten->addStretch();
  unten->addWidget(hilfe);
  unten->addWidget(beenden);
  auto* lage = new QVBoxLayout(this);
  lage->addWidget(Frame1, 1);
  lage->addLayout(druckzeile);
  lage->addLayout(unten);
  resize(900, 560);

  // Load: the present sows once; no row marked. The printers: an empty entry (the current
  // printer), the system's printers, and a PDF file.
  berichtausfuehren([&](const Fortschritt&) {
    datali->zeichnensperren(true);
    Abfrage q = formdatenbank.abfrage(sauenkartenabfrage());
    datali->datensatzquelle(q);
    datali->zeichnensperren(false);
  });
  // Grid rows are numbered from 1. Every row starts unmarked, so nothing prints until the user
  // marks sows.
  for (int z = 1; z <= datali->zeilenanzahl(); ++z) datali->zeilemarkiert(z, false);
  komdrucker->addItem(QString());
  komdrucker->addItems(QPrinterInfo::availablePrinterNames());
  // The PDF entry is the only entry with the item data "pdf"; druckzielerstellen tests this data,
  // not the visible text.
  komdrucker->addItem(pdfeintrag(), QStringLiteral("pdf"));
  // With no selection, currentIndex is -1 and currentText is empty, and druckzielerstellen treats
  // that like the empty entry.
  komdrucker->setCurrentIndex(-1);
}

// Every row is rewritten, so cases 2 and 3 also unmark rows without an X. An index above 3 returns
// at the first row, before anything changes.
void EB_Sauenkarte::alletier_Click(int index) {
  for (int z = 1; z <= datali->zeilenanzahl(); ++z) {
    switch (index) {
      case 0: datali->zeilemarkiert(z, true); break;
      case 1: datali->zeilemarkiert(z, false); break;
      case 2: datali->zeilemarkiert(z, datali->zellentext(z, QStringLiteral("Aenderung")) == QLatin1String("X")); break;
      case 3: datali->zeilemarkiert(z, datali->zellentext(z, QStringLiteral("Selektiert")) == QLatin1String("X")); break;
      default: return;
    }
  }
}

Kartenkopf EB_Sauenkarte::kartenkopf(int zeile) const {
  Kartenkopf k;
  // A cell that tierid cannot read gives id 0. Such a head still goes to sauenkarten, but ok_Click
  // keeps it out of the ids whose marks are cleared.
  k.id = tierid(datali->zellentext(zeile, QStringLiteral("ID"))).value_or(0);
  k.nummer = datali->zellentext(zeile, QStringLiteral("Nummer"));
  k.stallnr = datali->zellentext(zeile, QStringLiteral("Stallnr"));
  k.gruppe = datali->zellentext(zeile, QStringLiteral("Gruppe"));
  k.geburtsdatum = datali->zellentext(zeile, QStringLiteral("Geburtsdatum"));
  k.ohrmarke = datali->zellentext(zeile, QStringLiteral("Ohrmarke"));
  k.taetowierung = datali->zellentext(zeile, QStringLiteral("Tätowierung"));
  k.rasse = datali->zellentext(zeile, QStringLiteral("Rasse"));
  k.letzteBelegung = datali->zellentext(zeile, QStringLiteral("L_Belegung"));
  return k;
}

std::shared_ptr<Druckziel> EB_Sauenkarte::druckzielerstellen() {
  // The currentIndex guard means an unselected box is never read as PDF. Testing the item data
  // means a printer whose name matches the PDF entry still counts as a printer.
  const bool pdf = komdrucker->currentIndex() >= 0 && komdrucker->currentData().toString() == QLatin1String("pdf");
  const QString gewaehlt = pdf ? QString() : komdrucker->currentText().trimmed();
  // A printer named in the box becomes the program's printer for the rest of the run.
  if (!gewaehlt.isEmpty() && QPrinterInfo::availablePrinterNames().contains(gewaehlt)) aktuellerdruckerSetzen(gewaehlt);
  // With a hook set, it receives the PDF entry text for a PDF choice, or else the trimmed printer
  // text, which may be empty. No file dialog is shown and no QPrinter is created in that case.
  if (druckzielwahl()) return druckzielwahl()(pdf ? pdfeintrag() : gewaehlt);
  auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
  drucker->setPageSize(QPageSize(QPageSize::A4));
  drucker->setPageOrientation(QPageLayout::Portrait);
  if (pdf) {
    const QString datei = dialoge().dateiSpeichern(QStringLiteral("Sauenkarten als PDF-Datei speichern"),
                                                   datenordner + QStringLiteral("Sauenkarten.pdf"),
                                                   QStringLiteral("PDF-Dateien (*.pdf)"));
    // An empty name means the file dialog was cancelled; the nullptr makes ok_Click stop without
    // printing or clearing marks.
    if (datei.isEmpty()) return nullptr;
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setOutputFileName(datei);
  } else if (!aktuellerdrucker().isEmpty()) {
    drucker->setPrinterName(aktuellerdrucker());
  }
  // Ownership of the QPrinter moves into the sink, which lives as long as the shared pointer that
  // ok_Click holds.
  return std::make_shared<EigenerDrucker>(std::move(drucker));
}

void EB_Sauenkarte::ok_Click() {
  // The count is taken before asking, so the question can name how many cards will be printed.
  const int markiert = datali->markiertanzahl();
  if (markiert == 0) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie zuerst die Sauen, von denen eine Sauenkarte erstellt "
                                     "werden soll."),
                      Symbol::Information);
    return;
  }
  const QString frage =
      QStringLiteral("ACHTUNG") + zeilenumbruch + zeilenumbruch +
      // "Ferkeldungen": spelled as the farmers know it; kept on purpose
      QStringLiteral("Die Sauenkarte beinhaltet eine Übersicht von den Sauen mit den Belegungen, Ferkeldungen und "
                     "Absetzungen für jede Sau. In diesem Modul ist keine Druckvorschau möglich. D.h. wenn Sie "
                     "jetzt mit [Ja] bestätigen, wird für jede der") +
      u' ' + QString::number(markiert) +
      QStringLiteral(" markierten Sauen eine Sauenkarte auf einer DIN-A-4-Seite ausgedruckt. Soll der Ausdruck "
                     "gemacht werden?");
  if (!dialoge().frage(frage, {}, false, Symbol::Frage)) return;

  const std::shared_ptr<Druckziel> ziel = druckzielerstellen();
  if (!ziel) return;  // no PDF file chosen
  // The closed file chooser is gone from the screen before the cards are read and printed.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  QVector<Kartenkopf> koepfe;
  QVector<qint64> ids;
  // Heads are collected in grid order from the marked rows only.
  for (int z = 1; z <= datali->zeilenanzahl(); ++z) {
    if (!datali->zeilemarkiert(z)) continue;
    koepfe << kartenkopf(z);
    if (koepfe.last().id > 0) ids << koepfe.last().id;
  }
  // The three day counts from the program settings go to sauenkarten in this order.
  const Kartenoptionen o{einstellungszahl[ez::TageBelegungFerkelung], einstellungszahl[ez::TageFerkelungAbsetzung],
                         einstellungszahl[ez::TageAbsetzungBelegung]};
  QString fehler;
  std::optional<DatenbankFehler> lesefehler;
  bool gedruckt = false;
  {
    // The Sanduhr's lifetime ends with this block, before any message below is shown.
    Sanduhr uhr;
    // A 0..0 range shows a busy bar until the print callback knows the card count; the callback
    // then sets 0..karten once and advances the value per card.
    meter->setRange(0, 0);
    meter->show();
    try {
      const QVector<Kartendaten> karten = sauenkarten(formdatenbank, koepfe, o);
      gedruckt = sauenkartendrucken(*ziel, karten, &fehler, [this](int karte, int karten) {
        if (meter->maximum() != karten) meter->setRange(0, karten);
        meter->setValue(karte);
      });
    } catch (const DatenbankFehler& e) {
      fehler = e.meldung;
      lesefehler = e;
    }
    meter->hide();
    // The range is reset so that the bar no longer shows busy the next time it appears.
    meter->setRange(0, 1);
  }
  if (!gedruckt) {
    // damage of the file is said as wherever it is met, every write held from then on
    if (lesefehler && lesefehlermelden(formdatenbank, *lesefehler)) return;
    dialoge().meldung(QStringLiteral("Die Sauenkarten konnten nicht gedruckt werden.") + zeilenumbruch + fehler +
                          zeilenumbruch + QStringLiteral("Die Änderungsmarkierungen der Sauen bleiben erhalten."),
                      Symbol::Information);
    return;
  }
  // Only now that the job went through: the printed sows' marks, all or none.
  try {
    // aendern and bestaetigen are both inside the try, so an error from either ends in the message
    // below while the printed cards stand.
    Transaktion t(formdatenbank);
    // Writes an empty string to Aenderung for every sow with a positive id among the marked rows.
    formdatenbank.aendern(QStringLiteral("Sauen"), ids, {{QStringLiteral("Aenderung"), QString()}});
    t.bestaetigen();
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(formdatenbank, e, Symbol::Information,
                          QStringLiteral("Die Sauenkarten wurden gedruckt, aber die Änderungsmarkierungen der Sauen "
                                         "konnten nicht gelöscht werden.") +
                              zeilenumbruch + e.meldung);
  }
  // The grid is redrawn after the update attempt, also when clearing the marks failed.
  datali->neuzeichnen();
}

}  // namespace ebrix
