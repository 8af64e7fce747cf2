#include "common/eingabefolgen.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "common/eingabeschritte.h"
#include "core/feldhandler.h"
#include "platform/ton.h"

namespace ebrix::test {

namespace {

bool okSchritt(const QString& s) { return s == "OK" || s == "Alt+O" || s == "OK+N" || s == "Alt+N"; }
bool schliesst(const QString& s) { return s == "OK" || s == "Alt+O"; }
bool pfeilSchritt(const QString& s) { return schrittart(s) == Schrittart::Pfeil; }
// A key that edits the box that has the focus.
bool tastenSchritt(const QString& s) { return schrittart(s) == Schrittart::Tippen; }

QString zahl(double w) { return QString::number(w, 'f', std::abs(w - std::round(w)) < 1e-9 ? 0 : 2); }

bool gleich(double a, double b, bool einfach = false) {
  return std::abs(a - b) < std::max(0.00005, einfach ? std::abs(b) * 1e-6 : 0.0);
}

QString werteText(const Folgenwerte& w) {
  QStringList l;
  for (auto it = w.cbegin(); it != w.cend(); ++it) l << it.key() + "=" + zahl(it.value());
  return l.join(' ');
}

QString anzahltext(std::mt19937_64& z, const Folgenbox& b) {
  static const char* const haeufig[] = {"0", "1", "2", "3", "4", "5", "7", "8", "9", "10", "12", "14", "15"};
  if (z() % 4 != 0) return QString::fromLatin1(haeufig[z() % std::size(haeufig)]);
  return QString::number(z() % (b.laenge >= 3 ? 1000 : 100));
}

QString betragstext(std::mt19937_64& z) {
  static const char* const haeufig[] = {"0",     "100",   "100,00", "12,5", "50", "7,14",
                                        "14,29", "114,32", "0,5",   "30",   "25", "33,33"};
  switch (z() % 3) {
    case 0:
      return QString::number(1 + z() % 500);
    case 1:
      return QString("%1,%2").arg(z() % 200).arg(z() % 100, 2, 10, QChar('0'));
    default:
      return QString::fromLatin1(haeufig[z() % std::size(haeufig)]);
  }
}

}  // namespace

Folgenlauf::Folgenlauf(Folgenformular& formular, Skriptdialoge& dialoge) : f_(formular), d_(dialoge) {}

void Folgenlauf::naechsteFolge() {
  // What the windows posted meanwhile (repaints, layouts, the activation of a form shown again)
  // is handled, so it does not pile up; then the fixture back and the form filled anew.
  QCoreApplication::processEvents();
  f_.zuruecksetzen();
}

const Folgenbox* Folgenlauf::box(const QString& name) const {
  for (const Folgenbox& b : f_.boxen())
    if (b.name == name) return &b;
  return nullptr;
}

// The line that has the focus in the form: a box's name, or the pick box's whose line it is.
QString Folgenlauf::fokuszeile() const {
  QWidget* w = QApplication::focusWidget();
  if (!w || w->window() != &f_.fenster() || !qobject_cast<QLineEdit*>(w)) return {};
  if (auto* kom = qobject_cast<QComboBox*>(w->parentWidget())) return kom->objectName();
  return w->objectName();
}

QString Folgenlauf::fokusbox() const {
  const QString z = fokuszeile();
  return box(z) ? z : QString();
}

QString Folgenlauf::text(const QString& name) const {
  const QLineEdit* z = zeilen_.value(name);
  return z ? z->text() : QString();
}

QMap<QString, QString> Folgenlauf::texte() const {
  QMap<QString, QString> t;
  for (const Folgenbox& b : f_.boxen()) t.insert(b.name, text(b.name));
  return t;
}

void Folgenlauf::satzBeginnen() {
  satz_ = Satzspur{};
  satz_.gefuellt = texte();
  lauf_.reset();
}

void Folgenlauf::beginnen() {
  zeilen_.clear();
  for (const Folgenbox& b : f_.boxen()) zeilen_.insert(b.name, f_.fenster().findChild<QLineEdit*>(b.name));
  gesehen_ = int(d_.gesehen().size());
  offen_ = f_.fenster().isVisible();
  nr_ = 0;
  fokus_ = fokuszeile();
  eingang_ = text(fokus_);
  vorigerSatz_.clear();
  getipptSeitFokus_ = false;
  geklickt_ = false;
  zurueckgetippt_ = false;
  satzBeginnen();
  if (qEnvironmentVariableIsSet("EBRIX_FOLGEN_SPUR")) {
    QStringList t;
    for (auto it = satz_.gefuellt.cbegin(); it != satz_.gefuellt.cend(); ++it) t << it.key() + "=" + it.value();
    qInfo().noquote() << "-- Folge:" << t.join(' ') << "| Fokus" << fokus_;
  }
}

void Folgenlauf::eingriff(Eingriff e) {
  e.schritt = nr_;
  e.getippt = satz_.getippt;
  satz_.eingriffe << e;
}

// The farmer's first key in a box, or its own arrow: his change of it begins here.
void Folgenlauf::laufBeginnen(const QString& name) {
  if (lauf_ && lauf_->box == name) return;
  lauf_ = Lauf{name, text(name), text(name), satz_.getippt.contains(name), text(name)};
}

// The box that has the focus is left (or closed in place): his change of it ends with its text.
void Folgenlauf::laufBeenden() {
  if (!lauf_) {
    if (const QString f = fokusbox(); !f.isEmpty()) eingriff({0, f, text(f), text(f)});  // only passed
    return;
  }
  const Lauf l = *lauf_;
  lauf_.reset();
  const Folgenbox& b = *box(l.box);
  Eingriff e{0, l.box, l.anfang, text(l.box)};
  e.regeln = e.nachher != l.bezug;
  // Typed back to the text it began with, it counts as typed only if it did then.
  if (e.nachher != l.anfang) {
    satz_.veraendert = true;
    satz_.getippt.insert(l.box);
  } else if (!l.getipptAnfang) {
    satz_.getippt.remove(l.box);
  }
  const double wert = b.wert(b.verlassen(e.nachher));
  if (wert != b.wert(b.verlassen(l.anfang))) {
    e.gesetzt = true;
    satz_.hand.insert(l.box, wert);
  }
  eingriff(e);
}

// A key step reaches here only with a box or pick box of the form in the focus (schritt).
bool Folgenlauf::ausfuehren(const QString& s) { return schrittAusfuehren(f_.fenster(), s); }

std::optional<Folgenbefund> Folgenlauf::schritt(const QString& s) {
  if (!offen_) return std::nullopt;
  // A rule wrote the box he is in before he changed it: his change begins with what it wrote.
  if (lauf_ && lauf_->zuletzt == lauf_->anfang && text(lauf_->box) != lauf_->zuletzt) lauf_.reset();
  const QString fokus = fokusbox();
  // What the step does to the box he is changing, judged before it runs.
  QString pfeilbox;
  if (pfeilSchritt(s)) {
    for (const Folgenbox& b : f_.boxen())
      if (b.pfeile == pfeilname(s)) pfeilbox = b.name;
    auto* pfeile = f_.fenster().findChild<QWidget*>(pfeilname(s));
    if (pfeilbox.isEmpty() || !pfeile || !pfeile->isVisible()) return std::nullopt;
  }
  const bool taste = tastenSchritt(s) || s == "Enter";
  if (taste && fokus.isEmpty() && !f_.auswahltexte().contains(fokuszeile())) return std::nullopt;
  if (s.startsWith('@')) {
    auto* ziel = f_.fenster().findChild<QWidget*>(s.mid(1));
    if (!ziel || !ziel->isVisible()) return std::nullopt;
  }
  if (!pfeilbox.isEmpty()) {
    // The arrows of another box close the box being typed in, when it has rules of its own.
    const Eingabehandler* h = eingabehandlerVon(QApplication::focusWidget());
    if (pfeilbox == fokus)
      laufBeginnen(fokus);
    else if (h && h->beimVerlassen)
      laufBeenden();
  } else if (tastenSchritt(s)) {
    if (!fokus.isEmpty()) laufBeginnen(fokus);
  } else if (!(s.startsWith('@') && s.mid(1) == fokuszeile())) {
    laufBeenden();  // Tab, Enter, a click into another box, an OK: the box is left
  }

  const int ton = tonanzahl();
  if (okSchritt(s)) f_.vorOk();
  const int gesehen = int(d_.gesehen().size());
  // A step that leaves the box with the focus (or closes it in place) runs its rules first: the
  // texts right after them are what its change left (an OK fills the form anew after them), and
  // the arrows of another box step from them.
  const QMap<QString, QString> vorher = texte();
  QString vorSchritt = pfeilbox.isEmpty() ? QString() : text(pfeilbox);
  std::optional<QMap<QString, QString>> nachRegeln;
  const Eingabehandler* schliessend = !tastenSchritt(s) && pfeilbox != fokus && !fokus.isEmpty()
                                          ? eingabehandlerVon(QApplication::focusWidget())
                                          : nullptr;
  // Watched through the handler's seam, which changes none of its rules; only their first run:
  // an OK leaves the box again on the form filled anew.
  const Verlassenbeobachter bisherigerBeobachter = verlassenbeobachten([&](Eingabehandler& h) {
    if (&h != schliessend || nachRegeln) return;
    nachRegeln = texte();
    if (!pfeilbox.isEmpty()) vorSchritt = text(pfeilbox);
  });
  const int bisher = int(satz_.eingriffe.size());
  const bool ausgefuehrt = ausfuehren(s);
  verlassenbeobachten(bisherigerBeobachter);
  // The change that ended with this step: the texts its rules left.
  for (int i = 0; i < bisher; ++i)
    if (satz_.eingriffe[i].schritt == nr_)
      satz_.eingriffe[i].texte = nachRegeln ? *nachRegeln : okSchritt(s) ? vorher : texte();
  if (!ausgefuehrt) {
    if (okSchritt(s)) return Folgenbefund{"Zustand", s, s + " ist nicht zu drücken."};
    return std::nullopt;
  }

  if (!pfeilbox.isEmpty()) {
    satz_.pfeil = true;
    const Folgenbox& b = *box(pfeilbox);
    if (pfeilbox == fokus) {
      // His own box: its rules run on the step when it changed the text judged against.
      const QString nach = text(pfeilbox);
      if (nach != lauf_->bezug) {
        satz_.getippt.insert(pfeilbox);
        eingriff({0, pfeilbox, lauf_->bezug, nach, true, true});
        lauf_->bezug = nach;
      }
    } else if (const QString nach = text(pfeilbox); nach != vorSchritt) {
      // The step changed its box: the farmer's value.
      const QString vor = vorSchritt;
      satz_.getippt.insert(pfeilbox);
      Eingriff e{0, pfeilbox, vor, nach, true, true};
      if (b.wert(nach) != b.wert(vor)) {
        e.gesetzt = true;
        satz_.hand.insert(pfeilbox, b.wert(b.verlassen(nach)));
      }
      eingriff(e);
    }
  }
  for (int i = bisher; i < satz_.eingriffe.size(); ++i) satz_.eingriffe[i].texte = texte();

  const bool gebucht = tonanzahl() > ton;
  // A text a rule wrote is the rule's: that box no longer counts as typed. What stays his: the
  // completion of the box he left by its own leaving rule, his keys and his arrow's step.
  if (!gebucht) {
    const QMap<QString, QString> zwischen = nachRegeln ? *nachRegeln : vorher, danach = texte();
    const QString getippteBox = tastenSchritt(s) ? fokus : QString();
    // An arrow that changed its box ends with his step, whatever the rules wrote there before.
    const QString gestuft = !pfeilbox.isEmpty() && text(pfeilbox) != vorSchritt ? pfeilbox : QString();
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
      const QString& b = it.key();
      if (b == gestuft) continue;
      const bool eigeneRegel = b != fokus && zwischen.value(b) != it.value();
      const bool danachGeschrieben = b != pfeilbox && b != getippteBox && danach.value(b) != zwischen.value(b);
      if (eigeneRegel || danachGeschrieben) satz_.getippt.remove(b);
    }
  }
  if (tastenSchritt(s)) getipptSeitFokus_ = true;
  geklickt_ = s.startsWith('@') && s.mid(1) == fokusbox();
  if (!tastenSchritt(s)) zurueckgetippt_ = false;
  if (lauf_ && (tastenSchritt(s) || pfeilbox == lauf_->box)) lauf_->zuletzt = text(lauf_->box);
  if (fokuszeile() != fokus_ || gebucht) {
    vorigerSatz_ = gebucht && fokuszeile() == fokus_ ? eingang_ : QString();
    fokus_ = fokuszeile();
    eingang_ = text(fokus_);
    getipptSeitFokus_ = false;
  }
  // A developer's trace of a replay: each step with the boxes after it.
  if (qEnvironmentVariableIsSet("EBRIX_FOLGEN_SPUR")) {
    QStringList t;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) t << it.key() + "=" + text(it.key());
    qInfo().noquote() << s.leftJustified(8) << "->" << t.join(' ') << "| Fokus" << fokuszeile()
                      << (gebucht ? "| gebucht" : "") << "| getippt" << QStringList(satz_.getippt.begin(), satz_.getippt.end()).join(',');
  }
  if (okSchritt(s))
    if (auto b = nachOk(s, gebucht, gesehen)) return b;
  return zustandPruefen(s, okSchritt(s), gebucht);
}

