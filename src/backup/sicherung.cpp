#include "backup/sicherung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <thread>

#include "core/datenbankschema.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "platform/datenbank.h"
#include "platform/faeden.h"
#include "platform/textdatei.h"
#include "platform/ziparchiv.h"

namespace ebrix {

namespace {

std::function<void(const QString&)>& stoerung() {
  static std::function<void(const QString&)> s;
  return s;
}

// A finished file under its temporary name goes to the disk before it takes its final name, and
// the folder's names after it: a power cut leaves the old file or the whole new one, never a
// final name over a file only partly written.
bool synchronersetzen(const QString& von, const QString& nach, QString* fehler);

bool ersetzen(const QString& von, const QString& nach, QString* fehler) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(von.toStdU16String()), std::filesystem::path(nach.toStdU16String()),
                          ec);
  if (ec && fehler)
    *fehler = QString("%1 kann nicht nach %2 umbenannt werden: %3")
                  .arg(von, nach, schreibfehlergrund(ec.value()));
  return !ec;
}

bool synchronersetzen(const QString& von, const QString& nach, QString* fehler) {
  if (!synchronisieren(von, false))
    return fehlersetzen(fehler, QDir::toNativeSeparators(von) +
                                    " kann nicht auf den Datenträger geschrieben werden: " + schreibfehlergrund(errno));
  if (!ersetzen(von, nach, fehler)) return false;
  // the new name made lasting; without it a power cut leaves the old state, which is whole too
  synchronisieren(QFileInfo(nach).absolutePath(), true);
  return true;
}

// Damage of the farm's file met by the backup: no failure of the backup, but the file's finding.
struct Sicherungsschaden {
  QString meldung;
};

// A failed copy of db or a snapshot found bad: the farm's file itself is asked before the failure is told
// (a write of the copy refused comes back as a bad page of the file would).
void dateiBefragen(Datenbank& db) {
  if (dateiBeschaedigt(db))
    throw Sicherungsschaden{beschaedigtmeldung(db.pfad())};
}

// A compacted, consistent copy of the open database (as the engine's VACUUM INTO writes it: the
// smallest file and so the smallest archive). The copy is a working file that the archive check
// reads back at once, so it is written without waiting for the disk; the connection's own
// setting is back before anything else runs on it.
bool schnappschussmachen(Datenbank& db, const QString& ziel, QString* fehler) {
  QFile::remove(ziel);
  try {
    const QVariant vorher = db.wert("PRAGMA synchronous");
    db.ausfuehren("PRAGMA synchronous=OFF");
    try {
      db.ausfuehren("VACUUM INTO ?", {ziel});
    } catch (...) {
      db.ausfuehren("PRAGMA synchronous=" + QString::number(vorher.toInt()));
      throw;
    }
    db.ausfuehren("PRAGMA synchronous=" + QString::number(vorher.toInt()));
  } catch (const DatenbankFehler& e) {
    QFile::remove(ziel);
    dateiBefragen(db);
    return fehlersetzen(fehler, "Die Datenbank kann nicht für die Datensicherung kopiert werden: " + e.meldung);
  }
  return true;
}

}  // namespace

QString faelligerstick(const QString& letztmonat, const QString& letztjahr, const QString& heute) {
  const QDate tag = datumlesen(heute);
  auto faellig = [&](const QString& datum, int tage) {
    if (datum.trimmed().isEmpty()) return true;
    const QDate d = datumlesen(datum);
    return d.isValid() && tag.isValid() && d.daysTo(tag) > tage;
  };
  QString stick = stickgruen;
  if (faellig(letztmonat, 60)) stick = stickblau;
  if (faellig(letztjahr, 180)) stick = stickrot;
  return stick;
}

QString sicherungsname(const QString& tagesdatum) {
  return "ebrix20_backup_" + tagesdatum.mid(6, 4) + "_" + tagesdatum.mid(3, 2) + "_" + tagesdatum.mid(0, 2) + ".zip";
}

bool programmeigenedatei(const QString& dateiname) {
  static const QRegularExpression muster(QStringLiteral(
      "^(ebrix2\\.\\$\\$\\$.*|ebrix2\\.mdb\\.neu.*|ebrix2\\.probe~.*|ebrix2_vor_datenuebernahme_.*|"
      "ruecksicherung\\.laeuft|.*\\.~\\d+-\\d+|.*\\.tmp|.*\\.teil)$"),
      QRegularExpression::CaseInsensitiveOption);
  return muster.match(dateiname).hasMatch();
}

