#pragma once
// The checks and reminders around start and exit of the main window, as plain functions.

#include <QDate>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// the damage message its checks give (beschaedigtmeldung)
#include "core/schadensmeldung.h"
#include "platform/datenbank.h"
#include "platform/pruefung.h"

namespace ebrix {

// How the program writes numbers, dates and money. The program sets German formats itself, so
// on every system these pass; the checks stay for a build that does not.
struct Regionalformate {
  QString eins;            // the number 1 formatted with the pattern "0.000"
  bool datum1999 = false;  // "01.01.1999" is read as a date
  bool datum2001 = false;  // "01.01.2001" is read as a date
  QString waehrung;        // "0.00" formatted as a currency amount
  QString jetzt;           // the current date and time as text
};
Regionalformate regionalformate();

// The message that ends the program when numbers or dates are not German; "" when they are.
QString zahlendatumpruefung(const Regionalformate& r);
// Warnings that let the program start; "" when there is nothing to say.
QString waehrungspruefung(const Regionalformate& r);
QString datumslaengenpruefung(const Regionalformate& r);

inline const QString kZweiteInstanz = QStringLiteral(
    "Die Anwendung wurde bereits gestartet!  Mit der Tastenkombination CTRL+ESC können Sie alle aktiven "
    "Programme auflisten und auswählen.");
inline const QString kKeinDrucker = QStringLiteral(
    "Es ist kein Drucker installiert bzw. eingerichtet. Bitte installieren Sie einen Drucker, bevor Sie mit ZEB "
    "arbeiten, weil es sonst zu Programmabbrüchen kommen kann! Falls Sie keinen Drucker verwenden, installieren Sie "
    "bitte trotzdem einen beliebigen Druckertreiber.");

// The backup reminder at exit: the question to ask, or "" for none. A last-backup text that is
// no date is set to tagesdatum (and gives no reminder).
QString sicherungsfrage(QString& letztesicherung, int tage, const QDate& heute, const QString& tagesdatum);

// Deletes the browser pages of the list window (report-<n>.htm, n from 2 with no leading zero) from the
// folder; returns how many.
int berichtdateienloeschen(const QString& ordner);

// The first-start hint and the start counter.
QString ersthinweis();
// Counts a program start; true when the update prompt is due.
bool startzaehlen(int& zaehler);
inline const QString kUpdatehinweis =
    QStringLiteral("Bitte [OK] klicken, um zu prüfen, ob Updates verfügbar sind.");

// The whole page check of a database file on a read-only connection of its own: "" when every page
// is sound, else the German message that the file is damaged and nothing more is saved. A check
// that could not run to its end (broken off, the file held by another program) gives "".
QString seitenpruefung(const QString& pfad, const std::atomic<bool>* abbruch = nullptr);

// Runs seitenpruefung on a thread of its own while the program works on; the main connection stays
// on the GUI thread. fertig gets the finding on the GUI thread (the object's thread), once: when
// the check's report arrives there or, earlier, when abwarten is called. Destroying the object
// interrupts a running check and waits for its end; it reports nothing then.
class Seitenpruefung : public QObject {
 public:
  explicit Seitenpruefung(QObject* eltern = nullptr) : QObject(eltern) {}
  ~Seitenpruefung() override;
  void starten(const QString& pfad, std::function<void(const QString& befund)> fertig);
  void abbrechen();
  // Waits on the GUI thread for the running check and reports its finding now. When the wait
  // lasts longer than ab, fortschritt gets how far the check has got (0 to 99) whenever that
  // changes, and -1 once the check has ended, before its finding is reported.
  void abwarten(const std::function<void(int prozent)>& fortschritt = {},
                std::chrono::milliseconds ab = std::chrono::milliseconds(500));
  // Reports the finding now when the check has it, though its report has not come yet; else nothing.
  void meldenWennFertig();
  bool laeuft() const { return laeuft_; }
  // After a report with no damage: why the file could not be checked ("" when it was, or the
  // check was broken off), as the farmer reads it (ungeprueftmeldung).
  QString hinweis() const { return hinweis_; }

 private:
  void melden();
  std::thread faden_;
  Seitenpruefer pruefer_;
  std::atomic<bool> laeuft_{false};
  bool wartet_ = false;  // abwarten runs: it reports the finding itself
  std::mutex endesperre_;
  std::condition_variable ende_;
  bool beendet_ = false;  // the thread has its finding (under endesperre_)
  int lauf_ = 0;  // which start a report belongs to
  QString befund_;  // written by the thread, read after joining it
  QString hinweis_;  // as befund_
  std::function<void(const QString&)> fertig_;
};

// The message of a file the check after opening could not read to its end (grund: why, memory ran
// out): nothing is known against it, the work goes on, and the next start checks it again.
QString ungeprueftmeldung(const QString& pfad, const QString& grund);
// What a write held for the page check shows while it waits.
QString pruefFortschritt(int prozent);

}  // namespace ebrix