std::optional<Folgenbefund> Folgenlauf::nachOk(const QString& s, bool gebucht, int vorherGesehen) {
  // The boxes a rule of the form replaced since he set them.
  QSet<QString> ersetzt;
  for (const Eingriff& e : std::as_const(satz_.eingriffe)) {
    if (e.gesetzt) ersetzt.remove(e.box);
    for (const QString& b : f_.regelErsetzt(e, satz_)) ersetzt.insert(b);
  }
  const auto p1 = [&](const Folgenwerte& werte, const QString& wo) -> std::optional<Folgenbefund> {
    for (auto it = satz_.hand.cbegin(); it != satz_.hand.cend(); ++it) {
      if (ersetzt.contains(it.key()) || !werte.contains(it.key())) continue;
      if (!gleich(werte.value(it.key()), it.value(), box(it.key())->einfach))
        return Folgenbefund{"P1", it.key(),
                            QString("%1 %2 %3, getippt war %4 (%5)")
                                .arg(it.key(), wo, zahl(werte.value(it.key())), zahl(it.value()), werteText(werte))};
    }
    return std::nullopt;
  };
  if (!gebucht) {
    if (int(d_.gesehen().size()) == vorherGesehen)
      return Folgenbefund{"Zustand", s, s + " hat nichts gebucht und nichts gesagt."};
    Folgenwerte gezeigt;
    for (const Folgenbox& b : f_.boxen()) gezeigt.insert(b.name, b.wert(text(b.name)));
    if (auto b = p1(gezeigt, "zeigt nach der Abweisung")) return b;
    for (const QString& t : f_.abweisungPruefen(gezeigt, satz_))
      return Folgenbefund{"P1", "Abweisung", t + " (" + werteText(gezeigt) + ")"};
    return std::nullopt;
  }
  const Folgenwerte zeile = f_.gebucht();
  if (zeile.isEmpty()) return Folgenbefund{"Zustand", s, s + " hat gebucht, aber die Zeile ist nicht zu finden."};
  if (auto b = p1(zeile, "gespeichert als")) return b;
  for (const QString& t : f_.zeilePruefen(zeile, satz_))
    return Folgenbefund{"P2", t.section(':', 0, 0), t + " (" + werteText(zeile) + ")"};
  if (!satz_.pfeil && !satz_.veraendert) {
    const QStringList ausgenommen = f_.p3Ausgenommen(satz_);
    for (auto it = satz_.gefuellt.cbegin(); it != satz_.gefuellt.cend(); ++it) {
      const Folgenbox& b = *box(it.key());
      if (ausgenommen.contains(it.key()) || !zeile.contains(it.key())) continue;
      if (!gleich(zeile.value(it.key()), b.wert(it.value()), b.einfach))
        return Folgenbefund{"P3", it.key(),
                            QString("%1 gespeichert als %2, gezeigt war \"%3\" (%4)")
                                .arg(it.key(), zahl(zeile.value(it.key())), it.value(), werteText(zeile))};
    }
  }
  if (schliesst(s)) return std::nullopt;
  satzBeginnen();  // the form filled anew for the next record
  // The row booked and shown again is shown as stored: filling the form moves no box.
  if (f_.zeigtGebuchtesWieder())
    for (auto it = zeile.cbegin(); it != zeile.cend(); ++it)
      if (const Folgenbox* b = box(it.key()); b && !gleich(b->wert(satz_.gefuellt.value(it.key())), it.value(), b->einfach))
        return Folgenbefund{"Zustand", "Füllung",
                            QString("nach %1 zeigt %2 \"%3\", gespeichert ist %4 (%5)")
                                .arg(s, it.key(), satz_.gefuellt.value(it.key()), zahl(it.value()), werteText(zeile))};
  return std::nullopt;
}

