// The two exchange windows driven headless: a temporary folder stands in for the device, the
// dialogs are scripted, the copy program is a real program run without a shell.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "austauschhilfe.h"
#include "common/dateigrenze.h"
#include "common/eintippen.h"
#include "common/knopftasten.h"
#include "common/layoutpruefung.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/hauptfenster.h"
#include "core/textausgabe.h"
#include "exchange/austausch.h"
#include "exchange/pocketexport.h"
#include "exchange/pocketfenster.h"
#include "exchange/pocketimport.h"
#include "movements/ee_bewegungsdaten.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

// Only part of the text is given, as with every text starting with ~ here: a step that needs the
// exchange folder says this while none is set.
const QString kOhneOrdner = QStringLiteral("~Bitte geben Sie zuerst den Austauschordner an");

// Each test starts with sow 47 in the database; the text-output hook counts report windows and
// reads the written text file into bericht instead of showing it, so the lines of a booked import
// can be checked.
class Austauschfenster : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    sau47 = tier("47");
    textausgabeAnzeigerSetzen([this](QWidget*) {
      ++textfenster;
      textdateiLesen(textdatei, &bericht);
    });
  }
  // The hook is reset before the database goes, so no later test calls a lambda bound to this
  // destroyed fixture.
  void TearDown() override {
    textausgabeAnzeigerSetzen({});
    Testdatenbank::TearDown();
  }
  qint64 sau47 = 0;
  int textfenster = 0;
  QStringList bericht;
  QTemporaryDir geraet;  // the exchange folder
};

