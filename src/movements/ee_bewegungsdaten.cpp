/*
 * Implements the movement-data window. On the left is an animal grid copied from the main list; on
 * the right are the event kinds as radio buttons and the current animal's records of the chosen
 * kind, with buttons to create, change, delete and copy records. Entry forms come from a per-kind
 * factory registry and reach the window only through the nested Kontext, which maps
 * Bewegungskontext onto the two grids. The liest_ flag mutes the animal grid's signals while the
 * window itself moves the current row or the marks, so records are read once per real change of
 * animal. Closing goes through done, which recalculates the animals' counters and dates once and
 * flags the main list for reloading.
 */
#include "movements/ee_bewegungsdaten.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>
#include <set>

#include "core/fenstergroesse.h"
#include "core/formulartasten.h"
#include "core/listengitter.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/hilfe.h"
#include "core/listenfenster.h"
#include "platform/sanduhr.h"
#include "core/prozeduren.h"
#include "core/schadensmeldung.h"
#include "movements/bewegungsarten.h"
#include "movements/bewegungsbuchung.h"
#include "movements/bewegungseingabe.h"
#include "movements/neuberechnung.h"
#include "platform/dialoge.h"
#include "platform/faeden.h"
#include "platform/gitter.h"
#include "platform/textdatei.h"
#include "platform/liste.h"

namespace ebrix {

void eingabeformulareanmelden();  // eingabeformulare.cpp

namespace {

// The flag is set before eingabeformulareanmelden runs, so a call back into formularregister from
// inside the registration returns the array instead of registering again.
std::array<EE_Bewegungsdaten::Eingabefabrik, bewegungsartenanzahl>& formularregister() {
  static std::array<EE_Bewegungsdaten::Eingabefabrik, bewegungsartenanzahl> r;
  static bool angemeldet = false;
  if (!angemeldet) {
    angemeldet = true;
    eingabeformulareanmelden();
  }
  return r;
}

// The amounts of the bookings with two decimals, as the program shows money everywhere else.
void betraegeZeigen(Gitter& li, const QString& tabelle) {
  // The grid's list is copied, the currency cells are rewritten with geldformat, and the list is
  // written back only when there is something to change. Empty cells and rows too short for a
  // column stay as they are.
  Liste l = li.liste();
  QVector<int> betraege;
  for (int c = 0; c < l.spalten.size(); ++c) {
    const Spalte* sp = datenbank().spalte(tabelle, l.spalten[c].schluessel);
    if (sp && sp->typ == Feldtyp::Currency) betraege << c;
  }
  if (betraege.isEmpty() || l.zeilen.isEmpty()) return;
  for (QStringList& z : l.zeilen)
    for (const int c : std::as_const(betraege))
      if (c < z.size() && !z[c].isEmpty()) z[c] = geldformat(z[c]);
  li.liste(l);
}

// The animal columns: shown heading, and the key the list gives it.
struct Tierspalte {
  const char* name;
  const char* schluessel;
  int typ;
};
constexpr std::array<Tierspalte, 16> tierspalten{{
    {"Art", "art", Gitter::Text},
    {"Nummer", "nummer", Gitter::Text},
    {"Gruppe", "gruppe", Gitter::Text},
    {"Stallnr", "stallnr", Gitter::Text},
    {"Anz_Belegungen", "Anz_Belegungen", Gitter::Zahl},
    {"Anz_Ferkelungen", "Anz_Ferkelungen", Gitter::Zahl},
    {"Anz_Ferkel_Gesamt", "Anz_Ferkel_Gesamt", Gitter::Zahl},
    {"Anz_Ferkel_Lebend", "Anz_Ferkel_Lebend", Gitter::Zahl},
    {"L_Belegung", "L_Belegung", Gitter::Datum},
    {"L_Ferkelung", "L_Ferkelung", Gitter::Datum},
    {"L_Absetzung", "L_Absetzung", Gitter::Datum},
    {"L_Trächtigkeit", "L_Trächtigkeit", Gitter::Datum},
    {"N_Belegung", "N_Belegung", Gitter::Datum},
    {"N_Ferkelung", "N_Ferkelung", Gitter::Datum},
    {"Geburtsdatum", "Geburtsdatum", Gitter::Datum},
    {"ID", "id", Gitter::Zahl},
}};

// "Sau" maps to 0, "Eber" to 1, and anything else (including "") to 2. neuKlick rejects a batch
// whose rows span more than one group.
int artgruppe(const QString& art) {
  if (art == QLatin1String("Sau")) return 0;
  if (art == QLatin1String("Eber")) return 1;
  return 2;
}

}  // namespace

// ---------------------------------------------------------------- the entry forms' view

class EE_Bewegungsdaten::Kontext : public Bewegungskontext {
 public:
  explicit Kontext(EE_Bewegungsdaten& w) : w_(w) {}
  int tieranzahl() const override { return w_.schweinli->zeilenanzahl(); }
  int aktuellestier() const override { return w_.schweinli->aktuellezeile(); }
  QString tierzelle(int zeile, const QString& spalte) const override { return w_.schweinli->zellentext(zeile, spalte); }
  bool tiermarkiert(int zeile) const override { return w_.schweinli->zeilemarkiert(zeile); }
  void tierwechseln(int zeile) override {
    // liest_ makes the zeilegewechselt handler skip its own read while the row moves. It must be
    // false again before bewegungeneinlesen, which returns at once while it is set.
    w_.liest_ = true;
    w_.schweinli->aktuellezeile(zeile);
    w_.liest_ = false;
    w_.bewegungeneinlesen();
  }
  int satzanzahl() const override { return w_.li->zeilenanzahl(); }
  int aktuellersatz() const override { return w_.li->aktuellezeile(); }
  void aktuellersatzsetzen(int zeile) override { w_.li->aktuellezeile(zeile); }
  QString satzzelle(int zeile, const QString& feld) const override { return w_.li->zellentext(zeile, feld); }
  // bewegungeneinlesen leaves the last row current; the loop then moves to the row with the
  // matching ID, and when none matches the last row stays current.
  void saetzeneueinlesen(qint64 satzid) override {
    w_.bewegungeneinlesen();
    if (satzid == 0) return;
    for (int z = 1; z <= w_.li->zeilenanzahl(); ++z)
      if (satzzelle(z, QStringLiteral("ID")).toLongLong() == satzid) {
        w_.li->aktuellezeile(z);
        return;
      }
  }

