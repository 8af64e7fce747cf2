/*
 * Enters and changes one animal in the Sauen table: reading a row into Tierdaten, checking the
 * input, saving it together with the number change it causes in other tables, and the template
 * file of default values for new animals. Tierdaten is the plain record passed between the form
 * (daten, anzeigen) and the database functions, so those run without widgets. EB_Neues_Schwein
 * builds its widgets, fills the combo boxes from the Stammdaten tables and then fills the form
 * from the template or from the row selected in the list behind it; the OK buttons run
 * eingabenpruefen and then schweinspeichern. Gitterzugriff forwards list calls to a grid and does
 * nothing when none is set.
 */
#include "mainwindow/tiereingabe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/einstellungsnamen.h"
#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/formulartasten.h"
#include "core/hilfe.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "platform/sanduhr.h"
#include "core/schadensmeldung.h"
#include "core/stammlisten.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"
#include "platform/ton.h"

namespace ebrix {

namespace {

// A date box for the database: Null when empty, else the date it shows. Text that is no date is
// handed on as it is, so the database layer refuses it instead of storing Null silently.
QVariant feldDatum(const QString& s) {
  const QString t = s.trimmed();
  if (t.isEmpty()) return {};
  const QDate d = datumlesen(t);
  return d.isValid() ? QVariant(d) : QVariant(t);
}

// An empty box is allowed; only non-empty text that istdatum rejects counts as wrong.
bool datumfalsch(const QString& s) {
  const QString t = s.trimmed();
  return !t.isEmpty() && !istdatum(t);
}

// A number box's text from a file: two decimals with a comma, "0,00" when it would not fit.
QString zahlbox(const QString& s, int breite) {
  // With breite 6, a value formatted as "1234,50" has 7 characters and is replaced by "0,00".
  const QString z = zahlformat(s.trimmed(), 2);
  return z.size() > breite ? QStringLiteral("0,00") : z;
}

// Another animal with this value in the field? Compared case-blind, umlauts included.
bool doppelt(Datenbank& db, const QString& feld, const QString& wert, qint64 eigeneId) {
  // eigeneId keeps the animal being changed from matching its own row; a new animal passes 0.
  return stammdatenvorhanden(db, QStringLiteral("Sauen"), feld, sqltext(wert), eigeneId);
}

}  // namespace

// The order is the order of kom[0], so index 0 is "Sau", the kind the form selects at first.
const QStringList& tierarten() {
  static const QStringList a{QStringLiteral("Sau"), QStringLiteral("Eber"), QStringLiteral("Mast"),
                             QStringLiteral("Ferkel")};
  return a;
}

// Only Sau shows the nurse box and the information frame, only Eber the breeding-type box; Mast
// and Ferkel show neither. schweinspeichern stores Belegungsart only where besamungsart is true.
Tiersicht tiersicht(const QString& art) {
  Tiersicht s;
  s.amme = art == QLatin1String("Sau");
  s.informationen = s.amme;
  s.besamungsart = art == QLatin1String("Eber");
  return s;
}

QString nummervorschlag(const QString& bisher, bool automatisch) {
  // The previous number plus one, only when it is all digits: "0099" gives "100", "A12" gives "",
  // and an empty previous number gives "1".
  if (!automatisch) return {};
  for (const QChar c : bisher)
    if (c < u'0' || c > u'9') return {};
  // At most 18 digits keeps the value and its increment within the unsigned 64-bit range.
  if (bisher.size() > 18) return {};
  const QString n = QString::number(bisher.toULongLong() + 1);
  // A proposal longer than the number field gives "" rather than a cut number.
  return n.size() > tierbreite::nummer ? QString() : n;
}

// Leaves art, nummer, amme and statusignorieren as they were, so the previous animal's kind stays
// chosen and its number can seed the next proposal.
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
  // Amount and weight boxes start at "0,00", not empty, and the breeding type at "N".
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
  // Lines are counted from 1; a field whose line the file lacks keeps its current value, so a
  // short file changes only its first fields.
  const int n = int(zeilen.size());
  auto zeile = [&](int nr) { return zeilen.at(nr - 1); };
  // A kind not in tierarten keeps the one already set.
  if (n >= 1 && tierarten().contains(zeile(1))) d.art = zeile(1);
  auto text = [&](int nr, QString& ziel, int breite) {
    // Texts are trimmed and cut to the field width, so an overlong line cannot overflow the box.
    if (n >= nr) ziel = zeile(nr).trimmed().left(breite);
  };
  text(2, d.gruppe, tierbreite::gruppe);
  text(3, d.stallnr, tierbreite::stallnr);
  text(4, d.ohrmarke, tierbreite::ohrmarke);
  text(5, d.taetowierung, tierbreite::taetowierung);
  text(6, d.rasse, tierbreite::rasse);
  // Anything but "K", an empty line included, becomes "N".
  if (n >= 7) d.belegungsart = zeile(7) == QLatin1String("K") ? QStringLiteral("K") : QStringLiteral("N");
  text(8, d.zugangsgrund, tierbreite::grund);
  text(9, d.lieferant, tierbreite::kunde);
  text(10, d.abgangsgrund, tierbreite::grund);
  text(11, d.abnehmer, tierbreite::kunde);
  // Files of at most 11 lines leave remarks, dates and amounts untouched.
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

// Returns false for a missing or unreadable file; d is then unchanged.
bool vorgabenlesen(const QString& pfad, Tierdaten& d) {
  if (!QFileInfo(pfad).isFile()) return false;
  QStringList zeilen;
  if (!textdateiLesen(pfad, &zeilen)) return false;
  vorgabenanwenden(zeilen, d);
  return true;
}

// The number is proposed from the previous one before the template is applied; the template
// carries no number, so it cannot overwrite the proposal. A non-zero NummerHochzaehlen turns
// counting on.
void neuestiervorbelegen(Tierdaten& d) {
  tierleeren(d);
  d.nummer = nummervorschlag(d.nummer, einstellungszahl[ez::NummerHochzaehlen] != 0);
  vorgabenlesen(vorgabendatei(), d);
}

bool tierlesen(Datenbank& db, qint64 id, Tierdaten* d) {
  // Returns false and leaves d untouched when no row has this ID; otherwise dates go through
  // datumergaenzen and amounts through zahlformat with two decimals.
  Abfrage a = db.abfrage("select * from Sauen where ID = ?", {id});
  if (!a.naechste()) return false;
  auto t = [&](const char* feld) { return sqltext(a.wert(QString::fromUtf8(feld))); };
  auto datum = [&](const char* feld) { return datumergaenzen(t(feld)); };
  auto zahl = [&](const char* feld) { return zahlformat(t(feld), 2); };
  // An unknown kind in the row keeps d->art as it was.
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
  // Here only "N" stays N; any other value, an empty one included, becomes "K".
  d->belegungsart = t("Belegungsart") == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("K");
  d->amme = t("Mechanische_Amme") == QLatin1String("J");
  // The ten hints fill bezhinweis[0] to [9] in the order of hinweistitel: four counts, then six
  // dates.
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
  // Errors block saving, warnings only ask. All errors are gathered so one message lists them; the
  // ear tag and tattoo lookups run only when there are none.
  Eingabebefunde b;
  // A duplicate number is only looked for when a number is given.
  if (d.nummer.trimmed().isEmpty())
    b.fehler << QStringLiteral("...die Sau-Nummer angegeben werden muß.");
  else if (doppelt(db, QStringLiteral("Nummer"), d.nummer, eigeneId))
    b.fehler << QStringLiteral("...die Saunummer bereits existiert.");
  if (datumfalsch(d.geburtsdatum)) b.fehler << QStringLiteral("...das Geburtsdatum nicht korrekt ist.");
  if (datumfalsch(d.zugangsdatum)) b.fehler << QStringLiteral("...das Zugangsdatum nicht korrekt ist.");
  if (datumfalsch(d.abgangsdatum)) b.fehler << QStringLiteral("...das Abgangsdatum nicht korrekt ist.");
  if (datumfalsch(d.boxdatum)) b.fehler << QStringLiteral("...das Box-Datum nicht korrekt ist.");
  if (!b.fehler.isEmpty()) return b;
  // An empty ear tag or tattoo is never a duplicate.
  if (!d.ohrmarke.trimmed().isEmpty() && doppelt(db, QStringLiteral("Ohrmarke"), d.ohrmarke, eigeneId))
    b.warnungen << QStringLiteral("...die Ohrmarke bereits existiert.");
  if (taetowierungpruefen && !d.taetowierung.trimmed().isEmpty() &&
      doppelt(db, QStringLiteral("Tätowierung"), d.taetowierung, eigeneId))
    b.warnungen << QStringLiteral("...die Tätowierungs-Nummer bereits existiert.");
  return b;
}

int eingabenpruefen(Datenbank& db, const Tierdaten& d, qint64 eigeneId) {
  // Returns 1 when the data must not be saved (an error, or the user declined a warning), else 0;
  // the tattoo lookup runs only while OhneTaetowierwarnung is 0.
  const Eingabebefunde b = eingabenbefunde(db, d, eigeneId, einstellungszahl[ez::OhneTaetowierwarnung] == 0);
  if (!b.fehler.isEmpty()) {
    dialoge().meldung(eingabefehlertext(b.fehler), Symbol::Information);
    return 1;
  }
  if (!b.warnungen.isEmpty()) {
    QString text = befundtext(QStringLiteral("Bitte beachten:"), b.warnungen);
    text += zeilenumbruch + QStringLiteral("Sollen die Daten trotzdem akzeptiert werden?");
    if (!dialoge().frage(text)) return 1;
  }
  return 0;
}

void nummernweitergeben(Datenbank& db, const QVector<Nummernwechsel>& wechsel) {
  if (wechsel.isEmpty()) return;
  // One pass per table through an indexed list of the changes, however many numbers change.
  db.ausfuehren("drop table if exists temp.ebrix_nummernwechsel");
  // alt compares case-blind for ASCII letters (NOCASE), so a reference written "s12" follows a
  // change of "S12".
  db.ausfuehren("create temp table ebrix_nummernwechsel(alt TEXT COLLATE NOCASE, neu TEXT, eber INTEGER)");
  QJsonArray liste;
  // The changes travel as one JSON parameter, [[alt, neu, eber], ...], so no number is pasted into
  // SQL text.
  for (const Nummernwechsel& w : wechsel) liste.append(QJsonArray{w.alt, w.neu, w.eber ? 1 : 0});
  db.ausfuehren("insert into temp.ebrix_nummernwechsel(alt, neu, eber) select json_extract(value, '$[0]'), "
                "json_extract(value, '$[1]'), json_extract(value, '$[2]') from json_each(?)",
                {QString::fromUtf8(QJsonDocument(liste).toJson(QJsonDocument::Compact))});
  db.ausfuehren("create index temp.ebrix_nummernwechsel_alt on ebrix_nummernwechsel(alt)");
  struct Ziel {
    const char* tabelle;
    const char* feld;
    bool nureber;
  };
  // Belegung.Ebernr follows only boars (eber 1); the other three columns follow any animal.
  static const Ziel ziele[] = {{"Ferkelverkauf", "Muttersau", false},
                               {"Verluste", "Muttersau", false},
                               {"Verschiebung", "Zu_Saunr", false},
                               {"Belegung", "Ebernr", true}};
  for (const Ziel& z : ziele) {
    // For Belegung the condition reads w.alt = "Belegung"."Ebernr" and w.eber = 1.
    const QString bedingung =
        QString("w.alt = \"%1\".\"%2\"%3").arg(z.tabelle, z.feld, z.nureber ? " and w.eber = 1" : "");
    // Only rows with a matching old number are written (where exists); limit 1 takes one new
    // number should two changes share an old one.
    db.ausfuehren(QString("update \"%1\" set \"%2\" = (select w.neu from temp.ebrix_nummernwechsel w where %3 "
                          "limit 1) where exists (select 1 from temp.ebrix_nummernwechsel w where %3)")
                      .arg(z.tabelle, z.feld, bedingung));
  }
  db.ausfuehren("drop table temp.ebrix_nummernwechsel");
}

// Saves a new animal (eigeneId 0) or changes row eigeneId; every write below runs in one
// transaction. Throws DatenbankFehler when the row to change is gone, which the form reports.
Tierspeicherergebnis schweinspeichern(Datenbank& db, const Tierdaten& d, qint64 eigeneId) {
  listeneuladen = 1;
  const bool aendern = eigeneId > 0;
  const QString nummer = feldtext(d.nummer, tierbreite::nummer);

  QString altenummer, altart;
  if (aendern) {
    // The old number and kind are read so a number change can be passed on and a former boar still
    // counts as one.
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
    // A new row starts unselected with an empty status; a change leaves both as they are.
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
  // Status ignored is stored as "N", otherwise as empty text.
  setze("Statusabfrage", d.statusignorieren ? QStringLiteral("N") : QString());
  // Only a boar stores a breeding type; other kinds get Null.
  setze("Belegungsart", tiersicht(d.art).besamungsart ? QVariant(feldtext(d.belegungsart, 1)) : QVariant());
  setze("Mechanische_Amme", d.amme ? QStringLiteral("J") : QStringLiteral("N"));
  setze("Zugangsdatum", feldDatum(d.zugangsdatum));
  // Amounts and weights as typed: single precision turned 1234567,89 into 1234567,88.
  setze("Zugangsgewicht_kg", geldwert(d.zugangsgewicht));
  setze("Einkaufspreis", geldwert(d.einkaufspreis));
  setze("Zugangsgrund", feldtext(d.zugangsgrund, tierbreite::grund));
  setze("Lieferant", feldtext(d.lieferant, tierbreite::kunde));
  setze("Abgangsdatum", feldDatum(d.abgangsdatum));
  setze("Abgangsgewicht_kg", geldwert(d.abgangsgewicht));
  setze("Verkaufspreis", geldwert(d.verkaufspreis));
  setze("Abgangsgrund", feldtext(d.abgangsgrund, tierbreite::grund));
  setze("Abnehmer", feldtext(d.abnehmer, tierbreite::kunde));
  // The counts come back from the information labels' text and are stored as whole numbers.
  setze("Anz_Belegungen", qlonglong(zahlwert(d.hinweise[0])));
  setze("Anz_Ferkelungen", qlonglong(zahlwert(d.hinweise[1])));
  setze("Anz_Ferkel_Gesamt", qlonglong(zahlwert(d.hinweise[2])));
  setze("Anz_Ferkel_Lebend", qlonglong(zahlwert(d.hinweise[3])));

  Tierspeicherergebnis e;
  // Everything from here to bestaetigen is one transaction: the row, the master list entries and
  // the number change.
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
  // Entries the master list reports as newly added are returned so the form can add them to its
  // combo boxes.
  for (const auto& [text, tabelle] : listen)
    if (stammdatenergaenzen(text, tabelle) == stammdatenhinzugefuegt) e.stichworte << NeuesStichwort{tabelle, text};
  // The change counts as a boar's when the animal was or now is a boar, so Belegung.Ebernr follows
  // even when the kind changes.
  if (aendern && nummer != altenummer)
    nummernweitergeben(db, {{altenummer, nummer, altart == QLatin1String("Eber") || d.art == QLatin1String("Eber")}});
  t.bestaetigen();
  return e;
}

// ---------------------------------------------------------------- main list behind the interface

int Gitterzugriff::zeilenanzahl() const { return gitter_ ? gitter_->zeilenanzahl() : 0; }
// Each call does nothing, or gives 0, empty text or false, when no grid is attached.
int Gitterzugriff::aktuellezeile() const { return gitter_ ? gitter_->aktuellezeile() : 0; }
void Gitterzugriff::aktuellezeilesetzen(int zeile) {
  if (gitter_) gitter_->aktuellezeile(zeile);
}
QString Gitterzugriff::zellentext(int zeile, const QString& spalte) const {
  return gitter_ ? gitter_->zellentext(zeile, spalte) : QString();
}
bool Gitterzugriff::zeilemarkiert(int zeile) const { return gitter_ && gitter_->zeilemarkiert(zeile); }
void Gitterzugriff::zeilemarkieren(int zeile, bool markiert) {
  if (gitter_) gitter_->zeilemarkiert(zeile, markiert);
}
void Gitterzugriff::neuladen() {
  // Nothing happens when no reload function was given.
  if (neuladen_) neuladen_();
}

// ---------------------------------------------------------------- window

EB_Neues_Schwein::EB_Neues_Schwein(const QString& modus, Listenzugriff* liste, QWidget* eltern)
    : QDialog(eltern), aendern_(modus == QStringLiteral("Ändern")), liste_(liste) {
  setObjectName("EB_Neues_Schwein");
  setWindowTitle("Schweine (Sauen/Eber/Masttiere) eingeben / ändern");
  setModal(true);

  // Line edits are limited to the field width, so typed text fits its column.
  auto box = [this](const QString& name, int breite) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(breite);
    return e;
  };
  // liste makes a fixed list; the other boxes are editable with NoInsert, so typed text is not
  // added to the list by the box itself; new entries come through auswahlergaenzen after saving.
  auto auswahl = [this](int i, bool liste) {
    kom[i] = new QComboBox;
    kom[i]->setObjectName(QString("kom_%1").arg(i));
    kom[i]->setEditable(!liste);
    if (!liste) kom[i]->setInsertPolicy(QComboBox::NoInsert);
    kom[i]->setMinimumWidth(160);
    return kom[i];
  };
  auto beschriftung = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };

