#pragma once
// A disk whose reads fail, under every connection opened while it is the system's default file access
// (the program's file layer passes its reads on to it): every read of a database file answered with the
// code a test sets, or one read refused once.

#include <sqlite3.h>

#include <QByteArray>
#include <atomic>

namespace ebrix::test {

// A disk that answers every read of a database file with the code a test sets (0: reads pass), or that
// refuses one read once: the first at byte einmalVersatz of a file whose name ends in einmalEndung.
inline std::atomic<int> lesecode{0};
// While gezaehlteLesen is 0 or more, every read of a database file counts it up, and the read that brings
// it to nteslesen is refused with SQLITE_IOERR_READ (Nachlesefehler).
inline std::atomic<int> gezaehlteLesen{-1};
inline std::atomic<int> nteslesen{0};
inline std::atomic<qint64> einmalVersatz{-1};
inline QByteArray einmalEndung;
inline sqlite3_vfs* echtesdateisystem = nullptr;

struct Fehlerdatei {
  sqlite3_file basis;
  bool datenbank;  // the database file itself, not its journal
  const char* name;
  sqlite3_file* echt() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
inline Fehlerdatei* als(sqlite3_file* f) { return reinterpret_cast<Fehlerdatei*>(f); }

inline sqlite3_io_methods fehlermethoden() {
  sqlite3_io_methods m{};
  m.iVersion = 1;
  m.xClose = [](sqlite3_file* f) {
    const int rc = als(f)->echt()->pMethods->xClose(als(f)->echt());
    return rc;
  };
  m.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    if (const int code = lesecode.load(); code && als(f)->datenbank) return code;
    if (als(f)->datenbank && gezaehlteLesen.load() >= 0 && ++gezaehlteLesen == nteslesen.load())
      return SQLITE_IOERR_READ;
    qint64 versatz = o;
    if (als(f)->datenbank && QByteArray(als(f)->name).endsWith(einmalEndung) &&
        einmalVersatz.compare_exchange_strong(versatz, -1))
      return SQLITE_IOERR_READ;
    return als(f)->echt()->pMethods->xRead(als(f)->echt(), p, n, o);
  };
  m.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return als(f)->echt()->pMethods->xWrite(als(f)->echt(), p, n, o);
  };
  m.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return als(f)->echt()->pMethods->xTruncate(als(f)->echt(), n); };
  m.xSync = [](sqlite3_file* f, int a) { return als(f)->echt()->pMethods->xSync(als(f)->echt(), a); };
  m.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return als(f)->echt()->pMethods->xFileSize(als(f)->echt(), n); };
  m.xLock = [](sqlite3_file* f, int a) { return als(f)->echt()->pMethods->xLock(als(f)->echt(), a); };
  m.xUnlock = [](sqlite3_file* f, int a) { return als(f)->echt()->pMethods->xUnlock(als(f)->echt(), a); };
  m.xCheckReservedLock = [](sqlite3_file* f, int* r) {
    return als(f)->echt()->pMethods->xCheckReservedLock(als(f)->echt(), r);
  };
  m.xFileControl = [](sqlite3_file* f, int op, void* a) {
    return als(f)->echt()->pMethods->xFileControl(als(f)->echt(), op, a);
  };
  m.xSectorSize = [](sqlite3_file* f) { return als(f)->echt()->pMethods->xSectorSize(als(f)->echt()); };
  m.xDeviceCharacteristics = [](sqlite3_file* f) {
    return als(f)->echt()->pMethods->xDeviceCharacteristics(als(f)->echt());
  };
  return m;
}

