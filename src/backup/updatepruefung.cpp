/*
 * Checks for program updates. It splits dotted version numbers and compares them, reads the
 * server's version file into an Updatestand, builds the server addresses from a setting, and
 * fetches a text over HTTP(S) while blocking in a local event loop with a time limit and a 1 MiB
 * cap. Three process-wide values live in function-local statics: the test certificates, the time
 * limit and the page opener. Their setters replace them, and textabrufen, updatezeitgrenze and
 * seiteoeffnen read them on every call. textabrufen does not read the stored time limit itself;
 * the caller passes it in, usually from updatezeitgrenze.
 */
#include "backup/updatepruefung.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStringDecoder>
#include <QTimer>

#include "backup/herstellerangaben.h"
#include "platform/textdatei.h"

namespace ebrix {

namespace {

Seitenoeffner& oeffner() {
  static Seitenoeffner o;
  return o;
}

QList<QSslCertificate>& zertifikate() {
  static QList<QSslCertificate> z;
  return z;
}

// 0 means unset; updatezeitgrenze then answers 15000.
int& zeitgrenze() {
  static int ms = 0;
  return ms;
}

// 1 << 20 is 1,048,576 bytes. The download is aborted once more than this has arrived, and a body
// longer than this is refused when read.
constexpr qint64 hoechstgroesse = 1 << 20;

}  // namespace

std::optional<QVector<int>> versionteile(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  QVector<int> teile;
  for (const QString& s : t.split('.')) {
    // At most 9 digits per part keeps toInt below 2^31 (999,999,999 fits). Empty parts reject
    // "2..0", "2." and ".2". Only the whole text is trimmed, so "2. 0" fails on its blank.
    if (s.isEmpty() || s.size() > 9) return std::nullopt;
    for (const QChar c : s)
      if (c < '0' || c > '9') return std::nullopt;
    teile << s.toInt();
  }
  return teile;
}

int versionvergleich(const QString& a, const QString& b) {
  const auto x = versionteile(a), y = versionteile(b);
  // An unreadable side compares as equal, so a caller testing for > 0 never sees an update from a
  // broken text.
  if (!x || !y) return 0;
  for (int i = 0; i < std::max(x->size(), y->size()); ++i) {
    // The shorter version is padded with zeros, so "2.0" equals "2.0.0". The comparison is
    // numeric: for "2.0.59" against "2.0.6", 59 > 6 gives 1.
    const int p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

QString versionskopf(const QString& stueck) {
  // The colon wins even when a blank comes first. "2.1 beta: neu" gives "2.1 beta", which
  // versionteile then rejects.
  int ende = stueck.indexOf(':');
  if (ende < 0) ende = stueck.indexOf(' ');
  return (ende < 0 ? stueck : stueck.left(ende)).trimmed();
}

std::optional<Updatestand> updatedateiauswerten(const QString& text, const QString& eigene) {
  // Pieces 0 and 1 are only copied into alle; piece 2 must carry the newest version.
  const QStringList stuecke = text.split(QChar(10));
  if (stuecke.size() < 3) return std::nullopt;
  Updatestand s;
  s.neueste = versionskopf(stuecke[2]);
  if (!versionteile(s.neueste)) return std::nullopt;
  s.neuer = versionvergleich(s.neueste, eigene) > 0;
  bool sammeln = s.neuer;
  if (!s.neuer) s.aenderungen = QStringLiteral("Sie haben die aktuellste Version!");
  // Example with eigene "2.0.5" and pieces 2 "2.0.7: a", 3 "b", 4 "2.0.6: c", 5 "2.0.5: d". Pieces
  // 2 to 4 are collected, because piece 3 has no version head, and piece 5 stops the collecting.
  // Every piece still goes into alle.
  for (int i = 0; i < stuecke.size(); ++i) {
    s.alle += stuecke[i] + "\r\n";
    if (i < 2 || !sammeln) continue;
    const QString kopf = versionskopf(stuecke[i]);
    if (versionteile(kopf) && versionvergleich(kopf, eigene) <= 0) {
      sammeln = false;
      continue;
    }
    s.aenderungen += stuecke[i] + "\r\n";
  }
  return s;
}

QString updateserver(const QString& einstellung) {
  const QUrl u(einstellung.trimmed(), QUrl::StrictMode);
  // StrictMode rejects malformed text, and only http or https with a host passes. The trimmed
  // setting is returned, not the QUrl's normalised form, with trailing slashes chopped before a
  // path is appended.
  if (u.isValid() && (u.scheme() == "https" || u.scheme() == "http") && !u.host().isEmpty()) {
    QString s = einstellung.trimmed();
    while (s.endsWith('/')) s.chop(1);
    return s;
  }
  return updateservervorgabe;
}

QUrl updatedateiadresse(const QString& server) { return QUrl(updateserver(server) + updatedateipfad); }
QUrl setupadresse(const QString& server) { return QUrl(updateserver(server) + setupdateipfad); }

Abruf textabrufen(const QUrl& adresse, int zeitgrenzeMs) {
  Abruf a;
  // Applies process-wide, not only to this request.
  QNetworkProxyFactory::setUseSystemConfiguration(true);
  QNetworkAccessManager netz;
  QNetworkRequest anfrage(adresse);
  // Redirects are followed except those to a less safe scheme, such as https to http.
  anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  // Test certificates replace the CA list; with none, the request keeps Qt's default
  // configuration.
  if (!zertifikate().isEmpty()) {
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(zertifikate());
    anfrage.setSslConfiguration(ssl);
  }
  QNetworkReply* antwort = netz.get(anfrage);
  QEventLoop schleife;
  QTimer uhr;
  uhr.setSingleShot(true);
  // abort() emits finished, which quits the loop. The flag tells the timeout apart from the size
  // abort below.
  QObject::connect(&uhr, &QTimer::timeout, &schleife, [&] {
    a.zeitueberschritten = true;
    antwort->abort();
  });
  // After this abort, error() is set, so the size case reports Qt's cancel text rather than the
  // "zu groß" message.
  QObject::connect(antwort, &QNetworkReply::downloadProgress, &schleife, [&](qint64 empfangen, qint64) {
    if (empfangen > hoechstgroesse) antwort->abort();
  });
  QObject::connect(antwort, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
  uhr.start(zeitgrenzeMs);
  // If the reply has already finished, finished has already fired and exec would wait with nothing
  // left to quit it. Excluding user input keeps clicks from reaching the window meanwhile.
  if (!antwort->isFinished()) schleife.exec(QEventLoop::ExcludeUserInputEvents);
  uhr.stop();
  if (a.zeitueberschritten) {
    // 15000 ms prints as "15".
    a.fehler = QString("Keine Antwort innerhalb von %1 Sekunden.").arg(zeitgrenzeMs / 1000.0, 0, 'f', 0);
  } else if (antwort->error() != QNetworkReply::NoError) {
    a.fehler = antwort->errorString();
  } else {
    // Reading one byte beyond the cap lets a body of exactly 1 MiB pass and a longer one be
    // detected.
    const QByteArray daten = antwort->read(hoechstgroesse + 1);
    if (daten.size() > hoechstgroesse) {
      a.fehler = QStringLiteral("Die Antwort ist zu groß.");
    } else {
      QStringDecoder utf8(QStringDecoder::Utf8);
      QString t = utf8.decode(daten);
      // Any UTF-8 decoding error makes the whole body be decoded again as Windows-1252.
      if (utf8.hasError()) t = cp1252dekodieren(daten);
      a.text = t;
      a.ok = true;
    }
  }
  // The reply is deleted here while its manager netz is still alive.
  delete antwort;
  return a;
}

void updatezertifikateSetzen(const QList<QSslCertificate>& z) { zertifikate() = z; }

void updatezeitgrenzeSetzen(int ms) { zeitgrenze() = ms; }
// Zero or a negative value gives 15000.
int updatezeitgrenze() { return zeitgrenze() > 0 ? zeitgrenze() : 15000; }

void seitenoeffnerSetzen(Seitenoeffner o) { oeffner() = std::move(o); }

bool seiteoeffnen(const QUrl& adresse) {
  // An installed opener replaces the desktop call completely, and its result is returned.
  if (oeffner()) return oeffner()(adresse);
  return QDesktopServices::openUrl(adresse);
}

}  // namespace ebrix