  // kom[0] (kind) and kom[4] (breeding type) are fixed lists, the other seven editable.
  for (int i = 0; i < 9; ++i) auswahl(i, i == 0 || i == 4);
  // t holds number, ear tag, tattoo and remarks; tdat birth, arrival, departure and box dates; tz
  // arrival weight, purchase price, departure weight and selling price; only tz[0] uses the weight
  // width.
  static const int tbreite[4] = {tierbreite::nummer, tierbreite::ohrmarke, tierbreite::taetowierung, tierbreite::infos};
  for (int i = 0; i < 4; ++i) {
    t[i] = box(QString("t_%1").arg(i), tbreite[i]);
    tdat[i] = box(QString("tdat_%1").arg(i), tierbreite::datum);
    tz[i] = box(QString("tz_%1").arg(i), i == 0 ? tierbreite::gewicht : tierbreite::zahl);
    tz[i]->setAlignment(Qt::AlignRight);
    calender[i] = new QToolButton;
    calender[i]->setObjectName(QString("calender_%1").arg(i));
    calender[i]->setText("...");
    calender[i]->setToolTip("Kalender");
  }
  konamme = new QCheckBox("Mechanische Amme");
  konamme->setObjectName("konamme");
  konstatus = new QCheckBox("Status ignorieren (nur aktivieren, wenn Sau nicht mehr belegt wird)");
  konstatus->setObjectName("konstatus");
  bezhieb20 = beschriftung("Besamungsart:");
  bezhieb20->setObjectName("bezhieb_20");

