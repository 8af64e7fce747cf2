// The handheld import's weaning question on the edges: weaning exactly the live-born count asks
// nothing, one more asks; a litter on the weaning day itself (booked, or earlier in the same file)
// is the litter compared with.
#include <gtest/gtest.h>

#include "austauschhilfe.h"
#include "common/testdatenbank.h"
#include "exchange/pocketimport.h"

using namespace ebrix;
using namespace ebrix::test;

namespace {

enum { FERK = 1, ABS = 2 };

class Gleichtag : public Testdatenbank {
 protected:
  void SetUp() override {
    Testdatenbank::SetUp();
    const qint64 s47 = tier("47");
    db().einfuegen("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Gesamt", 12}, {"Ferkel_Lebendig", 11}, {"Kennung", s47}});
    tier("48");
    const qint64 s49 = tier("49");
    db().einfuegen("Ferkelung", {{"Datum", "01.01.2024"}, {"Ferkel_Gesamt", 14}, {"Ferkel_Lebendig", 14}, {"Kennung", s49}});
    db().einfuegen("Ferkelung", {{"Datum", "10.06.2024"}, {"Ferkel_Gesamt", 11}, {"Ferkel_Lebendig", 10}, {"Kennung", s49}});
  }
};

TEST_F(Gleichtag, AbsetzfrageErstUeberDerLebendzahl) {
  struct Fall {
    const char* titel;
    QString ferkelung;  // a farrowing line of the same file, or none
    QString absetzung;
    int lebend;  // the live-born asked about; -1: no question
    const char* wurf;
  };
  const Fall faelle[] = {
      {"exactly the live-born", {}, neuezeile({"47", "06.06.2024", "11", "", "", "", ""}), -1, ""},
      {"one more than the live-born", {}, neuezeile({"47", "06.06.2024", "12", "", "", "", ""}), 11, "01.05.2024"},
      {"file litter on the weaning day, exactly", neuezeile({"48", "20.06.2024", "9", "8", "1", "", "", "", ""}),
       neuezeile({"48", "20.06.2024", "8", "", "", "", ""}), -1, ""},
      {"file litter on the weaning day, one more", neuezeile({"48", "20.06.2024", "9", "8", "1", "", "", "", ""}),
       neuezeile({"48", "20.06.2024", "9", "", "", "", ""}), 8, "20.06.2024"},
      {"booked litter on the weaning day, exactly", {}, neuezeile({"49", "10.06.2024", "10", "", "", "", ""}), -1, ""},
      {"booked litter on the weaning day, not the older one", {},
       neuezeile({"49", "10.06.2024", "12", "", "", "", ""}), 10, "10.06.2024"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.titel);
    std::array<QStringList, 8> a;
    if (!f.ferkelung.isEmpty()) a[FERK] = {f.ferkelung};
    a[ABS] = {f.absetzung};
    const Pocketimportplan p = pocketimportlesen(db(), rueckdatei(a));
    ASSERT_TRUE(p.fehler.isEmpty()) << p.fehler.toStdString();
    const QVector<Absetzfrage> fragen = absetzfragen(db(), p, {});
    if (f.lebend < 0) {
      EXPECT_TRUE(fragen.isEmpty());
      continue;
    }
    ASSERT_EQ(fragen.size(), 1);
    EXPECT_EQ(fragen[0].lebend, f.lebend);
    EXPECT_EQ(fragen[0].wurfdatum, f.wurf);
  }
}

}  // namespace
