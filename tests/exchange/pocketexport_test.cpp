// The export file for the handheld: its 37 sections, count-line forms, text forms, order, date
// limit and the sows-only option, read back with the program's own reader.
#include <gtest/gtest.h>

#include <QFile>

#include "austauschhilfe.h"
#include "common/testdatenbank.h"
#include "core/globals.h"
#include "exchange/pocketexport.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

class Pocketexporttest : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    sau47 = tier("47", "Sau",
                 {{"Stallnr", "3"}, {"Gruppe", "A"}, {"Geburtsdatum", "01.01.2022"}, {"Anz_Belegungen", 2},
                  {"Anz_Ferkelungen", 1}, {"Anz_Ferkel_Lebend", 11}});
    sau12 = tier("12", "Sau", {{"Stallnr", "1"}, {"Anz_Ferkelungen", 0}, {"Anz_Ferkel_Lebend", 0}});
    tier("E1", "Eber", {{"Stallnr", "2"}});
    sau99 = tier("99", "Sau", {{"Abgangsdatum", "01.03.2024"}});
    db().einfuegen("Belegung", {{"Datum", "01.05.2024"}, {"Ebernr", "E1"}, {"Deckanzahl", 2}, {"Belegungart", "K"},
                                {"Kosten", 12.5}, {"Kommentar", "it's"}, {"Bemerkung", "a\tb\r\nc"},
                                {"Kennung", sau47}});
    db().einfuegen("Belegung", {{"Datum", "01.01.2023"}, {"Ebernr", "E2"}, {"Kennung", sau47}});
    db().einfuegen("Belegung", {{"Datum", "10.05.2024"}, {"Ebernr", "E1"}, {"Kennung", sau12}});
    db().einfuegen("Belegung", {{"Datum", "02.05.2024"}, {"Ebernr", "E9"}, {"Kennung", sau99}});
    db().einfuegen("Verschiebung", {{"Datum", "02.05.2024"}, {"Anzahl_Ferkel", 3}, {"Zu_Saunr", "12"}, {"Kennung", sau47}});
    db().einfuegen("Verschiebung", {{"Datum", "02.05.2024"}, {"Anzahl_Ferkel", -3}, {"Zu_Saunr", "47"}, {"Kennung", sau12}});
    db().einfuegen("Trächtigkeit", {{"Datum", "20.05.2024"}, {"Trächtig", "J"}, {"Kennung", sau47}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "03.05.2024"}, {"Anzahl_Verkauf", 10}, {"Einnahmen", 450.0},
                                     {"Muttersau", ""}, {"Kennung", 0}, {"Kunde", "Meier"}});
    db().einfuegen("Ferkelverkauf", {{"Datum", "04.05.2024"}, {"Anzahl_Verkauf", 2}, {"Stück_Gewicht_kg", 7.25},
                                     {"Muttersau", "99"}, {"Kennung", sau99}});
  }

  // The sections of a written export: each with its raw count line and its lines.
  struct Teil {
    QString kopf;
    QStringList zeilen;
  };
  QVector<Teil> lesen() {
    QStringList roh;
    EXPECT_TRUE(textdateiLesen(ordner() + pocketexportdateiname, &roh));
    QVector<Teil> r;
    int pos = 0;
    while (pos < roh.size()) {
      Teil t{roh[pos], {}};
      const int n = roh[pos].trimmed().toInt();
      t.zeilen = roh.mid(pos + 1, n);
      pos += n + 1;
      r << t;
    }
    // The program's reader takes the same file as 37 sections.
    const Abschnittsdatei a = abschnittelesen(satzdateilesen(ordner() + pocketexportdateiname), 37);
    EXPECT_TRUE(a.ok()) << a.fehler.toStdString();
    return r;
  }
  QVector<Teil> exportieren(const Pocketexportoptionen& o) {
    bool keine = true;
    QString fehler;
    EXPECT_TRUE(pocketexportschreiben(db(), o, ordner(), &keine, &fehler)) << fehler.toStdString();
    EXPECT_FALSE(keine);
    return lesen();
  }

  qint64 sau47 = 0, sau12 = 0, sau99 = 0;
};

