#include "mainwindow/tiereingabe.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

// A box's text as it is stored: trimmed, apostrophes as backquotes, cut to the field's width.
QString feldtext(const QString& s, int breite) { return sqltext(s).left(breite); }

// A date box for the database: Null when empty, else the date it shows. Text that is no date is
// handed on as it is, so the database layer refuses it instead of storing Null silently.
QVariant feldDatum(const QString& s) {
  const QString t = s.trimmed();
  if (t.isEmpty()) return {};
  const QDate d = datumlesen(t);
  return d.isValid() ? QVariant(d) : QVariant(t);
}

bool datumfalsch(const QString& s) {
  const QString t = s.trimmed();
  return !t.isEmpty() && !istdatum(t);
}

// A number box's text from a file: two decimals with a comma, "0,00" when it would not fit.
QString zahlbox(const QString& s, int breite) {
  const QString z = zahlformat(s.trimmed(), 2);
  return z.size() > breite ? QStringLiteral("0,00") : z;
}

// Another animal with this value in the field? Compared case-blind, umlauts included.
bool doppelt(Datenbank& db, const QString& feld, const QString& wert, qint64 eigeneId) {
  return stammdatenvorhanden(db, QStringLiteral("Sauen"), feld, sqltext(wert), eigeneId);
}

}  // namespace

const QStringList& tierarten() {
  static const QStringList a{QStringLiteral("Sau"), QStringLiteral("Eber"), QStringLiteral("Mast"),
                             QStringLiteral("Ferkel")};
  return a;
}

Tiersicht tiersicht(const QString& art) {
  Tiersicht s;
  s.amme = art == QLatin1String("Sau");
  s.informationen = s.amme;
  s.besamungsart = art == QLatin1String("Eber");
  return s;
}

QString nummervorschlag(const QString& bisher, bool automatisch) {
  if (!automatisch) return {};
  for (const QChar c : bisher)
    if (c < u'0' || c > u'9') return {};
  if (bisher.size() > 18) return {};
  const QString n = QString::number(bisher.toULongLong() + 1);
  return n.size() > tierbreite::nummer ? QString() : n;
}

void tierleeren(Tierdaten& d) {
  d.ohrmarke.clear();
  d.taetowierung.clear();
  d.infos.clear();
  d.geburtsdatum.clear();
  d.zugangsdatum.clear();
  d.abgangsdatum.clear();
  d.boxdatum.clear();
  for (QString& h : d.hinweise) h.clear();
  d.gruppe.clear();
  d.stallnr.clear();
  d.rasse.clear();
  d.zugangsgrund.clear();
  d.lieferant.clear();
  d.abgangsgrund.clear();
  d.abnehmer.clear();
  d.zugangsgewicht = d.einkaufspreis = d.abgangsgewicht = d.verkaufspreis = QStringLiteral("0,00");
  d.belegungsart = QStringLiteral("N");
}

QString vorgabendatei() { return datenordner + QStringLiteral("EB_Neues_Schwein.KX1"); }

QStringList vorgabenzeilen(const Tierdaten& d) {
  return {d.art,          d.gruppe,       d.stallnr,        d.ohrmarke,       d.taetowierung, d.rasse,
          d.belegungsart, d.zugangsgrund, d.lieferant,      d.abgangsgrund,   d.abnehmer,     d.infos,
          d.zugangsdatum, d.zugangsgewicht, d.einkaufspreis, d.abgangsdatum, d.abgangsgewicht,
          d.verkaufspreis};
}

bool vorgabenschreiben(const QString& pfad, const Tierdaten& d, QString* fehler) {
  QStringList z = vorgabenzeilen(d);
  // One value per line: a line break inside a value would shift every later line.
  for (QString& s : z) s.replace(QRegularExpression("[\r\n]"), " ");
  return textdateiSchreiben(pfad, z, fehler);
}

