/*
 * Selects animals in the Sauen table by one criterion, and provides the dialog that offers the
 * criteria. Each of the dialog's eleven buttons passes its index as art, together with the text of
 * the combo box beside it, to selektieren. selektieren builds a condition, writes Selektiert = 'X'
 * for matching animals still in stock and raises listeneuladen. The caller's callback then reloads
 * the list. The combo lists are read from the distinct values in Sauen when the dialog is built.
 * The clear-first check box is stored in the window options through the close button's callback.
 */
#include "mainwindow/selektieren.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// The field name goes in through db.bezeichner because column names cannot be bound as parameters.
// Empty values are dropped, and a text that appears twice after sqltext is kept once.
QStringList verschiedenewerte(Datenbank& db, const QString& feld) {
  QStringList r;
  Abfrage a = db.abfrage(QString("select distinct %1 from Sauen order by 1").arg(db.bezeichner("Sauen", feld)));
  while (a.naechste()) {
    const QString t = sqltext(a.wert(0));
    if (!t.isEmpty() && !r.contains(t)) r << t;
  }
  return r;
}

}  // namespace

Selektionslisten selektionslistenlesen(Datenbank& db) {
  Selektionslisten l;
  l.gruppen = verschiedenewerte(db, QStringLiteral("Gruppe"));
  l.rassen = verschiedenewerte(db, QStringLiteral("Rasse"));
  l.stallnummern = verschiedenewerte(db, QStringLiteral("Stallnr"));
  return l;
}

// Returns how many animals the selecting update marked. It is 0 when the call only clears or when
// the condition stays empty.
int selektieren(Datenbank& db, int art, const QString& auswahl, bool altesloeschen) {
  QString bedingung;
  QVariantList p;
  // textgleich leaves bedingung empty for an empty choice, so no animal is selected instead of
  // every animal.
  auto textgleich = [&](const char* feld) {
    // Exact, case-sensitive; an empty choice never equals a field.
    if (auswahl.isEmpty()) return;
    bedingung = QString("%1 collate binary = ?").arg(db.bezeichner("Sauen", QString::fromUtf8(feld)));
    p << auswahl;
  };
  auto mindestens = [&](const char* feld) {
    // A null count counts as 0, and the choice is read as a number: a choice of 3 selects animals
    // with 3 or more.
    bedingung = QString("coalesce(%1, 0) >= ?").arg(db.bezeichner("Sauen", QString::fromUtf8(feld)));
    p << double(zahlwert(auswahl));
  };
  switch (art) {
    case alleselektieren: bedingung = "1"; break;
    case selektionart: textgleich("Art"); break;
    case selektiongruppe: textgleich("Gruppe"); break;
    case selektionrasse: textgleich("Rasse"); break;
    case selektionbelegungen: mindestens("Anz_Belegungen"); break;
    case selektionferkelungen: mindestens("Anz_Ferkelungen"); break;
    case selektionammen: bedingung = "Mechanische_Amme collate binary = 'J'"; break;
    // Stored dates are yyyy-mm-dd, so they compare as text.
    case selektionbelegtohneferkelung:
      // A sow counts as served without farrowing when she has a service and either no farrowing or
      // a service later than her last farrowing; the next case is the mirror image.
      bedingung = "coalesce(L_Belegung, '') <> '' and (coalesce(L_Ferkelung, '') = '' or L_Belegung > L_Ferkelung)";
      break;
    case selektionferkelungohnebelegung:
      bedingung = "coalesce(L_Ferkelung, '') <> '' and (coalesce(L_Belegung, '') = '' or L_Ferkelung > L_Belegung)";
      break;
    case selektionstallnr: textgleich("Stallnr"); break;
    // An unknown art leaves the condition empty, so nothing is selected, although the old
    // selection is still cleared when altesloeschen is set.
    default: break;
  }
  int anzahl = 0;
  Transaktion t(db);
  // Clearing takes every animal, including those with an exit date; the selection below takes only
  // animals without an Abgangsdatum.
  if (art == alleentselektieren || altesloeschen) db.ausfuehren("update Sauen set Selektiert = ''");
  if (art != alleentselektieren && !bedingung.isEmpty())
    anzahl = db.ausfuehren("update Sauen set Selektiert = 'X' where ifnull(Abgangsdatum, '') = '' and (" + bedingung + ")", p);
  t.bestaetigen();
  // Raised even when no animal changed.
  listeneuladen = 1;
  return anzahl;
}

// ---------------------------------------------------------------- window