  auto datumzeile = [this](int i) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(tdat[i]);
    h->addWidget(calender[i]);
    h->addStretch();
    return w;
  };

  static const char* const rahmentitel[4] = {"Tier-Informationen", "Tierdaten", "Zugangsdaten", "Abgangsdaten"};
  for (int i = 0; i < 4; ++i) {
    Rahmen1[i] = new QGroupBox(QString::fromUtf8(rahmentitel[i]));
    Rahmen1[i]->setObjectName(QString("Rahmen1_%1").arg(i));
  }

  // Tierdaten
  auto* g = new QGridLayout(Rahmen1[1]);
  int z = 0;
  // Puts a label and a widget into the next row of the given grid and advances z, which each frame
  // resets to 0.
  auto zeile = [&](QGridLayout* gl, const char* text, QWidget* w) {
    gl->addWidget(beschriftung(text), z, 0);
    gl->addWidget(w, z++, 1);
  };
  zeile(g, "Art:", kom[0]);
  zeile(g, "Sau-Nummer:", t[0]);
  g->addWidget(konamme, z++, 1);
  zeile(g, "Gruppe:", kom[1]);
  zeile(g, "Stallnr / Box:", kom[2]);
  zeile(g, "Box-Zuordnung:", datumzeile(3));
  zeile(g, "Ohrmarke:", t[1]);
  zeile(g, "Tätowierung-Nr:", t[2]);
  zeile(g, "Geburtsdatum:", datumzeile(0));
  zeile(g, "Rasse:", kom[3]);
  zeile(g, "Bemerkungen:", t[3]);
  g->addWidget(bezhieb20, z, 0);
  g->addWidget(kom[4], z++, 1);
  g->addWidget(konstatus, z++, 0, 1, 2);
  g->setRowStretch(z, 1);  // space left over when boxes are hidden goes below them

  // Tier-Informationen
  static const char* const hinweistitel[10] = {
      "Anzahl Belegungen:", "Anzahl Ferkelungen:", "Anzahl Ferkel gesamt:", "Anzahl Ferkel lebend:",
      "Letzte Belegung:",   "Letzte Ferkelung:",   "Nächste Belegung:",     "Nächste Ferkelung:",
      "Letzte Trächtigkeit:", "Letzte Absetzung:"};
  auto* gi = new QGridLayout(Rahmen1[0]);
  for (int i = 0; i < 10; ++i) {
    bezhinweis[i] = new QLabel;
    bezhinweis[i]->setObjectName(QString("bezhinweis_%1").arg(i));
    gi->addWidget(beschriftung(hinweistitel[i]), i, 0);
    gi->addWidget(bezhinweis[i], i, 1);
  }
  gi->setRowStretch(10, 1);

  // Zugangsdaten
  auto* gz = new QGridLayout(Rahmen1[2]);
  z = 0;
  zeile(gz, "Zugangsdatum:", datumzeile(1));
  zeile(gz, "Zugangsgewicht (kg):", tz[0]);
  zeile(gz, "Einkaufspreis:", tz[1]);
  zeile(gz, "Zugangsgrund:", kom[5]);
  zeile(gz, "Lieferant:", kom[6]);
  gz->setRowStretch(z, 1);

  // Abgangsdaten
  auto* ga = new QGridLayout(Rahmen1[3]);
  z = 0;
  zeile(ga, "Abgangsdatum:", datumzeile(2));
  zeile(ga, "Abgangsgewicht (kg):", tz[2]);
  zeile(ga, "Verkaufspreis:", tz[3]);
  zeile(ga, "Abgangsgrund:", kom[7]);
  zeile(ga, "Abnehmer:", kom[8]);
  ga->setRowStretch(z, 1);

  standard = new QPushButton("Als &Standardmaske sichern");
  oknaechster[1] = new QPushButton("OK &Vorheriger");
  oknaechster[0] = new QPushButton("OK &Nächster");
  comhilfe = new QPushButton("&Hilfe");
  ok = new QPushButton("&OK");
  cmdabbrechen = new QPushButton("&Abbrechen");
  standard->setObjectName("standard");
  oknaechster[0]->setObjectName("oknaechster_0");
  oknaechster[1]->setObjectName("oknaechster_1");
  comhilfe->setObjectName("comhilfe");
  ok->setObjectName("ok");
  cmdabbrechen->setObjectName("cmdabbrechen");
  auto* knoepfe = new QHBoxLayout;
  // With autoDefault off, focus on a button does not make it the one Enter presses.
  for (QPushButton* b : {standard, oknaechster[1], oknaechster[0], comhilfe, ok, cmdabbrechen}) {
    b->setAutoDefault(false);
    knoepfe->addWidget(b);
  }

  auto* raster = new QGridLayout;
  raster->addWidget(Rahmen1[1], 0, 0);
  raster->addWidget(Rahmen1[0], 0, 1);
  raster->addWidget(Rahmen1[2], 1, 0);
  raster->addWidget(Rahmen1[3], 1, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(raster);
  v->addLayout(knoepfe);

  // One calendar serves all four date buttons; kalenderwahl ties each button to its date box.
  calend = new QCalendarWidget(this);
  calend->setObjectName("calend");

  // The handler families.
  for (int i = 0; i < 4; ++i) {
    datumsfeld(tdat[i]);
    zahlenfeld(tz[i], 2);
    textfeld(t[i]);
    kalenderwahl(calend, calender[i], tdat[i]);
  }
  auswahlfeld(kom[0], 0);
  auswahlfeld(kom[4], 0);
  for (int i : {1, 3, 5, 6, 7, 8}) auswahlfeld(kom[i], 20);
  auswahlfeld(kom[2], tierbreite::stallnr);
  enteralstab(konamme);
  hilfeknopf(comhilfe, QStringLiteral("EB_Neues_Schwein"));
  schliessenknopf(cmdabbrechen, this);
  connect(ok, &QPushButton::clicked, this, &EB_Neues_Schwein::ok_Click);
  connect(oknaechster[0], &QPushButton::clicked, this, [this] { oknaechster_Click(0); });
  connect(oknaechster[1], &QPushButton::clicked, this, [this] { oknaechster_Click(1); });
  connect(standard, &QPushButton::clicked, this, &EB_Neues_Schwein::standard_Click);
  // Changing the kind shows or hides the boxes that belong to it.
  connect(kom[0], &QComboBox::currentIndexChanged, this, [this] { kom_Click(0); });

  // Tab order runs through the form's fields top to bottom, then the buttons, the calendar buttons
  // and the status box last.
  QWidget* reihe[] = {kom[0], t[0],    konamme, kom[1], kom[2], tdat[3], t[1],   t[2],   tdat[0],
                      kom[3], t[3],    kom[4],  tdat[1], tz[0], tz[1],   kom[5], kom[6], tdat[2],
                      tz[2],  tz[3],   kom[7],  kom[8],  oknaechster[0], comhilfe, ok, cmdabbrechen,
                      standard, oknaechster[1], calender[0], calender[1], calender[2], calender[3], konstatus};
  tabreihenfolge(QList<QWidget*>(std::begin(reihe), std::end(reihe)));

  // Form_Load
  {
    Listenumbau umbau(kom[0]);
    kom[0]->addItems(tierarten());
  }
  {
    Listenumbau umbau(kom[4]);
    kom[4]->addItems({"N", "K"});
  }
  // The lists are filled and Sau selected before eingabenvorbelegen, which starts from daten(), so
  // the kind chosen here carries into a new animal.
  listenfuellen();
  regelwaehlen(kom[0], 0);
  kom_Click(0);
  eingabenvorbelegen();
}