 private:
  EE_Bewegungsdaten& w_;
};

// ---------------------------------------------------------------- registry

void EE_Bewegungsdaten::eingabeformularsetzen(int art, Eingabefabrik fabrik) {
  // at() throws for an art outside the array.
  formularregister().at(size_t(art)) = std::move(fabrik);
}

EE_Bewegungsdaten::Eingabefabrik EE_Bewegungsdaten::eingabeformular(int art) {
  // An invalid kind gives an empty factory, which formularoeffnen reports as not yet possible.
  if (!bewegungsartgueltig(art)) return {};
  return formularregister()[size_t(art)];
}

// ---------------------------------------------------------------- window

EE_Bewegungsdaten::EE_Bewegungsdaten(const Gitter* datali, QWidget* eltern)
    : QDialog(eltern), datali_(datali), kontext_(std::make_unique<Kontext>(*this)) {
  setObjectName("EE_Bewegungsdaten");
  setWindowTitle(QStringLiteral("Eingabe (Bewegungsdaten)"));
  setModal(true);
  // formularoeffnen shows every form through this member; by default it runs the form modally.
  formularzeigen = [](QDialog& f) { f.exec(); };

  auto* haupt = new QVBoxLayout(this);
  auto* oben = new QHBoxLayout;
  haupt->addLayout(oben, 1);

  auto* links = new QVBoxLayout;
  Label1[0] = new QLabel(QStringLiteral("Auswahlliste Schweine"), this);
  links->addWidget(Label1[0]);
  schweinli = new Gitter(this);
  schweinli->setObjectName("schweinli");
  schweinli->allowmultiselect(true);
  schweinli->autosort(true);
  schweinli->setMinimumWidth(240);
  links->addWidget(schweinli, 1);
  Label1[1] = new QLabel(
      QStringLiteral("Bei gedrückter STRG-Taste ist eine Mehrfachauswahl mit der Maus möglich (z.B. für Sammeleingaben)."),
      this);
  Label1[1]->setWordWrap(true);
  links->addWidget(Label1[1]);
  auto* stallzeile = new QHBoxLayout;
  kom = new QComboBox(this);
  kom->setObjectName("kom");
  Label1[2] = new QLabel(QStringLiteral("= Auswahl nach Stallnr"), this);
  stallzeile->addWidget(kom);
  stallzeile->addWidget(Label1[2]);
  links->addLayout(stallzeile);
  konalt = new QCheckBox(QStringLiteral("&Vorherige Auswahl belassen"), this);
  konalt->setObjectName("konalt");
  links->addWidget(konalt);
  oben->addLayout(links);

  auto* rechts = new QVBoxLayout;
  auto* arten = new QGroupBox(this);
  // Two rows of four: in one row the eight kinds alone would make the window wider than a
  // 1024-pixel screen.
  auto* artenzeile = new QGridLayout(arten);
  // i / 4 gives the row and i % 4 the column; for example, kind 5 sits at row 1, column 1.
  for (int i = 0; i < bewegungsartenanzahl; ++i) {
    opti[i] = new QRadioButton(QString::fromUtf8(bewegungsarten[i].tabelle), arten);
    opti[i]->setObjectName(QString("opti%1").arg(i));
    artenzeile->addWidget(opti[i], i / 4, i % 4);
    connect(opti[i], &QRadioButton::clicked, this, [this, i] { optiKlick(i); });
  }
  rechts->addWidget(arten);
  li = new Gitter(this);
  li->setObjectName("li");
  rechts->addWidget(li, 1);
  oben->addLayout(rechts, 3);

  auto* knoepfe = new QHBoxLayout;
  auto knopf = [&](QPushButton*& k, const QString& text, const char* name) {
    k = new QPushButton(text, this);
    k->setObjectName(name);
    k->setAutoDefault(false);
    enterdrueckt(k);
    knoepfe->addWidget(k);
  };
  knopf(neu, QStringLiteral("&Neu"), "neu");
  knopf(aendern, QStringLiteral("&Ändern"), "ändern");
  knopf(loeschen, QStringLiteral("&Löschen"), "löschen");
  knopf(kopieren, QStringLiteral("&Kopieren"), "kopieren");
  knoepfe->addStretch();
  knopf(nextschwein1[0], QStringLiteral("◀"), "nextschwein1_0");
  knopf(nextschwein1[1], QStringLiteral("▶"), "nextschwein1_1");
  nextschwein1[0]->setToolTip(QStringLiteral("Vorheriges Schwein"));
  nextschwein1[1]->setToolTip(QStringLiteral("Nächstes Schwein"));
  knoepfe->addStretch();
  knopf(comhilfe, QStringLiteral("&Hilfe"), "comhilfe");
  knopf(cmdschliessen, QStringLiteral("&Schließen"), "cmdschließen");
  haupt->addLayout(knoepfe);

  connect(neu, &QPushButton::clicked, this, &EE_Bewegungsdaten::neuKlick);
  connect(aendern, &QPushButton::clicked, this, &EE_Bewegungsdaten::aendernKlick);
  connect(loeschen, &QPushButton::clicked, this, &EE_Bewegungsdaten::loeschenKlick);
  connect(kopieren, &QPushButton::clicked, this, &EE_Bewegungsdaten::kopierenKlick);
  connect(nextschwein1[0], &QPushButton::clicked, this, [this] { nextschwein1Klick(0); });
  connect(nextschwein1[1], &QPushButton::clicked, this, [this] { nextschwein1Klick(1); });
  connect(comhilfe, &QPushButton::clicked, this, &EE_Bewegungsdaten::hilfeKlick);
  connect(cmdschliessen, &QPushButton::clicked, this, &QDialog::accept);
  formulartasten(this, cmdschliessen);
  connect(kom, &QComboBox::textActivated, this, &EE_Bewegungsdaten::komKlick);

  // Any change of the current animal shows its records, so a change never hits another animal's.
  connect(schweinli, &Gitter::zeilegewechselt, this, [this] {
    if (!liest_) bewegungeneinlesen();
  });
  connect(schweinli, &Gitter::mausereignis, this, [this] {
    if (liest_) return;
    // A row the user has just unmarked with Ctrl is not the animal to book: one still marked is.
    aktuellesmarkiertes();
    bewegungeneinlesen();
  });

  popupliste = zeilenmenue(this, QList<QAbstractButton*>{neu, aendern, nullptr, loeschen, nullptr, kopieren});
  connect(li, &Gitter::kontextereignis, this, [this](int knopf) {
    if (knopf == 2) popupliste->popup(QCursor::pos());
  });
  connect(li, &Gitter::doppelklick, this, [this] { aendernKlick(); });
  // A narrower column is widened back to the minimum, and the widths are saved per event kind
  // under breitenabschnitt.
  connect(li, &Gitter::spaltenbreitegeaendert, this, [this](int spalte, int breite) {
    constexpr int mindestbreite = 25 * 15;  // 25 pixels in the grid's twips
    if (breite < mindestbreite) li->spaltenobjekt(spalte).breite(mindestbreite);
    li->spaltenbreitenspeichern(QStringLiteral("Ebrix"), breitenabschnitt(), QStringLiteral("ColWidths"));
  });
  // Delete pressed in the record grid or its children deletes the current record.
  auto* entf = new QShortcut(QKeySequence::Delete, li);
  entf->setContext(Qt::WidgetWithChildrenShortcut);
  connect(entf, &QShortcut::activated, this, &EE_Bewegungsdaten::loeschenKlick);

  entwurfsgroesse(this, QSize(1067, 733));
}

EE_Bewegungsdaten::~EE_Bewegungsdaten() = default;

Bewegungskontext& EE_Bewegungsdaten::kontext() { return *kontext_; }

QString EE_Bewegungsdaten::breitenabschnitt() const { return QStringLiteral("bewegungsdaten%1").arg(bewegungsart); }

// laden runs before anything is shown. With no animals the window closes through done(Accepted),
// which still runs the recalculation in done.
void EE_Bewegungsdaten::ausfuehren() {
  laden();
  if (schweinli->zeilenanzahl() == 0) {
    dialoge().meldung(QStringLiteral("Es sind noch keine Tiere eingegeben. Bevor Sie Bewegungsdaten verwalten können, "
                                     "müssen Tiere eingegeben werden. Das Modul wird deshalb wieder geschlossen."),
                      Symbol::Information);
    ferkelvorgabe.clear();
    done(QDialog::Accepted);
    return;
  }
  exec();
}

void EE_Bewegungsdaten::laden() {
  // Adding rows, setting the current row and setting the marks all run with liest_ set, so none of
  // them triggers a read; the records are read when the window is shown.
  liest_ = true;
  if (bewegungsartgueltig(bewegungsart)) opti[bewegungsart]->setChecked(true);
  schweinli->gitterleeren(true);
  schweinli->zeichnensperren(true);
  for (const Tierspalte& s : tierspalten)
    schweinli->spaltehinzufuegen(QString::fromUtf8(s.schluessel), QString::fromUtf8(s.name),
                                 s.typ == Gitter::Text ? Gitter::Links : Gitter::Rechts, s.typ);
  const int n = datali_ ? datali_->zeilenanzahl() : 0;
  std::array<int, tierspalten.size()> quelle{};  // column numbers in datali, found once
  for (size_t i = 0; i < tierspalten.size(); ++i)
    quelle[i] = n > 0 ? datali_->spaltennummer(QString::fromUtf8(tierspalten[i].name)) : 0;
  QStringList zellen;
  for (int z = 1; z <= n; ++z) {
    zellen.clear();
    // The cells are joined with tabs in tierspalten order, matching the columns added above.
    for (const int q : quelle) zellen << (q > 0 ? ohnetrenner(datali_->zellentext(z, q)) : QString());
    schweinli->zeilehinzufuegen(zellen.join('\t'));
  }
  schweinli->zeichnensperren(false);
  for (int s = 1; s <= 4; ++s) schweinli->spaltenbreiteanpassen(s);

  kom->clear();
  Abfrage a = datenbank().abfrage("select * from Stammdaten_Stallnummer order by Inhalt");
  while (a.naechste()) kom->addItem(sqltext(a.wert("Inhalt")));
  // No stall is preselected; komKlick only runs when the user activates an entry.
  kom->setCurrentIndex(-1);

  // The main list's animal is the current one; the marks are exactly the main list's.
  if (n > 0) {
    int aktuell = datali_->aktuellezeile();
    // When the main list has no valid current row, the first marked row is used, or else row 1.
    if (aktuell < 1 || aktuell > n) aktuell = datali_->markiertanzahl() > 0 ? datali_->markiertezeile(0) : 1;
    schweinli->aktuellezeile(aktuell);
    for (int z = 1; z <= n; ++z)
      if (datali_->zeilemarkiert(z) != schweinli->zeilemarkiert(z)) schweinli->zeilemarkiert(z, datali_->zeilemarkiert(z));
  }
  liest_ = false;
}

void EE_Bewegungsdaten::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show from the application (such as exec) reads the records; spontaneous shows from the
  // window system do not.
  if (!e->spontaneous()) aktivieren();
}

