#include "mainwindow/ea_ebrix.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <optional>
#include <utility>

#include "core/fenstergroesse.h"
#include "core/datenbankschema.h"
#include "core/einstellungen.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "core/hauptfenster.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "core/tierdatenliste.h"
#include "mainwindow/markierte.h"
#include "mainwindow/startpruefungen.h"
#include "backup/datenordnerstart.h"
#include "movements/statussetzen.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

const QString kTitel = QStringLiteral("EBRIX 2.0.59 - Der Tesselhof");
const QString kNichtVerfuegbar = QStringLiteral("Diese Funktion ist noch nicht verfügbar.");
const QString kListeUngelesen = QStringLiteral("Die Tierliste konnte nicht gelesen werden. ");

// Twips of the original layout in pixels.
int px(int twips) { return twips / 15; }

}  // namespace

// ------------------------------------------------------------------ construction

EA_Ebrix::EA_Ebrix(QWidget* eltern) : QMainWindow(eltern) {
  setObjectName("EA_Ebrix");
  setWindowTitle(kTitel);
  oberflaecheaufbauen();
  listenzugriff_ = std::make_unique<Gitterzugriff>(datali, [this] { datenschweinelesen(); });
  menuesaufbauen();
  werkzeugleisteaufbauen();
  programmende = [] { QCoreApplication::exit(0); };
  // A failure of the farm's file that reaches the last handler past every window is judged by the damage rule.
  schadensregelEinsetzen();

  QPointer<EA_Ebrix> selbst(this);
  dataliRegistrieren(datali);
  hauptlisteRegistrieren({[this] { return datali->aktuellezeile(); }, [this] { return datali->zeilenanzahl(); },
                          [this](int z) { datali->aktuellezeile(z); }});
  hauptlisteneuladenRegistrieren([selbst] {
    if (selbst) selbst->datenschweinelesen();
  });
  programmsofortbeendenRegistrieren([selbst] {
    if (selbst) selbst->sofortbeenden();
  });
  menuepunktefreigeben();
}

EA_Ebrix::~EA_Ebrix() {
  if (ebrix::datali() == datali) dataliRegistrieren(nullptr);
  hauptlisteRegistrieren({});
  hauptlisteneuladenRegistrieren({});
  programmsofortbeendenRegistrieren({});
}

void EA_Ebrix::oberflaecheaufbauen() {
  auto* mitte = new QWidget(this);
  auto* haupt = new QVBoxLayout(mitte);

  // Filters and search.
  auto* filterzeile = new QHBoxLayout;
  Label1 = new QLabel("Anzeige Bestand--->", mitte);
  filterzeile->addWidget(Label1);
  auto gruppe = [&](QRadioButton** knoepfe, const QStringList& texte, QLayout* ziel, auto klick) {
    auto* g = new QButtonGroup(this);
    for (int i = 0; i < texte.size(); ++i) {
      knoepfe[i] = new QRadioButton(texte[i], mitte);
      g->addButton(knoepfe[i], i);
      ziel->addWidget(knoepfe[i]);
      // clicked, not toggled: choosing an option from code never refills by itself
      connect(knoepfe[i], &QRadioButton::clicked, this, [this, i, klick] { (this->*klick)(i); });
    }
    knoepfe[0]->setChecked(true);
  };
  auto* anzeigebox = new QHBoxLayout;
  gruppe(optianzeige, {"Alle T&iere", "Sa&uen", "Ebe&r", "&Masttiere", "Absetzfer&kel"}, anzeigebox,
         &EA_Ebrix::optianzeige_Click);
  filterzeile->addLayout(anzeigebox);
  filterzeile->addSpacing(20);
  auto* verkauftbox = new QHBoxLayout;
  gruppe(optiverkauft, {"Bestan&d", "Abga&ng", "Alle&s"}, verkauftbox, &EA_Ebrix::optiverkauft_Click);
  filterzeile->addLayout(verkauftbox);
  filterzeile->addStretch(1);
  Label3 = new QLabel("Suche Saunr--->", mitte);
  filterzeile->addWidget(Label3);
  t = new QLineEdit(mitte);
  t->setObjectName("t");
  t->setMaxLength(15);
  t->setMinimumWidth(110);  // room for a whole animal number on a narrow screen too
  t->setMaximumWidth(160);
  connect(t, &QLineEdit::textChanged, this, [this] { t_Change(); });
  filterzeile->addWidget(t);
  haupt->addLayout(filterzeile);

  auto* sauenzeile = new QHBoxLayout;
  Label2 = new QLabel("Anzeige Sauen--->", mitte);
  sauenzeile->addWidget(Label2);
  Frame1_2 = new QGroupBox(mitte);
  Frame1_2->setObjectName("Frame1_2");
  auto* sauenbox = new QHBoxLayout(Frame1_2);
  sauenbox->setContentsMargins(4, 0, 4, 0);
  gruppe(optisauen, {"A&lle", "Bele&gt", "&Tragend", "S&äugend", "G&üst", "Ni&cht tragend"}, sauenbox,
         &EA_Ebrix::optisauen_Click);
  sauenzeile->addWidget(Frame1_2);
  sauenzeile->addStretch(1);
  haupt->addLayout(sauenzeile);
  Label2->setVisible(false);
  Frame1_2->setVisible(false);

  // The list and the data-sheet panel side by side.
  listenzeile_ = new QHBoxLayout;
  datali = new Gitter(mitte);
  datali->setObjectName("datali");
  datali->allowmultiselect(true);
  datali->autosort(true);
  datali->allowedit(false);
  datali->allowdelete(false);
  listenzeile_->addWidget(datali);
  panel_ = new QWidget(mitte);
  auto* panel = new QVBoxLayout(panel_);
  panel->setContentsMargins(0, 0, 0, 0);
  Text1 = new QPlainTextEdit(panel_);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  Text1->setFont(courier);
  panel->addWidget(Text1);
  auto* knopfzeile = new QHBoxLayout;
  abwaerts[1] = new QToolButton(panel_);
  abwaerts[1]->setArrowType(Qt::UpArrow);
  abwaerts[1]->setToolTip("Vorheriges Tier");
  abwaerts[0] = new QToolButton(panel_);
  abwaerts[0]->setArrowType(Qt::DownArrow);
  abwaerts[0]->setToolTip("Nächstes Tier");
  connect(abwaerts[0], &QToolButton::clicked, this, [this] { abwaerts_Click(0); });
  connect(abwaerts[1], &QToolButton::clicked, this, [this] { abwaerts_Click(1); });
  cmdok = new QPushButton("Tier-In&fo anzeigen", panel_);
  connect(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
  comdrucken = new QToolButton(panel_);
  comdrucken->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  comdrucken->setToolTip("Tierdaten drucken");
  connect(comdrucken, &QToolButton::clicked, this, [this] { comdrucken_Click(); });
  linksrechts = new QPushButton("&Zurück", panel_);
  linksrechts->setToolTip("Textfeldbreite ändern");
  connect(linksrechts, &QPushButton::clicked, this, [this] { linksrechts_Click(); });
  knopfzeile->addWidget(abwaerts[1]);
  knopfzeile->addWidget(abwaerts[0]);
  knopfzeile->addWidget(cmdok);
  knopfzeile->addWidget(comdrucken);
  knopfzeile->addStretch(1);
  knopfzeile->addWidget(linksrechts);
  panel->addLayout(knopfzeile);
  listenzeile_->addWidget(panel_);
  haupt->addLayout(listenzeile_, 1);

  bezstati = new QLabel(mitte);
  bezstati->setObjectName("bezstati");
  // A big farm's counts make the line wider than a small screen: it wraps rather than widen the window.
  bezstati->setWordWrap(true);
  haupt->addWidget(bezstati);
  setCentralWidget(mitte);

  connect(datali, &Gitter::zeilegewechselt, this, [this](int) {
    menuepunktefreigeben();
    datenblattfolgen();
  });
  connect(datali, &Gitter::doppelklick, this, [this](int) { cmdok_Click(); });
  connect(datali, &Gitter::kontextereignis, this, [this](int) { popupliste->exec(QCursor::pos()); });
  connect(datali, &Gitter::sortiert, this, [this] { sortiert(); });
  connect(datali, &Gitter::spaltenbreitegeaendert, this,
          [this](int, int) { datali->spaltenbreitenspeichern("EBRIX", "datali"); });
}

QAction* EA_Ebrix::punkt(QMenu* m, const QString& name, const QString& text, std::function<void()> aktion) {
  QAction* a = m->addAction(text);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [aktion = std::move(aktion)] { aktion(); });
  punkte_.insert(name, a);
  return a;
}

