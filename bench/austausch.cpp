// Time of the handheld exchange on the generated farm: the export file (last 365 days and
// without date limit) and the import of a return file with 5,000 new booking lines of every
// kind (beside the export's own unflagged lines, as the device sends them back). The floor is
// every row the import added (bookings, piglets, counter bookings, medicines) inserted once more by
// one prepared statement per table in one committed transaction, as the import commits its own.
//
//   bench_austausch [--sauen N] [--jahre J] [--zeilen Z]     (default: 1000 sows, 10 years, 5000)
//
// Prints one "name: value unit" line per figure; the import's ratio to the floor has its limit
// line (4 x).
#include <algorithm>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/satzleser.h"
#include "exchange/pocketexport.h"
#include "exchange/pocketimport.h"
#include "mainwindow/ea_ebrix.h"
#include "testhilfe/herdengenerator.h"
#include "movements/neuberechnung.h"
#include "platform/anweisung.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"
#include "messen.h"

using namespace ebrix;
using ebrix::bench::grenzzeile;
using ebrix::bench::sekunden;
using ebrix::bench::zeile;

namespace {

QString neu(const QStringList& spalten) { return (spalten + QStringList{"N", ""}).join(u'\t'); }

// New lines the device might send after the export: dates after the generated history.
std::array<QStringList, 8> neuezeilen(const QStringList& sauen, int anzahl) {
  std::array<QStringList, 8> a;
  // Shares of the eight kinds in a barn's week: services, checks, farrowings, weanings, losses,
  // transfers, treatments, piglet sales.
  const int anteil[8] = {20, 14, 12, 12, 10, 6, 20, 6};
  int gesamt = 0;
  for (int s = 0; s < 8 && gesamt < anzahl; ++s) {
    const int n = s == 7 ? anzahl - gesamt : anzahl * anteil[s] / 100;
    for (int i = 0; i < n; ++i) {
      const QString sau = sauen[(i * 7 + s) % sauen.size()];
      const QString partner = sauen[(i * 7 + s + 1) % sauen.size()];
      const QString tag = QDate(2025, 7, 1).addDays(i / 50 + s).toString("d.M.yyyy");
      switch (s) {
        case 0: a[s] << neu({sau, tag, "E1", "2", "K", "", "12,5", "", ""}); break;
        case 1: a[s] << neu({sau, tag, "13", "12", "1", "1,4", "0", "", ""}); break;
        case 2: a[s] << neu({sau, tag, "10", "7,2", "", "", QString("P%1").arg(i % 40)}); break;
        case 3: a[s] << neu({sau, tag, i % 3 ? "J" : "nein", "", "", ""}); break;
        case 4: a[s] << neu({i % 4 ? sau : QString(), tag, "1", "erdrückt", "", "", ""}); break;
        case 5: a[s] << neu({sau, tag, "2", partner, "", ""}); break;
        case 6:
          a[s] << neu({sau, tag, "Impfung", QString("Mittel %1").arg(i % 12), "2", "ml", "i.m.", "0", "", "", "", "0",
                       "", ""});
          break;
        default: a[s] << neu({i % 2 ? sau : QString(), tag, "45", "0", "0", "10", "450", "8", "80", "Kunde", ""});
      }
    }
    gesamt += n;
  }
  return a;
}

// Every row of every table, in ID order, as one hash: the import's result must not change.
QString pruefsumme(Datenbank& db) {
  QCryptographicHash h(QCryptographicHash::Sha1);
  for (const QString& t : db.tabellen()) {
    h.addData(t.toUtf8());
    Abfrage q = db.abfrage(QString("select * from \"%1\"%2").arg(t, db.spaltevorhanden(t, "ID") ? " order by ID" : ""));
    while (q.naechste())
      for (int i = 0; i < q.spaltenanzahl(); ++i) {
        const QVariant w = q.wert(i);
        h.addData(w.isNull() ? QByteArray("\x01") : w.toString().toUtf8() + '\x02');
      }
  }
  return QString::fromLatin1(h.result().toHex());
}

// The floor: every row the import added (IDs past vorher), inserted once more by one prepared
// statement per table and committed, as the import commits; taken out again afterwards.
double gleichezeilen(Datenbank& db, const QHash<QString, qint64>& vorher) {
  struct Tabelle {
    QString sql;
    QVector<QVariantList> zeilen;
  };
  QVector<Tabelle> tabellen;
  QHash<QString, qint64> nachher;
  for (auto it = vorher.begin(); it != vorher.end(); ++it) {
    Abfrage q = db.abfrage(QString("select * from \"%1\" where ID > ? order by ID").arg(it.key()), {it.value()});
    Tabelle t;
    QStringList namen, platz;
    int idspalte = -1;
    for (int i = 0; i < q.spaltenanzahl(); ++i) {
      if (q.spaltenname(i).compare("ID", Qt::CaseInsensitive) == 0) {
        idspalte = i;
        continue;
      }
      namen << '"' + q.spaltenname(i) + '"';
      platz << "?";
    }
    while (q.naechste()) {
      QVariantList z;
      for (int i = 0; i < q.spaltenanzahl(); ++i)
        if (i != idspalte) z << q.wert(i);
      t.zeilen << z;
    }
    if (t.zeilen.isEmpty()) continue;
    t.sql = QString("insert into \"%1\" (%2) values (%3)").arg(it.key(), namen.join(", "), platz.join(", "));
    tabellen << t;
    nachher.insert(it.key(), db.wert(QString("select max(ID) from \"%1\"").arg(it.key())).toLongLong());
  }
  const double zeit = sekunden([&] {
    Transaktion tr(db);
    for (const Tabelle& t : tabellen) {
      Anweisung a(db, t.sql);
      for (const QVariantList& z : t.zeilen) {
        for (int i = 0; i < z.size(); ++i) a.binden(i + 1, z[i]);
        a.ausfuehren();
      }
    }
    tr.bestaetigen();
  });
  Transaktion tr(db);
  for (auto it = nachher.begin(); it != nachher.end(); ++it)
    db.ausfuehren(QString("delete from \"%1\" where ID > ?").arg(it.key()), {it.value()});
  tr.bestaetigen();
  return zeit;
}

}  // namespace

