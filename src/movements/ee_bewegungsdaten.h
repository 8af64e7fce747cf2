#pragma once
// The movement list: for one animal at a time the booked rows of one of the eight event tables.
// schweinli is a copy of the main list's animals with their marks, li the current animal's
// records. From here every event booking starts (Neu / Ändern open the entry form of the kind),
// rows are deleted and copied, and closing it, however it is closed, recomputes every animal's
// derived fields and sets statusneuberechnen and listeneuladen.
//
// Entry forms: a registry from kind 0..7 to a factory. A factory gets the list's
// Bewegungskontext and the parent window and returns the form (usually derived from
// Bewegungseingabe); the list sets eingabemodus first, calls oeffnen() on a Bewegungseingabe,
// shows it modally and re-reads its records when it returns. See eingabeformulare.cpp.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "movements/bewegungskontext.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace ebrix {

class Gitter;

class EE_Bewegungsdaten : public QDialog {
  Q_OBJECT

 public:
  using Eingabefabrik = std::function<std::unique_ptr<QDialog>(Bewegungskontext& kontext, QWidget* eltern)>;
  // The entry form of kind art (0 to 7); an empty factory removes it.
  static void eingabeformularsetzen(int art, Eingabefabrik fabrik);
  static Eingabefabrik eingabeformular(int art);

  // datali: the main list (one column per field of Sauen, keyed by the field name); its rows,
  // current row and marks are copied once by laden(). nullptr counts as an empty list.
  explicit EE_Bewegungsdaten(const Gitter* datali, QWidget* eltern = nullptr);
  ~EE_Bewegungsdaten() override;

  // The whole opening: Load; without animals the message and the closing recompute, otherwise
  // modal until the user closes it (which recomputes). bewegungsart chooses the kind.
  void ausfuehren();

  // --- Handlers ----------------------------------------------------------------------------------
  void laden();               // Load: schweinli from datali, the pen list
  void aktivieren();          // Activate: re-read li, ferkelvorgabe := ""
  void bewegungeneinlesen();  // li := the current animal's rows of the current kind, last row current
  void neuKlick();
  void aendernKlick();
  void loeschenKlick();
  void kopierenKlick();
  void optiKlick(int index);
  void komKlick(const QString& stallnr);  // marks the animals of a pen
  void nextschwein1Klick(int index);
  void hilfeKlick();

  Bewegungskontext& kontext();
  // Shows an entry form modally; tests put a function here that drives the form instead.
  std::function<void(QDialog& formular)> formularzeigen;
  // True once the closing recompute has run.
  bool neuberechnet() const { return neuberechnet_; }

  // --- Controls --------------------------------------------------------------------------------
  Gitter* schweinli = nullptr;
  Gitter* li = nullptr;
  std::array<QRadioButton*, 8> opti{};
  QComboBox* kom = nullptr;
  QCheckBox* konalt = nullptr;
  QPushButton* neu = nullptr;
  QPushButton* aendern = nullptr;
  QPushButton* loeschen = nullptr;
  QPushButton* kopieren = nullptr;
  std::array<QPushButton*, 2> nextschwein1{};
  QPushButton* comhilfe = nullptr;
  QPushButton* cmdschliessen = nullptr;
  std::array<QLabel*, 3> Label1{};
  QMenu* popupliste = nullptr;

 protected:
  // Every way of closing (the button, the title bar, Esc) recomputes first.
  void done(int ergebnis) override;
  void showEvent(QShowEvent* e) override;

 private:
  class Kontext;
  void formularoeffnen();
  // Makes the first marked animal current when the current one is not marked but others are.
  void aktuellesmarkiertes();
  void sperren(bool gesperrt);
  QString breitenabschnitt() const;

  const Gitter* datali_;
  std::unique_ptr<Kontext> kontext_;
  bool liest_ = false;
  bool neuberechnet_ = false;
};

}  // namespace ebrix