void EA_Ebrix::menuesaufbauen() {
  auto oben = [&](const QString& name, const QString& text) {
    QMenu* m = menuBar()->addMenu(text);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    menues_.insert(name, m);
    return m;
  };
  // An item that opens a window of another part of the program: it is enabled only once that window
  // exists (menuepunktefreigeben).
  auto fensterpunkt = [this](QMenu* m, const QString& name, const QString& text, const QString& formname) {
    punkt(m, name, text, [this, formname] {
      // the window may have asked for the list or the status: the main window catches up
      if (fensterzeigen(formname)) aktivieren();
    });
    formfuer_.insert(name, formname);
  };

  QMenu* b = oben("XB_Bestand", "&Bestand");
  punkt(b, "XB_neueschweine", "Neue Schweine &eingeben (Sauen, Eber, Masttiere)", [this] { neuesschwein("Neu"); });
  punkt(b, "XB_schweinändern", "Aktuelles Schwein &ändern", [this] { neuesschwein("Ändern"); });
  punkt(b, "XB_schweinlöschen", "Aktuelles Schwein &löschen", [this] { schweinloeschen(); });
  QMenu* sonstige = b->addMenu("Sonstige &Aktionen");
  sonstige->setObjectName("XB_Sonstigeaktionen");
  sonstige->menuAction()->setObjectName("XB_Sonstigeaktionen");
  menues_.insert("XB_Sonstigeaktionen", sonstige);
  punkt(sonstige, "XB_Stallnrneuzuordnen", "Markierten Schweinen neue &Stallnr zuordnen",
        [this] { stallnrneuzuordnen(*listenzugriff_); });
  punkt(sonstige, "XB_Markierte_Ferkel_in_Mast", "Markierte &Ferkel als Masttiere führen",
        [this] { markierteferkelinmast(*listenzugriff_); });
  punkt(sonstige, "XB_Feste_Saunummer_zuordnen", "Saunummer auf feste &Länge anpassen",
        [this] { festesaunummerzuordnen(*listenzugriff_); });
  b->addSeparator();
  fensterpunkt(b, "XB_ferkeleinverkauf", "&Ferkel Ein- und Verkauf", "EB_Verkauf_Ferkel");
  fensterpunkt(b, "XB_VerlusteFerkel", "Ve&rluste von Ferkel", "EB_Verluste_Ferkel");
  punkt(b, "XB_verkaufschweine", "&Verkauf Sauen, Eber, Masttiere",
        [this] { fenstermitstatus("EB_Verkauf_Schweine"); });
  b->addSeparator();
  punkt(b, "XB_schweineselektieren", "Schweine sele&ktieren", [this] {
    {
      // The hourglass a menu item sets stays until the opened window shows itself.
      Sanduhr uhr;
      uhr.bisfensterzeigt(this);
      schweineselektieren(*listenzugriff_, this);
    }
    aktivieren();
  });
  punkt(b, "XB_selektiertetieremarkieren", "Selektierte Schweine &markieren",
        [this] { selektiertetieremarkieren(*listenzugriff_); });
  punkt(b, "XB_markierteschweineselektieren", "Markierte Schweine &selektieren",
        [this] { markierteschweineselektieren(*listenzugriff_); });
  b->addSeparator();
  punkt(b, "XB_beenden", " &Beenden", [this] { close(); });

  QMenu* e = oben("XE_Eingabe", "&Eingabe");
  punkt(e, "XE_belegung", "&Belegung", [this] { bewegung(0); });
  punkt(e, "XE_trächtigkeit", "&Trächtigkeitsfeststellungen", [this] { bewegung(1); });
  punkt(e, "XE_ferkelung", "&Ferkelung", [this] { bewegung(2); });
  punkt(e, "XE_absetzung", "&Absetzung", [this] { bewegung(3); });
  punkt(e, "XE_Verschiebung", "&Verschiebung (Ferkel)", [this] { bewegung(4); });
  punkt(e, "XE_verluste", "Ver&luste (Ferkel)", [this] { bewegung(5); });
  punkt(e, "XE_Ferkelverkauf", "Ferkel-Ver&Kauf", [this] { bewegung(6); });
  e->addSeparator();
  punkt(e, "XE_behandlung", "Be&handlung", [this] { bewegung(7); });

  QMenu* a = oben("A_Auswertungen", "&Auswertungen");
  fensterpunkt(a, "a_awsauenkarte", "Sauen&karte", "EB_Sauenkarte");
  fensterpunkt(a, "a_awschweine", "Schweine (&Infobericht)", "EB_Tierinformation_Schweine");
  fensterpunkt(a, "a_awschweinebuchungen", "Schweine (B&uchungen)", "EB_Tierinformation_Buchungen");
  a->addSeparator();
  fensterpunkt(a, "A_awarbeitspläne", "&Arbeitspläne", "EB_Arbeitsplan");
  fensterpunkt(a, "A_awbestandsberichte", "&Bestandsberichte", "EB_Bestand");
  fensterpunkt(a, "A_awbestandsregister", "Bestands&register nach § 24 c VVVO", "EB_Bestandsregister");
  fensterpunkt(a, "A_awdeckungsbeiträge", "&Deckungsbeiträge", "EB_Deckungsbeitrag");
  a->addSeparator();
  fensterpunkt(a, "A_awstatusplan", "&Statusplan", "EB_Statusplan");
  fensterpunkt(a, "A_awwartezeiten", "&Wartezeiten", "EB_Wartezeiten");
  a->addSeparator();
  fensterpunkt(a, "A_awstatistiken", "S&tatistiken", "EB_Statistiken");
  fensterpunkt(a, "A_awgruppierungen", "&Gruppierungen", "EB_Gruppierungen");
  a->addSeparator();
  fensterpunkt(a, "A_awlogikpruefung", "&Logik-Prüfung Sauen", "EB_Logiktest");

  QMenu* v = oben("V_Verwaltung", "&Verwaltung");
  fensterpunkt(v, "V_Bestandsdaten", "&Bestandsdaten", "EV_Bestandsdaten");
  fensterpunkt(v, "V_Arbeitspläne", "&Arbeitsplandaten", "EV_Arbeitsplandaten");
  v->addSeparator();
  fensterpunkt(v, "V_Medizinundwartezeiten", "&Medizin und Wartezeiten", "EV_Medizin");
  v->addSeparator();
  fensterpunkt(v, "V_Stichwortverwaltung", "&Stichwortverwaltung", "EV_Stichworte");
  v->addSeparator();
  fensterpunkt(v, "V_Terminverwaltung", "&Terminverwaltung (zyklusunabhängige Termine)", "EV_Termine");

  QMenu* o = oben("O_Optionen", "&Optionen");
  fensterpunkt(o, "O_Einstellungen", "&Einstellungen", "EO_Einstellungen");
  o->addSeparator();
  fensterpunkt(o, "O_Datensicherung", "&Datensicherung", "Q_Datensicherung_neu");
  punkt(o, "O_Datenbankkomprimieren", "Datenbank &komprimieren", [this] { datenbankkomprimieren(); });
  o->addSeparator();
  fensterpunkt(o, "O_ImportExcelCSV", "&Import Excel", "Q_Importtabelle");
  fensterpunkt(o, "O_Exportpocketpc", "E&xport an Pocket-PC", "EO_Pocketexport");
  punkt(o, "O_Importpocketpc", "Import von &Pocket-PC", [this] { fenstermitstatus("EO_Pocketimport"); });
  o->addSeparator();
  punkt(o, "O_Updatemanager", "&Update-Manager", [this] {
    if (fensterzeigen("KV_Updatemanager", false)) aktivieren();
  });
  fensterpunkt(o, "O_Datenausebrix1", "Datenü&bernahme aus EBRIX 1.0", "EO_Update");

  QMenu* h = oben("H_Hilfe", "&Hilfe");
  punkt(h, "hilfestartmenue", "Das Start&menue", [this] { hilfe("Hilfe_Startmenue"); });
  h->addSeparator();
  punkt(h, "hilfewiemacheich", "&Wie mache ich...", [this] { hilfe("Hilfe_Wiemacheich"); });
  punkt(h, "hilfewieanfangen", "Wie &Fangen Sie an", [this] { hilfe("Hilfe_Wieanfangen"); });
  h->addSeparator();
  punkt(h, "hilfebestand", "&Bestand", [this] { hilfe("Hilfe_Bestand"); });
  punkt(h, "hilfeeingabe", "&Eingabe", [this] { hilfe("Hilfe_Eingabe"); });
  punkt(h, "hilfeauswertungen", "&Auswertungen", [this] { hilfe("Hilfe_Auswertungen"); });
  punkt(h, "hilfeverwaltung", "&Verwaltung", [this] { hilfe("Hilfe_Verwaltung"); });
  punkt(h, "H_Hilfeoptionen", "&Optionen", [this] { hilfe("Hilfe_Optionen"); });

  // The items that open a window in their own way.
  for (const char* n : {"XB_neueschweine", "XB_schweinändern"}) formfuer_.insert(QString::fromUtf8(n), "EB_Neues_Schwein");
  for (const char* n : {"XE_belegung", "XE_trächtigkeit", "XE_ferkelung", "XE_absetzung", "XE_Verschiebung",
                        "XE_verluste", "XE_Ferkelverkauf", "XE_behandlung"})
    formfuer_.insert(QString::fromUtf8(n), "EE_Bewegungsdaten");
  for (const char* n : {"hilfestartmenue", "hilfewiemacheich", "hilfewieanfangen", "hilfebestand", "hilfeeingabe",
                        "hilfeauswertungen", "hilfeverwaltung", "H_Hilfeoptionen"})
    formfuer_.insert(QString::fromUtf8(n), "EH_Hilfe");
  formfuer_.insert("XB_verkaufschweine", "EB_Verkauf_Schweine");
  formfuer_.insert("O_Importpocketpc", "EO_Pocketimport");
  formfuer_.insert("O_Updatemanager", "KV_Updatemanager");

  // The list's popup menu: an invisible top menu of its own.
  popupliste = new QMenu("Hieb", this);
  popupliste->setObjectName("popupliste");
  menues_.insert("popupliste", popupliste);
  const QStringList popup = {"&Neu",  "&Ändern",    "&Löschen",  "-",        "&Belegung",      "&Trächtigkeitsfeststellung",
                             "&Ferkelung", "&Absetzung", "&Verschiebung", "Ve&rluste", "Ferkelver&kauf", "Be&handlung"};
  for (int i = 0; i < popup.size(); ++i) {
    if (popup[i] == "-") {
      popupliste->addSeparator();
      continue;
    }
    QAction* p = popupliste->addAction(popup[i]);
    p->setObjectName(QString("popzeile_%1").arg(i));
    if (i <= 1) formfuer_.insert(p->objectName(), "EB_Neues_Schwein");
    if (i >= 4) formfuer_.insert(p->objectName(), "EE_Bewegungsdaten");
    popupzeilen_ << p;
    connect(p, &QAction::triggered, this, [this, i] { popzeile_Click(i); });
  }
}

