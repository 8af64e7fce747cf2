/*
 * Builds the master-data list and entry windows on the shared list frames. Stammlistenfenster
 * keeps its kind and, when the kind names a box frame, adds one print tick box per field and a
 * hidden grid gridli. On Listen it rebuilds gridli from li, and on Beenden it writes the ticks
 * back into the window options. Stammeingabefenster runs the subclass's pruefen, then speichern,
 * then nachspeichern, and stops at the first refusal or database error.
 */
#include "masterdata/stammfenster.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "core/globals.h"
#include "core/schadensmeldung.h"
#include "core/zwischenliste.h"
#include "masterdata/stammrahmen.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

// Columns are 1-based and box c-1 decides column c. Example: li with 4 columns and mitletzter
// false gives letzte 3; spalten {true, false, true} copies columns 1 and 3, while column 4 never
// appears. A shorter spalten leaves the remaining columns out. Drawing is locked for the whole
// rebuild.
void drucklisteerstellen(Gitter& li, Gitter& gridli, const QVector<bool>& spalten, bool mitletzter) {
  gridli.zeichnensperren(true);
  gridli.gitterleeren(true);
  QVector<int> gewaehlt;
  const int letzte = mitletzter ? li.spaltenanzahl() : li.spaltenanzahl() - 1;
  for (int c = 1; c <= letzte; ++c) {
    if (!spalten.value(c - 1, false)) continue;
    Spaltenobjekt s = li.spaltenobjekt(c);
    gridli.spaltehinzufuegen(s.titel(), s.titel(), s.ausrichtung(), s.typ());
    gewaehlt << c;
  }
  for (int r = 1; r <= li.zeilenanzahl(); ++r) {
    QString zeile;
    // Each cell, the last one included, is followed by a TAB; row order stays that of li.
    for (int c : gewaehlt) zeile += ohnetrenner(li.zellentext(r, c)) + u'\t';
    gridli.zeilehinzufuegen(zeile);
  }
  gridli.zeichnensperren(false);
}

// ---------------------------------------------------------------- list frame

namespace {

Listenrahmen rahmen(const Stammlistenart& art) {
  // Multiple selection is always on; the Listen flag is set only for kinds with a box caption.
  return {.fenstername = art.fenstername, .titel = art.titel, .tabelle = art.tabelle, .sortierung = art.sortierung,
          .abschnitt = art.abschnitt, .loeschenohnezeile = art.loeschenohnezeile, .autosort = art.autosort,
          .mehrfachauswahl = true, .listen = !art.haekchenrahmen.isEmpty()};
}

}  // namespace

Stammlistenfenster::Stammlistenfenster(const Stammlistenart& art, QWidget* eltern)
    : Listenfenster(rahmen(art), eltern), art_(art) {
  // Without a box caption, gridli stays nullptr and konlist stays empty.
  if (!art.haekchenrahmen.isEmpty()) {
    gridli = new Gitter(this);
    gridli->setObjectName("gridli");
    gridli->hide();
    auto* kasten = new QGroupBox(art.haekchenrahmen, this);
    auto* raster = new QGridLayout(kasten);
    const Fensteroptionen o = optionenlesen(art.optionen);
    // This needs at least one option text for any kind with print boxes. haekchenlesen pads to the
    // box count, so haken[i] is valid for every box.
    const QVector<bool> haken = haekchenlesen(o.texte().front().second, art.haekchen.size());
    for (int i = 0; i < art.haekchen.size(); ++i) {
      auto* box = new QCheckBox(art.haekchen[i], kasten);
      box->setObjectName(QStringLiteral("konlist%1").arg(i));
      box->setChecked(haken[i]);
      // Three boxes per row: box i sits at row i/3 and column i%3, so box 4 lands at row 1, column
      // 1.
      raster->addWidget(box, i / 3, i % 3);
      konlist << box;
    }
    haupt()->addWidget(kasten);
  }
  knoepfeanlegen();
}

void Stammlistenfenster::datensatzentfernen(qint64 id) { datensatzloeschen(art_.tabelle, id); }

void Stammlistenfenster::listen_Click() {
  QVector<bool> haken;
  for (QCheckBox* b : konlist) haken << b->isChecked();
  // When nothing is ticked, every box becomes ticked and shows it, even if the list then turns out
  // empty.
  haekchenergaenzen(haken);
  for (int i = 0; i < konlist.size(); ++i) konlist[i]->setChecked(haken[i]);
  if (li->zeilenanzahl() == 0) {
    dialoge().meldung("Keine zu listenden Daten gefunden");
    return;
  }
  // mitletzter is false, so the key column of li is never printed.
  drucklisteerstellen(*li, *gridli, haken, false);
  if (zwischenlisteUebergeben(*gridli, this)) aktivieren();
}

void Stammlistenfenster::beenden_Click() {
  // Only kinds with option texts store ticks; the string goes into the first option text before
  // accept() closes the window.
  if (!art_.optionen.texte.empty()) {
    QVector<bool> haken;
    for (QCheckBox* b : konlist) haken << b->isChecked();
    Fensteroptionen o(art_.optionen);
    o.setzen(art_.optionen.texte.front(), haekchenschreiben(haken));
    optionenschreiben(o);
  }
  accept();
}

// ---------------------------------------------------------------- entry frame

Stammeingabefenster::Stammeingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle,
                                         QWidget* eltern)
    : Listeneingabefenster(li, fenstername, tabelle, eltern) {}

void Stammeingabefenster::knoepfeanlegen(QWidget* erstesfeld) {
  // The button row goes to the bottom of the window's box layout, so the fields must already be in
  // it.
  erstesfeld_ = erstesfeld;
  QHBoxLayout* knoepfe = knoepfezeile();
  if (auto* l = qobject_cast<QBoxLayout*>(layout())) l->addLayout(knoepfe);
}

bool Stammeingabefenster::uebernehmen(qint64 id) {
  // The same id serves as the row's own ID in the check and as the target of the write. Any reason
  // shows the reasons box and nothing is written.
  const QStringList gruende = pruefen(id);
  if (!gruende.isEmpty()) {
    dialoge().meldung(eingabefehlertext(gruende));
    return false;
  }
  try {
    speichern(id);
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    return false;
  }
  nachspeichern();
  return true;
}

}  // namespace ebrix
