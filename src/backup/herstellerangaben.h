#pragma once
// The maker's addresses and the advertising texts of the backup and update windows, in one place.
// The update server's address is a setting (einstellungstext[et::Updateserver]); the value here is
// its default.

#include <QString>

namespace ebrix {

// The program's own version, shown and compared by the update check.
inline const QString eingebauteversion = QStringLiteral("2.0.59");

// The maker's web address as the texts show it: a placeholder under the reserved .example name until
// the maker's own address is set; the update server is a setting (et::Updateserver).
inline const QString herstellerwebadresse = QStringLiteral("www.tesselhof.example");

// The update server's address when the setting is empty.
inline const QString updateservervorgabe = QStringLiteral("https://www.tesselhof.example");
// Paths on that server: the version file and the setup file, whose address is opened in the browser.
inline const QString updatedateipfad = QStringLiteral("/Tesselhof/daten.txt");
inline const QString setupdateipfad = QStringLiteral("/Tesselhof/ebrix20_setup.exe");

// The backup concept: the check box of the start page and the text of its info button.
inline QString konzeptkastentext() {
  return "Backup-Konzept von " + herstellerwebadresse +
         " verwenden für hohe Datensicherheit mit Wochen-, Monats- und Jahressicherung. ";
}
inline QString konzeptinfotext(const QString& zeilenumbruch) {
  return "Das Backup-Konzept von " + herstellerwebadresse +
         " besteht aus 3 USB-Datensticks mit unterschiedlichen Farben. Jeder Datenstick kann einige hundert "
         "Datensicherungen speichern und hat einen bestimmten Laufwerksnamen." +
         zeilenumbruch +
         "Der grüne Stick für das Wochenbackup heisst KALTO_GRUEN. Der blaue Stick für das Monatsbackup heisst "
         "KALTO_BLAU und der rote Stick für das Jahresbackup heisst KALTO_ROT. Zusätzlich zu den Sicherungen auf den "
         "Datenstick kann das Backup optional auch in eine Cloud übertragen werden." +
         zeilenumbruch + zeilenumbruch + "Die Datensticks können Sie fertig vorbereitet bestellen bei " +
         herstellerwebadresse + " für 29,- Euro zzgl. MwSt.";
}

}  // namespace ebrix
