#include "masterdata/stammfenster.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/feldhandler.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/zwischenliste.h"
#include "masterdata/stammrahmen.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/ton.h"

namespace ebrix {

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
    for (int c : gewaehlt) zeile += li.zellentext(r, c) + u'\t';
    gridli.zeilehinzufuegen(zeile);
  }
  gridli.zeichnensperren(false);
}

void tabreihenfolge(const QList<QWidget*>& felder) {
  for (int i = 1; i < felder.size(); ++i) QWidget::setTabOrder(felder[i - 1], felder[i]);
}

// ---------------------------------------------------------------- list frame

namespace {

Listenrahmen rahmen(const Stammlistenart& art) {
  Listenrahmen r;
  r.fenstername = art.fenstername;
  r.titel = art.titel;
  r.tabelle = art.tabelle;
  r.sortierung = art.sortierung;
  r.abschnitt = art.abschnitt;
  r.loeschenohnezeile = art.loeschenohnezeile;
  r.autosort = art.autosort;
  r.mehrfachauswahl = true;
  r.listen = !art.haekchenrahmen.isEmpty();
  return r;
}

}  // namespace

Stammlistenfenster::Stammlistenfenster(const Stammlistenart& art, QWidget* eltern)
    : Listenfenster(rahmen(art), eltern), art_(art) {
  if (!art.haekchenrahmen.isEmpty()) {
    gridli = new Gitter(this);
    gridli->setObjectName("gridli");
    gridli->hide();
    auto* kasten = new QGroupBox(art.haekchenrahmen, this);
    auto* raster = new QGridLayout(kasten);
    const QVector<bool> haken = haekchenlesen(einstellungstext[art.einstellung], art.haekchen.size());
    for (int i = 0; i < art.haekchen.size(); ++i) {
      auto* box = new QCheckBox(art.haekchen[i], kasten);
      box->setObjectName(QStringLiteral("konlist%1").arg(i));
      box->setChecked(haken[i]);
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
  haekchenergaenzen(haken);
  for (int i = 0; i < konlist.size(); ++i) konlist[i]->setChecked(haken[i]);
  if (li->zeilenanzahl() == 0) {
    dialoge().meldung("Keine zu listenden Daten gefunden");
    return;
  }
  drucklisteerstellen(*li, *gridli, haken, false);
  if (zwischenlisteUebergeben(*gridli, this)) aktivieren();
}

void Stammlistenfenster::beenden_Click() {
  if (art_.einstellung >= 0) {
    QVector<bool> haken;
    for (QCheckBox* b : konlist) haken << b->isChecked();
    einstellungstext[art_.einstellung] = haekchenschreiben(haken);
  }
  accept();
}

// ---------------------------------------------------------------- entry frame

Stammeingabefenster::Stammeingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle,
                                         QWidget* eltern)
    : QDialog(eltern), li_(li), tabelle_(tabelle), neu_(eingabemodus == QLatin1String("Neu")) {
  setObjectName(fenstername);
  setModal(true);
}

void Stammeingabefenster::knoepfeanlegen(QWidget* erstesfeld) {
  erstesfeld_ = erstesfeld;
  auto* knoepfe = new QHBoxLayout;
  const char* namen[] = {"ok0", "ok1", "ok2"};
  const QString texte[] = {"&OK", "OK + &Vorheriger", "OK + &Nächster"};
  for (int i = 0; i < 3; ++i) {
    ok[i] = knopfhinzufuegen(this, knoepfe, namen[i], texte[i]);
    connect(ok[i], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }
  knoepfe->addStretch(1);
  abbrechen = knopfhinzufuegen(this, knoepfe, "abbrechen", "&Abbrechen");
  schliessenknopf(abbrechen, this);
  if (auto* l = qobject_cast<QBoxLayout*>(layout())) l->addLayout(knoepfe);
}

void Stammeingabefenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

qint64 Stammeingabefenster::listenid() const {
  const int zeile = li_->aktuellezeile();
  return zeile > 0 ? li_->zellentext(zeile, "ID").toLongLong() : 0;
}

void Stammeingabefenster::aktivieren() {
  if (neu_) {
    neuanzeigen();
  } else {
    // The row as it is stored now: a row saved earlier in this opening shows its new values,
    // so saving it again never undoes that save.
    const int zeile = li_->aktuellezeile();
    const qint64 id = listenid();
    bool gelesen = false;
    if (id > 0) {
      try {
        Abfrage a = datenbank().abfrage(QStringLiteral("select * from %1 where ID = ?").arg(tabelle_), {id});
        if (a.naechste()) {
          datensatzanzeigen([&a](const QString& feld) { return a.text(feld); });
          gelesen = true;
        }
      } catch (const DatenbankFehler&) {
      }
    }
    if (!gelesen) datensatzanzeigen([this, zeile](const QString& feld) { return li_->zellentext(zeile, feld); });
  }
  ok[1]->setVisible(!neu_);
  if (erstesfeld_) erstesfeld_->setFocus();
}

void Stammeingabefenster::ok_Click(int index) {
  // Pressed by its shortcut the button leaves the focus in its box: the box's leaving rule first.
  if (QWidget* f = focusWidget()) {
    auto* h = feldhandler<Eingabehandler>(f);
    if (!h && f->parentWidget()) h = feldhandler<Eingabehandler>(f->parentWidget());
    if (h) h->verlassen();
  }
  const qint64 eigeneid = neu_ ? 0 : listenid();
  if (!neu_ && eigeneid == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.");
    return;
  }
  const QStringList gruende = pruefen(eigeneid);
  if (!gruende.isEmpty()) {
    dialoge().meldung(eingabefehlertext(gruende));
    return;
  }
  try {
    speichern(eigeneid);
  } catch (const DatenbankFehler& f) {
    dialoge().meldung(f.meldung, Symbol::Kritisch);
    return;
  }
  nachspeichern();
  if (!neu_ && index != 0)
    li_->aktuellezeile(zeilewechseln(li_->aktuellezeile(), li_->zeilenanzahl(), index == 2 ? 1 : 0));
  aktivieren();
  if (index == 0) accept();
  if (einstellungszahl[24] == 0) ton(1000, 15);
}

void Stammeingabefenster::abbrechen_Click() { reject(); }

}  // namespace ebrix
