/*
 * A list widget, Gitter, is built on a QTableView whose rows and cells live in Intern, the
 * Gitterzeilen row store. GitterModell only presents that store to the view, and Gitteransicht is
 * the view. Every wholesale replacement of rows and columns goes through ersetzen: it wraps the
 * change in a model reset, then restores widths and the view's current index and reports the
 * current row. The grid keeps marks and the current row itself with selection off: mouse presses
 * arrive through eventFilter and keyboard moves through currentChanged, while the counter intern
 * keeps the grid's own index moves from counting as user moves. When bound to a table, edits and
 * deletes are written back by rowid.
 */
#include "platform/gitter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QProcess>
#include <QString>
#include <QStringView>
#include <QTableView>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/abfragetext.h"
#include "platform/anwendung.h"
#include "platform/datenbank.h"
#include "platform/gitterbreiten.h"
#include "platform/gitterdelegat.h"
#include "platform/gitterzeilenkopf.h"
#include "platform/spaltenspeicher.h"
#include "platform/textdatei.h"
#include "platform/zahltext.h"

namespace ebrix {

namespace {

// Widths are kept in twips and turned into pixels at 15 each: a 100-pixel section is stored as
// 1500.
constexpr int kTwipsJePixel = 15;
// The name of the rowid result field that the bound datensatzquelle puts first in its query;
// result column 0 therefore never becomes a grid column.
const QString kSchluesselfeld = QStringLiteral("__gitterschluessel");

}  // namespace

// Outside the anonymous namespace: Gitter::Intern, which has external linkage, holds it.
struct Gitterspalte {
  // The field name used for lookup by name, for database writes, for saved widths and for the
  // editor's length limit; titel is the header caption.
  QString schluessel;
  QString titel;
  // 1 right, 2 centred, anything else left, as read by GitterModell::data.
  int ausrichtung = 0;
  int typ = 0;
  int breite = 0;  // twips, 0 = default
  // 0 unsorted, 1 ascending, 2 descending, as set by spaltesortieren and cleared by ersetzen.
  int sortierzustand = 0;
};

// ------------------------------------------------------------------------------------ model

class GitterModell : public QAbstractTableModel {
 public:
  // q_ is used for signals and the palette, d_ for the row store; the grid is the Qt parent, but
  // ~Gitter deletes the model itself.
  GitterModell(Gitter* gitter, Gitter::Intern* d) : QAbstractTableModel(gitter), q_(gitter), d_(d) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& wert, int role) override;

  using QAbstractTableModel::beginInsertColumns;
  using QAbstractTableModel::beginInsertRows;
  using QAbstractTableModel::beginRemoveRows;
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::changePersistentIndex;
  using QAbstractTableModel::endInsertColumns;
  using QAbstractTableModel::endInsertRows;
  using QAbstractTableModel::endRemoveRows;
  using QAbstractTableModel::endResetModel;
  using QAbstractTableModel::persistentIndexList;

 private:
  Gitter* q_;
  Gitter::Intern* d_;
};

// The state shared by the model, the view, the delegate and the row-header callbacks; they all
// hold a raw pointer to it.
struct Gitter::Intern : Gitterzeilen {
  QTableView* ansicht = nullptr;
  GitterModell* modell = nullptr;
  std::vector<Gitterspalte> spalten;
  // Both hashes map case-folded text, so lookup by name ignores case; indexNeu must run after
  // every change to spalten.
  QHash<QString, int> schluesselindex;  // folded key -> column index
  QHash<QString, int> titelindex;       // folded caption -> column index

  Datenbank* db = nullptr;
  QString tabelle;

  // aktuell counts from 0 and gemeldet from 1, so aktuell + 1 is compared with gemeldet.
  int aktuell = -1;   // row index, -1 none
  int gemeldet = 0;   // last current row reported by zeilegewechselt (from 1)
  int anker = -1;     // start of a shift range
  // Count of marked rows, kept in step with each Zeile's flag by markSetzen, alleMarkenLoeschen
  // and markenZaehlen.
  int markiert = 0;
  // Marked row indexes in ascending order, rebuilt by marken() only when marklisteGueltig is
  // false; any change of marks or row order must clear that flag.
  mutable std::vector<int> markliste;
  mutable bool marklisteGueltig = false;

  bool sperre = false;
  bool ausstehend = false;  // rows added under the drawing hold, not yet shown
  int intern = 0;           // > 0 while the grid itself moves the view's current index
  // True while the grid itself resizes sections, so that sectionResized does not store those sizes
  // as the user's widths.
  bool breitenIntern = false;

  bool darfLoeschen = false;
  bool darfBearbeiten = false;
  bool mehrfach = false;
  bool sortierbar = false;
  std::function<bool()> loeschpruefung;

  int kopfspalte = 0;  // column whose cells the row headers show, from 1; 0 for row numbers
  QString titel;
  int jeSeite = 0;
  bool seitenzahlen = false;

  // The loop walks backwards so that with duplicate folded names the lowest index wins, since
  // QHash::insert replaces the value. With "Name" at 2 and at 5, 5 is inserted first and then 2,
  // so a lookup gives 2.
  void indexNeu() {
    schluesselindex.clear();
    titelindex.clear();
    for (int i = int(spalten.size()) - 1; i >= 0; --i) {
      schluesselindex.insert(spalten[size_t(i)].schluessel.toCaseFolded(), i);
      titelindex.insert(spalten[size_t(i)].titel.toCaseFolded(), i);
    }
  }
  // A key match wins over a caption match; -1 when neither matches.
  int spaltenindex(const QString& name) const {
    const QString f = name.toCaseFolded();
    auto it = schluesselindex.constFind(f);
    if (it != schluesselindex.cend()) return it.value();
    it = titelindex.constFind(f);
    if (it != titelindex.cend()) return it.value();
    return -1;
  }
  // The only single-row path that keeps the count right; it returns early on no change so that the
  // count never moves twice for one row.
  void markSetzen(int r, bool an) {
    Zeile& z = zeilen[size_t(r)];
    if (z.markiert == an) return;
    z.markiert = an;
    markiert += an ? 1 : -1;
    marklisteGueltig = false;
  }
  void alleMarkenLoeschen() {
    // Returning early when nothing is marked spares a walk over every row.
    if (markiert == 0) return;
    for (Zeile& z : zeilen) z.markiert = false;
    markiert = 0;
    marklisteGueltig = false;
  }
  // Recounts after the whole row store has been replaced, when the count cannot be adjusted row by
  // row.
  void markenZaehlen() {
    markiert = 0;
    for (const Zeile& z : zeilen) markiert += z.markiert ? 1 : 0;
    marklisteGueltig = false;
  }
  // Marks exactly the rows from the anchor to r.
  void bereichMarkieren(int r) {
    alleMarkenLoeschen();
    // Inclusive at both ends: anchor 5 and r 2 mark rows 2 to 5, four rows. Callers make sure the
    // anchor is at least 0.
    for (int i = std::min(anker, r); i <= std::max(anker, r); ++i) markSetzen(i, true);
  }
  // A click on row r: alone it marks only r; Ctrl toggles r; Shift marks from the anchor to r;
  // the right button on a marked row keeps the marks for the popup. Row r becomes current.
  void klicken(int r, Qt::KeyboardModifiers m, int knopf) {
    // Button codes are 1 left, 2 right and 4 middle, as eventFilter gives them. A right click on a
    // marked row changes no marks and no anchor. A right or middle click on an unmarked row falls
    // to the last branch, as does Shift with no anchor.
    if (knopf == 2 && zeilen[size_t(r)].markiert) {
    } else if (knopf == 1 && mehrfach && (m & Qt::ControlModifier)) {
      markSetzen(r, !zeilen[size_t(r)].markiert);
      anker = r;
    } else if (knopf == 1 && mehrfach && (m & Qt::ShiftModifier) && anker >= 0) {
      bereichMarkieren(r);
    } else {
      alleMarkenLoeschen();
      markSetzen(r, true);
      anker = r;
    }
    aktuell = r;
  }
  // The reference stays valid until the next rebuild; the mutable cache lets const readers such as
  // markiertezeile use it.
  const std::vector<int>& marken() const {
    if (!marklisteGueltig) {
      markliste.clear();
      markliste.reserve(size_t(markiert));
      for (int r = 0; r < int(zeilen.size()); ++r)
        if (zeilen[size_t(r)].markiert) markliste.push_back(r);
      marklisteGueltig = true;
    }
    return markliste;
  }
};