bool indiesicherung(const QString& dateiname) {
  static const QSet<QString> ohne = {"DLL", "EXE", "HLP", "TXT", "OCX", "VBX", "INI", "DOC", "ZIP", "PDF"};
  if (dateiname.isEmpty() || ohne.contains(dateiname.right(3).toUpper())) return false;
  if (programmeigenedatei(dateiname)) return false;
  const QString klein = dateiname.toLower();
  if (klein == QLatin1String("ebrix2.lock")) return false;
  for (const char* endung : {"-journal", "-wal", "-shm"})
    if (klein.endsWith(QLatin1String(endung))) return false;
  return true;
}

Sicherungszustand zustandlesen(const QString& pfad) {
  Sicherungszustand z;
  QStringList zeilen;
  if (!QFileInfo::exists(pfad) || !textdateiLesen(pfad, &zeilen)) return z;
  auto zeile = [&](int i) { return i < zeilen.size() ? zeilen[i] : QString(); };
  z.woche = zeile(0);
  z.monat = zeile(1);
  z.jahr = zeile(2);
  z.cloud = zeile(3);
  bool ok = false;
  const int n = zeile(4).trimmed().toInt(&ok);
  z.konzept = ok && n == 1;
  z.cloudordner = zeile(5).trimmed();
  return z;
}

bool zustandschreiben(const QString& pfad, const Sicherungszustand& z, QString* fehler) {
  return textdateiSchreiben(
      pfad, {z.woche, z.monat, z.jahr, z.cloud, z.konzept ? " 1 " : " 0 ", z.cloudordner.trimmed()}, fehler);
}

QStringList sicherungenim(const QString& ordner) {
  if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) return {};
  return QDir(ordner).entryList({sicherungsmuster}, QDir::Files, QDir::Name);
}

QStringList zuentfernendesicherungen(const QStringList& namen, int behalten) {
  QStringList l = namen;
  l.sort();
  return l.mid(0, std::max<qsizetype>(0, l.size() - behalten));
}

void archivstoerungSetzen(std::function<void(const QString&)> s) { stoerung() = std::move(s); }

namespace {

// The snapshot judged as the start-up judges a database: found damaged, or why it could not be checked.
struct Schnappschussbefund {
  bool fehlerhaft = false;
  QString ungeprueft;
};
Schnappschussbefund schnappschussbefund(const QString& schnappschuss, const QString& name) {
  const QString nichtgeprueft = QStringLiteral("Die Kopie der Datenbank für die Datensicherung kann nicht geprüft werden. ");
  try {
    dateipruefen(schnappschuss, name);
  } catch (const NichtGeprueft& e) {
    return {false, nichtgeprueft + e.grund};
  } catch (const DatenbankFehler&) {
    return {true, {}};
  } catch (const std::exception& e) {
    return {false, nichtgeprueft + systemfehlermeldung(e)};
  }
  return {};
}

bool archivschreiben(Datenbank& db, const QString& datenordner, const QString& archivpfad, QString* fehler,
                     const std::function<void(int, int)>& fortschritt);

}  // namespace

QString sicherungverweigert(const Datenbank& db) {
  if (!schadenGesagt(db)) return {};
  return QString("Die Datensicherung wird nicht erstellt, weil die Datenbank \"%1\" beschädigt ist. Die vorhandenen "
                 "Datensicherungen bleiben unverändert. Bitte beenden Sie das Programm und spielen Sie die letzte "
                 "Datensicherung zurück.")
      .arg(QDir::toNativeSeparators(db.pfad()));
}

bool archiverstellen(Datenbank& db, const QString& datenordner, const QString& archivpfad, QString* fehler,
                     const std::function<void(int, int)>& fortschritt) {
  // Whatever the system denies on the way (memory, threads) ends as a reason, never past the window;
  // only damage of the farm's file goes on, as its own finding.
  try {
    return archivschreiben(db, datenordner, archivpfad, fehler, fortschritt);
  } catch (const Sicherungsschaden& s) {
    throw DatenbankFehler(s.meldung, SQLITE_CORRUPT, db.pfad());
  } catch (const DatenbankFehler& e) {
    return fehlersetzen(fehler, e.meldung);
  } catch (const std::exception& e) {
    return fehlersetzen(fehler, systemfehlermeldung(e));
  }
}