// Stored texts with TABs and line breaks (older data, data taken over) keep every line of a
// section at its number of cells (the sows' ten, an event's as the others) and a pick list's value
// on its one line.
TEST_F(Pocketexporttest, GespeicherteTabsUndUmbruecheTeilenKeineZelle) {
  db().aendern("Sauen", sau47, {{"Stallnr", "3\t4"}, {"Gruppe", "A\r\nB"}});
  db().einfuegen("Belegung", {{"Datum", "03.05.2024"}, {"Ebernr", "E\t1"}, {"Kommentar", "x\ry"},
                              {"Kennung", sau12}});
  const QVector<Teil> t = exportieren({0, false, "01.02.2024"});
  ASSERT_EQ(t.size(), 37);
  for (const QString& z : t[0].zeilen) EXPECT_EQ(z.count(u'\t'), 9) << z.toStdString();
  EXPECT_TRUE(t[0].zeilen.contains("Sau\t47\t3 4\tA  B\t\t\t01.01.2022\t2\t1\t11")) << t[0].zeilen.join("|").toStdString();
  for (int i = 0; i < t.size(); ++i)
    for (const QString& z : t[i].zeilen) EXPECT_EQ(z.count(u'\t'), t[i].zeilen[0].count(u'\t')) << i << ": " << z.toStdString();
  EXPECT_TRUE(t[10].zeilen.contains("E 1")) << t[10].zeilen.join("|").toStdString();  // the boars' list
  EXPECT_TRUE(t[12].zeilen.contains("x y")) << t[12].zeilen.join("|").toStdString();  // the services' comments
}

TEST_F(Pocketexporttest, SiebenunddreissigAbschnitteMitIhrenZeilen) {
  textdateiSchreiben(ordner() + arbeitsplanpocketdateiname,
                     {"01.06.2024\t07.06.2024\tUmstallen\t47\t3\t", "08.06.2024\t14.06.2024\tImpfen\t\t\t"});
  const QVector<Teil> t = exportieren({0, false, "01.02.2024"});
  ASSERT_EQ(t.size(), 37);
  // 1: present animals by number; the live-born count only for an animal with a litter.
  EXPECT_EQ(t[0].kopf, " 3 ");
  EXPECT_EQ(t[0].zeilen, (QStringList{"Sau\t12\t1\t\t\t\t\t\t0\t", "Sau\t47\t3\tA\t\t\t01.01.2022\t2\t1\t11",
                                      "Eber\tE1\t2\t\t\t\t\t\t\t"}));
  // 2: the work plan unchanged.
  EXPECT_EQ(t[1].kopf, " 2 ");
  EXPECT_EQ(t[1].zeilen.value(0), "01.06.2024\t07.06.2024\tUmstallen\t47\t3\t");
  // 3: services from the date on, of present animals; apostrophe as backquote, TAB/CR/LF as blanks,
  // two empty columns at the end.
  EXPECT_EQ(t[2].kopf, " 2 ");
  EXPECT_EQ(t[2].zeilen, (QStringList{"12\t10.05.2024\tE1\t\t\t\t\t\t\t\t", "47\t01.05.2024\tE1\t2\tK\t\t12,5\tit`s\ta b  c\t\t"}));
  // 4 to 7: no rows -> "0" alone.
  EXPECT_EQ(t[3].kopf, "0");
  EXPECT_EQ(t[4].kopf, "0");
  EXPECT_EQ(t[5].zeilen, QStringList{"47\t20.05.2024\tJ\t\t\t\t\t"});
  EXPECT_EQ(t[6].kopf, "0");
  // 8: a transfer once, by its positive row.
  EXPECT_EQ(t[7].zeilen, QStringList{"47\t02.05.2024\t3\t12\t\t\t\t"});
  EXPECT_EQ(t[8].kopf, "0");
  // 10: piglet sales of the herd and of departed sows as well.
  EXPECT_EQ(t[9].zeilen, (QStringList{"\t03.05.2024\t\t\t\t10\t450\t\t\tMeier\t\t\t", "99\t04.05.2024\t\t\t\t2\t\t7,25\t\t\t\t\t"}));
  // 11: boar numbers of all services; 13: comments as stored; 15: empty list " 0 ".
  EXPECT_EQ(t[10].zeilen, (QStringList{"E1", "E2", "E9"}));
  EXPECT_EQ(t[12].zeilen, (QStringList{"Null", "it's"}));
  EXPECT_EQ(t[14].kopf, " 0 ");
  EXPECT_TRUE(t[14].zeilen.isEmpty());
  // 19: pens of every animal (departed included, Null as "Null"); 23: numbers of present animals.
  EXPECT_EQ(t[18].zeilen, (QStringList{"Null", "1", "2", "3"}));
  EXPECT_EQ(t[22].zeilen, (QStringList{"12", "47", "E1"}));
  EXPECT_EQ(t[20].zeilen, QStringList{"Null"});  // the pregnancy check's Null remark
  EXPECT_EQ(t[35].zeilen, (QStringList{"Null", "Meier"}));
  // Every line ends with CR LF, the last one too.
  QFile f(ordner() + pocketexportdateiname);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  EXPECT_TRUE(b.endsWith("\r\n"));
  EXPECT_EQ(b.count("\r\n"), b.count("\n"));
}

