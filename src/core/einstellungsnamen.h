#pragma once
// Names for the entries of the settings arrays einstellungszahl and einstellungstext, and the
// tables of the entries each window keeps. Address a setting only by its name here
// (einstellungszahl[ez::ToleranzTage]); the number is its line in Einstellungen.kx2 and must never
// change. A window restores its options with optionenlesen over its table when it opens and stores
// them with optionenschreiben when it closes, so it can touch no entry outside its table.

#include <QString>
#include <utility>
#include <vector>

namespace ebrix {

// Entries of einstellungszahl.
namespace ez {
enum Index : int {
  // The cycle days and the date check (settings form).
  TageBelegungFerkelung = 0,
  TageFerkelungBelegung = 1,  // kept equal to TageFerkelungAbsetzung + TageAbsetzungBelegung
  TageFerkelungAbsetzung = 34,
  TageBelegungTraechtigkeit = 39,
  TageAbsetzungBelegung = 40,
  TageGeburtErstbelegung = 41,
  ToleranzTage = 42,
  ZyklusabstaendePruefen = 43,  // 1 = the cycle dates are checked against each other
  GeburtsabstandPruefen = 44,   // 1 = the gap from birth to the first service is checked

  // General options (settings form).
  OhneQuittungston = 24,          // 1 = no beep after a saved entry
  Listenausgabe = 45,             // 0 list window, 1 browser, 2 text editor
  BerichtskopfDatum = 46,         // 1 = the date in the report header
  BerichtSeitenzahlen = 47,       // 1 = "Seite x von y" in browser reports
  BerichtAnzahlDatensaetze = 48,  // 1 = the record count on the last browser page
  BerichtZeilenJeSeite = 49,      // data lines per browser page, at least 30
  TageSicherungserinnerung = 50,
  HauptlisteLaufendeNummer = 51,  // 1 = the main list's row headers show the row number
  GeburtsgewichtGramm = 52,       // average birth weight per piglet
  ZwischenlisteSpaltenAnpassen = 54,
  LoeschenBestaetigen = 55,   // 1 = a question before every delete
  NummerHochzaehlen = 57,     // 1 = a new animal's number is the last one plus one
  OhneTaetowierwarnung = 67,  // 1 = no warning on a duplicate tattoo number

  // Main window.
  HauptlisteSortierspalte = 25,    // 1-based column
  HauptlisteSortierrichtung = 26,  // 0, 1 or 2 as the grid reports it
  HauptlisteAufteilung = 58,       // 0 wide list, 1 wide data-sheet panel
  FilterAnzeige = 62,              // optianzeige 0 to 4
  FilterVerkauft = 63,             // optiverkauft 0 to 2
  FilterSauen = 64,                // optisauen 0 to 5
  Programmstarts = 68,             // counts starts for the update question

  // Selection window.
  SelektionVorherLoeschen = 53,  // kon "Alte Selektion vor neuer Selektion löschen"

  // Text window (printing).
  DruckQuerformat = 18,  // 0 portrait, 1 landscape
  DruckFett = 19,
  DruckKursiv = 20,
  DruckSchriftgroesse = 22,  // points
  DruckRandLinks = 23,       // characters

  // Report windows. The animal set is one value for the Infobericht, the booking lists and the
  // contribution margin; so are the four animal fields of the booking lists and the margin.
  Tierauswahl = 2,               // optitieraus 0 to 5
  InfoberichtBetrieb = 3,        // optibetrieb: 0 "im Betrieb waren", 1 "nicht im Betrieb waren"
  InfoberichtSortierung = 4,     // komsort list position
  BuchungenAuswahl = 5,          // optibuch 0 to 2
  BuchungenLeerzeile = 6,        // tierleer
  BuchungenTiergruppe = 7,       // kontiergruppe
  BuchungenEreignisbericht = 8,  // konereignis
  TierfeldArt = 9,               // kontier(0) to kontier(3)
  TierfeldNummer = 10,
  TierfeldGruppe = 11,
  TierfeldStallnr = 12,
  ArbeitsplanfeldNummer = 14,  // kon(0) to kon(3) of the work plan
  ArbeitsplanfeldArt = 15,
  ArbeitsplanfeldStallnr = 16,
  ArbeitsplanfeldGruppe = 17,
  ArbeitsplanSortierung = 21,  // optisort 0 to 3
  ArbeitsplanZeitraum = 27,    // days after the start: 6, 13, 20 or 27
  ArbeitsplanWartezeit = 56,
  ArbeitsplanNurWeiblich = 60,
  BestandNurImBetrieb = 28,         // konbestand
  BestandMitAlter = 29,             // konalter
  BestandBericht = 30,              // optibest 0 to 14
  BestandSortierung = 59,           // optisort 0 to 4
  DeckungsbeitragErstesJahr = 31,   // 0: the year of tagesdatum
  DeckungsbeitragLetztesJahr = 32,  // 0: the first year
  DeckungsbeitragAuswertung = 33,   // optiauswertung 0 by year, 1 by animal
  BestandsregisterFerkel = 61,      // kon: piglets included
  BestandsregisterTageweise = 70,   // konadd: summed per day

