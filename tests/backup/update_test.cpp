// The update check: dotted versions, the version file, a local HTTP server for the fetch and its
// time limit, and the window driven with scripted dialogs (nothing opens in a browser).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QLabel>
#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

#include "backup/herstellerangaben.h"
#include "backup/kv_updatemanager.h"
#include "backup/updatepruefung.h"
#include "core/einstellungsnamen.h"
#include "core/globals.h"
#include "common/testhilfe.h"
#include "platform/dialoge.h"

using namespace ebrix;

namespace {

TEST(Version, DottedNumbersCompareAsNumbers) {
  struct Fall {
    const char* a;
    const char* b;
    int erwartet;
  };
  for (const Fall& f : {Fall{"2.0.100", "2.0.59", 1}, Fall{"2.0.59", "2.0.100", -1}, Fall{"2.0.59", "2.0.59", 0},
                        Fall{"2.1", "2.0.99", 1}, Fall{"2.0", "2.0.0", 0}, Fall{"10.0.0", "9.9.9", 1},
                        Fall{"2.0.059", "2.0.59", 0}, Fall{"Neu", "2.0.59", 0}, Fall{"2..1", "2.0.59", 0}})
    EXPECT_EQ(versionvergleich(f.a, f.b), f.erwartet) << f.a << " " << f.b;
  // versionteile refuses a lone dash, the empty string and a part with a letter behind its digits.
  EXPECT_FALSE(versionteile("-"));
  EXPECT_FALSE(versionteile(""));
  EXPECT_FALSE(versionteile("2.0.59a"));
}

TEST(Versionsdatei, CollectsOnlyTheNewerEntriesAndOffersOnlyANewerVersion) {
  // A title line, a blank line, then entries newest first; " fortgesetzt" and "Neu: Handbuch"
  // carry no version at their head, and "2.0.60 kleine Fehler" has no colon.
  const QString datei =
      "EBRIX Versionen\r\n\r\n2.0.100: Neue Statistik\r\n fortgesetzt\r\n2.0.60 kleine Fehler\r\nNeu: Handbuch\r\n"
      "2.0.59: die eigene\r\n2.0.58: aelter";
  auto s = updatedateiauswerten(datei, "2.0.59");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->neueste, "2.0.100");
  EXPECT_TRUE(s->neuer);
  // The changes run from the top down to the entry of the own version 2.0.59, lines without a
  // version at their head included; each CRLF of the file comes back as "\r\r\n".
  EXPECT_EQ(s->aenderungen,
            "2.0.100: Neue Statistik\r\r\n fortgesetzt\r\r\n2.0.60 kleine Fehler\r\r\nNeu: Handbuch\r\r\n");
  // The file has eight lines, the last without a line end, and alle holds one line end for each of
  // them.
  EXPECT_EQ(s->alle.count("\r\n"), 8);

  // an older server version is not offered
  s = updatedateiauswerten("T\n\n2.0.58: alt\n2.0.57: aelter\n", "2.0.59");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->neuer);
  // With nothing newer the changes are this fixed sentence, not an empty text.
  EXPECT_EQ(s->aenderungen, "Sie haben die aktuellste Version!");
  // the same version with words but no colon
  s = updatedateiauswerten("T\n\n2.0.59 ein paar Worte", "2.0.59");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->neueste, "2.0.59");
  EXPECT_FALSE(s->neuer);
  // no piece 2, or no version at its head: unusable
  EXPECT_FALSE(updatedateiauswerten("nur eine Zeile", "2.0.59"));
  EXPECT_FALSE(updatedateiauswerten("a\nb", "2.0.59"));
  // A head like "<html>" is no dotted version, so a colon behind it does not make an entry.
  EXPECT_FALSE(updatedateiauswerten("a\nb\n<html>: kaputt", "2.0.59"));
}

