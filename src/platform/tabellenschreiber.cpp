#include "platform/tabellenschreiber.h"

#include <QDateTime>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <vector>

#include "platform/faeden.h"
#include "platform/textdatei.h"
#include "platform/ziparchiv.h"

namespace ebrix {

std::atomic<int> tabellenblockOhneSpeicher{-1};

QDate alsdatum(const QString& t) {
  // day.month.year read by hand (a date column of 300,000 rows is read once per export)
  int teil[3] = {0, 0, 0}, stellen[3] = {0, 0, 0}, k = 0;
  for (const QChar c : t) {
    if (c == QLatin1Char('.')) {
      if (++k > 2) return {};
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      if (++stellen[k] > 4) return {};
      teil[k] = teil[k] * 10 + (c.unicode() - '0');
    } else {
      return {};
    }
  }
  if (k != 2 || stellen[0] < 1 || stellen[0] > 2 || stellen[1] < 1 || stellen[1] > 2 ||
      (stellen[2] != 4 && stellen[2] != 2))
    return {};
  int jahr = teil[2];
  if (stellen[2] == 2) jahr += jahr < 30 ? 2000 : 1900;  // the desktop's century window
  return QDate(jahr, teil[1], teil[0]);
}

// ------------------------------------------------------------------ spreadsheet export

namespace {

Zellwert geldNachMuster(const QString& text, int typ);
Zellwert zahlOderText(const QString& text);

enum class Betrag { Ja, Nein, Muster };
// The amount pattern read by hand, as the pattern would read it: "-1.234,50 €", "0,50", "12€".
// Muster for what only the pattern itself decides alike: characters beyond ASCII (digits of other
// scripts), a line feed at the end, texts too long for the buffer, a value out of range.
Betrag geldbetrag(const QString& text, double* v) {
  const qsizetype n = text.size();
  const QChar* p = text.constData();
  char a[72];
  if (n == 0 || n > 64 || p[n - 1] == QLatin1Char('\n')) return n == 0 ? Betrag::Nein : Betrag::Muster;
  for (qsizetype j = 0; j < n; ++j)
    if (p[j].unicode() >= 0x80 && p[j] != QChar(u'€')) return Betrag::Muster;
  auto ziffer = [&](qsizetype j) { return j < n && p[j] >= QLatin1Char('0') && p[j] <= QLatin1Char('9'); };
  int k = 0;
  qsizetype i = 0;
  if (p[0] == QLatin1Char('-')) a[k++] = '-', ++i;
  const qsizetype anfang = i;
  while (ziffer(i)) a[k++] = char(p[i++].unicode());
  if (i == anfang) return Betrag::Nein;
  if (i < n && p[i] == QLatin1Char('.')) {
    if (i - anfang > 3) return Betrag::Nein;
    while (i < n && p[i] == QLatin1Char('.')) {
      if (!ziffer(i + 1) || !ziffer(i + 2) || !ziffer(i + 3)) return Betrag::Nein;
      for (int s = 1; s <= 3; ++s) a[k++] = char(p[i + s].unicode());
      i += 4;
    }
    if (ziffer(i)) return Betrag::Nein;
  }
  if (i < n && p[i] == QLatin1Char(',')) {
    a[k++] = '.';
    const qsizetype komma = ++i;
    while (ziffer(i)) a[k++] = char(p[i++].unicode());
    if (i == komma) return Betrag::Nein;
  }
  if (i + 1 < n && p[i] == QLatin1Char(' ') && p[i + 1] == QChar(u'€'))
    i += 2;
  else if (i < n && p[i] == QChar(u'€'))
    ++i;
  if (i != n) return Betrag::Nein;
  const auto r = std::from_chars(a, a + k, *v);
  return r.ec == std::errc() && r.ptr == a + k ? Betrag::Ja : Betrag::Muster;
}

}  // namespace

Zellwert zellwert(const QString& text, int typ) {
  Zellwert z;
  if (typ == Listenspalte::Datum) {
    const QDate d = alsdatum(text);
    if (d.isValid()) {
      z.art = Zellart::Datum;
      z.datum = d;
      return z;
    }
  }
  if (typ == Listenspalte::Geld) {
    double v = 0.0;
    switch (geldbetrag(text, &v)) {
      case Betrag::Ja:
        z.art = Zellart::Zahl;
        z.zahl = v;
        return z;
      case Betrag::Nein: break;
      case Betrag::Muster: return geldNachMuster(text, typ);
    }
  }
  return zahlOderText(text);
}

namespace {

// An amount as the reports write it: thousands points, decimal comma, maybe the euro sign.
Zellwert geldNachMuster(const QString& text, int) {
  Zellwert z;
  {
    static const QRegularExpression geld(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*(,\\d+)?( ?€)?$|^-?\\d+(,\\d+)?( ?€)?$"));
    if (geld.match(text).hasMatch()) {
      QString t = text;
      t.remove(QChar(u'€')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
      bool ok = false;
      const double v = t.trimmed().toDouble(&ok);
      if (ok) {
        z.art = Zellart::Zahl;
        z.zahl = v;
        return z;
      }
    }
  }
  return zahlOderText(text);
}

// A signed number of at most 11 digits before a comma and any after it, read by hand: a
// pattern match per cell would cost more than writing the cell.
Zellwert zahlOderText(const QString& text) {
  Zellwert z;
  const qsizetype n = text.size();
  qsizetype i = 0;
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  const qsizetype anfang = i;
  auto ziffer = [&](qsizetype k) { return text[k] >= QLatin1Char('0') && text[k] <= QLatin1Char('9'); };
  while (i < n && ziffer(i)) ++i;
  const qsizetype ganz = i - anfang;
  qsizetype nachkomma = 0;  // the comma and the digits after it
  if (i < n && text[i] == QLatin1Char(',')) {
    const qsizetype komma = i++;
    while (i < n && ziffer(i)) ++i;
    nachkomma = i - komma;
  }
  const bool ziffern = ganz > 0 || nachkomma > 1;
  const bool fuehrendeNull = ganz > 1 && text[anfang] == QLatin1Char('0');
  if (i == n && ganz <= 11 && ziffern && !fuehrendeNull) {
    // Only signs, digits and a comma are left: read as ASCII with the comma as the point, the
    // nearest double as the text reading gives it, without a copy of the text.
    char ascii[64];
    if (n < qsizetype(sizeof ascii)) {
      qsizetype k = 0;
      for (qsizetype j = text[0] == QLatin1Char('+') ? 1 : 0; j < n; ++j)
        ascii[k++] = text[j] == QLatin1Char(',') ? '.' : char(text[j].unicode());
      if (k > 0 && ascii[k - 1] == '.') --k;
      double v = 0.0;
      const auto r = std::from_chars(ascii, ascii + k, v);
      if (r.ec == std::errc() && r.ptr == ascii + k) {
        z.art = Zellart::Zahl;
        z.zahl = v;
        return z;
      }
    }
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) {
      z.art = Zellart::Zahl;
      z.zahl = v;
      return z;
    }
  }
  return z;
}

}  // namespace

int tabellenkopfzeilen(const Tabellenkopf& kopf) {
  const bool ueber = !kopf.ueberschrift.isEmpty();
  if (ueber && kopf.datum) return 3;
  if (ueber || kopf.datum) return 2;
  return 0;
}

namespace {

// The workbook's styles by their index in styles.xml; a column's cells and the column itself refer to them.
enum Stil : int {
  Standard = 0, Datum, Fett, FettRechts, RechtsDatum, RechtsGeld, Geld, RechtsGanz, RechtsZahl, Ganz, Zweistellig
};

const char* const kStile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"4\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00 &quot;\xE2\x82\xAC&quot;\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"#,##0\"/><numFmt numFmtId=\"167\" formatCode=\"#,##0.00\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"11\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"left\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
    "</styleSheet>";

const char* const kInhaltstypen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "</Types>";

const char* const kBeziehungen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
    "</Relationships>";

const char* const kMappe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/><workbookPr/>"
    "<bookViews><workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews>"
    "<sheets><sheet name=\"Tabelle1\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>"
    "</workbook>";

const char* const kMappenbeziehungen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// The workbook names this program as its writer, and no version number of another one.
const char* const kAnwendung =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
    "<Application>EBRIX2</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
    "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
    "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
    "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>Tabelle1</vt:lpstr></vt:vector></TitlesOfParts>"
    "<Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
    "<HyperlinksChanged>false</HyperlinksChanged></Properties>";

QByteArray dokumenteigenschaften() {
  const QByteArray jetzt = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toLatin1();
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
         "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + jetzt + "</dcterms:created>"
         "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + jetzt + "</dcterms:modified></cp:coreProperties>";
}

// Whether the text at p reads "_xHHHH_", the workbook's escape of a character.
bool escapeform(const char16_t* p, qsizetype n) {
  if (n < 7 || p[1] != 'x' || p[6] != '_') return false;
  for (int k = 2; k < 6; ++k)
    if (!((p[k] >= '0' && p[k] <= '9') || (p[k] >= 'A' && p[k] <= 'F') || (p[k] >= 'a' && p[k] <= 'f'))) return false;
  return true;
}

// Bytes appended without a check per character: room is made once per cell.
class Xmlpuffer {
 public:
  Xmlpuffer() = default;
  Xmlpuffer(const Xmlpuffer&) = delete;
  Xmlpuffer& operator=(const Xmlpuffer&) = delete;
  ~Xmlpuffer() { std::free(p_); }
  void platz(size_t n) {
    if (n_ + n <= groesse_) return;
    // grown without zeroing; a large block is moved by the system's page tables, not copied
    const size_t neu = std::max(groesse_ * 2, n_ + n + 65536);
    char* p = static_cast<char*>(std::realloc(p_, neu));
    if (!p) throw std::bad_alloc();
    p_ = p;
    groesse_ = neu;
  }
  void leeren() {
    std::free(p_);
    p_ = nullptr;
    n_ = groesse_ = 0;
  }
  void roh(const char* t, size_t n) {
    platz(n);
    std::memcpy(p_ + n_, t, n);
    n_ += n;
  }
  template <size_t N>
  void text(const char (&t)[N]) { roh(t, N - 1); }
  void zahl(long long v) {
    platz(24);
    n_ = size_t(std::to_chars(p_ + n_, p_ + n_ + 24, v).ptr - p_);
  }
  // The shortest text that reads back as the same double.
  void zahl(double v) {
    platz(32);
    n_ = size_t(std::to_chars(p_ + n_, p_ + n_ + 32, v).ptr - p_);
  }
  // UTF-8 with the XML escapes; control characters other than tab and line feed as _xHHHH_,
  // which is how a workbook writes characters XML cannot hold, and the underscore of a text that
  // reads so as _x005F_.
  void xmltext(const QString& t) {
    const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
    const qsizetype n = t.size();
    platz(size_t(n) * 7);
    char* o = p_ + n_;
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = p[i];
      if (c < 0x80) {
        if (c == '_' && escapeform(p + i, n - i)) {
          std::memcpy(o, "_x005F_", 7), o += 7;  // a text that reads like the escape keeps its underscore
        } else if (c >= 0x20 && c != '&' && c != '<' && c != '>') {
          *o++ = char(c);
        } else if (c == '&') {
          std::memcpy(o, "&amp;", 5), o += 5;
        } else if (c == '<') {
          std::memcpy(o, "&lt;", 4), o += 4;
        } else if (c == '>') {
          std::memcpy(o, "&gt;", 4), o += 4;
        } else if (c == '\t' || c == '\n') {
          *o++ = char(c);
        } else {
          static const char hex[] = "0123456789ABCDEF";
          std::memcpy(o, "_x00", 4);
          o[4] = hex[c >> 4];
          o[5] = hex[c & 15];
          o[6] = '_';
          o += 7;
        }
      } else if (c < 0x800) {
        *o++ = char(0xC0 | (c >> 6));
        *o++ = char(0x80 | (c & 0x3F));
      } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
        *o++ = char(0xF0 | (u >> 18));
        *o++ = char(0x80 | ((u >> 12) & 0x3F));
        *o++ = char(0x80 | ((u >> 6) & 0x3F));
        *o++ = char(0x80 | (u & 0x3F));
      } else {
        // a lone half of a pair and the two non-characters XML forbids become the replacement character
        const char16_t u = QChar::isSurrogate(c) || c >= 0xFFFE ? char16_t(0xFFFD) : c;
        *o++ = char(0xE0 | (u >> 12));
        *o++ = char(0x80 | ((u >> 6) & 0x3F));
        *o++ = char(0x80 | (u & 0x3F));
      }
    }
    n_ = size_t(o - p_);
  }
  size_t groesse() const { return n_; }
  const char* daten() const { return p_ ? p_ : ""; }