int GitterModell::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent has no children.
  return parent.isValid() ? 0 : int(d_->zeilen.size());
}

int GitterModell::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(d_->spalten.size());
}

QVariant GitterModell::data(const QModelIndex& index, int role) const {
  // Only the row is checked; the column comes from the view within columnCount.
  if (!index.isValid() || index.row() >= int(d_->zeilen.size())) return {};
  const Zeile& z = d_->zeilen[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // Display and edit text are the same, so an editor opens holding the cell's text.
      return d_->zelle(z, index.column()).toString();
    case Qt::TextAlignmentRole: {
      const int a = d_->spalten[size_t(index.column())].ausrichtung;
      const Qt::Alignment h = a == 1 ? Qt::AlignRight : a == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
      return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
      // With the view's own selection off, marked rows are painted through these roles in the
      // palette's active highlight colours.
      if (z.markiert) return q_->palette().brush(QPalette::Active, QPalette::Highlight);
      return {};
    case Qt::ForegroundRole:
      if (z.markiert) return q_->palette().brush(QPalette::Active, QPalette::HighlightedText);
      return {};
    default:
      return {};
  }
}

QVariant GitterModell::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
  if (o == Qt::Horizontal) {
    if (section < 0 || section >= int(d_->spalten.size())) return {};
    return d_->spalten[size_t(section)].titel;
  }
  // The header shows the text of the cell in kopfspalte (stored from 1, hence the -1) or the row
  // number from 1. A zeilenkopftext handler may then rewrite it through the pointer; it gets the
  // row from 1.
  QString text = d_->kopfspalte > 0 && section >= 0 && section < int(d_->zeilen.size())
                     ? d_->zelle(section, d_->kopfspalte - 1).toString()
                     : QString::number(section + 1);
  emit q_->zeilenkopftext(section + 1, &text);
  return text;
}

Qt::ItemFlags GitterModell::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const QString& feld = d_->spalten[size_t(index.column())].schluessel;
  // In a bound grid, a column keyed "ID" in any case cannot be edited; in an unbound grid every
  // column can.
  if (!(d_->db && feld.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)) f |= Qt::ItemIsEditable;
  return f;
}

bool GitterModell::setData(const QModelIndex& index, const QVariant& wert, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= int(d_->zeilen.size())) return false;
  Zeile& z = d_->zeilen[size_t(index.row())];
  const int c = index.column();
  QString text = wert.toString();
  // Only a new row's text is trimmed; existing rows keep their spaces.
  if (z.neu) text = text.trimmed();
  // Unchanged text on an existing row counts as success without a write.
  if (!z.neu && d_->zelle(z, c) == text) return true;
  if (d_->db) {
    const QString& feld = d_->spalten[size_t(c)].schluessel;
    try {
      const Spalte* sp = d_->db->spalte(d_->tabelle, feld);
      // A field the table does not know rejects the edit.
      if (!sp) return false;
      QVariant gespeichert;
      // Blank text leaves gespeichert invalid, which is written as an empty value.
      if (!text.trimmed().isEmpty()) {
        switch (sp->typ) {
          case Feldtyp::Long:
          case Feldtyp::Integer:
          case Feldtyp::Short:
          case Feldtyp::Single:
          case Feldtyp::Currency: {
            const double v = zahlAusText(text);
            // Text that does not parse as a number is reported through the catch below, and the
            // cell keeps its old text.
            if (std::isnan(v))
              throw DatenbankFehler(QString("\"%1\" ist keine Zahl für das Feld \"%2\".").arg(text, sp->name));
            gespeichert = v;
            break;
          }
          default:
            gespeichert = text;
        }
      }
      // The first non-empty entry in a new row inserts a record holding only that field. The
      // returned rowid becomes the row's key, so later edits of the row take the UPDATE path.
      if (z.neu) {
        if (text.isEmpty()) return true;  // an empty entry is dropped when the editor closes
        Felder f;
        f.append({sp->name, gespeichert});
        z.schluessel = d_->db->einfuegen(d_->tabelle, f);
        z.neu = false;
      } else if (z.schluessel != 0) {
        // speicherwert turns the value into its stored form; the table and field names go through
        // bezeichner before they enter the SQL text.
        const QVariant v = d_->db->speicherwert(d_->tabelle, sp->name, gespeichert);
        d_->db->ausfuehren(QString("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                               .arg(d_->db->bezeichner(d_->tabelle), d_->db->bezeichner(d_->tabelle, sp->name)),
                           {v, z.schluessel});
      } else {
        // An existing row without a record key cannot be written.
        return false;
      }
    } catch (const DatenbankFehler& e) {
      // The user is told, and returning false leaves the cell as it was, since zelleSetzen is not
      // reached.
      datenbankfehlerSagen(e);
      return false;
    }
  } else if (z.neu) {
    // An unbound new row with empty text stays new, and the closeEditor handler removes it.
    if (text.isEmpty()) return true;
    z.neu = false;
  }
  d_->zelleSetzen(z, c, text);
  // The whole row is reported as changed, not only the edited cell.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  return true;
}

// The grid's view. Tab leaves the list for the next control, as in every other box of a window;
// arrows move from row to row. A first focus makes no row current: Qt would take the first cell,
// and the mark follows the current row, so a window would open with a row marked.
class Gitteransicht : public QTableView {
 public:
  // With tab navigation off, Tab leaves the view instead of moving between cells.
  Gitteransicht(Gitter::Intern* d, QWidget* parent) : QTableView(parent), d_(d) { setTabKeyNavigation(false); }

 protected:
  void focusInEvent(QFocusEvent* e) override;

 private:
  Gitter::Intern* d_;
};

void Gitteransicht::focusInEvent(QFocusEvent* e) {
  const bool keine = !currentIndex().isValid();
  // Raising intern makes the currentChanged handler ignore the index that Qt sets on focus. If no
  // index was current before, the new one is cleared again at once.
  ++d_->intern;
  QTableView::focusInEvent(e);
  if (keine && currentIndex().isValid()) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  --d_->intern;
}

// ------------------------------------------------------------------------------------ Spaltenobjekt

bool Spaltenobjekt::gueltig() const { return gitter_ && spalte_ >= 1 && spalte_ <= gitter_->spaltenanzahl(); }

// Each accessor returns an empty text or 0 for a column object whose number is out of range.
QString Spaltenobjekt::schluessel() const { return gueltig() ? gitter_->d->spalten[size_t(spalte_ - 1)].schluessel : QString(); }

QString Spaltenobjekt::titel() const { return gueltig() ? gitter_->d->spalten[size_t(spalte_ - 1)].titel : QString(); }

