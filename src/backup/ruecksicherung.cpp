#include "backup/ruecksicherung.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <algorithm>

#include "backup/sicherung.h"
#include "core/datenbankschema.h"
#include "platform/datenbank.h"
#include "platform/faeden.h"
#include "platform/textdatei.h"
#include "platform/ziparchiv.h"

namespace ebrix {

namespace {

void leeren(const QString& ordner) {
  QDir d(ordner);
  for (const QString& n : d.entryList(QDir::Files | QDir::Hidden | QDir::System)) d.remove(n);
}

bool dateiensynchronisieren(const QString& ordner, const QStringList& namen) {
  bool ok = true;
  for (const QString& n : namen) ok = synchronisieren(ordner + n, false) && ok;
  return synchronisieren(ordner, true) && ok;
}

bool umbenennen(const QString& von, const QString& nach) {
  return ::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

std::function<bool(int)>& unterbrechung() {
  static std::function<bool(int)> u;
  return u;
}

// Whether the test hook ended the swap at this step (as a kill would).
bool abbrechen(int schritt, bool* abgebrochen) {
  if (!unterbrechung() || unterbrechung()(schritt)) return false;
  *abgebrochen = true;
  return true;
}

// The marker of a running swap: the work and the kept-aside folder, the current files to put
// aside and the unpacked files to put in, one "key=value" a line in UTF-8. The folders are written
// relative to the data folder, so the swap is finished wherever the folder is found next (another
// mount point, a copy); in memory all three are absolute, each ending in "/".
struct Marke {
  QString arbeit, daten, beiseite;
  QStringList weg, neu;
};

// A path relative to the data folder that stays inside it.
bool imdatenordner(const QString& relativ) {
  const QString p = QDir::cleanPath(relativ);
  return !p.isEmpty() && p != "." && p != ".." && !p.startsWith("../") && !QDir::isAbsolutePath(p) &&
         !p.contains('\\');
}

QString relativzu(const QString& daten, const QString& ordner) {
  return ordnermitstrich(QDir(daten).relativeFilePath(ordner));
}

QByteArray markentext(const Marke& m) {
  QStringList z = {"arbeit=" + relativzu(m.daten, m.arbeit), "beiseite=" + relativzu(m.daten, m.beiseite)};
  for (const QString& n : m.weg) z << "weg=" + n;
  for (const QString& n : m.neu) z << "neu=" + n;
  return z.join('\n').toUtf8() + '\n';
}

bool gleicherordner(const QString& a, const QString& b) {
  const QString ka = QFileInfo(a).canonicalFilePath(), kb = QFileInfo(b).canonicalFilePath();
  if (!ka.isEmpty() && !kb.isEmpty()) return ka == kb;
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Where a folder really lies, links resolved; for the part not there yet (a folder still to be made)
// the nearest existing one above it is resolved and the rest added. "" when a link on the way leads nowhere.
QString echterOrt(const QString& pfad) {
  QString p = QDir::cleanPath(pfad), rest;
  while (!QFileInfo::exists(p) && !QFileInfo(p).isSymLink()) {
    const qsizetype k = p.lastIndexOf('/');
    if (k <= 0) return {};
    rest = p.mid(k) + rest;
    p = p.left(k);
  }
  const QString echt = QFileInfo(p).canonicalFilePath();
  return echt.isEmpty() ? QString() : echt + rest;
}

// The folder, links resolved, lies inside the data folder (resolved too) and is not the data folder.
bool echtImDatenordner(const QString& daten, const QString& ordner) {
  const QString d = QFileInfo(daten).canonicalFilePath(), o = echterOrt(ordner);
  return !d.isEmpty() && !o.isEmpty() && o.startsWith(ordnermitstrich(d)) && o.size() > ordnermitstrich(d).size();
}

enum class Markenbefund { Gut, Unlesbar, Fremd, Ausserhalb, Verknuepfung, Vollpfad, Datenordner };

// Reads the marker of the data folder daten (absolute, ending in "/") with its folders resolved
// there. An earlier version wrote the folders in full with the data folder's own name: such a
// marker counts only in that folder; elsewhere it is another folder's (its name in *fremd). A folder
// named outside the data folder is Ausserhalb, one named inside that a link leads out of it is
// Verknuepfung (*fremd the folder either way); a full path is named as written (*fremd), Vollpfad
// when it lies inside the data folder. A folder named that is the data folder itself ("." or its
// full path) is Datenordner.
Markenbefund markelesen(const QString& daten, Marke* m, QString* fremd) {
  QFile f(daten + ruecksicherungsmarke);
  if (!f.open(QIODevice::ReadOnly)) return Markenbefund::Unlesbar;
  QString arbeit, beiseite, alt;
  for (const QByteArray& roh : f.readAll().split('\n')) {
    const QString zeile = QString::fromUtf8(roh);
    const int k = zeile.indexOf('=');
    if (k <= 0) continue;
    const QString schluessel = zeile.left(k), wert = zeile.mid(k + 1);
    if (schluessel == "arbeit") arbeit = wert;
    else if (schluessel == "daten") alt = wert;
    else if (schluessel == "beiseite") beiseite = wert;
    else if (schluessel == "weg") m->weg << wert;
    else if (schluessel == "neu") m->neu << wert;
  }
  if (arbeit.isEmpty() || beiseite.isEmpty() || m->neu.isEmpty()) return Markenbefund::Unlesbar;
  for (const QString& n : m->weg + m->neu)
    if (n.isEmpty() || n.contains('/') || n == "." || n == "..") return Markenbefund::Unlesbar;
  if (!alt.isEmpty()) {
    if (!gleicherordner(alt, daten)) {
      *fremd = alt;
      return Markenbefund::Fremd;
    }
    arbeit = QDir(alt).relativeFilePath(arbeit);
    beiseite = QDir(alt).relativeFilePath(beiseite);
  }
  m->daten = daten;
  m->arbeit = ordnermitstrich(QDir::cleanPath(daten + arbeit));
  m->beiseite = ordnermitstrich(QDir::cleanPath(daten + beiseite));
  // A hand-made marker may name a folder that leads out of the data folder: nothing is done there.
  for (const auto& [genannt, ordner] : {std::pair{arbeit, m->arbeit}, std::pair{beiseite, m->beiseite}})
    if (!imdatenordner(genannt) || !echtImDatenordner(daten, ordner)) {
      if (QDir::isAbsolutePath(genannt)) {
        // put after the data folder's path it would name a folder there that does not exist
        *fremd = genannt;
        return gleicherordner(genannt, daten)      ? Markenbefund::Datenordner
               : echtImDatenordner(daten, genannt) ? Markenbefund::Vollpfad
                                                   : Markenbefund::Ausserhalb;
      }
      *fremd = ordner;
      return imdatenordner(genannt)          ? Markenbefund::Verknuepfung
             : gleicherordner(ordner, daten) ? Markenbefund::Datenordner
                                             : Markenbefund::Ausserhalb;
    }
  return Markenbefund::Gut;
}

bool da(const QString& pfad) { return QFileInfo::exists(pfad); }

// The swap forward from whatever point it reached: the current files aside, the unpacked ones in.
// An unpacked file that is neither in the work folder nor (as restored) in the data folder ends it.
bool vorwaerts(const Marke& m, int* schritt, bool* abgebrochen) {
  const QSet<QString> weg(m.weg.begin(), m.weg.end());
  for (const QString& n : m.neu)
    if (!da(m.arbeit + n) && !(da(m.daten + n) && (!weg.contains(n) || da(m.beiseite + n)))) return false;
  if (!QDir().mkpath(m.beiseite) || !synchronisieren(m.daten, true)) return false;
  const QSet<QString> neu(m.neu.begin(), m.neu.end());
  for (const QString& n : m.weg) {
    // a file of the same name already put in is the restored one
    if (!da(m.daten + n) || da(m.beiseite + n) || (neu.contains(n) && !da(m.arbeit + n))) continue;
    if (!umbenennen(m.daten + n, m.beiseite + n) || abbrechen(++*schritt, abgebrochen)) return false;
  }
  for (const QString& n : m.neu) {
    if (!da(m.arbeit + n)) continue;
    if (!umbenennen(m.arbeit + n, m.daten + n) || abbrechen(++*schritt, abgebrochen)) return false;
  }
  return synchronisieren(m.beiseite, true) && synchronisieren(m.daten, true);
}

// The swap taken back: restored files into the work folder, kept-aside ones to their place.
bool rueckwaerts(const Marke& m) {
  const QSet<QString> weg(m.weg.begin(), m.weg.end());
  for (const QString& n : m.weg)
    if (!da(m.beiseite + n) && !da(m.daten + n)) return false;
  bool ok = true;
  for (const QString& n : m.neu) {
    const bool eingesetzt = da(m.daten + n) && !da(m.arbeit + n) && (!weg.contains(n) || da(m.beiseite + n));
    if (!eingesetzt) continue;
    ok = (QDir().mkpath(m.arbeit) && umbenennen(m.daten + n, m.arbeit + n)) && ok;
  }
  for (const QString& n : m.weg)
    if (da(m.beiseite + n) && !da(m.daten + n)) ok = umbenennen(m.beiseite + n, m.daten + n) && ok;
  return synchronisieren(m.daten, true) && ok;
}

void markeentfernen(const QString& datenordner) {
  QFile::remove(datenordner + ruecksicherungsmarke);
  synchronisieren(datenordner, true);
}

QString nativ(const QString& pfad) { return QDir::toNativeSeparators(pfad); }

}  // namespace

bool eintragsnamezulaessig(const QString& name) {
  if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\\') ||
      name.contains(':') || name.contains(".."))
    return false;
  // A blank or dot at the end (or a blank in front) the program never writes: on Windows such a
  // name would stand for the file without it.
  if (name.trimmed() != name || name.endsWith('.') || zulangername(name)) return false;
  for (const QChar c : name)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return indiesicherung(name);
}

bool zulangername(const QString& name) { return name.toUtf8().size() > 255; }

namespace {
const QStringList& eigenenamen() {
  static const QStringList eigene = {"ebrix2.mdb",           "Einstellungen.kx2",          zustandsdateiname,
                                     "EB_Neues_Schwein.KX1", "EBRIX2_DATEN_ZU_POCKET.KX2", "EBRIX2_DATEN_VON_POCKET.KX2",
                                     "EBRIX2_POCKETIMPORTE.KX2"};
  return eigene;
}
bool eigenername(const QString& name) { return eigenenamen().contains(name); }
}  // namespace

QString programmname(const QString& eintrag, const QString& datenbankname) {
  if (eintrag.compare(datenbankname, Qt::CaseInsensitive) == 0) return datenbankname;
  for (const QString& n : eigenenamen())
    if (eintrag.compare(n, Qt::CaseInsensitive) == 0) return n;
  return eintrag;
}

bool archivauspacken(const QString& archiv, const QString& ordner, const QString& datenbankname,
                     const Ruecksicherungsgrenzen& grenzen, QString* fehler) {
  const QString ziel = ordnermitstrich(ordner);
  const QString kopf = "Die Datensicherung " + archiv + " kann nicht eingelesen werden: ";
  Ziplesen zip(archiv);
  QVector<Zipeintrag> eintraege;
  if (!zip.offen() || !zip.eintraege(&eintraege)) return fehlersetzen(fehler, kopf + zip.fehler());
  if (eintraege.size() > grenzen.eintraege) return fehlersetzen(fehler, kopf + "Sie enthält zu viele Dateien.");

  // Every entry is judged before anything is written.
  QSet<QString> gesehen;
  qint64 summe = 0;
  bool datenbankda = false;
  QVector<int> auszupacken;
  for (int i = 0; i < eintraege.size(); ++i) {
    const Zipeintrag& e = eintraege[i];
    if (e.verknuepfung) return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " ist eine Verknüpfung.");
    if (e.ordner) return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " ist ein Ordner.");
    // an older archive may carry the program's temporary files and safety copies: not restored
    if (!e.name.contains('/') && !e.name.contains('\\') && programmeigenedatei(e.name)) continue;
    if (zulangername(e.name))
      return fehlersetzen(fehler, kopf + "Der Name des Eintrags " + e.name.left(40) + "… ist mit " +
                                      QString::number(e.name.size()) + " Zeichen zu lang für einen Dateinamen.");
    if (!eintragsnamezulaessig(e.name))
      return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " ist kein zulässiger Dateiname einer Datensicherung.");
    if (e.verschluesselt) return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " ist verschlüsselt.");
    if (e.groesse < 0 || e.groesse > grenzen.dateigroesse)
      return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " ist zu groß.");
    summe += e.groesse;
    if (summe > grenzen.gesamtgroesse) return fehlersetzen(fehler, kopf + "Die Dateien sind zusammen zu groß.");
    const QString schluessel = e.name.toLower();
    if (gesehen.contains(schluessel)) return fehlersetzen(fehler, kopf + "Der Eintrag " + e.name + " kommt mehrfach vor.");
    gesehen.insert(schluessel);
    if (e.name.compare(datenbankname, Qt::CaseInsensitive) == 0) datenbankda = true;
    auszupacken << i;
  }
  if (!datenbankda) return fehlersetzen(fehler, kopf + "Sie enthält keine Datenbank " + datenbankname + ".");
  if (!QDir(ziel).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
    return fehlersetzen(fehler, kopf + "Der Arbeitsordner " + ziel + " ist nicht leer.");

  QStringList namen;
  for (int i : std::as_const(auszupacken)) {
    const QString name = programmname(eintraege[i].name, datenbankname);
    if (!zip.auspacken(i, ziel + name, grenzen.dateigroesse)) {
      leeren(ziel);
      return fehlersetzen(fehler, kopf + zip.fehler());
    }
    namen << name;
  }

  // The database must be one this program opens at start before it may replace the current one.
  // Meanwhile the unpacked files go to the disk; a failure thrown by either (no memory) comes back
  // here and refuses the archive as any other.
  bool synchron = false;
  QString befund;
  try {
    jeAufgabe(2, 2, [&](int aufgabe) {
      if (aufgabe == 0) {
        synchron = dateiensynchronisieren(ziel, namen);
        return;
      }
      // named as the farmer knows it: the archive, not the work copy gone by the time he reads this
      try {
        dateipruefen(ziel + datenbankname, archiv);
      } catch (const NichtGeprueft& e) {
        befund = "Die Datenbank darin kann nicht geprüft werden. " + e.grund;
      } catch (const DatenbankFehler& e) {
        befund = e.meldung;
      }
    });
  } catch (const std::exception& e) {
    befund = systemfehlermeldung(e);
  }
  if (!befund.isEmpty()) {
    leeren(ziel);
    return fehlersetzen(fehler, kopf + befund);
  }
  if (!synchron) {
    leeren(ziel);
    return fehlersetzen(fehler, kopf + "Die ausgepackten Dateien können nicht auf den Datenträger geschrieben werden.");
  }
  return true;
}

