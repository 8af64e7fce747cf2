#pragma once
// Piglet transfer between two sows: the booked sow's row with the count and the partner's number,
// and for a new transfer the partner's counter row with the opposite count and the booked sow's
// number. The partner is looked up among the sows of the register before anything is written,
// and both rows are one transaction.

#include <QString>
#include <QStringList>
#include <array>

#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"

class QComboBox;
class QLineEdit;

namespace ebrix {

// What the transfer form holds when it is saved (texts as in the boxes).
struct Verschiebungseingabe {
  QString datum;
  QString anzahl = QStringLiteral("1");  // piglets that left the booked sow (negative: received)
  QString partner;                        // the other sow's number
  QString kommentar;
  QString bemerkung;
};

// The partner's number as its box leaves it: cut to 20, trimmed, cut to 15, trimmed.
QString partnernummer(const QString& text);

// The sow with that number (case-blind) that takes the counter row: a sow in stock before a
// departed one, the oldest first; never the booked sow ausser. 0 when there is none.
qint64 partnersuchen(Datenbank& db, const QString& nummer, qint64 ausser);

// The findings that refuse the save, each beginning with "...", in the order count, date,
// partner missing, partner is the sow herself, and for a new transfer partner not found.
// eigenenummer: the booked sow's number; partnerid receives the partner found (new transfers).
QStringList verschiebungbefunde(Datenbank& db, const Verschiebungseingabe& e, const QString& eigenenummer, qint64 sauid,
                                bool neu, qint64* partnerid = nullptr);
// The lead sentence of those findings.
inline const QString verschiebungeinleitung = QStringLiteral("Die Buchung kann nicht vorgenommen werden, weil...");
// The finding when no sow carries the partner's number.
QString partnerfehltbefund(const QString& nummer);
// The hint after a changed transfer (the partner's row is not changed with it).
QString verschiebunghinweis();

// The arrows of the count box: -99 to 99, 0 not skipped.
QString verschiebungverstellen(const QString& anzahl, int schritt);

// The booked sow's row (without Kennung) and the partner's counter row (with Kennung).
Felder verschiebungfelder(const Verschiebungseingabe& e);
Felder gegenbuchungfelder(const Verschiebungseingabe& e, const QString& eigenenummer, qint64 partnerid);
// Writes the counter row inside the booking's transaction; without a partner it throws, so the
// booked sow's row is taken back with it.
void gegenbuchungschreiben(Datenbank& db, const Verschiebungseingabe& e, const QString& eigenenummer, qint64 partnerid);

// The whole booking for bewegungbuchen: a new transfer of sow sauid with the counter row on
// partnerid (found before by verschiebungbefunde), or the change of the row satzid alone.
Bewegungsbuchung verschiebungbuchung(const Verschiebungseingabe& e, qint64 sauid, const QString& eigenenummer,
                                     qint64 partnerid, qint64 satzid = 0);

class Zaehlerpfeile;

// The transfer entry form (event kind 4). It books the current sow only. Opened from the farrowing
// form (ausferkelung) it always books a new transfer, whatever eingabemodus says.
class EE_Bewegungsdaten_Verschiebung : public Bewegungseingabe {
  Q_OBJECT
 public:
  explicit EE_Bewegungsdaten_Verschiebung(Bewegungskontext& kontext, QWidget* eltern = nullptr,
                                          bool ausferkelung = false);

  bool neumodus() const override;
  // What the boxes hold now.
  Verschiebungseingabe eingabe() const;

  // tz(0) count; kom(0) partner's number, kom(1) Kommentar, kom(2) Bemerkung.
  std::array<QLineEdit*, 1> tz{};
  std::array<QComboBox*, 3> kom{};
  Zaehlerpfeile* UpDown = nullptr;

 protected:
  void auswahllistenfuellen() override;
  void vorgabensetzen() override;
  void satzanzeigen(int zeile) override;
  bool eingabepruefen() override;
  bool sammelbuchung() const override { return false; }
  Bewegungsbuchung buchung(const QVector<int>& zeilen, const QVector<qint64>& kennungen, qint64 satzid) override;
  void nachbuchen(const Buchungsergebnis& ergebnis) override;

 private:
  void vorgabeuebernehmen();
  bool ausferkelung_;
  qint64 partnerid_ = 0;  // the sow found for the counter row by the last check
};

}  // namespace ebrix
