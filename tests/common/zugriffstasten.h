#pragma once
// Alt+letter in a window and its menus: every button, check box, option button and label with a
// box of its own has an underlined letter, and no letter stands for two controls of one window or
// two items of one menu.
//
//   EXPECT_EQ(test::zugriffstastenfehler(f), QStringList());
//   EXPECT_EQ(test::menuetastenfehler(*w->menuBar()), QStringList());

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QStackedWidget>
#include <QToolButton>
#include <QWidget>

namespace ebrix::test {

// The letter of a caption's "&" ("&&" is a plain ampersand), lower case; "" when it has none.
inline QString zugriffsbuchstabe(const QString& text) {
  const QKeySequence k = QKeySequence::mnemonic(text);
  if (k.isEmpty()) return {};
  return QKeySequence(k[0].key()).toString().toLower();
}

// Collects "caption: no letter" and "letter: caption, caption" for one set of captions.
inline void tastenpruefen(const QString& ort, const QStringList& texte, QStringList& fehler) {
  QMap<QString, QStringList> nachbuchstabe;
  for (const QString& t : texte) {
    const QString b = zugriffsbuchstabe(t);
    if (b.isEmpty())
      fehler << QStringLiteral("%1: \"%2\" ohne Taste").arg(ort, t);
    else
      nachbuchstabe[b] << t;
  }
  for (auto it = nachbuchstabe.cbegin(); it != nachbuchstabe.cend(); ++it)
    if (it.value().size() > 1)
      fehler << QStringLiteral("%1: Alt+%2 für \"%3\"").arg(ort, it.key().toUpper(), it.value().join("\", \""));
}

// The pages a control lies on: for each stack (tab control, wizard) above it, the page. Two controls
// on different pages of one stack are never shown together and may share a letter. With rahmen, the
// frames count as pages too (a window with more buttons than keys: Alt+letter steps through them).
inline QMap<const QWidget*, const QWidget*> seitenvon(const QWidget* w, const QWidget* fenster, bool rahmen) {
  QMap<const QWidget*, const QWidget*> seiten;
  for (; w && w != fenster; w = w->parentWidget()) {
    if (auto* stapel = qobject_cast<const QStackedWidget*>(w->parentWidget())) seiten.insert(stapel, w);
    if (rahmen && qobject_cast<const QGroupBox*>(w)) seiten.insert(fenster, w);
  }
  return seiten;
}

// The window's own controls with a caption and its menu bar's top menus (those of windows it holds,
// such as an open message, are theirs); buttons in a tool bar or a grid that carry no caption are
// not reached by a letter, nor are buttons that show a picture (an arrow) instead of a word.
// nurknoepfe: only push buttons must have a letter; check boxes, option buttons and labels are
// checked for letters they share. rahmen: see seitenvon.
inline QStringList zugriffstastenfehler(QWidget& fenster, bool nurknoepfe = false, bool rahmen = false) {
  struct Steuer {
    QString text;
    QMap<const QWidget*, const QWidget*> seiten;
    bool muss = true;
  };
  QList<Steuer> alle;
  for (QWidget* w : fenster.findChildren<QWidget*>()) {
    if (w->window() != &fenster) continue;
    if (auto* k = qobject_cast<QAbstractButton*>(w)) {
      // a picture such as an arrow is a button's icon, not its caption
      const bool bild = std::none_of(k->text().cbegin(), k->text().cend(), [](QChar c) { return c.isLetterOrNumber(); });
      if (qobject_cast<QToolButton*>(k) || bild) continue;
      alle << Steuer{k->text(), seitenvon(w, &fenster, rahmen), !nurknoepfe || qobject_cast<QPushButton*>(k)};
    } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
      alle << Steuer{l->text(), seitenvon(w, &fenster, rahmen), !nurknoepfe};
    } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
      // the top menus open with Alt+letter in the same window
      for (QAction* a : m->actions())
        if (!a->isSeparator() && a->isVisible()) alle << Steuer{a->text(), {}};
    }
  }
  const QString ort = fenster.objectName().isEmpty() ? QString::fromLatin1(fenster.metaObject()->className())
                                                     : fenster.objectName();
  QStringList fehler;
  for (int i = 0; i < alle.size(); ++i) {
    const QString b = zugriffsbuchstabe(alle[i].text);
    if (b.isEmpty()) {
      if (alle[i].muss) fehler << QStringLiteral("%1: \"%2\" ohne Taste").arg(ort, alle[i].text);
      continue;
    }
    for (int j = i + 1; j < alle.size(); ++j) {
      if (zugriffsbuchstabe(alle[j].text) != b) continue;
      bool getrennt = false;
      for (auto it = alle[i].seiten.cbegin(); it != alle[i].seiten.cend(); ++it)
        if (alle[j].seiten.contains(it.key()) && alle[j].seiten.value(it.key()) != it.value()) getrennt = true;
      if (!getrennt)
        fehler << QStringLiteral("%1: Alt+%2 für \"%3\", \"%4\"").arg(ort, b.toUpper(), alle[i].text, alle[j].text);
    }
  }
  return fehler;
}

// The menu bar's top menus, then each menu and submenu, separators left out.
inline QStringList menuetastenfehler(QMenuBar& leiste) {
  QStringList fehler;
  QList<QMenu*> offen;
  QStringList oben;
  for (QAction* a : leiste.actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    oben << a->text();
    if (a->menu()) offen << a->menu();
  }
  tastenpruefen(QStringLiteral("Menüleiste"), oben, fehler);
  while (!offen.isEmpty()) {
    QMenu* m = offen.takeFirst();
    QStringList texte;
    for (QAction* a : m->actions()) {
      if (a->isSeparator()) continue;
      texte << a->text();
      if (a->menu()) offen << a->menu();
    }
    tastenpruefen(m->title(), texte, fehler);
  }
  return fehler;
}

}  // namespace ebrix::test