void EA_Ebrix::werkzeugleisteaufbauen() {
  struct Knopf {
    const char* schluessel;
    const char* tipp;
    const char* text;
  };
  static const Knopf knoepfe[] = {
      {"btn_neuesschwein", "Neues Tier eingeben", "Neu"},
      {"btn_beweg_belegung", "Belegung eingeben", "Bel"},
      {"btn_beweg_trächtig", "Trächtigkeitsfeststellung eingeben", "Trä"},
      {"btn_beweg_ferkelung", "Ferkelungen eingeben", "Fer"},
      {"btn_beweg_absetzung", "Absetzungen eingeben", "Abs"},
      {"btn_beweg_verschiebung", "Verschiebungen eingeben", "Vsch"},
      {"btn_beweg_verluste", "Verluste eingeben", "Verl"},
      {"btn_beweg_ferkelverkauf", "Ferkelverkäufe eingeben", "FVk"},
      {"btn_beweg_behandlung", "Behandlungen eingeben", "Beh"},
      {"btn_auswert_schweine", "Auswertung Schweine", "Tiere"},
      {"btn_auswert_buchungen", "Auswertung Bewegungsdaten", "Buch"},
      {"btn_auswert_arbeitspläne", "Auswertung Arbeitspläne", "Arbpl"},
      {"btn_auswert_bestandsberichte", "Auswertung Bestandsberichte", "Best"},
      {"btn_auswert_deckungsbeitrag", "Auswertung Deckungsbeiträge", "DB"},
      {"btn_auswert_Statusplan", "Auswertung Statuspläne", "Stat"},
      {"btn_auswert_statistiken", "Auswertung Statistiken", "Kennz"},
      {"btn_einstellungen", "Einstellungen", "Einst"},
      {"btn_datensicherung", "Datensicherung", "Sich"},
  };
  mleiste = addToolBar("mleiste");
  mleiste->setObjectName("mleiste");
  mleiste->setMovable(false);
  mleiste->setToolButtonStyle(Qt::ToolButtonTextOnly);
  int nr = 0;
  for (const Knopf& k : knoepfe) {
    const QString schluessel = QString::fromUtf8(k.schluessel);
    QAction* a = mleiste->addAction(QString::fromUtf8(k.text));
    a->setObjectName(schluessel);
    a->setToolTip(QString::fromUtf8(k.tipp));
    a->setData(schluessel);
    connect(a, &QAction::triggered, this, [this, schluessel] { mleiste_ButtonClick(schluessel); });
    knoepfe_.insert(schluessel, a);
    knopfreihe_ << schluessel;
    ++nr;
    if (nr == 1 || nr == 9 || nr == 16) mleiste->addSeparator();
  }
}

