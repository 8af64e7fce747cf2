// Seeded sequences of the farmer's actions on the entry forms whose boxes keep each other in step:
// the piglet sale of a sow and of the herd, the piglet losses of a sow and of the herd, the weaning,
// the piglet transfer and the farrowing, each in Neu and in Ändern (a stored row of the fixture
// changed). Each stored row (read back) or refusal is checked against what holds whatever the order
// of the actions (tests/common/eingabefolgen.h); a failure prints its seed and shortest sequence.
// EBRIX_FOLGEN sets the number of sequences per form and mode, EBRIX_FOLGEN_SAAT the seed, and
// EBRIX_FOLGE replays one sequence. A small form (Folgenlauf) shows that a failure replays as the
// run ran it, and that the run watches the form's rules without replacing them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>

#include "common/eingabefolgen.h"
#include "common/tastatur.h"
#include "common/testdatenbank.h"
#include "core/eingabehilfen.h"
#include "core/feldhandler.h"
#include "core/geld.h"
#include "core/globals.h"
#include "core/prozeduren.h"
#include "movements/absetzung.h"
#include "movements/ee_bewegungsdaten.h"
#include "movements/ferkelbilanz.h"
#include "movements/ferkelung.h"
#include "movements/ferkelverkauf.h"
#include "movements/verluste.h"
#include "movements/verschiebung.h"
#include "platform/gitter.h"
#include "platform/ton.h"
#include "sales/herdeneingabe.h"

using namespace ebrix;

namespace {

enum class Form { SauVerkauf, Herdenverkauf, SauVerluste, Herdenverluste, Absetzung, Verschiebung, Ferkelung };

struct Fall {
  const char* name;
  Form form;
  bool aendern;
};
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

// --------------------------------------------------------------------------------- the boxes

// A count box: the form books its leading whole number; its completion raises a count below
// untergrenze (INT_MIN: none) to untergrenze.
test::Folgenbox anzahlbox(const char* name, const char* pfeile, int laenge, int untergrenze = INT_MIN) {
  test::Folgenbox b;
  b.name = QString::fromLatin1(name);
  b.anzahl = true;
  b.pfeile = QString::fromLatin1(pfeile);
  b.laenge = laenge;
  b.wert = [](const QString& t) { return double(ferkelanzahl(t)); };
  b.verlassen = [untergrenze](const QString& t) {
    return ferkelanzahl(t) < untergrenze ? QString::number(untergrenze) : t;
  };
  return b;
}

// An amount, price or weight (gewicht: stored in single precision): two decimals on leaving.
test::Folgenbox betragsbox(const char* name, bool gewicht = false) {
  test::Folgenbox b;
  b.name = QString::fromLatin1(name);
  b.einfach = gewicht;
  b.wert = [](const QString& t) { return geldwert(t); };
  b.verlassen = [](const QString& t) { return zahlformat(t, 2); };
  return b;
}

double wert(const test::Folgenwerte& w, const char* box) { return w.value(QString::fromLatin1(box)); }

// A message "einleitung, empty line, one finding a line" whose findings are all allowed.
bool befundmeldung(const QString& text, const QString& einleitung, const std::function<bool(const QString&)>& erlaubt) {
  const QString anfang = einleitung + zeilenumbruch + zeilenumbruch;
  if (!text.startsWith(anfang) || !text.endsWith(zeilenumbruch)) return false;
  const QStringList befunde = text.mid(anfang.size()).chopped(zeilenumbruch.size()).split(zeilenumbruch);
  return !befunde.isEmpty() && std::all_of(befunde.begin(), befunde.end(), erlaubt);
}

// A text of the program with one number in it, as a pattern: platzhalter stands for any number.
bool gleichBisAufZahl(const QString& text, const QString& vorlage, const QString& platzhalter) {
  const QString muster = QRegularExpression::escape(vorlage).replace(platzhalter, QStringLiteral("-?\\d+"));
  return QRegularExpression(QRegularExpression::anchoredPattern(muster)).match(text).hasMatch();
}

// The quotient of two amounts as a whole count from 1 to hoechst, or 0.
int ganzerQuotient(double gesamt, double stueck, int hoechst) {
  const qint64 g = std::llround(gesamt * 10000), s = std::llround(stueck * 10000);
  if (s == 0 || g % s != 0 || g / s < 1 || g / s > hoechst) return 0;
  return int(g / s);
}

// A stored relation total = count x per piece, each rounded once to the cent (weights: in single
// precision, about 7 significant digits).
bool stimmt(double gesamt, double anzahl, double stueck, bool einfach = false) {
  return std::abs(gesamt - anzahl * stueck) <= std::abs(anzahl) * 0.005 + 0.00001 + (einfach ? std::abs(gesamt) * 2e-6 : 0);
}

// One relation count x per piece = total of a sale form, as its rules keep it (Stueckrechnung).
struct Relation {
  QString anzahl, stueck, gesamt;
  double teiler;         // the count that divides the total
  bool anzahlschreiben;  // whether a rule may write the count
  bool stueckausanzahl = true;  // whether a count's change may give the per-piece value from the total
};

// The box the rule of relation r writes after its box quelle changed (another box: the total
// follows the others), or "" when it writes none: every box it may write is typed and some box
// is not, or the one it chose cannot be computed (a count only as a whole quotient from 1 to 999,
// a per-piece value only with a count other than 0). A box another rule of the same change wrote
// (fest) is not written again.
QString regelziel(const Relation& r, const QString& quelle, const QSet<QString>& getippt, const QSet<QString>& fest,
                  const test::Folgenwerte& w) {
  const QString anzahl = r.anzahlschreiben ? r.anzahl : QString();
  QStringList reihe;
  if (quelle == r.gesamt)
    reihe = {r.stueck, anzahl};
  else if (quelle == r.stueck)
    reihe = {r.gesamt, anzahl};
  else if (quelle == r.anzahl)
    reihe = {r.gesamt, r.stueckausanzahl ? r.stueck : QString()};
  else
    reihe = {r.gesamt, r.stueck, anzahl};
  QString box;
  for (const QString& b : std::as_const(reihe))
    if (!b.isEmpty() && !getippt.contains(b) && !fest.contains(b)) {
      box = b;
      break;
    }
  if (box.isEmpty()) {
    // Every box of the relation typed: the rule as it stands.
    if (!getippt.contains(r.anzahl) || !getippt.contains(r.stueck) || !getippt.contains(r.gesamt)) return {};
    box = reihe.first();
  }
  if (box == r.stueck && r.teiler == 0) return {};
  if (box == r.anzahl && ganzerQuotient(w.value(r.gesamt), w.value(r.stueck), 999) == 0) return {};
  return box;
}

// What the rules of a sale form did at one change: the boxes written, and for each relation
// whether it was brought in step (false: its rule wrote nothing, so it may stay out of step).
struct Regelfolge {
  QStringList geschrieben;
  QMap<QString, bool> inSchritt;
  // Runs relation name's rule r from quelle; the box written.
  QString laufen(const QString& name, const Relation& r, const QString& quelle, const test::Eingriff& e,
                 const test::Folgenwerte& w) {
    const QString z = regelziel(r, quelle, e.getippt, QSet<QString>(geschrieben.begin(), geschrieben.end()), w);
    inSchritt[name] = inSchritt.value(name) || !z.isEmpty();
    if (!z.isEmpty()) geschrieben << z;
    return z;
  }
};

// --------------------------------------------------------------------------------- the forms

// The rows a fixture stores, restored after every sequence.
class Folgenform : public test::Folgenformular {
 public:
  explicit Folgenform(const Fall& fall) : fall_(fall) {}
  QString name() const override { return QString::fromLatin1(fall_.name); }
  bool zeigtGebuchtesWieder() const override { return fall_.aendern; }
  const QVector<test::Folgenbox>& boxen() const override { return boxen_; }
  // The values of texts (the boxes' texts after a change) as the form reads them.
  test::Folgenwerte werte(const QMap<QString, QString>& texte) const {
    test::Folgenwerte w;
    for (const test::Folgenbox& b : boxen_) w.insert(b.name, b.wert(texte.value(b.name)));
    return w;
  }
  // A farmer's value a rule replaced: a typed box the rules wrote at e (with every box of its
  // relation typed, the rule as it stands writes one of them).
  QStringList regelErsetzt(const test::Eingriff& e, const test::Satzspur&) const override {
    QStringList r;
    for (const QString& b : regeln(e).geschrieben)
      if (e.getippt.contains(b)) r << b;
    return r;
  }
  // The relations out of step by the form's rules: their last rule run wrote nothing, or the form
  // was filled with a row out of step (stored so) and no rule of theirs ran since.
  QSet<QString> ausserSchritt(const test::Satzspur& s) const {
    QMap<QString, bool> stand = imSchritt(werte(s.gefuellt));
    for (const test::Eingriff& e : s.eingriffe) {
      const Regelfolge f = regeln(e);
      for (auto it = f.inSchritt.cbegin(); it != f.inSchritt.cend(); ++it) stand[it.key()] = it.value();
    }
    QSet<QString> r;
    for (auto it = stand.cbegin(); it != stand.cend(); ++it)
      if (!it.value()) r << it.key();
    return r;
  }
  // Whether the form's relations hold for values w.
  virtual QMap<QString, bool> imSchritt(const test::Folgenwerte& w) const {
    (void)w;
    return {};
  }
  // The rules of the form's relations at change e.
  virtual Regelfolge regeln(const test::Eingriff& e) const {
    (void)e;
    return {};
  }
  void vorOk() override {
    for (const QString& t : tabellen()) vorher_[t] = hoechsteId(t);
  }