 private:
  char* p_ = nullptr;
  size_t n_ = 0, groesse_ = 0;
};

// zlib's default level, as workbooks are usually packed.
constexpr int kStufe = 6;

// The column letters of a cell reference: A..Z, AA..
QByteArray spaltenname(int c) {
  QByteArray n;
  for (++c; c > 0; c = (c - 1) / 26) n.prepend(char('A' + (c - 1) % 26));
  return n;
}

// The day number a workbook shows as the date: from 1 March 1900 on one more than the days since
// 31 December 1899, as the workbook's calendar counts a 29 February 1900 that never was.
long long tageszahl(const QDate& d) {
  static const qint64 nullpunkt = QDate(1899, 12, 31).toJulianDay();
  static const qint64 maerz1900 = QDate(1900, 3, 1).toJulianDay();
  const qint64 j = d.toJulianDay();
  return j - nullpunkt + (j >= maerz1900 ? 1 : 0);
}

// A text longer than a cell holds is cut to its first kZellenzeichen characters, a pair of
// halves counting once and never split; true when it was cut.
bool kuerzen(const QString& t, QString* kurz) {
  if (t.size() <= kZellenzeichen) return false;
  qsizetype zeichen = 0, i = 0;
  for (; i < t.size() && zeichen < kZellenzeichen; ++i) {
    if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) ++i;
    ++zeichen;
  }
  if (i == t.size()) return false;
  *kurz = t.left(i);
  return true;
}

