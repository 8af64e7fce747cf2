#pragma once
// The eight event kinds of the movement list (bewegungsart 0 to 7): their table, the caption of
// their option button and the name of their entry form.

#include <QString>
#include <array>

namespace ebrix {

struct Bewegungsartinfo {
  int art;
  const char* tabelle;      // the event table, also the option caption
  const char* formular;     // the entry form's object name
};

inline constexpr int bewegungsartenanzahl = 8;
inline constexpr std::array<Bewegungsartinfo, bewegungsartenanzahl> bewegungsarten{{
    {0, "Belegung", "EE_Bewegungsdaten_Belegung"},
    {1, "Trächtigkeit", "EE_Bewegungsdaten_Trächtigkeit"},
    {2, "Ferkelung", "EE_Bewegungsdaten_Ferkelung"},
    {3, "Absetzung", "EE_Bewegungsdaten_Absetzung"},
    {4, "Verschiebung", "EE_Bewegungsdaten_Verschiebung"},
    {5, "Verluste", "EE_Bewegungsdaten_Verluste"},
    {6, "Ferkelverkauf", "EE_Bewegungsdaten_Ferkelverkauf"},
    {7, "Behandlung", "EE_Bewegungsdaten_Behandlung"},
}};

inline bool bewegungsartgueltig(int art) { return art >= 0 && art < bewegungsartenanzahl; }
// The event table of a kind; throws std::out_of_range for a kind outside 0..7.
inline QString bewegungstabelle(int art) {
  return QString::fromUtf8(bewegungsarten.at(size_t(art)).tabelle);
}

}  // namespace ebrix