void EB_Neues_Schwein::listenfuellen() {
  Datenbank& db = datenbank();
  auto fuellen = [&db](const char* tabelle, std::initializer_list<QComboBox*> boxen) {
    // Inhalt is read in the order the query returns it; nothing is sorted or deduplicated here.
    Abfrage a = db.abfrage(QString("select Inhalt from \"%1\"").arg(QString::fromUtf8(tabelle)));
    QStringList eintraege;
    while (a.naechste()) eintraege << sqltext(a.wert(0));
    for (QComboBox* b : boxen) {
      Listenumbau umbau(b);
      b->addItems(eintraege);
    }
  };
  fuellen("Stammdaten_Gruppe", {kom[1]});
  fuellen("Stammdaten_Stallnummer", {kom[2]});
  fuellen("Stammdaten_Rasse", {kom[3]});
  fuellen("Stammdaten_Zugangsgrund", {kom[5]});
  // One customer list fills both the supplier and the buyer box.
  fuellen("Stammdaten_Kunde", {kom[6], kom[8]});
  fuellen("Stammdaten_Abgangsgrund", {kom[7]});
}

void EB_Neues_Schwein::kom_Click(int index) {
  // Only the kind box reacts; other indexes return at once.
  if (index != 0) return;
  const Tiersicht s = tiersicht(kom[0]->currentText());
  konamme->setVisible(s.amme);
  bezhieb20->setVisible(s.besamungsart);
  kom[4]->setVisible(s.besamungsart);
  Rahmen1[0]->setVisible(s.informationen);
}