bool randleer(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The start of a cell up to its attributes: reference and, when not the default, its style.
void zellenanfang(Xmlpuffer& x, const QByteArray& spalte, long long zeile, int stil) {
  x.text("<c r=\"");
  x.roh(spalte.constData(), size_t(spalte.size()));
  x.zahl(zeile);
  if (stil) {
    x.text("\" s=\"");
    x.zahl(static_cast<long long>(stil));
  }
}

// One cell as an inline text (the sheet holds its texts in their cells, so rows go out in order).
void textzelle(Xmlpuffer& x, const QByteArray& spalte, long long zeile, int stil, const QString& t) {
  zellenanfang(x, spalte, zeile, stil);
  if (t.isEmpty()) {
    x.text("\"/>");
    return;
  }
  if (randleer(t.front().unicode()) || randleer(t.back().unicode()))
    x.text("\" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
  else
    x.text("\" t=\"inlineStr\"><is><t>");
  x.xmltext(t);
  x.text("</t></is></c>");
}

template <typename Zahl>
void zahlzelle(Xmlpuffer& x, const QByteArray& spalte, long long zeile, int stil, Zahl v) {
  zellenanfang(x, spalte, zeile, stil);
  x.text("\"><v>");
  x.zahl(v);
  x.text("</v></c>");
}

// Width of a number as the German format shows it: the digits, a point every three before the comma.
int gezeigtebreite(double v, int nachkomma) {
  char b[400];
  const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, nachkomma);
  const int laenge = int(r.ptr - b);
  const int vorne = (nachkomma > 0 ? laenge - nachkomma - 1 : laenge) - (b[0] == '-' ? 1 : 0);
  return laenge + (vorne - 1) / 3;
}

// A day the workbook's calendar shows rightly: from 01.03.1900 on (before it counts a day that never was).
bool zeigbarertag(const QDate& d) { return d >= QDate(1900, 3, 1); }

// One date cell: a date from 01.03.1900 on, an earlier day as its text "dd.mm.yyyy".
void datumszelle(Xmlpuffer& x, const QByteArray& spalte, long long zeile, int stil, const QDate& d) {
  if (zeigbarertag(d))
    zahlzelle(x, spalte, zeile, stil, tageszahl(d));
  else
    textzelle(x, spalte, zeile, stil, d.toString(QStringLiteral("dd.MM.yyyy")));
}

constexpr int kBlockzeilen = 4096;

// The most threads the blocks of a sheet are written on (and never more than the machine has).
constexpr int kHoechsteBlockfaeden = 8;

// How the cells of a column go in: their kind and the styles of its numbers, dates and texts.
struct Spaltenformat {
  int typ = Listenspalte::Text;
  bool rechts = false;     // right-aligned
  bool nurText = false;    // a left-aligned or centred text column: every cell as written
  bool nurDatum = false;   // a date or, when it is none, the text as written
  int zahlstil = Standard, datumstil = Datum, textstil = Standard;
  int nachkomma = -1;      // decimals shown; -1: as written
};

// The formats of the columns. A right-aligned number column of counts holds whole numbers only:
// its format has no decimals; amounts are in euros, other right-aligned numbers have two decimals.
QVector<Spaltenformat> spaltenformate(const Liste& d, int zeilen, const std::function<const QString&(int, int)>& zelle) {
  const int n = int(d.spalten.size());
  QVector<Spaltenformat> f(n);
  QVector<int> zaehlspalten;
  for (int c = 0; c < n; ++c) {
    f[c].typ = d.spalten[c].typ;
    f[c].rechts = d.spalten[c].ausrichtung == Listenspalte::Rechts;
    f[c].nurText = f[c].typ == Listenspalte::Text && d.spalten[c].ausrichtung != Listenspalte::Rechts;
    if (f[c].rechts && f[c].typ == Listenspalte::Zahl) zaehlspalten << c;
  }
  QVector<bool> ganz(n, true);
  if (!zaehlspalten.isEmpty()) {
    const int bloecke = (zeilen + kBlockzeilen - 1) / kBlockzeilen;
    std::vector<std::vector<char>> ganzJeBlock(size_t(bloecke), std::vector<char>(size_t(n), 1));
    jeAufgabe(bloecke, kHoechsteBlockfaeden, [&](int b) {
      std::vector<char>& g = ganzJeBlock[size_t(b)];
      for (int r = b * kBlockzeilen, ende = std::min(zeilen, r + kBlockzeilen); r < ende; ++r)
        for (const int c : zaehlspalten) {
          const QString& t = zelle(r, c);
          if (t.isEmpty() || !g[size_t(c)]) continue;
          const Zellwert z = zellwert(t, Listenspalte::Zahl);
          if (z.art == Zellart::Zahl && z.zahl != std::floor(z.zahl)) g[size_t(c)] = 0;
        }
    }, {});
    for (const auto& g : ganzJeBlock)
      for (const int c : zaehlspalten) ganz[c] = ganz[c] && g[size_t(c)];
  }
  for (int c = 0; c < n; ++c) {
    Spaltenformat& s = f[c];
    if (s.rechts) {
      s.zahlstil = s.typ == Listenspalte::Geld ? RechtsGeld : s.typ == Listenspalte::Zahl && ganz[c] ? RechtsGanz : RechtsZahl;
      s.datumstil = RechtsDatum;
      s.textstil = s.zahlstil;
    } else {
      s.zahlstil = s.typ == Listenspalte::Geld ? Geld : Standard;
    }
    if (s.zahlstil != Standard) s.nachkomma = s.zahlstil == RechtsGanz ? 0 : 2;
  }
  return f;
}

// The formats of a section: its heading rows in bold, its rows by its own columns.
struct Abschnittsformat {
  int zeile = 0, kopfzeilen = 0;
  QVector<Spaltenformat> f;
};

std::vector<Abschnittsformat> abschnittsformate(const QVector<Tabellenabschnitt>& abschnitte, int n) {
  std::vector<Abschnittsformat> a;
  for (const Tabellenabschnitt& t : abschnitte) {
    Abschnittsformat x{t.zeile, t.kopfzeilen, QVector<Spaltenformat>(n)};
    for (int c = 0; c < n; ++c) {
      Spaltenformat& s = x.f[c];
      const Abschnittsspalte sp = t.spalten.value(c);
      s.typ = sp.typ;
      s.nurText = sp.typ == Listenspalte::Text;
      s.nurDatum = sp.typ == Listenspalte::Datum;
      if (sp.typ == Listenspalte::Geld || sp.typ == Listenspalte::Zahl) {
        s.zahlstil = sp.typ == Listenspalte::Geld ? Geld : sp.ganz ? Ganz : Zweistellig;
        s.nachkomma = s.zahlstil == Ganz ? 0 : 2;
      }
    }
    a.push_back(std::move(x));
  }
  return a;
}

// The rows of one block, a piece of the sheet's deflate stream, with the widest cell of each column,
// the span of its cells and the texts it had to cut.
struct Block {
  QByteArray gepackt;
  qint64 laenge = 0;
  quint32 crc = 0;
  bool gut = true;
  QVector<int> breite;
  int ersteSpalte = INT_MAX, letzteSpalte = -1, letzteZeile = -1, ersteZeile = INT_MAX;
  int gekuerzt = 0;
};

// One cell of the rows into x; returns the width it shows.
int zelleSchreiben(Xmlpuffer& x, const QByteArray& name, long long zeile, const Spaltenformat& f, const QString& t,
                   int* gekuerzt) {
  Zellwert z = f.nurText ? Zellwert{} : zellwert(t, f.typ);
  if (f.nurDatum && z.art == Zellart::Zahl) z = Zellwert{};
  switch (z.art) {
    case Zellart::Zahl:
      // a fraction in a count column (a file edited elsewhere) is shown as it is, not rounded
      if (f.zahlstil == Ganz && z.zahl != std::floor(z.zahl)) {
        zahlzelle(x, name, zeile, Standard, z.zahl);
        return int(t.size());
      }
      zahlzelle(x, name, zeile, f.zahlstil, z.zahl);
      return f.nachkomma >= 0 ? gezeigtebreite(z.zahl, f.nachkomma) + (f.typ == Listenspalte::Geld ? 2 : 0) : int(t.size());
    case Zellart::Datum:
      datumszelle(x, name, zeile, f.datumstil, z.datum);
      return 10;
    case Zellart::Text: break;
  }
  QString kurz;
  if (kuerzen(t, &kurz)) {
    ++*gekuerzt;
    textzelle(x, name, zeile, f.textstil, kurz);
    return int(kurz.size());
  }
  textzelle(x, name, zeile, f.textstil, t);
  return int(t.size());
}

// The rows below the captions, written and packed in blocks on several threads.
std::vector<Block> zeilenSchreiben(int zeilen, int kopfzeile, const QVector<Spaltenformat>& f,
                                   const std::vector<Abschnittsformat>& abschnitte, const QVector<QByteArray>& namen,
                                   const std::function<const QString&(int, int)>& zelle,
                                   const Tabellenfortschritt& fortschritt) {
  const int n = int(f.size());
  const int bloecke = (zeilen + kBlockzeilen - 1) / kBlockzeilen;
  std::vector<Block> teile(static_cast<size_t>(bloecke));
  QVector<Spaltenformat> fett(n);
  for (Spaltenformat& s : fett) s.nurText = true, s.textstil = Fett;
  const auto arbeit = [&](int b) {
    if (b == tabellenblockOhneSpeicher.load()) throw std::bad_alloc();
    Block& blk = teile[size_t(b)];
    blk.breite.fill(0, n);
    Xmlpuffer x;
    // a: the first section that starts after the row at hand; the one before it holds that row
    const int anfang = b * kBlockzeilen;
    size_t a = size_t(std::upper_bound(abschnitte.begin(), abschnitte.end(), anfang,
                                       [](int r, const Abschnittsformat& t) { return r < t.zeile; }) -
                      abschnitte.begin());
    for (int r = anfang, ende = std::min(zeilen, r + kBlockzeilen); r < ende; ++r) {
      const long long zeile = kopfzeile + 2 + r;  // from 1
      while (a < abschnitte.size() && abschnitte[a].zeile <= r) ++a;
      const Abschnittsformat* abschnitt = a > 0 ? &abschnitte[a - 1] : nullptr;
      const QVector<Spaltenformat>& fz =
          !abschnitt ? f : r < abschnitt->zeile + abschnitt->kopfzeilen ? fett : abschnitt->f;
      bool offen = false;
      for (int c = 0; c < n; ++c) {
        const QString& t = zelle(r, c);
        if (t.isEmpty()) continue;
        if (!offen) {
          x.text("<row r=\"");
          x.zahl(zeile);
          x.text("\">");
          offen = true;
          blk.ersteZeile = std::min(blk.ersteZeile, int(zeile));
          blk.letzteZeile = int(zeile);
        }
        blk.ersteSpalte = std::min(blk.ersteSpalte, c);
        blk.letzteSpalte = std::max(blk.letzteSpalte, c);
        blk.breite[c] = std::max(blk.breite[c], zelleSchreiben(x, namen[c], zeile, fz[c], t, &blk.gekuerzt));
      }
      if (offen) x.text("</row>");
    }
    blk.laenge = qint64(x.groesse());
    blk.crc = crc32(x.daten(), blk.laenge);
    blk.gut = deflatestueck(x.daten(), blk.laenge, kStufe, nullptr, 0, false, &blk.gepackt);
  };
  // a failure of a block (no memory) skips the blocks not yet begun and is thrown again here
  jeAufgabe(bloecke, kHoechsteBlockfaeden, arbeit, [&](int b) {
    if (fortschritt) fortschritt(std::min(zeilen, (b + 1) * kBlockzeilen), zeilen);
  });
  return teile;
}

// The span of the sheet's cells, for its dimension.
struct Ausdehnung {
  int ersteZeile = INT_MAX, letzteZeile = -1, ersteSpalte = INT_MAX, letzteSpalte = -1;
  void erfassen(int zeile, int spalte) {
    ersteZeile = std::min(ersteZeile, zeile);
    letzteZeile = std::max(letzteZeile, zeile);
    ersteSpalte = std::min(ersteSpalte, spalte);
    letzteSpalte = std::max(letzteSpalte, spalte);
  }
};

// The rows above the list: the date, the heading, the captions in bold. True when the date is a
// date cell.
bool obereZeilen(Xmlpuffer& oben, const Liste& d, const Tabellenkopf& kopf, const QVector<Spaltenformat>& f,
                 const QVector<QByteArray>& namen, Ausdehnung* raum, int* gekuerzt) {
  const int n = int(f.size());
  const int kopfzeile = tabellenkopfzeilen(kopf);
  // a heading or caption too long for a cell is cut as any other text
  auto kopftext = [&](const QString& t) {
    QString kurz;
    if (!kuerzen(t, &kurz)) return t;
    ++*gekuerzt;
    return kurz;
  };
  const QByteArray a = spaltenname(0);
  const QDate tag = kopf.datum ? alsdatum(kopf.tagesdatum) : QDate();
  if (kopf.datum && (tag.isValid() || !kopf.tagesdatum.isEmpty())) {
    oben.text("<row r=\"1\">");
    if (tag.isValid())
      datumszelle(oben, a, 1, Datum, tag);
    else
      textzelle(oben, a, 1, Standard, kopftext(kopf.tagesdatum));
    oben.text("</row>");
    raum->erfassen(1, 0);
  }
  if (!kopf.ueberschrift.isEmpty()) {
    const int z = kopf.datum ? 2 : 1;
    oben.text("<row r=\"");
    oben.zahl(static_cast<long long>(z));
    oben.text("\">");
    textzelle(oben, a, z, Fett, kopftext(kopf.ueberschrift));
    oben.text("</row>");
    raum->erfassen(z, 0);
  }
  if (n > 0) {
    oben.text("<row r=\"");
    oben.zahl(static_cast<long long>(kopfzeile + 1));
    oben.text("\">");
    for (int c = 0; c < n; ++c)
      textzelle(oben, namen[c], kopfzeile + 1, f[c].rechts ? FettRechts : Fett, kopftext(d.spalten[c].titel));
    oben.text("</row>");
    raum->erfassen(kopfzeile + 1, 0);
    raum->erfassen(kopfzeile + 1, n - 1);
  }
  return tag.isValid();
}

// The start of the sheet up to its rows: the dimension, the columns with their widths and styles.
void blattanfang(Xmlpuffer& kopfxml, const Ausdehnung& raum, const QVector<int>& breite, const QVector<Spaltenformat>& f) {
  const int n = int(f.size());
  kopfxml.text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"");
  if (raum.letzteZeile < 0) {
    kopfxml.text("A1");
  } else {
    const QByteArray von = spaltenname(raum.ersteSpalte), bis = spaltenname(raum.letzteSpalte);
    kopfxml.roh(von.constData(), size_t(von.size()));
    kopfxml.zahl(static_cast<long long>(raum.ersteZeile));
    if (raum.ersteZeile != raum.letzteZeile || raum.ersteSpalte != raum.letzteSpalte) {
      kopfxml.text(":");
      kopfxml.roh(bis.constData(), size_t(bis.size()));
      kopfxml.zahl(static_cast<long long>(raum.letzteZeile));
    }
  }
  kopfxml.text("\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
               "<sheetFormatPr defaultRowHeight=\"15\"/>");
  if (n > 0) {
    kopfxml.text("<cols>");
    for (int c = 0; c < n; ++c) {
      // The width in characters of the default font's digits, as the workbook stores it: whole
      // pixels of 7 per digit plus 5 of margin, in 256ths of a digit.
      const double zeichen = std::clamp(breite[c], 4, 80) + 2.0;
      const double gespeichert = std::floor((std::floor(zeichen * 7 + 0.5) + 5) / 7.0 * 256.0) / 256.0;
      kopfxml.text("<col min=\"");
      kopfxml.zahl(static_cast<long long>(c + 1));
      kopfxml.text("\" max=\"");
      kopfxml.zahl(static_cast<long long>(c + 1));
      kopfxml.text("\" width=\"");
      kopfxml.zahl(gespeichert);
      if (f[c].rechts) {
        kopfxml.text("\" style=\"");
        kopfxml.zahl(static_cast<long long>(f[c].zahlstil));
      }
      kopfxml.text("\" customWidth=\"1\"/>");
    }
    kopfxml.text("</cols>");
  }
  kopfxml.text("<sheetData>");
}