  // Statistics.
  StatistikErstesJahr = 35,
  StatistikLetztesJahr = 36,
  StatistikErsteWurfnummer = 37,
  StatistikLetzteWurfnummer = 38,

  // Handheld export.
  PocketexportSortierung = 65,  // optisort 0 to 2
  PocketexportNurSauen = 66,
};
}  // namespace ez

// Entries of einstellungstext.
namespace et {
enum Index : int {
  // Ticks of the print-column boxes of the master-data lists, one "0" or "1" per box.
  SpaltenBestandsdaten = 0,
  SpaltenArbeitsplandaten = 1,
  SpaltenMedizin = 2,

  Textexporttrenner = 4,       // column separator of the list window's text export
  Berichtskopftext = 25,       // extra line of the report header
  LetzteSicherung = 26,        // "dd.mm.yyyy" of the last backup
  HauptlisteSortierung1 = 33,  // field names of Sauen, or ""
  HauptlisteSortierung2 = 34,

  // Report windows. A list of marked items is ";" & item & ";" & item & ";" ...
  InfoberichtFelder = 3,
  BuchungenFelderBelegung = 5,  // li(0) to li(7), in the order of the event tables
  BuchungenFelderFerkelung = 6,
  BuchungenFelderAbsetzung = 7,
  BuchungenFelderTraechtigkeit = 8,
  BuchungenFelderVerluste = 9,
  BuchungenFelderVerschiebung = 10,
  BuchungenFelderBehandlung = 11,
  BuchungenFelderFerkelverkauf = 12,
  BuchungenDatumVon = 13,
  BuchungenDatumBis = 14,
  ArbeitsplanMarkeTermin = 15,  // t(0): mark of a task due that day
  ArbeitsplanMarkeFrei = 16,    // t(1): mark of a free day
  ArbeitsplanPlaene = 17,       // the ticked plans
  DeckungsbeitragKosten = 18,   // one "0" or "1" per cost box konkost(0..9)
  BestandFelder = 19,
  FutterkostenSau = 20,  // tzahl(0) to tzahl(2) of the contribution margin, as shown
  FutterkostenEber = 21,
  FutterkostenMast = 22,
  BestandsregisterAb = 27,       // tdat(0)
  BestandsregisterInhaber = 28,  // t(0) to t(4): the farm data
  BestandsregisterStrasse = 29,
  BestandsregisterWohnort = 30,
  BestandsregisterBetriebssitz = 31,
  BestandsregisterRegistriernummer = 32,

  // Statistics.
  StatistikSauenkennzahlen = 23,
  StatistikEberkennzahlen = 24,

  // Update check.
  Updateserver = 58,  // http(s) address of the update server; empty: the maker's

  // Handheld exchange.
  Austauschordner = 59,  // folder the handheld files are exchanged through (device, synced folder)
  Kopierprogramm = 60,   // optional program that copies them: run as programm quelle ziel
};
}  // namespace et

// The settings a window keeps: restored when it opens, stored when it closes.
struct Optionstabelle {
  std::vector<ez::Index> zahlen;
  std::vector<et::Index> texte;
};

// A window's copy of the entries of its table, addressed by name. Asking for or setting an entry
// outside the table throws std::out_of_range: a window never reaches into another's options.
class Fensteroptionen {
 public:
  explicit Fensteroptionen(const Optionstabelle& tabelle);

  int zahl(ez::Index i) const;
  void setzen(ez::Index i, int wert);
  const QString& text(et::Index i) const;
  void setzen(et::Index i, const QString& wert);

  const std::vector<std::pair<ez::Index, int>>& zahlen() const { return zahlen_; }
  const std::vector<std::pair<et::Index, QString>>& texte() const { return texte_; }