void einsetzunterbrechungSetzen(std::function<bool(int)> weiter) { unterbrechung() = std::move(weiter); }

bool ruecksicherungeinsetzen(const QString& ausgepackt, const QString& datenordner, const QString& beiseite,
                             QString* fehler) {
  Marke m;
  m.arbeit = ordnermitstrich(QFileInfo(ausgepackt).absoluteFilePath());
  m.daten = ordnermitstrich(QFileInfo(datenordner).absoluteFilePath());
  m.beiseite = ordnermitstrich(QFileInfo(beiseite).absoluteFilePath());
  const QDir daten(m.daten);
  if (!imdatenordner(daten.relativeFilePath(m.arbeit)) || !imdatenordner(daten.relativeFilePath(m.beiseite)) ||
      !echtImDatenordner(m.daten, m.arbeit) || !echtImDatenordner(m.daten, m.beiseite))
    return fehlersetzen(fehler, "Der Arbeitsordner " + nativ(m.arbeit) + " und der Ordner " + nativ(m.beiseite) +
                                    " müssen im Datenordner " + nativ(m.daten) + " liegen.");
  m.neu = QDir(m.arbeit).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  // A current file of the same name in another letter case goes aside too: the restored file
  // takes the spelling the data folder uses, so exactly one of them remains in use.
  QHash<QString, QStringList> vorhanden;
  for (const QString& n : QDir(m.daten).entryList(QDir::Files | QDir::Hidden)) vorhanden[n.toLower()] << n;
  for (QString& n : m.neu) {
    const QStringList gleich = vorhanden.value(n.toLower());
    if (!gleich.isEmpty() && !gleich.contains(n) && !eigenername(n)) {
      if (!umbenennen(m.arbeit + n, m.arbeit + gleich.first()))
        return fehlersetzen(fehler, n + " kann nicht umbenannt werden.");
      n = gleich.first();
    }
    m.weg << gleich;
  }
  if (!dateiensynchronisieren(m.arbeit, m.neu))
    return fehlersetzen(fehler, "Die ausgepackten Dateien können nicht auf den Datenträger geschrieben werden.");
  QString grund;
  if (!dateiSchreibenAtomar(m.daten + ruecksicherungsmarke, markentext(m), &grund) ||
      !synchronisieren(m.daten, true)) {
    QFile::remove(m.daten + ruecksicherungsmarke);
    return fehlersetzen(fehler, grund.isEmpty() ? "Der Datenordner kann nicht geschrieben werden." : grund);
  }
  int schritt = 1;
  bool abgebrochen = false;
  if (abbrechen(schritt, &abgebrochen)) return false;
  if (!vorwaerts(m, &schritt, &abgebrochen)) {
    if (abgebrochen) return false;
    const bool zurueck = rueckwaerts(m);
    if (zurueck) markeentfernen(m.daten);
    return fehlersetzen(fehler, zurueck ? "Die Dateien können nicht in den Datenordner gelegt werden. Die bisherigen Daten "
                                   "bleiben in Gebrauch."
                                 : "Die Dateien können nicht in den Datenordner gelegt werden. Die bisherigen Daten "
                                   "liegen in " + nativ(m.beiseite) + ", die Daten der Datensicherung in " +
                                       nativ(m.arbeit) + ".");
  }
  markeentfernen(m.daten);
  beiseitelegungenbegrenzen(m.daten);
  return true;
}

