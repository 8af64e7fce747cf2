#include "sales/herdenbuchung.h"

#include <algorithm>

#include "core/eingabehilfen.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "movements/ferkelbilanz.h"
#include "core/stammlisten.h"
#include "movements/bewegungsbuchung.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

QString normdatum(const QString& text) { return datumlesen(text).toString(QStringLiteral("dd.MM.yyyy")); }

const QString geloeschtmeldung = QStringLiteral(
    "Der Datensatz kann nicht gespeichert werden, weil er inzwischen gelöscht wurde.");

// The stored count and sow of a row being changed; false when the row is gone.
bool gespeichertezeile(Datenbank& db, const QString& tabelle, const QString& anzahlfeld, qint64 id, qint64* kennung,
                       int* anzahl) {
  Abfrage a = db.abfrage(
      QStringLiteral("select Kennung, %1 from %2 where ID = ?").arg(anzahlfeld, tabelle), {id});
  if (!a.naechste()) return false;
  *kennung = a.zahl(QStringLiteral("Kennung"));
  *anzahl = int(a.zahl(anzahlfeld));
  return true;
}

// The reasons box, then the row being changed, which must still be there (its count and sow are
// read for the balance): false when the save ends here, nothing written.
bool vorpruefen(Datenbank& db, const QStringList& gruende, const QString& tabelle, const QString& anzahlfeld, qint64 id,
                qint64* altkennung, int* altanzahl) {
  if (!gruende.isEmpty()) {
    dialoge().meldung(eingabefehlertext(gruende));
    return false;
  }
  if (id != 0 && !gespeichertezeile(db, tabelle, anzahlfeld, id, altkennung, altanzahl)) {
    dialoge().meldung(geloeschtmeldung, Symbol::Kritisch);
    return false;
  }
  return true;
}