TEST(Versionsdatei, TheServerAddressComesFromTheSettingWithTheMakersHostAsDefault) {
  // An empty setting, an ftp address or a file address all fall back to the default; an http
  // address is kept with its trailing slash dropped.
  EXPECT_EQ(updateserver(""), updateservervorgabe);
  EXPECT_TRUE(updateservervorgabe.startsWith("https://"));
  EXPECT_EQ(updateserver("ftp://x.de"), updateservervorgabe);
  EXPECT_EQ(updateserver("file:///etc"), updateservervorgabe);
  EXPECT_EQ(updateserver("http://127.0.0.1:8080/"), "http://127.0.0.1:8080");
  // Both addresses append a fixed path under Tesselhof to the server address.
  EXPECT_EQ(updatedateiadresse("https://a.example").toString(), "https://a.example/Tesselhof/daten.txt");
  EXPECT_EQ(setupadresse("https://a.example").toString(), "https://a.example/Tesselhof/ebrix20_setup.exe");
}

// Reads a fixture from the certificate folder under the source folder; an unreadable file gives an
// empty array and no error of its own.
QByteArray fixtur(const QString& name) {
  QFile f(ebrix::test::quellordner() + "/tests/backup/testzertifikat/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small HTTP server on 127.0.0.1: answers every request with the body, or never answers.
// With https it speaks TLS with a self-signed certificate for 127.0.0.1 (a test fixture).
class Testserver {
 public:
  // server_ holds a QSslServer only when https is set, and the static_cast below depends on that;
  // the certificate and key are the same fixtures the tests trust.
  explicit Testserver(QByteArray body, bool schweigen = false, bool https = false)
      : server_(https ? new QSslServer : new QTcpServer), body_(std::move(body)), schweigen_(schweigen), https_(https) {
    if (https) {
      QSslConfiguration c = QSslConfiguration::defaultConfiguration();
      c.setLocalCertificate(QSslCertificate(fixtur("loopback_zertifikat.pem")));
      c.setPrivateKey(QSslKey(fixtur("loopback_schluessel.pem"), QSsl::Rsa));
      static_cast<QSslServer*>(server_.get())->setSslConfiguration(c);
    }
    // Port 0 lets the system pick a free port, which adresse reads back with serverPort.
    server_->listen(QHostAddress::LocalHost, 0);
    // Every pending connection gets its own readyRead handler, but all of them add to the one
    // anfrage_ buffer.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] {
      while (QTcpSocket* s = server_->nextPendingConnection()) {
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
          anfrage_ += s->readAll();
          // It answers only once the blank line ending the headers is in, with a fixed 200 and a
          // Content-Length of body_'s size, then closes; with schweigen_ it only collects, so the
          // client waits until its own time limit.
          if (schweigen_ || !anfrage_.contains("\r\n\r\n")) return;
          s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                   QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
          s->disconnectFromHost();
        });
      }
    });
  }
  QString adresse() const {
    return QString("%1://127.0.0.1:%2").arg(https_ ? "https" : "http").arg(server_->serverPort());
  }
  QByteArray anfrage() const { return anfrage_; }

 private:
  std::unique_ptr<QTcpServer> server_;
  QByteArray body_;
  bool schweigen_;
  bool https_;
  QByteArray anfrage_;
};

class Updatefenster : public ::testing::Test {
 protected:
  void SetUp() override {
    // URLs the window would open in a browser are collected in geoeffnet instead, and the opener
    // reports success.
    seitenoeffnerSetzen([this](const QUrl& u) {
      geoeffnet << u.toString();
      return true;
    });
  }
  // Resets each global the tests change: the opener, the time limit (0 gives back the default of
  // 15000 ms, as the silent-server test shows), the trusted certificates and the server setting.
  void TearDown() override {
    seitenoeffnerSetzen({});
    updatezeitgrenzeSetzen(0);
    updatezertifikateSetzen({});
    einstellungstext[et::Updateserver].clear();
  }
  QStringList geoeffnet;
  const QString fehlermeldung = "Es ist ein Fehler aufgetreten! Bitte sehen Sie im Internet unter " +
                                herstellerwebadresse + " nach, ob ein Update Verfügbar ist.";
  // What both text boxes say after a failed check, instead of "Daten werden ... eingelesen".
  const QString fehlgeschlagen = "Die Prüfung auf Updates ist fehlgeschlagen. Bitte sehen Sie im Internet unter " +
                                 herstellerwebadresse + " nach, ob ein Update verfügbar ist.\n";
};

