#include "core/tierdatenliste.h"

#include <QApplication>

#include "core/globals.h"
#include "core/textausgabe.h"
#include "core/prozeduren.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

namespace ebrix {

namespace {

struct Registerfeld {
  const char* beschriftung;  // 21 characters
  const char* spalte;
  bool betrag;  // two decimals
};

constexpr Registerfeld kRegister[] = {
    {"Art:                 ", "Art", false},
    {"Nummer:              ", "Nummer", false},
    {"Gruppe:              ", "Gruppe", false},
    {"Stallnr:             ", "Stallnr", false},
    {"Boxdatum:            ", "BoxDatum", false},
    {"Ohrmarke:            ", "Ohrmarke", false},
    {"Tätowierung:         ", "Tätowierung", false},
    {"Geburtsdatum:        ", "Geburtsdatum", false},
    {"Anz. Belegungen:     ", "Anz_Belegungen", false},
    {"Anz. Ferkelungen:    ", "Anz_Ferkelungen", false},
    {"Anz. Ferkel Gesamt:  ", "Anz_Ferkel_Gesamt", false},
    {"Anz. Ferkel Lebend:  ", "Anz_Ferkel_Lebend", false},
    {"Rasse:               ", "Rasse", false},
    {"Belegungsart:        ", "Belegungsart", false},
    {"Infos:               ", "Infos", false},
    {"Nächste Belegung:    ", "N_Belegung", false},
    {"Nächste Ferkelung:   ", "N_Ferkelung", false},
    {"Letzte Belegung:     ", "L_Belegung", false},
    {"Letzte Ferkelung:    ", "L_Ferkelung", false},
    {"Letzte Trächtigkeit: ", "L_Trächtigkeit", false},
    {"Letzte Absetzung:    ", "L_Absetzung", false},
    {"Mechanische Amme:    ", "Mechanische_Amme", false},
    {"Zugangsdatum:        ", "Zugangsdatum", false},
    {"Zugangsgewicht (kg): ", "Zugangsgewicht_kg", false},
    {"Einkaufspreis:       ", "Einkaufspreis", true},
    {"Zugangsgrund:        ", "Zugangsgrund", false},
    {"Lieferant:           ", "Lieferant", false},
    {"Abgangsdatum:        ", "Abgangsdatum", false},
    {"Abgangsgewicht (kg): ", "Abgangsgewicht_kg", false},
    {"Verkaufspreis:       ", "Verkaufspreis", true},
    {"Abgangsgrund:        ", "Abgangsgrund", false},
    {"Abnehmer:            ", "Abnehmer", false},
};

// One row of an event table, each value as the sheet takes it.
class Zeile {
 public:
  explicit Zeile(const Abfrage& a) : a_(a) {}
  QString t(const char* feld) const { return sqltext(a_.wert(QString::fromUtf8(feld))); }
  QString links(const char* feld, int n) const { return textlinksbuendig(t(feld), n); }
  QString rechts(const char* feld, int n) const { return textrechtsbuendig(t(feld), n); }
  // Amounts and weights: two decimals, then right-aligned.
  QString betrag(const char* feld, int n) const { return textrechtsbuendig(zahlformat(t(feld), 2), n); }
  QString kommentar() const {
    const QString k = t("Kommentar");
    return k + (k.isEmpty() ? QString() : QStringLiteral("/")) + t("Bemerkung");
  }