void EE_Bewegungsdaten::aktivieren() {
  if (schweinli->zeilenanzahl() > 0) bewegungeneinlesen();
  ferkelvorgabe.clear();
}

// The radio button of the current kind stays enabled; the other kinds, the action buttons and the
// animal grid are locked while reading.
void EE_Bewegungsdaten::sperren(bool gesperrt) {
  for (int i = 0; i < bewegungsartenanzahl; ++i)
    if (i != bewegungsart) opti[i]->setEnabled(!gesperrt);
  for (QPushButton* k : {neu, aendern, loeschen, kopieren, comhilfe, cmdschliessen}) k->setEnabled(!gesperrt);
  schweinli->setEnabled(!gesperrt);
}

void EE_Bewegungsdaten::bewegungeneinlesen() {
  // The guard stops re-entrant reads and reads for an invalid kind.
  if (liest_ || !bewegungsartgueltig(bewegungsart)) return;
  liest_ = true;
  Sanduhr uhr;
  sperren(true);
  // However the reload ends (what fails past the read goes on to the program's handler), the
  // buttons and the animal list come back and the next change of animal reads again.
  const auto freigabe = qScopeGuard([this] {
    sperren(false);
    liest_ = false;
  });
  const int tier = schweinli->aktuellezeile();
  // An empty ID binds a null value, and "Kennung = NULL" matches no row, so the grid stays empty.
  const QString id = schweinli->zellentext(tier, QStringLiteral("ID"));
  try {
    // Without a current animal nothing matches (Kennung 0 would show the herd's bookings).
    Abfrage a = datenbank().abfrage(QString("select * from \"%1\" where Kennung = ? order by Datum")
                                        .arg(bewegungstabelle(bewegungsart)),
                                    {id.isEmpty() ? QVariant() : QVariant(id.toLongLong())});
    li->datensatzquelle(a);
    betraegeZeigen(*li, bewegungstabelle(bewegungsart));
  } catch (const DatenbankFehler& e) {
    li->gitterleeren(false);
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch);
  } catch (const std::exception& e) {
    // memory running out while the bookings are read: said in German over the empty list
    li->gitterleeren(false);
    dialoge().meldung(QStringLiteral("Die Bewegungsdaten konnten nicht gelesen werden. ") + systemfehlermeldung(e),
                      Symbol::Kritisch);
  }
  // Column widths are loaded per kind after the data, so they apply to the columns just created.
  li->spaltenbreitenladen(QStringLiteral("Ebrix"), breitenabschnitt(), QStringLiteral("ColWidths"));
  // Record kind 7 alone is sorted by Datum after loading.
  if (bewegungsart == 7) li->spaltesortieren(li->spaltennummer(QStringLiteral("Datum")), 1);
  setWindowTitle(QStringLiteral("Bewegungsdaten für das Schwein:  ") + schweinli->zellentext(tier, QStringLiteral("Nummer")) +
                 QStringLiteral(" / ") + schweinli->zellentext(tier, QStringLiteral("Stallnr")));
  // The last record becomes current; Kontext::tierwechseln and saetzeneueinlesen rely on this.
  if (li->zeilenanzahl() > 0) li->aktuellezeile(li->zeilenanzahl());
  uhr.beenden();
}

