#include "movements/statussetzen.h"

#include <QHash>
#include <QMap>
#include <QVector>

#include "core/globals.h"
#include "platform/anweisung.h"
#include "platform/datenbank.h"

namespace ebrix {

namespace {

// Year, month and day as one comparable key; "" for no date (lower than every date).
QString datumschluessel(const QString& datum) {
  const QString t = datum.trimmed();
  if (t.size() >= 10 && t[2] == '.' && t[5] == '.') return t.mid(6, 4) + t.mid(3, 2) + t.left(2);
  if (t.size() >= 10 && t[4] == '-' && t[7] == '-') return t.left(4) + t.mid(5, 2) + t.mid(8, 2);
  return t;
}

// Writes one code to many rows per statement; the IDs are bound in blocks.
void statusschreiben(Datenbank& db, const QString& code, const QVector<qint64>& ids) {
  constexpr int block = 400;
  for (int i = 0; i < ids.size(); i += block) {
    const int n = std::min<int>(block, ids.size() - i);
    QVariantList p;
    p.reserve(n + 1);
    p << code;
    QString platz;
    platz.reserve(n * 2);
    for (int k = 0; k < n; ++k) {
      platz += k ? ",?" : "?";
      p << ids[i + k];
    }
    db.ausfuehren("update Sauen set Status = ? where ID in (" + platz + ")", p);
  }
}

}  // namespace

QString sauenstatus(const Statusdaten& d) {
  if (!d.abgangsdatum.trimmed().isEmpty()) return {};
  if (d.art != QLatin1String("Sau")) return {};
  if (d.statusabfrage == QLatin1String("N")) return {};
  const QString belegung = datumschluessel(d.lBelegung);
  const QString ferkelung = datumschluessel(d.lFerkelung);
  const QString absetzung = datumschluessel(d.lAbsetzung);
  QString code;
  if (belegung > ferkelung) {
    code = "B";
    if (datumschluessel(d.pruefdatum) > belegung)
      code += d.traechtig == QLatin1String("N") ? "_NTG" : "_T";
  }
  if (ferkelung > absetzung && ferkelung > belegung)
    code = "S";
  else if (!absetzung.isEmpty() && !belegung.isEmpty() && absetzung > belegung)
    code = "G";
  return code;
}

int statussetzen(Datenbank& db) {
  // Reading and writing in one transaction: the codes match the dates they were computed from.
  Transaktion t(db);
  // The newest pregnancy check after the last service of every present sow; older checks
  // never change a code. Equal dates: the check booked last counts.
  struct Pruefung {
    QString datum;
    qint64 id = 0;
    QString traechtig;
  };
  QHash<qint64, Pruefung> pruefungen;
  {
    Anweisung a(db,
                "select t.Kennung, t.Datum || '', t.ID, ifnull(t.\"Trächtig\", '') from \"Trächtigkeit\" t "
                "join Sauen s on s.ID = t.Kennung "
                "where s.Art = 'Sau' and ifnull(s.Abgangsdatum, '') = '' and t.Datum > s.L_Belegung");
    while (a.schritt()) {
      Pruefung p{a.qtext(1), a.zahl(2), a.qtext(3)};
      auto it = pruefungen.find(a.zahl(0));
      if (it == pruefungen.end())
        pruefungen.insert(a.zahl(0), p);
      else if (p.datum > it->datum || (p.datum == it->datum && p.id > it->id))
        *it = p;
    }
  }

  QMap<QString, QVector<qint64>> aenderungen;
  // Sows (the index on Art also brings "sau" and "SAU", which the rule sets to "").
  {
    Anweisung a(db,
                "select ID, Art, ifnull(Abgangsdatum, '') , ifnull(Statusabfrage, ''), "
                "ifnull(L_Belegung, ''), ifnull(L_Ferkelung, ''), ifnull(L_Absetzung, ''), Status "
                "from Sauen where Art = 'Sau'");
    Statusdaten d;
    while (a.schritt()) {
      const qint64 id = a.zahl(0);
      d.art = a.qtext(1);
      d.abgangsdatum = a.qtext(2);
      d.statusabfrage = a.qtext(3);
      d.lBelegung = a.qtext(4);
      d.lFerkelung = a.qtext(5);
      d.lAbsetzung = a.qtext(6);
      const auto p = pruefungen.constFind(id);
      d.pruefdatum = p == pruefungen.cend() ? QString() : p->datum;
      d.traechtig = p == pruefungen.cend() ? QString() : p->traechtig;
      const QString code = sauenstatus(d);
      if (a.istnull(7) || a.qtext(7) != code) aenderungen[code].append(id);
    }
  }
  // Every other animal has no code; only rows that still carry one (or none at all) are written.
  {
    Anweisung a(db, "select ID from Sauen where (Status is null or Status <> '') and (Art is null or Art <> 'Sau')");
    while (a.schritt()) aenderungen[QString()].append(a.zahl(0));
  }

  int geschrieben = 0;
  for (auto it = aenderungen.cbegin(); it != aenderungen.cend(); ++it) {
    statusschreiben(db, it.key(), it.value());
    geschrieben += it.value().size();
  }
  t.bestaetigen();
  return geschrieben;
}

int statussetzen() { return statussetzen(datenbank()); }

}  // namespace ebrix