EB_Selektieren::EB_Selektieren(std::function<void()> neuladen, QWidget* eltern)
    : QDialog(eltern), neuladen_(std::move(neuladen)) {
  setObjectName("EB_Selektieren");
  setWindowTitle("Schweine selektieren");
  setModal(true);

  kon = new QCheckBox("Alte Selektion vor neuer Selektion &löschen");
  kon->setObjectName("kon");

  // The position of each text is the art value that its button passes to selektieren.
  static const char* const texte[11] = {"Alle Schweine &entselektieren",
                                        "&Alle Schweine selektieren",
                                        "Schweine selektieren der Ar&t --->",
                                        "Schweine selektieren der &Gruppe --->",
                                        "Schweine selektieren der &Rasse --->",
                                        "Schweine selektieren ab x &Belegungen--->",
                                        "Schweine selektieren ab x &Ferkelungen --->",
                                        "&Mechanische Ammen selektieren",
                                        "Sauen selektieren mit Belegung und &ohne Ferkelung",
                                        "Sauen selektieren mit Ferkelung &und ohne Belegung",
                                        "Schweine selektieren mit Stall&nr --->"};
  for (int i = 0; i < 11; ++i) {
    entselekt[i] = new QPushButton(QString::fromUtf8(texte[i]));
    entselekt[i]->setObjectName(QString("entselekt_%1").arg(i));
    entselekt[i]->setAutoDefault(false);
    connect(entselekt[i], &QPushButton::clicked, this, [this, i] { entselekt_Click(i); });
  }
  // Each combo may hold no more than the field it is compared with.
  static const int breiten[6] = {6, 20, 20, 3, 3, 10};
  for (int i = 0; i < 6; ++i) {
    kom[i] = new QComboBox;
    kom[i]->setObjectName(QString("kom_%1").arg(i));
    kom[i]->setEditable(true);
    kom[i]->setInsertPolicy(QComboBox::NoInsert);
    kom[i]->lineEdit()->setMaxLength(breiten[i]);
  }

  // Load: the lists and the remembered check box.
  kom[0]->addItems({"Sau", "Eber", "Mast"});
  const Selektionslisten l = selektionslistenlesen(datenbank());
  kom[1]->addItems(l.gruppen);
  kom[2]->addItems(l.rassen);
  kom[5]->addItems(l.stallnummern);
  // The counts offer 1 to 30; because the box is editable, other numbers can be typed in.
  for (int n = 1; n <= 30; ++n) {
    kom[3]->addItem(QString::number(n));
    kom[4]->addItem(QString::number(n));
  }
  // The first five combos start on their first entry when they have one. The pen number starts
  // empty, and selektieren treats an empty choice as selecting nothing.
  for (int i = 0; i < 5; ++i) kom[i]->setCurrentIndex(kom[i]->count() > 0 ? 0 : -1);
  kom[5]->setCurrentIndex(-1);
  kom[5]->setEditText(QString());
  kon->setChecked(optionenlesen(fensteroptionen::EB_Selektieren).zahl(ez::SelektionVorherLoeschen) != 0);

  auto* rahmen = new QGroupBox("Selektions-Auswahl");
  auto* g = new QGridLayout(rahmen);
  int zeile = 0;
  g->addWidget(entselekt[0], zeile++, 0);
  g->addWidget(entselekt[1], zeile++, 0);
  // Pairs of button index and combo index, so each choice sits beside its button; button 10 and
  // kom[5] are placed below.
  const std::pair<int, int> mitauswahl[] = {{2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}};
  for (auto [b, k] : mitauswahl) {
    g->addWidget(entselekt[b], zeile, 0);
    g->addWidget(kom[k], zeile++, 1);
  }
  g->addWidget(entselekt[7], zeile++, 0);
  g->addWidget(entselekt[8], zeile++, 0);
  g->addWidget(entselekt[9], zeile++, 0);
  g->addWidget(entselekt[10], zeile, 0);
  g->addWidget(kom[5], zeile++, 1);

  auto* hinweis = new QLabel(
      "Hinweis: Die Selektion (außer alle Schweine entselektieren) bezieht sich immer nur auf die im Bestand "
      "befindlichen Schweine (alle Tiere ohne Abgangsdatum). Falls Sie auch Tiere mit Abgangsdatum in die "
      "Selektion aufnehmen möchten, müssen diese über 'Markierte Tiere selektieren' in die Selektion "
      "aufgenommen werden.");
  hinweis->setObjectName("Label1");
  hinweis->setWordWrap(true);

  hilfe = new QPushButton("&Hilfe");
  hilfe->setObjectName("hilfe");
  hilfe->setAutoDefault(false);
  abbv = new QPushButton("&Schließen");
  abbv->setObjectName("abbv");
  abbv->setAutoDefault(false);
  // The check box state is stored through the close button's callback, so it is restored at the
  // next opening.
  schliessenknopf(abbv, this, [this] {
    Fensteroptionen o(fensteroptionen::EB_Selektieren);
    o.setzen(ez::SelektionVorherLoeschen, kon->isChecked() ? 1 : 0);
    optionenschreiben(o);
  });
  hilfeknopf(hilfe, QStringLiteral("EB_Selektieren"));

  auto* knoepfe = new QHBoxLayout;
  knoepfe->addWidget(hilfe);
  knoepfe->addStretch();
  knoepfe->addWidget(abbv);
  auto* v = new QVBoxLayout(this);
  v->addWidget(kon);
  v->addWidget(rahmen);
  v->addWidget(hinweis);
  v->addLayout(knoepfe);
}

void EB_Selektieren::auswahlwert(int index, QString* text) const {
  // Maps a button index to its combo: buttons 2 to 6 use kom[0] to kom[4] and button 10 uses
  // kom[5]. All other buttons pass an empty text. The index must be 0 to 10.
  static const int kombination[11] = {-1, -1, 0, 1, 2, 3, 4, -1, -1, -1, 5};
  const int k = kombination[index];
  *text = k >= 0 ? kom[k]->currentText() : QString();
}

void EB_Selektieren::entselekt_Click(int index) {
  QString auswahl;
  auswahlwert(index, &auswahl);
  Sanduhr uhr;
  try {
    selektieren(datenbank(), index, auswahl, kon->isChecked());
  } catch (const DatenbankFehler& f) {
    // The hourglass ends before the message is shown. On a failure the reload callback is not run.
    uhr.beenden();
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch);
    return;
  }
  // neuladen_ may be empty, and then nothing is reloaded here.
  if (neuladen_) neuladen_();
}


}  // namespace ebrix
