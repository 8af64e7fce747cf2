#pragma once
// Selecting animals by a criterion (the field Sauen.Selektiert, "X" = selected), and the window
// EB_Selektieren with one button per criterion.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/datenbank.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace ebrix {

// The buttons entselekt(0) to entselekt(10), one criterion each.
enum Selektionsart {
  alleentselektieren = 0,
  alleselektieren = 1,
  selektionart = 2,
  selektiongruppe = 3,
  selektionrasse = 4,
  selektionbelegungen = 5,
  selektionferkelungen = 6,
  selektionammen = 7,
  selektionbelegtohneferkelung = 8,
  selektionferkelungohnebelegung = 9,
  selektionstallnr = 10,
};

// The choices of the window's combo boxes: kom(1) groups, kom(2) breeds, kom(5) pens, each the
// distinct non-empty values over all animals.
struct Selektionslisten {
  QStringList gruppen, rassen, stallnummern;
};
Selektionslisten selektionslistenlesen(Datenbank& db);

// One button: clears every animal's mark (present or gone) for button 0 or when altesloeschen,
// then marks the present animals (no departure date) that meet the criterion; auswahl is the
// text of the button's combo box. Texts compare exactly; an empty choice selects nothing.
// One transaction; sets listeneuladen. Returns the number of animals the criterion marked.
int selektieren(Datenbank& db, int art, const QString& auswahl, bool altesloeschen);

class EB_Selektieren : public QDialog {
  Q_OBJECT
 public:
  // neuladen refills the main list behind the window (datenschweinelesen).
  explicit EB_Selektieren(std::function<void()> neuladen = {}, QWidget* eltern = nullptr);

  void entselekt_Click(int index);

  QCheckBox* kon = nullptr;
  std::array<QPushButton*, 11> entselekt{};
  std::array<QComboBox*, 6> kom{};
  QPushButton* hilfe = nullptr;
  QPushButton* abbv = nullptr;

 private:
  void auswahlwert(int index, QString* text) const;
  std::function<void()> neuladen_;
};

}  // namespace ebrix
