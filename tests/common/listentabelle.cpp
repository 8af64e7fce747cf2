/*
 * Hands a list to the list window, exports it with "Excel" and reads one column back through
 * python3 with openpyxl. For the export, three report settings are switched off and the file
 * opener is replaced so the written workbook's path is only recorded. After the window closes, the
 * opener and settings are put back before anything is checked. Any failure returns as text instead
 * of cell values.
 */
#include "common/listentabelle.h"

#include <QProcess>
#include <QStringList>

#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "core/zwischenliste.h"
#include "platform/dialoge.h"

namespace ebrix::test {

namespace {

// When the caption is missing, it prints the header row and still exits 0. Each cell is printed as
// type, value and number format: dates as their ISO day, text quoted by repr, empty cells as "-".
const char* const kSpaltenleser = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
kopf = [c.value for c in ws[1]]
if sys.argv[2] not in kopf:
    print("keine Spalte", sys.argv[2], kopf, end="")
    sys.exit(0)
i = kopf.index(sys.argv[2]) + 1
aus = []
for r in range(2, ws.max_row + 1):
    c = ws.cell(r, i)
    v = c.value
    if v is None:
        aus.append("-")
        continue
    v = v.date().isoformat() if hasattr(v, "date") else repr(v) if isinstance(v, str) else v
    aus.append(f"{c.data_type} {v} {c.number_format}")
print(" | ".join(aus), end="")
)PY";

}  // namespace

bool tabellenleserDa() {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
  // False on a 20 s timeout, a crash or a failed import.
  return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString exportierteSpalte(const Liste& liste, const QString& titel) {
  if (!zwischenlisteSchreiben(liste)) return QStringLiteral("die Liste wurde nicht übergeben");
  // the caller's settings, given back once the list is written: a later step of its test reads them
  const QString kopftext = einstellungstext[et::Berichtskopftext];
  const int kopfdatum = einstellungszahl[ez::BerichtskopfDatum], ausgabe = einstellungszahl[ez::Listenausgabe];
  einstellungstext[et::Berichtskopftext] = QString();
  einstellungszahl[ez::BerichtskopfDatum] = 0;
  einstellungszahl[ez::Listenausgabe] = 0;
  QStringList geoeffnet;
  // Returning true makes the export treat the file as opened.
  dateioeffnerSetzen([&](const QString& p) {
    geoeffnet << p;
    return true;
  });
  Skriptdialoge s;
  {
    // The window ends in this scope, before the opener and settings are restored.
    EA_Zwischenliste w;
    w.laden();
    w.comexcel_Click();
  }
  dateioeffnerSetzen({});
  einstellungstext[et::Berichtskopftext] = kopftext;
  einstellungszahl[ez::BerichtskopfDatum] = kopfdatum;
  einstellungszahl[ez::Listenausgabe] = ausgabe;
  if (!s.bericht().isEmpty()) return s.bericht();
  // Exactly one opened path must have been recorded.
  if (geoeffnet.size() != 1) return QStringLiteral("keine Tabelle geschrieben");
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kSpaltenleser), geoeffnet[0], titel});
  p.waitForFinished(60000);
  // Stderr is appended, so a Python error comes back as the text.
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace ebrix::test
