#pragma once
// The settings form EO_Einstellungen: the options of general interest, the cycle days with their
// check, and the two sort fields of the main list. The rules are plain functions over the
// settings arrays; the window only shows and gathers the values.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

#include "core/einstellungsnamen.h"
#include "platform/datenbank.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ebrix {

// What the form's controls hold.
struct Einstellungsformwerte {
  int listenausgabe = 0;          // opti(0) to opti(2): ez::Listenausgabe
  std::array<bool, 11> kon{};     // kon(0) to kon(10)
  QString tsonst;                 // et::Berichtskopftext
  std::array<QString, 10> tzahl;  // tzahl(0) to tzahl(9), as typed
  QString sortierung1, sortierung2;  // kom(0), kom(1): et::HauptlisteSortierung1, 2
};

// The setting each check box kon(i) and each number box tzahl(i) stands for.
inline constexpr std::array<ez::Index, 11> einstellungsformkon{
    ez::ZyklusabstaendePruefen,       ez::GeburtsabstandPruefen,    ez::BerichtskopfDatum,
    ez::BerichtSeitenzahlen,          ez::BerichtAnzahlDatensaetze, ez::HauptlisteLaufendeNummer,
    ez::ZwischenlisteSpaltenAnpassen, ez::LoeschenBestaetigen,      ez::NummerHochzaehlen,
    ez::OhneTaetowierwarnung,         ez::OhneQuittungston};
inline constexpr std::array<ez::Index, 10> einstellungsformtzahl{
    ez::TageFerkelungAbsetzung,    ez::TageAbsetzungBelegung,  ez::TageBelegungFerkelung, ez::TageFerkelungBelegung,
    ez::TageBelegungTraechtigkeit, ez::TageGeburtErstbelegung, ez::ToleranzTage,          ez::BerichtZeilenJeSeite,
    ez::TageSicherungserinnerung,  ez::GeburtsgewichtGramm};
// Most characters each number box takes.
inline constexpr std::array<int, 10> einstellungsformbreite{3, 3, 3, 4, 3, 3, 3, 3, 2, 4};

// The controls' values from the settings arrays.
Einstellungsformwerte einstellungsformlesen();
// tzahl(3): farrowing to service = farrowing to weaning + weaning to service, as digits.
QString abstandferkelungbelegung(const QString& tzahl0, const QString& tzahl1);
// The button "Standard-Einstellung": the defaults into the values (kon(9), kon(10), tsonst and
// the sort fields keep theirs).
void einstellungsformstandard(Einstellungsformwerte& w);
// Writes the values into the settings arrays (lines per page at least 30, the sort fields moved
// up and deduplicated). Returns the warning on implausible cycle days, "" when there is none.
QString einstellungsformuebernehmen(const Einstellungsformwerte& w);
// The choices of both sort boxes: an empty entry, then every field of Sauen in table order.
QStringList sortierfelder(Datenbank& db);

// OK: takes the values over, shows the cycle-day warning, writes the settings file and asks the
// main window to refill its list when the row-number option changed. False when the file could
// not be written (the arrays hold the values all the same; the reason was shown).
bool einstellungenbestaetigen(const Einstellungsformwerte& w, int zeilennummernvorher);

class EO_Einstellungen : public QDialog {
  Q_OBJECT
 public:
  explicit EO_Einstellungen(QWidget* eltern = nullptr);

  Einstellungsformwerte werte() const;
  void werteanzeigen(const Einstellungsformwerte& w);

  void ok_Click();
  void standard_Click();
  void tzahl_LostFocus();

  QTabWidget* sstab = nullptr;
  std::array<QRadioButton*, 3> opti{};
  std::array<QCheckBox*, 11> kon{};
  QLineEdit* tsonst = nullptr;
  std::array<QLineEdit*, 10> tzahl{};
  std::array<QComboBox*, 2> kom{};
  QPushButton* hilfe = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* standard = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  int zeilennummern_ = 0;  // ez::HauptlisteLaufendeNummer when the window was loaded
};

}  // namespace ebrix