void EE_Bewegungsdaten::formularoeffnen() {
  const Eingabefabrik fabrik = eingabeformular(bewegungsart);
  if (!fabrik) {
    dialoge().meldung(QStringLiteral("Die Eingabe von \"%1\" ist in dieser Programmversion noch nicht möglich.")
                          .arg(bewegungstabelle(bewegungsart)),
                      Symbol::Information);
    return;
  }
  // A factory may return no form, in which case nothing opens. Only forms derived from
  // Bewegungseingabe get oeffnen before being shown.
  std::unique_ptr<QDialog> formular = fabrik(*kontext_, this);
  if (!formular) return;
  if (auto* e = qobject_cast<Bewegungseingabe*>(formular.get())) e->oeffnen();
  formularzeigen(*formular);
  // The form is destroyed before aktivieren, so the re-read shows what the form stored.
  formular.reset();
  aktivieren();
}

void EE_Bewegungsdaten::neuKlick() {
  // buchbarezeilen counts the current animal as marked, as okKlick does, so this check covers the
  // same rows a batch save would book.
  const QVector<int> zeilen = kontext_->buchbarezeilen();
  if (zeilen.size() >= 2) {
    std::set<int> gruppen;
    for (const int z : zeilen) gruppen.insert(artgruppe(schweinli->zellentext(z, QStringLiteral("Art"))));
    if (gruppen.size() > 1) {
      dialoge().meldung(QStringLiteral(
                            "Sie haben für Sammelbuchungen mehrere Schweine markiert. Für Sammelbuchungen dürfen nur Tiere "
                            "einer Art (nur Sauen, nur Eber oder nur Masttiere) ausgewählt werden!. Bitte ändern Sie "
                            "deshalb Ihre Auswahl entsprechend ab!"),
                        Symbol::Information);
      return;
    }
  }
  // For kinds up to 6, a current animal that is not a "Sau" only triggers a note, and the form
  // still opens.
  if (bewegungsart <= 6 &&
      schweinli->zellentext(schweinli->aktuellezeile(), QStringLiteral("Art")) != QLatin1String("Sau"))
    dialoge().meldung(QStringLiteral("Sie haben zur Zeit kein Schwein der Art 'Sau' ausgewählt. Die gewünschte Aktion "
                                     "macht eigentlich nur bei Sauen Sinn. Das Modul für die Eingabe wird jetzt trotzdem "
                                     "geöffnet!"),
                      Symbol::Information);
  eingabemodus = QStringLiteral("Neu");
  // For kind 4, more than one marked animal stops the opening; eingabemodus has already been set
  // to "Neu" at this point.
  if (bewegungsart == 4 && schweinli->markiertanzahl() > 1) {
    dialoge().meldung(QStringLiteral("Bei Verschiebungen darf nur ein Schwein markiert sein!"), Symbol::Information);
    return;
  }
  formularoeffnen();
}