// An empty text in Abgangsdatum (imports, files edited elsewhere) is no departure: exported.
TEST_F(Pocketexporttest, LeeresAbgangsdatumIstImBestand) {
  db().ausfuehren("update Sauen set Abgangsdatum = '' where ID = ?", {sau99});
  const QVector<Teil> t = exportieren({0, true, ""});
  EXPECT_EQ(t[0].kopf, " 3 ");
  EXPECT_EQ(t[22].zeilen, (QStringList{"12", "47", "99"}));
}

TEST_F(Pocketexporttest, SortierungNurSauenUndDatumsgrenze) {
  // 1: events by date, then number; animals still by number.
  QVector<Teil> t = exportieren({1, false, ""});
  EXPECT_EQ(t[2].zeilen.size(), 3);  // no date limit: the 2023 service as well
  EXPECT_TRUE(t[2].zeilen[0].startsWith("47\t01.01.2023"));
  EXPECT_TRUE(t[2].zeilen[1].startsWith("47\t01.05.2024"));
  EXPECT_TRUE(t[2].zeilen[2].startsWith("12\t10.05.2024"));
  EXPECT_TRUE(t[9].zeilen[0].startsWith("\t03.05.2024"));
  // 2: animals and events by pen, number, date.
  t = exportieren({2, false, "01.02.2024"});
  EXPECT_TRUE(t[0].zeilen[0].startsWith("Sau\t12\t1"));
  EXPECT_TRUE(t[0].zeilen[1].startsWith("Eber\tE1\t2"));
  EXPECT_TRUE(t[0].zeilen[2].startsWith("Sau\t47\t3"));
  // Sows only: no boar, and not in the number list; the piglet sales stay.
  t = exportieren({0, true, "01.02.2024"});
  EXPECT_EQ(t[0].kopf, " 2 ");
  EXPECT_EQ(t[22].zeilen, (QStringList{"12", "47"}));
  EXPECT_EQ(t[9].zeilen.size(), 2);
  // A text that is no date exports every date.
  t = exportieren({0, false, "31.02.2024"});
  EXPECT_EQ(t[2].zeilen.size(), 3);
}

TEST_F(Pocketexporttest, ZahlenInKuerzesterForm) {
  db().einfuegen("Ferkelung", {{"Datum", "01.06.2024"}, {"Ferkel_Gesamt", 12}, {"Stück_Gewicht_kg", 1.23456789},
                               {"Kosten", 123456.7891}, {"Kennung", sau47}});
  db().einfuegen("Behandlung", {{"Datum", "02.06.2024"}, {"Menge", 2.0}, {"Kosten", 0.5}, {"Kennung", sau47}});
  const QVector<Teil> t = exportieren({0, false, ""});
  // SINGLE to 7 significant digits, CURRENCY to its 4 decimals, whole values without a comma.
  EXPECT_EQ(t[3].zeilen, QStringList{"47\t01.06.2024\t12\t\t\t1,234568\t123456,7891\t\t\t\t"});
  EXPECT_EQ(t[8].zeilen, QStringList{"47\t02.06.2024\t\t\t2\t\t\t\t\t\t\t0,5\t\t\t\t"});
}

TEST_F(Pocketexporttest, OhneTiereBleibtDieAlteDatei) {
  textdateiSchreiben(ordner() + pocketexportdateiname, {"alt"});
  db().ausfuehren("update Sauen set Abgangsdatum = '2024-01-01'");
  bool keine = false;
  QString fehler;
  EXPECT_FALSE(pocketexportschreiben(db(), {0, false, ""}, ordner(), &keine, &fehler));
  EXPECT_TRUE(keine);
  QStringList z;
  ASSERT_TRUE(textdateiLesen(ordner() + pocketexportdateiname, &z));
  EXPECT_EQ(z, QStringList{"alt"});
}