std::optional<Folgenbefund> Folgenlauf::zustandPruefen(const QString& s, bool ok, bool gebucht) {
  for (; gesehen_ < int(d_.gesehen().size()); ++gesehen_) {
    const Skriptdialoge::Gesehen& g = d_.gesehen().at(gesehen_);
    if (!ok || !f_.meldungErwartet(g, gebucht))
      return Folgenbefund{"Zustand", "Meldung", QString("nach %1 die Meldung \"%2\"").arg(s, g.text)};
  }
  if (!d_.fehler().isEmpty()) return Folgenbefund{"Zustand", "Dialog", d_.fehler().join("; ")};
  QWidget& fenster = f_.fenster();
  if (ok && gebucht && schliesst(s)) {
    offen_ = false;
    if (fenster.isVisible()) return Folgenbefund{"Zustand", s, s + " hat gebucht, das Formular bleibt offen."};
    return std::nullopt;
  }
  if (!fenster.isVisible()) return Folgenbefund{"Zustand", s, "nach " + s + " ist das Formular zu."};
  if (QApplication::activeWindow() != &fenster)
    return Folgenbefund{"Zustand", s, "nach " + s + " ist das Formular nicht das aktive Fenster."};
  QWidget* fokus = QApplication::focusWidget();
  if (!fokus || fokus->window() != &fenster || !fokus->isVisible())
    return Folgenbefund{"Zustand", s, "nach " + s + " hat kein sichtbares Feld des Formulars den Fokus."};
  return std::nullopt;
}