int Spaltenobjekt::ausrichtung() const { return gueltig() ? gitter_->d->spalten[size_t(spalte_ - 1)].ausrichtung : 0; }

void Spaltenobjekt::ausrichtung(int wert) {
  if (!gueltig()) return;
  gitter_->d->spalten[size_t(spalte_ - 1)].ausrichtung = wert;
  // Alignment is read at paint time through data(), so a repaint is enough.
  gitter_->d->ansicht->viewport()->update();
}

int Spaltenobjekt::typ() const { return gueltig() ? gitter_->d->spalten[size_t(spalte_ - 1)].typ : 0; }

void Spaltenobjekt::typ(int wert) {
  // The type is only stored here; sorting and search read it.
  if (gueltig()) gitter_->d->spalten[size_t(spalte_ - 1)].typ = wert;
}

int Spaltenobjekt::breite() const {
  if (!gueltig()) return 0;
  const int b = gitter_->d->spalten[size_t(spalte_ - 1)].breite;
  // A column with no width of its own reports its current pixel size in twips.
  return b > 0 ? b : gitter_->d->ansicht->horizontalHeader()->sectionSize(spalte_ - 1) * kTwipsJePixel;
}

void Spaltenobjekt::breite(int twips) {
  if (!gueltig()) return;
  // Clamped to 0..kHoechstbreite; 0 gives the column its caption width again in breitenAnwenden.
  gitter_->d->spalten[size_t(spalte_ - 1)].breite = std::clamp(twips, 0, kHoechstbreite);
  gitter_->breitenAnwenden();
}

// ------------------------------------------------------------------------------------ Gitter

Gitter::Gitter(QWidget* parent) : QWidget(parent), d(std::make_unique<Intern>()) {
  // The view and the model get the raw d pointer; the destructor must delete both before d goes.
  d->ansicht = new Gitteransicht(d.get(), this);
  d->modell = new GitterModell(this, d.get());
  // The first callback tells the header whether it may show plain numbers: no key column and no
  // handler connected. The second gives a row's key cell as a view. It declines (false) once a
  // handler is connected, so the text then comes through headerData and its signal.
  d->ansicht->setVerticalHeader(new Zeilenkopf(
      [this] { return d->kopfspalte == 0 && !isSignalConnected(QMetaMethod::fromSignal(&Gitter::zeilenkopftext)); },
      [this](int zeile, QStringView* text) {
        if (d->kopfspalte == 0 || zeile >= int(d->zeilen.size()) ||
            isSignalConnected(QMetaMethod::fromSignal(&Gitter::zeilenkopftext)))
          return false;
        *text = d->zelle(zeile, d->kopfspalte - 1);
        return true;
      },
      d->ansicht));
  d->ansicht->setModel(d->modell);
  // A text field of the bound table takes no more characters than the field holds.
  d->ansicht->setItemDelegate(new GitterDelegat(
      [this](int spalte) {
        // The delegate's length limit is the field width of a bound text field; for any other
        // column or an unbound grid it is 0.
        const Spalte* sp = d->db ? d->db->spalte(d->tabelle, d->spalten[size_t(spalte)].schluessel) : nullptr;
        return sp && sp->typ == Feldtyp::Text ? sp->breite : 0;
      },
      this));
  // Marks replace Qt's selection. No key opens an editor until allowedit sets triggers.
  d->ansicht->setSelectionMode(QAbstractItemView::NoSelection);
  d->ansicht->setEditTriggers(QAbstractItemView::NoEditTriggers);
  d->ansicht->setWordWrap(false);
  // A fixed row height of the font's height plus 6 pixels.
  d->ansicht->verticalHeader()->setDefaultSectionSize(d->ansicht->fontMetrics().height() + 6);
  d->ansicht->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Captions react to clicks only once autosort is on.
  d->ansicht->horizontalHeader()->setSectionsClickable(false);
  d->ansicht->horizontalHeader()->setHighlightSections(false);
  d->ansicht->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(d->ansicht);

  // Keys are filtered on the view, mouse events on its viewport.
  d->ansicht->installEventFilter(this);
  d->ansicht->viewport()->installEventFilter(this);

  connect(d->ansicht->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& neu, const QModelIndex&) {
            // Moves made by the grid itself are ignored. A mouse press has already set aktuell in
            // klicken, so for it r equals aktuell and nothing happens twice.
            if (d->intern > 0) return;
            const int r = neu.isValid() ? neu.row() : -1;
            if (r == d->aktuell) return;
            d->aktuell = r;
            if (r >= 0) {
              // Keyboard: the mark follows the focus; Shift extends, Ctrl moves the focus only.
              const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
              if (d->mehrfach && (m & Qt::ShiftModifier) && d->anker >= 0) {
                d->bereichMarkieren(r);
              } else if (!(d->mehrfach && (m & Qt::ControlModifier))) {
                d->alleMarkenLoeschen();
                d->markSetzen(r, true);
                d->anker = r;
              }
              d->ansicht->viewport()->update();
              emit markierunggeaendert();
            }
            // A current row that went to none (r = -1) is also reported, as 0.
            aktuellePruefen();
          });
  // A user's resize is stored in twips and reported with the column counted from 1; breitenIntern
  // screens out the grid's own resizes.
  connect(d->ansicht->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int neu) {
    if (d->breitenIntern || spalte < 0 || spalte >= int(d->spalten.size())) return;
    d->spalten[size_t(spalte)].breite = neu * kTwipsJePixel;
    emit spaltenbreitegeaendert(spalte + 1, neu * kTwipsJePixel);
  });
  connect(d->ansicht->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
    if (!d->sortierbar || spalte < 0 || spalte >= int(d->spalten.size())) return;
    // Each click toggles ascending and descending: the first click sorts ascending (1), the next
    // descending (2), the third ascending again.
    spaltesortieren(spalte + 1, d->spalten[size_t(spalte)].sortierzustand == 1 ? 2 : 1);
    emit sortiert();
  });
  connect(d->ansicht->verticalHeader(), &QHeaderView::sectionPressed, this, [this](int zeile) {
    if (zeile < 0 || zeile >= int(d->zeilen.size())) return;
    // A press on a row header acts as a left click with the current modifiers; nachReset then
    // moves the view's index without it counting as a user move.
    d->klicken(zeile, QGuiApplication::keyboardModifiers(), 1);
    nachReset();
    emit markierunggeaendert();
    aktuellePruefen();
    emit mausereignis(1);
  });
  // A right click raises mausereignis(2) on the press and this on the context request; the
  // keyboard's menu key raises only this one, also with 2, so that it opens the same popup.
  connect(d->ansicht, &QWidget::customContextMenuRequested, this, [this](const QPoint&) { emit kontextereignis(2); });
  connect(d->ansicht->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this](QWidget*, QAbstractItemDelegate::EndEditHint) {
    // A typed new row that was left empty (or abandoned with Esc) goes again.
    for (int r = int(d->zeilen.size()) - 1; r >= 0; --r) {
      if (!d->zeilen[size_t(r)].neu) continue;
      d->zeilen[size_t(r)].neu = false;
      d->zeilen[size_t(r)].schluessel = 0;
      zeileloeschen(r + 1);
    }
  });
}

Gitter::~Gitter() {
  // The view sends events and signals while it is taken apart; none may reach this grid then.
  d->ansicht->viewport()->removeEventFilter(this);
  d->ansicht->removeEventFilter(this);
  // Each sender drops every connection it has to this grid.
  d->ansicht->selectionModel()->disconnect(this);
  d->ansicht->horizontalHeader()->disconnect(this);
  d->ansicht->verticalHeader()->disconnect(this);
  d->ansicht->itemDelegate()->disconnect(this);
  d->ansicht->disconnect(this);
  // The view, its delegate and the model read d; they go before it.
  QAbstractItemDelegate* delegat = d->ansicht->itemDelegate();
  delete d->ansicht;
  delete delegat;
  delete d->modell;
}

