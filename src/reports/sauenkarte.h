#pragma once
// The content of the sow cards (EB_Sauenkarte): per present sow her services in date order, each
// with the next service, the farrowing, the piglet losses by reason and the weaning that followed
// it and the day intervals between them, the totals of that history and the expected dates of her
// next farrowing, weaning and service.
//
// sauenkarten() is the fast form: four grouped queries for all cards, the intervals worked out in
// memory. sauenkarteEinzeln() is the plain per-sow form (a query per service and event), the
// yardstick the tests and the benchmark compare it with.
//
// Two services on the same date share one litter: farrowing, losses and weaning go to the last
// service row of that date only, so the totals count each litter once.

#include <QString>
#include <QVector>
#include <optional>

namespace ebrix {

class Datenbank;

// The list row a card is printed from: the cells as the window's list shows them.
struct Kartenkopf {
  qint64 id = 0;  // Sauen.ID; every read of the card selects by it
  QString nummer, stallnr, gruppe, geburtsdatum, ohrmarke, taetowierung, rasse;
  QString letzteBelegung;  // the cell "L_Belegung" ("dd.mm.yyyy" or empty)
  bool operator==(const Kartenkopf&) const = default;
};

// One service of the sow and what followed it. Dates are "dd.mm.yyyy" or empty.
struct Kartenzeile {
  int nummer = 0;  // running number of the sow's service rows, from 1
  QString belegung, eber;
  QString naechste;  // the sow's first service at a later date (not printed)

  bool mitFerkelung = false;
  QString wurfnummer, ferkelung, lebendig, tot;  // stored texts
  int lebendigZahl = 0, totZahl = 0;

  int verluste = 0, verhungert = 0, totgelegen = 0, graetscher = 0, sonstige = 0;

  bool mitAbsetzung = false;
  QString absetzung, abgesetzt;
  int abgesetztZahl = 0, verloren = 0, zugesetzt = 0;  // lost / added before weaning

  std::optional<int> tragetage, saeugetage, absetzbelegungstage, umrauschtage;

  bool operator==(const Kartenzeile&) const = default;
};

struct Kartensummen {
  int lebendig = 0, tot = 0, verluste = 0, verhungert = 0, totgelegen = 0, graetscher = 0, sonstige = 0,
      abgesetzt = 0, verloren = 0, zugesetzt = 0;
  bool operator==(const Kartensummen&) const = default;
};

struct Kartentermine {
  QString ferkelung, absetzung, belegung;  // expected dates "dd.mm.yyyy"
  bool ferkelblock = false;  // the last service has no farrowing
  bool absetzblock = false;  // the last service has no weaning
  bool operator==(const Kartentermine&) const = default;
};

struct Kartendaten {
  Kartenkopf kopf;
  QVector<Kartenzeile> zeilen;
  Kartensummen summen;
  std::optional<Kartentermine> termine;  // only when L_Belegung is a date
  bool operator==(const Kartendaten&) const = default;
};

// The cycle days the expected dates are counted with (the settings' values).
struct Kartenoptionen {
  int tageBisFerkelung = 116;  // service to farrowing
  int tageBisAbsetzung = 30;   // farrowing to weaning
  int tageBisBelegung = 6;     // weaning to the next service
};

// The query of the window's list: every sow without an exit date, by number.
QString sauenkartenabfrage();
// The heads of all present sows as that list gives them (for tests and the benchmark).
QVector<Kartenkopf> sauenkartenkoepfe(Datenbank& db);

// The cards of the given sows, in their order. Throws DatenbankFehler when a read fails.
QVector<Kartendaten> sauenkarten(Datenbank& db, const QVector<Kartenkopf>& koepfe, const Kartenoptionen& o);
// The same for one sow, read service by service.
Kartendaten sauenkarteEinzeln(Datenbank& db, const Kartenkopf& kopf, const Kartenoptionen& o);

}  // namespace ebrix