namespace {

bool archivschreiben(Datenbank& db, const QString& datenordner, const QString& archivpfad, QString* fehler,
                     const std::function<void(int, int)>& fortschritt) {
  const QString ordner = ordnermitstrich(datenordner);
  const QStringList dateien = QDir(ordner).entryList(QDir::Files, QDir::Name);
  // The work folder lies inside the data folder: the same file system, so the rename is atomic,
  // and as a subfolder it never goes into an archive itself.
  QTemporaryDir arbeit(ordner + sicherungsarbeitsvorlage);
  const int arbeitsgrund = errno;
  if (!arbeit.isValid())
    return fehlersetzen(fehler, "Im Datenordner " + ordner + " kann kein Arbeitsordner angelegt werden: " +
                             schreibfehlergrund(arbeitsgrund));

  const QString dbdatei = db.offen() ? QFileInfo(db.pfad()).absoluteFilePath() : QString();
  const QString schnappschuss = arbeit.filePath("datenbank.kopie");
  bool schnappschussda = false;
  // The snapshot is checked as the start-up checks a database, on its own connection while the
  // archive is packed (on this thread before the packing when no other is to be had).
  std::thread pruefung;
  Schnappschussbefund befund;
  struct Warten {
    std::thread& t;
    ~Warten() {
      if (t.joinable()) t.join();
    }
  } warten{pruefung};

  const QString neu = arbeit.filePath("archiv.zip");
  QStringList aufgenommen;
  {
    Zipschreiber zip(neu);
    if (!zip.offen()) return fehlersetzen(fehler, zip.fehler());
    for (int i = 0; i < dateien.size(); ++i) {
      const QString& name = dateien[i];
      if (fortschritt) fortschritt(i + 1, dateien.size());
      if (!indiesicherung(name)) continue;
      QString quelle = ordner + name;
      if (!dbdatei.isEmpty() && QFileInfo(quelle).absoluteFilePath() == dbdatei) {
        // the database in use goes in as a consistent, checked copy
        if (!schnappschussmachen(db, schnappschuss, fehler)) return false;
        schnappschussda = true;
        quelle = schnappschuss;
        const auto pruefen = [&befund, schnappschuss, anzeige = ordner + name] {
          befund = schnappschussbefund(schnappschuss, anzeige);
        };
        if (std::optional<std::thread> f = fadenWennZuHaben(pruefen))
          pruefung = std::move(*f);
        else
          pruefen();
      }
      // a failure names the file in the data folder, never the snapshot in the work folder
      if (!zip.dateihinzufuegen(name, quelle, 6, ordner + name)) return fehlersetzen(fehler, zip.fehler());
      aufgenommen << name;
    }
    if (!dbdatei.isEmpty() && !schnappschussda && QFileInfo(dbdatei).absolutePath() == QFileInfo(ordner).absolutePath())
      return fehlersetzen(fehler, "Die Datenbank wurde nicht in die Datensicherung aufgenommen.");
    if (stoerung()) stoerung()(arbeit.path());
    if (!zip.schliessen()) return fehlersetzen(fehler, zip.fehler());
  }

  // Read the archive back: every file once, every entry sound.
  {
    Ziplesen probe(neu);
    QVector<Zipeintrag> eintraege;
    if (!probe.offen() || !probe.eintraege(&eintraege)) return fehlersetzen(fehler, probe.fehler());
    QStringList namen;
    for (const Zipeintrag& e : eintraege) namen << e.name;
    if (namen != aufgenommen)
      return fehlersetzen(fehler, "Die Datensicherung " + neu + " enthält nicht die erwarteten Dateien.");
    for (int i = 0; i < eintraege.size(); ++i)
      if (!probe.pruefen(i)) return fehlersetzen(fehler, probe.fehler());
  }
  if (pruefung.joinable()) pruefung.join();
  if (befund.fehlerhaft) {
    // the copy of a sound file went wrong on its own: no word of damage of the farm's file
    dateiBefragen(db);
    return fehlersetzen(fehler, "Die Kopie der Datenbank für die Datensicherung ist fehlerhaft; an der Datenbank "
                                "selbst wurde kein Schaden gefunden. Bitte erstellen Sie die Datensicherung noch "
                                "einmal.");
  }
  if (!befund.ungeprueft.isEmpty()) return fehlersetzen(fehler, befund.ungeprueft);
  return synchronersetzen(neu, archivpfad, fehler);
}

}  // namespace

bool dateikopieren(const QString& quelle, const QString& ziel, QString* fehler) {
  const QString teil = ziel + ".teil";
  QFile::remove(teil);
  QFile q(quelle);
  if (!q.copy(teil)) {
    const int grund = errno;
    QFile::remove(teil);
    return fehlersetzen(fehler, quelle + " kann nicht nach " + ziel + " kopiert werden: " + schreibfehlergrund(grund));
  }
  if (QFileInfo(teil).size() != QFileInfo(quelle).size()) {
    QFile::remove(teil);
    return fehlersetzen(fehler, "Die Kopie " + ziel + " ist unvollständig.");
  }
  if (!synchronersetzen(teil, ziel, fehler)) {
    QFile::remove(teil);
    return false;
  }
  return true;
}

Vorauswahl vorauswahl(const QStringList& laufwerk, const QStringList& datenordner) {
  Vorauswahl v;
  if (datenordner.isEmpty()) return v;
  v = {1, static_cast<int>(datenordner.size()) - 1};
  if (!laufwerk.isEmpty() && laufwerk.last() > datenordner.last()) v = {0, static_cast<int>(laufwerk.size()) - 1};
  return v;
}

}  // namespace ebrix