TEST_F(Updatefenster, ANewerVersionIsShownAndItsDownloadPageOpenedInTheBrowser) {
  // Served over TLS, so the fetch works only because the test certificate is trusted on the next
  // line; "<b>fett</b>" checks that markup from the server is shown as text.
  Testserver server("Titel\r\n\r\n2.0.61: neu <b>fett</b>\r\n weiter\r\n2.0.60 mehr\r\n2.0.59: die eigene",
                    false, true);
  updatezertifikateSetzen({QSslCertificate(fixtur("loopback_zertifikat.pem"))});
  einstellungstext[et::Updateserver] = server.adresse();
  KV_Updatemanager w;
  // Before any check the first label shows the own version.
  EXPECT_EQ(w.labelakt[0]->text(), "2.0.59");
  Skriptdialoge s;
  // The script answers yes to the check and to the download, then expects the download hint, given
  // here by its beginning.
  s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true)
      .frage("Ihre Version ist nicht mehr aktuell. Was sich alles geändert hat, wird Ihnen hier beschrieben. "
             "Möchten Sie jetzt das Update herunterladen?",
             true)
      .meldung("~Hinweis zum Download! Bitte gehen Sie wie folgt vor (nach betätigen von [OK]):\r\n\r\n1. Legen Sie");
  w.aktivieren();
  EXPECT_EQ(s.bericht(), "");
  // The request line shows that the file is fetched from the path updatedateiadresse builds.
  EXPECT_TRUE(server.anfrage().startsWith("GET /Tesselhof/daten.txt HTTP/1.1"));
  EXPECT_EQ(w.labelakt[1]->text(), "2.0.61");
  EXPECT_EQ(w.labelakt[1]->textFormat(), Qt::PlainText);
  // The second box holds only the newer entries, with their CRLFs as plain line ends, while the
  // first holds the file down to the own entry.
  EXPECT_EQ(w.Text2->toPlainText(), "2.0.61: neu <b>fett</b>\n weiter\n2.0.60 mehr\n");
  EXPECT_TRUE(w.Text1->toPlainText().endsWith("2.0.59: die eigene\n"));
  // Exactly one page is opened: the setup file on the same server.
  EXPECT_EQ(geoeffnet, QStringList({server.adresse() + "/Tesselhof/ebrix20_setup.exe"}));
  EXPECT_TRUE(w.updategeprueft());
  // a further activation asks again but does not check again
  Skriptdialoge s2;
  s2.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true);
  // Only the first question is scripted, and geoeffnet stays at one entry.
  w.aktivieren();
  EXPECT_EQ(s2.bericht(), "");
  EXPECT_EQ(geoeffnet.size(), 1);
}

TEST_F(Updatefenster, HttpsWorksWithATrustedCertificateAndFailsWithAnUntrustedOne) {
  Testserver server("Titel\n\n2.0.59: die eigene\n", false, true);
  ASSERT_TRUE(server.adresse().startsWith("https://"));
  // without trust in the test certificate the fetch fails
  const Abruf ohne = textabrufen(updatedateiadresse(server.adresse()), 3000);
  EXPECT_FALSE(ohne.ok);
  EXPECT_FALSE(ohne.zeitueberschritten);
  updatezertifikateSetzen({QSslCertificate(fixtur("loopback_zertifikat.pem"))});
  const Abruf mit = textabrufen(updatedateiadresse(server.adresse()), 3000);
  EXPECT_TRUE(mit.ok) << mit.fehler.toStdString();
  EXPECT_EQ(mit.text, "Titel\n\n2.0.59: die eigene\n");
}

