#include "exchange/pocketexport.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <string_view>

#include "core/prozeduren.h"
#include "platform/anweisung.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

struct Ereignistabelle {
  const char* tabelle;
  const char* spalten;  // after the sow's number, in file order
};

// Sections 3 to 9, in file order.
const Ereignistabelle ereignistabellen[] = {
    {"Belegung", "t.Datum, t.Ebernr, t.Deckanzahl, t.Belegungart, t.Belegungsstation, t.Kosten, t.Kommentar, "
                 "t.Bemerkung"},
    {"Ferkelung", "t.Datum, t.Ferkel_Gesamt, t.Ferkel_Lebendig, t.Ferkel_Tot, t.\"Stück_Gewicht_kg\", t.Kosten, "
                  "t.Kommentar, t.Bemerkung"},
    {"Absetzung", "t.Datum, t.Anzahl_Ferkel, t.\"Stück_Gewicht_kg\", t.Kommentar, t.Bemerkung"},
    {"Trächtigkeit", "t.Datum, t.\"Trächtig\", t.Kosten, t.Kommentar, t.Bemerkung"},
    {"Verluste", "t.Datum, t.Anzahl_Ferkel, t.Grund, t.Kosten, t.Kommentar, t.Bemerkung"},
    {"Verschiebung", "t.Datum, t.Anzahl_Ferkel, t.Zu_Saunr, t.Kommentar, t.Bemerkung"},
    {"Behandlung", "t.Datum, t.Behandlungsart, t.Medikament, t.Menge, t.Einheit, t.Verabreichungsart, "
                   "t.Wartezeit_Tage, t.Wartezeit_Datum, t.Tierarzt, t.Beleg_Nr, t.Kosten, t.Kommentar, "
                   "t.Bemerkung"},
};

// Sections 11 to 37, in file order. An empty field name marks list 23, the numbers of the present
// animals (or sows).
const std::pair<const char*, const char*> auswahllisten[] = {
    {"Belegung", "Ebernr"},          {"Belegung", "Belegungsstation"}, {"Belegung", "Kommentar"},
    {"Belegung", "Bemerkung"},       {"Ferkelung", "Kommentar"},       {"Ferkelung", "Bemerkung"},
    {"Absetzung", "Kommentar"},      {"Absetzung", "Bemerkung"},       {"Sauen", "Stallnr"},
    {"Trächtigkeit", "Kommentar"},   {"Trächtigkeit", "Bemerkung"},    {"Verluste", "Grund"},
    {"Sauen", ""},                   {"Verluste", "Kommentar"},        {"Verluste", "Bemerkung"},
    {"Verschiebung", "Kommentar"},   {"Verschiebung", "Bemerkung"},    {"Behandlung", "Behandlungsart"},
    {"Behandlung", "Medikament"},    {"Behandlung", "Einheit"},        {"Behandlung", "Verabreichungsart"},
    {"Behandlung", "Tierarzt"},      {"Behandlung", "Beleg_Nr"},       {"Behandlung", "Kommentar"},
    {"Behandlung", "Bemerkung"},     {"Ferkelverkauf", "Kunde"},       {"Ferkelverkauf", "Kommentar"},
};

// The distinct values of every column of the query, each list as "select distinct F ... order by
// F" gives it for a NOCASE text field (Null first; of values equal but for case, the first one
// read), all from one scan of the table: a table's many lists cost one read, not one each.
QVector<QStringList> auswahlwerte(Datenbank& db, const QString& sql) {
  Anweisung st(db, sql);
  const int n = st.spaltenanzahl();
  QVector<bool> null(n, false);
  QVector<QHash<QByteArray, QByteArray>> werte(n);  // key: folded as the file compares (dateifalten)
  QVector<QByteArray> letzter(n);                   // the previous row's value: most rows repeat it
  QVector<bool> letztergueltig(n, false);
  while (st.schritt()) {
    for (int i = 0; i < n; ++i) {
      if (st.istnull(i)) {
        null[i] = true;
        continue;
      }
      const std::string_view t = st.text(i);
      if (letztergueltig[i] && std::string_view(letzter[i].constData(), size_t(letzter[i].size())) == t) continue;
      letzter[i] = QByteArray(t.data(), qsizetype(t.size()));
      letztergueltig[i] = true;
      QByteArray schluessel = letzter[i];
      for (char& c : schluessel) c = dateifalten(c);
      if (!werte[i].contains(schluessel)) werte[i].insert(schluessel, letzter[i]);
    }
  }
  QVector<QStringList> r(n);
  for (int i = 0; i < n; ++i) {
    if (null[i]) r[i] << QStringLiteral("Null");
    QList<QByteArray> schluessel = werte[i].keys();
    std::sort(schluessel.begin(), schluessel.end());  // bytewise, as NOCASE after folding
    for (const QByteArray& k : schluessel) r[i] << pocketlistenwert(QString::fromUtf8(werte[i].value(k)));
  }
  return r;
}

