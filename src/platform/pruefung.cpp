#include "platform/pruefung.h"

#include "platform/fehlercode.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include <QFile>
#include <QLatin1String>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <vector>

namespace ebrix {

namespace {

thread_local Pruefspur* laufendeSpur = nullptr;  // the check running on this thread, for the layers below

// The number right after marke in a check's row ("error code=7", "failed to get page 33"), -1 when
// there is none. Read by hand: a pattern engine short of memory answers "no match", and a row that
// says memory ran out would read as damage.
qint64 zahlNachMarke(const QString& zeile, QLatin1String marke) {
  const qsizetype i = zeile.indexOf(marke);
  if (i < 0) return -1;
  qint64 zahl = -1;
  for (qsizetype j = i + marke.size(); j < zeile.size() && zeile[j] >= u'0' && zeile[j] <= u'9' && zahl < 1'000'000'000'000;
       ++j)
    zahl = std::max<qint64>(zahl, 0) * 10 + (zeile[j].unicode() - u'0');
  return zahl;
}

// Findings about the file as a whole that a check which left pages unread writes about the pages it
// never reached: every page below an unread one is "never used", its parent's depth "differs".
bool folgebefund(const QString& zeile) {
  return zeile.endsWith(QLatin1String(" is never used")) || zeile.endsWith(QLatin1String(": never used")) ||
         zeile.endsWith(QLatin1String("Child page depth differs"));
}

}  // namespace

Pruefbefund pruefbefund(const QStringList& zeilen, int endcode, const Pruefspur& spur,
                        const std::function<int(qint64 seite)>& seitelesen) {
  enum class Art { Schaden, Folge, Ungeholt };
  struct Befund {
    QString text;
    Art art;
    qint64 seite;  // Ungeholt: the page the engine could not get
  };
  QVector<Befund> befunde;
  int ungeprueft = 0;
  // Memory ran out in this check: the page cache found no room, a row or the statement said so.
  bool speicher = spur.speichermangel || speichermangel(endcode);
  bool gesund = false;
  for (const QString& zeile : zeilen)
    for (const QString& teil : zeile.split(u'\n', Qt::SkipEmptyParts)) {
      const QString t = teil.trimmed();
      if (t == QLatin1String("ok")) {
        gesund = true;
        continue;
      }
      // the heading of a database's findings ("*** in database main ***") is no finding
      if (t.isEmpty() || (t.startsWith(QLatin1String("*** in database ")) && t.endsWith(QLatin1String(" ***"))))
        continue;
      const qint64 code = zahlNachMarke(t, QLatin1String("error code="));
      if (code >= 0 && !schadenscode(int(code))) {
        if (ungeprueft == 0) ungeprueft = int(code);
        speicher = speicher || speichermangel(int(code));
        continue;
      }
      const qint64 seite = code < 0 ? zahlNachMarke(t, QLatin1String("failed to get page ")) : -1;
      befunde.append({t, seite >= 0 ? Art::Ungeholt : code < 0 && folgebefund(t) ? Art::Folge : Art::Schaden, seite});
    }
  // A page of the free list or of a row's overflow the engine could not get has no code in its row: it
  // is no damage only when memory ran out in this check, the disk refused none of its reads, and the
  // disk gives the page to the program itself. Any other way it counts as the failed read it may be.
  for (Befund& b : befunde) {
    if (b.art != Art::Ungeholt) continue;
    const int grund = !speicher || spur.lesefehler ? SQLITE_IOERR_READ : seitelesen ? seitelesen(b.seite) : SQLITE_OK;
    if (schadenscode(grund)) {
      b.art = Art::Schaden;
      continue;
    }
    if (ungeprueft == 0) ungeprueft = grund == SQLITE_OK ? SQLITE_NOMEM : grund;
  }
  const bool misslungen = endcode != 0 && endcode != SQLITE_ROW && endcode != SQLITE_DONE;
  // Of several findings any damage counts; what only follows from pages left unread is none.
  QStringList schaden;
  for (const Befund& b : befunde)
    if (b.art == Art::Schaden || (b.art == Art::Folge && ungeprueft == 0)) schaden << b.text;
  if (!schaden.isEmpty()) return {Pruefbefund::Art::Beschaedigt, SQLITE_CORRUPT, schaden.join(u'\n')};
  if (misslungen && schadenscode(endcode)) return {Pruefbefund::Art::Beschaedigt, endcode, fehlergrund(endcode)};
  if (ungeprueft != 0) return {Pruefbefund::Art::Ungeprueft, ungeprueft, fehlergrund(ungeprueft)};
  if (misslungen) return {Pruefbefund::Art::Ungeprueft, endcode, fehlergrund(endcode)};
  // a check that answered nothing has not said the file is sound
  if (!gesund) return {Pruefbefund::Art::Ungeprueft, SQLITE_ERROR, fehlergrund(SQLITE_ERROR)};
  return {};
}

int seiteDirektLesen(const QString& pfad, qint64 seite) {
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return SQLITE_CANTOPEN;  // nothing is known of the page then, nor against it
  const auto lesen = [fd](void* wohin, size_t n, qint64 versatz) {
    ssize_t r;
    do r = ::pread(fd, wohin, n, off_t(versatz));
    while (r < 0 && errno == EINTR);
    return r;
  };
  const int ergebnis = [&] {
    unsigned char kopf[100];
    const ssize_t k = lesen(kopf, sizeof kopf, 0);
    if (k < 0) return SQLITE_IOERR_READ;
    if (k < qint64(sizeof kopf)) return SQLITE_NOTADB;
    const qint64 groesse = kopf[16] == 0 && kopf[17] == 1 ? 65536 : qint64(kopf[16]) << 8 | kopf[17];
    if (groesse < 512 || (groesse & (groesse - 1)) != 0) return SQLITE_NOTADB;
    // no page 0, and the page of the locking bytes holds none of the file's data
    if (seite < 1 || seite == 0x40000000 / groesse + 1) return SQLITE_CORRUPT;
    char puffer[4096];
    for (qint64 gelesen = 0; gelesen < groesse;) {
      const ssize_t r = lesen(puffer, size_t(std::min<qint64>(sizeof puffer, groesse - gelesen)),
                              (seite - 1) * groesse + gelesen);
      if (r < 0) return SQLITE_IOERR_READ;
      if (r == 0) break;  // past the end the engine reads zeros
      gelesen += r;
    }
    return SQLITE_OK;
  }();
  ::close(fd);
  return ergebnis;
}

namespace {

// A test's probe right before every check's pragma (pruefbeginnSetzen).
std::function<void()>& pruefbeginn() {
  static std::function<void()> b;
  return b;
}

// The engine's own page cache, told before the engine starts (before main): a page it has no room for is
// noted for the check running on the thread, the one sign the engine gives that memory ran out at a page
// of the free list or of a row's overflow.
sqlite3_pcache_methods2 eigenerSeitenspeicher{};
[[maybe_unused]] const bool seitenspeicherMeldet = [] {
  if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &eigenerSeitenspeicher) != SQLITE_OK) return false;
  sqlite3_pcache_methods2 m = eigenerSeitenspeicher;
  m.xCreate = [](int groesse, int extra, int frei) {
    sqlite3_pcache* c = eigenerSeitenspeicher.xCreate(groesse, extra, frei);
    if (!c && laufendeSpur) laufendeSpur->speichermangel = true;
    return c;
  };
  m.xFetch = [](sqlite3_pcache* c, unsigned seite, int anlegen) {
    sqlite3_pcache_page* p = eigenerSeitenspeicher.xFetch(c, seite, anlegen);
    // told to make room whatever it takes (2), the cache gives no page only when memory ran out
    if (!p && anlegen == 2 && laufendeSpur) laufendeSpur->speichermangel = true;
    return p;
  };
  return sqlite3_config(SQLITE_CONFIG_PCACHE2, &m) == SQLITE_OK;
}();