inline sqlite3_vfs* fehlerdateisystem() {
  static sqlite3_io_methods methoden = fehlermethoden();
  static sqlite3_vfs v = [] {
    echtesdateisystem = sqlite3_vfs_find(nullptr);
    sqlite3_vfs w = *echtesdateisystem;
    w.iVersion = 1;
    w.pNext = nullptr;
    w.zName = "lesefehler";
    w.szOsFile = int(sizeof(Fehlerdatei)) + echtesdateisystem->szOsFile;
    w.xOpen = [](sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* aus) {
      const int rc = echtesdateisystem->xOpen(echtesdateisystem, name, als(f)->echt(), flags, aus);
      als(f)->datenbank = (flags & SQLITE_OPEN_MAIN_DB) != 0;
      als(f)->name = name;
      f->pMethods = rc == SQLITE_OK ? &methoden : nullptr;
      return rc;
    };
    w.xDelete = [](sqlite3_vfs*, const char* n, int s) { return echtesdateisystem->xDelete(echtesdateisystem, n, s); };
    w.xAccess = [](sqlite3_vfs*, const char* n, int a, int* r) {
      return echtesdateisystem->xAccess(echtesdateisystem, n, a, r);
    };
    w.xFullPathname = [](sqlite3_vfs*, const char* n, int g, char* a) {
      return echtesdateisystem->xFullPathname(echtesdateisystem, n, g, a);
    };
    w.xDlOpen = nullptr;
    w.xDlError = nullptr;
    w.xDlSym = nullptr;
    w.xDlClose = nullptr;
    w.xRandomness = [](sqlite3_vfs*, int n, char* a) { return echtesdateisystem->xRandomness(echtesdateisystem, n, a); };
    w.xSleep = [](sqlite3_vfs*, int n) { return echtesdateisystem->xSleep(echtesdateisystem, n); };
    w.xCurrentTime = [](sqlite3_vfs*, double* t) { return echtesdateisystem->xCurrentTime(echtesdateisystem, t); };
    w.xGetLastError = [](sqlite3_vfs*, int n, char* a) {
      return echtesdateisystem->xGetLastError(echtesdateisystem, n, a);
    };
    return w;
  }();
  return &v;
}

// The failing disk as the system's default while the guard stands: connections opened meanwhile read
// through it. Reads pass until a test sets lesecode; the end of the guard lets them pass again and makes
// the system's own file access the default, for connections opened after it.
struct Fehlerplattenwaechter {
  Fehlerplattenwaechter() { sqlite3_vfs_register(fehlerdateisystem(), 1); }
  ~Fehlerplattenwaechter() {
    lesecode = 0;
    gezaehlteLesen = -1;
    nteslesen = 0;
    einmalVersatz = -1;
    if (echtesdateisystem) sqlite3_vfs_register(echtesdateisystem, 1);
    sqlite3_vfs_unregister(fehlerdateisystem());
  }
  Fehlerplattenwaechter(const Fehlerplattenwaechter&) = delete;
  Fehlerplattenwaechter& operator=(const Fehlerplattenwaechter&) = delete;
};

// Every read made by the first statement on a connection that begins with anfang ("BEGIN" of a booking's
// transaction) is answered with code, until the next statement begins: through the connection's trace.
struct Anweisungslesefehler {
  QByteArray anfang;
  int code = SQLITE_IOERR_READ;
  bool getroffen = false;  // the statement has begun

  static int ereignis(unsigned, void* c, void* p, void*) {
    auto* f = static_cast<Anweisungslesefehler*>(c);
    const bool gemeint = !f->getroffen && QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).trimmed().startsWith(f->anfang);
    f->getroffen = f->getroffen || gemeint;
    lesecode = gemeint ? f->code : 0;
    return 0;
  }
  void an(sqlite3* h) { sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &Anweisungslesefehler::ereignis, this); }
  static void aus(sqlite3* h) {
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    lesecode = 0;
  }
};

// The n-th read (from 1) of a database file after the first statement on a connection that begins with
// nach ("COMMIT" of a booking) is refused with an input/output error, on any connection; reads before it
// and after it pass. Switched on by an, off by aus.
struct Nachlesefehler {
  int n = 1;
  QByteArray nach = "COMMIT";

  static int ereignis(unsigned, void* c, void*, void* x) {
    auto* f = static_cast<Nachlesefehler*>(c);
    if (gezaehlteLesen.load() < 0 && QByteArray(static_cast<const char*>(x)).trimmed().startsWith(f->nach))
      gezaehlteLesen = 0;
    return 0;
  }
  // Whether the n-th read after nach came.
  bool getroffen() const { return gezaehlteLesen.load() >= n; }
  void an(sqlite3* h) {
    gezaehlteLesen = -1;
    nteslesen = n;
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &Nachlesefehler::ereignis, this);
  }
  // Off; the reads counted stay for getroffen until the next an.
  static void aus(sqlite3* h) {
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    nteslesen = 0;
  }
};

}  // namespace ebrix::test