// Appends one section: its count line and its lines.
void abschnitt(QStringList& aus, const QStringList& zeilen, bool ereignis) {
  aus << pocketanzahl(int(zeilen.size()), ereignis);
  aus += zeilen;
}

// SINGLE fields go out with at most 7 significant digits, as the single-precision value reads.
bool einfachegenauigkeit(const QString& spalte) {
  return spalte == u"Stück_Gewicht_kg" || spalte == u"Gesamtgewicht_kg" || spalte == u"Menge";
}

QStringList zeilenlesen(Abfrage q, int anhang) {
  QStringList r;
  const int n = q.spaltenanzahl();
  QVector<bool> single(n);
  for (int i = 0; i < n; ++i) single[i] = einfachegenauigkeit(q.spaltenname(i));
  while (q.naechste()) {
    QStringList z;
    z.reserve(n + anhang);
    for (int i = 0; i < n; ++i) {
      const QVariant w = q.wert(i);
      z << pocketwert(single[i] && w.typeId() == QMetaType::Double
                          ? QVariant(QString::number(w.toDouble(), 'g', 7).toDouble())
                          : w);
    }
    for (int i = 0; i < anhang; ++i) z << QString();
    r << z.join(u'\t');
  }
  return r;
}

}  // namespace

QString pocketwert(const QVariant& wert) {
  if (wert.typeId() == QMetaType::QString) return sqltext(ohnetrenner(wert.toString()));
  return ohnetrenner(sqltext(wert));
}

QString pocketlistenwert(const QVariant& wert) {
  if (!wert.isValid() || wert.isNull()) return QStringLiteral("Null");
  if (wert.typeId() == QMetaType::QString) return ohnetrenner(wert.toString());
  return ohnetrenner(sqltext(wert));
}

QString pocketanzahl(int anzahl, bool ereignisabschnitt) {
  if (anzahl == 0 && ereignisabschnitt) return QStringLiteral("0");
  return QString(" %1 ").arg(anzahl);
}