QString Folgenlauf::naechsterSchritt(std::mt19937_64& z, QStringList& danach) {
  const auto zufall = [&z](int n) { return int(z() % unsigned(n)); };
  const QString zeile = fokuszeile();
  const Folgenbox* b = box(zeile);
  const QMap<QString, QStringList> auswahl = f_.auswahltexte();
  const bool tippbar = b || auswahl.contains(zeile);
  const auto tippen = [&]() {
    if (!b) {
      const QStringList& t = auswahl[zeile];
      return t.at(zufall(int(t.size())));
    }
    return b->anzahl ? anzahltext(z, *b) : betragstext(z);
  };
  QStringList boxen, pfeile;
  for (const Folgenbox& x : f_.boxen()) {
    if (auto* w = f_.fenster().findChild<QWidget*>(x.name); w && w->isVisible()) boxen << x.name;
    if (auto* w = f_.fenster().findChild<QWidget*>(x.pfeile); !x.pfeile.isEmpty() && w && w->isVisible())
      pfeile << x.pfeile.right(1);
  }
  // Having typed a box back, he goes on to another box.
  if (b && zurueckgetippt_ && zufall(2) && boxen.size() > 1) {
    QString z;
    do z = boxen.at(zufall(int(boxen.size())));
    while (z == b->name);
    return "@" + z;
  }
  // In a box he clicked into, he steps another count with its arrows (what the box shows then
  // comes from its rules).
  if (b && geklickt_ && zufall(2)) {
    QStringList andere;
    for (const Folgenbox& x : f_.boxen())
      if (x.name != b->name && !x.pfeile.isEmpty())
        if (auto* w = f_.fenster().findChild<QWidget*>(x.pfeile); w && w->isVisible()) andere << x.pfeile.right(1);
    if (!andere.isEmpty()) return (zufall(2) ? "Hoch" : "Runter") + andere.at(zufall(int(andere.size())));
  }
  // Back in a box he typed before, he books it as it stands and goes on with the next record.
  if (b && !getipptSeitFokus_ && satz_.getippt.contains(b->name) && zufall(4) == 0) return "Alt+N";
  // A box a rule wrote while he was in it: he types over it the number he saw when he entered it
  // (nothing, when it was empty), or the one he gave it in the record before.
  if (b && !getipptSeitFokus_) {
    if (text(zeile) != eingang_ && zufall(100) < 40) {
      danach << (eingang_.isEmpty() ? QStringLiteral("Bksp") : eingang_);
      zurueckgetippt_ = true;
      return "^A";
    }
    if (!vorigerSatz_.isEmpty() && vorigerSatz_ != text(zeile) && zufall(100) < 30) {
      danach << vorigerSatz_;
      return "^A";
    }
  }
  const int w = zufall(100);
  if (w < 13 && !boxen.isEmpty()) return "@" + boxen.at(zufall(int(boxen.size())));
  if (w < 15 && !auswahl.isEmpty()) return "@" + auswahl.keys().at(zufall(int(auswahl.size())));
  if (w < 27 && tippbar) return tippen();
  if (w < 37 && tippbar) {
    danach << tippen();
    return "^A";
  }
  // Typed back to the text it had when he entered it: a box that ends as it began.
  if (w < 45 && b && !eingang_.isEmpty()) {
    danach << eingang_;
    return "^A";
  }
  if (w < 48 && tippbar) {
    danach << "=";
    return "^A";
  }
  if (w < 51 && tippbar) return "Bksp";
  if (w < 53 && tippbar) return "Entf";
  if (w < 71 && !pfeile.isEmpty()) return (zufall(2) ? "Hoch" : "Runter") + pfeile.at(zufall(int(pfeile.size())));
  if (w < 88) return zufall(4) ? "Tab" : "S-Tab";
  if (w < 92 && tippbar) return "Enter";
  if (w < 96) {
    static const char* const oks[] = {"OK+N", "Alt+N", "OK+N", "Alt+N", "OK", "Alt+O"};
    return QString::fromLatin1(oks[zufall(6)]);
  }
  return "Tab";
}

