/*
 * Checks the gaps in days between a sow's latest service, pregnancy check, farrowing, weaning and
 * birth dates against target day counts taken from the settings, each allowed the same tolerance,
 * and builds a German hint listing the gaps that fall outside. Only the checks that belong to the
 * event being entered (art) run. The batch path reads each sow's latest dates from the database in
 * one query, replaces the date of the entered event with the new date, and shows one information
 * message per sow that has findings.
 */
#include "core/datumsabstaende.h"

#include <QDate>
#include <optional>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/stammlisten.h"
#include "platform/dialoge.h"

namespace ebrix {

namespace {

// Only the form dd.MM.yyyy parses; any other text gives an invalid date.
QDate tag(const QString& s) { return QDate::fromString(s, "dd.MM.yyyy"); }

// Days from x to y, or nullopt when either is no date.
std::optional<qint64> abstand(const QString& x, const QString& y) {
  const QDate a = tag(x), b = tag(y);
  if (!a.isValid() || !b.isValid()) return std::nullopt;
  // The result is negative when y lies before x.
  return a.daysTo(b);
}

// Outside means more than toleranz days away from soll on either side. With soll 115 and toleranz
// 3, the days 112 to 118 pass, while 111 or 119 are reported.
bool ausserhalb(qint64 tage, int soll, int toleranz) { return tage < soll - toleranz || tage > soll + toleranz; }

}  // namespace

QString datumsabstaendemeldung(const QString& art, const QString& saunummer, QString& B, QString& T, QString& F,
                               QString& A, QString& G) {
  const QString kB = datumsortierbar(B), kT = datumsortierbar(T), kF = datumsortierbar(F),
                kA = datumsortierbar(A);
  datumsortierbar(G);
  // One tolerance applies to every gap.
  const int tol = einstellungszahl[ez::ToleranzTage];
  QString liste;
  auto zeile = [&](const QString& z) { liste += z + zeilenumbruch; };
  // A line is added only when both texts are dates and their gap lies outside the range, for
  // example "...Differenz Belegung - Ferkelung 120 Tage?".
  auto pruefen = [&](const QString& von, const QString& bis, int soll, const QString& text) {
    if (const auto d = abstand(von, bis); d && ausserhalb(*d, soll, tol))
      zeile(text + QString::number(*d) + " Tage?");
  };

  if (einstellungszahl[ez::ZyklusabstaendePruefen] == 1) {
    if (art == "Trächtigkeit" && B.isEmpty() && !T.isEmpty())
      zeile("...Trächtigkeitsfeststellung ohne vorherige Belegung eingetragen.");
    if (art == "Ferkelung" && B.isEmpty() && !F.isEmpty()) zeile("...Ferkelung ohne vorherige Belegung eingetragen.");
    if (art == "Absetzung" && F.isEmpty() && !A.isEmpty()) zeile("...Absetzung ohne vorherige Ferkelung eingetragen.");
    // The sortable keys decide the order of the two dates: a service on or after the farrowing is
    // checked as farrowing to service, and an earlier one as service to farrowing. Each of these
    // checks runs only for its own art.
    if (!F.isEmpty() && !B.isEmpty()) {
      if (kB >= kF && art == "Belegung")
        pruefen(F, B, einstellungszahl[ez::TageFerkelungBelegung], "...Differenz Ferkelung - Belegung ");
      if (kB < kF && art == "Ferkelung")
        pruefen(B, F, einstellungszahl[ez::TageBelegungFerkelung], "...Differenz Belegung - Ferkelung ");
    }
    if (!F.isEmpty() && art == "Absetzung" && !A.isEmpty() && kA >= kF)
      pruefen(F, A, einstellungszahl[ez::TageFerkelungAbsetzung], "...Differenz Ferkelung - Absetzung ");
    if (!B.isEmpty() && !A.isEmpty() && art == "Absetzung" && kB >= kA)
      pruefen(A, B, einstellungszahl[ez::TageAbsetzungBelegung], "...Differenz Absetzung - Belegung ");
    if (!B.isEmpty() && !T.isEmpty() && art == "Trächtigkeit" && kT >= kB)
      pruefen(B, T, einstellungszahl[ez::TageBelegungTraechtigkeit],
              "...Differenz Belegung - Trächtigkeitsfeststellung ");
  }
  // Birth to first service: taken as the services of a sow that has not farrowed yet.
  if (einstellungszahl[ez::GeburtsabstandPruefen] == 1 && art == "Belegung" && !G.isEmpty() && !B.isEmpty() &&
      F.isEmpty())
    pruefen(G, B, einstellungszahl[ez::TageGeburtErstbelegung], "...Differenz Geburtsdatum - ERST-Belegung ");

  // No findings give an empty text. Otherwise the result is the heading, the sow number, a blank
  // line and the findings.
  if (liste.isEmpty()) return {};
  return "HINWEIS: Folgende Datumangaben liegen gegenseitig außerhalb der Toleranzen" + zeilenumbruch +
         "Saunummer: " + saunummer + zeilenumbruch + zeilenumbruch + liste;
}

void datumsabstaendepruefen(const QString& art, const QString& saunummer, QString& belegung, QString& traechtigkeit,
                            QString& ferkelung, QString& absetzung, QString& geburtsdatum) {
  const QString m =
      datumsabstaendemeldung(art, saunummer, belegung, traechtigkeit, ferkelung, absetzung, geburtsdatum);
  if (!m.isEmpty()) dialoge().meldung(m, Symbol::Information);
}

void datumsabstaendepruefen(const QString& art, const QString& saunummer, const QString& belegung,
                            const QString& traechtigkeit, const QString& ferkelung, const QString& absetzung,
                            const QString& geburtsdatum) {
  // The values are copied into locals because the overload above takes non-const references.
  QString b = belegung, t = traechtigkeit, f = ferkelung, a = absetzung, g = geburtsdatum;
  datumsabstaendepruefen(art, saunummer, b, t, f, a, g);
}

// An ID that is not found gives a default-constructed Zyklusdaten.
Zyklusdaten zyklusdatenlesen(qint64 id) { return zyklusdatenlesen(QVector<qint64>{id}).value(id); }

QHash<qint64, Zyklusdaten> zyklusdatenlesen(const QVector<qint64>& ids) {
  QHash<qint64, Zyklusdaten> r;
  // An empty list returns without any query.
  if (ids.isEmpty()) return r;
  // All IDs travel as one JSON parameter through json_each. Each date is the later of the Sauen
  // column and the newest entry in its event table; pregnancy checks count only with Trächtig =
  // 'J'. ifnull turns a missing value into '' so that max picks the other one, and nullif turns
  // two missing values back into NULL. The maximum is taken on the stored text.
  Abfrage a = datenbank().abfrage(
      "select s.ID as ID, Nummer, Geburtsdatum, "
      "nullif(max(ifnull(s.L_Belegung, ''), "
      "  ifnull((select max(Datum) from Belegung where Kennung = s.ID), '')), '') as B, "
      "nullif(max(ifnull(s.\"L_Trächtigkeit\", ''), "
      "  ifnull((select max(Datum) from Trächtigkeit where Kennung = s.ID and Trächtig = 'J'), '')), '') as T, "
      "nullif(max(ifnull(s.L_Ferkelung, ''), "
      "  ifnull((select max(Datum) from Ferkelung where Kennung = s.ID), '')), '') as F, "
      "nullif(max(ifnull(s.L_Absetzung, ''), "
      "  ifnull((select max(Datum) from Absetzung where Kennung = s.ID), '')), '') as A "
      "from Sauen s where s.ID in (select value from json_each(?))",
      {idliste(ids)});
  while (a.naechste()) {
    Zyklusdaten z;
    z.gefunden = true;
    z.nummer = a.text("Nummer");
    z.geburtsdatum = a.text("Geburtsdatum");
    z.belegung = datumausiso(a.wert("B"));
    z.traechtigkeit = datumausiso(a.wert("T"));
    z.ferkelung = datumausiso(a.wert("F"));
    z.absetzung = datumausiso(a.wert("A"));
    // IDs with no row in Sauen get no entry.
    r.insert(a.zahl("ID"), z);
  }
  return r;
}

QString datumsabstaendepruefen(const QString& art, qint64 id, const QString& datum) {
  // Only the first shown message is returned, or an empty text when none was shown.
  return datumsabstaendepruefen(art, QVector<qint64>{id}, datum).value(0);
}

QStringList datumsabstaendepruefen(const QString& art, const QVector<qint64>& ids, const QString& datum) {
  QStringList gezeigt;
  const QHash<qint64, Zyklusdaten> daten = zyklusdatenlesen(ids);
  // IDs are handled in the given order, and unknown ones are skipped. A duplicate ID shows its
  // message again.
  for (const qint64 id : ids) {
    const auto it = daten.constFind(id);
    if (it == daten.cend()) continue;
    Zyklusdaten z = *it;
    // Only the date of the entered event is replaced. An art not listed here leaves all the stored
    // dates as they are.
    if (art == "Belegung") z.belegung = datum;
    else if (art == "Trächtigkeit") z.traechtigkeit = datum;
    else if (art == "Ferkelung") z.ferkelung = datum;
    else if (art == "Absetzung") z.absetzung = datum;
    const QString m = datumsabstaendemeldung(art, z.nummer, z.belegung, z.traechtigkeit, z.ferkelung, z.absetzung,
                                             z.geburtsdatum);
    if (m.isEmpty()) continue;
    dialoge().meldung(m, Symbol::Information);
    gezeigt << m;
  }
  return gezeigt;
}

}  // namespace ebrix