 private:
  std::vector<std::pair<ez::Index, int>> zahlen_;
  std::vector<std::pair<et::Index, QString>> texte_;
};

// The window's entries as the settings arrays hold them now.
Fensteroptionen optionenlesen(const Optionstabelle& tabelle);
// Writes the window's entries back into the settings arrays (the file is written at exit).
void optionenschreiben(const Fensteroptionen& werte);

// Each window's table. Windows not named keep no options.
namespace fensteroptionen {
inline const Optionstabelle EA_Ebrix{
    {ez::HauptlisteSortierspalte, ez::HauptlisteSortierrichtung, ez::HauptlisteAufteilung, ez::FilterAnzeige,
     ez::FilterVerkauft, ez::FilterSauen, ez::Programmstarts},
    {et::LetzteSicherung}};
inline const Optionstabelle EO_Einstellungen{
    {ez::Listenausgabe,
     ez::ZyklusabstaendePruefen,
     ez::GeburtsabstandPruefen,
     ez::BerichtskopfDatum,
     ez::BerichtSeitenzahlen,
     ez::BerichtAnzahlDatensaetze,
     ez::HauptlisteLaufendeNummer,
     ez::ZwischenlisteSpaltenAnpassen,
     ez::LoeschenBestaetigen,
     ez::NummerHochzaehlen,
     ez::OhneTaetowierwarnung,
     ez::OhneQuittungston,
     ez::TageFerkelungAbsetzung,
     ez::TageAbsetzungBelegung,
     ez::TageBelegungFerkelung,
     ez::TageFerkelungBelegung,
     ez::TageBelegungTraechtigkeit,
     ez::TageGeburtErstbelegung,
     ez::ToleranzTage,
     ez::BerichtZeilenJeSeite,
     ez::TageSicherungserinnerung,
     ez::GeburtsgewichtGramm},
    {et::Berichtskopftext, et::HauptlisteSortierung1, et::HauptlisteSortierung2}};
inline const Optionstabelle EA_Textausgabe{
    {ez::DruckQuerformat, ez::DruckFett, ez::DruckKursiv, ez::DruckSchriftgroesse, ez::DruckRandLinks}, {}};
inline const Optionstabelle EB_Selektieren{{ez::SelektionVorherLoeschen}, {}};
inline const Optionstabelle EV_Bestandsdaten{{}, {et::SpaltenBestandsdaten}};
inline const Optionstabelle EV_Arbeitsplandaten{{}, {et::SpaltenArbeitsplandaten}};
inline const Optionstabelle EV_Medizin{{}, {et::SpaltenMedizin}};

inline const Optionstabelle EB_Tierinformation_Schweine{
    {ez::Tierauswahl, ez::InfoberichtBetrieb, ez::InfoberichtSortierung}, {et::InfoberichtFelder}};
inline const Optionstabelle EB_Tierinformation_Buchungen{
    {ez::Tierauswahl, ez::BuchungenAuswahl, ez::BuchungenLeerzeile, ez::BuchungenTiergruppe,
     ez::BuchungenEreignisbericht, ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr},
    {et::BuchungenFelderBelegung, et::BuchungenFelderFerkelung, et::BuchungenFelderAbsetzung,
     et::BuchungenFelderTraechtigkeit, et::BuchungenFelderVerluste, et::BuchungenFelderVerschiebung,
     et::BuchungenFelderBehandlung, et::BuchungenFelderFerkelverkauf, et::BuchungenDatumVon, et::BuchungenDatumBis}};
inline const Optionstabelle EB_Deckungsbeitrag{
    {ez::Tierauswahl, ez::TierfeldArt, ez::TierfeldNummer, ez::TierfeldGruppe, ez::TierfeldStallnr,
     ez::DeckungsbeitragErstesJahr, ez::DeckungsbeitragLetztesJahr, ez::DeckungsbeitragAuswertung},
    {et::DeckungsbeitragKosten, et::FutterkostenSau, et::FutterkostenEber, et::FutterkostenMast}};
inline const Optionstabelle EB_Arbeitsplan{
    {ez::ArbeitsplanfeldNummer, ez::ArbeitsplanfeldArt, ez::ArbeitsplanfeldStallnr, ez::ArbeitsplanfeldGruppe,
     ez::ArbeitsplanSortierung, ez::ArbeitsplanZeitraum, ez::ArbeitsplanWartezeit, ez::ArbeitsplanNurWeiblich},
    {et::ArbeitsplanMarkeTermin, et::ArbeitsplanMarkeFrei, et::ArbeitsplanPlaene}};
inline const Optionstabelle EB_Bestandsregister{
    {ez::BestandsregisterFerkel, ez::BestandsregisterTageweise},
    {et::BestandsregisterAb, et::BestandsregisterInhaber, et::BestandsregisterStrasse, et::BestandsregisterWohnort,
     et::BestandsregisterBetriebssitz, et::BestandsregisterRegistriernummer}};
inline const Optionstabelle EB_Bestand{
    {ez::BestandNurImBetrieb, ez::BestandMitAlter, ez::BestandBericht, ez::BestandSortierung}, {et::BestandFelder}};
inline const Optionstabelle EB_Statistiken{
    {ez::StatistikErstesJahr, ez::StatistikLetztesJahr, ez::StatistikErsteWurfnummer, ez::StatistikLetzteWurfnummer},
    {et::StatistikSauenkennzahlen, et::StatistikEberkennzahlen}};
inline const Optionstabelle EO_Pocketexport{{ez::PocketexportSortierung, ez::PocketexportNurSauen},
                                            {et::Austauschordner, et::Kopierprogramm}};
inline const Optionstabelle EO_Pocketimport{{}, {et::Austauschordner, et::Kopierprogramm}};
inline const Optionstabelle Q_Datensicherung_neu{{}, {et::LetzteSicherung}};
}  // namespace fensteroptionen

}  // namespace ebrix