void vorgabenanwenden(const QStringList& zeilen, Tierdaten& d) {
  const int n = int(zeilen.size());
  auto zeile = [&](int nr) { return zeilen.at(nr - 1); };
  if (n >= 1 && tierarten().contains(zeile(1))) d.art = zeile(1);
  auto text = [&](int nr, QString& ziel, int breite) {
    if (n >= nr) ziel = zeile(nr).trimmed().left(breite);
  };
  text(2, d.gruppe, tierbreite::gruppe);
  text(3, d.stallnr, tierbreite::stallnr);
  text(4, d.ohrmarke, tierbreite::ohrmarke);
  text(5, d.taetowierung, tierbreite::taetowierung);
  text(6, d.rasse, tierbreite::rasse);
  if (n >= 7) d.belegungsart = zeile(7) == QLatin1String("K") ? QStringLiteral("K") : QStringLiteral("N");
  text(8, d.zugangsgrund, tierbreite::grund);
  text(9, d.lieferant, tierbreite::kunde);
  text(10, d.abgangsgrund, tierbreite::grund);
  text(11, d.abnehmer, tierbreite::kunde);
  if (n <= 11) return;
  text(12, d.infos, tierbreite::infos);
  auto datum = [&](int nr, QString& ziel) {
    if (n >= nr) ziel = datumergaenzen(zeile(nr));
  };
  auto zahl = [&](int nr, QString& ziel, int breite) {
    if (n >= nr) ziel = zahlbox(zeile(nr), breite);
  };
  datum(13, d.zugangsdatum);
  zahl(14, d.zugangsgewicht, tierbreite::gewicht);
  zahl(15, d.einkaufspreis, tierbreite::zahl);
  datum(16, d.abgangsdatum);
  zahl(17, d.abgangsgewicht, tierbreite::zahl);
  zahl(18, d.verkaufspreis, tierbreite::zahl);
}

bool vorgabenlesen(const QString& pfad, Tierdaten& d) {
  if (!QFileInfo(pfad).isFile()) return false;
  QStringList zeilen;
  if (!textdateiLesen(pfad, &zeilen)) return false;
  vorgabenanwenden(zeilen, d);
  return true;
}

void neuestiervorbelegen(Tierdaten& d) {
  tierleeren(d);
  d.nummer = nummervorschlag(d.nummer, einstellungszahl[57] != 0);
  vorgabenlesen(vorgabendatei(), d);
}

bool tierlesen(Datenbank& db, qint64 id, Tierdaten* d) {
  Abfrage a = db.abfrage("select * from Sauen where ID = ?", {id});
  if (!a.naechste()) return false;
  auto t = [&](const char* feld) { return sqltext(a.wert(QString::fromUtf8(feld))); };
  auto datum = [&](const char* feld) { return datumergaenzen(t(feld)); };
  auto zahl = [&](const char* feld) { return zahlformat(t(feld), 2); };
  if (tierarten().contains(t("Art"))) d->art = t("Art");
  d->nummer = t("Nummer");
  d->gruppe = t("Gruppe");
  d->stallnr = t("Stallnr");
  d->ohrmarke = t("Ohrmarke");
  d->taetowierung = t("Tätowierung");
  d->rasse = t("Rasse");
  d->infos = t("Infos");
  d->zugangsgrund = t("Zugangsgrund");
  d->lieferant = t("Lieferant");
  d->abgangsgrund = t("Abgangsgrund");
  d->abnehmer = t("Abnehmer");
  d->boxdatum = datum("BoxDatum");
  d->geburtsdatum = datum("Geburtsdatum");
  d->zugangsdatum = datum("Zugangsdatum");
  d->abgangsdatum = datum("Abgangsdatum");
  d->zugangsgewicht = zahl("Zugangsgewicht_kg");
  d->einkaufspreis = zahl("Einkaufspreis");
  d->abgangsgewicht = zahl("Abgangsgewicht_kg");
  d->verkaufspreis = zahl("Verkaufspreis");
  d->statusignorieren = t("Statusabfrage") == QLatin1String("N");
  d->belegungsart = t("Belegungsart") == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("K");
  d->amme = t("Mechanische_Amme") == QLatin1String("J");
  d->hinweise[0] = t("Anz_Belegungen");
  d->hinweise[1] = t("Anz_Ferkelungen");
  d->hinweise[2] = t("Anz_Ferkel_Gesamt");
  d->hinweise[3] = t("Anz_Ferkel_Lebend");
  d->hinweise[4] = datum("L_Belegung");
  d->hinweise[5] = datum("L_Ferkelung");
  d->hinweise[6] = datum("N_Belegung");
  d->hinweise[7] = datum("N_Ferkelung");
  d->hinweise[8] = datum("L_Trächtigkeit");
  d->hinweise[9] = datum("L_Absetzung");
  return true;
}