// A row-header handler connected or gone changes the texts the row headers must hold.
void Gitter::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&Gitter::zeilenkopftext))
    static_cast<Zeilenkopf*>(d->ansicht->verticalHeader())->neuMessen();
}

void Gitter::disconnectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&Gitter::zeilenkopftext) && d)
    static_cast<Zeilenkopf*>(d->ansicht->verticalHeader())->neuMessen();
}

void Gitter::zeilenkopfspalte(int spalte) {
  // A negative column counts as 0, row numbers. The header is measured again because its text
  // width changes.
  const int neu = std::max(0, spalte);
  if (neu == d->kopfspalte) return;
  d->kopfspalte = neu;
  static_cast<Zeilenkopf*>(d->ansicht->verticalHeader())->neuMessen();
  d->ansicht->verticalHeader()->viewport()->update();
}

int Gitter::zeilenkopfspalte() const { return d->kopfspalte; }

void Gitter::speicherordnerSetzen(const QString& ordner) { spaltenbreitenordnerSetzen(ordner); }

QString Gitter::speicherordner() { return spaltenbreitenordner(); }

QTableView* Gitter::ansicht() const { return d->ansicht; }

void Gitter::aktuellePruefen() {
  const int a = aktuellezeile();
  // zeilegewechselt fires only when the current row, counted from 1, differs from the one last
  // reported; 0 means none.
  if (a == d->gemeldet) return;
  d->gemeldet = a;
  emit zeilegewechselt(a);
}