// Every connection of the program opens its file through this layer over the system's own file access
// (the one in use when the file is opened): it counts the pages a check reads (the check's progress),
// notes a read the disk refused for the check running on the thread, and lets a test slow a check's
// every read down as a slow disk would.
std::function<void()>& seitenbremse() {
  static std::function<void()> b;
  return b;
}

// the system's own: this layer is never the default
sqlite3_vfs* grunddateisystem() { return sqlite3_vfs_find(nullptr); }
thread_local Seitenpruefer::Zaehlung* oeffnenderZaehler = nullptr;  // the check opening its connection

struct Zaehldatei {
  sqlite3_file basis;
  Seitenpruefer::Zaehlung* gelesen;  // null for a file other than a check's database
  sqlite3_file* echt;                // the system's own file, as large as its layer asks
};
Zaehldatei* zd(sqlite3_file* f) { return reinterpret_cast<Zaehldatei*>(f); }
const sqlite3_io_methods* em(sqlite3_file* f) { return zd(f)->echt->pMethods; }

const sqlite3_io_methods zaehlmethoden = {
    3,
    [](sqlite3_file* f) {
      const int rc = em(f)->xClose(zd(f)->echt);
      std::free(zd(f)->echt);
      return rc;
    },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
      if (zd(f)->gelesen && seitenbremse()) seitenbremse()();
      const int rc = em(f)->xRead(zd(f)->echt, p, n, o);
      if (zd(f)->gelesen) zd(f)->gelesen->gelesenhaben(p, n, o, rc == SQLITE_OK);
      // past the end a read comes short, filled with zeros: the disk refused nothing then
      if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ && schadenscode(rc) && laufendeSpur)
        laufendeSpur->lesefehler = true;
      return rc;
    },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return em(f)->xWrite(zd(f)->echt, p, n, o); },
    [](sqlite3_file* f, sqlite3_int64 n) { return em(f)->xTruncate(zd(f)->echt, n); },
    [](sqlite3_file* f, int a) { return em(f)->xSync(zd(f)->echt, a); },
    [](sqlite3_file* f, sqlite3_int64* n) { return em(f)->xFileSize(zd(f)->echt, n); },
    [](sqlite3_file* f, int a) { return em(f)->xLock(zd(f)->echt, a); },
    [](sqlite3_file* f, int a) { return em(f)->xUnlock(zd(f)->echt, a); },
    [](sqlite3_file* f, int* r) { return em(f)->xCheckReservedLock(zd(f)->echt, r); },
    [](sqlite3_file* f, int op, void* a) { return em(f)->xFileControl(zd(f)->echt, op, a); },
    [](sqlite3_file* f) { return em(f)->xSectorSize(zd(f)->echt); },
    [](sqlite3_file* f) { return em(f)->xDeviceCharacteristics(zd(f)->echt); },
    [](sqlite3_file* f, int i, int n, int b, void volatile** p) {
      return em(f)->iVersion >= 2 ? em(f)->xShmMap(zd(f)->echt, i, n, b, p) : SQLITE_IOERR;
    },
    [](sqlite3_file* f, int o, int n, int fl) {
      return em(f)->iVersion >= 2 ? em(f)->xShmLock(zd(f)->echt, o, n, fl) : SQLITE_IOERR;
    },
    [](sqlite3_file* f) {
      if (em(f)->iVersion >= 2) em(f)->xShmBarrier(zd(f)->echt);
    },
    [](sqlite3_file* f, int d) { return em(f)->iVersion >= 2 ? em(f)->xShmUnmap(zd(f)->echt, d) : SQLITE_OK; },
    // no memory mapping: every page comes through xRead and is counted
    [](sqlite3_file*, sqlite3_int64, int, void** p) {
      *p = nullptr;
      return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

const char* const dateischichtname = "ebrix-seitenpruefung";

}  // namespace