TEST_F(Austauschfenster, ExportSchritteMitOrdnerUndKopierprogramm) {
  EO_Pocketexport w;
  EXPECT_EQ(w.windowTitle(), "Daten an einen Windows-Pocket-PC exportieren");
  EXPECT_EQ(w.tdat->text(), "16.06.2023");  // 365 days, with 29 February between
  EXPECT_TRUE(w.optisort[0]->isChecked());
  {
    // Step 2 before any folder is set only says so; step 1 then writes the export file into the
    // data folder, which is the message expected next.
    Skriptdialoge s;
    s.meldung(kOhneOrdner);
    w.ok_Click(1);
    s.meldung("Die Exportdatei wurde im Ordner " + ordner() +
              " abgelegt. Mit dem Schritt 2 können diese direkt auf den Pocket-PC kopiert werden. Die Datei kann auch "
              "mit dem Windows-Explorer in das Hauptverzeichnis des Pocket-PC's kopiert werden.");
    w.ok_Click(0);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(QFile::exists(ordner() + pocketexportdateiname));
  // Set in the box itself: step 2 copies into the folder the box holds, here still with no copy
  // program given.
  w.austausch.austauschordner->setText(geraet.path());
  {
    Skriptdialoge s;
    s.meldung("Die Datei EBRIX2_DATEN_ZU_POCKET.KX2 wurde nach " + geraet.path() +
              "/ übertragen. Der Pocket-PC kann sie jetzt einlesen.");
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(QFile::exists(geraet.filePath(pocketexportdateiname)));
  // Removed so that the run with cp below has to copy it again.
  QFile::remove(geraet.filePath(pocketexportdateiname));
  // A copy program that fails is reported with its exit code; one that works copies.
  const QString falsch = QStandardPaths::findExecutable("false");
  // Real programs found on the PATH: false exits with 1, which the message quotes; a path that
  // does not exist cannot be started at all; cp does copy the file into the folder.
  const QString cp = QStandardPaths::findExecutable("cp");
  ASSERT_FALSE(falsch.isEmpty());
  ASSERT_FALSE(cp.isEmpty());
  {
    Skriptdialoge s;
    w.austausch.kopierprogramm->setText(falsch);
    s.meldung("Das Kopierprogramm \"" + falsch + "\" hat mit dem Fehlercode 1 geendet. Die Datei wurde nicht kopiert.");
    w.ok_Click(1);
    w.austausch.kopierprogramm->setText(geraet.filePath("gibtesnicht"));
    s.meldung("~Das Kopierprogramm \"" + geraet.filePath("gibtesnicht") + "\" konnte nicht gestartet werden");
    w.ok_Click(1);
    w.austausch.kopierprogramm->setText(cp);
    s.meldung("~wurde nach " + geraet.path());
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(QFile::exists(geraet.filePath(pocketexportdateiname)));
  // No animal: the message, and the file of the last export stays.
  db().ausfuehren("update Sauen set Abgangsdatum = '2024-01-01'");
  {
    // With every sow gone, step 1 finds no animal and stops before writing, so the file of the
    // earlier step 1 is still there.
    Skriptdialoge s;
    s.meldung("Es wurden lt. den aktuellen Einstellungen keine Tiere gefunden! Der Datenexport wird abgebrochen.");
    w.ok_Click(0);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_TRUE(QFile::exists(ordner() + pocketexportdateiname));
  // Closing keeps the options and the exchange settings.
  w.optisort[2]->setChecked(true);
  w.konnursauen->setChecked(true);
  // Closing stores the chosen sort index 2 and the sows-only box as 1, together with the folder
  // and copy program last set; a new import window then starts with that folder.
  w.beenden_Click();
  EXPECT_EQ(einstellungszahl[ez::PocketexportSortierung], 2);
  EXPECT_EQ(einstellungszahl[ez::PocketexportNurSauen], 1);
  EXPECT_EQ(einstellungstext[et::Austauschordner], geraet.path());
  EXPECT_EQ(einstellungstext[et::Kopierprogramm], cp);
  EO_Pocketimport i;
  EXPECT_EQ(i.austausch.austauschordner->text(), geraet.path());
}

// A start date still being typed when step 1 is pressed is no date: the box is emptied and the
// export runs without one.
TEST_F(Austauschfenster, ExportMitUngueltigemDatumLeertDieBox) {
  // Ctrl+A selects the date so the typed 31.02. replaces it; 31 February is no date, so step 1
  // clears the box and still writes the file.
  EO_Pocketexport w;
  test::betreten(w.tdat);
  QTest::keyClick(w.tdat, Qt::Key_A, Qt::ControlModifier);
  test::zeichentippen(w.tdat, "31.02.");
  Skriptdialoge s;
  s.meldung("Die Exportdatei wurde im Ordner " + ordner() +
            " abgelegt. Mit dem Schritt 2 können diese direkt auf den Pocket-PC kopiert werden. Die Datei kann auch "
            "mit dem Windows-Explorer in das Hauptverzeichnis des Pocket-PC's kopiert werden.");
  w.ok_Click(0);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w.tdat->text(), "");
  EXPECT_TRUE(QFile::exists(ordner() + pocketexportdateiname));
}

TEST_F(Austauschfenster, ImportHolenBuchenUndZweitenImportAblehnen) {
  // Section 1 holds two new lines for sows 47 and 77, section 2 one farrowing of 47 with 10, 9 and
  // 1.
  std::array<QStringList, 8> a;
  a[0] = {neuezeile({"47", "03.06.2024", "E1", "1", "K", "", "", "", ""}),
          neuezeile({"77", "04.06.2024", "E1", "1", "K", "", "", "", ""})};
  a[1] = {neuezeile({"47", "05.06.2024", "10", "9", "1", "", "", "", ""})};
  QFile f(geraet.filePath(pocketimportdateiname));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(rueckdatei(a));
  f.close();
  einstellungstext[et::Austauschordner] = geraet.path();
  // Reset so that the single recount after booking shows as exactly 1.
  statusneuberechnen = 0;

  EO_Pocketimport w;
  EXPECT_EQ(w.windowTitle(), "Datenimport vom Pocket-PC");
  EXPECT_TRUE(w.koneindatum->isChecked());
  {
    // The order of steps matters: step 2 first finds no file in the data folder, step 1 copies the
    // return file there, then step 2 asks to create the unknown sow 77, books, and shows its three
    // messages.
    Skriptdialoge s;
    s.meldung("~Es ist noch keine Datei zum Importieren vorhanden.");
    w.ok_Click(1);
    s.meldung("Die Datei EBRIX2_DATEN_VON_POCKET.KX2 wurde in den Datenordner übertragen. Sie kann jetzt mit dem "
              "Import-Schritt 2 gebucht werden.");
    w.ok_Click(0);
    s.frage("Die Sau mit der Nummer 77 existiert noch nicht in der Datenbank. Soll diese jetzt eingetragen werden?", true);
    s.meldung("Der Import wurde abgeschlossen. Im Anschluss öffnet sich ein Fenster, in dem alle importierten Buchungen "
              "angezeigt werden.");
    s.meldung("~ACHTUNG!!!\r\n\r\nBevor Sie den nächsten Datenimport starten");
    s.meldung("~ACHTUNG!!!\r\n\r\nEs wird jetzt das Modul für die Bewegungsdaten geöffnet.");
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  // One report window of 9 lines, the last being the farrowing of 47; the window closes itself
  // once the booking is done.
  EXPECT_EQ(textfenster, 1);
  ASSERT_EQ(bericht.size(), 9);
  EXPECT_EQ(bericht[8], "47              Ferkelung  05.06.2024 10         9          1");
  EXPECT_EQ(statusneuberechnen, 1);
  EXPECT_EQ(listeneuladen, 1);
  // The counters recomputed after the import.
  EXPECT_EQ(db().wert("select Anz_Ferkelungen from Sauen where ID = ?", {sau47}).toLongLong(), 1);
  EXPECT_EQ(db().wert("select count(*) from Sauen where Nummer = '77'").toLongLong(), 1);
  EXPECT_FALSE(w.isVisible());

  // The same file again is refused before anything is asked or booked, ticked or not.
  EO_Pocketimport zweites;
  // 15.06.2024 is the day the first import ran in this test; the refusal comes before the question
  // the unticked box would ask, so Belegung keeps the 2 rows of the first import.
  zweites.koneindatum->setChecked(false);
  {
    Skriptdialoge s;
    s.meldung("Diese Datei wurde bereits am 15.06.2024 importiert. Ein zweiter Import würde ihre Buchungen noch einmal "
              "eintragen und wird deshalb nicht ausgeführt. Bitte exportieren Sie die Daten neu auf den Pocket-PC, "
              "bevor dort weitere Buchungen erfasst werden.");
    zweites.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(db().wert("select count(*) from Belegung").toLongLong(), 2);
}

TEST_F(Austauschfenster, FragenZuMehrdeutigerNummerUndAbsetzanzahl) {
  // Two sows numbered 60 with the second's ID kept; sow 47 has a litter of 11 born alive on
  // 01.05.2024, fewer than the 14 that the weaning line of section 3 wants.
  tier("60");
  const qint64 zweite60 = tier("60");
  db().einfuegen("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Lebendig", 11}, {"Kennung", sau47}});
  std::array<QStringList, 8> a;
  a[0] = {neuezeile({"60", "03.06.2024", "E1", "1", "K", "", "", "", ""})};
  a[2] = {neuezeile({"47", "06.06.2024", "14", "", "", "", ""})};
  dateiSchreibenAtomar(ordner() + pocketimportdateiname, rueckdatei(a));
  EO_Pocketimport w;
  {
    // Answering 2 puts the booking for number 60 on the second sow, and Yes to the question books
    // only 11; both are checked after the step.
    Skriptdialoge s;
    s.eingabe("Die Nummer 60 tragen mehrere Tiere:\r\n1 = Sau, im Bestand\r\n2 = Sau, im Bestand\r\n\r\nBitte geben Sie "
              "die Zahl des Tieres ein, auf das die Buchungen dieser Nummer gehen sollen. Ohne Eingabe werden sie nicht "
              "importiert.",
              "2");
    s.frage("Bei der Sau 47 sollen 14 Ferkel abgesetzt werden, im Wurf vom 01.05.2024 wurden aber nur 11 Ferkel lebend "
            "geboren.\r\n\r\nSollen nur 11 Ferkel als abgesetzt gebucht werden? (Nein: die 14 Ferkel werden gebucht.)",
            true);
    s.meldung("~Der Import wurde abgeschlossen.");
    s.meldung("~ACHTUNG!!!");
    s.meldung("~ACHTUNG!!!");
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  EXPECT_EQ(db().wert("select Kennung from Belegung").toLongLong(), zweite60);
  EXPECT_EQ(db().wert("select Anzahl_Ferkel from Absetzung").toLongLong(), 11);
}

// What opens after step 2: the movement list copies the main list's animals, so a sow the import
// created must be in the main list before it opens; when every line was booked already, the farmer
// reads that nothing was imported and no empty window opens.
class NachDemImport : public Austauschfenster {
 protected:
  // The main list is filled from Sauen by ID through the registered reload, once here and again on
  // each reload, and handed over as datali; the registered movement window is built on it and only
  // records the Nummer cells of its rows 1 to zeilenanzahl, joined by commas.
  void SetUp() override {
    Austauschfenster::SetUp();
    hauptlisteneuladenRegistrieren([this] { hauptliste.datensatzquelle(db(), "Sauen", "select * from Sauen order by ID"); });
    hauptlisteneuladen();
    dataliRegistrieren(&hauptliste);
    fensterRegistrieren("EE_Bewegungsdaten", [this](QWidget* eltern) {
      EE_Bewegungsdaten f(datali(), eltern);
      f.laden();
      QStringList nummern;
      for (int z = 1; z <= f.schweinli->zeilenanzahl(); ++z) nummern << f.schweinli->zellentext(z, "Nummer");
      bewegungsliste << nummern.join(',');
    });
  }
  // Unregistered in reverse order, so no hook outlives hauptliste.
  void TearDown() override {
    fensterRegistrieren("EE_Bewegungsdaten", {});
    dataliRegistrieren(nullptr);
    hauptlisteneuladenRegistrieren({});
    Austauschfenster::TearDown();
  }
  Gitter hauptliste;
  QStringList bewegungsliste;  // the animals of each movement list opened
};

TEST_F(NachDemImport, DieBewegungslisteZeigtDieAngelegteSau) {
  std::array<QStringList, 8> a;
  a[0] = {neuezeile({"77", "04.06.2024", "E1", "1", "K", "", "", "", ""})};
  dateiSchreibenAtomar(ordner() + pocketimportdateiname, rueckdatei(a));
  EO_Pocketimport w;
  Skriptdialoge s;
  s.frage("~Die Sau mit der Nummer 77 existiert noch nicht in der Datenbank.", true)
      .meldung("~Der Import wurde abgeschlossen.")
      .meldung("~ACHTUNG!!!")
      .meldung("~ACHTUNG!!!");
  w.ok_Click(1);
  EXPECT_EQ(s.bericht(), "");
  // 47,77: sow 77, which this import created, is already in the movement list, so the main list
  // was reloaded before the window opened.
  EXPECT_EQ(bewegungsliste, QStringList{"47,77"});
}

TEST_F(NachDemImport, NichtsImportiertWennAlleZeilenSchonGebuchtSind) {
  // A Belegung row for 47 on 03.06.2024 already exists, so the file's only line is already booked.
  db().einfuegen("Belegung", {{"Datum", "03.06.2024"}, {"Kennung", sau47}});
  std::array<QStringList, 8> a;
  a[0] = {neuezeile({"47", "03.06.2024", "E1", "1", "K", "", "", "", ""})};
  dateiSchreibenAtomar(ordner() + pocketimportdateiname, rueckdatei(a));
  {
    EO_Pocketimport w;
    Skriptdialoge s;
    s.meldung("Es wurde nichts importiert: Alle Buchungen der Datei sind bereits in der Datenbank eingetragen.");
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
    EXPECT_FALSE(w.isVisible());
  }
  // Neither a report window nor a movement list opened, and the row count is still 1.
  EXPECT_EQ(textfenster, 0);
  EXPECT_EQ(bewegungsliste, QStringList());
  EXPECT_EQ(db().wert("select count(*) from Belegung").toLongLong(), 1);

  // A refused line besides: its reason is shown, still no movement list.
  a[3] = {neuezeile({"47", "07.06.2024", "vielleicht", "", "", ""})};
  // Section 4 gets a line with "vielleicht" that the import refuses; the refused line is shown in
  // the report window, while the movement list still stays shut.
  dateiSchreibenAtomar(ordner() + pocketimportdateiname, rueckdatei(a));
  EO_Pocketimport w;
  Skriptdialoge s;
  s.meldung("Es wurde nichts importiert. Im Anschluss öffnet sich ein Fenster, in dem die Zeilen angezeigt werden, die "
            "nicht importiert werden konnten.");
  w.ok_Click(1);
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(textfenster, 1);
  EXPECT_TRUE(bericht.contains("Folgende Zeilen wurden nicht importiert"));
  EXPECT_EQ(bewegungsliste, QStringList());
}

TEST_F(Austauschfenster, BeideFensterOhneAbgeschnitteneTexte) {
  EO_Pocketexport e;
  e.show();
  // layoutfehler lists the texts cut off in a shown window; none are expected in either window.
  EXPECT_EQ(layoutfehler(&e), QStringList());
  EO_Pocketimport i;
  i.show();
  EXPECT_EQ(layoutfehler(&i), QStringList());
}

TEST_F(Austauschfenster, EnterDruecktJedenKnopf) {
  {
    EO_Pocketexport e;
    // knoepfeohneenter names the buttons that Enter does not press; both lists must be empty.
    EXPECT_EQ(test::knoepfeohneenter(e), QStringList());
  }
  EO_Pocketimport i;
  EXPECT_EQ(test::knoepfeohneenter(i), QStringList());
}

// Worked with the keyboard alone: the focus starts in the first input, Tab runs through the inputs
// top to bottom and then the buttons, and Enter in an input presses no button (neither window has
// one main action: each has two steps), least of all the help; the date box moves on to the next
// input as every date box does.
TEST_F(Austauschfenster, TastaturErsterFokusTabfolgeUndEnterInDenFeldern) {
  struct Fall {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> fenster;
    QStringList tabfolge;  // from the first focus on
    QStringList felder;    // the inputs in which Enter must press nothing
  };
  // Export order: sort option, sows-only box, date, the folder box and its chooser, the copy
  // program box and its chooser, both steps, help and close; the import window has one box before
  // the same exchange widgets.
  const Fall faelle[] = {
      {"Export", [] { return std::make_unique<EO_Pocketexport>(); },
       {"optisort_0", "konnursauen", "tdat", "austauschordner", "ordnerwahl", "kopierprogramm", "programmwahl", "ok_0",
        "ok_1", "hilfe", "beenden"},
       {"optisort_0", "konnursauen", "tdat", "austauschordner", "kopierprogramm"}},
      {"Import", [] { return std::make_unique<EO_Pocketimport>(); },
       {"koneindatum", "austauschordner", "ordnerwahl", "kopierprogramm", "programmwahl", "ok_0", "ok_1", "hilfe",
        "cmdschliessen"},
       {"koneindatum", "austauschordner", "kopierprogramm"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::unique_ptr<QDialog> w = f.fenster();
    // Every button only counts its presses.
    int gedrueckt = 0;
    // Only push and tool buttons are cut from their slots and tied to the counter, so a press does
    // nothing but count; check and radio buttons keep working.
    for (QAbstractButton* k : w->findChildren<QAbstractButton*>()) {
      if (!qobject_cast<QPushButton*>(k) && !qobject_cast<QToolButton*>(k)) continue;
      QObject::disconnect(k, &QAbstractButton::clicked, nullptr, nullptr);
      QObject::connect(k, &QAbstractButton::clicked, [&gedrueckt] { ++gedrueckt; });
    }
    alsfensterzeigen(*w);
    // Starting from the first focus, as many Tabs as the order has names must pass each name once
    // and land on the first name again.
    QStringList folge{fokusname()};
    for (int i = 0; i < f.tabfolge.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      folge << fokusname();
    }
    EXPECT_EQ(folge, f.tabfolge + f.tabfolge.mid(0, 1));  // and round to the first again
    // No push button may be the default, or Enter in a box would press it as the dialog's default.
    for (QPushButton* k : w->findChildren<QPushButton*>()) EXPECT_FALSE(k->isDefault()) << k->objectName().toStdString();
    for (const QString& feld : f.felder) {
      QWidget* box = w->findChild<QWidget*>(feld);
      ASSERT_NE(box, nullptr) << feld.toStdString();
      // Both the main Return and the keypad Enter are tried in each box; afterwards the window
      // must still be open and the focus still in one of the inputs, which lets the date box move
      // on.
      for (const auto& [taste, zusatz] : {std::pair{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), taste, zusatz);
        EXPECT_EQ(gedrueckt, 0) << feld.toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(f.felder.contains(fokusname())) << fokusname().toStdString();
      }
    }
  }
}

// A file that cannot be read or a copy program that cannot be started is reported with a German
// reason, never with the system's English text.
TEST_F(Austauschfenster, LeseUndStartfehlerMitDeutschemGrund) {
  const QString datei = geraet.filePath("daten.kx2");
  const QString ordnerstatt = geraet.filePath("ordner.kx2");
  const QString ohnex = geraet.filePath("kopierer.sh");
  // Sets up a readable data file, a folder standing where a file is expected, and a script that
  // would copy its two arguments but has no execute right.
  ASSERT_TRUE(dateiSchreibenAtomar(datei, "1\r\n"));
  ASSERT_TRUE(dateiSchreibenAtomar(ohnex, "#!/bin/sh\ncp \"$1\" \"$2\"\n"));
  QFile::setPermissions(ohnex, QFile::ReadOwner | QFile::WriteOwner);
  ASSERT_TRUE(QDir().mkpath(ordnerstatt));
  struct Fall {
    const char* name;
    QString programm, quelle;
    bool ohnerechte;
    QString meldung;
  };
  const QString gestartet = QStringLiteral("Das Kopierprogramm \"%1\" konnte nicht gestartet werden: %2");
  const QString gelesen = QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2");
  const Fall faelle[] = {
      {"Quelle ist ein Ordner", "", ordnerstatt, false,
       gelesen.arg(ordnerstatt, "Unter diesem Namen besteht ein Ordner.")},
      {"Quelle ohne Leserecht", "", datei, true,
       gelesen.arg(datei, "Der Ordner oder die Datei ist schreibgeschützt oder die Berechtigung fehlt.")},
      {"Programm fehlt", geraet.filePath("gibtesnicht"), datei, false,
       gestartet.arg(geraet.filePath("gibtesnicht"), "Das Programm ist nicht vorhanden.")},
      {"Programm ohne Ausführungsrecht", ohnex, datei, false,
       gestartet.arg(ohnex, "Die Datei ist kein ausführbares Programm oder die Berechtigung fehlt.")},
      {"Programm ist ein Ordner", ordnerstatt, datei, false,
       gestartet.arg(ordnerstatt, "Unter diesem Namen besteht ein Ordner.")},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const QString ziel = geraet.filePath("ziel.kx2");
    const auto kopieren = [&](QString* fehler) { return austauschkopieren(f.programm, f.quelle, ziel, fehler); };
    QString fehler;
    // The case without read right runs kopieren through test::ohneRechte, which must report that
    // the child finished and failed, together with its error text.
    if (f.ohnerechte) {
      const test::Kindergebnis e = test::ohneRechte(kopieren);
      ASSERT_TRUE(e.beendet);
      EXPECT_FALSE(e.ok);
      fehler = e.text;
    } else {
      EXPECT_FALSE(kopieren(&fehler));
    }
    EXPECT_EQ(fehler, f.meldung);
    // No case may leave a target file behind.
    EXPECT_FALSE(QFile::exists(ziel));
  }
  // The return file of the data folder that is a folder: the import says so in German.
  ASSERT_TRUE(QDir().mkpath(ordner() + pocketimportdateiname));
  EO_Pocketimport w;
  Skriptdialoge s;
  s.meldung(gelesen.arg(ordner() + pocketimportdateiname, "Unter diesem Namen besteht ein Ordner."));
  w.ok_Click(1);
  EXPECT_EQ(s.bericht(), "");
}

TEST_F(Austauschfenster, FehlerhafteDateiUndAbgelehnteFrage) {
  // Section 1 announces 2 lines but only one follows; the import names the line and section and
  // books nothing.
  textdateiSchreiben(ordner() + pocketimportdateiname, {" 2 ", neuezeile({"47", "03.06.2024", "", "", "", "", "", "", ""})});
  EO_Pocketimport w;
  {
    Skriptdialoge s;
    s.meldung("Die Datei EBRIX2_DATEN_VON_POCKET.KX2 kann nicht importiert werden:\r\n\r\nZeile 1 (Abschnitt 1): Der "
              "Abschnitt kündigt 2 Zeilen an, die Datei hat danach aber nur noch 1.\r\n\r\nEs wurde nichts gebucht.");
    w.ok_Click(1);
    // Unticked: the question first; No ends the step.
    w.koneindatum->setChecked(false);
    s.frage("Sie haben ausgewählt, daß je Tag, Maßnahme und Tier mehrere Buchungen möglich sind. Dies hat den Nachteil, "
            "daß bei einem versehentlichen doppelten Datenimport die Buchungen auch doppelt in der Datenbasis eingetragen "
            "werden.\r\n\r\nMöchten Sie mit dem Import wirklich fortfahren?",
            false);
    w.ok_Click(1);
    EXPECT_EQ(s.bericht(), "");
  }
  // Neither run booked a Belegung row or opened a report.
  EXPECT_EQ(db().wert("select count(*) from Belegung").toLongLong(), 0);
  EXPECT_EQ(textfenster, 0);
}

}  // namespace