Eingabebefunde eingabenbefunde(Datenbank& db, const Tierdaten& d, qint64 eigeneId, bool taetowierungpruefen) {
  Eingabebefunde b;
  if (d.nummer.trimmed().isEmpty())
    b.fehler << QStringLiteral("...die Sau-Nummer angegeben werden muß.");
  else if (doppelt(db, QStringLiteral("Nummer"), d.nummer, eigeneId))
    b.fehler << QStringLiteral("...die Saunummer bereits existiert.");
  if (datumfalsch(d.geburtsdatum)) b.fehler << QStringLiteral("...das Geburtsdatum nicht korrekt ist.");
  if (datumfalsch(d.zugangsdatum)) b.fehler << QStringLiteral("...das Zugangsdatum nicht korrekt ist.");
  if (datumfalsch(d.abgangsdatum)) b.fehler << QStringLiteral("...das Abgangsdatum nicht korrekt ist.");
  if (datumfalsch(d.boxdatum)) b.fehler << QStringLiteral("...das Box-Datum nicht korrekt ist.");
  if (!b.fehler.isEmpty()) return b;
  if (!d.ohrmarke.trimmed().isEmpty() && doppelt(db, QStringLiteral("Ohrmarke"), d.ohrmarke, eigeneId))
    b.warnungen << QStringLiteral("...die Ohrmarke bereits existiert.");
  if (taetowierungpruefen && !d.taetowierung.trimmed().isEmpty() &&
      doppelt(db, QStringLiteral("Tätowierung"), d.taetowierung, eigeneId))
    b.warnungen << QStringLiteral("...die Tätowierungs-Nummer bereits existiert.");
  return b;
}

int eingabenpruefen(Datenbank& db, const Tierdaten& d, qint64 eigeneId) {
  const Eingabebefunde b = eingabenbefunde(db, d, eigeneId, einstellungszahl[67] == 0);
  if (!b.fehler.isEmpty()) {
    QString text = QStringLiteral("Die Eingabe kann nicht übernommen werden, weil...") + zeilenumbruch + zeilenumbruch;
    for (const QString& f : b.fehler) text += f + zeilenumbruch;
    dialoge().meldung(text, Symbol::Information);
    return 1;
  }
  if (!b.warnungen.isEmpty()) {
    QString text = QStringLiteral("Bitte beachten:") + zeilenumbruch + zeilenumbruch;
    for (const QString& w : b.warnungen) text += w + zeilenumbruch;
    text += zeilenumbruch + QStringLiteral("Sollen die Daten trotzdem akzeptiert werden?");
    if (!dialoge().frage(text)) return 1;
  }
  return 0;
}

void nummernweitergeben(Datenbank& db, const QVector<Nummernwechsel>& wechsel) {
  if (wechsel.isEmpty()) return;
  // One pass per table through an indexed list of the changes, however many numbers change.
  db.ausfuehren("drop table if exists temp.ebrix_nummernwechsel");
  db.ausfuehren("create temp table ebrix_nummernwechsel(alt TEXT COLLATE NOCASE, neu TEXT, eber INTEGER)");
  for (const Nummernwechsel& w : wechsel)
    db.ausfuehren("insert into temp.ebrix_nummernwechsel(alt, neu, eber) values (?, ?, ?)",
                  {w.alt, w.neu, w.eber ? 1 : 0});
  db.ausfuehren("create index temp.ebrix_nummernwechsel_alt on ebrix_nummernwechsel(alt)");
  struct Ziel {
    const char* tabelle;
    const char* feld;
    bool nureber;
  };
  static const Ziel ziele[] = {{"Ferkelverkauf", "Muttersau", false},
                               {"Verluste", "Muttersau", false},
                               {"Verschiebung", "Zu_Saunr", false},
                               {"Belegung", "Ebernr", true}};
  for (const Ziel& z : ziele) {
    const QString bedingung =
        QString("w.alt = \"%1\".\"%2\"%3").arg(z.tabelle, z.feld, z.nureber ? " and w.eber = 1" : "");
    db.ausfuehren(QString("update \"%1\" set \"%2\" = (select w.neu from temp.ebrix_nummernwechsel w where %3 "
                          "limit 1) where exists (select 1 from temp.ebrix_nummernwechsel w where %3)")
                      .arg(z.tabelle, z.feld, bedingung));
  }
  db.ausfuehren("drop table temp.ebrix_nummernwechsel");
}

