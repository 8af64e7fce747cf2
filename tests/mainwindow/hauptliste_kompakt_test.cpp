#include <gtest/gtest.h>

#include <QLocale>

#include "common/testdatenbank.h"
#include "mainwindow/tierliste.h"
#include "platform/gitter.h"
#include "platform/zahltext.h"
#include "testhilfe/herdengenerator.h"

using namespace ebrix;

namespace {

using Hauptlistenspeicher = test::Testdatenbank;

// The plain reading: every value through the database layer, made a text as the list shows it
// (a stored single as the shortest decimal its field holds, an amount as money, also when it is
// stored as a whole number).
QString alsText(const QVariant& v, Feldtyp typ) {
  if (!v.isValid() || v.isNull()) return {};
  if (typ == Feldtyp::Currency && v.typeId() == QMetaType::LongLong) return feldzahltext(v.toDouble(), typ);
  if (v.typeId() == QMetaType::Double) {
    if (typ == Feldtyp::Single || typ == Feldtyp::Currency) return feldzahltext(v.toDouble(), typ);
    QString s = QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return s.replace('.', ',');
  }
  return v.toString();
}

Tierstatistik jeZeile(const Gitter& g) {
  return tierstatistik(g.zeilenanzahl(), [&](int z, const QString& s) { return g.zellentext(z, s); });
}

Tierstatistik ausHaeufigkeiten(const Gitter& g) {
  return tierstatistik([&](const QString& s) { return g.haeufigkeiten(g.spaltennummer(s)); });
}

}  // namespace

// The main list held in compact columns shows every cell as the plain reading does, and its
// statistics line from counted texts equals the one summed row by row, on varied herds and
// every filter, also after rows were edited, added, removed and sorted.
TEST_F(Hauptlistenspeicher, ZellenUndStatistikWieDieEinfacheLesung) {
  Datenbank& db = this->db();
  for (const auto& [seed, rau] : {std::pair{1u, false}, {5u, false}, {9u, false}, {5u, true}, {13u, true}}) {
    db.ausfuehren("delete from Sauen");
    herdeerzeugen(db, 12, 2, seed, rau);
    db.ausfuehren("update Sauen set Selektiert = 'X' where ID % 7 = 0");
    db.ausfuehren("update Sauen set Einkaufspreis = 111.1499999 where ID % 11 = 0");
    for (int a = 0; a <= 4; ++a)
      for (int v = 0; v <= 2; ++v) {
        const QString sql = tierlistenabfrage(db, {a, v, 0}, "Nummer", "");
        Gitter g;
        g.datensatzquelle(db, "Sauen", sql);
        Abfrage q = db.abfrage(sql);
        int r = 0;
        while (q.naechste()) {
          ++r;
          ASSERT_LE(r, g.zeilenanzahl());
          for (int c = 0; c < q.spaltenanzahl(); ++c)
            ASSERT_EQ(g.zellentext(r, c + 1), alsText(q.wert(c), q.feldtyp(c))) << seed << " " << a << v << " row " << r << " "
                                                                 << q.spaltenname(c).toStdString();
          ASSERT_EQ(g.zeilenschluessel(r), q.wert("ID").toLongLong());
        }
        ASSERT_EQ(r, g.zeilenanzahl());
        const Tierstatistik s = ausHaeufigkeiten(g);
        EXPECT_EQ(statistiktext(s), statistiktext(jeZeile(g))) << seed << " " << a << v;
        if (g.zeilenanzahl() < 3) continue;
        g.zeilehinzufuegen("Sau\t9999\t\t\t\tX\t\t\t\t4\t2\t20\t18");
        g.zeileentfernen(2);
        g.spaltesortieren(2, 2);
        EXPECT_EQ(statistiktext(ausHaeufigkeiten(g)), statistiktext(jeZeile(g))) << seed << " " << a << v;
        EXPECT_NE(statistiktext(ausHaeufigkeiten(g)), statistiktext(s));
      }
  }
}
