#include "core/listenexport.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <atomic>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "platform/ziparchiv.h"

namespace ebrix {

namespace {

QString auffuellen(const QString& text, int breite, bool links) {
  return links ? text.leftJustified(breite, QLatin1Char(' ')) : text.rightJustified(breite, QLatin1Char(' '));
}

}  // namespace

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

// ------------------------------------------------------------------ text export

QStringList textauswertung(const Listendaten& d, const QString& trenner, bool datum, const QString& tagesdatum,
                           const QString& kopftext) {
  const int n = qMin(int(d.spalten.size()), kHoechstspalten);
  QVector<int> w(n);
  for (int i = 0; i < n; ++i) w[i] = d.spalten[i].titel.size();
  for (int r = 0; r < d.zeilen.size(); ++r)
    for (int i = 0; i < n; ++i) w[i] = qMax(w[i], int(d.zelle(r, i).size()));
  int summe = 0;
  for (int x : w) summe += x;
  const QString striche(summe + qMax(0, n - 1) * trenner.size(), QLatin1Char('-'));

  auto zeile = [&](const std::function<QString(int)>& text) {
    QStringList teile;
    for (int i = 0; i < n; ++i) teile << auffuellen(text(i), w[i], d.spalten[i].ausrichtung == 0);
    return teile.join(trenner);
  };

  QStringList out;
  if (datum) out << QStringLiteral("Datum: ") + tagesdatum;
  if (!kopftext.isEmpty()) out << kopftext;
  if (datum || !kopftext.isEmpty()) out << QString();
  out << zeile([&](int i) { return d.spalten[i].titel; });
  out << striche;
  const QString punkt = QStringLiteral(".");
  for (int r = 0; r < d.zeilen.size(); ++r) {
    if (d.zelle(r, 0) == punkt) {
      if (r + 1 >= d.zeilen.size() || d.zelle(r + 1, 0) == punkt) {
        out << QString() << QString();
        ++r;
      } else {
        out << striche;
      }
      continue;
    }
    out << zeile([&](int i) { return d.zelle(r, i); });
  }
  return out;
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
enum Stil : int { Standard = 0, Datum, Fett, FettRechts, RechtsDatum, RechtsGeld, Geld, RechtsGanz, RechtsZahl };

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
    "<cellXfs count=\"9\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"left\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
    "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyAlignment=\"1\"><alignment horizontal=\"right\"/></xf>"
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

const char* const kAnwendung =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
    "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
    "<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
    "<HeadingPairs><vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant>"
    "<vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector></HeadingPairs>"
    "<TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>Tabelle1</vt:lpstr></vt:vector></TitlesOfParts>"
    "<Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
    "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion></Properties>";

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
  // which is how a workbook writes characters XML cannot hold.
  void xmltext(const QString& t) {
    const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
    const qsizetype n = t.size();
    platz(size_t(n) * 7);
    char* o = p_ + n_;
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = p[i];
      if (c < 0x80) {
        if (c >= 0x20 && c != '&' && c != '<' && c != '>') {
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
        const char16_t u = QChar::isSurrogate(c) ? char16_t(0xFFFD) : c;  // a lone half of a pair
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

// A text longer than a cell may hold is left out, as the workbook would refuse it.
constexpr qsizetype kHoechstzeichen = 32767;
bool zulang(const QString& t) {
  if (t.size() <= kHoechstzeichen) return false;
  qsizetype zeichen = 0;
  for (const QChar c : t) zeichen += c.isLowSurrogate() ? 0 : 1;
  return zeichen > kHoechstzeichen;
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

}  // namespace

bool tabelleSchreiben(const Listendaten& d, const Tabellenkopf& kopf, const QString& pfad, QString* fehler,
                      const Fortschritt& fortschritt) {
  const int n = int(d.spalten.size());
  const int zeilen = int(d.zeilen.size());
  const int kopfzeile = tabellenkopfzeilen(kopf);
  auto rechts = [&](int c) { return c < kHoechstspalten && d.spalten[c].ausrichtung == 1; };
  static const QString leer;
  auto zelle = [&](int r, int c) -> const QString& {
    const QStringList& z = d.zeilen[r];
    return c < z.size() ? z[c] : leer;
  };
  QVector<QByteArray> namen(n);
  for (int c = 0; c < n; ++c) namen[c] = spaltenname(c);

  // the amount pattern is made and compiled here, before the threads share it
  (void)geldNachMuster(QStringLiteral("0"), Listenspalte::Geld);
  constexpr int kBlockzeilen = 4096;
  const int bloecke = (zeilen + kBlockzeilen - 1) / kBlockzeilen;
  const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, std::min(bloecke, 8)));
  // The rows in blocks on several threads; the calling thread reports each block done, in order.
  auto parallel = [&](const std::function<void(int block)>& arbeit, bool melden) {
    std::atomic<int> naechster{0};
    std::mutex m;
    std::condition_variable cv;
    std::vector<char> erledigt(size_t(bloecke), 0);
    auto los = [&] {
      for (int b = naechster++; b < bloecke; b = naechster++) {
        arbeit(b);
        {
          std::lock_guard<std::mutex> l(m);
          erledigt[size_t(b)] = 1;
        }
        cv.notify_one();
      }
    };
    std::vector<std::thread> helfer;
    for (int t = 0; t < threads; ++t) helfer.emplace_back(los);
    if (melden && fortschritt)
      for (int b = 0; b < bloecke; ++b) {
        {
          std::unique_lock<std::mutex> l(m);
          cv.wait(l, [&] { return erledigt[size_t(b)] != 0; });
        }
        fortschritt(std::min(zeilen, (b + 1) * kBlockzeilen), zeilen);
      }
    for (std::thread& t : helfer) t.join();
  };

  // A number column of counts (right-aligned) holds whole numbers only: its format has no decimals.
  QVector<int> zaehlspalten;
  for (int c = 0; c < n; ++c)
    if (rechts(c) && d.spalten[c].typ == Listenspalte::Zahl) zaehlspalten << c;
  QVector<bool> ganz(n, true);
  if (!zaehlspalten.isEmpty()) {
    std::vector<std::vector<char>> ganzJeBlock(size_t(bloecke), std::vector<char>(size_t(n), 1));
    parallel([&](int b) {
      std::vector<char>& g = ganzJeBlock[size_t(b)];
      for (int r = b * kBlockzeilen, ende = std::min(zeilen, r + kBlockzeilen); r < ende; ++r)
        for (const int c : zaehlspalten) {
          const QString& t = zelle(r, c);
          if (t.isEmpty() || !g[size_t(c)]) continue;
          const Zellwert z = zellwert(t, Listenspalte::Zahl);
          if (z.art == Zellart::Zahl && z.zahl != std::floor(z.zahl)) g[size_t(c)] = 0;
        }
    }, false);
    for (const auto& g : ganzJeBlock)
      for (const int c : zaehlspalten) ganz[c] = ganz[c] && g[size_t(c)];
  }
  // The number format of a column: amounts in euros, counts whole, other right-aligned numbers
  // with two decimals; a left column keeps the general format unless it holds amounts.
  QVector<int> zahlstil(n), datumstil(n), textstil(n), nachkomma(n, -1);  // nachkomma -1: shown as written
  for (int c = 0; c < n; ++c) {
    const int typ = d.spalten[c].typ;
    if (rechts(c)) {
      zahlstil[c] = typ == Listenspalte::Geld ? RechtsGeld : typ == Listenspalte::Zahl && ganz[c] ? RechtsGanz : RechtsZahl;
      datumstil[c] = RechtsDatum;
      textstil[c] = zahlstil[c];
    } else {
      zahlstil[c] = typ == Listenspalte::Geld ? Geld : Standard;
      datumstil[c] = Datum;
      textstil[c] = Standard;
    }
    if (zahlstil[c] != Standard) nachkomma[c] = zahlstil[c] == RechtsGanz ? 0 : 2;
  }

  // The cells of every block; each block keeps the widest cell of each column and its cells' span.
  struct Block {
    QByteArray gepackt;  // the block's rows, a piece of the sheet's deflate stream
    qint64 laenge = 0;
    quint32 crc = 0;
    bool gut = true;
    QVector<int> breite;
    int ersteSpalte = INT_MAX, letzteSpalte = -1, letzteZeile = -1, ersteZeile = INT_MAX;
  };
  std::vector<Block> teile(static_cast<size_t>(bloecke));
  if (fortschritt) fortschritt(0, zeilen);
  parallel([&](int b) {
    Block& blk = teile[size_t(b)];
    blk.breite.fill(0, n);
    Xmlpuffer x;
    for (int r = b * kBlockzeilen, ende = std::min(zeilen, r + kBlockzeilen); r < ende; ++r) {
      const long long zeile = kopfzeile + 2 + r;  // from 1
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
        const Zellwert z = zellwert(t, d.spalten[c].typ);
        int breite = int(t.size());
        switch (z.art) {
          case Zellart::Zahl:
            if (nachkomma[c] >= 0)
              breite = gezeigtebreite(z.zahl, nachkomma[c]) + (d.spalten[c].typ == Listenspalte::Geld ? 2 : 0);
            zahlzelle(x, namen[c], zeile, zahlstil[c], z.zahl);
            break;
          case Zellart::Datum:
            breite = 10;
            zahlzelle(x, namen[c], zeile, datumstil[c], tageszahl(z.datum));
            break;
          case Zellart::Text:
            if (!zulang(t)) textzelle(x, namen[c], zeile, textstil[c], t);
            break;
        }
        blk.breite[c] = std::max(blk.breite[c], breite);
      }
      if (offen) x.text("</row>");
    }
    blk.laenge = qint64(x.groesse());
    blk.crc = crc32(x.daten(), blk.laenge);
    blk.gut = deflatestueck(x.daten(), blk.laenge, kStufe, nullptr, 0, false, &blk.gepackt);
  }, true);

  // Above the rows: the heading and date, the captions in bold, the columns with their widths.
  QVector<int> breite(n);
  for (int c = 0; c < n; ++c) breite[c] = int(d.spalten[c].titel.size());
  int ersteZeile = INT_MAX, letzteZeile = -1, ersteSpalte = INT_MAX, letzteSpalte = -1;
  auto erfassen = [&](int zeile, int spalte) {
    ersteZeile = std::min(ersteZeile, zeile);
    letzteZeile = std::max(letzteZeile, zeile);
    ersteSpalte = std::min(ersteSpalte, spalte);
    letzteSpalte = std::max(letzteSpalte, spalte);
  };
  Xmlpuffer oben;
  const QByteArray a = spaltenname(0);
  const QDate tag = kopf.datum ? alsdatum(kopf.tagesdatum) : QDate();
  if (kopf.datum && (tag.isValid() || !kopf.tagesdatum.isEmpty())) {
    oben.text("<row r=\"1\">");
    if (tag.isValid())
      zahlzelle(oben, a, 1, Datum, tageszahl(tag));
    else
      textzelle(oben, a, 1, Standard, kopf.tagesdatum);
    oben.text("</row>");
    erfassen(1, 0);
  }
  if (!kopf.ueberschrift.isEmpty()) {
    const int z = kopf.datum ? 2 : 1;
    oben.text("<row r=\"");
    oben.zahl(static_cast<long long>(z));
    oben.text("\">");
    textzelle(oben, a, z, Fett, kopf.ueberschrift);
    oben.text("</row>");
    erfassen(z, 0);
  }
  if (n > 0) {
    oben.text("<row r=\"");
    oben.zahl(static_cast<long long>(kopfzeile + 1));
    oben.text("\">");
    for (int c = 0; c < n; ++c) textzelle(oben, namen[c], kopfzeile + 1, rechts(c) ? FettRechts : Fett, d.spalten[c].titel);
    oben.text("</row>");
    erfassen(kopfzeile + 1, 0);
    erfassen(kopfzeile + 1, n - 1);
  }
  for (const Block& blk : teile) {
    for (int c = 0; c < n; ++c) breite[c] = std::max(breite[c], blk.breite[c]);
    if (blk.letzteZeile >= 0) {
      erfassen(blk.ersteZeile, blk.ersteSpalte);
      erfassen(blk.letzteZeile, blk.letzteSpalte);
    }
  }
  // The date above the captions is a date cell: a narrower column would show it as "###".
  if (tag.isValid() && n > 0) breite[0] = std::max(breite[0], 10);

  Xmlpuffer kopfxml;
  kopfxml.text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"");
  if (letzteZeile < 0) {
    kopfxml.text("A1");
  } else {
    const QByteArray von = spaltenname(ersteSpalte), bis = spaltenname(letzteSpalte);
    kopfxml.roh(von.constData(), size_t(von.size()));
    kopfxml.zahl(static_cast<long long>(ersteZeile));
    if (ersteZeile != letzteZeile || ersteSpalte != letzteSpalte) {
      kopfxml.text(":");
      kopfxml.roh(bis.constData(), size_t(bis.size()));
      kopfxml.zahl(static_cast<long long>(letzteZeile));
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
      if (rechts(c)) {
        kopfxml.text("\" style=\"");
        kopfxml.zahl(static_cast<long long>(zahlstil[c]));
      }
      kopfxml.text("\" customWidth=\"1\"/>");
    }
    kopfxml.text("</cols>");
  }
  kopfxml.text("<sheetData>");
  static const char ende[] =
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
      "</worksheet>";

  // The sheet as one deflate stream: the part above the rows, the blocks, the end.
  kopfxml.roh(oben.daten(), oben.groesse());
  QByteArray anfang, schluss;
  bool gut = deflatestueck(kopfxml.daten(), qint64(kopfxml.groesse()), kStufe, nullptr, 0, false, &anfang) &&
             deflatestueck(ende, qint64(sizeof ende - 1), kStufe, nullptr, 0, true, &schluss);
  qint64 laenge = qint64(kopfxml.groesse());
  quint32 crc = crc32(kopfxml.daten(), laenge);
  qsizetype gesamt = anfang.size() + schluss.size();
  for (const Block& blk : teile) gesamt += blk.gepackt.size();
  QByteArray blatt;
  blatt.reserve(gesamt);
  blatt.append(anfang);
  for (Block& blk : teile) {
    gut = gut && blk.gut;
    blatt.append(blk.gepackt);
    blk.gepackt = QByteArray();
    crc = crc32verbinden(crc, blk.crc, blk.laenge);
    laenge += blk.laenge;
  }
  blatt.append(schluss);
  crc = crc32verbinden(crc, crc32(ende, qint64(sizeof ende - 1)), qint64(sizeof ende - 1));
  laenge += qint64(sizeof ende - 1);

  const QString temp = pfad + QStringLiteral(".tmp");
  QFile::remove(temp);
  Zipschreiber zip(temp);
  auto teil = [&](const char* name, QByteArray daten) { zip.datenhinzufuegen(QString::fromLatin1(name), std::move(daten)); };
  teil("[Content_Types].xml", QByteArray(kInhaltstypen));
  teil("_rels/.rels", QByteArray(kBeziehungen));
  teil("xl/_rels/workbook.xml.rels", QByteArray(kMappenbeziehungen));
  if (gut) zip.gepackthinzufuegen(QStringLiteral("xl/worksheets/sheet1.xml"), std::move(blatt), laenge, crc, kStufe);
  teil("xl/workbook.xml", QByteArray(kMappe));
  teil("xl/styles.xml", QByteArray(kStile));
  teil("docProps/core.xml", dokumenteigenschaften());
  teil("docProps/app.xml", QByteArray(kAnwendung));
  const bool ok = gut && zip.schliessen();
  if (fortschritt) fortschritt(zeilen, zeilen);
  if (!ok) {
    QFile::remove(temp);
    if (fehler) {
      // the archive's reason without its own words about the temporary file
      const QString f = gut ? zip.fehler() : QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
      const qsizetype pos = f.indexOf(QStringLiteral(": "), std::max<qsizetype>(0, f.indexOf(temp) + temp.size()));
      *fehler = QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden: %2").arg(pfad, pos < 0 ? f : f.mid(pos + 2));
    }
    return false;
  }
  // One rename replaces the old file: until it succeeds the old one stays whole.
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(pfad).constData()) != 0) {
    QFile::remove(temp);
    if (fehler) *fehler = QStringLiteral("Die Tabelle \"%1\" kann nicht geschrieben werden.").arg(pfad);
    return false;
  }
  return true;
}

}  // namespace ebrix
