/*
 * Builds and drives the four-page wizard that loads animals from a table file into Sauen: an
 * instruction page, a page that picks the file, reads its header record and shows a cleaned
 * preview, a page with one combo per animal field for choosing its file column, and the start
 * page. Choosing a file fills every combo with the header cells and preselects the column whose
 * header equals the field's label. ok_Click turns the combos into Tabellenimportoptionen through
 * zuordnung and checks that the number column is assigned. If Sauen already holds animals, it asks
 * before adding and requires the ear tag. It then runs tabelleimportieren over a fresh stream of
 * the file and, on success, sets listeneuladen and statusneuberechnen and accepts the dialog.
 */
#include "exchange/q_importtabelle.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/formulartasten.h"
#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

#include <cerrno>

namespace ebrix {

namespace {

// The text of the first page; its paragraphs are joined with zeilenumbruch so the read-only editor
// shows them as separate lines.
QString anleitung() {
  const QString z = zeilenumbruch;
  // "Datemimport": spelled as the farmers know it; kept on purpose
  return "Folgende Vorbereitungen sind notwendig, um den Datemimport auszuführen:" + z + z +
         "Die Sauen (ggf. auch Eber und Masttiere) müssen in einer CSV-Datei vorliegen. D.h. die Sauen liegen in "
         "einer Textdatei vor, wobei die verschiedenen Datenfelder mit einem Semikolon getrennt sind. Eine solche "
         "Datei erstellen Sie mit Excel, Open Office oder ggf. direkt in einem anderen Tesselhof." +
         z + z +
         "Beispiel für Excel: Wenn die Sauen in einer Excel-Datei vorliegen, dann gehen Sie in Excel unter Datei -> "
         "Speichern unter, wählen dort den Dateityp 'CSV (Trennzeichen getrennt)' aus und speichern die Datei unter "
         "einem beliebigen Dateinamen ab." +
         z + z +
         "Die CSV-Datei können Sie mit jedem Textprogramm öffnen. Sehen Sie sich die CSV-Datei zur Sicherheit "
         "nochmals an. Diese sollte wie folgt aufgebaut sein:" +
         z + "In der ersten Zeile die Überschrift, z.B." + z + "Art;Saunummer;Stallnummer;Ohrmarke;Geburtsdatum; ..." +
         z + "Ab der zweiten Zeile stehen die Sauen, Eber, Masttiere, z.B." + z +
         "Sau;123456789;Stall23;DE123457;18.04.2019; ..." + z;
}

}  // namespace

// The pages are added in tab order 0 to 3, so the Vorheriger and Nächster buttons can simply move
// the current tab index by one.
Q_Importtabelle::Q_Importtabelle(QWidget* eltern) : QDialog(eltern) {
  setObjectName("Q_Importtabelle");
  setWindowTitle("Datenimport aus Datenbanken und Tabellenkalkulationen");
  auto* haupt = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  haupt->addWidget(SSTab1);
  // Page 0 gets only Nächster and page 3 only Vorheriger, so comvorheriger2[0..2] belongs to pages
  // 1 to 3 and comnaechster2[0..2] to pages 0 to 2; each slot of the two three-element arrays is
  // filled once.
  auto knopfleiste = [this](QVBoxLayout* l, int seite) {
    auto* h = new QHBoxLayout;
    h->addStretch();
    if (seite > 0) {
      comvorheriger2[seite - 1] = new QPushButton("&Vorheriger");
      h->addWidget(comvorheriger2[seite - 1]);
      connect(comvorheriger2[seite - 1], &QPushButton::clicked, this,
              [this] { SSTab1->setCurrentIndex(SSTab1->currentIndex() - 1); });
    }
    if (seite < 3) {
      comnaechster2[seite] = new QPushButton("&Nächster");
      h->addWidget(comnaechster2[seite]);
      connect(comnaechster2[seite], &QPushButton::clicked, this,
              [this] { SSTab1->setCurrentIndex(SSTab1->currentIndex() + 1); });
    }
    l->addLayout(h);
  };

  auto* s0 = new QWidget;
  auto* l0 = new QVBoxLayout(s0);
  t = new QPlainTextEdit;
  t->setReadOnly(true);
  t->setPlainText(anleitung());
  l0->addWidget(t);
  knopfleiste(l0, 0);
  SSTab1->addTab(s0, "Vorbereitung");

  auto* s1 = new QWidget;
  auto* l1 = new QVBoxLayout(s1);
  comoeffnen = new QPushButton("&Datei für den Import auswählen");
  Label1 = new QLabel;
  Label1->setWordWrap(true);
  Text1 = new QPlainTextEdit;
  Text1->setReadOnly(true);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  l1->addWidget(comoeffnen, 0, Qt::AlignLeft);
  l1->addWidget(Label1);
  l1->addWidget(Text1, 1);
  knopfleiste(l1, 1);
  SSTab1->addTab(s1, "Import-Datei");
  connect(comoeffnen, &QPushButton::clicked, this, &Q_Importtabelle::comoeffnen_Click);

  auto* s2 = new QWidget;
  auto* l2 = new QVBoxLayout(s2);
  Label2 = new QLabel("Datenfeld EBRIX entspricht -> aus CSV-Datei");
  l2->addWidget(Label2);
  auto* raster = new QGridLayout;
  // One row per field, in the order of importbeschriftungen and the field constants: the label in
  // grid column 0 and the combo for its file column in grid column 1.
  for (int i = 0; i < importfeldanzahl; ++i) {
    Text2[i] = new QLineEdit(importbeschriftungen()[i]);
    Text2[i]->setReadOnly(true);
    kom[i] = new QComboBox;
    kom[i]->setMinimumContentsLength(20);
    raster->addWidget(Text2[i], i, 0);
    raster->addWidget(kom[i], i, 1);
  }
  l2->addLayout(raster);
  l2->addStretch();
  knopfleiste(l2, 2);
  SSTab1->addTab(s2, "Datenzuordnung");

  auto* s3 = new QWidget;
  auto* l3 = new QVBoxLayout(s3);
  ok = new QPushButton("&Hier klicken, um den Import zu starten");
  bez = new QLabel;
  l3->addWidget(ok, 0, Qt::AlignLeft);
  l3->addWidget(bez);
  l3->addStretch();
  knopfleiste(l3, 3);
  SSTab1->addTab(s3, "Import ausführen");
  connect(ok, &QPushButton::clicked, this, &Q_Importtabelle::ok_Click);

  abbv = new QPushButton("&Schließen");
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(abbv);
  haupt->addLayout(unten);
  connect(abbv, &QPushButton::clicked, this, &Q_Importtabelle::abbv_Click);
  // Enter presses a focused button, Esc closes as Schließen does
  formulartasten(this, abbv);
  // The preview is enabled only while Label1 names a chosen file; seitegewechselt checks this
  // again on every page change and after each file choice.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { seitegewechselt(); });

  // Before a file is chosen, each combo holds only the empty item, so zuordnung gives -1
  // everywhere and ok_Click stops at the unassigned number.
  for (QComboBox* k : kom) k->addItem(QString());
  SSTab1->setCurrentIndex(0);
  seitegewechselt();
  resize(720, 560);
}

void Q_Importtabelle::seitegewechselt() { Text1->setEnabled(!Label1->text().isEmpty()); }

void Q_Importtabelle::comoeffnen_Click() {
  importdatei.clear();
  importdatei = dialoge().dateiOeffnen("Datei für den Import auswählen", datenordner,
                                       "CSV-Dateien (*.CSV *.csv);;TXT-Dateien (*.TXT *.txt);;Alle Dateien (*)");
  // An empty result leaves Label1 empty, which disables the preview, and ends here with
  // importdatei empty, so ok_Click cannot import an earlier file.
  Label1->setText(importdatei);
  seitegewechselt();
  if (importdatei.isEmpty()) return;
  dialoge().meldung(
      "Es werden jetzt einige Zeilen (max 32 kB) aus der CSV eingelesen, damit Sie überprüfen können, ob die "
      "CSV-Datei korrekt ist. In der ersten Zeile sollte die Überschrift stehen und ab der zweiten Zeile die Daten. "
      "Falls in der Datei Steuerzeichen enthalten sind, könnte dies zu einem Abbruch von EBRIX führen! Außerdem "
      "sollten Sie die folgenden Schritte nur dann ausführen, wenn es sich um eine korrekte CSV-Datei handelt "
      "(Daten mit Semikolon ; getrennt, erste Zeile Überschrift, Rest Daten)!");
  // Only the header and the first part of the file are read here, however big the file is.
  Satzstrom strom(importdatei, importleseoptionen);
  // Only the first record is read: it is the header, and importkopf needs nothing more.
  Satzdatei erster;
  if (Satz s; strom.naechster(&s)) erster.saetze << s;
  // If the stream fails on the first record, its error is shown and the combos and preview keep
  // their earlier contents.
  if (!strom.ok()) {
    dialoge().meldung(strom.fehler(), Symbol::Warnung);
    return;
  }
  // Each combo is rebuilt as the empty item followed by the header cells, so combo index = file
  // column + 1, and a suggestion of -1 selects the empty item. Example: with the header
  // "Art;Saunummer", "Saunummer" is item 2 of every combo and is preselected in the Saunummer row.
  if (!erster.saetze.isEmpty()) {
    kopf_ = importkopf(erster);
    const auto vorschlag = importzuordnungvorschlagen(kopf_);
    for (int i = 0; i < importfeldanzahl; ++i) {
      kom[i]->clear();
      kom[i]->addItem(QString());
      kom[i]->addItems(kopf_);
      kom[i]->setCurrentIndex(vorschlag[i] + 1);
    }
  }
  // The preview reads the file again from its start, separately from the stream above.
  Text1->setPlainText(importvorschau(importdatei));
}

// Item 0 and every empty header cell both give -1. Because importkopf pads a short header with
// empty strings, with "Art;Saunummer" item 2 gives column 1, while items 3 and later are padding
// and stay unassigned.
std::array<int, importfeldanzahl> Q_Importtabelle::zuordnung() const {
  std::array<int, importfeldanzahl> z;
  for (int i = 0; i < importfeldanzahl; ++i) {
    const int e = kom[i]->currentIndex();
    z[i] = e >= 1 && !kom[i]->currentText().isEmpty() ? e - 1 : -1;
  }
  return z;
}

void Q_Importtabelle::ok_Click() {
  const QString z = zeilenumbruch;
  Tabellenimportoptionen o;
  o.spalte = zuordnung();
  // The number is the only field that must be assigned; the user is taken to the assignment page
  // to set it.
  if (o.spalte[importNummer] < 0) {
    dialoge().meldung("Die Saunummer muss zugeordnet sein. Sonst ist ein Import nicht möglich.");
    SSTab1->setCurrentIndex(2);
    return;
  }
  Datenbank& db = datenbank();
  try {
    // When Sauen already has rows, the import only adds animals. The user must confirm, the ear
    // tag must be assigned, and ohrmarkenpruefung makes importieren skip rows whose ear tag is
    // empty, already stored or already used earlier in the file.
    if (db.wert("select count(*) from Sauen").toLongLong() > 0) {
      if (!dialoge().frage("ACHTUNG!!!" + z + z +
                           "Es sind bereits Sauen eingetragen. Beachten Sie bitte deshalb folgendes:" + z + z +
                           // "ausgefürht": spelled as the farmers know it; kept on purpose
                           "Wählen Sie 'Nein' wenn der Import nicht ausgefürht werden soll." + z + z +
                           "Wählen Sie 'Ja' wenn der Import trotzdem ausgeführt werden soll." + z + z +
                           "Wenn Sie Ja auswählen, dann wird der Import nur ausgeführt, wenn in den Daten die "
                           "Ohrmarke vorhanden ist. Doppelte Ohrmarken werden dann aber ignoriert."))
        return;
      if (o.spalte[importOhrmarke] < 0) {
        dialoge().meldung(
            // "Ohrtmarke": spelled as the farmers know it; kept on purpose
            "Die Ohrtmarke wurde nicht als einzulesendes Datenfeld ausgewählt. Dies ist bei einem zusätzlichen "
            "Import zwingend vorgeschrieben. Der Import wird deshalb nicht ausgeführt.");
        return;
      }
      o.ohrmarkenpruefung = true;
    }
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(db, f, Symbol::Kritisch);
    return;
  }
  if (importdatei.isEmpty()) {
    dialoge().meldung("Bitte wählen Sie zuerst die Datei aus, aus der Sie die Daten importieren möchten.");
    SSTab1->setCurrentIndex(1);
    return;
  }
  if (!dialoge().frage("Sollen die Daten auf der Import-Datei " + importdatei + " wirklich eingelesen werden?"))
    return;

  Tabellenimportergebnis e;
  {
    Sanduhr uhr;
    // A new stream reads the file from its header again; importieren skips that first record
    // itself.
    Satzstrom strom(importdatei, importleseoptionen);
    try {
      // The callback runs after every 500 inserted rows and once after the commit. repaint draws
      // the label at once, because the import runs inside this call without returning to the event
      // loop.
      e = tabelleimportieren(db, strom, o, [this](int anzahl, const QString& nummer) {
        bez->setText(QString(" %1 Datensätze erledigt (%2)").arg(anzahl).arg(nummer));
        bez->repaint();
      });
    } catch (const DatenbankFehler& f) {
      uhr.beenden();
      bez->clear();
      datenbankfehlermelden(db, f, Symbol::Kritisch,
                            "Der Import ist fehlgeschlagen; es wurde kein Tier importiert." + z + z + f.meldung);
      return;
    }
    bez->clear();
    // A read error that shows only after the last record still discards every row already
    // inserted; the result then carries nothing but the error.
    if (!e.lesefehler.isEmpty()) {
      uhr.beenden();
      dialoge().meldung(e.lesefehler + z + z + "Es wurde kein Tier importiert.", Symbol::Warnung);
      return;
    }
  }
  // The new animals appear in the main list and get their status when it is active again.
  listeneuladen = 1;
  // These flags have the main list reload the new animals and compute their status when it is
  // active again.
  statusneuberechnen = 1;
  QString text = "Die Daten wurden in der Datenbasis gespeichert." + z + z +
                 // "Insgesmat": spelled as the farmers know it; kept on purpose
                 QString("Insgesmat wurden %1 Tiere importiert").arg(e.importiert) + z;
  // uebersprungen is counted only under the ear tag check, so this sentence appears only when
  // animals were added to an existing herd.
  if (e.uebersprungen != 0)
    text += QString("Es konnten %1 Tiere nicht importiert werden, weil die Tiere zu einem bereits vorhandenen "
                    "Bestand dazu importiert wurden und von den Tieren keine Ohrmarke gefunden wurde oder diese "
                    "bereits im Bestand vorhanden war.")
                .arg(e.uebersprungen) +
            z;
  dialoge().meldung(text);
  accept();
}

void Q_Importtabelle::abbv_Click() { reject(); }

}  // namespace ebrix
