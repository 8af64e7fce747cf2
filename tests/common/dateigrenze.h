#pragma once
// Runs a piece of code in a child process whose files may not grow beyond a few bytes
// (RLIMIT_FSIZE, SIGXFSZ ignored): every write past the limit fails as on a full disk,
// without root and without touching the test's own files. ohneRechte runs it as a user
// without special rights (root drops to "nobody"), so that permissions hold for it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <csignal>
#include <functional>

namespace ebrix::test {

struct Kindergebnis {
  bool ok = false;
  QString text;       // what the code reported (e.g. its error message)
  bool beendet = false;  // the child ended normally (no crash, no signal)
};

// The code returns success and fills a text; both come back through a pipe.
inline Kindergebnis imKindprozess(rlim_t grenze, bool ohneRechte, const std::function<bool(QString*)>& code) {
  int rohr[2];
  if (pipe(rohr) != 0) return {};
  const pid_t kind = fork();
  if (kind == 0) {
    close(rohr[0]);
    if (ohneRechte && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = grenze;
    setrlimit(RLIMIT_FSIZE, &r);
    QString text;
    const bool ok = code(&text);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_FSIZE, &r);
    const QByteArray b = QByteArray(ok ? "1" : "0") + text.toUtf8();
    ssize_t geschrieben = 0;
    while (geschrieben < b.size()) {
      const ssize_t n = write(rohr[1], b.constData() + geschrieben, size_t(b.size() - geschrieben));
      if (n <= 0) break;
      geschrieben += n;
    }
    close(rohr[1]);
    _exit(0);
  }
  close(rohr[1]);
  QByteArray b;
  char puffer[4096];
  for (;;) {
    const ssize_t n = read(rohr[0], puffer, sizeof puffer);
    if (n <= 0) break;
    b.append(puffer, n);
  }
  close(rohr[0]);
  int status = 0;
  waitpid(kind, &status, 0);
  Kindergebnis e;
  e.beendet = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !b.isEmpty();
  e.ok = b.startsWith('1');
  e.text = QString::fromUtf8(b.mid(1));
  return e;
}

inline Kindergebnis mitDateigrenze(rlim_t grenze, const std::function<bool(QString*)>& code) {
  return imKindprozess(grenze, false, code);
}
inline Kindergebnis ohneRechte(const std::function<bool(QString*)>& code) {
  return imKindprozess(RLIM_INFINITY, true, code);
}

}  // namespace ebrix::test