void EE_Bewegungsdaten::aendernKlick() {
  eingabemodus = QStringLiteral("Ändern");
  // A change is refused while several animals are marked, then when there is no current record.
  if (schweinli->markiertanzahl() > 1) {
    dialoge().meldung(QStringLiteral("Bei Änderungen darf nur ein Schwein markiert sein!"), Symbol::Information);
    return;
  }
  if (li->aktuellezeile() == 0) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie zuerst den Datensatz, den Sie ändern möchten."),
                      Symbol::Information);
    return;
  }
  formularoeffnen();
}

void EE_Bewegungsdaten::loeschenKlick() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie zuerst den Datensatz, den Sie löschen möchten."),
                      Symbol::Information);
    return;
  }
  if (!loeschenbestaetigen()) return;
  try {
    // The record ID comes from the record grid and the animal ID from the current animal row.
    bewegungloeschen(datenbank(), bewegungsart, li->zellentext(zeile, QStringLiteral("ID")).toLongLong(),
                     kontext_->tierid(schweinli->aktuellezeile()));
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch);
  }
  // The re-read runs even after a database error, so the grid shows what is stored.
  bewegungeneinlesen();
  // The same position is kept, clamped to the new row count; for example, deleting row 5 of 5
  // leaves row 4 current.
  if (li->zeilenanzahl() > 0) li->aktuellezeile(qMin(zeile, li->zeilenanzahl()));
}

