#include "core/listenfenster.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "core/einstellungsnamen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/listengitter.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/gitter.h"
#include "platform/ton.h"

namespace ebrix {

namespace {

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

QPushButton* knopfhinzufuegen(QWidget* fenster, QBoxLayout* layout, const char* name, const QString& text) {
  auto* k = new QPushButton(text, fenster);
  k->setObjectName(name);
  k->setAutoDefault(false);
  enterdrueckt(k);
  layout->addWidget(k);
  return k;
}

void fokusfeldverlassen(QWidget* fenster) {
  if (Eingabehandler* h = eingabehandlerVon(fenster->focusWidget())) h->abschliessen();
}

Listenfenster::Listenfenster(const Listenrahmen& rahmen, QWidget* eltern) : QDialog(eltern), rahmen_(rahmen) {
  setObjectName(rahmen.fenstername);
  setWindowTitle(rahmen.titel);
  setModal(true);
  haupt_ = new QVBoxLayout(this);

  li = new Gitter(this);
  li->setObjectName("li");
  // A read-only view: rows change only through the entry window or this window's Löschen
  // (the Del key takes that way too, see eventFilter).
  li->allowedit(false);
  li->allowdelete(false);
  if (rahmen.mehrfachauswahl) li->allowmultiselect(true);
  li->autosort(rahmen.autosort);
  li->showgrid(true);
  li->ansicht()->installEventFilter(this);
  haupt_->addWidget(li, 1);
}

void Listenfenster::knoepfeanlegen() {
  auto* knoepfe = new QHBoxLayout;
  auto knopf = [&](const char* name, const QString& text) { return knopfhinzufuegen(this, knoepfe, name, text); };
  neu = knopf("neu", "&Neu");
  aendern = knopf("aendern", "&Ändern");
  loeschen = knopf("loeschen", "&Löschen");
  if (rahmen_.kopieren) kopieren = knopf("kopieren", "&Kopieren");
  if (rahmen_.listen) listen = knopf("listen", "L&isten");
  hilfe = knopf(rahmen_.hilfename, "&Hilfe");
  knoepfe->addStretch(1);
  beenden = knopf(rahmen_.beendenname, "&Schließen");
  haupt_->addLayout(knoepfe);

  connect(neu, &QPushButton::clicked, this, &Listenfenster::neu_Click);
  connect(aendern, &QPushButton::clicked, this, &Listenfenster::aendern_Click);
  connect(loeschen, &QPushButton::clicked, this, &Listenfenster::loeschen_Click);
  if (kopieren) connect(kopieren, &QPushButton::clicked, this, [this] { kopieren_Click(); });
  if (listen) connect(listen, &QPushButton::clicked, this, [this] { listen_Click(); });
  hilfeknopf(hilfe, rahmen_.fenstername);
  connect(hilfe, &QPushButton::clicked, this, &Listenfenster::aktivieren);  // after the help closed
  connect(beenden, &QPushButton::clicked, this, [this] { beenden_Click(); });
  formulartasten(this, beenden);

  QList<Menuepunkt> punkte{{"&Neu", [this] { neu_Click(); }, {}},
                           {"&Ändern", [this] { aendern_Click(); }, {}},
                           {QString(), {}, {}},
                           {"&Löschen", [this] { loeschen_Click(); }, {}}};
  if (rahmen_.kopieren) punkte << Menuepunkt{QString(), {}, {}} << Menuepunkt{"&Kopieren", [this] { kopieren_Click(); }, {}};
  popupliste = zeilenmenue(this, punkte);
  popupliste->setTitle("Liste");
  // Popup on the right button, double click as Ändern, widths kept at 25 pixels and stored.
  listengitter(li, popupliste, {false, [this] { aendern_Click(); }, 375, "EBRIX", [this] { return rahmen_.abschnitt; }});
  resize(rahmen_.breite, 480);
}

void Listenfenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

bool Listenfenster::eventFilter(QObject* o, QEvent* e) {
  // The Del key takes the window's own way, with its confirmation.
  if (o == li->ansicht() && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    loeschen_Click();
    return true;
  }
  return QDialog::eventFilter(o, e);
}

void Listenfenster::knoepfefreigeben(bool an) {
  for (QPushButton* k : {neu, aendern, loeschen, kopieren, hilfe, beenden})
    if (k) k->setEnabled(an);
}

void Listenfenster::aktivieren() {
  Sanduhr sanduhr;
  knoepfefreigeben(false);
  // However the reload ends (what fails past the read goes on to the program's handler), the list
  // draws again and the buttons come back.
  const auto freigabe = qScopeGuard([this] {
    li->zeichnensperren(false);
    knoepfefreigeben(true);
  });
  li->zeichnensperren(true);
  try {
    Abfrage a = datenbank().abfrage(
        QStringLiteral("select * from %1 order by %2").arg(rahmen_.tabelle, rahmen_.sortierung));
    li->gitterleeren(true);
    li->bindungsmodus(true);
    li->datensatzquelle(a);
    li->spaltenbreitenladen("EBRIX", rahmen_.abschnitt, "ColWidths");
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
  } catch (const std::exception& e) {
    // memory running out while the list is read: said in German over the empty list
    li->gitterleeren(false);
    dialoge().meldung(QStringLiteral("Die Liste konnte nicht gelesen werden. ") + systemfehlermeldung(e),
                      Symbol::Kritisch);
  }
  li->zeichnensperren(false);
  li->neuzeichnen();
  li->aktuellezeile(li->zeilenanzahl() > 0 ? li->zeilenanzahl() : 0);
}

void Listenfenster::neu_Click() {
  eingabemodus = QStringLiteral("Neu");
  eingabezeigen();
  aktivieren();
}

void Listenfenster::aendern_Click() {
  if (li->aktuellezeile() == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.");
    return;
  }
  eingabemodus = QStringLiteral("Ändern");
  eingabezeigen();
  aktivieren();
}

void Listenfenster::loeschen_Click() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung(rahmen_.loeschenohnezeile);
    return;
  }
  if (!loeschenbestaetigen()) return;
  try {
    datensatzentfernen(li->zellentext(zeile, "ID").toLongLong());
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    return;
  }
  li->zeileentfernen(zeile);  // the record is gone already: this removes the row from the list only
}

