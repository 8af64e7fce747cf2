// Every window on a 1024 x 768 screen: it can be made as small as the screen's available area,
// then every button lies inside it and no control is squeezed below its least size or cut off. So
// does every window a list window opens, in both its modes.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

#include "backup/kv_updatemanager.h"
#include "backup/q_datensicherung_neu.h"
#include "common/bildschirm.h"
#include "common/testdatenbank.h"
#include "core/einstellungsform.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "exchange/eo_update.h"
#include "exchange/pocketfenster.h"
#include "exchange/q_importtabelle.h"
#include "mainwindow/tiereingabe.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "masterdata/ev_termine.h"
#include "movements/bewegungsarten.h"
#include "movements/ee_bewegungsdaten.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdenlisten.h"
#include "statistics/eb_statistiken.h"

namespace ebrix {
namespace {

struct Fall {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> oeffnen;
};

template <class F>
std::function<std::unique_ptr<QWidget>()> fenster() {
  return [] { return std::make_unique<F>(); };
}

using Bildschirm1024 = test::Testdatenbank;

TEST_F(Bildschirm1024, EveryWindowFitsWithEveryButtonAndNoSqueezedControl) {
  tier("1", "Sau", {{"Status", "B"}, {"L_Belegung", "05.06.2024"}});
  const Fall faelle[] = {
      {"EO_Einstellungen", fenster<EO_Einstellungen>()},
      {"EV_Bestandsdaten", fenster<EV_Bestandsdaten>()},
      {"EV_Arbeitsplandaten", fenster<EV_Arbeitsplandaten>()},
      {"EV_Medizin", fenster<EV_Medizin>()},
      {"EV_Stichworte", fenster<EV_Stichworte>()},
      {"EV_Termine", fenster<EV_Termine>()},
      {"EB_Verkauf_Ferkel", fenster<EB_Verkauf_Ferkel>()},
      {"EB_Verluste_Ferkel", fenster<EB_Verluste_Ferkel>()},
      {"EB_Verkauf_Schweine", fenster<EB_Verkauf_Schweine>()},
      {"Q_Datensicherung_neu", fenster<Q_Datensicherung_neu>()},
      {"KV_Updatemanager", fenster<KV_Updatemanager>()},
      {"EO_Pocketexport", fenster<EO_Pocketexport>()},
      {"EO_Pocketimport", fenster<EO_Pocketimport>()},
      {"EB_Statistiken", fenster<EB_Statistiken>()},
      {"Q_Importtabelle", fenster<Q_Importtabelle>()},
      {"EO_Update", fenster<EO_Update>()},
  };
  for (const Fall& f : faelle) {
    Skriptdialoge s;
    s.meldungenIgnorieren(true);  // the hints some windows give on opening
    s.alleFragen(false);
    std::unique_ptr<QWidget> w = f.oeffnen();
    EXPECT_EQ(test::fehler1024(*w), QStringList()) << f.name;
  }
}

// The windows the list windows open: the entry windows of the two herd lists and of the four
// master-data lists (new and stored row), the list of their Listen button, the movement list
// opened from the animal list with each of its eight entry forms, and the animal entry. The herd
// windows' piglet list holds piglets, so its columns are there to be seen.
TEST_F(Bildschirm1024, JedesFensterAusEinerListePasstUndNichtsIstAbgeschnitten) {
  const qint64 sau = tier("1", "Sau", {{"Status", "B"}, {"L_Belegung", "05.06.2024"}});
  for (int i = 1; i <= 3; ++i)
    tier(QString("F%1").arg(i), "Ferkel", {{"Stallnr", "Stall 1"}, {"Geburtsdatum", "01.06.2024"}});
  for (int art = 0; art < bewegungsartenanzahl; ++art)
    db().einfuegen(bewegungstabelle(art), {{"Datum", "10.06.2024"}, {"Kennung", sau}});
  db().einfuegen("Ferkelverkauf", {{"Datum", "12.06.2024"}, {"Anzahl_Verkauf", 3}});
  db().einfuegen("Verluste", {{"Datum", "12.06.2024"}, {"Anzahl_Ferkel", 1}});
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}});
  db().einfuegen("Termine", {{"Terminart", "Tierarzt"}, {"Datum", "20.06.2024"}});
  // The animal list the animal entry and the movement list are opened over, the sow current.
  Gitter tiere;
  {
    Abfrage a = db().abfrage("select * from Sauen order by ID");
    tiere.datensatzquelle(a);
  }
  tiere.aktuellezeile(1);

  Skriptdialoge s;
  s.meldungenIgnorieren(true);
  s.alleFragen(false);
  QStringList geprueft;
  auto pruefen = [&](QWidget& w, const QString& name) {
    geprueft << name;
    EXPECT_EQ(test::fehler1024(w), QStringList()) << name.toStdString();
  };
  for (const QString modus : {"Neu", "Ändern"}) {
    // The herd lists hand their entry window over instead of running it modally.
    EB_Verkauf_Ferkel verkauf;
    EB_Verluste_Ferkel verluste;
    for (Herdenlistenfenster* liste : std::initializer_list<Herdenlistenfenster*>{&verkauf, &verluste}) {
      liste->show();
      liste->eingabeanzeigen = [&](QDialog& d) { pruefen(d, d.objectName() + " " + modus); };
      modus == "Neu" ? liste->neu_Click() : liste->aendern_Click();
    }
    // The master-data lists make their entry window over their list as this does.
    EV_Bestandsdaten bestand;
    EV_Arbeitsplandaten arbeitsplan;
    EV_Medizin medizin;
    EV_Termine termine;
    for (QDialog* liste : std::initializer_list<QDialog*>{&bestand, &arbeitsplan, &medizin, &termine}) liste->show();
    eingabemodus = modus;
    std::unique_ptr<QDialog> eingaben[] = {std::make_unique<EV_Bestandsdaten_Eingabe>(bestand.li, &bestand),
                                           std::make_unique<EV_Arbeitsplandaten_Eingabe>(arbeitsplan.li, &arbeitsplan),
                                           std::make_unique<EV_Medizin_Eingabe>(medizin.li, &medizin),
                                           std::make_unique<EV_Termine_Eingabe>(termine.li, &termine)};
    for (const auto& e : eingaben) pruefen(*e, e->objectName() + " " + modus);
    Gitterzugriff zugriff(&tiere, [] {});
    EB_Neues_Schwein tiereingabe(modus, &zugriff);
    pruefen(tiereingabe, "EB_Neues_Schwein " + modus);
  }
  // The list of the Listen button, opened from a master-data list and from the keyword list.
  zwischenlisteAnzeigerSetzen([&](QWidget* eltern) {
    EA_Zwischenliste w(eltern);
    w.laden();
    pruefen(w, "EA_Zwischenliste");
  });
  {
    EV_Medizin medizin;
    medizin.show();
    medizin.listen_Click();
    EV_Stichworte stichworte;
    stichworte.show();
    stichworte.comlisten_Click();
  }
  zwischenlisteAnzeigerSetzen({});
  // The movement list and its forms, each new and with the sow's booking.
  for (int art = 0; art < bewegungsartenanzahl; ++art) {
    bewegungsart = art;
    EE_Bewegungsdaten liste(&tiere);
    liste.laden();
    liste.show();
    if (art == 0) pruefen(liste, "EE_Bewegungsdaten");
    for (const QString modus : {"Neu", "Ändern"}) {
      liste.formularzeigen = [&](QDialog& d) { pruefen(d, d.objectName() + " " + modus); };
      modus == "Neu" ? liste.neuKlick() : liste.aendernKlick();
    }
  }
  bewegungsart = 0;
  EXPECT_EQ(geprueft.size(), 2 * (2 + 4 + 1) + 2 + 1 + 2 * bewegungsartenanzahl) << geprueft.join(", ").toStdString();
}

}  // namespace
}  // namespace ebrix
