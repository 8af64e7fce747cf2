#include "exchange/austausch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "platform/textdatei.h"

namespace ebrix {

bool austauschkopieren(const QString& programm, const QString& quelle, const QString& ziel, QString* fehler,
                       int wartezeitms) {
  auto melden = [&](const QString& t) {
    if (fehler) *fehler = t;
    return false;
  };
  const QString kopierer = programm.trimmed();
  if (!kopierer.isEmpty()) {
    QProcess p;
    p.setProgram(kopierer);
    p.setArguments({quelle, ziel});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForStarted(10000))
      return melden(QString("Das Kopierprogramm \"%1\" konnte nicht gestartet werden: %2")
                        .arg(kopierer, p.errorString()));
    if (!p.waitForFinished(wartezeitms)) {
      p.kill();
      p.waitForFinished(5000);
      return melden(QString("Das Kopierprogramm \"%1\" ist nach %2 Sekunden nicht fertig geworden und wurde "
                            "abgebrochen. Die Datei wurde nicht kopiert.")
                        .arg(kopierer)
                        .arg(wartezeitms / 1000));
    }
    if (p.exitStatus() != QProcess::NormalExit)
      return melden(QString("Das Kopierprogramm \"%1\" ist abgestürzt. Die Datei wurde nicht kopiert.")
                        .arg(kopierer));
    if (p.exitCode() != 0)
      return melden(QString("Das Kopierprogramm \"%1\" hat mit dem Fehlercode %2 geendet. Die Datei wurde nicht "
                            "kopiert.")
                        .arg(kopierer)
                        .arg(p.exitCode()));
    return true;
  }
  QFile q(quelle);
  if (!q.open(QIODevice::ReadOnly))
    return melden(QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(quelle, q.errorString()));
  const QByteArray daten = q.readAll();
  if (q.error() != QFileDevice::NoError)
    return melden(QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(quelle, q.errorString()));
  return dateiSchreibenAtomar(ziel, daten, fehler);
}

QString austauschpfad(const QString& ordner) {
  QString o = ordner.trimmed();
  if (!o.isEmpty() && !o.endsWith(u'/') && !o.endsWith(u'\\')) o += u'/';
  return o;
}

QString pockethash(const QByteArray& daten) {
  return QString::fromLatin1(QCryptographicHash::hash(daten, QCryptographicHash::Sha256).toHex());
}

QString pocketimportdatum(const QString& datenordner, const QString& hash) {
  QStringList zeilen;
  if (!textdateiLesen(datenordner + pocketimportprotokollname, &zeilen)) return {};
  for (const QString& z : zeilen) {
    const QStringList teile = z.split(u'\t');
    if (teile.value(0) == hash) return teile.value(1);
  }
  return {};
}

bool pocketimportmerken(const QString& datenordner, const QString& hash, const QString& tag, QString* fehler) {
  const QString pfad = datenordner + pocketimportprotokollname;
  QStringList zeilen;
  if (QFile::exists(pfad) && !textdateiLesen(pfad, &zeilen)) {
    if (fehler) *fehler = QString("Die Datei \"%1\" kann nicht gelesen werden.").arg(pfad);
    return false;
  }
  zeilen << hash + u'\t' + tag;
  return textdateiSchreiben(pfad, zeilen, fehler);
}

}  // namespace ebrix