// ---------------------------------------------------------------- entry frame

Listeneingabefenster::Listeneingabefenster(Gitter* li, const QString& fenstername, const QString& tabelle,
                                           QWidget* eltern)
    : QDialog(eltern), li_(li), tabelle_(tabelle), neu_(eingabemodus == QLatin1String("Neu")) {
  setObjectName(fenstername);
  setModal(true);
}

QHBoxLayout* Listeneingabefenster::knoepfezeile() {
  auto* knoepfe = new QHBoxLayout;
  const char* namen[] = {"ok0", "ok1", "ok2"};
  const QString texte[] = {"&OK", "OK + &Vorheriger", "OK + &Nächster"};
  for (int i = 0; i < 3; ++i) {
    ok[size_t(i)] = knopfhinzufuegen(this, knoepfe, namen[i], texte[i]);
    connect(ok[size_t(i)], &QPushButton::clicked, this, [this, i] { ok_Click(i); });
  }
  knoepfe->addStretch(1);
  abbrechen = knopfhinzufuegen(this, knoepfe, "abbrechen", "&Abbrechen");
  schliessenknopf(abbrechen, this);
  return knoepfe;
}

void Listeneingabefenster::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!gezeigt_) {
    gezeigt_ = true;
    aktivieren();
  }
}

qint64 Listeneingabefenster::listenid() const {
  const int zeile = li_ ? li_->aktuellezeile() : 0;
  return zeile > 0 ? li_->zellentext(zeile, "ID").toLongLong() : 0;
}

void Listeneingabefenster::aktivieren() {
  try {
    fuellen(true);
  } catch (const DatenbankFehler& e) {
    // the stored row cannot be read: the failure is told, damage by the one rule, and the list's row shown
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch);
    fuellen(false);
  }
}

void Listeneingabefenster::fuellen(bool gespeichert) {
  if (neu_) {
    neuanzeigen();
  } else {
    // The row as it is stored now: a row saved earlier in this opening shows its new values,
    // so saving it again never undoes that save.
    const int zeile = li_ ? li_->aktuellezeile() : 0;
    bool gelesen = false;
    if (const qint64 id = listenid(); gespeichert && id > 0) {
      Abfrage a = datenbank().abfrage(QStringLiteral("select * from %1 where ID = ?").arg(tabelle_), {id});
      if (a.naechste()) {
        datensatzanzeigen([&a](const QString& feld) { return a.text(feld); });
        gelesen = true;
      }
    }
    if (!gelesen && zeile > 0)
      datensatzanzeigen([this, zeile](const QString& feld) { return li_->zellentext(zeile, feld); });
  }
  eingabevergessen(this);  // filled anew: nothing in it is typed yet
  ok[1]->setVisible(!neu_);
  if (erstesfeld_) erstesfeld_->setFocus();
}

void Listeneingabefenster::ok_Click(int index) {
  fokusfeldverlassen(this);
  const qint64 id = neu_ ? 0 : listenid();
  if (!neu_ && id == 0) {
    dialoge().meldung("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten.");
    return;
  }
  if (!uebernehmen(id)) return;
  // The row is stored. What follows reads on; a failure of it is told, and the window ends as after
  // every save, never with the stored row (or what it booked out) ready to be saved again.
  bool bereit = nachDerBuchung(datenbank(), [this] { nachuebernehmen(); });
  bereit = bereit && nachDerBuchung(datenbank(), [&] {
    if (!neu_ && index != 0)
      li_->aktuellezeile(zeilewechseln(li_->aktuellezeile(), li_->zeilenanzahl(), index == 2 ? 1 : 0));
    fuellen(true);
  });
  // A window that could not be filled anew closes: what it shows is the row just stored.
  if (index == 0 || !bereit) accept();
  if (einstellungszahl[ez::OhneQuittungston] == 0) ton(1000, 15);
}

void Listeneingabefenster::abbrechen_Click() { reject(); }

}  // namespace ebrix