QAction* EA_Ebrix::menuepunkt(const QString& name) const {
  if (QAction* a = punkte_.value(name)) return a;
  if (QMenu* m = menues_.value(name)) return m->menuAction();
  return nullptr;
}
QMenu* EA_Ebrix::menue(const QString& name) const { return menues_.value(name); }
QAction* EA_Ebrix::knopf(const QString& schluessel) const { return knoepfe_.value(schluessel); }
QStringList EA_Ebrix::menuepunktnamen() const {
  QStringList l = punkte_.keys();
  l.sort();
  return l;
}
QStringList EA_Ebrix::knopfschluessel() const { return knopfreihe_; }

void EA_Ebrix::menuepunktausfuehren(const QString& name) {
  menuepunktefreigeben();  // a window may have been added since the last fill
  if (QAction* a = punkte_.value(name)) a->trigger();
}

// ------------------------------------------------------------------ start-up

bool EA_Ebrix::laden() {
  setWindowTitle(kTitel);
  anwendungstitelSetzen(kTitel);
  statusneuberechnen = 1;

  const Regionalformate formate = regionalformate();
  if (const QString m = zahlendatumpruefung(formate); !m.isEmpty()) {
    dialoge().meldung(m, Symbol::Information);
    return false;
  }

  programmordner = QCoreApplication::applicationDirPath();
  if (!programmordner.endsWith('/')) programmordner += '/';
  // The lock file lives in the data folder, so the folder is known before the copy check.
  if (!datenordnersetzen()) {
    dialoge().meldung(QString("Der Datenordner \"%1\" kann nicht angelegt werden.").arg(datenordner),
                      Symbol::Kritisch);
    return false;
  }
  QString sperrfehler;
  switch (sperre_.sperren(datenordner, &sperrfehler)) {
    case Sperrergebnis::Gesperrt: break;
    case Sperrergebnis::Belegt: dialoge().meldung(kZweiteInstanz, Symbol::Information); return false;
    case Sperrergebnis::NichtSchreibbar: dialoge().meldung(sperrfehler, Symbol::Kritisch); return false;
  }
  if (!datenordnerbeimstart(datenordner)) {
    sperre_.freigeben();
    return false;
  }
  if (const QString m = waehrungspruefung(formate); !m.isEmpty()) dialoge().meldung(m, Symbol::Information);
  if (const QString m = datumslaengenpruefung(formate); !m.isEmpty()) dialoge().meldung(m, Symbol::Information);
  if (!druckerpruefen()) dialoge().meldung(kKeinDrucker, Symbol::Information);

  datenbankpfad = datenordner + "ebrix2.mdb";
  listeneuladen = 1;
  erstaktivierung = 0;
  // The window fills the screen but for a strip at the bottom.
  {
    const QRect r = bildschirmflaeche(this);
    fensteranpassen(this, QRect(r.x(), r.y(), r.width(), std::max(px(4000), r.height() - px(600))));
  }
  const bool neu = !QFileInfo::exists(datenbankpfad);
  // A file not known sound (after a crash, a power cut, on its first opening) is read page by page
  // before anything else, seconds on a big farm: the frame and the hourglass are on screen first.
  const bool rahmen = neu || !pruefvermerkgilt(datenbankpfad);
  std::optional<Sanduhr> pruefuhr;
  if (rahmen) {
    laedt_ = true;  // until the end of laden: no activation before the file is open and the settings read
    show();
    pruefuhr.emplace();
    bedienelementefreigeben(false);
    rahmenZeigen();
  }
  QString ungeprueft;
  try {
    ungeprueft = datenbankoeffnen(datenbankpfad);
  } catch (const DatenbankFehler& e) {
    pruefuhr.reset();
    dialoge().meldung(e.meldung, Symbol::Kritisch);
    hide();
    laedt_ = false;
    sperre_.freigeben();
    return false;
  }
  pruefuhr.reset();
  if (rahmen) bedienelementefreigeben(true);
  if (!ungeprueft.isEmpty()) {
    // Could not be checked for lack of memory: nothing held, and no note, so the next start checks. It
    // is said once the list has been read: damage found on the way is said alone, not after "work on".
    ungeprueft_ = true;
    ungeprueftSatz_ = ungeprueftmeldung(datenbankpfad, ungeprueft);
  }
  seitenpruefungstarten();

  tagesdatum = QDate::currentDate().toString("dd.MM.yyyy");
  QString fehler;
  if (!einstellungenstart(&fehler)) dialoge().meldung(fehler, Symbol::Warnung);
  Gitter::speicherordnerSetzen(datenordner);

  fensteraufteilen();
  const Fensteroptionen o = optionenlesen(fensteroptionen::EA_Ebrix);
  filtersetzen(filterbegrenzen({o.zahl(ez::FilterAnzeige), o.zahl(ez::FilterVerkauft), o.zahl(ez::FilterSauen)}));
  // Shown before the check above: the first activation comes now that the file is open.
  laedt_ = false;
  if (isVisible()) ersteAnzeige();
  return true;
}