Tierdaten EB_Neues_Schwein::daten() const {
  // Copies every box as text without checking; eingabenbefunde and schweinspeichern judge and
  // convert the values.
  Tierdaten d;
  d.art = kom[0]->currentText();
  d.nummer = t[0]->text();
  d.amme = konamme->isChecked();
  d.gruppe = kom[1]->currentText();
  d.stallnr = kom[2]->currentText();
  d.boxdatum = tdat[3]->text();
  d.ohrmarke = t[1]->text();
  d.taetowierung = t[2]->text();
  d.geburtsdatum = tdat[0]->text();
  d.rasse = kom[3]->currentText();
  d.infos = t[3]->text();
  d.belegungsart = kom[4]->currentText();
  d.statusignorieren = konstatus->isChecked();
  d.zugangsdatum = tdat[1]->text();
  d.zugangsgewicht = tz[0]->text();
  d.einkaufspreis = tz[1]->text();
  d.zugangsgrund = kom[5]->currentText();
  d.lieferant = kom[6]->currentText();
  d.abgangsdatum = tdat[2]->text();
  d.abgangsgewicht = tz[2]->text();
  d.verkaufspreis = tz[3]->text();
  d.abgangsgrund = kom[7]->currentText();
  d.abnehmer = kom[8]->currentText();
  for (int i = 0; i < 10; ++i) d.hinweise[i] = bezhinweis[i]->text();
  return d;
}

