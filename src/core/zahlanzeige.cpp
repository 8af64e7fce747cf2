#include "core/zahlanzeige.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

namespace ebrix {

namespace {

// The typing width of one box, remembered the first time the program widens it; entering the box
// narrows it again to that width or to the text it holds, whichever is longer.
class Tippbreite : public QObject {
 public:
  Tippbreite(QLineEdit* feld) : QObject(feld), feld_(feld), breite_(feld->maxLength()) {
    setObjectName(QStringLiteral("tippbreite"));
    feld->installEventFilter(this);
  }
  // Setting the length sets the text anew (selection and cursor go): only when it changes.
  void anpassen(int textlaenge) {
    const int laenge = std::max(breite_, textlaenge);
    if (feld_->maxLength() != laenge) feld_->setMaxLength(laenge);
  }

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override {
    if (objekt == feld_ && ereignis->type() == QEvent::FocusIn) anpassen(int(feld_->text().size()));
    return false;
  }

 private:
  QLineEdit* feld_;
  int breite_;
};

}  // namespace

void zahlanzeigen(QLineEdit* feld, const QString& text) {
  auto* b = feld->findChild<Tippbreite*>(QStringLiteral("tippbreite"), Qt::FindDirectChildrenOnly);
  if (!b) b = new Tippbreite(feld);
  b->anpassen(int(text.size()));
  if (feld->text() != text) feld->setText(text);
}

int zeichenbreite(const QWidget* feld, int zeichen) {
  // The frame and the inner margins of a line edit, and the cursor.
  return feld->fontMetrics().horizontalAdvance(QString(zeichen, u'0')) + 14;
}

}  // namespace ebrix