void EE_Bewegungsdaten::kopierenKlick() {
  const int zeile = li->aktuellezeile();
  if (zeile == 0) {
    dialoge().meldung(QStringLiteral("Bitte markieren Sie zuerst einen Datensatz, der kopiert und unter einem anderen "
                                     "Datum wieder eingefügt werden soll!"),
                      Symbol::Information);
    return;
  }
  const std::optional<QString> antwort = dialoge().eingabe(
      QStringLiteral("Bitte geben Sie an, zu welchem neuen Datum der markierte Datensatz kopiert und eingetragen werden "
                     "soll! Wenn Sie nichts eintragen, wird der Datensatz nicht kopiert.") +
      zeilenumbruch + zeilenumbruch +
      QStringLiteral("Tipp: Das Datum kann in Kurzschreibweise (2, 4 oder 6-stellig) eingegeben werden."));
  // A cancelled or blank answer returns without a message.
  if (!antwort || antwort->trimmed().isEmpty()) return;
  const QString nichtkopiert = QStringLiteral("Die markierte Buchung wurde nicht kopiert.");
  // The short forms the prompt mentions are expanded by datumergaenzen; an empty result means the
  // input was not a date.
  const QString d = datumergaenzen(*antwort);
  if (d.isEmpty()) {
    dialoge().meldung(nichtkopiert, Symbol::Information);
    return;
  }
  Kopierergebnis r;
  try {
    r = bewegungkopieren(datenbank(), bewegungsart, li->zellentext(zeile, QStringLiteral("ID")).toLongLong(), d,
                         kontext_->tierid(schweinli->aktuellezeile()));
  } catch (const DatenbankFehler& e) {
    datenbankfehlermelden(datenbank(), e, Symbol::Kritisch, e.meldung + zeilenumbruch + zeilenumbruch + nichtkopiert);
    return;
  }
  switch (r.status) {
    case Kopierstatus::Kopiert:
      // The records are read again before the confirmation is shown, so the copy is already
      // visible.
      aktivieren();
      dialoge().meldung(QStringLiteral("Die markierte Buchung wurde auf das Datum ") + d + QStringLiteral(" kopiert."),
                        Symbol::Information);
      break;
    case Kopierstatus::GegenbuchungFehlt:
      dialoge().meldung(gegenbuchungfehltmeldung(), Symbol::Information);
      break;
    case Kopierstatus::DatumUngueltig:
    case Kopierstatus::NichtGefunden:
      dialoge().meldung(nichtkopiert, Symbol::Information);
      break;
  }
}