void EB_Neues_Schwein::anzeigen(const Tierdaten& d) {
  // A kind not in the list leaves the selection as it is; kom_Click runs anyway so the boxes shown
  // match the kind on screen.
  const int art = kom[0]->findText(d.art, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (art >= 0) regelwaehlen(kom[0], art);
  kom_Click(0);
  regelschreiben(t[0], d.nummer);
  konamme->setChecked(d.amme);
  regelschreiben(kom[1], d.gruppe);
  regelschreiben(kom[2], d.stallnr);
  regelschreiben(tdat[3], d.boxdatum);
  regelschreiben(t[1], d.ohrmarke);
  regelschreiben(t[2], d.taetowierung);
  regelschreiben(tdat[0], d.geburtsdatum);
  regelschreiben(kom[3], d.rasse);
  regelschreiben(t[3], d.infos);
  // "K" selects index 1, any other type index 0 ("N"), following the order the constructor added.
  regelwaehlen(kom[4], d.belegungsart == QLatin1String("K") ? 1 : 0);
  konstatus->setChecked(d.statusignorieren);
  regelschreiben(tdat[1], d.zugangsdatum);
  regelschreiben(tz[0], d.zugangsgewicht);
  regelschreiben(tz[1], d.einkaufspreis);
  regelschreiben(kom[5], d.zugangsgrund);
  regelschreiben(kom[6], d.lieferant);
  regelschreiben(tdat[2], d.abgangsdatum);
  regelschreiben(tz[2], d.abgangsgewicht);
  regelschreiben(tz[3], d.verkaufspreis);
  regelschreiben(kom[7], d.abgangsgrund);
  regelschreiben(kom[8], d.abnehmer);
  for (int i = 0; i < 10; ++i) bezhinweis[i]->setText(d.hinweise[i]);
}

void EB_Neues_Schwein::eingabenvorbelegen() {
  Tierdaten d = daten();
  // A new animal hides "OK Vorheriger" and is filled from the previous number and the template.
  if (!aendern_) {
    oknaechster[1]->hide();
    neuestiervorbelegen(d);
    anzeigen(d);
    return;
  }
  // Without a list, or on a row below 1, id_ stays 0: the form shows nothing and schweinspeichern
  // refuses to save.
  const int zeile = liste_ ? liste_->aktuellezeile() : 0;
  id_ = zeile > 0 ? liste_->zellentext(zeile, QStringLiteral("ID")).toLongLong() : 0;
  if (id_ > 0 && tierlesen(datenbank(), id_, &d)) anzeigen(d);
}

// eingabefehler becomes 1 when the data must not be saved; the OK handlers stop on it.
void EB_Neues_Schwein::eingabenpruefen() { eingabefehler = ebrix::eingabenpruefen(datenbank(), daten(), aendern_ ? id_ : 0); }

bool EB_Neues_Schwein::schweinspeichern() {
  // Changing with no animal chosen is refused before any write.
  if (aendern_ && id_ <= 0) {
    dialoge().meldung("Es ist kein Tier zum Ändern ausgewählt.", Symbol::Information);
    return false;
  }
  Tierspeicherergebnis e;
  try {
    e = ebrix::schweinspeichern(datenbank(), daten(), aendern_ ? id_ : 0);
  } catch (const DatenbankFehler& f) {
    datenbankfehlermelden(datenbank(), f, Symbol::Kritisch,
                          "Das Tier konnte nicht gespeichert werden:" + zeilenumbruch + zeilenumbruch + f.meldung);
    return false;
  }
  // New master entries go into the matching boxes so they can be picked without reopening the
  // form; customers into both the supplier and the buyer box.
  for (const NeuesStichwort& s : e.stichworte) {
    if (s.tabelle == QLatin1String("Stammdaten_Gruppe")) auswahlergaenzen(kom[1], s.text);
    else if (s.tabelle == QLatin1String("Stammdaten_Stallnummer")) auswahlergaenzen(kom[2], s.text);
    else if (s.tabelle == QLatin1String("Stammdaten_Rasse")) auswahlergaenzen(kom[3], s.text);
    else if (s.tabelle == QLatin1String("Stammdaten_Zugangsgrund")) auswahlergaenzen(kom[5], s.text);
    else if (s.tabelle == QLatin1String("Stammdaten_Kunde")) {
      auswahlergaenzen(kom[6], s.text);
      auswahlergaenzen(kom[8], s.text);
    } else if (s.tabelle == QLatin1String("Stammdaten_Abgangsgrund")) auswahlergaenzen(kom[7], s.text);
  }
  return true;
}

void EB_Neues_Schwein::ok_Click() {
  // Check, save, then the confirmation tone unless OhneQuittungston is set, then close; any
  // failure leaves the form open with its input.
  eingabenpruefen();
  if (eingabefehler == 1) return;
  if (!schweinspeichern()) return;
  if (einstellungszahl[ez::OhneQuittungston] == 0) ton(1000, 15);
  accept();
}

void EB_Neues_Schwein::oknaechster_Click(int index) {
  eingabenpruefen();
  if (eingabefehler == 1) return;
  if (!schweinspeichern()) return;
  // The animal is stored. A failure of reading on is told, and a form that could not be filled anew
  // closes: it would show this animal under the next one's number.
  const bool bereit = nachDerBuchung(datenbank(), [&] {
    // After a new animal the list is reloaded and the form refilled with the next proposed number
    // and the template.
    if (!aendern_) {
      if (liste_) liste_->neuladen();
      eingabenvorbelegen();
    } else if (liste_ && liste_->zeilenanzahl() > 1) {
      // Index 0 "OK Nächster" steps down the list, index 1 "OK Vorheriger" up, wrapping round.
      liste_->aktuellezeilesetzen(zeilewechseln(liste_->aktuellezeile(), liste_->zeilenanzahl(), index == 0 ? 1 : 0));
      eingabenvorbelegen();
    }
  });
  if (einstellungszahl[ez::OhneQuittungston] == 0) ton(1000, 15);
  // The animal is saved either way; only a form that could not be refilled closes.
  if (!bereit) {
    accept();
    return;
  }
  // Focus returns to the number box for the next entry.
  t[0]->setFocus();
}

void EB_Neues_Schwein::standard_Click() {
  QString fehler;
  // Saves the current form as the template for new animals; the number is not part of it.
  if (!vorgabenschreiben(vorgabendatei(), daten(), &fehler)) {
    dialoge().meldung(fehler, Symbol::Kritisch);
    return;
  }
  dialoge().meldung("Die Standardwerte wurden gesichert und werden ab sofort bei jeder Schwein-Neueingabe als "
                    "Standardwerte vorgegeben.",
                    Symbol::Information);
}

void EB_Neues_Schwein::aktivieren() {
  Sanduhr::allebeenden();  // the opener's hourglass ends with the form ready for input
  t[0]->setFocus();
}

// Runs each time the window is shown, so focus lands on the number box.
void EB_Neues_Schwein::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  aktivieren();
}

}  // namespace ebrix
