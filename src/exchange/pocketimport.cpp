#include "exchange/pocketimport.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/eingabehilfen.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/satzleser.h"
#include "core/stammlisten.h"
#include "movements/absetzung.h"
#include "movements/behandlung.h"
#include "movements/bewegungsbuchung.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "movements/verschiebung.h"
#include "platform/anweisung.h"

namespace ebrix {

namespace {

enum Abschnittsnummer { Belegung, Ferkelung, Absetzung, Traechtigkeit, Verluste, Verschiebung, Behandlung, Ferkelverkauf };

// The count columns of each section, checked before anything is booked.
const QVector<int> anzahlspalten[8] = {{3}, {2, 3, 4}, {2}, {}, {2}, {2}, {7}, {3, 5}};

// Counts beyond this are no plausible piglet or service counts (and would not fit the fields).
constexpr qint64 hoechstanzahl = 9999;

// A count as the device writes it: the number at the start of the text, read with a decimal
// point (a comma ends it), rounded to whole; text without a number gives 0.
qint64 anzahlwert(const QString& text) {
  static const QRegularExpression muster(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?"));
  const auto m = muster.match(text);
  const QString ganz = m.captured(2), bruch = m.captured(3);
  if (ganz.isEmpty() && bruch.isEmpty()) return 0;
  if (ganz.size() > 12) return m.captured(1) == u"-" ? -hoechstanzahl - 1 : hoechstanzahl + 1;
  qint64 w = ganz.toLongLong();
  if (!bruch.isEmpty() && bruch[0] >= u'5') ++w;
  return m.captured(1) == u"-" ? -w : w;
}

// A decimal column's exact value (comma or point); the column keeps it with a decimal comma, as
// the report shows it.
double dezimal(QStringList& f, int spalte) {
  if (spalte >= f.size()) return 0;
  const qsizetype k = f[spalte].indexOf(u'.');
  if (k >= 0) f[spalte][k] = u',';
  return geldwert(f[spalte]);
}

// Every column of a report line after the label takes at least this many characters: a date and
// a blank, so the next column never runs into it.
constexpr int berichtsspalte = 11;

QString zahltext(double w) { return sqltext(QVariant(w)); }

QString hinweis(const Importzeile& z, const QString& was) {
  return satzfehler(z.zeile, z.abschnitt + 1, was);
}

// The pregnancy answer of the device: J/JA yes, N/NEIN no, in any case; "" for anything else.
QString traechtigwert(const QString& text) {
  const QString t = text.trimmed().toUpper();
  if (t == u"J" || t == u"JA") return QStringLiteral("J");
  if (t == u"N" || t == u"NEIN") return QStringLiteral("N");
  return {};
}

QString datumsliste(const QSet<QString>& daten) {
  QJsonArray a;
  for (const QString& d : daten) a.append(datumwert(d).toString());
  return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QString doppelschluessel(qint64 kennung, const QString& datum, const QString& muttersau) {
  return QString::number(kennung) + u'|' + datum + u'|' + (kennung == 0 ? muttersau : QString());
}

}  // namespace

QString pocketdatum(const QString& text) {
  static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
  const auto m = muster.match(text.trimmed());
  if (!m.hasMatch()) return {};
  const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

Pocketimportplan pocketimportlesen(Datenbank& db, const QByteArray& daten) {
  Pocketimportplan plan;
  QVector<int> mindestfelder;
  for (const Pocketabschnitt& art : pocketabschnitte) mindestfelder << art.kennzeichen + 1;
  const Abschnittsdatei datei = abschnittelesen(satzelesen(daten, {u'\t', false}), 8, mindestfelder);
  if (!datei.ok()) {
    plan.fehler = datei.fehler;
    return plan;
  }
  QStringList nummern;  // in the order of their first line
  QSet<QString> gesehen;
  auto nummermerken = [&](const QString& n) {
    if (!n.isEmpty() && !gesehen.contains(n)) {
      gesehen.insert(n);
      nummern << n;
    }
  };
  for (const Abschnitt& ab : datei.abschnitte) {
    const int s = ab.nummer - 1;
    const Pocketabschnitt& art = pocketabschnitte[s];
    for (const Satz& satz : ab.saetze) {
      Importzeile z{s, satz.zeile, satz.felder};
      // Every line, flagged or not, must reach its flag column: a shorter one means the file is
      // not what the device writes.
      if (z.felder.size() <= art.kennzeichen) {
        plan = Pocketimportplan();
        plan.fehler = satzfehler(satz.zeile, ab.nummer,
                                 QString("Die Zeile hat %1 Spalten, der Abschnitt %2 braucht mindestens %3.")
                                     .arg(z.felder.size())
                                     .arg(QString::fromUtf8(art.tabelle))
                                     .arg(art.kennzeichen + 1));
        return plan;
      }
      if (z.felder[art.kennzeichen] != u"N") continue;
      z.felder[0] = s == Belegung ? sqltext(z.felder[0]) : z.felder[0].trimmed();
      const QString datum = pocketdatum(z.felder[1]);
      if (datum.isEmpty()) {
        plan.hinweise << hinweis(z, QString("Das Datum \"%1\" hat nicht die Form T.M.JJJJ; die Zeile wurde nicht "
                                            "importiert.")
                                        .arg(z.felder[1]));
        continue;
      }
      z.felder[1] = datum;
      if (z.felder[0].isEmpty() && !art.herde) {
        plan.hinweise << hinweis(z, QStringLiteral("Die Zeile hat keine Saunummer; sie wurde nicht importiert."));
        continue;
      }
      bool zahlenok = true;
      for (int sp : anzahlspalten[s])
        if (std::llabs(anzahlwert(z.felder.value(sp))) > hoechstanzahl) {
          plan.hinweise << hinweis(z, QString("Die Anzahl \"%1\" ist zu groß; die Zeile wurde nicht importiert.")
                                          .arg(z.felder.value(sp).left(20)));
          zahlenok = false;
          break;
        }
      if (!zahlenok) continue;
      if (s == Traechtigkeit) {
        const QString j = traechtigwert(z.felder[2]);
        if (j.isEmpty()) {
          plan.hinweise << hinweis(z, QString("Das Trächtigkeitsergebnis \"%1\" ist weder J, JA, N noch NEIN; die "
                                              "Zeile wurde nicht importiert.")
                                          .arg(z.felder[2].left(20)));
          continue;
        }
        z.felder[2] = j;
      }
      nummermerken(z.felder[0]);
      if (s == Verschiebung) nummermerken(z.felder[3].trimmed());
      plan.zeilen << z;
    }
  }

  // The animals of these numbers, by one read of the register.
  QHash<QString, QVector<Tierkandidat>> kandidaten;
  {
    // Only the file's numbers, by the register's number index; the index compares case-blind, so
    // the exact match is made here.
    QJsonArray liste;
    for (const QString& n : nummern) liste.append(n);
    Abfrage q = db.abfrage("select ID, Nummer, Art, Abgangsdatum from Sauen "
                           "where Nummer in (select value from json_each(?)) order by ID",
                           {QString::fromUtf8(QJsonDocument(liste).toJson(QJsonDocument::Compact))});
    while (q.naechste()) {
      const QString n = q.text(1);
      if (gesehen.contains(n)) kandidaten[n].append({q.wert(0).toLongLong(), q.text(2), q.text(3)});
    }
  }
  for (const QString& n : nummern) {
    const QVector<Tierkandidat> k = kandidaten.value(n);
    if (k.isEmpty()) {
      plan.neu << n;
      continue;
    }
    QVector<Tierkandidat> sauen;
    for (const Tierkandidat& t : k)
      if (t.art == u"Sau" && t.abgangsdatum.isEmpty()) sauen << t;
    if (sauen.size() == 1)
      plan.tiere.insert(n, sauen.first().id);
    else if (sauen.isEmpty() && k.size() == 1)
      plan.tiere.insert(n, k.first().id);
    else
      plan.mehrdeutig.append({n, sauen.isEmpty() ? k : sauen});
  }
  return plan;
}

QString neusaufrage(const QString& nummer) {
  return "Die Sau mit der Nummer " + nummer + " existiert noch nicht in der Datenbank. Soll diese jetzt eingetragen "
                                              "werden?";
}

QString mehrdeutigfrage(const QString& nummer, const QVector<Tierkandidat>& tiere) {
  QString t = "Die Nummer " + nummer + " tragen mehrere Tiere:" + zeilenumbruch;
  for (int i = 0; i < tiere.size(); ++i)
    t += QString("%1 = %2, %3").arg(i + 1).arg(tiere[i].art,
                                                tiere[i].abgangsdatum.isEmpty() ? QStringLiteral("im Bestand")
                                                                                : "abgegangen am " + tiere[i].abgangsdatum) +
         zeilenumbruch;
  t += zeilenumbruch + "Bitte geben Sie die Zahl des Tieres ein, auf das die Buchungen dieser Nummer gehen sollen. "
                       "Ohne Eingabe werden sie nicht importiert.";
  return t;
}

qint64 mehrdeutigantwort(const QString& antwort, const QVector<Tierkandidat>& tiere) {
  bool ok = false;
  const int i = antwort.trimmed().toInt(&ok);
  if (!ok || i < 1 || i > tiere.size()) return 0;
  return tiere[i - 1].id;
}

namespace {

// The animal a number stands for after the answers: its ID, -1 for a sow still to be created,
// 0 for none.
qint64 tierdernummer(const Pocketimportplan& plan, const Pocketimportantworten& a, const QString& n) {
  if (n.isEmpty()) return 0;
  if (plan.tiere.contains(n)) return plan.tiere.value(n);
  if (a.gewaehlt.value(n) > 0) return a.gewaehlt.value(n);
  if (plan.neu.contains(n) && a.anlegen.contains(n)) return -1;
  return 0;
}

}  // namespace

QVector<Absetzfrage> absetzfragen(Datenbank& db, const Pocketimportplan& plan, const Pocketimportantworten& a) {
  QVector<Absetzfrage> r;
  // The litters of the file (by number) and of the database (by animal).
  QHash<QString, QVector<QPair<QDate, int>>> dateiwuerfe;
  QVector<qint64> ids;
  for (const Importzeile& z : plan.zeilen) {
    if (z.abschnitt == Ferkelung)
      dateiwuerfe[z.felder[0]].append({QDate::fromString(z.felder[1], "dd.MM.yyyy"), int(anzahlwert(z.felder[3]))});
    if (z.abschnitt == Absetzung) {
      const qint64 id = tierdernummer(plan, a, z.felder[0]);
      if (id > 0) ids << id;
    }
  }
  QHash<qint64, QVector<QPair<QDate, int>>> dbwuerfe;
  if (!ids.isEmpty()) {
    Abfrage q = db.abfrage("select Kennung, Datum, Ferkel_Lebendig from Ferkelung "
                           "where Kennung in (select value from json_each(?)) and ifnull(Datum, '') <> ''",
                           {idliste(ids)});
    while (q.naechste())
      dbwuerfe[q.wert(0).toLongLong()].append(
          {QDate::fromString(q.text(1), "dd.MM.yyyy"), int(q.wert(2).toLongLong())});
  }
  for (int i = 0; i < plan.zeilen.size(); ++i) {
    const Importzeile& z = plan.zeilen[i];
    if (z.abschnitt != Absetzung) continue;
    const qint64 id = tierdernummer(plan, a, z.felder[0]);
    if (id == 0) continue;
    const QDate tag = QDate::fromString(z.felder[1], "dd.MM.yyyy");
    QDate wurf;
    int lebend = 0;
    auto pruefen = [&](const QVector<QPair<QDate, int>>& w) {
      for (const auto& [d, l] : w)
        if (d.isValid() && d <= tag && (!wurf.isValid() || d >= wurf)) {
          wurf = d;
          lebend = l;
        }
    };
    if (id > 0) pruefen(dbwuerfe.value(id));
    pruefen(dateiwuerfe.value(z.felder[0]));
    const int anzahl = int(anzahlwert(z.felder[2]));
    if (wurf.isValid() && anzahl > lebend)
      r.append({i, z.felder[0], anzahl, lebend, wurf.toString("dd.MM.yyyy")});
  }
  return r;
}

QString absetzfragetext(const Absetzfrage& f) {
  return QString("Bei der Sau %1 sollen %2 Ferkel abgesetzt werden, im Wurf vom %3 wurden aber nur %4 Ferkel "
                 "lebend geboren.")
             .arg(f.nummer)
             .arg(f.anzahl)
             .arg(f.wurfdatum)
             .arg(f.lebend) +
         zeilenumbruch + zeilenumbruch +
         QString("Sollen nur %1 Ferkel als abgesetzt gebucht werden? (Nein: die %2 Ferkel werden gebucht.)")
             .arg(f.lebend)
             .arg(f.anzahl);
}

namespace {

// The import's rows, each table and field list prepared once and run for every row, instead of
// one statement parsed per row; the values are converted as Datenbank::einfuegen converts them,
// so the rows are the same.
class Einfueger {
 public:
  explicit Einfueger(Datenbank& db) : db_(db) {}

  qint64 einfuegen(const QString& tabelle, const Felder& werte) {
    Vorlage* v = finden(tabelle, werte);
    if (!v) {
      // A table the schema does not know: the layer's own insert names the fault.
      if (werte.isEmpty() || db_.spalten(tabelle).isEmpty()) return db_.einfuegen(tabelle, werte);
      v = &anlegen(tabelle, werte);
    }
    for (int i = 0; i < werte.size(); ++i) {
      if (v->spalten[i].typ == Feldtyp::Datum && isodatum(werte[i].second, &iso_)) {
        v->anweisung.binden(i + 1, iso_);
        continue;
      }
      v->anweisung.binden(i + 1, Datenbank::speicherwert(v->spalten[i], werte[i].second));
    }
    v->anweisung.ausfuehren();
    return db_.letzteid();
  }

 private:
  struct Vorlage {
    QString tabelle;
    QStringList felder;
    QVector<Spalte> spalten;
    Anweisung anweisung;
  };

  // A date as the import holds it, "dd.mm.yyyy", in the stored form by swapping its parts: the
  // general conversion parses every date anew. Anything else goes the general way.
  static bool isodatum(const QVariant& v, QString* iso) {
    if (v.typeId() != QMetaType::QString) return false;
    const QString& t = *static_cast<const QString*>(v.constData());
    if (t.size() != 10 || t[2] != u'.' || t[5] != u'.') return false;
    int z[8];
    static constexpr int stellen[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i) {
      const char16_t c = t[stellen[i]].unicode();
      if (c < u'0' || c > u'9') return false;
      z[i] = c - u'0';
    }
    const int jahr = z[4] * 1000 + z[5] * 100 + z[6] * 10 + z[7];
    if (jahr < 1000 || !QDate::isValid(jahr, z[2] * 10 + z[3], z[0] * 10 + z[1])) return false;
    iso->resize(10);
    QChar* o = iso->data();
    o[0] = t[6]; o[1] = t[7]; o[2] = t[8]; o[3] = t[9]; o[4] = u'-';
    o[5] = t[3]; o[6] = t[4]; o[7] = u'-'; o[8] = t[0]; o[9] = t[1];
    return true;
  }

  static bool passt(const Vorlage& v, const QString& tabelle, const Felder& werte) {
    if (v.tabelle != tabelle || v.felder.size() != werte.size()) return false;
    for (int i = 0; i < werte.size(); ++i)
      if (v.felder[i] != werte[i].first) return false;
    return true;
  }

  Vorlage* finden(const QString& tabelle, const Felder& werte) {
    if (zuletzt_ < vorlagen_.size() && passt(*vorlagen_[zuletzt_], tabelle, werte)) return vorlagen_[zuletzt_].get();
    for (zuletzt_ = 0; zuletzt_ < vorlagen_.size(); ++zuletzt_)
      if (passt(*vorlagen_[zuletzt_], tabelle, werte)) return vorlagen_[zuletzt_].get();
    return nullptr;
  }

  // The statement einfuegen would build for these fields.
  Vorlage& anlegen(const QString& tabelle, const Felder& werte) {
    QStringList felder, namen, platz;
    QVector<Spalte> spalten;
    for (const auto& [feld, wert] : werte) {
      const Spalte* sp = db_.spalte(tabelle, feld);
      if (!sp) throw DatenbankFehler(QString("Die Tabelle \"%1\" hat kein Feld \"%2\".").arg(tabelle, feld));
      felder << feld;
      spalten << *sp;
      namen << bezeichnerquote(sp->name);
      platz << QStringLiteral("?");
    }
    const QString sql = QString("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(bezeichnerquote(tabelle), namen.join(", "), platz.join(", "));
    vorlagen_.push_back(std::unique_ptr<Vorlage>(new Vorlage{tabelle, felder, spalten, Anweisung(db_, sql)}));
    zuletzt_ = vorlagen_.size() - 1;
    return *vorlagen_.back();
  }

  static QString bezeichnerquote(QString name) { return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

  Datenbank& db_;
  std::vector<std::unique_ptr<Vorlage>> vorlagen_;
  size_t zuletzt_ = 0;
  QString iso_;
};

// One line on its way into the database: its columns (the booking writes its conversions back for
// the report), the sow's number and the date as checked, the animal, the booking being filled, and
// the reason when the line is refused before anything of it is written.
struct Zeilenbuchung {
  int index = 0;  // into plan.zeilen
  const Importzeile& zeile;
  QStringList f;
  QString nummer;
  QString datum;
  qint64 id = 0;
  Bewegungsbuchung b;
  QString abgelehnt;
};

// The booking of a plan: what every section shares (the animals, the duplicate rule, the
// medicines) and one function per section that turns a line into its booking. All of it runs
// inside the one transaction of pocketimportbuchen.
class Importbuchung {
 public:
  Importbuchung(Datenbank& db, const Pocketimportplan& plan, const Pocketimportantworten& a, Pocketimportergebnis& e)
      : db_(db), plan_(plan), a_(a), e_(e), schreiber_(db) {}

  // Every line of the plan in file order, then the litter numbers of the sows with a farrowing.
  void buchen() {
    if (a_.einebuchung) vorhandeneladen();
    medikamenteladen();
    for (int i = 0; i < plan_.zeilen.size(); ++i) zeilebuchen(i);
    e_.ferkelungssauen = QVector<qint64>(ferkelungssauen_.begin(), ferkelungssauen_.end());
    std::sort(e_.ferkelungssauen.begin(), e_.ferkelungssauen.end());
    // Imported litters take their place in each sow's litter numbers.
    if (!e_.ferkelungssauen.isEmpty()) wurfnummernneu(db_, e_.ferkelungssauen);
  }

 private:
  void belegung(Zeilenbuchung& l);
  void ferkelung(Zeilenbuchung& l);
  void absetzung(Zeilenbuchung& l);
  void traechtigkeit(Zeilenbuchung& l);
  void verluste(Zeilenbuchung& l);
  void verschiebung(Zeilenbuchung& l);
  void behandlung(Zeilenbuchung& l);
  void ferkelverkauf(Zeilenbuchung& l);
  // In the order of pocketabschnitte.
  static constexpr std::array<void (Importbuchung::*)(Zeilenbuchung&), 8> abschnittsbuchung{
      &Importbuchung::belegung,   &Importbuchung::ferkelung,    &Importbuchung::absetzung,
      &Importbuchung::traechtigkeit, &Importbuchung::verluste,  &Importbuchung::verschiebung,
      &Importbuchung::behandlung, &Importbuchung::ferkelverkauf};

  void zeilebuchen(int index);
  void schreiben(const Bewegungsbuchung& b);
  void stammdatenergaenzen(const QString& wert, const QString& tabelle);
  qint64 tierid(const QString& nummer);
  void nummervergeben(const QString& nummer, const QString& stall);
  void vorhandeneladen();
  void medikamenteladen();

  // A medicine's values that a treatment line may leave open.
  struct Medikament {
    QString menge, einheit, tage, kosten, art, verabreichung;
  };

  Datenbank& db_;
  const Pocketimportplan& plan_;
  const Pocketimportantworten& a_;
  Pocketimportergebnis& e_;
  std::array<QSet<QString>, 8> vorhanden_;  // per section: the rows booked already (duplicate rule)
  QHash<QString, Medikament> medikamente_;  // by the name as the farmer reads it
  QHash<QString, qint64> angelegt_;         // sows created, by number
  QSet<qint64> ferkelungssauen_;
  Einfueger schreiber_;
  QHash<QString, QSet<QString>> stammdaten_;  // per pick list: the values known to be in it (folded)
  // Per pen: the piglet numbers taken (read once, kept up to date) and the prefix they start with.
  struct Stallnummern {
    QString vorsatz, gefaltet;
    QSet<QString> nummern;
  };
  QHash<QString, Stallnummern> belegt_;
};

// A number just given to an animal: the pen it was sought for counts it as taken; any other pen
// whose numbers it might be among reads its numbers anew when next needed.
void Importbuchung::nummervergeben(const QString& nummer, const QString& stall) {
  const QString gefaltet = textfalten(nummer);
  for (auto it = belegt_.begin(); it != belegt_.end();) {
    if (it.key() == stall) {
      it->nummern.insert(gefaltet);
      ++it;
    } else if (nummer.startsWith(it->vorsatz, Qt::CaseInsensitive) || gefaltet.startsWith(it->gefaltet)) {
      it = belegt_.erase(it);
    } else {
      ++it;
    }
  }
}

// The rows already booked on the file's days, per table, for the duplicate rule.
void Importbuchung::vorhandeneladen() {
  std::array<QSet<QString>, 8> tage;
  for (const Importzeile& z : plan_.zeilen) tage[z.abschnitt].insert(z.felder[1]);
  for (int s = 0; s < 8; ++s) {
    if (tage[s].isEmpty()) continue;
    const QString tabelle = QString::fromUtf8(pocketabschnitte[s].tabelle);
    const QString mutter = pocketabschnitte[s].herde ? QStringLiteral("coalesce(Muttersau, '')") : QStringLiteral("''");
    Abfrage q = db_.abfrage(QString("select coalesce(Kennung, 0), Datum, %1 from \"%2\" "
                                    "where Datum in (select value from json_each(?))")
                                .arg(mutter, tabelle),
                            {datumsliste(tage[s])});
    while (q.naechste()) vorhanden_[s].insert(doppelschluessel(q.wert(0).toLongLong(), q.text(1), q.text(2)));
  }
}

void Importbuchung::medikamenteladen() {
  Abfrage q = db_.abfrage("select Medikament, Menge, Einheit, Wartezeit_Tage, Kosten_je_Gabe, Behandlungsart, "
                          "Verabreichungsart from Medikamente order by ID desc");
  while (q.naechste())  // the first row of a name wins
    medikamente_.insert(textfalten(q.text(0)),
                        {sqltext(q.wert(1)), q.text(2), q.text(3), sqltext(q.wert(4)), q.text(5), q.text(6)});
}

// The animal of a number after the answers; a sow to be created is created at its first line.
qint64 Importbuchung::tierid(const QString& n) {
  const qint64 id = tierdernummer(plan_, a_, n);
  if (id >= 0) return id;
  if (angelegt_.contains(n)) return angelegt_.value(n);
  const QString leer;
  const qint64 neu = schreiber_.einfuegen(
      "Sauen", {{"Art", QStringLiteral("Sau")}, {"Nummer", n.left(feldbreite("Sauen", "Nummer"))}, {"Gruppe", leer}, {"Stallnr", leer},
                {"Ohrmarke", leer}, {"Tätowierung", leer}, {"Rasse", leer}, {"Status", leer},
                {"Statusabfrage", leer}, {"Infos", leer}, {"Selektiert", leer}, {"Zugangsgrund", leer},
                {"Lieferant", leer}, {"Abgangsgrund", leer}, {"Abnehmer", leer},
                {"Belegungsart", QStringLiteral("N")}, {"Mechanische_Amme", QStringLiteral("N")},
                {"Anz_Belegungen", 0}, {"Anz_Ferkelungen", 0}, {"Anz_Ferkel_Gesamt", 0},
                {"Anz_Ferkel_Lebend", 0}, {"Einkaufspreis", 0}, {"Zugangsgewicht_kg", 0},
                {"Abgangsgewicht_kg", 0}, {"Verkaufspreis", 0}});
  angelegt_.insert(n, neu);
  e_.neuesauen << neu;
  nummervergeben(n.left(feldbreite("Sauen", "Nummer")), QString());
  return neu;
}

// The common handling of a line: its animal, the duplicate rule, its section's booking and its
// report line.
void Importbuchung::zeilebuchen(int index) {
  const Importzeile& z = plan_.zeilen[index];
  const Pocketabschnitt& art = pocketabschnitte[z.abschnitt];
  Zeilenbuchung l{index, z, z.felder, z.felder[0], z.felder[1], 0, {}, {}};
  l.id = tierid(l.nummer);
  if (l.id == 0 && !art.herde) {
    e_.hinweise << hinweis(z, "Die Sau " + l.nummer + " ist nicht eingetragen; die Zeile wurde nicht importiert.");
    return;
  }
  const int mutterbreite = art.herde ? feldbreite(QString::fromUtf8(art.tabelle), QStringLiteral("Muttersau")) : 0;
  const QString schluessel = doppelschluessel(l.id, l.datum, l.nummer.left(mutterbreite));
  // Already imported: skipped without a trace, so the report lists only what needs a look.
  if (a_.einebuchung && vorhanden_[z.abschnitt].contains(schluessel)) return;

  l.b.tabelle = QString::fromUtf8(art.tabelle);
  l.b.kennungen = {l.id};
  (this->*abschnittsbuchung[z.abschnitt])(l);
  if (!l.abgelehnt.isEmpty()) {
    // Refused before anything of it was written; the rest of the import goes on.
    e_.hinweise << hinweis(z, l.abgelehnt + " Die Zeile wurde nicht importiert.");
    return;
  }
  schreiben(l.b);
  if (a_.einebuchung) vorhanden_[z.abschnitt].insert(schluessel);
  ++e_.gebucht;
  QString zeile = textlinksbuendig(l.f[0], 16) + QString::fromUtf8(art.bezeichnung);
  for (int c = 1; c <= art.letztespalte; ++c) {
    const QString wert = l.f.value(c);
    zeile += wert + QString(std::max<qsizetype>(1, berichtsspalte - wert.size()), u' ');
  }
  while (zeile.endsWith(u' ')) zeile.chop(1);
  e_.bericht << zeile;
}

// The line's record with its animal, its further rows and its pick-list entries, in the order the
// movement recording books them, inside the import's one transaction.
void Importbuchung::schreiben(const Bewegungsbuchung& b) {
  for (const qint64 kennung : b.kennungen) {
    Felder f = b.felder;
    f.append({QStringLiteral("Kennung"), kennung});
    const qint64 id = schreiber_.einfuegen(b.tabelle, f);
    if (b.zusatz) b.zusatz(db_, kennung, id);
  }
  for (const auto& [text, tabelle] : b.stammdaten) stammdatenergaenzen(text, tabelle);
}

// A value once found in or added to its pick list is there for the rest of the import.
void Importbuchung::stammdatenergaenzen(const QString& wert, const QString& tabelle) {
  if (wert.isEmpty()) return;
  QSet<QString>& bekannt = stammdaten_[tabelle];
  const QString schluessel = textfalten(wert);
  if (bekannt.contains(schluessel)) return;
  ebrix::stammdatenergaenzen(db_, wert, tabelle);
  bekannt.insert(schluessel);
}

void Importbuchung::belegung(Zeilenbuchung& l) {
  QStringList& f = l.f;
  QString kind = f[4].toUpper();
  if (kind != u"N" && kind != u"K") kind = QStringLiteral("K");
  f[4] = kind;
  l.b.felder = {{"Datum", l.datum},
                {"Ebernr", feldtext(f[2], "Belegung", "Ebernr")},
                {"Deckanzahl", anzahlwert(f[3])},
                {"Belegungart", kind},
                {"Belegungsstation", feldtext(f[5], "Belegung", "Belegungsstation")},
                {"Kosten", dezimal(f, 6)},
                {"Kommentar", feldtext(f[7], "Belegung", "Kommentar")},
                {"Bemerkung", feldtext(f[8], "Belegung", "Bemerkung")}};
}

void Importbuchung::ferkelung(Zeilenbuchung& l) {
  QStringList& f = l.f;
  Ferkelungseingabe fe;
  fe.datum = l.datum;
  fe.zahlen.gesamt = QString::number(anzahlwert(f[2]));
  fe.zahlen.lebend = QString::number(anzahlwert(f[3]));
  fe.zahlen.tot = QString::number(anzahlwert(f[4]));
  fe.gewicht = zahltext(dezimal(f, 5));
  fe.kosten = zahltext(dezimal(f, 6));
  fe.kommentar = f[7];
  fe.bemerkung = f[8];
  l.b.felder = ferkelungfelder(fe);
  ferkelungssauen_.insert(l.id);
}

// The weaning, and with a pen number its piglets on the pen's free numbers.
void Importbuchung::absetzung(Zeilenbuchung& l) {
  QStringList& f = l.f;
  Absetzeingabe ae;
  ae.datum = l.datum;
  qint64 anzahl = anzahlwert(f[2]);
  if (a_.kappen.contains(l.index)) {
    anzahl = a_.kappen.value(l.index);
    f[2] = QString::number(anzahl);
  }
  ae.anzahl = QString::number(anzahl);
  ae.gewicht = zahltext(dezimal(f, 3));
  ae.kommentar = f[4];
  ae.bemerkung = f[5];
  f[6] = f[6].trimmed();
  ae.stallnr = f[6];
  l.b.felder = absetzfelder(ae);
  const QString stall = feldtext(ae.stallnr, "Sauen", "Stallnr");
  if (stall.isEmpty()) return;
  const Absetztier tier{l.id, l.nummer, false, std::nullopt};
  QStringList nummern;
  try {
    const int ferkel = int(std::max<qint64>(0, anzahl));
    if (ferkel > 0) {
      auto belegt = belegt_.find(stall);
      if (belegt == belegt_.end()) {
        const QString vorsatz = stall.trimmed() + u'-';
        belegt = belegt_.insert(stall, {vorsatz, textfalten(vorsatz), belegtenummern(db_, stall)});
      }
      nummern = freienummern(db_, stall, ferkel, belegt->nummern);
    }
  } catch (const DatenbankFehler& fehler) {
    // A read that failed (memory, a held file) ends the whole import, nothing booked, the file to be imported
    // again; only a piglet number longer than the field leaves this line out.
    if (fehler.sqlitecode != 0) throw;
    l.abgelehnt = fehler.meldung;
    return;
  }
  l.b.zusatz = [this, ae, tier, nummern, stall](Datenbank&, qint64, qint64) {
    for (int k = 1; k <= nummern.size(); ++k) {
      schreiber_.einfuegen(QStringLiteral("Sauen"), ferkelfelder(ae, tier, nummern[k - 1], k, QString()));
      nummervergeben(nummern[k - 1], stall);
    }
  };
  l.b.stammdaten = {{stall, QStringLiteral("Stammdaten_Stallnummer")}};
}

void Importbuchung::traechtigkeit(Zeilenbuchung& l) {
  QStringList& f = l.f;
  l.b.felder = {{"Datum", l.datum},
                {"Trächtig", f[2]},
                {"Kosten", dezimal(f, 3)},
                {"Kommentar", feldtext(f[4], "Trächtigkeit", "Kommentar")},
                {"Bemerkung", feldtext(f[5], "Trächtigkeit", "Bemerkung")}};
}

void Importbuchung::verluste(Zeilenbuchung& l) {
  QStringList& f = l.f;
  Verlustdaten d;
  d.datum = l.datum;
  d.anzahl = int(anzahlwert(f[2]));
  d.grund = feldtext(f[3], "Verluste", "Grund");
  d.kosten = dezimal(f, 4);
  d.kommentar = feldtext(f[5], "Verluste", "Kommentar");
  d.bemerkung = feldtext(f[6], "Verluste", "Bemerkung");
  l.b.felder = verlustfelder(d);
  l.b.felder.append({"Muttersau", l.nummer.left(feldbreite("Verluste", "Muttersau"))});
}

// The transfer, and its counter row on the partner when the partner is known.
void Importbuchung::verschiebung(Zeilenbuchung& l) {
  QStringList& f = l.f;
  Verschiebungseingabe ve;
  ve.datum = l.datum;
  ve.anzahl = QString::number(anzahlwert(f[2]));
  ve.partner = f[3];
  ve.kommentar = f[4];
  ve.bemerkung = f[5];
  l.b.felder = verschiebungfelder(ve);
  const qint64 partner = tierid(f[3].trimmed());
  if (partner != 0)
    l.b.zusatz = [this, ve, nummer = l.nummer, partner](Datenbank&, qint64, qint64) {
      schreiber_.einfuegen(QStringLiteral("Verschiebung"), gegenbuchungfelder(ve, nummer, partner));
    };
  else if (!f[3].trimmed().isEmpty())
    e_.hinweise << hinweis(l.zeile, "Die Sau " + f[3].trimmed() +
                                        " ist nicht eingetragen; die Verschiebung wurde ohne Gegenbuchung importiert.");
}

// The treatment: withdrawal days from the end date when the line has none, a medicine the list
// lacks added, and what the line leaves open taken from the medicine.
void Importbuchung::behandlung(Zeilenbuchung& l) {
  QStringList& f = l.f;
  const QString& datum = l.datum;
  f[3] = sqltext(f[3]);
  qint64 tage = anzahlwert(f[7]);
  const QString bis = pocketdatum(f[8]);
  if (tage == 0 && !bis.isEmpty() && bis != datum) {
    tage = QDate::fromString(datum, "dd.MM.yyyy").daysTo(QDate::fromString(bis, "dd.MM.yyyy"));
    f[7] = QString::number(tage);
  }
  if (tage < 0) {
    tage = 0;
    f[7] = QStringLiteral("0");
  }
  Behandlungseingabe be;
  be.datum = datum;
  be.art = f[2];
  be.medikament = f[3];
  be.menge = zahltext(dezimal(f, 4));
  be.einheit = f[5];
  be.verabreichungsart = f[6];
  be.wartezeittage = QString::number(tage);
  be.tierarzt = f[9];
  be.belegnummer = f[10];
  be.kosten = zahltext(dezimal(f, 11));
  be.kommentar = f[12];
  be.bemerkung = f[13];
  const QString name = feldtext(be.medikament, "Medikamente", "Medikament");
  Medikament m;
  const auto gefunden = medikamente_.constFind(textfalten(name));
  if (gefunden != medikamente_.constEnd()) {
    m = *gefunden;
  } else if (!name.isEmpty()) {
    schreiber_.einfuegen(QStringLiteral("Medikamente"), medikamentfelder(be));
    m = {be.menge, feldtext(be.einheit, "Medikamente", "Einheit"), be.wartezeittage, be.kosten,
         feldtext(be.art, "Medikamente", "Behandlungsart"), feldtext(be.verabreichungsart, "Medikamente", "Verabreichungsart")};
    medikamente_.insert(textfalten(name), m);
  }
  if (feldtext(be.art, "Behandlung", "Behandlungsart").isEmpty()) be.art = m.art;
  if (geldwert(be.menge) == 0) be.menge = m.menge;
  if (feldtext(be.einheit, "Behandlung", "Einheit").isEmpty()) be.einheit = m.einheit;
  if (feldtext(be.verabreichungsart, "Behandlung", "Verabreichungsart").isEmpty()) be.verabreichungsart = m.verabreichung;
  if (tage == 0) be.wartezeittage = QString::number(anzahlwert(m.tage));
  if (geldwert(be.kosten) == 0) be.kosten = m.kosten;
  be.wartezeitdatum = wartezeitbis(datum, be.wartezeittage);
  l.b.felder = behandlungfelder(be);
}

void Importbuchung::ferkelverkauf(Zeilenbuchung& l) {
  QStringList& f = l.f;
  Ferkelverkaufsdaten d;
  d.datum = l.datum;
  d.anzahl = int(anzahlwert(f[5]));
  d.preis = dezimal(f, 2);
  d.einnahmen = dezimal(f, 6);
  d.gewicht = dezimal(f, 7);
  d.gesamtgewicht = dezimal(f, 8);
  d.kunde = feldtext(f[9], "Ferkelverkauf", "Kunde");
  d.kommentar = feldtext(f[10], "Ferkelverkauf", "Kommentar");
  l.b.felder = ferkelverkaufsfelder(d, true);
  for (auto& [feld, wert] : l.b.felder) {
    if (feld == u"Anzahl_Einkauf") wert = anzahlwert(f[3]);
    if (feld == u"Ausgaben") wert = dezimal(f, 4);
  }
  l.b.felder.append({"Muttersau", l.nummer.left(feldbreite("Ferkelverkauf", "Muttersau"))});
  l.b.stammdaten = {{d.kunde, QStringLiteral("Stammdaten_Kunde")}};
}

}  // namespace

Pocketimportergebnis pocketimportbuchen(Datenbank& db, const Pocketimportplan& plan, const Pocketimportantworten& a) {
  Pocketimportergebnis e;
  // "Inforamtionen": spelled as the farmers know it; kept on purpose
  e.bericht << QStringLiteral("Inforamtionen zum Datenimport vom Pocket-PC") << QString()
            << QStringLiteral("Folgende Daten wurden importiert") << QString()
            << QStringLiteral("Saunummer       Importart  Dateninhalte") << QString(39, u'=');
  if (!plan.fehler.isEmpty()) return e;
  Transaktion t(db);
  Importbuchung(db, plan, a, e).buchen();
  t.bestaetigen();
  const QStringList alle = plan.hinweise + e.hinweise;
  if (!alle.isEmpty()) e.bericht << QString() << QStringLiteral("Folgende Zeilen wurden nicht importiert") << QString() << alle;
  e.hinweise = alle;
  return e;
}

}  // namespace ebrix
