/*
 * Builds the messages the main window shows around start and exit from the locale's formats, the
 * last backup date and a start counter, deletes the report pages the list window writes, and runs
 * the page check of a database file. Each message function returns an empty string when there is
 * nothing to say, so the caller shows only non-empty texts. Seitenpruefung runs the check on a
 * worker thread: starten launches it, the thread sets beendet_ under endesperre_ and posts a
 * queued call to the object's thread, and melden joins the thread and passes befund_ to fertig_
 * once. abwarten and meldenWennFertig can report earlier; wartet_, laeuft_ and lauf_ keep a late
 * queued call from reporting twice or for an older run.
 */
#include "mainwindow/startpruefungen.h"

#include <QDateTime>
#include <optional>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include "core/globals.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/datenbank.h"
#include "platform/faeden.h"

namespace ebrix {

// Formats probe values with the default locale so the checks below only compare texts; under
// German settings eins comes out as "1,000".
Regionalformate regionalformate() {
  const QLocale l;
  Regionalformate r;
  r.eins = l.toString(1.0, 'f', 3);
  r.datum1999 = istdatum("01.01.1999");
  r.datum2001 = istdatum("01.01.2001");
  r.waehrung = l.toCurrencyString(0.0);
  r.jetzt = QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm:ss");
  return r;
}

QString zahlendatumpruefung(const Regionalformate& r) {
  // Passes only when the locale writes a decimal comma and both probe dates parse; a locale with a
  // decimal point gives "1.000" and so the whole message.
  if (r.eins.contains(',') && r.datum1999 && r.datum2001) return {};
  const QStringList zeilen = {
      "WICHTIG!!! Die Datumsberechnung oder Zahlenumrechnung kann nicht korrekt erkannt werden. Bitte stellen Sie "
      "unter Start/Einstellungen/Systemsteuerung/Ländereinstellung folgende Werte ein!",
      "",
      "Ländereinstellung = Deutsch (Standard)",
      "",
      "Zahlen:",
      "Dezimaltrennzeichen = ,",
      "Anzahl Dezimalstellen = 2",
      "Symbol für Zifferngruppierung = .",
      "Anzahl Ziffern je Gruppe = 3",
      "",
      "Währung: (siehe Zahlen)",
      "",
      "Uhrzeit:",
      "Zeitformat = HH:mm:ss",
      "Zeittrennzeichen = :",
      "",
      "Datum:",
      "Datumformat = TT.MM.JJ oder TT.MM.JJJJ",
      "Trennzeichen = .",
      "",
      "Da diese Einstellung Standard sind und für ZEB zwingend erforderlich sind, wird ZEB jetzt beendet!"};
  return zeilen.join(zeilenumbruch);
}

QString waehrungspruefung(const Regionalformate& r) {
  // Only a currency text ending in "DM" warns; any other symbol passes.
  if (r.waehrung.right(2) != QLatin1String("DM")) return {};
  return "Ihr Rechner ist noch auf die Währung DM eingestellt. Bitte stellen Sie in den Systemeinstellungen "
         "(Ländereinstellung) die Währung auf Euro ein!";
}

QString datumslaengenpruefung(const Regionalformate& r) {
  if (r.jetzt.indexOf(' ') == 10) return {};
  return "Achtung!" + zeilenumbruch + zeilenumbruch +
         "In den Systemsteuerungen ist das Datumformat nicht auf TT.MM.JJJJ eingestellt. Bei datumspezifischen "
         "Berechnungen kann es deshalb zu fehlerhaften Berechnungen kommen. Um dies auszuschließen, sollten Sie in "
         "den Systemsteuerungen das Datumformat auf TT.MM.JJJJ einstellen.";
}

QString sicherungsfrage(QString& letztesicherung, int tage, const QDate& heute, const QString& tagesdatum) {
  // A last-backup text that is empty or no date is replaced through the reference by today's date,
  // so the reminder then counts from today.
  const QDate letzte = datumlesen(letztesicherung);
  if (!letzte.isValid()) {
    letztesicherung = tagesdatum;
    return {};
  }
  // With tage 7, a backup six days ago gives daysTo 6, below 7, so no question; seven days ago
  // asks.
  if (letzte.daysTo(heute) < tage) return {};
  return "Sie haben seit dem " + letztesicherung + " keine Datensicherung mehr gemacht." + zeilenumbruch +
         zeilenumbruch + "Soll jetzt eine Datensicherung gemacht werden?";
}

// Counts only files it actually removed; a matching page that cannot be deleted stays and is not
// counted.
int berichtdateienloeschen(const QString& ordner) {
  const QDir d(ordner);
  int n = 0;
  // only the pages the list window writes (report-2.htm, ...: the page number from 2 as it writes it),
  // never a file of the user's named alike (report-1.htm, report-007.htm)
  static const QRegularExpression seite(QStringLiteral("^report-([2-9]|[1-9]\\d+)\\.htm$"));
  // QDir::Files lists plain files of this folder only, not its subfolders.
  for (const QString& name : d.entryList(QDir::Files))
    if (seite.match(name).hasMatch() && QFile::remove(d.filePath(name))) ++n;
  return n;
}

QString ersthinweis() {
  return "HINWEIS!!!" + zeilenumbruch + zeilenumbruch +
         "Die 'ersten Schritte' mit EBRIX sowie eine Kurzbeschreibung aller Hauptmenuepunkte können Sie unter der "
         "Hilfe nachlesen." +
         zeilenumbruch + zeilenumbruch + "Umfangreiche Hilfe erhalten Sie direkt in den verschiedenen Modulen!" +
         zeilenumbruch + zeilenumbruch +
         "Sobald ein Schwein (Sau, Eber, Masttier) eingegeben wurde, wird diese Information nicht mehr angezeigt!";
}

QString ungeprueftmeldung(const QString& pfad, const QString& grund) {
  return QString("Die Datenbank \"%1\" konnte nicht auf Schäden geprüft werden. %2 Sie können weiterarbeiten; "
                 "die Prüfung wird beim nächsten Start wiederholt.")
      .arg(QDir::toNativeSeparators(pfad), grund);
}

QString pruefFortschritt(int prozent) {
  return QStringLiteral("Die Datenbankdatei wird geprüft … %1 %").arg(prozent);
}

// The cancel flag is read before and after the run, so a check broken off during pruefen gives ""
// even if it had seen damage; only Beschaedigt yields the message.
QString seitenpruefung(const QString& pfad, const std::atomic<bool>* abbruch) {
  if (abbruch && *abbruch) return {};
  Seitenpruefer p;
  if (p.pruefen(pfad) != Seitenpruefer::Befund::Beschaedigt || (abbruch && *abbruch)) return {};
  return beschaedigtmeldung(pfad);
}

// Cancelling and joining here keeps the thread's lambda, which captures this, from outliving the
// object.
Seitenpruefung::~Seitenpruefung() { abbrechen(); }

// Tells the checker to stop, then waits for the thread; dropping fertig_ and clearing laeuft_ make
// any report already queued do nothing.
void Seitenpruefung::abbrechen() {
  pruefer_.abbrechen();
  if (faden_.joinable()) faden_.join();
  laeuft_ = false;
  fertig_ = nullptr;
}

void Seitenpruefung::starten(const QString& pfad, std::function<void(const QString&)> fertig) {
  // Cancels a running check first, so at most one thread exists; the fields are reset before the
  // new thread starts because that thread writes them.
  abbrechen();
  pruefer_.zuruecksetzen();
  befund_.clear();
  hinweis_.clear();
  fertig_ = std::move(fertig);
  laeuft_ = true;
  beendet_ = false;
  // Each start gets a new run number; a queued report that arrives after a restart carries the
  // older number and is ignored.
  const int lauf = ++lauf_;
  const auto pruefen = [this, lauf, pfad] {
    const Seitenpruefer::Befund b = pruefer_.pruefen(pfad);
    if (b == Seitenpruefer::Befund::Beschaedigt) befund_ = beschaedigtmeldung(pfad);
    // A hint is kept only when the check stayed open for a reason other than being cancelled.
    if (b == Seitenpruefer::Befund::Offen && !pruefer_.abgebrochen() && !pruefer_.grund().isEmpty())
      hinweis_ = ungeprueftmeldung(pfad, pruefer_.grund());
    {
      // beendet_ is set under the mutex so abwarten's wait predicate cannot miss the notification.
      std::lock_guard<std::mutex> l(endesperre_);
      beendet_ = true;
    }
    ende_.notify_all();
    // A cancelled run posts no report; abbrechen is joining it or has already cleared fertig_.
    if (pruefer_.abgebrochen()) return;
    // Back on the GUI thread; dropped when this object is gone by then or abwarten has reported.
    QMetaObject::invokeMethod(
        this,
        [this, lauf] {
          if (lauf == lauf_ && laeuft_ && !wartet_) melden();
        },
        Qt::QueuedConnection);
  };
  if (std::optional<std::thread> f = fadenWennZuHaben(pruefen))
    faden_ = std::move(*f);
  else
    pruefen();  // no thread to be had: the check runs here, the window waits for it once
}

void Seitenpruefung::abwarten(const std::function<void(int)>& fortschritt, std::chrono::milliseconds ab) {
  // Returns at once when nothing runs or a wait is already going on, for instance when
  // fortschritt's event processing calls it again.
  if (!laeuft_ || wartet_) return;
  wartet_ = true;
  const auto anfang = std::chrono::steady_clock::now();
  int gezeigt = -1;
  {
    std::unique_lock<std::mutex> l(endesperre_);
    const auto fertig = [this] { return beendet_; };
    while (!beendet_) {
      if (!fortschritt) {
        ende_.wait(l, fertig);
        break;
      }
      // The first deadline is anfang + ab, so a short check shows nothing; after that it polls
      // every 100 ms. With ab 500 ms, a check ending after 300 ms shows nothing, one lasting 2 s
      // shows its first percentage at 0.5 s and new ones at most every 0.1 s.
      const auto frist = gezeigt < 0 ? anfang + ab : std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
      if (ende_.wait_until(l, frist, fertig)) break;
      const int p = pruefer_.prozent();
      // An unchanged percentage is not shown again.
      if (p == gezeigt) continue;
      gezeigt = p;
      // The lock is released around the callback so the thread can set beendet_ meanwhile.
      l.unlock();
      fortschritt(p);  // shows the text; may process events, the check's report among them (held by wartet_)
      l.lock();
    }
  }
  // -1 goes out only when a percentage was shown before.
  if (gezeigt >= 0) fortschritt(-1);
  wartet_ = false;
  // Reports unless the check was cancelled or reported while fortschritt ran.
  if (laeuft_) melden();
}

void Seitenpruefung::meldenWennFertig() {
  if (!laeuft_ || wartet_) return;
  {
    std::lock_guard<std::mutex> l(endesperre_);
    // The thread still runs: the queued report or a later call does the reporting.
    if (!beendet_) return;
  }
  melden();
}

void Seitenpruefung::melden() {
  // Joining first means befund_ is read only after the thread has written it; fertig_ is moved out
  // and cleared before the call, so a later queued report finds nothing to hand on.
  if (faden_.joinable()) faden_.join();
  laeuft_ = false;
  const auto fertig = std::move(fertig_);
  fertig_ = nullptr;
  if (fertig) fertig(befund_);
}

bool startzaehlen(int& zaehler) {
  // Wraps past 30000 to 1 before counting; true on every 20th start: 19 becomes 20 and gives true,
  // 30001 becomes 1, then 2.
  if (zaehler > 30000) zaehler = 1;
  ++zaehler;
  return zaehler % 20 == 0;
}

}  // namespace ebrix
