/*
 * Fills the window table: fensteranmelden ties each form name to an opener that builds the window
 * with the given parent, runs it modally and returns once it closes. Most windows go through the
 * modal helper, which needs only a constructor taking the parent and an exec call. The four
 * entries with other needs have their own lambdas: text output, help, the new-animal window and
 * the movement window. A form name not entered here has no opener in the table.
 */
#include "mainwindow/fenstertabelle.h"

#include "backup/kv_updatemanager.h"
#include "backup/q_datensicherung_neu.h"
#include "core/einstellungsform.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/hilfe.h"
#include "core/textausgabe.h"
#include "exchange/eo_update.h"
#include "exchange/pocketfenster.h"
#include "exchange/q_importtabelle.h"
#include "mainwindow/tiereingabe.h"
#include "masterdata/ev_arbeitsplandaten.h"
#include "masterdata/ev_bestandsdaten.h"
#include "masterdata/ev_medizin.h"
#include "masterdata/ev_stichworte.h"
#include "masterdata/ev_termine.h"
#include "movements/ee_bewegungsdaten.h"
#include "reports/eb_arbeitsplan.h"
#include "reports/eb_bestand.h"
#include "reports/eb_bestandsregister.h"
#include "reports/eb_deckungsbeitrag.h"
#include "reports/eb_gruppierungen.h"
#include "reports/eb_sauenkarte.h"
#include "reports/eb_tierinformation.h"
#include "reports/statusfenster.h"
#include "sales/eb_verkauf_schweine.h"
#include "sales/herdenlisten.h"
#include "statistics/eb_statistiken.h"

namespace ebrix {

namespace {

// Fenster must be constructible from the parent widget alone and offer exec. The window lives on
// the opener's stack, so it is destroyed as soon as exec returns and each opening builds a fresh
// one.
template <class Fenster>
void modal(const QString& formname) {
  fensterRegistrieren(formname, [](QWidget* eltern) {
    Fenster f(eltern);
    f.exec();
  });
}

}  // namespace

void fensteranmelden() {
  // Form name -> opener (modal; returns when the window is closed). One line per window.
  fensterRegistrieren("EA_Textausgabe", [](QWidget* eltern) { EA_Textausgabe::zeigen(eltern); });
  // Help has no dialog class of its own here; the opener only hands the parent on to
  // hilfeanzeigen.
  fensterRegistrieren("EH_Hilfe", [](QWidget* eltern) { hilfeanzeigen(eltern); });
  fensterRegistrieren("EB_Neues_Schwein", [](QWidget* eltern) {
    // The new-animal window reaches the main list through a Gitterzugriff built for this one
    // opening over the current datali grid, whose reload callback reloads the main list.
    // eingabemodus is read when the window is opened, so its value at that moment decides the
    // mode.
    Gitterzugriff liste(datali(), [] { hauptlisteneuladen(); });
    EB_Neues_Schwein f(eingabemodus, &liste, eltern);
    f.exec();
  });
  fensterRegistrieren("EE_Bewegungsdaten", [](QWidget* eltern) {
    // The movement window gets the main grid directly and is run through ausfuehren instead of
    // exec.
    EE_Bewegungsdaten f(datali(), eltern);
    f.ausfuehren();
  });
  modal<EO_Einstellungen>("EO_Einstellungen");
  modal<EV_Bestandsdaten>("EV_Bestandsdaten");
  modal<EV_Arbeitsplandaten>("EV_Arbeitsplandaten");
  modal<EV_Medizin>("EV_Medizin");
  modal<EV_Stichworte>("EV_Stichworte");
  modal<EV_Termine>("EV_Termine");
  modal<EB_Verkauf_Ferkel>("EB_Verkauf_Ferkel");
  modal<EB_Verluste_Ferkel>("EB_Verluste_Ferkel");
  modal<EB_Verkauf_Schweine>("EB_Verkauf_Schweine");
  modal<EB_Arbeitsplan>("EB_Arbeitsplan");
  modal<Q_Datensicherung_neu>("Q_Datensicherung_neu");
  modal<KV_Updatemanager>("KV_Updatemanager");
  modal<EB_Tierinformation_Schweine>("EB_Tierinformation_Schweine");
  modal<EB_Tierinformation_Buchungen>("EB_Tierinformation_Buchungen");
  modal<EB_Statusplan>("EB_Statusplan");
  modal<EB_Wartezeiten>("EB_Wartezeiten");
  modal<EB_Logiktest>("EB_Logiktest");
  modal<EB_Bestandsregister>("EB_Bestandsregister");
  modal<EB_Deckungsbeitrag>("EB_Deckungsbeitrag");
  modal<EB_Gruppierungen>("EB_Gruppierungen");
  modal<EB_Sauenkarte>("EB_Sauenkarte");
  modal<EO_Pocketexport>("EO_Pocketexport");
  modal<EO_Pocketimport>("EO_Pocketimport");
  modal<EB_Bestand>("EB_Bestand");
  modal<EB_Statistiken>("EB_Statistiken");
  modal<Q_Importtabelle>("Q_Importtabelle");
  modal<EO_Update>("EO_Update");
}

}  // namespace ebrix