void EA_Ebrix::seitenpruefungstarten() {
  if (!seitenpruefung_) seitenpruefung_ = std::make_unique<Seitenpruefung>();
  const QString pfad = datenbankpfad;
  seitenpruefung_->starten(pfad, [this, pfad](const QString& befund) {
    // Only for the connection it held: a file closed or found damaged since then is not meant.
    if (!datenbank().schreibenangehalten() || datenbank().pfad() != pfad) return;
    datenbank().schreibenanhalten(nullptr);
    if (!befund.isEmpty()) schadenmelden(datenbank(), befund);
    // not checked is no damage: said (once, when the opening's check could not end either), nothing
    // held, and the next start checks again
    if (const QString hinweis = seitenpruefung_->hinweis(); befund.isEmpty() && !hinweis.isEmpty()) {
      const bool gesagt = ungeprueft_;
      ungeprueft_ = true;
      if (!gesagt) ungeprueftSagen(hinweis);
    }
  });
  // Nothing is written into a file not yet checked: a booking waits for the check's finding.
  // A wait longer than a moment says why, with the check's progress.
  datenbank().schreibenanhalten([selbst = QPointer<EA_Ebrix>(this)] {
    if (!selbst || !selbst->seitenpruefung_) return;
    Sanduhr uhr;
    selbst->seitenpruefung_->abwarten(
        [](int prozent) { dialoge().wartehinweis(prozent < 0 ? QString() : pruefFortschritt(prozent)); });
  });
}

void EA_Ebrix::ungeprueftSagen(const QString& meldung) {
  if (erstaktivierung == 0 && (laedt_ || !ersteanzeige_)) {
    ungeprueftSatz_ = meldung;
    return;
  }
  if (!datenbank().offen() || !datenbank().schreibsperrgrund().isEmpty()) return;
  ungeprueftGesagtSetzen(true);
  dialoge().meldung(meldung, Symbol::Warnung);
}

bool EA_Ebrix::seitenpruefunglaeuft() const { return seitenpruefung_ && seitenpruefung_->laeuft(); }

bool EA_Ebrix::druckerpruefen() {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) return true;
  // Without a system printer every printout can still go into a PDF file.
  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  return pdf.isValid();
}

// ------------------------------------------------------------------ activation

void EA_Ebrix::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // shown by laden before the file is open: laden starts the first activation at its end
  if (!laedt_) ersteAnzeige();
}

void EA_Ebrix::ersteAnzeige() {
  if (!ersteanzeige_) return;
  ersteanzeige_ = false;
  // after the window is on screen, so that messages of the first activation stand over it
  QMetaObject::invokeMethod(this, [this] { aktivieren(); }, Qt::QueuedConnection);
}

void EA_Ebrix::rahmenZeigen() {
  // The window system answers the showing in its own time: wait for it a little, never for keys.
  QElapsedTimer frist;
  frist.start();
  while (windowHandle() && !windowHandle()->isExposed() && frist.elapsed() < 500) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(5);
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  repaint();
}

void EA_Ebrix::aktivieren() {
  Sanduhr::allebeenden();  // back from a window: whatever ran before it is over
  // The first time the status run and the list take seconds on a big farm: the frame and the
  // hourglass are on screen before them, and keys typed meanwhile wait.
  std::optional<Sanduhr> ersteFuellung;
  if (erstaktivierung == 0 && isVisible()) {
    ersteFuellung.emplace();
    rahmenZeigen();
  }
  if (statusneuberechnen == 1) {
    try {
      ebrix::statussetzen(datenbank());
    } catch (const DatenbankFehler& e) {
      datenbankfehlermelden(datenbank(), e, Symbol::Warnung);
    }
    statusneuberechnen = 0;
    listeneuladen = 1;
  }
  if (listeneuladen == 1) {
    int zeile = datali->aktuellezeile();
    datenschweinelesen();
    if (zeile < 1) zeile = 1;
    // datenschweinelesen showed the first row's sheet; another row reports itself (zeilegewechselt).
    if (zeile <= datali->zeilenanzahl()) datali->aktuellezeile(zeile);
  }
  ersteFuellung.reset();
  if (erstaktivierung == 0) {
    erstaktivierung = 1;
    // the file found damaged meanwhile is said alone: nothing more is saved, there is no working on;
    // so is damage the check beside has found by now, though its report has not come yet
    if (const QString meldung = std::exchange(ungeprueftSatz_, QString()); !meldung.isEmpty()) {
      if (seitenpruefung_) seitenpruefung_->meldenWennFertig();
      ungeprueftSagen(meldung);
    }
    if (datali->zeilenanzahl() == 0 && listegelesen_) dialoge().meldung(ersthinweis(), Symbol::Information);
    // The prompt leads into the update window; without that window there is nothing to prompt for.
    if (startzaehlen(einstellungszahl[ez::Programmstarts]) && fensterregistriert("KV_Updatemanager")) {
      dialoge().meldung(kUpdatehinweis, Symbol::Keins);
      fensterzeigen("KV_Updatemanager", false);
    }
  }
}

// ------------------------------------------------------------------ exit

void EA_Ebrix::closeEvent(QCloseEvent* e) {
  if (!sofortende_) beenden();
  e->accept();
}

