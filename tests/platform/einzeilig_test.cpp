// One-line boxes hold what they show: the rule against Qt's own display of a line edit, and pasted
// or preset texts in a line edit, an editable combo box and a spin box of the running application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <utility>

#include "platform/anwendung.h"

using namespace ebrix;

namespace {

std::string zeichen(const QString& s) {
  std::string t;
  for (QChar c : s) t += QString::asprintf("U+%04X ", c.unicode()).toStdString();
  return t;
}

}  // namespace

// Every control character, Latin letter, Unicode space, separator and special as a line edit
// draws it: einzeilig gives the same text, but for the TAB, which the line edit keeps and draws as
// a blank gap, and einzeilig makes one blank.
TEST(Einzeilig, WieDieZeileEsZeigt) {
  QString alle;
  for (const auto& [von, bis] : {std::pair{0x0000, 0x024F}, std::pair{0x2000, 0x206F}, std::pair{0xFFF0, 0xFFFD}})
    for (int u = von; u <= bis; ++u) alle += QChar(u);
  QLineEdit roh;  // never shown: no rule of the application on it
  roh.setText(alle);
  QString gezeigt = roh.displayText();
  ASSERT_EQ(gezeigt.size(), alle.size());
  gezeigt.replace(u'\t', u' ');
  const QString t = einzeilig(alle);
  for (qsizetype i = 0; i < alle.size(); ++i)
    EXPECT_EQ(t[i], gezeigt[i]) << zeichen(alle.mid(i, 1));
  EXPECT_EQ(einzeilig(QStringLiteral("a\r\nb\tc\x0b" "d\x7f" "e")), QStringLiteral("a  b c d\x7f" "e"));
}

// Pasted into a shown line edit or combo box, a text is held as shown, the cursor after it; a text
// set before the box was first shown is brought in line then, one set later at once. A spin box
// keeps its own validator.
TEST(Einzeilig, FelderHaltenWasSieZeigen) {
  const QString eingefuegt = QStringLiteral("Amme\r\nnötig\tab\u2028jetzt");
  const QString gezeigt = QStringLiteral("Amme  nötig ab jetzt");
  QWidget fenster;
  auto* zeile = new QLineEdit(&fenster);
  zeile->setText(QStringLiteral("alt\nneu"));
  auto* auswahl = new QComboBox(&fenster);
  auswahl->setEditable(true);
  auswahl->addItem(QStringLiteral("Eintrag"));
  auto* zahl = new QSpinBox(&fenster);
  EXPECT_EQ(zeile->text(), QStringLiteral("alt\nneu"));
  fenster.show();
  EXPECT_EQ(zeile->text(), QStringLiteral("alt neu"));
  ASSERT_NE(zeile->validator(), nullptr);
  EXPECT_NE(zahl->findChild<QLineEdit*>()->validator(), zeile->validator());
  for (QLineEdit* e : {zeile, auswahl->lineEdit()}) {
    e->clear();
    e->setFocus();
    QApplication::clipboard()->setText(eingefuegt);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), gezeigt);
    EXPECT_EQ(e->cursorPosition(), gezeigt.size());
    e->setText(QStringLiteral("x\ty"));
    EXPECT_EQ(e->text(), QStringLiteral("x y"));
  }
  EXPECT_EQ(auswahl->currentText(), QStringLiteral("x y"));
}
