// The frame of the list windows: a reload that fails past the database (memory running out while
// the grid codes the rows read) is said in German, every button and the list come back, and the
// next reload fills the list again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <new>

#include "common/testdatenbank.h"
#include "core/listenfenster.h"
#include "platform/anwendung.h"
#include "platform/dialoge.h"
#include "platform/gitter.h"
#include "platform/spaltenspeicher.h"

namespace ebrix {
namespace {

// A list window over the medicines, with every button the frame can have.
class Medikamentliste : public Listenfenster {
 public:
  Medikamentliste()
      : Listenfenster({.fenstername = "Medikamentliste", .titel = "Medikamente", .tabelle = "Medikamente",
                       .sortierung = "ID", .abschnitt = "medikamentliste", .loeschenohnezeile = "Keine Zeile.",
                       .kopieren = true, .listen = true},
                      nullptr) {
    knoepfeanlegen();
  }

 protected:
  void eingabezeigen() override {}
  void datensatzentfernen(qint64) override {}
};

using Listenfensterrahmen = test::Testdatenbank;

TEST_F(Listenfensterrahmen, SpeichermangelBeimNeuladenGibtKnoepfeUndListeZurueck) {
  db().einfuegen("Medikamente", {{"Medikament", "Penicillin"}});
  db().einfuegen("Medikamente", {{"Medikament", "Amoxicillin"}});
  Skriptdialoge s;
  Medikamentliste w;
  w.show();
  ASSERT_EQ(w.li->zeilenanzahl(), 2);

  s.meldung("Die Liste konnte nicht gelesen werden. Der Arbeitsspeicher reicht nicht aus.");
  kodierprobeSetzen([] { throw std::bad_alloc(); });
  // as the program's handler around every event would take what comes past the window
  ausnahmeabfangen([&] {
    w.aktivieren();
    return true;
  });
  kodierprobeSetzen({});
  EXPECT_EQ(s.bericht(), "");
  EXPECT_EQ(w.li->zeilenanzahl(), 0);
  for (QPushButton* k : {w.neu, w.aendern, w.loeschen, w.kopieren, w.listen, w.hilfe, w.beenden})
    EXPECT_TRUE(k->isEnabled()) << k->objectName().toStdString();
  EXPECT_TRUE(w.li->isEnabled());
  EXPECT_TRUE(w.li->ansicht()->updatesEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  w.aktivieren();
  EXPECT_EQ(w.li->zeilenanzahl(), 2);
  EXPECT_EQ(w.li->ansicht()->model()->rowCount(), 2);
  EXPECT_EQ(w.li->aktuellezeile(), 2);
  EXPECT_EQ(s.bericht(), "");
}

}  // namespace
}  // namespace ebrix