void EA_Ebrix::beenden() {
  if (beendet_) return;
  beendet_ = true;
  berichtdateienloeschen(datenordner);
  const QString frage =
      sicherungsfrage(einstellungstext[et::LetzteSicherung], einstellungszahl[ez::TageSicherungserinnerung],
                      QDate::currentDate(), tagesdatum);
  // The reminder offers the backup window; it is asked only once that window is in the program.
  if (!frage.isEmpty() && fensterregistriert("Q_Datensicherung_neu") && dialoge().frage(frage)) {
    fensterzeigen("Q_Datensicherung_neu");
    // a restore made from the reminder ended the program: the restored settings file must stay
    if (sofortende_) return;
  }
  const Listenfilter f = filter();
  Fensteroptionen o = optionenlesen(fensteroptionen::EA_Ebrix);
  o.setzen(ez::FilterAnzeige, f.anzeige);
  o.setzen(ez::FilterVerkauft, f.verkauft);
  o.setzen(ez::FilterSauen, f.sauen);
  optionenschreiben(o);
  QString fehler;
  if (!einstellungenspeichern(&fehler)) dialoge().meldung(fehler, Symbol::Warnung);
  if (seitenpruefung_) seitenpruefung_->abbrechen();
  // A file found damaged or not checked gets no note: the next start checks it before anything reads it.
  const bool offen = datenbank().offen() && datenbank().schreibsperrgrund().isEmpty() && !ungeprueft_;
  datenbank().schliessen();
  // The file as this orderly close leaves it: the next start need not read every page again.
  if (offen) pruefvermerksetzen(datenbankpfad);
  sperre_.freigeben();
  QCoreApplication::exit(0);
}

void EA_Ebrix::sofortbeenden() {
  sofortende_ = true;
  beendet_ = true;
  if (seitenpruefung_) seitenpruefung_->abbrechen();
  datenbank().schliessen();
  sperre_.freigeben();
  hide();
  if (programmende) programmende();
}

// ------------------------------------------------------------------ the list

Listenfilter EA_Ebrix::filter() const {
  Listenfilter f;
  for (int i = 0; i < 5; ++i)
    if (optianzeige[i]->isChecked()) f.anzeige = i;
  for (int i = 0; i < 3; ++i)
    if (optiverkauft[i]->isChecked()) f.verkauft = i;
  for (int i = 0; i < 6; ++i)
    if (optisauen[i]->isChecked()) f.sauen = i;
  return f;
}

void EA_Ebrix::filtersetzen(const Listenfilter& f) {
  const Listenfilter g = filterbegrenzen(f);
  optianzeige[g.anzeige]->setChecked(true);
  optiverkauft[g.verkauft]->setChecked(true);
  optisauen[g.sauen]->setChecked(true);
  const bool sauen = g.anzeige == 1;
  Label2->setVisible(sauen);
  Frame1_2->setVisible(sauen);
}

void EA_Ebrix::datenschweinelesen() {
  Sanduhr uhr;
  bedienelementefreigeben(false);
  // However the reload ends (what fails past the list's read goes on to the program's handler), the list
  // draws again and the window's controls come back.
  struct Freigabe {
    EA_Ebrix* fenster;
    ~Freigabe() {
      fenster->datali->zeichnensperren(false);
      fenster->bedienelementefreigeben(true);
    }
  } freigabe{this};
  Listenfilter f = filter();
  Label2->setVisible(f.anzeige == 1);
  Frame1_2->setVisible(f.anzeige == 1);

  bool sortiertabfrage = false;
  datali->zeichnensperren(true);
  datali->zeilenkopfspalte(einstellungszahl[ez::HauptlisteLaufendeNummer] != 1 ? 2 : 0);  // the animal number, or row numbers
  listegelesen_ = true;
  try {
    // the sort fields are checked against the schema: a read of it that fails is a failed read of the list
    const QString sql = tierlistenabfrage(datenbank(), f, einstellungstext[et::HauptlisteSortierung1],
                                          einstellungstext[et::HauptlisteSortierung2], &sortiertabfrage);
    datali->datensatzquelle(datenbank(), "Sauen", sql);
  } catch (const DatenbankFehler& e) {
    listegelesen_ = false;
    datali->gitterleeren(false);
    datenbankfehlermelden(datenbank(), e, Symbol::Warnung);
  } catch (const std::exception& e) {
    // memory running out while the list is read: said in German over the empty list, never in the library's words
    listegelesen_ = false;
    datali->gitterleeren(false);
    dialoge().meldung(kListeUngelesen + systemfehlermeldung(e), Symbol::Warnung);
  }
  datali->spaltenbreitenladen("EBRIX", "datali");
  sortierungbegrenzen(einstellungszahl[ez::HauptlisteSortierspalte], einstellungszahl[ez::HauptlisteSortierrichtung],
                      datali->spaltenanzahl());
  if (!sortiertabfrage)
    datali->spaltesortieren(einstellungszahl[ez::HauptlisteSortierspalte],
                            einstellungszahl[ez::HauptlisteSortierrichtung]);
  datali->zeichnensperren(false);
  datali->neuzeichnen();
  if (datali->zeilenanzahl() > 0) datali->aktuellezeile(1);
  menuepunktefreigeben();
  datenblattfolgen();  // the row number may stay while the animal in it changed
  uhr.beenden();

  statistikzeigen();
  bedienelementefreigeben(true);
  listeneuladen = 0;

  // an empty list the read could not fill says nothing of the filter: it stays as the farmer chose it
  if (listegelesen_ && filterkorrigieren(datali->zeilenanzahl(), f)) {
    dialoge().meldung(korrekturmeldung(), Symbol::Information);
    filtersetzen(f);
    datenschweinelesen();
  }
}

void EA_Ebrix::statistikzeigen() {
  const Tierstatistik s =
      tierstatistik([this](const QString& spalte) { return datali->haeufigkeiten(datali->spaltennummer(spalte)); });
  bezstati->setText(statistiktext(s));
}

void EA_Ebrix::sortiert() {
  for (int c = 1; c <= datali->spaltenanzahl(); ++c) {
    const int zustand = datali->sortierzustand(c);
    if (zustand != 0) {
      einstellungszahl[ez::HauptlisteSortierspalte] = c;
      einstellungszahl[ez::HauptlisteSortierrichtung] = zustand;
    }
  }
}

