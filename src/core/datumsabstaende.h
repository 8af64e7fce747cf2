#pragma once
// The plausibility check of a sow's cycle dates when a service, pregnancy check, farrowing or
// weaning is booked: one information box lists every gap out of tolerance and every event booked
// without the one before it. It never blocks the booking.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ebrix {

// The message the check shows for these dates, "" when there is nothing to say.
// art: "Belegung", "Trächtigkeit", "Ferkelung" or "Absetzung"; the booked date stands in the
// argument of its own kind, the sow's last dates in the others ("" for none).
// Dates of 8 characters are rewritten in place to "dd.mm.yyyy".
QString datumsabstaendemeldung(const QString& art, const QString& saunummer, QString& belegung,
                               QString& traechtigkeit, QString& ferkelung, QString& absetzung,
                               QString& geburtsdatum);

// Shows that message (when there is one) as an information box.
void datumsabstaendepruefen(const QString& art, const QString& saunummer, QString& belegung,
                            QString& traechtigkeit, QString& ferkelung, QString& absetzung, QString& geburtsdatum);
void datumsabstaendepruefen(const QString& art, const QString& saunummer, const QString& belegung,
                            const QString& traechtigkeit, const QString& ferkelung, const QString& absetzung,
                            const QString& geburtsdatum);

// The sow's current last dates, per date the later of her stored date in Sauen (which only the
// recompute brings up to date, but which alone holds the dates of a sow taken over, imported or
// typed into the register) and her newest event row; an empty text is no date. Her number and
// birth date from Sauen.
struct Zyklusdaten {
  QString nummer;
  QString belegung;       // last service
  QString traechtigkeit;  // last positive pregnancy check
  QString ferkelung;      // last farrowing
  QString absetzung;      // last weaning
  QString geburtsdatum;
  bool gefunden = false;  // false when there is no animal with that ID
};
Zyklusdaten zyklusdatenlesen(qint64 id);
// The same for many animals in one query; an ID without an animal is not in the result.
QHash<qint64, Zyklusdaten> zyklusdatenlesen(const QVector<qint64>& ids);

// The check for a booking of art on datum for the animal id, against her current last dates,
// so a farrowing booked a minute ago already counts. Returns the message shown ("" for none).
QString datumsabstaendepruefen(const QString& art, qint64 id, const QString& datum);
// The same check for every animal of a booking of several, in their order, their dates read by one
// query. Returns the messages shown.
QStringList datumsabstaendepruefen(const QString& art, const QVector<qint64>& ids, const QString& datum);

}  // namespace ebrix