 private:
  const Abfrage& a_;
};

struct Abschnitt {
  const char* tabelle;
  const char* titel;
  const char* unterstrich;
  const char* kopf;
  QString (*zeile)(const Zeile&);
};

const Abschnitt kAbschnitte[] = {
    {"Belegung", "Belegungen", "==========",
     "DATUM      EBERNR          DECKANZ ART BELEGUNGSSTATION      KOSTEN  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + " " + z.links("Ebernr", 16) + z.rechts("Deckanzahl", 7) + "  " +
              z.links("Belegungart", 3) + z.links("Belegungsstation", 20) + z.betrag("Kosten", 8) + "  " +
              z.kommentar();
     }},
    {"Trächtigkeit", "Trächtigkeitsprüfungen", "======================",
     "DATUM      TRÄCHTIG  KOSTEN  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + "    " + z.links("Trächtig", 5) + z.betrag("Kosten", 8) + "  " + z.kommentar();
     }},
    {"Ferkelung", "Ferkelungen", "===========",
     "DATUM      LNr LNrJ GESAMT LEBENDIG TOT GEWICHT  KOSTEN  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + z.rechts("LNr", 4) + z.rechts("LNrJahr", 5) + z.rechts("Ferkel_Gesamt", 5) +
              z.rechts("Ferkel_Lebendig", 8) + z.rechts("Ferkel_Tot", 6) + z.betrag("Stück_Gewicht_kg", 9) +
              z.betrag("Kosten", 8) + "  " + z.kommentar();
     }},
    {"Verluste", "Verluste", "========", "DATUM      ANZAHL GRUND                 KOSTEN  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + z.rechts("Anzahl_Ferkel", 5) + "   " + z.links("Grund", 20) + z.betrag("Kosten", 8) +
              "  " + z.kommentar();
     }},
    {"Verschiebung", "Verschiebung", "============", "DATUM      ANZAHL ZU-SAUNR        KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + z.rechts("Anzahl_Ferkel", 5) + "   " + z.links("Zu_Saunr", 16) + z.kommentar();
     }},
    {"Absetzung", "Absetzung", "=========", "DATUM      ANZAHL GEWICHT  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + z.rechts("Anzahl_Ferkel", 5) + z.betrag("Stück_Gewicht_kg", 10) + "  " + z.kommentar();
     }},
    {"Behandlung", "Behandlung", "=========",
     "DATUM      BEHANDLUNGSART       MEDIKAMENT             MENGE EH VERABREICHUNGSART    WTG W-DATUM    "
     "TIERARZT             BELEG-NR              KOSTEN  KOMMENTAR/BEMERKUNG",
     [](const Zeile& z) {
       return z.t("Datum") + " " + z.links("Behandlungsart", 21) + z.links("Medikament", 21) + z.betrag("Menge", 7) +
              z.rechts("Einheit", 3) + " " + z.links("Verabreichungsart", 20) + z.rechts("Wartezeit_Tage", 4) + " " +
              z.links("Wartezeit_Datum", 11) + z.links("Tierarzt", 21) + z.links("Beleg_Nr", 20) +
              z.betrag("Kosten", 8) + "  " + z.kommentar();
     }},
};

}  // namespace

QStringList tierdatenzeilen(Datenbank& db, const Zellenleser& zelle) {
  QStringList out;
  out << QStringLiteral("TIERDATEN");
  for (const Registerfeld& f : kRegister) {
    QString wert = zelle(QString::fromUtf8(f.spalte));
    if (f.betrag) wert = zahlformat(wert, 2);
    out << QString::fromUtf8(f.beschriftung) + wert;
  }
  const qint64 id = zelle(QStringLiteral("ID")).trimmed().toLongLong();
  for (const Abschnitt& s : kAbschnitte) {
    // Newest first; rows of one day in the order they were booked.
    Abfrage a = db.abfrage(QStringLiteral("select * from %1 where Kennung = ? order by Datum desc, ID")
                               .arg(QString::fromUtf8(s.tabelle)),
                           {id});
    bool erste = true;
    while (a.naechste()) {
      if (erste) {
        out << QString() << QString::fromUtf8(s.titel) << QString::fromUtf8(s.unterstrich)
            << QString::fromUtf8(s.kopf);
        erste = false;
      }
      out << s.zeile(Zeile(a));
    }
  }
  return out;
}

QString tierdatentext(const QStringList& zeilen) {
  QString t;
  for (const QString& z : zeilen) t += z + zeilenumbruch;
  return t;
}

QString tierdatenliste(int aktuellezeile, const Zellenleser& zelle) {
  if (aktuellezeile < 1) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie erst das Tier, von dem Sie die verschiedenen Daten "
                                     "anzeigen möchten oder machen Sie einen Doppelklick auf das entsprechende "
                                     "Tier."),
                      Symbol::Information);
    return {};
  }
  mauszeigerSanduhr();
  QString text;
  try {
    text = tierdatentext(tierdatenzeilen(datenbank(), zelle));
  } catch (...) {
    mauszeigerNormal();
    throw;
  }
  mauszeigerNormal();
  return text;
}

QString tierdatenliste(const Gitter& datali) {
  const int zeile = datali.aktuellezeile();
  return tierdatenliste(zeile, [&](const QString& spalte) { return datali.zellentext(zeile, spalte); });
}

}  // namespace ebrix