const char* dateischicht() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    static sqlite3_vfs v = *grunddateisystem();
    v.pNext = nullptr;
    v.zName = dateischichtname;
    v.szOsFile = int(sizeof(Zaehldatei));
    v.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* aus) {
      f->pMethods = nullptr;
      sqlite3_vfs* g = grunddateisystem();
      auto* echt = static_cast<sqlite3_file*>(std::calloc(1, size_t(g->szOsFile)));
      if (!echt) return SQLITE_NOMEM;
      const int rc = g->xOpen(g, name, echt, flags, aus);
      if (rc != SQLITE_OK) {
        if (echt->pMethods) echt->pMethods->xClose(echt);
        std::free(echt);
        return rc;
      }
      zd(f)->echt = echt;
      zd(f)->gelesen = (flags & SQLITE_OPEN_MAIN_DB) ? oeffnenderZaehler : nullptr;
      f->pMethods = &zaehlmethoden;
      return rc;
    };
    // the rest is the system's own, called with its own object
    v.xDelete = [](sqlite3_vfs*, const char* n, int s) { return grunddateisystem()->xDelete(grunddateisystem(), n, s); };
    v.xAccess = [](sqlite3_vfs*, const char* n, int a, int* r) {
      return grunddateisystem()->xAccess(grunddateisystem(), n, a, r);
    };
    v.xFullPathname = [](sqlite3_vfs*, const char* n, int g, char* a) {
      return grunddateisystem()->xFullPathname(grunddateisystem(), n, g, a);
    };
    v.xDlOpen = [](sqlite3_vfs*, const char* n) { return grunddateisystem()->xDlOpen(grunddateisystem(), n); };
    v.xDlError = [](sqlite3_vfs*, int n, char* a) { grunddateisystem()->xDlError(grunddateisystem(), n, a); };
    v.xDlSym = [](sqlite3_vfs*, void* h, const char* n) { return grunddateisystem()->xDlSym(grunddateisystem(), h, n); };
    v.xDlClose = [](sqlite3_vfs*, void* h) { grunddateisystem()->xDlClose(grunddateisystem(), h); };
    v.xRandomness = [](sqlite3_vfs*, int n, char* a) { return grunddateisystem()->xRandomness(grunddateisystem(), n, a); };
    v.xSleep = [](sqlite3_vfs*, int n) { return grunddateisystem()->xSleep(grunddateisystem(), n); };
    v.xCurrentTime = [](sqlite3_vfs*, double* t) { return grunddateisystem()->xCurrentTime(grunddateisystem(), t); };
    v.xGetLastError = [](sqlite3_vfs*, int n, char* a) {
      return grunddateisystem()->xGetLastError(grunddateisystem(), n, a);
    };
    v.iVersion = 2;
    v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
      sqlite3_vfs* g = grunddateisystem();
      if (g->iVersion >= 2 && g->xCurrentTimeInt64) return g->xCurrentTimeInt64(g, t);
      double tage = 0;
      const int rc = g->xCurrentTime(g, &tage);
      *t = sqlite3_int64(tage * 86400000.0);
      return rc;
    };
    sqlite3_vfs_register(&v, 0);
  });
  return dateischichtname;
}

