#pragma once
// The store of the grid's column widths (platform/gitter.h): the INI file "Spaltenbreiten.ini" of
// a folder, group <application word>, key <section>/<key>, value a list of
// "<column key>=<width in twips>".

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace ebrix {

// The folder of the store (the data folder); without one, widths are not stored.
void spaltenbreitenordnerSetzen(const QString& ordner);
QString spaltenbreitenordner();

// The stored widths by case-folded column key, each at most kHoechstbreite; entries that are no
// positive width are left out. Nothing when the folder is empty or nothing is stored under the key.
std::optional<QHash<QString, int>> spaltenbreitenLesen(const QString& ordner, const QString& anwendung,
                                                        const QString& abschnitt, const QString& schluessel);

// Stores the "<column key>=<twips>" entries; false when there is no folder or the file cannot be written.
bool spaltenbreitenSchreiben(const QString& ordner, const QString& anwendung, const QString& abschnitt,
                             const QString& schluessel, const QStringList& eintraege);

}  // namespace ebrix