 protected:
  static QStringList tabellen() { return {"Ferkelverkauf", "Verluste", "Absetzung", "Verschiebung", "Ferkelung"}; }
  static qint64 hoechsteId(const QString& tabelle) {
    return datenbank().wert("select coalesce(max(ID), 0) from \"" + tabelle + "\"").toLongLong();
  }
  qint64 fixieren(const QString& tabelle, const Felder& felder) {
    const qint64 id = datenbank().einfuegen(tabelle, felder);
    fix_ << Fixzeile{tabelle, id, felder};
    return id;
  }
  // After the fixture: what a reset goes back to.
  void fixiert() {
    for (const QString& t : tabellen()) fixmax_[t] = hoechsteId(t);
  }
  void zeilenZuruecksetzen() {
    for (const QString& t : tabellen())
      datenbank().ausfuehren("delete from \"" + t + "\" where ID > ?", {fixmax_.value(t)});
    for (const Fixzeile& z : std::as_const(fix_)) datenbank().aendern(z.tabelle, z.id, z.felder);
  }
  // The row a booking added to tabelle (the one with kennung, when given), or 0.
  qint64 neueZeile(const QString& tabelle, qint64 kennung = -1) const {
    return datenbank()
        .wert("select coalesce(min(ID), 0) from \"" + tabelle + "\" where ID > ? and (? < 0 or Kennung = ?)",
              {vorher_.value(tabelle), kennung, kennung})
        .toLongLong();
  }
  // Fields of row id of tabelle by box name.
  static test::Folgenwerte zeileLesen(const QString& tabelle, qint64 id,
                                      const QList<QPair<const char*, const char*>>& felder) {
    test::Folgenwerte w;
    if (id == 0) return w;
    Abfrage a = datenbank().abfrage("select * from \"" + tabelle + "\" where ID = ?", {id});
    if (!a.naechste()) return w;
    for (const auto& [box, feld] : felder) w.insert(QString::fromLatin1(box), a.dezimal(QString::fromUtf8(feld)));
    return w;
  }
  struct Fixzeile {
    QString tabelle;
    qint64 id;
    Felder felder;
  };
  Fall fall_;
  QVector<test::Folgenbox> boxen_;
  QVector<Fixzeile> fix_;
  QMap<QString, qint64> fixmax_, vorher_;
};

// A form of a sow, opened over the movement list of the sow 412 (the only animal marked).
class Sauform : public Folgenform {
 public:
  Sauform(const Fall& fall, int art) : Folgenform(fall), art_(art) {
    sau_ = datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "412"}});
    partner_ = datenbank().einfuegen("Sauen", {{"Art", "Sau"}, {"Nummer", "413"}});
  }
  ~Sauform() override {
    form_.reset();
    liste_.reset();
  }
  QWidget& fenster() override { return *form_; }
  void neuAnlegen() override {
    form_.reset();
    liste_.reset();
    zeilenZuruecksetzen();
    datali_ = std::make_unique<Gitter>();
    datali_->allowmultiselect(true);
    Abfrage a = datenbank().abfrage("select * from Sauen where Art = 'Sau' order by ID");
    datali_->datensatzquelle(a);
    datali_->aktuellezeile(1);
    datali_->zeilemarkiert(1, true);
    bewegungsart = art_;
    liste_ = std::make_unique<EE_Bewegungsdaten>(datali_.get());
    liste_->laden();
    liste_->aktivieren();
    form_ = erzeugen(liste_->kontext(), liste_.get());
    fuellen(true);
    test::alsfensterzeigen(*form_);
  }
  void zuruecksetzen() override {
    // The box the last sequence left in the form is left now, in the shown form, before the fill.
    if (!form_->isVisible() || QApplication::activeWindow() != form_.get()) test::alsfensterzeigen(*form_);
    form_->tdat->setFocus(Qt::OtherFocusReason);
    // Only a booking changed the tables and the rows of the movement list (which only Ändern reads).
    if (tonanzahl() != ton_) {
      zeilenZuruecksetzen();
      if (fall_.aendern) liste_->aktivieren();
    }
    fuellen(false);
  }

 protected:
  virtual std::unique_ptr<Bewegungseingabe> erzeugen(Bewegungskontext& k, QWidget* eltern) = 0;
  // What a fill leaves as it was (the piglet choice, pick boxes of new bookings): as at opening.
  virtual void vortragLoeschen() {}
  // Filled as the movement list opens it (laden: the pick lists and the piglets read; the texts a
  // booking added to a pick list change no box).
  void fuellen(bool laden) {
    eingabemodus = fall_.aendern ? QStringLiteral("Ändern") : QStringLiteral("Neu");
    regelschreiben(form_->tdat, QString());
    vortragLoeschen();
    if (laden) form_->laden();
    form_->aktivieren();
    ton_ = tonanzahl();
  }
  // The booked row: the stored row changed, or the new row of the sow.
  qint64 gebuchteZeile(const QString& tabelle) const { return fall_.aendern ? satz_ : neueZeile(tabelle, sau_); }
  int art_;
  int ton_ = 0;  // the beeps of the bookings when the form was last filled
  qint64 sau_ = 0, partner_ = 0, satz_ = 0;
  std::unique_ptr<Gitter> datali_;
  std::unique_ptr<EE_Bewegungsdaten> liste_;
  std::unique_ptr<Bewegungseingabe> form_;
};