// The mother sow and her balance: the key (0 for none) or -1 when the booking is cancelled.
// The count the changed row holds goes back into the balance only when it was booked on that sow.
qint64 muttersaupruefen(Datenbank& db, const QString& nummer, int anzahl, bool alt, qint64 altkennung, int altanzahl) {
  const qint64 sau = muttersausuchen(db, nummer);
  if (sau == 0) return 0;
  const int zurueck = alt && altkennung == sau ? altanzahl : 0;
  return ferkelbilanzpruefen(db, sau, nummer, anzahl, zurueck) ? sau : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
QString ferkelmarkengrund() { return QStringLiteral("...die Anzahl kleiner ist als die Zahl der markierten Ferkel."); }

int stueckzahl(const QString& text) { return std::clamp(zahlganz(text), 0, 999); }

// ---------------------------------------------------------------------------------------------
void verkaufsboxenabgleichen(Verkaufsboxen& tz, int i, const Verkaufsboxengetippt& getippt) {
  if (i < 0 || i > 6) return;
  if (i >= 2) tz[i] = zehntausendstelformat(zehntausendstel(tz[i]), 2);
  if (i == 0 && stueckzahl(tz[0]) != 0) tz[1] = QStringLiteral("0");
  if (i == 1 && stueckzahl(tz[1]) != 0) tz[0] = QStringLiteral("0");
  const int einkauf = stueckzahl(tz[0]);
  // The count in use (the purchase count, else the sale count) divides the totals.
  const int zaehler = einkauf != 0 ? 0 : 1;
  // The amount of the count in use: the takings of a sale, the expenses of a purchase. Typed, it
  // gives the price when a count changes; the other amount never does.
  const int genutzt = einkauf != 0 ? 4 : 3, anderer = einkauf != 0 ? 3 : 4;
  Stueckrechnung r(tz.data(), getippt.data(), int(tz.size()),
                   {{1, 2, 3, zaehler, einkauf == 0, genutzt == 3},
                    {0, 2, 4, zaehler, false, genutzt == 4},
                    {zaehler, 5, 6, zaehler, zaehler == 1 && stueckzahl(tz[1]) != 0}},
                   stueckzahl, 999);
  constexpr int einnahmen = 0, ausgaben = 1, gewicht = 2;
  const auto z = [&tz](int k) { return zehntausendstel(tz[k]); };
  if (i == 6) r.folgen(gewicht, 6);
  if (i == 5) r.folgen(gewicht, 5);
  if (i == 4 && z(4) != 0) r.folgen(ausgaben, 4);
  if (i == 3 && z(3) != 0) r.folgen(einnahmen, 3);
  if (i <= 2) {
    // After a count (both may have changed) the amount in use and the total weight follow the count
    // in use; after the price, the amount follows it and the weights only keep up.
    const bool preis = i == 2;
    r.folgen(genutzt == 4 ? ausgaben : einnahmen, preis ? 2 : zaehler);
    // A sale count written from the takings has made the weights follow already.
    if (!r.geschrieben(1)) r.folgen(gewicht, preis ? -1 : zaehler);
    // A row is a purchase or a sale: the amount of the other kind follows its count, 0, even typed.
    tz[size_t(anderer)] = zehntausendstelformat(0, 2);
  }
}

QStringList ferkelverkaufpruefen(const Ferkelverkaufseingabe& e) {
  QStringList g;
  const int einkauf = stueckzahl(e.tz[0]);
  const int verkauf = stueckzahl(e.tz[1]);
  if (!istdatum(e.datum)) g << QStringLiteral("...das Buchungsdatum nicht korrekt ist.");
  if (einkauf == 0 && verkauf == 0) g << QStringLiteral("...Anzahl (Einkauf oder Verkauf) fehlt.");
  // One row is either a purchase or a sale: both would count the piglets twice.
  if (einkauf != 0 && verkauf != 0)
    g << QStringLiteral("...nicht Einkauf und Verkauf zugleich gebucht werden können.");
  if (zehntausendstel(e.tz[3]) != 0 && zehntausendstel(e.tz[4]) != 0)
    g << QStringLiteral("...nicht Einnahmen und Ausgaben gebucht werden können.");
  if (einkauf != 0 && !sqltext(e.muttersau).isEmpty())
    g << QStringLiteral("...ein Einkauf keiner Muttersau zugeordnet werden darf.");
  return g;
}

qint64 muttersausuchen(Datenbank& db, const QString& nummer) {
  const QString n = sqltext(nummer);
  if (n.isEmpty()) return 0;
  return db
      .wert(QStringLiteral("select ID from Sauen where Nummer = ? and Art = 'Sau' order by ID limit 1"), {n})
      .toLongLong();
}

Speicherergebnis ferkelverkaufspeichern(Datenbank& db, const Ferkelverkaufsvorgang& v) {
  Speicherergebnis r;
  const Ferkelverkaufseingabe& e = v.eingabe;
  try {
    qint64 altkennung = 0;
    int altanzahl = 0;
    QStringList gruende = ferkelverkaufpruefen(e);
    const int verkauft = stueckzahl(e.tz[1]);
    if (verkauft != 0 && verkauft < v.ferkel.size()) gruende << ferkelmarkengrund();
    if (!vorpruefen(db, gruende, "Ferkelverkauf", "Anzahl_Verkauf", v.id, &altkennung, &altanzahl)) return r;
    if (!ferkelbehaltenpruefen(int(v.ferkel.size()), v.abgang)) {
      r.status = Speicherstatus::Abgebrochen;
      return r;
    }
    const int einkauf = stueckzahl(e.tz[0]);
    const int verkauf = stueckzahl(e.tz[1]);
    const QString muttersau = sqltext(e.muttersau);
    if (verkauf != 0) {
      r.kennung = muttersaupruefen(db, muttersau, verkauf, v.id != 0, altkennung, altanzahl);
      if (r.kennung < 0) {
        r.kennung = 0;
        r.status = Speicherstatus::Abgebrochen;
        return r;
      }
    }

    const QString datum = normdatum(e.datum);
    const QString kunde = sqltext(e.kunde);
    // The pen box is cut to the width of Stallnr, so every piglet's pen is the one shown.
    const QString stall = feldtext(e.stall, stallbreite);
    const double preis = geldwert(e.tz[2]);
    const double stueckgewicht = geldwert(e.tz[5]);
    const Felder f{{"Datum", datum},
                   {"Anzahl_Einkauf", einkauf},
                   {"Anzahl_Verkauf", verkauf},
                   {"Preis_je_Stück", preis},
                   {"Einnahmen", geldwert(e.tz[3])},
                   {"Ausgaben", geldwert(e.tz[4])},
                   {"Stück_Gewicht_kg", stueckgewicht},
                   {"Gesamtgewicht_kg", geldwert(e.tz[6])},
                   {"Kunde", kunde},
                   {"Muttersau", muttersau},
                   {"Kommentar", sqltext(e.kommentar)},
                   {"Kennung", r.kennung}};

    Transaktion t(db);
    r.id = datensatzspeichern(db, "Ferkelverkauf", v.id, f);
    if (verkauf != 0)
      r.ausgebucht = ferkelausbuchen(db, v.ferkel, v.abgang, Ferkelabgangswerte::verkauf(datum, stueckgewicht, preis, kunde));
    // Bought piglets become animals once, when the purchase is booked, never again on a change.
    if (v.id == 0 && einkauf != 0 && !stall.isEmpty()) {
      // The piglets take the free numbers in turn, all found by one read.
      for (const QString& nummer : freienummern(db, stall, einkauf)) {
        db.einfuegen("Sauen", {{"Art", "Ferkel"},
                               {"Nummer", nummer},
                               {"Gruppe", ""},
                               {"Stallnr", stall},
                               {"BoxDatum", datum},
                               {"Ohrmarke", ""},
                               {"Tätowierung", ""},
                               {"Anz_Belegungen", 0},
                               {"Anz_Ferkelungen", 0},
                               {"Anz_Ferkel_Gesamt", 0},
                               {"Anz_Ferkel_Lebend", 0},
                               {"Rasse", ""},
                               {"Belegungsart", ""},
                               {"Status", ""},
                               {"Statusabfrage", ""},
                               {"Infos", ""},
                               {"Selektiert", ""},
                               {"Mechanische_Amme", "N"},
                               {"Zugangsdatum", datum},
                               {"Zugangsgewicht_kg", stueckgewicht},
                               {"Einkaufspreis", 0},
                               {"Zugangsgrund", "Zukauf"},
                               {"Lieferant", kunde},
                               {"Abgangsgewicht_kg", 0},
                               {"Verkaufspreis", 0},
                               {"Abgangsgrund", ""},
                               {"Abnehmer", ""}});
        r.neueferkel << nummer;
      }
    }
    r.kundeneu = stammdatenergaenzen(db, kunde, "Stammdaten_Kunde") == stammdatenhinzugefuegt;
    r.stallneu = stammdatenergaenzen(db, stall, "Stammdaten_Stallnummer") == stammdatenhinzugefuegt;
    t.bestaetigen();
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(db, f, Symbol::Kritisch);
    r = Speicherergebnis{};
    return r;
  }
  if (!r.neueferkel.isEmpty()) listeneuladen = 1;
  r.status = Speicherstatus::Gespeichert;
  return r;
}

// ---------------------------------------------------------------------------------------------
QStringList ferkelverlustpruefen(const Ferkelverlusteingabe& e) {
  QStringList g;
  if (!istdatum(e.datum)) g << QStringLiteral("...das Buchungsdatum nicht korrekt ist.");
  if (stueckzahl(e.anzahl) == 0) g << QStringLiteral("...die Anzahl Verluste fehlt.");
  return g;
}

Speicherergebnis ferkelverlustspeichern(Datenbank& db, const Ferkelverlustvorgang& v) {
  Speicherergebnis r;
  const Ferkelverlusteingabe& e = v.eingabe;
  try {
    qint64 altkennung = 0;
    int altanzahl = 0;
    QStringList gruende = ferkelverlustpruefen(e);
    const int verloren = stueckzahl(e.anzahl);
    if (verloren != 0 && verloren < v.ferkel.size()) gruende << ferkelmarkengrund();
    if (!vorpruefen(db, gruende, "Verluste", "Anzahl_Ferkel", v.id, &altkennung, &altanzahl)) return r;
    const int anzahl = stueckzahl(e.anzahl);
    const QString muttersau = sqltext(e.muttersau);
    r.kennung = muttersaupruefen(db, muttersau, anzahl, v.id != 0, altkennung, altanzahl);
    if (r.kennung < 0) {
      r.kennung = 0;
      r.status = Speicherstatus::Abgebrochen;
      return r;
    }
    const QString datum = normdatum(e.datum);
    const QString grund = sqltext(e.grund);
    const Felder f{{"Datum", datum},
                   {"Anzahl_Ferkel", anzahl},
                   {"Grund", grund},
                   {"Kosten", geldwert(e.kosten)},
                   {"Muttersau", muttersau},
                   {"Kommentar", sqltext(e.kommentar)},
                   {"Bemerkung", sqltext(e.bemerkung)},
                   {"Kennung", r.kennung}};
    Transaktion t(db);
    r.id = datensatzspeichern(db, "Verluste", v.id, f);
    r.ausgebucht = ferkelausbuchen(db, v.ferkel, v.abgang, Ferkelabgangswerte::verlust(datum, grund));
    t.bestaetigen();
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(db, f, Symbol::Kritisch);
    return Speicherergebnis{};
  }
  r.status = Speicherstatus::Gespeichert;
  return r;
}

// ---------------------------------------------------------------------------------------------
namespace {

// The event kind of one of the two herd tables (the copy is the one of the movement list).
int herdenart(const QString& tabelle) {
  if (tabelle == QLatin1String("Ferkelverkauf")) return 6;
  if (tabelle == QLatin1String("Verluste")) return 5;
  throw DatenbankFehler(QStringLiteral("Unbekannte Tabelle \"%1\".").arg(tabelle));
}

}  // namespace

bool herdenbuchungloeschen(Datenbank& db, const QString& tabelle, qint64 id) {
  herdenart(tabelle);
  return db.ausfuehren(QStringLiteral("delete from %1 where ID = ?").arg(tabelle), {id}) == 1;
}

Herdenkopie herdenbuchungkopieren(Datenbank& db, const QString& tabelle, qint64 id, const QString& datum, qint64* neueid) {
  const QString tag = datumergaenzen(datum.trimmed());
  if (!istdatum(tag)) return Herdenkopie::DatumUngueltig;
  // Kennung 0: the copy renumbers no litters; the copied row keeps its own Kennung.
  const Kopierergebnis k = bewegungkopieren(db, herdenart(tabelle), id, normdatum(tag), 0);
  if (neueid) *neueid = k.neueid;
  switch (k.status) {
    case Kopierstatus::Kopiert:
      return Herdenkopie::Kopiert;
    case Kopierstatus::DatumUngueltig:
      return Herdenkopie::DatumUngueltig;
    default:
      return Herdenkopie::NichtGefunden;
  }
}

}  // namespace ebrix