void EA_Ebrix::menuepunktefreigeben() {
  const bool aktuell = datali->aktuellezeile() > 0;
  const bool zeilen = datali->zeilenanzahl() > 0;
  // What the list's state allows; the later rule wins where both name an item.
  QHash<QAction*, bool> regel;
  for (const char* n : {"XB_schweinändern", "XB_schweinlöschen"}) regel[punkte_.value(QString::fromUtf8(n))] = aktuell;
  regel[menues_.value("XE_Eingabe")->menuAction()] = aktuell;
  for (const char* k : {"btn_beweg_belegung", "btn_beweg_trächtig", "btn_beweg_ferkelung", "btn_beweg_absetzung",
                        "btn_beweg_verschiebung", "btn_beweg_verluste", "btn_beweg_ferkelverkauf",
                        "btn_beweg_behandlung"})
    regel[knoepfe_.value(QString::fromUtf8(k))] = aktuell;

  regel[menues_.value("XE_Eingabe")->menuAction()] = zeilen;
  for (const char* n : {"XB_verkaufschweine", "XB_ferkeleinverkauf", "XB_schweineselektieren",
                        "XB_selektiertetieremarkieren", "XB_markierteschweineselektieren"})
    regel[punkte_.value(QString::fromUtf8(n))] = zeilen;
  regel[menues_.value("A_Auswertungen")->menuAction()] = zeilen;
  for (const char* k : {"btn_beweg_ferkelverkauf", "btn_auswert_schweine", "btn_auswert_buchungen",
                        "btn_auswert_arbeitspläne", "btn_auswert_bestandsberichte", "btn_auswert_deckungsbeitrag",
                        "btn_auswert_Statusplan", "btn_auswert_statistiken"})
    regel[knoepfe_.value(QString::fromUtf8(k))] = zeilen;

  for (auto it = regel.cbegin(); it != regel.cend(); ++it) it.key()->setEnabled(it.value());
  // An item or button whose window has not been built into the program stays disabled.
  auto fensterda = [this](const QString& name) {
    const auto f = formfuer_.constFind(name);
    return f == formfuer_.cend() || fensterregistriert(*f);
  };
  for (QAction* a : std::as_const(punkte_)) a->setEnabled(regel.value(a, true) && fensterda(a->objectName()));
  for (QAction* a : std::as_const(popupzeilen_)) a->setEnabled(fensterda(a->objectName()));
  for (auto it = knoepfe_.cbegin(); it != knoepfe_.cend(); ++it)
    it.value()->setEnabled(regel.value(it.value(), true) && fensterda(knopfziel(it.key())));
}

void EA_Ebrix::bedienelementefreigeben(bool an) {
  mleiste->setEnabled(an);
  for (const char* m : {"XB_Bestand", "XE_Eingabe", "A_Auswertungen", "V_Verwaltung", "O_Optionen", "H_Hilfe"})
    menues_.value(m)->menuAction()->setEnabled(an);
  cmdok->setEnabled(an);
  abwaerts[0]->setEnabled(an);
  abwaerts[1]->setEnabled(an);
  comdrucken->setEnabled(an);
  datali->setEnabled(an);
}

