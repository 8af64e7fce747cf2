#include "masterdata/stammfenster.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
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

namespace {

// Hourglass for the span of a fill.
struct Sanduhr {
  Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

class Enterdruck : public QObject {
 public:
  explicit Enterdruck(QAbstractButton* k) : QObject(k) { k->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
      return false;
    auto* knopf = static_cast<QAbstractButton*>(o);
    if (knopf->isEnabled() && knopf->isVisible()) knopf->click();
    return true;
  }
};

}  // namespace

void enterdrueckt(QAbstractButton* knopf) {
  if (knopf) new Enterdruck(knopf);
}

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

QPushButton* knopfhinzufuegen(QWidget* fenster, QBoxLayout* layout, const char* name, const QString& text) {
  auto* k = new QPushButton(text, fenster);
  k->setObjectName(name);
  k->setAutoDefault(false);
  enterdrueckt(k);
  layout->addWidget(k);
  return k;
}

void tabreihenfolge(const QList<QWidget*>& felder) {
  for (int i = 1; i < felder.size(); ++i) QWidget::setTabOrder(felder[i - 1], felder[i]);
}


// ---------------------------------------------------------------- list frame

Stammlistenfenster::Stammlistenfenster(const Stammlistenart& art, QWidget* eltern)
    : QDialog(eltern), art_(art) {
  setObjectName(art.fenstername);
  setWindowTitle(art.titel);
  setModal(true);
  auto* haupt = new QVBoxLayout(this);

  li = new Gitter(this);
  li->setObjectName("li");
  // A read-only view: rows change only through the entry window or this window's Löschen.
  li->allowedit(false);
  li->allowdelete(false);
  li->allowmultiselect(true);
  li->autosort(art.autosort);
  li->showgrid(true);
  li->ansicht()->installEventFilter(this);
  haupt->addWidget(li, 1);

  if (!art.haekchenrahmen.isEmpty()) {
    gridli = new Gitter(this);
    gridli->setObjectName("gridli");
    gridli->hide();
    auto* rahmen = new QGroupBox(art.haekchenrahmen, this);
    auto* raster = new QGridLayout(rahmen);
    const QVector<bool> haken = haekchenlesen(einstellungstext[art.einstellung], art.haekchen.size());
    for (int i = 0; i < art.haekchen.size(); ++i) {
      auto* box = new QCheckBox(art.haekchen[i], rahmen);
      box->setObjectName(QStringLiteral("konlist%1").arg(i));
      box->setChecked(haken[i]);
      raster->addWidget(box, i / 3, i % 3);
      konlist << box;
    }
    haupt->addWidget(rahmen);
  }

  auto* knoepfe = new QHBoxLayout;
  auto knopf = [&](const char* name, const QString& text) { return knopfhinzufuegen(this, knoepfe, name, text); };
  neu = knopf("neu", "&Neu");
  aendern = knopf("aendern", "&Ändern");
  loeschen = knopf("loeschen", "&Löschen");
  if (!art.haekchenrahmen.isEmpty()) listen = knopf("listen", "L&isten");
  hilfe = knopf("hilfe", "&Hilfe");
  knoepfe->addStretch(1);
  beenden = knopf("beenden", "&Schließen");
  haupt->addLayout(knoepfe);

  connect(neu, &QPushButton::clicked, this, &Stammlistenfenster::neu_Click);
  connect(aendern, &QPushButton::clicked, this, &Stammlistenfenster::aendern_Click);
  connect(loeschen, &QPushButton::clicked, this, &Stammlistenfenster::loeschen_Click);
  if (listen) connect(listen, &QPushButton::clicked, this, &Stammlistenfenster::listen_Click);
  hilfeknopf(hilfe, art.fenstername);
  connect(hilfe, &QPushButton::clicked, this, &Stammlistenfenster::aktivieren);  // after the help closed
  connect(beenden, &QPushButton::clicked, this, &Stammlistenfenster::beenden_Click);

  popupliste = zeilenmenue(this, QList<Menuepunkt>{{"&Neu", [this] { neu_Click(); }, {}},
                                                   {"&Ändern", [this] { aendern_Click(); }, {}},
                                                   {QString(), {}, {}},
                                                   {"&Löschen", [this] { loeschen_Click(); }, {}}});
  popupliste->setTitle("Liste");
  // Popup on the right button, double click as Ändern, widths kept at 25 pixels and stored.
  listengitter(li, popupliste, {false, [this] { aendern_Click(); }, 375, "EBRIX", [this] { return art_.abschnitt; }});
  resize(760, 480);
}

void Stammlistenfenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

bool Stammlistenfenster::eventFilter(QObject* o, QEvent* e) {
  // The Del key takes the window's own way, with its confirmation.
  if (o == li->ansicht() && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    loeschen_Click();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void Stammlistenfenster::knoepfefreigeben(bool an) {
  for (QPushButton* k : {neu, aendern, loeschen, hilfe, beenden}) k->setEnabled(an);
}

void Stammlistenfenster::aktivieren() {
  Sanduhr sanduhr;
  knoepfefreigeben(false);
  try {
    Abfrage a = datenbank().abfrage(
        QStringLiteral("select * from %1 order by %2").arg(art_.tabelle, art_.sortierung));
    li->gitterleeren(true);
    li->zeichnensperren(true);
    li->bindungsmodus(true);
    li->datensatzquelle(a);
    li->spaltenbreitenladen("EBRIX", art_.abschnitt, "ColWidths");
    li->zeichnensperren(false);
    li->neuzeichnen();
  } catch (const DatenbankFehler& f) {
    li->zeichnensperren(false);
    dialoge().meldung(f.meldung, Symbol::Kritisch);
  }
  li->aktuellezeile(li->zeilenanzahl() > 0 ? li->zeilenanzahl() : 0);
  knoepfefreigeben(true);
}

void Stammlistenfenster::neu_Click() {
  eingabemodus = QStringLiteral("Neu");
  eingabezeigen();
  aktivieren();
}

void Stammlistenfenster::aendern_Click() {
  if (li->aktuellezeile() == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.");
    return;
  }
  eingabemodus = QStringLiteral("Ändern");
  eingabezeigen();
  aktivieren();
}

void Stammlistenfenster::loeschen_Click() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung(art_.loeschenohnezeile);
    return;
  }
  if (!loeschenbestaetigen()) return;
  try {
    datensatzloeschen(art_.tabelle, li->zellentext(zeile, "ID").toLongLong());
  } catch (const DatenbankFehler& f) {
    dialoge().meldung(f.meldung, Symbol::Kritisch);
    return;
  }
  li->zeileloeschen(zeile);
}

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