// The pick lists, read by one scan per table, against the plain "select distinct F from T order by F"
// of each list, on generated herds with values that differ only in case, Nulls and empty texts.
TEST(Pocketauswahllisten, GleichDenEinfachenAbfragen) {
  const char* listen[][2] = {
      {"Belegung", "Ebernr"},        {"Belegung", "Belegungsstation"}, {"Belegung", "Kommentar"},
      {"Belegung", "Bemerkung"},     {"Ferkelung", "Kommentar"},       {"Ferkelung", "Bemerkung"},
      {"Absetzung", "Kommentar"},    {"Absetzung", "Bemerkung"},       {"Sauen", "Stallnr"},
      {"Trächtigkeit", "Kommentar"}, {"Trächtigkeit", "Bemerkung"},    {"Verluste", "Grund"},
      {"Sauen", ""},                 {"Verluste", "Kommentar"},        {"Verluste", "Bemerkung"},
      {"Verschiebung", "Kommentar"}, {"Verschiebung", "Bemerkung"},    {"Behandlung", "Behandlungsart"},
      {"Behandlung", "Medikament"},  {"Behandlung", "Einheit"},        {"Behandlung", "Verabreichungsart"},
      {"Behandlung", "Tierarzt"},    {"Behandlung", "Beleg_Nr"},       {"Behandlung", "Kommentar"},
      {"Behandlung", "Bemerkung"},   {"Ferkelverkauf", "Kunde"},       {"Ferkelverkauf", "Kommentar"}};
  for (const auto& [seed, rau] : {std::pair{3u, false}, {11u, false}, {3u, true}}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed << (rau ? " rough" : ""));
    Testumgebung u;
    herdeerzeugen(u.db(), 40, 2, seed, rau);
    // Spellings that differ in case only, an empty text and a Null in the same field.
    u.db().ausfuehren("update Belegung set Kommentar = 'Rausche' where ID % 7 = 0");
    u.db().ausfuehren("update Belegung set Kommentar = 'RAUSCHE' where ID % 7 = 1");
    u.db().ausfuehren("update Belegung set Kommentar = '' where ID % 7 = 2");
    u.db().ausfuehren("update Belegung set Kommentar = null where ID % 7 = 3");
    u.db().ausfuehren("update Behandlung set Tierarzt = 'dr. Ärger' where ID % 5 = 0");
    u.db().ausfuehren("update Behandlung set Tierarzt = 'Dr. Ärger' where ID % 5 = 1");
    for (const bool nursauen : {false, true}) {
      const Pocketexport e = pocketexportzeilen(u.db(), {0, nursauen, ""}, {});
      ASSERT_FALSE(e.keinetiere);
      const Abschnittsdatei a = abschnittelesen(satzelesen(cp1252kodieren(e.zeilen.join("\r\n") + "\r\n")), 37);
      ASSERT_TRUE(a.ok()) << a.fehler.toStdString();
      for (int l = 0; l < 27; ++l) {
        const QString feld = QString::fromUtf8(listen[l][1]);
        const QString sql =
            feld.isEmpty()
                // an empty text is no departure date, as everywhere in the program
                ? QString("select distinct Nummer from Sauen where ifnull(Abgangsdatum, '') = ''%1 order by Nummer")
                      .arg(nursauen ? " and Art = 'Sau'" : "")
                : QString("select distinct \"%1\" from \"%2\" order by \"%1\"")
                      .arg(feld, QString::fromUtf8(listen[l][0]));
        QStringList einfach;
        Abfrage q = u.db().abfrage(sql);
        while (q.naechste()) einfach << pocketlistenwert(q.wert(0));
        QStringList gelesen;
        for (const Satz& z : a.abschnitte[10 + l].saetze) gelesen << z.felder.join(u'\t');
        // Of spellings equal but for case either may stand for them; compare case-blind.
        EXPECT_EQ(gelesen.join(u'|').toLower(), einfach.join(u'|').toLower()) << listen[l][0] << "." << listen[l][1];
        EXPECT_EQ(gelesen.size(), einfach.size());
      }
    }
  }
}

TEST(Pocketwerte, TextformenUndAnzahlzeilen) {
  EXPECT_EQ(pocketwert(QVariant()), "");
  EXPECT_EQ(pocketwert(QString("  O'Neil\t1\r\n ")), "O`Neil 1");
  EXPECT_EQ(pocketwert(1.5), "1,5");
  EXPECT_EQ(pocketwert(12.0), "12");
  EXPECT_EQ(pocketwert(qlonglong(-3)), "-3");
  EXPECT_EQ(pocketlistenwert(QVariant()), "Null");
  EXPECT_EQ(pocketlistenwert(QString(" O'Neil\n")), " O'Neil ");
  EXPECT_EQ(pocketanzahl(12, false), " 12 ");
  EXPECT_EQ(pocketanzahl(0, false), " 0 ");
  EXPECT_EQ(pocketanzahl(0, true), "0");
  EXPECT_EQ(pocketanzahl(3, true), " 3 ");
}

}  // namespace