int main(int argc, char** argv) {
  bench::headlessvorbereiten();
  QApplication app(argc, argv);
  int sauen = 1000, jahre = 10, zeilen = 5000;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == "--sauen") sauen = a[++i].toInt();
    if (a[i] == "--jahre") jahre = a[++i].toInt();
    if (a[i] == "--zeilen") zeilen = a[++i].toInt();
  }
  try {
    QTemporaryDir ordner;
    qputenv("EBRIX2_DATENORDNER", (ordner.path() + "/Daten").toUtf8());
    // The farm lies in the data folder before the program starts on it, as a farmer's would.
    QDir().mkpath(ordner.path() + "/Daten");
    const Herdenumfang u =
        bench::herdedatei(bench::Testbetrieb::vorgabe(sauen, jahre), ordner.path() + "/Daten/ebrix2.mdb");
    Skriptdialoge still;
    still.meldungenIgnorieren(true);
    still.alleFragen(false);
    EA_Ebrix fenster;
    if (!fenster.laden()) throw DatenbankFehler("Das Programm konnte nicht gestartet werden.");
    // The start's page check reads the whole file on a connection of its own and a commit waits for
    // it: figures are taken once it has ended, as in a program that has been open a moment.
    while (fenster.seitenpruefunglaeuft()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    Datenbank& db = datenbank();
    const QString n = QString("%1_sows_%2_years").arg(sauen).arg(jahre);
    std::printf("herd_%s_events: %d rows\n", qPrintable(n), u.buchungen);

    // Export: the proposed window of 365 days before the end of the history, and everything.
    bool keine = false;
    QString fehler;
    const Pocketexportoptionen jahr{0, false, "01.07.2024"};
    pocketexportschreiben(db, jahr, datenordner, &keine, &fehler);  // warms the file cache
    zeile("pocketexport_last_365_days_" + n,
          sekunden([&] { pocketexportschreiben(db, jahr, datenordner, &keine, &fehler); }), "s");
    QStringList exportzeilen;
    textdateiLesen(datenordner + pocketexportdateiname, &exportzeilen);
    std::printf("pocketexport_last_365_days_%s_lines: %lld lines\n", qPrintable(n), (long long)exportzeilen.size());
    zeile("pocketexport_all_dates_" + n,
          sekunden([&] { pocketexportschreiben(db, {0, false, ""}, datenordner, &keine, &fehler); }), "s");
    pocketexportschreiben(db, jahr, datenordner, &keine, &fehler);

    // The return file: the export's event sections as they came back, plus the new lines.
    const Abschnittsdatei ex = abschnittelesen(satzdateilesen(datenordner + pocketexportdateiname), 37);
    if (!ex.ok()) throw DatenbankFehler(ex.fehler);
    QStringList nummern;
    Abfrage q = db.abfrage("select Nummer from Sauen where Art = 'Sau' and Abgangsdatum is null order by ID");
    while (q.naechste()) nummern << q.text(0);
    const std::array<QStringList, 8> dazu = neuezeilen(nummern, zeilen);
    QStringList rueck;
    int alt = 0;
    for (int s = 0; s < 8; ++s) {
      QStringList teil;
      for (const Satz& z : ex.abschnitte[s + 2].saetze) teil << z.felder.join(u'\t');
      alt += teil.size();
      teil += dazu[s];
      rueck << QString(" %1 ").arg(teil.size());
      rueck += teil;
    }
    const QByteArray datei = cp1252kodieren(rueck.join("\r\n") + "\r\n");
    std::printf("pocketimport_return_file_unflagged_lines: %d lines\n", alt);

    // Where the import's rows start in each table, to find them again for the floor.
    QHash<QString, qint64> vorher;
    for (const QString& t : db.tabellen())
      if (db.spaltevorhanden(t, "ID")) vorher.insert(t, db.wert(QString("select ifnull(max(ID), 0) from \"%1\"").arg(t)).toLongLong());
    // The state before the import, for the repeated runs the ratio is judged by.
    const QString vorimport = ordner.filePath("vor_import.mdb");
    db.kompaktkopie(vorimport);

    Pocketimportergebnis e;
    Pocketimportplan plan;
    const double lesen = sekunden([&] { plan = pocketimportlesen(db, datei); });
    if (!plan.fehler.isEmpty()) throw DatenbankFehler(plan.fehler);
    Pocketimportantworten antworten;
    const double gesamt = lesen + sekunden([&] {
      for (const Absetzfrage& f : absetzfragen(db, plan, antworten)) antworten.kappen.insert(f.index, f.lebend);
      e = pocketimportbuchen(db, plan, antworten);
    });
    if (qEnvironmentVariableIsSet("EBRIX_BENCH_PRUEFSUMME"))
      std::fprintf(stderr, "pocketimport_checksum: %s\n", qPrintable(pruefsumme(db)));
    const double boden = gleichezeilen(db, vorher);
    zeile(QString("floor_insert_and_commit_rows_of_pocketimport_%1_lines").arg(zeilen), boden, "s");
    zeile(QString("pocketimport_%1_lines_read_and_checked_%2").arg(zeilen).arg(n), lesen, "s");
    zeile(QString("pocketimport_%1_lines_%2").arg(zeilen).arg(n), gesamt, "s");
    std::printf("pocketimport_%d_lines_booked: %d lines\n", zeilen, e.gebucht);
    std::printf("pocketimport_%d_lines_piglets_created: %lld rows\n", zeilen,
                db.wert("select count(*) from Sauen where Stallnr like 'P%'").toLongLong());
    // The limit is a ratio to the floor of the same run, so a loaded machine is judged fairly: the
    // best of three imports, each into a copy of the data as they were before, against the best of
    // their floors (one run of each measures the neighbours on a loaded machine as much as the work).
    // The import books through the program's connection only: it is opened on each copy in turn.
    double besterimport = gesamt, besterboden = boden;
    const QString original = db.pfad();
    for (int k = 0; k < 3; ++k) {
      const QString kopie = ordner.filePath(QString("import_%1.mdb").arg(k));
      QFile::remove(kopie);
      QFile::copy(vorimport, kopie);
      Datenbank& d = db;
      d.schliessen();
      d.oeffnen(kopie);
      Pocketimportantworten w;
      const double t = sekunden([&] {
        const Pocketimportplan p = pocketimportlesen(d, datei);
        for (const Absetzfrage& f : absetzfragen(d, p, w)) w.kappen.insert(f.index, f.lebend);
        pocketimportbuchen(d, p, w);
      });
      besterimport = std::min(besterimport, t);
      besterboden = std::min(besterboden, gleichezeilen(d, vorher));
    }
    db.schliessen();
    db.oeffnen(original);
    zeile(QString("pocketimport_%1_lines_best_of_4_%2").arg(zeilen).arg(n), besterimport, "s");
    zeile(QString("floor_insert_and_commit_rows_of_pocketimport_%1_lines_best_of_4").arg(zeilen), besterboden, "s");
    grenzzeile(QString("pocketimport_%1_lines_ratio_to_floor").arg(zeilen), besterimport / besterboden, 4.0, "x", 1);
    zeile("sauendatenberechnen_after_import_" + n, sekunden([&] { sauendatenberechnen(db); }), "s");
    fenster.close();
    db.schliessen();
  } catch (const DatenbankFehler& f) {
    std::fprintf(stderr, "%s\n", qPrintable(f.meldung));
    return 1;
  }
  return 0;
}
