/*
 * Builds and books the sale of several animals without a window. tiereimbestand reads every animal
 * without a departure date into fixed-width lines, and verkaufszeilenid reads the ID back out of
 * such a line. verkaeufebuchen runs the checks, asks, then calls verkaufbuchen. verkaufbuchen
 * rereads the chosen IDs inside one transaction, writes the departure fields only into animals
 * still in stock, adds the reason and buyer to their pick lists and commits; the withdrawal-period
 * warnings come after the commit. verkaeufebuchen turns a DatenbankFehler into a message and
 * leaves the status Fehler.
 */
#include "sales/verkaufschweine.h"

#include <QSet>
#include <algorithm>

#include "core/eingabehilfen.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "core/stammlisten.h"
#include "platform/datenbank.h"
#include "platform/dialoge.h"
#include "core/geld.h"

namespace ebrix {

// Each column as wide as its field (Art 6, Nummer 15, Stallnr 10) and a blank after it, so no
// value is cut ("Ferkel" stayed "Ferke") or glued to the next.
QString verkaufszeile(const QString& art, const QString& nummer, const QString& stallnr, qint64 id) {
  const QChar blank(u' ');
  return textlinksbuendig(sqltext(art), 6) + blank + textlinksbuendig(sqltext(nummer), 15) + blank +
         textlinksbuendig(sqltext(stallnr), 10) + blank + QString::number(id);
}

// The ID starts after the three padded columns and their blanks: 6+1+15+1+10+1 = 34, so at index
// 34. Widening a column in verkaufszeile moves this offset too.
qint64 verkaufszeilenid(const QString& zeile) { return zeile.mid(34, 10).trimmed().toLongLong(); }

QVector<Bestandstier> tiereimbestand(Datenbank& db) {
  QVector<Bestandstier> r;
  Abfrage a = db.abfrage(
      QStringLiteral("select Art, Nummer, Stallnr, ID from Sauen where ifnull(Abgangsdatum, '') = '' order by Art, Nummer"));
  while (a.naechste()) {
    const qint64 id = a.zahl("ID");
    r.push_back({id, verkaufszeile(a.text("Art"), a.text("Nummer"), a.text("Stallnr"), id)});
  }
  return r;
}

QStringList verkaufpruefen(const QString& datum, int markiert) {
  QStringList g;
  if (!istdatum(datum)) g << QStringLiteral("...das Abgangsdatum nicht korrekt ist.");
  if (markiert < 1) g << QStringLiteral("...kein Tier zum Verkauf markiert wurde.");
  return g;
}

QString verkaufsfehlertext(const QStringList& gruende) {
  return befundtext(QStringLiteral("Die Verkäufe können nicht gebucht werden, weil..."), gruende);
}

QString verkaufsfrage(int anzahl) {
  return QStringLiteral("Sollen die ") + QString::number(anzahl) +
         QStringLiteral(" markierten Tiere wirklich als 'verkauft' gebucht werden?");
}

Verkaufsergebnis verkaufbuchen(Datenbank& db, const QVector<qint64>& ids, const Abgangsdaten& daten) {
  Verkaufsergebnis r;
  // The typed date is stored as dd.MM.yyyy, and the withdrawal check receives the same form.
  const QString datum = datumlesen(daten.datum).toString(QStringLiteral("dd.MM.yyyy"));
  const Felder f{{"Abgangsdatum", datum},
                 {"Abgangsgewicht_kg", geldwert(daten.gewicht)},
                 {"Verkaufspreis", geldwert(daten.preis)},
                 {"Abgangsgrund", sqltext(daten.grund)},
                 {"Abnehmer", sqltext(daten.abnehmer)}};
  // Sorting and removing duplicates means an ID chosen twice is read and booked once, and gebucht
  // comes out in ID order.
  QVector<qint64> gewaehlt = ids;
  std::sort(gewaehlt.begin(), gewaehlt.end());
  gewaehlt.erase(std::unique(gewaehlt.begin(), gewaehlt.end()), gewaehlt.end());

  struct Tier {
    qint64 id;
    QString nummer;
    bool imbestand;
  };
  QVector<Tier> tiere;
  {
    Transaktion t(db);
    // In blocks, so any number of chosen animals stays within one statement's limits.
    constexpr int block = 500;
    for (int anfang = 0; anfang < gewaehlt.size(); anfang += block) {
      const int n = std::min<int>(block, int(gewaehlt.size()) - anfang);
      QVariantList parameter;
      QStringList platz;
      for (int i = 0; i < n; ++i) {
        parameter << gewaehlt[anfang + i];
        platz << QStringLiteral("?");
      }
      Abfrage a = db.abfrage(QStringLiteral("select ID, Nummer, Abgangsdatum from Sauen where ID in (") +
                                 platz.join(u',') + QStringLiteral(") order by ID"),
                             parameter);
      // An animal counts as in stock when its departure date is empty at this read, inside the
      // transaction. An animal that left meanwhile is only reported by its number and its exit
      // data is not touched.
      while (a.naechste())
        tiere.push_back({a.zahl("ID"), a.text("Nummer"), a.text("Abgangsdatum").isEmpty()});
    }
    for (const Tier& tier : tiere) {
      if (tier.imbestand)
        r.gebucht << tier.id;
      else
        r.nichtmehrimbestand << tier.nummer;
    }
    // Only animals still in stock get the fields. The pick-list additions run inside the same
    // transaction, so a throw before bestaetigen leaves all of it unconfirmed.
    db.aendern("Sauen", r.gebucht, f);
    r.grundneu = stammdatenergaenzen(db, sqltext(daten.grund), "Stammdaten_Abgangsgrund") == stammdatenhinzugefuegt;
    r.abnehmerneu = stammdatenergaenzen(db, sqltext(daten.abnehmer), "Stammdaten_Kunde") == stammdatenhinzugefuegt;
    t.bestaetigen();
  }
  listeneuladen = 1;
  // The warning informs only; the departure stands, also when the periods cannot be read (that is
  // told). One query finds the periods of all animals.
  nachDerBuchung(db, [&] {
    const QHash<qint64, QString> sperren = wartezeitenbis(db, r.gebucht, datum);
    for (const Tier& tier : tiere) {
      // Only booked animals are looked up. An animal with no entry in sperren yields an empty end
      // and gets no warning.
      const QString ende = tier.imbestand ? sperren.value(tier.id) : QString();
      if (ende.isEmpty()) continue;
      wartezeitmelden(sqltext(tier.nummer), datum, ende);
      ++r.warnungen;
    }
  });
  return r;
}

Verkaufsablauf verkaeufebuchen(Datenbank& db, const QVector<qint64>& ids, const Abgangsdaten& daten) {
  Verkaufsablauf v;
  // The checks and the question both use the count of ids as given, before duplicates are removed.
  const QStringList gruende = verkaufpruefen(daten.datum, int(ids.size()));
  if (!gruende.isEmpty()) {
    dialoge().meldung(verkaufsfehlertext(gruende));
    return v;
  }
  // Declining sets Abgebrochen, which differs from the default Fehler kept after a failed check or
  // a database error.
  if (!dialoge().frage(verkaufsfrage(int(ids.size())))) {
    v.status = Verkaufsstatus::Abgebrochen;
    return v;
  }
  try {
    v.ergebnis = verkaufbuchen(db, ids, daten);
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(db, f, Symbol::Kritisch);
    return v;
  }
  if (!v.ergebnis.nichtmehrimbestand.isEmpty())
    dialoge().meldung(QStringLiteral("Folgende Tiere sind nicht mehr im Bestand und wurden nicht gebucht:") +
                      zeilenumbruch + zeilenumbruch + v.ergebnis.nichtmehrimbestand.join(zeilenumbruch));
  v.grundneu = v.ergebnis.grundneu;
  v.abnehmerneu = v.ergebnis.abnehmerneu;
  v.status = Verkaufsstatus::Gebucht;
  return v;
}

}  // namespace ebrix
