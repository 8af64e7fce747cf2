#pragma once
// The sow figures of the statistics window: the figure catalogue, the checks of the range boxes,
// the key figures per sow ("Je Sau"), the average and sum rows, and the farm report.
//
// Every computation here is a plain function of the connection and an options value (see
// core/bericht.h): it reads no settings and no window. Each has a fast form, which reads every
// event table once in animal-and-date order and works out each sow's figures in one pass over her
// events, and a per-sow form (…Einzeln) that asks the database figure by figure and event by event;
// the tests hold the two against each other.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

#include "platform/liste.h"
#include "core/bericht.h"

namespace ebrix {

class Datenbank;

// ---------------------------------------------------------------- catalogue

struct Kennzahl {
  QString anzeige;  // display text in the figure list
  QString kurz;     // short name: key and caption of the figure's column
};

inline constexpr int kSauenkennzahlen = 29;
inline constexpr int kEberkennzahlen = 7;
const std::array<Kennzahl, kSauenkennzahlen>& sauenkennzahlen();
const std::array<Kennzahl, kEberkennzahlen>& eberkennzahlen();

// The figures ticked, by catalogue position.
using Sauenauswahl = std::array<bool, kSauenkennzahlen>;
Sauenauswahl alleSauenkennzahlen();

// ---------------------------------------------------------------- window checks

// The seven buttons of the statistics window.
enum Statistikknopf {
  KnopfJeSau = 0,
  KnopfJeJahr = 1,
  KnopfJeWurf = 2,
  KnopfJeEber = 3,
  KnopfEberJeJahr = 4,
  KnopfBetriebsstatistik = 5,
  KnopfFerkelungsuebersicht = 6,
};

// A range box read as a number: its leading whole number, 0 when it has none.
int boxzahl(const QString& text);

// The reasons a statistic cannot be made, in the order of the checks ("" none): t holds the texts
// of the year boxes (from, to) and the litter boxes (from, to).
QStringList statistikpruefen(int knopf, const std::array<QString, 4>& t);
// "Statisktik": spelled as the farmers know it; kept on purpose
inline const QString kStatistikPruefkopf = QStringLiteral("Die Statisktik kann nicht erstellt werden, weil...");
inline const QString kKeineZeitwerte = QStringLiteral(
    "Es sind keine Zeitwerte für die Auswertung angegeben. Die Statistik wird deshalb zeitlich unbegrenzt "
    "berechnet.");

// ---------------------------------------------------------------- key figures per sow

struct Zeitraum {
  QDate von, bis;  // both days included; a "von" after "bis" holds no day
};

struct Jesauoptionen {
  Sauenauswahl kennzahlen{};           // the ticked figures
  std::optional<Zeitraum> zeitraum;    // the period, none for all events
  bool nurSelektierte = false;         // only sows marked Selektiert = 'X' (the farm report)
  int tageFerkelungBelegung = 36;      // R: target days from a farrowing to the next service
  int geburtsgewichtGramm = 1000;      // B: birth weight of one piglet
};

// What one row of a figure list (a sow, a year, a boar) has recorded, one bit per basis: a 0 that
// a row shows for a figure whose basis it has not recorded is "nothing recorded" and stays out of
// the average row. Which basis each figure needs: kennzahlgrundlage.
namespace grundlage {
enum Bit : quint32 {
  Zaehlung = 0,                   // a count: its 0 always counts
  PartnerTragedauer = 1u << 0,    // some farrowing found its service
  PartnerSaeugedauer = 1u << 1,   // some weaning found its farrowing
  PartnerGuestdauer = 1u << 2,    // some service found its weaning
  PartnerProdTage = 1u << 3,      // some weaning found its service
  Wurf = 1u << 4,                 // a litter
  Absetzung = 1u << 5,            // a weaning
  Gewogen = 1u << 6,              // a weaned weight
  Pruefung = 1u << 7,             // a pregnancy check (of a sow; of a boar: a judged service)
};
}  // namespace grundlage
using Grundlage = grundlage::Bit;
// The bits of grundlage of each row, in row order.
using Erfasst = QVector<quint32>;
// The basis a figure (sow or boar figure, by short name) is computed from; grundlage::Zaehlung for a
// count and for a column that is no figure.
Grundlage kennzahlgrundlage(const QString& kurz);
// The bases of the ticked sow figures: what a row must tell about itself.
quint32 noetigeGrundlagen(const Sauenauswahl& kennzahlen);

// One numeric column per ticked figure, named by its short name, in catalogue order.
void kennzahlspaltenanhaengen(Liste& l, const Sauenauswahl& kennzahlen);
// Columns "Saunr", "Stallnr", "Gruppe" and one right-aligned column per ticked figure.
Liste jesauspalten(const Sauenauswahl& kennzahlen);

// One row per sow (Art 'Sau', present or departed), ordered by the text of Nummer, one cell per
// ticked figure, and in *erfasst what each row has recorded. A duration pairs each event with the
// latest partner strictly before it (a farrowing not with a service from before her previous
// farrowing); with a period, litters per year count the litters after its first service. The
// fast form.
Liste jesau(Datenbank& db, const Jesauoptionen& o, const Fortschritt& fortschritt = {}, Erfasst* erfasst = nullptr);
// The same list, figure by figure and event by event per sow.
Liste jesauEinzeln(Datenbank& db, const Jesauoptionen& o, const Fortschritt& fortschritt = {},
                   Erfasst* erfasst = nullptr);

// Appends the average row "SCHNITT" and the sum row "SUMME" when the list has rows: every
// right-aligned column from the second on gets the sum of its cells and the mean over its cells
// that hold a number, leaving out a 0 of a row that has not recorded the column's basis
// (kennzahlgrundlage; a row beyond erfasst has recorded nothing), in one decimal; the other
// columns stay empty.
void summenzeilenanhaengen(Liste& liste, const Erfasst& erfasst = {});

// ---------------------------------------------------------------- farm report

struct Remontierung {
  qint64 anfang = 0;  // A1: animals (no piglets) present at the first day
  qint64 abgaenge = 0;  // G: left during the period
  qint64 ende = 0;    // A2: present at the last day
  qint64 zugaenge = 0;  // Z: arrived during the period
};
Remontierung remontierung(Datenbank& db, const QDate& von, const QDate& bis);

struct Betriebsoptionen {
  std::optional<Zeitraum> zeitraum;  // the period; none when a date box is empty
  QString datumVon, datumBis;        // the texts of the date boxes, as line 2 shows them
  int tageFerkelungBelegung = 36;
  int geburtsgewichtGramm = 1000;
};

// The report lines (LISTE.TXT) of the selected sows with all figures; no line when no sow is
// selected. einzeln: the per-sow form of the figures (for the comparison).
QStringList betriebsstatistik(Datenbank& db, const Betriebsoptionen& o, const Fortschritt& fortschritt = {},
                              bool einzeln = false);
// The lines from the figure list with its two summary rows (last two rows) and the rates.
QStringList betriebsstatistikzeilen(const Liste& mitSummen, const QString& datumVon, const QString& datumBis,
                                    const std::optional<Remontierung>& raten);

// ---------------------------------------------------------------- shared cell rules

// One decimal with the decimal comma ("12,5", "0,0").
QString eindezimal(double wert);
// The whole number of a half-to-even rounding.
qint64 gerundet(double wert);

}  // namespace ebrix
