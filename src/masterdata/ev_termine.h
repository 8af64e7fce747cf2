#pragma once
// Appointments that belong to no animal: the list EV_Termine and its entry window.

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "masterdata/stammfenster.h"
#include "masterdata/termine.h"

class QCalendarWidget;

namespace ebrix {

class EV_Termine : public Stammlistenfenster {
  Q_OBJECT
 public:
  explicit EV_Termine(QWidget* eltern = nullptr);
  static Stammlistenart art();

 protected:
  void eingabezeigen() override;
};

class EV_Termine_Eingabe : public Stammeingabefenster {
  Q_OBJECT
 public:
  explicit EV_Termine_Eingabe(Gitter* li, QWidget* eltern = nullptr);

  QLineEdit* t = nullptr;             // Terminart
  QLineEdit* tdat = nullptr;          // Datum
  QToolButton* calender = nullptr;    // shows or hides calend
  QCalendarWidget* calend = nullptr;  // hidden at first, on tagesdatum
  QComboBox* kom = nullptr;           // Wiederholung (kom(0))

 protected:
  void neuanzeigen() override;
  void datensatzanzeigen(const std::function<QString(const QString&)>& feld) override;
  QStringList pruefen(qint64 eigeneid) override;
  qint64 speichern(qint64 id) override;

 private:
  Termineingabe eingabe() const;
};

}  // namespace ebrix