// The sheet's XML above the rows: its start with every column as wide as its widest text, then the
// date, heading and captions.
void blattkopf(Xmlpuffer& kopfxml, const Liste& d, const Tabellenkopf& kopf, const QVector<Spaltenformat>& f,
               const QVector<QByteArray>& namen, const std::vector<Block>& teile, int* gekuerzt) {
  const int n = int(f.size());
  Ausdehnung raum;
  Xmlpuffer oben;
  const bool tag = obereZeilen(oben, d, kopf, f, namen, &raum, gekuerzt);
  QVector<int> breite(n);
  for (int c = 0; c < n; ++c) breite[c] = int(d.spalten[c].titel.size());
  for (const Block& blk : teile) {
    for (int c = 0; c < n; ++c) breite[c] = std::max(breite[c], blk.breite[c]);
    if (blk.letzteZeile >= 0) {
      raum.erfassen(blk.ersteZeile, blk.ersteSpalte);
      raum.erfassen(blk.letzteZeile, blk.letzteSpalte);
    }
  }
  // The date above the captions is a date cell: a narrower column would show it as "###".
  if (tag && n > 0) breite[0] = std::max(breite[0], 10);
  blattanfang(kopfxml, raum, breite, f);
  kopfxml.roh(oben.daten(), oben.groesse());
}