// A form of a sow with a piglet choice (the sale, the losses): a fill leaves the choice, so it goes
// back to "keep" as at opening.
template <class Formular>
class Ferkelsauform : public Sauform {
 public:
  using Sauform::Sauform;

 protected:
  std::unique_ptr<Bewegungseingabe> erzeugen(Bewegungskontext& k, QWidget* eltern) override {
    auto f = std::make_unique<Formular>(k, eltern);
    ferkel_ = f->ferkel;
    return f;
  }
  void vortragLoeschen() override { ferkel_->abgangsetzen(Ferkelabgang::Belassen); }
  Ferkelauswahl* ferkel_ = nullptr;
};

// ---- the piglet sale of a sow: count, price, amount, weight per piglet, total weight

class SauVerkauf : public Ferkelsauform<EE_Bewegungsdaten_Ferkelverkauf> {
 public:
  explicit SauVerkauf(const Fall& fall) : Ferkelsauform(fall, 6) {
    // Live-born enough that no sale drives the balance below 0.
    fixieren("Ferkelung", {{"Datum", "01.02.2024"}, {"Ferkel_Lebendig", 20000}, {"Kennung", sau_}});
    if (fall.aendern)
      satz_ = fixieren("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 7},
                                         {"Preis_je_Stück", 14.29}, {"Einnahmen", 100.0}, {"Ausgaben", 0.0},
                                         {"Stück_Gewicht_kg", 7.14}, {"Gesamtgewicht_kg", 50.0},
                                         {"Muttersau", "412"}, {"Kennung", sau_}, {"Kunde", ""}, {"Kommentar", ""}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 3, 1), betragsbox("tz1"), betragsbox("tz2"), betragsbox("tz3", true),
              betragsbox("tz4", true)};
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom1", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Ferkelverkauf", gebuchteZeile("Ferkelverkauf"),
                      {{"tz0", "Anzahl_Verkauf"}, {"tz1", "Preis_je_Stück"}, {"tz2", "Einnahmen"},
                       {"tz3", "Stück_Gewicht_kg"}, {"tz4", "Gesamtgewicht_kg"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen&, bool) const override { return false; }
  QMap<QString, bool> imSchritt(const test::Folgenwerte& w) const override {
    return {{"Geld", stimmt(wert(w, "tz2"), wert(w, "tz0"), wert(w, "tz1"))},
            {"Gewicht", stimmt(wert(w, "tz4"), wert(w, "tz0"), wert(w, "tz3"), true)}};
  }
  QStringList zeilePruefen(const test::Folgenwerte& z, const test::Satzspur& s) const override {
    QStringList b;
    const QSet<QString> aus = ausserSchritt(s);
    const QMap<QString, bool> stimmen = imSchritt(z);
    if (!aus.contains("Geld") && !stimmen["Geld"]) b << "Geld: Einnahmen ist nicht Anzahl mal Preis";
    if (!aus.contains("Gewicht") && !stimmen["Gewicht"]) b << "Gewicht: Gesamtgewicht ist nicht Anzahl mal Gewicht je Stück";
    return b;
  }
  // The leaving rule of box k (verkaufsfeldverlassen): a count or price left makes the amount and
  // the total weight follow, an amount other than 0 the price, a weight per piglet the total, a
  // total weight the weight per piglet; a count written makes the other relation follow it.
  Regelfolge regeln(const test::Eingriff& e) const override {
    Regelfolge f;
    if (!e.regeln) return f;
    test::Folgenwerte w = werte(e.texte);
    // A count left below 1: its rules run on it before it is raised to 1.
    const bool angehoben = e.box == "tz0" && ferkelanzahl(e.nachher) < 1;
    if (angehoben) w["tz0"] = ferkelanzahl(e.nachher);
    const Relation geld{"tz0", "tz1", "tz2", w.value("tz0"), true}, gewicht{"tz0", "tz3", "tz4", w.value("tz0"), true};
    if (e.box == "tz0") {
      f.laufen("Geld", geld, "tz0", e, w);
      f.laufen("Gewicht", gewicht, "tz0", e, w);
      // Amount and total weight follow the count it had, not the 1 it then gets.
      if (angehoben) f.inSchritt = {{"Geld", false}, {"Gewicht", false}};
    } else if (e.box == "tz1") {
      f.laufen("Gewicht", gewicht, f.laufen("Geld", geld, "tz1", e, w) == "tz0" ? "tz0" : "", e, w);
    } else if (e.box == "tz2") {
      // An amount of 0 gives no price.
      if (w.value("tz2") == 0) return {{}, {{"Geld", false}}};
      if (f.laufen("Geld", geld, "tz2", e, w) == "tz0") f.laufen("Gewicht", gewicht, "tz0", e, w);
    } else if (e.box == "tz3" || e.box == "tz4") {
      if (f.laufen("Gewicht", gewicht, e.box, e, w) == "tz0") f.laufen("Geld", geld, "tz0", e, w);
    }
    return f;
  }
};

// ---- the piglet losses of a sow: count and costs

class SauVerluste : public Ferkelsauform<EE_Bewegungsdaten_Verluste> {
 public:
  explicit SauVerluste(const Fall& fall) : Ferkelsauform(fall, 5) {
    if (fall.aendern)
      satz_ = fixieren("Verluste", {{"Datum", "03.06.2024"}, {"Anzahl_Ferkel", 3}, {"Grund", "Totgelegen"},
                                    {"Kosten", 45.0}, {"Muttersau", "412"}, {"Kommentar", ""}, {"Bemerkung", ""},
                                    {"Kennung", sau_}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 3, 1), betragsbox("tz1")};
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom1", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Verluste", gebuchteZeile("Verluste"), {{"tz0", "Anzahl_Ferkel"}, {"tz1", "Kosten"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen&, bool) const override { return false; }

};

// ---- the weaning: weaned count, weight, and in Neu the loss that follows the count

class Absetzung : public Sauform {
 public:
  explicit Absetzung(const Fall& fall) : Sauform(fall, 3) {
    fixieren("Ferkelung", {{"Datum", "01.05.2024"}, {"Ferkel_Gesamt", 16}, {"Ferkel_Lebendig", 15},
                           {"Ferkel_Tot", 1}, {"Kennung", sau_}});
    if (fall.aendern)
      satz_ = fixieren("Absetzung", {{"Datum", "05.06.2024"}, {"Anzahl_Ferkel", 12}, {"Stück_Gewicht_kg", 7.5},
                                     {"Kommentar", ""}, {"Bemerkung", ""}, {"Kennung", sau_}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 2), betragsbox("tz1", true)};
    if (!fall.aendern) boxen_ << anzahlbox("tz2", "UpDown2", 2);
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom0", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    test::Folgenwerte w = zeileLesen("Absetzung", gebuchteZeile("Absetzung"),
                                     {{"tz0", "Anzahl_Ferkel"}, {"tz1", "Stück_Gewicht_kg"}});
    // The loss is booked as a row of its own (the question answered Yes); none is a loss of 0.
    if (!fall_.aendern && !w.isEmpty())
      w.insert("tz2", zeileLesen("Verluste", neueZeile("Verluste", sau_), {{"tz2", "Anzahl_Ferkel"}}).value("tz2"));
    return w;
  }
  // The loss box keeps its text when the form is filled anew, and the weaned count proposes the
  // loss whenever it is left, changed or not.
  QStringList p3Ausgenommen(const test::Satzspur& s) const override {
    for (const test::Eingriff& e : s.eingriffe)
      if (e.box == "tz0") return {"tz2"};
    return {};
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const override {
    if (!gebucht || g.art != Dialogart::Frage) return false;
    return gleichBisAufZahl(g.text, absetzbilanzfrage("412", 987654), "987654") ||
           (!fall_.aendern && gleichBisAufZahl(g.text, verlustfrage("987654"), "987654"));
  }

 protected:
  std::unique_ptr<Bewegungseingabe> erzeugen(Bewegungskontext& k, QWidget* eltern) override {
    auto f = std::make_unique<EE_Bewegungsdaten_Absetzung>(k, eltern);
    form_a_ = f.get();
    return f;
  }
  void vortragLoeschen() override {
    regelschreiben(form_a_->tz[2], QString());
    for (int i : {2, 3, 4}) regelschreiben(form_a_->kom[i], QString());
    form_a_->kon->setChecked(false);
  }
  EE_Bewegungsdaten_Absetzung* form_a_ = nullptr;
};

// ---- the piglet transfer: a count that its arrows step into negatives

class Verschiebung : public Sauform {
 public:
  explicit Verschiebung(const Fall& fall) : Sauform(fall, 4) {
    if (fall.aendern) {
      satz_ = fixieren("Verschiebung", {{"Datum", "04.06.2024"}, {"Anzahl_Ferkel", 5}, {"Zu_Saunr", "413"},
                                        {"Kommentar", ""}, {"Bemerkung", ""}, {"Kennung", sau_}});
      fixieren("Verschiebung", {{"Datum", "04.06.2024"}, {"Anzahl_Ferkel", -5}, {"Zu_Saunr", "412"},
                                {"Kommentar", ""}, {"Bemerkung", ""}, {"Kennung", partner_}});
    }
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 3)};
  }
  QMap<QString, QStringList> auswahltexte() const override {
    return {{"kom0", {"413", "413", "x"}}, {"kom1", {"Meier", "x"}}};
  }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Verschiebung", gebuchteZeile("Verschiebung"), {{"tz0", "Anzahl_Ferkel"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const override {
    if (gebucht) return fall_.aendern && g.text == verschiebunghinweis();
    return befundmeldung(g.text, verschiebungeinleitung, [](const QString& b) {
      return b == "...die Anzahl der zu verschiebenden Ferkel darf nicht 0 sein!" ||
             b == "...die Sau, zu der die Ferkel verschoben wurden, angegeben werden muß!" ||
             (b.startsWith("...keine Sau mit der Nummer ") && b == partnerfehltbefund(b.mid(28).section(' ', 0, 0)));
    });
  }