Pruefergebnis pruefungLaufen(sqlite3* h, const char* pragma) {
  if (pruefbeginn()) pruefbeginn()();
  Pruefergebnis r;
  struct Spur {
    explicit Spur(Pruefspur& s) { laufendeSpur = &s; }
    ~Spur() { laufendeSpur = nullptr; }
    Spur(const Spur&) = delete;
    Spur& operator=(const Spur&) = delete;
  } spur(r.spur);
  sqlite3_stmt* st = nullptr;
  r.endcode = sqlite3_prepare_v2(h, pragma, -1, &st, nullptr);
  if (r.endcode == SQLITE_OK)
    while ((r.endcode = sqlite3_step(st)) == SQLITE_ROW)
      r.zeilen << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return r;
}

Pruefbefund pruefungBeurteilen(const Pruefergebnis& e, const QString& pfad) {
  return pruefbefund(e.zeilen, e.endcode, e.spur, [&pfad](qint64 seite) { return seiteDirektLesen(pfad, seite); });
}

void seitenpruefbremseSetzen(std::function<void()> jeseite) { seitenbremse() = std::move(jeseite); }
void pruefbeginnSetzen(std::function<void()> probe) { pruefbeginn() = std::move(probe); }

void Seitenpruefer::Zaehlung::anfangen(int groesse, qint64 seiten) {
  seitengroesse = groesse;
  gesehen.assign(size_t(std::max<qint64>(0, seiten)), 0);
  gelesen = 0;
  erstmals = 0;
  tabellenseiten = 0;
}

void Seitenpruefer::Zaehlung::gelesenhaben(const void* daten, int n, qint64 versatz, bool ok) {
  gelesen.fetch_add(1, std::memory_order_relaxed);
  if (!ok || seitengroesse <= 0 || n != seitengroesse || versatz % seitengroesse != 0) return;
  const qint64 seite = versatz / seitengroesse;
  if (seite >= qint64(gesehen.size()) || gesehen[size_t(seite)]) return;
  gesehen[size_t(seite)] = 1;
  // the kind of a tree's page (its header follows the file's header on the first page): 5 and 13 a table's
  const unsigned char art = static_cast<const unsigned char*>(daten)[seite == 0 ? 100 : 0];
  if (art == 0x05 || art == 0x0D) tabellenseiten.fetch_add(1, std::memory_order_relaxed);
  erstmals.fetch_add(1, std::memory_order_relaxed);
}