TEST_F(Updatefenster, AnOlderServerVersionIsNotOffered) {
  // Plain http, so no certificate needs to be trusted.
  Testserver server("Titel\n\n2.0.58: alt\n");
  einstellungstext[et::Updateserver] = server.adresse();
  KV_Updatemanager w;
  Skriptdialoge s;
  s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true)
      .meldung("Ihre Version ist auf dem aktuellen Stand. Sie brauchen nichts weiter zu unternehmen.");
  w.aktivieren();
  EXPECT_EQ(s.bericht(), "");
  // The second box gets the same sentence updatedateiauswerten gives when nothing is newer.
  EXPECT_EQ(w.Text2->toPlainText(), "Sie haben die aktuellste Version!");
  EXPECT_TRUE(geoeffnet.isEmpty());
}

TEST_F(Updatefenster, ASilentServerIsGivenUpAfterTheTimeLimitWithTheMessage) {
  Testserver server("", true);
  einstellungstext[et::Updateserver] = server.adresse();
  // A limit of 300 ms instead of the default lets the silent server end the check quickly; the
  // 3000 ms bound below would fail under the default of 15000.
  updatezeitgrenzeSetzen(300);
  KV_Updatemanager w;
  Skriptdialoge s;
  s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true).meldung(fehlermeldung);
  QElapsedTimer uhr;
  uhr.start();
  w.aktivieren();
  EXPECT_LT(uhr.elapsed(), 3000);
  EXPECT_EQ(s.bericht(), "");
  // A failed check counts as not done, both boxes get the failure text, and no server version is
  // shown.
  EXPECT_FALSE(w.updategeprueft());
  EXPECT_EQ(w.Text1->toPlainText(), fehlgeschlagen);
  EXPECT_EQ(w.Text2->toPlainText(), fehlgeschlagen);
  EXPECT_EQ(w.labelakt[1]->text(), "");

  // A direct fetch with a 200 ms limit ends with zeitueberschritten set, so the failure is the
  // time limit and not a refusal.
  const Abruf a = textabrufen(QUrl(server.adresse() + "/x"), 200);
  EXPECT_FALSE(a.ok);
  EXPECT_TRUE(a.zeitueberschritten);
  // A set limit is read back as set, and 0 gives back the default.
  EXPECT_EQ(updatezeitgrenze(), 300);
  updatezeitgrenzeSetzen(0);
  EXPECT_EQ(updatezeitgrenze(), 15000);
}

TEST_F(Updatefenster, AnUnusableAnswerOrNoServerEndsWithTheMessageAndNoAnswerClosesTheWindow) {
  // One line has no second piece, so the answer is fetched but cannot be read.
  Testserver server("nur eine Zeile");
  einstellungstext[et::Updateserver] = server.adresse();
  KV_Updatemanager w;
  {
    Skriptdialoge s;
    s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true).meldung(fehlermeldung);
    w.aktivieren();
    EXPECT_EQ(s.bericht(), "");
    EXPECT_EQ(w.Text1->toPlainText(), fehlgeschlagen);
    EXPECT_EQ(w.Text2->toPlainText(), fehlgeschlagen);
  }
  {
    // The port comes from a server opened only to learn a free one.
    QTcpServer frei;
    frei.listen(QHostAddress::LocalHost, 0);
    einstellungstext[et::Updateserver] = QString("http://127.0.0.1:%1").arg(frei.serverPort());
    frei.close();  // nothing listens there now
    Skriptdialoge s;
    s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", true).meldung(fehlermeldung);
    w.aktivieren();
    EXPECT_EQ(s.bericht(), "");
  }
  // The window is shown first, so isVisible turning false proves that it closed itself when the
  // answer was no.
  w.show();
  Skriptdialoge s;
  s.frage("Möchten Sie prüfen, ob Updates verfügbar sind?", false);
  w.aktivieren();
  EXPECT_EQ(s.bericht(), "");
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