Speicherergebnis schweinspeichern(Datenbank& db, const Tierdaten& d, qint64 eigeneId) {
  listeneuladen = 1;
  const bool aendern = eigeneId > 0;
  const QString nummer = feldtext(d.nummer, tierbreite::nummer);

  QString altenummer, altart;
  if (aendern) {
    Abfrage a = db.abfrage("select Nummer, Art from Sauen where ID = ?", {eigeneId});
    if (!a.naechste()) throw DatenbankFehler("Das Tier ist nicht mehr in der Datenbank gespeichert.");
    altenummer = sqltext(a.wert(0));
    altart = sqltext(a.wert(1));
    // Only informs; the save goes on. Asked before the write so no transaction waits on the user.
    if (!d.abgangsdatum.trimmed().isEmpty() && istdatum(d.abgangsdatum.trimmed())) {
      wartezeitpruefen(eigeneId, nummer, d.abgangsdatum.trimmed());
    }
  }

  Felder f;
  if (!aendern) {
    f << qMakePair(QStringLiteral("Selektiert"), QVariant(QString()));
    f << qMakePair(QStringLiteral("Status"), QVariant(QString()));
  }
  auto setze = [&f](const char* feld, const QVariant& v) { f << qMakePair(QString::fromUtf8(feld), v); };
  setze("Art", feldtext(d.art, 6));
  setze("Nummer", nummer);
  setze("Gruppe", feldtext(d.gruppe, tierbreite::gruppe));
  setze("Stallnr", feldtext(d.stallnr, tierbreite::stallnr));
  setze("BoxDatum", feldDatum(d.boxdatum));
  setze("Ohrmarke", feldtext(d.ohrmarke, tierbreite::ohrmarke));
  setze("Tätowierung", feldtext(d.taetowierung, tierbreite::taetowierung));
  setze("Geburtsdatum", feldDatum(d.geburtsdatum));
  setze("Rasse", feldtext(d.rasse, tierbreite::rasse));
  setze("Infos", feldtext(d.infos, tierbreite::infos));
  setze("Statusabfrage", d.statusignorieren ? QStringLiteral("N") : QString());
  setze("Belegungsart", tiersicht(d.art).besamungsart ? QVariant(feldtext(d.belegungsart, 1)) : QVariant());
  setze("Mechanische_Amme", d.amme ? QStringLiteral("J") : QStringLiteral("N"));
  setze("Zugangsdatum", feldDatum(d.zugangsdatum));
  setze("Zugangsgewicht_kg", double(zahlwert(d.zugangsgewicht)));
  setze("Einkaufspreis", double(zahlwert(d.einkaufspreis)));
  setze("Zugangsgrund", feldtext(d.zugangsgrund, tierbreite::grund));
  setze("Lieferant", feldtext(d.lieferant, tierbreite::kunde));
  setze("Abgangsdatum", feldDatum(d.abgangsdatum));
  setze("Abgangsgewicht_kg", double(zahlwert(d.abgangsgewicht)));
  setze("Verkaufspreis", double(zahlwert(d.verkaufspreis)));
  setze("Abgangsgrund", feldtext(d.abgangsgrund, tierbreite::grund));
  setze("Abnehmer", feldtext(d.abnehmer, tierbreite::kunde));
  setze("Anz_Belegungen", qlonglong(zahlwert(d.hinweise[0])));
  setze("Anz_Ferkelungen", qlonglong(zahlwert(d.hinweise[1])));
  setze("Anz_Ferkel_Gesamt", qlonglong(zahlwert(d.hinweise[2])));
  setze("Anz_Ferkel_Lebend", qlonglong(zahlwert(d.hinweise[3])));

  Speicherergebnis e;
  Transaktion t(db);
  if (aendern) {
    db.aendern("Sauen", eigeneId, f);
    e.id = eigeneId;
  } else {
    e.id = db.einfuegen("Sauen", f);
  }
  const QPair<QString, QString> listen[] = {
      {feldtext(d.gruppe, tierbreite::gruppe), QStringLiteral("Stammdaten_Gruppe")},
      {feldtext(d.stallnr, tierbreite::stallnr), QStringLiteral("Stammdaten_Stallnummer")},
      {feldtext(d.rasse, tierbreite::rasse), QStringLiteral("Stammdaten_Rasse")},
      {feldtext(d.zugangsgrund, tierbreite::grund), QStringLiteral("Stammdaten_Zugangsgrund")},
      {feldtext(d.lieferant, tierbreite::kunde), QStringLiteral("Stammdaten_Kunde")},
      {feldtext(d.abgangsgrund, tierbreite::grund), QStringLiteral("Stammdaten_Abgangsgrund")}};
  for (const auto& [text, tabelle] : listen)
    if (stammdatenergaenzen(text, tabelle) == stammdatenhinzugefuegt) e.stichworte << NeuesStichwort{tabelle, text};
  if (aendern && nummer != altenummer)
    nummernweitergeben(db, {{altenummer, nummer, altart == QLatin1String("Eber") || d.art == QLatin1String("Eber")}});
  t.bestaetigen();
  return e;
}

}  // namespace ebrix