int Seitenpruefer::prozent() const {
  if (seiten_.load() <= 0) return 0;
  // every page but the free list's leaves, which the check counts without reading them
  const qint64 n = std::max<qint64>(1, seiten_.load() - ungelesen_.load());
  const qint64 k = zaehlung_.gelesen.load(std::memory_order_relaxed);
  // The check reads those pages once and then every table's rows for their constraints: where they
  // are more than its cache holds, the tables' pages a second time. Those are the table pages seen
  // so far and, until every page has been read, each unread page that may yet be one.
  qint64 zweitens = 0;
  if (nachlesen_)
    zweitens = zaehlung_.tabellenseiten.load(std::memory_order_relaxed) +
               std::max<qint64>(0, n - zaehlung_.erstmals.load(std::memory_order_relaxed));
  const qint64 erwartet = n + zweitens;
  // a check that reads more than expected still moves, ever more slowly, and ends before 100
  const qint64 rest = std::max(erwartet - k, std::max<qint64>(1, erwartet / 50));
  const int p = int(std::min<qint64>(99, k * 100 / (k + rest)));
  int alt = gezeigt_.load();
  while (p > alt && !gezeigt_.compare_exchange_weak(alt, p)) {
  }
  return std::max(alt, p);
}

Seitenpruefer::Befund Seitenpruefer::pruefen(const QString& pfad) {
  const char* schicht = dateischicht();
  seiten_ = 0;
  ungelesen_ = 0;
  gezeigt_ = 0;
  grund_.clear();
  zaehlung_.anfangen(0, 0);
  sqlite3* h = nullptr;
  oeffnenderZaehler = &zaehlung_;
  const int offen =
      sqlite3_open_v2(pfad.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, schicht);
  oeffnenderZaehler = nullptr;
  if (offen != SQLITE_OK) {
    sqlite3_close_v2(h);
    grund_ = fehlergrund(offen);
    return Befund::Offen;
  }
  // Waits as the main connection does while a write of the program holds the file.
  sqlite3_busy_timeout(h, 5000);
  {
    std::lock_guard<std::mutex> l(sperre_);
    verbindung_ = h;
  }
  Pruefergebnis ergebnis;
  ergebnis.endcode = SQLITE_INTERRUPT;
  if (!abbruch_) {
    const auto zahl = [h](const char* pragma) {
      sqlite3_stmt* a = nullptr;
      qint64 z = 0;
      if (sqlite3_prepare_v2(h, pragma, -1, &a, nullptr) == SQLITE_OK && sqlite3_step(a) == SQLITE_ROW)
        z = sqlite3_column_int64(a, 0);
      sqlite3_finalize(a);
      return z;
    };
    const qint64 seiten = zahl("PRAGMA page_count"), groesse = zahl("PRAGMA page_size");
    const qint64 cache = zahl("PRAGMA cache_size");  // pages, or KiB when negative
    // The check reads the free list's trunk pages, never their leaves; the engine puts at most a
    // quarter of a page less eight leaves on a trunk.
    const qint64 frei = zahl("PRAGMA freelist_count"), jestamm = std::max<qint64>(2, groesse / 4 - 7);
    ungelesen_ = frei - (frei + jestamm - 1) / jestamm;
    nachlesen_ = groesse > 0 && seiten - ungelesen_ > (cache >= 0 ? cache : -cache * 1024 / groesse);
    zaehlung_.anfangen(int(groesse), seiten);
    seiten_ = seiten;
    ergebnis = pruefungLaufen(h, "PRAGMA quick_check(1)");
  }
  {
    std::lock_guard<std::mutex> l(sperre_);
    verbindung_ = nullptr;
  }
  sqlite3_close_v2(h);
  if (abbruch_) return Befund::Offen;
  // Only damage counts: a check kept waiting or short of memory says why it could not end.
  const Pruefbefund befund = pruefungBeurteilen(ergebnis, pfad);
  if (befund.art == Pruefbefund::Art::Beschaedigt) return Befund::Beschaedigt;
  if (befund.art == Pruefbefund::Art::Gesund) return Befund::Gesund;
  grund_ = befund.text;
  return Befund::Offen;
}

void Seitenpruefer::abbrechen() {
  abbruch_ = true;
  std::lock_guard<std::mutex> l(sperre_);
  if (verbindung_) sqlite3_interrupt(verbindung_);
}

}  // namespace ebrix