void EA_Ebrix::fensteraufteilen() {
  const bool breitertext = einstellungszahl[ez::HauptlisteAufteilung] != 0;
  listenzeile_->setStretch(0, breitertext ? 1 : 2);
  listenzeile_->setStretch(1, breitertext ? 2 : 1);
  linksrechts->setIcon(style()->standardIcon(breitertext ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
  datali->neuzeichnen();
}

void EA_Ebrix::linksrechts_Click() {
  einstellungszahl[ez::HauptlisteAufteilung] = einstellungszahl[ez::HauptlisteAufteilung] == 0 ? 1 : 0;
  fensteraufteilen();
}

void EA_Ebrix::optianzeige_Click(int) { datenschweinelesen(); }
void EA_Ebrix::optiverkauft_Click(int) { datenschweinelesen(); }
void EA_Ebrix::optisauen_Click(int) { datenschweinelesen(); }

void EA_Ebrix::t_Change() {
  const QString text = t->text().trimmed();
  if (text.isEmpty()) return;
  // the number as the program stores typed texts; matched literally as the start of the number
  datali->zeilesuchen("Nummer", sqltext(text), Gitter::Beginnt);
}

void EA_Ebrix::abwaerts_Click(int index) {
  const int anzahl = datali->zeilenanzahl();
  if (anzahl == 0) return;
  datali->aktuellezeile(zeilewechseln(datali->aktuellezeile(), anzahl, index == 1 ? 0 : 1));
  cmdok_Click();
}

// ------------------------------------------------------------------ menu actions

bool EA_Ebrix::fensterzeigen(const QString& formname, bool sanduhr) {
  if (!fensterregistriert(formname)) {
    nochnichtverfuegbar();
    return false;
  }
  {
    std::unique_ptr<Sanduhr> uhr;
    if (sanduhr) {
      uhr = std::make_unique<Sanduhr>();
      uhr->bisfensterzeigt(this);
    }
    try {
      fensteroeffnen(formname, this);
    } catch (const DatenbankFehler& e) {
      // a window that fails on the database must not take the program with it
      uhr.reset();
      datenbankfehlermelden(datenbank(), e, Symbol::Warnung);
    }
  }
  return true;
}

void EA_Ebrix::nochnichtverfuegbar() { dialoge().meldung(kNichtVerfuegbar, Symbol::Information); }

void EA_Ebrix::neuesschwein(const QString& modus) {
  eingabemodus = modus;
  if (!fensterzeigen("EB_Neues_Schwein")) return;
  statusneuberechnen = 1;
  aktivieren();
}

void EA_Ebrix::bewegung(int art) {
  bewegungsart = art;
  if (fensterzeigen("EE_Bewegungsdaten")) aktivieren();
}

void EA_Ebrix::hilfe(const QString& thema) {
  hilfethema = thema;
  if (fensterzeigen("EH_Hilfe")) aktivieren();
}

void EA_Ebrix::fenstermitstatus(const QString& formname) {
  if (!fensterzeigen(formname)) return;
  statusneuberechnen = 1;
  aktivieren();
}

QString EA_Ebrix::knopfziel(const QString& schluessel) {
  static const QHash<QString, QString> ziel = {
      {"btn_neuesschwein", "XB_neueschweine"},
      {"btn_beweg_belegung", "XE_belegung"},
      {"btn_beweg_trächtig", "XE_trächtigkeit"},
      {"btn_beweg_ferkelung", "XE_ferkelung"},
      {"btn_beweg_absetzung", "XE_absetzung"},
      {"btn_beweg_verschiebung", "XE_Verschiebung"},
      {"btn_beweg_verluste", "XE_verluste"},
      {"btn_beweg_ferkelverkauf", "XE_Ferkelverkauf"},
      {"btn_beweg_behandlung", "XE_behandlung"},
      {"btn_auswert_schweine", "a_awschweine"},
      {"btn_auswert_buchungen", "a_awschweinebuchungen"},
      {"btn_auswert_arbeitspläne", "A_awarbeitspläne"},
      {"btn_auswert_bestandsberichte", "A_awbestandsberichte"},
      {"btn_auswert_deckungsbeitrag", "A_awdeckungsbeiträge"},
      {"btn_auswert_Statusplan", "A_awstatusplan"},
      {"btn_auswert_statistiken", "A_awstatistiken"},
      {"btn_einstellungen", "O_Einstellungen"},
      {"btn_datensicherung", "O_Datensicherung"},
  };
  return ziel.value(schluessel);
}

void EA_Ebrix::mleiste_ButtonClick(const QString& schluessel) {
  const QString punkt = knopfziel(schluessel);
  if (!punkt.isEmpty()) menuepunktausfuehren(punkt);
}

void EA_Ebrix::popzeile_Click(int index) {
  if (index >= 1 && datali->aktuellezeile() < 1) {
    dialoge().meldung("Bitte markieren Sie zuerst das Schwein, das Sie ändern oder löschen möchten oder bei dem Sie "
                      "Buchungen eintragen möchten!",
                      Symbol::Information);
    return;
  }
  static const char* const ziel[] = {"XB_neueschweine", "XB_schweinändern", "XB_schweinlöschen", nullptr,
                                     "XE_belegung",     "XE_trächtigkeit",  "XE_ferkelung",      "XE_absetzung",
                                     "XE_Verschiebung", "XE_verluste",      "XE_Ferkelverkauf",  "XE_behandlung"};
  if (index < 0 || index > 11 || !ziel[index]) return;
  // the popup runs the item's action also while the menu item itself is disabled
  const QString name = QString::fromUtf8(ziel[index]);
  if (name == "XB_neueschweine")
    neuesschwein("Neu");
  else if (name == "XB_schweinändern")
    neuesschwein("Ändern");
  else if (name == "XB_schweinlöschen")
    schweinloeschen();
  else
    bewegung(index - 4);
}

QString EA_Ebrix::datenblattzeigen() {
  const QString blatt = tierdatenliste(datali->aktuellezeile(), [this](const QString& spalte) {
    return datali->zellentext(datali->aktuellezeile(), spalte);
  });
  if (blatt.isNull()) return blatt;
  datenblattgezeigt_ = true;
  QString anzeige = blatt;
  anzeige.replace(zeilenumbruch, "\n");
  Text1->setPlainText(anzeige);
  return blatt;
}

void EA_Ebrix::cmdok_Click() { datenblattzeigen(); }

void EA_Ebrix::datenblattfolgen() {
  if (!datenblattgezeigt_) return;  // the panel stays empty until the sheet is asked for
  if (datali->aktuellezeile() < 1) {
    Text1->clear();
    return;
  }
  datenblattzeigen();
}

void EA_Ebrix::comdrucken_Click() {
  if (datali->aktuellezeile() < 1) {
    dialoge().meldung("Sie müssen zuerst ein Tier auswählen, bevor Sie die Daten listen/drucken können.",
                      Symbol::Information);
    return;
  }
  const QString blatt = datenblattzeigen();
  if (blatt.isNull()) return;
  textdatei = datenordner + "LISTE.TXT";
  QString fehler;
  if (!textdateiSchreibenText(textdatei, blatt + zeilenumbruch, &fehler)) {
    dialoge().meldung(fehler, Symbol::Warnung);
    return;
  }
  if (fensterzeigen("EA_Textausgabe")) aktivieren();
}

void EA_Ebrix::schweinloeschen() {
  const QString frage =
      "Das Löschen eines Schweines entfernt das markierte Schwein unwiederbringlich mit allen zu diesem Schwein "
      "gehörenden Buchungen aus der Datenbank." +
      zeilenumbruch + zeilenumbruch + "Soll das markierte Schwein wirklich gelöscht werden?";
  if (!dialoge().frage(frage, {}, true)) return;
  const int zeile = datali->aktuellezeile();
  if (zeile < 1) return;
  const qint64 id = datali->zellentext(zeile, "ID").toLongLong();
  try {
    tierloeschen(datenbank(), id);
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(datenbank(), e, Symbol::Warnung);
    return;
  }
  datali->zeileentfernen(zeile);  // the record is gone already: the bound list must not delete again
  datenblattfolgen();
}

void EA_Ebrix::datenbankkomprimieren() {
  const QString frage = "Soll die Datenbasis wirklich komprimiert werden?" + zeilenumbruch + zeilenumbruch +
                        "Durch das komprimieren werden alle als gelöscht markierten Datensätze endgültig aus der "
                        "Datenbank entfernt. Eine Komprimierung ist nur erforderlich, wenn Sie einige (oder eher "
                        "viele) Daten gelöscht haben!";
  if (!dialoge().frage(frage)) return;
  // A file this user may not write is refused as a booking on it would be.
  if (const QString nein = komprimierungverweigert(datenbank(), datenbankpfad); !nein.isEmpty()) {
    dialoge().meldung(nein, Symbol::Warnung);
    return;
  }
  QString fehler;
  bool komprimiert = false;
  try {
    komprimiert = ebrix::datenbankkomprimieren(datenbank(), datenbankpfad, &fehler);
  } catch (const DatenbankFehler& e) {
    // the file is damaged: said as a read of the list says it, every write held, the file as it was
    datenbankfehlermelden(datenbank(), e, Symbol::Warnung);
    return;
  }
  if (!komprimiert) {
    dialoge().meldung("Bei der Komprimierung ist ein Fehler aufgetreten! Bitte beachten Sie, daß Sie nur "
                      "Access-Dateien packen können und diese Dateien von keinem Nutzer geöffnet sein darf (auch "
                      "nicht von Ihnen selbst)!",
                      Symbol::Information);
    // without its database the program cannot go on
    if (!datenbank().offen()) sofortbeenden();
    return;
  }
  dialoge().meldung("Die Komprimierung wurde erfolgreich abgeschlossen." + zeilenumbruch + zeilenumbruch +
                        "EBRIX 2.0 wird nun beendet. Bitte starten Sie EBRIX neu, damit die Datenbasis geladen wird!",
                    Symbol::Information);
  sofortbeenden();
}

}  // namespace ebrix
