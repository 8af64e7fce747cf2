#pragma once
// The drives the backup window offers: the mounted volumes of this system, each known by its
// root folder and its volume label. Tests install a source of their own (temporary folders as
// sticks, with the labels they choose), so nothing depends on the machine's mounts.

#include <QString>
#include <QVector>

namespace ebrix {

struct Laufwerk {
  QString wurzel;  // root folder, ending in "/"
  QString name;    // volume label, "" when it has none
  // The text of the drive list's entry: root folder, then the label in brackets.
  QString eintrag() const;
};

class Laufwerksquelle {
 public:
  virtual ~Laufwerksquelle() = default;
  virtual QVector<Laufwerk> laufwerke() = 0;
  // The volume label of the drive whose root folder is wurzel; "" when it cannot be read.
  virtual QString volumename(const QString& wurzel) = 0;
};

// The source in force: the system's mounted volumes unless a test installed another.
Laufwerksquelle& laufwerksquelle();
void laufwerksquelleSetzen(Laufwerksquelle* quelle);  // nullptr restores the system's

// The root folder of the listed drive that holds pfad (the longest matching root), "" for none.
QString laufwerkvon(const QVector<Laufwerk>& laufwerke, const QString& pfad);

// The due stick's expected label: "KALTO_GRUEN", "KALTO_BLAU", "KALTO_ROT".
QString stickname(const QString& stick);
// Whether a label fits the due stick ("grün", "blau", "rot"), compared after upper-casing.
bool stickpasst(const QString& stick, const QString& volumename);

}  // namespace ebrix