Folgenlauf::Ergebnis Folgenlauf::erzeugen(std::mt19937_64& zufall, int laenge) {
  beginnen();
  Ergebnis r;
  r.anfang = satz_.gefuellt;
  r.anfang.insert("Fokus", fokus_);
  while (offen_ && int(r.schritte.size()) < laenge) {
    QStringList folge;
    folge.prepend(naechsterSchritt(zufall, folge));
    for (const QString& s : folge) {
      r.schritte << s;
      r.befund = schritt(s);
      ++nr_;
      if (r.befund || !offen_) return r;
    }
  }
  const QString ende = zufall() % 3 == 0 ? "Alt+O" : "OK";
  r.schritte << ende;
  r.befund = schritt(ende);
  return r;
}

Folgenlauf::Ergebnis Folgenlauf::abspielen(const QStringList& schritte) {
  beginnen();
  Ergebnis r;
  for (const QString& s : schritte) {
    r.schritte << s;
    if (s == "|") {
      naechsteFolge();
      beginnen();
      continue;
    }
    r.befund = schritt(s);
    ++nr_;
    if (r.befund) break;
  }
  return r;
}

namespace {

// A fresh form, as a run begins: every message answered, every question with yes.
void frischAnlegen(Folgenformular& formular, Skriptdialoge& dialoge) {
  formular.neuAnlegen();
  dialoge.meldungenIgnorieren(true);
  dialoge.alleFragen(true);
}

// One replay on a fresh form, with its own answerer of the messages: the run of its sequences.
Folgenlauf::Ergebnis neuAbspielen(Folgenformular& formular, const QStringList& schritte) {
  Skriptdialoge dialoge;
  frischAnlegen(formular, dialoge);
  Folgenlauf lauf(formular, dialoge);
  return lauf.abspielen(schritte);
}

bool gleicherBefund(const std::optional<Folgenbefund>& a, const Folgenbefund& b) {
  return a && a->eigenschaft == b.eigenschaft && a->schluessel == b.schluessel;
}

}  // namespace