Wiederaufnahme unterbrocheneruecksicherung(const QString& datenordner) {
  Wiederaufnahme w;
  const QString daten = ordnermitstrich(datenordner);
  if (!da(daten + ruecksicherungsmarke)) return w;
  w.gefunden = true;
  Marke m;
  QString fremd;
  const Markenbefund befund = markelesen(ordnermitstrich(QFileInfo(daten).absoluteFilePath()), &m, &fremd);
  if (befund == Markenbefund::Fremd) {
    w.ok = false;
    w.meldung = "Im Datenordner " + nativ(daten) + " liegt die Markierungsdatei " + ruecksicherungsmarke +
                " einer unterbrochenen Rücksicherung, die zum Datenordner " + nativ(fremd) +
                " gehört. Sie wurde hier nicht ausgeführt; es wurde nichts verändert. Bitte prüfen Sie Ihre Daten "
                "und löschen Sie danach die Datei " + nativ(daten + ruecksicherungsmarke) + ".";
    return w;
  }
  if (befund != Markenbefund::Gut) {
    const QString echt = echterOrt(fremd);
    const QString was =
        befund == Markenbefund::Unlesbar ? QStringLiteral(" ist unlesbar.")
        : befund == Markenbefund::Ausserhalb
            ? " nennt den Ordner " + nativ(fremd) + ", der nicht im Datenordner liegt."
        : befund == Markenbefund::Vollpfad
            ? " nennt den Ordner " + nativ(fremd) + " mit vollem Pfad statt vom Datenordner aus."
        : befund == Markenbefund::Datenordner
            ? " nennt den Ordner " + nativ(fremd) + ", also den Datenordner selbst."
        : !echt.isEmpty() && echt == QFileInfo(daten).canonicalFilePath()
            ? " nennt den Ordner " + nativ(fremd) + ", der über eine Verknüpfung zum Datenordner selbst führt."
            : " nennt den Ordner " + nativ(fremd) + ", der über eine Verknüpfung " +
                  (echt.isEmpty() ? QStringLiteral("ins Leere") : "nach " + nativ(echt)) +
                  " aus dem Datenordner hinaus führt.";
    w.ok = false;
    w.meldung = "Eine Rücksicherung der Daten wurde unterbrochen; ihre Markierungsdatei " +
                nativ(daten + ruecksicherungsmarke) + was +
                " Es wurde nichts verändert. Bitte prüfen Sie die Ordner vor_ruecksicherung_… "
                "und ebrix2-ruecksicherung-… im Datenordner " + nativ(daten) + ".";
    return w;
  }
  int schritt = 0;
  bool abgebrochen = false;
  const auto alt = unterbrechung();
  unterbrechung() = {};
  const bool fertig = vorwaerts(m, &schritt, &abgebrochen);
  const bool zurueck = !fertig && rueckwaerts(m);
  unterbrechung() = alt;
  if (fertig) {
    markeentfernen(daten);
    QDir(m.arbeit).removeRecursively();
    beiseitelegungenbegrenzen(daten);
    w.meldung = "Eine Rücksicherung der Daten wurde unterbrochen und ist jetzt abgeschlossen worden. In Gebrauch "
                "sind die Daten der Datensicherung. Die vorherigen Daten liegen im Ordner " +
                nativ(m.beiseite) + ".";
  } else if (zurueck) {
    markeentfernen(daten);
    w.meldung = "Eine Rücksicherung der Daten wurde unterbrochen und ist jetzt zurückgenommen worden. In Gebrauch "
                "sind die bisherigen Daten; die Datensicherung wurde nicht eingelesen.";
  } else {
    w.ok = false;
    w.meldung = "Eine Rücksicherung der Daten wurde unterbrochen und kann weder abgeschlossen noch zurückgenommen "
                "werden. Die vorherigen Daten liegen im Ordner " +
                nativ(m.beiseite) + ", die Daten der Datensicherung im Ordner " + nativ(m.arbeit) +
                ". Bitte legen Sie die gewünschten Dateien von Hand in den Datenordner " + nativ(daten) + ".";
  }
  return w;
}

void beiseitelegungenbegrenzen(const QString& datenordner, int behalten) {
  // Only folders of the exact name the restore gives, holding plain files only: a folder named
  // alike by hand, or one the user has put more into, is not the program's to delete.
  static const QRegularExpression form(QStringLiteral("^vor_ruecksicherung_\\d{4}_\\d{2}_\\d{2}_\\d{6}$"));
  QDir d(datenordner);
  QStringList ordner;
  for (const QString& n : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
    if (!form.match(n).hasMatch()) continue;
    const QFileInfoList inhalt =
        QDir(d.filePath(n)).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (std::all_of(inhalt.begin(), inhalt.end(), [](const QFileInfo& f) { return f.isFile() && !f.isSymLink(); }))
      ordner << n;
  }
  for (qsizetype i = 0; i + behalten < ordner.size(); ++i) QDir(d.filePath(ordner[i])).removeRecursively();
}

}  // namespace ebrix