Pocketexport pocketexportzeilen(Datenbank& db, const Pocketexportoptionen& o, const QStringList& arbeitsplan) {
  Pocketexport e;
  const QString nursauen = o.nursauen ? QStringLiteral(" and s.Art = 'Sau'") : QString();
  const QVariant ab = istdatum(o.abdatum) ? datumwert(datumergaenzen(o.abdatum)) : QVariant();
  const int sortierung = o.sortierung < 0 || o.sortierung > 2 ? 0 : o.sortierung;

  // Section 1: the present animals.
  const QStringList tiere = zeilenlesen(
      db.abfrage("select s.Art, s.Nummer, s.Stallnr, s.Gruppe, s.N_Belegung, s.N_Ferkelung, s.Geburtsdatum, "
                 "s.Anz_Belegungen, s.Anz_Ferkelungen, "
                 "case when coalesce(s.Anz_Ferkelungen, 0) = 0 then null else s.Anz_Ferkel_Lebend end "
                 "from Sauen s where ifnull(s.Abgangsdatum, '') = ''" +
                 nursauen + (sortierung == 2 ? " order by +s.Stallnr, +s.Nummer, s.ID" : " order by +s.Nummer, s.ID")),
      0);
  if (tiere.isEmpty()) {
    e.keinetiere = true;
    return e;
  }
  abschnitt(e.zeilen, tiere, false);
  // Section 2: the work plan as it was last computed.
  abschnitt(e.zeilen, arbeitsplan, false);

  // Sections 3 to 9: the events of the present animals.
  const QString ordnung = sortierung == 1   ? QStringLiteral("t.Datum, s.Nummer, t.ID")
                          : sortierung == 2 ? QStringLiteral("s.Stallnr, s.Nummer, t.Datum, t.ID")
                                            : QStringLiteral("s.Nummer, t.Datum, t.ID");
  for (const Ereignistabelle& t : ereignistabellen) {
    const QString tabelle = QString::fromUtf8(t.tabelle);
    QString sql = QString("select s.Nummer, %1 from \"%2\" t cross join Sauen s on s.ID = t.Kennung "
                          "where ifnull(s.Abgangsdatum, '') = ''")
                      .arg(QString::fromUtf8(t.spalten), tabelle) +
                  nursauen;
    QVariantList p;
    // Of the two rows of a transfer only the one of the sow that gave the piglets away.
    if (tabelle == QLatin1String("Verschiebung")) sql += " and t.Anzahl_Ferkel > 0";
    if (!ab.isNull()) {
      sql += " and t.Datum >= ?";
      p << ab;
    }
    abschnitt(e.zeilen, zeilenlesen(db.abfrage(sql + " order by " + ordnung, p), 2), true);
  }

  // Section 10: every piglet sale and purchase, herd bookings and departed sows included.
  {
    QString sql = "select Muttersau, Datum, \"Preis_je_Stück\", Anzahl_Einkauf, Ausgaben, Anzahl_Verkauf, "
                  "Einnahmen, \"Stück_Gewicht_kg\", Gesamtgewicht_kg, Kunde, Kommentar from Ferkelverkauf";
    QVariantList p;
    if (!ab.isNull()) {
      sql += " where Datum >= ?";
      p << ab;
    }
    sql += sortierung == 1 ? " order by Datum, Muttersau, ID" : " order by Muttersau, Datum, ID";
    abschnitt(e.zeilen, zeilenlesen(db.abfrage(sql, p), 2), true);
  }

  // Sections 11 to 37: the pick lists, every table read once for all of its lists.
  QHash<QString, QStringList> felderjetabelle;
  for (const auto& [tabelle, feld] : auswahllisten)
    if (*feld) felderjetabelle[QString::fromUtf8(tabelle)] << QString::fromUtf8(feld);
  QHash<QString, QStringList> listen;  // "table.field" -> values
  for (auto it = felderjetabelle.cbegin(); it != felderjetabelle.cend(); ++it) {
    QStringList spalten;
    for (const QString& f : it.value()) spalten << '"' + f + '"';
    const QVector<QStringList> w =
        auswahlwerte(db, QString("select %1 from \"%2\"").arg(spalten.join(", "), it.key()));
    for (int i = 0; i < it.value().size(); ++i) listen.insert(it.key() + u'.' + it.value()[i], w[i]);
  }
  listen.insert(QStringLiteral("Sauen."),
                auswahlwerte(db, "select s.Nummer from Sauen s where ifnull(s.Abgangsdatum, '') = ''" + nursauen).value(0));
  for (const auto& [tabelle, feld] : auswahllisten)
    abschnitt(e.zeilen, listen.value(QString::fromUtf8(tabelle) + u'.' + QString::fromUtf8(feld)), false);
  return e;
}

bool pocketexportschreiben(Datenbank& db, const Pocketexportoptionen& o, const QString& ordner, bool* keinetiere,
                           QString* fehler) {
  if (keinetiere) *keinetiere = false;
  QStringList arbeitsplan;
  const QString planpfad = ordner + arbeitsplanpocketdateiname;
  if (QFile::exists(planpfad) && !textdateiLesen(planpfad, &arbeitsplan)) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(planpfad);
    return false;
  }
  const Pocketexport e = pocketexportzeilen(db, o, arbeitsplan);
  if (e.keinetiere) {
    if (keinetiere) *keinetiere = true;
    return false;
  }
  return textdateiSchreiben(ordner + pocketexportdateiname, e.zeilen, fehler);
}

}  // namespace ebrix
