#pragma once
// Helpers of the output tests: printing into a PDF file and reading its pages back.
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

#include "core/textausgabe.h"

namespace ebrix::test {

// The pages of a PDF as pdftotext reads them (layout kept), NFKC-normalised (ligatures).
inline QStringList pdfseiten(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {QStringLiteral("<pdftotext failed>")};
  QString t = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
  QStringList seiten = t.split(QLatin1Char('\f'));
  if (!seiten.isEmpty() && seiten.last().trimmed().isEmpty()) seiten.removeLast();
  return seiten;
}

// The lines of one page, blanks simplified (pdftotext places text by its position, not by the
// blanks printed), empty lines left out; joined by line breaks for readable test failures.
inline std::string seitenzeilen(const QString& seite) {
  QStringList out;
  for (const QString& z : seite.split(QLatin1Char('\n')))
    if (!z.simplified().isEmpty()) out << z.simplified();
  return out.join(QLatin1Char('\n')).toStdString();
}
inline std::string zeilen(const QStringList& z) { return z.join(QLatin1Char('\n')).toStdString(); }

// Installs a printer choice that prints into `pdf` without a dialog; restores the dialog at the end.
class PdfDrucker {
 public:
  explicit PdfDrucker(const QString& pdf) {
    druckerwahlSetzen([pdf, this](QPrinter& d, QWidget*) {
      ++aufrufe;
      d.setOutputFormat(QPrinter::PdfFormat);
      d.setOutputFileName(pdf);
      return true;
    });
  }
  ~PdfDrucker() { druckerwahlSetzen({}); }
  int aufrufe = 0;
};

}  // namespace ebrix::test
