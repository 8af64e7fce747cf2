/*
 * Opens a Jet or ACE database file through libmdb and reads whole tables into Alttabelle values.
 * The constructor checks in order that the path exists, that the first 20 bytes carry the Jet or
 * ACE signature, that libmdb can open the file, and that the catalog lists at least one user
 * table; each failure throws DatenbankFehler with a German text. The MdbHandle is held as void* in
 * mdb_ and closed by the destructor. tabellelesen binds one buffer per column, fetches every row
 * and turns each raw text into a QVariant through wertaus, by the column kind that alttyp chose.
 */
#include "exchange/altdatenbank.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <vector>

// glib first: mdbtools.h includes it inside its own extern "C".
#include <glib.h>
#include <mdbtools.h>

#include "platform/textdatei.h"

namespace ebrix {

namespace {

MdbHandle* handle(void* p) { return static_cast<MdbHandle*>(p); }

// Maps libmdb column types onto the kinds wertaus converts; any other type becomes Sonstiges and
// its values come back as text.
Alttyp alttyp(int t) {
  switch (t) {
    case MDB_TEXT:
    case MDB_MEMO:
      return Alttyp::Text;
    case MDB_DATETIME:
      return Alttyp::Datum;
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
      return Alttyp::Ganzzahl;
    case MDB_FLOAT:
      return Alttyp::Single;
    case MDB_MONEY:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return Alttyp::Dezimal;
    default:
      return Alttyp::Sonstiges;
  }
}

// A Jet file starts with 00 01 00 00 and "Standard Jet DB" (or "Standard ACE DB" for newer ones).
// Returns 0 when the start of the file was read (*jet says whether it is one), else the system's
// error number: a file that cannot be read is no judgement on its content.
int jetkopflesen(const QString& pfad, bool* jet) {
  const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // A directory can be opened read-only, so it is caught by fstat and reported as EISDIR instead
  // of being read.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return EISDIR;
  }
  char kopf[20];
  ssize_t gelesen = 0;
  // read may return fewer bytes than asked, so it loops; EINTR retries, and end of file stops
  // early, so a file under 20 bytes gives a shorter header that fails the size check below.
  while (gelesen < ssize_t(sizeof kopf)) {
    const ssize_t n = ::read(fd, kopf + gelesen, sizeof kopf - size_t(gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int nummer = errno;
      ::close(fd);
      return nummer;
    }
    if (n == 0) break;
    gelesen += n;
  }
  ::close(fd);
  const QByteArray k(kopf, gelesen);
  *jet = k.size() == 20 && k.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
         (k.mid(4, 15) == "Standard Jet DB" || k.mid(4, 15) == "Standard ACE DB");
  return 0;
}

// Text columns are converted even at length 0, so an empty text and Null both give ""; for the
// other kinds length 0 gives an invalid QVariant (Null). A date, whole number or decimal that does
// not parse falls back to its raw text.
QVariant wertaus(const Altspalte& sp, const char* puffer, int laenge) {
  const QByteArray roh(puffer, laenge);
  if (sp.typ == Alttyp::Text) return QString::fromUtf8(roh);
  if (laenge <= 0) return {};
  switch (sp.typ) {
    case Alttyp::Datum: {
      // Only the first 10 characters are parsed, matching the "%Y-%m-%d" format set in the
      // constructor; anything after them is ignored.
      const QDate d = QDate::fromString(QString::fromLatin1(roh.left(10)), Qt::ISODate);
      return d.isValid() ? QVariant(d) : QVariant(QString::fromUtf8(roh));
    }
    case Alttyp::Ganzzahl: {
      bool ok = false;
      const qint64 n = roh.trimmed().toLongLong(&ok);
      return ok ? QVariant(n) : QVariant(QString::fromUtf8(roh));
    }
    case Alttyp::Single: {
      // The single's own shortest decimal form: 1.3099999 (as printed) is the single 1.31.
      const float f = std::strtof(roh.constData(), nullptr);
      char kurz[32];
      const auto r = std::to_chars(kurz, kurz + sizeof kurz, f);
      double d = 0;
      std::from_chars(kurz, r.ptr, d);  // to_chars wrote a point, whatever the C locale reads
      return d;
    }
    case Alttyp::Dezimal: {
      bool ok = false;
      const double d = roh.trimmed().toDouble(&ok);
      return ok ? QVariant(d) : QVariant(QString::fromUtf8(roh));
    }
    default:
      return QString::fromUtf8(roh);
  }
}

}  // namespace

// Linear search; the first case-blind match wins.
int Alttabelle::spalte(const QString& n) const {
  for (int i = 0; i < spalten.size(); ++i)
    if (spalten[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

Altdatenbank::Altdatenbank(const QString& pfad) : pfad_(pfad) {
  const QString name = QFileInfo(pfad).fileName();
  // Only a name that is not there at all is missing; one that cannot be reached or read is told
  // with its reason, never as a damaged or foreign file.
  struct stat info {};
  // stat follows symbolic links, so a dangling link fails with ENOENT too; the isSymLink check
  // sends that case to the read-error text instead of "nicht vorhanden".
  if (::stat(QFile::encodeName(pfad).constData(), &info) != 0) {
    const int nummer = errno;
    if ((nummer == ENOENT || nummer == ENOTDIR) && !QFileInfo(pfad).isSymLink())
      throw DatenbankFehler(QString("Die Datei \"%1\" ist nicht vorhanden.").arg(pfad));
    throw DatenbankFehler(dateilesefehler(pfad, nummer));
  }
  bool jet = false;
  // A header that cannot be read is reported with its system reason, not as a foreign file.
  if (const int nummer = jetkopflesen(pfad, &jet); nummer != 0) throw DatenbankFehler(dateilesefehler(pfad, nummer));
  if (!jet)
    throw DatenbankFehler(QString("Die Datei \"%1\" ist keine Datenbank von EBRIX 1.0 oder beschädigt.").arg(name));
  const QByteArray lokal = QFile::encodeName(pfad);
  MdbHandle* mdb = mdb_open(lokal.constData(), MDB_NOFLAGS);
  if (!mdb) throw DatenbankFehler(QString("Die Datei \"%1\" kann nicht geöffnet werden.").arg(name));
  mdb_ = mdb;
  // Dates come out as ISO text so that wertaus can parse them with Qt::ISODate.
  mdb_set_date_fmt(mdb, "%Y-%m-%d");
  GPtrArray* katalog = mdb_read_catalog(mdb, MDB_TABLE);
  if (katalog) {
    for (guint i = 0; i < katalog->len; ++i) {
      auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(katalog, i));
      // mdb_is_user_table leaves out the system tables; only user tables are kept, in catalog
      // order.
      if (e->object_type == MDB_TABLE && mdb_is_user_table(e)) tabellen_ << QString::fromUtf8(e->object_name);
    }
  }
  // The handle is closed here because a destructor does not run when its constructor throws.
  if (tabellen_.isEmpty()) {
    mdb_close(mdb);
    mdb_ = nullptr;
    throw DatenbankFehler(QString("Die Datei \"%1\" enthält keine lesbaren Tabellen; sie ist beschädigt.").arg(name));
  }
}

Altdatenbank::~Altdatenbank() {
  if (mdb_) mdb_close(handle(mdb_));
}

QStringList Altdatenbank::tabellen() const { return tabellen_; }

bool Altdatenbank::tabellevorhanden(const QString& name) const {
  return tabellen_.contains(name, Qt::CaseInsensitive);
}

Alttabelle Altdatenbank::tabellelesen(const QString& name) {
  QString echt;
  // Finds the stored spelling for the case-blind name; when several differ only by case, the last
  // one wins.
  for (const QString& t : tabellen_)
    if (t.compare(name, Qt::CaseInsensitive) == 0) echt = t;
  if (echt.isEmpty())
    throw DatenbankFehler(QString("In der alten Datenbank fehlt die Tabelle \"%1\".").arg(name));
  MdbHandle* mdb = handle(mdb_);
  QByteArray n = echt.toUtf8();
  // The table definition is freed through mdb_free_tabledef on every exit, the throws included.
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> tab(mdb_read_table_by_name(mdb, n.data(), MDB_TABLE),
                                                           mdb_free_tabledef);
  if (!tab || !mdb_read_columns(tab.get()))
    throw DatenbankFehler(QString("Die Tabelle \"%1\" der alten Datenbank kann nicht gelesen werden.").arg(echt));
  Alttabelle t;
  t.name = echt;
  const int anzahl = int(tab->num_cols);
  // One MDB_BIND_SIZE buffer per column; each fetched row overwrites it and stores the value's
  // length in laengen. mdb_bind_column counts columns from 1, hence i + 1.
  std::vector<std::vector<char>> puffer(anzahl, std::vector<char>(MDB_BIND_SIZE));
  std::vector<int> laengen(anzahl, 0);
  for (int i = 0; i < anzahl; ++i) {
    auto* c = static_cast<MdbColumn*>(g_ptr_array_index(tab->columns, i));
    t.spalten << Altspalte{QString::fromUtf8(c->name), alttyp(c->col_type), c->is_long_auto != 0};
    mdb_bind_column(tab.get(), i + 1, puffer[i].data(), &laengen[i]);
  }
  mdb_rewind_table(tab.get());
  while (mdb_fetch_row(tab.get())) {
    QVector<QVariant> zeile(anzahl);
    for (int i = 0; i < anzahl; ++i) {
      // Keeps the length inside the buffer with one byte to spare; a negative length becomes 0,
      // which wertaus reads as Null or "".
      const int l = std::clamp(laengen[i], 0, int(MDB_BIND_SIZE) - 1);
      zeile[i] = wertaus(t.spalten[i], puffer[i].data(), l);
    }
    t.zeilen << zeile;
  }
  return t;
}

}  // namespace ebrix
