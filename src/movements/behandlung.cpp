#include "movements/behandlung.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "movements/ferkelbilanz.h"
#include "movements/ferkelung.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Medicines and kinds compare as the farmer reads them: case-blind, umlauts included.
Abfrage medikamentzeilen(const QString& feld, const QString& wert) {
  return datenbank().abfrage(
      QString("select * from Medikamente where fold(%1) = fold(?) order by ID").arg(feld), {wert});
}

}  // namespace

QString wartezeitbis(const QString& datum, const QString& tage) {
  const int n = ferkelanzahl(tage);
  if (n == 0) return {};
  QDate von = datumlesen(datum);
  if (!von.isValid()) von = datumlesen(tagesdatum);
  if (!von.isValid()) return {};
  return von.addDays(n).toString(QStringLiteral("dd.MM.yyyy"));
}

void wartezeitausdatum(const QString& datum, QString& tage, QString& wartezeitdatum) {
  const QDate von = datumlesen(datum), bis = datumlesen(wartezeitdatum);
  if (!von.isValid() || !bis.isValid()) return;
  const qint64 d = std::max<qint64>(0, von.daysTo(bis));
  tage = QString::number(d);
  if (d == 0) wartezeitdatum.clear();
}

QString wartezeitverstellen(const QString& tage, int schritt) {
  const long v = std::lround(double(zahlwert(tage))) + schritt;
  return QString::number(std::clamp<long>(v, 0, 999));
}

QString dosiskosten(const QString& menge, double kostenjegabe, double mengejegabe) {
  if (mengejegabe == 0) return QStringLiteral("0,00");
  const float k = float(double(zahlwert(menge)) * kostenjegabe / mengejegabe);
  return zahlformat(double(k), 2);
}

QString kostennachmenge(const QString& kosten, float menge, float mengevorher) {
  if (menge == mengevorher || mengevorher == 0) return kosten;
  const float k = float(double(zahlwert(kosten)) * double(menge) / double(mengevorher));
  return zahlformat(double(k), 2);
}

Medikamentvorgabe medikamentnachschlagen(const QString& medikament, const QString& datum) {
  Medikamentvorgabe v;
  if (medikament.isEmpty()) return v;
  Abfrage a = medikamentzeilen(QStringLiteral("Medikament"), sqltext(medikament));
  if (!a.naechste()) return v;
  v.gefunden = true;
  const float menge = zahlwert(sqltext(a.wert("Menge")));
  v.menge = zahlformat(double(menge), 2);
  v.einheit = sqltext(a.wert("Einheit"));
  v.verabreichungsart = sqltext(a.wert("Verabreichungsart"));
  v.kosten = menge != 0
                 ? dosiskosten(v.menge, double(zahlwert(sqltext(a.wert("Kosten_je_Gabe")))), double(menge))
                 : QStringLiteral("0,00");
  v.wartezeittage = QString::number(ferkelanzahl(sqltext(a.wert("Wartezeit_Tage"))));
  v.wartezeitdatum = wartezeitbis(datum, v.wartezeittage);
  return v;
}

QString medikamentderart(const QString& art) {
  if (art.isEmpty()) return {};
  Abfrage a = medikamentzeilen(QStringLiteral("Behandlungsart"), sqltext(art));
  QString name;
  int anzahl = 0;
  while (a.naechste()) {
    name = sqltext(a.wert("Medikament"));
    ++anzahl;
  }
  return anzahl == 1 ? name : QString();
}

QStringList behandlungsarten() {
  QStringList l;
  for (const char* sql : {"select distinct Behandlungsart from Behandlung",
                          "select distinct Behandlungsart from Medikamente"}) {
    Abfrage a = datenbank().abfrage(QString::fromUtf8(sql));
    while (a.naechste()) l << sqltext(a.wert(0));
  }
  // Alphabetical as a German reader sorts, each kind once; "Impfung" and "impfung" are two kinds.
  QCollator c(QLocale(QLocale::German, QLocale::Germany));
  c.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(l.begin(), l.end(), [&c](const QString& x, const QString& y) { return c.compare(x, y) < 0; });
  l.erase(std::unique(l.begin(), l.end()), l.end());
  return l;
}

QStringList behandlungbefunde(const Behandlungseingabe& e) {
  QStringList b;
  if (!istdatum(e.datum)) b << QStringLiteral("...das Datum muß eingegeben werden!");
  if (e.art.trimmed().isEmpty()) b << QStringLiteral("...die Behandlungsart eingetragen werden muß!");
  if (!e.medikament.isEmpty() && zahlwert(e.menge) == 0)
    b << QStringLiteral("...wenn ein Medikament eingetragen ist, muß auch die Menge eingetragen werden.");
  return b;
}

Felder behandlungfelder(const Behandlungseingabe& e) {
  const QString wzdatum = istdatum(e.wartezeitdatum) ? datumergaenzen(e.wartezeitdatum) : QString();
  return {{"Datum", datumergaenzen(e.datum)},
          {"Behandlungsart", feldtext(e.art, 20)},
          {"Medikament", feldtext(e.medikament, 20)},
          {"Menge", double(zahlwert(e.menge))},
          {"Einheit", feldtext(e.einheit, 2)},
          {"Verabreichungsart", feldtext(e.verabreichungsart, 20)},
          {"Wartezeit_Tage", ferkelanzahl(e.wartezeittage)},
          {"Wartezeit_Datum", wzdatum.isEmpty() ? QVariant() : QVariant(wzdatum)},
          {"Tierarzt", feldtext(e.tierarzt, 20)},
          {"Beleg_Nr", feldtext(e.belegnummer, 20)},
          {"Kosten", double(zahlwert(e.kosten))},
          {"Kommentar", feldtext(e.kommentar, 20)},
          {"Bemerkung", feldtext(e.bemerkung, 20)}};
}

Bewegungsbuchung behandlungbuchung(const Behandlungseingabe& e, const QVector<qint64>& kennungen, qint64 satzid) {
  Bewegungsbuchung b;
  b.tabelle = QStringLiteral("Behandlung");
  b.neu = satzid == 0;
  b.satzid = satzid;
  b.felder = behandlungfelder(e);
  b.kennungen = kennungen;
  b.stammdaten = {{feldtext(e.bemerkung, 20), QStringLiteral("Stammdaten_Bemerkung")}};
  return b;
}

QString medikamentfrage(const QString& medikament) {
  return "Das Medikament " + medikament +
         " ist noch nicht in der Medikamentenliste eingetragen. Soll dieses auch in die Medikamentenliste "
         "aufgenommen werden?";
}

Felder medikamentfelder(const Behandlungseingabe& e) {
  return {{"Medikament", feldtext(e.medikament, 20)},
          {"Einheit", feldtext(e.einheit, 2)},
          {"Wartezeit_Tage", ferkelanzahl(e.wartezeittage)},
          {"Menge", double(zahlwert(e.menge))},
          {"Kosten_je_Gabe", double(zahlwert(e.kosten))},
          {"Behandlungsart", feldtext(e.art, 20)},
          {"Verabreichungsart", feldtext(e.verabreichungsart, 20)}};
}

bool medikamentanbieten(const Behandlungseingabe& e) {
  const QString name = feldtext(e.medikament, 20);
  if (name.isEmpty()) return false;
  if (stammdatenvorhanden(QStringLiteral("Medikamente"), QStringLiteral("Medikament"), name)) return false;
  if (!dialoge().frage(medikamentfrage(name))) return false;
  datenbank().einfuegen(QStringLiteral("Medikamente"), medikamentfelder(e));
  return true;
}

}  // namespace ebrix