 protected:
  std::unique_ptr<Bewegungseingabe> erzeugen(Bewegungskontext& k, QWidget* eltern) override {
    return std::make_unique<EE_Bewegungsdaten_Verschiebung>(k, eltern);
  }
};

// ---- the farrowing: total = live-born + stillborn

const QString summeFalsch = QStringLiteral("...die Summe der lebendig und toten Ferkel gleich sein muß wie die Gesamtzahl.");

class Ferkelung : public Sauform {
 public:
  explicit Ferkelung(const Fall& fall) : Sauform(fall, 2) {
    if (fall.aendern)
      satz_ = fixieren("Ferkelung", {{"Datum", "01.05.2024"}, {"LNr", 1}, {"LNrJahr", 1}, {"Ferkel_Gesamt", 14},
                                     {"Ferkel_Lebendig", 13}, {"Ferkel_Tot", 1}, {"Stück_Gewicht_kg", 1.4},
                                     {"Kosten", 0.0}, {"Kommentar", ""}, {"Bemerkung", ""}, {"Kennung", sau_}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 2, 1), anzahlbox("tz1", "UpDown1", 2),
              anzahlbox("tz2", "UpDown2", 2), betragsbox("tz3", true), betragsbox("tz4")};
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom0", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Ferkelung", gebuchteZeile("Ferkelung"),
                      {{"tz0", "Ferkel_Gesamt"}, {"tz1", "Ferkel_Lebendig"}, {"tz2", "Ferkel_Tot"},
                       {"tz3", "Stück_Gewicht_kg"}, {"tz4", "Kosten"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const override {
    return !gebucht && g.text == eingabefehlertext({summeFalsch});
  }
  QStringList zeilePruefen(const test::Folgenwerte& z, const test::Satzspur&) const override {
    if (wert(z, "tz0") != wert(z, "tz1") + wert(z, "tz2")) return {"Summe: Gesamt ist nicht lebend und tot"};
    return {};
  }
  // OK refuses a sum only when the farmer typed all three counts, or when the count the rule
  // writes would fall below 0 (it stays 0): the live-born count (total less stillborn) while the
  // total or the stillborn count is typed without the live-born, or the stillborn count (total
  // less live-born) while total and live-born are typed. The total (live-born plus stillborn)
  // never falls below 0.
  QStringList abweisungPruefen(const test::Folgenwerte& z, const test::Satzspur& s) const override {
    const double g = wert(z, "tz0"), l = wert(z, "tz1"), t = wert(z, "tz2");
    const bool gesamt = s.getippt.contains("tz0"), lebend = s.getippt.contains("tz1"), tot = s.getippt.contains("tz2");
    if (gesamt && lebend && tot) return {};
    if (!lebend && (gesamt || tot) && g < t) return {};
    if (gesamt && lebend && g < l) return {};
    return {"die Summe abgewiesen, obwohl die Regel die Zahlen in Einklang bringen kann"};
  }

 protected:
  std::unique_ptr<Bewegungseingabe> erzeugen(Bewegungskontext& k, QWidget* eltern) override {
    return std::make_unique<EE_Bewegungsdaten_Ferkelung>(k, eltern);
  }
};

// A herd form, opened by its list: in Ändern the list's only row is the row changed.
class Herdenform : public Folgenform {
 public:
  using Folgenform::Folgenform;
  ~Herdenform() override { form_.reset(); }
  QWidget& fenster() override { return *form_; }
  void neuAnlegen() override {
    form_.reset();
    zeilenZuruecksetzen();
    eingabemodus = fall_.aendern ? QStringLiteral("Ändern") : QStringLiteral("Neu");
    li_ = std::make_unique<Gitter>();
    Abfrage a = datenbank().abfrage("select * from " + tabelle() + " order by ID");
    li_->datensatzquelle(a);
    li_->aktuellezeile(1);
    form_ = erzeugen(fall_.aendern ? li_.get() : nullptr);
    test::alsfensterzeigen(*form_);  // the first showing fills it
    ton_ = tonanzahl();
  }
  void zuruecksetzen() override {
    if (!form_->isVisible() || QApplication::activeWindow() != form_.get()) test::alsfensterzeigen(*form_);
    tdat()->setFocus(Qt::OtherFocusReason);
    if (tonanzahl() != ton_) zeilenZuruecksetzen();
    vortragLoeschen();
    form_->aktivieren();
    ton_ = tonanzahl();
  }

 protected:
  virtual QString tabelle() const = 0;
  virtual std::unique_ptr<Listeneingabefenster> erzeugen(Gitter* li) = 0;
  virtual QLineEdit* tdat() const = 0;
  virtual void vortragLoeschen() {}
  qint64 gebuchteZeile() const { return fall_.aendern ? satz_ : neueZeile(tabelle()); }
  qint64 satz_ = 0;
  int ton_ = 0;
  std::unique_ptr<Gitter> li_;
  std::unique_ptr<Listeneingabefenster> form_;
};

// ---- the herd sale and purchase: purchase count, sale count, price, takings, expenses, weights

class Herdenverkauf : public Herdenform {
 public:
  explicit Herdenverkauf(const Fall& fall) : Herdenform(fall) {
    if (fall.aendern)
      satz_ = fixieren("Ferkelverkauf", {{"Datum", "01.06.2024"}, {"Anzahl_Einkauf", 0}, {"Anzahl_Verkauf", 7},
                                         {"Preis_je_Stück", 14.29}, {"Einnahmen", 100.0}, {"Ausgaben", 0.0},
                                         {"Stück_Gewicht_kg", 7.14}, {"Gesamtgewicht_kg", 50.0},
                                         {"Muttersau", ""}, {"Kennung", 0}, {"Kunde", ""}, {"Kommentar", ""}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 3), anzahlbox("tz1", "UpDown1", 3), betragsbox("tz2"),
              betragsbox("tz3"), betragsbox("tz4"), betragsbox("tz5", true), betragsbox("tz6", true)};
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom2", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Ferkelverkauf", gebuchteZeile(),
                      {{"tz0", "Anzahl_Einkauf"}, {"tz1", "Anzahl_Verkauf"}, {"tz2", "Preis_je_Stück"},
                       {"tz3", "Einnahmen"}, {"tz4", "Ausgaben"}, {"tz5", "Stück_Gewicht_kg"},
                       {"tz6", "Gesamtgewicht_kg"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const override {
    return !gebucht && befundmeldung(g.text, "Die Eingabe kann nicht übernommen werden, weil...", [](const QString& b) {
      return b == "...Anzahl (Einkauf oder Verkauf) fehlt." || b == "...nicht Einnahmen und Ausgaben gebucht werden können.";
    });
  }
  // With n the count in use (the purchase count, else the sale count), the amount booked (the
  // takings, else the expenses) is n times the price, and the total weight n times the weight.
  QMap<QString, bool> imSchritt(const test::Folgenwerte& w) const override {
    const double n = wert(w, "tz0") != 0 ? wert(w, "tz0") : wert(w, "tz1");
    const bool geld = stimmt(wert(w, "tz3") != 0 ? wert(w, "tz3") : wert(w, "tz4"), n, wert(w, "tz2"));
    return {{"Einnahmen", geld}, {"Ausgaben", geld}, {"Gewicht", stimmt(wert(w, "tz6"), n, wert(w, "tz5"), true)}};
  }
  QStringList zeilePruefen(const test::Folgenwerte& z, const test::Satzspur& s) const override {
    QStringList b;
    const QSet<QString> aus = ausserSchritt(s);
    const QMap<QString, bool> stimmen = imSchritt(z);
    // The relation of the amount booked: the takings of a sale, the expenses of a purchase, or the
    // one of the two typed while the other is 0.
    const bool einkauf = wert(z, "tz0") != 0;
    const bool einnahmen = wert(z, "tz3") != 0 || (wert(z, "tz4") == 0 && !einkauf);
    if (!aus.contains(einnahmen ? "Einnahmen" : "Ausgaben") && !stimmen["Einnahmen"])
      b << "Geld: der Betrag ist nicht Anzahl mal Preis";
    if (!aus.contains("Gewicht") && !stimmen["Gewicht"]) b << "Gewicht: Gesamtgewicht ist nicht Anzahl mal Gewicht";
    return b;
  }
  // The rules after box i (verkaufsboxenabgleichen): a purchase count clears the sale count and the
  // other way round; with n the count in use, the takings, the expenses and the total weight follow
  // a count or the price, the price follows takings or expenses other than 0, the weights each other.
  Regelfolge regeln(const test::Eingriff& e) const override {
    Regelfolge f;
    if (!e.regeln) return f;
    const test::Folgenwerte w = werte(e.texte);
    const bool einkauf = w.value("tz0") != 0;
    const QString zaehler = einkauf ? "tz0" : "tz1";
    const double n = w.value(zaehler);
    // Only the amount of the count in use (the takings of a sale, the expenses of a purchase) gives
    // the price when a count changes.
    const Relation verkauf{"tz1", "tz2", "tz3", n, !einkauf, !einkauf}, kauf{"tz0", "tz2", "tz4", n, false, einkauf},
        gewicht{zaehler, "tz5", "tz6", n, !einkauf && n != 0};
    if (e.box == "tz0" || e.box == "tz1") {
      // A row is a purchase or a sale: a count other than 0 sets the other to 0.
      if (ferkelanzahl(e.nachher) != 0) f.geschrieben << (e.box == "tz0" ? "tz1" : "tz0");
      // A purchase's expenses give the price first; the takings follow it.
      if (einkauf) f.laufen("Ausgaben", kauf, "tz0", e, w);
      f.laufen("Einnahmen", verkauf, "tz1", e, w);
      if (!einkauf) f.laufen("Ausgaben", kauf, "tz0", e, w);
      f.laufen("Gewicht", gewicht, zaehler, e, w);
    } else if (e.box == "tz2") {
      f.laufen("Einnahmen", verkauf, "tz2", e, w);
      f.laufen("Ausgaben", kauf, "tz2", e, w);
      f.laufen("Gewicht", gewicht, "", e, w);
    }
    if (e.box == "tz0" || e.box == "tz1" || e.box == "tz2") {
      // After a count or the price, the amount of the other kind follows its count to 0, typed or not.
      const QString anderer = einkauf ? "tz3" : "tz4";
      if (!f.geschrieben.contains(anderer)) f.geschrieben << anderer;
    } else if (e.box == "tz3" || e.box == "tz4") {
      const QString name = e.box == "tz3" ? "Einnahmen" : "Ausgaben";
      // Takings or expenses of 0 give no price.
      if (w.value(e.box) == 0) return {{}, {{name, false}}};
      // The price they give leaves the other amount as it was, until a count or the price is left.
      if (f.laufen(name, e.box == "tz3" ? verkauf : kauf, e.box, e, w) == "tz2")
        f.inSchritt[e.box == "tz3" ? "Ausgaben" : "Einnahmen"] = false;
    } else if (e.box == "tz5" || e.box == "tz6") {
      f.laufen("Gewicht", gewicht, e.box, e, w);
    }
    return f;
  }

 protected:
  QString tabelle() const override { return "Ferkelverkauf"; }
  std::unique_ptr<Listeneingabefenster> erzeugen(Gitter* li) override {
    auto f = std::make_unique<EB_Verkauf_Ferkel_Eingabe>(li);
    form_v_ = f.get();
    return f;
  }
  QLineEdit* tdat() const override { return form_v_->tdat; }
  void vortragLoeschen() override {
    regelschreiben(form_v_->kom[3], QString());
    form_v_->ferkelauswahl->abgangsetzen(Ferkelabgang::Belassen);
  }
  EB_Verkauf_Ferkel_Eingabe* form_v_ = nullptr;
};

// ---- the herd loss: count and costs

class Herdenverluste : public Herdenform {
 public:
  explicit Herdenverluste(const Fall& fall) : Herdenform(fall) {
    if (fall.aendern)
      satz_ = fixieren("Verluste", {{"Datum", "03.06.2024"}, {"Anzahl_Ferkel", 3}, {"Grund", "Totgelegen"},
                                    {"Kosten", 45.0}, {"Muttersau", ""}, {"Kommentar", ""}, {"Bemerkung", ""},
                                    {"Kennung", 0}});
    fixiert();
    boxen_ = {anzahlbox("tz0", "UpDown0", 3), betragsbox("tz1")};
  }
  QMap<QString, QStringList> auswahltexte() const override { return {{"kom2", {"Meier", "x"}}}; }
  test::Folgenwerte gebucht() override {
    return zeileLesen("Verluste", gebuchteZeile(), {{"tz0", "Anzahl_Ferkel"}, {"tz1", "Kosten"}});
  }
  bool meldungErwartet(const Skriptdialoge::Gesehen& g, bool gebucht) const override {
    return !gebucht && g.text == eingabefehlertext({"...die Anzahl Verluste fehlt."});
  }

 protected:
  QString tabelle() const override { return "Verluste"; }
  std::unique_ptr<Listeneingabefenster> erzeugen(Gitter* li) override {
    auto f = std::make_unique<EB_Verluste_Ferkel_Eingabe>(li);
    form_l_ = f.get();
    return f;
  }
  QLineEdit* tdat() const override { return form_l_->tdat; }
  void vortragLoeschen() override { form_l_->ferkelauswahl->abgangsetzen(Ferkelabgang::Belassen); }
  EB_Verluste_Ferkel_Eingabe* form_l_ = nullptr;
};

std::unique_ptr<Folgenform> formular(const Fall& fall) {
  switch (fall.form) {
    case Form::SauVerkauf:
      return std::make_unique<SauVerkauf>(fall);
    case Form::Herdenverkauf:
      return std::make_unique<Herdenverkauf>(fall);
    case Form::SauVerluste:
      return std::make_unique<SauVerluste>(fall);
    case Form::Herdenverluste:
      return std::make_unique<Herdenverluste>(fall);
    case Form::Absetzung:
      return std::make_unique<Absetzung>(fall);
    case Form::Verschiebung:
      return std::make_unique<Verschiebung>(fall);
    case Form::Ferkelung:
      return std::make_unique<Ferkelung>(fall);
  }
  return nullptr;
}

class Eingabefolgen : public test::Testdatenbank, public ::testing::WithParamInterface<Fall> {
 protected:
  void SetUp() override {
    test::Testdatenbank::SetUp();
    // Thousands of bookings: the file need not reach the disk after each.
    db().ausfuehren("PRAGMA synchronous = OFF");
    db().ausfuehren("PRAGMA journal_mode = MEMORY");
    db().ausfuehren("PRAGMA locking_mode = EXCLUSIVE");
    tonAusgabeSetzen([](int, int) {});
    einstellungszahl[43] = 0;  // no cycle-date hints
    einstellungszahl[44] = 0;
  }
  void TearDown() override {
    tonAusgabeSetzen(nullptr);
    test::Testdatenbank::TearDown();
  }
};

TEST_P(Eingabefolgen, HaltenWasDerLandwirtTippt) {
  std::unique_ptr<Folgenform> f = formular(GetParam());
  const QString bericht = test::folgenpruefen(*f, test::folgensaat(), test::folgenanzahl(300));
  if (!bericht.isEmpty()) ADD_FAILURE() << bericht.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Formulare, Eingabefolgen,
    ::testing::Values(Fall{"SauVerkaufNeu", Form::SauVerkauf, false}, Fall{"SauVerkaufAendern", Form::SauVerkauf, true},
                      Fall{"HerdenverkaufNeu", Form::Herdenverkauf, false},
                      Fall{"HerdenverkaufAendern", Form::Herdenverkauf, true},
                      Fall{"SauVerlusteNeu", Form::SauVerluste, false}, Fall{"SauVerlusteAendern", Form::SauVerluste, true},
                      Fall{"HerdenverlusteNeu", Form::Herdenverluste, false},
                      Fall{"HerdenverlusteAendern", Form::Herdenverluste, true},
                      Fall{"AbsetzungNeu", Form::Absetzung, false}, Fall{"AbsetzungAendern", Form::Absetzung, true},
                      Fall{"VerschiebungNeu", Form::Verschiebung, false},
                      Fall{"VerschiebungAendern", Form::Verschiebung, true},
                      Fall{"FerkelungNeu", Form::Ferkelung, false}, Fall{"FerkelungAendern", Form::Ferkelung, true}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

// ------------------------------------------------------------------- the run and its replay

// A small form: one count box with a leaving rule of the window, which notes each run and whether
// it runs as the form installed it; OK and OK + Nächster book the count. With nachlauf, a booking
// has an effect that comes only when the event loop runs (posted, as a refresh): from then on the
// form stores the count one too high. The run handles what was posted between two sequences, so
// the sequence after the first booking fails; a replay that did not would never fail.
class Probeform : public test::Folgenformular {
 public:
  explicit Probeform(bool nachlauf) : nachlauf_(nachlauf) {
    test::Folgenbox b;
    b.name = QStringLiteral("tz0");
    b.anzahl = true;
    b.laenge = 3;
    b.wert = [](const QString& t) { return double(t.toInt()); };
    b.verlassen = [](const QString& t) { return t; };
    boxen_ = {b};
  }
  QString name() const override { return QStringLiteral("Probe"); }
  QWidget& fenster() override { return *fenster_; }
  const QVector<test::Folgenbox>& boxen() const override { return boxen_; }
  void neuAnlegen() override {
    fenster_ = std::make_unique<QWidget>();
    verdorben_ = false;
    auto* lage = new QVBoxLayout(fenster_.get());
    tz0_ = new QLineEdit(QStringLiteral("0"), fenster_.get());
    tz0_->setObjectName(QStringLiteral("tz0"));
    tz0_->setMaxLength(3);
    lage->addWidget(tz0_);
    Zahlenfeld* h = zahlenfeld(tz0_, 0, 0, 999, [this] {
      ++regelLaeufe;
      if (feldhandler<Zahlenfeld>(tz0_)->beimVerlassen.target_type() != *eigeneRegel_) ++ersetzt;
    });
    eigeneRegel_ = &h->beimVerlassen.target_type();
    for (const auto& [name, text] : {std::pair{"ok0", "&OK"}, std::pair{"ok2", "OK + &Nächster"}}) {
      auto* k = new QPushButton(QString::fromUtf8(text), fenster_.get());
      k->setObjectName(QString::fromLatin1(name));
      lage->addWidget(k);
      const bool schliessen = QByteArray(name) == "ok0";
      QObject::connect(k, &QPushButton::clicked, fenster_.get(), [this, schliessen] { buchen(schliessen); });
    }
    test::alsfensterzeigen(*fenster_);
    tz0_->setFocus(Qt::OtherFocusReason);
  }
  void zuruecksetzen() override {
    if (!fenster_->isVisible()) test::alsfensterzeigen(*fenster_);
    tz0_->setFocus(Qt::OtherFocusReason);
    fuellen();
  }
  void vorOk() override {}
  test::Folgenwerte gebucht() override { return {{QStringLiteral("tz0"), double(gespeichert_)}}; }
  bool meldungErwartet(const Skriptdialoge::Gesehen&, bool) const override { return false; }
  int regelLaeufe = 0;  // runs of the leaving rule
  int ersetzt = 0;      // runs while the box's leaving rule was another than the form's

 private:
  void fuellen() {
    regelschreiben(tz0_, QStringLiteral("0"));
    eingabevergessen(fenster_.get());
  }
  void buchen(bool schliessen) {
    gespeichert_ = tz0_->text().toInt() + (verdorben_ ? 1 : 0);
    ton();
    if (nachlauf_) QTimer::singleShot(0, fenster_.get(), [this] { verdorben_ = true; });
    if (schliessen)
      fenster_->hide();
    else
      fuellen();
  }
  bool nachlauf_;
  QVector<test::Folgenbox> boxen_;
  std::unique_ptr<QWidget> fenster_;
  QLineEdit* tz0_ = nullptr;
  const std::type_info* eigeneRegel_ = nullptr;
  int gespeichert_ = 0;
  bool verdorben_ = false;
};

class Folgenlauf : public ::testing::Test {
 protected:
  void SetUp() override { tonAusgabeSetzen([](int, int) {}); }
  void TearDown() override { tonAusgabeSetzen(nullptr); }
};

// A failure that needs what the sequences before it left, and what the windows posted between
// them, replays as the run ran it: its shortest sequence keeps a booking before "|" and fails again.
TEST_F(Folgenlauf, EinBefundNachGepostetemNachlaufHatSeineKuerzesteFolge) {
  Probeform f(true);
  const QString bericht = test::folgenpruefen(f, 1, 20);
  const QStringList zeilen = bericht.split(u'\n');
  ASSERT_EQ(zeilen.size(), 5) << bericht.toStdString();
  EXPECT_TRUE(zeilen[0].startsWith("Probe: Saat 1, Folge 2 von 20: ")) << bericht.toStdString();
  EXPECT_TRUE(zeilen[2].startsWith("  Kürzeste Folge (")) << bericht.toStdString();
  const QString kurz = zeilen[2].section(QStringLiteral("): "), 1);
  EXPECT_TRUE(kurz.contains(" | ")) << bericht.toStdString();
  // The replay of the shortest sequence on a fresh form found the stored count one too high.
  EXPECT_TRUE(zeilen[3].startsWith("  dort: tz0 gespeichert als ")) << bericht.toStdString();
}

// The run watches the texts right after a box's leaving rules without replacing them: every run of
// the form's rule is the one the form installed.
TEST_F(Folgenlauf, SiehtDieRegelnDesFormularsOhneSieZuErsetzen) {
  Probeform f(false);
  EXPECT_EQ(test::folgenpruefen(f, 1, 50), "");
  EXPECT_GT(f.regelLaeufe, 20);
  EXPECT_EQ(f.ersetzt, 0);
}

}  // namespace