QStringList folgeVerkuerzen(Folgenformular& formular, QStringList schritte, const Folgenbefund& befund) {
  int versuche = 0;
  const auto scheitert = [&](const QStringList& k) {
    ++versuche;
    return gleicherBefund(neuAbspielen(formular, k).befund, befund);
  };
  for (int n = std::max<int>(1, int(schritte.size()) / 2); n >= 1 && versuche < 600; n /= 2) {
    for (bool weiter = true; weiter && versuche < 600;) {
      weiter = false;
      for (int i = 0; i + n <= schritte.size() && versuche < 600;) {
        QStringList k = schritte;
        k.remove(i, n);
        if (scheitert(k)) {
          schritte = k;
          weiter = true;
        } else {
          ++i;
        }
      }
    }
    if (n == 1) break;
  }
  return schritte;
}

QString folgenpruefen(Folgenformular& formular, quint64 saat, int anzahl) {
  const QString bericht = formular.name() + ": ";
  if (const QString folge = qEnvironmentVariable("EBRIX_FOLGE"); !folge.isEmpty()) {
    const auto r = neuAbspielen(formular, schritteLesen(folge));
    if (!r.befund) return {};
    return bericht + QString("%1 %2: %3\n  Folge: %4")
                         .arg(r.befund->eigenschaft, r.befund->schluessel, r.befund->text, r.schritte.join(' '));
  }
  Skriptdialoge dialoge;
  frischAnlegen(formular, dialoge);
  Folgenlauf lauf(formular, dialoge);
  QMap<QString, QString> anfang;
  QList<QStringList> vorige;  // the sequences before, which held
  for (int i = 0; i < anzahl; ++i) {
    if (i > 0) lauf.naechsteFolge();
    std::mt19937_64 zufall(saat * 0x9E3779B97F4A7C15ull + quint64(i));
    const int laenge = 1 + int(zufall() % 18);
    const Folgenlauf::Ergebnis r = lauf.erzeugen(zufall, laenge);
    // Every sequence starts from the form as the first found it, or a replay would not fail alike.
    if (i == 0) anfang = r.anfang;
    if (r.anfang != anfang)
      return bericht + QString("Folge %1 beginnt nicht wie die erste: %2").arg(i + 1).arg(QStringList(r.anfang.values()).join(' '));
    if (!r.befund) {
      vorige << r.schritte;
      continue;
    }
    const Folgenbefund& b = *r.befund;
    QString t = bericht + QString("Saat %1, Folge %2 von %3: %4 %5: %6\n  Folge (%7 Schritte): %8")
                              .arg(saat)
                              .arg(i + 1)
                              .arg(anzahl)
                              .arg(b.eigenschaft, b.schluessel, b.text)
                              .arg(r.schritte.size())
                              .arg(r.schritte.join(' '));
    // A failure that needs what sequences before it left in the form: replayed after the last 1,
    // 2, 4, ... of them (up to all), each followed by "|" (the next sequence, as the run began it).
    const auto mitVorigen = [&](int n) {
      QStringList folge;
      for (qsizetype j = vorige.size() - n; j < vorige.size(); ++j) folge << vorige.at(j) << QStringLiteral("|");
      return folge + r.schritte;
    };
    int n = 0;
    while (!gleicherBefund(neuAbspielen(formular, mitVorigen(n)).befund, b)) {
      if (n == int(vorige.size())) return t + "\n  (auf einem frischen Formular nicht nachzuspielen)";
      n = std::min(int(vorige.size()), std::max(1, 2 * n));
    }
    const QStringList folge = mitVorigen(n);
    const QStringList kurz = folgeVerkuerzen(formular, folge, b);
    const auto k = neuAbspielen(formular, kurz);
    return t + QString("\n  Kürzeste Folge (%1 Schritte): %2\n  dort: %3\n  Nachspielen: EBRIX_FOLGE='%2' "
                       "mit --gtest_filter='*/%4'")
                   .arg(kurz.size())
                   .arg(kurz.join(' '), k.befund ? k.befund->text : QString("?"), formular.name());
  }
  return {};
}

int folgenanzahl(int vorgabe) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("EBRIX_FOLGEN", &ok);
  if (ok && n >= 0) return n;
#if defined(__SANITIZE_ADDRESS__)
  return std::max(1, vorgabe / 10);
#else
  return vorgabe;
#endif
}

quint64 folgensaat() {
  bool ok = false;
  const qint64 s = qEnvironmentVariable("EBRIX_FOLGEN_SAAT").toLongLong(&ok);
  return ok ? quint64(s) : 1;
}

}  // namespace ebrix::test
