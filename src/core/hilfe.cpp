/*
 * Reads the help file, picks one section by its key and shows it in a read-only dialog.
 * hilfedateiLesen splits the file into decoded lines, hilfeabschnitt picks the lines of the key in
 * hilfethema, and EH_Hilfe::aktivieren joins both and must run before exec. The hilfeanzeigen
 * overloads and hilfeknopf set the key, keep an hourglass and show the window modally.
 */
#include "core/hilfe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "core/formulartasten.h"
#include "core/globals.h"
#include "platform/sanduhr.h"
#include "platform/dialoge.h"
#include "platform/textdatei.h"

namespace ebrix {

Hilfeabschnitt hilfeabschnitt(const QStringList& zeilen, const QString& thema) {
  Hilfeabschnitt a;
  bool offen = false;
  for (const QString& z : zeilen) {
    // A key line opens the section even inside another open one; the key line itself is not kept.
    if (z == thema) {
      offen = true;
    } else if (z == QLatin1String("#ende#")) {
      // "#ende#" closes any section; lines outside one are skipped.
      offen = false;
    } else if (offen) {
      if (a.titel.isEmpty())
        a.titel = z;  // an empty line leaves the title empty: it is the first non-empty line
      else
        a.text += z + QLatin1Char('\n');
    }
  }
  return a;
}

QString hilfeordner() {
  // programmordner already ends in "/"; the application folder gets the same trailing "/" added.
  if (!programmordner.isEmpty()) return programmordner;
  return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString hilfedateipfad() { return hilfeordner() + QStringLiteral("HILFEEBRIX.HLP"); }

bool hilfedateiLesen(const QString& pfad, QStringList* zeilen) {
  QFile f(pfad);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray alles = f.readAll();
  // CR LF and lone CR become LF before splitting, so every line ending gives the same lines.
  alles.replace("\r\n", "\n");
  alles.replace('\r', '\n');
  QList<QByteArray> roh = alles.split('\n');
  // A file ending in a line break would otherwise give an empty last line.
  if (!roh.isEmpty() && roh.last().isEmpty()) roh.removeLast();
  zeilen->clear();
  for (const QByteArray& z : roh) {
    // A line of pure ASCII reads the same either way and goes straight to cp1252dekodieren.
    bool nurAscii = true;
    for (char c : z)
      if (static_cast<unsigned char>(c) >= 0x80) nurAscii = false;
    if (!nurAscii) {
      // A new stateless decoder per line, so hasError speaks of this line alone.
      QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
      const QString u = utf8.decode(z);
      // A byte of 0x80 or above that is no part of valid UTF-8 sends the whole line to
      // cp1252dekodieren.
      if (!utf8.hasError()) {
        *zeilen << u;
        continue;
      }
    }
    *zeilen << cp1252dekodieren(z);
  }
  return true;
}

EH_Hilfe::EH_Hilfe(QWidget* eltern) : QDialog(eltern) {
  setObjectName(QStringLiteral("EH_Hilfe"));
  setWindowTitle(QStringLiteral("Hilfe"));
  t = new QPlainTextEdit(this);
  t->setObjectName(QStringLiteral("t"));
  t->setReadOnly(true);  // every key press is swallowed: the user cannot change the text
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Selection by mouse and keyboard stays, so text can be copied out.
  t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  ok = new QPushButton(QStringLiteral("&Schließen"), this);
  ok->setObjectName(QStringLiteral("ok"));
  auto* unten = new QHBoxLayout;
  unten->addStretch();
  unten->addWidget(ok);
  auto* l = new QVBoxLayout(this);
  l->addWidget(t, 1);
  l->addLayout(unten);
  resize(820, 560);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // ok is the Esc target, so Esc clicks it and the dialog is accepted, not rejected.
  formulartasten(this, ok);
}

bool EH_Hilfe::aktivieren() {
  const QString pfad = hilfedateipfad();
  QStringList zeilen;
  // A missing file and an unreadable one get the same message.
  if (!QFileInfo(pfad).isFile() || !hilfedateiLesen(pfad, &zeilen)) {
    Sanduhr::allebeenden();  // the opener's hourglass, before the message
    dialoge().meldung(QStringLiteral("Die Hilfedatei ") + hilfeordner() + QStringLiteral("HILFEEBRIX.HLP existiert nicht!"),
                      Symbol::Information);
    return false;
  }
  const Hilfeabschnitt a = hilfeabschnitt(zeilen, hilfethema);
  // The section's first line becomes the window title; an unknown key gives an empty title and an
  // empty text.
  setWindowTitle(a.titel);
  t->setPlainText(a.text);
  Sanduhr::allebeenden();  // the opener's hourglass ends with the text in place
  return true;
}

void hilfeanzeigen(QWidget* eltern) {
  EH_Hilfe w(eltern);
  // exec runs only after aktivieren succeeded; otherwise the dialog is destroyed without being
  // shown.
  if (w.aktivieren()) w.exec();
}

void hilfeanzeigen(const QString& thema, QWidget* eltern) {
  // hilfethema is global and stays set after the help window closes.
  hilfethema = thema;
  // aktivieren calls Sanduhr::allebeenden before the window shows; this hourglass itself ends on
  // return.
  Sanduhr uhr;  // until the help text is read
  hilfeanzeigen(eltern);
}

void hilfeknopf(QAbstractButton* knopf, const QString& fenstername) {
  QObject::connect(knopf, &QAbstractButton::clicked, knopf, [knopf, fenstername] {
    // The window is looked up at click time, so the button may be wired before it is placed in its
    // window.
    QWidget* fenster = knopf->window();
    hilfeanzeigen(fenstername.isEmpty() ? fenster->objectName() : fenstername, fenster);
  });
}

}  // namespace ebrix