// The sheet as one deflate stream: the part above the rows, the blocks, the end.
struct Blatt {
  QByteArray gepackt;
  qint64 laenge = 0;
  quint32 crc = 0;
};
bool blattPacken(const Xmlpuffer& kopfxml, std::vector<Block>& teile, Blatt* blatt) {
  static const char ende[] =
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</worksheet>";
  constexpr qint64 endlaenge = qint64(sizeof ende - 1);
  QByteArray anfang, schluss;
  bool gut = deflatestueck(kopfxml.daten(), qint64(kopfxml.groesse()), kStufe, nullptr, 0, false, &anfang) &&
             deflatestueck(ende, endlaenge, kStufe, nullptr, 0, true, &schluss);
  blatt->laenge = qint64(kopfxml.groesse());
  blatt->crc = crc32(kopfxml.daten(), blatt->laenge);
  qsizetype gesamt = anfang.size() + schluss.size();
  for (const Block& blk : teile) gesamt += blk.gepackt.size();
  blatt->gepackt.reserve(gesamt);
  blatt->gepackt.append(anfang);
  for (Block& blk : teile) {
    gut = gut && blk.gut;
    blatt->gepackt.append(blk.gepackt);
    blk.gepackt = QByteArray();
    blatt->crc = crc32verbinden(blatt->crc, blk.crc, blk.laenge);
    blatt->laenge += blk.laenge;
  }
  blatt->gepackt.append(schluss);
  blatt->crc = crc32verbinden(blatt->crc, crc32(ende, endlaenge), endlaenge);
  blatt->laenge += endlaenge;
  return gut;
}