void EE_Bewegungsdaten::optiKlick(int index) {
  // Choosing the current kind or an invalid one changes nothing.
  if (index == bewegungsart || !bewegungsartgueltig(index)) return;
  bewegungsart = index;
  bewegungeneinlesen();
}

void EE_Bewegungsdaten::komKlick(const QString& stallnr) {
  // Marks are changed under liest_, so the grid's signals do not read once per row.
  liest_ = true;
  const int n = schweinli->zeilenanzahl();
  // Without "Vorherige Auswahl belassen", all marks are cleared before the stall's animals are
  // marked.
  if (!konalt->isChecked())
    for (int z = 1; z <= n; ++z) schweinli->zeilemarkiert(z, false);
  for (int z = 1; z <= n; ++z)
    if (schweinli->zellentext(z, QStringLiteral("Stallnr")) == stallnr) schweinli->zeilemarkiert(z, true);
  liest_ = false;
  aktuellesmarkiertes();
  if (schweinli->markiertanzahl() == 0) {
    dialoge().frage(QStringLiteral("ACHTUNG!!!") + zeilenumbruch + zeilenumbruch +
                    QStringLiteral("Es wurden keine Tiere im ausgewählten Stall gefunden. Deshalb wird das erste Tier "
                                   "markiert."));
    // When the stall matched no animal, row 1 becomes current and marked.
    liest_ = true;
    if (n > 0) {
      schweinli->aktuellezeile(1);
      schweinli->zeilemarkiert(1, true);
    }
    liest_ = false;
  }
  bewegungeneinlesen();
}