// Puts the view's current index on d->aktuell without it counting as a user move.
void Gitter::nachReset() {
  ++d->intern;
  QItemSelectionModel* sm = d->ansicht->selectionModel();
  // A current row past the end is clamped to the last row, or to -1 when the list is empty.
  if (d->aktuell >= int(d->zeilen.size())) d->aktuell = int(d->zeilen.size()) - 1;
  if (d->aktuell >= 0 && !d->spalten.empty()) {
    // The column of the view's existing current index is kept while it is still valid; otherwise
    // column 0 is used.
    int spalte = sm->currentIndex().isValid() ? sm->currentIndex().column() : 0;
    if (spalte >= int(d->spalten.size())) spalte = 0;
    const QModelIndex i = d->modell->index(d->aktuell, spalte);
    sm->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // Scrolling only while the grid is visible.
    if (isVisible()) d->ansicht->scrollTo(i);
  } else {
    sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  --d->intern;
  d->ansicht->viewport()->update();
}

void Gitter::breitenAnwenden() {
  // Set so that sectionResized does not store these resizes as the user's widths.
  d->breitenIntern = true;
  QHeaderView* h = d->ansicht->horizontalHeader();
  for (int i = 0; i < int(d->spalten.size()); ++i) {
    const int b = std::min(d->spalten[size_t(i)].breite, kHoechstbreite);
    // Without a width of its own a column is wide enough for its caption.
    h->resizeSection(i, b > 0 ? std::max(1, (b + kTwipsJePixel / 2) / kTwipsJePixel)
                              : std::max(h->defaultSectionSize(), h->sectionSizeHint(i)));
  }
  d->breitenIntern = false;
}

static void modellNeu(Gitter::Intern* d) {
  // One reset makes rows added under the drawing hold known to the view at once.
  d->modell->beginResetModel();
  d->modell->endResetModel();
  d->ausstehend = false;
}

// After a big list was replaced, the freed blocks go back to the system (glibc keeps them
// otherwise, and the program would stay as big as its biggest list).
static void speicherZurueckgeben(size_t zeilen) {
#ifdef __GLIBC__
  // The threshold is 50000 rows; malloc_trim(0) hands freed heap memory back to the system.
  if (zeilen >= 50000) malloc_trim(0);
#else
  Q_UNUSED(zeilen);
#endif
}

// ---- filling

void Gitter::ersetzen(const std::function<void()>& fuellen, Datenbank* db, const QString& tabelle) {
  // fuellen runs inside the reset, so the view never sees rows and columns half replaced. The old
  // compact store is dropped first, and fuellen may set a new one.
  d->modell->beginResetModel();
  d->kompakt.reset();
  fuellen();
  d->indexNeu();
  for (Gitterspalte& s : d->spalten) s.sortierzustand = 0;
  d->db = db;
  d->tabelle = db ? tabelle : QString();
  // After a replacement no row is current and there is no anchor; aktuellePruefen then reports 0
  // if a row was reported before.
  d->aktuell = -1;
  d->anker = -1;
  d->markenZaehlen();
  d->modell->endResetModel();
  d->ausstehend = false;
  // The columns' sort states were cleared above, so the indicator goes too.
  d->ansicht->horizontalHeader()->setSortIndicatorShown(false);
  breitenAnwenden();
  nachReset();
  aktuellePruefen();
}

void Gitter::gitterleeren(bool spaltenauch) {
  // No database is passed, so clearing also drops any binding; shrink_to_fit releases the row
  // vector's capacity.
  ersetzen([&] {
    d->zeilen.clear();
    d->zeilen.shrink_to_fit();
    if (spaltenauch) d->spalten.clear();
  });
}

void Gitter::zeichnensperren(bool an) {
  if (an == d->sperre) return;
  d->sperre = an;
  // Under the hold, drawing stops and zeilehinzufuegen inserts without model signals. Releasing
  // the hold turns any such rows into one reset.
  d->ansicht->setUpdatesEnabled(!an);
  if (!an && d->ausstehend) {
    modellNeu(d.get());
    breitenAnwenden();
    nachReset();
  }
}

void Gitter::neuzeichnen() { d->ansicht->viewport()->update(); }

void Gitter::bindungsmodus(bool) {}

int Gitter::spaltehinzufuegen(const QString& schluessel, const QString& titel, int ausrichtung, int typ) {
  // Rows added under the hold are first made known by a reset, so that the column insert starts
  // from the model's true state. Every change below that signals the model does the same.
  if (d->ausstehend) modellNeu(d.get());
  const int n = int(d->spalten.size());
  d->modell->beginInsertColumns(QModelIndex(), n, n);
  Gitterspalte s;
  s.schluessel = schluessel;
  s.titel = titel;
  s.ausrichtung = ausrichtung;
  s.typ = typ;
  d->spalten.push_back(s);
  d->indexNeu();
  d->modell->endInsertColumns();
  breitenAnwenden();
  // The first column gives a current row its index in the view, which needs at least one column.
  if (n == 0) nachReset();
  // Returns the new column's number counted from 1.
  return n + 1;
}

void Gitter::zeilehinzufuegen(const QString& text, int vorzeile) {
  const int n = int(d->zeilen.size());
  // vorzeile counts from 1 and inserts before that row; anything out of range appends. With 3
  // rows, vorzeile 2 gives pos 1, while 0 or 4 give pos 3.
  const int pos = (vorzeile >= 1 && vorzeile <= n) ? vorzeile - 1 : n;
  if (d->sperre) {
    d->zeilen.insert(d->zeilen.begin() + pos, Zeile::ausTabtext(text));
    // No insert signals go out here: the model stays out of step until modellNeu runs.
    d->ausstehend = true;
  } else {
    d->modell->beginInsertRows(QModelIndex(), pos, pos);
    d->zeilen.insert(d->zeilen.begin() + pos, Zeile::ausTabtext(text));
    d->modell->endInsertRows();
  }
  // Rows at pos and after move down one; the current row and the anchor follow their rows, and the
  // mark list is stale.
  if (pos < n) {
    if (d->aktuell >= pos) ++d->aktuell;
    if (d->anker >= pos) ++d->anker;
    d->marklisteGueltig = false;
  }
}

// An unbound list from any query: every result column becomes a grid column, typed as date or
// text.
void Gitter::datensatzquelle(Abfrage& abfrage) {
  const int n = abfrage.spaltenanzahl();
  std::vector<Gitterspalte> spalten;
  std::vector<Zeile> zeilen;
  std::vector<int> zahlen, werte;
  for (int i = 0; i < n; ++i) {
    Gitterspalte s;
    s.schluessel = s.titel = abfrage.spaltenname(i);
    s.typ = abfrage.istdatum(i) ? Datum : Text;
    spalten.push_back(s);
  }
  std::shared_ptr<Kompaktspeicher> speicher = kompaktLesen(abfrage, 0, &zeilen, &werte, &zahlen);
  // A result column holding only numbers sorts as numbers.
  for (int i = 0; i < n; ++i)
    if (spalten[size_t(i)].typ == Text && werte[size_t(i)] > 0 && zahlen[size_t(i)] == werte[size_t(i)])
      spalten[size_t(i)].typ = Zahl;
  // No database is passed, so edits to this list are not written anywhere.
  ersetzen([&] {
    d->spalten = std::move(spalten);
    d->zeilen = std::move(zeilen);
    d->kompakt = std::move(speicher);
  });
}

void Gitter::datensatzquelle(Datenbank& db, const QString& tabelle, const QString& sql,
                             const QVariantList& parameter) {
  // Negative when the SQL is not a simple query. Otherwise it is where the field list starts, so
  // "select Name from T" becomes "select rowid as __gitterschluessel, Name from T".
  const qsizetype felder = feldlisteAnfang(sql);
  if (felder < 0)
    throw DatenbankFehler(QString("Die Liste kann nur an eine einfache Abfrage gebunden werden: %1").arg(sql));
  // a read of the table's fields that failed throws as what failed, never as a table that is not there
  if (!db.tabellevorhanden(tabelle))
    throw DatenbankFehler(QString("Die Tabelle \"%1\" gibt es nicht.").arg(tabelle));
  // The record key rides along as the first result field; the rowid is the ID of counter tables.
  const QString gebunden = QStringLiteral("select rowid as %1, ").arg(kSchluesselfeld) + sql.mid(felder);
  Abfrage a = db.abfrage(gebunden, parameter);

  std::vector<Gitterspalte> spalten;
  const int n = a.spaltenanzahl();
  // Column 0 is the record key and gets no grid column.
  for (int i = 1; i < n; ++i) {
    Gitterspalte s;
    s.schluessel = s.titel = a.spaltenname(i);
    // A field of the table takes its type from the schema. An expression falls back to date
    // detection, or else keeps the default type.
    if (const Spalte* sp = db.spalte(tabelle, s.schluessel)) {
      switch (sp->typ) {
        case Feldtyp::Datum: s.typ = Datum; break;
        case Feldtyp::Long:
        case Feldtyp::Integer:
        case Feldtyp::Short:
        case Feldtyp::Single:
        case Feldtyp::Currency:
        case Feldtyp::Counter: s.typ = Zahl; break;
        default: s.typ = Text;
      }
    } else if (a.istdatum(i)) {
      s.typ = Datum;
    }
    spalten.push_back(s);
  }
  // The old row count, for the choice of whether to trim memory afterwards.
  const size_t vorher = d->zeilen.size();
  std::exception_ptr lesefehler;
  // The read happens inside ersetzen, and its failure is caught there, so that the reset always
  // ends. The grid is emptied and the error thrown again only afterwards.
  ersetzen(
      [&] {
        // The old rows go before the new ones are read: a big list is never held twice.
        std::vector<Zeile>().swap(d->zeilen);
        d->spalten = std::move(spalten);
        try {
          // A big list of a whole table is read in parts on several connections at once.
          d->kompakt = kompaktLesenInTeilen(db, a, gebunden, parameter, tabelle, kSchluesselfeld,
                                            std::clamp(QThread::idealThreadCount(), 1, 4), &d->zeilen);
          if (!d->kompakt) d->kompakt = kompaktLesen(a, 1, &d->zeilen);
        } catch (...) {
          lesefehler = std::current_exception();
          std::vector<Zeile>().swap(d->zeilen);
          d->kompakt.reset();
        }
      },
      &db, tabelle);
  // Judged by the larger of the old and new counts: replacing 80000 rows by 10 still trims.
  speicherZurueckgeben(std::max(vorher, d->zeilen.size()));
  if (lesefehler) {
    // The columns stay, but the binding is dropped, since gitterleeren passes no database.
    gitterleeren(false);
    std::rethrow_exception(lesefehler);
  }
}

bool Gitter::gebunden() const { return d->db != nullptr; }

QString Gitter::gebundenetabelle() const { return d->tabelle; }

// ---- reading

int Gitter::zeilenanzahl() const { return int(d->zeilen.size()); }

int Gitter::spaltenanzahl() const { return int(d->spalten.size()); }

// The row counts from 1; the column is found by key or caption, and an unknown one gives an empty
// text.
QString Gitter::zellentext(int zeile, const QString& spalte) const {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return {};
  const int c = d->spaltenindex(spalte);
  return c < 0 ? QString() : d->zelle(zeile - 1, c).toString();
}

QString Gitter::zellentext(int zeile, int spalte) const {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return {};
  return d->zelle(zeile - 1, spalte - 1).toString();
}

QStringList Gitter::zeilenzellen(int zeile) const {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return {};
  return d->zellen(d->zeilen[size_t(zeile - 1)]);
}

QHash<QString, qint64> Gitter::haeufigkeiten(int spalte) const {
  if (spalte < 1 || spalte > int(d->spalten.size())) return {};
  return d->haeufigkeiten(spalte - 1);
}

// Counts from 1; an unknown name gives 0.
int Gitter::spaltennummer(const QString& spalte) const { return d->spaltenindex(spalte) + 1; }

qint64 Gitter::zeilenschluessel(int zeile) const {
  // 0 both for a row out of range and for a row with no record.
  if (zeile < 1 || zeile > int(d->zeilen.size())) return 0;
  return d->zeilen[size_t(zeile - 1)].schluessel;
}

// ---- current row and marks

int Gitter::aktuellezeile() const { return d->aktuell + 1; }

void Gitter::aktuellezeile(int zeile) {
  // A row out of range leaves no current row but keeps the marks.
  if (zeile < 1 || zeile > int(d->zeilen.size())) {
    d->aktuell = -1;
  } else {
    d->aktuell = zeile - 1;
    d->anker = d->aktuell;
    // The marks are replaced only when at most one row is marked and the new row is not: with rows
    // 2 and 5 marked, a move to row 3 keeps both marks.
    if (d->markiert <= 1 && !d->zeilen[size_t(d->aktuell)].markiert) {
      d->alleMarkenLoeschen();
      d->markSetzen(d->aktuell, true);
      emit markierunggeaendert();
    }
  }
  nachReset();
  aktuellePruefen();
}

int Gitter::markiertanzahl() const { return d->markiert; }

bool Gitter::zeilemarkiert(int zeile) const {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return false;
  return d->zeilen[size_t(zeile - 1)].markiert;
}

void Gitter::zeilemarkiert(int zeile, bool markiert) {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return;
  // Only a real change repaints and signals.
  if (d->zeilen[size_t(zeile - 1)].markiert == markiert) return;
  d->markSetzen(zeile - 1, markiert);
  d->ansicht->viewport()->update();
  emit markierunggeaendert();
}

int Gitter::markiertezeile(int i) const {
  const std::vector<int>& m = d->marken();
  // i counts from 0 among the marked rows in ascending order; the result counts from 1, and past
  // the end it is 0. With marks at indexes 1 and 4, markiertezeile(0) = 2, (1) = 5, (2) = 0.
  if (i < 0 || i >= int(m.size())) return 0;
  return m[size_t(i)] + 1;
}

// ---- sorting

static bool sortierenNach(Gitter::Intern* d, const std::vector<int>& spalten, bool absteigend) {
  if (spalten.empty()) return false;
  const int n = int(d->zeilen.size());
  std::vector<Sortierspalte> schluessel;
  for (const int c : spalten) schluessel.push_back({c, d->spalten[size_t(c)].typ});
  // folge[i] is the old index of the row that comes to position i.
  const std::vector<int> folge = sortierfolge(*d, schluessel, absteigend);
  std::vector<int> neuePos(static_cast<size_t>(n));
  // Inverts folge: {2, 0, 1} gives neuePos[2] = 0, neuePos[0] = 1, neuePos[1] = 2.
  for (int i = 0; i < n; ++i) neuePos[size_t(folge[size_t(i)])] = i;
  emit d->modell->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<Zeile> neu;
  neu.reserve(size_t(n));
  // Rows are moved, not copied, into the new order.
  for (int i = 0; i < n; ++i) neu.push_back(std::move(d->zeilen[size_t(folge[size_t(i)])]));
  d->zeilen.swap(neu);
  const QModelIndexList alt = d->modell->persistentIndexList();
  // Persistent indexes, among them the view's current index, are remapped between the two layout
  // signals, as Qt requires.
  for (const QModelIndex& i : alt)
    if (i.isValid() && i.row() < n)
      d->modell->changePersistentIndex(i, d->modell->index(neuePos[size_t(i.row())], i.column()));
  // The current row and the anchor follow their rows to their new places.
  if (d->aktuell >= 0 && d->aktuell < n) d->aktuell = neuePos[size_t(d->aktuell)];
  if (d->anker >= 0 && d->anker < n) d->anker = neuePos[size_t(d->anker)];
  d->marklisteGueltig = false;
  emit d->modell->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  return true;
}

bool Gitter::spaltesortieren(int spalte, int zustand) {
  if (spalte < 1 || spalte > int(d->spalten.size())) return false;
  if (d->ausstehend) modellNeu(d.get());
  for (Gitterspalte& s : d->spalten) s.sortierzustand = 0;
  QHeaderView* h = d->ansicht->horizontalHeader();
  // Any state other than 1 or 2 clears the states and the indicator without reordering rows, and
  // still returns true.
  if (zustand != 1 && zustand != 2) {
    h->setSortIndicatorShown(false);
    return true;
  }
  // The view's current index moves while persistent indexes are remapped; intern keeps that from
  // counting as a user move.
  ++d->intern;
  sortierenNach(d.get(), {spalte - 1}, zustand == 2);
  --d->intern;
  d->spalten[size_t(spalte - 1)].sortierzustand = zustand;
  h->setSortIndicatorShown(true);
  h->setSortIndicator(spalte - 1, zustand == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
  // Puts the view's index on the current row's new place and scrolls to it.
  nachReset();
  aktuellePruefen();
  return true;
}

bool Gitter::spaltesortieren(const QString& spalten, int zustand) {
  std::vector<int> liste;
  // Names are separated by commas; unknown names are skipped, and false comes back only when none
  // is known.
  for (const QString& teil : spalten.split(QLatin1Char(','))) {
    const int c = d->spaltenindex(teil.trimmed());
    if (c >= 0) liste.push_back(c);
  }
  if (liste.empty()) return false;
  if (d->ausstehend) modellNeu(d.get());
  // Any state other than 2 sorts ascending.
  const int z = zustand == 2 ? 2 : 1;
  ++d->intern;
  sortierenNach(d.get(), liste, z == 2);
  --d->intern;
  for (Gitterspalte& s : d->spalten) s.sortierzustand = 0;
  d->spalten[size_t(liste.front())].sortierzustand = z;
  QHeaderView* h = d->ansicht->horizontalHeader();
  h->setSortIndicatorShown(true);
  // The indicator shows only on the first named column, though all of them take part in the order.
  h->setSortIndicator(liste.front(), z == 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
  nachReset();
  aktuellePruefen();
  return true;
}

int Gitter::sortierzustand(int spalte) const {
  if (spalte < 1 || spalte > int(d->spalten.size())) return 0;
  return d->spalten[size_t(spalte - 1)].sortierzustand;
}

void Gitter::spaltenbreiteanpassen(int spalte) {
  if (spalte < 1 || spalte > int(d->spalten.size())) return;
  if (d->ausstehend) modellNeu(d.get());
  d->breitenIntern = true;
  d->ansicht->resizeColumnToContents(spalte - 1);
  d->breitenIntern = false;
  // The fitted size becomes the column's own width, so later calls to breitenAnwenden keep it.
  d->spalten[size_t(spalte - 1)].breite = d->ansicht->horizontalHeader()->sectionSize(spalte - 1) * kTwipsJePixel;
}

// ---- search and delete

bool Gitter::zeilesuchen(const QString& spalte, const QString& wert, Suchart art) {
  const int c = d->spaltenindex(spalte);
  if (c < 0) return false;
  // Numbers are compared only for an exact search in a Zahl column.
  const bool zahl = art == Gleich && d->spalten[size_t(c)].typ == Zahl;
  const double gesucht = zahl ? zahlAusText(wert) : 0.0;
  for (int r = 0; r < int(d->zeilen.size()); ++r) {
    const QStringView z = d->zelle(r, c);
    // Cells are searched from the top, ignoring case, by prefix for Beginnt and by whole text
    // otherwise.
    bool treffer = art == Beginnt ? z.startsWith(wert, Qt::CaseInsensitive)
                                  : z.compare(wert, Qt::CaseInsensitive) == 0;
    // An unequal text still matches when both parse to the same number; a search text that is no
    // number (NaN) skips this.
    if (!treffer && zahl && !std::isnan(gesucht)) treffer = zahlAusText(z) == gesucht;
    if (treffer) {
      // The found row becomes current through aktuellezeile, so the marks follow its rules.
      aktuellezeile(r + 1);
      return true;
    }
  }
  return false;
}

bool Gitter::zeileloeschen(int zeile) {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return false;
  const int r = zeile - 1;
  const Zeile& z = d->zeilen[size_t(r)];
  // The record goes first. If the database fails, the row stays in the list and false comes back.
  // Unbound rows and rows without a key leave only the list.
  if (d->db && z.schluessel != 0) {
    try {
      d->db->ausfuehren(QString("DELETE FROM %1 WHERE rowid = ?").arg(d->db->bezeichner(d->tabelle)), {z.schluessel});
    } catch (const DatenbankFehler& e) {
      datenbankfehlerSagen(e);
      return false;
    }
  }
  zeileentfernen(zeile);
  return true;
}

void Gitter::zeileentfernen(int zeile) {
  if (zeile < 1 || zeile > int(d->zeilen.size())) return;
  const int r = zeile - 1;
  if (d->ausstehend) modellNeu(d.get());
  const bool warAktuell = d->aktuell == r;
  const bool warMarkiert = d->zeilen[size_t(r)].markiert;
  // Qt moves the current index when a row is removed; intern keeps that from counting as a user
  // move.
  ++d->intern;
  d->modell->beginRemoveRows(QModelIndex(), r, r);
  if (warMarkiert) --d->markiert;
  d->zeilen.erase(d->zeilen.begin() + r);
  d->marklisteGueltig = false;
  d->modell->endRemoveRows();
  --d->intern;
  const int n = int(d->zeilen.size());
  // Rows after r move up one, and values past the end are clamped. With 3 rows and the last one
  // current, removing it leaves aktuell at 2, clamped to 1.
  if (d->aktuell > r) --d->aktuell;
  if (d->aktuell >= n) d->aktuell = n - 1;
  if (d->anker > r) --d->anker;
  if (d->anker >= n) d->anker = n - 1;
  // When the removed row was current and no mark is left, the new current row gets the mark.
  if (warAktuell && d->aktuell >= 0 && d->markiert == 0) d->markSetzen(d->aktuell, true);
  nachReset();
  if (warMarkiert || warAktuell) emit markierunggeaendert();
  // The row number may stay while the record under it is another one: report it.
  if (warAktuell) d->gemeldet = -1;
  aktuellePruefen();
}

// ---- in-place editing

void Gitter::zellebearbeiten(int zeile, int spalte) {
  if (zeile < 1 || zeile > int(d->zeilen.size()) || spalte < 1 || spalte > int(d->spalten.size())) return;
  if (d->ausstehend) modellNeu(d.get());
  const QModelIndex i = d->modell->index(zeile - 1, spalte - 1);
  // Only editable cells open, so a bound ID column never does.
  if (!(d->modell->flags(i) & Qt::ItemIsEditable)) return;
  // The row is made current first, which may change the marks.
  if (d->aktuell != zeile - 1) aktuellezeile(zeile);
  ++d->intern;
  d->ansicht->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
  --d->intern;
  // QAbstractItemView::edit(index) opens the editor whatever the edit triggers are.
  d->ansicht->edit(i);
}

// The row is appended as new. If its editor closes with the row still new, the closeEditor handler
// removes it.
void Gitter::zeileneuanlegen() {
  if (d->spalten.empty()) return;
  if (d->ausstehend) modellNeu(d.get());
  const int n = int(d->zeilen.size());
  d->modell->beginInsertRows(QModelIndex(), n, n);
  Zeile z;
  z.neu = true;
  d->zeilen.push_back(std::move(z));
  d->modell->endInsertRows();
  int spalte = 1;
  // A bound grid starts at the first column not named ID; otherwise it starts at column 1.
  if (d->db)
    for (int c = 0; c < int(d->spalten.size()); ++c)
      if (d->spalten[size_t(c)].schluessel.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
        spalte = c + 1;
        break;
      }
  zellebearbeiten(n + 1, spalte);
}

void Gitter::loeschbestaetigungSetzen(std::function<bool()> pruefung) { d->loeschpruefung = std::move(pruefung); }

// ---- design settings

void Gitter::allowdelete(bool an) { d->darfLoeschen = an; }
bool Gitter::allowdelete() const { return d->darfLoeschen; }

void Gitter::allowedit(bool an) {
  d->darfBearbeiten = an;
  // When on, the platform's edit key or any typed key opens an editor.
  d->ansicht->setEditTriggers(an ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}
bool Gitter::allowedit() const { return d->darfBearbeiten; }

void Gitter::allowmultiselect(bool an) { d->mehrfach = an; }
bool Gitter::allowmultiselect() const { return d->mehrfach; }

void Gitter::autosort(bool an) {
  d->sortierbar = an;
  d->ansicht->horizontalHeader()->setSectionsClickable(an);
}
bool Gitter::autosort() const { return d->sortierbar; }

void Gitter::showgrid(bool an) { d->ansicht->setShowGrid(an); }

// ---- events

bool Gitter::eventFilter(QObject* objekt, QEvent* ereignis) {
  QTableView* v = d->ansicht;
  // Every mouse event handled here is consumed (true), so QTableView's own mouse handling never
  // runs; the grid sets marks, current index and focus itself.
  if (objekt == v->viewport()) {
    switch (ereignis->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(ereignis);
        // rowAt gives -1 below the last row: such a press only takes the focus and reports the
        // button.
        const int r = v->rowAt(int(e->position().y()));
        const int knopf = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2
                          : e->button() == Qt::MiddleButton ? 4 : 0;
        if (r >= 0 && r < int(d->zeilen.size())) {
          d->klicken(r, e->modifiers(), knopf);
          ++d->intern;
          // columnAt gives -1 past the last column; that becomes 0, and the result is clamped to
          // the last column.
          const int c = std::max(0, v->columnAt(int(e->position().x())));
          if (!d->spalten.empty())
            v->selectionModel()->setCurrentIndex(d->modell->index(r, std::min(c, int(d->spalten.size()) - 1)),
                                                 QItemSelectionModel::NoUpdate);
          --d->intern;
          v->viewport()->update();
          emit markierunggeaendert();
          aktuellePruefen();
        }
        v->setFocus(Qt::MouseFocusReason);
        // Other buttons (0) are not reported.
        if (knopf) emit mausereignis(knopf);
        return true;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(ereignis);
        // Dragging with the left button extends the range from the anchor, only with multiselect
        // on.
        if (!(e->buttons() & Qt::LeftButton) || !d->mehrfach || d->anker < 0) return true;
        const int r = v->rowAt(int(e->position().y()));
        if (r < 0 || r == d->aktuell) return true;
        d->bereichMarkieren(r);
        d->aktuell = r;
        nachReset();
        emit markierunggeaendert();
        aktuellePruefen();
        return true;
      }
      case QEvent::MouseButtonRelease:
        return true;
      case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(ereignis);
        const int r = v->rowAt(int(e->position().y()));
        // Reports the row counted from 1; Enter raises the same signal for the current row.
        if (e->button() == Qt::LeftButton && r >= 0) emit doppelklick(r + 1);
        return true;
      }
      default:
        break;
    }
  } else if (objekt == v && ereignis->type() == QEvent::KeyPress) {
    auto* e = static_cast<QKeyEvent*>(ereignis);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && d->aktuell >= 0) {
      emit doppelklick(d->aktuell + 1);
      return true;
    }
    if (e->key() == Qt::Key_Delete && d->darfLoeschen && d->aktuell >= 0) {
      // The confirmation callback may refuse; the key is consumed either way.
      if (!d->loeschpruefung || d->loeschpruefung()) zeileloeschen(d->aktuell + 1);
      return true;
    }
    if (e->key() == Qt::Key_Space && (e->modifiers() & Qt::ControlModifier) && d->mehrfach && d->aktuell >= 0) {
      zeilemarkiert(d->aktuell + 1, !d->zeilen[size_t(d->aktuell)].markiert);
      return true;
    }
    // Select-all marks every row but moves neither the current row nor the anchor.
    if (e->matches(QKeySequence::SelectAll) && d->mehrfach) {
      for (int r = 0; r < int(d->zeilen.size()); ++r) d->markSetzen(r, true);
      v->viewport()->update();
      emit markierunggeaendert();
      return true;
    }
  }
  return QWidget::eventFilter(objekt, ereignis);
}

// ---- column widths

bool Gitter::spaltenbreitenladen(const QString& anwendung, const QString& abschnitt, const QString& schluessel) {
  // Saved widths are matched by the case-folded field key; columns missing from the file keep
  // their widths. False when nothing could be read.
  const std::optional<QHash<QString, int>> breiten = spaltenbreitenLesen(speicherordner(), anwendung, abschnitt, schluessel);
  if (!breiten) return false;
  for (Gitterspalte& sp : d->spalten)
    if (const auto it = breiten->constFind(sp.schluessel.toCaseFolded()); it != breiten->cend()) sp.breite = it.value();
  breitenAnwenden();
  return true;
}

bool Gitter::spaltenbreitenspeichern(const QString& anwendung, const QString& abschnitt, const QString& schluessel) {
  if (d->spalten.empty()) return false;
  QStringList liste;
  for (int i = 0; i < int(d->spalten.size()); ++i)
    liste << d->spalten[size_t(i)].schluessel + QLatin1Char('=') + QString::number(spaltenobjekt(i + 1).breite());
  return spaltenbreitenSchreiben(speicherordner(), anwendung, abschnitt, schluessel, liste);
}

// ---- hand-off file and list value

Liste Gitter::liste() const {
  Liste l;
  l.spalten.reserve(qsizetype(d->spalten.size()));
  for (int i = 0; i < int(d->spalten.size()); ++i) {
    const Gitterspalte& s = d->spalten[size_t(i)];
    // Widths in the list are always effective ones, never 0.
    const int b = s.breite > 0 ? s.breite : d->ansicht->horizontalHeader()->sectionSize(i) * kTwipsJePixel;
    l.spalten.append({s.schluessel, s.titel, s.ausrichtung, s.typ, b});
  }
  const int n = int(d->zeilen.size());
  l.zeilen.reserve(n);
  l.schluessel.reserve(n);
  for (int r = 0; r < n; ++r) {
    l.zeilen.append(d->zellen(d->zeilen[size_t(r)]));
    l.schluessel.append(d->zeilen[size_t(r)].schluessel);
  }
  return l;
}

namespace {

std::vector<Gitterspalte> gitterspalten(const QVector<Listenspalte>& aus) {
  std::vector<Gitterspalte> spalten;
  spalten.reserve(size_t(aus.size()));
  for (const Listenspalte& s : aus) {
    Gitterspalte g;
    g.schluessel = s.schluessel;
    g.titel = s.titel;
    g.ausrichtung = s.ausrichtung;
    g.typ = s.typ;
    // Widths outside 1..kHoechstbreite become 0, the caption width.
    g.breite = s.breite > 0 && s.breite <= kHoechstbreite ? s.breite : 0;
    spalten.push_back(g);
  }
  return spalten;
}

}  // namespace

void Gitter::liste(const Liste& l) {
  std::vector<Gitterspalte> spalten = gitterspalten(l.spalten);
  std::vector<Zeile> zeilen;
  zeilen.reserve(size_t(l.zeilen.size()));
  for (qsizetype r = 0; r < l.zeilen.size(); ++r) {
    zeilen.push_back(Zeile::ausZellen(l.zeilen[r]));
    // Rows beyond the list's keys get 0 and are never written to a database.
    zeilen.back().schluessel = r < l.schluessel.size() ? l.schluessel[r] : 0;
  }
  // No database is passed, so a loaded list is unbound.
  ersetzen([&] {
    d->spalten = std::move(spalten);
    d->zeilen = std::move(zeilen);
  });
}

bool Gitter::listespeichern(const QString& pfad, QString* fehler) const {
  // The cells go from the store into the file's bytes as views: no list value of texts first.
  QVector<Listenspalte> spalten;
  spalten.reserve(qsizetype(d->spalten.size()));
  for (int i = 0; i < int(d->spalten.size()); ++i) {
    const Gitterspalte& s = d->spalten[size_t(i)];
    const int b = s.breite > 0 ? s.breite : d->ansicht->horizontalHeader()->sectionSize(i) * kTwipsJePixel;
    spalten.append({s.schluessel, s.titel, s.ausrichtung, s.typ, b});
  }
  return listeSchreiben(
      spalten, int(d->zeilen.size()),
      [this](int r, QVector<QStringView>* zellen) {
        // A row's own cells sit behind two pointers: ask for those of rows ahead meanwhile.
        const size_t alle = d->zeilen.size();
        // Prefetching reads ahead of the loop: 16 rows ahead it fetches the row's cell object, and
        // 8 rows ahead that object's text buffer. It is only a hint and does not change the
        // result.
        if (size_t(r) + 16 < alle) __builtin_prefetch(d->zeilen[size_t(r) + 16].eigen.get());
        if (size_t(r) + 8 < alle)
          if (const Zellen* e = d->zeilen[size_t(r) + 8].eigen.get()) __builtin_prefetch(e->text.constData());
        const Zeile& z = d->zeilen[size_t(r)];
        const int n = d->anzahl(z);
        for (int c = 0; c < n; ++c) zellen->append(d->zelle(z, c));
      },
      pfad, fehler);
}

bool Gitter::listeladen(const QString& pfad) {
  // The rows go from the file's bytes straight into the grid's own cells: one text per row.
  QVector<Listenspalte> spalten;
  std::vector<Zeile> zeilen;
  // Rows arrive one by one as one text and its cell end offsets; a row with no offsets gets no
  // cells of its own.
  const bool ok = listeLesen(pfad, &spalten, [&zeilen](QString&& text, std::vector<int>&& ende) {
    Zeile z;
    if (!ende.empty()) {
      z.eigen = std::make_unique<Zellen>();
      z.eigen->text = std::move(text);
      z.eigen->ende = std::move(ende);
    }
    zeilen.push_back(std::move(z));
  });
  if (!ok) {
    // A failed read leaves the grid empty, its columns included.
    gitterleeren(true);
    return false;
  }
  std::vector<Gitterspalte> gs = gitterspalten(spalten);
  ersetzen([&] {
    d->spalten = std::move(gs);
    d->zeilen = std::move(zeilen);
  });
  return true;
}

// ---- HTML output

void Gitter::drucktitel(const QString& titel) { d->titel = titel; }
QString Gitter::drucktitel() const { return d->titel; }
void Gitter::zeilenjeseite(int anzahl) { d->jeSeite = std::max(0, anzahl); }
int Gitter::zeilenjeseite() const { return d->jeSeite; }
void Gitter::seitenzahlen(bool an) { d->seitenzahlen = an; }
bool Gitter::seitenzahlen() const { return d->seitenzahlen; }

bool Gitter::htmlspeichern(const QString& pfad, QString* fehler) {
  Htmlvorgaben v;
  v.titel = d->titel;
  v.zeilenjeseite = d->jeSeite;
  v.seitenzahlen = d->seitenzahlen;
  // The footer callbacks raise signals, so a connected handler can write the footer text through
  // the pointer.
  v.fusszeileanzahl = [this](int seite, int seiten, int n, QString* text) { emit fusszeileanzahl(seite, seiten, n, text); };
  v.fusszeileseite = [this](int seite, int seiten, QString* text) { emit fusszeileseite(seite, seiten, text); };
  // The page is written from a full list value built by liste().
  return htmlSchreiben(liste(), v, pfad, fehler);
}

bool Gitter::htmlanzeigen(const QString& pfad, const QString& browser) {
  const QUrl url = QUrl::fromLocalFile(QFileInfo(pfad).absoluteFilePath());
  // With no browser given, the system's handler for the file's URL opens it. Otherwise the browser
  // is started detached with the URL as its one argument, and the result tells whether it started.
  if (browser.isEmpty()) return QDesktopServices::openUrl(url);
  return QProcess::startDetached(browser, {url.toString()});
}

}  // namespace ebrix