const QString& keinSpeicher() {
  static const QString t = QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
  return t;
}

QString tabellenfehler(const QString& pfad, const QString& grund) {
  return QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden: %2").arg(pfad, grund);
}

// The workbook's parts packed under a temporary name, then renamed over pfad.
bool mappeSchreiben(const QString& pfad, Blatt&& blatt, QString* fehler) {
  const QString temp = pfad + QStringLiteral(".tmp");
  QFile::remove(temp);
  bool ok = false;
  {
    Zipschreiber zip(temp);
    auto teil = [&](const char* name, QByteArray daten) { zip.datenhinzufuegen(QString::fromLatin1(name), std::move(daten)); };
    teil("[Content_Types].xml", QByteArray(kInhaltstypen));
    teil("_rels/.rels", QByteArray(kBeziehungen));
    teil("xl/_rels/workbook.xml.rels", QByteArray(kMappenbeziehungen));
    zip.gepackthinzufuegen(QStringLiteral("xl/worksheets/sheet1.xml"), std::move(blatt.gepackt), blatt.laenge, blatt.crc, kStufe);
    teil("xl/workbook.xml", QByteArray(kMappe));
    teil("xl/styles.xml", QByteArray(kStile));
    teil("docProps/core.xml", dokumenteigenschaften());
    teil("docProps/app.xml", QByteArray(kAnwendung));
    ok = zip.schliessen();
    if (!ok && fehler) {
      // the archive's reason without its own words about the temporary file
      const QString f = zip.fehler();
      const qsizetype pos = f.indexOf(QStringLiteral(": "), std::max<qsizetype>(0, f.indexOf(temp) + temp.size()));
      *fehler = tabellenfehler(pfad, pos < 0 ? f : f.mid(pos + 2));
    }
  }
  if (!ok) {
    QFile::remove(temp);
    return false;
  }
  // One rename replaces the old file: until it succeeds the old one stays whole; the new one is on
  // the disk before it takes the name.
  if (const int nummer = synchronUmbenennen(temp, pfad); nummer != 0) {
    QFile::remove(temp);
    if (fehler) *fehler = tabellenfehler(pfad, schreibfehlergrund(nummer));
    return false;
  }
  return true;
}

}  // namespace