void EE_Bewegungsdaten::aktuellesmarkiertes() {
  // The current animal counts as marked for a booking; while others are marked, an unmarked one
  // would be booked along with them unseen.
  if (schweinli->markiertanzahl() == 0 || schweinli->zeilemarkiert(schweinli->aktuellezeile())) return;
  // The caller's liest_ value is restored, so a call from inside komKlick or the mouse handler
  // keeps that caller's setting.
  const bool vorher = liest_;
  liest_ = true;
  // The first marked row becomes current.
  schweinli->aktuellezeile(schweinli->markiertezeile(0));
  liest_ = vorher;
}

void EE_Bewegungsdaten::nextschwein1Klick(int index) {
  const int n = schweinli->zeilenanzahl();
  if (n == 0) return;
  // Going through Kontext moves the row without triggering the grid's handler and then reads the
  // records once.
  kontext_->tierwechseln(zeilewechseln(schweinli->aktuellezeile(), n, index));
}

void EE_Bewegungsdaten::hilfeKlick() {
  hilfeanzeigen(QStringLiteral("EE_Bewegungsdaten"), this);
  aktivieren();
}

void EE_Bewegungsdaten::done(int ergebnis) {
  // neuberechnet_ makes the recalculation run only once, even when done is called again. A failure
  // is reported, and the main list's status and reload flags are still set.
  if (!neuberechnet_) {
    neuberechnet_ = true;
    Sanduhr uhr;
    try {
      sauendatenberechnen();
    } catch (const DatenbankFehler& e) {
      uhr.beenden();
      datenbankfehlermelden(datenbank(), e, Symbol::Kritisch,
                            QStringLiteral("Die Zähler und Termine der Tiere konnten nicht neu berechnet werden:") +
                                zeilenumbruch + e.meldung);
    }
    uhr.beenden();
    statusneuberechnen = 1;
    listeneuladen = 1;
  }
  QDialog::done(ergebnis);
}

}  // namespace ebrix