int tabellenzeilenplatz(const Tabellenkopf& kopf) { return kTabellenzeilen - 1 - tabellenkopfzeilen(kopf); }

QString tabellenhinweis(const Tabellenbericht& b) {
  QStringList t;
  if (b.gekuerzteTexte == 1)
    t << QStringLiteral("Ein Text war länger als die 32.767 Zeichen, die eine Zelle fasst, und wurde gekürzt.");
  else if (b.gekuerzteTexte > 1)
    t << QStringLiteral("%1 Texte waren länger als die 32.767 Zeichen, die eine Zelle fasst, und wurden gekürzt.")
             .arg(b.gekuerzteTexte);
  if (b.weggelasseneZeilen > 0)
    t << QStringLiteral("Die letzten %1 Zeilen der Liste stehen nicht in der Tabelle: ein Tabellenprogramm zeigt "
                        "nur die ersten 1.048.576 Zeilen.")
             .arg(QLocale(QLocale::German, QLocale::Germany).toString(b.weggelasseneZeilen));
  return t.join(QLatin1Char('\n'));
}

bool tabelleSchreiben(const Liste& d, const Tabellenkopf& kopf, const QString& pfad, QString* fehler,
                      const Tabellenfortschritt& fortschritt, Tabellenbericht* bericht) {
  if (bericht) *bericht = {};
  // a file there that may not be written is refused as the text files refuse it, before any work
  if (!dateiErsetzbar(pfad, fehler)) return false;
  const int n = int(d.spalten.size());
  const int alle = int(d.zeilen.size());
  const int zeilen = std::min(alle, tabellenzeilenplatz(kopf));
  static const QString leer;
  const std::function<const QString&(int, int)> zelle = [&](int r, int c) -> const QString& {
    const QStringList& z = d.zeilen[r];
    return c < z.size() ? z[c] : leer;
  };
  try {
    QVector<QByteArray> namen(n);
    for (int c = 0; c < n; ++c) namen[c] = spaltenname(c);
    // the amount pattern is made and compiled here, before the threads share it
    (void)geldNachMuster(QStringLiteral("0"), Listenspalte::Geld);

    const QVector<Spaltenformat> formate = spaltenformate(d, zeilen, zelle);
    if (fortschritt) fortschritt(0, alle);
    Tabellenfortschritt jeBlockFertig;
    if (fortschritt) jeBlockFertig = [&](int wert, int) { fortschritt(wert, alle); };
    std::vector<Block> teile = zeilenSchreiben(zeilen, tabellenkopfzeilen(kopf), formate,
                                               abschnittsformate(kopf.abschnitte, n), namen, zelle, jeBlockFertig);
    int gekuerzt = 0;
    for (const Block& blk : teile) gekuerzt += blk.gekuerzt;
    Xmlpuffer kopfxml;
    blattkopf(kopfxml, d, kopf, formate, namen, teile, &gekuerzt);
    Blatt blatt;
    if (!blattPacken(kopfxml, teile, &blatt)) throw std::bad_alloc();
    teile.clear();
    const bool ok = mappeSchreiben(pfad, std::move(blatt), fehler);
    if (fortschritt) fortschritt(alle, alle);
    if (ok && bericht) {
      bericht->gekuerzteTexte = gekuerzt;
      bericht->weggelasseneZeilen = alle - zeilen;
    }
    return ok;
  } catch (const std::bad_alloc&) {
    if (fehler) *fehler = tabellenfehler(pfad, keinSpeicher());
  } catch (const std::exception&) {
    if (fehler) *fehler = tabellenfehler(pfad, QStringLiteral("Ein unerwarteter Fehler ist aufgetreten."));
  }
  QFile::remove(pfad + QStringLiteral(".tmp"));
  return false;
}



}  // namespace ebrix
